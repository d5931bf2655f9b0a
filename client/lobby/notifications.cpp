/*
 * Keeps one player's notifications as lines of separated fields and stores them in a text file.
 * Load names the player, reads the file and adds what came in earlier; Add, Acknowledge and
 * Mark_Read then change records and ask for a delayed save. A record's position is Base plus its
 * list index, and it stays the same when older records are dropped. The key index holds such
 * positions, so records, Base and index must change together. Save writes nothing while Loaded is
 * false.
 */
#include "client/lobby/notifications.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QCoreApplication>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

#include "platform/paths.h"

QString Notif_Folder() {
    return platform::ProgramFolder() + QStringLiteral("files/notifications/");
}

QString Notif_File_Name(const QString& folder, const QString& user) {
    // Percent-escaping keeps letters, digits and "-._~" only: no separator, no leading dot
    // run that could name a folder, and two different names never share a file.
    QString name = QString::fromLatin1(QUrl::toPercentEncoding(user, QByteArray(), "."));
    // A lone "%" cannot come from the encoding, where a percent sign becomes "%25", so no other
    // name shares this file.
    if (name.isEmpty()) name = QStringLiteral("%");
    QString f = folder;
    if (!f.isEmpty() && !f.endsWith(u'/')) f += u'/';
    return f + name + QStringLiteral("-Notifications.txt");
}

QString Notif_Clean(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Line breaks are control characters, so a cleaned field cannot split its record over two
    // lines of the file.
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
        // Three separators make four fields; shorter lines are skipped.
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
    // Slashes are trimmed on both sides and one is put back: "base/" and "/news" give "base/news".
    qsizetype start = 0;
    while (start < l.size() && l[start] == u'/') ++start;
    return b + u'/' + l.mid(start);
}

QString TNotif_Store::File() const {
    return Notif_File_Name(Folder.isEmpty() ? Notif_Folder() : Folder, User);
}

TNotif_Store::~TNotif_Store() {
    // A delayed save may still be waiting, and its timer will not outlive the store.
    if (save_queued_) Save();
}

void TNotif_Store::Index_All() {
    keys_.clear();
    next_number_ = 1;
    for (qsizetype i = 0; i < Records.size(); ++i) {
        const QStringList f = Fields(Records[i]);
        if (f.size() > NF_Key) keys_[f[NF_Key].trimmed()].append(Base + i);
        bool ok = false;
        const qint64 n = f.value(NF_Number).toLongLong(&ok);
        // A missing or unusable number counts as the line's place: 5, "x", 9 lead to 6, 6 and 10
        // as the next number.
        next_number_ = std::max(next_number_, (ok && n > 0 && n < (qint64(1) << 53) ? n : i + 1) + 1);
    }
}

void TNotif_Store::Append(const QString& record, const QString& key) {
    Records << record;
    keys_[key.trimmed()].append(Base + Records.size() - 1);
}

int TNotif_Store::Drop_Oldest() {
    int dropped = 0;
    while (Records.size() > std::max(Limit, 1)) {
        const QStringList f = Fields(Records.first());
        if (f.size() > NF_Key) {
            const QString k = f[NF_Key].trimmed();
            auto it = keys_.find(k);
            if (it != keys_.end()) {
                it->removeOne(Base);
                // Add takes a key found here for a repeated one, so an empty list must not stay
                // behind.
                if (it->isEmpty()) keys_.erase(it);
            }
        }
        Records.removeFirst();
        // Base rises as the list shrinks: a record at index 5 with Base 0 moves to index 4 with
        // Base 1, still position 5.
        ++Base;
        ++dropped;
    }
    return dropped;
}

void TNotif_Store::Set_Records(const QStringList& records) {
    // A longer file from an older client keeps its newest records.
    const int limit = std::max(Limit, 1);
    Records = records.size() > limit ? records.mid(records.size() - limit) : records;
    Base = 0;
    Index_All();
}

