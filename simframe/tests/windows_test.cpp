#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <utility>

#include <gtest/gtest.h>

#include "simframe/output/phsum.hpp"
#include "simframe/season/windows.hpp"

using namespace simframe;

namespace {

// A profile of layers (thickness, LL, DUL, SW, TSOIL).
struct Layer {
    float thick, ll, dul, sw, ts;
};
SimState profile(std::initializer_list<Layer> layers) {
    SimState s;
    size_t l = 0;
    for (const Layer& x : layers) {
        s.soil.LAYTHK[l] = x.thick;
        s.soil.LL[l] = x.ll;
        s.soil.DUL[l] = x.dul;
        s.soil.SW[l] = x.sw;
        s.soilTemp.TSOIL[l] = x.ts;
        ++l;
    }
    s.soil.NLAYR = static_cast<int32_t>(l);
    return s;
}

}  // namespace

TEST(Windows, TopsoilTests) {
    // A first layer of 15 cm: its own temperature; 5 + 10 cm: the second's.
    EXPECT_FLOAT_EQ(topsoilTemperature(profile({{15, .1f, .3f, .2f, 21}, {15, .1f, .3f, .2f, 18}})),
                    21);
    EXPECT_FLOAT_EQ(topsoilTemperature(profile({{5, .1f, .3f, .2f, 24}, {10, .1f, .3f, .2f, 19}})),
                    19);
    EXPECT_FLOAT_EQ(topsoilTemperature(profile({{4, .1f, .3f, .2f, 24}})),
                    24);  // shallower than 10 cm

    // 30 cm over layers of 20 and 20 cm: all of layer 1, half of layer 2.
    SimState s = profile({{20, .1f, .3f, .2f, 20}, {20, .1f, .3f, .3f, 20}});
    s.autoMgmt.plant.PH2OD = 30;
    EXPECT_NEAR(availableWater(s), (0.5f * 20 + 1.0f * 10) / 30 * 100, 1e-4);
    // Below the lower limit adds nothing (not a negative amount).
    s = profile({{20, .1f, .3f, .05f, 20}, {20, .1f, .3f, .3f, 20}});
    s.autoMgmt.plant.PH2OD = 30;
    EXPECT_NEAR(availableWater(s), 10.0f / 30 * 100, 1e-4);
}

