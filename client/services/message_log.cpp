#include "client/services/message_log.h"

#include <immintrin.h>

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStringEncoder>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/log_output.h"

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

QString Log_Stamp(const QDateTime& when, const QString& shortDateFormat) {
    const QLocale loc;
    const QString date = shortDateFormat.isEmpty() ? loc.toString(when.date(), QLocale::ShortFormat)
                                                   : loc.toString(when.date(), shortDateFormat);
    return date + QStringLiteral(", ") + loc.toString(when.time(), Time_Format());
}

namespace {

// Whether the text holds one of the words the masks look for, in any case: one pass, so that
// the lines that hold none (almost all) cost no pattern.
template <typename Char>
bool Might_Hold_Secret(const Char* p, qsizetype n) {
    static constexpr const char* kWords[] = {"login", "pass", "pwd", "token", "secret"};
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = char16_t(p[i] | 0x20);
        if (c != u'l' && c != u'p' && c != u't' && c != u's') continue;
        for (const char* w : kWords) {
            if (char16_t(w[0]) != c) continue;
            qsizetype k = 1;
            while (w[k] && i + k < n && char16_t(p[i + k] | 0x20) == char16_t(w[k])) ++k;
            if (!w[k]) return true;
        }
    }
    return false;
}

bool Might_Hold_Secret(QStringView text) {
    return Might_Hold_Secret(text.utf16(), text.size());
}

}  // namespace

namespace {

// The masks of a line that holds a secret word.
QString Mask_Matched(QString s) {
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

}  // namespace

QString Mask_Secrets(const QString& line) {
    return Might_Hold_Secret(line) ? Mask_Matched(line) : line;
}

namespace {

// Writes n ASCII characters to out, each control as "\x" and two hex digits as the console
// shows them; returns the end. The lines' two roads into the store escape alike.
template <typename Char>
char* Write_Escaped(const Char* p, qsizetype n, char* out) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned c = unsigned(p[i]);
        if (c < 0x20 || c == 0x7f) {
            *out++ = '\\';
            *out++ = 'x';
            *out++ = kHex[c >> 4];
            *out++ = kHex[c & 0xf];
        } else {
            *out++ = char(c);
        }
    }
    return out;
}

}  // namespace

// --- TLog_Lines --------------------------------------------------------------------------------

TLog_Lines::TLog_Lines(int capacity, QObject* parent)
    : QAbstractListModel(parent), capacity_(std::max(1, capacity)) {}

void TLog_Lines::Set_Short_Date_Format(const QString& format) {
    Settle();  // the lines before the change keep the stamps they came with
    dateFormat_ = format;
    stampSecond_ = -1;
}

const QString& TLog_Lines::Stamp_Now() {
    // time() reads the clock the kernel keeps for it: no system call per line.
    return Stamp_At(std::time(nullptr));
}

const QString& TLog_Lines::Stamp_At(std::time_t now) {
    if (now != stampSecond_) {
        stampSecond_ = now;
        stamp_ = Log_Stamp(QDateTime::fromSecsSinceEpoch(qint64(now)), dateFormat_);
        arrowSize_ = -1;
    }
    return stamp_;
}

char* TLog_Lines::Room(qsizetype size) {
    if (blocks_.empty() || blocks_.back().used + size > blocks_.back().size) {
        Block block;
        if (spare_.bytes && spare_.size >= size) {
            block = std::move(spare_);
            spare_ = {};
        } else {
            block.size = std::max<qsizetype>(kBlockBytes, size);
            block.bytes.reset(new char[size_t(block.size)]);  // written before it is read
        }
        block.used = 0;
        blocks_.push_back(std::move(block));
    }
    return blocks_.back().bytes.get() + blocks_.back().used;
}

