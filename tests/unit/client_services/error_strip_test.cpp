// The error strip's colours: the settings' text colour always stands out from its strip.
#include <gtest/gtest.h>

#include "client/services/error_strip.h"

namespace {

TEST(ErrorStrip, TheTextStandsOutFromItsStripWhateverItsColour) {
    EXPECT_NEAR(Contrast_Ratio(Qt::white, Qt::black), 21.0, 0.01);
    EXPECT_NEAR(Contrast_Ratio(QColor(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56)), 1.0, 0.001);
    // White on the usual strip is readable: the strip keeps its colour.
    EXPECT_EQ(Readable_Strip(Qt::white, kError_Strip), kError_Strip);
    struct Case {
        QColor text;
        bool darker;  // the strip moves toward black (else toward white)
    };
    const Case cases[] = {
        {QColor(0xff, 0x50, 0x50), true},  // red on red
        {QColor(0xff, 0xff, 0x00), true},
        {QColor(0xdf, 0x48, 0x48), true},  // the strip's own colour
        {QColor(0x30, 0x00, 0x00), false},
        {Qt::black, false},
    };
    for (const Case& c : cases) {
        const QColor strip = Readable_Strip(c.text, kError_Strip);
        EXPECT_GE(Contrast_Ratio(c.text, strip), 4.0) << c.text.name().toStdString();
        EXPECT_EQ(strip.lightness() < kError_Strip.lightness(), c.darker)
            << c.text.name().toStdString() << " on " << strip.name().toStdString();
    }
}

}  // namespace
