// Pixels of the drawing calls, read from the PNG pictures.

#include "bgi/bgi.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "picture.hpp"

namespace {

using namespace bgitest;

// One row of the table below. draw runs on a fresh screen, and expected is then asked about each
// pixel of the picture, in screen coordinates. A case that sets a viewport must therefore add its
// origin: x 1 in a viewport at 100 is expected at 101.
struct ShapeCase {
    const char* name;
    std::function<void()> draw;
    std::function<bool(int, int)> expected;  // the pixels the shape covers
};

// Adds nothing to the fixture but a name for the group. Several tests here draw without calling
// openScreen first, so they rely on the fixture to have a screen open already.
class Shapes : public DrawingTest {};

TEST_F(Shapes, CoverExactlyTheirPixelsInThePaletteColour) {
    const ShapeCase cases[] = {
        {"horizontal line", [] { bgi::line(10, 20, 30, 20); },
         [](int x, int y) { return y == 20 && x >= 10 && x <= 30; }},
        {"horizontal line drawn leftward", [] { bgi::line(30, 20, 10, 20); },
         [](int x, int y) { return y == 20 && x >= 10 && x <= 30; }},
        {"vertical line", [] { bgi::line(50, 5, 50, 40); },
         [](int x, int y) { return x == 50 && y >= 5 && y <= 40; }},
        {"diagonal line", [] { bgi::line(100, 100, 110, 110); },
         [](int x, int y) { return x - 100 == y - 100 && x >= 100 && x <= 110; }},
        {"rising diagonal by lineto", [] { bgi::moveto(140, 110); bgi::lineto(130, 100); },
         [](int x, int y) { return x - 130 == y - 100 && x >= 130 && x <= 140; }},
        {"single point", [] { bgi::line(7, 7, 7, 7); }, [](int x, int y) { return x == 7 && y == 7; }},
        {"rectangle", [] { bgi::rectangle(200, 50, 220, 60); },
         [](int x, int y) {
             // A pixel belongs to the outline when it lies on a horizontal side within the x range
             // or on a vertical side within the y range. The four corners satisfy both halves, and
             // pixels strictly inside satisfy neither.
             bool inX = x >= 200 && x <= 220, inY = y >= 50 && y <= 60;
             return (inX && (y == 50 || y == 60)) || (inY && (x == 200 || x == 220));
         }},
        {"bar, both corners included", [] { bgi::bar(300, 50, 320, 60); },
         [](int x, int y) { return x >= 300 && x <= 320 && y >= 50 && y <= 60; }},
        {"bar given from its other corners", [] { bgi::bar(320, 60, 300, 50); },
         [](int x, int y) { return x >= 300 && x <= 320 && y >= 50 && y <= 60; }},
        {"one-pixel bar", [] { bgi::bar(5, 5, 5, 5); }, [](int x, int y) { return x == 5 && y == 5; }},
        {"fillpoly triangle", [] {
             // The array holds x,y pairs and the count passed is of points, so six numbers make 3.
             // The slanted side counts as covered: (410,110) gives 10 + 10 = 20 and is expected to
             // be lit.
             const int pts[] = {400, 100, 420, 100, 400, 120};
             bgi::fillpoly(3, pts);
         },
         [](int x, int y) { return x >= 400 && y >= 100 && (x - 400) + (y - 100) <= 20; }},
        {"bar in a viewport", [] { bgi::setviewport(100, 200, 300, 300, 1); bgi::bar(1, 2, 3, 4); },
         [](int x, int y) { return x >= 101 && x <= 103 && y >= 202 && y <= 204; }},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new screen for each case keeps earlier shapes out of the picture; their pixels would
        // otherwise count as wrong here.
        openScreen();
        // Lines take the drawing colour and bars the fill colour, while fillpoly uses both for
        // outline and inside. Setting the two alike lets one colour comparison serve the whole
        // table.
        bgi::setcolor(bgi::LIGHTRED);
        bgi::setfillstyle(bgi::SOLID_FILL, bgi::LIGHTRED);
        c.draw();
        Png png = picture();
        int wrong = 0;
        for (int y = 0; y < png.height; ++y) {
            for (int x = 0; x < png.width; ++x) {
                bool lit = png.at(x, y) == bgi::paletteRgb(bgi::LIGHTRED);
                // The counter goes up on a mismatch only, because && skips the increment
                // otherwise. The first five wrong pixels are reported one by one and the rest are
                // just counted, so a badly misplaced shape does not flood the log.
                if (lit != c.expected(x, y) && ++wrong <= 5) {
                    ADD_FAILURE() << "pixel (" << x << "," << y << ") " << (lit ? "drawn" : "missing");
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        // The loop above looks for one colour and would take a stray pixel in another colour for
        // an unlit one. Comparing the two set sizes catches that.
        EXPECT_EQ(png.drawn().size(), png.pixelsOf(bgi::LIGHTRED).size()) << "other colours drawn";
    }
}

TEST_F(Shapes, FilledPolygonsOfAnySlopeLeaveNoGapInsideTheirOutline) {
    // Every pixel well inside is filled and nothing lies more than a pixel
    // outside the polygon, whatever the slopes and the winding.
    const std::vector<std::vector<int>> polygons = {
        {100, 100, 300, 130, 140, 260},
        {500, 50, 420, 300, 610, 210},
        {50, 300, 250, 300, 250, 310, 60, 470},
    };
    for (const std::vector<int>& pts : polygons) {
        // The first x coordinate (100, 500 or 50) tells the polygons apart in a failure message,
        // so a new polygon should start at a different x.
        SCOPED_TRACE(pts[0]);
        openScreen();
        bgi::setcolor(bgi::WHITE);
        bgi::setfillstyle(bgi::SOLID_FILL, bgi::WHITE);
        int n = static_cast<int>(pts.size() / 2);
        bgi::fillpoly(n, pts.data());
        Png png = picture();
        // the distance of a point from the polygon: negative inside
        auto distance = [&](double x, double y) {
            // Even-odd test: a ray to the right of the point flips inside at each edge it crosses.
            // j starts at the last point, so the closing edge takes part as well.
            bool inside = false;
            double nearest = 1e9;
            for (int i = 0, j = n - 1; i < n; j = i++) {
                double ax = pts[2 * j], ay = pts[2 * j + 1], bx = pts[2 * i], by = pts[2 * i + 1];
                // The unequal comparison skips horizontal edges, such as the one from (50,300) to
                // (250,300), and so also keeps by - ay from being zero in the division. A corner
                // shared by two edges is counted consistently, since a point level with it falls
                // on one side of the comparison.
                if ((ay > y) != (by > y) && x < ax + (y - ay) * (bx - ax) / (by - ay)) inside = !inside;
                double dx = bx - ax, dy = by - ay;
                // t is where the point projects onto the edge, clamped to the segment's ends. For
                // (150,310) and the edge (50,300) to (250,300), t is 100 * 200 / 40000 = 0.5 and
                // the distance is 10. Two equal neighbouring points would make the divisor zero,
                // so the polygons must not repeat a point.
                double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                nearest = std::min(nearest, std::hypot(x - ax - t * dx, y - ay - t * dy));
            }
            return inside ? -nearest : nearest;
        };
        int holes = 0, spills = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                double d = distance(x, y);
                bool lit = png.at(x, y) != 0;
                // Pixels between 0.75 inside and 1.0 outside are left unjudged, because rounding
                // of a sloped edge may light them or not. Deeper pixels must be lit and farther
                // ones dark.
                if (d < -0.75 && !lit) ++holes;
                if (d > 1.0 && lit) ++spills;
            }
        }
        EXPECT_EQ(holes, 0);
        EXPECT_EQ(spills, 0);
    }
}

TEST_F(Shapes, CircleOfRadiusFourIsSymmetricAndHollow) {
    bgi::setcolor(bgi::YELLOW);
    bgi::circle(320, 240, 4);
    Png png = picture();
    // Takes offsets from the centre (320,240), so the symmetry checks below can swap or negate
    // them directly.
    auto lit = [&](int dx, int dy) { return png.at(320 + dx, 240 + dy) == bgi::paletteRgb(bgi::YELLOW); };
    EXPECT_TRUE(lit(4, 0));
    EXPECT_TRUE(lit(-4, 0));
    EXPECT_TRUE(lit(0, 4));
    EXPECT_TRUE(lit(0, -4));
    EXPECT_FALSE(lit(0, 0));
    // The window reaches two pixels beyond the radius on each side, so stray pixels just outside
    // the ring are seen too. Mirroring in both axes and in the diagonal makes the eight octants
    // agree.
    for (int dy = -6; dy <= 6; ++dy) {
        for (int dx = -6; dx <= 6; ++dx) {
            EXPECT_EQ(lit(dx, dy), lit(-dx, dy)) << dx << "," << dy;
            EXPECT_EQ(lit(dx, dy), lit(dx, -dy)) << dx << "," << dy;
            EXPECT_EQ(lit(dx, dy), lit(dy, dx)) << dx << "," << dy;
            // Squared distances avoid a root: within 2 of the centre, or 6 and more away, a pixel
            // must be dark. The band between is left to the symmetry checks; (3,3) with 18 falls
            // there.
            if (dx * dx + dy * dy <= 4 || dx * dx + dy * dy >= 36) {
                EXPECT_FALSE(lit(dx, dy)) << dx << "," << dy;
            }
        }
    }
    // The extent is exactly the radius either way: 320 - 4 = 316 to 324 across, and 240 - 4 = 236
    // to 244 down.
    EXPECT_EQ(boxOf(png.drawn()), (Box{316, 236, 324, 244}));
}

// One line style with the bits it should show. user is what setlinestyle is given; the solid case
// passes bits there that must have no effect, so its expected pattern stays all ones.
struct PatternCase {
    const char* name;
    int style;
    unsigned user;
    unsigned bits;  // the pattern, first pixel in the top bit
};

TEST_F(Shapes, LineStylesShowTheirPatternsPixelByPixel) {
    const PatternCase cases[] = {
        {"dotted", bgi::DOTTED_LINE, 0, 0xCCCC},
        {"centre", bgi::CENTER_LINE, 0, 0xF1F8},
        {"dashed", bgi::DASHED_LINE, 0, 0xF8F8},
        {"user AAAA", bgi::USERBIT_LINE, 0xAAAA, 0xAAAA},
        {"user BBBB", bgi::USERBIT_LINE, 0xBBBB, 0xBBBB},
        {"solid ignores the user bits", bgi::SOLID_LINE, 0x1234, 0xFFFF},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.name);
        openScreen();
        bgi::setlinestyle(c.style, c.user, bgi::NORM_WIDTH);
        bgi::line(10, 20, 10 + 39, 20);   // rightward
        bgi::line(200, 10, 200, 10 + 39); // downward
        bgi::line(400, 49, 400, 10);      // upward: the pattern starts at the first end
        // The diagonal uses up one pattern bit per pixel plotted, not per unit of length, so it is
        // compared with the same bits as the straight lines.
        bgi::line(300, 10, 320, 30);      // diagonal
        Png png = picture();
        for (int k = 0; k < 40; ++k) {
            // Picks bit 15 for the first pixel and moves down, wrapping after 16. With 0xCCCC, k 0
            // and 1 are on, k 2 reads bit 13 and is off, and k 16 is back at bit 15.
            bool on = (c.bits >> (15 - k % 16)) & 1;
            EXPECT_EQ(png.at(10 + k, 20) != 0, on) << "rightward pixel " << k;
            EXPECT_EQ(png.at(200, 10 + k) != 0, on) << "downward pixel " << k;
            EXPECT_EQ(png.at(400, 49 - k) != 0, on) << "upward pixel " << k;
            // The diagonal runs from 300 to 320 and so has 21 pixels, fewer than the 40 of the
            // other lines.
            if (k <= 20) {
                EXPECT_EQ(png.at(300 + k, 10 + k) != 0, on) << "diagonal pixel " << k;
            }
        }
        // Every line starts the pattern afresh: each side of a rectangle
        // reads the pattern from its own first corner.
        openScreen();
        bgi::setlinestyle(c.style, c.user, bgi::NORM_WIDTH);
        bgi::rectangle(10, 10, 30, 40);
        Png rect = picture();
        // The corners, k 0 and k 20, are left out because two sides meet there, and one may light
        // a pixel that the other's pattern leaves dark. The bottom side is read from its right
        // end, where its pattern starts.
        for (int k = 1; k < 20; ++k) {
            bool on = (c.bits >> (15 - k % 16)) & 1;
            EXPECT_EQ(rect.at(10 + k, 10) != 0, on) << "top side pixel " << k;
            EXPECT_EQ(rect.at(30 - k, 40) != 0, on) << "bottom side pixel " << k;
        }
    }
}

TEST_F(Shapes, ASeriesDrawnSegmentBySegmentKeepsItsPattern) {
    // 200 points one pixel apart: each segment goes on with the pattern
    // where the one before it ended, so the dashes show along the series,
    // whether it is drawn by lineto or by joined line() calls.
    const auto y = [](int k) { return 100 + (k / 3) % 2; };  // a step every third point
    // Three ways of drawing the series. The first two stay on row 100; the third moves between
    // rows 100 and 101, so some of its segments are diagonal, such as (12,100) to (13,101).
    const std::function<void()> draws[] = {
        [] {
            bgi::moveto(10, 100);
            for (int k = 1; k < 200; ++k) bgi::lineto(10 + k, 100);
        },
        [] {
            // Each segment is two pixels long and shares one with its neighbour. If the pattern
            // restarted at each call, only its first two bits, both on, would ever be used and the
            // line would come out solid.
            for (int k = 1; k < 200; ++k) bgi::line(10 + k - 1, 100, 10 + k, 100);
        },
        [&] {
            for (int k = 1; k < 200; ++k) bgi::line(10 + k - 1, y(k - 1), 10 + k, y(k));
        },
    };
    for (size_t d = 0; d < std::size(draws); ++d) {
        SCOPED_TRACE(d);
        openScreen();
        bgi::setlinestyle(bgi::DASHED_LINE, 0, bgi::NORM_WIDTH);
        draws[d]();
        Png png = picture();
        int gaps = 0;
        for (int k = 0; k < 200; ++k) {
            // 0xF8F8 repeats after eight bits, so k % 8 finds the same bit as k % 16 would: five
            // pixels on, then three off.
            const bool on = (0xF8F8 >> (15 - k % 8)) & 1;
            const int row = d == 2 ? y(k) : 100;
            EXPECT_EQ(png.at(10 + k, row) != 0, on) << "pixel " << k;
            gaps += !on && png.at(10 + k, row) == 0;
        }
        // 200 points make 25 periods of eight, and 25 * 3 = 75 dark pixels. The count confirms
        // that the dashes are visible along the whole series.
        EXPECT_EQ(gaps, 75);  // three of every eight pixels
    }
    // A line that does not start where the last one ended, or starts there
    // in another colour or style, starts the pattern afresh.
    openScreen();
    bgi::setlinestyle(bgi::DASHED_LINE, 0, bgi::NORM_WIDTH);
    bgi::line(10, 200, 12, 200);
    bgi::line(13, 210, 40, 210);  // elsewhere
    // The start matches the end of the first line, but the line at row 210 came between, and
    // continuing depends on the line drawn last.
    bgi::line(12, 200, 40, 200);  // from the first one's end, after another line
    bgi::line(10, 220, 12, 220);
    // The colour changes between two joined lines with nothing else drawn in between, so the
    // colour alone has to cause the fresh start.
    bgi::setcolor(bgi::YELLOW);
    bgi::line(12, 220, 40, 220);  // another colour
    Png fresh = picture();
    for (int k = 0; k <= 27; ++k) {
        const bool on = (0xF8F8 >> (15 - k % 16)) & 1;
        EXPECT_EQ(fresh.at(13 + k, 210) != 0, on) << "elsewhere " << k;
        // At k 0 the pixel is also the end of the earlier line. The pixel at x 15 tells the two
        // behaviours apart: a fresh start puts it at k 3, which is on, while a continued pattern
        // would have it at position 5, which is off.
        EXPECT_EQ(fresh.at(12 + k, 200) != 0, on || k == 0) << "after another line " << k;
        EXPECT_EQ(fresh.at(12 + k, 220) != 0, on || k == 0) << "another colour " << k;
    }
}

TEST_F(Shapes, ThickLinesAreThreePixelsCentred) {
    bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::THICK_WIDTH);
    bgi::line(10, 20, 40, 20);
    bgi::line(100, 10, 100, 40);
    bgi::line(200, 10, 230, 40);
    Png png = picture();
    for (int x = 10; x <= 40; ++x) {
        // Rows 18 and 22 must stay dark, which fixes the width at three with the given row 20 in
        // the middle.
        EXPECT_EQ(png.at(x, 18), 0u);
        EXPECT_NE(png.at(x, 19), 0u);
        EXPECT_NE(png.at(x, 20), 0u);
        EXPECT_NE(png.at(x, 21), 0u);
        EXPECT_EQ(png.at(x, 22), 0u);
    }
    // Thickness grows across the line and not along it: the leftmost pixel is still at the line's
    // own starting x.
    EXPECT_EQ(boxOf(png.drawn()).left, 10);
    for (int y = 10; y <= 40; ++y) {
        EXPECT_EQ(png.at(98, y), 0u);
        EXPECT_NE(png.at(99, y), 0u);
        EXPECT_NE(png.at(100, y), 0u);
        EXPECT_NE(png.at(101, y), 0u);
        EXPECT_EQ(png.at(102, y), 0u);
        // the diagonal, three lines one above the other, has three pixels on
        // each row but its end rows
        int across = 0;
        // The range 190 to 249 takes in the diagonal and leaves out the other two lines, so the
        // count on a row is of the diagonal alone. On row 10 the copy one row lower has not begun,
        // which leaves 2 pixels.
        for (int x = 190; x < 250; ++x) across += png.at(x, y) != 0;
        EXPECT_EQ(across, y == 10 || y == 40 ? 2 : 3) << "row " << y;
    }
    // A dashed thick line keeps its pattern on all three rows.
    openScreen();
    bgi::setlinestyle(bgi::DASHED_LINE, 0, bgi::THICK_WIDTH);
    bgi::line(10, 20, 41, 20);
    Png dashed = picture();
    // The line from 10 to 41 has 32 pixels, two full rounds of the 16-bit pattern. At a given x
    // the three rows must agree, so the gaps go right through the line.
    for (int k = 0; k < 32; ++k) {
        bool on = (0xF8F8 >> (15 - k % 16)) & 1;
        for (int y = 19; y <= 21; ++y) EXPECT_EQ(dashed.at(10 + k, y) != 0, on) << k << "," << y;
    }
}

