// The hourly leaf energy balance: the three-source solution of one hour,
// the soil under it, its coupling with the hourly canopy model over the
// sample season, and the water balance it feeds in a whole model run.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "legume/tests/sampleplant.hpp"
#include "vorta/testing.hpp"

#include "legume/ebal.hpp"
#include "legume/phenol.hpp"
#include "legume/photo.hpp"
#include "legume/plinit.hpp"
#include "legume/speco.hpp"
#include "simframe/core/dates.hpp"
#include "grelmod/runcontrol.hpp"
#include "simframe/modelinput/iprun.hpp"
#include "simframe/soil/watbal.hpp"
#include "simframe/weather/weather.hpp"

namespace fs = std::filesystem;
using namespace legume;

namespace {

// A sunny midday hour over a half-closed canopy on moist soil.
EbHourIn middayHour() {
    EbHourIn in;
    in.TAIR = 28.0f;
    in.RHUM = 50.0f;
    in.WIND = 2.0f;
    in.REFHT = 2.0f;
    in.CLOUDS = 0.2f;
    in.canopy = EbCanopy{1.5f, 2.0f, 0.7f, 0.5f, 0.6f, 0.6f};
    in.GSUN = 0.008f;
    in.GSHD = 0.003f;
    in.RABS = {420.0f, 110.0f, 90.0f};
    in.TSRC = {28.0f, 28.0f, 28.0f};
    in.TCAN = 28.0f;
    in.soil = EbSoilNode{1.2f, 0.05f, 22.0f};
    in.DRYPCT = 30.0f;
    return in;
}

float sum(const Vec3& v) {
    return v[0] + v[1] + v[2];
}

}  // namespace

TEST(EnergyBalanceTest, WorkedHourClosesTheBalanceOfEachSource) {
    const EbHourIn in = middayHour();
    EbHourOut out;
    ASSERT_TRUE(EBHOUR(in, out));
    const EbSolution& s = out.sol;
    // Each source: net radiation = sensible + latent heat (+ conduction
    // into the soil for the soil surface), and so for the whole.
    EXPECT_NEAR(out.RN[0], s.H[0] + s.LE[0], 0.05f);
    EXPECT_NEAR(out.RN[1], s.H[1] + s.LE[1], 0.05f);
    EXPECT_NEAR(out.RN[2], s.H[2] + s.LE[2] + s.G, 0.05f);
    EXPECT_NEAR(sum(out.RN), sum(s.H) + sum(s.LE) + s.G, 0.1f);
    std::printf(
        "worked hour: Rn %.1f = H %.1f + LE %.1f + G %.1f W/m2; T sun %.2f shade %.2f "
        "soil %.2f canopy air %.2f C; transpiration %.3f, soil evaporation %.3f mm\n",
        static_cast<double>(sum(out.RN)), static_cast<double>(sum(s.H)),
        static_cast<double>(sum(s.LE)), static_cast<double>(s.G), static_cast<double>(s.T[0]),
        static_cast<double>(s.T[1]), static_cast<double>(s.T[2]), static_cast<double>(s.TCAN),
        static_cast<double>(out.TRANS), static_cast<double>(out.SOILEV));
    // The latent heat of the hour is the water it moves.
    const AirHour air = airHour(in.TAIR, in.RHUM);
    EXPECT_NEAR(out.TRANS, (s.LE[0] + s.LE[1]) * 3600.0f / air.LAMBDA, 1e-5f);
    EXPECT_NEAR(out.SOILEV, s.LE[2] * 3600.0f / air.LAMBDA, 1e-5f);
    // A plausible hour: sunlit leaves warmer than shaded ones, all within a
    // few degrees of the air, a transpiring canopy, heat into the soil.
    EXPECT_GT(s.T[0], s.T[1]);
    for (float t : s.T) EXPECT_LT(std::fabs(t - in.TAIR), 10.0f);
    EXPECT_GT(out.TRANS, 0.1f);
    EXPECT_LT(out.TRANS, 1.2f);
    EXPECT_GT(out.SOILEV, 0.0f);
    EXPECT_GT(s.G, 0.0f);
    EXPECT_GT(s.ECAN, air.EA) << "the canopy air is moister than the air above";
    // Shutting the stomata cuts transpiration and warms the leaves.
    EbHourIn shut = in;
    shut.GSUN = shut.GSHD = 0.0005f;
    EbHourOut dry;
    ASSERT_TRUE(EBHOUR(shut, dry));
    EXPECT_LT(dry.TRANS, 0.5f * out.TRANS);
    EXPECT_GT(dry.sol.T[0], s.T[0]);
}

