// The day's irrigation by each irrigation method.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "simframe/soil/irrig.hpp"

using namespace simframe;

namespace {

// Serves both as the planting date passed to IRRDAY and as day 0 for the days after planting.
constexpr int32_t kPlanting = 91130;

// Keeps the entries in the order given and does not sort them, which the test of an unordered
// schedule relies on. The first number is a date or a count of days after planting, depending on
// the method it is used with. The list must not be longer than IrrSchedule::kSize.
IrrSchedule schedule(const std::vector<std::pair<int32_t, float>>& entries) {
    IrrSchedule s;
    for (const auto& [date, amount] : entries) {
        s.IDATE[static_cast<size_t>(s.count)] = date;
        s.IRVAL[static_cast<size_t>(s.count)] = amount;
        ++s.count;
    }
    return s;
}

// One day of irrigation and what it leaves.
struct Day {
    // The cases below fill these members by position, so a new member belongs at the end.
    char method;
    int32_t curdat;
    IrrSchedule sched;
    float ireff = 1.0f;
    float awfrac = 1.0f;  // yesterday's available-water fraction
    float awdef = 0.0f;   // yesterday's deficit, cm
    // With -99 there is no maturity date yet, and automatic irrigation is not cut off by one.
    int32_t hmtdat = -99;
    float iramt = 25.0f;
    int32_t nirapp = 0;
};
struct Result {
    float irramt;  // water entering the soil
    int32_t nirapp;
    // Water applied before the efficiency is taken off: 50 mm at 0.8 counts as 50 here and as 40
    // in irramt.
    float irrcum;
    IrrSchedule sched;
};

// Works on its own copy of the day, so a case can be used again unchanged. IRRDAY updates the
// count, the schedule and the sum in place, and the sum starts at 0, so it holds this day's water
// alone.
Result irrigate(Day d) {
    float irrcum = 0.0f;
    // Plain subtraction of dates holds only within one year: 91160 less 91130 is 30 days, but
    // across a year's end the result would be wrong.
    const int32_t dap = d.curdat - kPlanting;
    // The 50 is the threshold in percent, while awfrac is a fraction, so 0.5 lies exactly on it.
    const float amount = IRRDAY(d.method, d.curdat, d.sched, d.nirapp, d.ireff, kPlanting, d.hmtdat,
                                d.awfrac, 50.0f, d.awdef, irrcum, d.iramt, dap);
    return {amount, d.nirapp, irrcum, d.sched};
}

}  // namespace

