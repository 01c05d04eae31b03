// The cereal model's run control: a fallow experiment through the input
// module and the model, the command line and its refusals, which routines
// run under which switches, the season reset and the crop's start.
#include <algorithm>
#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "cereal/runcontrol.hpp"
#include "cerealtest.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/output/balances.hpp"

using namespace cerealtest;

namespace {

class SorveTest : public FallowExperimentTest {
  protected:
    // Runs the model in this process on `mi`; returns the trace.
    std::vector<std::string> runIn(const ModelInput& mi, char runMode = 'N',
                                   const std::function<void(const cereal::State&)>& watch = {}) {
        writeInput(mi);
        fortio::Units units;
        state_ = std::make_unique<cereal::State>();
        std::vector<std::string> trace;
        EXPECT_EQ(cereal::run({"TRELON35.INP", 'I', runMode, 1}, units, *state_,
                              [&](std::string_view n) {
                                  trace.emplace_back(n);
                                  if (watch) watch(*state_);
                              }),
                  0);
        return trace;
    }
    // Runs the program; its screen lands in out_.
    int runSorve(const std::vector<std::string>& args) {
        const int code = vortatest::runProgram("sorve", args, "", dir_ / "sorve.screen");
        out_ = vortatest::readText(dir_ / "sorve.screen");
        return code;
    }
    static long count(const std::vector<std::string>& t, const std::string& name) {
        return std::count(t.begin(), t.end(), name);
    }
    // The days from the start to the reported harvest date, both included.
    int32_t seasonDays() const {
        return simframe::DAYDIF(base_.general.SDATE, base_.harvest[0].HDATE) + 1;
    }
    // The value of a WBAL.OUT line.
    static double wbal(const std::string& label) {
        for (const auto& l : vortatest::lines(vortatest::readText("WBAL.OUT"))) {
            if (l.rfind("     " + label, 0) == 0) return std::atof(l.substr(35).c_str());
        }
        ADD_FAILURE() << label << " not in WBAL.OUT";
        return 0.0;
    }
    // The texts of the output files of the data directory (the soil
    // organic matter parameters, which the run reads before it checks the
    // planting date, aside).
    static std::map<std::string, std::string> outputs() {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(fs::current_path())) {
            const std::string name = e.path().filename().string();
            if ((name.ends_with(".OUT") && name != "SOILPAR.OUT") || name == "TMP.DAT")
                out[name] = vortatest::readText(e.path());
        }
        return out;
    }
    std::unique_ptr<cereal::State> state_;
    std::string out_;
};

}  // namespace

// The fallow experiment runs through the input module and the model: every
// day from the start to the harvest date, the routines in their order, and
// a water balance that closes.
TEST_F(SorveTest, FallowExperimentThroughTheInputModule) {
    ::setenv("VORTA_TRACE", (dir_ / "trace.txt").c_str(), 1);
    EXPECT_EQ(runSorve({"TRELON35.INP", "I", "N", "1"}), 0) << out_;
    ::unsetenv("VORTA_TRACE");
    const auto trace = vortatest::lines(vortatest::readText(dir_ / "trace.txt"));

    const std::vector<std::string> day = {"STDAY", "CWBAL", "CSNDAY", "HVWIND", "COUTDY",
                                          "PHSACC"};
    std::vector<std::string> start = {"CRESET", "IPRUNC", "IPSOLN", "RUNINI",
                                      "WEATHR", "WBSTRT", "STINIT", "SNINIT", "RESINI"};
    start.insert(start.end(), day.begin(), day.end());
    start.push_back("WEATHR");
    start.insert(start.end(), day.begin(), day.end());
    ASSERT_GE(trace.size(), start.size());
    EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + std::ssize(start)), start);
    const std::vector<std::string> end = {"HVWIND", "COUTDY", "PHSACC",
                                          "WRWBAL", "CSEASN", "CLSOUT"};
    EXPECT_EQ(std::vector<std::string>(trace.end() - std::ssize(end), trace.end()), end);
    EXPECT_EQ(count(trace, "WEATHR"), seasonDays());
    EXPECT_EQ(count(trace, "CWBAL"), seasonDays());

    EXPECT_NEAR(wbal("Final Balance"), 0.0, 0.01);
    EXPECT_GT(wbal("Irrigation"), 0.0);
    EXPECT_LT(wbal("Effective Irrigation"), wbal("Irrigation"));
    EXPECT_NE(vortatest::readText("WBAL.OUT").find("Soil H20 (final) on day  92090"),
              std::string::npos);
}