TEST(EnergyBalanceTest, HourBaseKeptOverThePassesGivesTheSameBalance) {
    // Over the passes of an hour only the stomata and the temperatures
    // change: the hour's base computed once gives the balance, bit for
    // bit, that EBHOUR computes from the inputs; and AERRES and EBRES of
    // the inputs are the balance's resistances.
    struct Case {
        const char* what;
        EbHourIn in;
    };
    std::vector<Case> cases;
    cases.push_back({"midday", middayHour()});
    cases.push_back({"bare soil", middayHour()});
    cases.back().in.canopy = EbCanopy{};
    cases.push_back({"wet surface, unstable air", middayHour()});
    cases.back().in.DRYPCT = 0.0f;
    cases.back().in.TCAN = 34.0f;
    cases.push_back({"stable air, light wind", middayHour()});
    cases.back().in.TCAN = 20.0f;
    cases.back().in.WIND = 0.4f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EbHourIn in = c.in;
        EbHourOut plain;
        ASSERT_TRUE(EBHOUR(in, plain));
        const EbHourBase base = ebHourBase(in.canopy, in.WIND, in.REFHT, in.DRYPCT);
        in.base = &base;
        EbHourOut kept;
        ASSERT_TRUE(EBHOUR(in, kept));
        EXPECT_EQ(kept.sol.T, plain.sol.T);
        EXPECT_EQ(kept.sol.LE, plain.sol.LE);
        EXPECT_EQ(kept.res.RV, plain.res.RV);
        EXPECT_EQ(kept.TRANS, plain.TRANS);
        const Aero a = AERRES(in.canopy, in.WIND, in.REFHT, in.TCAN, in.TAIR);
        const Resist r = EBRES(a, in.canopy, in.GSUN, in.GSHD, in.DRYPCT);
        EXPECT_EQ(r.RH, plain.res.RH);
        EXPECT_EQ(r.RV, plain.res.RV);
        EXPECT_EQ(r.RSURF, plain.res.RSURF);
    }
}

TEST(EnergyBalanceTest, BareSoilNightAndLightWind) {
    // No leaf area: the canopy resistances are the greatest, nothing
    // transpires and all the evaporation is the soil's.
    {
        EbHourIn in = middayHour();
        in.canopy = EbCanopy{};
        in.RABS = {0.0f, 0.0f, 600.0f};
        EbHourOut out;
        ASSERT_TRUE(EBHOUR(in, out));
        EXPECT_EQ(out.res.aero.RBSUN, kMaxCanopyRes);
        EXPECT_EQ(out.res.aero.RBSHD, kMaxCanopyRes);
        EXPECT_EQ(out.res.RSTSUN, 0.0f);
        EXPECT_EQ(out.TRANS, 0.0f);
        EXPECT_GT(out.SOILEV, 0.05f);
        EXPECT_NEAR(out.RN[0], 0.0f, 1e-6f) << "leaves without area take no longwave";
        EXPECT_NEAR(sum(out.RN), sum(out.sol.H) + sum(out.sol.LE) + out.sol.G, 0.1f);
    }
    // Night: shut stomata have the greatest leaf resistance; the leaves
    // lose longwave and cool below the air.
    {
        EbHourIn in = middayHour();
        in.GSUN = in.GSHD = 0.0f;
        in.RABS = {0.0f, 0.0f, 0.0f};
        in.TAIR = 18.0f;
        in.TSRC = {18.0f, 18.0f, 18.0f};
        in.TCAN = 18.0f;
        EbHourOut out;
        ASSERT_TRUE(EBHOUR(in, out));
        EXPECT_FLOAT_EQ(out.res.RSTSUN, kMaxLeafRes / 1.5f);
        EXPECT_FLOAT_EQ(out.res.RSTSHD, kMaxLeafRes / 2.0f);
        EXPECT_LT(out.sol.T[0], in.TAIR);
        EXPECT_LT(std::fabs(out.TRANS), 0.05f);
    }
    // Wind below 1 m/s is taken as 1 m/s.
    const EbCanopy c = middayHour().canopy;
    const Aero one = AERRES(c, 1.0f, 2.0f, 30.0f, 28.0f);
    for (float wind : {0.0f, 0.3f, 0.99f}) {
        const Aero a = AERRES(c, wind, 2.0f, 30.0f, 28.0f);
        EXPECT_EQ(a.RA, one.RA) << wind;
        EXPECT_EQ(a.RBSUN, one.RBSUN) << wind;
        EXPECT_EQ(a.RSOIL, one.RSOIL) << wind;
    }
    EXPECT_LT(AERRES(c, 3.0f, 2.0f, 30.0f, 28.0f).RA, one.RA);
    // Unstable air (a warm surface) mixes better than stable air.
    EXPECT_LT(AERRES(c, 2.0f, 2.0f, 33.0f, 28.0f).RA, AERRES(c, 2.0f, 2.0f, 28.0f, 28.0f).RA);
    EXPECT_GT(AERRES(c, 2.0f, 2.0f, 23.0f, 28.0f).RA, AERRES(c, 2.0f, 2.0f, 28.0f, 28.0f).RA);
}

