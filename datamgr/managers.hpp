// The three data managers on the frame of manager.hpp: HOV keeps the
// experiment list EXP.LST of a crop's data directory, KUL the weather list
// WTH.LST of the weather directories, NAJ the general data files and their
// lists.  Each runs in the current directory (the data directory the menu
// shell starts it in) and keeps its table in DATAMGR.DB there; the list
// files stay what the other programs read.
#pragma once

#include "screen/screen.hpp"

namespace datamgr {

// The programs, on the given screen; the result is the exit code.
int runHov(screen::Screen& s);

}  // namespace datamgr
