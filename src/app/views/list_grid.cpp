/*
 * Supplies the parts that table views share: close and help buttons, grid settings, the marked
 * rows, column widths and the record navigation. The functions keep no state of their own. Buttons
 * are owned by the widget passed in and act through signal connections that end with the view or
 * the grid.
 */
#include "app/views/list_grid.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

#include "app/shell/window_context.h"

namespace quarin {

// The view is the context object of the connection, so the handler is gone once the view is. The
// workspace is captured by reference and must outlive the view.
void AddViewCloseButton(QWidget* view, QBoxLayout* bar, Workspace& workspace) {
    auto* button = new QToolButton(view);
    button->setObjectName(QStringLiteral("BtClose"));
    button->setText(QStringLiteral("✕"));
    button->setToolTip(QStringLiteral("Schliessen"));
    bar->addWidget(button);
    QObject::connect(button, &QToolButton::clicked, view,
                     [view, &workspace] { workspace.CloseView(view); });
}

void AddViewHelpButton(QWidget* view, QBoxLayout* bar, Workspace& workspace, int topic) {
    auto* button = new QToolButton(view);
    button->setObjectName(QStringLiteral("btHelp"));
    button->setText(QStringLiteral("?"));
    button->setToolTip(QStringLiteral("Hilfe"));
    bar->addWidget(button);
    QObject::connect(button, &QToolButton::clicked, view,
                     [&workspace, topic] { workspace.OpenHelpTopic(topic); });
}

// Cells are read-only and a click selects the whole row, which MarkedRows relies on. With multiple
// set, Ctrl and Shift extend the selection.
void SetUpListGrid(QTableView* grid, bool multiple) {
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection
                                    : QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(22);
}

// Creates a grid without row headings. The parent owns the grid, but setModel takes no ownership,
// so the caller must keep the model alive.
QTableView* NewListGrid(QWidget* parent, const QString& name, QAbstractItemModel* model,
                        bool multiple) {
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    SetUpListGrid(grid, multiple);
    grid->verticalHeader()->hide();
    return grid;
}

// Returns the selected row numbers in ascending order, or the current row if none is selected.
// Rows 5 and 2 selected give 2, 5; no selection with row 3 current gives 3; neither gives an empty
// list. The grid must have a model, as it has no selection model before.
std::vector<int> MarkedRows(const QTableView* grid) {
    std::vector<int> rows;
    for (const QModelIndex& index : grid->selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (rows.empty() && grid->currentIndex().isValid())
        rows.push_back(grid->currentIndex().row());
    // selectedRows promises no order, so the rows are sorted here.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Only widens columns: one of 60 pixels whose heading needs 85 grows to 85, while one of 120 stays
// as it is.
void WidenColumnsToHeadings(QTableView* grid) {
    QHeaderView* header = grid->horizontalHeader();
    for (int i = 0; i < header->count(); ++i)
        header->resizeSection(i, std::max(header->sectionSize(i), header->sectionSizeHint(i)));
}

// Adds four buttons that move the grid's current row. Each click looks up the model and its row
// count afresh, so the buttons keep working after a reload or a change of model.
void AddRecordNavigation(QWidget* parent, QBoxLayout* bar, QTableView* grid) {
    enum class Move { First, Prior, Next, Last };
    const struct {
        const char* name;
        const char* hint;
        QStyle::StandardPixmap icon;
        Move move;
    } buttons[] = {{"BtFirst", "Erster Datensatz", QStyle::SP_MediaSkipBackward, Move::First},
                   {"BtPrior", "Vorheriger Datensatz", QStyle::SP_MediaSeekBackward, Move::Prior},
                   {"BtNext", "Nächster Datensatz", QStyle::SP_MediaSeekForward, Move::Next},
                   {"BtLast", "Letzter Datensatz", QStyle::SP_MediaSkipForward, Move::Last}};
    for (const auto& b : buttons) {
        auto* button = new QToolButton(parent);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setIcon(parent->style()->standardIcon(b.icon));
        button->setToolTip(QString::fromUtf8(b.hint));
        bar->addWidget(button);
        // The handler outlives the local button table, so it captures a copy of the move rather
        // than a reference to the entry.
        const Move move = b.move;
        QObject::connect(button, &QToolButton::clicked, grid, [grid, move] {
            const int rows = grid->model() ? grid->model()->rowCount() : 0;
            if (rows == 0)
                return;
            int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
            switch (move) {
                case Move::First:
                    row = 0;
                    break;
                // Prior and Next stop at the ends. With 10 rows, Next on row 9 gives min(9, 10) =
                // 9, and Prior on row 0 gives max(0, -1) = 0.
                case Move::Prior:
                    row = std::max(0, row - 1);
                    break;
                case Move::Next:
                    row = std::min(rows - 1, row + 1);
                    break;
                case Move::Last:
                    row = rows - 1;
                    break;
            }
            // NoUpdate moves the current row without changing the selection, so browsing leaves
            // the marked rows alone.
            grid->selectionModel()->setCurrentIndex(grid->model()->index(row, 0),
                                                    QItemSelectionModel::NoUpdate);
        });
    }
}

}  // namespace quarin
