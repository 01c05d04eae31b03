// The event-list editors of the irrigation, fertilizer and residue menus
// on a console over string streams: the numbers of the event codes and
// the codes written back, the box table with its pages, the commands, the
// questions of each field with their re-ask rules, the two orders of the
// lists and their totals.
#include <gtest/gtest.h>

#include "fortio/fortio.hpp"
#include "input/events.hpp"
#include "input/fertilizer.hpp"
#include "input/irrigation.hpp"
#include "input/residue.hpp"
#include "screen/cp437.hpp"
#include "session.hpp"

using namespace input;
using inputtest::Session;

namespace {

// Rows go through fertilizerEvents, so each test starts from code strings as they stand in the
// model input records and gets the numbers the conversion makes of them. Each row is date,
// material code, method code, amount and depth.
std::vector<FertilizerEvent> fertilizer(
    std::initializer_list<std::tuple<int32_t, const char*, const char*, float, float>> rows) {
    std::vector<simframe::MiFertilizer> list;
    for (const auto& [date, FMCD, FACD, FAMN, FDEP] : rows) {
        simframe::MiFertilizer e;
        e.FDATE = date;
        e.FMCD = FMCD;
        e.FACD = FACD;
        e.FAMN = FAMN;
        e.FDEP = FDEP;
        e.FOCD = "-99";
        list.push_back(e);
    }
    return fertilizerEvents(list);
}

// The fourth member of the record is set to 0 in each row. As with the other two builders, the
// returned events hold the operation as a number that may be missing when the code cannot be read.
std::vector<IrrigationEvent> irrigation(
    std::initializer_list<std::tuple<int32_t, const char*, float>> rows) {
    std::vector<simframe::MiIrrigation> list;
    for (const auto& [date, IROP, IRVAL] : rows) list.push_back({date, IROP, IRVAL, 0});
    return irrigationEvents(list);
}

// The rows share nitrogen 0.8, phosphorus 0.2, incorporation 100 and depth 15, which is what the
// residue screen test expects in each line. RESK is left unset here, and that screen shows 0.0 for
// it.
std::vector<ResidueEvent> residue(
    std::initializer_list<std::tuple<int32_t, const char*, float>> rows) {
    std::vector<simframe::MiResidue> list;
    for (const auto& [date, RCOD, RAMT] : rows) {
        simframe::MiResidue e;
        e.RDATE = date;
        e.RCOD = RCOD;
        e.RAMT = RAMT;
        e.RESN = 0.8f;
        e.RESP = 0.2f;
        e.RINP = 100;
        e.RDEP = 15;
        list.push_back(e);
    }
    return residueEvents(list);
}

// The editors run on a console fed with the answers; every answer must
// be read.
struct Editors {
    // Each editor call replaces this session, so a reference returned by an earlier call on the
    // same Editors dangles afterwards. Finish with the counts and screens of one run before
    // starting the next.
    std::unique_ptr<Session> session;
    // One total serves all three editors and holds what the last run left. Check it before another
    // editor runs on the same object, as the fertilizer total of 85 is checked before the residue
    // run that makes it 1800.
    float total = 0;
    int32_t applications = 0;
    // The allRead check fails when the editor asks fewer questions than the test supplies answers
    // for, so the answer strings pin down the number and order of the questions. The returned
    // session lets the caller count messages.
    Session& entfer(std::vector<FertilizerEvent>& list, char FERTI, const std::string& answers,
                    char RNMODE = 'I') {
        session = std::make_unique<Session>(answers);
        ENTFER(session->con, RNMODE, FERTI, list, total);
        EXPECT_TRUE(session->allRead()) << answers;
        return *session;
    }
    Session& entirr(std::vector<IrrigationEvent>& list, char IRRIG, const std::string& answers,
                    char RNMODE = 'I') {
        session = std::make_unique<Session>(answers);
        ENTIRR(session->con, RNMODE, IRRIG, list, total, applications);
        EXPECT_TRUE(session->allRead()) << answers;
        return *session;
    }
    // ENTRES also returns a flag. It is true when the editor was left through its command prompt
    // and false when the management selection only let the list be shown. Tests that do not care
    // leave the pointer null.
    Session& entres(std::vector<ResidueEvent>& list, char RESID, const std::string& answers,
                    bool* byCommand = nullptr) {
        session = std::make_unique<Session>(answers);
        const bool command = ENTRES(session->con, 'I', RESID, list, total);
        if (byCommand) *byCommand = command;
        EXPECT_TRUE(session->allRead()) << answers;
        return *session;
    }
};

// The codes are passed as a C string, so a zero byte would end them. Expected lines are written
// with code page 437 bytes and converted here, because the captured output is UTF-8.
std::string box(const char* codes) {
    return cp437::utf8(codes);
}

// The dates come in list order, so comparing them with a literal vector checks the order of the
// events as well as which ones are left.
std::vector<int32_t> fertilizerDates(const std::vector<FertilizerEvent>& l) {
    std::vector<int32_t> d;
    for (const auto& f : l) d.push_back(f.e.FDATE);
    return d;
}
std::vector<int32_t> irrigationDates(const std::vector<IrrigationEvent>& l) {
    std::vector<int32_t> d;
    for (const auto& i : l) d.push_back(i.e.IDATE);
    return d;
}
std::vector<int32_t> residueDates(const std::vector<ResidueEvent>& l) {
    std::vector<int32_t> d;
    for (const auto& r : l) d.push_back(r.e.RDATE);
    return d;
}

}  // namespace

