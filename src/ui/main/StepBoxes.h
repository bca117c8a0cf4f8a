#pragma once

#include "dialog/DialogTemplate.h"
#include "model/TindrelModel.h"
#include "ui/main/MainWindowIds.h"

#include <array>

namespace tindrel {

// The main window's step boxes and the flag of the burn's steps each one shows.
struct StepBox {
    ControlId box;
    int StepFlags::*flag;
};
inline constexpr std::array<StepBox, 4> kStepBoxes{{{main_id::StepErase, &StepFlags::erase},
                                                    {main_id::StepCheck, &StepFlags::check},
                                                    {main_id::StepProg, &StepFlags::prog},
                                                    {main_id::StepVerify, &StepFlags::verify}}};

} // namespace tindrel
