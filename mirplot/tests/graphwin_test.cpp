// The device layer and the graph windows, drawn by the real graphics layer
// (headless) and read back from its display lists, and pages on a
// PostScript printer and a plotter.
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bgi/bgi.hpp"
#include "bgi/printer.hpp"
#include "device.hpp"
#include "frame.hpp"
#include "graphwin.hpp"
#include "state.hpp"
#include "tv/tv.hpp"
#include "vorta/keyscreen.hpp"
#include "vorta/testing.hpp"

namespace {

using namespace mirplot;
using vortatest::readText;
using vortatest::writeText;
namespace fs = std::filesystem;

// One line of the display list taken apart into its words.
std::vector<std::string> words(const std::string& line) {
    // Splitting at blanks also breaks up a quoted text that holds blanks, so back() gives the
    // whole text only for one-word labels. The text stands last on its line, so the fields before
    // it keep their positions.
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// Shared base for the screen and the hard copy tests. SetUp registers the drivers and resets the
// state but opens no device: a screen test calls openScreen() itself, while the hard copy tests
// open theirs through SelectOutputFont.
class GraphWindowTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        bgi::forceDisplay(bgi::Display::Headless);
        ASSERT_TRUE(RegisterGraphicsDrivers(g_.device));
        ResetGraphicsState(g_.device);
    }
    void TearDown() override {
        // Tests that never open graphics, or that have closed them already as page() does, skip
        // this. The forced display is lifted after the close, so it does not carry over into later
        // tests of the same process.
        if (g_.device.graphicsOpen) CloseGraphWindows(g_);
        bgi::forceDisplay(std::nullopt);
        ScratchDirTest::TearDown();
    }
    void openScreen() { InitGraphWindows(g_, "", 0, 0); }
    // The display list lines from `from` on that start with `kind`.
    std::vector<std::vector<std::string>> drawn(size_t from, const std::string& kind) const {
        // Word positions used by the tests: in a "line" 1 and 2 are the start, 3 and 4 the end, 5
        // the colour, 6 the style and 9 the clip rectangle; in a "text" 1 and 2 are the position,
        // 4 the direction, 6 and 7 the justification, and the last the quoted string.
        std::vector<std::vector<std::string>> out;
        const auto& list = bgi::displayList();
        for (size_t i = from; i < list.size(); ++i) {
            auto w = words(list[i]);
            if (!w.empty() && w[0] == kind) out.push_back(w);
        }
        return out;
    }
    // A world point of the current window as a screen pixel.
    DevicePoint screenPoint(float x, float y) {
        // WorldToDevice counts from the corner of the window, the display list from the corner of
        // the screen, so the window's left and top are added before the two are compared.
        const DevicePoint p = WorldToDevice(g_.device, x, y);
        const GraphWindow& w = g_.win();
        return {p.x + w.winLeft, p.y + w.winTop};
    }
    Graphics g_;
};

