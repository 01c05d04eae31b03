// The sorghum and pearl millet sample experiments season by season: the
// input module writes the model input of each treatment and the model runs
// it in this process, so the season's plant can be read at its end; the
// water and nitrogen balance files must close.
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "cerealtest.hpp"

using namespace cerealtest;

namespace {

// The daily growth file of a season: the grain weight (GWAD) grows through
// grain filling, over at least ten days before maturity, and ends at the
// season's yield.
void expectGrainFillsDaily(const cereal::State& st) {
    const auto text = vortatest::lines(vortatest::readText(st.sim.names.outputs[simframe::kGrowth]));
    std::vector<std::string> names;
    std::vector<std::pair<int32_t, float>> grain;  // date, GWAD
    for (const std::string& l : text) {
        std::istringstream in(l);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        if (l.rfind("@DATE", 0) == 0) names = words;
        if (names.empty() || words.size() != names.size() || l[0] != ' ') continue;
        const size_t at = static_cast<size_t>(
            std::find(names.begin(), names.end(), "GWAD") - names.begin());
        ASSERT_LT(at, names.size());
        grain.emplace_back(std::stoi(words[0]), std::stof(words[at]));
    }
    const int32_t maturity = st.sim.run.STGDAT[5] % 100000;
    ASSERT_GT(maturity, 0);
    int32_t firstFilling = -1;
    float before = 0;
    for (const auto& [date, gwad] : grain) {
        if (simframe::DAYDIF(date, maturity) < 0) break;
        EXPECT_GE(gwad, before) << date;
        if (gwad > 0 && firstFilling < 0) firstFilling = date;
        before = gwad;
    }
    ASSERT_GT(firstFilling, 0);
    EXPECT_GE(simframe::DAYDIF(firstFilling, maturity), 10);
    ASSERT_FALSE(grain.empty());
    EXPECT_NEAR(grain.back().second, std::round(st.crop.sum.YIELD), 1.0f);
    EXPECT_GT(st.crop.sum.YIELD, 0.0f);
}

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

TEST_F(SorghumSeasonTest, GrainWeightGrowsThroughFilling) {
    expectGrainFillsDaily(*runTreatment(1));
}

TEST_F(MilletSeasonTest, GrainWeightGrowsThroughFilling) {
    expectGrainFillsDaily(*runTreatment(1));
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
