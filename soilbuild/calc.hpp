// Soil properties the user did not measure, estimated once the input
// record is complete.  Each layer gets its water limits (LL, DUL, SAT) and
// a root growth factor WR; the profile as a whole gets its albedo SALB,
// the first-stage evaporation limit U, the drainage rate SWCON, the curve
// number CN2, and SWCON2, a drainage value weighted by roots that is shown
// but not stored.
//
// The formulas work in the order they are written, their intermediate
// terms at double precision (as the PC's coprocessor kept them) and their
// results stored as 32-bit reals.  The
// routines that show a list take the window row to write at and return
// the next one (outmsg and rpterr page the list).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "soilbuild/humuskit.hpp"

namespace soilbuild {

// The four screens of the calculations.
void do_calc(Session& s, const soil_data& d, soil_out& o);

// Copies the layer count, the classification and, per layer, the
// thickness, organic carbon, bulk density and pH in water.
void transfer(const soil_data& d, soil_out& o);

// LL, DUL and SAT of every layer (calc_w, calc_poxz, calc_lds).
int calc_water(Session& s, const soil_data& d, soil_out& o, int row);

// The texture regressions of one layer: the lower limit LLt and the
// extractable water PEt.
struct Texture {
    double llt, pet;
};
Texture calc_w(float sand, float silt, float clay);

// The mineral bulk density BDI from sand and clay (g/cm3); none when the
// sand value fits no row of the table (it always fits one).
std::optional<double> mineral_bd(float sand, float clay);

// The bulk density terms of one layer: BDI, the organic matter term OM
// (0.0172 x OC) and the bulk density BDM.
struct Density {
    double bdi, om, bdm;
};
Density calc_poxz(float sand, float clay, float carbon);

// The water limits of one layer from its texture, density terms and
// coarse fractions (% of the whole soil's weight).
struct Water {
    float ll, dul, sat;
};
Water calc_lds(const Texture& t, const Density& b, float coarse);
// The volume share (%) of coarse fragments of a weight share (%).
double coarse_volume(float coarse, double bdm);

// WR of every layer.
int calc_wr(Session& s, const soil_data& d, soil_out& o, int row);
// The score of a root quantity code; none for a code that is no code.
std::optional<float> root_score(std::string_view code);
// The estimate of WR from the layer's depths (cm), pH in water and Al
// saturation (%).
float mod_wr(float upper, float lower, float ph, float al);
double ph_factor(float ph);
double al_factor(float al);

int calc_salb(Session& s, const soil_data& d, soil_out& o, int row);
int calc_swcon(Session& s, const soil_data& d, soil_out& o, int row);
int calc_swcon2(Session& s, const soil_data& d, soil_out& o, int row);
int calc_u(Session& s, const soil_data& d, soil_out& o, int row);
int calc_cn2(Session& s, const soil_data& d, soil_out& o, int row);

// The hydrologic soil group ('A' to 'D') of the record's classification,
// horizons and permeability code; 1 when determined, else 0 after the
// warnings (group is then left as it was).  The row advances past the
// warnings written.
int get_group(Session& s, char& group, const soil_data& d, int& row);

// The n-th word from the end of the text (1 the last); none when fewer
// than n cuts are possible.
std::optional<std::string> wrdrite(std::string_view text, int n);
// 1 when the text contains the part.
int is_substr(std::string_view text, std::string_view part);
// 1 when some layer's horizon designation contains the letter.
int is_hori(const soil_data& d, char letter);

}  // namespace soilbuild
