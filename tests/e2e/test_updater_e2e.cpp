// The real Patchora in a temporary program folder against a local HTTP server, with a shell
// script standing in for Lobby that records each start.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include "common/users_file.h"
#include "tests/unit/updater/http_fixture.h"
#include "tests/unit/updater/test_support.h"
#include "updater/updater_form.h"

namespace {

struct Outcome {
    // Stays -1 for a run that crashed or was killed; a Unix program that exits by itself gives 0
    // to 255, so the two cannot be confused.
    int exitCode = -1;
    QStringList dialogs;  // the texts of the dialogs shown, in order
};

class UpdaterE2E : public ::testing::Test {
protected:
    // A program folder holding Patchora, the stand-in client and files/Config.Dat.
    std::unique_ptr<TestFolder> Make_Folder(const QString& base, const QByteArray& constants = {}) {
        auto dir = std::make_unique<TestFolder>(base, constants);
        // A copy, because a run may replace the program in its own folder and the built one must
        // stay as it is for the next test.
        EXPECT_TRUE(QFile::copy(PATCHORA_PATH, dir->Path("Patchora")));
        Write_File(dir->Path("Lobby"), Client_Script("client"));
        QFile::setPermissions(dir->Path("Lobby"),
                              QFile::permissions(dir->Path("Lobby")) | QFile::ExeOwner);
        return dir;
    }

    // Runs the folder's Patchora to its end; answers are the dialogs' scripted answers.
    Outcome Run(const TestFolder& dir, const QString& answers = "ok") {
        // Each run gets its own log, dialogs-1.txt, dialogs-2.txt and so on, so that a test
        // calling Run in a loop does not read the dialogs of an earlier run.
        const QString log = logs.path() + QString("/dialogs-%1.txt").arg(++runs);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ZENTAK_SCRIPTED_ANSWERS", answers);
        env.insert("ZENTAK_DIALOG_LOG", log);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.Root());
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QEventLoop loop;  // the server answers from this loop meanwhile
        QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
        // After a minute the loop ends with the child still running, which the state check below
        // reports as a failure instead of hanging the whole suite.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        p.start(dir.Path("Patchora"), {});
        // A program that cannot be started never emits finished, so entering the loop would only
        // wait out the minute.
        if (p.waitForStarted()) loop.exec();
        Outcome out;
        if (p.state() != QProcess::NotRunning) {
            ADD_FAILURE() << "Patchora did not end";
            p.kill();
            p.waitForFinished();
            return out;
        }
        out.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        const QString text = QString::fromUtf8(Read_File(log));
        // The log holds one line per dialog. Dropping empty parts makes an empty log an empty list
        // rather than a list of one empty text.
        out.dialogs = text.split(u'\n', Qt::SkipEmptyParts);
        return out;
    }

    // What the stand-in client recorded: its whole line, waited for up to ms (a detached start
    // on a loaded machine takes seconds); the short waits are for a start that must not come.
    static QByteArray Started(const TestFolder& dir, int ms = 30000) {
        // The record lies beside the program folder, so it does not appear in the listings of the
        // folder itself.
        const QString path = dir.Parent() + "/started.txt";
        QElapsedTimer t;
        t.start();
        QByteArray text = Read_File(path);
        // Text without its line end may be half written, so it is read again; when time runs out,
        // whatever is there is returned, which is empty if no client started.
        while (!text.endsWith('\n') && t.elapsed() < ms) {
            QThread::msleep(20);
            text = Read_File(path);
        }
        return text;
    }
    // The expected record holds tag and folder, so it shows both which client ran and where.
    static QByteArray Client_Start(const TestFolder& dir, const char* tag) {
        return tag + QByteArray(" ") + QDir(dir.Root()).canonicalPath().toUtf8() + "\n";
    }
    // The log keeps a dialog on one line, so line breaks in the expected text become blanks too:
    // "a\nb" is compared as "a b".
    static QString Dialog(const char* text) { return QString::fromUtf8(text).replace('\n', ' '); }
    // Hidden entries count as well, so that a comparison with a full list catches any leftover.
    // Capitals sort before small letters, as in the expected lists.
    static QStringList Names(const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }
    void Serve_Manifest(const QByteArray& entries) {
        manifest = "<?xml version=\"1.0\"?>\n<root>\n" + entries + "\n</root>\n";
        server.Serve("/latest.xml", manifest);
    }

    HttpFixture server;
    QTemporaryDir logs;
    int runs = 0;
    QByteArray manifest;
};

