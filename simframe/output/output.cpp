/*
 * Writes the season's daily records and keeps the running sums behind them. OPDAY drives the work
 * and is meant to run once for each simulated day, in date order: on the start day it opens the
 * selected files, writes their headers and clears the sums, then it adds up each day's water and
 * weather values, and on output days it turns them into means and calls the writers. Each writer
 * fills one shared value buffer in the order of its format string and of its column header, so
 * these three must be changed together. CLSOUT ends the files that OPDAY opened, except the
 * operations file.
 */
#include "simframe/output/output.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "simframe/core/errstp.hpp"
#include "simframe/output/records.hpp"
#include "simframe/soil/soiln.hpp"
#include "simframe/season/windows.hpp"

namespace simframe {

namespace {

// Indexed by OutputKind, so the entries must stand in the order of that enumeration.
constexpr int kUnits[kOutputKinds] = {OUTUNT::OVERVW,
                                      OUTUNT::SUMMRY,
                                      OUTUNT::GROWTH,
                                      OUTUNT::WATER,
                                      OUTUNT::NITROG,
                                      OUTUNT::CARBON,
                                      OUTUNT::PEST,
                                      OUTUNT::PHOSPH,
                                      OUTUNT::OPERAT,
                                      OUTUNT::CHEMIC,
                                      -1};

// A kind without a switch gives a blank, which the on test below takes as not selected.
char switchOf(const FNAMES& fn, OutputKind kind) {
    switch (kind) {
        case kOverview:
            return fn.OVVEW;
        case kSummary:
            return fn.SUMRY;
        case kGrowth:
            return fn.GROUT;
        case kWater:
            return fn.WAOUT;
        case kNitrogen:
            return fn.NIOUT;
        case kCarbon:
            return fn.CAOUT;
        case kPest:
            return fn.DIOUT;
        case kPhosphorus:
            return fn.MIOUT;
        case kOperations:
            return fn.OPOUT;
        case kChemicals:
            return fn.CHOUT;
        default:
            return ' ';
    }
}

bool on(const FNAMES& fn, OutputKind kind) {
    return switchOf(fn, kind) == 'Y';
}

// The values of a daily record, in one buffer kept from record to record
// (the records are written one at a time).
std::vector<fortio::Value>& recordValues(std::initializer_list<fortio::Value> first) {
    // assign drops the previous record's values but keeps the memory. The reference returned is to
    // the same vector each time within a thread, so a record must be written before the next one
    // is begun.
    static thread_local std::vector<fortio::Value> values;
    values.assign(first);
    return values;
}

// The records of the daily files; a failed write is keyed by OPDAY.
void put(fortio::Units& units, int unit, const std::string& line) {
    writeLineKeyed(units, unit, line, "OPDAY");
}

void putValues(fortio::Units& units, int unit, std::string_view format,
               const std::vector<fortio::Value>& values) {
    writeValuesKeyed(units, unit, format, values, "OPDAY");
}

// The whole numbers of the daily records: asterisks for what no field holds.
int32_t nint(float v) {
    return roundGuarded(v);
}

int32_t truncate(float v) {
    return truncateGuarded(v);
}

// Cuts or pads on the right to exactly the width: "ABC" in 5 becomes "ABC" and two blanks, in 2 it
// becomes "AB".
std::string fit(const std::string& text, size_t width) {
    std::string t = text.substr(0, std::min(width, text.size()));
    t.resize(width, ' ');
    return t;
}

}  // namespace

int outputUnit(OutputKind kind) {
    return kUnits[kind];
}

char outputSwitch(const FNAMES& fn, OutputKind kind) {
    return switchOf(fn, kind);
}

// Each column takes 6 characters, the same as the 1X and 5-wide field of the records, so the codes
// stand over their values. The long text begins with the columns of the short one, as the long
// records begin with the short record's values. A kind without a fixed text gets an empty string.
std::string columnHeader(OutputKind kind, bool longForm) {
    switch (kind) {
        case kGrowth:
            return longForm ? "@DATE   CDAY  L#SD  GSTD  LAID  LWAD  SWAD  GWAD  RWAD  CWAD  G#AD  "
                              "GWGD  HIAD  PWAD  P#AD  WSPD  WSGD  NSTD  EWSD  LN%D  SH%D  HIPD  "
                              "PWDD  PWTD  SLAD  CHTD  CWID  NWAD  RDPD  RL1D  RL2D  RL3D  RL4D  "
                              "RL5D  RL6D  RL7D  RL8D  RL9D  RL10  CDAD  LDAD  SDAD"
                            : "@DATE   CDAY  L#SD  GSTD  LAID  LWAD  SWAD  GWAD  RWAD  CWAD  G#AD  "
                              "GWGD  HIAD";
        case kWater:
            return longForm ? "@DATE   CDAY  EPAA  ETAA  EOAA  SWXD  ROFC  DRNC  PREC  IRRC  SRAA  "
                              "TMXA  TMNA  DAYD  ESAA  EPAC  ESAC  ETAC  IR#C  DTWT  SW1D  SW2D  "
                              "SW3D  SW4D  SW5D  SW6D  SW7D  SW8D  SW9D  SW10  TS1D  TS2D  TS3D  "
                              "TS4D  TS5D  TS6D  TS7D  TS8D  TS9D  TS10"
                            : "@DATE   CDAY  EPAA  ETAA  EOAA  SWXD  ROFC  DRNC  PREC  IRRC  SRAA  "
                              "TMXA  TMNA";
        case kNitrogen:
            return longForm ? "@DATE   CDAY  CNAD  GNAD  VNAD  GN%D  VN%D  NAPC  NFXC  NUPC  NLCC  "
                              "NIAD  NOAD  LNAD  SNAD  LN%D  SN%D  SHND  RN%D  NFXD  NITD  NHTD  "
                              "NI1D  NI2D  NI3D  NI4D  NI5D  NI6D  NI7D  NI8D  NI9D  NI10  NH1D  "
                              "NH2D  NH3D  NH4D  NH5D  NH6D  NH7D  NH8D  NH9D  NH10"
                            : "@DATE   CDAY  CNAD  GNAD  VNAD  GN%D  VN%D  NAPC  NFXC  NUPC  NLCC  "
                              "NIAD  NOAD";
        case kCarbon:
            return longForm ? "@DATE   CDAY  SOCD  TWAD  LI%D  PHAD  CMAD  CGRD  GRAD  MRAD  CHAD  "
                              "CL%D  CS%D  OMAC  PHAN  LI%N  SLLN  SLHN  N%LN  N%HN  LMLN  LMHN  "
                              "TGNN  TGAV  GN%D  GL%D  GC%D  TFOM  HUM1  HUM2  HUM3  HUM4  HUM5  "
                              "TFON  NHU1  NHU2  NHU3  NHU4  NHU5  SNDD  SCDD"
                            : "@DATE   CDAY  SOCD  TWAD  LI%D  PHAD  CMAD  CGRD  GRAD  MRAD  CHAD  "
                              "CL%D  CS%D";
        case kPest:
            return longForm ? "@DATE   CDAY  DLA   DLA%  DLAI  DLFM  DSTM  DSDM  DSD#  DSHM  DSH#  "
                              "DRTM  DRLV  DRLF  DASM  DPO%  CLAI  CLFM  CSTM  CSDM  CSD#  CSHM  "
                              "CSH#  CRTM  CRLV  CRLF  CASM  CPO% "
                            : "@DATE   CDAY  DLA   %DL%  DLAI  DLFM  DSTM  DSDM  DSD#  DSHM  DSH#  "
                              "DRTM  DRLV ";
        default:
            return "";
    }
}

// The blanks between label and colon bring every colon to column 17; the numbers printed with I3
// are counted in that. The first and last lines are empty and set the block apart.
std::array<std::string, 6> seasonRunBlock(const SimState& s) {
    const RUNDAT& r = s.run;
    const IDENTS& id = s.ids;
    std::array<std::string, 6> b;
    b[0] = "";
    b[1] = "*RUN " + fortio::fmt("(I3)", r.RUNNO) + std::string(8, ' ') + ": " + fit(id.TNAME, 25);
    b[2] = " MODEL" + std::string(10, ' ') + ": " + fit(id.MODEL, 8) + " - " + fit(id.CRPNAM, 10);
    b[3] = " EXPERIMENT" + std::string(5, ' ') + ": " + fit(id.EXPER, 8) + " " + fit(id.CROP, 2) +
           std::string(4, ' ') + fit(id.ENAME, 47);
    b[4] = " TREATMENT" + fortio::fmt("(I3)", r.TRTNO) + std::string(3, ' ') + ": " +
           fit(id.TNAME, 25);
    b[5] = "";
    return b;
}

// The line holds the date and crop-day columns, then 24 characters for each layer, and in the long
// form 60 more for each layer after all of the first groups. With 10 layers the short form needs
// 252 characters and the long one 852. It is never shorter than 512, and a negative layer count is
// treated as none.
std::string chemicalHeader(int32_t groups, bool longForm) {
    const size_t n = static_cast<size_t>(std::max(0, groups));
    const size_t need = 12 + 24 * n + (longForm ? 60 * n : 0);
    std::string line(std::max<size_t>(512, need), ' ');
    line.replace(0, 12, "@DATE   CDAY");
    // Pads the code to 5 characters and adds one for the layer, so a field is always 6 wide; from
    // layer 10 on an asterisk stands in, since two digits would shift the columns behind it. A
    // code may have at most 5 characters.
    const auto code = [](const std::string& c, size_t layer) {
        std::string field = std::string(5 - c.size(), ' ') + c;
        return field + (layer < 10 ? std::to_string(layer) : std::string("*"));
    };
    for (size_t l = 1; l <= n; ++l) {
        std::string group;
        for (const char* c : {" PRN", " PSD", " PDR", " PTR"}) group += code(c, l);
        // Layer 2 starts at offset 36, after the 12 leading characters and the 24 of layer 1.
        line.replace(12 + 24 * (l - 1), 24, group);
    }
    if (longForm) {
        for (size_t l = 1; l <= n; ++l) {
            std::string group;
            for (const char* c :
                 {" P1D", " P2D", " P3D", " P4D", " P5D", " P6D", " P7D", " P8D", " P9D", " P10"})
                group += code(c, l);
            // With 5 layers the long part starts at offset 132, behind the five short groups.
            line.replace(12 + 24 * n + 60 * (l - 1), 60, group);
        }
    }
    return line;
}

// The means in m cover the days since the last output day, while the cumulated amounts come from
// the state as they stand today.
void OPWAT(fortio::Units& units, int unit, const SimState& s, const WaterMeans& m, char longSw) {
    // Only the exact letters Y and N write a record; the other writers keep the same rule.
    if (longSw != 'Y' && longSw != 'N') return;
    const WBSTAT& w = s.water;
    // The remainder leaves the last five digits of the date, and I5.5 keeps their leading zeros:
    // 2000045 prints as 00045.
    std::vector<fortio::Value>& v = recordValues({
        s.run.CURDAT % 100000,
        s.run.DAP,
        m.EPAA,
        m.ETAA,
        m.EOAA,
        10.0f * w.EXTSW,
        w.CUMROF,
    });
    // The drainage is a real number with one decimal in the short record but a whole number in the
    // long one, so it can only be added once the form is known.
    if (longSw == 'N') {
        v.insert(v.end(), {w.CUMDRN, nint(w.CUMPRC), nint(w.IRRCUM), m.SRAA, m.TMXA, m.TMNA});
        putValues(units, unit, "(1X,I5.5,1X,I5,3(1X,F5.2),3(1X,F5.1),2(1X,I5),3(1X,F5.1))", v);
        return;
    }
    v.insert(v.end(), {nint(w.CUMDRN), nint(w.CUMPRC), nint(w.IRRCUM), m.SRAA, m.TMXA, m.TMNA,
                       s.weather.DAYL, m.ESAA, w.CUMTR, w.CUMSE, w.CUMET, w.NIRAPP, nint(m.DTWT)});
    // Ten layers are written whatever the depth of the profile, because the format and the header
    // have a fixed number of columns.
    for (size_t l = 0; l < 10; ++l) v.emplace_back(s.soil.SW[l]);
    for (size_t l = 0; l < 10; ++l) v.emplace_back(s.soilTemp.TSOIL[l]);
    putValues(units, unit,
              "(1X,I5.5,1X,I5,3(1X,F5.2),2(1X,F5.1),3(1X,I5),3(1X,F5.1),2(1X,F5.2),3(1X,F5.1),"
              "2(1X,I5),10(1X,F5.3),10(1X,F5.1))",
              v);
}

void OPNIT(fortio::Units& units, int unit, const SimState& s, const PlantNitrogen& p, char longSw) {
    if (longSw != 'Y' && longSw != 'N') return;
    const float vegMass = p.LEAFMS + p.STEMMS;
    // Nitrogen of leaf and stem together as a percentage of their joint mass: 9 of nitrogen in 300
    // of mass gives 3.0. It is not the average of the two organs' percentages. Without vegetative
    // mass it is 0, which avoids a division by zero.
    const float vnp = vegMass > 0 ? 100.0f * (p.LEAFN + p.STEMN) / vegMass : 0.0f;
    const SNDAY& n = s.nitroDay;
    const float organicN = s.ntrans.THUMN + s.soilOM.TFRSON;
    std::vector<fortio::Value>& v = recordValues({
        s.run.CURDAT % 100000,
        s.run.DAP,
        10.0f * p.TOPSN,
        10.0f * p.SEEDN,
        10.0f * (p.LEAFN + p.STEMN),
        p.SEEDNP,
        vnp,
        nint(n.AMTFER),
        10.0f * p.NFXBAL,
        10.0f * p.NUPSUM,
        n.NLEACH,
        n.TNO3 + n.TNH4,
        nint(organicN),
    });
    if (longSw == 'N') {
        putValues(units, unit, "(1X,I5.5,1X,I5,3(1X,F5.1),2(1X,F5.2),1X,I5,4(1X,F5.1),1X,I5)", v);
        return;
    }
    v.insert(v.end(), {10.0f * p.LEAFN, 10.0f * p.STEMN, p.LEAFNP, p.STEMNP, p.SHELNP, p.ROOTNP,
                       10.0f * p.NFIXD, n.TNO3, n.TNH4});
    for (size_t l = 0; l < 10; ++l) v.emplace_back(s.soilN.SNO3[l]);
    for (size_t l = 0; l < 10; ++l) v.emplace_back(s.soilN.SNH4[l]);
    // The layer fields are split by decimals, not by substance: the 15 with one decimal hold the
    // ten nitrate layers and the first five ammonium layers, and the last 5, with two decimals,
    // hold the deeper ammonium layers.
    putValues(units, unit,
              "(1X,I5.5,1X,I5,3(1X,F5.1),2(1X,F5.2),1X,I5,4(1X,F5.1),1X,I5,2(1X,F5.1),4(1X,F5.2),"
              "3(1X,F5.1),15(1X,F5.1),5(1X,F5.2))",
              v);
}

// Average of a layer value from the surface down to depth D, weighted by thickness. For D = 20 it
// is (5 A[0] + 10 A[1] + 5 A[2]) / 20, as the third layer counts with only 5 of its 15.
float SOLAVG(const LayerArray& A, float D) {
    // A fixed layering of 210 in total, not read from the soil's own layer data; D must be in the
    // same unit.
    constexpr float kThick[10] = {5, 10, 15, 15, 15, 30, 30, 30, 30, 30};
    // Also catches a depth of 0 or less, which would otherwise end in a division by zero or a
    // negative weight.
    if (D <= kThick[0]) return A[0];
    float depth = 0, sum = 0;
    for (size_t l = 0; l < 10; ++l) {
        if (depth + kThick[l] <= D) {
            depth += kThick[l];
            sum += A[l] * kThick[l];
            // D falls on a layer boundary, for example 15 after two layers, so nothing of the next
            // layer is needed.
            if (depth == D) return sum / depth;
        } else {
            // The layer that crosses D counts with its part above D.
            sum += A[l] * (D - depth);
            return sum / D;
        }
    }
    // Reached when D lies below the last layer; the average is then taken over the 210 that exist
    // and not over D.
    return sum / depth;
}

void OPGROW(fortio::Units& units, int unit, const SimState& s, const PlantDay& p, char longSw) {
    if (longSw != 'Y' && longSw != 'N') return;
    // The mass of a single seed, scaled by 1000: a seed mass of 300 over 2000 seeds gives 150. It
    // is 0 as long as there are no seeds.
    const float GWGD = p.SEEDNO > 0 ? 1000.0f * p.SEEDMS / p.SEEDNO : 0.0f;
    // Needs tops to divide by, and a negative seed mass gives 0 instead of a negative index.
    const float HIAD = p.TOPSMS > 0 && p.SEEDMS >= 0 ? p.SEEDMS / p.TOPSMS : 0.0f;
    std::vector<fortio::Value>& v = recordValues({
        s.run.CURDAT % 100000,
        s.run.DAP,
        p.NODNUM,
        s.run.REPNO,
        p.LAI,
        nint(10.0f * p.LEAFMS),
        nint(10.0f * p.STEMMS),
        nint(10.0f * p.SEEDMS),
        nint(10.0f * p.ROOTMS),
        nint(10.0f * p.TOPSMS),
        nint(p.SEEDNO),
        GWGD,
        HIAD,
    });
    if (longSw == 'N') {
        putValues(units, unit, "(1X,I5.5,1X,I5,1X,F5.1,1X,I5,1X,F5.2,6(1X,I5),1X,F5.1,1X,F5.3)", v);
        return;
    }
    const float HIPD = p.TOPSMS > 0 && p.PODMS >= 0 ? p.PODMS / p.TOPSMS : 0.0f;
    // Held at 99.99 because 100.00 needs six characters and the F5.2 field has five. Pods of 0.1
    // or less give 0, so that a tiny divisor cannot produce a meaningless share.
    const float SHPCT = p.PODMS > 0.1f ? std::min(100.0f * p.SEEDMS / p.PODMS, 99.99f) : 0.0f;
    const WBSTAT& w = s.water;
    // The three factors are turned round, so 1 becomes 0 and a factor of 0.75 prints as 0.250;
    // AERSTR is written as it stands. The root depth closes this list because it shares the group
    // of eleven F5.2 fields with the ten root densities added next.
    v.insert(v.end(), {nint(10.0f * p.PODMS), nint(p.PODNO), 1.0f - p.WFPHOT, 1.0f - p.TURFAC,
                       1.0f - p.NFACT, w.AERSTR, p.N.LEAFNP, SHPCT, HIPD, nint(10.0f * p.PODDET),
                       nint(10.0f * (p.PODDET + p.PODMS)), p.SLA, p.CANHGT, p.CANWID,
                       10.0f * p.NODMS, w.RTDEP / 100.0f});
    for (size_t l = 0; l < 10; ++l) v.emplace_back(w.RTLDEN[l]);
    v.insert(v.end(), {nint(10.0f * p.MLSTOP), nint(10.0f * p.MLSLF), nint(10.0f * p.MLSST)});
    putValues(units, unit,
              "(1X,I5.5,1X,I5,1X,F5.1,1X,I5,1X,F5.2,6(1X,I5),1X,F5.1,1X,F5.3,"
              "2(1X,I5),4(1X,F5.3),3(1X,F5.2),2(1X,I5),1X,F5.1,2(1X,F5.2),1X,F5.1,"
              "11(1X,F5.2),3(1X,I5))",
              v);
}

void OPCARB(fortio::Units& units, int unit, const SimState& s, const PlantDay& p, char longSw) {
    if (longSw != 'Y' && longSw != 'N') return;
    const float organicC = organicCarbon(s);
    std::vector<fortio::Value>& v = recordValues({
        s.run.CURDAT % 100000,
        s.run.DAP,
        nint(organicC / 1000.0f),
        nint(10.0f * p.PLNTMS),
        p.PCTABS,
        p.GPHOT,
        p.CHMUSE,
        p.GRTOT,
        p.GRRESP,
        p.MAINR,
        p.CRLEAF + p.CRSTEM,
        100.0f * p.LEAFCC,
        100.0f * p.STEMCC,
    });
    // The short format gives the last two percentages two decimals and the long one gives them
    // one, so the long format is not simply the short one with more fields.
    if (longSw == 'N') {
        putValues(units, unit, "(1X,I5.5,1X,I5,2(1X,I5),9(1X,F5.2))", v);
        return;
    }
    // The organic matter applied: an integer above 99.99, two decimals below.
    const float omac = s.nitroDay.AMTRES;
    // This flag picks both the type of the value and the format below, and the two must agree: 150
    // is written through I5, 42.5 through F5.2 as 42.50, whose field holds no more than 99.99.
    const bool omacWhole = omac > 99.99f;
    if (omacWhole) {
        v.emplace_back(nint(omac));
    } else {
        v.emplace_back(omac);
    }
    v.insert(v.end(), {p.PGALT, p.PCTABN, p.SLWSUN, p.SLWSHD, p.LNSUN, p.LNSHD, p.LMXSUN, p.LMXSHD,
                       p.TCAN12, p.TCMEAN, p.N.SEEDNP, p.SEEDOP, p.SEEDCP});
    const SOMLYR& om = s.soilOM;
    // The profile's fresh organic matter, kg/ha, beside the humus by layer.
    v.emplace_back(nint(om.TFRSOM));
    // Only the upper five layers have columns, for carbon here and for nitrogen after the total.
    for (size_t l = 0; l < 5; ++l) v.emplace_back(nint(om.HUMC[l]));
    v.emplace_back(nint(s.ntrans.THUMN));
    for (size_t l = 0; l < 5; ++l) v.emplace_back(nint(om.HUMN[l]));
    // Nitrogen comes before carbon, in the order of the last two header columns; both are averaged
    // down to the same depth, DSNCV.
    v.emplace_back(nint(SOLAVG(om.HUMN, s.somPar.DSNCV)));
    v.emplace_back(nint(SOLAVG(om.HUMC, s.somPar.DSNCV)));
    // The two formats differ only in the fourteenth field, so any other change must be made in
    // both.
    const char* const format =
        omacWhole ? "(1X,I5.5,1X,I5,2(1X,I5),7(1X,F5.2),2(1X,F5.1),1X,I5,"
                    "8(1X,F5.2),2(1X,F5.1),3(1X,F5.2),14(1X,I5))"
                  : "(1X,I5.5,1X,I5,2(1X,I5),7(1X,F5.2),2(1X,F5.1),1X,F5.2,"
                    "8(1X,F5.2),2(1X,F5.1),3(1X,F5.2),14(1X,I5))";
    putValues(units, unit, format, v);
}

// LADMG, CSDNO and CSHNO pass through truncate because their fields are I5, while the other damage
// values stay real numbers and are rounded by their formats.
void OPPEST(fortio::Units& units, int unit, const SimState& s, const PlantDay& p, char longSw) {
    if (longSw != 'Y' && longSw != 'N') return;
    std::vector<fortio::Value>& v = recordValues({
        s.run.CURDAT % 100000,
        s.run.DAP,
        truncate(p.LADMG),
        p.LADMGP,
        p.DLAI,
        p.PDLEAF,
        p.PDSTEM,
        p.PDSEED,
        p.DSDNO,
        p.PDSHEL,
        p.DSHNO,
        p.PDROOT,
        p.DRLV,
    });
    if (longSw == 'N') {
        putValues(units, unit, "(1X,I5.5,1X,I5,1X,I5,6(1X,F5.1),1X,F5.2,1X,F5.1,2(1X,F5.2))", v);
        return;
    }
    v.insert(v.end(), {p.DRLF, p.ASMDAY, p.PLKLP, p.CLAI, p.CLFM, p.CSTM, p.CSDM, truncate(p.CSDNO),
                       p.CSHM, truncate(p.CSHNO), p.CRTM, p.CRLV, p.CRLF, p.ASMSUM, p.PLKSUM});
    putValues(units, unit,
              "(1X,I5.5,1X,I5,1X,I5,6(1X,F5.1),1X,F5.2,1X,F5.1,2(1X,F5.2),"
              "3(1X,F5.2),1X,F5.1,3(1X,F5.0),1X,I5,1X,F5.1,1X,I5,5(1X,F5.1))",
              v);
}

// The order inside matters: the start-day reset comes before today's values are added, and these
// are added before the output test, so the start day counts as the first day and an output day is
// part of its own means.
void OPDAY(fortio::Units& units, SimState& s, const PlantDay& plant) {
    const RUNDAT& r = s.run;
    FNAMES& fn = s.names;
    OUTDAY& d = s.outDay;
    if (r.CURDAT == r.SDATE) {
        for (OutputKind k : {kOverview, kGrowth, kWater, kNitrogen, kCarbon, kPest, kPhosphorus,
                             kChemicals, kOperations}) {
            // A file that is still open is left alone, so a further season goes on in it.
            if (!on(fn, k) || units.isOpen(kUnits[k])) continue;
            if (units.open(kUnits[k], fn.outputs[k], fortio::OpenStatus::Append) != fortio::kOk) {
                ERRSTP("OPDAY", ioerr::kOpen, fn.outputs[k], 0);
            }
        }
        // From the second season on, the run block separates the seasons within a file; the
        // overview file gets none here.
        if (s.control.SEASON >= 2) {
            const auto block = seasonRunBlock(s);
            for (OutputKind k : {kGrowth, kWater, kNitrogen, kCarbon, kPest, kPhosphorus,
                                 kChemicals, kOperations}) {
                if (!on(fn, k)) continue;
                for (const auto& line : block) put(units, kUnits[k], line);
            }
        }
        for (OutputKind k : {kGrowth, kWater, kNitrogen, kCarbon, kPest}) {
            // Growth, water, nitrogen, carbon and pest have fixed headers; the chemical header
            // depends on the number of layers and is built separately.
            if (on(fn, k)) put(units, kUnits[k], columnHeader(k, fn.LONG == 'Y'));
        }
        if (on(fn, kChemicals) && s.soil.NLAYR > 0) {
            put(units, kUnits[kChemicals], chemicalHeader(s.soil.NLAYR, fn.LONG == 'Y'));
        }
        d = OUTDAY{};
        s.applied = APPIRR{};
    }
    const WBSTAT& w = s.water;
    // An irrigation applied today shows as a rise of the season's gross total.
    if (w.IRRCUM > s.applied.counted) {
        // The date and the amount are added together so that both lists keep the same length. If
        // 30 was counted before and the total is now 55, today's entry is 25; several applications
        // on one day become one entry.
        s.applied.date.push_back(r.CURDAT);
        s.applied.amount.push_back(w.IRRCUM - s.applied.counted);
        s.applied.counted = w.IRRCUM;
    }
    // The order here must match both mean(0) to mean(7) and the members of WaterMeans, since only
    // the position links them.
    const float today[8] = {w.TRANS,        w.EVAPT,        w.POTET,        w.SOILEV,
                            s.weather.SRAD, s.weather.TMAX, s.weather.TMIN, w.WTDEP};
    ++d.days;
    for (size_t i = 0; i < 8; ++i) d.sums[i] += today[i];
    // An interval of 1 makes the last day an output day whatever its number; fn refers to the
    // state, so the 1 stays there after the call.
    if (r.CURDAT == s.control.ENDDAT) fn.FROPT = 1;
    // An interval of 0 or less has no meaning: every day is an output day.
    const int32_t interval = std::max(1, fn.FROPT);
    if (r.DAS % interval == 0 || r.CURDAT == r.HMTDAT || r.CURDAT == r.PDATE) {
        // At least 1, since today has just been counted.
        const float n = static_cast<float>(d.days);
        const auto mean = [&](size_t i) { return d.sums[i] / n; };
        const WaterMeans m{mean(0), mean(1), mean(2), mean(3), mean(4), mean(5), mean(6), mean(7)};
        if (on(fn, kWater)) OPWAT(units, kUnits[kWater], s, m, fn.LONG);
        // The sums start again on every output day, even when the water file is switched off. An
        // extra record on the planting or harvest date therefore shortens the period behind the
        // next means.
        d = OUTDAY{};
        if (on(fn, kNitrogen)) OPNIT(units, kUnits[kNitrogen], s, plant.N, fn.LONG);
        // The plant records start on the planting day; a planting window
        // that closed without planting leaves no crop to report.
        if (r.CURDAT >= r.PDATE && r.PDATE != kPlantingMissed) {
            if (on(fn, kGrowth)) OPGROW(units, kUnits[kGrowth], s, plant, fn.LONG);
            if (on(fn, kPest)) OPPEST(units, kUnits[kPest], s, plant, fn.LONG);
            if (on(fn, kCarbon)) OPCARB(units, kUnits[kCarbon], s, plant, fn.LONG);
        }
    }
}

// Ends each selected file that is open with a line holding one blank and closes it. The test for
// an open unit lets it be called when a file was never opened or is already closed.
void CLSOUT(fortio::Units& units, const SimState& s) {
    for (OutputKind k :
         {kOverview, kGrowth, kWater, kNitrogen, kCarbon, kPest, kPhosphorus, kChemicals}) {
        if (!on(s.names, k) || !units.isOpen(kUnits[k])) continue;
        put(units, kUnits[k], " ");
        units.close(kUnits[k]);
    }
}

}  // namespace simframe