// Draws a little of everything, reaching past the viewport (150..249,
// 100..179) on every side.
void drawAcrossViewport() {
    // Coordinates after this call count from (150,100), so x -40 means screen column 110. The
    // viewport is 100 wide and 80 high, and larger or negative values are the parts to be clipped.
    bgi::setviewport(150, 100, 249, 179, 1);
    bgi::setcolor(bgi::WHITE);
    bgi::line(-40, 10, 140, 10);
    bgi::line(50, -30, 50, 120);
    bgi::line(-20, -20, 130, 130);
    bgi::rectangle(-5, 20, 120, 30);
    bgi::setfillstyle(bgi::SOLID_FILL, bgi::GREEN);
    bgi::bar(80, 60, 150, 120);
    bgi::setfillstyle(bgi::LTSLASH_FILL, bgi::CYAN);
    bgi::bar(-30, 50, 20, 100);
    const int tri[] = {-50, 40, 60, 40, 60, 140};
    bgi::setfillstyle(bgi::LINE_FILL, bgi::BLUE);
    bgi::fillpoly(3, tri);
    bgi::circle(95, 5, 20);
    bgi::outtextxy(70, 40, "CLIPPED TEXT");
    bgi::settextstyle(bgi::TRIPLEX_FONT, bgi::HORIZ_DIR, 2);
    bgi::outtextxy(-20, 60, "Clipped");
    // The dotted thick style comes last because it would carry over to lines and outlines drawn
    // after it.
    bgi::setlinestyle(bgi::DOTTED_LINE, 0, bgi::THICK_WIDTH);
    bgi::line(-10, 75, 110, 75);
}

