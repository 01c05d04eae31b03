/*
 * Grows a millet plant by one day: nitrogen factors first, then potential assimilate cut by the
 * worst stress, then its split among main stem, tillers, roots and panicle by stage, and last the
 * totals, nitrogen uptake and leaf senescence. The routines share one CerealState, so their order
 * carries the data: MLNSTR leaves the index and stress factors that growth reads, and in stages 3
 * and 4 MLTILR divides the TASSIM that MLGROW has just set. Leaf areas, LAI and the potential area
 * saved at the end are the next day's starting point.
 */
#include "cereal/mlgrow.hpp"

#include <algorithm>
#include <cmath>

#include "cereal/cgrowth.hpp"
#include "cereal/growkit.hpp"
#include "cereal/sggrow.hpp"

namespace cereal {

void MLNSTR(CerealState& c) {
    CRPNIT& n = c.nit;
    const float D = c.phen.DECSTG;
    const float TOPNCR = std::min(8.276f - 1.485f * D + 0.0711f * D * D, 5.0f);
    float TOPNMN = D < 5.0f ? 2.0f - 0.28f * D : 1.2f - 0.05f * D;
    // From stage 8 on the minimum is a fixed share of the critical value, so the two cannot meet
    // and the index's divisor stays above 0.
    if (D >= 8.0f) TOPNMN = 0.65f * TOPNCR;
    n.TOPNCR = TOPNCR / 100.0f;
    n.TOPNMN = TOPNMN / 100.0f;
    n.RTNCR = (2.5f - 0.125f * D) / 100.0f;
    // A plant this young is held at its critical concentrations, which makes the index 1 before
    // any reshaping.
    if (D < 0.2f) {
        n.TOPNC = n.TOPNCR;
        n.ROOTNC = n.RTNCR;
    }
    float index = std::min(nitrogenIndex(n.TOPNCR, n.TOPNC, n.TOPNMN), 1.0f);
    // An index of 0.5 becomes 1 - 2 x exp(-1.75) = 0.65; below about 0.2 the result is negative,
    // and the clamp that follows lifts it to 0.001.
    if (c.phen.STGNUM == 3 || c.phen.STGNUM == 4) index = grainSetIndex(index, 2.0f);
    index = std::clamp(index, 0.001f, 1.0f);
    c.day.NINDEX = index;
    const float NSTRS3 = index < 0.3f ? std::min(2.33f * index + 0.3f, 1.0f) : 1.0f;
    takeNitrogenStress(n, std::min(1.2f * index + 0.2f, 1.0f), index, NSTRS3);
}

// Stages 1 and 2 work from potential area to mass and then fit the mass to the assimilate; stages
// 3 and 4 go the other way, dividing a given TASSIM into leaf and stem and deriving the area from
// the leaf mass.
void MLTILR(CerealState& c, float WSTRS2, float NSTRS2, float TTFAC) {
    CRPGRO& g = c.gro;
    const CRPPHN& p = c.phen;
    const float ASSIM = c.day.ASSIM;
    switch (p.STGNUM) {
        case 1:
        case 2: {
            const float TCP = (32.0f * std::exp(0.00827f * (p.CUMTT - 125.0f)) - 28.0f) * c.cof.G1;
            g.TLAGR = std::min({WSTRS2, TTFAC, NSTRS2}) * (TCP - g.TCPOT);
            g.TLFGR = 0.004f * g.TLAGR;
            g.TSTGR = 0.3f * g.TLFGR;
            g.TASSIM = g.TLFGR + g.TSTGR;
            // The tillers take between a fifth and 35 % of the assimilate,
            // leaf and stem in their ratio.
            float limit = 0.0f;
            // With an ASSIM of 1 g, a wish of 0.5 g is cut to 0.35 g: 0.27 g leaf, 0.08 g stem and
            // 67 cm2. With an ASSIM of 0 the limit stays 0 and nothing is cut here; MLGROW's
            // scaling to 80 % of ASSIM then brings the growth to 0.
            if (g.TASSIM > 0.35f * ASSIM) {
                limit = 0.35f * ASSIM;
            } else if (g.TASSIM < 0.2f * ASSIM) {
                limit = 0.2f * ASSIM;
            }
            if (limit > 0.0f) {
                g.TASSIM = limit;
                g.TLFGR = limit / 1.3f;
                g.TSTGR = limit - g.TLFGR;
                g.TLAGR = g.TLFGR / 0.004f;
            }
            // The potential is stored, not the area reached, so expansion lost to stress today is
            // not made up tomorrow.
            g.TCPOT = TCP;
            break;
        }
        case 3:
            g.TLFGR = (0.6f - 0.00022f * p.STGTT) * g.TASSIM;
            g.TLAGR = g.TLFGR / 0.0045f;
            g.TSTGR = g.TASSIM - g.TLFGR;
            break;
        case 4:
            g.TSTGR = std::min(0.15f * p.DAYTT, g.TASSIM);
            g.TLFGR = g.TASSIM - g.TSTGR;
            g.TLAGR = g.TLFGR / 0.0065f;
            break;
        default:
            break;
    }
}

namespace {

// The grain's nitrogen of the day from the vegetative and root pools, for
// the panicle growth PANG.
void grainNitrogen(CerealState& c, float PANG) {
    CRPGRO& g = c.gro;
    CRPNIT& n = c.nit;
    float NS = n.TOPNCR * n.NSTRS2 * PANG;
    // Without panicle growth there is no demand, and the pools and VEGNC stay as they are.
    if (NS == 0.0f) return;
    n.VEGNC = n.VEGN / g.VEGWT;
    // Between a tenth and three tenths of the nitrogen above the floors can move in a day, more in
    // a well-supplied plant.
    const float share = 0.1f + 0.2f * c.day.NINDEX;
    const float NT = share * std::max((n.VEGNC - n.VEGNMN) * g.VEGWT, 0.0f);
    const float NR = share * std::max((n.ROOTNC - 0.75f * n.RTNCR) * g.ROOTWT, 0.0f);
    // The tops down to their minimum concentration first.
    if (moveGrainNitrogen(c, NS, NT, NR) > NT) n.VEGNC = n.VEGNMN;
}

}  // namespace

void MLGROW(State& st) {
    CerealState& c = st.crop;
    CRPGRO& g = c.gro;
    CRPPHN& p = c.phen;
    CRPNIT& n = c.nit;
    GRODAY& d = c.day;
    const CRPCOF& k = c.cof;
    const simframe::HRDAY& w = st.sim.weather;
    const char NITRO = st.sim.names.NITRO;
    const float pop = c.set.PLTPOP;
    const float WSTRS1 = c.stress.WSTRS1, WSTRS2 = c.stress.WSTRS2;

    // Must come before the assimilation, which takes NSTRS1, and before the panicle's nitrogen,
    // which takes NINDEX.
    if (NITRO != 'N') MLNSTR(c);

    // The day's growth starts from nothing, but for the leaf area growths.
    g.MSSTGR = g.MSLFGR = g.TLFGR = g.TSTGR = g.TASSIM = 0.0f;
    float RTGROW = 0.0f, PANG = 0.0f;

    const float TAVG = (w.TMAX + w.TMIN) * 0.5f;
    const float EXTCOF = extinctionCoefficient(pop, c.set.ROWSPC);
    d.POTASM = potentialAssimilate("ML", w.SRAD, pop, EXTCOF, g.LAI, co2Factor(c.spe, w.CO2));
    const float TEMFAC = warmAssimilationFactor(0.25f * w.TMIN + 0.75f * w.TMAX, 10.0f);
    // The factors are not multiplied: only the most limiting one counts, so 0.9, 0.6 and 0.8 give
    // 0.6.
    d.ASSIM = std::min({TEMFAC, WSTRS1, n.NSTRS1}) * d.POTASM;
    const float TTFAC = expansionTemperatureFactor(w.TMIN, w.TMAX, p.BASE, c.TFRAC);
    p.DAYTT = std::max(p.DAYTT, 0.0f);

    const int32_t stage = p.STGNUM;
    if (stage >= 1 && stage <= 3) {
        // Early leaves need less heat: the interval is 0.66 of PHINT at the start, 0.80 at two
        // leaves, and reaches the full PHINT at five without a jump.
        const float TIFAC = p.PHYLSM < 5.0f ? 0.66f + 0.068f * p.PHYLSM : 1.0f;
        p.PHYLSM += p.DAYTT / (c.set.PHINT * TIFAC);
        g.LFNUM = p.PHYLSM;
        g.LFCNT = static_cast<int32_t>(g.LFNUM);
    }
    if (stage < 1 || stage > 5) return;

    // The main stem's potential leaf area follows thermal time up to the
    // end of leaf growth; later it stays.
    float PMLA = g.PMLA0;
    const float expansion = std::min({WSTRS2, TTFAC, n.NSTRS2});
    if (stage <= 3) {
        // The day's growth is the step of this curve since yesterday, times the expansion factor:
        // from 100 to 130 cm2 at a factor of 0.5 adds 15 cm2.
        PMLA = (18.0f * std::exp(0.00787f * p.CUMTT) - 18.4f) * k.G1;
        g.MSLAG = expansion * (PMLA - g.PMLA0);
    }

    // A reference, because stages 1, 2 and 5 change the day's assimilate and the potential growth
    // further down must see the changed value.
    float& ASSIM = d.ASSIM;
    switch (stage) {
        case 1:
        case 2: {
            g.MSLFGR = 0.004f * g.MSLAG;
            g.MSSTGR = 0.2f * g.MSLFGR;
            if (p.CUMTT <= 125.0f) {
                if (g.SEEDRS > 0.0f) {
                    ASSIM += g.SEEDRS;
                    if (g.MSLFGR < ASSIM) RTGROW = g.MSLFGR;
                    g.SEEDRS = ASSIM - g.MSLFGR - RTGROW;
                    if (g.SEEDRS < 0.0f) {
                        RTGROW = 0.25f * ASSIM;
                        g.MSLFGR = ASSIM - RTGROW;
                        g.SEEDRS = 0.0f;
                    }
                } else {
                    RTGROW = ASSIM - g.MSSTGR - g.MSLFGR;
                }
                // Roots get at least a quarter; leaf and stem then take 65 and 10 %, and the leaf
                // area is derived again from the reduced leaf mass.
                if (RTGROW < 0.25f * ASSIM) {
                    RTGROW = 0.25f * ASSIM;
                    g.MSLFGR = 0.65f * ASSIM;
                    g.MSSTGR = ASSIM - RTGROW - g.MSLFGR;
                    g.MSLAG = g.MSLFGR / 0.004f;
                }
            } else {
                MLTILR(c, WSTRS2, n.NSTRS2, TTFAC);
            }
            const float demand = g.MSSTGR + g.MSLFGR + g.TLFGR + g.TSTGR;
            g.TASSIM = g.TLFGR + g.TSTGR;
            // Tops may use at most 80 %. A demand of 1.0 g against an ASSIM of 1.0 g scales all
            // four growths by 0.8 and leaves 0.2 g to the roots; both areas are recomputed to keep
            // 0.004 g per cm2.
            if (demand > 0.8f * ASSIM) {
                RTGROW = 0.2f * ASSIM;
                const float scale = 0.8f * ASSIM / demand;
                g.MSSTGR *= scale;
                g.MSLFGR *= scale;
                g.TLFGR *= scale;
                g.TSTGR *= scale;
                g.MSLAG = g.MSLFGR / 0.004f;
                g.TLAGR = g.TLFGR / 0.004f;
            } else {
                RTGROW = ASSIM - demand;
            }
            break;
        }
        case 3: {
            g.MSLFGR = 0.0045f * g.MSLAG;
            RTGROW = 0.15f * ASSIM;
            // Over the last 75 units of the stage the main stem's leaf expansion fades from its
            // full rate to 0.4 of it at P3LEN.
            if (p.STGTT > k.P3LEN - 75.0f) {
                g.MSLAG *= 1.0f - (p.STGTT - k.P3LEN + 75.0f) / 125.0f;
                g.MSLFGR = 0.0045f * g.MSLAG;
            }
            g.MSSTGR = (p.STGTT / k.P3LEN + 0.2f) * g.MSLFGR;
            g.TASSIM = ASSIM - g.MSLFGR - g.MSSTGR - RTGROW;
            const float TM = 0.45f * expansion;
            // Tillers are owed up to 45 % of ASSIM. With 2 g and no stress they get 0.9 g and the
            // roots 0.3 g, so the main stem must fit into 0.8 g, leaf and stem in their former
            // ratio.
            if (g.TASSIM < ASSIM * TM) {
                g.TASSIM = ASSIM * TM;
                const float mainStem = ASSIM - RTGROW - g.TASSIM;
                const float grown = g.MSLFGR + g.MSSTGR;
                g.MSLFGR = grown > 0.0f ? mainStem * g.MSLFGR / grown : 0.0f;
                g.MSSTGR = mainStem - g.MSLFGR;
                g.MSLAG = g.MSLFGR / 0.0045f;
            }
            if (g.TASSIM > 0.0f) MLTILR(c, WSTRS2, n.NSTRS2, TTFAC);
            break;
        }
        case 4: {
            g.MSSTGR = 0.095f * expansion * p.DAYTT;
            RTGROW = (0.25f - 0.15f * std::min(WSTRS1, n.NSTRS1)) * ASSIM;
            g.TASSIM = ASSIM - g.MSSTGR - RTGROW;
            const float TM = 0.5f * expansion;
            // With an ASSIM of 4 g, a DAYTT of 20 and no stress, the stem asks for 1.9 g and the
            // roots take 0.4 g; the 1.7 g left is under half, so tillers get 2 g and the stem 1.6
            // g.
            if (g.TASSIM < ASSIM * TM) {
                g.TASSIM = ASSIM * TM;
                g.MSSTGR = ASSIM - RTGROW - g.TASSIM;
            }
            if (g.TASSIM > 0.0f) MLTILR(c, WSTRS2, n.NSTRS2, TTFAC);
            break;
        }
        case 5: {
            const float limit = std::min(n.NSTRS2, WSTRS2);
            // Assimilation declines as filling proceeds: at P5 an unstressed plant keeps 65 % of
            // it, a fully stressed one 15 %.
            ASSIM *= 1.0f - (0.85f - 0.5f * limit) * p.STGTT / k.P5;
            const float GTF = TAVG < 22.0f ? std::max((TAVG - 7.0f) / 15.0f, 0.0f) : 1.0f;
            g.LFGROW = 0.0f;
            if (p.STGTT <= k.P5) {
                // Unstressed, the rate climbs from PANRAT and meets its cap of 1.75 x PANRAT after
                // 187.5 units; cool days scale it down, to nothing at 7 C.
                PANG = std::min(limit * (1.0f + 0.004f * p.STGTT) * g.PANRAT, 1.75f * g.PANRAT) *
                       GTF;
                RTGROW = (0.3f - 0.28f * std::min(WSTRS1, n.NSTRS1)) * ASSIM;
                g.STGROW = ASSIM - RTGROW - PANG;
                if (g.STGROW < 0.0f) {
                    if (g.STMRES > 0.0f) {
                        // Leaves and stem give up weight to the panicle.
                        g.STMRES += g.STGROW;
                        // A shortfall of 0.5 g takes 0.15 g from the leaves and 0.35 g from the
                        // stem.
                        g.LFGROW = 0.3f * g.STGROW;
                        g.STGROW *= 0.7f;
                    } else {
                        // With no reserve left the panicle can grow only by what the roots leave
                        // of the day's assimilate.
                        PANG = ASSIM - RTGROW;
                        g.STGROW = 0.0f;
                    }
                } else {
                    g.STMRES += g.STGROW * std::min(0.5f + 0.003f * p.STGTT, 1.0f);
                }
            } else {
                // Past P5 the panicle's growth no longer follows PANRAT: it starts at 0.72 g and
                // loses 0.006 g per unit, 0.42 g after 50. Roots get nothing, as RTGROW is still
                // 0.
                PANG = 0.72f - 0.006f * (p.STGTT - k.P5);
                g.STGROW = ASSIM - PANG;
                if (g.STGROW < 0.0f) {
                    g.STGROW = 0.0f;
                    PANG = ASSIM;
                }
            }
            // Called once PANG is final and before the weights are updated, so the pools are
            // reckoned on yesterday's VEGWT.
            if (NITRO != 'N') grainNitrogen(c, PANG);
            break;
        }
        default:
            break;
    }

    // Every day: main stem and tillers, the plant's weights, the potential
    // growth of tops and roots, roots, nitrogen uptake and senescence.
    g.MSAREA += g.MSLAG;
    g.TLAREA += g.TLAGR;
    g.LFAREA = g.MSAREA + g.TLAREA;
    g.MSLFWT += g.MSLFGR;
    g.TLFWT += g.TLFGR;
    g.MSSTWT += g.MSSTGR;
    g.TSTWT += g.TSTGR;
    // Up to stage 4 the totals are rebuilt from main stem and tillers. In stage 5 the parts'
    // masses stand still and the totals change directly, since gains and losses are no longer told
    // apart by part.
    if (stage != 5) {
        g.STGROW = g.MSSTGR + g.TSTGR;
        g.STEMWT = g.MSSTWT + g.TSTWT;
        g.LFGROW = g.MSLFGR + g.TLFGR;
        g.LEAFWT = g.MSLFWT + g.TLFWT;
    } else {
        g.STEMWT += g.STGROW;
        g.PANMAS += PANG;
        g.GRAINW = panicleGrain("ML", g);
        g.LEAFWT += g.LFGROW;
    }
    g.ABVWT = (g.LEAFWT + g.STEMWT + g.PANMAS) * pop;
    d.BIOMAS = 10.0f * g.ABVWT;
    g.VEGWT = g.LEAFWT + g.STEMWT;

    // Keeps the divisions by ASSIM defined on a day without assimilation.
    if (ASSIM == 0.0f) ASSIM = 0.001f;
    d.PTGROW = (1.0f - RTGROW / ASSIM) * d.POTASM;
    d.PRGROW = d.POTASM - d.PTGROW;
    g.TOPFR = 1.0f - RTGROW / ASSIM;
    g.GRORT = RTGROW;
    g.ROOTWT += 0.5f * RTGROW - 0.005f * g.ROOTWT;

    // Has to follow PTGROW and PRGROW, from which the uptake takes its demand.
    if (NITRO != 'N') NUPDAY(st.sim, c);

    // Normal senescence rises through stages 3 to 5.
    const float P45 = k.P4LEN + k.P5;
    // The pieces join: 5 % of the leaf area at the end of stage 3, then one curve over P4LEN + P5
    // through stages 4 and 5 up to 80 %, then a slow linear rise.
    switch (stage) {
        case 3: {
            const float r = p.STGTT / k.P3LEN;
            g.SENNRM = 0.05f * r * r * g.LFAREA;
            break;
        }
        case 4: {
            const float r = p.STGTT / P45;
            g.SENNRM = (0.05f + 0.75f * r * r) * g.LFAREA;
            break;
        }
        case 5: {
            const float r = (p.STGTT + k.P4LEN) / P45;
            g.SENNRM = p.STGTT > k.P5 ? (0.8f + 0.00049f * (p.STGTT - k.P5)) * g.LFAREA
                                      : (0.05f + 0.75f * r * r) * g.LFAREA;
            break;
        }
        default:
            g.SENNRM = 0.0f;
            break;
    }
    // LAI is still yesterday's here, while the leaf area already includes today's growth.
    const Senescence f = senescence(WSTRS1, g.LAI, TAVG, w.TMIN);
    g.SENAR = senescedArea(g.SENAR, g.LFAREA, g.SENNRM,
                           std::min({f.SENW, f.SENL, f.SENT, 0.95f + 0.05f * n.NSTRS2}));
    g.LAI = (g.LFAREA - g.SENAR) * pop * 0.0001f;
    // Tomorrow's expansion is measured from this potential; in stages 4 and 5 the value is
    // unchanged.
    g.PMLA0 = PMLA;
}

}  // namespace cereal
