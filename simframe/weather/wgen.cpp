/*
 * Generates a day's radiation, temperatures, rain and PAR from monthly statistics and a random
 * number stream. WGEN loads the tables and resets the state on the start date, then on later dates
 * moves the interpolation month on. WGDPAR turns the tables into the day's parameters, and WGDAY
 * draws the weather from them. The seeds, yesterday's wetness, the residuals and the month
 * position persist in WGNSTA, so days must be requested one by one in date order, and any change
 * in the number or order of draws alters the later weather.
 */
#include "simframe/weather/wgen.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "simframe/core/dates.hpp"

namespace simframe {
namespace {

// Marks a value to be generated. It is compared exactly, so callers must store precisely this
// number, as WEATHR does.
constexpr float kMissing = -99.0f;

// Lag-0 and lag-1 matrices of the residual process (rows and columns in the
// order TMAX, TMIN, SRAD): x = A e + B x_previous.
constexpr float kA[3][3] = {
    {0.781f, 0.0f, 0.0f}, {0.328f, 0.637f, 0.0f}, {0.238f, -0.341f, 0.873f}};
constexpr float kB[3][3] = {
    {0.567f, 0.086f, -0.002f}, {0.253f, 0.504f, -0.050f}, {-0.006f, -0.039f, 0.244f}};

// A standard normal number from two uniform ones, redrawn beyond 2.5.
float normal(std::array<int32_t, 4>& seeds) {
    while (true) {
        const float u1 = UNIRND(seeds);
        const float u2 = UNIRND(seeds);
        const float e = std::sqrt(-2.0f * std::log(u1)) * std::cos(6.28318f * u2);
        // A u1 of 0 makes e infinite, which fails this test and is redrawn as well.
        if (std::fabs(e) <= 2.5f) return e;
    }
}

// A gamma-distributed rain amount of shape a (below 1) and scale b: a beta
// variate drawn by rejection times an exponential one.
float gammaRain(std::array<int32_t, 4>& seeds, float a, float b) {
    // The shape must stay below 1, or eb divides by zero or turns negative; WGDPAR caps it at
    // 0.998.
    const float ea = 1.0f / a;
    const float eb = 1.0f / (1.0f - a);
    // At u1 = t1 the power u1^ea is exp(-18.42), about 1e-8; smaller results count as 0.
    const float t1 = std::exp(-18.42f / ea);  // below these the powers underflow
    const float t2 = std::exp(-18.42f / eb);
    float s1, s2;
    do {
        const float u1 = UNIRND(seeds);
        const float u2 = UNIRND(seeds);
        s1 = u1 <= t1 ? 0.0f : std::pow(u1, ea);
        s2 = u2 <= t2 ? 0.0f : std::pow(u2, eb);
        // A pair that underflows on both sides has no ratio: draw again.
    } while (s1 + s2 > 1.0f || s1 + s2 == 0.0f);
    const float z = s1 / (s1 + s2);
    const float u3 = UNIRND(seeds);
    // The floor of 0.1 keeps a wet day's rain above 0, which WGDAY relies on to tell wet from dry.
    return std::max(-z * std::log(u3) * b, 0.1f);
}

// The interpolation month set or moved on: its middle day and the last day
// of the month before it.
void setMonth(WGNSTA& g, int32_t year, int32_t month) {
    g.MONTH = month;
    g.MIDDAT = YDJOIN(year, MONMID(year, month));
    g.ENDDAT =
        month == 1 ? YDJOIN(year - 1, MONEND(year - 1, 12)) : YDJOIN(year, MONEND(year, month - 1));
    // 0 means the day still lies in the calendar month before MONTH; WGEN sets 1 once ENDDAT has
    // passed.
    g.NEWMON = 0;
}

// Decides whether the seeds are set anew; otherwise the stream goes on from the seeds already
// held.
bool firstSeasonOrRun(const WgenCall& c) {
    const std::string_view fresh = "IANGS", carried = "QF";
    return (fresh.find(c.RNMODE) != std::string_view::npos && c.SEASON == 1) ||
           (carried.find(c.RNMODE) != std::string_view::npos && c.RUNNO == 1);
}

}  // namespace

// Multiplies a ten-digit number by 100003 modulo 10^10 and returns it as a fraction of 10^10. The
// digits are held in groups of 3, 2, 3 and 2, lowest first, so that the products fit 32 bits. From
// {1, 0, 0, 0} the groups become {3, 0, 1, 0}, which is 100003, and the result is about 0.00001.
float UNIRND(std::array<int32_t, 4>& l) {
    // The upper groups come first because they need the old values of the lower ones.
    l[3] = 3 * l[3] + l[1];
    l[2] = 3 * l[2] + l[0];
    l[1] = 3 * l[1];
    l[0] = 3 * l[0];
    int32_t i = l[0] / 1000;
    l[0] = l[0] - 1000 * i;
    l[1] = l[1] + i;
    i = l[1] / 100;
    l[1] = l[1] - 100 * i;
    l[2] = l[2] + i;
    i = l[2] / 1000;
    l[2] = l[2] - 1000 * i;
    l[3] = l[3] + i;
    i = l[3] / 100;
    // The carry out of the top group is dropped, which is the modulo.
    l[3] = l[3] - 100 * i;
    return (((static_cast<float>(l[0]) * 0.001f + static_cast<float>(l[1])) * 0.01f +
             static_cast<float>(l[2])) *
                0.001f +
            static_cast<float>(l[3])) *
           0.01f;
}

void setSeeds(int32_t rseed, std::array<int32_t, 4>& seeds) {
    seeds = {rseed > 0 ? rseed : 2510, 7692, 2456, 3765};
}

// Adding range before the second remainder handles values below lo: for 0 in 1..12, -1 % 12 is -1,
// then 11, giving 12.
int32_t CYCWRP(int32_t value, int32_t lo, int32_t hi) {
    const int32_t range = hi - lo + 1;
    return lo + ((value - lo) % range + range) % range;
}

float AVGN(const float* values, int32_t n) {
    float sum = 0.0f;
    for (int32_t i = 0; i < n; ++i) sum += values[i];
    return sum / static_cast<float>(n);
}

void MONINT(float x, int32_t month, const WgTable& table, WgDayParams& out) {
    const auto& now = table[static_cast<size_t>(month - 1)];
    const auto& before = table[static_cast<size_t>(CYCWRP(month - 1, 1, 12) - 1)];
    float f = x - (static_cast<float>(month) - 1.5f);
    if (f > 12.0f) f -= 12.0f;
    for (size_t j = 0; j < kWgColumns; ++j) out[j] = before[j] + f * (now[j] - before[j]);
}

// The correction is the monthly value less the mean of the interpolated values at the month's two
// ends. With neighbours of 10 around 20 it is 20 - 15 = 5. corr must not be the same object as
// table, since neighbouring rows are read after earlier ones are written.
void MONCOR(const WgTable& table, WgTable& corr) {
    for (size_t i = 0; i < 12; ++i) {
        const auto& prev = table[(i + 11) % 12];
        const auto& next = table[(i + 1) % 12];
        for (size_t j = 0; j < kWgColumns; ++j) {
            corr[i][j] = table[i][j] - 0.25f * (prev[j] + 2.0f * table[i][j] + next[j]);
        }
    }
}

void WGDPAR(int32_t year, int32_t doy, const WgTable& table, const WgTable& corr, int32_t month,
            int32_t newMonth, WgDayParams& par) {
    const float x = static_cast<float>(doy) / static_cast<float>(YRDAYS(year)) * 12.0f;
    MONINT(x, month, table, par);
    // The calendar month of the day.
    const auto k = static_cast<size_t>(CYCWRP(month + newMonth - 1, 1, 12) - 1);
    // With month 2, newMonth 0 picks January's correction and 1 picks February's.
    for (size_t j = 0; j < kWgColumns; ++j) par[j] = par[j] + corr[k][j];
    // The correction can push parameters out of range, so the limits must come after it.
    par[kGammaShape] = std::min(par[kGammaShape], 0.998f);
    par[kGammaScale] = std::max(par[kGammaScale], 1.1f);
    par[kPwetAfterDry] = std::clamp(par[kPwetAfterDry], 0.0f, 1.0f);
    par[kPwetAfterWet] = std::clamp(par[kPwetAfterWet], 0.0f, 1.0f);
}

float EXTRAD(int32_t doy, float lat) {
    const float rad = 0.0174533f;
    const float dec = -23.45f * std::cos(6.28318f * static_cast<float>(doy + 10) / 365.0f);
    const float a = std::sin(lat * rad) * std::sin(dec * rad);
    const float b = std::cos(lat * rad) * std::cos(dec * rad);
    // Beyond the polar circles the ratio can leave -1..1, where asin and the square root below are
    // undefined.
    const float s = std::clamp(a / b, -1.0f, 1.0f);
    const float dayl = 12.0f + 24.0f / 3.14159f * std::asin(s);
    const float integral = 3600.0f * (dayl * a + 7.6394434f * b * std::sqrt(1.0f - s * s));
    const float solarConstant =
        1370.0f * (1.0f + 0.033f * std::cos(6.28318f * static_cast<float>(doy) / 365.0f));
    return solarConstant * integral / 1000000.0f;
}

// Generates only the values that hold kMissing and keeps the others. Rain is settled first because
// the means and deviations of TMAX and SRAD depend on whether the day is wet.
void WGDAY(int32_t doy, std::array<int32_t, 4>& seeds, float lat, const WgDayParams& par,
           int32_t& wetPrev, std::array<float, 3>& resid, float& srad, float& tmax, float& tmin,
           float& rain, float& dayPar) {
    const float rc = EXTRAD(doy, lat);
    const float upper = 0.8f * rc;
    const float lower = 0.2f * upper;

    if (rain == kMissing) {
        const float u = UNIRND(seeds);
        const bool wet = wetPrev == 0 ? u < par[kPwetAfterDry] : u < par[kPwetAfterWet];
        rain = wet ? gammaRain(seeds, par[kGammaShape], par[kGammaScale]) : 0.0f;
    }
    const bool wetToday = rain != 0.0f;

    const float mean[3] = {wetToday ? par[kTmaxWetMean] : par[kTmaxDryMean], par[kTminMean],
                           wetToday ? par[kSradWetMean] : par[kSradDryMean]};
    const float sd[3] = {wetToday ? par[kTmaxWetSd] : par[kTmaxDrySd], par[kTminSd],
                         wetToday ? par[kSradWetSd] : par[kSradDrySd]};
    float* value[3] = {&tmax, &tmin, &srad};
    // Noted before anything is overwritten, since the later steps still need to know which values
    // were given.
    const bool generated[3] = {tmax == kMissing, tmin == kMissing, srad == kMissing};

    if (generated[0] || generated[1] || generated[2]) {
        float e[3];
        // All three normals are drawn even if one value is missing, because the residuals are
        // correlated.
        for (float& ek : e) ek = normal(seeds);
        std::array<float, 3> x{};
        for (size_t i = 0; i < 3; ++i) {
            float sum = 0.0f;
            for (size_t j = 0; j < 3; ++j) sum += kA[i][j] * e[j];
            for (size_t j = 0; j < 3; ++j) sum += kB[i][j] * resid[j];
            x[i] = sum;
        }
        // Stored only after the three sums, which still read yesterday's residuals.
        resid = x;
    }
    for (size_t i = 0; i < 3; ++i) {
        if (generated[i]) {
            *value[i] = mean[i] + resid[i] * sd[i];
        } else {
            // A given value is turned back into its residual, so that tomorrow's draw follows the
            // actual weather.
            resid[i] = sd[i] != 0.0f ? (*value[i] - mean[i]) / sd[i] : 0.0f;
        }
    }
    // The limits are 16% and 80% of the extraterrestrial radiation; the residual keeps its
    // unclamped value.
    if (generated[2]) srad = std::clamp(srad, lower, upper);

    if (dayPar == kMissing) dayPar = 2.0f * srad;
    if (tmin > tmax) std::swap(tmin, tmax);
    wetPrev = wetToday ? 1 : 0;
}

void WGEN(fortio::Units& units, const WgenCall& c, WGNSTA& g, HRDAY& w) {
    int32_t year, doy;
    YDSPLT(c.CURDAT, year, doy);

    if (c.CURDAT == c.SDATE) {
        if (firstSeasonOrRun(c)) setSeeds(c.RSEED, g.SEEDS);
        if (c.method == 'S') {
            SIMMIN(units, c.dir, c.file, w.LAT, w.LONG, g.TABLE, g.CORR);
        } else {
            WGENIN(units, c.dir, c.file, w.LAT, w.LONG, g.TABLE, g.CORR);
        }
        g.WETPRV = 0;
        g.RESID = {0.0f, 0.0f, 0.0f};
        // The first month whose middle is on or after the day; after the
        // middle of December, January of the next year.
        int32_t month = 1;
        while (month <= 12 && MONMID(year, month) < doy) ++month;
        if (month > 12) {
            setMonth(g, year + 1, 1);
        } else {
            setMonth(g, year, month);
        }
    } else if (c.CURDAT > g.MIDDAT) {
        // The year comes from MIDDAT, not CURDAT, as the interpolation month may already lie in
        // the next year.
        const int32_t monthYear = g.MIDDAT / 1000;
        if (g.MONTH == 12) {
            setMonth(g, monthYear + 1, 1);
        } else {
            setMonth(g, monthYear, g.MONTH + 1);
        }
    }
    // From mid-January MONTH is 2 and ENDDAT is 31 January; on 1 February NEWMON becomes 1 and
    // ENDDAT moves to the end of February.
    if (c.CURDAT > g.ENDDAT) {
        g.NEWMON = 1;
        const int32_t monthYear = g.MIDDAT / 1000;
        g.ENDDAT = YDJOIN(monthYear, MONEND(monthYear, g.MONTH));
    }

    WgDayParams par{};
    WGDPAR(year, doy, g.TABLE, g.CORR, g.MONTH, g.NEWMON, par);
    WGDAY(doy, g.SEEDS, w.LAT, par, g.WETPRV, g.RESID, w.SRAD, w.TMAX, w.TMIN, w.RAIN, w.PAR);
    w.DEW = w.TMIN + 2.0f;
    w.WIND = 86.4f;
}

}  // namespace simframe
