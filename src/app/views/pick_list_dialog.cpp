/*
 * Lists the rows a pick request describes, narrows them by a typed filter and hands back the full
 * record of the row the user confirms. Prepare builds the state and the row model for one request,
 * Reread turns the filter controls into a new query, and Confirm stores the chosen record in
 * result_ and closes the window. Changes to the filter do not query at once: they set a countdown,
 * which the timer counts down through Tick while the window is open. QtPicker keeps one dialog and
 * sends each request through Run.
 */
#include "app/views/pick_list_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/lang/window_translation.h"
#include "app/views/list_grid.h"
#include "db/table.h"
#include "lang/language_service.h"
#include "views/row_id_model.h"

namespace quarin {
namespace {

constexpr int kInitialHeight = 420;

}  // namespace

PickListDialog::PickListDialog(const LanguageService& language, QWidget* parent)
    : QDialog(parent), language_(language) {
    setObjectName(QStringLiteral("FormSelectList"));
    setWindowTitle(QStringLiteral("Auswahl"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    filterField_ = new QComboBox(this);
    filterField_->setObjectName(QStringLiteral("ComboFilterField"));
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("EditFilter"));
    // Lets eventFilter see the double click in this edit before the edit itself handles it; the
    // grid gets the same filter for its keys.
    filter_->installEventFilter(this);
    indexLabel_ = new QLabel(QStringLiteral("Index"), this);
    indexLabel_->setObjectName(QStringLiteral("LabelIndex"));
    index_ = new QComboBox(this);
    index_->setObjectName(QStringLiteral("ComboIndex"));
    top->addWidget(filterField_);
    top->addWidget(filter_, 1);
    top->addWidget(indexLabel_);
    top->addWidget(index_);
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    auto* bar = new QVBoxLayout;
    auto* refresh = new QToolButton(this);
    refresh->setObjectName(QStringLiteral("BtRefresh"));
    refresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    refresh->setToolTip(QStringLiteral("Aktualisieren"));
    bar->addWidget(refresh);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("GridSelect"));
    SetUpListGrid(grid_, false);
    grid_->installEventFilter(this);
    AddRecordNavigation(this, bar, grid_);
    connect(refresh, &QToolButton::clicked, this, &PickListDialog::Reread);
    bar->addStretch();
    middle->addLayout(bar);
    middle->addWidget(grid_, 1);
    layout->addLayout(middle);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("BtOk"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Abbruch"), this);
    cancel_->setObjectName(QStringLiteral("BtCancel"));
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &PickListDialog::Confirm);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_, &QTableView::doubleClicked, this, &PickListDialog::Confirm);
    // textEdited reports only what the user types, not setText or clear. Code that changes the
    // text itself therefore has to set the countdown too, as eventFilter does.
    connect(filter_, &QLineEdit::textEdited, this,
            [this] { countdown_.Set(views::RefreshCountdown::kAfterTyping); });
    // Refilling the combo box in Prepare also changes its current index; filling_ keeps that from
    // starting a countdown.
    connect(filterField_, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            countdown_.Set(views::RefreshCountdown::kAfterChoice);
    });
    connect(index_, &QComboBox::currentIndexChanged, this, [this](int entry) {
        if (filling_ || !state_)
            return;
        // The choice goes into state_ first, because the later Reread builds its query from there.
        state_->ChooseIndex(entry);
        countdown_.Set(views::RefreshCountdown::kAfterChoice);
    });
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &PickListDialog::Tick);
    // finished comes after accept and reject alike, so no tick runs on a closed window.
    connect(this, &QDialog::finished, this, [this] { timer_.stop(); });
    resize(views::PickListState::kMinWindowWidth, kInitialHeight);
}

PickListDialog::~PickListDialog() = default;

