// The weather of the day: daily weather files, generated weather and the
// experiment's environment modifications.
#pragma once

#include <cstdint>

#include "fortio/units.hpp"
#include "simframe/runstate.hpp"

namespace simframe {

// Fills the day's weather (state.weather) for state.run.CURDAT, by the
// weather method state.names.WTHER.  Called once a day by the run control,
// before any soil or plant process.
void WEATHR(fortio::Units& units, SimState& state, int32_t season, int32_t doy);

}  // namespace simframe
