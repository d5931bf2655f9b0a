/*
 * Checks what the program does with the files in its folder at start: the update flag in
 * users.dat, the identity file, the picture caches, and the patches it downloads. Some tests call
 * the service functions directly, others go through lobby_form1 and look at the dialogs shown and
 * at whether the application was told to end. The download tests point the domain name at a local
 * server and write an index first, because the index gives the version and the spelling that make
 * up the requested address.
 */
#include "client/services/local_files.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <memory>
#include <optional>

#include "client/services/app_versions.h"
#include "client/services/config.h"
#include "common/inversion.h"
#include "common/users_file.h"
#include "http_fixture.h"
#include "platform/application.h"
#include "platform/file_version.h"
#include "test_folder.h"

namespace {

using LocalFilesTest = ProgramFolderTest;

// The hand-over cases: what the file holds before, whether the updater must run, and the
// value of upd afterwards (empty: the file is unchanged).
TEST_F(LocalFilesTest, UpdateFlagCases) {
    struct C {
        const char* name;
        std::optional<QStringList> before;  // nullopt: no file
        UpdateFlag want;
    };
    // The flag is accepted only when its value is exactly 1, so a trailing blank is enough to hand
    // over, while the case of the name does not matter. A file without any line is treated like
    // one without the flag.
    const C cases[] = {
        {"missing", std::nullopt, UpdateFlag::HandOver},
        {"upd 0", QStringList{"usr=somebody", "upd=0"}, UpdateFlag::HandOver},
        {"upd 1", QStringList{"usr=somebody", "upd=1"}, UpdateFlag::Accepted},
        {"upd 1 and blank", QStringList{"usr=somebody", "upd=1 "}, UpdateFlag::HandOver},
        {"no upd", QStringList{"usr=somebody"}, UpdateFlag::HandOver},
        {"no line", QStringList{}, UpdateFlag::HandOver},
        {"upper-case name", QStringList{"UPD=1"}, UpdateFlag::Accepted},
    };
    const QString users = Path("files/users.dat");
    for (const C& c : cases) {
        // Each case starts without the file left by the one before, so the missing case really has
        // none.
        QFile::remove(users);
        if (c.before) {
            ASSERT_TRUE(Write_Users_File(users, *c.before));
        }
        const QByteArray bytesBefore = Read("files/users.dat");
        const UpdateCheck check = Check_Update_Flag(users);
        EXPECT_EQ(check.flag, c.want) << c.name;
        EXPECT_TRUE(check.notes.isEmpty()) << c.name;
        if (!c.before) {
            // A missing file is created with the standard content, and the hand-over is still
            // asked for.
            EXPECT_EQ(Read("files/users.dat"), QByteArray(kNewUsersFile)) << c.name;
        } else if (c.want == UpdateFlag::HandOver) {
            EXPECT_EQ(Read("files/users.dat"), bytesBefore) << c.name;
        } else {
            QStringList after;
            ASSERT_TRUE(Read_Users_File(users, &after));
            QStringList want = *c.before;
            // Accepting uses the flag up: upd goes back to 0 and the other lines stay as they
            // were, so a further check of the same file would hand over.
            Set_Users_Value(want, "upd", "0");
            EXPECT_EQ(after, want) << c.name;
        }
    }
}

TEST_F(LocalFilesTest, AcceptedFlagKeepsANonLatinUser) {
    // The name holds characters outside Latin-1, which must survive the rewrite that resets upd.
    const QStringList before = {QStringLiteral("usr=\u674E\u20AC\u2019"), "upd=1"};
    ASSERT_TRUE(Write_Users_File(Path("files/users.dat"), before));
    Write("Patchora.bak", "old");
    lobby_form1->Verify_Updated();
    EXPECT_FALSE(platform::TerminateRequested());
    EXPECT_FALSE(QFile::exists(Path("Patchora.bak")));
    QStringList after;
    ASSERT_TRUE(Read_Users_File(Path("files/users.dat"), &after));
    EXPECT_EQ(after, QStringList({QStringLiteral("usr=\u674E\u20AC\u2019"), "upd=0"}));
}

TEST_F(LocalFilesTest, UpdaterThatCannotStartEndsWithAMessage) {
    platform::ScriptAnswers({platform::kOk});
    // The folder has no users.dat either, so the check asks for the hand-over and writes the new
    // file before the start of the updater fails.
    lobby_form1->Verify_Updated();  // no Patchora in the folder
    EXPECT_TRUE(platform::TerminateRequested());
    EXPECT_EQ(platform::TerminateExitCode(), 1);
    const QStringList shown = platform::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("The updater could not be started")) << shown[0].toStdString();
    EXPECT_EQ(Read("files/users.dat"), QByteArray(kNewUsersFile));
}

