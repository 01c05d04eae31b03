/*
 * Turns the season's harvest and the plant's final state into the residue left on the field, then
 * hands it to the framework's writer. Work is done in g/m2, so the kg/ha of the summary are
 * divided by ten on the way in and the residue multiplied by ten on the way out.
 */
#include "cereal/wrtmp.hpp"

#include <algorithm>

namespace cereal {

SeasonHarvest seasonHarvest(const State& st) {
    const CRPSUM& sum = st.crop.sum;
    const simframe::EVENTS& ev = st.sim.events;
    SeasonHarvest h;
    h.yield = sum.YIELD / 10.0f;
    h.grain = h.yield * ev.HPC / 100.0f;
    h.byProduct = ev.HBPC * (sum.STOVWT / 10.0f) / 100.0f;
    h.grainN = sum.GNUP / 10.0f;
    return h;
}

ResidueInput residueInput(const State& st) {
    const CerealState& c = st.crop;
    return {c.gro.ABVWT, c.nit.VEGN, c.nit.ROOTN, c.gro.ROOTWT, c.set.PLTPOP, seasonHarvest(st)};
}

simframe::SeasonResidue cerealResidue(const ResidueInput& p) {
    const SeasonHarvest& h = p.harvest;
    const float stover = p.ABVWT - h.yield;
    float surface = std::max(stover - h.byProduct, 0.0f);
    // Without stover there is nothing to divide by. With 800 g/m2 of stover and 400 taken, half of
    // the tops' nitrogen stays.
    float surfaceN = stover > 0.0f ? p.VEGN * p.PLTPOP * surface / stover : 0.0f;
    const float root = p.ROOTWT * p.PLTPOP;
    const float rootN = p.ROOTN * p.PLTPOP;
    const float grainLeft = std::max(h.yield - h.grain, 0.0f);
    surface += grainLeft;
    if (h.yield > 0.0f) surfaceN += h.grainN * grainLeft / h.yield;
    return {surface * 10.0f, surfaceN * 10.0f, root * 10.0f, rootN * 10.0f};
}

void WRTMP(fortio::Units& units, State& st) {
    const CRPNIT& n = st.crop.nit;
    std::array<float, 5>& plant = st.sim.TMPPLT;
    plant[0] = n.VEGN;
    plant[1] = n.ROOTN;
    plant[2] = n.GRAINN;
    simframe::WRTMP(units, st.sim, cerealResidue(residueInput(st)));
}

}  // namespace cereal
