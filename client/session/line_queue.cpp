#include "client/session/line_queue.h"

#include <cstring>
#include <utility>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Room kept for pieces read into again: a few takes' worth.
constexpr size_t kSparePieces = 4;
// A line appended on its own joins the last piece while that is smaller than this.
constexpr qsizetype kJoinBytes = 64 * 1024;

}  // namespace

bool Is_Game_Keep_Alive(QByteArrayView line) {
    // Most lines end at their first byte. A byte that is not ASCII never decodes to an ASCII
    // character, so the bytes answer as the decoded text would.
    if (line.size() < 4 || line[0] != 'P') return false;
    if (std::memcmp(line.data(), "PING", 4) != 0 && std::memcmp(line.data(), "PONG", 4) != 0)
        return false;
    return line.size() == 4 || line[4] == ' ';
}

void TLine_Queue::TPiece::Reset() {
    text.resize(0);  // its room is kept
    ends.clear();
    alive.clear();
    next = 0;
    alive_next = 0;
}

TLine_Queue::TPiece& TLine_Queue::Open_Piece(qsizetype bytes) {
    if (spare_.empty()) {
        pieces_.emplace_back();
    } else {
        pieces_.push_back(std::move(spare_.back()));
        spare_.pop_back();
    }
    TPiece& p = pieces_.back();
    if (p.text.capacity() < bytes) p.text.reserve(bytes);
    return p;
}

void TLine_Queue::Pop_Front() {
    TPiece p = std::move(pieces_.front());
    pieces_.pop_front();
    if (spare_.size() < kSparePieces) {
        p.Reset();
        spare_.push_back(std::move(p));
    }
}

void TLine_Queue::append(const QString& line) {
    if (line.isEmpty()) return;
    const QByteArray bytes = line.toUtf8();
    TPiece* p = pieces_.empty() ? nullptr : &pieces_.back();
    if (!p || p->text.size() >= kJoinBytes) p = &Open_Piece(bytes.size() + 1);
    p->text.append(bytes).append('\n');
    const qsizetype index = qsizetype(p->ends.size());
    p->ends.push_back(quint32(p->text.size()));
    if (Is_Game_Keep_Alive(bytes)) p->alive.push_back({index, false});
    ++live_;
}

qint64 TLine_Queue::Append(const Received_Lines& lines, QStringList* overtaking,
                           qsizetype backlog) {
    const qsizetype n = lines.size();
    if (n == 0) return 0;
    TPiece& p = Open_Piece(lines.text.size());
    // One look at each line's length and first bytes: an empty line or a keep-alive line that
    // overtakes makes the exception; otherwise the text is copied whole.
    bool whole = true;
    for (qsizetype i = 0; i < n && whole; ++i) {
        const QByteArrayView line = lines.Line(i);
        if (line.isEmpty())
            whole = false;
        else if (Is_Game_Keep_Alive(line)) {
            if (overtaking && live_ + i >= backlog)
                whole = false;
            else
                p.alive.push_back({i, false});
        }
    }
    qint64 queued = 0;
    if (whole) {
        const qsizetype bytes = qsizetype(lines.ends.back());
        p.text.append(lines.text.constData(), bytes);
        p.ends.assign(lines.ends.begin(), lines.ends.begin() + std::ptrdiff_t(n));
        queued = bytes - n;
        live_ += n;
        return queued;
    }
    p.alive.clear();
    for (qsizetype i = 0; i < n; ++i) {
        const QByteArrayView line = lines.Line(i);
        if (line.isEmpty()) continue;
        if (Is_Game_Keep_Alive(line)) {
            if (overtaking && live_ >= backlog) {
                overtaking->append(QString::fromUtf8(line));
                continue;
            }
            p.alive.push_back({qsizetype(p.ends.size()), false});
        }
        p.text.append(line.data(), line.size()).append('\n');
        p.ends.push_back(quint32(p.text.size()));
        queued += line.size();
        ++live_;
    }
    if (p.ends.empty()) {
        // Every line overtook (or was empty): the piece goes back.
        TPiece back = std::move(pieces_.back());
        pieces_.pop_back();
        back.Reset();
        if (spare_.size() < kSparePieces) spare_.push_back(std::move(back));
    }
    return queued;
}

QString TLine_Queue::takeFirst(qint64* bytes) {
    if (bytes) *bytes = 0;
    if (live_ == 0) return {};
    for (;;) {
        TPiece& p = pieces_.front();
        if (p.next >= qsizetype(p.ends.size())) {
            Pop_Front();
            continue;
        }
        const qsizetype i = p.next++;
        if (p.alive_next < qsizetype(p.alive.size()) && p.alive[size_t(p.alive_next)].index == i &&
            p.alive[size_t(p.alive_next++)].taken)
            continue;  // handled ahead of its place
        const QByteArrayView line = p.Line(i);
        if (bytes) *bytes = line.size();
        --live_;
        QString text = Decode(line);
        if (p.next >= qsizetype(p.ends.size())) Pop_Front();
        if (live_ == 0) clear();
        return text;
    }
}

QStringList TLine_Queue::Take_Keep_Alive(qint64* bytes) {
    QStringList taken;
    qint64 n = 0;
    for (TPiece& p : pieces_) {
        for (size_t k = size_t(p.alive_next); k < p.alive.size(); ++k) {
            if (p.alive[k].taken) continue;
            p.alive[k].taken = true;
            const QByteArrayView line = p.Line(p.alive[k].index);
            taken.append(QString::fromUtf8(line));
            n += line.size();
            --live_;
        }
    }
    if (live_ == 0) clear();
    if (bytes) *bytes = n;
    return taken;
}

void TLine_Queue::clear() {
    while (!pieces_.empty()) Pop_Front();
    live_ = 0;
}

const QString& TLine_Queue::Decode(QByteArrayView bytes) {
    // The buffer is reused once the last line's copies are gone; a copy still held (a nested
    // drain's caller, a chat entry) keeps its own text.
    const qsizetype n = bytes.size();
    if (buffer_.isDetached())
        buffer_.resize(n);
    else
        buffer_ = QString(n, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(buffer_.data());
    const auto* in = reinterpret_cast<const uchar*>(bytes.data());
    qsizetype i = 0;
    unsigned high = 0;
#ifdef __SSE2__
    // ASCII widened 16 bytes at a time; any byte past it sends the line to the full decoder.
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        high |= unsigned(_mm_movemask_epi8(v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
    }
#endif
    for (; i < n; ++i) {
        high |= in[i] & 0x80u;
        out[i] = in[i];
    }
    if (high) buffer_ = QString::fromUtf8(bytes);
    return buffer_;
}
