// Daily weather files, the environment modifications and the day's weather.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

#include "fortio/fortio.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/weather/hourly.hpp"
#include "simframe/modelinput/iprun.hpp"
#include "simframe/weather/weather.hpp"

using namespace simframe;
namespace fs = std::filesystem;

namespace {

constexpr const char* kDir = "C:\\VORTA35\\WEATHER\\";

std::string fileLineKey(const std::string& file, int line, const std::string& key) {
    return "File: " + file + "   Line: " + fortio::fmt("(I5)", line) + "   Error key: " + key;
}

std::string station(const std::string& insi = "VRKL", float lat = 38.25f, float refht = 2.0f,
                    float wndht = 3.0f, float co2 = 400.0f) {
    return fortio::fmt("(2X,A4,1X,F8.3,1X,F8.3,1X,F5.0,1X,F5.1,1X,F5.1,1X,F5.1,1X,F5.1,1X,F5.0)",
                       insi, lat, -91.5f, 250.0f, 13.0f, 25.0f, refht, wndht, co2);
}

std::string day(int32_t date, float srad, float tmax = 25.0f, float tmin = 12.0f, float rain = 0.0f,
                float dew = 15.0f, float wind = 120.0f, float par = -99.0f) {
    return fortio::fmt("(I5.5,1X,F5.1,1X,F5.1,1X,F5.1,1X,F5.1,1X,F5.1,1X,F5.0,1X,F5.1,1X,F5.1)",
                       date, srad, tmax, tmin, rain, dew, wind, par, -99.0f);
}

// The radiation that marks a day's line (one decimal, as written).
float mark(int32_t date) {
    return 5.0f + static_cast<float>(date % 1000 % 250) / 10.0f;
}

// Consecutive days from `first`.
std::vector<std::string> days(int32_t first, int n) {
    std::vector<std::string> out;
    for (int32_t d = first; n-- > 0; d = DAYADD(d, 1)) out.push_back(day(d % 100000, mark(d)));
    return out;
}

class WeatherTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        GTEST_FLAG_SET(death_test_style, "fast");
        fs::create_directories(dir_ / "VORTA35" / "WEATHER");
        ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }

    // A weather file: a title, a header, the station line, a header and the
    // daily lines, so that daily line k (from 0) is line 6 + k of the file.
    void write(const std::string& name, const std::vector<std::string>& lines,
               const std::string& stationLine = station()) {
        std::ofstream out(dir_ / "VORTA35" / "WEATHER" / name);
        out << "*WEATHER DATA : TEST\n\n@ INSI      LAT     LONG  ELEV   TAV  TAMP REFHT WNDHT   "
               "CO2\n"
            << stationLine << "\n@DATE  SRAD  TMAX  TMIN  RAIN  TDEW  WIND   PAR  EXTR\n";
        for (const auto& l : lines) out << l << "\n";
    }

    // The weather of n days from sdate read by IPWTH.
    std::vector<HRDAY> read(const std::string& name, int32_t sdate, int n) {
        file_ = {name, kDir};
        std::vector<HRDAY> out;
        HRDAY w;
        for (int32_t d = sdate; n-- > 0; d = DAYADD(d, 1)) {
            IPWTH(units_, d, sdate, file_, st_, w);
            out.push_back(w);
        }
        return out;
    }

    SimState state(char method, const std::string& name, int32_t sdate) {
        SimState s;
        s.names.WTHER = method;
        s.names.weather = {name, kDir};
        s.names.RNMODE = 'N';
        s.run.SDATE = sdate;
        s.run.RUNNO = 1;
        s.run.RSEED = 2150;
        return s;
    }

    // WEATHR on n days from the state's start date; the state of the last day.
    void run(SimState& s, int n) {
        for (int32_t d = s.run.SDATE; n-- > 0; d = DAYADD(d, 1)) {
            s.run.CURDAT = d;
            WEATHR(units_, s, 1, d % 1000);
        }
    }

    fortio::Units units_;
    FileRef file_;
    WTHSTA st_;
};

}  // namespace

