// Sums of the weather and the stresses over the development phases of a
// season, turned into means, totals and average stresses on its last day.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace simframe {

// Twelve arrays of five phase slots.
struct PHSUMS {
    using Slots = std::array<float, 5>;
    Slots PHTMAX{}, PHTMIN{}, PHRAIN{}, PHDAYL{}, PHSRAD{}, PHTRAN{}, PHWGRO{}, PHSRDT{}, PHWPHO{},
        PHNGRO{}, PHNPHO{};
    std::array<int32_t, 5> PHDAYS{};
    bool operator==(const PHSUMS&) const = default;
};

// The day's values for the phase sums.
struct PhaseDay {
    float TMAX = 0, TMIN = 0, RAIN = 0, DAYL = 0, SRAD = 0;
    float transpiration = 0;  // the day's plant transpiration, mm
    float TURFAC = 1, WFPHOT = 1, NFACT = 1;
};

// Adds the day into the phases it belongs to (AGEFAC is limited to 1 in
// place first); on the season's last day (ENDDAT = CURDAT) finishes the sums.
void PHSUMD(PHSUMS& sums, const PhaseDay& day, int32_t ENDDAT, float& AGEFAC, int32_t CURDAT,
            int32_t SDATE, const std::array<int32_t, 20>& STGDAT, std::string_view CROP);

}  // namespace simframe
