// The save step and the report file: the profile's lines, the sequence
// number, where the soil file is found, how the profile is appended, the
// overflow file, discarding, and REPORT.ERR.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "soilbuild/humuskit.hpp"
#include "soilbuild/stages.hpp"
#include "console.hpp"
#include "vorta/keyscreen.hpp"
#include "vorta/testing.hpp"

namespace {

using soiltest::Console;

namespace fs = std::filesystem;
using soilbuild::Session;
using soilbuild::soil_data;
using soilbuild::soil_out;
using soilbuild::Tcio;

// Reads in binary so that CR and the end-of-file mark reach the checks unchanged. A file that does
// not exist gives an empty string, not an error.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream o;
    o << in.rdbuf();
    return o.str();
}

void spit(const fs::path& p, const std::string& text) {
    // A bare file name has an empty parent path, which create_directories cannot be given, so the
    // current directory stands in for it.
    fs::create_directories(p.parent_path().empty() ? fs::path(".") : p.parent_path());
    // Replaces what the file held before. The temporary stream is closed at the end of the
    // statement, so the code under test finds the whole text on disk.
    std::ofstream(p, std::ios::binary) << text;
}

// A one-layer dump profile of 1991 and what the estimates made of it.
void dumpProfile(soil_data& d, soil_out& o) {
    // Institute, profile and the two-digit year form the key TL0091 that the save tests look for,
    // and the -99 values below stand for missing ones. The upper depth is not set here. A test
    // that changes one of these must change its expected lines as well.
    d.institute = "TL";
    d.profile = "00";
    d.site = "UNKNOWN";
    d.local_class = "UNKNOWN";
    d.texture = "-99";
    d.country = "KENYA";
    d.year = 91;
    d.latitude = -1.25f;
    d.longitude = 36.8f;
    d.colour = "B#";
    d.layers = 1;
    d.lower[0] = 15;
    d.horizon[0] = "A1";
    d.clay[0] = 20;
    d.silt[0] = 40;
    d.sand[0] = 40;
    d.carbon[0] = 1;
    d.density[0] = 1.45f;
    d.coarse[0] = 0;
    d.ph[0] = 6.5f;
    d.phbuffer[0] = -99;
    d.ksat[0] = -99;
    d.nitrogen[0] = -99;
    d.cec[0] = 12;
    o.layers = 1;
    o.classification = "FINE LOAMY, MIXED";
    o.salb = 0.13f;
    o.u = 6;
    o.swcon = 0.5f;
    o.cn2 = 73;
    o.ll[0] = 0.125f;
    o.dul[0] = 0.253f;
    o.sat[0] = 0.372f;
    o.wr[0] = 1;
    o.density[0] = 1.45f;
    o.carbon[0] = 1;
    o.ph[0] = 6.5f;
}

TEST(CrtPath, JoinsDriveDirectoryAndName) {
    const struct {
        const char* drive;
        const char* dir;
        const char* expect;
    } cases[] = {
        {"C:", "VORTA3\\SOIL", "C:\\VORTA3\\SOIL\\SOIL.SOL"},
        {"D:", "vorta3\\soil\\  ", "D:\\VORTA3\\SOIL\\SOIL.SOL"},
        {"C:", "\\", "C:\\SOIL.SOL"},
        {"C:", "", "C:\\SOIL.SOL"},
        {"E:", "\\DATA", "E:\\DATA\\SOIL.SOL"},
    };
    // The cases cover how the parts are joined: the result is in upper case, trailing blanks and
    // backslashes are cut, exactly one backslash stands between the parts, and an empty directory
    // is the root just as a lone backslash is.
    for (const auto& c : cases) EXPECT_EQ(soilbuild::crt_path(c.drive, c.dir, "SOIL.SOL"), c.expect) << c.dir;
}

TEST(Sequence, LargestOfTheKeysProfiles) {
    // The traps are a line that starts with an asterisk and merely mentions the key, a line with
    // number 99 but no asterisk, and a 5 after the 7, so taking the last match instead of the
    // largest would give the wrong answer.
    const std::vector<std::string> file{
        "*SOILS: a soil file TL0095 of the test",
        "*TL00950003  SCS         -99    90 UNKNOWN",
        "*TL00950007  SCS         -99    90 UNKNOWN",
        "*TL00960042  SCS         -99    90 UNKNOWN",
        " TL00950099 not a header line",
        "*TL00950005  SCS",
    };
    const struct {
        const char* key;
        int last;
    } cases[] = {{"TL0095", 7}, {"TL0096", 42}, {"TL0097", 0}};
    // A key without profiles gives 0, so the first number handed out for it is 1.
    for (const auto& c : cases) EXPECT_EQ(soilbuild::last_sequence(file, c.key), c.last) << c.key;

    soil_data d;
    d.institute = "TL";
    d.profile = "00";
    d.year = 5;
    // The id is institute, profile, year in two digits and number in four: TL, 00, 05 and 0012. A
    // negative number leaves the last part out, which yields the key that last_sequence searches
    // for.
    EXPECT_EQ(soilbuild::profile_id(d, 12), "TL00050012");
    EXPECT_EQ(soilbuild::profile_id(d, -1), "TL0005");
}