TEST_F(WeatherTest, StationLineAndItsDefaults) {
    struct Case {
        float refht, wndht, co2;     // as written
        float eRefht, eWndht, eCo2;  // as used
    };
    for (const Case c : {Case{0, 0, 0, 1.5f, 2.0f, 330}, Case{-99, -99, -99, 1.5f, 2.0f, 330},
                         Case{3.0f, 10.0f, 360, 3.0f, 10.0f, 360}}) {
        write("VRKL9101.WTH", days(91100, 3), station("VRKL", 38.25f, c.refht, c.wndht, c.co2));
        const HRDAY w = read("VRKL9101.WTH", 91100, 1)[0];
        EXPECT_FLOAT_EQ(w.REFHT, c.eRefht);
        EXPECT_FLOAT_EQ(w.WNDHT, c.eWndht);
        EXPECT_FLOAT_EQ(st_.CO2STA, c.eCo2);
        EXPECT_FLOAT_EQ(w.LAT, 38.25f);
        EXPECT_FLOAT_EQ(w.LONG, -91.5f);
        EXPECT_FLOAT_EQ(w.ELEV, 250.0f);
        EXPECT_FLOAT_EQ(w.TAV, 13.0f);
        EXPECT_FLOAT_EQ(w.TAMP, 25.0f);
        EXPECT_EQ(st_.INSI, "VRKL");
    }
    // A value written without a decimal point is a whole number.
    write("VRKL9101.WTH", days(91100, 3), "  VRKL       38      -91   250    13    25");
    const HRDAY w = read("VRKL9101.WTH", 91100, 1)[0];
    EXPECT_FLOAT_EQ(w.LAT, 38.0f);
    EXPECT_FLOAT_EQ(w.LONG, -91.0f);
    EXPECT_FLOAT_EQ(w.REFHT, 1.5f);  // blank fields read as 0 and take the defaults
    EXPECT_FLOAT_EQ(st_.CO2STA, 330.0f);
}

TEST_F(WeatherTest, DailyValuesAndTheirDefaults) {
    struct Case {
        float dew, wind, par;     // as written
        float eDew, eWind, ePar;  // as used (TMIN is 12)
    };
    for (const Case c : {Case{0, 0, -99, 14.0f, 86.4f, -99}, Case{-99, -99, 0, 14.0f, 86.4f, 0},
                         Case{9.5f, 150, 41.5f, 9.5f, 150, 41.5f}}) {
        write("VRKL9101.WTH", {day(91100, 18.5f, 27.5f, 12.0f, 3.5f, c.dew, c.wind, c.par)});
        const HRDAY w = read("VRKL9101.WTH", 91100, 1)[0];
        EXPECT_FLOAT_EQ(w.SRAD, 18.5f);
        EXPECT_FLOAT_EQ(w.TMAX, 27.5f);
        EXPECT_FLOAT_EQ(w.TMIN, 12.0f);
        EXPECT_FLOAT_EQ(w.RAIN, 3.5f);
        EXPECT_FLOAT_EQ(w.DEW, c.eDew);
        EXPECT_FLOAT_EQ(w.WIND, c.eWind);
        EXPECT_FLOAT_EQ(w.PAR, c.ePar);
    }
}

// The first day reads the start date's line wherever the file begins, and
// every later day the next line.
TEST_F(WeatherTest, FirstDayFindsTheStartDate) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
    };
    std::vector<std::string> gap = days(91120, 9);    // 91120 .. 91128
    for (auto& l : days(91130, 5)) gap.push_back(l);  // no line for 91129
    const Case cases[] = {{"file starts on the start date", days(91130, 5)},
                          {"file starts the day before", days(91129, 6)},
                          {"file starts weeks before", days(91001, 140)},
                          {"no line for the day before", gap}};
    for (const Case& c : cases) {
        write("VRKL9101.WTH", c.lines);
        const auto w = read("VRKL9101.WTH", 91130, 3);
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(w[k].SRAD, mark(91130 + k)) << c.what;
    }
    // The start date's line in a file of the years before the start.
    write("VRKL9101.WTH", days(91300, 66));
    write("VRKL9201.WTH", days(92001, 10));
    const auto w = read("VRKL9101.WTH", 92001, 2);
    EXPECT_FLOAT_EQ(w[0].SRAD, mark(92001));
    EXPECT_EQ(file_.name, "VRKL9201.WTH");
}

