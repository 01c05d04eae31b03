// The planting and harvest windows: when an automatic planting happens and
// on which day the season ends.
#pragma once

#include <cstdint>
#include <iostream>
#include <span>
#include <string_view>

#include "fortio/units.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace simframe {

// Special planting dates.
constexpr int32_t kPlantingPending = 9999999;  // window open, nothing planted yet
constexpr int32_t kPlantingMissed = -99;       // window closed without planting

// The first day of the automatic harvest window, kept between days.
struct HRVWST {
    int32_t firstDay = 0;
    bool operator==(const HRVWST&) const = default;
};

// What a model sets of the windows: the stage-date slots (1-based; 0 for
// none) that take the planting date and the harvest date, whether a last
// harvest day HLAST that lies before the automatic harvest window's first
// day moves a year on (+1000) when the window opens, and the screen lines
// (after a blank line) of a harvest option the windows do not know.  The
// defaults are the grain-legume model's.
inline constexpr std::string_view kLegumeInvalidHarvestLines[] = {
    "   AN INCORRECT CODE FOR HARVEST WAS WRITTEN",
    "   INTO THE SIMULATION CONTROL FILE; YOU WILL HAVE",
    "   TO STOP AND CORRECT",
};
struct WindowRules {
    int plantingSlot = 15;
    int harvestSlot = 16;
    bool harvestLastMovesOn = false;
    std::span<const std::string_view> invalidHarvestLines = kLegumeInvalidHarvestLines;
};

// Topsoil temperature at 10 cm and available water (percent) over the
// depth PH2OD, as both windows test them.
float topsoilTemperature(const SimState& s);
float availableWater(const SimState& s);

// Automatic planting: plants today when the window is open and the topsoil
// is warm and moist enough; gives up on the first day after PLAST.
void PLTWIN(fortio::Units& units, SimState& s, int32_t year, std::ostream& screen = std::cout,
            const WindowRules& rules = {});

// Season end: sets ENDDAT to -99, or to today when the season ends today by
// the harvest option HARVS.  An unknown option is a keyed error.
void HRVWIN(fortio::Units& units, SimState& s, HRVWST& window, int32_t& ENDDAT,
            std::ostream& screen = std::cout, const WindowRules& rules = {});

}  // namespace simframe
