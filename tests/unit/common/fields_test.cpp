/*
 * Pins down the small text helpers that take apart separated lines, read loose numbers and blank
 * control characters. Most tests run a table of inputs through one helper and print the input on a
 * mismatch. Missing fields and unreadable numbers are expected to give an empty string or zero,
 * not an error.
 */
#include "common/fields.h"

#include <gtest/gtest.h>

namespace {

// The field number n counts from 1; zero, negative and too large numbers give an empty string.
struct ParseCase {
    char16_t sep;
    const char* text;
    int n;
    const char* want;
};

TEST(Parse, Fields) {
    // Empty fields count: in a||b the third field is b. A field ends at the next separator, so
    // field 2 of url=a=b is a, not a=b.
    const ParseCase cases[] = {
        {u' ', "GR 3 poker ok", 1, "GR"},
        {u' ', "GR 3 poker ok", 3, "poker"},
        {u' ', "GR 3 poker ok", 4, "ok"},
        {u' ', "GR 3 poker ok", 5, ""},
        {u' ', "GR 3 poker ok", 0, ""},
        {u' ', "GR 3 poker ok", -1, ""},
        {u'|', "a||b", 1, "a"},
        {u'|', "a||b", 2, ""},
        {u'|', "a||b", 3, "b"},
        {u'|', "a||b", 4, ""},
        {u'|', "a|", 1, "a"},
        {u'|', "a|", 2, ""},
        {u'|', "|", 1, ""},
        {u'|', "", 1, ""},
        {u'=', "seat=4", 2, "4"},
        {u'=', "url=a=b", 2, "a"},
        {u':', "C:10.0.0.1:9001", 3, "9001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(QChar(c.sep), QString::fromUtf8(c.text), c.n), QString::fromUtf8(c.want))
            << c.text << " n=" << c.n;
}

TEST(Parse, NonAsciiFields) {
    EXPECT_EQ(Parse(u' ', QString::fromUtf8("CHAT 1 José 你好"), 4), QString::fromUtf8("你好"));
}

TEST(SplitString, Cases) {
    struct C {
        const char* text;
        const char* sep;
        QStringList want;
    };
    const C cases[] = {
        {"a|b|", "|", {"a", "b", ""}},
        {"", "|", {""}},
        {"a", "|", {"a"}},
        {" a | b ", "|", {" a ", " b "}},
        {"x<>y<><>z", "<>", {"x", "y", "", "z"}},
    };
    for (const auto& c : cases) {
        // The list must be new for each case, since Split_String appends to what it is given.
        QStringList list;
        EXPECT_EQ(Split_String(QString::fromUtf8(c.text), QString::fromUtf8(c.sep), list), c.want)
            << c.text;
    }
}

TEST(SplitString, AppendsWithoutClearing) {
    QStringList list{"keep"};
    QStringList& out = Split_String("a|b", "|", list);
    // The result is the caller's own list, not a copy.
    EXPECT_EQ(&out, &list);
    EXPECT_EQ(list, (QStringList{"keep", "a", "b"}));
}

TEST(SplitTwo, Cases) {
    // Only the first separator splits; later ones stay in the value, unlike with Parse.
    EXPECT_EQ(Split_Two("key=value=x", u'='), std::make_pair(QString("key"), QString("value=x")));
    EXPECT_EQ(Split_Two("novalue", u'='), std::make_pair(QString("novalue"), QString()));
    EXPECT_EQ(Split_Two("=v", u'='), std::make_pair(QString(), QString("v")));
    EXPECT_EQ(Split_Two("k=", u'='), std::make_pair(QString("k"), QString()));
}

TEST(StrToFloat, Cases) {
    struct C {
        const char* text;
        long double want;
    };
    // Dollar signs and commas are skipped, and reading stops at what no longer fits: 1.2.3 gives
    // 1.2 and 15% gives 15. With no number before that point, as in ..5, the result is 0.
    const C cases[] = {
        {"12.50", 12.5L}, {"$1,234.5", 1234.5L}, {"1.2.3", 1.2L}, {"-7", -7.0L},
        {"abc", 0.0L},    {"", 0.0L},            {"0", 0.0L},     {"-$3.25", -3.25L},
        {"1e3", 1000.0L}, {"15%", 15.0L},        {"..5", 0.0L},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(static_cast<double>(Str_To_Float(QString::fromUtf8(c.text))),
                    static_cast<double>(c.want), 1e-9)
            << c.text;
}

TEST(BlankControls, NoTextCanAddALine) {
    // CR and LF each become a space of their own, hence two spaces, and the length is unchanged.
    EXPECT_EQ(Blank_Controls("CHAT hi\r\nLOGIN x"), QString("CHAT hi  LOGIN x"));
    EXPECT_EQ(Blank_Controls(QString::fromUtf8("tab\there\x7f")), QString("tab here "));
    EXPECT_EQ(Blank_Controls(QString::fromUtf8("naïve 中文")), QString::fromUtf8("naïve 中文"));
}

}  // namespace
