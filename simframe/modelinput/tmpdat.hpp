// The season state file TMP.DAT that carries one run's soil state into the
// next in the sequence run modes Q and F, and the shift of a run's dates
// into the season that follows the carried one.
//
// TMP.DAT is a text file that both crop models write and read.  It holds
// records in a fixed order, each starting on a new line:
//
//   1  last simulated date, run number (integers)
//   2  shoot residue, its nitrogen (kg/ha)
//   3  root residue, its nitrogen (kg/ha), profile depth (cm), layers (integer)
//   4  ESW (20)
//   5  ESTG1 ESTG2 TSTG2 TLL EXTSW TSW DEPMAX
//   6  TSAT, the water deficit (cm) and the available-water fraction of the
//      irrigation management depth
//   7  five carried plant values, DMINR
//   8  FRSPL (60, pool by pool)
//   9-18  NWFPRV NTFPRV NPHFAC NITCAP FRSOM FRSON HUMC HUMN UREA SUREA (20 each)
//   19 TSRF5 (5), 20 TSRFSM, 21 the four seeds of the weather generator
//   then per layer in use: SW SBDM SLHW SLOC
//   then per layer in use: SNO3 SNH4 KGPPM NO3 NH4
//
// Values are separated by blanks, five to a line at most (so that no line is
// longer than 79 characters), a record going on over as many lines as it
// needs.  Reals are written in the shortest form that reads back to the same
// 32-bit value.
#pragma once

#include <cstdint>
#include <string>

#include "fortio/units.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace simframe {

constexpr const char* kSeasonStateFile = "TMP.DAT";
constexpr int kSeasonStateUnit = 29;

// The crop residue a season leaves in the field, kg/ha.
struct SeasonResidue {
    float shoot = 0, shootN = 0;  // on the surface and its nitrogen
    float root = 0, rootN = 0;    // in the soil and its nitrogen
    bool operator==(const SeasonResidue&) const = default;
};

// The legume plant's values at the season's end from which its residue is
// worked out: masses g/m2, nitrogen g N/m2; the senesced masses and nitrogen
// of the season; the harvested seed HS and by-product HB, g/m2.
struct LegumeResidueInput {
    float TOPSMS = 0, SEEDMS = 0, ROOTMS = 0, NODMS = 0;
    float LEAFN = 0, STEMN = 0, SHELN = 0, SEEDN = 0, ROOTN = 0, NODN = 0;
    float MLSLF = 0, MLSST = 0, MLSRT = 0, MLSSH = 0, MLSSD = 0, MLSND = 0;
    float NLSLF = 0, NLSST = 0, NLSRT = 0, NLSSH = 0, NLSSD = 0, NLSND = 0;
    float HS = 0, HB = 0;
};
// The residue in kg/ha.  Harvesting more by-product than the non-seed tops
// gives a negative shoot residue, which is kept as it is.
SeasonResidue legumeResidue(const LegumeResidueInput& p);

// Reads TMP.DAT (it must exist): sets SDATE to the stored last date, RUNNO
// to the stored run number, the soil water, temperature, nitrogen and
// organic matter state and the generator seeds, and puts the carried
// residue into the soil.  What the file holds but does not decide is worked
// out again: the urea flag from the urea left, and the conversion KGPPM from
// the bulk density (the soil's when the file has none, as after a run
// without nitrogen).  A file written for another profile, a short file and a
// value that does not convert are keyed errors.
void RDTMP(fortio::Units& units, SimState& s);

// Writes the state of the season's last day with the residue to TMP.DAT,
// replacing it whole (through a temporary file).
void WRTMP(fortio::Units& units, const SimState& s, const SeasonResidue& residue);

// Moves the dates of a run into the season that starts on SDATE (after the
// carried one): the one-year weather file, the planting and harvest dates,
// the irrigation, fertilizer, residue, tillage and chemical schedules and
// the automatic windows.
void YRSHFT(SimState& s);

// A date moved into the season of SDATE: its day of year in SDATE's year,
// or in the next year when that is before SDATE; day 366 becomes 365 in a
// common year.
int32_t shiftedDate(int32_t date, int32_t SDATE);

}  // namespace simframe
