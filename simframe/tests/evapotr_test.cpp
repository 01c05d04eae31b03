// Potential evapotranspiration, soil evaporation and transpiration, checked
// against an independent computation of the same formulas in double
// precision and against the behaviour at their thresholds.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simframe/soil/evapotr.hpp"

using namespace simframe;

namespace {

// Saturated vapour pressure (Pa) and its slope (Pa/K), in double precision.
double satvp(double t) {
    return 610.78 * std::exp(17.269 * t / (t + 237.3));
}
double satvpd(double t) {
    return (2501.0 - 2.373 * t) * satvp(t) * 18.0 / (8.314 * (t + 273.0) * (t + 273.0));
}
double albedo(double salb, double lai) {
    return lai > 0 ? 0.23 - (0.23 - salb) * std::exp(-0.75 * lai) : salb;
}

double priestleyTaylor(double salb, double srad, double tmax, double tmin, double lai) {
    const double eeq =
        23.923 * srad * (0.000204 - 0.000183 * albedo(salb, lai)) * (0.6 * tmax + 0.4 * tmin + 29);
    double et = 1.1 * eeq;
    if (tmax > 35) et = ((tmax - 35) * 0.05 + 1.1) * eeq;
    if (tmax < 5) et = 0.01 * eeq * std::exp(0.18 * (tmax + 20));
    return std::max(et, 0.0);
}

double penman(double clouds, double salb, double srad, double tmean, double dew, double tmax,
              double tmin, double wndht, double wind, double lai) {
    const double lambda = (2501 - 2.373 * tmean) * 1000;
    const double gamma = 1005 * 101300 / (0.622 * lambda);
    const double ea = satvp(dew);
    const double vpd = (satvp(tmax) + satvp(tmin)) / 2 - ea;
    const double slope = (satvpd(tmax) + satvpd(tmin)) / 2;
    const double u2 = wind * std::pow(2 / wndht, 0.2);
    const double t4 = (std::pow(tmax + 273, 4) + std::pow(tmin + 273, 4)) / 2;
    const double rl = ((1 - clouds) * 1.1 - 0.1) * (0.4 - 0.005 * std::sqrt(ea)) * t4 * 4.093e-9;
    const double rn = (1 - albedo(salb, lai)) * srad - rl;
    const double f = (0.01 * u2 + 1) * 0.0027;
    return std::max((slope * rn / lambda * 1e6 + gamma * f * vpd) / (slope + gamma), 0.0);
}

// The transpiration ratio from the resistances of the logarithmic wind
// profile, written out from the method's description.
double transpirationRatio(double lai, double tmean, double wind, double co2, bool c4, double h) {
    const double v = wind / 86.4;
    const double r330 = c4 ? 10 + 55.845829 : 44.701;
    const double rc =
        c4 ? 1 / (2.96e-8 * co2 * co2 + 0.0328 - 5.49e-5 * co2) + 10 : 0.0757 * co2 + 19.72;
    const double dp = 0.7 * std::pow(h, 0.979), z0 = 0.13 * std::pow(h, 0.997), z = dp + z0;
    const double k = 0.16 * v;
    const double rac =
        ((std::exp(3 * (1 - z / h)) - 1) * h / (3 * (h - dp)) + std::log((2 - dp) / (h - dp))) *
        std::log((2 - dp) / z0) / k;
    const double l200 = std::log(200.0);
    const double ras = l200 * l200 / k - std::log(z / 0.01) * l200 / k;
    const double ra = (rac - ras) * std::min(1.0, lai / 3.5) + ras;
    const double sl = satvpd(tmean) / 100;
    const double gm = 1018.065 / (0.622 * (2500.9 - 2.345 * tmean));
    return (sl + gm * (1 + r330 / lai / ra)) / (sl + gm * (1 + rc / lai / ra));
}

}  // namespace

