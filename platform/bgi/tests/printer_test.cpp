// The printer drivers: the driver parameter record, the device table, and a
// test page on each kind of device, read back from the file it writes.

#include "bgi/bgi.hpp"
#include "bgi/printer.hpp"

#include "dos/dos.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "picture.hpp"

namespace {

using namespace bgitest;
namespace fs = std::filesystem;

// Gives the record as a string, the form in which it can be turned into hex or compared with the
// contents of a file.
std::string bytesOf(const bgi::DriverRecord& r) { return std::string(r.begin(), r.end()); }

// The loop variable is unsigned so that a byte such as 0x80 prints as 80 and is not sign-extended
// to eight digits. The buffer needs only two digits and the closing zero.
std::string hex(const std::string& bytes) {
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", c);
        out += buf;
    }
    return out;
}

// ---------------------------------------------------------------------------
// The record.

// The tail from offset 40 that the program always writes: no palette, the
// palette 0-15, the communication settings 9600, 0, 8, 1, 16 and 0, 0.
const std::string standardTail =
    "0000"
    "00000100020003000400050006000700080009000A000B000C000D000E000F00"
    "802500000800010010000000"
    "0000";

// The head is 40 bytes: the port, the orientation, the fixed 1 and the fixed 0 as little-endian
// words, then 31 bytes of name and a zero. Port 4 in portrait therefore starts 0400 0000 0100
// 0000. Only the port, the orientation and the name differ between the rows, so one tail serves
// them all.
TEST(DriverRecord, EncodesTheFieldsByteForByte) {
    struct Case {
        const char* what;
        std::int16_t port, orientation;
        std::string name;
        std::string head;  // offsets 0-39 in hex
    };
    // Forty hex digits, which are 20 zero bytes. OUTFILE.PRN has 11 characters, and 11 + 20 fills
    // the 31 bytes of the name.
    const std::string zeros20(40, '0');
    const Case cases[] = {
        {"an empty name is OUTFILE.PRN", bgi::portFile, bgi::portrait, "",
         "04000000" "01000000" "4F555446494C452E50524E" + zeros20 + "00"},
        {"a name of 31 characters fills the field, offset 39 stays 0", bgi::portLPT2, bgi::landscape,
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234",
         "01000100" "01000000" "4142434445464748494A4B4C4D4E4F505152535455565758595A3031323334" "00"},
        {"a longer name is cut to 31", bgi::portCOM2, bgi::landscape,
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
         "03000100" "01000000" "4142434445464748494A4B4C4D4E4F505152535455565758595A3031323334" "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bgi::DriverParameters p;
        p.port = c.port;
        p.orientation = c.orientation;
        p.fileName = c.name;
        const bgi::DriverRecord r = bgi::encodeDriverParameters(p);
        EXPECT_EQ(hex(bytesOf(r)), c.head + standardTail);
        const bgi::DriverParameters back = bgi::decodeDriverParameters(r);
        EXPECT_EQ(back.port, c.port);
        EXPECT_EQ(back.orientation, c.orientation);
        // The name is the one field that need not come back as it was set: an empty one returns as
        // the default name, and the 36 characters of the last row return as the first 31.
        EXPECT_EQ(back.fileName, (c.name.empty() ? std::string("OUTFILE.PRN") : c.name.substr(0, 31)));
        EXPECT_EQ(back.one, 1);
        EXPECT_EQ(back.zero, 0);
        EXPECT_EQ(back.palette, p.palette);
        EXPECT_EQ(back.communication, p.communication);
    }
}

TEST(DriverRecord, ReadsBackEveryWordIncludingNegativeOnes) {
    bgi::DriverParameters p;
    p.paletteFollows = 1;
    // A word of -1 is stored as FFFF, so decoding has to treat the words as signed for it to
    // return as -1 and not as 65535.
    p.palette[0] = -1;
    p.palette[15] = 7;
    p.communication = {1200, 1, 7, 2, -16};
    p.last = {-99, 300};
    p.fileName = "C:\\G\\PLOTTI00.GRA";
    const bgi::DriverParameters back = bgi::decodeDriverParameters(bgi::encodeDriverParameters(p));
    EXPECT_EQ(back.paletteFollows, 1);
    EXPECT_EQ(back.palette, p.palette);
    EXPECT_EQ(back.communication, p.communication);
    EXPECT_EQ(back.last, p.last);
    EXPECT_EQ(back.fileName, p.fileName);
}

class DriverFile : public vortatest::ScratchDirTest {};

TEST_F(DriverFile, IsTheRecordAloneAndReadsBack) {
    bgi::DriverParameters p;
    p.fileName = "GRAPH.PS";
    ASSERT_TRUE(bgi::writeDriverParameterFile("AUXSTAT.BIN", p));
    // 40 bytes up to the end of the name, 2 for the palette flag, 32 for the palette, 10 for the
    // communication settings and 4 for the last two words.
    EXPECT_EQ(fs::file_size("AUXSTAT.BIN"), 88u);
    EXPECT_EQ(vortatest::readText("AUXSTAT.BIN"), bytesOf(bgi::encodeDriverParameters(p)));
    const auto back = bgi::readDriverParameterFile("AUXSTAT.BIN");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->fileName, "GRAPH.PS");
}

TEST_F(DriverFile, ShortMissingOrUnwritableFilesFail) {
    // One byte less than a record, so a reader that accepts a partial record would be caught.
    vortatest::writeText("SHORT.BIN", std::string(87, '\0'));
    EXPECT_FALSE(bgi::readDriverParameterFile("SHORT.BIN"));
    EXPECT_FALSE(bgi::readDriverParameterFile("NONE.BIN"));
    vortatest::writeText("PLAIN", "a regular file");
    // A path below a regular file cannot be created, whatever rights the test runs with.
    EXPECT_FALSE(bgi::writeDriverParameterFile("PLAIN/AUXSTAT.BIN", bgi::DriverParameters{}));
}

// ---------------------------------------------------------------------------
// The device table.

