// The planting menus on a console over string streams: the planting date
// and year with their effect on the start of simulation, the value
// answers and their ranges, the method and management switch menus, and
// the automatic planting window with its bare days of the weather year.
#include <functional>

#include <gtest/gtest.h>

#include "fortio/fortio.hpp"
#include "input/planting.hpp"
#include "session.hpp"

using namespace input;
using inputtest::blankLines;
using inputtest::Session;
using inputtest::operator+;

namespace {

// A soybean planting of 1985, seeded on the reported date.
ExpState base() {
    ExpState s;
    s.RNMODE = 'I';
    // Dates are the year times 1000 plus the day of the year: 85130 is May 10 and 85140 is May 20,
    // 1985. The start lies ten days before planting, so no warning is due until a test moves one
    // of the two.
    s.general.SDATE = 85130;
    s.planting.PDATE = 85140;
    s.planting.PLME = 'S';
    s.planting.PPOE = 30;
    s.planting.PLRS = 76;
    s.planting.PLRD = 45;
    s.planting.PLDP = 4;
    s.planting.PLWT = 150;
    s.planting.PAGE = 5;
    s.planting.PENV = 20;
    s.management.PLANT = 'R';
    // In order: PFIRST, PLAST, PH2OL, PH2OU, PH2OD, PSTMX and PSTMN. The range tests expect these
    // values back after a refused answer.
    s.autoPlant = {85120, 85160, 40, 100, 30, 40, 10};
    s.WYEAR = 85;
    return s;
}

// The leading blanks are part of the text, because it is compared with whole screen lines as well
// as searched for in the output.
const std::string kWarning = "         Planting date is before start of simulation.";

// Holds the state and the console session of one dialogue. A test changes the state first, runs a
// menu with scripted answers, then looks at the state and the screen. The returned session belongs
// to this object: it is replaced by the next call and ends with the object, so keep the Menus
// alive while using it.
struct Menus {
    ExpState s = base();
    std::unique_ptr<Session> session;
    Session& seplt(const std::string& answers) {
        session = std::make_unique<Session>(answers);
        SEPLT(session->con, s);
        // Unread answers mean that the menu asked fewer questions than the script foresaw. This is
        // how the tests notice that a menu returned too early.
        EXPECT_TRUE(session->allRead()) << answers;
        return *session;
    }
    Session& selplt(const std::string& answers) {
        session = std::make_unique<Session>(answers);
        // This menu gets the separate fields and not the whole state. It can still change the
        // window and the start of simulation, which the tests read back from s.
        SELPLT(session->con, s.RNMODE, s.autoPlant, s.WYEAR, s.general.SDATE, s.planting.PDATE);
        EXPECT_TRUE(session->allRead()) << answers;
        return *session;
    }
};

}  // namespace

TEST(PlantingMenu, PlantingDateMovesAnEarlierStart) {
    struct Case {
        int32_t SDATE;
        const char* answer;
        int32_t PDATE, newSDATE;
    };
    // JUN 15 is day 151 + 15 = 166 and MAY 1 is day 121. A refused date leaves planting at 85140,
    // but the start is still compared with it and moves from 85150 to 85140. An unreadable day
    // skips that comparison, so the start stays at 85150.
    const Case cases[] = {
        {85150, "MAY 20", 85140, 85140},  // the start moves back to planting
        {85130, "JUN 15", 85166, 85130},  // a later planting leaves the start
        {85130, "MAY  1", 85121, 85121},
        {85150, "JUN 45", 85140, 85140},  // refused, and still the start moves
        {85150, "XYZ 10", 85140, 85140},
        {85150, "JUN xx", 85140, 85150},  // unreadable: the menu at once
        {85150, "", 85140, 85140},        // a blank day is 0: readable, refused
    };
    for (const Case& c : cases) {
        Menus r;
        r.s.general.SDATE = c.SDATE;
        // The answers choose item 1, give the date and leave with 0, so the menu is drawn twice:
        // before and after the change.
        const Session& a = r.seplt("1\n" + std::string(c.answer) + "\n0\n");
        EXPECT_EQ(r.s.planting.PDATE, c.PDATE) << c.answer;
        EXPECT_EQ(r.s.general.SDATE, c.newSDATE) << c.answer;
        // The warning shows while planting is before the start.
        const auto screen = a.screen();
        // The comparison gives 0 or 1, the number of warning lines expected on the final screen.
        EXPECT_EQ(std::count(screen.begin(), screen.end(), kWarning), c.PDATE < c.newSDATE)
            << c.answer;
        // Counts over both drawings of the menu. With the start at 85150, JUN xx gives 1 + 1 = 2
        // warnings and MAY 20 gives 1 + 0 = 1. MAY 1 gives none, since the start has already moved
        // when the menu is drawn again. The 85140 is the planting date from base().
        EXPECT_EQ(a.count(kWarning), (c.SDATE > 85140) + (c.PDATE < c.newSDATE)) << c.answer;
    }
}