// The season has days at or below 1 degree with rain: their rain goes into
// the snow store and melts later, and the balance still closes.
TEST_F(SorveTest, SnowIsStoredAndMelts) {
    float mostSnow = 0;
    runIn(base_, 'N', [&](const cereal::State& st) {
        mostSnow = std::max(mostSnow, st.sim.layerWater.SNOWST);
    });
    EXPECT_GT(mostSnow, 5.0f);
    const simframe::SimState& s = state_->sim;
    EXPECT_EQ(s.run.CURDAT, base_.harvest[0].HDATE);
    EXPECT_GT(s.water.NIRAPP, 0);
    EXPECT_NEAR(simframe::waterBalanceResidual(s), 0.0, 0.01);
}

TEST_F(SorveTest, CommandLine) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int code;
        const char* text;   // on the screen
        int32_t carriedRun;  // the run number TMP.DAT carries; 0: no TMP.DAT
    };
    const Case cases[] = {
        {"mode X", {"TRELON35.INP", "X", "N", "1"}, 99, "cereal model runs only in mode I", 0},
        {"mode r", {"TRELON35.INP", "r", "N", "1"}, 99, "cereal model runs only in mode I", 0},
        {"mode z counts as I", {"TRELON35.INP", "z", "N", "1"}, 0, "", 0},
        {"missing model input file", {"MISSING.INP", "I", "N", "1"}, 99, "File: MISSING.INP", 0},
        {"run mode q is Q", {"TRELON35.INP", "I", "q", "7"}, 0, "", 7},
        {"run number 0", {"TRELON35.INP", "I", "Q", "0"}, 0, "", 1},
        {"run number blank", {"TRELON35.INP", "I", "Q", "     "}, 0, "", 1},
        {"run number not a number", {"TRELON35.INP", "I", "Q", "x"}, 0, "", 1},
        {"run mode n is N", {"TRELON35.INP", "I", "n", "3"}, 0, "", 0},
        {"no arguments", {}, 1, "Usage: sorve <model input file> <mode> <run mode> <run number>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("TMP.DAT");
        EXPECT_EQ(runSorve(c.args), c.code) << out_;
        EXPECT_NE(out_.find(c.text), std::string::npos) << out_;
        if (c.code == 99) {
            EXPECT_NE(out_.find("Error key: SRV"), std::string::npos) << out_;
        }
        EXPECT_FALSE(fs::exists("MISSING.INP"));
        EXPECT_EQ(fs::exists("TMP.DAT"), c.carriedRun > 0);
        if (c.carriedRun > 0) {
            std::istringstream first(vortatest::lines(vortatest::readText("TMP.DAT"))[0]);
            int32_t date = 0, run = 0;
            first >> date >> run;
            EXPECT_EQ(date, base_.harvest[0].HDATE);
            EXPECT_EQ(run, c.carriedRun);
        }
    }
}

