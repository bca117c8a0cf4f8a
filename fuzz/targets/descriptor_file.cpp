// A descriptor data file, raw or a ".sdat" dump, loaded into the descriptor section. A file taken
// raw gives its first 2048 bytes over 0xFF and keeps the section's second half; a dump gives the
// parsed bytes over 0xFF; an invalid dump changes neither the section nor DescriptorFromFile.
#include "FuzzSupport.h"
#include "image/BurnImage.h"
#include "sources/DescriptorFile.h"
#include "sources/DescriptorText.h"
#include "support/RecordingSink.h"

#include <algorithm>

using namespace tindrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzBytes in(data, size);
    const bool dump = in.flag();
    const auto file = in.rest();
    BurnImage& image = fuzz::SharedImage();
    SourceSection& section = image.section(SectionId::Descriptor);
    section.fill(0x5A);
    image.DescriptorFromFile = false;
    const auto path = fuzz::WriteFile(dump ? "data.SDAT" : "data.bin", file);

    const DescriptorLoad load = LoadDescriptorFile(path, image);
    const auto bytes = section.bytes();
    const auto half = bytes.first(kDescriptorFileBytes);
    if (!dump) {
        FUZZ_CHECK(load == DescriptorLoad::Loaded && image.DescriptorFromFile);
        const std::size_t taken = std::min(file.size(), kDescriptorFileBytes);
        FUZZ_CHECK(std::equal(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(taken),
                              half.begin()));
        FUZZ_CHECK(fuzz::Filled(half.subspan(taken), 0xFF));
        FUZZ_CHECK(fuzz::Filled(bytes.subspan(kDescriptorFileBytes), 0x5A));
        return 0;
    }
    const auto parsed =
        ParseDescriptorText({reinterpret_cast<const char*>(file.data()), file.size()});
    if (load != DescriptorLoad::Loaded) {
        FUZZ_CHECK(load == DescriptorLoad::Invalid && !parsed);
        FUZZ_CHECK(!image.DescriptorFromFile && fuzz::Filled(bytes, 0x5A));
        return 0;
    }
    FUZZ_CHECK(parsed && image.DescriptorFromFile);
    const std::size_t taken = std::min(parsed->size(), kDescriptorFileBytes);
    FUZZ_CHECK(std::equal(parsed->begin(), parsed->begin() + static_cast<std::ptrdiff_t>(taken),
                          bytes.begin()));
    FUZZ_CHECK(fuzz::Filled(bytes.subspan(taken), 0xFF));
    return 0;
}