TEST_F(Shapes, ClippingOnLeavesNothingOutsideTheViewport) {
    drawAcrossViewport();
    Png png = picture();
    Box box = boxOf(png.drawn());
    EXPECT_GE(box.left, 150);
    EXPECT_GE(box.top, 100);
    EXPECT_LE(box.right, 249);
    EXPECT_LE(box.bottom, 179);
    // Lines run up to the edges; the bar fills to the corner.
    EXPECT_NE(png.at(150, 110), 0u);
    // These pixels come from known shapes: row 110 is the horizontal line at y 10 of the viewport,
    // and (200,100) is the top of the vertical line at x 50. Clipping must shorten such lines at
    // the border, not drop them.
    EXPECT_NE(png.at(249, 110), 0u);
    EXPECT_NE(png.at(200, 100), 0u);
    // Inside the viewport this is (90,79), within the green bar that starts at (80,60). A shape
    // added to the helper must not paint over this corner.
    EXPECT_EQ(png.at(240, 179), bgi::paletteRgb(bgi::GREEN));
    EXPECT_EQ(png.at(249, 179), bgi::paletteRgb(bgi::GREEN));
    // The text that fits is drawn: "C" of "CLIPPED TEXT" starts at x 220.
    EXPECT_FALSE(png.pixelsOf(bgi::WHITE).empty());
}