// ---------------------------------------------------------------------------
// Codes.

TEST(EventCodes, NumbersNamesAndCodesWrittenBack) {
    // The last two members are the codes after a round trip, which need not equal the codes read:
    // AP025 comes back as AP002, and the blanks in "FE  5" come back as zeros in FE005.
    struct Case {
        const char* FMCD;
        const char* FACD;
        const char* material;  // the name shown (25)
        const char* method;    // the first 21 characters of the method
        const char* FMCDback;
        const char* FACDback;
    };
    const Case cases[] = {
        {"FE005", "AP011", "Urea", "Broadcast, very poor i", "FE005", "AP011"},
        {"FE001", "AP025", "Ammonium nitrate", "Broadcast, incorporat", "FE001", "AP002"},
        {"FE017", "AP020", "Potassium nitrate", "", "FE017", "AP020"},  // 19-20 have no name
        {"FE012", "AP009", "", "", "FE012", "AP009"},                   // numbers without names
        {"FE099", "AP018", "", "Deep placement using ", "FE099", "AP018"},
        {"FE  5", "AP 11", "Urea", "Broadcast, very poor i", "FE005", "AP011"},
        {"FE000", "AP   ", "", "", "FE000", "AP000"},
        {"FE0XY", "AP0-5", "", "", "FE0XY", "AP0-5"},  // no number: the code stays
    };
    for (const Case& c : cases) {
        const auto list = fertilizer({{91146, c.FMCD, c.FACD, 20, 10}});
        // nameOf fills the name with blanks to the width asked for, and gives blanks alone for a
        // number without a name or a missing number. The expected texts are therefore padded too.
        const std::string material = events::nameOf(kFertilizerMaterials, list[0].material, 25);
        const std::string method =
            events::nameOf(kApplicationMethods, list[0].method, 34).substr(0, 21);
        EXPECT_EQ(material, fortio::padTo(c.material, 25)) << c.FMCD;
        // The expected text is cut to 21 characters as well, since some literals in the table are
        // longer: "Broadcast, very poor i" has 22.
        EXPECT_EQ(method, fortio::padTo(std::string(c.method).substr(0, 21), 21)) << c.FACD;
        // Writing back works from the number where there is one and falls back on the stored code
        // where there is none. That is why "AP   " returns as AP000 while AP0-5 returns unchanged.
        const auto back = fertilizerList(list);
        EXPECT_EQ(back[0].FMCD, c.FMCDback) << c.FMCD;
        EXPECT_EQ(back[0].FACD, c.FACDback) << c.FACD;
    }
    struct Other {
        const char* code;
        events::Code number;
    };
    // Blanks are skipped, not read as zeros: "RE05 " gives 5 and not 50. A code with no digits at
    // all, such as "RE", gives 0, whereas letters in the number's place give no number.
    const Other others[] = {{"IR004", 4}, {"IR012", 12}, {"IR0 7", 7},           {"RE003", 3},
                            {"RE05 ", 5}, {"RE", 0},     {"REXXX", std::nullopt}};
    for (const Other& o : others) EXPECT_EQ(events::codeNumber(o.code), o.number) << o.code;
    EXPECT_EQ(irrigationList(irrigation({{91150, "IR0 4", 25}}))[0].IROP, "IR004");
    EXPECT_EQ(residueList(residue({{91150, "REXXX", 25}}))[0].RCOD, "REXXX");
    EXPECT_EQ(events::nameOf(kIrrigationOperations, 4, 25), fortio::padTo("Sprinkler, mm", 25));
    // Number 5 has no residue name, and the result is still 17 blanks wide, so the table columns
    // stay aligned.
    EXPECT_EQ(events::nameOf(kResidueTypes, 5, 17), std::string(17, ' '));
}

// ---------------------------------------------------------------------------
// Screens.

