/*
 * Keeps the client's local files in order: the update flag, the identity GUID and the picture
 * caches. Check_Update_Flag reports a hand-over unless it reads a set flag, and Start_Updater
 * passes the count on through the environment. Reset_Picture_Caches relies on Empty_Folder, which
 * finds its folder through Local_Path at each level of its recursion.
 */
#include "client/services/local_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>

#include "client/services/config.h"
#include "client/services/shared_routines.h"
#include "common/users_file.h"
#include "platform/file_version.h"
#include "platform/paths.h"

namespace {

bool Is_Guid(const QString& text) {
    static const QRegularExpression guid(QStringLiteral(
        "^\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"));
    return guid.match(text).hasMatch();
}

}  // namespace

UpdateCheck Check_Update_Flag(const QString& usersPath) {
    UpdateCheck check;
    if (!QFile::exists(usersPath)) {
        // QSaveFile puts the file in place only at commit, so a failed write leaves no
        // half-written users file.
        QSaveFile f(usersPath);
        if (!(f.open(QIODevice::WriteOnly) && f.write(kNewUsersFile) > 0 && f.commit()))
            check.notes << usersPath + QStringLiteral(" could not be created: ") + f.errorString();
    }
    QStringList lines;
    if (!Read_Users_File(usersPath, &lines)) {
        check.notes << usersPath + QStringLiteral(" could not be read");
        return check;
    }
    // The flag starts as HandOver, so leaving here, or after a failed read, asks for the updater
    // without writing to the file.
    if (lines.isEmpty() || Users_Value(lines, QStringLiteral("upd")) != u"1") return check;
    check.flag = UpdateFlag::Accepted;
    Set_Users_Value(lines, QStringLiteral("upd"), QStringLiteral("0"));
    QString error;
    if (!Write_Users_File(usersPath, lines, &error))
        check.notes << usersPath + QStringLiteral(" could not be written: ") + error;
    return check;
}

bool Start_Updater(const QString& folder, int handOverCount, QString* error) {
    const QString program = QDir(folder).absoluteFilePath(QString::fromLatin1(kPatchoraExe));
    QProcess process;
    process.setProgram(program);
    process.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Replaces a count this process inherited; the rest of the environment goes on unchanged. A
    // handOverCount of 1 reaches the updater as the text "1".
    env.insert(QString::fromLatin1(kHandOverCountVariable), QString::number(handOverCount));
    process.setProcessEnvironment(env);
    process.setStandardInputFile(QProcess::nullDevice());
    if (process.startDetached()) return true;
    if (error) *error = program + QStringLiteral(": ") + process.errorString();
    return false;
}

QString Identity_File_Path() {
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return platform::ProgramFolder() + exe + QStringLiteral(".uid");
}

void Ensure_Identity_File() {
    const QString path = Identity_File_Path();
    QFile in(path);
    // trimmed() drops the newline that the write below adds; the pattern wants the braces and
    // takes either letter case.
    if (in.open(QIODevice::ReadOnly) && Is_Guid(QString::fromLatin1(in.readAll()).trimmed()))
        return;
    in.close();
    const QUuid id = QUuid::createUuid();
    if (id.isNull()) return;  // the next start tries again
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(id.toString(QUuid::WithBraces).toUpper().toLatin1() + '\n');
        if (!out.commit()) Log_Start_Note(path + QStringLiteral(" could not be written"));
    }
}

void Reset_Picture_Caches(const QString& folder) {
    const QString cache = QDir(folder).absoluteFilePath(QStringLiteral("tempAvatarImages"));
    const QString uploaded = cache + QStringLiteral("/uploaded_users");
    // mkpath creates the parent too, so one call makes both folders; Empty_Folder then keeps
    // uploaded_users and deletes the files in both.
    QDir().mkpath(uploaded);
    Empty_Folder(cache);
}

QString Get_File_Version(const QString& file) {
    const QFileInfo info(file);
    if (!info.isFile()) return {};
    const QString name = info.fileName();
    if (name != QLatin1String(kLobbyExe) && name != QLatin1String(kPatchoraExe)) return {};
    return platform::FileVersion().trimmed();
}

QString Local_Path(const QString& path) {
    QString p = path;
    p.replace(u'\\', u'/');
    if (!QDir::isAbsolutePath(p)) return platform::ResolvePath(path);
    const QString root = platform::ProgramFolder();
    // With a root of "/app/", "/app/images/a.png" is resolved again as "images/a.png", like a
    // relative path; when that gives nothing, the cleaned absolute path is the answer.
    if (p.startsWith(root)) {
        const QString inside = platform::ResolvePath(p.mid(root.size()));
        if (!inside.isEmpty()) return inside;
    }
    return QDir::cleanPath(p);
}

void Empty_Folder(const QString& folder) {
    const QString root = Local_Path(folder);
    if (root.isEmpty() || !QFileInfo(root).isDir() || QFileInfo(root).isSymLink()) return;
    QDir dir(root);
    // System also lists links whose target is gone, which would otherwise stay behind.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& e : entries) {
        // isDir() is true for a link to a folder, so links are tested first and removed as files.
        if (e.isSymLink() || !e.isDir())
            QFile::remove(e.absoluteFilePath());  // a link goes, its target stays
        else
            Empty_Folder(e.absoluteFilePath());
    }
}