// At the end of a file the next year's file continues it; its station line
// is passed over.  Year 99 is followed by year 00.
TEST_F(WeatherTest, NextYearFile) {
    struct Case {
        const char* first;
        const char* next;
        int32_t sdate;
    };
    for (const Case c : {Case{"VRKL9101.WTH", "VRKL9201.WTH", 91363},
                         Case{"ABCD9901.WTH", "ABCD0001.WTH", 99363}}) {
        const int32_t year = c.sdate / 1000;
        write(c.first, days(c.sdate, 3), station(std::string(c.first).substr(0, 4)));
        write(c.next, days(YDJOIN(year + 1, 1), 5), station("XXXX", -10.0f));
        const auto w = read(c.first, c.sdate, 6);
        EXPECT_EQ(file_.name, c.next);
        for (int k = 0; k < 6; ++k) {
            EXPECT_FLOAT_EQ(w[k].SRAD, mark(DAYADD(c.sdate, k))) << c.first << " day " << k;
        }
        EXPECT_FLOAT_EQ(w[5].LAT, 38.25f);  // the first file's station
        EXPECT_EQ(st_.LINWTH, 8);           // line of the third day of the new file
    }
}

TEST_F(WeatherTest, BadLinesAreKeyedErrors) {
    struct Case {
        const char* what;
        std::string line;  // placed as the third day (line 8)
        const char* message;
        const char* key;
    };
    const Case cases[] = {
        {"no radiation", day(91132, 0.0f), "solar radiation of the weather line", "IPWTH"},
        {"negative rain", day(91132, 10.0f, 25.0f, 12.0f, -1.0f), "rainfall is negative", "IPWTH"},
        {"both temperatures 0", day(91132, 10.0f, 0.4f, -0.3f), "are both zero", "IPWTH"},
        {"equal temperatures", day(91132, 10.0f, 10.0f, 10.0f), "are equal", "IPWTH"},
        {"maximum below minimum", day(91132, 10.0f, 10.0f, 12.0f), "is below", "IPWTH"},
        // One missing day, several missing days, a repeated line: each
        // would shift the rest of the season by a day or more.
        {"one day missing", day(91133, 10.0f), "a day is missing", "IPWTH"},
        {"days missing", day(91140, 10.0f), "a day is missing", "IPWTH"},
        {"line repeated", day(91131, 10.0f), "lines are repeated", "IPWTH"},
        {"unreadable value", day(91132, 10.0f).replace(13, 4, "2x.5"), "does not convert", "IPWTH"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = days(91130, 2);
        lines.push_back(c.line);
        for (auto& l : days(91133, 3)) lines.push_back(l);
        write("VRKL9101.WTH", lines);
        EXPECT_KEYED(read("VRKL9101.WTH", 91130, 5),
                     std::string(c.message) + "(.|\n)*" + fileLineKey("VRKL9101.WTH", 8, c.key))
            << c.what;
    }
}

TEST_F(WeatherTest, FileErrorsAreKeyedErrors) {
    // The first daily date after the start date.
    write("VRKL9101.WTH", days(91131, 5));
    EXPECT_KEYED(read("VRKL9101.WTH", 91130, 1),
                 "begins after the first day(.|\n)*" + fileLineKey("VRKL9101.WTH", 6, "IPWTH"));
    // The file ends before the start date.
    write("VRKL9101.WTH", days(91100, 5));
    EXPECT_KEYED(read("VRKL9101.WTH", 91130, 1),
                 "file ended before(.|\n)*" + fileLineKey("VRKL9101.WTH", 11, "IPWTH"));
    // No station line.
    std::ofstream(dir_ / "VORTA35" / "WEATHER" / "VRKL9101.WTH") << "*WEATHER\n@ INSI\n";
    EXPECT_KEYED(read("VRKL9101.WTH", 91130, 1),
                 "file ended before(.|\n)*" + fileLineKey("VRKL9101.WTH", 3, "IPWTH"));
    // No file; and no file for the next year.
    EXPECT_KEYED(read("VRKL8801.WTH", 88130, 1),
                 "could not be opened(.|\n)*" + fileLineKey("VRKL8801.WTH", 1, "IPWTH"));
    write("VRKL9101.WTH", days(91364, 2));
    EXPECT_KEYED(read("VRKL9101.WTH", 91364, 3),
                 "could not be opened(.|\n)*" + fileLineKey("VRKL9201.WTH", 1, "IPWTH"));
}

TEST(EnvironmentModifications, ModfacCodes) {
    struct Case {
        char code;
        float value;
        float add, mult;
    };
    const Case cases[] = {
        {'A', 3.0f, 3.0f, 1.0f},  {'A', 0.0f, 0.0f, 1.0f}, {'S', 2.0f, -2.0f, 1.0f},
        {'S', 0.0f, 0.0f, 1.0f},  {'M', 1.2f, 0.0f, 1.2f}, {'M', 1.0f, 0.0f, 1.0f},
        {'M', 0.0f, 0.0f, 0.0f},  {'R', 5.0f, 5.0f, 0.0f}, {'R', 0.0f, 0.0f, 0.0f},
        {'R', -1.0f, 0.0f, 1.0f}, {' ', 5.0f, 0.0f, 1.0f}, {'a', 3.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        for (int32_t v : {1, 6, 8}) {
            WMFactors t{};
            MODFAC(c.value, c.code, v, t);
            EXPECT_FLOAT_EQ(t[v - 1][0], c.add) << c.code << " " << c.value;
            EXPECT_FLOAT_EQ(t[v - 1][1], c.mult) << c.code << " " << c.value;
            for (int32_t o = 1; o <= 8; ++o) {
                if (o != v) {
                    EXPECT_EQ(t[o - 1], (std::array<float, 2>{0.0f, 0.0f}));
                }
            }
        }
    }
}

TEST(EnvironmentModifications, EntryInEffect) {
    MiEnvironment warmer, neutral;
    warmer.ODATE = 91140;
    warmer.EMAX = {'A', 2.0f};
    warmer.ECO2 = {'R', 550.0f};
    neutral.ODATE = 91160;
    neutral.EMAX = {'A', 0.0f};
    const std::vector<MiEnvironment> entries = {warmer, neutral};

    ENVFAC env;
    ENVSEL(91130, entries, env);  // before the first entry: nothing changes
    EXPECT_EQ(env.WMOD, ' ');
    EXPECT_EQ(env.WMFAC, WMFactors{});
    ENVSEL(91140, entries, env);
    EXPECT_EQ(env.WMOD, 'Y');
    EXPECT_EQ(env.WMFAC[2], (std::array<float, 2>{2.0f, 1.0f}));
    EXPECT_EQ(env.WMFAC[5], (std::array<float, 2>{550.0f, 0.0f}));
    EXPECT_EQ(env.WMFAC[0], (std::array<float, 2>{0.0f, 1.0f}));
    ENVSEL(91200, entries, env);
    EXPECT_EQ(env.WMOD, 'N');
    for (const auto& pair : env.WMFAC) EXPECT_EQ(pair, (std::array<float, 2>{0.0f, 1.0f}));
}

TEST(EnvironmentModifications, WthmodAppliesTheTable) {
    HRDAY w;
    w.LAT = 38.25f;
    w.SRAD = 20.0f, w.TMAX = 30.0f, w.TMIN = 18.0f, w.RAIN = 10.0f, w.DEW = 16.0f;
    w.WIND = 100.0f, w.PAR = 40.0f, w.CO2 = 400.0f;
    float dec = 0.0f;
    DAYHRS(172, w.LAT, w.DAYL, dec, w.SNDN, w.SNUP);
    const float dec0 = dec;

    WMFactors t{};
    for (int32_t v = 1; v <= 8; ++v) MODFAC(0.0f, ' ', v, t);
    MODFAC(0.5f, 'M', 2, t);   // SRAD halved, PAR with it
    MODFAC(3.0f, 'A', 3, t);   // TMAX + 3
    MODFAC(2.0f, 'S', 4, t);   // TMIN - 2
    MODFAC(0.0f, 'R', 5, t);   // no rain
    MODFAC(30.0f, 'A', 6, t);  // CO2 330 + 30, whatever the day's CO2
    HRDAY m = w;
    WTHMOD(t, m.LAT, dec, m, "VRKL9101.WTH", 10);
    EXPECT_FLOAT_EQ(m.SRAD, 10.0f);
    EXPECT_FLOAT_EQ(m.PAR, 20.0f);
    EXPECT_FLOAT_EQ(m.TMAX, 33.0f);
    EXPECT_FLOAT_EQ(m.TMIN, 16.0f);
    EXPECT_FLOAT_EQ(m.RAIN, 0.0f);
    EXPECT_FLOAT_EQ(m.CO2, 360.0f);
    EXPECT_FLOAT_EQ(m.DEW, 16.0f);
    EXPECT_FLOAT_EQ(m.WIND, 100.0f);
    EXPECT_FLOAT_EQ(m.DAYL, w.DAYL);
    EXPECT_FLOAT_EQ(dec, dec0);

    // A replaced day length moves sunrise, sunset and the declination.
    WMFactors d{};
    for (int32_t v = 1; v <= 8; ++v) MODFAC(0.0f, ' ', v, d);
    MODFAC(13.0f, 'R', 1, d);
    m = w;
    WTHMOD(d, m.LAT, dec, m, "VRKL9101.WTH", 10);
    EXPECT_FLOAT_EQ(m.DAYL, 13.0f);
    EXPECT_FLOAT_EQ(m.SNUP, 5.5f);
    EXPECT_FLOAT_EQ(m.SNDN, 18.5f);
    EXPECT_NEAR(dec, DAYDEC(13.0f, 38.25f), 1e-5f);
    EXPECT_LT(dec, dec0);
}

// DAYDEC inverts the day length of DAYHRS.
TEST(EnvironmentModifications, DaydecInvertsDayLength) {
    for (float lat : {10.0f, 38.25f, -35.0f, 60.0f}) {
        for (int32_t doy : {20, 100, 172, 250, 330}) {
            float dayl, dec, sndn, snup;
            DAYHRS(doy, lat, dayl, dec, sndn, snup);
            EXPECT_NEAR(DAYDEC(dayl, lat), dec, 0.02f) << lat << " " << doy;
        }
    }
    // Near the equator the latitude is taken as 0.1 degree.
    EXPECT_FLOAT_EQ(DAYDEC(15.0f, 0.05f), DAYDEC(12.0057297f, 0.1f));
    EXPECT_FLOAT_EQ(DAYDEC(9.0f, -0.05f), DAYDEC(11.9942703f, -0.1f));
}

TEST_F(WeatherTest, ModifiedValuesOutOfRangeAreKeyed) {
    write("VRKL9101.WTH", days(91130, 5));
    SimState s = state('M', "VRKL9101.WTH", 91130);
    MiEnvironment e;
    e.ODATE = 91131;
    e.ERAD = {'R', 0.0f};
    s.events.environment = {e};
    run(s, 1);  // before the entry's date
    EXPECT_KEYED(run(s, 2), "modifications give a value out of range(.|\n)*" +
                                fileLineKey("VRKL9101.WTH", 7, "WTHMOD"));
}

TEST_F(WeatherTest, DayOfMeasuredWeather) {
    write("VRKL9101.WTH", days(91170, 5));
    SimState s = state('M', "VRKL9101.WTH", 91170);
    MiEnvironment e;
    e.ODATE = 91001;
    e.ECO2 = {'A', 30.0f};
    s.events.environment = {e};
    run(s, 3);
    const HRDAY& w = s.weather;
    EXPECT_FLOAT_EQ(w.SRAD, mark(91172));
    EXPECT_FLOAT_EQ(w.CO2, 360.0f);  // 330 + 30 whatever the station's 400
    EXPECT_NEAR(w.DAYL, 14.7f, 0.1f);
    EXPECT_FLOAT_EQ(w.PAR, 2.0f * w.SRAD);
    EXPECT_GT(w.TMEAN, w.TMIN);
    EXPECT_LT(w.TMEAN, w.TMAX);
    EXPECT_GT(w.RADHR[11], 0.0f);
    EXPECT_TRUE(w.CLOUDS >= 0.0f && w.CLOUDS <= 1.0f);
    EXPECT_EQ(s.weatherReader.LINWTH, 8);

    // Without modifications the station's CO2.
    s = state('M', "VRKL9101.WTH", 91170);
    run(s, 1);
    EXPECT_FLOAT_EQ(s.weather.CO2, 400.0f);
    EXPECT_EQ(s.envFactors.WMOD, ' ');
}

// In a later season the modifications take effect on their dates of that
// season: before the second entry's date the first one applies.
TEST_F(WeatherTest, ModificationsInALaterSeason) {
    write("VRKL9201.WTH", days(92130, 40));
    SimState s = state('M', "VRKL9101.WTH", 91130);
    s.names.TILL = s.names.CHEM = 'N';
    MiEnvironment warm, hot;
    warm.ODATE = 91130;
    warm.EMAX = {'A', 2.0f};
    hot.ODATE = 91150;
    hot.EMAX = {'A', 5.0f};
    s.events.environment = {warm, hot};
    MRUN(2, s);
    ASSERT_EQ(s.run.SDATE, 92130);
    run(s, 10);
    EXPECT_FLOAT_EQ(s.weather.TMAX, 27.0f);
    run(s, 25);
    EXPECT_FLOAT_EQ(s.weather.TMAX, 30.0f);
}

TEST_F(WeatherTest, UnknownMethodIsKeyed) {
    SimState s = state('X', "VRKL9101.WTH", 91170);
    EXPECT_KEYED(run(s, 1), "weather method(.|\n)*Error key: WEATHR");
}

// The sample tree's weather: the climate file for the generators, and two
// years of daily weather that pass every check of the reader.
class SampleWeather : public WeatherTest {
  protected:
    void SetUp() override {
        WeatherTest::SetUp();
        ::setenv("VORTA_DRIVE_C", (vortatest::sourceRoot() / "data").c_str(), 1);
    }
};

TEST_F(SampleWeather, GeneratedFromTheClimateFile) {
    for (char method : {'W', 'S'}) {
        SimState s = state(method, "VRKL.CLI", 91130);
        run(s, 40);
        const HRDAY& w = s.weather;
        EXPECT_FLOAT_EQ(w.LAT, 38.25f);
        EXPECT_FLOAT_EQ(w.LONG, -91.5f);
        EXPECT_FLOAT_EQ(w.REFHT, 1.5f);
        EXPECT_FLOAT_EQ(w.WNDHT, 2.0f);
        EXPECT_FLOAT_EQ(w.CO2, 330.0f);
        EXPECT_FLOAT_EQ(w.DEW, w.TMIN + 2.0f);
        EXPECT_FLOAT_EQ(w.WIND, 86.4f);
        EXPECT_FLOAT_EQ(w.PAR, 2.0f * w.SRAD);
        EXPECT_GT(w.TMAX, w.TMIN);
        EXPECT_GT(w.SRAD, 0.0f);
    }
}

TEST_F(SampleWeather, TwoYearsOfDailyWeather) {
    SimState s = state('M', "VRKL9101.WTH", 91001);
    float rain = 0.0f, tmax = -100.0f, tmin = 100.0f;
    for (int32_t d = 91001; d <= 92366; d = DAYADD(d, 1)) {
        s.run.CURDAT = d;
        WEATHR(units_, s, 1, d % 1000);
        rain += s.weather.RAIN;
        tmax = std::max(tmax, s.weather.TMAX);
        tmin = std::min(tmin, s.weather.TMIN);
    }
    EXPECT_EQ(s.names.weather.name, "VRKL9201.WTH");
    EXPECT_FLOAT_EQ(s.weather.LAT, 38.25f);
    // A temperate site with summer rain: about a metre of rain a year, hot
    // summers and frosty winters.
    EXPECT_TRUE(rain > 1400.0f && rain < 2600.0f) << rain;
    EXPECT_TRUE(tmax > 33.0f && tmax < 43.0f) << tmax;
    EXPECT_TRUE(tmin > -25.0f && tmin < -5.0f) << tmin;
}
