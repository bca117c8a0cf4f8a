/*
 * Decodes one speed's USB configuration descriptor set and lists where its lengths and counts
 * disagree. WalkDescriptorSet bounds the walk by the configuration's wTotalLength and follows each
 * bLength. It remembers the interface context set by the most recent interface descriptor, and
 * passes each descriptor's bytes to decode. decode records the head, picks a layout by type,
 * context and class subtype, and lets FieldReader read the remaining bytes into fields. Once every
 * descriptor is decoded, three checks compare totals, interface counts and video format and frame
 * counts against the descriptors that follow. DescriptorLine turns one decoded descriptor into
 * text.
 */
#include "usb/DescriptorWalker.h"

#include "usb/UsbCodes.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

namespace tindrel {
namespace {

using C = InterfaceContext;

// Zero-pads to the given digit count after a 0x prefix, e.g. hex(5, 2) gives "0x05"; GUID text
// drops the prefix with substr(2).
std::string hex(std::size_t value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%0*zx", digits, value);
    return text;
}

// Only these two types carry a subtype in byte 2, so only they look up their layout by subtype.
bool isClassDescriptor(std::uint8_t type) {
    return type == usb::kClassInterface || type == usb::kClassEndpoint;
}

// Reads one descriptor's fields after the head, as its layout says.
class FieldReader {
public:
    // at is the first byte after the head already recorded by decode (2, or 3 when a subtype was
    // read); fields are appended to out.
    FieldReader(std::span<const std::uint8_t> bytes, std::size_t at, DecodedDescriptor& out)
        : bytes_(bytes), at_(at), out_(out) {}

    // False when the descriptor ends inside a field.
    bool read(std::span<const FieldLayout> fields) {
        // i advances by one for a single field and by a whole group for a repeated one.
        for (std::size_t i = 0; i < fields.size();) {
            const FieldLayout& field = fields[i];
            // A field without a count name is read once and gets no index.
            if (field.count.empty()) {
                if (!readOne(field, std::nullopt))
                    return false;
                ++i;
                continue;
            }
            // group is the number of layout entries, starting with this one, that repeat together;
            // 0 counts as 1, and the group is clipped at the end of the layout.
            const std::size_t groupEnd =
                std::min(fields.size(), i + std::max<std::size_t>(field.group, 1));
            const auto group = fields.subspan(i, groupEnd - i);
            // The fields after the group are passed in so a group that fills the rest of the
            // descriptor still leaves room for them.
            const auto count = repeatCount(field, group, fields.subspan(groupEnd));
            if (!count)
                return false;
            // Members interleave per repetition: group {a, b} with count 2 reads a(0) b(0) a(1)
            // b(1).
            for (std::size_t k = 0; k < *count; ++k)
                for (const FieldLayout& member : group)
                    if (!readOne(member, k))
                        return false;
            i = groupEnd;
        }
        // Bytes left over after the layout become indexed "extra" fields, so the fields list every
        // byte up to bLength.
        for (std::size_t k = 0; at_ < bytes_.size(); ++k)
            readOne({"extra", FieldKind::Hex8}, k);
        return true;
    }

private:
    static std::size_t widthOf(std::span<const FieldLayout> fields) {
        std::size_t width = 0;
        for (const FieldLayout& field : fields)
            width += FieldWidth(field.kind);
        return width;
    }

    // Decides how many times a group repeats, or nullopt when the fixed fields after it no longer
    // fit.
    std::optional<std::size_t> repeatCount(const FieldLayout& field,
                                           std::span<const FieldLayout> group,
                                           std::span<const FieldLayout> after) const {
        // Repeats as many whole groups as fit before the trailing fields: 10 bytes left, a 2-byte
        // tail and a 4-byte group give (10 - 2) / 4 = 2.
        if (field.count == kRestOfDescriptor) {
            const std::size_t left = bytes_.size() - at_;
            const std::size_t tail = widthOf(after);
            if (left < tail)
                return std::nullopt;
            return (left - tail) / widthOf(group);
        }
        // Otherwise the count is the value of an already decoded field, multiplied by count2's
        // field when one is named (3 and 2 give 6); a missing field counts as 0, so the group is
        // skipped.
        std::size_t count = out_.value(field.count).value_or(0);
        if (!field.count2.empty())
            count *= out_.value(field.count2).value_or(0);
        return count;
    }

