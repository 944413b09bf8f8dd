/*
 * Converts a "|"-separated filter string into Qt name filters. Parts are taken two at a time as
 * caption and patterns, and the caption's trailing parenthesised text is replaced by the cleaned
 * patterns.
 */
#include "app/platform/file_filters.h"

#include "app/platform/qt_text.h"

#include <QString>

namespace {

// "Trovask collections (.xsb .txt)" -> "Trovask collections".
QString CaptionWithoutPatterns(QString caption) {
    caption = caption.trimmed();
    // Only a parenthesis closing the text is cut, so "A (b) c" stays whole.
    if (caption.endsWith(u')')) {
        const qsizetype open = caption.lastIndexOf(u'(');
        if (open >= 0) {
            caption.truncate(open);
        }
    }
    return caption.trimmed();
}

// "*.xsb;*.txt" -> "*.xsb *.txt".
QString Patterns(const QString& text) {
    QStringList patterns;
    for (const QString& pattern : text.split(u';')) {
        if (!pattern.trimmed().isEmpty()) {
            patterns.append(pattern.trimmed());
        }
    }
    return patterns.join(u' ');
}

} // namespace

QStringList NameFilters(std::string_view filter) {
    const QStringList parts = QtString(filter).split(u'|');
    QStringList filters;
    // A last part without a partner is ignored: "A|*.a|B" yields only "A (*.a)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString caption = CaptionWithoutPatterns(parts[i]);
        const QString patterns = Patterns(parts[i + 1]);
        if (caption.isEmpty() && patterns.isEmpty()) {
            break; // the "||" that ends the list
        }
        // A caption without patterns is skipped, not taken as the end of the list.
        if (patterns.isEmpty()) {
            continue;
        }
        filters.append(caption.isEmpty() ? patterns
                                         : caption + QStringLiteral(" (") + patterns + u')');
    }
    return filters;
}