TEST_F(Shapes, ClippingOffDrawsOutsideTheViewport) {
    // Turning clipping off leaves the origin shifted. The line therefore runs from -40 + 150 = 110
    // to 290, and the bar ends at (300,220), which gives the box expected at the end.
    bgi::setviewport(150, 100, 249, 179, 0);
    bgi::viewporttype v;
    bgi::getviewsettings(&v);
    EXPECT_EQ(v.clip, 0);
    bgi::line(-40, 10, 140, 10);
    bgi::bar(80, 60, 150, 120);
    Png png = picture();
    EXPECT_NE(png.at(110, 110), 0u);
    EXPECT_NE(png.at(290, 110), 0u);
    EXPECT_NE(png.at(300, 220), 0u);
    EXPECT_EQ(boxOf(png.drawn()), (Box{110, 110, 300, 220}));
}

TEST_F(Shapes, ClearViewportPaintsOnlyTheViewport) {
    bgi::setfillstyle(bgi::SOLID_FILL, bgi::RED);
    bgi::bar(0, 0, 639, 479);
    bgi::setviewport(50, 60, 99, 119, 1);
    bgi::clearviewport();
    Png png = picture();
    // Both edges of a viewport belong to it: 50 to 99 is 50 columns and 60 to 119 is 60 rows, so
    // 3000 pixels turn to colour 0.
    EXPECT_EQ(png.pixelsOf(bgi::BLACK).size(), 50u * 60u);
    EXPECT_EQ(boxOf(png.pixelsOf(bgi::BLACK)), (Box{50, 60, 99, 119}));
    EXPECT_EQ(png.pixelsOf(bgi::RED).size(), 640u * 480u - 50u * 60u);
}

