// The cereal model's reading of the model input file for a season.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "cereal/state.hpp"
#include "fortio/units.hpp"

namespace cereal {

// Reads the model input file (open as file 21) from its first record for
// season `season` (1 for the first; later seasons are moved to their year
// and weather file) with the framework's reader, under the key IPRUNC: the
// settings of the *IRRIGATION parameter record replace the automatic ones
// for irrigation on reported dates or days ("R", "D").  Then the plant's
// planting values (plants at emergence, sowing depth, row spacing in cm)
// and the cultivar's coefficients by name.
void IPRUNC(fortio::Units& units, std::string_view fileName, int32_t season, State& st);

// The cultivar record's coefficients (in the record's order for the crop)
// by name, with the phyllochron interval; a crop without coefficients
// leaves them 0.
void cultivarCoefficients(std::string_view crop, const std::vector<float>& coef, CRPCOF& cof,
                          float& PHINT);

}  // namespace cereal
