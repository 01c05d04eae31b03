// The nitrogen display as a whole program under key scripts, in a copy of
// the installed tree after the batch driver ran the sample's second
// experiment (generic output files with long records).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include <gtest/gtest.h>

#include "tarvo_files.hpp"
#include "tarvo_readers.hpp"
#include "vorta/sample_run.hpp"
#include "vorta/scripted.hpp"

namespace fs = std::filesystem;
using vortatest::lines;
using vortatest::readText;
using vortatest::writeText;

namespace {

// The summary window's row of a run, worked out from the output files
// without the program's readers: the soil summary's layers by their depth
// and density, the nitrogen records by their blank-separated values, the
// summary line by the columns its header gives HWAM and NLCM.
std::string expectedRow(const fs::path& data, int run) {
    const std::string key = [&] {
        char b[16];
        std::snprintf(b, sizeof b, "*RUN %3d", run);
        return std::string(b);
    }();
    struct Layer {
        double thickness, density;
    };
    std::vector<Layer> layers;
    {
        bool inRun = false, inTable = false;
        for (const std::string& l : lines(readText(data / "OVERVIEW.OUT"))) {
            if (l.rfind("*RUN", 0) == 0) inRun = l.rfind(key, 0) == 0;
            if (!inRun) continue;
            if (l.rfind("   0-", 0) == 0) inTable = true;
            if (!inTable) continue;
            int top = 0, bottom = 0;
            float v[7];
            if (std::sscanf(l.c_str(), "%d-%d %f %f %f %f %f %f %f", &top, &bottom, &v[0], &v[1], &v[2], &v[3], &v[4],
                            &v[5], &v[6]) != 9) {
                break;
            }
            layers.push_back({static_cast<double>(bottom - top), v[6]});
        }
    }
    std::vector<std::vector<double>> records;
    {
        bool inRun = false, inData = false;
        for (const std::string& l : lines(readText(data / "NITROGEN.OUT"))) {
            if (l.rfind("*RUN", 0) == 0) {
                inRun = l.rfind(key, 0) == 0;
                inData = false;
            } else if (inRun && l.rfind("@DATE", 0) == 0) {
                inData = true;
            } else if (inRun && inData && l.size() > 10) {
                std::istringstream in(l);
                std::vector<double> values;
                for (double x; in >> x;) values.push_back(x);
                records.push_back(values);
            }
        }
    }
    // DATE CDAY CNAD ... NAPC (8th) ... NI1D (23rd).
    const auto soilN = [&](const std::vector<double>& r) {
        double sum = 0;
        for (size_t i = 0; i < layers.size() && i < 10; ++i) sum += r[22 + i] * layers[i].density * layers[i].thickness / 10;
        return sum;
    };
    double plant = 0;
    for (const auto& r : records) plant = std::max(plant, r[2]);
    std::string header, row;
    for (const std::string& l : lines(readText(data / "SUMMARY.OUT"))) {
        if (l.rfind("@RP", 0) == 0) header = l;
        if (!header.empty() && l.size() > 3 && std::atoi(l.substr(0, 3).c_str()) == run) row = l;
    }
    const auto value = [&](const char* code) {
        const size_t end = header.find(code) + 4;
        return std::atof(row.substr(end - 5, 5).c_str());
    };
    char b[128];
    std::snprintf(b, sizeof b, "%-6d%5ld%7ld%9ld%8s%7s%8ld%11ld%9ld", run, std::lround(soilN(records.front())),
                  std::lround(records.back()[7]), std::lround(plant), "N/A", "N/A", std::lround(value("NLCM")),
                  std::lround(soilN(records.back())), std::lround(value("HWAM")));
    return b;
}

class TarvoProgram : public vortatest::ScriptedProgramTest {
  protected:
    void SetUp() override {
        ScriptedProgramTest::SetUp();
        ::unsetenv("VORTA3");
        soybean_ = vortatest::installSoybeanSample(dir_);
        fs::copy_file(vortatest::binDir() / "tarvo", soybean_.parent_path() / "tarvo");
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScriptedProgramTest::TearDown();
    }
    void runSample(const std::vector<int>& experiments) { vortatest::runSoybeanSample(dir_, experiments); }
    // Runs the installed program in the soybean directory (or `where`).
    Result tarvo(const std::vector<std::string>& keys, const std::vector<std::string>& args = {},
                 const fs::path& where = {}) {
        std::string script;
        for (const std::string& k : keys) script += k + "\n";
        fs::current_path(where.empty() ? soybean_ : where);
        Result r = run(soybean_.parent_path() / "tarvo", args, script);
        fs::current_path(dir_);
        return r;
    }
    static bool shows(const Frame& f, const std::string& text) {
        return std::any_of(f.rows.begin(), f.rows.end(),
                           [&](const std::string& r) { return r.find(text) != std::string::npos; });
    }
    // The rows of the frame's summary window from its table's first row.
    static std::vector<std::string> summaryRows(const Frame& f) {
        std::vector<std::string> out;
        for (size_t r = 5; r < f.rows.size(); ++r) {
            const std::string cellsText = cells(f, static_cast<int>(r), 2, 71);
            if (cellsText.rfind("---", 0) == 0) break;
            std::string t = cellsText;
            while (!t.empty() && t.back() == ' ') t.pop_back();
            out.push_back(t);
        }
        return out;
    }
    // The picked text of a treatment list frame: the input line's cells.
    static std::string picked(const Frame& f) {
        std::string t = cells(f, 7, 13, 49);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
    }
    // The title of a run line, as the list shows it.
    std::string title(int run) const {
        for (const std::string& l : lines(readText(soybean_ / "OVERVIEW.OUT"))) {
            char b[16];
            std::snprintf(b, sizeof b, "*RUN %3d", run);
            if (l.rfind(b, 0) == 0) {
                std::string t = l.substr(1);
                while (!t.empty() && t.back() == ' ') t.pop_back();
                return t;
            }
        }
        return "";
    }
    fs::path soybean_;
};

// The readers on the sample run's files: the soil summary's layers, a
// record a day from the start date, the fertilizer event of the experiment
// and water input that sums to the last record's rain and irrigation.
TEST_F(TarvoProgram, ReadersOnTheSampleRun) {
    runSample({2});
    std::vector<std::string> messages;
    tarvo::OutputReader reader([&](const std::string& m) { messages.push_back(m); });
    tarvo::RunData run;
    const std::string dir = soybean_.string() + "/", key = "*" + title(1);
    reader.readSoilSummary(dir, key, run);
    reader.readNitrogenRecords(dir, key, run);
    reader.readWaterRecords(dir, key, run);
    reader.readRunSummary(dir, key, run);
    ASSERT_FALSE(reader.readFailed) << messages.front();

    // The layer lines of the overview's soil summary.
    std::vector<std::pair<int, double>> layers;
    bool table = false;
    for (const std::string& l : lines(readText(soybean_ / "OVERVIEW.OUT"))) {
        if (l.rfind("*RUN   2", 0) == 0) break;
        if (l.rfind("   0-", 0) == 0) table = true;
        if (!table) continue;
        if (l.size() < 10) break;
        layers.emplace_back(std::stoi(l.substr(5, 3)) - std::stoi(l.substr(0, 4)), std::stod(l.substr(46, 6)));
    }
    ASSERT_EQ(run.layerCount, static_cast<int>(std::min<size_t>(layers.size(), 10)));
    for (int i = 1; i <= run.layerCount; ++i) {
        EXPECT_DOUBLE_EQ(run.thickness[i], layers[i - 1].first) << i;
        EXPECT_DOUBLE_EQ(run.bulkDensity[i], layers[i - 1].second) << i;
    }

    ASSERT_GT(run.recordCount, 100);
    for (int r = 1; r <= run.recordCount; ++r) ASSERT_EQ(run.day[r], run.startDay + r - 1) << r;

    // The experiment's one fertilizer application: date and amount (FDATE,
    // FAMN) from its details file.
    const auto x = lines(readText(soybean_ / "VRKL9201.SBX"));
    const auto f = std::find_if(x.begin(), x.end(), [](const std::string& l) { return l.rfind("@F FDATE", 0) == 0; });
    ASSERT_NE(f, x.end());
    const std::string application = *(f + 1);
    ASSERT_EQ(run.fertilizerCount, 1);
    EXPECT_EQ(run.fertilizerDay[0], std::stoi(application.substr(5, 3)));
    EXPECT_DOUBLE_EQ(run.fertilizerAmount[0], std::stod(application.substr(26, 6)));

    double water = 0;
    for (int r = 1; r <= run.recordCount; ++r) water += run.waterInput[r];
    std::vector<double> last;
    bool inRun = false;
    for (const std::string& l : lines(readText(soybean_ / "WATER.OUT"))) {
        if (l.rfind("*RUN", 0) == 0) inRun = l.rfind("*RUN   1", 0) == 0;
        if (inRun && l.size() > 100 && l[0] == ' ') {
            std::istringstream in(l);
            last.clear();
            for (double v; in >> v;) last.push_back(v);
        }
    }
    ASSERT_GT(last.size(), 10u);
    EXPECT_DOUBLE_EQ(water, last[8] + last[9]);  // PREC + IRRC
    EXPECT_GT(water, 0);
}

TEST_F(TarvoProgram, TreatmentListPicksTheFirstRunAndTheSummaryWindowShowsIt) {
    runSample({2});
    const struct {
        const char* name;
        std::vector<std::string> open;
    } openers[] = {{"F4", {"F4"}}, {"File > Treatment", {"Alt-F", "T"}}};
    for (const auto& o : openers) {
        SCOPED_TRACE(o.name);
        std::vector<std::string> keys = o.open;
        // The focus moves in the list without choosing: the picked text stays.
        for (const char* k : {"Tab", "Down", "Enter", "Esc", "Alt-X"}) keys.push_back(k);
        const Result r = tarvo(keys);
        ASSERT_EQ(r.code, 0) << r.err;
        const auto f = frames();
        const Frame& list = f.at(f.size() - 4);  // after Down, before Enter
        ASSERT_TRUE(shows(list, "Treatment List"));
        EXPECT_EQ(picked(list), title(1));
        EXPECT_TRUE(shows(list, "  " + title(1)));
        EXPECT_TRUE(shows(list, "  " + title(2)));
        EXPECT_FALSE(shows(list, "*RUN"));
        const Frame& summary = f.at(f.size() - 2);
        ASSERT_TRUE(shows(summary, "Summary Window 1"));
        EXPECT_EQ(summaryRows(summary), std::vector<std::string>{expectedRow(soybean_, 1)});
    }
}

TEST_F(TarvoProgram, DoubleClickPicksARunAndANewSummaryWindowListsOnlyTheNextRun) {
    runSample({2});
    // The dialog is centred: the list's second item is on screen row 11 from column 12.
    const Result r = tarvo({"F4", "DoubleClick 20 11", "Enter", "Esc", "Alt-F3", "F4", "Enter", "Esc", "Alt-X"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    // The mouse line of the script is no key: no frame of its own.
    ASSERT_EQ(f.size(), 9u);
    EXPECT_EQ(picked(f[1]), title(2));
    ASSERT_TRUE(shows(f[3], "Summary Window 1"));
    EXPECT_EQ(summaryRows(f[3]), std::vector<std::string>{expectedRow(soybean_, 2)});
    EXPECT_FALSE(shows(f[4], "Summary Window"));
    ASSERT_TRUE(shows(f[7], "Summary Window 2"));
    EXPECT_EQ(summaryRows(f[7]), std::vector<std::string>{expectedRow(soybean_, 1)});
}

// A batch over both experiments numbers the second one's runs 6 and 7;
// the input module keeps the first run's output choices for the whole
// batch, so with the first experiment's long records their files, named
// after the second experiment, hold only them (the summary file without
// its title and header, which the first experiment's file has).  In a data
// directory of their own under the generic names, run 6 reads its own
// summary line.
TEST_F(TarvoProgram, RunsOfALaterBatchReadTheirOwnSummaryLines) {
    std::string x = readText(soybean_ / "VRKL9101.SBX");
    const size_t row = x.find(" 1 OU ");
    ASSERT_NE(row, std::string::npos);
    ASSERT_EQ(x.substr(row + 79, 1), "N");  // LONG
    x[row + 79] = 'Y';
    writeText(soybean_ / "VRKL9101.SBX", x);
    runSample({1, 2});
    const fs::path runs = soybean_.parent_path() / "RUNS67";
    fs::create_directories(runs);
    for (const auto& [from, to] : {std::pair{"VRKL9201.SBO", "OVERVIEW.OUT"}, {"VRKL9201.SBN", "NITROGEN.OUT"},
                                   {"VRKL9201.SBW", "WATER.OUT"}, {"VRKL9201.SBS", "SUMMARY.OUT"}}) {
        fs::copy_file(soybean_ / from, runs / to);
    }
    const auto first = lines(readText(soybean_ / "VRKL9101.SBS"));
    std::string head;
    for (const std::string& l : first) {
        head += l + "\n";
        if (l.rfind("@RP", 0) == 0) break;
    }
    writeText(runs / "SUMMARY.OUT", head + readText(runs / "SUMMARY.OUT"));
    const fs::path data = soybean_;
    soybean_ = runs;
    ASSERT_EQ(title(1), "");
    ASSERT_NE(title(6), "");
    const Result r = tarvo({"F4", "Enter", "Esc", "F4", "Tab", "Down", "Space", "Enter", "Esc", "Alt-X"}, {}, runs);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_TRUE(shows(f.back(), "Summary Window 1"));
    EXPECT_EQ(summaryRows(f.back()), (std::vector<std::string>{expectedRow(runs, 6), expectedRow(runs, 7)}));
    soybean_ = data;
}

TEST_F(TarvoProgram, NoRunYetOrShortRecordsOpenNoSummaryWindow) {
    {
        SCOPED_TRACE("before any run");
        const Result r = tarvo({"F4", "Enter", "Enter", "Enter", "Enter", "Alt-X"});
        ASSERT_EQ(r.code, 0) << r.err;
        const auto f = frames();
        ASSERT_EQ(f.size(), 7u);
        EXPECT_TRUE(shows(f[1], "OVERVIEW.OUT does not exist!"));
        EXPECT_TRUE(shows(f[2], "OVERVIEW.OUT does not exist!"));
        EXPECT_TRUE(shows(f[3], "Treatment List"));
        EXPECT_EQ(picked(f[3]), "");
        EXPECT_TRUE(shows(f[4], "No run selected!"));
        EXPECT_FALSE(shows(f[5], "Summary Window"));
    }
    {
        SCOPED_TRACE("short records");
        std::string x = readText(soybean_ / "VRKL9201.SBX");
        const size_t row = x.find(" 1 OU ");
        ASSERT_NE(row, std::string::npos);
        const size_t eol = x.find('\n', row);
        x.replace(row, eol - row, " 1 OU              N     Y     Y     1     Y     Y     Y     Y     N     N     N     N     Y");
        writeText(soybean_ / "VRKL9201.SBX", x);
        runSample({2});
        const Result r = tarvo({"F4", "Enter", "Enter", "Alt-X"});
        ASSERT_EQ(r.code, 0) << r.err;
        const auto f = frames();
        ASSERT_EQ(f.size(), 5u);
        EXPECT_TRUE(shows(f[2], "Must have the long file option set"));  // the box wraps the line
        EXPECT_TRUE(shows(f[2], "in crop model."));
        EXPECT_FALSE(shows(f[3], "Summary Window"));
    }
}

// With a crop code the data directory comes from the profile beside the
// program (VORTA3 unset).
TEST_F(TarvoProgram, CropCodeFindsTheDataDirectoryInTheProgramsProfile) {
    runSample({2});
    const Result r = tarvo({"F4", "Enter", "Esc", "Alt-X"}, {"SBX"}, dir_);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_TRUE(shows(f.back(), "Summary Window 1"));
    EXPECT_EQ(summaryRows(f.back()), std::vector<std::string>{expectedRow(soybean_, 1)});
}

// Equal run lines are listed once, the list sorted by character code; an
// overview without run lines gives an empty list and picked text.
TEST_F(TarvoProgram, TreatmentListHoldsEachRunLineOnce) {
    const struct {
        const char* name;
        std::string overview;
        std::vector<std::string> list;
    } cases[] = {
        {"equal lines",
         "*SIMULATION OVERVIEW FILE\n" + tarvotest::overviewRun(2, "B", {}) + tarvotest::overviewRun(1, "A", {}) +
             tarvotest::overviewRun(2, "B", {}),
         {tarvotest::runLine(1, "A").substr(1), tarvotest::runLine(2, "B").substr(1)}},
        {"no run", "*SIMULATION OVERVIEW FILE\n", {"<empty>"}},  // the list box's word for none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path d = dir_ / "LIST";
        fs::create_directories(d);
        writeText(d / "OVERVIEW.OUT", c.overview);
        const Result r = tarvo({"F4", "Esc", "Alt-X"}, {}, d);
        ASSERT_EQ(r.code, 0) << r.err;
        const auto f = frames();
        ASSERT_EQ(f.size(), 4u);
        std::vector<std::string> shown;
        for (int row = 10; row < 16; ++row) {
            std::string t = cells(f[1], row, 13, 40);
            while (!t.empty() && t.back() == ' ') t.pop_back();
            if (!t.empty()) shown.push_back(t);
        }
        std::vector<std::string> expected;
        for (std::string t : c.list) {
            while (!t.empty() && t.back() == ' ') t.pop_back();
            expected.push_back(t);
        }
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(picked(f[1]), expected.size() == 1 ? "" : tarvotest::runLine(2, "B").substr(1, 17) + "B");
    }
}

TEST_F(TarvoProgram, InformationAndHelpBoxes) {
    const Result r = tarvo({"Alt-I", "Enter", "Enter", "Enter", "Enter", "F1", "Enter", "Alt-X"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_EQ(f.size(), 9u);
    EXPECT_TRUE(shows(f[1], "TARVO"));
    // The welcome box's lines stand whole and centred in the box.
    EXPECT_TRUE(shows(f[1], "for the suite's agronomists, extension"));
    for (int row = 3; row <= 19; ++row) {
        const std::string inside = cells(f[1], row, 16, 48);
        const size_t first = inside.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        const size_t trailing = inside.size() - 1 - inside.find_last_not_of(' ');
        EXPECT_LE(first > trailing ? first - trailing : trailing - first, 1u) << "row " << row << ": " << inside;
    }
    EXPECT_TRUE(shows(f[2], "Program Description"));
    EXPECT_TRUE(shows(f[3], "Instructions"));
    EXPECT_TRUE(shows(f[3], "The treatment to be displayed is selected"));
    EXPECT_TRUE(shows(f[4], "References"));
    EXPECT_FALSE(shows(f[5], "Instructions"));
    EXPECT_TRUE(shows(f[6], "Instructions"));
    EXPECT_TRUE(shows(f[6], "Access the Top Menu bar by pressing F10"));
    EXPECT_TRUE(shows(f[6], "Press Enter"));
    EXPECT_TRUE(shows(f[0], " Alt-X Exit  F10 Menu  Alt-F3 Erase Window  F1 Help  F4 Graph  F6 Tutor"));
}

}  // namespace