TEST(ProfileLines, TheLayoutOfADumpProfile) {
    soil_data d;
    soil_out o;
    dumpProfile(d, o);
    const auto lines = soilbuild::profile_lines(d, o, 1);
    ASSERT_EQ(lines.size(), 8u);
    // The 15 is the lower depth of the only layer, printed as the depth of the profile. The blanks
    // at the end belong to the layout, because the site is padded to a fixed width.
    EXPECT_EQ(lines[0], "*TL00910001  SCS         -99      15 UNKNOWN                                           ");
    EXPECT_EQ(lines[2], " UNKNOWN     KENYA         -1.250   36.800 FINE LOAMY, MIXED                                 ");
    // The colour is stored as B# and written as B alone.
    EXPECT_EQ(lines[4], " B      0.13   6.0  0.50    73  1.00  1.00 TL001 TL001 TL001");
    EXPECT_EQ(lines[6],
              "    15 A1    0.125 0.253 0.372  1.00 -99.0  1.45  1.00  20.0  40.0   0.0   -99   6.5 -99.0  12.0");
    EXPECT_EQ(lines[7], "");
    // Missing estimates are written without decimals.
    o.ll[0] = -99;
    o.wr[0] = -99;
    // A missing estimate must fill the same width as a number, or the columns behind it would
    // move: the first 36 characters still end with the fourth estimate.
    EXPECT_EQ(soilbuild::profile_lines(d, o, 1)[6].substr(0, 36), "    15 A1      -99 0.253 0.372   -99");
}

class SaveTest : public vortatest::ScratchDirTest {
  protected:
    // Each test runs on a new fixture object, so a test may change the year or other values
    // without affecting the next one.
    soil_data d;
    soil_out o;
    void SetUp() override {
        // The base class has to run first, because the dump is written under a relative name and
        // belongs in the scratch directory.
        ScratchDirTest::SetUp();
        dumpProfile(d, o);
        spit("ASCDUMP.dat", "91,-1.25,36.8,KENYA\n");
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ::unsetenv("VORTA_DRIVE_D");
        // The drive variables belong to the whole process. They are removed after every test, even
        // a failed one, so that the next does not inherit a drive mapping, and only then does the
        // base class clean up.
        ScratchDirTest::TearDown();
    }
};

TEST_F(SaveTest, AppendsAfterTheFilesLastProfile) {
    const std::string head = "*TL00950007  SCS         -99    90 UNKNOWN\r\n@SITE\r\n";
    const struct {
        const char* what;
        std::string before;
        std::string kept;  // the bytes the profile follows
        const char* eol;
    } cases[] = {
        {"CR LF file", head, head, "\r\n"},
        {"a final end-of-file mark is replaced", head + "\x1a", head, "\r\n"},
        {"a last line without its end gets one", head + " last", head + " last\r\n", "\r\n"},
        {"LF file", "*TL00950007\n", "*TL00950007\n", "\n"},
        {"an empty file", "", "", "\n"},
    };
    for (const auto& c : cases) {
        // The year 95 makes the key TL0095, the one used in the files of the table. Their last
        // number is 7, so the new profile must get 8; in the empty file it gets 1.
        d.year = 95;
        spit("SOIL.SOL", c.before);
        // A successful save deletes the dump, so each case needs a new one for the check further
        // down to mean anything.
        spit("ASCDUMP.dat", "x\n");
        Console con;
        con.ks.type({"Y"});
        EXPECT_EQ(soilbuild::write_output(con.s, d, o), 1) << c.what;
        const std::string after = slurp("SOIL.SOL");
        // Stops on failure, because the next check cuts the text at this length and substr throws
        // if the file is shorter.
        ASSERT_EQ(after.substr(0, c.kept.size()), c.kept) << c.what;
        const std::string id = c.before.empty() ? "*TL00950001" : "*TL00950008";
        EXPECT_EQ(after.substr(c.kept.size(), 11 + std::string(c.eol).size()).substr(0, 11), id) << c.what;
        // The header line ends with the padded site followed by the file's own line end. In a CR
        // LF file a lone LF after the blanks would not match, so this also checks that the style
        // is carried on.
        EXPECT_NE(after.find(std::string("UNKNOWN") + std::string(43, ' ') + c.eol), std::string::npos) << c.what;
        EXPECT_FALSE(fs::exists("ASCDUMP.dat")) << c.what;
        EXPECT_TRUE(con.keysUsed()) << c.what;
    }
}

