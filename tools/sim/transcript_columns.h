#pragma once

// Reading back the simulator's transcript (for tests and benchmarks that
// replay or measure its exchanges): the command and reply columns are written
// escaped, "\r", "\n", "\t", "\\" and "\xNN" for other control bytes.

#include <QByteArray>

namespace quarin::sim {

inline QByteArray UnescapeTranscriptColumn(const QByteArray& text) {
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out.append(text[i]);
            continue;
        }
        const char next = text[++i];
        if (next == 'x' && i + 2 < text.size()) {
            out.append(static_cast<char>(text.mid(i + 1, 2).toInt(nullptr, 16)));
            i += 2;
        } else {
            out.append(next == 'r' ? '\r' : next == 'n' ? '\n' : next == 't' ? '\t' : next);
        }
    }
    return out;
}

}  // namespace quarin::sim
