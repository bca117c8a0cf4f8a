#include "qt/FittedCaptions.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <cstdlib>

namespace tindrel {
namespace {

// Room the style keeps around a button's caption.
constexpr int kButtonMargin = 6;
// The smallest font a caption shrinks to, as a share of the window's.
constexpr double kSmallestFont = 0.6;
constexpr double kFontStep = 0.5;
// What a title bar keeps beside the caption for its icon and buttons, in caption heights.
constexpr int kTitleBarButtons = 8;

// The words of the text on as few lines as fit the width; a word wider than the width has a line
// of its own.
QString Wrapped(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        const QString longer = lines.isEmpty() ? word : lines.back() + ' ' + word;
        if (!lines.isEmpty() && metrics.horizontalAdvance(longer) <= width)
            lines.back() = longer;
        else
            lines.push_back(word);
    }
    return lines.join('\n');
}

bool Fits(const QString& text, const QFontMetrics& metrics, const QSize& room) {
    const QSize size = metrics.size(Qt::TextShowMnemonic, text);
    return size.width() <= room.width() && size.height() <= room.height();
}

// The caption broken at the space nearest its middle.
QString TwoLines(const QString& caption) {
    int best = -1;
    for (int at = caption.indexOf(' '); at >= 0; at = caption.indexOf(' ', at + 1))
        if (best < 0 || std::abs(2 * at - caption.size()) < std::abs(2 * best - caption.size()))
            best = at;
    if (best < 0)
        return caption;
    QString broken = caption;
    broken[best] = '\n';
    return broken;
}

} // namespace

void SetFittedCaption(QAbstractButton& button, const QString& caption) {
    const QFont base =
        button.parentWidget() != nullptr ? button.parentWidget()->font() : button.font();
    const QSize room = button.size() - QSize(kButtonMargin, kButtonMargin);
    QFont font = base;
    QString shown = caption;
    if (!caption.contains('\n') && !Fits(caption, QFontMetrics(base), room) &&
        base.pointSizeF() > 0) {
        for (double size = base.pointSizeF(); size >= base.pointSizeF() * kSmallestFont;
             size -= kFontStep) {
            font.setPointSizeF(size);
            const QFontMetrics metrics(font);
            shown = Wrapped(caption, metrics, room.width());
            if (Fits(shown, metrics, room))
                break;
        }
    }
    button.setFont(shown == caption ? base : font);
    button.setText(shown);
}

void FitTabCaptions(QTabWidget& tabs) {
    QTabBar* bar = tabs.tabBar();
    bar->setElideMode(Qt::ElideNone);
    for (int k = 0; k < bar->count() && bar->sizeHint().width() > tabs.width(); ++k) {
        // The longest caption still on one line.
        int longest = -1;
        for (int i = 0; i < bar->count(); ++i)
            if (!bar->tabText(i).contains('\n') &&
                (longest < 0 || bar->tabText(i).size() > bar->tabText(longest).size()))
                longest = i;
        if (longest < 0)
            return;
        const QString broken = TwoLines(bar->tabText(longest));
        if (broken == bar->tabText(longest))
            return;
        bar->setTabText(longest, broken);
    }
}

void KeepCaptionInView(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr)
        return;
    const QFontMetrics metrics(box.font());
    const int width =
        metrics.horizontalAdvance(box.windowTitle()) + kTitleBarButtons * metrics.height();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace tindrel
