#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/shell/help_window.h"
#include "app/shell/main_window.h"
#include "app/shell/window_registry.h"
#include "shell_fixture.h"
#include "shipped_window_texts.h"

namespace quarin {
namespace {

// A view with one label whose text the language switch must change; it
// counts how often it was asked whether it may close, and stays while
// `refuse` is set.
class FakeView final : public QWidget, public CloseGuard {
public:
    // Only pointers are kept, so all views share one counter and one flag, and both must outlive
    // every view.
    FakeView(int* closes, const bool* refuse) : closes_(closes), refuse_(refuse) {
        auto* label = new QLabel(QStringLiteral("Kunden"), this);
        label->setObjectName(QStringLiteral("LabelTitle"));
        (new QVBoxLayout(this))->addWidget(label);
    }
    QString Title() const { return findChild<QLabel*>(QStringLiteral("LabelTitle"))->text(); }
    bool MayClose() override {
        // Counts before answering, so refused requests are included in the totals the tests
        // compare.
        ++*closes_;
        return !*refuse_;
    }

private:
    int* closes_;
    const bool* refuse_;
};

class MainWindowTest : public ::testing::Test, public test::ShellFixture {
protected:
    // The body runs after window_ has been constructed, so the window was built with a registry
    // that was still empty. The tests rely on the entries being looked up later, not copied at
    // construction.
    MainWindowTest() {
        Text(QStringLiteral("FormMain"), QStringLiteral("BtCustomer_C"),
             {"Kunden und||Anlagen", "Customers and||installations", "Clienti", "Clientes",
              "Clients", "Clienti"});
        Text(QStringLiteral("FormMain"), QStringLiteral("MenuSprache_C"),
             {"Sprache", "Language", "Lingua", "Idioma", "Langue", "Lingua"});
        Text(QStringLiteral("FormMDat"), QStringLiteral("LabelTitle_C"),
             {"Kunden", "Customers", "Clienti", "Clientes", "Clients", "Clienti"});
        Text(QStringLiteral("FormMDat"), QStringLiteral("FormMDat_C"),
             {"Kunden", "Customers", "Clienti", "Clientes", "Clients", "Clienti"});
        for (auto [entry, name] : {std::pair{WindowEntry::Customers, "FormMDat"},
                                   std::pair{WindowEntry::Measurements, "FrameMess"},
                                   std::pair{WindowEntry::Inspectors, "FramePruefer"},
                                   std::pair{WindowEntry::Sync, "FrameAbgleich"}}) {
            // The name given here becomes the window name under which the view's texts are found,
            // and OpenViewNames returns it.
            registry_.Register({entry, QString::fromLatin1(name), WindowKind::TabView,
                                [this](WindowContext&) -> std::unique_ptr<QWidget> {
                                    return std::make_unique<FakeView>(&closes_, &refuse_);
                                }});
        }
    }

    void FinishStartUp() {
        config.StartDone = true;
        // The flag alone changes nothing on screen; the tick is what makes the window notice it
        // and release the data work.
        window_.Timer().Tick();
    }
    QStringList TabNames() const {
        QStringList names;
        for (int i = 0; i < window_.WorkspaceTabs()->count(); ++i)
            names << window_.WorkspaceTabs()->widget(i)->objectName();
        return names;
    }

