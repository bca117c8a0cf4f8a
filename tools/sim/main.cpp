/*
 * Runs tindrel-sim on the default bus directory, resolving relative paths against the process's
 * current directory.
 */
#include "device/sim/CameraBus.h"
#include "sim/SimCommand.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    tindrel::SimContext context{tindrel::DefaultBusDirectory(), std::filesystem::current_path()};
    return tindrel::RunSimCommand(args, context, std::cout, std::cerr);
}
