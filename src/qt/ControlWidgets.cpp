/*
 * Creates the Qt widget for each kind of dialog template control and pushes a ControlState onto
 * that widget. Helpers cover the kinds that need more than one call: bars, edits, trees, list-like
 * controls, tabs, and the green or red tone of buttons. CreateControlWidget and ApplyControlState
 * switch on the same ControlKind, and ApplyControlState casts the widget to the type
 * CreateControlWidget made. A state must therefore be applied only to a widget created for a
 * control of the same kind. State is written with the widget's signals blocked, so programmatic
 * changes never look like user input.
 */
#include "qt/ControlWidgets.h"

#include "qt/FittedCaptions.h"
#include "qt/QtText.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <map>

namespace tindrel {

namespace {

// A bar is a filled frame: grey when the template's Grey style bit is set, black otherwise.
QWidget* CreateBar(const ControlTemplate& control, QWidget* parent) {
    auto* bar = new QFrame(parent);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window,
                     (control.style & style::Grey) != 0 ? QColor(128, 128, 128) : Qt::black);
    bar->setPalette(palette);
    return bar;
}

// The MultiLine style bit picks a plain text editor over a single-line edit. FixedFont gives
// either one the system's fixed-width font.
QWidget* CreateEdit(const ControlTemplate& control, QWidget* parent) {
    QWidget* edit = nullptr;
    if ((control.style & style::MultiLine) != 0) {
        edit = new QPlainTextEdit(parent);
    } else {
        edit = new QLineEdit(parent);
    }
    if ((control.style & style::FixedFont) != 0) {
        edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    }
    return edit;
}

// The tree has no header and asks for a custom context menu, so a right click becomes a signal the
// window turns into a RightClick event.
QWidget* CreateTree(QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    return tree;
}

// These overloads and SetCurrent let ApplyItems treat combo boxes and list widgets the same way.
QStringList ItemTexts(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) {
        texts << box->itemText(i);
    }
    return texts;
}

QStringList ItemTexts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts << list->item(i)->text();
    }
    return texts;
}

void SetCurrent(QComboBox* box, int index) {
    box->setCurrentIndex(index);
}

void SetCurrent(QListWidget* list, int index) {
    list->setCurrentRow(index);
}

// Refills a list only when its entries differ, so that an unchanged list keeps its scrolling.
template <typename List> void ApplyItems(List* list, const ControlState& state) {
    QStringList items;
    for (const std::string& item : state.items) {
        items << ToQString(item);
    }
    if (ItemTexts(list) != items) {
        list->clear();
        list->addItems(items);
    }
    SetCurrent(list, state.selection);
}

// A path longer than its box shows from its file name on, the whole path in the tooltip; the box
// the user types in is left alone.
void ShowFileName(QLineEdit* line) {
    const QString text = line->text();
    // Fitting is judged against the contents rectangle. The tooltip with the full path is set only
    // when the text does not fit, and cleared otherwise.
    const bool fits = line->fontMetrics().horizontalAdvance(text) < line->contentsRect().width();
    line->setToolTip(fits ? QString() : text);
    if (fits || line->hasFocus())
        return;
    // Either separator counts. For example, "C:\a/b\c.bin" has its last separator at index 5, so
    // the cursor moves to 6 and the box scrolls to show "c.bin". With no separator, -1 + 1 puts
    // the cursor at 0.
    const qsizetype slash = std::max(text.lastIndexOf('/'), text.lastIndexOf('\\'));
    line->setCursorPosition(static_cast<int>(slash + 1));
}

// The host's colours for a control's tone: green for a good outcome, red for a bad one.
void ApplyTone(QWidget* widget, Tone tone) {
    // Only Good and Bad have colours. Every other tone resets the widget to a default palette,
    // which also removes an earlier colour.
    static const std::map<Tone, QColor> colours{{Tone::Good, QColor(0, 150, 60)},
                                                {Tone::Bad, QColor(205, 30, 30)}};
    const auto colour = colours.find(tone);
    if (colour == colours.end()) {
        widget->setPalette(QPalette());
        return;
    }
    // Both button and window roles are set, so the colour shows on push buttons as well as on
    // check boxes and radios, with white text over it.
    QPalette palette = widget->palette();
    for (auto role : {QPalette::Button, QPalette::Window})
        palette.setColor(role, colour->second);
    for (auto role : {QPalette::ButtonText, QPalette::WindowText})
        palette.setColor(role, Qt::white);
    widget->setPalette(palette);
}

void ApplyEdit(QWidget* widget, const ControlState& state) {
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        // The text is replaced only when it differs, so an unchanged edit keeps its cursor and
        // scroll position.
        if (line->text() != ToQString(state.text)) {
            line->setText(ToQString(state.text));
            ShowFileName(line);
        }
        line->setReadOnly(state.readOnly);
        // A limit of zero or less means no limit of the control's own, shown as 32767 characters.
        line->setMaxLength(state.textLimit > 0 ? state.textLimit : 32767);
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) {
        if (lines->toPlainText() != ToWidgetLines(state.text)) {
            lines->setPlainText(ToWidgetLines(state.text));
        }
        lines->setReadOnly(state.readOnly);
    }
}