TEST(PlantingMenu, PlantingYear) {
    struct Case {
        const char* answer;
        int32_t PDATE;
    };
    // An accepted year replaces the year part and keeps the day, so 1987 and 87 both turn 85140
    // into 87140. The years 1900 and 2001 and a blank answer leave the date as it was, while 1999
    // is accepted.
    for (const Case& c : {Case{"1987", 87140}, Case{"87", 87140}, Case{"2001", 85140},
                          Case{"1900", 85140}, Case{"", 85140}, Case{"1999", 99140}}) {
        Menus r;
        const Session& a = r.seplt("2\n" + std::string(c.answer) + "\n0\n");
        EXPECT_EQ(r.s.planting.PDATE, c.PDATE) << c.answer;
        EXPECT_EQ(r.s.general.SDATE, 85130) << "the start stays";
        // The count of one also holds for the refused years: the question is not put a second
        // time.
        EXPECT_EQ(a.count("         CURRENT PLANTING YEAR     ===> 1985\n"
                          "         NEW PLANTING YEAR ?       ---> "),
                  1);
    }
}

TEST(PlantingMenu, ValueAnswersInRange) {
    struct Case {
        const char* answers;
        float simframe::MiPlanting::*field;
        float expected;
    };
    using P = simframe::MiPlanting;
    // The accepted limits are tried together with values just beyond them. Zero is refused for
    // population, row direction and depth but accepted for transplant age. The nursery temperature
    // takes 10 and 50 and refuses 9.9 and 50.1. A refused, blank or unreadable answer keeps the
    // value from base().
    const Case cases[] = {
        {"3\n20\n", &P::PPOE, 20},       {"3\n1000\n", &P::PPOE, 1000},
        {"3\n1000.5\n", &P::PPOE, 30},   {"3\n0\n", &P::PPOE, 30},
        {"3\n\n", &P::PPOE, 30},         {"3\nabc\n", &P::PPOE, 30},
        {"4\n38.5\n", &P::PLRS, 38.5f},  {"5\n0\n", &P::PLRD, 45},
        {"5\n91\n", &P::PLRD, 45},       {"5\n90\n", &P::PLRD, 90},
        {"6\n0\n", &P::PLDP, 4},         {"6\n150\n", &P::PLDP, 150},
        {"7\n10000\n", &P::PLWT, 10000}, {"7\n10001\n", &P::PLWT, 150},
        {"11\n0\n", &P::PAGE, 0},        {"11\n10001\n", &P::PAGE, 5},
        {"12\n9.9\n", &P::PENV, 20},     {"12\n50.1\n", &P::PENV, 20},
        {"12\n10\n", &P::PENV, 10},      {"12\n50\n", &P::PENV, 50},
    };
    for (const Case& c : cases) {
        // A new state for each case, so that an accepted value cannot pass for the unchanged one
        // in the next.
        Menus r;
        r.seplt(std::string(c.answers) + "0\n");
        EXPECT_EQ(r.s.planting.*c.field, c.expected) << c.answers;
    }
    // The prompts with the current value and its unit.
    Menus r;
    // Blank answers keep the three values, so one session can show three prompts with the numbers
    // from base().
    const Session& a = r.seplt("5\n\n11\n\n12\n\n0\n");
    EXPECT_EQ(
        a.count("---> \n\n         CURRENT ROW DIRECTION     ===>   45.000 degrees from North\n"
                "         NEW ROW DIRECTION ?       --->    "),
        1);
    EXPECT_EQ(a.count("         TRANSPLANT AGE (DAYS)     ===>   5.\n"
                      "         NEW TRANSPLANT AGE ?      --->   "),
              1);
    EXPECT_EQ(a.count("         NURSERY AVERAGE TEMPERATURE (oC)  ===>  20.0\n"
                      "         NEW AVERAGE TEMPERATURE (oC)      --->   "),
              1);
}