TEST(Windows, AutomaticPlanting) {
    struct Case {
        const char* what;
        int32_t curdat, pfirst, plast;
        float ts, swTop;  // topsoil temperature, water of the 10 cm layer
        int32_t pdate, pfirstAfter;
    };
    // Window limits: 10-40 C, 40-100 % available water over 10 cm.
    const Case cases[] = {
        {"before the window", 88149, 150, 170, 25, .25f, kPlantingPending, 88150},
        {"inside, conditions met", 88155, 150, 170, 25, .25f, 88155, 88150},
        {"limits are inclusive", 88155, 150, 170, 10, .30f, 88155, 88150},
        {"too cold", 88155, 150, 170, 9.9f, .25f, kPlantingPending, 88150},
        {"too dry", 88155, 150, 170, 25, .15f, kPlantingPending, 88150},
        {"full dates are kept", 88155, 88150, 88170, 25, .25f, 88155, 88150},
        {"after the window", 88171, 150, 170, 25, .25f, kPlantingMissed, 88150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SimState s = profile({{10, .1f, .3f, c.swTop, c.ts}});
        s.run.CURDAT = c.curdat;
        s.run.PDATE = 88100;
        s.run.HMTDAT = -99;
        s.autoMgmt.plant = {c.pfirst, c.plast, 40, 100, 10, 40, 10};
        fortio::Units units;
        std::ostringstream screen;
        PLTWIN(units, s, 88, screen);
        EXPECT_EQ(s.run.PDATE, c.pdate);
        EXPECT_EQ(s.autoMgmt.plant.PFIRST, c.pfirstAfter);
        EXPECT_EQ(s.autoMgmt.plant.PLAST, 88170);
        EXPECT_EQ(s.run.STGDAT[14], c.pdate == c.curdat ? c.curdat : -99);
        if (c.pdate == kPlantingMissed) {
            EXPECT_EQ(s.run.HMTDAT, c.curdat);
            EXPECT_EQ(screen.str(),
                      "\n          Conditions not met during defined window for\n"
                      "          planting between DAY  88150 and DAY  88170\n\n");
        } else {
            EXPECT_EQ(screen.str(), "");
        }
    }
}

TEST(Windows, HarvestOptions) {
    struct Case {
        const char* what;
        char harvs;
        int32_t curdat, dap, hmtdat, hdate, hstg;
        int32_t enddat;
    };
    const Case cases[] = {
        {"maturity: not yet", 'M', 88200, 50, -99, 0, 0, -99},
        {"maturity: reached", 'M', 88250, 100, 88240, 0, 0, 88240},
        {"date: before", 'R', 88249, 99, -99, 88250, 0, -99},
        {"date: reached", 'R', 88250, 100, -99, 88250, 0, 88250},
        {"days after planting", 'D', 88250, 100, -99, 100, 0, 88250},
        {"days after planting: not yet", 'D', 88249, 99, -99, 100, 0, -99},
        {"stage reached today", 'G', 88230, 80, -99, 0, 7, 88230},
        {"stage outside 1..13 never", 'G', 88230, 80, -99, 0, 14, -99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SimState s;
        s.names.HARVS = c.harvs;
        s.run.CURDAT = c.curdat;
        s.run.DAP = c.dap;
        s.run.HMTDAT = c.hmtdat;
        s.run.STGDAT.fill(999999);
        s.run.STGDAT[6] = 88230;   // stage 7 today in the stage cases
        s.run.STGDAT[13] = 88230;  // stage 14
        HarvestEvent h;
        h.HDATE = c.hdate;
        h.HSTGN = c.hstg;
        s.events.harvest = {h};
        HRVWST window;
        int32_t enddat = 0;
        fortio::Units units;
        std::ostringstream screen;
        HRVWIN(units, s, window, enddat, screen);
        EXPECT_EQ(enddat, c.enddat);
        if (c.enddat != -99) {
            EXPECT_EQ(s.run.STGDAT[15], c.enddat);
        }
    }
}

TEST(Windows, AutomaticHarvestWindow) {
    SimState s = profile({{20, .1f, .3f, .25f, 20}});
    s.names.HARVS = 'A';
    s.autoMgmt.plant.PH2OD = 20;
    s.autoMgmt.plant.PH2OL = 0;
    s.autoMgmt.plant.PH2OU = 50;  // the soil holds 75 %: too wet to harvest
    s.autoMgmt.harv.HFIRST = 10;
    s.autoMgmt.harv.HLAST = 89005;
    s.run.HMTDAT = 88360;
    HRVWST window;
    fortio::Units units;
    std::ostringstream screen;
    int32_t enddat = 0;
    const auto day = [&](int32_t d) {
        s.run.CURDAT = d;
        HRVWIN(units, s, window, enddat, screen);
        return enddat;
    };
    EXPECT_EQ(day(88359), -99);
    EXPECT_EQ(day(88360), -99);  // maturity day: the window opens at 88370
    EXPECT_EQ(window.firstDay, 88370);
    EXPECT_EQ(day(88365), -99);
    EXPECT_EQ(day(89001), -99);  // inside the window, too wet
    EXPECT_EQ(screen.str(), "");
    EXPECT_EQ(day(89006), 89006);  // past HLAST: message and harvest
    EXPECT_NE(screen.str().find("harvesting between DAY  88370 and DAY  89005"), std::string::npos);
    s.autoMgmt.plant.PH2OU = 100;
    EXPECT_EQ(day(89002), 89002);  // within the window and dry enough

    // HFIRST 0: no harvest on the maturity day itself, the next day at the earliest.
    s.autoMgmt.harv.HFIRST = 0;
    EXPECT_EQ(day(88360), -99);
    EXPECT_EQ(day(88361), 88361);
}

TEST(WindowsDeathTest, UnknownHarvestOptionIsKeyed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SimState s;
    s.names.HARVS = 'X';
    HRVWST window;
    int32_t enddat = 0;
    fortio::Units units;
    EXPECT_EXIT(
        {
            if (!std::freopen("/dev/null", "r", stdin)) std::abort();
            std::ostringstream screen;
            HRVWIN(units, s, window, enddat, screen);
        },
        testing::ExitedWithCode(99), "");
    // A model's own lines of the message, after a blank line.
    static constexpr std::string_view lines[] = {"   First line", "   second line"};
    EXPECT_EXIT(
        {
            if (!std::freopen("/dev/null", "r", stdin)) std::abort();
            ::dup2(2, 1);
            HRVWIN(units, s, window, enddat, std::cout, WindowRules{15, 16, false, lines});
        },
        testing::ExitedWithCode(99), "\n   First line\n   second line\n");
}

TEST(PhaseSums, LegumePhasesAndTheirEnd) {
    PHSUMS p;
    std::array<int32_t, 20> stg;
    stg.fill(999999);
    stg[0] = 88101;  // emergence
    stg[4] = 88103;  // first flower
    float agefac = 1.3f;
    const auto day = [&](int32_t d, int32_t end, std::string_view crop = "SB") {
        PhaseDay w{30, 18, 2, 13, 20, 3, 0.8f, 0.9f, 0.7f};
        PHSUMD(p, w, end, agefac, d, 88100, stg, crop);
    };
    day(88100, -99);                // first day of the season: zeroed; not yet emerged
    EXPECT_FLOAT_EQ(agefac, 1.0f);  // limited even outside every phase
    day(88101, -99);                // the emergence day itself is not counted
    day(88102, -99);
    day(88103, -99);  // the first-flower day closes phase 1
    day(88104, 88104);
    EXPECT_EQ(p.PHDAYS[0], 2);
    EXPECT_EQ(p.PHDAYS[1], 1);
    EXPECT_EQ(p.PHDAYS[2], 0);
    EXPECT_EQ(p.PHDAYS[3], 3);
    EXPECT_EQ(p.PHDAYS[4], 0);
    EXPECT_FLOAT_EQ(p.PHTMAX[3], 30);
    EXPECT_FLOAT_EQ(p.PHRAIN[3], 6);       // a total
    EXPECT_FLOAT_EQ(p.PHSRDT[3], 60);      // total radiation
    EXPECT_FLOAT_EQ(p.PHSRAD[3], 20);      // mean radiation
    EXPECT_FLOAT_EQ(p.PHWGRO[3], 0.2f);    // 1 - mean TURFAC
    EXPECT_NEAR(p.PHNPHO[3], 0.0f, 1e-6);  // AGEFAC limited to 1
    EXPECT_FLOAT_EQ(p.PHTMAX[2], 0);       // an empty phase gives zeros
    EXPECT_FLOAT_EQ(p.PHWGRO[4], 0);

    // Fallow adds nothing; a code spanning two list entries ("BP") counts.
    PHSUMS before = p;
    day(88105, -99, "FA");
    EXPECT_EQ(p, before);
    day(88100, -99, "BP");
    day(88102, -99, "BP");
    EXPECT_EQ(p.PHDAYS[3], 1);
}

// A model's own window rules: the stage slots of the planting and harvest
// dates (0 for none), HLAST moving a year on when it precedes the harvest
// window's first day, and the lines of an unknown harvest option.
TEST(Windows, AModelsOwnRules) {
    const WindowRules other{0, 20, true};
    fortio::Units units;
    std::ostringstream screen;

    // Planting: the slot of the rules takes the date, the legume's stays.
    for (const auto& [rules, slot] : {std::pair{WindowRules{}, 15}, std::pair{other, 0},
                                      std::pair{WindowRules{9, 20, true}, 9}}) {
        SimState s = profile({{20, .1f, .3f, .25f, 20}});
        s.autoMgmt.plant = MiAutoPlant{};
        s.autoMgmt.plant.PFIRST = 88100;
        s.autoMgmt.plant.PLAST = 88200;
        s.autoMgmt.plant.PH2OD = 20;
        s.autoMgmt.plant.PH2OL = 0;
        s.autoMgmt.plant.PH2OU = 100;
        s.autoMgmt.plant.PSTMN = 0;
        s.autoMgmt.plant.PSTMX = 40;
        s.run.CURDAT = 88150;
        s.run.STGDAT.fill(999999);
        PLTWIN(units, s, 88, screen, rules);
        EXPECT_EQ(s.run.PDATE, 88150) << slot;
        for (int k = 1; k <= 20; ++k) {
            EXPECT_EQ(s.run.STGDAT[static_cast<size_t>(k - 1)], k == slot ? 88150 : 999999)
                << slot << " " << k;
        }
    }

    // Harvest on a reported date: slot 20 instead of 16.
    SimState s;
    s.names.HARVS = 'R';
    s.run.CURDAT = 88250;
    s.run.STGDAT.fill(999999);
    HarvestEvent h;
    h.HDATE = 88250;
    s.events.harvest = {h};
    HRVWST window;
    int32_t enddat = 0;
    HRVWIN(units, s, window, enddat, screen, other);
    EXPECT_EQ(enddat, 88250);
    EXPECT_EQ(s.run.STGDAT[19], 88250);
    EXPECT_EQ(s.run.STGDAT[15], 999999);

    // Automatic harvest: maturity 82300 and HFIRST 10 open the window on
    // 82310; HLAST 82305 lies before it and becomes 83305 only by the rule.
    for (const bool movesOn : {false, true}) {
        SimState a = profile({{20, .1f, .3f, .25f, 20}});
        a.names.HARVS = 'A';
        a.autoMgmt.harv.HFIRST = 10;
        a.autoMgmt.harv.HLAST = 82305;
        a.run.HMTDAT = 82300;
        a.run.CURDAT = 82300;
        HRVWST w;
        HRVWIN(units, a, w, enddat, screen, WindowRules{15, 16, movesOn});
        EXPECT_EQ(w.firstDay, 82310);
        EXPECT_EQ(a.autoMgmt.harv.HLAST, movesOn ? 83305 : 82305);
    }
}
