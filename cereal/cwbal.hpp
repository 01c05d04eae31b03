// The cereal model's soil water balance of the day, on the framework's
// water routines.
#pragma once

#include <string_view>

#include "cereal/state.hpp"

namespace cereal {

// Crop codes whose canopy counts as a tall C4 canopy in the transpiration
// ratio.
constexpr std::string_view kCerealTallC4 = "SUMZMLSG";

// The day's water balance, after the day's soil temperature: on the first
// simulated day the water balance's start values (WBINIT; the soil water
// characteristic tables that the water balance could build on that day
// are read by no routine of the model, so none are built), then the day's
// reset, irrigation, water input, snow, processes and season sums.  Uptake
// and transpiration run only after the emergence date (stage slot 9).
// `cover` is the canopy cover factor of the potential transpiration.
// Sets the day's two water stress factors and adds the day to the stress
// sums of the stage.
void CWBAL(simframe::SimState& s, CerealState& crop, float cover);

}  // namespace cereal