TEST_F(GraphWindowTest, AnAxisHasATickAtEveryStepButNoneAtTheCrossing) {
    openScreen();
    SelectWindow(g_, 1);
    SetWorldRange(g_, 0, 0, 100, 100);
    SetAxisCrossing(g_, 0, 0);
    // The list keeps growing as things are drawn. Taking its length first limits drawn() to what
    // the next call adds.
    const size_t from = bgi::displayList().size();
    DrawXAxis(g_, 5, 1);
    const auto lines = drawn(from, "line");
    // With a step of 5 over 0 to 100 the ticks stand at 5, 10, ... 100. The one at 0 is left out
    // because the other axis crosses there.
    ASSERT_EQ(lines.size(), 21u);  // the axis and 20 ticks
    const DevicePoint a = screenPoint(0, 0), b = screenPoint(100, 0);
    EXPECT_EQ(lines[0][1], std::to_string(a.x));
    EXPECT_EQ(lines[0][3], std::to_string(b.x));
    std::set<int> ticks;
    for (size_t i = 1; i < lines.size(); ++i) {
        ticks.insert(std::stoi(lines[i][1]));
        // Side 1: the tick points up from the axis, into the plot box.
        EXPECT_LT(std::stoi(lines[i][4]), std::stoi(lines[i][2]));
    }
    std::set<int> expected;
    // The expected columns go through the same conversion as the drawn ones, so rounding to pixels
    // cannot make the two sets differ.
    for (int k = 1; k <= 20; ++k) expected.insert(screenPoint(5.0f * static_cast<float>(k), 0).x);
    EXPECT_EQ(ticks, expected);
    EXPECT_EQ(ticks.count(a.x), 0u);
    EXPECT_EQ(g_.win().xTicks, 20);

    // The y axis of the right side (side 0): its ticks point left.
    SetAxisCrossing(g_, 100, 0);
    const size_t fromY = bgi::displayList().size();
    DrawYAxis(g_, 10, 0);
    const auto ylines = drawn(fromY, "line");
    // The axis and ten ticks at 10, 20, ... 100; the crossing at y = 0 again gets none.
    ASSERT_EQ(ylines.size(), 11u);
    EXPECT_LT(std::stoi(ylines[1][3]), std::stoi(ylines[1][1]));
}

TEST_F(GraphWindowTest, LabelsFallEveryFiveTicks) {
    openScreen();
    SelectWindow(g_, 1);
    SetWorldRange(g_, 0, 0, 100, 100);
    SetAxisCrossing(g_, 0, 0);
    // LabelXAxis is told only how many ticks lie between labels, not how far apart the ticks are,
    // so the axis has to be drawn first. Five ticks of 5 units put a label at every 25.
    DrawXAxis(g_, 5, 1);
    size_t from = bgi::displayList().size();
    LabelXAxis(g_, 5, 0);
    auto texts = drawn(from, "text");
    std::vector<std::string> labels;
    std::vector<int> xs;
    for (const auto& t : texts) {
        labels.push_back(t.back());
        xs.push_back(std::stoi(t[1]));
        EXPECT_EQ(t[6], "center");
        EXPECT_EQ(t[7], "top");  // hanging below the axis
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"\"0\"", "\"25\"", "\"50\"", "\"75\"", "\"100\""}));
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(xs[i], screenPoint(25.0f * static_cast<float>(i), 0).x);

    // An axis crossing above the bottom leaves out the label at the crossing.
    SetAxisCrossing(g_, 0, 50);
    from = bgi::displayList().size();
    LabelXAxis(g_, 5, 0);
    // Of 0, 25, 50, 75 and 100 the 0 is dropped, since that is where the y axis crosses. Above,
    // with the crossing at the bottom left corner, it was kept.
    EXPECT_EQ(drawn(from, "text").size(), 4u);

    // y labels right-aligned left of the axis, from the crossing both ways.
    SetAxisCrossing(g_, 0, 40);
    DrawYAxis(g_, 10, 1);
    from = bgi::displayList().size();
    LabelYAxis(g_, 2, 0);
    labels.clear();
    for (const auto& t : drawn(from, "text")) {
        labels.push_back(t.back());
        EXPECT_EQ(t[6], "right");
    }
    // Two ticks of 10 make 20 between labels. They are drawn from the crossing at 40 up to 100 and
    // then from 20 down to 0, so the list is in drawing order, not sorted. The label at the
    // crossing itself is kept here.
    EXPECT_EQ(labels, (std::vector<std::string>{"\"40\"", "\"60\"", "\"80\"", "\"100\"", "\"20\"", "\"0\""}));
}

