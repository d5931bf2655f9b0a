/*
 * Performs the file work that ends an update: new programs are renamed into place, the update flag
 * is written, the manifest is put away and the client is started. The window's FormClose calls
 * these steps in that order and stops before the flag if a swap failed. Replace_File is the common
 * base of both swaps and of the manifest's move. Failures come back as a text for the caller to
 * show, except in Rotate_Manifest, which logs and goes on.
 */
#include "updater/hand_over.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStringList>
#include <filesystem>
#include <system_error>

#include "common/users_file.h"
#include "platform/paths.h"
#include "updater/updater_state.h"

namespace {

QString In_Folder(const char* name) {
    return platform::ResolvePath(QString::fromLatin1(name));
}

QString With_Suffix(const char* name, const char* suffix) {
    return platform::ProgramFolder() + QLatin1String(name) + QLatin1String(suffix);
}

}  // namespace

// The error text is written on failure alone, and error may be null when the caller has no use for
// it.
bool Replace_File(const QString& from, const QString& to, QString* error) {
    std::error_code ec;
    // rename(2): the old file is replaced in one step and never missing in between.
    std::filesystem::rename(QFile::encodeName(from).toStdString(),
                            QFile::encodeName(to).toStdString(), ec);
    if (ec && error) *error = QString::fromStdString(ec.message());
    return !ec;
}

bool Swap_Client(QString* message) {
    const QString client = platform::ProgramFolder() + QLatin1String(kClientExe);
    const QString fresh = With_Suffix(kClientExe, kNewSuffix);
    QString error;
    if (Replace_File(fresh, client, &error)) return true;
    *message = QStringLiteral("Unable to replace %1 with %2 (%3). Both files are kept.")
                   .arg(QLatin1String(kClientExe), QFileInfo(fresh).fileName(), error);
    return false;
}

bool Swap_Updater(QString* message) {
    const QString updater = platform::ProgramFolder() + QLatin1String(kUpdaterExe);
    const QString fresh = With_Suffix(kUpdaterExe, kNewSuffix);
    const QString backup = With_Suffix(kUpdaterExe, kBackupSuffix);
    QString error;
    if (QFileInfo::exists(backup)) QFile::remove(backup);
    // exists() follows links and answers false for a dangling one, so isSymLink() is asked too;
    // such a link is then moved to the backup like a file.
    const bool present = QFileInfo::exists(updater) || QFileInfo(updater).isSymLink();
    if (present && !Replace_File(updater, backup, &error)) {
        *message = QStringLiteral("Unable to create backup file.");
        return false;
    }
    if (!Replace_File(fresh, updater, &error)) {
        // Rollback: the old updater gets its name back. Null is passed so that error still holds
        // the reason of the first failure for the message below.
        if (present) Replace_File(backup, updater, nullptr);
        *message = QStringLiteral("Unable to replace %1 with %2 (%3). Both files are kept.")
                       .arg(QLatin1String(kUpdaterExe), QFileInfo(fresh).fileName(), error);
        return false;
    }
    // The running process keeps its own copy open; the name can go at once.
    QFile::remove(backup);
    return true;
}

bool Write_Update_Flag(QString* message) {
    const QString path = In_Folder(kUsersFile);
    QStringList lines;
    // A file that exists but cannot be read stops here; going on with empty lines would write it
    // back with upd alone and lose the other entries.
    if (QFileInfo::exists(path) && !Read_Users_File(path, &lines)) {
        *message = QStringLiteral("Unable to read %1.").arg(path);
        return false;
    }
    Set_Users_Value(lines, QStringLiteral("upd"), QStringLiteral("1"));
    QString error;
    if (!Write_Users_File(path, lines, &error)) {
        *message = QStringLiteral("Unable to write %1 (%2).").arg(path, error);
        return false;
    }
    return true;
}

void Rotate_Manifest() {
    const QString fresh = In_Folder(kNewManifestFile);
    const QString kept = In_Folder(kKeptManifestFile);
    QString error;
    if (QFileInfo::exists(fresh) && !Replace_File(fresh, kept, &error))
        qWarning().noquote() << "Patchora: cannot keep the manifest as" << kept << error;
    // After a successful rename nothing is left under this name and the call has no effect; after
    // a failed one it drops the manifest that could not be kept.
    QFile::remove(fresh);
    QFile::remove(In_Folder(kRotatedManifestFile));
}

bool Start_Client(QString* message) {
    const QString folder = platform::ProgramFolder();
    // Detached, the client outlives this process, which is about to end. True means it was
    // launched, not that it keeps running.
    if (QProcess::startDetached(folder + QLatin1String(kClientExe), {}, folder)) return true;
    *message = QStringLiteral("Unable to start %1.").arg(folder + QLatin1String(kClientExe));
    return false;
}
