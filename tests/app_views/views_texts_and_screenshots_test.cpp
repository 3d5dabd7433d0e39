#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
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
#include "app_shell/shell_fixture.h"
#include "app_views/screenshot_support.h"
#include "db/table.h"
#include "lang/language_database_source.h"
#include "link/sim_process.h"
#include "views/row_id_model.h"
#include "views/scripted_picker.h"

namespace quarin {
namespace {

class ViewsTextsTest : public ::testing::Test, public test::ShellFixture {
protected:
    void SetUp() override {
        source_ = LanguageDatabaseSource::Open(
            QStringLiteral(QUARIN_STAGE_DIR "/sys/Quarin_lang_18.abs"));
        ASSERT_TRUE(source_) << "shipped language database missing";
        window_ = std::make_unique<MainWindow>(config, services, language, data, registry_);
        window_->TickTimer().stop();
    }
    // Every named caption of the window has its row under `window`.
    QStringList Missing(QWidget* root, const QString& window) {
        QStringList missing;
        for (QObject* object : root->findChildren<QObject*>()) {
            const QString name = object->objectName();
            if (name.isEmpty() || name.startsWith(QStringLiteral("qt_")))
                continue;
            // The measurement view inside the list is translated as a frame of its own.
            if (InsideFrame(object, root))
                continue;
            const bool button = qobject_cast<QPushButton*>(object);
            const bool captioned = button || qobject_cast<QGroupBox*>(object) ||
                                   qobject_cast<QCheckBox*>(object) ||
                                   qobject_cast<QRadioButton*>(object) ||
                                   (qobject_cast<QAction*>(object) && name.startsWith(u"Menu")) ||
                                   (qobject_cast<QLabel*>(object) && name.startsWith(u"Label"));
            if (captioned && !source_->Find(window, name + QStringLiteral("_C")))
                missing << name + QStringLiteral("_C");
            if (button && !source_->Find(window, name + QStringLiteral("_H")) &&
                !source_->Find(window, name + QStringLiteral("_C")))
                missing << name + QStringLiteral("_H");
        }
        return missing;
    }
    static bool InsideFrame(const QObject* object, const QObject* root) {
        for (const QObject* up = object->parent(); up && up != root; up = up->parent()) {
            if (up->objectName() == QStringLiteral("FrameMessung2") ||
                up->objectName() == QStringLiteral("FrameMessung1"))
                return true;
        }
        return false;
    }
    bool Has(const char* window, const char* key) {
        return source_->Find(QString::fromLatin1(window), QString::fromLatin1(key)).has_value();
    }

    std::unique_ptr<LanguageDatabaseSource> source_;
    WindowRegistry registry_;
    std::unique_ptr<MainWindow> window_;
    test::ScriptedPicker picker_;
};

TEST_F(ViewsTextsTest, EveryCaptionAndMessageOfTheViewsHasItsRow) {
    MeasurementList list(window_->Context(), &picker_);
    list.setObjectName(QStringLiteral("FrameMess"));
    EXPECT_EQ(Missing(&list, QStringLiteral("FrameMess")).join(u' ').toStdString(), std::string());
    EXPECT_EQ(Missing(list.View(), QStringLiteral("FrameMessung1")).join(u' ').toStdString(),
              std::string());
    InspectorView inspectors(window_->Context());
    EXPECT_EQ(Missing(&inspectors, QStringLiteral("FramePruefer")).join(u' ').toStdString(),
              std::string());
    CustomerView customers(window_->Context(), &picker_);
    EXPECT_EQ(Missing(&customers, QStringLiteral("FormMDat")).join(u' ').toStdString(),
              std::string());
    PickListDialog pick(language);
    EXPECT_EQ(Missing(&pick, QStringLiteral("FormSelectList")).join(u' ').toStdString(),
              std::string());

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
    };
    for (const auto& [window, key] : keys)
        EXPECT_TRUE(Has(window, key)) << window << " " << key;
}

// Pictures of the list and the view after a read-out of the simulator, for a
// person to look at: in QUARIN_SCREENSHOT_DIR when it names a folder (under
// xvfb-run with QT_QPA_PLATFORM=xcb), else in "screenshots" beside the test.
TEST_F(ViewsTextsTest, ScreenshotsOfTheListAndTheViewAfterAReadOut) {
    if (!test::SimProcess::Available())
        FAIL() << "quarin-sim is missing: it is built with the tests";
    test::SimProcess sim;
    const QString device = sim.Start(QStringLiteral("hw8_readout.sim"));
    ASSERT_FALSE(device.isEmpty());
    QProcess cli;
    cli.start(QStringLiteral(QUARIN_CLI_PATH),
              {QStringLiteral("readout"), QStringLiteral("--port"), device, QStringLiteral("--db"),
               config.MainDatabasePath, QStringLiteral("--yes")});
    ASSERT_TRUE(cli.waitForFinished(120000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();

    const QString folder = test::ScreenshotFolder();
    const std::unique_ptr<LanguageService> shippedTexts =
        test::ShippedLanguage(QStringLiteral("DE"));
    LanguageService& shipped = *shippedTexts;
    Services shippedServices{prompter, shipped, progress, log, clock, end};
    WindowContext context{config, shippedServices, shipped, data, *window_};
    MeasurementList list(context, &picker_);
    list.setObjectName(QStringLiteral("FrameMess"));
    TranslateWidgetTree(shipped, &list, QStringLiteral("FrameMess"));
    list.resize(1200, 620);
    list.show();
    list.SelectMeasurementGroup(1);
    EXPECT_GE(list.Model().rowCount(), 1);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(list.grab().save(QDir(folder).filePath(QStringLiteral("measurement-list.png"))));
    list.Grid()->setCurrentIndex(list.Model().index(0, 0));
    list.OpenMeasurement();
    ASSERT_EQ(list.Pages()->currentWidget(), list.View());
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(list.grab().save(QDir(folder).filePath(QStringLiteral("measurement-view.png"))));
    list.View()->ShowReportPage(true);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(
        list.grab().save(QDir(folder).filePath(QStringLiteral("measurement-report-page.png"))));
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
    for (int row : {2, 0})
        inspectors.Grid()->selectionModel()->select(
            inspectors.Model().index(row, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(inspectors.grab().save(QDir(folder).filePath(QStringLiteral("inspectors.png"))));
    inspectors.hide();

    shipped.SetLanguage(QStringLiteral("EN"));
    TranslateWidgetTree(shipped, &list, QStringLiteral("FrameMess"));
    TranslateWidgetTree(shipped, list.View(), QStringLiteral("FrameMessung1"));
    list.View()->ShowReportPage(false);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(list.grab().save(QDir(folder).filePath(QStringLiteral("measurement-view-en.png"))));
}

}  // namespace
}  // namespace quarin
