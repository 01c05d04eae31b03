// The display list: what each drawing call records, the lines the replay
// refuses, and pictures that repeat byte for byte.

#include "bgi/bgi.hpp"

#include <functional>

#include "picture.hpp"

namespace {

using namespace bgitest;

// The draw function runs on a freshly opened screen and lines is the whole list it must leave, so
// a call that records a line too many fails as surely as one that records too few.
struct RecordCase {
    const char* name;
    std::function<void()> draw;
    std::vector<std::string> lines;
};

class DisplayList : public DrawingTest {};

TEST_F(DisplayList, EachDrawingCallIsOneLineInDeviceCoordinates) {
    const RecordCase cases[] = {
        {"line in a clipped viewport",
         [] {
             // The viewport's corner is added to each point: 1,2 becomes 11,22 and 3,4 becomes
             // 13,24. The clip rectangle at the end of the line is already in screen coordinates.
             // The pattern F8F8 comes from the dashed style, not from the 0 passed for it.
             bgi::setviewport(10, 20, 100, 200, 1);
             bgi::setcolor(bgi::YELLOW);
             bgi::setlinestyle(bgi::DASHED_LINE, 0, bgi::THICK_WIDTH);
             bgi::line(1, 2, 3, 4);
         },
         {"line 11 22 13 24 14 dashed F8F8 3 10,20,100,200"}},
        {"lineto and linerel from the current position",
         [] {
             // Moves record nothing but shift the point the next line starts from. With the
             // viewport at 5,5 the path runs 6,6 to 15,6, then moves to 15,11 and draws back to
             // 6,11. A clip argument of 0 is recorded as off.
             bgi::setviewport(5, 5, 50, 50, 0);
             bgi::moveto(1, 1);
             bgi::lineto(10, 1);
             bgi::moverel(0, 5);
             bgi::linerel(-9, 0);
         },
         {"line 6 6 15 6 15 solid FFFF 1 off", "line 15 11 6 11 15 solid FFFF 1 off"}},
        {"user pattern rectangle",
         [] {
             bgi::setlinestyle(bgi::USERBIT_LINE, 0xBBBB, bgi::NORM_WIDTH);
             bgi::rectangle(1, 2, 30, 40);
         },
         {"rect 1 2 30 40 15 user BBBB 1 0,0,639,479"}},
        {"hatched bar and polygon",
         [] {
             bgi::setfillstyle(bgi::LTSLASH_FILL, bgi::CYAN);
             // The corners are given in reverse and are recorded sorted, so 30,40,10,20 becomes 10
             // 20 30 40.
             bgi::bar(30, 40, 10, 20);
             const int pts[] = {0, 0, 10, 0, 5, 8};
             bgi::setcolor(bgi::RED);
             bgi::fillpoly(3, pts);
         },
         {"bar 10 20 30 40 ltslash 3 0,0,639,479",
          "poly 3 0 0 10 0 5 8 4 solid FFFF 1 ltslash 3 0,0,639,479"}},
        {"circle, clear and background",
         [] {
             bgi::setviewport(100, 100, 200, 200, 1);
             bgi::setlinestyle(bgi::DOTTED_LINE, 0, bgi::THICK_WIDTH);
             // A circle keeps only the thickness of the line style: the dotted pattern set above
             // does not appear in its line. Unlike setcolor, setbkcolor is recorded as a line of
             // its own.
             bgi::circle(50, 50, 4);
             bgi::clearviewport();
             bgi::setbkcolor(bgi::BLUE);
         },
         {"circle 150 150 4 15 3 100,100,200,200", "clear 100 100 200 200", "bkcolor 1"}},
        {"texts quoted with their style",
         [] {
             bgi::settextstyle(bgi::SMALL_FONT, bgi::VERT_DIR, 5);
             bgi::settextjustify(bgi::RIGHT_TEXT, bgi::CENTER_TEXT);
             // Quotes and backslashes get a backslash, and the bytes E6 and 01 are written as hex
             // escapes, so the record stays readable text on one line.
             bgi::outtextxy(60, 70, "Yield \"kg/ha\" \\ \xE6m\x01");
         },
         {"text 60 70 small vert 5 right center 15 0,0,639,479 \"Yield \\\"kg/ha\\\" \\\\ \\xE6m\\x01\""}},
        {"cleardevice starts a new list",
         [] {
             bgi::line(0, 0, 1, 1);
             bgi::cleardevice();
             bgi::setcolor(bgi::GREEN);
             bgi::line(2, 2, 3, 3);
         },
         {"line 2 2 3 3 2 solid FFFF 1 0,0,639,479"}},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reopening gives each row default settings and an empty list. The user pattern row relies
        // on it: it expects the full-screen clip although the row before set a small viewport
        // without clipping.
        openScreen();
        c.draw();
        EXPECT_EQ(bgi::displayList(), c.lines);
        std::string error;
        EXPECT_TRUE(bgi::renderPnm(bgi::displayList(), &error)) << error;
    }
}

TEST_F(DisplayList, LinesThatDoNotParseAreReportedAndWriteNothing) {
    const std::pair<std::string, std::string> cases[] = {
        {"arc 1 2 3", "unknown operation \"arc\""},
        {"line 1 2 3", "missing coordinate"},
        {"line 1 2 3 4 16 solid FFFF 1 off", "colour outside 0-15"},
        {"line 1 2 3 4 15 wavy FFFF 1 off", "bad line style \"wavy\""},
        {"line 1 2 3 4 15 solid FFFF 2 off", "width is not 1 or 3"},
        {"bar 1 2 3 4 solid 2 1,2,3", "bad clip \"1,2,3\""},
        {"text 1 2 default horiz 1 left top 15 off Maturity", "text is not quoted"},
        {"circle 1 2 -3 15 1 off", "negative radius"},
        {"clear 1 2 3 4 5", "unexpected \"5\""},
    };
    for (const auto& [line, why] : cases) {
        SCOPED_TRACE(line);
        std::string error;
        // The faulty line comes second, after a valid one, so the message must count lines from 1
        // and say 2. The rows share one file name, so a file left behind by one would also fail
        // the next.
        EXPECT_FALSE(bgi::writePng({"bkcolor 2", line}, "bad.png", &error));
        EXPECT_EQ(error, "display list line 2: " + why);
        EXPECT_FALSE(std::filesystem::exists("bad.png"));
        EXPECT_FALSE(bgi::renderPnm({line}, &error));
    }
}

TEST_F(DisplayList, AListReadBackFromItsTextGivesTheSamePicture) {
    // A list written out and read back line by line replays to the same
    // pixels as the drawing itself, in the PNG file and in the PNM image.
    bgi::setbkcolor(bgi::DARKGRAY);
    bgi::setfillstyle(bgi::LINE_FILL, bgi::LIGHTGREEN);
    bgi::bar(10, 10, 200, 100);
    bgi::setcolor(bgi::LIGHTMAGENTA);
    bgi::circle(300, 300, 50);
    bgi::settextstyle(bgi::TRIPLEX_FONT, bgi::HORIZ_DIR, 3);
    bgi::outtextxy(320, 20, "Nitrate \"N\"");
    std::string text;
    // One entry per text line works only while no entry holds a line break of its own.
    for (const std::string& l : bgi::displayList()) text += l + "\n";
    vortatest::writeText("list.txt", text);
    std::vector<std::string> back = vortatest::lines(vortatest::readText("list.txt"));
    ASSERT_TRUE(bgi::writePng(back, "back.png"));
    Png drawn = picture("drawn.png");
    Png read = readPng("back.png");
    EXPECT_EQ(drawn.rgb, read.rgb);
    std::optional<std::string> pnm = bgi::renderPnm(back);
    ASSERT_TRUE(pnm);
    std::optional<bgi::Picture> decoded = bgi::decodePnm(*pnm);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 640);
    EXPECT_EQ(decoded->height, 480);
    EXPECT_EQ(decoded->rgb, drawn.rgb);
    // The point 5,5 lies outside the bar, which starts at 10,10, so it shows the background.
    EXPECT_EQ(decoded->at(5, 5), bgi::paletteRgb(bgi::DARKGRAY));
}

