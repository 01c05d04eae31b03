// The harvest menus on a console over string streams: the crop's default
// harvest stage, the first harvest entry that showing the menu makes and
// mends, the date, days-after-planting and percentage answers, the
// management switch menu, the stage list and the automatic harvest window.
#include <gtest/gtest.h>

#include "input/harvest.hpp"
#include "session.hpp"

using namespace input;
using inputtest::blankLines;
using inputtest::Session;
using inputtest::operator+;

namespace {

// A soybean of 1985 harvested on a reported date.
ExpState base() {
    ExpState s;
    s.RNMODE = 'I';
    s.cultivars.CR = "SB";
    // Dates are packed as year times 1000 plus day of the year, so 85120 is day 120 of 1985, April
    // 30.
    s.planting.PDATE = 85120;
    // This letter decides how HDATE is read: with R it is a packed date, with D a number of days
    // after planting.
    s.management.HARVS = 'R';
    simframe::MiHarvest h;
    h.HDATE = 85120;
    h.HSTG = "GS016";
    h.HCOM = "H";
    h.HSIZE = "A";
    h.HPC = 80;
    h.HBPC = 0;
    s.harvest = {h};
    // In order HFIRST, HLAST, HPCNP and HPCNR. HLAST is a bare day of the year here, with no year
    // in front: 250 is September 7.
    s.autoHarv = {4, 250, 100, 0};
    // One year past the planting year, so a result such as 86250 shows that the year came from
    // WYEAR and not from PDATE.
    s.WYEAR = 86;
    return s;
}

// Runs one menu on a state the test may change first. The state outlives the session, so a test
// sets the fields of s, calls seharv or selhrv, and then looks at both the screen and s.
struct Menus {
    ExpState s = base();
    std::unique_ptr<Session> session;
    // The answers are the typed lines, and they must also hold the one that leaves the menu,
    // normally a closing 0. The reference returned is good only until the next seharv or selhrv on
    // this object, which replaces the session.
    Session& seharv(const std::string& answers) {
        session = std::make_unique<Session>(answers);
        SEHARV(session->con, s);
        // Checks that the dialogue took as many lines as the case supplies, so a menu that stops
        // asking early fails here even if the values come out right.
        EXPECT_TRUE(session->allRead()) << answers;
        return *session;
    }
    Session& selhrv(const std::string& answers) {
        session = std::make_unique<Session>(answers);
        // Unlike SEHARV this menu gets only the mode, the automatic harvest values and the weather
        // year, so nothing in the harvest list plays a part.
        SELHRV(session->con, s.RNMODE, s.autoHarv, s.WYEAR);
        EXPECT_TRUE(session->allRead()) << answers;
        return *session;
    }
};

// The row of the harvest menu's screen that begins with a text.
std::string row(const Session& a, const std::string& start) {
    for (const std::string& l : a.screen()) {
        // Searching backwards from position 0 can only match at the start of the line, so this is
        // a prefix test. The first matching row wins.
        if (l.rfind(start, 0) == 0) return l;
    }
    // Returned instead of failing here: the text equals no expected row, so the caller's
    // comparison fails and names the row that was missing.
    return "(no row " + start + ")";
}

}  // namespace

TEST(HarvestMenu, StageOfTheCodeOrTheCropsDefault) {
    struct Case {
        const char* crop;
        const char* HSTG;
        int32_t stage;
        const char* name;
    };
    // Blanks inside the number are skipped, so "GS0 5" and "GS  2" give 5 and 2. A zero, an empty
    // code and -99 count as no stage and give the crop's default. Names fill ten columns, which is
    // why "Floral Ini" is cut short.
    const Case cases[] = {
        {"SB", "", 16, "Harvest   "},      {"MZ", "", 6, "Maturity  "},
        {"CS", "", 9, "Maturity  "},       {"PI", "", 20, "Harvest   "},
        {"G5", "", 16, "Harvest   "},      {"SB", "GS005", 5, "Flowering "},
        {"SB", "GS0 5", 5, "Flowering "},  {"SB", "GS000", 16, "Harvest   "},
        {"SB", "GS0XY", 16, "Harvest   "},  // no number: the default stage
        {"SB", "-99", 16, "Harvest   "},   {"MZ", "GS  2", 2, "Floral Ini"},
    };
    for (const Case& c : cases) {
        // The function is tested alone first and then through the menu below, which must arrive at
        // the same stage to show its name.
        EXPECT_EQ(harvestStage(c.HSTG, c.crop), c.stage) << c.crop << " " << c.HSTG;
        Menus r;
        r.s.cultivars.CR = c.crop;
        r.s.harvest[0].HSTG = c.HSTG;
        const Session& a = r.seharv("0\n");
        EXPECT_EQ(row(a, "      4."),
                  "      4. Harvest Stage ......................]   " + std::string(c.name))
            << c.crop << " " << c.HSTG;
    }
}

