#pragma once

#include "common/MessageSink.h"
#include "timing/SubEditors.h"
#include "timing/TimingTableDocument.h"

#include <cstddef>
#include <string_view>

namespace tindrel {

// Asks whether a sub-editor's unsaved changes are to be saved. `number` is the config or table
// the editor shows; `caption` the tree item text the config editor was opened from (may be
// empty). Returns true to continue, false to stop.
bool AskSaveChanges(TimingSubEditors& editors, SubEditorKind editor, std::size_t number,
                    std::string_view caption, TimingBackend backend, MessageSink& sink);

// The preconditions of a compile: the save questions, the structure and config checks, the
// removal of unused tables and the ASIC and XU editors' own checks. Returns true to continue.
bool CheckBeforeCompile(TimingTableDocument& document, TimingSubEditors& editors,
                        MessageSink& sink);

} // namespace tindrel
