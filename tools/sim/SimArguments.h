#pragma once

#include "device/sim/SimError.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace tindrel {

// Arguments that do not make a valid command; the command then changes nothing.
class BadArguments : public SimError {
public:
    using SimError::SimError;
};

struct SimContext;

std::filesystem::path Resolve(const SimContext& context, const std::string& path);

// create DIR [options]: validates everything, then writes the folder in one rename.
int RunCreate(const std::vector<std::string>& args, const SimContext& context, std::ostream& out);

} // namespace tindrel
