// The sample tree's experiments, run the way the model driver runs them:
// every treatment through the input module and the grain-legume model, and
// every treatment written as an experiment details file (mode X) that reads
// back to the same model input file.  Each test works in a copy of the
// sample tree, with drive C: on it.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fortio/fortio.hpp"
#include "testdir.hpp"
#include "vorta/sample_run.hpp"

namespace fs = std::filesystem;
using vortatest::lines;
using vortatest::readText;

namespace {

struct Treatment {
    int experiment;
    const char* code;  // the experiment details file's name without extension
    int treatment;
};

// Every treatment of the sample experiments.
const std::vector<Treatment> kTreatments = {
    {1, "VRKL9101", 1}, {1, "VRKL9101", 2}, {1, "VRKL9101", 3}, {1, "VRKL9101", 4},
    {1, "VRKL9101", 5}, {2, "VRKL9201", 1}, {2, "VRKL9201", 2}};

class SampleTree : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        const fs::path tree = dir_ / "C" / "VORTA35";
        fs::create_directories(tree.parent_path());
        fs::copy(fs::path(SAMPLE_TREE) / "VORTA35", tree, fs::copy_options::recursive);
        ::setenv("VORTA_DRIVE_C", (dir_ / "C").c_str(), 1);
        soybean_ = tree / "SOYBEAN";
        profile_ = tree / "VORTAPRO.FLE";
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }
    // A fresh data directory beside the sample's soybean directory, holding
    // the experiment list, the profile and the experiment details files
    // named, and made current.
    fs::path dataDir(const std::string& name, const std::vector<std::string>& experiments) {
        const fs::path d = soybean_.parent_path() / name;
        fs::create_directories(d);
        fs::copy_file(soybean_ / "EXP.LST", d / "EXP.LST");
        fs::copy_file(profile_, d / "VORTAPRO.FLE");
        for (const std::string& e : experiments)
            fs::copy_file(soybean_ / (e + ".SBX"), d / (e + ".SBX"));
        fs::current_path(d);
        return d;
    }
    int run(const std::string& program, const std::vector<std::string>& args) {
        return inputtest::runProgram(program, args, "", dir_ / "screen");
    }
    std::string screen() const { return readText(dir_ / "screen"); }
    // The overview file of the treatment's runs, as the OUTPUTS row of its
    // experiment details file names it.
    std::string overviewName(const Treatment& t) const {
        return vortatest::outputName(soybean_ / (std::string(t.code) + ".SBX"), 'O', "OVERVIEW.OUT");
    }
    static std::string trace(const Treatment& t) {
        return std::string(t.code) + " treatment " + std::to_string(t.treatment);
    }

    fs::path soybean_, profile_;
};

TEST_F(SampleTree, EveryTreatmentRunsThroughTheModel) {
    for (const Treatment& t : kTreatments) {
        SCOPED_TRACE(trace(t));
        dataDir("RUN" + std::to_string(t.experiment) + std::to_string(t.treatment), {t.code});
        ASSERT_EQ(run("modinput", {"SBLGM980.EXE", "TRELON35.INP", "I", "N",
                                   std::to_string(t.experiment), std::to_string(t.treatment)}),
                  0)
            << screen();
        const std::vector<std::string> input = lines(readText("TRELON35.INP"));
        ASSERT_FALSE(input.empty());
        EXPECT_EQ(input[0].substr(37, 11), fortio::fmt("(I5,1X,I5)", t.experiment, t.treatment))
            << input[0];
        EXPECT_EQ(run("grelmod", {"TRELON35.INP", "I", "N", "1"}), 0) << screen();
        // The overview names the treatment the model ran.
        const std::string overview = readText(overviewName(t));
        EXPECT_NE(overview.find(" TREATMENT" + fortio::fmt("(I3)", t.treatment)),
                  std::string::npos);
    }
}