TEST_F(DisplayList, TheSameListTwiceGivesByteIdenticalPngFiles) {
    bgi::setfillstyle(bgi::SOLID_FILL, bgi::CYAN);
    bgi::bar(0, 0, 639, 20);
    bgi::setcolor(bgi::WHITE);
    bgi::setlinestyle(bgi::CENTER_LINE, 0, bgi::NORM_WIDTH);
    // A fan of crossing lines, from 0,30 to 639,479 at i = 0 up to 0,275 to 639,234 at i = 49.
    for (int i = 0; i < 50; ++i) bgi::line(0, 30 + i * 5, 639, 479 - i * 5);
    bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 5);
    bgi::outtextxy(10, 400, "Graph No: 1/3");
    std::string error;
    ASSERT_TRUE(bgi::writePng(bgi::displayList(), "one.png", &error)) << error;
    ASSERT_TRUE(bgi::writePng(bgi::displayList(), "two.png", &error)) << error;
    std::string one = vortatest::readText("one.png"), two = vortatest::readText("two.png");
    // Keeps two empty or truncated files from passing as identical.
    EXPECT_GT(one.size(), 100u);
    EXPECT_EQ(one, two);
    // Written a second apart they would still differ by a time stamp.
    EXPECT_EQ(one.find("Creation Time"), std::string::npos);
}

