/*
 * Exercises a registry kept in an ini file: keys form a tree, one key is open at a time, and
 * values are read and written there. Paths with a leading backslash start at the root, others at
 * the open key. Several tests use a second object on the same file to show that what the first
 * wrote is stored and not just remembered.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/paths.h"

namespace {

using platform::TRegistry;

TEST(Registry, KeysAndValuesIgnoreCaseAndKeepTheirSpelling) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("registry.ini");
    {
        TRegistry reg(ini);
        ASSERT_TRUE(reg.OpenKey("Software\\Morvelant", true));
        EXPECT_TRUE(reg.WriteString("State", "1"));
        EXPECT_EQ(reg.CurrentPath(), "Software\\Morvelant");
    }
    // The first object is gone by now, so what this one finds came from the file.
    TRegistry reg(ini);
    EXPECT_TRUE(reg.KeyExists("\\SOFTWARE\\morvelant"));
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\MORVELANT", false));
    // The path is given in the spelling stored at creation, not the one just used to open it.
    EXPECT_EQ(reg.CurrentPath(), "Software\\Morvelant");
    EXPECT_TRUE(reg.ValueExists("state"));
    EXPECT_EQ(reg.ReadString("STATE"), "1");
    EXPECT_TRUE(reg.WriteString("state", "2"));  // the same value, not a second one
    EXPECT_EQ(reg.ReadString("State"), "2");
    EXPECT_FALSE(reg.ValueExists("Data"));
    // A missing value reads as empty text; ValueExists tells it from one stored empty.
    EXPECT_EQ(reg.ReadString("Data"), "");
}

TEST(Registry, OpeningRelativeAndAbsoluteCreateOrNot) {
    QTemporaryDir dir;
    TRegistry reg(dir.filePath("r.ini"));
    // Without permission to create, a missing key fails to open and no key becomes current.
    EXPECT_FALSE(reg.OpenKey("SOFTWARE\\Zentak", false));
    EXPECT_EQ(reg.CurrentPath(), "");
    ASSERT_TRUE(reg.OpenKey("SOFTWARE", true));
    ASSERT_TRUE(reg.OpenKey("Zentak", true));  // below the open key
    EXPECT_EQ(reg.CurrentPath(), "SOFTWARE\\Zentak");
    EXPECT_FALSE(reg.KeyExists("QuickHelp"));
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE", false));  // from the root
    EXPECT_EQ(reg.CurrentPath(), "SOFTWARE");

    // A key created without values is still there for a new reader.
    TRegistry other(dir.filePath("r.ini"));
    // The creating object is still alive, so new keys must reach other readers before it is
    // destroyed.
    EXPECT_TRUE(other.KeyExists("SOFTWARE\\Zentak"));

    // The other root is a separate tree.
    other.RootKey = TRegistry::HKEY_CURRENT_USER;
    EXPECT_FALSE(other.KeyExists("SOFTWARE"));
}

TEST(Registry, ReadOnlyKeysRefuseWrites) {
    QTemporaryDir dir;
    TRegistry reg(dir.filePath("r.ini"));
    ASSERT_TRUE(reg.OpenKey("A", true));
    ASSERT_TRUE(reg.WriteString("v", "1"));
    // The backslash matters: A is already open, and a plain "A" would mean a key A below it.
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\A"));
    EXPECT_FALSE(reg.WriteString("v", "2"));
    EXPECT_FALSE(reg.DeleteValue("v"));
    EXPECT_EQ(reg.ReadString("v"), "1");
    // Opening the key again in the ordinary way restores writing.
    ASSERT_TRUE(reg.OpenKey("\\A", false));
    EXPECT_TRUE(reg.DeleteValue("V"));
    EXPECT_FALSE(reg.ValueExists("v"));
}

TEST(Registry, NamesFromOutsideCannotReachAnotherKey) {
    QTemporaryDir dir;
    TRegistry reg(dir.filePath("r.ini"));
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Zentak\\victim\\QuickHelp", true));
    ASSERT_TRUE(reg.WriteString("ShowQuickAtStart", "0"));

    for (const QString user : {"victim\\QuickHelp", "x/../victim", "..\\victim", "", "a/b"}) {
        // Each pass ends two levels deeper, so the common parent is opened again from the root.
        ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Zentak", false));
        const QString name = TRegistry::Key_Name(user);
        EXPECT_FALSE(name.contains('\\')) << user.toStdString();
        EXPECT_FALSE(name.contains('/')) << user.toStdString();
        EXPECT_FALSE(name.isEmpty());
        ASSERT_TRUE(reg.OpenKey(name, true));
        // The converted name adds exactly one level below the parent.
        EXPECT_EQ(reg.CurrentPath(), "SOFTWARE\\Zentak\\" + name);
        ASSERT_TRUE(reg.OpenKey("QuickHelp", true));
        // The same subkey and value name as in the key set up first, so a name that led there
        // would turn its "0" into "1".
        ASSERT_TRUE(reg.WriteString("ShowQuickAtStart", "1"));
    }
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Zentak\\victim\\QuickHelp", false));
    EXPECT_EQ(reg.ReadString("ShowQuickAtStart"), "0");
    // Value names with separators stay one value.
    EXPECT_TRUE(reg.WriteString("a\\b/c@d%e", "x"));
    // The name also holds @ and %, and is still found without regard to case.
    EXPECT_EQ(reg.ReadString("A\\B/C@D%E"), "x");
    EXPECT_FALSE(reg.KeyExists("a"));
}

TEST(Registry, DefaultFileIsInTheProgramFolder) {
    QTemporaryDir dir;
    platform::SetProgramFolder(dir.path());
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("SOFTWARE", true));
    }
    // Nothing in the test creates the files folder; it has to appear along with the registry file.
    EXPECT_TRUE(QFileInfo(dir.filePath("files/registry.ini")).isFile());
}

}  // namespace
