/*
 * Sorts each day's weather and stress factors into the phase slots its date falls in and turns the
 * sums into means when the season ends. PHSUMD works on the caller's PHSUMS: the starting day
 * clears it, later days add to it, and the call with ENDDAT equal to CURDAT divides it in place,
 * so that call has to be the season's last.
 */
#include "simframe/output/phsum.hpp"

#include <algorithm>

namespace simframe {

void PHSUMD(PHSUMS& p, const PhaseDay& d, int32_t ENDDAT, float& AGEFAC, int32_t CURDAT,
            int32_t SDATE, const std::array<int32_t, 20>& STGDAT, std::string_view CROP) {
    AGEFAC = std::min(1.0f, AGEFAC);
    if (CURDAT == SDATE) p = PHSUMS{};

    const auto stage = [&](int n) { return STGDAT[static_cast<size_t>(n - 1)]; };
    const auto add = [&](size_t slot) {
        p.PHTMAX[slot] += d.TMAX;
        p.PHTMIN[slot] += d.TMIN;
        p.PHRAIN[slot] += d.RAIN;
        p.PHDAYL[slot] += d.DAYL;
        p.PHSRAD[slot] += d.SRAD;
        p.PHTRAN[slot] += d.transpiration;
        p.PHWGRO[slot] += d.TURFAC;
        p.PHWPHO[slot] += d.WFPHOT;
        p.PHNGRO[slot] += d.NFACT;
        p.PHNPHO[slot] += AGEFAC;
        p.PHDAYS[slot] += 1;
    };
    // The day of the opening stage is left out and that of the closing stage counted: a legume's
    // day of stage 5 goes to slot 0, not to slot 1.
    const auto within = [&](int from, int to) {
        return stage(from) < CURDAT && CURDAT <= stage(to);
    };

    // Crop groups are found as substrings of their code lists, so a code that
    // spans two entries counts as found.
    constexpr std::string_view generic = "G0G1G2G3G4G5G6G7G8G9";
    constexpr std::string_view legume = "SBPNBNPECHPPC3C4TMPRVB";
    if (CROP.size() == 2 && generic.find(CROP) != std::string_view::npos) {
        if (within(1, 16)) add(3);
    } else if (CROP.size() == 2 && legume.find(CROP) != std::string_view::npos) {
        if (within(1, 10)) add(3);
        if (within(1, 5)) add(0);
        if (within(5, 8)) add(1);
        if (within(8, 10)) add(2);
    }

    if (ENDDAT != CURDAT) return;
    for (size_t s = 0; s < 5; ++s) {
        const int32_t n = p.PHDAYS[s];
        if (n != 0) {
            const float fn = static_cast<float>(n);
            p.PHTMAX[s] /= fn;
            p.PHTMIN[s] /= fn;
            p.PHDAYL[s] /= fn;
            // The radiation total has to be saved before the next line divides it.
            p.PHSRDT[s] = p.PHSRAD[s];
            p.PHSRAD[s] /= fn;
            // Factors are 1 without stress: an average of 0.8 becomes a stress of 0.2.
            p.PHWGRO[s] = 1.0f - p.PHWGRO[s] / fn;
            p.PHWPHO[s] = 1.0f - p.PHWPHO[s] / fn;
            p.PHNGRO[s] = 1.0f - p.PHNGRO[s] / fn;
            p.PHNPHO[s] = 1.0f - p.PHNPHO[s] / fn;
        } else {
            p.PHTMAX[s] = p.PHTMIN[s] = p.PHDAYL[s] = p.PHSRAD[s] = 0;
            p.PHWGRO[s] = p.PHSRDT[s] = p.PHWPHO[s] = p.PHNGRO[s] = p.PHNPHO[s] = 0;
        }
    }
}

}  // namespace simframe
