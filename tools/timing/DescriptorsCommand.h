#pragma once

#include "timing/TimingBackend.h"

#include <CLI/CLI.hpp>
#include <iosfwd>
#include <string>

namespace tindrel {

struct DescriptorsOptions {
    std::string file;
    TimingBackend backend = TimingBackend::None;
    std::string params;
    std::string output;
    bool text = false;
};

// tindrel-timing descriptors FILE --backend N --params PAR.DAT [-o OUT] [--text]: generates the
// descriptor section for a timing table text and a parameter file as a burn does, writes its 4096
// bytes to OUT and prints where each set lies, with --text every descriptor decoded on a line of
// its own.
CLI::App* AddDescriptorsCommand(CLI::App& app, DescriptorsOptions& options);
int RunDescriptorsCommand(const DescriptorsOptions& options, std::ostream& out, std::ostream& err);

} // namespace tindrel
