#include "simframe/weather/hourly.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace simframe {
namespace {

float clampUnit(float v) {
    return std::clamp(v, -1.0f, 1.0f);
}

bool daylight(float hour, float snup, float sndn) {
    return snup < hour && hour < sndn;
}

// Sine terms of the solar elevation: sin(elev) = a + b cos(hour angle).
void sineTerms(float lat, float dec, float& a, float& b) {
    a = std::sin(lat * kRad) * std::sin(dec * kRad);
    b = std::cos(lat * kRad) * std::cos(dec * kRad);
}

}  // namespace

void DAYHRS(int32_t doy, float lat, float& dayl, float& dec, float& sndn, float& snup) {
    dec = -23.45f * std::cos(6.28318f * static_cast<float>(doy + 10) / 365.0f);
    const float s = clampUnit(std::tan(dec * kRad) * std::tan(lat * kRad));
    // The 32-bit arithmetic puts a polar night a few microhours below 0 and
    // a polar day above 24 hours; a day length stays within the day.
    dayl = std::clamp(12.0f + 24.0f / kPi * std::asin(s), 0.0f, 24.0f);
    snup = 12.0f - dayl / 2.0f;
    sndn = 12.0f + dayl / 2.0f;
}

void DAYSOL(float srad, float lat, float dayl, float dec, float& clouds, float& dsinbe,
            float& sclr) {
    float a, b;
    sineTerms(lat, dec, a, b);
    const float s = clampUnit(a / b);
    const float r = std::sqrt(1.0f - s * s);
    const float dsinb = 3600.0f * (dayl * a + kHoursPerRadian * b * r);
    dsinbe = 3600.0f * (dayl * (a + 0.4f * (a * a + 0.5f * b * b)) +
                        kHoursPerRadian * b * (1.0f + 0.6f * a) * r);
    sclr = 1368.0f;
    const float s0d = sclr * dsinb;  // extraterrestrial radiation of the day, J m-2
    // Fraction of the clear-sky radiation received.  With no daylight at all
    // (polar night) the clear-sky radiation is 0 and the day counts as clear
    // rather than dividing by zero.
    const float clearSky = 0.77f * s0d / 1000000.0f;
    const float fraction = clearSky > 0.0f ? srad / clearSky : 1.0f;
    clouds = std::clamp(1.0f - fraction, 0.0f, 1.0f);
}

namespace {

// What the sun's position takes from the day, the same every hour.
struct SunDay {
    float a, b, cosDec;
};

SunDay sunDay(float lat, float dec) {
    SunDay d{};
    sineTerms(lat, dec, d.a, d.b);
    d.cosDec = std::cos(dec * kRad);
    return d;
}

// The cosine and sine of the hour angle.
struct HourAngle {
    float cosH, sinH;
};

HourAngle hourAngle(float hour) {
    const float h = (hour - 12.0f) * kPi / 12.0f;
    return {std::cos(h), std::sin(h)};
}

// The hour angles of the whole hours 1 to 24 (element H-1), the same every
// day.
const std::array<HourAngle, 24>& wholeHourAngles() {
    static const std::array<HourAngle, 24> angles = [] {
        std::array<HourAngle, 24> a{};
        for (size_t i = 0; i < a.size(); ++i) a[i] = hourAngle(static_cast<float>(i + 1));
        return a;
    }();
    return angles;
}

void sunPosition(const SunDay& d, const HourAngle& h, float& elev, float& azim) {
    const float sinel = clampUnit(d.a + d.b * h.cosH);
    const float el = std::asin(sinel);
    const float cosel = std::cos(el);
    // At the zenith the azimuth is undefined; the sun is then due south.
    const float sinaz = cosel > 0.0f ? clampUnit(h.sinH * d.cosDec / cosel) : 0.0f;
    azim = std::asin(sinaz) / kRad;
    elev = el / kRad;
    if (elev > 0.0f) elev = std::max(elev, 1.0f);
}

// The hourly temperature's terms of the day: the day's extremes, sunset
// and day length, the time of the minimum, the curve's period, the
// temperature at sunset and the night's asymptote.
struct TempDay {
    float tmax, tmin, sndn, dayl, t1, p, ts, tn;
};

TempDay tempDay(float tmax, float tmin, float snup, float sndn, float dayl) {
    TempDay d{tmax, tmin, sndn, dayl, 0, 0, 0, 0};
    d.t1 = snup + 1.0f;
    d.p = dayl / 2.0f + 2.0f;
    d.ts = tmin + (tmax - tmin) * std::sin(1.5707951f * (sndn - d.t1) / d.p);
    const float e = std::exp(-2.2f);
    d.tn = (tmin - d.ts * e) / (1.0f - e);
    return d;
}

float hourTemp(const TempDay& d, float hour) {
    if (d.t1 <= hour && hour <= d.sndn)
        return d.tmin + (d.tmax - d.tmin) * std::sin(1.5707951f * (hour - d.t1) / d.p);
    const float tau = hour > d.sndn ? hour - d.sndn : 24.0f + hour - d.sndn;
    return d.tn + (d.ts - d.tn) * std::exp(-2.2f * tau / (25.0f - d.dayl));
}

}  // namespace

