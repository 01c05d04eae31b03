#include <gtest/gtest.h>

#include "vorta/testing.hpp"

#include "simframe/modelinput/runsteps.hpp"

using namespace simframe;

namespace {

class RunStepsTest : public vortatest::ScratchDirTest {};

}  // namespace

// Each of the field's longitude, latitude and elevation that rounds to 0 at
// two decimals takes the station's; the others keep the field's value.
TEST(RunSteps, FieldPlaceTakesTheStationsWhereItRoundsToZero) {
    struct Case {
        float xcrd, ycrd, elev;
        float wantX, wantY, wantElev;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, -91.5f, 38.25f, 250.0f},
        {0.004f, -0.004f, 0.0049f, -91.5f, 38.25f, 250.0f},
        {0.006f, 12.0f, 300.0f, 0.006f, 12.0f, 300.0f},
        {-3.2f, 0.0f, -0.006f, -3.2f, 38.25f, -0.006f},
    };
    for (const auto& c : cases) {
        SimState s;
        s.weather.LONG = -91.5f;
        s.weather.LAT = 38.25f;
        s.weather.ELEV = 250.0f;
        s.field.XCRD = c.xcrd;
        s.field.YCRD = c.ycrd;
        s.field.ELEV = c.elev;
        takeStationPlace(s);
        EXPECT_FLOAT_EQ(s.field.XCRD, c.wantX) << c.xcrd;
        EXPECT_FLOAT_EQ(s.field.YCRD, c.wantY) << c.ycrd;
        EXPECT_FLOAT_EQ(s.field.ELEV, c.wantElev) << c.elev;
    }
}

// Without a carried state, run modes F and Q start from the measured
// initial conditions and call nothing; the other run modes leave the run as
// it is.
TEST_F(RunStepsTest, WithoutTmpDatOnlyRunModesFAndQSetTheInitialConditions) {
    for (const char mode : {'F', 'Q', 'N', 'I', 'A'}) {
        SimState s;
        s.names.RNMODE = mode;
        s.names.INCON = 'x';
        s.run.SDATE = 91130;
        s.run.RUNNO = 3;
        fortio::Units units;
        std::vector<std::string> called;
        restoreCarriedState(units, s, [&](std::string_view n) { called.emplace_back(n); });
        EXPECT_EQ(s.names.INCON, mode == 'F' || mode == 'Q' ? 'M' : 'x') << mode;
        EXPECT_EQ(s.run.SDATE, 91130) << mode;
        EXPECT_EQ(s.run.RUNNO, 3) << mode;
        EXPECT_TRUE(called.empty()) << mode;
    }
}