TEST(PlantingMenu, MethodAndManagementSwitchMenus) {
    struct Case {
        const char* answers;
        char PLME, PLANT;
        const char* method;  // as the planting menu then shows it
        const char* management;
    };
    // A number outside the method menu, such as 7, returns to the planting menu with the method
    // unchanged. A letter shows the method menu again, so that case needs a 0 of its own before
    // the final one. In the management menu 2 selects A, while 3 and 0 keep R.
    const Case cases[] = {
        {"8\n6\n", 'C', 'R', "CUTTING         ", "ON REPORTED DATE"},
        {"8\n1\n", 'T', 'R', "TRANSPLANT      ", "ON REPORTED DATE"},
        {"8\n3\n", 'P', 'R', "PREGERMIN. SEED ", "ON REPORTED DATE"},
        {"8\n7\n", 'S', 'R', "SEED            ", "ON REPORTED DATE"},
        {"8\nx\n0\n", 'S', 'R', "SEED            ", "ON REPORTED DATE"},  // shown again
        {"9\n2\n", 'S', 'A', "SEED            ", "AUTOMATIC       "},
        {"9\n3\n", 'S', 'R', "SEED            ", "ON REPORTED DATE"},
        {"9\n0\n", 'S', 'R', "SEED            ", "ON REPORTED DATE"},
    };
    for (const Case& c : cases) {
        Menus r;
        const Session& a = r.seplt(std::string(c.answers) + "0\n");
        EXPECT_EQ(r.s.planting.PLME, c.PLME) << c.answers;
        EXPECT_EQ(r.s.management.PLANT, c.PLANT) << c.answers;
        const auto screen = a.screen();
        // Guards the fixed indexes below, where item 8 stands at index 18 and item 9 at index 19.
        ASSERT_GE(screen.size(), 21u);
        EXPECT_EQ(screen[18],
                  "      8. Planting Method ....................]   " + std::string(c.method))
            << c.answers;
        EXPECT_EQ(screen[19],
                  "      9. Planting Management ................]   " + std::string(c.management))
            << c.answers;
    }
    // A code the tables lack leaves the text last shown.
    Menus r;
    // Neither code has a text, and this session has shown none before, so the field stays blank:
    // three separating spaces and sixteen for the text make the nineteen expected below.
    r.s.planting.PLME = 'X';
    r.s.management.PLANT = 'X';
    const auto screen = r.seplt("0\n").screen();
    EXPECT_EQ(screen[18], "      8. Planting Method ....................]" + std::string(19, ' '));

    // The method menu's screen.
    Session m("0\n");
    // The text for the current method comes in as an argument, so the screen shows CUTTING
    // although the code is X.
    MNPLT(m.con, 'I', r.s.planting.PLME, "CUTTING         ");
    const std::vector<std::string> expected =
        blankLines(6) + std::vector<std::string>{
                            "         PLANTING METHOD STRATEGY",
                            "         ====================================",
                            "",
                            "      0. Return to Previous Menu ",
                            "",
                            "      1. Transplant .....................................|",
                            "      2. Seed ...........................................|",
                            "      3. Pregerminated Seed .............................|",
                            "      4. Nursery ........................................|",
                            "      5. Ratoon .........................................|",
                            "      6. Cutting ........................................|",
                            "",
                            "",
                            "         CURRENT PLANTING METHOD         ===> CUTTING         ",
                            "         SELECTION (#) ? [ Default = 0 ] ---> ",
                        };
    EXPECT_EQ(m.screen(), expected);
}