// A treatment the model cannot simulate stops it before any output is
// written.
TEST_F(SorveTest, TreatmentsRefused) {
    struct Case {
        const char* what;
        void (*change)(ModelInput&);
        const char* text;
    };
    const Case cases[] = {
        {"planting before the start",
         [](ModelInput& mi) {
             makeMaize(mi);
             mi.planting.PDATE = simframe::DAYADD(mi.general.SDATE, -1);
         },
         "The planting date is before the start"},
        {"no plants at emergence",
         [](ModelInput& mi) {
             makeMaize(mi);
             mi.planting.PDATE = mi.general.SDATE;
             mi.planting.PPOE = -99;
         },
         "The plants per m2 at emergence"},
        {"a crop of another model",
         [](ModelInput& mi) {
             mi.cultivars.CR = "XX";
             mi.cultivar = {};
         },
         "is not one of the cereal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelInput mi = base_;
        c.change(mi);
        writeInput(mi);
        const auto before = outputs();
        EXPECT_EQ(runSorve({"TRELON35.INP", "I", "N", "1"}), 99);
        EXPECT_NE(out_.find(c.text), std::string::npos) << out_;
        EXPECT_NE(out_.find("Error key: SRV"), std::string::npos) << out_;
        EXPECT_EQ(outputs(), before);
    }
}

TEST_F(SorveTest, CallConditions) {
    struct Case {
        const char* what;
        void (*change)(ModelInput&);
        char runMode;
        std::vector<std::pair<std::string, long>> counts;  // -1: every day
    };
    const Case cases[] = {
        {"no nitrogen",
         [](ModelInput& mi) { mi.options.NITRO = 'N'; },
         'N',
         {{"SNINIT", 0}, {"RESINI", 0}, {"CSNDAY", 0}, {"CNBAL start", 0}}},
        {"the nitrogen balance",
         [](ModelInput& mi) { mi.outputs.NIOUT = 'Y'; },
         'N',
         {{"CNBAL start", 1}, {"CNBAL end", 1}, {"CSNDAY", -1}}},
        {"no water balance",
         [](ModelInput& mi) { mi.options.WATER = 'N'; },
         'N',
         {{"STINIT", 0}, {"STDAY", 0}, {"WRWBAL", 0}, {"CWBAL", -1}}},
        {"no phase sums outside run mode I without overview and summary",
         [](ModelInput& mi) { mi.outputs.OVVEW = 'N', mi.outputs.SUMRY = 'N'; },
         'N',
         {{"PHSACC", 0}}},
        {"phase sums in run mode I",
         [](ModelInput& mi) { mi.outputs.OVVEW = 'N', mi.outputs.SUMRY = 'N'; },
         'I',
         {{"PHSACC", -1}}},
        {"a maize crop reads its species file",
         [](ModelInput& mi) {
             makeMaize(mi);
             mi.planting.PDATE = simframe::DAYADD(mi.general.SDATE, 10);
         },
         'N',
         {{"IPSPEC", 1}, {"PLWIND", 0}, {"WBGROW", 0}}},
        {"a maize crop with pests",
         [](ModelInput& mi) {
             makeMaize(mi);
             mi.planting.PDATE = mi.general.SDATE;
             mi.options.DISES = 'Y';
             mi.files.pests = {"SBLGM980.PST", "C:\\VORTA35\\GENOTYPE\\"};
             mi.files.filet.name = "VRKL9101.SBT";
         },
         'N',
         {{"IPPARM", 1}, {"IPPROG", 1}}},
        {"a fallow field has no pests",
         [](ModelInput& mi) { mi.options.DISES = 'Y'; },
         'N',
         {{"IPSPEC", 0}, {"IPPARM", 0}, {"IPPROG", 0}, {"DEVLOP", 0}}},
        {"no seasons count as one",
         [](ModelInput& mi) { mi.general.NYERS = 0; },
         'N',
         {{"IPRUNC", 1}, {"CLSOUT", 1}, {"WEATHR", -1}}},
        {"run mode F", [](ModelInput&) {}, 'F', {{"WROPS", 1}, {"WRTMP", 1}}},
        {"run mode Q", [](ModelInput&) {}, 'Q', {{"WROPS", 0}, {"WRTMP", 1}}},
    };
    fs::copy_file(vortatest::sourceRoot() / "data" / "VORTA35" / "SOYBEAN" / "VRKL9101.SBT",
                  "VRKL9101.SBT");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("TMP.DAT");
        ModelInput mi = base_;
        c.change(mi);
        const auto t = runIn(mi, c.runMode);
        for (const auto& [name, n] : c.counts) {
            EXPECT_EQ(count(t, name), n < 0 ? seasonDays() : n) << name;
        }
    }
}

// A maize crop develops from its planting day on: the phenology runs every
// day from the planting date, the growth routine in stages 1 to 5, and a
// harvest at maturity ends the season on the maturity day.
TEST_F(SorveTest, MaizeSeasonStages) {
    ModelInput mi = base_;
    makeMaize(mi);
    mi.general.SDATE = mi.initial.ICDAT = 91100;
    mi.planting.PDATE = 91130;
    mi.management.HARVS = 'M';
    mi.harvest.clear();
    const auto t = runIn(mi);
    const simframe::RUNDAT& r = state_->sim.run;
    const auto dap = [&](size_t slot) { return simframe::DAYDIF(91130, r.STGDAT[slot - 1]); };
    EXPECT_EQ(r.STGDAT[6], 91130);  // sowing
    EXPECT_GE(dap(8), 1);           // germination
    EXPECT_GE(dap(9), 4);           // emergence
    EXPECT_LE(dap(9), 15);
    for (size_t slot : {1, 2, 3, 4}) EXPECT_GT(dap(slot + 1), dap(slot)) << slot;
    EXPECT_EQ(r.STGDAT[4], cereal::kNotReached);  // the end of grain filling is not dated
    EXPECT_GE(dap(6), 90);                         // maturity
    EXPECT_LE(dap(6), 160);
    EXPECT_EQ(r.CURDAT, r.STGDAT[5]);
    EXPECT_EQ(r.STGDAT[19], r.STGDAT[5]);  // harvested at maturity
    EXPECT_EQ(count(t, "DEVLOP"), simframe::DAYDIF(91130, r.CURDAT) + 1);
    // Growth from the emergence day to the end of grain filling, a few days
    // before maturity.
    EXPECT_LE(count(t, "MZGROW"), simframe::DAYDIF(r.STGDAT[8], r.STGDAT[5]));
    EXPECT_GT(count(t, "MZGROW"), simframe::DAYDIF(r.STGDAT[8], r.STGDAT[5]) - 10);
    EXPECT_EQ(state_->crop.sum.ADATE, r.STGDAT[2]);  // silking dates anthesis
}

