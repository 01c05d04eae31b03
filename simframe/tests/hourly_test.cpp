// Day length, solar terms and the hourly weather, checked against published
// agrometeorological values and against the properties the hourly curves
// must have (continuity, energy of the day, limits).
#include <cmath>

#include <gtest/gtest.h>

#include "simframe/weather/hourly.hpp"
#include "simframe/weather/wgen.hpp"

using namespace simframe;

namespace {

struct SolarDay {
    float dayl = 0, dec = 0, sndn = 0, snup = 0;
};

SolarDay solarDay(int32_t doy, float lat) {
    SolarDay d;
    DAYHRS(doy, lat, d.dayl, d.dec, d.sndn, d.snup);
    return d;
}

// A summer day at a mid-latitude site with its hourly weather.
// A day at a site with its hourly weather.  A day length given replaces
// the astronomical one, as an environment modification does.
HRDAY hourlyDay(int32_t doy, float lat, float srad, float tmax, float tmin, float par = -99.0f,
                float dew = -99.0f, float dayl = -1.0f) {
    HRDAY w;
    w.LAT = lat;
    w.SRAD = srad;
    w.TMAX = tmax;
    w.TMIN = tmin;
    w.DEW = dew == -99.0f ? tmin + 2.0f : dew;
    w.WIND = 172.8f;  // 2 m/s
    w.REFHT = 1.5f;
    w.WNDHT = 2.0f;
    w.PAR = par;
    float dec, dsinbe, sclr;
    DAYHRS(doy, lat, w.DAYL, dec, w.SNDN, w.SNUP);
    if (dayl >= 0.0f) {
        w.DAYL = dayl;
        w.SNUP = 12.0f - dayl / 2.0f;
        w.SNDN = 12.0f + dayl / 2.0f;
    }
    DAYSOL(w.SRAD, lat, w.DAYL, dec, w.CLOUDS, dsinbe, sclr);
    HRWTHR(w, dec, dsinbe, sclr);
    return w;
}

}  // namespace

// Published worked example: 3 September (day 246) at 20 degrees south has
// an extraterrestrial radiation of 32.2 MJ/m2/d and 11.7 hours of daylight;
// saturated vapour pressure at 20 C is 2338 Pa with a slope of 145 Pa/K.
TEST(Hourly, PublishedAnchors) {
    const SolarDay d = solarDay(246, -20.0f);
    EXPECT_NEAR(d.dayl, 11.7f, 0.1f);
    EXPECT_NEAR(EXTRAD(246, -20.0f), 32.2f, 0.1f);
    EXPECT_NEAR(SATVP(20.0f), 2338.0f, 2.0f);
    EXPECT_NEAR(SATVPD(20.0f), 145.0f, 1.0f);
    // The slope agrees with the derivative of the pressure curve over the
    // range of field temperatures.
    for (float t : {-10.0f, 0.0f, 10.0f, 30.0f, 40.0f}) {
        const float derivative = (SATVP(t + 0.05f) - SATVP(t - 0.05f)) / 0.1f;
        EXPECT_NEAR(SATVPD(t) / derivative, 1.0f, 0.01f) << t;
    }
}

TEST(Hourly, DayLengthAcrossLatitudes) {
    for (int32_t doy : {1, 80, 172, 266, 355}) {
        EXPECT_NEAR(solarDay(doy, 0.0f).dayl, 12.0f, 0.01f) << doy;
        for (float lat : {20.0f, 38.25f, 55.0f}) {
            // The two hemispheres share the day between them.
            EXPECT_NEAR(solarDay(doy, lat).dayl + solarDay(doy, -lat).dayl, 24.0f, 1e-3f);
            const SolarDay d = solarDay(doy, lat);
            EXPECT_FLOAT_EQ(d.snup + d.dayl / 2.0f, 12.0f);
            EXPECT_FLOAT_EQ(d.sndn - d.dayl / 2.0f, 12.0f);
        }
    }
    // Beyond the polar circles the day length is clipped to 0 or 24 hours.
    EXPECT_FLOAT_EQ(solarDay(355, 80.0f).dayl, 0.0f);
    EXPECT_FLOAT_EQ(solarDay(172, 80.0f).dayl, 24.0f);
    // Summer solstice at 38.25 N: about 14.7 hours.
    EXPECT_NEAR(solarDay(172, 38.25f).dayl, 14.7f, 0.1f);
}

