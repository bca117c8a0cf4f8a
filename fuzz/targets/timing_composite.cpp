// The composite file of one or two timing tables: the header, then the partition of the body. A
// header that fails leaves the file text and the set as they were; a header that passes counts
// one or two tables with rising first table numbers and takes exactly its own text off the front.
// A partition that fails leaves the set as it was.
#include "FuzzSupport.h"
#include "support/RecordingSink.h"
#include "timing/CompositeFile.h"

using namespace tindrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzBytes in(data, size);
    const std::string file = in.restText();
    std::string text = file;
    CompositeTableSet set;
    set.texts = {"before 1", "before 2"};
    const CompositeTableSet before = set;
    test::RecordingSink sink;
    if (!CompositeTableHeaderProcess(text, set, sink).ok()) {
        FUZZ_CHECK(text == file);
        FUZZ_CHECK(set == before);
        return 0;
    }
    FUZZ_CHECK(set.count == 1 || set.count == 2);
    FUZZ_CHECK(set.count == 1 || set.firstTableNumber[0] < set.firstTableNumber[1]);
    FUZZ_CHECK(set.headerText + text == file);
    const CompositeTableSet headed = set;
    if (!CompositeTablePartitionProcess(text, set, sink).ok())
        FUZZ_CHECK(set == headed);
    else
        FUZZ_CHECK(set.count == headed.count && set.firstTableNumber == headed.firstTableNumber);
    return 0;
}
