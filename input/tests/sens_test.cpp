// The sensitivity menus on a console over string streams: the answer
// conventions, the timing, simulation control and output menus with their
// switch menus, the main menu's screen and rules, the date shift and the
// event sort.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "fortio/fortio.hpp"
#include "input/crops.hpp"
#include "input/cultivars.hpp"
#include "input/fertilizer.hpp"
#include "input/harvest.hpp"
#include "input/input.hpp"
#include "input/irrigation.hpp"
#include "input/menu.hpp"
#include "input/planting.hpp"
#include "input/residue.hpp"
#include "input/seinit.hpp"
#include "input/sens.hpp"
#include "input/sesoil.hpp"
#include "input/sewth.hpp"
#include "sample.hpp"
#include "session.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/core/small.hpp"
#include "testdir.hpp"

using namespace input;
namespace fs = std::filesystem;
using inputtest::blankLines;
using inputtest::Session;
using vortatest::lines;
using vortatest::readText;
using inputtest::operator+;

namespace {

// A soybean experiment of 1988 with the usual switches.
ExpState base() {
    // Dates here are packed as yyddd, two digits of the year and three of the day: 88130 is day
    // 130 of 1988. YRSIM, WYEAR and the 88 in the weather file name have to agree with them. Many
    // tests below expect these literal numbers back when an answer is refused, so a change here
    // changes their expectations too.
    ExpState s;
    s.RNMODE = 'I';
    s.RUNNO = 1;
    s.general.SDATE = 88130;
    s.general.NYERS = 1;
    s.YRSIM = 88;
    // Planting lies ten days after the start of simulation, so the timing menu has no warning to
    // show; ExactScreen moves the start to 88150 to bring it up.
    s.planting.PDATE = 88140;
    // The braces fill the switches by position. The exact screens below show the outcome: nitrogen
    // Y, fixation simulated, phosphorus N and pests N. A new member put in the middle of the
    // struct would shift the letters without a compile error.
    s.options = {'Y', 'Y', 'Y', 'N', 'N', 'N', 'N', 'N'};
    s.methods.WTHER = 'M';
    // The letter M is the state the initial conditions must keep when conditions of a previous run
    // are refused.
    s.methods.INCON = 'M';
    s.methods.EVAPO = 'R';
    s.methods.PHOTO = 'C';
    s.methods.HYDRO = 'R';
    s.methods.NSWIT = 1;
    s.methods.SOMDY = 'T';
    s.management = {'R', 'R', 'R', 'R', 'R'};
    s.outputs.FNAME = 'Y';
    s.outputs.OVVEW = 'Y';
    s.outputs.SUMRY = 'Y';
    s.outputs.FROPT = 1;
    s.outputs.GROUT = 'Y';
    s.outputs.CAOUT = 'N';
    s.outputs.WAOUT = 'Y';
    s.outputs.NIOUT = 'Y';
    s.outputs.MIOUT = 'N';
    s.outputs.DIOUT = 'N';
    s.outputs.LONG = 'N';
    // The name is four letters of the station, two digits of the year and 01, followed by the
    // extension. The timing and weather method tests rely on that pattern when they expect 88 to
    // become 90 or 91. The second member is the directory, and an empty one means the file is
    // looked for here.
    s.weatherFile = {"VRKL8801.WTH", ""};
    s.WYEAR = 88;
    s.cultivars.CR = "SB";
    s.EXPER = "VRKL8801";
    s.ECROP = "SB";
    return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// Answer conventions.

TEST(MenuAnswers, SelectionYearMonthDayAndValue) {
    // An empty optional means that the answer gave no number that can be used. It is different
    // from 0, which is what an empty line selects.
    struct Case {
        const char* line;
        std::optional<int32_t> selection, year;
    };
    // The two readings differ on the same text. A selection takes the first two columns, so 1990
    // selects 19; a year takes the whole number, so 1990 gives 1990 - 1900 = 90. The cases 0, 123,
    // 1900 and 2001 give no year, while 7 and 99 pass as they stand.
    const Case cases[] = {
        {"", 0, std::nullopt},
        {"7", 7, 7},
        {" 7", 7, 7},
        {"12", 12, 12},
        {"123", 12, std::nullopt},  // columns 1-2 only
        {"ab", std::nullopt, std::nullopt},
        {"1990", 19, 90},
        {"2001", 20, std::nullopt},
        {"0", 0, std::nullopt},
        {"1900", 19, std::nullopt},
        {"99", 99, 99},
        {"12345678901", 12, std::nullopt},  // a long number is only out of range
    };
    for (const Case& c : cases) {
        // Only the selection is read from a console; year is handed the text itself, so the single
        // line of the session is enough for both checks.
        Session a(std::string(c.line) + "\n");
        EXPECT_EQ(menu::selection(a.con), c.selection) << '"' << c.line << '"';
        EXPECT_EQ(menu::year(c.line), c.year) << '"' << c.line << '"';
    }

    struct Date {
        const char* line;
        int32_t year;
        std::optional<int32_t> doy;
    };
    // In the leap year 1988 the months before June have 31 + 29 + 31 + 30 + 31 = 152 days, so JUN
    // 15 is day 167, and 166 in 1987. FEB 30 is accepted and simply counted on: 31 + 30 = 61,
    // which is the day of MAR 1 in 1988. Days 0 and 45, an unknown month and a missing day give
    // nothing.
    for (const Date& d : {Date{"JUN 15", 88, 167}, Date{"jun 15", 87, 166}, Date{"JUN 45", 88, {}},
                          Date{"FEB 30", 88, 61}, Date{"DEC 31", 88, 366}, Date{"XYZ 10", 88, {}},
                          Date{"JUN", 88, {}}, Date{"JUN  0", 88, {}}}) {
        EXPECT_EQ(menu::monthDay(d.line, d.year), d.doy) << d.line;
    }

    // Four calls read the four lines in turn: one call takes one line and does not ask again. An
    // answer out of range, an empty one and an unreadable one all come back as the same empty
    // optional, so the caller keeps its old value without knowing which it was.
    Session v("150\n\n5.5\n12a\n");
    const auto upTo99 = [](float x) { return x > 0 && x <= 99; };
    EXPECT_EQ(menu::value(v.con, upTo99), std::nullopt);
    EXPECT_EQ(menu::value(v.con, upTo99), std::nullopt);  // empty: keep
    // Comparing floats for equality works here because 5.5 has an exact binary form.
    EXPECT_EQ(menu::value(v.con, upTo99), 5.5f);
    EXPECT_EQ(menu::value(v.con, upTo99), std::nullopt);  // not a number
}

TEST(MenuAnswers, PauseStartsATypedCommandWithoutAShell) {
    // The process id in the name keeps test programs running at the same time from seeing each
    // other's file.
    const fs::path mark = fs::temp_directory_path() / ("vorta_pause_" + std::to_string(::getpid()));
    // A file left from an earlier run would make the existence check below pass although nothing
    // was started.
    fs::remove(mark);
    // The line is split into words at blanks and started directly: a shell
    // would have taken the ";" as the end of a command.
    Session a("touch " + mark.string() + " " + mark.string() + ";second   \t\n");
    // The second argument decides whether the prompt is written: with true it is found in the
    // output below, with false the two later sessions show no prompt at all.
    menu::pause(a.con, true);
    // The files are looked for right after the return, so pause has to wait until the command has
    // finished.
    EXPECT_TRUE(fs::exists(mark));
    // The name must end exactly after the word, which shows that the blanks and the tab at the end
    // of the line are not taken into the last argument.
    EXPECT_TRUE(fs::exists(mark.string() + ";second"));
    fs::remove(mark.string() + ";second");
    EXPECT_NE(a.out.str().find("Pause - Please enter a blank line (to continue) or a DOS command."),
              std::string::npos);
    fs::remove(mark);

    Session missing("no-such-program-of-the-suite x\n");
    menu::pause(missing.con, false);
    // The whole output is compared, so this also shows that a command which cannot be started
    // leads to one message and a normal return, not to another question.
    EXPECT_EQ(missing.out.str(),
              " The command no-such-program-of-the-suite could not be started.\n");

    // A line of blanks counts as a blank line: no command is tried, so no message about one
    // appears.
    Session blank("   \n");
    menu::pause(blank.con, false);
    EXPECT_EQ(blank.out.str(), "");
}

// ---------------------------------------------------------------------------
// Switch menus: one answer, an unreadable one shows the menu again, an
// unlisted one changes nothing.

TEST(SwitchMenus, EachAnswerSetsItsLetter) {
    using Menu = std::function<void(Console&, char&)>;
    // The menus take different arguments; these wrappers bring them to one signature so that a
    // single table can drive them. The letter in second place is the run mode. It matters most for
    // SWINSC, which therefore gets three wrappers.
    const Menu evap = [](Console& c, char& x) { SWEVAP(c, 'I', x); };
    const Menu som = [](Console& c, char& x) { SWSOM(c, 'I', x); };
    const Menu phot = [](Console& c, char& x) { SWPHOT(c, 'I', x); };
    const Menu insc = [](Console& c, char& x) { SWINSC(c, 'N', x); };
    const Menu inscQ = [](Console& c, char& x) { SWINSC(c, 'Q', x); };
    const Menu inscI = [](Console& c, char& x) { SWINSC(c, 'I', x); };
    const Menu wth = [](Console& c, char& x) {
        // The directory starts filled so that the check after the call can tell a blanked path
        // from one that was never touched. It runs inside the wrapper because the table has no
        // column for a path.
        std::string dir = "C:\\VORTA35\\WEATHER\\";
        SWWTH(c, 'I', x, dir);
        EXPECT_EQ(dir, "");  // blanked whatever the answer
    };
    struct Case {
        const char* name;
        Menu menu;
        char before;
        const char* answers;
        char after;
        int displays;
    };
    // Where an answer should set a letter, the letter before differs from the letter after; where
    // it should change nothing, the two are equal. Answer 3 of SWEVAP sets Z although the exact
    // screen below lists just 1 and 2, while 4 leaves the letter alone. SWINSC clears no screen in
    // run modes N and Q, hence its two display counts of 0.
    const Case cases[] = {
        {"SWEVAP 1", evap, 'P', "1\n", 'R', 1},
        {"SWEVAP 2", evap, 'R', "2\n", 'P', 1},
        {"SWEVAP 3, not listed", evap, 'R', "3\n", 'Z', 1},
        {"SWEVAP 4", evap, 'R', "4\n", 'R', 1},
        {"SWEVAP empty", evap, 'P', "\n", 'P', 1},
        {"SWEVAP unreadable, then 2", evap, 'R', "x\n2\n", 'P', 2},
        {"SWSOM 1", som, 'T', "1\n", 'U', 1},
        {"SWSOM 3", som, 'U', "3\n", 'T', 1},
        {"SWPHOT 2", phot, 'C', "2\n", 'L', 1},
        // Conditions of a previous run only in a sequence of runs.
        {"SWINSC 2, run mode N", insc, 'M', "2\n", 'M', 0},
        {"SWINSC 2, run mode Q", inscQ, 'M', "2\n", 'S', 0},
        {"SWINSC 2, run mode I, then ENTER after the notice", inscI, 'M', "2\n\n", 'M', 1},
        {"SWWTH 2", wth, 'M', "2\n", 'G', 1},
        {"SWWTH 3", wth, 'M', "3\n", 'S', 1},
        {"SWWTH 0", wth, 'M', "0\n", 'M', 1},
    };
    for (const Case& c : cases) {
        Session a(c.answers);
        char x = c.before;
        c.menu(a.con, x);
        EXPECT_EQ(x, c.after) << c.name;
        // This catches a menu that returns before it has taken its answers. The opposite error,
        // one question too many, runs out of input and ends the program.
        EXPECT_TRUE(a.allRead()) << c.name;
        // The text searched for is the terminal sequence that clears the screen. It is written
        // once for each display, so its count is the number of times the menu was shown.
        EXPECT_EQ(a.count("\x1b[2J"), c.displays) << c.name;
    }
}

TEST(SwitchMenus, WaterBalanceNitrogenAndFixation) {
    struct Case {
        const char* answers;
        char HYDRO, WATER, NITRO;
        int32_t NSWIT;
    };
    // Answer 1 sets HYDRO and WATER and leaves NITRO and NSWIT alone. Answer 2 shows itself in
    // NSWIT alone, as WATER and NITRO are already N before the call. Answer 3 is not an option and
    // leaves all four values.
    for (const Case& c : {Case{"1\n", 'R', 'Y', 'N', 5}, Case{"2\n", 'A', 'N', 'N', 0},
                          Case{"3\n", 'A', 'N', 'N', 5}}) {
        Session a(c.answers);
        // The start values are marks: HYDRO A is a letter that no answer here sets, and the 5 in
        // NSWIT below lets a reset to 0 be told from no change.
        char HYDRO = 'A', WATER = 'N', NITRO = 'N';
        int32_t NSWIT = 5;
        SWWATB(a.con, 'I', HYDRO, WATER, NITRO, NSWIT);
        EXPECT_EQ(std::string({HYDRO, WATER, NITRO}), std::string({c.HYDRO, c.WATER, c.NITRO}))
            << c.answers;
        EXPECT_EQ(NSWIT, c.NSWIT) << c.answers;
    }
    struct Fix {
        const char* answers;
        char SYMBI, NITRO;
    };
    // The first three answers each set their own letter and turn nitrogen and water on, since
    // fixation cannot be simulated without them. Answer 4 is not an option, so the mark Q and both
    // N stay.
    for (const Fix& c :
         {Fix{"1\n", 'N', 'Y'}, Fix{"2\n", 'Y', 'Y'}, Fix{"3\n", 'U', 'Y'}, Fix{"4\n", 'Q', 'N'}}) {
        Session a(c.answers);
        char NITRO = 'N', WATER = 'N', SYMBI = 'Q';
        SWFIX(a.con, 'I', NITRO, WATER, SYMBI, "NO N-FIX SIMUL.");
        EXPECT_EQ(SYMBI, c.SYMBI) << c.answers;
        EXPECT_EQ(NITRO, c.NITRO) << c.answers;
        EXPECT_EQ(WATER, c.NITRO) << c.answers;  // switched on together
        // The text after the arrow is the one handed in by the caller. The menu does not derive it
        // from SYMBI, which holds Q here.
        EXPECT_NE(a.out.str().find("CURRENT NITROGEN FIXATION SELECTION ===> NO N-FIX SIMUL."),
                  std::string::npos);
    }
}

TEST(SwitchMenus, NitrogenMethodsUntilZero) {
    struct Case {
        const char* answers;
        char NITRO;
        int32_t NSWIT;
        const char* marks;  // the marks of the last display
    };
    // The start is NITRO Y and NSWIT 1, with all processes on. Answer 3 turns the mark of row 3 to
    // N and gives NSWIT 5; answer 8 does so for row 8 and gives 10. Answer 2 switches the whole
    // balance off, which clears NSWIT, and 1 brings it back to 1. The answers 9 and x change
    // nothing.
    for (const Case& c : {Case{"3\n0\n", 'Y', 5, "YNNYYYYY"}, Case{"8\n0\n", 'Y', 10, "YNYYYYYN"},
                          Case{"2\n0\n", 'N', 0, "NYNNNNNN"}, Case{"2\n1\n0\n", 'Y', 1, "YNYYYYYY"},
                          Case{"9\nx\n0\n", 'Y', 1, "YNYYYYYY"}}) {
        Session a(c.answers);
        char NITRO = 'Y';
        int32_t NSWIT = 1;
        SENIT(a.con, 'I', NITRO, NSWIT);
        EXPECT_EQ(NITRO, c.NITRO) << c.answers;
        EXPECT_EQ(NSWIT, c.NSWIT) << c.answers;
        std::string marks;
        for (const std::string& l : a.screen()) {
            // A row with a mark ends in a bar, a blank and one letter. The size is tested first
            // because size() - 3 is unsigned and would wrap to a huge position on a shorter line.
            // The letters are joined from top to bottom, so the first stands for option 1.
            if (l.size() >= 3 && l.compare(l.size() - 3, 2, "| ") == 0) marks += l.back();
        }
        EXPECT_EQ(marks, c.marks) << c.answers;
        EXPECT_TRUE(a.allRead());
    }
}

// ---------------------------------------------------------------------------
// The timing menu.

class TimingMenu : public inputtest::DataDirTest {
  protected:
    // The menu edits this state in place and nothing resets it between calls of run, so a test
    // that loops over cases assigns base() again at the start of each one.
    ExpState s = base();
    // Plays one visit to the menu. The answers must include the closing 0, because running out of
    // input ends the program. The session returned belongs to the fixture and is destroyed by the
    // next call of run, so a reference to it must not be used after that.
    Session& run(const std::string& answers) {
        session_ = std::make_unique<Session>(answers);
        SETIME(session_->con, s);
        EXPECT_TRUE(session_->allRead()) << answers;
        return *session_;
    }
    std::unique_ptr<Session> session_;
};

TEST_F(TimingMenu, StartDate) {
    struct Case {
        const char* answer;
        int32_t SDATE;
    };
    // JUN 15 becomes day 167 in the year already in SDATE: 88 * 1000 + 167 = 88167. The month is
    // read in either case and with more than one blank before the day. A refused date keeps 88130,
    // and the menu goes on to take the 0 that leaves it.
    for (const Case& c : {Case{"JUN 15", 88167}, Case{"JUN 45", 88130}, Case{"jan  1", 88001},
                          Case{"", 88130}, Case{"ABC 10", 88130}}) {
        s = base();
        run("1\n" + std::string(c.answer) + "\n0\n");
        EXPECT_EQ(s.general.SDATE, c.SDATE) << c.answer;
    }
}

TEST_F(TimingMenu, YearOfSimulationNeedsItsWeatherFile) {
    // Empty files are enough, because the menu asks whether the file exists and does not read it.
    write("VRKL9001.WTH", "");
    write("VRKL0501.WTH", "");
    fs::create_directories("WTH");
    // The file for 87 exists in the subdirectory alone. The same answer is therefore refused with
    // an empty path and accepted with the path WTH, which is written with a backslash and still
    // has to find the directory on this system.
    write("WTH/VRKL8701.WTH", "");
    struct Case {
        const char* answer;
        const char* path;
        int32_t WYEAR;
        const char* name;
        bool notice;
    };
    // There are two kinds of refusal. An answer that is no year, such as 2001, 0 or an empty line,
    // is dropped silently; a proper year without a weather file, such as 91, brings the notice. In
    // both the old year and file name stay together.
    const Case cases[] = {
        {"1990", "", 90, "VRKL9001.WTH", false},
        {"90", "", 90, "VRKL9001.WTH", false},
        {"2001", "", 88, "VRKL8801.WTH", false},
        {"0", "", 88, "VRKL8801.WTH", false},
        {"", "", 88, "VRKL8801.WTH", false},
        {"91", "", 88, "VRKL8801.WTH", true},  // no such file
        {"5", "", 5, "VRKL0501.WTH", false},   // two digits, leading zero
        {"87", "", 88, "VRKL8801.WTH", true},
        {"87", "WTH\\", 87, "VRKL8701.WTH", false},  // in the weather directory
    };
    for (const Case& c : cases) {
        s = base();
        s.weatherFile.path = c.path;
        const Session& a = run("2\n" + std::string(c.answer) + "\n0\n");
        EXPECT_EQ(s.WYEAR, c.WYEAR) << c.answer;
        EXPECT_EQ(s.weatherFile.name, c.name) << c.answer;
        // The start date follows the chosen year and keeps its day: year 5 gives 5 * 1000 + 130 =
        // 5130. It is checked for the refused answers too, where it must remain 88130.
        EXPECT_EQ(s.general.SDATE, c.WYEAR * 1000 + 130) << c.answer;
        const std::string notice =
            "         You selected a year for which no weather file exists !";
        const auto screen = a.screen();
        // The notice is looked for as a whole line in the last display, so it has to be shown with
        // the menu that follows the refused answer.
        EXPECT_EQ(std::count(screen.begin(), screen.end(), notice), c.notice ? 1 : 0) << c.answer;
        EXPECT_EQ(s.planting.PDATE, 88140) << "no other date moves";
    }
}

TEST_F(TimingMenu, EndDateBecomesTheFirstHarvestDate) {
    struct Case {
        const char* answers;
        size_t harvests;  // before
        int32_t HDATE;
        char HARVS;
        size_t after;
    };
    // In 1988 the end of August is day 244, so SEP 30 is 274; in 1989 it is 273. An empty or
    // unreadable year keeps 88. SEP 45 can be read but is out of range: the year is still asked,
    // and then nothing is changed. The -1 in rows without a harvest is a filler that is never
    // compared.
    const Case cases[] = {
        {"SEP 30\n\n", 0, 88274, 'R', 1},
        {"SEP 30\n1989\n", 0, 89273, 'R', 1},
        {"SEP 30\nabc\n", 2, 88274, 'R', 2},  // the later harvests stay
        {"SEP 45\n\n", 0, -1, 'M', 0},
        {"SEP xx\n", 0, -1, 'M', 0},  // unreadable: the menu again, no year asked
    };
    for (const Case& c : cases) {
        s = base();
        s.management.HARVS = 'M';
        s.harvest.assign(c.harvests, simframe::MiHarvest{});
        // The same date in all harvests shows which one the answer overwrote: the first takes the
        // new date, the second must still hold 88300.
        for (auto& h : s.harvest) h.HDATE = 88300;
        run("3\n" + std::string(c.answers) + "0\n");
        EXPECT_EQ(s.management.HARVS, c.HARVS) << c.answers;
        // This has to stop the test on failure, as the lines below index the vector by the
        // expected size.
        ASSERT_EQ(s.harvest.size(), c.after) << c.answers;
        if (c.after > 0) {
            EXPECT_EQ(s.harvest[0].HDATE, c.HDATE) << c.answers;
        }
        if (c.after > 1) {
            EXPECT_EQ(s.harvest[1].HDATE, 88300) << c.answers;
        }
    }
    // The end date is shown for the rest of the call, and forgotten at the next.
    s = base();
    const Session& a = run("3\nSEP 30\n\n0\n");
    // Index 13 is option 3: six blank lines, two title lines, a blank, option 0, a blank, and
    // options 1 and 2 come first.
    EXPECT_EQ(a.screen()[13], "      3. End of Simulation Date .............] SEP 30");
    const Session& b = run("0\n");
    // The harvest date set by the first call is still in the state, yet the row is back at -9. The
    // row shows what was typed during the present visit and is not read from the harvest dates.
    EXPECT_EQ(b.screen()[13], "      3. End of Simulation Date .............]     -9");
}

TEST_F(TimingMenu, YearsAndInitialConditions) {
    struct Case {
        const char* answers;
        int32_t NYERS;
        char INCON;
    };
    // The number of years may be typed with a fraction and is rounded, so 2.6 gives 3. The values
    // 0 and 150 and an empty line keep the old number. Answer 7 is no option of this menu and only
    // shows it again.
    for (const Case& c : {Case{"4\n2\n", 2, 'M'}, Case{"4\n2.6\n", 3, 'M'},
                          Case{"4\n150\n", 1, 'M'}, Case{"4\n0\n", 1, 'M'}, Case{"4\n\n", 1, 'M'},
                          // Previous-run conditions only in a sequence of runs:
                          // refused in run mode I, with a notice and ENTER.
                          Case{"5\n2\n\n", 1, 'M'}, Case{"7\n", 1, 'M'}}) {
        s = base();
        const Session& a = run(std::string(c.answers) + "0\n");
        EXPECT_EQ(s.general.NYERS, c.NYERS) << c.answers;
        EXPECT_EQ(s.methods.INCON, c.INCON) << c.answers;
        const auto screen = a.screen();
        // The notice depends on the number of years in force and not on the answer just given, so
        // it must be absent whenever the number stayed at 1.
        EXPECT_EQ(std::count(screen.begin(), screen.end(),
                             "         You selected more than one year of simulation."),
                  c.NYERS > 1 ? 1 : 0);
    }
}

TEST_F(TimingMenu, ExactScreen) {
    // The start now lies ten days after the planting date 88140, which brings the two warning
    // lines into the screen. Day 150 of the leap year 1988 is MAY 29, as the end of April is day
    // 121.
    s.general.SDATE = 88150;  // after planting
    const Session& a = run("0\n");
    const std::vector<std::string> expected =
        blankLines(6) + std::vector<std::string>{
                            "         SIMULATION TIMING AND CONTROL",
                            "         =============================",
                            "",
                            "      0. Return to Main Menu ",
                            "",
                            "      1. Start of Simulation Date ...........] MAY 29",
                            "      2. Year of Simulation .................]   1988",
                            "      3. End of Simulation Date .............]     -9",
                            "      4. Number of Years to Be Simulated ....]      1",
                            "      5. Initial Conditions .................] AS REPORTED    ",
                            "",
                            "         Start of simulation date is after planting date.",
                            "         Modify start of simulation or simulation will terminate!",
                            "",
                            "",
                            "     SELECTION (#) ? [ Default = 0 ] ---> ",
                        };
    EXPECT_EQ(a.screen(), expected);
}

// ---------------------------------------------------------------------------
// The simulation control menu.

class SimulationMenu : public inputtest::DataDirTest {
  protected:
    ExpState s = base();
    Session& run(const std::string& answers) {
        session_ = std::make_unique<Session>(answers);
        SESIM(session_->con, s);
        EXPECT_TRUE(session_->allRead()) << answers;
        return *session_;
    }
    std::unique_ptr<Session> session_;
    // The title stands once in each display, so counting it in the output gives the number of
    // times the menu was shown.
    static constexpr const char* kTitle = "SIMULATION CONTROL AND MODIFICATION";
};

TEST_F(SimulationMenu, NitrogenBalanceSwitch) {
    struct Case {
        const char* crop;
        char NITRO;
        const char* answers;
        char NITROafter, WATER;
        int32_t NSWIT;
        int nitrogenMenus;
    };
    // Option 2 flips the balance. For MZ that is all. For RI the menu of nitrogen methods follows
    // and needs a 0 of its own to leave. In the last case the flip turns nitrogen off, answer 4
    // turns it on again with NSWIT 6, and the methods menu is displayed a second time. WATER stays
    // N there because that menu is handed just NITRO and NSWIT.
    const Case cases[] = {
        {"MZ", 'N', "2\n0\n", 'Y', 'Y', 1, 0},
        {"RI", 'N', "2\n0\n0\n", 'Y', 'Y', 1, 1},
        {"MZ", 'Y', "2\n0\n", 'N', 'N', 0, 0},
        {"RI", 'Y', "2\n4\n0\n0\n", 'Y', 'N', 6, 2},  // turned off, then partly on again
    };
    for (const Case& c : cases) {
        s = base();
        s.cultivars.CR = c.crop;
        s.options.NITRO = c.NITRO;
        s.options.WATER = 'N';
        // NSWIT has to match NITRO from the start, since a value of 1 with nitrogen off could hide
        // a switch that forgot to set it.
        s.methods.NSWIT = c.NITRO == 'Y' ? 1 : 0;
        const Session& a = run(c.answers);
        EXPECT_EQ(s.options.NITRO, c.NITROafter) << c.crop << c.NITRO;
        EXPECT_EQ(s.options.WATER, c.WATER) << c.crop << c.NITRO;
        EXPECT_EQ(s.methods.NSWIT, c.NSWIT) << c.crop << c.NITRO;
        EXPECT_EQ(a.count(kTitle), 2) << "shown again";
        EXPECT_EQ(a.count("Nitrogen Simulation Methods"), c.nitrogenMenus) << c.crop << c.NITRO;
    }
}

TEST_F(SimulationMenu, WeatherMethodRenamesTheWeatherFile) {
    struct Case {
        const char* name;
        const char* answers;
        const char* after;
        char WTHER;
    };
    // The method decides the form of the name: S gives the station with CLI, M and G give station,
    // year and 01 with WTH or WTG. With WYEAR 91 this makes VRKL9101. Answers 1 and 2 also leave
    // the menu, so those cases have no closing 0, whereas 3 and 0 show it again and need one.
    const Case cases[] = {
        {"VRKL.CLI", "6\n1\n", "VRKL9101.WTH", 'M'},  // back to the main menu
        {"VRKL.CLI", "6\n2\n", "VRKL9101.WTG", 'G'},
        {"VRKL9101.WTG", "6\n1\n", "VRKL9101.WTH", 'M'},
        {"VRKL9101.WTH", "6\n3\n0\n", "VRKL.CLI", 'S'},  // the menu again
        {"VRKL9101.WTH", "6\n0\n0\n", "VRKL.CLI", 'S'},  // by the method in force
    };
    for (const Case& c : cases) {
        s = base();
        // Starting from S makes the case with answer 0 meaningful: no method is chosen, yet the
        // observed file name is replaced by the climate file that S calls for.
        s.methods.WTHER = 'S';
        s.WYEAR = 91;
        // The path is filled so that the check below proves it was cleared.
        s.weatherFile = {c.name, "C:\\ELSEWHERE\\"};
        run(c.answers);
        EXPECT_EQ(s.weatherFile.name, c.after) << c.answers;
        EXPECT_EQ(s.methods.WTHER, c.WTHER) << c.answers;
        EXPECT_EQ(s.weatherFile.path, "") << "no profile, no directory";
    }

    // With a profile the directory of the new file is looked up as the
    // weather menu does, unless the file is here.
    write("VORTAPRO.FLE",
          "*** *  VORTA PROFILE * ***\n"
          "WED C: \\VORTA35\\WEATHER 0 0 0 0\n"
          "CLD C: \\VORTA35\\CLIMATE 0 0 0 0\n");
    s = base();
    // From here on the state is carried from one run to the next, so the three calls below build
    // on each other: S to M, M to S, and S to M again.
    s.profileFile = "VORTAPRO.FLE";
    s.methods.WTHER = 'S';
    s.WYEAR = 91;
    s.weatherFile = {"VRKL.CLI", ""};
    run("6\n1\n");
    // The directory comes from the WED entry of the profile, whose drive and path are joined and
    // closed with a backslash. The climate file in the next step takes the CLD entry instead.
    EXPECT_EQ(s.weatherFile.path, "C:\\VORTA35\\WEATHER\\");
    run("6\n3\n0\n");
    EXPECT_EQ(s.weatherFile.path, "C:\\VORTA35\\CLIMATE\\");
    // The same choice as in the first run now finds its file here, so the path must become empty
    // although the profile still has an entry for it.
    write("VRKL9101.WTH", "");
    run("6\n1\n");
    EXPECT_EQ(s.weatherFile.name, "VRKL9101.WTH");
    EXPECT_EQ(s.weatherFile.path, "");
}

TEST_F(SimulationMenu, SwitchesAndNotices) {
    // The answers in order: 5 turns pests on; 9 and 3 choose the zonal method; 7, 2 and ENTER try
    // the previous run; 8 and 1 choose canopy; 10 and 1 set the organic matter method; 1 and 2
    // switch water off; 3 and 2 choose fixation; 0 leaves. The order matters, as the checks below
    // depend on what each choice does to earlier ones.
    const Session& a = run("5\n9\n3\n7\n2\n\n8\n1\n10\n1\n1\n2\n3\n2\n0\n");
    EXPECT_EQ(s.options.DISES, 'Y');
    EXPECT_EQ(s.methods.EVAPO, 'Z');
    EXPECT_EQ(s.methods.INCON, 'M');  // refused in run mode I
    EXPECT_EQ(s.methods.PHOTO, 'L');  // set with the zonal balance, kept when canopy is chosen
    EXPECT_EQ(s.methods.SOMDY, 'U');
    // The water balance switched off took nitrogen along; the fixation menu
    // switched both on again.
    EXPECT_EQ(s.options.WATER, 'Y');
    EXPECT_EQ(s.options.NITRO, 'Y');
    EXPECT_EQ(s.options.SYMBI, 'Y');
    // The zonal energy balance never stays with canopy photosynthesis: the
    // leaf method is set, with a notice each time.
    EXPECT_EQ(a.count("To Use the Zonal Energy Balance ET Method, "), 0);
    // The first notice comes from choosing the zonal method while PHOTO was C, the second from
    // choosing canopy while the zonal method was in force.
    EXPECT_EQ(a.count("The Leaf Photosynthesis Method is now set for the Zonal Energy Balance."),
              2);
    EXPECT_EQ(a.count("(run modes Q and F): the initial conditions stay as reported."), 1);

    s = base();
    s.options.WATER = 'N';
    // Water is off while nitrogen is still Y from base(), which is the combination the notice is
    // about. Answer 4 reports that phosphorus is not available, and the empty line ends the pause
    // after that message.
    const Session& b = run("4\n\n0\n");
    const auto screen = b.screen();
    EXPECT_EQ(std::count(screen.begin(), screen.end(),
                         "         To Be Able To Simulate The Nitrogen Balance,"),
              1);
    EXPECT_EQ(b.count("Option Currently Not Available"), 1);
    EXPECT_EQ(b.count(kTitle), 2);
}

// ---------------------------------------------------------------------------
// The output menu.

TEST(OutputMenu, FrequencyAnswers) {
    struct Case {
        const char* answers;
        int32_t FROPT;
        int integerMessages, rangeMessages;
    };
    // The columns are the frequency left at the end, the integer messages and the range messages.
    // A refused answer is asked again within the same option, so 7.5 is followed by 5 and
    // accepted. A number too long for an integer counts as out of range. An empty line or a 0
    // after a refusal keeps the old frequency of 1 without a further message.
    const Case cases[] = {
        {"7.5\n5\n", 5, 1, 0},  {"150\n0\n", 1, 0, 1}, {"\n", 1, 0, 0},
        {"12a\n-3\n", 1, 0, 1}, {"99\n", 99, 0, 0},    {"12345678901\n7\n", 7, 0, 1},
    };
    for (const Case& c : cases) {
        ExpState s = base();
        Session a("10\n" + std::string(c.answers) + "0\n");
        SEFREQ(a.con, s);
        EXPECT_TRUE(a.allRead()) << c.answers;
        EXPECT_EQ(s.outputs.FROPT, c.FROPT) << c.answers;
        EXPECT_EQ(a.count("        ERROR-Frequency selection must be an INTEGER value\n"),
                  c.integerMessages)
            << c.answers;
        EXPECT_EQ(a.count("        Output frequency must be a number between 1 and 99\n"),
                  c.rangeMessages)
            << c.answers;
    }
}

TEST(OutputMenu, SwitchesVideoAndNames) {
    struct Case {
        const char* answers;
        int32_t RUNNO;
        std::string switches;  // RNMODE OVVEW SUMRY GROUT CAOUT WAOUT NIOUT MIOUT DIOUT FNAME LONG
        int screens;
    };
    // The state of base() reads IYYYNYYNN YN in this order; the two literals of each entry are
    // joined into one string. In the first case seven answers flip seven letters, with one display
    // before them and one after each, which makes 8. The summary option asks for a letter instead:
    // a is stored as A, q is refused, and the question itself adds no display. Options 11 and 12
    // work in run 1 and do nothing in run 2.
    const Case cases[] = {
        {"2\n4\n5\n6\n7\n8\n9\n", 1,
         "INYNYNNYY"
         "YN",
         8},
        {"3\na\n", 1,
         "IYAYNYYNN"
         "YN",
         2},
        {"3\nq\n", 1,
         "IYYYNYYNN"
         "YN",
         2},
        {"11\n12\n", 1,
         "IYYYNYYNN"
         "NY",
         3},
        {"11\n12\n", 2,
         "IYYYNYYNN"
         "YN",
         3},
        // Video off: the screens stop (the clear of the switch aside), the
        // answers are still read; and on again.
        {"1\n4\n", 1,
         "NYYNNYYNN"
         "YN",
         2},
        {"1\n1\n4\n", 1,
         "IYYNNYYNN"
         "YN",
         4},
    };
    for (const Case& c : cases) {
        ExpState s = base();
        s.RUNNO = c.RUNNO;
        Session a(std::string(c.answers) + "0\n");
        SEFREQ(a.con, s);
        EXPECT_TRUE(a.allRead()) << c.answers;
        const auto& o = s.outputs;
        // The letters are gathered in the order given beside the switches field, so one comparison
        // also catches an answer that changed a neighbour.
        EXPECT_EQ(std::string({s.RNMODE, o.OVVEW, o.SUMRY, o.GROUT, o.CAOUT, o.WAOUT, o.NIOUT,
                               o.MIOUT, o.DIOUT, o.FNAME, o.LONG}),
                  c.switches)
            << c.answers;
        EXPECT_EQ(a.count("\x1b[2J"), c.screens) << c.answers;
    }
}

// ---------------------------------------------------------------------------
// Exact screens.

TEST(MenuScreens, SimulationControl) {
    ExpState s = base();
    Session a("0\n");
    SESIM(a.con, s);
    // The texts on the right follow from base(): HYDRO R is shown as ROUTING HYDROLOGY, PHOTO C as
    // CANOPY PHOT and SOMDY T as THREE POOL. Some texts have a fixed width, and their trailing
    // blanks are part of the comparison.
    const std::vector<std::string> expected =
        blankLines(8) +
        std::vector<std::string>{
            "         SIMULATION CONTROL AND MODIFICATION",
            "         ===================================",
            "",
            "      0. Return to Main Menu ",
            "",
            "      1. Water Balance Simulation .................] ROUTING HYDROLOGY",
            "      2. Nitrogen Balance Simulation ..............] Y",
            "      3. Nitrogen Fixation Simulation .............] N-FIX SIMULAT. ",
            "      4. Phosphorus Balance Simulation ............] N",
            "      5. Pest and Disease Interaction Simulation ..] N",
            "      6. Weather Input Method .....................] OBSERVED DATA  ",
            "      7. Initial Conditions .......................] AS REPORTED    ",
            "      8. Photosynthesis Simulation Method .........] CANOPY PHOT    ",
            "      9. Evaporation Simulation Method ............] PRIESTLEY-TAYLOR",
            "     10. Soil organic matter dynamic simulation ...] THREE POOL",
            "",
            "",
            "",
            "         SELECTION ? [ Default = 0 ] ===> ",
        };
    EXPECT_EQ(a.screen(), expected);
}

TEST(MenuScreens, EvapotranspirationMethods) {
    Session a("0\n");
    char EVAPO = 'R';
    // The current method is shown as text below the options and comes from EVAPO; the option rows
    // themselves end at the bar and carry no mark.
    SWEVAP(a.con, 'I', EVAPO);
    const std::vector<std::string> expected =
        blankLines(6) + std::vector<std::string>{
                            "         EVAPOTRANSPIRATION CALCULATION METHODS",
                            "         ======================================",
                            "",
                            "      0. Return to Previous Menu ",
                            "",
                            "      1. Priestley-Taylor Evapotranspiration ...............|",
                            "      2. Penman-FAO Evapotranspiration .....................|",
                            "",
                            "",
                            "         CURRENT EVAPOTRANSPIRATION METHOD   ===> PRIESTLEY-TAYLOR",
                            "         SELECTION (#) ? [ Default = 0 ]     ---> ",
                        };
    EXPECT_EQ(a.screen(), expected);
}

TEST(MenuScreens, OutputOptions) {
    ExpState s = base();
    Session a("0\n");
    SEFREQ(a.con, s);
    const std::vector<std::string> expected =
        blankLines(8) + std::vector<std::string>{
                            "               OUTPUT FILE OPTIONS AND CONTROLS",
                            "               ================================",
                            "",
                            "      0. Return to Main Menu ",
                            "",
                            "      1. Video Output ..................................   I",
                            "      2. Overview Output File ..........................   Y",
                            "      3. Summary Output File ...........................   Y",
                            "      4. Growth Output File ............................   Y",
                            "      5. Carbon Balance Output File ....................   N",
                            "      6. Water Balance Output File .....................   Y",
                            "      7. Nitrogen Balance Output File ..................   Y",
                            "      8. Mineral Nutrients Output File .................   N",
                            "      9. Pest Output File ..............................   N",
                            "     10. Frequency of Simulation Output (in days).......   1",
                            "     11. Save Output Files with Experiment Code ........   Y",
                            "     12. Write Output Files with Long Format ...........   N",
                            "",
                            "        SELECTION ? [ Default = 0 ] ===> ",
                        };
    EXPECT_EQ(a.screen(), expected);
}

// ---------------------------------------------------------------------------
// The main menu.

TEST(MainMenu, AnswersAndRows) {
    struct Case {
        const char* answers;
        int32_t RUNNO;
        int displays;
        bool row16;
    };
    // The number of displays is one for the first showing and one for each return from an answer
    // that does not leave. Three submenus entered and left therefore give 4, and four give 5. In
    // run 1 the first empty line answers the introduction and the second leaves the menu.
    const Case cases[] = {
        {"\n", 2, 1, false},               // ENTER returns at once
        {"\n\n", 1, 1, true},              // the introduction's line first at run 1
        {"ab\n99\n-1\n0\n", 2, 4, false},  // unreadable or no option: shown again
        {"16\n0\n", 2, 2, false},          // no output control after run 1
        {"11\n\n0\n", 2, 2, false},        // not available, then the pause
        {"2\n0\n7\n0\n8\n0\n0\n", 2, 4, false},  // the crop, planting and
        // harvest menus left at once
        {"3\n0\n0\n", 2, 2, false},                   // the cultivar menu
        {"9\n0\n10\n0\n12\n0\n0\n", 2, 4, false},  // water, nitrogen, residue
        {"5\n0\n6\n0\n13\n0\n14\n0\n0\n", 2, 5, false},  // soil, initial, pests, field
        {"4\n0\n0\n", 2, 2, false},                           // the weather menu
    };
    for (const Case& c : cases) {
        ExpState s = base();
        s.RUNNO = c.RUNNO;
        Session a(c.answers);
        SENS(a.con, s);
        EXPECT_TRUE(a.allRead()) << c.answers;
        EXPECT_EQ(a.count("MANAGEMENT / SENSITIVITY ANALYSIS OPTIONS"), c.displays) << c.answers;
        EXPECT_EQ(a.count(" 16. Output Control ..........") > 0, c.row16) << c.answers;
        // The line break in the search text is what separates the two titles: the introduction's
        // ends after ANALYSIS, while the menu's goes on with OPTIONS and would match a shorter
        // text too.
        EXPECT_EQ(a.count("MANAGEMENT / SENSITIVITY ANALYSIS\n"), c.RUNNO == 1 ? 1 : 0);
        // INCHG and LSTNAM must have these values after each way through the menu, including the
        // one that leaves at once.
        EXPECT_EQ(s.INCHG, 0) << c.answers;
        EXPECT_EQ(s.LSTNAM, "WTH.LST");
    }
    ExpState s = base();
    s.RUNNO = 2;
    Session a("11\n\n0\n");
    SENS(a.con, s);
    // The message and the pause prompt are matched as one text, so nothing may be written between
    // them.
    EXPECT_EQ(a.count("\n     Option Currently Not Available\n"
                      "\n Pause - Please enter a blank line (to continue) or a DOS command.\n"),
              1);
}

TEST(MainMenu, OutputNamesAfterTheOutputMenu) {
    struct Case {
        const char* answers;
        std::string growth, overview;
    };
    // With names by experiment, the file name is EXPER, a point, the crop code and one letter:
    // VRKL8801.SBG for growth and VRKL8801.SBO for the overview. Answer 11 turns FNAME to N, and
    // the fixed names ending in OUT take their place.
    for (const Case& c : {Case{"\n16\n0\n0\n", "VRKL8801.SBG", "VRKL8801.SBO"},
                          Case{"\n16\n11\n0\n0\n", "GROWTH.OUT", "OVERVIEW.OUT"}}) {
        ExpState s = base();
        Session a(c.answers);
        SENS(a.con, s);
        EXPECT_EQ(s.outputFiles[kOutGrowth], c.growth);
        EXPECT_EQ(s.outputFiles[kOutOverview], c.overview);
        // The operations file follows the same switch. The overview ends in O for names by
        // experiment, so this one must end in R; with fixed names both end in T.
        EXPECT_EQ(s.outputFiles[kOutOperations].back(), c.overview.back() == 'O' ? 'R' : 'T');
    }
    ExpState s = base();
    // Here the switch is N before the visit and is not touched, so the names are made when the
    // output menu is left and do not need a change of the option.
    s.outputs.FNAME = 'N';
    Session a("\n16\n0\n0\n");
    SENS(a.con, s);
    // Both sides are brought to 12 characters, so the check holds whether or not the stored name
    // carries trailing blanks.
    EXPECT_EQ(fortio::padTo(s.outputFiles[kOutGrowth], 12), "GROWTH.OUT  ");
}

TEST(MainMenu, StatusTextsLastBetweenCalls) {
    ExpState s = base();
    s.RUNNO = 2;
    s.methods.WTHER = 'G';
    s.management.HARVS = 'D';
    // This first call sets the remembered texts for weather and harvest itself. Without it the
    // result of the second call would depend on which tests ran before.
    Session a("0\n");
    SENS(a.con, s);
    // Letters the main menu has no text for leave the texts of the last
    // display.
    s.methods.WTHER = 'W';
    s.management.HARVS = 'X';
    s.management.IRRIG = 'X';
    Session b("0\n");
    SENS(b.con, s);
    const auto screen = b.screen();
    // W has no text, so the row still shows the one for G from the first call, though the letter
    // in the state has changed.
    EXPECT_EQ(screen[14], "  4. Weather .................  VRKL                EXT. SIMUL. WMOD:N");
    EXPECT_EQ(screen[18], "  8. Harvest .................  ON REPORTED DAP          ");
    // Irrigation behaves differently from the two rows above: the first call showed it with R, yet
    // an unknown letter leaves the row blank and does not keep the old text.
    EXPECT_EQ(screen[19], "  9. Water and Irrigation ....  " + std::string(30, ' '));
}

TEST(MainMenu, FiftyUnreadableAnswersEndTheProgram) {
    std::string answers;
    for (int k = 0; k < 50; ++k) answers += "ab\n";
    ExpState s = base();
    s.RUNNO = 2;
    // Cutting three characters removes one answer of two letters and its line end. That leaves 49
    // unreadable answers, and the empty line after them is read at the 50th display and leaves the
    // menu.
    Session ok(answers.substr(3) + "\n");
    SENS(ok.con, s);  // the 50th display still takes an answer
    EXPECT_TRUE(ok.allRead());
    // With all fifty unreadable answers the menu would have to be shown a 51st time, and it stops
    // there. The 0 after them is never reached; it is supplied so that the stop cannot be the end
    // of the input.
    EXPECT_KEYED(
        {
            Session a(answers + "0\n");
            SENS(a.con, s);
        },
        "Error key: SENS\n");
}

// Every menu stops at the display after its limit with its own key, and
// every key has its message.
TEST(MainMenu, DisplayLimitsAndKeys) {
    // The station list needs a list to show: an empty one, whose N + 1 (1)
    // shows it again.
    const std::filesystem::path listDir =
        std::filesystem::temp_directory_path() / ("vorta_list_" + std::to_string(::getpid()));
    std::filesystem::create_directories(listDir);
    // The stream is a temporary that is closed at the end of the statement, so the list is
    // complete on disk before a menu opens it.
    std::ofstream(listDir / "WTH.LST") << "*WEATHER LIST\n";
    // The last member has a default, so an entry states an answer of its own just where x is not
    // the one to use, such as a layer depth out of range or an empty line.
    struct Case {
        std::string key;
        int limit;
        std::function<void(Console&, ExpState&)> menu;
        std::string answer = "x";  // an answer that shows the menu again
    };
    const Case cases[] = {
        {"SESOIL", 25, [](Console& c, ExpState& s) { SESOIL(c, s); }},
        {"SEDLYR", 25,
         [](Console& c, ExpState& s) { SEDLYR(c, 'I', s.LAYTHK, s.NLAYR, s.LAYBOT, 100); },
         "99"},
        {"SEPROF", 25, [](Console& c, ExpState& s) { SEPROF(c, s); }},
        {"SEPLYR", 25,
         [](Console& c, ExpState& s) {
             SEPLYR(c, 'N', s.LAYTHK, s.NLAYR, s.LAYBOT, s.LAYTHK, "pH", "");
         },
         "1.5"},
        {"SESURF", 25, [](Console& c, ExpState& s) { SESURF(c, 'I', s.soil); }},
        {"SEINIT", 25, [](Console& c, ExpState& s) { SEINIT(c, s, 'N'); }},
        {"SEFLD", 25, [](Console& c, ExpState& s) { SEFLD(c, 'I', s.field); }},
        {"SEPEST", 25,
         [](Console& c, ExpState& s) { SEPEST(c, 'I', s.options.DISES, s.outputs.DIOUT); }},
        {"SETIME", 25, [](Console& c, ExpState& s) { SETIME(c, s); }},
        {"SESIM", 25, [](Console& c, ExpState& s) { SESIM(c, s); }},
        {"SEFREQ", 50, [](Console& c, ExpState& s) { SEFREQ(c, s); }},
        {"SWWATB", 25,
         [](Console& c, ExpState& s) {
             SWWATB(c, 'I', s.methods.HYDRO, s.options.WATER, s.options.NITRO, s.methods.NSWIT);
         }},
        {"SENIT", 25,
         [](Console& c, ExpState& s) { SENIT(c, 'I', s.options.NITRO, s.methods.NSWIT); }},
        {"SWWTH", 25,
         [](Console& c, ExpState& s) { SWWTH(c, 'I', s.methods.WTHER, s.weatherFile.path); }},
        {"SWINSC", 25, [](Console& c, ExpState& s) { SWINSC(c, 'N', s.methods.INCON); }},
        {"SWPHOT", 25, [](Console& c, ExpState& s) { SWPHOT(c, 'I', s.methods.PHOTO); }},
        {"SWEVAP", 25, [](Console& c, ExpState& s) { SWEVAP(c, 'I', s.methods.EVAPO); }},
        {"SWSOM", 25, [](Console& c, ExpState& s) { SWSOM(c, 'I', s.methods.SOMDY); }},
        {"SWFIX", 25,
         [](Console& c, ExpState& s) {
             SWFIX(c, 'I', s.options.NITRO, s.options.WATER, s.options.SYMBI, "");
         }},
        {"SEPLT", 25, [](Console& c, ExpState& s) { SEPLT(c, s); }},
        {"MNPLT", 25, [](Console& c, ExpState& s) { MNPLT(c, 'I', s.planting.PLME, ""); }},
        {"SWPLT", 25, [](Console& c, ExpState& s) { SWPLT(c, 'N', s.management.PLANT, ""); }},
        {"SELPLT", 25,
         [](Console& c, ExpState& s) {
             SELPLT(c, 'I', s.autoPlant, s.WYEAR, s.general.SDATE, s.planting.PDATE);
         }},
        {"SEHARV", 25, [](Console& c, ExpState& s) { SEHARV(c, s); }},
        {"SWHARV", 25, [](Console& c, ExpState& s) { SWHARV(c, 'I', s.management.HARVS, ""); }},
        {"SEHSTG", 25,
         [](Console& c, ExpState&) {
             // The stage is held in local variables because this menu is handed both the code and
             // its number. The two must name the same stage, here 16.
             std::string HSTG = "GS016";
             int32_t stage = 16;
             SEHSTG(c, 'I', HSTG, stageNames("SB"), stage);
         }},
        {"SELHRV", 25, [](Console& c, ExpState& s) { SELHRV(c, 'N', s.autoHarv, s.WYEAR); }},
        {"SEWTH", 25, [](Console& c, ExpState& s) { SEWTH(c, s); }},
        {"SECROP", 25, [](Console& c, ExpState& s) { SECROP(c, s); }},
        // No species file exists here, so a blank answer asks again.
        {"SWCROP", 25,
         [](Console& c, ExpState& s) {
             SWCROP(c, 'I', s.speciesFile, s.ecotypeFile.name, s.cultivarFile.name,
                    s.cultivars.CR, s.CROPD);
         },
         ""},
        {"SEVAR", 25, [](Console& c, ExpState& s) { SEVAR(c, s); }},
        {"SECLI", 25, [](Console& c, ExpState& s) { SECLI(c, s); }},
        {"SWWGEN", 25, [](Console& c, ExpState& s) { SWWGEN(c, 'I', s.methods.WTHER); }},
        {"IDWTH", 50,
         [&listDir](Console& c, ExpState& s) {
             // The list is named without a directory, so the current directory has to be the one
             // it was written to. The path is captured by reference and must outlive the table,
             // which it does, being declared before it.
             std::filesystem::current_path(listDir);
             IDWTH(c, 'I', s.weatherFile.name, "", "WTH.LST");
         },
         "1"},
    };
    // Collects the keys that have a limit test, to be compared with the full list at the end. SENS
    // is entered by hand because the test above covers it.
    std::set<std::string> tested = {"SENS"};
    // The limits of the nitrogen, water and residue menus are tested with
    // those menus (management_test.cpp, events_test.cpp).
    for (const auto& more : {fertilizerMenuKeys(), irrigationMenuKeys(), residueMenuKeys()}) {
        tested.insert(more.begin(), more.end());
    }
    for (const Case& c : cases) {
        tested.insert(c.key);
        // The answers are exactly as many as the displays allowed.
        std::string answers;
        // SENIT takes every number as an answer and stays; the others are
        // fed what they cannot read.
        for (int k = 0; k < c.limit; ++k) answers += c.key == "SENIT" ? "9\n" : c.answer + "\n";
        // After the last of these answers the next display must end the program with the key of
        // the menu. If the limit were larger, the trailing 0 would leave the menu normally and the
        // expectation would fail, so a raised limit is noticed as well as a lowered one.
        EXPECT_KEYED(
            {
                ExpState s = base();
                Session a(answers + "0\n");
                c.menu(a.con, s);
            },
            "Error key: " + c.key + "\n")
            << c.key;
    }
    const auto keys = menuKeys();
    // Equality works in both directions: a menu added without a limit test fails here, and so does
    // a tested key that the list does not know.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), tested);

    // The message file holds a block 1 for each (key in columns 1-6, number
    // right-aligned in 7-11).
    std::set<std::string> blocks;
    for (const std::string& l :
         lines(readText(vortatest::sourceRoot() / "simframe" / "MODEL.ERR"))) {
        // The length is checked before the columns, which keeps substr within the line and skips
        // ordinary message text. A line for SENS is the key padded to six characters, then four
        // blanks and 1; the padding is trimmed to match the plain key.
        if (l.size() == 11 && l.substr(6) == "    1")
            blocks.insert(simframe::rtrim(l.substr(0, 6)));
    }
    // The check runs one way only: the file may hold blocks for keys that do not belong to menus.
    for (std::string_view k : keys) EXPECT_TRUE(blocks.count(std::string(k))) << k;
    std::filesystem::remove_all(listDir);
}

// The input ending while any menu waits for an answer ends the program
// with its message; nothing loops.
TEST(MainMenu, EndOfInputInsideAMenu) {
    using Menu = std::function<void(Console&, ExpState&)>;
    struct Case {
        Menu menu;
        std::vector<const char*> cuts;  // the answers before the input ends
    };
    // Each cut ends the input at another question. For the main menu, for instance, the text
    // ending in SEP 30 stops where the timing menu asks for the year of that date, and 11 stops in
    // the pause after the notice. A new question inside a menu deserves a cut of its own.
    const Case cases[] = {
        {[](Console& c, ExpState& s) { SENS(c, s); },
         {"", "\n", "\n15\n", "\n16\n10\n", "\n1\n3\nSEP 30\n", "\n11\n", "\n1\n4\n"}},
        {[](Console& c, ExpState& s) { SETIME(c, s); }, {"", "1\n", "2\n", "3\n", "5\n"}},
        {[](Console& c, ExpState& s) { SESIM(c, s); }, {"", "4\n", "6\n", "2\n", "9\n"}},
        {[](Console& c, ExpState& s) { SEFREQ(c, s); }, {"", "3\n", "10\n", "10\n150\n", "1\n"}},
        {[](Console& c, ExpState& s) { SENIT(c, 'N', s.options.NITRO, s.methods.NSWIT); },
         {"", "3\n"}},
        {[](Console& c, ExpState& s) { SWSOM(c, 'N', s.methods.SOMDY); }, {"", "x\n"}},
        {[](Console& c, ExpState& s) { SENS(c, s); }, {"\n7\n", "\n8\n"}},
        {[](Console& c, ExpState& s) { SEPLT(c, s); },
         {"", "1\n", "1\nxx\n", "2\n", "3\n", "8\n", "9\n", "10\n", "10\n1\nJUN 10\n",
          "10\n1\nJUN 45\n", "10\n2\n", "10\n5\n", "11\n"}},
        {[](Console& c, ExpState& s) { SEHARV(c, s); },
         {"", "1\n", "2\n", "2\nJUN 15\n", "3\n", "4\n", "5\n", "7\n", "9\n", "9\n1\n",
          "9\n2\nSEP  7\n", "9\n3\n"}},
        {[](Console& c, ExpState& s) { SESOIL(c, s); }, {"", "3\n", "4\n", "5\n2\n", "6\n1\n"}},
        {[](Console& c, ExpState& s) {
             // The layer menu needs layers to work on, so the profile is given two before it is
             // called.
             s.NLAYR = 2;
             SEDLYR(c, 'N', s.LAYTHK, s.NLAYR, s.LAYBOT, 100);
         },
         {"", "1\n", "3\n", "1\n60\n"}},
        {[](Console& c, ExpState& s) { SEINIT(c, s, 'Y'); },
         {"", "1\n", "4\n", "5\n", "13\n", "11\n0\n"}},
        {[](Console& c, ExpState& s) { SEFLD(c, 'N', s.field); }, {"", "1\n", "4\n"}},
        {[](Console& c, ExpState& s) { SEPEST(c, 'I', s.options.DISES, s.outputs.DIOUT); },
         {"", "1\n", "2\n"}},
        // The nitrogen, water and residue menus, each with an event to edit.
        {[](Console& c, ExpState& s) {
             // Without an event the edit and delete questions would have nothing to refer to. The
             // added one has default values, which is enough because no case gets as far as using
             // them in a run.
             s.fertilizer.resize(1);
             SEFERT(c, s);
         },
         {"", "2\n", "3\n", "3\n1\n", "3\n4\n", "4\n", "4\ne\n", "4\ne\n1\n", "4\na\n",
          "4\na\n91150\n", "4\na\n91150\n\n\n", "4\na\n91150\n\n\nx\n", "4\nd\n", "5\n", "6\n",
          "6\n2\n"}},
        {[](Console& c, ExpState& s) {
             s.irrigation.resize(1);
             SEIRR(c, s);
         },
         {"", "2\n", "3\n", "3\n1\n", "4\n", "5\n", "6\n", "6\na\n91150\n", "6\na\n91150\n\n"}},
        {[](Console& c, ExpState& s) {
             s.residue.resize(1);
             SERES(c, s);
         },
         {"", "2\n", "3\n", "4\n", "4\ne\n1\n", "4\ne\n1\n\n\n\n", "4\ne\n1\n\n\n\n9\n"}},
    };
    for (const Case& c : cases) {
        for (const char* cut : c.cuts) {
            // The statement runs in a child process, as it ends the program. The console writes to
            // the error stream because that is the text the expectation searches. If a menu
            // returned instead of stopping, the exit with 0 would follow and miss the expected
            // status 99.
            EXPECT_EXIT(
                {
                    ExpState s = base();
                    std::istringstream in(cut);
                    Console con(in, std::cerr);
                    c.menu(con, s);
                    std::exit(0);
                },
                testing::ExitedWithCode(99), "input ended while an answer was awaited")
                << cut;
        }
    }
}

// ---------------------------------------------------------------------------
// The date shift and the event sort.

class DateShift : public inputtest::DataDirTest {
  protected:
    ExpState s = base();
    void SetUp() override {
        // The fixture's own preparation comes first, since the file written next belongs in the
        // directory it provides.
        DataDirTest::SetUp();
        write("VRKL8701.WTH",
              "*WEATHER DATA : VRKL 1987\n"
              "! a comment\n"
              "\n"
              "@ INSI      LAT     LONG  ELEV   TAV  TAMP REFHT WNDHT\n"
              "  VRKL   38.250  -91.500  250.  13.0  24.8   1.5   2.0\n"
              "@DATE  SRAD  TMAX  TMIN  RAIN\n"
              "87001   4.2   2.9 -10.8   0.0\n");
        // All dates are in 1985 and the weather is of 1987, so a date that is shifted changes by
        // exactly 2000 and one that is left alone is easy to tell.
        s.WYEAR = 85;
        s.general.SDATE = 85130;
        s.planting.PDATE = 85140;
        // Day 366 does not exist in 1985 or 1987. It is there to show that the shift replaces the
        // year and does no calendar arithmetic.
        s.initial.ICDAT = 85366;
        s.weatherFile = {"VRKL8701.WTH", ""};
        s.irrigation.resize(3);
        s.irrigation[0].IDATE = 85150;
        // Zero and negative values are not dates and have to pass through unchanged; treating them
        // as yyddd would turn 0 into 87000.
        s.irrigation[1].IDATE = 0;
        s.irrigation[2].IDATE = -99;
        s.fertilizer.resize(1);
        // A number of days and not a date: it is meant to be read with FERTI D, which the first
        // test sets.
        s.fertilizer[0].FDATE = 30;
        s.harvest.resize(1);
        s.harvest[0].HDATE = 85280;
        s.tillage.resize(1);
        s.tillage[0].TDATE = 85100;
        s.chemical.resize(1);
        s.chemical[0].CDATE = 85160;
        s.autoHarv.HFIRST = 85200;
        s.autoHarv.HLAST = 85300;
        s.autoPlant.PFIRST = 85120;
        s.autoPlant.PLAST = 85160;
    }
};

TEST_F(DateShift, MovesTheExperimentToTheWeatherYear) {
    s.management.FERTI = 'D';  // days after planting
    // Tillage dates move when this switch is on. The chemical switch stays as base() has it, so
    // the chemical date below keeps its 1985.
    s.options.TILL = 'Y';
    DATEC(s);
    // The year is taken from the first daily record, 87001: title, comment, station and header
    // lines before it are passed over. The name of the file is not enough, as the error cases
    // below have a year in their names as well.
    EXPECT_EQ(s.WYEAR, 87);
    EXPECT_EQ(s.general.SDATE, 87130);
    EXPECT_EQ(s.planting.PDATE, 87140);
    EXPECT_EQ(s.initial.ICDAT, 87366);  // the day of year stays, 366 too
    EXPECT_EQ(s.irrigation[0].IDATE, 87150);
    EXPECT_EQ(s.irrigation[1].IDATE, 0);
    EXPECT_EQ(s.irrigation[2].IDATE, -99);
    EXPECT_EQ(s.fertilizer[0].FDATE, 30);
    EXPECT_EQ(s.harvest[0].HDATE, 87280);
    EXPECT_EQ(s.tillage[0].TDATE, 87100);
    EXPECT_EQ(s.chemical[0].CDATE, 85160);  // no chemicals applied
    EXPECT_EQ(s.autoHarv.HFIRST, 85200);
    EXPECT_EQ(s.autoHarv.HLAST, 87300);
    EXPECT_EQ(s.autoPlant.PFIRST, 87120);
    EXPECT_EQ(s.autoPlant.PLAST, 87160);

    // Irrigation days after planting stay; the file may be in the weather
    // directory.
    fs::create_directories("W");
    // The file is moved and not copied, so it can be found only through the path of the weather
    // file.
    fs::rename("VRKL8701.WTH", "W/VRKL8701.WTH");
    s = base();
    // This time the experiment is later than the weather, so the shift goes back two years: 89140
    // becomes 87140.
    s.WYEAR = 89;
    s.planting.PDATE = 89140;
    s.management.IRRIG = 'D';
    s.irrigation.resize(1);
    s.irrigation[0].IDATE = 20;
    s.weatherFile = {"VRKL8701.WTH", "W\\"};
    DATEC(s);
    EXPECT_EQ(s.planting.PDATE, 87140);
    // With IRRIG D the 20 counts days after planting; adding a year to it would make it a date far
    // from the planting.
    EXPECT_EQ(s.irrigation[0].IDATE, 20);
}

TEST_F(DateShift, AFileWithoutADailyRecordIsAKeyedError) {
    struct Case {
        const char* name;
        const char* text;
    };
    // The cases get closer to a good file one by one: no file, a title alone, a header without
    // records, and a record whose date starts with a letter. None of them offers a year to shift
    // to.
    const Case cases[] = {
        {"VRKL8601.WTH", nullptr},  // missing
        {"VRKL8602.WTH", "*WEATHER\n"},
        {"VRKL8603.WTH", "*WEATHER\n  VRKL   38.250\n@DATE  SRAD\n"},
        {"VRKL8604.WTH", "*WEATHER\n  VRKL   38.250\n@DATE  SRAD\nx7001   4.2\n"},
    };
    for (const Case& c : cases) {
        // A null text stands for a file that is not written at all.
        if (c.text) write(c.name, c.text);
        s.weatherFile = {c.name, ""};
        EXPECT_KEYED(DATEC(s), std::string("File: ") + c.name + ".*Error key: DATEC") << c.name;
    }
}

TEST(EventSort, StableBySignedDate) {
    // EVSORT gets a span and a function that reads the date, so it can sort a type of the test as
    // well as the events of the experiment. The tag remembers the original place.
    struct Event {
        int32_t date;
        int tag;
        float amount;
    };
    // Two events share 85150, with tags 1 and 3. They must keep that order, so that events of one
    // day stay in the order they were entered.
    std::vector<Event> e = {{85150, 1, 1.5f}, {85120, 2, 2.5f}, {85150, 3, 3.5f}, {85100, 4, 4.5f}};
    EVSORT(std::span(e), [](const Event& x) { return x.date; });
    std::vector<int> tags;
    for (const Event& x : e) tags.push_back(x.tag);
    EXPECT_EQ(tags, (std::vector<int>{4, 2, 1, 3}));
    // Whole records have to move and not the dates alone: 4.5 belongs to the event of 85100.
    EXPECT_EQ(e[0].amount, 4.5f);

    // Dates are compared as signed numbers, so -99 comes before 0 and before real dates, and
    // 999999 goes last.
    std::vector<Event> signedDates = {{999999, 1, 0}, {-99, 2, 0}, {0, 3, 0}, {85001, 4, 0}};
    EVSORT(std::span(signedDates), [](const Event& x) { return x.date; });
    EXPECT_EQ(signedDates.front().date, -99);
    EXPECT_EQ(signedDates.back().date, 999999);

    std::vector<Event> one = {{5, 1, 0}};
    // An empty range and a single event must be accepted, since a treatment may have none or one.
    EVSORT(std::span(one).subspan(0, 0), [](const Event& x) { return x.date; });
    EVSORT(std::span(one), [](const Event& x) { return x.date; });
    EXPECT_EQ(one[0].tag, 1);
}

// ---------------------------------------------------------------------------
// The main menu on the first treatment of the sample experiment, read by
// the input module's readers.

using inputtest::SampleMainMenu;

TEST_F(SampleMainMenu, ExactScreenOfTreatmentOne) {
    ExpState s = treatmentOne();
    // A failed read in treatmentOne is recorded there but does not end this test, so it has to be
    // asked for before the state is used.
    ASSERT_FALSE(HasFailure());
    // The status texts below are those of the sample's switches.
    const auto& o = s.options;
    const auto& m = s.management;
    // These two checks are conditions for the fixed words in the expected screen. If the sample
    // changes, the test stops here and names the switch instead of showing a long difference of
    // screens.
    ASSERT_EQ(std::string({o.WATER, o.NITRO, o.SYMBI, o.DISES, s.methods.WTHER, s.methods.INCON}),
              "YYYNMM");
    ASSERT_EQ(std::string({m.IRRIG, m.FERTI, m.RESID, m.HARVS}), "RRRR");

    Session a("\n0\n");
    SENS(a.con, s);
    EXPECT_TRUE(a.allRead());
    // Turns a packed date into the text of the menu. For 88130 the day is 130 and the year 88;
    // April ends at day 121 in a leap year, so the result is MAY, then 9 in two columns, then
    // 1988.
    const auto date = [](int32_t yyddd) {
        std::string month;
        int32_t day = 0;
        simframe::DOYMON(yyddd % 1000, yyddd / 1000, month, day);
        return month + " " + fortio::fmt("(I2)", day) + " " + std::to_string(1900 + yyddd / 1000);
    };
    // The names stand in fixed columns on the screen, so each is filled with blanks to its width;
    // otherwise a short name would pull the rest of its row to the left.
    const auto p = [](const std::string& text, size_t n) { return fortio::padTo(text, n); };
    const std::string b10(10, ' ');
    const auto& md = s.methods;
    const auto& op = s.outputs;
    // Numbers and names are taken from the state and formatted here, so other values in the sample
    // do not break the test. The wording depends on the switches checked above.
    const std::vector<std::string> expected =
        blankLines(6) +
        std::vector<std::string>{
            "     MANAGEMENT / SENSITIVITY ANALYSIS OPTIONS",
            "     =========================================",
            "",
            "  0. RETURN TO THE MAIN MENU",
            "",
            "  1. Simulation Timing .......  " + date(s.general.SDATE),
            "  2. Crop ....................  " + p(s.CROPD, 10) + b10 + p(s.speciesFile.name, 12) +
                " " + p(s.cultivarFile.name, 12),
            "  3. Cultivar ................  " + p(s.cultivars.CNAME, 16) +
                "    MAT :" + fortio::fmt("(I2)", s.MATGRP) + "     " + p(s.ECONAM, 16),
            "  4. Weather .................  " + s.weatherFile.name.substr(0, 4) +
                std::string(16, ' ') + "OBSERVED    WMOD:" + s.WMOD,
            "  5. Soil ....................  " + p(s.field.ID_SOIL, 10) + b10 + p(s.field.SLTX, 5),
            "  6. Initial Conditions ......  AS REPORTED    ",
            "  7. Planting ................  " + date(s.planting.PDATE) +
                "         ROW SP:" + fortio::fmt("(F4.0)", s.planting.PLRS) +
                " PLANTS/m2:" + fortio::fmt("(F6.2)", s.planting.PPOE),
            "  8. Harvest .................  ON REPORTED DATE(S)      ",
            "  9. Water and Irrigation ....  ON REPORTED DATE(S)           ",
            " 10. Nitrogen ................  ON REPORTED DATE(S)           N-FIX SIMULAT. ",
            " 11. Phosphorus ..............  N/A",
            " 12. Residue .................  ON REPORTED DATE(S)      ",
            " 13. Pests and Diseases ......  PEST & DISEASE INTERACTION NOT SIMULATED",
            " 14. Field ...................",
            " 15. Crop Process Options ....  H20:" + std::string(1, md.HYDRO) +
                " NIT:Y N-FIX:Y PEST:N PHOTO:" + md.PHOTO + " WTH:M ET:" + md.EVAPO,
            " 16. Output Control ..........  FREQ:" + fortio::fmt("(I2)", op.FROPT) +
                " OVV:" + op.OVVEW + " SUM:" + op.SUMRY + " GROWTH:" + op.GROUT +
                " H20:" + op.WAOUT + " NIT:" + op.NIOUT + " PEST:" + op.DIOUT,
            "",
            "     SELECTION ?  [Default = 0] ===> ",
        };
    EXPECT_EQ(a.screen(), expected);

    // The introduction of run 1, before the menu.
    const std::string intro = a.out.str().substr(0, a.out.str().find("OPTIONS"));
    // The introduction was cut at the first OPTIONS in capitals, which is in the title of the
    // menu. The search is sensitive to case, so the lower-case word in the sentence about the
    // options does not cut it short.
    EXPECT_NE(intro.find("                    MANAGEMENT / SENSITIVITY ANALYSIS\n"
                         "                    =================================\n"
                         "         The options which follow relate to the initial\n"),
              std::string::npos);
    EXPECT_NE(intro.find("         press the ENTER key in response to the questions.\n\n"
                         "         Please press < ENTER > to continue    ===> "),
              std::string::npos);
}

TEST_F(SampleMainMenu, PlantingMenuOfTreatmentOne) {
    ExpState s = treatmentOne();
    ASSERT_FALSE(HasFailure());
    const auto& p = s.planting;
    // The method S and the management letter R are shown as SEED and ON REPORTED DATE, which the
    // expected screen holds as fixed words.
    ASSERT_EQ(p.PLME, 'S');
    ASSERT_EQ(s.management.PLANT, 'R');
    // Planting before the start of simulation would bring a warning in place of the blank lines
    // near the end of the screen.
    ASSERT_GE(p.PDATE, s.general.SDATE) << "no warning for the sample";
    Session a("0\n");
    SEPLT(a.con, s);
    std::string month;
    int32_t day = 0;
    simframe::DOYMON(p.PDATE % 1000, p.PDATE / 1000, month, day);
    // The formats follow the screen: nine columns with three decimals for most values, eight
    // columns with none or one for transplant age and nursery temperature.
    const auto f = [](const char* format, float v) { return fortio::fmt(format, v); };
    const std::vector<std::string> expected =
        blankLines(6) +
        std::vector<std::string>{
            "         PLANTING TIMING AND CONTROL",
            "         ===========================",
            "",
            "      0. Return to Main Menu ",
            "",
            "      1. Planting Date ......................]      " + month + " " +
                fortio::fmt("(I2)", day),
            "      2. Year of Planting ...................]        19" +
                std::to_string(p.PDATE / 1000),
            "      3. Plant Population ...................]   " + f("(F9.3)", p.PPOE),
            "      4. Row Spacing ........................]   " + f("(F9.3)", p.PLRS),
            "      5. Row Direction ......................]   " + f("(F9.3)", p.PLRD),
            "      6. Planting Depth......................]   " + f("(F9.3)", p.PLDP),
            "      7. Planting Material Dry Weight .......]   " + f("(F9.3)", p.PLWT),
            "      8. Planting Method ....................]   SEED            ",
            "      9. Planting Management ................]   ON REPORTED DATE",
            "     10. Automatic Planting Options .........|",
            "     11. Transplant age......................]   " + f("(F8.0)", p.PAGE),
            "     12. Nursery Average Temperature ........]   " + f("(F8.1)", p.PENV),
            "",
            "",
            "         SELECTION (#) ? [ Default = 0 ] ---> ",
        };
    EXPECT_EQ(a.screen(), expected);
}

TEST_F(SampleMainMenu, FiftyUnreadableAnswersStopTheInputModule) {
    // The introduction, experiment 1, treatment 1, the menus, the main
    // menu's introduction; then answers the main menu cannot read.
    std::string answers = "\n1\n1\n1\n\n";
    // These use up the displays the main menu allows, after the five answers that lead to it.
    for (int k = 0; k < 50; ++k) answers += "ab\n";
    const fs::path screen = dir_ / "screen";
    // The program is run as a process of its own with its output in a file, so the exit status and
    // the text of the error message are tested as a user would meet them.
    EXPECT_EQ(inputtest::runProgram("modinput", {"SBLGM980.EXE", "TRELON35.INP", "I", "I"},
                                    answers + "0\n", screen),
              99);
    const std::string text = readText(screen);
    EXPECT_NE(text.find(" The main menu of the management and sensitivity options was shown\n"
                        " 50 times in one visit."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" Error key: SENS\n"), std::string::npos);
    // A run stopped in the menu must not leave the file named in the arguments, which a later step
    // could otherwise take for the result of a finished one.
    EXPECT_FALSE(fs::exists("TRELON35.INP"));
}
