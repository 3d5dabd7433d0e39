/*
 * Builds the about dialog in a small and a large form. The constructor creates the widgets, fills
 * the details text once from the configuration, and hides it along with the folder button;
 * ToggleDetails then flips both and resizes to match. No flag records the form: DetailsShown reads
 * it from the hidden state of the details box. The context is kept by reference and read again
 * when the folder button is clicked, so it must outlive the dialog.
 */
#include "app/shell/program_info_window.h"

#include <QDesktopServices>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include "app/shell/named_widgets.h"
#include "app/shell/window_context.h"
#include "base/services.h"
#include "shell/global_config.h"
#include "shell/program_info.h"

namespace quarin {
namespace {

constexpr QSize kSmall(487, 327);
constexpr QSize kLarge(700, 500);

}  // namespace

ProgramInfoWindow::ProgramInfoWindow(WindowContext& context, const QString& website,
                                     QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("Programminfo"));
    auto* layout = new QVBoxLayout(this);
    QLabel* product = NamedLabel(this, "LabelProduct", QStringLiteral("QUARIN"));
    QFont big = product->font();
    big.setPointSize(20);
    big.setBold(true);
    product->setFont(big);
    layout->addWidget(product);
    layout->addWidget(NamedLabel(this, "LabelMaker", QStringLiteral("Velmora ZEL")));
    auto* link = new QLabel(this);
    if (!website.isEmpty()) {
        // Escaping keeps a quote or an ampersand in the address from breaking the markup. The
        // pattern holds %1 twice, so one argument fills both the target and the visible text.
        const QString address = website.toHtmlEscaped();
        link->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address));
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::TextBrowserInteraction);
        link->setOpenExternalLinks(true);
    }
    layout->addWidget(link);
    // The version number is data; only the word before it is translated.
    QLabel* version = NamedLabel(this, "ValueVersion",
                                 context_.services.Text(u"FormAbout", u"@VERSION") + u' ' +
                                     ProgramVersionText(context_.config));
    layout->addWidget(version);

    details_ = Named(new QPlainTextEdit(this), "MemoDetails");
    details_->setReadOnly(true);
    details_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    details_->setPlainText(ProgramInfoLines(context_.config, context_.services).join(u'\n'));
    // Hidden explicitly before the dialog is shown, so showing the dialog does not bring the box
    // up and DetailsShown starts out false.
    details_->setVisible(false);
    layout->addWidget(details_, 1);
    explore_ = NamedButton(this, "BtExplore", QStringLiteral("Explore database folder"));
    explore_->setVisible(false);
    layout->addWidget(explore_, 0, Qt::AlignLeft);
    // While the details are hidden this stretch takes the spare height and keeps the buttons at
    // the bottom.
    layout->addStretch();

    auto* buttons = new QHBoxLayout;
    QPushButton* more = NamedButton(this, "BtDetails", QStringLiteral("Details"));
    QPushButton* ok = NamedButton(this, "BtOK", QStringLiteral("OK"));
    ok->setDefault(true);
    buttons->addWidget(more);
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    resize(kSmall);

    connect(more, &QPushButton::clicked, this, &ProgramInfoWindow::ToggleDetails);
    connect(explore_, &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(context_.config.DataFolder)); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void ProgramInfoWindow::ToggleDetails() {
    const bool show = !DetailsShown();
    details_->setVisible(show);
    explore_->setVisible(show);
    resize(show ? kLarge : kSmall);
}

bool ProgramInfoWindow::DetailsShown() const {
    // isHidden asks for the box's own state; isVisible would also be false while the dialog itself
    // is not on screen.
    return !details_->isHidden();
}

QString ProgramInfoWindow::DetailsText() const {
    return details_->toPlainText();
}

}  // namespace quarin
