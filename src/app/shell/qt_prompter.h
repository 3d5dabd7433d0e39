#pragma once

#include "base/prompter.h"

class QWidget;

namespace quarin {

class LanguageService;

// The program's dialogs behind the Prompter seam.
class QtPrompter final : public Prompter {
public:
    explicit QtPrompter(const LanguageService& language) : language_(language) {}

    void ShowError(const QString& text) override;
    void ShowInfo(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    QString AskText(const QString& title, const QString& prompt,
                    const QString& defaultText) override;
    QStringList ChooseOpenFiles(const QString& title, const QString& filter,
                                const QString& folder) override;
    QString ChooseOpenFile(const QString& title, const QString& filter,
                           const QString& folder) override;
    QString ChooseSaveFile(const QString& title, const QString& filter,
                           const QString& proposedPath) override;

private:
    const LanguageService& language_;
};

// The window dialogs are shown over: the start window while it shows, else
// the active window, else the main one.
QWidget* DialogParent();

}  // namespace quarin
