// The climate file (.CLI): the station's position, the generator's monthly
// parameters and the monthly means from which parameters are derived.
#include <algorithm>
#include <cmath>
#include <string>

#include "fortio/fortio.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/lines.hpp"
#include "simframe/weather/weather.hpp"
#include "simframe/weather/wgen.hpp"

namespace simframe {
namespace {

constexpr int kClimateUnit = 11;
constexpr size_t kClimateWidth = 100;
constexpr float kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr float kMonthAngle = 0.5235984f;  // pi / 6

// A climate file open for one reader, whose key names its errors.
class ClimateFile {
  public:
    ClimateFile(fortio::Units& units, std::string_view key, std::string_view dir,
                std::string_view file)
        : units_(units), key_(key), file_(file) {
        if (units_.open(kClimateUnit, fullFileName(dir, file), fortio::OpenStatus::Old) !=
            fortio::kOk) {
            ERRSTP(key_, ioerr::kOpen, file_, 1);
        }
    }
    ~ClimateFile() { units_.close(kClimateUnit); }
    ClimateFile(const ClimateFile&) = delete;
    ClimateFile& operator=(const ClimateFile&) = delete;

    // Moves to the line after the section line, searching from the start.
    void section(std::string name) {
        units_.rewind(kClimateUnit);
        if (FNDSEC(units_, kClimateUnit, name, lnum_) != 1) {
            ERRSTP(key_, ioerr::kSection, file_, lnum_);
        }
    }

    // The next data line of the section (blank, "!" and "@" lines passed
    // over); the section must not end before it.
    std::string line() {
        std::string text;
        const int32_t found = NXTLIN(units_, kClimateUnit, lnum_, text, kClimateWidth);
        if (found == kLineEnd) ERRSTP(key_, ioerr::kEnd, file_, lnum_ + 1);
        if (found == kLineSection) ERRSTP(key_, ioerr::kEnd, file_, lnum_);
        return text;
    }

    // A real field read as written (no implied decimals; blank is 0).
    float real(const std::string& text, size_t column, size_t width) {
        const auto v = fortio::parseReal(text.substr(column - 1, width), 0);
        if (!v) ERRSTP(key_, ioerr::kField, file_, lnum_);
        return static_cast<float>(*v);
    }

    void integer(const std::string& text, size_t column, size_t width) {
        if (!fortio::parseInt(text.substr(column - 1, width))) {
            ERRSTP(key_, ioerr::kField, file_, lnum_);
        }
    }

    // The station's latitude and longitude from the *CLIMA section.
    void position(float& lat, float& lon) {
        section("*CLIMA");
        const std::string text = line();
        lat = real(text, 7, 9);
        lon = real(text, 16, 9);
    }

