/*
 * Maps the ASIC editor's named settings onto the value bytes of the timing table's ASIC start
 * list. Each backend has a constant table giving each setting its control, entry, encoding and
 * shift. AsicSettingChoices supplies each list box's entries, and ReadAsicChoice and
 * WriteAsicChoice convert between a list index and the value bytes under each encoding. The
 * hexadecimal settings go through ReadAsicNumber and WriteAsicNumber instead. Only Fixed694 and
 * Fixed583 have named settings, so every function here does nothing or yields empty results for
 * the other backends.
 */
#include "ui/timing/AsicNamedSettings.h"

#include "ui/timing/SettingsEditorIds.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace tindrel {
namespace {

namespace a = asic_id;
using E = AsicEncoding;

// Entries are 0-based start list indices. SEN_CLK_BASE at 20, being ClockBaseBits, also uses entry
// 21.
constexpr std::array<AsicNamedSetting, 13> kFixed694{{
    {"SLAVE_ID", a::SlaveId, 8, E::HexNumber},
    {"YUYV_FMT", a::YuyvFormat, 16, E::Shifted, 1},
    {"SEN_RATE", a::SenRate, 19, E::HexNumber},
    {"SEN_CLK_BASE", a::SenClockBase, 20, E::ClockBaseBits},
    {"SEN_CLK_INV", a::SenClockInvert, 22, E::Shifted, 5},
    {"SEN_CLK", a::SenClock, 23, E::ClockCode},
    {"PCK_DLH_RIS", a::PckDlhRise, 30, E::Shifted, 3},
    {"VSYNC_RIS", a::VsyncRise, 31, E::Shifted, 0},
    {"HSYNC_RIS", a::HsyncRise, 32, E::Shifted, 1},
    {"VSYNC_HIGH", a::VsyncHigh, 33, E::Shifted, 2},
    {"SYNC_MODE", a::SyncMode, 34, E::Shifted, 3},
    {"POLL_SCL", a::PollScl, 35, E::Shifted, 1},
    {"HORI_MODE", a::HoriMode, 36, E::Shifted, 3},
}};

// The YuyvFormat and HoriMode boxes carry ISP_MODE and ISP_LH_SEL on this backend. PCK_SYNC_EN and
// ISP_HSTART_OFFSET exist only here. SEN_CLK_BASE at 29 also uses entry 30.
constexpr std::array<AsicNamedSetting, 15> kFixed583{{
    {"SLAVE_ID", a::SlaveId, 14, E::HexNumber},
    {"POLL_SCL", a::PollScl, 18, E::Shifted, 1},
    {"ISP_MODE", a::YuyvFormat, 26, E::Shifted, 1},
    {"ISP_LH_SEL", a::HoriMode, 27, E::Shifted, 2},
    {"SEN_RATE", a::SenRate, 28, E::HexNumber},
    {"SEN_CLK_BASE", a::SenClockBase, 29, E::ClockBaseCode},
    {"SEN_CLK_INV", a::SenClockInvert, 31, E::Shifted, 4},
    {"SEN_CLK", a::SenClock, 32, E::ClockCode},
    {"PCK_DLH_RIS", a::PckDlhRise, 37, E::Shifted, 3},
    {"VSYNC_RIS", a::VsyncRise, 38, E::Shifted, 0},
    {"HSYNC_RIS", a::HsyncRise, 39, E::Shifted, 1},
    {"VSYNC_HIGH", a::VsyncHigh, 40, E::Shifted, 2},
    {"SYNC_MODE", a::SyncMode, 41, E::Shifted, 3},
    {"PCK_SYNC_EN", a::PckSyncEnable, 42, E::Shifted, 5},
    {"ISP_HSTART_OFFSET", a::IspHStartOffset, 43, E::Shifted, 0},
}};

constexpr std::array<std::string_view, 2> kBits{"0", "1"};
// The seven YUYV_FMT entries are shown only for Fixed694; Fixed583's box uses kBits.
constexpr std::array<std::string_view, 7> kYuyvFormats{"0-YUYV", "1-YYUV", "2-UYVY", "3-UVYY",
                                                       "4-YVYU", "5-VYUY", "6-VUYY"};
constexpr std::array<std::string_view, 4> kClockBases{"120M", "96M", "53.3M", "32M"};
constexpr std::array<std::string_view, 5> kClocks{"120M", "96M", "60M", "48M", "30M"};

// SEN_CLK's code per list entry; Fixed583 has the fifth entry, "30M".
constexpr std::array<std::uint8_t, 5> kClockCodes{4, 5, 8, 10, 0x10};
// SEN_CLK_BASE of a Fixed583: the value bytes of its two entries per list entry.
constexpr std::array<std::array<std::uint8_t, 2>, 4> kClockBaseCodes{
    {{0x00, 0x80}, {0x00, 0xA0}, {0x80, 0x20}, {0x80, 0xE0}}};

// Fixed583 offers all five SEN_CLK entries; every other backend offers the first four.
std::size_t clockCount(TimingBackend backend) {
    return backend == TimingBackend::Fixed583 ? kClocks.size() : kClocks.size() - 1;
}

std::uint8_t& valueOf(AsicList& list, std::size_t entry) {
    return list.at(entry).value;
}

std::uint8_t valueOf(const AsicList& list, std::size_t entry) {
    return list.at(entry).value;
}

// Decodes the pair back to a kClockBaseCodes index, accepting any second byte with the same high
// bits. For example, {0x80, 0xE0} has first > 7 and second >= 0xE0, giving 3. With first <= 7,
// seconds 0xA0 to 0xBF give 1. Anything unmatched gives 0.
int readClockBaseCode(std::uint8_t first, std::uint8_t second) {
    if (first > 7) {
        if (second >> 5 == 1)
            return 2;
        return second >= 0xE0 ? 3 : 0;
    }
    if (second >= 0x80 && second <= 0x9F)
        return 0;
    return second >> 5 == 5 ? 1 : 0;
}

// May return an index past the list; ReadAsicChoice turns that into 0. Shifted does no masking, so
// VSYNC_HIGH (shift 2) with value 0x0C yields 3, which is beyond kBits.
int rawChoice(TimingBackend backend, const AsicNamedSetting& setting, const AsicList& list) {
    const std::uint8_t value = valueOf(list, setting.entry);
    switch (setting.encoding) {
    case E::HexNumber:
        return 0;
    case E::Shifted:
        return value >> setting.shift;
    case E::ClockCode: {
        const auto codes = std::span(kClockCodes).first(clockCount(backend));
        const auto found = std::ranges::find(codes, value);
        return found == codes.end() ? 0 : static_cast<int>(found - codes.begin());
    }
    case E::ClockBaseBits:
        // Inverse of WriteAsicChoice's split. Index 3 is stored as 0x08 and 0x80, and 0x08 / 8 +
        // 0x80 / 64 = 3.
        return value / 8 + valueOf(list, setting.entry + 1) / 64;
    case E::ClockBaseCode:
        return readClockBaseCode(value, valueOf(list, setting.entry + 1));
    }
    return 0;
}

} // namespace

