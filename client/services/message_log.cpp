#include "client/services/message_log.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStringEncoder>
#include <algorithm>

#include "platform/log_output.h"

QString Short_Date_Format;

QString Pad_Number(int value, int width) {
    if (width <= 0) return {};
    return (QString(width, u'0') + QString::number(value)).right(width);
}

namespace {

// The long time format without its time-zone part, as the original platform shows it.
const QString& Time_Format() {
    static const QString format = [] {
        QString time = QLocale().timeFormat(QLocale::LongFormat);
        time.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")))
            .replace(QStringLiteral("  "), QStringLiteral(" "));
        return time.trimmed();
    }();
    return format;
}

}  // namespace

QString Log_Stamp(const QDateTime& when) {
    const QLocale loc;
    // After the balancer the program-wide short date format is "d/MMM/yyyy".
    const QString date = Short_Date_Format.isEmpty()
                             ? loc.toString(when.date(), QLocale::ShortFormat)
                             : loc.toString(when.date(), Short_Date_Format);
    return date + QStringLiteral(", ") + loc.toString(when.time(), Time_Format());
}

QString Log_Stamp_Now() {
    static qint64 second = -1;
    static QString format;
    static QString stamp;
    const qint64 now = QDateTime::currentMSecsSinceEpoch() / 1000;
    if (now != second || format != Short_Date_Format) {
        second = now;
        format = Short_Date_Format;
        stamp = Log_Stamp(QDateTime::fromSecsSinceEpoch(now));
    }
    return stamp;
}

namespace {

// Whether the text holds one of the words the masks look for, in any case: one pass, so that
// the lines that hold none (almost all) cost no pattern.
bool Might_Hold_Secret(QStringView text) {
    static constexpr const char* kWords[] = {"login", "pass", "pwd", "token", "secret"};
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i] | 0x20;
        if (c != u'l' && c != u'p' && c != u't' && c != u's') continue;
        for (const char* w : kWords) {
            if (char16_t(w[0]) != c) continue;
            qsizetype k = 1;
            while (w[k] && i + k < n && (p[i + k] | 0x20) == char16_t(w[k])) ++k;
            if (!w[k]) return true;
        }
    }
    return false;
}

}  // namespace

QString Mask_Secrets(const QString& line) {
    if (!Might_Hold_Secret(line)) return line;
    QString s = line;
    static const QRegularExpression login(QStringLiteral("(^|\\s)LOGIN(\\s+\\S.*)$"));
    const QRegularExpressionMatch m = login.match(s);
    if (m.hasMatch()) s = s.left(m.capturedStart(2)) + QStringLiteral(" ***");
    static const QRegularExpression secret(
        QStringLiteral(
            "([A-Za-z0-9_]*(?:pass|pwd|token|secret)[A-Za-z0-9_]*\\s*[=:]\\s*)[^\\s&;,]+"),
        QRegularExpression::CaseInsensitiveOption);
    s.replace(secret, QStringLiteral("\\1***"));
    return s;
}

// --- TLog_Lines --------------------------------------------------------------------------------

TLog_Lines::TLog_Lines(int capacity, QObject* parent)
    : QAbstractListModel(parent), capacity_(std::max(1, capacity)) {}

void TLog_Lines::Append(const QString& line) {
    QByteArray* slot;
    if (count_ < capacity_) {
        if (ring_.empty()) ring_.reserve(size_t(capacity_));
        if (int(ring_.size()) < capacity_) ring_.emplace_back();
        slot = &ring_[size_t((first_ + count_) % capacity_)];
        ++count_;
    } else {
        // Full: the oldest line makes room.
        slot = &ring_[size_t(first_)];
        first_ = (first_ + 1) % capacity_;
        changed_ = true;
    }
    // Encoded into the slot's own buffer, which a full ring reuses without allocating. Most
    // lines are ASCII: their bytes are their characters, at their exact size.
    const char16_t* text = reinterpret_cast<const char16_t*>(line.utf16());
    const qsizetype n = line.size();
    qsizetype ascii = 0;
    while (ascii < n && text[ascii] < 0x80) ++ascii;
    if (ascii == n) {
        slot->resize(n);
        char* out = slot->data();
        for (qsizetype i = 0; i < n; ++i) out[i] = char(text[i]);
    } else {
        QStringEncoder utf8(QStringEncoder::Utf8);
        slot->resize(utf8.requiredSpace(n));
        char* end = utf8.appendToBuffer(slot->data(), line);
        slot->truncate(end - slot->constData());
    }
    if (!publishQueued_) {
        publishQueued_ = true;
        QMetaObject::invokeMethod(this, &TLog_Lines::Publish, Qt::QueuedConnection);
    }
}

QString TLog_Lines::Line(int i) const {
    if (i < 0 || i >= count_) return {};
    return QString::fromUtf8(ring_[size_t((first_ + i) % capacity_)]);
}

void TLog_Lines::Set_Capacity(int capacity) {
    beginResetModel();
    capacity_ = std::max(1, capacity);
    ring_.clear();
    first_ = count_ = shown_ = 0;
    changed_ = false;
    endResetModel();
}

void TLog_Lines::Clear() {
    Set_Capacity(capacity_);
}

void TLog_Lines::Publish() {
    publishQueued_ = false;
    if (count_ > shown_) {
        beginInsertRows(QModelIndex(), shown_, count_ - 1);
        shown_ = count_;
        endInsertRows();
    }
    if (changed_ && count_ > 0) {
        changed_ = false;
        emit dataChanged(index(0), index(count_ - 1));
    }
}

int TLog_Lines::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_;
}

QVariant TLog_Lines::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return Line(index.row());
}

namespace {
TLog_Lines* Store = nullptr;
}  // namespace

void Set_Message_Log(TLog_Lines* lines) {
    Store = lines;
}

TLog_Lines* Message_Log() {
    return Store;
}

void Log_Add_Line(const QString& line, TLog_Lines* to) {
    if (!to) to = Store;
    if (!to) return;
    if (line.size() > kMaxLogLineChars)
        to->Append(platform::Clean_Log_Text(Mask_Secrets(line.left(kMaxLogLineChars))) +
                      QStringLiteral(" ... (") + QString::number(line.size()) +
                      QStringLiteral(" characters)"));
    else
        // Received lines are shown escaped, as on the console: the log is the one view of them as
        // they came.
        to->Append(platform::Clean_Log_Text(Mask_Secrets(line)));
}

void Log_Note(const QString& text) {
    if (Store) Log_Add_Line(Log_Stamp_Now() + QStringLiteral(" !! ") + text);
}

void Log_Note_Once(const char* kind, const QString& text) {
    static QSet<QByteArray> noted;
    if (!Store || noted.contains(kind)) return;
    noted.insert(kind);
    Log_Note(text + QStringLiteral(" (noted once)"));
}
