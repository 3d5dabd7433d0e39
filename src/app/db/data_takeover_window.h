#pragma once

#include <QDialog>

#include "shell/data_takeover.h"

class QCheckBox;
class QProgressBar;
class QPushButton;

namespace quarin {

struct WindowContext;

// The takeover window "FormImport": the data of RqTools and TD6Tools, and
// the upkeep buttons it shares with the database manager.
class DataTakeoverWindow final : public QDialog {
    Q_OBJECT

public:
    DataTakeoverWindow(WindowContext& context, QString deleteCode, QWidget* parent = nullptr);
    ~DataTakeoverWindow() override;

    QPushButton* RqToolsButton() const { return btRqTools_; }
    QPushButton* Td6ToolsButton() const { return btTd6Tools_; }
    QCheckBox* UpdateBox() const { return checkUpdate_; }
    void RunTool(records::PredecessorTool tool);

private:
    void BuildWidgets();
    void UpdateButtons();

    WindowContext& context_;
    DataTakeover takeover_;
    QPushButton* btRqTools_ = nullptr;
    QPushButton* btTd6Tools_ = nullptr;
    QCheckBox* checkUpdate_ = nullptr;
    QProgressBar* bar_ = nullptr;
};

}  // namespace quarin
