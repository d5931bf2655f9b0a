/*
 * Restores the stored index into records afresh on each lookup, then scans them in order for a
 * file name.
 */
#include "client/services/app_versions.h"

#include "common/fields.h"

// Raw line breaks are skipped before the subtraction; a record's own CR (13) is stored as 242.
QStringList App_Version_Records(const QByteArray& stored) {
    QStringList records;
    QByteArray current;
    for (char raw : stored) {
        if (raw == '\r' || raw == '\n') continue;
        const char c = char(255 - quint8(raw));
        if (c == '\r') {
            if (!current.isEmpty()) records.append(QString::fromLatin1(current));
            current.clear();
        } else {
            // A restored LF stays in the record, since only CR ends one.
            current += c;
        }
    }
    return records;
}

std::optional<Struct_Files> Find_App_Version(const QByteArray& stored, const QString& name) {
    for (const QString& record : App_Version_Records(stored)) {
        const QString file = Parse(u' ', record, 3);
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return Struct_Files{file, Parse(u' ', record, 1)};
    }
    // Also reached when the only matching record lacks its closing CR.
    return std::nullopt;
}
