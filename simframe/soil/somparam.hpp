// The organic matter parameter file SOILN980.SOL: the decomposition
// constants of the soil organic matter, kept outside the program so that a
// user can edit them.  A missing file is created with the defaults.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "fortio/units.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace simframe {

constexpr const char* kSomParamFile = "SOILN980.SOL";
constexpr int kSomParamUnit = 18;  // read
constexpr int kSomWriteUnit = 10;  // written when missing

// The keys of the file (columns 4-13), padded to 10 characters.
using SomKeys = std::array<std::string, 12>;
const SomKeys& somKeys();

// The defaults, then the file's values: DMINR, RTCNR, DSNCV, and the six
// residue values of the residue code's line.  A missing file is written with
// the defaults and not read in the same call.
void IPSOLN(fortio::Units& units, std::string_view residueCode, float& DMINR, SOMPAR& par);
void IPSOLN(fortio::Units& units, SimState& s, std::string_view residueCode);

// Writes the default file under the name given, with the parameters as they
// stand.  Returns false when the file could not be written (nothing is left
// behind then).
bool WRSOLN(fortio::Units& units, std::string_view fileName, const SomKeys& keys, float DMINR,
            const SOMPAR& par);

}  // namespace simframe
