// The cereal model's soil nitrogen over whole seasons: a fallow season's
// nitrogen balance file with fertilizer, urea and residue, and sequences
// of runs chained through the season state file, also into the legume
// model.
#include <algorithm>
#include <sstream>

#include <gtest/gtest.h>

#include "cereal/runcontrol.hpp"
#include "cerealtest.hpp"
#include "simframe/core/dates.hpp"
#include "vorta/nbal.hpp"

using namespace cerealtest;

namespace {

class NitrogenRunTest : public FallowExperimentTest {
  protected:
    // Runs the model in this process; `watch` sees the state before every
    // routine the run control calls, with the routine's name.
    void runIn(const ModelInput& mi, char runMode,
               const std::function<void(std::string_view, const cereal::State&)>& watch = {}) {
        writeInput(mi);
        fortio::Units units;
        state_ = std::make_unique<cereal::State>();
        trace_.clear();
        EXPECT_EQ(cereal::run({"TRELON35.INP", 'I', runMode, 1}, units, *state_,
                              [&](std::string_view n) {
                                  trace_.emplace_back(n);
                                  if (watch) watch(n, *state_);
                              }),
                  0);
        units.closeAll();
    }
    int runProgram(const std::string& program, char runMode) {
        const int code = vortatest::runProgram(
            program, {"TRELON35.INP", "I", std::string(1, runMode), "1"}, "", dir_ / "run.screen");
        screen_ = vortatest::readText(dir_ / "run.screen");
        return code;
    }
    std::unique_ptr<cereal::State> state_;
    std::vector<std::string> trace_;
    std::string screen_;
};

simframe::MiFertilizer fertilizer(int32_t date, const char* material, float amount, float depth) {
    simframe::MiFertilizer f;
    f.FDATE = date, f.FMCD = material, f.FACD = "AP001", f.FAMN = amount, f.FDEP = depth;
    return f;
}

simframe::MiResidue residue(int32_t date, float amount, float percentN, float incorporated) {
    simframe::MiResidue r;
    r.RDATE = date, r.RCOD = "RE001", r.RAMT = amount, r.RESN = percentN, r.RINP = incorporated;
    r.RDEP = 15.0f, r.RMET = "AP001";
    return r;
}

// The first and the final column of a soil line of a balance block.
double initial(const vortatest::NbalBlock& b, const std::string& label) {
    return b.soil.at(label).initial;
}
double final(const vortatest::NbalBlock& b, const std::string& label) {
    return b.soil.at(label).final;
}

}  // namespace

