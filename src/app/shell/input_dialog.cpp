/*
 * Asks the user for one line of text in a modal window. The constructor builds the prompt, the
 * field and two buttons and translates them; Run then blocks until the window closes and turns the
 * outcome into a string.
 */
#include "app/shell/input_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/lang/window_translation.h"
#include "base/prompter.h"
#include "lang/language_service.h"

namespace quarin {

InputDialog::InputDialog(const QString& title, const QString& prompt, const QString& defaultText,
                         const LanguageService& language, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("formInput"));
    setModal(true);
    prompt_ = new QLabel(prompt, this);
    prompt_->setObjectName(QStringLiteral("LabelPrompt"));
    field_ = new QLineEdit(defaultText, this);
    field_->setObjectName(QStringLiteral("EditInput"));
    field_->setMinimumWidth(320);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BtOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbruch"), this);
    cancel->setObjectName(QStringLiteral("BtAbbruch"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt_);
    layout->addWidget(field_);
    layout->addLayout(buttons);

    TranslateWidgetTree(language, this, QStringLiteral("formInput"));
    // The caller's title and prompt stand; only the buttons are translated.
    setWindowTitle(title);
    prompt_->setText(prompt);
    // With the text selected, typing replaces the default, and Enter takes it unchanged because OK
    // is the default button.
    field_->selectAll();
}

// An empty field confirmed with OK gives an empty string, so callers can tell an empty answer from
// a cancelled one.
QString InputDialog::Run() {
    return exec() == QDialog::Accepted ? field_->text() : EscapeAnswer();
}

}  // namespace quarin