// None and Fixed471 get an empty span, so their editors show and write no named settings.
std::span<const AsicNamedSetting> AsicNamedSettings(TimingBackend backend) {
    switch (backend) {
    case TimingBackend::Fixed694:
        return kFixed694;
    case TimingBackend::Fixed583:
        return kFixed583;
    case TimingBackend::None:
    case TimingBackend::Fixed471:
        break;
    }
    return {};
}

// The hexadecimal settings have no entries. YuyvFormat has 7 entries on Fixed694, 2 on Fixed583
// and none otherwise. SEN_CLK_BASE always has 4 entries, and every other list has two.
std::span<const std::string_view> AsicSettingChoices(TimingBackend backend, ControlId control) {
    switch (control) {
    case a::SlaveId:
    case a::SenRate:
        return {};
    case a::YuyvFormat:
        if (backend == TimingBackend::Fixed694)
            return kYuyvFormats;
        return backend == TimingBackend::Fixed583 ? std::span<const std::string_view>(kBits)
                                                  : std::span<const std::string_view>();
    case a::SenClockBase:
        return kClockBases;
    case a::SenClock:
        return std::span(kClocks).first(clockCount(backend));
    default:
        return kBits;
    }
}

int ReadAsicChoice(TimingBackend backend, const AsicNamedSetting& setting, const AsicList& list) {
    const int choice = rawChoice(backend, setting, list);
    const auto count = static_cast<int>(AsicSettingChoices(backend, setting.control).size());
    return choice < count ? choice : 0;
}

// An index outside the list is written as index 0 for Shifted and ClockBaseBits, but as zero bytes
// for ClockCode and ClockBaseCode. Shifted replaces the whole byte, so SYNC_MODE (shift 3) at
// index 1 stores 0x08 and clears every other bit.
void WriteAsicChoice(TimingBackend backend, const AsicNamedSetting& setting, int index,
                     AsicList& list) {
    const auto count = static_cast<int>(AsicSettingChoices(backend, setting.control).size());
    const bool chosen = index >= 0 && index < count;
    const auto i = static_cast<unsigned>(chosen ? index : 0);
    std::uint8_t& value = valueOf(list, setting.entry);
    switch (setting.encoding) {
    case E::HexNumber:
        return;
    case E::Shifted:
        value = static_cast<std::uint8_t>(i << setting.shift);
        return;
    case E::ClockCode:
        value = chosen ? kClockCodes.at(i) : 0;
        return;
    case E::ClockBaseBits:
        // Bit 0 of the index goes to bit 3 of the first byte; bit 1 goes to bit 7 of the next byte
        // (index 2 stores 0x00, 0x80).
        value = static_cast<std::uint8_t>((i & 1) << 3);
        valueOf(list, setting.entry + 1) = static_cast<std::uint8_t>((i & 0xFE) << 6);
        return;
    case E::ClockBaseCode:
        value = chosen ? kClockBaseCodes.at(i)[0] : 0;
        valueOf(list, setting.entry + 1) = chosen ? kClockBaseCodes.at(i)[1] : 0;
        return;
    }
}

// Formats as two lowercase hexadecimal digits; the buffer leaves room beyond that.
std::string ReadAsicNumber(const AsicNamedSetting& setting, const AsicList& list) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "%02x", valueOf(list, setting.entry));
    return text.data();
}

void WriteAsicNumber(const AsicNamedSetting& setting, std::uint8_t value, AsicList& list) {
    valueOf(list, setting.entry) = value;
}

// Uses the same entries as the backend's settings table, so it clears nothing for backends without
// one.
void ClearAsicNamedSettings(TimingBackend backend, AsicList& list) {
    for (const AsicNamedSetting& setting : AsicNamedSettings(backend)) {
        valueOf(list, setting.entry) = 0;
        if (setting.encoding == E::ClockBaseBits || setting.encoding == E::ClockBaseCode)
            valueOf(list, setting.entry + 1) = 0;
    }
}

} // namespace tindrel