    bool readOne(const FieldLayout& field, std::optional<std::size_t> index) {
        const std::size_t width = FieldWidth(field.kind);
        // Comparing against the bytes remaining avoids overflow in at_ + width; at_ only advances
        // after this check, so it never passes the end.
        if (width > bytes_.size() - at_)
            return false;
        const auto raw = bytes_.subspan(at_, width);
        at_ += width;
        std::uint32_t value = 0;
        std::string text;
        // A GUID is kept only as text and its value stays 0.
        if (field.kind == FieldKind::Guid) {
            // Shown as lsusb shows it: the first three groups are little-endian numbers.
            constexpr int kOrder[16] = {3, 2, 1, 0, -1, 5, 4, -1, 7, 6, -1, 8, 9, -1, 10, 11};
            text = "{";
            for (int position : kOrder) {
                if (position < 0) {
                    text += '-';
                    continue;
                }
                text += hex(raw[static_cast<std::size_t>(position)], 2).substr(2);
            }
            // Bytes 12 to 15 end the last group in stored order.
            for (std::size_t k = 12; k < 16; ++k)
                text += hex(raw[k], 2).substr(2);
            text += '}';
        } else {
            // Little-endian: the loop runs from the last byte to the first, so bytes 0x34 0x12
            // give 0x1234.
            for (std::size_t k = width; k-- > 0;)
                value = (value << 8) | raw[k];
            const bool isHex = field.kind == FieldKind::Hex8 || field.kind == FieldKind::Hex16;
            // Hex kinds are padded to two digits per byte, e.g. a Hex16 of 0x12 prints as
            // "0x0012"; every other kind prints in decimal.
            text = isHex ? hex(value, static_cast<int>(2 * width)) : std::to_string(value);
        }
        out_.fields.push_back({field.name, index, value, std::move(text)});
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_;
    DecodedDescriptor& out_;
};

// bytes is exactly one descriptor of bLength bytes; the walker only passes slices of at least 2
// bytes.
DecodedDescriptor decode(std::span<const std::uint8_t> bytes, std::size_t offset, C context,
                         std::vector<std::string>& problems) {
    DecodedDescriptor d;
    d.offset = offset;
    d.length = bytes[0];
    d.type = bytes[1];
    d.context = context;
    // A class-specific descriptor of only 2 bytes has no subtype byte, so its subtype stays 0.
    const bool classSpecific = isClassDescriptor(d.type) && bytes.size() >= 3;
    d.subtype = classSpecific ? bytes[2] : 0;
    d.layout = FindDescriptorLayout(d.type, context, d.subtype);
    d.fields.push_back({"bLength", std::nullopt, d.length, std::to_string(d.length)});
    d.fields.push_back({"bDescriptorType", std::nullopt, d.type, hex(d.type, 2)});
    // An unknown descriptor is still kept: everything after its head is read as extra bytes, so
    // DescriptorLine can show it.
    if (d.layout == nullptr) {
        problems.push_back("unknown descriptor type " + hex(d.type, 2) + " at " + hex(offset, 4));
        FieldReader(bytes, 2, d).read({});
        return d;
    }
    std::size_t at = 2;
    // When the layout is chosen by subtype, byte 2 is already recorded, so the layout's own fields
    // start at byte 3.
    if (d.layout->subtype) {
        d.fields.push_back({"bDescriptorSubtype", std::nullopt, d.subtype, hex(d.subtype, 2)});
        at = 3;
    }
    // A descriptor that ends early keeps the fields read before the point where it ran out.
    if (!FieldReader(bytes, at, d).read(d.layout->fields))
        problems.push_back(std::string(d.layout->name) + " at " + hex(offset, 4) + ": bLength " +
                           std::to_string(d.length) + " ends inside its fields");
    return d;
}

// For each descriptor whose layout marks a class total, the expected total is its own length plus
// the lengths of the class-interface descriptors directly after it. For example, 13 + 8 + 9 = 30.
// A missing wTotalLength never equals the sum and is reported as 0.
void checkClassTotals(const DescriptorSetWalk& walk, std::vector<std::string>& problems) {
    const auto& list = walk.descriptors;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].layout == nullptr || !list[i].layout->classTotal)
            continue;
        std::size_t sum = list[i].length;
        for (std::size_t k = i + 1; k < list.size() && list[k].type == usb::kClassInterface; ++k)
            sum += list[k].length;
        const auto total = list[i].value("wTotalLength");
        if (total != sum)
            problems.push_back(std::string(list[i].name()) + " at " + hex(list[i].offset, 4) +
                               ": wTotalLength " + std::to_string(total.value_or(0)) +
                               ", the class descriptors after it " + std::to_string(sum));
    }
}

