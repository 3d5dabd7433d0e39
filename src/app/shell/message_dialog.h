#pragma once

#include <QDialog>

#include "shell/message_layout.h"

class QLabel;
class QPushButton;
class QFrame;

namespace quarin {

class LanguageService;

// The message dialog "FormDialogs": error, information or question, laid
// out around its text. A new one is made for every message.
class MessageDialog final : public QDialog {
    Q_OBJECT
public:
    MessageDialog(MessageKind kind, const QString& text, const LanguageService& language,
                  QWidget* parent = nullptr);

    // Runs modally; true when Yes (question) or OK closed it.
    bool Run();

    const MessageLayout& Layout() const { return layout_; }
    QLabel* Label() const { return label_; }
    QPushButton* YesButton() const { return yes_; }
    QPushButton* NoButton() const { return no_; }
    QPushButton* OkButton() const { return ok_; }

private:
    MessageKind kind_;
    MessageLayout layout_;
    QFrame* panel_;
    QLabel* icon_;
    QLabel* label_;
    QPushButton* no_;
    QPushButton* yes_;
    QPushButton* ok_;
};

// Whether the language editor is open: then the dialogs keep the texts set
// by their callers instead of translating themselves.
bool LanguageEditorOpen();

}  // namespace quarin
