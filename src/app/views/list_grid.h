#pragma once

#include <QString>
#include <vector>

class QAbstractItemModel;
class QBoxLayout;
class QTableView;
class QWidget;

namespace quarin {

class Workspace;

// The close button at the left of a view's bar: it closes the view as its
// tab's close button does (a view that guards its closing is asked first).
void AddViewCloseButton(QWidget* view, QBoxLayout* bar, Workspace& workspace);

// The help button at the right of a view's bar: it opens the view's help topic.
void AddViewHelpButton(QWidget* view, QBoxLayout* bar, Workspace& workspace, int topic);

// The grids of the lists: whole rows selected, no editing in the cells,
// compact rows; several rows may be marked where `multiple`.
void SetUpListGrid(QTableView* grid, bool multiple);

// A list grid named `name` over `model`, set up as above, without row
// numbers at the left.
QTableView* NewListGrid(QWidget* parent, const QString& name, QAbstractItemModel* model,
                        bool multiple);

// The rows marked in a grid, top to bottom; the current row alone when none
// is marked.
std::vector<int> MarkedRows(const QTableView* grid);

// Each column at least as wide as its heading: for a grid without a stored
// layout, once its headings are translated (when the view first shows).
void WidenColumnsToHeadings(QTableView* grid);

// The record navigation of a left bar ("Erster Datensatz" ... "Letzter
// Datensatz"): four buttons that move the grid's current row.
void AddRecordNavigation(QWidget* parent, QBoxLayout* bar, QTableView* grid);

}  // namespace quarin
