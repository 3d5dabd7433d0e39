/*
 * Tests how a report file is handed to the mail program and cleared away later. The title is
 * turned into a plain file name, the file is written into the temp folder under a name not yet
 * taken, and the mail program gets its path as one argument in a list. Because that program reads
 * the file at a time of its own, the path is recorded in the user settings and the file is removed
 * only at a later start. The tests use real files in temporary folders.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "reports/mail_attachments.h"
#include "reports/mail_handover.h"
#include "shell/user_settings.h"
#include "support/temp_home.h"

using namespace quarin;
using namespace quarin::reports;

namespace {

// Returns void because ASSERT_TRUE needs that. A failure leaves only this helper, not the calling
// test.
void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("%PDF");
}

// The writer passed to WriteHandoverFile. Its result decides whether the file is kept, so a short
// write must return false.
bool WritePdfBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("%PDF") == 4;
}

// A PDF handed over as the mail button does it.
QString TempPdfPath(const QString& folder, const QString& title) {
    return WriteHandoverFile(folder, title, QStringLiteral("PDF"), WritePdfBytes);
}

}  // namespace

struct TitleCase {
    const char* title;
    const char* fileName;
};

// The table tests run as "Table/TempPdfNameTest", so the plain TEST cases below can use the same
// name without joining this fixture.
class TempPdfNameTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TempPdfNameTest, TitleBecomesAPlainFileInTheTempFolder) {
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const QString path = TempPdfPath(folder, QString::fromUtf8(GetParam().title));
    EXPECT_EQ(QFileInfo(path).fileName(), QString::fromUtf8(GetParam().fileName));
    // Whatever the title, the file lies directly in the folder.
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_LE(QFileInfo(path).fileName().toUtf8().size(), 255);
}

// Separators and control characters become "_", then leading dots go: "../../x" turns into
// ".._.._x" and then "_.._x". The trailing tab is replaced rather than trimmed, hence the "_" at
// the end of "Zeile1_Zeile2_". A title with nothing left is called "Bericht".
INSTANTIATE_TEST_SUITE_P(
    Table, TempPdfNameTest,
    ::testing::Values(TitleCase{"Abgasmessung Müller", "Abgasmessung Müller.PDF"},
                      TitleCase{"../../x", "_.._x.PDF"},
                      TitleCase{"/etc/passwd", "_etc_passwd.PDF"},
                      TitleCase{"..\\..\\boot.ini", "_.._boot.ini.PDF"},
                      TitleCase{"", "Bericht.PDF"}, TitleCase{"..", "Bericht.PDF"},
                      TitleCase{"   ", "Bericht.PDF"}, TitleCase{".versteckt", "versteckt.PDF"},
                      TitleCase{"Zeile1\nZeile2\t", "Zeile1_Zeile2_.PDF"},
                      TitleCase{"-rf", "-rf.PDF"}));

TEST(TempPdfNameTest, VeryLongTitlesAreCutAtACharacterBoundary) {
    QTemporaryDir dir;
    // 300 two-byte characters: cut to at most 200 bytes of name, never half an "ü".
    const QString title(300, QChar(0xFC));
    // 200 bytes at two bytes each leave 100 characters. The extension is added after the cut, so
    // the whole name has 204 bytes and a number still fits below the limit of 255.
    const QString name = QFileInfo(TempPdfPath(dir.path(), title)).fileName();
    EXPECT_EQ(name, QString(100, QChar(0xFC)) + QStringLiteral(".PDF"));
    // A character outside the basic plane is not split either.
    QString emoji;
    for (int i = 0; i < 100; ++i)
        emoji += QString::fromUtf8("\xF0\x9F\x94\xA5");
    const QString cut = QFileInfo(TempPdfPath(dir.path(), emoji)).completeBaseName();
    // Each of these characters takes two QChars and four bytes, so 50 of them remain. An odd size
    // would mean that a pair had been cut in half.
    EXPECT_EQ(cut.size() % 2, 0);
    EXPECT_EQ(cut.toUtf8().size(), 200);
}

TEST(TempPdfNameTest, AWaitingAttachmentIsNotOverwritten) {
    QTemporaryDir dir;
    const QString first = TempPdfPath(dir.path(), QStringLiteral("Bericht"));
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("Bericht.PDF"));
    // The number starts at 2 and goes before the extension, so the file type stays recognisable.
    const QString second = TempPdfPath(dir.path(), QStringLiteral("Bericht"));
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("Bericht (2).PDF"));
    EXPECT_EQ(QFileInfo(TempPdfPath(dir.path(), QStringLiteral("Bericht"))).fileName(),
              QStringLiteral("Bericht (3).PDF"));
}

// Whoever else can write the folder: a name taken in the meantime, even by a
// link to another file, is never written through.
TEST(TempPdfNameTest, ANamePlantedBeforehandIsNeitherFollowedNorReplaced) {
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("victim"));
    {
        QFile victim(target);
        ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
        victim.write("keep");
    }
    ASSERT_TRUE(QFile::link(target, dir.filePath(QStringLiteral("Bericht.PDF"))));
    const QString path = TempPdfPath(dir.path(), QStringLiteral("Bericht"));
    // The link occupies the name, so the report moves on to the next number; the checks below show
    // the link and its target unchanged.
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Bericht (2).PDF"));
    QFile victim(target);
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), QByteArray("keep"));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("Bericht.PDF"))).isSymLink());
    // Only the two names: no temporary file is left over.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
    // Other users may have access to the folder, so the file's own permissions must keep them from
    // reading or writing the report.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);
}

TEST(TempPdfNameTest, AFailedWriteLeavesNothingBehind) {
    QTemporaryDir dir;
    // The writer reports failure without writing anything. The empty path tells the caller that
    // there is no file to attach.
    EXPECT_TRUE(WriteHandoverFile(dir.path(), QStringLiteral("Bericht"), QStringLiteral("PDF"),
                                  [](const QString&) { return false; })
                    .isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
}

TEST(MailHandoverTest, ArgumentListCarriesSubjectAndAttachmentUntouched) {
    // The subject is full of characters a shell would act on. As one element of an argument list
    // it needs no quoting and must arrive exactly as typed, and the "--attach" inside it stays
    // part of the text.
    const QString subject =
        QStringLiteral("Bericht; rm -rf ~ $(reboot) \"x\" --attach /etc/passwd");
    const MailHandover handover =
        BuildMailHandover(subject, QStringLiteral("/tmp/quarin-u/PAGEBOX/Bericht.PDF"));
    EXPECT_EQ(handover.program, QStringLiteral("xdg-email"));
    const QStringList expected{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject,
                               QStringLiteral("--attach"),
                               QStringLiteral("/tmp/quarin-u/PAGEBOX/Bericht.PDF")};
    EXPECT_EQ(handover.arguments, expected);
}

TEST(MailHandoverTest, AttachmentPathIsAbsolute) {
    // A relative path would depend on the working directory of the program that opens it.
    const MailHandover handover = BuildMailHandover(QStringLiteral("x"), QStringLiteral("rel.PDF"));
    EXPECT_TRUE(QFileInfo(handover.arguments.last()).isAbsolute());
}

TEST(HandedOverFilesTest, FilesOfAnEarlierRunGoAtTheNextStart) {
    test::TempHome home;
    const QString ini = home.File(QStringLiteral("s.ini"));
    const QString a = home.File(QStringLiteral("a.PDF"));
    const QString b = home.File(QStringLiteral("b.xlsx"));
    Touch(a);
    Touch(b);
    {
        UserSettings settings(ini);
        HandedOverFiles files(settings);
        files.Record(a);
        files.Record(b);
        // Recording a path again neither adds a second entry nor changes the order.
        files.Record(a);
        EXPECT_EQ(files.Pending(), QStringList({a, b}));
        // Handing over removes nothing: the mail program reads the file later.
        EXPECT_TRUE(QFile::exists(a));
    }
    UserSettings nextRun(ini);
    HandedOverFiles files(nextRun);
    // The result lists the files that were left in place, so empty means that both were removed.
    EXPECT_TRUE(files.RemoveEarlierFiles(home.Path()).isEmpty());
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_TRUE(files.Pending().isEmpty());
}

TEST(HandedOverFilesTest, ADamagedListReachesNothingOutsideTheTempFolder) {
    test::TempHome home;
    UserSettings settings(home.File(QStringLiteral("s.ini")));
    const QString temp = home.File(QStringLiteral("tmp"));
    QDir().mkpath(temp + QStringLiteral("/sub"));
    const QString ours = temp + QStringLiteral("/Bericht.PDF");
    const QString elsewhere = home.File(QStringLiteral("Dokumente.xlsx"));
    const QString deeper = temp + QStringLiteral("/sub/inside.txt");
    for (const QString& path : {ours, elsewhere, deeper})
        Touch(path);
    HandedOverFiles files(settings);
    // Only the first path is a file lying directly in the temp folder. The others are a file
    // outside, a folder, a file one level deeper, a way out through "..", and a file that does not
    // exist.
    for (const QString& path :
         {ours, elsewhere, temp + QStringLiteral("/sub"), deeper,
          temp + QStringLiteral("/../Dokumente.xlsx"), home.File(QStringLiteral("gone.PDF"))}) {
        files.Record(path);
    }
    const QStringList left = files.RemoveEarlierFiles(temp);
    EXPECT_FALSE(QFile::exists(ours));
    EXPECT_TRUE(QFile::exists(elsewhere));
    EXPECT_TRUE(QFile::exists(deeper));
    EXPECT_TRUE(QDir(temp + QStringLiteral("/sub")).exists());
    // The path through ".." leads to the same Dokumente.xlsx, so the six entries name five things.
    // One of them is removed and one does not exist, which leaves three.
    EXPECT_EQ(left.size(), 3);
    // Without a temp folder nothing is removed.
    files.Record(elsewhere);
    // The file is reported as left, yet the list is emptied all the same, so it is not tried again
    // at the next start.
    EXPECT_EQ(files.RemoveEarlierFiles(QString()), QStringList({elsewhere}));
    EXPECT_TRUE(QFile::exists(elsewhere));
    EXPECT_TRUE(files.Pending().isEmpty());
}
