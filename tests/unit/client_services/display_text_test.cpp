#include "client/services/display_text.h"

#include <gtest/gtest.h>

namespace {

TEST(Displayable_Text, DropsControlAndDirectionCharactersOnly) {
    struct Case {
        QString in, out;
    };
    const Case cases[] = {
        {"Amberwood", "Amberwood"},
        {QString::fromUtf8("Zo\u00eb \u4e2d\u6587 \u0627\u0644\u0639"),
         QString::fromUtf8("Zo\u00eb \u4e2d\u6587 \u0627\u0644\u0639")},
        {"Room\x1b]0;owned\x07\tname", "Room]0;ownedname"},
        {QString::fromUtf8("evil\u202egnp.exe"), "evilgnp.exe"},
        {QString::fromUtf8("a\u2066b\u2069c\u202ad\u202ce"), "abcde"},
        {QString("x") + QChar(0x85) + QChar(0x7f) + "y", "xy"},
        {"\r\n", ""},
        {"", ""},
        // Separators become blanks; markup stays as text, for the label to show literally.
        {QString::fromUtf8("one\u2028two\u2029three"), "one two three"},
        {"<b>bold</b> &amp; <img src=x>", "<b>bold</b> &amp; <img src=x>"},
        {QString::fromUtf8("\u200fmark\u200e\u061c"), "mark"},
        // Past the first eight characters, at the edges of the printable range.
        {"12345678\x01", "12345678"},
        {"1234567\x1f" "89abcdefg", "123456789abcdefg"},
        {"~ ~ ~ ~ ~ ~ ~ ~ ~\x7f", "~ ~ ~ ~ ~ ~ ~ ~ ~"},
        {QString::fromUtf8("abcdefghijklmnop\u202eq"), "abcdefghijklmnopq"},
    };
    for (const Case& c : cases) EXPECT_EQ(Displayable_Text(c.in), c.out) << c.in.toStdString();
}

}  // namespace
