#pragma once

#include <QDialog>
#include <QUrl>

class QPushButton;
class QTextBrowser;

namespace quarin {

class LanguageService;

// The program's own help window "FormHelp": the help pages of the current
// language in a text browser, with links between topics, back and forward,
// the contents page, and the page in the desktop's browser on request. Help
// thus works on a machine without a browser.
class HelpWindow final : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(const LanguageService& language, QWidget* parent = nullptr);

    // Shows `page` (a local help file) and brings the window to the front.
    void ShowPage(const QString& page);
    QUrl CurrentPage() const;
    QTextBrowser& Browser() const { return *browser_; }

private:
    void OpenInBrowser();

    const LanguageService& language_;
    QTextBrowser* browser_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    QPushButton* contents_ = nullptr;
    QPushButton* inBrowser_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace quarin
