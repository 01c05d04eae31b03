// The manual input screens of the soil profile builder, one per item of
// the input record, which the edit menu runs again; the general screen,
// the mineralization factor, the review and the edit menu themselves are
// declared with the other steps of a pass (stages.hpp).
//
// Every screen takes the input record and returns 1 when done, 0 when the
// user pressed Esc.  The per-layer screens ask every layer in turn, list
// the values and ask whether they are OK; N asks for the layer to change
// (0 for all) and asks that one again.
#pragma once

#include "soilbuild/humuskit.hpp"

namespace soilbuild {

int get_slope_color(Session& s, soil_data& d);
int get_perm(Session& s, soil_data& d);
int get_drain(Session& s, soil_data& d);
int get_depths(Session& s, soil_data& d);
int get_horizon(Session& s, soil_data& d);
int get_percs(Session& s, soil_data& d);  // clay and silt; sand is the rest
int get_sto(Session& s, soil_data& d);    // coarse fractions
int get_oc(Session& s, soil_data& d);
int get_bd(Session& s, soil_data& d);
int get_ssks(Session& s, soil_data& d);
int get_slni(Session& s, soil_data& d);
int get_ph(Session& s, soil_data& d);
int get_phb(Session& s, soil_data& d);
int get_al(Session& s, soil_data& d);  // not asked where the pH in water is above 5.5
int get_cec(Session& s, soil_data& d);
int get_root_quan(Session& s, soil_data& d);

}  // namespace soilbuild
