// The sets the field tools find in the field directory's files, and the
// lines they write for boundary sets and map files.
#include "fieldtools/fieldsets.hpp"

#include <filesystem>

#include "vorta/testing.hpp"

namespace {

namespace fs = std::filesystem;
using namespace fieldtools;
using vortatest::writeText;

class SetTitles : public vortatest::ScratchDirTest {};

TEST_F(SetTitles, FromEveryFileTheListingNamesAndNothingCreated) {
    writeText(dir_ / "VR.SAN", "*SOIL ANALYSES : VR\r\n! note\r\n*VRKL0002 SECOND\r\n@SADAT\r\n*VRKL0001 FIRST\r\n");
    writeText(dir_ / "uc.san", "*UCEA0023 UPPER FIELD\n99\n *UCEA0024 NOT A TITLE\n");
    writeText(dir_ / "VRKL.BDY", "*FIELD BOUNDARIES : KELLA\n \n*VRKL0001 NORTH\n@   LONG     LAT  \n   1   2\n");
    // A listing as the command interpreter writes it, with a file line whose
    // first 4 characters name no file (VRKLX.SAN gives VRKL.SAN) and names
    // no file can be made of.
    writeText(dir_ / "SAN.DIR",
              "\n Volume in drive C has no label\n Directory of C:\\X\n\n"
              "UC       SAN        70 12-26-26   8:00p\n"
              "VR       SAN        90 12-26-26   8:00p\n"
              "VRKLX    SAN        10 12-26-26   8:00p\n"
              "*X       SAN        10 12-26-26   8:00p\n"
              "99       SAN        10 12-26-26   8:00p\n"
              "..\\X    SAN        10 12-26-26   8:00p\n"
              "        3 file(s)        170 bytes\n");
    const auto san = setTitles("SAN.DIR", ".SAN", isAnalysisTitle);
    ASSERT_TRUE(san);
    EXPECT_EQ(*san, (std::vector<std::string>{"UCEA0023 UPPER FIELD", "VRKL0002 SECOND", "VRKL0001 FIRST"}));
    EXPECT_FALSE(fs::exists(dir_ / "VRKL.SAN"));
    EXPECT_FALSE(fs::exists(dir_ / "99.SAN"));

    writeText(dir_ / "BDY.DIR", "VRKL     BDY        70 12-26-26   8:00p\n");
    EXPECT_EQ(setTitles("BDY.DIR", ".BDY", isBoundaryTitle), std::vector<std::string>{"VRKL0001 NORTH"});
    // An absent listing is created empty; one that cannot be: nullopt.
    EXPECT_EQ(setTitles("NONE.DIR", ".BDY", isBoundaryTitle), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(dir_ / "NONE.DIR"));
    EXPECT_FALSE(setTitles("VR.SAN\\X.DIR", ".BDY", isBoundaryTitle));
}

TEST(BoundaryLines, SetsAndMapsInTheirColumns) {
    EXPECT_EQ(boundarySetLines("*VRKL0003", "SOUTH STRIP", {{right8("12.5"), right8("7")}}),
              (std::vector<std::string>{" ", "*VRKL0003 SOUTH STRIP", "@   LONG     LAT  ", "    12.5       7"}));
    // No points: the header alone; a value longer than 8 is written whole.
    EXPECT_EQ(boundarySetLines("*VRKL0004", "EAST", {}),
              (std::vector<std::string>{" ", "*VRKL0004 EAST", "@   LONG     LAT  "}));
    EXPECT_EQ(right8("-91.50215"), "-91.50215");

    EXPECT_EQ(mapFileHead("KELLA"), (std::vector<std::string>{"*KELLA", " ", "@CL  BDY UNIT LABEL"}));
    EXPECT_EQ(mapLine(1, "UCEA0023 UPPER FIELD"), "  1 UCEA 0023 UPPER FIELD");
    EXPECT_EQ(mapLine(12, "VRKL0001 NORTH"), " 12 VRKL 0001 NORTH");

    EXPECT_EQ(boundaryFileOf("UCEA0023 UPPER FIELD"), "UCEA.BDY");
    EXPECT_FALSE(boundaryFileOf("UC"));
    EXPECT_FALSE(boundaryFileOf("..\\X0001 SNEAKY"));
    EXPECT_FALSE(boundaryFileOf("UC A0001 BLANK"));
    for (const char* bad : {"", "A.B", "A\\B", "A/B", "C:", "A B", "*", "A?"}) EXPECT_FALSE(isDosNamePart(bad)) << bad;
    for (const char* good : {"VR", "VRHK", "MAP_1", "K-2"}) EXPECT_TRUE(isDosNamePart(good)) << good;
}

}  // namespace
