/*
 * Sets the starting values of a season's stages and plant, and of the seedling on the day it
 * emerges. STGINI clears development and derives phase durations and growth rates. PLTINI then
 * fixes the planting values and the leaf, stem and root shares, which TISCMP needs to weight the
 * tissue costs and EMERGE to split the first plant mass. ROOTIN comes after EMERGE, because it
 * turns the per-plant mass PLTMS0 into root length in the soil layers. All of them pass their
 * results through the shared PLSTAT, except PESTIN, which resets the separate pest record.
 */
#include "legume/plinit.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "fortio/fortio.hpp"

namespace legume {
namespace {

constexpr int32_t kNotReached = 999999;

// Stage names 1-16 of the crop groups; an empty name is blank.
using Names = std::array<const char*, 16>;
// The sixth and seventh stages share one text here; the peanut table tells them apart as peg and
// pod. The position in the table is the stage's index in STNAME, STGDAT and STGDAS, so entries
// must not be reordered.
constexpr Names kLegume = {"Emergence",  "Unifoliate", "End Juven.", "Flower Ind",
                           "First Flwr", "First Pod",  "First Pod",  "First Seed",
                           "End Pod",    "Phys. Mat",  "Harv. Mat",  "End Msnode",
                           "End Leaf",   "Start Sim",  "Sowing",     "Harvest"};
constexpr Names kPeanut = {"Emergence",  "Unifoliate", "End Juven.", "Flower Ind",
                           "First Flwr", "First Peg",  "First Pod",  "First Seed",
                           "End Pod",    "Phys. Mat",  "Harv. Mat",  "End Msnode",
                           "End Leaf",   "Start Sim",  "Sowing",     "Harvest"};
constexpr Names kFruit = {"Emergence",  "Unifoliate", "End Juven.", "Flower Ind",
                          "First Flwr", "Frst Fruit", "Frst Fruit", "First Seed",
                          "End Fruit",  "Phys. Mat",  "Harv. Mat",  "End Msnode",
                          "End Leaf",   "Start Sim",  "Sowing",     "Harvest"};
constexpr Names kGeneric = {
    "Emergence", "First Leaf", "End Juven.", "Flower Ind", "Flowering", "",       "",       "", "",
    "Phys. Mat", "Harv. Mat",  "End Msnode", "End Leaf",   "Start Sim", "Sowing", "Harvest"};
constexpr Names kFallow = {"", "", "", "", "", "",          "", "",
                           "", "", "", "", "", "Start Sim", "", "End Sim"};

// Matches the two-letter code exactly, upper case included. An unknown crop gives null, which
// STGINI turns into blank names.
const Names* stageNames(std::string_view crop) {
    constexpr std::string_view generic[] = {"C3", "C4", "G0", "G1", "G2", "G3",
                                            "G4", "G5", "G6", "G7", "G8", "G9"};
    for (std::string_view c : {"BN", "CH", "PE", "PP", "SB", "VB"}) {
        if (crop == c) return &kLegume;
    }
    if (std::find(std::begin(generic), std::end(generic), crop) != std::end(generic)) {
        return &kGeneric;
    }
    if (crop == "PN") return &kPeanut;
    if (crop == "PR" || crop == "TM") return &kFruit;
    if (crop == "FA") return &kFallow;
    return nullptr;
}

}  // namespace

void STGINI(simframe::SimState& s, LegumeState& lp) {
    simframe::RUNDAT& r = s.run;
    PLSTAT& p = lp.plant;
    p.LEAFFR = 0;
    p.NODNUM = 0;
    r.REPNO = 0;
    p.PHPROG.fill(0.0f);
    r.STGDAT.fill(kNotReached);
    r.STGDAS.fill(r.NOTYET);
    r.STGDAS[0] = 1;

    const std::string crop = fortio::padTo(s.ids.CROP, 2);
    // Must come before PDATE is copied into STGDAT, so that a fallow's sowing slot also reads as
    // not reached.
    if (crop == "FA") r.PDATE = kNotReached;
    r.STGDAT[13] = r.SDATE;
    r.STGDAT[14] = r.PDATE;

    for (int32_t* day :
         {&r.EMRDAS, &r.UNIDAS, &r.JUVDAS, &r.INDDAS, &r.FLWDAS, &r.PEGDAS, &r.PODDAS, &r.SEDDAS,
          &r.EPDDAS, &r.PMTDAS, &r.HMTDAS, &r.MSNDAS, &r.ELFDAS}) {
        *day = r.NOTYET;
    }
    for (int32_t* date :
         {&r.EMRDAT, &r.FLWDAT, &r.PEGDAT, &r.PODDAT, &r.SEDDAT, &r.PMTDAT, &r.HMTDAT}) {
        *date = -99;
    }

    if (crop != "FA") {
        const auto& d = p.PHDUR;
        p.NODTT1 = d[1];
        p.LFDUR = d[12];
        p.PODLAG = d[6] - d[5];
        p.SEDLAG = d[7] - d[5];
        p.FILLAG = d[9] - d[8];
        p.FLWDUR = d[7] + d[9] + d[10];
        p.SDGRPS = p.WTPSD / p.SFDUR;
        // Shell mass that goes with a pod's seeds, spread over the shell's growth time. With
        // SHELPC 75, two seeds of 0.2 g need 0.333 * 0.4 = 0.133 g of shell. The protein ratio
        // raises the rate when new shell holds more protein than senesced shell, as mass leaves
        // with the protein. With PROSHI 0.25, PROSHF 0.05, SHDUR 10 and PODLAG 4 the divisor is
        // 0.789 * 6.6 = 5.21, giving 0.0256 g per development unit. SHDUR must exceed 0.85 PODLAG,
        // which is set above.
        p.SHGRPP = ((100.0f - p.SHELPC) / p.SHELPC * p.SDPDV * p.WTPSD) /
                   (((1.0f - p.PROSHI) / (1.0f - p.PROSHF)) * (p.SHDUR - 0.85f * p.PODLAG));
    }

    const Names* names = stageNames(crop);
    for (size_t i = 0; i < r.STNAME.size(); ++i) {
        r.STNAME[i] = fortio::padTo(names && i < names->size() ? (*names)[i] : "", 10);
    }
    // Has to follow the loop, which would otherwise write the table's sowing name back.
    if (s.planting.PLME == 'T') r.STNAME[14] = fortio::padTo("Transplant", 10);
}

void PLTINI(simframe::SimState& s, LegumeState& lp) {
    PLSTAT& p = lp.plant;
    // The planting values the plant routines use.
    const simframe::PLANTG& pl = s.planting;
    p.PLTPOP = pl.PPOE;
    p.ROWSPC = pl.ROWSPC;
    p.PLTSPC = pl.PLTSPC;
    p.SDEPTH = pl.PLDP;
    p.PLWT = pl.PLWT;
    p.PAGE = pl.PAGE;
    p.PENV = pl.PENV;

    // One cultivar-to-species ratio scales the new, target and minimum specific leaf areas alike:
    // 400 against a reference of 350 raises each by a factor of 1.143.
    const float r = p.SLAVR / p.SLAREF;
    p.SLANEW = p.SLANW0 * r;
    p.SLATGT = p.SLATG0 * r;
    p.SLAMAX = p.SLATGT;
    p.SLAMIN = p.SLAMN0 * r;
    p.SLA = p.SLANEW;
    p.LFSIZE = 0;

    const float scale = p.SIZLF / p.SIZREF;
    for (size_t i = 0; i < p.LFSZTB.size(); ++i) p.LFSZTB[i] = p.LFSZSP.y[i] * scale;

    p.FRLF = simframe::TABINT(p.FRLFTB, p.PRTNOD, 0.0f, 8);
    p.FRSTM = simframe::TABINT(p.FRSTTB, p.PRTNOD, 0.0f, 8);
    // Roots take the remainder, so the three shares sum to 1 whatever the tables hold at node 0.
    p.FRRT = 1.0f - p.FRLF - p.FRSTM;
    p.RTDPRT = p.RTDPTB.at(0.0f);
}

void TISCMP(simframe::SimState& /*s*/, LegumeState& lp) {
    PLSTAT& p = lp.plant;
    // Share of tissue mass that can leave as protein before the rest falls to the senesced protein
    // content. The remaining mass shrinks too, hence the divisor: from 0.30 to 0.10 it is 0.2 /
    // 0.9 = 0.222, leaving 0.078 g protein in 0.778 g.
    p.MOBFLF = (p.PROLFI - p.PROLFF) / (1.0f - p.PROLFF);
    p.MOBFST = (p.PROSTI - p.PROSTF) / (1.0f - p.PROSTF);
    p.MOBFRT = (p.PRORTI - p.PRORTF) / (1.0f - p.PRORTF);
    // Seed protein above the reference displaces lipid and carbohydrate in proportion. With 0.40
    // against 0.34 and 0.50 of the two together, the factor is 0.12; CSEED0 then counts only 0.88
    // of them, 0.06 less.
    p.SDCFAC = (p.PROSDI - p.PROSDS) / (p.LIPSD + p.CARSD);

    p.CVLF =
        p.LIPLF * p.CLIP + p.LIGLF * p.CLIG + p.OALF * p.COA + p.MINLF * p.CMIN + p.CARLF * p.CCAR;
    p.CVST =
        p.LIPST * p.CLIP + p.LIGST * p.CLIG + p.OAST * p.COA + p.MINST * p.CMIN + p.CARST * p.CCAR;
    p.CVRT =
        p.LIPRT * p.CLIP + p.LIGRT * p.CLIG + p.OART * p.COA + p.MINRT * p.CMIN + p.CARRT * p.CCAR;
    p.CVND =
        p.LIPND * p.CLIP + p.LIGND * p.CLIG + p.OAND * p.COA + p.MINND * p.CMIN + p.CARND * p.CCAR;

    p.CVEG = p.CVLF * p.FRLF + p.CVRT * p.FRRT + p.CVST * p.FRSTM;
    // CVEG leaves protein out; this adds the protein of new tissue at the nitrate cost, weighted
    // by the same shares.
    p.CVEGN = (p.FRLF * p.PROLFI + p.FRRT * p.PRORTI + p.FRSTM * p.PROSTI) * p.CPRNO3 + p.CVEG;

    p.CSHEL0 =
        p.LIPSH * p.CLIP + p.LIGSH * p.CLIG + p.OASH * p.COA + p.MINSH * p.CMIN + p.CARSH * p.CCAR;
    p.CSHEL = p.PROSHI * p.CPRNO3 + p.CSHEL0;

    p.CSEED0 = (p.LIPSD * p.CLIP + p.CARSD * p.CCAR) * (1.0f - p.SDCFAC) + p.MINSD * p.CMIN +
               p.LIGSD * p.CLIG + p.OASD * p.COA;
    p.CSEED = p.CSEED0 + p.PROSDI * p.CPRNO3;
    // Protein is taken as 16 % nitrogen and the result is a percentage, so a fraction of 0.10
    // gives 1.6 % N.
    p.LFNMIN = p.PROLFF * 16.0f;
}

void PESTIN(PESTDM& d) {
    d = PESTDM{};
}

void EMERGE(const simframe::SimState& s, PLSTAT& p) {
    // The day's seed and plant growth values start from nothing.
    p.GRSEED = p.GRSHEL = p.NGSEED = p.NGSHEL = 0;
    p.GRLEAF = p.GRSTEM = p.GRROOT = p.NGLEAF = p.NGSTEM = p.NGROOT = 0;
    p.SEEDMS = p.SHELMS = p.PODMS = 0;
    // The factor 10 turns g/m2 into kg/ha: 0.18 g seeds at 30 plants/m2 give 5.4 / 0.8 * 10 =
    // 67.5.
    p.SDMPLT = p.WTPSD * p.PLTPOP / 0.8f * 10.0f;

    // Transplants start from the planted weight per area, 300 becoming 30 g/m2, and the plant's
    // mass follows from the population. Otherwise a share of one seed's mass sets the plant, and
    // the population gives the area total.
    if (s.ids.START == 'T') {
        p.TOTMS0 = p.PLWT / 10.0f;
        p.PLTMS0 = p.TOTMS0 / p.PLTPOP;
    } else {
        p.PLTMS0 = p.SDLFR * p.WTPSD;
        p.TOTMS0 = p.PLTMS0 * p.PLTPOP;
    }

    p.LEAFMS = p.FRLF * p.TOTMS0;
    p.LFGSUM = p.LEAFMS;
    p.STEMMS = p.FRSTM * p.TOTMS0;
    // Taken as the remainder rather than from FRRT, so the organs add up to TOTMS0.
    p.ROOTMS = p.TOTMS0 - p.LEAFMS - p.STEMMS;
    p.TOPSMS = p.TOTMS0 - p.ROOTMS;
    p.SEEDNO = 0;
    // The whole plant and the mass that respires start as the organs' sum.
    p.PLNTMS = p.TOPSMS + p.ROOTMS;
    p.MRMASS = p.PLNTMS - p.SEEDMS + std::min(p.SEEDMS, p.SHELMS);

    p.LEAFCR = p.RSFLF * p.LEAFMS;
    p.STEMCR = p.RSFST * p.STEMMS;
    p.ROOTCR = p.RSFRT * p.ROOTMS;
    p.SHELCR = 0;
    p.LEAFCC = p.RSFLF;
    p.STEMCC = p.RSFST;
    p.ROOTCC = p.RSFRT;
    p.SHELCC = p.RSFSH;
    p.NODMS = 0;
    p.NODN = 0;

    p.LFAREA = p.LEAFMS * p.SLANEW;
    p.GRNLA = p.LFAREA;
    // Without leaf mass SLA keeps the value PLTINI gave it, which avoids dividing by zero.
    if (p.LEAFMS > 0) p.SLA = p.LFAREA / p.LEAFMS;
    p.SLARF = p.SLA;
    // LFAREA is cm2 per m2 of ground: 2 g of leaf at 350 cm2/g is 700, an index of 0.07.
    p.LAI = p.LFAREA / 10000.0f;
    p.GRNLAI = p.GRNLA / 10000.0f;

    p.CANHGT = simframe::TABINT(p.HTNODE, p.CANNOD, p.NODNUM, 10);
    p.CANWID = simframe::TABINT(p.WDNODE, p.CANNOD, p.NODNUM, 10);

    p.LEAFN = p.PROLFI * p.LEAFMS * 0.16f;
    p.STEMN = p.PROSTI * p.STEMMS * 0.16f;
    p.ROOTN = p.PRORTI * p.ROOTMS * 0.16f;
    p.SHELN = 0;
    p.SEEDN = 0;
    p.PLANTN = p.LEAFN + p.STEMN + p.ROOTN + p.SHELN + p.SEEDN;
    p.LEAFNP = p.LEAFMS > 0 ? p.LEAFN / p.LEAFMS * 100.0f : 0.0f;
    p.STEMNP = p.STEMMS > 0 ? p.STEMN / p.STEMMS * 100.0f : 0.0f;
    p.ROOTNP = p.ROOTMS > 0 ? p.ROOTN / p.ROOTMS * 100.0f : 0.0f;
    p.LEAFNR = p.LEAFNP;
    p.SHELNP = p.SEEDNP = 0;
    p.SEEDOP = p.SEEDCP = 0;
    // The floor applies when the organs already hold more nitrogen than the seed allowance, so
    // WTNTOT becomes the larger of the two.
    p.SDNRES =
        std::max(0.0f, p.WTPSD * p.PROSDI * p.PLTPOP * 0.12f - (p.LEAFN + p.STEMN + p.ROOTN));
    p.WTNTOT = p.SDNRES + p.LEAFN + p.STEMN + p.ROOTN;
    // The seedling's organs received their first nitrogen from the seed.
    p.NADLF = p.LEAFN;
    p.NADST = p.STEMN;
    p.NADRT = p.ROOTN;

    p.NCLF = p.PROLFI * 0.16f;
    p.NCST = p.PROSTI * 0.16f;
    p.NCRT = p.PRORTI * 0.16f;
    p.NCSH = p.PROSHI * 0.16f;
    p.NCSD = p.PROSDI * 0.16f;
    p.NFLF = p.PRLFMN * 0.16f;
    p.NFST = p.PRSTMN * 0.16f;
    p.NFRT = p.PRRTMN * 0.16f;
    p.NFSH = p.PRSHMN * 0.16f;
    p.NFSD = p.PRSDMN * 0.16f;
    p.TURAVG = 1;
    p.NDMREP = p.NDMVEG = p.NDMTOT = p.CDMREP = 0;
    p.NUPNO3 = p.NUPNH4 = p.NUPTOT = 0;
    p.NMTOT = p.NMLEAF = p.NMSTEM = 0;
    p.NFIXD = p.CFIX = p.FIXCH = 0;
    p.REPFR = 0;
}

void ROOTIN(simframe::SimState& s, const PLSTAT& p) {
    simframe::WBSTAT& w = s.water;
    w.RTDEP = p.RTDEPI;
    w.RTLDEN.fill(0.0f);
    const float length = p.PLTMS0 * p.FRRT * p.PLTPOP * p.RTLPG;
    const float volume = w.RTDEP * 10000.0f;
    // With no rooting depth the densities stay at zero; the negated test also catches a NaN.
    if (!(volume > 0)) return;
    float depth = 0;
    const int32_t n = std::min(s.soil.NLAYR, simframe::kMaxLayers);
    for (size_t l = 0; l < static_cast<size_t>(n); ++l) {
        const float thick = s.soil.LAYTHK[l];
        const float d = std::min(thick, w.RTDEP - depth);
        // Each layer gets root length by the depth rooted in it, averaged over its full thickness.
        // For 2000 cm of root over 10 cm depth, layers of 5 and 15 cm get 0.1 / 5 = 0.02 and 0.1 /
        // 15 = 0.0067 cm/cm3.
        if (thick > 0) w.RTLDEN[l] = (d * length / volume) / thick;
        depth += d;
        // Stopping here leaves deeper layers at zero and keeps the next rooted thickness from
        // going negative.
        if (depth >= w.RTDEP) break;
    }
}

}  // namespace legume