TEST(EventScreens, IrrigationListBreaksItsPageAfterFifteenEvents) {
    // Sixteen events are one more than a page holds. The last gets date 91165, amount 25.0 and
    // operation 12, so the second page has exactly one row and that row has a blank type.
    std::vector<IrrigationEvent> list;
    for (int k = 0; k < 16; ++k) {
        list.push_back(irrigation(
            {{91150 + k, k == 15 ? "IR012" : "IR004", 10.0f + static_cast<float>(k)}})[0]);
    }
    Editors r;
    // One answer for the page, then the command.
    const Session& a = r.entirr(list, 'R', "\nq\n");
    EXPECT_EQ(a.count("There are more entries"), 1);
    const std::string bar = box("\xB3");
    // The cells must be 3, 6, 13 and 26 columns wide to meet the junctions drawn by the rule
    // below.
    const auto row = [&](const std::string& a1, const std::string& a2, const std::string& a3,
                         const std::string& a4) {
        return "         " + bar + a1 + bar + a2 + bar + a3 + bar + a4 + bar;
    };
    // The three arguments are the left end, the inner junction and the right end, so one function
    // draws the top, middle and bottom lines.
    const auto rule = [&](const char* l, const char* x, const char* rr) {
        return "         " + box(l) + box(std::string(3, '\xC4').c_str()) + box(x) +
               box(std::string(6, '\xC4').c_str()) + box(x) + box(std::string(13, '\xC4').c_str()) +
               box(x) + box(std::string(26, '\xC4').c_str()) + box(rr);
    };
    const std::vector<std::string> head = {
        "          INTERACTIVE DATA ENTRY FOR IRRIGATION",
        "          =====================================",
        rule("\xDA", "\xC2", "\xBF"),
        row(" # ", " Date ", " Amount (mm) ", fortio::padTo(" Irrigation Type", 26)),
        rule("\xC3", "\xC5", "\xB4"),
    };
    // The first page: 15 rows, the closing line and the notice.
    const std::string text = a.out.str();
    const size_t page2 = text.rfind("\x1b[2J");
    // A session without answers serves only as a parser here: it is given the text before the last
    // clearing, so its screen() returns page one in the same form as the real session returns page
    // two.
    Session first("");
    first.out << text.substr(0, page2);
    // The cursor-home sequence follows the clearing sequence on the same line, so it appears as
    // the first line of each page.
    std::vector<std::string> expected1 = {" \x1b[0;0H"};
    expected1.insert(expected1.end(), head.begin(), head.end());
    // For k = 0 the cells are " 1 ", "91150 " and "     10.0" followed by four blanks, which gives
    // the widths 3, 6 and 13.
    for (int k = 0; k < 15; ++k) {
        expected1.push_back(row(fortio::fmt("(I2)", k + 1) + " ", std::to_string(91150 + k) + " ",
                                fortio::fmt("(F9.1)", 10.0f + static_cast<float>(k)) + "    ",
                                fortio::padTo(" Sprinkler, mm", 26)));
    }
    expected1.push_back(rule("\xC0", "\xC1", "\xD9"));
    expected1.push_back("");
    // (The blank after it begins the clearing of the next page.)
    expected1.push_back("               There are more entries .. Press any key .. ");
    EXPECT_EQ(first.screen(), expected1);
    // The second page: the head again and event 16 (an operation without a
    // name), then the command prompt with the ENTER symbol.
    std::vector<std::string> expected2 = {" \x1b[0;0H"};
    expected2.insert(expected2.end(), head.begin(), head.end());
    expected2.push_back(row("16 ", "91165 ", "     25.0    ", std::string(26, ' ')));
    expected2.push_back(rule("\xC0", "\xC1", "\xD9"));
    expected2.push_back("");
    // The irrigation prompt draws the ENTER symbol without the leading triangle that the residue
    // prompt has, so the two expected prompts cannot share one string.
    expected2.push_back("         (E)dit, (A)dd an event, (D)elete, (Q)uit (" +
                        box("\xC4\xC4\xD9") + " = Done) ");
    EXPECT_EQ(a.screen(), expected2);

    // Fifteen events fit one page: no page answer is read.
    list.pop_back();
    EXPECT_EQ(r.entirr(list, 'R', "q\n").count("There are more entries"), 0);
}

