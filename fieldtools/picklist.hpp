// The list screens of the field tools: the header box above a list, the
// pick list that moves a highlight over the lines of a table and returns
// the chosen line with the command key, and the sort of a table.
#pragma once

#include <string>
#include <vector>

#include "coeff/console.hpp"

namespace fieldtools {

// A single box whose bottom corners are the tees 195 and 180, so that a
// list window drawn directly below joins it.
void DrawTeeBox(coeff::Console& con, int row, int column, int width, int height, int fill, int background,
                int frame);

// What PickList returns: the chosen entry (1-based; -99 for "Q", 0 for
// ESC) and the command key: "Q" (for ESC too), "E", "A", "M", "C", "B",
// "S" or "\r" for ENTER.
struct Picked {
    int index = 0;
    std::string key;
};

// Shows `table` in a window whose top edge (the tees 195 and 180) is on
// `row` and whose `height` rows of `width` columns lie below it, and moves
// the highlight with Up, Down, PgUp, PgDn, Home and End until a command
// key.  The view never starts before the first entry and the highlight
// stays on a filled entry.
Picked PickList(coeff::Console& con, int row, int column, int width, int height, int fill, int background,
                int frame, const std::vector<std::string>& table);

// Sorts the entries in ascending order of their characters' codes (a
// prefix first).
void SortList(std::vector<std::string>& table);

}  // namespace fieldtools