// The run header of the overview tells the run as the model makes it: the
// CO2 concentration of the weather file's station line, or the one the
// treatment's environment sets, and the irrigation that the model counts in
// its season summary.
TEST_F(SampleTree, RunHeaderTellsTheCO2AndIrrigationOfTheRun) {
    const auto weatherCO2 = [&] {
        for (const auto& l : lines(readText(soybean_.parent_path() / "WEATHER" / "VRKL9101.WTH")))
            if (l.rfind("  VRKL", 0) == 0) return std::stof(l.substr(55, 5));
        return 0.0f;
    }();
    const auto environmentCO2 = [&] {
        const auto x = lines(readText(soybean_ / "VRKL9101.SBX"));
        for (size_t i = 0; i + 1 < x.size(); ++i)
            if (x[i].rfind("@E ODATE", 0) == 0) return std::stof(x[i + 1].substr(40, 4));
        return 0.0f;
    }();
    ASSERT_GT(weatherCO2, 0.0f);
    ASSERT_NE(weatherCO2, 330.0f);  // so that the header cannot give the default by chance
    const struct {
        int treatment;
        float co2;
    } cases[] = {{1, weatherCO2}, {2, weatherCO2}, {5, environmentCO2}};
    for (const auto& c : cases) {
        SCOPED_TRACE("treatment " + std::to_string(c.treatment));
        dataDir("HEAD" + std::to_string(c.treatment), {"VRKL9101"});
        ASSERT_EQ(run("modinput",
                      {"SBLGM980.EXE", "TRELON35.INP", "I", "N", "1", std::to_string(c.treatment)}),
                  0)
            << screen();
        ASSERT_EQ(run("grelmod", {"TRELON35.INP", "I", "N", "1"}), 0) << screen();
        const std::string overview = readText("VRKL9101.SBO");
        EXPECT_NE(overview.find("CO2 = R" + fortio::fmt("(F6.2)", c.co2) + "  "), std::string::npos)
            << overview.substr(0, 2000);
        // IR#M and IRCM of the season summary.
        const auto summary = lines(readText("VRKL9101.SBS"));
        ASSERT_FALSE(summary.empty());
        const std::string& rec = summary.back();
        ASSERT_GE(rec.size(), 132u);
        const int applied = std::stoi(rec.substr(121, 5));
        const int water = std::stoi(rec.substr(127, 5));
        const auto head = lines(overview);
        const auto irr = std::find_if(head.begin(), head.end(), [](const std::string& l) {
            return l.rfind(" IRRIGATION     : ", 0) == 0;
        });
        ASSERT_NE(irr, head.end());
        if (applied == 0) {
            EXPECT_EQ(*irr, " IRRIGATION     : NOT IRRIGATED");
        } else {
            EXPECT_EQ(*irr, " IRRIGATION     : " + fortio::fmt("(I8)", water) + " mm IN " +
                                fortio::fmt("(I5)", applied) + " APPLICATIONS");
        }
    }
}

TEST_F(SampleTree, ExperimentDetailsFileReadsBackToTheSameModelInputFile) {
    for (const Treatment& t : kTreatments) {
        SCOPED_TRACE(trace(t));
        const std::string e = std::to_string(t.experiment), n = std::to_string(t.treatment);
        // The treatment as a model input file and as an experiment details
        // file; the output files are headed in mode X too.
        const fs::path first = dataDir("X" + e + n, {t.code});
        ASSERT_EQ(run("modinput", {"SBLGM980.EXE", "WRITTEN.SBX", "X", "N", e, n}), 0) << screen();
        EXPECT_TRUE(fs::exists(overviewName(t)));
        ASSERT_EQ(run("modinput", {"SBLGM980.EXE", "TRELON35.INP", "I", "N", e, n}), 0) << screen();
        const std::vector<std::string> original = lines(readText("TRELON35.INP"));

        // The written file, as the experiment's own file in another data
        // directory, gives the same run as its treatment 1.
        const fs::path again = dataDir("R" + e + n, {});
        fs::copy_file(first / "WRITTEN.SBX", again / (std::string(t.code) + ".SBX"));
        const std::vector<std::string> written =
            lines(readText(again / (std::string(t.code) + ".SBX")));
        // One treatment row, the treatment's own number with level 1 or 0.
        const std::string row = fortio::fmt("(I2)", t.treatment) + " 1 0 0 ";
        EXPECT_EQ(std::count_if(written.begin(), written.end(),
                                [&](const std::string& l) { return l.starts_with(row); }),
                  1);
        ASSERT_EQ(run("modinput", {"SBLGM980.EXE", "TRELON35.INP", "I", "N", e, "1"}), 0)
            << screen();
        const std::vector<std::string> readBack = lines(readText("TRELON35.INP"));
        ASSERT_EQ(readBack.size(), original.size());
        // Record 1 differs in the treatment number only.
        std::string record1 = original[0];
        record1.replace(43, 5, "    1");
        EXPECT_EQ(readBack[0], record1);
        for (size_t r = 1; r < original.size(); ++r)
            EXPECT_EQ(readBack[r], original[r]) << "record " << r + 1;
    }
}

// Mode X replaces its output file: one the run reads, or the header writer
// appends to, is refused before anything is written or removed.
TEST_F(SampleTree, OutputNameOfARunFileIsRefused) {
    dataDir("REFUSE", {"VRKL9101"});
    const std::string experiment = readText("VRKL9101.SBX"), list = readText("EXP.LST"),
                      profile = readText("VORTAPRO.FLE");
    for (const char* name :
         {"VRKL9101.SBX", "vrkl9101.sbx", "EXP.LST", "VORTAPRO.FLE", "VRKL9101.SBO"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(run("modinput", {"SBLGM980.EXE", name, "X", "N", "1", "1"}), 99);
        EXPECT_NE(screen().find("Error key: IPFILX"), std::string::npos) << screen();
        EXPECT_EQ(readText("VRKL9101.SBX"), experiment);
        EXPECT_EQ(readText("EXP.LST"), list);
        EXPECT_EQ(readText("VORTAPRO.FLE"), profile);
        EXPECT_FALSE(fs::exists("VRKL9101.SBO"));
    }
    std::vector<std::string> entries;
    for (const auto& f : fs::directory_iterator(".")) entries.push_back(f.path().filename());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"EXP.LST", "VORTAPRO.FLE", "VRKL9101.SBX"}));
}

}  // namespace