TEST(Devices, NamesInTheOrderOfTheDeviceList) {
    // The position in this table is the number given to initgraph as the mode, and the tests below
    // pick their devices by it, such as 8, 18 and 31. A row put in the middle would renumber the
    // devices after it.
    const char* names[bgi::deviceCount] = {
        "Epson 9 Pin   60 x  72 dpi",
        "Epson 9 Pin  120 x  72 dpi",
        "Epson 9 Pin  240 x 216 dpi",
        "Epson 24 Pin 180 x 180 dpi",
        "Epson 24 Pin 360 x 180 dpi",
        "Epson 24 Pin 360 x 360 dpi",
        "HP LaserJet/DeskJet B&W 100 dpi",
        "HP LaserJet/DeskJet B&W 150 dpi",
        "HP LaserJet/DeskJet B&W 300 dpi",
        "HP DeskJet 500C 100 dpi 8 color",
        "HP DeskJet 500C 150 dpi 8 color",
        "HP DeskJet 500C 300 dpi 8 color",
        "HP PaintJet  90 dpi B&W",
        "HP PaintJet 180 dpi B&W",
        "HP PaintJet  90 dpi 16 color",
        "HP PaintJet 180 dpi 8 color",
        "HP PaintJet 180 dpi 16 color (XL)",
        "HP ThinkJet 192 dpi",
        "HP 7475A Plotter A  size paper",
        "HP 7475A Plotter B  size paper",
        "HP 7475A Plotter A4 size paper",
        "HP 7475A Plotter A3 size paper",
        "HP 7550  Plotter A  size paper",
        "HP 7550  Plotter B  size paper",
        "HP 7550  Plotter A4 size paper",
        "HP 7550  Plotter A3 size paper",
        "HP 7440  Plotter A4 size paper",
        "HP 7470  Plotter A3 size paper",
        "HP LaserJet HPGL Mode A size paper",
        "HP LaserJet HPGL Mode B size paper",
        "PostScript Printer Courier",
        "PostScript Printer Helvetica",
        "PostScript Printer Times",
        "PostScript Printer Symbol",
    };
    for (int i = 0; i < bgi::deviceCount; ++i) {
        ASSERT_NE(bgi::device(i), nullptr) << i;
        EXPECT_STREQ(bgi::device(i)->name, names[i]) << i;
    }
    EXPECT_EQ(bgi::device(-1), nullptr);
    // The count itself is already out of range: valid numbers run from 0 to deviceCount - 1, and
    // both sides beyond them give a null pointer.
    EXPECT_EQ(bgi::device(bgi::deviceCount), nullptr);
}

TEST(Devices, PagesFollowResolutionPaperAndOrientation) {
    struct Case {
        int index;
        int width, height;  // portrait
    };
    // The dot counts are the printable inches times the resolution: 8 x 60 = 480 and 10.5 x 72 =
    // 756 for device 0, 8 x 300 = 2400 and 10.5 x 300 = 3150 for device 8. PostScript takes the
    // full letter sheet: 8.5 x 720 = 6120 and 11 x 720 = 7920.
    const Case cases[] = {
        {0, 480, 756},      // 8 x 10.5 in at 60 x 72 dpi
        {4, 2880, 1890},    // 360 x 180 dpi
        {8, 2400, 3150},    // 300 dpi
        {17, 1536, 2016},   // 192 dpi
        {18, 7962, 10365},  // plot area of A paper, 0.025 mm
        {23, 10365, 16640}, // B
        {26, 7721, 11040},  // A4
        {27, 11040, 16158}, // A3
        {33, 6120, 7920},   // letter at 720 an inch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const bgi::Device& d = *bgi::device(c.index);
        const bgi::PageSize up = bgi::devicePage(d, bgi::portrait);
        const bgi::PageSize across = bgi::devicePage(d, bgi::landscape);
        EXPECT_EQ(up.width, c.width);
        EXPECT_EQ(up.height, c.height);
        // Landscape swaps the sides and leaves the scale alone. Device 4, with 2880 x 1890
        // upright, has to give 1890 x 2880.
        EXPECT_EQ(across.width, c.height);
        EXPECT_EQ(across.height, c.width);
    }
}

TEST(Devices, ColoursPrintAsThePaperAndTheInksAllow) {
    struct Case {
        const char* what;
        int index, colour;
        // Empty means the colour leaves no mark on the paper, which is different from 0x000000,
        // black ink.
        std::optional<std::uint32_t> ink;
    };
    const Case cases[] = {
        {"background is not drawn", 11, bgi::BLACK, std::nullopt},
        {"white prints black on a colour printer", 11, bgi::WHITE, 0x000000},
        {"white prints black on a plotter", 18, bgi::WHITE, 0x000000},
        {"black and white printer", 8, bgi::LIGHTRED, 0x000000},
        {"PostScript printer", 30, bgi::YELLOW, 0x000000},
        {"8 colours: light red is red", 9, bgi::LIGHTRED, 0xFF0000},
        {"8 colours: yellow", 15, bgi::YELLOW, 0xFFFF00},
        {"8 colours: dark grey is black", 10, bgi::DARKGRAY, 0x000000},
        {"16 colours keep the palette", 14, bgi::BROWN, 0xAA5500},
        {"six pens: cyan", 18, bgi::CYAN, 0x00FFFF},
        {"two pens: magenta is the red pen", 27, bgi::MAGENTA, 0xFF0000},
        {"two pens: blue is the black pen", 27, bgi::BLUE, 0x000000},
        {"one pen", 28, bgi::LIGHTGREEN, 0x000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bgi::deviceInk(*bgi::device(c.index), c.colour), c.ink);
    }
}

// ---------------------------------------------------------------------------
// The drivers and their pages.

// Pixels of the test page: its frame, inside a margin of a twentieth of the
// page, and the mark at the drawing's top left.
struct TestPage {
    // maxX and maxY are the last valid coordinates, one less than the page size, and follow the
    // orientation the page was opened in. They are not always those of the portrait paper.
    int maxX = 0, maxY = 0, margin = 0;
    int markLeft = 0, markTop = 0, markRight = 0, markBottom = 0;
};

