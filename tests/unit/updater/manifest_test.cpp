/*
 * Feeds small XML documents to Parse_Manifest and plain strings to Is_Safe_Manifest_Name, and
 * compares what comes back. The parser's result carries two flags besides its entries, and they
 * vary separately: one tells whether the XML was well formed, the other whether the wanted root
 * element was met. Name checks run apart from parsing, and the tests share no state.
 */
#include "updater/manifest.h"

#include <gtest/gtest.h>

namespace {

TEST(Parse_Manifest, ReadsFilesAndFoldersInDocumentOrder) {
    const Manifest m = Parse_Manifest(
        "<?xml version=\"1.0\"?>\n<!-- made by the release tool -->\n<root>\n"
        "  <file name=\"Lobby\" hash=\"aa\"/>\n"
        "  <note>skipped <file name=\"inner\" hash=\"x\"/></note>\n"
        "  <folder name=\"Images\">\n"
        "    <file name=\"a.png\" hash=\"bb\"/>\n"
        "    <picture name=\"b.png\" hash=\"cc\">text</picture>\n"
        "  </folder>\n"
        "  <file name=\"files/lang_en.txt\" hash=\" dd \"><extra/></file>\n"
        "</root>\n",
        "root");
    ASSERT_TRUE(m.valid) << m.error.toStdString();
    ASSERT_TRUE(m.rootFound);
    // Stops the test on a wrong count, since the indexing below needs three entries. The file
    // nested in the note is not one of them.
    ASSERT_EQ(m.entries.size(), 3);
    EXPECT_EQ(m.entries[0].kind, ManifestEntry::Kind::File);
    EXPECT_EQ(m.entries[0].name, "Lobby");
    EXPECT_EQ(m.entries[0].hash, "aa");
    EXPECT_EQ(m.entries[1].kind, ManifestEntry::Kind::Folder);
    EXPECT_EQ(m.entries[1].name, "Images");
    ASSERT_EQ(m.entries[1].children.size(), 2);  // any child element names a file
    EXPECT_EQ(m.entries[1].children[1].name, "b.png");
    EXPECT_EQ(m.entries[1].children[1].hash, "cc");
    EXPECT_EQ(m.entries[2].name, "files/lang_en.txt");
    EXPECT_EQ(m.entries[2].hash, " dd ");  // trimmed only where it is compared
}

TEST(Parse_Manifest, OtherRootOrBrokenXmlQueuesNothing) {
    const struct {
        const char* xml;
        bool valid;
        // Can be true while valid is false: the root's start tag was read before the error. The
        // match is case-sensitive, so Root is valid XML but not found.
        bool rootFound;
    } cases[] = {
        {"<other><file name=\"a\" hash=\"b\"/></other>", true, false},
        {"<Root><file name=\"a\" hash=\"b\"/></Root>", true, false},
        {"<root><file name=\"a\" hash=\"b\"/>", false, true},
        {"<root><file name=\"a\" hash=\"b\"/></root><root/>", false, true},
        {"", false, false},
        {"not xml", false, false},
        {"<root><file name=\"a\" hash=\"b\"/></root>trailing", false, true},
    };
    for (const auto& c : cases) {
        const Manifest m = Parse_Manifest(c.xml, "root");
        EXPECT_EQ(m.valid, c.valid) << c.xml;
        EXPECT_EQ(m.rootFound, c.rootFound) << c.xml;
        // Entries read before an error must be dropped too: the unclosed root holds a complete
        // file element, yet the list is expected empty.
        EXPECT_TRUE(m.entries.isEmpty()) << c.xml;
    }
}

TEST(Parse_Manifest, EntitiesDoNotBlowUp) {
    // Internal entities expanding into each other: the reader's expansion limit stops them.
    QByteArray xml = "<?xml version=\"1.0\"?><!DOCTYPE root [<!ENTITY a \"aaaaaaaaaa\">";
    // Each entity from b to l refers four times to the one before it, so l stands for 10 * 4^11 =
    // 41,943,040 characters.
    for (int i = 1; i < 12; ++i)
        xml += "<!ENTITY " + QByteArray(1, char('a' + i)) + " \"" + QByteArray("&") +
               char('a' + i - 1) + ";&" + char('a' + i - 1) + ";&" + char('a' + i - 1) + ";&" +
               char('a' + i - 1) + ";\">";
    xml += "]><root><file name=\"&l;\" hash=\"x\"/></root>";
    const Manifest m = Parse_Manifest(xml, "root");
    // value(0) gives a default entry when the list is empty, so both a refused document and a
    // shortened name pass.
    EXPECT_LT(m.entries.value(0).name.size(), 1 << 20);
}

TEST(Is_Safe_Manifest_Name, RefusesWhatCouldLeaveTheFolder) {
    // Two dots are refused anywhere, even inside a..b, while a single leading dot is accepted.
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"Lobby", true},   {"files/lang_en.txt", true}, {"images/cards/ah.emf", true},
        {".hidden", true}, {"a b.txt", true},           {"", false},
        {"../x", false},   {"files/../../x", false},    {"..", false},
        {"a..b", false},   {"/etc/passwd", false},      {"files\\Config.Dat", false},
        {"c:x", false},    {"C:\\Windows\\x", false},   {"a\nb", false},
        {"a\tb", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Is_Safe_Manifest_Name(c.name), c.safe) << c.name;
    // Built by hand because a C string in the table would end at the zero character and test an
    // empty name.
    EXPECT_FALSE(Is_Safe_Manifest_Name(QString(QChar(0)) + "x"));
}

}  // namespace