TEST(EnergyBalanceTest, SingularOrNonFiniteHourIsRefusedAndLeavesTheResult) {
    // Resistances all in the common path make both matrices singular.
    Resist r;
    r.RH.fill(50.0f);
    r.RV.fill(50.0f);
    const AirHour air = airHour(25.0f, 60.0f);
    EbSolution out;
    out.T = {1.0f, 2.0f, 3.0f};
    EXPECT_FALSE(EBSOLV(r, air, {300.0f, 100.0f, 50.0f}, EbSoilNode{}, out));
    EXPECT_EQ(out.T, (Vec3{1.0f, 2.0f, 3.0f}));
    // A hour with a missing (NaN) wind is refused the same way.
    EbHourIn in = middayHour();
    in.WIND = std::nanf("");
    EbHourOut o;
    o.TRANS = -5.0f;
    EXPECT_FALSE(EBHOUR(in, o));
    EXPECT_EQ(o.TRANS, -5.0f);
}

TEST(SoilHeatTest, LayersPropertiesAndConduction) {
    // Heat layers from the water layers.
    struct Case {
        const char* name;
        std::vector<float> bottoms;
        std::vector<float> want;
    };
    const Case cases[] = {
        {"one layer", {50}, {20}},
        {"sample profile", {5, 15, 30, 45, 60}, {10, 10, 10, 15, 15}},
        {"a sliver below 20 cm joins the next", {10, 20.5f, 40}, {10, 10, 20}},
        {"shallow profile", {8, 16}, {10, 10}},
    };
    for (const Case& c : cases) {
        simframe::SOILPR sp;
        sp.NLAYR = static_cast<int32_t>(c.bottoms.size());
        for (size_t l = 0; l < c.bottoms.size(); ++l) sp.LAYBOT[l] = c.bottoms[l];
        simframe::LayerArray thk{};
        const int32_t n = SOILND(sp, thk);
        ASSERT_EQ(n, static_cast<int32_t>(c.want.size())) << c.name;
        for (size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(thk[i], c.want[i]) << c.name;
    }
    // Heat capacity and conductivity rise with water; dry soil conducts
    // poorly; plausible magnitudes for a loam.
    float capDry, condDry, capWet, condWet, capAirDry, condAirDry;
    SOILHT(0.10f, 1.35f, capDry, condDry);
    SOILHT(0.35f, 1.35f, capWet, condWet);
    SOILHT(0.02f, 1.35f, capAirDry, condAirDry);
    EXPECT_GT(capWet, capDry);
    EXPECT_GT(condWet, condDry);
    EXPECT_GT(condDry, condAirDry);
    EXPECT_GT(capWet, 2.0e6f);
    EXPECT_LT(capWet, 3.5e6f);
    EXPECT_GT(condWet, 1.0f);
    EXPECT_LT(condWet, 2.5f);
    EXPECT_GT(condAirDry, 0.1f);
    EXPECT_LT(condAirDry, 0.5f);

    // Conduction from a warm surface into thin, well-conducting layers
    // stays bounded by the temperatures it starts from and falls with depth.
    EbSoilDay d;
    d.N = 5;
    for (size_t i = 0; i < 5; ++i) {
        d.THK[i] = 3.0f;
        d.CAP[i] = 2.0e6f;
        d.COND[i] = 2.0f;
        d.TEMP[i] = 20.0f;
    }
    d.WE = 4.0f, d.WU = 8.0f, d.WL = 2.0f;
    for (int hour = 0; hour < 6; ++hour) HRSOIL(d, 40.0f, 0.5f);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_GE(d.TEMP[i], 20.0f) << i;
        EXPECT_LE(d.TEMP[i], 40.0f) << i;
        if (i > 0) {
            EXPECT_LT(d.TEMP[i], d.TEMP[i - 1]) << i;
        }
    }
    EXPECT_GT(d.TEMP[4], 20.0f) << "the heat reaches the bottom layer";
    EXPECT_NEAR(d.WE, 1.0f, 1e-5f) << "six hours of 0.5 mm from 4 mm";
    EXPECT_NEAR(d.DRYPCT, 100.0f * (8.0f - 1.0f) / 6.0f, 1e-3f);
    HRSOIL(d, 40.0f, 5.0f);
    EXPECT_EQ(d.WE, 0.0f) << "not below empty";
}

