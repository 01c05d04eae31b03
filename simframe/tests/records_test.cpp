#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "simframe/output/records.hpp"

using namespace simframe;

// Whole numbers of the record fields: halves round away from zero, and a
// value no field holds becomes the guard of its records (daily or season),
// which prints as asterisks.
TEST(Records, GuardedWholeNumbers) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float v;
        int32_t rounded, truncated;
    };
    const Case cases[] = {
        {2.5f, 3, 2},
        {-2.5f, -3, -2},
        {1234.49f, 1234, 1234},
        {-0.4f, 0, 0},
        {1.0e9f, 1000000000, 1000000000},
        {2.0e9f, kTooWideDaily, kTooWideDaily},
        {-2.0e9f, -kTooWideDaily, -kTooWideDaily},
        {inf, kTooWideDaily, kTooWideDaily},
        {-inf, -kTooWideDaily, -kTooWideDaily},
        {nan, kTooWideDaily, kTooWideDaily},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roundGuarded(c.v), c.rounded) << c.v;
        EXPECT_EQ(truncateGuarded(c.v), c.truncated) << c.v;
        const bool guarded = std::abs(c.rounded) == kTooWideDaily;
        EXPECT_EQ(roundGuarded(c.v, kTooWideSeason),
                  guarded ? (c.rounded < 0 ? -kTooWideSeason : kTooWideSeason) : c.rounded)
            << c.v;
    }
}
