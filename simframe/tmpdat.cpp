#include "simframe/tmpdat.hpp"

namespace simframe {

// Not written yet: these routines change nothing, so a run goes on without
// the processes they stand for.
void RDTMP(fortio::Units& /*units*/, SimState& /*s*/) {}
void WRTMP(fortio::Units& /*units*/, SimState& /*s*/) {}
void YRSHFT(SimState& /*s*/) {}

}  // namespace simframe
