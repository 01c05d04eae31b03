// The weather menus: the weather data menu SEWTH (measured or externally
// simulated daily weather), the climate data menu SECLI (weather generated
// in the model from a climate file), the generator choice SWWGEN and the
// station list IDWTH over the weather list of the weather directory.  The
// two data menus open each other; what they change is the weather file,
// its directory, the weather method, the generator's seed and the weather
// modifications of the state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "input/console.hpp"
#include "input/expstate.hpp"

namespace input {

void SEWTH(Console& con, ExpState& s);
void SECLI(Console& con, ExpState& s);
// Sets WTHER to "S" (1) or "W" (2); any readable answer returns.
void SWWGEN(Console& con, char RNMODE, char& WTHER);
// Lists the entries of the weather list LSTNAM in the directory WDIR and
// sets WFILE to the chosen one when its file exists there.  A list that
// cannot be opened changes nothing.
void IDWTH(Console& con, char RNMODE, std::string& WFILE, const std::string& WDIR,
           std::string_view LSTNAM);

// The weather file name of a weather method: the station kept, a daily
// file of year WYEAR ("01.WTH" measured, "01.WTG" simulated) or the climate
// file (".CLI").  A daily name only changes its last letter.
std::string weatherFileFor(std::string_view WFILE, char WTHER, int32_t WYEAR);

// One entry of the weather list: number n (1-based) decides the columns.
struct WeatherEntry {
    std::string file;     // 12 characters
    std::string station;  // 40 characters
    float lat = 0, lon = 0, elev = 0;
};
// The entry of a list line; false when a field does not read.
bool readWeatherEntry(std::string_view line, int32_t n, WeatherEntry& e);

// The keys of the weather menus' display limits.
std::vector<std::string_view> weatherMenuKeys();

}  // namespace input
