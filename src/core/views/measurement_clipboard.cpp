/*
 * Builds the text as a marker line with kind and name, a heading line and one line per
 * measurement. The marker lets a later call recognise its own text and extend it.
 */
#include "views/measurement_clipboard.h"

#include "base/date_time_text.h"
#include "base/text_helpers.h"

namespace quarin::views {
namespace {

const QString kMarker = QStringLiteral("QUARIN  ");

// The kind code behind the marker: leading blanks skipped, up to the next blank.
int KindOfText(const QString& text) {
    qsizetype at = kMarker.size();
    while (at < text.size() && text[at] == u' ')
        ++at;
    qsizetype end = at;
    while (end < text.size() && text[end] != u' ')
        ++end;
    bool ok = false;
    const int kind = text.mid(at, end - at).toInt(&ok);
    // An unreadable code gives -1, which matches no ordinary kind, so such a text is refused and
    // not extended.
    return ok ? kind : -1;
}

}  // namespace

std::optional<QString> AppendToClipboardText(const QString& current,
                                             const ClipboardMeasurement& m) {
    QString text;
    if (current.startsWith(kMarker)) {
        if (KindOfText(current) != m.Messart)
            return std::nullopt;
        text = current;
        // Without this, a text that lost its last line end would get the new measurement on the
        // same line as the previous one.
        if (!text.endsWith(u'\n'))
            text += u'\n';
    } else {
        text = kMarker + BlankPad(m.Messart, 2) + u' ' + m.Bezeichnung + u'\n';
        text += QStringLiteral("Zeit\t");
        for (const QString& label : m.labels)
            text += label + u'\t';
        text += u'\n';
    }
    // Each cell ends in a tab, the last one too, just as in the heading line, so the columns stay
    // aligned.
    text += DisplayDateTime(m.Zeit) + u'\t';
    for (const QString& value : m.values)
        text += value + u'\t';
    text += u'\n';
    return text;
}

}  // namespace quarin::views
