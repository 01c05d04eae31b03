// The weather generator: its random number source, the climate file
// readers, the month bookkeeping and the statistics of generated weather.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

#include "fortio/fortio.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/weather/wgen.hpp"

using namespace simframe;
namespace fs = std::filesystem;

namespace {

using Seeds = std::array<int32_t, 4>;

// The four digit groups as one number: L1 + 10^3 L2 + 10^5 L3 + 10^8 L4.
int64_t composite(const Seeds& l) {
    // The seeds a run starts from may be wider than their digit groups, so the sum is reduced to
    // its last ten digits. The default seeds {2510, 7692, 2456, 3765} sum to 376753294510, which
    // gives N = 6753294510.
    const int64_t m = 10000000000LL;
    return (l[0] + 1000LL * l[1] + 100000LL * l[2] + 100000000LL * l[3]) % m;
}

// One month of the generator section: dry and wet radiation, dry and wet
// maximum temperature, minimum temperature, then shape, rainfall total,
// P(wet after dry) and wet days.
struct WgenMonth {
    // Columns 0 to 9 are pairs of mean and standard deviation and pass into the generator's table
    // as they stand. Columns 10 to 13 are the shape, the total, P(wet after dry) and the wet days,
    // from which the gamma scale and P(wet after wet) are worked out.
    float v[14];
};

// In a month of 31 days these values give 80 / 9 = 8.89 of rain on a wet day, a gamma scale of
// 8.89 / 0.75 = 11.85 and P(wet after wet) = 1 - (22/31) * 0.25 / (9/31) = 0.389.
constexpr WgenMonth kTemperate{
    {20.0f, 4.0f, 12.0f, 5.0f, 25.0f, 4.0f, 21.0f, 4.0f, 12.0f, 3.0f, 0.75f, 80.0f, 0.25f, 9.0f}};

// The columns matter: the month fills six places and the first value sits right-aligned in places
// 8 to 12. ClimateFileErrorsAreKeyed finds and overwrites a value by these positions.
std::string wgenLine(int month, const WgenMonth& m) {
    return fortio::fmt("(I6,10(1X,F5.1),1X,F5.3,1X,F5.0,1X,F5.3,1X,F5.0)", month, m.v[0], m.v[1],
                       m.v[2], m.v[3], m.v[4], m.v[5], m.v[6], m.v[7], m.v[8], m.v[9], m.v[10],
                       m.v[11], m.v[12], m.v[13]);
}

// climate() writes a small climate file into the scratch directory and generate() drives WGEN day
// by day over such a file or over the sample tree's VRKL.CLI, whose path is in sample_.
class WgenTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        GTEST_FLAG_SET(death_test_style, "fast");
        sample_ = (vortatest::sourceRoot() / "data" / "VORTA35" / "WEATHER" / "VRKL.CLI").string();
    }

    // A climate file of twelve generator lines (and no monthly means).
    std::string climate(const std::vector<WgenMonth>& months, size_t lines = 12) {
        // The name is fixed, so a second call in the same test replaces the first file.
        const std::string path = (dir_ / "TEST.CLI").string();
        std::ofstream out(path);
        out << "*CLIMATE : TEST\n@ INSI      LAT     LONG\n  TEST   38.250  -91.500\n\n"
            << "*WGEN PARAMETERS\n@MONTH SRDM  SRDS ...\n";
        for (size_t i = 0; i < lines; ++i)
            out << wgenLine(int(i + 1), months[i % months.size()]) << "\n";
        return path;
    }

    // Generates n days from sdate with a climate file; calls `each` after
    // every day with the date, the generator state and the day's weather.
    template <typename F>
    void generate(const std::string& file, int32_t sdate, int32_t n, F each, char method = 'W',
                  WGNSTA* g = nullptr) {
        // A fresh state is used for each call unless the caller passes its own to inspect after
        // the run. Within a call the same state goes to every day, as the seeds and the month
        // bookkeeping carry over from one day to the next.
        WGNSTA own;
        WGNSTA& gen = g ? *g : own;
        HRDAY w;
        for (int32_t d = sdate; n-- > 0; d = DAYADD(d, 1)) {
            // The same w serves the whole loop, so these values are set back to -99 each day;
            // otherwise a value left from the day before could pass for a generated one.
            w.SRAD = w.TMAX = w.TMIN = w.RAIN = w.PAR = -99.0f;
            // The seed is 2150, d the current day and sdate the first day, in season 1 of run 1
            // with run mode 'N'.
            WGEN(units_, {"", file, method, 2150, d, sdate, 1, 1, 'N'}, gen, w);
            each(d, gen, w);
        }
    }

    std::string sample_;
    fortio::Units units_;
};

}  // namespace

