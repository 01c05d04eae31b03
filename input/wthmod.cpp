#include "input/wthmod.hpp"

namespace input {

// Not yet built: leaves the environment entries as they were read.
void SETENV(std::vector<simframe::MiEnvironment>& /*environment*/, char /*WMOD*/,
            const WeatherFactors& /*WMFAC*/, float& /*CO2VAL*/, std::string& /*ENVLINE*/) {}

}  // namespace input
