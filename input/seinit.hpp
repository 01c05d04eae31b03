// The initial conditions menu SEINIT, the field menu SEFLD and the pest
// menu SEPEST of the sensitivity analysis.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "input/console.hpp"
#include "input/expstate.hpp"

namespace input {

// The initial soil water, nitrate and ammonium of the model layers on
// 20-layer arrays.
struct InitialLayers {
    LayerArray SH2O{}, SNO3{}, SNH4{};
};
// From the state's initial conditions; layers the initial conditions lack
// take the drained upper limit and the nitrogen of the layer above (0.1
// ug N/g for the first layer, as the initial conditions reader sets).
InitialLayers initialLayers(const ExpState& s);
// Back into the state for the NLAYR model layers.
void storeInitialLayers(ExpState& s, const InitialLayers& layers);

// The initial conditions menu; newProfile "Y" adds the line asking to
// redefine them after another soil profile was chosen.
void SEINIT(Console& con, ExpState& s, char newProfile);

// The field coordinates, elevation and slope.
void SEFLD(Console& con, char RNMODE, simframe::MiField& field);

// The pest and disease switches: DISES (simulation) and DIOUT (output).
void SEPEST(Console& con, char RNMODE, char& DISES, char& DIOUT);

// The keys of these menus' display limits.
std::vector<std::string_view> initialMenuKeys();

}  // namespace input
