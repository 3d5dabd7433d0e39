/*
 * Runs a template script line by line against a page document. RunTemplate builds the shared run
 * state and an Interpreter, whose loop passes each command line to a dispatcher; simple commands
 * act on the document at once, the others go to handlers that work on the same TemplateRun.
 * ADDRESS and FOOT put further lines into the script behind the current one, so the script can
 * grow while it runs. A handler reports failure by returning a text; the loop adds line and column
 * to it and ends the run.
 */
#include "reports/template_interpreter.h"

#include <QFileInfo>
#include <vector>

#include "base/text_helpers.h"
#include "reports/measurement_pictures.h"
#include "reports/report_measurement.h"
#include "reports/template_run.h"

namespace quarin::reports {
namespace {

constexpr auto kReportTextWindow = u"Report_common";

// Which blocks a line was inserted from, so that a block that (directly or
// through the other block) inserts itself is refused instead of growing the
// script without end.
enum BlockOrigin : unsigned { kFromAddress = 1, kFromFoot = 2 };

// A script line with the blocks it came through; the lines handed to Run start with no flags.
struct ScriptLine {
    QString text;
    unsigned origins = 0;
};

// The alignment (flowing allowed) and length 0..200 of "TEXT" and "F." fields.
CommandError ReadTextFormat(TemplateTokens& tokens, TextAlign& align, double& length) {
    const std::optional<TextAlign> read = ReadAlignment(tokens, true);
    if (!read)
        return QStringLiteral("L, R or C required");
    const std::int64_t value = tokens.Integer();
    if (value < 0 || value > 200)
        return QStringLiteral("Length 1..200 required");
    // Both outputs are written only after both checks have passed, so a failing command leaves the
    // caller's values as they were.
    align = *read;
    length = static_cast<double>(value);
    return std::nullopt;
}

// Good for one run: Run appends to lines_ without clearing it and does not reset stopped_. The run
// state and the blocks are held by reference, so both must outlive the object.
class Interpreter {
public:
    Interpreter(TemplateRun& run, const TemplateBlocks& blocks) : run_(run), blocks_(blocks) {}

    std::optional<TemplateError> Run(const QStringList& lines) {
        for (const QString& line : lines)
            lines_.push_back({line, 0});
        // Goes by index and asks for the size on each pass, because Insert adds to lines_ during
        // the loop and can invalidate iterators.
        for (current_ = 0; current_ < lines_.size() && !stopped_; ++current_) {
            // The trimmed text is held apart from lines_, which Insert may reallocate while this
            // line is still being handled. Blank lines and those starting with ';' are passed over
            // but still count towards the line number.
            const QString line = TrimBlanks(lines_[current_].text);
            if (line.isEmpty() || line.startsWith(u';'))
                continue;
            TemplateTokens tokens(line);
            const CommandError error = RunLine(tokens);
            if (error)
                return TemplateError{static_cast<int>(current_) + 1, tokens.Column(), *error};
        }
        return std::nullopt;
    }

private:
    // Word() returns upper case, so commands match in any letter case. The order of the tests
    // matters: MPICTURE, MLIST, MLIST2 and the diagram words, MDIAG among them, must come before
    // the last test for a leading M, which would otherwise hand them to RunMeasurementField.
    CommandError RunLine(TemplateTokens& tokens) {
        const QString word = tokens.Word();
        PageDocument& doc = run_.doc;
        if (word == u"TEXT")
            return RunText(tokens);
        if (word.startsWith(u"F."))
            return RunCompany(word, tokens);
        if (word == u"SIZE") {
            // Read in a statement of its own: as two arguments of one call, the number and the
            // string behind it could be read in either order.
            const auto points = static_cast<int>(tokens.Integer());
            doc.SelectFont(QStringLiteral("Arial"), points, 0, tokens.String());
            return std::nullopt;
        }
        if (word == u"XPOS") {
            // The position is kept in two places, the document's cursor and run_.column, so both
            // are set. YPOS leaves the column alone.
            run_.column = static_cast<double>(tokens.Integer());
            doc.MoveTo(run_.column, kKeepCoordinate);
            return std::nullopt;
        }
        if (word == u"YPOS") {
            doc.MoveTo(kKeepCoordinate, static_cast<double>(tokens.Integer()));
            return std::nullopt;
        }
        if (word == u"NL") {
            doc.NewLine(1);
            run_.column = 0;
            return std::nullopt;
        }
        if (word == u"NEWPAGE") {
            doc.PageBreak(0);
            return std::nullopt;
        }
        if (word == u"LINEH" || word == u"LINEV") {
            doc.PutRule(word == u"LINEH" ? RuleDirection::Horizontal : RuleDirection::Vertical,
                        static_cast<double>(tokens.Integer()));
            return std::nullopt;
        }
        if (word == u"ADDRESS")
            return Insert(blocks_.address, kFromAddress, word);
        if (word == u"FOOT")
            return Insert(blocks_.foot, kFromFoot, word);
        if (word == u"PICTURE")
            return RunPicture(tokens);
        if (word == u"MPICTURE")
            return RunMeasurementPicture(tokens);
        if (word == u"ENDONNOPICTURE") {
            // Ends the run through the loop condition and not as an error: the remaining lines are
            // skipped and Run returns nullopt.
            stopped_ = !HasMeasurementPicture(run_.environment.picturesFolder,
                                              run_.measurement.measurement.row.Messnr);
            return std::nullopt;
        }
        if (word == u"DIFF")
            return RunDifference(run_, tokens);
        if (word == u"RDF" || word == u"RDFS")
            return RunValueList(run_, tokens, word == u"RDFS");
        if (word == u"MLIST" || word == u"MLIST2")
            return RunEventList(run_, tokens, word == u"MLIST2");
        if (IsDiagramCommand(word))
            return RunDiagram(run_, word, tokens);
        if (word.startsWith(u"WLIN."))
            return RunNoxLine(run_, word);
        if (word.startsWith(u"T2.") || word.startsWith(u"B2.") || word.startsWith(u"E2."))
            return RunRowField(run_, word, tokens);
        if (word.startsWith(u'M'))
            return RunMeasurementField(run_, word, tokens);
        return QStringLiteral("Unknown Command");
    }

