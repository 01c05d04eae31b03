// NAJ, the general data manager: the kinds without and with NAJ0.CFG, the
// soil list SOL.LST written from the sample soil file and read back by the
// soil pick, the files' title lines and the editor.
#include "fieldtools/fieldlist.hpp"
#include "managers.hpp"

namespace {

using vortatest::lines;
using vortatest::readText;
using vortatest::writeText;
namespace fs = std::filesystem;

class NajTest : public managertest::ManagerProgramTest {
  protected:
    void SetUp() override {
        ManagerProgramTest::SetUp();
        install({"naj"});
    }
    static std::vector<std::string> withoutCr(const std::string& text) {
        std::vector<std::string> out;
        for (std::string l : lines(text)) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            out.push_back(l);
        }
        return out;
    }
};

TEST_F(NajTest, DefaultKindsAndTheSoilListOfTheSample) {
    fs::remove(suite_ / "NAJ0.CFG");  // the standard kinds
    const fs::path list = suite_ / "SOIL" / "SOL.LST";
    const std::string committed = readText(list);
    fs::remove(list);
    // Started in the soil directory: the soil kind is current; Enter lists
    // its profiles, F2 writes the list.
    const Result r = manager("naj", suite_ / "SOIL", "Enter\nF2\nEnter\nEsc\nEsc\n");
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_GE(f.size(), 3u);
    for (const char* kind : {"Soil profiles", "Genotype files", "Pests", "Code catalogues", "Background files"}) {
        EXPECT_TRUE(shows(f[0], kind)) << kind;
    }
    EXPECT_TRUE(shows(f[1], "SOIL.SOL      VRKL910001  SL      180.  KELLA FINE SANDY LOAM"));
    EXPECT_TRUE(shows(f[1], "SOIL.SOL      VRKL920001  SIL     200.  KELLA DEEP SILT LOAM"));
    // Line for line the committed sample, which the soil pick reads; the
    // lines end in CR LF, as the library's line writer ends them.
    const auto written = withoutCr(readText(list));
    EXPECT_EQ(written, withoutCr(committed));
    EXPECT_EQ(lines(readText(list)).front(), "*SOIL LIST\r");
    EXPECT_EQ(written, fieldtools::solLstLines(fieldtools::soilProfiles((suite_ / "SOIL" / "SOIL.SOL").string(), "SOIL.SOL")));
    std::vector<std::string> picks;
    for (const std::string& l : written) {
        if (fieldtools::isSoilLine(l)) picks.push_back(fieldtools::soilEntry(l));
    }
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[0], "VRKL910001  SL      180  ");
    EXPECT_EQ(picks[1], "VRKL920001  SIL     200  ");
}

TEST_F(NajTest, KindsFromTheSettingsFileAndTheEditor) {
    fs::remove(suite_ / "NAJ0.CFG");
    writeText(suite_ / "naj0.cfg",  // found case-blind
              "! my kinds\r\nCRD *.CUL 0 Cultivars only\r\nbad line\r\nSLD *.SOL *.LST MY.LST Soils and lists\r\n");
    const Result r = manager("naj", dir_, "Enter\nEnter\nEsc\nDown\nEnter\nF2\nEnter\nEsc\nEsc\n");
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_GE(f.size(), 4u);
    EXPECT_TRUE(shows(f[0], "Cultivars only"));
    EXPECT_TRUE(shows(f[0], "Soils and lists"));
    EXPECT_FALSE(shows(f[0], "Pests"));
    EXPECT_TRUE(shows(f[1], "SBLGM980.CUL  *SOYBEAN CULTIVAR"));
    EXPECT_FALSE(shows(f[1], "SBLGM980.ECO"));
    const auto log = editorLog();
    ASSERT_EQ(log.size(), 1u);
    // Enter on the first file of the list, sorted by name: the first
    // cultivar file of the sample's genotype directory.
    std::string first;
    for (const auto& e : fs::directory_iterator(suite_ / "GENOTYPE")) {
        const std::string name = e.path().filename().string();
        if (name.ends_with(".CUL") && (first.empty() || name < first)) first = name;
    }
    EXPECT_TRUE(log[0].ends_with("|C:\\VORTA35\\GENOTYPE\\" + first)) << log[0];
    // A list other than SOL.LST: a line per file, the soil file's per profile.
    const auto my = withoutCr(readText(suite_ / "SOIL" / "MY.LST"));
    ASSERT_GE(my.size(), 5u);
    EXPECT_EQ(my[0], "*SOILS AND LISTS");
    EXPECT_EQ(my[3].substr(0, 13), "SOIL.SOL     ");
}

// A list file is a plain name in the kind's directory: a line of NAJ0.CFG
// naming one elsewhere is refused with its line number, and F2 writes
// nothing outside.  A notice too long for row 24 is shortened so that the
// hint shows.
TEST_F(NajTest, ListNamesOutsideTheDirectoryAreRefused) {
    fs::remove(suite_ / "NAJ0.CFG");
    const std::string far = "..\\..\\" + std::string(60, 'L') + ".LST";
    writeText(suite_ / "NAJ0.CFG",
              "! kinds\nSLD *.SOL ../../EVIL.LST Soils up two\nSLD *.SOL " + far +
                  " Soils far\nCRD *.CUL C:\\EVIL.LST Cultivars\nSLD *.SOL SOL.LST Soils\n");
    const Result r = manager("naj", dir_, "Enter\nEnter\nEnter\nEnter\nF2\nEnter\nEsc\nEsc\n");
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_GE(f.size(), 4u);
    std::string first = " NAJ0.CFG line 2: list ../../EVIL.LST is not a plain name.  (press a key)";
    first.resize(80, ' ');
    EXPECT_EQ(f[0].rows[23], first);
    const std::string cut = f[1].rows[23];
    EXPECT_EQ(cut.substr(0, 30), " NAJ0.CFG line 3: list ..\\..\\L");
    EXPECT_EQ(cut.substr(cut.size() - 18), "...  (press a key)") << cut;
    EXPECT_NE(f[2].rows[23].find("NAJ0.CFG line 4: list C:\\EVIL.LST is not a plain name."), std::string::npos);
    // Only the last line is a kind.
    EXPECT_TRUE(shows(f[3], "Soils"));
    EXPECT_FALSE(shows(f[3], "Soils up two"));
    EXPECT_FALSE(shows(f[3], "Cultivars"));
    for (const fs::path& p : {dir_.parent_path() / "EVIL.LST", dir_ / "EVIL.LST", suite_ / "EVIL.LST"}) {
        EXPECT_FALSE(fs::exists(p)) << p;
    }
}

TEST_F(NajTest, AKeyMissingFromTheProfileIsAMessage) {
    // The sample's NAJ0.CFG: the code catalogues (CDD) are fourth; the
    // profile here has no such key.
    profileWithout("CDD");
    const Result r = manager("naj", dir_, "Down\nDown\nDown\nEnter\nEnter\nEsc\n");
    EXPECT_EQ(r.code, 0) << r.err;
    bool said = false;
    for (const Frame& fr : frames()) said = said || shows(fr, "Profile key CDD is not in VORTAPRO.FLE beside the program.");
    EXPECT_TRUE(said);
}

}  // namespace
