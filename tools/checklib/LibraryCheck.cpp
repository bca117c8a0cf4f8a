/*
 * Checks a device library in two stages. ListFunctions opens the file as a SharedObject and prints
 * each expected function, marking the missing ones. Only when all are present is the file loaded
 * as a SharedObjectLibrary, and Smoke then drives a DeviceConnection through open, ROM version,
 * storage probe and close. A StreamSink prints the connection's messages to out and answers its
 * questions with OK. The first stage that fails ends the run with tool_exit::Failed.
 */
#include "LibraryCheck.h"

#include "StreamSink.h"
#include "ToolArguments.h"
#include "device/DeviceConnection.h"
#include "device/SharedObjectLibrary.h"

#include <cstdio>
#include <filesystem>

namespace tindrel {
namespace {

// Lists every function; false when the object cannot be loaded or lacks one.
bool ListFunctions(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    const Result<SharedObject> object = SharedObject::open(file);
    if (!object) {
        err << object.message().text << '\n';
        return false;
    }
    bool complete = true;
    out << "Functions of " << file.string() << ":\n";
    for (const FunctionPresence& function : ListDeviceFunctions(*object)) {
        out << "  " << function.name << (function.found ? "" : "  MISSING") << '\n';
        complete = complete && function.found;
    }
    return complete;
}

// For example, the bytes 0x01 and 0xAB give "01 AB"; hex holds the two digits plus the terminator.
std::string HexBytes(const RomVersionBytes& bytes) {
    std::string text;
    for (std::uint8_t byte : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", byte);
        text += (text.empty() ? "" : " ") + std::string(hex);
    }
    return text;
}

// Open, ROM version, storage probe and close, with the messages the program would show.
bool Smoke(TindrelLib& lib, std::ostream& out) {
    out << "Smoke (read-only):\n";
    // With Ok as the answer, every question is answered OK, including the OK/Cancel ones.
    StreamSink sink(out, Answer::Ok);
    DeviceConnection connection(lib, sink, InitFailureText::Capitalised);
    // On failure the sink has already printed why, so Smoke only returns false.
    if (connection.open() != OpenStatus::Open)
        return false;
    const RomVersion& version = connection.romVersion();
    out << "  open: driver mode " << connection.driverMode() << '\n'
        << "  ROM version: " << HexBytes(version.bytes) << " (" << WindowTitle(version) << ", "
        << BackendName(connection.backend()) << ")\n";
    // The storage kind is printed only after probeMemory succeeds.
    if (!connection.probeMemory())
        return false;
    out << "  storage: " << MemoryKindName(connection.memoryKind()) << '\n';
    connection.close();
    out << "  closed\n";
    return true;
}

} // namespace

int RunLibraryCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app("Checks a camera maker's device-access library before the program uses it: "
                 "loads it, lists the functions it exports and runs a read-only smoke on the "
                 "plugged camera (open, ROM version, storage probe, close). Exit 0 when all "
                 "passes, 1 when the library or the smoke fails.",
                 "tindrel-check-library");
    std::string file;
    app.add_option("LIBRARY", file, "the shared object to check")->required();
    AddVersionFlag(app);
    // A value means parsing has already ended the run with that exit code; nothing means go on.
    if (const auto exit = ParseToolArguments(app, args, out, err))
        return *exit;
    // A missing function stops the check before the library is loaded for the smoke.
    if (!ListFunctions(file, out, err))
        return tool_exit::Failed;
    auto library = SharedObjectLibrary::load(file);
    if (!library) {
        err << library.message().text << '\n';
        return tool_exit::Failed;
    }
    // The first * unwraps the Result and the second the unique_ptr.
    if (!Smoke(**library, out)) {
        out << "Smoke failed.\n";
        return tool_exit::Failed;
    }
    out << "Smoke passed.\n";
    return tool_exit::Done;
}

} // namespace tindrel