TEST(HarvestMenu, ShowingTheMenuMendsTheFirstEntry) {
    struct Case {
        char HARVS;
        bool entry;  // a first entry before
        int32_t HDATE, newHDATE;
        const char* dateRow;
        const char* dapRow;
    };
    // With D the limit lies at 10000: 9999 is kept as a day count, while 10000 and above, like 0,
    // become 365. With R a zero becomes the planting date plus 1000, so 85120 gives 86120. With M
    // a zero stays. Only the row that fits the letter shows a value, the other shows -9.
    const Case cases[] = {
        {'D', true, 85166, 365, "    -9   -9", "  365"},  // a date is no number of days
        {'D', true, 0, 365, "    -9   -9", "  365"},
        {'D', true, 10000, 365, "    -9   -9", "  365"},
        {'D', true, 9999, 9999, "    -9   -9", " 9999"},
        {'R', true, 0, 86120, "APR 30 1986", "   -9"},  // a year after planting
        {'R', true, 85166, 85166, "JUN 15 1985", "   -9"},
        {'R', false, 0, 86120, "APR 30 1986", "   -9"},
        {'M', false, 0, 0, "    -9   -9", "   -9"},
    };
    for (const Case& c : cases) {
        Menus r;
        r.s.management.HARVS = c.HARVS;
        if (c.entry) {
            r.s.harvest[0].HDATE = c.HDATE;
        } else {
            r.s.harvest.clear();
        }
        const Session& a = r.seharv("0\n");
        // An assertion that stops the test, because the checks after it index the first entry and
        // would read past an empty list.
        ASSERT_EQ(r.s.harvest.size(), 1u) << c.HARVS << c.HDATE;
        EXPECT_EQ(r.s.harvest[0].HDATE, c.newHDATE) << c.HARVS << c.HDATE;
        EXPECT_EQ(row(a, "      2."),
                  "      2. Harvest Date .......................]   " + std::string(c.dateRow))
            << c.HARVS << c.HDATE;
        EXPECT_EQ(row(a, "      3."),
                  "      3. Harvest Days after Planting ........]" + std::string(c.dapRow))
            << c.HARVS << c.HDATE;
        if (!c.entry) {
            // An entry made by the menu carries -99 as its stage code, which the stage lookup
            // treats as no stage, so the crop's default is shown.
            EXPECT_EQ(r.s.harvest[0].HSTG, "-99");
        }
    }
    // Without a screen nothing is shown, and nothing is mended.
    Menus r;
    r.s.RNMODE = 'N';
    r.s.harvest.clear();
    r.seharv("0\n");
    EXPECT_TRUE(r.s.harvest.empty());
}

