/*
 * Treats the options window as an editor for one OutputSettings value: the constructor fills the
 * fields from it and Result builds a value back from the fields. The OK handler puts the temp
 * folder check between the two, creating a missing folder or keeping the window open with an
 * error. The fixture's services lead that error to a scripted prompter, where the test reads it.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>

#include "app/reports/output_options_window.h"
#include "base/services.h"
#include "support/fake_clock.h"
#include "support/scripted_prompter.h"
#include "support/table_translator.h"
#include "support/temp_home.h"
#include "support/test_services.h"

using namespace quarin;
using namespace quarin::reports;

namespace {

class OutputOptionsWindowTest : public ::testing::Test, public test::TestServices {
protected:
    test::TempHome home;
};

}  // namespace

TEST_F(OutputOptionsWindowTest, FieldsShowTheSettingsAndGiveThemBack) {
    OutputSettings options;
    options.userName = QStringLiteral("Maier");
    options.resolution = 250;
    options.exportType = 2;
    options.exportTarget = 1;
    // Needs four decimals in the spin box. With Qt's default of two, the value would be rounded to
    // 1.23 and the comparison with Result would fail.
    options.offsetTop = 1.2345;
    options.offsetLeft = -0.5;
    options.printerDialog = false;
    OutputOptionsWindow dialog(services, options);
    EXPECT_EQ(dialog.UserNameField().text(), QStringLiteral("Maier"));
    EXPECT_EQ(dialog.ResolutionField().currentText(), QStringLiteral("250"));
    EXPECT_EQ(dialog.FormatField().currentText(), QStringLiteral("Text Tab getrennt"));
    EXPECT_EQ(dialog.TargetField().currentText(), QStringLiteral("Datei"));
    EXPECT_DOUBLE_EQ(dialog.OffsetTopField().value(), 1.2345);
    EXPECT_FALSE(dialog.PrinterDialogField().isChecked());
    EXPECT_EQ(dialog.Result(), options);

    // List positions and stored values differ in kind: position 0 of the resolutions stands for
    // 100, whereas position 4 of the formats is itself the stored export type.
    dialog.ResolutionField().setCurrentIndex(0);
    dialog.FormatField().setCurrentIndex(4);
    dialog.OffsetLeftField().setValue(3);
    const OutputSettings changed = dialog.Result();
    EXPECT_EQ(changed.resolution, 100);
    EXPECT_EQ(changed.exportType, 4);
    EXPECT_DOUBLE_EQ(changed.offsetLeft, 3.0);
}

TEST_F(OutputOptionsWindowTest, AResolutionOutsideTheListIsKept) {
    OutputSettings options;
    options.resolution = 120;
    OutputOptionsWindow dialog(services, options);
    // The value must be shown as it is; moving to a neighbouring list entry would change the
    // setting by merely confirming the window.
    EXPECT_EQ(dialog.ResolutionField().currentText(), QStringLiteral("120"));
    EXPECT_EQ(dialog.Result().resolution, 120);
}

TEST_F(OutputOptionsWindowTest, OkCreatesTheTempFolderOrStaysOpen) {
    OutputOptionsWindow dialog(services, OutputSettings{});
    QFile blocker(home.File(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString impossible = blocker.fileName() + QStringLiteral("/temp");
    dialog.TempPathField().setText(impossible);
    dialog.BtOKClick();
    // The dialog was never accepted, so its result code must not say so after the failed check.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(prompter.Texts(QStringLiteral("error")),
              QStringList({impossible + QStringLiteral(" kann nicht angelegt werden !")}));

    const QString fresh = home.File(QStringLiteral("neu/temp"));
    dialog.TempPathField().setText(fresh);
    // The same window is confirmed again, which shows that a failed attempt does not block a later
    // one.
    dialog.BtOKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(QDir(fresh).exists());
    EXPECT_EQ(dialog.Result().tempPath, fresh);
}
