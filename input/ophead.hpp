// The output files of the run: created with their titles on run 1 and
// appended on later runs, each switched-on file given a run header, and the
// switched-off files that this run created removed again.  A later run never
// removes a file: what earlier runs of the sequence wrote stays.
#pragma once

#include <string>
#include <vector>

#include "input/console.hpp"
#include "input/expstate.hpp"

namespace input {

// The files OPHEAD prepares, in the order it creates them.
struct HeadedFile {
    std::string name;
    char sw;            // the switch that keeps the file
    const char* title;  // its title line
};
std::vector<HeadedFile> headedFiles(const ExpState& s);

// The run header of the run, one string a line.
std::vector<std::string> RUNHDR(const ExpState& s);

// The summary of the soil profile and the genetic coefficients, one string
// a line: the soil table only when the water balance is simulated, the
// coefficient lines of the crop's group.
std::vector<std::string> soilGeneticsSummary(const ExpState& s);

// Shows the summary on the screen (run mode I, first run, after a pause)
// and appends it to the overview file when OVVEW is "Y".
void SOLGEN(Console& con, const ExpState& s);

void OPHEAD(Console& con, const ExpState& s);

}  // namespace input