TEST(HarvestMenu, FirstHarvestDate) {
    struct Case {
        char HARVS;
        const char* answers;
        int32_t HDATE;
    };
    // The first answer is the day and the second the year, where an empty line keeps the year in
    // force. Day and year are taken separately: "JUN 45" then 1986 keeps day 120 but moves the
    // year, giving 86120. With M a bad day drops the whole answer and HDATE stays 85120.
    const Case cases[] = {
        {'R', "JUN 15\n\n", 85166},     {'R', "JUN 15\n1986\n", 86166},
        {'R', "JUN 15\n86\n", 86166},   {'R', "JUN 45\n\n", 85120},  // the day stays
        {'R', "JUN 45\n1986\n", 86120},                              // and the year is still taken
        {'R', "JUN 15\n2001\n", 85166},  // four-digit years are 1901-1999
        {'R', "JUN 15\n2099\n", 85166}, {'R', "JUN 15\n1999\n", 99166},
        {'R', "JUN xx\n", 85120},    // unreadable: the menu again, no year asked
        {'M', "JUN 15\n\n", 85166},  // no harvest year in force: the planting year
        {'M', "JUN 15\n87\n", 87166},   {'M', "JUN 45\n\n", 85120},  // no date: the entry stays
    };
    for (const Case& c : cases) {
        Menus r;
        r.s.management.HARVS = c.HARVS;
        // 2 picks the harvest date, and the closing 0 leaves the menu that comes back afterwards.
        const Session& a = r.seharv("2\n" + std::string(c.answers) + "0\n");
        EXPECT_EQ(r.s.harvest[0].HDATE, c.HDATE) << c.HARVS << " " << c.answers;
        // The letters xx mark the unreadable cases, so a new case of that kind must contain them.
        // "JUN 45" counts as readable: its day is refused, but the year is still asked.
        const bool readable = std::string(c.answers).find("xx") == std::string::npos;
        EXPECT_EQ(a.count("CURRENT FIRST HARVEST YEAR"), readable ? 1 : 0) << c.answers;
    }
    Menus r;
    const Session& a = r.seharv("2\nJUN 15\n\n0\n");
    // The adjacent literals form one string, so the four lines must follow one another directly.
    // Typed answers do not appear in the output, hence the line break straight after the first
    // arrow.
    EXPECT_EQ(a.count("         FIRST HARVEST DATE              ===> APR 30\n"
                      "         NEW DATE ? (Ex. JUN 15)         ---> \n"
                      "         CURRENT FIRST HARVEST YEAR      ===> 1985\n"
                      "         NEW HARVEST YEAR ?              ---> "),
              1);
}

TEST(HarvestMenu, DaysAfterPlantingAndPercentages) {
    struct Case {
        const char* answers;
        int32_t HDATE;
        float HPC, HBPC;
    };
    // Day counts are rounded to the nearest whole number, 120.4 to 120 and 120.5 to 121, and
    // accepted up to 366. Percentages are accepted up to 100 and keep their fraction. An answer of
    // 0 keeps the old value, so 7 followed by 0 leaves 80.
    const Case cases[] = {
        {"3\n0\n", 100, 80, 0},       {"3\n120.4\n", 120, 80, 0}, {"3\n120.5\n", 121, 80, 0},
        {"3\n366\n", 366, 80, 0},     {"3\n367\n", 100, 80, 0},   {"3\n\n", 100, 80, 0},
        {"7\n0\n", 100, 80, 0},       {"7\n100.5\n", 100, 80, 0}, {"7\n100\n", 100, 100, 0},
        {"7\n62.5\n", 100, 62.5f, 0}, {"8\n0\n", 100, 80, 0},     {"8\n100.5\n", 100, 80, 0},
        {"8\n100\n", 100, 80, 100},   {"8\nall\n", 100, 80, 0},
    };
    for (const Case& c : cases) {
        Menus r;
        r.s.management.HARVS = 'D';
        // A plain day count below 10000, which showing the menu leaves alone. The 85120 of the
        // base state would be turned into 365 before the answer was read.
        r.s.harvest[0].HDATE = 100;
        r.seharv(std::string(c.answers) + "0\n");
        EXPECT_EQ(r.s.harvest[0].HDATE, c.HDATE) << c.answers;
        // Exact comparison of floats works because the values used, 62.5 among them, have an exact
        // binary form.
        EXPECT_EQ(r.s.harvest[0].HPC, c.HPC) << c.answers;
        EXPECT_EQ(r.s.harvest[0].HBPC, c.HBPC) << c.answers;
    }
    // Component and size group cannot be changed: the notice and the pause.
    Menus r;
    // The empty line after 5 and after 6 answers the pause. Without it the next choice would be
    // taken as that answer.
    const Session& a = r.seharv("5\n\n6\n\n0\n");
    EXPECT_EQ(a.count("\n     Option Currently Not Available\n"
                      "\n Pause - Please enter a blank line (to continue) or a DOS command.\n"),
              2);
    EXPECT_EQ(r.s.harvest[0].HCOM, "H");
}

