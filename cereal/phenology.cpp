/*
 * Carries a cereal crop through its numbered stages, sown in 7, germinating in 8, emerging in 9,
 * then growing from 1 to maturity in 6. DEVLOP turns the day's weather into thermal time and day
 * length, adds to the running stage's sums and tests whether that stage ends. At an end the date
 * and the mean stresses are stored first, and STGADV then clears the sums, sets the next stage's
 * starting values and moves STGNUM. Both work on the one State, which the growth routines read
 * later the same day, so a stage length set at one change decides the test of later days.
 */
#include "cereal/phenology.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cereal/coldhd.hpp"
#include "cereal/growkit.hpp"
#include "simframe/output/seasum.hpp"

namespace cereal {
namespace {

bool wheatOrBarley(std::string_view crop) {
    return crop == "WH" || crop == "BA";
}
bool sorghumOrMillet(std::string_view crop) {
    return crop == "SG" || crop == "ML";
}

// The stage's average stresses: the stage's sums over its days.
void stageAverages(State& st) {
    // Without a water balance the averages stay as they were, those of nitrogen included.
    if (st.sim.names.WATER == 'N') return;
    CerealState& c = st.crop;
    STGSTR& w = c.stress;
    // Stage 1 goes to slot 0. This must run before STGADV, which moves STGNUM and clears the sums;
    // STGADV also restarts STGDYS at 1, which keeps the divisor above zero.
    const auto k = static_cast<size_t>(c.phen.STGNUM - 1);
    const auto days = static_cast<float>(w.STGDYS);
    w.AVWS1[k] = w.SUMWS1 / days;
    w.AVWS2[k] = w.SUMWS2 / days;
    w.AVNS1[k] = c.nit.SUMNS1 / days;
    w.AVNS2[k] = c.nit.SUMNS2 / days;
}

// The crop fails: it goes to stage 6 with no plants.
enum class Failure { Germination, DeepPlanting, FewGrains };
void fail(fortio::Units& units, State& st, Failure why, std::ostream& screen) {
    CerealState& c = st.crop;
    // The stage is set directly, without STGADV, so no stage length or sum is renewed. The run
    // control grows plants below stage 6 only, so growth stops the same day, and DEVLOP closes the
    // season through its stage 6 case.
    c.phen.STGNUM = 6;
    c.set.PLTPOP = 0;
    c.gro.GRNPLT = 1;
    // Too few grains is raised for wheat and barley only. Their yield is taken per plant, so
    // PLTPOP at 0 already makes it 0 and GRAINW can stay.
    if (why == Failure::FewGrains) {
        c.gro.EARM2 = 0;
    } else {
        c.gro.GRAINW = 0;
    }
    const std::string line =
        why == Failure::Germination
            ? " Crop failure because of lack of germination within 40 days of sowing"
        : why == Failure::DeepPlanting ? "Seed likely ran out of metabolite due to deep planting"
                                       : "Crop failure - Growth program terminated";
    const bool overview = why != Failure::FewGrains && st.sim.names.OVVEW == 'Y';
    simframe::writeOverview(units, st.sim, {true, overview}, {line}, screen, true);
}

// The season's values at maturity.
void maturity(State& st) {
    CerealState& c = st.crop;
    CRPGRO& g = c.gro;
    CRPNIT& n = c.nit;
    CRPSUM& sum = c.sum;
    const std::string& crop = c.set.CROP;
    const float pop = c.set.PLTPOP;
    if (crop == "SG") {
        g.GRAINW = panicleGrain(crop, g);
        // A fifth of the panicle is not grain: its nitrogen, at the tops' concentration, moves
        // from the grain to the vegetative part, so the plant's total is unchanged. STOVN has to
        // be worked out again after it.
        const float moved = 0.2f * g.PANMAS * n.TOPNC;
        n.GRAINN -= moved;
        n.VEGN += moved;
        sum.STOVN = n.VEGN * pop * 10.0f;
    } else if (crop == "ML") {
        g.GRAINW = panicleGrain(crop, g);
    }
    const float bearing = crop == "MZ" ? g.EARM2 : pop;  // plants or ears per m2
    // Grams per plant or ear times number per m2 gives g/m2, and the factor 10 makes it kg/ha: 2 g
    // on 300 plants is 6000 kg/ha.
    sum.YIELD = g.GRAINW * bearing * 10.0f;
    // With no plants the yield is set, but the kernel, stover and grain nitrogen values below keep
    // what they had.
    if (pop == 0.0f) return;
    if (g.GRNPLT <= 0.0f) g.GRNPLT = 1.0f;
    sum.SKERWT = g.GRAINW / g.GRNPLT;
    if (sorghumOrMillet(crop)) g.GRNM2 = g.GRNPLT * pop;
    if (crop == "MZ") g.GRNM2 = g.GRNPLT * g.EARM2;
    sum.STOVWT = g.ABVWT * 10.0f - sum.YIELD;
    if (wheatOrBarley(crop)) {
        // Kernels are taken as at least 0.02 g. The yield stands and the grain number gives way:
        // 4000 kg/ha is 400 g/m2, or 20000 grains of 0.02 g, which is the yield times 5.
        if (sum.SKERWT < 0.02f) {
            sum.SKERWT = 0.02f;
            g.GRNM2 = sum.YIELD * 5.0f;
        }
        sum.GPSM = g.STMM2 > 0.0f ? g.GRNM2 / g.STMM2 : 0.0f;
    }
    sum.KERWMG = 1000.0f * sum.SKERWT;
    // Sorghum kernels are held between 15 and 28 mg at an unchanged grain mass. With 56 g per
    // plant in 1750 grains of 32 mg, the weight becomes 28 mg and the number 2000.
    if (crop == "SG" && (sum.KERWMG < 15.0f || sum.KERWMG > 28.0f)) {
        sum.KERWMG = std::clamp(sum.KERWMG, 15.0f, 28.0f);
        sum.SKERWT = sum.KERWMG / 1000.0f;
        g.GRNPLT = g.GRAINW / sum.SKERWT;
        g.GRNM2 = g.GRNPLT * pop;
    }
    if (st.sim.names.NITRO == 'N') {
        sum.GNP = 0;
        sum.GNUP = 0;
    } else if (g.GRAINW > 0.0f) {
        sum.GNP = 100.0f * n.GRAINN / g.GRAINW;
        sum.GNUP = n.GRAINN * bearing * 10.0f;
    }
    // STOVN was set at the start of the day by DEVLOP, or above for sorghum, so the total is
    // complete only once GNUP is known.
    sum.TOTNUP = sum.GNUP + sum.STOVN;
    c.stress.AVWS1[5] = c.stress.AVWS2[5] = c.stress.AVNS1[5] = c.stress.AVNS2[5] = 0.0f;
}

}  // namespace

float crownTemperature(float T, float snow) {
    const float S = std::min(snow, 15.0f);
    // Frost is damped, and more so under snow: -10 gives -6.05 on bare ground and -2 under 15 cm.
    // The square would grow again beyond 15 cm, hence the cap on S.
    return T < 0.0f ? 2.0f + T * (0.4f + 0.0018f * (S - 15.0f) * (S - 15.0f)) : T;
}

float thermalTime(const ThermalDay& d, const CRPPHN& p, int32_t LFCNT) {
    // The two plain cases come first: a day wholly below the base gives nothing, and a night above
    // the optimum gives the full span between the two.
    if (d.TMAX < p.BASE) return 0.0f;
    if (d.TMIN > p.TOPT) return p.TOPT - p.BASE;
    // STGNUM < 2 means stage 1 alone, since the stages before emergence are numbered 7 to 9.
    if ((p.TYPE == 1 && LFCNT <= 10) || (p.TYPE == 2 && p.STGNUM < 2)) {
        // Near the soil.
        if (std::min(d.snow, 15.0f) > 0.0f) return (d.crownMax + d.crownMin) / 2.0f - p.BASE;
        // W is the share of TMAX in the daytime temperature and rises with radiation. With SRAD
        // 20, TMIN 10 and TMAX 25, W is 0.80, TD 22.0 and TN 15.5, so a base of 8 leaves about
        // 10.7 degree-days.
        const float W = 0.5902f + 0.01061f * d.SRAD;
        float TD = (1.0f - W) * d.TMIN + W * d.TMAX;
        float TN = 0.36354f * d.TMAX + 0.63646f * d.TMIN;
        if (TD < p.BASE) return 0.0f;
        // The night is raised to the base so that a cold night does not take away what the day
        // gave; the day is capped at the optimum.
        TN = std::max(TN, p.BASE);
        TD = std::min(TD, p.TOPT);
        return (TN + TD) / 2.0f - p.BASE;
    }
    if (d.TMIN >= p.BASE && d.TMAX <= p.TOPT) return (d.TMAX + d.TMIN) / 2.0f - p.BASE;
    // The day crosses a limit, so its mean would count hours that are too cold or too hot. A sine
    // through 24 hourly steps (24 x 0.2616667 is about one full turn) is clamped hour by hour
    // instead.
    float sum = 0.0f;
    for (int i = 1; i <= 24; ++i) {
        float T = (d.TMAX + d.TMIN) / 2.0f +
                  (d.TMAX - d.TMIN) / 2.0f * std::sin(0.2616667f * static_cast<float>(i));
        T = std::clamp(T, p.BASE, p.TOPT);
        sum += (T - p.BASE) / 24.0f;
    }
    return sum;
}

float photoperiod(int32_t doy, float SINLAT, float COSLAT) {
    // D is the sun's declination in radians, crossing zero near day 82.
    const float D = 0.4093f * std::sin(0.0172f * (static_cast<float>(doy) - 82.2f));
    // X is the cosine of half the day's hour angle. The 0.1047 lengthens the day: at the equator
    // on day 82, X is about -0.1047 and the result 12.8 h.
    float X = (-std::sin(D) * SINLAT - 0.1047f) / (std::cos(D) * COSLAT);
    // This floor limits the day to about 20 h and, with the test below, keeps X within the range
    // of acos.
    X = std::max(X, -0.87f);
    if (X >= 1.0f) return 0.0f;
    return std::acos(X) * 7.639f;
}

void DEVLOP(fortio::Units& units, State& st, std::ostream& screen) {
    simframe::SimState& s = st.sim;
    CerealState& c = st.crop;
    CRPPHN& p = c.phen;
    CRPGRO& g = c.gro;
    CRPCOF& k = c.cof;
    CRPSUM& sum = c.sum;
    simframe::RUNDAT& r = s.run;
    const std::string& crop = c.set.CROP;
    const bool wb = wheatOrBarley(crop), sgml = sorghumOrMillet(crop);
    const float pop = c.set.PLTPOP;
    const int32_t today = r.CURDAT;
    const char WATER = s.names.WATER;

    // Renewed daily, so a season that is cut short still has stover nitrogen. The total leaves out
    // the grain until maturity() adds it.
    sum.STOVN = c.nit.VEGN * pop * 10.0f;
    sum.TOTNUP = sum.STOVN;

    // The snow store (mm of water) read as cm of fresh snow.
    const float snow = s.layerWater.SNOWST;
    ThermalDay day{s.weather.TMAX, s.weather.TMIN, s.weather.SRAD,
                   crownTemperature(s.weather.TMAX, snow), crownTemperature(s.weather.TMIN, snow),
                   snow};
    c.cld.TEMPCR = (day.crownMax + day.crownMin) / 2.0f;
    p.DAYTT = thermalTime(day, p, g.LFCNT);
    // Today's thermal time is counted before the stage tests, so a stage can end on the day its
    // sum is reached.
    p.STGTT += p.DAYTT;

    if (p.STGNUM == 9 || p.STGNUM <= 2) {
        // Yesterday's length must be saved before the new one replaces it; DAYLCH, the change from
        // day to day, sets barley's PHINT at emergence.
        if (crop == "BA") p.PHOTPV = p.PHOTPD;
        p.PHOTPD = photoperiod(s.control.DOY, p.SINLAT, p.COSLAT);
        const auto& mod = s.envFactors.WMFAC[0];  // day length: additive, factor
        if (s.envFactors.WMOD == 'Y' && (mod[0] != 0.0f || mod[1] != 1.0f)) {
            p.PHOTPD = mod[1] * p.PHOTPD + mod[0];
        }
        if (crop == "BA") p.DAYLCH = p.PHOTPD - p.PHOTPV;
    }

    // The order matters: the date and the averages are filed under the running stage, and STGADV
    // then changes STGNUM and clears the sums. Stages before emergence pass false, as averages are
    // kept for stages 1 to 6.
    const auto stageEnd = [&](bool averages) {
        r.STGDAT[static_cast<size_t>(p.STGNUM - 1)] = today;
        if (averages) stageAverages(st);
        STGADV(st);
    };

    // One call works on one stage. Thermal time beyond a stage's end is carried over by STGADV
    // where it applies, and is tested on the next day.
    switch (p.STGNUM) {
        case 7: {
            r.STGDAT[6] = today;
            p.SOWDAY = 0;
            STGADV(st);
            if (WATER != 'N') {
                const simframe::SOILPR& sp = s.soil;
                float depth = 0.0f;
                // The last layer is the fallback when the seed lies at or below the profile's
                // bottom. Otherwise it is the first layer whose bottom is deeper than the seed:
                // with layers of 5 and 15, a depth of 5 falls in the second.
                p.SEEDLY = std::max(1, sp.NLAYR);
                for (int32_t l = 0; l < sp.NLAYR; ++l) {
                    depth += sp.LAYTHK[static_cast<size_t>(l)];
                    if (depth > c.set.SOWDEP) {
                        p.SEEDLY = l + 1;
                        break;
                    }
                }
            }
            return;
        }
        case 8: {
            bool germinates = WATER == 'N';
            if (!germinates) {
                const simframe::SOILPR& sp = s.soil;
                const auto L = static_cast<size_t>(p.SEEDLY - 1);
                // The last layer stands for the layer below it.
                const size_t below = std::min(L + 1, static_cast<size_t>(std::max(1, sp.NLAYR) - 1));
                // Water above the lower limit around the seed is enough. A drier layer can still
                // be helped from below: 0.01 short here and 0.08 spare beneath give M = -0.0065 +
                // 0.028 = 0.0215, which passes 0.02.
                if (sp.SW[L] > sp.LL[L]) {
                    germinates = true;
                } else {
                    const float M =
                        0.65f * (sp.SW[L] - sp.LL[L]) + 0.35f * (sp.SW[below] - sp.LL[below]);
                    // SOWDAY counts only days with a dry seed layer. Wheat and barley fail on the
                    // 90th, before M is looked at; the other crops go on waiting.
                    ++p.SOWDAY;
                    if (wb && p.SOWDAY >= 90) {
                        fail(units, st, Failure::Germination, screen);
                        return;
                    }
                    germinates = M >= 0.02f;
                }
            }
            if (germinates) {
                p.ANTFLG = 0;
                stageEnd(false);
            }
            return;
        }
        case 9:
            if (wb) {
                s.water.RTDEP += 0.1f * p.DAYTT;
                p.DECSTG = p.EMRGTT > 0.0f ? p.STGTT / p.EMRGTT : 0.0f;
                COLDHD(units, st, screen);
            } else {
                s.water.RTDEP += 0.15f * p.DAYTT;
                ++p.PERDYS;
            }
            if (p.STGTT >= p.EMRGTT) {
                // EMRGTT grows with sowing depth, so this limit is one of depth: about 7.8 for
                // wheat, 6.7 for barley, 16.7 for sorghum and 17.5 for maize and millet. It is
                // tested once the sum is reached, not at sowing.
                if (p.EMRGTT > 150.0f) {
                    fail(units, st, Failure::DeepPlanting, screen);
                    return;
                }
                if (crop == "BA") c.set.PHINT = 77.5f - 232.6f * p.DAYLCH;
                stageEnd(false);
            }
            return;
        case 1:
            if (wb) {
                COLDHD(units, st, screen);
                // A crop killed by frost leaves the stage at once.
                if (p.STGNUM != 1) return;
                // Until VERNF reaches 0.3, PHOTF keeps the 0.01 given at emergence, and the
                // minimum below nearly halts development. After that, a P1D of 0.004 and a 12 h
                // day give 1 - 0.004 x 64 = 0.744.
                if (c.cld.VERNF >= 0.3f) {
                    p.PHOTF = 1.0f - k.P1D * (20.0f - p.PHOTPD) * (20.0f - p.PHOTPD);
                }
                const float rate = std::min(c.cld.VERNF, p.PHOTF) * p.DAYTT;
                if (crop == "WH") {
                    c.cld.DEVSUM += rate;
                    p.DECSTG = 1.0f + c.cld.DEVSUM / 400.0f;
                    // The end scales with PHINT but DECSTG does not: a PHINT of 80 ends the stage
                    // at 337, with DECSTG near 1.84.
                    if (c.cld.DEVSUM > 400.0f * c.set.PHINT / 95.0f) stageEnd(true);
                } else {
                    c.cld.DEVSUM += rate * g.RADDEV;
                    p.DECSTG = 1.0f + c.cld.DEVSUM / 300.0f;
                    if (c.cld.DEVSUM > 300.0f * c.set.PHINT / 75.0f) stageEnd(true);
                }
                return;
            }
            p.DECSTG = (crop == "MZ" ? 1.0f : 2.0f) * p.STGTT / k.P1;
            ++p.PERDYS;
            if (p.STGTT >= k.P1) stageEnd(true);
            return;
        case 2: {
            if (wb) {
                p.DECSTG = 2.0f + p.STGTT / k.P2LEN;
                if (p.STGTT >= k.P2LEN) {
                    sum.XLAI2 = g.LAI;
                    stageEnd(true);
                }
                return;
            }
            p.DECSTG = crop == "MZ" ? 1.0f + 0.5f * p.INDSUM : 2.0f + p.INDSUM;
            ++p.PERDYS;
            float U = p.DAYTT;
            if (crop == "MZ") k.P2O = 12.5f;
            // Days shorter than P2O count as P2O, so the differences below are not negative.
            p.PHOTPD = std::max(p.PHOTPD, k.P2O);
            float R = 0.0f;
            if (crop == "SG") {
                // Progress per degree-day; a longer day lowers it. At or below P2O a fixed rate
                // applies.
                R = p.PHOTPD > k.P2O ? 1.0f / (102.0f + (p.PHOTPD - k.P2O) * k.P2R) : 0.0108696f;
            } else if (crop == "ML") {
                R = p.PHOTPD > k.P2O ? 1.0f / (68.0f + (p.PHOTPD - k.P2O) * k.P2R) : 0.0147059f;
            } else {
                // Maize progresses per day, not per degree-day, hence U = 1. With P2 at 0.5 and a
                // 14.5 h day the rate is 1 / (4 + 1), so induction takes five days.
                R = 1.0f / (4.0f + (p.PHOTPD - k.P2O) * k.P2);
                U = 1.0f;
            }
            p.INDSUM += R * U;
            if (p.INDSUM >= 1.0f) stageEnd(true);
            return;
        }
        case 3:
            ++p.PERDYS;
            p.DECSTG = crop == "MZ" ? 1.5f + 3.0f * p.STGTT / k.P3LEN
                       : wb         ? 3.0f + p.STGTT / k.P3LEN
                                    : 3.0f + 2.0f * p.STGTT / k.P3LEN;
            if (p.STGTT >= k.P3LEN) {
                if (crop == "MZ" || crop == "SG") sum.XLAI = g.LAI;
                if (crop == "ML") sum.XLAIML[0] = g.LAI;
                if (crop == "MZ") sum.ADATE = today;
                stageEnd(true);
            }
            return;
        case 4:
            // Sorghum and millet pass two events here: anthesis at TA and the end of the stage at
            // P4LEN. Anthesis is tested first, so both may fall on one day.
            if (sgml) {
                const float TA = 2.5f * c.set.PHINT + (crop == "ML" ? 50.0f : 30.0f);
                p.DECSTG = 5.0f + p.STGTT / TA;
                // STGADV divides by PERDYS for the grain number, so the count stops at anthesis.
                if (p.STGTT <= TA) ++p.PERDYS;
                if (p.STGTT >= TA && p.ANTFLG == 0) {
                    // The two crops number these events the other way round: anthesis is slot 16
                    // for sorghum and slot 4 for millet, and the end of panicle growth takes the
                    // other one.
                    r.STGDAT[crop == "SG" ? 15 : 3] = today;
                    p.STMPLA = pop > 0.0f ? g.ABVWT / pop : 0.0f;
                    sum.ADATE = today;
                    if (crop == "ML") sum.XLAIML[1] = g.LAI;
                    p.ANTFLG = 1;
                }
                if (p.STGTT >= k.P4LEN) {
                    // Anthesis past the end of the panicle's growth: the
                    // grain stages would start without flowering.
                    if (p.ANTFLG == 0) {
                        // Millet's P4LEN is fixed at 150 while TA is 2.5 x PHINT + 50, so a PHINT
                        // above 40 puts anthesis beyond the stage. Sorghum's P4LEN exceeds TA for
                        // a positive PHINT. The run control ends the season when this is set.
                        st.unreachable = State::Unreachable{"Anthesis", "PHINT"};
                        return;
                    }
                    if (crop == "ML") {
                        r.STGDAT[15] = today;
                        p.DECSTG = 6.0f + 0.5f * (p.STGTT - 50.0f) / (k.P4LEN - 50.0f);
                    } else {
                        r.STGDAT[3] = today;
                    }
                    if (g.GRNPLT <= 0.0f) g.GRNPLT = 1.0f;
                    if (crop == "ML") sum.XLAI = std::max({sum.XLAIML[0], sum.XLAIML[1], g.LAI});
                    // stageEnd is not used, as the dates were written above in slots that depend
                    // on the crop.
                    stageAverages(st);
                    STGADV(st);
                }
                return;
            }
            if (crop == "MZ") {
                p.DECSTG = 4.5f + 5.5f * p.STGTT / (0.95f * k.P5);
                if (p.STGTT >= 170.0f) {
                    // Kernels per plant from the assimilate of the kernel-setting
                    // days; none counted gives no assimilate.
                    const float PS =
                        g.KSETDY > 0
                            ? (g.KSETSM * 1000.0f / static_cast<float>(g.KSETDY)) * 3.4f / 5.0f
                            : 0.0f;
                    // 50 g over 10 days gives PS = 3400, and with G2 = 800 about 428 kernels. The
                    // floor of 51 on the next line keeps the base of the power below positive.
                    g.GRNPLT = std::clamp(k.G2 * PS / 7200.0f + 50.0f, 0.0f, k.G2);
                    g.GRNPLT = std::max(g.GRNPLT, 51.0f);
                    g.EARM2 = pop;
                    // Plants with under 15% of G2 kernels lose ears. With G2 = 800 the limit is
                    // 120, so 60 kernels on 7 plants per m2 leave 7 x 0.5^0.33, about 5.6 ears.
                    if (g.GRNPLT < 0.15f * k.G2) {
                        g.EARM2 = pop > 15.0f
                                      ? pop * std::pow((g.GRNPLT - 50.0f) / (k.G2 - 50.0f), 0.33f)
                                      : pop * std::pow(g.GRNPLT / (0.15f * k.G2), 0.33f);
                    }
                    g.EARM2 = std::max(g.EARM2, 0.0f);
                    g.GRNM2 = g.EARM2 * g.GRNPLT;
                    stageEnd(true);
                }
                return;
            }
            // The date is overwritten daily until the sum passes the limit, so the last such day
            // remains as anthesis.
            if (p.STGTT <= (crop == "BA" ? 60.0f : 80.0f)) sum.ADATE = today;
            p.DECSTG = 4.0f + p.STGTT / k.P4LEN;
            if (p.STGTT >= k.P4LEN) {
                g.GRNPLT = g.STEMWT * k.G1;
                g.GRNM2 = g.GRNPLT * pop;
                // Tested before stageEnd, so a failed crop gets no date for this stage and STGADV
                // sets no first grain mass.
                if (g.GRNM2 < 100.0f) {
                    fail(units, st, Failure::FewGrains, screen);
                    return;
                }
                stageEnd(true);
            }
            return;
        case 5:
            if (crop == "MZ") {
                p.DECSTG = 4.5f + 5.5f * p.STGTT / k.P5;
                // Maize leaves at 95% of P5 and runs the remainder in stage 6, with STGTT going on
                // unbroken.
                if (p.STGTT >= 0.95f * k.P5) {
                    stageAverages(st);
                    STGADV(st);
                }
            } else if (wb) {
                p.DECSTG = 5.0f + p.STGTT / k.P5;
                // A crop without plants ends the stage at once, with its yield values cleared.
                if (pop <= 0.0f) {
                    sum.YIELD = 0, g.GRAINW = 0, sum.GNUP = 0, sum.STOVWT = 0, sum.TOTNUP = 0;
                }
                if (pop <= 0.0f || p.STGTT >= k.P5) {
                    stageAverages(st);
                    STGADV(st);
                }
            } else {
                p.DECSTG = 6.5f + 2.5f * p.STGTT / k.P5;
                // Past P5 sorghum is done. Millet first marks the end of its main stem's filling,
                // then needs 90 degree-days more for the tillers and ends on the second day beyond
                // that, as STG5DY counts only those days.
                if (p.STGTT < k.P5) return;
                if (crop == "SG") {
                    stageAverages(st);
                    STGADV(st);
                } else if (p.MSFILL == 0) {
                    p.MSFILL = 1;
                    r.STGDAT[16] = today;
                } else if (p.STGTT >= k.P5 + 90.0f && ++p.STG5DY >= 2) {
                    stageEnd(true);
                }
            }
            return;
        case 6: {
            bool mature = false;
            if (crop == "MZ") {
                // A day with under 2 degree-days ends filling early: raising the sum to P5 makes
                // the next test pass.
                if (p.DAYTT < 2.0f) p.STGTT = k.P5;
                mature = p.STGTT >= k.P5;
            } else if (crop == "WH") {
                mature = true;
            } else {
                mature = p.DAYTT >= 2.0f && p.STGTT >= 2.0f;
            }
            if (!mature) return;
            r.STGDAT[5] = today;
            p.ANTFLG = 0;
            r.HMTDAT = today;
            maturity(st);
            stageAverages(st);
            // This brings STGNUM back to 7, and the run control then stops calling DEVLOP except
            // on a planting date.
            STGADV(st);
            return;
        }
        default:
            return;
    }
}

// Works from the stage that is ending: it closes the stress sums, sets the next stage's values in
// the switch, then moves STGNUM. Dates and averages must be stored by the caller beforehand.
void STGADV(State& st) {
    simframe::SimState& s = st.sim;
    CerealState& c = st.crop;
    CRPPHN& p = c.phen;
    CRPGRO& g = c.gro;
    CRPNIT& n = c.nit;
    CRPCOF& k = c.cof;
    STGSTR& w = c.stress;
    const std::string& crop = c.set.CROP;
    const bool wb = wheatOrBarley(crop), sgml = sorghumOrMillet(crop);
    const float pop = c.set.PLTPOP;
    const float PHINT = c.set.PHINT;
    const char WATER = s.names.WATER, NITRO = s.names.NITRO;

    // The mean stress is saved before its sum is cleared; millet's panicle mass in case 4 takes
    // it.
    if (WATER != 'N' && w.STGDYS > 0) n.SWSTG = w.SUMWS1 / static_cast<float>(w.STGDYS);
    n.SUMNS1 = n.SUMNS2 = w.SUMWS1 = w.SUMWS2 = 0.0f;
    w.STGDYS = 1;

    const int32_t ended = p.STGNUM;
    switch (ended) {
        case 1:
            p.INDSUM = 0;
            p.STMPL3 = p.STMPLA = 0.1f;
            // The other crops are not reset here: their STGTT runs on through stage 2, so the
            // lengths set in case 2 rest on thermal time since emergence.
            if (wb) {
                p.STGTT = crop == "BA" ? p.DAYTT : 0.0f;
                k.P2LEN = crop == "BA" ? 225.0f : 3.0f * PHINT;
                // Tillers are capped at 1000 per m2: 400 plants may have at most 2.5 each.
                if (p.TILN * pop > 1000.0f) p.TILN = 1000.0f / pop;
            }
            break;
        case 2:
            if (wb) {
                k.P3LEN = crop == "BA" ? 150.0f : 2.0f * PHINT;
                // Only the excess is carried on: an end at 285 reached with 292 starts the next
                // stage at 7.
                p.STGTT -= k.P2LEN;
                g.LFGROW = 0;
                g.GREENA = g.LFAREA - g.SENAR;
                break;
            }
            g.LFTOT = p.CUMTT / 35.0f + 6.0f;
            p.STMPL3 = pop > 0.0f ? g.ABVWT / pop : 0.0f;
            g.LFNFI = p.STGTT / 43.0f;
            if (crop == "SG") {
                k.P3LEN = 6.5f * PHINT + 0.25f * p.STGTT;
                k.P4LEN = 4.0f * PHINT + 38.0f;
                // Sorghum's grain number counts days from here to anthesis, while millet's counts
                // them from emergence.
                p.PERDYS = 0;
            } else if (crop == "ML") {
                k.P3LEN = 0.135f * p.STGTT + 370.0f;
                k.P4LEN = 150.0f;
                p.STGTT = p.DAYTT;
            }
            if (sgml) {
                g.LFAR0 = g.LFAREA;
                g.RADSUM = 0;
                g.RADDYS = 0;
            }
            if (crop == "MZ") {
                // With STGTT 300 and PHINT 40 there are 300 / 20 + 5 = 20 leaves and P3LEN is 18 x
                // 40 + 96 - 300 = 516. Both need the old sum, so STGTT is cleared after them.
                g.LFTOT = std::trunc(p.STGTT / (0.5f * PHINT) + 5.0f);
                k.P3LEN = (g.LFTOT - 2.0f) * PHINT + 96.0f - p.STGTT;
                g.LFNFI = g.LFNUM;
            }
            if (crop == "MZ" || crop == "SG") p.STGTT = 0;
            break;
        case 3:
            p.STGTT -= k.P3LEN;
            if (wb) {
                k.P4LEN = 200.0f;
                g.STMMIN = g.STEMWT;
                g.GREENA = g.LFAREA - g.SENAR;
                break;
            }
            if (crop == "MZ") {
                // The ear is taken out of the stem, so their sum is kept: a stem of 60 g gives
                // 10.02 g of ear and keeps 49.98 g.
                g.EARWGT = 0.167f * g.STEMWT;
                g.STEMWT -= g.EARWGT;
                g.STMMIN = 0.85f * g.STEMWT;
                g.KSETSM = 0;
                g.KSETDY = 0;
                g.LFAR0 = g.LFAREA;
            } else {
                g.PANRAT = 0;
                g.MSLAG = 0;
                // Tillering falls with density: 1 at 2 plants per m2 and about 0.30 at 10.
                g.TILEFF = std::exp(-0.15f * (pop - 2.0f));
                if (crop == "ML") g.STMMIN = g.STEMWT;
            }
            g.TOPFR = 1.0f;
            break;
        case 4:
            n.VEGNC = n.TOPNC;
            n.VEGNMN = n.TOPNMN;
            p.STG5DY = 0;
            if (wb) {
                g.GREENA = g.LFAREA - g.SENAR;
                // The first grain mass comes out of the stem, but not below STMMIN. With 100
                // grains, a stem of 1.0 and a minimum of 0.8, the 0.35 asked for is cut to 0.2 and
                // the stem stays at 0.8.
                g.GRAINW = 0.0035f * g.GRNPLT;
                g.STEMWT -= g.GRAINW;
                if (g.STEMWT < g.STMMIN) {
                    g.GRAINW = std::max(0.0f, g.STEMWT + g.GRAINW - g.STMMIN);
                    g.STEMWT = g.STMMIN;
                }
                p.STGTT -= k.P4LEN;
            } else if (crop == "MZ") {
                g.STMMAX = g.STEMWT;
            } else if (crop == "SG") {
                const float K = 0.05f * k.G2;
                g.PANMAS = g.STEMWT * K;
                // The panicle's nitrogen is moved from VEGN, not added.
                n.GRAINN = g.PANMAS * n.TOPNCR;
                n.VEGN -= n.GRAINN;
                g.VEGWT -= g.PANMAS;
                g.STMMIN = 0.8f * g.STEMWT;
                g.LFMIN = 0.95f * g.LEAFWT;
                g.STMMAX = g.STEMWT;
                g.PANRAT = g.PANMAS * K;
                g.GRNPLT = p.PERDYS > 0
                               ? 1340.0f * (p.STMPLA - p.STMPL3) / static_cast<float>(p.PERDYS)
                               : 0.0f;
                p.STGTT -= k.P4LEN;
            } else if (crop == "ML") {
                g.TLAGR = g.TLFGR = g.TSTGR = g.TASSIM = 0;
                if (WATER == 'N') n.SWSTG = 0;
                // Water stress in the stage just ended can take up to half: 60 g of stem and leaf,
                // SWSTG 0.4 and G4 1 give 7.2 g. SWSTG is zeroed above when no water balance
                // exists to set it.
                g.PANMAS = (g.STEMWT + g.LEAFWT) * (1.0f - 0.5f * n.SWSTG) * k.G4 * 0.15f;
                g.PANMS0 = g.PANMAS;
                g.STEMWT -= g.PANMAS;
                g.PANRAT = g.STMRES = 0.15f * g.PANMAS;
                p.MSFILL = 0;
                g.GRNPLT =
                    p.PERDYS > 0 ? 3130.0f * p.STMPLA / static_cast<float>(p.PERDYS) : 0.0f;
                p.STGTT -= k.P4LEN;
            }
            break;
        case 5:
            if (wb) g.LAI = 0;
            break;
        case 6:
            p.CUMTT = 0;
            p.DAYTT = 0;
            break;
        case 7:
            s.water.RTDEP = c.set.SOWDEP;
            if (!wb) p.STGTT = 0;
            break;
        case 8:
            p.CUMTT = 0;
            n.NSTRS1 = n.NSTRS2 = 1.0f;
            p.STGTT = 0;
            // Thermal time from germination to emergence: at depth 5 it is 121 for wheat and 75
            // for maize.
            p.EMRGTT = crop == "SG"   ? 6.0f * c.set.SOWDEP + 50.0f
                       : crop == "WH" ? 10.2f * c.set.SOWDEP + 70.0f
                       : crop == "BA" ? 10.4f * c.set.SOWDEP + 80.0f
                                      : 6.0f * c.set.SOWDEP + 45.0f;
            if (wb) c.cld.VERNF = c.cld.VERNDY = 0;
            break;
        case 9:
            p.STGTT -= p.EMRGTT;
            g.STGROW = g.GRAINW = g.SENAR = g.GRORT = g.LFGROW = 0;
            p.TILN = 1;
            if (wb) {
                // Only the part of the day after emergence counts as growth, and the run control
                // adds this DAYTT to CUMTT.
                p.DAYTT = p.STGTT;
                c.cld.DEVSUM = 0;
                p.PHOTF = 0.01f;
                g.LFCNT = 0;
                g.LAI = pop * (crop == "BA" ? 0.0004f : 0.000004f);
                g.LFAREA = 0.04f;
                g.LEAFWT = 0.00034f;
                g.SEEDRS = 0.012f;
                g.STEMWT = 0;
                g.VEGWT = g.ROOTWT = 0.5f * g.SEEDRS;
                g.ABVWT = 0;
                p.PHYLSM = 0;
                p.TILMAS = 0.01f;
                g.STMM2 = pop;
                g.LFCFLG = 1;
                g.LFATAB[0] = 0;
            } else {
                g.SENNRM = 0;
                g.LFTOT = 30;
                g.LFCNT = 1;
                g.GMPRAT = 1;
                if (crop == "MZ") {
                    p.PHYLSM = 0.514f;
                    g.LFAREA = 1;
                    g.SEEDRS = g.LEAFWT = g.STEMWT = g.ROOTWT = 0.2f;
                    g.EARWGT = 0;
                    g.VEGWT = 0.4f;
                } else {
                    p.CUMTT -= p.EMRGTT;
                    g.STMM2 = 1;
                    g.LFAREA = 0.5f;
                    g.LEAFWT = 0.01f;
                    g.STEMWT = g.ROOTWT = 0.006f;
                    g.PANMAS = 0;
                    g.MCPOT = 0.5f;
                    g.TLPOT = 0;
                    g.RADSUM = 0;
                    g.RADDYS = 0;
                    g.MSAREA = g.TLAREA = 0.5f;
                    g.MSLFWT = 0.01f;
                    g.TLFWT = 0.005f;
                    g.MSSTWT = 0.006f;
                    g.TSTWT = 0.001f;
                    g.MSLAG = g.TLAGR = g.MSLFGR = g.TLFGR = g.MSSTGR = g.TSTGR = g.TASSIM = 0;
                    p.PHYLSM = p.STGTT / PHINT;
                    if (crop == "SG") {
                        g.VEGWT = 0.016f;
                        g.SEEDRS = 0.02f;
                        g.GMPRAT = 0.13f + 0.003f * k.G1;
                    } else {
                        p.PERDYS = 0;
                        g.VEGWT = g.LEAFWT;
                        g.SEEDRS = 0.006f;
                        g.PMLA0 = g.TCPOT = 0.5f;
                    }
                }
                // Leaf area per plant in cm2 times plants per m2, with 0.0001 turning cm2 into m2.
                g.LAI = pop * g.LFAREA * 0.0001f;
                g.ABVWT = g.VEGWT;
            }
            break;
        default:
            break;
    }
    p.STGNUM = ended == 9 ? 1 : ended + 1;
    if (ended != 9) return;

    // Emergence: the first roots and the plant's nitrogen.
    if (WATER == 'N') return;
    simframe::SOILPR& sp = s.soil;
    simframe::WBSTAT& wbs = s.water;
    const float perLayer = (wb ? 0.0024f : 0.2f) * pop;
    float depth = 0.0f;
    bool below = false;
    for (size_t l = 0; l < static_cast<size_t>(simframe::kMaxLayers); ++l) {
        if (below || static_cast<int32_t>(l) >= sp.NLAYR) {
            wbs.RTLDEN[l] = 0;
            continue;
        }
        const float thick = sp.LAYTHK[l];
        depth += thick;
        wbs.RTLDEN[l] = perLayer / thick;
        // The layer holding the root tip gets a share: with layers of 10 and 10 and roots to 14,
        // the second keeps 0.4. Deeper layers, and slots past NLAYR, are set to 0.
        if (depth > wbs.RTDEP) {
            wbs.RTLDEN[l] *= 1.0f - (depth - wbs.RTDEP) / thick;
            below = true;
        }
    }
    sp.LAYUPT.fill(0.0f);
    if (NITRO == 'N') return;
    if (sgml) {
        n.ROOTNC = 0.025f, n.TOPNC = 0.05f;
    } else if (wb) {
        n.ROOTNC = 0.045f, n.TOPNC = 0.045f;
    } else {
        n.ROOTNC = 0.022f, n.TOPNC = 0.044f;
    }
    // These contents use the masses set in case 9, so they must follow the switch.
    n.GRAINN = 0;
    n.ROOTN = n.ROOTNC * g.ROOTWT;
    n.VEGN = g.VEGWT * n.TOPNC;
}

}  // namespace cereal
