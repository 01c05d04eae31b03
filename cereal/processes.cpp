/*
 * Satisfies the run control's season-end call with an empty routine.
 */
#include "cereal/processes.hpp"

namespace cereal {

void CSEASN(fortio::Units&, State&) {}

}  // namespace cereal