// A value that becomes non-finite in a routine stops the run before the
// next routine, with the keyed error naming the routine and the day; no
// output record takes it.  (The trace, called as each routine starts,
// spoils a value that the routine carries on from the day before.)
TEST_F(SorveTest, NonFiniteStateStopsTheRunNamingTheRoutineAndDay) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* routine;
        int32_t day;
        void (*spoil)(cereal::State&);
    } cases[] = {
        {"MZGROW", 91170, [](cereal::State& s) { s.crop.gro.LAI = std::nanf(""); }},
        {"CWBAL", 91150, [](cereal::State& s) { s.sim.soil.SW[1] = INFINITY; }},
        {"DEVLOP", 91160, [](cereal::State& s) { s.crop.phen.CUMTT = -INFINITY; }},
    };
    ModelInput mi = base_;
    makeMaize(mi);
    mi.general.SDATE = mi.initial.ICDAT = 91100;
    mi.planting.PDATE = 91130;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        writeInput(mi);
        EXPECT_KEYED(
            {
                fortio::Units units;
                auto state = std::make_unique<cereal::State>();
                cereal::State& st = *state;
                cereal::run({"TRELON35.INP", 'I', 'N', 1}, units, st, [&](std::string_view n) {
                    if (n == c.routine && st.sim.run.CURDAT == c.day) c.spoil(st);
                });
            },
            std::string("Routine: ") + c.routine + "   Day: " + std::to_string(c.day) +
                "(.|\n)*not a number or infinite(.|\n)*Error key: SRV");
        for (const auto& [name, text] : outputs()) {
            EXPECT_EQ(text.find("NaN"), std::string::npos) << name;
            EXPECT_EQ(text.find("Inf"), std::string::npos) << name;
        }
    }
}

// A failed crop is reported on the screen and in the overview; the season
// goes on without it.  A wheat crop whose species file is missing writes
// it with the wheat's values.
TEST_F(SorveTest, CropFailureAndMissingSpeciesFile) {
    ModelInput mi = base_;
    makeMaize(mi);
    mi.general.SDATE = mi.initial.ICDAT = mi.planting.PDATE = 91130;
    mi.planting.PLDP = 25;  // too deep to emerge
    mi.outputs.OVVEW = 'Y';
    const auto t = runIn(mi);
    EXPECT_EQ(state_->crop.set.PLTPOP, 0.0f);
    EXPECT_EQ(state_->sim.run.STGDAT[8], cereal::kNotReached);
    EXPECT_EQ(state_->sim.run.CURDAT, base_.harvest[0].HDATE);
    EXPECT_NE(vortatest::readText("OVERVIEW.OUT")
                  .find("Seed likely ran out of metabolite due to deep planting"),
              std::string::npos);

    const fs::path species = dir_ / "VORTA35" / "GENOTYPE" / "WHSRV980.SPE";
    const std::string sample = vortatest::readText(species);
    fs::remove(species);
    mi = base_;
    mi.cultivars.CR = "WH";
    mi.cultivar = {"IB0488", "TEST WHEAT", "DFAULT", {5, 3, 4, 2, 3, 2, 95}};
    mi.planting.PDATE = mi.general.SDATE;
    mi.planting.PPOE = 250;
    mi.files.species = {"WHSRV980.SPE", "C:\\VORTA35\\GENOTYPE\\"};
    runIn(mi);
    EXPECT_EQ(vortatest::readText(species), sample);
}