TEST(EventScreens, ResidueListWithTheTriangleEnterSymbol) {
    auto list = residue({{91120, "RE001", 1500}, {91140, "RE003", 2500}, {91150, "RE007", 10}});
    Editors r;
    const Session& a = r.entres(list, 'R', "q\n");
    const std::string bar = box("\xB3");
    // These are the widths of the nine columns in characters, without the bars. The cells given to
    // row must match them, because row does not pad.
    const std::vector<size_t> widths = {3, 6, 8, 7, 18, 10, 5, 5, 5};
    const auto rule = [&](char l, char x, char rr) {
        // The line is put together as single-byte codes and converted once at the end, so the
        // widths can be counted in bytes while it is built.
        std::string codes(1, l);
        for (size_t k = 0; k < widths.size(); ++k) {
            // Junctions go between columns only, so nine columns give eight of them, with the two
            // end pieces added outside the loop.
            if (k) codes += x;
            codes += std::string(widths[k], '\xC4');
        }
        return " " + box((codes + rr).c_str());
    };
    const auto row = [&](std::vector<std::string> cells) {
        std::string l = " " + bar;
        for (const std::string& c : cells) l += c + bar;
        return l;
    };
    const std::vector<std::string> expected = {
        " \x1b[0;0H",
        "          INTERACTIVE DATA ENTRY FOR RESIDUE",
        "          ==================================",
        rule('\xDA', '\xC2', '\xBF'),
        row({" # ", " Date ", " Amount ", " Depth ", " Residue Material ", " Incorp.% ", "   N%",
             "   P%", "   K%"}),
        row({"   ", "      ", "  Kg/Ha ", "    cm ", std::string(18, ' '), std::string(10, ' '),
             "     ", "     ", "     "}),
        rule('\xC3', '\xC5', '\xB4'),
        row({" 1 ", "91120 ", " 1500.0 ", "  15.0 ", " Crop residue     ", " 100.0    ", "  0.8",
             "  0.2", "  0.0"}),
        row({" 2 ", "91140 ", " 2500.0 ", "  15.0 ", " Barnyard manure  ", " 100.0    ", "  0.8",
             "  0.2", "  0.0"}),
        // A type number without a name shows blanks.
        row({" 3 ", "91150 ", "   10.0 ", "  15.0 ", std::string(18, ' '), " 100.0    ", "  0.8",
             "  0.2", "  0.0"}),
        rule('\xC0', '\xC1', '\xD9'),
        "",
        "         (E)dit, (A)dd an event, (D)elete, (Q)uit (" + box("\x11\xC4\xC4\xD9") +
            " = Done) ",
    };
    EXPECT_EQ(a.screen(), expected);
}

// ---------------------------------------------------------------------------
// Commands and the two orders.

TEST(EventCommands, ManagementWithoutAListShowsItAndTakesOneAnswer) {
    struct Case {
        char letter;
        bool editable;
    };
    // Fertilizer R D; irrigation D R P W; residue R D.
    for (const Case& c :
         {Case{'A', false}, Case{'N', false}, Case{'F', false}, Case{'R', true}, Case{'D', true}}) {
        auto list = fertilizer({{91146, "FE005", "AP002", 20, 10}});
        Editors r;
        // Not editable: "e" is the one answer read.
        Session& a = r.entfer(list, c.letter, c.editable ? "q\n" : "e\n");
        EXPECT_EQ(a.count("This option is not available for the current N-fertilizer\n"
                          "         management selection.  Please change selection first.\n"),
                  c.editable ? 0 : 1)
            << c.letter;
        EXPECT_EQ(a.count("Urea"), 1) << c.letter;  // the list is shown
    }
    // The four letters that allow editing are D, R, P and W; the other three show the notice. The
    // same "q" fits both kinds: it is the quit command in one and the single key the notice waits
    // for in the other.
    for (const char IRRIG : std::string("NARDPWF")) {
        auto list = irrigation({{91150, "IR004", 25}});
        Editors r;
        const bool editable = std::string("DRPW").find(IRRIG) != std::string::npos;
        Session& a = r.entirr(list, IRRIG, "q\n");
        EXPECT_EQ(a.count("This option is not available for the current irrigation\n"),
                  editable ? 0 : 1)
            << IRRIG;
    }
    for (const char RESID : std::string("NARD")) {
        auto list = residue({{91150, "RE005", 25}});
        Editors r;
        bool command = false;
        const bool editable = RESID == 'R' || RESID == 'D';
        // For a management that cannot be edited the answer is "a", which would add an event if it
        // were taken as a command. The list size checked at the end shows that it is not.
        Session& a = r.entres(list, RESID, editable ? "q\n" : "a\n", &command);
        EXPECT_EQ(a.count("This option is not available for the current Residue\n"),
                  editable ? 0 : 1)
            << RESID;
        EXPECT_EQ(command, editable) << RESID;
        EXPECT_EQ(list.size(), 1u);
    }
}

