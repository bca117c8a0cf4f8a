#pragma once

#include "device/sim/SimError.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tindrel {

// Arguments that do not make a valid command; the command then changes nothing.
class BadArguments : public SimError {
public:
    using SimError::SimError;
};

struct SimContext;

std::filesystem::path Resolve(const SimContext& context, const std::string& path);

// What create was given: the folder, the profile settings in their order (option, value) and the
// image files.
struct CreateArguments {
    std::string folder;
    std::vector<std::pair<std::string, std::string>> settings;
    std::optional<std::filesystem::path> flashImage;
    std::optional<std::filesystem::path> eepromImage;
    std::optional<std::filesystem::path> romImage;
};

void AddCreateOptions(CLI::App& create, CreateArguments& arguments);

// create DIR [options]: validates everything, then writes the folder in one rename.
int RunCreate(const CreateArguments& arguments, const SimContext& context, std::ostream& out);

} // namespace tindrel
