/*
 * Compares the published version with the running one, asks the user, then downloads the setup
 * package and opens it, reporting the steps in a text area. The first showing queues RunUpdate,
 * which the "Prüfen" button also starts. Check and installation share one downloader_, which waits
 * in its own loop, so the window still reacts meanwhile. Closing during a download therefore just
 * cancels it and sets closeAfterDownload_; once the call has returned, CloseIfAsked closes the
 * window and its caller must stop there.
 */
#include "app/devcfg/update_window.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/shell/window_context.h"
#include "app/shell/window_registry.h"
#include "base/services.h"
#include "devcfg/update_steps.h"
#include "shell/global_config.h"

namespace quarin {

using devcfg::FetchOutcome;

// Derived from the configured temp folder, so that the check at start-up, the check in the window
// and the installation work in the same place.
QString ProgramUpdateFolder(const WindowContext& context) {
    return devcfg::UpdateFolder(context.config.TempFolder);
}

UpdateWindow::UpdateWindow(WindowContext& context, devcfg::UpdateSettings settings, QWidget* parent)
    : QDialog(parent), context_(context), settings_(std::move(settings)) {
    setObjectName(QStringLiteral("FormUpdate"));
    setWindowTitle(QStringLiteral("Update"));
    resize(460, 300);
    auto* layout = new QVBoxLayout(this);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setReadOnly(true);
    layout->addWidget(memo_);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setVisible(false);
    layout->addWidget(progress_);
    auto* buttons = new QHBoxLayout;
    check_ = new QPushButton(QStringLiteral("Prüfen"), this);
    check_->setObjectName(QStringLiteral("BtCheck"));
    cancel_ = new QPushButton(QStringLiteral("Abbruch"), this);
    cancel_->setObjectName(QStringLiteral("BtAbort"));
    cancel_->setEnabled(false);
    close_ = new QPushButton(QStringLiteral("Schliessen"), this);
    close_->setObjectName(QStringLiteral("BtClose"));
    buttons->addWidget(check_);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(close_);
    layout->addLayout(buttons);
    connect(check_, &QPushButton::clicked, this, &UpdateWindow::RunUpdate);
    // Cancels the download but leaves the window open, since closeAfterDownload_ is not set here.
    connect(cancel_, &QPushButton::clicked, this, [this] { downloader_.Cancel(); });
    // Goes through reject, not accept, so that a running download is cancelled before the window
    // closes.
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

QString UpdateWindow::Text(QStringView key) const {
    return context_.services.Text(u"FormUpdate", key);
}

QString UpdateWindow::Messages() const {
    return memo_->toPlainText();
}

void UpdateWindow::AddLine(const QString& line) {
    memo_->appendPlainText(line);
}

// Either "Prüfen" or "Abbruch" is enabled, which keeps a second run from being started by button
// during the first. "Schliessen" stays usable, as reject copes with a running download.
void UpdateWindow::SetBusy(bool busy) {
    check_->setEnabled(!busy);
    cancel_->setEnabled(busy);
}

// True means that the window has just been closed, so the caller must not report or ask anything
// more. QDialog::reject is called directly, past the download test in this class's own reject.
bool UpdateWindow::CloseIfAsked() {
    if (!closeAfterDownload_)
        return false;
    closeAfterDownload_ = false;
    QDialog::reject();
    return true;
}

void UpdateWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (checkOnShow_) {
        // Show events can come more than once for a window; the flag lets just the first one start
        // the check.
        checkOnShow_ = false;
        // Queued so that showEvent returns first: RunUpdate waits for the download and may open a
        // question.
        QTimer::singleShot(0, this, &UpdateWindow::RunUpdate);
    }
}

void UpdateWindow::reject() {
    // A download waits in its own loop: cancel it, the loop then ends and
    // the window closes afterwards.
    if (downloader_.Running()) {
        closeAfterDownload_ = true;
        downloader_.Cancel();
        return;
    }
    QDialog::reject();
}

// False covers more than "no newer version": also no server, a failed check and a window closed
// meanwhile. The text area is cleared even when silent.
bool UpdateWindow::VersionCheck(bool silent) {
    memo_->clear();
    if (!silent)
        AddLine(Text(u"@VERSIONCHECK"));
    SetBusy(true);
    const devcfg::VersionCheckResult result = devcfg::CheckForUpdate(
        downloader_, settings_, ProgramUpdateFolder(context_), context_.config.ProgramVersion);
    SetBusy(false);
    // Tested before the outcome, so that a check cancelled by closing the window leaves no error
    // message.
    if (CloseIfAsked())
        return false;
    if (result.outcome == devcfg::CheckOutcome::NoServer) {
        if (!silent)
            AddLine(Text(u"@NOSERVER"));
        return false;
    }
    if (result.outcome == devcfg::CheckOutcome::Failed) {
        if (!silent)
            AddLine(Text(u"@VERSIONCHECK_ERROR") + QStringLiteral(" (") + result.error +
                    QStringLiteral(")"));
        return false;
    }
    if (!silent) {
        AddLine(Text(u"@AKTUELL") + QStringLiteral(": ") + context_.config.ProgramVersion);
        AddLine(Text(u"@VERFUEGBAR") + QStringLiteral(": ") + result.published);
    }
    return result.newer;
}

void UpdateWindow::RunUpdate() {
    const QString folder = ProgramUpdateFolder(context_);
    QDir().mkpath(folder);
    AddLine(QString());
    if (!VersionCheck(false))
        return;
    if (!context_.services.prompter.AskYesNo(Text(u"@ExecUpdate"))) {
        // Declining removes the update folder with all it contains and closes the window.
        QDir(folder).removeRecursively();
        accept();
        return;
    }
    progress_->reset();
    progress_->setVisible(true);
    AddLine(Text(u"@Download"));
    SetBusy(true);
    const devcfg::FetchReport report = devcfg::InstallProgramUpdate(
        downloader_, settings_, folder,
        [this](qint64 received, qint64 total) {
            // An unknown total sets the maximum to 0, which Qt shows as a busy bar. Otherwise the
            // progress is scaled to 1000 steps: 3,000,000 of 12,000,000 bytes gives 250. The
            // scaling is done in 64 bits, so large packages do not overflow the bar's int.
            progress_->setMaximum(total > 0 ? 1000 : 0);
            if (total > 0)
                progress_->setValue(static_cast<int>(received * 1000 / total));
        },
        [this](const QString& path, QString& error) {
            AddLine(Text(u"@Install"));
            if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
                return true;
            // The path serves as the error text, so the message can name the file that did not
            // open.
            error = path;
            return false;
        });
    SetBusy(false);
    progress_->setVisible(false);
    if (CloseIfAsked())
        return;
    // A started setup closes the window; the other outcomes leave it open with a message, and
    // "Prüfen" can be pressed again.
    switch (report.outcome) {
        case FetchOutcome::Started:
            accept();
            return;
        case FetchOutcome::Cancelled:
            AddLine(Text(u"@DOWNLOADCANCELLED"));
            break;
        case FetchOutcome::NoKey:
            AddLine(Text(u"@NOPUBLISHERKEY"));
            break;
        case FetchOutcome::BadSignature:
            AddLine(Text(u"@SIGNATUREERROR"));
            break;
        case FetchOutcome::StartFailed:
            AddLine(Text(u"@STARTERROR") + QStringLiteral(" ") + report.error);
            break;
        case FetchOutcome::NoServer:
            AddLine(Text(u"@NOSERVER"));
            break;
        default:
            AddLine(Text(u"@DownloadError") + QStringLiteral(" (") + report.error +
                    QStringLiteral(")"));
            break;
    }
}

}  // namespace quarin
