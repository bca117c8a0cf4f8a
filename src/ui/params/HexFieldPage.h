#pragma once

#include "ui/params/FieldBoxes.h"
#include "ui/params/ParameterPage.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace tindrel {

// What a page of plain hexadecimal boxes is made of: its field table, its boxes per field and the
// fields hidden on the timing-table backends (still loaded and stored).
struct HexFieldPageSpec {
    int id;
    const char* caption;
    const FieldTable& table;
    std::span<const FieldBoxes> rows;
    int columns;
    int labelWidth;
    std::span<const std::string_view> hiddenOnTimingBackends = {};
};

// A page whose every box holds one value of a field: the load fills each box from its value, the
// store writes each box back. Offsets are from recordOffset (0 for the fixed pages).
class HexFieldPage : public ParameterPage {
public:
    HexFieldPage(DialogHost& host, const HexFieldPageSpec& spec);

    void applyStartStates(const PageContext& context) override;
    void load(PageContext& context) override;
    bool store(PageContext& context) override;

    void setRecordOffset(std::size_t offset) { recordOffset_ = offset; }

private:
    const HexFieldPageSpec& spec_;
    std::vector<HexBox> boxes_;
    std::size_t recordOffset_ = 0;
};

// Builds the page template of a spec: its boxes in framed-free columns with their labels.
DialogTemplate HexFieldPageTemplate(const HexFieldPageSpec& spec);

} // namespace tindrel
