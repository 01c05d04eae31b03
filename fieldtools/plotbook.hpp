// PLOTBOOK, the field information program: the main menu, the field
// descriptions (the list of FIELD.LST, the editor on it, and the questions
// that add a field), with the soil pick from SOL.LST.  The menu shell
// starts it in the field directory with no arguments.
#pragma once

#include "coeff/console.hpp"

namespace fieldtools {

// The whole run, from the editor command to the end of the main menu.
void runPlotbook(coeff::Console& con);

}  // namespace fieldtools
