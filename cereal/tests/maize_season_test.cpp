// The maize sample experiment season by season: the input module writes
// the model input of each treatment and the model runs it in this
// process, so the season's plant, water and nitrogen can be read at its
// end.
#include <gtest/gtest.h>

#include "cerealtest.hpp"

using namespace cerealtest;

namespace {

class MaizeSeasonTest : public SampleSeasonTest {
  protected:
    void SetUp() override {
        SampleSeasonTest::SetUp();
        useSample("MAIZE", "MZSRV980");
    }
};

TEST_F(MaizeSeasonTest, TheSampleTreatmentsGrowAsMaizeDoesAndTheirBalancesClose) {
    const SampleSeason irrigated = season(1);
    EXPECT_GE(irrigated.yield, 8000.0f);
    EXPECT_LE(irrigated.yield, 13000.0f);
    EXPECT_GE(irrigated.daysToMaturity, 110.0f);
    EXPECT_LE(irrigated.daysToMaturity, 150.0f);
    EXPECT_GE(irrigated.maxLai, 3.5f);
    EXPECT_LE(irrigated.maxLai, 6.5f);
    EXPECT_GE(irrigated.harvestIndex, 0.40f);
    EXPECT_LE(irrigated.harvestIndex, 0.55f);

    const SampleSeason rainfed = season(2);
    EXPECT_GT(rainfed.yield, 0.0f);
    EXPECT_LE(rainfed.yield, irrigated.yield * 1.01f);
    // Without nitrogen the crop is small and yields far less.
    const SampleSeason unfertilized = season(3);
    EXPECT_LT(unfertilized.yield, 0.5f * irrigated.yield);
    EXPECT_LT(unfertilized.maxLai, irrigated.maxLai);
    // Sown by the planting rule inside its window.
    const SampleSeason automatic = season(4);
    EXPECT_GE(automatic.planting, 91110);
    EXPECT_LE(automatic.planting, 91160);
    EXPECT_GE(automatic.yield, 8000.0f);

    // Every season's water and nitrogen balances close.
    balancesClose(4);
}

}  // namespace