TEST_F(Shapes, BackgroundColourShowsInWhatWasDrawnInColourZero) {
    bgi::setfillstyle(bgi::SOLID_FILL, bgi::WHITE);
    bgi::bar(0, 0, 99, 99);
    bgi::setcolor(bgi::BLACK);
    bgi::line(10, 10, 80, 10);
    // The empty fill ignores the colour given with it, so this square is painted in colour 0 and
    // not in yellow.
    bgi::setfillstyle(bgi::EMPTY_FILL, bgi::YELLOW);
    bgi::bar(20, 20, 29, 29);
    // The background is set after the drawing, so the test shows that pixels already painted in
    // colour 0 change along with the empty screen.
    bgi::setbkcolor(bgi::BLUE);
    Png png = picture();
    std::uint32_t blue = bgi::paletteRgb(bgi::BLUE);
    EXPECT_EQ(blue, 0x0000AAu);
    EXPECT_EQ(png.at(10, 10), blue);
    EXPECT_EQ(png.at(80, 10), blue);
    EXPECT_EQ(png.at(25, 25), blue) << "the empty fill paints colour 0";
    EXPECT_EQ(png.at(200, 200), blue) << "the screen itself";
    EXPECT_EQ(png.at(50, 50), bgi::paletteRgb(bgi::WHITE));
    // The white square has 10000 pixels; the line from 10 to 80 takes 71 and the ten by ten square
    // takes 100, which leaves 9829.
    EXPECT_EQ(png.pixelsOf(bgi::WHITE).size(), 100u * 100u - 71u - 100u);
    // cleardevice keeps the background colour.
    bgi::cleardevice();
    // The second picture gets its own file name. The full count shows that the white is gone and
    // the background is still blue.
    EXPECT_EQ(picture("cleared.png").pixelsOf(bgi::BLUE).size(), 640u * 480u);
}