TEST_F(GraphWindowTest, AxisNumbersTakeTheirDecimalsAndLetterFromTheAxisRange) {
    // The form follows from the range, not from the value alone. A range of 0 to 150 gives no
    // decimals, 0 to 15 gives one and 0 to 1.5 gives two. The scaled number does not settle it
    // either: 0 to 0.05 becomes 50m without decimals, though 15 gets one.
    struct Case {
        float value, min, max;
        const char* text;
    } cases[] = {
        {150, 0, 150, "150"},      {15, 0, 15, "15.0"},         {1.5f, 0, 1.5f, "1.50"},
        {0.05f, 0, 0.05f, "50m"},  {5000, 0, 10000, "5.0k"},    {2.5e6f, 0, 3e6f, "2.50M"},
        {0.0002f, 0, 0.0005f, "0.20m"}, {-40, -50, 10, "-40.0"}, {2e-5f, 0, 5e-5f, "20u"},
        {0.25f, 0, 0.5f, "0.25"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatAxisNumber(c.value, c.min, c.max), c.text) << c.value;
}

TEST_F(GraphWindowTest, SymbolsTakeTheirSizeFromThePlotAreaAndTheFactor) {
    openScreen();
    struct Case {
        int width, height;
        float factor;
        int size;
    } cases[] = {{400, 300, 0.75f, 4}, {400, 300, 1.0f, 6}, {500, 300, 0.75f, 6}};
    for (const Case& c : cases) {
        // With all margins zero the plot area is as large as the window, so the width and height
        // of each case are what the symbol size is worked out from.
        SetPlotMargins(g_, 5, 0, 0, 0, 0);
        DefineWindowPixels(g_, 10, 10, 10 + c.width, 10 + c.height, 5);
        SetWorldRange(g_, 0, 0, 100, 100);
        SetSymbolScale(g_, c.factor);
        EXPECT_EQ(SymbolSize(g_), c.size) << c.width << " " << c.factor;
        // The square: four sides of the size around the point.
        const float x[] = {50}, y[] = {50};
        const size_t from = bgi::displayList().size();
        PlotSymbols(g_, 0, bgi::YELLOW, 1, x, y);
        const auto sides = drawn(from, "line");
        ASSERT_EQ(sides.size(), 4u);
        // The first side runs vertically, so its length is the difference of the y words. It must
        // agree with what SymbolSize reports.
        EXPECT_EQ(std::abs(std::stoi(sides[0][4]) - std::stoi(sides[0][2])), c.size);
        EXPECT_EQ(sides[0][5], "14");
        // Symbol 7 is no symbol of the table: the square again.
        const size_t from7 = bgi::displayList().size();
        PlotSymbols(g_, 7, bgi::YELLOW, 1, x, y);
        const auto again = drawn(from7, "line");
        ASSERT_EQ(again.size(), 4u);
        // Compares the kind and the four coordinates only, which is enough to show the same square
        // at the same place.
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(std::vector<std::string>(again[i].begin(), again[i].begin() + 5),
                                                 std::vector<std::string>(sides[i].begin(), sides[i].begin() + 5));
    }
}

TEST_F(GraphWindowTest, ACurveIsClippedToThePlotAreaInItsSeriesStyle) {
    openScreen();
    SelectWindow(g_, 2);
    SetWorldRange(g_, 0, 0, 10, 10);
    // The third point, x = 20, lies outside the world range of 0 to 10, so the last segment runs
    // out of the plot area and needs the clipping.
    const float x[] = {0, 5, 20}, y[] = {0, 5, 5};
    const size_t from = bgi::displayList().size();
    PlotCurve(g_, 'T', 4, bgi::LIGHTRED, 3, x, y);
    const auto lines = drawn(from, "line");
    ASSERT_EQ(lines.size(), 3u);  // to the first point, then the two segments
    const GraphWindow& w = g_.win();
    for (const auto& l : lines) {
        EXPECT_EQ(l[5], "12");
        EXPECT_EQ(l[6], "dashed");
        EXPECT_EQ(l[8], "3");
        // Clipping is seen in the rectangle recorded with each line, not in shortened coordinates.
        // The rectangle is joined by commas and so stays a single word.
        EXPECT_EQ(l[9], std::to_string(w.plotLeft) + "," + std::to_string(w.plotTop) + "," +
                            std::to_string(w.plotRight) + "," + std::to_string(w.plotBottom));
    }
    // Afterwards solid thin lines and the window's viewport again.
    bgi::viewporttype vp;
    // PlotCurve narrows the viewport to the plot area. If it were not put back, whatever is drawn
    // next in the window would be shifted and cut off.
    bgi::getviewsettings(&vp);
    EXPECT_EQ(vp.left, w.winLeft);
    EXPECT_EQ(vp.bottom, w.winBottom);
}

TEST_F(GraphWindowTest, ALongLegendWrapsBefore980) {
    openScreen();
    SelectWindow(g_, 1);
    const std::vector<std::string> texts(6, "Leaf area index, obs");
    std::vector<LegendEntry> entries(6);
    // Each entry gets its own colour, 9 to 14, and the second field alternates between 0 and 1.
    // Entry 0 has 0 there, which the check at the end expects as a solid line.
    for (int i = 0; i < 6; ++i) entries[static_cast<size_t>(i)] = {9 + i, i % 2, 1};
    const size_t from = bgi::displayList().size();
    DrawLegend(g_, texts, entries, 6, 0, 'N');
    const auto labels = drawn(from, "text");
    ASSERT_EQ(labels.size(), 6u);
    std::vector<int> rows;
    for (const auto& t : labels) {
        const int y = std::stoi(t[2]);
        // Only the previous row is compared, so a legend that jumped back to an earlier row would
        // count it again and fail the check for three rows.
        if (rows.empty() || rows.back() != y) rows.push_back(y);
        // Every text starts inside the window.
        EXPECT_LT(std::stoi(t[1]), g_.win().winRight);
    }
    EXPECT_EQ(rows.size(), 3u);  // two entries of 20 characters a row
    EXPECT_EQ(std::stoi(labels[0][2]), std::stoi(labels[1][2]));
    EXPECT_LT(std::stoi(labels[1][2]), std::stoi(labels[2][2]));
    // The legend lines take the entries' styles.
    const auto lines = drawn(from, "line");
    EXPECT_EQ(lines[0][6], "solid");
}

TEST_F(GraphWindowTest, TitlesStandAtTheirPlaces) {
    openScreen();
    SelectWindow(g_, 1);
    // Sets a known horizontal style first. TitleYAxis has to switch to vertical text, and the last
    // checks show that the style set here is back afterwards.
    SetTextStyle(g_.device, bgi::SMALL_FONT, bgi::HORIZ_DIR, 5);
    const size_t from = bgi::displayList().size();
    TitleXAxis(g_, "Days after planting", 0);
    TitleYAxis(g_, "LAI", 0);
    TitleTop(g_, "Growth");
    const auto t = drawn(from, "text");
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0][4], "horiz");
    EXPECT_EQ(t[1][4], "vert");
    EXPECT_EQ(t[2][7], "top");
    EXPECT_GT(std::stoi(t[0][2]), std::stoi(t[2][2]));  // the x title below the top one
    // The starting values differ from the expected ones, so a GetTextStyle that left them
    // untouched would fail the test.
    int font = 0, direction = 1, size = 0;
    GetTextStyle(g_.device, font, direction, size);
    EXPECT_EQ(direction, bgi::HORIZ_DIR);
    EXPECT_EQ(size, 5);
}

