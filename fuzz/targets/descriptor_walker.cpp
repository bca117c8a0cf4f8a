// The descriptor walker on any bytes. A set it walks without a problem is decoded byte for byte:
// its fields, written back, give the set's bytes again.
#include "DescriptorBytes.h"
#include "FuzzSupport.h"

using namespace tindrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const DescriptorSetWalk walk = WalkDescriptorSet(bytes);
    FUZZ_CHECK(walk.length <= bytes.size());
    for (const DecodedDescriptor& descriptor : walk.descriptors)
        FUZZ_CHECK(!DescriptorLine(descriptor).empty());
    if (walk.problems.empty()) {
        const auto again = fuzz::WalkedBytes(walk);
        FUZZ_CHECK(
            again &&
            *again == std::vector<std::uint8_t>(
                          bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(walk.length)));
    }
    return 0;
}