    // Counter, flag and registry are declared before window_ and so are destroyed after it, while
    // views it still holds may point at them.
    int closes_ = 0;
    bool refuse_ = false;
    WindowRegistry registry_;
    MainWindow window_{config, services, language, data, registry_};
};

TEST_F(MainWindowTest, DataWorkWaitsForTheEndOfStartUp) {
    // Stopping the timer keeps a real tick from slipping in between the checks before and after
    // start-up. The same holds for the tests below.
    window_.TickTimer().stop();
    EXPECT_FALSE(window_.DataGroup()->isVisibleTo(&window_));
    EXPECT_FALSE(window_.InstrumentGroup()->isVisibleTo(&window_));
    EXPECT_FALSE(window_.ConfigurationMenu()->isEnabled());
    EXPECT_FALSE(window_.DataMenu()->isEnabled());
    EXPECT_FALSE(window_.LanguageMenu()->isEnabled());
    FinishStartUp();
    EXPECT_TRUE(window_.DataGroup()->isVisibleTo(&window_));
    EXPECT_TRUE(window_.InstrumentGroup()->isVisibleTo(&window_));
    EXPECT_TRUE(window_.ConfigurationMenu()->isEnabled());
    EXPECT_TRUE(window_.DataMenu()->isEnabled());
    EXPECT_TRUE(window_.LanguageMenu()->isEnabled());
}

TEST_F(MainWindowTest, OnlyRegisteredEntriesAreEnabled) {
    window_.TickTimer().stop();
    FinishStartUp();
    EXPECT_TRUE(window_.EntryButton(WindowEntry::Customers)->isEnabled());
    EXPECT_TRUE(window_.EntryButton(WindowEntry::Sync)->isEnabled());
    // Start-up is over here, so an entry still disabled is one without a registration. Opening
    // such an entry fails with false instead of showing an empty tab.
    EXPECT_FALSE(window_.EntryButton(WindowEntry::InstrumentDialog)->isEnabled());
    EXPECT_FALSE(window_.EntryAction(WindowEntry::DatabaseManager)->isEnabled());
    EXPECT_FALSE(window_.Open(WindowEntry::DatabaseManager));
}

TEST_F(MainWindowTest, TabsTakeTheLargestNumberPlusOne) {
    window_.TickTimer().stop();
    FinishStartUp();
    EXPECT_FALSE(window_.WorkspaceTabs()->isVisibleTo(&window_));
    window_.Open(WindowEntry::Customers);
    window_.Open(WindowEntry::Measurements);
    window_.Open(WindowEntry::Inspectors);
    EXPECT_EQ(TabNames(), (QStringList{"T01", "T02", "T03"}));
    EXPECT_TRUE(window_.WorkspaceTabs()->isVisibleTo(&window_));

    window_.CloseView(window_.OpenView(WindowEntry::Measurements));
    EXPECT_EQ(closes_, 1);
    // The view no longer counts as open right after CloseView, although its tab is removed only by
    // the next tick.
    EXPECT_EQ(window_.OpenView(WindowEntry::Measurements), nullptr);
    window_.Timer().Tick();
    EXPECT_EQ(TabNames(), (QStringList{"T01", "T03"}));
    window_.Open(WindowEntry::Sync);
    // T02 is free again, but the number is the largest in use plus one: with T01 and T03 open the
    // next is T04.
    EXPECT_EQ(TabNames(), (QStringList{"T01", "T03", "T04"}));
    EXPECT_EQ(window_.OpenViewNames(), (QStringList{"FormMDat", "FramePruefer", "FrameAbgleich"}));
}

// The tab's close button and the end of the program ask the view first; a
// view that says no stays, and so does the program.
TEST_F(MainWindowTest, AViewThatMayNotCloseStaysAndKeepsTheProgramRunning) {
    window_.TickTimer().stop();
    FinishStartUp();
    window_.Open(WindowEntry::Customers);
    window_.Open(WindowEntry::Measurements);
    QTabWidget* tabs = window_.WorkspaceTabs();
    auto* tabClose =
        qobject_cast<QAbstractButton*>(tabs->tabBar()->tabButton(0, QTabBar::RightSide));
    // Which side the close button sits on depends on the widget style. Without this check a style
    // that puts it on the left would lead to a null pointer below.
    ASSERT_NE(tabClose, nullptr);
    refuse_ = true;
    tabClose->click();
    // A released tab would disappear on this tick, so the unchanged names prove that the refusal
    // was respected.
    window_.Timer().Tick();
    EXPECT_EQ(closes_, 1);
    EXPECT_EQ(TabNames(), (QStringList{"T01", "T02"}));
    EXPECT_FALSE(window_.close());
    EXPECT_EQ(closes_, 2);  // the first view said no: the second is not asked
    EXPECT_FALSE(end.EndRequested());
    // Measurements was opened last and was in front, so index 0 means that the window switched to
    // the refusing view.
    EXPECT_EQ(tabs->currentIndex(), 0);  // the view that stays is shown

    refuse_ = false;
    tabClose->click();
    window_.Timer().Tick();
    EXPECT_EQ(TabNames(), (QStringList{"T02"}));
    EXPECT_TRUE(window_.close());
    // Two refusals from before, then one yes from the tab button and one from the single view left
    // when the window closed.
    EXPECT_EQ(closes_, 4);
    EXPECT_TRUE(end.EndRequested());
}

TEST_F(MainWindowTest, OpenViewIsBroughtToFrontNotOpenedTwice) {
    window_.TickTimer().stop();
    FinishStartUp();
    window_.Open(WindowEntry::Customers);
    window_.Open(WindowEntry::Measurements);
    // Without this the later check for index 0 would prove nothing, since it has to show that the
    // front tab changed.
    ASSERT_EQ(window_.WorkspaceTabs()->currentIndex(), 1);
    window_.Open(WindowEntry::Customers);
    EXPECT_EQ(window_.WorkspaceTabs()->count(), 2);
    EXPECT_EQ(window_.WorkspaceTabs()->currentIndex(), 0);
}

TEST_F(MainWindowTest, ViewsClosedInOneTickAreAllReleasedAndTheWorkspaceHides) {
    window_.TickTimer().stop();
    FinishStartUp();
    window_.Open(WindowEntry::Customers);
    window_.Open(WindowEntry::Measurements);
    // Both views are released before any tick, so one pass has to remove two tabs. Removing from a
    // list while walking over it must not skip the second.
    window_.ReleaseTab(window_.OpenView(WindowEntry::Customers));
    window_.ReleaseTab(window_.OpenView(WindowEntry::Measurements));
    EXPECT_EQ(window_.WorkspaceTabs()->count(), 2);  // freed on the next tick
    window_.Timer().Tick();
    EXPECT_EQ(window_.WorkspaceTabs()->count(), 0);
    EXPECT_FALSE(window_.WorkspaceTabs()->isVisibleTo(&window_));
    EXPECT_TRUE(window_.OpenViewNames().isEmpty());
    // A view released once more after it is gone changes nothing.
    window_.Timer().Tick();
    EXPECT_EQ(TabNames(), QStringList());
}

TEST_F(MainWindowTest, DataViewsNeedTheMainDatabase) {
    window_.TickTimer().stop();
    // The connection goes before start-up ends, yet the entry is registered. The refusal to open
    // therefore comes from the missing database.
    data.Disconnect();
    FinishStartUp();
    EXPECT_FALSE(window_.Open(WindowEntry::Customers));
    EXPECT_EQ(window_.WorkspaceTabs()->count(), 0);
}

TEST_F(MainWindowTest, ReducedEditionHidesSyncAndInspectors) {
    window_.TickTimer().stop();
    // Set before the tick that ends start-up, which is when the groups and buttons take their
    // visibility from the configuration.
    config.TD6Edition = true;
    FinishStartUp();
    EXPECT_FALSE(window_.EntryButton(WindowEntry::Inspectors)->isVisibleTo(&window_));
    EXPECT_FALSE(window_.EntryButton(WindowEntry::Sync)->isVisibleTo(&window_));
    EXPECT_TRUE(window_.EntryButton(WindowEntry::Customers)->isVisibleTo(&window_));
    EXPECT_TRUE(window_.EntryAction(WindowEntry::DataTakeover)->isVisible());
    EXPECT_TRUE(window_.EntryAction(WindowEntry::LoginTable)->isVisible());
}

TEST_F(MainWindowTest, LanguageSwitchRetranslatesWindowAndOpenViews) {
    window_.TickTimer().stop();
    config.LanguageCode = QStringLiteral("DE");
    // Brings window and menus to German first, so that the switch below starts from a known
    // language.
    window_.ApplyLanguage();
    FinishStartUp();
    window_.Open(WindowEntry::Customers);
    auto* view = dynamic_cast<FakeView*>(window_.OpenView(WindowEntry::Customers));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(window_.WorkspaceTabs()->tabText(0), QStringLiteral("Kunden"));

    // Triggering the action has to update code, index and German flag together, and reach views
    // already open. The view pointer from before is used again below, so the view is retranslated
    // in place and not rebuilt.
    window_.LanguageAction(QStringLiteral("EN"))->trigger();
    EXPECT_EQ(config.LanguageCode, QStringLiteral("EN"));
    EXPECT_EQ(config.LanguageIndex, 1);
    EXPECT_FALSE(config.LanguageIsGerman);
    // The stored "||" has to arrive as a line break on the button here too.
    EXPECT_EQ(window_.EntryButton(WindowEntry::Customers)->text(),
              QStringLiteral("Customers and\ninstallations"));
    EXPECT_EQ(window_.LanguageMenu()->title(), QStringLiteral("Language"));
    EXPECT_EQ(view->Title(), QStringLiteral("Customers"));
    EXPECT_TRUE(window_.LanguageAction(QStringLiteral("EN"))->isChecked());
    EXPECT_FALSE(window_.LanguageAction(QStringLiteral("DE"))->isChecked());
    EXPECT_TRUE(window_.windowTitle().startsWith(QStringLiteral("Velmora ZEL QUARIN 1.9,025")));
}

TEST_F(MainWindowTest, ModeShowsInTitleAndLanguageEditorEntry) {
    window_.TickTimer().stop();
    config.ProgramMode = 1;
    // The mode is written straight into the configuration, and PrepareShow is what carries it into
    // title and menu. Mode 1 adds no word but leaves the blank after the version.
    window_.PrepareShow();
    EXPECT_EQ(window_.windowTitle(), QStringLiteral("Velmora ZEL QUARIN 1.9,025 "));
    EXPECT_FALSE(window_.EntryAction(WindowEntry::LanguageEditor)->isVisible());
    config.ProgramMode = 2;
    window_.PrepareShow();
    EXPECT_EQ(window_.windowTitle(), QStringLiteral("Velmora ZEL QUARIN 1.9,025 Service"));
    EXPECT_TRUE(window_.EntryAction(WindowEntry::LanguageEditor)->isVisible());
    config.ProgramMode = 3;
    window_.PrepareShow();
    EXPECT_EQ(window_.windowTitle(), QStringLiteral("Velmora ZEL QUARIN 1.9,025 Entwicklung"));
    EXPECT_FALSE(window_.EntryAction(WindowEntry::Diagnosis)->isVisible());
}

// The shipped pages in the program's own window: the topic in the current
// language (Swiss Italian reads the Italian pages), links and history inside
// the window, one window that follows the next topic.
TEST_F(MainWindowTest, HelpShowsTheTopicInTheProgramsOwnWindow) {
    window_.TickTimer().stop();
    // Points the program folder at the staged build output, where the help pages are; the path has
    // to end in a slash.
    config.ProgramFolder = QStringLiteral(QUARIN_STAGE_DIR "/");
    config.LanguageCode = QStringLiteral("EN");
    window_.OpenHelpTopic(MainWindow::kHelpTopic);
    ASSERT_NE(window_.Help(), nullptr);
    EXPECT_TRUE(prompter.Texts(QStringLiteral("error")).isEmpty());
    // The reference is kept across the later calls. The comparison with Help() near the end
    // confirms that the window was reused and not replaced.
    HelpWindow& help = *window_.Help();
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(test::MissingWindowTexts(help, QStringLiteral("FormHelp")).join(u' ').toStdString(),
              std::string());
    EXPECT_TRUE(help.CurrentPage().toLocalFile().endsWith(QStringLiteral("/help/en/101.html")));
    EXPECT_TRUE(help.Browser().toPlainText().contains(QStringLiteral("Main window")));

    // A click on a link: the browser resolves it against the page shown.
    help.Browser().setSource(help.CurrentPage().resolved(QUrl(QStringLiteral("401.html"))));
    EXPECT_TRUE(help.CurrentPage().toLocalFile().endsWith(QStringLiteral("/help/en/401.html")));
    EXPECT_TRUE(help.Browser().toPlainText().contains(QStringLiteral("Instrument communication")));
    QPushButton* back = help.findChild<QPushButton*>(QStringLiteral("BtBack"));
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->isEnabled());
    // Back follows the browser's history, which holds topic 101 only because the link was opened
    // in the same browser.
    back->click();
    EXPECT_TRUE(help.CurrentPage().toLocalFile().endsWith(QStringLiteral("/help/en/101.html")));
    help.findChild<QPushButton*>(QStringLiteral("BtContents"))->click();
    EXPECT_TRUE(help.CurrentPage().toLocalFile().endsWith(QStringLiteral("/help/en/index.html")));

    config.LanguageCode = QStringLiteral("IC");
    // The language is read anew for each topic: IC has been set without ApplyLanguage, and the
    // Italian folder is used.
    window_.OpenHelpTopic(401);
    EXPECT_EQ(window_.Help(), &help);
    EXPECT_TRUE(help.CurrentPage().toLocalFile().endsWith(QStringLiteral("/help/it/401.html")));
}

TEST_F(MainWindowTest, HelpWithoutPagesSaysSo) {
    window_.TickTimer().stop();
    // The program folder is not set to the staged pages here, so the topic cannot be found and one
    // error is reported.
    window_.OpenHelpTopic(MainWindow::kHelpTopic);
    EXPECT_EQ(prompter.Texts(QStringLiteral("error")), QStringList{QStringLiteral("@KEINEHILFE")});
}

}  // namespace
}  // namespace quarin