TEST(PlantingWindow, BareDaysBelongToTheWeatherYear) {
    struct Case {
        int32_t PFIRST, PLAST, SDATE;
        const char* answers;
        int32_t newPFIRST, newPLAST, newSDATE;
    };
    // A bare day has no year part: 120 stands for 86120 here. Once a readable date is answered, a
    // blank or refused year completes it with the weather year, so JUN 45 and a blank turn 120
    // into 86120. A date that already has a year keeps that year, as 85120 becomes 85121 in the
    // last case. Changing the earliest date can pull the start back, but changing the latest date
    // does not: the start stays at 86200 although the window ends at 86181.
    const Case cases[] = {
        // day 120 of the weather year 86 is APR 30
        {120, 160, 86100, "1\nAPR 30\n\n", 86120, 160, 86100},
        {120, 160, 86130, "1\nAPR 30\n\n", 86120, 160, 86120},  // the start moves back
        {120, 160, 86100, "1\nMAY 10\n87\n", 87130, 160, 86100},
        {120, 160, 86100, "1\nJUN 45\n1987\n", 87120, 160, 86100},  // year asked after a refusal
        {120, 160, 86100, "1\nJUN 45\n\n", 86120, 160, 86100},      // and a full date made
        {120, 160, 86100, "1\nJUN xx\n", 120, 160, 86100},          // no year asked
        {120, 160, 86100, "2\nJUN 30\n\n", 120, 86181, 86100},
        {120, 160, 86200, "2\nJUN 30\n2001\n", 120, 86181, 86200},  // the start stays
        {85120, 85160, 86100, "1\nMAY  1\n\n", 85121, 85160, 85121},
    };
    for (const Case& c : cases) {
        Menus r;
        // Differs from the 85 in base() and from the year of the planting date, so a result in 86
        // shows that the weather year was used.
        r.s.WYEAR = 86;
        r.s.autoPlant.PFIRST = c.PFIRST;
        r.s.autoPlant.PLAST = c.PLAST;
        r.s.general.SDATE = c.SDATE;
        const Session& a = r.selplt(std::string(c.answers) + "0\n");
        EXPECT_EQ(r.s.autoPlant.PFIRST, c.newPFIRST) << c.answers;
        EXPECT_EQ(r.s.autoPlant.PLAST, c.newPLAST) << c.answers;
        EXPECT_EQ(r.s.general.SDATE, c.newSDATE) << c.answers;
        // At least one and not an exact number: the first drawing shows day 120 as APR 30 1986,
        // and the drawing after the answer may show another date, such as MAY 10 1987.
        if (c.PFIRST == 120) {  // shown as a date of the weather year
            EXPECT_GE(a.count("1. Earliest Planting Date ......................] APR 30 1986"), 1)
                << c.answers;
        }
    }
}

TEST(PlantingWindow, UnsetDatesFollowThePlantingDate) {
    // The value 155 in both fields counts as unset just like 0 and -99, although it has the form
    // of a bare day. The days 120 and 160 of the test above are kept.
    for (const int32_t unset : {155, 0, -99}) {
        Menus r;
        r.s.planting.PDATE = 86350;
        r.s.autoPlant.PFIRST = unset;
        r.s.autoPlant.PLAST = unset;
        // Leaving at once is enough, so the dates are filled in by opening the menu and not by an
        // answer.
        r.selplt("0\n");
        EXPECT_EQ(r.s.autoPlant.PFIRST, 86350) << unset;
        // The window closes 30 days after planting: 350 + 30 = 380, less the 365 days of 1986, is
        // day 15 of 1987. Plain addition would give 86380, which is no date.
        EXPECT_EQ(r.s.autoPlant.PLAST, 87015) << unset;  // into the next year
    }
}

