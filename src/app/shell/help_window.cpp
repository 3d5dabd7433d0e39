/*
 * Shows local help pages in a window that stays open beside the program. ShowPage is the way in:
 * it translates the window, loads the page and brings the window to the front. From then on the
 * text browser keeps the current page and the history, and the buttons act on that state, so the
 * window holds no page of its own.
 */
#include "app/shell/help_window.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/lang/window_translation.h"

namespace quarin {
namespace {

const QString kWindowName = QStringLiteral("FormHelp");

QPushButton* AddButton(QWidget* parent, QHBoxLayout* row, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Buttons in a QDialog are auto-default, so without this the Enter key could press one of them
    // while the user reads.
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

}  // namespace

HelpWindow::HelpWindow(const LanguageService& language, QWidget* parent)
    : QDialog(parent), language_(language) {
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("QUARIN Hilfe"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    back_ = AddButton(this, row, "BtBack", QStringLiteral("Zurück"));
    forward_ = AddButton(this, row, "BtForward", QStringLiteral("Vor"));
    contents_ = AddButton(this, row, "BtContents", QStringLiteral("Inhalt"));
    row->addStretch(1);
    inBrowser_ = AddButton(this, row, "BtBrowser", QStringLiteral("Im Browser öffnen"));
    close_ = AddButton(this, row, "BtClose", QStringLiteral("Schliessen"));
    layout->addLayout(row);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpText"));
    // Pages link each other by relative names; links to the web go to the
    // desktop's browser.
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);
    layout->addWidget(browser_, 1);

    // The browser signals only changes in its history, so both buttons must start disabled to
    // match the empty history.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    // The contents page is looked up beside the current one, which keeps the language: from
    // /help/de/print.html it leads to /help/de/index.html. With no local page loaded the button
    // does nothing.
    connect(contents_, &QPushButton::clicked, this, [this] {
        const QUrl current = CurrentPage();
        if (current.isLocalFile())
            browser_->setSource(current.resolved(QUrl(QStringLiteral("index.html"))));
    });
    connect(inBrowser_, &QPushButton::clicked, this, &HelpWindow::OpenInBrowser);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    resize(720, 560);
}

void HelpWindow::ShowPage(const QString& page) {
    // The language may have changed since the window was opened.
    TranslateWidgetTree(language_, this, kWindowName);
    const QFileInfo file(page);
    // Must be worked out before setSource, which replaces the current page. Each language is taken
    // to have its own folder, so a differing folder means a change of language. On the first call
    // no page is loaded and the result is false.
    const bool otherLanguage =
        CurrentPage().isLocalFile() &&
        QFileInfo(CurrentPage().toLocalFile()).absolutePath() != file.absolutePath();
    browser_->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    // Going back must not lead into the pages of the language left behind.
    if (otherLanguage)
        browser_->clearHistory();
    // The window may already be open behind others or without focus; show alone would not bring it
    // forward.
    show();
    raise();
    activateWindow();
}

QUrl HelpWindow::CurrentPage() const {
    return browser_->source();
}

// Hands the current page's address to the desktop, which picks the program to open it; before a
// page is loaded there is nothing to open.
void HelpWindow::OpenInBrowser() {
    const QUrl current = CurrentPage();
    if (!current.isEmpty())
        QDesktopServices::openUrl(current);
}

}  // namespace quarin
