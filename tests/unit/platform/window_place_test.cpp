#include <gtest/gtest.h>

#include "platform/window_place.h"

namespace {

// A frame keeps its place where it fits the area and moves the least where it does not; one
// larger than the area shows its top-left corner (the title bar) at the area's.
TEST(WindowPlace, FitInsideKeepsOrMovesTheFrameTheLeast) {
    const QRect area(0, 0, 1600, 1170);  // a screen less a bottom panel
    const QRect second(1600, 0, 1280, 1024);
    struct Case {
        QRect frame, area;
        QPoint at;
    } cases[] = {
        {{100, 100, 800, 600}, area, {100, 100}},
        {{-24, 10, 802, 629}, area, {0, 10}},          // left of a maximised lobby
        {{1422, 50, 272, 400}, area, {1328, 50}},      // past the right edge
        {{900, 800, 640, 480}, area, {900, 690}},      // past the bottom
        {{-50, -30, 1700, 1300}, area, {0, 0}},        // larger than the area
        {{1, 100, 802, 629}, second, {1600, 100}},     // on another screen: into it
        {{2800, 900, 400, 300}, second, {2480, 724}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::Fit_Inside(c.frame, c.area), c.at) << c.frame.x() << "," << c.frame.y();
}

}  // namespace