// Automatic planting is tried on every day until a crop is sown; a window
// that passes ends a season harvested at maturity on its next day.
TEST_F(SorveTest, AutomaticPlantingWindowPasses) {
    ModelInput mi = base_;
    makeMaize(mi);
    mi.planting.PDATE = mi.general.SDATE;
    mi.management.PLANT = 'A';
    mi.management.HARVS = 'M';
    mi.autoPlant.PSTMN = 45;  // no soil is that warm
    const auto t = runIn(mi);
    const int32_t days = simframe::DAYDIF(mi.general.SDATE, mi.autoPlant.PLAST) + 2;
    EXPECT_EQ(count(t, "PLWIND"), days);
    EXPECT_EQ(count(t, "WEATHR"), days);
    EXPECT_EQ(count(t, "DEVLOP"), 0);
    EXPECT_EQ(state_->sim.run.PDATE, -99);
}

// Two seasons: the model input file is read again for the second, which is
// moved a year on.
TEST_F(SorveTest, TwoSeasons) {
    ModelInput mi = base_;
    mi.general.NYERS = 2;
    mi.general.SDATE = 91100;
    mi.initial.ICDAT = 91100;
    mi.planting.PDATE = 91100;
    mi.harvest[0].HDATE = 91200;
    const auto t = runIn(mi);
    for (const char* once : {"CLSOUT"}) EXPECT_EQ(count(t, once), 1) << once;
    for (const char* twice : {"CRESET", "IPRUNC", "RUNINI", "WBSTRT", "WRWBAL", "CSEASN"}) {
        EXPECT_EQ(count(t, twice), 2) << twice;
    }
    EXPECT_EQ(count(t, "WEATHR"), 2 * 101);
    EXPECT_EQ(state_->sim.run.CURDAT, 92200);
    EXPECT_EQ(state_->sim.run.RUNNO, 2);
}

