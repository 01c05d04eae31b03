// The soil menus of the sensitivity analysis: the soil menu SESOIL (another
// profile, the general or alternative soil file, the soil directory, layer
// thicknesses, layer properties, surface parameters), the layer thickness
// editor SEDLYR, the property choice SEPROF, the per-layer value editor
// SEPLYR and the surface parameter editor SESURF.  The layer editors work
// on 20-layer arrays copied from the state and back.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "input/console.hpp"
#include "input/expstate.hpp"

namespace input {

// The soil menu; returns on answer 0.  A new profile sets the initial soil
// water to the drained upper limit and opens SEINIT with the new-profile
// flag "Y"; a layer thickness change reads the profile, the initial
// conditions and the soil analysis again onto the changed layers.
void SESOIL(Console& con, ExpState& s);

// The layer thickness editor: a thickness of 0 or less keeps the layer,
// one above 50 cm is refused; after a change the bottoms are rebuilt from
// the top and NLAYR becomes the first layer reaching `depth` (at most 20).
void SEDLYR(Console& con, char RNMODE, LayerArray& LAYTHK, int32_t& NLAYR, LayerArray& LAYBOT,
            float depth);

// The choice of the layer property to edit, each edited by SEPLYR.
void SEPROF(Console& con, ExpState& s);

// The value editor of one layer property (title and unit are padded to 30
// and 10 characters).  A negative answer changes nothing; over a value of 0
// any readable positive answer is stored; otherwise an unreadable answer or
// one more than 1000 times, or other than 0 and less than a thousandth of,
// the current value is refused.
void SEPLYR(Console& con, char RNMODE, const LayerArray& LAYTHK, int32_t NLAYR,
            const LayerArray& LAYBOT, LayerArray& values, std::string_view title,
            std::string_view unit);

// The surface parameter editor: albedo, evaporation limit, runoff curve
// number, drainage rate, mineralization and fertility factors.
void SESURF(Console& con, char RNMODE, simframe::MiSoil& soil);

// The values of a property on the model layers, layer L at element L-1;
// storing writes the first NLAYR layers back.
LayerArray soilLayers(const simframe::MiSoil& soil, simframe::SoilProp prop);
void storeSoilLayers(simframe::MiSoil& soil, simframe::SoilProp prop, const LayerArray& values);

// The keys of the soil menus' display limits.
std::vector<std::string_view> soilMenuKeys();

}  // namespace input
