// The nitrogen menus of the sensitivity menus: the nitrogen management
// menu SEFERT, the fertilizer strategy SWFERT, the automatic fertilizer
// application AUTFER, the rhizobia characteristics SEFIX and the
// fertilizer event editor ENTFER.  (The nitrogen fixation strategy SWFIX
// is with the simulation control menus in sens.hpp.)
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "input/console.hpp"
#include "input/events.hpp"
#include "input/expstate.hpp"

namespace input {

// The fertilizer materials (17) and application methods (18) by number;
// numbers without a name are empty.
extern const std::array<const char*, 17> kFertilizerMaterials;
extern const std::array<const char*, 18> kApplicationMethods;

// A fertilizer event with the numbers of its material and method codes.
struct FertilizerEvent {
    simframe::MiFertilizer e;
    events::Code material = 0, method = 0;  // a new event has none yet
};
// The events with the numbers of their codes (a method number above 20,
// or below -20, becomes 2); and the events with their codes written back
// from the numbers ("FE" and "AP" with three digits).
std::vector<FertilizerEvent> fertilizerEvents(const std::vector<simframe::MiFertilizer>& list);
std::vector<simframe::MiFertilizer> fertilizerList(const std::vector<FertilizerEvent>& events);

// The text of a management letter of the nitrogen and residue menus (25
// characters): without the nitrogen balance "NO N-BALANCE SIMULATION",
// else by the letter: A or F `automatic`, N `none`, R and D the field
// schedule by date or by days after planting, any other blanks.
std::string scheduleText(char NITRO, char letter, std::string_view automatic,
                         std::string_view none);

// Option 1 of the nitrogen and residue menus: the nitrogen balance turned
// off (NSWIT 0, and for rice the nitrogen methods menu SENIT follows) or
// on (NSWIT 1).  The water balance is left as it is.
void switchNitrogen(Console& con, ExpState& s);

// The nitrogen management menu; returns when the user selects 0.
void SEFERT(Console& con, ExpState& s);

// The fertilizer strategy: answers 1-4 set FERTI to N R D A with the
// nitrogen and water balances on, 5 turns the nitrogen balance off;
// `text` is the nitrogen text shown as current.
void SWFERT(Console& con, char RNMODE, char& FERTI, char& NITRO, char& WATER,
            const std::string& text);

// A switch menu of the nitrogen and residue managements: answers 1-4 set
// `letter` to N R D A with the nitrogen and water balances on, 5 turns the
// nitrogen balance off.
void scheduleSwitch(Console& con, char RNMODE, std::string_view key, std::string title,
                    std::vector<std::string> rows, std::string current, char& letter, char& NITRO,
                    char& WATER, const std::string& text);

// The automatic fertilizer application: threshold, amount, depth and the
// material number.
void AUTFER(Console& con, char RNMODE, simframe::MiAutoNitro& a, int32_t& material);

// The rhizobia effectiveness and number (fractions 0-1).
void SEFIX(Console& con, char RNMODE, float& effectiveness, float& number);

// The fertilizer event editor; the list is editable when FERTI is R (YYDDD
// dates) or D (days after planting).  `total` becomes the sum of the
// amounts.
void ENTFER(Console& con, char RNMODE, char FERTI, std::vector<FertilizerEvent>& events,
            float& total);

// The keys of the nitrogen menus' display limits.
std::vector<std::string_view> fertilizerMenuKeys();

}  // namespace input
