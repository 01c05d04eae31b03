// Names of a crop's growth stages as its crop model numbers them, shown by
// the harvest menus when the user harvests at a growth stage.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace input {

// Twenty names of 10 characters; stage n is element n-1.  Stages a crop
// does not have, and every stage of a crop code the table does not know,
// are 10 blanks.
using StageNames = std::array<std::string, 20>;
StageNames stageNames(std::string_view CROP);

}  // namespace input
