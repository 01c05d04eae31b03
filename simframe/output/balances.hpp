// Season balances and the operations file: NBAL.OUT, WBAL.OUT, OPERAT.OUT.
#pragma once

#include <vector>

#include "fortio/units.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace simframe {

enum class NbalMode { Start, End };

// The plant's nitrogen of the season (g N/m2): uptake, fixation, the
// components now, added over the season and lost, the planted seed's, the
// nodule growth's and the leakage.  A fallow field has none.
struct PlantNBalance {
    float NUPSUM = 0, NFXBAL = 0;
    float LEAFN = 0, STEMN = 0, ROOTN = 0, SHELN = 0, SEEDN = 0, NODN = 0;
    float NADLF = 0, NADST = 0, NADRT = 0, NADSH = 0, NADSD = 0, NODNT = 0;
    float NLSLF = 0, NLSST = 0, NLSRT = 0, NLSSH = 0, NLSSD = 0, NLSND = 0;
    float seedN = 0, noduleUsed = 0, leakage = 0;
};

// The soil-plant system's nitrogen now, kg N/ha: uptake, humus and fresh
// organic N, fertilizer `fertilizer`, mineral N (urea included), leached and
// denitrified.
double nitrogenTotal(const SimState& s, const PlantNBalance& p, float fertilizer);

// The season's soil nitrogen inputs beside the scheduled fertilizer, kg N/ha:
// the scheduled N that never reached the soil (events after the season's end,
// a material the soil takes nothing of, a depth below the profile), the N of
// the automatic applications and its part not placed, and the residue N
// incorporated.  Read at the end of the season.
struct SeasonNInputs {
    float scheduledLeft = 0, automatic = 0, automaticLeft = 0, residue = 0;
};
SeasonNInputs seasonNInputs(const SimState& s);

// NBAL.OUT: the start call keeps the season's first values, the end call
// writes the balance.
void WRNBAL(fortio::Units& units, SimState& s, NbalMode mode, const PlantNBalance& p = {});
// The season's water balance residual, mm: start water plus effective
// irrigation and rain, less final water, drainage, runoff, evaporation and
// transpiration.
float waterBalanceResidual(const SimState& s);
void WRWBAL(fortio::Units& units, SimState& s);
// The plant values of OPERAT.OUT: seed mass planted (kg/ha, as its record
// shows it) and the season's final seed, top and leaf masses (g/m2).  A
// fallow field has none.
struct PlantOps {
    float SDMPLT = 0, SEEDMS = 0, TOPSMS = 0, LEAFMS = 0;
};

// One operation of the season: its date, kind (1 planting ... 7 harvest)
// and index in its own list.
struct Operation {
    int32_t date = 0, kind = 0, index = 0;
};
// The season's operations in date order, kinds ranked within a day; the
// irrigations are those applied.
std::vector<Operation> seasonOperations(const SimState& s);

// OPERAT.OUT: the season's operations in date order.
void WROPS(fortio::Units& units, SimState& s, const PlantOps& p = {});

}  // namespace simframe
