/*
 * Shows the transfer log and lets the user save or print it. A new line goes into log_ and the
 * text view together, so the two stay in step; saving and printing read log_, while the view
 * supplies the print font. The window outlives its closing, and lines can be added while it is
 * hidden.
 */
#include "app/shell/log_window.h"

#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QTextStream>
#include <QVBoxLayout>

#include "app/lang/window_translation.h"
#include "base/prompter.h"
#include "lang/language_service.h"
#include "shell/log_print.h"

namespace quarin {

LogWindow::LogWindow(const LanguageService& language, Prompter& prompter, QWidget* parent)
    : QDialog(parent), language_(language), prompter_(prompter) {
    setObjectName(QStringLiteral("FormError"));
    setWindowTitle(QStringLiteral("Info"));
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("MemoLog"));
    text_->setReadOnly(true);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("BtClose"));
    auto* save = new QPushButton(QStringLiteral("Speichern"), this);
    save->setObjectName(QStringLiteral("BtSave"));
    auto* print = new QPushButton(QStringLiteral("Drucken"), this);
    print->setObjectName(QStringLiteral("BtPrint"));
    // Hiding ends the exec() in ShowLog but keeps the window and its lines for the next call.
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    connect(save, &QPushButton::clicked, this, &LogWindow::Save);
    connect(print, &QPushButton::clicked, this, &LogWindow::Print);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(print);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addLayout(buttons);
    resize(640, 480);
}

void LogWindow::LogLine(const QString& text) {
    log_.LogLine(text);
    // Reads the line back from log_, so the view shows it in the form the log stored.
    text_->appendPlainText(log_.Lines().back());
}

void LogWindow::ClearLog() {
    log_.ClearLog();
    text_->clear();
}

void LogWindow::ShowLog() {
    TranslateWidgetTree(language_, this, QStringLiteral("FormError"));
    exec();
}

bool LogWindow::SaveTo(const QString& path) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    for (const QString& line : log_.Lines())
        out << line << '\n';
    // The stream buffers its output, which must reach the file before commit() replaces the
    // target; until then an existing file stays untouched.
    out.flush();
    return file.commit();
}

void LogWindow::Save() {
    const QString path = prompter_.ChooseSaveFile(language_.GetText(u"FormError", u"@SPEICHERN"),
                                                  QStringLiteral("*.TXT"), QStringLiteral("*.TXT"));
    if (path.isEmpty())
        return;
    if (!SaveTo(path))
        prompter_.ShowError(language_.GetText(u"FormError", u"@SPEICHERFEHLER") + u' ' + path);
}

void LogWindow::PrintTo(QPrinter& printer) const {
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    painter.setFont(text_->font());
    const int lineHeight = painter.fontMetrics().lineSpacing();
    const QRect page = painter.viewport();
    // For example, a page 1000 high with lines of 30 takes 33 lines. A page lower than one line
    // still takes one, and 60 stands in when the font reports no line height.
    const int linesPerPage = lineHeight > 0 ? std::max(1, page.height() / lineHeight) : 60;
    const std::vector<QStringList> pages = LogPrintPages(log_.Lines(), linesPerPage);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // The printer starts on a first page by itself, so a new one is needed only between pages.
        if (p > 0)
            printer.newPage();
        // drawText takes the baseline, so starting at the ascent keeps the top of the first line
        // on the page.
        int y = painter.fontMetrics().ascent();
        for (const QString& line : pages[p]) {
            painter.drawText(0, y, line);
            y += lineHeight;
        }
    }
    painter.end();
}

void LogWindow::Print() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintTo(printer);
}

}  // namespace quarin
