// What the cereal model's tests share: model input files made from a
// fixture's records with some of them changed, read into a run state
// through the cereal reader; the sample experiments run season by season.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "cereal/iprunc.hpp"
#include "cereal/runcontrol.hpp"
#include "cereal/state.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/modelinput/modelinput.hpp"
#include "vorta/testing.hpp"

namespace cerealtest {

namespace fs = std::filesystem;
using simframe::ModelInput;

// The framework's fallow model input file: three seasons of a bare field
// from 91001, soil water, nitrogen and the water outputs on.
inline fs::path fallowFixture() {
    return vortatest::sourceRoot() / "simframe" / "tests" / "fixtures" / "fallow.inp";
}

inline ModelInput readInput(const fs::path& file) {
    fortio::Units units;
    EXPECT_EQ(units.open(simframe::kModelInputUnit, file.string(), fortio::OpenStatus::Old),
              fortio::kOk);
    ModelInput mi;
    simframe::readModelInput(units, simframe::kModelInputUnit, file.filename().string(), "TEST",
                             mi);
    return mi;
}

inline void writeInput(const ModelInput& mi, const fs::path& file = "TRELON35.INP") {
    fortio::Units units;
    ASSERT_EQ(units.open(simframe::kModelInputUnit, file.string(), fortio::OpenStatus::Replace),
              fortio::kOk);
    int32_t records = 0;
    ASSERT_EQ(simframe::writeModelInput(units, simframe::kModelInputUnit, mi, records), "");
}

// A maize crop in place of the fallow: a mid-season hybrid (P1 P2 P5 G2
// G3 PHINT) of 7.5 plants per m2 at emergence sown 5 cm deep in 75 cm rows.
inline void makeMaize(ModelInput& mi) {
    mi.cultivars.CR = "MZ";
    mi.cultivars.INGENO = "IB0001";
    mi.cultivars.CNAME = "TEST HYBRID";
    mi.cultivar = {"IB0001", "TEST HYBRID", "DFAULT", {220.0f, 0.5f, 780.0f, 750.0f, 8.5f, 38.9f}};
    mi.planting.PPOP = 8.0f;
    mi.planting.PPOE = 7.5f;
    mi.planting.PLRS = 75.0f;
    mi.planting.PLDP = 5.0f;
}

// The run state of season `season` read by the cereal reader from the
// model input `mi` (written as TRELON35.INP in the current directory).
inline std::unique_ptr<cereal::State> readState(const ModelInput& mi, int32_t season = 1) {
    writeInput(mi);
    auto st = std::make_unique<cereal::State>();
    fortio::Units units;
    EXPECT_EQ(units.open(simframe::kModelInputUnit, "TRELON35.INP", fortio::OpenStatus::Old),
              fortio::kOk);
    cereal::IPRUNC(units, "TRELON35.INP", season, *st);
    return st;
}

// A test in a scratch directory on the fallow experiment of the cereal
// fixtures: the sample tree's weather, soil and genotype folders, the
// experiment's data directory (made current, `data_`) with the profile
// file, the model input file that the input module writes for its first
// treatment (read into `base_`), and no terminal for a keyed error's
// prompt.
class FallowExperimentTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        vortatest::useSampleTree(dir_, {"WEATHER", "SOIL", "GENOTYPE"});
        data_ = dir_ / "VORTA35" / "FALLOW";
        fs::copy(vortatest::sourceRoot() / "cereal" / "tests" / "fixtures" / "FALLOW", data_);
        fs::copy_file(vortatest::sourceRoot() / "data" / "VORTA35" / "VORTAPRO.FLE",
                      data_ / "VORTAPRO.FLE");
        fs::current_path(data_);
        ASSERT_EQ(vortatest::runProgram("modinput",
                                        {"MZSRV980.EXE", "TRELON35.INP", "I", "N", "1", "1"}, "",
                                        dir_ / "modinput.screen"),
                  0);
        base_ = readInput("TRELON35.INP");
        // A keyed error waits for ENTER: give the model no terminal.
        if (!std::freopen("/dev/null", "r", stdin)) FAIL();
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }
    fs::path data_;
    ModelInput base_;
};

