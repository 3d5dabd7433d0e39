#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace quarin {

class LanguageService;

// The one-line input window "formInput".
class InputDialog final : public QDialog {
    Q_OBJECT
public:
    InputDialog(const QString& title, const QString& prompt, const QString& defaultText,
                const LanguageService& language, QWidget* parent = nullptr);

    // OK gives the field's text; any other way of closing gives ESC (27).
    QString Run();

    QLineEdit* Field() const { return field_; }

private:
    QLabel* prompt_;
    QLineEdit* field_;
};

}  // namespace quarin