TEST(Irrigation, EachMethod) {
    const IrrSchedule dated = schedule({{91140, 30.0f}, {91150, 0.01f}, {91160, 50.0f}});
    // Entry 30 is met on 91160, 30 days after planting.
    const IrrSchedule byDap = schedule({{10, 30.0f}, {30, 40.0f}});
    struct Case {
        const char* what;
        Day day;
        float irramt, irrcum;
        int32_t nirapp;
    };
    // A refill is the deficit in mm plus 5: 2.5 cm gives 25 + 5 = 30 mm, of which 24 enter the
    // soil at an efficiency of 0.8. The threshold itself still triggers irrigation, so 0.5 applies
    // water and 0.51 does not. The planting date is inside the automatic period and the maturity
    // date outside it. P and W follow their schedule up to its last date and turn automatic only
    // after that, P with a refill and W with the fixed amount; with no schedule at all they apply
    // nothing.
    const std::vector<Case> cases = {
        {"R on a scheduled date", {'R', 91140, dated}, 30.0f, 30.0f, 1},
        {"R between dates", {'R', 91145, dated}, 0.0f, 0.0f, 0},
        {"R with 0.01 mm on the day", {'R', 91150, dated}, 0.0f, 0.0f, 0},
        {"R, efficiency 0.8 of 50 mm", {'R', 91160, dated, 0.8f}, 40.0f, 50.0f, 1},
        {"R, no schedule", {'R', 91140, IrrSchedule{}}, 0.0f, 0.0f, 0},
        {"D by days after planting", {'D', kPlanting + 30, byDap}, 40.0f, 40.0f, 1},
        {"D on a calendar date that is no day number", {'D', 91140, dated}, 0.0f, 0.0f, 0},
        {"A below the threshold: refill + 5 mm",
         {'A', 91170, {}, 1.0f, 0.3f, 2.5f},
         30.0f,
         30.0f,
         1},
        {"A exactly at the threshold", {'A', 91170, {}, 1.0f, 0.5f, 2.0f}, 25.0f, 25.0f, 1},
        {"A above the threshold", {'A', 91170, {}, 1.0f, 0.51f, 2.0f}, 0.0f, 0.0f, 0},
        {"A on the planting date", {'A', kPlanting, {}, 1.0f, 0.2f, 1.0f}, 15.0f, 15.0f, 1},
        {"A the day before planting", {'A', kPlanting - 1, {}, 1.0f, 0.2f, 1.0f}, 0.0f, 0.0f, 0},
        {"A the day before maturity", {'A', 91249, {}, 1.0f, 0.2f, 1.0f, 91250}, 15.0f, 15.0f, 1},
        {"A on the maturity date", {'A', 91250, {}, 1.0f, 0.2f, 1.0f, 91250}, 0.0f, 0.0f, 0},
        {"A with 0.8 efficiency", {'A', 91170, {}, 0.8f, 0.3f, 2.5f}, 24.0f, 30.0f, 1},
        {"F fixed amount", {'F', 91170, {}, 1.0f, 0.3f, 2.5f}, 25.0f, 25.0f, 1},
        {"F with no amount", {'F', 91170, {}, 1.0f, 0.3f, 2.5f, -99, 0.0f}, 0.0f, 0.0f, 0},
        {"F with a missing amount", {'F', 91170, {}, 1.0f, 0.3f, 2.5f, -99, -99.0f}, 0.0f, 0.0f, 0},
        {"P on a scheduled date", {'P', 91140, dated, 1.0f, 0.1f, 3.0f}, 30.0f, 30.0f, 1},
        {"P unscheduled, schedule not over", {'P', 91155, dated, 1.0f, 0.1f, 3.0f}, 0.0f, 0.0f, 0},
        {"P on the last scheduled date", {'P', 91160, dated, 1.0f, 0.1f, 3.0f}, 50.0f, 50.0f, 1},
        {"P after the schedule: refill", {'P', 91161, dated, 1.0f, 0.1f, 3.0f}, 35.0f, 35.0f, 1},
        {"W after the schedule: fixed", {'W', 91161, dated, 1.0f, 0.1f, 3.0f}, 25.0f, 25.0f, 1},
        {"W after the schedule, wet soil", {'W', 91161, dated, 1.0f, 0.9f, 0.0f}, 0.0f, 0.0f, 0},
        {"P, no schedule", {'P', 91161, IrrSchedule{}, 1.0f, 0.1f, 3.0f}, 0.0f, 0.0f, 0},
        {"efficiency 0 counts as 1", {'R', 91160, dated, 0.0f}, 50.0f, 50.0f, 1},
        {"efficiency missing counts as 1", {'R', 91160, dated, -99.0f}, 50.0f, 50.0f, 1},
        {"rainfed", {'N', 91140, dated, 1.0f, 0.0f, 5.0f}, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        const Result r = irrigate(c.day);
        EXPECT_FLOAT_EQ(r.irramt, c.irramt) << c.what;
        EXPECT_FLOAT_EQ(r.irrcum, c.irrcum) << c.what;
        EXPECT_EQ(r.nirapp, c.nirapp) << c.what;
    }
    // The method letters are case-sensitive, and a blank or null letter means no irrigation.
    EXPECT_TRUE(irrigates('A') && irrigates('W') && irrigates('D'));
    EXPECT_FALSE(irrigates('N') || irrigates(' ') || irrigates('\0') || irrigates('a'));
}

TEST(Irrigation, AutomaticIrrigationsAreWrittenAfterTheAppliedOnes) {
    // Two applied already: today's refill is the third entry.
    Day d{'A', 91170, schedule({{91140, 30.0f}, {91150, 20.0f}}), 1.0f, 0.2f, 2.0f};
    // The count of applied irrigations picks the place to write, so with 2 applied the entry goes
    // to index 2, behind the scheduled ones. Its amount is 2.0 cm, or 20 mm, plus 5.
    d.nirapp = 2;
    const Result r = irrigate(d);
    EXPECT_EQ(r.nirapp, 3);
    EXPECT_EQ(r.sched.IDATE[2], 91170);
    EXPECT_FLOAT_EQ(r.sched.IRVAL[2], 25.0f);
    EXPECT_EQ(r.sched.count, 2);  // the scheduled count is the reader's

    // A fixed amount of 0 applies nothing, but the day is written down.
    Day f{'F', 91171, IrrSchedule{}, 1.0f, 0.2f, 2.0f, -99, 0.0f};
    const Result z = irrigate(f);
    // The count stays at 0 although entry 0 has been filled.
    EXPECT_EQ(z.nirapp, 0);
    EXPECT_EQ(z.sched.IDATE[0], 91171);
    EXPECT_FLOAT_EQ(z.sched.IRVAL[0], 0.0f);
}

TEST(Irrigation, ScheduleOutOfOrderLosesTheLaterEntries) {
    // The search ends at the first entry later than the day.
    const IrrSchedule unsorted = schedule({{91150, 30.0f}, {91140, 20.0f}});
    // On 91150 the first entry matches at once. On 91140 that same entry is already later than the
    // day, so the 20 mm behind it are not reached.
    EXPECT_FLOAT_EQ(irrigate({'R', 91150, unsorted}).irramt, 30.0f);
    EXPECT_FLOAT_EQ(irrigate({'R', 91140, unsorted}).irramt, 0.0f);
}

TEST(Irrigation, MoreAutomaticIrrigationsThanTheListHoldsIsKeyed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Day d{'A', 91200, IrrSchedule{}, 1.0f, 0.1f, 3.0f};
    // With 149 applied, today's entry takes index 149, the last one in the list.
    d.nirapp = IrrSchedule::kSize - 1;
    EXPECT_EQ(irrigate(d).nirapp, IrrSchedule::kSize);  // the 150th still fits
    d.nirapp = IrrSchedule::kSize;
    // One more would need index 150, beyond the end, so the run must stop with code 99. The
    // pattern lets other lines stand between the message and the error key.
    EXPECT_EXIT(
        {
            if (!std::freopen("/dev/null", "r", stdin)) std::abort();
            ::dup2(2, 1);
            irrigate(d);
        },
        testing::ExitedWithCode(99), "150 irrigations(.|\n)*Error key: IRRDAY");
}
