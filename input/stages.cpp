/*
 * Builds the table of stage names for one crop code, with stage n at element n-1. The table starts
 * out blank, and one branch, picked by the code, writes the names that crop has. Crops with the
 * same numbering share a branch or the cereal helper; the others spell out their own. The same
 * stage can have different numbers: sowing is 15 for SB, 7 for WH and 10 for CS, so a number means
 * nothing without its crop.
 */
#include "input/stages.hpp"

#include <initializer_list>
#include <utility>

#include "fortio/fortio.hpp"
#include "input/codes.hpp"

namespace input {
namespace {

using Entry = std::pair<int, const char*>;  // stage number, name

// Writes only the stages listed and leaves the rest untouched. The index is not checked, so a
// stage number must lie within 1-20.
void fill(StageNames& STNAME, std::initializer_list<Entry> entries) {
    for (const auto& [stage, name] : entries) {
        STNAME[static_cast<size_t>(stage - 1)] = fortio::padTo(name, 10);
    }
}

// Stages 1-9 of the cereals and the other crops of that layout: five crop
// stages of their own, then maturity, sowing, germination and emergence.
void cereal(StageNames& STNAME, const char* s1, const char* s2, const char* s3, const char* s4,
            const char* s5) {
    // Only the first five names vary; stages 6-9 are fixed here, so a change to them reaches each
    // crop that calls this helper. Stages 10-20 stay blank.
    fill(STNAME, {{1, s1},
                  {2, s2},
                  {3, s3},
                  {4, s4},
                  {5, s5},
                  {6, "Maturity"},
                  {7, "Sowing"},
                  {8, "Germinate"},
                  {9, "Emergence"}});
}

}  // namespace

StageNames stageNames(std::string_view CROP) {
    StageNames STNAME;
    // Has to come before any branch, since the lists below have gaps that must read as ten blanks
    // and not as empty strings.
    STNAME.fill(std::string(10, ' '));
    const std::string crop = fortio::padTo(CROP, 2);

    // The list is a run of two-letter codes without separators, so a crop with this numbering
    // joins by adding its two letters.
    if (inCodeList("BNCHPEPNPPPRSBTMVB", crop)) {
        fill(STNAME, {{1, "Emergence"},
                      {2, "Unifoliate"},
                      {3, "End Juven."},
                      {4, "Flower Ind"},
                      {5, "Flowering"},
                      {6, "First Pod"},
                      {7, "Full Pod"},
                      {8, "First Seed"},
                      {9, "End Pod"},
                      {10, "Phys. Mat"},
                      {11, "Harv. Mat"},
                      {12, "End Msnode"},
                      {13, "End Leaf"},
                      {14, "Start Sim"},
                      {15, "Sowing"},
                      {16, "Harvest"}});
    } else if (inCodeList("C3C4G0G1G2G3G4G5G6G7G8G9", crop)) {
        // Stages 10-16 keep the numbers and names of the group above, while 6-9, the pod and seed
        // stages there, are left blank.
        fill(STNAME, {{1, "Emergence"},
                      {2, "First Leaf"},
                      {3, "End Juven."},
                      {4, "Flower Ind"},
                      {5, "Flowering"},
                      {10, "Phys. Mat"},
                      {11, "Harv. Mat"},
                      {12, "End Msnode"},
                      {13, "End Leaf"},
                      {14, "Start Sim"},
                      {15, "Sowing"},
                      {16, "Harvest"}});
    } else if (crop == "FA") {
        // Only the start and end of the simulation are named. Stage 15 is the end here, not sowing
        // as in the two groups above.
        fill(STNAME, {{14, "Start Sim"}, {15, "End Sim"}});
    } else if (crop == "BA") {
        cereal(STNAME, "Max Prim", "End Veg", "End Ear Gr", "Ear Emerg", "End Gr Fil");
    } else if (crop == "WH") {
        cereal(STNAME, "Term Spklt", "End Veg", "End Ear Gr", "Ear Emerg", "End Gr Fil");
    } else if (crop == "MZ") {
        cereal(STNAME, "End Juveni", "Floral Ini", "75% Silkin", "Beg Gr Fil", "End Gr Fil");
    } else if (crop == "ML") {
        cereal(STNAME, "End Juveni", "Floral Ini", "End Lf Gro", "Anthesis", "End Tlr Fl");
    } else if (crop == "SG") {
        cereal(STNAME, "End Juveni", "Floral Ini", "End Lf Gro", "End Pan Gr", "End Mn Fil");
    } else if (crop == "SU") {
        cereal(STNAME, "End Juveni", "Floral Ini", "First Anth", "Beg Gr Fil", "End Gr Fil");
    } else if (crop == "SC") {
        cereal(STNAME, "14th Leaf", "Stalk Beg.", "Full Canop", "Peak Pop", "Stable Pop");
    } else if (crop == "RI") {
        // Stages 6-9 match the cereal helper, but this crop goes on to 14, so it has a full list.
        // The simulation starts at stage 13, not 14.
        fill(STNAME, {{1, "End Juveni"},
                      {2, "Pan Init"},
                      {3, "Heading"},
                      {4, "Beg Gr Fil"},
                      {5, "End Mn Fil"},
                      {6, "Maturity"},
                      {7, "Sowing"},
                      {8, "Germinate"},
                      {9, "Emergence"},
                      {10, "Prgerm Sow"},
                      {11, "Transplant"},
                      {12, "End Ti Fil"},
                      {13, "Start Sim"},
                      {14, "Harvest"}});
    } else if (crop == "CS") {
        // Eight branching stages push maturity to 9 and sowing to 10. Stage 13 is unused and stays
        // blank.
        fill(STNAME, {{1, "1st Branch"},
                      {2, "2nd Branch"},
                      {3, "3rd Branch"},
                      {4, "4th Branch"},
                      {5, "5th Branch"},
                      {6, "6th Branch"},
                      {7, "7th Branch"},
                      {8, "8th Branch"},
                      {9, "Maturity"},
                      {10, "Sowing"},
                      {11, "Germinate"},
                      {12, "Emergence"},
                      {14, "Start Sim"}});
    } else if (crop == "PI") {
        // Harvest is stage 20, the last element, so the table cannot be made shorter. Stages 10-13
        // and 16-19 stay blank.
        fill(STNAME, {{1, "Zero Stem"},
                      {2, "Forcing"},
                      {3, "SCY"},
                      {4, "Early Flwr"},
                      {5, "Fruit Harv"},
                      {6, "Maturity"},
                      {7, "Planting"},
                      {8, "Root Init"},
                      {9, "Leaf Emerg"},
                      {14, "Start Sim"},
                      {15, "End Sim"},
                      {20, "Harvest"}});
    }
    return STNAME;
}

}  // namespace input
