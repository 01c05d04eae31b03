// The soil list as the general data manager writes it: the profiles of a
// soil file, the lines written, and the soil pick's entries read back from
// them.
#include "fieldtools/fieldlist.hpp"
#include "vorta/testing.hpp"

namespace {

using fieldtools::SoilProfile;

// Order is kept, and lines that isSoilLine refuses are dropped, so the title, blank and heading
// lines must be refused for the entry count to match the profiles.
std::vector<std::string> pickEntries(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines) {
        if (fieldtools::isSoilLine(l)) out.push_back(fieldtools::soilEntry(l));
    }
    return out;
}
using vortatest::writeText;

class SolLst : public vortatest::ScratchDirTest {};

TEST_F(SolLst, ProfilesOfTheSampleSoilFile) {
    const auto sample = vortatest::sourceRoot() / "data" / "VORTA35" / "SOIL" / "SOIL.SOL";
    const auto profiles = fieldtools::soilProfiles(sample.string(), "SOIL.SOL");
    // Every "*" line after the file's title is a profile.
    size_t stars = 0;
    // The empty test comes first so that l[0] is not taken from an empty line; each comparison
    // adds 0 or 1.
    for (const std::string& l : vortatest::lines(vortatest::readText(sample))) stars += !l.empty() && l[0] == '*';
    // The title is itself a "*" line, hence the minus 1. With no such line at all the unsigned
    // difference wraps to a huge number, so an empty sample fails here.
    ASSERT_EQ(profiles.size(), stars - 1);
    for (const SoilProfile& p : profiles) {
        EXPECT_EQ(p.id.size(), 10u);
        EXPECT_FALSE(p.texture.empty());
        EXPECT_FALSE(p.description.empty());
    }
}

TEST_F(SolLst, ColumnsTheSoilPickReads) {
    struct Case {
        SoilProfile p;
        std::string row;
    };
    // The depth is cut to whole numbers, right-aligned in three columns and capped: "95.4" gives "
    // 95", "1500." gives 999, and an empty depth leaves blanks so the description still starts at
    // offset 42. An empty description leaves no trailing blanks.
    const std::vector<Case> cases = {
        {{"SOIL.SOL", "VRKL910001", "SL", "180.", "KELLA FINE SANDY LOAM"},
         "SOIL.SOL         VRKL910001  SL      180  KELLA FINE SANDY LOAM"},
        {{"VR.SOL", "VRKL920001", "SICLLO", "95.4", ""}, "VR.SOL           VRKL920001  SICLLO   95"},
        {{"LONGNAME.SOL", "IBMZ910014", "CL", "1500.", "DEEP"}, "LONGNAME.SOL     IBMZ910014  CL      999  DEEP"},
        {{"A.SOL", "AB01020304", "LO", "", "NO DEPTH"}, "A.SOL            AB01020304  LO           NO DEPTH"},
    };
    for (const Case& c : cases) EXPECT_EQ(fieldtools::solLstRow(c.p), c.row);
    std::vector<SoilProfile> profiles;
    for (const Case& c : cases) profiles.push_back(c.p);
    const auto lines = fieldtools::solLstLines(profiles);
    // Three lines precede the rows: title, blank line and column headings.
    ASSERT_EQ(lines.size(), 3 + cases.size());
    EXPECT_EQ(lines[0], "*SOIL LIST");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2].substr(0, 9), "@FILENAME");
    // The heading offsets are those of the rows: in the first case the identifier starts at 17,
    // the texture at 29 and the depth at 37.
    EXPECT_EQ(lines[2].substr(17, 7), "ID_SOIL");
    EXPECT_EQ(lines[2].substr(29, 4), "SLTX");
    EXPECT_EQ(lines[2].substr(37, 4), "SLDP");
    EXPECT_EQ(lines[2].substr(42), "DESCRIPTION");
    // The pick's entry: identifier in its characters 1-10, texture in
    // 13-18, depth in 21-23.
    const auto entries = pickEntries(lines);
    ASSERT_EQ(entries.size(), cases.size());
    EXPECT_EQ(entries[0].substr(0, 10), "VRKL910001");
    // Entry offsets are row offsets less 17: texture 29 - 17 = 12, depth 37 - 17 = 20.
    EXPECT_EQ(entries[1].substr(12, 6), "SICLLO");
    EXPECT_EQ(entries[0].substr(20, 3), "180");
}

TEST_F(SolLst, UnreadableSoilFileHasNoProfiles) {
    EXPECT_TRUE(fieldtools::soilProfiles("NOSUCH.SOL", "NOSUCH.SOL").empty());
    // The first line is a profile here, so a reader cannot simply skip line one as the title. The
    // CR before the line feed must not end up in the description.
    writeText("X.SOL", "*VRKL910001  SRC         SL     180. FIRST IN A FILE WITHOUT TITLE\r\n");
    const auto p = fieldtools::soilProfiles("X.SOL", "X.SOL");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].description, "FIRST IN A FILE WITHOUT TITLE");
}

}  // namespace
