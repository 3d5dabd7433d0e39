#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace quarin {
class InstrumentLink;
}

// The lines the instrument's printer puts at the foot of every printout.
namespace quarin::devcfg {

inline constexpr int kFooterLines = 10;
inline constexpr int kFooterWidth = 24;
// Instruments whose "R003" answer is this keep only five lines.
inline constexpr int kShortFooterLines = 5;

enum class FooterAlignment { Left, Centre, Right };

// Blanks trimmed, then centred or right-aligned in the 24 places of the
// printer; lines beginning with "<" (not printed) or ">" (an empty line)
// keep their mark in front and are only trimmed.
QStringList AlignFooter(const QStringList& lines, FooterAlignment alignment);

// What the preview shows line by line: nothing for an empty line or one
// beginning with "<", an empty line for one beginning with ">".
std::vector<std::optional<QString>> FooterPreview(const QStringList& lines);

// Footer files (".PFT"): ten lines of plain Windows-1252 text. A shorter file
// leaves the remaining lines empty. Writing goes through a temporary file, so
// a failed write never leaves half a file.
std::optional<QStringList> ReadFooterFile(const QString& path);
bool WriteFooterFile(const QString& path, const QStringList& lines);

struct FooterTransfer {
    bool done = false;
    int lineCount = kFooterLines;  // what the instrument keeps
    QStringList lines;             // read: the instrument's lines
    int failedLine = -1;           // write: the first line (from 1) not stored
};

// Reads the footer lines from the instrument; nothing when no instrument is
// there.
FooterTransfer ReadFooterLines(InstrumentLink& link);
// Writes the lines the instrument keeps; stops at the first failed exchange
// and says which line was not stored.
FooterTransfer WriteFooterLines(InstrumentLink& link, const QStringList& lines);

}  // namespace quarin::devcfg
