// An all-in-one file as its "File:" radio reads and splits it, for each backend and storage kind
// of a simulated camera. A split that finds no storage changes no section; a refused image leaves
// the block 0xFF and the other sections as they were; a split compact image has a parameter
// length inside the block.
#include "FuzzCamera.h"
#include "FuzzSupport.h"
#include "image/BurnImage.h"
#include "sources/AllInOneFile.h"
#include "support/RecordingSink.h"

#include <algorithm>

using namespace tindrel;

namespace {

constexpr std::array<SectionId, 4> kSplitSections{SectionId::RomCode, SectionId::Descriptor,
                                                  SectionId::Parameters, SectionId::Sensor};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzBytes in(data, size);
    const auto& row = fuzz::kBackends[in.pick(fuzz::kBackendCount)];
    const MemoryKind storage = fuzz::kMemoryKinds[in.pick(fuzz::kMemoryKinds.size())];
    const auto file = in.rest();

    CameraProfile profile;
    profile.romVersion = row.rom;
    profile.memory = storage;
    SimulatedCamera camera(profile, fuzz::Blank(profile));
    BurnImage& image = fuzz::SharedImage();
    for (const SectionId id : kSplitSections)
        image.section(id).fill(0x5A);
    ParameterState state;
    test::RecordingSink sink;
    const auto path = fuzz::WriteFile("image_AIO.bin", file);
    const SourcePick pick = PickAllInOneFile(
        camera, sink, [&] { return std::optional(path); }, image, state);

    const auto aio = image.section(SectionId::AllInOne).bytes();
    const std::size_t taken = std::min(file.size(), aio.size());
    FUZZ_CHECK(
        std::equal(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(taken), aio.begin()));
    FUZZ_CHECK(fuzz::Filled(aio.subspan(taken), 0xFF));
    switch (pick.outcome) {
    case PickOutcome::NotSplit:
        for (const SectionId id : kSplitSections)
            FUZZ_CHECK(fuzz::Filled(image.section(id).bytes(), 0x5A));
        break;
    case PickOutcome::Refused:
        FUZZ_CHECK(!state.ParametersLoaded);
        FUZZ_CHECK(fuzz::Filled(image.section(SectionId::Parameters).bytes(), 0xFF));
        for (const SectionId id : {SectionId::RomCode, SectionId::Descriptor, SectionId::Sensor})
            FUZZ_CHECK(fuzz::Filled(image.section(id).bytes(), 0x5A));
        break;
    case PickOutcome::Loaded:
        FUZZ_CHECK(state.ParametersLoaded);
        if (IsCompactBackend(row.backend)) {
            FUZZ_CHECK(state.ParameterLength > 0);
            FUZZ_CHECK(static_cast<std::size_t>(state.ParameterLength) <=
                       image.section(SectionId::Parameters).size());
        }
        break;
    default:
        FUZZ_CHECK(false);
    }
    return 0;
}
