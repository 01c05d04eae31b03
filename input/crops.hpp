// The crop menus of the sensitivity analysis: the crop menu SECROP, the
// crop choice SWCROP from the suite's crop table, and the choices of the
// species file version SWSPEF and of the cultivar file version SWCULF.  A crop change renames the
// species, ecotype and cultivar files to the new crop; the cultivar and ecotype are chosen again by
// the main menu.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "input/console.hpp"
#include "input/expstate.hpp"

namespace input {

// The crop menu: crop choice and species file version; returns on 0.
void SECROP(Console& con, ExpState& s);

// The crop choice: lists the crops of the table whose standard species
// file (version digit 0) exists in the species directory and sets CROP,
// CRPNAM and SPFILE (version 0) to the chosen one; another species file
// name renames EFILE and CFILE to the new crop code too.  A blank answer
// returns unchanged while the species file exists.
void SWCROP(Console& con, char RNMODE, simframe::FileRef& SPFILE, std::string& EFILE,
            std::string& CFILE, std::string& CROP, std::string& CRPNAM);

// The species file version: the digit in the eighth character of SPFILE,
// chosen among the versions 1-9 that exist; a blank answer returns.
void SWSPEF(Console& con, char RNMODE, simframe::FileRef& SPFILE);

// The cultivar file version: the digit in the eighth character of CFILE,
// listed and chosen as 1-10 for the digits 0-9; a blank answer (or one
// below one half) returns.
void SWCULF(Console& con, char RNMODE, simframe::FileRef& CFILE);

// One entry of the crop table: code and name (10 characters).
struct CropChoice {
    std::string_view code, name;
};
// The crop table of the crop choice, numbered from 1.
const std::vector<CropChoice>& cropTable();

// The keys of the crop menus' display limits.
std::vector<std::string_view> cropMenuKeys();

}  // namespace input
