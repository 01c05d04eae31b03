// Texts: the bitmap font's pixels, sizes, justification and direction, and
// the stroked fonts' extents.

#include "bgi/bgi.hpp"
#include "bgi/text.hpp"

#include "picture.hpp"

namespace {

using namespace bgitest;

// Checks text output at both ends: what the metric calls and the display list report, and which
// pixels a finished picture holds. Bitmap glyphs are compared bit by bit with font8x8, while
// stroked text, which has no such table here, is checked by the box of its ink against textwidth
// and textheight. The tests share the drawing library's global state, so those that draw several
// cases call openScreen() first, then set the style, draw, and only then take the picture. The
// fixture adds nothing to DrawingTest.
class Text : public DrawingTest {};

TEST_F(Text, BitmapLetterEqualsItsTableRows) {
    bgi::outtextxy(0, 0, "A");
    Png png = picture();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Bit 7 of a row is its leftmost pixel, so x = 0 shifts by 7 and x = 7 by 0.
            bool set = (bgi::detail::font8x8['A'][y] >> (7 - x)) & 1;
            EXPECT_EQ(png.at(x, y) != 0, set) << x << "," << y;
        }
    }
    // The loop looks only inside the 8x8 cell; this catches ink to the right of it. The edge is
    // inclusive, and 6 rather than 7 because the last column of "A" is blank.
    EXPECT_EQ(boxOf(png.drawn()).right, 6) << "nothing beyond the glyph";
}

TEST_F(Text, BitmapSizesMagnifyByWholePixels) {
    for (int size : {1, 2, 3}) {
        SCOPED_TRACE(size);
        openScreen();
        bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, size);
        // Eight characters of 8 pixels make 64 at size 1 and 192 at size 3.
        EXPECT_EQ(bgi::textwidth("Maturity"), 64 * size);
        EXPECT_EQ(bgi::textheight("M"), 8 * size);
        bgi::outtextxy(0, 0, "A");
        Png png = picture();
        for (int y = 0; y < 8 * size; ++y) {
            for (int x = 0; x < 8 * size; ++x) {
                // Integer division maps each size by size block back to one glyph bit: at size 3,
                // x = 3 to 5 all read column 1.
                bool set = (bgi::detail::font8x8['A'][y / size] >> (7 - x / size)) & 1;
                EXPECT_EQ(png.at(x, y) != 0, set) << x << "," << y;
            }
        }
    }
}

TEST_F(Text, VerticalBitmapTextIsTurnedCounterClockwise) {
    bgi::settextstyle(bgi::DEFAULT_FONT, bgi::VERT_DIR, 1);
    EXPECT_EQ(bgi::textwidth("AB"), 16) << "width is along the text";
    bgi::outtextxy(100, 50, "AB");
    Png png = picture();
    // The text reads upward: "A" in the lower cell, "B" above it; a glyph's
    // row r becomes column r and its column c becomes row 7 - c.
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            bool a = (bgi::detail::font8x8['A'][r] >> (7 - c)) & 1;
            bool b = (bgi::detail::font8x8['B'][r] >> (7 - c)) & 1;
            // The 16 pixel column starts at y = 50, so "B" takes 50 to 57 and "A" 58 to 65. The
            // first column of "A" (c = 0) lands on its bottom line, y = 65.
            EXPECT_EQ(png.at(100 + r, 58 + 7 - c) != 0, a) << "A " << r << "," << c;
            EXPECT_EQ(png.at(100 + r, 50 + 7 - c) != 0, b) << "B " << r << "," << c;
        }
    }
}

struct PlaceCase {
    const char* name;
    int direction, hjust, vjust;
    Box box;  // where two full blocks go when written at (100, 50)
};

