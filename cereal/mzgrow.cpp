/*
 * Grows a maize plant by one day: stress-limited assimilate and leaf appearance come first, then a
 * stage-specific split among leaf, stem, ear, grain and roots, and finally senescence, the frost
 * check, plant weights and nitrogen uptake. The stage branches hand their result on through
 * RTGROW, SENNRM and the organ weights, which the common steps after the switch turn into
 * potential growth, LAI and totals. Leaf area and leaf weight are tied by a power relation, so a
 * branch that cuts leaf mass also has to derive the area again. Early maturity and crop failure
 * act by changing the phenology's own fields.
 */
#include "cereal/mzgrow.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "cereal/cgrowth.hpp"
#include "cereal/growkit.hpp"
#include "fortio/fortio.hpp"
#include "simframe/output/seasum.hpp"

namespace cereal {

namespace {

void report(fortio::Units& units, const State& st, const std::string& line, std::ostream& screen) {
    simframe::writeOverview(units, st.sim, {true, st.sim.names.OVVEW == 'Y'}, {line}, screen, true);
}

// Grain filling ends today: the stage's thermal time is made complete.
void endFilling(fortio::Units& units, State& st, std::ostream& screen) {
    st.crop.phen.STGTT = st.crop.cof.P5;
    st.crop.day.SLOWDY = 0;
    report(units, st,
           fortio::fmt("(2X,'Crop mature on JD',I4,' due to slowed grain filling')",
                       st.sim.control.DOY),
           screen);
}

// Relative kernel filling rate of the day from its three-hour temperatures
// (periods at 6 C or colder add nothing).
float fillingRate(const State& st) {
    // Each period adds up to an eighth, with the peak at 26 C: a steady 16 C gives 0.75. The curve
    // reaches 0 at 6 C, so the cut-off there makes no jump.
    const simframe::HRDAY& w = st.sim.weather;
    float rate = 0.0f;
    for (const float t : threeHourTemperatures(w.TMIN, w.TMAX, st.crop.TFRAC)) {
        if (t > 6.0f) rate += (1.0f - 0.0025f * (t - 26.0f) * (t - 26.0f)) / 8.0f;
    }
    return rate;
}

// The grain's nitrogen of the day from the vegetative and root pools; on
// the first day of filling the kernels are limited by the nitrogen there.
void grainNitrogen(CerealState& c, float TAVG) {
    CRPGRO& g = c.gro;
    CRPNIT& n = c.nit;
    GRODAY& d = c.day;
    // Grain nitrogen per gram of new grain. With an index of 1 and no water stress it is 0.017 at
    // 20 C; drought or heat raises it through whichever term is larger.
    d.GNPNEW = (0.004f + 0.013f * d.NINDEX) *
               std::max(1.125f - 0.125f * c.stress.WSTRS2, 0.69f + 0.0125f * TAVG);
    float NDEMGR = d.GNPNEW * d.GRGROW;
    // Both concentrations are lifted to their floors first, so neither pool below can come out
    // negative.
    n.ROOTNC = std::max(n.ROOTNC, 0.75f * n.RTNCR);
    n.VEGNC = std::max(n.VEGN / g.VEGWT, n.VEGNMN);
    const float share = 0.15f + 0.25f * d.NINDEX;
    const float NAVTOP = share * (n.VEGNC - n.VEGNMN) * g.VEGWT;
    const float NAVRT = share * (n.ROOTNC - 0.75f * n.RTNCR) * g.ROOTWT;
    const float NAVAIL = NAVTOP + NAVRT;
    // Done before the return on zero demand, so that the kernel number is settled even then. Each
    // kernel needs 0.000589 g: 0.2 g of available nitrogen supports about 339 kernels. Today's
    // GRGROW was computed with the earlier number.
    if (c.stress.STGDYS == 1) {
        g.GRNPLT = std::min(g.GRNPLT * n.NSTRS3, NAVAIL / 0.000589f);
        g.GRNM2 = g.GRNPLT * g.EARM2;
    }
    if (NDEMGR == 0.0f) return;
    moveGrainNitrogen(c, NDEMGR, NAVTOP, NAVRT);
}

}  // namespace

// Works from DECSTG and the present TOPNC; the results are fractions, not percent. The minimum
// falls to 0.45 % at stage 4 and stays there without a jump.
void MZNSTR(CerealState& c) {
    CRPNIT& n = c.nit;
    const CRPPHN& p = c.phen;
    n.TOPNCR = std::exp(1.52f - 0.16f * p.DECSTG) / 100.0f;
    n.TOPNMN = p.DECSTG < 4.0f ? (1.25f - 0.2f * p.DECSTG) / 100.0f : 0.0045f;
    n.RTNCR = 0.0106f;
    float index = std::min(1.0f, nitrogenIndex(n.TOPNCR, n.TOPNC, n.TOPNMN));
    // An index of 0.5 becomes 0.69 here; one below about 0.17 turns negative and is lifted to
    // 0.001 by the next step.
    if (p.STGNUM == 3 || p.STGNUM == 4) index = grainSetIndex(index, 1.8f);
    index = std::max(index, 0.001f);
    c.day.NINDEX = index;
    const float NSTRS2 = std::min(index, 1.0f);
    const float NSTRS3 = index < 0.8f ? std::min(index + 0.2f, 1.0f) : 1.0f;
    // The two lines meet at 0.8 for an index of 0.5; below that assimilation suffers three times
    // as fast.
    const float NSTRS1 = index > 0.5f ? 0.4f * index + 0.6f : 1.2f * index + 0.2f;
    takeNitrogenStress(n, NSTRS1, NSTRS2, NSTRS3);
}

void MZGROW(fortio::Units& units, State& st, std::ostream& screen) {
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

    if (NITRO != 'N' && p.STGNUM < 7) MZNSTR(c);

    // Assimilation.
    const float TAVG = (w.TMAX + w.TMIN) * 0.5f;
    const float EXTCOF = extinctionCoefficient(pop, c.set.ROWSPC);
    d.POTASM = potentialAssimilate("MZ", w.SRAD, pop, EXTCOF, g.LAI, co2Factor(c.spe, w.CO2));
    // The weighted day temperature as a distance from 26 C: a TMIN of 10 and a TMAX of 22 give 19
    // C and a factor of 0.88. At 20 degrees away the factor is 0.
    const float tw = 0.25f * w.TMIN + 0.75f * w.TMAX - 26.0f;
    const float TEMFAC = std::max(0.0f, 1.0f - 0.0025f * tw * tw);
    d.ASSIM = std::min({TEMFAC, WSTRS1, n.NSTRS1}) * d.POTASM;
    p.DAYTT = std::max(p.DAYTT, 0.0f);
    const float ASSIM = d.ASSIM;

    // Leaf appearance.
    float LFDAY = 0.0f;
    if (p.STGNUM >= 1 && p.STGNUM <= 3) {
        // Early leaves appear faster: the interval grows from 0.66 of PHINT to the full PHINT at
        // five.
        const float TIFAC = p.PHYLSM < 5.0f ? 0.66f + 0.068f * p.PHYLSM : 1.0f;
        LFDAY = p.DAYTT / (c.set.PHINT * TIFAC);
        p.PHYLSM += LFDAY;
        g.LFNUM = p.PHYLSM + 1.0f;
        g.LFCNT = static_cast<int32_t>(g.LFNUM);
    }

    float RTGROW = 0.0f;
    switch (p.STGNUM) {
        case 1: {
            d.LAGROW = g.LFNUM < 4.0f ? 4.0f * g.LFNUM * WSTRS2 * LFDAY
                                      : 3.0f * g.LFNUM * g.LFNUM * WSTRS2 * LFDAY;
            g.LFAREA += d.LAGROW;
            // The larger of the two weights is taken, so leaf growth cannot be negative when the
            // area calls for less than the leaves already weigh.
            g.LFGROW = std::max(std::pow(g.LFAREA / 250.0f, 1.25f), g.LEAFWT) - g.LEAFWT;
            RTGROW = ASSIM - g.LFGROW;
            if (RTGROW <= 0.25f * ASSIM) {
                RTGROW = 0.25f * ASSIM;
                // The bracket is zero or negative here, so this draws on the seed: with an ASSIM
                // of 0.2 g and 0.2 g of leaf growth, roots still get 0.05 g and the reserve pays
                // it. Once the reserve is gone, leaves are cut to 75 % and the area follows from
                // their weight.
                g.SEEDRS += ASSIM - g.LFGROW - RTGROW;
                if (g.SEEDRS <= 0.0f) {
                    g.SEEDRS = 0.0f;
                    g.LFGROW = 0.75f * ASSIM;
                    g.LFAREA = 267.0f * std::pow(g.LFGROW + g.LEAFWT, 0.8f);
                }
            }
            g.LEAFWT += g.LFGROW;
            if (g.LFGROW > 0.0f) g.SENNRM = p.STGTT * g.LFAREA / 10000.0f;
            // Senesced area is charged to the leaf weight at 600 cm2 per gram.
            g.LEAFWT -= g.SENNRM / 600.0f;
            break;
        }
        case 2: {
            d.LAGROW = 3.5f * std::min(n.NSTRS2, WSTRS2) * g.LFNUM * g.LFNUM * LFDAY;
            g.LFAREA += d.LAGROW;
            g.LFGROW = std::pow(g.LFAREA / 267.0f, 1.25f) - g.LEAFWT;
            // The powers 1.25 and 0.8 are inverses, so after the cut the area again matches the
            // weight; 267 cm2 stands for 1 g. LEAFWT must still be the old weight here, as the
            // growth is added afterwards.
            if (g.LFGROW >= 0.75f * ASSIM) {
                g.LFGROW = 0.75f * ASSIM;
                g.LFAREA = 267.0f * std::pow(g.LFGROW + g.LEAFWT, 0.8f);
            }
            RTGROW = ASSIM - g.LFGROW;
            g.LEAFWT += g.LFGROW;
            g.SENNRM = p.STGTT * g.LFAREA / 10000.0f;
            g.LEAFWT -= g.SENNRM / 600.0f;
            break;
        }
        case 3: {
            const float EXPFAC = std::min(n.NSTRS2, WSTRS2);
            bool lastLeaves = false;
            if (g.LFNUM < 12.0f) {
                d.LAGROW = 3.5f * EXPFAC * g.LFNUM * g.LFNUM * LFDAY;
            } else if (g.LFNUM < g.LFTOT - 3.0f) {
                d.LAGROW = 595.0f * EXPFAC * LFDAY;
            } else {
                // The last leaves expand ever less; at the first of them
                // (no leaves past LFTOT - 3 yet) the rate is the one before.
                lastLeaves = true;
                const float past = g.LFNUM - g.LFTOT + 3.0f;
                d.LAGROW = past > 0.0f ? 595.0f / std::sqrt(past) * EXPFAC * LFDAY
                                       : 595.0f * EXPFAC * LFDAY;
            }
            // The slope of the relation (area / 267)^1.25 times the day's new area: 1.25 /
            // 267^1.25 is 0.00116.
            g.LFGROW = std::pow(g.LFAREA, 0.25f) * d.LAGROW * 0.00116f;
            const float sinceInitiation = g.LFNUM - g.LFNFI;
            // Stem growth rises with the square of the leaves since LFNFI: at 5 leaves it is 0.46
            // of leaf growth, and past about 7.4 it exceeds it.
            g.STGROW = lastLeaves ? 9.3f * EXPFAC * LFDAY
                                  : g.LFGROW * sinceInitiation * sinceInitiation * 0.0182f;
            RTGROW = ASSIM - g.LFGROW - g.STGROW;
            // When roots would get 8 % or less, they are given 10 % and leaf and stem share 90 %:
            // with an ASSIM of 4 g, wishes of 3 and 2 g become 2.16 and 1.44 g. The test for
            // positive growth also guards the division.
            if (RTGROW <= 0.08f * ASSIM && WSTRS2 > 0.0f &&
                (g.LFGROW > 0.0f || g.STGROW > 0.0f)) {
                const float scale = 0.9f * ASSIM / (g.LFGROW + g.STGROW);
                g.LFGROW *= scale;
                g.STGROW *= scale;
                RTGROW = 0.1f * ASSIM;
            }
            // The area is set from the weight, not by adding LAGROW, and must come before LEAFWT
            // takes up the growth, or that growth would count twice.
            g.LFAREA = 267.0f * std::pow(g.LEAFWT + g.LFGROW, 0.8f);
            g.LEAFWT += g.LFGROW;
            g.SENNRM = g.LFAREA / 1000.0f;
            g.LEAFWT -= g.SENNRM / 600.0f;
            g.STEMWT += g.STGROW;
            break;
        }
        case 4: {
            d.EARGRO = 0.22f * p.DAYTT * std::min(n.NSTRS2, WSTRS2);
            g.STGROW = 0.4f * d.EARGRO;
            RTGROW = ASSIM - g.STGROW - d.EARGRO;
            if (RTGROW < 0.08f * ASSIM && g.STGROW + d.EARGRO > 0.0f) {
                const float scale = 0.92f * ASSIM / (g.STGROW + d.EARGRO);
                d.EARGRO *= scale;
                g.STGROW *= scale;
                RTGROW = 0.1f * ASSIM;
            }
            g.SENNRM = (0.05f + 0.05f * p.STGTT / 200.0f) * g.LFAREA;
            g.LEAFWT -= g.SENNRM / 600.0f;
            g.EARWGT += d.EARGRO;
            g.STEMWT += g.STGROW;
            g.KSETSM += ASSIM;
            ++g.KSETDY;
            break;
        }
        case 5: {
            // At exactly this population the day ends here, without filling, senescence, weights
            // or nitrogen uptake.
            if (pop == 0.01f) return;
            if (ASSIM == 0.0f) {
                // Nothing to fill with: filling ends, the kernels taking
                // the last day's growth.
                endFilling(units, st, screen);
            } else {
                // Rises from 10 % of the leaf area to 70 % at P5, mostly late: halfway it is 17.5
                // %.
                g.SENNRM = (0.1f + 0.6f * std::pow(p.STGTT / k.P5, 3.0f)) * g.LFAREA;
                g.LEAFWT *= 0.999f;
                const float FILRAT = fillingRate(st);
                // With a rate of 0.8, 400 kernels and a G3 of 8 an unstressed plant adds 2.56 g;
                // under full water stress 45 % of that remains.
                d.GRGROW = FILRAT * g.GRNPLT * k.G3 * 0.001f * (0.45f + 0.55f * WSTRS1);
                if (FILRAT <= 0.1f) {
                    // Two slow days in a row end the filling; a single better day sets the count
                    // back to 0.
                    if (++d.SLOWDY >= 2) endFilling(units, st, screen);
                } else {
                    d.SLOWDY = 0;
                }
            }
            RTGROW = 0.0f;
            g.STGROW = ASSIM - d.GRGROW;
            // What the grain leaves over is shared equally by stem and roots; in a deficit the
            // roots get nothing.
            if (g.STGROW >= 0.0f) {
                g.STEMWT += 0.5f * g.STGROW;
                RTGROW = 0.5f * g.STGROW;
            } else {
                // The stem's reserves go to the grain, down to its floor.
                g.STEMWT += g.STGROW;
                if (g.STEMWT <= 1.07f * g.STMMIN) {
                    g.STEMWT += 0.005f * g.LEAFWT;
                    // If the stem would still fall below STMMIN it is held there, and the grain
                    // gets no more than the day's assimilate.
                    if (g.STEMWT < g.STMMIN) {
                        g.STEMWT = g.STMMIN;
                        d.GRGROW = ASSIM;
                    }
                }
            }
            // Follows the corrections to GRGROW, since the nitrogen demand is proportional to it.
            if (NITRO != 'N') grainNitrogen(c, TAVG);
            g.GRAINW += d.GRGROW;
            g.EARWGT += d.GRGROW;
            g.STEMWT = std::min(g.STEMWT, g.STMMAX);
            break;
        }
        default:
            break;
    }

    // Every day: the potential growth of tops and roots, senescence, the
    // frost failure, roots and the plant's weights.
    potentialGrowth(d, RTGROW);

    const Senescence f = senescence(WSTRS1, g.LAI, TAVG, w.TMIN);
    // Counts frost days in succession; one day without frost clears it.
    d.FRSTDY = f.frost ? d.FRSTDY + 1 : 0;
    g.SENAR = senescedArea(g.SENAR, g.LFAREA, g.SENNRM, std::min({f.SENW, f.SENL, f.SENT}));
    g.LAI = (g.LFAREA - g.SENAR) * pop * 0.0001f;
    // The crop fails either on the fifth frost day in a row with no green leaf left, up to stage 4
    // and with more than 4 leaves, or on the tenth in any case. The weights and the uptake below
    // are still done that day.
    if ((g.LFCNT > 4 && g.LAI <= 0.0f && p.STGNUM <= 4 && d.FRSTDY > 4) || d.FRSTDY >= 10) {
        report(units, st, "  Crop failure growth program terminated ", screen);
        p.STGNUM = 6;
    }

    plantWeights(c, RTGROW, g.EARWGT);

    // Comes last because its demand rests on the potential growth worked out above.
    if (NITRO != 'N') NUPDAY(st.sim, c);
}

}  // namespace cereal
