#pragma once

#include "ui/params/ParameterPage.h"

namespace tindrel {

// "String": the six USB strings of the fixed layouts, each at most 30 characters. String 4 is
// left alone for a "74" series block; String 5 exists for Fixed694 and Fixed471 only.
class CSetDevStrng : public ParameterPage {
public:
    static constexpr ControlId kString5Label = 6098;

    explicit CSetDevStrng(DialogHost& host);

    void load(PageContext& context) override;
    bool store(PageContext& context) override;
};

} // namespace tindrel
