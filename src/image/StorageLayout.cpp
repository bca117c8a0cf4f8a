#include "image/StorageLayout.h"

#include "common/KeyedTable.h"

#include <algorithm>
#include <array>

namespace tindrel {
namespace {

using A = StorageArea;

constexpr std::array<AreaPlacement, 6> kFixed694{{
    {A::RomCode, 0x0000, 0x4800},
    {A::Sensor, 0x4800, 0x7800},
    {A::Parameters, 0xC000, 0xF00},
    {A::Crc16Table, 0xCF00, 24},
    {A::Descriptor, 0xD000, 0x1000},
    {A::Custom, 0xE000, 0x1000},
}};

constexpr std::array<AreaPlacement, 6> kFixed583{{
    {A::RomCode, 0x0000, 0x6000},
    {A::Sensor, 0x6000, 0x6000},
    {A::Parameters, 0xC000, 0xF00},
    {A::Crc16Table, 0xCF00, 24},
    {A::Descriptor, 0xD000, 0x1000},
    {A::Custom, 0xE000, 0x1000},
}};

constexpr std::array<AreaPlacement, 6> kFixed471{{
    {A::RomCode, 0x0000, 0x4800},
    {A::Descriptor, 0x4800, 0x1000},
    {A::Parameters, 0x5800, 0xF00},
    {A::Crc16Table, 0x6700, 24},
    {A::Custom, 0x6800, 0x1000},
    {A::Sensor, 0x7800, 0x7800},
}};

constexpr std::array<AreaPlacement, 7> kFixed2048{{
    {A::RomCode, 0x0000, 0x7800},
    {A::Descriptor, 0x7800, 0x800},
    {A::Parameters, 0x8000, 0x400},
    {A::ParametersUpper, 0x8400, 0x400},
    {A::Sensor, 0x8800, 0x2000},
    {A::Defect, 0xA800, 0x1000},
    {A::Custom, 0xB800, 0x3800},
}};

constexpr std::array<AreaPlacement, 8> kFixed2048Tag745{{
    {A::RomCode, 0x0000, 0x7800},
    {A::Descriptor, 0x7800, 0x800},
    {A::Parameters, 0x8000, 0x400},
    {A::DefectSxga, 0x8400, 0x200},
    {A::DefectVga, 0x8600, 0x200},
    {A::Sensor, 0x8800, 0x2000},
    {A::Custom, 0xB800, 0x2800},
    {A::ParametersUpper, 0xE000, 0x400},
}};

constexpr std::array<AreaPlacement, 5> kCompactVideo{{
    {A::VideoControl, 0x1000, 118},
    {A::IspIq, 0x3000, 0x1000},
    {A::ApplicationParameters, 0x5100, kLengthFromData},
    {A::DriverParameters, 0x5500, 32},
    {A::RomCode, 0x6000, 0x9000},
}};

constexpr std::array<AreaPlacement, 4> kCompactAe{{
    {A::Crc16Table, 0x5000, 18},
    {A::ApplicationParameters, 0x5100, kLengthFromData},
    {A::DriverParameters, 0x5500, 32},
    {A::RomCode, 0x6000, 0x9000},
}};

constexpr std::array<StorageLayout, 7> kLayouts{{
    {LayoutId::Fixed694, "Fixed694", kFixed694},
    {LayoutId::Fixed583, "Fixed583", kFixed583},
    {LayoutId::Fixed471, "Fixed471", kFixed471},
    {LayoutId::Fixed2048, "Fixed2048", kFixed2048},
    {LayoutId::Fixed2048Tag745, "Fixed2048 745R", kFixed2048Tag745},
    {LayoutId::CompactVideo, "CompactVideo", kCompactVideo},
    {LayoutId::CompactAe, "CompactAe", kCompactAe},
}};

static_assert(HasRowForEveryKey(kLayouts, &StorageLayout::id));

LayoutId layoutOf(BackendClass backend, bool tag745) {
    switch (backend) {
    case BackendClass::Fixed694:
        return LayoutId::Fixed694;
    case BackendClass::Fixed583:
        return LayoutId::Fixed583;
    case BackendClass::Fixed471:
        return LayoutId::Fixed471;
    case BackendClass::Fixed2048:
        break;
    case BackendClass::CompactVideo:
        return LayoutId::CompactVideo;
    case BackendClass::CompactAe:
        return LayoutId::CompactAe;
    }
    return tag745 ? LayoutId::Fixed2048Tag745 : LayoutId::Fixed2048;
}

} // namespace

std::optional<AreaPlacement> StorageLayout::find(StorageArea area) const {
    auto it = std::find_if(areas.begin(), areas.end(),
                           [area](const AreaPlacement& p) { return p.area == area; });
    if (it == areas.end())
        return std::nullopt;
    return *it;
}

const StorageLayout& SerialFlashLayout(LayoutId id) {
    return kLayouts.at(static_cast<std::size_t>(id));
}

const StorageLayout& SerialFlashLayout(BackendClass backend, bool tag745) {
    return SerialFlashLayout(layoutOf(backend, tag745));
}

const StorageLayout& SerialFlashLayout(const RomVersion& version) {
    return SerialFlashLayout(ClassifyBackend(version), IsTag(version, "745R"));
}

} // namespace tindrel
