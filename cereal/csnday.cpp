/*
 * Hands the day to the framework's nitrogen step, with NSTRS1 as the plant's demand signal.
 */
#include "cereal/csnday.hpp"

#include "simframe/soil/soiln.hpp"

namespace cereal {

void CSNDAY(fortio::Units& units, State& st) {
    simframe::SNSTEP(units, st.sim, st.crop.nit.NSTRS1,
                     simframe::ResidueByDays::IncorporatedPart);
}

}  // namespace cereal
