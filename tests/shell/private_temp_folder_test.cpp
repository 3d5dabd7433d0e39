/*
 * Checks how the program picks a temp folder that no other user can open. The parameterized cases
 * put something at the planned name, call MakePrivateTempFolder and look at the path, the mode and
 * the logged reason. The remaining tests cover a folder of another owner, the preference for the
 * runtime folder, and the start-up code that stores the result in the configuration. Real files,
 * links and modes are used, inside temporary folders that are removed again afterwards.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "shell/folders.h"
#include "shell/global_config.h"
#include "shell/private_temp_folder.h"
#include "support/temp_home.h"

namespace quarin {
namespace {

// Uses lstat, so a link is reported as itself and not as its target. The mask keeps the set-id and
// sticky bits along with the permissions, so a comparison with 0700 also rules those out. On
// failure the zeroed struct gives a mode of 0 besides the recorded failure.
mode_t ModeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

// The mode given to mkdir is reduced by the umask: with 022, a wanted 0777 would become 0755. The
// separate chmod sets it exactly. A failed ASSERT here leaves only this helper, and the calling
// test goes on.
void MakeFolder(const QString& path, mode_t mode) {
    ASSERT_EQ(mkdir(QFile::encodeName(path).constData(), 0700), 0);
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0);
}

// What stands at the program's folder name before it starts, and whether
// the program may take it.
enum class InTheWay { Nothing, OpenFolder, GroupFolder, Link, File, OwnPrivateFolder };

struct TempCase {
    const char* name;
    InTheWay inTheWay;
    bool used;
    const char* reason;  // part of the logged reason when not used
};

class PrivateTempFolderTest : public testing::TestWithParam<TempCase> {
protected:
    QTemporaryDir systemTemp_;
    QTemporaryDir elsewhere_;
    // The planned name carries the real user id, so user 1000 gets "quarin-1000" below the system
    // temp folder.
    QString Expected() const {
        return systemTemp_.path() + QStringLiteral("/quarin-%1").arg(getuid());
    }
};

TEST_P(PrivateTempFolderTest, AFolderInTheWayIsUsedOnlyWhenItIsTheUsersAlone) {
    const TempCase& c = GetParam();
    const QString planned = Expected();
    switch (c.inTheWay) {
        case InTheWay::Nothing:
            break;
        case InTheWay::OpenFolder:
            MakeFolder(planned, 0777);
            break;
        case InTheWay::GroupFolder:
            MakeFolder(planned, 0750);
            break;
        case InTheWay::Link:
            // The target is a private folder of the user's own, so the link itself is the one
            // thing left to refuse.
            MakeFolder(elsewhere_.filePath(QStringLiteral("target")), 0700);
            ASSERT_TRUE(QFile::link(elsewhere_.filePath(QStringLiteral("target")), planned));
            break;
        case InTheWay::File: {
            QFile file(planned);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            break;
        }
        case InTheWay::OwnPrivateFolder:
            MakeFolder(planned, 0700);
            break;
    }
    // The empty first argument stands for no runtime folder, which sends the choice to the system
    // temp folder.
    const PrivateTempFolder folder = MakePrivateTempFolder(QString(), systemTemp_.path(), getuid());
    // A refused name must still yield a usable folder, so the path may not be empty in any of the
    // cases.
    ASSERT_FALSE(folder.path.isEmpty()) << folder.reason.toStdString();
    EXPECT_EQ(folder.path == planned, c.used) << folder.path.toStdString();
    EXPECT_EQ(ModeOf(folder.path), 0700u);
    EXPECT_TRUE(IsPrivateFolder(folder.path, getuid()));
    if (c.used) {
        EXPECT_TRUE(folder.reason.isEmpty()) << folder.reason.toStdString();
    } else {
        // The replacement sits beside the planned folder, with a dash and a further part added to
        // its name. The reason has to name both what was wrong and the folder used instead.
        EXPECT_TRUE(folder.path.startsWith(planned + u'-')) << folder.path.toStdString();
        EXPECT_TRUE(folder.reason.contains(QString::fromLatin1(c.reason)))
            << folder.reason.toStdString();
        EXPECT_TRUE(folder.reason.contains(folder.path)) << folder.reason.toStdString();
    }
    // What was in the way is left as it was.
    if (c.inTheWay == InTheWay::OpenFolder) {
        // The open folder must not be tightened to 0700 and then used: others may already have put
        // files in it.
        EXPECT_EQ(ModeOf(planned), 0777u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrivateTempFolderTest,
    testing::Values(TempCase{"nothing", InTheWay::Nothing, true, ""},
                    TempCase{"own", InTheWay::OwnPrivateFolder, true, ""},
                    TempCase{"open", InTheWay::OpenFolder, false, "open to others (mode 0777)"},
                    TempCase{"group", InTheWay::GroupFolder, false, "open to others (mode 0750)"},
                    TempCase{"link", InTheWay::Link, false, "is a link"},
                    TempCase{"file", InTheWay::File, false, "is not a folder"}),
    [](const testing::TestParamInfo<TempCase>& param) { return std::string(param.param.name); });

// Seen from another user, the folder of ours is someone else's: it is not
// taken (a user of id 4711 gets a fresh folder of its own name).
TEST_F(PrivateTempFolderTest, AFolderOfAnotherOwnerIsNotUsed) {
    // Passing a different id lets an ordinary user play this case. The folder is really owned by
    // getuid(), while the function is asked on behalf of that id plus 4711, so for user 1000 it
    // looks for "quarin-5711" and finds it owned by 1000.
    const uid_t other = getuid() + 4711;
    const QString planned = systemTemp_.path() + QStringLiteral("/quarin-%1").arg(other);
    MakeFolder(planned, 0700);
    const PrivateTempFolder folder = MakePrivateTempFolder(QString(), systemTemp_.path(), other);
    EXPECT_NE(folder.path, planned);
    EXPECT_TRUE(folder.path.startsWith(planned + u'-')) << folder.path.toStdString();
    EXPECT_TRUE(folder.reason.contains(QStringLiteral("belongs to user %1").arg(getuid())))
        << folder.reason.toStdString();
    // Giving a folder away with chown needs root, so this half is left out for ordinary users.
    if (geteuid() == 0) {
        // Run as root the case can be made for real: a folder of "nobody".
        const QString real = Expected();
        MakeFolder(real, 0700);
        ASSERT_EQ(chown(QFile::encodeName(real).constData(), 65534, 65534), 0);
        const PrivateTempFolder taken =
            MakePrivateTempFolder(QString(), systemTemp_.path(), getuid());
        EXPECT_NE(taken.path, real);
        EXPECT_TRUE(taken.reason.contains(QStringLiteral("belongs to user 65534")));
    }
}

TEST_F(PrivateTempFolderTest, TheRuntimeFolderComesFirstWhenItIsTheUsers) {
    QTemporaryDir runtime;
    // Sets the starting mode explicitly, since the second half depends on the change from 0700 to
    // 0777.
    ASSERT_EQ(chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
    const PrivateTempFolder folder =
        MakePrivateTempFolder(runtime.path(), systemTemp_.path(), getuid());
    EXPECT_EQ(folder.path, runtime.path() + QStringLiteral("/quarin"));
    EXPECT_EQ(ModeOf(folder.path), 0700u);
    EXPECT_TRUE(folder.reason.isEmpty());
    // A runtime folder open to others is passed over, with the reason.
    ASSERT_EQ(chmod(QFile::encodeName(runtime.path()).constData(), 0777), 0);
    // The "quarin" folder made by the first call still exists and is still private. The open
    // parent alone is enough to turn the choice to the system temp folder.
    const PrivateTempFolder open =
        MakePrivateTempFolder(runtime.path(), systemTemp_.path(), getuid());
    EXPECT_EQ(open.path, Expected());
    EXPECT_TRUE(open.reason.contains(QStringLiteral("open to others")))
        << open.reason.toStdString();
}

// Goes through ResolveBaseFolders instead of calling the function directly, which shows that
// start-up passes the runtime folder on and keeps the result in TempFolder.
TEST(ProgramTempFolder, StartUpTakesThePrivateFolderInTheRuntimeFolder) {
    test::TempHome home;
    GlobalConfig config;
    ResolveBaseFolders(config);
    EXPECT_EQ(config.TempFolder, home.File(QStringLiteral("runtime/quarin")));
    EXPECT_EQ(ModeOf(config.TempFolder), 0700u);
}

}  // namespace
}  // namespace quarin
