/*
 * Translates a two-letter crop code into the crop's number and name by searching a fixed table
 * built into the function.
 */
#include "simframe/modelinput/runstate.hpp"

namespace simframe {

bool cropNumber(std::string_view crop, int32_t& number, std::string& name) {
    struct Crop {
        const char* code;
        int32_t number;
        const char* name;
    };
    // The number is stored with each entry because it can't be derived from the position: no crop
    // has 32, so "SU", the 32nd entry, carries 33. Keep codes unique, since the search stops at
    // the first match.
    static constexpr Crop crops[] = {
        {"BN", 1, "DRY BEAN"},   {"PN", 2, "PEANUT"},      {"SB", 3, "SOYBEAN"},
        {"CP", 4, "COWPEA"},     {"PE", 5, "PEA"},         {"CH", 6, "CHICKPEA"},
        {"PP", 7, "PIGEONPEA"},  {"PR", 8, "PEPPER"},      {"RI", 9, "RICE"},
        {"FA", 10, "FALLOW"},    {"MZ", 11, "MAIZE"},      {"WH", 12, "WHEAT"},
        {"ML", 13, "MILLET"},    {"SG", 14, "SORGHUM"},    {"BA", 15, "BARLEY"},
        {"CS", 16, "CASSAVA"},   {"PT", 17, "POTATO"},     {"TM", 18, "TOMATO"},
        {"C3", 19, "C3-CROPS"},  {"C4", 20, "C4-CROPS"},   {"G0", 21, "BAHIA"},
        {"G1", 22, "GRASS-1"},   {"G2", 23, "GRASS-2"},    {"G3", 24, "GRASS-3"},
        {"G4", 25, "GRASS-4"},   {"G5", 26, "GRASS-5"},    {"G6", 27, "GRASS-6"},
        {"G7", 28, "GRASS-7"},   {"G8", 29, "GRASS-8"},    {"G9", 30, "GRASS-9"},
        {"SC", 31, "SUGARCANE"}, {"SU", 33, "SUNFLOWER"},  {"PI", 34, "PINEAPPLE"},
        {"CO", 35, "COTTON"},    {"VB", 36, "VELVETBEAN"},
    };
    // The comparison is exact in case and length, so "SB" gives 3 and "SOYBEAN", while "sb" or "SB
    // " with a trailing blank matches nothing.
    for (const Crop& c : crops) {
        if (crop == c.code) {
            number = c.number;
            name = c.name;
            return true;
        }
    }
    return false;
}

}  // namespace simframe