// The test page: frame, six styled lines, a filled bar (the mark near the
// top left) and a text.
TestPage drawTestPage() {
    TestPage t;
    t.maxX = bgi::getmaxx();
    t.maxY = bgi::getmaxy();
    // The margin comes from the width alone and is used on all four sides. On an upright
    // PostScript page it is 6119 / 20 = 305 units, and on the same page in landscape 7919 / 20 =
    // 395.
    const int m = t.margin = t.maxX / 20;
    bgi::setcolor(bgi::WHITE);
    bgi::rectangle(m, m, t.maxX - m, t.maxY - m);
    struct Styled {
        int colour, style;
        unsigned bits;
        int width;
    };
    // Red, green, blue, cyan and magenta, with the white frame that prints black, make the six
    // colours behind the pens 1 to 6 expected in the HP-GL test. Dropping a colour here changes
    // that set.
    const Styled lines[] = {
        {bgi::RED, bgi::SOLID_LINE, 0, bgi::NORM_WIDTH},     {bgi::GREEN, bgi::DOTTED_LINE, 0, bgi::NORM_WIDTH},
        {bgi::BLUE, bgi::CENTER_LINE, 0, bgi::NORM_WIDTH},   {bgi::CYAN, bgi::DASHED_LINE, 0, bgi::THICK_WIDTH},
        {bgi::MAGENTA, bgi::USERBIT_LINE, 0x3C3C, bgi::NORM_WIDTH}, {bgi::RED, bgi::SOLID_LINE, 0, bgi::THICK_WIDTH},
    };
    // The first line starts six margins down and each next one a margin lower. Each also falls by
    // one margin along its length, so the six lines stay parallel and the last ends at 12 margins.
    int y = 6 * m;
    for (const Styled& l : lines) {
        bgi::setcolor(l.colour);
        bgi::setlinestyle(l.style, l.bits, l.width);
        bgi::line(6 * m, y, t.maxX - 2 * m, y + m);
        y += m;
    }
    bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);
    // The mark spans two to four margins both ways, which leaves it clear of the frame at one
    // margin and of the lines and the text, which start at six. Tests can thus probe its centre,
    // at three margins, without meeting other ink.
    t.markLeft = 2 * m, t.markTop = 2 * m, t.markRight = 4 * m, t.markBottom = 4 * m;
    bgi::setfillstyle(bgi::SOLID_FILL, bgi::BLUE);
    bgi::bar(t.markLeft, t.markTop, t.markRight, t.markBottom);
    bgi::setcolor(bgi::GREEN);
    bgi::settextstyle(bgi::SMALL_FONT, bgi::HORIZ_DIR, 30);
    bgi::outtextxy(6 * m, 2 * m, "Leaf area index");
    return t;
}

// A small reader of HP-GL: the pens selected and the lines drawn, in
// fractions of the scaling rectangle (IP), y upward.
struct Hpgl {
    bool initialised = false;  // IN came before any pen or move
    std::set<int> pens;
    struct Segment {
        double x1, y1, x2, y2;
    };
    std::vector<Segment> drawn;
};

// Walks the text one two-letter command at a time, keeping the pen's position and whether it is
// down. The arguments are whatever stands before the next semicolon, and commands it has no branch
// for are passed over.
Hpgl readHpgl(const std::string& text) {
    Hpgl out;
    // Until an IP or SC command arrives both rectangles are the unit square, so coordinates would
    // pass through unchanged.
    double p1x = 0, p1y = 0, p2x = 1, p2y = 1;
    double xmin = 0, xmax = 1, ymin = 0, ymax = 1;
    bool scaled = false, down = false, first = true;
    double x = 0, y = 0;
    size_t at = 0;
    // Splits the arguments at commas and drops empty items, so a command without arguments gives
    // an empty list and fails the size checks below.
    auto numbers = [](const std::string& args) {
        std::vector<double> v;
        std::stringstream ss(args);
        std::string item;
        while (std::getline(ss, item, ',')) {
            if (!item.empty()) v.push_back(std::stod(item));
        }
        return v;
    };
    while (at < text.size()) {
        while (at < text.size() && !std::isalpha(static_cast<unsigned char>(text[at]))) ++at;
        if (at + 2 > text.size()) break;
        const std::string op = text.substr(at, 2);
        at += 2;
        if (op == "LB") {  // a label runs to ETX
            // The text of a label may hold letters and semicolons that would read as commands, so
            // it is skipped whole. A label that is never closed takes the rest of the input with
            // it.
            at = text.find('\x03', at);
            at = at == std::string::npos ? text.size() : at + 1;
            continue;
        }
        const size_t end = text.find(';', at);
        const std::string args = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        // IN counts only while no pen has been selected and no move made. The next line ends that
        // period, so a late IN leaves initialised false.
        if (op == "IN" && first) out.initialised = true;
        if (op == "SP" || op == "PU" || op == "PD" || op == "PA") first = false;
        const std::vector<double> v = numbers(args);
        if (op == "IP" && v.size() == 4) {
            p1x = v[0], p1y = v[1], p2x = v[2], p2y = v[3];
        } else if (op == "SC" && v.size() >= 4) {
            // SC lists both x limits before both y limits, while IP above gives two corner points.
            // With SC0,480,0,756 the point 240,378 becomes 0.5, 0.5.
            xmin = v[0], xmax = v[1], ymin = v[2], ymax = v[3];
            scaled = true;
        } else if (op == "SP" && !v.empty()) {
            // SP0 puts the pen away and selects none, so it is not added to the set.
            if (v[0] > 0) out.pens.insert(static_cast<int>(v[0]));
        } else if (op == "PU" || op == "PD" || op == "PA") {
            // PA moves with the pen as it is, so after PD it draws. PU and PD without coordinates
            // change only this state.
            if (op != "PA") down = op == "PD";
            // Coordinates come in pairs, and each pair starts where the last one ended: PD with
            // two points gives two segments, the first from the pen's current position. An odd
            // number at the end is ignored.
            for (size_t i = 0; i + 1 < v.size(); i += 2) {
                // To fractions of the IP rectangle.
                double fx = scaled ? (v[i] - xmin) / (xmax - xmin) : (v[i] - p1x) / (p2x - p1x);
                double fy = scaled ? (v[i + 1] - ymin) / (ymax - ymin) : (v[i + 1] - p1y) / (p2y - p1y);
                if (down) out.drawn.push_back({x, y, fx, fy});
                // The position also follows moves with the pen up, since the next drawn segment
                // starts there.
                x = fx, y = fy;
            }
        }
    }
    return out;
}

