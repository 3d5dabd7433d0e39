/*
 * Loads a picture from a file, fits it for the instrument's start screen and sends it, or a buffer
 * that erases the logo, over the link. Loading just fills logo_; sending and erasing both hand a
 * buffer to Transfer, which opens the port, then the bridge pins, and then runs the transfer
 * inside RunOperation. Two flags steer that run: transferring_ enables "Abbruch" and changes what
 * Escape does, while abortRequested_ is read by the transfer through a callback. UpdateControls
 * derives the button states from Busy(), logo_ and transferring_.
 */
#include "app/devcfg/logo_window.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/window_context.h"
#include "app/shell/window_registry.h"
#include "devcfg/logo_image.h"
#include "devcfg/logo_transfer.h"
#include "link/bridge_pins.h"
#include "link/instrument_link.h"
#include "link/program_link.h"
#include "shell/global_config.h"

namespace quarin {
namespace {

// A null hint leaves the button without a tooltip. Caption and hint are read as UTF-8, the object
// name as Latin-1.
QPushButton* Button(QWidget* parent, const char* name, const char* caption, const char* hint) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    if (hint != nullptr)
        button->setToolTip(QString::fromUtf8(hint));
    return button;
}

// The word is looked up; the patterns are what this build can read.
QString ImageFilter(const QString& word) {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    // With the word "Bilder" and the formats png and jpg this gives "Bilder (*.png *.jpg)", the
    // form Qt's file dialogs expect.
    return word + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

}  // namespace

LogoWindow::LogoWindow(WindowContext& context, const LinkFactory& makeLink, QWidget* parent)
    : LinkedDialog(makeLink, parent), context_(context) {
    setObjectName(QStringLiteral("FormEditLogo"));
    setWindowTitle(QStringLiteral("Logo for start screen"));
    AllowAbortDuringOperations();
    auto* layout = new QVBoxLayout(this);
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("ImageLogo"));
    // The two extra pixels leave room for the box frame, one on each side, so that it does not
    // cover the edge of the logo.
    picture_->setFixedSize(devcfg::kLogoSize + 2, devcfg::kLogoSize + 2);
    picture_->setFrameShape(QFrame::Box);
    picture_->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture_, 0, Qt::AlignHCenter);
    info_ = new QLabel(QStringLiteral("-"), this);
    info_->setObjectName(QStringLiteral("LabelInfo"));
    layout->addWidget(info_, 0, Qt::AlignHCenter);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setVisible(false);
    layout->addWidget(progress_);

    auto* buttons = new QHBoxLayout;
    load_ = Button(this, "BtCopy", "Load", "Load logo from file");
    send_ = Button(this, "btSenden", "Send", "Send logo file to device");
    clear_ = Button(this, "BtClear", "Delete", "Delete logo in device");
    abort_ = Button(this, "BtAbbruch", "Abbruch", nullptr);
    close_ = Button(this, "Btclose", "Close", nullptr);
    for (QPushButton* b : {load_, send_, clear_, abort_, close_})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(load_, &QPushButton::clicked, this, &LogoWindow::BtCopyClick);
    connect(send_, &QPushButton::clicked, this, &LogoWindow::BtSendenClick);
    connect(clear_, &QPushButton::clicked, this, &LogoWindow::BtClearClick);
    connect(abort_, &QPushButton::clicked, this, &LogoWindow::BtAbbruchClick);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    // The bar mirrors the link's display state. The maximum is set before the value, and the value
    // is capped, because QProgressBar ignores a value beyond its range: 120 of 100 is shown as
    // 100.
    Link().SetChangeListener([this] {
        const InstrumentDisplay& d = Link().Display();
        progress_->setVisible(d.ProgressVisible);
        progress_->setMaximum(d.ProgressMaximum);
        progress_->setValue(std::min(d.ProgressValue, d.ProgressMaximum));
    });
    // Gives the first button state: with no picture loaded, "Send" starts disabled.
    UpdateControls();
}

