/*
 * Drives the measurement list, the measurement view, the inspector view, the pick list and the
 * main window against a database that each test fills itself. Questions and picks are answered
 * from queues, so an answer has to be queued before the call that needs it. Tests write their rows
 * first, set the clock where dates matter, then build the view and check both what it shows and
 * what it left in the database. Two tests cover the way from outside: refreshing a view after a
 * transfer, and opening views through the main window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

#include "app/shell/main_window.h"
#include "app/views/inspector_view.h"
#include "app/views/measurement_list.h"
#include "app/views/measurement_view.h"
#include "app/views/pick_list_dialog.h"
#include "app/views/view_targets.h"
#include "app_shell/fake_workspace.h"
#include "app_shell/shell_fixture.h"
#include "db/table.h"
#include "views/row_id_model.h"
#include "views/scripted_picker.h"

namespace quarin {
namespace {

// Adds short helpers for writing, finding and selecting rows to what ShellFixture supplies. The
// registry is declared before the window and so outlives it.
class ViewsWindowTest : public ::testing::Test, public test::ShellFixture {
protected:
    void SetUp() override {
        // Set before the window is built from the config. The trailing slash matters, because file
        // names are appended to this folder directly.
        config.PicturesFolder = home.File(QStringLiteral("pics/"));
        QDir().mkpath(config.PicturesFolder);
        window_ = std::make_unique<MainWindow>(config, services, language, data, registry_);
        window_->TickTimer().stop();
    }
    db::Connection& Db() { return *data.Main(); }
    void AddRow(QStringView table,
                std::initializer_list<std::pair<QStringView, db::Value>> fields) {
        // Only the fields passed in are set; the others keep what NewRecord gives them, so a test
        // lists just the values it relies on.
        db::Table t(Db(), table);
        db::Record row = t.NewRecord();
        for (const auto& [field, value] : fields)
            row.Set(field, value);
        t.Append(row);
    }
    std::optional<db::Record> Find(QStringView table, QStringView index, db::Value key) {
        // Reads from the database at each call, so a result shows what was stored and not what a
        // view holds. It is empty when no row has the key. The index is given by its name, which
        // can differ from the field's name.
        db::Table t(Db(), table);
        return t.Find(t.ByIndex(index), {std::move(key)});
    }
    void SelectRow(QTableView* grid, int row) {
        // Sets both the selection and the current row, since the views' actions may go by either.
        // ClearAndSelect drops rows selected earlier.
        grid->selectionModel()->select(
            grid->model()->index(row, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        grid->setCurrentIndex(grid->model()->index(row, 0));
    }

    WindowRegistry registry_;
    std::unique_ptr<MainWindow> window_;
    test::ScriptedPicker picker_;
};

TEST_F(ViewsWindowTest, AssigningThroughPicksUpdatesTheCopiesAndTheInstallationDates) {
    AddRow(u"Kunden", {{u"KID", db::Value(1)},
                       {u"Kundennr", db::Value(u"4711")},
                       {u"Name1", db::Value(u"Bäckerei Huber")},
                       {u"Ort", db::Value(u"Freiburg")}});
    // The last measurement is dated 2024-01-01 and the interval is 12, so assigning the newer
    // measurement below has to move both dates.
    AddRow(u"Anlagen",
           {{u"KID", db::Value(1)},
            {u"AID", db::Value(10)},
            {u"Kundennr", db::Value(u"4711")},
            {u"Anlagennr", db::Value(u"01")},
            {u"Name", db::Value(u"Backofen")},
            {u"LetzteMessung", db::Value::FromDateTime(QDateTime(QDate(2024, 1, 1), QTime()))},
            {u"Messart1Intervall", db::Value(12)}});
    AddRow(u"messung",
           {{u"MID", db::Value(1)},
            {u"Messart", db::Value(402)},
            {u"Zeit", db::Value::FromDateTime(QDateTime(QDate(2024, 3, 15), QTime(10, 0)))},
            {u"Messnr", db::Value(u"M1")}});
    // The list limits measurements by date up to today, so the clock is set before the list is
    // built.
    clock.Set(QDateTime(QDate(2024, 6, 1), QTime(12, 0)));
    MeasurementList list(window_->Context(), &picker_);
    ASSERT_EQ(list.Model().rowCount(), 1);
    SelectRow(list.Grid(), 0);

    // Picks are used up in the order they are queued: the customer first, then one of that
    // customer's installations.
    picker_.QueuePick(QStringLiteral("Kundennr"), db::Value(u"4711"));
    picker_.QueuePick(QStringLiteral("Anlagennr"), db::Value(u"01"));
    list.Assign();
    // Shows that both pick lists were really opened; a skipped one would leave its answer in the
    // queue.
    EXPECT_TRUE(picker_.AllAnswersUsed());
    const db::Record m = *Find(u"messung", u"MID", db::Value(1));
    EXPECT_EQ(m.Int(u"AID"), 10);
    EXPECT_EQ(m.Text(u"KndNr"), QStringLiteral("4711"));
    EXPECT_EQ(m.Text(u"KName"), QStringLiteral("Bäckerei Huber"));
    EXPECT_EQ(m.Text(u"AName"), QStringLiteral("Backofen"));
    const db::Record a = *Find(u"Anlagen", u"AID", db::Value(10));
    EXPECT_EQ(a.Get(u"LetzteMessung").ToDate(), QDate(2024, 3, 15));
    // The new measurement date of 2024-03-15 plus the interval of 12 months.
    EXPECT_EQ(a.Get(u"NaechsteMessung").ToDate(), QDate(2025, 3, 15));
    // The list shows the new copies at once.
    EXPECT_EQ(list.Model().data(list.Model().index(0, 16)).toString(),
              QStringLiteral("Bäckerei Huber"));

    // The view opened on it shows them too; re-assigning from there asks first.
    list.OpenMeasurement();
    EXPECT_EQ(list.Pages()->currentWidget(), list.View());
    EXPECT_EQ(list.View()->CopyEdit(QStringLiteral("KName"))->text(),
              QStringLiteral("Bäckerei Huber"));
    EXPECT_FALSE(list.View()->DiagramButton()->isEnabled());  // kind 402 has no curve
    // The answer no ends the re-assignment at the question, so no further pick is queued.
    prompter.QueueYesNo(false);
    list.View()->AssignInstallation();
    // The prompter keeps its texts over the whole test, so a count of 1 also proves that the first
    // assignment, of a measurement without an installation, asked nothing.
    EXPECT_EQ(prompter.Texts(QStringLiteral("question")).size(), 1);

    // The task box takes three lines; Return on the third is dropped,
    // backspace still works, and saving stores CR LF line ends.
    QPlainTextEdit* task = list.View()->TaskBox();
    task->setPlainText(QStringLiteral("Wartung\nAbgas\nCO"));
    // setPlainText leaves the cursor at the start, where backspace would have nothing to remove;
    // the keys below are meant for the third line.
    task->moveCursor(QTextCursor::End);
    QTest::keyClick(task, Qt::Key_Return);
    EXPECT_EQ(task->document()->blockCount(), 3);
    QTest::keyClick(task, Qt::Key_Backspace);
    EXPECT_EQ(task->toPlainText(), QStringLiteral("Wartung\nAbgas\nC"));
    list.View()->Save();
    // Each line gets its CR LF, the last one too, so three lines are stored with three line ends.
    EXPECT_EQ(Find(u"messung", u"MID", db::Value(1))->Text(u"Aufgabe"),
              QStringLiteral("Wartung\r\nAbgas\r\nC\r\n"));
}

TEST_F(ViewsWindowTest, DeletingAsksFirstAndRemovesRowsAndPictures) {
    // Each measurement gets one value row and one picture named after its number, such as
    // HW8_1_P2.jpg, so that deleting the first can be checked against the untouched second.
    for (int mid : {1, 2}) {
        AddRow(u"messung",
               {{u"MID", db::Value(mid)},
                {u"Messart", db::Value(402)},
                {u"Zeit", db::Value::FromDateTime(QDateTime(QDate(2024, 3, mid), QTime(9, 0)))},
                {u"Messnr", db::Value(QStringLiteral("HW8_%1").arg(mid))}});
        AddRow(u"messwert", {{u"MID", db::Value(mid)}, {u"Nr", db::Value(1)}});
        // Opening for writing creates the empty file, and the destructor closes it at the end of
        // the pass, before the delete has to remove it.
        QFile picture(config.PicturesFolder + QStringLiteral("HW8_%1_P2.jpg").arg(mid));
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    }
    clock.Set(QDateTime(QDate(2024, 6, 1), QTime(12, 0)));
    MeasurementList list(window_->Context(), &picker_);
    ASSERT_EQ(list.Model().rowCount(), 2);
    SelectRow(list.Grid(), 0);
    EXPECT_TRUE(list.DeleteButton()->isEnabled());

    // After the answer no the row stays selected, so the second call can delete it without
    // selecting it again.
    prompter.QueueYesNo(false);
    list.DeleteSelected();
    EXPECT_EQ(list.Model().rowCount(), 2);
    prompter.QueueYesNo(true);
    list.DeleteSelected();
    EXPECT_EQ(prompter.Texts(QStringLiteral("question")).size(), 2);
    EXPECT_EQ(list.Model().rowCount(), 1);
    EXPECT_FALSE(Find(u"messung", u"MID", db::Value(1)));
    // MasterId is the name of the index; the value rows it finds are those whose MID was set
    // above.
    EXPECT_FALSE(Find(u"messwert", u"MasterId", db::Value(1)));
    EXPECT_TRUE(Find(u"messwert", u"MasterId", db::Value(2)));
    EXPECT_FALSE(QFile::exists(config.PicturesFolder + QStringLiteral("HW8_1_P2.jpg")));
    EXPECT_TRUE(QFile::exists(config.PicturesFolder + QStringLiteral("HW8_2_P2.jpg")));
}

TEST_F(ViewsWindowTest, FiltersFollowTheControlsAndTheLastTransfer) {
    // The number of the last transfer is kept in the table Id as TID. A measurement's TID starts
    // with that number in five digits, so 42 matches 00042/0001 and 00042/0002 but not 00041/0001.
    AddRow(u"Id", {{u"Name", db::Value(u"TID")}, {u"Wert", db::Value(42)}});
    const struct {
        int mid, kind;
        const char16_t* tid;
    } measurements[] = {{1, 202, u"00041/0001"}, {2, 215, u"00042/0001"}, {3, 214, u"00042/0002"}};
    for (const auto& r : measurements) {
        AddRow(u"messung",
               {{u"MID", db::Value(r.mid)},
                {u"Messart", db::Value(r.kind)},
                {u"TID", db::Value(r.tid)},
                {u"Zeit", db::Value::FromDateTime(QDateTime(QDate(2024, 6, 1), QTime(23, 30)))}});
    }
    // It is 8:00 while the measurements are from 23:30 the same day: the upper date has to cover
    // the whole day and not end at the present time.
    clock.Set(QDateTime(QDate(2024, 6, 1), QTime(8, 0)));
    MeasurementList list(window_->Context(), &picker_);
    EXPECT_EQ(list.Model().rowCount(), 3);  // "Bis" today includes tonight
    // Export is unavailable while all kinds are shown and becomes available below, once a kind is
    // chosen.
    EXPECT_FALSE(list.ExportButton()->isEnabled());
    list.SelectMeasurementGroup(1);
    EXPECT_EQ(list.Model().rowCount(), 2);
    // Back to all groups, so that the kind filter is tested alone; with group 1 still active,
    // measurement 1 would be left out.
    list.SelectMeasurementGroup(0);
    // The entry is found by its displayed text. findText gives -1 when there is none, which the
    // check below catches before the index is used.
    const int range =
        list.KindChoice()->findText(QStringLiteral("202-213 TB2000 Dichtheitsprüfung"));
    ASSERT_GE(range, 0);
    list.KindChoice()->setCurrentIndex(range);
    EXPECT_EQ(list.Model().rowCount(), 2);  // 202 and 215, not 214
    EXPECT_TRUE(list.ExportButton()->isEnabled());
    list.Grid()->setCurrentIndex(list.Model().index(0, 0));
    list.OpenMeasurement();
    EXPECT_TRUE(list.View()->DiagramButton()->isEnabled());  // kind 202 has a curve
}

TEST_F(ViewsWindowTest, InspectorViewNumbersMarksInOrderAndAsksBeforeDeleting) {
    InspectorView view(window_->Context());
    EXPECT_FALSE(view.SendButton()->isEnabled());
    view.BtNewClick();
    ASSERT_EQ(view.Model().rowCount(), 1);
    EXPECT_EQ(view.Edit(QStringLiteral("Nr"))->text(), QStringLiteral("001"));
    view.Edit(QStringLiteral("Name"))->setText(QStringLiteral("Zander"));
    // setText does not emit textEdited, which Qt sends only for typing, so the signal is sent by
    // hand to let the view notice the change.
    emit view.Edit(QStringLiteral("Name"))->textEdited(QStringLiteral("Zander"));
    EXPECT_TRUE(view.Save());
    view.BtNewClick();
    view.BtNewClick();
    ASSERT_EQ(view.Model().rowCount(), 3);
    // Three inspectors were created but only one is marked, so a new inspector replaces the
    // earlier mark instead of adding to it.
    EXPECT_EQ(view.MarkedInspectorRowIds().size(), 1u);
    EXPECT_TRUE(view.SendButton()->isEnabled());

    // Marking the third row, then the first: sent in that order.
    view.ClearMarks();
    EXPECT_FALSE(view.SendButton()->isEnabled());
    const auto mark = [&](int row) {
        // Select without Clear keeps the earlier marks; with ClearAndSelect only the last row
        // would remain marked.
        view.Grid()->selectionModel()->select(
            view.Model().index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    mark(2);
    mark(0);
    // The order of marking is kept, the third row before the first. Sorting the ids would break
    // this.
    EXPECT_EQ(view.MarkedInspectorRowIds(),
              (std::vector<std::int64_t>{view.Model().RowIdAt(2), view.Model().RowIdAt(0)}));

    // One answer covers both marked rows: a single question is asked and one of the three
    // inspectors remains.
    prompter.QueueYesNo(true);
    view.BtDeleteClick();
    EXPECT_EQ(view.Model().rowCount(), 1);
    EXPECT_EQ(prompter.Texts(QStringLiteral("question")),
              QStringList{QStringLiteral("@PRUEFERWIRKLICHLOESCHEN")});
    // Nothing marked: no question, and the current row becomes marked.
    view.ClearMarks();
    view.Grid()->setCurrentIndex(view.Model().index(0, 0));
    // Making a row current can also select it, so the marks are cleared again; the current row
    // stays while nothing is marked.
    view.ClearMarks();
    view.BtDeleteClick();
    // Still the one question from the earlier delete, as the prompter's texts add up over the
    // test.
    EXPECT_EQ(prompter.Texts(QStringLiteral("question")).size(), 1);
    EXPECT_EQ(view.MarkedInspectorRowIds().size(), 1u);
}

TEST_F(ViewsWindowTest, PickListOkDoesNothingWithoutACurrentRowAndFollowsTyping) {
    AddRow(
        u"Kunden",
        {{u"KID", db::Value(1)}, {u"Kundennr", db::Value(u"1")}, {u"Name1", db::Value(u"Müller")}});
    AddRow(u"Kunden", {{u"KID", db::Value(2)},
                       {u"Kundennr", db::Value(u"2")},
                       {u"Name1", db::Value(u"Schmidt")}});
    PickListDialog dialog(language);
    views::PickRequest request;
    request.database = &Db();
    request.table = QStringLiteral("Kunden");
    request.order = QStringLiteral("Kundennr");
    request.fields = {QStringLiteral("Kundennr"), QStringLiteral("Name1"),
                      QStringLiteral("Strasse"), QStringLiteral("Ort")};
    request.widths = {100, 150, 150, 150};
    request.title = QStringLiteral("Kundenauswahl");
    dialog.Prepare(request);
    // The column widths add up to 100 + 3 * 150 = 550, and the dialog is 70 wider than that.
    EXPECT_EQ(dialog.width(), 620);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Kundenauswahl"));
    EXPECT_EQ(dialog.Grid()->model()->rowCount(), 2);

    // Prepare may already have read the table, so only the difference from this count is compared.
    const int before = dialog.RereadCount();
    // One tick after each change is too short for a reread, and each change starts the wait again.
    // The three changes followed by ten quiet ticks therefore cause a single reread.
    for (const QString& typed :
         {QStringLiteral("m"), QStringLiteral("mü"), QStringLiteral("mü l")}) {
        dialog.FilterEdit()->setText(typed);
        // Sent by hand because setText does not emit textEdited.
        emit dialog.FilterEdit()->textEdited(typed);
        dialog.Tick();
    }
    for (int i = 0; i < 10; ++i)
        dialog.Tick();
    EXPECT_EQ(dialog.RereadCount(), before + 1);
    // The filter "mü l" matches Müller although the name has a capital letter and no space.
    EXPECT_EQ(dialog.Grid()->model()->rowCount(), 1);

    dialog.FilterEdit()->setText(QStringLiteral("nobody"));
    emit dialog.FilterEdit()->textEdited(QStringLiteral("nobody"));
    for (int i = 0; i < 5; ++i)
        dialog.Tick();
    EXPECT_EQ(dialog.Grid()->model()->rowCount(), 0);
    dialog.OkButton()->click();
    // A dialog's result() is 0 before it finishes as well as after a cancel, so Result() is
    // checked too: OK must not hand over a row when none is current.
    EXPECT_FALSE(dialog.Result());
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(ViewsWindowTest, AfterAReadOutTheListShowsTheLastTransfer) {
    AddRow(u"Id", {{u"Name", db::Value(u"TID")}, {u"Wert", db::Value(7)}});
    for (const auto& [mid, tid] : {std::pair{1, u"00006/0001"}, std::pair{2, u"00007/0001"}}) {
        AddRow(u"messung",
               {{u"MID", db::Value(mid)},
                {u"Messart", db::Value(402)},
                {u"TID", db::Value(tid)},
                {u"Zeit", db::Value::FromDateTime(QDateTime(QDate(2024, 3, 1), QTime(9, 0)))}});
    }
    clock.Set(QDateTime(QDate(2024, 6, 1), QTime(12, 0)));
    // Stands in for the main window and notes which entries were opened, so the refresh can be
    // tested without it.
    test::FakeWorkspace workspace;
    WindowContext context{config, services, language, data, workspace};
    MeasurementList list(context, &picker_);
    // Neither measurement has an installation, so this filter empties the list. The transfer has
    // to undo it, or the new rows would stay hidden.
    list.AssignedOnly()->setChecked(true);
    EXPECT_EQ(list.Model().rowCount(), 0);
    workspace.Open(WindowEntry::Measurements, &list);
    ShowAfterTransfer(workspace, WindowEntry::Measurements);
    // The entry appears once, although the test opened it and the transfer then showed it again.
    EXPECT_EQ(workspace.opened, std::vector<WindowEntry>{WindowEntry::Measurements});
    EXPECT_EQ(list.GroupChoice()->currentIndex(), 1);
    EXPECT_FALSE(list.AssignedOnly()->isChecked());
    ASSERT_EQ(list.Model().rowCount(), 1);
    // With transfer 7 as the last one, only 00007/0001 remains, which is the measurement with MID
    // 2.
    EXPECT_EQ(list.Model().data(list.Model().index(0, 0)).toString(), QStringLiteral("2"));

    InspectorView inspectors(context);
    // Added after the view was built, so the view doesn't know the row yet; it appears only when
    // ShowAfterTransfer makes the view read again.
    AddRow(u"Pruefer", {{u"Nr", db::Value(u"001")}, {u"Name", db::Value(u"Neu geholt")}});
    EXPECT_EQ(inspectors.Model().rowCount(), 0);
    workspace.Open(WindowEntry::Inspectors, &inspectors);
    ShowAfterTransfer(workspace, WindowEntry::Inspectors);
    EXPECT_EQ(inspectors.Model().rowCount(), 1);
}

TEST_F(ViewsWindowTest, MainWindowEntriesOpenTheViews) {
    // The fixture's registry has no windows registered, so this test fills one of its own before
    // building a main window with it.
    WindowRegistry registry;
    RegisterAllWindows(registry);
    MainWindow main(config, services, language, data, registry);
    main.TickTimer().stop();
    main.EnableDataWork();
    EXPECT_TRUE(main.EntryButton(WindowEntry::Measurements)->isEnabled());
    EXPECT_TRUE(main.EntryButton(WindowEntry::Inspectors)->isEnabled());
    ASSERT_TRUE(main.Open(WindowEntry::Measurements));
    ASSERT_TRUE(main.Open(WindowEntry::Inspectors));
    // Opening the same entry again succeeds but adds no second view, as the list of names below
    // shows.
    ASSERT_TRUE(main.Open(WindowEntry::Inspectors));
    EXPECT_EQ(main.OpenViewNames(),
              (QStringList{QStringLiteral("FrameMess"), QStringLiteral("FramePruefer")}));
    // The cast gives null unless the opened view also implements MarkedInspectorsSource, through
    // which others can ask for the marked inspectors.
    EXPECT_TRUE(dynamic_cast<MarkedInspectorsSource*>(main.FindView(WindowEntry::Inspectors)));
}

}  // namespace
}  // namespace quarin
