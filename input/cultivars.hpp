// The cultivar menu of the sensitivity analysis and its coefficient
// editors: the grain-legume coefficients in the order of their editor, the
// genetics parameter file that saves an edited legume cultivar as a
// cultivar file of one cultivar, the crop-group and cassava editors, and
// the checks of their answers.
#pragma once

#include <array>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "input/console.hpp"
#include "input/expstate.hpp"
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

// The cultivar menu: another cultivar of the cultivar file (option 1),
// another version of the file (2), the coefficient editor of the crop's
// group (3) and, for the crops with ecotypes, another ecotype (4); returns
// on 0.  A chosen file version that does not exist is noted on the menu
// until another is chosen, and the cultivar is not looked up in it.
void SEVAR(Console& con, ExpState& s);

// The key of the cultivar menu's display limit.
std::vector<std::string_view> cultivarMenuKeys();

// True for the crops whose cultivars name an ecotype of an ecotype file.
bool usesEcotypes(std::string_view CROP);

// Looks the cultivar INGENO up again in the cultivar file (through the
// selection list when SELSW is 1) and keeps the *CULTIVARS line's name in
// step with the record read.
void lookUpCultivar(Console& con, ExpState& s);

// The coefficient editor of the crop groups: lists the coefficients of the
// group of CROP (cereals, potato, rice, sugarcane, sunflower, pineapple,
// taro and tanier, cotton) and edits one by its number until 0.  COEF holds
// the group's coefficients in the order of its cultivar record.
void SECRCF(Console& con, char RNMODE, std::string_view CROP, std::vector<float>& COEF);

// The cassava coefficient editor, 15 coefficients two to a line.
void SECSCF(Console& con, char RNMODE, std::vector<float>& COEF);

// One coefficient of a crop-group editor: its name in the group's cultivar
// record, the prompt name, the label (a second line when `second` is not
// empty; PC character codes), the edit descriptor and the bounds of a new
// value.
struct GroupCoefficient {
    std::string_view name, prompt, first, second, format;
    float lower, upper;
};
// The list of one crop group.
struct CoefficientGroup {
    std::string_view crops;                // the group's crop codes
    std::vector<std::string_view> record;  // the cultivar record's names in order
    std::vector<GroupCoefficient> list;    // the editor's list
    int bracket = 61;                      // the column of the opening bracket
    int indent = 8;                        // of a label's second line, after the 12
    bool endBlank = false;                 // "0. End of changes " with a trailing blank
};
// The group of a crop code; nullptr for a crop of none of the groups.
const CoefficientGroup* coefficientGroup(std::string_view CROP);

// The check of a whole-number answer: 2 (with its message written when
// `shown`) for an unreadable answer or one outside [lower, upper], else 1.
int32_t CHKSEL(std::ostream& out, bool shown, int32_t lower, int32_t upper,
               std::optional<int32_t> answer);
// The same for a real answer; the bounds are inclusive.
int32_t CHKVAL(std::ostream& out, bool shown, float lower, float upper,
               std::optional<float> value);
// Asks for a new value of one coefficient until one within the bounds is
// typed, and stores it.
void GETCOF(Console& con, bool shown, float& coefficient, std::string_view name, float lower,
            float upper);

}  // namespace input
