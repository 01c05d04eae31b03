// The winter of wheat and barley: vernalisation and devernalisation, cold
// hardening and dehardening, and the frost that kills leaf area, tillers
// and plants.
#pragma once

#include <iostream>

#include "cereal/state.hpp"
#include "fortio/units.hpp"

namespace cereal {

// The day's cold routine of wheat and barley, called by the phenology in
// the emergence stage (9: vernalisation only) and in stage 1, after the
// crown temperature of the day is known.  Vernalisation days turn into
// the vernalisation factor VERNF (in stage 1); the hardening index HI
// builds up in cool autumn days and falls on warm ones; a frost at or
// below -6 C kills green leaf area by the day's temperatures, snow and
// hardening, and a crown temperature at or below the killing temperature
// kills tillers, then plants.  Damage is reported on `screen` and, with
// OVVEW "Y", in the overview file with the values behind it; a crop left
// with fewer than 5 plants per m2 is killed (no plants, stage 5).
void COLDHD(fortio::Units& units, State& st, std::ostream& screen = std::cout);

// The seed reserve of a plant whose green leaf area is gone, when it is
// empty: 5 % of the leaves and roots (at most 0.05 g), taken half from
// each.
void refillSeedReserve(CRPGRO& g);

}  // namespace cereal
