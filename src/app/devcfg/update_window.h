#pragma once

#include <QDialog>

#include "devcfg/download.h"
#include "devcfg/update_settings.h"

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace quarin {

struct WindowContext;
class WindowRegistry;

// "Update" (FormUpdate): compares the program's version with the published
// one and, when the user agrees, fetches the signed setup package and hands
// it to the desktop. The check starts by itself once the window is shown.
class UpdateWindow final : public QDialog {
    Q_OBJECT
public:
    UpdateWindow(WindowContext& context, devcfg::UpdateSettings settings,
                 QWidget* parent = nullptr);

    // True when a newer version is published; messages go to the text area
    // unless `silent`.
    bool VersionCheck(bool silent);
    // The whole procedure of the "Check" button.
    void RunUpdate();
    QString Messages() const;
    bool Downloading() const { return downloader_.Running(); }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    QString Text(QStringView key) const;
    void AddLine(const QString& line);
    void SetBusy(bool busy);
    // The window was closed while a download ran: close it now.
    bool CloseIfAsked();

    WindowContext& context_;
    devcfg::UpdateSettings settings_;
    devcfg::Downloader downloader_;
    QPlainTextEdit* memo_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* check_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* close_ = nullptr;
    bool checkOnShow_ = true;
    bool closeAfterDownload_ = false;
};

// The update folder of this program run.
QString ProgramUpdateFolder(const WindowContext& context);

void RegisterUpdateWindows(WindowRegistry& registry);

}  // namespace quarin
