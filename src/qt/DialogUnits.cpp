/*
 * Turns dialog-unit coordinates into pixels from a font's measured character width and height,
 * rounding to the nearest pixel.
 */
#include "qt/DialogUnits.h"

#include <QFontMetrics>

namespace tindrel {

namespace {

int Scale(int units, int base, int divisor) {
    // Rounds to nearest by adding half the divisor before dividing. For example, 10 units with a
    // base of 7 and a divisor of 4 give (70 + 2) / 4 = 18. The product is formed in long long, so
    // large values cannot overflow int first.
    return static_cast<int>((static_cast<long long>(units) * base + divisor / 2) / divisor);
}

} // namespace

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int alphabet =
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Halves twice the average width with rounding. For example, an alphabet 364 pixels wide gives
    // 364 / 26 = 14, then (14 + 1) / 2 = 7.
    charWidth_ = (alphabet / 26 + 1) / 2;
    charHeight_ = metrics.height();
}

int DialogUnits::x(int units) const {
    return Scale(units, charWidth_, 4);
}

int DialogUnits::y(int units) const {
    return Scale(units, charHeight_, 8);
}

QRect DialogUnits::toPixels(const Rect& rect) const {
    const int left = x(rect.x);
    const int top = y(rect.y);
    // Width and height come from converted right and bottom edges, not from converted sizes.
    // Rectangles that touch in dialog units therefore also touch in pixels, with no gap or overlap
    // from rounding.
    return {left, top, x(rect.x + rect.width) - left, y(rect.y + rect.height) - top};
}

} // namespace tindrel
