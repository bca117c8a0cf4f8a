// The parameter file as the Parameters "File:" radio loads it, for each backend and storage kind
// of a simulated camera, then its lengths: the compact chain, the tail records, the file size
// (also for a fuzzed ParameterLength) and the save, with the block or placed in the all-in-one
// image. A refused file leaves the block 0xFF and ParametersLoaded false; a failed length
// computation leaves the state as it was; no length passes the block.
#include "FuzzCamera.h"
#include "FuzzSupport.h"
#include "image/BurnImage.h"
#include "params/AioPlacement.h"
#include "params/CompactChain.h"
#include "params/ParameterFile.h"
#include "support/RecordingSink.h"

#include <algorithm>

using namespace tindrel;

namespace {

bool SameState(const ParameterState& a, const ParameterState& b) {
    return a.ParameterLength == b.ParameterLength && a.EepromCapacity == b.EepromCapacity;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzBytes in(data, size);
    const auto& row = fuzz::kBackends[in.pick(fuzz::kBackendCount)];
    const MemoryKind storage = fuzz::kMemoryKinds[in.pick(fuzz::kMemoryKinds.size())];
    const int fuzzedLength = static_cast<std::int16_t>(in.word());
    const auto file = in.rest();

    CameraProfile profile;
    profile.romVersion = row.rom;
    profile.memory = storage;
    SimulatedCamera camera(profile, fuzz::Blank(profile));
    BurnImage& image = fuzz::SharedImage();
    image.section(SectionId::Parameters).fill(0x5A);
    ParameterState state;
    test::RecordingSink sink;
    const auto path = fuzz::WriteFile("Camera.DAT", file);
    const SourcePick pick = LoadParameterFile(
        camera, sink, [&] { return std::optional(path); }, image, state);
    const auto block = image.section(SectionId::Parameters).bytes();
    if (pick.outcome != PickOutcome::Loaded) {
        FUZZ_CHECK(!state.ParametersLoaded);
        if (pick.outcome == PickOutcome::Refused)
            FUZZ_CHECK(std::all_of(block.begin(), block.end(), [](auto b) { return b == 0xFF; }));
        return 0;
    }

    const ParameterLayout layout = LayoutOf(row.backend);
    if (IsCompactLayout(layout)) {
        if (const auto base = CompactBaseLength(block, layout)) {
            FUZZ_CHECK(*base <= block.size());
            if (const auto tail = CompactTailLength(block, *base, layout))
                FUZZ_CHECK(*base + *tail <= block.size());
        }
        ParameterState computed = state;
        const ParameterState kept = computed;
        if (!ComputeParameterLength(block, layout, storage, computed))
            FUZZ_CHECK(SameState(computed, kept));
    }
    for (const int length : {state.ParameterLength, fuzzedLength}) {
        if (const auto fileSize = ParameterFileSize(block, layout, storage, length))
            FUZZ_CHECK(*fileSize <= block.size());
    }
    state.ParameterFileFolder = fuzz::Folder().path();
    state.ParameterFileName = "Saved.DAT";
    (void)SaveParameterFile(image, state, fuzz::VersionOf(row), storage, sink);
    state.AioSourceFlag = true;
    if (const auto placed = PlaceParametersInAio(image, state, fuzz::VersionOf(row), storage, sink))
        FUZZ_CHECK(placed->size() <= InfoOf(SectionId::AllInOne).capacity);
    return 0;
}