TEST_F(SaveTest, TheCurrentDirectoryWinsOverTheProfileFile) {
    spit("prog/VORTAPRO.FLE", "SLD C: " + (dir_ / "elsewhere").string() + "\n");
    // The other directory exists and could be written to, so finding no soil file there shows that
    // it was passed over and not that writing failed.
    fs::create_directories("elsewhere");
    // The new profile gets 3, which proves that this file was both read for its numbers and
    // appended to.
    spit("SOIL.SOL", "*TL00910002\n");
    Console con(dir_ / "prog");
    con.ks.type({"y"});
    ASSERT_EQ(soilbuild::write_output(con.s, d, o), 1);
    EXPECT_NE(slurp("SOIL.SOL").find("*TL00910003"), std::string::npos);
    EXPECT_FALSE(fs::exists("elsewhere/SOIL.SOL"));
}

TEST_F(SaveTest, TheProfileFilesDirectoryGetsANewFile) {
    ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
    // The drive C: stands for the scratch directory through the variable above, and the upper-case
    // name in the profile file must find the lower-case directory on the host.
    spit("prog/VORTAPRO.FLE", "SLD C: \\SOILS\n");
    fs::create_directories("soils");
    Console con(dir_ / "prog");
    con.ks.type({"Y"});
    ASSERT_EQ(soilbuild::write_output(con.s, d, o), 1);
    // The Y is the only key queued, so a directory taken from the profile file leads to no further
    // question or message.
    EXPECT_TRUE(con.keysUsed());
    const std::string made = slurp("soils/SOIL.SOL");
    EXPECT_EQ(made.substr(0, 12), "*TL00910001 ");
    EXPECT_EQ(made.find('\r'), std::string::npos);  // a new file has LF ends
    EXPECT_FALSE(fs::exists("SOIL.SOL"));
    ::unsetenv("VORTA_DRIVE_C");
}

// Only a profile discarded on purpose lets the retrieved one go; leaving
// with Esc keeps ASCDUMP.dat for another try.
TEST_F(SaveTest, DiscardOrLeaveWritesNothingAndOnlyDiscardDeletesTheDump) {
    const struct {
        const char* what;
        std::initializer_list<std::string> keys;
        bool dumpKept;
    } cases[] = {
        {"N, then discard Y", {"N", "Y"}, false},
        {"Esc at the save question", {"Esc"}, true},
        {"no profile found, Esc at the drive prompt", {"Y", "Enter", "Esc"}, true},
    };
    for (const auto& c : cases) {
        spit("ASCDUMP.dat", "x\n");
        // The directory is never created, so no profile file can be found and the third case
        // reaches the drive prompt.
        Console con(dir_ / "noprog");
        con.ks.type(c.keys);
        // The result is 0 for a discard and for leaving alike; only the dump tells them apart.
        EXPECT_EQ(soilbuild::write_output(con.s, d, o), 0) << c.what;
        EXPECT_EQ(fs::exists("ASCDUMP.dat"), c.dumpKept) << c.what;
        EXPECT_FALSE(fs::exists("SOIL.SOL")) << c.what;
        EXPECT_TRUE(con.keysUsed()) << c.what;
    }
}

TEST_F(SaveTest, PastTheLastSequenceNumberTheOverflowFileIsAppendedTo) {
    // The number 9999 is the largest that fits the four digits, so the next profile of this key
    // has no place in the file.
    const std::string full = "*TL00919999  SCS\r\n";
    spit("SOIL.SOL", full);
    // The second pass must get 2: the overflow file is searched for its own last number and is not
    // started over.
    for (const char* expect : {"*TL00910001", "*TL00910002"}) {
        Console con;
        con.ks.type({"Y"});
        ASSERT_EQ(soilbuild::write_output(con.s, d, o), 1);
        // The full soil file has to stay the same byte for byte.
        EXPECT_EQ(slurp("SOIL.SOL"), full);
        EXPECT_NE(slurp("SOIL.dup").find(expect), std::string::npos) << expect;
    }
    EXPECT_NE(slurp("SOIL.dup").find("*TL00910001"), std::string::npos) << "the first overflow profile is kept";
    EXPECT_NE(slurp("REPORT.ERR").find("*** ERROR   - Maximum sequence number would be > 9999\n"), std::string::npos);
}

