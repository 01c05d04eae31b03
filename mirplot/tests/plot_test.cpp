// Series preparation and the plot engine, drawn by the real graphics layer
// (headless) and read back from its display lists.
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bgi/bgi.hpp"
#include "plot.hpp"
#include "state.hpp"
#include "vorta/testing.hpp"

namespace {

using namespace mirplot;
namespace fs = std::filesystem;

// The range widens outward, so the data stay inside it: 3.7 to 157 becomes 2 to 160, and -3.2 to
// 7.1 becomes -4 to 8. A range of no width, 12 to 12, comes back unchanged.
TEST(SeriesPreparation, AxisRangesRoundToEvenNumbers) {
    struct Case {
        float min, max, newMin, newMax;
    } cases[] = {{3.7f, 157, 2, 160}, {0.5f, 0.9f, 0, 1}, {-3.2f, 7.1f, -4, 8}, {0, 0.35f, 0, 0.4f},
                 {12, 12, 12, 12},    {0, 3900, 0, 4000}, {0, 0.3f, 0, 0.4f}};
    for (const Case& c : cases) {
        // RoundAxisRange writes its result into the first two arguments, so it works on copies and
        // the failure text still shows the values of the case.
        float mn = c.min, mx = c.max;
        RoundAxisRange(mn, mx, 4);
        EXPECT_NEAR(mn, c.newMin, 1e-5) << c.min << " " << c.max;
        EXPECT_NEAR(mx, c.newMax, 1e-5) << c.min << " " << c.max;
    }
}

// The calendar has 365 days and no February 29: day 59 is Feb 28 and day 60 Mar 1. Day 366 starts
// the second year, and 730 = 2 * 365 ends it. Day 136 is 16 days past the 120 days of January to
// April.
TEST(SeriesPreparation, DayLabels) {
    struct Case {
        int day;
        const char* text;
    } cases[] = {{1, "Jan 1"}, {59, "Feb 28"}, {60, "Mar 1"}, {365, "Dec 31"}, {366, "Jan 1"}, {730, "Dec 31"},
                 {136, "May 16"}, {300, "Oct 27"}};
    for (const Case& c : cases) EXPECT_EQ(DayLabel(c.day), c.text) << c.day;
    // An exact half rounds up here, while printf with "%.0f" usually rounds 2.5 to the even 2.
    EXPECT_EQ(NumberText(2.5), "3");
    EXPECT_EQ(UpperCaseCopy("Soy bean"), "SOY BEAN");
    int v = 40;
    // The upper limit comes before the lower one, and the value is changed in place: 40 is above
    // 33 and is cut to it.
    ClampInt(33, 0, v);
    EXPECT_EQ(v, 33);
}

// Fills the series arrays directly, so the preparation steps run without files or a reader. Series
// are numbered from 1.
class PrepareTest : public testing::Test {
  protected:
    // The arrays must have their storage before series() copies into them, because std::copy does
    // not make them grow.
    void SetUp() override { allocateSeries(st_.plot); }
    // Writes from the start of the arrays and takes the count from x, so y needs the same length.
    // Longer data of an earlier call stays behind the new count. seriesCount is only raised here;
    // a test that wants fewer series afterwards sets it back itself.
    void series(int s, const std::vector<float>& x, const std::vector<float>& y) {
        std::copy(x.begin(), x.end(), st_.plot.SimX[static_cast<size_t>(s)].begin());
        std::copy(y.begin(), y.end(), st_.plot.SimY[static_cast<size_t>(s)].begin());
        st_.plot.SimCount[static_cast<size_t>(s)] = static_cast<int>(x.size());
        st_.plot.seriesCount = std::max(st_.plot.seriesCount, s);
    }
    std::vector<float> xs(int s) const {
        return {st_.plot.SimX[static_cast<size_t>(s)].begin(),
                st_.plot.SimX[static_cast<size_t>(s)].begin() + st_.plot.SimCount[static_cast<size_t>(s)]};
    }
    ProgramState st_;
};

// Dates count on from the first year of the series, with 365 days added for the year that has
// passed: 89001 gives 365 + 1 = 366 and 89010 gives 375.
TEST_F(PrepareTest, DatesBecomeADayCountAcrossTheYears) {
    series(1, {88350, 88365, 89001, 89010}, {1, 2, 3, 4});
    MakeDaysContinuous(st_);
    EXPECT_EQ(xs(1), (std::vector<float>{350, 365, 366, 375}));
    // Across the century: 00001 after 99365 is day 366.
    series(1, {99365, 1}, {1, 2});
    MakeDaysContinuous(st_);
    EXPECT_EQ(xs(1), (std::vector<float>{365, 366}));
    // A series whose reader found no planting (-9) starts at its first point.
    st_.plot.SeriesStart[1] = -9;
    // The start is the index of a point, so -9 cannot be used to look one up.
    series(1, {91150, 91160}, {1, 2});
    MakeDaysContinuous(st_);
    EXPECT_EQ(xs(1), (std::vector<float>{150, 160}));
}

// A point goes if either of its values is -99: series 1 loses its second point for y and its third
// for x, and keeps (1, 10) and (4, 40).
TEST_F(PrepareTest, MissingPointsAreDroppedAndSmallSeriesScaled) {
    series(1, {1, 2, -99, 4}, {10, -99, 30, 40});
    series(2, {1, 2, 3}, {0.1f, 0.2f, 0.3f});
    series(3, {1, 2}, {0.2f, 0.4f});
    FindYRangeAndScales(st_);
    EXPECT_EQ(st_.plot.SimCount[1], 2);
    EXPECT_EQ(st_.plot.ymax, 40);
    EXPECT_NEAR(st_.plot.SeriesScale[1], 1.0, 1e-7);
    // Values are divided by the scale when drawn. With ymax at 40, series 2 goes up to 0.3 / 0.01
    // = 30. Series 3 would reach 40 itself with 0.01, and gets 0.1 instead.
    EXPECT_NEAR(st_.plot.SeriesScale[2], 0.01, 1e-7);
    EXPECT_NEAR(st_.plot.SeriesScale[3], 0.1, 1e-7);
    EXPECT_FALSE(st_.plot.nothingToPlot);
    // All -99: nothing to plot.
    st_.plot.seriesCount = 1;
    // The count had to be set to 1 first, since series() would leave it at 3 and the good points
    // of series 2 and 3 would still be there to plot.
    series(1, {1, 2}, {-99, -99});
    FindYRangeAndScales(st_);
    EXPECT_TRUE(st_.plot.nothingToPlot);
}

class EngineTest : public PrepareTest {
  protected:
    void SetUp() override {
        PrepareTest::SetUp();
        // The display is forced before anything is drawn, so that the tests need no screen.
        bgi::forceDisplay(bgi::Display::Headless);
        RegisterGraphicsDrivers(st_.graphics.device);
        ResetGraphicsState(st_.graphics.device);
        st_.reader.OutputVarTable = {{"LAID", "LAI", "Leaf area index"}};
        st_.reader.RunTable = {{"IRRIGATED", "", 1}};
        // plotVar and plotRun count from 1, so 1 means element 0 of the two tables above.
        st_.plot.plotVar[1] = 1;
        st_.plot.plotRun[1] = 1;
        st_.plot.PlotType = 1;
    }
    // draw() closes its own window; this covers a test that ends with one still open. The forced
    // display is global and is given up here, so it does not reach later tests.
    void TearDown() override {
        if (st_.graphics.device.graphicsOpen) CloseGraphWindows(st_.graphics);
        bgi::forceDisplay(std::nullopt);
    }
    // Returns a copy of the display list, taken while the window is still open. EXPECT_TRUE is
    // used because ASSERT_TRUE cannot stand in a function that returns a value.
    std::vector<std::string> draw(bool redisplay = false) {
        EXPECT_TRUE(PlotGraph(st_, 'S', redisplay));
        std::vector<std::string> list = bgi::displayList();
        CloseGraphWindows(st_.graphics);
        return list;
    }
    static std::vector<std::string> kind(const std::vector<std::string>& list, const std::string& k) {
        std::vector<std::string> out;
        for (const auto& l : list) {
            // The blank after the name keeps a longer command name with the same beginning from
            // matching.
            if (l.rfind(k + " ", 0) == 0) out.push_back(l);
        }
        return out;
    }
};

TEST_F(EngineTest, TheLegendShowsEachSeriesScale) {
    series(1, {91150, 91160}, {0.2f, 0.4f});
    st_.plot.SeriesScale[1] = 1.0f;
    // The scale fills eight characters in both forms, so legend lines stay aligned. In plot mode D
    // a treatment number stands in place of the run title.
    EXPECT_EQ(LegendText(st_, 1), "(    1.00) LAI - IRRIGATED");
    st_.plot.SeriesScale[1] = 0.1f;
    EXPECT_EQ(LegendText(st_, 1), "(0.100000) LAI - IRRIGATED");
    st_.settings.plot = 'D';
    EXPECT_EQ(LegendText(st_, 1), "(0.100000) LAI - Trt No.1");
}

TEST_F(EngineTest, ATimeCourseWidensItsYRangeAndScalesACopy) {
    series(1, {150, 160}, {0.4f, 0.4f});
    st_.plot.ymin = st_.plot.ymax = 5;
    st_.plot.SeriesScale[1] = 0.1f;
    const auto list = draw();
    // A range of no height gets 2 added at the top, 5 to 7, while the x range of 150 to 160 gains
    // 10 days at each end.
    EXPECT_EQ(st_.plot.ymin, 5);
    EXPECT_EQ(st_.plot.ymax, 7);
    EXPECT_EQ(st_.plot.xmin, 140);
    EXPECT_EQ(st_.plot.xmax, 170);
    // The stored values stay; the curve is drawn ten times higher.
    EXPECT_EQ(st_.plot.SimY[1][0], 0.4f);
    struct Case {
        float ymin, ymax, newMax;
    } cases[] = {{0, 0.05f, 0.15f}, {0, 0.1f, 0.15f}, {0, 0.2f, 0.2f}};
    for (const Case& c : cases) {
        // Drawing writes the widened range back to the state, so both limits are set anew for each
        // case. Heights of 0.05 and 0.1 are raised to 0.15; 0.2 is high enough and stays.
        st_.plot.ymin = c.ymin;
        st_.plot.ymax = c.ymax;
        draw();
        EXPECT_NEAR(st_.plot.ymax, c.newMax, 1e-6) << c.ymax;
    }
}

TEST_F(EngineTest, SymbolsOnlyWithOnePointAndRedisplayRepeatsThePicture) {
    st_.settings.symbols = 'S';
    series(1, {150}, {2});
    st_.plot.ymin = 0;
    st_.plot.ymax = 4;
    const auto first = draw();
    // One square: its four sides in the series colour, no curve.
    int yellow = 0;
    for (const auto& l : kind(first, "line")) {
        std::istringstream in(l);
        std::vector<std::string> w;
        for (std::string s; in >> s;) w.push_back(s);
        // Word 0 is the command, words 1 to 4 are the end points and word 5 is the colour; 14 is
        // yellow in the BGI palette.
        yellow += w[5] == "14";
    }
    EXPECT_EQ(yellow, 4 + 1);  // the square and the legend's line
    EXPECT_EQ(draw(true), draw(true));
}

TEST_F(EngineTest, MeasuredAgainstSimulatedHasTheOneToOneLineCornerToCorner) {
    st_.plot.PlotType = 8;
    st_.plot.seriesCount = 1;
    series(1, {3420, 2610, 3050, 2480}, {3900, 3893, 3400, 3300});
    const auto list = draw();
    // Both axes must share one range, or the line of equal values would not run from corner to
    // corner.
    EXPECT_EQ(st_.plot.xmin, st_.plot.ymin);
    EXPECT_EQ(st_.plot.xmax, st_.plot.ymax);
    // The 1:1 line in the axis colour, clipped to the plot area.
    const auto lines = kind(list, "line");
    bool diagonal = false;
    for (const auto& l : lines) {
        std::istringstream in(l);
        std::vector<int> v(4);
        std::string w;
        in >> w >> v[0] >> v[1] >> v[2] >> v[3];
        // Pixel rows count downwards, so a line that rises to the right has v[1] > v[3]. The
        // strict comparisons leave out the horizontal and vertical lines of axes and squares.
        diagonal = diagonal || (v[0] < v[2] && v[1] > v[3] && v[2] - v[0] > 300);
    }
    EXPECT_TRUE(diagonal);
    // Exactly 16 yellow lines also means that no curve joins the points.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
                  std::istringstream in(l);
                  std::vector<std::string> w;
                  for (std::string x; in >> x;) w.push_back(x);
                  return w.size() > 5 && w[5] == "14";
              }),
              4 * 4);  // four squares of series 1's colour
}

