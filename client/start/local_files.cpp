/*
 * Decides at start whether the lobby runs on or hands over to the updater, and looks after the
 * files that live beside the program. The decision rests on the "upd" value in the users file: a 1
 * lets one start through and is reset to 0, anything else closes the connections, launches the
 * updater and ends this process. A counter passed through the environment limits how often the two
 * programs can start each other. The other routines keep the identity file, the picture cache and
 * single-file downloads driven by the version index.
 */
#include "client/start/local_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>
#include <QUuid>

#include "client/lobby/lobby_form.h"
#include "client/services/shared_routines.h"
#include "client/start/app_versions.h"
#include "client/start/config.h"
#include "client/start/http_download.h"
#include "common/inversion.h"
#include "common/users_file.h"
#include "platform/application.h"
#include "platform/file_version.h"
#include "platform/message_dialogs.h"
#include "platform/paths.h"

namespace {

const QString kHandOverLoop = QStringLiteral(
    "The update could not be completed. Please reinstall the software or contact customer "
    "support.");

// The braces are required and either letter case passes; callers trim the text first.
bool Is_Guid(const QString& text) {
    static const QRegularExpression guid(QStringLiteral(
        "^\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"));
    return guid.match(text).hasMatch();
}

// Each segment of a relative path percent-encoded, the separators kept.
QString Encode_Path(const QString& path) {
    // The path is split before encoding because toPercentEncoding would turn the slashes into %2F
    // as well.
    QStringList parts = path.split(u'/');
    for (QString& p : parts) p = QString::fromLatin1(QUrl::toPercentEncoding(p));
    return parts.join(u'/');
}

}  // namespace

// A missing users file is created first and then read like an existing one. Failures are collected
// as notes for the caller to log; an unreadable file returns with the flag at its initial value.
UpdateCheck Check_Update_Flag(const QString& usersPath) {
    UpdateCheck check;
    if (!QFile::exists(usersPath)) {
        QSaveFile f(usersPath);
        if (!(f.open(QIODevice::WriteOnly) && f.write(kNewUsersFile) > 0 && f.commit()))
            check.notes << usersPath + QStringLiteral(" could not be created: ") + f.errorString();
    }
    QStringList lines;
    if (!Read_Users_File(usersPath, &lines)) {
        check.notes << usersPath + QStringLiteral(" could not be read");
        return check;
    }
    if (lines.isEmpty() || Users_Value(lines, QStringLiteral("upd")) != u"1") return check;
    check.flag = UpdateFlag::Accepted;
    // The flag is used up here, so the next start hands over again unless "upd" has been set back
    // to 1. If the write fails, this start still counts as accepted and only a note is added.
    Set_Users_Value(lines, QStringLiteral("upd"), QStringLiteral("0"));
    QString error;
    if (!Write_Users_File(usersPath, lines, &error))
        check.notes << usersPath + QStringLiteral(" could not be written: ") + error;
    return check;
}

// The updater is started detached so that it outlives this process. The count goes into a copy of
// the environment, leaving this process's own unchanged; error is written only on failure and may
// be null.
bool Start_Updater(const QString& folder, int handOverCount, QString* error) {
    const QString program = QDir(folder).absoluteFilePath(QString::fromLatin1(kPatchoraExe));
    QProcess process;
    process.setProgram(program);
    process.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kHandOverCountVariable), QString::number(handOverCount));
    process.setProcessEnvironment(env);
    process.setStandardInputFile(QProcess::nullDevice());
    if (process.startDetached()) return true;
    if (error) *error = program + QStringLiteral(": ") + process.errorString();
    return false;
}

QString Identity_File_Path() {
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // Only the last suffix is dropped, so "a.b.exe" gives "a.b.uid". The folder is joined without
    // a separator and must therefore end in one.
    return platform::ProgramFolder() + exe + QStringLiteral(".uid");
}

// A file that already holds a valid GUID is left untouched, which keeps the identity stable across
// starts; a missing or malformed one is replaced.
void Ensure_Identity_File() {
    const QString path = Identity_File_Path();
    QFile in(path);
    if (in.open(QIODevice::ReadOnly) && Is_Guid(QString::fromLatin1(in.readAll()).trimmed()))
        return;
    // Closed before the replacement, since Windows can refuse to rename over a file that is still
    // open.
    in.close();
    const QUuid id = QUuid::createUuid();
    if (id.isNull()) return;  // the next start tries again
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
        // The form written, with braces and a newline, is the one Is_Guid accepts after trimming.
        out.write(id.toString(QUuid::WithBraces).toUpper().toLatin1() + '\n');
        if (!out.commit()) Log_Start_Note(path + QStringLiteral(" could not be written"));
    }
}

void Reset_Picture_Caches(const QString& folder) {
    const QString cache = QDir(folder).absoluteFilePath(QStringLiteral("tempAvatarImages"));
    const QString uploaded = cache + QStringLiteral("/uploaded_users");
    // mkpath also creates the parent, so the cache folder exists by the time it is emptied.
    QDir().mkpath(uploaded);
    Empty_Folder(cache);
}