namespace {

class EnergySeasonTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(legumetest::loadSamplePlant(dir_, units_, s_, p_));
        simframe::RUNDAT& r = s_.run;
        s_.names.PHOTO = 'L';
        s_.names.EVAPO = 'Z';
        s_.names.WATER = 'Y';
        simframe::SOILPR& sp = s_.soil;
        for (size_t l = 0; l < static_cast<size_t>(sp.NLAYR); ++l) sp.SW[l] = s_.initial.SH2O[l];
        simframe::WBSTRT(s_);
        simframe::WBINIT(sp, s_.autoMgmt.irrig.IMDEP, s_.autoMgmt.irrig.IREFF, s_.water.AWDEF,
                         s_.layerWater);
        // An emerged crop with roots through the profile.
        r.EMRDAS = 0;
        r.EMRDAT = r.SDATE;
        roots(1.0f);
        if (s_.water.UPTMAX <= 0) s_.water.UPTMAX = 0.03f;
        PLSTAT& pl = p_.plant;
        pl.LEAFNR = pl.LNREF;
        pl.SLARF = 1.0f / pl.SLWREF;
        canopy(3.0f);
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }
    // Root length density falling with depth, scaled.
    void roots(float scale) {
        const simframe::SOILPR& sp = s_.soil;
        for (size_t l = 0; l < static_cast<size_t>(sp.NLAYR); ++l) {
            s_.water.RTLDEN[l] = scale * 2.0f * std::exp(-sp.LAYBOT[l] / 50.0f);
        }
    }
    void canopy(float lai) {
        PLSTAT& pl = p_.plant;
        pl.GRNLAI = lai;
        pl.CANHGT = 0.25f * lai;
        pl.CANWID = std::min(pl.ROWSPC, 0.05f + 0.3f * pl.ROWSPC * lai);
    }
    void nextDay() {
        simframe::RUNDAT& r = s_.run;
        r.CURDAT = simframe::DAYADD(r.CURDAT, 1);
        int32_t year, doy;
        simframe::YDSPLT(r.CURDAT, year, doy);
        r.DAS = std::max(0, simframe::DAYDIF(r.SDATE, r.CURDAT));
        simframe::WEATHR(units_, s_, 1, doy);
        if (r.DAS == 0) s_.soilTemp.TSOIL.fill(s_.weather.TMEAN);
    }
    // A sunny day in midsummer with the heat profile started.
    void midsummer() {
        for (int d = 0; d < 60 || (d < 90 && s_.weather.SRAD < 22.0f); ++d) nextDay();
        startSoilHeat(s_.soil, s_.soilTemp.TSOIL, p_.plant.NHEAT, p_.plant.HLTHK, p_.plant.HLTEMP);
        p_.plant.HLTEMP.fill(s_.weather.TMEAN);
    }

    fortio::Units units_;
    simframe::SimState s_;
    LegumeState p_;
};

