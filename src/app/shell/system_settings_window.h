#pragma once

#include <QDialog>

#include "shell/system_settings.h"

class QCheckBox;
class QLabel;
class QSpinBox;

namespace quarin {

struct WindowContext;

// "Systemeinstellungen" (Formsysini): numbering of customers and
// installations, the address rule, and the renumbering of what is stored.
class SystemSettingsWindow final : public QDialog {
    Q_OBJECT
public:
    explicit SystemSettingsWindow(WindowContext& context, QWidget* parent = nullptr);

    SystemSettingsValues Values() const;
    void SetValues(const SystemSettingsValues& values);
    bool WarningShown() const;
    // "Nummern neu formatieren".
    void Renumber();
    void accept() override;

private:
    QString Text(QStringView key) const;
    bool TakeValues();

    WindowContext& context_;
    QCheckBox* numeric_ = nullptr;
    QSpinBox* customerDigits_ = nullptr;
    QSpinBox* installationDigits_ = nullptr;
    QCheckBox* takeAddress_ = nullptr;
    QLabel* warning_ = nullptr;
};

}  // namespace quarin