// Gives an empty string unless the file exists and bears one of the two executable names, compared
// case-sensitively.
QString Get_File_Version(const QString& file) {
    const QFileInfo info(file);
    if (!info.isFile()) return {};
    const QString name = info.fileName();
    if (name != QLatin1String(kLobbyExe) && name != QLatin1String(kPatchoraExe)) return {};
    return platform::FileVersion().trimmed();
}

// --- The lobby's side ----------------------------------------------------------------------

QString Tlobby_form1::EnDeCrypt(const QString& text) {
    // The leading colons select the free function; without them the method would call itself
    // endlessly.
    return ::EnDeCrypt(text);
}

QByteArray Tlobby_form1::Decrypte(const QByteArray& bytes) {
    return ::Decrypte(bytes);
}

void Tlobby_form1::Verify_Updated() {
    const QString folder = platform::ProgramFolder();
    const QString backup = QDir(folder).absoluteFilePath(QString::fromLatin1(kPatchoraBak));
    if (QFile::exists(backup)) QFile::remove(backup);

    const UpdateCheck check =
        Check_Update_Flag(platform::ResolvePath(QString::fromLatin1(kUsersFile)));
    for (const QString& note : check.notes) Log_Start_Note(note);
    if (check.flag == UpdateFlag::Accepted) return;

    // The hand-over: no connection outlives it.
    for (auto* c : {ClientLobby.get(), ClientGame.get()})
        if (c) c->Disconnect(false);
    // Gives the connections a moment to act on Disconnect before Terminate; the calling thread is
    // blocked meanwhile.
    QThread::msleep(30);
    for (auto* c : {ClientLobby.get(), ClientGame.get()})
        if (c) c->Terminate();

    // An unset or non-numeric variable reads as 0, so a first hand-over passes 1 to the updater,
    // and a lobby that inherits this passes 2.
    const int handOvers = qEnvironmentVariableIntValue(kHandOverCountVariable);
    if (handOvers >= kMaxHandOvers) {
        Log_Start_Note(
            QStringLiteral("update flag still unset after %1 hand-overs").arg(handOvers));
        platform::ShowMessageDialog(platform::DialogKind::Error, ClientConfig.Designation,
                                    kHandOverLoop, {platform::kOk}, this);
        platform::RequestTerminate(1);
        // RequestTerminate is followed by a return here, otherwise the updater would be launched
        // once more despite the limit.
        return;
    }
    QString error;
    if (!Start_Updater(folder, handOvers + 1, &error)) {
        Log_Start_Note(error);
        platform::ShowMessageDialog(platform::DialogKind::Error, ClientConfig.Designation,
                                    QStringLiteral("The updater could not be started: ") + error,
                                    {platform::kOk}, this);
        platform::RequestTerminate(1);
        return;
    }
    platform::RequestTerminate(0);
}

// localPath stays empty unless the download succeeded, so callers can test it. An unreadable index
// or an unlisted file returns without a dialog and without regard to stopOnError.
void Tlobby_form1::Download_File(const QString& fileName, bool stopOnError, QString& localPath) {
    localPath.clear();
    QFile index(platform::ResolvePath(QString::fromLatin1(kAppVersionsFile), AppPath));
    if (!index.open(QIODevice::ReadOnly)) {
        Log_Start_Note(QString::fromLatin1(kAppVersionsFile) +
                       QStringLiteral(" cannot be read; nothing to download for ") + fileName);
        return;
    }
    const std::optional<Struct_Files> record = Find_App_Version(index.readAll(), fileName);
    index.close();
    if (!record) return;

    // Backslashes become slashes so that Encode_Path can split the name; the copy is needed
    // because replace works in place and the record is const.
    const QString name = QString(record->file_name).replace(u'\\', u'/');
    const QString target = platform::ResolvePath(name, AppPath);
    DownloadResult result;
    // The name comes from the index, so a target outside the program folder, or a name ending in a
    // slash, is refused before any folder is created.
    if (target.isEmpty() || !platform::IsInsideFolder(target, AppPath) || name.endsWith(u'/')) {
        result.error = QStringLiteral("the index names a path outside the program folder: ") + name;
    } else {
        QDir().mkpath(QFileInfo(target).absolutePath());
        // Version "1.2" and name "skins/a b.png" give "/poker/patches/1.2/skins/a%20b.png" after
        // the domain. The version is encoded as one segment, so a slash in it would not add a
        // level.
        const QUrl url(ClientConfig.Domain_name + QStringLiteral("/poker/patches/") +
                       QString::fromLatin1(QUrl::toPercentEncoding(record->version)) + u'/' +
                       Encode_Path(name));
        result = Download_To_File(url, target);
    }
    // Refused paths and failed transfers both end here: the log gets the detail, the user a
    // general message, and stopOnError decides whether the program ends too.
    if (!result.ok) {
        Log_Start_Note(QStringLiteral("download of ") + name + QStringLiteral(" failed: ") +
                       result.error);
        platform::ShowMessageDialog(
            platform::DialogKind::Error, ClientConfig.Designation + QStringLiteral(" - Error"),
            GetLangText(QStringLiteral("SMessageC002ErrorDownloadingAnImp")), {platform::kOk},
            this);
        if (stopOnError) platform::RequestTerminate(0);
        return;
    }
    localPath = target;
}
