// The water menus of the sensitivity menus: the water and irrigation menu
// SEIRR, the irrigation strategy SWIRR, the automatic irrigation criteria
// AUTIRR and the irrigation event editor ENTIRR.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "input/console.hpp"
#include "input/events.hpp"
#include "input/expstate.hpp"

namespace input {

// The irrigation operations by number (operations 11-17 have no name).
extern const std::array<const char*, 10> kIrrigationOperations;

// True when an event puts water on the field as the model applies it: a
// water operation (1-5) of more than the least amount the model applies.
// The totals of the event list (the amount and the number of
// applications) count these events.
bool waterApplication(const events::Code& operation, float IRVAL);

// An irrigation event with the number of its operation code.
struct IrrigationEvent {
    simframe::MiIrrigation e;
    events::Code operation = 0;  // a new event has none yet
};
// The events with the numbers of their codes; and the events with their
// codes written back from the numbers ("IR" with three digits).
std::vector<IrrigationEvent> irrigationEvents(const std::vector<simframe::MiIrrigation>& list);
std::vector<simframe::MiIrrigation> irrigationList(const std::vector<IrrigationEvent>& events);

// The water and irrigation menu; returns when the user selects 0.
void SEIRR(Console& con, ExpState& s);

// The irrigation strategy: answers 1-7 set IRRIG to N R D A F P W with the
// water balance on, 8 turns the water balance off; `text` is the water
// text shown as current.
void SWIRR(Console& con, char RNMODE, char& IRRIG, char& WATER, const std::string& text);

// The automatic irrigation criteria: the depth checked and the threshold
// of available soil water.
void AUTIRR(Console& con, char RNMODE, float& ITHRL, float& IMDEP);

// The irrigation event editor; the list is editable when IRRIG is D (days
// after planting), R, P or W (YYDDD dates).  `amount` and `applications`
// become the totals of the water applications.
void ENTIRR(Console& con, char RNMODE, char IRRIG, std::vector<IrrigationEvent>& events,
            float& amount, int32_t& applications);

// The keys of the water menus' display limits.
std::vector<std::string_view> irrigationMenuKeys();

}  // namespace input
