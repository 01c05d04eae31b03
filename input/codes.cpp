/*
 * Answers questions about short text codes by scanning: whether one stands in a packed list, which
 * number and name a crop code maps to, and whether a code is free of control and path characters;
 * the functions share no state and call none of each other.
 */
#include "input/codes.hpp"

#include <array>

#include "simframe/core/small.hpp"

namespace input {

bool inCodeList(std::string_view list, std::string_view code) {
    // An empty code would otherwise match at once, even in an empty list.
    if (code.empty()) return false;
    // Stepping by the code's own length tests whole entries only, so "BM" is not found in "SBMZ";
    // entries must all be as wide as the code.
    for (size_t at = 0; at + code.size() <= list.size(); at += code.size()) {
        if (list.substr(at, code.size()) == code) return true;
    }
    return false;
}

std::optional<CropEntry> cropEntry(std::string_view CROP) {
    struct Row {
        const char* code;
        int32_t number;
        const char* name;
    };
    // Crop 32, the aroids, has no code of its own.
    static constexpr std::array<Row, 37> table = {{
        {"BN", 1, "DRY BEAN"},    {"PN", 2, "PEANUT"},     {"SB", 3, "SOYBEAN"},
        {"CP", 4, "COWPEA"},      {"PE", 5, "PEA"},        {"CH", 6, "CHICKPEA"},
        {"PP", 7, "PIGEONPEA"},   {"PR", 8, "PEPPER"},     {"RI", 9, "RICE"},
        {"FA", 10, "FALLOW"},     {"MZ", 11, "MAIZE"},     {"WH", 12, "WHEAT"},
        {"ML", 13, "MILLET"},     {"SG", 14, "SORGHUM"},   {"BA", 15, "BARLEY"},
        {"CS", 16, "CASSAVA"},    {"PT", 17, "POTATO"},    {"TM", 18, "TOMATO"},
        {"C3", 19, "C3-CROPS"},   {"C4", 20, "C4-CROPS"},  {"G0", 21, "BAHIA"},
        {"G1", 22, "GRASS-1"},    {"G2", 23, "GRASS-2"},   {"G3", 24, "GRASS-3"},
        {"G4", 25, "GRASS-4"},    {"G5", 26, "GRASS-5"},   {"G6", 27, "GRASS-6"},
        {"G7", 28, "GRASS-7"},    {"G8", 29, "GRASS-8"},   {"G9", 30, "GRASS-9"},
        {"SC", 31, "SUGARCANE"},  {"SU", 33, "SUNFLOWER"}, {"PI", 34, "PINEAPPLE"},
        {"TR", 35, "TARO"},       {"TN", 36, "TANIER"},    {"CO", 37, "COTTON"},
        {"VB", 38, "VELVETBEAN"},
    }};
    // The comparison is exact and case-sensitive, so "sb" gives no entry.
    const std::string code = simframe::rtrim(CROP);
    for (const Row& row : table) {
        if (code == row.code) return CropEntry{row.number, row.name};
    }
    return std::nullopt;
}

// An empty code passes.
bool isPlainCode(std::string_view code) {
    for (const char c : code) {
        // Without the cast, bytes above 0x7f would be negative where char is signed and be refused
        // as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ':' || c == '.') return false;
    }
    return true;
}

}  // namespace input
