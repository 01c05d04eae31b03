// The series graph program's axis scaling, date conversion, points and
// ranges, and its graphics layer.
#include <gtest/gtest.h>

#include <cmath>

#include "bgi/bgi.hpp"
#include "kebplot_plot.hpp"

using namespace kebplot;

namespace {

TEST(Axes, NiceScale) {
    const struct {
        const char* what;
        double min, max;
        // As the cases use it, 1 is Auto, 2 makes the axis take in zero and 3 is Manual. Manual
        // limits are still rounded outwards: 2 to 10 becomes 0 to 10 in five steps of 2.
        int mode;
        double newMin, newMax;
        int intervals;
    } cases[] = {
        {"3.2-97.5 Auto takes in zero", 3.2, 97.5, 1, 0, 100, 10},
        {"1020-1080 Auto", 1020, 1080, 1, 1020, 1080, 6},
        {"1020-1080 Zero", 1020, 1080, 2, 0, 1200, 6},
        {"reversed", 1080, 1020, 1, 1020, 1080, 6},
        {"10 and 2 as given by Manual limits", 2, 10, 3, 0, 10, 5},
        {"2.5E5-1.5E6 Auto", 2.5e5, 1.5e6, 1, 0, 1.6e6, 8},
        {"both negative with zero", -80, -5, 2, -80, 0, 8},
        {"0 to 1", 0, 1, 1, 0, 1, 5},
        {"far from zero, a range of 1", 1e12, 1e12 + 1, 1, 1e12, 1e12 + 1, 5},
    };
    for (const auto& c : cases) {
        const NiceAxis a = NiceScale(c.min, c.max, c.mode);
        // The margin grows with the size of the expected limit but stays at 1e-9 or more, since a
        // limit of 0 would otherwise allow no rounding error at all.
        EXPECT_NEAR(a.min, c.newMin, 1e-9 * std::max(1.0, std::fabs(c.newMin))) << c.what;
        EXPECT_NEAR(a.max, c.newMax, 1e-9 * std::max(1.0, std::fabs(c.newMax))) << c.what;
        EXPECT_EQ(a.intervals, c.intervals) << c.what;
    }
}

TEST(Axes, TickLabelsAndTheExponent) {
    const NiceAxis big = NiceScale(2.5e5, 1.5e6, 1);
    // The labels are the tick values divided by ten to this exponent. The axis runs from 0 to
    // 1.6e6 in steps of 2e5, so the labels go up by 2 and end at 16, not at 1.6.
    EXPECT_EQ(AxisExponent(big), 5);
    std::vector<std::string> labels;
    // Both ends carry a label, so eight intervals give nine ticks; hence the <= here.
    for (int i = 0; i <= big.intervals; ++i) labels.push_back(TickLabel(big, i));
    EXPECT_EQ(labels, (std::vector<std::string>{"0", "2", "4", "6", "8", "10", "12", "14", "16"}));
    const NiceAxis lai = NiceScale(0, 6.4, 1);
    EXPECT_EQ(AxisExponent(lai), 0);
    EXPECT_EQ(TickLabel(lai, 1), "1");
    const NiceAxis half = NiceScale(0, 2.4, 1);
    EXPECT_EQ(TickLabel(half, 1), "0.5");
    const NiceAxis tiny = NiceScale(2e-6, 9e-6, 1);
    EXPECT_EQ(AxisExponent(tiny), -5);
    EXPECT_EQ(tiny.intervals, 9);
    // The last tick is 9e-6, which reads 0.9 under an exponent of -5. Small values thus get labels
    // below 1, where the large axis above had labels over 10.
    EXPECT_EQ(TickLabel(tiny, tiny.intervals), "0.9");
}

// A selected series of DATE values with a second column.
std::unique_ptr<TSeriesRec> series(std::vector<double> dates, const char* other = "LAID") {
    auto s = std::make_unique<TSeriesRec>();
    s->title = "S";
    s->selected = true;
    s->columnCount = 2;
    s->names[0] = "DATE";
    s->names[1] = other;
    // The vector and the names count from 0, the table from 1, so names[1] belongs to column 2.
    // That column holds the row's number from 0: four dates give it 0, 1, 2, 3, which the range
    // tests rely on.
    for (size_t r = 0; r < dates.size(); ++r) {
        s->values.Put(static_cast<int32_t>(r + 1), 1, dates[r]);
        s->values.Put(static_cast<int32_t>(r + 1), 2, static_cast<double>(r));
    }
    return s;
}

std::vector<double> column(const TSeriesRec& s, int c) {
    std::vector<double> out;
    for (int r = 1; r <= s.values.RowCount(); ++r) out.push_back(s.values.Get(r, c));
    return out;
}

std::vector<double> range(double from, double to) {
    std::vector<double> out;
    // Both ends are included, so range(0, 10) has eleven values, one for each date from 98120 to
    // 98130.
    for (double v = from; v <= to; ++v) out.push_back(v);
    return out;
}

TEST(Dates, ConvertDatesAddsDayCountsAndTheLabel) {
    SeriesTable t;
    t.entries.push_back(series(range(98120, 98130)));
    t.entries.push_back(series(range(98100, 98110)));
    ConfigState cfg;
    cfg.graphCount = 2;
    cfg.graphs[0].xVar = "DATE";
    cfg.graphs[1].xVar = "CDAY";
    ConvertDates(t, cfg);
    for (int n = 1; n <= 2; ++n) {
        const TSeriesRec& s = t.At(n);
        ASSERT_EQ(s.columnCount, 4);
        EXPECT_EQ(s.names[2], "CDAY");
        EXPECT_EQ(s.names[3], "DX");
        EXPECT_EQ(s.cdayColumn, 3);
        EXPECT_EQ(s.dxColumn, 4);
        EXPECT_EQ(column(s, 3), range(0, 10)) << n;
    }
    // CDAY restarts at 0 in each series, but DX counts from the earliest date of both. Dates are a
    // two-digit year and a day of the year: 98120 lies 20 days after 98100, which is 10 April
    // 1998, the day named in the label. The graph over CDAY gets no label.
    EXPECT_EQ(column(t.At(1), 4), range(20, 30));
    EXPECT_EQ(column(t.At(2), 4), range(0, 10));
    EXPECT_EQ(cfg.graphs[0].xLabel, "Days from 10-Apr-98");
    EXPECT_EQ(cfg.graphs[1].xLabel, "");
    RemoveDateColumns(t);
    EXPECT_EQ(t.At(1).columnCount, 2);
    EXPECT_EQ(t.At(1).values.ColumnCount(), 2);
    EXPECT_EQ(t.At(1).names[2], "");
    EXPECT_EQ(t.At(1).Column("DX"), 0);
}

TEST(Dates, ConvertDatesKeepsAnExistingDxAndSkipsTheMissingDate) {
    SeriesTable t;
    t.entries.push_back(series({91150, 91151, 91152}, "DX"));
    // A series across the turn of the century.
    t.entries.push_back(series({99364, 99365, 1}));
    t.entries.push_back(series({99364}));
    t.At(3).selected = false;  // not selected: not converted
    ConfigState cfg;
    cfg.graphCount = 1;
    cfg.graphs[0].xVar = "DATE";
    ConvertDates(t, cfg);
    EXPECT_EQ(t.At(1).columnCount, 3);  // CDAY only
    EXPECT_EQ(t.At(1).Column("DX"), 2);
    // The DX that came with the data keeps its own values, here the row numbers written by
    // series(), and is not worked out again from the dates.
    EXPECT_EQ(column(t.At(1), 2), (std::vector<double>{0, 1, 2}));
    // Date 1 is day 1 of year 00 and follows 99365, so the count goes on to 2. Plain subtraction
    // of the numbers would give a large negative value.
    EXPECT_EQ(column(t.At(2), t.At(2).Column("CDAY")), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(t.At(3).columnCount, 2);
    EXPECT_EQ(cfg.graphs[0].xLabel, "Days from 30-May-91");
    RemoveDateColumns(t);
    EXPECT_EQ(t.At(1).columnCount, 2);
    // Removal takes away the added CDAY but must leave a DX that belongs to the data, or the
    // series would lose a column it was loaded with.
    EXPECT_EQ(t.At(1).Column("DX"), 2);

    // A missing date takes no part in the axis: the days count from the
    // smallest date there is, and the row without a date has no day count.
    SeriesTable m;
    m.entries.push_back(series({91150, -99, 91152}));
    ConfigState c2;
    c2.graphCount = 1;
    c2.graphs[0].xVar = "DATE";
    c2.graphs[0].xLabel = "Old label";
    ConvertDates(m, c2);
    const std::vector<double> dx = column(m.At(1), m.At(1).Column("DX"));
    EXPECT_EQ(dx, (std::vector<double>{0, -99, 2}));
    EXPECT_EQ(column(m.At(1), m.At(1).Column("CDAY")), (std::vector<double>{0, -99, 2}));
    EXPECT_EQ(c2.graphs[0].xLabel, "Days from 30-May-91");
    // A first row without a date: the days count from the first that has one.
    SeriesTable m2;
    m2.entries.push_back(series({-99, 91151, 91152}));
    ConvertDates(m2, c2);
    EXPECT_EQ(column(m2.At(1), m2.At(1).Column("CDAY")), (std::vector<double>{-99, 0, 1}));
}

TEST(Ranges, PointsAndRangesOfTheSlots) {
    SeriesTable t;
    t.entries.push_back(series({10, 20, -99, 40}));  // DATE and LAID, rows 0-3
    t.entries.push_back(series({5, 6}, "CWAD"));     // no LAID
    TGraphSpec g = StartGraphSpec();
    g.xVar = "LAID";
    g.yVar = "DATE";
    for (int k = 0; k < 2; ++k) {
        g.slots[static_cast<size_t>(k)].series = static_cast<int16_t>(k + 1);
        g.slots[static_cast<size_t>(k)].firstRow = 1;
        g.slots[static_cast<size_t>(k)].lastRow =
            static_cast<int16_t>(t.At(k + 1).values.RowCount());
    }
    bool any = false;
    // DATE is read as DX, which neither has: y is 0 for every point.
    Ranges r = PointsAndRanges(t, g, any);
    // The flag tells whether some series has the x column, not whether anything can be plotted:
    // series 1 has LAID but no y column, so its slot is not plottable.
    EXPECT_TRUE(any);
    EXPECT_FALSE(g.slots[0].plottable);
    g.yVar = "DATE";
    g.xVar = "LAID";
    // Renaming the column lets the y variable DATE, looked up as DX, be found in series 1. Series
    // 2 still has neither column and stays unplottable.
    t.At(1).names[0] = "DX";
    r = PointsAndRanges(t, g, any);
    EXPECT_TRUE(g.slots[0].plottable);
    EXPECT_FALSE(g.slots[1].plottable);
    // Series 1: x 0..3 (the -99 row skipped), y 10..40; series 2 has no
    // LAID: its points (0, 0) still widen the ranges.
    EXPECT_EQ(r.xmin, 0);
    EXPECT_EQ(r.xmax, 3);
    EXPECT_EQ(r.ymin, 0);
    EXPECT_EQ(r.ymax, 40);
    // Manual limits: used when both convert and differ, in either order.
    g.xMode = 3;
    // The limits are kept as text and converted when the ranges are made. 10 and 2 come back in
    // order as 2 and 10.
    g.xMin = "10";
    g.xMax = "2";
    r = PointsAndRanges(t, g, any);
    EXPECT_EQ(r.xmin, 2);
    EXPECT_EQ(r.xmax, 10);
    // Equal limits would leave an axis without length, so they are passed over and the range of
    // the data, 0 to 3, returns.
    g.xMin = g.xMax = "5";
    r = PointsAndRanges(t, g, any);
    EXPECT_EQ(r.xmin, 0);
    EXPECT_EQ(r.xmax, 3);
    // No series with the x column.
    g.xVar = "NOPE";
    PointsAndRanges(t, g, any);
    EXPECT_FALSE(any);
    // All x missing: 0 to 1.
    SeriesTable allMissing;
    allMissing.entries.push_back(series({-99, -99}));
    TGraphSpec h = StartGraphSpec();
    h.xVar = "DATE";
    h.yVar = "LAID";
    // Under the name DATE the column would be looked up as DX, which this series lacks. The new
    // name makes sure the column is found and that its missing values are what is tested.
    allMissing.At(1).names[0] = "X";
    h.xVar = "X";
    h.slots[0].series = 1;
    h.slots[0].firstRow = 1;
    h.slots[0].lastRow = 2;
    r = PointsAndRanges(allMissing, h, any);
    EXPECT_EQ(r.xmin, 0);
    EXPECT_EQ(r.xmax, 1);
    EXPECT_EQ(r.ymin, 0);
    EXPECT_EQ(r.ymax, 1);
}

class LayerTest : public testing::Test {
  protected:
    // The headless display is chosen before the graphics open, so that no screen is needed.
    // TearDown goes the other way: it closes the graphics first and then lifts the choice.
    void SetUp() override {
        bgi::forceDisplay(bgi::Display::Headless);
        OpenGraphics();
    }
    void TearDown() override {
        CloseGraphics();
        bgi::forceDisplay(std::nullopt);
    }
};

TEST_F(LayerTest, WorldToDeviceAndClipping) {
    SetWindow(1, 100, 100, 300, 200);
    SelectWindow(1);
    // World y runs upwards and pixel y downwards. The window is 200 by 100 pixels, so a world unit
    // is 20 pixels either way: (5, 2.5) falls in the middle at (200, 150), and (10, 0) at the
    // bottom right, (300, 200).
    SetWorld(1, 0, 0, 10, 5);
    SelectWorld(1);
    int px = 0, py = 0;
    EXPECT_TRUE(WorldToDevice(5, 2.5, px, py));
    EXPECT_EQ(px, 200);
    EXPECT_EQ(py, 150);
    EXPECT_TRUE(WorldToDevice(10, 0, px, py));  // the corner is inside
    EXPECT_EQ(px, 300);
    EXPECT_EQ(py, 200);
    EXPECT_FALSE(WorldToDevice(11, 0, px, py));
    const struct {
        const char* what;
        int x1, y1, x2, y2;
        bool visible;
        int cx1, cy1, cx2, cy2;
    } cases[] = {
        {"inside", 110, 110, 290, 190, true, 110, 110, 290, 190},
        {"one end out", 200, 150, 400, 150, true, 200, 150, 300, 150},
        {"both ends out, crossing the window", 0, 150, 400, 150, true, 100, 150, 300, 150},
        {"both ends out, diagonal", 50, 50, 350, 250, true, 125, 100, 275, 200},
        {"both ends out, passing by", 0, 0, 400, 50, false, 0, 0, 0, 0},
        {"a point outside", 50, 50, 50, 50, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // ClipLine changes its arguments in place, so it works on copies. The diagonal falls 2
        // pixels for every 3 across: from (50, 50) it meets the top edge, y 100, at x 125 and the
        // bottom edge, y 200, at x 275.
        int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        EXPECT_EQ(ClipLine(x1, y1, x2, y2), c.visible) << c.what;
        if (!c.visible) continue;
        EXPECT_EQ(x1, c.cx1) << c.what;
        EXPECT_EQ(y1, c.cy1) << c.what;
        EXPECT_EQ(x2, c.cx2) << c.what;
        EXPECT_EQ(y2, c.cy2) << c.what;
    }
}

TEST_F(LayerTest, AxesWithTheExponentOfTen) {
    SetWindow(1, 0, 0, MaxX(), 344);
    SelectWindow(1);
    Ranges r;
    r.xmin = 0;
    r.xmax = 140;
    r.ymin = 2.5e5;
    r.ymax = 1.5e6;
    DrawAxes(1, 1, r, "Days", "Tops weight");
    const auto& list = bgi::displayList();
    // Picks the drawn texts by a piece of their display-list line, such as font, direction and
    // size. The text is what lies between the first and the last quote, so a quote inside a label
    // would be kept.
    auto texts = [&](const char* font) {
        std::vector<std::string> out;
        for (const auto& l : list) {
            if (l.rfind("text ", 0) != 0 || l.find(font) == std::string::npos) continue;
            out.push_back(l.substr(l.find('"') + 1, l.rfind('"') - l.find('"') - 1));
        }
        return out;
    };
    // The y axis: 0 to 16 beside "x10" with 5 written 4 pixels higher; the
    // x axis 0 to 140 needs no exponent.
    const auto right = texts(" right center ");
    EXPECT_EQ(right, (std::vector<std::string>{"0", "2", "4", "6", "8", "10", "12", "14", "16"}));
    const auto small4 = texts(" small horiz 4 ");
    // Must stop the test on failure, since the next lines index both entries. Exactly one pair
    // also shows that the x axis wrote no exponent of its own.
    ASSERT_EQ(small4.size(), 2u);
    EXPECT_EQ(small4[0], "x10");
    EXPECT_EQ(small4[1], "5");
    EXPECT_EQ(texts(" small vert 6 "), (std::vector<std::string>{"Tops weight"}));
    EXPECT_EQ(texts(" small horiz 6 "), (std::vector<std::string>{"Days"}));
    // World 2 is the rounded axes, window 2 the plot area inside the
    // margins.
    const WorldRect w = CurrentWorld();
    EXPECT_EQ(w.ymin, 0);
    EXPECT_EQ(w.ymax, 1.6e6);
    EXPECT_EQ(w.xmax, 140);
    const PixelRect p = CurrentWindow();
    // The left and bottom margins are checked only as bounds; the top margin of 20 and the right
    // one of 40 pixels are exact.
    EXPECT_GT(p.x1, 20);
    EXPECT_EQ(p.y1, 20);
    EXPECT_EQ(p.x2, MaxX() - 40);
    EXPECT_LT(p.y2, 344 - 30);
}

TEST_F(LayerTest, BadWindowsAndWorldsHaltWithTheirMessage) {
    const struct {
        const char* what;
        void (*call)();
        const char* message;
    } cases[] = {
        {"window 5", [] { SetWindow(5, 0, 0, 10, 10); }, "Window index too high"},
        {"select window 0", [] { SelectWindow(0); }, "Window index too high"},
        {"world 5", [] { SetWorld(5, 0, 0, 1, 1); }, "World index too high"},
        {"reversed corners", [] { SetWindow(1, 10, 0, 5, 10); }, "Invalid window corner points"},
        {"off the screen", [] { SetWindow(1, 0, 0, 640, 10); }, "Invalid window corner points"},
        {"flat world", [] { SetWorld(1, 0, 3, 1, 3); }, "Invalid world corner points"},
    };
    for (const auto& c : cases) {
        // The halt ends a child process, not the test run. The exit with 0 after the call makes a
        // SetWindow or SetWorld that wrongly returns fail the check for code 1. This first round
        // ignores the output, as the empty pattern matches anything.
        EXPECT_EXIT(
            {
                c.call();
                std::exit(0);
            },
            testing::ExitedWithCode(1), "")
            << c.what;
        // The message is left pending for the exit procedure: run it in a
        // child that reports it.
        EXPECT_EXIT(
            {
                std::atexit(
                    [] { std::fprintf(stderr, "pending: %s\n", TakePendingMessage().c_str()); });
                c.call();
            },
            testing::ExitedWithCode(1), c.message)
            << c.what;
    }
}

}  // namespace
