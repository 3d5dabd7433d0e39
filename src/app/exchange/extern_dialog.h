#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace quarin {

struct WindowContext;

// "Import Export Daten" (FormExtern): customers and installations as CSV to
// and from a file or the clipboard, and the two cloud exchange folders.
class ExternDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 204;

    explicit ExternDialog(WindowContext& context, QWidget* parent = nullptr);

    void BtImportClick();
    void BtExportClick();

protected:
    void done(int result) override;

private:
    QChar Separator(const QComboBox* list) const;
    void ChooseFolder(QLineEdit* field);

    WindowContext& context_;
    QCheckBox* importHeader_ = nullptr;
    QCheckBox* importClipboard_ = nullptr;
    QCheckBox* emptyFirst_ = nullptr;
    QComboBox* importSeparator_ = nullptr;
    QCheckBox* exportClipboard_ = nullptr;
    QCheckBox* exportQuotes_ = nullptr;
    QCheckBox* exportHeader_ = nullptr;
    QComboBox* exportSeparator_ = nullptr;
    QLineEdit* cloudExport_ = nullptr;
    QLineEdit* cloudImport_ = nullptr;
    QString shownExport_, shownImport_;
};

void RegisterExternDialog(class WindowRegistry& registry);

}  // namespace quarin
