#include "simframe/weather/weather.hpp"

#include <cmath>
#include <optional>

#include "dos/dos.hpp"
#include "fortio/fortio.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/fieldcheck.hpp"
#include "simframe/weather/hourly.hpp"
#include "simframe/core/lines.hpp"
#include "simframe/core/small.hpp"
#include "simframe/weather/wgen.hpp"

namespace simframe {
namespace {

// Dates in the weather files carry two-digit years.
constexpr int32_t kFileDates = 100000;

// Reals are read as written: a field without a decimal point is a whole
// number, a blank field is 0.
constexpr const char* kStationFormat =
    "(2X,A4,1X,F8.0,1X,F8.0,1X,F5.0,1X,F5.0,1X,F5.0,1X,F5.0,1X,F5.0,1X,F5.0)";
constexpr const char* kDayFormat =
    "(I5,1X,F5.0,1X,F5.0,1X,F5.0,1X,F5.0,1X,F5.0,1X,F5.0,1X,F5.0,1X,F5.0)";
constexpr const char* kDateFormat = "(I5)";

// The daily values of one line.
struct DayLine {
    int32_t date = 0;
    float srad = 0, tmax = 0, tmin = 0, rain = 0, dew = 0, wind = 0, par = 0, eighth = 0;
};

// The next data line of a weather file; false at the end of the file.
// Section lines are passed over.
bool nextDataLine(fortio::Units& units, int unit, int32_t& lnum, std::string& line) {
    int32_t result;
    do {
        result = NXTLIN(units, unit, lnum, line);
    } while (result == kLineSection);
    return result == kLineFound;
}

class WeatherFile {
  public:
    WeatherFile(fortio::Units& units, FileRef& file, int32_t& lnum)
        : units_(units), file_(file), lnum_(lnum) {}

    // Opens the file named in file_ and reads up to its station line, which
    // is returned.
    std::string open() {
        lnum_ = 0;
        const std::string full = fullFileName(file_.path, file_.name);
        if (units_.open(kWeatherUnit, full, fortio::OpenStatus::Old) != fortio::kOk) {
            ERRSTP("IPWTH", ioerr::kOpen, file_.name, 1);
        }
        std::string line;
        if (!next(line)) ERRSTP("IPWTH", ioerr::kEnd, file_.name, lnum_ + 1);
        return line;
    }

    // The next data line; false at the end of the file.
    bool next(std::string& line) { return nextDataLine(units_, kWeatherUnit, lnum_, line); }

    // The next data line where one must follow.
    std::string expect() {
        std::string line;
        if (!next(line)) ERRSTP("IPWTH", ioerr::kEnd, file_.name, lnum_ + 1);
        return line;
    }

    // The date of the next data line.
    int32_t nextDate() {
        const std::string line = expect();
        int32_t date = 0;
        if (!fortio::readRecord(kDateFormat, line, {&date})) fieldError();
        return date;
    }

    // Steps back over the data line just read.
    void stepBack() {
        units_.backspace(kWeatherUnit);
        --lnum_;
    }

    [[noreturn]] void fieldError() { ERRSTP("IPWTH", ioerr::kField, file_.name, lnum_); }

    // A value of the station line just read, through the field rules.
    void checkStation(std::string_view field, std::string_view text, double value) {
        checkNumber("IPWTH", file_.name, lnum_, field, text, value);
    }

    // A station value the run cannot do without is blank.
    [[noreturn]] void blankStation(std::string_view field) {
        simframe::fieldError("IPWTH", ioerr::kBlank, file_.name, lnum_, field);
    }

    // The station line's code is the file's: the first four characters
    // of its name.  (A day line moved up, or another file's station line,
    // would give the season another place.)
    void checkStationCode(const std::string& line) {
        const std::string code = fortio::padTo(file_.name, 4).substr(0, 4);
        checkLabel("IPWTH", file_.name, lnum_, fortio::padTo(line, 6), 3, code);
    }

    // Moves on to the next year's file: characters 5-6 of the name are the
    // two-digit year.
    void nextYear() {
        units_.close(kWeatherUnit);
        const std::string name = nextYearName();
        if (name.empty()) ERRSTP("IPWTH", ioerr::kEnd, file_.name, lnum_ + 1);
        file_.name = name;
        open();  // the new station line is passed over
    }

    // Whether the next year's file is there to go on in.
    bool nextYearExists() const {
        const std::string name = nextYearName();
        return !name.empty() && dos::findExisting(fullFileName(file_.path, name)).has_value();
    }