// Whether a pen-down line joins the two page points (device units, y
// downward) within `tolerance` units, on a page of width x height units.
bool traces(const Hpgl& h, int width, int height, double tolerance, double ax, double ay, double bx, double by) {
    // Segments hold fractions with y upward, and the page point has y downward, so y is mirrored
    // before comparing. On a page 3150 units high a point at y = 119 is looked for at 3150 - 1 -
    // 119 = 3030 from the bottom.
    auto near = [&](double fx, double fy, double px, double py) {
        return std::abs(fx * width - px) <= tolerance && std::abs(fy * height - (height - 1 - py)) <= tolerance;
    };
    // Either drawing direction will do, but one segment has to reach from end to end: a side drawn
    // in several pieces is not found.
    for (const Hpgl::Segment& s : h.drawn) {
        if ((near(s.x1, s.y1, ax, ay) && near(s.x2, s.y2, bx, by)) ||
            (near(s.x1, s.y1, bx, by) && near(s.x2, s.y2, ax, ay))) {
            return true;
        }
    }
    return false;
}

// A drawing point on the paper (device units, y downward): as drawn, or
// for a landscape page turned a quarter anticlockwise onto the portrait
// paper, the drawing's top left going to the paper's bottom left.
using ToPaper = std::function<std::pair<double, double>(double, double)>;

ToPaper asDrawn() {
    return [](double x, double y) { return std::pair{x, y}; };
}
// On paper 7920 units high the drawing's 0,0 goes to 0,7919, the bottom left, and 7919,0 goes to
// 0,0. The height is captured by value because the returned function outlives this call.
ToPaper turned(int paperHeight) {
    return [paperHeight](double x, double y) { return std::pair{y, paperHeight - 1 - x}; };
}

void expectFrameTraced(const Hpgl& h, const TestPage& t, int width, int height, double tolerance,
                       const ToPaper& toPaper) {
    // The corners are in drawing coordinates, while width and height are those of the portrait
    // paper. Each corner therefore goes through toPaper before it is compared, and a landscape
    // page checked with asDrawn would look in the wrong places.
    const double l = t.margin, top = t.margin, r = t.maxX - t.margin, b = t.maxY - t.margin;
    auto side = [&](double ax, double ay, double bx, double by) {
        const auto [px, py] = toPaper(ax, ay);
        const auto [qx, qy] = toPaper(bx, by);
        return traces(h, width, height, tolerance, px, py, qx, qy);
    };
    EXPECT_TRUE(side(l, top, r, top)) << "top";
    EXPECT_TRUE(side(r, top, r, b)) << "right";
    EXPECT_TRUE(side(r, b, l, b)) << "bottom";
    EXPECT_TRUE(side(l, b, l, top)) << "left";
}

class PrinterDrivers : public vortatest::ScratchDirTest {
  protected:
    // The variable is cleared before each test so that a print program set in the caller's
    // environment is not run by the tests. TearDown clears it again because the environment
    // belongs to the process and would reach the next test.
    void SetUp() override {
        ScratchDirTest::SetUp();
        ::unsetenv("VORTA_PRINT");
    }
    void TearDown() override {
        ::unsetenv("VORTA_PRINT");
        ScratchDirTest::TearDown();
    }

    // Call this before initgraph: the page size seen right after opening already follows the
    // orientation in the record. The file is written in the current directory under the name the
    // driver reads.
    static void writeParameters(int port, int orientation, const std::string& name) {
        bgi::DriverParameters p;
        p.port = static_cast<std::int16_t>(port);
        p.orientation = static_cast<std::int16_t>(orientation);
        p.fileName = name;
        ASSERT_TRUE(bgi::writeDriverParameterFile("AUXSTAT.BIN", p));
    }

    // Opens the device's driver, draws the test page and closes it.
    static TestPage print(int device) {
        // The two drivers share one device numbering. The raster driver has the numbers up to
        // lastRasterDevice and the plotter driver the rest, and the mode passed on is the device
        // number itself, not an offset within the driver.
        const char* name = device <= bgi::lastRasterDevice ? bgi::rasterDriverName : bgi::plotterDriverName;
        int driver = bgi::installuserdriver(name, nullptr), mode = device;
        bgi::initgraph(&driver, &mode, "");
        EXPECT_EQ(bgi::graphresult(), bgi::grOk);
        const TestPage t = drawTestPage();
        // Callers read graphresult after this function returns, so what they get is the outcome of
        // closing, where writing or printing the page may have failed.
        bgi::closegraph();
        return t;
    }

    // A page of one text at the top left of a device, in the font and
    // size given; the file's bytes.
    static std::string textPage(int device, const std::string& file, int font, int size, const std::string& text) {
        // Replaces the parameter record each time and sets portrait, so a record written earlier
        // by the test no longer counts after this call.
        writeParameters(bgi::portFile, bgi::portrait, file);
        const char* name = device <= bgi::lastRasterDevice ? bgi::rasterDriverName : bgi::plotterDriverName;
        int driver = bgi::installuserdriver(name, nullptr), mode = device;
        bgi::initgraph(&driver, &mode, "");
        EXPECT_EQ(bgi::graphresult(), bgi::grOk);
        bgi::settextstyle(font, bgi::HORIZ_DIR, size);
        // On a PostScript page 720 units are one inch, so the text starts one inch from the left
        // and from the top. The reading of the rendered cells relies on it: at 100 dots an inch
        // that is pixel 100,100.
        bgi::outtextxy(720, 720, text.c_str());
        bgi::closegraph();
        return vortatest::readText(file);
    }

