// The wheat and barley sample experiments season by season: a winter wheat
// sown in the autumn of 1991 that winters on the sample site, and a spring
// barley of 1992, with their water and nitrogen balances.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "cerealtest.hpp"
#include "simframe/core/dates.hpp"

using namespace cerealtest;

namespace {

// What a season ends with, and what its winter did.
struct Season {
    float yield = 0, plants = 0, emerged = 0;
    int32_t planting = 0, maturity = 0;
    int32_t days = 0;          // planting to maturity
    int frostDays = 0;         // days a frost killed green leaf area
    float hardening = 0;       // the greatest hardening index
    float snow = 0;            // the greatest snow store, mm
};

class SmallGrainSeasonTest : public SampleSeasonTest {
  protected:
    Season run(int treatment) {
        Season s;
        float green = 0, tmin = 0;
        bool afterPhenology = false;
        const auto st = runTreatment(treatment, [&](std::string_view name, const cereal::State& now) {
            const cereal::CRPGRO& g = now.crop.gro;
            if (afterPhenology) {
                // The phenology's cold routine of the day has run.
                if (tmin <= -6.0f && g.LFAREA - g.SENAR < green - 1e-4f) ++s.frostDays;
                afterPhenology = false;
            }
            if (name == "DEVLOP") {
                green = g.LFAREA - g.SENAR;
                tmin = now.sim.weather.TMIN;
                afterPhenology = true;
            }
            if (name == "CWBAL") s.snow = std::max(s.snow, now.sim.layerWater.SNOWST);
            s.hardening = std::max(s.hardening, now.crop.cld.HI);
        });
        s.yield = st->crop.sum.YIELD;
        s.plants = st->crop.set.PLTPOP;
        s.emerged = st->sim.planting.PPOE;
        s.planting = st->sim.run.PDATE;
        s.maturity = st->sim.run.STGDAT[5];
        s.days = simframe::DAYDIF(s.planting, s.maturity);
        return s;
    }
};

class WheatSeasonTest : public SmallGrainSeasonTest {
  protected:
    void SetUp() override {
        SmallGrainSeasonTest::SetUp();
        useSample("WHEAT", "WHSRV980");
    }
};

class BarleySeasonTest : public SmallGrainSeasonTest {
  protected:
    void SetUp() override {
        SmallGrainSeasonTest::SetUp();
        useSample("BARLEY", "BASRV980");
    }
};

TEST_F(WheatSeasonTest, TheWinterWheatHardensOutlivesItsWinterAndYields) {
    const Season adequate = run(1);
    EXPECT_GE(adequate.yield, 4000.0f);
    EXPECT_LE(adequate.yield, 8000.0f);
    // Mature in June or July of 1992.
    EXPECT_GE(adequate.maturity, 92153);
    EXPECT_LE(adequate.maturity, 92213);
    // The winter frosts kill leaves of the hardened crop, under snow on
    // some days, and no plants.
    EXPECT_GE(adequate.hardening, 1.0f);
    EXPECT_GE(adequate.frostDays, 1);
    EXPECT_GT(adequate.snow, 0.0f);
    EXPECT_EQ(adequate.plants, adequate.emerged);

    const Season lowN = run(2);
    EXPECT_GT(lowN.yield, 0.0f);
    EXPECT_LT(lowN.yield, 0.9f * adequate.yield);
    balancesClose(2);
}

TEST_F(BarleySeasonTest, TheSpringBarleyYieldsInItsSeason) {
    for (const int treatment : {1, 2}) {
        SCOPED_TRACE(treatment);
        const Season s = run(treatment);
        EXPECT_GE(s.yield, 3000.0f);
        EXPECT_LE(s.yield, 7000.0f);
        EXPECT_GE(s.days, 90);
        EXPECT_LE(s.days, 130);
        EXPECT_EQ(s.plants, s.emerged);
    }
    balancesClose(2);
}

}  // namespace