void SUNPOS(float hour, float lat, float dec, float& elev, float& azim) {
    sunPosition(sunDay(lat, dec), hourAngle(hour), elev, azim);
}

float HRTEMP(float hour, float tmax, float tmin, float snup, float sndn, float dayl) {
    return hourTemp(tempDay(tmax, tmin, snup, sndn, dayl), hour);
}

float HRRAD(float hour, float elev, float srad, float dsinbe, float snup, float sndn) {
    if (!daylight(hour, snup, sndn)) return 0.0f;
    const float sb = std::sin(elev * kRad);
    return srad * 1000000.0f * sb * (1.0f + 0.4f * sb) / dsinbe;
}

void HRDIFF(float hour, float elev, float radhr, float clouds, float sclr, float snup, float sndn,
            float& difphr, float& difrhr) {
    if (hour <= snup || hour >= sndn) {
        difphr = difrhr = 1.0f;
        return;
    }
    const float sb = std::sin(elev * kRad);
    const float cb = std::cos(elev * kRad);
    const float s0 = sclr * sb;                     // extraterrestrial radiation of the hour
    const float t = s0 > 0.0f ? radhr / s0 : 0.0f;  // transmission of the atmosphere
    float f;
    if (t <= 0.22f) {
        f = 1.0f;
    } else if (t <= 0.5f) {
        f = 1.0f - 4.3f * (t - 0.22f) * (t - 0.22f);
    } else {
        f = 0.1f + 0.563f * std::exp(-5.5f * (t - 0.5f));
    }
    const float sbz = std::cos((90.0f - elev) * kRad);
    const float diffuse = radhr * f / (1.0f + (1.0f - clouds) * cb * cb * cb * sbz * sbz);
    difrhr = radhr > 0.0f ? diffuse / radhr : 0.0f;
    difphr = difrhr * (1.0f + 0.3f * (1.0f - clouds));
    difrhr = std::clamp(difrhr, 0.0f, 1.0f);
    difphr = std::clamp(difphr, 0.0f, 1.0f);
}

float HRPAR(float hour, float radhr, float par, float srad, float snup, float sndn) {
    if (!daylight(hour, snup, sndn)) return 0.0f;
    return par > 0.0f ? radhr * par / srad : 2.0f * radhr;
}

void HRWTHR(HRDAY& w, float dec, float dsinbe, float sclr) {
    w.TMEAN = 0.0f;
    w.TDAY = 0.0f;
    int32_t dayHours = 0;
    const float wind = std::pow(w.REFHT / w.WNDHT, 0.2f) * w.WIND / 86.4f;
    // What stays the same every hour of the day.
    const float dewVapour = SATVP(w.DEW);
    const SunDay sun = sunDay(w.LAT, dec);
    const TempDay temp = tempDay(w.TMAX, w.TMIN, w.SNUP, w.SNDN, w.DAYL);
    for (int32_t h = 1; h <= 24; ++h) {
        const size_t i = static_cast<size_t>(h - 1);
        const float hour = static_cast<float>(h);
        sunPosition(sun, wholeHourAngles()[i], w.ELEVHR[i], w.AZIMHR[i]);
        w.TMPHR[i] = hourTemp(temp, hour);
        w.RHUMHR[i] = std::min(100.0f * dewVapour / SATVP(w.TMPHR[i]), 100.0f);
        // Daytime wind is twice the night wind; the daily mean stays `wind`.
        w.WINDHR[i] = daylight(hour, w.SNUP, w.SNDN) ? 2.0f * wind / (w.DAYL / 24.0f + 1.0f)
                                                     : wind / (w.DAYL / 24.0f + 1.0f);
        w.RADHR[i] = HRRAD(hour, w.ELEVHR[i], w.SRAD, dsinbe, w.SNUP, w.SNDN);
        HRDIFF(hour, w.ELEVHR[i], w.RADHR[i], w.CLOUDS, sclr, w.SNUP, w.SNDN, w.DIFPHR[i],
               w.DIFRHR[i]);
        w.PARHR[i] = HRPAR(hour, w.RADHR[i], w.PAR, w.SRAD, w.SNUP, w.SNDN);
        w.TMEAN += w.TMPHR[i];
        if (w.SNUP <= hour && hour <= w.SNDN) {
            w.TDAY += w.TMPHR[i];
            ++dayHours;
        }
    }
    w.TMEAN = w.TMEAN / 24.0f;
    // Hour 12 lies between sunrise and sunset on every day of a day length
    // from 0 to 24 hours; should none count, the day's mean is the 24 hours'.
    w.TDAY = dayHours > 0 ? w.TDAY / static_cast<float>(dayHours) : w.TMEAN;
    if (w.PAR <= 0.0f) w.PAR = 2.0f * w.SRAD;
}

float SATVP(float t) {
    return 610.78f * std::exp(17.269f * t / (t + 237.3f));
}

float SATVPD(float t) {
    return 18.0f * (2501.0f - 2.373f * t) * SATVP(t) / (8.314f * (t + 273.0f) * (t + 273.0f));
}

}  // namespace simframe