TEST_F(Text, JustificationPutsTheGlyphBoxAtTheReferencePoint) {
    // Boxes are inclusive, and justification works on screen axes even for vertical text. Two
    // cells are 16 by 8: centred, left = 100 - 16 / 2 = 92 and right = 92 + 15 = 107. Right or
    // bottom justified text ends one pixel before the point, at 99 or 49.
    const PlaceCase cases[] = {
        {"left top", bgi::HORIZ_DIR, bgi::LEFT_TEXT, bgi::TOP_TEXT, {100, 50, 115, 57}},
        {"centre top", bgi::HORIZ_DIR, bgi::CENTER_TEXT, bgi::TOP_TEXT, {92, 50, 107, 57}},
        {"right centre", bgi::HORIZ_DIR, bgi::RIGHT_TEXT, bgi::CENTER_TEXT, {84, 46, 99, 53}},
        {"left centre", bgi::HORIZ_DIR, bgi::LEFT_TEXT, bgi::CENTER_TEXT, {100, 46, 115, 53}},
        {"centre bottom", bgi::HORIZ_DIR, bgi::CENTER_TEXT, bgi::BOTTOM_TEXT, {92, 42, 107, 49}},
        {"vertical left top", bgi::VERT_DIR, bgi::LEFT_TEXT, bgi::TOP_TEXT, {100, 50, 107, 65}},
        {"vertical centre centre", bgi::VERT_DIR, bgi::CENTER_TEXT, bgi::CENTER_TEXT, {96, 42, 103, 57}},
        {"vertical right bottom", bgi::VERT_DIR, bgi::RIGHT_TEXT, bgi::BOTTOM_TEXT, {92, 34, 99, 49}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        openScreen();
        bgi::settextstyle(bgi::DEFAULT_FONT, c.direction, 1);
        bgi::settextjustify(c.hjust, c.vjust);
        bgi::outtextxy(100, 50, "\xDB\xDB");  // full blocks fill their cells
        Png png = picture();
        EXPECT_EQ(boxOf(png.drawn()), c.box);
        // Two solid cells of 64 pixels; the box alone would also match a glyph with holes.
        EXPECT_EQ(png.drawn().size(), 128u);
    }
}

TEST_F(Text, OuttextMovesTheCurrentPositionOnlyForLeftHorizontalText) {
    bgi::moveto(10, 20);
    bgi::outtext("AB");
    bgi::outtext("C");
    bgi::settextjustify(bgi::CENTER_TEXT, bgi::TOP_TEXT);
    // "AB" moved the position from 10 to 26 and "C" to 34. Centred "D" leaves it there, so "E"
    // starts at 34 too.
    bgi::outtext("D");
    bgi::outtext("E");
    const std::vector<std::string>& list = bgi::displayList();
    ASSERT_EQ(list.size(), 4u);
    // Eleven characters take in the space after y, so a longer number such as 200 cannot match.
    EXPECT_EQ(list[0].substr(0, 11), "text 10 20 ");
    EXPECT_EQ(list[1].substr(0, 11), "text 26 20 ");
    EXPECT_EQ(list[2].substr(0, 11), "text 34 20 ");
    EXPECT_EQ(list[3].substr(0, 11), "text 34 20 ");
}

struct StrokeCase {
    int font, size, direction;
    const char* text;
};

TEST_F(Text, StrokedTextsDrawWhatTextwidthAndTextheightGive) {
    // Only capitals, digits and low punctuation appear: textheight is the capital height whatever
    // the text, so descenders would make the ink taller than the reported height.
    const StrokeCase cases[] = {
        {bgi::SMALL_FONT, 4, bgi::HORIZ_DIR, "MATURITY"},
        {bgi::SMALL_FONT, 5, bgi::HORIZ_DIR, "PGDN:NEXT  PGUP:PREVIOUS"},
        {bgi::SMALL_FONT, 6, bgi::HORIZ_DIR, "DAYS 120"},
        {bgi::SMALL_FONT, 6, bgi::VERT_DIR, "SOIL DEPTH"},
        {bgi::TRIPLEX_FONT, 2, bgi::HORIZ_DIR, "GRAPH TITLE"},
        {bgi::TRIPLEX_FONT, 4, bgi::HORIZ_DIR, "HI"},
        {bgi::TRIPLEX_FONT, 4, bgi::VERT_DIR, "NITROGEN"},
    };
    for (const StrokeCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " font " + std::to_string(c.font) + " size " +
                     std::to_string(c.size));
        openScreen();
        bgi::settextstyle(c.font, c.direction, c.size);
        bgi::textsettingstype t;
        bgi::gettextsettings(&t);
        EXPECT_EQ(t.charsize, c.size);
        int width = bgi::textwidth(c.text), height = bgi::textheight(c.text);
        bgi::outtextxy(100, 100, c.text);
        Box drawn = boxOf(picture().drawn());
        // Box edges are inclusive, hence the + 1. Vertical text runs along y, so the two extents
        // swap.
        int along = c.direction == bgi::VERT_DIR ? drawn.bottom - drawn.top + 1 : drawn.right - drawn.left + 1;
        int across = c.direction == bgi::VERT_DIR ? drawn.right - drawn.left + 1 : drawn.bottom - drawn.top + 1;
        // The metrics are scaled from glyphs measured at a large size and then rounded, so the
        // drawn ink may differ by a pixel.
        EXPECT_NEAR(along, width, 1);
        EXPECT_NEAR(across, height, 1);
        // left/top justification: the box starts at the point
        EXPECT_NEAR(drawn.left, 100, 1) << drawn;
        EXPECT_NEAR(drawn.top, 100, 1) << drawn;
    }
}

