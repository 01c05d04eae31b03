/*
 * Finds the plant's nitrogen supply for one day from three sources. NUPTAK takes nitrate and
 * ammonium out of the rooted layers, up to the plant's demand, and lowers the soil pools as it
 * goes. NMOBIL then draws on the organs for what uptake left short, so it needs the day's NUPTOT
 * from NUPTAK. NFIX splits a carbohydrate supply between fixation and nodule growth and reports
 * what both used in CFIX. Results pass between the steps through the shared PLSTAT.
 */
#include "legume/nitrogen.hpp"

#include <algorithm>
#include <cmath>

#include "legume/demand.hpp"
#include "legume/phenol.hpp"

namespace legume {
namespace {

float curve(const Curve& c, float x) {
    return RESPCV(c.type.kind(), c.p[0], c.p[1], c.p[2], c.p[3], x);
}

}  // namespace

void NUPTAK(simframe::SimState& s, PLSTAT& p) {
    const simframe::SOILPR& sp = s.soil;
    simframe::SNLAYR& sn = s.soilN;
    const simframe::LayerArray& RTLDEN = s.water.RTLDEN;
    const size_t n = std::min(static_cast<size_t>(std::max(sp.NLAYR, 0)), RTLDEN.size());
    p.NUPNO3 = p.NUPNH4 = p.NUPTOT = 0;

    float D = (p.NDMTOT - p.NMSDPT) * 10.0f;
    if (D <= 0) return;

    simframe::LayerArray potNO3{}, potNH4{};
    float T = 0;
    for (size_t l = 0; l < n; ++l) {
        if (RTLDEN[l] <= 0) continue;
        const float no3 = sn.NO3[l] * sn.KGPPM[l];
        const float nh4 = sn.NH4[l] * sn.KGPPM[l];
        // Saturating response to concentration; the cut-off below drops a layer whose
        // concentration is under about 0.51, where 1 - exp(-0.08 * 0.51) reaches 0.04.
        float FN = 1.0f - std::exp(-0.08f * no3);
        float FA = 1.0f - std::exp(-0.08f * nh4);
        if (FN < 0.04f) FN = 0;
        if (FA < 0.04f) FA = 0;
        FN = std::min(FN, 1.0f);
        FA = std::min(FA, 1.0f);
        const float ESW = sp.DUL[l] - sp.LL[l];
        // Rises from 0 at LL to 1 at DUL. It enters the potential squared: LL 0.1, DUL 0.3 and SW
        // 0.2 give 0.5, hence a quarter of the full rate.
        float FW = ESW > 0 ? std::max(0.0f, (sp.SW[l] - sp.LL[l]) / ESW) : 0.0f;
        if (sp.SW[l] > sp.DUL[l] && sp.SAT[l] > sp.DUL[l]) {
            FW = 1.0f - (sp.SW[l] - sp.DUL[l]) / (sp.SAT[l] - sp.DUL[l]);
        }
        const float R = RTLDEN[l] * FW * FW * sp.LAYTHK[l] * 100.0f;
        potNO3[l] = std::max(0.0f, p.RTNO3 * R * FN);
        potNH4[l] = std::max(0.0f, p.RTNH4 * R * FA);
        T += potNO3[l] + potNH4[l];
    }
    // Capping the demand at the potential keeps share at or below 1, so no layer is asked for more
    // than its potential.
    D = std::min(D, T);
    if (T <= 0) return;
    const float share = D / T;

    float upNO3 = 0, upNH4 = 0;
    for (size_t l = 0; l < n; ++l) {
        // k turns kg/ha into a concentration, so dividing a residual concentration by it gives
        // kg/ha: 0.25 at k = 0.5 holds back 0.5 kg/ha.
        const float k = sn.KGPPM[l];
        // What lies above the residual levels of the layer, kg/ha.
        const float freeNO3 = k > 0 ? std::max(0.0f, sn.NO3[l] - 0.25f / k) : 0.0f;
        const float freeNH4 = k > 0 ? std::max(0.0f, sn.NH4[l] - 0.5f / k) : 0.0f;
        const float uNO3 = std::min(share * potNO3[l], freeNO3);
        const float uNH4 = std::min(share * potNH4[l], freeNH4);
        sn.NO3[l] = std::max(0.0f, sn.NO3[l] - uNO3);
        sn.NH4[l] = std::max(0.0f, sn.NH4[l] - uNH4);
        upNO3 += uNO3;
        upNH4 += uNH4;
    }
    // Summed from what really left the layers, since the residual levels can hold uptake below the
    // demand. Dividing by 10 undoes the factor put on the demand.
    p.NUPNO3 = upNO3 / 10.0f;
    p.NUPNH4 = upNH4 / 10.0f;
    p.NUPTOT = p.NUPNO3 + p.NUPNH4;
    float TNO3 = 0, TNH4 = 0;
    for (size_t l = 0; l < n; ++l) {
        TNO3 += sn.NO3[l];
        TNH4 += sn.NH4[l];
    }
    s.nitroDay.TNO3 = TNO3;
    s.nitroDay.TNH4 = TNH4;
    s.nitroDay.TMINN = TNO3 + TNH4;
}

void NMOBIL(const simframe::RUNDAT& r, PLSTAT& p) {
    p.NMTOT = p.NMLEAF = p.NMSTEM = p.NMROOT = p.NMSHEL = 0;
    p.NMOBR = mobilisationRate(r, p);
    p.NMOBPT = (p.NMOBLF + p.NMOBST + p.NMOBRT + p.NMOBSH) * p.NMOBR;
    if (p.NUPTOT < p.NDMNEW && p.NMOBPT > 0) {
        p.NMTOT = std::min(p.NDMNEW - p.NUPTOT, p.NMOBPT);
        // With this factor the four organ parts add up to NMTOT exactly.
        const float q = p.NMTOT / p.NMOBPT * p.NMOBR;
        p.NMLEAF = q * p.NMOBLF;
        p.NMSTEM = q * p.NMOBST;
        p.NMROOT = q * p.NMOBRT;
        p.NMSHEL = q * p.NMOBSH;
    }
}

void NFIX(const simframe::SimState& s, PLSTAT& p, float FIXCH, float E) {
    const simframe::SOILPR& sp = s.soil;
    const simframe::RUNDAT& r = s.run;
    if (p.NODFLG < 1) {
        p.NODMS = p.NODIN1 * p.PLTPOP;
        p.NODFLG = 1;
        p.NODN = p.NODMS * p.PRONOD * 0.16f;
        p.NODNIN = p.NODN;
        p.NFMEM.fill(1.0f);
    }
    // The nodule zone: the top 30 cm.
    const size_t n = std::min(static_cast<size_t>(std::max(sp.NLAYR, 0)), sp.LAYTHK.size());
    float TF = 0, TG = 0, AF = 0, depth = 0;
    for (size_t l = 0; l < n && depth < 30.0f; ++l) {
        // Only the part of a layer inside the zone counts: layers of 5, 15 and 15 cm weigh 5, 15
        // and 10.
        const float part = std::min(sp.LAYTHK[l], 30.0f - depth);
        depth += sp.LAYTHK[l];
        const float T = s.soilTemp.TSOIL[l];
        TF += curve(p.NFCTMP, T) * part;
        TG += curve(p.NGCTMP, T) * part;
        AF += curve(p.NFCAER, sp.SAT[l] - sp.SW[l]) * part;
    }
    TF /= 30.0f;
    TG /= 30.0f;
    AF /= 30.0f;

    const float WF = curve(p.NFCWAT, p.TURFAC);
    // Shifts from the oldest entry down, so that no value is overwritten before it has been moved.
    for (size_t i = p.NFMEM.size() - 1; i > 0; --i) p.NFMEM[i] = p.NFMEM[i - 1];
    p.NFMEM[0] = WF;
    float W8 = 0;
    for (const float m : p.NFMEM) W8 += m;
    W8 /= static_cast<float>(p.NFMEM.size());
    const float SF = curve(p.NFCSTG, p.FILLFR);

    float CF = 1;
    // Carbohydrate per unit of nodule mass against the threshold NODCH: 0.02 against 0.05 gives
    // 0.4, a stress of 0.6 in the next line, where the worst stress alone sets the loss.
    if (p.NODMS > 0 && p.NODCH > 0 && FIXCH / p.NODMS < p.NODCH) CF = (FIXCH / p.NODMS) / p.NODCH;
    p.SNNOD = std::min(1.0f, std::max({1.0f - CF, 1.0f - WF, 1.0f - AF}) * p.NODDMX) * p.NODMS;
    p.SNNOD = std::max(0.0f, p.SNNOD);

    const float C = std::max(0.0f, FIXCH - E);
    float unstressed = 0;
    p.NFIXD = 0;
    if (r.DAS < r.PMTDAS && p.CPRFIX > 0) {
        // The second bound is the nitrogen whose cost, by the CFIXN formula below, would use up C.
        const float P = std::min(p.NODMS * p.NODACT * p.NODFX1, C * 0.16f / p.CPRFIX);
        p.NFIXD = std::max(0.0f, std::min({AF, W8, WF}) * TF * P);
        unstressed = std::max(0.0f, TF * P);
    }
    p.CFIXN = p.NFIXD / 0.16f * p.CPRFIX;
    const float U = unstressed / 0.16f * p.CPRFIX;
    // Of the carbohydrate that stress kept from fixation, 90 % is withheld and 10 % goes to
    // growth: C 10, U 8 and CFIXN 5 leave 2.3. E is added after the floor, so fixation cannot use
    // it up.
    const float CN = std::max(0.0f, C - 0.9f * (U - p.CFIXN) - p.CFIXN) + E;
    const float G = r.DAS < r.PMTDAS ? p.NODGR * p.NODFX1 * p.NODFX2 : 0.0f;
    p.GRNOD = p.CVND > 0 ? std::min(p.NODMS * G, CN / p.CVND) * std::min(AF, WF) * TG * SF : 0.0f;
    p.GRNOD = std::max(0.0f, p.GRNOD);
    p.CFIX = p.CFIXN + p.GRNOD * p.CVND;
}

}  // namespace legume