TEST_F(Shapes, HatchFillsRepeatEveryEightPixels) {
    for (int style : {bgi::LINE_FILL, bgi::LTSLASH_FILL}) {
        SCOPED_TRACE(style);
        openScreen();
        bgi::setfillstyle(bgi::SOLID_FILL, bgi::RED);
        // The red ground shows whether the hatch is opaque: were its gaps left unpainted, red
        // would remain inside the second bar and both counts below would fail.
        bgi::bar(0, 0, 199, 199);
        bgi::setfillstyle(style, bgi::YELLOW);
        // 40 to 103 is 64 pixels each way, exactly eight periods of the pattern.
        bgi::bar(40, 40, 103, 103);
        Png png = picture();
        std::set<Pixel> hatch = png.pixelsOf(bgi::YELLOW);
        Box box = boxOf(hatch);
        EXPECT_GE(box.left, 40);
        EXPECT_GE(box.top, 40);
        EXPECT_LE(box.right, 103);
        EXPECT_LE(box.bottom, 103);
        // the rest of the bar shows colour 0, nothing of what was below it
        int inside = 0;
        for (int y = 40; y <= 103; ++y) {
            for (int x = 40; x <= 103; ++x) {
                std::uint32_t c = png.at(x, y);
                inside += c == bgi::paletteRgb(bgi::YELLOW) || c == 0;
            }
        }
        EXPECT_EQ(inside, 64 * 64);
        EXPECT_EQ(png.pixelsOf(bgi::RED).size(), 200u * 200u - 64u * 64u);
        // The loops stop at 95 so that the pixel eight further on, at most 103, still lies inside
        // the bar.
        for (int y = 40; y < 96; ++y) {
            for (int x = 40; x < 96; ++x) {
                EXPECT_EQ(png.at(x, y), png.at(x + 8, y)) << x << "," << y;
                EXPECT_EQ(png.at(x, y), png.at(x, y + 8)) << x << "," << y;
            }
        }
        // one period holds both colours
        int lit = 0;
        for (int y = 40; y < 48; ++y) {
            for (int x = 40; x < 48; ++x) lit += hatch.count({x, y}) ? 1 : 0;
        }
        EXPECT_GT(lit, 0);
        EXPECT_LT(lit, 64);
        // LINE hatches whole rows, LTSLASH rising diagonals
        int x = 40;
        while (x < 103 && !hatch.count({x, 56})) ++x;
        // x is the first hatched column on row 56, which is two periods below the top of the bar.
        // For the row hatch its right neighbour must be lit as well.
        if (style == bgi::LINE_FILL) {
            EXPECT_EQ(hatch.count({x + 1, 56}), 1u) << x;
        } else {
            // A rising diagonal goes on one column right and one row up. The pixel directly to the
            // right must be dark, or a whole row would pass for a slash.
            EXPECT_EQ(hatch.count({x + 1, 55}), 1u) << x;
            EXPECT_EQ(hatch.count({x + 1, 56}), 0u) << x;
        }
    }
}

