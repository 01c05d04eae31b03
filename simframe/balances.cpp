#include "simframe/balances.hpp"

namespace simframe {

// Not written yet: these routines change nothing, so a run goes on without
// the processes they stand for.
void WRNBAL(fortio::Units& /*units*/, SimState& /*s*/, NbalMode /*mode*/) {}
void WRWBAL(fortio::Units& /*units*/, SimState& /*s*/) {}
void WROPS(fortio::Units& /*units*/, SimState& /*s*/) {}

}  // namespace simframe
