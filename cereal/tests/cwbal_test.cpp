// The cereal model's daily water balance: which processes each switch and
// method letter runs, the small thresholds, snow, emergence and automatic
// irrigation after maturity.
#include <cmath>

#include <gtest/gtest.h>

#include "cereal/cwbal.hpp"
#include "cerealtest.hpp"
#include "simframe/soil/watbal.hpp"

using namespace cerealtest;

namespace {

class CwbalTest : public vortatest::ScratchDirTest {
  protected:
    // The fallow field of the fixture with the water switch, the
    // hydrology and evapotranspiration methods and the irrigation method
    // given, on its first day (the water balance started).
    std::unique_ptr<cereal::State> field(char WATER, char HYDRO, char EVAPO, char IRRIG = 'N') {
        ModelInput mi = readInput(fallowFixture());
        mi.options.WATER = WATER;
        mi.methods.HYDRO = HYDRO;
        mi.methods.EVAPO = EVAPO;
        if (EVAPO == 'Z') mi.methods.PHOTO = 'L';  // the only photosynthesis it goes with
        mi.management.IRRIG = IRRIG;
        auto st = readState(mi);
        simframe::SimState& s = st->sim;
        s.names.INCON = 'M';
        s.run.CURDAT = s.run.SDATE;
        s.run.PDATE = s.run.SDATE;
        s.run.HMTDAT = -99;
        s.run.STGDAT.fill(cereal::kNotReached);
        simframe::WBSTRT(s);
        weather(s, 25, 12, 0);
        return st;
    }
    static void weather(simframe::SimState& s, float tmax, float tmin, float rain) {
        s.weather.TMAX = tmax;
        s.weather.TMIN = tmin;
        s.weather.TMEAN = 0.5f * (tmax + tmin);
        s.weather.RAIN = rain;
        s.weather.SRAD = 20;
        s.weather.DEW = tmin;
        s.weather.WIND = 150;
        s.weather.CO2 = 330;
        s.weather.CLOUDS = 0.3f;
        s.weather.REFHT = 1.5f;
        s.weather.WNDHT = 2.0f;
    }
    // The next day.
    static void next(simframe::SimState& s) { s.run.CURDAT += 1; }
    static float profileWater(const simframe::SimState& s) {
        float w = 0;
        for (int l = 0; l < s.soil.NLAYR; ++l) w += s.soil.SW[l] * s.soil.LAYTHK[l];
        return w;
    }
};

}  // namespace

