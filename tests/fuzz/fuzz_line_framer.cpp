// Arbitrary bytes in arbitrary feed splits through LineFramer.
//
// Input: byte 0 seeds the split; the rest is the stream, where 0xFF, hi, lo, u opens a run of
// hi*256+lo+1 copies of a unit of (u & 3) + 1 bytes that follow.
//
// The framer is given a limit of 64 characters: the same paths as the product's limit (kept,
// counted, dropped, discarded across feeds) with lines of a few hundred bytes, so a stream of a
// few kilobytes holds many over-long lines and an input costs microseconds, not the tens of
// kilobytes a line at the product's limit needs.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "client/net/mid_client.h"

namespace {

constexpr int kMax = 64;
constexpr qsizetype kMaxStream = 64 * kMax;

// Code points as the owner decodes them; a line of at most kMax bytes cannot have more.
bool TooLong(QByteArrayView line) {
    if (line.size() <= kMax) return false;
    const QString text = QString::fromUtf8(line);
    qsizetype points = text.size();
    for (QChar c : text) points -= c.isLowSurrogate();
    return points > kMax;
}

// The "\n"-ended lines of text, without their "\n"; an unfinished tail is left out.
template <class F>
void ForEachLine(const QByteArray& text, F f) {
    qsizetype at = 0;
    for (qsizetype nl; (nl = text.indexOf('\n', at)) >= 0; at = nl + 1)
        f(QByteArrayView(text.constData() + at, nl - at));
}

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "line framer: %s\n", what);
    std::abort();
}

QByteArray Expand(const uint8_t* p, size_t n) {
    QByteArray s;
    size_t i = 0;
    while (i < n && s.size() < kMaxStream) {
        if (p[i] != 0xFF || i + 4 > n) {
            s.append(char(p[i++]));
            continue;
        }
        if (s.capacity() < kMaxStream) s.reserve(kMaxStream + 4);
        const int count = (p[i + 1] << 8 | p[i + 2]) + 1;
        const size_t unit = (p[i + 3] & 3) + 1;
        i += 4;
        const QByteArray u(reinterpret_cast<const char*>(p + i), qsizetype(std::min(unit, n - i)));
        i += u.size();
        if (u.isEmpty()) continue;
        s.append(u.repeated(std::min<qsizetype>(count, (kMaxStream - s.size()) / u.size() + 1)));
    }
    return s;
}

struct Run {
    QByteArray out;
    QByteArray urgent;
    int reported = 0;
};

// Lines that overtake: those that begin "P!". With first, only lines beginning with "P" are
// asked, and the others are framed by masks.
bool Urgent(const char* line, qsizetype n) {
    return n >= 2 && line[0] == 'P' && line[1] == '!';
}

enum class Ask { None, Every, First };

Run Feed(const QByteArray& s, uint32_t seed, Ask ask = Ask::None) {
    LineFramer f(kMax);
    Run r;
    r.out.reserve(s.size());
    uint32_t x = seed * 2654435761u + 1;
    qsizetype at = 0;
    while (at < s.size()) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Mostly feeds shorter than a line; now and then one past the longest line kept.
        qsizetype len = (x & 7) == 0 ? qsizetype(x >> 8) % (4 * kMax + 64) : qsizetype(x >> 8) % 16;
        if (seed == 0) len = s.size();
        len = std::min(len, s.size() - at);
        const qsizetype before = r.out.size();
        const int n = ask == Ask::None
                          ? f.Feed(s.constData() + at, len, r.out)
                          : f.Feed(s.constData() + at, len, r.out, &r.urgent, Urgent,
                                   ask == Ask::First ? 'P' : '\0');
        const qsizetype added = r.out.size() - before;
        Check(added == 0 || r.out.endsWith('\n'), "a feed left a line unfinished");
        Check(n == QByteArrayView(r.out).sliced(before).count('\n'),
              "count differs from the lines appended");
        r.reported += n;
        at += len;
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray stream = Expand(data + 1, size - 1);
    const Run whole = Feed(stream, 0);
    const Run split = Feed(stream, data[0] + 1);
    Check(whole.out == split.out, "the split changed the output");
    // Asking only the lines that can be urgent changes nothing.
    const Run every = Feed(stream, data[0] + 1, Ask::Every);
    const Run first = Feed(stream, data[0] + 1, Ask::First);
    Check(every.out == first.out && every.urgent == first.urgent,
          "asking by the first byte changed the lines");

    Check(whole.out.isEmpty() || whole.out.endsWith('\n'), "output does not end with a line end");
    QList<QByteArrayView> got;
    ForEachLine(whole.out, [&](QByteArrayView line) {
        Check(!line.isEmpty(), "empty line delivered");
        Check(!TooLong(line), "over-long line delivered");
        got.append(line);
    });

    // Against the stream's own lines: short ones must come through unchanged and in order,
    // empty or over-long ones never; in between the framer's own count decides. A delivered line
    // was found not over-long above, so only the lines left out need their length looked at.
    qsizetype next = 0;
    ForEachLine(stream, [&](QByteArrayView line) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.isEmpty()) return;
        if (next < got.size() && got[next] == line)
            ++next;
        else
            Check(line.size() > kMax, "a line went missing or changed");
    });
    Check(next == got.size(), "a line was delivered that the stream did not hold");
    return 0;
}
