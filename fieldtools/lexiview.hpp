// LEXIVIEW, the code menu: one key opens a code catalogue of the code
// directory (profile key CDD) in the editor (key TOE), and the menu comes
// back when the editor ends.  The menu shell starts it with no arguments.
#pragma once

#include <string_view>

#include "coeff/console.hpp"

namespace fieldtools {

// The catalogue a menu key opens (upper case; ENTER counts as X), empty
// for any other key.
std::string_view catalogueOf(char key);

// The keyboard polls of one wait for a menu key before the hint comes
// again.
inline constexpr int kMenuPolls = 1000000;

// The whole run, from the editor command to ESC or Q.
void runLexiview(coeff::Console& con);

}  // namespace fieldtools
