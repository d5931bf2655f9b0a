/*
 * Saves and loads a table's history as three text files: hands, stats and chat. Each file has a
 * header line with magic word, format version, part word and set id, then a record count, one
 * tab-separated line per record and a closing "end". Save_History_Set gives all three files one
 * fresh id, and Load_History_Set uses it to refuse files from different saves. Encode_History_Part
 * and Decode_History_Part mirror each other, so a change of format touches both and
 * History_File_Version.
 */
#include "client/table/hand_history_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUuid>
#include <limits>
#include <memory>

namespace {

const QByteArray kMagic = QByteArrayLiteral("ZentakHandHistory");
// Larger files are not ours; reading them whole would only cost memory.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

QByteArray Part_Word(THistoryPart part) {
    switch (part) {
        case THistoryPart::Hands:
            return QByteArrayLiteral("hands");
        case THistoryPart::Stats:
            return QByteArrayLiteral("stats");
        case THistoryPart::Chat:
            break;
    }
    return QByteArrayLiteral("chat");
}

// Tabs and line ends inside a field would split it; the backslash escapes them.
QByteArray Escape(const QString& text) {
    QByteArray out;
    for (const char c : text.toUtf8()) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Reverses Escape in one pass from left to right, so an escaped backslash followed by the letter n
// stays those two characters and does not become a line end. An unknown escape or a lone backslash
// at the end fails.
bool Unescape(const QByteArray& field, QString* text) {
    QByteArray raw;
    raw.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        char c = field[i];
        if (c == '\\') {
            if (++i == field.size()) return false;
            switch (field[i]) {
                case '\\':
                    c = '\\';
                    break;
                case 't':
                    c = '\t';
                    break;
                case 'n':
                    c = '\n';
                    break;
                case 'r':
                    c = '\r';
                    break;
                default:
                    return false;
            }
        }
        raw += c;
    }
    // Stateless makes a UTF-8 sequence cut off at the end count as an error. The assignment below
    // runs the decoding, so hasError is asked only after it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *text = utf8.decode(raw);
    return !utf8.hasError();
}

// Accepts plain digits only, so signs and spaces fail. Ten digits are enough for the largest int,
// 2147483647; 9999999999 passes the length test, fits in 64 bits and is refused by the range test.
bool Number(const QByteArray& field, int* value) {
    if (field.isEmpty() || field.size() > 10) return false;
    for (const char c : field)
        if (c < '0' || c > '9') return false;
    bool ok = false;
    const qint64 v = field.toLongLong(&ok);
    if (!ok || v > std::numeric_limits<int>::max()) return false;
    *value = int(v);
    return true;
}

// Admits the form QUuid writes without braces: 36 characters of lower-case hex digits and dashes.
bool Valid_Set_Id(const QByteArray& id) {
    if (id.isEmpty() || id.size() > 64) return false;
    for (const char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-')) return false;
    return true;
}

QByteArray Row_Line(const THistoryRow& r) {
    return Escape(r.Dealer) + '\t' + Escape(r.Player) + '\t' + Escape(r.Game) + '\t' +
           Escape(r.Comment) + '\t' + QByteArray::number(r.IdOrder);
}

// Returns false in every case, so a caller can report and leave in one statement; error may be
// null.
bool Fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

}  // namespace

QByteArray Encode_History_Part(THistoryPart part, const QString& setId, const THistorySet& set) {
    QByteArray out = kMagic + ' ' + QByteArray::number(History_File_Version) + ' ' +
                     Part_Word(part) + ' ' + setId.toLatin1() + '\n';
    QList<QByteArray> lines;
    if (part == THistoryPart::Stats) {
        for (const THistoryStat& s : set.Stats)
            lines << Escape(s.PlayerHistory) + '\t' + Escape(s.GameHistory) + '\t' +
                         QByteArray::number(s.Quantity);
    } else {
        for (const THistoryRow& r : part == THistoryPart::Hands ? set.Hands : set.Chat)
            lines << Row_Line(r);
    }
    // The count and the "end" line let the decoder notice missing records even when the file stops
    // at a line end.
    out += QByteArray::number(lines.size()) + '\n';
    for (const QByteArray& l : lines) out += l + '\n';
    out += "end\n";
    return out;
}

// Checks the whole file before handing anything over, so a failure leaves setId and set untouched;
// either may be null. An empty expectedSetId accepts any valid id.
bool Decode_History_Part(const QByteArray& bytes, THistoryPart part, const QString& expectedSetId,
                         QString* setId, THistorySet* set, QString* error) {
    if (!bytes.endsWith('\n')) return Fail(error, QStringLiteral("the file is cut short"));
    // The final line end is dropped first, or split would add an empty last line and "end" would
    // not be last.
    QList<QByteArray> lines = bytes.left(bytes.size() - 1).split('\n');
    if (lines.size() < 3) return Fail(error, QStringLiteral("the file is cut short"));

    const QList<QByteArray> head = lines[0].split(' ');
    if (head.size() != 4 || head[0] != kMagic)
        return Fail(error, QStringLiteral("not a hand-history file"));
    int version = 0;
    if (!Number(head[1], &version)) return Fail(error, QStringLiteral("no format version"));
    if (version != History_File_Version)
        return Fail(error, QStringLiteral("format version %1 is not known").arg(version));
    if (head[2] != Part_Word(part))
        return Fail(error, QStringLiteral("the file holds another part of a set"));
    if (!Valid_Set_Id(head[3])) return Fail(error, QStringLiteral("no set id"));
    const QString id = QString::fromLatin1(head[3]);
    if (!expectedSetId.isEmpty() && id != expectedSetId)
        return Fail(error, QStringLiteral("the file belongs to another set"));

    int count = 0;
    // Three lines are not records: the header, the count and "end". A file with 2 records has 5
    // lines, and an empty part has 3 with a count of 0.
    if (!Number(lines[1], &count) || qsizetype(count) != lines.size() - 3 || lines.last() != "end")
        return Fail(error, QStringLiteral("the record count does not match"));

    QList<THistoryRow> rows;
    QList<THistoryStat> stats;
    // Records start at line index 2, so i - 1 numbers them from 1 in the error texts.
    for (qsizetype i = 2; i < lines.size() - 1; ++i) {
        // Splitting comes before unescaping: a tab inside a field is still written as an escape
        // here, so each real tab is a separator.
        const QList<QByteArray> f = lines[i].split('\t');
        if (part == THistoryPart::Stats) {
            THistoryStat s;
            if (f.size() != 3 || !Unescape(f[0], &s.PlayerHistory) ||
                !Unescape(f[1], &s.GameHistory) || !Number(f[2], &s.Quantity))
                return Fail(error, QStringLiteral("record %1 is damaged").arg(i - 1));
            stats << s;
        } else {
            THistoryRow r;
            if (f.size() != 5 || !Unescape(f[0], &r.Dealer) || !Unescape(f[1], &r.Player) ||
                !Unescape(f[2], &r.Game) || !Unescape(f[3], &r.Comment) ||
                !Number(f[4], &r.IdOrder))
                return Fail(error, QStringLiteral("record %1 is damaged").arg(i - 1));
            rows << r;
        }
    }
    if (setId) *setId = id;
    if (set) {
        if (part == THistoryPart::Hands) set->Hands = rows;
        if (part == THistoryPart::Stats) set->Stats = stats;
        if (part == THistoryPart::Chat) set->Chat = rows;
    }
    return true;
}

bool Save_History_Set(const QString& f, const THistorySet& set, QString* error) {
    if (f.isEmpty()) return Fail(error, QStringLiteral("no file name"));
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const THistoryPart parts[] = {THistoryPart::Hands, THistoryPart::Stats, THistoryPart::Chat};
    // The names differ only by a suffix: "game.txt" goes with "game.txt2" and "game.txt3".
    const QString names[] = {f, f + u'2', f + u'3'};
    std::unique_ptr<QSaveFile> files[3];
    for (int i = 0; i < 3; ++i) {
        files[i] = std::make_unique<QSaveFile>(names[i]);
        const QByteArray bytes = Encode_History_Part(parts[i], id, set);
        // Leaving here destroys the QSaveFile objects uncommitted, which discards their temporary
        // files and keeps the old history.
        if (!files[i]->open(QIODevice::WriteOnly) || files[i]->write(bytes) != bytes.size())
            return Fail(error, names[i] + QStringLiteral(": ") + files[i]->errorString());
    }
    // Only now is any old file replaced.
    for (int i = 0; i < 3; ++i)
        if (!files[i]->commit())
            return Fail(error, names[i] + QStringLiteral(": ") + files[i]->errorString());
    return true;
}

std::optional<THistorySet> Load_History_Set(const QString& f, QString* error) {
    THistorySet set;
    QString id;
    const THistoryPart parts[] = {THistoryPart::Hands, THistoryPart::Stats, THistoryPart::Chat};
    const QString names[] = {f, f + u'2', f + u'3'};
    for (int i = 0; i < 3; ++i) {
        // The first file is required; a missing second or third leaves its list empty.
        if (i > 0 && !QFileInfo::exists(names[i])) continue;  // what exists is read
        QFile file(names[i]);
        if (!file.open(QIODevice::ReadOnly)) {
            Fail(error, names[i] + QStringLiteral(": ") + file.errorString());
            return std::nullopt;
        }
        // The size is tested before readAll brings the whole file into memory.
        if (file.size() > kMaxFileSize) {
            Fail(error, names[i] + QStringLiteral(": the file is too large"));
            return std::nullopt;
        }
        QString why;
        // The id serves as both expectation and result. It is empty for the first file, which sets
        // it, and the later files must then match it.
        if (!Decode_History_Part(file.readAll(), parts[i], id, &id, &set, &why)) {
            Fail(error, names[i] + QStringLiteral(": ") + why);
            return std::nullopt;
        }
    }
    return set;
}