    CommandError RunText(TemplateTokens& tokens) {
        TextAlign align = TextAlign::Left;
        double length = 0;
        if (CommandError error = ReadTextFormat(tokens, align, length))
            return error;
        QString text = tokens.String();
        // The test is made on the finished string, so a '@' written as the character code #64 asks
        // for a translation just like a quoted one.
        if (text.startsWith(u'@'))
            text = run_.environment.translator.GetText(kReportTextWindow, text);
        run_.Field(text, align, length);
        return std::nullopt;
    }

    // The part of the word behind "F." picks the field; "F.PLZORT" prints Plz, a blank and Ort.
    // The name is settled before alignment and length are read, so an unknown name is reported
    // ahead of a bad format.
    CommandError RunCompany(const QString& word, TemplateTokens& tokens) {
        const CompanyPrintData& company = run_.environment.company;
        const QString name = word.mid(2);
        if (name == u"LOGO") {
            const std::int64_t width = tokens.Integer();
            const std::int64_t height = tokens.Integer();
            // A missing number reads as 0, so this also catches a logo command with one size or
            // none.
            if (width == 0 || height == 0)
                return QStringLiteral("Form \"f.logo [width] [height]\" required");
            run_.doc.PutPicture(company.LogoFile, static_cast<double>(width),
                                static_cast<double>(height));
            return std::nullopt;
        }
        QString text;
        bool onlyWhenGiven = false;
        if (name == u"NAME1") {
            text = company.Name1;
        } else if (name == u"NAME2") {
            text = company.Name2;
        } else if (name == u"STRASSE") {
            text = company.Strasse;
        } else if (name == u"PLZ") {
            text = company.Plz;
        } else if (name == u"ORT") {
            text = company.Ort;
        } else if (name == u"PLZORT") {
            text = company.Plz + u' ' + company.Ort;
        } else if (name == u"TEL") {
            // Marks a field that is left out when blank, so that the label "Tel. " is not printed
            // with nothing behind it.
            onlyWhenGiven = true;
            text = IsNotBlank(company.Tel) ? QStringLiteral("Tel. ") + company.Tel : QString();
        } else if (name == u"FAX") {
            onlyWhenGiven = true;
            text = IsNotBlank(company.Fax) ? QStringLiteral("Fax ") + company.Fax : QString();
        } else if (name == u"EMAIL") {
            onlyWhenGiven = true;
            text = IsNotBlank(company.Email) ? company.Email : QString();
        } else {
            return QStringLiteral("Invalid command ") + word;
        }
        TextAlign align = TextAlign::Left;
        double length = 0;
        if (CommandError error = ReadTextFormat(tokens, align, length))
            return error;
        // Nothing is written, but the column still moves on by the field's length, as it does
        // after a printed field.
        if (onlyWhenGiven && text.isEmpty()) {
            run_.column += length;
            return std::nullopt;
        }
        run_.Field(text, align, length);
        return std::nullopt;
    }