  private:
    fortio::Units& units_;
    std::string key_;
    std::string file_;
    int32_t lnum_ = 0;
};

// Probability of a wet day after a wet day that keeps the wet-day fraction
// pw with a probability p of a wet day after a dry day.
float wetAfterWet(float pw, float p) {
    return std::clamp(1.0f - (1.0f - pw) * p / pw, 0.0f, 1.0f);
}

}  // namespace

Harmonic HARFIT(const std::array<float, 12>& monthly) {
    float c = 0.0f, s = 0.0f, sum = 0.0f;
    for (size_t i = 0; i < 12; ++i) {
        const float angle = (static_cast<float>(i + 1) - 0.5f) * kMonthAngle;
        c += monthly[i] * std::cos(angle);
        s += monthly[i] * std::sin(angle);
        sum += monthly[i];
    }
    c = c / 6.0f;
    s = s / 6.0f;
    Harmonic h;
    h.phase = std::atan2(s, c);
    if (h.phase < 0.0f) h.phase += 6.28318f;
    h.amplitude = c / std::cos(h.phase);
    h.mean = sum / 12.0f;
    return h;
}

float HAREVL(const Harmonic& h, int32_t month) {
    return h.mean +
           h.amplitude * std::cos((static_cast<float>(month) - 0.5f) * kMonthAngle - h.phase);
}

void WGENIN(fortio::Units& units, std::string_view dir, std::string_view file, float& lat,
            float& lon, WgTable& table, WgTable& corr) {
    ClimateFile f(units, "WGENIN", dir, file);
    f.position(lat, lon);
    f.section("*WGEN ");
    for (size_t i = 0; i < 12; ++i) {
        const std::string text = f.line();
        f.integer(text, 1, 6);  // the month number, not checked
        float v[14];
        for (size_t k = 0; k < 14; ++k) v[k] = f.real(text, 8 + 6 * k, 5);
        for (size_t j = 0; j < 10; ++j) table[i][j] = v[j];
        float shape = v[10], scale = 0.0f, p = v[12], pww = 0.0f;
        const float total = v[11], wetDays = v[13];
        if (wetDays != 0.0f && total != 0.0f) {
            const float pw = wetDays / kMonthDays[i];
            pww = wetAfterWet(pw, p);
            shape = std::clamp(shape, 0.01f, 0.998f);
            const float perWetDay = total / wetDays;
            scale = std::max(perWetDay / shape, 0.0f);
        } else {
            shape = 0.44f;
            p = 0.0f;
        }
        table[i][kGammaShape] = shape;
        table[i][kGammaScale] = scale;
        table[i][kPwetAfterDry] = p;
        table[i][kPwetAfterWet] = pww;
    }
    MONCOR(table, corr);
}

void SIMMIN(fortio::Units& units, std::string_view dir, std::string_view file, float& lat,
            float& lon, WgTable& table, WgTable& corr) {
    ClimateFile f(units, "SIMMIN", dir, file);
    f.position(lat, lon);
    f.section("*MONTH");
    std::array<float, 12> srad{}, tmax{}, tmin{};
    float pwet[12], pdry[12];
    for (size_t i = 0; i < 12; ++i) {
        const std::string text = f.line();
        f.integer(text, 1, 6);  // the month number, not checked
        srad[i] = f.real(text, 8, 5);
        tmax[i] = f.real(text, 14, 5);
        tmin[i] = f.real(text, 20, 5);
        const float total = f.real(text, 26, 5);
        const float wetDays = f.real(text, 32, 5);
        float shape = 0.44f, scale = 0.0f, p = 0.0f, pww = 0.0f, pw = 0.0f;
        if (wetDays != 0.0f && total != 0.0f) {
            pw = wetDays / kMonthDays[i];
            p = 0.75f * pw;
            pww = wetAfterWet(pw, p);
            const float perWetDay = total / wetDays;
            scale = std::max(-2.16f + 1.83f * perWetDay, 0.01f);
            shape = std::clamp(perWetDay / scale, 0.01f, 0.998f);
        }
        pwet[i] = pw;
        pdry[i] = p;
        table[i][kGammaShape] = shape;
        table[i][kGammaScale] = scale;
        table[i][kPwetAfterDry] = p;
        table[i][kPwetAfterWet] = pww;
    }
    const float pwMean = AVGN(pwet, 12);
    const float pMean = AVGN(pdry, 12);

    // Radiation: wet and dry days about the harmonic of the monthly means
    // (the offset is worked in langleys).
    const Harmonic rh = HARFIT(srad);
    const float ml = 23.87f * rh.mean;
    const float d = std::fabs(410.0f - 3.21f * lat - 0.35f * ml);
    const Harmonic dryRad{0.04189f * (ml + d * pwMean), rh.amplitude, rh.phase};
    const Harmonic wetRad{0.04189f * (ml - (1.0f - pwMean) * d), rh.amplitude, rh.phase};
    const Harmonic dryCv{0.24f, -0.08f, rh.phase};
    const Harmonic wetCv{0.48f, -0.13f, rh.phase};

    // Maximum temperature: wet days cooler than dry days.
    const Harmonic th = HARFIT(tmax);
    const float dt = std::fabs(9.67f - 27.4f * pMean) * 5.0f / 9.0f;
    const Harmonic dryTmax{th.mean + dt * pwMean, th.amplitude, th.phase};
    const Harmonic wetTmax{th.mean - (1.0f - pwMean) * dt, th.amplitude, th.phase};

    for (size_t i = 0; i < 12; ++i) {
        const auto month = static_cast<int32_t>(i + 1);
        auto& row = table[i];
        row[kSradDryMean] = HAREVL(dryRad, month);
        row[kSradWetMean] = HAREVL(wetRad, month);
        row[kSradDrySd] = row[kSradDryMean] * std::max(HAREVL(dryCv, month), 0.06f);
        row[kSradWetSd] = row[kSradWetMean] * std::max(HAREVL(wetCv, month), 0.06f);
        row[kTmaxDryMean] = HAREVL(dryTmax, month);
        row[kTmaxWetMean] = HAREVL(wetTmax, month);
        row[kTmaxDrySd] = std::max(5.8f - 0.09f * row[kTmaxDryMean], 0.5f);
        row[kTmaxWetSd] = std::max(5.8f - 0.09f * row[kTmaxWetMean], 0.5f);
        row[kTminMean] = tmin[i];
        row[kTminSd] = std::max(5.2f - 0.13f * row[kTminMean], 0.5f);
    }
    MONCOR(table, corr);
}

}  // namespace simframe
