// Weather modifications: answers to the weather modification menu become
// entry 1 of the environment modifications, and that entry changes the
// day's weather in the model as the model's modification rule says.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fortio/fortio.hpp"
#include "input/wthmod.hpp"
#include "simframe/weather/weather.hpp"

using namespace input;

namespace {

// The menu run on piped answers; returns what it showed.
std::string menu(const std::string& answers, char RNMODE, char& WMOD, WeatherFactors& WMFAC) {
    std::istringstream in(answers);
    std::ostringstream out;
    Console con(in, out);
    SEWMOD(con, RNMODE, WMOD, WMFAC);
    return out.str();
}

WeatherFactors neutral() {
    WeatherFactors f;
    f.fill({0.0f, 1.0f});
    return f;
}

// The CO2 of the weather file's station line.
constexpr float kWeatherCO2 = 355.0f;

simframe::HRDAY day() {
    simframe::HRDAY w;
    w.DAYL = 14.0f;
    w.SRAD = 20.0f;
    w.TMAX = 28.0f;
    w.TMIN = 16.0f;
    w.RAIN = 10.0f;
    w.CO2 = kWeatherCO2;
    w.DEW = 14.0f;
    w.WIND = 150.0f;
    w.PAR = -99.0f;
    w.LAT = 38.25f;
    return w;
}

float& variable(simframe::HRDAY& w, int v) {
    float* fields[8] = {&w.DAYL, &w.SRAD, &w.TMAX, &w.TMIN, &w.RAIN, &w.CO2, &w.DEW, &w.WIND};
    return *fields[v - 1];
}

// What the model does with the treatment's environment entries on a day.
simframe::HRDAY modelDay(const std::vector<simframe::MiEnvironment>& entries, int32_t date) {
    simframe::ENVFAC factors;
    simframe::ENVSEL(date, entries, factors);
    simframe::HRDAY w = day();
    float dec = 20.0f;
    if (factors.WMOD == 'Y') simframe::WTHMOD(factors.WMFAC, w.LAT, dec, w, "TEST.WTH", 1);
    return w;
}

TEST(WeatherModification, EachKindOfChangeOfEachVariableReachesTheDaysWeather) {
    // The amounts typed for add, subtract, multiply and replace.
    const float amounts[8][4] = {{1.5f, 1.5f, 1.1f, 13.0f}, {2.5f, 2.5f, 1.2f, 15.0f},
                                 {2.5f, 1.5f, 1.1f, 30.0f}, {2.5f, 1.5f, 1.1f, 12.0f},
                                 {5.0f, 2.5f, 1.5f, 0.0f},  {30.0f, 30.0f, 1.5f, 500.0f},
                                 {1.5f, 1.5f, 1.1f, 10.0f}, {20.0f, 20.0f, 1.2f, 100.0f}};
    const char codes[4] = {'A', 'S', 'M', 'R'};
    for (int v = 1; v <= 8; ++v) {
        for (int k = 1; k <= 4; ++k) {
            const float amount = amounts[v - 1][k - 1];
            SCOPED_TRACE("variable " + std::to_string(v) + " code " + codes[k - 1] + " amount " +
                         std::to_string(amount));
            WeatherFactors WMFAC = neutral();
            char WMOD = ' ';
            std::ostringstream typed;
            typed << v << "\n" << k << "\n" << amount << "\n0\n";
            menu(typed.str(), 'N', WMOD, WMFAC);
            EXPECT_EQ(WMOD, 'Y');

            std::vector<simframe::MiEnvironment> entries;
            float CO2VAL = 0;
            std::string line;
            SETENV(entries, WMOD, WMFAC, kWeatherCO2, CO2VAL, line, 91130);
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].ODATE, 91130);
            EXPECT_EQ(line.size(), 120u);

            // The model's rule for the typed change, on the day's value (CO2
            // changes act on 330 ppm); the other variables, CO2 among them,
            // stay as the weather has them.
            simframe::WMFactors rule{};
            simframe::MODFAC(amount, codes[k - 1], v, rule);
            const auto& [add, mult] = rule[static_cast<size_t>(v - 1)];
            simframe::HRDAY before = day();
            const simframe::HRDAY after = modelDay(entries, 91200);
            for (int other = 1; other <= 8; ++other) {
                simframe::HRDAY w = after;
                if (other == v) {
                    const float base = other == 6 ? 330.0f : variable(before, other);
                    EXPECT_FLOAT_EQ(variable(w, other), add + mult * base);
                } else {
                    EXPECT_EQ(variable(w, other), variable(before, other)) << "variable " << other;
                }
            }
            // Before its date the entry does not apply.
            EXPECT_EQ(modelDay(entries, 91129).TMAX, day().TMAX);
        }
    }
}

