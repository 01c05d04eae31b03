// TARVO's tutorial: the run display of the first run of OVERVIEW.OUT built
// up page by page, each page explaining one part of it in a text box.
#pragma once

#include "tarvo_display.hpp"

namespace tarvo {

// Returns after the last page or ESC; the summary table is not touched.
void runTutorial(Session& s);

}  // namespace tarvo
