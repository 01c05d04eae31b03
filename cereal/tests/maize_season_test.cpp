// The maize sample experiment season by season: the input module writes
// the model input of each treatment and the model runs it in this
// process, so the season's plant, water and nitrogen can be read at its
// end.
#include <cmath>
#include <map>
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
    float yield = 0, maxLai = 0, harvestIndex = 0, tops = 0;
    int32_t planting = 0, maturity = 0;
    float daysToMaturity = 0;
};

class MaizeSeasonTest : public SampleSeasonTest {
  protected:
    void SetUp() override {
        SampleSeasonTest::SetUp();
        useSample("MAIZE", "MZSRV980");
    }
    Season run(int treatment) {
        Season s;
        const auto st = runTreatment(treatment, [&](std::string_view name, const cereal::State& now) {
            if (name == "HVWIND") s.maxLai = std::max(s.maxLai, now.crop.gro.LAI);
        });
        const cereal::CerealState& c = st->crop;
        s.yield = c.sum.YIELD;
        s.tops = c.gro.ABVWT * 10.0f;
        s.harvestIndex = s.tops > 0 ? s.yield / s.tops : 0;
        s.planting = st->sim.run.PDATE;
        s.maturity = st->sim.run.STGDAT[5];
        s.daysToMaturity = static_cast<float>(simframe::DAYDIF(s.planting, s.maturity));
        return s;
    }
};

TEST_F(MaizeSeasonTest, TheSampleTreatmentsGrowAsMaizeDoesAndTheirBalancesClose) {
    const Season irrigated = run(1);
    EXPECT_GE(irrigated.yield, 8000.0f);
    EXPECT_LE(irrigated.yield, 13000.0f);
    EXPECT_GE(irrigated.daysToMaturity, 110.0f);
    EXPECT_LE(irrigated.daysToMaturity, 150.0f);
    EXPECT_GE(irrigated.maxLai, 3.5f);
    EXPECT_LE(irrigated.maxLai, 6.5f);
    EXPECT_GE(irrigated.harvestIndex, 0.40f);
    EXPECT_LE(irrigated.harvestIndex, 0.55f);

    const Season rainfed = run(2);
    EXPECT_GT(rainfed.yield, 0.0f);
    EXPECT_LE(rainfed.yield, irrigated.yield * 1.01f);
    // Without nitrogen the crop is small and yields far less.
    const Season unfertilized = run(3);
    EXPECT_LT(unfertilized.yield, 0.5f * irrigated.yield);
    EXPECT_LT(unfertilized.maxLai, irrigated.maxLai);
    // Sown by the planting rule inside its window.
    const Season automatic = run(4);
    EXPECT_GE(automatic.planting, 91110);
    EXPECT_LE(automatic.planting, 91160);
    EXPECT_GE(automatic.yield, 8000.0f);

    // Every season's water and nitrogen balances close.
    const auto water = labelValues("WBAL.OUT", "     Final Balance");
    ASSERT_EQ(water.size(), 4u);
    for (const auto& w : water) EXPECT_NEAR(w.at(0), 0.0, 0.01);
    const auto nitrogen = labelValues("NBAL.OUT", "     Total N      ");
    // Per season the soil's line (initial and final) and the plant's.
    ASSERT_EQ(nitrogen.size(), 8u);
    for (size_t k = 0; k < nitrogen.size(); k += 2) {
        EXPECT_NEAR(nitrogen[k].at(0), nitrogen[k].at(1), 0.01) << "season " << k / 2 + 1;
    }
}

}  // namespace
