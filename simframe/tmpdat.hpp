// The season state file TMP.DAT that carries one run's soil state into the next.
#pragma once

#include "fortio/units.hpp"
#include "simframe/runstate.hpp"

namespace simframe {

constexpr const char* kSeasonStateFile = "TMP.DAT";
void RDTMP(fortio::Units& units, SimState& s);
void WRTMP(fortio::Units& units, SimState& s);
// Moves the dates of a run to the season that starts after the carried one.
void YRSHFT(SimState& s);

}  // namespace simframe
