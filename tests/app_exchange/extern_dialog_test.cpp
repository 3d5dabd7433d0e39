/*
 * Tests the dialog that exports and imports customers as CSV, and the action that sends selected
 * customers to a cloud folder. The fixture puts one customer into the database; the tests then set
 * the check boxes, queue file names and answers, and call the button handlers. Results are read
 * from the written file, the tables, the stored settings, the log and the prompter.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "app/exchange/cloud_export_action.h"
#include "app/exchange/extern_dialog.h"
#include "app/shell/window_registry.h"
#include "app_shell/fake_workspace.h"
#include "app_shell/shell_fixture.h"
#include "app_shell/shipped_window_texts.h"
#include "db/settings.h"
#include "db/table.h"

namespace quarin {
namespace {

class ExternDialogTest : public ::testing::Test, public test::ShellFixture {
protected:
    // The database comes from the base class, which is complete before this body runs. Row counts
    // in the tests have to include this one customer.
    ExternDialogTest() {
        db::Table kunden(*data.Main(), u"Kunden");
        db::Record k = kunden.NewRecord();
        k.Set(u"KID", db::Value(1));
        k.Set(u"Kundennr", db::Value(QStringLiteral("0000042")));
        // The name contains the field separator on purpose: it survives export and import only if
        // it is written in quotes.
        k.Set(u"Name1", db::Value(QStringLiteral("Huber; Eva")));
        kunden.Append(k);
    }

    // Returns null if no child has this type and name. The tests use the result directly, so
    // renaming a widget in the dialog ends in a crash here and not in a failed check.
    template <typename T>
    T* Find(ExternDialog& dialog, const char* name) {
        return dialog.findChild<T*>(QString::fromLatin1(name));
    }

    test::FakeWorkspace workspace;
    WindowContext context{config, services, language, data, workspace};
};

TEST_F(ExternDialogTest, ExportsToTheChosenFileAndImportsItBack) {
    ExternDialog dialog(context);
    // Has no ending; the export appends ".CSV", as the file opened below shows.
    const QString file = home.File(QStringLiteral("kunden"));
    prompter.QueueFile(file);
    Find<QCheckBox>(dialog, "CheckKopfzeileExport")->setChecked(true);
    dialog.BtExportClick();
    QFile written(file + QStringLiteral(".CSV"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.startsWith("K.Kundennr;K.Anrede;K.Name1;"));
    // The empty field between the number and the name is the salutation, which the customer does
    // not have. The quotes keep the semicolon in the name from starting a new field.
    EXPECT_TRUE(bytes.contains("\r\n0000042;;\"Huber; Eva\";"));

    // Without this the customer would still be in the table, and the check after the import would
    // prove nothing.
    db::Table(*data.Main(), u"Kunden").Empty();
    prompter.QueueFile(written.fileName());
    // The file starts with a line of headings. It has to be marked as such for the two lines to
    // give one customer.
    Find<QCheckBox>(dialog, "CheckKopfzeileImport")->setChecked(true);
    dialog.BtImportClick();
    const std::vector<db::Record> kunden = db::Table(*data.Main(), u"Kunden").All();
    ASSERT_EQ(kunden.size(), 1u);
    EXPECT_EQ(kunden[0].Text(u"Name1"), QStringLiteral("Huber; Eva"));
    EXPECT_EQ(prompter.Texts(QStringLiteral("info")), QStringList{QStringLiteral("@FERTIG")});
    // The log holds the source, the column counts and the four counts.
    const QStringList lines = log.Lines();
    ASSERT_EQ(lines.size(), 7);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("@IMPORTDATEI: ")));
    EXPECT_EQ(lines[3], QStringLiteral("@KUNDENNEU").leftJustified(30) + QStringLiteral("     1"));
}

TEST_F(ExternDialogTest, EmptyingFirstNeedsTheUsersYes) {
    ExternDialog dialog(context);
    const QString file = home.File(QStringLiteral("neu.csv"));
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("0000777;;Neu;;;;;;;;;01\r\n");
    csv.close();
    Find<QCheckBox>(dialog, "CheckLeeren")->setChecked(true);
    prompter.QueueFile(file);
    // A "no" refuses only the emptying, not the import: the customer from the fixture stays and
    // the one from the file is added, which makes 2.
    prompter.QueueYesNo(false);
    dialog.BtImportClick();
    EXPECT_EQ(db::Table(*data.Main(), u"Kunden").Count(), 2);
    EXPECT_EQ(prompter.Texts(QStringLiteral("question")),
              QStringList{QStringLiteral("@ALLEKUNDENLOESCHEN")});
}

TEST_F(ExternDialogTest, ChangedCloudFoldersBecomeSettingsOnClose) {
    // Has to be set before the dialog is built, because the constructor fills the fields from the
    // configuration.
    config.CloudImportFolder = QStringLiteral("/srv/cloud/in");
    ExternDialog dialog(context);
    EXPECT_EQ(Find<QLineEdit>(dialog, "EditCloudImport")->text(), QStringLiteral("/srv/cloud/in"));
    Find<QLineEdit>(dialog, "EditCloudExport")->setText(QStringLiteral("/srv/cloud/out"));
    dialog.accept();
    db::Settings settings(data.Main());
    EXPECT_EQ(settings.ReadSetting(QStringLiteral("CloudExport"), QString()),
              QStringLiteral("/srv/cloud/out"));
    // The unchanged folder is not written.
    EXPECT_EQ(settings.ReadSetting(QStringLiteral("CloudImport"), QStringLiteral("<none>")),
              QStringLiteral("<none>"));
    // The running program must see the new folder as well, not just the next start.
    EXPECT_EQ(config.CloudExportFolder, QStringLiteral("/srv/cloud/out"));
}

TEST_F(ExternDialogTest, RefusedWhileAViewIsOpen) {
    WindowRegistry registry;
    RegisterExternDialog(registry);
    QWidget view;
    workspace.Open(WindowEntry::Measurements, &view);
    // The factory itself refuses and returns null, so callers must be ready to get no window.
    EXPECT_EQ(registry.Find(WindowEntry::ImportExport)->create(context), nullptr);
    EXPECT_EQ(prompter.Texts(QStringLiteral("error")),
              QStringList{QStringLiteral("@BITTESCHLIESSEN")});
}

TEST_F(ExternDialogTest, CloudExportSaysWhereTheSelectionWent) {
    // No export folder is set yet, so the selection goes nowhere and the user is told why.
    SendSelectionToCloud(context, {1});
    EXPECT_EQ(prompter.Texts(QStringLiteral("info")),
              QStringList{QStringLiteral("@KeineCloudConfig")});

    config.CloudExportFolder = home.Path();
    // The system is tied to the customer from the fixture by KID 1 and by the customer number, so
    // the selection {1} now finds both.
    db::Table anlagen(*data.Main(), u"Anlagen");
    db::Record a = anlagen.NewRecord();
    a.Set(u"KID", db::Value(1));
    a.Set(u"AID", db::Value(1));
    a.Set(u"Kundennr", db::Value(QStringLiteral("0000042")));
    a.Set(u"Anlagennr", db::Value(QStringLiteral("01")));
    anlagen.Append(a);
    SendSelectionToCloud(context, {1});
    // The message about the missing folder is still in the list, hence back(). The leading 1 is
    // the number of customers sent.
    EXPECT_EQ(prompter.Texts(QStringLiteral("info")).back(),
              QStringLiteral("1 @KundendatenIn\r") + home.Path() +
                  QStringLiteral("/Kunden.csv\r@exportiert"));
    EXPECT_TRUE(QFile::exists(home.File(QStringLiteral("Kunden.csv"))));
}

TEST_F(ExternDialogTest, EveryTextHasItsRow) {
    ExternDialog dialog(context);
    // "TAB" names the separator character, as the files' own settings do.
    QStringList missing = test::MissingWindowTexts(dialog, QStringLiteral("FormExtern"));
    missing.removeAll(QStringLiteral("ComboTrennImport02_T"));
    missing.removeAll(QStringLiteral("ComboTrennExport02_T"));
    // Joined into one string so that a failure prints the names of the missing rows.
    EXPECT_EQ(missing.join(u' ').toStdString(), std::string());
    EXPECT_EQ(test::MissingKeys(
                  QStringLiteral("FormExtern"),
                  {QStringLiteral("@BITTESCHLIESSEN"), QStringLiteral("@DATENEXPORT"),
                   QStringLiteral("@DATENIMPORT"), QStringLiteral("@IMPORTDATEI"),
                   QStringLiteral("@IMPORTAUSCLIPBOARD"), QStringLiteral("@ALLEKUNDENLOESCHEN"),
                   QStringLiteral("@ZUGEORDNETEFELDER"), QStringLiteral("@NICHTZUGEORDNETEFELDER"),
                   QStringLiteral("@KUNDENNEU"), QStringLiteral("@KUNDENUPDATE"),
                   QStringLiteral("@ANLAGENNEU"), QStringLiteral("@ANLAGENUPDATE"),
                   QStringLiteral("@CSVEXPORTIEREN"), QStringLiteral("@FERTIG")}),
              QStringList());
    // The texts of the cloud action are stored under formMdat, not under the dialog's own name.
    EXPECT_EQ(test::MissingKeys(QStringLiteral("formMdat"),
                                {QStringLiteral("@KeineCloudConfig"),
                                 QStringLiteral("@KundendatenIn"), QStringLiteral("@exportiert")}),
              QStringList());
}

}  // namespace
}  // namespace quarin
