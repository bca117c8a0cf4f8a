#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

namespace tindrel {

QString ToQString(std::string_view text);
std::string FromQString(const QString& text);
// A caption for a widget that shows '&' literally: the mnemonic marks are dropped and "&&"
// becomes "&".
QString WithoutMnemonics(std::string_view caption);
// Multi-line edits keep "\r\n" line ends in the dialog and "\n" in the widget.
QString ToWidgetLines(std::string_view text);
std::string FromWidgetLines(const QString& text);
// Name filters for a file dialog from a '|'-separated filter string. Patterns are offered in
// both letter cases, since the program's filters assume names compared without regard to case.
QStringList ToNameFilters(std::string_view filter);

} // namespace tindrel