TEST(Hourly, CloudinessAndPolarNight) {
    SolarDay d = solarDay(172, 38.25f);
    float clouds, dsinbe, sclr;
    // The clear-sky radiation is 0.77 of the extraterrestrial radiation of a
    // solar constant of 1368 W/m2 (no correction for the sun's distance).
    const float et = EXTRAD(172, 38.25f) * 1368.0f /
                     (1370.0f * (1.0f + 0.033f * std::cos(6.28318f * 172.0f / 365.0f)));
    for (float fraction : {0.2f, 0.5f, 0.9f}) {
        DAYSOL(0.77f * et * fraction, 38.25f, d.dayl, d.dec, clouds, dsinbe, sclr);
        EXPECT_NEAR(clouds, 1.0f - fraction, 0.005f) << fraction;
    }
    DAYSOL(0.77f * et * 1.2f, 38.25f, d.dayl, d.dec, clouds, dsinbe, sclr);
    EXPECT_FLOAT_EQ(clouds, 0.0f);
    EXPECT_FLOAT_EQ(sclr, 1368.0f);

    // Polar night: no daylight at all.  The cloudiness stays a fraction and
    // the hourly weather holds no radiation.
    for (float srad : {0.5f, 0.0f}) {
        d = solarDay(355, 80.0f);
        DAYSOL(srad, 80.0f, d.dayl, d.dec, clouds, dsinbe, sclr);
        EXPECT_TRUE(clouds >= 0.0f && clouds <= 1.0f) << clouds;
        const HRDAY w = hourlyDay(355, 80.0f, srad, -20.0f, -28.0f);
        for (int h = 0; h < 24; ++h) {
            EXPECT_EQ(w.RADHR[h], 0.0f);
            EXPECT_EQ(w.DIFRHR[h], 1.0f);
            EXPECT_FALSE(std::isnan(w.TMPHR[h]));
        }
        EXPECT_NEAR(w.TDAY, w.TMPHR[11], 1e-5f);  // the only day hour is noon
        EXPECT_FLOAT_EQ(w.DAYL, 0.0f);
    }
}

// The hourly radiation integrates to the day's radiation, follows the sun
// and is diffuse at night.
TEST(Hourly, RadiationOfTheHours) {
    for (float lat : {38.25f, -35.0f, 5.0f}) {
        const HRDAY w = hourlyDay(172, lat, 22.0f, 30.0f, 18.0f);
        float energy = 0.0f;
        for (int h = 0; h < 24; ++h) energy += w.RADHR[h] * 3600.0f;
        EXPECT_NEAR(energy / 1e6f, 22.0f, 0.03f * 22.0f) << lat;
        for (int h = 0; h < 24; ++h) {
            const float hour = static_cast<float>(h + 1);
            if (hour <= w.SNUP || hour >= w.SNDN) {
                EXPECT_EQ(w.RADHR[h], 0.0f);
                EXPECT_EQ(w.DIFPHR[h], 1.0f);
            } else {
                EXPECT_GE(w.ELEVHR[h], 1.0f);
                EXPECT_GT(w.RADHR[h], 0.0f);
            }
            EXPECT_TRUE(w.DIFRHR[h] >= 0.0f && w.DIFRHR[h] <= 1.0f);
            EXPECT_TRUE(w.DIFPHR[h] >= w.DIFRHR[h] && w.DIFPHR[h] <= 1.0f);
            // Morning sun in the east, afternoon sun in the west, mirrored
            // about noon.
            if (h + 1 < 12) {
                EXPECT_LT(w.AZIMHR[h], 0.0f);
            } else if (h + 1 > 12) {
                EXPECT_GT(w.AZIMHR[h], 0.0f);
            }
        }
        for (int k = 1; k < 12; ++k) {
            EXPECT_NEAR(w.AZIMHR[11 - k], -w.AZIMHR[11 + k], 1e-3f);
            EXPECT_NEAR(w.RADHR[11 - k], w.RADHR[11 + k], 1e-2f);
        }
    }
}

