// Pearl millet's day of growth.  The plant is kept as two parts, the main
// stem and the tillers taken together, each carrying its own leaf area and
// leaf and stem mass.  The main stem's leaves expand along a thermal-time
// curve; tillers join once enough heat has accumulated and get a share of
// the assimilate that depends on the stage; the panicle draws on the day's
// assimilate and on what the stem has stored.
#pragma once

#include "cereal/state.hpp"

namespace cereal {

// The critical and minimum nitrogen concentrations, the nitrogen index and
// the day's nitrogen stress factors of millet.
void MLNSTR(CerealState& c);

// The tillers' growth of the day (leaf area, leaf and stem) from the
// assimilate the main stem leaves them (TASSIM) or, in stages 1 and 2,
// from their potential leaf area; TTFAC is the day's expansion
// temperature factor.
void MLTILR(CerealState& c, float WSTRS2, float NSTRS2, float TTFAC);

// Millet growth of the day, in stages 1 to 5, after the phenology: MLNSTR
// first and the nitrogen uptake near the end, both only with nitrogen
// simulated.  The leaf area growths of main stem and tillers (MSLAG,
// TLAGR) are kept from day to day: a day that computes none adds the last
// one again.  The daily loop calls it only with plants.
void MLGROW(State& st);

}  // namespace cereal