TEST(Unirnd, WorkedValuesAndSeeds) {
    Seeds l = {2510, 7692, 2456, 3765};
    // The seeds stand for N = 6753294510. Multiplied by 100003 and cut to ten digits this gives
    // 9710883530, hence 0.9710884, and its digits split from the right into 530, 83, 108 and 97.
    EXPECT_FLOAT_EQ(UNIRND(l), 0.9710884f);
    EXPECT_EQ(l, (Seeds{530, 83, 108, 97}));
    EXPECT_FLOAT_EQ(UNIRND(l), 0.7485651f);
    EXPECT_FLOAT_EQ(UNIRND(l), 0.7515952f);
    Seeds s;
    // A seed of zero or below keeps the default 2510 in the first place, and a positive one
    // replaces that place alone. The 2150 below is a given seed, not the default.
    setSeeds(0, s);
    EXPECT_EQ(s, (Seeds{2510, 7692, 2456, 3765}));
    setSeeds(-5, s);
    EXPECT_EQ(s[0], 2510);
    setSeeds(2150, s);
    EXPECT_EQ(s, (Seeds{2150, 7692, 2456, 3765}));
}

// The digit arithmetic of the four seeds is N <- 100003 N mod 10^10, and
// the result is N / 10^10.
TEST(Unirnd, IsAMultiplicativeCongruentialGenerator) {
    const int64_t m = 10000000000LL;
    for (int32_t rseed : {0, 1, 2150, 99999}) {
        Seeds l;
        setSeeds(rseed, l);
        int64_t n = composite(l);
        double sum = 0.0;
        const int draws = 1000000;
        for (int i = 0; i < draws; ++i) {
            // The product stays below about 10^15, so it fits in 64 bits and the reference
            // sequence is exact.
            n = n * 100003 % m;
            const float u = UNIRND(l);
            // Comparing the whole state after each draw catches a lost carry between digit groups
            // at the draw where it happens, and the assertion stops the loop there.
            ASSERT_EQ(composite(l), n) << rseed << " draw " << i;
            // After a draw the groups hold three, two, three and two digits, so each N has just
            // one set of seeds, unlike the wider starting seeds.
            ASSERT_TRUE(l[0] < 1000 && l[1] < 100 && l[2] < 1000 && l[3] < 100);
            ASSERT_NEAR(u, static_cast<double>(n) / static_cast<double>(m), 1e-6);
            sum += u;
        }
        // The mean of a million uniform draws has a standard deviation of about 0.0003, so 0.002
        // leaves ample room.
        EXPECT_NEAR(sum / draws, 0.5, 0.002);
    }
}

