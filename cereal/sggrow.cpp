/*
 * Grows a sorghum plant by one day, working per plant and turning leaf area into LAI with the
 * plant population. With nitrogen simulated, SGNSTR first derives the stress factors; these, water
 * and temperature then cap assimilation and leaf expansion. A switch on the stage splits the
 * assimilate between leaf, stem, root and panicle, and the steps after it age the leaves, sum the
 * weights and take up nitrogen. Potential leaf areas, tillers and running sums stay in the crop
 * state between days, so SGGROW must run once a day, after DAYTT and STGTT are set.
 */
#include "cereal/sggrow.hpp"

#include <algorithm>
#include <cmath>

#include "cereal/cgrowth.hpp"
#include "cereal/growkit.hpp"

namespace cereal {

// With base 8, T = 14 gives 6 / 12 = 0.5, and T = 45 gives 1 - 0.5 = 0.5. The closing max stops a
// day colder than the base, or hotter than 50 C, from giving negative assimilation.
float warmAssimilationFactor(float T, float base) {
    float f = 1.0f;
    if (T <= 20.0f) {
        f = (T - base) / 12.0f;
    } else if (T > 40.0f) {
        f = 1.0f - 0.1f * (T - 40.0f);
    }
    return std::max(f, 0.0f);
}

// Each three-hour period adds at most about an eighth. One at 10 C adds 0.021 * 2 = 0.042, and one
// at 36 C adds 0.0125 * 6 = 0.075. Periods below 8 C or from 42 C up add nothing.
float expansionTemperatureFactor(float TMIN, float TMAX, float BASE,
                                 const std::array<float, 8>& TFRAC) {
    if (TMIN >= 14.0f && TMAX <= 32.0f) return 1.0f;
    if (TMAX < BASE) return 0.0f;
    float f = 0.0f;
    for (const float t : threeHourTemperatures(TMIN, TMAX, TFRAC)) {
        if (t > 14.0f && t <= 32.0f) {
            f += 0.125f;
        } else if (t >= 8.0f && t < 14.0f) {
            f += 0.021f * (t - 8.0f);
        } else if (t > 32.0f && t < 42.0f) {
            f += 0.0125f * (42.0f - t);
        }
    }
    return f;
}

// Works in percent up to the division by 100: at DECSTG 2 the critical value is 3.81 and the
// minimum 1.18, stored as 0.0381 and 0.0118. It must run before assimilation, which reads the
// stress factors set here.
void SGNSTR(CerealState& c) {
    CRPNIT& n = c.nit;
    const float D = c.phen.DECSTG;
    float TOPNCR = 5.05f - 0.62f * D;
    if (D >= 6.0f) {
        TOPNCR = 1.78f - 0.158f * D;
    } else if (D >= 4.0f) {
        TOPNCR = 5.05f - 0.7f * D;
    }
    const float TOPNMN = D >= 4.0f ? 0.8f - 0.05f * D : 1.62f - 0.22f * D;
    // Late in development the critical line falls below the minimum: at DECSTG 10 they are 0.2 and
    // 0.3. Lifting the critical value to 0.35 keeps it above the minimum, so the range the index
    // is measured on never closes.
    if (TOPNCR <= TOPNMN) TOPNCR = TOPNMN + 0.05f;
    n.TOPNCR = TOPNCR / 100.0f;
    n.TOPNMN = TOPNMN / 100.0f;
    n.RTNCR = 0.0106f;
    // A very young plant is held at its critical concentrations in tops and roots, so it starts
    // without a shortage.
    if (D < 0.15f) {
        n.TOPNC = n.TOPNCR;
        n.ROOTNC = 0.0106f;
    }
    float index = std::min(nitrogenIndex(n.TOPNCR, n.TOPNC, n.TOPNMN), 1.0f);
    if (c.phen.STGNUM == 3 || c.phen.STGNUM == 4) index = grainSetIndex(index, 2.0f);
    // The floor of 0.001 keeps the index above zero for the factors built on it. An index of 0.5
    // gives 0.8, 0.5 and 0.575 in the order passed on. NINDEX also sets how much nitrogen
    // grainNitrogen may move.
    index = std::clamp(index, 0.001f, 1.0f);
    c.day.NINDEX = index;
    takeNitrogenStress(n, std::min(1.2f * index + 0.2f, 1.0f), index,
                       std::min(0.85f * index + 0.15f, 1.0f));
}

namespace {

// Potential leaf area of the main culm (cm2) after PHYLSM phyllochrons.
float mainCulmPotential(float GMPRAT, float PHYLSM) {
    // An S-shaped curve that levels off at 6000 cm2. It starts near 0.2 cm2 at zero phyllochrons,
    // and GMPRAT sets how fast it climbs.
    return 6000.0f * std::exp(-10.34f * std::exp(-GMPRAT * PHYLSM));
}

// Potential leaf area of the tillers (cm2) of TILN tillers per plant after
// PHYLSM phyllochrons (the tillers' leaves start after the fifth).
float tillerPotential(float TILN, float PHYLSM) {
    // The factor in brackets peaks at five tillers. Three tillers after 10 phyllochrons give 0.5 *
    // 0.594 * 125, about 37 cm2. Before the fifth phyllochron the cube is negative, which is why
    // stage 1 tests PHYLSM before using it.
    const float few = 5.0f - TILN, leaves = PHYLSM - 5.0f;
    return 0.5f * (0.79f - 0.049f * few * few) * leaves * leaves * leaves;
}

// The grain's nitrogen of the day in grain filling from the tops and the
// roots; a short supply scales the panicle growth `PANG` with it.
void grainNitrogen(CerealState& c, float TMAX, float TMIN, float TAVG, float& PANG) {
    CRPGRO& g = c.gro;
    CRPNIT& n = c.nit;
    const float rate =
        0.28f * (4.82966f - 3.2488f * c.phen.DAYTT + 0.2503f * (TMAX - TMIN) + 4.3067f * TAVG);
    float demand = g.GRNPLT * rate * 1e-6f * n.NSTRS3;
    if (demand == 0.0f) return;
    n.TOPNC = n.VEGN / g.VEGWT;
    // The share of spare nitrogen that can move in a day grows with the index and stops at 0.3,
    // reached at an index of 0.6. Spare means above the minimum in the tops, and above three
    // quarters of the critical value in the roots.
    const float share = std::min(0.18f + 0.2f * c.day.NINDEX, 0.3f);
    const float fromTops = share * std::max((n.TOPNC - n.TOPNMN) * g.VEGWT, 0.0f);
    const float fromRoots = share * std::max((n.ROOTNC - 0.75f * n.RTNCR) * g.ROOTWT, 0.0f);
    // A demand of 4 against a supply of 2 + 1 gives f = 0.75: demand drops to 3 and panicle growth
    // to 75 percent. PANG is a reference, so the caller must add it to the panicle after this
    // call.
    if (fromTops + fromRoots < demand) {
        const float f = (fromTops + fromRoots) / demand;
        demand *= f;
        PANG *= f;
    }
    float taken = demand;
    if (demand <= fromTops) {
        n.VEGN -= demand;
    } else {
        // The tops give what they can spare, the roots the rest, each not
        // below its floor; the grain gets what the plant gave.
        const float tops = std::min(fromTops, g.VEGWT * n.TOPNMN);
        const float roots = std::min(demand - fromTops, g.ROOTWT * 0.75f * n.RTNCR);
        n.VEGN -= tops;
        n.ROOTN -= roots;
        n.ROOTNC = n.ROOTN / g.ROOTWT;
        taken = tops + roots;
    }
    n.GRAINN += taken;
    n.TOPNC = n.VEGN / g.VEGWT;
}

}  // namespace

void SGGROW(State& st) {
    CerealState& c = st.crop;
    CRPGRO& g = c.gro;
    CRPPHN& p = c.phen;
    CRPNIT& n = c.nit;
    GRODAY& d = c.day;
    const CRPCOF& k = c.cof;
    const simframe::HRDAY& w = st.sim.weather;
    const char NITRO = st.sim.names.NITRO, WATER = st.sim.names.WATER;
    const float pop = c.set.PLTPOP, PHINT = c.set.PHINT;
    const float WSTRS1 = c.stress.WSTRS1, WSTRS2 = c.stress.WSTRS2;

    if (NITRO != 'N') SGNSTR(c);

    // Assimilation and the day's expansion temperature factor.
    const float TAVG = (w.TMAX + w.TMIN) * 0.5f;
    const float EXTCOF = extinctionCoefficient(pop, c.set.ROWSPC);
    d.POTASM = potentialAssimilate("SG", w.SRAD, pop, EXTCOF, g.LAI, co2Factor(c.spe, w.CO2));
    const float TEMFAC = warmAssimilationFactor(0.25f * w.TMIN + 0.75f * w.TMAX, 8.0f);
    // The scarcest factor alone sets the day: 0.9, 0.6 and 0.8 give 0.6, not their product.
    d.ASSIM = std::min({TEMFAC, WSTRS1, n.NSTRS1}) * d.POTASM;
    const float LEXTMP = expansionTemperatureFactor(w.TMIN, w.TMAX, p.BASE, c.TFRAC);
    // Without this floor a cold day could take back phyllochrons already counted.
    p.DAYTT = std::max(p.DAYTT, 0.0f);

    // Leaf appearance and tillering.  Once the last leaves of stage 3 have
    // appeared the main culm's potential stays where it is.
    const int32_t stage = p.STGNUM;
    float LFDAY = 0.0f;
    // Starting from the stored potential makes mainCulmGrowth return zero on days that skip the
    // leaf block.
    float mainPotential = g.MCPOT;
    if (stage == 1 || stage == 2 || (stage == 3 && p.STGTT <= k.P3LEN - 3.0f * PHINT)) {
        // Early leaves need less thermal time: the factor climbs from 0.66 to 1 at the fifth
        // phyllochron, without a jump. With PHINT 50, 10 degree-days give 0.30 of a leaf at the
        // start and 0.20 later.
        const float TIFAC = p.PHYLSM < 5.0f ? 0.66f + 0.068f * p.PHYLSM : 1.0f;
        LFDAY = p.DAYTT / (PHINT * TIFAC);
        p.PHYLSM += LFDAY;
        g.LFNUM = p.PHYLSM;
        g.LFCNT = static_cast<int32_t>(g.LFNUM);
        mainPotential = mainCulmPotential(g.GMPRAT, p.PHYLSM);
        if (stage <= 2 && p.STGTT >= 120.0f) {
            // The day's thermal time divides the radiation; a day without
            // any counts as one degree-day (for the day's sums too).
            if (p.DAYTT <= 0.0f) p.DAYTT = 1.0f;
            g.RADSUM += w.SRAD * 23.9f / p.DAYTT;
            ++g.RADDYS;
            const float mean = g.RADSUM / static_cast<float>(g.RADDYS);
            if (mean >= 27.0f) {
                // Room is what is left of 40 culms per unit of ground area. The cubic term allows
                // 4 at a room of 40 but 0.5 at 20, so tillering fades as the stand fills.
                const float room = 40.0f - pop * p.TILN;
                p.TILN += std::min((mean - 27.0f) * 0.04f, 6.25e-5f * room * room * room) *
                          WSTRS2 * LFDAY;
                // The outer max comes last, so a plant keeps its one culm even where 40 / pop is
                // below 1.
                p.TILN = std::max(std::min(p.TILN, 40.0f / pop), 1.0f);
            } else {
                p.TILN = 1.0f;
            }
        }
    }

    // The day's leaf area growth on the potential curves (main culm, and
    // the tillers when `tillers`), limited by water, temperature and N.
    const float expansion = std::min({WSTRS2, LEXTMP, n.NSTRS2});
    // The stored potential moves on in full even when stress cuts growth. A rise of 10 cm2 at an
    // expansion of 0.6 grows 6, and the other 4 are lost for good. A second call on the same day
    // would return zero.
    const auto mainCulmGrowth = [&] {
        const float grown = expansion * (mainPotential - g.MCPOT);
        g.MCPOT = mainPotential;
        return grown;
    };
    const auto tillerGrowth = [&] {
        const float potential = tillerPotential(p.TILN, p.PHYLSM);
        const float grown = expansion * (potential - g.TLPOT);
        g.TLPOT = potential;
        return grown;
    };

    float RTGROW = 0.0f;
    switch (stage) {
        case 1: {
            d.LAGROW = mainCulmGrowth();
            if (p.TILN > 1.0f && p.PHYLSM > 5.0f) d.LAGROW += tillerGrowth();
            g.LFGROW = 0.0038f * d.LAGROW;
            RTGROW = d.ASSIM - g.LFGROW;
            // Roots are sure of a quarter of the assimilate and the seed reserve pays the gap.
            // With 0.10 assimilated and 0.12 wanted by leaves, roots get 0.025 and the reserve
            // loses 0.045. Once the reserve is used up, leaves fall back to 0.075, and their area
            // is recomputed from that weight.
            if (RTGROW <= 0.25f * d.ASSIM) {
                RTGROW = 0.25f * d.ASSIM;
                g.SEEDRS += d.ASSIM - g.LFGROW - RTGROW;
                if (g.SEEDRS <= 0.0f) {
                    g.SEEDRS = 0.0f;
                    g.LFGROW = 0.75f * d.ASSIM;
                    d.LAGROW = g.LFGROW / 0.0038f;
                }
            }
            g.LFAREA += d.LAGROW;
            g.LEAFWT += g.LFGROW;
            break;
        }
        case 2: {
            d.LAGROW = mainCulmGrowth();
            if (p.TILN > 1.0f) d.LAGROW += tillerGrowth();
            // What remains of the seed reserve joins the first day of stage 2 and is then cleared,
            // so it counts once.
            d.ASSIM += g.SEEDRS;
            g.SEEDRS = 0.0f;
            g.LFGROW = 0.0053f * d.LAGROW;
            g.STGROW = 0.1f * g.LFGROW;
            // Leaf and stem together may take three quarters. Demands of 0.90 and 0.09 on an
            // assimilate of 1 are both scaled by 0.758, and the area follows the leaf weight so
            // the two stay in step.
            if (g.LFGROW + g.STGROW > 0.75f * d.ASSIM) {
                const float scale = 0.75f * d.ASSIM / (g.LFGROW + g.STGROW);
                g.LFGROW *= scale;
                g.STGROW *= scale;
                d.LAGROW = g.LFGROW / 0.0053f;
            }
            g.LFAREA += d.LAGROW;
            RTGROW = d.ASSIM - g.LFGROW - g.STGROW;
            g.LEAFWT += g.LFGROW;
            g.STEMWT += g.STGROW;
            break;
        }
        case 3: {
            const float lastLeaves = k.P3LEN - 5.0f * PHINT;
            d.LAGROW = mainCulmGrowth();
            // Over the last five phyllochrons of the stage, main culm growth is cut to 0.9 at
            // first, sinking towards 0.7 as STGTT nears P3LEN.
            if (p.STGTT >= lastLeaves) {
                const float left = (k.P3LEN - p.STGTT) / (5.0f * PHINT);
                d.LAGROW *= 0.7f + 0.2f * left * left;
            }
            // Tillers lost on earlier days can put the tiller potential below the stored one. The
            // max keeps that from shrinking leaf area.
            if (p.TILN > 1.0f) d.LAGROW = std::max(d.LAGROW + tillerGrowth(), 0.0f);
            g.LFGROW = 0.0078f * d.LAGROW;
            if (p.STGTT <= lastLeaves) {
                const float r = p.STGTT / k.P3LEN;
                g.STGROW = (0.1f + 0.8f * r * r) * g.LFGROW;
            } else {
                g.STGROW = std::min(WSTRS2, LEXTMP) * p.DAYTT * p.TILN * 2.352f / PHINT;
            }
            ++g.RADDYS;
            RTGROW = d.ASSIM - g.LFGROW - g.STGROW;
            float scale = 1.0f;
            if (RTGROW < 0.25f * d.ASSIM) {
                RTGROW = 0.25f * d.ASSIM;
                // The divisor is above zero here, since this branch means that leaf and stem want
                // more than three quarters of the assimilate.
                scale = 0.75f * d.ASSIM / (g.LFGROW + g.STGROW);
                g.LFGROW *= scale;
                g.STGROW *= scale;
                d.LAGROW = g.LFGROW / 0.0078f;
            }
            // The tillers that survive follow the share of the demand the
            // assimilate met over the stage.
            g.RADSUM += scale;
            p.TILN = std::max((0.4f + 0.6f * g.RADSUM / static_cast<float>(g.RADDYS)) * p.TILN,
                              1.0f);
            g.LEAFWT += g.LFGROW;
            g.STEMWT += g.STGROW;
            g.LFAREA += d.LAGROW;
            const float r = p.STGTT / k.P3LEN;
            g.SENMIN = 1.0f + 200.0f * r * r;
            break;
        }
        case 4: {
            g.STGROW = (1.0f + (p.TILN - 1.0f) * g.TILEFF) * std::min(WSTRS2, LEXTMP) * p.DAYTT *
                       3.43f / PHINT;
            g.LFGROW = 0.0f;
            RTGROW = d.ASSIM - g.STGROW;
            if (RTGROW < 0.08f * d.ASSIM) {
                RTGROW = 0.08f * d.ASSIM;
                g.STGROW = 0.92f * d.ASSIM;
            }
            // The least senesced area is now a fraction of the leaf area, growing with thermal
            // time from 0.07 towards 0.40. Stage 5 goes on with the same line.
            g.SENMIN = (0.07f + 0.33f * (p.CUMTT - k.P1 - k.P3LEN - 100.0f) / (k.P4LEN + k.P5)) *
                       g.LFAREA;
            g.STEMWT += g.STGROW;
            break;
        }
        case 5: {
            if (pop == 0.01f) return;
            // A day without assimilate moves the stage's thermal time to its full length. This has
            // to precede the lines below, which then use the end values: a decline of 0.15, for
            // instance.
            if (d.ASSIM == 0.0f && p.STGTT < k.P5) p.STGTT = k.P5;
            d.ASSIM *= 1.0f - 0.35f * p.STGTT / k.P5;
            g.SENMIN = (0.07f + 0.33f * (p.CUMTT - k.P1 - k.P3LEN - 100.0f) / (k.P4LEN + k.P5)) *
                       g.LFAREA;
            const float grainTemperature = TAVG >= 22.0f ? 1.0f : std::max((TAVG - 7.0f) / 15.0f, 0.0f);
            const float decline = 1.0f - 0.85f * p.STGTT / k.P5;
            // Each stage starts with its first day counted.
            const float days = static_cast<float>(std::max(c.stress.STGDYS, 1));
            const float water = WATER == 'Y' ? 1.0f - c.stress.SUMWS2 / days : 1.0f;
            const float nitrogen = NITRO == 'Y' ? 1.0f - n.SUMNS2 / days : 1.0f;
            float PANG = (1.0f + (p.TILN - 1.0f) * g.TILEFF) * std::min(nitrogen, water) *
                         g.PANRAT * decline * grainTemperature;
            RTGROW = 0.0f;
            // Negative stem growth means the panicle draws on the stem: 2 assimilated against 3
            // wanted takes 1 from it.
            g.STGROW = d.ASSIM - PANG;
            if (g.STEMWT + g.STGROW >= g.STMMIN) {
                if (g.STGROW > 0.0f) {
                    RTGROW = 0.5f * g.STGROW;
                    g.STEMWT += 0.5f * g.STGROW;
                } else {
                    g.STEMWT += g.STGROW;
                }
            } else {
                // The stem is near its floor: the leaf lends it some weight
                // while above its own; what the stem cannot give above its
                // floor the panicle goes without.
                bool shortfall = true;
                if (g.LEAFWT > g.LFMIN) {
                    g.STEMWT += 0.005f * g.LEAFWT;
                    g.LEAFWT *= 0.995f;
                    shortfall = g.STEMWT + g.STGROW < g.STMMIN;
                }
                if (shortfall) {
                    // With a stem of 20.4, a floor of 20 and 2 assimilated, the panicle gets 2.4
                    // and the stem stops at its floor.
                    PANG = g.STEMWT - g.STMMIN + d.ASSIM;
                    g.STEMWT = g.STMMIN;
                } else {
                    g.STEMWT += g.STGROW;
                }
            }
            if (NITRO != 'N') grainNitrogen(c, w.TMAX, w.TMIN, TAVG, PANG);
            // Done after grainNitrogen, so the share of the excess that goes to the panicle is not
            // cut by a nitrogen shortage.
            if (g.STEMWT > g.STMMAX) {
                const float excess = g.STEMWT - g.STMMAX;
                PANG += 0.8f * excess;
                RTGROW += 0.2f * excess;
                g.STEMWT = g.STMMAX;
            }
            g.STGROW = std::max(g.STGROW, 0.0f);
            g.PANMAS += PANG;
            g.GRAINW = panicleGrain("SG", g);
            break;
        }
        case 6:
            return;
        default:
            break;
    }

    // Every day: the potential growth of tops and roots, senescence, roots
    // and the plant's weights.
    potentialGrowth(d, RTGROW);

    const Senescence f = senescence(WSTRS1, g.LAI, TAVG, w.TMIN);
    g.SENAR = senescedArea(g.SENAR, g.LFAREA, g.SENMIN,
                           std::min({f.SENW, 0.95f + 0.05f * n.NSTRS1, f.SENL, f.SENT}));
    // The factor 0.0001 turns cm2 into m2: 2000 grown less 500 senesced at 10 plants per m2 gives
    // an LAI of 1.5, which the next day's assimilation starts from.
    g.LAI = (g.LFAREA - g.SENAR) * pop * 0.0001f;

    plantWeights(c, RTGROW, g.PANMAS);

    if (NITRO != 'N') NUPDAY(st.sim, c);
}

}  // namespace cereal