TEST(EventCommands, DeletingEntryTwoOfThreeInBothOrders) {
    struct Case {
        const char* answer;
        bool deleted;
    };
    // The answer is cut to a whole number, so 2.4 deletes entry 2 and 0.3 becomes 0, which is no
    // entry. The edit command is stricter and turns down 1.5. A refused answer leads back to the
    // command prompt, so "q" follows in each case.
    const Case cases[] = {{"2", true},  {"2.4", true}, {"0", false},   {"4", false},
                          {"x", false}, {"", false},   {"0.3", false}, {"-1", false}};
    for (const Case& c : cases) {
        Editors r;
        auto irr = irrigation({{91150, "IR001", 25}, {91175, "IR001", 30}, {91200, "IR004", 20}});
        r.entirr(irr, 'R', "d\n" + std::string(c.answer) + "\nq\n");
        const std::vector<int32_t> kept = {91150, 91175, 91200}, left = {91150, 91200};
        EXPECT_EQ(irrigationDates(irr), c.deleted ? left : kept) << c.answer;
        if (c.deleted) {
            // Without the 30 of entry 2 the total is 25 + 20 = 45, from two applications.
            EXPECT_FLOAT_EQ(r.total, 45);
            EXPECT_EQ(r.applications, 2);
        }
        // The dates are deliberately out of order. A residue list that was sorted would start with
        // 91120, and entry 2 would then be a different event.
        auto res = residue({{91140, "RE001", 1500}, {91120, "RE002", 2500}, {91130, "RE003", 500}});
        r.entres(res, 'R', "d\n" + std::string(c.answer) + "\nq\n");
        // Entry order is kept: the former third event is second.
        const std::vector<int32_t> keptR = {91140, 91120, 91130}, leftR = {91140, 91130};
        EXPECT_EQ(residueDates(res), c.deleted ? leftR : keptR) << c.answer;
        if (c.deleted) {
            EXPECT_EQ(res[1].type, 3);
            EXPECT_FLOAT_EQ(r.total, 2000);
        }
    }
}

TEST(EventCommands, AddingKeepsTheDateOrderOrTheEntryOrder) {
    Editors r;
    auto fert = fertilizer({{91146, "FE005", "AP002", 20, 10}, {91180, "FE001", "AP001", 15, 5}});
    // Date, amount, depth, material, method.
    r.entfer(fert, 'R', "a\n91120\n50\n5\n5\n2\nq\n");
    EXPECT_EQ(fertilizerDates(fert), (std::vector<int32_t>{91120, 91146, 91180}));
    EXPECT_EQ(fert[0].material, 5);
    EXPECT_EQ(fert[0].method, 2);
    EXPECT_FLOAT_EQ(fert[0].e.FAMN, 50);
    EXPECT_FLOAT_EQ(r.total, 85);
    EXPECT_EQ(fertilizerList(fert)[0].FMCD, "FE005");

    auto res = residue({{91140, "RE001", 1500}});
    // Date, amount, depth, type, incorporation, N, P, K.
    r.entres(res, 'R', "a\n91120\n300\n10\n2\n50\n1.5\n\n\nq\n");
    EXPECT_EQ(residueDates(res), (std::vector<int32_t>{91140, 91120}));
    EXPECT_EQ(res[1].type, 2);
    EXPECT_FLOAT_EQ(res[1].e.RESN, 1.5f);
    EXPECT_FLOAT_EQ(res[1].e.RINP, 50);
    EXPECT_FLOAT_EQ(r.total, 1800);
    // An event given the date 999999 is dropped, added or edited.
    r.entres(res, 'D', "a\n999999\n1\n1\n1\n\n\n\n\nq\n");
    EXPECT_EQ(res.size(), 2u);
    EXPECT_FLOAT_EQ(r.total, 1800);
    // Editing entry 1 to 999999 removes the 1500 event of 91140, so the event of 91120 with 300 is
    // left.
    r.entres(res, 'D', "e\n1\n999999\n\n\n\n\n\n\n\nq\n");
    EXPECT_EQ(residueDates(res), (std::vector<int32_t>{91120}));
    EXPECT_FLOAT_EQ(r.total, 300);
    // In YYDDD dates it is no date.
    r.entres(res, 'R', "e\n1\n999999\n91200\n\n\n\n\n\n\n\nq\n");
    EXPECT_EQ(residueDates(res), (std::vector<int32_t>{91200}));
}

TEST(EventCommands, AddingToAFullListIsRefused) {
    Editors r;
    std::vector<IrrigationEvent> irr(150, irrigation({{91150, "IR001", 1}})[0]);
    // In run mode I the 150 events take ten pages: an answer for each break.
    const std::string pages(9, '\n');
    // After the refusal the whole list is shown again, so the nine page answers are needed a
    // second time before "q" reaches the command prompt.
    Session& a = r.entirr(irr, 'R', pages + "a\n" + pages + "q\n");
    EXPECT_EQ(a.count("\n         The list is full (150 events): delete an event before adding "
                      "one.\n         (E)dit"),
              1);
    EXPECT_EQ(irr.size(), 150u);
    std::vector<FertilizerEvent> fert(25, fertilizer({{91146, "FE005", "AP002", 2, 1}})[0]);
    // Twenty-five fertilizer events take two pages, hence one empty answer before each command.
    // The ten residue events below need none, and their "A" shows that capital letters work as
    // commands.
    EXPECT_EQ(r.entfer(fert, 'R', "\na\n\nq\n").count("The list is full (25 events)"), 1);
    EXPECT_EQ(fert.size(), 25u);
    std::vector<ResidueEvent> res(10, residue({{91140, "RE001", 1}})[0]);
    EXPECT_EQ(r.entres(res, 'R', "A\nq\n").count("The list is full (10 events)"), 1);
    EXPECT_EQ(res.size(), 10u);
    // One event fewer takes one more.
    res.pop_back();
    // This is the boundary from the other side: nine events are below the limit of ten, so the add
    // goes through. Amount and depth may be left empty, but a new event must be given a type, here
    // 1.
    r.entres(res, 'R', "a\n91150\n\n\n1\n\n\n\n\nq\n");
    EXPECT_EQ(res.size(), 10u);
}

