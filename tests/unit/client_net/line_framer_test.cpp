/*
 * Feeds byte chunks to a LineFramer and compares the lines it lets through, and the count it
 * returns, with what is expected. One table of cases, built anew for each length limit, serves two
 * tests: one checks the output for different splits of the input, the other checks the length of
 * the kept lines once decoded. The remaining tests check that Reset clears what is carried between
 * feeds, and that urgent lines go to a buffer of their own. Output gathers in the caller's buffer
 * over many feeds, while the unfinished line stays in the framer.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstring>
#include <vector>

#include "client/net/mid_client.h"

namespace {

// The default limit, and a small one a framer can be given.
constexpr int kLimits[] = {LineFramer::kMaxLineChars, 16};

QByteArray Times(const char* piece, int n) {
    return QByteArray(piece).repeated(n);
}

// Cuts text into pieces of the given size, the last one shorter.
std::vector<QByteArray> Pieces(const QByteArray& text, int size) {
    // The cuts fall on bytes, not characters: 1000 is no multiple of 3, nor 4099 of 4, so
    // characters are split between feeds. The size must be above zero or the loop would not end.
    std::vector<QByteArray> out;
    for (qsizetype i = 0; i < text.size(); i += size) out.push_back(text.mid(i, size));
    return out;
}

struct FramerCase {
    const char* name;
    std::vector<QByteArray> feeds;
    // Holds the kept lines, each ended by a single LF, so its LF count is also the number of lines
    // Feed should report.
    QByteArray want;
};

// The limit is a parameter so that the "at" and "one past" cases move with it. It must be even,
// since half3 is repeated max / 2 times to fill it exactly: with 16, 8 times 2 bytes.
std::vector<FramerCase> Cases(int max) {
    const QByteArray e2 = "\xC3\xA9";          // é
    const QByteArray e3 = "\xE2\x82\xAC";      // €
    const QByteArray e4 = "\xF0\x9F\x98\x80";  // 😀
    const QByteArray half3 = "\xE2\x82";       // a cut-off € counts as two characters
    // Only the one CR right before the LF is dropped, and it does not count towards the limit. So
    // "\r\r\n" leaves a line holding one CR, which is kept, while "\r\n" leaves an empty line,
    // which is not. The limit counts characters, not bytes: at 16, a line of 16 four-byte
    // characters passes with its 64 bytes.
    std::vector<FramerCase> c = {
        {"line over several feeds", {"GR 1 po", "ker o", "k\n"}, "GR 1 poker ok\n"},
        {"several lines in one feed", {"a\nbb\nccc\n"}, "a\nbb\nccc\n"},
        {"empty lines dropped", {"\n\n", "a\n", "\n", "\r\n"}, "a\n"},
        {"CR before LF dropped", {"a\r\n", "b\r", "\n"}, "a\nb\n"},
        {"CR inside kept", {"a\rb\n\r\r\n"}, "a\rb\n\r\n"},
        {"unfinished line held back", {"a\n", "tail"}, "a\n"},
        {"ASCII at the limit", {Times("x", max) + "\n"}, Times("x", max) + "\n"},
        {"ASCII at the limit with CR", {Times("x", max) + "\r\n"}, Times("x", max) + "\n"},
        {"ASCII one past the limit", {Times("x", max + 1) + "\nok\n"}, "ok\n"},
        {"2-byte text at the limit", {Times(e2, max) + "\n"}, Times(e2, max) + "\n"},
        {"2-byte text one past", {Times(e2, max + 1) + "\n", "ok\n"}, "ok\n"},
        {"3-byte text at the limit, cut inside characters", Pieces(Times(e3, max) + "\n", 1000),
         Times(e3, max) + "\n"},
        {"3-byte text one past, cut inside characters", Pieces(Times(e3, max) + "x\nok\n", 1000),
         "ok\n"},
        {"4-byte text at the limit with CR", {Times(e4, max) + "\r\n"}, Times(e4, max) + "\n"},
        {"4-byte text at the limit, fed in pieces", Pieces(Times(e4, max) + "\r\n", 4099),
         Times(e4, max) + "\n"},
        {"4-byte text one past", Pieces(Times(e4, max + 1) + "\r\nok\n", 4099), "ok\n"},
        {"broken sequences count per byte, at the limit",
         {Times(half3, max / 2) + "\n"},
         Times(half3, max / 2) + "\n"},
        {"broken sequences count per byte, one past", {Times(half3, max / 2) + "x\nok\n"}, "ok\n"},
        {"huge line over many feeds, stream goes on",
         [] {
             // The line arrives in 258 pieces without an end. The LF that opens the last feed ends
             // only the dropped line, so "next" must survive.
             auto v = Pieces(Times("y", 200000), 777);
             v.push_back("\nnext\n");
             return v;
         }(),
         "next\n"},
        {"huge line in one feed, then lines", {Times("z", 100000) + "\nA\n\nB\n"}, "A\nB\n"},
        {"huge unfinished tail, then its end", {"a\n" + Times("z", 70000), "z\nB\n"}, "a\nB\n"},
    };
    return c;
}

int Lines(const QByteArray& text) {
    return int(text.count('\n'));
}

TEST(LineFramer, Cases) {
    for (int limit : kLimits)
        for (const auto& c : Cases(limit)) {
            // As given, then byte by byte: the split must not matter.
            for (bool bytewise : {false, true}) {
                // A new framer for each run keeps the unfinished tail of one case out of the next.
                LineFramer f(limit);
                QByteArray out;
                int reported = 0;
                for (const auto& feed : c.feeds) {
                    if (!bytewise) {
                        reported += f.Feed(feed.constData(), feed.size(), out);
                        continue;
                    }
                    // This puts a feed boundary between CR and LF and inside every multi-byte
                    // character.
                    for (char ch : feed) reported += f.Feed(&ch, 1, out);
                }
                EXPECT_EQ(out, c.want)
                    << c.name << (bytewise ? " (byte by byte)" : "") << ", limit " << limit;
                // Feed returns the lines added by that call alone, so the sum over all feeds must
                // match.
                EXPECT_EQ(reported, Lines(c.want)) << c.name << ", limit " << limit;
            }
        }
}

TEST(LineFramer, KeptLinesStayWithinTheLimitAsDecoded) {
    // The count must agree with what the owner decodes, also for broken sequences.
    for (int limit : kLimits)
        for (const auto& c : Cases(limit)) {
            LineFramer f(limit);
            QByteArray out;
            for (const auto& feed : c.feeds) f.Feed(feed.constData(), feed.size(), out);
            // toUcs4 counts a four-byte character once, where QString::size would count two and
            // fail lines that are at the limit. The empty piece after the last LF passes as length
            // 0.
            for (const QByteArray& line : out.split('\n'))
                EXPECT_LE(QString::fromUtf8(line).toUcs4().size(), limit) << c.name;
        }
}

TEST(LineFramer, ResetForgetsTheUnfinishedLine) {
    LineFramer f;
    QByteArray out;
    f.Feed("stale", 5, out);
    // Without this the next line would come out as "stalenew".
    f.Reset();
    f.Feed("new\n", 4, out);
    const QByteArray huge = Times("x", 100000);
    f.Feed(huge.constData(), huge.size(), out);  // now discarding
    // Here the framer is skipping an overlong line; without the reset "kept" would be swallowed as
    // the end of it.
    f.Reset();
    f.Feed("kept\n", 5, out);
    EXPECT_EQ(out, "new\nkept\n");
}

}  // namespace

TEST(LineFramer, UrgentLinesGoApartInTheirOrderWhateverTheSplit) {
    // The length is tested before memcmp, so a short line such as "Pa" is not read past its end.
    const auto ping = [](const char* line, qsizetype n) {
        return n >= 4 && std::memcmp(line, "PING", 4) == 0;
    };
    // Asked every line, or only those that begin with "P" (the others framed by masks; "Pa" is
    // asked and kept).
    const QByteArray stream = "a\nPING 1\r\nb\n" + Times("PING", 2000) + "\nc\nPa\n" +
                              Times("long line ", 20) + "\nPING 2\n";
    const QByteArray kept = "a\nb\nc\nPa\n" + Times("long line ", 20) + "\n";
    for (char first : {'\0', 'P'}) {
        // The sizes run from single bytes, which split "PING" itself, to the whole stream in one
        // feed.
        for (int piece : {1, 7, 100, int(stream.size())}) {
            LineFramer f;
            QByteArray out, urgent;
            int reported = 0;
            for (qsizetype at = 0; at < stream.size(); at += piece)
                reported += f.Feed(stream.constData() + at,
                                   std::min<qsizetype>(piece, stream.size() - at), out, &urgent,
                                   ping, first);
            EXPECT_EQ(out, kept) << piece << first;
            // Only the lines put in out are counted: a, b, c, Pa and the long one. The three
            // urgent lines are not.
            EXPECT_EQ(reported, 5) << piece << first;
            // Urgent lines lose their CR like the others, and the one of 8000 characters arrives
            // whole.
            EXPECT_EQ(urgent, "PING 1\n" + Times("PING", 2000) + "\nPING 2\n") << piece << first;
        }
    }
}
