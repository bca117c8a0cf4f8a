/*
 * Starts tindrel-burn with the path of its own executable and whether its stdout is a terminal.
 */
#include "BurnTool.h"

#include <filesystem>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    std::error_code error;
    // Falls back to argv[0] when /proc/self/exe cannot be read.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    const tindrel::BurnToolContext context{error ? std::filesystem::path(argv[0]) : self,
                                           ::isatty(STDOUT_FILENO) == 1};
    return tindrel::RunBurnTool(std::vector<std::string>(argv + 1, argv + argc), context, std::cout,
                                std::cerr);
}