QString LogoWindow::Text(QStringView key) const {
    return context_.services.Text(u"FormEditLogo", key);
}

// "Send" also needs a loaded logo, "Delete" does not. "Abbruch" follows transferring_ and not
// Busy(), so it stays disabled while the port is still being opened.
void LogoWindow::UpdateControls() {
    const bool idle = !Busy();
    load_->setEnabled(idle);
    send_->setEnabled(idle && !logo_.isNull());
    clear_->setEnabled(idle);
    close_->setEnabled(idle);
    abort_->setEnabled(transferring_);
}

bool LogoWindow::LoadPicture(const QString& path) {
    QImageReader reader(path);
    // Applies the orientation stored in the file, so that a photo taken sideways is fitted
    // upright.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    // On failure logo_ and the preview keep the picture loaded before, which can still be sent.
    if (picture.isNull()) {
        context_.services.prompter.ShowError(Text(u"@BILDNICHTLESBAR").arg(path));
        return false;
    }
    QSize fitted;
    logo_ = devcfg::FitLogo(picture, &fitted);
    info_->setText(QStringLiteral("%1 x %2 → %3 x %4")
                       .arg(picture.width())
                       .arg(picture.height())
                       .arg(fitted.width())
                       .arg(fitted.height()));
    picture_->setPixmap(QPixmap::fromImage(logo_));
    // logo_ is set now, so "Send" can become available.
    UpdateControls();
    return true;
}

void LogoWindow::BtCopyClick() {
    const QString path = context_.services.prompter.ChooseOpenFile(
        Text(u"@LOGOLADEN"), ImageFilter(Text(u"@FILTERBILDER")), context_.config.DocumentsFolder);
    if (!path.isEmpty())
        LoadPicture(path);
}

// The buffer is captured by reference: the lambda has to finish before RunOperation returns, as
// both callers pass a temporary.
void LogoWindow::Transfer(const QByteArray& buffer) {
    // Cleared before the start, otherwise an abort from an earlier transfer would count for this
    // one.
    abortRequested_ = false;
    RunOperation([this, &buffer] {
        if (!Link().OpenInstrumentPort())
            return;
        QString why;
        // The result is not tested here: TransferLogo receives the pointer together with the text
        // in why. The pins stay owned by this lambda until it ends.
        const std::unique_ptr<BridgePins> pins = OpenBridgePins(Link().PortPath(), &why);
        transferring_ = true;
        // Called by hand because changing transferring_ alone does not enable "Abbruch".
        UpdateControls();
        devcfg::TransferLogo(Link(), pins.get(), why, buffer, [this] { return abortRequested_; });
        transferring_ = false;
    });
}

void LogoWindow::BtSendenClick() {
    if (!logo_.isNull())
        Transfer(devcfg::LogoBuffer(logo_));
}

// Erasing takes the same path as sending, just with another buffer, and needs no loaded picture.
void LogoWindow::BtClearClick() {
    if (context_.services.prompter.AskYesNo(Text(u"@LOGOLOESCHEN")))
        Transfer(devcfg::EraseBuffer());
}

void LogoWindow::reject() {
    // Escape during a transfer is "Abbruch".
    if (transferring_) {
        // Raises the flag and keeps the dialog open; the transfer sees it at its next query, and
        // the user closes the window afterwards.
        abortRequested_ = true;
        return;
    }
    LinkedDialog::reject();
}

void RegisterLogoWindow(WindowRegistry& registry) {
    registry.Register(
        {WindowEntry::InstrumentLogo, QStringLiteral("FormEditLogo"), WindowKind::ModalDialog,
         [](WindowContext& context) -> std::unique_ptr<QWidget> {
             const Services& services = context.services;
             return std::make_unique<LogoWindow>(
                 context, [&services](Pump& pump) { return MakeInstrumentLink(services, pump); });
         }});
}

}  // namespace quarin