// One call of initgraph: what is passed in, the result expected from graphresult, and what the
// driver and mode variables must hold afterwards.
struct OpenCase {
    const char* name;
    int driver, mode;
    int result, driverAfter, modeAfter;
};

TEST(Opening, DetectionAnswersVgaAndRefusesOtherAdapters) {
    bgi::forceDisplay(bgi::Display::Headless);
    int d = 0, m = 0;
    bgi::detectgraph(&d, &m);
    EXPECT_EQ(d, bgi::VGA);
    EXPECT_EQ(m, bgi::VGAHI);
    const OpenCase cases[] = {
        {"detect", bgi::DETECT, 0, bgi::grOk, bgi::VGA, bgi::VGAHI},
        {"VGA high", bgi::VGA, bgi::VGAHI, bgi::grOk, bgi::VGA, bgi::VGAHI},
        {"VGA low", bgi::VGA, 0, bgi::grInvalidMode, bgi::VGA, 0},
        {"CGA", 1, 0, bgi::grNotDetected, bgi::grNotDetected, 0},
        {"Hercules", 7, 0, bgi::grNotDetected, bgi::grNotDetected, 0},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Graphics is closed before each case so that a screen opened by the previous one cannot
        // influence the result.
        bgi::closegraph();
        int driver = c.driver, mode = c.mode;
        bgi::initgraph(&driver, &mode, "C:\\TARVO");
        EXPECT_EQ(bgi::graphresult(), c.result);
        // Reading clears the stored result, so a caller that needs it more than once has to keep a
        // copy.
        EXPECT_EQ(bgi::graphresult(), bgi::grOk) << "reading the result resets it";
        // initgraph writes to its arguments. A refused adapter gets the error code in place of its
        // driver number, while a bad mode on VGA leaves both values as they were.
        EXPECT_EQ(driver, c.driverAfter);
        EXPECT_EQ(mode, c.modeAfter);
        EXPECT_STRNE(bgi::grapherrormsg(c.result), "");
    }
    bgi::closegraph();
    // Drawing while graphics is closed does not stop the program; it leaves an error for
    // graphresult.
    bgi::line(0, 0, 10, 10);
    EXPECT_EQ(bgi::graphresult(), bgi::grNoInitGraph);
}

// The printer drivers open their page (without AUXSTAT.BIN it goes to
// OUTFILE.PRN, in the scratch directory).
class UserDrivers : public vortatest::ScratchDirTest {};

