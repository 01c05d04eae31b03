// The cultivar coefficients of the sensitivity analysis: the grain-legume
// coefficients in the order of their editor, and the genetics parameter
// file that saves an edited legume cultivar as a cultivar file of one
// cultivar.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "input/console.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace input {

// One grain-legume coefficient: the name its editor shows and the edit
// descriptor it is saved with.
struct LegumeCoefficient {
    std::string_view screenName, format;
};
// The 15 grain-legume coefficients in the editor's (and the cultivar
// record's) order.
const std::array<LegumeCoefficient, 15>& legumeCoefficients();

// The text of the genetics parameter file of one legume cultivar: title,
// empty line, header, the line numbering the coefficients, and the record
// (code, name, ecotype, the 15 coefficients).
std::string geneticsFileText(std::string_view INGENO, std::string_view CNAME,
                             std::string_view ECOCOD, std::span<const float> coef);

// The grain-legume coefficient editor: edits the 15 coefficients COEF by
// number; -1 saves them as a new version of CFILE (the first of versions
// 1-9 that is free or that the user lets overwrite, the replaced file kept
// as .BAK), naming the cultivar "NEW CULTIVAR" in CNAME.  A blank answer
// returns.  A file that cannot be written is keyed error SELGCF.
void SELGCF(Console& con, char RNMODE, simframe::FileRef& CFILE, std::string_view INGENO,
            std::string& CNAME, std::string_view ECOCOD, std::vector<float>& COEF);

}  // namespace input