// The files listed match those on disk, so the manifest is the one request and the client starts
// at once.
TEST_F(UpdaterE2E, NothingChangedHandsOverAtOnce) {
    auto dir = Make_Folder(server.Base());
    Write_File(dir->Path("files/lang_en.txt"), "texts");
    Write_Users_File(dir->Path("files/users.dat"), {"usr=bob", "upd=0"});
    Serve_Manifest(File_Line("files/lang_en.txt", "texts") +
                   File_Line("Lobby", Read_File(dir->Path("Lobby"))));

    const Outcome out = Run(*dir);

    EXPECT_EQ(out.exitCode, 0);
    EXPECT_TRUE(out.dialogs.isEmpty()) << out.dialogs.join('|').toStdString();
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].path, "/latest.xml");
    EXPECT_EQ(server.requests[0].headers.value("cache-control"), "no-cache");
    EXPECT_EQ(Started(*dir), Client_Start(*dir, "client"));
    QStringList users;
    ASSERT_TRUE(Read_Users_File(dir->Path("files/users.dat"), &users));
    EXPECT_EQ(users, QStringList({"usr=bob", "upd=1"}));
    EXPECT_EQ(Read_File(dir->Path("latest.xml")), manifest);
    EXPECT_FALSE(QFileInfo::exists(dir->Path("files/new_latest.xml")));
    EXPECT_FALSE(QFileInfo::exists(dir->Path("files/latest.xml")));
}

TEST_F(UpdaterE2E, ChangedFilesClientAndUpdaterArePutInPlace) {
    auto dir = Make_Folder(server.Base());
    Write_File(dir->Path("files/lang_en.txt"), "old texts");
    // A backup from an earlier run must not block the replacement of Patchora, and the listing at
    // the end shows that it is gone.
    Write_File(dir->Path("Patchora.bak"), "left from before");
    const QByteArray client = Client_Script("new client");
    const QByteArray updater = "new updater bytes";
    server.Serve("/files/lang_en.txt", "new texts");
    server.Serve("/Lobby", client);
    server.Serve("/Patchora", updater);
    // The manifest below names the folder Images/Cards, yet both the request and the file on disk
    // use lower case, so only this spelling is served.
    server.Serve("/images/cards/ah.png", "card");
    Serve_Manifest(File_Line("files/lang_en.txt", "new texts") + File_Line("Lobby", client) +
                   File_Line("Patchora", updater) + "<folder name=\"Images/Cards\">" +
                   File_Line("ah.png", "card") + "</folder>");

    const Outcome out = Run(*dir);

    EXPECT_EQ(out.exitCode, 0);
    EXPECT_TRUE(out.dialogs.isEmpty()) << out.dialogs.join('|').toStdString();
    EXPECT_EQ(Read_File(dir->Path("files/lang_en.txt")), "new texts");
    EXPECT_EQ(Read_File(dir->Path("images/cards/ah.png")), "card");
    EXPECT_EQ(Read_File(dir->Path("Lobby")), client);
    EXPECT_TRUE(QFileInfo(dir->Path("Lobby")).isExecutable());
    EXPECT_EQ(Read_File(dir->Path("Patchora")), updater);
    EXPECT_TRUE(QFileInfo(dir->Path("Patchora")).isExecutable());
    // The new client is the one started; no download name or backup is left behind.
    EXPECT_EQ(Started(*dir), Client_Start(*dir, "new client"));
    EXPECT_EQ(Names(dir->Root()),
              QStringList({"Lobby", "Patchora", "cache", "files", "images", "latest.xml"}));
    // The size request is not a GET, so one GET each means that no file was fetched twice.
    for (const char* path : {"/files/lang_en.txt", "/Lobby", "/Patchora", "/images/cards/ah.png"})
        EXPECT_EQ(server.Count("GET", path), 1) << path;
}

TEST_F(UpdaterE2E, WrongBytesAskAndRetryGetsTheRightOnes) {
    auto dir = Make_Folder(server.Base());
    Write_File(dir->Path("files/lang_en.txt"), "old texts");
    // The first GET gets wrong bytes and the second the right ones, so one retry is enough and two
    // GETs are expected.
    server.Serve("/files/lang_en.txt", "new texts").corruptGets = 1;
    Serve_Manifest(File_Line("files/lang_en.txt", "new texts"));

    const Outcome out = Run(*dir, "retry");

    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.dialogs, QStringList{Dialog(kDisconnectedText)});
    EXPECT_EQ(server.Count("GET", "/files/lang_en.txt"), 2);
    EXPECT_EQ(Read_File(dir->Path("files/lang_en.txt")), "new texts");
    EXPECT_EQ(Started(*dir), Client_Start(*dir, "client"));
}