TEST(WeatherModification, MenuScreens) {
    WeatherFactors WMFAC = neutral();
    char WMOD = ' ';
    // Maximum temperature 3 higher: the notice about both temperatures.
    std::string shown = menu("3\n1\n3.0\n0\n", 'I', WMOD, WMFAC);
    EXPECT_EQ(WMFAC[2], (std::pair{3.0f, 1.0f}));
    EXPECT_NE(shown.find(" 3)  Maximum Temperature       3.00   1.00\n"), std::string::npos);
    EXPECT_NE(shown.find(" Maximum and Minimum Temperature usually changed together."),
              std::string::npos);
    EXPECT_NE(shown.find(" Relative adjustments of CO2 from a base value of   330. ppm."),
              std::string::npos);
    // Minimum temperature too: the notice is gone from the last screen.
    shown = menu("4\n1\n3.0\n0\n", 'I', WMOD, WMFAC);
    const std::string last = shown.substr(shown.rfind(" SELECT/REVISE WEATHER VARIABLES:"));
    EXPECT_EQ(last.find("usually changed together"), std::string::npos);
    // CO2 doubled: 660 in the third column.
    shown = menu("6\n3\n2\n0\n", 'I', WMOD, WMFAC);
    EXPECT_NE(shown.find(" 6)  Carbon Dioxide            0.00   2.00 660.00\n"), std::string::npos);
    EXPECT_EQ(WMOD, 'Y');

    // Unreadable answers repeat their screen; 0 on the option screen, a
    // multiplication by 1 and an addition of 0 leave the variables neutral.
    WMFAC = neutral();
    WMFAC[4] = {5.0f, 1.0f};
    shown = menu("x\n5\n9\n0\n1\n3\n1\n2\n3\nabc\n1\n0\n0\n", 'N', WMOD, WMFAC);
    EXPECT_EQ(shown, "");  // no screens outside run mode I
    EXPECT_EQ(WMFAC, neutral());
    EXPECT_EQ(WMOD, 'N');
}

TEST(WeatherModification, EntryOneAndTheSummaryLine) {
    // A replacement of rain by 0 is shown as a multiplication by 0.
    WeatherFactors WMFAC = neutral();
    WMFAC[4] = {0.0f, 0.0f};
    WMFAC[5] = {0.0f, 2.0f};
    std::vector<simframe::MiEnvironment> entries(2);
    entries[0].ODATE = 91100;
    entries[1].ODATE = 91200;
    entries[1].EMAX = {'A', 2.0f};
    float CO2VAL = 0;
    std::string line;
    SETENV(entries, 'Y', WMFAC, kWeatherCO2, CO2VAL, line, 91130);
    EXPECT_EQ(CO2VAL, 660.0f);
    EXPECT_EQ(line,
              "DAYL=    0.00  SRAD=    0.00  TMAX=    0.00  TMIN=    0.00  RAIN= M  0.00  "
              "CO2 = R660.00  DEW =    0.00  WIND=    0.00  ");
    EXPECT_EQ(entries[0].ERAIN, (simframe::MiEnvMod{'M', 0.0f}));
    EXPECT_EQ(entries[0].ECO2, (simframe::MiEnvMod{'R', 660.0f}));
    EXPECT_EQ(entries[0].ODATE, 91100);                           // the entry keeps its date
    EXPECT_EQ(entries[1].EMAX, (simframe::MiEnvMod{'A', 2.0f}));  // later entries stay

    // Without menu changes entry 1 stays as read; adding 0 to CO2 keeps the
    // weather's CO2.
    entries.assign(1, simframe::MiEnvironment{});
    entries[0].ECO2 = {'A', 0.0f};
    entries[0].EMAX = {'A', 1.5f};
    SETENV(entries, 'N', neutral(), kWeatherCO2, CO2VAL, line, 91130);
    EXPECT_EQ(CO2VAL, kWeatherCO2);
    EXPECT_EQ(entries[0].ECO2, (simframe::MiEnvMod{'R', kWeatherCO2}));
    EXPECT_EQ(line.substr(30, 15), "TMAX= A  1.50  ");
    EXPECT_EQ(line.substr(75, 15), "CO2 = R355.00  ");
    EXPECT_EQ(modelDay(entries, 91200).CO2, kWeatherCO2);

    // No modification at all: the line gives the concentration the run
    // uses, its weather's, whatever that is.
    for (const float co2 : {kWeatherCO2, 330.0f, 412.5f}) {
        entries.clear();
        SETENV(entries, 'N', neutral(), co2, CO2VAL, line, 91130);
        EXPECT_TRUE(entries.empty());
        EXPECT_EQ(CO2VAL, co2);
        EXPECT_EQ(line.substr(75, 15), "CO2 = R" + fortio::fmt("(F6.2)", co2) + "  ");
    }
    // A menu change of another variable leaves the run at its weather's CO2.
    WMFAC = neutral();
    WMFAC[2] = {2.0f, 1.0f};
    SETENV(entries, 'Y', WMFAC, kWeatherCO2, CO2VAL, line, 91130);
    EXPECT_EQ(entries[0].ECO2, (simframe::MiEnvMod{'R', kWeatherCO2}));
    EXPECT_EQ(modelDay(entries, 91200).CO2, kWeatherCO2);

    // A CO2 concentration too wide for the line is carried whole.
    entries.clear();
    WMFAC = neutral();
    WMFAC[5] = {1200.0f, 0.0f};
    SETENV(entries, 'Y', WMFAC, kWeatherCO2, CO2VAL, line, 91130);
    EXPECT_EQ(entries[0].ECO2, (simframe::MiEnvMod{'R', 1200.0f}));
    EXPECT_EQ(line.size(), 120u);
}

TEST(WeatherModification, EndOfInputEndsTheProgram) {
    WeatherFactors WMFAC = neutral();
    char WMOD = ' ';
    EXPECT_EXIT(menu("3\n1\n", 'N', WMOD, WMFAC), testing::ExitedWithCode(99), "");
}

}  // namespace
