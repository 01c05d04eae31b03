// The residue menus of the sensitivity menus: the residue menu SERES, the
// residue management SWRES and the residue event editor ENTRES.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "input/console.hpp"
#include "input/events.hpp"
#include "input/expstate.hpp"

namespace input {

// The residue types by number.
extern const std::array<const char*, 4> kResidueTypes;

// A residue event with the number of its material code.
struct ResidueEvent {
    simframe::MiResidue e;
    events::Code type = 0;  // a new event has none yet
};
// The events with the numbers of their codes; and the events with their
// codes written back from the numbers ("RE" with three digits).
std::vector<ResidueEvent> residueEvents(const std::vector<simframe::MiResidue>& list);
std::vector<simframe::MiResidue> residueList(const std::vector<ResidueEvent>& events);

// The residue menu; returns when the user selects 0.
void SERES(Console& con, ExpState& s);

// The residue management: answers 1-4 set RESID to N R D A with both
// balances on, 5 turns the nitrogen balance off; `text` is the residue
// text shown as current.
void SWRES(Console& con, char RNMODE, char& RESID, char& NITRO, char& WATER,
           const std::string& text);

// The residue event editor; the list is editable when RESID is R (YYDDD
// dates) or D (days after planting), and its events keep the order of
// entry.  `total` becomes the sum of the amounts.  True when a command
// ended it (the codes are then to be written back), false after the
// notice of a management without events.
bool ENTRES(Console& con, char RNMODE, char RESID, std::vector<ResidueEvent>& events, float& total);

// The keys of the residue menus' display limits.
std::vector<std::string_view> residueMenuKeys();

}  // namespace input