// Temperature is continuous at the morning minimum and at sunset, reaches
// TMIN one hour after sunrise and TMAX three hours after noon; radiation
// and elevation rise from zero at sunrise and fall to it at sunset.
TEST(Hourly, CurvesContinuousAtSunriseAndSunset) {
    const float tmax = 31.0f, tmin = 17.0f;
    for (float lat : {38.25f, -20.0f, 60.0f}) {
        const SolarDay d = solarDay(172, lat);
        const float t1 = d.snup + 1.0f;
        auto temp = [&](float hour) { return HRTEMP(hour, tmax, tmin, d.snup, d.sndn, d.dayl); };
        const float eps = 1e-3f;
        EXPECT_NEAR(temp(t1 - eps), temp(t1 + eps), 0.01f) << lat;
        EXPECT_NEAR(temp(d.sndn - eps), temp(d.sndn + eps), 0.01f) << lat;
        EXPECT_NEAR(temp(t1), tmin, 1e-4f);
        EXPECT_NEAR(temp(t1 + d.dayl / 2.0f + 2.0f), tmax, 1e-4f);  // three hours after noon
        for (float hour = 0.5f; hour <= 24.0f; hour += 0.25f) {
            EXPECT_TRUE(temp(hour) >= tmin - 1e-3f && temp(hour) <= tmax + 1e-3f) << hour;
        }

        float elev, azim;
        SUNPOS(d.snup, lat, d.dec, elev, azim);
        EXPECT_NEAR(elev, 0.0f, 1.0f);
        SUNPOS(d.sndn, lat, d.dec, elev, azim);
        EXPECT_NEAR(elev, 0.0f, 1.0f);

        float clouds, dsinbe, sclr;
        DAYSOL(25.0f, lat, d.dayl, d.dec, clouds, dsinbe, sclr);
        SUNPOS(12.0f, lat, d.dec, elev, azim);
        const float noon = HRRAD(12.0f, elev, 25.0f, dsinbe, d.snup, d.sndn);
        for (float hour : {d.snup + 0.01f, d.sndn - 0.01f}) {
            SUNPOS(hour, lat, d.dec, elev, azim);
            EXPECT_LT(HRRAD(hour, elev, 25.0f, dsinbe, d.snup, d.sndn), 0.025f * noon) << hour;
        }
        EXPECT_EQ(HRRAD(d.snup - 0.01f, 0.0f, 25.0f, dsinbe, d.snup, d.sndn), 0.0f);
    }
}

TEST(Hourly, HumidityWindAndDailyMeans) {
    // A dew point above every hourly temperature.
    HRDAY w = hourlyDay(172, 38.25f, 22.0f, 30.0f, 18.0f, -99.0f, 35.0f);
    float mean = 0.0f, windMean = 0.0f;
    for (int h = 0; h < 24; ++h) {
        EXPECT_FLOAT_EQ(w.RHUMHR[h], 100.0f);
        mean += w.TMPHR[h];
        windMean += w.WINDHR[h];
    }
    EXPECT_NEAR(w.TMEAN, mean / 24.0f, 1e-4f);
    EXPECT_GT(w.TDAY, w.TMEAN);
    // Day wind is twice the night wind, the daily mean about the day's wind.
    EXPECT_FLOAT_EQ(w.WINDHR[11], 2.0f * w.WINDHR[0]);
    const float daily = std::pow(1.5f / 2.0f, 0.2f) * 2.0f;
    EXPECT_NEAR(windMean / 24.0f, daily, 0.05f * daily);

    // Dry air: the humidity of the afternoon is below that of the night.
    w = hourlyDay(172, 38.25f, 22.0f, 30.0f, 18.0f);
    EXPECT_LT(w.RHUMHR[14], w.RHUMHR[4]);
    EXPECT_NEAR(w.RHUMHR[14], 100.0f * SATVP(20.0f) / SATVP(w.TMPHR[14]), 1e-3f);
    EXPECT_LT(w.RHUMHR[14], 100.0f);
}

TEST(Hourly, ParGivenOrNot) {
    // Not given: twice the radiation by the hour, 2 x SRAD for the day.
    HRDAY w = hourlyDay(172, 38.25f, 22.0f, 30.0f, 18.0f, -99.0f);
    EXPECT_FLOAT_EQ(w.PAR, 44.0f);
    for (int h = 0; h < 24; ++h) EXPECT_FLOAT_EQ(w.PARHR[h], 2.0f * w.RADHR[h]);
    // Given: in proportion to the radiation, the day's value kept.
    w = hourlyDay(172, 38.25f, 22.0f, 30.0f, 18.0f, 40.0f);
    EXPECT_FLOAT_EQ(w.PAR, 40.0f);
    for (int h = 0; h < 24; ++h) EXPECT_NEAR(w.PARHR[h], w.RADHR[h] * 40.0f / 22.0f, 1e-3f);
}

// A 24-hour day (sunrise 0, sunset 24): hours 1 to 23 are day hours for
// radiation and wind, hour 24 is not, but every hour counts for the day's
// mean temperature.
TEST(Hourly, TwentyFourHourDay) {
    const HRDAY w = hourlyDay(172, 80.0f, 18.0f, 8.0f, 2.0f, -99.0f, -99.0f, 24.0f);
    for (int h = 0; h < 23; ++h) {
        EXPECT_GT(w.RADHR[h], 0.0f) << h + 1;
        EXPECT_FLOAT_EQ(w.WINDHR[h], w.WINDHR[0]);
    }
    EXPECT_EQ(w.RADHR[23], 0.0f);
    EXPECT_FLOAT_EQ(w.WINDHR[23], w.WINDHR[0] / 2.0f);
    EXPECT_NEAR(w.TDAY, w.TMEAN, 1e-4f);
}
