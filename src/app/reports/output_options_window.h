#pragma once

#include <QDialog>

#include "reports/output_options.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace quarin {
struct Services;
}

namespace quarin::reports {

// The output options dialog ("FormOutputOptions", caption "Optionen"): four
// tabs over the settings of the output window.
class OutputOptionsWindow final : public QDialog {
    Q_OBJECT

public:
    static constexpr auto kWindowName = kOutputOptionsWindowName;

    OutputOptionsWindow(const Services& services, const OutputSettings& options,
                        QWidget* parent = nullptr);

    // The settings as the fields hold them now.
    OutputSettings Result() const;
    // Hints of controls the window translation does not reach.
    void TranslateHints();
    // "OK": a configured temp folder that does not exist is created; when
    // that fails the message is shown and the dialog stays open.
    void BtOKClick();

    QLineEdit& UserNameField() const { return *userName_; }
    QLineEdit& TempPathField() const { return *tempPath_; }
    QComboBox& ResolutionField() const { return *resolution_; }
    QComboBox& FormatField() const { return *format_; }
    QComboBox& TargetField() const { return *target_; }
    QDoubleSpinBox& OffsetTopField() const { return *offsetTop_; }
    QDoubleSpinBox& OffsetLeftField() const { return *offsetLeft_; }
    QCheckBox& PrinterDialogField() const { return *printerDialog_; }

private:
    void BuildGeneralTab(QTabWidget& tabs);
    void BuildMailTab(QTabWidget& tabs);
    void BuildExportTab(QTabWidget& tabs);
    void BuildRemoteTab(QTabWidget& tabs);
    void Load(const OutputSettings& options);
    void ChooseTempFolder();
    QString Hint(const char* key, const char* german) const;

    const Services& services_;
    OutputSettings loaded_;
    QLineEdit* userName_ = nullptr;
    QLineEdit* tempPath_ = nullptr;
    QCheckBox* printerDialog_ = nullptr;
    QDoubleSpinBox* offsetTop_ = nullptr;
    QDoubleSpinBox* offsetLeft_ = nullptr;
    QLineEdit* sender_ = nullptr;
    QPlainTextEdit* greeting_ = nullptr;
    QComboBox* resolution_ = nullptr;
    QComboBox* format_ = nullptr;
    QComboBox* target_ = nullptr;
    QLineEdit* pdfProgram_ = nullptr;
    QComboBox* pdfParameters_ = nullptr;
};

}  // namespace quarin::reports