TEST_F(WgenTest, SeedsOfTheFirstSeasonOrRun) {
    struct Case {
        char rnmode;
        int32_t season, runno;
        bool reset;
    };
    const std::string file = climate({kTemperate});
    // Season 1 resets the seeds in modes I, A and G, even in run 3 for A, while later seasons of N
    // and S keep them. Modes Q and F go by the run instead: F resets in season 2 of run 1 but not
    // in season 1 of run 4.
    for (const Case c : {Case{'I', 1, 1, true}, Case{'A', 1, 3, true}, Case{'G', 1, 1, true},
                         Case{'N', 2, 1, false}, Case{'S', 3, 1, false}, Case{'Q', 1, 1, true},
                         Case{'Q', 1, 2, false}, Case{'F', 2, 1, true}, Case{'F', 1, 4, false}}) {
        HRDAY day[2];
        // Two generators start from different seeds and make the same day. Equal weather means
        // that WGEN replaced both sets of seeds; different weather means that it went on from the
        // seeds it was given.
        Seeds start[2] = {{11, 22, 33, 44}, {55, 66, 77, 88}};
        for (int k = 0; k < 2; ++k) {
            WGNSTA g;
            g.SEEDS = start[k];
            day[k].SRAD = day[k].TMAX = day[k].TMIN = day[k].RAIN = day[k].PAR = -99.0f;
            WGEN(units_, {"", file, 'W', 0, 91130, 91130, c.season, c.runno, c.rnmode}, g, day[k]);
        }
        EXPECT_EQ(day[0] == day[1], c.reset) << c.rnmode << " " << c.season << " " << c.runno;
    }
}

TEST_F(WgenTest, SameSeedsSameWeather) {
    std::vector<HRDAY> first, second;
    // The 400 days run from 91130 to 92164, so the comparison also covers the turn of the year.
    generate(sample_, 91130, 400,
             [&](int32_t, const WGNSTA&, const HRDAY& w) { first.push_back(w); });
    generate(sample_, 91130, 400,
             [&](int32_t, const WGNSTA&, const HRDAY& w) { second.push_back(w); });
    EXPECT_EQ(first, second);
}