TEST_F(UserDrivers, AreInstalledByNameAndOpenTheirPage) {
    int first = bgi::installuserdriver("QCPRN1", nullptr);
    int second = bgi::installuserdriver("QCPRN2", nullptr);
    EXPECT_GE(first, 10);
    EXPECT_NE(first, second);
    // Names are compared without regard to case, and installing one again returns its existing
    // number instead of taking a new one.
    EXPECT_EQ(bgi::installuserdriver("qcprn1", nullptr), first);
    bgi::forceDisplay(bgi::Display::Headless);
    // The number returned by the installation is what initgraph expects as the driver, here the
    // second one.
    int driver = second, mode = 30;
    bgi::initgraph(&driver, &mode, "");
    EXPECT_EQ(bgi::graphresult(), bgi::grOk);
    // PostScript: letter at 720 units an inch.
    EXPECT_EQ(bgi::getmaxx(), 6119);
    // The largest coordinate is one less than the size: 8.5 inches * 720 - 1 = 6119 across and 11
    // * 720 - 1 = 7919 down.
    EXPECT_EQ(bgi::getmaxy(), 7919);
    EXPECT_GE(bgi::registerbgidriver(nullptr), 0);
    EXPECT_GE(bgi::registerbgifont(nullptr), 0);
    EXPECT_EQ(bgi::installuserfont("LITT"), bgi::SMALL_FONT);
    // A font may also be given as a file: the directory, the extension and the letter case do not
    // stop it from being recognised.
    EXPECT_EQ(bgi::installuserfont("C:\\VORTA35\\trip.chr"), bgi::TRIPLEX_FONT);
    bgi::closegraph();
}

TEST(Opening, GraphModeComesBackWithDefaultSettings) {
    openScreen();
    // Colour, viewport and clipping are moved away from their defaults and a line is drawn, so
    // that the checks below can tell a real reset from settings that were never changed.
    bgi::setcolor(bgi::RED);
    bgi::setviewport(10, 10, 20, 20, 0);
    bgi::line(0, 0, 5, 5);
    bgi::restorecrtmode();
    // The mode is asked for while the text screen is showing, so getgraphmode has to remember it
    // after restorecrtmode.
    bgi::setgraphmode(bgi::getgraphmode());
    EXPECT_EQ(bgi::getgraphmode(), bgi::VGAHI);
    EXPECT_EQ(bgi::getcolor(), bgi::WHITE);
    bgi::viewporttype v;
    bgi::getviewsettings(&v);
    EXPECT_EQ(v.left, 0);
    EXPECT_EQ(v.right, 639);
    EXPECT_EQ(v.bottom, 479);
    EXPECT_EQ(v.clip, 1);
    EXPECT_TRUE(bgi::displayList().empty()) << "the screen is cleared";
    bgi::closegraph();
}

TEST(Opening, BadSettingsAreRefusedAndKeepTheOldOnes) {
    openScreen();
    bgi::setcolor(16);
    // Each refused call is followed by a read of graphresult, which also clears it, so the next
    // check cannot pass on an error left from before.
    EXPECT_EQ(bgi::graphresult(), bgi::grError);
    EXPECT_EQ(bgi::getcolor(), bgi::WHITE);
    // Only the right edge is out of range, 700 against a largest x of 639. The whole call must be
    // refused, as the check of v.right at the end confirms.
    bgi::setviewport(10, 10, 700, 20, 1);
    EXPECT_EQ(bgi::graphresult(), bgi::grError);
    bgi::settextstyle(5, bgi::HORIZ_DIR, 1);
    EXPECT_EQ(bgi::graphresult(), bgi::grInvalidFontNum);
    // A width of 2 lies between the normal width of 1 and the thick one of 3, and is refused
    // rather than rounded to either.
    bgi::setlinestyle(bgi::SOLID_LINE, 0, 2);
    EXPECT_EQ(bgi::graphresult(), bgi::grError);
    bgi::setfillstyle(7, bgi::RED);
    EXPECT_EQ(bgi::graphresult(), bgi::grError);
    bgi::textsettingstype t;
    bgi::gettextsettings(&t);
    EXPECT_EQ(t.font, bgi::DEFAULT_FONT);
    bgi::viewporttype v;
    bgi::getviewsettings(&v);
    EXPECT_EQ(v.right, 639);
    bgi::closegraph();
}

}  // namespace
