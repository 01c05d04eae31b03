// The cereal model's planting and harvest windows, on the framework's
// windows with the cereal's rules: the planting window dates no stage, the
// harvest date goes into stage slot 20 ("Harvest"), and a last harvest day
// before the automatic harvest window's first day moves a year on.
#pragma once

#include <cstdint>
#include <iostream>

#include "cereal/state.hpp"
#include "fortio/units.hpp"
#include "simframe/season/windows.hpp"

namespace cereal {

extern const simframe::WindowRules kCerealWindows;

// Automatic planting, on the days before planting.
void PLWIND(fortio::Units& units, State& st, std::ostream& screen = std::cout);

// The season's end date of the day by the harvest method.
void HVWIND(fortio::Units& units, State& st, std::ostream& screen = std::cout);

}  // namespace cereal
