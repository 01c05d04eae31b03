// The cereal model's nitrogen balance file NBAL.OUT: the soil's nitrogen
// at the start and at the end of each season with what entered and left
// it, and the nitrogen of the plant's parts at the end.
#pragma once

#include "cereal/state.hpp"
#include "fortio/units.hpp"

namespace cereal {

// The plant's nitrogen now, g N/m2 (per plant x plants per m2 at
// emergence): the tops' vegetative N shared between leaf and stem by their
// weights (all of it leaf while they weigh nothing), grain and root N.
// A crop failure has set the plants per m2 to 0, so its plants hold none.
struct PlantNitrogen {
    float leaf = 0, stem = 0, grain = 0, root = 0;
    float total() const { return leaf + stem + grain + root; }
};
PlantNitrogen plantNitrogen(const CerealState& c);

// The two calls of a season: on its first day after the soil's start, and
// after the season-end outputs.
enum class NbalCall { Start = 1, End = 2 };

// The start call opens NBAL.OUT (unit 77) for appending and keeps the
// soil's values, the plant's N and the counters of the N placed by the
// season's applications; nothing is written.  The end call appends the
// season's balance and closes the file.  Fertilizer N and Organic Added N
// are the N that the season's fertilizer and residue applications placed
// in the soil; "N Uptake From Soil" is the plant's N (tops, grain and
// roots).  Both Total N lines count the urea not yet hydrolysed with the
// soil's mineral N.
void CNBAL(fortio::Units& units, State& st, NbalCall call);

}  // namespace cereal
