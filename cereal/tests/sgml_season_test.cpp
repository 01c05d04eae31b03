// The sorghum and pearl millet sample experiments season by season: the
// input module writes the model input of each treatment and the model runs
// it in this process, so the season's plant can be read at its end; the
// water and nitrogen balance files must close.
#include <cmath>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "cereal/runcontrol.hpp"
#include "cerealtest.hpp"
#include "simframe/core/dates.hpp"

using namespace cerealtest;

namespace {

// What a season ends with.
struct Season {
    float yield = 0, kernelMg = 0, maxLai = 0, tops = 0;
    float daysToMaturity = 0;
};

class SorghumMilletSeasonTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        vortatest::useSampleTree(dir_, {"WEATHER", "SOIL", "GENOTYPE", "SORGHUM", "MILLET"});
        for (const char* crop : {"SORGHUM", "MILLET"}) {
            fs::copy_file(vortatest::sourceRoot() / "data" / "VORTA35" / "VORTAPRO.FLE",
                          dir_ / "VORTA35" / crop / "VORTAPRO.FLE");
        }
        if (!std::freopen("/dev/null", "r", stdin)) FAIL();
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }
    // Treatment `treatment` of the first experiment in the crop's directory.
    Season run(const char* crop, const char* model, int treatment) {
        fs::current_path(dir_ / "VORTA35" / crop);
        EXPECT_EQ(vortatest::runProgram("modinput",
                                        {model, "TRELON35.INP", "I", "N", "1",
                                         std::to_string(treatment)},
                                        "", dir_ / "modinput.screen"),
                  0);
        fortio::Units units;
        auto st = std::make_unique<cereal::State>();
        Season s;
        EXPECT_EQ(cereal::run({"TRELON35.INP", 'I', 'N', 1}, units, *st,
                              [&](std::string_view name) {
                                  if (name == "HVWIND") {
                                      s.maxLai = std::max(s.maxLai, st->crop.gro.LAI);
                                  }
                              }),
                  0);
        const cereal::CerealState& c = st->crop;
        s.yield = c.sum.YIELD;
        s.kernelMg = c.sum.KERWMG;
        s.tops = c.gro.ABVWT * 10.0f;
        s.daysToMaturity =
            static_cast<float>(simframe::DAYDIF(st->sim.run.PDATE, st->sim.run.STGDAT[5]));
        return s;
    }
};

// The numbers after the label of each line of `file` that begins with it.
std::vector<std::vector<double>> values(const std::string& file, const std::string& label) {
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

// Every season's water balance closes, and the soil's nitrogen (its line
// of initial and final totals, before the plant's) too.
void balancesClose(size_t seasons) {
    const auto water = values("WBAL.OUT", "     Final Balance");
    ASSERT_EQ(water.size(), seasons);
    for (const auto& w : water) EXPECT_NEAR(w.at(0), 0.0, 0.01);
    const auto nitrogen = values("NBAL.OUT", "     Total N      ");
    ASSERT_EQ(nitrogen.size(), 2 * seasons);
    for (size_t k = 0; k < nitrogen.size(); k += 2) {
        EXPECT_NEAR(nitrogen[k].at(0), nitrogen[k].at(1), 0.01) << "season " << k / 2 + 1;
    }
}

TEST_F(SorghumMilletSeasonTest, SorghumGrowsAsGrainSorghumDoes) {
    const Season irrigated = run("SORGHUM", "SGSRV980.EXE", 1);
    EXPECT_GE(irrigated.yield, 3000.0f);
    EXPECT_LE(irrigated.yield, 8000.0f);
    EXPECT_GE(irrigated.daysToMaturity, 95.0f);
    EXPECT_LE(irrigated.daysToMaturity, 135.0f);
    EXPECT_GE(irrigated.kernelMg, 15.0f);
    EXPECT_LE(irrigated.kernelMg, 28.0f);
    EXPECT_GE(irrigated.maxLai, 2.5f);
    EXPECT_LE(irrigated.maxLai, 6.5f);
    EXPECT_GT(irrigated.yield / irrigated.tops, 0.25f);
    EXPECT_LT(irrigated.yield / irrigated.tops, 0.55f);
    const Season rainfed = run("SORGHUM", "SGSRV980.EXE", 2);
    EXPECT_GT(rainfed.yield, 0.0f);
    // Without nitrogen the crop is small and yields far less.
    const Season unfertilized = run("SORGHUM", "SGSRV980.EXE", 3);
    EXPECT_LT(unfertilized.yield, 0.6f * irrigated.yield);
    EXPECT_LT(unfertilized.maxLai, irrigated.maxLai);
    balancesClose(3);
}

TEST_F(SorghumMilletSeasonTest, MilletGrowsAsAnEarlyPearlMilletDoes) {
    const Season irrigated = run("MILLET", "MLSRV980.EXE", 1);
    EXPECT_GE(irrigated.yield, 1500.0f);
    EXPECT_LE(irrigated.yield, 4000.0f);
    EXPECT_GE(irrigated.daysToMaturity, 75.0f);
    EXPECT_LE(irrigated.daysToMaturity, 110.0f);
    EXPECT_GE(irrigated.maxLai, 2.5f);
    EXPECT_LE(irrigated.maxLai, 8.0f);
    const Season rainfed = run("MILLET", "MLSRV980.EXE", 2);
    EXPECT_GT(rainfed.yield, 0.0f);
    EXPECT_LE(rainfed.yield, irrigated.yield * 1.01f);
    balancesClose(2);
}

}  // namespace
