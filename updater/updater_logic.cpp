/*
 * Works out what an update has to download. The manifest is fetched, checked against its signature
 * when a key is set, and compared entry by entry with the files on disk; what is missing or has
 * another MD5 goes into Download_List, with its announced size added to Total_Bytes. The files
 * themselves are not downloaded here. Update_Base has to be set first, because every address is
 * built from it, and manifest names pass through Safe_Local_Path before they are used on disk.
 */
#include "updater/updater_logic.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include "common/config_file.h"
#include "common/ini_file.h"
#include "common/md5.h"
#include "platform/paths.h"
#include "platform/url_cache.h"
#include "updater/manifest.h"
#include "updater/signature.h"
#include "updater/updater_state.h"
#include "updater/url_download.h"

namespace {

void Refuse(const QString& name) {
    qWarning().noquote() << "Patchora: refused the manifest name" << name;
}

// Splitting first keeps the slashes, which toPercentEncoding would turn into %2F: "images/a b.png"
// becomes "images/a%20b.png".
QString Encode_Server_Path(const QString& name) {
    QStringList parts = name.split(u'/');
    for (QString& p : parts) p = QString::fromLatin1(QUrl::toPercentEncoding(p));
    return parts.join(u'/');
}

// An unreadable file gives an empty MD5, so it differs from any non-blank hash and is queued
// again.
bool Differs(const QString& file, const QString& hash) {
    return File_MD5(file).trimmed() != hash.trimmed();
}

}  // namespace

bool Read_Updater_Settings(const QString& configPath) {
    const ConfigText config = Read_Config_Text(configPath);
    // Returning here leaves Update_Base and UpdatePublicKey as they were.
    if (!config.exists) return false;
    const IniFile ini = IniFile::FromText(config.text);
    Update_Base = ini.ReadString(QStringLiteral("Constants"), QStringLiteral("updateDomain"),
                                 QString::fromLatin1(kDefaultUpdateBase));
    // Without this setting the key is empty, and Fetch_Manifest then asks for no signature.
    UpdatePublicKey =
        ini.ReadString(QStringLiteral("Constants"), QStringLiteral("UpdatePublicKey"), QString());
    return true;
}

void Remove_Cache_Entry(const QString& url) {
    // The loop goes on after a match, so several entries with the same address are all removed; a
    // failed removal is only logged.
    for (const platform::url_cache::Entry& e : platform::url_cache::Entries()) {
        QString error;
        if (e.url == url && !platform::url_cache::Remove(e, &error))
            qWarning().noquote() << "Patchora: cannot clear the cached" << url << error;
    }
}

// Nothing is stored before the signature check is over, so Unreachable and Refused leave an
// earlier local manifest in place. refusal is written only for Refused and must not be null.
ManifestFetch Fetch_Manifest(QString* refusal) {
    const QString url = Update_Base + u'/' + QLatin1String(kServerManifest);
    Remove_Cache_Entry(url);
    const FetchResult manifest = Fetch_Url(url);
    if (!manifest.ok) {
        qWarning().noquote() << "Patchora:" << url << manifest.error;
        return ManifestFetch::Unreachable;
    }
    if (!UpdatePublicKey.trimmed().isEmpty()) {
        const QString sigUrl = Update_Base + u'/' + QLatin1String(kServerSignature);
        Remove_Cache_Entry(sigUrl);
        const FetchResult sig = Fetch_Url(sigUrl);
        // Any failed fetch, even a timeout, counts as Refused and not as Unreachable: with a key
        // set, a manifest must not pass merely because its signature could not be had.
        if (!sig.ok) {
            *refusal = QStringLiteral("its signature is missing.");
            return ManifestFetch::Refused;
        }
        // The signature covers the bytes exactly as received, so the check must use manifest.data
        // before anything parses or converts it.
        switch (Verify_Manifest_Signature(UpdatePublicKey, manifest.data, sig.data)) {
            case SignatureCheck::Ok:
                break;
            case SignatureCheck::BadKey:
                *refusal = QStringLiteral(
                    "the update key of the settings (UpdatePublicKey) is not "
                    "a valid Ed25519 public key.");
                return ManifestFetch::Refused;
            case SignatureCheck::Invalid:
                *refusal = QStringLiteral("its signature does not match.");
                return ManifestFetch::Refused;
        }
    }
    platform::url_cache::Store(url, manifest.data);
    const QString local = platform::ResolvePath(QString::fromLatin1(kNewManifestFile));
    QSaveFile f(local);
    if (!(f.open(QIODevice::WriteOnly) && f.write(manifest.data) == manifest.data.size() &&
          f.commit())) {
        // An older copy must not stand in for this manifest.
        qWarning().noquote() << "Patchora: cannot write" << local << f.errorString();
        QFile::remove(local);
    }
    // Also reached when the local write failed, so a caller that reads the local file must allow
    // for its absence.
    return ManifestFetch::Ok;
}

QString File_MD5(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Stream_MD5_Hex(f);
}