TEST(HarvestMenu, ManagementSwitchMenu) {
    struct Case {
        const char* answers;
        char HARVS;
        const char* text;  // as the harvest menu then shows it
    };
    // 7 is no choice and 0 picks nothing, so both leave the R of the base state. An unreadable x
    // makes the menu ask again, and the 3 after it counts.
    const Case cases[] = {
        {"1\n", 'M', "AT HARVEST MATURITY      "}, {"2\n", 'R', "ON REPORTED DATE(S)      "},
        {"3\n", 'D', "ON REPORTED DAP          "}, {"4\n", 'G', "AT REPORTED GROWTH STAGES"},
        {"5\n", 'A', "AUTOMATIC                "}, {"7\n", 'R', "ON REPORTED DATE(S)      "},
        {"0\n", 'R', "ON REPORTED DATE(S)      "}, {"x\n3\n", 'D', "ON REPORTED DAP          "},
    };
    for (const Case& c : cases) {
        Menus r;
        const Session& a = r.seharv("1\n" + std::string(c.answers) + "0\n");
        EXPECT_EQ(r.s.management.HARVS, c.HARVS) << c.answers;
        // The row is looked up on the screen shown last, after the switch menu has closed, so it
        // proves that the new letter reached the display.
        EXPECT_EQ(row(a, "      1."),
                  "      1. Harvest Management .................]   " + std::string(c.text))
            << c.answers;
    }
    // A letter without a text leaves the text shown last.
    Menus r;
    r.s.management.HARVS = 'X';
    // 28 blanks are the three before the text and the 25 columns of the text itself, empty because
    // this session has shown no earlier one.
    EXPECT_EQ(row(r.seharv("0\n"), "      1."),
              "      1. Harvest Management .................]" + std::string(28, ' '));
}

TEST(HarvestMenu, StageList) {
    struct Case {
        const char* HSTG;
        const char* answers;
        const char* newHSTG;
        const char* shown;  // the stage the harvest menu then shows
    };
    // The number is written right-aligned over the last two characters of a five-character code: 5
    // turns GS016 into "GS0 5", 12 into "GS012". An empty code is filled with blanks first, so 7
    // gives "    7". The lookup skips these blanks and reads the stage back. 20 is the highest
    // number taken.
    const Case cases[] = {
        {"GS016", "5\n", "GS0 5", "Flowering "},
        {"GS016", "12\n", "GS012", "End Msnode"},
        {"GS016", "20\n", "GS020", "          "},  // accepted, no name for a legume
        {"GS016", "21\n", "GS016", "Harvest   "},  // no stage: nothing changes
        {"GS016", "99\n", "GS016", "Harvest   "},
        {"GS016", "0\n", "GS016", "Harvest   "},
        {"GS016", "-1\n", "GS016", "Harvest   "},
        {"GS016", "x\n5\n", "GS0 5", "Flowering "},  // unreadable: the list again
        {"", "7\n", "    7", "Full Pod  "},
    };
    for (const Case& c : cases) {
        Menus r;
        r.s.harvest[0].HSTG = c.HSTG;
        const Session& a = r.seharv("4\n" + std::string(c.answers) + "0\n");
        EXPECT_EQ(r.s.harvest[0].HSTG, c.newHSTG) << c.answers;
        EXPECT_EQ(row(a, "      4."),
                  "      4. Harvest Stage ......................]   " + std::string(c.shown))
            << c.answers;
    }

    StageNames names = stageNames("SB");
    std::string HSTG = "GS016";
    int32_t stage = 16;
    Session a("0\n");
    // Called directly, since through the harvest menu the last screen would be that menu and not
    // the list.
    SEHSTG(a.con, 'I', HSTG, names, stage);
    const auto screen = a.screen();
    // Stops the test on a wrong size, because the rows below are indexed up to 29.
    ASSERT_EQ(screen.size(), 30u);
    EXPECT_EQ(screen[6], "         HARVEST STAGE OPTIONS");
    EXPECT_EQ(screen[7], "         =====================");
    // Stage n stands in row 10 + n, so stage 1 is in row 11 and stage 16 in row 26.
    EXPECT_EQ(screen[11], "      1. Emergence  .............|");
    EXPECT_EQ(screen[26], "     16. Harvest    .............|");
    EXPECT_EQ(screen[27], "");
    EXPECT_EQ(screen[28], "         CURRENT HARVEST STAGE           ===> Harvest   ");
    EXPECT_EQ(screen[29], "         SELECTION (#) ? [ Default = 0 ] ---> ");
}

