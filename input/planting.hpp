// The planting menus of the sensitivity menus: the planting menu SEPLT
// (date, year, population, row spacing and direction, depth, material,
// transplant age, nursery temperature), the switch menus of the planting
// method MNPLT and management SWPLT, and the automatic planting window
// SELPLT.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "input/console.hpp"
#include "input/expstate.hpp"

namespace input {

// The planting menu; returns when the user selects 0.  Changes the
// planting record, PLANT, the automatic planting window and, when the
// planting date moves before it, SDATE.
void SEPLT(Console& con, ExpState& s);

// The planting method: answers 1-6 set PLME to T S P N R C; `text` is the
// method shown as current (16 characters).
void MNPLT(Console& con, char RNMODE, char& PLME, const std::string& text);
// The planting management: 1 sets PLANT to R (on the reported date), 2 to
// A (automatic).
void SWPLT(Console& con, char RNMODE, char& PLANT, const std::string& text);

// The automatic planting window.  Window dates of 1000 or less are bare
// days of the weather year WYEAR; an unset one (155, or 0 or less) becomes
// PDATE (first) or 30 days after it (last) at each display.  Options 1 and 2
// turn a window date into a full date; a new first date before SDATE moves
// SDATE to it.
void SELPLT(Console& con, char RNMODE, simframe::MiAutoPlant& window, int32_t WYEAR, int32_t& SDATE,
            int32_t PDATE);

// The keys of the planting menus' display limits.
std::vector<std::string_view> plantingMenuKeys();

}  // namespace input
