// The management and sensitivity-analysis menus of run mode I, through
// which the user changes the experiment that was read before it is written:
// the main menu SENS, the timing menu SETIME, the simulation control menu
// SESIM with its switch menus, the output menu SEFREQ, the date shift DATEC
// and the event sort EVSORT.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "input/console.hpp"
#include "input/expstate.hpp"

namespace input {

// The main menu; returns when the user selects 0.  Any change the menus make
// is made in the state; INCHG becomes 1 when an option changed the planting
// date.
void SENS(Console& con, ExpState& s);

// Moves every date of the experiment to the year of the weather file
// s.weatherFile (its first daily record gives the year): the start,
// planting and initial-condition dates, the event lists (irrigation dates
// only above 0, and no list kept in days after planting), the automatic
// harvest window's last date and the planting window; the day of year is
// kept.  s.WYEAR becomes the file's year.  A file that cannot be opened or
// has no daily record is keyed error DATEC.
void DATEC(ExpState& s);

// Sorts the events by a date, in place: an insertion sort, so that events
// of equal dates keep their order; dates compare as signed numbers.
template <typename Event, typename Date>
void EVSORT(std::span<Event> events, Date date) {
    for (size_t j = 1; j < events.size(); ++j) {
        Event e = std::move(events[j]);
        const int32_t key = date(e);
        size_t i = j;
        for (; i > 0 && date(events[i - 1]) > key; --i) events[i] = std::move(events[i - 1]);
        events[i] = std::move(e);
    }
}

// The timing menu: start date, weather year, end date, number of years,
// initial conditions.
void SETIME(Console& con, ExpState& s);
// The simulation control menu: process switches and methods.
void SESIM(Console& con, ExpState& s);
// The output menu: video, output files, frequency, names.
void SEFREQ(Console& con, ExpState& s);

// Switch menus; each reads one answer (SENIT until 0) and sets the
// switches its row names.
void SWWATB(Console& con, char RNMODE, char& HYDRO, char& WATER, char& NITRO, int32_t& NSWIT);
void SENIT(Console& con, char RNMODE, char& NITRO, int32_t& NSWIT);
// Blanks the weather directory WDIR whatever the answer.
void SWWTH(Console& con, char RNMODE, char& WTHER, std::string& WDIR);
void SWINSC(Console& con, char RNMODE, char& INCON);
void SWPHOT(Console& con, char RNMODE, char& PHOTO);
void SWEVAP(Console& con, char RNMODE, char& EVAPO);
void SWSOM(Console& con, char RNMODE, char& SOMDY);
// The nitrogen fixation strategy; fixText is the text shown as current.
void SWFIX(Console& con, char RNMODE, char& NITRO, char& WATER, char& SYMBI,
           const std::string& fixText);

// The nitrogen fixation text (15 characters) of SYMBI, for a run that
// simulates the nitrogen balance.
std::string fixationText(char SYMBI);

// The keys of the menus' display limits (each is keyed error 1).
std::vector<std::string_view> menuKeys();

}  // namespace input