// A fallow season from September to March with nitrate, urea applied on
// day 350 (hydrolysed by day 6 of the next year), a fertilizer scheduled
// after the season's end and a residue half incorporated, given by date
// and by days after the start: the soil's nitrogen at the end is what it
// held and received, less leaching and denitrification, and no pool of any
// layer is ever negative.
TEST_F(NitrogenRunTest, FallowSeasonBalanceCloses) {
    struct Case {
        const char* what;
        char RESID;
        int32_t residueDay;
    };
    const Case cases[] = {{"residue by date", 'R', 91300}, {"residue by days", 'D', 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("NBAL.OUT");
        ModelInput mi = base_;
        mi.outputs.NIOUT = 'Y';
        mi.management.FERTI = 'R';
        mi.management.RESID = c.RESID;
        mi.fertilizer = {fertilizer(91280, "FE008", 40.0f, 5.0f),
                         fertilizer(91350, "FE005", 50.0f, 10.0f),
                         fertilizer(92200, "FE008", 30.0f, 5.0f)};
        mi.residue = {residue(c.residueDay, 3000.0f, 0.8f, 50.0f)};
        int negatives = 0;
        int32_t ureaDay = 0;
        float ureaOnDay5 = 0, ureaOnDay6 = -1;
        runIn(mi, 'N', [&](std::string_view name, const cereal::State& st) {
            if (name != "HVWIND") return;  // after the day's soil nitrogen
            const simframe::SimState& s = st.sim;
            for (size_t l = 0; l < static_cast<size_t>(s.soil.NLAYR); ++l) {
                negatives += s.soilN.NO3[l] < 0 || s.soilN.NH4[l] < 0 || s.soilN.UREA[l] < 0;
            }
            if (s.run.CURDAT == 91350) ureaDay = s.nitroDay.UREDAY;
            if (s.run.CURDAT == 92005) ureaOnDay5 = simframe::soilUrea(s);
            if (s.run.CURDAT == 92006) ureaOnDay6 = simframe::soilUrea(s);
        });
        EXPECT_EQ(negatives, 0);
        EXPECT_EQ(ureaDay, 6);
        EXPECT_GT(ureaOnDay5, 0.0f);
        EXPECT_EQ(ureaOnDay6, 0.0f);

        const auto blocks = vortatest::nbalBlocks(vortatest::readText("NBAL.OUT"));
        ASSERT_EQ(blocks.size(), 1u);
        const vortatest::NbalBlock& b = blocks[0];
        EXPECT_EQ(b.start, base_.general.SDATE);
        EXPECT_EQ(b.end, base_.harvest[0].HDATE);
        const std::vector<std::string> order = {
            "Soil Organic N", "Initial Residue N", "Soil NO3",           "Soil NH4",
            "Leached NO3",    "N Denitrified",     "Fertilizer N",       "Organic Added N",
            "N Uptake From Soil", "Total N"};
        EXPECT_EQ(b.soilOrder, order);
        // The two applications of the season, not the one after its end;
        // the residue's incorporated half.
        EXPECT_NEAR(initial(b, "Fertilizer N"), 90.0, 0.005);
        EXPECT_NEAR(initial(b, "Organic Added N"), 3000 * 0.5 * 0.8 / 100, 0.005);
        EXPECT_EQ(final(b, "Fertilizer N"), 0.0);
        EXPECT_EQ(final(b, "Organic Added N"), 0.0);
        EXPECT_GT(final(b, "Leached NO3"), 0.0);
        EXPECT_NEAR(initial(b, "Total N"), final(b, "Total N"), 0.01);
        // Each column's lines add up to its total.
        double first = 0, last = 0;
        for (size_t i = 0; i + 1 < order.size(); ++i) {
            first += initial(b, order[i]);
            last += final(b, order[i]);
        }
        EXPECT_NEAR(first, initial(b, "Total N"), 0.05);
        EXPECT_NEAR(last, final(b, "Total N"), 0.05);
        EXPECT_EQ(b.plant.at("Total N").total, 0.0);
    }
}

// A sequence in run mode Q: the second run starts on the day after the
// first run's last day, numbered one higher, from the first run's final
// soil water and nitrogen; the legume model continues the sequence from
// the state the cereal model left, and a profile of another layer count
// is refused.
TEST_F(NitrogenRunTest, RunsChainedThroughTheSeasonState) {
    fs::remove("TMP.DAT");
    // A first run to the end of November, so that the second, a year on
    // from there, keeps within the weather of the sample tree.
    ModelInput mi = base_;
    mi.harvest[0].HDATE = 91330;
    mi.fertilizer = {fertilizer(91280, "FE008", 40.0f, 5.0f)};
    runIn(mi, 'Q');
    const simframe::SimState first = state_->sim;
    EXPECT_EQ(std::count(trace_.begin(), trace_.end(), "SNINIT"), 1);
    ASSERT_TRUE(fs::exists("TMP.DAT"));

    bool checked = false;
    runIn(mi, 'Q', [&](std::string_view name, const cereal::State& st) {
        if (name != "RUNINI") return;
        const simframe::SimState& s = st.sim;
        checked = true;
        EXPECT_EQ(s.names.INCON, 'S');
        EXPECT_EQ(s.run.SDATE, simframe::DAYADD(first.run.CURDAT, 1));
        EXPECT_EQ(s.run.RUNNO, first.run.RUNNO + 1);
        for (size_t l = 0; l < static_cast<size_t>(s.soil.NLAYR); ++l) {
            SCOPED_TRACE(l);
            EXPECT_EQ(s.soil.SW[l], first.soil.SW[l]);
            EXPECT_EQ(s.soilN.NO3[l], first.soilN.NO3[l]);
            EXPECT_EQ(s.soilN.NH4[l], first.soilN.NH4[l]);
            EXPECT_EQ(s.soilOM.HUMN[l], first.soilOM.HUMN[l]);
        }
    });
    EXPECT_TRUE(checked);
    EXPECT_EQ(std::count(trace_.begin(), trace_.end(), "SNINIT"), 0);
    const simframe::SimState second = state_->sim;

    EXPECT_EQ(second.run.CURDAT, 92330);

    // The legume model takes the state file up, for a month.
    ModelInput third = mi;
    third.harvest[0].HDATE = 91360;
    writeInput(third);
    EXPECT_EQ(runProgram("grelmod", 'Q'), 0) << screen_;
    std::istringstream head(vortatest::lines(vortatest::readText("TMP.DAT"))[0]);
    int32_t date = 0, run = 0;
    head >> date >> run;
    EXPECT_EQ(run, second.run.RUNNO + 1);
    EXPECT_EQ(date, 92360);

    // One layer less than the profile the state was written for.
    ModelInput shorter = third;
    shorter.soil.layers.pop_back();
    shorter.initial.layers.pop_back();
    writeInput(shorter);
    const std::string before = vortatest::readText("TMP.DAT");
    EXPECT_EQ(runProgram("sorve", 'Q'), 99);
    EXPECT_NE(screen_.find("Error key: RDTMP"), std::string::npos) << screen_;
    EXPECT_EQ(vortatest::readText("TMP.DAT"), before);
}