// The operations file of a sequence gets one block a season, after what
// earlier runs wrote; other run modes leave it alone.  With the summary
// switch "N" only the sequence's first run removes it.
TEST_F(SorveTest, OperationsFile) {
    struct Case {
        const char* what;
        char runMode, SUMRY;
        int32_t runNo, seasons;
        int blocks;  // -1: the file is gone
    };
    const Case cases[] = {
        {"run mode N leaves it", 'N', 'Y', 1, 2, 0},
        {"run mode F appends", 'F', 'Y', 1, 2, 2},
        {"run mode F, summary N, first run", 'F', 'N', 1, 1, -1},
        {"run mode F, summary N, later run", 'F', 'N', 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("TMP.DAT");
        vortatest::writeText("OPERAT.OUT", "EARLIER RUN\n");
        ModelInput mi = base_;
        mi.general.NYERS = c.seasons;
        mi.general.SDATE = mi.initial.ICDAT = mi.planting.PDATE = 91100;
        mi.harvest[0].HDATE = 91200;
        mi.outputs.SUMRY = c.SUMRY;
        writeInput(mi);
        fortio::Units units;
        cereal::State st;
        EXPECT_EQ(cereal::run({"TRELON35.INP", 'I', c.runMode, c.runNo}, units, st), 0);
        units.closeAll();
        if (c.blocks < 0) {
            EXPECT_FALSE(fs::exists("OPERAT.OUT"));
            continue;
        }
        const std::string text = vortatest::readText("OPERAT.OUT");
        EXPECT_EQ(text.rfind("EARLIER RUN\n", 0), 0u) << text;
        long headers = 0;
        for (const auto& l : vortatest::lines(text)) headers += l.rfind("@ DATE", 0) == 0;
        EXPECT_EQ(headers, c.blocks) << text;
    }
}

TEST(CerealSeason, ResetAndCropStart) {
    cereal::State st;
    st.crop.gro.LAI = 4;
    st.crop.phen.STGNUM = 3;
    st.crop.stress.SUMWS1 = 2;
    cereal::CRESET(st);
    EXPECT_EQ(st.crop.gro.LAI, 0.0f);
    EXPECT_EQ(st.crop.phen.STGNUM, 7);
    EXPECT_EQ(st.crop.stress.SUMWS1, 0.0f);
    EXPECT_EQ(st.crop.stress.WSTRS1, 1.0f);
    EXPECT_EQ(st.crop.nit.NSTRS3, 1.0f);
    for (int i = 1; i <= 8; ++i) {
        const double x = i;
        EXPECT_NEAR(st.crop.TFRAC[static_cast<size_t>(i - 1)],
                    0.931 + 0.114 * x - 0.0703 * x * x + 0.0053 * x * x * x, 1e-6);
    }

    struct Case {
        const char* crop;
        char NITRO;
        std::map<int, std::string> names;  // some slots and their names
        float TOPNC, ROOTNC, seedN;
    };
    const Case cases[] = {
        {"MZ", 'Y', {{1, "End Juveni"}, {3, "75% Silkin"}, {16, ""}, {20, "Harvest"}}, 0.044f, 0,
         0.022f},
        {"MZ", 'N', {{6, "Maturity"}}, 0, 0, 0.022f},
        {"WH", 'Y', {{1, "Term Spklt"}, {4, "Beg Gr Fil"}}, 0.045f, 0.045f, 0.00054f},
        {"BA", 'Y', {{1, "Max Prim"}, {4, "Bg Gr Fill"}}, 0.045f, 0.045f, 0.00054f},
        {"SG", 'Y', {{3, "End Lf Gro"}, {16, "Anthesis"}, {17, ""}}, 0.05f, 0, 0.00095f},
        {"ML", 'Y', {{4, "Anthesis"}, {16, "End Pan Gr"}, {17, "End Mn Fil"}}, 0.05f, 0,
         0.00065f},
        {"FA", 'Y', {{1, ""}, {9, ""}, {20, ""}}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.crop) + " " + c.NITRO);
        cereal::CRESET(st);
        st.sim.run.SDATE = 82100;
        st.sim.run.HMTDAT = 82300;
        st.sim.control.ENDDAT = 82300;
        st.sim.names.NITRO = c.NITRO;
        st.crop.set.CROP = c.crop;
        st.crop.set.PLTPOP = 7.5f;
        cereal::RUNINI(st);
        const simframe::RUNDAT& r = st.sim.run;
        EXPECT_EQ(st.crop.phen.STGNUM, 7);
        EXPECT_FLOAT_EQ(st.crop.phen.DECSTG, 0.1f);
        EXPECT_EQ(r.STNAME[13], "Start Sim ");
        EXPECT_EQ(r.STNAME[14], "End Sim   ");
        for (const auto& [slot, name] : c.names) {
            std::string ten = name;
            ten.resize(10, ' ');
            EXPECT_EQ(r.STNAME[static_cast<size_t>(slot - 1)], ten) << slot;
        }
        for (size_t k = 0; k < 20; ++k) EXPECT_EQ(r.STGDAT[k], k == 13 ? 82100 : 999999) << k;
        EXPECT_EQ(r.HMTDAT, -99);
        EXPECT_EQ(st.sim.control.ENDDAT, -99);
        EXPECT_EQ(st.crop.sum.ADATE, -99);
        EXPECT_FLOAT_EQ(st.crop.nit.TOPNC, c.TOPNC);
        EXPECT_FLOAT_EQ(st.crop.nit.ROOTNC, c.ROOTNC);
        EXPECT_FLOAT_EQ(st.crop.nit.PLANTN, c.seedN * 7.5f);
    }
}

// Wheat and barley coefficients come on a 0 to 9 scale and are put on
// their working scale; a grain coefficient of 0 stays 0.
TEST(CerealSeason, WheatAndBarleyCoefficients) {
    struct Case {
        const char* crop;
        cereal::CRPCOF given, working;
    };
    cereal::CRPCOF given;
    given.P1V = 5, given.P1D = 3, given.P5 = 4, given.G1 = 2, given.G2 = 0, given.G3 = 6;
    cereal::CRPCOF wheat = given;
    wheat.P1V = 5 * 0.0054545f + 0.0003f, wheat.P1D = 3 * 0.002f, wheat.P5 = 4 * 20 + 430.0f;
    wheat.G1 = 2 * 5 + 5.0f, wheat.G2 = 0, wheat.G3 = 6 * 0.35f - 0.005f;
    cereal::CRPCOF barley = wheat;
    barley.P5 = 4 * 40 + 300.0f;
    for (const Case& c : {Case{"WH", given, wheat}, Case{"BA", given, barley},
                          Case{"MZ", given, given}}) {
        SCOPED_TRACE(c.crop);
        cereal::State st;
        cereal::CRESET(st);
        st.crop.set.CROP = c.crop;
        st.crop.cof = c.given;
        st.crop.cld.HI = 1.5f;
        cereal::RUNINI(st);
        EXPECT_EQ(st.crop.cof, c.working);
        EXPECT_EQ(st.crop.cld.HI, std::string(c.crop) == "MZ" ? 1.5f : 0.0f);
    }
}
