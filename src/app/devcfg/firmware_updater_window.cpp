/*
 * Identifies the connected instrument, then downloads the updater program of its family and starts
 * it. Identify sets family_, UpdateControls enables the download button only if the settings name
 * a file for that family, and BtDownloadClick passes two callbacks to FetchFirmwareUpdater and
 * turns the outcome into a status line. The download, the abort button and both ways of closing
 * share one downloader_, so closing during a download cancels it and leaves the window open.
 */
#include "app/devcfg/firmware_updater_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/devcfg/update_window.h"
#include "app/shell/named_widgets.h"
#include "app/shell/window_context.h"
#include "base/services.h"
#include "devcfg/update_steps.h"
#include "link/identification.h"
#include "link/instrument_link.h"

namespace quarin {

using devcfg::FetchOutcome;

FirmwareUpdaterWindow::FirmwareUpdaterWindow(WindowContext& context, const LinkFactory& makeLink,
                                             devcfg::UpdateSettings settings, bool identifyOnShow,
                                             QWidget* parent)
    : LinkedDialog(makeLink, parent),
      context_(context),
      settings_(std::move(settings)),
      identifyOnShow_(identifyOnShow) {
    setObjectName(QStringLiteral("FormFirmwareUpd"));
    setWindowTitle(QStringLiteral("Firmware Updater"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(NamedLabel(this, "LabelGeraet", QStringLiteral("Gerät")), 0, 0);
    grid->addWidget(NamedLabel(this, "LabelSerNr", QStringLiteral("Ser.Nr.")), 1, 0);
    grid->addWidget(NamedLabel(this, "LabelVersion", QStringLiteral("Version")), 2, 0);
    device_ = new QLabel(QStringLiteral("-"), this);
    serial_ = new QLabel(QStringLiteral("-"), this);
    version_ = new QLabel(QStringLiteral("-"), this);
    grid->addWidget(device_, 0, 1);
    grid->addWidget(serial_, 1, 1);
    grid->addWidget(version_, 2, 1);
    layout->addLayout(grid);
    layout->addWidget(NamedLabel(this, "LabelDownload", QStringLiteral("Download")));
    download_ = new QPushButton(QStringLiteral("Firmware Updater"), this);
    download_->setObjectName(QStringLiteral("BtDownload"));
    // No family is known yet; UpdateControls enables the button once one with an updater file has
    // been identified.
    download_->setEnabled(false);
    layout->addWidget(download_);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setVisible(false);
    layout->addWidget(progress_);
    status_ = new QLabel(QStringLiteral("---"), this);
    status_->setWordWrap(true);
    layout->addWidget(status_);
    auto* buttons = new QHBoxLayout;
    abort_ = new QPushButton(QStringLiteral("Abbruch"), this);
    abort_->setObjectName(QStringLiteral("BtAbort"));
    abort_->setEnabled(false);
    close_ = new QPushButton(QStringLiteral("Schliessen"), this);
    close_->setObjectName(QStringLiteral("BtClose"));
    buttons->addStretch();
    buttons->addWidget(abort_);
    buttons->addWidget(close_);
    layout->addLayout(buttons);
    connect(download_, &QPushButton::clicked, this, &FirmwareUpdaterWindow::BtDownloadClick);
    // Only asks the downloader to stop. The controls are put back by BtDownloadClick after the
    // fetch has returned.
    connect(abort_, &QPushButton::clicked, this, [this] { downloader_.Cancel(); });
    connect(close_, &QPushButton::clicked, this, &FirmwareUpdaterWindow::reject);
}

QString FirmwareUpdaterWindow::Text(QStringView window, QStringView key) const {
    return context_.services.Text(window, key);
}

QString FirmwareUpdaterWindow::Status() const {
    return status_->text();
}

bool FirmwareUpdaterWindow::DownloadEnabled() const {
    return download_->isEnabled();
}

void FirmwareUpdaterWindow::showEvent(QShowEvent* event) {
    LinkedDialog::showEvent(event);
    // The flag is cleared before the call is queued, so showing the window again does not identify
    // a second time. The zero timer puts the work off until the event loop runs again, after this
    // show event has been handled.
    if (identifyOnShow_) {
        identifyOnShow_ = false;
        QTimer::singleShot(0, this, &FirmwareUpdaterWindow::Identify);
    }
}

void FirmwareUpdaterWindow::Identify() {
    RunOperation([this] {
        // The state of the link is read only after a successful identification; otherwise the
        // family goes back to 0, so one found earlier is not kept.
        family_ = IdentifyInstrument(Link(), true) ? Link().State().Family : 0;
        ShowInstrument();
    });
}

void FirmwareUpdaterWindow::ShowInstrument() {
    const InstrumentDisplay& shown = Link().Display();
    device_->setText(shown.Device);
    serial_->setText(shown.SerialNumber);
    version_->setText(shown.Firmware);
    UpdateControls();
}

// A link operation and a download lock different things. The close button stays enabled during a
// download, because reject() turns the click into a cancel, but is locked while the link is busy.
void FirmwareUpdaterWindow::UpdateControls() {
    const bool downloading = downloader_.Running();
    const bool idle = !Busy() && !downloading;
    download_->setEnabled(idle && !devcfg::FirmwareUpdaterFile(settings_, family_).isEmpty());
    abort_->setEnabled(downloading);
    close_->setEnabled(!Busy());
}

void FirmwareUpdaterWindow::BtDownloadClick() {
    progress_->reset();
    const QString folder = ProgramUpdateFolder(context_);
    status_->setText(Text(u"FormFirmwareUpd", u"@CreateTempDir"));
    // mkpath creates missing parent folders too and also succeeds if the folder is already there,
    // so a repeated download passes.
    if (!QDir().mkpath(folder)) {
        context_.services.prompter.ShowError(
            Text(u"FormFirmwareUpd", u"@KannTempDirNichtErzeugen"));
        return;
    }
    status_->setText(Text(u"FormFirmwareUpd", u"@RequestVelmoraZEL"));
    progress_->setVisible(true);
    // Set by hand because the fetch has not begun yet, and UpdateControls would still go by the
    // idle state.
    download_->setEnabled(false);
    abort_->setEnabled(true);
    const devcfg::FetchReport report = devcfg::FetchFirmwareUpdater(
        downloader_, settings_, family_, folder,
        [this](qint64 received, qint64 total) {
            // A maximum of 0 turns the bar into a busy indicator while the total size is unknown.
            // Otherwise progress is scaled to thousandths, since the bar takes int and the byte
            // counts are qint64: 3,000,000 of 12,000,000 bytes gives 250.
            progress_->setMaximum(total > 0 ? 1000 : 0);
            if (total > 0)
                progress_->setValue(static_cast<int>(received * 1000 / total));
        },
        [folder](const QString& path, QString& error) {
            // Started detached, the updater keeps running when this program ends. On failure the
            // path is handed back as the error text, so the StartFailed message can name the file.
            if (QProcess::startDetached(path, {}, folder))
                return true;
            error = path;
            return false;
        });
    // Takes back the button states set by hand above, for every outcome.
    UpdateControls();
    Prompter& prompter = context_.services.prompter;
    switch (report.outcome) {
        case FetchOutcome::Started:
            status_->setText(Text(u"FormUpdate", u"@Install"));
            break;
        case FetchOutcome::Unsupported:
            status_->setText(Text(u"FormUpdate", u"@UPDATERSAVED") + QStringLiteral(" ") +
                             report.path);
            prompter.ShowInfo(status_->text());
            break;
        // A cancel shows in the status line only. Apart from Started, the other outcomes open a
        // message as well.
        case FetchOutcome::Cancelled:
            status_->setText(Text(u"FormUpdate", u"@DOWNLOADCANCELLED"));
            break;
        case FetchOutcome::NoServer:
            status_->setText(Text(u"FormUpdate", u"@NOSERVER"));
            prompter.ShowError(status_->text());
            break;
        case FetchOutcome::NoKey:
            status_->setText(Text(u"FormUpdate", u"@NOPUBLISHERKEY"));
            prompter.ShowError(status_->text());
            break;
        case FetchOutcome::StartFailed:
            status_->setText(Text(u"FormUpdate", u"@STARTERROR") + QStringLiteral(" ") +
                             report.error);
            prompter.ShowError(status_->text());
            break;
        case FetchOutcome::Failed:
            status_->setText(Text(u"FormFirmwareUpd", u"@VerbindungNichtMgl") +
                             QStringLiteral(" (") + report.error + QStringLiteral(")"));
            prompter.ShowError(status_->text());
            break;
        case FetchOutcome::BadSignature:
        case FetchOutcome::Ready:
            status_->setText(Text(u"FormUpdate", u"@DOWNLOADERROR1"));
            prompter.ShowError(status_->text());
            break;
    }
}

// During a download the first call only cancels and keeps the window open; another call is needed
// to close it. The port is closed and the display reset only if no link operation is running, and
// the base class handles the rest in both cases.
void FirmwareUpdaterWindow::reject() {
    if (downloader_.Running()) {
        downloader_.Cancel();
        return;
    }
    if (!Busy()) {
        status_->setText(QStringLiteral("---"));
        progress_->setVisible(false);
        Link().ClosePort();
    }
    LinkedDialog::reject();
}

void FirmwareUpdaterWindow::closeEvent(QCloseEvent* event) {
    if (downloader_.Running()) {
        downloader_.Cancel();
        // Without ignore() the window would close although the download is only being cancelled.
        event->ignore();
        return;
    }
    status_->setText(QStringLiteral("---"));
    progress_->setVisible(false);
    LinkedDialog::closeEvent(event);
}

}  // namespace quarin
