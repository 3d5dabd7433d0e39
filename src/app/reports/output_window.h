#pragma once

#include <QPointer>
#include <QPrinter>
#include <QWidget>
#include <memory>

#include "app/reports/desktop_handoff.h"
#include "app/reports/page_view.h"
#include "reports/output_options.h"
#include "reports/page_document.h"
#include "reports/table_export.h"

class QLineEdit;
class QMenu;
class QScrollBar;
class QSpinBox;
class QToolButton;

namespace quarin {
struct GlobalConfig;
struct Services;
class LanguageService;
class UserSettings;
}  // namespace quarin

namespace quarin::reports {

namespace text {
struct Key;
}

// The output window ("FormOutput"): it owns the program's one page document
// and does everything that is done with a finished report: the preview (its
// own or another window's page view), printing, PDF, page pictures, the mail
// hand-over, the table export, page files and the output options. Created
// once at start, hidden by "Schliessen", shown again by ShowPreviewWindow.
class OutputWindow final : public QWidget {
    Q_OBJECT

public:
    struct Dependencies {
        const Services& services;
        UserSettings& settings;
        const GlobalConfig& config;
        // Window translation; none in tests.
        const LanguageService* language = nullptr;
        DesktopHandoff handoff = SystemDesktopHandoff();
    };

    explicit OutputWindow(Dependencies dependencies, QWidget* parent = nullptr);
    ~OutputWindow() override;

    static constexpr auto kWindowName = kOutputWindowName;

    PageDocument& Document() { return document_; }
    const PageDocument& Document() const { return document_; }

    // --- operations for the report generators and the measurement view ---
    void ShowPreviewWindow();
    // Shows the document in another window's view (not owned; it may go away).
    void AttachView(PageView* view);
    // Page 1 again in the last attached view, after a report was rebuilt.
    void RefreshView();
    void FirstPage();
    void PreviousPage();
    void NextPage();
    void LastPage();
    void GoToPage(int index);
    int CurrentPageNumber() const { return currentIndex_ + 1; }
    int PageCount() const { return document_.PageCount(); }
    // Prints on the window's printer as it is set up now; the caller decides
    // about the printer dialog beforehand.
    bool PrintDocument(bool allPages, int copies);
    QPrinter& Printer() { return printer_; }
    bool WritePdf(const QString& fileName);

    const OutputSettings& Options() const { return options_; }
    // Stores confirmed options and resolves the temp folder again.
    void ApplyOptions(const OutputSettings& options);
    const QString& TempFolder() const { return tempFolder_; }
    PageView& OwnView() { return *ownView_; }
    PageView* Display() const { return display_.data(); }
    int Copies() const;

    // --- the window's commands ---
    void BtPrintallClick();
    void BtPrintoneClick();
    void BtPdfClick();
    void BtPictClick();
    void BtMailClick();
    void BtExportClick();
    void BtSaveClick();
    void BtLoadClick();
    void BtCloseClick();
    void MnPrinterSetupClick();
    void MnOptionenClick();
    void MnInstallInfoClick();
    void ZoomDownClick();
    void ZoomUpClick();
    void FitHeightClick();
    void FitWidthClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    QToolButton* AddButton(const char* name, const char* caption, const char* hint,
                           const char* iconName);
    void ShowPage();
    void UpdateControls();
    void UpdateZoomText();
    void PrintFromWindow(bool allPages);
    void ResolveTempFolder();
    void SavePlacement();
    QString Text(const text::Key& key) const;
    // A save dialog; the default extension is added when the user gave none.
    QString AskSaveFile(const text::Key& titleKey, const QString& filter, const QString& extension,
                        const QString& proposedName);
    void RememberFolder(const QString& path);
    void ExportToApplication(int format, const ExportTable& table);

    Dependencies deps_;
    PageDocument document_;
    OutputSettings options_;
    QString tempFolder_;
    QString lastFolder_;
    QPrinter printer_;
    int currentIndex_ = 0;

    PageView* ownView_ = nullptr;
    QPointer<PageView> display_;
    QPointer<PageView> lastAttached_;

    QToolButton* btFirst_ = nullptr;
    QToolButton* btPrior_ = nullptr;
    QToolButton* btNext_ = nullptr;
    QToolButton* btLast_ = nullptr;
    QScrollBar* sbPage_ = nullptr;
    QLineEdit* editPage_ = nullptr;
    QLineEdit* editZoom_ = nullptr;
    QSpinBox* copies_ = nullptr;
    QMenu* extraMenu_ = nullptr;
    bool updatingControls_ = false;
};

// The program's output window, once start-up has made it.
OutputWindow* FindOutputWindow();

}  // namespace quarin::reports
