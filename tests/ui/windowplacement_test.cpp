// A new window beside the one it belongs to, inside the screen.
#include "ui/windowplacement.h"

#include <gtest/gtest.h>

using vizaro::placeBeside;

TEST(PlaceBeside, TakesTheSideWithRoomAndStaysInsideTheScreen) {
    const QRect screen(0, 0, 1920, 1040);
    struct Case {
        const char* what;
        QRect anchor;
        QSize size;
        QPoint expected;
    };
    const Case cases[] = {
        {"room on the right", {100, 50, 560, 600}, {760, 580}, {660, 50}},
        {"no room on the right, room on the left", {1000, 50, 560, 600}, {760, 580}, {240, 50}},
        {"room on neither side: as far right as it fits",
         {500, 50, 900, 600},
         {760, 580},
         {1160, 50}},
        {"too low: moved up", {100, 700, 560, 300}, {760, 580}, {660, 460}},
        {"above the screen: moved down", {100, -40, 560, 300}, {760, 580}, {660, 0}},
        {"larger than the screen", {100, 50, 560, 600}, {2500, 1200}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeBeside(c.anchor, c.size, screen), c.expected) << c.what;
    // A screen that does not start at the origin (a second monitor).
    EXPECT_EQ(placeBeside({1950, 10, 400, 300}, {300, 200}, QRect(1920, 0, 1280, 1024)),
              QPoint(2350, 10));
}
