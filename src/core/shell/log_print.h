#pragma once

#include <QStringList>
#include <vector>

namespace quarin {

// The transfer log as printed pages: three empty lines first, every line
// indented by five blanks, a page-break line (0x10) starts a new page and is
// not printed; a page holding `linesPerPage` lines continues on the next.
std::vector<QStringList> LogPrintPages(const QStringList& lines, int linesPerPage);

}  // namespace quarin
