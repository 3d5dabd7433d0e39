/*
 * Checks that the views find their captions, hints, messages and column titles in the shipped
 * language database, that a change of language leaves stored answers alone, and takes pictures of
 * the views filled by a simulator read-out. The text checks ask the opened database directly for a
 * window name and a key. The other tests translate a widget tree through a service with the
 * shipped texts and then look at what the widgets show. For the pictures the command-line tool
 * first fills the main database, and the views are built afterwards so that they start from the
 * rows it wrote.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>

#include "app/lang/window_translation.h"
#include "app/shell/main_window.h"
#include "app/views/customer_view.h"
#include "app/views/inspector_view.h"
#include "app/views/measurement_list.h"
#include "app/views/measurement_view.h"
#include "app/views/pick_list_dialog.h"
#include "app/views/sync_view.h"
#include "app_shell/shell_fixture.h"
#include "app_shell/shipped_window_texts.h"
#include "app_views/screenshot_support.h"
#include "db/table.h"
#include "lang/language_database_source.h"
#include "link/sim_process.h"
#include "records/heating_check_table.h"
#include "views/row_id_model.h"
#include "views/scripted_picker.h"

namespace quarin {
namespace {

// Config, services, language, data and prompter come from ShellFixture. Members are destroyed in
// reverse order, so the window goes before the registry it was built with.
class ViewsTextsTest : public ::testing::Test, public test::ShellFixture {
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests may use source_ and
    // window_ without checking them again.
    void SetUp() override {
        // The stage folder is a string macro joined to the path at compile time, which
        // QStringLiteral needs; it cannot be replaced by a variable.
        source_ = LanguageDatabaseSource::Open(
            QStringLiteral(QUARIN_STAGE_DIR "/sys/Quarin_lang_18.abs"));
        ASSERT_TRUE(source_) << "shipped language database missing";
        window_ = std::make_unique<MainWindow>(config, services, language, data, registry_);
        // With the timer stopped, no tick of the window can run in the middle of a test that
        // processes events.
        window_->TickTimer().stop();
    }
    // Every named caption of the window has its row under `window`.
    QStringList Missing(QWidget* root, const QString& window) {
        // Collects the keys that have no row instead of stopping at the first, so one failure
        // names them together. findChildren yields descendants only: the root's own caption is not
        // covered here and is asked for in the key table of the caption test.
        QStringList missing;
        for (QObject* object : root->findChildren<QObject*>()) {
            const QString name = object->objectName();
            // Qt gives its internal helper widgets names beginning with "qt_"; those and unnamed
            // objects have no key that could be looked up.
            if (name.isEmpty() || name.startsWith(QStringLiteral("qt_")))
                continue;
            // The measurement view inside the list is translated as a frame of its own.
            if (InsideFrame(object, root))
                continue;
            const bool button = qobject_cast<QPushButton*>(object);
            // Push buttons, group boxes, check boxes and radio buttons count under any name.
            // Actions and labels count only with the prefix "Menu" or "Label", so a label named
            // otherwise is passed over without a report.
            const bool captioned = button || qobject_cast<QGroupBox*>(object) ||
                                   qobject_cast<QCheckBox*>(object) ||
                                   qobject_cast<QRadioButton*>(object) ||
                                   (qobject_cast<QAction*>(object) && name.startsWith(u"Menu")) ||
                                   (qobject_cast<QLabel*>(object) && name.startsWith(u"Label"));
            // The key is the object name plus "_C": a button named BtX needs a row BtX_C under the
            // given window.
            if (captioned && !source_->Find(window, name + QStringLiteral("_C")))
                missing << name + QStringLiteral("_C");
            // A caption row is enough for a button without a hint row, so "_H" is reported only
            // when both are absent. A button BtX with neither row therefore adds two entries,
            // BtX_C and BtX_H.
            if (button && !source_->Find(window, name + QStringLiteral("_H")) &&
                !source_->Find(window, name + QStringLiteral("_C")))
                missing << name + QStringLiteral("_H");
        }
        return missing;
    }
    // Starts at the parent and stops before the root. With the list as root, a button below the
    // measurement frame is inside and gets skipped; with that frame itself as root the walk ends
    // before its name is compared, so the same button is checked. This is why the caption test
    // calls Missing once for the list and once for its view.
    static bool InsideFrame(const QObject* object, const QObject* root) {
        for (const QObject* up = object->parent(); up && up != root; up = up->parent()) {
            if (up->objectName() == QStringLiteral("FrameMessung2") ||
                up->objectName() == QStringLiteral("FrameMessung1"))
                return true;
        }
        return false;
    }
    // The simulated instrument read out into the main database through quarin-cli.
    void ReadOutSimulator() {
        // The simulator is a local object, so it lives until the tool has finished reading from
        // its device. The ASSERT macros return from this helper only; callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to end the test as well.
        test::SimProcess sim;
        const QString device = sim.Start(QStringLiteral("hw8_readout.sim"));
        ASSERT_FALSE(device.isEmpty());
        QProcess cli;
        cli.start(QStringLiteral(QUARIN_CLI_PATH),
                  {QStringLiteral("readout"), QStringLiteral("--port"), device,
                   QStringLiteral("--db"), config.MainDatabasePath, QStringLiteral("--yes")});
        // The limit is 120000 ms, two minutes, in place of Qt's default of 30 seconds. The exit
        // code is read only after this wait has succeeded.
        ASSERT_TRUE(cli.waitForFinished(120000));
        ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    }
    // Asks only whether Find yields a value; the text itself is not compared.
    bool Has(const char* window, const char* key) {
        return source_->Find(QString::fromLatin1(window), QString::fromLatin1(key)).has_value();
    }

    std::unique_ptr<LanguageDatabaseSource> source_;
    // Stays without entries in this fixture, as the tests build their views themselves rather than
    // opening them through the window.
    WindowRegistry registry_;
    std::unique_ptr<MainWindow> window_;
    // No picks are queued in these tests; the views merely need a picker to be constructed with.
    test::ScriptedPicker picker_;
};

TEST_F(ViewsTextsTest, EveryCaptionAndMessageOfTheViewsHasItsRow) {
    MeasurementList list(window_->Context(), &picker_);
    list.setObjectName(QStringLiteral("FrameMess"));
    // Comparing the joined keys with an empty string, rather than testing for emptiness, makes
    // gtest print the missing keys on failure.
    EXPECT_EQ(Missing(&list, QStringLiteral("FrameMess")).join(u' ').toStdString(), std::string());
    // The view's texts are filed under a window name of its own, and the call above left out what
    // lies inside its frame.
    EXPECT_EQ(Missing(list.View(), QStringLiteral("FrameMessung1")).join(u' ').toStdString(),
              std::string());
    InspectorView inspectors(window_->Context());
    EXPECT_EQ(Missing(&inspectors, QStringLiteral("FramePruefer")).join(u' ').toStdString(),
              std::string());
    CustomerView customers(window_->Context(), &picker_);
    EXPECT_EQ(Missing(&customers, QStringLiteral("FormMDat")).join(u' ').toStdString(),
              std::string());
    SyncView sync(window_->Context());
    EXPECT_EQ(Missing(&sync, QStringLiteral("FrameAbgleich")).join(u' ').toStdString(),
              std::string());
    PickListDialog pick(language);
    EXPECT_EQ(Missing(&pick, QStringLiteral("FormSelectList")).join(u' ').toStdString(),
              std::string());
    // No text shows from a widget the translation cannot name, no hint or
    // tab page lacks its row.
    const std::pair<QWidget*, const char*> windows[] = {
        {&list, "FrameMess"},     {list.View(), "FrameMessung1"}, {&inspectors, "FramePruefer"},
        {&customers, "FormMDat"}, {&sync, "FrameAbgleich"},       {&pick, "FormSelectList"},
    };
    // Runs the shared helpers over the same six widgets, each paired with the window name its rows
    // are filed under. A new view belongs in this table as well as in the calls above.
    for (const auto& [root, name] : windows) {
        QStringList missing = test::MissingWindowTexts(*root, QString::fromLatin1(name));
        // The kind list holds the kinds' fixed German names, as they are stored.
        missing.removeIf(
            [](const QString& key) { return key.startsWith(QStringLiteral("ComboMessart")); });
        EXPECT_EQ(missing.join(u' ').toStdString(), std::string()) << name;
        // Column titles are asked for separately because they belong to the grids' models and not
        // to named child widgets.
        EXPECT_EQ(
            test::MissingColumnTitles(*root, QString::fromLatin1(name)).join(u' ').toStdString(),
            std::string())
            << name;
    }

    // Messages and titles that code asks for by key, which walking the widgets cannot find. Window
    // names go to the lookup exactly as written, and FormMDat, formMdat and FormMdat all occur, so
    // don't unify their spelling here.
    const std::pair<const char*, const char*> keys[] = {
        {"FrameMess", "FrameMess_C"},
        {"FramePruefer", "FramePruefer_C"},
        {"FormMain", "@AlleFelder"},
        {"FrameMess", "@MESSUNGNEUZUORDNEN"},
        {"FrameMess", "@MESSUNGZUORDNUNAUFHEBEN"},
        {"FrameMess", "@MESSUNGWIRKLICHLOESCHEN"},
        {"FrameMess", "@KUNDENAUSWAHL"},
        {"FrameMess", "@KUNDENNR."},
        {"FrameMess", "@ANLAGENAUSWAHLFUER"},
        {"FrameMess", "@ANLAGENNR"},
        {"FrameMess", "@ANLAGENART"},
        {"FrameMess", "@NAME"},
        {"FrameMess", "@STRASSE"},
        {"FrameMess", "@ORT"},
        {"FrameMess", "@ZEIT"},
        {"FrameMess", "@CSVSPEICHERN"},
        {"FrameMess", "@EXPORTFEHLER"},
        {"FrameMessung1", "@MESSUNGNEUZUORDNEN"},
        {"FrameMessung1", "@KUNDENAUSWAHL"},
        {"FrameMessung1", "@KUNDENNR"},
        {"FrameMessung1", "@ANLAGENAUSWAHLFUER"},
        {"FrameMessung1", "@NUMMER"},
        {"FrameMessung1", "@PRUEFERAUSWAEHLEN"},
        {"FrameMessung1", "@CLIPBOARDENTHAELT"},
        {"FrameMessung1", "@KEINPROTOKOLL"},
        {"FramePruefer", "@PRUEFERWIRKLICHLOESCHEN"},
        {"FormMDat", "FormMDat_C"},
        {"formMdat", "@Stammdaten"},
        {"formMdat", "@Anlagen"},
        {"formMdat", "@Anlagedaten"},
        {"formMdat", "@Adresse"},
        {"formMdat", "@Messungen"},
        {"formMdat", "@Nummereintragen"},
        {"formMdat", "@Kundeloeschen"},
        {"formMdat", "@Kundeloeschen2"},
        {"formMdat", "@Kundeloeschen3"},
        {"formMdat", "@Kundeloeschen4"},
        {"formMdat", "@Anlageloeschen"},
        {"FormMdat", "@Anlageloeschen2"},
        {"formMdat", "@Anlageloeschen3"},
        {"formMdat", "@ANLAGENEUZUORDNEN"},
        {"FormMDat", "@ANLAGENZUORDNUNFENTF"},
        {"FormMDat", "@NAMEUEBERSCHREIBEN"},
        {"FormMdat", "@KundeneintragNichtVollst"},
        {"FormMdat", "@AnleintragNichtVollst"},
        {"FormMdat", "@KundeneintragNichtVollstDel"},
        {"FormMdat", "@AnleintragNichtVollstDel"},
        {"FormMdat", "@Datensaetzemarkiert"},
        {"FormMdat", "@Markierungenentfernt"},
        {"FrameAbgleich", "FrameAbgleich_C"},
        {"FrameAbgleich", "@KINSTAT0"},
        {"FrameAbgleich", "@KINSTAT1"},
        {"FrameAbgleich", "@KINSTAT2"},
        {"FrameAbgleich", "@KINSTAT3"},
        {"FrameAbgleich", "@KINSTAT4"},
        {"FrameAbgleich", "@KUNDENNUMMER"},
        {"FrameAbgleich", "@ANLAGENNUMMER"},
        {"FrameAbgleich", "@NEUENUMMER"},
        {"FrameAbgleich", "@KUNDENNUMMERBEREITSVORHANDEN"},
        {"FrameAbgleich", "@ANLAGENNUMMERBEREITSVORHANDEN"},
        {"FrameAbgleich", "@ALLEOKLOESCHEN"},
        {"FrameAbgleich", "@DATENSATZWIRKLICHLOESCHEN"},
        {"FrameAbgleich", "@ALLELOESCHEN"},
    };
    // EXPECT rather than ASSERT lets the loop go on, so one run lists every missing key.
    for (const auto& [window, key] : keys)
        EXPECT_TRUE(Has(window, key)) << window << " " << key;
    // The sync view's pair labels on both sides and its grid's headings.
    for (const views::SyncPair& pair : views::kSyncPairs) {
        // Each pair has two labels that share one key: a labelKey of X stands for the rows LX_C
        // and LSX_C.
        for (const QString& prefix : {QStringLiteral("L"), QStringLiteral("LS")}) {
            const QString key = prefix + pair.labelKey.toString() + QStringLiteral("_C");
            EXPECT_TRUE(source_->Find(QStringLiteral("FrameAbgleich"), key)) << key.toStdString();
        }
    }
    for (int column = 0; column < sync.Model().columnCount(); ++column) {
        // The column number is padded to two digits: column 0 asks for GridMain00_T, column 10 for
        // GridMain10_T.
        const QString key = QStringLiteral("GridMain%1_T").arg(column, 2, 10, QChar(u'0'));
        EXPECT_TRUE(source_->Find(QStringLiteral("FrameAbgleich"), key)) << key.toStdString();
    }
}

// The "Heizungscheck" page offers its answers in the chosen language while
// the stored choice stays the index it was: a switch of language neither
// moves the selection nor changes what saving writes back.
TEST_F(ViewsTextsTest, HeatingCheckAnswersFollowTheLanguageAndKeepTheStoredChoice) {
    // The measurement row and the heating check row are tied by MID 7. Both are written before the
    // view exists, and ShowMeasurement(7) loads them later.
    db::Table messung(*data.Main(), u"messung");
    db::Record measurement = messung.NewRecord();
    measurement.Set(u"MID", db::Value(7));
    measurement.Set(u"Messart", db::Value(15));
    measurement.Set(u"Version", db::Value(1));
    measurement.Set(u"Bezeichnung", db::Value(u"Heizungscheck"));
    measurement.Set(u"Zeit", db::Value::FromDateTime(QDateTime(QDate(2026, 2, 3), QTime(8, 0))));
    messung.Append(measurement);
    records::HeatingCheckRow check;
    check.datum = QDate(2026, 2, 3);
    // Stored numbers and combo positions differ by one, because the combo begins with an empty
    // entry. Stored 0 is "-" at position 1, and stored 2 is "Ja" at position 3.
    check.score.resbrennwert = 2;       // "Ja"
    check.score.reskesselregelung = 3;  // "Raumgef./Zeit"
    check.score.resfussb = 0;           // "-"
    records::WriteHeatingCheckRow(*data.Main(), 7, check);

    // Owns the language service that the services, the context and the view below are built on, so
    // it is declared first and destroyed last.
    const std::unique_ptr<LanguageService> shippedTexts =
        test::ShippedLanguage(QStringLiteral("DE"));
    LanguageService& shipped = *shippedTexts;
    // The fixture's services with only the language exchanged; prompter, progress, log, clock and
    // end stay the ones the fixture holds.
    Services shippedServices{prompter, shipped, progress, log, clock, end};
    WindowContext context{config, shippedServices, shipped, data, *window_};
    MeasurementView view(context, picker_, QStringLiteral("FrameMessung2"));
    // The frame is created as FrameMessung2, but its texts are looked up under FrameMessung1.
    TranslateWidgetTree(shipped, &view, QStringLiteral("FrameMessung1"));
    ASSERT_TRUE(view.ShowMeasurement(7));
    auto* brennwert = view.findChild<QComboBox*>(QStringLiteral("Comboresbrennwert"));
    auto* regelung = view.findChild<QComboBox*>(QStringLiteral("Comboreskesselregelung"));
    auto* fussb = view.findChild<QComboBox*>(QStringLiteral("Comboresfussb"));
    auto* zuHoch = view.findChild<QCheckBox*>(QStringLiteral("CheckZregelung"));
    // findChild gives null when the name or the type does not match, so the pointers are checked
    // once before the loop uses them.
    ASSERT_TRUE(brennwert && regelung && fussb && zuHoch);
    // The empty entry, "-", "Nein" and "Ja"; the positions used below rest on this count.
    ASSERT_EQ(brennwert->count(), 4);

    struct Shown {
        const char* language;
        const char* brennwert;  // the stored "Ja"
        const char* nein;       // the entry before it
        const char* regelung;   // the stored "Raumgef./Zeit"
        const char* zuHoch;
    };
    // German comes last although the view starts in German, so the run also shows that the German
    // answers return after five other languages. The texts are UTF-8 literals, hence fromUtf8
    // below.
    const Shown cases[] = {
        {"EN", "Yes", "No", "room-contr./timer", "Too high"},
        {"FR", "Oui", "Non", "pièce/horaire", "Trop élevée"},
        {"IT", "Sì", "No", "ambiente/orario", "Troppo alta"},
        {"SP", "Sí", "No", "estancia/horario", "Demasiado alta"},
        {"IC", "Sì", "No", "locale/orario", "Troppo alta"},
        {"DE", "Ja", "Nein", "Raumgef./Zeit", "Zu hoch"},
    };
    for (const Shown& c : cases) {
        SCOPED_TRACE(c.language);
        // Each pass switches the service, translates the widgets again and reloads the
        // measurement, in that order; the checks look at the state after all three steps.
        shipped.SetLanguage(QString::fromLatin1(c.language));
        TranslateWidgetTree(shipped, &view, QStringLiteral("FrameMessung1"));
        ASSERT_TRUE(view.ShowMeasurement(7));
        // Position 3 is the stored 2 in each language; only the text at that position may change.
        EXPECT_EQ(brennwert->currentIndex(), 3);
        EXPECT_EQ(brennwert->currentText(), QString::fromUtf8(c.brennwert));
        EXPECT_EQ(brennwert->itemText(2), QString::fromUtf8(c.nein));
        // The empty entry and "-" are the same in all six languages, so they are compared with
        // fixed texts.
        EXPECT_EQ(brennwert->itemText(0), QString());
        EXPECT_EQ(brennwert->itemText(1), QStringLiteral("-"));
        EXPECT_EQ(regelung->currentText(), QString::fromUtf8(c.regelung));
        EXPECT_EQ(fussb->currentText(), QStringLiteral("-"));
        EXPECT_EQ(zuHoch->text(), QString::fromUtf8(c.zuHoch));
    }

    // Saved in French, the row keeps its numbers.
    shipped.SetLanguage(QStringLiteral("FR"));
    TranslateWidgetTree(shipped, &view, QStringLiteral("FrameMessung1"));
    ASSERT_TRUE(view.ShowMeasurement(7));
    // Saving turns positions back into stored numbers: position 3 has to be written as 2, not as 3
    // and not as the French word.
    view.findChild<QPushButton*>(QStringLiteral("BtHcheckSpeichern"))->click();
    db::Table hcheck(*data.Main(), u"Hcheck");
    // Read back from the database through the MID index, so the checks see what was written and
    // not what the widgets hold.
    const std::optional<db::Record> stored = hcheck.Find(hcheck.ByIndex(u"MID"), {db::Value(7)});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Get(u"resbrennwert").ToInt(), 2);
    EXPECT_EQ(stored->Get(u"reskesselregelung").ToInt(), 3);
    EXPECT_EQ(stored->Get(u"resfussb").ToInt(), 0);
}

// Pictures of the list and the view after a read-out of the simulator, for a
// person to look at: in QUARIN_SCREENSHOT_DIR when it names a folder (under
// xvfb-run with QT_QPA_PLATFORM=xcb), else in "screenshots" beside the test.
TEST_F(ViewsTextsTest, ScreenshotsOfTheListAndTheViewAfterAReadOut) {
    if (!test::SimProcess::Available())
        FAIL() << "quarin-sim is missing: it is built with the tests";
    // Without this wrapper a fatal failure in the helper would end only the helper, and the test
    // would go on to picture views without a read-out.
    ASSERT_NO_FATAL_FAILURE(ReadOutSimulator());

    const QString folder = test::ScreenshotFolder();
    // Supplies a service with the shipped texts and a context that uses it. The views take both by
    // reference, so this object is declared before them.
    test::ShippedContext shippedContext(*this, *window_);
    LanguageService& shipped = shippedContext.Language();
    WindowContext& context = shippedContext.Context();
    MeasurementList list(context, &picker_);
    list.setObjectName(QStringLiteral("FrameMess"));
    TranslateWidgetTree(shipped, &list, QStringLiteral("FrameMess"));
    list.resize(1200, 620);
    list.show();
    // Group 1 narrows the list to the last transfer, here the read-out just made; the next check
    // wants at least one row from it.
    list.SelectMeasurementGroup(1);
    EXPECT_GE(list.Model().rowCount(), 1);
    ASSERT_TRUE(test::SaveScreenshot(list, folder, QStringLiteral("measurement-list.png")));
    // A row is made current first so that OpenMeasurement has a measurement to open.
    list.Grid()->setCurrentIndex(list.Model().index(0, 0));
    list.OpenMeasurement();
    // Without this check a page that failed to switch would store the list's picture under the
    // view's name.
    ASSERT_EQ(list.Pages()->currentWidget(), list.View());
    ASSERT_TRUE(test::SaveScreenshot(list, folder, QStringLiteral("measurement-view.png")));
    list.View()->ShowReportPage(true);
    ASSERT_TRUE(test::SaveScreenshot(list, folder, QStringLiteral("measurement-report-page.png")));
    // The inspector view with two of three inspectors marked.
    db::Table pruefer(*data.Main(), u"Pruefer");
    for (const auto& [nr, name] :
         {std::pair{u"001", u"Jonas Sommer"}, std::pair{u"002", u"Petra Wolf"},
          std::pair{u"007", u"Hans Berger"}}) {
        db::Record row = pruefer.NewRecord();
        row.Set(u"Nr", db::Value(nr));
        row.Set(u"Name", db::Value(name));
        row.Set(u"Ort", db::Value(u"Stuttgart"));
        pruefer.Append(row);
    }
    InspectorView inspectors(context);
    inspectors.setObjectName(QStringLiteral("FramePruefer"));
    TranslateWidgetTree(shipped, &inspectors, QStringLiteral("FramePruefer"));
    inspectors.resize(1000, 520);
    inspectors.show();
    // Select without Clear adds to the rows already marked, so rows 2 and 0 end up marked and row
    // 1 stays plain.
    for (int row : {2, 0})
        inspectors.Grid()->selectionModel()->select(
            inspectors.Model().index(row, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(test::SaveScreenshot(inspectors, folder, QStringLiteral("inspectors.png")));
    inspectors.hide();

    shipped.SetLanguage(QStringLiteral("EN"));
    // The widgets already exist, so each tree is translated again after the switch; the view needs
    // its own call because its texts are under another window name.
    TranslateWidgetTree(shipped, &list, QStringLiteral("FrameMess"));
    TranslateWidgetTree(shipped, list.View(), QStringLiteral("FrameMessung1"));
    list.View()->ShowReportPage(false);
    ASSERT_TRUE(test::SaveScreenshot(list, folder, QStringLiteral("measurement-view-en.png")));
}

// The sync view after a read-out of the simulator into a database that
// knows the first customer with another street: that row is changed (blue),
// the second customer is unknown (red) and, once taken over, lacks its
// installation (yellow).
TEST_F(ViewsTextsTest, ScreenshotsOfTheSyncViewAfterAReadOut) {
    if (!test::SimProcess::Available())
        FAIL() << "quarin-sim is missing: it is built with the tests";
    // The known customer and installation go in before the read-out, so that the instrument's data
    // meets existing rows.
    db::Table kunden(*data.Main(), u"Kunden");
    db::Record customer = kunden.NewRecord();
    for (const auto& [field, value] :
         {std::pair{u"Kundennr", u"1000123"}, std::pair{u"Name1", u"Andrea Köhler"},
          std::pair{u"Strasse", u"Birkenweg 9"}, std::pair{u"Plz", u"70565"},
          std::pair{u"Ort", u"Stuttgart"}, std::pair{u"Tel", u"0711 123456"}})
        customer.Set(field, db::Value(value));
    // The integer keys are set apart from the loop, which carries only texts. KID 1 in both rows
    // ties the installation to this customer.
    customer.Set(u"KID", db::Value(1));
    kunden.Append(customer);
    db::Table anlagen(*data.Main(), u"Anlagen");
    db::Record installation = anlagen.NewRecord();
    for (const auto& [field, value] :
         {std::pair{u"Kundennr", u"1000123"}, std::pair{u"Anlagennr", u"01"},
          std::pair{u"Name", u"Andrea Köhler"}, std::pair{u"Strasse", u"Birkenweg 7"},
          std::pair{u"Plz", u"70565"}, std::pair{u"Ort", u"Stuttgart"},
          std::pair{u"KsHersteller", u"Vaillant"}, std::pair{u"Brennstoff", u"Erdgas E"}})
        installation.Set(field, db::Value(value));
    installation.Set(u"KID", db::Value(1));
    installation.Set(u"AID", db::Value(1));
    anlagen.Append(installation);

    ASSERT_NO_FATAL_FAILURE(ReadOutSimulator());

    const QString folder = test::ScreenshotFolder();
    test::ShippedContext shippedContext(*this, *window_);
    LanguageService& shipped = shippedContext.Language();
    WindowContext& context = shippedContext.Context();
    SyncView sync(context);
    sync.setObjectName(QStringLiteral("FrameAbgleich"));
    TranslateWidgetTree(shipped, &sync, QStringLiteral("FrameAbgleich"));
    sync.resize(1300, 760);
    sync.show();
    // One row for each of the two customers described above; the selections below depend on both
    // being there.
    ASSERT_EQ(sync.Model().rowCount(), 2);
    // The ASSERT returns from the lambda only, so a picture that cannot be saved fails the test
    // while the remaining steps still run.
    const auto grab = [&](const char* name) {
        ASSERT_TRUE(test::SaveScreenshot(sync, folder, QString::fromLatin1(name)));
    };
    // Instrument customers are counted from 1 here, while the model's rows count from 0. The
    // button enabled after each step tells which state the view found: changed data, unknown
    // customer, or missing installation.
    ASSERT_TRUE(sync.SelectInstrumentCustomer(1));
    EXPECT_TRUE(sync.ActionButton(views::SyncAction::TakeData)->isEnabled());
    grab("sync-view-changed.png");
    ASSERT_TRUE(sync.SelectInstrumentCustomer(2));
    EXPECT_TRUE(sync.ActionButton(views::SyncAction::TakeCustomer)->isEnabled());
    grab("sync-view-new-customer.png");
    // Takes over the selected second customer, which moves it from unknown to known without an
    // installation, so the next button becomes available.
    sync.BtKundeClick();
    EXPECT_TRUE(sync.ActionButton(views::SyncAction::TakeInstallation)->isEnabled());
    grab("sync-view-new-installation.png");

    shipped.SetLanguage(QStringLiteral("EN"));
    TranslateWidgetTree(shipped, &sync, QStringLiteral("FrameAbgleich"));
    // The status texts are cells of the model and not widget captions, so the rows are read again
    // after the translation. Row 1 is the second customer, taken over without its installation.
    sync.Reread();
    EXPECT_EQ(sync.Model().data(sync.Model().index(1, 0)).toString(),
              QStringLiteral("Installation missing"));
    grab("sync-view-en.png");
}

}  // namespace
}  // namespace quarin
