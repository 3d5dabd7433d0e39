/*
 * Checks the footer lines that the instrument prints: alignment and preview as plain text
 * functions, the file of ten lines, and the transfer to and from a simulated instrument. The
 * transfer tests connect with a simulator fixture, call WriteFooterLines or ReadFooterLines and
 * then compare the returned FooterTransfer. What went over the line is taken from the simulator's
 * transcript, what the user was told from the prompter. How many lines are transferred depends on
 * the instrument, ten or five here.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "base/clock.h"
#include "base/program_end.h"
#include "devcfg/footer_text.h"
#include "devcfg/sim_transfer_fixture.h"
#include "link/instrument_link.h"
#include "link/link_settings.h"
#include "link/port_finder.h"
#include "link/sim_process.h"
#include "link/termios_serial_port.h"
#include "support/scripted_prompter.h"
#include "support/table_translator.h"
#include "support/temp_home.h"

namespace quarin::devcfg {
namespace {

using test::SimProcess;

TEST(FooterTextTest, AlignmentInTheTwentyFourPlacesOfThePrinter) {
    struct Case {
        const char* line;
        FooterAlignment alignment;
        const char* aligned;
    };
    // Blanks at both ends are dropped first. Centring puts 12 minus half the length in front, the
    // half rounded up: 9 characters give 12 - 5 = 7 blanks like 10 do, 22 give 12 - 11 = 1, and an
    // empty line gives 12. Lines that begin with < or > are trimmed but not shifted.
    const Case cases[] = {
        {"  Heizungsbau  ", FooterAlignment::Left, "Heizungsbau"},
        // 10 characters: 12 - 5 = 7 blanks.
        {"Tel. 12345", FooterAlignment::Centre, "       Tel. 12345"},
        {"Tel. 1234", FooterAlignment::Centre, "       Tel. 1234"},
        {"1234567890123456789012", FooterAlignment::Centre, " 1234567890123456789012"},
        // 23 characters are not centred.
        {"12345678901234567890123", FooterAlignment::Centre, "12345678901234567890123"},
        // Right: 24 - 10 = 14 blanks; 24 characters get none.
        {"Tel. 12345", FooterAlignment::Right, "              Tel. 12345"},
        {"123456789012345678901234", FooterAlignment::Right, "123456789012345678901234"},
        {" <intern ", FooterAlignment::Centre, "<intern"},
        {"> ", FooterAlignment::Right, ">"},
        {"", FooterAlignment::Centre, "            "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AlignFooter({QString::fromUtf8(c.line)}, c.alignment),
                  QStringList{QString::fromUtf8(c.aligned)})
            << c.line;
    }
}

TEST(FooterTextTest, PreviewSkipsHiddenAndEmptyLines) {
    const std::vector<std::optional<QString>> shown =
        FooterPreview({QStringLiteral("Sommer"), QString(), QStringLiteral("<intern"),
                       QStringLiteral(">"), QStringLiteral("Tel.")});
    // The two lines that begin with < or > drop out, 5 - 2 = 3. The empty line keeps its place as
    // an entry with empty text.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], QStringLiteral("Sommer"));
    EXPECT_EQ(shown[1], QString());
    EXPECT_EQ(shown[2], QStringLiteral("Tel."));
}

TEST(FooterTextTest, FilesHoldTenLines) {
    test::TempHome home;
    const QString path = home.File(QStringLiteral("fuss.PFT"));
    ASSERT_TRUE(WriteFooterFile(
        path, {QStringLiteral("Heizungsbau Müller"), QString(), QStringLiteral("Tel. 0761")}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Three lines were passed, so seven empty ones follow to make ten. An empty line in the middle
    // stays where it is, and ü is the single byte \xFC.
    EXPECT_EQ(file.readAll(), QByteArray("Heizungsbau M\xFCller\r\n\r\nTel. 0761\r\n") +
                                  QByteArray("\r\n").repeated(7));
    file.close();
    const std::optional<QStringList> back = ReadFooterFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), 10);
    EXPECT_EQ(back->at(0), QStringLiteral("Heizungsbau Müller"));

    QFile shortFile(home.File(QStringLiteral("kurz.PFT")));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    // Bare line feeds and a last line without an end are accepted too; reading fills up to ten
    // lines, so callers can rely on that size.
    shortFile.write("eins\nzwei");
    shortFile.close();
    const std::optional<QStringList> two = ReadFooterFile(shortFile.fileName());
    ASSERT_TRUE(two);
    EXPECT_EQ(two->size(), 10);
    EXPECT_EQ(two->at(1), QStringLiteral("zwei"));
    EXPECT_EQ(two->at(9), QString());
    // A missing file gives an empty optional, which differs from a footer of ten empty lines.
    EXPECT_FALSE(ReadFooterFile(home.File(QStringLiteral("fehlt.PFT"))));
    // Writing does not create missing folders; it returns false.
    EXPECT_FALSE(WriteFooterFile(home.File(QStringLiteral("no/such/folder.PFT")), {}));
}

class FooterTransferTest : public test::SimTransferTest {
protected:
    // The fixture name chooses the instrument and with it the number of footer lines: ten with
    // hw3000.sim, five with hw3500.sim.
    std::unique_ptr<InstrumentLink> Connect(SimProcess& sim, const QString& fixture,
                                            const QStringList& options = {}) {
        return ConnectTo(sim, fixture, 0, options);
    }
};

TEST_F(FooterTransferTest, WrittenLinesReadBackTrimmedToTheirWidth) {
    SimProcess sim;
    const std::unique_ptr<InstrumentLink> link = Connect(sim, QStringLiteral("hw3000.sim"));
    QStringList lines{QStringLiteral("   Heizungsbau Sommer   "),
                      QStringLiteral("Tel. 0711 5551230 und noch mehr")};
    const FooterTransfer written = WriteFooterLines(*link, lines);
    ASSERT_TRUE(written.done);
    EXPECT_EQ(written.lineCount, 10);
    const FooterTransfer read = ReadFooterLines(*link);
    ASSERT_TRUE(read.done);
    ASSERT_EQ(read.lines.size(), 10);
    // Leading blanks stay, because they carry the alignment; the trailing ones go.
    EXPECT_EQ(read.lines[0], QStringLiteral("   Heizungsbau Sommer"));
    // 31 characters are cut to the 24 places of the printer.
    EXPECT_EQ(read.lines[1], QStringLiteral("Tel. 0711 5551230 und no"));
    EXPECT_EQ(read.lines[2], QString());
    sim.Stop();
    const QList<QByteArray> commands = sim.TranscriptCommands();
    // A line takes two commands, W134 and then W135. Two lines were passed but ten are sent, so no
    // old text remains in the other eight.
    EXPECT_EQ(Starting(commands, "W134").size(), 10);
    EXPECT_EQ(Starting(commands, "W135").front(), QByteArray("W135 016180"));
    // The digit after W135 is the line, counted from 0, so the tenth line is 9.
    EXPECT_EQ(Starting(commands, "W135").back(), QByteArray("W135 916180"));
}

TEST_F(FooterTransferTest, AFivelineInstrumentGetsOnlyItsLines) {
    SimProcess sim;
    const std::unique_ptr<InstrumentLink> link = Connect(sim, QStringLiteral("hw3500.sim"));
    const FooterTransfer read = ReadFooterLines(*link);
    ASSERT_TRUE(read.done);
    EXPECT_EQ(read.lineCount, 5);
    EXPECT_EQ(read.lines.size(), 5);
    EXPECT_EQ(read.lines[0], QStringLiteral("Heizungsbau Sommer"));
    // Ten lines are offered, and the call succeeds by sending the first five; the count of W135
    // below confirms it.
    ASSERT_TRUE(WriteFooterLines(*link, QStringList(10, QStringLiteral("x"))).done);
    sim.Stop();
    const QList<QByteArray> commands = sim.TranscriptCommands();
    EXPECT_EQ(Starting(commands, "R134").size(), 5);
    EXPECT_EQ(Starting(commands, "W135").size(), 5);
    // The last line read has index 4, the fifth.
    EXPECT_EQ(Starting(commands, "R134").back(), QByteArray("R13404"));
}

TEST_F(FooterTransferTest, AWriteStoppedMidwaySaysWhichLineWasNotStored) {
    SimProcess sim;
    // R001, R003, lines 1 and 2 (two commands each), then only the text of line 3.
    const std::unique_ptr<InstrumentLink> link = Connect(
        sim, QStringLiteral("hw3000.sim"), {QStringLiteral("--silent-after"), QStringLiteral("7")});
    const FooterTransfer written = WriteFooterLines(*link, QStringList(10, QStringLiteral("y")));
    EXPECT_FALSE(written.done);
    EXPECT_EQ(written.failedLine, 3);
    // Cause and consequence come in one message, joined by \r, rather than in two.
    EXPECT_EQ(prompter_.Texts(QStringLiteral("info")),
              QStringList{QStringLiteral("@TIMEOUT\r@ZEILENICHTGESPEICHERT")});
    EXPECT_TRUE(prompter_.Texts(QStringLiteral("error")).isEmpty());
}

TEST_F(FooterTransferTest, ARefusedConfirmationCodeIsNotReportedAsStored) {
    test::TempHome home;
    // Has to be set before the write. The instrument then answers but does not accept the code, so
    // the first line already fails.
    prefs::SetFooterLineConfirmCode(QStringLiteral("00000"));
    SimProcess sim;
    const std::unique_ptr<InstrumentLink> link = Connect(sim, QStringLiteral("hw3000.sim"));
    const FooterTransfer written = WriteFooterLines(*link, {QStringLiteral("z")});
    EXPECT_FALSE(written.done);
    EXPECT_EQ(written.failedLine, 1);
    // An error and not information this time, and without @TIMEOUT, because the instrument did
    // reply.
    EXPECT_EQ(prompter_.Texts(QStringLiteral("error")),
              QStringList{QStringLiteral("@ZEILENICHTGESPEICHERT")});
}

}  // namespace
}  // namespace quarin::devcfg
