/*
 * Shares the day's new root length among the layers the roots have reached, and updates the
 * rooting depth. A walk down from the surface gives each layer a weight, the front then advances
 * by the conditions of the deepest one, and that layer's weight is adjusted to the new depth.
 * Last, the weights are scaled to sum to the new length and turned into densities.
 */
#include "cereal/croots.hpp"

#include <algorithm>
#include <cmath>

namespace cereal {

void CROOTS(simframe::SimState& s, const CerealState& c, float RTGROW) {
    const simframe::SOILPR& sp = s.soil;
    const simframe::SNLAYR& sn = s.soilN;
    simframe::WBSTAT& wb = s.water;
    const bool nitrogen = s.names.NITRO != 'N';

    const float RLNEW = RTGROW * c.spe.RLWR * c.set.PLTPOP;

    // The rooted layers' shares of the new roots.
    simframe::LayerArray weight{};
    float depth = 0.0f;
    float waterFactor = 0.0f;  // of the deepest rooted layer
    int32_t deepest = 0;       // 1-based
    while (depth < wb.RTDEP && deepest < sp.NLAYR) {
        const auto l = static_cast<size_t>(deepest);
        depth += sp.LAYTHK[l];
        const float above = s.soil.SW[l] - sp.LL[l];
        // The factor stays 1 down to a quarter of ESW and then falls linearly: with ESW 0.12,
        // water 0.015 above LL gives 0.5.
        waterFactor = above >= 0.25f * wb.ESW[l] ? 1.0f : std::max(4.0f * above / wb.ESW[l], 0.0f);
        const float nitrogenFactor =
            nitrogen ? std::max(1.0f - 1.17f * std::exp(-0.15f * (sn.SNO3[l] + sn.SNH4[l])), 0.01f)
                     : 1.0f;
        weight[l] = sp.RTGRF[l] * sp.LAYTHK[l] * std::min(waterFactor, nitrogenFactor);
        ++deepest;
    }
    // Without a rooted layer, deepest - 1 would index outside the arrays.
    if (deepest == 0) return;
    const auto last = static_cast<size_t>(deepest - 1);

    // The rooting front, faster once the crop is established.
    const float rate = c.phen.CUMTT >= 275.0f ? 0.2f : 0.1f;
    const float advance = std::sqrt(sp.RTGRF[last] * std::min(2.0f * c.stress.WSTRS1, waterFactor)) *
                          c.phen.DAYTT * rate;
    wb.RTDEP = std::min(wb.RTDEP + advance, sp.DEPMAX);
    // Only the part of the deepest layer above the front takes roots.
    weight[last] *= 1.0f - (depth - wb.RTDEP) / sp.LAYTHK[last];

    float total = 0.0f;
    for (size_t l = 0; l <= last; ++l) total += weight[l];
    // RTDEP has already been advanced at this point; the second test also keeps the division below
    // from a zero total.
    if (RLNEW * 0.00001f > total || !(total > 0.0f)) return;
    const float perWeight = RLNEW / total;
    for (size_t l = 0; l <= last; ++l) {
        float& rlv = wb.RTLDEN[l];
        // The loss is taken from the density before today's growth.
        rlv = rlv + weight[l] * perWeight / sp.LAYTHK[l] - 0.005f * rlv;
        rlv = std::clamp(rlv, 0.0f, 4.0f);
    }
}

}  // namespace cereal
