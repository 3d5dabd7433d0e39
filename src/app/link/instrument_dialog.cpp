/*
 * Shows what the instrument link reports and starts the operations on it. The link holds the
 * display data; its change listener calls Refresh, which copies the data into the labels, and
 * UpdateButtons, which decides what can be pressed. Button clicks go through RunOperation of the
 * base class, with the operations taken from the action list given to the constructor. Each
 * button's slot points into that list, so the list must stay unchanged once the widgets are built.
 */
#include "app/link/instrument_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/window_context.h"
#include "app/shell/window_registry.h"
#include "link/identification.h"
#include "link/instrument_link.h"
#include "link/program_link.h"

namespace quarin {
namespace {

constexpr int kHelpTopic = 401;

// A text that changes while operations run must not resize the dialog (its
// buttons would move under the mouse): the label takes the width it is given,
// at least `minimumChars` average characters, and cuts what is longer.
void KeepWidth(QLabel* label, int minimumChars) {
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() * minimumChars);
    // Wrapping would let a long text ask for more height and move what lies below it.
    label->setWordWrap(false);
}

// Starts with "-" until Refresh sets a value. The text can be selected, so a serial number, for
// instance, can be copied.
QLabel* ValueLabel(QWidget* parent, const char* name, int minimumChars = 18) {
    auto* label = new QLabel(QStringLiteral("-"), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    KeepWidth(label, minimumChars);
    return label;
}

QLabel* TitleLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

struct OperationButtonRow {
    InstrumentButton button;
    const char* name;
    const char* caption;  // design-time German caption, "\n" for the line break
};

// The order of the rows gives the position in the button grid; BuildWidgets fills it from left to
// right, two to a line.
constexpr OperationButtonRow kOperationButtons[] = {
    {InstrumentButton::ReadOut, "BtNeueUebernehmen", "Messdaten \nvom Gerät holen"},
    {InstrumentButton::FetchInspectors, "BtPrueferHolen", "Prüfer\nvom Gerät holen"},
    {InstrumentButton::SetClock, "BtUhr", "Uhr\nsynchronisieren"},
    {InstrumentButton::ClearMemory, "BtLeeren", "Messdatenspeicher\nleeren"},
    {InstrumentButton::SendInstallations, "BtKundensenden", "Kunden/Anlagen\nzum Gerät"},
    {InstrumentButton::SendInspectors, "BtPrueferSenden", "Prüfer\nzum Gerät"},
    {InstrumentButton::ImportXml, "BTXML", "XML Daten einlesen"},
    {InstrumentButton::ImportCloud, "BtReadFromCloud", "Cloud Daten einlesen"},
};

}  // namespace

// The order matters: BuildWidgets stores pointers into actions_, so the list is moved in first,
// and the listener is set only when the labels and buttons it touches exist. The closing Refresh
// and UpdateButtons show the reset display, since the listener was not yet set when the reset was
// made.
InstrumentDialog::InstrumentDialog(LinkFactory makeLink, std::vector<InstrumentAction> actions,
                                   WindowContext* context, QWidget* parent)
    : LinkedDialog(makeLink, parent), actions_(std::move(actions)), context_(context) {
    // The name under which the dialog is registered below; FindWindowOrFrame also searches by
    // object name.
    setObjectName(QStringLiteral("FormGer"));
    setWindowTitle(QStringLiteral("Gerätekommunikation"));
    BuildWidgets();
    Link().ResetDisplay();
    Link().SetChangeListener([this] {
        Refresh();
        UpdateButtons();
    });
    Refresh();
    UpdateButtons();
}

InstrumentDialog::~InstrumentDialog() {
    // The listener refers to this window's labels, gone before the base closes the port.
    Link().SetChangeListener({});
}

// Creates all widgets once; from then on only their contents, visibility and enabled state change.
// The object names are what the window translation builds its keys from, so renaming one cuts it
// off from its stored text.
void InstrumentDialog::BuildWidgets() {
    auto* device = new QGroupBox(QStringLiteral("Gerätedaten"), this);
    device->setObjectName(QStringLiteral("GroupGeraetedaten"));
    auto* deviceGrid = new QGridLayout(device);
    labelGeraet_ = ValueLabel(device, "LabelGeraet");
    labelSernr_ = ValueLabel(device, "LabelSernr");
    labelVersion_ = ValueLabel(device, "LabelVErsion");
    labelFormat_ = ValueLabel(device, "Labelformat");
    labelUhr_ = ValueLabel(device, "LabelUhr");
    const std::pair<QLabel*, QLabel*> deviceRows[] = {
        {TitleLabel(device, "LabelGeraetTitel", QStringLiteral("Gerät:")), labelGeraet_},
        {TitleLabel(device, "LabelSernrTitel", QStringLiteral("Seriennummer:")), labelSernr_},
        {TitleLabel(device, "LabelVersionTitel", QStringLiteral("Version:")), labelVersion_},
        {TitleLabel(device, "LabelformatTitel", QStringLiteral("Datenformat:")), labelFormat_},
        {TitleLabel(device, "LabelUhrTitel", QStringLiteral("Uhr:")), labelUhr_},
    };
    int row = 0;
    for (const auto& [title, value] : deviceRows) {
        deviceGrid->addWidget(title, row, 0);
        deviceGrid->addWidget(value, row, 1);
        ++row;
    }

    auto* memory = new QGroupBox(QStringLiteral("Speicher"), this);
    memory->setObjectName(QStringLiteral("GroupSpeicher"));
    auto* memoryGrid = new QGridLayout(memory);
    labelBrn_ = ValueLabel(memory, "LabelBrn");
    labelPrf_ = ValueLabel(memory, "Labelprf");
    labelKnd_ = ValueLabel(memory, "LabelKnd");
    labelMes_ = ValueLabel(memory, "LabelMes");
    const std::pair<QLabel*, QLabel*> memoryRows[] = {
        {TitleLabel(memory, "LabelBrnTitel", QStringLiteral("Brennstoffe:")), labelBrn_},
        {TitleLabel(memory, "LabelprfTitel", QStringLiteral("Prüfer:")), labelPrf_},
        {TitleLabel(memory, "LabelKndTitel", QStringLiteral("Kunden:")), labelKnd_},
        {TitleLabel(memory, "LabelMesTitel", QStringLiteral("Messungen:")), labelMes_},
    };
    row = 0;
    for (const auto& [title, value] : memoryRows) {
        memoryGrid->addWidget(title, row, 0);
        memoryGrid->addWidget(value, row, 1);
        ++row;
    }

    auto* left = new QVBoxLayout;
    left->addWidget(device);
    left->addWidget(memory);
    for (std::size_t i = 0; i < labelInfo_.size(); ++i) {
        // The array counts from 0 and the names from 1: LabelInfo1 is element 0.
        const QByteArray name = "LabelInfo" + QByteArray::number(static_cast<int>(i) + 1);
        labelInfo_[i] = new QLabel(this);
        labelInfo_[i]->setObjectName(QString::fromLatin1(name));
        KeepWidth(labelInfo_[i], 40);
        left->addWidget(labelInfo_[i]);
    }
    left->addStretch();
    labelStatus_ = ValueLabel(this, "LabelStatus", 40);
    left->addWidget(labelStatus_);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("Progress"));
    // Shown and hidden during operations, always in the same place.
    QSizePolicy keepPlace = progress_->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    progress_->setSizePolicy(keepPlace);
    progress_->setVisible(false);
    left->addWidget(progress_);

