/*
 * Turns one input file into a page document in memory and writes that as PDF, page file or JPEG
 * pictures, in any combination. The input is read whole and then either parsed as a page file or
 * run as a report script; both ways fill the same document, from which the outputs are made. Wrong
 * arguments exit with 2, input that cannot be read and outputs that cannot be written with 1.
 */
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "cli/command.h"
#include "cli/console_texts.h"
#include "cli/document_outputs.h"
#include "reports/output_options.h"
#include "reports/page_document.h"
#include "reports/page_file.h"
#include "reports/page_output.h"
#include "reports/picture_export.h"
#include "reports/report_script.h"
#include "reports/report_text_file.h"
#include "shell/user_settings.h"

namespace quarin::cli {
namespace {

// The length 4 is needed because the prefix contains zero bytes: without it QByteArray would stop
// at the first one, and the joined prefix would no longer match a page file. Input shorter than
// the prefix gives false.
bool IsPageFile(const QByteArray& bytes) {
    return bytes.startsWith(QByteArray("\x0C\0\0\0", 4) + "PAGEBOX_V00");
}

// quarin-cli render SCRIPT|FILE.pb2 [--pdf OUT] [--pb2 OUT] [--jpeg BASE]:
// lays out a report script (or reads a page file) and writes the outputs.
class RenderCommand final : public Command {
public:
    QString Name() const override { return QStringLiteral("render"); }
    QString Summary(const ConsoleTexts& texts) const override { return texts.Get(u"@K_RENDER"); }
    void Configure(QCommandLineParser& parser, const ConsoleTexts& texts) const override {
        parser.addPositionalArgument(texts.Get(u"@A_EINGABE"), texts.Get(u"@A_RENDEREINGABE"));
        parser.addOption(
            {QStringLiteral("pdf"), texts.Get(u"@O_DOKPDF"), texts.Get(u"@W_AUSGABE")});
        parser.addOption(
            {QStringLiteral("pb2"), texts.Get(u"@O_DOKPB2"), texts.Get(u"@W_AUSGABE")});
        parser.addOption({QStringLiteral("jpeg"), texts.Get(u"@O_JPEG"), texts.Get(u"@W_BASIS")});
        parser.addOption(
            {QStringLiteral("resolution"), texts.Get(u"@O_AUFLOESUNG"), QStringLiteral("DPI")});
    }

    int Run(const QCommandLineParser& parser, const ConsoleTexts& texts, QTextStream& out,
            QTextStream& err) override {
        const QStringList args = parser.positionalArguments();
        const QString pdf = parser.value(QStringLiteral("pdf"));
        const QString pb2 = parser.value(QStringLiteral("pb2"));
        const QString jpeg = parser.value(QStringLiteral("jpeg"));
        // One input and at least one output are required. value() is empty for an option that was
        // not given, so --pdf with an empty name counts as no output too.
        if (args.size() != 1 || (pdf.isEmpty() && pb2.isEmpty() && jpeg.isEmpty())) {
            err << UsageText(texts, u"@S_RENDER") << Qt::endl;
            return 2;
        }
        QFile file(args[0]);
        if (!file.open(QIODevice::ReadOnly)) {
            err << texts.Get(u"@NICHTLESBAR").arg(args[0]) << Qt::endl;
            return 1;
        }
        const QByteArray bytes = file.readAll();

        reports::PageDocument doc;
        // The name decides first: a page file that lost its version text is
        // damaged, not a report script to be laid out.
        if (args[0].endsWith(QStringLiteral(".pb2"), Qt::CaseInsensitive) || IsPageFile(bytes)) {
            // A file named x.pb2 comes here whatever its first bytes are; a page file under
            // another name, such as x.dat, is recognised by IsPageFile. An error code ends the
            // command before an output is written.
            const int error = reports::ReadPageFile(bytes, doc);
            if (error != reports::page_file_error::kNone) {
                err << texts.Get(u"@SEITENDATEIDEFEKT").arg(args[0]).arg(error) << Qt::endl;
                return 1;
            }
        } else {
            reports::RunScript(doc, reports::DecodeReportText(bytes));
        }

        // The user settings supply the default, and --resolution replaces it for this run only.
        int resolution =
            reports::EffectivePdfResolution(reports::ReadOutputSettings(UserSettings::Instance()));
        if (parser.isSet(QStringLiteral("resolution"))) {
            bool ok = false;
            resolution = parser.value(QStringLiteral("resolution")).toInt(&ok);
            // Both limits are included: 50 and 1200 pass, while 49 and "300dpi" are refused. The
            // check comes before the first output is written, so a refused value leaves no files
            // behind, and it applies even if no PDF is asked for.
            if (!ok || resolution < 50 || resolution > 1200) {
                err << texts.Get(u"@AUFLOESUNGFALSCH") << Qt::endl;
                return 2;
            }
        }

        // Called even when only --jpeg was given; both paths are then empty. If it fails, the
        // pictures are not attempted.
        if (!WriteDocumentOutputs(doc, pb2, pdf, resolution, out, err))
            return 1;
        if (!jpeg.isEmpty()) {
            // An empty list means that no picture failed; otherwise the names are joined into a
            // single message.
            const QStringList failed = reports::WritePagePictures(doc, jpeg);
            if (!failed.isEmpty()) {
                err << texts.Get(u"@NICHTSCHREIBBAR").arg(failed.join(QStringLiteral(", ")))
                    << Qt::endl;
                return 1;
            }
            // The file names are worked out again here for the messages, so they must follow the
            // same scheme as WritePagePictures. Page numbers start at 1: a document of three pages
            // is reported with the numbers 1, 2 and 3.
            const QString base = reports::PictureBaseName(jpeg);
            for (int i = 0; i < doc.PageCount(); ++i)
                out << texts.Get(u"@GESCHRIEBEN").arg(reports::PicturePageFileName(base, i + 1))
                    << Qt::endl;
        }
        return 0;
    }
};

}  // namespace

std::unique_ptr<Command> MakeRenderCommand() {
    return std::make_unique<RenderCommand>();
}

}  // namespace quarin::cli
