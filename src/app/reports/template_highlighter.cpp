/*
 * Colours one line of a template at a time, as Qt's highlighter hands it over. A line whose first
 * non-blank character is a semicolon becomes a comment and nothing else; otherwise the command
 * word, numbers and quoted texts are coloured in that order, later colours replacing earlier ones.
 * No state passes from line to line.
 */
#include "app/reports/template_highlighter.h"

#include <QRegularExpression>

namespace quarin::reports {

TemplateHighlighter::TemplateHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    comment_.setForeground(QColor(0x70, 0x70, 0x70));
    comment_.setFontItalic(true);
    command_.setForeground(QColor(0x00, 0x30, 0xA0));
    command_.setFontWeight(QFont::Bold);
    text_.setForeground(QColor(0xA0, 0x20, 0x20));
    number_.setForeground(QColor(0x00, 0x70, 0x30));
}

void TemplateHighlighter::highlightBlock(const QString& text) {
    const qsizetype start = text.indexOf(QRegularExpression(QStringLiteral("[^ ]")));
    if (start < 0)
        return;
    if (text[start] == u';') {
        setFormat(static_cast<int>(start), static_cast<int>(text.size() - start), comment_);
        return;
    }
    static const QRegularExpression kWord(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*"));
    const QRegularExpressionMatch word = kWord.match(text.mid(start));
    if (word.hasMatch())
        setFormat(static_cast<int>(start), static_cast<int>(word.capturedLength()), command_);
    // The lookbehind keeps digits inside names such as A12 uncoloured. Below, a number must also
    // start beyond the command word: after "Abc 12" the word ends at 3 and the number starts at 4.
    static const QRegularExpression kNumber(
        QStringLiteral("(?<![A-Za-z_.0-9])-?(\\$[0-9A-Fa-f]+|[0-9]+([.,][0-9]+)?)"));
    for (auto it = kNumber.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() > start + word.capturedLength())
            setFormat(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()),
                      number_);
    }
    // Runs last so digits inside quotes take the text colour. The closing quote is optional, so an
    // unfinished text is coloured to the line's end.
    static const QRegularExpression kQuoted(QStringLiteral("'[^']*'?"));
    for (auto it = kQuoted.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        setFormat(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()), text_);
    }
}

}  // namespace quarin::reports