    // The page of a PostScript file as ghostscript renders it, at 20 dots
    // an inch (or `dpi`) on letter paper.
    static bgi::Picture renderPostScript(const std::string& file, int dpi = 20) {
        // Without ghostscript the test fails and is not skipped, and the caller goes on with an
        // empty picture.
        const auto gs = dos::findCommand("gs");
        if (!gs) {
            ADD_FAILURE() << "ghostscript (gs) is not installed; scripts/deps.sh installs it";
            return {};
        }
        // Letter paper with fixed media keeps the picture the same size whatever the file asks
        // for: 170 x 220 pixels at 20 dots an inch. The ppmraw device writes a binary PNM file, a
        // kind decodePnm reads.
        const int code = dos::run(*gs, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ppmraw",
                                        "-r" + std::to_string(dpi),
                                        "-sPAPERSIZE=letter", "-dFIXEDMEDIA", "-sOutputFile=page.ppm", file});
        EXPECT_EQ(code, 0);
        const auto picture = bgi::decodePnm(vortatest::readText("page.ppm"));
        EXPECT_TRUE(picture);
        return picture.value_or(bgi::Picture{});
    }
};

// All three channels have to be below half, so pure red or pure blue does not count as dark, while
// the grey edge of a black line may.
bool dark(std::uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) < 0x80 && ((rgb >> 8) & 0xFF) < 0x80 && (rgb & 0xFF) < 0x80;
}

// Ink within one pixel of (x, y).
bool inkNear(const bgi::Picture& p, int x, int y) {
    // The search covers 3 x 3 pixels, because a thin line may land one pixel beside the position
    // worked out from the drawing units.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dark(p.at(x + dx, y + dy))) return true;
    return false;
}

TEST_F(PrinterDrivers, HardCopiesDrawThePcGlyphsOfTheirTexts) {
    // Degree, superscript two, micro and infinity, a double box cross and
    // a square block, against question marks in the same places.
    const std::string glyphs = "\xF8\xFD\xE6\xEC\xCE\xFE";
    const std::string marks(glyphs.size(), '?');
    // PostScript: the printer's font, or the bitmap glyph where it has none.
    // At 100 dots an inch a character of size 16 (128 units of 720 an inch)
    // is a cell of about 18 pixels from (100, 100).
    const auto cells = [&](const std::string& text) {
        // Both calls write the same file name, so the page must be rendered and its cells copied
        // out before the next text is printed.
        textPage(31, "TEXT.PS", bgi::DEFAULT_FONT, 16, text);
        const bgi::Picture page = renderPostScript("TEXT.PS", 100);
        std::vector<std::vector<bool>> out;
        for (size_t k = 0; k < text.size(); ++k) {
            std::vector<bool> cell;
            // A character is 128 x 100 / 720 = 17.8 pixels wide. Multiplying by k before dividing
            // keeps the rounding from adding up: the cells start at 100, 117 and 135. Only 17
            // columns are read, to stay clear of the neighbour.
            const int left = 100 + static_cast<int>(k) * 128 * 100 / 720;
            for (int y = 100; y < 118; ++y)
                for (int x = left; x < left + 17; ++x) cell.push_back(dark(page.at(x, y)));
            out.push_back(cell);
        }
        return out;
    };
    const auto shown = cells(glyphs), asked = cells(marks);
    for (size_t k = 0; k < glyphs.size(); ++k) {
        const auto inked = std::count(shown[k].begin(), shown[k].end(), true);
        size_t differ = 0;
        // Counts the pixels in which the glyph's cell and the question mark's cell differ, out of
        // 17 x 18 = 306. Ink alone would not be enough, since a question mark printed in place of
        // the glyph has ink too.
        for (size_t i = 0; i < shown[k].size(); ++i) differ += shown[k][i] != asked[k][i];
        EXPECT_GT(inked, 4) << "glyph " << k << " has no ink";
        EXPECT_GT(differ, 10u) << "glyph " << k << " is printed as a question mark";
    }
    // HP-GL and SVG: the stroked fonts draw each glyph, not a question mark.
    for (const auto& [device, file] : {std::pair{18, "TEXT.HPG"}, std::pair{30, "TEXT.SVG"}}) {
        SCOPED_TRACE(file);
        const std::string mark = textPage(device, file, bgi::SMALL_FONT, 30, "?");
        for (size_t k = 0; k < 4; ++k) {
            // The two files come from the same device, font, size and position and differ only in
            // the character, so equal bytes would mean that the glyph was drawn as a question
            // mark. Only the first four glyphs are tried here, without the box cross and the
            // block.
            EXPECT_NE(textPage(device, file, bgi::SMALL_FONT, 30, glyphs.substr(k, 1)), mark) << "glyph " << k;
        }
    }
}

TEST_F(PrinterDrivers, OnlyTheirOwnModesOpen) {
    struct Case {
        const char* driver;
        int mode, result;
    };
    // The modes on both sides of each limit: QCPRN1 takes 0 to 17 and QCPRN2 takes 18 to 33, so 17
    // and 18 swap results between the drivers, and -1 and 34 belong to neither.
    const Case cases[] = {
        {"QCPRN1", 0, bgi::grOk},    {"QCPRN1", 17, bgi::grOk},          {"QCPRN1", 18, bgi::grInvalidMode},
        {"QCPRN2", 17, bgi::grInvalidMode}, {"QCPRN2", 18, bgi::grOk},    {"QCPRN2", 33, bgi::grOk},
        {"QCPRN2", 34, bgi::grInvalidMode}, {"QCPRN1", -1, bgi::grInvalidMode},
    };
    writeParameters(bgi::portFile, bgi::portrait, "OUT.PRN");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.driver) + " " + std::to_string(c.mode));
        int driver = bgi::installuserdriver(c.driver, nullptr), mode = c.mode;
        bgi::initgraph(&driver, &mode, "");
        EXPECT_EQ(bgi::graphresult(), c.result);
        if (c.result == bgi::grOk) {
            const bgi::PageSize page = bgi::devicePage(*bgi::device(c.mode), bgi::portrait);
            EXPECT_EQ(bgi::getmaxx(), page.width - 1);
            EXPECT_EQ(bgi::getmaxy(), page.height - 1);
            EXPECT_EQ(bgi::getgraphmode(), c.mode);
        }
        // Closing is also done after a refused mode and has to leave no error behind, so that the
        // next row starts from a clean result.
        bgi::closegraph();
        EXPECT_EQ(bgi::graphresult(), bgi::grOk);
    }
    // The screen has its own size again.
    openScreen();
    EXPECT_EQ(bgi::getmaxx(), 639);
    bgi::closegraph();
}

