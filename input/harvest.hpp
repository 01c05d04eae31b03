// The harvest menus of the sensitivity menus: the harvest menu SEHARV (the
// management, the first harvest entry's date, days after planting, stage
// and percentages), the switch menu SWHARV, the stage list SEHSTG and the
// automatic harvest window SELHRV.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/console.hpp"
#include "input/expstate.hpp"
#include "input/stages.hpp"

namespace input {

// The text of a harvest management letter (25 characters); nullopt for a
// letter without one.
std::optional<std::string> harvestText(char HARVS);

// The first harvest entry, made when the list is empty (stage, component
// and size group "-99", all of the product harvested).
simframe::MiHarvest& firstHarvest(std::vector<simframe::MiHarvest>& harvest);

// The stage number in characters 4-5 of a harvest stage code (blanks count
// as 0, and so does anything that is no number), or, when that is not
// above 0, the crop's default harvest stage.
int32_t harvestStage(std::string_view HSTG, std::string_view CROP);

// The harvest menu; returns when the user selects 0.  Showing it in run
// mode I gives the list at least one entry and replaces an unusable first
// harvest date for the management in force.
void SEHARV(Console& con, ExpState& s);

// The harvest management: answers 1-5 set HARVS to M R D G A; `text` is
// the management shown as current (25 characters).
void SWHARV(Console& con, char RNMODE, char& HARVS, const std::string& text);

// The harvest stage list: an answer of 1-20 becomes the stage number and
// characters 4-5 of HSTG; any other answer changes nothing.
void SEHSTG(Console& con, char RNMODE, std::string& HSTG, const StageNames& names, int32_t& stage);

// The automatic harvest window.  A last date of 1000 or less is a bare day
// of the weather year WYEAR; option 2 turns it into a full date.
void SELHRV(Console& con, char RNMODE, simframe::MiAutoHarv& window, int32_t WYEAR);

// The keys of the harvest menus' display limits.
std::vector<std::string_view> harvestMenuKeys();

}  // namespace input
