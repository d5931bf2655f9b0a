/*
 * Checks the steps that finish an update: swapping in the new client and updater, setting the flag
 * in users.dat and rotating the manifest. Each test lays out files in a temporary program folder,
 * calls one step and looks at which files remain and what they hold. The swap tests make several
 * calls in a row on the same folder, so each stage starts from what the one before left behind.
 */
#include "updater/hand_over.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "common/users_file.h"
#include "tests/unit/updater/test_support.h"

namespace {

class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override { Use_Folder(dir); }
    TestFolder dir{QString{}};
};

TEST_F(HandOverTest, ClientSwapReplacesOrKeepsBoth) {
    Write_File(dir.Path("Lobby"), "old");
    Write_File(dir.Path("Lobby.new"), "new");
    QString message;
    ASSERT_TRUE(Swap_Client(&message));
    EXPECT_EQ(Read_File(dir.Path("Lobby")), "new");
    EXPECT_FALSE(QFileInfo::exists(dir.Path("Lobby.new")));

    // A missing client counts as already deleted.
    QFile::remove(dir.Path("Lobby"));
    Write_File(dir.Path("Lobby.new"), "newer");
    ASSERT_TRUE(Swap_Client(&message));
    EXPECT_EQ(Read_File(dir.Path("Lobby")), "newer");

    // A client that cannot be replaced (here a folder with content): both stay, and it says so.
    QFile::remove(dir.Path("Lobby"));
    // Writing a file below Lobby makes Lobby a folder that is not empty, which can neither be
    // deleted as a file nor replaced by a rename.
    Write_File(dir.Path("Lobby/inside"), "x");
    Write_File(dir.Path("Lobby.new"), "newest");
    EXPECT_FALSE(Swap_Client(&message));
    EXPECT_TRUE(message.contains("Both files are kept")) << message.toStdString();
    EXPECT_EQ(Read_File(dir.Path("Lobby.new")), "newest");
    EXPECT_EQ(Read_File(dir.Path("Lobby/inside")), "x");
}

TEST_F(HandOverTest, UpdaterSwapLeavesNoBackupOrRestoresTheOldOne) {
    Write_File(dir.Path("Patchora"), "old");
    // A backup left by an earlier run must not block the swap; it is gone at the end together with
    // the new one.
    Write_File(dir.Path("Patchora.bak"), "older");
    Write_File(dir.Path("Patchora.new"), "new");
    QString message;
    ASSERT_TRUE(Swap_Updater(&message)) << message.toStdString();
    EXPECT_EQ(Read_File(dir.Path("Patchora")), "new");
    EXPECT_FALSE(QFileInfo::exists(dir.Path("Patchora.new")));
    EXPECT_FALSE(QFileInfo::exists(dir.Path("Patchora.bak")));

    // The new updater is gone: the old one comes back from its backup.
    EXPECT_FALSE(Swap_Updater(&message));
    // This is the "new" installed by the first swap; it was moved to the backup and back again.
    EXPECT_EQ(Read_File(dir.Path("Patchora")), "new");
    EXPECT_FALSE(QFileInfo::exists(dir.Path("Patchora.bak")));

    // The running updater cannot be moved aside: the new one waits as Patchora.new.
    Write_File(dir.Path("Patchora.new"), "newer");
    // A folder with content now holds the backup's name, so the swap stops at its first move and
    // touches neither program.
    Write_File(dir.Path("Patchora.bak/inside"), "x");
    EXPECT_FALSE(Swap_Updater(&message));
    EXPECT_EQ(message, "Unable to create backup file.");
    EXPECT_EQ(Read_File(dir.Path("Patchora")), "new");
    EXPECT_EQ(Read_File(dir.Path("Patchora.new")), "newer");
}

TEST_F(HandOverTest, UpdateFlagKeepsTheOtherLines) {
    const QString users = dir.Path("files/users.dat");
    QString message;
    ASSERT_TRUE(Write_Update_Flag(&message));  // missing: counts as empty
    QStringList lines;
    ASSERT_TRUE(Read_Users_File(users, &lines));
    EXPECT_EQ(lines, QStringList{"upd=1"});

    // The flag's name is matched in any case and keeps its spelling and place: UPD=0 becomes UPD=1
    // in the middle line. The accented letter and the euro sign show that the other text survives
    // being read and written back.
    ASSERT_TRUE(Write_Users_File(users, {"usr=Zo\u00eb \u20ac", "UPD=0", "other"}));
    ASSERT_TRUE(Write_Update_Flag(&message));
    ASSERT_TRUE(Read_Users_File(users, &lines));
    EXPECT_EQ(lines, QStringList({"usr=Zo\u00eb \u20ac", "UPD=1", "other"}));
}

TEST_F(HandOverTest, ManifestRotationKeepsOnlyTheAppliedManifest) {
    Write_File(dir.Path("files/new_latest.xml"), "<root>new</root>");
    // A leftover under the final name in files must be removed, not taken for the manifest just
    // applied.
    Write_File(dir.Path("files/latest.xml"), "stale");
    Write_File(dir.Path("latest.xml"), "<root>old</root>");
    Rotate_Manifest();
    EXPECT_EQ(Read_File(dir.Path("latest.xml")), "<root>new</root>");
    EXPECT_FALSE(QFileInfo::exists(dir.Path("files/new_latest.xml")));
    EXPECT_FALSE(QFileInfo::exists(dir.Path("files/latest.xml")));
}

}  // namespace
