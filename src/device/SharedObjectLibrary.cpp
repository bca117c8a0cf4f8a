/*
 * Adapts a maker's shared object to TindrelLib. VisitFunctions is the single list of names and
 * slots. Resolve fills a DeviceFunctions from it and collects the names that are absent, load()
 * refuses any object with absent names, and ListDeviceFunctions reuses both for a presence report.
 * The SharedObject is kept as a member, so the resolved addresses stay loaded as long as the
 * library lives. Each override forwards to its pointer, turning references into pointers and
 * narrowing results outside the documented range.
 */
#include "device/SharedObjectLibrary.h"

#include "device/Backend.h"
#include "device/LibraryMessages.h"

#include <algorithm>
#include <limits>

namespace tindrel {
namespace {

// The one list of the functions: each name with the slot its address goes to.
template <typename Visit> void VisitFunctions(DeviceFunctions& f, Visit&& visit) {
    // Adding a function takes one line here and one field in DeviceFunctions; Resolve and
    // ListDeviceFunctions both pick it up. The string must be the exact exported symbol name.
    visit("Initialize_DriverInterface", f.Initialize_DriverInterface);
    visit("UnInitialize_DriverInterface", f.UnInitialize_DriverInterface);
    visit("GetRomVersion", f.GetRomVersion);
    visit("ProbeMem", f.ProbeMem);
    visit("ReqToDriver", f.ReqToDriver);
    visit("GetBypassLength", f.GetBypassLength);
    visit("SetWriteProtect", f.SetWriteProtect);
    visit("EraseSF", f.EraseSF);
    visit("SectorEraseSF", f.SectorEraseSF);
    visit("GetFlashType", f.GetFlashType);
    visit("SetFlashType", f.SetFlashType);
    visit("PullCpuRate", f.PullCpuRate);
    visit("ResetDevice", f.ResetDevice);
    visit("IsNewSensorTable", f.IsNewSensorTable);
    visit("ProcReadFromASIC", f.ProcReadFromASIC);
    visit("ProcWriteToASIC", f.ProcWriteToASIC);
    visit("SF_WaitReady", f.SF_WaitReady);
    visit("SF_CMDread_Status", f.SF_CMDread_Status);
}

// Resolves every function; the names of those the object lacks.
std::vector<std::string> Resolve(const SharedObject& object, DeviceFunctions& functions) {
    std::vector<std::string> missing;
    VisitFunctions(functions, [&](const char* name, auto& slot) {
        // The cast goes from dlsym's void* to the slot's own function-pointer type, deduced from
        // the field.
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(object.symbol(name));
        // Every name is tried, so the list holds all absent functions, not only the first.
        if (slot == nullptr)
            missing.emplace_back(name);
    });
    return missing;
}

} // namespace

std::vector<FunctionPresence> ListDeviceFunctions(const SharedObject& object) {
    DeviceFunctions functions;
    // These addresses are used only to find the absent names, and the list comes out in
    // VisitFunctions order.
    const std::vector<std::string> missing = Resolve(object, functions);
    std::vector<FunctionPresence> list;
    VisitFunctions(functions, [&](const char* name, auto&) {
        list.push_back({name, std::find(missing.begin(), missing.end(), name) == missing.end()});
    });
    return list;
}

Result<std::unique_ptr<SharedObjectLibrary>>
SharedObjectLibrary::load(const std::filesystem::path& file) {
    Result<SharedObject> object = SharedObject::open(file);
    // The loader's message, naming the file and the reason, is passed on unchanged.
    if (!object)
        return Fail(object.message());
    DeviceFunctions functions;
    const std::vector<std::string> missing = Resolve(*object, functions);
    if (!missing.empty()) {
        std::string names;
        for (const std::string& name : missing)
            names += (names.empty() ? "" : ", ") + name;
        return Fail(MessageOf(LibraryMessage::FunctionMissing, {file.string(), names}));
    }
    // The constructor is private, so std::make_unique cannot reach it and new is used inside the
    // class.
    return std::unique_ptr<SharedObjectLibrary>(
        new SharedObjectLibrary(std::move(*object), functions));
}

SharedObjectLibrary::SharedObjectLibrary(SharedObject object, const DeviceFunctions& functions)
    : object_(std::move(object)), functions_(functions) {}

int SharedObjectLibrary::Initialize_DriverInterface() {
    return functions_.Initialize_DriverInterface();
}

bool SharedObjectLibrary::UnInitialize_DriverInterface() {
    return functions_.UnInitialize_DriverInterface();
}

bool SharedObjectLibrary::GetRomVersion(RomVersionBytes& version) {
    // A read that leaves the tag as it was given (empty) filled nothing.
    char read[kRomVersionSize] = {};
    if (!functions_.GetRomVersion(read) || read[0] == '\0')
        return false;
    std::copy(std::begin(read), std::end(read), version.begin());
    return true;
}

bool SharedObjectLibrary::ProbeMem(std::uint8_t& kind) {
    unsigned char probed = 0;
    // A kind above EEPROM fails, so DeviceConnection's cast only ever sees the three known kinds
    // from this library.
    if (!functions_.ProbeMem(&probed) || probed > static_cast<std::uint8_t>(MemoryKind::Eeprom))
        return false;
    kind = probed;
    return true;
}

bool SharedObjectLibrary::ReqToDriver(std::uint8_t requestCode, std::uint32_t address,
                                      std::span<std::uint8_t> buffer) {
    // A span longer than the 32-bit length parameter can hold is refused rather than truncated.
    if (buffer.size() > std::numeric_limits<std::uint32_t>::max())
        return false;
    return functions_.ReqToDriver(requestCode, address, buffer.data(),
                                  static_cast<std::uint32_t>(buffer.size()));
}

bool SharedObjectLibrary::GetBypassLength(std::uint32_t& length) {
    return functions_.GetBypassLength(&length);
}

bool SharedObjectLibrary::SetWriteProtect(bool protect, std::uint16_t& status,
                                          std::uint8_t& protection) {
    return functions_.SetWriteProtect(protect, &status, &protection);
}

bool SharedObjectLibrary::EraseSF() {
    return functions_.EraseSF();
}

bool SharedObjectLibrary::SectorEraseSF(int sector) {
    return functions_.SectorEraseSF(sector);
}

int SharedObjectLibrary::GetFlashType() {
    const int code = functions_.GetFlashType();
    // Any code other than SST or PMC, including a negative one, reads as 0.
    return code == flash_type::Sst || code == flash_type::Pmc ? code : 0;
}

void SharedObjectLibrary::SetFlashType(int code) {
    functions_.SetFlashType(code);
}

bool SharedObjectLibrary::PullCpuRate(bool raise) {
    return functions_.PullCpuRate(raise);
}

int SharedObjectLibrary::ResetDevice() {
    return functions_.ResetDevice();
}

bool SharedObjectLibrary::IsNewSensorTable() {
    return functions_.IsNewSensorTable();
}

bool SharedObjectLibrary::ProcReadFromASIC(std::uint16_t reg, std::uint8_t& value) {
    return functions_.ProcReadFromASIC(reg, &value);
}

bool SharedObjectLibrary::ProcWriteToASIC(std::uint16_t reg, std::uint8_t value) {
    return functions_.ProcWriteToASIC(reg, value);
}

bool SharedObjectLibrary::SF_WaitReady() {
    return functions_.SF_WaitReady();
}

bool SharedObjectLibrary::SF_CMDread_Status(std::uint8_t& status) {
    return functions_.SF_CMDread_Status(&status);
}

} // namespace tindrel
