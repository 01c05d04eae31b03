/*
 * Supplies the species constants of a crop from built-in values, overridden by a species file
 * where there is one. IPSPEC loads the built-in set, then reads the file over it; if the file
 * cannot be opened, WRSPEC writes one from the same values. speciesFileText lays out the fixed
 * columns that IPSPEC reads, so the two must change together: the key in columns 10-13, values
 * five wide from column 16.
 */
#include "cereal/species.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "fortio/fortio.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/fieldcheck.hpp"
#include "simframe/core/small.hpp"
#include "simframe/weather/weather.hpp"

namespace cereal {
namespace {

// The concentrations must ascend, and position i pairs with position i of a growth table. Both
// tables are 1 at 330; halfway to 440, linear interpolation gives 1.015 for C4 and 1.04 for C3.
constexpr std::array<float, 10> kCO2X = {0, 220, 330, 440, 550, 660, 770, 880, 990, 9999};
// The CO2 effect of the C4 cereals (maize, sorghum, millet) and of the C3
// cereals (wheat, barley).
constexpr std::array<float, 10> kCO2YC4 = {0.00f, 0.81f, 1.00f, 1.03f, 1.06f,
                                           1.10f, 1.13f, 1.16f, 1.18f, 1.25f};
constexpr std::array<float, 10> kCO2YC3 = {0.00f, 0.71f, 1.00f, 1.08f, 1.17f,
                                           1.25f, 1.32f, 1.38f, 1.43f, 1.50f};

// The order matters: speciesFileText takes the first two keys for the tables and the next four, by
// position, for its plain numbers.
constexpr std::string_view kKeys[] = {"CO2X", "CO2Y", "RWEP", "PORM", "RWMX",
                                      "RLWR", "SDSZ", "BASE", "TOPT", "TYPE"};

// What the file's comment lines say of each key (none of them holds a key
// in columns 10-13).
constexpr std::string_view kNotes[] = {
    "! Built-in species values of the cereal model's crop.",
    "! CO2X, CO2Y: the CO2 concentrations (ppm) and the relative growth at",
    "!   each, between which the growth routines interpolate.",
    "! RWEP: root water uptake over demand below which expansion suffers.",
    "! PORM: air-filled porosity (volume fraction) below which roots lack air.",
    "! RWMX: greatest water uptake per unit root length, cm3/cm/day.",
    "! RLWR: root length per root weight.",
    "! SDSZ: seed size, g per seed.",
    "! BASE, TOPT: base and optimum temperature of development, C.",
    "! TYPE: thermal time by the near-soil method while a crop of type 1 has",
    "!   at most 10 leaves or one of type 2 is before stage 2, else by hours.",
};

// Steps two characters at a time, so a code matches only on a pair boundary: "ZM" is not found in
// "MZML".
bool inList(std::string_view list, std::string_view crop) {
    for (size_t i = 0; i + 1 < list.size(); i += 2) {
        if (list.substr(i, 2) == crop) return true;
    }
    return false;
}

// The value of a five-column field; empty when it does not read.
std::optional<float> field(const std::string& line, size_t from) {
    // Padding first lets a line that ends early be read as blanks instead of throwing in substr.
    // Infinity and NaN count as unreadable.
    const auto v = fortio::parseReal(fortio::padTo(line, from + 5).substr(from, 5));
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return static_cast<float>(*v);
}

}  // namespace

// A code in neither list, such as fallow, still gets the four root and water values, but its CO2
// tables, seed size, temperatures and TYPE stay as the caller had them.
void speciesDefaults(std::string_view crop, CRPSPE& spe, CRPPHN& phen) {
    spe.RWEP = 1.5f;
    spe.PORM = 0.02f;
    spe.RWMX = 0.03f;
    spe.RLWR = 0.98f;
    if (inList("MZMLSG", crop)) {
        spe.CO2X = kCO2X;
        spe.CO2Y = kCO2YC4;
    } else if (inList("WHBA", crop)) {
        spe.CO2X = kCO2X;
        spe.CO2Y = kCO2YC3;
    }
    struct Crop {
        std::string_view code;
        float SDSZ, BASE, TOPT;
        int32_t TYPE;
    };
    constexpr Crop kCrops[] = {{"MZ", 0.275f, 8.0f, 34.0f, 1},   {"ML", 0.04f, 10.0f, 34.0f, 1},
                               {"SG", 0.0284f, 8.0f, 34.0f, 1},  {"WH", 0.0284f, 0.0f, 15.0f, 2},
                               {"BA", 0.0349f, 0.0f, 15.0f, 2}};
    for (const Crop& c : kCrops) {
        if (c.code == crop) {
            spe.SDSZ = c.SDSZ;
            phen.BASE = c.BASE;
            phen.TOPT = c.TOPT;
            phen.TYPE = c.TYPE;
        }
    }
}

// Since the built-in values go in first, a file may hold just some of the keys. The result of
// WRSPEC is not looked at: if the file cannot be written either, the run goes on with the built-in
// values.
void IPSPEC(fortio::Units& units, const std::string& name, const std::string& dir,
            std::string_view crop, CRPSPE& spe, CRPPHN& phen) {
    speciesDefaults(crop, spe, phen);
    const std::string full = simframe::fullFileName(dir, name);
    if (units.open(kSpeciesUnit, full, fortio::OpenStatus::Old) != fortio::kOk) {
        WRSPEC(units, full, crop, spe, phen);
        return;
    }
    // Every value of a line that names a key must be there and in its
    // range: a value left out would leave the built-in one in its place.
    std::string line;
    // The two line numbers stay 0 unless the file gives that key; the closing check uses them to
    // name a line.
    int32_t lnum = 0, baseLine = 0, toptLine = 0;
    // Reads one field of the current line or reports it by name. The value is used right after the
    // error call, so this depends on fieldError not returning.
    const auto value = [&](std::string_view fieldName, size_t from) {
        const std::string text = fortio::padTo(line, from + 5).substr(from, 5);
        const auto v = field(line, from);
        if (!v) simframe::fieldError("IPSPEC", simframe::ioerr::kField, name, lnum, fieldName, text);
        simframe::checkNumber("IPSPEC", name, lnum, fieldName, text, *v, "species value");
        return *v;
    };
    while (units.readLine(kSpeciesUnit, line) == fortio::kOk) {
        ++lnum;
        // Lines whose columns 10-13 hold no known key, headings and notes among them, fall through
        // unread.
        const std::string key = fortio::padTo(line, 13).substr(9, 4);
        if (key == "CO2X" || key == "CO2Y") {
            std::array<float, 10>& table = key == "CO2X" ? spe.CO2X : spe.CO2Y;
            for (size_t i = 0; i < table.size(); ++i) {
                table[i] = value(key + " " + std::to_string(i + 1), 15 + 5 * i);
                // Written as "not greater" so that equal neighbours are refused too: 440 followed
                // by 440 would leave an interval of no width to interpolate over. Checking against
                // the previous value is enough, as the earlier ones have passed.
                if (key == "CO2X" && i > 0 && !(table[i] > table[i - 1])) {
                    simframe::fieldError("IPSPEC", simframe::ioerr::kAscend, name, lnum,
                                         "CO2X " + std::to_string(i) + " and " + std::to_string(i + 1),
                                         simframe::rtrim(line.substr(15 + 5 * (i - 1))));
                }
            }
            continue;
        }
        float* target = key == "RWEP"   ? &spe.RWEP
                        : key == "PORM" ? &spe.PORM
                        : key == "RWMX" ? &spe.RWMX
                        : key == "RLWR" ? &spe.RLWR
                        : key == "SDSZ" ? &spe.SDSZ
                        : key == "BASE" ? &phen.BASE
                        : key == "TOPT" ? &phen.TOPT
                                        : nullptr;
        if (target) {
            *target = value(key, 15);
            if (key == "BASE") baseLine = lnum;
            if (key == "TOPT") toptLine = lnum;
        } else if (key == "TYPE") {
            const std::string text = fortio::padTo(line, 20).substr(15, 5);
            const auto v = fortio::parseInt(text);
            // A number other than 1 or 2 is reported as out of range, and text that is no integer
            // as a bad field.
            if (!v || (*v != 1 && *v != 2)) {
                simframe::fieldError("IPSPEC", v ? simframe::ioerr::kRange : simframe::ioerr::kField, name, lnum,
                                     "TYPE", text);
            }
            phen.TYPE = *v;
        }
    }
    units.close(kSpeciesUnit);
    // Development needs an optimum above its base temperature.
    if (!(phen.TOPT > phen.BASE)) {
        simframe::fieldError("IPSPEC", simframe::ioerr::kAscend, name, std::max(baseLine, toptLine),
                             "BASE TOPT");
    }
}

std::string speciesFileText(std::string_view crop, const CRPSPE& spe, const CRPPHN& phen) {
    const std::string cr = fortio::padTo(crop, 2);
    std::string text = "*SPECIES DATA: " + cr + "\n\n*CHARACTERISTICS\n@C X(EN) Y(CH)  YSTD\n";
    // Two letters of crop, seven of filler, four of key and two blanks make 15 characters, so
    // values start where IPSPEC looks for them.
    const auto head = [&](std::string_view key) { return cr + " OPT   " + std::string(key) + "  "; };
    std::string x = head(kKeys[0]), y = head(kKeys[1]);
    for (size_t i = 0; i < 10; ++i) {
        // The concentrations are written as whole numbers, so any fraction is lost when the file
        // is read back.
        x += fortio::fmt("(I5)", static_cast<int32_t>(spe.CO2X[i]));
        y += fortio::fmt("(F5.2)", spe.CO2Y[i]);
    }
    text += x + "\n" + y + "\n";
    const float two[] = {spe.RWEP, spe.PORM, spe.RWMX, spe.RLWR};
    for (size_t i = 0; i < 4; ++i) text += head(kKeys[2 + i]) + fortio::fmt("(F5.2)", two[i]) + "\n";
    // Four decimals in five columns keep a small seed such as 0.0284 exact, but leave no room for
    // one of 1 g or more.
    text += head("SDSZ") + fortio::fmt("(F5.4)", spe.SDSZ) + "\n";
    text += head("BASE") + fortio::fmt("(F5.1)", phen.BASE) + "\n";
    text += head("TOPT") + fortio::fmt("(F5.1)", phen.TOPT) + "\n";
    text += head("TYPE") + fortio::fmt("(I5)", phen.TYPE) + "\n";
    for (std::string_view note : kNotes) text += std::string(note) + "\n";
    return text;
}

bool WRSPEC(fortio::Units& units, const std::string& fullName, std::string_view crop,
            const CRPSPE& spe, const CRPPHN& phen) {
    if (units.open(kSpeciesUnit, fullName, fortio::OpenStatus::New) != fortio::kOk) return false;
    const std::string text = speciesFileText(crop, spe, phen);
    bool ok = true;
    // Each line of the text ends in a newline, so find always succeeds and the loop ends at the
    // text's end. After a failed write the remaining lines are skipped.
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        ok = ok && units.writeLine(kSpeciesUnit, text.substr(at, end - at)) == fortio::kOk;
        at = end + 1;
    }
    // The close stands first in the condition so that the unit is released even when a write has
    // failed.
    return units.close(kSpeciesUnit) == fortio::kOk && ok;
}

}  // namespace cereal