    // The operands are read in the order file, width, height. Only the file name is checked; a
    // missing size is passed on as 0.
    CommandError RunPicture(TemplateTokens& tokens) {
        const QString file = tokens.String();
        const std::int64_t width = tokens.Integer();
        const std::int64_t height = tokens.Integer();
        if (file.isEmpty())
            return QStringLiteral("\"Form Picture 'Filename' width height\" required");
        run_.doc.PutPicture(file, static_cast<double>(width), static_cast<double>(height));
        return std::nullopt;
    }

    CommandError RunMeasurementPicture(TemplateTokens& tokens) {
        const std::int64_t number = tokens.Integer();
        const std::int64_t width = tokens.Integer();
        const std::int64_t height = tokens.Integer();
        // A missing number reads as 0 and is refused here too.
        if (number < 1 || number > 4)
            return QStringLiteral("\"Form MPicture number width height\" required");
        const QString file = MeasurementPictureFile(run_.environment.picturesFolder,
                                                    run_.measurement.measurement.row.Messnr,
                                                    static_cast<int>(number));
        // An empty file name is no error: the command draws nothing and the script goes on.
        if (!file.isEmpty())
            run_.doc.PutPicture(file, static_cast<double>(width), static_cast<double>(height));
        return std::nullopt;
    }

    CommandError Insert(const QString& block, unsigned origin, const QString& word) {
        if ((lines_[current_].origins & origin) != 0)
            return QStringLiteral("Block ") + word + QStringLiteral(" inserts itself");
        // The flags are inherited and the new one is added. If the address block names FOOT, the
        // foot's lines get 1 | 2 = 3, and an ADDRESS among them is refused.
        const unsigned origins = lines_[current_].origins | origin;
        std::vector<ScriptLine> inserted;
        for (const QString& line : SplitTextLines(block))
            inserted.push_back({line, origins});
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, inserted.begin(),
                      inserted.end());
        return std::nullopt;
    }

    TemplateRun& run_;
    const TemplateBlocks& blocks_;
    std::vector<ScriptLine> lines_;
    std::size_t current_ = 0;
    bool stopped_ = false;
};

}  // namespace

// The error text is appended and not passed through arg(), so a percent sign in it stays as
// written.
QString TemplateError::Message() const {
    return QStringLiteral("Line %1, Col %2").arg(line).arg(column) + QChar(13) +
           QStringLiteral("Error: ") + text;
}

// The column moves by the full field length, however short the text is, so the next field's start
// does not depend on the text.
void TemplateRun::Field(const QString& text, TextAlign align, double length) {
    doc.PutText(text, align, length);
    column += length;
}

// The word is consumed even when it is refused, so the reported column lies behind it. A missing
// word comes back empty and gives nullopt as well.
std::optional<TextAlign> ReadAlignment(TemplateTokens& tokens, bool allowFlowing) {
    const QString word = tokens.Word();
    if (word == u"L")
        return TextAlign::Left;
    if (word == u"R")
        return TextAlign::Right;
    if (word == u"C")
        return TextAlign::Centre;
    if (allowFlowing && word == u"V")
        return TextAlign::Flowing;
    return std::nullopt;
}

std::optional<TemplateError> RunTemplate(PageDocument& document, const QStringList& lines,
                                         const ReportMeasurement& measurement,
                                         const ReportEnvironment& environment,
                                         const TemplateBlocks& blocks) {
    // Column and script start afresh with each call, while the document is used as it stands.
    TemplateRun run{document, measurement, environment};
    Interpreter interpreter(run, blocks);
    return interpreter.Run(lines);
}

}  // namespace quarin::reports