void TLog_Lines::Commit(qsizetype size) {
    if (count_ == capacity_) {
        // Full: the oldest line makes room, and the blocks no line is in any more go (not
        // the last, which the new line is in).
        if (++first_ == capacity_) first_ = 0;
        --count_;
        changed_ = true;
        while (blocks_.size() > 1 && (count_ == 0 || lines_[size_t(first_)].block > firstBlock_)) {
            if (!spare_.bytes || blocks_.front().size > spare_.size)
                spare_ = std::move(blocks_.front());
            blocks_.pop_front();
            ++firstBlock_;
        }
    }
    if (lines_.empty()) lines_.resize(size_t(capacity_));
    Block& block = blocks_.back();
    // first_ + count_ is under twice the capacity: the ring's index costs no division.
    const int cap = capacity_;
    int slot = first_ + count_;
    if (slot >= cap) slot -= cap;
    lines_[size_t(slot)] = {firstBlock_ + qint64(blocks_.size()) - 1, block.used, size};
    ++count_;
    char* out = block.bytes.get() + block.used;
    block.used += size;
    // The ring was last written a fill ago: the room of the next lines is fetched now, while
    // the caller goes on, not when they are written.
    __builtin_prefetch(out + size + 128, 1, 3);
    __builtin_prefetch(out + size + 192, 1, 3);
    if (cap > 3) __builtin_prefetch(&lines_[size_t(slot + 3 < cap ? slot + 3 : slot + 3 - cap)], 1, 3);
    if (!publishQueued_) {
        publishQueued_ = true;
        QMetaObject::invokeMethod(this, &TLog_Lines::Publish, Qt::QueuedConnection);
    }
}

void TLog_Lines::End_Line(qsizetype size) {
    // The newest line is the last bytes of the last block: it gives back what it did not use.
    Line_Ref& ref = lines_[size_t((first_ + count_ - 1) % capacity_)];
    blocks_.back().used -= ref.size - size;
    ref.size = size;
}

void TLog_Lines::Append(const QString& line) {
    Settle();
    // Most lines are ASCII: their bytes are their characters, at their exact size.
    const char16_t* text = reinterpret_cast<const char16_t*>(line.utf16());
    const qsizetype n = line.size();
    qsizetype ascii = 0;
    while (ascii < n && text[ascii] < 0x80) ++ascii;
    if (ascii == n) {
        char* out = New_Line(n);
        for (qsizetype i = 0; i < n; ++i) out[i] = char(text[i]);
    } else {
        QStringEncoder utf8(QStringEncoder::Utf8);
        char* out = New_Line(utf8.requiredSpace(n));
        End_Line(utf8.appendToBuffer(out, line) - out);
    }
}

void TLog_Lines::Append_Escaped(QStringView text, QStringView tail) {
    Settle();
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype controls = 0;
    char16_t high = 0;
    for (qsizetype i = 0; i < n; ++i) {
        high |= p[i] & 0xff80;
        controls += (p[i] < 0x20) | (p[i] == 0x7f);
    }
    if (high) {
        // Rare: the general escape, then the encoder.
        QString clean = platform::Clean_Log_Text(text.toString());
        Append(clean.append(tail));
        return;
    }
    // ASCII: escaped straight into the store.
    char* out = Write_Escaped(p, n, New_Line(n + 3 * controls + tail.size()));
    for (const QChar c : tail) *out++ = char(c.unicode());  // the cut's note: ASCII
}

QString TLog_Lines::Line(int i) const {
    Settle();
    if (i < 0 || i >= count_) return {};
    const Line_Ref& ref = lines_[size_t((first_ + i) % capacity_)];
    return QString::fromUtf8(blocks_[size_t(ref.block - firstBlock_)].bytes.get() + ref.offset,
                             ref.size);
}

void TLog_Lines::Set_Capacity(int capacity) {
    pending_.clear();  // dropped with the lines before them
    beginResetModel();
    capacity_ = std::max(1, capacity);
    lines_.clear();
    blocks_.clear();
    spare_ = {};
    firstBlock_ = 0;
    first_ = count_ = shown_ = 0;
    changed_ = false;
    endResetModel();
}

void TLog_Lines::Clear() {
    Set_Capacity(capacity_);
}

