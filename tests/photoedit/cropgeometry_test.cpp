// Geometry of the crop viewer: fitting, zooming around the pointer, clamping, the wheel step and
// the visible part of the photo.
#include "photoedit/cropgeometry.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using vizaro::CropGeometry;

namespace {

CropGeometry loaded(QSize picture, QSize viewport) {
    CropGeometry g;
    g.load(picture, viewport);
    return g;
}

} // namespace

TEST(CropGeometry, RoundsHalvesToEven) {
    struct Case {
        double x;
        int expected;
    };
    const Case cases[] = {{0.5, 0},   {1.5, 2}, {2.5, 2}, {3.5, 4},   {-0.5, 0}, {-1.5, -2},
                          {-2.5, -2}, {2.4, 2}, {2.6, 3}, {-2.6, -3}, {7.0, 7},  {-200.0, -200}};
    for (const Case& c : cases)
        EXPECT_EQ(vizaro::roundHalfEven(c.x), c.expected) << c.x;
}

TEST(CropGeometry, LoadFitsAndCentres) {
    struct Case {
        QSize picture, viewport;
        double minZoom, maxZoom;
        QRect thumb;
    };
    const Case cases[] = {
        {{1000, 750}, {196, 196}, 0.196, 5.0, {0, 24, 196, 147}},
        {{750, 1000}, {196, 196}, 0.196, 5.0, {24, 0, 147, 196}},
        {{400, 200}, {200, 100}, 0.5, 5.0, {0, 0, 200, 100}},
        // A picture smaller than the viewport: the zoom cannot go below what fills it, and the
        // maximum is that same zoom when it is above 5.
        {{20, 10}, {196, 196}, 9.8, 9.8, {0, 49, 196, 98}},
        {{6, 6}, {12, 30}, 2.0, 5.0, {0, 9, 12, 12}},
        // A fit that is not exact: 750 × 0.149 = 111.75 rows on screen, all 750 in the crop.
        {{1000, 750}, {149, 198}, 0.149, 5.0, {0, 43, 149, 111}},
    };
    for (const Case& c : cases) {
        const CropGeometry g = loaded(c.picture, c.viewport);
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height());
        EXPECT_TRUE(g.hasPicture());
        EXPECT_DOUBLE_EQ(g.minZoom, c.minZoom);
        EXPECT_DOUBLE_EQ(g.maxZoom, c.maxZoom);
        EXPECT_DOUBLE_EQ(g.zoom, c.minZoom);
        EXPECT_EQ(g.thumb, c.thumb);
        // At the fitting zoom the whole photo is visible.
        EXPECT_EQ(g.visibleSource(), QRect(QPoint(0, 0), c.picture));
    }
}

TEST(CropGeometry, TooSmallPicturesAreRefused) {
    const QSize sizes[] = {{5, 100}, {100, 5}, {5, 5}, {0, 0}, {1, 1000}};
    for (QSize s : sizes) {
        CropGeometry g = loaded({1000, 750}, {196, 196});
        g.load(s, {196, 196});
        EXPECT_FALSE(g.hasPicture()) << s.width() << "x" << s.height();
        EXPECT_EQ(g.minZoom, 0);
        EXPECT_EQ(g.maxZoom, 0);
        EXPECT_TRUE(g.visibleSource().isEmpty());
        // Without a picture, wheel and drag do nothing.
        const double zoom = g.zoom;
        const QRect thumb = g.thumb;
        g.zoomStep(120, {10, 10});
        g.setZoom(3.0, {0, 0});
        g.dragTo({0, 0}, {50, 50});
        EXPECT_EQ(g.zoom, zoom);
        EXPECT_EQ(g.thumb, thumb);
    }
    EXPECT_TRUE(loaded({6, 6}, {196, 196}).hasPicture());
}

