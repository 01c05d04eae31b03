// The cereal species file (<crop>SRV980.SPE): the CO2 effect table, the
// root water uptake and root length values, the seed size and the
// temperatures and thermal-time method of development.
//
//   line 1   "*SPECIES DATA: " and the crop code
//   line 2   empty
//   line 3   "*CHARACTERISTICS"
//   line 4   "@C X(EN) Y(CH)  YSTD"
//   then one line per key: the crop code in columns 1-2, "OPT" in 4-6,
//   the key in 10-13 and its values from column 16, five columns each
//   (CO2X ten whole numbers, CO2Y ten values with 2 decimals, RWEP PORM
//   RWMX RLWR 2 decimals, SDSZ 4, BASE TOPT 1, TYPE a whole number);
//   lines whose columns 10-13 hold no key (comments, headers) are passed
//   over, and a key given twice takes its later line.
#pragma once

#include <string>
#include <string_view>

#include "cereal/state.hpp"
#include "fortio/units.hpp"

namespace cereal {

constexpr int kSpeciesUnit = 10;

// The crop's built-in species values: CRPSPE and the phenology's BASE,
// TOPT and TYPE.
void speciesDefaults(std::string_view crop, CRPSPE& spe, CRPPHN& phen);

// Sets the crop's built-in values, then reads the species file `name` in
// the directory `dir` (a DOS directory; blank for the current one) over
// them.  A file that cannot be opened is written with the built-in values
// (WRSPEC), which stay in force.  A value that does not read keeps the
// value it replaces.
void IPSPEC(fortio::Units& units, const std::string& name, const std::string& dir,
            std::string_view crop, CRPSPE& spe, CRPPHN& phen);

// The species file's text for the values in force.
std::string speciesFileText(std::string_view crop, const CRPSPE& spe, const CRPPHN& phen);

// Creates the species file `fullName` (it must not exist) with the values in
// force; false when it cannot be written, which leaves the run as it is.
bool WRSPEC(fortio::Units& units, const std::string& fullName, std::string_view crop,
            const CRPSPE& spe, const CRPPHN& phen);

}  // namespace cereal