TEST(Pnm, PicturesOfFewColoursDecodeToTheirPaletteColours) {
    // libplot writes a black-and-white picture as P4 and a grey one as P5.
    const std::pair<std::vector<std::string>, std::uint32_t> cases[] = {
        {{"line 10 10 20 10 15 solid FFFF 1 off"}, 0xFFFFFF},
        {{"line 10 10 20 10 7 solid FFFF 1 off"}, 0xAAAAAA},
        {{"line 10 10 20 10 8 solid FFFF 1 off", "bkcolor 7"}, 0x555555},
        {{"line 10 10 20 10 14 solid FFFF 1 off"}, 0xFFFF55},
    };
    for (const auto& [list, colour] : cases) {
        SCOPED_TRACE(list[0]);
        std::optional<std::string> pnm = bgi::renderPnm(list);
        ASSERT_TRUE(pnm);
        std::optional<bgi::Picture> p = bgi::decodePnm(*pnm);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->at(15, 10), colour);
        // Row 11 is just below the line and shows the background. Only the list with a second
        // entry sets it, to colour 7. That entry follows the line, so the new background must
        // reach the whole page and leave the line as it was.
        EXPECT_EQ(p->at(15, 11), bgi::paletteRgb(list.size() > 1 ? 7 : 0));
    }
}

TEST(Pnm, DecodesTheBinaryKindsAndRefusesOthers) {
    // Ten pixels need two bytes a row, and a set bit is black. 0x80 blackens pixel 0 of the first
    // row, and 0x40 in its second byte blackens pixel 9. The explicit length 4 keeps the zero
    // bytes in the string.
    std::string bitmap = "P4\n# two rows\n10 2\n" + std::string("\x80\x40\x00\x00", 4);
    std::optional<bgi::Picture> p = bgi::decodePnm(bitmap);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->at(0, 0), 0x000000u);
    EXPECT_EQ(p->at(1, 0), 0xFFFFFFu);
    EXPECT_EQ(p->at(9, 1), 0xFFFFFFu);
    std::optional<bgi::Picture> g = bgi::decodePnm(std::string("P5 2 1 255\n\x10\x20", 13));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->at(1, 0), 0x202020u);
    EXPECT_FALSE(bgi::decodePnm("P3 1 1 255\n0 0 0\n"));
    // A 2 x 2 colour image needs 12 bytes of pixels and only 2 follow the header, so the picture
    // is refused and not filled up.
    EXPECT_FALSE(bgi::decodePnm(std::string("P6 2 2 255\n\x01\x02", 13)));
    EXPECT_FALSE(bgi::decodePnm(""));
}

}  // namespace
