/*
 * Writes the daily output files of a crop run and the stage lines of the overview. COUTDY is the
 * daily entry: on the first day it opens the files and writes their headers, every day it adds to
 * the interval sums, and on a row day it calls the CO writers, which each append one row to their
 * unit. COSTAG runs at the end of each call, as its stage averages need every day. The sums live
 * in the run state's OUTDAY and the crop's GRODAY, so the calls must follow the days in order from
 * SDATE.
 */
#include "cereal/coutdy.hpp"

#include <algorithm>
#include <cmath>

#include "screen/cp437.hpp"
#include "fortio/fortio.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/small.hpp"
#include "simframe/output/output.hpp"
#include "simframe/output/records.hpp"
#include "simframe/output/seasum.hpp"

namespace cereal {

using simframe::OutputKind;

namespace {

// The headers in PC characters (179 the vertical bar), each line up to its
// last non-blank character, and the width of the long form.
struct Header {
    OutputKind kind;
    // Counted in characters of the PC code page, one byte each, before the change to UTF-8.
    size_t width;
    std::vector<std::string> lines;
};
// Builds the table once, on the first call, and hands out the same one afterwards. The bar stays
// in a string literal of its own because a hex escape runs on over hex digits that follow it:
// written together, \xB3 and a letter such as C would be read as one number.
const std::vector<Header>& headers() {
    static const std::vector<Header> table = {
        {simframe::kGrowth, 210, {
             "!YR    Days   Leaf  Grow                Dry Weight            Grain Kern.          Pod      Phot. Grow       Leaf  Shell  Spec    Canopy          Root  " "\xB3" "                Root Length Density                     " "\xB3" "",
             "! and  after  Num  Stage  LAI   Leaf  Stem Grain  Root  Crop   per  wght   HI   Wgt.   No.    Water     Nit.  Nit   -ing  Leaf  Hght  Brdth       Depth " "\xB3" "                cm3/cm3   of soil                       " "\xB3" "",
             "!  DOY plant                    " "\xB3" "<--------- kg/Ha --------->" "\xB3" "  m2    mg        Kg/Ha        " "\xB3" "<Stress (0-1)>" "\xB3" "   %      %   Area   m     m            m   " "\xB3" "<------------------------------------------------------>" "\xB3" "",
             "@DATE   CDAY  L#SD  GSTD  LAID  LWAD  SWAD  GWAD  RWAD  CWAD  G#AD  GWGD  HIAD  EWAD  E#AD  WSPD  WSGD  NSTD  LN%D  SH%D  SLAD  CHTD  CWID  EWSD  RDPD  RL1D  RL2D  RL3D  RL4D  RL5D  RL6D  RL7D  RL8D  RL9D  RL10",
         }},
        {simframe::kWater, 240, {
             "!YR     Days  Daily Evapotran.  PESW       Cumulative         Ave   Temp. Temp  Day   Day   Cumu. Evap.        No.                           Soil water in Layer                                       Soil Temperature in Layer",
             "! and   after Plant Total Pot.       RunOff Drain Prcip Irr   Sol   Max   Min   Len   Soil Plant Soil  Total    of          1     2     3     4     5     6     7     8     9    10     1     2     3     4     5     6     7     8     9    10",
             "!  DOY  Plant " "\xB3" "<---- mm ---->" "\xB3" "   mm  " "\xB3" "<--------mm--------->" "\xB3" "MJ/m2   C     C      hr   Evap " "\xB3" "<------mm----->" "\xB3" "   irr       " "\xB3" "<----------------------- cm3/cm3 ----------------------->" "\xB3" " " "\xB3" "<-------------------------- C -------------------------->" "\xB3" "",
             "@DATE   CDAY  EPAA  ETAA  EOAA  SWXD  ROFC  DRNC  PREC  IRRC  SRAA  TMXA  TMNA  DAYD  ESAA  EPAC  ESAC  ETAC  IR#C  DTWT  SW1D  SW2D  SW3D  SW4D  SW5D  SW6D  SW7D  SW8D  SW9D  SW10  TS1D  TS2D  TS3D  TS4D  TS5D  TS6D  TS7D  TS8D  TS9D  TS10",
         }},
        {simframe::kNitrogen, 252, {
             "!YR     Days      Nitrogen      Nitrogen    Inorg  Fix  Up-  leach  Soil  Soil  Leaf  Stem  Leaf  Stem  Shell Root  Nfix  Total Soil  " "\xB3" "<------------- Nitrate for Soil Layer ----------------->" "\xB3" "  " "\xB3" "<--------------- Ammonium for Soil Layer -------------->" "\xB3" "",
             "! and   After Crop  Grain Veg. Grain  Veg.  N Fert      take       Inorg   Org    N     N     N     N     N     N   Rate   NO3   NH4    1     2     3     4     5     6     7     8     9    10     1     2     3     4     5     6     7     8     9    10",
             "!  DOY  Plant " "\xB3" "<--- Kg/Ha -->" "\xB3" " " "\xB3" "<-- % -->" "\xB3" "  " "\xB3" "<------------ kg/ha ----------->" "\xB3" "  " "\xB3" "<-kg/ha->" "\xB3" " " "\xB3" "<-------- % ------->" "\xB3" "kg/ha/d " "\xB3" "<-kg/ha->" "\xB3" " " "\xB3" "<---------------------------------------------------- ug N/g soil ------------------------------------------------->" "\xB3" "",
             "@DATE   CDAY  CNAD  GNAD  VNAD  GN%D  VN%D  NAPC  NFXC  NUPC  NLCC  NIAD  NOAD  LNAD  SNAD  LN%D  SN%D  SHND  RN%D  NFXD  NITD  NHTD  NI1D  NI2D  NI3D  NI4D  NI5D  NI6D  NI7D  NI8D  NI9D  NI10  NH1D  NH2D  NH3D  NH4D  NH5D  NH6D  NH7D  NH8D  NH9D  NH10",
         }},
        {simframe::kCarbon, 240, {
             "!YR    Days                                                                                                                            Res           Soil                  Res           Soil                     User",
             "! and  after  OC                                                                                                                        C             C                     N             N                      N    C",
             "!  DOY plant " "\xB3" "t/Ha" "\xB3" "                                                                                                                   " "\xB3" "<------------ kg/Ha------------>" "\xB3" "  " "\xB3" "<------------ kg/Ha------------>" "\xB3" "  " "\xB3" "<-kg/Ha>" "\xB3" "",
             "@DATE   CDAY  SOCD  TWAD  LI%D  PHAD  CMAD  CGRD  GRAD  MRAD  CHAD  CL%D  CS%D  OMAC  PHAN  LI%N  SLLN  SLHN  N%LN  N%HN  LMLN  LMHN  TFOM  HUM1  HUM2  HUM3  HUM4  HUM5  TFON  NHU1  NHU2  NHU3  NHU4  NHU5  SNDD  SCDD",
         }},
        {simframe::kPest, 240, {
             "@DATE   CDAY  DLA   DLA%  DLAI  DLFM  DSTM  DSDM  DSD#  DSHM  DSH#  DRTM  DRLV  DRLF  DASM  DPO%  CLAI  CLFM  CSTM  CSDM  CSD#  CSHM  CSH#  CRTM  CRLV  CRLF  CASM  CPO%",
         }},
        {simframe::kPhosphorus, 252, {
             "!YR     Days     Phosphorus    Phosphorus   Inorg  P Up",
             "! and   After Crop  Grain Veg. Grain  Veg.  P Fer  take",
             "!  DOY  Plant " "\xB3" "<--- kg/ha -->" "\xB3" " " "\xB3" "<-- % -->" "\xB3" "  " "\xB3" "<----------- kg/ha ----------->" "\xB3" "  " "\xB3" "<-kg/ha->" "\xB3" " " "\xB3" "<-------- % ------->" "\xB3" "k",
             "@DATE   CDAY  CPAD  GPAD  VPAD  GP%D  VP%D  PAPC  PUPC  PIRE  PIAC  PIST",
         }},
    };
    return table;
}

// The kinds that have a header in the table and get the run block of a later season. The overview
// and the chemical file are handled apart from these in COUTDY.
constexpr OutputKind kDaily[] = {simframe::kGrowth, simframe::kWater,  simframe::kNitrogen,
                                 simframe::kCarbon, simframe::kPest,   simframe::kPhosphorus};

bool on(const simframe::FNAMES& fn, OutputKind kind) {
    return simframe::outputSwitch(fn, kind) == 'Y';
}

void put(fortio::Units& units, int unit, const std::string& line) {
    simframe::writeLineKeyed(units, unit, line, "COUTDY");
}
void putValues(fortio::Units& units, int unit, std::string_view format,
               const std::vector<fortio::Value>& values) {
    simframe::writeValuesKeyed(units, unit, format, values, "COUTDY");
}
int32_t nint(float v) {
    return simframe::roundGuarded(v);
}

// The first two columns of every row.
std::vector<fortio::Value> dateAndDay(const simframe::SimState& s) {
    // Cuts the date to two digits of the year and the day of year: 1985123 gives 85123. For
    // 2004032 the rest is 4032, and the I5.5 field of the row formats restores the zero as 04032.
    return {s.run.CURDAT % 100000, s.run.DAP};
}

// Grain weight per m2: per ear for maize, per plant for the others.
float grainPerArea(const CerealState& c) {
    const float bearing = c.set.CROP == "MZ" ? c.gro.EARM2 : c.set.PLTPOP;
    return c.gro.GRAINW * bearing;
}

// The plant's nitrogen by part, g N/m2.
struct PlantN {
    float leaf = 0, stem = 0, grain = 0, root = 0;
};
// Shares VEGN between leaf and stem by weight; the two shares add up to the tops' nitrogen when
// VEGWT equals LEAFWT plus STEMWT. Both stay 0 while leaf and stem weigh nothing, and grain and
// root are filled in either case.
PlantN plantN(const CerealState& c) {
    const CRPGRO& g = c.gro;
    const CRPNIT& n = c.nit;
    const float pop = c.set.PLTPOP;
    PlantN p;
    const float tops = g.LEAFWT + g.STEMWT;
    if (tops > 0.0f) {
        p.leaf = g.VEGWT > 0.0f ? g.LEAFWT / g.VEGWT * n.VEGN * pop : 0.0f;
        p.stem = g.STEMWT / tops * n.VEGN * pop;
    }
    p.grain = n.GRAINN * pop;
    p.root = n.ROOTN * pop;
    return p;
}

// Part and whole must be on the same basis, both per plant or both per m2. A whole of zero or less
// gives 0, which keeps rows before any growth free of a division by zero.
float percent(float part, float whole) {
    return whole > 0.0f ? part / whole * 100.0f : 0.0f;
}

}  // namespace

// Gives the header lines of one kind, or an empty list for a kind without an entry in the table.
std::vector<std::string> headerLines(OutputKind kind, bool longForm) {
    std::vector<std::string> out;
    for (const Header& h : headers()) {
        if (h.kind != kind) continue;
        for (std::string l : h.lines) {
            // Pads or cuts each line to the row width, 80 in the short form. This has to come
            // before the UTF-8 step, where a bar grows from one byte to three and the length no
            // longer counts columns.
            l.resize(longForm ? h.width : 80, ' ');
            out.push_back(cp437::utf8(l));
        }
    }
    return out;
}

// Appends one growth row. The short row is the first part of the long one, so the shared values
// are gathered first and the long form adds its own behind them; a switch other than Y or N writes
// nothing.
void COGROW(fortio::Units& units, int unit, const State& st, char longSw) {
    if (longSw != 'Y' && longSw != 'N') return;
    const CerealState& c = st.crop;
    const CRPGRO& g = c.gro;
    const float pop = c.set.PLTPOP;
    // Also guards the harvest index below, which divides by ABVWT.
    const bool grain = g.ABVWT > 0.0f && g.GRAINW >= 0.0f;
    const float G = grain ? grainPerArea(c) : 0.0f;
    std::vector<fortio::Value> v = dateAndDay(st.sim);
    // LEAFWT, STEMWT and ROOTWT are per plant and need pop and 10 to become kg/ha: 2 g at 200
    // plants per m2 gives 4000. ABVWT and G are already per m2 and take the 10 alone. The stage
    // shows as 0 until there is a leaf. The weight of a grain is in mg: 200 plants with 1.5 g each
    // and 10000 grains per m2 give 30.
    v.insert(v.end(), {static_cast<float>(g.LFCNT), g.LFCNT > 0 ? c.phen.STGNUM : 0, g.LAI,
                       nint(g.LEAFWT * pop * 10.0f), nint(g.STEMWT * pop * 10.0f), nint(G * 10.0f),
                       nint(g.ROOTWT * pop * 10.0f), nint(g.ABVWT * 10.0f), nint(g.GRNM2),
                       g.GRNM2 != 0.0f ? pop * g.GRAINW / g.GRNM2 * 1000.0f : 0.0f,
                       grain ? G / g.ABVWT : 0.0f});
    if (longSw == 'N') {
        putValues(units, unit, "(1X,I5.5,1X,I5,1X,F5.1,1X,I5,1X,F5.2,6(1X,I5),1X,F5.1,1X,F5.3)", v);
        return;
    }
    const PlantN n = plantN(c);
    const float leafMass = g.LEAFWT * pop;
    // The stress factors are 1 without stress, so the row shows 1 minus the factor. Leaf area per
    // gram is in cm2, hence the 10000: LAI 3 on 150 g/m2 gives 200. The two fixed zeros fill the
    // canopy height and breadth columns, and RTDEP goes from cm to m.
    v.insert(v.end(),
             {nint(g.EARWGT * pop * 10.0f), nint(g.GRNPLT != 0.0f ? g.GRNM2 / g.GRNPLT : 0.0f),
              1.0f - c.stress.WSTRS1, 1.0f - c.stress.WSTRS2, 1.0f - c.nit.NSTRS1,
              percent(n.leaf, leafMass), g.EARWGT > 0.1f ? g.GRAINW * 100.0f / g.EARWGT : 0.0f,
              leafMass != 0.0f ? g.LAI * 10000.0f / leafMass : 0.0f, 0.0f, 0.0f,
              st.sim.water.AERSTR, st.sim.water.RTDEP / 100.0f});
    // Ten layers are written whatever NLAYR is, to fill the columns RL1D to RL10.
    for (size_t l = 0; l < 10; ++l) v.emplace_back(st.sim.water.RTLDEN[l]);
    putValues(units, unit,
              "(1X,I5.5,1X,I5,1X,F5.1,1X,I5,1X,F5.2,6(1X,I5),1X,F5.1,1X,F5.3,2(1X,I5),3(1X,F5.3),"
              "2(1X,F5.2),1X,F5.1,2(1X,F5.2),1X,F5.3,11(1X,F5.2))",
              v);
}

// Appends one nitrogen row, built like the growth row with the short form as its first part. Plant
// amounts are in g/m2 until the factor 10 makes them kg/ha.
void CONITR(fortio::Units& units, int unit, const State& st, char longSw) {
    if (longSw != 'Y' && longSw != 'N') return;
    const simframe::SimState& s = st.sim;
    const CerealState& c = st.crop;
    const CRPGRO& g = c.gro;
    const float pop = c.set.PLTPOP;
    const PlantN n = plantN(c);
    const simframe::SNLAYR& sn = s.soilN;
    float NO3 = 0.0f, NH4 = 0.0f;
    for (size_t l = 0; l < static_cast<size_t>(std::clamp(s.soil.NLAYR, 0, simframe::kMaxLayers));
         ++l) {
        if (sn.KGPPM[l] <= 0.0f) continue;
        // Undoes the conversion by KGPPM to get kg/ha again: 10 mg/kg with a KGPPM of 0.5 is 20
        // kg/ha. A layer whose KGPPM is zero or less is passed over, as it could not be divided.
        NO3 += sn.SNO3[l] / sn.KGPPM[l];
        NH4 += sn.SNH4[l] / sn.KGPPM[l];
    }
    std::vector<fortio::Value> v = dateAndDay(s);
    // The crop's nitrogen here is tops and grain without the roots, while CUMNUP is the uptake
    // summed by COUTDY since the season's first day. The 0.0f after the fertilizer amount holds
    // the column of fixed nitrogen.
    v.insert(v.end(), {(c.nit.VEGN + c.nit.GRAINN) * pop * 10.0f, n.grain * 10.0f,
                       (n.leaf + n.stem) * 10.0f, percent(n.grain, g.GRAINW * pop),
                       percent(n.leaf + n.stem, (g.LEAFWT + g.STEMWT) * pop),
                       nint(s.nitroDay.AMTFER), 0.0f, c.day.CUMNUP * 10.0f, s.nitroDay.NLEACH,
                       NO3 + NH4, nint(s.ntrans.THUMN)});
    if (longSw == 'N') {
        putValues(units, unit, "(1X,I5.5,1X,I5,3(1X,F5.1),2(1X,F5.2),1X,I5,4(1X,F5.1),1X,I5)", v);
        return;
    }
    // The root percentage uses per plant values on both sides, since the plant number would cancel
    // out.
    v.insert(v.end(), {n.leaf * 10.0f, n.stem * 10.0f, percent(n.leaf, g.LEAFWT * pop),
                       percent(n.stem, g.STEMWT * pop), 0.0f, percent(c.nit.ROOTN, g.ROOTWT),
                       0.0f, NO3, NH4});
    // The layer columns stay in mg/kg, unlike the two profile totals just before them, which are
    // in kg/ha.
    for (size_t l = 0; l < 10; ++l) v.emplace_back(sn.SNO3[l]);
    for (size_t l = 0; l < 10; ++l) v.emplace_back(sn.SNH4[l]);
    putValues(units, unit,
              "(1X,I5.5,1X,I5,3(1X,F5.1),2(1X,F5.2),1X,I5,4(1X,F5.1),1X,I5,2(1X,F5.1),4(1X,F5.2),"
              "23(1X,F5.1))",
              v);
}

// Appends one carbon row. The columns without a value here are written as zeros so that those
// behind them keep their place under the header.
void COCARB(fortio::Units& units, int unit, const State& st, char longSw) {
    if (longSw != 'Y' && longSw != 'N') return;
    const simframe::SimState& s = st.sim;
    const simframe::SOMLYR& om = s.soilOM;
    std::vector<fortio::Value> v = dateAndDay(s);
    // The division by 1000 gives the t/ha of the SOCD column; the 0 after it fills TWAD.
    v.insert(v.end(), {nint(s.ntrans.THUMC / 1000.0f), 0});
    for (int k = 0; k < 9; ++k) v.emplace_back(0.0f);  // LI%D ... CS%D
    if (longSw == 'N') {
        putValues(units, unit, "(1X,I5.5,3(1X,I5),7(1X,F5.2),2(1X,F5.2))", v);
        return;
    }
    v.emplace_back(nint(s.nitroDay.AMTRES));
    for (int k = 0; k < 8; ++k) v.emplace_back(0.0f);  // PHAN ... LMHN
    v.emplace_back(nint(om.TFRSOM));
    for (size_t l = 0; l < 5; ++l) v.emplace_back(nint(om.HUMC[l]));
    v.emplace_back(nint(om.TFRSON));
    for (size_t l = 0; l < 5; ++l) v.emplace_back(nint(om.HUMN[l]));
    // Nitrogen goes before carbon here, the reverse of the layer columns, because the header ends
    // with SNDD and then SCDD.
    v.emplace_back(nint(simframe::SOLAVG(om.HUMN, s.somPar.DSNCV)));
    v.emplace_back(nint(simframe::SOLAVG(om.HUMC, s.somPar.DSNCV)));
    putValues(units, unit,
              "(1X,I5.5,3(1X,I5),7(1X,F5.2),2(1X,F5.1),1X,I5,2(1X,F5.2),6(1X,F5.2),14(1X,I5))", v);
}

// Appends one pest row. The fourteen zeros fill the day's columns, and the long form adds twelve
// for the season, of which CLAI alone carries a value, the crop's XLAI.
void COPEST(fortio::Units& units, int unit, const State& st, char longSw) {
    if (longSw != 'Y' && longSw != 'N') return;
    std::vector<fortio::Value> v = dateAndDay(st.sim);
    for (int k = 0; k < 14; ++k) v.emplace_back(0.0f);  // the day's damage
    if (longSw == 'N') {
        putValues(units, unit, "(1X,I5.5,1X,I5,1X,F5.0,1X,F5.1,12(1X,F5.2))", v);
        return;
    }
    v.emplace_back(st.crop.sum.XLAI);  // CLAI
    for (int k = 0; k < 11; ++k) v.emplace_back(0.0f);
    putValues(units, unit, "(1X,I5.5,1X,I5,1X,F5.0,1X,F5.1,12(1X,F5.2),12(1X,F5.1))", v);
}

// Appends one phosphorus row made of zeros, one in the short form and ten in the long.
void COPHOS(fortio::Units& units, int unit, const State& st, char longSw) {
    if (longSw != 'Y' && longSw != 'N') return;
    std::vector<fortio::Value> v = dateAndDay(st.sim);
    if (longSw == 'N') {
        v.emplace_back(0.0f);
        putValues(units, unit, "(1X,I5.5,1X,I5,1X,F5.1)", v);
        return;
    }
    // The sixth value is an integer zero because its field is I5; the others go into F fields.
    v.insert(v.end(), {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0.0f, 0.0f, 0.0f, 0.0f});
    putValues(units, unit, "(1X,I5.5,1X,I5,3(1X,F5.1),2(1X,F5.2),1X,I5,4(1X,F5.1))", v);
}

// Keeps the mean stresses of the current stage and writes an overview line when a stage is
// reached. It must run once a day, on days without an output row as well, or the means would miss
// days.
void COSTAG(fortio::Units& units, State& st, std::ostream& screen) {
    const simframe::SimState& s = st.sim;
    const simframe::RUNDAT& r = s.run;
    CerealState& c = st.crop;
    GRODAY& d = c.day;
    const simframe::OverviewDestinations to = simframe::overviewDestinations(s);
    // Clears the stage sums and writes the overview's heading, before any stage line of the season
    // can follow.
    if (r.CURDAT == r.SDATE) {
        d.STGDAY = 0;
        d.STGW2 = d.STGN1 = 0.0f;
        if (to.screen) simframe::CLRSCR(screen);
        if (to.screen || to.file) {
            simframe::writeOverview(units, s, to, simframe::stageHeading(s), screen, true);
        }
    }
    ++d.STGDAY;
    d.STGW2 += c.stress.WSTRS2;
    d.STGN1 += c.nit.NSTRS1;
    const auto days = static_cast<float>(d.STGDAY);
    // The day count was raised just above, so it is at least 1. Factors of 1.0 and 0.6 over two
    // days give a mean stress of 0.2.
    const float water = 1.0f - d.STGW2 / days;
    const float nitrogen = 1.0f - d.STGN1 / days;
    std::vector<std::string> lines;
    for (size_t k = 0; k < static_cast<size_t>(kStageSlots); ++k) {
        if (r.STGDAT[k] != r.CURDAT) continue;
        // The sums restart here, so the next stage begins with tomorrow's values. The means were
        // worked out before the loop, so two stages reached on the same day show the same
        // stresses.
        d.STGDAY = 0;
        d.STGW2 = d.STGN1 = 0.0f;
        const float cropN = (c.nit.VEGN + c.nit.GRAINN) * c.set.PLTPOP * 10.0f;
        // Both sides are in kg/ha: 150 of nitrogen in 10000 of tops is 1.5 %. Without any tops the
        // value is 0.
        float nPercent = c.gro.ABVWT > 0.0f ? cropN / (c.gro.ABVWT * 10.0f) * 100.0f : 0.0f;
        // On the date held in slot 7 the percentage is shown as 0, in each stage line of that day.
        if (r.STGDAT[7] == r.CURDAT) nPercent = 0.0f;
        int32_t year = 0, doy = 0, day = 0;
        std::string month;
        simframe::YDSPLT(r.CURDAT, year, doy);
        simframe::DOYMON(doy, year, month, day);
        lines.push_back(fortio::fmt(
            "(1X,I2,1X,A3,2X,I3,1X,A10,I6,1X,F5.2,1X,F4.1,I5,3I6,I5,F4.1,2(1X,F4.2))", day,
            std::string_view(month), r.DAP, std::string_view(r.STNAME[k]),
            nint(c.gro.ABVWT * 10.0f), c.gro.LAI, c.gro.LFNUM, nint(s.water.CUMET),
            nint(s.water.CUMPRC), nint(s.water.IRRCUM), nint(s.water.EXTSW * 10.0f), nint(cropN),
            nPercent, water, nitrogen));
    }
    if (!lines.empty() && (to.screen || to.file)) {
        simframe::writeOverview(units, s, to, lines, screen, true);
    }
}

// Runs the day's output in a fixed order: files and headers on the first day, then the sums, the
// rows when one is due, and the stage lines last.
void COUTDY(fortio::Units& units, State& st, std::ostream& screen) {
    simframe::SimState& s = st.sim;
    const simframe::RUNDAT& r = s.run;
    simframe::FNAMES& fn = s.names;
    simframe::OUTDAY& d = s.outDay;
    CerealState& c = st.crop;
    const bool longForm = fn.LONG == 'Y';

    if (r.CURDAT == r.SDATE) {
        // A new season must not carry over the sums of an interval that the last one left open.
        d = simframe::OUTDAY{};
        c.day.CUMNUP = 0.0f;
        for (const OutputKind k : {simframe::kOverview, simframe::kGrowth, simframe::kWater,
                                   simframe::kNitrogen, simframe::kCarbon, simframe::kPest,
                                   simframe::kPhosphorus}) {
            const int unit = simframe::outputUnit(k);
            // A file that is already open is kept as it is, so its rows continue behind what it
            // holds.
            if (!on(fn, k) || units.isOpen(unit)) continue;
            if (units.open(unit, fn.outputs[k], fortio::OpenStatus::Append) != fortio::kOk) {
                simframe::ERRSTP("COUTDY", simframe::ioerr::kOpen, fn.outputs[k], 0);
            }
        }
        // From the second season on, the run block goes into each daily file that is switched on,
        // ahead of the column headers written next.
        if (s.control.SEASON >= 2) {
            const auto block = simframe::seasonRunBlock(s);
            for (const OutputKind k : kDaily) {
                if (!on(fn, k)) continue;
                for (const auto& line : block) put(units, simframe::outputUnit(k), line);
            }
        }
        for (const OutputKind k : kDaily) {
            if (!on(fn, k)) continue;
            for (const auto& line : headerLines(k, longForm)) {
                put(units, simframe::outputUnit(k), line);
            }
        }
        // The chemical header goes to CHEMICAL.OUT, opened for appending.
        if (on(fn, simframe::kChemicals) && st.chemicals > 0) {
            const int unit = simframe::outputUnit(simframe::kChemicals);
            const std::string& name = fn.outputs[simframe::kChemicals];
            if (!units.isOpen(unit) &&
                units.open(unit, name, fortio::OpenStatus::Append) != fortio::kOk) {
                simframe::ERRSTP("COUTDY", simframe::ioerr::kOpen, name, 0);
            }
            put(units, unit, simframe::chemicalHeader(st.chemicals, longForm));
        }
    }

    // The interval sums and the season's nitrogen uptake.
    const simframe::WBSTAT& w = s.water;
    // The order is fixed by the index: sums[i] collects today[i], and the means are handed to
    // WaterMeans in the same order. A change here must be made there as well.
    const float today[8] = {w.EP,           w.EVAPT,        w.POTET,        w.SOILEV,
                            s.weather.SRAD, s.weather.TMAX, s.weather.TMIN, w.WTDEP};
    ++d.days;
    for (size_t i = 0; i < 8; ++i) d.sums[i] += today[i];
    // TRNU is per plant, so the plant number turns it into g/m2. It is added daily and not cleared
    // with the interval, which keeps the season's uptake whole.
    c.day.CUMNUP += c.day.TRNU * c.set.PLTPOP;

    // With an interval of 1 every day is a row day, so the season's last day gets its rows. The
    // value is changed in the run state itself and stays 1 after this call.
    if (r.CURDAT == s.control.ENDDAT) fn.FROPT = 1;
    // An interval of 0 or less has no meaning: every day is a row day.
    const int32_t interval = std::max(1, fn.FROPT);
    // Rows fall on days whose DAS divides by the interval, and besides on the planting date and
    // the date in stage slot 5. With an interval of 10 these extra rows can close a shorter
    // interval.
    if (r.DAS % interval == 0 || r.CURDAT == r.STGDAT[5] || r.CURDAT == r.PDATE) {
        const float n = static_cast<float>(d.days);
        // Divides by the days really summed, not by the interval, so a row after 4 days of 12 MJ
        // in all still gives 3 a day. The day was counted above, so the divisor is at least 1.
        const auto mean = [&](size_t i) { return d.sums[i] / n; };
        const simframe::WaterMeans m{mean(0), mean(1), mean(2), mean(3),
                                     mean(4), mean(5), mean(6), mean(7)};
        if (on(fn, simframe::kWater)) {
            simframe::OPWAT(units, simframe::outputUnit(simframe::kWater), s, m, fn.LONG);
        }
        // Starts the next interval. It has to follow the means above, and it is done even when the
        // water file is off, so that the count matches the row days.
        d = simframe::OUTDAY{};
        // The nitrogen row needs the run's nitrogen switch as well as its output switch.
        if (on(fn, simframe::kNitrogen) && fn.NITRO == 'Y') {
            CONITR(units, simframe::outputUnit(simframe::kNitrogen), st, fn.LONG);
        }
        if (on(fn, simframe::kPhosphorus)) {
            COPHOS(units, simframe::outputUnit(simframe::kPhosphorus), st, fn.LONG);
        }
        // The growth, pest and carbon rows begin on the planting date; the water, nitrogen and
        // phosphorus rows above also cover the days before it.
        if (r.CURDAT >= r.PDATE) {
            if (on(fn, simframe::kGrowth)) {
                COGROW(units, simframe::outputUnit(simframe::kGrowth), st, fn.LONG);
            }
            if (on(fn, simframe::kPest)) {
                COPEST(units, simframe::outputUnit(simframe::kPest), st, fn.LONG);
            }
            if (on(fn, simframe::kCarbon)) {
                COCARB(units, simframe::outputUnit(simframe::kCarbon), st, fn.LONG);
            }
        }
    }
    COSTAG(units, st, screen);
}

}  // namespace cereal
