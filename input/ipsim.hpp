// The simulation controls of the treatment: general settings, the option,
// method, management and output letters and the automatic management, from
// *SIMULATION CONTROLS of the experiment details file.
#pragma once

#include <cstdint>

#include "fortio/units.hpp"
#include "input/expstate.hpp"

namespace input {

// Reads the controls of level LNSIM from FILEX, open on unit 16, into the
// state (general ... autoHarv, YRSIM, NMATER).  A level of 0 or less gives
// the default controls.  Uses RNMODE, RUNNO and the crop code: in run mode
// Q the weather method of run 1 is kept, and after run 1 the output
// choices are kept (the state then holds those of the previous model input
// file).  Keyed errors IPSIM: 1 no *SIMUL section holds the level, 3
// evapotranspiration method Z without photosynthesis method L, 4 automatic
// harvest of cassava or potato, 5 automatic planting of potato; an I/O
// number for a line that cannot be read or is missing.
void IPSIM(fortio::Units& units, int32_t LNSIM, ExpState& s);

}  // namespace input
