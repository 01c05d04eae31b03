// The daily output files: opening them for the season, their column header
// lines, the records of the output days and their closing at the run's end.
#pragma once

#include <array>
#include <string>

#include "fortio/units.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace simframe {

// File number of each output kind (-1: the model never opens it).
int outputUnit(OutputKind kind);

// The output switch of the simulation controls that turns a kind's file on
// ("Y": on); blank for a kind without one.
char outputSwitch(const FNAMES& fn, OutputKind kind);

// The "@" column header line of a daily file (GROWTH, WATER, NITROGEN,
// CARBON, PEST); `longForm` picks the long line.
std::string columnHeader(OutputKind kind, bool longForm);

// The six-line run block of seasons 2 and later.
std::array<std::string, 6> seasonRunBlock(const SimState& s);

// The CHEMICAL.OUT header line: one group of columns for each of `groups`
// (the grain-legume model: its soil layers; a model may count its chemical
// applications), numbered 1 to 9 and "*" beyond; 512 characters, longer
// only when the long groups need more room.
std::string chemicalHeader(int32_t groups, bool longForm);

// The plant's nitrogen values of a NITROGEN.OUT record (g/m2 and %); a
// fallow field has none.
struct PlantNitrogen {
    float TOPSN = 0, SEEDN = 0, LEAFN = 0, STEMN = 0, SEEDNP = 0, LEAFMS = 0, STEMMS = 0;
    float NFXBAL = 0, NUPSUM = 0, LEAFNP = 0, STEMNP = 0, SHELNP = 0, ROOTNP = 0, NFIXD = 0;
};

// The plant's values of a day that the GROWTH, CARBON and PEST records and
// the plant columns of NITROGEN.OUT report: masses g/m2, nitrogen g N/m2,
// leaf area cm2/m2, concentrations %.  The run control fills it from the
// crop's state each day; a fallow field has the zeros of a plant that is
// not there (stress factors 1: no stress).  The
// stage number, aeration stress, rooting depth and root length density are
// framework state and are read from there.
struct PlantDay {
    // Growth: nodes, leaf area, organ masses, seeds and pods.
    float NODNUM = 0, LAI = 0, SLA = 0, CANHGT = 0, CANWID = 0;
    float LEAFMS = 0, STEMMS = 0, ROOTMS = 0, SEEDMS = 0, PODMS = 0, TOPSMS = 0, PLNTMS = 0;
    float NODMS = 0, SEEDNO = 0, PODNO = 0, PODDET = 0;
    float WFPHOT = 1, TURFAC = 1, NFACT = 1;
    float MLSTOP = 0, MLSLF = 0, MLSST = 0;  // season's tops, leaf and stem mass lost
    // Carbon: the day's photosynthesis, growth and respiration, reserves,
    // the hourly canopy model's hour-12 values and the seed composition.
    float PCTABS = 0;  // PAR absorbed by the canopy over the day, % of incident
    float GPHOT = 0, CHMUSE = 0, GRTOT = 0, GRRESP = 0, MAINR = 0, CRLEAF = 0, CRSTEM = 0;
    float LEAFCC = 0, STEMCC = 0;
    float PGALT = 0;   // canopy gross assimilation at hour 12, mg CO2/m2/s
    float PCTABN = 0;  // PAR absorbed by the canopy, % of incident, of the hourly model
    float SLWSUN = 0, SLWSHD = 0, LNSUN = 0, LNSHD = 0, LMXSUN = 0, LMXSHD = 0;
    float TCAN12 = 0;  // canopy temperature of hour 12
    float TCMEAN = 0;  // mean canopy temperature of the day
    float SEEDOP = 0, SEEDCP = 0;
    // Pests: the day's damage and the season's totals.
    float LADMG = 0, LADMGP = 0;  // leaf area destroyed today, cm2/m2 and % of the leaf area
    float DLAI = 0, PDLEAF = 0, PDSTEM = 0, PDSEED = 0, DSDNO = 0, PDSHEL = 0, DSHNO = 0;
    float PDROOT = 0, DRLV = 0, DRLF = 0, ASMDAY = 0, PLKLP = 0;
    float CLAI = 0, CLFM = 0, CSTM = 0, CSDM = 0, CSDNO = 0, CSHM = 0, CSHNO = 0;
    float CRTM = 0, CRLV = 0, CRLF = 0, ASMSUM = 0, PLKSUM = 0;
    // Nitrogen (SEEDNP and LEAFNP of the records above are these).
    PlantNitrogen N;
};

// Average of the first ten values of A over the top D cm, weighted by the
// fixed output thicknesses 5, 10, 15, 15, 15, 30, 30, 30, 30, 30 cm (not the
// soil's own layers).  A depth beyond the 210 cm they cover averages the
// 210 cm.
float SOLAVG(const LayerArray& A, float D);

// The interval means of a WATER.OUT record.
struct WaterMeans {
    float EPAA = 0, ETAA = 0, EOAA = 0, ESAA = 0, SRAA = 0, TMXA = 0, TMNA = 0, DTWT = 0;
};

// The record writers: "N" the short record, "Y" the long one, any other
// letter nothing.
void OPWAT(fortio::Units& units, int unit, const SimState& s, const WaterMeans& m, char longSw);
void OPNIT(fortio::Units& units, int unit, const SimState& s, const PlantNitrogen& p, char longSw);
void OPGROW(fortio::Units& units, int unit, const SimState& s, const PlantDay& p, char longSw);
void OPCARB(fortio::Units& units, int unit, const SimState& s, const PlantDay& p, char longSw);
void OPPEST(fortio::Units& units, int unit, const SimState& s, const PlantDay& p, char longSw);

// The daily output driver; `plant` holds the plant's values of the day.
void OPDAY(fortio::Units& units, SimState& s, const PlantDay& plant = {});
void CLSOUT(fortio::Units& units, const SimState& s);

}  // namespace simframe
