#include "input/ipfilx.hpp"

namespace input {

// Not yet built: writes nothing.
void IPFILX(const ExpState& /*s*/) {}

}  // namespace input
