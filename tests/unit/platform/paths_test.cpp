/*
 * Checks how backslash paths are mapped to real files below a root folder. Existing names are
 * found whatever their case, and paths that would leave the root come back empty. A separate check
 * decides whether a path lies inside a folder.
 */
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Makes the parent folders first, since opening a file does not create them. A failed assertion
// here leaves only this helper, not the test.
void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(ResolvePath, MatchesExistingNamesWithoutRegardToCase) {
    QTemporaryDir dir;
    const QString root = QDir(dir.path()).absolutePath();
    Touch(root + "/files/Config.Dat");
    Touch(root + "/Images/Ah.emf");

    struct C {
        const char* in;
        QString want;
    };
    // Existing parts take their spelling on disk, missing parts keep the one given, a trailing
    // separator stays and a leading dot goes.
    const C cases[] = {
        {"files\\Config.Dat", root + "/files/Config.Dat"},
        {"files\\config.dat", root + "/files/Config.Dat"},
        {"FILES\\CONFIG.DAT", root + "/files/Config.Dat"},
        {"images\\ah.emf", root + "/Images/Ah.emf"},
        {"Images\\", root + "/Images/"},
        {"images\\", root + "/Images/"},
        {"files\\new.txt", root + "/files/new.txt"},
        {"newdir\\x\\y.txt", root + "/newdir/x/y.txt"},
        {".\\files\\Config.Dat", root + "/files/Config.Dat"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::ResolvePath(c.in, root), c.want) << c.in;
}

TEST(ResolvePath, RefusesPathsThatLeaveTheFolder) {
    QTemporaryDir dir;
    // The second case goes one folder down and two up, so it ends above the root.
    const char* cases[] = {"..\\x", "files\\..\\..\\x", "\\etc\\passwd", "/etc/passwd",
                           "C:\\Windows", "c:x"};
    for (const char* c : cases) EXPECT_TRUE(platform::ResolvePath(c, dir.path()).isEmpty()) << c;
}

// Relative paths count from the folder. "/a/bc" shares the text "/a/b" but is a sibling, and
// "/a/b/../x" comes to "/a/x".
TEST(IsInsideFolder, Cases) {
    EXPECT_TRUE(platform::IsInsideFolder("/a/b/c", "/a/b"));
    EXPECT_TRUE(platform::IsInsideFolder("/a/b", "/a/b"));
    EXPECT_TRUE(platform::IsInsideFolder("c/d", "/a/b"));
    EXPECT_FALSE(platform::IsInsideFolder("/a/bc", "/a/b"));
    EXPECT_FALSE(platform::IsInsideFolder("/a/b/../x", "/a/b"));
    EXPECT_FALSE(platform::IsInsideFolder("../x", "/a/b"));
}

}  // namespace
