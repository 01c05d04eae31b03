// The observed time-course file (FILET) as the graph program reads it:
// its column table, the treatments and variables of the field-data mode,
// and the measured points of a series.
#pragma once

#include <cstdint>
#include <vector>

#include "simframe/output/filet.hpp"

namespace mirplot {

struct ProgramState;

inline constexpr int MaxColumns = 160;

// Fills the column table from the observed file of series s's run (plot
// mode P) or the chosen file (plot mode D, with the treatment list and the
// variable list named from DATA.CDE's GROWTH section).  False when the
// file is missing (message 2 in plot mode P).
bool ReadObservedHeader(ProgramState& st, int s);
// The points of a treatment for series s: the X position (-99 for time)
// and the Y position of the column table.
void ReadObservedSeries(ProgramState& st, int trno, int32_t xPosition, int32_t yPosition, int s);
// The measured points of every series of the graph (plot mode P): true
// when any series was read.
bool ReadObservedForPlot(ProgramState& st);

}  // namespace mirplot
