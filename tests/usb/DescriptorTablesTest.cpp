/*
 * Checks the generator's static tables against each other: message rows and their texts, input
 * field positions against the parameter block's own field tables, big-endian reading of inputs
 * with the minimum block size, template length bytes, and the layout lookup with the count fields
 * each layout refers to.
 */
#include "usb/DescriptorInputs.h"
#include "usb/DescriptorLayouts.h"
#include "usb/DescriptorMessages.h"
#include "usb/DescriptorTemplates.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tindrel {
namespace {

// Row order is checked at compile time; only the stop reasons have texts.
TEST(DescriptorMessages, OnlyTheStopReasonsHaveTexts) {
    // Only the None row has an empty text, so every real stop reason has something to print.
    for (const auto& row : kDescriptorMessages)
        EXPECT_EQ(row.text.empty(), row.id == DescriptorMessage::None);
    EXPECT_EQ(MessageOf(DescriptorMessage::NotEnoughSpace).text,
              "Error: there is not enough SF space for descriptor!");
}

// The generator's field positions are those of the parameter block's own field tables.
TEST(DescriptorInputs, FieldsMatchTheParameterBlockTables) {
    // Each input field must appear exactly once across the three tables with the same offset,
    // width and count; a name found twice or not at all fails on found.
    for (const ParameterField& input : kDescriptorInputFields) {
        int found = 0;
        for (const FieldTable* table :
             {&kFixedDeviceCapabilities, &kAudioControlFields, &kDescriptorParameters}) {
            for (const ParameterField& field : table->fields) {
                if (field.name != input.name)
                    continue;
                ++found;
                EXPECT_EQ(field.offset, input.offset) << input.name;
                EXPECT_EQ(field.width, input.width) << input.name;
                EXPECT_EQ(field.count, input.count) << input.name;
            }
        }
        EXPECT_EQ(found, 1) << input.name;
    }
}

TEST(DescriptorInputs, ReadsBigEndianAndRefusesAShortBlock) {
    // 0x9B9 bytes is the shortest block From accepts; the pop_back below makes it one byte short.
    std::vector<std::uint8_t> block(0x9B9, 0xFF);
    // wXU1CtrlNum sits at 0x9B5, so the bytes 0x01 0x23 read big-endian give 0x0123.
    block[0x9B5] = 0x01;
    block[0x9B6] = 0x23;
    // The first hsRecordRates entry spans three bytes: 0x00 0xBB 0x80 is 0x00BB80, which is 48000.
    block[0x911] = 0x00;
    block[0x912] = 0xBB;
    block[0x913] = 0x80;
    const auto inputs = DescriptorInputs::From(block);
    ASSERT_TRUE(inputs);
    EXPECT_EQ(inputs->value(descriptor_field::wXU1CtrlNum), 0x0123u);
    EXPECT_EQ(inputs->value(descriptor_field::hsRecordRates, 0), 48000u);
    // Entries left at 0xFF read as 0xFFFFFF, the all-ones three-byte value, through the last index
    // 15.
    EXPECT_EQ(inputs->value(descriptor_field::hsRecordRates, 1), 0xFFFFFFu);
    EXPECT_EQ(inputs->value(descriptor_field::hsRecordRates, 15), 0xFFFFFFu);
    block.pop_back();
    EXPECT_FALSE(DescriptorInputs::From(block));
}

TEST(DescriptorTemplates, LengthBytesMatchTheirSizes) {
    for (const auto& bytes : descriptor_data::kAllTemplates) {
        ASSERT_FALSE(bytes.empty());
        // The first byte of each template is its bLength and must equal the template's own size.
        EXPECT_EQ(bytes[0], bytes.size());
        EXPECT_LE(bytes.size(), 64u);
    }
}

// No layout hides another: each is what the lookup finds for its own key, and every count names
// a field before it.
TEST(DescriptorLayouts, EachLayoutIsFoundByItsKeyAndCountsComeFirst) {
    using C = InterfaceContext;
    for (const DescriptorLayout& layout : kDescriptorLayouts) {
        // Layouts stored with context None are looked up under Other, so the test asks with Other
        // to find them.
        const C context = layout.context == C::None ? C::Other : layout.context;
        EXPECT_EQ(FindDescriptorLayout(layout.type, context, layout.subtype.value_or(0)), &layout)
            << layout.name;
        for (std::size_t i = 0; i < layout.fields.size(); ++i) {
            const FieldLayout& field = layout.fields[i];
            EXPECT_GE(field.group, 1) << layout.name << " " << field.name;
            // A field's group covers it and the group - 1 fields after it, so i + group may reach
            // the field count but not pass it.
            EXPECT_LE(i + field.group, layout.fields.size()) << layout.name << " " << field.name;
            for (std::string_view count : {field.count, field.count2}) {
                // A count that is empty or kRestOfDescriptor needs no earlier field; any other
                // count must name a field before it, so its value is read before it is used.
                if (count.empty() || count == kRestOfDescriptor)
                    continue;
                const auto before = layout.fields.first(i);
                EXPECT_TRUE(std::any_of(before.begin(), before.end(),
                                        [count](const auto& f) { return f.name == count; }))
                    << layout.name << " " << field.name;
            }
        }
    }
    // Type 0x05 resolves to different layouts by interface context: six fields under
    // AudioStreaming, four under VideoStreaming.
    EXPECT_EQ(FindDescriptorLayout(0x05, C::AudioStreaming, 0)->fields.size(), 6u);
    EXPECT_EQ(FindDescriptorLayout(0x05, C::VideoStreaming, 0)->fields.size(), 4u);
    // No layout exists for type 0x24 subtype 1 under Other, so the lookup returns null.
    EXPECT_EQ(FindDescriptorLayout(0x24, C::Other, 1), nullptr);
}

} // namespace
} // namespace tindrel
