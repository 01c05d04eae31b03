#include "legume/pods.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

#include "legume/phenol.hpp"
#include "simframe/core/errstp.hpp"

namespace legume {
namespace {

constexpr size_t kCohorts = PLSTAT::kCohorts;
constexpr size_t kRepDays = PLSTAT::kRepDays;

// num/den as an upper limit on growth: no limit when den is not positive.
float limit(float num, float den) {
    return den > 0 ? num / den : std::numeric_limits<float>::max();
}

// What is left of a budget after a use: never negative, and amounts too
// small to matter are 0.
float leftAfter(float left, float use) {
    const float v = left - use;
    return v < 1e-30f ? 0.0f : v;
}

// Relative seed growth that an N fraction x (as a multiple of the least N
// fraction) supports: a non-rectangular hyperbola of curvature c.
float nResponse(float x, float c) {
    if (c <= 1e-6f) return x / (x + 1.0f);
    const float b = x + 1.0f;
    return (b - std::sqrt(std::max(0.0f, b * b - 4.0f * c * x))) / (2.0f * c);
}

// Shell mass of a cohort's pods whose seeds the pests destroyed.
float destroyedShell(const PLSTAT& p, size_t k) {
    return p.SDDCOH[k] > 0 ? p.SDDCOH[k] * p.SHMCOH[k] / (p.SDDCOH[k] + p.SDNCOH[k]) : 0.0f;
}

// Seed mass a cohort's shells can hold at the shelling percentage.
float seedCapacity(const PLSTAT& p, size_t k) {
    return (p.SHMCOH[k] - destroyedShell(p, k)) * p.SHELPC / (100.0f - p.SHELPC);
}

// Mean over the 24 hours of a response curve at the hourly canopy
// temperature.
float hourlyResponse(const simframe::HourArray& T, CurveType::Kind type, float b, float o1,
                     float o2, float m) {
    float sum = 0;
    for (const float t : T) sum += RESPCV(type, b, o1, o2, m, t);
    return sum / static_cast<float>(T.size());
}

// Available water of the pegging zone (the soil down to PEGDEP) as a share
// of its capacity; 1 when the zone holds no capacity.
float peggingZoneWater(const simframe::SOILPR& soil, float PEGDEP) {
    float top = 0, avail = 0, cap = 0;
    const size_t layers = static_cast<size_t>(std::clamp<int32_t>(soil.NLAYR, 0, 20));
    for (size_t l = 0; l < layers && top < PEGDEP; ++l) {
        const float part = std::min(soil.LAYTHK[l], PEGDEP - top);
        avail += (soil.SW[l] - soil.LL[l]) * part;
        cap += (soil.DUL[l] - soil.LL[l]) * part;
        top += soil.LAYTHK[l];
    }
    return cap > 0 ? std::clamp(avail / cap, 0.0f, 1.0f) : 1.0f;
}

// Stops the run when today's pod cohort would not fit in the store.
void checkCohortStore(int32_t cohort) {
    if (cohort <= static_cast<int32_t>(kCohorts)) return;
    std::cout << " You have reached the maximum number of"
                 " cohorts which can be produced (200).\n"
                 " There is probably an error in your inputs.\n"
                 " Please end this run and fix the problem.\n";
    std::cout.flush();
    simframe::ERRSTP("PODCOH", 1, "", 0);
}

// Takes shell mass off the cohorts: from the pods that are not full, in
// proportion to their shells, while they hold enough; otherwise from all
// shells in proportion.
void takeShellMass(PLSTAT& p, size_t cohorts, const std::array<bool, kCohorts>& full, float notFull,
                   float mass) {
    if (!(mass > 0)) return;
    if (notFull >= mass) {
        const float f = mass / notFull;
        for (size_t k = 0; k < cohorts; ++k) {
            if (!full[k]) p.SHMCOH[k] = std::max(0.0f, p.SHMCOH[k] - p.SHMCOH[k] * f);
        }
        return;
    }
    float total = 0;
    for (size_t k = 0; k < cohorts; ++k) total += p.SHMCOH[k];
    if (total <= 0) return;
    const float f = std::min(1.0f, mass / total);
    for (size_t k = 0; k < cohorts; ++k) p.SHMCOH[k] *= 1.0f - f;
}

}  // namespace

SeedGrowth SDCADJ(float CR, float SD, float NAVL, PLSTAT& p, float& CSDDAY, float& SDOILF,
                  float& SDCARF) {
    const float C0 = p.CSEED0;
    const float NCSD = p.NCSD;
    const float c = p.NSDCRV;
    SeedGrowth g{NCSD, 1.0f};
    float dO = 0, dC = 0;  // oil and carbohydrate that replace protein not made
    CSDDAY = C0;
    const float y0 = p.NSDMIN > 0 ? nResponse(NCSD / p.NSDMIN, c) : 0.0f;

    if (CR <= 1e-5f) {
        g.FS = 0;
    } else if (SD > 0.0001f && C0 > 0 && NCSD > 0) {
        const float RU = CR / (SD * C0);
        const float RC = std::min(RU, 1.0f);
        const float G = std::min(CR / C0, SD);  // seed growth that carbohydrate pays at C0
        const float RN = NAVL / (G * NCSD);
        p.RSSMTH = 0.8f * p.RSSMTH + 0.2f * RC;
        const float NS = NAVL / G;  // the N fraction the N supply allows
        bool adjust = true;
        float NF = NCSD;
        if (RN <= 1.0f) {
            // Short of N: less growth at a leaner N fraction.
            const float y = y0 > 0 ? nResponse(NS / p.NSDMIN, c) / y0 : 0.0f;
            NF = y > 0 ? std::min(NAVL / (G * y), NCSD) : NCSD;
        } else if (RU <= 1.0f) {
            // N ample, carbohydrate short: richer seed.
            NF = std::min(NS, p.NSDMAX);
        } else if (p.RSSMTH < 0.98f) {
            const float RA = (NAVL / (CR / C0)) / NCSD;
            if (NAVL <= 0) {
                NF = NCSD;
            } else if (RA >= 1.0f) {
                NF = std::min((1.0f + (RA - 1.0f) / 3.0f) * NCSD, p.NSDMAX);
            } else {
                NF = std::max((1.0f - (1.0f / RA - 1.0f) / 3.0f) * NCSD, p.NSDMIN);
            }
        } else {
            adjust = false;
        }
        if (adjust) {
            g.NF = NF;
            // Protein not made (D x 6.25 per g) is made up by oil and
            // carbohydrate.
            const float D = NCSD - NF;
            dO = 2.0625f * D;
            dC = (6.25f - 2.0625f) * D;
            CSDDAY = (SDCARF + dC) * p.CCAR + (SDOILF + dO) * p.CLIP + p.MINSD * p.CMIN +
                     p.LIGSD * p.CLIG + p.OASD * p.COA;
            g.FS =
                NF > 0 && CSDDAY > 0 ? std::min(std::min(NAVL / NF, CR / CSDDAY) / SD, 1.0f) : 0.0f;
        }
    }
    SDOILF += dO;
    SDCARF += dC;
    g.FS = std::max(g.FS, 0.0f);
    return g;
}

void PODCOH(char WATER, const simframe::SimState& s, PLSTAT& p, float& CSDDAY, float& SDOILF,
            float& SDCARF) {
    const simframe::RUNDAT& r = s.run;
    p.GRSEED = p.GRSHEL = p.NGSEED = p.NGSHEL = 0;
    p.ABSHEL = p.SHFULD = 0;

    // Up to emergence: an empty store.
    if (r.CURDAT <= r.EMRDAT) {
        p.SDMCOH.fill(0.0f);
        p.SHMCOH.fill(0.0f);
        p.SDNCOH.fill(0.0f);
        p.PDNCOH.fill(0.0f);
        p.FLWCOH.fill(0.0f);
        p.PDSUPM.fill(1.0f);
        p.PDTFM.fill(1.0f);
        p.SHMFUL = 0;
        p.PODEND = false;
        p.PCTFUL = 0;
        p.NFSMTH = 1;
        p.PODFAD = 0;
        p.RSSMTH = 1;
        p.PODNO = p.FLWNO = 0;
    }
    if (r.FLWDAT < 0 || r.CURDAT < r.FLWDAT) return;

    p.NFSMTH = 0.125f * p.NFACT + 0.875f * p.NFSMTH;
    const float sNF = std::sqrt(std::max(0.0f, p.NFSMTH));
    const float CR = p.CAVAIL * p.XFRTD;

    // Pod cohorts: cohort k+1 (element k) opened k days after the first
    // peg; today's new one is element n.
    const bool fromPeg = r.DAS >= r.PEGDAS;
    const bool afterPeg = r.PEGDAT >= 0 && r.CURDAT > r.PEGDAT && fromPeg;
    const int32_t n = fromPeg ? r.DAS - r.PEGDAS : 0;
    if (fromPeg) checkCohortStore(n + 1);
    const size_t cohorts = afterPeg ? static_cast<size_t>(n) : size_t{0};
    const float today = fromPeg ? p.RPTPEG[static_cast<size_t>(n)] : 0.0f;
    const auto age = [&p, today](size_t k) { return today - p.RPTPEG[k]; };

    // Full pods: shells that can take no more seed.
    std::array<bool, kCohorts> full{};
    if (afterPeg) {
        float fullShell = 0;
        for (size_t k = 0; k < cohorts; ++k) {
            if (age(k) >= p.SEDLAG && seedCapacity(p, k) - p.SDMCOH[k] <= 0) {
                full[k] = true;
                fullShell += p.SHMCOH[k];
            }
        }
        p.SHFULD = fullShell - p.SHMFUL;
        p.SHMFUL = fullShell;
    }

    const SeedGrowth sg = SDCADJ(CR, p.DEMSD, p.NAVL, p, CSDDAY, SDOILF, SDCARF);

    // Seed growth, cohort by cohort.  The room of the shells is enlarged
    // under water deficit.
    const float bonus = 1.0f + p.SDWSTB.at(p.TURFAC);
    std::array<float, kCohorts> seedGrowth{};
    float seeds = 0;
    for (size_t k = 0; k < cohorts; ++k) {
        if (age(k) < p.SEDLAG) continue;
        const float room = std::max(0.0f, seedCapacity(p, k) - p.SDMCOH[k]) * bonus;
        seedGrowth[k] = std::min(p.SDNCOH[k] * p.SDGRDY, room) * sg.FS;
        seeds += seedGrowth[k];
    }
    // The enlarged room may ask more than the supply pays: such growth is
    // cut back to what the day's carbohydrate and N pay.
    float cut = 1;
    if (seeds > 0) {
        cut = std::min({1.0f, limit(CR, CSDDAY * seeds), limit(p.NAVL, sg.NF * seeds)});
    }
    for (size_t k = 0; k < cohorts; ++k) {
        const float G = seedGrowth[k] * cut;
        p.SDMCOH[k] += G;
        p.GRSEED += G;
        p.NGSEED += G * sg.NF;
    }

    // What is left for shells and new pods.
    float CL = std::max(0.0f, CR - CSDDAY * p.GRSEED);
    float NL = std::max(0.0f, p.NAVL - p.NGSEED);
    const float CL0 = CL, NL0 = NL;

    p.TFPOD = hourlyResponse(p.TCANHR, p.TPDCRV.kind(), p.TPD1, p.TPD2, p.TPD3, p.TPD4);
    p.SWFPEG = WATER == 'Y' ? peggingZoneWater(s.soil, p.PEGDEP) : 1.0f;
    p.WFPSET = p.SWPGTB.at(p.SWFPEG);
    p.WFPOD = p.WFPDTB.at(p.WFPHOT);

    if (afterPeg) {
        // Today's N mobilised from the shells leaves the shells of the pods
        // that are not full.
        takeShellMass(p, cohorts, full, p.SHELMS - p.SHMFUL, p.NMSHEL / 0.16f);

        // Shell growth within what seed growth left.
        const float young = p.SHYNGF == 0 ? 0.001f : p.SHYNGF;
        for (size_t k = 0; k < cohorts; ++k) {
            const float A = age(k);
            if (A > p.SHDUR || p.PDNCOH[k] < 0.001f || p.SHGRDY < 0.001f) continue;
            float P = p.PDNCOH[k] * p.SHGRDY;
            if (A < p.PODLAG) P *= young;
            const float byC = limit(CL, p.CSHEL);
            const float byN = limit(NL, p.NCSH * sNF);
            const float H = std::max(0.0f, std::min({byC, P, byN}));
            float R = std::min({byC / P, byN / P, p.WFPSET});
            if (R >= 1.0f) R = 1.0f;
            // Running means over the cohort's days.
            const float d = static_cast<float>(n - static_cast<int32_t>(k));
            if (d <= 1.0f) {
                p.PDSUPM[k] = R;
                p.PDTFM[k] = p.TFPOD;
            } else {
                p.PDSUPM[k] = ((d - 1.0f) * p.PDSUPM[k] + R) / d;
                p.PDTFM[k] = ((d - 1.0f) * p.PDTFM[k] + p.TFPOD) / d;
            }
            p.GRSHEL += H;
            p.NGSHEL += p.PROSHI * sNF * H * 0.16f;
            CL = leftAfter(CL, H * p.CSHEL);
            NL = leftAfter(NL, H * p.NCSH * sNF);
            p.SHMCOH[k] += H;
        }

        // Seed set in the cohorts passing the seed lag today; pods short of
        // supply or too hot or cold abort.
        for (size_t k = 0; k < cohorts; ++k) {
            const float A = age(k);
            if (A < p.SEDLAG || A >= p.SEDLAG + p.RDREP || p.SDNCOH[k] > 0) continue;
            const float S = p.PDSUPM[k] >= p.RSWMIN ? 1.0f : p.PDSUPM[k] / p.RSWMIN;
            const float F = std::max(0.0f, std::min(S, p.PDTFM[k] * p.PDREP));
            p.SDNCOH[k] += F * p.PDNCOH[k] * p.SDPDV;
            const float old = p.PDNCOH[k];
            p.PDNCOH[k] = F * old;
            if (old > 0) {
                const float lost = (old - p.PDNCOH[k]) * p.SHMCOH[k] / old;
                p.SHMCOH[k] -= lost;
                p.ABSHEL += lost;
            }
        }
    }

    // Flowers: some are lost, the old ones become pegs.
    const int32_t m =
        std::min(r.DAS - r.FLWDAS, static_cast<int32_t>(kRepDays) - 1);  // today's: element m
    const size_t mm = static_cast<size_t>(std::max(0, m));
    const float Q = (1.0f - p.RDREP) * (1.0f - p.WFPOD) * p.FLWLOS;
    const float PHDUR6 = p.PHDUR[5];
    float NP = 0;  // pegs of the day
    for (size_t j = 0; j < mm; ++j) {
        if (!(p.FLWCOH[j] > 0)) continue;
        p.FLWCOH[j] *= 1.0f - Q;
        const float B = p.RPTFLW[mm] - p.RPTFLW[j];
        if (B >= PHDUR6) {
            const float c =
                p.RDREP <= 0.0001f ? 0.0f : std::clamp((B - PHDUR6) / p.RDREP, 0.0f, 1.0f);
            NP += c * p.FLWCOH[j];
            p.FLWCOH[j] *= 1.0f - c;
        }
    }

    const float seedDemand = p.SDGRPS * p.CSEED0 * p.SDPDV;
    p.REPDEM = seedDemand > 0 && p.PODUR > 0 ? CR / seedDemand / p.PODUR : 0.0f;

    // New pods and flowers.
    const float PD13 = std::pow(std::max(0.0f, p.PDREP), 1.3f);
    if (fromPeg) {
        const float PG = std::min(p.WFPSET, p.WFPOD) * PD13 * p.TFPOD * p.XFRTD * NP;
        if (r.DAS > r.EPDDAS && p.FILLAG > 0) {
            p.PODFAD = std::min(1.0f, p.PODFAD + p.TFPOD * p.PDREP * p.WFPHOT / p.FILLAG);
        }
        const float den = p.NCLF - 0.16f * p.PROLFF;
        const float G =
            den > 0 ? std::clamp((p.LEAFNR / 100.0f - 0.16f * p.PROLFF) / den, 0.1f, 1.1f) : 1.0f;
        const float PD = std::min({p.WFPSET, p.WFPOD, G}) * PD13 * std::max(1.0f - p.PODFAD, 0.0f) *
                         p.REPDEM * p.TFPOD;
        float pods =
            std::min({PD, limit(CL0, p.CSHEL * p.SHGRPP), PG, limit(NL0, p.NCSH * sNF * p.SHGRPP)});
        if (!p.PODEND && p.RSSMTH < 0.98f) p.PODEND = true;
        if (r.DAS >= r.EPDDAS && p.PODEND) pods = 0;
        const size_t k = static_cast<size_t>(n);
        p.PDNCOH[k] = std::max(0.0f, pods);
        p.PDSUPM[k] = p.PDTFM[k] = 1.0f;
    }
    {
        const float PW = 2.0f * std::min({p.WFPSET, p.WFPOD, sNF}) * PD13 * p.REPDEM * p.TFPOD;
        float flowers = std::min({PW, limit(CL0, 0.1f * p.CSHEL * p.SHGRPP),
                                  limit(NL0, 0.1f * p.NCSH * sNF * p.SHGRPP)});
        if (r.DAS >= r.EPDDAS && p.PODEND) flowers = 0;
        if (r.DAS - r.FLWDAS < static_cast<int32_t>(kRepDays))
            p.FLWCOH[mm] = std::max(0.0f, flowers);
    }

    // Pods, seeds and full pods of the cohorts past the pod lag.
    p.PODNO = p.SEEDNO = 0;
    float fullPods = 0;
    const size_t counted = fromPeg ? static_cast<size_t>(n) + 1 : size_t{0};
    for (size_t k = 0; k < counted; ++k) {
        const float A = age(k);
        if (A <= p.PODLAG) continue;
        p.PODNO += p.PDNCOH[k];
        p.SEEDNO += p.SDNCOH[k];
        if (A >= p.SEDLAG &&
            ((p.SDMCOH[k] >= 0.95f * seedCapacity(p, k) && p.SHMCOH[k] > 0.001f) || A > p.AGEFUL)) {
            fullPods += p.PDNCOH[k];
        }
    }
    if (p.PODNO > 0 && fullPods > 0) p.PCTFUL = 100.0f * fullPods / p.PODNO;
    p.FLWNO = 0;
    for (size_t j = 0; j <= mm; ++j) p.FLWNO += p.FLWCOH[j];
}

void PODDRP(const simframe::RUNDAT& r, PLSTAT& p) {
    if (r.DAS <= r.EMRDAS + 1) {
        p.DETCLK.fill(0.0f);
        p.DETMXP.fill(0.0f);
        p.DETPRV.fill(0.0f);
        p.DETSTK.fill(0);
        p.PODDET = 0;
    }
    if (r.DAS < r.FLWDAS) return;

    const float TD =
        hourlyResponse(p.TCANHR, CurveType::Kind::Linear, p.TBASE[2], p.TOPT1[2], p.TOPT2[2], p.TLIMIT[2]);
    const size_t n =
        r.DAS >= r.PEGDAS ? std::min(static_cast<size_t>(r.DAS - r.PEGDAS), kCohorts) : size_t{0};
    float PM = 0;
    for (size_t k = 0; k < n; ++k) PM += p.SDMCOH[k] + p.SHMCOH[k];
    const float LP = PM > 10 ? p.LEAFMS / PM : 1.0f;
    std::rotate(p.LFMHIS.begin(), p.LFMHIS.begin() + 1, p.LFMHIS.end());
    p.LFMHIS.back() = p.LEAFMS;
    const float LC = (p.LFMHIS.back() - p.LFMHIS.front()) / 10.0f;

    for (size_t k = 0; k < n; ++k) {
        p.DETMXP[k] = std::max(p.DETMXP[k], p.PDNCOH[k]);
        const float W = p.SDMCOH[k] + p.SHMCOH[k];
        if (W < 0.01f) continue;
        if (W <= p.DETPRV[k] && p.SDMCOH[k] > 0) {
            ++p.DETSTK[k];
        } else if (W > p.DETPRV[k]) {
            p.DETSTK[k] = 0;
        }
        if ((LP <= p.DETLPR && LC <= p.DETLFC) || static_cast<float>(p.DETSTK[k]) > p.DETSTL ||
            p.LEAFMS <= 10) {
            p.DETCLK[k] += TD;
        }
    }
    for (size_t k = 0; k < n; ++k) {
        if (!(p.DETCLK[k] > 0)) continue;
        const float P = p.PDNCOH[k];
        const float M = std::max(
            0.0f, (1.0f - p.DETCOF * std::exp(p.DETEXP * p.DETCLK[k]) / 100.0f) * p.DETMXP[k]);
        if (M < P && P >= 0.01f && p.DETCLK[k] <= 34.0f) {
            const float D = P - M;
            const float W = p.SDMCOH[k] + p.SHMCOH[k];
            p.PODDET += W * D / P;
            p.PDSEED += std::min(D * p.SDMCOH[k] / P, p.SDMCOH[k]);
            p.PDSHEL += std::min(D * p.SHMCOH[k] / P, p.SHMCOH[k]);
            const float keep = 1.0f - D / P;
            for (float* v : {&p.SDMCOH[k], &p.SDNCOH[k], &p.SHMCOH[k], &p.PDNCOH[k]}) {
                *v = std::max(0.0f, *v * keep);
            }
        }
    }
    for (size_t k = 0; k < n; ++k) p.DETPRV[k] = p.SDMCOH[k] + p.SHMCOH[k];
}

void takeShellReserve(PLSTAT& p) {
    if (!(p.CMSHEL > 0)) return;
    float total = 0;
    for (const float m : p.SHMCOH) total += m;
    if (total <= 0) return;
    const float f = std::min(1.0f, p.CMSHEL / total);
    for (float& m : p.SHMCOH) m *= 1.0f - f;
}

}  // namespace legume
