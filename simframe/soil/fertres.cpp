/*
 * Picks the fertilizer or residue due on the day and spreads it over the soil layers. FERAPL and
 * RESAPL share one path: choose an event by the method letter, count it in SNDAY, turn its depth
 * into layer shares, and add the amount to the pools by those shares. NAPFER, AMTFER and their
 * residue counterparts count what was ordered, while FERSOL and RESSOL count the nitrogen that
 * reached the soil. Fertilizer can also leave a urea flag and a day in SNDAY, which the daily
 * nitrogen step reads later.
 */
#include "simframe/soil/fertres.hpp"

#include <algorithm>

#include "simframe/soil/somparam.hpp"

namespace simframe {

namespace {

// The lower bound matters for the cast: a negative NLAYR would become a huge size_t, whereas 0
// makes the loops do nothing.
size_t layerCount(int32_t NLAYR) {
    return static_cast<size_t>(std::clamp(NLAYR, 0, kMaxLayers));
}

// The first event whose day is today; the walk ends at the first event
// after today, so a second event of the same day is never applied.
template <typename Event, typename Day>
const Event* todaysEvent(const std::vector<Event>& events, Day day, int32_t today) {
    for (const Event& e : events) {
        // Needs events in ascending order. With events on days 100 and 120 and today 110, the
        // first is passed over and the second ends the walk.
        if (day(e) > today) return nullptr;
        if (day(e) == today) return &e;
    }
    return nullptr;
}

}  // namespace

int32_t DEPLYR(int32_t NLAYR, const LayerArray& LAYTHK, float depth) {
    float z = 0.0f;
    const size_t n = layerCount(NLAYR);
    for (size_t l = 0; l < n; ++l) {
        z += LAYTHK[l];
        // A depth exactly on a boundary belongs to the layer above it: with layers of 5 and 15 cm,
        // a depth of 20 gives layer 2.
        if (z >= depth) return static_cast<int32_t>(l + 1);
    }
    return NLAYR;
}

LayerArray fertilizerShares(int32_t NLAYR, const LayerArray& LAYTHK, float depth) {
    LayerArray share{};
    const int32_t k = DEPLYR(NLAYR, LAYTHK, depth);
    // Also covers a depth of 0, which would otherwise divide by zero below, and a profile without
    // layers, where DEPLYR hands back NLAYR itself.
    if (k <= 1) {
        share[0] = 1.0f;
        return share;
    }
    share[0] = LAYTHK[0] / depth;
    float z = LAYTHK[0];
    for (size_t l = 1; l < static_cast<size_t>(k); ++l) {
        // z is the bottom of layer l, so z - LAYTHK[l] is its top. Layers of 5, 15 and 30 cm with
        // a depth of 30 get 5/30, 15/30 and (30 - 20)/30.
        z += LAYTHK[l];
        // The deepest layer reached takes the rest, also of a depth below the
        // profile.
        share[l] =
            l + 1 < static_cast<size_t>(k) ? LAYTHK[l] / depth : (depth - (z - LAYTHK[l])) / depth;
    }
    return share;
}

LayerArray residueShares(int32_t NLAYR, const LayerArray& LAYTHK, float depth) {
    LayerArray share{};
    const size_t n = layerCount(NLAYR);
    float z = 0.0f;
    for (size_t l = 0; l < n; ++l) {
        const float top = z;
        z += LAYTHK[l];
        // The last layer never takes this branch, so it receives the remainder even when the depth
        // lies below it.
        if (depth > z && l + 1 < n) {
            share[l] = LAYTHK[l] / depth;
        } else {
            // Layer 1 is set to 1 without dividing, which keeps a surface placement at depth 0
            // valid.
            share[l] = l == 0 ? 1.0f : (depth - top) / depth;
            break;
        }
    }
    return share;
}

float placeFertilizer(SNLAYR& n, SNDAY& d, int32_t NLAYR, int32_t material, float amount,
                      const LayerArray& shares, int32_t DOY) {
    // The three fractions add up to 1 for each material listed, so the N placed equals the amount
    // whenever the shares add up to 1.
    float toNO3 = 0.0f, toNH4 = 0.0f, toUrea = 0.0f;
    switch (material) {
        case 1:
        case 3:
            toNO3 = toNH4 = 0.5f;
            break;
        case 2:
        case 4:
        case 6:
        case 7:
        case 9:
        case 11:
            toNH4 = 1.0f;
            break;
        case 5:
            toUrea = 1.0f;
            break;
        case 8:
        case 12:
        case 17:
            toNO3 = 1.0f;
            break;
        case 10:
            toNO3 = toNH4 = 0.25f;
            toUrea = 0.5f;
            break;
        default:
            // Leaves before the pools, the urea flag and FERSOL are touched.
            return 0.0f;
    }
    float placed = 0.0f;
    for (size_t l = 0; l < layerCount(NLAYR); ++l) {
        const float a = shares[l] * amount;
        if (a == 0.0f) continue;
        n.NO3[l] += a * toNO3;
        n.NH4[l] += a * toNH4;
        n.UREA[l] += a * toUrea;
        placed += a * toNO3 + a * toNH4 + a * toUrea;
    }
    if (toUrea > 0.0f) {
        d.UREFLG = 1;
        // Wraps into the next year: day 344 gives 365, day 350 gives 6. A later urea application
        // overwrites the day, also for urea still in the soil from an earlier one.
        d.UREDAY = DOY > 344 ? DOY + 21 - 365 : DOY + 21;
    }
    d.FERSOL += placed;
    return placed;
}

void FERAPL(SNLAYR& n, SNDAY& d, const SOILPR& sp, char FERTI,
            const std::vector<FertilizerEvent>& events, const MiAutoNitro& automatic,
            int32_t automaticMaterial, const ApplicationDay& day) {
    // resetNitrogenSeason clears NAPFER but not LASTAD, so the date of an earlier season is
    // dropped here.
    if (d.NAPFER == 0) d.LASTAD = 0;
    float amount = 0.0f, depth = 0.0f;
    int32_t material = 0;
    bool applied = false;
    const FertilizerEvent* e = nullptr;
    if (FERTI == 'R' && !events.empty()) {
        e = todaysEvent(
            events, [](const FertilizerEvent& x) { return x.FDATE; }, day.CURDAT);
    } else if (FERTI == 'D' && !events.empty()) {
        e = todaysEvent(
            events, [](const FertilizerEvent& x) { return x.FDATE; }, day.DAP);
    } else if (FERTI == 'A') {
        // NFACT 0.7 is a stress of 30 percent, compared with the threshold NMTHR. After an
        // application on day 100 the next can come on day 102 at the earliest.
        if ((1.0f - day.NFACT) * 100.0f > automatic.NMTHR && day.CURDAT > d.LASTAD + 1) {
            amount = automatic.NAMNT;
            depth = automatic.NMDEP;
            material = automaticMaterial;
            d.LASTAD = day.CURDAT;
            applied = true;
        }
    }
    if (e != nullptr) {
        amount = e->FAMN;
        depth = e->FDEP;
        material = e->FMATN;
        applied = true;
    }
    if (!applied) return;
    // Counted before the amount and material are looked at, so an event of amount 0 still raises
    // NAPFER.
    ++d.NAPFER;
    d.AMTFER += amount;
    if (material == 17) material = 12;
    if (amount <= 0.0f) return;
    placeFertilizer(n, d, sp.NLAYR, material, amount, fertilizerShares(sp.NLAYR, sp.LAYTHK, depth),
                    day.DOY);
}

// Changes only FRSOM and FRSON; the caller must renew the FRSPL pools afterwards. An amount of
// 1000 with percentN 1.5 adds 15 of nitrogen.
float placeResidue(SOMLYR& om, int32_t NLAYR, float amount, float percentN,
                   const LayerArray& shares) {
    float nitrogen = 0.0f;
    for (size_t l = 0; l < layerCount(NLAYR); ++l) {
        if (shares[l] == 0.0f) continue;
        const float a = amount * shares[l];
        const float an = amount * shares[l] * percentN / 100.0f;
        om.FRSOM[l] += a;
        om.FRSON[l] += an;
        nitrogen += an;
    }
    return nitrogen;
}

void RESAPL(fortio::Units& units, SOMLYR& om, SOMPAR& par, SNDAY& d, const SOILPR& sp, char RESID,
            const std::vector<MiResidue>& events, const MiAutoResid& automatic,
            const ApplicationDay& day, ResidueByDays byDays) {
    float amount = 0.0f, percentN = 0.0f, depth = 0.0f;
    std::string code;
    bool applied = false;
    const auto byDate = [](const MiResidue& x) { return x.RDATE; };
    if (RESID == 'R' && !events.empty()) {
        if (const MiResidue* e = todaysEvent(events, byDate, day.CURDAT)) {
            amount = e->RAMT * e->RINP / 100.0f;
            percentN = e->RESN, depth = e->RDEP, code = e->RCOD;
            applied = true;
        }
    } else if (RESID == 'D' && !events.empty()) {
        if (const MiResidue* e = todaysEvent(events, byDate, day.DAP)) {
            // A record of 4000 with 50 percent incorporated adds 4000 as WholeAmount and 2000
            // otherwise.
            amount = byDays == ResidueByDays::WholeAmount ? e->RAMT : e->RAMT * e->RINP / 100.0f;
            percentN = e->RESN, depth = e->RDEP, code = e->RCOD;
            applied = true;
        }
    } else if (RESID == 'A' && !events.empty() && day.DAP == automatic.RTIME) {
        // Automatic residue takes the first record whatever its date, with the whole amount, and
        // its depth from the automatic settings.
        const MiResidue& e = events.front();
        amount = e.RAMT;
        percentN = e.RESN, depth = automatic.RIDEP, code = e.RCOD;
        applied = true;
    }
    if (!applied) return;
    ++d.NAPRES;
    d.AMTRES += amount;
    if (amount <= 0.0f) return;
    d.RESSOL +=
        placeResidue(om, sp.NLAYR, amount, percentN, residueShares(sp.NLAYR, sp.LAYTHK, depth));
    // Must come before the split below, which uses the fractions it puts into par.
    IPSOLN(units, code, om.DMINR, par);
    for (size_t l = 0; l < layerCount(sp.NLAYR); ++l) {
        // NTRANS rebuilds FRSOM from these pools, so residue added to FRSOM alone would be lost at
        // the next step.
        om.FRSPL[0][l] = om.FRSOM[l] * par.PCARB;
        om.FRSPL[1][l] = om.FRSOM[l] * par.PCELL;
        om.FRSPL[2][l] = om.FRSOM[l] * par.PLIGN;
    }
}

}  // namespace simframe
