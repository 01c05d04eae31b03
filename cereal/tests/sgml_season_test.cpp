// The sorghum and pearl millet sample experiments season by season: the
// input module writes the model input of each treatment and the model runs
// it in this process, so the season's plant can be read at its end; the
// water and nitrogen balance files must close.
#include <gtest/gtest.h>

#include "cerealtest.hpp"

using namespace cerealtest;

namespace {

class SorghumSeasonTest : public SampleSeasonTest {
  protected:
    void SetUp() override {
        SampleSeasonTest::SetUp();
        useSample("SORGHUM", "SGSRV980");
    }
};

class MilletSeasonTest : public SampleSeasonTest {
  protected:
    void SetUp() override {
        SampleSeasonTest::SetUp();
        useSample("MILLET", "MLSRV980");
    }
};

TEST_F(SorghumSeasonTest, GrowsAsGrainSorghumDoes) {
    const SampleSeason irrigated = season(1);
    EXPECT_GE(irrigated.yield, 3000.0f);
    EXPECT_LE(irrigated.yield, 8000.0f);
    EXPECT_GE(irrigated.daysToMaturity, 95.0f);
    EXPECT_LE(irrigated.daysToMaturity, 135.0f);
    EXPECT_GE(irrigated.kernelMg, 15.0f);
    EXPECT_LE(irrigated.kernelMg, 28.0f);
    EXPECT_GE(irrigated.maxLai, 2.5f);
    EXPECT_LE(irrigated.maxLai, 6.5f);
    EXPECT_GT(irrigated.harvestIndex, 0.25f);
    EXPECT_LT(irrigated.harvestIndex, 0.55f);
    const SampleSeason rainfed = season(2);
    EXPECT_GT(rainfed.yield, 0.0f);
    // Without nitrogen the crop is small and yields far less.
    const SampleSeason unfertilized = season(3);
    EXPECT_LT(unfertilized.yield, 0.6f * irrigated.yield);
    EXPECT_LT(unfertilized.maxLai, irrigated.maxLai);
    balancesClose(3);
}

TEST_F(MilletSeasonTest, GrowsAsAnEarlyPearlMilletDoes) {
    const SampleSeason irrigated = season(1);
    EXPECT_GE(irrigated.yield, 1500.0f);
    EXPECT_LE(irrigated.yield, 4000.0f);
    EXPECT_GE(irrigated.daysToMaturity, 75.0f);
    EXPECT_LE(irrigated.daysToMaturity, 110.0f);
    EXPECT_GE(irrigated.maxLai, 2.5f);
    EXPECT_LE(irrigated.maxLai, 8.0f);
    const SampleSeason rainfed = season(2);
    EXPECT_GT(rainfed.yield, 0.0f);
    EXPECT_LE(rainfed.yield, irrigated.yield * 1.01f);
    balancesClose(2);
}

}  // namespace
