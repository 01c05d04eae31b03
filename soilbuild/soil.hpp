// The two records of one pass of the soil profile builder: what was read
// or entered for a soil pit (soil_data) and what is calculated from it
// (soil_out).
//
// Layer k of a profile (1-based in messages and files) is index k-1 of
// the arrays; layer k of soil_out is layer k of soil_data.  A negative
// number in a per-layer real marks a missing value; the screens and the
// reader use -99 for it.  Texts hold at most the length named beside them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace soilbuild {

inline constexpr int kMaxLayers = 15;    // layers of an input profile
inline constexpr int kOutLayers = 32;    // room of the calculated arrays
inline constexpr float kMissing = -99.0f;

// Lengths of the texts.
inline constexpr int kCountryLen = 11, kInstituteLen = 2, kSiteLen = 11, kHorizonLen = 2,
                     kRootLen = 2, kColourLen = 2, kClassLen = 50, kTextureLen = 5, kProfileLen = 2;

using LayerReals = std::array<float, kMaxLayers>;
using LayerInts = std::array<int16_t, kMaxLayers>;
using LayerTexts = std::array<std::string, kMaxLayers>;

struct soil_data {
    float latitude = 0;        // degrees (LAT of the site line)
    float longitude = 0;       // degrees (LONG)
    std::string country;       // COUNTRY
    std::string institute;     // first part of the profile identifier
    std::string site;          // SITE
    int16_t year = 0;          // last two digits of the sampling year
    int16_t layers = 0;        // 1 to 15
    LayerInts upper{};         // cm; layer 1 starts at 0
    LayerInts lower{};         // cm (SLB)
    LayerTexts horizon;        // SLMH; blanks when missing
    LayerTexts root;           // root quantity code; blank or empty when missing
    LayerReals clay{};         // % (SLCL)
    LayerReals silt{};         // % (SLSI)
    LayerReals sand{};         // %
    LayerReals coarse{};       // % > 2 mm of the whole soil's weight (SLCF)
    LayerReals carbon{};       // organic carbon, % Walkley-Black
    LayerReals density{};      // bulk density at 1/3 bar, g/cm3
    LayerReals ph{};           // pH 1:1 in water
    LayerReals phbuffer{};     // pH 1:1 in buffer (SLHB)
    LayerReals alsat{};        // Al saturation, %
    LayerReals ksat{};         // saturated hydraulic conductivity, cm/h (SSKS)
    LayerReals nitrogen{};     // total nitrogen, % (SLNI)
    LayerReals cec{};          // cation exchange capacity, cmol/kg (SCEC)
    int16_t slope = 0;         // %
    int16_t drainage = 0;      // drainage code 0-7
    int16_t permeability = 0;  // permeability code 0-7
    std::string colour;        // colour code of the top layer (SCOM)
    std::string classification;  // taxonomic classification, upper case (FAMILY)
    std::string local_class;   // last field of the profile header line
    std::string texture;       // third field of the profile header line
    std::string profile;       // second part of the identifier, always "00"
    float mineralization = 1;  // zero-to-unity factor (SLNF)
};

using OutReals = std::array<float, kOutLayers>;

struct soil_out {
    int16_t layers = 0;
    std::string classification;
    float salb = 0;    // albedo SALB
    float u = 0;       // stage-1 evaporation limit (SLU1)
    float swcon = 0;   // drainage rate (SLDR)
    float cn2 = 0;     // runoff curve number (SLRO)
    float swcon2 = 0;  // root-weighted drainage value, shown only
    OutReals thickness{};  // cm
    OutReals ll{};         // lower limit (SLLL)
    OutReals dul{};        // drained upper limit (SDUL)
    OutReals sat{};        // saturation (SSAT)
    OutReals wr{};         // root growth factor (SRGF)
    OutReals density{};    // bulk density (SBDM)
    OutReals carbon{};     // organic carbon (SLOC)
    OutReals ph{};         // pH in water (SLHW)
};

}  // namespace soilbuild
