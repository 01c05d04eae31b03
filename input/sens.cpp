#include "input/sens.hpp"

namespace input {

// Not yet built: returns without showing the menu.
void SENS(Console& /*con*/, ExpState& /*s*/) {}

}  // namespace input
