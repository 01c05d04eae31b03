// Looking data directories up in the profile file.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "expedit/core/profile.hpp"
#include "vorta/testing.hpp"

using namespace expedit;
using vortatest::writeText;
namespace fs = std::filesystem;

namespace {

// The rows end in CR LF, as DOS files do. The WED row has one blank too many after its key, so
// columns 5-6 hold a blank and the C, and the colon behind them does not reach the path.
const char* kProfile =
    "*** *  VORTA PROFILE * ***\r\n"
    "SBD C: \\VORTA35\\SOYBEAN 0 0 0 0\r\n"
    "SLD D: \\SOILS\\ 0 0 0 0\r\n"
    "MSB C: \\VORTA35 RUNMODEL.EXE MODINPUT.EXE SBLGM980.EXE I\r\n"
    "WED  C: \\NOT\\IN\\ITS\\COLUMNS\r\n";

// Gives a test two places for a profile file: the directory own, and a drive C that VORTA_DRIVE_C
// maps to the scratch directory's drive folder.
class Profile : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        // The base set-up has to come first: dir_ and the relative paths below depend on it.
        ScratchDirTest::SetUp();
        fs::create_directories("own");
        fs::create_directories("drive/VORTA35");
        ::setenv("VORTA_DRIVE_C", (dir_ / "drive").c_str(), 1);
        // The fallback names no drive letter. The tests store it as drive/VORTA35/VORTAPRO.FLE,
        // which is reached through the mapped drive C.
        places = {dir_ / "own", "\\VORTA35\\VORTAPRO.FLE"};
    }
    // The variable belongs to the whole process, so it is removed here or later tests would still
    // see a drive C in a deleted directory.
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }
    ProfilePlaces places;
};

TEST_F(Profile, ReadPro) {
    // Written in lower case here and in upper case by the other tests; the lookup has to find
    // both.
    writeText("own/vortapro.fle", kProfile);
    const struct {
        const char* key;
        int found;
        const char* path;
        const char* texts;
    } cases[] = {
        {"SBD", 1, "C:\\VORTA35\\SOYBEAN\\", "0|0|0"},
        {"SLD", 1, "D:\\SOILS\\", "0|0|0"},
        {"MSB", 1, "C:\\VORTA35\\", "RUNMODEL.EXE|MODINPUT.EXE|SBLGM980.EXE"},
        {"CRD", 0, "unchanged", "t1|t2|t3"},
        // The drive is read from columns 5-6 whatever stands there.
        {"WED", 1, " C\\NOT\\IN\\ITS\\COLUMNS\\", "t1|t2|t3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Fresh start values for each row, so a key that is not found, or a row without further
        // texts, shows up as "unchanged" or t1|t2|t3.
        std::string path = "unchanged", a = "t1", b = "t2", d = "t3";
        EXPECT_EQ(readPro(places, c.key, path, &a, &b, &d), c.found);
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(a + "|" + b + "|" + d, c.texts);
    }
}

// Comments of any bytes are text; only Ctrl-Z ends the file.
TEST_F(Profile, OnlyCtrlZEndsTheProfile) {
    // SBD stands behind the high bytes and is found; SLD stands behind the \x1a and is not.
    writeText("own/VORTAPRO.FLE",
              "! Station \xc3\x9apice \x8a\x8d\nSBD C: \\VORTA35\\SOYBEAN 0 0 0 0\n\x1a\nSLD C: \\GONE 0 0 0 0\n");
    std::string path;
    EXPECT_EQ(readPro(places, "SBD", path), 1);
    EXPECT_EQ(path, "C:\\VORTA35\\SOYBEAN\\");
    path = "unchanged";
    EXPECT_EQ(readPro(places, "SLD", path), 0);
    EXPECT_EQ(path, "unchanged");
}

TEST_F(Profile, OwnDirectoryFirstThenTheFallbackOnTheDrive) {
    std::string path = "unchanged";
    EXPECT_EQ(readPro(places, "SBD", path), 0);  // no profile file anywhere
    EXPECT_EQ(path, "unchanged");
    writeText("drive/VORTA35/VORTAPRO.FLE", "SBD C: \\FALLBACK\n");
    EXPECT_EQ(readPro(places, "SBD", path), 1);
    EXPECT_EQ(path, "C:\\FALLBACK\\");
    writeText("own/VORTAPRO.FLE", "SBD C: \\OWN\n");
    EXPECT_EQ(readPro(places, "SBD", path), 1);
    EXPECT_EQ(path, "C:\\OWN\\");
    // The own file has no such key: no look at the fallback.
    EXPECT_EQ(readPro(places, "SLD", path), 0);
}

// The key is matched as written unless the program asks for a case-blind
// match; without a fallback name only the own directory is looked at.
TEST_F(Profile, CaseBlindKeyAndNoFallback) {
    // The blanks after MAIZE must go before the closing backslash is added, or they would end up
    // inside the path.
    writeText("own/VORTAPRO.FLE", "mzd C: \\VORTA3\\MAIZE   \nSBD C: \\VORTA35\\SOYBEAN\n");
    std::string path = "unchanged";
    EXPECT_EQ(readPro(places, "MZD", path), 0);
    places.caseBlindKey = true;
    for (const char* key : {"MZD", "mzd", "Mzd"}) {
        path = "unchanged";
        EXPECT_EQ(readPro(places, key, path), 1) << key;
        EXPECT_EQ(path, "C:\\VORTA3\\MAIZE\\") << key;
    }
    EXPECT_EQ(readPro(places, "sbd", path), 1);
    EXPECT_EQ(path, "C:\\VORTA35\\SOYBEAN\\");

    // With the own file gone and MZD present on the drive, the cleared fallback name alone
    // explains the 0 below.
    fs::remove("own/VORTAPRO.FLE");
    writeText("drive/VORTA35/VORTAPRO.FLE", "MZD C: \\FALLBACK\n");
    places.fallback.clear();
    path = "unchanged";
    EXPECT_EQ(readPro(places, "MZD", path), 0);
    EXPECT_EQ(path, "unchanged");
}

// A file in the current directory wins and its name stays as the caller spelled it. Otherwise the
// key's directory is put in front. OTHER.SOL is never created, so a 1 says that the directory is
// known, not that the file exists.
TEST_F(Profile, GetVortaFile) {
    writeText("own/VORTAPRO.FLE", kProfile);
    writeText("SOIL.SOL", "*SOILS\n");
    const struct {
        const char* name;
        const char* key;
        int found;
        const char* result;
    } cases[] = {
        {"SOIL.SOL", "SLD", 1, "SOIL.SOL"},  // in the current directory
        {"soil.sol", "SLD", 1, "soil.sol"},
        {"OTHER.SOL", "SLD", 1, "D:\\SOILS\\OTHER.SOL"},
        {"OTHER.SOL", "XXX", 0, "OTHER.SOL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.key);
        std::string name = c.name;
        EXPECT_EQ(getVortaFile(places, name, c.key), c.found);
        EXPECT_EQ(name, c.result);
    }
}

}  // namespace