TEST_F(CwbalTest, SwitchesAndMethods) {
    struct Case {
        const char* what;
        char WATER, HYDRO, EVAPO;
        float rain;
        bool soilChanges, infiltrates, evaporates, counted;
    };
    const Case cases[] = {
        {"no water balance", 'N', 'R', 'R', 30, false, false, false, false},
        {"no hydrology: the soil keeps its water", 'Y', 'N', 'R', 30, false, false, false, true},
        {"the whole balance", 'Y', 'R', 'R', 30, true, true, true, true},
        {"Penman-FAO", 'Y', 'R', 'P', 0, true, false, true, true},
        {"no evapotranspiration method", 'Y', 'R', 'N', 30, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = field(c.WATER, c.HYDRO, c.EVAPO);
        simframe::SimState& s = st->sim;
        weather(s, 25, 12, c.rain);
        const float before = profileWater(s);
        cereal::CWBAL(s, st->crop, 0.0f);
        const simframe::WBSTAT& wb = s.water;
        EXPECT_EQ(profileWater(s) != before, c.soilChanges);
        EXPECT_EQ(s.layerWater.INFLMM > 0, c.infiltrates);
        EXPECT_EQ(wb.POTET > 0, c.evaporates);
        EXPECT_EQ(wb.SOILEV > 0, c.evaporates);
        EXPECT_EQ(wb.CUMPRC, c.counted ? c.rain : 0.0f);
        EXPECT_EQ(wb.TRANS, 0.0f);  // nothing has emerged
        if (c.WATER != 'Y') {
            EXPECT_EQ(wb.AWDEF, 0.0f);
        }
        // The stage's days are counted whatever the switches; a field
        // without plants has no water stress.
        EXPECT_EQ(st->crop.stress.STGDYS, 1);
        EXPECT_EQ(st->crop.stress.SUMWS1, 0.0f);
        EXPECT_EQ(st->crop.stress.SUMWS2, 0.0f);
    }
}

// With "Z" the soil evaporation and transpiration of the day before stay.
TEST_F(CwbalTest, EvaporationOfTheDayBeforeWithZ) {
    auto st = field('Y', 'R', 'Z');
    simframe::SimState& s = st->sim;
    s.water.SOILEV = 1.25f;
    cereal::CWBAL(s, st->crop, 0.0f);
    EXPECT_EQ(s.water.SOILEV, 1.25f);
    EXPECT_EQ(s.water.POTET, 0.0f);
}

TEST_F(CwbalTest, SmallRainSnowAndMelt) {
    struct Case {
        const char* what;
        float tmax, rain, snowBefore;
        float infiltration, snowAfter, precipitation;
    };
    const Case cases[] = {
        {"rain of 0.0001 mm is not routed", 25, 0.0001f, 0, 0, 0, 0.0001f},
        {"rain of 0.0002 mm infiltrates", 25, 0.0002f, 0, 0.0002f, 0, 0.0002f},
        {"at 1 degree the rain is stored as snow", 1.0f, 10, 0, 0, 10, 0},
        {"snow stays at 1 degree on a dry day", 1.0f, 0, 10, 0, 10, 0},
        {"above 1 degree the snow melts into the day's rain", 5.0f, 0, 10, 5, 5, 5},
        {"melt limited to the store", 25.0f, 2, 3, 5, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = field('Y', 'R', 'R');
        simframe::SimState& s = st->sim;
        weather(s, c.tmax, c.tmax - 8, c.rain);
        s.layerWater.SNOWST = c.snowBefore;
        cereal::CWBAL(s, st->crop, 0.0f);
        EXPECT_FLOAT_EQ(s.layerWater.INFLMM + s.layerWater.RUNOFF, c.infiltration);
        EXPECT_FLOAT_EQ(s.layerWater.SNOWST, c.snowAfter);
        EXPECT_FLOAT_EQ(s.water.CUMPRC, c.precipitation);
    }
}

// Uptake and transpiration begin the day after emergence; the stress of a
// dry soil then adds to the stage's sums.
TEST_F(CwbalTest, EmergenceDay) {
    auto st = field('Y', 'R', 'R');
    simframe::SimState& s = st->sim;
    st->crop.gro.LAI = 3.0f;
    s.water.RTLDEN.fill(1.0f);
    for (int l = 0; l < s.soil.NLAYR; ++l) s.soil.SW[l] = s.soil.LL[l] + 0.004f;
    cereal::CWBAL(s, st->crop, 0.95f);
    next(s);
    s.run.STGDAT[8] = s.run.CURDAT;  // emerged today
    cereal::CWBAL(s, st->crop, 0.95f);
    EXPECT_EQ(s.water.TRANS, 0.0f);
    EXPECT_EQ(s.water.TOTUPT, 0.0f);
    EXPECT_EQ(st->crop.stress.WSTRS1, 1.0f);
    next(s);
    cereal::CWBAL(s, st->crop, 0.95f);
    EXPECT_GT(s.water.TRANS, 0.0f);
    EXPECT_EQ(s.water.EP, s.water.TRANS);
    const cereal::STGSTR& stress = st->crop.stress;
    EXPECT_LT(stress.WSTRS1, 1.0f);
    EXPECT_LT(stress.WSTRS2, stress.WSTRS1);  // expansion suffers first
    EXPECT_FLOAT_EQ(stress.SUMWS1, 1.0f - stress.WSTRS1);
    EXPECT_FLOAT_EQ(stress.SUMWS2, 1.0f - stress.WSTRS2);
    EXPECT_EQ(stress.STGDYS, 3);
}

// Automatic irrigation runs from the planting date until the day before
// maturity; a method letter the balance does not know irrigates nothing.
TEST_F(CwbalTest, AutomaticIrrigationAndMaturity) {
    struct Case {
        const char* what;
        char IRRIG;
        int maturityInDays;  // from today; 99: not set
        bool irrigates;
    };
    const Case cases[] = {
        {"before maturity is set", 'A', 99, true},
        {"the day before maturity", 'A', 1, true},
        {"on the maturity date", 'A', 0, false},
        {"after maturity", 'A', -5, false},
        {"an unknown method", 'N', 99, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto st = field('Y', 'R', 'R', c.IRRIG);
        simframe::SimState& s = st->sim;
        cereal::CWBAL(s, st->crop, 0.0f);
        next(s);
        s.run.DAP = 1;
        s.run.HMTDAT = c.maturityInDays == 99 ? -99 : s.run.CURDAT + c.maturityInDays;
        // Yesterday left a third of the management depth's water.
        s.water.AWFRAC = 0.3f;
        s.water.AWDEF = 2.0f;
        cereal::CWBAL(s, st->crop, 0.0f);
        EXPECT_EQ(s.water.NIRAPP, c.irrigates ? 1 : 0);
        EXPECT_FLOAT_EQ(s.water.IRRCUM, c.irrigates ? 2.0f * 10 + 5 : 0.0f);
    }
}

// The soil water characteristic tables are built on the first day with the
// water balance on, from that day's limits, and not again; without the
// water balance they are never built.
TEST_F(CwbalTest, CharacteristicTablesOnTheFirstDayOnly) {
    for (const char WATER : {'Y', 'N'}) {
        SCOPED_TRACE(WATER);
        auto st = field(WATER, 'R', 'R');
        simframe::SimState& s = st->sim;
        const simframe::SOILPR first = s.soil;
        cereal::CWBAL(s, st->crop, 0.0f);
        const simframe::SWRTBL& t = s.layerWater.SWRTAB;
        if (WATER != 'Y') {
            EXPECT_EQ(t, simframe::SWRTBL{});
            continue;
        }
        ASSERT_EQ(t.NLAYR, first.NLAYR);
        simframe::SWRTBL expected;
        simframe::SWRTAB(first.NLAYR, first.LL, first.DUL, first.SAT, expected);
        EXPECT_EQ(t, expected);
        // A later day with other limits leaves the tables as they were.
        const simframe::SWRTBL built = t;
        next(s);
        for (int l = 0; l < s.soil.NLAYR; ++l) s.soil.DUL[l] += 0.01f;
        cereal::CWBAL(s, st->crop, 0.0f);
        EXPECT_EQ(s.layerWater.SWRTAB, built);
    }
}
