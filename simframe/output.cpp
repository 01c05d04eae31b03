#include "simframe/output.hpp"

namespace simframe {

// Not written yet: these routines change nothing, so a run goes on without
// the processes they stand for.
void OPDAY(fortio::Units& /*units*/, SimState& /*s*/) {}
void CLSOUT(fortio::Units& /*units*/) {}

}  // namespace simframe