TEST(PlantingWindow, ValueAnswersInRange) {
    using W = simframe::MiAutoPlant;
    struct Case {
        const char* answers;
        float W::*field;
        float expected;
    };
    // The limits are not alike at both ends. The lowermost water content refuses 0 and takes 100.
    // The depth takes 0 and 199.5 but refuses 200. The maximum temperature takes -5 but refuses 50
    // and -5.1. Blank answers and words keep the value from base().
    const Case cases[] = {
        {"3\n0\n", &W::PH2OL, 40},     {"3\n100\n", &W::PH2OL, 100},
        {"3\n100.1\n", &W::PH2OL, 40}, {"4\n55\n", &W::PH2OU, 55},
        {"4\n\n", &W::PH2OU, 100},     {"5\n200\n", &W::PH2OD, 30},
        {"5\n0\n", &W::PH2OD, 0},      {"5\n199.5\n", &W::PH2OD, 199.5f},
        {"6\n-5\n", &W::PSTMX, -5},    {"6\n50\n", &W::PSTMX, 40},
        {"6\n-5.1\n", &W::PSTMX, 40},  {"7\n49.9\n", &W::PSTMN, 49.9f},
        {"7\nwarm\n", &W::PSTMN, 10},
    };
    for (const Case& c : cases) {
        Menus r;
        r.selplt(std::string(c.answers) + "0\n");
        EXPECT_EQ(r.s.autoPlant.*c.field, c.expected) << c.answers;
    }
}

TEST(PlantingWindow, ExactScreenWithTheDegreeSign) {
    Menus r;
    r.s.WYEAR = 86;
    // One bare day and one full date, to show that both print with the year: 120 as APR 30 1986
    // and 86160, day 151 + 9, as JUN 9 1986.
    r.s.autoPlant = {120, 86160, 40, 100, 30, 40, 10};
    // Day 130 is ten days after the earliest planting date, which brings up the message below the
    // items.
    r.s.general.SDATE = 86130;  // after the window opens
    const Session& a = r.selplt("0\n");
    // The sign is two bytes in UTF-8, so the two temperature lines are one byte longer than the
    // columns they fill. Padding by byte count would shift their values one column to the left.
    const std::string degree = "\xC2\xB0";  // one column on the terminal
    const std::vector<std::string> expected =
        blankLines(6) +
        std::vector<std::string>{
            "         AUTOMATIC PLANTING MANAGEMENT",
            "         =============================",
            "",
            "       0. Return to Previous Menu ",
            "",
            "      1. Earliest Planting Date ......................] APR 30 1986",
            "      2. Latest Planting Date ........................] JUN  9 1986",
            "      3. Lowermost Soil Water Content .............(%)]     40.",
            "      4. Uppermost Soil Water Content .............(%)]    100.",
            "      5. Management Depth For Soil Water ..........cm)]     30.",
            "      6. Maximum Soil Temperature (Top 10 cm Avg).(" + degree + "C)]     40.",
            "      7. Minimum Soil Temperature (Top 10 cm Avg).(" + degree + "C)]     10.",
            "",
            "         START OF SIMULATION DATE IS AFTER THE START OF",
            "         THE AUTOMATIC PLANTING WINDOW.",
            "         PLEASE MODIFY PLANTING DATE OR SIMULATION WILL TERMINATE !",
            "",
            "",
            "         SELECTION (#) ? [ Default = 0 ] ---> ",
        };
    // Compares the complete screen, so the blank lines, the underline and the open selection
    // prompt at the end are fixed as well.
    EXPECT_EQ(a.screen(), expected);
}
