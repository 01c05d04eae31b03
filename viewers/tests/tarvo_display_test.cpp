// The nitrogen display's run display and tutorial under key scripts: the
// pictures' display lists (screen pixels, one more in x and y than the
// drawing area's), on the sample run and on small fixture runs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "tarvo_display.hpp"
#include "tarvo_files.hpp"
#include "vorta/sample_run.hpp"
#include "vorta/scripted.hpp"

namespace fs = std::filesystem;
using namespace tarvotest;
using vortatest::lines;
using vortatest::readText;
using vortatest::writeText;

namespace {

// The drawing area of the 640x480 screen with the 8x8 font: m = 8t, W, H,
// g = W - W div 2 - 50, b = H - 2m; the display list is one pixel off.
constexpr int m = 64, W = 637, H = 465, g = 269, b = 337;
const std::string clip = " 1,1,638,466";

std::string at(int x, int y) {
    return std::to_string(x + 1) + " " + std::to_string(y + 1);
}
// A text line of the list, up to its clip and text.
std::string textLine(int x, int y, const char* dir, const char* h, const char* v, int colour, const std::string& s) {
    return "text " + at(x, y) + " default " + dir + " 1 " + h + " " + v + " " + std::to_string(colour) + clip +
           " \"" + s + "\"";
}
std::string rectLine(int l, int t, int r, int bt, int colour) {
    return "rect " + at(l, t) + " " + at(r, bt) + " " + std::to_string(colour) + " solid FFFF 1" + clip;
}
std::string lineLine(int x1, int y1, int x2, int y2, int colour) {
    return "line " + at(x1, y1) + " " + at(x2, y2) + " " + std::to_string(colour) + " solid FFFF 1" + clip;
}

// The colour of a line or rect of the list (the word after the corners).
int colourOf(const std::string& s) {
    std::istringstream in(s);
    std::string w;
    for (int i = 0; i < 6; ++i) in >> w;
    return std::atoi(w.c_str());
}

class DisplayProgram : public vortatest::ScriptedProgramTest {
  protected:
    void SetUp() override {
        ScriptedProgramTest::SetUp();
        ::unsetenv("VORTA3");
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScriptedProgramTest::TearDown();
    }
    Result tarvo(const fs::path& data, const std::vector<std::string>& keys) {
        std::string script;
        for (const std::string& k : keys) script += k + "\n";
        for (const auto& e : fs::directory_iterator(dir_)) {
            if (e.path().filename().string().rfind("screen.txt-", 0) == 0) fs::remove(e.path());
        }
        fs::current_path(data);
        Result r = run(vortatest::binDir() / "tarvo", {}, script);
        fs::current_path(dir_);
        return r;
    }
  public:
    // The display list written when the script's key n was taken.
    std::vector<std::string> list(int n) const { return lines(readText(dir_ / ("screen.txt-" + std::to_string(n) + ".txt"))); }
    static bool has(const std::vector<std::string>& l, const std::string& line) {
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    // The lines picture n added to picture n - 1 (the list grows until the
    // screen is cleared).
    std::vector<std::string> added(int n) const {
        const auto before = list(n - 1), now = list(n);
        EXPECT_GE(now.size(), before.size());
        return {now.begin() + static_cast<long>(std::min(before.size(), now.size())), now.end()};
    }
    // The texts of one colour in a list, in order.
    static std::vector<std::string> texts(const std::vector<std::string>& l, int colour) {
        std::vector<std::string> out;
        const std::string mark = " " + std::to_string(colour) + clip + " \"";
        for (const std::string& s : l) {
            const size_t p = s.find(mark);
            if (s.rfind("text ", 0) == 0 && p != std::string::npos) out.push_back(s.substr(p + mark.size(), s.size() - p - mark.size() - 1));
        }
        return out;
    }
    static std::string daysText(int offset) {
        return textLine(W - m + 38, H - m - 1, "horiz", "center", "center", 7, std::to_string(offset));
    }
    static std::string fertText(int amount) {
        return textLine(29, H - m - 1, "horiz", "center", "center", 2, std::to_string(amount));
    }
};

// A small run in a directory of its own: layers (top, bottom, density),
// daily records (date, plant N, applied N, leached N, nitrate by layer,
// extractable water, rain) and a summary line.
struct Record {
    int date;
    double plantN;
    int appliedN;
    std::vector<double> nitrate;
    int rain = 0;
};
void writeRun(const fs::path& d, const std::vector<Layer>& layers, const std::vector<Record>& records,
              const std::vector<int>& dates) {
    fs::create_directories(d);
    const std::string key = runLine(1, "FIXTURE");
    writeText(d / "OVERVIEW.OUT", "*SIMULATION OVERVIEW FILE\n" + overviewRun(1, "FIXTURE", layers));
    std::vector<std::string> n, w;
    for (const Record& r : records) {
        n.push_back(nitrogenLine(r.date, r.plantN, r.appliedN, 0, r.nitrate));
        w.push_back(waterLine(r.date, 250, r.rain, 0));
    }
    writeText(d / "NITROGEN.OUT", dailyFile("NITROGEN", kNitrogenHeader, {{key, n}}));
    writeText(d / "WATER.OUT", dailyFile("WATER", kWaterHeader, {{key, w}}));
    writeText(d / "SUMMARY.OUT", summaryFile({summaryLine(1, 1, dates, 2500, 3)}));
}

TEST_F(DisplayProgram, FirstPictureOfTheSampleRun) {
    const fs::path soybean = vortatest::runSoybeanSample(dir_, {2});
    const Result r = tarvo(soybean, {"F4", "Enter", "Esc", "Alt-X"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto l = list(3);
    for (const std::string& e : {
             lineLine(m, m, m, b, 15), lineLine(m, m, g, m, 15), lineLine(m + g - 15, m, m + g - 15, b, 15),
             lineLine(m + g - 15, b, m + g + 5, b, 15), lineLine(W - m, m, W - m, b, 15),
             lineLine(m + g + 45, b, W - m, b, 15),
             rectLine(m, H - m - 5, W - m, H - m + 10, 3),  // the time bar: (64,396)-(573,411)
             rectLine(W - m + 16, H - m - 13, W - m + 56, H - m + 10, 7),
             rectLine(9, H - m - 13, 49, H - m + 10, 2),
             textLine(W - m + 36, H - m + 20, "horiz", "center", "top", 7, "Days"),
             textLine(W - m + 36, H - m - 1, "horiz", "center", "center", 7, "0"),
             textLine(29, H - m + 20, "horiz", "center", "top", 2, "Fert N"),
             textLine(29, H - m - 1, "horiz", "center", "center", 2, "0"),
             lineLine(m, H - m + 10, m, H - m + 14, 7),
             textLine(m, H - m + 20, "horiz", "center", "top", 7, "0"),
             textLine(m + (g - m) / 2, m - 40, "horiz", "center", "center", 7, "NITRATE-N, mg/kg soil"),
             textLine(m + g + 35 + (W - 2 * m - g) / 2, m - 40, "horiz", "center", "center", 2, "NITROGEN, kg/ha"),
             textLine(m - 40, m + (b - m) / 2, "vert", "center", "center", 7, "SOIL DEPTH, cm"),
             textLine(m + g - 32 - 15, m + (b - m) / 2, "vert", "center", "center", 3,
                      "PLANT EXTRACTABLE SOIL WATER, cm"),
             lineLine(m - 4, m, m, m, 7),
             textLine(m - 10, m, "horiz", "right", "center", 7, "0"),
             textLine(m, m - 16, "horiz", "center", "top", 7, "0"),
             textLine(m + (W - 2 * m) / 2, H - m - 50, "horiz", "center", "center", 3, "Rain + irrigation water (cm)"),
         }) {
        EXPECT_TRUE(has(l, e)) << e;
    }
    EXPECT_TRUE(has(l, "rect 0 0 639 479 15 solid FFFF 1 0,0,639,479"));

    // The profile of the first record: each layer's nitrate in kg N/ha (the
    // record's nitrate x bulk density x thickness / 10) in red, for the
    // layers more than 7 pixels high.
    std::vector<std::pair<double, double>> layers;  // thickness, density
    bool table = false;
    for (const std::string& s : lines(readText(soybean / "OVERVIEW.OUT"))) {
        if (s.rfind("*RUN   2", 0) == 0) break;
        if (s.rfind("   0-", 0) == 0) table = true;
        if (!table) continue;
        if (s.size() < 10) break;
        layers.emplace_back(std::stoi(s.substr(5, 3)) - std::stoi(s.substr(0, 4)), std::stod(s.substr(46, 6)));
    }
    std::vector<double> first;
    for (const std::string& s : lines(readText(soybean / "NITROGEN.OUT"))) {
        if (s.size() > 100 && s[0] == ' ') {
            std::istringstream in(s);
            for (double v; in >> v;) first.push_back(v);
            break;
        }
    }
    ASSERT_GT(first.size(), 31u);
    // The profile is 200 cm deep, a multiple of 10: the depth axis.
    double depth = 0;
    for (size_t i = 0; i < layers.size() && i < 10; ++i) depth += layers[i].first;
    ASSERT_EQ(static_cast<int>(depth) % 10, 0);
    const double scale = (H - 3.0 * m) / depth;
    int top = m;
    std::vector<std::string> labels;
    double soilN = 0;
    for (size_t i = 0; i < layers.size() && i < 10; ++i) {
        const int bottom = static_cast<int>(std::lround(top + layers[i].first * scale));
        const double kg = first[22 + i] * layers[i].second * layers[i].first / 10;
        if (bottom - top > 7) labels.push_back(std::to_string(std::lround(kg)));
        soilN += kg;
        top = bottom;
    }
    // Then the soil nitrate bar's value, red too.
    labels.push_back(std::to_string(std::lround(soilN)));
    EXPECT_EQ(texts(l, 4), labels);
}

TEST_F(DisplayProgram, ArrowsStepTheDaysTheFertilizerAndOnlyTheChangedParts) {
    const fs::path soybean = vortatest::runSoybeanSample(dir_, {2});
    // The first record's date and the one at which the applied N rises.
    int firstDate = 0, eventDate = 0;
    for (const std::string& s : lines(readText(soybean / "NITROGEN.OUT"))) {
        if (s.size() < 100 || s[0] != ' ') continue;
        const int date = std::stoi(s.substr(1, 5));
        if (firstDate == 0) firstDate = date;
        if (eventDate == 0 && std::stoi(s.substr(43, 5)) > 0) eventDate = date;
        if (s.rfind(" 92", 0) != 0) break;
    }
    ASSERT_GT(eventDate, firstDate);
    const int event = eventDate - firstDate;
    std::vector<std::string> keys = {"F4", "Enter"};
    for (int i = 0; i < event + 2; ++i) keys.push_back("Right");
    for (int i = 0; i < event + 3; ++i) keys.push_back("Left");
    keys.push_back("Esc");
    keys.push_back("Alt-X");
    const Result r = tarvo(soybean, keys);
    ASSERT_EQ(r.code, 0) << r.err;
    // Picture 3 + i shows the screen after i keys in graphics.
    for (int i = 1; i <= event + 2; ++i) {
        SCOPED_TRACE("right " + std::to_string(i));
        const auto step = added(3 + i);
        EXPECT_TRUE(has(step, daysText(i)));
        EXPECT_EQ(has(step, fertText(15)), i == event);
        for (const std::string& s : step) {
            for (const char* fixed : {"\"Days\"", "\"Fert N\"", "NITRATE-N", "kg/ha\"", "SOIL DEPTH", "Maturity",
                                      "Planting", "Rain + irrigation"}) {
                EXPECT_EQ(s.find(fixed), std::string::npos) << s;
            }
            EXPECT_NE(s.rfind("rect 65 397 574 412", 0), 0u) << s;
            // Lines of a step: only the profile plot's two axis lines, which
            // a falling layer's clearing crosses.
            if (s.rfind("line ", 0) == 0) {
                EXPECT_TRUE(s == lineLine(m, m, m, b, 15) || s == lineLine(m, m, g, m, 15)) << s;
            }
        }
    }
    // Back: the box returns to 0 when the day falls below the event's, and
    // the day counter stays at 0 at the first record.
    for (int i = 1; i <= event + 3; ++i) {
        SCOPED_TRACE("left " + std::to_string(i));
        const int offset = std::max(event + 2 - i, 0);
        const auto step = added(3 + event + 2 + i);
        EXPECT_TRUE(has(step, daysText(offset)));
        EXPECT_EQ(has(step, fertText(0)), offset == event - 1);
    }
}

TEST_F(DisplayProgram, EdgeCasesOfFixtureRuns) {
    const std::vector<Layer> three = {{0, 10, 1.3}, {10, 30, 1.4}, {30, 60, 1.5}};
    struct Case {
        const char* name;
        std::vector<Record> records;
        std::vector<int> dates;  // SDAT PDAT ADAT MDAT HDAT
        std::vector<std::string> keys;
        std::function<void(DisplayProgram&)> check;
    };
    const std::vector<Case> cases = {
        {"a single record",
         {{92120, 0, 0, {5, 4, 3}}},
         {92120, 92125, -99, 92200, 92210},
         {"Right", "Right", "Left"},
         [](DisplayProgram& t) {
             for (int n = 4; n <= 6; ++n) {
                 const auto step = t.added(n);
                 EXPECT_TRUE(has(step, daysText(0))) << n;
                 // The slider never grows.
                 for (const std::string& s : step) EXPECT_NE(s.rfind("bar 66 398", 0), 0u) << s;
             }
         }},
        {"a capped layer",
         {{92120, 0, 0, {100, 2, 2}}, {92121, 0, 0, {3, 2, 2}}, {92122, 0, 0, {3, 2, 2}}, {92123, 0, 0, {3, 2, 2}}},
         {92120, 92125, -99, 92200, 92210},
         {},
         [](DisplayProgram& t) {
             const auto red = texts(t.list(3), 4);
             // The layer's label from the uncut value: 100 x 1.3 x 10 / 10.
             EXPECT_NE(std::find(red.begin(), red.end(), "130"), red.end());
             EXPECT_NE(std::find(red.begin(), red.end(), "+"), red.end());
         }},
        {"two events in one step",
         {{92120, 0, 10, {5, 4, 3}}, {92121, 0, 30, {5, 4, 3}}},
         {92120, 92125, -99, 92200, 92210},
         {"Right", "Right", "Left"},
         [](DisplayProgram& t) {
             EXPECT_TRUE(has(t.added(4), fertText(10)));
             EXPECT_TRUE(has(t.added(5), fertText(30)));
             EXPECT_TRUE(has(t.added(5), daysText(1)));
             EXPECT_TRUE(has(t.added(6), fertText(10)));
         }},
        {"a missing layer value",
         {{92120, 0, 0, {-99, 4, 3}}, {92121, 0, 0, {5, 4, 3}}},
         {92120, 92125, -99, 92200, 92210},
         {"Right", "Left"},
         [](DisplayProgram& t) {
             // It counts as none: the profile's green bars stay within the
             // concentration plot, whose axis the other layers give.
             for (int n = 3; n <= 5; ++n) {
                 for (const std::string& s : t.list(n)) {
                     std::istringstream in(s);
                     std::string word, fill;
                     int l = 0, top = 0, r = 0, bottom = 0, colour = 0;
                     in >> word >> l >> top >> r >> bottom >> fill >> colour;
                     if (word == "bar" && fill == "solid" && colour == 2 && l == m + 2) {
                         EXPECT_LE(r, g + 1) << s;
                     }
                 }
             }
             EXPECT_TRUE(has(t.list(3), textLine(m + 2 * (g - m) / 5, m - 16, "horiz", "center", "top", 7, "4")));
         }},
        {"no rain, no maturity",
         {{92120, 0, 0, {5, 4, 3}}, {92121, 0, 0, {5, 4, 3}}},
         {92120, 92125, -99, -99, 92210},
         {},
         [](DisplayProgram& t) {
             const auto l = t.list(3);
             // The rain axis is up10(0) = 10: its labels are 0 and 1 (cm).
             const auto cyan = texts(l, 3);
             EXPECT_NE(std::find(cyan.begin(), cyan.end(), "1"), cyan.end());
             for (const std::string& s : l) {
                 EXPECT_FALSE(s.rfind("line ", 0) == 0 && colourOf(s) == 1) << s;  // no rain line
                 EXPECT_EQ(s.find("Maturity"), std::string::npos);
             }
             EXPECT_NE(std::find_if(l.begin(), l.end(), [](const std::string& s) { return s.find("Planting") != std::string::npos; }), l.end());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path d = dir_ / "runs" / std::to_string(&c - cases.data());
        writeRun(d, three, c.records, c.dates);
        std::vector<std::string> keys = {"F4", "Enter"};
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        keys.push_back("Esc");
        keys.push_back("Alt-X");
        const Result r = tarvo(d, keys);
        ASSERT_EQ(r.code, 0) << r.err;
        c.check(*this);
    }
}

// The tutorial shows the first run of OVERVIEW.OUT page by page and leaves
// the summary table alone.
TEST_F(DisplayProgram, TutorialPages) {
    const fs::path soybean = vortatest::runSoybeanSample(dir_, {2});
    {
        SCOPED_TRACE("ESC on page 1");
        const Result r = tarvo(soybean, {"F6", "Esc", "Alt-X"});
        ASSERT_EQ(r.code, 0) << r.err;
        const auto l = list(2);
        EXPECT_TRUE(has(l, textLine(m + 15, m + 10, "horiz", "left", "top", 0,
                                    "The slide bar at the bottom of the screen represents time.")));
        EXPECT_TRUE(has(l, textLine(m + 15, m + 90, "horiz", "left", "top", 0,
                                    "** Press ENTER to continue or ESC to return to main menu **")));
        EXPECT_TRUE(has(l, rectLine(m, m, W - m, m + 100, 15)));
        EXPECT_TRUE(has(l, rectLine(m + 2, m + 2, W - m - 2, m + 98, 4)));
        // Before the first arrow key no profile or bar is drawn.
        EXPECT_TRUE(texts(l, 4).empty());
        EXPECT_FALSE(fs::exists(dir_ / "screen.txt-3.txt"));
    }
    {
        SCOPED_TRACE("through the five pages, whatever run was chosen");
        const Result r = tarvo(soybean, {"F4", "Tab", "Down", "Space", "Enter", "Esc",  // run 2 in the summary
                                         "F6", "Right", "Right", "Enter", "Right", "Enter", "Enter", "Enter",
                                         "Right", "Enter", "Alt-X"});
        ASSERT_EQ(r.code, 0) << r.err;
        // Picture 8 is page 1 before any key, 9 and 10 after the arrows of
        // page 1, which leave the fertilizer box as it is; 11 opens page 2,
        // 13 page 3, 14 page 4, 15 page 5, and ENTER after 16 ends it.
        // The first arrow shows the first record, the second the next day.
        EXPECT_TRUE(has(added(9), daysText(0)));
        EXPECT_TRUE(has(added(10), daysText(1)));
        for (int n = 9; n <= 10; ++n) {
            for (const std::string& s : added(n)) EXPECT_EQ(s.find(" 2" + clip + " \""), std::string::npos) << s;
        }
        EXPECT_TRUE(has(added(11), textLine(m + 15, m + 10, "horiz", "left", "top", 0,
                                            "The blue vertical bars placed above the time bar represent")));
        EXPECT_TRUE(has(added(11), "bar 68 68 571 162 solid 3" + clip));
        EXPECT_TRUE(has(added(11), textLine(29, H - m + 20, "horiz", "center", "top", 2, "Fert N")));
        EXPECT_TRUE(has(added(13), textLine(m + g + 15, m + 10, "horiz", "left", "top", 0, "The plot on the left shows")));
        EXPECT_TRUE(has(added(13), rectLine(m + g, m, W - m, m + 100, 15)));
        EXPECT_TRUE(has(added(14), textLine(m + g + 45, m + 60, "horiz", "left", "top", 0, "The center plot shows plant")));
        EXPECT_TRUE(has(added(14), rectLine(m + g + 35, m + 50, W - m + 35, m + 150, 15)));
        EXPECT_TRUE(has(added(15), textLine(m / 2 + 10, m + 60, "horiz", "left", "top", 0, "The plot on the right shows")));
        EXPECT_TRUE(has(added(15), rectLine(m / 2, m + 50, g, m + 150, 15)));
        EXPECT_TRUE(has(added(15), textLine(m / 2 + 10, m + 140, "horiz", "left", "top", 0, " to Menu and select a case ")));
        EXPECT_FALSE(fs::exists(dir_ / "screen.txt-17.txt"));
        // The planting mark of run 1 (SUMMARY.OUT's dates), not of run 2.
        std::string run1;
        for (const std::string& l : lines(readText(soybean / "SUMMARY.OUT"))) {
            if (l.size() > 72 && std::atoi(l.substr(0, 3).c_str()) == 1) run1 = l;
        }
        ASSERT_FALSE(run1.empty());
        const int start = std::stoi(run1.substr(45, 3)), planting = std::stoi(run1.substr(51, 3)),
                  harvest = std::stoi(run1.substr(69, 3));
        const int x = m + static_cast<int>(std::lround((planting - start) * (W - 2.0 * m) / (harvest - start)));
        EXPECT_TRUE(has(list(8), textLine(x, H - m + 48, "horiz", "center", "top", 14, "Planting")));
        const auto f = frames();
        const auto& last = f.back();
        bool row2 = false, row1 = false;
        for (const std::string& row : last.rows) {
            if (row.find("║ 2  ") != std::string::npos) row2 = true;
            if (row.find("║ 1  ") != std::string::npos) row1 = true;
        }
        EXPECT_TRUE(row2);
        EXPECT_FALSE(row1);
    }
}

// The summary table: a run shown again keeps its row, a sixteenth run
// takes row 1 again.
TEST(SummaryTable, RowsOfTheRunsShown) {
    const fs::path d = fs::temp_directory_path() / ("vorta_tarvo_table_" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    std::string overview = "*SIMULATION OVERVIEW FILE\n", nitrogen = "*NITROGEN\n", water = "*WATER\n";
    std::vector<std::string> summary;
    for (int run = 1; run <= 16; ++run) {
        const std::string key = runLine(run, "RUN");
        overview += overviewRun(run, "RUN", {{0, 10, 1.3}});
        nitrogen += dailyFile("", kNitrogenHeader, {{key, {nitrogenLine(92120, run, 0, 0, {1.0 * run})}}}).substr(2);
        water += dailyFile("", kWaterHeader, {{key, {waterLine(92120, 100, 0, 0)}}}).substr(2);
        summary.push_back(summaryLine(run, run, {92120, 92125, -99, 92200, 92210}, 100 * run, run));
    }
    writeText(d / "OVERVIEW.OUT", overview);
    writeText(d / "NITROGEN.OUT", nitrogen);
    writeText(d / "WATER.OUT", water);
    writeText(d / "SUMMARY.OUT", summaryFile(summary));
    std::vector<std::string> messages;
    tarvo::Session s([&](const std::string& text) { messages.push_back(text); });
    s.dataDir = d.string() + "/";
    s.graphicsStart = [] { return false; };  // the row is taken before the picture
    s.graphicsError = [] { return std::string("no screen"); };
    const auto show = [&](int run) {
        s.chosenRun = runLine(run, "RUN").substr(1);
        tarvo::showRun(s);
        EXPECT_FALSE(s.reader.readFailed) << run;
    };
    show(3);
    show(3);
    EXPECT_EQ(s.table.rowCount, 1);
    EXPECT_EQ(s.table.rows[1].run, 3);
    EXPECT_DOUBLE_EQ(s.table.rows[1].yield, 300);
    for (int run = 1; run <= 16; ++run) {
        if (run != 3) show(run);
    }
    EXPECT_EQ(s.table.rowCount, 15);
    EXPECT_EQ(s.table.currentRow, 1);
    EXPECT_EQ(s.table.rows[1].run, 16);
    EXPECT_EQ(s.table.rows[2].run, 1);
    EXPECT_DOUBLE_EQ(s.table.rows[1].initN, 16 * 1.3 * 10 / 10);
    EXPECT_EQ(messages.back(), "no screen.");
    s.chosenRun.clear();
    tarvo::showRun(s);
    EXPECT_EQ(messages.back(), "No run selected!");
    EXPECT_TRUE(s.reader.readFailed);
    EXPECT_EQ(s.table.rowCount, 15);
    fs::remove_all(d);
}

}  // namespace
