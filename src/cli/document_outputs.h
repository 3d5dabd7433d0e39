#pragma once

#include <QString>
#include <QTextStream>

namespace quarin::reports {
class PageDocument;
}

namespace quarin::cli {

// Writes the document as page file and/or PDF (an empty name skips that
// output) and names each file written on `out`; false, with a message on
// `err`, at the first file that cannot be written.
bool WriteDocumentOutputs(const reports::PageDocument& document, const QString& pb2,
                          const QString& pdf, int resolution, QTextStream& out, QTextStream& err);

}  // namespace quarin::cli
