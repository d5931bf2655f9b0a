// The picture download cache against the test server's HTTP side and its request log.
#include "client/services/image_cache.h"

#include "tests/unit/context_link.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include "client/services/config.h"
#include "platform/paths.h"
#include "test_server_process.h"

namespace {

QByteArray Png(int w, int h, QColor color) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ImageCache : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        program = dir.path() + "/client/";
        web = dir.path() + "/web/";
        Write("images/avatars/ann.png", Png(8, 8, Qt::red));
        Write("images/rank_img/ann.png", Png(4, 4, Qt::blue));
        Write("images/avatars/no_img.png", Png(6, 6, Qt::gray));
        Write("images/avatars/ann smith#1.png", Png(5, 5, Qt::green));
        Write("images/avatars/page.png", "<html>\n <head><title>x</title></head></html>\n");
        Write("images/avatars/huge.png", Png(kMaxCachedPictureSide + 1, 2, Qt::black));
        Write("images/avatars/cut.png", Png(64, 64, Qt::yellow));
        Write("images/avatars/gone.png", Png(8, 8, Qt::red));
        QDir().mkpath(program);
        platform::SetProgramFolder(program);
        ASSERT_TRUE(server.Start(
            dir.path(), {}, {{"web", web}},
            {"/images/avatars/cut.png truncate=20", "/images/avatars/gone.png status=404"}));
        link.context.ClientConfig.Domain_name = "http://127.0.0.1:" + QString::number(server.Port("web"));
    }
    void Write(const QString& rel, const QByteArray& data) {
        QDir().mkpath(QFileInfo(web + rel).path());
        QFile f(web + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // Downloads and waits for the answer.
    bool Fetch(QLabel* image, const QString& path, const QString& name) {
        std::optional<bool> answer;
        Image_Cache().Download_Image(image, path, name, "tempAvatarImages",
                                     [&](bool ok) { answer = ok; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000))
            << name.toStdString();
        return answer.value_or(false);
    }
    // The request log without the marks.
    QStringList Logged() {
        QStringList log = server.Requests("web");
        log.removeIf([](const QString& p) { return p.startsWith("/images/mark/"); });
        return log;
    }
    // The request log once it holds at least count requests (the report is rewritten shortly
    // after each request) and a mark asked for after them through the same cache: a request
    // too many went out before the mark and shows as well.
    QStringList Requests(int count = 0) {
        // Its result is the caller's comparison of the log it gets.
        (void)QTest::qWaitFor([&] { return Logged().size() >= count; }, 5000);
        const QString mark = QString("m%1.png").arg(++marks);
        QLabel unused;
        EXPECT_FALSE(Fetch(&unused, "/images/mark/", mark));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return server.Requests("web").contains("/images/mark/" + mark); }, 10000));
        return Logged();
    }
    QString Cached(const QString& rel) const { return program + "tempAvatarImages/" + rel; }

    TContext_Link link;  // the domain the cache fetches from is the lobby's setting
    QTemporaryDir dir;
    QString program, web;
    Test_Server server;
    int marks = 0;
};

TEST_F(ImageCache, OneRequestPerNameThenTheCachedFile) {
    QLabel a, b, c;
    int answers = 0;
    auto count = [&](bool ok) { answers += ok ? 1 : 100; };
    EXPECT_EQ(
        Image_Cache().Download_Image(&a, "/images/avatars/", "ann.png", "tempAvatarImages", count),
        TDownload_Result::Pending);
    EXPECT_EQ(
        Image_Cache().Download_Image(&b, "/images/avatars/", "ann.png", "tempAvatarImages", count),
        TDownload_Result::Pending);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers >= 2; }, 10000));
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(a.pixmap().size(), QSize(8, 8));
    EXPECT_EQ(b.pixmap().size(), QSize(8, 8));
    EXPECT_TRUE(QFile::exists(Cached("avatars/ann.png")));
    // The next call loads the file without the network.
    EXPECT_EQ(Image_Cache().Download_Image(&c, "/images/avatars/", "ann.png", "tempAvatarImages"),
              TDownload_Result::Loaded);
    EXPECT_EQ(c.pixmap().size(), QSize(8, 8));
    EXPECT_EQ(Requests(1), QStringList{"/images/avatars/ann.png"});
    EXPECT_EQ(Image_Cache().In_Flight(), 0);
}