// No soil file here and no profile file: the user names the drive (a
// letter A to H, either case) and the directory, whose field starts as a
// backslash, so that ENTER alone is the drive's root.
TEST_F(SaveTest, TheUserNamesTheDriveAndTheDirectory) {
    ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
    ::setenv("VORTA_DRIVE_D", (dir_ / "d").c_str(), 1);
    fs::create_directories("d/soils");
    const struct {
        const char* what;
        std::initializer_list<std::string> keys;  // after Y and the key for "unable to find"
        const char* made;                         // host path, from the scratch directory
        const char* target;                       // as the creation message names it
        int invalid;                              // drive answers refused
    } cases[] = {
        {"ENTER alone is the root", {"c", "Enter", "Enter", "x"}, "SOIL.SOL", "C:\\SOIL.SOL", 0},
        {"a lower-case drive and a typed directory", {"d", "Enter", "\\soils", "Enter", "x"}, "d/soils/SOIL.SOL",
         "D:\\SOILS\\SOIL.SOL", 0},
        {"a directory typed without backslashes", {"D", "Enter", "soils", "Enter", "x"}, "d/soils/SOIL.SOL",
         "D:\\SOILS\\SOIL.SOL", 0},
        {"letters past H, digits and no letter are asked again",
         {"Z", "Enter", "x", "1", "Enter", "x", "Enter", "x", "c", "Enter", "Enter", "x"}, "SOIL.SOL",
         "C:\\SOIL.SOL", 3},
    };
    for (const auto& c : cases) {
        // Drive C: is the scratch directory itself, so a soil file left by the case before would
        // be found in the current directory and the drive would never be asked for.
        fs::remove("SOIL.SOL");
        fs::remove("d/soils/SOIL.SOL");
        spit("ASCDUMP.dat", "x\n");
        Console con(dir_ / "noprog");
        con.ks.type({"Y", "x"});
        con.ks.type(c.keys);
        EXPECT_EQ(soilbuild::write_output(con.s, d, o), 1) << c.what;
        EXPECT_TRUE(con.keysUsed()) << c.what;
        EXPECT_EQ(slurp(c.made).substr(0, 12), "*TL00910001 ") << c.what;
        EXPECT_EQ(con.shown("*** ERROR - unable to find SOIL.SOL."), 1) << c.what;
        // In the last case Z, 1 and ENTER alone are each refused once, with an x after each to
        // pass the message.
        EXPECT_EQ(con.shown("*** ERROR - invalid drive letter"), c.invalid) << c.what;
        EXPECT_EQ(con.shown("MAKE SURE THAT THE SPECIFIED DRIVE and PATH are OK."), 1) << c.what;
        const std::string creating = std::string("File : ") + c.target + " not found, creating...";
        EXPECT_EQ(con.ks.text(4, 0, static_cast<int>(creating.size())), creating) << c.what;
        EXPECT_FALSE(fs::exists("ASCDUMP.dat")) << c.what;
    }
}

