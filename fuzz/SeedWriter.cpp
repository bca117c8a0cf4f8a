// Writes the fuzz targets' seed inputs: the example timing tables in the forms each reader takes
// (text, compiled stream, directory form, composite file, sensor table), descriptor sets generated
// from them, parameter blocks, all-in-one images and camera storage of every backend, an INF and
// the scenario scripts, each behind the choice bytes its target reads first.
#include "common/Version.h"
#include "image/StorageLayout.h"
#include "params/CompactBlock.h"
#include "params/ParameterLayout.h"
#include "sources/SensorTableLayout.h"
#include "support/RecordingSink.h"
#include "timing/CompositeFile.h"
#include "timing/TimingBackend.h"
#include "timing/TimingCompiler.h"
#include "timing/TimingText.h"
#include "timing/TimingTextReader.h"
#include "usb/DescriptorFixture.h"
#include "usb/DescriptorWalker.h"
#include "usb/GenerateDescriptors.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace tindrel;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Set by main's argument parsing before any Put builds a path from it.
std::filesystem::path gCorpus;

Bytes Concat(std::initializer_list<std::span<const std::uint8_t>> parts) {
    Bytes out;
    for (const auto part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes Of(std::string_view text) {
    return {text.begin(), text.end()};
}

// Big-endian, keeping only the low 16 bits: 0x4800 gives 0x48, 0x00.
Bytes Word(std::size_t value) {
    return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

// Creates the target's folder when needed. A seed with the same target and name overwrites the
// earlier one.
void Put(const std::string& target, const std::string& name, const Bytes& bytes) {
    const auto folder = gCorpus / target;
    std::filesystem::create_directories(folder);
    std::ofstream file(folder / ("seed-" + name), std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The compiled bytes of a timing table text, without the 0xFF behind them.
Bytes Compiled(const std::string& text) {
    test::RecordingSink sink;
    TextBytes converted = TextToBytes(text, sink);
    // The converted buffer is longer than the count of bytes actually produced, so it is cut to
    // count.
    converted.bytes.resize(converted.count);
    return converted.bytes;
}

Bytes DirectoryForm(const Bytes& compiled, BackendClass backend) {
    // The compiled table is laid at the start of a 0x7800-byte, 0xFF-filled section, so it must be
    // no longer than that.
    Bytes section(0x7800, 0xFF);
    std::copy(compiled.begin(), compiled.end(), section.begin());
    auto built = BuildDirectoryForm(section, backend, SensorTableAddress(backend), 0);
    Bytes& sensor = built.sensor;
    // Trailing 0xFF bytes are stripped so the seed holds only the bytes the builder wrote.
    while (!sensor.empty() && sensor.back() == 0xFF)
        sensor.pop_back();
    return sensor;
}

// Storage patches of the burn target: storage, address, length, bytes; 255 bytes at most each.
void Patch(Bytes& out, bool eeprom, std::size_t address, std::span<const std::uint8_t> bytes) {
    // Splits into records of at most 255 bytes, each with its own address. For example, 600 bytes
    // at 0x1000 become 255 at 0x1000, 255 at 0x10FF and 90 at 0x11FE. Only the low 16 bits of each
    // address are kept.
    for (std::size_t at = 0; at < bytes.size(); at += 255) {
        const auto part = bytes.subspan(at, std::min<std::size_t>(255, bytes.size() - at));
        const Bytes head{static_cast<std::uint8_t>(eeprom ? 1 : 0),
                         static_cast<std::uint8_t>((address + at) >> 8),
                         static_cast<std::uint8_t>(address + at),
                         static_cast<std::uint8_t>(part.size())};
        out.insert(out.end(), head.begin(), head.end());
        out.insert(out.end(), part.begin(), part.end());
    }
}

// A descriptor dump as a USB viewer writes it: every field a hexadecimal value of its width.
std::string DumpText(const DescriptorSetWalk& walk) {
    // Multi-byte fields keep only their low byte here, so a value of 0x0409 is written as 0x09.
    std::string text = "Configuration Descriptor\r\n";
    for (const DecodedDescriptor& d : walk.descriptors) {
        for (const DecodedField& field : d.fields) {
            if (field.text.starts_with("{")) {
                text += std::string(field.name) + " guid " + field.text + "\r\n";
                continue;
            }
            char line[64];
            std::snprintf(line, sizeof line, "%s: 0x%02X\r\n", std::string(field.name).c_str(),
                          static_cast<unsigned>(field.value & 0xFF));
            text += line;
        }
    }
    return text;
}

void TimingSeeds(const std::string& name, const std::string& text) {
    const Bytes body = Of(text);
    // The leading bytes are the choices each target reads before the text. Within each pair of
    // seeds only the first choice differs.
    Put("timing_text", name + "-editor", Concat({Bytes{0, 1}, body}));
    Put("timing_text", name + "-burn", Concat({Bytes{1, 1}, body}));
    Put("timing_roundtrip", name + "-694", Concat({Bytes{0}, body}));
    Put("timing_roundtrip", name + "-583", Concat({Bytes{1}, body}));

    // A composite of the same text twice. Only the first entry gets the text's table count.
    CompositeTableSet set;
    set.count = 2;
    set.tableSize = {CountTablesInText(text), 0};
    set.texts = {text, text};
    const Bytes composite = Of(WriteCompositeFile(set));
    Put("timing_composite", name + "-two", composite);
    Put("timing_roundtrip", name + "-471", Concat({Bytes{2}, composite}));

    const Bytes compiled = Compiled(text);
    const Bytes directory = DirectoryForm(compiled, BackendClass::Fixed694);
    // One choice byte packs a value in bits 2 and up and another in the low two bits, giving 4, 6
    // and 5.
    Put("timing_decoder", name + "-text", Concat({Bytes{1 << 2}, compiled}));
    Put("timing_decoder", name + "-text-burn", Concat({Bytes{1 << 2 | 2}, compiled}));
    Put("timing_decoder", name + "-directory", Concat({Bytes{1 << 2 | 1}, directory}));
    Put("sensor_table", name + "-directory", Concat({Bytes{2, 1}, Word(0x4800), body}));
    Put("sensor_table", name + "-plain", Concat({Bytes{5, 0}, Word(0), body}));
    Put("sensor_table", name + "-binary", Concat({Bytes{2, 3}, Word(0x4800), compiled}));

    const Bytes block = test::DescriptorBlock();
    Put("descriptor_generator", name, Concat({Bytes{0}, Word(block.size()), block, body}));
    TimingTableDocument document(TimingBackend::Fixed694);
    test::RecordingSink sink;
    SourceSection section(Bytes(0x1000, 0xFF));
    // If the text cannot be read or generation fails, the walker, file and burn seeds for this
    // table are skipped.
    if (!ReadTimingTableText(text, DecodeMode::Editor, document, sink) ||
        !GenerateDescriptors(block, document, section).ok())
        return;
    const auto bytes = section.bytes();
    // The section holds two descriptor sets back to back. The first walk's length is where the
    // second one starts.
    const DescriptorSetWalk high = WalkDescriptorSet(bytes);
    const auto fullBytes = bytes.subspan(high.length);
    const DescriptorSetWalk full = WalkDescriptorSet(fullBytes);
    Put("descriptor_walker", name + "-high", Bytes(bytes.begin(), bytes.begin() + high.length));
    Put("descriptor_walker", name + "-full",
        Bytes(fullBytes.begin(), fullBytes.begin() + full.length));
    Put("descriptor_file", name + "-raw",
        Concat({Bytes{0}, bytes.first(high.length + full.length)}));
    Put("descriptor_file", name + "-dump", Concat({Bytes{1}, Of(DumpText(high))}));

    // A Fixed694 camera holding the table in its sensor area.
    Bytes storage{2, 1, 2, 0x1F};
    Patch(storage, false, SensorTableAddress(BackendClass::Fixed694), directory);
    Put("burn_steps", name + "-694", storage);

    // A Fixed471 camera holding it as a composite of one timing table: the header table (count
    // and first table number) ahead of the tables, and the count in its descriptor data.
    const Bytes composite471 = DirectoryForm(
        Concat({Bytes{1, 1, 0xFF, 0xFF, 0xFF, 0xFF}, compiled}), BackendClass::Fixed471);
    // Row 4 picks Fixed471, with the same storage, size and box choices as above.
    storage = {4, 1, 2, 0x1F};
    Patch(storage, false, SensorTableAddress(BackendClass::Fixed471), composite471);
    Patch(storage, false,
          SerialFlashLayout(BackendClass::Fixed471, false).at(StorageArea::Descriptor).address,
          Of("471\x01"));
    Put("burn_steps", name + "-471-composite", storage);
}

// Parameter blocks, all-in-one images, ROM code and camera storage of the compact backends.
void CompactSeeds() {
    for (const bool video : {false, true}) {
        const std::string name = video ? "compact-video" : "compact-ae";
        const Bytes base =
            test::CompactBase(video ? "637" : "694", {4, 10, 12, 8}, video ? 0x04 : 0x24, !video);
        const Bytes tail = test::CompactTail(5, video);
        // Rows 0 and 1 of kBackends are CompactAe and CompactVideo.
        const std::uint8_t row = video ? 1 : 0;
        const Bytes table{1, 0, 0, 0, 0, 0x10, 0x20, 0x30, 0x40};
        Put("parameter_file", name + "-flash", Concat({Bytes{row, 1, 0, 0}, base, tail}));
        Put("parameter_file", name + "-eeprom", Concat({Bytes{row, 2, 0, 0}, base}));
        Put("all_in_one", name + "-eeprom", Concat({Bytes{row, 2}, base, table}));
        Bytes flash = Concat({base, table});
        Put("all_in_one", name + "-flash", Concat({Bytes{row, 1}, flash}));
        // Storage choice 2 is EEPROM and choice 1 is serial flash. Boxes 0x0F set every box except
        // keepDescriptor.
        Bytes storage{row, 2, 2, 0x0F};
        Patch(storage, true, 0, Concat({base, table}));
        Put("burn_steps", name + "-eeprom", storage);
        storage = {row, 1, 2, 0x0F};
        Patch(storage, false, 0, Concat({base, table}));
        Put("burn_steps", name + "-flash", storage);
    }
}

// A fixed block with valid string slots, as a file and on the camera; ROM code behind a bypass
// length; the start of an all-in-one image.
void FixedSeeds() {
    // Writes the first two bytes of each 64-byte slot from offset 64 through 320.
    Bytes block = test::DescriptorBlock();
    for (std::size_t j = 1; j <= 5; ++j) {
        block[64 * j] = 0x0A;
        block[64 * j + 1] = 0x03;
    }
    // The row numbers index kBackends and match the paired backend.
    const std::array<std::pair<std::uint8_t, BackendClass>, 4> rows{{
        {2, BackendClass::Fixed694},
        {3, BackendClass::Fixed583},
        {4, BackendClass::Fixed471},
        {5, BackendClass::Fixed2048},
    }};
    for (const auto& [row, backend] : rows) {
        const std::string name(BackendName(backend));
        Put("parameter_file", name, Concat({Bytes{row, 1, 0, 0}, block}));
        Put("rom_code", name, Concat({Bytes{row, 0, 16}, Bytes(80, 0x42)}));
        const auto place = SerialFlashLayout(backend, false).at(StorageArea::Parameters);
        Bytes storage{row, 1, 2, 0x1F};
        // At most 0x400 bytes, or the area's length if shorter, are placed in the parameter area.
        // The block must hold that many bytes.
        Patch(
            storage, false, place.address,
            std::span<const std::uint8_t>(block).first(std::min<std::size_t>(place.length, 0x400)));
        Put("burn_steps", name, storage);
        Put("all_in_one", name, Concat({Bytes{row, 1}, Bytes(256, 0x42)}));
    }
}

void TextSeeds() {
    // The first seed carries two four-character fields, each preceded by a byte 4, followed by
    // this INF text. The second seed has the fields but no text.
    const std::string inf = "[Version]\r\nSignature=\"$Windows NT$\"\r\n\r\n[Zelto]\r\n"
                            "%USB\\VID_1F3A&PID_62FF.DeviceDesc%=QR81734.Dev, "
                            "USB\\VID_1F3A&PID_62FF&MI_00\r\n\r\n[Zelto.NTamd64]\r\n"
                            "%USB\\VID_1F3A&PID_62FF.DeviceDesc%=QR81734.Dev.x64, "
                            "USB\\VID_1F3A&PID_62FF&MI_00\r\n\r\n[Strings]\r\n"
                            "USB\\VID_1F3A&PID_62FF.DeviceDesc=\"Camera\"\r\n";
    Put("inf_patcher", "driver", Concat({Bytes{4}, Of("0C45"), Bytes{4}, Of("6366"), Of(inf)}));
    Put("inf_patcher", "empty", Concat({Bytes{4}, Of("0C45"), Bytes{4}, Of("6366")}));
}

} // namespace

// Takes three required positional arguments, and the examples and scripts folders must exist.
// CLI11_PARSE returns from main on a parse error, --help or --version.
int main(int argc, char** argv) {
    CLI::App app{"Writes the seed inputs of the fuzz targets (scripts/fuzz --seeds runs it).",
                 "tindrel_fuzz_seeds"};
    app.set_version_flag("--version", std::string("tindrel_fuzz_seeds ") + kTindrelVersion);
    std::filesystem::path examples;
    std::filesystem::path scripts;
    app.add_option("corpus", gCorpus, "the corpus folder (one folder per target)")->required();
    app.add_option("examples", examples, "the folder of the example timing tables")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option("scripts", scripts, "the folder of the scenario scripts")
        ->required()
        ->check(CLI::ExistingDirectory);
    CLI11_PARSE(app, argc, argv);
    // Every .txt example feeds TimingSeeds under its stem. Iteration order does not affect the
    // output, because seed names come from the stems.
    for (const auto& entry : std::filesystem::directory_iterator(examples)) {
        if (entry.path().extension() == ".txt")
            TimingSeeds(entry.path().stem().string(), ReadText(entry.path()));
    }
    for (const auto& entry : std::filesystem::directory_iterator(scripts)) {
        // Scripts are copied verbatim with no choice bytes in front.
        if (entry.path().extension() == ".tscript")
            Put("script_reader", entry.path().stem().string(), Of(ReadText(entry.path())));
    }
    // The fixed seeds do not depend on the example folders and are written last.
    CompactSeeds();
    FixedSeeds();
    TextSeeds();
    return 0;
}
