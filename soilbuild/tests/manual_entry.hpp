// The keys of a manual entry of a two-layer profile, every input screen
// once, shared by the in-process tests of the screens and the whole
// program's tests.  The same profile as a retrieved file is kDump.
//
// A key is a name (Enter, Esc, Up) or a text to type.  The organic carbon
// screen is answered N once and layer 2 changed alone.
#pragma once

#include <string>
#include <vector>

#include "vorta/keyscreen.hpp"

namespace manualentry {

inline const std::vector<std::string>& inuserKeys() {
    static const std::vector<std::string> keys{
        // The general screen: country, institute, site, latitude,
        // longitude, year, classification, local classification (ENTER
        // keeps UNKNOWN), texture (ENTER keeps -99), layers.
        "Testland", "Enter", "tl", "Enter", "unknown", "Enter", "38.25", "Enter", "-91.5", "Enter", "91", "Enter",
        "fine-loamy, mixed, mesic typic hapludalf", "Enter", "Enter", "Enter", "2", "Enter", "Y",
        "3", "Enter", "bn", "Enter", "Y",        // slope and colour
        "4", "Enter", "Y",                       // permeability
        "4", "Enter", "Y",                       // drainage
        "15", "Enter", "25", "Enter", "Y",       // thicknesses
        "a1", "Enter", "b1", "Enter", "Y",       // horizons
        "20", "Enter", "24", "Enter", "Y",       // clay
        "40", "Enter", "38", "Enter", "Y", "x",  // silt; the table of the three
        "Enter", "0", "Enter", "Y",              // coarse fractions (ENTER alone is 0)
        // Organic carbon: layer 2 mistyped, changed alone.
        "1", "Enter", "6.0", "Enter", "N", "2", "Enter", "0.60", "Enter", "Y",
        "1.45", "Enter", "1.48", "Enter", "Y",   // bulk density
        "-99", "Enter", "-99", "Enter", "Y",     // conductivity, not measured
        "-99", "Enter", "-99", "Enter", "Y",     // total nitrogen, not measured
        "6.5", "Enter", "6.4", "Enter", "Y",     // pH in water
        "-99", "Enter", "-99", "Enter", "Y",     // pH in buffer, not measured
        "x",                                     // Al saturation: nothing asked above pH 5.5
        "12", "Enter", "11", "Enter", "Y",       // CEC
        "m", "Enter", "c", "Enter", "Y",         // root codes, one screen a layer
    };
    return keys;
}

// The same profile as the retrieval program writes it.
inline const char kDump[] =
    "91,38.25,-91.50,Testland\n"
    "KEL0091,03,1.5,4,4,BN,fine-loamy, mixed, mesic typic hapludalf\n"
    " 1,  0, 15,A1,M#,20.0,40.0,40.0, 1.00,  0.0, 6.5, 1.45,  0.0, 12.0,-99.0\n"
    " 2, 15, 40,B1,C#,24.0,38.0,38.0, 0.60,  0.0, 6.4, 1.48,  0.0, 11.0,-99.0\n";

inline bool isKeyName(const std::string& k) {
    return k == "Enter" || k == "Esc" || k == "Up" || k == "Backspace";
}

// The keys as the lines of a key script.
inline std::string script(const std::vector<std::string>& keys) {
    std::string out;
    for (const std::string& k : keys) out += (isKeyName(k) ? k : "text:" + k) + "\n";
    return out;
}

// The keys queued on an in-process screen.
inline void type(vortatest::KeyScreen& ks, const std::vector<std::string>& keys) {
    for (const std::string& k : keys) ks.type({k});
}

}  // namespace manualentry
