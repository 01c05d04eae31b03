#include "cereal/coldhd.hpp"

#include <algorithm>
#include <string>

#include "fortio/fortio.hpp"
#include "simframe/output/seasum.hpp"

namespace cereal {
namespace {

// Vernalisation of the day and the vernalisation factor; a day at or
// below 0 C, or a crop fully vernalised, adds nothing.
void vernalise(const simframe::HRDAY& w, CerealState& c) {
    CRPCLD& cld = c.cld;
    if (cld.VERNF == 1.0f || w.TMAX <= 0.0f) return;
    const float T = cld.TEMPCR;
    float VD = 0.0f;
    if (w.TMIN <= 15.0f) {
        float V1 = 0.0f, V2 = 0.0f;
        if (c.set.CROP == "WH") {
            V1 = 1.4f - 0.0778f * T;
            V2 = 0.5f + 13.44f * T / ((w.TMAX - w.TMIN + 3.0f) * (w.TMAX - w.TMIN + 3.0f));
        } else {
            V1 = 1.0f - 0.285f * (T - 11.0f);
            V2 = 1.0f - 0.014f * (T - 9.0f) * (T - 9.0f);
        }
        VD = std::max(std::min({1.0f, V1, V2}), 0.0f);
        cld.VERNDY += VD;
    }
    // Hot days undo a vernalisation that has hardly begun.
    if (cld.VERNDY < 10.0f && w.TMAX > 30.0f) cld.VERNDY -= 0.5f * (w.TMAX - 30.0f);
    cld.VERNDY = std::max(cld.VERNDY, 0.0f);
    if (c.phen.STGNUM == 9) return;
    cld.VERNF = std::clamp(1.0f - (50.0f - cld.VERNDY) * c.cof.P1V, 0.0f, 1.0f);
}

// Dehardening on a warm day.
void deharden(float TMAX, float BASE, float& HI) {
    if (TMAX < BASE + 10.0f) return;
    HI = HI - 0.02f * TMAX + 0.2f;
    if (HI > 1.0f) HI = HI - 0.02f * TMAX + 0.2f;
    HI = std::max(HI, 0.0f);
}

// The cold hardening of the day: the first phase up to 1 with the crown a
// little below to 8 degrees above the base temperature, the second up to
// 2 at or below it, then dehardening.  A crown colder than 1 degree below
// the base changes nothing.
void harden(const simframe::HRDAY& w, float BASE, CRPCLD& cld) {
    float& HI = cld.HI;
    const float T = cld.TEMPCR;
    if (HI < 1.0f) {
        if (T < BASE - 1.0f) return;
        if (T <= BASE + 8.0f) {
            HI = HI - (T - (BASE + 3.5f)) * (T - (BASE + 3.5f)) / 506.0f + 0.1f;
            if (HI < 1.0f) {
                deharden(w.TMAX, BASE, HI);
                return;
            }
        } else {
            deharden(w.TMAX, BASE, HI);
            return;
        }
    }
    if (T <= BASE) HI = std::min(HI + 0.083f, 2.0f);
    deharden(w.TMAX, BASE, HI);
}

}  // namespace

void refillSeedReserve(CRPGRO& g) {
    if (g.SEEDRS > 0.0f) return;
    g.SEEDRS = std::min(0.05f * g.LEAFWT + 0.05f * g.ROOTWT, 0.05f);
    g.LEAFWT -= 0.5f * g.SEEDRS;
    g.ROOTWT -= 0.5f * g.SEEDRS;
}

void COLDHD(fortio::Units& units, State& st, std::ostream& screen) {
    simframe::SimState& s = st.sim;
    CerealState& c = st.crop;
    const simframe::HRDAY& w = s.weather;
    CRPCLD& cld = c.cld;
    CRPGRO& g = c.gro;
    CRPPHN& p = c.phen;
    float& PLTPOP = c.set.PLTPOP;
    const float BASE = p.BASE;

    vernalise(w, c);
    if (p.STGNUM == 9) return;

    if (p.STGNUM > 7 || (w.TMIN > BASE - 3.0f && cld.HI == 0.0f)) return;
    harden(w, BASE, cld);

    if (w.TMIN > -6.0f) return;
    // The snow store (mm of water) read as cm of fresh snow, as the
    // crown temperature takes it.
    const float snow = s.layerWater.SNOWST;
    const float FK = std::clamp((0.85f * w.TMIN + 0.15f * w.TMAX + 0.25f * snow + 10.0f) *
                                    (0.02f * cld.HI - 0.1f),
                                0.0f, 0.96f);
    g.SENAR += (g.LFAREA - g.SENAR) * FK;
    const int32_t leaves = std::clamp(g.LFCNT, 0, 25);
    for (int32_t l = 0; l < leaves; ++l) g.LFATAB[static_cast<size_t>(l)] *= 1.0f - FK;
    if (g.LFAREA - g.SENAR <= 0.5f * p.TILN) {
        g.SENAR = g.LFAREA - 0.5f * p.TILN;
        refillSeedReserve(g);
    }

    const float TEMKIL = BASE - 6.0f * cld.HI - 6.0f;
    const float T = cld.TEMPCR;
    if (T > TEMKIL) return;
    const float below = (T - TEMKIL) * (T - TEMKIL);
    const simframe::OverviewDestinations file{false, s.names.OVVEW == 'Y'};
    const simframe::OverviewDestinations both{true, s.names.OVVEW == 'Y'};
    const auto damaged = [&] {
        const std::string line =
            fortio::fmt("(' Crop was damaged by cold temperature on day',I4)", s.control.DOY);
        simframe::writeOverview(
            units, s, file,
            {line, fortio::fmt("(' TEMKIL=',F5.1,5X,'TEMPCR=',F5.1,5X,'HI=',F5.2,5X,'TILN=',F7.2,"
                               "5X,'PLTPOP=',F4.0)",
                               TEMKIL, T, cld.HI, p.TILN, PLTPOP)},
            screen, true);
        simframe::writeOverview(units, s, {true, false}, {line}, screen, true);
    };
    if (p.TILN >= 1.0f) {
        p.TILN *= 0.9f - 0.02f * below;
        if (p.TILN >= 1.0f) {
            damaged();
            return;
        }
    }
    PLTPOP *= 0.95f - 0.02f * below;
    p.TILN = 1.0f;
    if (PLTPOP >= 5.0f) {
        damaged();
        return;
    }
    simframe::writeOverview(
        units, s, both,
        {fortio::fmt("(' At least 95% of crop killed by cold temp on day',I4)", s.control.DOY),
         fortio::fmt("(' TEMKIL =',F5.1,5X,'TEMPCR =',F5.1,5X,'HI =',F5.2)", TEMKIL, T, cld.HI)},
        screen, true);
    PLTPOP = 0.0f;
    g.GRAINW = 0.0f;
    g.GRNPLT = 1.0f;
    p.STGNUM = 5;
}

}  // namespace cereal