// A target that cannot be written (its directory is a regular file, or the
// overflow file's name is taken by a directory) is reported, and the user
// names another one; Esc at the drive prompt leaves the step with nothing
// written.
TEST_F(SaveTest, ATargetThatCannotBeWrittenAsksForAnother) {
    ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
    spit("blocker", "a regular file\n");
    // No directory can be made below a regular file, so this target fails whatever rights the user
    // running the tests has.
    spit("prog/VORTAPRO.FLE", "SLD C: \\BLOCKER\\SOIL\n");
    const struct {
        const char* what;
        const char* progdir;
        bool fullFile;  // a soil file here whose sequence numbers are used up
        std::initializer_list<std::string> keys;
        const char* error;
        int written;
    } cases[] = {
        {"a typed directory under a regular file, then the root", "noprog", false,
         {"Y", "x", "c", "Enter", "\\blocker\\soil", "Enter", "x", "x", "x", "c", "Enter", "Enter", "x"},
         "*** ERROR - unable to create OUTPUT file", 1},
        {"the profile file's directory under a regular file, then the root", "prog", false,
         {"Y", "x", "x", "c", "Enter", "Enter", "x"}, "*** ERROR - unable to create OUTPUT file", 1},
        {"the profile file's directory under a regular file, then Esc", "prog", false, {"Y", "x", "x", "Esc"},
         "*** ERROR - unable to create OUTPUT file", 0},
        {"an overflow file that cannot be written, then Esc", "noprog", true, {"Y", "x", "x", "Esc"},
         "*** ERROR - unable to open DUPLICATE storage file", 0},
    };
    for (const auto& c : cases) {
        // The overflow name may be a directory from the case before, so both names are cleared
        // whatever they are.
        fs::remove_all("SOIL.SOL");
        fs::remove_all("SOIL.dup");
        if (c.fullFile) {
            // The used-up numbers send the profile to the overflow file, and a directory under
            // that name makes opening it fail.
            spit("SOIL.SOL", "*TL00919999  SCS\n");
            fs::create_directory("SOIL.dup");
        }
        spit("ASCDUMP.dat", "x\n");
        Console con(dir_ / c.progdir);
        con.ks.type(c.keys);
        EXPECT_EQ(soilbuild::write_output(con.s, d, o), c.written) << c.what;
        EXPECT_TRUE(con.keysUsed()) << c.what;
        EXPECT_EQ(con.shown(c.error), 1) << c.what;
        EXPECT_EQ(con.shown("*** ERROR - unable to write SOIL.SOL."), 1) << c.what;
        // Both directions are checked: the new id is in the soil file when the step reports
        // success, and is absent when it reports none.
        EXPECT_EQ(fs::exists("SOIL.SOL") && slurp("SOIL.SOL").find("*TL00910001 ") != std::string::npos,
                  c.written == 1)
            << c.what;
        if (c.fullFile) {
            EXPECT_EQ(slurp("SOIL.SOL"), "*TL00919999  SCS\n") << c.what;
        }
        EXPECT_TRUE(fs::is_regular_file("blocker")) << c.what;
        // The retrieved profile goes only once it is in a soil file.
        EXPECT_EQ(fs::exists("ASCDUMP.dat"), c.written == 0) << c.what;
    }
}

class ReportTest : public vortatest::ScratchDirTest {};

TEST_F(ReportTest, BegunByTheRunsFirstMessageAppendedAfter) {
    spit("REPORT.ERR", "an old run's report\n");
    {
        // The block ends the first run. Whether the report has been begun goes with the session,
        // so two messages on one console share a file and a new console starts over.
        Console con;
        // The last argument is a screen row and the result is the row after it, so calls can be
        // chained to put messages below one another.
        EXPECT_EQ(soilbuild::rpterr(con.s, "*** WARNING - first", 3), 4);
        EXPECT_EQ(soilbuild::rpterr(con.s, "second", 4), 5);
    }
    // The title is 35 characters long, and so is the line of dashes under it.
    const std::string head = "\n\nError / Warning Message Report File\n" + std::string(35, '-') + "\n\n";
    EXPECT_EQ(slurp("REPORT.ERR"), head + "*** WARNING - first\nsecond\n");
    Console next;  // a new run begins the file anew
    soilbuild::rpterr(next.s, "third", 1);
    EXPECT_EQ(slurp("REPORT.ERR"), head + "third\n");
}

TEST_F(ReportTest, ARunThatReportsNothingKeepsTheOldReport) {
    spit("REPORT.ERR", "old\n");
    spit("ASCDUMP.dat", "x\n");
    soil_data d;
    soil_out o;
    dumpProfile(d, o);
    Console con;
    con.ks.type({"Esc"});
    soilbuild::write_output(con.s, d, o);
    // The report is begun by a message and not by the start of a session, so a run that is left
    // with Esc does not touch the old one.
    EXPECT_EQ(slurp("REPORT.ERR"), "old\n");
}

// A report file that can no longer be appended to ends the program with
// the builder's fatal exit code, the message on standard error too (the
// creation failure is tested on the whole program).
TEST_F(ReportTest, AReportThatCannotBeAppendedToEndsTheProgram) {
    // The block runs in a child process, since the call ends the program. The first message
    // creates the file; a directory then takes its name, so the append of the second message must
    // fail even for a user with full rights.
    EXPECT_EXIT(
        {
            Console con;
            con.ks.type({"x"});
            soilbuild::rpterr(con.s, "first", 1);
            fs::remove("REPORT.ERR");
            fs::create_directory("REPORT.ERR");
            soilbuild::rpterr(con.s, "second", 2);
        },
        testing::ExitedWithCode(soilbuild::kExitFatal), "unable to open REPORT OUTPUT file for APPEND");
}

}  // namespace
