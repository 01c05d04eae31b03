#include "input/ophead.hpp"

namespace input {

// Not yet built: writes nothing.
void OPHEAD(Console& /*con*/, const ExpState& /*s*/) {}

}  // namespace input
