#pragma once

#include "timing/TimingTableDocument.h"

namespace tindrel::test {

enum class ConfigLayout { Short41, Long64 };

// A complete document built in code: High Speed YUY2 (two resolutions, one still) and MJPG,
// Full Speed YUY2, six configs, two initial tables, one frame rate table (and, for backend 2
// with the long config layout, two IQ tables), every command table valid.
TimingTableDocument BuildSampleDocument(TimingBackend backend,
                                        ConfigLayout layout = ConfigLayout::Long64);

// One High Speed and one Full Speed format, each with one resolution of one frame rate naming
// config 1, which uses initial table 1 and frame rate table 1.
TimingTableDocument BuildSmallDocument(TimingBackend backend);

// Sets a command table's text and the bytes it compiles to; fails the test when it is refused.
void SetTable(TimingTableDocument& document, TableKind kind, std::size_t index,
              const std::string& text);

} // namespace tindrel::test