TEST_F(GraphWindowTest, AWholeGraphRendersOnTheScreen) {
    openScreen();
    SetTextStyle(g_.device, bgi::SMALL_FONT, bgi::HORIZ_DIR, 5);
    bgi::setbkcolor(bgi::BLUE);
    DefineWindow(g_, 0.01f, 0.01f, 0.99f, 0.99f, 2);
    SetWorldRange(g_, 0, 0, 120, 6);
    FrameWindow(g_, bgi::WHITE);
    SetAxisCrossing(g_, 0, 0);
    bgi::setcolor(bgi::WHITE);
    DrawXAxis(g_, 6, 1);
    DrawYAxis(g_, 0.5f, 1);
    LabelXAxis(g_, 5, 0);
    LabelYAxis(g_, 2, 0);
    // With the crossing in the upper right corner the same two calls draw the top and right edges,
    // and side 0 turns their ticks inwards. The crossing then goes back to the origin for the
    // grid.
    SetAxisCrossing(g_, 120, 6);
    DrawXAxis(g_, 6, 0);
    DrawYAxis(g_, 0.5f, 0);
    SetAxisCrossing(g_, 0, 0);
    // DrawGrid is given no line style, so the dotted one is set before it and taken back
    // afterwards, or it would carry over into later lines.
    bgi::setlinestyle(bgi::DOTTED_LINE, 0, bgi::NORM_WIDTH);
    DrawGrid(g_, 5);
    bgi::setlinestyle(bgi::SOLID_LINE, 0, bgi::NORM_WIDTH);
    std::vector<float> day, lai, obsDay = {30, 50, 70, 90}, obsLai = {0.6f, 2.9f, 4.8f, 3.9f};
    for (int d = 0; d <= 120; d += 4) {
        day.push_back(static_cast<float>(d));
        const float t = static_cast<float>(d) / 120.0f;
        // The curve peaks at t = 2/3, day 80, with about 0.81 and ends near 0.67 on day 120, so
        // all 31 points lie within the y range of 0 to 6.
        lai.push_back(5.5f * t * t * std::exp(3.0f * (1 - t)) / std::exp(1.0f) / 3.0f);
    }
    PlotCurve(g_, 'T', 1, bgi::YELLOW, static_cast<int>(day.size()), day.data(), lai.data());
    SetSymbolScale(g_, 0.75f);
    PlotSymbols(g_, 1, bgi::LIGHTRED, 4, obsDay.data(), obsLai.data());
    DrawLegend(g_, {"LAI simulated", "LAI measured"}, {{bgi::YELLOW, 0, 1}, {bgi::LIGHTRED, 2, 1}}, 2, 0, 'T');
    TitleXAxis(g_, "Days after planting", 0);
    TitleYAxis(g_, "Leaf area index", 0);
    TitleTop(g_, "VRKL9101 Soybean");
    const auto& list = bgi::displayList();
    // With the variable set, the picture is also kept as graph.png in that directory to be looked
    // at. The checks below do not depend on it.
    if (const char* keep = std::getenv("MIRPLOT_KEEP_PAGES")) bgi::writePng(list, std::string(keep) + "/graph.png");
    const auto pic = bgi::decodePnm(*bgi::renderPnm(list));
    ASSERT_TRUE(pic);
    // The frame of window 2, the background, and the yellow curve somewhere.
    const GraphWindow& w = g_.win();
    EXPECT_EQ(pic->at(w.winLeft + 1, (w.winTop + w.winBottom) / 2), bgi::paletteRgb(bgi::WHITE));
    EXPECT_EQ(pic->at(w.winLeft + 5, w.winTop + 5), bgi::paletteRgb(bgi::BLUE));
    int yellow = 0;
    for (int y = w.plotTop; y <= w.plotBottom; ++y) {
        // Each comparison adds 0 or 1. The check below asks for a minimum rather than an exact
        // count, so small changes in how lines are rasterized do not break it.
        for (int x = w.plotLeft; x <= w.plotRight; ++x) yellow += pic->at(x, y) == bgi::paletteRgb(bgi::YELLOW);
    }
    EXPECT_GT(yellow, 100);
}