TEST_F(UpdaterE2E, CancelAfterAFailedDownloadChangesNothingInstalled) {
    auto dir = Make_Folder(server.Base());
    const QByteArray oldClient = Read_File(dir->Path("Lobby"));
    Write_File(dir->Path("files/lang_en.txt"), "old texts");
    Write_Users_File(dir->Path("files/users.dat"), {"usr=bob", "upd=0"});
    const QByteArray users = Read_File(dir->Path("files/users.dat"));
    const QByteArray client = Client_Script("new client");
    // The client downloads whole and is listed first, so an update that installed files as they
    // came could replace it before the next one fails.
    server.Serve("/Lobby", client);
    server.Serve("/files/lang_en.txt", QByteArray(100'000, 't')).truncateAt = 5000;
    Serve_Manifest(File_Line("Lobby", client) +
                   File_Line("files/lang_en.txt", QByteArray(100'000, 't')));

    const Outcome out = Run(*dir, "cancel");

    EXPECT_EQ(out.exitCode, 1);
    EXPECT_EQ(out.dialogs, QStringList{Dialog(kDisconnectedText)});
    EXPECT_EQ(Read_File(dir->Path("Lobby")), oldClient);
    EXPECT_EQ(Read_File(dir->Path("files/lang_en.txt")), "old texts");
    EXPECT_EQ(Read_File(dir->Path("files/users.dat")), users);
    EXPECT_FALSE(QFileInfo::exists(dir->Path("files/new_latest.xml")));
    EXPECT_FALSE(QFileInfo::exists(dir->Path("latest.xml")));
    EXPECT_EQ(Names(dir->Path("files")), QStringList({"Config.Dat", "lang_en.txt", "users.dat"}));
    EXPECT_TRUE(Started(*dir, 500).isEmpty());
}

TEST_F(UpdaterE2E, NamesLeavingTheFolderAreRefused) {
    auto dir = Make_Folder(server.Base());
    server.Serve("/ok.txt", "fine");
    // The bad names try different ways out: files/../../y goes down one level and up two, and sub
    // with ../../u does the same only once folder and file name are joined. Others use an absolute
    // path, a backslash or a climbing folder name. A refused name is skipped, not fatal, so ok.txt
    // must still arrive.
    Serve_Manifest(File_Line("../x", "evil") + File_Line("files/../../y", "evil") +
                   File_Line("/tmp/zentak-abs", "evil") + File_Line("..\\w", "evil") +
                   "<folder name=\"../z\">" + File_Line("v", "evil") + "</folder>" +
                   "<folder name=\"sub\">" + File_Line("../../u", "evil") + "</folder>" +
                   File_Line("ok.txt", "fine"));

    const Outcome out = Run(*dir);

    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(Read_File(dir->Path("ok.txt")), "fine");
    EXPECT_EQ(Started(*dir), Client_Start(*dir, "client"));
    EXPECT_EQ(Names(dir->Parent()), QStringList({"app", "started.txt"}));
    EXPECT_FALSE(QFileInfo::exists("/tmp/zentak-abs"));
    ASSERT_EQ(server.requests.size(), 3);  // the manifest, then ok.txt's size and body
    EXPECT_EQ(server.Count("GET", "/ok.txt"), 1);
}

// Makes an Ed25519 key with the openssl tool and signs with it as a release would.
class Signer {
public:
    Signer() {
        key_ = dir_.path() + "/key.pem";
        Tool({"genpkey", "-algorithm", "ed25519", "-out", key_});
        const QByteArray der = Tool({"pkey", "-in", key_, "-pubout", "-outform", "DER"});
        // The DER form of an Ed25519 public key is a 12-byte header followed by the 32 key bytes,
        // so the last 32 of its 44 bytes are the raw key.
        publicBase64_ = der.right(32).toBase64();
    }
    QByteArray Public() const { return publicBase64_; }
    QByteArray Sign(const QByteArray& data) {
        Write_File(dir_.path() + "/data", data);
        Tool({"pkeyutl", "-sign", "-rawin", "-inkey", key_, "-in", dir_.path() + "/data", "-out",
              dir_.path() + "/sig"});
        return Read_File(dir_.path() + "/sig");
    }

private:
    QByteArray Tool(const QStringList& args) {
        QProcess p;
        p.start("openssl", args);
        p.waitForFinished();
        EXPECT_EQ(p.exitCode(), 0)
            << args.join(' ').toStdString() << ": " << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput();
    }
    QTemporaryDir dir_;
    QString key_;
    QByteArray publicBase64_;
};

TEST_F(UpdaterE2E, SignedManifestIsCheckedBeforeAnythingChanges) {
    Signer signer;
    server.Serve("/files/lang_en.txt", "new texts");
    Serve_Manifest(File_Line("files/lang_en.txt", "new texts"));
    const QByteArray good = signer.Sign(manifest);
    // A genuine signature by the right key, but over one more blank, so only the signed bytes are
    // wrong.
    const QByteArray bad = signer.Sign(manifest + " ");
    const struct {
        const char* what;
        QByteArray signature;  // empty: none on the server
        bool applied;
    } cases[] = {
        {"raw signature", good, true},
        {"base64 signature", good.toBase64() + "\n", true},
        {"signature of other bytes", bad, false},
        {"no signature", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.signature.isEmpty())
            server.Serve("/latest.xml.sig", {}).status = 404;
        else
            server.Serve("/latest.xml.sig", c.signature);
        // The key in Config.Dat is what makes the updater ask for a signature; each case gets its
        // own folder, since an applied one changes the files.
        auto dir = Make_Folder(server.Base(), "UpdatePublicKey=" + signer.Public() + "\r\n");
        Write_File(dir->Path("files/lang_en.txt"), "old texts");
        server.requests.clear();

        const Outcome out = Run(*dir);

        if (c.applied) {
            EXPECT_EQ(out.exitCode, 0);
            EXPECT_TRUE(out.dialogs.isEmpty()) << out.dialogs.join('|').toStdString();
            EXPECT_EQ(Read_File(dir->Path("files/lang_en.txt")), "new texts");
            EXPECT_EQ(Started(*dir), Client_Start(*dir, "client"));
            continue;
        }
        EXPECT_EQ(out.exitCode, 1);
        ASSERT_EQ(out.dialogs.size(), 1);
        EXPECT_TRUE(out.dialogs[0].startsWith("The update could not be verified: its signature "))
            << out.dialogs[0].toStdString();
        EXPECT_EQ(server.requests.size(), 2);  // the manifest and its signature, nothing more
        EXPECT_EQ(Read_File(dir->Path("files/lang_en.txt")), "old texts");
        EXPECT_EQ(Names(dir->Path("files")), QStringList({"Config.Dat", "lang_en.txt"}));
        EXPECT_FALSE(QFileInfo::exists(dir->Path("cache")));
        EXPECT_TRUE(Started(*dir, 300).isEmpty());
    }
}

TEST_F(UpdaterE2E, MissingSettingsFileEnds) {
    // With a null base the folder has no Config.Dat, so the run ends before it knows a server to
    // ask.
    auto dir = Make_Folder(QString{});
    const Outcome out = Run(*dir);
    EXPECT_EQ(out.exitCode, 1);
    ASSERT_EQ(out.dialogs.size(), 1);
    EXPECT_EQ(out.dialogs[0], QString("The config file is missing !\r ") +
                                  QDir(dir->Root()).absolutePath() + "/files/Config.Dat");
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_TRUE(Started(*dir, 300).isEmpty());
}

TEST_F(UpdaterE2E, UnreachableServerEndsWithoutTouchingUsersDat) {
    auto dir = Make_Folder(QString("http://127.0.0.1:%1").arg(Unused_Port()));
    const Outcome out = Run(*dir);
    EXPECT_EQ(out.exitCode, 1);
    EXPECT_EQ(out.dialogs, QStringList{Dialog(kUnreachableText)});
    EXPECT_FALSE(QFileInfo::exists(dir->Path("files/users.dat")));
    EXPECT_FALSE(QFileInfo::exists(dir->Path("files/new_latest.xml")));
    EXPECT_TRUE(Started(*dir, 300).isEmpty());
}

TEST_F(UpdaterE2E, SecondInstanceInTheSameFolderIsRefused) {
    auto dir = Make_Folder(server.Base());
    // The answer to the manifest is held back, which keeps the first instance running while the
    // second is tried.
    server.Serve("/latest.xml", "<root/>").stallAfter = 0;
    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZENTAK_SCRIPTED_ANSWERS", "ok");
    first.setProcessEnvironment(env);
    first.start(dir->Path("Patchora"), {});
    ASSERT_TRUE(first.waitForStarted());
    QElapsedTimer t;
    t.start();
    // The server answers from this thread, so events must be processed for the request to be seen.
    // Its arrival proves that the first instance is past its start.
    while (server.Count("GET", "/latest.xml") == 0 && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(server.Count("GET", "/latest.xml"), 1);

    const Outcome out = Run(*dir);
    EXPECT_EQ(out.exitCode, 1);
    EXPECT_EQ(out.dialogs, QStringList{Dialog(kInstanceText)});
    // Still one, so the second instance was refused before it asked the server.
    EXPECT_EQ(server.Count("GET", "/latest.xml"), 1);
    first.kill();
    first.waitForFinished();
}

}  // namespace
