/*
 * Checks how typed amounts become whole cents: accepted text gives an exact qint64, refused text
 * gives no value but an error message.
 */
#include "common/amount.h"

#include <gtest/gtest.h>

TEST(ParseAmountCents, Good) {
    struct C {
        const char* text;
        qint64 cents;
    };
    // The largest case is exactly the qint64 maximum in cents, so arithmetic through a double
    // would miss it.
    const C cases[] = {
        {"12", 1200},        {"12.5", 1250},          {"12.50", 1250}, {"0.01", 1},
        {" 3 ", 300},        {"1,234.56", 123456},    {".5", 50},      {"7.", 700},
        {"0", 0},            {"92233720368547758.07", 9223372036854775807LL},
    };
    for (const auto& c : cases) {
        const auto r = Parse_Amount_Cents(QString::fromUtf8(c.text));
        ASSERT_TRUE(r.cents.has_value()) << c.text << ": " << r.error.toStdString();
        EXPECT_EQ(*r.cents, c.cents) << c.text;
    }
}

TEST(ParseAmountCents, Bad) {
    // One cent past the maximum must be refused, not wrapped. Commas must group by threes:
    // 1,234.56 passes above, 1,23 and 1,2345 fail.
    const char* cases[] = {"",     "   ",    "abc",   "12.345", "-5",   "1,23",
                           "12a",  "1.2.3",  ".",     "1 000",  ",100", "92233720368547758.08",
                           "$5",   "5e2",    "1,2345"};
    for (const char* c : cases) {
        const auto r = Parse_Amount_Cents(QString::fromUtf8(c));
        EXPECT_FALSE(r.cents.has_value()) << c;
        EXPECT_FALSE(r.error.isEmpty()) << c;
    }
}
