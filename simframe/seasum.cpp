#include "simframe/seasum.hpp"

namespace simframe {

// Not written yet: these routines change nothing, so a run goes on without
// the processes they stand for.
void SEASUM(fortio::Units& /*units*/, SimState& /*s*/) {}

}  // namespace simframe