TEST(HarvestMenu, ExactScreen) {
    Menus r;
    const Session& a = r.seharv("0\n");
    // The lists are joined by the + of inputtest, brought in by the using declaration at the top,
    // as std::vector has none. The comparison covers the whole screen, so a changed blank, width
    // or row order fails it.
    const std::vector<std::string> expected =
        blankLines(6) +
        std::vector<std::string>{
            "         HARVEST TIMING AND CONTROL",
            "         ==========================",
            "",
            "      0. Return to Main Menu ",
            "",
            "      1. Harvest Management .................]   ON REPORTED DATE(S)      ",
            "      2. Harvest Date .......................]   APR 30 1985",
            "      3. Harvest Days after Planting ........]   -9",
            "      4. Harvest Stage ......................]   Harvest   ",
            "      5. Harvest Component ..................]   H    ",
            "      6. Harvest Size Group .................]   A    ",
            "      7. Harvest Percentage .................]    80.",
            "      8. Byproduct Harvest Percentage........]     0.",
            "      9. Automatic Harvest Options ..........|",
            "",
            "",
            "",
            "         SELECTION (#) ? [ Default = 0 ] ---> ",
        };
    EXPECT_EQ(a.screen(), expected);
}

TEST(HarvestWindow, LatestDateAndValues) {
    struct Case {
        int32_t HLAST;
        const char* answers;
        int32_t newHLAST, HFIRST;
        float HPCNP, HPCNR;
    };
    // Entering a date stores it with its year: the bare 250 takes 86 from WYEAR and becomes 86250,
    // while 85300 keeps its own 85 and gives 85274. A refused year such as 2001 leaves the year in
    // force. Merely showing the menu or changing another value leaves 250 bare. HFIRST is rounded,
    // 4.6 to 5, and taken up to 100.
    const Case cases[] = {
        {250, "2\nSEP 7\n\n", 86250, 4, 100, 0},  // a bare day of the weather year
        {250, "2\nSEP  7\n1987\n", 87250, 4, 100, 0},
        {250, "2\nSEP 45\n\n", 86250, 4, 100, 0},  // the day stays, the date is full
        {250, "2\nOCT  1\n2001\n", 86274, 4, 100, 0},
        {250, "2\nSEP xx\n", 250, 4, 100, 0},  // unreadable: no year asked
        {85300, "2\nOCT  1\n\n", 85274, 4, 100, 0},
        {250, "1\n0\n", 250, 4, 100, 0},
        {250, "1\n100\n", 250, 100, 100, 0},
        {250, "1\n4.6\n", 250, 5, 100, 0},
        {250, "1\n101\n", 250, 4, 100, 0},
        {250, "3\n0\n", 250, 4, 100, 0},
        {250, "3\n55.5\n", 250, 4, 55.5f, 0},
        {250, "4\n100\n", 250, 4, 100, 100},
        {250, "4\n100.5\n", 250, 4, 100, 0},
    };
    for (const Case& c : cases) {
        Menus r;
        r.s.autoHarv.HLAST = c.HLAST;
        r.selhrv(std::string(c.answers) + "0\n");
        EXPECT_EQ(r.s.autoHarv.HLAST, c.newHLAST) << c.answers;
        EXPECT_EQ(r.s.autoHarv.HFIRST, c.HFIRST) << c.answers;
        EXPECT_EQ(r.s.autoHarv.HPCNP, c.HPCNP) << c.answers;
        EXPECT_EQ(r.s.autoHarv.HPCNR, c.HPCNR) << c.answers;
    }

    Menus r;
    // HLAST is still the bare 250 here, so the 1986 in the expected row is supplied from WYEAR for
    // display only.
    const Session& a = r.selhrv("0\n");
    const std::vector<std::string> expected =
        blankLines(6) + std::vector<std::string>{
                            "         AUTOMATIC HARVEST MANAGEMENT",
                            "         ============================",
                            "",
                            "      0. Return to Previous Menu ",
                            "",
                            "      1. Earliest Harvest Date (Days after Maturity) .]      4",
                            "      2. Latest Harvest Date   (Day of Year ) ........] SEP  7 1986",
                            "      3. Product Harvested ........................(%)]    100.",
                            "      4. Residue Harvested ........................(%)]      0.",
                            "",
                            "",
                            "",
                            "         SELECTION (#) ? [ Default = 0 ] ---> ",
                        };
    EXPECT_EQ(a.screen(), expected);
}