TEST(DeviceLayer, FontSizesDriverCodesAndTheClamp) {
    EXPECT_EQ(DeviceFontSize(5, bgi::SMALL_FONT, 5, 1198), 10);
    // The unit of the result depends on the font: for the same device, size and width the default
    // font gives 4 and the small font 95. A size of 0 stays 0.
    EXPECT_EQ(DeviceFontSize(20, bgi::DEFAULT_FONT, 5, 7720), 4);
    EXPECT_EQ(DeviceFontSize(20, bgi::SMALL_FONT, 5, 7720), 95);
    EXPECT_EQ(DeviceFontSize(31, bgi::SMALL_FONT, 5, 6119), 35);
    EXPECT_EQ(DeviceFontSize(31, bgi::DEFAULT_FONT, 5, 6119), 30);
    EXPECT_EQ(DeviceFontSize(20, bgi::DEFAULT_FONT, 0, 7720), 0);
    EXPECT_EQ(printerDriverFor(17), -16);
    EXPECT_EQ(printerDriverFor(18), -17);
    DeviceState d;
    SetWorldFrame(d, 0, 0, 100, 100);
    // Far-off points are held at 11000 either way, so they stay in a range the device can take.
    // World y grows upwards and device y downwards, so -11000 below the origin becomes the height
    // plus 11000.
    const DevicePoint far = WorldToDevice(d, 1e7f, -1e7f);
    EXPECT_EQ(far.x, 11000);
    EXPECT_EQ(far.y, d.height + 11000);
    const DevicePoint mid = WorldToDevice(d, 50, 50);
    EXPECT_EQ(mid.x, 310);
    EXPECT_EQ(mid.y, 170);
    EXPECT_EQ(DescribeOutputSettings(GraphSettings{})[0], "HP LaserJet/DeskJet B&W 100 dpi");
    GraphSettings s;
    s.port = 4;
    s.orientation = 1;
    EXPECT_EQ(DescribeOutputSettings(s)[1], "File");
    EXPECT_EQ(DescribeOutputSettings(s)[2], "Landscape");
}

