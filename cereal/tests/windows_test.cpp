// The cereal model's planting and harvest windows.
#include <sstream>

#include <gtest/gtest.h>

#include "cereal/windows.hpp"
#include "vorta/testing.hpp"

namespace {

using cereal::kNotReached;

// A field of one 10 cm layer at 20 C whose water is `sw` (lower limit 0.1,
// drained upper limit 0.3), a window of 10-30 C and 40-80 % available water
// over 10 cm, on day `curdat` of a season that started on 82100.
cereal::State field(int32_t curdat, float sw, float ts = 20.0f) {
    cereal::State st;
    simframe::SimState& s = st.sim;
    s.soil.NLAYR = 1;
    s.soil.LAYTHK[0] = 10;
    s.soil.LL[0] = 0.1f;
    s.soil.DUL[0] = 0.3f;
    s.soil.SW[0] = sw;
    s.soilTemp.TSOIL[0] = ts;
    s.autoMgmt.plant = {150, 180, 40, 80, 10, 30, 10};
    s.run.SDATE = 82100;
    s.run.CURDAT = curdat;
    s.run.HMTDAT = -99;
    s.run.STGDAT.fill(kNotReached);
    s.control.YEAR = curdat / 1000;
    s.control.ENDDAT = -99;
    return st;
}

}  // namespace

TEST(CerealWindows, Planting) {
    struct Case {
        const char* what;
        int32_t curdat;
        float sw, ts;
        int32_t pdate, maturity;
    };
    // Water 0.2 is 50 % of the available water, 0.27 85 %.
    const Case cases[] = {
        {"before the window", 82149, 0.2f, 20, simframe::kPlantingPending, -99},
        {"first day, conditions met", 82150, 0.2f, 20, 82150, -99},
        {"soil temperature exactly the lowest", 82160, 0.2f, 10, 82160, -99},
        {"water exactly the uppermost", 82160, 0.26f, 20, 82160, -99},
        {"too cold", 82160, 0.2f, 9.9f, simframe::kPlantingPending, -99},
        {"too wet", 82160, 0.27f, 20, simframe::kPlantingPending, -99},
        {"last day of the window", 82180, 0.2f, 20, 82180, -99},
        {"after the window: no planting, the season matures", 82181, 0.2f, 20, -99, 82181},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cereal::State st = field(c.curdat, c.sw, c.ts);
        // The uppermost water as the window measures this soil's.
        if (c.sw == 0.26f) st.sim.autoMgmt.plant.PH2OU = simframe::availableWater(st.sim);
        fortio::Units units;
        std::ostringstream screen;
        cereal::PLWIND(units, st, screen);
        const simframe::SimState& s = st.sim;
        EXPECT_EQ(s.run.PDATE, c.pdate);
        EXPECT_EQ(s.run.HMTDAT, c.maturity);
        // Days of the year take the year of the day.
        EXPECT_EQ(s.autoMgmt.plant.PFIRST, 82150);
        EXPECT_EQ(s.autoMgmt.plant.PLAST, 82180);
        // The window dates no stage: emergence (slot 9) and the rest stay
        // unreached.
        for (int32_t d : s.run.STGDAT) EXPECT_EQ(d, kNotReached);
        if (c.pdate == -99) {
            EXPECT_EQ(screen.str(),
                      "\n          Conditions not met during defined window for\n"
                      "          planting between DAY  82150 and DAY  82180\n\n");
        } else {
            EXPECT_EQ(screen.str(), "");
        }
    }
}

TEST(CerealWindows, Harvest) {
    struct Case {
        const char* what;
        char HARVS;
        int32_t curdat, maturity;
        int32_t hdate, hstage;  // of the first harvest record
        int32_t stage13;        // date of stage 13
        int32_t enddat;
        int32_t harvestSlot;
    };
    const Case cases[] = {
        {"M before maturity", 'M', 82200, -99, 0, 0, kNotReached, -99, -99},
        {"M on the maturity day", 'M', 82290, 82290, 0, 0, kNotReached, 82290, 82290},
        {"R dated before the start ends the first day", 'R', 82100, -99, 82050, 0, kNotReached,
         82100, 82100},
        {"R before its date", 'R', 82100, -99, 82101, 0, kNotReached, -99, kNotReached},
        {"G 13 on the day of stage 13", 'G', 82200, -99, 0, 13, 82200, 82200, 82200},
        {"G 13 on another day", 'G', 82201, -99, 0, 13, 82200, -99, kNotReached},
        {"G above 13 never", 'G', 82200, -99, 0, 14, 82200, -99, kNotReached},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cereal::State st = field(c.curdat, 0.2f);
        simframe::SimState& s = st.sim;
        s.names.HARVS = c.HARVS;
        s.run.HMTDAT = c.maturity;
        s.run.STGDAT[12] = c.stage13;
        simframe::HarvestEvent h;
        h.HDATE = c.hdate;
        h.HSTGN = c.hstage;
        s.events.harvest = {h};
        fortio::Units units;
        std::ostringstream screen;
        cereal::HVWIND(units, st, screen);
        EXPECT_EQ(s.control.ENDDAT, c.enddat);
        EXPECT_EQ(s.run.STGDAT[19], c.harvestSlot);
    }
}

// Automatic harvest: maturity on 82300 and 10 days opens the window on
// 82310; a last day 82305 before it moves a year on to 83305.
TEST(CerealWindows, AutomaticHarvestWindow) {
    cereal::State st = field(82300, 0.2f);
    simframe::SimState& s = st.sim;
    s.names.HARVS = 'A';
    s.run.HMTDAT = 82300;
    s.autoMgmt.harv.HFIRST = 10;
    s.autoMgmt.harv.HLAST = 82305;
    fortio::Units units;
    std::ostringstream screen;
    const auto day = [&](int32_t date, float sw) {
        s.run.CURDAT = date;
        s.soil.SW[0] = sw;
        cereal::HVWIND(units, st, screen);
        return s.control.ENDDAT;
    };
    EXPECT_EQ(day(82300, 0.2f), -99);
    EXPECT_EQ(st.harvestWindow.firstDay, 82310);
    EXPECT_EQ(s.autoMgmt.harv.HLAST, 83305);
    EXPECT_EQ(day(82309, 0.2f), -99);   // before the window
    EXPECT_EQ(day(82310, 0.29f), -99);  // too wet
    EXPECT_EQ(day(82311, 0.2f), 82311);
    EXPECT_EQ(s.run.STGDAT[19], 82311);
    EXPECT_EQ(screen.str(), "");
    // Past the last day the harvest is forced, with the message.
    EXPECT_EQ(day(83306, 0.29f), 83306);
    EXPECT_EQ(screen.str(),
              "\n          Conditions not met during defined window for\n"
              "          harvesting between DAY  82310 and DAY  83305\n\n");
}

// A harvest method the windows do not know shows its lines and is a keyed
// error (the run does not end as if it had succeeded).
TEST(CerealWindows, UnknownHarvestMethod) {
    cereal::State st = field(82100, 0.2f);
    st.sim.names.HARVS = 'X';
    EXPECT_KEYED(
        {
            fortio::Units units;
            cereal::HVWIND(units, st);
        },
        "\n   An incorrect code for harvest was written\n"
        "   into the simulation control file; you will have\n"
        "   to stop and correct\n(.|\n)*Error key: HRVWIN");
}