// Twelve identical months, a hundred years: the wet-day fraction is the
// Markov chain's stationary value, the mean rain of a wet day the gamma
// mean, and the residuals correlate as the generator's matrices imply.
TEST_F(WgenTest, StatisticsOfAHundredYears) {
    const std::string file = climate({kTemperate});
    int64_t daysRun = 0, wetDays = 0;
    double stationary = 0.0, wetRain = 0.0, gammaMean = 0.0;
    double s[3] = {}, ss[3][3] = {};
    int32_t n = 0;
    for (int32_t y = 1; y <= 100; ++y) n += YRDAYS(y);
    generate(file, 1001, n, [&](int32_t d, const WGNSTA& g, const HRDAY& w) {
        int32_t year, doy;
        YDSPLT(d, year, doy);
        WgDayParams par;
        // The day's interpolated parameters are worked out again from the state WGEN left, so the
        // expected values follow the same days as the generated weather.
        WGDPAR(year, doy, g.TABLE, g.CORR, g.MONTH, g.NEWMON, par);
        const double p01 = par[kPwetAfterDry], p11 = par[kPwetAfterWet];
        // In the long run the wet fraction f satisfies f = f p11 + (1 - f) p01, which solves to
        // this ratio. For a 31-day month it is 0.25 / (1 - 0.389 + 0.25) = 0.290, or 9 / 31.
        stationary += p01 / (1.0 - p11 + p01);
        ++daysRun;
        if (w.RAIN > 0.0f) {
            ++wetDays;
            wetRain += w.RAIN;
            // The mean of a gamma distribution is shape times scale. It is summed on wet days
            // alone, so that it is averaged over the same days as the measured rain.
            gammaMean += static_cast<double>(par[kGammaShape]) * par[kGammaScale];
        }
        // First and second moments of the three residuals, taken on dry and wet days alike, for
        // the covariances below.
        for (size_t i = 0; i < 3; ++i) {
            s[i] += g.RESID[i];
            for (size_t j = 0; j < 3; ++j) ss[i][j] += g.RESID[i] * g.RESID[j];
        }
    });
    stationary /= static_cast<double>(daysRun);
    const double wetFraction = static_cast<double>(wetDays) / static_cast<double>(daysRun);
    EXPECT_NEAR(wetFraction, stationary, 0.02);
    // By construction the stationary fraction is the wet days per day.
    EXPECT_NEAR(stationary, 9.0 * 12.0 / 365.25, 0.01);
    gammaMean /= static_cast<double>(wetDays);
    EXPECT_NEAR(gammaMean, 0.75 * (80.0 / 9.0 / 0.75), 1e-3);
    EXPECT_NEAR(wetRain / static_cast<double>(wetDays), gammaMean, 0.05 * gammaMean);

    // Stationary covariance of x = A e + B x': M = A A' + B M B'.
    const double a[3][3] = {{0.781, 0, 0}, {0.328, 0.637, 0}, {0.238, -0.341, 0.873}};
    const double b[3][3] = {
        {0.567, 0.086, -0.002}, {0.253, 0.504, -0.050}, {-0.006, -0.039, 0.244}};
    double cov[3][3] = {};
    // Starting from zero, each pass puts the last covariance through the equation. B shrinks it
    // every time, so 200 passes are enough for it to settle.
    for (int it = 0; it < 200; ++it) {
        double next[3][3] = {};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                for (int k = 0; k < 3; ++k) next[i][j] += a[i][k] * a[j][k];
                for (int k = 0; k < 3; ++k) {
                    for (int l = 0; l < 3; ++l) next[i][j] += b[i][k] * cov[k][l] * b[j][l];
                }
            }
        }
        // The copy waits until `next` is complete, because every element of it is computed from
        // the whole previous covariance.
        std::copy(&next[0][0], &next[0][0] + 9, &cov[0][0]);
    }
    const double count = static_cast<double>(daysRun);
    auto sample = [&](size_t i, size_t j) {
        return ss[i][j] / count - s[i] / count * s[j] / count;
    };
    for (size_t i = 0; i < 3; ++i) {
        for (size_t j = i + 1; j < 3; ++j) {
            // Correlations are compared rather than covariances, so the scale of the residuals
            // drops out. The matrix is symmetric with ones on its diagonal, which leaves the pairs
            // above it to check.
            const double implied = cov[i][j] / std::sqrt(cov[i][i] * cov[j][j]);
            const double measured = sample(i, j) / std::sqrt(sample(i, i) * sample(j, j));
            EXPECT_NEAR(measured, implied, 0.03) << i << "," << j;
        }
    }
}

