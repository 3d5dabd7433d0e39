/*
 * Checks the way from a picture to the instrument's flash. The pure functions come first: a
 * picture is fitted into a square, turned into a padded buffer and cut into frames. The transfer
 * tests then send such buffers over a serial line to a simulator process while a fake bridge
 * records the latch writes, and compare the simulator's transcript and flash dump with what was
 * sent. There the link goes out of scope before the simulator is stopped, and transcript and dump
 * are read after that. The last test needs no simulator, because nothing answers on its in-process
 * line.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>

#include "base/clock.h"
#include "base/program_end.h"
#include "devcfg/logo_image.h"
#include "devcfg/logo_transfer.h"
#include "devcfg/sim_transfer_fixture.h"
#include "link/bridge_pins.h"
#include "link/instrument_link.h"
#include "link/link_fixture.h"
#include "link/port_finder.h"
#include "link/sim_process.h"
#include "link/termios_serial_port.h"
#include "support/scripted_prompter.h"
#include "support/table_translator.h"
#include "support/temp_home.h"

namespace quarin::devcfg {
namespace {

using test::SimProcess;

// The longer side shrinks to 256 and the other follows in proportion, rounded: 1000 x 100 gives
// 25.6, so 26 rows. A picture that already fits, such as 100 x 50, is not enlarged.
TEST(LogoImageTest, PicturesAreFittedIntoTheSquare) {
    struct Case {
        int width, height;
        int fittedWidth, fittedHeight;
    };
    const Case cases[] = {
        {800, 600, 256, 192}, {600, 800, 192, 256}, {256, 256, 256, 256},
        {100, 50, 100, 50},   {1000, 100, 256, 26}, {300, 1200, 64, 256},
    };
    for (const Case& c : cases) {
        QImage picture(c.width, c.height, QImage::Format_RGB32);
        picture.fill(Qt::black);
        QSize fitted;
        const QImage logo = FitLogo(picture, &fitted);
        EXPECT_EQ(fitted, QSize(c.fittedWidth, c.fittedHeight)) << c.width << "x" << c.height;
        EXPECT_EQ(logo.size(), QSize(256, 256));
    }
    // 256 x 192 sits in the middle: 32 white rows above and below.
    QImage wide(800, 600, QImage::Format_RGB32);
    wide.fill(Qt::black);
    const QImage logo = FitLogo(wide);
    // Rows 10 and 250 fall in the white bands 0 to 31 and 224 to 255; row 128 falls in the
    // picture.
    EXPECT_EQ(logo.pixel(128, 10), qRgb(255, 255, 255));
    EXPECT_EQ(logo.pixel(128, 128), qRgb(0, 0, 0));
    EXPECT_EQ(logo.pixel(128, 250), qRgb(255, 255, 255));
}

TEST(LogoImageTest, BufferHeaderAndPixelOrder) {
    QImage logo(256, 256, QImage::Format_RGB32);
    logo.fill(Qt::black);
    logo.setPixel(0, 0, qRgb(255, 0, 0));  // red: 0xF800
    logo.setPixel(1, 0, qRgb(0, 255, 0));  // green: 0x07E0
    logo.setPixel(0, 1, qRgb(0, 0, 255));  // blue: 0x001F
    logo.setPixel(255, 255, qRgb(255, 255, 255));
    const QByteArray buffer = LogoBuffer(logo);
    // 6 + 131072 bytes in 257 blocks of 512.
    ASSERT_EQ(buffer.size(), 257 * 512);
    EXPECT_EQ(buffer.left(6), QByteArray::fromHex("100000010001"));
    // A pixel is 16 bits, 5 red, 6 green and 5 blue, stored low byte first: 0xF800 becomes 00 f8.
    EXPECT_EQ(buffer.mid(6, 4), QByteArray::fromHex("00f8e007"));
    // Row 1 starts 512 bytes after row 0, low byte first.
    EXPECT_EQ(buffer.mid(6 + 512, 2), QByteArray::fromHex("1f00"));
    // Pixel (255, 255) is number 65535, so it starts 65535 * 2 = 131070 bytes past the header.
    EXPECT_EQ(buffer.mid(6 + 131070, 2), QByteArray::fromHex("ffff"));
    EXPECT_EQ(buffer.mid(6 + 131072), QByteArray(506, '\0'));
    EXPECT_EQ(EraseBuffer(), QByteArray(512, char(0xFF)));
}

TEST(LogoImageTest, FrameLayout) {
    const QByteArray frame = LogoFrame(512, QByteArray("\x01\x02", 2));
    // 4 bytes lead, 512 carry the data and 1 closes the frame. The block number takes bytes 2 and
    // 3 high byte first, unlike the pixels: 512 is 02 00 and 768 is 03 00. Shorter data is filled
    // up with zeros.
    ASSERT_EQ(frame.size(), 517);
    EXPECT_EQ(frame.left(6), QByteArray::fromHex("020702000102"));
    EXPECT_EQ(frame.mid(6, 510), QByteArray(510, '\0'));
    EXPECT_EQ(frame.back(), char(0x03));
    EXPECT_EQ(LogoFrame(768, QByteArray()).mid(2, 2), QByteArray::fromHex("0300"));
}

// Records what the pins were told.
class FakeBridge final : public BridgePins {
public:
    // The default part number is the one the transfer accepts; a test passes another to be
    // refused.
    explicit FakeBridge(int part = kLoaderBridgePart) : part_(part) {}
    std::optional<int> PartNumber() override { return part_; }
    bool WriteLatch(std::uint16_t mask, std::uint16_t value) override {
        writes.push_back(QStringLiteral("%1/%2").arg(mask).arg(value));
        return true;
    }
    QStringList writes;

private:
    int part_;
};

class LogoTransferTest : public test::SimTransferTest {
protected:
    std::unique_ptr<InstrumentLink> Connect(SimProcess& sim, QStringList options = {}) {
        options << QStringLiteral("--flash-dump") << home_.File(QStringLiteral("flash.txt"));
        return ConnectTo(sim, QStringLiteral("hw8000.sim"), 5, options);
    }
    // Block number → the 512 bytes the simulator's flash holds.
    std::map<int, QByteArray> Flash() {
        std::map<int, QByteArray> flash;
        QFile file(home_.File(QStringLiteral("flash.txt")));
        if (!file.open(QIODevice::ReadOnly))
            return flash;
        const QList<QByteArray> lines = file.readAll().split('\n');
        // A line "block 512" is followed by a line with its bytes in hex, so a line is read with
        // its successor and the bound keeps i + 1 inside the list. A dump that cannot be opened
        // gives an empty map.
        for (int i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i].startsWith("block "))
                flash[lines[i].mid(6).toInt()] = QByteArray::fromHex(lines[i + 1]);
        }
        return flash;
    }
    static int Frames(const QList<QByteArray>& commands) {
        return static_cast<int>(
            std::count_if(commands.begin(), commands.end(),
                          [](const QByteArray& c) { return c.startsWith("<frame block"); }));
    }
};

TEST_F(LogoTransferTest, ALogoIsTwoHundredFiftySevenFramesFromBlock512) {
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    const QByteArray buffer = LogoBuffer(FitLogo(picture));
    FakeBridge pins;
    SimProcess sim;
    {
        const std::unique_ptr<InstrumentLink> link = Connect(sim);
        const LogoTransfer sent = TransferLogo(*link, &pins, QString(), buffer);
        EXPECT_TRUE(sent.done);
        // Counts blocks, not transmissions: the repeat of the last frame is left out.
        EXPECT_EQ(sent.frames, 257);
        EXPECT_FALSE(link->PortOpen());
        EXPECT_TRUE(link->AutoClose());
    }
    sim.Stop();
    // Select pins set twice, reset pulsed, select cleared; reset pulsed at the end.
    EXPECT_EQ(pins.writes,
              (QStringList{QStringLiteral("3/3"), QStringLiteral("3/3"), QStringLiteral("4/4"),
                           QStringLiteral("4/0"), QStringLiteral("3/0"), QStringLiteral("4/4"),
                           QStringLiteral("4/0")}));
    EXPECT_EQ(Frames(sim.TranscriptCommands()), 258);  // the last one twice
    const std::map<int, QByteArray> flash = Flash();
    // An empty map has no first or last element to look at, so the test must end here if the dump
    // is missing.
    ASSERT_EQ(flash.size(), 257u);
    EXPECT_EQ(flash.begin()->first, 512);
    EXPECT_EQ(flash.rbegin()->first, 768);
    EXPECT_EQ(flash.at(512), buffer.left(512));
    // Block 768 is the 257th, so its data begins 256 * 512 bytes into the buffer.
    EXPECT_EQ(flash.at(768), buffer.mid(256 * 512));
}

TEST_F(LogoTransferTest, ErasingIsOneFrameOfFFToBlock512SentTwice) {
    FakeBridge pins;
    SimProcess sim;
    {
        const std::unique_ptr<InstrumentLink> link = Connect(sim);
        EXPECT_TRUE(TransferLogo(*link, &pins, QString(), EraseBuffer()).done);
    }
    sim.Stop();
    // A single block is also the last one, hence the repeat.
    EXPECT_EQ(sim.TranscriptCommands(),
              (QList<QByteArray>{"<frame block 512>", "<frame block 512>"}));
    EXPECT_EQ(Flash().at(512), QByteArray(512, char(0xFF)));
}

TEST_F(LogoTransferTest, WithoutTheRightBridgeNothingIsSent) {
    SimProcess sim;
    {
        const std::unique_ptr<InstrumentLink> link = Connect(sim);
        EXPECT_FALSE(TransferLogo(*link, nullptr, QStringLiteral("no bridge"), EraseBuffer()).done);
        FakeBridge other(2);
        EXPECT_FALSE(TransferLogo(*link, &other, QString(), EraseBuffer()).done);
        // The part number is checked before a pin is touched.
        EXPECT_TRUE(other.writes.isEmpty());
    }
    sim.Stop();
    EXPECT_TRUE(sim.TranscriptCommands().isEmpty());
    EXPECT_EQ(prompter_.Texts(QStringLiteral("error")),
              (QStringList{QStringLiteral("@KEINEBRUECKE"), QStringLiteral("@FALSCHERBAUSTEIN")}));
}

TEST_F(LogoTransferTest, AnAbortStopsAfterTheCurrentFrameAndReleasesTheLoader) {
    QImage picture(256, 256, QImage::Format_RGB32);
    picture.fill(Qt::red);
    FakeBridge pins;
    int asked = 0;
    SimProcess sim;
    {
        const std::unique_ptr<InstrumentLink> link = Connect(sim);
        // The third call asks for the stop, and three frames are counted: the frame under way is
        // finished first.
        const LogoTransfer sent = TransferLogo(*link, &pins, QString(), LogoBuffer(picture),
                                               [&asked] { return ++asked == 3; });
        EXPECT_TRUE(sent.aborted);
        EXPECT_FALSE(sent.done);
        EXPECT_EQ(sent.frames, 3);
    }
    sim.Stop();
    // Three counted frames and one more on the line, just as a full transfer sends 258 for 257.
    EXPECT_EQ(Frames(sim.TranscriptCommands()), 4);
    EXPECT_EQ(pins.writes.back(), QStringLiteral("4/0"));
}

TEST(LogoTransferSilenceTest, AnInstrumentThatDoesNotAnswerEndsTheTransfer) {
    // An in-process line on a fake clock: no byte ever answers the frame.
    test::LinkFixture f;
    FakeBridge pins;
    const LogoTransfer sent = TransferLogo(*f.link, &pins, QString(), EraseBuffer());
    EXPECT_FALSE(sent.done);
    EXPECT_EQ(sent.frames, 0);
    EXPECT_EQ(f.Errors(), QStringList{QStringLiteral("@KOMMUNIKATIONSFEHLER")});
    // One frame, unanswered for a second, and not repeated.
    EXPECT_EQ(f.port->Written(), LogoFrame(512, EraseBuffer()));
    // The final latch write is the same as after a success, so a failure does not leave the reset
    // held.
    EXPECT_EQ(pins.writes.back(), QStringLiteral("4/0"));
    EXPECT_FALSE(f.link->PortOpen());
}

}  // namespace
}  // namespace quarin::devcfg