TEST(DeviceLayer, AGraphicsErrorEndsTheProgramWithItsText) {
    // The message is printed before ProgramHalt is thrown, so the output has to be captured from
    // before the call. The exception stands in for the end of the program and lets the test go on.
    testing::internal::CaptureStdout();
    EXPECT_THROW(GraphicsErrorCheck(bgi::grNotDetected), ProgramHalt);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, std::string("Graphics error: ") + bgi::grapherrormsg(bgi::grNotDetected) + "\nTerminating Program\n");
    EXPECT_NO_THROW(GraphicsErrorCheck(0));
}

// Hard copies: AUXSTAT.BIN and the pages, with an application for the
// message boxes.
class HardCopyTest : public GraphWindowTest {
  protected:
    void SetUp() override {
        // The base class goes first because it makes dir_, which then serves as drive C: and as
        // the program directory.
        GraphWindowTest::SetUp();
        ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
        tv::TProgram::useScreen(keys_.screen.get());
        app_ = std::make_unique<tv::TApplication>();
        st_.programDir = dir_;
        st_.settings.port = 4;
    }
    void TearDown() override {
        // The pages lie in the scratch directory, so they are copied out before the base class
        // clears up.
        if (const char* keep = std::getenv("MIRPLOT_KEEP_PAGES")) {
            for (const char* f : {"PAGE.PS", "PAGE.HPG"}) {
                if (fs::exists(f)) fs::copy_file(f, fs::path(keep) / f, fs::copy_options::overwrite_existing);
            }
        }
        // Undoes SetUp in reverse: the application goes while its screen is still set, and only
        // then is the screen taken away.
        app_.reset();
        tv::TProgram::useScreen(nullptr);
        ::unsetenv("VORTA_DRIVE_C");
        GraphWindowTest::TearDown();
    }
    // A page with the frame of graph window 2 on device `index`.
    void page(int index, const std::string& file) {
        st_.settings.driver = static_cast<int16_t>(index);
        st_.settings.printerDriver = printerDriverFor(index);
        st_.settings.file = file;
        // An ASSERT inside a helper leaves only the helper. The calling test goes on and fails at
        // its own checks of the page.
        ASSERT_TRUE(SelectOutputFont(g_, st_, 'P'));
        SelectWindow(g_, 2);
        FrameWindow(g_, bgi::WHITE);
        // The result of the whole page comes from closing: a file that cannot be written is
        // reported here, not when the device is opened.
        EXPECT_EQ(CloseGraphWindows(g_), 0);
    }
    std::string screenText() const {
        std::string s;
        for (int r = 0; r < screen::kRows; ++r) s += keys_.text(r) + "\n";
        return s;
    }
    vortatest::KeyScreen keys_;
    std::unique_ptr<tv::TApplication> app_;
    ProgramState st_;
};