TEST_F(WgenTest, GeneratorSectionDerivedColumns) {
    std::vector<WgenMonth> months(12, kTemperate);
    // March has 31 days, so the wet fraction is 9 / 31 and P(wet after wet) becomes 1 - (22/31) *
    // 0.225 / (9/31) = 0.45.
    months[2].v[10] = 0.74f, months[2].v[11] = 80.0f, months[2].v[12] = 0.225f,
    months[2].v[13] = 9.0f;
    months[4].v[10] = 1.5f;    // shape above its limit
    months[5].v[10] = 0.001f;  // below it
    months[6].v[13] = 0.0f;    // no wet days
    months[7].v[11] = 0.0f;    // no rain
    // September has 30 days and a wet fraction of 0.3, so the formula gives 1 - 0.7 * 0.9 / 0.3 =
    // -1.1, which is raised to 0.
    months[8].v[12] = 0.9f;    // P(wet after wet) would be negative
    WgTable table{}, corr{};
    float lat = 0.0f, lon = 0.0f;
    WGENIN(units_, "", climate(months), lat, lon, table, corr);
    EXPECT_FLOAT_EQ(lat, 38.25f);
    EXPECT_FLOAT_EQ(lon, -91.5f);
    for (size_t j = 0; j < 10; ++j) EXPECT_FLOAT_EQ(table[0][j], kTemperate.v[j]);
    const float pw = 9.0f / 31.0f;
    EXPECT_FLOAT_EQ(table[2][kGammaShape], 0.74f);
    EXPECT_NEAR(table[2][kGammaScale], 80.0f / 9.0f / 0.74f, 1e-4f);
    EXPECT_FLOAT_EQ(table[2][kPwetAfterDry], 0.225f);
    EXPECT_NEAR(table[2][kPwetAfterWet], 1.0f - (1.0f - pw) * 0.225f / pw, 1e-6f);
    EXPECT_NEAR(table[1][kPwetAfterWet], 1.0f - (1.0f - 9.0f / 28.0f) * 0.25f / (9.0f / 28.0f),
                1e-6f);
    EXPECT_FLOAT_EQ(table[4][kGammaShape], 0.998f);
    EXPECT_FLOAT_EQ(table[5][kGammaShape], 0.01f);
    // With no wet days or no rain the scale and P(wet after wet) would need a division by zero or
    // have no meaning, so such a month gets a fixed shape of 0.44 and zeros for the rest.
    for (size_t m : {6u, 7u}) {
        EXPECT_FLOAT_EQ(table[m][kGammaShape], 0.44f);
        EXPECT_FLOAT_EQ(table[m][kGammaScale], 0.0f);
        EXPECT_FLOAT_EQ(table[m][kPwetAfterDry], 0.0f);
        EXPECT_FLOAT_EQ(table[m][kPwetAfterWet], 0.0f);
    }
    EXPECT_FLOAT_EQ(table[8][kPwetAfterWet], 0.0f);
    // Identical neighbours need no correction.
    for (size_t j = 0; j < 10; ++j) EXPECT_NEAR(corr[0][j], 0.0f, 1e-5f);
}

TEST_F(WgenTest, DryClimateHasNoRain) {
    WgenMonth dry = kTemperate;
    dry.v[13] = 0.0f;
    float rain = 0.0f;
    generate(climate({dry}), 91001, 3 * 365,
             [&](int32_t, const WGNSTA&, const HRDAY& w) { rain += w.RAIN; });
    // An exact comparison holds because a sum of zeros is exact, and a day left at -99 would show
    // as a negative total.
    EXPECT_EQ(rain, 0.0f);
}

TEST_F(WgenTest, MonthlyMeansFromTheMonthlySection) {
    WgTable table{}, corr{};
    float lat = 0.0f, lon = 0.0f;
    SIMMIN(units_, "", sample_, lat, lon, table, corr);
    EXPECT_FLOAT_EQ(lat, 38.25f);
    const float tmin[12] = {-5.5f, -3.4f, 1.6f,  7.6f, 12.8f, 17.9f,
                            20.3f, 19.0f, 14.3f, 7.9f, 1.9f,  -3.0f};
    const float tmax[12] = {4.5f,  7.4f,  13.6f, 20.0f, 24.9f, 29.8f,
                            32.2f, 31.2f, 26.9f, 20.6f, 12.5f, 6.4f};
    const float wet[12] = {7, 7, 9, 10, 11, 10, 9, 8, 8, 8, 8, 7};
    const float mdays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::array<float, 12> tx{};
    float pwMean = 0.0f;
    for (size_t i = 0; i < 12; ++i) {
        tx[i] = tmax[i];
        // The year's mean wet fraction, about 0.28 here, with February at 28 days. Each month has
        // equal weight, whatever its length.
        pwMean += wet[i] / mdays[i] / 12.0f;
    }
    // The dry and wet means come from the smooth yearly curve and not from each month's own value,
    // so the check below compares with the fitted curve.
    const Harmonic th = HARFIT(tx);
    for (size_t i = 0; i < 12; ++i) {
        const auto& r = table[i];
        EXPECT_FLOAT_EQ(r[kTminMean], tmin[i]);
        // The spread narrows as the month gets warmer: 5.915 at -5.5 degrees in January and 2.561
        // at 20.3 in July. The floor of 0.5 keeps it positive in a very hot month.
        EXPECT_FLOAT_EQ(r[kTminSd], std::max(5.2f - 0.13f * tmin[i], 0.5f));
        EXPECT_FLOAT_EQ(r[kTmaxDrySd], std::max(5.8f - 0.09f * r[kTmaxDryMean], 0.5f));
        EXPECT_NEAR(r[kPwetAfterDry], 0.75f * wet[i] / mdays[i], 1e-6f);
        EXPECT_GT(r[kSradDryMean], r[kSradWetMean]);
        EXPECT_GT(r[kTmaxDryMean], r[kTmaxWetMean]);
        EXPECT_TRUE(r[kGammaShape] >= 0.01f && r[kGammaShape] <= 0.998f);
        // Dry and wet days average to the harmonic of the monthly means.
        const float mean = (1.0f - pwMean) * r[kTmaxDryMean] + pwMean * r[kTmaxWetMean];
        EXPECT_NEAR(mean, HAREVL(th, int32_t(i + 1)), 1e-3f) << i;
    }
}

