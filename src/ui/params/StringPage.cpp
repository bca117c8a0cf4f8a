/*
 * Builds the "String" page, whose String 5 row and label start hidden, and moves the six strings
 * between their boxes and the block's string areas. load and store both walk kFixedStringAreas and
 * map each area's index to a box. They skip String 4 for a "74" series block and String 5 when the
 * backend has no descriptor parameters.
 */
#include "ui/params/StringPage.h"

#include "params/ParameterFields.h"
#include "params/Series74.h"
#include "params/UsbString.h"
#include "ui/params/PageForm.h"

#include <array>

namespace tindrel {
namespace {

// The box of each string, String 0 to String 5.
constexpr std::array<ControlId, 6> kStringBoxes{1001, 1002, 1007, 1003, 1008, 1009};
// Indices into kStringBoxes, so String 4 is box 1008 and String 5 is box 1009.
constexpr int kString4 = 4;
constexpr int kString5 = 5;

DialogTemplate pageTemplate() {
    FormBuilder form(1, 40);
    FormGroup group{"USB Strings", kStaticId, {}};
    for (std::size_t i = 0; i < kStringBoxes.size(); ++i) {
        // Only String 5's label gets its own id, so load can show and hide it; the other labels
        // share kStaticId.
        const ControlId label = i == kString5 ? CSetDevStrng::kString5Label : kStaticId;
        const StyleFlags hidden = i == kString5 ? style::Hidden : style::None;
        group.rows.push_back({"String " + std::to_string(i),
                              label,
                              {kStringBoxes[i]},
                              box_width::Text,
                              hidden,
                              0,
                              static_cast<int>(kMaxStringCharacters)});
    }
    form.add(group);
    DialogTemplate page = form.page(102, "String");
    // The label of String 5 hides with its box.
    for (ControlTemplate& control : page.controls) {
        if (control.id == CSetDevStrng::kString5Label)
            control.style |= style::Hidden;
    }
    return page;
}

// An area that would run past the block gives an empty span, so a short block is not read or
// written beyond its end.
std::span<std::uint8_t> areaOf(std::span<std::uint8_t> block, const StringArea& area) {
    if (area.offset + std::size_t{area.size} > block.size())
        return {};
    return block.subspan(area.offset, area.size);
}

} // namespace

CSetDevStrng::CSetDevStrng(DialogHost& host) : ParameterPage(host, pageTemplate()) {}

void CSetDevStrng::load(PageContext& context) {
    const bool series74 = IsSeries74(context.block, context.lib);
    const bool hasString5 = HasDescriptorParameters(context.backend);
    for (const StringArea& area : kFixedStringAreas) {
        const ControlId box = kStringBoxes[static_cast<std::size_t>(area.index)];
        // A skipped box keeps whatever text it already held.
        if ((area.index == kString4 && series74) || (area.index == kString5 && !hasString5))
            continue;
        setText(box, StringDescriptorText(areaOf(context.block, area)));
    }
    // String 4's box stays visible but disabled for a "74" series block.
    enable(kStringBoxes[kString4], !series74);
    showControl(kStringBoxes[kString5], hasString5);
    showControl(kString5Label, hasString5);
}

bool CSetDevStrng::store(PageContext& context) {
    const bool series74 = IsSeries74(context.block, context.lib);
    const bool hasString5 = HasDescriptorParameters(context.backend);
    // In area order, so that String 5 covers the tail of String 4's area.
    for (const StringArea& area : kFixedStringAreas) {
        if ((area.index == kString4 && series74) || (area.index == kString5 && !hasString5))
            continue;
        WriteStringArea(areaOf(context.block, area),
                        text(kStringBoxes[static_cast<std::size_t>(area.index)]));
    }
    // store only disables String 4's box; it never enables it again.
    if (series74)
        enable(kStringBoxes[kString4], false);
    return true;
}

} // namespace tindrel
