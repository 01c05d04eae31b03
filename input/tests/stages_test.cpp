// Growth stage names by crop.
#include <gtest/gtest.h>

#include "input/stages.hpp"

using namespace input;

// Looks up growth stage names by crop code and checks three things: chosen names per crop, blanks
// for codes without a table, and the fixed width of the names. Stages count from 1 while the list
// counts from 0, so stage 10 is read at index 9.
TEST(IpStages, NamesByCrop) {
    struct Case {
        const char* crop;
        int stage;
        const char* name;
    };
    const Case cases[] = {
        {"SB", 1, "Emergence"},
        {"SB", 2, "Unifoliate"},
        {"SB", 10, "Phys. Mat"},
        {"SB", 16, "Harvest"},
        {"SB", 17, ""},
        {"VB", 8, "First Seed"},
        {"G5", 2, "First Leaf"},
        {"G5", 5, "Flowering"},
        {"G5", 6, ""},
        {"G5", 9, ""},
        {"C3", 10, "Phys. Mat"},
        {"FA", 14, "Start Sim"},
        {"FA", 15, "End Sim"},
        {"FA", 1, ""},
        {"FA", 16, ""},
        {"MZ", 3, "75% Silkin"},
        {"MZ", 9, "Emergence"},
        {"MZ", 10, ""},
        {"WH", 1, "Term Spklt"},
        {"BA", 1, "Max Prim"},
        {"SG", 5, "End Mn Fil"},
        {"ML", 4, "Anthesis"},
        {"SU", 3, "First Anth"},
        {"SC", 1, "14th Leaf"},
        {"RI", 11, "Transplant"},
        {"RI", 14, "Harvest"},
        {"CS", 8, "8th Branch"},
        {"CS", 13, ""},
        {"CS", 14, "Start Sim"},
        {"PI", 3, "SCY"},
        {"PI", 20, "Harvest"},
        {"PI", 16, ""},
    };
    for (const Case& c : cases) {
        const StageNames names = stageNames(c.crop);
        std::string expected = c.name;
        // The names come back padded to ten characters, so the short form in the table is padded
        // before comparing: "SCY" gains seven blanks, and "" becomes ten blanks, the mark of a
        // stage without a name.
        expected.resize(10, ' ');
        EXPECT_EQ(names[static_cast<size_t>(c.stage - 1)], expected) << c.crop << " " << c.stage;
    }
}

TEST(IpStages, UnknownCropsAreAllBlank) {
    // "sb" shows that case matters, and "G" that the first letter of a code such as "G5" is not
    // enough.
    for (const char* crop : {"PT", "XX", "", "sb", "G"}) {
        for (const std::string& name : stageNames(crop)) EXPECT_EQ(name, std::string(10, ' '));
    }
}

TEST(IpStages, EveryNameIsTenCharacters) {
    for (const char* crop :
         {"SB", "G0", "FA", "BA", "WH", "MZ", "ML", "SG", "SU", "SC", "RI", "CS", "PI"}) {
        for (const std::string& name : stageNames(crop)) EXPECT_EQ(name.size(), 10u) << crop;
    }
}
