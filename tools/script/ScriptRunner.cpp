/*
 * Reads a script file whole, lexes it and runs it in a fresh temporary folder. Read and lex errors
 * count as Malformed and are reported before any folder is made. The folder is created before the
 * ScriptRun and removed after it, since locals are destroyed in reverse order.
 */
#include "ScriptRunner.h"

#include "ScriptRun.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tindrel {

namespace {

// A fresh folder under the system's temporary folder, removed when the run ends.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tindrel-script-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, hence a writable string.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        path_ = pattern;
    }
    ~TempFolder() {
        // Removal errors are ignored so the destructor never throws.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

ScriptStatus RunScriptFile(const std::filesystem::path& file, const ScriptSetup& setup) {
    // Binary mode keeps the bytes as they are; the lexer treats '\r' as a blank.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *setup.err << file.string() << ": cannot be read\n";
        return ScriptStatus::Malformed;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto lexed = LexScript(text.str());
    if (const auto* error = std::get_if<LexError>(&lexed)) {
        *setup.err << file.string() << ':' << error->line << ": " << error->message << '\n';
        return ScriptStatus::Malformed;
    }
    const TempFolder temp;
    ScriptRun run(file, setup, temp.path());
    return run.run(std::get<std::vector<ScriptLine>>(lexed));
}

} // namespace tindrel