TEST_F(HardCopyTest, TheOutputFileIsNamedInAuxstatByItsFullOrRelativeName) {
    fs::create_directories("VORTA35/SOYBEAN/DEEPER/STILL");
    fs::current_path("VORTA35/SOYBEAN");
    // The full name has 31 characters and fits. The next one would have 42, so it is given
    // relative to the current directory, which is C:\VORTA35\SOYBEAN here. The directory part is
    // compared without regard to case.
    EXPECT_EQ(DriverFileName("C:\\VORTA35\\SOYBEAN\\OUTPUT00.GRA"), "C:\\VORTA35\\SOYBEAN\\OUTPUT00.GRA");
    EXPECT_EQ(DriverFileName("C:\\VORTA35\\SOYBEAN\\DEEPER\\STILL\\PLOT00.GRA"), "DEEPER\\STILL\\PLOT00.GRA");
    EXPECT_EQ(DriverFileName("c:\\vorta35\\soybean\\DEEPER\\STILL\\PLOT00.GRA"), "DEEPER\\STILL\\PLOT00.GRA");
    EXPECT_EQ(DriverFileName("C:\\VORTA35\\MAIZE\\DEEPER\\STILL\\PLOT00.GRA"), "");

    // A name that fits neither is refused: nothing is written or opened.
    const std::string name = "C:\\VORTA35\\MAIZE\\DEEPER\\STILL\\PLOT00.GRA";
    // Makes sure the name is too long to be used in full. It also lies outside the current
    // directory, so no relative name can replace it.
    ASSERT_EQ(name.size(), 40u);
    st_.settings.driver = 31;
    st_.settings.printerDriver = -17;
    st_.settings.file = name;
    // The key is queued beforehand because the message box waits for it inside the call.
    keys_.type({"Enter"});
    EXPECT_FALSE(SelectOutputFont(g_, st_, 'P'));
    EXPECT_FALSE(fs::exists("AUXSTAT.BIN"));
    EXPECT_FALSE(g_.device.graphicsOpen);
    ASSERT_FALSE(keys_.backend->frames.empty());
    std::string box;
    for (const auto& r : keys_.backend->frames.back().rows) box += r + "\n";
    EXPECT_NE(box.find("Graph output file name too long:"), std::string::npos) << box;
}

TEST_F(HardCopyTest, APostScriptPageRendersWithTheWindowsFrame) {
    page(31, "PAGE.PS");
    const auto record = bgi::readDriverParameterFile("AUXSTAT.BIN");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->fileName, "PAGE.PS");
    EXPECT_EQ(record->port, 4);
    ASSERT_TRUE(fs::exists("PAGE.PS"));
    const auto gs = dos::findCommand("gs");
    // A missing Ghostscript fails the test instead of skipping it.
    ASSERT_TRUE(gs) << "ghostscript is needed to read the page";
    fs::path out = dir_ / "page.ppm";
    dos::RunOptions quiet;
    quiet.output = dir_ / "gs.log";
    quiet.errorToOutput = true;
    // A letter page at 36 dots per inch is 306 by 396 pixels, so an eighth of the width, the bound
    // used below, is 38 pixels or about an inch.
    const auto r = dos::run(*gs, {"-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sPAPERSIZE=letter", "-dFIXEDMEDIA", "-sDEVICE=ppmraw", "-r36",
                                  "-sOutputFile=" + out.string(), (dir_ / "PAGE.PS").string()},
                            quiet);
    ASSERT_EQ(r.code, 0) << readText(dir_ / "gs.log");
    const auto pic = bgi::decodePnm(readText(out));
    ASSERT_TRUE(pic);
    // Across the middle row: the frame's sides near the page's edges.
    const int y = pic->height / 2;
    int first = -1, last = -1;
    for (int x = 0; x < pic->width; ++x) {
        // The low byte is one colour channel, and below half counts as dark. The frame is asked
        // for in white but is looked for as dark ink on the paper.
        if ((pic->at(x, y) & 0xFF) < 128) {
            if (first < 0) first = x;
            last = x;
        }
    }
    // first stays -1 when the row holds no dark pixel, so an empty page fails here and does not
    // pass the next check.
    EXPECT_GE(first, 0);
    EXPECT_LT(first, pic->width / 8);
    EXPECT_GT(last, pic->width * 7 / 8);
}

