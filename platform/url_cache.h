#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

namespace platform::url_cache {

// The programs' internet cache: "cache/<host>/" under the program folder, one data file per URL
// beside a ".url" file that holds the source address.
struct Entry {
    QString url;
    QString dataFile;
    QString urlFile;
};

QString Folder();
// Stores data as the cached copy of url and returns the data file's path (empty on failure).
QString Store(const QString& url, const QByteArray& data);
// The cached data file of url, or an empty text.
QString Lookup(const QString& url);
QList<Entry> Entries();
// Deletes one entry; on failure returns false with the system's reason in error.
bool Remove(const Entry& entry, QString* error);

}  // namespace platform::url_cache
