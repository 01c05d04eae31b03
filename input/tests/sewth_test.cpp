// The weather menus and the weather list.
#include "input/sewth.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/menu.hpp"
#include "input/sens.hpp"
#include "session.hpp"
#include "testdir.hpp"

namespace {

namespace fs = std::filesystem;
using input::ExpState;
using inputtest::Session;
using inputtest::operator+;

// The sample weather directory copied into the data directory, with a
// profile whose weather keys name another directory.
class SampleWeather : public inputtest::DataDirTest {
  protected:
    // The base SetUp has to run first: the copies below go to bare file names, so they land in
    // whatever directory is current at that moment.
    void SetUp() override {
        DataDirTest::SetUp();
        for (const char* f : {"WTH.LST", "VRKL9101.WTH", "VRKL9201.WTH", "VRKL.CLI"}) {
            fs::copy_file(fs::path(SAMPLE_TREE) / "VORTA35" / "WEATHER" / f, f);
        }
        // Each key leads to a path that a later test expects with a closing backslash: WED for a
        // missing .WTH file, WGD for a .WTG file and CLD for a .CLI file. The tests compare only
        // the text of these paths, so changing a directory here means changing those expectations
        // too.
        write("VORTAPRO.FLE",
              "WED C: \\WTHDATA 0 0 0 0\nWGD C: \\WTHSIM 0 0 0 0\nCLD C: \\CLIDATA 0 0 0 0\n");
        // The starting state is consistent in itself: method M goes with a .WTH file, and WYEAR 91
        // with the digits 91 in its name. The empty path means the current directory, where the
        // copies are. Tests for other methods change these fields before they open a menu.
        s.RNMODE = 'I';
        s.methods.WTHER = 'M';
        s.weatherFile = {"VRKL9101.WTH", ""};
        s.WYEAR = 91;
        s.LSTNAM = "WTH.LST";
        s.profileFile = "VORTAPRO.FLE";
        s.general.RSEED = 2150;
    }
    ExpState s;
};

// A list of n entries of station "ST" + two digits, years 1901 on.
std::string bigList(int n) {
    std::string text = "*WEATHER LIST\n\n@# FILENAME EXT SITE NAME\n";
    for (int i = 1; i <= n; ++i) {
        // Twelve characters and the closing null: S, three digits of i, two digits of i % 100,
        // then 01.WTH. Entry 7 is S0070701.WTH and entry 100 is S1000001.WTH.
        char name[13];
        std::snprintf(name, sizeof name, "S%03d%02d01.WTH", i, i % 100);
        // The number is right-justified in two columns and followed by a blank, as in " 7 " and
        // "10 ". From 100 on it takes three columns, which pushes the rest of the row one column
        // right; the reader has to allow for that shift.
        std::string row = i < 100 ? std::string(i < 10 ? " " : "") + std::to_string(i) + " "
                                  : std::to_string(i) + " ";
        char rest[80];
        // Latitude and elevation grow with i, so a row that is read or shown can be traced to its
        // entry: entry 100 has latitude 110.000 and elevation 200. The text is 63 characters long
        // and fits the buffer.
        std::snprintf(rest, sizeof rest, "%-12s %-26s %8.3f %8.3f %5d", name, "SITE", 10.0 + i,
                      -20.0, 100 + i);
        text += row + rest + "\n";
    }
    return text;
}

// Going to S or W keeps the four station letters and pads the name with blanks to twelve
// characters, so the expected text ends in four blanks. Coming back from a .CLI name, the year
// digits must be made from WYEAR, zero-padded: year 5 gives 0501. Between .WTH and .WTG the digits
// of the name win over WYEAR, which is why those cases pass 5 with a file of 91.
TEST(WeatherFileNames, MethodChangeRenames) {
    struct Case {
        const char* name;
        char WTHER;
        int WYEAR;
        const char* renamed;
    };
    for (const Case& c : {
             Case{"VRKL9101.WTH", 'S', 91, "VRKL.CLI    "},
             Case{"VRKL9101.WTH", 'W', 91, "VRKL.CLI    "},
             Case{"VRKL.CLI", 'M', 5, "VRKL0501.WTH"},
             Case{"VRKL.CLI", 'G', 92, "VRKL9201.WTG"},
             Case{"VRKL9101.WTH", 'G', 5, "VRKL9101.WTG"},  // only the last letter
             Case{"VRKL9101.WTG", 'M', 5, "VRKL9101.WTH"},
             Case{"VRKL9101.WTH", 'X', 5, "VRKL9101.WTH"},  // no method: unchanged
         }) {
        EXPECT_EQ(input::weatherFileFor(c.name, c.WTHER, c.WYEAR), c.renamed)
            << c.name << " " << c.WTHER;
    }
}

// The fields are found by column, not by blanks between them, so the spacing inside these strings
// is part of the test. The entry number is passed in because it decides the shift: the third line
// reads correctly only with n = 100. In the second line a blank stands where the point of the file
// name belongs, and the name still comes out with the point.
TEST(WeatherList, EntryColumns) {
    struct Case {
        const char* line;
        int n;
        const char* file;
        float lat, lon, elev;
    };
    for (const Case& c : {
             Case{" 1 VRKL9101.WTH KELLA FIELD STATION          38.250  -91.500   250", 1,
                  "VRKL9101.WTH", 38.25f, -91.5f, 250},
             // Without a point the last three digits are decimals; blank is 0.
             Case{"99 VRKL9101 WTH KELLA                         38250                ", 99,
                  "VRKL9101.WTH", 38.25f, 0, 0},
             // From entry 100 on, every field one column right.
             Case{"100 VRKL.CLI     KELLA                       -38.250   91.500  1250", 100,
                  "VRKL.CLI    ", -38.25f, 91.5f, 1250},
         }) {
        // A new entry for each line keeps a value of the line before from hiding a field that was
        // not set.
        input::WeatherEntry e;
        ASSERT_TRUE(input::readWeatherEntry(c.line, c.n, e)) << c.line;
        EXPECT_EQ(e.file, c.file) << c.line;
        EXPECT_FLOAT_EQ(e.lat, c.lat) << c.line;
        EXPECT_FLOAT_EQ(e.lon, c.lon) << c.line;
        EXPECT_FLOAT_EQ(e.elev, c.elev) << c.line;
        // The station name keeps its full width of 40 characters whatever the length of the text,
        // so code that shows it must cut or trim it.
        EXPECT_EQ(e.station.size(), 40u);
    }
    input::WeatherEntry e;
    // The word stands in the columns where the first line has 38.250. Text that is not a number
    // there makes the reader return false.
    EXPECT_FALSE(input::readWeatherEntry(" 1 VRKL9101.WTH KELLA FIELD STATION          north", 1, e));
}

TEST_F(SampleWeather, WeatherDataMenuScreen) {
    // The single answer 0 leaves the menu after one pass, so the screen kept is the first one
    // drawn, with the values set by SetUp.
    Session a("0\n");
    input::SEWTH(a.con, s);
    const std::string row = "      ";
    const std::vector<std::string> expected = inputtest::blankLines(8) + std::vector<std::string>{
        std::string(15, ' ') + "WEATHER DATA SELECTION AND MODIFICATION",
        std::string(15, ' ') + std::string(39, '='),
        "",
        row + "0. Return to Main Menu ",
        "",
        row + "1. Recorded/Simulated Data ............[ OBSERVED DATA  ",
        row + "2. Weather Data Selection .............[ VRKL9101.WTH",
        row + "3. Weather Data Path ..................[ " + std::string(30, ' '),
        row + "4. Enter Weather File Name Interactive.[ VRKL9101.WTH",
        row + "5. Weather Data Modification ..........[ N",
        "",
        "",
        std::string(9, ' ') + "SELECTION ? [ Default = 0 ] ===> ",
    };
    EXPECT_EQ(a.screen(), expected);
}

TEST_F(SampleWeather, ClimateMenuScreen) {
    s.methods.WTHER = 'W';
    s.weatherFile.name = "VRKL.CLI";
    s.WMOD = 'Y';
    fs::remove("VRKL.CLI");
    Session a("0\n");
    input::SECLI(a.con, s);
    const std::string row = "      ";
    const std::vector<std::string> expected = inputtest::blankLines(8) + std::vector<std::string>{
        std::string(15, ' ') + "CLIMATE DATA SELECTION AND MODIFICATION",
        std::string(15, ' ') + std::string(39, '='),
        "",
        row + "0. Return to Main Menu ",
        "",
        row + "1. Simulated/Recorded Data ............[ INTERNALLY GEN.",
        row + "2. Weather Generator ..................[ WGEN           ",
        row + "3. Climate Data Site ..................[ VRKL",
        row + "4. Climate Data Path ..................[ C:\\CLIDATA\\" + std::string(19, ' '),
        row + "5. Enter Climate File Name Interactive.[ VRKL.CLI    ",
        row + "6. Random Seed for Generator ..........[  2150",
        row + "7. Weather Data Modification ..........[ Y",
        "",
        std::string(9, ' ') + "File VRKL.CLI     does not exist.",
        std::string(9, ' ') + "Please select another file [Option 2 or 4]",
        std::string(9, ' ') + "or another weather data option [Option 1].",
        "",
        "",
        std::string(9, ' ') + "SELECTION ? [ Default = 0 ] ===> ",
    };
    EXPECT_EQ(a.screen(), expected);
    // The profile's directory of climate files, looked up as the file is
    // not in the current directory.
    EXPECT_EQ(s.weatherFile.path, "C:\\CLIDATA\\");
}

TEST_F(SampleWeather, StationListScreen) {
    // A blank answer keeps the selection. The list marks entry 1 as selected because it finds the
    // current name, VRKL9101.WTH, in that row. The YEAR column is 1900 plus the two digits in the
    // file name and stays blank for the climate file, which has none.
    Session a("\n");
    input::IDWTH(a.con, 'I', s.weatherFile.name, "", "WTH.LST");
    const std::vector<std::string> expected = inputtest::blankLines(6) + std::vector<std::string>{
        "      WEATHER LOCATIONS             LAT.     LONG   ELEV  YEAR   DATA SET",
        "      ------------------------- -------- -------- ------  ----   ------------",
        "   1) KELLA FIELD STATION         38.250  -91.500   250.  1991   VRKL9101.WTH",
        "   2) KELLA FIELD STATION         38.250  -91.500   250.  1992   VRKL9201.WTH",
        "   3) KELLA FIELD STATION         38.250  -91.500   250.         VRKL.CLI    ",
        "",
        "      WEATHER DATA SELECTED ===>   1",
        "      ALTERNATE SELECTION ? --->   ",
    };
    EXPECT_EQ(a.screen(), expected);
    EXPECT_EQ(s.weatherFile.name, "VRKL9101.WTH");
}

TEST_F(SampleWeather, StationListAnswers) {
    struct Case {
        const char* current;
        const char* answers;
        const char* file;  // WFILE afterwards
        int lists;         // times the list was shown
        const char* message;
    };
    // The list has N = 3 entries: 1 to 3 choose, 4 shows the list again, and 0 or a negative
    // number leaves with the name unchanged. A refused answer only repeats the question, so the
    // list count stays 1 and a further 0 is needed to get out. Text such as x gets the range
    // message, and only a number with a fraction gets the INTEGER one.
    for (const Case& c : {
             Case{"VRKL9101.WTH", "2\n", "VRKL9201.WTH", 1, ""},
             Case{"VRKL9101.WTH", "4\n0\n", "VRKL9101.WTH", 2, ""},  // N + 1 lists again
             Case{"VRKL9101.WTH", "5\n0\n", "VRKL9101.WTH", 1,
                  "ERROR! Weather selection must be between 1 and  3"},
             Case{"VRKL9101.WTH", "x\n0\n", "VRKL9101.WTH", 1,
                  "ERROR! Weather selection must be between 1 and  3"},
             Case{"VRKL9101.WTH", "2.5\n0\n", "VRKL9101.WTH", 1,
                  "ERROR! Weather selection must be an INTEGER value"},
             Case{"VRKL9101.WTH", "-1\n", "VRKL9101.WTH", 1, ""},
             // A climate file is matched and installed by its station.
             Case{"VRKL.CLI", "1\n", "VRKL.CLI", 1, "   3) KELLA"},
             Case{"XXXX9101.WTH", "0\n", "XXXX9101.WTH", 1,
                  "FILE XXXX9101.WTH is not in the WEATHER DIRECTORY file WTH.LST!"},
         }) {
        std::string WFILE = c.current;
        Session a(c.answers);
        input::IDWTH(a.con, 'I', WFILE, "", "WTH.LST");
        EXPECT_EQ(WFILE, c.file) << c.answers;
        EXPECT_EQ(a.count("WEATHER LOCATIONS"), c.lists) << c.answers;
        // An empty message means that the case makes no claim about messages.
        if (*c.message) {
            EXPECT_EQ(a.count(c.message), 1) << c.answers;
        }
        // An answer left over would mean that the dialogue ended earlier than the case assumes,
        // even if the file name happened to be right.
        EXPECT_TRUE(a.allRead()) << c.answers;
    }
}

TEST_F(SampleWeather, StationListNeverInstallsAMissingFile) {
    fs::remove("VRKL9201.WTH");
    std::string WFILE = "VRKL9101.WTH";
    // Answer 2 names the file just removed. It is reported, the list comes up a second time, and 0
    // then leaves with the old name still in place.
    Session a("2\n0\n");
    input::IDWTH(a.con, 'I', WFILE, "", "WTH.LST");
    EXPECT_EQ(WFILE, "VRKL9101.WTH");
    EXPECT_EQ(a.count("WEATHER LOCATIONS"), 2);
    EXPECT_EQ(a.count("      File VRKL9201.WTH does not exist !\n"), 1);

    // No list: nothing is shown, read or changed.
    fs::remove("WTH.LST");
    Session b("2\n");
    input::IDWTH(b.con, 'I', WFILE, "", "WTH.LST");
    EXPECT_EQ(b.out.str(), "");
    EXPECT_FALSE(b.allRead());
}

TEST_F(SampleWeather, LongListPagesAndReadsEntry100OneColumnRight) {
    write("WTH.LST", bigList(101));
    // A listed file is accepted only if it exists, so entry 100 needs a file under the name that
    // bigList gives it.
    write("S10000 01.WTH", "");
    fs::rename("S10000 01.WTH", "S1000001.WTH");
    std::string WFILE = "VRKL9101.WTH";
    // Six pages of 15 wait for ENTER, then entry 100 is chosen.
    Session a(std::string(6, '\n') + "100\n");
    input::IDWTH(a.con, 'I', WFILE, "", "WTH.LST");
    EXPECT_EQ(WFILE, "S1000001.WTH");
    // 101 rows at 15 a page make six full pages, 90 rows, each ending in a pause. The last 11 rows
    // lead straight to the question, where 102, that is N + 1, would show the list again.
    EXPECT_EQ(a.count("More.... PRESS ENTER KEY"), 6);
    EXPECT_EQ(a.count(" 100) SITE" + std::string(21, ' ') + "  110.000  -20.000   200.  1900   S1000001.WTH"), 1);
    EXPECT_EQ(a.count("enter [102] to redisplay current menu;"), 1);
    EXPECT_TRUE(a.allRead());
}

TEST_F(SampleWeather, MethodChangesRenameTheFile) {
    // The year differs from the 91 in the file name on purpose. Method S turns the name into
    // VRKL.CLI and the digits are lost, so the way back to M can only take them from WYEAR and
    // gives VRKL0501.WTH.
    s.WYEAR = 5;
    // M to S (SWWTH row 3), then S back to M (row 1).
    Session a("1\n3\n1\n1\n0\n");
    input::SEWTH(a.con, s);
    EXPECT_EQ(s.weatherFile.name, "VRKL0501.WTH");
    EXPECT_EQ(s.methods.WTHER, 'M');
    EXPECT_EQ(a.count("[ VRKL.CLI    \n"), 2);  // the file and the typed name
    // The renamed file is not here: the profile's directory is looked up.
    EXPECT_EQ(s.weatherFile.path, "C:\\WTHDATA\\");
    // M to G changes the last letter only.
    s.weatherFile = {"VRKL9101.WTH", ""};
    // WYEAR is still 5 here, yet 91 must survive, as this change does not pass through a .CLI
    // name. The path was emptied above, so the one found afterwards comes from the WGD line of the
    // profile.
    Session b("1\n2\n0\n");
    input::SEWTH(b.con, s);
    EXPECT_EQ(s.weatherFile.name, "VRKL9101.WTG");
    EXPECT_EQ(s.weatherFile.path, "C:\\WTHSIM\\");
}

TEST_F(SampleWeather, PathAndFileNameEntry) {
    struct Case {
        const char* answers;
        const char* path;
        const char* file;
    };
    fs::create_directories("wth");
    fs::copy_file("VRKL9201.WTH", "wth/VRKL9201.WTH");
    for (const Case& c : {
             Case{"3\nwth\n0\n", "wth\\", "VRKL9101.WTH"},
             Case{"3\nwth\\\n0\n", "wth\\", "VRKL9101.WTH"},
             // A blank path is kept while the file is in the current directory.
             Case{"3\n\n0\n", "", "VRKL9101.WTH"},
             Case{"3\nwth\n4\nVRKL9201.WTH\n0\n", "wth\\", "VRKL9201.WTH"},
             Case{"4\nNONE9101.WTH\n0\n", "old\\", "VRKL9101.WTH"},
             Case{"4\n\n0\n", "old\\", "VRKL9101.WTH"},
         }) {
        s.weatherFile = {"VRKL9101.WTH", "old\\"};
        Session a(c.answers);
        input::SEWTH(a.con, s);
        EXPECT_EQ(s.weatherFile.path, c.path) << c.answers;
        EXPECT_EQ(s.weatherFile.name, c.file) << c.answers;
        EXPECT_TRUE(a.allRead()) << c.answers;
    }
    // A typed name that is missing is reported by the next pass.
    s.weatherFile = {"VRKL9101.WTH", ""};
    Session b("4\nNONE9101.WTH\n0\n");
    input::SEWTH(b.con, s);
    EXPECT_EQ(b.count("File NONE9101.WTH does not exist."), 1);

    // A blank path gives the profile's directory back when the file is not
    // in the current directory.
    fs::remove("VRKL9101.WTH");
    Session d("3\n\n0\n");
    input::SEWTH(d.con, s);
    EXPECT_EQ(s.weatherFile.path, "C:\\WTHDATA\\");
}

TEST_F(SampleWeather, GeneratorAndSeed) {
    s.methods.WTHER = 'S';
    s.weatherFile.name = "VRKL.CLI";
    struct Case {
        const char* answer;
        int32_t seed;
    };
    // Zero, a negative number, text and a blank all keep the seed, and 17.6 is rounded to 18. The
    // seed is set back to 2150 in each pass, since the 18 or 311 of one case would otherwise be
    // the value kept by the next.
    for (const Case& c : {Case{"0", 2150}, Case{"-3", 2150}, Case{"17.6", 18}, Case{"x", 2150},
                          Case{"", 2150}, Case{"311", 311}}) {
        s.general.RSEED = 2150;
        Session a("6\n" + std::string(c.answer) + "\n0\n");
        input::SECLI(a.con, s);
        EXPECT_EQ(s.general.RSEED, c.seed) << c.answer;
    }
    // Row 2 asks for the generator and answer 2 takes WGEN. The question shows SIMMETEO as the
    // current one because WTHER is still S, and the WGEN row appears once, on the menu drawn after
    // the change.
    Session g("2\n2\n0\n");
    input::SECLI(g.con, s);
    EXPECT_EQ(s.methods.WTHER, 'W');
    EXPECT_EQ(g.count("CURRENT WEATHER GENERATOR        ===> SIMMETEO\n"), 1);
    EXPECT_EQ(g.count("[ WGEN           \n"), 1);
}

TEST_F(SampleWeather, MenusOpenEachOther) {
    // SEWTH row 6 opens the climate menu, whose row 3 chooses a station.
    Session a("6\n3\n2\n0\n0\n");
    input::SEWTH(a.con, s);
    EXPECT_EQ(s.weatherFile.name, "VRKL9201.WTH");
    // The climate menu is drawn once on entry and again after the station is chosen. The two zeros
    // then leave it and the weather menu in turn.
    EXPECT_EQ(a.count("CLIMATE DATA SELECTION AND MODIFICATION"), 2);
    EXPECT_TRUE(a.allRead());
}

// The main menu's weather option: another daily file moves the experiment
// to its year; switched-on modifications get an environment entry.
TEST_F(SampleWeather, MainMenuWeatherOption) {
    s.RUNNO = 2;
    s.general.SDATE = 91130;
    s.planting.PDATE = 91146;
    s.YRSIM = 91;
    // The answers are the weather option, the file list, its entry 2, then one 0 for each menu.
    // Dates are a two-digit year and a day of the year, so moving from 91 to 92 adds 1000 and
    // keeps the day: 91130 becomes 92130.
    Session a("4\n2\n2\n0\n0\n");
    input::SENS(a.con, s);
    EXPECT_EQ(s.weatherFile.name, "VRKL9201.WTH");
    EXPECT_EQ(s.WSTAT, "VRKL");
    EXPECT_EQ(s.WYEAR, 92);
    EXPECT_EQ(s.general.SDATE, 92130);
    EXPECT_EQ(s.planting.PDATE, 92146);
    EXPECT_TRUE(s.environment.empty());
    EXPECT_EQ(s.INCHG, 1);  // the planting date moved
    EXPECT_TRUE(a.allRead());

    // The same file again: nothing moves; WMOD "Y" makes entry 1.
    s.WMOD = 'Y';
    // This session goes on with the state left by the first, so year 92 is now the starting point
    // and an unwanted second move would show as a changed SDATE.
    Session b("4\n0\n0\n");
    input::SENS(b.con, s);
    EXPECT_EQ(s.general.SDATE, 92130);
    ASSERT_EQ(s.environment.size(), 1u);
    EXPECT_EQ(s.environment[0].ODATE, 92130);

    // Generated weather opens the climate menu; a station chosen there
    // moves no date.
    s.methods.WTHER = 'W';
    s.weatherFile.name = "VRKL.CLI";
    // Answer 1 is the row of a daily file, but with a climate file as the current one the
    // station's VRKL.CLI is installed. The name therefore stays the same and there is no new year
    // to move to.
    Session c("4\n3\n1\n0\n0\n");
    input::SENS(c.con, s);
    EXPECT_EQ(c.count("CLIMATE DATA SELECTION AND MODIFICATION"), 2);
    EXPECT_EQ(s.general.SDATE, 92130);
    EXPECT_EQ(s.weatherFile.name, "VRKL.CLI");
}

}  // namespace