bool finiteDay(const HourlyDay& d) {
    const auto ok = [](const simframe::HourArray& a) {
        return std::all_of(a.begin(), a.end(), [](float v) { return std::isfinite(v); });
    };
    return ok(d.TCANHR) && ok(d.TSUNHR) && ok(d.TSHDHR) && ok(d.TSRFHR) && ok(d.TRANHR) &&
           ok(d.SEVHR) && ok(d.ASSIM) && std::isfinite(d.TRANS) && std::isfinite(d.SOILEV) &&
           std::isfinite(d.TCDAY) && std::isfinite(d.TCMEAN);
}

}  // namespace

TEST_F(EnergySeasonTest, LeafTemperaturesStayNearTheAirOverTheSampleSeason) {
    // Largest leaf-air difference of the sparse canopy (LAI below 0.5, over
    // mostly bare soil) and of the canopy from then on.
    float sparse = 0, dense = 0, sumTrans = 0, sumSev = 0, peak = 0;
    int limitedHours = 0, denseDay = -1;
    for (int d = 0; d < 140; ++d) {
        nextDay();
        const float lai = 4.0f / (1.0f + std::exp(-(static_cast<float>(d) - 45.0f) / 8.0f));
        canopy(lai);
        const HourlyDay day = HRCANP(s_, p_.plant);
        ASSERT_TRUE(day.EBAL);
        ASSERT_TRUE(finiteDay(day)) << "day " << d;
        for (size_t h = 0; h < 24; ++h) {
            const float ta = s_.weather.TMPHR[h];
            for (float t : {day.TSUNHR[h], day.TSHDHR[h]}) {
                const float diff = std::fabs(t - ta);
                if (lai < 0.5f) {
                    sparse = std::max(sparse, diff);
                    // The canopy air over a hot, drying bare soil takes the
                    // soil's heat, and the few leaves in it with it.
                    EXPECT_LE(diff, 25.0f) << "day " << d << " hour " << h + 1;
                } else {
                    if (diff > dense) denseDay = d;
                    dense = std::max(dense, diff);
                    EXPECT_LE(diff, 10.0f) << "day " << d << " hour " << h + 1;
                }
            }
            if (day.LIMHR[h]) ++limitedHours;
            EXPECT_FALSE(day.FALLHR[h]) << "day " << d << " hour " << h + 1;
        }
        EXPECT_GE(day.TRANS, 0.0f);
        EXPECT_GE(day.SOILEV, 0.0f);
        EXPECT_GE(day.WFTRAN, 0.0f);
        EXPECT_LE(day.WFTRAN, 1.0f);
        sumTrans += day.TRANS;
        sumSev += day.SOILEV;
        peak = std::max(peak, day.TRANS);
        for (float t : p_.plant.HLTEMP) ASSERT_TRUE(std::isfinite(t));
        EXPECT_GT(p_.plant.HLTEMP[0], -5.0f);
        EXPECT_LT(p_.plant.HLTEMP[0], 45.0f);
    }
    std::printf(
        "season: largest leaf-air difference %.2f C with LAI below 0.5, %.2f C from then on "
        "(day %d); transpiration %.0f mm (peak %.1f mm/d), soil evaporation %.0f mm, %d limited "
        "hours\n",
        static_cast<double>(sparse), static_cast<double>(dense), denseDay,
        static_cast<double>(sumTrans), static_cast<double>(peak), static_cast<double>(sumSev),
        limitedHours);
    // The soil stays moist here (nothing takes the water out), so these are
    // a well-watered crop's: a few mm a day at full cover.
    EXPECT_GT(sumTrans, 150.0f);
    EXPECT_LT(sumTrans, 900.0f);
    EXPECT_GT(peak, 2.0f);
    EXPECT_LT(peak, 10.0f);
}