void TLog_Lines::Publish() {
    Settle();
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

QString Log_Stamp_Now() {
    return Store ? Store->Stamp_Now() : Log_Stamp(QDateTime::currentDateTime());
}

namespace {

// The general way: masks by pattern, cuts, the full escape and the encoder.
void Add_Joined(const QString& line, TLog_Lines* to) {
    const bool cut = line.size() > kMaxLogLineChars;
    QStringView body = cut ? QStringView(line).first(kMaxLogLineChars) : QStringView(line);
    QString masked;
    if (Might_Hold_Secret(body)) {
        masked = Mask_Matched(body.toString());
        body = masked;
    }
    // Received lines are shown escaped, as on the console: the log is the one view of them as
    // they came.
    if (cut)
        to->Append_Escaped(body, QStringLiteral(" ... (") + QString::number(line.size()) +
                                     QStringLiteral(" characters)"));
    else
        to->Append_Escaped(body);
}

}  // namespace

#ifdef ZENTAK_LOG_BOTH_PATHS
bool Log_Avx2_Allowed = true;  // the fuzz target's build tries both ways
#endif

namespace {

// Sixteen characters as bytes to out; any gathers their bits, ctl marks the controls (and
// the characters past ASCII, which any tells apart).
inline void Ascii_Sixteen(const char16_t* p, char* out, __m128i& any, __m128i& ctl) {
    const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
    any = _mm_or_si128(any, _mm_or_si128(v0, v1));
    const __m128i b = _mm_packus_epi16(v0, v1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), b);
    ctl = _mm_or_si128(ctl, _mm_or_si128(_mm_cmplt_epi8(b, _mm_set1_epi8(0x20)),
                                         _mm_cmpeq_epi8(b, _mm_set1_epi8(0x7f))));
}

// Copies n characters as bytes to out (16 bytes of room past n); false when one is not ASCII.
// controls is set when one is a control character. A line past its last full sixteen reads
// its last sixteen again, so no character goes alone: the log copies every line of a burst.
bool Ascii_Bytes(const char16_t* p, qsizetype n, char* out, bool& controls) {
    __m128i any = _mm_setzero_si128();
    __m128i ctl = _mm_setzero_si128();
    if (n >= 16) {
        for (qsizetype i = 0; i + 16 < n; i += 16) Ascii_Sixteen(p + i, out + i, any, ctl);
        Ascii_Sixteen(p + n - 16, out + n - 16, any, ctl);
    } else if (n > 0) {
        char16_t sixteen[16];
        std::fill(sixteen, sixteen + 16, u' ');
        std::memcpy(sixteen, p, size_t(n) * sizeof(char16_t));
        Ascii_Sixteen(sixteen, out, any, ctl);
    }
    const __m128i high = _mm_and_si128(any, _mm_set1_epi16(short(0xff80)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xffff) return false;
    controls |= _mm_movemask_epi8(ctl) != 0;
    return true;
}

// Whether a secret word starts at b (lower or upper case), b having 8 readable bytes.
inline bool Secret_Word_At(const char* b) {
    std::uint64_t x;
    std::memcpy(&x, b, 8);
    x |= 0x2020202020202020u;
    constexpr auto word = [](const char* w) {
        std::uint64_t v = 0, m = 0;
        for (int k = 0; w[k]; ++k) {
            v |= std::uint64_t(std::uint8_t(w[k])) << (8 * k);
            m |= std::uint64_t(0xff) << (8 * k);
        }
        return std::pair{v, m};
    };
    static constexpr std::pair<std::uint64_t, std::uint64_t> kWords[] = {
        word("login"), word("pass"), word("pwd"), word("token"), word("secret")};
    bool hit = false;
    for (const auto& [v, m] : kWords) hit |= ((x ^ v) & m) == 0;
    return hit;
}

// Might_Hold_Secret of ASCII bytes followed by 17 zero bytes: only where two letters begin a
// secret word ("lo", "pa", "pw", "to", "se") are the words compared.
bool Bytes_Might_Hold_Secret(const char* b, qsizetype n) {
    const __m128i lower = _mm_set1_epi8(0x20);
    const auto is = [](__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
    for (qsizetype i = 0; i < n; i += 16) {
        const __m128i a =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)), lower);
        const __m128i c =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 1)), lower);
        const __m128i o = is(c, 'o');
        const __m128i m = _mm_or_si128(
            _mm_or_si128(_mm_and_si128(is(a, 'l'), o), _mm_and_si128(is(a, 't'), o)),
            _mm_or_si128(_mm_and_si128(is(a, 'p'), _mm_or_si128(is(c, 'a'), is(c, 'w'))),
                         _mm_and_si128(is(a, 's'), is(c, 'e'))));
        // The zero bytes past n begin no pair.
        for (unsigned mask = unsigned(_mm_movemask_epi8(m)); mask; mask &= mask - 1)
            if (Secret_Word_At(b + i + __builtin_ctz(mask))) return true;
    }
    return false;
}

// The same two with 32 bytes at a time, where the processor has AVX2: a burst's lines go
// through them one after the other.
__attribute__((target("avx2"))) inline void Ascii_Thirty_Two(const char16_t* p, char* out,
                                                               __m256i& any, __m256i& ctl) {
    const __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 16));
    any = _mm256_or_si256(any, _mm256_or_si256(v0, v1));
    // The pack works in halves: its quarters come back in order 0, 2, 1, 3.
    const __m256i b = _mm256_permute4x64_epi64(_mm256_packus_epi16(v0, v1), 0xd8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), b);
    ctl = _mm256_or_si256(ctl, _mm256_or_si256(_mm256_cmpgt_epi8(_mm256_set1_epi8(0x20), b),
                                               _mm256_cmpeq_epi8(b, _mm256_set1_epi8(0x7f))));
}

