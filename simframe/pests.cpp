#include "simframe/pests.hpp"

namespace simframe {

// Not written yet: these routines change nothing, so a run goes on without
// the processes they stand for.
void IPPARM(fortio::Units& /*units*/, SimState& /*s*/) {}
void IPPROG(fortio::Units& /*units*/, SimState& /*s*/) {}

}  // namespace simframe
