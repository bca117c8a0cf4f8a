#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tindrel {

// The icon a message box shows beside the text. The message sink shows the warning icon.
enum class SourceMessageIcon { Warning, Error };

// Every message of the sensor table and descriptor data readers.
enum class SensorSourceMessage {
    MissClose,
    MissOpen,
    FileFormatError,
    SensorDataProcessError,
    IqDataProcessError,
    DefectTableVersion,
    LargerThanEeprom,
    LargerThan4K,
    DeviceParametersInvalid,
    CompositeHeaderError,
    CompositePartitionError,
    DescriptorDataProcessError,
    Count,
};

struct SensorSourceMessageRow {
    SensorSourceMessage id;
    // "%s" stands for the file's name.
    std::string_view text;
    SourceMessageIcon icon;
};

inline constexpr std::array<SensorSourceMessageRow,
                            static_cast<std::size_t>(SensorSourceMessage::Count)>
    kSensorSourceMessages{{
        {SensorSourceMessage::MissClose, "Syntax error:miss */", SourceMessageIcon::Warning},
        {SensorSourceMessage::MissOpen, "Syntax error:miss /*", SourceMessageIcon::Warning},
        {SensorSourceMessage::FileFormatError, "%s file format error", SourceMessageIcon::Warning},
        {SensorSourceMessage::SensorDataProcessError, "Sensor Data Process Error",
         SourceMessageIcon::Warning},
        {SensorSourceMessage::IqDataProcessError, "IQ Data Process Error",
         SourceMessageIcon::Warning},
        {SensorSourceMessage::DefectTableVersion,
         "Doesn't support this version of DefectSensorTable", SourceMessageIcon::Warning},
        {SensorSourceMessage::LargerThanEeprom,
         "Parameters and sensor initial table size are greater than EEPROM size!",
         SourceMessageIcon::Warning},
        {SensorSourceMessage::LargerThan4K,
         "Parameters and sensor initial table size are greater than 4K!",
         SourceMessageIcon::Warning},
        {SensorSourceMessage::DeviceParametersInvalid,
         "Parameter is invalid! Please burn with parameter file!", SourceMessageIcon::Warning},
        {SensorSourceMessage::CompositeHeaderError, "CompositeTableHeaderProcess Error!",
         SourceMessageIcon::Warning},
        {SensorSourceMessage::CompositePartitionError, "CompositeTablePartitionProcess Error!",
         SourceMessageIcon::Warning},
        {SensorSourceMessage::DescriptorDataProcessError, "Descriptor Data Process Error",
         SourceMessageIcon::Warning},
    }};

// The message's text, with the file's name in place of "%s".
std::string SensorSourceText(SensorSourceMessage id, std::string_view fileName = {});

// Success, or the message that tells why not.
class SourceStatus {
public:
    SourceStatus() = default;
    SourceStatus(SensorSourceMessage failure) : failure_(failure) {}

    explicit operator bool() const { return !failure_.has_value(); }
    // The failure; only for a status that is not ok.
    SensorSourceMessage failure() const { return failure_.value(); }

private:
    std::optional<SensorSourceMessage> failure_;
};

} // namespace tindrel
