#pragma once

#include <QString>
#include <QStringList>

namespace quarin {

// Every question and message goes through this seam, so core code never
// touches a widget and tests can play scripted answers.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void ShowError(const QString& text) = 0;
    virtual void ShowInfo(const QString& text) = 0;
    virtual bool AskYesNo(const QString& text) = 0;
    // OK returns the field's text; any other way of closing returns the single
    // character ESC (code 27).
    virtual QString AskText(const QString& title, const QString& prompt,
                            const QString& defaultText) = 0;
    // File choices: an empty result means the user cancelled.
    virtual QString ChooseOpenFile(const QString& title, const QString& filter,
                                   const QString& folder) = 0;
    // Several files at once (the cloud import); the one-file choice unless a
    // prompter offers more.
    virtual QStringList ChooseOpenFiles(const QString& title, const QString& filter,
                                        const QString& folder) {
        const QString file = ChooseOpenFile(title, filter, folder);
        return file.isEmpty() ? QStringList() : QStringList{file};
    }
    virtual QString ChooseSaveFile(const QString& title, const QString& filter,
                                   const QString& proposedPath) = 0;
};

inline QString EscapeAnswer() {
    return QString(QChar(27));
}

}  // namespace quarin
