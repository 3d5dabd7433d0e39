/*
 * Offers the takeover of measurement data from RqTools or TD6Tools and the backup, restore and
 * emptying of the database in one dialog. The work itself is done by takeover_; the code here lays
 * out the widgets, passes clicks on and asks takeover_ which of the two tool buttons may be
 * pressed, at the start and again after a takeover, a restore or an emptying. A takeover goes
 * through RunTool, which locks both tool buttons and lends the window's bar to the run as its
 * progress display.
 */
#include "app/db/data_takeover_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/window_context.h"

namespace quarin {
namespace {

constexpr int kHelpTopic = 407;

// The window's own progress bar as the takeover's progress, with the
// hourglass pointer while it runs.
class BarProgress final : public Progress {
public:
    // Qt keeps override pointers on a stack, so this push needs exactly one restore, which the
    // destructor makes. A copy would restore a second time, hence the deleted copy operations.
    explicit BarProgress(QProgressBar& bar) : bar_(bar) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BarProgress() override { QApplication::restoreOverrideCursor(); }
    BarProgress(const BarProgress&) = delete;
    BarProgress& operator=(const BarProgress&) = delete;

    void StartProgress(const QString&, bool) override { bar_.setValue(0); }
    void ProgressText(const QString&) override {}
    // A negative n means one step further, any other n is the position itself: at 4, a call with
    // -1 shows 5 and a call with 10 shows 10. Events are then processed so the bar repaints during
    // the run, but mouse and key input is held back.
    void ProgressPosition(int n) override {
        bar_.setValue(n < 0 ? bar_.value() + 1 : n);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // setRange resets a bar whose old value lies outside the new range, so the value is set to 0
    // afterwards. A total of 0 gives the range 0 to 0, which Qt shows as a busy bar.
    void ProgressTotal(int total) override {
        bar_.setRange(0, total);
        bar_.setValue(0);
    }
    // The window has no cancel button, so a run is never told to stop.
    bool ProgressCancelled() const override { return false; }
    void CloseProgress() override { bar_.setValue(0); }

private:
    QProgressBar& bar_;
};

}  // namespace

DataTakeoverWindow::DataTakeoverWindow(WindowContext& context, QString deleteCode, QWidget* parent)
    : QDialog(parent),
      context_(context),
      takeover_(context.config, context.services, context.data, std::move(deleteCode)) {
    setWindowTitle(QStringLiteral("Datenimport"));
    // The widgets must exist before UpdateButtons, which reaches the tool buttons through their
    // pointers.
    BuildWidgets();
    UpdateButtons();
}

DataTakeoverWindow::~DataTakeoverWindow() = default;

void DataTakeoverWindow::BuildWidgets() {
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    auto* layout = new QVBoxLayout(this);
    btRqTools_ = button("BtRqTools", QStringLiteral("Messdaten aus RQTools"));
    btTd6Tools_ = button("BtTD6Tools", QStringLiteral("Messdaten aus TD6Tools"));
    checkUpdate_ = new QCheckBox(QStringLiteral("Update für existierende Kundennummern"), this);
    checkUpdate_->setObjectName(QStringLiteral("CheckUpdate"));
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setValue(0);
    layout->addWidget(btRqTools_);
    layout->addWidget(btTd6Tools_);
    layout->addWidget(checkUpdate_);
    layout->addWidget(bar_);

    auto* group = new QGroupBox(QStringLiteral("Datenverwaltung"), this);
    group->setObjectName(QStringLiteral("GroupDatenverwaltung"));
    auto* groupLayout = new QHBoxLayout(group);
    QPushButton* save = button("BtDatensicherung", QStringLiteral("Datensicherung"));
    QPushButton* restore = button("BtDatenruecksicherung", QStringLiteral("Datenrücksicherung"));
    QPushButton* empty = button("BtDatenbankLeeren", QStringLiteral("Datenbank leeren"));
    for (QPushButton* b : {save, restore, empty}) {
        b->setParent(group);
        groupLayout->addWidget(b);
    }
    layout->addWidget(group);

    auto* bottom = new QHBoxLayout;
    QPushButton* help = button("BtHilfe", QStringLiteral("Hilfe"));
    QPushButton* close = button("BtSchliessen", QStringLiteral("Schließen"));
    bottom->addWidget(help);
    bottom->addStretch(1);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(btRqTools_, &QPushButton::clicked, this,
            [this] { RunTool(records::PredecessorTool::RqTools); });
    connect(btTd6Tools_, &QPushButton::clicked, this,
            [this] { RunTool(records::PredecessorTool::TD6Tools); });
    connect(save, &QPushButton::clicked, this, [this] { takeover_.Upkeep().Backup(); });
    // Restoring or emptying exchanges the data under the window, so the tool buttons are asked for
    // again; a backup leaves them as they are.
    connect(restore, &QPushButton::clicked, this, [this] {
        takeover_.Upkeep().Restore();
        UpdateButtons();
    });
    connect(empty, &QPushButton::clicked, this, [this] {
        takeover_.Upkeep().Empty();
        UpdateButtons();
    });
    connect(help, &QPushButton::clicked, this,
            [this] { context_.workspace.OpenHelpTopic(kHelpTopic); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(520, 280);
}

void DataTakeoverWindow::UpdateButtons() {
    btRqTools_->setEnabled(takeover_.ToolEnabled(records::PredecessorTool::RqTools));
    btTd6Tools_->setEnabled(takeover_.ToolEnabled(records::PredecessorTool::TD6Tools));
}

void DataTakeoverWindow::RunTool(records::PredecessorTool tool) {
    // No second run may start while one waits for the pointer's events.
    btRqTools_->setEnabled(false);
    btTd6Tools_->setEnabled(false);
    {
        // The block ends the progress object, and with it the hourglass, before the buttons are
        // set again.
        BarProgress progress(*bar_);
        takeover_.Run(tool, checkUpdate_->isChecked(), progress);
    }
    // The buttons are not simply switched back on: a tool that takeover_ no longer allows after
    // the run stays disabled.
    UpdateButtons();
}

}  // namespace quarin
