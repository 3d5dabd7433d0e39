#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "app/shell/main_window.h"
#include "app/shell/window_registry.h"
#include "shell_fixture.h"

namespace quarin {
namespace {

// Stands in for the language editor: remembers the window it was opened at.
class RecordingEditor final : public QWidget, public WindowSelectTarget {
public:
    explicit RecordingEditor(QStringList& selected) : selected_(selected) {}
    void SelectWindow(const QString& windowName) override { selected_ << windowName; }

private:
    QStringList& selected_;
};

// The language editor opens beside the main window and, while it is open,
// the dialogs the menus open do not block it.
class ToolWindowTest : public ::testing::Test, public test::ShellFixture {
protected:
    ToolWindowTest() {
        config.ProgramMode = 3;
        registry_.Register({WindowEntry::LanguageEditor, QStringLiteral("FormEditLang"),
                            WindowKind::ToolWindow,
                            [this](WindowContext&) -> std::unique_ptr<QWidget> {
                                ++made_;
                                return std::make_unique<RecordingEditor>(selected_);
                            }});
        registry_.Register({WindowEntry::Customers, QStringLiteral("FormMDat"), WindowKind::TabView,
                            [](WindowContext&) -> std::unique_ptr<QWidget> {
                                return std::make_unique<QWidget>();
                            }});
        registry_.Register({WindowEntry::CompanyData, QStringLiteral("FormFirma"),
                            WindowKind::ModalDialog,
                            [](WindowContext&) -> std::unique_ptr<QWidget> {
                                return std::make_unique<QDialog>();
                            }});
        window_.TickTimer().stop();
        config.StartDone = true;
        window_.Timer().Tick();
    }
    static QWidget* TopLevel(const QString& name) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == name && top->isVisible())
                return top;
        }
        return nullptr;
    }

    int made_ = 0;
    QStringList selected_;
    WindowRegistry registry_;
    MainWindow window_{config, services, language, data, registry_};
};

TEST_F(ToolWindowTest, EditorOpensOnceAndDialogsBesideItDoNotBlock) {
    ASSERT_TRUE(window_.Open(WindowEntry::LanguageEditor));
    QWidget* editor = TopLevel(QStringLiteral("FormEditLang"));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isWindow());
    ASSERT_TRUE(window_.Open(WindowEntry::LanguageEditor));
    EXPECT_EQ(made_, 1);

    // Open returns at once: the dialog is shown, not run.
    ASSERT_TRUE(window_.Open(WindowEntry::CompanyData));
    QWidget* dialog = TopLevel(QStringLiteral("FormFirma"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(qobject_cast<QDialog*>(dialog)->isModal());
    dialog->close();
    editor->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TopLevel(QStringLiteral("FormEditLang")), nullptr);
}

TEST_F(ToolWindowTest, HotKeyOpensTheEditorAtTheWindowInFront) {
    // The main window in front: its own texts, or those of the view in the
    // current tab.
    EXPECT_EQ(window_.TextWindowOf(&window_), QStringLiteral("FormMain"));
    ASSERT_TRUE(window_.Open(WindowEntry::Customers));
    EXPECT_EQ(window_.TextWindowOf(nullptr), QStringLiteral("FormMDat"));
    QTest::keyClick(&window_, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(selected_, QStringList{QStringLiteral("FormMDat")});

    // A dialog in front (beside the open editor): its own name, also from a
    // control inside it; the open editor is reused.
    ASSERT_TRUE(window_.Open(WindowEntry::CompanyData));
    QWidget* dialog = TopLevel(QStringLiteral("FormFirma"));
    ASSERT_NE(dialog, nullptr);
    auto* field = new QLineEdit(dialog);
    QTest::keyClick(field, Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(selected_, (QStringList{QStringLiteral("FormMDat"), QStringLiteral("FormFirma")}));
    EXPECT_EQ(made_, 1);
    // Other keys pass.
    QTest::keyClick(field, Qt::Key_F12);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selected_.size(), 2);
    // The editor itself has no texts of its own to be opened at.
    EXPECT_EQ(window_.TextWindowOf(TopLevel(QStringLiteral("FormEditLang"))), QString());
    dialog->close();
    TopLevel(QStringLiteral("FormEditLang"))->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ToolWindowTest, HotKeyInAModalDialogOpensTheEditorBesideIt) {
    QWidget* editorParent = nullptr;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        QTest::keyClick(dialog, Qt::Key_F12, Qt::ControlModifier);
        QWidget* editor = TopLevel(QStringLiteral("FormEditLang"));
        ASSERT_NE(editor, nullptr);
        // Its parent is the dialog: only so does it take input beside it.
        editorParent = editor->parentWidget();
        editor->close();
        dialog->close();
    });
    ASSERT_TRUE(window_.Open(WindowEntry::CompanyData));
    EXPECT_EQ(selected_, QStringList{QStringLiteral("FormFirma")});
    ASSERT_NE(editorParent, nullptr);
    EXPECT_EQ(editorParent->objectName(), QStringLiteral("FormFirma"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ToolWindowTest, HotKeyDoesNothingInTheUsersMode) {
    config.ProgramMode = 1;
    QTest::keyClick(&window_, Qt::Key_F12, Qt::ControlModifier);
    window_.OpenLanguageEditorAt(QStringLiteral("FormMain"));
    EXPECT_EQ(made_, 0);
    EXPECT_EQ(TopLevel(QStringLiteral("FormEditLang")), nullptr);
}

}  // namespace
}  // namespace quarin
