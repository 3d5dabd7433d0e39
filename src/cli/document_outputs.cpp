/*
 * Writes a document's page file first and its PDF second, each only if it has a name, and reports
 * each with the page count. A failed PDF does not remove a page file already written, and with
 * both names empty the result is true.
 */
#include "cli/document_outputs.h"

#include "cli/console_texts.h"

#include "reports/page_document.h"
#include "reports/page_file.h"
#include "reports/page_output.h"

namespace quarin::cli {

bool WriteDocumentOutputs(const reports::PageDocument& document, const QString& pb2,
                          const QString& pdf, int resolution, QTextStream& out, QTextStream& err) {
    const ConsoleTexts texts;
    const QString pages = QString::number(document.PageCount());
    if (!pb2.isEmpty()) {
        if (!reports::SavePageFile(document, pb2)) {
            err << texts.Get(u"@NICHTSCHREIBBAR").arg(pb2) << Qt::endl;
            return false;
        }
        // The two-argument form fills both markers at once, so a "%2" in the file name stays as it
        // is.
        out << texts.Get(u"@GESCHRIEBENSEITEN").arg(pb2, pages) << Qt::endl;
    }
    if (!pdf.isEmpty()) {
        if (!reports::WritePdf(document, pdf, resolution)) {
            err << texts.Get(u"@NICHTSCHREIBBAR").arg(pdf) << Qt::endl;
            return false;
        }
        out << texts.Get(u"@GESCHRIEBENSEITEN").arg(pdf, pages) << Qt::endl;
    }
    return true;
}

}  // namespace quarin::cli
