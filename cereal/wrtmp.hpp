// What a cereal season leaves in the field for the next run of a sequence
// (run modes Q and F), and the season state file TMP.DAT that carries it
// with the soil's state.
#pragma once

#include "cereal/state.hpp"
#include "fortio/units.hpp"
#include "simframe/modelinput/tmpdat.hpp"

namespace cereal {

// The harvest of the season, g/m2: the grain yield, the grain harvested
// (the product harvest percentage of it) and the by-product harvested (the
// by-product percentage of the stover); the grain N of the season summary.
struct SeasonHarvest {
    float yield = 0, grain = 0, byProduct = 0, grainN = 0;
};
SeasonHarvest seasonHarvest(const State& st);

// The plant's values the residue is worked out from: the above-ground
// biomass (g/m2), the tops N, root N and root weight per plant, the plants
// per m2 at emergence, and the season's harvest.
struct ResidueInput {
    float ABVWT = 0, VEGN = 0, ROOTN = 0, ROOTWT = 0, PLTPOP = 0;
    SeasonHarvest harvest;
};
ResidueInput residueInput(const State& st);

// The residue in kg/ha: on the surface the stover not harvested and the
// grain left on the field, with their N (the tops' N in proportion to the
// stover left, the grain's in proportion to the grain left); in the soil
// the roots and their N.  Harvesting more by-product than there is leaves
// no stover, never a negative amount.
simframe::SeasonResidue cerealResidue(const ResidueInput& p);

// Writes TMP.DAT at the season's end: the residue, the plant's tops, root
// and grain N per plant with the two values the file carries from run to
// run, and the framework's soil, water, temperature and weather state.
void WRTMP(fortio::Units& units, State& st);

}  // namespace cereal
