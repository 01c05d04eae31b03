/*
 * Turns menu answers about eight weather variables into the first environment entry and its
 * summary line. SEWMOD edits the offset and multiplier pairs in WMFAC, by way of optionScreen and
 * setFactor, and sets WMOD; SETENV then takes both and writes the pairs as codes and values. A
 * pair {add, mult} stands for mult times the value plus add, so {0, 1} changes nothing. CO2 goes
 * its own way: its pair acts on kBaseCO2, and SETENV passes on the resulting concentration as a
 * replacement.
 */
#include "input/wthmod.hpp"

#include <array>
#include <iostream>

#include "fortio/fortio.hpp"
#include "input/fields.hpp"
#include "simframe/core/small.hpp"
#include "simframe/weather/weather.hpp"

namespace input {
namespace {

// WMFAC, kLabels, kNames and mods all follow one order, with menu number n at index n - 1; a
// reordering must reach all of them.
constexpr size_t kVariables = 8;
constexpr size_t kCO2 = 5;  // variable 6

const char* const kLabels[kVariables] = {
    " 1)  Photoperiod (Daylength)", " 2)  Solar Radiation", " 3)  Maximum Temperature",
    " 4)  Minimum Temperature",     " 5)  Rainfall",        " 6)  Carbon Dioxide",
    " 7)  Humidity (dew point)",    " 8)  Wind speed"};
const char* const kNames[kVariables] = {
    "DAYL= ", "SRAD= ", "TMAX= ", "TMIN= ", "RAIN= ", "CO2 = ", "DEW = ", "WIND= "};

bool neutral(const std::pair<float, float>& p) {
    return p.first == 0.0f && p.second == 1.0f;
}

// With the base of 330, a doubling {0, 2} gives 660, and a constant {500, 0} gives 500 whatever
// the base.
float co2Of(const std::pair<float, float>& p) {
    return p.second * kBaseCO2 + p.first;
}

// A value of the summary line: F6.2, with fewer decimals for a value too
// wide for two.
std::string value6(float v) {
    // An overflowing format yields asterisks, so the next one is tried: 1200 needs seven places as
    // 1200.00 but fits as 1200.0.
    for (const char* f : {"(F6.2)", "(F6.1)", "(F6.0)"}) {
        std::string t = fortio::fmt(f, v);
        if (t.find('*') == std::string::npos) return t;
    }
    return std::string(6, '*');
}

// The value as the summary line carries it: to two decimals while it fits
// the line's field, as it is beyond.
float asWritten(float v) {
    const std::string t = fortio::fmt("(F6.2)", v);
    if (t.find('*') != std::string::npos) return v;
    return static_cast<float>(fortio::parseReal(t, 2).value_or(v));
}

// A factor pair as a modification code and value.
simframe::MiEnvMod toCode(const std::pair<float, float>& p) {
    // {3, 1} becomes A 3, {-3, 1} becomes S 3 and {500, 0} becomes R 500. A constant of 0 is {0,
    // 0}, which the third test turns into M 0, with the same effect. The neutral pair falls
    // through to a blank code with value 0.
    const auto [add, mult] = p;
    if (add > 0 && mult == 1) return {'A', add};
    if (add < 0 && mult == 1) return {'S', -add};
    if (add == 0 && mult != 1) return {'M', mult};
    if (add != 0 && mult == 0) return {'R', add};
    return {' ', add};
}

// The pointers reach into e itself, so they hold only while the entry stays where it is in its
// vector.
std::array<simframe::MiEnvMod*, kVariables> mods(simframe::MiEnvironment& e) {
    return {&e.EDAY, &e.ERAD, &e.EMAX, &e.EMIN, &e.ERAIN, &e.ECO2, &e.EDEW, &e.EWIND};
}

// Six characters of name, one of code, six of value and two blanks make 15, and eight fields make
// the 120 of the line. A null code is written as a blank to keep that width.
std::string field15(size_t v, const simframe::MiEnvMod& m) {
    return std::string(kNames[v]) + (m.code == '\0' ? ' ' : m.code) + value6(m.value) + "  ";
}

// The choice of the kind of change and its amount for one variable.
void optionScreen(Console& con, bool screen, WeatherFactors& WMFAC, int32_t variable) {
    std::ostream& out = con.out();
    while (true) {
        if (screen) {
            simframe::CLRSCR(out);
            out << " Select modification option, then enter amount:\n\n"
                << " 0)  NO CHANGE             ( ambient conditions )\n"
                << " 1)  Additive Change       ( 3.0 = 3 higher )\n"
                << " 2)  Subtractive Change    ( 3.0 = 3 lower )\n"
                << " 3)  Multiplicative Change ( 1.2 = 20% higher )\n"
                << " 4)  Constant Value        ( 100 = constant of 100 )\n\n"
                << " <=== CHOICE? < Default = 0 >\n";
        }
        const auto option = fortio::parseInt(field(con.answer(), 1, 2));
        if (!option || *option < 0 || *option > 4) continue;
        // SEWMOD has already reset the pair to neutral, so leaving here cancels an earlier change
        // of this variable.
        if (*option == 0) return;
        if (screen) out << "\n <=== Amount\n";
        const auto amount = realField(con.answer(), 1, 5);
        if (!amount) continue;  // the option screen comes back
        // Options 1 to 4 index the string from 0: option 3 takes 'M'.
        setFactor(WMFAC, variable, "ASMR"[*option - 1], *amount);
        return;
    }
}

}  // namespace

// The variable must be 1 to 8, as it is used as an index unchecked. MODFAC works on a copy of the
// whole table, and only the chosen pair is taken back.
void setFactor(WeatherFactors& WMFAC, int32_t variable, char code, float amount) {
    simframe::WMFactors table{};
    for (size_t v = 0; v < kVariables; ++v) table[v] = {WMFAC[v].first, WMFAC[v].second};
    simframe::MODFAC(amount, code, variable, table);
    const auto& pair = table[static_cast<size_t>(variable - 1)];
    WMFAC[static_cast<size_t>(variable - 1)] = {pair[0], pair[1]};
}

// The answers are read alike in every run mode; only mode 'I' shows the screens. An unreadable or
// out-of-range choice asks again, and 0 ends the loop.
void SEWMOD(Console& con, char RNMODE, char& WMOD, WeatherFactors& WMFAC) {
    std::ostream& out = con.out();
    const bool screen = RNMODE == 'I';
    float CO2VAL = co2Of(WMFAC[kCO2]);
    while (true) {
        if (screen) {
            simframe::CLRSCR(out);
            out << " SELECT/REVISE WEATHER VARIABLES:\n"
                << " ================================\n\n"
                << " 0)  RETURN                  OFFSET  MULT.  VALUE\n";
            for (size_t v = 0; v < kVariables; ++v) {
                out << fortio::padTo(kLabels[v], 28)
                    << fortio::fmt("(2F7.2)", WMFAC[v].first, WMFAC[v].second);
                if (v == kCO2) out << fortio::fmt("(F7.2)", CO2VAL);
                out << "\n";
            }
            out << " Relative adjustments of CO2 from a base value of "
                << fortio::fmt("(F6.0)", kBaseCO2) << " ppm.\n\n"
                << " PFD and Solar Radiation automatically changed together.\n\n";
            // True when exactly one of the two temperatures is changed.
            if (neutral(WMFAC[2]) != neutral(WMFAC[3])) {
                out << " Maximum and Minimum Temperature usually changed together.\n\n";
            }
            out << "\n CHOICE ? < Default = 0 > ===> ";
        }
        const auto choice = fortio::parseInt(field(con.answer(), 1, 2));
        if (choice && *choice >= 1 && *choice <= 8) {
            // Starting from neutral makes a new change replace the variable's old one instead of
            // building on it.
            WMFAC[static_cast<size_t>(*choice - 1)] = {0.0f, 1.0f};
            optionScreen(con, screen, WMFAC, *choice);
        }
        CO2VAL = co2Of(WMFAC[kCO2]);
        if (choice && *choice == 0) break;
    }
    // The final pairs decide, not the visits to the menu: a variable multiplied by 1 still leaves
    // 'N'.
    WMOD = 'N';
    for (const auto& p : WMFAC) {
        if (!neutral(p)) WMOD = 'Y';
    }
}

std::string ENVLIN(const WeatherFactors& WMFAC, float CO2VAL) {
    std::string line;
    for (size_t v = 0; v < kVariables; ++v) {
        const simframe::MiEnvMod m = v == kCO2 ? simframe::MiEnvMod{'R', CO2VAL} : toCode(WMFAC[v]);
        line += field15(v, m);
    }
    return line;
}

// CO2VAL is settled first because both the line and entry 1 use it. Entries after the first are
// not touched.
void SETENV(std::vector<simframe::MiEnvironment>& environment, char WMOD,
            const WeatherFactors& WMFAC, float weatherCO2, float& CO2VAL, std::string& ENVLINE,
            int32_t SDATE) {
    // Unmodified, the run has the CO2 of its weather.
    CO2VAL = weatherCO2;
    // A neutral pair must not go through co2Of, which would give the base of 330 in place of, say,
    // the weather's 355.
    if (WMOD == 'Y' && !neutral(WMFAC[kCO2])) CO2VAL = co2Of(WMFAC[kCO2]);
    ENVLINE = ENVLIN(WMFAC, CO2VAL);

    if (WMOD == 'Y') {
        // The menu's settings replace entry 1.  Without an entry they would
        // never reach the model: one is made from the start of the run.
        if (environment.empty()) {
            simframe::MiEnvironment e;
            e.ODATE = SDATE;
            environment.push_back(e);
        }
        // Taken only after the push_back above, since growing the vector can move its entries.
        const auto entry = mods(environment.front());
        for (size_t v = 0; v < kVariables; ++v) {
            simframe::MiEnvMod m = v == kCO2 ? simframe::MiEnvMod{'R', CO2VAL} : toCode(WMFAC[v]);
            // Rounds the entry to what the line shows, so 1.234 goes in as 1.23, while 1200
            // overflows the field and stays whole.
            m.value = asWritten(m.value);
            *entry[v] = m;
        }
    }
    if (!environment.empty()) {
        const auto entry = mods(environment.front());
        simframe::MiEnvMod& co2 = *entry[kCO2];
        // This also covers an entry left as read when WMOD is not 'Y': adding 0 to CO2 becomes a
        // replacement by the run's own concentration.
        if (co2.code == 'A' && co2.value == 0.0f) co2 = {'R', CO2VAL};
        // Entry 1 takes precedence over the line built from WMFAC, so modifications already in the
        // entry show even without menu changes.
        ENVLINE.clear();
        for (size_t v = 0; v < kVariables; ++v) ENVLINE += field15(v, *entry[v]);
    }
}

}  // namespace input
