/*
 * Turns a TOML job file into "--name=value" option strings. Each top-level key must name an option
 * of the app other than job, help or version. Each value must be a string, an integer or a
 * boolean, and a relative path of a path option is made absolute against the file's folder. The
 * first bad key or value fails the whole file.
 */
#include "JobFile.h"

#include "BurnArguments.h"

#include <toml++/toml.h>

namespace tindrel {
namespace {

Failure jobFailure(const std::filesystem::path& file, const std::string& why) {
    return Fail(Message{"job file " + file.string() + ": " + why, "", Icon::Error});
}

// The keys a job file cannot hold: the job file itself and the questions to the program.
bool isRefusedKey(std::string_view key) {
    return key == "job" || key == "help" || key == "version";
}

} // namespace

Result<std::vector<std::string>> JobFileArguments(const std::filesystem::path& file,
                                                  const CLI::App& app) {
    toml::table table;
    try {
        // A file that cannot be read or is not TOML ends up here as a parse error.
        table = toml::parse_file(file.string());
    } catch (const toml::parse_error& error) {
        return jobFailure(file, std::string(error.description()));
    }
    // The file path is made absolute first, so a job file given by a relative path still resolves
    // its folder.
    const std::filesystem::path folder = std::filesystem::absolute(file).parent_path();
    std::vector<std::string> arguments;
    for (const auto& [key, node] : table) {
        const std::string name(key.str());
        const std::string option = "--" + name;
        if (isRefusedKey(name) || app.get_option_no_throw(option) == nullptr)
            return jobFailure(file, "\"" + name + "\" is no option of " + app.get_name());
        std::string value;
        if (const auto* text = node.as_string()) {
            value = text->get();
            // For /jobs/a.toml, rom = "code.src" becomes --rom=/jobs/code.src. Empty and absolute
            // paths are left unchanged.
            if (IsPathOption(name) && !value.empty() && std::filesystem::path(value).is_relative())
                value = (folder / value).string();
        } else if (const auto* number = node.as_integer()) {
            value = std::to_string(number->get());
        } else if (const auto* flag = node.as_boolean()) {
            // Booleans are passed as the text true or false, in "--name=value" form.
            value = flag->get() ? "true" : "false";
        } else {
            return jobFailure(file, "\"" + name + "\" takes a text, a whole number or true/false");
        }
        arguments.push_back(option + "=" + value);
    }
    return arguments;
}

} // namespace tindrel