TEST_F(EnergySeasonTest, RootSupplyLimitsTranspirationOnlyWhenShortAndNightsAreShut) {
    midsummer();
    const auto run = [this](float rootScale) {
        simframe::SimState s = s_;
        LegumeState p = p_;
        for (float& v : s.water.RTLDEN) v *= rootScale;
        const HourlyDay day = HRCANP(s, p.plant);
        EXPECT_TRUE(finiteDay(day)) << rootScale;
        return std::make_pair(day, p.plant.GPHOT);
    };
    const auto [ample, gAmple] = run(1.0f);
    const auto [short_, gShort] = run(0.001f);
    EXPECT_GT(ample.SUPPLY, 0.2f);
    for (size_t h = 0; h < 24; ++h) {
        const float hour = static_cast<float>(h + 1);
        const bool daytime = s_.weather.SNUP < hour && hour < s_.weather.SNDN;
        // Supply above demand: the leaves keep their own conductances.
        EXPECT_FALSE(ample.LIMHR[h]) << h + 1;
        EXPECT_EQ(ample.POTRHR[h], ample.TRANHR[h]) << h + 1;
        if (!daytime) {
            for (const HourlyDay* d : {&ample, &short_}) {
                EXPECT_EQ(d->GSUNHR[h], 0.0f) << "night hour " << h + 1;
                EXPECT_EQ(d->GSHDHR[h], 0.0f) << "night hour " << h + 1;
                EXPECT_EQ(d->ASSIM[h], 0.0f) << "night hour " << h + 1;
                EXPECT_LT(std::fabs(d->TRANHR[h]), 0.02f) << "night hour " << h + 1;
            }
        }
        if (short_.LIMHR[h]) {
            EXPECT_LT(short_.TRANHR[h], short_.POTRHR[h]) << h + 1;
            EXPECT_LE(short_.GSUNHR[h], ample.GSUNHR[h] + 1e-6f) << h + 1;
        }
    }
    EXPECT_EQ(ample.WFTRAN, 1.0f);
    EXPECT_GT(std::count(short_.LIMHR.begin(), short_.LIMHR.end(), true), 4);
    EXPECT_LT(short_.TRANS, 0.5f * ample.TRANS);
    EXPECT_LT(short_.WFTRAN, 0.6f);
    EXPECT_LT(gShort, gAmple) << "shut stomata assimilate less";
    EXPECT_GT(gShort, 0.0f);
    // The shut canopy runs warmer.
    EXPECT_GT(short_.TCDAY, ample.TCDAY);
}

TEST_F(EnergySeasonTest, HourWithoutSolutionKeepsThePreviousHoursTemperatures) {
    midsummer();
    simframe::SimState s = s_;
    const size_t h = 12;  // hour 13, in daylight
    s.weather.WINDHR[h] = std::nanf("");
    LegumeState p = p_;
    const HourlyDay day = HRCANP(s, p.plant);
    ASSERT_TRUE(day.FALLHR[h]);
    EXPECT_EQ(std::count(day.FALLHR.begin(), day.FALLHR.end(), true), 1);
    EXPECT_TRUE(finiteDay(day));
    EXPECT_EQ(day.TCANHR[h], day.TCANHR[h - 1]);
    EXPECT_EQ(day.TSUNHR[h], day.TSUNHR[h - 1]);
    EXPECT_EQ(day.TRANHR[h], 0.0f);
    EXPECT_GT(day.ASSIM[h], 0.0f) << "the leaves still assimilate";
    EXPECT_TRUE(std::isfinite(p.plant.GPHOT));
    for (float t : p.plant.HLTEMP) EXPECT_TRUE(std::isfinite(t));
}

TEST_F(EnergySeasonTest, DaytimeHourWithMorePARThanRadiationStopsTheRun) {
    midsummer();
    simframe::SimState s = s_;
    s.weather.PARHR[12] = s.weather.RADHR[12] * 5.0f;
    LegumeState p = p_;
    EXPECT_EXIT(HRCANP(s, p.plant), testing::ExitedWithCode(99), "");
}

