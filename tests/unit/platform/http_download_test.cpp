// The client's asynchronous download: answers come from the event loop, and a download whose
// owner went first leaves nothing behind and never calls back into it.
#include "platform/http_download.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include "../client_start/http_fixture.h"

namespace {

// Gives the tests the application object that Qt's event loop needs, created before the first test
// and deleted after the last.
class QtCoreApp : public testing::Environment {
public:
    void SetUp() override {
        // QCoreApplication keeps referring to argc and argv for its whole life, so they must
        // outlast SetUp.
        static int argc = 1;
        static char name[] = "test_platform_download";
        static char* argv[] = {name, nullptr};
        app_ = new QCoreApplication(argc, argv);
    }
    void TearDown() override { delete app_; }

private:
    QCoreApplication* app_ = nullptr;
};

// Registered during static initialisation, ahead of the test run; GoogleTest takes ownership of
// the environment and deletes it.
const auto* const kEnv = testing::AddGlobalTestEnvironment(new QtCoreApp);

using Answer = std::shared_ptr<std::optional<platform::TDownload_Result>>;

// Starts a download and returns the slot its answer will land in, empty until then. The callback
// holds its own share of the slot, so a late answer still writes to live memory after the test has
// dropped its copy.
Answer Start(const QUrl& url, const QString& path, QObject* context) {
    auto answer = std::make_shared<std::optional<platform::TDownload_Result>>();
    platform::Download_To_File(url, path, context,
                               [answer](const platform::TDownload_Result& r) { *answer = r; });
    return answer;
}

TEST(HttpDownload, AFileThatCannotBeWrittenIsAnsweredFromTheEventLoop) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QObject owner;
    const Answer answer =
        Start(QUrl("http://127.0.0.1:1/x"), dir.path() + "/no/such/folder/x.txt", &owner);
    // Even a failure known at once must not be reported inside the call: the slot fills only when
    // the wait below runs the event loop.
    EXPECT_FALSE(answer->has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer->has_value(); }, 30000));
    EXPECT_FALSE((*answer)->ok);
    EXPECT_FALSE((*answer)->error.isEmpty());
}

TEST(HttpDownload, AnAbandonedDownloadLeavesNothingAndNeverAnswers) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CannedHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.responses["/a.txt"] = CannedHttpServer::Ok("first");
    server.responses["/b.txt"] = CannedHttpServer::Ok("second");
    // Held by raw pointer so that it can be deleted while its download is pending; no event loop
    // runs between the start and the delete.
    auto* gone = new QObject;
    const Answer abandoned = Start(QUrl(server.Base() + "/a.txt"), dir.path() + "/a.txt", gone);
    delete gone;
    // A later download, answered, marks the point where the first would have been too.
    QObject owner;
    const Answer kept = Start(QUrl(server.Base() + "/b.txt"), dir.path() + "/b.txt", &owner);
    ASSERT_TRUE(QTest::qWaitFor([&] { return kept->has_value(); }, 30000));
    EXPECT_TRUE((*kept)->ok) << (*kept)->error.toStdString();
    QFile b(dir.path() + "/b.txt");
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), "second");
    // Checked only after the second answer, since an empty slot before that would prove nothing.
    EXPECT_FALSE(abandoned->has_value());
    // Hidden files are listed too, so a leftover partial file with a dotted name would also be
    // seen.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"b.txt"}));
}

}  // namespace
