// The crop menus: which crops the list offers, the answers the crop choice
// and the version choice take or refuse, the renaming of the crop's files
// and the crop menu's notices.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/crops.hpp"
#include "input/sens.hpp"
#include "session.hpp"
#include "simframe/core/small.hpp"
#include "testdir.hpp"

using namespace input;
using inputtest::Session;
using simframe::FileRef;
using inputtest::operator+;

namespace {

const std::string k30(30, ' '), k10(10, ' ');

// A species directory (the current one) holding the standard soybean and
// maize files, and a second soybean version.
class CropMenus : public inputtest::DataDirTest {
  protected:
    void SetUp() override {
        DataDirTest::SetUp();
        for (const char* name : {"SBGRO980.SPE", "MZGRO980.SPE", "SBGRO982.SPE"})
            write(name, "*\n");
        s.cultivars.CR = "SB";
        s.CROPD = "SOYBEAN   ";
        s.speciesFile = {"SBGRO980.SPE", ""};
        s.ecotypeFile.name = "SBGRO980.ECO";
        s.cultivarFile.name = "SBGRO980.CUL";
    }
    void swcrop(Session& a, char mode = 'I') {
        SWCROP(a.con, mode, s.speciesFile, s.ecotypeFile.name, s.cultivarFile.name, s.cultivars.CR,
               s.CROPD);
    }
    ExpState s;
};

TEST_F(CropMenus, CropListShowsOnlyCropsWithAStandardFile) {
    Session a("1\n11\n");
    swcrop(a);
    const std::vector<std::string> want =
        inputtest::blankLines(6) + std::vector<std::string>{
                                       "",
                                       k30 + "VORTA V3.5 CROPS",
                                       k30 + std::string(16, '='),
                                       k30 + " 3)     SOYBEAN   ",
                                       k30 + "11)     MAIZE     ",
                                       "",
                                       k30 + "SELECT CROP (#) ====> ",
                                       k10 + "You selected a crop which does not exist.",
                                       k10 + "Please select another crop !",
                                       "",
                                       k30 + "SELECT CROP (#) ====> ",
                                   };
    EXPECT_EQ(a.screen(), want);
    EXPECT_EQ(s.cultivars.CR, "MZ");
    EXPECT_EQ(s.CROPD, "MAIZE     ");
    EXPECT_EQ(s.speciesFile.name, "MZGRO980.SPE");
    EXPECT_EQ(s.ecotypeFile.name, "MZGRO980.ECO");
    EXPECT_EQ(s.cultivarFile.name, "MZGRO980.CUL");
    EXPECT_TRUE(a.allRead());
}

// Each case: the answers, the species file before, what is left after, and
// how often the range message and the missing-crop message were written.
TEST_F(CropMenus, CropChoiceAnswers) {
    write("G4GRO980.SPE", "*\n");
    struct Case {
        const char* answers;
        const char* before;
        const char* crop;
        const char* after;
        int range, missing;
    } cases[] = {
        {"\n", "SBGRO980.SPE", "SB", "SBGRO980.SPE", 0, 0},        // blank: kept
        {"0.3\n", "SBGRO980.SPE", "SB", "SBGRO980.SPE", 0, 0},     // below one half: as blank
        {"36\n25\n", "SBGRO980.SPE", "G4", "G4GRO980.SPE", 1, 0},  // 36 refused, 25 taken
        {"3x\n3\n", "SBGRO980.SPE", "SB", "SBGRO980.SPE", 1, 0},
        {"abc\n", "SBGRO980.SPE", "SB", "SBGRO980.SPE", 0, 0},   // no number: as blank
        {"\n11\n", "SBGRO987.SPE", "MZ", "MZGRO980.SPE", 0, 1},  // no blank while missing
        {"3\n", "SBGRO982.SPE", "SB", "SBGRO980.SPE", 0, 0},     // same crop: version 0
        {"-4\n", "SBGRO982.SPE", "SB", "SBGRO982.SPE", 0, 0},
    };
    for (const Case& c : cases) {
        s.speciesFile.name = c.before;
        s.cultivars.CR = "SB";
        Session a(c.answers);
        swcrop(a);
        EXPECT_EQ(s.cultivars.CR, c.crop) << c.answers;
        EXPECT_EQ(s.speciesFile.name, c.after) << c.answers;
        EXPECT_EQ(a.count("Please enter a number between 1 and 20 ! \n"), c.range) << c.answers;
        EXPECT_EQ(a.count("You selected a crop which does not exist."), c.missing) << c.answers;
        EXPECT_TRUE(a.allRead()) << c.answers;
    }
}

// A changed species file name renames the ecotype and cultivar files, the
// same crop included; an unchanged one leaves them.
TEST_F(CropMenus, FilesFollowTheCropCode) {
    s.speciesFile.name = "SBGRO982.SPE";
    s.ecotypeFile.name = "XXGRO980.ECO";
    s.cultivarFile.name = "XXGRO981.CUL";
    Session a("3\n");
    swcrop(a, 'N');
    EXPECT_EQ(s.ecotypeFile.name, "SBGRO980.ECO");
    EXPECT_EQ(s.cultivarFile.name, "SBGRO981.CUL");
    EXPECT_EQ(a.out.str(), "");  // nothing written outside run mode I

    s.ecotypeFile.name = "XXGRO980.ECO";
    Session b("3\n");
    swcrop(b, 'N');
    EXPECT_EQ(s.ecotypeFile.name, "XXGRO980.ECO");
}

TEST_F(CropMenus, SpeciesVersionList) {
    Session a("\n");
    SWSPEF(a.con, 'I', s.speciesFile);
    const std::vector<std::string> want =
        inputtest::blankLines(6) + std::vector<std::string>{
                                       k10 + "CROP PARAMETER FILES AVAILABLE",
                                       k10 + std::string(30, '-'),
                                       "   0)     SBGRO980.SPE",
                                       "   2)     SBGRO982.SPE",
                                       "",
                                       k10 + "CROP PARAMETER FILE SELECTED        ===> 0",
                                       k10 + "ALTERNATE SELECTION ? [Default = 0] ---> ",
                                   };
    EXPECT_EQ(a.screen(), want);
}

TEST_F(CropMenus, CropMenuScreenAndNotices) {
    s.RNMODE = 'I';
    Session a("2\n2\n1\n11\n0\n");
    SECROP(a.con, s);
    const std::vector<std::string> head =
        inputtest::blankLines(8) +
        std::vector<std::string>{
            std::string(15, ' ') + "CROP SELECTION AND MODIFICATION",
            std::string(15, ' ') + std::string(31, '='),
            "",
            "      0. Return to Main Menu ",
            "",
            "      1. Crop Selection ....................[ MAIZE     ",
            "      2. Crop Parameter File ...............[ MZGRO980.SPE",
            "",
            std::string(9, ' ') + "A new crop MAIZE      is selected !!",
            std::string(9, ' ') +
                "Please reselect cultivar and other management options in the main menu.",
            "",
            "",
            std::string(9, ' ') + "SELECTION ? [ Default=0 ] ===> ",
        };
    EXPECT_EQ(a.screen(), head);
    EXPECT_EQ(a.count("A NON-STANDARD crop parameter file is selected [SBGRO982.SPE]\n" +
                      std::string(9, ' ') + "Simulated results can potentially be different.\n"),
              1);
    EXPECT_EQ(a.count("A new crop"), 1);
    EXPECT_TRUE(a.allRead());
}

// The main menu's crop row: another crop has its cultivar looked up again
// in the renamed cultivar file, and its ecotype; a new version of the same
// crop's species file leaves the cultivar alone.
TEST_F(CropMenus, MainMenuLooksUpTheNewCropsCultivar) {
    copyFixtures({"SBLGM980.CUL", "SBLGM980.ECO"});
    write("SBLGM980.SPE", "*\n");
    struct Case {
        const char* answers;
        const char* crop;
        const char* cultivarName;
    } cases[] = {
        {"2\n1\n3\n0\n0\n", "SB", "KELLA MID"},
        {"2\n0\n0\n", "MZ", ""},
    };
    for (const Case& c : cases) {
        ExpState m;
        m.RNMODE = 'N';
        m.RUNNO = 2;
        m.SELSW = 0;
        m.cultivars = {"MZ", "VR0001", "OLD NAME"};
        m.CROPD = "MAIZE     ";
        m.speciesFile = {"MZLGM980.SPE", ""};
        m.ecotypeFile = {"MZLGM980.ECO", ""};
        m.cultivarFile = {"MZLGM980.CUL", ""};
        Session a(c.answers);
        SENS(a.con, m);
        EXPECT_TRUE(a.allRead()) << c.answers;
        EXPECT_EQ(m.cultivars.CR, c.crop) << c.answers;
        EXPECT_EQ(simframe::rtrim(m.cultivar.VRNAME), c.cultivarName) << c.answers;
        if (std::string(c.crop) == "SB") {
            EXPECT_EQ(m.cultivarFile.name, "SBLGM980.CUL");
            EXPECT_EQ(m.cultivars.CNAME, m.cultivar.VRNAME);
            EXPECT_EQ(m.cultivar.ECONO, "SB0602");
            EXPECT_EQ(simframe::rtrim(m.ECONAM), "MID-LATITUDE");
        }
    }
}

// The cultivar file versions are listed as 1-10 for the digits 0-9.
TEST_F(CropMenus, CultivarVersionList) {
    write("SBLGM980.CUL", "*\n");
    write("SBLGM989.CUL", "*\n");
    FileRef CFILE{"SBLGM980.CUL", ""};
    Session a("\n");
    SWCULF(a.con, 'I', CFILE);
    const std::vector<std::string> want =
        inputtest::blankLines(6) + std::vector<std::string>{
                                       k10 + "GENETIC PARAMETER FILES AVAILABLE",
                                       k10 + std::string(33, '-'),
                                       "   1)     SBLGM980.CUL",
                                       "  10)     SBLGM989.CUL",
                                       "",
                                       k10 + "GENETICS PARAMETER FILE SELECTED    ===>  1",
                                       k10 + "ALTERNATE SELECTION ? [Default = 0] ---> ",
                                   };
    EXPECT_EQ(a.screen(), want);
}

// The answers of both version choices: each case names the choice, the
// answers, the file after, and how often the range message and the
// missing-file message were written.
TEST_F(CropMenus, VersionAnswers) {
    write("SBLGM980.CUL", "*\n");
    write("SBLGM989.CUL", "*\n");
    struct Case {
        bool species;
        const char* answers;
        const char* after;
        int range, missing;
    } cases[] = {
        {true, "2\n", "SBGRO982.SPE", 0, 0},
        {true, "0\n", "SBGRO980.SPE", 0, 0},
        {true, "15\n\n", "SBGRO980.SPE", 0, 1},  // 10-20 names no file: kept
        {true, "21\n3x\n2\n", "SBGRO982.SPE", 2, 0},
        {true, "x\n", "SBGRO980.SPE", 0, 0},    // no number: as blank
        {true, "3\n\n", "SBGRO983.SPE", 0, 1},  // a missing version keeps its digit
        {false, "10\n", "SBLGM989.CUL", 0, 0},
        {false, "0.3\n", "SBLGM980.CUL", 0, 0},  // below one half: as blank
        {false, "11\n3x\n1\n", "SBLGM980.CUL", 2, 0},
        {false, "2\n\n", "SBLGM981.CUL", 0, 1},
        {false, "2\n10\n", "SBLGM989.CUL", 0, 1},
    };
    for (const Case& c : cases) {
        FileRef file{c.species ? "SBGRO980.SPE" : "SBLGM980.CUL", ""};
        Session b(c.answers);
        if (c.species) {
            SWSPEF(b.con, 'I', file);
        } else {
            SWCULF(b.con, 'I', file);
        }
        const char* range = c.species ? "Please enter a number between 0 and 20! \n"
                                      : "Please enter a number between 0 and 9 ! \n";
        EXPECT_EQ(file.name, c.after) << c.answers;
        EXPECT_EQ(b.count(range), c.range) << c.answers;
        EXPECT_EQ(b.count("You selected a file which does not exist."), c.missing) << c.answers;
        EXPECT_TRUE(b.allRead()) << c.answers;
    }
}

}  // namespace
