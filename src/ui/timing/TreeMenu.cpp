/*
 * Chooses a tree item's context menu entries from its level, the document's counts and the item's
 * size. Delete is offered only while another sibling of the kind would remain. Inherit VGA, when
 * offered, is checked to match the document's inheritFromVga flag.
 */
#include "ui/timing/TreeMenu.h"

#include "ui/timing/TimingTableIds.h"

namespace tindrel {
namespace {

namespace t = timing_id;
using Level = TreePlace::Level;

// An entry with the given command and text that starts unchecked.
MenuEntry Entry(int command, const char* text) {
    return MenuEntry{command, text, false, true};
}

struct Size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

Size ResolutionSize(const TimingTableDocument& document, const TreePlace& place) {
    const auto size = document.resolutionSize(place.speed, place.position, place.resolution);
    return size ? Size{size->first, size->second} : Size{};
}

Size StillSize(const TimingTableDocument& document, const TreePlace& place) {
    const std::uint8_t number =
        document.format(place.speed, place.position).stillConfig[place.resolution - 1];
    // Config number 0 gives a zero size.
    if (number == 0)
        return {};
    return {document.config(number).outputWidth, document.config(number).outputHeight};
}

// Width at most 640 and height strictly under 480: 640 x 480 fails and 320 x 240 passes. A zero
// size passes both this test and AtMostVga.
bool BelowVga(Size size) {
    return size.width <= 640 && size.height < 480;
}

bool AtMostVga(Size size) {
    return size.width <= 640 && size.height <= 480;
}

} // namespace

std::vector<MenuEntry> TreeMenuFor(const TimingTableDocument& document, const TreePlace& place) {
    std::vector<MenuEntry> entries;
    bool inheritOffered = false;
    // Null outside positions 1..kFormatsPerSpeed. Only Root and Speed return before reading it, so
    // every other level expects a valid position.
    const FormatBlock* block = place.position >= 1 && place.position <= kFormatsPerSpeed
                                   ? &document.format(place.speed, place.position)
                                   : nullptr;
    switch (place.level) {
    case Level::Root:
    case Level::Speed:
        return {};
    case Level::Format:
        // New Still is offered only for a format that has no stills yet, and only while its speed
        // has more than one format.
        if (document.speed(place.speed).formatCount > 1 && block->stillCount == 0)
            entries.push_back(Entry(t::CommandNew, "&New Still"));
        return entries;
    case Level::Video:
        return {Entry(t::CommandNew, "&New")};
    case Level::Still:
        return {Entry(t::CommandNew, "&New"), Entry(t::CommandDelete, "&Delete")};
    case Level::Resolution: {
        entries.push_back(Entry(t::CommandNew, "&New"));
        if (block->videoCount > 1)
            entries.push_back(Entry(t::CommandDelete, "&Delete"));
        entries.push_back(Entry(t::CommandEdit, "&Edit"));
        // The first resolution gets no Set Default.
        if (block->videoCount > 1 && place.resolution != 1)
            entries.push_back(Entry(t::CommandSetDefault, "&Set Default"));
        const Size size = ResolutionSize(document, place);
        // High speed uses the strict height test and full speed the inclusive one, so 640 x 480 is
        // offered Inherit VGA only at full speed.
        inheritOffered = place.speed == Speed::High ? BelowVga(size) : AtMostVga(size);
        break;
    }
    case Level::FrameRate:
        if (block->frameRateCount[place.resolution - 1] > 1)
            entries.push_back(Entry(t::CommandDelete, "&Delete"));
        entries.push_back(Entry(t::CommandEdit, "&Edit"));
        // A frame rate is judged by its resolution's size, with the strict test at either speed.
        inheritOffered = BelowVga(ResolutionSize(document, place));
        break;
    case Level::StillItem:
        if (block->stillCount > 1)
            entries.push_back(Entry(t::CommandDelete, "&Delete"));
        entries.push_back(Entry(t::CommandEdit, "&Edit"));
        inheritOffered = AtMostVga(StillSize(document, place));
        break;
    }
    if (inheritOffered) {
        MenuEntry inherit = Entry(t::CommandInheritVga, "&Inherit VGA");
        inherit.checked = document.inheritFromVga;
        entries.push_back(inherit);
    }
    return entries;
}

} // namespace tindrel