    auto* buttons = new QGridLayout;
    btInfoHolen_ = AddButton("BtInfoHolen", QStringLiteral("Info"));
    connect(btInfoHolen_, &QPushButton::clicked, this, &InstrumentDialog::BtInfoHolenClick);
    buttons->addWidget(btInfoHolen_, 0, 0);
    // Info has cell 0, so counting goes on at 1: ReadOut (1) lands in row 0, column 1,
    // FetchInspectors (2) in row 1, column 0, and ImportCloud (8) in row 4, column 0.
    int index = 1;
    for (const OperationButtonRow& entry : kOperationButtons) {
        QPushButton* button = AddButton(entry.name, QString::fromUtf8(entry.caption));
        ButtonSlot slot{button, nullptr};
        // Runs through the whole list without stopping, so the last action for a button is the one
        // used.
        for (const InstrumentAction& action : actions_) {
            if (action.button == entry.button)
                slot.action = &action;
        }
        if (slot.action) {
            // The click handler copies the pointer, not the action, and so relies on actions_
            // keeping its elements in place.
            const InstrumentAction* action = slot.action;
            connect(button, &QPushButton::clicked, this, [this, action] { RunAction(*action); });
        }
        // Entered even without an action, so that UpdateButtons reaches the button and keeps it
        // disabled.
        operationButtons_[entry.button] = slot;
        buttons->addWidget(button, index / 2, index % 2);
        ++index;
    }

    btHelp_ = AddButton("btHelp", QStringLiteral("?"));
    btHelp_->setToolTip(QStringLiteral("Hilfe"));
    connect(btHelp_, &QPushButton::clicked, this, &InstrumentDialog::HelpClick);
    btClose_ = AddButton("BtClose", QStringLiteral("OK"));
    btClose_->setToolTip(QStringLiteral("Schliessen"));
    connect(btClose_, &QPushButton::clicked, this, &QDialog::close);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btHelp_);
    bottom->addStretch();
    bottom->addWidget(btClose_);

    auto* right = new QVBoxLayout;
    right->addLayout(buttons);
    right->addStretch();
    right->addLayout(bottom);

    auto* main = new QHBoxLayout(this);
    // Extra width goes to the left side with the texts; the button column keeps its own.
    main->addLayout(left, 1);
    main->addLayout(right);
}