void PickListDialog::Prepare(const views::PickRequest& request) {
    // Cleared first, so a cancelled pick returns nullopt and not the row of the pick before.
    result_.reset();
    countdown_.Reset();
    filling_ = true;
    filter_->clear();
    state_ = std::make_unique<views::PickListState>(request,
                                                    language_.GetText(u"FormMain", u"@AlleFelder"));
    indexLabel_->setVisible(!request.IsRange());
    index_->setVisible(!request.IsRange());

    std::vector<views::ListColumn> columns;
    for (const views::PickColumn& column : state_->Columns())
        columns.push_back({column.field, column.heading});
    auto model = std::make_unique<views::RowIdModel>(std::move(columns));
    // The view moves to the new model before the assignment to model_ destroys the old one. The
    // widths are set after this, since the header has no sections without a model.
    grid_->setModel(model.get());
    model_ = std::move(model);
    for (std::size_t i = 0; i < state_->Columns().size(); ++i) {
        if (state_->Columns()[i].width)
            grid_->setColumnWidth(static_cast<int>(i), *state_->Columns()[i].width);
    }

    filterField_->clear();
    for (const views::FilterFieldEntry& entry : state_->FilterFields())
        filterField_->addItem(entry.text);
    filterField_->setCurrentIndex(0);
    index_->clear();
    index_->addItems(state_->Indexes().entries);
    index_->setCurrentIndex(state_->Indexes().chosen);
    filling_ = false;

    // Only the width follows the request; the height stays as the user left it.
    resize(state_->WindowWidth(), height());
    setWindowTitle(request.title);
    Reread();
    timer_.start();
    // With the focus in the grid the arrow keys work at once, and letters still reach the filter
    // through eventFilter.
    grid_->setFocus();
}

std::optional<views::PickResult> PickListDialog::Run(const views::PickRequest& request) {
    Prepare(request);
    exec();
    // The view lets go of the model before it is destroyed. Without a model, Reread and Confirm
    // return early until the next Prepare.
    grid_->setModel(nullptr);
    model_.reset();
    return result_;
}

void PickListDialog::Tick() {
    if (countdown_.Tick())
        Reread();
}

void PickListDialog::Reread() {
    if (!state_ || !model_)
        return;
    ++rereads_;
    model_->SetQuery(state_->MakeQuery(filter_->text(), filterField_->currentIndex()));
    // The first hit becomes current, so typing a filter and pressing Enter picks it once the list
    // has been read.
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(0, 0));
}

void PickListDialog::Confirm() {
    // Without a current row there is nothing to hand back: OK and Enter do
    // nothing rather than confirm an empty pick (an installation 0).
    if (!model_ || !grid_->currentIndex().isValid())
        return;
    const std::int64_t rowId = model_->RowIdAt(grid_->currentIndex().row());
    // Read again from the table by row id, because the result carries every field and the list
    // only its columns.
    const std::optional<db::Record> row =
        db::Table(model_->CurrentQuery()->Db(), model_->CurrentQuery()->Def().Name()).Get(rowId);
    // A record that can no longer be fetched leaves the window open with no result.
    if (!row)
        return;
    result_ = views::PickResult::FromRow(*row);
    accept();
}

void PickListDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Confirm();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool PickListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == filter_ && event->type() == QEvent::MouseButtonDblClick) {
        filter_->clear();
        // clear() emits no textEdited, so the countdown is set by hand.
        countdown_.Set(views::RefreshCountdown::kAfterClearing);
        return true;
    }
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Only a single ASCII letter or digit moves to the filter. Arrow keys, space and control
        // characters fail the test and stay with the grid.
        if (text.size() == 1 && text[0].unicode() < 128 && text[0].isLetterOrNumber()) {
            filter_->setFocus();
            // Appended by hand because the key went to the grid: "Me" and a typed "i" give "Mei".
            // The keys after it reach the edit directly, as it now has the focus.
            filter_->setText(filter_->text() + text);
            countdown_.Set(views::RefreshCountdown::kAfterTyping);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Confirm();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QtPicker::~QtPicker() = default;

std::optional<views::PickResult> QtPicker::Pick(const views::PickRequest& request) {
    // Made at the first pick and reused for every later one.
    // No parent: the picker owns the window, and a parent that went first
    // would delete it under the picker's hands. Shown application-modal.
    if (!dialog_) {
        dialog_ = std::make_unique<PickListDialog>(language_, nullptr);
        dialog_->setWindowModality(Qt::ApplicationModal);
        // Done once, when the window is made. Prepare runs later and puts the request's own title
        // on it.
        TranslateWidgetTree(language_, dialog_.get(), QStringLiteral("FormSelectList"));
    }
    return dialog_->Run(request);
}

}  // namespace quarin
