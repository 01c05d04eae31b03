/*
 * Grows wheat or barley by one day. WBGROW first has WBNSTR set the nitrogen stress factors, then
 * works out the day's assimilate from radiation, temperature and stress, shares it among leaves,
 * stems, roots and grain by growth stage, and last updates leaf area, senescence and organ weights
 * before the nitrogen uptake. The helpers change the shared crop state in place, so order counts:
 * the stage branches still see yesterday's organ weights.
 */
#include "cereal/wbgrow.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "cereal/cgrowth.hpp"
#include "cereal/coldhd.hpp"
#include "cereal/growkit.hpp"
#include "fortio/fortio.hpp"
#include "simframe/output/seasum.hpp"

namespace cereal {
namespace {

// The secondary stage scale of the critical concentrations, from the
// decimal stage; above stage 6 it keeps its last value.
float secondaryStage(float D, float previous) {
    // The pieces join without a jump: stages 2, 3, 4, 4.4 and 6 give 2, 4, 5.7, 6.02 and 9.
    if (D <= 2.0f) return D;
    if (D <= 3.0f) return 2.0f + 2.0f * (D - 2.0f);
    if (D <= 4.0f) return 4.0f + 1.7f * (D - 3.0f);
    if (D <= 4.4f) return 5.7f + 0.8f * (D - 4.0f);
    if (D <= 6.0f) return 6.02f + 1.8625f * (D - 4.4f);
    return previous;
}

// Tillers per plant after a change, at least one; a loss counts in the
// dead tillers per m2 when `counted`.
void changeTillers(CerealState& c, float TILN, bool counted) {
    float& now = c.phen.TILN;
    // The floor comes before the count, so only tillers really lost enter TILDED: a fall from 3 to
    // 0.5 at 200 plants counts (3 - 1) * 200 = 400.
    TILN = std::max(TILN, 1.0f);
    if (counted && TILN < now) c.gro.TILDED += (now - TILN) * c.set.PLTPOP;
    now = TILN;
}

// Normal senescence of the leaves of the vegetative stages: the area of
// the leaf four below the newest (the table holds the plant's leaf area as
// each leaf was counted), by the day's leaf appearance; none while much of
// a thin canopy is already senesced.
float leafSenescence(const CRPGRO& g, float PHYLSM, float LFDAY) {
    float SENNRM = 0.0f;
    // Slot l - 1 holds the area at leaf l, so with 6 leaves the step from slot 0 to slot 1
    // senesces. With 5 leaves the unsigned index k - 6 would wrap.
    if (PHYLSM > 4.0f && g.LFCNT >= 6) {
        const auto k = static_cast<size_t>(g.LFCNT);
        SENNRM = (g.LFATAB[k - 5] - g.LFATAB[k - 6]) * LFDAY;
    }
    if (g.SENAR / g.LFAREA > 0.4f && g.LAI < 6.0f) SENNRM = 0.0f;
    return SENNRM;
}

// Tillers follow the stem weight against the potential weight of a
// tiller (stages 2 and 3).
void tillersByWeight(CerealState& c, float STGROW, float DAYTT, bool counted) {
    const float TILN = c.phen.TILN;
    // Today's stem growth is added here because STEMWT is updated only after the stage branches.
    // The tillers close 0.5 % of the gap per degree-day: 4 tillers at a ratio of 0.5 and 20
    // degree-days fall to 3.8.
    const float ratio = (c.gro.STEMWT + STGROW) / c.phen.TILMAS / TILN;
    changeTillers(c, TILN + (ratio - 1.0f) * TILN * DAYTT * 0.005f, counted);
}

// Stages 3 and 4: the tops' share `TOPFR` of the assimilate all goes to the
// stems, and the green leaf area of the stage's start senesces by `rate`
// per degree-day.  Returns the roots' share.
float toStems(CRPGRO& g, float ASSIM, float TOPFR, float DAYTT, float rate) {
    g.TOPFR = TOPFR;
    g.STGROW = ASSIM * TOPFR;
    g.SENNRM = DAYTT * g.GREENA * rate;
    return (1.0f - TOPFR) * ASSIM;
}

// The grain's nitrogen of the day from the tops first, then the roots.
void grainNitrogen(CerealState& c, const simframe::HRDAY& w, float DAYTT, float TAVG) {
    CRPGRO& g = c.gro;
    CRPNIT& n = c.nit;
    const float rate = TAVG <= 10.0f ? 0.49f * TAVG
                                     : 4.829666f - 3.2488f * DAYTT + 0.2503f * (w.TMAX - w.TMIN) +
                                           4.3067f * TAVG;
    // Grain gives no nitrogen back on a cold day.
    float demand = g.GRNPLT * std::max(rate, 0.0f) * 1.0e-6f;
    if (demand == 0.0f) return;
    n.VEGNC = n.VEGN / g.VEGWT;
    // An index of 1 frees 35 % of the nitrogen above the floor, a very low one little more than 15
    // %. The index, VEGNMN and RTNCR come from WBNSTR, which must have run for the day.
    const float share = 0.15f + 0.2f * c.day.NINDEX;
    const float NAVTOP = std::max((n.VEGNC - n.VEGNMN) * g.VEGWT, 0.0f) * share;
    const float NAVRT = std::max((n.ROOTNC - 0.75f * n.RTNCR) * g.ROOTWT, 0.0f) * share;
    moveGrainNitrogen(c, demand, NAVTOP, NAVRT);
}

}  // namespace

void WBNSTR(CerealState& c) {
    CRPNIT& n = c.nit;
    CRPGRO& g = c.gro;
    const float D = c.phen.DECSTG;
    g.ZSTAGE = secondaryStage(D, g.ZSTAGE);
    const float Z = g.ZSTAGE;
    const float rootZ = std::sqrt(Z);
    float critical = c.cof.P1V >= 0.03f
                         ? -5.01124f - 6.350677f * Z + 14.95784f * rootZ + 0.2238197f * Z * Z
                         : 7.453181f - 1.790783f * Z + 0.6092849f * rootZ + 0.0933967f * Z * Z;
    if (Z > 6.0f) critical -= 0.14f * (Z - 6.0f);
    n.TOPNCR = critical / 100.0f;
    n.TOPNMN = (2.97f - 0.455f * D) / 100.0f;
    n.RTNCR = (2.1f - 0.14f * rootZ) * 0.01f;
    if (c.phen.STGNUM >= 5) {
        n.TOPNC = n.VEGNC;
        n.VEGNMN = n.TOPNMN;
    }
    float NINDEX = std::max(nitrogenIndex(n.TOPNCR, n.TOPNC, n.TOPNMN), 0.02f);
    if (D <= 1.1f) NINDEX = 1.0f;
    // NSTRS4 is taken before a surplus resets the index to 1, so swapping these steps would change
    // it. An index of 0.3 passes on the factors 0.7, 0.3 and 0.09.
    n.NSTRS4 = std::min(NINDEX * NINDEX, 1.5f);
    if (n.TOPNC >= n.TOPNCR) NINDEX = 1.0f;
    c.day.NINDEX = NINDEX;
    takeNitrogenStress(n, std::min(2.0f * NINDEX + 0.1f, 1.0f), std::min(NINDEX, 1.0f),
                       std::min(NINDEX * NINDEX, 1.0f));
}

void WBGROW(fortio::Units& units, State& st, std::ostream& screen) {
    simframe::SimState& s = st.sim;
    CerealState& c = st.crop;
    CRPGRO& g = c.gro;
    CRPPHN& p = c.phen;
    CRPNIT& n = c.nit;
    GRODAY& d = c.day;
    const simframe::HRDAY& w = s.weather;
    const float WSTRS1 = c.stress.WSTRS1, WSTRS2 = c.stress.WSTRS2;
    const float pop = c.set.PLTPOP;
    const float PHINT = c.set.PHINT;
    const bool barley = c.set.CROP == "BA";
    const char NITRO = s.names.NITRO;

    // The day's dry matter to roots: none unless the plant grows today.
    g.GRORT = 0.0f;
    if (pop == 0.0f) return;
    if (NITRO != 'N') WBNSTR(c);

    if (barley) {
        if (w.SRAD > 10.0f) {
            g.RADTIL = g.RADDEV = 1.0f;
        } else {
            const float dull = (10.0f - w.SRAD) * (10.0f - w.SRAD);
            g.RADTIL = 1.0f - 2.5e-5f * pop * dull;
            // Development slows on dull days but never runs backwards.
            g.RADDEV = std::max(1.0f - dull / pop, 0.0f);
        }
    }

    const float EXTCOF = extinctionCoefficient(pop, c.set.ROWSPC);
    d.POTASM = potentialAssimilate(c.set.CROP, w.SRAD, pop, EXTCOF, g.LAI, co2Factor(c.spe, w.CO2));
    // The curve peaks at a weighted day temperature of 18 and reaches zero 20 degrees to either
    // side: a minimum of 10 and a maximum of 26 give 22 and a factor of 0.96.
    float TEMFAC = 1.0f - 0.0025f * std::pow((0.25f * w.TMIN + 0.75f * w.TMAX) - 18.0f, 2.0f);
    if (w.TMIN < -3.0f) TEMFAC = 0.0f;
    TEMFAC = std::max(TEMFAC, 0.0f);
    d.ASSIM = std::min(WSTRS1, n.NSTRS1) * d.POTASM * TEMFAC;
    // A day without assimilate (kept at a trace).
    const bool noAssimilate = !(d.ASSIM > 0.0f);
    // The trace keeps the tops' share in stage 1 from dividing by zero once the seed reserve is
    // empty; the flag remembers the real state for stage 5.
    if (noAssimilate) d.ASSIM = 0.0001f;
    float& ASSIM = d.ASSIM;
    const float TAVG = (w.TMAX + w.TMIN) / 2.0f;
    p.DAYTT = std::max(p.DAYTT, 0.0f);
    const float DAYTT = p.DAYTT;

    float RTGROW = 0.0f;
    g.SENNRM = 0.0f;
    const float minStress = std::min({WSTRS1, n.NSTRS2, g.RADTIL});
    const int32_t stage = p.STGNUM;
    float LFDAY = 0.0f;
    if (stage == 1 || stage == 2) {
        LFDAY = DAYTT / PHINT;
        p.PHYLSM += LFDAY;
        if (g.LFCNT >= 25) {
            g.LFCNT = 25;
            if (g.LFCFLG == 1) {
                const std::string line =
                    fortio::fmt("(10X,'Crop reached maximum leaf number on day',I4)",
                                s.control.DOY);
                simframe::writeOverview(units, s, {true, s.names.OVVEW == 'Y'}, {line}, screen,
                                        true);
            }
            g.LFCFLG = 0;
        } else {
            g.LFCFLG = 1;
            g.LFCNT = std::min(static_cast<int32_t>(p.PHYLSM + 2.0f), 25);
        }
        g.LFNUM = static_cast<float>(g.LFCNT);
        // Without thermal time the day ends here, before weights, leaf area or nitrogen uptake
        // change. DAYTT was clamped at zero above, so the exact comparison catches negative days
        // too.
        if (DAYTT == 0.0f) {
            g.TOPFR = 0.5f;
            return;
        }
    }
    const float expansion = std::clamp(1.2f - 0.0042f * (TAVG - 17.0f) * (TAVG - 17.0f), 0.0f, 1.0f);

    switch (stage) {
        case 1: {
            const float SLA = (150.0f - 0.075f * c.cld.DEVSUM) * (barley ? 1.1f : 1.0f);
            const float mainStem =
                7.5f * std::sqrt(p.PHYLSM) * LFDAY * std::min({WSTRS2, expansion, n.NSTRS2});
            d.LAGROW = (0.3f + 0.7f * p.TILN) * mainStem;
            if (g.TILM2 > 900.0f) d.LAGROW = mainStem * 900.0f / pop;
            g.LFGROW = d.LAGROW / SLA;
            RTGROW = ASSIM - g.LFGROW;
            if (RTGROW <= 0.35f * ASSIM) {
                // Leaves taking more than 65 % of the assimilate draw on
                // the seed reserve while it lasts.
                RTGROW = 0.35f * ASSIM;
                // With 1.0 g of assimilate and 0.8 g of leaf growth the roots still get 0.35 g and
                // the reserve pays 0.15 g. If it holds less, leaf growth is cut to 0.65 g and the
                // leaf area is worked out again to match.
                const bool empty = g.SEEDRS == 0.0f;
                if (!empty) g.SEEDRS += ASSIM - g.LFGROW - RTGROW;
                if (empty || g.SEEDRS < 0.0f) {
                    g.SEEDRS = 0.0f;
                    g.LFGROW = 0.65f * ASSIM;
                    d.LAGROW = g.LFGROW * SLA;
                }
            }
            if (p.PHYLSM >= 2.5f) {
                const float room = 3000.0f - g.TILM2;
                // A water or nitrogen factor below about 0.29 turns the rate negative, so tillers
                // die while there is room. The cubic term slows tillering close to 3000 per m2: at
                // 2900 it limits the step to 0.25.
                const float rate = std::min({1.4f * WSTRS2 - 0.4f, 1.4f * n.NSTRS3 - 0.4f, g.RADTIL});
                changeTillers(c,
                              p.TILN + rate * std::min(p.PHYLSM - 2.5f, 2.5e-7f * room * room * room) *
                                           LFDAY,
                              true);
            }
            g.LFAREA += d.LAGROW;
            g.SENNRM = leafSenescence(g, p.PHYLSM, LFDAY);
            g.TOPFR = g.LFGROW / (ASSIM + g.SEEDRS);
            break;
        }
        case 2: {
            g.TOPFR = 0.7f + 0.1f * minStress;
            RTGROW = (1.0f - g.TOPFR) * ASSIM;
            // The stems' share of the tops rises with thermal time, from 0.15 at the start to 0.39
            // after two PHINT; the leaves take the rest, so the parts add up to the assimilate.
            g.STGROW = (0.15f + 0.12f * p.STGTT / PHINT) * ASSIM * g.TOPFR;
            g.LFGROW = ASSIM - RTGROW - g.STGROW;
            d.LAGROW = g.LFGROW * (barley ? 127.0f : 115.0f);
            g.LFAREA += d.LAGROW;
            g.SENNRM = leafSenescence(g, p.PHYLSM, LFDAY);
            if (barley) {
                // Barley's potential tiller weight is set afresh from thermal time and G3, while
                // wheat's grows by daily steps that stress makes smaller. Either way it must be
                // renewed before tillersByWeight divides by it.
                p.TILMAS = p.STGTT * p.STGTT * c.cof.G3 * 0.000118f;
            } else {
                p.TILMAS += std::min(n.NSTRS2, WSTRS1) * c.cof.G3 * DAYTT * p.STGTT * 0.0889f /
                            (PHINT * PHINT);
            }
            tillersByWeight(c, g.STGROW, DAYTT, true);
            break;
        }
        case 3:
            RTGROW = toStems(g, ASSIM, 0.75f + 0.1f * minStress, DAYTT, 0.0003f);
            if (barley) {
                p.TILMAS = (0.6f + 0.00266f * p.STGTT) * c.cof.G3;
            } else {
                p.TILMAS += c.cof.G3 * DAYTT * 0.25f / PHINT * std::min(WSTRS1, n.NSTRS2);
            }
            tillersByWeight(c, g.STGROW, DAYTT, false);
            break;
        case 4:
            RTGROW = toStems(g, ASSIM, 0.8f + 0.1f * minStress, DAYTT, 0.0006f);
            break;
        case 5: {
            const float P5 = c.cof.P5;
            g.TOPFR = std::min(0.65f + 0.35f * g.STMMIN / g.STEMWT, 1.0f);
            if (noAssimilate) p.STGTT = P5;
            // With a stem twice its minimum and STGTT at 200 of 500, the cut is 0.8 * 300 / 600,
            // so 60 % remains. ASSIM is a reference, so d.ASSIM shrinks too.
            ASSIM *= 1.0f - (1.2f - 0.8f * g.STMMIN / g.STEMWT) * (p.STGTT + 100.0f) / (P5 + 100.0f);
            RTGROW = (1.0f - g.TOPFR) * ASSIM;
            // Before any stress is applied, the daily amounts add up to about the whole of GREENA
            // by the time STGTT reaches P5.
            g.SENNRM = g.GREENA * p.STGTT * DAYTT * 2.0f / (P5 * P5);
            float factor = TAVG > 10.0f ? 0.65f + (0.0787f - 0.00328f * (w.TMAX - w.TMIN)) *
                                                      std::pow(TAVG - 10.0f, 0.8f)
                                        : 0.065f * TAVG;
            // Grains do not shrink on a cold day.
            factor = std::clamp(factor, 0.0f, 1.0f);
            d.GRGROW = g.GRNPLT * c.cof.G2 * factor * 0.001f;
            if (NITRO != 'N') grainNitrogen(c, w, DAYTT, TAVG);
            // STGROW may be negative: grain growth beyond the tops' assimilate comes out of the
            // stems, until they are below STMMIN and the grain is held to the day's assimilate.
            g.STGROW = ASSIM * g.TOPFR - d.GRGROW;
            if (g.STEMWT < g.STMMIN) {
                d.GRGROW = std::min(d.GRGROW, ASSIM * g.TOPFR);
                g.STGROW = 0.0f;
            }
            g.GRAINW += d.GRGROW;
            break;
        }
        case 6:
            return;
        default:
            break;
    }
    g.GRORT = RTGROW;

    // Leaf area by leaf, senescence and the organ weights.
    if (g.LFCNT >= 1) g.LFATAB[static_cast<size_t>(std::min(g.LFCNT, 25) - 1)] = g.LFAREA;
    if (WSTRS1 <= 0.8f) {
        // The water factor is 1 at a stress of 0.8; at 0.4 wheat senesces 1.5 times and barley
        // 1.25 times as fast, or faster still if the nitrogen term is larger.
        const float water = barley ? 1.5f - WSTRS1 / 1.6f : 2.0f - WSTRS1 / 0.8f;
        g.SENNRM *= std::max(water, 2.0f - n.NSTRS4 / 0.8f);
        const int32_t leaves = std::clamp(g.LFCNT, 0, 25);
        for (int32_t l = 0; l < leaves; ++l) g.LFATAB[static_cast<size_t>(l)] -= 0.25f * g.SENNRM;
    }
    g.SENAR += g.SENNRM;
    // Senesced area is held back so that each tiller keeps 0.035 of green area, which also stops
    // the green area from going negative in the lines below.
    if (g.LFAREA - g.SENAR <= 0.035f * p.TILN) {
        g.SENAR = g.LFAREA - 0.035f * p.TILN;
        if (stage == 1) refillSeedReserve(g);
    }
    g.LAI = std::max((g.LFAREA - g.SENAR) * pop * 0.0001f, 0.0001f);
    const float leaves = g.LEAFWT;
    g.LEAFWT = g.LEAFWT - (1.0f - g.SENAR / g.LFAREA) * g.LEAFWT * DAYTT * 0.000267f + g.LFGROW;
    if (g.LEAFWT < leaves) g.SENLWT += (leaves - g.LEAFWT) * pop;
    g.STEMWT = g.STEMWT - g.STEMWT * DAYTT * 0.000267f + g.STGROW;
    // Only 60 % of the roots' assimilate becomes weight, and 0.5 % of the root weight is lost
    // daily: 10 g of roots given 0.5 g gain 0.25 g.
    g.ROOTWT += 0.6f * RTGROW - 0.005f * g.ROOTWT;
    g.ABVWT = (g.LEAFWT + g.STEMWT + g.GRAINW + g.SEEDRS) * pop;
    g.TILM2 = p.TILN * pop;

    if (NITRO == 'N') return;
    d.PRGROW = (60.0f - 8.0f * p.DECSTG) / 100.0f * d.POTASM;
    d.PTGROW = d.POTASM - d.PRGROW;
    g.VEGWT = g.LEAFWT + g.STEMWT + g.SEEDRS;
    NUPDAY(s, c);
}

}  // namespace cereal
