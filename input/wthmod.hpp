// Weather modifications: the factors the weather menus set become the first
// entry of the treatment's environment modifications before the run is
// written, and a summary line of them is built.
//
// Not yet built: the call stands in the run at its place and leaves the
// state as it is.
#pragma once

#include <string>
#include <vector>

#include "input/expstate.hpp"

namespace input {

// Turns WMFAC into environment entry 1 when WMOD is "Y", sets CO2VAL and
// builds the 120-character summary line ENVLINE.
void SETENV(std::vector<simframe::MiEnvironment>& environment, char WMOD,
            const WeatherFactors& WMFAC, float& CO2VAL, std::string& ENVLINE);

}  // namespace input