void ApplyTabs(QTabWidget* tabs, const ControlState& state) {
    // Only tabs that both exist and have an item text are renamed. Extra tabs or extra items are
    // ignored.
    for (int i = 0; i < tabs->count() && static_cast<std::size_t>(i) < state.items.size(); ++i) {
        tabs->setTabText(i, ToQString(state.items[static_cast<std::size_t>(i)]));
    }
    FitTabCaptions(*tabs);
    tabs->setCurrentIndex(state.selection);
}

} // namespace

QWidget* CreateControlWidget(const ControlTemplate& control, QWidget* parent) {
    switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultButton: {
        auto* button = new QPushButton(parent);
        // No push button becomes the default on its own through focus. Only a DefaultButton
        // control answers Enter.
        button->setAutoDefault(false);
        button->setDefault(control.kind == ControlKind::DefaultButton);
        return button;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(parent);
    case ControlKind::Radio: {
        auto* radio = new QRadioButton(parent);
        // The dialog keeps the groups.
        radio->setAutoExclusive(false);
        return radio;
    }
    case ControlKind::Edit:
        return CreateEdit(control, parent);
    case ControlKind::Label: {
        auto* label = new QLabel(parent);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case ControlKind::GroupBox:
        return new QGroupBox(parent);
    case ControlKind::Bar:
        return CreateBar(control, parent);
    case ControlKind::DropDown:
        return new QComboBox(parent);
    case ControlKind::ListBox:
        return new QListWidget(parent);
    case ControlKind::Progress: {
        auto* bar = new QProgressBar(parent);
        bar->setTextVisible(false);
        return bar;
    }
    case ControlKind::Slider:
        return new QSlider(Qt::Horizontal, parent);
    case ControlKind::Tree:
        return CreateTree(parent);
    case ControlKind::TabSheet:
        return new QTabWidget(parent);
    }
    // A kind outside the switch still gets a plain widget, so callers never receive null.
    return new QWidget(parent);
}

void ApplyControlState(QWidget* widget, const ControlState& state) {
    // The blocker holds for the whole function, including list refills and tab changes inside the
    // helpers.
    const QSignalBlocker blocker(widget);
    widget->setVisible(state.shown);
    widget->setEnabled(state.enabled);
    switch (state.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultButton:
    case ControlKind::CheckBox:
    case ControlKind::Radio: {
        // The four button kinds all come from QAbstractButton, so one cast serves them. Push
        // buttons get a caption fitted to their size, while check boxes and radios show their text
        // as given.
        auto* button = static_cast<QAbstractButton*>(widget);
        if (state.kind == ControlKind::PushButton || state.kind == ControlKind::DefaultButton)
            SetFittedCaption(*button, ToQString(state.text));
        else
            button->setText(ToQString(state.text));
        button->setChecked(state.checked);
        ApplyTone(widget, state.tone);
        break;
    }
    case ControlKind::Edit:
        ApplyEdit(widget, state);
        break;
    case ControlKind::Label:
        // Labels show the text without mnemonic markers.
        static_cast<QLabel*>(widget)->setText(WithoutMnemonics(state.text));
        break;
    case ControlKind::GroupBox:
        static_cast<QGroupBox*>(widget)->setTitle(ToQString(state.text));
        break;
    case ControlKind::DropDown:
        ApplyItems(static_cast<QComboBox*>(widget), state);
        break;
    case ControlKind::ListBox:
        ApplyItems(static_cast<QListWidget*>(widget), state);
        break;
    case ControlKind::Progress: {
        auto* bar = static_cast<QProgressBar*>(widget);
        bar->setRange(state.rangeMin, state.rangeMax);
        bar->setValue(state.pos);
        break;
    }
    case ControlKind::Slider: {
        auto* slider = static_cast<QSlider*>(widget);
        slider->setRange(state.rangeMin, state.rangeMax);
        slider->setValue(state.pos);
        break;
    }
    case ControlKind::TabSheet:
        ApplyTabs(static_cast<QTabWidget*>(widget), state);
        break;
    case ControlKind::Tree:
    // A tree's items and a bar's look are not part of this state. Trees are kept by their mirror,
    // and a bar is set up once when created.
    case ControlKind::Bar:
        break;
    }
}

// A null item, such as a click on empty space, maps to kNoTreeItem. Otherwise the id is read from
// the item's kTreeItemRole data in column 0.
TreeItemId TreeItemOf(const QTreeWidgetItem* item) {
    return item != nullptr ? item->data(0, kTreeItemRole).toInt() : kNoTreeItem;
}

} // namespace tindrel
