/*
 * Runs CustomerView against rows seeded into the fixture's database and checks what its pages,
 * tree and grids show, what it stores and what it asks. Some tests open the view through
 * MainWindow, by putting start switches into config and then ticking the window's timer by hand;
 * others build a CustomerView directly on the window's context and call its methods. Questions are
 * answered by the fixture's prompter, so an answer has to be queued before the step that asks. The
 * expected counts, numbers and orders rest on the rows from Seed(), so a change there reaches into
 * many tests. The last test compares nothing and just saves pictures.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

#include "app/lang/window_translation.h"
#include "app/reports/output_window.h"
#include "app/reports/report_service.h"
#include "app/shell/main_window.h"
#include "app/views/customer_view.h"
#include "app/views/measurement_list.h"
#include "app/views/measurement_view.h"
#include "app_shell/shell_fixture.h"
#include "app_views/screenshot_support.h"
#include "db/table.h"
#include "lang/language_database_source.h"
#include "records/heating_check_table.h"
#include "reports/page_records.h"
#include "shell/command_line.h"
#include "shell/user_settings.h"
#include "views/installation_table_model.h"
#include "views/row_id_model.h"
#include "views/scripted_picker.h"

namespace quarin {
namespace {

// The order of destruction matters: window_ goes before registry_, and both go before the
// ShellFixture base, so the main window is gone before the registry, config and services it was
// built with.
class CustomerViewTest : public ::testing::Test, public test::ShellFixture {
protected:
    // The real timer is stopped, so a test moves the window on by calling Tick() and the outcome
    // doesn't depend on elapsed time. Rows are seeded before a test opens a view, so the view
    // finds them on its first read.
    void SetUp() override {
        RegisterAllWindows(registry_);
        window_ = std::make_unique<MainWindow>(config, services, language, data, registry_);
        window_->TickTimer().stop();
        Seed();
    }
    db::Connection& Db() { return *data.Main(); }
    // Writes straight into the table, past the views. A view that is already built has to read
    // again, as with Reread(), before a test can count on seeing the new values.
    void AddRow(QStringView table,
                std::initializer_list<std::pair<QStringView, db::Value>> fields) {
        db::Table t(Db(), table);
        db::Record row = t.NewRecord();
        for (const auto& [field, value] : fields)
            row.Set(field, value);
        t.Append(row);
    }
    // Street, postcode and phone are the same for both seeded customers, so a test that sorts by
    // phone has to change one of them first.
    void AddCustomer(int kid, const char16_t* number, const char16_t* name, const char16_t* place) {
        AddRow(u"Kunden", {{u"KID", db::Value(kid)},
                           {u"Kundennr", db::Value(number)},
                           {u"Name1", db::Value(name)},
                           {u"Strasse", db::Value(u"Lindenweg 4")},
                           {u"Plz", db::Value(u"70173")},
                           {u"Ort", db::Value(place)},
                           {u"Tel", db::Value(u"0711 445566")}});
    }
    // The link to the customer is stored twice, as KID and as Kundennr, and the caller must pass a
    // matching pair. Site name, street, town and maker are fixed, so installations differ in
    // number, kind and next due date.
    void AddInstallation(int kid, int aid, const char16_t* customer, const char16_t* number,
                         const char16_t* kind, const QDate& next) {
        AddRow(u"Anlagen", {{u"KID", db::Value(kid)},
                            {u"AID", db::Value(aid)},
                            {u"Kundennr", db::Value(customer)},
                            {u"Anlagennr", db::Value(number)},
                            {u"AnlagenArt", db::Value(kind)},
                            {u"Name", db::Value(u"Heizraum")},
                            {u"Strasse", db::Value(u"Lindenweg 4")},
                            {u"Ort", db::Value(u"Stuttgart")},
                            {u"KsHersteller", db::Value(u"Viessmann")},
                            {u"Messart1bez", db::Value(u"Abgasmessung")},
                            {u"NaechsteMessung", db::Value::FromDate(next)}});
    }
    // A flue-gas measurement (kind 402) of installation `aid`.
    void AddFlueGasMeasurement(int mid, int aid, const QDateTime& time, const char16_t* number) {
        // The row names no customer: it reaches one through AID and the KID of that installation.
        AddRow(u"messung", {{u"MID", db::Value(mid)},
                            {u"AID", db::Value(aid)},
                            {u"Messart", db::Value(402)},
                            {u"Bezeichnung", db::Value(u"Abgasmessung")},
                            {u"Zeit", db::Value::FromDateTime(time)},
                            {u"Messnr", db::Value(number)}});
    }
    // Tests count on exactly these rows: two customers with 7654321 as the larger number, three
    // installations, and one measurement each for installations 10 and 11. Both customers have an
    // installation "01", so an installation number identifies one only together with its customer.
    // Measurement 100 goes in before 90, so the order of insertion differs from the order by MID.
    void Seed() {
        AddCustomer(1, u"1234567", u"Sanitär Huber GmbH", u"Stuttgart");
        AddCustomer(2, u"7654321", u"Bäckerei Weiss", u"Esslingen");
        AddInstallation(1, 10, u"1234567", u"01", u"Gas-Brennwert", QDate(2025, 3, 1));
        AddInstallation(1, 11, u"1234567", u"02", u"Öl-Niedertemperatur", QDate(2025, 9, 1));
        AddInstallation(2, 20, u"7654321", u"01", u"Pellet", QDate(2026, 1, 15));
        AddFlueGasMeasurement(100, 11, QDateTime(QDate(2024, 9, 3), QTime(10, 15)), u"HW8-0001");
        AddFlueGasMeasurement(90, 10, QDateTime(QDate(2024, 2, 12), QTime(9, 40)), u"HW8-0002");
    }
    // Takes the place of the stopped timer by stepping the window n times without waiting. The
    // start tests look for the view only after these ticks, because setting the switches in config
    // does not open it by itself.
    void Tick(int n = 6) {
        for (int i = 0; i < n; ++i)
            window_->Timer().Tick();
    }
    // The result is null when FindView() finds nothing, since dynamic_cast passes a null pointer
    // through. Tests use that to see that a closed view is really gone.
    CustomerView* View() {
        return dynamic_cast<CustomerView*>(
            window_->Context().workspace.FindView(WindowEntry::Customers));
    }
    // The AID of the current row of the customer's installations grid.
    static std::int64_t GridAid(const CustomerView& view) {
        // Goes from the grid's current row to its database record, so the result is the selected
        // installation and not the text of a cell. 0 stands for no record; the seeded AIDs start
        // at 10, so it can't be mistaken for one.
        const auto* model =
            qobject_cast<const views::RowIdModel*>(view.CustomerInstallationGrid()->model());
        const std::optional<db::Record> row =
            model->RecordAt(view.CustomerInstallationGrid()->currentIndex().row());
        return row ? row->Int(u"AID") : 0;
    }
    static std::int64_t TreeAid(const CustomerView& view) {
        // The node carries the AID under Qt::UserRole + 3. Without a current item the result is 0,
        // and toLongLong() also gives 0 for a node that has no such value.
        const QTreeWidgetItem* item = view.Tree()->currentItem();
        return item ? item->data(0, Qt::UserRole + 3).toLongLong() : 0;
    }

    WindowRegistry registry_;
    std::unique_ptr<MainWindow> window_;
};

// Follows the start switches on both paths: first through config and ticks while no customer
// window is open, then through SecondStart while one is. Comparing the view pointers shows that
// the second start reuses the window.
TEST_F(CustomerViewTest, StartCustomerOpensTheWindowAtItsInstallationAndASecondStartMovesIt) {
    // The switches must be in config before the ticks act on them. "/A01" is looked up within the
    // customer: with "/K1234567" it gives installation 10, and with "/K7654321" further down the
    // same "/A01" gives 20.
    ApplyCommandLine({QStringLiteral("/K1234567"), QStringLiteral("/A01")}, config);
    config.StartDone = true;
    Tick();
    CustomerView* view = View();
    ASSERT_NE(view, nullptr) << "the customer window did not open";
    EXPECT_EQ(view->Pages()->currentIndex(), 1);  // "Kunde"
    EXPECT_EQ(view->CurrentKid(), 1);
    EXPECT_EQ(view->CustomerEdit(QStringLiteral("Name1"))->text(),
              QStringLiteral("Sanitär Huber GmbH"));
    EXPECT_EQ(TreeAid(*view), 10);  // the installation's measurements node
    EXPECT_EQ(GridAid(*view), 10);
    // Installation 10 has the single measurement 90, hence one child node.
    EXPECT_EQ(view->Tree()->currentItem()->childCount(), 1);
    EXPECT_EQ(view->InnerPages()->currentIndex(), CustomerView::kMeasurements);
    EXPECT_TRUE(config.StartCustomerNr.isEmpty());  // used once

    // SecondStart gets a whole argument list with the program path in front, whereas
    // ApplyCommandLine above got the switches alone.
    window_->SecondStart(
        {QStringLiteral("/usr/bin/quarin"), QStringLiteral("/K7654321"), QStringLiteral("/A01")});
    Tick();
    ASSERT_EQ(View(), view);  // the open window, moved
    EXPECT_EQ(view->CurrentKid(), 2);
    EXPECT_EQ(view->CustomerEdit(QStringLiteral("Name1"))->text(),
              QStringLiteral("Bäckerei Weiss"));
    EXPECT_EQ(TreeAid(*view), 20);
    EXPECT_EQ(GridAid(*view), 20);
    // Outside the TD6 edition the address page has no number group.
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("GroupTD6"))->isVisibleTo(view));
    // A page switched from elsewhere moves the tree's selection along.
    ASSERT_TRUE(view->ShowInner(CustomerView::kAddress));
    // A different node is selected now, told by its value under Qt::UserRole + 1, while the AID
    // stays 20: the selection moved within the same installation.
    EXPECT_EQ(view->Tree()->currentItem()->data(0, Qt::UserRole + 1).toInt(), 203);
    EXPECT_EQ(TreeAid(*view), 20);

    // An unknown number opens the customer table without a message.
    window_->SecondStart({QStringLiteral("/usr/bin/quarin"), QStringLiteral("/K999")});
    Tick();
    EXPECT_EQ(view->Pages()->currentIndex(), 0);
    EXPECT_TRUE(prompter.Log().empty());
}

// Marks are the grid's row selection, and the view has to keep the order in which they were made,
// which a selection read back row by row would lose.
TEST_F(CustomerViewTest, MarkedInstallationsComeInTheOrderTheyWereMarked) {
    CustomerView view(window_->Context());
    view.ShowPage(2);
    QTableView* grid = view.InstallationGrid();
    // Both buttons need a marked row, so they are checked here before marking and again after it.
    EXPECT_FALSE(view.SendButton()->isEnabled());
    EXPECT_FALSE(view.CloudButton()->isEnabled());
    ASSERT_EQ(view.Installations().rowCount(), 3);
    // Ordered "Kundennr;Anlagennr": 10, 11, 20. Marked: the last, then the first.
    for (int row : {2, 0})
        grid->selectionModel()->select(view.Installations().index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The Select flag adds to the selection instead of replacing it, so both rows stay marked. Row
    // 2 is installation 20 and row 0 is 10; going by row would have given {10, 20}.
    EXPECT_EQ(view.MarkedInstallationIds(), (std::vector<std::int64_t>{20, 10}));
    EXPECT_TRUE(view.SendButton()->isEnabled());
    EXPECT_TRUE(view.CloudButton()->isEnabled());
    // "Mark" is a check box.
    EXPECT_EQ(view.Installations().data(view.Installations().index(0, 0), Qt::CheckStateRole),
              QVariant(Qt::Unchecked));
    // The cell answers for the check state but has no display value, so no text is drawn beside
    // the box.
    EXPECT_FALSE(view.Installations().data(view.Installations().index(0, 0)).isValid());
    // The owner columns show the customer.
    EXPECT_EQ(view.Installations().data(view.Installations().index(2, 8)).toString(),
              QStringLiteral("Bäckerei Weiss"));
    EXPECT_EQ(view.Installations().data(view.Installations().index(0, 10)).toString(),
              QStringLiteral("Stuttgart"));

    // The due-days filter: 2025-03-01 and 2025-09-01 lie within 90 days of
    // the fake clock's today or before it; 2026-01-15 does not.
    clock.Set(QDateTime(QDate(2025, 8, 1), QTime(9, 0)));
    view.InstallationFilterEdit(QStringLiteral("Tage"))->setText(QStringLiteral("90"));
    view.ApplyInstallationFilter(true);
    // 2025-08-01 plus 90 days is 2025-10-30. Installation 10 was due in March and 11 is due after
    // 31 days, so both stay; 20 is due after 167 days and drops out.
    EXPECT_EQ(view.Installations().rowCount(), 2);
    // Applying the filter also drops the marks, even that of installation 10, which is still
    // listed. Otherwise a mark could refer to a row that the user no longer sees, such as 20 here.
    EXPECT_TRUE(view.MarkedInstallationIds().empty());
    view.ApplyInstallationFilter(false);
    EXPECT_EQ(view.Installations().rowCount(), 3);
}

// An entry with a number but no name is incomplete. The refusal shows in several places:
// ShowPage() returns false, the page stays, the empty field gets a style and one info message
// appears.
TEST_F(CustomerViewTest, NewCustomerMustGetANameBeforeThePageIsLeft) {
    CustomerView view(window_->Context());
    view.NewCustomer();
    EXPECT_EQ(view.Pages()->currentIndex(), 1);
    EXPECT_EQ(view.InnerPages()->currentIndex(), CustomerView::kCustomer);
    // "1234567" and "7654321" exist: the next number after the largest.
    EXPECT_EQ(view.CustomerEdit(QStringLiteral("Kundennr"))->text(), QStringLiteral("7654322"));
    // The view's own two switches pass; the user's next one is refused.
    EXPECT_TRUE(view.ShowInner(CustomerView::kInstallations));
    EXPECT_TRUE(view.ShowInner(CustomerView::kCustomer));
    EXPECT_FALSE(view.ShowPage(0));
    EXPECT_EQ(view.Pages()->currentIndex(), 1);
    EXPECT_FALSE(view.CustomerEdit(QStringLiteral("Name1"))->styleSheet().isEmpty());
    // NewCustomer() has filled in the number, so this field isn't flagged; the style points at the
    // missing name alone.
    EXPECT_TRUE(view.CustomerEdit(QStringLiteral("Kundennr"))->styleSheet().isEmpty());
    // The prompter logs the text key, so the check doesn't depend on the wording in some language.
    EXPECT_EQ(prompter.Texts(QStringLiteral("info")),
              QStringList{QStringLiteral("@KundeneintragNichtVollst")});

    // A name longer than the column is cut, and the user sees the cut text.
    view.CustomerEdit(QStringLiteral("Name1"))->setMaxLength(100);
    // QLineEdit cuts a text at its own maximum length. Raising that to 100 lets 50 letters
    // through, so the cut seen below must come from storing the value.
    view.CustomerEdit(QStringLiteral("Name1"))->setText(QString(50, u'M'));
    view.CustomerEdit(QStringLiteral("Kundennr"))->setText(QStringLiteral("12"));
    // With a name set, leaving the page is allowed, and the edits are stored on the way out.
    // Coming back shows what was kept: 50 letters cut to 40, and "12" filled up with zeros to
    // seven digits.
    EXPECT_TRUE(view.ShowPage(0));
    ASSERT_TRUE(view.ShowPage(1));
    EXPECT_EQ(view.CustomerEdit(QStringLiteral("Name1"))->text(), QString(40, u'M'));
    EXPECT_EQ(view.CustomerEdit(QStringLiteral("Kundennr"))->text(), QStringLiteral("0000012"));
}

// Emptying the number makes the new installation incomplete. Closing then has to ask, and the
// answer Yes must leave the table as it was seeded.
TEST_F(CustomerViewTest, ClosingOverAnIncompleteInstallationAsksToDropIt) {
    CustomerView view(window_->Context());
    view.ShowStartCustomer(QStringLiteral("7654321"), QString());
    view.NewInstallation();
    // Customer 2 has just "01", so "02" is proposed. Customer 1 already has an "02", which shows
    // that the numbers are counted per customer; counted over both, the next would be "03".
    EXPECT_EQ(view.InstallationEdit(QStringLiteral("Anlagennr"))->text(), QStringLiteral("02"));
    // Taken while the view is still open, because the id is needed after CloseView() to look for
    // the row.
    const std::int64_t aid = view.CurrentAid();
    view.InstallationEdit(QStringLiteral("Anlagennr"))->clear();
    prompter.QueueYesNo(true);
    view.CloseView();
    EXPECT_EQ(prompter.Texts(QStringLiteral("question")),
              QStringList{QStringLiteral("@AnleintragNichtVollstDel")});
    db::Table anlagen(Db(), u"Anlagen");
    // The lookup by AID shows that this very row is gone, and the count of 3 that the seeded
    // installations are still there.
    EXPECT_FALSE(anlagen.Find(anlagen.ByIndex(u"AID"), {db::Value(aid)}));
    EXPECT_EQ(anlagen.Count(), 3);
}

// Every way out asks about the incomplete entry: the view's own button, the
// close button of its tab and the end of the program.
TEST_F(CustomerViewTest, EveryWayOutAsksAboutAnIncompleteEntry) {
    config.StartDone = true;
    Tick();
    // Opens the view through the window and not directly, because the test needs it to sit in a
    // tab with a close button.
    const auto openWithNewCustomer = [&] {
        EXPECT_TRUE(window_->Open(WindowEntry::Customers));
        CustomerView* view = View();
        view->NewCustomer();  // a number but no name: incomplete
        return view;
    };
    // Counts the table and not the view's grid, so it still works after the view has closed.
    const auto customers = [&] { return db::Table(Db(), u"Kunden").Count(); };
    QTabWidget* tabs = window_->WorkspaceTabs();

    // The tab's close button, answered Yes: the new customer goes, the tab too.
    CustomerView* view = openWithNewCustomer();
    ASSERT_EQ(customers(), 3);
    // The tab's page is the view's parent widget, not the view itself, so indexOf() is given the
    // parent; for a widget that isn't a page it returns -1.
    auto* tabClose = qobject_cast<QAbstractButton*>(
        tabs->tabBar()->tabButton(tabs->indexOf(view->parentWidget()), QTabBar::RightSide));
    ASSERT_NE(tabClose, nullptr);
    // Queued before the click, because the question comes up while click() is still running.
    prompter.QueueYesNo(true);
    tabClose->click();
    EXPECT_EQ(prompter.Texts(QStringLiteral("question")),
              QStringList{QStringLiteral("@KundeneintragNichtVollstDel")});
    EXPECT_EQ(customers(), 2);
    Tick();
    EXPECT_EQ(View(), nullptr);
    EXPECT_EQ(tabs->count(), 0);

    // The view's own button, answered No: the entry stays, the view closes.
    prompter = test::ScriptedPrompter();
    // The fresh prompter starts with an empty log, so the list of questions below holds this
    // round's question and not the one from the tab's button as well.
    view = openWithNewCustomer();
    prompter.QueueYesNo(false);
    view->findChild<QAbstractButton*>(QStringLiteral("BtClose"))->click();
    EXPECT_EQ(prompter.Texts(QStringLiteral("question")),
              QStringList{QStringLiteral("@KundeneintragNichtVollstDel")});
    // The answer No keeps the nameless customer, so the table stays at 3 rows and the next round
    // starts from there.
    EXPECT_EQ(customers(), 3);
    Tick();
    EXPECT_EQ(View(), nullptr);

    // The end of the program asks too, once, before the window goes.
    prompter = test::ScriptedPrompter();
    view = openWithNewCustomer();
    // There are 4 customers at this point: 2 seeded, the one kept and the new one. Yes removes the
    // new one and leaves 3.
    prompter.QueueYesNo(true);
    window_->close();
    EXPECT_EQ(prompter.Texts(QStringLiteral("question")),
              QStringList{QStringLiteral("@KundeneintragNichtVollstDel")});
    EXPECT_EQ(customers(), 3);  // 2 seeded, the one kept above
    EXPECT_TRUE(end.EndRequested());
}

// A click on a column title orders a grid when its field has an index of its
// own; the others keep the grid's order.
TEST_F(CustomerViewTest, ColumnTitlesOrderEveryGrid) {
    // These two rows make the orders tell apart. Installation "03" comes first by kind but last by
    // number and due date, and measurement 101 has a higher MID but an earlier time than 100. If
    // two orders gave the same list, a click without effect would pass unnoticed.
    AddInstallation(1, 12, u"1234567", u"03", u"Brennwert", QDate(2025, 12, 1));
    AddFlueGasMeasurement(101, 11, QDateTime(QDate(2023, 2, 1), QTime(8, 0)), u"HW8-0000");
    CustomerView view(window_->Context());
    const auto column = [](const QAbstractItemModel& model, int c) {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.index(row, c).data().toString();
        return texts;
    };
    // Emitting the signal runs the view's handler without a mouse event, so the grid need not be
    // on screen.
    const auto click = [](QTableView* grid, int c) {
        emit grid->horizontalHeader()->sectionClicked(c);
    };

    // The customer table: "Name1" (column 1) has no index of its own (its
    // indexes add "KID"); "Tel" (column 6) has.
    {
        // Customer 2 gets a phone number that sorts before the shared "0711 445566".
        // ClearAssigned() comes before Set(), so that Tel is the one field assigned when Update()
        // runs. The view was built before this change, hence the Reread().
        db::Table kunden(Db(), u"Kunden");
        db::Record row = *kunden.Find(kunden.ByIndex(u"ID"), {db::Value(2)});
        row.ClearAssigned();
        row.Set(u"Tel", db::Value(u"0700 112233"));
        kunden.Update(row);
        view.Reread();
    }
    const QStringList byNumber = {QStringLiteral("Sanitär Huber GmbH"),
                                  QStringLiteral("Bäckerei Weiss")};
    // By name, "Bäckerei Weiss" would come first, so the unchanged list shows that this click did
    // not sort.
    click(view.CustomerGrid(), 1);
    EXPECT_EQ(column(view.Customers(), 1), byNumber);
    click(view.CustomerGrid(), 6);
    EXPECT_EQ(column(view.Customers(), 1), QStringList({byNumber[1], byNumber[0]}));

    // The customer's installations, "KID;AID" at first: 01, 02, 03.
    view.ShowStartCustomer(QStringLiteral("1234567"), QString());
    // The reference is used again after the view has moved to other customers, so the test relies
    // on the grid keeping the same model object.
    const QAbstractItemModel& own = *view.CustomerInstallationGrid()->model();
    EXPECT_EQ(column(own, 1),
              QStringList({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}));
    click(view.CustomerInstallationGrid(), 2);  // "AnlagenArt": its own index
    EXPECT_EQ(column(own, 2),
              QStringList({QStringLiteral("Brennwert"), QStringLiteral("Gas-Brennwert"),
                           QStringLiteral("Öl-Niedertemperatur")}));
    click(view.CustomerInstallationGrid(), 1);  // "Anlagennr": no index of its own
    // This is still the order by kind from the click before. Falling back to the grid's first
    // order would give 01, 02, 03.
    EXPECT_EQ(column(own, 1),
              QStringList({QStringLiteral("03"), QStringLiteral("01"), QStringLiteral("02")}));
    // The order stays for the next customer.
    view.ShowStartCustomer(QStringLiteral("7654321"), QString());
    view.ShowStartCustomer(QStringLiteral("1234567"), QString());
    EXPECT_EQ(column(own, 1),
              QStringList({QStringLiteral("03"), QStringLiteral("01"), QStringLiteral("02")}));
    // The due dates of 01, 02 and 03 are 2025-03-01, 2025-09-01 and 2025-12-01, so this click
    // brings them back into the order of their numbers.
    click(view.CustomerInstallationGrid(), 7);  // "NaechsteMessung"
    EXPECT_EQ(column(own, 1),
              QStringList({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}));
    // "Mark" is a check box here too.
    EXPECT_EQ(own.index(0, 0).data(Qt::CheckStateRole), QVariant(Qt::Unchecked));
    EXPECT_FALSE(own.index(0, 0).data().isValid());

    // The installation's measurements, "AID;MID" at first: 100, 101.
    view.ShowStartCustomer(QStringLiteral("1234567"), QStringLiteral("02"));
    // Installation "02" is AID 11, the one with two measurements.
    const QAbstractItemModel& measurements = *view.MeasurementGrid()->model();
    EXPECT_EQ(column(measurements, 4),
              QStringList({QStringLiteral("HW8-0001"), QStringLiteral("HW8-0000")}));
    // Measurement 101 is from February 2023 and 100 from September 2024, so the order by time is
    // the reverse of the order by MID.
    click(view.MeasurementGrid(), 2);  // "Zeit"
    EXPECT_EQ(column(measurements, 4),
              QStringList({QStringLiteral("HW8-0000"), QStringLiteral("HW8-0001")}));
    click(view.MeasurementGrid(), 1);  // "Bezeichnung": no index of its own
    EXPECT_EQ(column(measurements, 4),
              QStringList({QStringLiteral("HW8-0000"), QStringLiteral("HW8-0001")}));
}

TEST_F(CustomerViewTest, TheTd6EditionShowsTheNumbersOnTheAddressPage) {
    config.TD6Edition = true;
    CustomerView view(window_->Context());
    view.ShowStartCustomer(QStringLiteral("7654321"), QStringLiteral("01"));
    ASSERT_TRUE(view.ShowInner(CustomerView::kAddress));
    // isVisibleTo() tells whether the group would appear if the view were shown. The view isn't
    // shown in this test, so isVisible() would be false whatever the edition.
    EXPECT_TRUE(view.findChild<QWidget*>(QStringLiteral("GroupTD6"))->isVisibleTo(&view));
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("ValueTD6Anlagennr"))->text(),
              QStringLiteral("01"));
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("ValueTD6AID"))->text(), QStringLiteral("20"));
    // No installation data node in the tree of that edition.
    const QTreeWidgetItem* installation = view.Tree()->currentItem()->parent();
    // After the switch to the address page the current node is one below the installation, so its
    // parent is the installation node whose children are counted.
    EXPECT_EQ(installation->childCount(), 2);
}

// Reads the first page alone, so the document must have one. An element of the list is the whole
// text of one record, and contains() compares it in full: expected values such as " 55" need their
// leading space.
QStringList DocumentTexts(const reports::PageDocument& doc) {
    QStringList texts;
    reports::RecordReader reader(doc.Pages()[0].records, doc.Layout());
    while (auto record = reader.Next()) {
        if (const auto* text = std::get_if<reports::TextRecord>(&*record))
            texts.append(text->text);
    }
    return texts;
}

// The heating-check form made in this window names the owner and the site
// of the installation the measurement hangs under, with its building and
// boiler data; the same measurement from the measurement list leaves them out.
TEST_F(CustomerViewTest, TheHeatingCheckFormCarriesTheSelectedCustomerAndInstallation) {
    // The measurement row holds the AID but neither owner nor site, so those texts in the form
    // have to come from the customer and installation rows.
    AddRow(u"messung",
           {{u"MID", db::Value(101)},
            {u"AID", db::Value(11)},
            {u"Messart", db::Value(15)},
            {u"Version", db::Value(1)},
            {u"Bezeichnung", db::Value(u"Heizungscheck")},
            {u"Zeit", db::Value::FromDateTime(QDateTime(QDate(2026, 3, 14), QTime(9, 30)))},
            {u"Messnr", db::Value(u"RQ-0015")}});
    // The check's own data goes in under the same MID, 101, as the messung row. Its score of 55 is
    // expected in both forms, with and without the owner.
    records::HeatingCheckRow check;
    check.datum = QDate(2026, 3, 14);
    check.score.psumme = 55;
    records::WriteHeatingCheckRow(Db(), 101, check);
    auto* service = new reports::ReportService(window_->Context(), window_.get());
    ASSERT_TRUE(service->AttachSystemDatabase());
    UserSettings settings{home.File(QStringLiteral("settings.ini"))};
    // Built before a report is asked for, and used for both reports: each document has to be read
    // before the next one takes its place.
    reports::OutputWindow output(reports::OutputWindow::Dependencies{services, settings, config});

    ApplyCommandLine({QStringLiteral("/K1234567"), QStringLiteral("/A02")}, config);
    config.StartDone = true;
    Tick();
    CustomerView* view = View();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->InnerPages()->currentIndex(), CustomerView::kMeasurements);
    ASSERT_EQ(view->MeasurementGrid()->model()->rowCount(), 2);
    // In the order by MID, row 0 is measurement 100 and row 1 is 101. Emitting the double click
    // makes the view open that measurement on its own inner page.
    emit view->MeasurementGrid()->doubleClicked(view->MeasurementGrid()->model()->index(1, 0));
    ASSERT_EQ(view->InnerPages()->currentIndex(), CustomerView::kMeasurement);
    ASSERT_EQ(view->View()->Mid(), 101);
    view->View()->ShowReportPage(true);
    ASSERT_EQ(output.PageCount(), 2);
    const QStringList withParties = DocumentTexts(output.Document());
    EXPECT_TRUE(withParties.contains(QStringLiteral("Sanitär Huber GmbH")));
    // Postcode and town form one text. The postcode must be the customer's, because
    // AddInstallation sets none.
    EXPECT_TRUE(withParties.contains(QStringLiteral("70173 Stuttgart")));
    EXPECT_TRUE(withParties.contains(QStringLiteral("Heizraum")));
    EXPECT_TRUE(withParties.contains(QStringLiteral(" Viessmann")));
    EXPECT_TRUE(withParties.contains(QStringLiteral(" Öl-Niedertemperatur")));
    EXPECT_TRUE(withParties.contains(QStringLiteral(" 55")));

    MeasurementList list(window_->Context());
    EXPECT_EQ(list.View()->Place(), reports::ReportPlace::MeasurementList);
    // The service, the MID and the output window are the same as before, so the difference in the
    // texts comes from where the report is asked for and not from the data.
    ASSERT_TRUE(service->ShowReport(101));
    const QStringList without = DocumentTexts(output.Document());
    EXPECT_FALSE(without.contains(QStringLiteral("Sanitär Huber GmbH")));
    EXPECT_FALSE(without.contains(QStringLiteral("Heizraum")));
    EXPECT_FALSE(without.contains(QStringLiteral(" Viessmann")));
    // Without this check the three above would also pass on an empty form.
    EXPECT_TRUE(without.contains(QStringLiteral(" 55")));
}

// Pictures of the window with a seeded customer, for a person to look at:
// in QUARIN_SCREENSHOT_DIR when it names a folder, else in "screenshots".
TEST_F(CustomerViewTest, Screenshots) {
    const QString folder = test::ScreenshotFolder();
    // Declared before the view, so the language service and the context still exist when the view
    // is destroyed.
    test::ShippedContext shippedContext(*this, *window_);
    LanguageService& shipped = shippedContext.Language();
    WindowContext& context = shippedContext.Context();
    CustomerView view(context);
    view.setObjectName(QStringLiteral("FormMDat"));
    TranslateWidgetTree(shipped, &view, QStringLiteral("FormMDat"));
    view.resize(1250, 700);
    view.show();
    // A failing ASSERT_TRUE leaves the lambda and not the test, so a picture that can't be saved
    // is reported and the later ones are still taken.
    const auto shoot = [&](const char* name) {
        ASSERT_TRUE(test::SaveScreenshot(view, folder, QString::fromLatin1(name)));
    };
    shoot("customers-table.png");
    view.ShowStartCustomer(QStringLiteral("1234567"), QStringLiteral("02"));
    shoot("customers-tree-measurements.png");
    view.ShowInner(CustomerView::kInstallations);
    shoot("customers-customer-installations.png");
    view.ShowInner(CustomerView::kCustomer);
    shoot("customers-customer-page.png");
    view.ShowInner(CustomerView::kInstallationData);
    shoot("customers-installation-data.png");
    view.ShowPage(2);
    // Marks installation 11, so the picture shows a marked row.
    view.InstallationGrid()->selectionModel()->select(
        view.Installations().index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    shoot("customers-installations-table.png");
}

}  // namespace
}  // namespace quarin
