/*
 * Caches downloaded data on disk as pairs of files. Store and Lookup build the same path from the
 * URL, a folder from its host and a file name from its hash, so a lookup needs no index. A hash
 * cannot be turned back, so Entries reads the addresses from the .url files, and its results are
 * what Remove takes.
 */
#include "platform/url_cache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSaveFile>
#include <QRegularExpression>
#include <QUrl>

#include "platform/paths.h"

namespace platform::url_cache {
namespace {

QString HostFolder(const QString& url) {
    QString host = QUrl(url).host().toLower();
    host.remove(QRegularExpression(QStringLiteral("[^a-z0-9.-]")));
    // An address without a host gets the folder _, as does a host with a leading dot, so .. never
    // becomes a folder name.
    if (host.isEmpty() || host.startsWith(u'.')) host = QStringLiteral("_");
    return Folder() + host + u'/';
}

QString Key(const QString& url) {
    return QString::fromLatin1(
        QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex());
}

bool WriteFile(const QString& path, const QByteArray& data) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(data);
    // QSaveFile replaces the target only here; an earlier failed write makes commit() return false
    // and leaves the old file.
    return f.commit();
}

}  // namespace

QString Folder() { return ProgramFolder() + QStringLiteral("cache/"); }

QString Store(const QString& url, const QByteArray& data) {
    const QString dir = HostFolder(url);
    if (!QDir().mkpath(dir)) return {};
    const QString base = dir + Key(url);
    if (!WriteFile(base + QStringLiteral(".dat"), data)) return {};
    if (!WriteFile(base + QStringLiteral(".url"), url.toUtf8())) return {};
    return base + QStringLiteral(".dat");
}

QString Lookup(const QString& url) {
    const QString path = HostFolder(url) + Key(url) + QStringLiteral(".dat");
    return QFile::exists(path) ? path : QString();
}

QList<Entry> Entries() {
    QList<Entry> out;
    QDirIterator it(Folder(), {QStringLiteral("*.url")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString urlFile = it.next();
        QFile f(urlFile);
        if (!f.open(QIODevice::ReadOnly)) continue;
        Entry e;
        e.url = QString::fromUtf8(f.readAll());
        e.urlFile = urlFile;
        e.dataFile = urlFile.left(urlFile.size() - 4) + QStringLiteral(".dat");
        out.append(e);
    }
    return out;
}

bool Remove(const Entry& entry, QString* error) {
    QFile data(entry.dataFile);
    // A missing data file is no failure. The .url file goes last, so an entry whose data cannot be
    // removed stays listed.
    if (data.exists() && !data.remove()) {
        if (error) *error = data.errorString();
        return false;
    }
    QFile u(entry.urlFile);
    if (!u.remove()) {
        if (error) *error = u.errorString();
        return false;
    }
    return true;
}

}  // namespace platform::url_cache
