/*
 * Carries mineral nitrogen, fresh organic matter and humus of each layer from the initial state
 * through the daily transformations. SNINIT overwrites the pools, so RESINI, which adds to them,
 * has to run after it. SNSTEP then applies the day's fertilizer and residue and passes control to
 * NTRANS, which moves nitrogen between the pools layer by layer. Amounts are held in kg/ha, and
 * the factor KGPPM set by SNINIT turns them into the concentrations that several rates and limits
 * use. The functions at the end reset the season's accounts or report on the profile.
 */
#include "simframe/soil/soiln.hpp"

#include <algorithm>
#include <cmath>

namespace simframe {

namespace {

size_t layerCount(int32_t NLAYR) {
    return static_cast<size_t>(std::clamp(NLAYR, 0, kMaxLayers));
}

bool applies(char letter) {
    return letter == 'A' || letter == 'F' || letter == 'R' || letter == 'D';
}

// Replaces all three pools from FRSOM, so both FRSOM and the fractions in par must be up to date
// when it is called.
void splitPools(SOMLYR& om, const SOMPAR& par, size_t n) {
    for (size_t l = 0; l < n; ++l) {
        om.FRSPL[0][l] = om.FRSOM[l] * par.PCARB;
        om.FRSPL[1][l] = om.FRSOM[l] * par.PCELL;
        om.FRSPL[2][l] = om.FRSOM[l] * par.PLIGN;
    }
}

}  // namespace

void SNINIT(SimState& s, HumusRatio ratio) {
    SOILPR& sp = s.soil;
    SNLAYR& n = s.soilN;
    SOMLYR& om = s.soilOM;
    NTRLYR& nt = s.ntrans;
    SNDAY& d = s.nitroDay;
    const SOMPAR& par = s.somPar;
    const INITIC& ic = s.initial;
    const size_t nl = layerCount(sp.NLAYR);

    // SLNF multiplies humus mineralisation in NTRANS, where 0 would switch it off; 0 is therefore
    // read as 1.
    if (sp.SLNF == 0.0f) sp.SLNF = 1.0f;
    float sumNO3 = 0.0f, sumNH4 = 0.0f;
    d.TMINN = 0.0f;
    d.UREFLG = 0;
    for (size_t l = 0; l < nl; ++l) {
        n.UREA[l] = 0.0f;
        n.SUREA[l] = 0.0f;
        n.SBDM[l] = nitrogenBulkDensity(sp.SBDM[l]);
        // A pH of 1 or less, or above 10, is replaced by the neutral 7.
        n.SLHW[l] = sp.SLHW[l] <= 1.0f || sp.SLHW[l] > 10.0f ? 7.0f : sp.SLHW[l];
        om.SLOC[l] = sp.SLOC[l];
    }

    // Root residue of the previous crop, more of it near the surface.
    const float RN = par.RTCNR > 0.0f ? 0.4f * ic.ICRT / par.RTCNR : 0.0f;
    float D = 0.0f;
    for (size_t l = 0; l < nl; ++l) D += sp.LAYTHK[l];
    LayerArray w{};
    float W = 0.0f, z = 0.0f;
    for (size_t l = 0; l < nl; ++l) {
        z += sp.LAYTHK[l];
        // Weight falls with the depth of the layer's bottom. Layers of 5, 15 and 30 cm get 0.74,
        // 0.30 and 0.05, which after division by W are shares of about 0.68, 0.28 and 0.05.
        w[l] = std::exp(-3.0f * z / D);
        W += w[l];
    }
    for (size_t l = 0; l < nl; ++l) {
        om.FRSOM[l] = W > 0.0f ? ic.ICRT * w[l] / W : 0.0f;
        om.FRSON[l] = W > 0.0f ? RN * w[l] / W : 0.0f;
    }

    om.TFRSOM = om.TFRSON = nt.THUMC = 0.0f;
    for (size_t l = 0; l < nl; ++l) {
        // Percent carbon times g/cm3 times cm times 1000 is kg/ha: 1 percent at 1.3 g/cm3 over 10
        // cm gives 13000.
        om.HUMC[l] = om.SLOC[l] * n.SBDM[l] * sp.LAYTHK[l] * 1000.0f;
        om.TFRSOM += om.FRSOM[l];
        om.TFRSON += om.FRSON[l];
        nt.THUMC += om.HUMC[l];
    }

    nt.THUMN = 0.0f;
    for (size_t l = 0; l < nl; ++l) {
        n.KGPPM[l] = kgPerHaToPpm(n.SBDM[l], sp.LAYTHK[l]);
        // The floor keeps a little mineral N in each layer; the lines below convert mg/kg to
        // kg/ha, so KGPPM has to be set first.
        n.SNO3[l] = std::max(ic.SNO3[l], 0.01f);
        n.SNH4[l] = std::max(ic.SNH4[l], 0.01f);
        n.NO3[l] = n.SNO3[l] / n.KGPPM[l];
        n.NH4[l] = n.SNH4[l] / n.KGPPM[l];
        if (ratio == HumusRatio::FromSoilNitrogen && sp.SLNI[l] > 0.0f) {
            om.HUMN[l] = sp.SLNI[l] * sp.LAYTHK[l] * n.SBDM[l] * 1000.0f;
            // NTRANS keeps using this ratio for the carbon that leaves with mineralised humus
            // nitrogen.
            nt.HUMCN[l] = om.HUMC[l] / om.HUMN[l];
        } else {
            nt.HUMCN[l] = 10.0f;
            om.HUMN[l] = om.HUMC[l] / 10.0f;
        }
        om.HUMN[l] = std::max(om.HUMN[l], 0.01f);
        nt.THUMN += om.HUMN[l];
        sumNO3 += n.NO3[l];
        sumNH4 += n.NH4[l];
    }
    splitPools(om, par, nl);
    d.TNO3 = sumNO3;
    d.TNH4 = sumNH4;
    d.TMINN = d.TNO3 + d.TNH4;

    for (size_t l = 0; l < nl; ++l) {
        nt.NITCAP[l] = 0.1f;
        // These two factors stand in for yesterday's when NTRANS first runs. The water factor
        // falls from 1 at DUL to 0 at SAT.
        float f = (sp.SW[l] - sp.LL[l]) / sp.DUL[l];
        if (sp.SW[l] > sp.DUL[l]) f = 1.0f - (sp.SW[l] - sp.DUL[l]) / (sp.SAT[l] - sp.DUL[l]);
        nt.NWFPRV[l] = std::max(f, 0.0f);
        const float t = s.soilTemp.TSOIL[l];
        nt.NTFPRV[l] = t < 5.0f ? 0.0f : t * t * 0.0009766f;
        float ph = 1.0f;
        // The pH factor is 1 from 6 to 8 and reaches 0 at 4.5 and at 9; a pH of 5.25 gives 0.5.
        if (n.SLHW[l] < 6.0f) ph = (n.SLHW[l] - 4.5f) / 1.5f;
        if (n.SLHW[l] > 8.0f) ph = 9.0f - n.SLHW[l];
        nt.NPHFAC[l] = std::max(ph, 0.0f);
    }
}

void RESINI(fortio::Units& units, SimState& s) {
    const INITIC& ic = s.initial;
    SOMLYR& om = s.soilOM;
    const SOILPR& sp = s.soil;
    if (s.run.CURDAT != ic.ICDAT) return;
    // ICRIP is the percentage incorporated: 2000 with 50 percent adds 1000.
    const float A = ic.ICRES * ic.ICRIP / 100.0f;
    if (A <= 0.0f) return;
    s.nitroDay.RESSOL +=
        placeResidue(om, sp.NLAYR, A, ic.ICREN, residueShares(sp.NLAYR, sp.LAYTHK, ic.ICRID));
    const size_t nl = layerCount(sp.NLAYR);
    // placeResidue does not touch the profile totals, so they are summed again here.
    om.TFRSOM = om.TFRSON = 0.0f;
    for (size_t l = 0; l < nl; ++l) {
        om.TFRSOM += om.FRSOM[l];
        om.TFRSON += om.FRSON[l];
    }
    // The new fractions must be in place before the split, which also covers the root residue that
    // SNINIT left.
    IPSOLN(units, "RE001", om.DMINR, s.somPar);
    splitPools(om, s.somPar, nl);
}

void SNSTEP(fortio::Units& units, SimState& s, float NFACT, ResidueByDays byDays) {
    // The pool rates of the day are those in force before a residue of
    // today brings its own.
    const SOMPAR start = s.somPar;
    const ApplicationDay day{s.run.CURDAT, s.control.DOY, s.run.DAP, NFACT};
    // Applications precede NTRANS, so nitrogen added today already takes part in today's
    // transformations.
    if (applies(s.names.FERTI)) {
        FERAPL(s.soilN, s.nitroDay, s.soil, s.names.FERTI, s.events.fertilizer, s.autoMgmt.nitro,
               s.autoMgmt.NMATER, day);
    }
    if (applies(s.names.RESID)) {
        RESAPL(units, s.soilOM, s.somPar, s.nitroDay, s.soil, s.names.RESID, s.events.residue,
               s.autoMgmt.resid, day, byDays);
    }
    NTRANS(s, start.KCARB, start.KCELL, start.KLIGN);
}

// The order within a layer matters: hydrolysis feeds ammonium, decomposition and immobilisation
// settle the net nitrogen, and only then do nitrification and denitrification work on what is
// left.
void NTRANS(SimState& s, float KCARB, float KCELL, float KLIGN) {
    const SOILPR& sp = s.soil;
    SNLAYR& n = s.soilN;
    SOMLYR& om = s.soilOM;
    NTRLYR& nt = s.ntrans;
    SNDAY& d = s.nitroDay;
    const LayerArray& TSOIL = s.soilTemp.TSOIL;
    const size_t nl = layerCount(sp.NLAYR);
    const float K[3] = {KCARB, KCELL, KLIGN};

    om.TFRSOM = om.TFRSON = nt.THUMC = nt.THUMN = 0.0f;
    d.TNO3 = d.TNH4 = 0.0f;

    // On the day set by the last urea application all remaining urea becomes ammonium at once, and
    // clearing the flag skips the gradual hydrolysis below.
    if (s.control.DOY == d.UREDAY) {
        for (size_t l = 0; l < nl; ++l) {
            n.NH4[l] += n.UREA[l];
            d.CUMHYD += n.UREA[l];
            n.UREA[l] = 0.0f;
            n.SUREA[l] = 0.0f;
        }
        d.UREFLG = 0;
    }

    for (size_t l = 0; l < nl; ++l) {
        // Water factors.
        const float LLx = l == 0 ? sp.LL[l] * sp.EVFLOR : sp.LL[l];
        // MF is 0 at the lower limit, 1 at DUL and 0.5 at saturation, whereas SWF drops to 0 at
        // saturation.
        float MF = (sp.SW[l] - LLx) / (sp.DUL[l] - LLx);
        float SWF = MF;
        if (sp.SW[l] > sp.DUL[l]) {
            const float x = (sp.SW[l] - sp.DUL[l]) / (sp.SAT[l] - sp.DUL[l]);
            MF = 1.0f - 0.5f * x;
            SWF = 1.0f - x;
        }
        SWF = std::max(SWF, 0.0f);

        // Concentrations are renewed because applications and hydrolysis change only the kg/ha
        // amounts.
        n.SNO3[l] = n.NO3[l] * n.KGPPM[l];
        n.SNH4[l] = n.NH4[l] * n.KGPPM[l];
        n.SUREA[l] = n.UREA[l] * n.KGPPM[l];

        // Urea hydrolysis.
        if (d.UREFLG != 0) {
            // MF may still be negative here: -0.1 gives 0.1, so urea hydrolyses in soil slightly
            // drier than the lower limit. The floor at 0 for decomposition comes later.
            const float WF = std::clamp(MF + 0.2f, 0.0f, 1.0f);
            const float TU = std::max(TSOIL[l] / 40.0f + 0.2f, 0.0f);
            const float AK = std::max(
                -1.12f + 1.31f * om.SLOC[l] + 0.203f * n.SLHW[l] - 0.155f * om.SLOC[l] * n.SLHW[l],
                0.25f);
            // The scarcer of water and warmth limits the rate. At 20 degrees in moist soil, with 1
            // percent carbon and pH 7, the fraction is 0.7 * 0.526, about 0.37 of the urea.
            const float H = std::min(n.UREA[l] * std::min(WF, TU) * AK, n.UREA[l]);
            n.UREA[l] -= H;
            n.NH4[l] += H;
            d.CUMHYD += H;
        }

        // Gives 0.5 at 20 degrees and 1 at 35, with no upper limit beyond that.
        const float TF = TSOIL[l] < 5.0f ? 0.0f : (TSOIL[l] - 5.0f) / 30.0f;
        const float TOTIN = std::max(n.NO3[l] + n.NH4[l] - 0.5f / n.KGPPM[l], 0.0f);

        // Decomposition of the fresh organic matter.  Matter without nitrogen
        // and without mineral N to draw on does not decompose.
        const float nAvail = om.FRSON[l] + TOTIN;
        float CNRF = 0.0f;
        if (nAvail > 0.0f) {
            const float CNR = 0.4f * om.FRSOM[l] / nAvail;
            // Full speed up to a C:N ratio of 25, half at 50; the carbon is 40 percent of the
            // matter.
            CNRF = std::min(std::exp(-0.693f * (CNR - 25.0f) / 25.0f), 1.0f);
        }
        om.FRSOM[l] = om.FRSPL[0][l] + om.FRSPL[1][l] + om.FRSPL[2][l];
        float GRCOM = 0.0f, GRNOM = 0.0f;
        MF = std::max(MF, 0.0f);
        // Below 5 kg/ha nothing decomposes, which also keeps the divisions by FRSOM away from
        // zero.
        if (om.FRSOM[l] >= 5.0f) {
            for (size_t k = 0; k < 3; ++k) {
                const float G = K[k] * TF * MF * CNRF;
                const float q = om.FRSPL[k][l] / om.FRSOM[l];
                // FRSOM stays at its starting value until the loop is over, so each q refers to
                // the same total.
                om.FRSPL[k][l] -= G * om.FRSPL[k][l];
                GRCOM += G * om.FRSOM[l] * q;
                GRNOM += G * om.FRSON[l] * q;
            }
        }

        // Humus mineralisation.
        const float RHMIN = om.HUMN[l] * om.DMINR * sp.SLNF * TF * MF;
        // A fifth of the nitrogen released goes to humus with ten times its weight in carbon;
        // mineralised humus takes carbon away at the layer's own ratio.
        om.HUMC[l] = om.HUMC[l] - nt.HUMCN[l] * RHMIN + 0.2f * GRNOM / 0.1f;
        om.HUMN[l] = om.HUMN[l] + 0.2f * GRNOM - RHMIN;

        // Immobilisation.
        const float RNAC =
            GRCOM > 0.0f
                ? std::max(0.0f, std::min(TOTIN, GRCOM * (0.02f - om.FRSON[l] / om.FRSOM[l])))
                : 0.0f;
        // Subtracted only after RNAC has used the starting N content. Decomposing 100 kg of matter
        // with 0.5 percent N needs 100 * (0.02 - 0.005) = 1.5 kg of mineral N, if TOTIN holds that
        // much.
        om.FRSOM[l] -= GRCOM;
        om.FRSON[l] += RNAC - GRNOM;
        const float NNOM = 0.8f * GRNOM + RHMIN - RNAC;
        d.CUMMIN += 0.8f * GRNOM + RHMIN;
        d.CUMIMM += RNAC;

        om.TFRSON += om.FRSON[l];
        om.TFRSOM += om.FRSOM[l];
        nt.THUMC += om.HUMC[l];
        nt.THUMN += om.HUMN[l];

        // Net mineralisation to ammonium; a net demand is met from ammonium
        // down to 0.5 mg/kg, then from nitrate.
        const float XMIN = 0.5f / n.KGPPM[l];
        if (NNOM > 0.0f) {
            n.NH4[l] += NNOM;
        } else if (n.NH4[l] - XMIN >= std::abs(NNOM)) {
            n.NH4[l] += NNOM;
        } else {
            // R is negative, the part ammonium cannot cover. With ammonium 1.0, XMIN 0.4 and a
            // demand of 0.9, ammonium ends at 0.4 and nitrate gives 0.3.
            const float R = n.NH4[l] + NNOM - XMIN;
            n.NH4[l] = XMIN;
            n.NO3[l] += R;
        }

        // Nitrification.
        const float ELNC = 1.0f - std::exp(-0.01363f * n.NH4[l]);
        const float SANC = std::min({TF, SWF, ELNC});
        // Under ideal conditions the capacity grows about tenfold in a day, within 0.05 to 1.
        nt.NITCAP[l] = std::clamp(nt.NITCAP[l] * std::exp(2.302f * SANC), 0.05f, 1.0f);
        const float RP2 = std::min({nt.NITCAP[l], SWF, TF, nt.NPHFAC[l]});
        n.SNH4[l] = n.NH4[l] * n.KGPPM[l];
        // At most 80 percent of the ammonium nitrifies in a day. With RP2 0.1 and 10 mg/kg the
        // fraction is 0.4.
        const float RATE = std::min(RP2 * 40.0f * n.SNH4[l] / (n.SNH4[l] + 90.0f), 0.8f) * n.NH4[l];
        // Ammonium below 0.5 mg/kg is made up from nitrate, never from more
        // nitrate than the layer holds.
        const float RNTRF = std::max(std::min(RATE, (n.SNH4[l] - 0.5f) / n.KGPPM[l]), -n.NO3[l]);
        n.NH4[l] -= RNTRF;
        n.NO3[l] += RNTRF;
        d.CUMNIT += RNTRF;
        // Capacity shrinks by the better of today's and yesterday's factors, so one poor day alone
        // does not lower it through water or temperature. Yesterday's values may be replaced only
        // after this.
        nt.NITCAP[l] = std::max(
            nt.NITCAP[l] * std::min({std::max(SWF, nt.NWFPRV[l]), std::max(TF, nt.NTFPRV[l]),
                                     1.0f - std::exp(-0.1363f * n.NH4[l])}),
            0.05f);
        nt.NWFPRV[l] = SWF;
        nt.NTFPRV[l] = TF;

        // Denitrification.
        n.SNO3[l] = n.NO3[l] * n.KGPPM[l];
        if (n.SNO3[l] > 1.0f && sp.SW[l] > sp.DUL[l] && TSOIL[l] >= 5.0f) {
            const float CW = (0.4f * om.FRSPL[0][l] + 0.0031f * om.HUMC[l]) * n.KGPPM[l] + 24.5f;
            const float FW = 1.0f - (sp.SAT[l] - sp.SW[l]) / (sp.SAT[l] - sp.DUL[l]);
            const float FT = 0.1f * std::exp(0.046f * TSOIL[l]);
            float DN =
                std::max(sp.LAYTHK[l] * n.SNO3[l] * n.SBDM[l] * CW * FW * FT * 6.0E-5f, 0.0f);
            // Leaves 0.25 mg/kg of nitrate. The entry test of more than 1 mg/kg keeps this limit
            // positive.
            DN = std::min(DN, n.NO3[l] - 0.25f / n.KGPPM[l]);
            n.NO3[l] -= DN;
            d.CUMDEN += DN;
        }

        n.SNO3[l] = n.NO3[l] * n.KGPPM[l];
        n.SNH4[l] = n.NH4[l] * n.KGPPM[l];
        d.TNO3 += n.NO3[l];
        d.TNH4 += n.NH4[l];
    }
    d.TMINN = d.TNO3 + d.TNH4;
}

float nitrogenBulkDensity(float SBDM) {
    return SBDM == 0.0f ? 1.2f : SBDM;
}

float kgPerHaToPpm(float SBDM, float LAYTHK) {
    // For 1.3 g/cm3 and 10 cm the factor is about 0.77, so 13 kg/ha is 10 mg/kg. A thickness of 0
    // would divide by zero.
    return 1.0f / (SBDM * LAYTHK * 0.1f);
}

// Leaves the soil pools, the urea flag and its day alone, so urea from before the season still
// hydrolyses on time.
void resetNitrogenSeason(SNDAY& d) {
    d.CUMDEN = d.NLEACH = 0.0f;
    d.NAPFER = d.NAPRES = 0;
    d.AMTFER = d.AMTRES = 0.0f;
    d.FERSOL = d.RESSOL = d.CUMHYD = d.CUMMIN = d.CUMIMM = d.CUMNIT = 0.0f;
}

SoluteLayers soluteLayers(SimState& s) {
    SNLAYR& n = s.soilN;
    return SoluteLayers{n.NO3,   n.SNO3, n.UREA,   n.SUREA,          s.nitroDay.UREFLG != 0,
                        n.KGPPM, n.SBDM, n.ADCOEF, s.nitroDay.NLEACH};
}

double mineralNitrogen(const SimState& s) {
    // Accumulated in double to limit rounding when many small and large terms are added.
    double t = 0.0;
    for (size_t l = 0; l < layerCount(s.soil.NLAYR); ++l) {
        t += double(s.soilN.NO3[l]) + s.soilN.NH4[l] + s.soilN.UREA[l];
    }
    return t;
}

double organicNitrogen(const SimState& s) {
    double t = 0.0;
    for (size_t l = 0; l < layerCount(s.soil.NLAYR); ++l) {
        t += double(s.soilOM.FRSON[l]) + s.soilOM.HUMN[l];
    }
    return t;
}

float soilUrea(const SimState& s) {
    float t = 0.0f;
    for (size_t l = 0; l < layerCount(s.soil.NLAYR); ++l) t += s.soilN.UREA[l];
    return t;
}

float organicCarbon(const SimState& s) {
    // Reads the stored totals, unlike organicNitrogen, which sums the layers; a residue added by
    // RESAPL shows up here only after NTRANS has run.
    return s.ntrans.THUMC + 0.4f * s.soilOM.TFRSOM;
}

float soilOrganicN(const SimState& s) {
    return s.ntrans.THUMN + s.soilOM.TFRSON;
}

}  // namespace simframe