bool TNotif_Store::Load(const QString& user) {
    // Taken before anything is replaced. Once a player is loaded, the records are theirs and do
    // not move to the next one.
    const QStringList pending = Loaded ? QStringList() : Records;
    User = user;
    QFile file(File());
    QStringList records;
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            // With Loaded false, Save leaves the unreadable file alone, and the next Load takes
            // these records as pending again.
            Loaded = false;
            Set_Records(pending);
            return false;
        }
        records = Parse_Notif_File(file.readAll());
    }
    Set_Records(records);
    Loaded = true;
    // What arrived before the login joins the file, unless the file has it already.
    for (const QString& r : pending) {
        const QStringList f = Fields(r);
        if (f.size() <= NF_Title) continue;
        if (keys_.contains(f[NF_Key].trimmed())) continue;
        QStringList copy = f;
        // Numbers given before the login may clash with those in the file, so the record gets a
        // new one.
        copy[NF_Number] = QString::number(next_number_++);
        Append(copy.join(kNotif_Separator), f[NF_Key]);
    }
    Drop_Oldest();
    save_queued_ = false;
    return Save();
}

bool TNotif_Store::Save() {
    save_queued_ = false;
    if (!Loaded) return false;
    const QString path = File();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile replaces the old file at commit, so a failed write leaves the earlier contents in
    // place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QByteArray bytes;
    for (const QString& r : std::as_const(Records)) bytes += r.toUtf8() + "\r\n";
    file.write(bytes);
    return file.commit();
}

void TNotif_Store::Save_Soon() {
    if (!Loaded || save_queued_) return;
    // Without an application object there is no event loop to fire the timer, so the file is
    // written at once.
    if (!QCoreApplication::instance()) {
        Save();
        return;
    }
    save_queued_ = true;
    QTimer::singleShot(kSave_Delay_Ms, &save_guard_, [this] {
        // A direct Save in the meantime has cleared the flag, and the timer then does nothing.
        if (save_queued_) Save();
    });
}

TNotif_Store::TAdd_Result TNotif_Store::Add(const QString& title, const QString& text,
                                            const QString& date, const QString& key,
                                            const QString& link, const QString& kind) {
    TAdd_Result result;
    const QString k = Notif_Clean(key).trimmed();
    const QString cleanKind = Notif_Clean(kind);
    // A known key adds no record. If the kind differs, the stored record takes the new one and
    // becomes unread again.
    if (const auto it = keys_.constFind(k); it != keys_.constEnd()) {
        for (const qint64 position : *it) {
            const int i = Index(position);
            if (i < 0) continue;
            QStringList f = Fields(Records[i]);
            if (f.size() > NF_Kind && f[NF_Kind] != cleanKind) {
                f[NF_Kind] = cleanKind;
                f[NF_Read] = QStringLiteral("0");
                Records[i] = f.join(kNotif_Separator);
                Save_Soon();
                result.Changed = i;
            }
        }
        result.Counted = cleanKind == u"send";
        return result;
    }
    QString l = Notif_Clean(link);
    if (l.isEmpty()) l = QStringLiteral("-");
    // The order must match the NF_ field indexes used for reading.
    const QStringList f{QString::number(next_number_++),
                        Notif_Clean(text).replace(u'_', u' '),
                        Notif_Clean(date),
                        QStringLiteral("0"),
                        l,
                        Notif_Clean(key),
                        cleanKind,
                        Notif_Clean(title)};
    Append(f.join(kNotif_Separator), k);
    result.Dropped = Drop_Oldest();
    Save_Soon();
    result.Added = true;
    result.Counted = cleanKind.isEmpty() || cleanKind == u"send" || cleanKind == u"Sys";
    return result;
}

// Gives a line for each "Sys" record and one shared line for the "send" keys, newest first. With
// "send" keys a and the newer b, and "Sys" key c, the lines end in "c" and "b,a".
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
    if (!lines.isEmpty()) Save_Soon();
    return lines;
}

// True means that the record really changed, which tells the caller to redraw it.
bool TNotif_Store::Mark_Read(int index) {
    if (index < 0 || index >= Records.size()) return false;
    QStringList f = Fields(Records[index]);
    if (f.size() <= NF_Read || f[NF_Read] == u"1") return false;
    f[NF_Read] = QStringLiteral("1");
    Records[index] = f.join(kNotif_Separator);
    Save_Soon();
    return true;
}
