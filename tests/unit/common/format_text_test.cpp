/*
 * Checks Format_Text, which fills Delphi-style format strings from a list of variants. The tables
 * cover ordinary conversions, then argument lists that are too short, too long or of the wrong
 * type. The common rule is that a bad format or argument still yields readable text: what cannot
 * be filled stays as written.
 */
#include "common/format_text.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* format;
    QVariantList args;
    QString want;
};

// The count is passed separately because the array arrives as a pointer.
void Check(const Case* cases, size_t n) {
    for (size_t k = 0; k < n; ++k)
        EXPECT_EQ(Format_Text(QString::fromUtf8(cases[k].format), cases[k].args), cases[k].want)
            << cases[k].format;
}

TEST(FormatText, DelphiConversions) {
    // An index also moves the position for what follows: after %0:s a plain %s takes argument 1,
    // giving b a b. A star takes its width from the list before the value, so 4, 7 prints 7 in
    // four columns. Precision on an integer pads with zeros after the sign. %u wraps -1 to 32
    // bits, while %d keeps a 64-bit value whole.
    const Case cases[] = {
        {"We’re sorry, the connection to table %s has been lost",
         {"Holdem 1"},
         QStringLiteral("We’re sorry, the connection to table Holdem 1 has been lost")},
        {"This game will start in %d seconds", {7}, "This game will start in 7 seconds"},
        {"This tournament will start in (%.2d m %.2d s)",
         {3, 5},
         "This tournament will start in (03 m 05 s)"},
        {"(%.d d %.2d h)", {0, 4}, "(0 d 04 h)"},
        {"%.3d|%.3d", {-5, 1234}, "-005|1234"},
        {"[%5d][%-5d][%5s]", {42, 42, "ab"}, "[   42][42   ][   ab]"},
        {"%x %.4X %u", {255, 255, -1}, "FF 00FF 4294967295"},
        {"%f %.1f %.0f", {1.5, 2.26, 2.6}, "1.50 2.3 3"},
        {"%n", {1234567.891}, "1,234,567.89"},
        {"%e", {1234.5}, "1.23450000000000E+003"},
        {"%g|%g", {0.5, 100.0}, "0.5|100"},
        {"%.3s", {"abcdef"}, "abc"},
        {"100%% sure", {}, "100% sure"},
        {"%1:s %0:s %s", {"a", "b", "c"}, "b a b"},
        {"%*d|%-*d|", {4, 7, 3, 1}, "   7|1  |"},
        {"%s %s %s %s %s %s %s %s",
         {"p", "i", "$", "1.00", "", "$", "3.00", ""},
         "p i $ 1.00  $ 3.00 "},
        {"%d", {qint64(9000000000LL)}, "9000000000"},
        {"%s", {true}, "1"},
    };
    Check(cases, std::size(cases));
}

TEST(FormatText, TooFewArguments) {
    // Filling stops per conversion, not for the whole string: with only 9, the first %.2d becomes
    // 09 and the second stays. A star that finds a width but no value also stays as written.
    const Case cases[] = {
        {"%s and %s", {"x"}, "x and %s"},
        {"This game will start in %d seconds", {}, "This game will start in %d seconds"},
        {"(%.2d m %.2d s)", {9}, "(09 m %.2d s)"},
        {"%*d", {}, "%*d"},
        {"%*d", {5}, "%*d"},
        {"%3:s", {"a"}, "%3:s"},
    };
    Check(cases, std::size(cases));
}

TEST(FormatText, TooManyArguments) {
    const Case cases[] = {
        {"You have reached the maximum allowed number of open tables",
         {2},
         "You have reached the maximum allowed number of open tables"},
        {"%s", {"a", "b", 3}, "a"},
        {"", {1}, ""},
    };
    Check(cases, std::size(cases));
}

TEST(FormatText, WrongConversionsAreShownNotFatal) {
    // Text that holds a number is converted, other text is shown as it is, and 2.9 is cut to 2,
    // not rounded. An unknown conversion uses up no argument, so in %q %d the 1 still goes to %d.
    const Case cases[] = {
        {"%d", {"abc"}, "abc"},
        {"%d", {" 12 "}, "12"},
        {"%.2d", {"7"}, "07"},
        {"%d", {2.9}, "2"},
        {"%s", {3}, "3"},
        {"%s", {1.5}, "1.5"},
        {"%f", {"x"}, "x"},
        {"%f", {"2.5"}, "2.50"},
        {"%q %d", {1}, "%q 1"},
        {"100% sure", {1}, "100% sure"},
        {"50%", {1}, "50%"},
        {"%", {}, "%"},
        {"%5", {1}, "%5"},
        {"%-", {1}, "%-"},
        {"%.", {1}, "%."},
        {"%1:", {1}, "%1:"},
        {"%*d", {"wide", 1}, "%*d"},
        {"%d", {QVariant()}, ""},
        {"%f", {std::numeric_limits<double>::infinity()}, "INF"},
    };
    Check(cases, std::size(cases));
}

TEST(FormatText, HugeWidthsAndPrecisionsAreCapped) {
    // Without the cap, a width from a faulty format string could ask for gigabytes of padding.
    EXPECT_EQ(Format_Text("%99999999999d", {1}).size(), 1024);
    EXPECT_EQ(Format_Text("%.99999999999d", {1}).size(), 1024);
    const QString f = Format_Text("%.500f", {1.0});
    // The digit 1 and the point, then at most 18 decimals of the 500 asked for.
    EXPECT_EQ(f.size(), 2 + 18);
    EXPECT_EQ(Format_Text("%*d", {1000000000, 1}).size(), 1024);
}

}  // namespace