// Counts distinct interface numbers, so alternate settings of one interface do not raise the
// count, and reports any repeated (number, alternate) pair.
void checkInterfaces(const DescriptorSetWalk& walk, std::vector<std::string>& problems) {
    if (walk.descriptors.empty())
        return;
    std::set<std::uint32_t> numbers;
    std::set<std::pair<std::uint32_t, std::uint32_t>> settings;
    // C::None matches interface descriptors in every context.
    for (const DecodedDescriptor* d : walk.all(usb::kInterface, C::None)) {
        const auto number = d->value("bInterfaceNumber").value_or(0);
        const auto alternate = d->value("bAlternateSetting").value_or(0);
        numbers.insert(number);
        if (!settings.insert({number, alternate}).second)
            problems.push_back("interface " + std::to_string(number) + " alternate " +
                               std::to_string(alternate) + " appears twice");
    }
    // The first descriptor is the configuration descriptor, because the walk only decodes anything
    // after checking for one.
    const auto count = walk.descriptors.front().value("bNumInterfaces");
    if (count != numbers.size())
        problems.push_back("bNumInterfaces " + std::to_string(count.value_or(0)) + ", interfaces " +
                           std::to_string(numbers.size()));
}

// Only these two format kinds are followed by frame descriptors that this check counts.
bool isFormat(const DecodedDescriptor& d) {
    return d.is(usb::kClassInterface, C::VideoStreaming, usb::kVsFormatUncompressed) ||
           d.is(usb::kClassInterface, C::VideoStreaming, usb::kVsFormatMjpeg);
}

// Formats counted against the input header; frames of the matching kind against each format.
void checkFormats(const DescriptorSetWalk& walk, std::vector<std::string>& problems) {
    const auto& list = walk.descriptors;
    // An input header's formats are the class-interface descriptors that follow it without
    // interruption.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is(usb::kClassInterface, C::VideoStreaming, usb::kVsInputHeader))
            continue;
        std::size_t formats = 0;
        for (std::size_t k = i + 1; k < list.size() && list[k].type == usb::kClassInterface; ++k) {
            if (!isFormat(list[k]))
                continue;
            ++formats;
            // Each frame subtype is expected to be one above the subtype of the format it belongs
            // to.
            const std::uint8_t frameKind = list[k].subtype + 1;
            std::size_t frames = 0;
            std::size_t f = k + 1;
            // A format's frames run until the next format or the first descriptor that is not
            // class-interface; other class descriptors in between are skipped.
            for (; f < list.size() && list[f].type == usb::kClassInterface && !isFormat(list[f]);
                 ++f) {
                if (list[f].subtype == usb::kVsFrameUncompressed ||
                    list[f].subtype == usb::kVsFrameMjpeg) {
                    // A frame of the wrong kind is reported but still counted.
                    if (list[f].subtype != frameKind)
                        problems.push_back("frame at " + hex(list[f].offset, 4) +
                                           " does not match its format");
                    ++frames;
                }
            }
            const auto expected = list[k].value("bNumFrameDescriptors");
            if (expected != frames)
                problems.push_back(
                    "format at " + hex(list[k].offset, 4) + ": bNumFrameDescriptors " +
                    std::to_string(expected.value_or(0)) + ", frames " + std::to_string(frames));
        }
        // A missing bNumFormats is nullopt, which never equals a count, so it is always reported.
        const auto expected = list[i].value("bNumFormats");
        if (expected != formats)
            problems.push_back("input header: bNumFormats " + std::to_string(expected.value_or(0)) +
                               ", formats " + std::to_string(formats));
    }
}

} // namespace