TEST_F(Text, StrokedCapitalHeightsScaleFromSizeFour) {
    bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 4);
    // The small font's capitals are 6 pixels at size 4 and the triplex font's 24; other sizes
    // scale by size / 4, so triplex size 2 gives 24 * 2 / 4 = 12.
    EXPECT_EQ(bgi::textheight("M"), 6);
    bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 8);
    EXPECT_EQ(bgi::textheight("M"), 12);
    bgi::settextstyle(bgi::TRIPLEX_FONT, bgi::HORIZ_DIR, 4);
    EXPECT_EQ(bgi::textheight("M"), 24);
    bgi::settextstyle(bgi::TRIPLEX_FONT, bgi::HORIZ_DIR, 2);
    EXPECT_EQ(bgi::textheight("M"), 12);
    int two = bgi::textwidth("WIDE");
    bgi::settextstyle(bgi::TRIPLEX_FONT, bgi::HORIZ_DIR, 4);
    // Each width is rounded on its own: 30.4 gives 30, doubled 60, while 60.8 gives 61.
    EXPECT_NEAR(bgi::textwidth("WIDE"), 2 * two, 1);
    // Size 0 has to be replaced before scaling, since 6 * 0 / 4 would give no height.
    bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 0);
    EXPECT_EQ(bgi::textheight("M"), 6) << "size 0 is the natural size 4";
    bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 12);
    EXPECT_EQ(bgi::textheight("M"), 18) << "sizes go on past 10";
    bgi::settextstyle(bgi::DEFAULT_FONT, bgi::HORIZ_DIR, 80);
    bgi::textsettingstype t;
    bgi::gettextsettings(&t);
    EXPECT_EQ(t.charsize, bgi::maxTextSize);
    EXPECT_EQ(bgi::textheight("M"), 8 * bgi::maxTextSize);
}

TEST_F(Text, StrokedFontsDrawMicroInfinityAndQuestionMarksForTheRest) {
    // Each text is drawn in the same style at the same point on a new screen, so equal glyphs give
    // equal pixel sets.
    auto inkOf = [](const char* text) {
        openScreen();
        bgi::settextstyle(bgi::TRIPLEX_FONT, bgi::HORIZ_DIR, 4);
        bgi::outtextxy(100, 100, text);
        return picture().drawn();
    };
    // The two take different paths in fontLabel: micro is an ISO-Latin-1 character passed as it
    // is, infinity needs a libplot escape.
    std::set<Pixel> micro = inkOf("\xE6");
    std::set<Pixel> infinity = inkOf("\xEC");
    std::set<Pixel> question = inkOf("?");
    EXPECT_FALSE(micro.empty());
    EXPECT_FALSE(infinity.empty());
    EXPECT_NE(micro, question);
    EXPECT_NE(infinity, question);
    EXPECT_NE(micro, infinity);
    EXPECT_EQ(inkOf("\xC8"), question) << "a box-drawing character";
    EXPECT_EQ(inkOf("\x01"), question);
    // the backslash is a character, not one of libplot's escapes
    EXPECT_FALSE(inkOf("\\if").empty());
    // fontLabel doubles the backslash; passed singly, these three characters would be libplot's
    // escape for infinity.
    EXPECT_NE(inkOf("\\if"), infinity);
}

TEST_F(Text, TheWholeCharacterSetHasGlyphs) {
    // Every byte but the blanks (0, 32, 255) has ink, and no two of the
    // printable ASCII characters look alike.
    std::set<std::vector<std::uint8_t>> seen;
    for (int c = 0; c < 256; ++c) {
        std::vector<std::uint8_t> rows(bgi::detail::font8x8[c], bgi::detail::font8x8[c] + 8);
        bool blank = std::all_of(rows.begin(), rows.end(), [](std::uint8_t r) { return r == 0; });
        EXPECT_EQ(blank, c == 0 || c == 32 || c == 255) << c;
        if (c > 32 && c < 127) {
            // insert() reports false for rows already in the set. Only codes 33 to 126 go in, as
            // the three blanks would repeat one another.
            EXPECT_TRUE(seen.insert(rows).second) << "glyph " << c << " repeats";
        }
    }
}

}  // namespace
