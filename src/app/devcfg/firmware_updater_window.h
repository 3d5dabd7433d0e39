#pragma once

#include "app/link/linked_dialog.h"
#include "devcfg/download.h"
#include "devcfg/update_settings.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace quarin {

struct WindowContext;

// "Firmware Updater" (FormFirmwareUpd): identifies the connected instrument
// and fetches the signed updater program of its family. Only an updater that
// is a program for this system is started; any other stays in the update
// folder and the window says where.
class FirmwareUpdaterWindow final : public LinkedDialog {
    Q_OBJECT
public:
    FirmwareUpdaterWindow(WindowContext& context, const LinkFactory& makeLink,
                          devcfg::UpdateSettings settings, bool identifyOnShow,
                          QWidget* parent = nullptr);

    void Identify();
    void BtDownloadClick();
    QString Status() const;
    bool DownloadEnabled() const;

protected:
    void UpdateControls() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QString Text(QStringView window, QStringView key) const;
    void ShowInstrument();

    WindowContext& context_;
    devcfg::UpdateSettings settings_;
    devcfg::Downloader downloader_;
    bool identifyOnShow_;
    int family_ = 0;
    QLabel* device_ = nullptr;
    QLabel* serial_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* download_ = nullptr;
    QPushButton* abort_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace quarin
