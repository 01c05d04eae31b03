/*
 * Fills a treatment's starting soil state from the experiment details file: one routine sets the
 * initial conditions per model layer, the other lays soil analysis values over the soil profile.
 * Both go to the section, take the first line of the wanted level as its header and the later
 * lines of that level as layers, then have matchLayers bring those onto the depths in LAYBOT. Each
 * opens the file on its own local Units, so neither depends on where the other stopped reading.
 * Unreadable fields, missing levels and out-of-range values end in ERRSTP, and the code after
 * those calls relies on it not returning.
 */
#include "input/ipslin.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "fortio/fortio.hpp"
#include "fortio/units.hpp"
#include "input/factors.hpp"
#include "input/fields.hpp"
#include "input/ipsoil.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/lines.hpp"
#include "simframe/core/small.hpp"

namespace input {

using simframe::ERRSTP;
using simframe::rtrim;
namespace ioerr = simframe::ioerr;

namespace {

constexpr int lun = kFilexUnit;

// Both ids are padded to 10 characters first, so a difference in trailing blanks alone does not
// make two soils differ.
bool sameSoil(const simframe::MiSoil& soil, std::string_view ID_SOIL) {
    return fortio::padTo(soil.id, 10) == fortio::padTo(ID_SOIL, 10);
}

// The end of the section and the end of the file both give false, so callers can't tell them
// apart. lnum is passed on for use in error messages.
bool nextLine(fortio::Units& units, int32_t& lnum, std::string& line) {
    return simframe::NXTLIN(units, lun, lnum, line) == simframe::kLineFound;
}

}  // namespace

// Defaults are set before anything is read, so every early return leaves ic complete. WATER and
// NITRO don't decide what is read, only which values are checked and which missing ones are
// replaced.
void IPSLIN(std::string_view FILEX, int32_t LNIC, int32_t NLAYR, const simframe::MiSoil& soil,
            std::string_view ID_SOIL, const LayerArray& LAYBOT, char WATER, char NITRO,
            simframe::MiInitial& ic) {
    ic.ICDAT = 0;
    ic.PCR.clear();
    ic.ICRT = 1.0f;
    ic.ICND = 0;
    ic.ICRN = 1.0f;
    ic.ICRE = 1.0f;
    ic.ICWD = ic.ICRES = ic.ICREN = ic.ICREP = 0;
    ic.ICRIP = 100;
    ic.ICRID = 15;
    // Bounds every index into the fixed-size layer arrays; a negative NLAYR gives no layers.
    const size_t nl = static_cast<size_t>(std::clamp<int32_t>(NLAYR, 0, simframe::kMaxLayers));
    LayerArray SDUL{}, SH2O{}, SNH4{}, SNO3{};
    for (size_t l = 0; l < nl && l < soil.layers.size(); ++l) {
        SDUL[l] = soil.layers[l].props[simframe::SDUL];
    }
    // Default profile: water at SDUL, and 0.1 of each nitrogen form.
    for (size_t l = 0; l < nl; ++l) {
        SH2O[l] = SDUL[l];
        SNH4[l] = SNO3[l] = 0.1f;
    }
    // Captures by reference, so it writes what the arrays hold when called; it has to run after
    // the file values are copied in. Earlier contents of ic.layers are dropped.
    const auto store = [&] {
        ic.layers.assign(nl, simframe::MiIcLayer{});
        for (size_t l = 0; l < nl; ++l) ic.layers[l] = {LAYBOT[l], SH2O[l], SNH4[l], SNO3[l]};
    };
    if (!sameSoil(soil, ID_SOIL) || LNIC <= 0) {
        store();
        return;
    }

    fortio::Units units;
    if (units.open(lun, FILEX, fortio::OpenStatus::Old) != fortio::kOk) {
        ERRSTP("IPSLIN", ioerr::kOpen, FILEX, 0);
    }
    std::string section = "*INITI";
    int32_t lnum = 0;
    if (simframe::FNDSEC(units, lun, section, lnum) == 0) ERRSTP("IPSLIN", 1, FILEX, lnum);
    std::string line;
    const auto level = [&] {
        const auto v = intField(line, 1, 3);
        if (!v) ERRSTP("IPSLIN", ioerr::kField, FILEX, lnum);
        return *v;
    };
    const auto real = [&](int col) {
        const auto v = realField(line, col, 5);
        if (!v) ERRSTP("IPSLIN", ioerr::kField, FILEX, lnum);
        return *v;
    };
    // The level number stands on header and layer lines alike, so only order tells them apart: the
    // first match is the header.
    while (true) {
        if (!nextLine(units, lnum, line)) ERRSTP("IPSLIN", 2, FILEX, lnum);
        if (level() == LNIC) break;
    }
    ic.PCR = rtrim(field(line, 7, 2));
    const auto date = intField(line, 10, 5);
    if (!date) ERRSTP("IPSLIN", ioerr::kField, FILEX, lnum);
    ic.ICDAT = *date;
    // The order here is the column order in the file: ICRT is read at column 16, ICND at 22, and
    // so on to ICRID at 70.
    float* values[] = {&ic.ICRT,  &ic.ICND,  &ic.ICRN,  &ic.ICRE,  &ic.ICWD,
                       &ic.ICRES, &ic.ICREN, &ic.ICREP, &ic.ICRIP, &ic.ICRID};
    for (int i = 0; i < 10; ++i) *values[i] = real(16 + 6 * i);
    // Negative entries such as -99 become usable values. ICRT and ICRID also have lower limits, so
    // an ICRID of 5 becomes 15.
    if (NITRO == 'Y') {
        ic.ICRT = std::max(ic.ICRT, 1.0f);
        ic.ICND = std::max(ic.ICND, 0.0f);
        if (ic.ICRN < 0) ic.ICRN = 1;
        if (ic.ICRE < 0) ic.ICRE = 1;
        ic.ICWD = std::max(ic.ICWD, 0.0f);
        ic.ICRES = std::max(ic.ICRES, 0.0f);
        ic.ICREN = std::max(ic.ICREN, 0.0f);
        ic.ICREP = std::max(ic.ICREP, 0.0f);
        ic.ICRID = std::max(ic.ICRID, 15.0f);
        if (ic.ICRIP < 0) ic.ICRIP = 100;
    }

    // The layer lines of the level.
    LayerArray ICBL{}, H2O{}, NH4{}, NO3{};
    int32_t n = 0;
    while (nextLine(units, lnum, line)) {
        // Other levels are skipped rather than ending the loop, so the level's lines need not be
        // adjacent.
        if (level() != LNIC) continue;
        if (n >= simframe::kMaxLayers) ERRSTP("IPSLIN", 20, FILEX, lnum);
        const size_t i = static_cast<size_t>(n++);
        ICBL[i] = real(4);
        H2O[i] = real(10);
        NH4[i] = real(16);
        NO3[i] = real(22);
        if (WATER != 'N') {
            if (H2O[i] > 0.75f) ERRSTP("IPSLIN", 10, FILEX, lnum);
            if (H2O[i] < 0) H2O[i] = SDUL[i];
        }
        if (NITRO == 'Y') {
            if (NH4[i] < 0) NH4[i] = 0.01f;
            if (NH4[i] > 100) ERRSTP("IPSLIN", 11, FILEX, lnum);
            if (NO3[i] < 0) NO3[i] = 0.01f;
            if (NO3[i] > 100) ERRSTP("IPSLIN", 12, FILEX, lnum);
        }
    }
    units.close(lun);

    // Onto the model layers; layers below the last one given keep their
    // defaults.
    for (auto [from, to] : {std::pair{&H2O, &SH2O}, std::pair{&NH4, &SNH4}, {&NO3, &SNO3}}) {
        // The values are matched in place, so they are read back from the same array; m is the
        // number of layers filled.
        const size_t m = static_cast<size_t>(matchLayers(n, ICBL, *from, LAYBOT));
        for (size_t l = 0; l < m && l < nl; ++l) (*to)[l] = (*from)[l];
    }
    store();
}

void IPSLAN(std::string_view FILEX, int32_t LNSA, std::string_view ID_SOIL,
            const LayerArray& LAYBOT, int32_t NLAYR, simframe::MiSoil& soil) {
    // Returns before the file is opened, leaving the profile as it was.
    if (LNSA <= 0 || !sameSoil(soil, ID_SOIL)) return;
    fortio::Units units;
    if (units.open(lun, FILEX, fortio::OpenStatus::Old) != fortio::kOk) {
        ERRSTP("IPSLAN", ioerr::kOpen, FILEX, 0);
    }
    std::string section = "*SOIL ";
    int32_t lnum = 0;
    if (simframe::FNDSEC(units, lun, section, lnum) == 0) ERRSTP("IPSLAN", 1, FILEX, lnum);
    std::string line;
    const auto level = [&] {
        const auto v = intField(line, 1, 3);
        if (!v) ERRSTP("IPSLAN", ioerr::kField, FILEX, lnum);
        return *v;
    };
    while (true) {
        if (!nextLine(units, lnum, line)) ERRSTP("IPSLAN", 2, FILEX, lnum);
        if (level() == LNSA) break;
    }
    // The analysis date and methods stay here.
    if (!intField(line, 6, 3)) ERRSTP("IPSLAN", ioerr::kField, FILEX, lnum);

    // SABL, then SADM SAOC SANI SAHW SAHB SAEX SAKE.
    LayerArray SABL{};
    std::array<LayerArray, 7> values{};
    int32_t n = 0;
    while (nextLine(units, lnum, line)) {
        if (level() != LNSA) continue;
        if (n >= simframe::kMaxLayers) ERRSTP("IPSLAN", 20, FILEX, lnum);
        const size_t i = static_cast<size_t>(n++);
        for (int k = 0; k < 8; ++k) {
            // k = 0 at column 4 is the layer depth; k = 1 to 7, at columns 10 to 46, go to
            // values[0] to values[6].
            const auto v = realField(line, 4 + 6 * k, 5);
            if (!v) ERRSTP("IPSLAN", ioerr::kField, FILEX, lnum);
            (k == 0 ? SABL[i] : values[static_cast<size_t>(k - 1)][i]) = *v;
        }
        // Only upper limits are checked, since negative entries mean missing and are passed over
        // in the merge.
        if (values[0][i] > 10) ERRSTP("IPSLAN", 10, FILEX, lnum);
        if (values[1][i] > 100) ERRSTP("IPSLAN", 11, FILEX, lnum);
        if (values[2][i] > 10) ERRSTP("IPSLAN", 12, FILEX, lnum);
    }
    units.close(lun);
    if (n == 0) return;

    // Each analysed value whose first layer is given replaces the profile's
    // where it is positive.
    const size_t nl = std::min(static_cast<size_t>(std::max(NLAYR, 0)), soil.layers.size());
    // A column whose first entry is -99 is ignored entirely, even if deeper entries are given.
    // Otherwise each model layer is tested after matching, and one without a positive value keeps
    // the profile's own.
    const auto merge = [&](size_t k, auto&& target) {
        if (values[k][0] <= 0) return;
        LayerArray v = values[k];
        const size_t m = static_cast<size_t>(matchLayers(n, SABL, v, LAYBOT));
        for (size_t l = 0; l < m && l < nl; ++l) {
            if (v[l] > 0) target(soil.layers[l]) = v[l];
        }
    };
    using Layer = simframe::MiSoilLayer;
    merge(0, [](Layer& l) -> float& { return l.props[simframe::SBDM]; });
    merge(1, [](Layer& l) -> float& { return l.props[simframe::SLOC]; });
    merge(2, [](Layer& l) -> float& { return l.props[simframe::SLNI]; });
    merge(3, [](Layer& l) -> float& { return l.props[simframe::SLHW]; });
    merge(5, [](Layer& l) -> float& { return l.second[0]; });
}

}  // namespace input