std::string_view DecodedDescriptor::name() const {
    return layout != nullptr ? layout->name : std::string_view("Unknown Descriptor");
}

// Returns the first field with this name; values collects every repetition of a repeated field.
std::optional<std::uint32_t> DecodedDescriptor::value(std::string_view field) const {
    for (const DecodedField& f : fields)
        if (f.name == field)
            return f.value;
    return std::nullopt;
}

std::vector<std::uint32_t> DecodedDescriptor::values(std::string_view field) const {
    std::vector<std::uint32_t> result;
    for (const DecodedField& f : fields)
        if (f.name == field)
            result.push_back(f.value);
    return result;
}

bool DecodedDescriptor::is(std::uint8_t t, InterfaceContext c, std::uint8_t s) const {
    return type == t && (c == C::None || context == c) && subtype == s;
}

// The pointers point into descriptors and stay valid only while that vector is left unchanged.
std::vector<const DecodedDescriptor*>
DescriptorSetWalk::all(std::uint8_t type, InterfaceContext context, std::uint8_t subtype) const {
    std::vector<const DecodedDescriptor*> result;
    for (const DecodedDescriptor& d : descriptors)
        if (d.is(type, context, subtype))
            result.push_back(&d);
    return result;
}

DescriptorSetWalk WalkDescriptorSet(std::span<const std::uint8_t> bytes) {
    DescriptorSetWalk walk;
    // bLength must be at least 4 for bytes 2 and 3 (wTotalLength) to belong to the descriptor.
    if (bytes.size() < 4 || bytes[0] < 4 || bytes[1] != usb::kConfiguration) {
        walk.problems.push_back("no configuration descriptor at the start");
        return walk;
    }
    // wTotalLength is little-endian: bytes 0x20 0x01 give 288.
    std::size_t total = bytes[2] | (bytes[3] << 8);
    if (total > bytes.size()) {
        walk.problems.push_back("wTotalLength " + std::to_string(total) + " passes the end of " +
                                std::to_string(bytes.size()) + " bytes");
        // The walk carries on over the bytes that are present.
        total = bytes.size();
    }
    walk.length = total;
    C context = C::None;
    for (std::size_t at = 0; at < total;) {
        const std::uint8_t length = bytes[at];
        // A bLength below 2 could not hold the type byte, and one that passes the total leaves the
        // set; in both cases the walk stops, keeping what was already decoded.
        if (length < 2 || length > total - at) {
            walk.problems.push_back("descriptor at " + hex(at, 4) + " with bLength " +
                                    std::to_string(length) + " leaves the set of " +
                                    std::to_string(total) + " bytes");
            break;
        }
        const auto descriptor = bytes.subspan(at, length);
        // Bytes 5 and 6 of an interface descriptor are its class and subclass; they set the
        // context for every descriptor up to the next interface.
        if (descriptor[1] == usb::kInterface && length >= 7)
            context = ContextOfInterface(descriptor[5], descriptor[6]);
        walk.descriptors.push_back(decode(descriptor, at, context, walk.problems));
        at += length;
    }
    // The checks run after the whole set is decoded, so their problems follow any found while
    // decoding.
    checkClassTotals(walk, walk.problems);
    checkInterfaces(walk, walk.problems);
    checkFormats(walk, walk.problems);
    return walk;
}

// The first field follows ": " and every later one ", "; a repeated field shows its index, as in
// "extra(0) 0x12".
std::string DescriptorLine(const DecodedDescriptor& descriptor) {
    std::string line(descriptor.name());
    const char* separator = ": ";
    for (const DecodedField& field : descriptor.fields) {
        line += separator;
        line += field.name;
        if (field.index)
            line += '(' + std::to_string(*field.index) + ')';
        line += ' ';
        line += field.text;
        separator = ", ";
    }
    return line;
}

} // namespace tindrel
