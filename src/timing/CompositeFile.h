#pragma once

#include "common/MessageSink.h"
#include "common/Result.h"
#include "timing/TimingTableDocument.h"

#include <string>

namespace tindrel {

// A file for backend 3 holds a header (the timing table count and each table's first table
// number) and one or two timing table texts.

// Takes the header off the front of `fileText` (which then holds the body) and fills the set's
// header text, count, first table numbers and sizes. What the reading finds on its way (a broken
// comment, a number that is not hexadecimal) is reported through the sink; a failure carries
// "CompositeTableHeaderProcess error!".
Result<void> CompositeTableHeaderProcess(std::string& fileText, CompositeTableSet& set,
                                         MessageSink& sink);

// Splits the body into the set's timing table texts, each without the line breaks before and
// after it; a failure reports what is missing through the sink and carries
// "CompositeTablePartitionProcess error!".
Result<void> CompositeTablePartitionProcess(std::string bodyText, CompositeTableSet& set,
                                            MessageSink& sink);

// The header for the set's count and first table numbers.
std::string WriteCompositeHeader(const CompositeTableSet& set);

// The whole file: the header (first table numbers from the table sizes), then each text.
std::string WriteCompositeFile(CompositeTableSet& set);

} // namespace tindrel
