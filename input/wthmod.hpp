// Weather modifications of the menus: the user shifts, scales or replaces
// any of the eight daily weather variables (day length, solar radiation,
// maximum and minimum temperature, rain, CO2, dew point, wind) for the whole
// run.  The factors become the first entry of the treatment's environment
// modifications before the run is written, which the model applies to each
// day's weather; a 120-character summary line describes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input/console.hpp"
#include "input/expstate.hpp"

namespace input {

// The base CO2 concentration that relative CO2 changes act on, ppm.
inline constexpr float kBaseCO2 = 330.0f;

// The factor pair of weather variable `variable` (1-8) for a modification
// code ("A" add, "S" subtract, "M" multiply, "R" replace) and an amount, by
// the model's own rule.
void setFactor(WeatherFactors& WMFAC, int32_t variable, char code, float amount);

// The menu "SELECT/REVISE WEATHER VARIABLES": the user picks a variable,
// then the kind of change and its amount.  Screens are written in run mode
// I only; the answers are read in every run mode.  WMOD becomes "Y" when a
// variable is left modified, "N" otherwise.
void SEWMOD(Console& con, char RNMODE, char& WMOD, WeatherFactors& WMFAC);

// The summary line of the factors: for each variable its name, code and
// value (8 fields of 15 characters); CO2 is given as its resulting value.
std::string ENVLIN(const WeatherFactors& WMFAC, float CO2VAL);

// Before the run is written: CO2VAL, the concentration the run uses (the
// factors' value when they change CO2, otherwise weatherCO2, that of the
// run's weather), the summary line ENVLINE, and, when WMOD is "Y", the
// factors as environment entry 1 (an entry dated SDATE is made when the
// treatment has none).  An entry 1 that adds 0 to CO2 gives CO2VAL instead,
// and the summary line then describes entry 1.
void SETENV(std::vector<simframe::MiEnvironment>& environment, char WMOD,
            const WeatherFactors& WMFAC, float weatherCO2, float& CO2VAL, std::string& ENVLINE,
            int32_t SDATE);

}  // namespace input
