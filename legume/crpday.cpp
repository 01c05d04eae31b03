#include "legume/crpday.hpp"

#include <algorithm>

#include "legume/demand.hpp"
#include "legume/grow.hpp"
#include "legume/nitrogen.hpp"
#include "legume/pestdmg.hpp"
#include "legume/phenol.hpp"
#include "legume/plinit.hpp"
#include "legume/pods.hpp"
#include "legume/roots.hpp"
#include "legume/senesc.hpp"
#include "legume/vegday.hpp"

namespace legume {
namespace {

// Takes a cost from what is left: all that is left, and no more, when the
// cost exceeds it.
void spend(float& left, float cost) {
    left = cost > left ? 0.0f : left - cost;
}

}  // namespace

void CRPDAY(fortio::Units& units, simframe::SimState& s, LegumeState& lp) {
    simframe::RUNDAT& r = s.run;
    const simframe::FNAMES& fn = s.names;
    PLSTAT& p = lp.plant;
    PESTDM& d = lp.pest;

    // Today's pest losses.
    d.PDLEAF = d.PDSTEM = 0;
    p.PDSEED = p.PDSHEL = 0;
    p.DSDNO = 0;
    d.DRLV = d.DRLF = 0;
    d.ASMDAY = 0;
    d.PLKLP = 0;

    if (r.CURDAT == r.PDATE) PESTIN(d);
    if (fn.DISES == 'Y') {
        PSTLVL(r.DAP, s.pestObs, lp.pestObs);
        PSTRAT(s.pests, s.pestObs, lp.pestObs, p, d);
    }
    DEVDAY(s.soil, s.soilTemp, fn.NITRO, p.NFACT, s.ids.START, s.ids.EMFLAG, s.weather, r, p);
    // Before emergence only the crop's development advances.
    if (r.DAS < r.EMRDAS) return;
    if (r.DAS == r.EMRDAS) {
        EMERGE(s, p);
        if (fn.WATER == 'Y') ROOTIN(s, p);
    }

    // With the hourly energy balance the water deficit is already in GPHOT.
    if (fn.EVAPO != 'Z') {
        p.GPHOT *= p.WFPHOT;
        p.PGALT *= p.WFPHOT;
    }

    // From physiological maturity on the plant has no sinks left: its pods
    // and seeds are complete and no tissue grows.  Nothing is handed to
    // growth (no carbohydrate and, through a demand of nil, no nitrogen
    // taken up, mobilised or fixed), no pod, seed or flower is added and the
    // reserves stay where they are; the plant only loses mass, through
    // senescence, freeze, pests and pod detachment.
    const bool mature = r.DAS >= r.PMTDAS;

    // Carbohydrate: the day's photosynthesis and what the reserves give.
    p.CHMOB = mature
                  ? 0.0f
                  : (p.LEAFCR + p.STEMCR + p.ROOTCR + p.SHELCR) * (p.TDVEG + p.FILLFR) * p.RMOBCH;
    p.NAVL = 0;
    p.CAVAIL = p.GPHOT + p.CHMOB;

    MRESP(p);
    spend(p.CAVAIL, p.MAINR);

    // Assimilate the pests consume: an amount, then a share of what is left.
    if (fn.DISES == 'Y') {
        float taken = std::min(p.CAVAIL, d.ASMAMT);
        d.ASMSUM += taken;
        d.ASMDAY += taken;
        p.CAVAIL = std::max(0.0f, p.CAVAIL - taken);
        taken = std::min(p.CAVAIL, p.CAVAIL * d.ASMPCT / 100.0f);
        d.ASMSUM += taken;
        d.ASMDAY += taken;
        p.CAVAIL = std::max(0.0f, p.CAVAIL - taken);
    }

    if (mature) p.CAVAIL = 0;

    DEMAND(s, p, p.SDOILF, p.SDCARF);

    // Nitrogen: the seed's spare nitrogen is released at one seventh of what
    // is left per unit of vegetative development.
    const float seedN = mature ? 0.0f : std::max(0.0f, p.TDVEG * p.SDNRES / 7.0f);
    p.NAVL = seedN;
    p.SDNRES -= seedN;

    float uptakeCost = 0;
    if (fn.NITRO == 'Y') {
        NUPTAK(s, p);
        uptakeCost = p.NUPNO3 / 0.16f * p.CPRNO3 + p.NUPNH4 / 0.16f * p.CPRNH4;
        spend(p.CAVAIL, uptakeCost);
        p.NAVL += p.NUPTOT;
    }

    NMOBIL(r, p);
    spend(p.CAVAIL, p.NMTOT / 0.16f * p.CPRMOB);
    p.NAVL += p.NMTOT;

    // Carbohydrate for the nodules: what fixing the unmet reproductive N
    // costs, plus the part of what reproductive growth leaves that balances
    // the nitrogen and carbohydrate of new vegetative growth.
    const float CR = std::min(p.CAVAIL, std::max(0.0f, (p.NDMREP - p.NAVL) * p.CPRFIX / 0.16f));
    const float CL = std::max(0.0f, p.CAVAIL - p.CDMREP);
    const float NL = std::max(0.0f, p.NAVL - p.NDMREP);
    const float CV = std::max(0.0f, (p.NDMVEG - NL) * p.CPRFIX / 0.16f);
    float F = 0;
    if (CL > 0 && CV > 0) {
        const float P = p.PROLFI * p.FRLF + p.PRORTI * p.FRRT + p.PROSTI * p.FRSTM;
        F = CL - (p.CPRFIX * NL / 0.16f + CL) * p.CVEG / (p.CPRFIX * P + p.CVEG);
    }
    const float E = r.DAS < r.PEGDAS ? p.FRRT * p.FIXROT * CL : 0.0f;
    p.FIXCH = std::min(CL, std::max(F, 0.0f) + E) + CR;

    if (fn.NITRO == 'Y' && fn.SYMBI == 'Y' && p.NODNUM > p.FIXST1) NFIX(s, p, p.FIXCH, E);
    // Without simulated soil nitrogen, or with unlimited fixation, nitrogen
    // never limits: fixation supplies what is still missing.
    if ((fn.NITRO == 'Y' && fn.SYMBI == 'U') || fn.NITRO != 'Y') {
        p.NFIXD = std::max(0.0f, p.NDMREP + p.NDMVEG - p.NAVL);
        p.CFIX = p.CPRFIX * p.NFIXD / 0.16f;
    }
    spend(p.CAVAIL, p.CFIX);
    p.NAVL += p.NFIXD;

    // Reproductive growth first.
    if (mature) {
        p.GRSEED = p.GRSHEL = p.NGSEED = p.NGSHEL = 0;
        p.ABSHEL = p.SHFULD = 0;
    } else {
        PODCOH(fn.WATER, s, p, p.CSDDAY, p.SDOILF, p.SDCARF);
    }
    if (p.PODOPT == 'Y') PODDRP(r, p);
    p.CAVAIL = std::max(0.0f, p.CAVAIL - p.GRSEED * p.CSDDAY - p.GRSHEL * p.CSHEL0);
    p.NAVL = std::max(0.0f, p.NAVL - p.NGSEED - p.NGSHEL);

    // Then vegetative growth and the refills.
    VEGDAY(s, p);
    takeShellReserve(p);
    spend(p.CAVAIL, (p.GRLEAF + p.GRSTEM + p.GRROOT) * p.CVEG);
    spend(p.NAVL, p.NGLEAF + p.NGSTEM + p.NGROOT);
    spend(p.NAVL, p.NRLEAF + p.NRSTEM + p.NRROOT);
    spend(p.CAVAIL, (p.CRLEAF + p.CRSTEM) * p.CRCOST);

    SENESC(s, p);
    p.FRZLF = 0;
    if (s.weather.TMIN < p.TFRZLF) FRZDAM(units, s, p);
    if (fn.WATER == 'Y') ROOTGR(s, p);

    if (fn.DISES == 'Y') {
        PODDMG(r, p, d);
        float netLeaf = p.GRLEAF - p.NMLEAF / 0.16f - p.SNLEAF - p.CMLEAF - p.FRZLF;
        if (p.LEAFMS > 0) {
            netLeaf += (1.0f - std::min(1.0f, (p.SNLEAF + p.FRZLF) / p.LEAFMS)) *
                       (p.NRLEAF / 0.16f + p.CRLEAF);
        }
        const float netStem =
            p.GRSTEM - p.NMSTEM / 0.16f + p.NRSTEM / 0.16f - p.SNSTEM + p.CRSTEM - p.CMSTEM;
        VEGDMG(netLeaf, netStem, p, d);
        d.PDROOT = 0;
        RTDMG(s, p, d);
    }

    // The cost of today's nitrogen sets the costs of tomorrow's demand.
    const float obtained = p.NUPTOT + p.NFIXD + p.NMTOT;
    if (obtained > 0) {
        p.CPROT = (p.NFIXD * p.CPRFIX + p.NMTOT * p.CPRMOB + uptakeCost * 0.16f) / obtained;
    } else {
        p.CPROT = (p.CPRNO3 + p.CPRNH4) / 2.0f;
    }
    p.CSEED = p.NCSD * p.CPROT * 6.25f + p.MINSD * p.CMIN + p.LIGSD * p.CLIG + p.OASD * p.COA +
              p.SDOILF * p.CLIP + p.SDCARF * p.CCAR;
    p.CSHEL = p.PROSHI * p.CPROT + p.LIPSH * p.CLIP + p.LIGSH * p.CLIG + p.OASH * p.COA +
              p.MINSH * p.CMIN + p.CARSH * p.CCAR;
    p.CVEGN = (p.FRLF * p.PROLFI + p.FRRT * p.PRORTI + p.FRSTM * p.PROSTI) * p.CPROT + p.CVEG;

    GROW(units, s, lp);
}

}  // namespace legume
