// The lobby's steps of the start road: the settings, the update hand-over and the patch files.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPalette>
#include <QThread>
#include <QUrl>

#include "client/lobby/lobby_form.h"
#include "client/services/app_versions.h"
#include "client/services/config.h"
#include "client/services/local_files.h"
#include "common/config_file.h"
#include "common/inversion.h"
#include "common/users_file.h"
#include "platform/application.h"
#include "platform/http_download.h"
#include "platform/message_dialogs.h"
#include "platform/paths.h"

namespace {

const QString kHandOverLoop = QStringLiteral(
    "The update could not be completed. Please reinstall the software or contact customer "
    "support.");

// Each segment of a relative path percent-encoded, the separators kept.
QString Encode_Path(const QString& path) {
    // Encoding the whole path at once would turn each separator into %2F. Segment by segment,
    // "images/a b.png" becomes "images/a%20b.png".
    QStringList parts = path.split(u'/');
    for (QString& p : parts) p = QString::fromLatin1(QUrl::toPercentEncoding(p));
    return parts.join(u'/');
}

}  // namespace

// Order matters: the settings fill the context first, because the language choice starts from
// Context().Lang and the background from ClientConfig.Back_Color.
void Tlobby_form1::Init_Client() {
    QDir().mkpath(platform::ProgramFolder());
    const QString path = platform::ResolvePath(QString::fromLatin1(kConfigFile));
    if (!QFile::exists(path)) {
        platform::ShowMessageDialog(platform::DialogKind::Error, Context().ClientConfig.Designation,
                                    GetLangText(QStringLiteral("STheConfigFileIsMissing")),
                                    {platform::kOk}, this);
        platform::RequestTerminate(0);
        return;
    }

    for (const QString& note : Load_Settings(Context(), path, QDateTime::currentDateTime()))
        Log_Start_Note(note);

    ShareUrlFb = Context().MainUrlToLikeShare;
    ShareUrlTw = Context().MainUrlToLikeShare;
    ShareUrlGp = Context().MainGpUrlToLikeShare;
    Membership_Names = Context().sMembershipNames;

    // The language choice; the language file and the captions are loaded from Lang next.
    Context().Lang = Custom_Language(platform::ProgramFolder(), Context().Lang);
    Load_Language();

    bool ok = false;
    // A Back_Color that Hex_To_Color rejects leaves ok false, and 00FF00 is used instead.
    const int color = Hex_To_Color(Context().ClientConfig.Back_Color, &ok);
    const int back = ok ? color : Hex_To_Color(QStringLiteral("00FF00"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, To_QColor(back));
    setPalette(pal);
    setAutoFillBackground(true);
    AppCaption = QStringLiteral("Zentak");
    setWindowTitle(AppCaption);
}

// The leading :: picks the free function; without it the method would call itself without end.
QString Tlobby_form1::EnDeCrypt(const QString& text) {
    return ::EnDeCrypt(text);
}

QByteArray Tlobby_form1::Decrypte(const QByteArray& bytes) {
    return ::Decrypte(bytes);
}

// Only an accepted update flag lets the program go on. Otherwise termination is requested: with 0
// once the updater has started, with 1 when the hand-over limit is reached or the updater fails to
// start.
void Tlobby_form1::Verify_Updated() {
    const QString folder = platform::ProgramFolder();
    const QString backup = QDir(folder).absoluteFilePath(QString::fromLatin1(kPatchoraBak));
    if (QFile::exists(backup)) QFile::remove(backup);

    const UpdateCheck check =
        Check_Update_Flag(platform::ResolvePath(QString::fromLatin1(kUsersFile)));
    for (const QString& note : check.notes) Log_Start_Note(note);
    if (check.flag == UpdateFlag::Accepted) return;

    // The hand-over: no connection outlives it.
    for (auto* c : {Session->ClientLobby.get(), Session->ClientGame.get()})
        if (c) c->Disconnect(false);
    // Both clients are told to disconnect before this pause, so one 30 ms wait serves both; it
    // blocks this thread, and only then are they terminated.
    QThread::msleep(30);
    for (auto* c : {Session->ClientLobby.get(), Session->ClientGame.get()})
        if (c) c->Terminate();

    // An unset or non-numeric variable reads as 0, so a first run passes 1 to Start_Updater. The
    // limit stops repeated hand-overs that never get the flag accepted.
    const int handOvers = qEnvironmentVariableIntValue(kHandOverCountVariable);
    if (handOvers >= kMaxHandOvers) {
        Log_Start_Note(
            QStringLiteral("update flag still unset after %1 hand-overs").arg(handOvers));
        platform::ShowMessageDialog(platform::DialogKind::Error, Context().ClientConfig.Designation,
                                    kHandOverLoop, {platform::kOk}, this);
        platform::RequestTerminate(1);
        return;
    }
    QString error;
    if (!Start_Updater(folder, handOvers + 1, &error)) {
        Log_Start_Note(error);
        platform::ShowMessageDialog(platform::DialogKind::Error, Context().ClientConfig.Designation,
                                    QStringLiteral("The updater could not be started: ") + error,
                                    {platform::kOk}, this);
        platform::RequestTerminate(1);
        return;
    }
    platform::RequestTerminate(0);
}

// Calls done with the local path on success and with an empty string on failure. That can happen
// before this method returns, when the index is unreadable, has no record or names a bad path. If
// the lobby is destroyed during the download, done is not called at all.
void Tlobby_form1::Download_File(const QString& fileName, bool stopOnError,
                                 std::function<void(const QString& localPath)> done) {
    const auto answer = [done](const QString& localPath) {
        if (done) done(localPath);
    };
    QFile index(platform::ResolvePath(QString::fromLatin1(kAppVersionsFile), Context().AppPath));
    if (!index.open(QIODevice::ReadOnly)) {
        Log_Start_Note(QString::fromLatin1(kAppVersionsFile) +
                       QStringLiteral(" cannot be read; nothing to download for ") + fileName);
        return answer({});
    }
    const std::optional<Struct_Files> record = Find_App_Version(index.readAll(), fileName);
    index.close();
    // A file the index does not list is a quiet failure: no log line, no box, and stopOnError is
    // not applied.
    if (!record) return answer({});

    // Backslashes become slashes so that Encode_Path can split the name; otherwise they would be
    // encoded as %5C inside one segment.
    const QString name = QString(record->file_name).replace(u'\\', u'/');
    const QString target = platform::ResolvePath(name, Context().AppPath);
    // The QPointer turns null when the lobby is destroyed, so finish can tell before touching it.
    QPointer<Tlobby_form1> self(this);
    const auto finish = [self, name, target, stopOnError,
                         answer](const platform::TDownload_Result& result) {
        if (!self) return;
        if (!result.ok) {
            Log_Start_Note(QStringLiteral("download of ") + name + QStringLiteral(" failed: ") +
                           result.error);
            platform::ShowMessageDialog(
                platform::DialogKind::Error, self->Context().ClientConfig.Designation + QStringLiteral(" - Error"),
                self->GetLangText(QStringLiteral("SMessageC002ErrorDownloadingAnImp")),
                {platform::kOk}, self);
            if (stopOnError) platform::RequestTerminate(0);
            return answer({});
        }
        answer(target);
    };
    // Checked before any folder is made or request sent. A name such as "../x.dll" leaves the
    // program folder and "images/" names no file; both take the same failure path as a broken
    // download.
    if (target.isEmpty() || !platform::IsInsideFolder(target, self->Context().AppPath) || name.endsWith(u'/')) {
        return finish(
            {false, QStringLiteral("the index names a path outside the program folder: ") + name});
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    // The version is encoded as a single segment, so a slash in it becomes %2F. Version 1.2 and
    // "images/a b.png" give Domain_name followed by "/poker/patches/1.2/images/a%20b.png".
    const QUrl url(self->Context().ClientConfig.Domain_name + QStringLiteral("/poker/patches/") +
                   QString::fromLatin1(QUrl::toPercentEncoding(record->version)) + u'/' +
                   Encode_Path(name));
    platform::Download_To_File(url, target, this, finish);
}