TEST(Harmonics, FitRecoversTheCurve) {
    // The phases lie in different quadrants of the circle, so a fit that loses the sign of the
    // sine or cosine term fails. Months are sampled at their middles, i + 0.5, with pi / 6 to a
    // month.
    for (float phase : {0.3f, 3.5f, 5.9f}) {
        std::array<float, 12> m{};
        for (int i = 0; i < 12; ++i)
            m[i] = 15.0f + 8.0f * std::cos((static_cast<float>(i) + 0.5f) * 0.5235984f - phase);
        const Harmonic h = HARFIT(m);
        EXPECT_NEAR(h.mean, 15.0f, 1e-4f);
        EXPECT_NEAR(h.amplitude, 8.0f, 1e-3f);
        EXPECT_NEAR(h.phase, phase, 1e-3f);
        for (int i = 0; i < 12; ++i) EXPECT_NEAR(HAREVL(h, i + 1), m[i], 1e-3f);
    }
    EXPECT_EQ(CYCWRP(0, 1, 12), 12);
    EXPECT_EQ(CYCWRP(13, 1, 12), 1);
    EXPECT_EQ(CYCWRP(7, 1, 12), 7);
    const float v[] = {1.0f, 2.0f, 6.0f, 100.0f};
    // The mean of the first three values, 9 / 3; the 100 lies past the count and must not enter.
    EXPECT_FLOAT_EQ(AVGN(v, 3), 3.0f);
}

// The interpolation month and the new-month flag give the calendar month of
// every day, from any start; after the middle of December the interpolation
// runs from December to January of the next year.
TEST_F(WgenTest, MonthBookkeeping) {
    // The starts include New Year's Day, a day past the middle of December and two days in the
    // leap year 1992. Each run of 500 days crosses the end of a year.
    for (int32_t sdate : {91001, 91130, 91355, 92001, 92200}) {
        generate(sample_, sdate, 500, [&](int32_t d, const WGNSTA& g, const HRDAY&) {
            int32_t year, doy;
            YDSPLT(d, year, doy);
            int32_t month = 1;
            while (MONEND(year, month) < doy) ++month;
            // With NEWMON 1 the calendar month is MONTH itself, with NEWMON 0 the one before it.
            // On 91355 MONTH is 1 and NEWMON 0, and the resulting 0 wraps to 12.
            ASSERT_EQ(CYCWRP(g.MONTH + g.NEWMON - 1, 1, 12), month) << d;
            ASSERT_GE(g.MIDDAT, d) << d;  // the middle of the interpolation month is ahead
        });
    }
    WGNSTA g;
    generate(
        sample_, 91355, 1, [](int32_t, const WGNSTA&, const HRDAY&) {}, 'W', &g);
    EXPECT_EQ(g.MONTH, 1);
    EXPECT_EQ(g.MIDDAT, 92016);
    EXPECT_EQ(g.NEWMON, 0);
    WgTable t{};
    t[11][kTminMean] = 0.0f;
    t[0][kTminMean] = 12.0f;
    WgDayParams p{};
    // x is 11.638 months into the year. December's middle is at 11.5 and January's at 12.5, so the
    // day lies 0.138 of the way between them and the value is 12 * 0.138 = 1.66.
    const float x = 354.0f / 365.0f * 12.0f;  // 20 December
    MONINT(x, 1, t, p);
    EXPECT_NEAR(p[kTminMean], 12.0f * (x + 0.5f - 12.0f), 1e-4f);
}

