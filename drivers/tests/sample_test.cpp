// The batch driver over the sample tree with the real input module and
// model, laid out as the installed suite is: the programs, the model-code
// name SBLGM980, MODEL.ERR and the profile in VORTA35/, the data
// directories below it, and no drive setting (C: is the directory above).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <iostream>

#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

#include "dos/dos.hpp"
#include "drivers/drivers.hpp"
#include "fortio/units.hpp"
#include "simframe/modelinput/modelinput.hpp"
#include "simframe/core/small.hpp"
#include "vorta/nbal.hpp"
#include "vorta/testing.hpp"
#include "vorta/year2005.hpp"

namespace {

namespace fs = std::filesystem;
using vortatest::lines;
using vortatest::readText;

bool isDataLine(const std::string& l) {
    return !l.empty() && l.find_first_not_of(' ') != std::string::npos && l[0] != '*' &&
           l[0] != '@' && l[0] != '!';
}

// The model record of a crop in the profile: its words after the key.
std::vector<std::string> profileRecord(const fs::path& profile, const std::string& key) {
    for (const std::string& l : lines(readText(profile))) {
        if (l.rfind(key + " ", 0) == 0) return dos::splitCommand(l);
    }
    return {};
}

// The treatment numbers of an experiment details file.
int treatmentCount(const fs::path& fileX) {
    int n = 0;
    bool inside = false;
    for (const std::string& l : lines(readText(fileX))) {
        if (!l.empty() && l[0] == '*') inside = l.rfind("*TREATMENTS", 0) == 0;
        if (inside && isDataLine(l) && std::atoi(l.substr(0, 2).c_str()) > 0) ++n;
    }
    return n;
}

// The value under a column name of an "@" header line, right-aligned to it.
std::string column(const std::string& header, const std::string& row, const std::string& name) {
    const size_t at = header.find(" " + name + " ");
    if (at == std::string::npos || row.size() < at + name.size() + 1) return {};
    const size_t end = at + 1 + name.size();
    size_t start = row.find_last_of(' ', end - 1);
    start = start == std::string::npos ? 0 : start + 1;
    return row.substr(start, end - start);
}

class SampleRunTest : public vortatest::ScratchDirTest {
  protected:
    // The installed layout in the scratch directory, the soybean data
    // directory current, the first experiment of its list and its number of
    // treatments.
    void install() {
        suite_ = dir_ / "VORTA35";
        fs::copy(vortatest::sourceRoot() / "data" / "VORTA35", suite_, fs::copy_options::recursive);
        for (const char* file : {"runbatch", "runmodel", "modinput", "grelmod", "MODEL.ERR"}) {
            fs::copy_file(vortatest::binDir() / file, suite_ / file);
        }
        fs::create_symlink("grelmod", suite_ / "SBLGM980");
        ::unsetenv("VORTA_DRIVE_C");

        // The profile's soybean model record and data directory, as the
        // menu shell would take them.
        record_ = profileRecord(suite_ / "VORTAPRO.FLE", "MSB");
        ASSERT_EQ(record_.size(), 7u);
        EXPECT_EQ(record_[2], "\\VORTA35");
        const auto dataKey = profileRecord(suite_ / "VORTAPRO.FLE", "SBD");
        ASSERT_GE(dataKey.size(), 3u);
        // (Drive C: is the directory above the programs; this test program
        // is not among them, so it says so for its own lookup.)
        ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
        const auto data = dos::findExisting(dataKey[1] + dataKey[2]);
        ::unsetenv("VORTA_DRIVE_C");
        ASSERT_TRUE(data);
        EXPECT_EQ(fs::canonical(*data), fs::canonical(suite_ / "SOYBEAN"));
        fs::current_path(*data);

        for (const std::string& l : lines(readText("EXP.LST"))) {
            if (!isDataLine(l)) continue;
            code_ = simframe::rtrim(l.substr(3, 8));
            crop_ = l.substr(12, 2);
            break;
        }
        ASSERT_FALSE(code_.empty());
        treatments_ = treatmentCount(code_ + "." + crop_ + "X");
        ASSERT_GE(treatments_, 1);
    }

