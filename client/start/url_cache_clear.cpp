/*
 * Deletes cached downloads whose URL contains one of a fixed list of fragments, so later requests
 * for them cannot be answered from those entries. Start_Cache_Fragments builds the list,
 * Clear_Start_Caches passes each fragment to Clear_Url_Cache, and the returned reports are joined
 * into one text file.
 */
#include "client/start/url_cache_clear.h"

#include <QFile>

#include "client/start/builtin_addresses.h"
#include "platform/url_cache.h"

QString Clear_Url_Cache(const QString& fragment) {
    const QString first = QStringLiteral("Entry to delete from cache: ") + fragment;
    QString report = first;
    for (const auto& entry : platform::url_cache::Entries()) {
        if (!entry.url.contains(fragment, Qt::CaseSensitive)) continue;
        report += QStringLiteral("\n --------> File to delete from cache: ") + entry.url;
        QString error;
        if (platform::url_cache::Remove(entry, &error))
            report += QStringLiteral(" (Deleted)");
        else
            report += QStringLiteral(" (") + error + u')';
    }
    // An unchanged report means no URL matched; a failed removal has already added its own line
    // and error text.
    if (report == first) report += QStringLiteral(" (Nothing deleted)");
    return report;
}

QStringList Start_Cache_Fragments() {
    QStringList out;
    const QString servers[2] = {QString::fromLatin1(kUpdateServer1), QString::fromLatin1(kUpdateServer2)};
    const char* files[] = {"/latest.xml",   "/lobby.exe",  "/Lobby.exe",
                           "/picfiles.dat", "/config.dat", "/files/config.dat"};
    for (const char* f : files)
        for (const QString& s : servers) out << QStringLiteral("http://") + s + QString::fromLatin1(f);
    // The bare server addresses come after the file addresses they contain, so the single files
    // are reported under their own fragments first.
    out << QStringLiteral("http://") + QString::fromLatin1(kSupportSite);
    out << QStringLiteral("https://") + QString::fromLatin1(kSupportSite);
    out << QStringLiteral("http://") + servers[1] << QStringLiteral("http://") + servers[0];
    out << QStringLiteral("https://") + QString::fromLatin1(kOperatorSite);
    out << QStringLiteral("facebook") << QStringLiteral("10.0.0.");
    return out;
}

void Clear_Start_Caches() {
    QString report;
    for (const QString& fragment : Start_Cache_Fragments()) report += u'\r' + Clear_Url_Cache(fragment);
    // Written after the clearing, so a file that cannot be opened loses only the report.
    QFile f(QStringLiteral("ListaErroresDeletecache.txt"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write((report + QStringLiteral("\r\n")).toUtf8());
}
