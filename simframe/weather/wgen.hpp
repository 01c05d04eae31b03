// The weather generator: daily solar radiation, maximum and minimum
// temperature and rainfall from monthly parameters of a climate file.
//
// Wet and dry days follow a first-order Markov chain, rain amounts a
// two-parameter gamma distribution, and the residuals of the three
// continuous variables a serially and cross-correlated normal process.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "fortio/units.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace simframe {

// Columns of the monthly parameter table (0-based indices).
enum WgColumn : size_t {
    kSradDryMean,
    kSradDrySd,
    kSradWetMean,
    kSradWetSd,
    kTmaxDryMean,
    kTmaxDrySd,
    kTmaxWetMean,
    kTmaxWetSd,
    kTminMean,
    kTminSd,
    kGammaShape,
    kGammaScale,
    kPwetAfterDry,
    kPwetAfterWet,
    kWgColumns
};
using WgDayParams = std::array<float, kWgColumns>;

// The day's arguments of the generator.
struct WgenCall {
    std::string_view dir;   // directory of the climate file (80 characters, DOS text)
    std::string_view file;  // climate file name (12 characters)
    char method = 'W';      // "W" generator section, "S" monthly means
    int32_t RSEED = 0, CURDAT = 0, SDATE = 0, SEASON = 1, RUNNO = 1;
    char RNMODE = 'I';
};

// Generates the day's SRAD, TMAX, TMIN, RAIN and PAR of `w` (those given as
// -99) and sets DEW = TMIN + 2.0 and WIND = 86.4.  On the season's first
// day reads the climate file (which also gives w.LAT and w.LONG) and, in
// the first season or run, sets the seeds.
void WGEN(fortio::Units& units, const WgenCall& call, WGNSTA& g, HRDAY& w);

// Uniform random number in [0, 1) from four seeds of decimal digit groups;
// together they make a multiplicative congruential generator modulo 10^10.
float UNIRND(std::array<int32_t, 4>& seeds);

// The seeds of the first season or run: RSEED (2510 when not above 0),
// 7692, 2456, 3765.
void setSeeds(int32_t rseed, std::array<int32_t, 4>& seeds);

// Climate file readers (file 11): the generator section ("W") or the
// monthly means ("S") into the table and its corrections; both give the
// station's latitude and longitude.
void WGENIN(fortio::Units& units, std::string_view dir, std::string_view file, float& lat,
            float& lon, WgTable& table, WgTable& corr);
void SIMMIN(fortio::Units& units, std::string_view dir, std::string_view file, float& lat,
            float& lon, WgTable& table, WgTable& corr);

// The day's 14 parameters: interpolated between mid-month values, corrected
// for the calendar month and limited.
void WGDPAR(int32_t year, int32_t doy, const WgTable& table, const WgTable& corr, int32_t month,
            int32_t newMonth, WgDayParams& par);

// Generates one day from its parameters.  Values given as -99 are
// generated; the wet flag and residuals carry the previous day in and the
// day out.
void WGDAY(int32_t doy, std::array<int32_t, 4>& seeds, float lat, const WgDayParams& par,
           int32_t& wetPrev, std::array<float, 3>& resid, float& srad, float& tmax, float& tmin,
           float& rain, float& dayPar);

// Linear interpolation of the 14 columns between the middle of month m - 1
// and of month m at X months into the year.
void MONINT(float x, int32_t month, const WgTable& table, WgDayParams& out);
// Correction terms that keep the monthly means of interpolated values.
void MONCOR(const WgTable& table, WgTable& corr);
// An integer wrapped cyclically into lo..hi.
int32_t CYCWRP(int32_t value, int32_t lo, int32_t hi);
// Mean of the first n values.
float AVGN(const float* values, int32_t n);

// First harmonic of 12 monthly values: mean, amplitude and phase (radians).
struct Harmonic {
    float mean = 0, amplitude = 0, phase = 0;
};
Harmonic HARFIT(const std::array<float, 12>& monthly);
// The harmonic at month i (1-12).
float HAREVL(const Harmonic& h, int32_t month);

// Extraterrestrial radiation of a day at a latitude, MJ m-2 d-1.
float EXTRAD(int32_t doy, float lat);

}  // namespace simframe
