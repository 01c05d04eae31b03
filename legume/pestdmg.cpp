/*
 * Turns field observations of pests into damage to the crop, day by day. PSTLVL interpolates a
 * level for each observed column, and PSTRAT multiplies the levels by coupling coefficients and
 * sorts the results into the rates of PESTDM. PODDMG, VEGDMG and RTDMG then apply those rates to
 * pods, leaves and stems, and roots, cutting some of them in place to what the plant holds.
 * Consumption couplings in PSTRAT also read the class totals that the last PODDMG call left in
 * PESTDM. Daily losses and season sums are kept side by side there.
 */
#include "legume/pestdmg.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "simframe/core/small.hpp"

namespace legume {
namespace {

using simframe::PESTPR;
using simframe::PESTTB;

// The pod classes: seeds set without seed mass yet (S), mature (M) and
// filling (L); arrays of the three classes are in this order.
enum PodClass : size_t { kS = 0, kM = 1, kL = 2 };

// The class of a class-coded coupling ("SDNS", "SHML" ...).
std::optional<size_t> podClass(char letter) {
    switch (letter) {
        case 'S':
            return kS;
        case 'M':
            return kM;
        case 'L':
            return kL;
        default:
            return std::nullopt;
    }
}

// Plants killed: the day's kill rises to at most 100 %; the tissue of the
// plants killed goes with them, counted once however many couplings kill.
void killPlants(PESTDM& d, float percent) {
    // Only the part below the cap is passed on: with 80 % already killed, another 30 adds 20 to
    // each tissue, not 30.
    const float before = d.PLKLP;
    d.PLKLP = std::min(d.PLKLP + percent, 100.0f);
    const float added = d.PLKLP - before;
    d.LMDPCT += added;
    d.SMDPCT += added;
    d.RMDPCT += added;
    for (size_t c = 0; c < 3; ++c) {
        d.SDPCT[c] += added;
        d.SHPCT[c] += added;
    }
}

// An amount rate (types 1 and 4) for a coupling code.
void addAmount(const std::string& code, float a, const PLSTAT& p, PESTDM& d) {
    if (code == "LAD") {
        d.LADAMT += a;
    } else if (code == "LMD") {
        d.LMDAMT += a;
    } else if (code == "SMD") {
        d.SMDAMT += a;
    } else if (code == "RMD") {
        d.RMDAMT += a;
    } else if (code == "RLV") {
        d.RLVAMT += a;
    } else if (code == "RLF") {
        d.RLFAMT += a;
    } else if (code == "VSTG") {
        d.VSTAMT += a;
    } else if (code == "PDLA") {
        d.PDLFA += a;
    } else if (code == "ASM") {
        d.ASMAMT += a;
    } else if (code == "WPD") {
        d.PLKILL = a;
        // A count of plants becomes a percentage of the stand, 2 of 40 being 5 %; an empty stand
        // loses nothing.
        killPlants(d, p.PLTPOP > 0 ? a * 100.0f / p.PLTPOP : 0.0f);
    } else if (code.size() == 4) {
        const auto c = podClass(code[3]);
        if (!c) return;
        const std::string kind = code.substr(0, 3);
        if (kind == "SDN") d.SDNAMT[*c] += a;
        if (kind == "SDM") d.SDMAMT[*c] += a;
        if (kind == "SHN") d.SHNAMT[*c] += a;
        if (kind == "SHM") d.SHMAMT[*c] += a;
    }
}

// A percentage rate (type 3).
void addPercent(const std::string& code, float r, PESTDM& d) {
    if (code == "LAD") {
        d.LADPCT += r;
    } else if (code == "LMD") {
        d.LMDPCT += r;
    } else if (code == "SMD") {
        d.SMDPCT += r;
    } else if (code == "RMD") {
        d.RMDPCT += r;
    } else if (code == "RLV") {
        d.RLVPCT += r;
    } else if (code == "RLF") {
        d.RLFPCT += r;
    } else if (code == "VSTG") {
        d.VSTPCT += r;
    } else if (code == "PDLA") {
        d.PDLFP += r;
    } else if (code == "ASM") {
        d.ASMPCT += r;
    } else if (code == "PPDN") {
        for (size_t c = 0; c < 3; ++c) {
            d.SDPCT[c] += r;
            d.SHPCT[c] += r;
        }
    } else if (code == "WPD") {
        killPlants(d, r);
    } else if (code.size() == 4) {
        const auto c = podClass(code[3]);
        if (!c) return;
        const std::string kind = code.substr(0, 3);
        // Number and mass share one percentage, because the percentage pass in PODDMG takes the
        // same share of both.
        if (kind == "SDN" || kind == "SDM") d.SDPCT[*c] += r;
        if (kind == "SHN" || kind == "SHM") d.SHPCT[*c] += r;
    }
}

// A share of the season's production (type 2).
void addShare(const std::string& code, float r, PESTDM& d) {
    // Both codes end in one sum; VEGDMG holds this one against all leaf produced, and NLFSHR
    // against production less senescence.
    if (code == "LAD" || code == "LMD") d.LFSHR += r;
    if (code == "LAID1" || code == "LMD1") d.NLFSHR += r;
    if (code == "SMD") d.STSHR += r;
}

// The amount a consumption coupling (type 4) eats from; 0 for a code
// without one.
float reference(const std::string& code, const PLSTAT& p, const PESTDM& d) {
    // Leaf mass times area per mass, with 10000 cm2 to the m2: 200 g at 300 cm2/g is an area index
    // of 6.
    if (code == "LAD") return p.LEAFMS * p.SLA / 10000.0f;
    if (code == "LMD") return p.LEAFMS;
    if (code == "SMD") return p.STEMMS;
    if (code == "RMD") return p.ROOTMS;
    if (code == "VSTG") return p.NODNUM;
    if (code.size() == 4) {
        const auto c = podClass(code[3]);
        if (!c) return 0.0f;
        const std::string kind = code.substr(0, 3);
        // These totals are the ones counted before damage in the latest PODDMG call; they are zero
        // while there are no cohorts.
        if (kind == "SDN") return d.CLSSDN[*c];
        if (kind == "SDM") return d.CLSSDM[*c];
        if (kind == "SHN") return d.CLSPDN[*c];
        if (kind == "SHM") return d.CLSSHM[*c];
    }
    return 0.0f;
}

}  // namespace

void PSTLVL(int32_t DAP, const PESTPR& obs, PESTOB& lv) {
    // The level is carried from day to day, so it is restarted here, and the function has to run
    // once for each day after that: a skipped or repeated day would shift the line.
    if (DAP <= 1) {
        lv.PLEVEL.fill(0.0f);
        lv.pointer.fill(1);
    }
    for (size_t k = 0; k < static_cast<size_t>(PESTPR::kColumns); ++k) {
        const auto& days = obs.OBSDAP[k];
        const auto& vals = obs.OBSVAL[k];
        // Slot m (from 1); past the last slot there is no observation.
        const auto dayAt = [&days](int32_t m) {
            return m >= 1 && m <= PESTPR::kDays ? days[static_cast<size_t>(m - 1)] : 0;
        };
        const auto valAt = [&vals](int32_t m) {
            return m >= 1 && m <= PESTPR::kDays ? vals[static_cast<size_t>(m - 1)] : 0.0f;
        };
        int32_t& p = lv.pointer[k];
        float& level = lv.PLEVEL[k];
        // The pointer names the observation being approached and moves at most one slot a call. A
        // day of 0 marks an empty slot and stops it.
        if (DAP > dayAt(p) && dayAt(p) != 0) ++p;
        if (DAP < dayAt(1)) {
            level = 0;
        } else if (DAP == dayAt(1)) {
            // The first observation sets the level outright, as there is no earlier point to
            // interpolate from; the pointer then moves on to the second.
            level = valAt(p);
            ++p;
        } else if (dayAt(p) >= DAP && p >= 2 && dayAt(p) > dayAt(p - 1)) {
            // The day's step along the line between the observations before
            // and after today.
            level += (valAt(p) - valAt(p - 1)) / static_cast<float>(dayAt(p) - dayAt(p - 1));
        } else {
            // Past the last observation the level drops to zero instead of holding its last value.
            level = 0;
        }
    }
}

void PSTRAT(const PESTTB& table, const PESTPR& obs, const PESTOB& lv, const PLSTAT& p, PESTDM& d) {
    // Rates are summed over pests and couplings, so each call must start from zero. Season sums
    // such as PLKSUM are left alone.
    d.LADAMT = d.LADPCT = d.LFSHR = 0;
    d.LMDAMT = d.LMDPCT = d.NLFSHR = 0;
    d.SMDAMT = d.SMDPCT = d.STSHR = 0;
    d.RMDAMT = d.RMDPCT = 0;
    d.RLVAMT = d.RLVPCT = d.RLFAMT = d.RLFPCT = 0;
    d.SDNAMT.fill(0.0f);
    d.SDMAMT.fill(0.0f);
    d.SDPCT.fill(0.0f);
    d.SHNAMT.fill(0.0f);
    d.SHMAMT.fill(0.0f);
    d.SHPCT.fill(0.0f);
    d.VSTAMT = d.VSTPCT = 0;
    d.PLKILL = d.PDLFA = d.PDLFP = 0;
    d.ASMAMT = d.ASMPCT = 0;
    d.PLKLP = 0;
    d.DSHNO = 0;

    for (int32_t n = 1; n <= std::min(table.NPEST, PESTTB::kPests); ++n) {
        const auto i = static_cast<size_t>(n - 1);
        const int32_t type = table.PSTTYP[i];
        float carried = 0;  // demand passed on to the next coupling (type 4)
        for (size_t j = 0; j < static_cast<size_t>(PESTTB::kCouplings); ++j) {
            // The observed column of the pest: the last one of its code that
            // holds observations of the run's treatment (a later header may
            // carry the code for other treatments only), else the last one.
            int32_t k = -1, observed = -1;
            for (int32_t c = 0; c < std::min(obs.NCOL, PESTPR::kColumns); ++c) {
                if (obs.OBSCOD[static_cast<size_t>(c)] != table.PSTCOD[i]) continue;
                k = c;
                if (obs.OBSDAP[static_cast<size_t>(c)][0] != 0) observed = c;
            }
            if (observed >= 0) k = observed;
            // Without a column for its code the pest does no damage.
            if (k < 0) continue;
            if (type <= 0 || type > 4) break;
            const float L = lv.PLEVEL[static_cast<size_t>(k)];
            const float cof = table.CPLCOF[i][j];
            const float r = cof * L;
            const std::string code = simframe::rtrim(table.CPLCOD[i][j]);
            if (type == 1) {
                addAmount(code, r, p, d);
            } else if (type == 2) {
                addShare(code, r, d);
            } else if (type == 3) {
                addPercent(code, r, d);
            } else {
                if (L < 0.0001f || code == "xxxxx") continue;
                const float S = reference(code, p, d);
                // The couplings of a consuming pest form an order of preference: the first gets
                // the full demand, the later ones what the earlier could not meet.
                const float D = j == 0 ? r : carried;
                const bool single = j == 0 && simframe::rtrim(table.CPLCOD[i][1]) == "xxxxx";
                float a;
                if (single) {
                    // Intake levels off as demand nears the supply and cannot exceed it: a demand
                    // of 5 on a supply of 10 takes about 3.93.
                    a = S > 0 ? S * (1.0f - std::exp(-D / S)) : 0.0f;
                } else {
                    // A supply of practically nothing is taken whole, which avoids dividing by
                    // zero and passes on nearly all the demand.
                    a = S > 0.0001f ? S * (1.0f - std::exp(-D / S)) : S;
                    // The unmet demand in the units of the next coupling.
                    carried = j + 1 < static_cast<size_t>(PESTTB::kCouplings) && cof != 0
                                  ? table.CPLCOF[i][j + 1] * (D - a) / cof
                                  : 0.0f;
                }
                addAmount(code, a, p, d);
            }
        }
    }
    // Added once after all pests, so the season's sum takes the day's capped kill.
    d.PLKSUM += d.PLKLP;
}

void PODDMG(const simframe::RUNDAT& r, PLSTAT& p, PESTDM& d) {
    // Cleared before the early return, so that consumption couplings find no pods when there are
    // no cohorts.
    d.CLSSDN.fill(0.0f);
    d.CLSSDM.fill(0.0f);
    d.CLSPDN.fill(0.0f);
    d.CLSSHM.fill(0.0f);
    if (r.DAS - r.PEGDAS < 1) return;
    const size_t n = std::min(static_cast<size_t>(r.DAS - r.PEGDAS), PLSTAT::kCohorts);
    // The entry just after the youngest cohort, held inside the array; a cohort's age is its
    // distance from this value.
    const float today = p.RPTPEG[std::min(n, PLSTAT::kRepDays - 1)];
    const float ph8 = p.PHDUR[7];
    const float sedlag = p.SEDLAG, podlag = p.PODLAG;
    const auto age = [&p, today](size_t j) { return today - p.RPTPEG[j]; };

    // Class counting, before any of today's damage.
    for (size_t j = 0; j < n; ++j) {
        const float A = age(j);
        const auto add = [&](size_t c) {
            d.CLSSDN[c] += p.SDNCOH[j];
            d.CLSSDM[c] += p.SDMCOH[j];
            d.CLSPDN[c] += p.PDNCOH[j];
            d.CLSSHM[c] += p.SHMCOH[j];
        };
        // A cohort is placed by seed mass for S but by age for L and M, and one aged exactly ph8
        // falls in neither L nor M.
        if (p.SDMCOH[j] == 0 && p.SDNCOH[j] > 0) add(kS);
        if (p.SDMCOH[j] > 0 && sedlag <= A && A < ph8) add(kL);
        if (A > ph8) add(kM);
    }
    for (auto* a : {&d.CLSSDN, &d.CLSSDM, &d.CLSPDN, &d.CLSSHM}) {
        for (float& v : *a) v = std::max(v, 0.0f);
    }

    // The order counts when a cohort passes two tests, as one without seed mass but of L age does
    // in the seed passes: the second share is taken from what the first left, so 50 % twice
    // removes 75 %.
    constexpr std::array<size_t, 3> kOrder{kS, kL, kM};
    const auto runs = [](const std::array<float, 3>& rates) {
        return std::any_of(rates.begin(), rates.end(), [](float v) { return v > 0.001f; });
    };
    // The cut amounts are written back to PESTDM, so later readers see the limited rates.
    const auto cut = [](std::array<float, 3>& rates, const std::array<float, 3>& caps) {
        for (size_t c = 0; c < 3; ++c) rates[c] = std::min(rates[c], caps[c]);
    };
    const auto floorSeeds = [&p](size_t j) {
        // Percentages of several pests add up and can pass 100, which would leave a cohort
        // negative.
        p.SDMCOH[j] = std::max(p.SDMCOH[j], 0.0f);
        p.SDNCOH[j] = std::max(p.SDNCOH[j], 0.0f);
        p.SDDCOH[j] = std::max(p.SDDCOH[j], 0.0f);
    };
    const auto floorShells = [&p](size_t j) {
        p.SHMCOH[j] = std::max(p.SHMCOH[j], 0.0f);
        p.PDNCOH[j] = std::max(p.PDNCOH[j], 0.0f);
    };
    // The seed-pass cohort test of a class.
    const auto seedTest = [&](size_t c, size_t j) {
        const float A = age(j);
        if (c == kS) return p.SDMCOH[j] == 0 && p.SDNCOH[j] > 0;
        if (c == kL) return sedlag <= A && A < ph8;
        return A > ph8;
    };
    // A share f of the cohort's seeds and seed mass goes.
    const auto takeSeeds = [&](size_t j, float f, bool remember) {
        // Both losses are worked out before the cohort shrinks. Taking one share of mass and
        // number keeps the mean seed mass unchanged.
        const float m = f * p.SDMCOH[j];
        const float s = f * p.SDNCOH[j];
        p.PDSEED += m;
        d.CSDM += m;
        p.DSDNO += s;
        d.CSDNO += s;
        p.SDMCOH[j] *= 1.0f - f;
        p.SDNCOH[j] *= 1.0f - f;
        if (remember) p.SDDCOH[j] += s;
    };
    // Seeds destroyed in pods whose shells the pests leave alone.
    const auto shellsLeft = [&d](size_t c) { return d.SHPCT[c] == 0 && d.SHNAMT[c] == 0; };

    // Seed percentages.
    if (runs(d.SDPCT)) {
        for (size_t j = 0; j < n; ++j) {
            for (size_t c : kOrder) {
                if (d.SDPCT[c] > 0 && seedTest(c, j))
                    takeSeeds(j, d.SDPCT[c] / 100.0f, shellsLeft(c));
            }
            floorSeeds(j);
        }
    }
    // The amount passes share a class's amount out over the class total.
    // Their cohort tests are not the class tests: when the cohorts a pass
    // hits hold more than the class, the amount is shared out over what
    // they hold, so that a pass never takes more than its amount.
    const auto totals = [&](const std::array<float, 3>& classes,
                            const std::array<float, PLSTAT::kCohorts>& cohort, auto test) {
        std::array<float, 3> t = classes;
        for (size_t c = 0; c < 3; ++c) {
            float hit = 0;
            for (size_t j = 0; j < n; ++j) {
                if (test(c, j)) hit += std::max(cohort[j], 0.0f);
            }
            // If a class holds 100 seeds but the cohorts hit hold 120, an amount of 12 takes 10 %
            // of each, 12 in all, where 12 / 100 would take 14.4. A class counted as empty stays
            // at zero, and the passes skip it.
            if (t[c] > 0) t[c] = std::max(t[c], hit);
        }
        return t;
    };

    // Seed numbers.
    if (runs(d.SDNAMT)) {
        cut(d.SDNAMT, d.CLSSDN);
        // The total never falls below the count before today's damage, so after a percentage pass
        // the amount takes its fraction of the seeds still there.
        const auto total = totals(d.CLSSDN, p.SDNCOH, seedTest);
        for (size_t j = 0; j < n; ++j) {
            for (size_t c : kOrder) {
                const float T = total[c];
                if (d.SDNAMT[c] <= 0 || T <= 0 || !seedTest(c, j)) continue;
                // Class S compares its shell rates with a small threshold where the other classes
                // ask for exact zeros.
                const bool remember =
                    c == kS ? d.SHPCT[kS] < 0.001f && d.SHNAMT[kS] < 0.001f : shellsLeft(c);
                takeSeeds(j, d.SDNAMT[c] / T, remember);
            }
            floorSeeds(j);
        }
    }
    // Seed mass: shared out by the cohort's part of the class's seeds, the
    // seeds going at the cohort's own seeds per gram.
    if (runs(d.SDMAMT)) {
        cut(d.SDMAMT, d.CLSSDM);
        const auto massTest = [&](size_t c, size_t j) {
            const float A = age(j);
            // The cohort's mass is a divisor below, so cohorts with next to none are left out.
            if (p.SDMCOH[j] <= 0.001f) return false;
            if (c == kS) return podlag < A && A < sedlag;
            if (c == kL) return sedlag <= A && A < ph8;
            return A > ph8;
        };
        const auto total = totals(d.CLSSDN, p.SDNCOH, massTest);
        for (size_t j = 0; j < n; ++j) {
            for (size_t c : kOrder) {
                const float T = total[c];
                const float a = d.SDMAMT[c];
                if (a <= 0 || T <= 0 || !massTest(c, j)) continue;
                const float N = p.SDNCOH[j], W = p.SDMCOH[j];
                // With 6 g to take from 300 seeds, a cohort of 100 seeds weighing 10 g loses 2 g,
                // and at 10 seeds per gram 20 seeds, leaving 8 g and 80 seeds at the same mean
                // mass.
                const float m = a * N / T;
                const float s = m * N / W;
                p.PDSEED += m;
                d.CSDM += m;
                p.DSDNO += s;
                d.CSDNO += s;
                p.SDMCOH[j] = W - m;
                p.SDNCOH[j] = N - s;
                const bool hit = d.SHPCT[c] > 0 && d.SHNAMT[c] > 0;
                if (c == kS ? hit && d.CLSSDM[kS] > 0.0001f : hit) p.SDDCOH[j] += s;
            }
            floorSeeds(j);
        }
    }

    // Shell passes: a share f of the cohort's shells and shell mass goes;
    // the seeds of the lost pods stay.
    const auto takeShells = [&](size_t j, float f) {
        // As with seeds, one share for mass and number keeps the mass per shell. DSHNO is the
        // day's count, which PSTRAT clears; CSHM and CSHNO run on.
        const float h = f * p.SHMCOH[j];
        const float q = f * p.PDNCOH[j];
        p.PDSHEL += h;
        d.CSHM += h;
        d.DSHNO += q;
        d.CSHNO += q;
        p.SHMCOH[j] *= 1.0f - f;
        p.PDNCOH[j] *= 1.0f - f;
    };
    // The shell-pass cohort test; the L and M classes of the number and
    // mass passes leave out the ages on their bounds.
    const auto shellTest = [&](size_t c, size_t j, bool amount) {
        const float A = age(j);
        // Here S goes by age, whereas the class count goes by seeds without mass, so the cohorts
        // hit can differ from those counted.
        if (c == kS) return podlag < A && A < sedlag;
        if (c == kL) return (amount ? sedlag < A : sedlag <= A) && A < ph8;
        return amount ? A > ph8 : A >= ph8;
    };
    if (runs(d.SHPCT)) {
        for (size_t j = 0; j < n; ++j) {
            for (size_t c : kOrder) {
                if (d.SHPCT[c] > 0 && shellTest(c, j, false)) takeShells(j, d.SHPCT[c] / 100.0f);
            }
            floorShells(j);
        }
    }
    if (runs(d.SHNAMT)) {
        // The amount is first held to the shells counted, then taken as an equal fraction of each
        // cohort hit: 5 out of 50 is 10 %.
        cut(d.SHNAMT, d.CLSPDN);
        const auto test = [&](size_t c, size_t j) { return shellTest(c, j, true); };
        const auto total = totals(d.CLSPDN, p.PDNCOH, test);
        for (size_t j = 0; j < n; ++j) {
            for (size_t c : kOrder) {
                const float T = total[c];
                if (d.SHNAMT[c] > 0 && T > 0 && shellTest(c, j, true)) {
                    takeShells(j, d.SHNAMT[c] / T);
                }
            }
            floorShells(j);
        }
    }
    if (runs(d.SHMAMT)) {
        cut(d.SHMAMT, d.CLSSHM);
        const auto test = [&](size_t c, size_t j) { return shellTest(c, j, true); };
        const auto total = totals(d.CLSSHM, p.SHMCOH, test);
        for (size_t j = 0; j < n; ++j) {
            for (size_t c : kOrder) {
                const float T = total[c];
                // The class must hold shells by number as well as by mass before any mass is
                // taken.
                if (d.SHMAMT[c] > 0 && d.CLSPDN[c] > 0 && T > 0 && shellTest(c, j, true)) {
                    takeShells(j, d.SHMAMT[c] / T);
                }
            }
            floorShells(j);
        }
    }
}

void VEGDMG(float netLeaf, float netStem, PLSTAT& p, PESTDM& d) {
    const float G = netLeaf;
    d.CSTPRD += netStem;
    // The share is of all stem produced so far, so only the part not yet removed is due: 10 % of
    // 200 is 20, and with 15 already gone 5 remain. The result can be negative, hence the floor
    // below.
    if (d.STSHR > 0) d.PDSTEM += d.CSTPRD * d.STSHR / 100.0f - d.CSTM;
    if (d.SMDPCT > 0) d.PDSTEM += p.STEMMS * d.SMDPCT / 100.0f;
    if (d.SMDAMT > 0) {
        d.SMDAMT = std::min(d.SMDAMT, p.STEMMS);
        d.PDSTEM += d.SMDAMT;
    }
    d.PDSTEM = std::max(d.PDSTEM, 0.0f);
    // PDSTEM is added to and not cleared here, so it must hold only the day's loss on entry, or
    // the season's sum counts the rest again.
    d.CSTM += d.PDSTEM;

    d.DLAI = 0;
    // Books a leaf mass and the area that goes with it. LEAFMS itself is not lowered here; the
    // loss is handed on in PDLEAF.
    const auto leafLoss = [&](float m) {
        d.PDLEAF += m;
        d.CLFM += m;
        d.CLAI += m * p.SLA / 10000.0f;
        d.DLAI += m * p.SLA / 10000.0f;
    };
    if (d.LADAMT > 0 && p.SLA > 0) {
        d.LADAMT = std::min(d.LADAMT, p.LEAFMS * p.SLA / 10000.0f);
        // Area goes back to mass by the inverse of the factor in leafLoss: 0.6 of area at an SLA
        // of 300 is 20 g. That is why SLA must be above zero.
        leafLoss(d.LADAMT * 10000.0f / p.SLA);
    }
    if (d.LMDAMT > 0) {
        d.LMDAMT = std::min(d.LMDAMT, p.LEAFMS);
        leafLoss(d.LMDAMT);
    }
    if (d.LADPCT > 0) leafLoss(p.LEAFMS * d.LADPCT / 100.0f);
    if (d.LMDPCT > 0) leafLoss(p.LEAFMS * d.LMDPCT / 100.0f);

    // Starts the season's production at no less than the leaf already standing.
    d.CLFPRD = std::max(d.CLFPRD, p.LEAFMS);
    // Senescence is added back to net growth to get what was produced: a net 3 with 2 senesced is
    // 5.
    if (G + p.SNLEAF > 0) d.CLFPRD += G + p.SNLEAF;
    if (p.SNLEAF > 0) d.CLFSEN += p.SNLEAF;
    if (d.NLFSHR >= 0.0001f) {
        // The leaf allowed to stand is the unsenesced production less the share, and any excess is
        // lost: 120 produced, 20 senesced and 10 % allow 90, so a leaf mass of 95 loses 5.
        const float m = (p.LEAFMS + G) - (d.CLFPRD - d.CLFSEN) * (1.0f - d.NLFSHR / 100.0f);
        if (m > 0) leafLoss(m);
    }
    if (d.LFSHR >= 0.0001f) {
        // Senescence is not deducted here, so leaf that has senesced counts towards the share: the
        // same figures allow 108, and 95 loses nothing.
        const float m = (p.LEAFMS + G) - d.CLFPRD * (1.0f - d.LFSHR / 100.0f);
        if (m > 0) leafLoss(m);
    }

    // The percentage goes first and the amount comes off the rest: 10 nodes less 20 % and then 3
    // leaves 5.
    if (d.VSTPCT > 0) p.NODNUM *= 1.0f - d.VSTPCT / 100.0f;
    if (d.VSTAMT > 0) p.NODNUM -= d.VSTAMT;
    p.NODNUM = std::max(p.NODNUM, 0.0f);
}

void RTDMG(simframe::SimState& s, const PLSTAT& p, PESTDM& d) {
    const auto nl = static_cast<size_t>(std::clamp(s.soil.NLAYR, 0, simframe::kMaxLayers));
    auto& rlv = s.water.RTLDEN;
    float T = 0, sum = 0;
    for (size_t l = 0; l < nl; ++l) {
        // The profile's depth, which converts between root length per ground area and root length
        // density.
        T += s.soil.LAYTHK[l];
        sum += rlv[l];
    }
    // Without roots there is nothing to share the damage out over.
    if (sum > 0) {
        const float rootms = p.ROOTMS;
        // A share of every layer's roots.
        const auto percent = [&](float pct) {
            if (pct <= 0) return;
            for (size_t l = 0; l < nl; ++l) {
                // sum keeps its value from before the damage, so the weights of later passes add
                // up to the part still alive: 50 % twice books 50 % and then 25 % of the root
                // mass.
                const float w = rlv[l] / sum;
                d.PDROOT += w * pct / 100.0f * rootms;
                d.DRLV += pct / 100.0f * rlv[l];
                rlv[l] = std::max(0.0f, rlv[l] * (1.0f - pct / 100.0f));
            }
        };
        // A root length density taken from the layers by their share.
        const auto length = [&](float v) {
            for (size_t l = 0; l < nl; ++l) {
                // Densities of 2, 1 and 1 losing 1 in all give up 0.5, 0.25 and 0.25; with 40 g of
                // roots that books 10 g.
                const float w = rlv[l] / sum;
                d.PDROOT += w * v / sum * rootms;
                d.DRLV += w * v;
                rlv[l] = std::max(0.0f, rlv[l] - w * v);
            }
        };
        percent(d.RMDPCT);
        if (d.RMDAMT > 0 && rootms > 0) {
            d.RMDAMT = std::min(d.RMDAMT, rootms);
            // The mass removed becomes a fraction of root length, so each layer's density falls in
            // the same proportion.
            const float f = d.RMDAMT / rootms;
            for (size_t l = 0; l < nl; ++l) {
                const float w = rlv[l] / sum;
                d.PDROOT += w * d.RMDAMT;
                d.DRLV += f * rlv[l];
                rlv[l] = std::max(0.0f, rlv[l] * (1.0f - f));
            }
        }
        percent(d.RLVPCT);
        if (d.RLVAMT > 0) {
            d.RLVAMT = std::min(d.RLVAMT, sum);
            length(d.RLVAMT);
        }
        percent(d.RLFPCT);
        // Length per ground area divided by the depth gives the density that length takes out;
        // DRLF below multiplies it back.
        if (d.RLFAMT > 0 && T > 0) length(d.RLFAMT / T);
    }
    d.DRLF = T * d.DRLV;
    // RTLDEN has already been lowered, but ROOTMS is only read: the mass loss leaves through
    // PDROOT. PDROOT and DRLV are not cleared here, so they must hold only the day's loss on
    // entry.
    d.CRTM += d.PDROOT;
    d.CRLV += d.DRLV;
    d.CRLF += d.DRLF;
}

}  // namespace legume
