#include "input/codes.hpp"

#include <array>

#include "simframe/small.hpp"

namespace input {

bool inCodeList(std::string_view list, std::string_view code) {
    if (code.empty()) return false;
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
    const std::string code = simframe::rtrim(CROP);
    for (const Row& row : table) {
        if (code == row.code) return CropEntry{row.number, row.name};
    }
    return std::nullopt;
}

bool isPlainCode(std::string_view code) {
    for (const char c : code) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ':' || c == '.') return false;
    }
    return true;
}

std::string cp437(unsigned char c) {
    // Code points of 0xB3 to 0xDA.
    static constexpr char32_t box[] = {
        0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D,
        0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E,
        0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568,
        0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C};
    char32_t u = c;
    if (c >= 0xB3 && c <= 0xDA) {
        u = box[c - 0xB3];
    } else if (c == 0x10) {
        u = 0x25BA;
    } else if (c == 0x11) {
        u = 0x25C4;
    } else if (c >= 0x80) {
        u = '?';
    }
    std::string out;
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else {
        // Three UTF-8 bytes for these code points (all below 0x10000).
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
    return out;
}

}  // namespace input
