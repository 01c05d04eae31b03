// The maize sample experiment season by season: the input module writes
// the model input of each treatment and the model runs it in this
// process, so the season's plant, water and nitrogen can be read at its
// end.
#include <sstream>

#include <gtest/gtest.h>

#include "cerealtest.hpp"
#include "fortio/fortio.hpp"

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

// The overview of the automatically irrigated treatment: the management
// depth in metres in the run header, and every stage row's crop N, N %, water
// stress and nitrogen stress as four numbers apart.
TEST_F(MaizeSeasonTest, OverviewColumnsStandApart) {
    const auto st = runTreatment(1);
    ASSERT_EQ(st->sim.names.IRRIG, 'A');
    const float depth = st->sim.autoMgmt.irrig.IMDEP;
    ASSERT_GT(depth, 0.0f);
    const fs::path overview = st->sim.names.outputs[simframe::kOverview];
    const auto text = vortatest::lines(vortatest::readText(overview));
    bool header = false;
    int stages = 0;
    for (const std::string& l : text) {
        const size_t at = l.find("[ SOIL DEPTH:");
        if (at != std::string::npos) {
            header = true;
            EXPECT_EQ(l.substr(at + 13, 7), fortio::fmt("(F5.2)", depth / 100.0f) + "m ") << l;
        }
        // Stage rows: a day of month, a month name and the days after planting.
        if (l.size() < 80 || l[0] != ' ' || !std::isdigit(static_cast<unsigned char>(l[2])) ||
            !std::isupper(static_cast<unsigned char>(l[4]))) {
            continue;
        }
        ++stages;
        std::istringstream tail(l.substr(63));
        float cropN = -1, percent = -1, water = -1, nitrogen = -1;
        std::string rest;
        EXPECT_TRUE(tail >> cropN >> percent >> water >> nitrogen) << l;
        EXPECT_FALSE(tail >> rest) << l;
        EXPECT_GE(water, 0.0f) << l;
        EXPECT_LE(water, 1.0f) << l;
        EXPECT_GE(nitrogen, 0.0f) << l;
        EXPECT_LE(nitrogen, 1.0f) << l;
        EXPECT_EQ(l[72], ' ') << l;
        EXPECT_EQ(l[77], ' ') << l;
    }
    EXPECT_TRUE(header) << vortatest::readText(overview);
    EXPECT_GE(stages, 5);
}

}  // namespace
