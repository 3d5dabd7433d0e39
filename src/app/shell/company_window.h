#pragma once

#include <QDialog>

#include "shell/company_data.h"

class QCheckBox;
class QLineEdit;

namespace quarin {

struct WindowContext;

// "Firmendaten" (FormFirma): the company data printed on reports, with the
// logo file. OK writes the first `firma` row; the letterhead is reloaded
// when the window closes.
class CompanyWindow final : public QDialog {
    Q_OBJECT
public:
    // The `firma` table has its one row once this returns. Raises DbError.
    explicit CompanyWindow(WindowContext& context, QWidget* parent = nullptr);

    CompanyData Values() const;
    void ChooseLogo();
    void accept() override;

protected:
    void done(int result) override;

private:
    WindowContext& context_;
    QLineEdit* name1_ = nullptr;
    QLineEdit* name2_ = nullptr;
    QLineEdit* street_ = nullptr;
    QLineEdit* postcode_ = nullptr;
    QLineEdit* town_ = nullptr;
    QLineEdit* phone_ = nullptr;
    QLineEdit* fax_ = nullptr;
    QLineEdit* email_ = nullptr;
    QLineEdit* logo_ = nullptr;
    QCheckBox* print_ = nullptr;
    std::optional<bool> printStored_;
};

}  // namespace quarin
