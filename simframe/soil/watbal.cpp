/*
 * Carries the water content of a layered soil profile through a season, one day at a time. WBSTRT
 * sets the starting state; WATBAL then resets the day's terms and hands over to waterBalanceDay,
 * which runs the processes in WBDAY and closes with the totals in WBSUM. The routines change the
 * layer contents SW in place, so each one sees the water its predecessors left and their order is
 * part of the result. Flows between layers and uptake are in cm, while rain, runoff, drainage and
 * evaporation are in mm, hence the factors 0.1 and 10.
 */
#include "simframe/soil/watbal.hpp"

#include <algorithm>
#include <cmath>

#include "simframe/core/errstp.hpp"
#include "simframe/soil/irrig.hpp"

namespace simframe {
namespace {

// Number of layers in use, as an index bound.
size_t layers(const SOILPR& sp) {
    // The clamp keeps loops inside the arrays for a bad NLAYR; a negative count gives empty loops.
    return static_cast<size_t>(std::clamp(sp.NLAYR, 0, kMaxLayers));
}

// A layer's outflow limited by its saturated conductivity (cm/h); a
// conductivity of 0 or below sets no limit.
float conductivityCap(float flow, float SSKS) {
    // For example, SSKS 0.1 allows 2.4 cm a day, so a flow of 5 becomes 2.4 and a flow of 2 stays.
    return SSKS > 0.0f && SSKS * 24.0f < flow ? SSKS * 24.0f : flow;
}

// The profile must be one the water balance can compute with: layers of
// positive thickness whose limits are ordered, and a drainage fraction.
void checkProfile(const SimState& s) {
    const SOILPR& sp = s.soil;
    const std::string& file = s.names.soils.name;
    if (sp.NLAYR < 1 || sp.NLAYR > kMaxLayers) ERRSTP("WBSTRT", 1, file, sp.NLAYR);
    for (size_t l = 0; l < layers(sp); ++l) {
        const auto layer = static_cast<int32_t>(l + 1);
        // The tests are written as negated comparisons so that a NaN, for which every ordering
        // test is false, is rejected too.
        if (!(sp.LAYTHK[l] > 0.0f)) ERRSTP("WBSTRT", 2, file, layer);
        if (!(sp.LL[l] >= 0.0f) || !(sp.DUL[l] > sp.LL[l])) ERRSTP("WBSTRT", 3, file, layer);
        if (!(sp.SAT[l] > sp.DUL[l])) ERRSTP("WBSTRT", 4, file, layer);
    }
    if (!(sp.SLDR >= 0.0f && sp.SLDR <= 1.0f)) ERRSTP("WBSTRT", 5, file, 0);
}

// Both soluble pools moved in one direction.
void moveSolutes(FlowDirection direction, const SOILPR& sp, const SWLAYR& sl, SoluteLayers& n) {
    // Both solutes add to the same NLEACH, and both flow arrays are passed because NFLUX picks the
    // one its direction needs.
    NFLUX(direction, Solute::Nitrate, n.NO3, n.SNO3, n.KGPPM, sl.DNFLOW, sl.UPFLOW, n.NLEACH, sp,
          n.BD, n.ADCOEF);
    if (n.UREFLG) {
        NFLUX(direction, Solute::Urea, n.UREA, n.SUREA, n.KGPPM, sl.DNFLOW, sl.UPFLOW, n.NLEACH, sp,
              n.BD, n.ADCOEF);
    }
}

}  // namespace

float WBSTRT(SimState& s) {
    SOILPR& sp = s.soil;
    WBSTAT& wb = s.water;
    const size_t n = layers(sp);

    // The season's water starts from the initial conditions (a layer without
    // a value at its drained upper limit), unless the state of the previous
    // season was carried over.
    const bool carried = s.names.INCON == 'S';
    if (!carried) {
        for (size_t l = 0; l < n; ++l) {
            sp.SW[l] = s.initial.SH2O[l] > 0.0f ? s.initial.SH2O[l] : sp.DUL[l];
        }
        // IRRDAY reads AWFRAC before WBSUM has computed one, so a fresh season starts as fully
        // supplied.
        wb.AWFRAC = 1.0f;
        wb.AWDEF = 0.0f;
    }
    // The season's totals and irrigation counts.
    wb.CUMSE = wb.CUMTR = wb.CUMET = wb.CUMPOT = 0.0f;
    wb.CUMPRC = wb.CUMROF = wb.CUMDRN = 0.0f;
    wb.DRAIN = 0.0f;
    wb.NIRAPP = 0;
    wb.IRRCUM = 0.0f;
    wb.WTDEP = s.field.ICWD;

    // Cleared outside the WATER test, so a run without the water balance returns 0.
    wb.EXTSW = wb.TSW = wb.TLL = wb.TSAT = 0.0f;
    sp.DEPMAX = 0.0f;
    for (size_t l = 0; l < n; ++l) sp.DEPMAX += sp.LAYTHK[l];

    if (s.names.WATER == 'Y') {
        // Must come before the divisions below: DUL above LL keeps the denominator of X, and later
        // the ESW that CAPFLW divides by, above 0.
        checkProfile(s);
        if (sp.SLU1 <= 0.0f) sp.SLU1 = 6.0f;
        // A 5 cm top layer gives 0.9 - 0.00038 x 625 = 0.6625, so with LL 0.10 the next line lifts
        // SW to at least 0.066.
        sp.EVFLOR = 0.9f - 0.00038f * (sp.LAYTHK[0] - 30.0f) * (sp.LAYTHK[0] - 30.0f);
        sp.SW[0] = std::max(sp.SW[0], sp.EVFLOR * sp.LL[0]);

        // The evaporation stage of the top layer's water deficit.
        const float X = std::max(0.0f, (sp.SW[0] - sp.LL[0]) / (sp.DUL[0] - sp.LL[0]));
        // The deficit in mm: DUL 0.30, SW 0.17 and a 10 cm layer give 13.
        const float Y = (sp.DUL[0] - sp.SW[0]) * sp.LAYTHK[0] * 10.0f;
        if (X >= 1.0f) {
            wb.ESTG1 = wb.ESTG2 = wb.TSTG2 = 0.0f;
        } else if (sp.SLU1 >= Y) {
            wb.ESTG1 = Y;
            wb.ESTG2 = wb.TSTG2 = 0.0f;
        } else {
            wb.ESTG1 = sp.SLU1;
            wb.ESTG2 = Y - sp.SLU1;
            // This inverts ESTG2 = 3.5 x sqrt(TSTG2). With SLU1 6 and a deficit of 13, ESTG1 is 6,
            // ESTG2 is 7 and TSTG2 is 4.
            wb.TSTG2 = (wb.ESTG2 / 3.5f) * (wb.ESTG2 / 3.5f);
        }

        wb.DRNFLG = 0;
        for (size_t l = 0; l < n; ++l) {
            wb.ESW[l] = sp.DUL[l] - sp.LL[l];
            wb.TSW += sp.SW[l] * sp.LAYTHK[l];
            wb.TLL += sp.LL[l] * sp.LAYTHK[l];
            wb.TSAT += sp.SAT[l] * sp.LAYTHK[l];
        }
        wb.EXTSW = std::max(0.0f, wb.TSW - wb.TLL);
        // The lower bound keeps the division below finite, and the upper one keeps the retention
        // from going negative.
        sp.SLRO = std::max(1.5f, std::min(sp.SLRO, 100.0f));
        // Retention in mm: SLRO 75 gives about 84.7, and SLRO 100 gives 0.
        sp.SCSRET = 254.0f * (100.0f / sp.SLRO - 1.0f);
    }
    wb.TSWINI = wb.TSW;
    return wb.TSW;
}

void WATBAL(SimState& s, const WaterCrop& crop, float& WFPHOT, float& TURFAC,
            SoluteLayers* solutes) {
    const RUNDAT& r = s.run;
    SOILPR& sp = s.soil;
    WBSTAT& wb = s.water;
    MiAutoIrrig& ai = s.autoMgmt.irrig;

    // Restricted to the start date because it refills the stress memory, which must then build up
    // from day to day.
    if (r.CURDAT == r.SDATE) WBINIT(sp, ai.IMDEP, ai.IREFF, wb.AWDEF, s.layerWater);
    WBRSET(s.names.EVAPO, s.names.HYDRO, sp.NLAYR, wb, s.layerWater);
    // An EMRDAT of 0 counts as not yet emerged; with EMRDAT 100 the first day that passes is 101.
    const DayCrop day{.emerged = 0 < r.EMRDAT && r.EMRDAT < r.CURDAT,
                      .GRNLAI = crop.GRNLAI,
                      .cover = crop.LTINT,
                      .UPTMAX = wb.UPTMAX,
                      .RTAIR = sp.RTAIR,
                      .UPTRAT = sp.UPTRAT,
                      .tallC4 = kTallC4Crops};
    const WaterStress stress = waterBalanceDay(s, day, solutes);
    WFPHOT = stress.WFTRAN;
    TURFAC = stress.TURFAC;
    // Copied after the day has run, when TRANS has been cut to the water the roots really took.
    wb.EP = wb.TRANS;
}

WaterStress waterBalanceDay(SimState& s, const DayCrop& crop, SoluteLayers* solutes) {
    const RUNDAT& r = s.run;
    const FNAMES& fn = s.names;
    SOILPR& sp = s.soil;
    WBSTAT& wb = s.water;
    SWLAYR& sl = s.layerWater;
    HRDAY& w = s.weather;
    MiAutoIrrig& ai = s.autoMgmt.irrig;

    WaterStress stress;
    if (fn.WATER == 'Y') {
        sl.IRRAMT = irrigates(fn.IRRIG) ? IRRDAY(fn.IRRIG, r.CURDAT, s.events.schedule, wb.NIRAPP,
                                                 ai.IREFF, r.PDATE, r.HMTDAT, wb.AWFRAC, ai.ITHRL,
                                                 wb.AWDEF, wb.IRRCUM, ai.IRAMT, r.DAP)
                                        : 0.0f;
        wb.WINPUT = w.RAIN + sl.IRRAMT;
        // SNOWMT changes the day's rain itself, so the runoff and the season's rain total below
        // count snow on the day it melts, not the day it falls.
        if (w.TMAX <= 1.0f || sl.SNOWST != 0.0f) SNOWMT(w.TMAX, w.RAIN, sl.SNOWST, wb.WINPUT);
        if (fn.HYDRO == 'R') {
            WBDAY(sp, wb, sl, w, fn.EVAPO, fn.NITRO, s.ids.CROP, crop, solutes);
            stress = {wb.WFTRAN, wb.TURFAC};
        } else {
            // Without the hydrology the soil takes in nothing: the day's rain
            // and irrigation leave the field over its surface.
            sl.RUNOFF = w.RAIN + sl.IRRAMT;
        }
        // Runs with either hydrology setting, since the next irrigation decision needs the
        // available water.
        WBSUM(sp, w.RAIN, ai.IMDEP, sl, wb);
    } else {
        wb.AWDEF = 0.0f;
        wb.SWFOLD = 1.0f;
    }
    return stress;
}

void WBINIT(const SOILPR& sp, float& IMDEP, float& IREFF, float& AWDEF, SWLAYR& sl) {
    // The depth is written back through the reference, so later days use the filled-in value.
    if (IMDEP <= 0.0f) {
        IMDEP = 0.0f;
        for (size_t l = 0; l < std::min<size_t>(3, layers(sp)); ++l) IMDEP += sp.LAYTHK[l];
    }
    // Water applied with no efficiency given all enters the soil, and the
    // season's balance counts it so.
    if (IREFF <= 0.0f) IREFF = 1.0f;
    AWDEF = 0.0f;
    // A full memory of 1 means SWFOLD shows no stress until real days have moved through it.
    sl.SWFMEM.fill(1.0f);
    for (size_t l = 0; l < static_cast<size_t>(kMaxLayers); ++l) {
        // The two branches meet at LL 0.3, where 120 - 75 = 45; a lighter layer with LL 0.1 gets
        // 95.
        sl.UPTEXP[l] = sp.LL[l] > 0.3f ? 45.0f : 120.0f - 250.0f * sp.LL[l];
    }
}

void SWRTAB(int32_t NLAYR, const LayerArray& LL, const LayerArray& DUL, const LayerArray& SAT,
            SWRTBL& tables) {
    tables = SWRTBL{};
    tables.NLAYR = std::clamp(NLAYR, 0, kMaxLayers);
    tables.PSI = kSwrSuctions;
    const double wetSpan = std::log1p(static_cast<double>(kSuctionDUL));
    for (size_t l = 0; l < static_cast<size_t>(tables.NLAYR); ++l) {
        const double ll = LL[l], dul = DUL[l], sat = SAT[l];
        // The power law needs the logarithm of DUL/LL, so LL must be positive and the two must
        // differ.
        const bool ordered = ll > 0.0 && dul > ll && sat > dul;
        // Exponent of the drying branch: theta = DUL x (psi / 33)^(-1/b).
        const double b = ordered ? std::log(kSuctionLL / kSuctionDUL) / std::log(dul / ll) : 0.0;
        for (size_t i = 0; i < kSwrPoints; ++i) {
            const double psi = kSwrSuctions[i];
            double theta;
            if (psi <= kSuctionDUL) {
                // The logarithm term is 0 at zero suction, giving SAT, and equals wetSpan at 33
                // kPa, giving DUL, so the curve joins the dry side there.
                theta = sat - (sat - dul) * std::log1p(psi) / wetSpan;
            } else if (ordered) {
                theta = dul * std::pow(psi / kSuctionDUL, -1.0 / b);
            } else {
                theta = dul - (dul - ll) * (psi - kSuctionDUL) / (kSuctionLL - kSuctionDUL);
            }
            tables.THETA[l][i] = static_cast<float>(theta);
        }
    }
}

void WBRSET(char EVAPO, char HYDRO, int32_t NLAYR, WBSTAT& wb, SWLAYR& sl) {
    // With EVAPO "Z" and HYDRO "R" both terms must already be set when this runs, since WBDAY does
    // not compute them for that method.
    if (EVAPO != 'Z' || HYDRO != 'R') {
        wb.SOILEV = 0.0f;
        wb.TRANS = 0.0f;
    }
    wb.POTET = 0.0f;
    wb.WFTRAN = 1.0f;
    wb.TURFAC = 1.0f;
    sl.INFLCM = sl.RUNOFF = sl.INFLMM = sl.IRRAMT = 0.0f;
    const auto n = static_cast<size_t>(std::clamp(NLAYR, 0, kMaxLayers));
    for (size_t l = 0; l < n; ++l) sl.DNFLOW[l] = sl.UPFLOW[l] = 0.0f;
}

void SNOWMT(float TMAX, float& RAIN, float& SNOWST, float& WINPUT) {
    if (TMAX > 1.0f) {
        // With TMAX 5, RAIN 10 and a store of 20, the melt is 5 + 4 = 9: the store falls to 11 and
        // the rain becomes 19.
        const float melt = std::min(TMAX + 0.4f * RAIN, SNOWST);
        SNOWST -= melt;
        WINPUT += melt;
        RAIN += melt;
    } else {
        SNOWST += RAIN;
        // WINPUT already contains the rain, so what goes into the store is taken out again.
        WINPUT -= RAIN;
        RAIN = 0.0f;
    }
}

void WBDAY(SOILPR& sp, WBSTAT& wb, SWLAYR& sl, const HRDAY& w, char EVAPO, char NITRO,
           std::string_view CROP, const DayCrop& crop, SoluteLayers* solutes) {
    // SCSRUN assigns the infiltration rather than adding to it, so irrigation has to be added
    // afterwards.
    if (w.RAIN > 0.0001f) SCSRUN(sp, w.RAIN, sl.RUNOFF, sl.INFLMM, sl.INFLCM);
    if (sl.IRRAMT > 0.0001f) {  // irrigation does not run off
        sl.INFLMM += sl.IRRAMT;
        sl.INFLCM += 0.1f * sl.IRRAMT;
    }
    if (sl.INFLCM > 0.0001f) {
        INFDRN(sp, sl.INFLCM, sl.DNFLOW, wb.DRAIN, wb.DRNFLG, sl.RUNOFF);
    } else {
        // A trace of infiltration too small to route stays in the top layer.
        if (sl.INFLCM > 0.0f) sp.SW[0] += sl.INFLCM / sp.LAYTHK[0];
        DRNLYR(sp, sl.DNFLOW, wb.DRAIN, wb.DRNFLG);
    }
    const bool nitrogen = NITRO == 'Y' && solutes != nullptr;
    // The solutes move before uptake and evaporation change SW, because NFLUX rebuilds the water
    // each layer held from its drained content plus its outflow.
    if (nitrogen && wb.DRNFLG == 1) moveSolutes(FlowDirection::Down, sp, sl, *solutes);

    if (crop.emerged) {
        // Capacity is judged on the drained profile, before evaporation and capillary flow alter
        // it.
        RTUPTK(sp, wb.RTLDEN, sl.UPTEXP, crop.UPTMAX, crop.RTAIR, wb.TOTUPT, wb.AERSTR);
    }
    if (EVAPO == 'P' || EVAPO == 'R') {
        wb.POTET = EVAPO == 'P' ? PENFAO(w.CLOUDS, sp.SALB, w.SRAD, w.TMEAN, w.DEW, w.TMAX, w.TMIN,
                                         w.WNDHT, w.WIND, crop.GRNLAI)
                                : PRTAYL(sp.SALB, w.SRAD, w.TMAX, w.TMIN, crop.GRNLAI);
        sl.POTSE = PSEVAP(wb.POTET, crop.GRNLAI);
        // This sets the amount only; CAPFLW takes it out of the top layer.
        wb.SOILEV = SOLEVP(sp.LAYTHK[0], sl.POTSE, sp.LL[0], sp.SW[0], sp.EVFLOR, sp.SLU1,
                           sl.INFLMM, wb.ESTG1, wb.ESTG2, wb.TSTG2);
        if (crop.emerged) {
            const float ratio = TRANRT(crop.GRNLAI, w.TMEAN, w.WIND, w.CO2, CROP, crop.tallC4);
            wb.TRANS = PTRANS(ratio, wb.POTET, wb.SOILEV, crop.cover);
        }
    }
    // Cuts TRANS to the uptake capacity before RWUSUB shares it out among the layers.
    if (crop.emerged) WSTRES(wb.TRANS, wb.TOTUPT, crop.UPTRAT, wb.WFTRAN, wb.TURFAC);
    CAPFLW(sp, wb.ESW, wb.SOILEV, sl.UPFLOW);
    // Needs the UPFLOW that CAPFLW has just filled.
    if (nitrogen) moveSolutes(FlowDirection::Up, sp, sl, *solutes);
    RWUSUB(sp, wb.TRANS, wb.TOTUPT);
    wb.WTDEP = SATDEP(sp);
}

void SCSRUN(const SOILPR& sp, float RAIN, float& RUNOFF, float& INFLMM, float& INFLCM) {
    // Wetness of the top two layers; in a one-layer profile the top layer
    // stands for both.
    const auto dryness = [&](size_t l) {
        // 0 at saturation and 1 when the layer has dried to half its lower limit; WX is thus 0.3
        // times the mean of the two layers.
        return (sp.SAT[l] - sp.SW[l]) / (sp.SAT[l] - 0.5f * sp.LL[l]);
    };
    const float WX = 0.15f * (dryness(0) + dryness(layers(sp) > 1 ? 1 : 0));
    const float PB = RAIN - WX * sp.SCSRET;
    // With WX 0.1, SCSRET 100 and 50 mm of rain, PB is 40 and the runoff 1600 / 140 = 11.4 mm,
    // which leaves 3.86 cm to infiltrate.
    RUNOFF = PB > 0.0f ? PB * PB / ((1.0f - WX) * sp.SCSRET + RAIN) : 0.0f;
    INFLMM = RAIN - RUNOFF;
    INFLCM = 0.1f * (RAIN - RUNOFF);
}

void INFDRN(SOILPR& sp, float INFLCM, LayerArray& DNFLOW, float& DRAIN, int32_t& DRNFLG,
            float& RUNOFF) {
    float F = INFLCM;  // water entering the layer from above, cm
    DRNFLG = 1;
    for (size_t L = 0; L < layers(sp); ++L) {
        const float T = sp.LAYTHK[L];
        // The pore space still free, in cm. The examples below use a 10 cm layer with SW 0.25, DUL
        // 0.30, SAT 0.40 and SLDR 0.5, so HOLD is 1.5.
        const float HOLD = (sp.SAT[L] - sp.SW[L]) * T;
        if (F <= 0.0f || F <= HOLD) {
            sp.SW[L] += F / T;
            if (sp.SW[L] >= sp.DUL[L] + 0.003f) {
                // An inflow of 1 cm raises SW to 0.35; half of the 0.5 cm above DUL drains,
                // leaving 0.325 and passing 0.25 cm on.
                const float D = conductivityCap((sp.SW[L] - sp.DUL[L]) * T * sp.SLDR, sp.SSKS[L]);
                DNFLOW[L] = D;
                sp.SW[L] -= D / T;
                F = D;
            } else {
                F = 0.0f;
                DNFLOW[L] = 0.0f;
            }
        } else {
            const float D = (sp.SAT[L] - sp.DUL[L]) * T * sp.SLDR;
            // An inflow of 2 cm exceeds HOLD by 0.5, which passes on along with the 0.5 cm of
            // saturated drainage; SW ends at 0.35.
            DNFLOW[L] = conductivityCap(D - HOLD + F, sp.SSKS[L]);
            sp.SW[L] += (F - DNFLOW[L]) / T;
            // Reached when the conductivity limit has cut the outflow below the surplus over HOLD.
            if (sp.SW[L] > sp.SAT[L]) {
                // The layer cannot pass what it cannot hold: the excess backs
                // up into the layers above, and what they cannot hold runs
                // off at the surface.
                float E = (sp.SW[L] - sp.SAT[L]) * T;
                sp.SW[L] = sp.SAT[L];
                for (size_t K = L; K-- > 0 && E >= 0.0001f;) {
                    const float H = std::min((sp.SAT[K] - sp.SW[K]) * sp.LAYTHK[K], E);
                    sp.SW[K] += H / sp.LAYTHK[K];
                    // The outflow of layer K falls by all of E, before the part it stores is
                    // deducted: with E 0.5 and room for 0.2, its outflow drops by 0.5 and 0.3 goes
                    // further up.
                    DNFLOW[K] = std::max(DNFLOW[K] - E, 0.0f);
                    E -= H;
                }
                // For the top layer the loop has nothing above it to fill, so the whole excess
                // runs off, here converted to mm.
                if (E > 0.0f) RUNOFF += 10.0f * E;
            }
            F = DNFLOW[L];
        }
    }
    DRAIN = 10.0f * F;
}

// Works in two passes: the flows are found from the top down using the contents at the start, then
// the contents are updated from the bottom up.
void DRNLYR(SOILPR& sp, LayerArray& DNFLOW, float& DRAIN, int32_t& DRNFLG) {
    DRNFLG = 0;
    const size_t n = layers(sp);
    if (n == 0) return;
    for (size_t L = 0; L < n; ++L) {
        const float T = sp.LAYTHK[L];
        float D = 0.0f;
        if (sp.SW[L] >= sp.DUL[L] + 0.003f)
            D = std::max(0.0f, (sp.SW[L] - sp.DUL[L]) * T * sp.SLDR);
        if (L == 0) {
            DNFLOW[L] = D;
        } else {
            // A layer below DUL keeps inflow up to its shortfall and passes on only the rest.
            const float H = sp.SW[L] < sp.DUL[L] ? (sp.DUL[L] - sp.SW[L]) * T : 0.0f;
            DNFLOW[L] = std::max(0.0f, DNFLOW[L - 1] + D - H);
        }
        DNFLOW[L] = conductivityCap(DNFLOW[L], sp.SSKS[L]);
        if (DNFLOW[L] > 0.0f) DRNFLG = 1;
    }
    // Bottom up, because a full layer reduces the flow out of the layer above, and that flow must
    // be final before the upper layer is updated.
    for (size_t L = n - 1; L >= 1; --L) {
        const float S0 = sp.SW[L];
        sp.SW[L] += (DNFLOW[L - 1] - DNFLOW[L]) / sp.LAYTHK[L];
        if (sp.SW[L] > sp.SAT[L]) {
            // With S0 0.38, SAT 0.40, a thickness of 10 and an outflow of 0.1, at most 0.3 cm can
            // enter.
            DNFLOW[L - 1] = (sp.SAT[L] - S0) * sp.LAYTHK[L] + DNFLOW[L];
            sp.SW[L] = sp.SAT[L];
        }
    }
    sp.SW[0] -= DNFLOW[0] / sp.LAYTHK[0];
    DRAIN = 10.0f * DNFLOW[n - 1];
}

void NFLUX(FlowDirection direction, Solute solute, LayerArray& pool, LayerArray& conc,
           const LayerArray& KGPPM, const LayerArray& DNFLOW, const LayerArray& UPFLOW,
           float& NLEACH, const SOILPR& sp, const LayerArray& BD, const LayerArray& ADCOEF) {
    const size_t n = layers(sp);
    // What cannot move: 0.25 mg/kg of nitrate, nothing of urea.
    const auto residue = [&](size_t l) {
        // Dividing by KGPPM turns the concentration into the pool's kg/ha; KGPPM 0.5 makes it 0.5
        // kg/ha.
        return solute == Solute::Nitrate ? 0.25f / KGPPM[l] : 0.0f;
    };
    const auto downward = [&](const LayerArray& Q, bool afterUpward) {
        float C = 0.0f;
        for (size_t L = 0; L < n; ++L) {
            pool[L] += C;
            conc[L] = pool[L] * KGPPM[L];
            // The dissolved share: BD 1.5, ADCOEF 0.2 and DUL 0.3 give 1 / (1 + 1) = 0.5, while
            // ADCOEF 0 gives 1.
            const float A = 1.0f / (BD[L] * ADCOEF[L] / sp.DUL[L] + 1.0f);
            const float water = sp.SW[L] * sp.LAYTHK[L] + Q[L];
            float M =
                water > 0.0f ? std::max(0.0f, (pool[L] - residue(L)) * A) * Q[L] / water : 0.0f;
            if (afterUpward) M = M * 0.5f;
            pool[L] -= M;
            conc[L] = pool[L] * KGPPM[L];
            // M leaving the lowest layer has no layer to enter, so it is counted as leached.
            if (L == n - 1) NLEACH += M;
            C = M;
        }
    };

    if (direction == FlowDirection::Down) {
        downward(DNFLOW, false);
        return;
    }
    float C = 0.0f;
    bool downFlow = false;
    for (size_t I = n; I-- > 0;) {
        pool[I] += C;
        // The top layer receives what rises but passes nothing on, so no nitrogen leaves through
        // the surface.
        if (I == 0) break;
        if (UPFLOW[I - 1] >= 0.0f) {
            // The flow across the layer's top over the layer's water and the
            // flow across its bottom; never more than the layer holds.
            const float water = sp.SW[I] * sp.LAYTHK[I] + UPFLOW[I];
            const float share = water > 0.0f ? std::min(1.0f, UPFLOW[I - 1] / water) : 1.0f;
            const float M = std::max(0.0f, pool[I] - residue(I)) * share * 0.5f;
            pool[I] -= M;
            C = M;
        } else {
            C = 0.0f;
            downFlow = true;
        }
    }
    if (!downFlow) return;
    LayerArray Q{};
    // The downward flows become positive amounts, as the downward pass expects. CAPFLW leaves the
    // bottom layer's entry untouched at the 0 set by WBRSET, so this pass adds nothing to NLEACH.
    for (size_t L = 0; L < n; ++L) Q[L] = UPFLOW[L] < 0.0f ? -UPFLOW[L] : 0.0f;
    downward(Q, true);
}

void RTUPTK(SOILPR& sp, const LayerArray& RTLDEN, const LayerArray& UPTEXP, float UPTMAX,
            float RTAIR, float& TOTUPT, float& AERSTR) {
    TOTUPT = 0.0f;
    float A = 0.0f, B = 0.0f;
    for (size_t L = 0; L < layers(sp); ++L) {
        const float air = sp.SAT[L] - sp.SW[L];
        // With RTAIR 0.05, an air space of 0.02 gives 0.4, and a saturated layer gives 0.
        const float AF = air < RTAIR ? std::max(0.0f, air / RTAIR) : 1.0f;
        float U = 0.0f;
        if (RTLDEN[L] > 0.00001f && sp.SW[L] > sp.LL[L]) {
            // The bound of 40 keeps the exponential from overflowing in wet layers, and the root
            // density test above keeps the logarithm finite.
            U = kUptakeA * std::exp(std::min((sp.SW[L] - sp.LL[L]) * UPTEXP[L], 40.0f)) /
                (kUptakeB - std::log(RTLDEN[L]));
            U = std::min({U, AF * UPTMAX, UPTMAX});
        }
        sp.LAYUPT[L] = U * sp.LAYTHK[L] * RTLDEN[L];
        TOTUPT += sp.LAYUPT[L];
        A += (1.0f - AF) * sp.LAYTHK[L] * RTLDEN[L];
        B += sp.LAYTHK[L] * RTLDEN[L];
    }
    // The mean lack of air weighted by root length; a profile without roots gives 0 instead of
    // 0/0.
    AERSTR = B > 0.0f ? A / B : 0.0f;
}

void WSTRES(float& TRANS, float TOTUPT, float UPTRAT, float& WFTRAN, float& TURFAC) {
    WFTRAN = 1.0f;
    TURFAC = 1.0f;
    if (TRANS > 0.0f) {
        const float P = 0.1f * TRANS;  // cm
        // Growth reacts first: with TRANS 5 mm, TOTUPT 0.6 cm and UPTRAT 1.5, TURFAC is 0.8 while
        // WFTRAN stays 1. With TOTUPT 0.4, WFTRAN becomes 0.8 and TRANS 4 mm.
        if (TOTUPT / P < UPTRAT) TURFAC = TOTUPT / (UPTRAT * P);
        if (TOTUPT <= P) {
            WFTRAN = TOTUPT / P;
            TRANS = 10.0f * TOTUPT;
        }
    }
}

void CAPFLW(SOILPR& sp, const LayerArray& ESW, float SOILEV, LayerArray& UPFLOW) {
    const size_t n = layers(sp);
    if (n == 0) return;
    // Evaporation leaves first and can take the layer below LL; T1 below is then held at 0.
    sp.SW[0] -= 0.1f * SOILEV / sp.LAYTHK[0];
    // A thin top layer exchanges no water with the layer below.
    const size_t first = sp.LAYTHK[0] < 5.0f ? 1 : 0;
    for (size_t L = first; L + 1 < n; ++L) {
        const size_t N = L + 1;
        const float TL = sp.LAYTHK[L], TN = sp.LAYTHK[N];
        const float S0 = sp.SW[L];
        const float T1 = std::max(0.0f, std::min(sp.SW[L] - sp.LL[L], ESW[L]));
        const float T2 = std::max(0.0f, std::min(sp.SW[N] - sp.LL[N], ESW[N]));
        const float D = std::min(100.0f, 0.88f * std::exp(17.7f * (T1 * TL + T2 * TN) / (TL + TN)));
        // Compares the layers by filled share of available water, so flow goes towards the
        // relatively drier one. Shares of 0.2 above and 0.6 below, with ESW 0.15 and 10 cm in
        // both, give G 0.06 and an upward flow of about 0.015 cm.
        const float G = (T2 / ESW[N] - T1 / ESW[L]) * (ESW[L] * TL + ESW[N] * TN) / (TL + TN);
        UPFLOW[L] = D * G / ((TL + TN) * 0.5f);
        if (UPFLOW[L] > 0.0f && sp.SW[L] <= sp.DUL[L]) {
            // Upward flow fills the upper layer to its drained upper limit at
            // most and leaves the lower one at its lower limit at least.
            sp.SW[L] += UPFLOW[L] / TL;
            if (sp.SW[L] > sp.DUL[L]) {
                // The flow is trimmed before the lower layer is charged, so that it loses just
                // what the upper one gained.
                UPFLOW[L] -= (sp.SW[L] - sp.DUL[L]) * TL;
                sp.SW[L] = sp.DUL[L];
            }
            sp.SW[N] -= UPFLOW[L] / TN;
            if (sp.SW[N] < sp.LL[N]) {
                UPFLOW[L] -= (sp.LL[N] - sp.SW[N]) * TN;
                // Rebuilt from the starting content S0, because the trimmed flow replaces the one
                // already added.
                sp.SW[L] = S0 + UPFLOW[L] / TL;
                sp.SW[N] = sp.LL[N];
            }
        } else if (UPFLOW[L] < 0.0f && sp.SW[L] >= sp.LL[L]) {
            // Downward flow leaves the upper layer at its lower limit at
            // least and may fill the lower one to saturation.
            sp.SW[L] += UPFLOW[L] / TL;
            if (sp.SW[L] < sp.LL[L]) {
                UPFLOW[L] += (sp.LL[L] - sp.SW[L]) * TL;
                sp.SW[L] = sp.LL[L];
            }
            sp.SW[N] -= UPFLOW[L] / TN;
            // When the lower layer fills up, the surplus stays in the upper one, which is again
            // recomputed from S0.
            if (sp.SW[N] >= sp.SAT[N]) {
                UPFLOW[L] += (sp.SW[N] - sp.SAT[N]) * TN;
                sp.SW[L] = S0 + UPFLOW[L] / TL;
                sp.SW[N] = sp.SAT[N];
            }
        }
    }
}

void RWUSUB(SOILPR& sp, float& TRANS, float& TOTUPT) {
    if (TRANS > 0.0f) {
        // A demand of 3 mm against a capacity of 0.6 cm scales every uptake by 0.5. A capacity of
        // 0 takes the first branch, which avoids dividing by it.
        const float f = TOTUPT < 0.1f * TRANS ? 1.0f : 0.1f * TRANS / TOTUPT;
        TOTUPT = 0.0f;
        for (size_t L = 0; L < layers(sp); ++L) {
            if (sp.SW[L] <= sp.LL[L]) continue;
            sp.LAYUPT[L] *= f;
            sp.SW[L] -= sp.LAYUPT[L] / sp.LAYTHK[L];
            if (sp.SW[L] < sp.LL[L]) {
                // What the layer could not give is removed from its uptake, so the new TOTUPT and
                // TRANS match the water taken.
                sp.LAYUPT[L] -= (sp.LL[L] - sp.SW[L]) * sp.LAYTHK[L];
                sp.SW[L] = sp.LL[L];
            }
            TOTUPT += sp.LAYUPT[L];
        }
        TRANS = 10.0f * TOTUPT;
    } else {
        TOTUPT = 0.0f;
        sp.LAYUPT.fill(0.0f);
    }
}

float SATDEP(const SOILPR& sp) {
    const size_t n = layers(sp);
    if (n == 0) return 0.0f;
    float WTDEP = sp.LAYBOT[n - 1];
    for (size_t L = n; L-- > 0;) {
        // The scan runs upwards and overwrites, so the highest saturated layer decides even when
        // drier layers lie beneath it.
        if (sp.SW[L] >= sp.SAT[L]) WTDEP = sp.LAYBOT[L] - sp.LAYTHK[L];
    }
    return WTDEP;
}

void WBSUM(const SOILPR& sp, float RAIN, float IMDEP, SWLAYR& sl, WBSTAT& wb) {
    wb.EVAPT = wb.SOILEV + wb.TRANS;
    wb.CUMTR += wb.TRANS;
    wb.CUMET += wb.EVAPT;
    wb.CUMSE += wb.SOILEV;
    wb.CUMPOT += wb.POTET;
    wb.CUMPRC += RAIN;
    wb.CUMDRN += wb.DRAIN;
    wb.CUMROF += sl.RUNOFF;

    // Shifts the memory one day, starting from the end because source and target overlap.
    std::copy_backward(sl.SWFMEM.begin(), sl.SWFMEM.end() - 1, sl.SWFMEM.end());
    sl.SWFMEM[0] = wb.WFTRAN;
    // Entry 0 is today, so entry 4 is the stress factor of four days ago.
    wb.SWFOLD = sl.SWFMEM[4];

    // Available water of the top IMDEP cm, the cut layer by its upper part.
    float A = 0.0f, B = 0.0f, top = 0.0f;
    wb.TSW = 0.0f;
    for (size_t L = 0; L < layers(sp); ++L) {
        // With IMDEP 30 and layers of 10, 15 and 20 cm the parts are 10, 15 and 5; deeper layers
        // come out negative and are skipped.
        const float part = std::min(sp.LAYTHK[L], IMDEP - top);
        if (part > 0.0f) {
            A += (sp.SW[L] - sp.LL[L]) * part;
            B += (sp.DUL[L] - sp.LL[L]) * part;
        }
        top += sp.LAYTHK[L];
        wb.TSW += sp.SW[L] * sp.LAYTHK[L];
    }
    wb.AWFRAC = B > 0.0f ? A / B : 1.0f;
    // Water above DUL can push AWFRAC over 1, but the deficit, in cm, stops at 0.
    wb.AWDEF = std::max(0.0f, B - A);
    wb.EXTSW = std::max(0.0f, wb.TSW - wb.TLL);
}

}  // namespace simframe
