/*
 * Runs tindrel-sensor on the arguments after the program name.
 */
#include "SensorTool.h"

#include <iostream>

int main(int argc, char** argv) {
    return tindrel::RunSensorTool(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                  std::cerr);
}