TEST_F(ImageCache, AvatarAndRankOfOneNameAreTwoFiles) {
    QLabel avatar, rank;
    EXPECT_TRUE(Fetch(&avatar, "/images/avatars/", "ann.png"));
    EXPECT_TRUE(Fetch(&rank, "/images/rank_img/", "ann.png"));
    EXPECT_EQ(avatar.pixmap().size(), QSize(8, 8));
    EXPECT_EQ(rank.pixmap().size(), QSize(4, 4));
    EXPECT_TRUE(QFile::exists(Cached("avatars/ann.png")));
    EXPECT_TRUE(QFile::exists(Cached("rank_img/ann.png")));
}

TEST_F(ImageCache, NamesAreEncodedAndNoAvatarIsTheDefaultPicture) {
    QLabel a, b;
    EXPECT_TRUE(Fetch(&a, "/images/avatars/", "ann smith#1.png"));
    EXPECT_EQ(a.pixmap().size(), QSize(5, 5));
    EXPECT_TRUE(Fetch(&b, "/images/avatars/", "no_avatar"));
    EXPECT_EQ(b.pixmap().size(), QSize(6, 6));
    EXPECT_EQ(Requests(),
              (QStringList{"/images/avatars/ann%20smith%231.png", "/images/avatars/no_img.png"}));
}

TEST_F(ImageCache, ControlAndDirectionCharactersLeaveTheFileName) {
    // The server's name as sent is fetched; the cached file is named without its escape,
    // bell, right-to-left override and line separator, and its subfolder stays.
    const QString name = QString::fromUtf8("sub/e\x1b[2Jv\x07il\u202e\u2028.png");
    Write("images/avatars/" + name, Png(7, 7, Qt::cyan));
    QLabel a;
    EXPECT_TRUE(Fetch(&a, "/images/avatars/", name));
    EXPECT_EQ(a.pixmap().size(), QSize(7, 7));
    EXPECT_TRUE(QFile::exists(Cached("avatars/sub/e[2Jvil.png")));
    QStringList files;
    for (QDirIterator it(program, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << QDir(program).relativeFilePath(it.next());
    EXPECT_EQ(files, QStringList{"tempAvatarImages/avatars/sub/e[2Jvil.png"});
}

TEST_F(ImageCache, BadAnswersLeaveNothingAndAreAskedForAgain) {
    int asked = 0;
    for (const char* name : {"page.png", "gone.png", "cut.png", "huge.png", "missing.png"}) {
        const QString path = QString("/images/avatars/") + name;
        QLabel image;
        image.setText("before");
        EXPECT_FALSE(Fetch(&image, "/images/avatars/", name)) << name;
        EXPECT_EQ(image.text(), "before") << name;  // the image keeps its picture
        EXPECT_FALSE(QFile::exists(Cached(QString("avatars/") + name))) << name;
        EXPECT_TRUE(QDir(Cached("avatars")).entryList(QDir::Files | QDir::Hidden).isEmpty())
            << name;
        // Qt's HTTP may resend a GET once when a reused connection breaks (the truncated
        // body), so the second call is seen as more requests rather than an exact count.
        const qsizetype first = Requests(asked + 1).count(path);
        EXPECT_FALSE(Fetch(&image, "/images/avatars/", name)) << name;
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return server.Requests("web").count(path) > first; }, 5000))
            << name;
        const QStringList log = Requests();
        asked = int(log.size());
    }
}

TEST_F(ImageCache, NamesOutsideTheCacheMakeNoRequest) {
    for (const char* name : {"../ann.png", "..\\ann.png", "/etc/passwd", "a/../../ann.png",
                             "C:ann.png", "", "sub//ann.png", "./ann.png"}) {
        QLabel image;
        bool called = false, answer = true;
        EXPECT_EQ(Image_Cache().Download_Image(&image, "/images/avatars/", name, "tempAvatarImages",
                                               [&](bool ok) { called = true, answer = ok; }),
                  TDownload_Result::Failed)
            << name;
        EXPECT_TRUE(called && !answer) << name;
    }
    EXPECT_TRUE(Requests().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.path() + "/ann.png"));
}

TEST_F(ImageCache, ACachedErrorPageIsDeleted) {
    QDir().mkpath(Cached("avatars"));
    QFile f(Cached("avatars/old.png"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<!DOCTYPE html>\n<html><head></head></html>\n");
    f.close();
    QImage image;
    EXPECT_FALSE(Load_Image_File(image, Cached("avatars/old.png")));
    EXPECT_FALSE(QFile::exists(Cached("avatars/old.png")));
}

}  // namespace
