// The data-code catalogue DATA.CDE: short names and descriptions of the
// variable codes, one section per kind of output file.
#pragma once

#include <string>
#include <vector>

#include "reader.hpp"

namespace mirplot {

struct ProgramState;

// Names the variables of the output variable table from the section
// (GROWTH, WATER ...) of the catalogue in `slot`; a code without an entry
// keeps its code as its names.
void NameVariables(ProgramState& st, int slot, const std::string& section);
// Names `vars` from the summary section (codes of exactly four characters).
void NameSummaryVariables(ProgramState& st, int slot, std::vector<VarEntry>& vars);

}  // namespace mirplot
