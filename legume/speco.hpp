// The species and ecotype files of the grain legumes.
//
// The species file holds 86 data lines in a fixed order; the layout of each
// line (how many values, in which columns) and the map of every line and
// position to the parameter it holds are tables of this header, so that the
// reader, the shipped files' comment lines and the tests share one
// description.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "fortio/units.hpp"
#include "legume/plstate.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace legume {

// File numbers of the two files.
constexpr int kSpeciesUnit = 10;
constexpr int kEcotypeUnit = 19;

// Number of species data lines and of development phases they describe.
constexpr int32_t kSpeciesLines = 86;
constexpr int32_t kSpeciesPhases = 13;
constexpr int32_t kFirstPhaseLine = 67;

// How a species data line is laid out.
enum class LineLayout {
    Values,        // values in 6-column fields from column 1, one decimal implied
    Values2,       // the same, two decimals implied
    Curve,         // four values in columns 2-6, 8-12, 14-18, 20-24 (two decimals
                   // implied) and a 3-letter curve type in columns 28-30
    Wide,          // a first value 12 columns wide, then 6-column values
    Code,          // a 2-character code in columns 5-6, upper-cased
    LetterValues,  // a letter in column 6, upper-cased, then 6-column values
    Phase          // a phase line (see phaseLineMap)
};

struct SpeciesLine {
    LineLayout layout;
    int32_t count;  // numbers taken from the line (a curve: 4; a code line: 0)
};

// The layout of data line n (1-86) is element n-1.
std::span<const SpeciesLine> speciesLayout();

// One entry of the species map: `count` consecutive values of a data line,
// from value position `pos` (1-based) in steps of `stride`, hold the
// parameter `name`.  A curve line's type is its position 5; a code line's
// code is its position 1; a letter line's letter is its position 1 and its
// numbers follow from position 2.  Positions no routine reads are named
// "reserved"; their values are kept in SPEVAL.
struct SpeciesSlot {
    int32_t line;
    int32_t pos;
    int32_t count;
    int32_t stride;
    const char* name;
    float* (*real)(PLSTAT&, int32_t i);        // value i of the entry, or null
    std::string* (*text)(PLSTAT&, int32_t i);  // the text of a code or letter
    CurveType* (*curve)(PLSTAT&, int32_t i);   // the type of a response curve
    char* (*letter)(PLSTAT&);                  // a one-letter option
};
std::span<const SpeciesSlot> speciesMap();

// The columns of a phase line: 1 the phase number (it selects the row), 2
// PHTYPE, 3 TCURV, 4 PCURV, 5 PHPRIO, 6 WSENS, 7 NSENS, 8 reserved.
std::span<const char* const> phaseLineMap();

// The ecotype values E1 .. E19 by their names (element k-1 names Ek).
std::span<const char* const> ecotypeMap();

// What each of the 15 cultivar coefficients feeds, in record order.
std::span<const char* const> cultivarMap();

// Values computed from the ecotype and cultivar at load.
std::span<const char* const> derivedValues();

// Reads the species file of the run (FNAMES species) into the plant state
// and the run's phase tables; the soil and water values of line 48 also go
// to the water balance's state.
void IPCROP(fortio::Units& units, simframe::SimState& s, LegumeState& p);

// Takes the cultivar coefficients of the model input file, finds the
// cultivar's ecotype (IDENTS ECONO; "DFAULT" when it is not in the file) and
// computes the durations and day lengths derived from both.
void IPECO(fortio::Units& units, simframe::SimState& s, LegumeState& p);

}  // namespace legume
