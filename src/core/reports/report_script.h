#pragma once

#include <QStringView>

namespace quarin::reports {

class PageDocument;

// Executes one report script line on the document, with the interpreter
// state (last point, script colour) the document carries. The command is the
// first two characters in any letter case; arguments sit at fixed 1-based
// columns. Lines that are no command are ignored without a message.
void RunScriptLine(PageDocument& document, QStringView line);

// Every line of a script text (lines end in LF, CR LF or CR).
void RunScript(PageDocument& document, QStringView script);

}  // namespace quarin::reports