QPushButton* InstrumentDialog::AddButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    // Push buttons in a dialog are auto-default otherwise, and Enter could then start an operation
    // by accident.
    button->setAutoDefault(false);
    button->setMinimumHeight(44);
    return button;
}

// Only reads the link's display, so it can run at any time after BuildWidgets, also in the middle
// of an operation.
void InstrumentDialog::Refresh() {
    const InstrumentDisplay& d = Link().Display();
    labelGeraet_->setText(d.Device);
    labelSernr_->setText(d.SerialNumber);
    labelVersion_->setText(d.Firmware);
    labelFormat_->setText(d.DataFormat);
    labelUhr_->setText(d.Clock);
    labelBrn_->setText(d.Fuels);
    labelPrf_->setText(d.Inspectors);
    labelKnd_->setText(d.Customers);
    labelMes_->setText(d.Measurements);
    for (std::size_t i = 0; i < labelInfo_.size(); ++i)
        labelInfo_[i]->setText(d.Info[i]);
    labelStatus_->setText(d.Status);
    // What a cut line held in full.
    labelStatus_->setToolTip(d.Status);
    progress_->setVisible(d.ProgressVisible);
    progress_->setMaximum(d.ProgressMaximum);
    // The maximum is set first, and the value is capped to it because QProgressBar ignores a value
    // outside its range: 120 of 100 shows as 100 instead of leaving the bar at its old position.
    progress_->setValue(std::min(d.ProgressValue, d.ProgressMaximum));
}

// A button needs three things: no operation running, an action in its slot, and an `available`
// that is empty or returns true. The conditions are tested afresh on each call, so a database
// opened or closed in between is noticed.
void InstrumentDialog::UpdateButtons() {
    const bool idle = !Busy();
    btInfoHolen_->setEnabled(idle);
    btClose_->setEnabled(idle);
    // The start file is left empty because this context serves only the `available` checks.
    InstrumentActionContext context{Link(), context_, this, QString()};
    for (auto& [button, slot] : operationButtons_) {
        const bool usable =
            slot.action && (!slot.action->available || slot.action->available(context));
        slot.button->setEnabled(idle && usable);
    }
}

// Clears the info lines inside the operation, so messages of the previous one do not stand beside
// the new ones. The context lives on the stack for the length of the call; an action must not keep
// a reference to it.
void InstrumentDialog::RunAction(const InstrumentAction& action, const QString& startFile) {
    RunOperation([&] {
        for (QString& line : Link().Display().Info)
            line.clear();
        InstrumentActionContext context{Link(), context_, this, startFile};
        action.run(context);
    });
    // Needed after the operation has returned, when the buttons disabled during it can be used
    // again and its outcome may have changed what is available.
    UpdateButtons();
}

void InstrumentDialog::ImportStartFile(const QString& path) {
    // From a zero timer, so the import runs inside the dialog's own loop.
    QTimer::singleShot(0, this, [this, path] {
        // BuildWidgets has entered a slot for every row of kOperationButtons, so this lookup finds
        // an existing one and adds nothing.
        const ButtonSlot& slot = operationButtons_[InstrumentButton::ImportCloud];
        if (slot.action)
            RunAction(*slot.action, path);
        // Comes after the import has returned; without an import action the dialog just closes.
        close();
    });
}

void InstrumentDialog::BtInfoHolenClick() {
    RunOperation([this] { RunInfo(Link()); });
    UpdateButtons();
}

void InstrumentDialog::HelpClick() {
    // The context is null when the dialog is built alone, and the help button then does nothing.
    if (context_)
        context_->workspace.OpenHelpTopic(kHelpTopic);
}

// Registers a factory, so the dialog, its link and its action list are built anew for each
// opening. The context is passed on as a pointer and must outlive the dialog.
void RegisterInstrumentDialog(WindowRegistry& registry) {
    registry.Register(
        {WindowEntry::InstrumentDialog, QStringLiteral("FormGer"), WindowKind::ModalDialog,
         [](WindowContext& context) -> std::unique_ptr<QWidget> {
             // The link factory captures this reference, so the services must exist for as long as
             // the factory can be called.
             const Services& services = context.services;
             return std::make_unique<InstrumentDialog>(
                 [&services](Pump& pump) { return MakeInstrumentLink(services, pump); },
                 AllInstrumentActions(), &context);
         }});
}

}  // namespace quarin
