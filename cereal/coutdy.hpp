// The cereal model's daily output files: GROWTH, WATER, NITROGEN, CARBON,
// PEST and PHOSPHOR with their column headers, the chemical header line and
// the stage table of the overview, written each day after the day's
// processes.
#pragma once

#include <iostream>
#include <string>
#include <vector>

#include "cereal/state.hpp"
#include "fortio/units.hpp"

namespace cereal {

// The three caption lines and the "@" line of a daily file (GROWTH, WATER,
// NITROGEN, CARBON, PHOSPHOR; PEST has only its "@" line), in UTF-8: full
// width with LONG "Y" (210, 240, 252, 240, 252 and 240 characters, trailing
// blanks included), else their first 80 characters.
std::vector<std::string> headerLines(simframe::OutputKind kind, bool longForm);

// The rows of the day, one writer a file: "N" the short row, "Y" the long
// one, any other LONG letter nothing.
void COGROW(fortio::Units& units, int unit, const State& st, char longSw);
void CONITR(fortio::Units& units, int unit, const State& st, char longSw);
void COCARB(fortio::Units& units, int unit, const State& st, char longSw);
void COPEST(fortio::Units& units, int unit, const State& st, char longSw);
void COPHOS(fortio::Units& units, int unit, const State& st, char longSw);

// The stage table of the day: on the season's first day its heading, on
// each day a stage is reached one line a stage, to the screen (run mode I,
// one season) and to the overview file (OVVEW "Y").
void COSTAG(fortio::Units& units, State& st, std::ostream& screen = std::cout);

// The daily outputs: on the season's first day the files of the switches
// opened for appending (from the second season on with a "*RUN" block)
// and their headers, with CHOUT "Y" and chemical applications the chemical
// header line in CHEMICAL.OUT; every day the interval sums, and on the row
// days (days after the start a multiple of FROPT, the planting day, the
// day of maturity and the season's last day) the rows; the stage table.
void COUTDY(fortio::Units& units, State& st, std::ostream& screen = std::cout);

}  // namespace cereal
