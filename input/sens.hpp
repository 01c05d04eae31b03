// The management and sensitivity-analysis menus of run mode I, through
// which the user changes the experiment that was read before it is written.
//
// Not yet built: the call stands in the run at its place and returns at
// once, as if the user had chosen "0. RETURN TO THE MAIN MENU".
#pragma once

#include "input/console.hpp"
#include "input/expstate.hpp"

namespace input {

// The main menu; returns when the user selects 0.  Any change the menus make
// is made in the state; INCHG becomes 1 when the planting date changed.
void SENS(Console& con, ExpState& s);

}  // namespace input
