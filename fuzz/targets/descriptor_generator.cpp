// The descriptor generator on a fuzzed parameter block and the timing table document read from a
// fuzzed text, for each timing backend (Fixed471 through its descriptor directory). A generation
// that fails leaves the section as it was; one that passes writes two sets that the walker reads
// without a problem and back to the same bytes, the High Speed set first.
#include "DescriptorBytes.h"
#include "FuzzSupport.h"
#include "image/BurnImage.h"
#include "params/ParameterLayout.h"
#include "support/RecordingSink.h"
#include "timing/TimingTextReader.h"
#include "usb/GenerateDescriptors.h"

#include <algorithm>

using namespace tindrel;

namespace {

// One set at the start of bytes: walked without a problem and written back the same; its length.
std::size_t CheckSet(std::span<const std::uint8_t> bytes) {
    const DescriptorSetWalk walk = WalkDescriptorSet(bytes);
    for (const auto& problem : walk.problems)
        std::fprintf(stderr, "generated set: %s\n", problem.c_str());
    FUZZ_CHECK(walk.problems.empty());
    const auto again = fuzz::WalkedBytes(walk);
    FUZZ_CHECK(again && std::equal(again->begin(), again->end(), bytes.begin()) &&
               again->size() == walk.length);
    return walk.length;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::array<TimingBackend, 3> kBackends{
        TimingBackend::Fixed694, TimingBackend::Fixed583, TimingBackend::Fixed471};
    fuzz::FuzzBytes in(data, size);
    const TimingBackend backend = kBackends[in.pick(kBackends.size())];
    std::vector<std::uint8_t> parameters(kParameterBlockSize, 0xFF);
    const auto given = in.take(in.word() % (kParameterBlockSize + 1));
    std::copy(given.begin(), given.end(), parameters.begin());
    const std::string text = in.restText();

    TimingTableDocument document(backend);
    test::RecordingSink sink;
    if (!ReadTimingTableText(text, DecodeMode::Editor, document, sink))
        return 0;
    SourceSection& section = fuzz::SharedImage().section(SectionId::Descriptor);
    section.fill(0x5A);
    std::size_t start = 0;
    DescriptorResult result;
    if (backend == TimingBackend::Fixed471) {
        DescriptorCursor cursor = BeginDescriptorDirectory(section, "471", 1);
        const std::vector<std::uint8_t> head(section.bytes().begin(), section.bytes().end());
        start = cursor.offset;
        result = GenerateDescriptors(parameters, document, section, cursor);
        if (!result.ok()) {
            FUZZ_CHECK(std::equal(head.begin(), head.end(), section.bytes().begin()));
            return 0;
        }
        FUZZ_CHECK(cursor.offset == start + result.length);
    } else {
        result = GenerateDescriptors(parameters, document, section);
        if (!result.ok()) {
            const auto bytes = section.bytes();
            FUZZ_CHECK(std::all_of(bytes.begin(), bytes.end(), [](auto b) { return b == 0x5A; }));
            return 0;
        }
    }
    const auto sets = section.bytes().subspan(start, result.length);
    const std::size_t high = CheckSet(sets);
    FUZZ_CHECK(high < sets.size());
    FUZZ_CHECK(high + CheckSet(sets.subspan(high)) == sets.size());
    return 0;
}
