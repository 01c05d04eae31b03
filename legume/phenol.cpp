/*
 * Advances the crop through its development phases one day at a time. DEVDAY turns the day's
 * temperature, day length, water and nitrogen into factors for the phases, DEVPHS adds them up as
 * progress and records the stages reached, and DEVDAY then reads that progress back for the
 * flowering, leaf and seed fill fractions and the main-stem nodes. Phases count from 1, arrays
 * from 0. Stages not reached hold NOTYET, which the comparisons with DAS take to be later than the
 * current day. Progress and stage days carry over, so a second call on one day would count that
 * day twice.
 */
#include "legume/phenol.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>

#include "simframe/core/small.hpp"

namespace legume {
namespace {

// The stage event field of each phase (the phase that ends in the stage).
using R = simframe::RUNDAT;
// The order is the phase number: entry j-1 is the field written when phase j ends, so entries
// cannot be reordered or inserted without renumbering the phases.
constexpr int32_t R::*kStageField[13] = {&R::EMRDAS, &R::UNIDAS, &R::JUVDAS, &R::INDDAS, &R::FLWDAS,
                                         &R::PEGDAS, &R::PODDAS, &R::SEDDAS, &R::EPDDAS, &R::PMTDAS,
                                         &R::HMTDAS, &R::MSNDAS, &R::ELFDAS};

// Returns a reference into the run state, so assigning to it records the stage. j must be 1 to 13,
// as nothing here checks it.
int32_t& stageField(R& r, int32_t j) {
    return r.*kStageField[j - 1];
}

// The other effects of reaching the stage that ends phase j.
void stageEffects(simframe::RUNDAT& r, int32_t j) {
    // Phases without a case change nothing beyond their stage day and date.
    switch (j) {
        case 4:
            r.REPNO = 0;
            break;
        case 5:
            r.FLWDAT = r.CURDAT;
            r.REPNO = 1;
            break;
        case 6:
            r.PEGDAT = r.CURDAT;
            r.REPNO = 2;
            break;
        case 7:
            r.PODDAT = r.CURDAT;
            r.REPNO = 3;
            // When phases 6 and 7 end on the same date, the later entry gets 999999 so that the
            // two do not share a date. This needs DEVPHS to have stored STGDAT for phase 7 before
            // the call.
            if (r.STGDAT[6] == r.STGDAT[5]) r.STGDAT[6] = 999999;
            break;
        case 8:
            r.SEDDAT = r.CURDAT;
            r.REPNO = 5;
            break;
        case 10:
            r.PMTDAT = r.CURDAT;
            r.REPNO = 7;
            break;
        case 11:
            r.HMTDAT = r.CURDAT;
            r.REPNO = 8;
            break;
        default:
            break;
    }
}

// A j of 0 would wrap to a huge index, which is why numbers read from PHTYPE and PHPRIO are
// clamped before they come here.
size_t ix(int32_t j) {
    return static_cast<size_t>(j - 1);
}

// The response of phase j to temperature t under its curve and the cardinal
// temperatures of its response type.
float temperatureResponse(const simframe::RUNDAT& r, const PLSTAT& p, int32_t j, float t) {
    const size_t k = ix(std::clamp(r.PHTYPE[ix(j)], 1, 5));
    return RESPCV(p.TCURV[ix(j)].kind(), p.TBASE[k], p.TOPT1[k], p.TOPT2[k], p.TLIMIT[k], t);
}

}  // namespace

// Only the first three characters count, in either case: "lin" and "Linear" both give Linear.
CurveType::Kind CurveType::parse(std::string_view code) {
    if (code.size() < 3) return Kind::Unknown;
    char c[3];
    for (size_t i = 0; i < 3; ++i) c[i] = simframe::UPCHAR(code[i]);
    const std::string_view t(c, 3);
    if (t == "NON") return Kind::None;
    if (t == "LIN") return Kind::Linear;
    if (t == "QDR") return Kind::Quadratic;
    if (t == "SIN") return Kind::Sine;
    if (t == "INL") return Kind::InverseLinear;
    if (t == "SHO") return Kind::ShortDay;
    if (t == "LON") return Kind::LongDay;
    return Kind::Unknown;
}

std::ostream& operator<<(std::ostream& out, const CurveType& type) {
    return out << type.code();
}

float RESPCV(std::string_view CTYPE, float XB, float X1, float X2, float XM, float X) {
    return RESPCV(CurveType::parse(CTYPE), XB, X1, X2, XM, X);
}

// The parameters change meaning with the curve. For Linear, Quadratic and Sine the response is 0
// at XB and XM and 1 from X1 to X2; for the day-length curves X1 and X2 are the ends of the slope
// and XM is the lowest response.
float RESPCV(CurveType::Kind CTYPE, float XB, float X1, float X2, float XM, float X) {
    using Kind = CurveType::Kind;
    float r = 1.0f;
    if (CTYPE == Kind::None) {
        r = 1.0f;
    } else if (CTYPE == Kind::Linear) {
        // With XB 5, X1 25, X2 30 and XM 45, X = 15 gives 0.5 and X = 39 gives 1 - 9/15 = 0.4.
        // Testing the limits first also keeps both divisors above zero.
        if (X <= XB || X >= XM) {
            r = 0.0f;
        } else if (X < X1) {
            r = (X - XB) / (X1 - XB);
        } else if (X <= X2) {
            r = 1.0f;
        } else {
            r = 1.0f - (X - X2) / (XM - X2);
        }
        r = std::min(std::max(r, 0.0f), 1.0f);
    } else if (CTYPE == Kind::Quadratic) {
        // With the same parameters as in the linear example, X = 15 gives 1 - 0.5^2 = 0.75 and X =
        // 39 gives 1 - 0.6^2 = 0.64, so the response stays higher near the optimum.
        if (X <= XB || X >= XM) {
            r = 0.0f;
        } else if (X < X1) {
            const float a = (X1 - X) / (X1 - XB);
            r = 1.0f - a * a;
        } else if (X <= X2) {
            r = 1.0f;
        } else {
            const float a = (X - X2) / (XM - X2);
            r = 1.0f - a * a;
        }
        r = std::min(std::max(r, 0.0f), 1.0f);
    } else if (CTYPE == Kind::Sine) {
        if (X <= XB || X >= XM) {
            r = 0.0f;
        } else if (X < X1) {
            // The cosine's argument runs from about -pi at XB to 0 at X1, so the response climbs
            // from 0 to 1 and is about 0.5 halfway.
            r = 0.5f * (1.0f + std::cos(6.285714f * (X - X1) / (2.0f * (X1 - XB))));
        } else if (X <= X2) {
            r = 1.0f;
        } else {
            r = 0.5f * (1.0f + std::cos(6.285714f * (X - X2) / (2.0f * (XM - X2))));
        }
        r = std::min(std::max(r, 0.0f), 1.0f);
    } else if (CTYPE == Kind::InverseLinear || CTYPE == Kind::ShortDay) {
        // Expects X1 below X2. With X1 12, X2 16 and XM 0.2, X = 14 gives 1 - 0.5 x 0.8 = 0.6.
        if (X <= X1) {
            r = 1.0f;
        } else if (X < X2) {
            r = 1.0f - (X - X1) / (X2 - X1) * (1.0f - XM);
        } else {
            r = XM;
        }
        r = std::min(std::max(r, XM), 1.0f);
    } else if (CTYPE == Kind::LongDay) {
        // The mirror image, with X2 below X1: for X2 10, X1 14 and XM 0.2, X = 11 gives 1 - 0.75 x
        // 0.8 = 0.4.
        if (X < X2) {
            r = XM;
        } else if (X < X1) {
            r = 1.0f - (X1 - X) / (X1 - X2) * (1.0f - XM);
        } else {
            r = 1.0f;
        }
        r = std::min(std::max(r, XM), 1.0f);
    }
    return r;
}

void DEVDAY(const simframe::SOILPR& soil, const simframe::SNPOOL& soilTemp, char NITRO, float NFACT,
            char START, char EMFLAG, const simframe::HRDAY& weather, simframe::RUNDAT& r,
            PLSTAT& p) {
    PhaseFactors f;
    f.XF.fill(1.0f);

    // Phase 1 before emergence: the seed zone (the top 10 cm) when soil
    // nitrogen is simulated, otherwise the mean canopy temperature.
    if (r.DAS < r.EMRDAS) {
        // Day length and nitrogen do not act on phase 1. After emergence element 0 keeps its
        // default zeros, which DEVPHS no longer reads.
        f.PF[0] = 1.0f;
        f.NF[0] = 1.0f;
        float water = 1.0f;
        if (NITRO == 'Y') {
            float top = 0, sumWater = 0, sumTemp = 0;
            const int32_t n = std::min(soil.NLAYR, simframe::kMaxLayers);
            for (size_t l = 0; l < static_cast<size_t>(n) && top < 10.0f; ++l) {
                // Only the part of a layer within the top 10 cm counts: layers of 5 and 10 cm
                // weigh 5 and 5.
                const float w = std::min(soil.LAYTHK[l], 10.0f - top);
                top += soil.LAYTHK[l];
                float frac = 0;
                // The fraction rises from 0 at LL to 1 at DUL and falls back to 0 at SAT, so soil
                // that is too wet delays emergence like dry soil. With LL 0.1, DUL 0.3 and SAT
                // 0.4, both SW 0.2 and SW 0.35 give 0.5.
                if (soil.SW[l] <= soil.DUL[l]) {
                    const float range = soil.DUL[l] - soil.LL[l];
                    if (range > 0) frac = (soil.SW[l] - soil.LL[l]) / range;
                } else {
                    const float range = soil.SAT[l] - soil.DUL[l];
                    if (range > 0) frac = (soil.SAT[l] - soil.SW[l]) / range;
                }
                sumWater += w * std::max(frac, 0.0f);
                sumTemp += w * soilTemp.TSOIL[l];
            }
            const float percent = 100.0f * sumWater / 10.0f;
            f.TF[0] = temperatureResponse(r, p, 1, sumTemp / 10.0f);
            // Full response from 20 percent up; 10 percent gives 0.5.
            water = RESPCV(CurveType::Kind::Linear, 0.0f, 20.0f, 100.0f, 1000.0f, percent);
        } else {
            f.TF[0] = temperatureResponse(r, p, 1, p.TCMEAN);
        }
        // The sign of WSENS decides the direction: -0.4 with water at 0.5 gives 0.8, and 0 makes
        // the phase insensitive.
        f.WF[0] = 1.0f + (1.0f - water) * p.WSENS[0];
    }

    // Phases 2 on, every day: hourly temperature, the day length and the
    // day's stresses.
    const bool flowered = r.DAS >= r.FLWDAS;
    // FLWDAS is set later, in DEVPHS, so the limits for after flowering first apply on the day
    // after flowering.
    const float x1 = flowered ? p.PPCRT2 : p.CSDL;
    const float x2 = flowered ? p.PPEND2 : p.PPEND1;
    // Phases of one response type under one curve have the same hourly sum:
    // each such pair is summed once a day.
    struct HourlySum {
        CurveType::Kind kind;
        size_t type;
        float sum;
    };
    std::array<HourlySum, 13> sums{};
    size_t summed = 0;
    for (int32_t j = 2; j <= std::min(r.NPHASE, 13); ++j) {
        const CurveType::Kind kind = p.TCURV[ix(j)].kind();
        const size_t type = ix(std::clamp(r.PHTYPE[ix(j)], 1, 5));
        const HourlySum* known = nullptr;
        for (size_t i = 0; i < summed; ++i) {
            if (sums[i].kind == kind && sums[i].type == type) known = &sums[i];
        }
        // Curve kind and response type are all that temperatureResponse takes from the phase, so
        // they suffice as the key.
        if (!known) {
            float sum = 0;
            for (float t : p.TCANHR) sum += temperatureResponse(r, p, j, t);
            sums[summed] = {kind, type, sum};
            known = &sums[summed++];
        }
        // This is the mean of the hourly responses, not the response to the mean temperature; the
        // two differ because the curves bend.
        f.TF[ix(j)] = known->sum / 24.0f;
        f.PF[ix(j)] = RESPCV(p.PCURV[ix(j)].kind(), 1.0f, x1, x2, p.PPMIN, weather.DAYL);
        f.WF[ix(j)] = 1.0f + p.WSENS[ix(j)] * (1.0f - p.WFPHOT);
        f.NF[ix(j)] = 1.0f + p.NSENS[ix(j)] * (1.0f - NFACT);
    }

    // A transplanted crop brings the development it made before planting.
    const bool transplantDay = START == 'T' && r.CURDAT == r.PDATE;
    // Must come before DEVPHS, which spreads this progress over the phases. A response of 0.8 at
    // PENV and a PAGE of 20 give 16.
    if (transplantDay) p.PHPROG[1] = temperatureResponse(r, p, 2, p.PENV) * p.PAGE;

    // Cold nights slow flower induction and flowering.
    if (weather.TMIN < p.TMCOLD) {
        // With TMCOLD 15, COLDSL 0.1 and TMIN 12 the factor is 0.7. Phases 4 and 5 are scaled
        // here, before DEVPHS uses them.
        const float c = std::min(std::max(1.0f - (p.TMCOLD - weather.TMIN) * p.COLDSL, 0.0f), 1.0f);
        f.TF[3] *= c;
        f.TF[4] *= c;
    }

    p.TDVEG = f.TF[1];
    p.TDREP = f.TF[5];
    p.PDREP = f.PF[5];
    p.RDREP = p.TDREP * p.PDREP;
    p.RDFILL = f.TF[9] * f.PF[9];

    DEVPHS(f, START, EMFLAG, r, p);

    if (r.DAS >= r.FLWDAS) {
        p.FLWFR = std::min(p.FLWFR + p.TDVEG / p.FLWDUR, 1.0f);
        p.LEAFFR = std::min(1.0f, p.PHPROG[12] / p.LFDUR);
    }
    p.FILLFR = r.DAS > r.SEDDAS ? std::min(1.0f, p.PHPROG[9] / p.PHDUR[9]) : 0.0f;

    // Main-stem nodes.  After the end of node formation the last day's
    // increase is repeated for as many days as one node took.
    const float previous = p.NODINC;
    // An increase of 0.25 a day means 4 days per node, so it is repeated for 4 days after MSNDAS.
    const float daysPerNode = previous > 0.0f ? 1.0f / previous : 0.0f;
    p.NODINC = 0;
    if (transplantDay) p.NODNUM = 1.0f + (p.PHPROG[1] - p.NODTT1) * p.NODRAT;
    // The sum is taken in double because a tiny NODINC gives a number of days too large for an
    // integer.
    if (r.DAS >= r.EMRDAS &&
        static_cast<double>(r.DAS) <= static_cast<double>(r.MSNDAS) + std::round(daysPerNode)) {
        if (r.DAS <= r.MSNDAS) {
            const float before = p.NODNUM;
            if (r.DAS < r.UNIDAS) {
                p.NODNUM = p.PHPROG[1] / p.NODTT1;
            } else {
                const float target = std::fabs(p.NODTGT);
                float g = 1.0f;
                if (!(target <= p.NODNUM || p.NODTGT == 0.0f)) {
                    // The sign of NODTGT picks the direction. With 4 nodes, a target of 10 gives 1
                    // + 6/10 = 1.6 and speeds node formation; -10 gives 0.4 and slows it.
                    g = std::min(std::max(1.0f + (target - p.NODNUM) / p.NODTGT, 0.0f), 2.0f);
                }
                p.NODNUM += (1.0f - p.REPFR) * p.TDVEG * p.NODRAT * p.TURFAC * g;
            }
            p.NODINC = p.NODNUM - before;
        } else {
            // Only the increase is repeated; NODNUM itself stays at its last value.
            p.NODINC = previous;
        }
    }
}

void DEVPHS(const PhaseFactors& f, char START, char EMFLAG, simframe::RUNDAT& r, PLSTAT& p) {
    // DAYFR is indexed like STGDAS and holds the share of today left after a stage is reached, for
    // the phases which that stage opens.
    std::array<float, 20> DAYFR;
    DAYFR.fill(1.0f);
    const int32_t NOTYET = r.NOTYET;

    // A transplanted crop emerges on the planting day and passes at once the
    // stages that its development before planting covers.
    if (START == 'T' && r.CURDAT == r.PDATE) {
        r.EMRDAS = r.DAS;
        r.STGDAS[1] = r.DAS;
        r.EMRDAT = r.CURDAT;
        for (int32_t j = 2; j <= 5; ++j) {
            if (p.PHPROG[ix(j)] < p.PHDUR[ix(j)]) break;
            stageField(r, j) = r.DAS;
            r.STGDAS[ix(j + 1)] = r.STGDAS[ix(j)];
            // The surplus moves on to the next phase: progress 16 against a duration of 5 leaves
            // 11. The chain stops at the first phase it cannot complete.
            p.PHPROG[ix(j + 1)] = p.PHPROG[ix(j)] - p.PHDUR[ix(j)];
            stageEffects(r, j);
        }
    }

    // Phase 1: planting to emergence.
    if (r.EMRDAS == NOTYET) {
        const float rate = std::min(std::min(f.WF[0], f.NF[0]), 1.0f) * f.TF[0] * f.PF[0];
        p.PHPROG[0] += rate;
        // Deeper sowing takes longer: PHDUR 3.6 and SDEPTH 4 need 6.0.
        const float needed = p.PHDUR[0] + 0.6f * p.SDEPTH;
        const bool forced = EMFLAG == 'E';
        if (p.PHPROG[0] >= needed || forced) {
            r.EMRDAS = r.DAS;
            r.STGDAS[1] = r.DAS;
            r.EMRDAT = r.CURDAT;
            r.STGDAT[0] = r.CURDAT;
            // Progress 6.3 against 6.0 at a rate of 0.8 leaves about 0.375 of the day. The small
            // addend prevents division by zero; a forced emergence leaves the whole day.
            if (!forced) DAYFR[1] = (p.PHPROG[0] - needed) / (rate + 0.00001f);
        }
    }

    // Phases 2 to 13, each opened by the stage its PHPRIO names.
    for (int32_t j = 2; j <= std::min(r.NPHASE, 13); ++j) {
        const auto opens = ix(std::clamp(r.PHPRIO[ix(j)], 1, 20));
        int32_t& stage = stageField(r, j);
        // Skips phases not yet opened and those already ended, so a recorded stage day is not
        // overwritten.
        if (r.DAS < r.STGDAS[opens] || stage != NOTYET) continue;
        // Deficits only slow development, except in pod addition and seed
        // fill, which they only hasten.
        const float S = (j == 9 || j == 10) ? std::max(std::max(f.WF[ix(j)], f.NF[ix(j)]), 1.0f)
                                            : std::min(std::min(f.WF[ix(j)], f.NF[ix(j)]), 1.0f);
        const float rate = S * f.TF[ix(j)] * f.PF[ix(j)] * DAYFR[opens];
        p.PHPROG[ix(j)] += rate;
        if (p.PHPROG[ix(j)] >= p.PHDUR[ix(j)]) {
            stage = r.DAS;
            r.STGDAT[ix(j)] = r.CURDAT;
            r.STGDAS[ix(j + 1)] = r.DAS;
            // Only phases later in this loop can use the remainder today, so the ascending order
            // matters.
            DAYFR[ix(j + 1)] = (p.PHPROG[ix(j)] - p.PHDUR[ix(j)]) / (rate + 0.00001f);
            stageEffects(r, j);
        }
    }
}

}  // namespace legume