TEST(PotentialEt, PriestleyTaylorMatchesTheFormula) {
    struct Case {
        float salb, srad, tmax, tmin, lai;
    };
    // Ordinary days, the hot and cold corrections and their thresholds, a
    // canopy, and a frosty day whose equilibrium term is negative.
    const std::vector<Case> cases = {
        {0.13f, 20.0f, 28.0f, 15.0f, 0.0f},  {0.13f, 25.0f, 35.0f, 20.0f, 0.0f},
        {0.13f, 25.0f, 38.5f, 22.0f, 0.0f},  {0.13f, 8.0f, 5.0f, -3.0f, 0.0f},
        {0.13f, 8.0f, 3.0f, -6.0f, 0.0f},    {0.18f, 22.0f, 30.0f, 18.0f, 2.5f},
        {0.13f, 5.0f, -30.0f, -40.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const double expected = priestleyTaylor(c.salb, c.srad, c.tmax, c.tmin, c.lai);
        EXPECT_NEAR(PRTAYL(c.salb, c.srad, c.tmax, c.tmin, c.lai), expected, 1e-4 + 1e-5 * expected)
            << "TMAX " << c.tmax << " LAI " << c.lai;
    }
    // At exactly 35 and 5 degrees the plain 1.1 x equilibrium holds: the
    // hot correction starts above 35, the cold one below 5.
    const double eeq35 = priestleyTaylor(0.13, 25, 35, 20, 0) / 1.1;
    EXPECT_NEAR(PRTAYL(0.13f, 25.0f, 35.0f, 20.0f, 0.0f), 1.1 * eeq35, 1e-4);
    EXPECT_GT(PRTAYL(0.13f, 25.0f, 35.5f, 20.0f, 0.0f), PRTAYL(0.13f, 25.0f, 35.0f, 20.0f, 0.0f));
    EXPECT_EQ(PRTAYL(0.13f, 5.0f, -30.0f, -40.0f, 0.0f), 0.0f);
}

TEST(PotentialEt, PenmanMatchesTheFormula) {
    struct Case {
        float clouds, salb, srad, tmean, dew, tmax, tmin, wndht, wind, lai;
    };
    const std::vector<Case> cases = {
        {0.2f, 0.13f, 20.0f, 21.0f, 12.0f, 28.0f, 15.0f, 2.0f, 150.0f, 0.0f},
        {0.0f, 0.13f, 28.0f, 26.0f, 8.0f, 34.0f, 18.0f, 2.0f, 300.0f, 0.0f},
        {0.8f, 0.13f, 6.0f, 9.0f, 7.0f, 11.0f, 7.5f, 2.0f, 86.4f, 0.0f},
        {0.3f, 0.20f, 22.0f, 22.0f, 14.0f, 29.0f, 16.0f, 10.0f, 200.0f, 3.0f},
        {0.3f, 0.20f, 22.0f, 22.0f, 14.0f, 29.0f, 16.0f, 3.0f, 200.0f, 0.5f},
    };
    for (const Case& c : cases) {
        const double expected = penman(c.clouds, c.salb, c.srad, c.tmean, c.dew, c.tmax, c.tmin,
                                       c.wndht, c.wind, c.lai);
        EXPECT_NEAR(PENFAO(c.clouds, c.salb, c.srad, c.tmean, c.dew, c.tmax, c.tmin, c.wndht,
                           c.wind, c.lai),
                    expected, 1e-4 + 1e-4 * expected)
            << "SRAD " << c.srad << " WNDHT " << c.wndht;
    }
    // The wind measured higher up is stronger than at 2 m: the same wind run
    // measured at 10 m gives less evaporation.
    EXPECT_LT(PENFAO(0.3f, 0.2f, 22, 22, 14, 29, 16, 10.0f, 200, 0),
              PENFAO(0.3f, 0.2f, 22, 22, 14, 29, 16, 2.0f, 200, 0));
    // A wind without a measurement height counts as measured at 2 m.
    EXPECT_EQ(PENFAO(0.3f, 0.2f, 22, 22, 14, 29, 16, 0.0f, 200, 0),
              PENFAO(0.3f, 0.2f, 22, 22, 14, 29, 16, 2.0f, 200, 0));
}

TEST(PotentialEt, SoilEvaporationBelowACanopy) {
    EXPECT_FLOAT_EQ(PSEVAP(5.0f, 0.0f), 5.0f);
    EXPECT_FLOAT_EQ(PSEVAP(5.0f, 1.0f), 5.0f * 0.57f);
    EXPECT_NEAR(PSEVAP(5.0f, 1.0001f), 5.0f * 0.6094f, 1e-3);
    EXPECT_NEAR(PSEVAP(5.0f, 4.0f), 5.0 / 1.1 * std::exp(-1.6), 1e-5);
}

// The two-stage soil evaporation; a top layer of 10 cm with LL 0.1, well
// wetted (SW 0.3) unless a case says otherwise; the stage-1 limit U is 6 mm.
TEST(SoilEvaporation, StagesWettingAndTheTopLayer) {
    struct Case {
        const char* what;
        float estg1, estg2, tstg2;  // state before
        float potse, inflmm, sw1;
        float soilev;  // expected
        float estg1After, estg2After;
    };
    const float U = 6.0f;
    const float t9 = (9.0f / 3.5f) * (9.0f / 3.5f);  // stage-2 time of 9 mm
    const float stage2Evap = 3.5f * std::sqrt(t9 + 1.0f) - 9.0f;
    const std::vector<Case> cases = {
        {"stage 1 within its limit", 2.0f, 0.0f, 0.0f, 3.0f, 0.0f, 0.3f, 3.0f, 5.0f, 0.0f},
        // 4 + 3 passes U by 1: 0.4 of the excess is not evaporated, 0.6 is
        // the start of stage 2.
        {"stage 1 into stage 2", 4.0f, 0.0f, 0.0f, 3.0f, 0.0f, 0.3f, 3.0f - 0.4f, U, 0.6f},
        {"stage 2, dry", U, 9.0f, t9, 4.0f, 0.0f, 0.3f, stage2Evap, U, 9.0f + stage2Evap},
        // 3 mm of water on a soil with 9 mm of stage 2: it stays in stage 2
        // and evaporates 0.8 of the water when that is more than stage 2
        // alone would.
        {"stage 2, wetted a little", U, 9.0f, t9, 4.0f, 3.0f, 0.3f, 2.4f, U, 9.0f + 2.4f - 3.0f},
        {"stage 2, wetted, little demand", U, 9.0f, t9, 1.0f, 3.0f, 0.3f, 1.0f, U, 7.0f},
        // 10 mm is more than stage 2 took: back to stage 1, the 1 mm left
        // over counting against the stage-1 limit.
        {"rewetted into stage 1", U, 9.0f, t9, 0.5f, 10.0f, 0.3f, 0.5f, U - 1.0f + 0.5f, 0.0f},
        {"top layer at its floor", 2.0f, 0.0f, 0.0f, 3.0f, 0.0f, 0.9f * 0.1f, 0.0f, 2.0f, 0.0f},
    };
    for (const Case& c : cases) {
        float estg1 = c.estg1, estg2 = c.estg2, tstg2 = c.tstg2;
        const float ev =
            SOLEVP(10.0f, c.potse, 0.1f, c.sw1, 0.9f, U, c.inflmm, estg1, estg2, tstg2);
        EXPECT_NEAR(ev, c.soilev, 1e-5) << c.what;
        EXPECT_NEAR(estg1, c.estg1After, 1e-5) << c.what;
        EXPECT_NEAR(estg2, c.estg2After, 1e-5) << c.what;
        EXPECT_NEAR(tstg2, (estg2 / 3.5f) * (estg2 / 3.5f), 1e-5) << c.what;
    }
}

TEST(SoilEvaporation, LimitedToWhatTheTopLayerHolds) {
    // 3 mm asked of a 5 cm layer that holds 0.5 mm above its floor.
    float estg1 = 0, estg2 = 0, tstg2 = 0;
    const float floor = 0.9f * 0.1f;
    const float ev = SOLEVP(5.0f, 3.0f, 0.1f, floor + 0.01f, 0.9f, 6.0f, 0.0f, estg1, estg2, tstg2);
    EXPECT_NEAR(ev, 0.01f * 5.0f * 10.0f, 1e-5);
    EXPECT_NEAR(estg1, 0.5f, 1e-5);  // the stage-1 count keeps only what evaporated
}

TEST(Transpiration, RatioMatchesTheResistanceModel) {
    struct Case {
        float lai, tmean, wind, co2;
        const char* crop;
        bool c4;
        double height;
    };
    const std::vector<Case> cases = {
        {3.0f, 22.0f, 150.0f, 450.0f, "SB", false, 0.5},
        {1.0f, 18.0f, 86.4f, 600.0f, "PN", false, 0.5},
        {4.5f, 25.0f, 200.0f, 450.0f, "MZ", true, 1.5},
        {2.0f, 15.0f, 120.0f, 500.0f, "WH", false, 1.0},
        {2.0f, 28.0f, 250.0f, 250.0f, "SG", true, 1.5},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(TRANRT(c.lai, c.tmean, c.wind, c.co2, c.crop),
                    transpirationRatio(c.lai, c.tmean, c.wind, c.co2, c.c4, c.height), 1e-4)
            << c.crop;
    }
    // At 330 vpm both leaf types transpire as the reference; more CO2 closes
    // the stomata and lowers the ratio.
    for (const char* crop : {"SB", "MZ", "WH"}) {
        EXPECT_NEAR(TRANRT(3.0f, 22.0f, 150.0f, 330.0f, crop), 1.0f, 1e-5) << crop;
        EXPECT_LT(TRANRT(3.0f, 22.0f, 150.0f, 500.0f, crop), 1.0f) << crop;
    }
    // Without leaves, or without wind, the ratio is 1.
    EXPECT_EQ(TRANRT(0.0f, 22.0f, 150.0f, 500.0f, "SB"), 1.0f);
    EXPECT_EQ(TRANRT(0.009f, 22.0f, 150.0f, 500.0f, "MZ"), 1.0f);
    EXPECT_EQ(TRANRT(3.0f, 22.0f, 0.0f, 500.0f, "SB"), 1.0f);
    // The C4 list is the caller's: a crop outside it is a 0.5 m C3 canopy.
    EXPECT_NEAR(TRANRT(3.0f, 22.0f, 150.0f, 500.0f, "SU"),
                transpirationRatio(3.0, 22.0, 150.0, 500.0, false, 0.5), 1e-4);
    EXPECT_NEAR(TRANRT(3.0f, 22.0f, 150.0f, 500.0f, "SU", "SUMZMLSG"),
                transpirationRatio(3.0, 22.0, 150.0, 500.0, true, 1.5), 1e-4);
}

TEST(Transpiration, PotentialTranspirationLeavesRoomForSoilEvaporation) {
    EXPECT_FLOAT_EQ(PTRANS(1.0f, 6.0f, 1.0f, 0.5f), 3.0f);
    // Cover 0.9 would give 5.4 mm; with 1.5 mm of soil evaporation only
    // 4.5 mm are left of the 6 mm.
    EXPECT_FLOAT_EQ(PTRANS(1.0f, 6.0f, 1.5f, 0.9f), 4.5f);
    EXPECT_FLOAT_EQ(PTRANS(0.8f, 6.0f, 0.0f, 1.0f), 4.8f);
    EXPECT_EQ(PTRANS(1.0f, 2.0f, 3.0f, 0.9f), 0.0f);
}