TEST_F(WgenTest, RadiationWithinItsLimits) {
    int low = 0, high = 0;
    generate(sample_, 91001, 3 * 365, [&](int32_t d, const WGNSTA&, const HRDAY& w) {
        // EXTRAD gives the reference from which both limits are taken, 0.16 and 0.8 of it. The
        // factors next to 1 in the checks allow for float rounding when a value sits exactly on a
        // limit.
        const float rc = EXTRAD(d % 1000, w.LAT);
        ASSERT_LE(w.SRAD, 0.8f * rc * 1.000001f) << d;
        ASSERT_GE(w.SRAD, 0.16f * rc * 0.999999f) << d;
        if (w.SRAD < 0.161f * rc) ++low;
        if (w.SRAD > 0.799f * rc) ++high;
        ASSERT_GE(w.TMAX, w.TMIN);
        ASSERT_FLOAT_EQ(w.DEW, w.TMIN + 2.0f);
    });
    EXPECT_GT(high, 0);  // the limits are reached, not only respected
}

TEST_F(WgenTest, ClimateFileErrorsAreKeyed) {
    const std::string missing = (dir_ / "NONE.CLI").string();
    EXPECT_KEYED(generate(missing, 91130, 1, [](int32_t, const WGNSTA&, const HRDAY&) {}),
                 "could not be opened(.|\n)*Line:     1   Error key: WGENIN");
    // No *WGEN section; no *MONTH section for the monthly means.
    const std::string noWgen = (dir_ / "NOWGEN.CLI").string();
    std::ofstream(noWgen) << "*CLIMATE\n  TEST   38.250  -91.500\n";
    EXPECT_KEYED(generate(noWgen, 91130, 1, [](int32_t, const WGNSTA&, const HRDAY&) {}),
                 "section line is missing(.|\n)*Error key: WGENIN");
    // Method 'S' reads the monthly means through SIMMIN, and the files from climate() have no such
    // section.
    EXPECT_KEYED(
        generate(
            climate({kTemperate}), 91130, 1, [](int32_t, const WGNSTA&, const HRDAY&) {}, 'S'),
        "section line is missing(.|\n)*Error key: SIMMIN");
    // Eleven months only: the file ends before the twelfth line (line 18).
    EXPECT_KEYED(
        generate(climate({kTemperate}, 11), 91130, 1, [](int32_t, const WGNSTA&, const HRDAY&) {}),
        "file ended before(.|\n)*Line:    18   Error key: WGENIN");
    // An unreadable value in the third month (line 9).
    std::vector<WgenMonth> months(12, kTemperate);
    const std::string bad = climate(months);
    std::string text;
    {
        // The inner block closes the input before the same file is written again.
        std::ifstream in(bad);
        std::stringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    // Adding 1 steps over the newline to the start of March's line. Places 8 to 11 from there hold
    // the digits 20.0 of the first value, so the replacement keeps the line's width and spoils
    // that field alone.
    const size_t third = text.find("\n     3 ") + 1;
    text.replace(third + 8, 4, "1x.0");
    std::ofstream(bad) << text;
    EXPECT_KEYED(generate(bad, 91130, 1, [](int32_t, const WGNSTA&, const HRDAY&) {}),
                 "does not convert(.|\n)*Line:     9   Error key: WGENIN");
}
