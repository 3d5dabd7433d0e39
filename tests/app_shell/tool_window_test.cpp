#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include "app/shell/main_window.h"
#include "app/shell/window_registry.h"
#include "shell_fixture.h"

namespace quarin {
namespace {

// The language editor opens beside the main window and, while it is open,
// the dialogs the menus open do not block it.
class ToolWindowTest : public ::testing::Test, public test::ShellFixture {
protected:
    ToolWindowTest() {
        registry_.Register({WindowEntry::LanguageEditor, QStringLiteral("FormEditLang"),
                            WindowKind::ToolWindow,
                            [this](WindowContext&) -> std::unique_ptr<QWidget> {
                                ++made_;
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

}  // namespace
}  // namespace quarin
