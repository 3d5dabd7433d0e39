#include "cli/document_outputs.h"

#include "reports/page_document.h"
#include "reports/page_file.h"
#include "reports/page_output.h"

namespace quarin::cli {

bool WriteDocumentOutputs(const reports::PageDocument& document, const QString& pb2,
                          const QString& pdf, int resolution, QTextStream& out, QTextStream& err) {
    const QString pages = QStringLiteral("%1 page(s)").arg(document.PageCount());
    if (!pb2.isEmpty()) {
        if (!reports::SavePageFile(document, pb2)) {
            err << "Cannot write " << pb2 << "." << Qt::endl;
            return false;
        }
        out << "Wrote " << pb2 << " (" << pages << ")" << Qt::endl;
    }
    if (!pdf.isEmpty()) {
        if (!reports::WritePdf(document, pdf, resolution)) {
            err << "Cannot write " << pdf << "." << Qt::endl;
            return false;
        }
        out << "Wrote " << pdf << " (" << pages << ")" << Qt::endl;
    }
    return true;
}

}  // namespace quarin::cli
