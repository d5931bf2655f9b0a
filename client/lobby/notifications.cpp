#include "client/lobby/notifications.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUrl>

#include "platform/paths.h"

QString Notif_Folder() {
    return platform::ProgramFolder() + QStringLiteral("files/notifications/");
}

QString Notif_File_Name(const QString& folder, const QString& user) {
    // Percent-escaping keeps letters, digits and "-._~" only: no separator, no leading dot
    // run that could name a folder, and two different names never share a file.
    QString name = QString::fromLatin1(QUrl::toPercentEncoding(user, QByteArray(), "."));
    if (name.isEmpty()) name = QStringLiteral("%");
    QString f = folder;
    if (!f.isEmpty() && !f.endsWith(u'/')) f += u'/';
    return f + name + QStringLiteral("-Notifications.txt");
}

QString Notif_Clean(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control) out += c;
    return out;
}

QStringList Parse_Notif_File(const QByteArray& bytes) {
    QString text;
    {
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(bytes);
        if (utf8.hasError()) {
            // A file written by a client of the Windows code page.
            QStringDecoder ansi("windows-1252");
            text = ansi.isValid() ? ansi.decode(bytes) : QString::fromLatin1(bytes);
        }
    }
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    QStringList records;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.trimmed().isEmpty()) continue;
        if (line.count(kNotif_Separator) < 3) continue;
        records << line;
    }
    return records;
}

QString Notif_Full_Link(const QString& base, const QString& link) {
    const QString l = link.trimmed();
    if (l.isEmpty() || l == u"-") return QStringLiteral("-");
    if (l.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
        l.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        return l;
    QString b = base.trimmed();
    while (b.endsWith(u'/')) b.chop(1);
    qsizetype start = 0;
    while (start < l.size() && l[start] == u'/') ++start;
    return b + u'/' + l.mid(start);
}

QString TNotif_Store::File() const {
    return Notif_File_Name(Folder.isEmpty() ? Notif_Folder() : Folder, User);
}

bool TNotif_Store::Load(const QString& user) {
    const QStringList pending = Loaded ? QStringList() : Records;
    User = user;
    QFile file(File());
    QStringList records;
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            Loaded = false;
            Records = pending;
            return false;
        }
        records = Parse_Notif_File(file.readAll());
    }
    Records = records;
    Loaded = true;
    // What arrived before the login joins the file, unless the file has it already.
    for (const QString& r : pending) {
        const QStringList f = Fields(r);
        if (f.size() <= NF_Title) continue;
        bool stored = false;
        for (const QString& s : std::as_const(Records)) {
            const QStringList g = Fields(s);
            if (g.size() > NF_Key && g[NF_Key].trimmed() == f[NF_Key].trimmed()) stored = true;
        }
        if (stored) continue;
        QStringList copy = f;
        copy[NF_Number] = QString::number(Records.size() + 1);
        Records << copy.join(kNotif_Separator);
    }
    return Save();
}

bool TNotif_Store::Save() {
    if (!Loaded) return false;
    const QString path = File();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QByteArray bytes;
    for (const QString& r : std::as_const(Records)) bytes += r.toUtf8() + "\r\n";
    file.write(bytes);
    return file.commit();
}

TNotif_Store::TAdd_Result TNotif_Store::Add(const QString& title, const QString& text,
                                            const QString& date, const QString& key,
                                            const QString& link, const QString& kind) {
    TAdd_Result result;
    const QString k = Notif_Clean(key).trimmed();
    const QString cleanKind = Notif_Clean(kind);
    bool stored = false;
    for (int i = Records.size() - 1; i >= 0; --i) {
        QStringList f = Fields(Records[i]);
        if (f.size() <= NF_Key || f[NF_Key].trimmed() != k) continue;
        stored = true;
        if (f.size() > NF_Kind && f[NF_Kind] != cleanKind) {
            f[NF_Kind] = cleanKind;
            f[NF_Read] = QStringLiteral("0");
            Records[i] = f.join(kNotif_Separator);
            Save();
            result.Changed = i;
        }
    }
    if (stored) {
        result.Counted = cleanKind == u"send";
        return result;
    }
    QString l = Notif_Clean(link);
    if (l.isEmpty()) l = QStringLiteral("-");
    const QStringList f{QString::number(Records.size() + 1),
                        Notif_Clean(text).replace(u'_', u' '),
                        Notif_Clean(date),
                        QStringLiteral("0"),
                        l,
                        Notif_Clean(key),
                        cleanKind,
                        Notif_Clean(title)};
    Records << f.join(kNotif_Separator);
    Save();
    result.Added = true;
    result.Counted = cleanKind.isEmpty() || cleanKind == u"send" || cleanKind == u"Sys";
    return result;
}

QStringList TNotif_Store::Acknowledge(const QString& playerId) {
    QStringList lines, keys;
    for (int i = Records.size() - 1; i >= 0; --i) {
        QStringList f = Fields(Records[i]);
        if (f.size() <= NF_Kind) continue;
        if (f[NF_Kind] == u"send") {
            f[NF_Kind] = QStringLiteral("read");
            keys << f[NF_Key];
        } else if (f[NF_Kind] == u"Sys") {
            f[NF_Kind] = QStringLiteral("read");
            lines << QStringLiteral("READ_NOTIF ") + playerId + u' ' + f[NF_Key];
        } else {
            continue;
        }
        Records[i] = f.join(kNotif_Separator);
    }
    if (!keys.isEmpty()) lines << QStringLiteral("READ_NOTIF ") + playerId + u' ' + keys.join(u',');
    if (!lines.isEmpty()) Save();
    return lines;
}

bool TNotif_Store::Mark_Read(int index) {
    if (index < 0 || index >= Records.size()) return false;
    QStringList f = Fields(Records[index]);
    if (f.size() <= NF_Read || f[NF_Read] == u"1") return false;
    f[NF_Read] = QStringLiteral("1");
    Records[index] = f.join(kNotif_Separator);
    Save();
    return true;
}