qint64 GetServerFileSize(const QString& address) {
    return Head_Content_Length(address);
}

// A file that does not exist gives 0, the same as an empty one.
qint64 GetClientFileSize(const QString& file) {
    return QFileInfo(file).size();
}

QString Safe_Local_Path(const QString& folder, const QString& name) {
    if (!Is_Safe_Manifest_Name(name)) return {};
    // The canonical form resolves links in folder itself, so that it can be compared with the
    // canonical link targets below. It is empty when folder does not exist, and then every name is
    // refused.
    const QString root = QDir(folder).canonicalPath();
    if (root.isEmpty()) return {};
    const QString path = platform::ResolvePath(name, root);
    if (path.isEmpty() || !platform::IsInsideFolder(path, root)) return {};
    // Writing follows symbolic links, so every link on the way must stay inside too.
    QString at = root;
    // Checks each level in turn: for images/x.png first root/images, then root/images/x.png.
    for (const QString& part : QDir(root).relativeFilePath(path).split(u'/', Qt::SkipEmptyParts)) {
        at += u'/' + part;
        const QFileInfo fi(at);
        // The link test must come before exists(), which follows links and is false for a dangling
        // one. Such a link has an empty canonical path and is refused.
        if (fi.isSymLink()) {
            const QString target = fi.canonicalFilePath();
            if (target.isEmpty() || !platform::IsInsideFolder(target, root)) return {};
        } else if (!fi.exists()) {
            // Nothing can exist below a missing level, so there are no more links to check.
            break;
        }
    }
    return path;
}

void AddToDownload(const QString& LocalName, const QString& ServerName, const QString& Hash) {
    const QString local = Safe_Local_Path(platform::ProgramFolder(), LocalName);
    if (local.isEmpty() || !Is_Safe_Manifest_Name(ServerName)) {
        Refuse(ServerName);
        return;
    }
    const TDownloadItem item{Update_Base + u'/' + Encode_Server_Path(ServerName), local, Hash,
                             ServerName};
    // Leaving before the size request keeps a repeated entry from counting twice in Total_Bytes.
    // The same address with another local path is a separate download.
    for (const TDownloadItem& queued : Download_List)
        if (queued.Address == item.Address && queued.Local_Path == item.Local_Path) return;
    Download_List.append(item);
    const qint64 size = GetServerFileSize(item.Address);
    // An unknown size (-1) adds nothing though the item stays queued: sizes of 500, -1 and 200
    // give 700, so the total can be too low.
    if (size > 0) Total_Bytes += size;
}

// A cancelled run also returns true, with the entries compared so far left in the queue.
bool ParseServerXML(const QByteArray& xml, const QString& RootName, const QString& Folder) {
    const Manifest doc = Parse_Manifest(xml, RootName);
    if (!doc.valid) {
        qWarning().noquote() << "Patchora: the manifest is not valid XML:" << doc.error;
        return false;
    }
    const QString client = QString::fromLatin1(kClientExe);
    const QString updater = QString::fromLatin1(kUpdaterExe);
    for (const ManifestEntry& e : doc.entries) {
        // AddToDownload waits for its size request in a nested event loop, so the flag can change
        // between two entries.
        if (Cancel_Requested) break;
        if (e.kind == ManifestEntry::Kind::Folder) {
            // Only the folder part is lower-cased, and the result serves as both local and server
            // name: folder "Images" with file "A.png" becomes "images/A.png".
            const QString n = e.name.toLower();
            const QString dir = Safe_Local_Path(Folder, n);
            if (dir.isEmpty()) {
                Refuse(e.name);
                continue;
            }
            // The folder is created during the comparison, even if none of its files needs a
            // download.
            QDir().mkpath(dir);
            for (const ManifestFile& c : e.children) {
                if (Cancel_Requested) break;
                const QString name = n + u'/' + c.name;
                const QString local = Safe_Local_Path(Folder, name);
                if (local.isEmpty()) {
                    Refuse(name);
                    continue;
                }
                if (!QFileInfo::exists(local) || Differs(local, c.hash))
                    AddToDownload(name, name, c.hash);
            }
            continue;
        }
        const QString& m = e.name;
        const QString local = Safe_Local_Path(Folder, m);
        if (local.isEmpty()) {
            Refuse(m);
            continue;
        }
        // The order of the cases matters: a missing program is fetched under its own name, while a
        // changed one goes beside the existing file, so the server's Patchora is saved as
        // Patchora.new.
        if (!QFileInfo::exists(local))
            AddToDownload(m, m, e.hash);
        else if (m == updater && Differs(local, e.hash))
            AddToDownload(updater + QLatin1String(kNewSuffix), m, e.hash);
        else if (m == client && Differs(local, e.hash))
            AddToDownload(client + QLatin1String(kNewSuffix), m, e.hash);
        else if (Differs(local, e.hash))
            AddToDownload(m, m, e.hash);
    }
    return true;
}