__attribute__((target("avx2"))) bool Ascii_Bytes_Avx2(const char16_t* p, qsizetype n, char* out,
                                                      bool& controls) {
    if (n < 32) return Ascii_Bytes(p, n, out, controls);
    __m256i any = _mm256_setzero_si256();
    __m256i ctl = _mm256_setzero_si256();
    for (qsizetype i = 0; i + 32 < n; i += 32) Ascii_Thirty_Two(p + i, out + i, any, ctl);
    Ascii_Thirty_Two(p + n - 32, out + n - 32, any, ctl);
    const __m256i high = _mm256_and_si256(any, _mm256_set1_epi16(short(0xff80)));
    if (!_mm256_testz_si256(high, high)) return false;
    controls |= !_mm256_testz_si256(ctl, ctl);
    return true;
}

// Bytes_Might_Hold_Secret with 33 zero bytes after the text.
__attribute__((target("avx2"))) bool Bytes_Might_Hold_Secret_Avx2(const char* b, qsizetype n) {
    const __m256i lower = _mm256_set1_epi8(0x20);
    for (qsizetype i = 0; i < n; i += 32) {
        const __m256i a =
            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i)), lower);
        const __m256i c =
            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i + 1)), lower);
        const __m256i o = _mm256_cmpeq_epi8(c, _mm256_set1_epi8('o'));
        const __m256i m = _mm256_or_si256(
            _mm256_and_si256(_mm256_or_si256(_mm256_cmpeq_epi8(a, _mm256_set1_epi8('l')),
                                             _mm256_cmpeq_epi8(a, _mm256_set1_epi8('t'))),
                             o),
            _mm256_or_si256(
                _mm256_and_si256(_mm256_cmpeq_epi8(a, _mm256_set1_epi8('p')),
                                 _mm256_or_si256(_mm256_cmpeq_epi8(c, _mm256_set1_epi8('a')),
                                                 _mm256_cmpeq_epi8(c, _mm256_set1_epi8('w')))),
                _mm256_and_si256(_mm256_cmpeq_epi8(a, _mm256_set1_epi8('s')),
                                 _mm256_cmpeq_epi8(c, _mm256_set1_epi8('e')))));
        for (unsigned mask = unsigned(_mm256_movemask_epi8(m)); mask; mask &= mask - 1)
            if (Secret_Word_At(b + i + __builtin_ctz(mask))) return true;
    }
    return false;
}

bool Has_Avx2() {
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
#ifdef ZENTAK_LOG_BOTH_PATHS
    return avx2 && Log_Avx2_Allowed;
#else
    return avx2;
#endif
}

bool Is_Letter(char c) {
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}

}  // namespace

bool TLog_Lines::Add_Plain(const char* prefix, qsizetype prefixSize, QStringView text) {
    // Almost every line is ASCII, short and free of secret words: its text is copied once,
    // behind the prefix, into the store's room for it, looked over there for secret words and
    // made a line. Room past the text holds the zeros the search reads. A prefix of up to 32
    // bytes (read from 32 readable ones) goes first in one piece, the text over its tail.
    const qsizetype n = text.size();
    if (n > kMaxLogLineChars - prefixSize) return false;  // cut
    char* out = Room(prefixSize + n + 48);
    char* body = out + prefixSize;
    const bool shortPrefix = prefixSize > 0 && prefixSize <= 32;
    if (shortPrefix) std::memcpy(out, prefix, 32);
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    bool controls = false;
    const bool avx2 = Has_Avx2();
    if (!(avx2 ? Ascii_Bytes_Avx2(p, n, body, controls) : Ascii_Bytes(p, n, body, controls)))
        return false;
    std::memset(body + n, 0, 33);
    if (avx2 ? Bytes_Might_Hold_Secret_Avx2(body, n) : Bytes_Might_Hold_Secret(body, n))
        return false;
    if (!shortPrefix) std::memcpy(out, prefix, size_t(prefixSize));
    if (!controls) {
        Commit(prefixSize + n);
        return true;
    }
    // Rare: the controls' escapes make the line longer than its room.
    char bytes[kMaxLogLineChars];
    std::memcpy(bytes, body, size_t(n));
    qsizetype escapes = 0;
    for (qsizetype i = 0; i < n; ++i) escapes += bytes[i] < 0x20 || bytes[i] == 0x7f;
    out = Room(prefixSize + n + 3 * escapes);
    std::memcpy(out, prefix, size_t(prefixSize));
    Write_Escaped(bytes, n, out + prefixSize);
    Commit(prefixSize + n + 3 * escapes);
    return true;
}

