/*
 * Advances the root profile by one day. One downward pass over the soil layers kills roots short
 * of air or water, weights each layer for new growth and deepens the root front; a second pass
 * ages the roots and adds the day's new length by those weights. The length lost is then turned
 * into the dead root mass SNROOT.
 */
#include "legume/roots.hpp"

#include <algorithm>

namespace legume {

void ROOTGR(simframe::SimState& s, PLSTAT& p) {
    simframe::SOILPR& sp = s.soil;
    simframe::WBSTAT& w = s.water;
    const size_t n = std::min(static_cast<size_t>(std::max(sp.NLAYR, 0)), w.RTLDEN.size());
    const float RTDMAX = sp.DEPMAX > 0 ? sp.DEPMAX : w.RTDEP;
    p.SNROOT = 0;

    const float N = p.RTLPG * p.GRROOT / 10000.0f;
    float B = 0;
    for (size_t l = 0; l < n; ++l) B += w.RTLDEN[l] * sp.LAYTHK[l];

    simframe::LayerArray weight{};
    float total = 0;
    float Z = 0;
    size_t rooted = 0;
    for (size_t l = 0; l < n; ++l) {
        Z += sp.LAYTHK[l];
        const float air = sp.SAT[l] - sp.SW[l];
        const float AF = air < p.RTAIR && p.RTAIR > 0 ? std::min(1.0f, air / p.RTAIR) : 1.0f;
        const float ESW = sp.DUL[l] - sp.LL[l];
        float WF = 1.0f;
        if (sp.SW[l] - sp.LL[l] < 0.25f * ESW && ESW > 0) {
            // Below a quarter of the available water the factor falls linearly to 0: LL 0.10, DUL
            // 0.30 and SW 0.12 give 4 * 0.02 / 0.20 = 0.4.
            WF = std::max(0.0f, 4.0f * (sp.SW[l] - sp.LL[l]) / ESW);
        }
        if (w.RTLDEN[l] > p.RTLMIN) {
            w.RTLDEN[l] *=
                std::min({1.0f, 1.0f - p.RTDAE * (1.0f - AF), 1.0f - p.RTDWS * (1.0f - WF)});
            w.RTLDEN[l] = std::max(0.0f, w.RTLDEN[l]);
        }
        weight[l] = sp.RTGRF[l] * sp.LAYTHK[l] * std::min(AF, WF);
        rooted = l + 1;
        if (Z >= w.RTDEP) {
            // The layer of the root front.
            if (sp.RTGRF[l] > 0 && N > 0) {
                if (l == 0) {
                    w.RTDEP += p.TDVEG * p.RTDPRT;
                } else {
                    w.RTDEP += (1.0f + 0.25f * (1.0f - std::max(w.WFTRAN, 0.4f))) * p.TDVEG *
                               p.RTDPRT * WF * AF;
                }
                w.RTDEP = std::min(w.RTDEP, RTDMAX);
            }
            if (sp.LAYTHK[l] > 0) {
                // A front inside the layer cuts its weight: a layer 20 thick ending at 40 with the
                // front at 35 keeps 0.75.
                weight[l] *= std::max(0.0f, 1.0f - (Z - w.RTDEP) / sp.LAYTHK[l]);
            }
            total += weight[l];
            break;
        }
        total += weight[l];
    }

    float L = 0;
    for (size_t l = 0; l < rooted; ++l) {
        // With almost no weight anywhere, all new length goes to the top layer instead of dividing
        // by nearly zero.
        float share = total >= 0.00001f ? weight[l] / total : (l == 0 ? 1.0f : 0.0f);
        const float D = w.RTLDEN[l] * p.RTDAGE * p.TDVEG;
        const float A = sp.LAYTHK[l] > 0 ? share * N / sp.LAYTHK[l] : 0.0f;
        w.RTLDEN[l] = std::max(0.0f, w.RTLDEN[l] - D + A);
    }
    for (size_t l = 0; l < n; ++l) L += w.RTLDEN[l] * sp.LAYTHK[l];
    if (p.ROOTMS - p.GRROOT >= 0.0001f && B > 0) {
        const float q = B * 10000.0f / (p.ROOTMS - p.GRROOT);
        p.SNROOT = std::max(0.0f, (B + N - L) * 10000.0f / q);
        p.SNROOT = std::min(p.SNROOT, p.ROOTMS + p.GRROOT);
    }
}

}  // namespace legume