    // Runs a driver of the suite with the given input, fed through a pipe as
    // from a script (a pipe, unlike a file, cannot give back what a program
    // read ahead); its screens go to a log rather than the test's output.
    int drive(const std::string& driver, const std::vector<std::string>& args,
              const std::string& input) {
        int ends[2];
        if (::pipe(ends) != 0) return -2;
        // The answers are far smaller than a pipe holds.
        const bool written =
            ::write(ends[1], input.data(), input.size()) == static_cast<ssize_t>(input.size());
        ::close(ends[1]);
        const int in = ends[0];
        const int screen = ::dup(1);
        const int keys = ::dup(0);
        const int log = ::open((dir_ / "screen.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log < 0 || !written) return -2;
        ::dup2(log, 1);
        ::dup2(in, 0);
        const int exitCode = dos::run(suite_ / driver, args);
        ::dup2(screen, 1);
        ::dup2(keys, 0);
        for (int fd : {screen, keys, log, in}) ::close(fd);
        return exitCode;
    }

    // The batch driver over every treatment of the experiment; its exit code.
    int runEveryTreatment() {
        std::string list;
        for (int t = 1; t <= treatments_; ++t) list += " 1 " + std::to_string(t) + "\n";
        vortatest::writeText("BATCH.RUN", list);
        return drive("runbatch", {record_[4], record_[5], record_[6], "N"}, "");
    }

    // One run block per treatment in each output file, and a season
    // summary per treatment that reaches maturity with a seed yield.
    void checkSeasons() {
        const std::string named = code_ + "." + crop_;
        int withRuns = 0;
        for (const auto& e : fs::directory_iterator(".")) {
            const std::string name = e.path().filename().string();
            const bool output = (name.size() > 4 && name.substr(name.size() - 4) == ".OUT") ||
                                (name.rfind(named, 0) == 0 && name != named + "X");
            if (!output) continue;
            int runs = 0;
            for (const std::string& l : lines(readText(e.path()))) runs += l.rfind("*RUN", 0) == 0;
            if (runs == 0) continue;
            ++withRuns;
            EXPECT_EQ(runs, treatments_) << name;
        }
        EXPECT_GT(withRuns, 0);

        fs::path summary = "SUMMARY.OUT";
        if (!fs::exists(summary)) summary = named + "S";
        ASSERT_TRUE(fs::exists(summary)) << "no season summary file";
        std::string header;
        std::map<int, std::string> rows;
        for (const std::string& l : lines(readText(summary))) {
            if (l.rfind("@RP", 0) == 0) header = l;
            if (!header.empty() && isDataLine(l)) rows[std::atoi(l.substr(3, 3).c_str())] = l;
        }
        ASSERT_EQ(static_cast<int>(rows.size()), treatments_);
        for (const auto& [trt, row] : rows) {
            const int pdat = std::atoi(column(header, row, "PDAT").c_str());
            const int mdat = std::atoi(column(header, row, "MDAT").c_str());
            const int hwam = std::atoi(column(header, row, "HWAM").c_str());
            EXPECT_GE(mdat - pdat, 60) << row;
            EXPECT_LE(mdat - pdat, 160) << row;
            EXPECT_GT(hwam, 500) << row;
        }
    }

    fs::path suite_;
    std::vector<std::string> record_;
    std::string code_, crop_;
    int treatments_ = 0;
};

TEST_F(SampleRunTest, BuildTreeHasTheModelCodeNames) {
    const fs::path link = vortatest::binDir() / "SBLGM980";
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "grelmod");
    EXPECT_EQ(dos::findProgram(vortatest::binDir(), "SBLGM980.EXE"), link);
}

TEST_F(SampleRunTest, BatchDriverRunsEveryTreatmentOfTheSampleExperiment) {
    ASSERT_NO_FATAL_FAILURE(install());
    EXPECT_EQ(runEveryTreatment(), 0) << readText(dir_ / "screen.log");
    checkSeasons();
}

// Run mode G is a calibration run: the input module reads the work
// cultivar file of the data directory, whose seed mass the run then has;
// run mode N reads the standard file.
TEST_F(SampleRunTest, BatchRunModeGReadsTheWorkCultivarFile) {
    ASSERT_NO_FATAL_FAILURE(install());
    std::string work, standard;
    for (const std::string& l : lines(readText(suite_ / "GENOTYPE" / "SBLGM980.CUL"))) {
        // WTPSD, the 12th coefficient (columns 97-102), made 0.200.
        const bool cultivar = l.rfind("VR", 0) == 0 && l.size() >= 102;
        if (l.rfind("VR0001", 0) == 0) standard = l.substr(96, 6);
        work += (cultivar ? l.substr(0, 96) + " 0.200" + l.substr(102) : l) + "\n";
    }
    ASSERT_NE(standard, " 0.200");
    vortatest::writeText("SBLGM981.CUL", work);
    vortatest::writeText("BATCH.RUN", " 1 1\n");
    for (const char* mode : {"G", "N"}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(drive("runbatch", {record_[4], record_[5], record_[6], mode}, ""), 0)
            << readText(dir_ / "screen.log");
        std::string cultivar;
        for (const std::string& l : lines(readText("TRELON35.INP"))) {
            if (l.rfind("CULTIVAR", 0) == 0) cultivar = l;
        }
        const std::string want = *mode == 'G' ? "SBLGM981.CUL" : "SBLGM980.CUL";
        EXPECT_NE(cultivar.find(want), std::string::npos) << cultivar;
        // The cultivar record of the model input file: the seed mass read.
        const auto inp = lines(readText("TRELON35.INP"));
        const auto record = std::find(inp.begin(), inp.end(), "*CULTIVAR");
        ASSERT_TRUE(record != inp.end() && record + 1 != inp.end());
        EXPECT_EQ((record + 1)->substr(96, 6), *mode == 'G' ? " 0.200" : standard) << *(record + 1);
    }
}

TEST_F(SampleRunTest, InteractiveDriverRunsAllTreatmentsInRunModeA) {
    ASSERT_NO_FATAL_FAILURE(install());
    // After the last treatment the question; the answer N ends the run.
    EXPECT_EQ(drive("runmodel", {record_[4], record_[5], record_[6], "A", "1", "1"}, "n\n"), 0)
        << readText(dir_ / "screen.log");
    const std::string screen = readText(dir_ / "screen.log");
    size_t questions = 0;
    for (size_t at = screen.find("Do you want to run more simulations ?"); at != std::string::npos;
         at = screen.find("Do you want", at + 1)) {
        ++questions;
    }
    EXPECT_EQ(questions, 1u);
    checkSeasons();
}

TEST_F(SampleRunTest, InteractiveSessionFromOneInputGivesEachProgramItsLines) {
    ASSERT_NO_FATAL_FAILURE(install());
    // As the menu shell starts it: run mode I, the treatment chosen in the
    // input module's menus.  The driver, the input module and the model
    // read their answers from the same input one after the other: no program
    // may take the lines meant for the next.  Run 1: ENTER at the intro,
    // experiment 1, treatment 1, run it, two pauses of the input module and
    // one of the model, then Y; run 2: keep experiment 1, treatment 2, run
    // it, the model's pause, then N.
    EXPECT_EQ(drive("runmodel", {record_[4], record_[5], record_[6]},
                    "\n1\n1\n0\n\n\n\ny\n\n2\n0\n\nn\n"),
              0)
        << readText(dir_ / "screen.log");
    const fs::path summary = code_ + "." + crop_ + "S";
    ASSERT_TRUE(fs::exists(summary));
    std::vector<std::string> runs;
    for (const std::string& l : lines(readText(summary))) {
        if (isDataLine(l)) runs.push_back(l.substr(0, 6));
    }
    EXPECT_EQ(runs, (std::vector<std::string>{"  1  1", "  2  2"}));
}

// The nitrogen balance of every sample treatment closes on the soil's side
// and on the plant's, recomputed from the printed lines, and the plant's
// uptake and fixation are the season totals of the daily nitrogen file.
TEST_F(SampleRunTest, NitrogenBalanceOfEveryTreatmentCloses) {
    ASSERT_NO_FATAL_FAILURE(install());
    ASSERT_EQ(runEveryTreatment(), 0) << readText(dir_ / "screen.log");
    const auto blocks = vortatest::nbalBlocks(readText("NBAL.OUT"));
    ASSERT_EQ(static_cast<int>(blocks.size()), treatments_);

    // The last day of each run of the daily nitrogen file.
    fs::path daily = "NITROGEN.OUT";
    if (!fs::exists(daily)) daily = code_ + "." + crop_ + "N";
    ASSERT_TRUE(fs::exists(daily)) << "no daily nitrogen file";
    std::string header;
    std::vector<std::string> last;
    for (const std::string& l : lines(readText(daily))) {
        if (l.rfind("*RUN", 0) == 0) last.emplace_back();
        if (l.rfind("@DATE", 0) == 0) header = l;
        if (!last.empty() && !header.empty() && isDataLine(l) && l.size() > 10) last.back() = l;
    }
    ASSERT_EQ(last.size(), blocks.size());
    for (size_t t = 0; t < blocks.size(); ++t) {
        SCOPED_TRACE(testing::Message() << "treatment " << t + 1);
        const auto& b = blocks[t];
        vortatest::expectNbalCloses(b);
        const double uptake = std::atof(column(header, last[t], "NUPC").c_str());
        const double fixed = std::atof(column(header, last[t], "NFXC").c_str());
        // The daily file has one decimal.
        EXPECT_NEAR(b.soil.at("N Uptake From Soil").final, uptake, 0.051) << last[t];
        EXPECT_NEAR(b.fixed, fixed, 0.051) << last[t];
        // A crop grew: it took up N, and its seed holds N at harvest.
        EXPECT_GT(uptake, 1.0);
        EXPECT_GT(b.plant.at("Seed N").atHarvest, 1.0);
        EXPECT_GT(b.seedN, 0.0);
    }
}

// The sensitivity menus of the input module in an interactive run, fed
// from the same input as the driver and the model.
class SensitivityRunTest : public SampleRunTest {
  protected:
    simframe::ModelInput modelInput() {
        simframe::ModelInput mi;
        fortio::Units units;
        EXPECT_EQ(units.open(21, "TRELON35.INP", fortio::OpenStatus::Old), fortio::kOk);
        simframe::readModelInput(units, 21, "TRELON35.INP", "TEST", mi);
        return mi;
    }
    // The value under a column of the season summary's last row.
    std::string lastSeason(const std::string& name) {
        const fs::path summary = fs::exists("SUMMARY.OUT") ? fs::path("SUMMARY.OUT")
                                                           : fs::path(code_ + "." + crop_ + "S");
        std::string header, row;
        for (const std::string& l : lines(readText(summary))) {
            if (l.rfind("@RP", 0) == 0) header = l;
            if (!header.empty() && isDataLine(l)) row = l;
        }
        EXPECT_FALSE(row.empty()) << readText(summary);
        return column(header, row, name);
    }
    // The value under a column of the first "@" header holding it, in the
    // first data line after it.
    static std::string optionOf(const std::string& fileX, const std::string& header,
                                const std::string& name) {
        const auto l = lines(readText(fileX));
        for (size_t k = 0; k + 1 < l.size(); ++k) {
            if (l[k].rfind(header, 0) == 0) return column(l[k], l[k + 1], name);
        }
        return {};
    }
};

TEST_F(SensitivityRunTest, MenusChangeTheRunThatIsWritten) {
    ASSERT_NO_FATAL_FAILURE(install());
    ASSERT_EQ(optionOf(code_ + "." + crop_ + "X", "@N OPTIONS", "NITRO"), "Y");
    // The introduction, experiment 1, treatment 1, the menus; then the main
    // menu: 15 and 2 (nitrogen off), 16 with 4 (growth file off) and 11
    // (experiment-named files off), 1 with 4 and 2 (two years); then the
    // run name and ENTER for every pause; ENTER at the driver's question.
    const std::string answers =
        "\n1\n1\n1\n\n15\n2\n0\n16\n4\n11\n0\n1\n4\n2\n0\n0\n" + std::string(20, '\n');
    EXPECT_EQ(drive("runmodel", {record_[4], record_[5], record_[6]}, answers), 0)
        << readText(dir_ / "screen.log");
    const simframe::ModelInput mi = modelInput();
    EXPECT_EQ(mi.options.NITRO, 'N');
    EXPECT_EQ(mi.outputs.GROUT, 'N');
    EXPECT_EQ(mi.outputs.FNAME, 'N');
    EXPECT_EQ(mi.general.NYERS, 2);
    EXPECT_FALSE(fs::exists("GROWTH.OUT"));
    EXPECT_FALSE(fs::exists(code_ + "." + crop_ + "G"));
    ASSERT_TRUE(fs::exists("SUMMARY.OUT"));
    std::string header;
    std::vector<int> seasons;
    for (const std::string& l : lines(readText("SUMMARY.OUT"))) {
        if (l.rfind("@RP", 0) == 0) header = l;
        if (!header.empty() && isDataLine(l)) {
            seasons.push_back(std::atoi(column(header, l, "SDAT").c_str()) / 1000);
        }
    }
    EXPECT_EQ(seasons, (std::vector<int>{91, 92})) << readText("SUMMARY.OUT");
}

TEST_F(SensitivityRunTest, PlantingAndHarvestMenusChangeTheRun) {
    ASSERT_NO_FATAL_FAILURE(install());
    // Treatment 1's flowering was measured: the overview could compare it.
    std::string measured;
    for (const std::string& l : lines(readText(code_ + "." + crop_ + "A"))) {
        if (l.rfind("@TRNO", 0) == 0) measured = l;
        if (!measured.empty() && isDataLine(l) && std::atoi(l.substr(0, 6).c_str()) == 1) {
            ASSERT_GT(std::atoi(column(measured, l, "ADAT").c_str()), 0);
        }
    }
    // The introduction, experiment 1, treatment 1, the menus; then the main
    // menu: 7 (planting) with 1 (date JUN 10) and 3 (population 20), 8
    // (harvest) with 1 and 1 (at maturity); then ENTER for every question.
    const std::string answers =
        "\n1\n1\n1\n\n7\n1\nJUN 10\n3\n20\n0\n8\n1\n1\n0\n0\n" + std::string(20, '\n');
    EXPECT_EQ(drive("runmodel", {record_[4], record_[5], record_[6]}, answers), 0)
        << readText(dir_ / "screen.log");
    // The first record holds the inputs-changed flag in columns 56-60.
    const std::vector<std::string> inp = lines(readText("TRELON35.INP"));
    ASSERT_FALSE(inp.empty());
    ASSERT_GE(inp[0].size(), 60u);
    EXPECT_EQ(inp[0].substr(55, 5), "    1");
    const simframe::ModelInput mi = modelInput();
    EXPECT_EQ(mi.header.changed, 1);
    EXPECT_EQ(mi.planting.PDATE, 91161);
    EXPECT_EQ(mi.planting.PPOE, 20.0f);
    EXPECT_EQ(mi.management.HARVS, 'M');

    // The season summary has the new planting date.
    const fs::path summary =
        fs::exists("SUMMARY.OUT") ? fs::path("SUMMARY.OUT") : fs::path(code_ + "." + crop_ + "S");
    std::string header;
    std::vector<std::string> plantings;
    for (const std::string& l : lines(readText(summary))) {
        if (l.rfind("@RP", 0) == 0) header = l;
        if (!header.empty() && isDataLine(l)) plantings.push_back(column(header, l, "PDAT"));
    }
    EXPECT_EQ(plantings, (std::vector<std::string>{"91161"})) << readText(summary);

    // With the inputs changed, the overview compares no measured days.
    const fs::path overview =
        fs::exists("OVERVIEW.OUT") ? fs::path("OVERVIEW.OUT") : fs::path(code_ + "." + crop_ + "O");
    int rows = 0;
    for (const std::string& l : lines(readText(overview))) {
        if (l.find("(dap)") == std::string::npos) continue;
        ++rows;
        EXPECT_EQ(l.substr(l.find_last_not_of(' ') - 2, 3), "-99") << l;
    }
    EXPECT_EQ(rows, 4) << readText(overview);
}

// The weather menu chooses the next year's daily file from the installed
// weather list: the experiment moves to that year, and the model runs on
// the new file.
TEST_F(SensitivityRunTest, WeatherListMovesTheRunToTheFilesYear) {
    ASSERT_NO_FATAL_FAILURE(install());
    // The season summary's row of one run: PDAT and PRCM.
    const auto season = [&] {
        return std::pair{std::atoi(lastSeason("PDAT").c_str()),
                         std::atof(lastSeason("PRCM").c_str())};
    };
    // Treatment 2 as the experiment has it (1991).
    ASSERT_EQ(drive("runmodel", {record_[4], record_[5], record_[6]},
                    "\n1\n2\n1\n\n0\n" + std::string(20, '\n')),
              0)
        << readText(dir_ / "screen.log");
    const auto [pdat91, rain91] = season();
    EXPECT_EQ(pdat91, 91146);

    // The introduction, experiment 1, treatment 2, the menus; then 4
    // (weather), 2 (the weather list) and entry 2, back to the main menu.
    ASSERT_EQ(drive("runmodel", {record_[4], record_[5], record_[6]},
                    "\n1\n2\n1\n\n4\n2\n2\n0\n0\n" + std::string(20, '\n')),
              0)
        << readText(dir_ / "screen.log");
    const simframe::ModelInput mi = modelInput();
    EXPECT_EQ(mi.files.weather.name, "VRKL9201.WTH");
    EXPECT_NE(mi.files.weather.path.find("WEATHER\\"), std::string::npos) << mi.files.weather.path;
    EXPECT_EQ(mi.general.SDATE, 92130);
    EXPECT_EQ(mi.planting.PDATE, 92146);
    std::vector<int32_t> fert, resid, harv;
    for (const auto& f : mi.fertilizer) fert.push_back(f.FDATE);
    for (const auto& r : mi.residue) resid.push_back(r.RDATE);
    for (const auto& h : mi.harvest) harv.push_back(h.HDATE);
    EXPECT_EQ(fert, (std::vector<int32_t>{92146, 92180}));
    EXPECT_EQ(resid, (std::vector<int32_t>{92140}));
    EXPECT_EQ(harv, (std::vector<int32_t>{92290}));
    EXPECT_EQ(mi.autoHarv.HLAST, 93001);
    EXPECT_EQ(mi.header.changed, 1);
    const auto [pdat92, rain92] = season();
    EXPECT_EQ(pdat92, 92146);
    EXPECT_LT(rain92, rain91);
}

// The weather modification menu, reached through the weather menu, adds 2
// degrees to every day's maximum temperature from the start of the run.
TEST_F(SensitivityRunTest, WeatherModificationRaisesEveryDaysMaximum) {
    ASSERT_NO_FATAL_FAILURE(install());
    // TMXA of every day of the water file, by date (columns 1-6).
    const auto maxima = [&] {
        const fs::path water =
            fs::exists("WATER.OUT") ? fs::path("WATER.OUT") : fs::path(code_ + "." + crop_ + "W");
        std::map<std::string, double> byDay;
        std::string header;
        for (const std::string& l : lines(readText(water))) {
            if (l.rfind("@DATE", 0) == 0) header = l;
            if (!header.empty() && isDataLine(l)) {
                byDay[l.substr(0, 6)] = std::atof(column(header, l, "TMXA").c_str());
            }
        }
        return byDay;
    };
    ASSERT_EQ(drive("runmodel", {record_[4], record_[5], record_[6]},
                    "\n1\n1\n1\n\n0\n" + std::string(20, '\n')),
              0)
        << readText(dir_ / "screen.log");
    const auto unchanged = maxima();
    ASSERT_GT(unchanged.size(), 100u);

    // 4 (weather), 5 (modification): 3 (maximum temperature), 1 (add), 2.
    ASSERT_EQ(drive("runmodel", {record_[4], record_[5], record_[6]},
                    "\n1\n1\n1\n\n4\n5\n3\n1\n2\n0\n0\n0\n" + std::string(20, '\n')),
              0)
        << readText(dir_ / "screen.log");
    const simframe::ModelInput mi = modelInput();
    ASSERT_FALSE(mi.environment.empty());
    EXPECT_EQ(mi.environment[0].ODATE, mi.general.SDATE);
    EXPECT_EQ(mi.environment[0].EMAX.code, 'A');
    EXPECT_FLOAT_EQ(mi.environment[0].EMAX.value, 2.0f);
    const auto warmer = maxima();
    ASSERT_EQ(warmer.size(), unchanged.size());
    for (const auto& [day, tmax] : warmer) {
        ASSERT_TRUE(unchanged.count(day)) << day;
        EXPECT_NEAR(tmax - unchanged.at(day), 2.0, 0.051) << day;
    }
}

// The soil and initial-conditions menus change the layers, the surface and
// the initial water that the model input file carries, and the model runs
// on them: a higher runoff curve number gives more runoff.
TEST_F(SensitivityRunTest, SoilMenusChangeLayersSurfaceAndInitialWater) {
    ASSERT_NO_FATAL_FAILURE(install());
    ASSERT_GE(treatments_, 2);
    const auto runoff = [&] { return std::atof(lastSeason("ROCM").c_str()); };
    // Experiment 1, treatment 2, straight to the simulation.
    ASSERT_EQ(drive("runmodel", {record_[4], record_[5], record_[6]},
                    "\n1\n2\n0\n" + std::string(20, '\n')),
              0)
        << readText(dir_ / "screen.log");
    const simframe::ModelInput before = modelInput();
    const double runoffBefore = runoff();
    ASSERT_GE(before.soil.layers.size(), 2u);

    // The menus: soil (5), layer thickness (4) of layer 1 to 10 cm, back;
    // surface (6), runoff curve number (3) 95, back; back to the main menu;
    // initial conditions (6), water (1) of layer 1 0.150, back twice; then
    // the run name and ENTER for every pause.
    const std::string answers = "\n1\n2\n1\n\n5\n4\n1\n10\n0\n6\n3\n95\n0\n0\n"
                                "6\n1\n1\n0.150\n0\n0\n0\n" +
                                std::string(20, '\n');
    ASSERT_EQ(drive("runmodel", {record_[4], record_[5], record_[6]}, answers), 0)
        << readText(dir_ / "screen.log");
    const simframe::ModelInput mi = modelInput();
    ASSERT_GE(mi.soil.layers.size(), 2u);
    EXPECT_FLOAT_EQ(mi.soil.layers[0].SLB, 10);
    // The profile matched onto the new layers: the first takes the mean of
    // the two layers it spans.
    for (simframe::SoilProp p : {simframe::SDUL, simframe::SLLL, simframe::SSAT}) {
        EXPECT_NEAR(mi.soil.layers[0].props[p],
                    (before.soil.layers[0].props[p] + before.soil.layers[1].props[p]) / 2, 0.002)
            << p;
    }
    EXPECT_FLOAT_EQ(mi.soil.SLRO, 95);
    ASSERT_FALSE(mi.initial.layers.empty());
    EXPECT_FLOAT_EQ(mi.initial.layers[0].SH2O, 0.150f);
    EXPECT_FLOAT_EQ(mi.initial.layers[0].ICBL, 10);
    EXPECT_GT(runoff(), runoffBefore);
}

// The cultivar menu: an edited legume cultivar saved as the next version
// of the cultivar file, and another cultivar chosen from the list.
class CultivarRunTest : public SensitivityRunTest {
  protected:
    // Days from planting to maturity of the season summary's last row.
    int season() {
        const int pdat = std::atoi(lastSeason("PDAT").c_str());
        const int mdat = std::atoi(lastSeason("MDAT").c_str());
        EXPECT_EQ(pdat / 1000, mdat / 1000);
        return mdat - pdat;
    }
    // Treatment 1 as the experiment has it.
    int unchanged() {
        EXPECT_EQ(drive("runmodel", {record_[4], record_[5], record_[6]},
                        "\n1\n1\n0\n" + std::string(20, '\n')),
                  0)
            << readText(dir_ / "screen.log");
        return season();
    }
    // The *FILES line of a file of the model input file.
    static std::string filesLine(const std::string& name) {
        for (const std::string& l : lines(readText("TRELON35.INP"))) {
            if (l.rfind(name, 0) == 0) return l;
        }
        return {};
    }
};

TEST_F(CultivarRunTest, EditedCultivarSavedAsTheNextVersion) {
    ASSERT_NO_FATAL_FAILURE(install());
    const fs::path genotype = suite_ / "GENOTYPE";
    const std::string standard = readText(genotype / "SBLGM980.CUL");
    const int before = unchanged();

    // The introduction, experiment 1, treatment 1, the menus; then 3
    // (cultivar), 3 (coefficients): 6 (SD-PM) 25, -1 (save), y (in another
    // file); back twice; then ENTER for every question.
    ASSERT_EQ(drive("runmodel", {record_[4], record_[5], record_[6]},
                    "\n1\n1\n1\n\n3\n3\n6\n25\n-1\ny\n0\n0\n" + std::string(20, '\n')),
              0)
        << readText(dir_ / "screen.log");
    EXPECT_EQ(readText(genotype / "SBLGM980.CUL"), standard);
    ASSERT_TRUE(fs::exists(genotype / "SBLGM981.CUL"));
    const std::vector<std::string> saved = lines(readText(genotype / "SBLGM981.CUL"));
    ASSERT_EQ(saved.size(), 5u);
    EXPECT_EQ(saved[4].substr(0, 30), "VR0001 NEW CULTIVAR     SB0602");
    EXPECT_EQ(saved[4].substr(60, 6), " 25.00");

    const std::string cultivarFile = filesLine("CULTIVAR");
    EXPECT_NE(cultivarFile.find("SBLGM981.CUL"), std::string::npos) << cultivarFile;
    const simframe::ModelInput mi = modelInput();
    EXPECT_EQ(mi.files.cultivar.name, "SBLGM981.CUL");
    EXPECT_EQ(simframe::rtrim(mi.cultivar.VRNAME), "NEW CULTIVAR");
    EXPECT_EQ(mi.cultivar.VARNO, "VR0001");
    ASSERT_EQ(mi.cultivar.coef.size(), 15u);
    EXPECT_FLOAT_EQ(mi.cultivar.coef[5], 25.0f);
    const std::vector<std::string> inp = lines(readText("TRELON35.INP"));
    const auto record = std::find(inp.begin(), inp.end(), "*CULTIVAR");
    ASSERT_NE(record, inp.end());
    ASSERT_NE(record + 1, inp.end());
    EXPECT_EQ((record + 1)->substr(60, 6), " 25.00") << *(record + 1);

    const int after = season();
    EXPECT_LT(after, before);
    std::cout << "[ days to maturity ] VR0001 " << before << ", SD-PM 25 " << after << "\n";
}

TEST_F(CultivarRunTest, AnotherCultivarFromTheList) {
    ASSERT_NO_FATAL_FAILURE(install());
    // The list number of the early cultivar: its row among the cultivar
    // file's data lines.
    int row = 0, early = 0;
    for (const std::string& l : lines(readText(suite_ / "GENOTYPE" / "SBLGM980.CUL"))) {
        if (l.empty() || l[0] == '*' || l[0] == '@' || l[0] == '!' || l[0] == ' ') continue;
        ++row;
        if (l.rfind("VR0101", 0) == 0) early = row;
    }
    ASSERT_GT(early, 0);
    const int before = unchanged();
    ASSERT_EQ(modelInput().cultivar.VARNO, "VR0001");

    // 3 (cultivar), 1 (the list) and the early cultivar's number.
    ASSERT_EQ(drive("runmodel", {record_[4], record_[5], record_[6]},
                    "\n1\n1\n1\n\n3\n1\n" + std::to_string(early) + "\n0\n0\n" +
                        std::string(20, '\n')),
              0)
        << readText(dir_ / "screen.log");
    const simframe::ModelInput mi = modelInput();
    EXPECT_EQ(mi.cultivars.INGENO, "VR0101");
    EXPECT_EQ(mi.cultivar.VARNO, "VR0101");
    EXPECT_EQ(mi.cultivar.ECONO, "SB0302");
    EXPECT_EQ(simframe::rtrim(mi.cultivars.CNAME), simframe::rtrim(mi.cultivar.VRNAME));
    const int after = season();
    EXPECT_LT(after, before);
    std::cout << "[ days to maturity ] VR0001 " << before << ", VR0101 " << after << "\n";
}

TEST_F(SensitivityRunTest, VideoOffMakesOnePass) {
    ASSERT_NO_FATAL_FAILURE(install());
    // The output menu's option 1 turns the run mode to N: the screens stop,
    // the answers are still read, and the driver makes one pass without
    // its question.
    const std::string answers = "\n1\n1\n1\n\n16\n1\n0\n0\n" + std::string(20, '\n');
    EXPECT_EQ(drive("runmodel", {record_[4], record_[5], record_[6]}, answers), 0)
        << readText(dir_ / "screen.log");
    EXPECT_EQ(modelInput().header.runMode, 'N');
    const std::string screen = readText(dir_ / "screen.log");
    EXPECT_EQ(screen.find("Do you want to run more simulations ?"), std::string::npos) << screen;
}

// The water and nitrogen menus change the events of the run: treatment 1
// turned rainfed, and treatment 2 given an irrigation and a fertilizer
// event through the event editors.
TEST_F(SensitivityRunTest, IrrigationAndFertilizerMenusChangeTheEvents) {
    ASSERT_NO_FATAL_FAILURE(install());
    ASSERT_GE(treatments_, 2);
    // The last season's values under the columns named.
    const auto summary = [&](std::initializer_list<const char*> names) {
        std::vector<int> values;
        for (const char* n : names) values.push_back(std::atoi(lastSeason(n).c_str()));
        return values;
    };
    // Treatment 1 as the experiment has it irrigates.
    ASSERT_EQ(optionOf(code_ + "." + crop_ + "X", "@N MANAGEMENT", "IRRIG"), "R");
    // The main menu: 9 (water), 2 (strategy) and 1 (rainfed), back twice.
    ASSERT_EQ(drive("runmodel", {record_[4], record_[5], record_[6]},
                    "\n1\n1\n1\n\n9\n2\n1\n0\n0\n" + std::string(20, '\n')),
              0)
        << readText(dir_ / "screen.log");
    EXPECT_EQ(modelInput().management.IRRIG, 'N');
    EXPECT_EQ(summary({"IR#M", "IRCM"}), (std::vector<int>{0, 0}));

    // Treatment 2 as the experiment has it: rainfed, fertilized.
    ASSERT_EQ(drive("runmodel", {record_[4], record_[5], record_[6]},
                    "\n1\n2\n0\n" + std::string(20, '\n')),
              0)
        << readText(dir_ / "screen.log");
    const simframe::ModelInput before = modelInput();
    ASSERT_EQ(before.management.IRRIG, 'N');
    ASSERT_EQ(before.management.FERTI, 'R');
    const int nitrogenBefore = summary({"NICM"})[0];
    // 9 (water): 2 (strategy) and 2 (field schedule, YRDOY), 6 (the events):
    // add 91200, 40 mm, sprinkler (4); back.  10 (nitrogen): 4 (the events):
    // add 91160, 50 kg/ha, 5 cm, urea (5), broadcast and incorporated (2);
    // back to the main menu and on.
    const std::string answers = "\n1\n2\n1\n\n"
                                "9\n2\n2\n6\na\n91200\n40\n4\nq\n0\n"
                                "10\n4\na\n91160\n50\n5\n5\n2\nq\n0\n0\n" +
                                std::string(20, '\n');
    ASSERT_EQ(drive("runmodel", {record_[4], record_[5], record_[6]}, answers), 0)
        << readText(dir_ / "screen.log");
    const simframe::ModelInput mi = modelInput();
    EXPECT_EQ(mi.management.IRRIG, 'R');
    ASSERT_EQ(mi.irrigation.size(), before.irrigation.size() + 1);
    const auto irrigation = std::find_if(mi.irrigation.begin(), mi.irrigation.end(),
                                         [](const auto& e) { return e.IDATE == 91200; });
    ASSERT_NE(irrigation, mi.irrigation.end());
    EXPECT_EQ(irrigation->IROP, "IR004");
    EXPECT_FLOAT_EQ(irrigation->IRVAL, 40);
    ASSERT_EQ(mi.fertilizer.size(), before.fertilizer.size() + 1);
    const auto fertilizer = std::find_if(mi.fertilizer.begin(), mi.fertilizer.end(),
                                         [](const auto& e) { return e.FDATE == 91160; });
    ASSERT_NE(fertilizer, mi.fertilizer.end());
    EXPECT_EQ(fertilizer->FMCD, "FE005");
    EXPECT_EQ(fertilizer->FACD, "AP002");
    EXPECT_FLOAT_EQ(fertilizer->FAMN, 50);
    // The fertilizer events stay in date order.
    for (size_t k = 1; k < mi.fertilizer.size(); ++k) {
        EXPECT_LE(mi.fertilizer[k - 1].FDATE, mi.fertilizer[k].FDATE);
    }
    EXPECT_EQ(summary({"IR#M", "IRCM"}), (std::vector<int>{1, 40}));
    EXPECT_EQ(summary({"NICM"})[0], nitrogenBefore + 50);
    // The run header tells the same irrigation.
    const fs::path overview =
        fs::exists("OVERVIEW.OUT") ? fs::path("OVERVIEW.OUT") : fs::path(code_ + "." + crop_ + "O");
    const std::string text = readText(overview);
    EXPECT_NE(text.rfind(" 40 mm IN     1 APPLICATIONS"), std::string::npos) << text;
}

// The daily records of an output file: their dates (YYDDD, columns 2-6).
std::vector<int> recordDates(const std::string& text) {
    std::vector<int> dates;
    for (const std::string& l : lines(text)) {
        if (l.size() > 6 && l[0] == ' ' && l[1] >= '0' && l[1] <= '9' && l[6] == ' ') {
            dates.push_back(std::atoi(l.substr(1, 5).c_str()));
        }
    }
    return dates;
}

TEST_F(SampleRunTest, ModelStoppedWhileAKeyedErrorWaitsLeavesEveryDayBeforeTheError) {
    // Treatment 1 with a day without solar radiation in its weather, 70
    // days into the season: the model stops there with a keyed error and
    // waits for ENTER, and is killed while it waits.  Its daily files hold
    // every day before that day.
    ASSERT_NO_FATAL_FAILURE(install());
    ASSERT_EQ(drive("modinput", {record_[5], "TRELON35.INP", record_[6], "N", "1", "1"}, ""), 0);
    int sdate = 0;
    {
        const std::vector<std::string> mi = lines(readText("TRELON35.INP"));
        const auto sim = std::find(mi.begin(), mi.end(), "*SIMULATION CONTROL");
        ASSERT_NE(sim, mi.end());
        const std::vector<std::string> general = dos::splitCommand(*(sim + 1));
        ASSERT_GE(general.size(), 4u);
        sdate = std::atoi(general[3].c_str());
    }
    const int bad = sdate + 70;
    ASSERT_LT(bad % 1000, 366);
    const fs::path weather = suite_ / "WEATHER" / "VRKL9101.WTH";
    std::string text;
    for (std::string l : lines(readText(weather))) {
        if (l.rfind(std::to_string(bad), 0) == 0) l.replace(5, 6, "   0.0");
        text += l + "\n";
    }
    vortatest::writeText(weather, text);

    int in[2], out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    const std::string model = (suite_ / "grelmod").string();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
        ::execl(model.c_str(), model.c_str(), "TRELON35.INP", "I", "N", "1", nullptr);
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    std::string screen;
    char buf[4096];
    while (screen.find("Please press") == std::string::npos) {
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        screen.append(buf, static_cast<size_t>(n));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(in[1]);
    ::close(out[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << screen;
    EXPECT_NE(screen.find("IPWTH"), std::string::npos) << screen;

    const std::string named = code_ + "." + crop_;
    for (const char* letter : {"W", "N", "G", "C"}) {
        SCOPED_TRACE(letter);
        const std::vector<int> dates = recordDates(readText(named + letter));
        ASSERT_FALSE(dates.empty());
        EXPECT_EQ(dates.back(), bad - 1);
        for (size_t k = 1; k < dates.size(); ++k) EXPECT_EQ(dates[k], dates[k - 1] + 1);
        // The water and nitrogen records start on the first day of the season.
        if (letter[0] == 'W' || letter[0] == 'N') {
            EXPECT_EQ(dates.front(), sdate);
        }
    }
}

// Every file that a batch over sample treatments leaves in the data
// directory, byte for byte as the fixtures in fixtures/outputs/<case>/ hold
// them: treatments 1 (irrigated), 3 (early cultivar, narrow rows, mulch)
// and 4 (automatic planting and harvest) of the first experiment, once with
// the daily canopy photosynthesis the sample asks for and once with the
// hourly canopy and leaf energy balance (PHOTO "L", EVAPO "Z"); and
// treatment 1 with every daily output file on in its long form.  The
// fixtures are this suite's own output, a guard against any change of a
// written byte by work that must not change results.  They are regenerated
// from a build, after a change that is meant to alter the outputs, by
// scripts/refresh-output-fixtures.sh (the test run with
// VORTA_WRITE_FIXTURES=1 writes them instead of comparing).
struct OutputCase {
    const char* name;
    // Fields of the simulation controls to set: section code ("ME" for the
    // METHODS lines, "OU" for OUTPUTS), field code, letter.
    std::vector<std::tuple<std::string, std::string, char>> controls;
    const char* batch;  // BATCH.RUN
};

// Sets fields of the simulation control lines of an experiment details
// file; a field is found by its code in the "@N" header above the line
// (the line's section code is the header's section name's first two
// letters), its value right-aligned under the code.
std::string withControls(const std::string& fileX,
                         const std::vector<std::tuple<std::string, std::string, char>>& controls) {
    std::string out;
    std::string header;
    for (std::string l : lines(fileX)) {
        if (l.rfind("@N ", 0) == 0) {
            header = l;
        } else if (header.size() > 4 && l.size() > 4 && l.compare(3, 2, header, 3, 2) == 0) {
            for (const auto& [section, code, letter] : controls) {
                if (l.compare(3, 2, section) != 0) continue;
                const size_t at = header.find(" " + code);
                if (at == std::string::npos) continue;
                const size_t col = at + code.size();
                if (l.size() <= col) l.resize(col + 1, ' ');
                l[col] = letter;
            }
            header.clear();
        }
        out += l + "\n";
    }
    return out;
}

// The first line where two texts differ, for the failure message.
std::string firstDifference(const std::string& got, const std::string& want) {
    const std::vector<std::string> g = lines(got), w = lines(want);
    for (size_t k = 0; k < std::max(g.size(), w.size()); ++k) {
        const std::string a = k < g.size() ? g[k] : "<none>";
        const std::string b = k < w.size() ? w[k] : "<none>";
        if (a != b) return "line " + std::to_string(k + 1) + ":\n  got  [" + a + "]\n  want [" + b + "]";
    }
    return "line ends or final line end differ";
}

TEST_F(SampleRunTest, EveryOutputFileIsByteForByteTheFixture) {
    std::vector<std::tuple<std::string, std::string, char>> everyOutput;
    for (const char* code : {"GROUT", "CAOUT", "WAOUT", "NIOUT", "MIOUT", "DIOUT", "LONG", "CHOUT",
                             "OPOUT"}) {
        everyOutput.emplace_back("OU", code, 'Y');
    }
    const std::vector<OutputCase> cases{
        {"daily", {}, " 1 1\n 1 3\n 1 4\n"},
        {"hourly", {{"ME", "PHOTO", 'L'}, {"ME", "EVAPO", 'Z'}}, " 1 1\n 1 3\n 1 4\n"},
        {"every-output", everyOutput, " 1 1\n"},
    };
    const bool writing = std::getenv("VORTA_WRITE_FIXTURES") != nullptr;
    const fs::path fixtures = vortatest::sourceRoot() / "drivers" / "tests" / "fixtures" / "outputs";
    for (const OutputCase& option : cases) {
        SCOPED_TRACE(option.name);
        fs::current_path(dir_);
        fs::remove_all(dir_ / "VORTA35");
        ASSERT_NO_FATAL_FAILURE(install());
        const std::string fileX = code_ + "." + crop_ + "X";
        vortatest::writeText(fileX, withControls(readText(fileX), option.controls));
        vortatest::writeText("BATCH.RUN", option.batch);
        std::set<std::string> inputs;
        for (const auto& e : fs::directory_iterator(".")) inputs.insert(e.path().filename());
        ASSERT_EQ(drive("runbatch", {record_[4], record_[5], record_[6], "N"}, ""), 0)
            << readText(dir_ / "screen.log");

        std::map<std::string, std::string> written;
        for (const auto& e : fs::directory_iterator(".")) {
            const std::string name = e.path().filename();
            if (!inputs.count(name)) written[name] = readText(e.path());
        }
        const fs::path want = fixtures / option.name;
        if (writing) {
            fs::remove_all(want);
            fs::create_directories(want);
            for (const auto& [name, text] : written) vortatest::writeText(want / name, text);
            continue;
        }
        std::set<std::string> expected;
        for (const auto& e : fs::directory_iterator(want)) expected.insert(e.path().filename());
        std::set<std::string> got;
        for (const auto& [name, text] : written) got.insert(name);
        EXPECT_EQ(got, expected) << "the files written";
        for (const auto& [name, text] : written) {
            if (!expected.count(name)) continue;
            const std::string fixture = readText(want / name);
            EXPECT_TRUE(text == fixture) << name << " differs from its fixture at "
                                         << firstDifference(text, fixture);
        }
    }
}

// A date field of a 2005 or 2006 season: five digits with the year's
// leading zero, or the missing marker.
bool fiveDigitDate(const std::string& field) {
    const std::string t = simframe::rtrim(field.substr(field.find_first_not_of(' ') == std::string::npos
                                                           ? 0
                                                           : field.find_first_not_of(' ')));
    if (t == "-99") return true;
    return t.size() == 5 && std::all_of(t.begin(), t.end(), ::isdigit) && t[0] == '0' &&
           (t[1] == '5' || t[1] == '6');
}

// The soybean sample moved to 2005, run in run mode Q twice (the input
// module and the model, as the interactive driver runs them): the second
// run takes the first one's season state and goes on into 2006.  Every date
// field of every file the runs write has its five digits.
TEST_F(SampleRunTest, SeasonsOf2005And2006WriteFiveDigitDates) {
    ASSERT_NO_FATAL_FAILURE(install());
    ASSERT_TRUE(vortatest::soybeanSampleIn2005(suite_)) << readText(suite_ / "mkweather.log");
    const std::string fileX = "VRKL0501.SBX";
    std::vector<std::tuple<std::string, std::string, char>> everyOutput;
    for (const char* code : {"GROUT", "CAOUT", "WAOUT", "NIOUT", "MIOUT", "DIOUT", "LONG", "OPOUT"})
        everyOutput.emplace_back("OU", code, 'Y');
    vortatest::writeText(fileX, withControls(readText(fileX), everyOutput));
    std::set<std::string> inputs;
    for (const auto& e : fs::directory_iterator(".")) inputs.insert(e.path().filename());
    for (const char* run : {"1", "2"}) {
        ASSERT_EQ(drive("modinput", {"SBLGM980.EXE", "TRELON35.INP", "I", "Q", "1", "1"}, ""), 0)
            << readText(dir_ / "screen.log");
        ASSERT_EQ(drive("grelmod", {"TRELON35.INP", "I", "Q", run}, ""), 0)
            << readText(dir_ / "screen.log");
    }

    // The season state: the last day of the second season, run 2.
    ASSERT_TRUE(fs::exists("TMP.DAT"));
    const std::string state = lines(readText("TMP.DAT")).at(0);
    EXPECT_EQ(state.substr(0, 2), "06") << state;
    EXPECT_TRUE(fiveDigitDate(state.substr(0, state.find(' ')))) << state;

    // The model input file: the start date of the simulation controls and
    // the planting date.
    const auto input = lines(readText("TRELON35.INP"));
    const auto after = [&](const std::string& section) {
        const auto at = std::find(input.begin(), input.end(), section);
        return at != input.end() && at + 1 != input.end() ? *(at + 1) : std::string();
    };
    const std::string general = after("*SIMULATION CONTROL"), planting = after("*PLANTING DETAILS");
    ASSERT_GE(general.size(), 38u);
    ASSERT_GE(planting.size(), 8u);
    EXPECT_EQ(general.substr(33, 5), "05130") << general;
    EXPECT_TRUE(fiveDigitDate(planting.substr(3, 5))) << planting;

    int daily = 0, summaries = 0, balances = 0, operations = 0;
    std::set<std::string> seasons;
    for (const auto& e : fs::directory_iterator(".")) {
        const std::string name = e.path().filename();
        if (inputs.count(name) || name == "TMP.DAT" || name == "TRELON35.INP") continue;
        SCOPED_TRACE(name);
        const std::string ext = name.substr(name.rfind('.') + 1);
        std::string header;
        for (const std::string& l : lines(readText(e.path()))) {
            if (l.rfind("@", 0) == 0) header = l;
            if (l.rfind("*", 0) == 0) header.clear();
            if (name == "WBAL.OUT" && l.find(" on day ") != std::string::npos) {
                ++balances;
                EXPECT_TRUE(fiveDigitDate(l.substr(l.find(" on day ") + 8, 6))) << l;
            }
            if (name == "NBAL.OUT") {
                for (size_t at = l.find("DOY"); at != std::string::npos; at = l.find("DOY", at + 3)) {
                    ++balances;
                    EXPECT_TRUE(fiveDigitDate(l.substr(at + 3, 6))) << l;
                }
            }
            if (!isDataLine(l) || header.empty()) continue;
            if (ext == "SBS") {
                ++summaries;
                for (const char* c : {"SDAT", "PDAT", "ADAT", "MDAT", "HDAT"}) {
                    EXPECT_TRUE(fiveDigitDate(column(header, l, c))) << c << ": " << l;
                }
                seasons.insert(column(header, l, "PDAT").substr(0, 2));
            } else if (header.rfind("@DATE", 0) == 0) {
                ++daily;
                EXPECT_TRUE(fiveDigitDate(l.substr(0, 6))) << l;
            } else if (header.rfind("@ DATE", 0) == 0) {
                ++operations;
                EXPECT_TRUE(fiveDigitDate(l.substr(0, 6))) << l;
            }
        }
    }
    // The experiment written back as a details file (mode X).
    ASSERT_EQ(drive("modinput", {"SBLGM980.EXE", "WRITTEN.SBX", "X", "N", "1", "1"}, ""), 0)
        << readText(dir_ / "screen.log");
    int written = 0;
    std::string head;
    for (const std::string& l : lines(readText("WRITTEN.SBX"))) {
        if (l.rfind("@", 0) == 0) {
            head = l;
            continue;
        }
        if (head.empty() || !isDataLine(l)) continue;
        for (const char* c : {"SDATE", "PFRST", "PLAST", "HFRST", "HLAST", "ICDAT", "PDATE", "EDATE",
                              "IDATE", "FDATE", "RDATE", "CDATE", "TDATE", "ODATE", "HDATE"}) {
            if (head.find(std::string(" ") + c + " ") == std::string::npos &&
                !head.ends_with(std::string(" ") + c)) {
                continue;
            }
            ++written;
            EXPECT_TRUE(fiveDigitDate(column(head + " ", l + " ", c))) << c << ": " << l;
        }
    }
    EXPECT_GE(written, 8);

    EXPECT_GT(daily, 400);
    EXPECT_EQ(summaries, 2);
    EXPECT_EQ(seasons, (std::set<std::string>{"05", "06"}));
    EXPECT_GE(balances, 4);
    EXPECT_GT(operations, 4);
}

}  // namespace
