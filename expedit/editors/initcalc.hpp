// Initial conditions calculated from the soil profile of the treatment's
// field: the profile's layers from SOIL.SOL into the working profile, soil
// water from the soil water index, ammonium at its minimum, nitrate
// sharing out the rest of the total mineral N, and the total again from
// the layers.
//
// The routines work on the working profile (soilDepth, soilLL, soilDUL,
// soilBD, soilOC, soilSW, soilNH4, soilNO3, nSoilLayers) of an owner that
// also holds the reporter `rep`: the application, or a test's stand-in.
#pragma once

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "dos/dos.hpp"
#include "expedit/core/model.hpp"
#include "expedit/core/profile.hpp"
#include "expedit/core/report.hpp"
#include "expedit/core/strings.hpp"

namespace expedit {

inline constexpr int kMaxSoilLayers = 15;

// The minimum ammonium or nitrate concentration (g/Mg) of a layer by its
// lower limit and organic carbon.  The single-precision values are widened
// against the double constants (a lower limit of 0.12 is just below 0.12).
inline float setMin(float ll, float oc) {
    float byLimit = 1.0f;
    if (static_cast<double>(ll) < 0.12) byLimit = 0.25f;
    else if (static_cast<double>(ll) <= 0.32) byLimit = 0.5f;
    const float carbon = oc > 0 ? oc : 0.1f;
    if (static_cast<double>(carbon) > 1.8) return 1.0f;
    if (carbon > 1) return 0.5f;
    return byLimit;
}

// The thickness of a layer of the working profile (cm).
template <class W>
float thickness(const W& w, int i) {
    return i == 0 ? w.soilDepth[0] : w.soilDepth[static_cast<size_t>(i)] - w.soilDepth[static_cast<size_t>(i - 1)];
}
// g/Mg to kg/ha in a layer of the working profile.
template <class W>
float conversion(const W& w, int i) {
    return w.soilBD[static_cast<size_t>(i)] * 0.1f * thickness(w, i);
}

// A missing or impossible bulk density counts as 1.2 g/cm3.
template <class W>
void chkBD(W& w) {
    for (int i = 0; i < w.nSoilLayers; ++i) {
        if (w.soilBD[static_cast<size_t>(i)] <= 0) w.soilBD[static_cast<size_t>(i)] = 1.2f;
    }
}

// Soil water between the lower limit (index 0) and the drained upper
// limit (index 1).
template <class W>
void calcSW(W& w, const initC& level) {
    for (size_t i = 0; i < static_cast<size_t>(w.nSoilLayers); ++i) {
        w.soilSW[i] = w.soilLL[i] + level.swIndex * (w.soilDUL[i] - w.soilLL[i]);
    }
}

// Ammonium at its minimum where missing; the rest of the total mineral N
// as nitrate, shared by organic carbon times thickness.
template <class W>
void distN(W& w, const initC& level) {
    float nh4 = 0, weights = 0;
    std::array<float, kMaxSoilLayers> weight{};
    for (int i = 0; i < w.nSoilLayers; ++i) {
        const auto k = static_cast<size_t>(i);
        if (w.soilNH4[k] < 0) w.soilNH4[k] = setMin(w.soilLL[k], w.soilOC[k]);
        nh4 += conversion(w, i) * w.soilNH4[k];
        weight[k] = (w.soilOC[k] > 0 ? w.soilOC[k] : 0.1f) * thickness(w, i);
        weights += weight[k];
    }
    const float rest = static_cast<float>(level.totalMinN) - nh4;
    if (rest < 0) {
        w.rep.information("Mineral N is too low, setting values for NO3 to minimums.");
        for (size_t k = 0; k < static_cast<size_t>(w.nSoilLayers); ++k) w.soilNO3[k] = setMin(w.soilLL[k], w.soilOC[k]);
        return;
    }
    for (int i = 0; i < w.nSoilLayers; ++i) {
        const auto k = static_cast<size_t>(i);
        w.soilNO3[k] = weight[k] / weights * rest / conversion(w, i);
    }
}

// The total mineral N (kg/ha) of the level's layers, paired with the
// working profile's.
template <class W>
void calcMinN(const W& w, initC& level) {
    float sum = 0;
    int i = 0;
    for (const initLayer& l : level.layers) {
        if (i >= w.nSoilLayers) break;
        sum += conversion(w, i) * (l.SNH4 + l.SNO3);
        ++i;
    }
    level.totalMinN = static_cast<int16_t>(sum + 0.5f);
}

// Reads the profile `id` of SOIL.SOL (found through the profile key SLD)
// into the working profile: at most 15 layers after the site and surface
// lines, up to a blank line.  A layer whose base is missing or not below
// the one above ends the profile (a second table of the same layers, a
// repeated depth), so that no layer is without thickness.  False, after
// its message, when the file or the profile is missing.
template <class W>
bool readSoilProfile(W& w, const std::string& soilId) {
    std::string id = soilId;
    trim(id);
    if (id.empty()) {
        w.rep.error("Blank soil ID, unable to create new initial conditions.");
        return false;
    }
    std::string name = "SOIL.SOL";
    getVortaFile(editorProfilePlaces(), name, "SLD");
    std::ifstream in;
    if (const auto p = dos::findExisting(name)) in.open(*p, std::ios::binary);
    if (!in.is_open()) {
        w.rep.error("Unable to open soil file: SOIL.SOL.");
        return false;
    }
    const auto next = [&](std::string& line) {
        if (!std::getline(in, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 131) line.resize(131);
        return true;
    };
    std::string line;
    bool found = false;
    while (!found && next(line)) {
        if (line.empty() || line[0] != '*') continue;
        char head[11] = {};
        if (std::sscanf(line.c_str(), "*%10s", head) != 1) continue;
        std::string h = head;
        for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        found = h == id;
    }
    if (!found) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "No matching soil profile: %s found in SOIL.SOL", id.c_str());
        w.rep.error(buf);
        return false;
    }
    int skipped = 0, n = 0;
    while (n < kMaxSoilLayers && next(line)) {
        if (!line.empty() && (line[0] == '@' || line[0] == '!' || line[0] == '*')) continue;
        if (isBlank(line)) break;
        if (skipped < 2) {
            ++skipped;  // the site and surface lines
            continue;
        }
        const auto k = static_cast<size_t>(n);
        w.soilDepth[k] = w.soilLL[k] = w.soilDUL[k] = w.soilBD[k] = w.soilOC[k] = -99;
        w.soilSW[k] = w.soilNH4[k] = w.soilNO3[k] = -99;
        std::istringstream s(line);
        int base = -99;
        float ll = -99, dul = -99, bd = -99, oc = -99;
        s >> base;
        s.ignore(7);
        s >> ll >> dul;
        s.ignore(18);
        s >> bd >> oc;
        if (base <= 0 || (n > 0 && static_cast<float>(base) <= w.soilDepth[k - 1])) break;
        w.soilDepth[k] = static_cast<float>(base);
        w.soilLL[k] = ll;
        w.soilDUL[k] = dul;
        w.soilBD[k] = bd;
        w.soilOC[k] = oc;
        ++n;
    }
    w.nSoilLayers = static_cast<int16_t>(n);
    return true;
}

// The level's layers computed from the profile `id` and its total mineral
// N and soil water index; false (the level as it was) when the profile
// cannot be read.
template <class W>
bool newInitCond(W& w, const std::string& id, initC& level) {
    if (!readSoilProfile(w, id)) return false;
    chkBD(w);
    calcSW(w, level);
    distN(w, level);
    auto it = level.layers.begin();
    for (size_t k = 0; k < static_cast<size_t>(w.nSoilLayers); ++k) {
        initLayer l{w.soilDepth[k], w.soilSW[k], w.soilNH4[k], w.soilNO3[k]};
        if (it != level.layers.end()) *it++ = l;
        else level.layers.push_back(l);
    }
    level.layers.erase(it, level.layers.end());
    calcMinN(w, level);
    return true;
}

// The total mineral N of the level's own layers over the profile `id`.
template <class W>
void reCalcMinN(W& w, const std::string& id, initC& level) {
    if (!readSoilProfile(w, id)) return;
    chkBD(w);
    calcMinN(w, level);
}

}  // namespace expedit
