// The setup editor of SETUP/QUIT > Setup through the whole shell under key
// scripts: its frames on the sample profile, edits of drives, paths and
// programs, rows sharing a record, and SAVE with the menus using the
// edited record at once.
#include <cstdlib>
#include <string>
#include <vector>

#include "vorta/scripted.hpp"

namespace {

using vortatest::readText;
using vortatest::writeText;
namespace fs = std::filesystem;

// From the start (DATA open): Esc to SETUP/QUIT, S for Setup.
const std::string kToSetup = "Esc\nS\n";
// Out of the setup menu and the shell.
const std::string kQuit = "Esc\nEsc\nEsc\nEsc\n";

std::string keys(std::initializer_list<std::string_view> ks) {
    std::string out;
    for (const std::string_view k : ks) out += std::string(k) + "\n";
    return out;
}

std::string typed(std::string_view text) {
    std::string out;
    for (const char c : text) out += c == ' ' ? std::string("Space\n") : std::string(1, c) + "\n";
    return out;
}

class SetupTest : public vortatest::ScriptedProgramTest {
  protected:
    void SetUp() override {
        ScriptedProgramTest::SetUp();
        profile_ = dir_ / "VORTAPRO.FLE";
    }
    // Runs the shell on `profile` (the sample profile when empty).
    Result walk(const std::string& script, const std::string& profile = {}) {
        writeText(profile_, profile.empty() ? readText(vortatest::sourceRoot() / "data" / "VORTA35" / "VORTAPRO.FLE")
                                            : profile);
        return run(MENU_TEST_PROG, {profile_.string()}, script);
    }
    // The saved profile's line of `key`, without trailing blanks.
    std::string line(const std::string& key) const {
        for (std::string l : vortatest::lines(readText(profile_))) {
            while (!l.empty() && l.back() == ' ') l.pop_back();
            if (l.rfind(key + " ", 0) == 0) return l;
        }
        return "(none)";
    }
    void golden(const Frame& f, const std::string& name) {
        ScriptedProgramTest::golden(f, vortatest::sourceRoot() / "shell" / "tests" / "golden" / (name + ".txt"));
    }
    static std::string row(const Frame& f, int r, int col, int width) {
        return cells(f, r, static_cast<size_t>(col), static_cast<size_t>(width));
    }
    fs::path profile_;
};

// Screen rows of the window's fields (the window's usable area starts at
// column 5, row 5).
constexpr int kProgRow = 16, kNameRow = 18, kModRow = 17, kDataRow = 22;

TEST_F(SetupTest, FramesOfTheDataAndModelsEditorsAndTheListAfterPgDn) {
    withAttributes();
    Result r = walk(kToSetup + keys({"D", "Esc"}) + kQuit);
    EXPECT_EQ(r.code, 0) << r.err;
    auto f = frames();
    ASSERT_GE(f.size(), 4u);
    golden(f[3], "setup_data");

    r = walk(kToSetup + keys({"M", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Esc"}) + kQuit);
    f = frames();
    ASSERT_GE(f.size(), 11u);
    golden(f[10], "setup_models_soybean");  // the soybean record of the sample profile

    r = walk(kToSetup + keys({"D", "PgDn", "Esc"}) + kQuit);
    f = frames();
    ASSERT_GE(f.size(), 5u);
    golden(f[4], "setup_data_pgdn");
    // Rows hidden above and below: both arrows on the list's left border.
    EXPECT_EQ(row(f[4], 6, 6, 11), "\xE2\x86\x91" "Experiment");
    EXPECT_EQ(row(f[4], 12, 6, 8), "\xE2\x86\x93" "Weather");
}

TEST_F(SetupTest, ListMovesAndScrolls) {
    // Rows of the Data list (22): the top row of the view and the current
    // row after each script, shown by the first label line.
    const struct {
        std::string keys;
        std::string first, highlighted;
    } cases[] = {
        {"", "Background - general", "Background - general"},
        {"Up\n", "Background - general", "Background - general"},  // nothing above the first row
        {"Down\nDown\nDown\nDown\nDown\nDown\nDown\n", "Background - fields", "Experiment - graph A/T"},
        {"PgDn\nPgDn\nPgDn\n", "Economic - list/edit", "Economic - list/edit"},  // a view of 1 row
        {"PgDn\nPgDn\nPgDn\nPgDn\n", "Economic - list/edit", "Economic - list/edit"},  // no row 28
        {"PgDn\nPgUp\n", "Background - general", "Background - general"},
        {"PgDn\nUp\n", "Experiment - list/ed. A/T", "Experiment - list/ed. A/T"},  // scrolls by one
        {"Right\nLeft\nRight\n", "Background - general", "Background - fields"},
    };
    for (const auto& c : cases) {
        withAttributes();
        const Result r = walk(kToSetup + "D\n" + c.keys + "Esc\n" + kQuit);
        EXPECT_EQ(r.code, 0) << r.err;
        const auto f = frames();
        const size_t at = 3 + vortatest::lines(c.keys).size();
        ASSERT_GT(f.size(), at) << c.keys;
        const Frame& fr = f[at];
        EXPECT_EQ(row(fr, 6, 7, static_cast<int>(c.first.size())), c.first) << c.keys;
        // The highlighted row: white on black (attribute 0F) in the list.
        std::string high = "(none)";
        for (int y = 6; y <= 12; ++y) {
            if (fr.attrs[static_cast<size_t>(y)].substr(14, 2) == "0F") high = row(fr, y, 7, 25);
        }
        while (!high.empty() && high.back() == ' ') high.pop_back();
        EXPECT_EQ(high, c.highlighted) << c.keys;
    }
}

TEST_F(SetupTest, EditsOfDrivesPathsAndPrograms) {
    const std::string fifty(50, 'P');
    const std::string profile = "*** *  VORTA PROFILE * ***\n"
                                "DDS C: \\" + fifty.substr(0, 49) + " LONGPROGNAM.EX\n"
                                "SLD C: \\VORTA35\\SOIL 0 0 0 0\n"
                                "WGD C: \\VORTA35\\WEATHER 0 0 0 0\n"
                                "DPT C: \\VORTA35 HUMUSKIT.EXE 0 0 0\n";
    // Data list rows (from 0): PgDn twice shows row 14 first; Generated
    // weather files is row 15, Soil - list/edit 17, Soil - create 18.
    const std::string toSoil = "D\nPgDn\nPgDn\nDown\nDown\nDown\n";
    {
        SCOPED_TRACE("a digit in a drive is refused with a beep; a lower-case letter is kept, colon added");
        const Result r = walk(kToSetup + toSoil + "Enter\n5\nd\nEnter\nEnter\nEsc\nEsc\nS\n" + kQuit, profile);
        EXPECT_EQ(r.code, 0) << r.err;
        const auto f = frames();
        ASSERT_GE(f.size(), 15u);
        EXPECT_EQ(beeps(f[10]) - beeps(f[9]), 1);  // the key after "5" waits with one beep more
        EXPECT_EQ(row(f[14], kProgRow, 22, 2), "d ");  // the record's drive is "d:"
        // The file's drives are upper case.
        EXPECT_EQ(line("DDS"), "DDS D: \\" + fifty.substr(0, 49) + " LONGPROGNAM.EX");
    }
    {
        SCOPED_TRACE("an unchanged 50-character path and 14-character name survive the form");
        const Result r = walk(kToSetup + toSoil + "Enter\nEnter\nEnter\nEnter\nEnter\nEnter\nEsc\nS\n" + kQuit,
                              profile);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(line("DDS"), "DDS C: \\" + fifty.substr(0, 49) + " LONGPROGNAM.EX");
        EXPECT_EQ(line("SLD"), "SLD C: \\VORTA35\\SOIL 0 0 0 0");
    }
    {
        SCOPED_TRACE("a typed path keeps its backslash and at most 47 characters");
        // Soil - create (DPT): the path field takes 46 characters and moves on.
        const Result r = walk(kToSetup + toSoil + "Down\nEnter\nEnter\n" + typed(std::string(50, 'Q')) + "Enter\nEsc\nS\n" +
                                  kQuit,
                              profile);
        EXPECT_EQ(r.code, 0) << r.err;
        // The four Qs past the full path field went into the program name.
        EXPECT_EQ(line("DPT"), "DPT C: \\" + std::string(46, 'Q') + " QQQQSKIT.EXE 0 0 0");
    }
    {
        SCOPED_TRACE("a row without a program key edits only the data directory");
        // "GEN" over "VORTA35\WEATHER", then the rest deleted.
        std::string del12;
        for (int i = 0; i < 12; ++i) del12 += "Del\n";
        const Result r = walk(kToSetup + "D\nPgDn\nPgDn\nDown\nEnter\nE\n" + typed("GEN") + del12 + "Enter\nEsc\nS\n" +
                                  kQuit,
                              profile);
        EXPECT_EQ(r.code, 0) << r.err;
        const auto f = frames();
        ASSERT_GE(f.size(), 7u);
        EXPECT_EQ(row(f[6], kProgRow, 26, 47), std::string(47, ' '));  // no program area
        EXPECT_EQ(row(f[6], kDataRow, 26, 16), "\\VORTA35\\WEATHER");
        EXPECT_EQ(line("WGD"), "WGD E: \\GEN 0 0 0 0");
    }
}

TEST_F(SetupTest, RowsSharingAKeyEditOneRecord) {
    // Analyses "Seasonal - create" (ASP) gets the program name NEWASP.EXE;
    // the Data list's "Experiment - create X" and the Models list's "Create"
    // then show it.
    const std::string edit = kToSetup + "A\nEnter\nEnter\nEnter\n" + typed("NEWASP.EXE") + "Enter\nEnter\nEnter\nEsc\n";
    const std::string dataRow = "D\nDown\nDown\nDown\n";
    const std::string modelRow = "M\nPgDn\nPgDn\nDown\nDown\nDown\nDown\n";  // row 18
    // A profile without the key's record: the shell's built-in one is edited.
    std::string profile;
    for (const std::string& l :
         vortatest::lines(readText(vortatest::sourceRoot() / "data" / "VORTA35" / "VORTAPRO.FLE"))) {
        if (l.rfind("ASP ", 0) != 0) profile += l + "\n";
    }
    const Result r = walk(edit + dataRow + "Esc\n" + modelRow + "Esc\nS\n" + kQuit, profile);
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    const size_t editKeys = vortatest::lines(edit).size();
    const size_t dataAt = editKeys + 4;
    const size_t modelAt = dataAt + 1 + 7;
    ASSERT_GT(f.size(), modelAt);
    EXPECT_EQ(row(f[dataAt], 9, 7, 21), "Experiment - create X");
    EXPECT_EQ(row(f[dataAt], kNameRow, 22, 12), "NEWASP.EXE  ");
    EXPECT_EQ(row(f[modelAt], 10, 7, 6), "Create");
    EXPECT_EQ(row(f[modelAt], kModRow, 22, 12), "NEWASP.EXE  ");
    EXPECT_EQ(line("ASP"), "ASP A: \\ NEWASP.EXE");  // the built-in record, drive and backslash given
}

TEST_F(SetupTest, SavedAndUsedByTheMenusAtOnce) {
    // Models > Soybean: INPUT MOD becomes OTHERINP.EXE and FILE TYPE B; the
    // Simulate item started after leaving Setup takes both.
    const std::string toSoybean = "M\nDown\nDown\nDown\nDown\nDown\nDown\nDown\n";
    const std::string form = "Enter\nEnter\nEnter\nEnter\nEnter\n" + typed("OTHERINP.EXE") + "B\n" + "Enter\nEnter\n";
    const Result r = walk(kToSetup + toSoybean + form + "Esc\nS\nEsc\nRight\nRight\nL\nS\nS\n" +
                          "Esc\nEsc\nEsc\nEsc\nEsc\nEsc\nEsc\nEsc\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(line("MSB"), "MSB C: \\VORTA35 RUNMODEL.EXE OTHERINP.EXE SBLGM980.EXE B");
    EXPECT_NE(r.out.find("start MSB SBD [OTHERINP.EXE SBLGM980.EXE B] 1 0"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir_ / "VORTAPRO.BAK"));
}

}  // namespace
