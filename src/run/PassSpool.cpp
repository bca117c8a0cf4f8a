/*
 * Spools each pass as a one-line JSON file in the working folder's spool folder and later moves
 * spooled passes into a records store. passJson and passOf mirror each other over the same keys,
 * so a field added to one needs adding to the other; SpoolPass writes a file named by pass id, and
 * FlushSpool reads each .json file back, adds its pass to the store and deletes it.
 */
#include "run/PassSpool.h"

#include "common/FileAccess.h"

#include <nlohmann/json.hpp>
#include <system_error>

namespace tindrel {

namespace {

using nlohmann::json;

// An absent value becomes JSON null, so its key is still written, which passOf's at() lookups rely
// on.
json optionalJson(const std::optional<std::int64_t>& value) {
    return value ? json(*value) : json(nullptr);
}
std::optional<std::int64_t> optionalOf(const json& value) {
    // A non-null value that is not an integer makes get throw, which SpooledPass turns into no
    // pass.
    return value.is_null() ? std::nullopt : std::optional(value.get<std::int64_t>());
}

json passJson(const PassRow& pass) {
    json steps = json::array();
    for (const auto& ms : pass.stepMs)
        steps.push_back(optionalJson(ms));
    json sources = json::array();
    for (const auto& source : pass.sources)
        sources.push_back(
            {{"part", source.part}, {"name", source.name}, {"sha256", source.sha256}});
    // These keys are the spool format; a missing key makes passOf's at() throw, so a file without
    // one is passed over.
    return {{"pass_id", pass.passId},
            {"start", pass.start},
            {"duration_ms", pass.durationMs},
            {"rom_version", pass.romVersion},
            {"backend", pass.backend},
            {"storage", pass.storage},
            {"serial_number", pass.serialNumber},
            {"serial_pool", pass.serialPool},
            {"result", pass.result},
            {"passed", pass.passed},
            {"image_crc16", pass.imageCrc},
            {"recovery_file", pass.recoveryFile},
            {"recovery_state", pass.recoveryState},
            {"host", pass.host},
            {"port", pass.port ? json(*pass.port) : json(nullptr)},
            {"tool_version", pass.toolVersion},
            {"device_library", pass.deviceLibrary},
            {"step_ms", steps},
            {"sources", sources}};
}

PassRow passOf(const json& text) {
    PassRow pass;
    text.at("pass_id").get_to(pass.passId);
    text.at("start").get_to(pass.start);
    text.at("duration_ms").get_to(pass.durationMs);
    text.at("rom_version").get_to(pass.romVersion);
    text.at("backend").get_to(pass.backend);
    text.at("storage").get_to(pass.storage);
    text.at("serial_number").get_to(pass.serialNumber);
    text.at("serial_pool").get_to(pass.serialPool);
    text.at("result").get_to(pass.result);
    text.at("passed").get_to(pass.passed);
    text.at("image_crc16").get_to(pass.imageCrc);
    text.at("recovery_file").get_to(pass.recoveryFile);
    text.at("recovery_state").get_to(pass.recoveryState);
    text.at("host").get_to(pass.host);
    // A null port leaves the row's port empty.
    if (const auto port = optionalOf(text.at("port")))
        pass.port = static_cast<int>(*port);
    text.at("tool_version").get_to(pass.toolVersion);
    text.at("device_library").get_to(pass.deviceLibrary);
    const auto& steps = text.at("step_ms");
    // As many step times are read as the row holds; a shorter array throws through at().
    for (std::size_t i = 0; i < pass.stepMs.size(); ++i)
        pass.stepMs[i] = optionalOf(steps.at(i));
    for (const auto& source : text.at("sources"))
        pass.sources.push_back({source.at("part").get<std::string>(),
                                source.at("name").get<std::string>(),
                                source.at("sha256").get<std::string>()});
    return pass;
}

} // namespace

// The dump has no indentation and ends in a newline, so each file holds a single line.
std::string SpooledPassText(const PassRow& pass) {
    // A text that is not UTF-8 (a file name, a camera's string) is kept with '?' for its bad bytes.
    return passJson(pass).dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

std::optional<PassRow> SpooledPass(const std::string& text) {
    try {
        return passOf(json::parse(text));
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

bool SpoolPass(const std::filesystem::path& workingFolder, const PassRow& pass) {
    const auto folder = workingFolder / kSpoolFolder;
    // A folder that cannot be made reports failure before any file is written.
    if (!CreateFolders(folder, Durability::Flushed))
        return false;
    const std::string text = SpooledPassText(pass);
    const auto written = WriteNewFile(
        folder / (pass.passId + ".json"),
        {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, Durability::Flushed);
    return written.ok();
}

void FlushSpool(const std::filesystem::path& workingFolder, RecordsStore& store) {
    std::error_code error;
    // A missing or unreadable spool folder sets the error code and the loop sees no entries.
    for (const auto& entry :
         std::filesystem::directory_iterator(workingFolder / kSpoolFolder, error)) {
        if (entry.path().extension() != ".json")
            continue;
        const auto text = ReadWholeFile(entry.path());
        const auto pass = text ? SpooledPass(*text) : std::nullopt;
        // A file that cannot be read or parsed stays in the folder for a later flush.
        if (!pass)
            continue;
        store.addPass(*pass);
        // A failed removal is not reported; the error code only keeps it from throwing.
        std::filesystem::remove(entry.path(), error);
    }
}

} // namespace tindrel
