/*
 * Puts a dialog in front of a DatabaseManager that it owns by value: a stack of pages, three path
 * fields and the buttons. The accessors hand out the manager and the live widgets themselves, so a
 * caller works on the same objects as the user.
 */
#pragma once

#include <QDialog>
#include <memory>

#include "shell/database_manager.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace quarin {

struct WindowContext;
class NoticeWindow;

// The database manager "FormdbManager": five pages chosen by the buttons on
// the left; every button forwards to DatabaseManager.
class DatabaseManagerWindow final : public QDialog {
    Q_OBJECT

public:
    DatabaseManagerWindow(WindowContext& context, QString deleteCode, QWidget* parent = nullptr);
    ~DatabaseManagerWindow() override;

    DatabaseManager& Manager() { return manager_; }
    QStackedWidget* Pages() const { return pages_; }
    QLineEdit* FileField() const { return editDatei_; }
    QLineEdit* MoveFolderField() const { return editVerschieben_; }
    QLineEdit* NewFolderField() const { return editNeu_; }

protected:
    void done(int result) override;

private:
    void BuildWidgets();
    void Refresh();
    QPushButton* Button(const char* name, const QString& caption);
    void ChooseFile();
    void ChooseFolder(QLineEdit* field);

    WindowContext& context_;
    // Declared before manager_, so it is constructed earlier and destroyed later; keep that order
    // if anything in the manager comes to depend on the notice.
    std::unique_ptr<NoticeWindow> notice_;
    DatabaseManager manager_;
    bool closed_ = false;

    QStackedWidget* pages_ = nullptr;
    QLabel* labelPfad_ = nullptr;
    QLineEdit* editDatei_ = nullptr;
    QLineEdit* editVerschieben_ = nullptr;
    QLineEdit* editNeu_ = nullptr;
};

}  // namespace quarin
