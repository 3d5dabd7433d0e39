/*
 * Checks SyncView, which sets the customers in the transfer table Kundenin against the master data
 * in Kunden and Anlagen and enables the button that brings a row into line. A row can pass through
 * several states: customer unknown, installation unknown, data differing, in line. The fixture
 * seeds three transfer rows in different states, and the tests follow them through the buttons,
 * the filter for open rows, the context menu and a repeated show. The last test covers
 * SyncViewPause, which closes an open view while the transfer table is refilled and opens a new
 * one afterwards.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "app/shell/main_window.h"
#include "app/views/sync_view.h"
#include "app/views/view_targets.h"
#include "app_shell/shell_fixture.h"
#include "db/table.h"
#include "views/row_id_model.h"

namespace quarin {
namespace {

using db::Value;
using views::SyncAction;

class SyncViewTest : public ::testing::Test, public test::ShellFixture {
protected:
    void SetUp() override {
        RegisterAllWindows(registry_);
        window_ = std::make_unique<MainWindow>(config, services, language, data, registry_);
        window_->TickTimer().stop();
        AddRow(u"Kunden", {{u"KID", Value(1)},
                           {u"Kundennr", Value(u"0000123")},
                           {u"Name1", Value(u"Andrea Köhler")},
                           {u"Strasse", Value(u"Birkenweg 7")},
                           {u"Ort", Value(u"Stuttgart")}});
        // AID 10 is the one installation in the master data; a later test recognises a newly made
        // installation by its higher id.
        AddRow(u"Anlagen", {{u"KID", Value(1)},
                            {u"AID", Value(10)},
                            {u"Kundennr", Value(u"0000123")},
                            {u"Anlagennr", Value(u"01")},
                            {u"Name", Value(u"Heizraum")}});
        // 1 in line, 2 another street, 3 an unknown customer with two measurements.
        AddTransferRow(1, u"0000123", u"01", u"Andrea Köhler", u"Birkenweg 7");
        AddTransferRow(2, u"0000123", u"01", u"Andrea Köhler", u"Birkenweg 9");
        AddTransferRow(3, u"0000456", u"01", u"Peter Lang", u"Ulmer Straße 22");
        // The measurements have no AID yet, and MessIn ties them to transfer row 3 by ID. Taking
        // over that row's installation has to give them one.
        for (int mid : {501, 502}) {
            AddRow(u"messung", {{u"MID", Value(mid)}, {u"Messart", Value(402)}});
            AddRow(u"MessIn", {{u"ID", Value(3)}, {u"MID", Value(mid)}});
        }
    }
    void AddRow(QStringView table, std::initializer_list<std::pair<QStringView, Value>> fields) {
        db::Table t(*data.Main(), table);
        db::Record row = t.NewRecord();
        for (const auto& [field, value] : fields)
            row.Set(field, value);
        t.Append(row);
    }
    // The installation name is fixed to the same "Heizraum" as in the master data, so it causes no
    // difference of its own.
    void AddTransferRow(int id, const char16_t* customer, const char16_t* installation,
                        const char16_t* name, const char16_t* street) {
        AddRow(u"Kundenin", {{u"ID", Value(id)},
                             {u"KndNr", Value(customer)},
                             {u"ANr", Value(installation)},
                             {u"KName", Value(name)},
                             {u"KStrasse", Value(street)},
                             {u"AName", Value(u"Heizraum")}});
    }
    // Which buttons are enabled, in the bar's order.
    static QString Enabled(const SyncView& view) {
        // One string covers the five buttons in a single comparison: "00100" means that
        // TakeCustomer is enabled and the other four are not.
        QString flags;
        for (SyncAction action :
             {SyncAction::NewCustomerNumber, SyncAction::NewInstallationNumber,
              SyncAction::TakeCustomer, SyncAction::TakeInstallation, SyncAction::TakeData})
            flags += view.ActionButton(action)->isEnabled() ? u'1' : u'0';
        return flags;
    }
    // The state is read from the colour code in the label's style sheet, so a changed colour in
    // the view needs the same change here.
    static bool Red(const QLabel* label) { return label->styleSheet().contains(u"#c00000"); }
    static bool Green(const QLabel* label) { return label->styleSheet().contains(u"#008000"); }
    SyncView* OpenView() {
        return dynamic_cast<SyncView*>(window_->Context().workspace.FindView(WindowEntry::Sync));
    }

    WindowRegistry registry_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(SyncViewTest, OpensOnceFromTheMainWindowAndShowsEachRowsAction) {
    ASSERT_TRUE(window_->Open(WindowEntry::Sync));
    SyncView* view = OpenView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), QStringLiteral("FrameAbgleich"));
    ASSERT_TRUE(window_->Open(WindowEntry::Sync));
    EXPECT_EQ(OpenView(), view);
    ASSERT_EQ(view->Model().rowCount(), 3);

    // The first row, in line: nothing to do, every label green.
    EXPECT_EQ(view->CurrentRowId(), view->Model().RowIdAt(0));
    EXPECT_EQ(Enabled(*view), QStringLiteral("00000"));
    EXPECT_TRUE(Green(view->PairLabel(2, false)));
    EXPECT_TRUE(Green(view->PairLabel(2, true)));
    EXPECT_TRUE(view->CustomerPanel()->isVisibleTo(view));
    EXPECT_TRUE(view->InstallationPanel()->isVisibleTo(view));

    // Another street: "Daten übernehmen", the street labels red on both sides.
    ASSERT_TRUE(view->SelectInstrumentCustomer(2));
    EXPECT_EQ(Enabled(*view), QStringLiteral("00001"));
    EXPECT_TRUE(Red(view->PairLabel(2, false)));
    EXPECT_TRUE(Red(view->PairLabel(2, true)));
    EXPECT_TRUE(Green(view->PairLabel(1, true)));
    // The flag picks the side: false gives the value from the transfer row, true the stored one.
    // Pair 2 is the street.
    EXPECT_EQ(view->PairValue(2, false)->text(), QStringLiteral("Birkenweg 9"));
    EXPECT_EQ(view->PairValue(2, true)->text(), QStringLiteral("Birkenweg 7"));

    // An unknown customer: "Kunde anlegen", no master panels.
    ASSERT_TRUE(view->SelectInstrumentCustomer(3));
    EXPECT_EQ(Enabled(*view), QStringLiteral("00100"));
    EXPECT_FALSE(view->CustomerPanel()->isVisibleTo(view));
    EXPECT_FALSE(view->InstallationPanel()->isVisibleTo(view));
    EXPECT_TRUE(Red(view->PairLabel(0, false)));
    // The status column shows the stored text.
    EXPECT_EQ(view->Model().data(view->Model().index(2, 0)).toString(),
              QStringLiteral("@KINSTAT1"));
}

TEST_F(SyncViewTest, TakingOverMovesTheRowOnUntilTheFilterHidesIt) {
    SyncView view(window_->Context());
    view.SetOnlyOpen(true);
    EXPECT_TRUE(view.OnlyOpenBox()->isChecked());
    ASSERT_EQ(view.Model().rowCount(), 2);  // the row in line is hidden
    // 3 is the ID in Kundenin and not a row position: the filtered list has two rows, and this one
    // is at index 1.
    ASSERT_TRUE(view.SelectInstrumentCustomer(3));

    // Creates the customer but not the installation, so the row stays open: the enabled button
    // moves on from "00100" to "00010" and the status from @KINSTAT1 to @KINSTAT2.
    view.BtKundeClick();
    EXPECT_EQ(view.CurrentRowId(), view.Model().RowIdAt(1));
    EXPECT_EQ(Enabled(view), QStringLiteral("00010"));
    EXPECT_TRUE(view.CustomerPanel()->isVisibleTo(&view));
    EXPECT_EQ(view.Model().data(view.Model().index(1, 0)).toString(), QStringLiteral("@KINSTAT2"));

    view.BtAnlageClick();
    // In line now: gone from the filtered list, the row before it current.
    ASSERT_EQ(view.Model().rowCount(), 1);
    db::Table messung(*data.Main(), u"messung");
    // The seeded installation is AID 10, so a higher id shows that measurements 501 and 502 were
    // given to the new installation and not to the old one.
    for (const db::Record& row : messung.All())
        EXPECT_GT(row.Int(u"AID"), 10) << row.Int(u"MID");

    // Works on transfer row 2, current since row 3 left the list. Taking over its street brings it
    // into line too, so the filtered list is empty and no action is left.
    view.BtDatenClick();
    EXPECT_EQ(view.Model().rowCount(), 0);
    EXPECT_EQ(Enabled(view), QStringLiteral("00000"));
    view.SetOnlyOpen(false);
    // The three rows are back, so the filter had hidden them and not deleted them.
    EXPECT_EQ(view.Model().rowCount(), 3);
    EXPECT_TRUE(prompter.Log().empty());
}

TEST_F(SyncViewTest, ShowingTheTabAgainFollowsMasterDataChangedMeanwhile) {
    SyncView view(window_->Context());
    view.show();
    EXPECT_EQ(view.Model().data(view.Model().index(1, 0)).toString(), QStringLiteral("@KINSTAT3"));
    view.hide();
    // The customer view corrects the street meanwhile.
    db::Table kunden(*data.Main(), u"Kunden");
    // Written straight to the table while the view is hidden, so the view has to notice the change
    // when it is shown again.
    db::Record customer = *kunden.Find(kunden.ByIndex(u"ID"), {Value(1)});
    customer.ClearAssigned();
    customer.Set(u"Strasse", Value(u"Birkenweg 9"));
    kunden.Update(customer);
    // Showing the view works out the status afresh. Row 2 has "Birkenweg 9" and now agrees with
    // the master data; row 1 still has "Birkenweg 7" and no longer does.
    view.show();
    EXPECT_EQ(view.Model().data(view.Model().index(1, 0)).toString(), QStringLiteral("@KINSTAT4"));
    // Row 1 now differs instead.
    EXPECT_EQ(view.Model().data(view.Model().index(0, 0)).toString(), QStringLiteral("@KINSTAT3"));
}

TEST_F(SyncViewTest, ContextMenuDeletesAfterItsQuestion) {
    SyncView view(window_->Context());
    const QList<QAction*> menu = view.Grid()->actions();
    ASSERT_EQ(menu.size(), 3);
    // An answer is queued before its action is triggered. The actions delete, in menu order, the
    // rows in line, the selected rows and the whole list.
    prompter.QueueYesNo(true);
    menu[0]->trigger();  // the row in line
    EXPECT_EQ(view.Model().rowCount(), 2);
    view.Grid()->clearSelection();
    // Select adds to the selection, hence the clearSelection() before it. Row 1 is gone by now, so
    // index 1 is transfer row 3.
    view.Grid()->selectionModel()->select(view.Model().index(1, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    prompter.QueueYesNo(true);
    menu[1]->trigger();
    ASSERT_EQ(view.Model().rowCount(), 1);
    prompter.QueueYesNo(false);
    menu[2]->trigger();
    EXPECT_EQ(view.Model().rowCount(), 1);
    EXPECT_EQ(prompter.Texts(QStringLiteral("question")),
              (QStringList{QStringLiteral("@ALLEOKLOESCHEN"),
                           QStringLiteral("@DATENSATZWIRKLICHLOESCHEN"),
                           QStringLiteral("@ALLELOESCHEN")}));
    // Deleting works on the transfer rows; the customer in the master data stays.
    EXPECT_EQ(db::Table(*data.Main(), u"Kunden").Count(), 1);
}

TEST_F(SyncViewTest, ATransferClosesAnOpenSyncViewAndOpensItAgainAfterwards) {
    Workspace& workspace = window_->Context().workspace;
    {
        // The pause works through its lifetime: the constructor closes an open view and the
        // destructor opens one again, so the braces decide when that happens.
        const SyncViewPause pause(workspace);
        EXPECT_EQ(OpenView(), nullptr);
    }
    EXPECT_EQ(OpenView(), nullptr);  // it was not open: it stays closed

    ASSERT_TRUE(window_->Open(WindowEntry::Sync));
    SyncView* before = OpenView();
    ASSERT_NE(before, nullptr);
    {
        const SyncViewPause pause(workspace);
        EXPECT_EQ(OpenView(), nullptr);
        // The read-out refills the transfer table meanwhile.
        db::Table(*data.Main(), u"Kundenin").Empty();
        AddTransferRow(9, u"0000789", u"01", u"Neu", u"Neuweg 1");
    }
    SyncView* after = OpenView();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    // A single row shows that the reopened view has read the refilled table. Its customer 0000789
    // is unknown, so TakeCustomer is the enabled button.
    ASSERT_EQ(after->Model().rowCount(), 1);
    EXPECT_EQ(Enabled(*after), QStringLiteral("00100"));
}

}  // namespace
}  // namespace quarin
