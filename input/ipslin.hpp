// Initial conditions and soil analysis of the treatment, read from the
// experiment details file after the soil profile, each reader opening and
// closing FILEX itself.  Both read only when the profile read (soil.id) is
// the field's soil ID_SOIL and the treatment has a level for them.
#pragma once

#include <cstdint>
#include <string_view>

#include "input/expstate.hpp"

namespace input {

// *INITIAL CONDITIONS of level LNIC, its layers matched onto the model
// layers.  Defaults: soil water at the drained upper limit, 0.1 ppm of
// ammonium and nitrate.  Keyed errors IPSLIN: 1 no section, 2 no line of
// the level, 10 soil water above 0.75, 11 ammonium and 12 nitrate above
// 100 ppm, 20 more than 20 layer lines.
void IPSLIN(std::string_view FILEX, int32_t LNIC, int32_t NLAYR, const simframe::MiSoil& soil,
            std::string_view ID_SOIL, const LayerArray& LAYBOT, char WATER, char NITRO,
            simframe::MiInitial& initial);

// *SOIL ANALYSIS of level LNSA, merged into the profile's layers: positive
// bulk density, organic carbon, total nitrogen, pH in water and extractable
// phosphorus replace the profile's.  Keyed errors IPSLAN: 1 no section, 2
// no line of the level, 10 bulk density above 10, 11 organic carbon above
// 100, 12 total nitrogen above 10, 20 more than 20 layer lines.
void IPSLAN(std::string_view FILEX, int32_t LNSA, std::string_view ID_SOIL,
            const LayerArray& LAYBOT, int32_t NLAYR, simframe::MiSoil& soil);

}  // namespace input
