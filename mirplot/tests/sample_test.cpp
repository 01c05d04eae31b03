// The graph program on the sample soybean directory after the batch
// driver ran both experiments: choosing the simulation, the time-course
// lists of experiment-named and generic files, a data file picked, and the
// series read from the sample's files.
#include <stdlib.h>

#include <string>
#include <vector>

#include "reader.hpp"
#include "state.hpp"
#include "vorta/sample_run.hpp"
#include "vorta/scripted.hpp"

namespace {

using vortatest::readText;
namespace fs = std::filesystem;

class MirplotSampleTest : public vortatest::ScriptedProgramTest {
  protected:
    void SetUp() override {
        ScriptedProgramTest::SetUp();
        // One batch each: VRKL9101 writes experiment-named files, VRKL9201
        // the generic ones with long records.
        soybean_ = vortatest::runSoybeanSample(dir_, {1});
        vortatest::runSoybeanSample(dir_, {2});
        suite_ = dir_ / "VORTA35";
        for (const char* f : {"mirplot", "DATA.CDE"}) fs::copy_file(vortatest::binDir() / f, suite_ / f, fs::copy_options::overwrite_existing);
        fs::current_path(soybean_);
    }
    std::vector<Frame> mirplot(const std::vector<std::string>& keys) {
        std::string script;
        for (const auto& k : keys) script += k + "\n";
        const Result r = run(suite_ / "mirplot", {}, script);
        EXPECT_EQ(r.code, 0) << r.out << r.err;
        return frames();
    }
    static bool contains(const Frame& f, const std::string& text) {
        for (const auto& r : f.rows) {
            if (r.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // The first frame that shows `text`.
    static const Frame* find(const std::vector<Frame>& frames, const std::string& text) {
        for (const Frame& f : frames) {
            if (contains(f, text)) return &f;
        }
        return nullptr;
    }
    // The code of each column of a file's first "@DATE" line.
    static std::vector<std::string> header(const fs::path& file) {
        for (const std::string& l : vortatest::lines(readText(file))) {
            if (l.rfind("@DATE", 0) != 0) continue;
            std::vector<std::string> codes;
            std::istringstream in(l.substr(1));
            for (std::string w; in >> w;) {
                if (w != "DATE" && w != "CDAY") codes.push_back(w);
            }
            return codes;
        }
        return {};
    }
    static std::vector<std::string> soybean() {
        std::vector<std::string> k = {"Ctrl-F2"};
        for (int i = 0; i < 11; ++i) k.push_back("Down");
        k.push_back("Enter");
        return k;
    }
    fs::path soybean_, suite_;
};

TEST_F(MirplotSampleTest, ASimulationResultIsChosenAndItsGrowthFileListed) {
    // Soybean: the experiment-named results are VRKL9101's alone.
    auto keys = soybean();
    for (const char* k : {"Enter", "Alt-S", "Enter", "Esc", "Alt-X"}) keys.push_back(k);
    const auto f = mirplot(keys);
    const Frame* results = find(f, "Select Simulation Result");
    ASSERT_TRUE(results);
    EXPECT_TRUE(contains(*results, "VRKL9101"));
    EXPECT_FALSE(contains(*results, "VRKL9201"));
    const Frame* growth = find(f, "═ GROWTH ═");
    ASSERT_TRUE(growth);
    EXPECT_NE(growth->rows[24].find("Simulation: VRKL9101"), std::string::npos);
    // The five runs, and the header's variables in column order by their names.
    int runs = 0;
    for (int row = 4; row <= 18; ++row) runs += cells(*growth, row, 46, 4) == "[ ] ";
    EXPECT_EQ(runs, 5);
    EXPECT_EQ(cells(*growth, 4, 50, 25), "IRRIGATED, 76 CM ROWS    ");
    const auto codes = header(soybean_ / "VRKL9101.SBG");
    ASSERT_GE(codes.size(), 6u);
    EXPECT_EQ(codes[5], "GWAD");
    EXPECT_EQ(cells(*growth, 4 + 5, 7, 22), "Seed dry weight, kg/ha");
    // Fewer than 16 codes in the short record: one page, no Next.
    EXPECT_FALSE(contains(*growth, "Next"));
}

TEST_F(MirplotSampleTest, DefaultNamesListTheGenericFilesRunsWithPages) {
    std::vector<std::string> keys = {"Ctrl-F2", "Enter", "Alt-S", "Enter", "Space", "PgDn", "Alt-R", "Esc", "Alt-X"};
    const auto f = mirplot(keys);
    const Frame* growth = find(f, "═ GROWTH ═");
    ASSERT_TRUE(growth);
    EXPECT_NE(growth->rows[24].find("Simulation: Default"), std::string::npos);
    int runs = 0;
    for (int row = 4; row <= 18; ++row) runs += cells(*growth, row, 46, 4) == "[ ] ";
    EXPECT_EQ(runs, 2);
    // The long record holds more than 15 codes: pages.
    EXPECT_TRUE(contains(*growth, "Next"));
    EXPECT_TRUE(contains(*growth, "Previous"));
    // Space marks the first variable; PgDn shows page 2; Reset clears the
    // marks and goes back to page 1.
    size_t at = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        if (&f[i] == growth) at = i;
    }
    ASSERT_LT(at + 3, f.size());
    EXPECT_EQ(cells(f[at + 1], 4, 3, 3), "[X]");
    const auto codes = header(soybean_ / "GROWTH.OUT");
    ASSERT_GT(codes.size(), 15u);
    EXPECT_NE(cells(f[at + 2], 4, 10, 30), cells(f[at + 1], 4, 10, 30));  // another page
    EXPECT_EQ(cells(f[at + 3], 4, 3, 3), "[ ]");
    EXPECT_EQ(cells(f[at + 3], 4, 10, 20), cells(f[at], 4, 10, 20));
}

TEST_F(MirplotSampleTest, ACropWithoutResultsClicksAndSaysSo) {
    std::vector<std::string> keys = {"Ctrl-F2", "Down", "Down", "Down", "Down", "Down", "Enter", "Enter", "Esc", "Alt-X"};
    const auto f = mirplot(keys);
    const Frame* message = find(f, "No previous simulation result");
    ASSERT_TRUE(message);
    EXPECT_EQ(beeps(*message), 1);  // the click, whatever the sound setting
    // Back in the crop list after OK.
    bool cropListAgain = false;
    for (const Frame& fr : f) cropListAgain = cropListAgain || (&fr > message && contains(fr, "Select Crop Code"));
    EXPECT_TRUE(cropListAgain);
}

TEST_F(MirplotSampleTest, ADataFileIsPickedThroughTheFileDialog) {
    std::vector<std::string> keys = {"Ctrl-F9", "text:WATER.OUT", "Enter", "Esc", "Alt-S", "u", "Esc", "Esc", "Alt-X"};
    const auto f = mirplot(keys);
    EXPECT_TRUE(find(f, "Select Data File"));
    const Frame* water = find(f, "═ USER ═");
    ASSERT_TRUE(water);
    EXPECT_TRUE(contains(*water, "Extractable soil water, mm"));
    // The menu item names the file, its directory shortened.
    const Frame* item = find(f, "Selected File... C:\\...\\WATER.OUT");
    EXPECT_TRUE(item);
}

TEST_F(MirplotSampleTest, ASeriesReadsTheFilesColumn) {
    mirplot::ProgramState st;
    st.dataPath = "";
    st.programDir = suite_;
    mirplot::allocateSeries(st.plot);
    st.reader.slots[9] = (suite_ / "DATA.CDE").string();
    st.reader.slots[1] = "VRKL9101.SBG";
    mirplot::ScanRuns(st, 9, 1, 1);
    ASSERT_EQ(st.reader.RunTable.size(), 5u);
    int gwad = 0;
    for (size_t i = 0; i < st.reader.OutputVarTable.size(); ++i) {
        if (st.reader.OutputVarTable[i].code == "GWAD") gwad = static_cast<int>(i) + 1;
    }
    ASSERT_GT(gwad, 0);
    st.plot.seriesCount = 1;
    st.plot.plotVar[1] = gwad;
    st.plot.plotRun[1] = 1;
    mirplot::ReadSimulatedSeries(st, 1);
    // The file's own column of run 1: the lines after its "@DATE" up to the empty line.
    std::vector<float> dates, values;
    bool inside = false;
    for (const std::string& l : vortatest::lines(readText(soybean_ / "VRKL9101.SBG"))) {
        if (l.rfind("@DATE", 0) == 0) {
            if (inside) break;
            inside = true;
            continue;
        }
        if (!inside) continue;
        if (l.find_first_not_of(" \r") == std::string::npos) break;
        std::istringstream in(l);
        std::vector<std::string> w;
        for (std::string s; in >> s;) w.push_back(s);
        dates.push_back(std::stof(w[0]));
        values.push_back(std::stof(w[static_cast<size_t>(gwad) + 1]));
    }
    ASSERT_GT(dates.size(), 10u);
    ASSERT_EQ(st.plot.SimCount[1], static_cast<int>(values.size()));
    EXPECT_EQ(st.plot.SimX[1][0], dates.front());
    EXPECT_EQ(st.plot.SimX[1][values.size() - 1], dates.back());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(st.plot.SimY[1][i], values[i]) << i;
    EXPECT_GT(values.back(), 1000);  // a season's seed
}

}  // namespace