TEST(EventCommands, EntryNumberToEdit) {
    for (const char* answer : {"0", "3", "x", "", "1.5", "-1"}) {
        Editors r;
        auto irr = irrigation({{91150, "IR001", 25}, {91175, "IR001", 30}});
        // A number that is no entry shows the editor again: no field is asked.
        Session& a = r.entirr(irr, 'R', "e\n" + std::string(answer) + "\nq\n");
        EXPECT_EQ(a.count("Irrigation amount"), 0) << answer;
        // The heading appears once before the command and once after the refused number. A count
        // of 1 would mean that the list was not shown again.
        EXPECT_EQ(a.count("INTERACTIVE DATA ENTRY"), 2) << answer;
    }
    Editors r;
    auto irr = irrigation({{91150, "IR001", 25}, {91175, "IR001", 30}});
    // Editing entry 1 to a later date moves it after entry 2.
    r.entirr(irr, 'R', "e\n   2 \n91190\n35\n\nq\n");
    EXPECT_EQ(irrigationDates(irr), (std::vector<int32_t>{91150, 91190}));
    // The empty answer after the date is refused, since an irrigation amount has to be typed, and
    // 25 answers the repeated question. The last empty answer keeps the type.
    r.entirr(irr, 'R', "E\n1\n91200\n\n25\n\nq\n");
    EXPECT_EQ(irrigationDates(irr), (std::vector<int32_t>{91190, 91200}));
}

// ---------------------------------------------------------------------------
// The fields.

TEST(EventFields, DatesWhenAddingAndWhenEditing) {
    struct Case {
        char management;
        bool adding;
        const char* answers;  // up to an accepted date (or the next field)
        int32_t date;
        int errors;
    };
    // Leap years count: 88366 is a date and 88367 is not, and day 000 is refused as in 85000. When
    // editing, an unreadable, negative or seven-digit answer silently keeps the date, while a
    // number of ordinary size that is no date, such as 85400, brings the error and the question
    // again.
    const Case cases[] = {
        {'R', true, "85120\n", 85120, 0},
        {'R', true, "88367\n88366\n", 88366, 1},
        {'R', true, "85400\n250100\n85120\n", 85120, 2},
        // A three-digit year does not fit the model input file's date field.
        {'R', true, "150100\n99365\n", 99365, 1},
        {'R', true, "\nx\n-1\n1000000\n85000\n85001\n", 85001, 5},
        {'R', true, "85120.4\n", 85120, 0},
        {'D', true, "0\n", 0, 0},
        // Days the model input file's date field cannot hold are refused.
        {'D', true, "\n-0.5\n100000\n999999\n99999\n", 99999, 4},
        {'D', true, "400\n", 400, 0},
        {'R', false, "\n", 91150, 0},  // an empty answer keeps the date
        {'R', false, "x\n", 91150, 0},
        {'R', false, "-5\n", 91150, 0},
        {'R', false, "1000000\n", 91150, 0},
        {'R', false, "85400\n85120\n", 85120, 1},  // a number that is no date is asked again
        {'R', false, "91200\n", 91200, 0},
        {'D', false, "45\n", 45, 0},
        {'D', false, "\n", 91150, 0},
    };
    for (const Case& c : cases) {
        const std::string trace =
            std::string(1, c.management) + (c.adding ? " add " : " edit ") + c.answers;
        // Irrigation: the amount (20) and the type (1) follow.
        {
            Editors r;
            auto irr = irrigation({{91150, "IR001", 25}});
            // The amount 20 marks the event that was added or edited, because the starting event
            // has 25. Sorting may put it on either side of the other one.
            r.entirr(irr, c.management,
                     std::string(c.adding ? "a\n" : "e\n1\n") + c.answers + "20\n1\nq\n");
            EXPECT_EQ(irr.size(), c.adding ? 2u : 1u);
            // The list is sorted: the event is found by its amount.
            int32_t date = -1;
            for (const auto& i : irr) {
                if (i.e.IRVAL == 20.0f) date = i.e.IDATE;
            }
            EXPECT_EQ(date, c.date) << "irrigation " << trace;
            EXPECT_EQ(r.session->count("ERROR! Values are out of range"), c.errors) << trace;
        }
        // Residue: amount, depth, type, incorporation, N, P, K follow.
        {
            Editors r;
            // (999999 is taken: the residue editor drops the event, below.)
            const int errors = c.errors - (c.management == 'D' && c.date == 99999 ? 1 : 0);
            const std::string answers = c.management == 'D' && c.date == 99999
                                            ? "\n-0.5\n100000\n99999\n"
                                            : std::string(c.answers);
            auto again = residue({{91150, "RE001", 25}});
            r.entres(again, c.management,
                     std::string(c.adding ? "a\n" : "e\n1\n") + answers + "\n\n1\n\n\n\n\nq\n");
            EXPECT_EQ(again.size(), c.adding ? 2u : 1u) << "residue " << trace;
            // Residues keep entry order, so the last event is the new one after an add and the
            // only one after an edit. No search by amount is needed.
            EXPECT_EQ(again.back().e.RDATE, c.date) << "residue " << trace;
            EXPECT_EQ(r.session->count("ERROR! Values are out of range"), errors) << trace;
        }
    }
    // The date questions of the two modes.
    Editors r;
    auto fert = fertilizer({{91146, "FE005", "AP002", 20, 10}});
    Session& a = r.entfer(fert, 'R', "e\n1\n\n\n\n\n\nq\n");
    EXPECT_EQ(a.count("\n         Fertilizer application date [YRDOY] ===>  91146\n"
                      "         New application date ?              --->  "),
              1);
    // In this mode dates are plain day numbers, so 30 sorts before 40. The question also shows no
    // current value when an event is being added.
    auto dap = fertilizer({{40, "FE005", "AP002", 20, 10}});
    Session& b = r.entfer(dap, 'D', "a\n30\n\n\n1\n1\nq\n");
    EXPECT_EQ(b.count("\n         Fertilizer application day [DAP]\n"
                      "         New application date ?   --->  "),
              1);
    EXPECT_EQ(fertilizerDates(dap), (std::vector<int32_t>{30, 40}));
}