TEST_F(PrinterDrivers, PostScriptRendersTheFrameAndTurnsALandscapePage) {
    for (int orientation : {bgi::portrait, bgi::landscape}) {
        SCOPED_TRACE(orientation == bgi::portrait ? "portrait" : "landscape");
        writeParameters(bgi::portFile, orientation, "GRAPH.PS");
        const TestPage t = print(31);
        const std::string ps = vortatest::readText("GRAPH.PS");
        // Searching backwards from position 0 can match only at the very start, so this tests what
        // the file begins with.
        ASSERT_EQ(ps.rfind("%!PS", 0), 0u);
        EXPECT_NE(ps.find("Helvetica"), std::string::npos);
        const bgi::Picture page = renderPostScript("GRAPH.PS");
        // 8.5 x 20 = 170 and 11 x 20 = 220. The paper is upright for both orientations: in
        // landscape the drawing is turned, not the sheet.
        ASSERT_EQ(page.width, 170);
        ASSERT_EQ(page.height, 220);
        // A drawing point (x, y) on the paper, in picture pixels (20 an inch
        // of 720 units): portrait as drawn, landscape turned a quarter
        // anticlockwise, its top left going to the paper's bottom left.
        auto onPaper = [&](double x, double y) {
            const double k = 20.0 / 720;
            if (orientation == bgi::portrait) return std::pair{static_cast<int>(x * k), static_cast<int>(y * k)};
            return std::pair{static_cast<int>(y * k), static_cast<int>((7920 - 1 - x) * k)};
        };
        const double m = t.margin;
        // The middle of each side of the frame, far from the corners, so that each side has to be
        // there by itself.
        for (auto [x, y] : {std::pair{m, t.maxY / 2.0}, std::pair{t.maxX - m, t.maxY / 2.0},
                            std::pair{t.maxX / 2.0, m}, std::pair{t.maxX / 2.0, t.maxY - m}}) {
            const auto [px, py] = onPaper(x, y);
            EXPECT_TRUE(inkNear(page, px, py)) << "frame at " << px << "," << py;
        }
        // The mark, and the paper's top left corner, where only the portrait
        // page has it.
        const auto [mx, my] = onPaper((t.markLeft + t.markRight) / 2.0, (t.markTop + t.markBottom) / 2.0);
        EXPECT_TRUE(dark(page.at(mx, my))) << "mark at " << mx << "," << my;
        // Upright, the mark spans 610 to 1220 units, and its centre 915 falls on pixel 915 / 36 =
        // 25. In landscape its centre is at 1185, which lands on pixel 32,187 near the bottom left
        // and leaves 25,25 white.
        const bool topLeft = dark(page.at(25, 25));
        EXPECT_EQ(topLeft, orientation == bgi::portrait);
        if (orientation == bgi::landscape) {
            EXPECT_GT(my, page.height / 2);
        }
    }
}

TEST_F(PrinterDrivers, HpglSelectsThePensAndTracesTheFrameInPlotterUnits) {
    struct Case {
        int device, orientation;
        std::set<int> pens;
        const char* version;  // what the version allows to be found
    };
    const Case cases[] = {
        {18, bgi::portrait, {1, 2, 3, 4, 5, 6}, nullptr},  // 7475A, six pens
        {21, bgi::landscape, {1, 2, 3, 4, 5, 6}, nullptr}, // A3, turned
        {22, bgi::portrait, {1, 2, 3, 4, 5, 6}, nullptr},  // 7550: eight pens, six of them used
        {27, bgi::portrait, {1, 2}, nullptr},              // 7470: magenta on the red pen
        {28, bgi::landscape, {1}, "PS"},                   // LaserJet, HP-GL/2 sets the plot size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(bgi::device(c.device)->name) + (c.orientation ? " landscape" : ""));
        writeParameters(bgi::portFile, c.orientation, "PLOT.HPG");
        const TestPage t = print(c.device);
        const std::string text = vortatest::readText("PLOT.HPG");
        const Hpgl h = readHpgl(text);
        EXPECT_TRUE(h.initialised) << text.substr(0, 40);
        // The whole set is compared, so a pen selected needlessly fails as well as one left out.
        // The device with two pens must draw all the page's colours with pens 1 and 2.
        EXPECT_EQ(h.pens, c.pens);
        if (c.version) {
            EXPECT_NE(text.find(c.version), std::string::npos);
        }
        // The paper is portrait in either orientation.
        const bgi::PageSize page = bgi::devicePage(*bgi::device(c.device), bgi::portrait);
        // The tolerance is 3 device units. On the plotters with units of 0.025 mm that is 0.075
        // mm, enough for rounding but not for a frame drawn at another scale.
        expectFrameTraced(h, t, page.width, page.height, 3,
                          c.orientation == bgi::portrait ? asDrawn() : turned(page.height));
        // The mark (a solid bar): pen strokes 0.3 mm apart in HP-GL 1, which
        // has no polygons, else a filled polygon.
        if (std::string(bgi::device(c.device)->hpglVersion) == "1") {
            const ToPaper toPaper = c.orientation == bgi::portrait ? asDrawn() : turned(page.height);
            const auto [ax, ay] = toPaper(t.markLeft, t.markTop);
            // The bar includes its last row and column, so its far edge lies one unit beyond
            // markRight and markBottom.
            const auto [bx, by] = toPaper(t.markRight + 1, t.markBottom + 1);
            // Turning the page exchanges the order of the corners, so left, right, top and bottom
            // are sorted out again before use.
            const double left = std::min(ax, bx), right = std::max(ax, bx);
            const double top = std::min(ay, by), bottom = std::max(ay, by);
            int strokes = 0;
            for (const Hpgl::Segment& sgm : h.drawn) {
                // Brings a pen position back from a fraction with y upward to page units with y
                // downward, and allows 2 units around the bar. Both ends of a stroke must pass,
                // which leaves out lines that only cross the area.
                auto inside = [&](double fx, double fy) {
                    const double px = fx * page.width, py = page.height - 1 - fy * page.height;
                    return px >= left - 2 && px <= right + 2 && py >= top - 2 && py <= bottom + 2;
                };
                if (inside(sgm.x1, sgm.y1) && inside(sgm.x2, sgm.y2)) ++strokes;
            }
            // Strokes 0.3 mm apart are 12 units of 0.025 mm. On device 18 the margin is 398, the
            // bar is 797 units high, and 797 / 12 gives 66, so at least 65 strokes are wanted. The
            // one less allows for the edges.
            EXPECT_GE(strokes, static_cast<int>((bottom - top) / 12) - 1);
        } else {
            EXPECT_NE(text.find("FP"), std::string::npos);
        }
        // The plotter's scaling rectangle is the page in its units.
        EXPECT_NE(text.find("IP0,0," + std::to_string(page.width) + "," + std::to_string(page.height) + ";"),
                  std::string::npos);
    }
}

