// The output files of the run: created with their titles on run 1 and
// appended on later runs, each switched-on file given a run header, the
// switched-off ones removed, and the soil and genetics summary written into
// the overview.
//
// Not yet built: the call stands in the run at its place and writes nothing.
#pragma once

#include "input/console.hpp"
#include "input/expstate.hpp"

namespace input {

void OPHEAD(Console& con, const ExpState& s);

}  // namespace input