TEST(EventFields, AmountsAndTypesByEditor) {
    // The type is the operation for irrigation and the material for fertilizer. The number of
    // errors is also the number of extra answers each string needs, because a refused field is
    // asked again at once.
    struct Case {
        const char* editor;
        const char* answers;  // the fields after the date
        float amount;
        int32_t type;
        int errors;
    };
    // Editing event 1 (amount 25 or 1500, type 4 or 1), keeping the date.
    const Case cases[] = {
        // Irrigation: amount, type.  An empty amount is refused.
        {"irr", "\n30\n\n", 30, 4, 1},
        {"irr", "999\n\n", 999, 4, 0},
        {"irr", "999.5\n-1\nx\n0\n\n", 0, 4, 3},
        {"irr", "10\n12\n", 10, 12, 0},  // 11-17 are taken without a name
        {"irr", "10\n18\n0\n0.3\n1\n", 10, 1, 3},
        {"irr", "10\nx\n", 10, 4, 0},
        // Fertilizer: amount, depth, material, method; empty answers keep.
        {"fer", "\n\n\n\n", 25, 4, 0},
        {"fer", "1000\n\n\n\n", 1000, 4, 0},
        {"fer", "1000.5\n40\n\n\n\n", 40, 4, 1},
        {"fer", "x\n\n17\n\n", 25, 17, 0},
        {"fer", "\n\n18\n1\n\n", 25, 1, 1},
        // Residue: amount, depth, type, incorporation, N, P, K.
        {"res", "10000\n\n\n\n\n\n\n", 10000, 1, 0},
        {"res", "10000.5\n\n\n\n\n\n\n\n", 1500, 1, 1},
        {"res", "\n\n\n\n\n\n\n", 1500, 1, 0},
        {"res", "\n\n5\n0\n4\n\n\n\n\n", 1500, 4, 2},
        {"res", "\n201\n\n\n101\n\n\n\n\n", 1500, 1, 2},
    };
    for (const Case& c : cases) {
        Editors r;
        const std::string editor = c.editor;
        float amount = 0;
        int32_t type = 0;
        if (editor == "irr") {
            auto l = irrigation({{91150, "IR004", 25}});
            // The prefix opens event 1 and keeps its date with an empty answer, so the case's own
            // answers start at the amount.
            r.entirr(l, 'R', "e\n1\n\n" + std::string(c.answers) + "q\n");
            amount = l[0].e.IRVAL;
            // A missing number becomes -1, which no case expects, so it shows as a failed
            // comparison instead of an exception.
            type = l[0].operation.value_or(-1);
        } else if (editor == "fer") {
            auto l = fertilizer({{91146, "FE004", "AP002", 25, 10}});
            r.entfer(l, 'R', "e\n1\n\n" + std::string(c.answers) + "q\n");
            amount = l[0].e.FAMN;
            type = l[0].material.value_or(-1);
        } else {
            auto l = residue({{91150, "RE001", 1500}});
            r.entres(l, 'R', "e\n1\n\n" + std::string(c.answers) + "q\n");
            amount = l[0].e.RAMT;
            type = l[0].type.value_or(-1);
        }
        // Exact comparison of floats works because each amount is a whole number that a float
        // holds without rounding.
        EXPECT_EQ(amount, c.amount) << c.editor << " " << c.answers;
        EXPECT_EQ(type, c.type) << c.editor << " " << c.answers;
        EXPECT_EQ(r.session->count("ERROR! Values are out of range"), c.errors)
            << c.editor << " " << c.answers;
    }
    // A new event has no type yet: an empty answer is refused, and the list
    // is written again.
    Editors r;
    auto res = residue({});
    Session& a = r.entres(res, 'R', "a\n91150\n\n\n\n3\n\n\n\n\nq\n");
    EXPECT_EQ(res[0].type, 3);
    // The type list is written once for the first question and once after the refusal. The added
    // event has type 3, so the event table itself does not add to this count.
    EXPECT_EQ(a.count("Crop residue"), 2);
    EXPECT_EQ(a.count("         ERROR! Values are out of range\n\n"), 1);
    auto irr = irrigation({});
    r.entirr(irr, 'R', "a\n91150\n10\n\n4\nq\n");
    EXPECT_EQ(irr[0].operation, 4);
    EXPECT_EQ(r.session->count("ERROR! Values are out of range"), 1);
    // A code that could not be read keeps its code through an edit that
    // leaves it, and takes the number picked.
    auto odd = fertilizer({{91146, "FE0XY", "AP002", 25, 10}});
    Session& b = r.entfer(odd, 'R', "e\n1\n\n\n\n\n\nq\n");
    // The question shows the last two characters of the unread code where a number would stand.
    EXPECT_EQ(b.count("Fertilizer type selected ===> XY"), 1);
    EXPECT_EQ(fertilizerList(odd)[0].FMCD, "FE0XY");
    r.entfer(odd, 'R', "e\n1\n\n\n\n5\n\nq\n");
    EXPECT_EQ(fertilizerList(odd)[0].FMCD, "FE005");
}

