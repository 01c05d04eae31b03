// The checks and gap filling of the input record before the estimates:
// every missing per-layer value (a negative number) is estimated from the
// adjacent layers, computed from the other values, set to a default or
// asked for, each on a screen of its own; and the validators the input
// screens use.
//
// The checks run from the top layer down, so the layers above the one
// treated are complete and those below it not yet.  Esc at any prompt
// ends the checks: the routines return 0 and the pass ends.
#pragma once

#include <string_view>

#include "soilbuild/humuskit.hpp"

namespace soilbuild {

// Runs the checks below in their order; 1 when all ran, 0 when the user
// left a prompt with Esc.
int data_ok(Session& s, soil_data& d);

// Each treats every missing value of its property, layer by layer; 0 on
// Esc, else 1.
int chk_ssc(Session& s, soil_data& d);   // clay, silt, sand
int chk_oc(Session& s, soil_data& d);    // organic carbon
int chk_bd(Session& s, soil_data& d);    // bulk density
int chk_sto(Session& s, soil_data& d);   // coarse fractions
int chk_ph(Session& s, soil_data& d);    // pH in water
int chk_phb(Session& s, soil_data& d);   // pH in buffer
int chk_al(Session& s, soil_data& d);    // Al saturation
int chk_ssks(Session& s, soil_data& d);  // saturated hydraulic conductivity
int chk_slni(Session& s, soil_data& d);  // total nitrogen
int chk_cec(Session& s, soil_data& d);   // cation exchange capacity

// The adjacent-layer estimate of layer i (0-based) of n, shown on the
// window; 1 when it set a value (after a pause), 0 when not.  A neighbour
// counts only when its value is greater than 0.
int estvalf(Session& s, LayerReals& values, int i, int n);

// The bulk density estimated from a layer's mineral bulk density BDI and
// organic carbon.
float estimated_bd(double bdi, float carbon);

// 1 when the text is empty or starts with a blank, "-", "." or a digit.
int valid_num(std::string_view text);
// 1 for a root quantity code of the input screens.
int val_quan(std::string_view code);
// 1 for a colour code of the input screens, or none.
int val_color(std::string_view code);

}  // namespace soilbuild