TEST_F(LocalFilesTest, SecondHandOverInARowEndsInsteadOfLooping) {
    Write("Patchora", "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n");
    QFile::setPermissions(Path("Patchora"), QFile::ReadOwner | QFile::ExeOwner);
    // The count of hand-overs is passed on in the environment. Setting it to the maximum makes
    // this one too many, so the updater must not be started again. The variable is removed
    // straight after the call, or later tests in the same process would see it.
    qputenv(kHandOverCountVariable, QByteArray::number(kMaxHandOvers));
    platform::ScriptAnswers({platform::kOk});
    lobby_form1->Verify_Updated();
    qunsetenv(kHandOverCountVariable);
    EXPECT_TRUE(platform::TerminateRequested());
    EXPECT_EQ(platform::TerminateExitCode(), 1);
    EXPECT_EQ(platform::TakeShownDialogs().size(), 1);
    // A script started by mistake would run in its own process, so it gets a moment to create its
    // file before the check.
    QThread::msleep(200);
    EXPECT_FALSE(QFile::exists(Path("ran")));
}

TEST_F(LocalFilesTest, IdentityFile) {
    const QString path = Identity_File_Path();
    EXPECT_EQ(path, root_ + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                        ".uid");
    static const QRegularExpression guid(
        "^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");

    Ensure_Identity_File();
    const QString first = QString::fromLatin1(Read(QFileInfo(path).fileName())).trimmed();
    EXPECT_TRUE(guid.match(first).hasMatch()) << first.toStdString();
    // A second call must leave a valid identity alone; only content that is not a GUID in braces
    // with upper-case digits is replaced, and then by a new one.
    Ensure_Identity_File();
    EXPECT_EQ(QString::fromLatin1(Read(QFileInfo(path).fileName())).trimmed(), first);

    Write(QFileInfo(path).fileName(), "not a guid\n");
    Ensure_Identity_File();
    const QString replaced = QString::fromLatin1(Read(QFileInfo(path).fileName())).trimmed();
    EXPECT_TRUE(guid.match(replaced).hasMatch());
    EXPECT_NE(replaced, first);
}

TEST_F(LocalFilesTest, PictureCachesAreCreatedAndEmptied) {
    // The first call finds no folders and creates them. The second has to remove the files at
    // every depth but keep the folders themselves.
    Reset_Picture_Caches(root_);
    EXPECT_TRUE(QFileInfo(Path("tempAvatarImages/uploaded_users")).isDir());
    Write("tempAvatarImages/a.png", "x");
    Write("tempAvatarImages/uploaded_users/b.jpg", "x");
    Write("tempAvatarImages/nested/deeper/c.png", "x");
    Write("outside.txt", "keep");
    ASSERT_TRUE(QFile::link(Path("outside.txt"), Path("tempAvatarImages/link")));
    Reset_Picture_Caches(root_);
    EXPECT_TRUE(QDir(Path("tempAvatarImages/uploaded_users")).isEmpty());
    EXPECT_TRUE(QDir(Path("tempAvatarImages/nested/deeper")).isEmpty());
    EXPECT_FALSE(QFile::exists(Path("tempAvatarImages/a.png")));
    // The file behind the link still exists, so false here means that the link itself is gone. The
    // next line shows that it was removed without being followed.
    EXPECT_FALSE(QFileInfo::exists(Path("tempAvatarImages/link")));
    EXPECT_EQ(Read("outside.txt"), "keep");
}

TEST_F(LocalFilesTest, FileVersion) {
    Write("Lobby", "x");
    Write("Patchora", "x");
    Write("other.dll", "x");
    // The files hold just an x, so the version cannot come from their content. The two known names
    // give the platform's version, other names give an empty text, and so does a known name whose
    // file does not exist.
    EXPECT_EQ(Get_File_Version(Path("Lobby")), platform::FileVersion());
    EXPECT_EQ(Get_File_Version(Path("Patchora")), platform::FileVersion());
    EXPECT_EQ(Get_File_Version(Path("other.dll")), "");
    EXPECT_EQ(Get_File_Version(Path("missing/Lobby")), "");
    // Without this, the first two comparisons would also hold if both sides were empty.
    EXPECT_FALSE(platform::FileVersion().isEmpty());
}

// Turns plain text into the stored form, where each byte is 255 minus the original. Doing it twice
// gives the text back.
QByteArray Stored_Index(const QByteArray& text) {
    QByteArray out;
    for (char c : text) out += char(255 - quint8(c));
    return out;
}

TEST(AppVersions, Records) {
    // Raw line breaks of the stored file are not part of any record.
    QByteArray stored = Stored_Index("v1 a files/one.txt\r\rv2 b FILES/LIST_INFO.TXT\r");
    // Position 5 lies inside the first record, just before files/one.txt, so the raw break has to
    // be dropped for that name to come out whole. The doubled CR before v2 gives no empty record.
    stored.insert(5, "\r\n");
    stored += Stored_Index("v3 c tail.txt");  // no CR: no record
    EXPECT_EQ(App_Version_Records(stored),
              QStringList({"v1 a files/one.txt", "v2 b FILES/LIST_INFO.TXT"}));
    // The name is found whatever its case, and the result carries the spelling of the index.
    const auto found = Find_App_Version(stored, "files/list_info.txt");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->file_name, "FILES/LIST_INFO.TXT");
    EXPECT_EQ(found->version, "v2");
    EXPECT_FALSE(Find_App_Version(stored, "tail.txt"));
}

class DownloadTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(server_.isListening());
        lobby_form1->Context().ClientConfig.Domain_name = server_.Base();
    }
    void Index(const QByteArray& text) { Write("files/app_versions.txt", Stored_Index(text)); }

    // Downloads name; returns the local path once answered and the dialogs shown.
    QString Get(const QString& name, bool stop, QStringList* shown) {
        platform::ScriptAnswers({platform::kOk});
        // The callback shares ownership of the result, so an answer that comes after the wait has
        // timed out still has somewhere to write.
        auto local = std::make_shared<std::optional<QString>>();
        lobby_form1->Download_File(name, stop, [local](const QString& path) { *local = path; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return local->has_value(); }, 30000))
            << name.toStdString();
        *shown = platform::TakeShownDialogs();
        // An empty path is the answer for a failed download, so a missing answer needs a different
        // text or it would pass for one.
        return local->value_or("unanswered");
    }

    CannedHttpServer server_;
};

TEST_F(DownloadTest, StoresTheFileUnderTheRecordsName) {
    Index("v7 x FILES/LIST_INFO.TXT\r");
    server_.responses["/poker/patches/v7/FILES/LIST_INFO.TXT"] = CannedHttpServer::Ok("list data");
    {
        // The call does not wait for the server: the answer comes from the event loop.
        auto answered = std::make_shared<bool>(false);
        lobby_form1->Download_File("files/list_info.txt", true,
                                   [answered](const QString&) { *answered = true; });
        EXPECT_FALSE(*answered);
        EXPECT_TRUE(server_.paths.isEmpty());
        ASSERT_TRUE(QTest::qWaitFor([&] { return *answered; }, 30000));
        // The first download's file and its noted request are removed, so the checks below can
        // only be met by the second download.
        QFile::remove(Path("files/LIST_INFO.TXT"));
        server_.paths.clear();
    }
    QStringList shown;
    const QString local = Get("files/list_info.txt", true, &shown);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
    EXPECT_FALSE(platform::TerminateRequested());
    EXPECT_EQ(local, Path("files/LIST_INFO.TXT"));
    EXPECT_EQ(Read("files/LIST_INFO.TXT"), "list data");
}

TEST_F(DownloadTest, FailuresShowTheMessageAndLeaveNoFile) {
    // Each name fails in its own way: a.txt gets a 404, b.txt an HTML page with status 200, and
    // c.txt announces 104 bytes but sends 4. The last two names lead out of the program folder and
    // are refused before any request.
    Index(
        "v1 x files/a.txt\rv1 x files/b.txt\rv1 x files/c.txt\rv1 x ../outside.txt\r"
        "v1 x /etc/hosts\r");
    server_.responses["/poker/patches/v1/files/b.txt"] =
        CannedHttpServer::Ok("<!DOCTYPE html><html>oops</html>", "text/html");
    server_.responses["/poker/patches/v1/files/c.txt"] = CannedHttpServer::Broken("part");
    // files/a.txt answers 404
    for (const char* name :
         {"files/a.txt", "files/b.txt", "files/c.txt", "../outside.txt", "/etc/hosts"}) {
        QStringList shown;
        EXPECT_TRUE(Get(name, false, &shown).isEmpty()) << name;
        ASSERT_EQ(shown.size(), 1) << name;
        EXPECT_EQ(shown[0], lobby_form1->GetLangText("SMessageC002ErrorDownloadingAnImp")) << name;
    }
    // The index being the only file left shows that the partial c.txt was not kept.
    EXPECT_EQ(QDir(Path("files")).entryList(QDir::Files), QStringList({"app_versions.txt"}));
    EXPECT_FALSE(QFile::exists(QDir(root_).absoluteFilePath("../outside.txt")));
    // Only the three inside the folder were asked for.
    EXPECT_EQ(server_.paths.size(), 3);
    EXPECT_FALSE(platform::TerminateRequested());
}

TEST_F(DownloadTest, StopOnErrorEndsTheApplication) {
    // The server has no response for this path and answers 404. With stop set, the message is
    // followed by the end of the application.
    Index("v1 x files/list_info.txt\r");
    QStringList shown;
    EXPECT_TRUE(Get("files/list_info.txt", true, &shown).isEmpty());
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(platform::TerminateRequested());
}

TEST_F(DownloadTest, NothingToDownload) {
    QStringList shown;
    // Having nothing to fetch is not an error: the callback gets an empty path, and even with stop
    // set there is no message, no request and no end of the application.
    EXPECT_TRUE(Get("files/list_info.txt", true, &shown).isEmpty());  // no index
    Index("v1 x files/other.txt\r");
    EXPECT_TRUE(Get("files/list_info.txt", true, &shown).isEmpty());  // not in it
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(server_.paths.isEmpty());
    EXPECT_FALSE(platform::TerminateRequested());
}

}  // namespace
