/*
 * Works out the leaf and stem mass lost today, with the drought share kept apart in SNLFWS and
 * SNSTWS. Up to day PMTDAS the separate leaf losses are added up and capped by the leaf that
 * exists, and stem loss follows leaf loss; later a fixed fraction falls.
 */
#include "legume/senesc.hpp"

#include <algorithm>
#include <cmath>

namespace legume {

void SENESC(const simframe::SimState& s, PLSTAT& p) {
    const simframe::RUNDAT& r = s.run;
    // The water balance's deficit factor of the day stands for the leaves'.
    const float WFSEN = s.water.WFTRAN;
    p.SNLEAF = p.SNSTEM = p.SNLFWS = 0;
    p.SNSTWS = 0;
    if (r.DAS <= r.PMTDAS) {
        if (p.NODNUM < 1) return;
        if (p.NODNUM >= 5) {
            const float A = (1.0f - p.LEAFCC) * p.LEAFMS;
            const float B = p.LFGSUM * (1.0f - p.SENTB.at(p.NODNUM));
            if (A > B) p.SNLEAF = A - B;
        }
        p.SNLEAF += std::min(p.SENMOB * p.NMLEAF / 0.16f, p.LEAFMS);
        p.SNLEAF = std::min(p.SNLEAF, p.LEAFMS);
        const float PAR = s.weather.PAR;
        if (PAR > 0 && p.KCAN > 0 && p.LFCOMP > 0 && p.SENSHT > 0 && p.SLARF > 0) {
            // The leaf area index at which light under the canopy has dropped to LFCOMP, by
            // exponential extinction: KCAN 0.5, PAR 40 and LFCOMP 2 give 2 * ln 20, about 6.0.
            // Only leaf area above it is shed.
            const float LC = -(1.0f / p.KCAN) * std::log(p.LFCOMP / PAR);
            const float X = std::max(0.0f, (p.LAI - LC) * p.TDVEG / p.SENSHT);
            p.SNLEAF += X * 10000.0f / p.SLARF;
        }
        float D = (1.0f - WFSEN) * p.SENWS;
        if (D > 0) {
            D = p.LEAFMS * D;
            const float keep = p.LFGSUM * (1.0f - p.SENWTB.at(p.NODNUM));
            // Drought may not take the leaf below keep; a plant already below it loses nothing
            // this way.
            if (p.LEAFMS - D < keep) D = std::max(0.0f, p.LEAFMS - keep);
            p.SNLFWS = D;
        }
        p.SNLEAF += p.SNLFWS;
        // Never more leaf than there is.
        p.SNLEAF = std::min(p.SNLEAF, std::max(0.0f, p.LEAFMS - p.NMLEAF / 0.16f));
        p.SNLFWS = std::min(p.SNLFWS, p.SNLEAF);
        p.SNSTEM = std::min(0.1f * p.STEMMS, p.SNLEAF * p.SENSTR);
        p.SNSTWS = std::min(p.SNSTEM, p.SNLFWS * p.SENSTR);
        return;
    }
    // After physiological maturity a fixed share falls each day, leaving at
    // the tissue's present nitrogen concentration.
    if (p.LEAFMS > 0.0001f) {
        p.SNLEAF = p.LEAFMS * p.SENMAT;
        p.SNSTEM = p.SNLEAF * p.SENSTR;
        p.SNLFWS = p.SNLEAF;
        p.SNSTWS = p.SNSTEM;
    }
    if (p.STEMMS < 0.0001f) p.SNLFWS = p.SNSTWS = 0;
}

}  // namespace legume
