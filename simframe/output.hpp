// The daily output files: opening them for the season, their column header
// lines, the records of the output days and their closing at the run's end.
#pragma once

#include <array>
#include <string>

#include "fortio/units.hpp"
#include "simframe/runstate.hpp"

namespace simframe {

// File number of each output kind (-1: the model never opens it).
int outputUnit(OutputKind kind);

// The "@" column header line of a daily file (GROWTH, WATER, NITROGEN,
// CARBON, PEST); `longForm` picks the long line.
std::string columnHeader(OutputKind kind, bool longForm);

// The six-line run block of seasons 2 and later.
std::array<std::string, 6> seasonRunBlock(const SimState& s);

// The CHEMICAL.OUT header line: 512 characters, longer only when the long
// groups of the layers need more room.
std::string chemicalHeader(int32_t nlayr, bool longForm);

// The plant's nitrogen values of a NITROGEN.OUT record (g/m2 and %); a
// fallow field has none.
struct PlantNitrogen {
    float TOPSN = 0, SEEDN = 0, LEAFN = 0, STEMN = 0, SEEDNP = 0, LEAFMS = 0, STEMMS = 0;
    float NFXBAL = 0, NUPSUM = 0, LEAFNP = 0, STEMNP = 0, SHELNP = 0, ROOTNP = 0, NFIXD = 0;
};

// The interval means of a WATER.OUT record.
struct WaterMeans {
    float EPAA = 0, ETAA = 0, EOAA = 0, ESAA = 0, SRAA = 0, TMXA = 0, TMNA = 0, DTWT = 0;
};

// The record writers: "N" the short record, "Y" the long one, any other
// letter nothing.
void OPWAT(fortio::Units& units, int unit, const SimState& s, const WaterMeans& m, char longSw);
void OPNIT(fortio::Units& units, int unit, const SimState& s, const PlantNitrogen& p, char longSw);

// The daily output driver; `plantN` holds the plant's values of the day.
void OPDAY(fortio::Units& units, SimState& s, const PlantNitrogen& plantN = {});
void CLSOUT(fortio::Units& units, const SimState& s);

}  // namespace simframe