TEST_F(HardCopyTest, APlotterPageReadsBackAsTheWindowsFrame) {
    page(20, "PAGE.HPG");
    const std::string hpgl = readText("PAGE.HPG");
    ASSERT_FALSE(hpgl.empty());
    EXPECT_NE(hpgl.find("IN;"), std::string::npos);
    // The pen-down points span the window's frame: nearly the whole page
    // in the plotter's scaled units.
    int scaleX = 0, scaleY = 0;
    // The limits start the wrong way round, so the first point sets both the smallest and the
    // largest value.
    int minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30, maxY = -(1 << 30), points = 0;
    bool down = false;
    std::istringstream in(hpgl);
    for (std::string cmd; std::getline(in, cmd, ';');) {
        int a = 0, b = 0, c = 0, d = 0;
        // SC gives the scale as x from, x to, y from, y to; the differences are the width and
        // height of the page in the units the points use.
        if (std::sscanf(cmd.c_str(), "SC%d,%d,%d,%d", &a, &b, &c, &d) == 4) {
            scaleX = b - a;
            scaleY = d - c;
        } else if (cmd.rfind("PD", 0) == 0) {
            down = true;
        } else if (cmd.rfind("PU", 0) == 0) {
            down = false;
        } else if (down && std::sscanf(cmd.c_str(), "PA%d,%d", &a, &b) == 2) {
            minX = std::min(minX, a), maxX = std::max(maxX, a);
            minY = std::min(minY, b), maxY = std::max(maxY, b);
            ++points;
        }
    }
    ASSERT_GE(points, 4);
    // Without an SC command the scale would stay 0 and almost any span would pass the check on the
    // width.
    ASSERT_GT(scaleX, 0);
    EXPECT_GT(maxX - minX, scaleX * 9 / 10);
    EXPECT_GT(maxY - minY, scaleY * 9 / 10);
}

TEST_F(HardCopyTest, APageThatCannotBeWrittenIsToldAndTheProgramGoesOn) {
    // A regular file stands where the output path needs a directory, so the page cannot be created
    // whatever rights the test runs with.
    writeText("plain", "x");
    st_.settings.driver = 31;
    st_.settings.printerDriver = -17;
    st_.settings.file = "plain\\PAGE.PS";
    // Opening the device still succeeds; the bad path shows only in the code that
    // CloseGraphWindows returns.
    ASSERT_TRUE(SelectOutputFont(g_, st_, 'P'));
    FrameWindow(g_, bgi::WHITE);
    const int code = CloseGraphWindows(g_);
    EXPECT_EQ(code, bgi::grIOerror);
    keys_.type({"Enter"});
    ReportHardCopyError(code);
    std::string box;
    for (const auto& r : keys_.backend->frames.back().rows) box += r + "\n";
    EXPECT_NE(box.find("Cannot write"), std::string::npos) << box;
}

TEST_F(HardCopyTest, TheExitHandlerShowsAnExitCodeAboveZero) {
    keys_.type({"Enter"});
    exitHandler(3);
    ASSERT_FALSE(keys_.backend->frames.empty());
    std::string box;
    for (const auto& r : keys_.backend->frames.back().rows) box += r + "\n";
    EXPECT_NE(box.find("A runtime error has occurred"), std::string::npos) << box;
    // The code is padded to three digits, so 3 is shown as 003.
    EXPECT_NE(box.find("Exitcode = 003"), std::string::npos) << box;
    // Exit code 0: nothing to tell.
    const size_t before = keys_.backend->frames.size();
    // No key is queued this time. The unchanged number of frames shows that no box was opened.
    exitHandler(0);
    EXPECT_EQ(keys_.backend->frames.size(), before);
}

}  // namespace
