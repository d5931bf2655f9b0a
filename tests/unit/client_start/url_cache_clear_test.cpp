/*
 * Runs the clearing of cached downloads against a cache filled by the tests and checks both the
 * text it reports and what is left. The fixture first points the program folder and the working
 * directory at a temporary folder. One test clears with no match, one stores three addresses and
 * clears by a shared fragment, and the last runs the whole start list and reads the report file
 * back.
 */
#include "client/start/url_cache_clear.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/paths.h"
#include "platform/url_cache.h"

namespace {

class UrlCacheClear : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Both settings outlive the fixture while dir_ does not, so they are made anew for each
        // test.
        platform::SetProgramFolder(dir_.path());
        QDir::setCurrent(dir_.path());
    }
    QTemporaryDir dir_;
};

TEST_F(UrlCacheClear, ReportsNothingDeleted) {
    EXPECT_EQ(Clear_Url_Cache("/latest.xml"),
              QString("Entry to delete from cache: /latest.xml (Nothing deleted)"));
}

TEST_F(UrlCacheClear, DeletesEveryEntryHoldingTheFragmentCaseSensitively) {
    const QString a = "http://update1.example/latest.xml";
    const QString b = "http://update2.example/files/latest.xml";
    const QString c = "http://update1.example/LATEST.XML";
    for (const QString& u : {a, b, c}) ASSERT_FALSE(platform::url_cache::Store(u, "x").isEmpty());

    const QString report = Clear_Url_Cache("/latest.xml");
    EXPECT_TRUE(report.startsWith("Entry to delete from cache: /latest.xml\n --------> File to "
                                  "delete from cache: "));
    EXPECT_TRUE(report.contains(a + " (Deleted)"));
    EXPECT_TRUE(report.contains(b + " (Deleted)"));
    EXPECT_FALSE(report.contains(c));
    // One arrow line per deleted entry: a and b match, while c differs in case and must survive
    // the Lookup below.
    EXPECT_EQ(report.count(" --------> "), 2);
    EXPECT_FALSE(report.contains("Nothing deleted"));

    EXPECT_TRUE(platform::url_cache::Lookup(a).isEmpty());
    EXPECT_FALSE(platform::url_cache::Lookup(c).isEmpty());
}

TEST_F(UrlCacheClear, StartClearsNineteenFragmentsIntoOneReportFile) {
    const QStringList fragments = Start_Cache_Fragments();
    ASSERT_EQ(fragments.size(), 19);
    // The two update servers alternate for every file, then the support site both ways.
    EXPECT_TRUE(fragments[0].endsWith("/latest.xml"));
    EXPECT_TRUE(fragments[1].endsWith("/latest.xml"));
    EXPECT_NE(fragments[0], fragments[1]);
    EXPECT_TRUE(fragments[11].endsWith("/files/config.dat"));
    EXPECT_TRUE(fragments[12].startsWith("http://"));
    EXPECT_TRUE(fragments[13].startsWith("https://"));
    // The bare server addresses come in swapped order: 14 is entry 1 and 15 is entry 0, each
    // without the 11 characters of "/latest.xml".
    EXPECT_EQ(fragments[14], fragments[1].chopped(QString("/latest.xml").size()));
    EXPECT_EQ(fragments[15], fragments[0].chopped(QString("/latest.xml").size()));
    EXPECT_EQ(fragments[17], "facebook");
    EXPECT_EQ(fragments[18], "10.0.0.");

    Clear_Start_Caches();
    QFile f(dir_.path() + "/ListaErroresDeletecache.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.startsWith("\rEntry to delete from cache: " + fragments[0]));
    // Each fragment's report opens with a carriage return, so counting that opening counts the
    // fragments handled.
    EXPECT_EQ(text.count("\rEntry to delete from cache: "), 19);
    EXPECT_TRUE(text.endsWith("10.0.0. (Nothing deleted)\r\n"));
}

}  // namespace
