/*
 * Works out a day's nitrogen uptake and keeps the weather and stress sums of the season and its
 * stages. NUPDAY sets what tops and roots ask for against what the rooted layers can give, lowers
 * NO3 and NH4 by the uptake and books it in VEGN and ROOTN, leaving the amount per plant in TRNU.
 * phaseDay copies the run state into the plain record that PHSACC adds up. PHSACC needs one call a
 * day, from SDATE, which clears the sums, to ENDDAT, which turns them into means.
 */
#include "cereal/cgrowth.hpp"

#include <algorithm>
#include <cmath>

namespace cereal {

// ROOTWT and VEGWT must be above zero on entry, because both divide at once.
void NUPDAY(simframe::SimState& s, CerealState& c) {
    CRPGRO& g = c.gro;
    CRPNIT& n = c.nit;
    GRODAY& d = c.day;
    const simframe::SOILPR& sp = s.soil;
    simframe::SNLAYR& sn = s.soilN;
    const simframe::WBSTAT& wb = s.water;
    const float pop = c.set.PLTPOP;
    const auto layers = static_cast<size_t>(std::clamp(sp.NLAYR, 0, simframe::kMaxLayers));

    n.ROOTNC = n.ROOTN / g.ROOTWT;
    n.TOPNC = n.VEGN / g.VEGWT;
    d.TRNU = 0.0f;
    d.UPTOUT = {0.0f, 0.0f};

    float TRLV = 0.0f;
    for (size_t l = 0; l < layers; ++l) {
        d.RNO3U[l] = d.RNH4U[l] = 0.0f;
        TRLV += wb.RTLDEN[l];
        sn.SNH4[l] = sn.NH4[l] * sn.KGPPM[l];
        sn.SNO3[l] = sn.NO3[l] * sn.KGPPM[l];
    }

    // Demand of tops and roots, g N per plant, and of the field, kg N/ha.
    const float PTGROW = d.PTGROW == 0.0f ? 1.0f : d.PTGROW;
    // Negative when the tops hold more than TOPNCR: TOPNC 0.05, TOPNCR 0.04 and VEGWT 10 give -0.1
    // g, which offsets the roots' demand in ND.
    float TD = (n.TOPNCR - n.TOPNC) * g.VEGWT;
    if (c.phen.DECSTG > 1.2f) TD += PTGROW * n.TOPNCR;
    float RD = (n.RTNCR - n.ROOTNC) * g.ROOTWT + d.PRGROW * n.RTNCR;
    float ND = TD + RD;
    float FLDDEM = pop * ND * 10.0f;

    // What the roots of each layer could take up.
    float UPCAP = 0.0f;
    d.LROOT = 0;
    for (size_t l = 0; l < layers; ++l) {
        if (wb.RTLDEN[l] == 0.0f) continue;
        d.LROOT = static_cast<int32_t>(l) + 1;
        const float R = (sp.SW[l] - sp.LL[l]) / (sp.DUL[l] - sp.LL[l]);
        // Uptake is best midway between LL and DUL: R 0.5 gives 1.5, cut to 1, R 0.9 gives 0.54,
        // and R 0 or 1 gives 0.
        const float SMF = std::clamp(1.5f - 6.0f * (R - 0.5f) * (R - 0.5f), 0.0f, 1.0f);
        const float RF = 1.0f - std::exp(-8.0f * wb.RTLDEN[l]);
        const float C = 0.075f * sp.RTGRF[l];
        const float f = sp.LAYTHK[l] * RF * SMF * C;
        d.RNH4U[l] = (sn.SNH4[l] - 0.5f) * f;
        d.RNO3U[l] = sn.SNO3[l] * f;
        UPCAP += d.RNH4U[l] + d.RNO3U[l];
    }

    float topAdd = 0.0f, rootAdd = 0.0f;
    if (FLDDEM > 0.0f) {
        FLDDEM = std::min(FLDDEM, UPCAP);
        // Roots in no layer that could give anything: nothing changes.
        if (UPCAP == 0.0f) return;
        const float UF = FLDDEM / UPCAP;
        // From here UPCAP sums what is really taken, which the residual limits can hold below
        // FLDDEM.
        UPCAP = 0.0f;

        // The uptake, layer by layer, down to the residual concentrations.
        // A layer already below a residual gives nothing (the plant does
        // not top it up).
        const auto rooted = static_cast<size_t>(d.LROOT);
        for (size_t l = 0; l < rooted; ++l) {
            const float NO3U =
                std::max(std::min(d.RNO3U[l] * UF, sn.NO3[l] - 0.25f / sn.KGPPM[l]), 0.0f);
            sn.NO3[l] = std::max(sn.NO3[l] - NO3U, 0.0f);
            const float NH4U =
                std::max(std::min(d.RNH4U[l] * UF, sn.NH4[l] - 0.5f / sn.KGPPM[l]), 0.0f);
            sn.NH4[l] = std::max(sn.NH4[l] - NH4U, 0.0f);
            sn.SNO3[l] = sn.NO3[l] * sn.KGPPM[l];
            sn.SNH4[l] = sn.NH4[l] * sn.KGPPM[l];
            UPCAP += NO3U + NH4U;
        }

        const float U = UPCAP / (pop * 10.0f);
        // A short supply cuts both shares alike: TD 0.03 and RD 0.01 with U 0.02 become 0.015 and
        // 0.005.
        if (U < ND) {
            TD *= U / ND;
            RD *= U / ND;
            ND = U;
        }
        if (ND > 0.0f && U > 0.0f) {
            // While the tops hold more than they need, the roots lose some
            // of their nitrogen to the soil's fresh organic matter (kg N/ha).
            float RL = 0.0f;
            if (n.TOPNC > n.TOPNCR && TRLV > 0.0f) {
                for (size_t l = 0; l < rooted; ++l) {
                    // ROOTNC times ROOTWT is the root nitrogen, so the layers together lose 5 % of
                    // it, split by their root length density.
                    const float loss = wb.RTLDEN[l] * n.ROOTNC * g.ROOTWT * pop * 0.05f / TRLV;
                    s.soilOM.FRSON[l] += loss;
                    RL += loss;
                }
            }
            const float lost = RL / (pop * 10.0f);
            topAdd = TD / ND * U - g.TOPFR * lost;
            rootAdd = RD / ND * U - (1.0f - g.TOPFR) * lost;
            d.TRNU = U;
        }
    }
    n.VEGN += topAdd;
    n.TOPNC = n.VEGN / g.VEGWT;
    n.ROOTN += rootAdd;
    // Taken over 99 % of the root weight, so it comes out about 1 % above ROOTN / ROOTWT; the next
    // call starts again from the full weight.
    n.ROOTNC = n.ROOTN / (0.99f * g.ROOTWT);
}

void PHSACC(PHSSUM& p, const PhaseDay& d) {
    if (d.CURDAT == d.SDATE) p = PHSSUM{};
    const auto add = [&](size_t i) {
        p.TMAX[i] += d.TMAX;
        p.TMIN[i] += d.TMIN;
        p.RAIN[i] += d.RAIN;
        p.DAYL[i] += d.DAYL;
        p.SRAD[i] += d.SRAD;
        p.ET[i] += d.ET;
        p.WSTRS2[i] += d.WSTRS2;
        p.WSTRS1[i] += d.WSTRS1;
        p.NSTRS1[i] += d.NSTRS1;
        p.NSTRS2[i] += d.NSTRS2;
        ++p.DAYS[i];
    };
    if (d.CURDAT != d.SDATE) add(0);
    // Slot 0 holds the season and slots 1 to 20 the stages; a stage number outside that range
    // counts for the season only.
    if (d.STGNUM >= 1 && d.STGNUM <= 20) add(static_cast<size_t>(d.STGNUM));
    if (d.CURDAT != d.ENDDAT) return;

    for (size_t i = 0; i < p.DAYS.size(); ++i) {
        if (p.DAYS[i] == 0) {
            p.TMAX[i] = p.TMIN[i] = p.DAYL[i] = p.SRAD[i] = p.SRADT[i] = 0.0f;
            p.WSTRS1[i] = p.WSTRS2[i] = p.NSTRS1[i] = p.NSTRS2[i] = 0.0f;
            continue;
        }
        const auto days = static_cast<float>(p.DAYS[i]);
        p.TMAX[i] /= days;
        p.TMIN[i] /= days;
        p.DAYL[i] /= days;
        // The total must be kept before SRAD is divided: three days of 20 leave SRADT 60 and SRAD
        // 20.
        p.SRADT[i] = p.SRAD[i];
        p.SRAD[i] /= days;
        // The daily factors are 1 without stress, so the mean is turned round: 0.9 and 0.7 give a
        // stress of 0.2.
        p.WSTRS1[i] = 1.0f - p.WSTRS1[i] / days;
        p.WSTRS2[i] = 1.0f - p.WSTRS2[i] / days;
        p.NSTRS1[i] = 1.0f - p.NSTRS1[i] / days;
        p.NSTRS2[i] = 1.0f - p.NSTRS2[i] / days;
    }
}

PhaseDay phaseDay(const State& st) {
    const simframe::SimState& s = st.sim;
    const CerealState& c = st.crop;
    return {.STGNUM = c.phen.STGNUM,
            .TMAX = s.weather.TMAX,
            .TMIN = s.weather.TMIN,
            .RAIN = s.weather.RAIN,
            .DAYL = s.weather.DAYL,
            .SRAD = s.weather.SRAD,
            .ET = s.water.SOILEV + s.water.EP,
            .WSTRS2 = c.stress.WSTRS2,
            .WSTRS1 = c.stress.WSTRS1,
            .CURDAT = s.run.CURDAT,
            .SDATE = s.run.SDATE,
            .ENDDAT = s.control.ENDDAT,
            .NSTRS1 = c.nit.NSTRS1,
            .NSTRS2 = c.nit.NSTRS2};
}

}  // namespace cereal
