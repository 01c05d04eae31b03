/*
 * Turns the day's carbohydrate and nitrogen into leaf, stem and root growth. A reserve share is
 * set aside first, the partitioning fractions are shifted by stress, and growth is sized by
 * carbohydrate, then cut back if nitrogen cannot support it. Leftover carbohydrate decides between
 * storing and drawing on reserves, leftover nitrogen is shared over the organs, and CANSIZ runs
 * last. Everything passes through PLSTAT, so order matters: CAVAIL, the fractions and CVEG are
 * changed midway and read again further down.
 */
#include "legume/vegday.hpp"

#include <algorithm>
#include <cmath>

#include "simframe/core/small.hpp"

namespace legume {
namespace {

// Grows the canopy's height and width.
void CANSIZ(const simframe::SimState& s, PLSTAT& p) {
    // Averages the response over the hourly temperatures, which differs from the response at the
    // mean temperature when the curve bends.
    float TE = 0;
    for (const float T : p.TCANHR) TE += p.HTTEMP.at(T);
    TE /= static_cast<float>(p.TCANHR.size());
    const float PAR = s.weather.PAR;
    // Light left after passing through 30% of the leaf area; height responds to this shaded light,
    // width to the full PAR.
    const float L = std::exp(-(p.LAI * 0.3f) * p.KCAN) * PAR;
    const float LH = p.HTLITE.at(L);
    const float LW = p.HTLITE.at(PAR);
    const float HT = simframe::TABINT(p.HTNODE, p.CANNOD, p.NODNUM, 10);
    const float WD = simframe::TABINT(p.WDNODE, p.CANNOD, p.NODNUM, 10);
    // The floor at zero keeps the canopy from shrinking; width is also held to the row spacing.
    p.CANHGT += std::max(0.0f, HT * p.NODINC * p.TURFAC * p.HTSCAL * TE * LH);
    p.CANWID = std::min(p.ROWSPC,
                        p.CANWID + std::max(0.0f, WD * p.NODINC * p.TURFAC * p.WDSCAL * TE * LW));
}

}  // namespace

void VEGDAY(const simframe::SimState& s, PLSTAT& p) {
    const simframe::RUNDAT& r = s.run;
    const float K = p.RSVFR * p.CAVAIL * p.LEAFFR;
    // K leaves the pool before growth is sized and comes back below as reserve refill of leaf and
    // stem.
    p.CAVAIL -= K;
    p.TURAVG = 0.95f * p.TURAVG + 0.05f * p.TURFAC;

    // With nitrogen unlimited (not simulated, or unlimited fixation) the
    // day's demand is met in full, the seed's nitrogen included: the plant
    // is never short of nitrogen.
    const simframe::FNAMES& fn = s.names;
    const bool unlimited = fn.NITRO != 'Y' || fn.SYMBI == 'U';
    const float S = p.NFIXD + p.NUPTOT + p.NMTOT;
    // Stress starts below 70% of demand: with NDMNEW 10, a supply of 3.5 gives 3.5 / 7 = 0.5.
    p.NFACT = (unlimited || p.NDMNEW <= 0 || S >= 0.7f * p.NDMNEW) ? 1.0f : S / (0.7f * p.NDMNEW);

    // Water or nitrogen shortage shifts growth to the roots.
    p.FRRT = (1.0f - std::min(p.NFACT, p.TURFAC)) * (1.0f - p.FRRT) * p.STRSFR + p.FRRT;
    if (p.FRLF + p.FRSTM > 0) {
        p.FRLF =
            std::min((1.0f - p.FRRT) * 0.9f, ((1.0f - p.TURAVG) * 0.6f + 1.0f) * (1.0f - p.FRRT) *
                                                 p.FRLF / (p.FRLF + p.FRSTM));
    }
    p.FRSTM = 1.0f - p.FRRT - p.FRLF;
    // Holds leaf plus stem to 0.98 so that roots get at least 2%: 0.6 and 0.4 become 0.588 and
    // 0.392.
    const float top = std::max(p.FRLF + p.FRSTM, 0.001f);
    p.FRLF = std::min(p.FRLF, p.FRLF * 0.98f / top);
    p.FRSTM = std::min(p.FRSTM, p.FRSTM * 0.98f / top);
    p.FRRT = 1.0f - p.FRLF - p.FRSTM;

    p.CVEG = p.CVLF * p.FRLF + p.CVRT * p.FRRT + p.CVST * p.FRSTM;
    const float G = p.CVEG > 0 ? std::max(0.0f, p.CAVAIL) / p.CVEG : 0.0f;
    p.GRLEAF = p.FRLF * G;
    p.GRSTEM = p.FRSTM * G;
    p.GRROOT = p.FRRT * G;
    p.NGLEAF = p.GRLEAF * p.NCLF;
    p.NGSTEM = p.GRSTEM * p.NCST;
    p.NGROOT = p.GRROOT * p.NCRT;
    const float NMAX = p.NGLEAF + p.NGSTEM + p.NGROOT;
    const float NMIN = p.GRLEAF * p.NFLF + p.GRSTEM * p.NFST + p.GRROOT * p.NFRT;

    // Scales each organ's cost by (1 - protein) / (1 - reference protein): reference 0.3 and
    // protein 0.16 give 0.84 / 0.7 = 1.2. A reference of 1 would divide by zero.
    const auto cost = [&p](float PLF, float PST, float PRT) {
        return (1.0f - (PLF - p.PROLFI) / (1.0f - p.PROLFI)) * p.CVLF * p.FRLF +
               (1.0f - (PRT - p.PRORTI) / (1.0f - p.PRORTI)) * p.CVRT * p.FRRT +
               (1.0f - (PST - p.PROSTI) / (1.0f - p.PROSTI)) * p.CVST * p.FRSTM;
    };
    // Below the minimum need, growth itself shrinks: NAVL 6 against NMIN 8 keeps 75%. Between NMIN
    // and NMAX growth stands and the tissue gets less nitrogen.
    if (p.NAVL < NMIN && NMIN > 0) {
        const float f = p.NAVL / NMIN;
        p.GRLEAF *= f;
        p.GRSTEM *= f;
        p.GRROOT *= f;
        p.NGLEAF = p.GRLEAF * p.NFLF;
        p.NGSTEM = p.GRSTEM * p.NFST;
        p.NGROOT = p.GRROOT * p.NFRT;
        p.CVEG = cost(p.PRLFMN, p.PRSTMN, p.PRRTMN);
    } else {
        if (NMAX > 0 && p.NAVL < NMAX) {
            p.NGLEAF = p.NAVL * p.NGLEAF / NMAX;
            p.NGSTEM = p.NAVL * p.NGSTEM / NMAX;
            p.NGROOT = p.NAVL * p.NGROOT / NMAX;
        }
        const auto prot = [](float N, float gr) { return gr > 0 ? N * 6.25f / gr : 0.0f; };
        p.CVEG = cost(prot(p.NGLEAF, p.GRLEAF), prot(p.NGSTEM, p.GRSTEM), prot(p.NGROOT, p.GRROOT));
    }

    // Uses the CVEG just recomputed for the actual protein content, not the first estimate that
    // sized growth.
    const float E = std::max(0.0f, p.CAVAIL - (p.GRLEAF + p.GRSTEM + p.GRROOT) * p.CVEG);
    // Feedback is 1 while the unused share is at most 0.2 and falls to sqrt(0.2), about 0.45, when
    // it reaches 1.
    p.PGFEED = p.GPHOT > 0.0001f && E > 0.00001f
                   ? std::sqrt(1.2f - std::min(std::max(0.2f, E / p.GPHOT), 1.0f))
                   : 1.0f;
    float NL = std::max(0.0f, p.NAVL - p.NGLEAF - p.NGSTEM - p.NGROOT);

    p.CRLEAF = p.CRSTEM = p.CHMUSE = p.CMLEAF = p.CMSTEM = p.CMROOT = p.CMSHEL = 0;
    float rr =
        r.DAS >= r.FLWDAS ? (1.0f - p.LFRSV) / p.LFRSV : (1.0f - 0.6f * p.LFRSV) / (0.6f * p.LFRSV);
    // Replaces the quotient above when LFRSV is not positive; it must come before rr is weighted
    // by mass.
    if (!(p.LFRSV > 0)) rr = 1.0f;
    if (p.STEMMS + p.LEAFMS > 0) rr = p.LEAFMS * rr / (p.STEMMS + p.LEAFMS * rr);
    if (p.CRCOST > 0) {
        // A surplus above CHMOB is stored; otherwise the gap up to CHMOB is drawn, and the organ
        // losses scale with the share of CHMOB used.
        if (E > p.CHMOB) {
            p.CRLEAF = (E - p.CHMOB) / p.CRCOST * rr;
            p.CRSTEM = (E - p.CHMOB) * (1.0f - rr) / p.CRCOST;
        } else if (p.CHMOB > 0) {
            p.CHMUSE = p.CHMOB - E;
            const float m = (p.TDVEG + p.FILLFR) * (p.CHMUSE / p.CHMOB) * p.RMOBCH;
            p.CMLEAF = m * p.LEAFCR;
            p.CMSTEM = m * p.STEMCR;
            p.CMROOT = m * p.ROOTCR;
            p.CMSHEL = m * p.SHELCR;
        }
        p.CRLEAF += K / p.CRCOST * rr;
        p.CRSTEM += (1.0f - rr) * K / p.CRCOST;
    }

    p.NRLEAF = p.NRSTEM = p.NRROOT = 0;
    if (NL > 0) {
        // Refill stops at NDMOLD, and the excess accumulates in NSURPL.
        if (p.NDMOLD < NL) {
            p.NSURPL += NL - p.NDMOLD;
            NL = p.NDMOLD;
        }
        const float sum = p.FRLF * p.NCLF + p.FRSTM * p.NCST + p.FRRT * p.NCRT;
        if (sum > 0) {
            const float t = NL / sum;
            p.NRLEAF = p.FRLF * p.NCLF * t;
            p.NRSTEM = p.FRSTM * p.NCST * t;
            p.NRROOT = p.FRRT * p.NCRT * t;
        }
    }
    p.RTDPRT = p.RTDPTB.at(p.NODNUM);
    CANSIZ(s, p);
}

}  // namespace legume
