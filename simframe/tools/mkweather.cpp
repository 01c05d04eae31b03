// mkweather: writes daily weather files (.WTH layout) from a climate file
// with the model's own weather generator, one file per year.
//
//   mkweather CLIMATE_FILE OUTPUT_DIR FIRST_YEAR [YEARS [SEED [METHOD [CO2]]]]
//
// FIRST_YEAR is the two-digit year of the first file; YEARS (default 2)
// consecutive years are generated as one season starting on 1 January, so
// that the files continue each other.  SEED is the generator's RSEED
// (default 2150), METHOD "W" (generator section, the default) or "S"
// (monthly means), CO2 the station CO2 written into the files (default 355).
// Files are named station code (the first four characters of the climate
// file's name) + year + "01.WTH".  The station's elevation is taken from
// columns 26-30 of the climate file's *CLIMA line when present; TAV and TAMP
// are computed from the generated temperatures.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "fortio/fortio.hpp"
#include "fortio/units.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/core/lines.hpp"
#include "simframe/weather/wgen.hpp"

namespace fs = std::filesystem;
using namespace simframe;

namespace {

constexpr const char* kDayWrite =
    "(I5.5,1X,F5.1,1X,F5.1,1X,F5.1,1X,F5.1,1X,F5.1,1X,F5.0,1X,F5.1,1X,F5.1)";
constexpr const char* kDayRead =
    "(I5,1X,F5.0,1X,F5.0,1X,F5.0,1X,F5.0,1X,F5.0,1X,F5.0,1X,F5.0,1X,F5.0)";
constexpr const char* kStationWrite =
    "(2X,A4,1X,F8.3,1X,F8.3,1X,F5.0,1X,F5.1,1X,F5.1,1X,F5.1,1X,F5.1,1X,F5.0)";

struct Day {
    int32_t date = 0;
    float srad = 0, tmax = 0, tmin = 0, rain = 0, dew = 0, wind = 0;
};

int usage() {
    std::cerr
        << "usage: mkweather CLIMATE_FILE OUTPUT_DIR FIRST_YEAR [YEARS [SEED [METHOD [CO2]]]]\n";
    return 2;
}

// Elevation from the *CLIMA line (columns 26-30), -99 when not given.
float stationElevation(const std::string& climateFile) {
    fortio::Units units;
    if (units.open(11, climateFile, fortio::OpenStatus::Old) != fortio::kOk) return -99.0f;
    std::string section = "*CLIMA", line;
    int32_t lnum = 0;
    if (FNDSEC(units, 11, section, lnum) != 1) return -99.0f;
    if (NXTLIN(units, 11, lnum, line) != kLineFound) return -99.0f;
    const auto v = fortio::parseReal(line.substr(25, 5), 0);
    return v && line.substr(25, 5).find_first_not_of(' ') != std::string::npos
               ? static_cast<float>(*v)
               : -99.0f;
}

// The line as the weather reader takes it back, with the day made to pass
// the reader's checks: a maximum above the minimum and not both rounding
// to 0.  Returns the number of values changed.
int writtenDay(Day& d, std::string& line) {
    int changed = 0;
    for (int pass = 0; pass < 3; ++pass) {
        line = fortio::fmt(kDayWrite, d.date, d.srad, d.tmax, d.tmin, d.rain, d.dew, d.wind, -99.0f,
                           -99.0f);
        Day r;
        float par = 0, eighth = 0;
        fortio::readRecord(
            kDayRead, line,
            {&r.date, &r.srad, &r.tmax, &r.tmin, &r.rain, &r.dew, &r.wind, &par, &eighth});
        if (std::lround(r.tmax) == 0 && std::lround(r.tmin) == 0) {
            d.tmax = 0.5f;
        } else if (r.tmax <= r.tmin) {
            d.tmax = r.tmin + 0.1f;
        } else {
            d = r;
            return changed;
        }
        ++changed;
    }
    return changed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    const std::string climate = argv[1];
    const fs::path outDir = argv[2];
    const int32_t firstYear = std::atoi(argv[3]);
    const int32_t years = argc > 4 ? std::atoi(argv[4]) : 2;
    const int32_t seed = argc > 5 ? std::atoi(argv[5]) : 2150;
    const char method = argc > 6 ? argv[6][0] : 'W';
    const float co2 = argc > 7 ? static_cast<float>(std::atof(argv[7])) : 355.0f;
    if (years < 1 || firstYear < 0 || (method != 'W' && method != 'S')) return usage();

    std::string station = fs::path(climate).stem().string().substr(0, 4);
    for (char& c : station) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const float elev = stationElevation(climate);

    fortio::Units units;
    WGNSTA gen;
    HRDAY w;
    const int32_t start = YDJOIN(firstYear, 1);
    int32_t curdat = start;
    for (int32_t y = firstYear; y < firstYear + years; ++y) {
        std::vector<Day> days;
        int fixes = 0;
        std::vector<std::string> lines;
        for (int32_t doy = 1; doy <= YRDAYS(y); ++doy, curdat = DAYADD(curdat, 1)) {
            w.SRAD = w.TMAX = w.TMIN = w.RAIN = w.PAR = -99.0f;
            const WgenCall call{"", climate, method, seed, curdat, start, 1, 1, 'N'};
            WGEN(units, call, gen, w);
            Day d{YDJOIN(y % 100, doy), w.SRAD, w.TMAX, w.TMIN, w.RAIN, w.DEW, w.WIND};
            std::string line;
            fixes += writtenDay(d, line);
            days.push_back(d);
            lines.push_back(line);
        }

        // Annual mean temperature and the range of the monthly means.
        double sum = 0;
        std::vector<double> monthly;
        int32_t first = 1;
        for (int32_t m = 1; m <= 12; ++m) {
            const int32_t last = MONEND(y, m);
            double ms = 0;
            for (int32_t doy = first; doy <= last; ++doy) {
                const Day& d = days[static_cast<size_t>(doy - 1)];
                ms += (d.tmax + d.tmin) / 2.0;
            }
            sum += ms;
            monthly.push_back(ms / (last - first + 1));
            first = last + 1;
        }
        const auto tav = static_cast<float>(sum / static_cast<double>(days.size()));
        const auto tamp = static_cast<float>(*std::max_element(monthly.begin(), monthly.end()) -
                                             *std::min_element(monthly.begin(), monthly.end()));

        const std::string name = station + fortio::fmt("(I2.2)", y % 100) + "01.WTH";
        std::ofstream out(outDir / name);
        if (!out) {
            std::cerr << "mkweather: cannot write " << (outDir / name).string() << "\n";
            return 1;
        }
        out << "*WEATHER DATA : " << station << " 19" << fortio::fmt("(I2.2)", y % 100)
            << ", generated by mkweather from " << fs::path(climate).filename().string()
            << " (method " << method << ", seed " << seed << ")\n";
        out << "! Invented sample weather of the project's own station; not measured.\n";
        out << "! DEW is the generator's TMIN + 2, WIND its constant 86.4 km/d; PAR not given.\n";
        out << "\n@ INSI      LAT     LONG  ELEV   TAV  TAMP REFHT WNDHT   CO2\n";
        out << fortio::fmt(kStationWrite, station, w.LAT, w.LONG, elev, tav, tamp, 1.5f, 2.0f, co2)
            << "\n";
        out << "@DATE  SRAD  TMAX  TMIN  RAIN  TDEW  WIND   PAR  EXTR\n";
        for (const auto& line : lines) out << line << "\n";
        std::cout << (outDir / name).string() << ": " << days.size() << " days";
        if (fixes > 0)
            std::cout << ", " << fixes << " temperatures adjusted to pass the reader's checks";
        std::cout << "\n";
    }
    return 0;
}
