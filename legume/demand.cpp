/*
 * Turns the day's canopy temperatures, stress factors and remaining carbohydrate into the
 * carbohydrate and nitrogen demand of the plant's tissues. The crop day calls the respiration step
 * first and takes its cost from CAVAIL, so the demand step works with what is left. There,
 * reproductive growth is settled first under a cap, vegetative growth gets the remainder, and the
 * refill of old tissue is estimated last. Seed composition and the mobilisation rate are worked
 * out on the way because they set the price of seed growth. Results pass through the shared plant
 * state, which also carries cumulative development and leaf size from day to day.
 */
#include "legume/demand.hpp"

#include <algorithm>
#include <cmath>

#include "legume/phenol.hpp"
#include "simframe/core/small.hpp"

namespace legume {
namespace {

// Mean over the 24 hours of a table read at the hourly canopy temperature.
template <size_t N>
float hourlyMean(const Table<N>& t, const simframe::HourArray& T) {
    float sum = 0;
    for (size_t h = 0; h < T.size(); ++h) sum += t.at(T[h]);
    return sum / static_cast<float>(T.size());
}

// Oil factor of seed growth at temperature T.
float oilFactor(float T, float TOL1, float TOL2) {
    if (T <= TOL1) return 1.0f;
    if (T >= TOL2) return 0.0f;
    // Falls along a parabola: with TOL1 20 and TOL2 40, T = 30 gives x = 0.5 and a factor of 0.75.
    // Equal limits never reach this division, as one of the returns above applies.
    const float x = (TOL1 - T) / (TOL1 - TOL2);
    return 1.0f - x * x;
}

// Index of the day-indexed store for a day count since a stage (day 1 is
// element 0), kept inside the store.
size_t dayIndex(int32_t days) {
    return static_cast<size_t>(
        std::clamp<int32_t>(days, 1, static_cast<int32_t>(PLSTAT::kRepDays)) - 1);
}

}  // namespace

// Up to SEDDAS the rate stays at its minimum share. Later the larger of FILLFR squared and REPFR
// moves that share from NMOBMN towards 1, and stress speeds it up: by half at WFPHOT 0, by 30
// percent at NFACT 0.
float mobilisationRate(const simframe::RUNDAT& r, const PLSTAT& p) {
    if (r.DAS <= r.SEDDAS) return p.NMOBMN * p.NMOBMX * p.RDREP;
    return (std::max(p.FILLFR * p.FILLFR, p.REPFR) * (1.0f - p.NMOBMN) + p.NMOBMN) *
           (1.0f + 0.5f * (1.0f - p.WFPHOT)) * (1.0f + 0.3f * (1.0f - p.NFACT)) * p.NMOBMX *
           p.RDFILL;
}

void MRESP(PLSTAT& p) {
    float TRESP = 0;
    // A sum over the hours, not a mean: a steady 30 degrees adds 1.001 an hour, about 24 for the
    // day.
    for (const float T : p.TCANHR) TRESP += 0.044f + 0.0019f * T + 0.001f * T * T;
    p.RESPMT = p.RESPM * TRESP;
    p.RESPPT = p.RESPP * TRESP;
    p.MAINR = p.RESPMT * p.MRMASS + p.RESPPT * p.GPHOT;
}

void SDCOMP(float TMEAN, PLSTAT& p, float& SDOILF, float& SDCARF) {
    const float g = oilFactor(TMEAN, p.SDTOL1, p.SDTOL2);
    SDOILF = g * p.LIPSD;
    const float g25 = oilFactor(25.0f, p.SDTOL1, p.SDTOL2);
    // Oil and protein together are held to their level at 25 degrees, scaled by the SDPRSL slope,
    // so less oil means more protein. At exactly 25 degrees P equals PROSDI.
    float P = (p.PROSDI + g25 * p.LIPSD) * ((TMEAN - 25.0f) * p.SDPRSL + 1.0f) - SDOILF;
    SDCARF = std::max(1.0f - SDOILF - P, p.SDCRMN);
    // The floor SDCRMN can push the sum above 1. Oil 0.25, protein 0.65 and a floor of 0.2 add up
    // to 1.1 and are scaled to about 0.23, 0.59 and 0.18.
    const float sum = SDOILF + P + SDCARF;
    if (sum > 0) {
        SDOILF /= sum;
        P /= sum;
        SDCARF /= sum;
    }
    // Until here the carbohydrate fraction included minerals, organic acids and lignin, which are
    // priced separately below.
    SDCARF -= p.MINSD + p.OASD + p.LIGSD;
    p.CSEED0 =
        SDCARF * p.CCAR + p.MINSD * p.CMIN + p.LIGSD * p.CLIG + p.OASD * p.COA + SDOILF * p.CLIP;
    p.CSEED = p.CPRNO3 * P + p.CSEED0;
    p.NCSD = P / 6.25f;
}

void DEMAND(const simframe::SimState& s, PLSTAT& p, float& SDOILF, float& SDCARF) {
    const simframe::RUNDAT& r = s.run;
    // XFRTD keeps this starting value until first flower, when the daily calculation below takes
    // over.
    if (r.DAS == r.EMRDAS) {
        p.XFRTD = p.XFRT;
        p.DEMSD = p.NDMSD = p.NDMSH = p.CDMSD = 0;
        p.NMSDPT = p.GRSDMB = p.CMSDMB = 0;
        p.NDMREP = p.NDMVEG = p.NDMTOT = p.CDMREP = 0;
        p.NDMNEW = p.NDMOLD = p.CDMVEG = p.CDMTOT = 0;
        p.RPTFLW.fill(0.0f);
        p.RPTPEG.fill(0.0f);
    }
    // Reproductive development since first flower and since first peg.
    if (r.DAS >= r.FLWDAS) {
        const int32_t d = r.DAS - r.FLWDAS + 1;
        const size_t i = dayIndex(d);
        // Once the store is full, both indexes point at its last element, which then goes on
        // accumulating.
        p.RPTFLW[i] = d == 1 ? 0.0f : p.RPTFLW[dayIndex(d - 1)] + p.RDREP;
    }
    if (r.DAS >= r.PEGDAS) {
        const int32_t d = r.DAS - r.PEGDAS + 1;
        const size_t i = dayIndex(d);
        p.RPTPEG[i] = d == 1 ? 0.0f : p.RPTPEG[dayIndex(d - 1)] + p.RDREP;
    }

    float S = 0, CS = 0;  // shell growth and its carbohydrate
    float CMAX = p.CAVAIL;
    p.NDMSH = 0;
    if (r.DAS >= r.FLWDAS) {
        float TFSD = 0;
        for (const float T : p.TCANHR) {
            TFSD += RESPCV(p.TSDCRV.kind(), p.TSD1, p.TSD2, p.TSD3, p.TSD4, T);
        }
        TFSD /= static_cast<float>(p.TCANHR.size());
        const float WB = 1.0f + p.SDWSTB.at(p.TURFAC);
        p.SDGRDY = (1.0f - (1.0f - p.PDREP) * p.SDPPS) * WB * p.SDGRPS * TFSD;
        // Cleared daily because the seed block below is skipped until the day after first peg.
        p.DEMSD = p.CDMSD = p.NDMSD = p.GRSDMB = p.CMSDMB = p.NMSDPT = 0;

        // Cohorts formed since the first peg, no more than the store holds.
        const int32_t days = r.DAS - r.PEGDAS;
        const size_t ncoh =
            days > 0 ? std::min(static_cast<size_t>(days), PLSTAT::kCohorts) : size_t{0};
        const float today = days > 0 ? p.RPTPEG[dayIndex(days + 1)] : 0.0f;
        if (days > 0) {
            for (size_t j = 0; j < ncoh; ++j) {
                // Age is in accumulated development units, not days; the index is held inside the
                // store.
                const float age = today - p.RPTPEG[std::min(j, PLSTAT::kRepDays - 1)];
                if (age < p.SEDLAG) continue;
                float L = 0;
                if (p.SDDCOH[j] > 0) {
                    // The shell mass is shared out by seed number and the SDDCOH part is left out:
                    // 30 and 10 seeds with a shell mass of 8 give L = 2.
                    L = p.SDDCOH[j] * p.SHMCOH[j] / (p.SDNCOH[j] + p.SDDCOH[j]);
                }
                // Seed mass the shells still have room for at the limit SHELPC: shells of 6 at 75
                // percent hold 18, so seeds of 15 can add 3.
                const float R = std::max(
                    0.0f, (p.SHMCOH[j] - L) * p.SHELPC / (100.0f - p.SHELPC) - p.SDMCOH[j]);
                p.DEMSD += std::min(R, p.SDNCOH[j] * p.SDGRDY);
            }
            // Must come before the lines below, which use the NCSD, CSEED0 and CSEED it sets.
            SDCOMP(s.weather.TMEAN, p, SDOILF, SDCARF);
            p.NDMSD = p.NCSD * p.DEMSD;

            p.NMOBR = mobilisationRate(r, p);
            p.NMOBPT = (p.NMOBLF + p.NMOBST + p.NMOBRT + p.NMOBSH) * p.NMOBR;
            p.NMSDPT = std::min(p.NDMSD, p.NMOBPT);
            // The growth that mobilised nitrogen can supply is priced at CPRMOB; the rest of DEMSD
            // pays CSEED.
            p.GRSDMB = p.NCSD > 0 ? p.NMSDPT / p.NCSD : 0.0f;
            p.CMSDMB = (p.NCSD * p.CPRMOB * 6.25f + p.CSEED0) * p.GRSDMB;
            p.CDMSD = std::max(0.0f, p.DEMSD - p.GRSDMB) * p.CSEED + p.CMSDMB;
        }

        p.SHGRDY = (1.0f - (1.0f - p.PDREP) * p.SDPPS) * WB * p.SHGRPP * TFSD;
        for (size_t j = 0; j < ncoh; ++j) {
            const float age = today - p.RPTPEG[std::min(j, PLSTAT::kRepDays - 1)];
            if (age > p.SHDUR || p.PDNCOH[j] < 0.001f || p.SHGRDY < 0.001f) continue;
            float add = p.PDNCOH[j] * p.SHGRDY;
            if (age < p.PODLAG) add *= p.SHYNGF;
            S += add;
        }
        CS = p.CSHEL * S;

        // The share of the carbohydrate reproductive growth may take.
        const float W = std::clamp((1.0f - p.TURFAC) * p.XFWSTB, 0.0f, 1.0f);
        const float TX = hourlyMean(p.XFTTB, p.TCANHR);
        // Water stress adds to the temperature share: XFRT 0.8, TX 0.9 and W 0.2 give 0.88.
        p.XFRTD = std::clamp(p.XFRT * W + p.XFRT * TX, 0.0f, 1.0f);
        CMAX = p.CAVAIL * p.XFRTD;

        p.CDMREP = p.CDMSD + CS;
        // Seeds have priority over shells. With CMAX 10, CDMSD 8 and CS 5, the shells are cut to
        // 2; when the seeds alone exceed CMAX, the shells get nothing.
        if (p.CDMREP > CMAX) {
            if (p.CDMSD > CMAX) {
                CS = S = 0;
                // Seed growth cut to what CMAX pays: first the part paid with
                // mobilised N, then the rest at the full price.
                if (CMAX <= p.CMSDMB && p.CMSDMB > 0) {
                    p.GRSDMB = p.GRSDMB * CMAX / p.CMSDMB;
                    p.CMSDMB = CMAX;
                    p.DEMSD = p.GRSDMB;
                } else {
                    p.DEMSD = p.GRSDMB + (p.CSEED > 0 ? (CMAX - p.CMSDMB) / p.CSEED : 0.0f);
                }
                p.CDMSD = CMAX;
                p.NMSDPT = p.GRSDMB * p.NCSD;
            } else {
                CS = CMAX - p.CDMSD;
                S = p.CSHEL > 0 ? CS / p.CSHEL : 0.0f;
            }
            p.CDMREP = p.CDMSD + CS;
        }
        // Recomputed because the cuts above may have lowered DEMSD and S.
        p.NDMSD = p.DEMSD * p.NCSD;
        p.NDMSH = p.NCSH * S;
        p.NDMREP = p.NDMSD + p.NDMSH;
    } else {
        p.CDMREP = 0;
        p.NDMREP = 0;
        CMAX = p.CAVAIL * p.XFRTD;
    }

    // What reproduction leaves of its share returns to vegetative growth: CAVAIL 20, XFRTD 0.6 and
    // CDMREP 9 give 8 + 3 = 11.
    p.CDMVEG = std::max(0.0f, (1.0f - p.XFRTD) * p.CAVAIL) + (p.CAVAIL * p.XFRTD - p.CDMREP);

    // Specific leaf area of the new leaves.
    const float TS = hourlyMean(p.SLATTB, p.TCANHR);
    const float LS =
        p.SLAMAX > 0
            ? ((p.SLAMAX - p.SLAMIN) * std::exp(p.SLAPAR * s.weather.PAR) + p.SLAMIN) / p.SLAMAX
            : 1.0f;
    p.SLANEW = std::max(1.0f - (1.0f - p.TURFAC) * p.SLAWSN, 0.1f) * p.SLATGT * TS * LS;
    if (p.XFRTD * p.LEAFFR >= 0.05f) p.SLANEW *= (1.0f - p.XFRTD * p.LEAFFR);
    if (p.XFRT == 1.0f && r.DAS >= r.ELFDAS) p.SLANEW = 0;

    // Partitioning of vegetative growth.
    if (r.DAS < r.FLWDAS) {
        p.FRLF = simframe::TABINT(p.FRLFTB, p.PRTNOD, p.NODNUM, 8);
        p.FRSTM = simframe::TABINT(p.FRSTTB, p.PRTNOD, p.NODNUM, 8);
    } else {
        // The table values at first flower are kept as the start of a linear move towards FRLFF
        // and FRSTF: 0.5 towards 0.3 at LEAFFR 0.25 gives 0.45.
        if (r.DAS == r.FLWDAS) {
            p.FRLF0 = simframe::TABINT(p.FRLFTB, p.PRTNOD, p.NODNUM, 8);
            p.FRST0 = simframe::TABINT(p.FRSTTB, p.PRTNOD, p.NODNUM, 8);
        }
        p.FRLF = p.FRLF0 - p.LEAFFR * (p.FRLF0 - p.FRLFF);
        p.FRSTM = p.FRST0 - p.LEAFFR * (p.FRST0 - p.FRSTF);
        if (r.DAS >= r.ELFDAS) {
            p.FRLF = p.FRLFF;
            p.FRSTM = p.FRSTF;
        }
    }
    p.FRRT = 1.0f - p.FRLF - p.FRSTM;

    // Leaf-size rule of the young plant.  The leaf-size table already
    // carries the cultivar's scale.
    if (p.NODNUM < p.NDLFMX) {
        const float previous = p.LFSIZE;
        p.LFSIZE = simframe::TABINT(p.LFSZTB, p.LFSZSP.x, p.NODNUM, 6);
        // The day's gain in leaf size fixes the area to build, and SLANEW turns it into mass. The
        // leaf share is that mass's cost over CDMVEG, so LFSIZE must still hold the previous value
        // when it is read above.
        const float area = (p.LFSIZE - previous) * p.PLTPOP;
        if (p.SLANEW > 0) {
            const float mass = area / p.SLANEW;
            p.FRLF = p.CVLF * mass / (p.CDMVEG + 0.0001f);
        }
        if (p.FRLF > p.FRLFMX) p.FRLF = p.FRLFMX;
        p.FRLF = std::max(0.0f, p.FRLF);
        // Stem and root keep their ratio in what the leaves leave: 0.3 and 0.2 beside a leaf share
        // of 0.6 become 0.24 and 0.16.
        if (p.FRSTM + p.FRRT > 0) p.FRSTM = (1.0f - p.FRLF) * p.FRSTM / (p.FRSTM + p.FRRT);
        p.FRRT = 1.0f - p.FRLF - p.FRSTM;
    }

    p.CVEG = p.CVLF * p.FRLF + p.CVRT * p.FRRT + p.CVST * p.FRSTM;
    p.CVEGN = (p.FRLF * p.PROLFI + p.FRRT * p.PRORTI + p.FRSTM * p.PROSTI) * p.CPROT + p.CVEG;
    // CDMVEG over CVEGN is the new mass the carbohydrate can pay for, protein included; the
    // bracket is its mean nitrogen concentration.
    p.NDMVEG = p.CVEGN > 0
                   ? (p.FRLF * p.NCLF + p.FRSTM * p.NCST + p.FRRT * p.NCRT) * p.CDMVEG / p.CVEGN
                   : 0.0f;
    p.NDMNEW = p.NDMVEG + p.NDMREP;

    // Refill of existing tissue.
    const float CL = std::max(0.0f, p.CAVAIL - p.CDMREP);
    p.NDMOLD = 0;
    if (CL > 0) {
        const float factor =
            p.FILLFR > 0 ? (1.0f - p.FILLFR * p.FILLFR) * (1.0f - p.REFMIN) + p.REFMIN : 1.0f;
        const auto need = [factor](float mass, float reserve, float NC, float PROF, float NP) {
            // The target slides from NC down towards the nitrogen of the final protein as FILLFR
            // rises. NC 0.05, PROF 0.125 and factor 0.5 give 0.035, so tissue at 3 percent needs
            // 0.005 per unit of mass without reserves.
            const float target = (NC - PROF * 0.16f) * factor + PROF * 0.16f;
            return (mass - reserve) * std::max(0.0f, target - NP / 100.0f);
        };
        p.NDMOLD = need(p.LEAFMS, p.LEAFCR, p.NCLF, p.PROLFF, p.LEAFNP) +
                   need(p.STEMMS, p.STEMCR, p.NCST, p.PROSTF, p.STEMNP) +
                   need(p.ROOTMS, p.ROOTCR, p.NCRT, p.PRORTF, p.ROOTNP);
        // Refill is limited to the nitrogen that the carbohydrate left after reproduction could
        // buy at the nitrate price.
        if (p.CPRNO3 > 0) p.NDMOLD = std::min(p.NDMOLD, CL / p.CPRNO3 * 0.16f);
        p.NDMOLD = std::max(0.0f, p.NDMOLD);
    }
    p.NDMTOT = p.NDMREP + p.NDMVEG + p.NDMOLD;
    p.CDMTOT = p.NDMOLD * p.CPRNO3 / 0.16f + p.CDMREP + p.CDMVEG;
}

}  // namespace legume
