/*
 * Checks how the updater reads its settings, turns manifest names into local paths and builds its
 * download queue. The settings and queue tests call one function and then read the globals it
 * fills, such as Update_Base, Download_List and Total_Bytes. For the manifest tests a fixture
 * points Update_Base at a local server, because ParseServerXML asks for the size of each queued
 * file with a HEAD request. No file content is fetched at this stage.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/config_file.h"
#include "platform/paths.h"
#include "tests/unit/updater/http_fixture.h"
#include "tests/unit/updater/test_support.h"
#include "updater/updater_logic.h"
#include "updater/updater_state.h"

namespace {

TEST(Read_Updater_Settings, PlainProtectedAndDefaults) {
    TestFolder dir(QString{});
    Use_Folder(dir);
    const QString path = dir.Path("files/Config.Dat");
    EXPECT_FALSE(Read_Updater_Settings(path));

    // Section and key names match in any case and blanks around the equals sign are dropped. The
    // value runs from the first equals sign to the end of the line, so AB== keeps its own two.
    Write_File(path, "[constants]\r\nUPDATEDOMAIN = http://plain.test\r\nUpdatePublicKey=AB==\r\n");
    ASSERT_TRUE(Read_Updater_Settings(path));
    EXPECT_EQ(Update_Base, "http://plain.test");
    EXPECT_EQ(UpdatePublicKey, "AB==");

    ASSERT_FALSE(Write_Protected_Config(path, {"[Constants]", "updateDomain=http://protected.test"})
                     .isEmpty());
    const QByteArray before = Read_File(path);
    ASSERT_TRUE(Read_Updater_Settings(path));
    EXPECT_EQ(Update_Base, "http://protected.test");
    // The file just read has no key, and the AB== from the file before it must not linger.
    EXPECT_TRUE(UpdatePublicKey.isEmpty());
    EXPECT_EQ(Read_File(path), before);  // never written

    // A readable file without the section still succeeds and brings the default address back.
    Write_File(path, "[Client]\r\nName=VZD\r\n");
    ASSERT_TRUE(Read_Updater_Settings(path));
    EXPECT_EQ(Update_Base, kDefaultUpdateBase);
}

TEST(Safe_Local_Path, StaysInsideTheFolderAlsoThroughLinks) {
    TestFolder dir(QString{});
    QTemporaryDir outside;
    const QString root = QDir(dir.Root()).canonicalPath();
    QDir().mkpath(dir.Path("Images"));
    ASSERT_TRUE(QFile::link(outside.path(), dir.Path("escape")));
    ASSERT_TRUE(QFile::link(dir.Path("Images"), dir.Path("pictures")));
    // Neither this target nor the one below exists, so the check has to follow the link itself and
    // cannot rely on finding a file at its end.
    ASSERT_TRUE(QFile::link(outside.path() + "/gone", dir.Path("dangling")));
    ASSERT_TRUE(QFile::link(outside.path() + "/target", dir.Path("Lobby")));

    EXPECT_EQ(Safe_Local_Path(dir.Root(), "files/users.dat"), root + "/files/users.dat");
    // An existing folder is found in any case: images/a.png lands in Images instead of a second
    // folder beside it.
    EXPECT_EQ(Safe_Local_Path(dir.Root(), "images/a.png"), root + "/Images/a.png");
    EXPECT_EQ(Safe_Local_Path(dir.Root(), "new/deeper/x.txt"), root + "/new/deeper/x.txt");
    // A link that stays inside the folder is allowed, and the result keeps the link's name instead
    // of its target.
    EXPECT_EQ(Safe_Local_Path(dir.Root(), "pictures/a.png"), root + "/pictures/a.png");
    for (const char* bad : {"escape/x", "escape", "dangling", "Lobby", "../x", "/tmp/x"})
        EXPECT_TRUE(Safe_Local_Path(dir.Root(), bad).isEmpty()) << bad;
}

class ParseServerXMLTest : public ::testing::Test {
protected:
    void SetUp() override {
        Use_Folder(dir);
        // Update_Base is global, so it is set for each test; the fixture gets a new port every
        // time.
        Update_Base = server.Base();
    }
    HttpFixture::Resource& Serve(const QString& name, const QByteArray& content) {
        return server.Serve("/" + name, content);
    }

    HttpFixture server;
    TestFolder dir{QString{}};
};

TEST_F(ParseServerXMLTest, QueuesMissingAndChangedFilesOnce) {
    Write_File(dir.Path("same.txt"), "same");
    Write_File(dir.Path("changed.txt"), "old");
    Write_File(dir.Path("Lobby"), "old client");
    Write_File(dir.Path("Patchora"), "old updater");
    Write_File(dir.Path("upper.txt"), "upper");
    Serve("changed.txt", "new!");
    Serve("missing.txt", "12345");
    Serve("Lobby", "new client");
    Serve("Patchora", "new updater");
    // The fixture compares paths as they were sent, so the blank must be given in its encoded
    // form.
    Serve("images/a%20b.png", "picture");
    Serve("upper.txt", "upper");
    const QByteArray xml =
        "<root>" + File_Line("same.txt", "same") + File_Line("changed.txt", "new!") +
        File_Line("missing.txt", "12345") + File_Line("missing.txt", "12345") +
        File_Line("Lobby", "new client") + File_Line("Patchora", "new updater") +
        "<folder name=\"Images\"><file name=\"a b.png\" hash=\"" + Md5_Of("picture").toLatin1() +
        "\"/></folder>" + "<file name=\"upper.txt\" hash=\"" +
        Md5_Of("upper").toUpper().toLatin1() + "\"/></root>";

    ASSERT_TRUE(ParseServerXML(xml, "root", platform::ProgramFolder()));

    const QString root = QDir(dir.Root()).canonicalPath() + "/";
    QStringList got;
    for (const TDownloadItem& i : Download_List)
        got << i.Address.mid(Update_Base.size()) + " -> " + i.Local_Path.mid(root.size());
    // The queue keeps the manifest's order. Both programs go to a .new name, since they are
    // swapped in later, and the folder Images becomes images. upper.txt is queued although its
    // bytes agree, because its manifest hash is in upper case and this comparison minds the case.
    EXPECT_EQ(got, QStringList({"/changed.txt -> changed.txt", "/missing.txt -> missing.txt",
                                "/Lobby -> Lobby.new", "/Patchora -> Patchora.new",
                                "/images/a%20b.png -> images/a b.png", "/upper.txt -> upper.txt"}));
    EXPECT_TRUE(QDir(dir.Path("images")).exists());
    // The sizes of changed.txt, missing.txt, Lobby, Patchora, the picture and upper.txt, 42 in
    // all; same.txt adds nothing.
    EXPECT_EQ(Total_Bytes, 4 + 5 + 10 + 11 + 7 + 5);
    EXPECT_EQ(server.Count("HEAD", "/missing.txt"), 1);
    EXPECT_EQ(server.Count("GET", "/missing.txt"), 0);
}

TEST_F(ParseServerXMLTest, RefusesNamesThatLeaveTheFolder) {
    const QByteArray xml = "<root>" + File_Line("../x", "x") + File_Line("/tmp/abs", "x") +
                           File_Line("a\\b", "x") + File_Line("c:d", "x") +
                           "<folder name=\"../up\"><file name=\"y\" hash=\"00\"/></folder>"
                           "<folder name=\"ok\"><file name=\"../../z\" hash=\"00\"/></folder>" +
                           File_Line("fine.txt", "x") + "</root>";
    // Refused names are skipped one by one: parsing still succeeds, and the good entry after them
    // is queued.
    ASSERT_TRUE(ParseServerXML(xml, "root", platform::ProgramFolder()));
    ASSERT_EQ(Download_List.size(), 1);
    EXPECT_EQ(Download_List[0].Server_Name, "fine.txt");
    EXPECT_FALSE(QDir(dir.Parent() + "/up").exists());
    // The parent holds nothing but the program folder, so no refused entry created anything beside
    // it.
    EXPECT_EQ(QDir(dir.Parent()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"app"});
}

TEST_F(ParseServerXMLTest, SizesAreSixtyFourBitAndUnknownSizesCountNothing) {
    // Only the header claims 5,000,000,000 bytes; that is beyond the 4,294,967,295 an unsigned
    // 32-bit number can hold.
    Serve("big.bin", "x").headLength = 5'000'000'000LL;
    Serve("gone.bin", "x").status = 404;
    const QByteArray xml =
        "<root>" + File_Line("big.bin", "y") + File_Line("gone.bin", "y") + "</root>";
    ASSERT_TRUE(ParseServerXML(xml, "root", platform::ProgramFolder()));
    // gone.bin answers 404 to the size request, yet stays queued and adds 0 to the total.
    EXPECT_EQ(Download_List.size(), 2);
    EXPECT_EQ(Total_Bytes, 5'000'000'000LL);
}

TEST_F(ParseServerXMLTest, BrokenManifestQueuesNothing) {
    // The closing root tag is absent. The entry before the break is complete, but must not be
    // queued either.
    EXPECT_FALSE(ParseServerXML("<root>" + File_Line("a", "b"), "root", platform::ProgramFolder()));
    EXPECT_TRUE(Download_List.isEmpty());
    // Well-formed XML under another root name is no error; its entries are simply passed over.
    EXPECT_TRUE(ParseServerXML("<other>" + File_Line("a", "b") + "</other>", "root",
                               platform::ProgramFolder()));
    EXPECT_TRUE(Download_List.isEmpty());
}

}  // namespace