bool TLog_Lines::Same_Arrow(QStringView arrow) const {
    const qsizetype n = arrow.size();
    if (n != arrowSize_) return false;
    const char16_t* a = reinterpret_cast<const char16_t*>(arrow.utf16());
    if (n < 4) return std::memcmp(a, arrow_, size_t(n) * sizeof(char16_t)) == 0;
    // Four to eight characters: the first four and the last four.
    std::uint64_t x[4];
    std::memcpy(&x[0], a, 8);
    std::memcpy(&x[1], arrow_, 8);
    std::memcpy(&x[2], a + n - 4, 8);
    std::memcpy(&x[3], arrow_ + n - 4, 8);
    return x[0] == x[1] && x[2] == x[3];
}

void TLog_Lines::Add_Stamped(QStringView arrow, QStringView text) {
    Settle();
    Write_Stamped(std::time(nullptr), arrow, text);
}

void TLog_Lines::Add_Stamped(const QString& arrow, const QString& text) {
    // The log's work for a batch runs in one go, not between every two lines' own: its code and
    // its store stay in the caches while it runs, and out of the way of the lines' handlers.
    pending_.push_back({arrow, text, std::time(nullptr)});
    if (pending_.size() >= kBatchLines) {
        Write_Pending();
    } else if (!publishQueued_) {
        publishQueued_ = true;
        QMetaObject::invokeMethod(this, &TLog_Lines::Publish, Qt::QueuedConnection);
    }
}

void TLog_Lines::Write_Pending() {
    writing_.swap(pending_);
    for (const Pending& p : writing_) Write_Stamped(p.second, p.arrow, p.text);
    writing_.clear();  // its room is kept
}

void TLog_Lines::Write_Stamped(std::time_t second, QStringView arrow, QStringView text) {
    const QString& stamp = Stamp_At(second);
    if (!Same_Arrow(arrow)) {
        // A new arrow (or stamp, which forgets the arrow): the prefix is looked over once. One
        // that is not plain sends its lines the general way; one ending in a letter could begin
        // a secret word that the text ends.
        arrowSize_ = arrow.size() <= kArrowChars ? arrow.size() : -1;  // a long one: never same
        if (arrowSize_ > 0)
            std::memcpy(arrow_, arrow.utf16(), size_t(arrowSize_) * sizeof(char16_t));
        QString joined = stamp;
        joined.append(arrow);
        const qsizetype n = joined.size();
        prefix_.resize(n + 32);
        bool controls = false;
        prefixPlain_ = n <= kMaxLogLineChars &&
                       Ascii_Bytes(reinterpret_cast<const char16_t*>(joined.utf16()), n,
                                   prefix_.data(), controls) &&
                       !controls;
        // Zeros past the prefix: the search reads 17 of them, Add_Plain 32 bytes of a short one.
        std::memset(prefix_.data() + n, 0, 32);
        prefixPlain_ = prefixPlain_ && !Bytes_Might_Hold_Secret(prefix_.data(), n) &&
                       (n == 0 || !Is_Letter(prefix_[n - 1]));
        prefixSize_ = n;
    }
    if (prefixPlain_ && Add_Plain(prefix_.constData(), prefixSize_, text)) return;
    Add_Line({stamp, arrow, text});
}

void TLog_Lines::Add_Line(std::initializer_list<QStringView> parts) {
    Settle();
    if (parts.size() == 1 && Add_Plain("", 0, *parts.begin())) return;
    QString line;
    for (const QStringView part : parts) line.append(part);
    if (parts.size() == 1 || !Add_Plain("", 0, line)) Add_Joined(line, this);
}

void Log_Add_Line(const QString& line, TLog_Lines* to) {
    if (!to) to = Store;
    if (to) to->Add_Line({line});
}

void Log_Note(const QString& text) {
    // Stamped as a received line is: a flood's notes join its lines' batches.
    if (Store) Store->Add_Stamped(QStringLiteral(" !! "), text);
}

void Log_Note_Once(const char* kind, const QString& text) {
    static QSet<QByteArray> noted;
    if (!Store || noted.contains(kind)) return;
    noted.insert(kind);
    Log_Note(text + QStringLiteral(" (noted once)"));
}
