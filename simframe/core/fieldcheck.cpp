#include "simframe/core/fieldcheck.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "simframe/core/dates.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/small.hpp"

namespace simframe {
namespace {

// What the reader accepts in a numeric field beyond its conversion: whether
// it may be blank, whether the missing markers (-99, and -9 where the soil
// file has it) stand for "not given", and its range.  A date is a YYDDD date
// (or, for an event, a number of days when it is below 1000).  A field
// without a rule only has to be finite and of a size no field of the file
// is meant for.
struct Rule {
    std::string_view name;
    bool required;
    bool missingOk;
    double lo, hi;
    enum { Value, Date, EventDate } kind = Value;
};

constexpr double kBig = 1.0e7;

const Rule* ruleFor(std::string_view name) {
    static const Rule rules[] = {
        {"SDATE", true, false, 0, 0, Rule::Date},
        {"PFIRST", true, true, 0, 0, Rule::Date},
        {"PLAST", true, true, 0, 0, Rule::Date},
        // The automatic harvest window opens HFIRST days after maturity.
        {"HFIRST", true, true, 0, 0, Rule::EventDate},
        {"HLAST", true, true, 0, 0, Rule::Date},
        {"ICDAT", true, true, 0, 0, Rule::Date},
        {"PDATE", true, false, 0, 0, Rule::Date},
        {"EDATE", false, true, 0, 0, Rule::Date},
        {"IDATE", true, false, 0, 0, Rule::EventDate},
        {"FDATE", true, false, 0, 0, Rule::EventDate},
        {"RDATE", true, false, 0, 0, Rule::EventDate},
        {"CDATE", true, false, 0, 0, Rule::EventDate},
        {"TDATE", true, false, 0, 0, Rule::EventDate},
        {"ODATE", true, false, 0, 0, Rule::EventDate},
        {"HDATE", true, false, 0, 0, Rule::EventDate},
        {"PPOP", true, true, 1.0e-3, 2000},
        {"PPOE", true, true, 1.0e-3, 2000},
        {"PLRS", true, true, 1.0e-3, 1000},
        {"PLRD", false, true, 0, 360},
        {"PLDP", true, true, 0, 100},
        {"PLWT", false, true, 0, 10000},
        {"ICBL", true, false, 1.0e-3, 1000},
        {"SH2O", true, false, 0, 1},
        {"SNH4", true, true, 0, 1000},
        {"SNO3", true, true, 0, 1000},
        {"ICRT", false, true, 0, 1.0e5},
        {"ICND", false, true, 0, 1.0e5},
        {"ICRES", false, true, 0, 1.0e5},
        {"IRVAL", true, false, 0, 1000},
        {"EFIR", false, true, 0, 1},
        {"FDEP", false, true, 0, 300},
        {"FAMN", true, true, 0, 5000},
        {"FAMP", false, true, 0, 5000},
        {"FAMK", false, true, 0, 5000},
        {"FAMC", false, true, 0, 5000},
        {"FAMO", false, true, 0, 5000},
        {"RAMT", true, true, 0, 1.0e5},
        {"HPC", true, true, 0, 100},
        {"HBPC", false, true, 0, 100},
        {"SALB", true, false, 0, 1},
        {"SLU1", true, true, 0, 100},
        {"SLDR", true, true, 0, 1},
        {"SLRO", true, true, 0, 100},
        {"SLNF", false, true, 0, 1},
        {"SLPF", false, true, 0, 1},
        {"SLB", true, false, 1.0e-3, 1000},
        {"SLLL", true, false, 0, 1},
        {"SDUL", true, false, 0, 1},
        {"SSAT", true, false, 0, 1},
        {"SRGF", true, true, 0, 1},
        {"SBDM", false, true, 0, 3},
        {"SLOC", false, true, 0, 100},
        {"SLCL", false, true, 0, 100},
        {"SLSI", false, true, 0, 100},
        {"SLCF", false, true, 0, 100},
        {"SLHW", false, true, 0, 14},
        {"SLHB", false, true, 0, 14},
        {"LAT", false, true, -90, 90},
        {"LONG", false, true, -180, 180},
        // weather stations
        {"ELEV", false, true, -500, 9000},
        {"TAV", false, true, -59.95, 59.95},
        {"TAMP", false, true, 0, 100},
        {"REFHT", false, true, 0, 100},
        {"WNDHT", false, true, 0, 100},
        {"coefficient", true, false, -kBig, kBig},
        // the cereal species file: CO2 levels, ratios, sizes, temperatures
        {"species value", true, false, -60, 1.0e5},
        // the soil nitrogen switch of the methods record
        {"NSWIT", true, false, 0, 9},
        // weather days
        {"SRAD", true, false, 0, 45},
        // (above -60 and below 60 C: the fields have one decimal)
        {"TMAX", true, false, -59.95, 59.95},
        {"TMIN", true, false, -59.95, 59.95},
        {"RAIN", true, false, 0, 1000},
        {"DEWP", false, true, -60, 60},
        {"WIND", false, true, 0, 2000},
        {"PAR", false, true, 0, 100},
        // what the environment modifications replace that no weather line has
        {"DAYL", true, false, 0, 24},
        {"CO2", true, false, 0, 5000},
    };
    // Every numeric field of every line read comes here (a season's weather
    // alone is some 2,000 fields): a sorted index instead of a scan.
    static const std::vector<const Rule*> index = [] {
        std::vector<const Rule*> v;
        for (const Rule& r : rules) v.push_back(&r);
        std::sort(v.begin(), v.end(), [](const Rule* a, const Rule* b) { return a->name < b->name; });
        return v;
    }();
    const auto at = std::lower_bound(index.begin(), index.end(), name,
                                     [](const Rule* r, std::string_view n) { return r->name < n; });
    return at != index.end() && (*at)->name == name ? *at : nullptr;
}

}  // namespace

namespace {

// The grain legumes' cultivar record: critical day length (h) and its
// slope, then the phase durations in photothermal days, the leaf
// photosynthesis and size, the share to pods, seed mass and seed filling.
constexpr CoefficientRange kLegumeCultivar[] = {
    {"CSDL", 8, 24},     {"PPSEN", -1, 1},   {"PH2-5", 1, 80},   {"PHT-7", 0.5, 60},
    {"PHT-8", 1, 60},    {"PHT10", 1, 100},  {"PHT13", 1, 80},   {"LFMAX", 0.1, 5},
    {"SLAVR", 50, 1000}, {"SIZLF", 5, 600},  {"XFRT", 0.05, 1},  {"WTPSD", 0.01, 3},
    {"SFDUR", 1, 80},    {"SDPDV", 0.5, 10}, {"PODUR", 1, 60},
};
// The grain legumes' ecotype line (E16 and E18-E20 are not used).
constexpr CoefficientRange kLegumeEcotype[] = {
    {"PPMIN", 0, 1},    {"PL-EM", 0, 50},  {"EM-V1", 0, 50},   {"EM-JU", 0, 50},
    {"JU-R0", 0, 50},   {"FR-PD", 0, 1},   {"FR-EP", 0, 1},    {"R7-R8", 0, 60},
    {"FL-VS", 0, 80},   {"NODRT", 0, 2},   {"NODTG", 0, 100},  {"HTSCL", 0, 5},
    {"WDSCL", 0, 5},    {"TMCLD", -20, 30}, {"COLDS", 0, 1},   {"", 0, 0},
    {"PPSFT", -6, 6},   {"", 0, 0},        {"", 0, 0},         {"", 0, 0},
};
// The cereals: thermal times in degree-days, day lengths in h; wheat and
// barley give theirs on the record's 0-9 scales (a little beyond them).
// The phyllochron interval is at least 1 degree-day.
constexpr CoefficientRange kMaize[] = {
    {"P1", 80, 500}, {"P2", 0, 10}, {"P5", 100, 2000}, {"G2", 100, 2000}, {"G3", 1, 15},
    {"PHINT", 1, 200},
};
constexpr CoefficientRange kWheatBarley[] = {
    {"P1V", -0.05, 10}, {"P1D", 0, 20}, {"P5", -10, 20},    {"G1", -0.5, 10},
    {"G2", -1, 10},     {"G3", 0.1, 10}, {"PHINT", 1, 200},
};
constexpr CoefficientRange kSorghum[] = {
    {"P1", 150, 500}, {"P2O", 5, 30}, {"P2R", 10, 320}, {"P5", 100, 900},
    {"G1", 1, 20},    {"G2", 1, 8},   {"PHINT", 1, 200},
};
constexpr CoefficientRange kMillet[] = {
    {"P1", 1, 800}, {"P2O", 5, 19}, {"P2R", 5, 500}, {"P5", 100, 900},
    {"G1", 0, 50},  {"G4", 0, 1},   {"PHINT", 1, 200},
};

}  // namespace

std::span<const CoefficientRange> cultivarRanges(std::string_view group) {
    if (group == "PN") return kLegumeCultivar;
    if (group == "MZ") return kMaize;
    if (group == "WH" || group == "BA") return kWheatBarley;
    if (group == "SG") return kSorghum;
    if (group == "ML") return kMillet;
    return {};
}

std::span<const CoefficientRange> ecotypeRanges(std::string_view group) {
    if (group == "PN") return kLegumeEcotype;
    return {};
}

void checkCoefficient(std::string_view key, std::string_view file, int32_t line,
                      std::string_view label, std::span<const CoefficientRange> table, size_t k,
                      std::string_view text, double value) {
    std::string field = std::string(label) + std::to_string(k + 1);
    const CoefficientRange* range = k < table.size() && !table[k].name.empty() ? &table[k] : nullptr;
    if (range) field += " " + std::string(range->name);
    checkNumber(key, file, line, field, text, value, "coefficient");
    if (range && text.find_first_not_of(' ') != std::string_view::npos &&
        (value < range->lo || value > range->hi)) {
        const auto bound = [](double v) {
            std::string t = std::to_string(v);
            t.erase(t.find_last_not_of('0') + 1);
            if (t.back() == '.') t.pop_back();
            return t;
        };
        fieldError(key, ioerr::kRange, file, line,
                   field + " (" + bound(range->lo) + " to " + bound(range->hi) + ")", rtrim(text));
    }
}

bool isMissing(double v) {
    const long whole = std::lround(v);
    return v == static_cast<double>(whole) && (whole == -99 || whole == -9 || whole == -999);
}

void checkNumber(std::string_view key, std::string_view file, int32_t line, std::string_view field,
                 std::string_view text, double value, std::string_view ruleName) {
    const auto fail = [&](int32_t number) {
        fieldError(key, number, file, line, field, rtrim(text));
    };
    const Rule* rule = ruleFor(ruleName.empty() ? field : ruleName);
    if (text.find_first_not_of(' ') == std::string_view::npos) {
        if (rule && rule->required) fail(ioerr::kBlank);
        return;
    }
    if (!std::isfinite(value) || std::fabs(value) > kBig) fail(ioerr::kRange);
    if (!rule || (rule->missingOk && isMissing(value))) return;
    const auto whole = static_cast<int32_t>(value);
    switch (rule->kind) {
        case Rule::Date:
            if (!validDate(whole)) fail(ioerr::kDate);
            break;
        case Rule::EventDate:
            if (whole >= 1000 ? !validDate(whole) : whole < 0) fail(ioerr::kDate);
            break;
        case Rule::Value:
            if (value < rule->lo || value > rule->hi) fail(ioerr::kRange);
            break;
    }
}

void checkLetter(std::string_view key, std::string_view file, int32_t line, std::string_view field,
                 char letter) {
    // The switches and methods that every run reads; the output switches
    // may stay blank (no such output).
    static constexpr std::string_view kRequired[] = {
        "WATER", "NITRO", "SYMBI", "PHOSP", "POTAS", "DISES", "CHEM",  "TILL",
        "WTHER", "INCON", "LIGHT", "EVAPO", "INFIL", "PHOTO", "HYDRO", "SOMDY",
        "PLANT", "IRRIG", "FERTI", "RESID", "HARVS", "FNAME", "OVVEW", "SUMRY"};
    // The weather methods the weather routine knows.
    if (field == "WTHER" && letter != ' ' && std::string_view("MGSW").find(letter) == std::string_view::npos) {
        fieldError(key, ioerr::kRange, file, line, field, std::string(1, letter));
    }
    if (letter != ' ' && letter != '\0') return;
    if (std::find(std::begin(kRequired), std::end(kRequired), field) == std::end(kRequired)) return;
    fieldError(key, ioerr::kBlank, file, line, field);
}

void checkLabel(std::string_view key, std::string_view file, int32_t line, std::string_view record,
                int col, std::string_view label) {
    std::string found(record.substr(std::min(record.size(), static_cast<size_t>(col - 1)),
                                    label.size()));
    std::string upper = found;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == label) return;
    fieldError(key, ioerr::kLabel, file, line, label, rtrim(found));
}

std::optional<std::pair<double, double>> fieldRange(std::string_view field) {
    const Rule* rule = ruleFor(field);
    if (!rule || rule->kind != Rule::Value) return std::nullopt;
    return std::pair{rule->lo, rule->hi};
}

void checkBlankBefore(std::string_view key, std::string_view file, int32_t line,
                      std::string_view record, int col, int width, std::string_view field) {
    if (col < 2 || record.size() < static_cast<size_t>(col - 1)) return;
    if (record[static_cast<size_t>(col - 2)] == ' ') return;
    fieldError(key, ioerr::kBefore, file, line, field,
               rtrim(record.substr(static_cast<size_t>(col - 2), static_cast<size_t>(width + 1))));
}

}  // namespace simframe
