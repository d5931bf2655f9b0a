/*
 * Drives the updater's window through whole updates, from the manifest fetch to the start of the
 * client. Building a Tupdater_form fetches the manifest from the fixture's server; calling
 * Timer1Timer then downloads the files and hands over before it returns. The tests therefore act
 * in the middle of a download through onGet handlers, which run while that call waits. The client
 * is a script that writes started.txt beside the program folder, and Started reads it to tell
 * whether the hand-over took place.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

#include "common/users_file.h"
#include "platform/message_dialogs.h"
#include "tests/unit/updater/http_fixture.h"
#include "tests/unit/updater/test_support.h"
#include "updater/updater_form.h"
#include "updater/updater_state.h"

namespace {

// Waits for the detached client to write its whole record (a line), which on a loaded
// machine may take a while after the file appears.
QByteArray Started(const TestFolder& dir, int ms = 30000) {
    const QString path = dir.Parent() + "/started.txt";
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        // The record counts as complete once it ends in a newline; a file that merely exists may
        // still be half written. After the time limit whatever is there is returned, so a caller
        // that expects no client gets an empty result.
        if (QFileInfo::exists(path) && Read_File(path).endsWith('\n')) break;
        QThread::msleep(20);
    }
    return Read_File(path);
}

class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write_File(dir.Path("Lobby"), Client_Script("client"));
        // The client is started as a program, so the script needs the execute bit, which writing
        // the file does not give it.
        QFile::setPermissions(dir.Path("Lobby"),
                              QFile::permissions(dir.Path("Lobby")) | QFile::ExeOwner);
        Use_Folder(dir);
        // Discards dialogs left by an earlier test, so that the checks see just those of their own
        // test.
        platform::TakeShownDialogs();
    }
    // The updater ends by asking the application to quit, which ends every event loop; one
    // pass of the application's own loop clears that for the next test in this process.
    void TearDown() override {
        // Posted rather than called directly, because exit has no effect on a loop that is not yet
        // running.
        QTimer::singleShot(0, [] { QCoreApplication::exit(); });
        QCoreApplication::exec();
    }
    void Manifest(const QByteArray& entries) {
        server.Serve("/latest.xml", "<?xml version=\"1.0\"?>\n<root>" + entries + "</root>\n");
    }
    // Must stay above dir, which is built from this server's address.
    HttpFixture server;
    TestFolder dir{server.Base()};
};

TEST_F(FormTest, NothingToDownloadStillHandsOver) {
    Write_File(dir.Path("data.txt"), "same");
    Write_Users_File(dir.Path("files/users.dat"), {"usr=bob", "upd=0"});
    Manifest(File_Line("data.txt", "same"));

    Tupdater_form form;
    ASSERT_TRUE(form.Timer1->isActive());
    EXPECT_EQ(form.Timer1->interval(), 1000);
    EXPECT_TRUE(QFileInfo::exists(dir.Path("files/new_latest.xml")));
    form.show();
    // Called directly instead of waiting for the one-second timer; when it returns, the update and
    // the hand-over are done.
    form.Timer1Timer();

    EXPECT_TRUE(form.GaugeFile->isHidden());
    EXPECT_TRUE(form.LabelTotal->isHidden());
    EXPECT_EQ(server.requests.size(), 1);  // the manifest only
    QStringList users;
    ASSERT_TRUE(Read_Users_File(dir.Path("files/users.dat"), &users));
    EXPECT_EQ(users, QStringList({"usr=bob", "upd=1"}));
    EXPECT_TRUE(QFileInfo::exists(dir.Path("latest.xml")));
    EXPECT_FALSE(QFileInfo::exists(dir.Path("files/new_latest.xml")));
    EXPECT_EQ(Started(dir), "client " + QDir(dir.Root()).canonicalPath().toUtf8() + "\n");
    EXPECT_TRUE(platform::TakeShownDialogs().isEmpty());
}

TEST_F(FormTest, ProgressShowsFileAndPlaceOfEachDownload) {
    const QByteArray big(200'000, 'b');
    server.Serve("/a.txt", "a");
    server.Serve("/b.txt", big);
    server.Serve("/images/c.png", "c");
    server.Serve("/d.txt", "d");
    Manifest(File_Line("a.txt", "a") + File_Line("b.txt", big) + "<folder name=\"images\">" +
             File_Line("c.png", "c") + "</folder>" + File_Line("d.txt", "d"));
    Tupdater_form form;
    form.show();
    QString third;
    bool shown = false;
    // Runs when the request for the third file arrives, so it sees the window as it stands in
    // mid-update. The handler is set after Serve, which would have cleared it.
    server.At("/images/c.png").onGet = [&] {
        third = form.StatusBar1->currentMessage();
        shown = form.GaugeFile->isVisible() && form.GaugeTotal->isVisible() &&
                form.LabelFile->isVisible() && form.LabelTotal->isVisible();
    };
    QString afterBig;
    server.At("/d.txt").onGet = [&] { afterBig = form.LabelTotal->text(); };
    form.Timer1Timer();

    // The number is the count of files already finished, so the third of four shows 2/4. The path
    // is shown with a backslash although the address uses a slash.
    EXPECT_EQ(third, "Downloading images\\c.png        2/4");
    EXPECT_TRUE(shown);
    // A Kb is 1024 bytes here: 200,002 / 1024 and 200,003 / 1024 are both 195.3, so the two sides
    // read alike with one file still to come.
    EXPECT_EQ(afterBig, "195 Kb/195 Kb");  // (a + big + c) of 200,003 bytes, in whole Kb
    EXPECT_EQ(form.GaugeTotal->value(), 100);
    EXPECT_EQ(Done_Bytes, 200'003);
    EXPECT_EQ(Read_File(dir.Path("images/c.png")), "c");
    EXPECT_FALSE(Started(dir).isEmpty());
}

TEST_F(FormTest, CancelDuringADownloadAnsweredYesEndsWithoutHandOver) {
    Write_File(dir.Path("data.txt"), "installed");
    // The server holds the connection open after 1000 of the 50,000 bytes, so the download cannot
    // finish before the click.
    server.Serve("/data.txt", QByteArray(50'000, 'n')).stallAfter = 1000;
    Manifest(File_Line("data.txt", QByteArray(50'000, 'n')));
    Tupdater_form form;
    form.show();
    server.At("/data.txt").onGet = [&] {
        // The answer is scripted before the click, since the question is asked inside the click's
        // handler.
        platform::ScriptAnswers({platform::kYes});
        QTimer::singleShot(100, form.CancelButton, &QPushButton::click);
    };
    form.Timer1Timer();

    EXPECT_TRUE(Cancel_Requested);
    EXPECT_EQ(platform::TakeShownDialogs(), QStringList{kCancelQuestionText});
    EXPECT_EQ(Read_File(dir.Path("data.txt")), "installed");
    // The listing names every plain file, hidden ones included, so a leftover temporary file or a
    // rotated latest.xml would show up here.
    EXPECT_EQ(QDir(dir.Root()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"Lobby", "data.txt"}));
    EXPECT_FALSE(QFileInfo::exists(dir.Path("files/new_latest.xml")));
    EXPECT_FALSE(QFileInfo::exists(dir.Path("files/users.dat")));
    // No start is expected, so this call uses up its whole wait; half a second keeps the test
    // short.
    EXPECT_TRUE(Started(dir, 500).isEmpty());
}

TEST_F(FormTest, CancelAnsweredNoGoesOn) {
    server.Serve("/data.txt", "new");
    Manifest(File_Line("data.txt", "new"));
    Tupdater_form form;
    form.show();
    server.At("/data.txt").onGet = [&] {
        platform::ScriptAnswers({platform::kNo});
        QTimer::singleShot(0, form.CancelButton, &QPushButton::click);
    };
    form.Timer1Timer();
    // The click may come during the download or after it; either way the update goes on.
    QCoreApplication::processEvents();
    EXPECT_FALSE(Cancel_Requested);
    EXPECT_EQ(Read_File(dir.Path("data.txt")), "new");
    EXPECT_FALSE(Started(dir).isEmpty());
}

TEST_F(FormTest, NewProgramNameLinkedOutsideIsNeverWrittenThrough) {
    QTemporaryDir outside;
    Write_File(outside.path() + "/victim", "keep");
    // The client is downloaded as Lobby.new, and here that name leads out of the program folder.
    // Writing through the link would change victim.
    ASSERT_TRUE(QFile::link(outside.path() + "/victim", dir.Path("Lobby.new")));
    server.Serve("/Lobby", "new client");
    Manifest(File_Line("Lobby", "new client"));
    Tupdater_form form;
    form.show();
    form.Timer1Timer();

    // The entry is dropped before any request is made, not after a download.
    EXPECT_EQ(server.Count("GET", "/Lobby"), 0);
    EXPECT_EQ(Read_File(outside.path() + "/victim"), "keep");
    EXPECT_EQ(Read_File(dir.Path("Lobby")), Client_Script("client"));
    Started(dir);  // the old client starts; let it finish before the folder goes
}

TEST_F(FormTest, LanguageFileChoosesTheSplashAndUnreachableServerEnds) {
    TestFolder offline(QString("http://127.0.0.1:%1").arg(Unused_Port()));
    Use_Folder(offline);
    QImage green(40, 30, QImage::Format_RGB32);
    green.fill(Qt::green);
    QDir().mkpath(offline.Path("images"));
    ASSERT_TRUE(green.save(offline.Path("images/download_pt.jpg"), "JPG"));
    // The blanks around the setting and the CRLF must not matter: lang_pg still has to select
    // download_pt.jpg.
    Write_File(offline.Path("files/cust_lang.txt"), " lang=lang_pg \r\n");
    const QString cwd = QDir::currentPath();
    // The program folder is the current one just while the form is built; it is put back before
    // the checks so that later tests do not inherit it.
    QDir::setCurrent(offline.Root());
    Tupdater_form form;
    QDir::setCurrent(cwd);

    const QImage shown = form.Image1->pixmap().toImage();
    EXPECT_EQ(shown.size(), QSize(40, 30));
    // JPEG is lossy, so the centre pixel is tested against a threshold and not for the exact 255
    // of Qt::green.
    EXPECT_GT(shown.pixelColor(20, 15).green(), 200);
    // With no manifest the timer stays off, so neither a download nor a hand-over can begin.
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_TRUE(Manifest_Unreachable);
    EXPECT_EQ(platform::TakeShownDialogs(), QStringList{kUnreachableText});
    EXPECT_FALSE(QFileInfo::exists(offline.Path("files/users.dat")));
}

}  // namespace