namespace {

// Whole model runs of the sample soybean.
class EnergyRunTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        const fs::path root = vortatest::sourceRoot();
        vortatest::useSampleTree(dir_, {"WEATHER", "GENOTYPE"});
        sample_ = vortatest::readText(root / "data" / "VORTA35" / "SOYBEAN" / "SAMPLE.INP");
        if (!std::freopen("/dev/null", "r", stdin)) FAIL();
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }
    // The sample with letters set in records after the simulation control
    // line (record, column, letter).
    std::string variant(std::vector<std::tuple<int, int, char>> changes) const {
        std::vector<std::string> lines = vortatest::lines(sample_);
        const auto sim =
            std::find(lines.begin(), lines.end(), "*SIMULATION CONTROL") - lines.begin();
        for (const auto& [record, col, letter] : changes) {
            std::string& l = lines[static_cast<size_t>(sim + 1 + record)];
            if (l.size() < static_cast<size_t>(col)) l.resize(static_cast<size_t>(col), ' ');
            l[static_cast<size_t>(col - 1)] = letter;
        }
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }
    struct Outcome {
        simframe::WBSTAT water;
        float minTurfac = 1, minWfphot = 1;
    };
    Outcome run(const std::string& input) {
        std::ofstream("TRELON35.INP") << input;
        fortio::Units units;
        auto state = std::make_unique<grelmod::State>();
        Outcome o;
        grelmod::State* st = state.get();
        const auto trace = [&o, st](std::string_view name) {
            // Just before the crop day the water balance of the day is done.
            if (name != "CRPDAY") return;
            o.minTurfac = std::min(o.minTurfac, st->legume.plant.TURFAC);
            o.minWfphot = std::min(o.minWfphot, st->legume.plant.WFPHOT);
        };
        EXPECT_EQ(grelmod::run({"TRELON35.INP", 'I', 'N', 1}, units, *state, trace), 0);
        o.water = state->sim.water;
        return o;
    }
    // The season's water closes: start + rain + irrigation = end + drainage
    // + runoff + evapotranspiration (mm).
    static float balance(const simframe::WBSTAT& w) {
        return w.TSWINI * 10.0f + w.CUMPRC + w.IRRCUM - w.TSW * 10.0f - w.CUMDRN - w.CUMROF -
               w.CUMET;
    }
    std::string sample_;
};

constexpr int kMethods = 2, kManagement = 3;
constexpr int kEvapo = 38, kPhoto = 50, kIrrig = 26;

}  // namespace

TEST_F(EnergyRunTest, HourlyBalanceFeedsTheWaterBalanceAndItsStress) {
    const Outcome daily = run(variant({{kMethods, kPhoto, 'L'}}));
    const Outcome hourly = run(variant({{kMethods, kEvapo, 'Z'}, {kMethods, kPhoto, 'L'}}));
    std::printf(
        "season transpiration: daily ET %.0f mm, energy balance %.0f mm; soil evaporation "
        "%.0f and %.0f mm\n",
        static_cast<double>(daily.water.CUMTR), static_cast<double>(hourly.water.CUMTR),
        static_cast<double>(daily.water.CUMSE), static_cast<double>(hourly.water.CUMSE));
    EXPECT_EQ(hourly.water.CUMPOT, 0.0f) << "no potential evapotranspiration with the balance";
    EXPECT_GT(hourly.water.CUMTR, 0.5f * daily.water.CUMTR);
    EXPECT_LT(hourly.water.CUMTR, 2.0f * daily.water.CUMTR);
    EXPECT_GT(hourly.water.CUMSE, 0.4f * daily.water.CUMSE);
    EXPECT_LT(hourly.water.CUMSE, 2.5f * daily.water.CUMSE);
    EXPECT_NEAR(balance(hourly.water), 0.0f, 0.5f);

    // A rainless season without irrigation: the water stress of the energy
    // balance's transpiration reaches the crop day.
    const fs::path wth = dir_ / "VORTA35" / "WEATHER" / "VRKL9101.WTH";
    std::string dry;
    for (std::string l : vortatest::lines(vortatest::readText(wth))) {
        if (l.size() >= 29 && l[0] >= '0' && l[0] <= '9') l.replace(23, 6, "   0.0");
        dry += l + "\n";
    }
    vortatest::writeText(wth, dry);
    const Outcome stressed = run(
        variant({{kMethods, kEvapo, 'Z'}, {kMethods, kPhoto, 'L'}, {kManagement, kIrrig, 'N'}}));
    EXPECT_LT(stressed.minTurfac, 0.9f);
    EXPECT_LT(stressed.minWfphot, 0.9f);
    EXPECT_LT(stressed.water.CUMTR, hourly.water.CUMTR);
    EXPECT_NEAR(balance(stressed.water), 0.0f, 0.5f);
}
