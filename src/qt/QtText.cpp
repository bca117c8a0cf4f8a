/*
 * Converts text between UTF-8 std::string and QString, and adapts the program's text conventions
 * for Qt widgets. It strips mnemonic marks, switches line ends between "\r\n" and "\n", and turns
 * '|'-separated filter strings into file-dialog name filters.
 */
#include "qt/QtText.h"

#include "dialog/FileFilter.h"

namespace tindrel {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQString(const QString& text) {
    return text.toUtf8().toStdString();
}

QString WithoutMnemonics(std::string_view caption) {
    std::string plain;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // An '&' skips itself and keeps the next character, so "&Open" becomes "Open" and "A&&B"
        // becomes "A&B". A lone '&' at the very end fails the bound check and is kept.
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
        }
        plain += caption[i];
    }
    return ToQString(plain);
}

QString ToWidgetLines(std::string_view text) {
    QString lines = ToQString(text);
    // Only "\r\n" pairs are replaced; a lone '\r' stays in the text.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return lines;
}

std::string FromWidgetLines(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return FromQString(lines);
}

QStringList ToNameFilters(std::string_view filter) {
    QStringList filters;
    for (const FileFilter& entry : ParseFileFilter(filter)) {
        QString description = ToQString(entry.description);
        // A description such as "Images (*.png)" loses its trailing parenthesis, since the pattern
        // list is appended again below. The test open > 0 keeps a description that starts with
        // '('.
        const qsizetype open = description.lastIndexOf('(');
        if (open > 0 && description.endsWith(')')) {
            description = description.left(open).trimmed();
        }
        QStringList patterns;
        for (const std::string& pattern : entry.patterns) {
            const QString text = ToQString(pattern);
            // Each pattern adds its own, lower and upper forms without duplicates: "*.Png" gives
            // "*.Png *.png *.PNG", while "*.png" gives "*.png *.PNG".
            for (const QString& variant : {text, text.toLower(), text.toUpper()}) {
                if (!patterns.contains(variant)) {
                    patterns << variant;
                }
            }
        }
        filters << description + QStringLiteral(" (") + patterns.join(' ') + QStringLiteral(")");
    }
    return filters;
}

} // namespace tindrel