TEST_F(PrinterDrivers, PclIsHpgl2BetweenPrinterResets) {
    writeParameters(bgi::portFile, bgi::portrait, "LASER.PRN");
    const TestPage t = print(8);
    const std::string job = vortatest::readText("LASER.PRN");
    // The literal is split because E is a hex digit: written together, the escape would take it in
    // as part of the number.
    const std::string reset = "\x1B" "E";
    ASSERT_GT(job.size(), 20u);
    EXPECT_EQ(job.substr(0, 2), reset);
    // This sequence switches the printer from PCL to HP-GL/2, and the one searched for below
    // switches it back.
    EXPECT_EQ(job.substr(2, 4), "\x1B%0B");
    EXPECT_EQ(job.substr(job.size() - 2), reset);
    const size_t end = job.rfind("\x1B%0A");
    ASSERT_NE(end, std::string::npos);
    // The search starts after the opening reset, so the next one found has to be the closing
    // reset, the last two bytes.
    EXPECT_EQ(job.find(reset, 2), job.size() - 2) << "no reset inside the job";
    // Leaves out the 2 bytes of the reset and the 4 of the switch in front, and everything from
    // the switch back onward, so the reader sees plotter commands only.
    const Hpgl h = readHpgl(job.substr(6, end - 6));
    EXPECT_TRUE(h.initialised);
    // 8 x 10.5 inches at 300 dpi.
    expectFrameTraced(h, t, 2400, 3150, 2, asDrawn());
}

TEST_F(PrinterDrivers, PngAndSvgFilesShowTheFrame) {
    struct Case {
        int device;
        const char* file;
        int width, height;  // of the PNG picture
    };
    const Case pngs[] = {
        {0, "EPSON.PRN", 480, 756},   // a dot-matrix printer: PNG at its resolution
        {7, "LASER.PNG", 1200, 1575}, // a raster printer by the extension, its resolution
        {18, "PLOT.png", 1175, 1530}, // a plotter's page at 150 dpi
    };
    for (const Case& c : pngs) {
        SCOPED_TRACE(c.file);
        writeParameters(bgi::portFile, bgi::portrait, c.file);
        const TestPage t = print(c.device);
        const Png png = readPng(c.file);
        ASSERT_EQ(png.width, c.width);
        ASSERT_EQ(png.height, c.height);
        // Factors from drawing units to pixels. They are 1 for the dot-matrix page, whose file has
        // the device's own resolution, and 1175 / 7962, about 0.148, for the plotter page.
        const double kx = static_cast<double>(c.width) / (t.maxX + 1), ky = static_cast<double>(c.height) / (t.maxY + 1);
        EXPECT_EQ(png.at(c.width / 2, c.height - 2), 0xFFFFFFu) << "the paper is white";
        for (int y : {c.height / 3, c.height / 2}) {
            const int x = static_cast<int>(std::lround(t.margin * kx));
            bool ink = false;
            // The line may fall one pixel to either side after scaling, but it has to be fully
            // black there, not grey.
            for (int dx = -1; dx <= 1; ++dx) ink = ink || png.at(x + dx, y) == 0;
            EXPECT_TRUE(ink) << "left side of the frame at " << x << "," << y;
        }
        // Colours print black on these black-and-white devices or the pen.
        const int markX = static_cast<int>((t.markLeft + t.markRight) / 2 * kx);
        const int markY = static_cast<int>((t.markTop + t.markBottom) / 2 * ky);
        EXPECT_EQ(png.at(markX, markY), c.device == 18 ? 0x0000FFu : 0u);
    }

    writeParameters(bgi::portFile, bgi::portrait, "GRAPH.SVG");
    const TestPage t = print(30);
    const std::string svg = vortatest::readText("GRAPH.SVG");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("width=\"8.5in\" height=\"11in\""), std::string::npos);
    // The sides of the frame are lines in the page's units, y upward.
    const int l = t.margin, r = t.maxX - t.margin, top = t.maxY - t.margin, bottom = t.margin;
    // Builds the exact text of an element's start, so the order of the attributes and the
    // direction in which each side is drawn are part of the check. For this page the top side runs
    // from 305,7614 to 5814,7614.
    auto side = [](int x1, int y1, int x2, int y2) {
        return "<line x1=\"" + std::to_string(x1) + "\" y1=\"" + std::to_string(y1) + "\" x2=\"" +
               std::to_string(x2) + "\" y2=\"" + std::to_string(y2) + "\"";
    };
    EXPECT_NE(svg.find(side(l, top, r, top)), std::string::npos) << svg.substr(0, 2000);
    EXPECT_NE(svg.find(side(r, top, r, bottom)), std::string::npos);
    EXPECT_NE(svg.find(side(r, bottom, l, bottom)), std::string::npos);
    EXPECT_NE(svg.find(side(l, bottom, l, top)), std::string::npos);
}

