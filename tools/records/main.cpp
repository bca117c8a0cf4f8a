#include "RecordsTool.h"

#include <iostream>

// Skips argv[0], because the tool takes its arguments without the program name.
int main(int argc, char** argv) {
    return tindrel::RunRecordsTool(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                   std::cerr);
}
