#pragma once

#include <QDialog>
#include <vector>

#include "shell/login_table.h"

class QCheckBox;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace quarin {

struct WindowContext;

// "Anmeldung" (FormAnmeldetab): the log-in names with their passwords and
// the switch "Anmeldung aktivieren", which cannot stay on without a row that
// has both a name and a password.
class LoginTableWindow final : public QDialog {
    Q_OBJECT
public:
    // Raises DbError.
    explicit LoginTableWindow(WindowContext& context, QWidget* parent = nullptr);

    void BtNeuClick();
    void BtLoeschenClick();
    void BtPasswortClick();
    void ConfirmPassword();
    int RowCount() const;
    void SelectRow(int row);

protected:
    void done(int result) override;

private:
    QString Text(QStringView key) const;
    void Reload(std::int64_t selectRowId);
    void ShowCurrent();
    void PostEdits();
    std::int64_t CurrentRowId() const;

    WindowContext& context_;
    LoginTable table_;
    std::vector<LoginRow> rows_;
    QTableWidget* grid_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* firstName_ = nullptr;
    QLineEdit* lastName_ = nullptr;
    QCheckBox* enabled_ = nullptr;
    QWidget* passwordPanel_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* repeat_ = nullptr;
};

}  // namespace quarin
