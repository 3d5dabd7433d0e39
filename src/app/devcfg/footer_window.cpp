/*
 * Edits the instrument's footer lines beside a live preview and moves them between the window, the
 * instrument and files. The text fields are the only store: Lines reads them, SetLines fills them,
 * and alignment, files and transfers all go through these two. Each text change refreshes the
 * preview box, which fetches the lines through a callback. Transfers run inside RunOperation, and
 * the line count a finished one reports decides through SetLineCount which fields can be edited.
 */
#include "app/devcfg/footer_window.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/shell/window_context.h"
#include "app/shell/window_registry.h"
#include "devcfg/footer_text.h"
#include "link/instrument_link.h"
#include "link/program_link.h"
#include "shell/global_config.h"

namespace quarin {
namespace {

// The printout as the instrument's printer makes it: a grey block for the
// measurement, then the footer lines in the printer's fixed-pitch font.
class FooterPreviewBox final : public QWidget {
public:
    FooterPreviewBox(std::function<QStringList()> lines, QWidget* parent)
        : QWidget(parent), lines_(std::move(lines)) {
        setObjectName(QStringLiteral("PaintBox1"));
        font_ = QFont(QStringLiteral("Courier New"), 10);
        font_.setStyleHint(QFont::Monospace);
        // Room for 24 characters of the fixed-pitch font plus 5 pixels on each side, matching the
        // x position of 5 in paintEvent.
        setFixedWidth(QFontMetrics(font_).horizontalAdvance(QString(24, u'0')) + 10);
    }
    // Fits the height to the number of preview lines: four lines give 106 + 4 * 16 + 10 = 180
    // pixels. update() is still needed, because a changed text often leaves the height as it was
    // and would not cause a repaint.
    void Refresh() {
        const int shown = static_cast<int>(devcfg::FooterPreview(lines_()).size());
        setFixedHeight(kFirstLine + shown * kLineHeight + 10);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // The block is 91 pixels high and starts at 5, so it ends at 96, 10 pixels above the first
        // footer line.
        p.fillRect(QRect(5, 5, width() - 10, kFirstLine - 15), QBrush(Qt::gray, Qt::BDiagPattern));
        p.setFont(font_);
        int y = kFirstLine;
        for (const std::optional<QString>& line : devcfg::FooterPreview(lines_())) {
            // drawText takes the baseline, so the ascent is added to make y the top of the line.
            // An entry without a value or text draws nothing but still takes up its 16 pixels.
            if (line && !line->isEmpty())
                p.drawText(5, y + QFontMetrics(font_).ascent(), *line);
            y += kLineHeight;
        }
        p.setPen(Qt::red);
        // Marks the end of the printout. After four lines y is 170 and the red line lies at 172,
        // inside the height of 180 set by Refresh.
        p.drawLine(0, y + 2, width(), y + 2);
    }

private:
    static constexpr int kFirstLine = 106;
    static constexpr int kLineHeight = 16;
    std::function<QStringList()> lines_;
    QFont font_;
};

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

FooterWindow::FooterWindow(WindowContext& context, const LinkFactory& makeLink, bool readOnShow,
                           QWidget* parent)
    : LinkedDialog(makeLink, parent), context_(context), readOnShow_(readOnShow) {
    setObjectName(QStringLiteral("FormPrintText"));
    setWindowTitle(QStringLiteral("Drucker Fusstext"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* grid = new QGridLayout;
    for (int i = 0; i < devcfg::kFooterLines; ++i) {
        auto* label = new QLabel(QString::number(i + 1), this);
        label->setObjectName(QStringLiteral("LabelT%1").arg(i + 1));
        auto* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("EditT%1").arg(i + 1));
        field->setMaxLength(devcfg::kFooterWidth);
        QFont mono(QStringLiteral("Courier New"));
        mono.setStyleHint(QFont::Monospace);
        field->setFont(mono);
        grid->addWidget(label, i, 0);
        grid->addWidget(field, i, 1);
        fields_[static_cast<std::size_t>(i)] = field;
        controls_.push_back(field);
    }
    left->addLayout(grid);

    auto* align = new QHBoxLayout;
    const std::pair<const char*, const char*> alignments[] = {
        {"BtTextLeft", "Links"}, {"BtTextCenter", "Zentriert"}, {"BtTextRight", "Rechts"}};
    // Counts along the array above, and Align casts the number to FooterAlignment. The array order
    // must therefore match the enum: 0 is "Links", 1 "Zentriert", 2 "Rechts".
    int which = 0;
    for (const auto& [name, caption] : alignments) {
        QPushButton* b = Button(this, name, caption);
        // which is captured by value, since the loop goes on counting and the variable is gone by
        // the time of a click.
        connect(b, &QPushButton::clicked, this, [this, which] { Align(which); });
        align->addWidget(b);
        controls_.push_back(b);
        ++which;
    }
    left->addLayout(align);

    auto* transfer = new QHBoxLayout;
    QPushButton* refresh = Button(this, "BtRefresh", "Vom Gerät");
    QPushButton* send = Button(this, "BtSend", "Zum Gerät");
    auto* menuButton = new QToolButton(this);
    menuButton->setObjectName(QStringLiteral("BtMenue"));
    menuButton->setText(QStringLiteral("Datei"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(menuButton);
    QAction* load = menu->addAction(QStringLiteral("Aus Datei lesen"));
    load->setObjectName(QStringLiteral("MenuLaden"));
    QAction* save = menu->addAction(QStringLiteral("In Datei speichern"));
    save->setObjectName(QStringLiteral("MenuSpeichern"));
    menuButton->setMenu(menu);
    QPushButton* exit = Button(this, "BtExit", "Schliessen");
    for (QWidget* w : std::initializer_list<QWidget*>{refresh, send, menuButton, exit}) {
        transfer->addWidget(w);
        controls_.push_back(w);
    }
    left->addLayout(transfer);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setVisible(false);
    left->addWidget(progress_);
    layout->addLayout(left);

    auto* box = new FooterPreviewBox([this] { return Lines(); }, this);
    preview_ = box;
    layout->addWidget(box, 0, Qt::AlignTop);
    box->Refresh();

    // textChanged also fires for setText, so the preview follows a loaded file, an alignment or a
    // read from the instrument just as it follows typing.
    for (QLineEdit* field : fields_)
        connect(field, &QLineEdit::textChanged, this, [box] { box->Refresh(); });
    connect(refresh, &QPushButton::clicked, this, &FooterWindow::BtRefreshClick);
    connect(send, &QPushButton::clicked, this, &FooterWindow::BtSendClick);
    connect(load, &QAction::triggered, this, &FooterWindow::LoadFile);
    connect(save, &QAction::triggered, this, &FooterWindow::SaveFile);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
}

QString FooterWindow::Text(QStringView key) const {
    return context_.services.Text(u"FormPrintText", key);
}

QStringList FooterWindow::Lines() const {
    QStringList lines;
    for (const QLineEdit* field : fields_)
        lines << field->text();
    return lines;
}

// Fills all fields: a list that is too short empties the remaining ones, and surplus lines are
// dropped. This way no text from an earlier footer is left below a shorter one.
void FooterWindow::SetLines(const QStringList& lines) {
    for (int i = 0; i < devcfg::kFooterLines; ++i)
        fields_[static_cast<std::size_t>(i)]->setText(i < lines.size() ? lines[i] : QString());
}

// Enables the first count fields; with 2, only the fields at index 0 and 1 can be edited. A
// disabled field keeps its text, and Lines still returns it.
void FooterWindow::SetLineCount(int count) {
    for (int i = 0; i < devcfg::kFooterLines; ++i)
        fields_[static_cast<std::size_t>(i)]->setEnabled(i < count);
}

void FooterWindow::UpdateControls() {
    const bool idle = !Busy();
    for (QWidget* w : controls_) {
        // The text fields are skipped because SetLineCount governs them. Enabling them here after
        // each operation would reopen fields beyond the reported line count.
        if (qobject_cast<QLineEdit*>(w) == nullptr)
            w->setEnabled(idle);
    }
}

void FooterWindow::showEvent(QShowEvent* event) {
    LinkedDialog::showEvent(event);
    // Cleared first so that only the first showing reads from the instrument; the zero timer lets
    // this show event finish before the transfer starts.
    if (readOnShow_) {
        readOnShow_ = false;
        QTimer::singleShot(0, this, &FooterWindow::BtRefreshClick);
    }
}

void FooterWindow::BtRefreshClick() {
    RunOperation([this] {
        const devcfg::FooterTransfer read = devcfg::ReadFooterLines(Link());
        // An unfinished read leaves the fields and their enabled states untouched, so text already
        // typed is not lost.
        if (!read.done)
            return;
        SetLines(read.lines);
        SetLineCount(read.lineCount);
    });
}

void FooterWindow::BtSendClick() {
    RunOperation([this] {
        const devcfg::FooterTransfer written = devcfg::WriteFooterLines(Link(), Lines());
        // Only the number of usable lines is taken over here; the fields keep the text that was
        // sent.
        if (written.done)
            SetLineCount(written.lineCount);
    });
}

void FooterWindow::Align(int alignment) {
    SetLines(devcfg::AlignFooter(Lines(), static_cast<devcfg::FooterAlignment>(alignment)));
}

void FooterWindow::LoadFile() {
    const QString path = context_.services.prompter.ChooseOpenFile(
        Text(u"@FUSSTEXTLADEN"), Text(u"@FILTERPFT"), context_.config.DocumentsFolder);
    if (path.isEmpty())
        return;
    const std::optional<QStringList> lines = devcfg::ReadFooterFile(path);
    // No value means the file could not be read. An empty list, in contrast, is accepted and
    // clears the fields.
    if (!lines) {
        context_.services.prompter.ShowError(Text(u"@DATEILESEFEHLER"));
        return;
    }
    SetLines(*lines);
}

void FooterWindow::SaveFile() {
    QString path = context_.services.prompter.ChooseSaveFile(
        Text(u"@FUSSTEXTSPEICHERN"), Text(u"@FILTERPFT"), context_.config.DocumentsFolder);
    if (path.isEmpty())
        return;
    // A name without an extension gets one, so "fuss" becomes "fuss.PFT"; one typed by the user is
    // kept.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".PFT");
    if (!devcfg::WriteFooterFile(path, Lines()))
        context_.services.prompter.ShowError(Text(u"@DATEISCHREIBFEHLER"));
}

void RegisterFooterWindow(WindowRegistry& registry) {
    registry.Register(
        {WindowEntry::FooterText, QStringLiteral("FormPrintText"), WindowKind::ModalDialog,
         [](WindowContext& context) -> std::unique_ptr<QWidget> {
             const Services& services = context.services;
             // The final true makes the window read the footer from the instrument when it is
             // first shown. The factory holds the services by reference, so they must outlive the
             // window.
             return std::make_unique<FooterWindow>(
                 context, [&services](Pump& pump) { return MakeInstrumentLink(services, pump); },
                 true);
         }});
}

}  // namespace quarin