TEST(CropGeometry, WheelStepMovesTheSquareRootOfTheZoom) {
    struct Case {
        double zoom;
        int delta;
        double expected;
    };
    const Case cases[] = {
        {0.196, 120, std::pow(std::sqrt(0.196) + 0.02, 2)},
        {0.196, 1, std::pow(std::sqrt(0.196) + 0.02, 2)}, // any amount is one step
        {0.196, 2400, std::pow(std::sqrt(0.196) + 0.02, 2)},
        {1.0, -120, 0.98 * 0.98},
        {1.0, -1, 0.98 * 0.98},
        {4.0, 120, 2.02 * 2.02},
        {1.0, 0, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CropGeometry::steppedZoom(c.zoom, c.delta), c.expected, 1e-12)
            << c.zoom << " " << c.delta;
    EXPECT_NEAR(CropGeometry::steppedZoom(0.196, 120), 0.21411, 1e-5);

    CropGeometry g = loaded({1000, 750}, {196, 196});
    g.zoomStep(120, {98, 73});
    EXPECT_NEAR(g.zoom, 0.21411, 1e-5);
    EXPECT_EQ(g.thumb.size(), QSize(214, 160));
}

TEST(CropGeometry, ZoomKeepsThePointUnderThePointer) {
    CropGeometry g = loaded({1000, 750}, {196, 196});
    // Doubling the zoom with the pointer on the picture's centre: that point stays put.
    g.setZoom(0.392, {98, 73});
    EXPECT_EQ(g.thumb, QRect(-98, -49, 392, 294));
    // Pointer at the picture's top-left corner: the corner stays where it is.
    g = loaded({1000, 750}, {196, 196});
    g.setZoom(0.392, {0, 0});
    EXPECT_EQ(g.thumb, QRect(0, 0, 392, 294)); // the top would be 24 but must cover the viewport
}

TEST(CropGeometry, ZoomLimits) {
    CropGeometry g = loaded({1000, 750}, {196, 196});
    g.setZoom(1.0, {98, 98});
    g.setZoom(0.01, {150, 150}); // below the minimum: back to the fit, centred again
    EXPECT_DOUBLE_EQ(g.zoom, 0.196);
    EXPECT_EQ(g.thumb, QRect(0, 24, 196, 147));
    g.setZoom(50.0, {0, 0});
    EXPECT_DOUBLE_EQ(g.zoom, 5.0);
    EXPECT_EQ(g.thumb.size(), QSize(5000, 3750));
    for (int i = 0; i < 200; ++i)
        g.zoomStep(-120, {98, 98});
    EXPECT_DOUBLE_EQ(g.zoom, 0.196);
    EXPECT_EQ(g.thumb, QRect(0, 24, 196, 147));

    CropGeometry small = loaded({20, 10}, {196, 196});
    small.zoomStep(120, {0, 0});
    EXPECT_DOUBLE_EQ(small.zoom, 9.8);
    EXPECT_EQ(small.thumb, QRect(0, 49, 196, 98));
}

TEST(CropGeometry, MoveClampsAndCentres) {
    struct Case {
        QPoint target;
        QRect expected;
    };
    CropGeometry base = loaded({1000, 750}, {196, 196});
    base.setZoom(0.5, {0, 0}); // 500 x 375
    const Case cases[] = {
        {{-100, -50}, {-100, -50, 500, 375}},
        {{50, 60}, {0, 0, 500, 375}},             // past the top-left edges
        {{-1000, -1000}, {-304, -179, 500, 375}}, // past the bottom-right edges
        {{-304, -179}, {-304, -179, 500, 375}},
    };
    for (const Case& c : cases) {
        CropGeometry g = base;
        g.moveTo(c.target.x(), c.target.y());
        EXPECT_EQ(g.thumb, c.expected) << c.target.x() << "," << c.target.y();
    }
    // Narrower than the viewport along one axis: it stays centred there.
    CropGeometry fit = loaded({1000, 750}, {196, 196});
    fit.moveTo(-40, -40);
    EXPECT_EQ(fit.thumb, QRect(0, 24, 196, 147));
}

TEST(CropGeometry, DragFollowsThePointerAndStopsAtTheEdges) {
    CropGeometry g = loaded({1000, 750}, {196, 196});
    g.setZoom(0.5, {0, 0});
    g.moveTo(-100, -50);
    g.dragTo({10, 10}, {0, 5}); // moved by (-10, -5)
    EXPECT_EQ(g.thumb.topLeft(), QPoint(-110, -55));
    g.dragTo({10, 10}, {400, 400}); // far past the left and top edges
    EXPECT_EQ(g.thumb.topLeft(), QPoint(0, 0));
    g.dragTo({400, 400}, {0, 0});
    EXPECT_EQ(g.thumb.topLeft(), QPoint(-304, -179));

    CropGeometry fit = loaded({1000, 750}, {196, 196});
    fit.dragTo({10, 10}, {60, 80});
    EXPECT_EQ(fit.thumb, QRect(0, 24, 196, 147));
}

TEST(CropGeometry, VisibleSourceIsInThePhotosOwnPixels) {
    struct Case {
        QSize picture, viewport;
        double zoom;
        QPoint at;
        QRect expected;
    };
    const Case cases[] = {
        {{1000, 750}, {196, 196}, 0.5, {-100, -50}, {200, 100, 392, 392}},
        {{1000, 750}, {196, 196}, 1.0, {-804, -554}, {804, 554, 196, 196}},
        {{1000, 750}, {196, 196}, 5.0, {0, 0}, {0, 0, 39, 39}}, // 39.2 rounds to 39
        // Lower than the viewport: every row is shown, so every row is in the crop (the
        // truncated on-screen height, 187, would stand for 748 of them).
        {{1000, 750}, {100, 300}, 0.25, {-50, 0}, {200, 0, 400, 750}},
        // Rounding reaches one pixel past the right edge: the crop stops at the photo's edge.
        {{51, 51}, {23, 23}, 2.0, {-79, 0}, {40, 0, 11, 12}},
    };
    for (const Case& c : cases) {
        CropGeometry g = loaded(c.picture, c.viewport);
        g.setZoom(c.zoom, {0, 0});
        g.moveTo(c.at.x(), c.at.y());
        EXPECT_EQ(g.visibleSource(), c.expected) << c.zoom << " " << c.at.x() << "," << c.at.y();
    }
}

TEST(CropGeometry, ShowSourceFillsTheViewWithTheFrame) {
    // Frames of the viewport's proportions come back from visibleSource within a screen pixel
    // (several of the photo's own when it is reduced); a frame too small for the largest zoom is
    // shown at that zoom, from the frame's corner.
    const struct {
        QSize picture, viewport;
        QRect frame;
        QRect shown;
    } cases[] = {
        {{1600, 1200}, {187, 200}, {200, 250, 374, 400}, {200, 250, 374, 400}},
        {{1600, 1200}, {187, 200}, {1226, 800, 374, 400}, {1226, 800, 374, 400}},
        {{4000, 3000}, {187, 200}, {1013, 333, 1309, 1400}, {1013, 333, 1309, 1400}},
        {{512, 600}, {200, 150}, {0, 37, 512, 384}, {0, 37, 512, 384}},
        {{512, 600}, {187, 200}, {10, 10, 20, 21}, {10, 10, 37, 40}},
    };
    for (const auto& c : cases) {
        CropGeometry view;
        view.load(c.picture, c.viewport);
        view.showSource(c.frame);
        const QRect shown = view.visibleSource();
        const int pixel = std::max(1, int(std::ceil(1 / view.zoom)));
        EXPECT_LE(std::abs(shown.x() - c.shown.x()), pixel) << c.frame.x();
        EXPECT_LE(std::abs(shown.y() - c.shown.y()), pixel) << c.frame.x();
        EXPECT_LE(std::abs(shown.width() - c.shown.width()), pixel) << c.frame.x();
        EXPECT_LE(std::abs(shown.height() - c.shown.height()), pixel) << c.frame.x();
    }
}
