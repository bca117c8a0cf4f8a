#pragma once

#include "dialog/DialogTemplate.h"

#include <QFont>
#include <QRect>

namespace tindrel {

// Converts dialog units to pixels for a font: a horizontal unit is a quarter of the font's average
// character width, a vertical unit an eighth of its height.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int x(int units) const;
    int y(int units) const;
    QRect toPixels(const Rect& rect) const;

private:
    int charWidth_;
    int charHeight_;
};

} // namespace tindrel
