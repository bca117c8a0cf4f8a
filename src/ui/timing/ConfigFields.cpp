/*
 * Describes every config number box as a ConfigField whose get and set are template instances
 * bound to one ConfigRecord member. Callers therefore read and write any field as a uint32 without
 * naming it. The table's order is the order the layout places the rows. The scaling code byte is
 * mapped to and from the two scaling list selections through a value table per list, indexed by
 * entry.
 */
#include "ui/timing/ConfigFields.h"

#include "ui/timing/SubEditorIds.h"

#include <algorithm>

namespace tindrel {
namespace {

namespace c = config_id;
using Column = ConfigField::Column;

template <auto Member> std::uint32_t Get(const ConfigRecord& record) {
    return record.*Member;
}

// Field is the member's own declared type, so one template serves members of any width; the cast
// narrows a wider value.
template <auto Member> void Set(ConfigRecord& record, std::uint32_t value) {
    using Field = std::remove_reference_t<decltype(record.*Member)>;
    record.*Member = static_cast<Field>(value);
}

// A field has exactly one kind, so at most one of shownOnly and fullSpeed is ever true.
enum class Kind { Edited, ShownOnly, FullSpeed };

template <auto Member>
constexpr ConfigField Field(ControlId box, const char* label, Column column,
                            Kind kind = Kind::Edited) {
    return {box,          label,       column, kind == Kind::ShownOnly, kind == Kind::FullSpeed,
            &Get<Member>, &Set<Member>};
}

// Each FullSpeed entry must come right after its HS entry, because the layout moves it back onto
// the previous line.
constexpr std::array kFields{
    Field<&ConfigRecord::formatIndex>(c::FormatIndex, "Format Index", Column::Window,
                                      Kind::ShownOnly),
    Field<&ConfigRecord::resolutionIndex>(c::ResolutionIndex, "Resolution Index", Column::Window,
                                          Kind::ShownOnly),
    Field<&ConfigRecord::frameInterval>(c::FrameInterval, "Frame Rate Interval(2)", Column::Window,
                                        Kind::ShownOnly),
    Field<&ConfigRecord::outputWidth>(c::OutputWidth, "Output Window Width(2)", Column::Window),
    Field<&ConfigRecord::outputHeight>(c::OutputHeight, "Output Window Height(2)", Column::Window),
    Field<&ConfigRecord::outputHStart>(c::OutputHStart, "Output Window HStart(2)", Column::Window),
    Field<&ConfigRecord::outputVStart>(c::OutputVStart, "Output Window VStart(2)", Column::Window),
    Field<&ConfigRecord::inputWidth>(c::InputWidth, "Input Window Width(2)", Column::Window),
    Field<&ConfigRecord::inputHeight>(c::InputHeight, "Intput Window Height(2)", Column::Window),
    Field<&ConfigRecord::inputHStart>(c::InputHStart, "Intput Window HStart(2)", Column::Window),
    Field<&ConfigRecord::inputVStart>(c::InputVStart, "Intput Window VStart(2)", Column::Window),
    Field<&ConfigRecord::pck>(c::Pck, "PCK(4)", Column::Timing),
    Field<&ConfigRecord::pckPerLine>(c::PckPerLine, "PCK Per Line(2)", Column::Timing),
    Field<&ConfigRecord::payloadSizeHs>(c::PayloadHs, "Pay Load Size HS(2)", Column::Timing),
    Field<&ConfigRecord::payloadSizeFs>(c::PayloadFs, "Pay Load Size FS(2)", Column::Timing,
                                        Kind::FullSpeed),
    Field<&ConfigRecord::frameSizeHs>(c::FrameSizeHs, "Frame Size HS(4)", Column::Timing),
    Field<&ConfigRecord::frameSizeFs>(c::FrameSizeFs, "Frame Size FS(4)", Column::Timing,
                                      Kind::FullSpeed),
};

// The first list's values in entry order, and the second's.
constexpr std::array<std::uint8_t, kScalingAverageEntries.size()> kAverageValues{0, 5, 1, 7, 3};
// Entry 0 of each table is value 0, so "None" encodes as zero bits.
constexpr std::array<std::uint8_t, kScalingFifthsEntries.size()> kFifthsValues{0, 1, 3};

// Linear search for the first entry holding value; returns otherwise when none does.
template <typename Values> int EntryOf(const Values& values, std::uint8_t value, int otherwise) {
    const auto found = std::ranges::find(values, value);
    return found == values.end() ? otherwise : static_cast<int>(found - values.begin());
}

template <typename Values> std::uint8_t ValueAt(const Values& values, int index) {
    // Any index outside the table, including -1 for no selection, gives 0, that is "None".
    return index >= 0 && static_cast<std::size_t>(index) < values.size() ? values[index] : 0;
}

} // namespace

std::span<const ConfigField> ConfigFields() {
    return kFields;
}

// Example: entries 2 and 1 give 4·1 + 1 = 5.
std::uint8_t ScalingCode(int averageIndex, int fifthsIndex) {
    return static_cast<std::uint8_t>(4 * ValueAt(kAverageValues, averageIndex) +
                                     ValueAt(kFifthsValues, fifthsIndex));
}

ScalingSelection ScalingEntries(std::uint8_t code) {
    // Reverses ScalingCode: 5 gives (5 >> 2) & 7 = 1, which is entry 2, and 5 & 3 = 1, which is
    // entry 1. An average value missing from the table falls back to entry 0, while a missing
    // fifths value gives -1.
    return {EntryOf(kAverageValues, static_cast<std::uint8_t>((code >> 2) & 7), 0),
            EntryOf(kFifthsValues, static_cast<std::uint8_t>(code & 3), -1)};
}

} // namespace tindrel