TEST_F(EngineTest, PagesOnAPostScriptPrinterAndAPlotter) {
    // The process number keeps test programs running at the same time out of each other's
    // directory.
    const fs::path dir = fs::temp_directory_path() / ("vorta_plotpage_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path here = fs::current_path();
    // The settings below hold bare file names, so the pages land in the current directory.
    fs::current_path(dir);
    series(1, {150, 160, 170}, {1, 2, 3});
    series(2, {150, 160, 170}, {3, 2, 1});
    st_.plot.plotVar[2] = 1;
    st_.plot.plotRun[2] = 1;
    st_.plot.ymin = 0;
    st_.plot.ymax = 4;
    st_.settings.port = 4;
    for (const auto& [index, file] : {std::pair<int, const char*>{31, "PAGE.PS"}, {20, "PAGE.HPG"}}) {
        st_.settings.driver = static_cast<int16_t>(index);
        st_.settings.printerDriver = printerDriverFor(index);
        st_.settings.file = file;
        ASSERT_TRUE(PlotGraph(st_, 'P', true));
        // The page file is looked for only after the close, which must report 0.
        EXPECT_EQ(CloseGraphWindows(st_.graphics), 0);
        ASSERT_TRUE(fs::exists(file)) << file;
    }
    const std::string hpgl = vortatest::readText("PAGE.HPG");
    // One pen change per series colour (yellow and light red pens), the
    // frame and axes in the others.
    std::set<std::string> pens;
    // SP is the HP-GL command that selects a pen. Each one is taken up to its semicolon, and the
    // set counts a pen that is picked up again once.
    for (size_t at = hpgl.find("SP"); at != std::string::npos; at = hpgl.find("SP", at + 2)) {
        pens.insert(hpgl.substr(at, hpgl.find(';', at) - at));
    }
    EXPECT_GE(pens.size(), 3u);
    const auto gs = dos::findCommand("gs");
    ASSERT_TRUE(gs);
    dos::RunOptions quiet;
    quiet.output = dir / "gs.log";
    quiet.errorToOutput = true;
    // Ghostscript has to interpret the whole page, so broken PostScript shows as an exit code
    // other than 0. At 20 dots per inch a letter page is just 170 by 220 pixels.
    const auto r = dos::run(*gs, {"-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sPAPERSIZE=letter", "-sDEVICE=ppmraw",
                                  "-r20", "-sOutputFile=" + (dir / "p.ppm").string(), (dir / "PAGE.PS").string()},
                            quiet);
    EXPECT_EQ(r.code, 0) << vortatest::readText(dir / "gs.log");
    // The process leaves the directory before it is deleted, since removing the current directory
    // can fail.
    fs::current_path(here);
    fs::remove_all(dir);
}

}  // namespace
