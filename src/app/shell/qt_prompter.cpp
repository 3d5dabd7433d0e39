/*
 * Turns each prompter call into one dialog built on the spot. The parent is looked up anew by
 * DialogParent for every call, because the fitting window changes between start-up and normal
 * work.
 */
#include "app/shell/qt_prompter.h"

#include <QApplication>
#include <QFileDialog>

#include "app/shell/input_dialog.h"
#include "app/shell/message_dialog.h"

namespace quarin {

QWidget* DialogParent() {
    // While start-up runs, the start window stays on top of everything; a
    // question of a start step must sit on it, or it would hide behind it.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // Visibility is tested too, as a closed start window can still be among the top-level
        // widgets.
        if (top->objectName() == QStringLiteral("FormStart") && top->isVisible())
            return top;
    }
    // Null when no window of the program has the focus, for example while another program is in
    // front.
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QStringLiteral("FormMain") && top->isVisible())
            return top;
    }
    return nullptr;
}

void QtPrompter::ShowError(const QString& text) {
    MessageDialog(MessageKind::Error, text, language_, DialogParent()).Run();
}

void QtPrompter::ShowInfo(const QString& text) {
    MessageDialog(MessageKind::Info, text, language_, DialogParent()).Run();
}

bool QtPrompter::AskYesNo(const QString& text) {
    return MessageDialog(MessageKind::Question, text, language_, DialogParent()).Run();
}

QString QtPrompter::AskText(const QString& title, const QString& prompt,
                            const QString& defaultText) {
    return InputDialog(title, prompt, defaultText, language_, DialogParent()).Run();
}

QString QtPrompter::ChooseOpenFile(const QString& title, const QString& filter,
                                   const QString& folder) {
    // Qt takes the folder before the filter, the reverse of this method's order; both are strings,
    // so the compiler would not notice a swap. Cancelling gives an empty string.
    return QFileDialog::getOpenFileName(DialogParent(), title, folder, filter);
}

QStringList QtPrompter::ChooseOpenFiles(const QString& title, const QString& filter,
                                        const QString& folder) {
    // Cancelling gives an empty list.
    return QFileDialog::getOpenFileNames(DialogParent(), title, folder, filter);
}

QString QtPrompter::ChooseSaveFile(const QString& title, const QString& filter,
                                   const QString& proposedPath) {
    // The proposed path may end in a file name, which the dialog then offers.
    return QFileDialog::getSaveFileName(DialogParent(), title, proposedPath, filter);
}

}  // namespace quarin
