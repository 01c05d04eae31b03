// Mode X: the treatment as read (and changed in the menus) written as an
// experiment details file FILEIO with one level per section.
//
// Not yet built: the call stands in the run at its place and writes nothing.
#pragma once

#include "input/expstate.hpp"

namespace input {

void IPFILX(const ExpState& s);

}  // namespace input
