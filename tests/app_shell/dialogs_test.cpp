/*
 * Exercises the message, input, notice, progress and log windows on their own, without a main
 * window. The fixture fills a few dialog texts and switches the language to English, so translated
 * captions differ from the German ones. Dialogs that block are driven by a zero timer started
 * beforehand: it fires once the dialog's event loop runs and presses the button or ends the
 * dialog. Layout checks use isVisibleTo, which works for windows that are not on screen.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "app/shell/input_dialog.h"
#include "app/shell/log_window.h"
#include "app/shell/message_dialog.h"
#include "app/shell/notice_window.h"
#include "app/shell/progress_window.h"
#include "shell_fixture.h"
#include "shipped_window_texts.h"

namespace quarin {
namespace {

class DialogsTest : public ::testing::Test, public test::ShellFixture {
protected:
    DialogsTest() {
        // The six texts stand in the order German, English, Italian, Spanish, French and Swiss
        // Italian, so EN picks the second of each list.
        Text(QStringLiteral("FormDialogs"), QStringLiteral("@FEHLER"),
             {"Fehler", "Error", "Errore", "Error", "Erreur", "Errore"});
        Text(QStringLiteral("FormDialogs"), QStringLiteral("@FRAGE"),
             {"Frage", "Question", "Domanda", "Pregunta", "Question", "Domanda"});
        Text(QStringLiteral("FormDialogs"), QStringLiteral("@JA"),
             {"Ja", "Yes", "Sì", "Sí", "Oui", "Sì"});
        Text(QStringLiteral("FormDialogs"), QStringLiteral("@NEIN"),
             {"Nein", "No", "No", "No", "Non", "No"});
        language.SetLanguage(QStringLiteral("EN"));
        language.Enable();
    }
};

TEST_F(DialogsTest, MessageDialogFollowsItsLayout) {
    MessageDialog dialog(MessageKind::Error, QStringLiteral("Kaputt"), language);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Error"));
    const MessageLayout& layout = dialog.Layout();
    EXPECT_EQ(layout.panelWidth, 200);  // a one-word text
    EXPECT_TRUE(dialog.OkButton()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.YesButton()->isVisibleTo(&dialog));
    // The button is 75 wide and centred in the 200 wide panel: (200 - 75) / 2 gives 62 in whole
    // pixels. Below the label follow 20 pixels of space, and the same lies above it.
    EXPECT_EQ(dialog.OkButton()->pos(), QPoint((200 - 75) / 2, 20 + dialog.Label()->height() + 20));
    EXPECT_EQ(dialog.size(), QSize(layout.panelWidth, layout.panelHeight));
    EXPECT_TRUE(dialog.OkButton()->isDefault());
}

TEST_F(DialogsTest, QuestionShowsTranslatedYesAndNo) {
    // The "#13#10" in the text is a written-out line end, which the label has to show as a single
    // line feed.
    MessageDialog dialog(MessageKind::Question, QStringLiteral("Kunde 42#13#10loeschen?"),
                         language);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Question"));
    EXPECT_EQ(dialog.YesButton()->text(), QStringLiteral("Yes"));
    EXPECT_EQ(dialog.NoButton()->text(), QStringLiteral("No"));
    EXPECT_FALSE(dialog.OkButton()->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.Label()->text(), QStringLiteral("Kunde 42\nloeschen?"));
    EXPECT_TRUE(dialog.Label()->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(dialog.NoButton()->x(), dialog.YesButton()->x() + 95);

    // Has to be queued before Run, which does not return until the dialog is answered. No gives
    // false.
    QTimer::singleShot(0, dialog.NoButton(), &QPushButton::click);
    EXPECT_FALSE(dialog.Run());
}

TEST_F(DialogsTest, InputGivesTheTextOnOkAndEscapeOtherwise) {
    InputDialog ok(QStringLiteral("Titel"), QStringLiteral("Name"), QStringLiteral("vorgabe"),
                   language);
    QTimer::singleShot(0, &ok, [&ok] {
        ok.Field()->setText(QStringLiteral("neu"));
        ok.accept();
    });
    EXPECT_EQ(ok.Run(), QStringLiteral("neu"));
    EXPECT_EQ(ok.windowTitle(), QStringLiteral("Titel"));

    InputDialog cancelled(QStringLiteral("Titel"), QStringLiteral("Name"), QStringLiteral("x"),
                          language);
    QTimer::singleShot(0, &cancelled, &QDialog::reject);
    // Cancelling returns a single escape character (27) rather than an empty string, so a caller
    // can tell it from an empty entry that was confirmed.
    EXPECT_EQ(cancelled.Run(), QString(QChar(27)));
}

TEST_F(DialogsTest, NoticeButtonsComeAndGoWithTheMarkup) {
    NoticeWindow notice(language);
    // B1 and B5 give buttons 1 and 5 their captions. Button 2 is not named in the markup and
    // therefore stays hidden.
    notice.AddNoticeLine(QStringLiteral("|Sb14|TErgebnis|N|Y100|X400|B1OK|B5Nie"));
    notice.Build();
    EXPECT_TRUE(notice.Button(1)->isVisibleTo(&notice));
    EXPECT_EQ(notice.Button(1)->pos(), QPoint(420, notice.Layout().buttons.front().y));
    EXPECT_EQ(notice.Button(1)->text(), QStringLiteral("OK"));
    EXPECT_FALSE(notice.Button(2)->isVisibleTo(&notice));
    EXPECT_EQ(notice.width(), notice.Layout().width);
    ASSERT_EQ(notice.findChildren<QLabel*>().size(), 1);

    QTimer::singleShot(0, notice.Button(1), &QPushButton::click);
    // The result is the number of the pressed button. ShowNotice also clears buttons and labels
    // afterwards, so the next notice starts empty.
    EXPECT_EQ(notice.ShowNotice(), 1);
    EXPECT_FALSE(notice.Button(1)->isVisibleTo(&notice));
    EXPECT_TRUE(notice.findChildren<QLabel*>().isEmpty());
}

TEST_F(DialogsTest, ProgressCancelSetsTheFlagAndHides) {
    ProgressWindow window(language);
    window.StartProgress(QStringLiteral("Database update"), true);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.CancelButton()->isEnabled());
    // The total goes first because a progress bar ignores a value outside its range.
    window.ProgressTotal(10);
    window.ProgressPosition(4);
    EXPECT_EQ(window.Bar()->maximum(), 10);
    EXPECT_EQ(window.Bar()->value(), 4);
    window.CancelButton()->click();
    EXPECT_TRUE(window.ProgressCancelled());
    EXPECT_FALSE(window.isVisible());

    // A new start has to clear the cancel flag of the previous run, or the next job would look
    // cancelled at once. The second argument decides whether the button can be used.
    window.StartProgress(QStringLiteral("Export"), false);
    EXPECT_FALSE(window.ProgressCancelled());
    EXPECT_FALSE(window.CancelButton()->isEnabled());
    window.CloseProgress();
}

// The log window's own words (caption, buttons, hints) have their rows in
// the shipped language database and no text shows from an unnamed widget.
// (The input and progress windows take their captions from their callers.)
TEST_F(DialogsTest, EveryTextOfTheLogWindowHasItsRow) {
    LogWindow window(language, prompter);
    // The names are joined into one standard string so that a failure prints the missing keys in
    // readable form.
    EXPECT_EQ(
        test::MissingWindowTexts(window, QStringLiteral("FormError")).join(u' ').toStdString(),
        std::string());
}

TEST_F(DialogsTest, LogSavesItsLinesAsText) {
    LogWindow window(language, prompter);
    window.LogLine(QStringLiteral("New database : QUARIN18.ABS"));
    // A line that begins with this control character counts as a line, but only the character
    // itself reaches the saved file; the words after it are dropped.
    window.LogLine(QString(QChar(0x10)) + QStringLiteral("ignored"));
    window.LogLine(QStringLiteral("Table kunden                   12 records"));
    EXPECT_EQ(window.LogCount(), 3);
    const QString path = home.File(QStringLiteral("window.txt"));
    ASSERT_TRUE(window.SaveTo(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("New database : QUARIN18.ABS\n\x10\n"
                                         "Table kunden                   12 records\n"));
    window.ClearLog();
    EXPECT_EQ(window.LogCount(), 0);
    // The parent folder does not exist, and SaveTo reports that through its result.
    EXPECT_FALSE(window.SaveTo(home.File(QStringLiteral("no/such/folder/window.txt"))));
}

}  // namespace
}  // namespace quarin