// What a season of a sample experiment ends with.
struct SampleSeason {
    float yield = 0, kernelMg = 0, maxLai = 0, tops = 0, harvestIndex = 0;
    int32_t planting = 0, maturity = 0;
    float daysToMaturity = 0;
};

// The treatments of a sample experiment of the cereal model, season by
// season: in a copy of the sample tree, the input module writes the model
// input of each treatment and the model runs it in this process, so the
// season's plant, water and nitrogen can be read at its end and watched on
// its way (`watch` sees the state before each routine of the run control).
class SampleSeasonTest : public vortatest::ScratchDirTest {
  protected:
    using Watch = std::function<void(std::string_view, const cereal::State&)>;
    // The crop's data directory in the sample tree and its model's name.
    void useSample(const char* folder, std::string model) {
        vortatest::useSampleTree(dir_, {"WEATHER", "SOIL", "GENOTYPE", folder});
        data_ = dir_ / "VORTA35" / folder;
        model_ = std::move(model);
        fs::copy_file(vortatest::sourceRoot() / "data" / "VORTA35" / "VORTAPRO.FLE",
                      data_ / "VORTAPRO.FLE");
        fs::current_path(data_);
        if (!std::freopen("/dev/null", "r", stdin)) FAIL();
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }
    // Treatment `treatment` of the directory's first experiment.
    std::unique_ptr<cereal::State> runTreatment(int treatment, const Watch& watch = {}) {
        EXPECT_EQ(vortatest::runProgram("modinput",
                                        {model_ + ".EXE", "TRELON35.INP", "I", "N", "1",
                                         std::to_string(treatment)},
                                        "", dir_ / "modinput.screen"),
                  0);
        fortio::Units units;
        auto st = std::make_unique<cereal::State>();
        EXPECT_EQ(cereal::run({"TRELON35.INP", 'I', 'N', 1}, units, *st,
                              [&](std::string_view name) {
                                  if (watch) watch(name, *st);
                              }),
                  0);
        return st;
    }
    // The season of a treatment, with the greatest leaf area index of its days.
    SampleSeason season(int treatment) {
        SampleSeason s;
        const auto st = runTreatment(treatment, [&](std::string_view name, const cereal::State& now) {
            if (name == "HVWIND") s.maxLai = std::max(s.maxLai, now.crop.gro.LAI);
        });
        const cereal::CerealState& c = st->crop;
        s.yield = c.sum.YIELD;
        s.kernelMg = c.sum.KERWMG;
        s.tops = c.gro.ABVWT * 10.0f;
        s.harvestIndex = s.tops > 0 ? s.yield / s.tops : 0;
        s.planting = st->sim.run.PDATE;
        s.maturity = st->sim.run.STGDAT[5];
        s.daysToMaturity = static_cast<float>(simframe::DAYDIF(s.planting, s.maturity));
        return s;
    }
    // Every season's water balance in the current directory closes, and
    // the soil's nitrogen too (per season the soil's line of initial and
    // final totals, then the plant's).
    static void balancesClose(size_t seasons);
    fs::path data_;
    std::string model_;
};

// The numbers after the label of each line of `file` that begins with it,
// in file order (one line a season).
inline std::vector<std::vector<double>> labelValues(const std::string& file,
                                                    const std::string& label) {
    std::vector<std::vector<double>> found;
    for (const auto& l : vortatest::lines(vortatest::readText(file))) {
        if (l.rfind(label, 0) != 0) continue;
        std::istringstream in(l.substr(label.size()));
        std::vector<double> v;
        for (double x; in >> x;) v.push_back(x);
        found.push_back(v);
    }
    return found;
}

inline void SampleSeasonTest::balancesClose(size_t seasons) {
    const auto water = labelValues("WBAL.OUT", "     Final Balance");
    ASSERT_EQ(water.size(), seasons);
    for (const auto& w : water) EXPECT_NEAR(w.at(0), 0.0, 0.01);
    const auto nitrogen = labelValues("NBAL.OUT", "     Total N      ");
    ASSERT_EQ(nitrogen.size(), 2 * seasons);
    for (size_t k = 0; k < nitrogen.size(); k += 2) {
        EXPECT_NEAR(nitrogen[k].at(0), nitrogen[k].at(1), 0.01) << "season " << k / 2 + 1;
    }
}

}  // namespace cerealtest
