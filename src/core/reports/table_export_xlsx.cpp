/*
 * Writes an ExportTable as an .xlsx workbook through libxlsxwriter. WriteXlsxExport reserves a
 * temporary name in the target's directory, lets WriteBook fill and close the workbook there, and
 * renames the result to the chosen path. The Workbook class owns the library's handle, and the
 * sheet and formats belong to that handle, so they may be used only until it is closed.
 */
#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

#include "reports/table_export_writers.h"

namespace quarin::reports {
namespace {

// Excel refuses longer cell texts.
constexpr qsizetype kMaxCellLength = 32767;
constexpr qsizetype kMaxSheetNameLength = 31;

// XML 1.0 cannot carry most control characters; a page text decoded from
// Windows-1252 may hold them. They become blanks.
QByteArray CellText(const QString& text) {
    // The text is cut first; the blanks replace characters one for one, so the length stays within
    // the limit.
    QString clean = text.left(kMaxCellLength);
    for (QChar& c : clean) {
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            c = u' ';
    }
    return clean.toUtf8();
}

// The number format that shows a number with the decimals it had on the page.
QByteArray NumberFormat(int decimals) {
    if (decimals <= 0)
        return QByteArrayLiteral("0");
    // Two decimals give "0.00", so 1.5 is shown as 1.50. Zero or negative counts give the
    // whole-number format above.
    return QByteArrayLiteral("0.") + QByteArray(decimals, '0');
}

// The workbook is written when it is closed; closing also frees it, so it
// must happen exactly once whatever path the writer takes.
class Workbook {
public:
    explicit Workbook(const QByteArray& path) : book_(workbook_new(path.constData())) {}
    ~Workbook() {
        if (book_ != nullptr)
            workbook_close(book_);
    }
    // A copy would hold the same handle, and both destructors would close it.
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* get() const { return book_; }
    bool Close() {
        // The member is cleared before closing, so the destructor does not close the handle again,
        // even when closing reports an error.
        lxw_workbook* book = book_;
        book_ = nullptr;
        return book != nullptr && workbook_close(book) == LXW_NO_ERROR;
    }

private:
    lxw_workbook* book_;
};

bool WriteBook(const ExportTable& table, const QString& sheetTitle, const QByteArray& path) {
    Workbook book(path);
    if (book.get() == nullptr)
        return false;
    const QByteArray sheetName = XlsxSheetName(sheetTitle).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(book.get(), sheetName.constData());
    if (sheet == nullptr)
        return false;
    lxw_format* header = workbook_add_format(book.get());
    format_set_bold(header);

    QHash<int, lxw_format*> numberFormats;
    // Formats are kept per number of decimals and reused: a thousand cells with two decimals share
    // one format object instead of adding a thousand to the workbook.
    auto numberFormat = [&](int decimals) {
        auto it = numberFormats.find(decimals);
        if (it != numberFormats.end())
            return it.value();
        lxw_format* format = workbook_add_format(book.get());
        const QByteArray pattern = NumberFormat(decimals);
        format_set_num_format(format, pattern.constData());
        numberFormats.insert(decimals, format);
        return format;
    };

    bool ok = true;
    for (int col = 0; col < table.FieldCount(); ++col) {
        const QByteArray name = CellText(table.fieldNames[col]);
        // Only the cell is skipped; the column index still advances, so later names stay above
        // their own data.
        if (name.isEmpty())
            continue;
        // After the first failure ok stays false and the short circuit skips all further writes,
        // here and in the rows below.
        ok = ok && worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(col), name.constData(),
                                          header) == LXW_NO_ERROR;
    }
    lxw_row_t row = 1;
    for (const auto& record : table.records) {
        for (std::size_t col = 0; col < record.size(); ++col) {
            const ExportCell& cell = record[col];
            const auto c = static_cast<lxw_col_t>(col);
            if (cell.isNumber) {
                ok = ok && worksheet_write_number(sheet, row, c, cell.number,
                                                  numberFormat(cell.decimals)) == LXW_NO_ERROR;
            } else if (!cell.text.isEmpty()) {
                const QByteArray text = CellText(cell.text);
                ok = ok && worksheet_write_string(sheet, row, c, text.constData(), nullptr) ==
                               LXW_NO_ERROR;
            }
        }
        ++row;
    }
    // Closing is the step that produces the file, so its result counts as much as the cell writes.
    // It runs even when a cell failed.
    const bool closed = book.Close();
    return ok && closed;
}

}  // namespace

QString XlsxSheetName(const QString& title) {
    QString name;
    for (QChar c : title) {
        if (c.unicode() < 0x20 || QStringView(u"[]:*?/\\").contains(c))
            continue;
        name.append(c);
    }
    while (name.startsWith(u'\''))
        name.remove(0, 1);
    // Cutting can expose an apostrophe at the new end, so trailing ones are removed only
    // afterwards. For example, "Messung 1/2: 'A'" loses the slash, the colon and the last
    // apostrophe and becomes "Messung 12 'A".
    name = name.left(kMaxSheetNameLength);
    while (name.endsWith(u'\''))
        name.chop(1);
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("Tabelle1") : name;
}

bool WriteXlsxExport(const ExportTable& table, const QString& sheetTitle, const QString& path) {
    // Written beside the target and moved into place only when complete, so
    // a failed export never leaves half a file under the chosen name.
    const QFileInfo target(path);
    QString partPath;
    {
        // The inner block ends the temporary file object, which closes it before the library opens
        // the same path by name. Auto-removal is switched off so that the reserved file outlives
        // the object; from then on each failure path must delete it.
        QTemporaryFile part(target.absoluteDir().filePath(QStringLiteral(".export-XXXXXX.xlsx")));
        if (!part.open())
            return false;
        partPath = part.fileName();
        part.setAutoRemove(false);
    }
    if (!WriteBook(table, sheetTitle, QFile::encodeName(partPath))) {
        QFile::remove(partPath);
        return false;
    }
    std::error_code error;
    // Both names lie in the same directory, so the rename need not cross file systems. The
    // overload with an error code reports failure without throwing, which lets the temporary file
    // be removed.
    std::filesystem::rename(QFile::encodeName(partPath).toStdString(),
                            QFile::encodeName(path).toStdString(), error);
    if (error) {
        QFile::remove(partPath);
        return false;
    }
    return true;
}

}  // namespace quarin::reports