TEST(EventFields, IrrigationTotalsCountTheWaterApplications) {
    Editors r;
    // Only operations 1 and 4 add to the totals here: 25 + 30 + 20 = 75 from three applications.
    // The 5 of IR006 and the 40 of IR012 are left out, and so are the two events with amount 0.
    auto irr = irrigation({{91150, "IR001", 25},
                           {91175, "IR001", 30},
                           {91190, "IR007", 0},
                           {91200, "IR004", 20},
                           {91210, "IR006", 5},
                           {91220, "IR012", 40},
                           {91230, "IR005", 0}});
    // Any change recomputes the totals: an edit that keeps everything.
    r.entirr(irr, 'R', "e\n1\n\n25\n\nq\n");
    EXPECT_FLOAT_EQ(r.total, 75);
    EXPECT_EQ(r.applications, 3);
    // Events that do not count towards the total still keep their place and code in the list
    // written back.
    EXPECT_EQ(irrigationList(irr)[3].IROP, "IR004");
    EXPECT_EQ(irrigationList(irr)[5].IROP, "IR012");
}

TEST(EventFields, WithoutAScreenTheAnswersAreStillRead) {
    Editors r;
    auto irr = irrigation({{91150, "IR001", 25}});
    // The new event of 91140 sorts ahead of the one of 91150, so deleting entry 2 removes the
    // original. The remaining operation 2 proves that it is the added event that is left.
    Session& a = r.entirr(irr, 'R', "a\n91140\n15\n2\nd\n2\nq\n", 'N');
    EXPECT_EQ(a.out.str(), "");
    EXPECT_EQ(irrigationDates(irr), (std::vector<int32_t>{91140}));
    EXPECT_EQ(irr[0].operation, 2);
}

TEST(EventFields, DisplayLimit) {
    for (const char* key : {"ENTIRR", "ENTFER", "ENTRES"}) {
        std::string answers;
        // Entry 9 does not exist in a list of one, so each round shows the editor again without
        // changing anything. Twenty-five rounds are enough to reach the limit on displays before
        // "q" is read.
        for (int k = 0; k < 25; ++k) answers += "e\n9\n";
        // The key is copied into a string so that the comparisons below compare text and not
        // pointers.
        const std::string k = key;
        EXPECT_KEYED(
            {
                Editors r;
                auto irr = irrigation({{91150, "IR001", 25}});
                auto fert = fertilizer({{91146, "FE005", "AP002", 20, 10}});
                auto res = residue({{91150, "RE001", 25}});
                Session a(answers + "q\n");
                float total = 0;
                int32_t n = 0;
                if (k == "ENTIRR") ENTIRR(a.con, 'I', 'R', irr, total, n);
                if (k == "ENTFER") ENTFER(a.con, 'N', 'R', fert, total);
                if (k == "ENTRES") ENTRES(a.con, 'I', 'R', res, total);
            },
            "Error key: " + k + "\n")
            << key;
    }
}
