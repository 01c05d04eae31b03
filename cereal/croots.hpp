// Root growth of the cereals: the day's new root length spread over the
// rooted layers by their root growth factor, water and mineral nitrogen,
// and the deepening of the rooting front.
#pragma once

#include "cereal/state.hpp"

namespace cereal {

// Grows the roots by RTGROW g of dry matter per plant: deepens the rooting
// depth (the water balance's RTDEP, not below the profile) and adds to the
// root length density (RTLDEN, at most 4.0 cm/cm3) of each rooted layer,
// which loses 0.5 % of its roots the same day.  A day whose new length
// the rooted layers cannot take (too dry, no nitrogen) changes no density.
void CROOTS(simframe::SimState& s, const CerealState& c, float RTGROW);

}  // namespace cereal