  private:
    // The name of the next year's file, empty when the name holds no year.
    std::string nextYearName() const {
        std::string name = fortio::padTo(file_.name, 12);
        const auto year = fortio::parseInt(name.substr(4, 2));
        if (!year) return {};
        name.replace(4, 2, fortio::fmt("(I2.2)", (*year + 1) % 100));
        return rtrim(name);
    }

  private:
    fortio::Units& units_;
    FileRef& file_;
    int32_t& lnum_;
};

void readStation(WeatherFile& f, const std::string& line, WTHSTA& st, HRDAY& w) {
    f.checkStationCode(line);
    if (!stationValues(line, st, w)) f.fieldError();
    // The station's position and climate must be values a place can have.
    struct Value {
        const char* field;
        int col;
        int width;
        float v;
        bool required;  // the place and its climate; heights and CO2 have defaults
    };
    const Value values[] = {{"LAT", 8, 8, w.LAT, true},     {"LONG", 17, 8, w.LONG, true},
                            {"ELEV", 26, 5, w.ELEV, true},   {"TAV", 32, 5, w.TAV, true},
                            {"TAMP", 38, 5, w.TAMP, true},   {"REFHT", 44, 5, w.REFHT, false},
                            {"WNDHT", 50, 5, w.WNDHT, false}, {"CO2", 56, 5, st.CO2STA, false}};
    const std::string record = fortio::padTo(line, 64);
    for (const Value& x : values) {
        const std::string text =
            record.substr(static_cast<size_t>(x.col - 1), static_cast<size_t>(x.width));
        const bool blank = text.find_first_not_of(' ') == std::string::npos;
        if (blank && x.required) f.blankStation(x.field);
        if (blank || isMissing(x.v)) continue;
        f.checkStation(x.field, text, x.v);
    }
}

// The date of a file line (two-digit year) in the century of a run date
// near it, so that 99365 comes before 00001 in a run that crosses into year
// 100.
int32_t fullDate(int32_t fileDate, int32_t near) {
    int32_t date = near - near % kFileDates + fileDate;
    if (date - near > kFileDates / 2) date -= kFileDates;
    if (near - date > kFileDates / 2) date += kFileDates;
    return date;
}

// Positions the file so that the next data line is the start date's: the
// line of the day before the start date is the last one read.
void position(WeatherFile& f, int32_t sdate, std::string_view name, const int32_t& lnum) {
    const int32_t dayBefore = DAYADD(sdate, -1);
    int32_t date = fullDate(f.nextDate(), sdate);
    if (date > sdate) ERRSTP("IPWTH", 1, name, lnum);
    while (date < dayBefore) date = fullDate(f.nextDate(), sdate);
    // A file without the day before the start date has just given the start
    // date's line (or a later one): read it again as the first day's line.
    if (date != dayBefore) f.stepBack();
}

// The values of a day line that the conversion lets through but no weather
// station records: a character in the blank column between fields, a blank
// radiation, temperature or rain, values outside what the weather of any
// place gives.
void checkDayLine(const std::string& record, const DayLine& d, std::string_view name,
                  int32_t lnum) {
    struct Value {
        const char* field;
        int col;  // first column of the F5 field
        float v;
    };
    const Value values[] = {{"SRAD", 7, d.srad},  {"TMAX", 13, d.tmax}, {"TMIN", 19, d.tmin},
                            {"RAIN", 25, d.rain}, {"DEWP", 31, d.dew},  {"WIND", 37, d.wind},
                            {"PAR", 43, d.par}};
    const std::string line = fortio::padTo(record, 60);
    for (const Value& x : values) {
        checkBlankBefore("IPWTH", name, lnum, line, x.col, 5, x.field);
        checkNumber("IPWTH", name, lnum, x.field, line.substr(static_cast<size_t>(x.col - 1), 5),
                    x.v);
    }
}

bool isNeutral(const std::array<float, 2>& pair) {
    return pair[0] == 0.0f && pair[1] == 1.0f;
}

}  // namespace

bool stationValues(const std::string& line, WTHSTA& st, HRDAY& w) {
    std::string insi;
    if (!fortio::readRecord(
            kStationFormat, line,
            {&insi, &w.LAT, &w.LONG, &w.ELEV, &w.TAV, &w.TAMP, &w.REFHT, &w.WNDHT, &st.CO2STA})) {
        return false;
    }
    st.INSI = insi;
    if (w.REFHT <= 0.0f) w.REFHT = 1.5f;
    if (w.WNDHT <= 0.0f) w.WNDHT = 2.0f;
    if (st.CO2STA <= 0.0f) st.CO2STA = kDefaultCO2;
    return true;
}

std::optional<float> weatherFileCO2(fortio::Units& units, int unit, const FileRef& file) {
    if (units.open(unit, fullFileName(file.path, file.name), fortio::OpenStatus::Old) !=
        fortio::kOk) {
        return std::nullopt;
    }
    int32_t lnum = 0;
    std::string line;
    WTHSTA st;
    HRDAY w;
    const bool read = nextDataLine(units, unit, lnum, line) && stationValues(line, st, w);
    units.close(unit);
    if (!read) return std::nullopt;
    return st.CO2STA;
}

std::string fullFileName(std::string_view dir, std::string_view name) {
    const std::string_view n = name.substr(0, name.find_last_not_of(' ') + 1);
    if (dir.empty() || dir.front() == ' ') return std::string(n);
    return std::string(dir.substr(0, dir.find(' '))) + std::string(n);
}

void IPWTH(fortio::Units& units, int32_t curdat, int32_t sdate, FileRef& file, WTHSTA& st,
           HRDAY& w, bool* ended) {
    WeatherFile f(units, file, st.LINWTH);
    // The file is opened on the season's first day.  Should the run control
    // call without an open file on a later day, the file is opened there.
    if (curdat == sdate || !units.isOpen(kWeatherUnit)) {
        readStation(f, f.open(), st, w);
        position(f, curdat, file.name, st.LINWTH);
    }

    std::string line;
    if (!f.next(line)) {
        // Only a file that ends with its year's last day goes on in the next
        // year's file; any other end is this file's.
        const bool yearEnd = curdat % 1000 == 1;
        if (ended && (!yearEnd || !f.nextYearExists())) {
            *ended = true;
            return;
        }
        if (!yearEnd) ERRSTP("IPWTH", ioerr::kEnd, file.name, st.LINWTH + 1);
        f.nextYear();
        line = f.expect();
    }
    DayLine d;
    if (!fortio::readRecord(
            kDayFormat, line,
            {&d.date, &d.srad, &d.tmax, &d.tmin, &d.rain, &d.dew, &d.wind, &d.par, &d.eighth})) {
        f.fieldError();
    }

    // Each line must be the day sought: a missing day, or a line repeated or
    // out of order, would shift the rest of the season's weather.
    if (d.date != curdat % kFileDates) ERRSTP("IPWTH", 2, file.name, st.LINWTH);
    if (d.srad <= 0.0f || d.rain < 0.0f) ERRSTP("IPWTH", 3, file.name, st.LINWTH);
    if (std::lround(d.tmax) == 0 && std::lround(d.tmin) == 0) {
        ERRSTP("IPWTH", 4, file.name, st.LINWTH);
    }
    if (d.tmax == d.tmin) ERRSTP("IPWTH", 5, file.name, st.LINWTH);
    if (d.tmax < d.tmin) ERRSTP("IPWTH", 6, file.name, st.LINWTH);
    checkDayLine(line, d, file.name, st.LINWTH);

    w.SRAD = d.srad;
    w.TMAX = d.tmax;
    w.TMIN = d.tmin;
    w.RAIN = d.rain;
    w.DEW = d.dew > 0.0f ? d.dew : d.tmin + 2.0f;
    w.WIND = d.wind > 0.0f ? d.wind : 86.4f;
    w.PAR = d.par;
}

void MODFAC(float value, char code, int32_t variable, WMFactors& table) {
    auto& pair = table[static_cast<size_t>(variable - 1)];
    if (code == 'A' && value != 0.0f) {
        pair = {value, 1.0f};
    } else if (code == 'S' && value != 0.0f) {
        pair = {-value, 1.0f};
    } else if (code == 'M' && value != 1.0f) {
        pair = {0.0f, value};
    } else if (code == 'R' && value >= 0.0f) {
        pair = {value, 0.0f};
    } else {
        pair = {0.0f, 1.0f};
    }
}

void ENVSEL(int32_t curdat, const std::vector<MiEnvironment>& entries, ENVFAC& env) {
    const MiEnvironment* inEffect = nullptr;
    for (const auto& e : entries) {
        if (e.ODATE > curdat) break;
        inEffect = &e;
    }
    if (!inEffect) return;
    const MiEnvMod* mods[8] = {&inEffect->EDAY, &inEffect->ERAD,  &inEffect->EMAX,
                               &inEffect->EMIN, &inEffect->ERAIN, &inEffect->ECO2,
                               &inEffect->EDEW, &inEffect->EWIND};
    for (int32_t v = 1; v <= 8; ++v) {
        MODFAC(mods[v - 1]->value, mods[v - 1]->code, v, env.WMFAC);
    }
    env.WMOD = 'N';
    for (const auto& pair : env.WMFAC) {
        if (!isNeutral(pair)) env.WMOD = 'Y';
    }
}

void WTHMOD(const WMFactors& table, float lat, float& dec, HRDAY& w, std::string_view file,
            int32_t line) {
    auto modify = [&](size_t v, float& value) {
        if (!isNeutral(table[v])) value = table[v][0] + table[v][1] * value;
    };
    if (!isNeutral(table[0])) {
        modify(0, w.DAYL);
        w.SNUP = 12.0f - w.DAYL / 2.0f;
        w.SNDN = 12.0f + w.DAYL / 2.0f;
        dec = DAYDEC(w.DAYL, lat);
    }
    if (!isNeutral(table[1])) {
        const float old = w.SRAD;
        modify(1, w.SRAD);
        if (w.PAR > 0.0f) w.PAR = w.PAR * w.SRAD / old;
    }
    modify(2, w.TMAX);
    modify(3, w.TMIN);
    modify(4, w.RAIN);
    // The CO2 modification acts on 330 vpm, not on the CO2 of the day.
    if (!isNeutral(table[5])) w.CO2 = table[5][0] + table[5][1] * 330.0f;
    modify(6, w.DEW);
    modify(7, w.WIND);
    if (w.CO2 <= 0.0f || w.DAYL < 0.0f || w.SRAD <= 0.0f || w.RAIN < 0.0f ||
        (w.TMAX == 0.0f && w.TMIN == 0.0f)) {
        ERRSTP("WTHMOD", 1, file, line);
    }
}

float DAYDEC(float dayl, float lat) {
    if (lat >= 0.0f && lat < 0.1f) {
        lat = 0.1f;
        dayl = 12.0057297f;
    } else if (lat > -0.1f && lat < 0.0f) {
        lat = -0.1f;
        dayl = 11.9942703f;
    }
    return std::atan(std::sin((dayl - 12.0f) / 24.0f * kPi) / std::tan(lat * kRad)) / kRad;
}

void WEATHR(fortio::Units& units, SimState& state, int32_t season, int32_t doy, bool* ended) {
    HRDAY& w = state.weather;
    WTHSTA& st = state.weatherReader;
    const RUNDAT& run = state.run;
    FNAMES& fn = state.names;

    switch (fn.WTHER) {
        case 'M':
        case 'G':
            IPWTH(units, run.CURDAT, run.SDATE, fn.weather, st, w, ended);
            if (ended && *ended) return;
            break;
        case 'S':
        case 'W': {
            w.REFHT = 1.5f;
            w.WNDHT = 2.0f;
            st.CO2STA = 0.0f;
            w.SRAD = w.TMAX = w.TMIN = w.RAIN = w.PAR = -99.0f;  // to be generated
            const WgenCall call{fn.weather.path, fn.weather.name, fn.WTHER,  run.RSEED, run.CURDAT,
                                run.SDATE,       season,          run.RUNNO, fn.RNMODE};
            WGEN(units, call, state.generator, w);
            break;
        }
        default:
            ERRSTP("WEATHR", 1, " ", 0);
    }

    w.CO2 = st.CO2STA > 0.0f ? st.CO2STA : kDefaultCO2;
    DAYHRS(doy, w.LAT, w.DAYL, st.DEC, w.SNDN, w.SNUP);
    if (!state.events.environment.empty()) {
        ENVSEL(run.CURDAT, state.events.environment, state.envFactors);
        if (state.envFactors.WMOD == 'Y') {
            WTHMOD(state.envFactors.WMFAC, w.LAT, st.DEC, w, fn.weather.name, st.LINWTH);
        }
    }
    DAYSOL(w.SRAD, w.LAT, w.DAYL, st.DEC, w.CLOUDS, st.DSINBE, st.SCLR);
    HRWTHR(w, st.DEC, st.DSINBE, st.SCLR);
}

}  // namespace simframe
