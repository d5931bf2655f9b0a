/*
 * Runs the updater's HTTP downloads against a local HttpFixture and checks what they leave on
 * disk. A case serves a resource, sometimes with a fault set on it, calls Download_Verified with a
 * hash, then compares the result, the target's content and the folder listing. Recorder notes the
 * status calls and can stop a transfer. The fixture lives in the test's own thread, so the calls
 * under test have to run the event loop while they wait, or no answer would come.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <functional>

#include "tests/unit/updater/http_fixture.h"
#include "tests/unit/updater/test_support.h"
#include "updater/download_callback.h"
#include "updater/url_download.h"

namespace {

struct Recorder : DownloadStatusCallback {
    QList<int> statuses;
    qint64 lastProgress = -1;
    qint64 lastMaximum = -1;
    int stopAt = -1;  // answer false at this status
    bool OnProgress(qint64 progress, qint64 maximum, int status, const QString&) override {
        statuses << status;
        lastProgress = progress;
        lastMaximum = maximum;
        return status != stopAt;
    }
};

class DownloadTest : public ::testing::Test {
protected:
    QString Url(const QString& name) const { return server.Base() + "/" + name; }
    // The folder's names other than the target: a download must leave no temporary file.
    QStringList Others() const {
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll("target");
        return names;
    }
    HttpFixture server;
    // Must stay above target, whose initialiser reads dir.path(): members are built in the order
    // they are declared.
    QTemporaryDir dir;
    const QString target = dir.path() + "/target";
    const QByteArray body = QByteArray(300'000, 'x') + "end";
};

TEST_F(DownloadTest, VerifiedFileReplacesTheTargetWithAnyCaseOfHash) {
    Write_File(target, "installed");
    server.Serve("/f", body);
    Recorder rec;
    QString error;
    // The hash goes in upper case with a blank on each side, so the comparison has to ignore both.
    EXPECT_EQ(
        Download_Verified(Url("f"), target, " " + Md5_Of(body).toUpper() + " ", true, &rec, &error),
        DownloadResult::Ok)
        << error.toStdString();
    EXPECT_EQ(Read_File(target), body);
    EXPECT_TRUE(QFileInfo(target).isExecutable());
    EXPECT_TRUE(Others().isEmpty()) << Others().join(' ').toStdString();
    ASSERT_FALSE(rec.statuses.isEmpty());
    EXPECT_EQ(rec.statuses.first(), kBindStatusBeginDownloadData);
    EXPECT_EQ(rec.statuses.last(), kBindStatusEndDownloadData);
    // Progress ends at the full size, 300,003 bytes: 300,000 times 'x' plus the three of "end".
    EXPECT_EQ(rec.lastProgress, body.size());
    EXPECT_EQ(rec.lastMaximum, body.size());
    const auto& req = server.requests.last();
    EXPECT_EQ(req.headers.value("cache-control"), "no-cache");
    EXPECT_EQ(req.headers.value("pragma"), "no-cache");
}

TEST_F(DownloadTest, AnythingButTheRightBytesLeavesTheInstalledFile) {
    struct Case {
        const char* what;
        std::function<void(HttpFixture::Resource&)> setup;
        DownloadResult want;
    };
    // The inverted body keeps its length, so the hash alone can tell it apart, hence Mismatch. The
    // truncated one announces 300,003 bytes and closes after 1000, which already fails as a
    // transfer.
    const Case cases[] = {
        {"wrong bytes", [](auto& r) { r.corruptGets = 1; }, DownloadResult::Mismatch},
        {"truncated", [](auto& r) { r.truncateAt = 1000; }, DownloadResult::Failed},
        {"server error", [](auto& r) { r.status = 500; }, DownloadResult::Failed},
        {"missing", [](auto& r) { r.status = 404; }, DownloadResult::Failed},
    };
    for (const Case& c : cases) {
        Write_File(target, "installed");
        // Serve resets the resource to its defaults, so a fault set by one case does not leak into
        // the next.
        c.setup(server.Serve("/f", body));
        EXPECT_EQ(Download_Verified(Url("f"), target, Md5_Of(body), false, nullptr), c.want)
            << c.what;
        EXPECT_EQ(Read_File(target), "installed") << c.what;
        EXPECT_TRUE(Others().isEmpty()) << c.what;
    }
    // Nothing listens: a failure, and a target that did not exist is not created.
    QFile::remove(target);
    EXPECT_EQ(Download_Verified(QString("http://127.0.0.1:%1/f").arg(Unused_Port()), target,
                                Md5_Of(body), false, nullptr),
              DownloadResult::Failed);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(Others().isEmpty());
}

TEST_F(DownloadTest, StoppedByTheCallbackOrAnAbortEndsCancelled) {
    Write_File(target, "installed");
    server.Serve("/f", body);
    Recorder rec;
    rec.stopAt = kBindStatusBeginDownloadData;
    EXPECT_EQ(Download_Verified(Url("f"), target, Md5_Of(body), false, &rec),
              DownloadResult::Cancelled);
    EXPECT_EQ(Read_File(target), "installed");

    // A stalled server: only the abort ends the wait.
    server.Serve("/f", body).stallAfter = 100;
    // At keeps the stallAfter set just above, where another Serve would clear it. The timer fires
    // 200 ms after the GET arrives, when the download is already waiting for the remaining bytes.
    server.At("/f").onGet = [] { QTimer::singleShot(200, [] { Abort_Download(); }); };
    EXPECT_EQ(Download_Verified(Url("f"), target, Md5_Of(body), false, nullptr),
              DownloadResult::Cancelled);
    EXPECT_EQ(Read_File(target), "installed");
    EXPECT_TRUE(Others().isEmpty());
}

TEST(Fetch_Url, BodyOrFailure) {
    HttpFixture server;
    server.Serve("/latest.xml", "<root/>");
    server.Serve("/down", "x").status = 503;
    const FetchResult ok = Fetch_Url(server.Base() + "/latest.xml");
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.data, "<root/>");
    EXPECT_FALSE(Fetch_Url(server.Base() + "/down").ok);
    EXPECT_FALSE(Fetch_Url(server.Base() + "/nothing").ok);
    EXPECT_EQ(Head_Content_Length(server.Base() + "/latest.xml"), 7);
    // The fixture's 404 answer does carry a Content-Length, 6 for "error\n", so -1 shows that the
    // status is looked at too.
    EXPECT_EQ(Head_Content_Length(server.Base() + "/nothing"), -1);
}

TEST(Gauge_Percent, RoundsAndNeverDividesByZero) {
    // 1 of 200 is 0.5 and rounds up to 1, while 1 of 201 is just below and gives 0. Results are
    // held within 0 to 100. In the last row part * 100 would overflow 64 bits; the expected 99 is
    // 98.9 rounded.
    const struct {
        qint64 part, whole;
        int want;
    } cases[] = {
        {0, 0, 0},
        {5, 0, 0},
        {0, 100, 0},
        {1, 200, 1},
        {1, 201, 0},
        {50, 100, 50},
        {100, 100, 100},
        {150, 100, 100},
        {-3, 100, 0},
        {4'000'000'000LL, 8'000'000'000LL, 50},
        {9'000'000'000'000'000'000LL, 9'100'000'000'000'000'000LL, 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Gauge_Percent(c.part, c.whole), c.want) << c.part << "/" << c.whole;
}

}  // namespace