TEST_F(PrinterDrivers, AHandWrittenRecordSteersFileAndOrientation) {
    // Port File, landscape, "OUT.GRA", written byte by byte.
    std::string record = std::string("\x04\x00\x01\x00\x01\x00\x00\x00", 8) + "OUT.GRA";
    // Fills the name field with zeros up to offset 40, which also leaves the required zero at
    // offset 39.
    record.resize(40, '\0');
    record += std::string("\x00\x00", 2);
    // The palette 0 to 15 as 16 little-endian words. The braces make a string of two characters,
    // the number and a zero byte.
    for (int i = 0; i < 16; ++i) record += std::string{static_cast<char>(i), '\0'};
    record += std::string("\x80\x25\x00\x00\x08\x00\x01\x00\x10\x00\x00\x00\x00\x00", 14);
    ASSERT_EQ(record.size(), 88u);
    vortatest::writeText("AUXSTAT.BIN", record);
    int driver = bgi::installuserdriver("QCPRN2", nullptr), mode = 30;
    bgi::initgraph(&driver, &mode, "");
    ASSERT_EQ(bgi::graphresult(), bgi::grOk);
    // Landscape taken from the hand-written bytes: the 6120 x 7920 sheet is 7920 wide and 6120
    // high to the program.
    EXPECT_EQ(bgi::getmaxx(), 7919);
    EXPECT_EQ(bgi::getmaxy(), 6119);
    drawTestPage();
    bgi::closegraph();
    EXPECT_EQ(bgi::graphresult(), bgi::grOk);
    EXPECT_FALSE(fs::exists("OUTFILE.PRN"));
    ASSERT_TRUE(fs::exists("OUT.GRA"));
    EXPECT_EQ(vortatest::readText("OUT.GRA").rfind("%!PS", 0), 0u);
}

TEST_F(PrinterDrivers, WithoutARecordThePageGoesToTheDefaultFile) {
    // No record is written first, so the scratch directory holds no AUXSTAT.BIN. That has to count
    // as the default settings and not as an error.
    print(30);
    EXPECT_EQ(bgi::graphresult(), bgi::grOk);
    EXPECT_TRUE(fs::exists("OUTFILE.PRN"));
}

// The print program of the tests: writes the number of its arguments and
// each argument on a line of calls.log.
void writePrintHelper() {
    // The shell's printf repeats its format for each argument, so a call with one file name writes
    // two lines, the count 1 and the name. A name split at a space would give a count of 2. The
    // log is appended to, so a second call would show as well.
    vortatest::writeText("print-helper", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> calls.log\n");
    fs::permissions("print-helper", fs::perms::owner_all);
}

TEST_F(PrinterDrivers, PrinterPortsHandTheFileToThePrintProgram) {
    struct Case {
        int port;
        const char* file;
        bool handed;
    };
    // The space, the semicolon and the dollar sign with brackets would each be changed or split by
    // a shell, so these names show that the file name arrives as one untouched argument. Port 7,
    // which is none of the named ports, is treated like a file: the page is written and not handed
    // on.
    const Case cases[] = {
        {bgi::portLPT1, "OUT.PRN", true},   {bgi::portLPT2, "MY PLOT.PRN", true},
        {bgi::portCOM1, "A;B.PRN", true},   {bgi::portCOM2, "$(X).PRN", true},
        {bgi::portFile, "KEEP.PRN", false}, {7, "ODD.PRN", false},
    };
    writePrintHelper();
    ::setenv("VORTA_PRINT", (dir_ / "print-helper").c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The helper appends, so the log of the row before has to go first. For the rows that are
        // not handed on, the absence of the file is the check itself.
        fs::remove("calls.log");
        writeParameters(c.port, bgi::portrait, c.file);
        print(8);
        EXPECT_EQ(bgi::graphresult(), bgi::grOk);
        ASSERT_TRUE(fs::exists(c.file));
        if (!c.handed) {
            EXPECT_FALSE(fs::exists("calls.log"));
            continue;
        }
        const std::vector<std::string> calls = vortatest::lines(vortatest::readText("calls.log"));
        // Two lines mean one call with one argument.
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0], "1");
        // Compares the files and not the spelling, since the program may be given a relative or a
        // full path.
        EXPECT_TRUE(fs::equivalent(calls[1], c.file)) << calls[1];
    }
}

TEST_F(PrinterDrivers, AFileThatCannotBeWrittenIsAGraphicsErrorAndNotPrinted) {
    writePrintHelper();
    ::setenv("VORTA_PRINT", (dir_ / "print-helper").c_str(), 1);
    vortatest::writeText("PLAIN", "a regular file");
    // The directory part of the name is a regular file, so the page cannot be created. The port is
    // a printer port, so that the last check can tell that nothing was handed on after the
    // failure.
    writeParameters(bgi::portLPT1, bgi::portrait, "PLAIN\\OUT.PRN");
    print(30);
    EXPECT_EQ(bgi::graphresult(), bgi::grIOerror);
    const std::string message = bgi::grapherrormsg(bgi::grIOerror);
    // The message has to quote the name as the record spells it, with the backslash, not in a
    // converted form.
    EXPECT_NE(message.find("PLAIN\\OUT.PRN"), std::string::npos) << message;
    EXPECT_FALSE(fs::exists("calls.log"));
}

TEST_F(PrinterDrivers, AMissingPrintProgramIsAGraphicsError) {
    ::setenv("VORTA_PRINT", "no-such-print-program", 1);
    writeParameters(bgi::portLPT1, bgi::portrait, "OUT.PRN");
    print(8);
    EXPECT_EQ(bgi::graphresult(), bgi::grIOerror);
    EXPECT_NE(std::string(bgi::grapherrormsg(bgi::grIOerror)).find("no-such-print-program"), std::string::npos);
    // The page is written before the print program is started, so it stays on disk when the
    // program cannot be found.
    EXPECT_TRUE(fs::exists("OUT.PRN"));
}

}  // namespace
