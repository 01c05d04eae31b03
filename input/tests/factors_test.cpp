// The factor readers of the experiment details file: for each reader, rows
// of small FILEX snippets with the state they give or the keyed error they
// stop with (its message, line and key).
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/factors.hpp"
#include "testdir.hpp"

using namespace input;
using inputtest::cols;

namespace {

// Right-justifies a text in `width` columns.
std::string rj(const std::string& text, size_t width = 5) {
    // A text that already fills the width comes back unchanged, which also keeps the unsigned
    // subtraction from wrapping. With the default width, "30." becomes two blanks and "30."; a
    // longer text would run on into the columns after its field.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Lines of an event section: the level in 1-3, then texts at columns.
std::string row(int level, std::initializer_list<std::pair<int, std::string>> fields) {
    // The level takes three columns, so level 1 is written as two blanks and "1", and the next
    // field can start at column 4.
    std::string line = cols({{1, rj(std::to_string(level), 3)}});
    // The line so far goes back in as the text at column 1 and one more field is set at its
    // column, so the fields are listed from left to right.
    for (const auto& [col, text] : fields) line = cols({{1, line}, {col, text}});
    return line + "\n";
}

// One row of a table. An empty `error` means that the reader must return and `check` looks at the
// state; otherwise the reader must stop and `check` is not called, which is why those rows pass
// nullptr. A row with neither would call an empty function and throw.
struct Case {
    const char* what;
    std::string text;  // the FILEX
    // The level handed to the reader, which need not occur in `text`; several rows ask for an
    // absent one or for 0.
    int32_t level;
    std::function<void(const ExpState&)> check;  // for a state
    // A regular expression. "(.|\n)*" lets it run across line ends from the message to the key,
    // and "Line: +3" means "Line:", one or more blanks, then 3, not a plus sign.
    std::string error;                           // else: the keyed error's pattern
};

// Shared driver for the tests below. Each test builds its FILEX texts, wraps one reader in a
// `call` lambda that sets the control switches first, and may run further tables after changing
// variables that the lambda holds by reference.
class Factors : public inputtest::DataDirTest {
  protected:
    // Runs each row: `call` reads the FILEX (open on unit 16) into a state
    // prepared by `prepare`.
    void runCases(const std::vector<Case>& cases,
                  const std::function<void(fortio::Units&, int32_t, ExpState&)>& call,
                  const std::function<void(ExpState&)>& prepare = nullptr) {
        // In this style gtest starts the test program again for a death test's child instead of
        // just forking. The child runs the test from its beginning up to the statement in
        // question, so the set-up before it has to be repeatable.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        for (const Case& c : cases) {
            // The tables share this loop, so without the trace a failure would not tell which row
            // it belongs to.
            SCOPED_TRACE(c.what);
            write("TEST.SBX", c.text);
            // State and units are made anew for each row, so nothing read by one row, nor a unit
            // left open, can reach the next.
            ExpState s;
            if (prepare) prepare(s);
            fortio::Units units;
            // A failed open leaves runCases at once, so the remaining rows of the table are not
            // run either.
            ASSERT_EQ(units.open(kFilexUnit, "TEST.SBX", fortio::OpenStatus::Old), fortio::kOk);
            if (c.error.empty()) {
                call(units, c.level, s);
                // This holds for rows that read nothing as well, such as level 0 with an empty
                // file.
                EXPECT_EQ(units.position(kFilexUnit), 0);  // rewound for the next reader
                c.check(s);
            } else {
                EXPECT_KEYED(call(units, c.level, s), c.error);
            }
        }
    }
};

const std::string kFieldHead =
    "*FIELDS\n@L ID_FIELD WSTA....  FLSA  FLOB  FLDT  FLDD  FLDS  FLST SLTX  SLDP  ID_SOIL\n";
// The defaults stand for a plain field: FLSA 0 and FLDS 0. Station and soil have no default
// because the rows on blank and missing codes vary them.
std::string fieldLine(int level, const std::string& wsta, const std::string& soil,
                      const std::string& flsa = "0.0", const std::string& flds = "0.") {
    return row(level, {{4, "VRKL0001"},
                       {13, wsta},
                       {22, rj(flsa)},
                       {28, rj("0.")},
                       {34, "DR000"},
                       {40, rj("0.")},
                       {46, rj(flds)},
                       {52, "00000"},
                       {58, "SL"},
                       {64, rj("180.")},
                       {70, soil}});
}
const std::string kSlasHead =
    "@L ...........XCRD ...........YCRD .....ELEV .............AREA .SLEN .FLWR .SLAS\n";
// Area, slope length and the width ratio are the inputs of the length rule and so can be varied;
// coordinates, elevation and SLAS are fixed values that a check can look for.
std::string layoutLine(int level, const std::string& area, const std::string& slen,
                       const std::string& flwr) {
    return row(level, {{4, rj("1.5", 15)},
                       {20, rj("2.5", 15)},
                       {36, rj("120.", 9)},
                       {46, rj(area, 17)},
                       {64, rj(slen)},
                       {70, rj(flwr)},
                       {76, rj("5.0")}});
}

}  // namespace

TEST_F(Factors, Field) {
    // Level 2 differs from level 1 in every argument, with a lower-case station, a negative FLSA
    // and a real FLDS, so a reader that took the first line would be caught.
    const std::string two = kFieldHead + fieldLine(1, "VRKL", "VRKL910001") +
                            fieldLine(2, "kbfa0101", "KBFA920002", "-3.0", "12.");
    const std::vector<Case> cases = {
        {"first line only: area, width and length from their rules", two, 2,
         [](const ExpState& s) {
             EXPECT_EQ(s.field.WSTA, "KBFA0101");  // upper-cased
             EXPECT_EQ(s.field.ID_SOIL, "KBFA920002");
             // The file has -3.0, so a negative FLSA is set to 0 instead of stopping the run.
             EXPECT_EQ(s.field.FLSA, 0.0f);
             EXPECT_EQ(s.field.FLDS, 12.0f);
             // Without a layout block, area and width ratio both fall back to 1, and the length
             // follows from them: sqrt(1 * 1 * 10000) = 100.
             EXPECT_EQ(s.field.AREA, 1.0f);
             EXPECT_EQ(s.field.FLWR, 1.0f);
             EXPECT_EQ(s.field.SLEN, 100.0f);
         },
         ""},
        {"the second line after the SLAS header",
         two + kSlasHead + layoutLine(1, "400.", "0.", "0.") + layoutLine(2, "9.", "-99.", "4.0"),
         2,
         [](const ExpState& s) {
             // FLDS comes from the first block and must survive the reading of the second.
             EXPECT_EQ(s.field.FLDS, 12.0f);
             EXPECT_EQ(s.field.XCRD, 1.5f);
             EXPECT_EQ(s.field.ELEV, 120.0f);
             // Level 1 has 400 here, so 9 shows that the layout line is matched by level too and
             // not taken as the first one after the header.
             EXPECT_EQ(s.field.AREA, 9.0f);
             EXPECT_EQ(s.field.FLWR, 4.0f);
             EXPECT_FLOAT_EQ(s.field.SLEN, 600.0f);  // sqrt(9 * 4 * 10000)
             EXPECT_EQ(s.field.SLAS, 5.0f);
         },
         ""},
        {"FLDS 0 becomes 100", kFieldHead + fieldLine(1, "VRKL", "VRKL910001"), 1,
         [](const ExpState& s) { EXPECT_EQ(s.field.FLDS, 100.0f); }, ""},
        {"no section", "*CULTIVARS\n", 1, nullptr, "no \\*FIELDS section(.|\n)*IPFLD"},
        {"no level", two, 3, nullptr, "field level is not(.|\n)*Line: +4 +Error key: IPFLD"},
        {"level 0 is searched too", two, 0, nullptr, "Error key: IPFLD"},
        {"layout line missing", two + kSlasHead + layoutLine(1, "1.", "1.", "1."), 2, nullptr,
         "field level is not(.|\n)*Line: +6 +Error key: IPFLD"},
        {"blank station", kFieldHead + fieldLine(1, "    ", "VRKL910001"), 1, nullptr,
         "no weather station(.|\n)*Line: +3 +Error key: IPFLD"},
        {"blank soil", kFieldHead + fieldLine(1, "VRKL", " "), 1, nullptr,
         "no soil code(.|\n)*Error key: IPFLD"},
        {"neither station nor soil is a keyed error, not a quiet stop",
         kFieldHead + fieldLine(1, "-99", "-99"), 1, nullptr,
         "nothing to simulate(.|\n)*Line: +3 +Error key: IPFLD"},
        {"a value that does not convert", kFieldHead + fieldLine(1, "VRKL", "VRKL1", "1.x"), 1,
         nullptr, "does not convert(.|\n)*Line: +3 +Error key: IPFLD"},
    };
    // The level is passed on as it is and the result goes to `s.field` alone; no control switches
    // need setting for this reader.
    runCases(cases, [](fortio::Units& u, int32_t level, ExpState& s) {
        IPFLD(u, "TEST.SBX", level, s.field);
    });
}

namespace {
const std::string kPlantHead = "*PLANTING DETAILS\n@P PDATE EDATE  PPOP  PPOE  PLME  PLDS\n";
// The defaults pass the checks for crop "SB". The last four fields, 7, 2.5, 12 and 3, are six
// columns wide and adjoin one another; they are written for every crop, which lets the tests show
// when they are read and when they are passed over.
std::string plantLine(int level, const std::string& pdate, const std::string& edate,
                      const std::string& ppop, const std::string& ppoe,
                      const std::string& plrs = "76.", const std::string& pldp = "4.0",
                      const std::string& plwt = "-99.", const std::string& sprl = "0.0") {
    return row(level, {{4, rj(pdate)},
                       {10, rj(edate)},
                       {16, rj(ppop)},
                       {22, rj(ppoe)},
                       {32, "S"},
                       {38, "R"},
                       {40, rj(plrs)},
                       {46, rj("0.")},
                       {52, rj(pldp)},
                       {58, rj(plwt)},
                       {64, rj("-99.")},
                       {70, rj("-99.0")},
                       {76, rj("-99.0")},
                       {82, rj(sprl)},
                       {87, rj("7", 6)},
                       {93, rj("2.5", 6)},
                       {99, rj("12", 6)},
                       {105, rj("3", 6)}});
}
}  // namespace

TEST_F(Factors, Planting) {
    // Level 2 differs from level 1 in its date and in having -99 for PPOE, which must then be
    // filled from the 30.0 of PPOP.
    const std::string ok = kPlantHead + plantLine(1, "91146", "-99", "30.0", "28.5") +
                           plantLine(2, "91150", "-99", "30.0", "-99.");
    // Held by reference in `call`, so the assignments further down change the crop for the tables
    // run after them.
    std::string crop = "SB";
    // The value -99 means missing and is judged field by field: a row spacing of -99 passes where
    // -5 stops the run, and a planting date of 0 stops it unless an emergence date is given. Level
    // 0 returns before the section is looked for, so an empty file will do.
    const std::vector<Case> cases = {
        {"a level", ok, 1,
         [](const ExpState& s) {
             EXPECT_EQ(s.planting.PDATE, 91146);
             EXPECT_EQ(s.planting.EDATE, -99);
             EXPECT_EQ(s.planting.PPOE, 28.5f);
             EXPECT_EQ(s.planting.PLME, 'S');
             EXPECT_EQ(s.planting.PLDS, 'R');
             EXPECT_EQ(s.planting.PLRS, 76.0f);
             // The line does hold 7 in this field, so 0 proves that the reader left it alone for
             // this crop.
             EXPECT_EQ(s.planting.piA, 0);  // only for pineapple
         },
         ""},
        {"missing PPOE takes PPOP", ok, 2,
         [](const ExpState& s) { EXPECT_EQ(s.planting.PPOE, 30.0f); }, ""},
        {"level 0 reads nothing", "", 0,
         [](const ExpState& s) { EXPECT_EQ(s.planting, simframe::MiPlanting{}); }, ""},
        {"no section", "*FIELDS\n", 1, nullptr, "no \\*PLANTING(.|\n)*IPPLNT"},
        {"no level", ok, 3, nullptr, "planting level is not(.|\n)*IPPLNT"},
        {"no date", kPlantHead + plantLine(1, "0", "-99", "30.0", "28.5"), 1, nullptr,
         "neither a planting date(.|\n)*Line: +3 +Error key: IPPLNT"},
        {"an emergence date will do", kPlantHead + plantLine(1, "-99", "91150", "30.0", "28.5"), 1,
         [](const ExpState& s) { EXPECT_EQ(s.planting.EDATE, 91150); }, ""},
        {"population", kPlantHead + plantLine(1, "91146", "-99", "30.0", "1000."), 1, nullptr,
         "PPOE lies outside(.|\n)*IPPLNT"},
        {"row spacing", kPlantHead + plantLine(1, "91146", "-99", "30.0", "28.5", "-5."), 1,
         nullptr, "row spacing(.|\n)*IPPLNT"},
        {"missing row spacing is fine",
         kPlantHead + plantLine(1, "91146", "-99", "30.0", "28.5", "-99."), 1,
         [](const ExpState& s) { EXPECT_EQ(s.planting.PLRS, -99.0f); }, ""},
        {"depth", kPlantHead + plantLine(1, "91146", "-99", "30.0", "28.5", "76.", "0."), 1,
         nullptr, "planting depth(.|\n)*IPPLNT"},
    };
    const auto call = [&crop](fortio::Units& u, int32_t level, ExpState& s) {
        IPPLNT(u, "TEST.SBX", level, crop, s.planting);
    };
    runCases(cases, call);
    crop = "PT";
    // Both checks depend on the crop. The first row has a sprout length of 0.0, which passed above
    // with "SB". The second gives a length of 2.0, so that the weight of 0 is what stops it.
    runCases({{"potato sprout", kPlantHead + plantLine(1, "91146", "-99", "3.0", "3.0"), 1, nullptr,
               "sprout length(.|\n)*IPPLNT"},
              {"potato weight",
               kPlantHead + plantLine(1, "91146", "-99", "3.0", "3.0", "76.", "4.0", "0.", "2.0"),
               1, nullptr, "material weight(.|\n)*IPPLNT"}},
             call);
    crop = "PI";
    // The same fixed trailing fields as before, now expected in the state because the crop is
    // "PI".
    runCases({{"pineapple's four more fields",
               kPlantHead + plantLine(1, "91146", "-99", "3.0", "3.0"), 1,
               [](const ExpState& s) {
                   EXPECT_EQ(s.planting.piA, 7);
                   EXPECT_EQ(s.planting.piB, 2.5f);
                   EXPECT_EQ(s.planting.piC, 12);
                   EXPECT_EQ(s.planting.piD, 3);
               },
               ""}},
             call);
}

namespace {
const std::string kIrrHead = "*IRRIGATION AND WATER MANAGEMENT\n";
// The settings line comes before the events of its level. The four parameters are the ones that
// the level 2 settings below give bad or missing values for.
std::string irrSettings(int level, const std::string& efir = "1.000",
                        const std::string& idep = "30.", const std::string& ioff = "GS000",
                        const std::string& iamt = "10.0") {
    return row(level, {{4, rj(efir)},
                       {10, rj(idep)},
                       {16, rj("50.")},
                       {22, rj("100.")},
                       {28, ioff},
                       {34, "IR001"},
                       {40, rj(iamt)}});
}
// Events have the same level columns as the settings line, so a reader has to tell the two apart
// by order: the first line of a level holds settings, the later ones events.
std::string irrEvent(int level, const std::string& date, const std::string& op,
                     const std::string& value) {
    return row(level, {{4, rj(date)}, {10, op}, {16, rj(value)}, {25, " 0"}});
}
}  // namespace

TEST_F(Factors, Irrigation) {
    // With a start at 91130, the event of 91120 is early. The amount -1.0 on 91200 is accepted and
    // kept, whereas -2 in an error row stops the run. The level 2 settings are all to be
    // corrected: efficiency 0, depth -99, stage "-99" and amount -5.
    const std::string two =
        kIrrHead + irrSettings(1) + irrEvent(1, "91120", "IR001", "25.0") +
        irrEvent(1, "91150", "IR001", "25.0") + irrEvent(1, "91190", "IR007", "20.0") +
        irrEvent(1, "91200", "IR004", "-1.0") + irrSettings(2, "0.", "-99.", "-99  ", "-5.") +
        irrEvent(2, "91160", "IR003", "12.0");
    // Both are held by reference and are not reset between rows; later tables set them to other
    // values, so the order of the tables below matters.
    char IRRIG = 'R';
    int32_t LNSIM = 1;
    std::string many = kIrrHead + irrSettings(1);
    for (int i = 0; i < 151; ++i) many += irrEvent(1, "91150", "IR001", "1.0");
    // The date check looks at the day part, so 91400 is refused as day 400. Operation IR011 is
    // refused, while IR010 is accepted in the later table.
    const std::vector<Case> cases = {
        {"reported dates: an event before the start is left out", two, 1,
         [](const ExpState& s) {
             // Four events stand in the file for this level; the one of 91120 falls before the
             // start at 91130 and is dropped.
             ASSERT_EQ(s.irrigation.size(), 3u);
             EXPECT_EQ(s.irrigation[0], (simframe::MiIrrigation{91150, "IR001", 25.0f, 0}));
             // 007 is kept but is no application, nor is an amount below 0.
             EXPECT_EQ(s.irrigApplications, 1);
             EXPECT_EQ(s.irrigAmount, 25.0f);
             EXPECT_EQ(s.options.WATER, 'N');  // controls of a level are kept
         },
         ""},
        {"settings corrected; the events stop at the next level", two, 2,
         [](const ExpState& s) {
             // Efficiency 0 becomes 1, depth -99 becomes 30, the missing stage becomes "GS000" and
             // the amount -5 becomes 0. The 50 and 100 are taken as read.
             EXPECT_EQ(s.irrigSettings,
                       (simframe::MiIrrigSettings{1.0f, 30, 50, 100, "GS000", "IR001", 0}));
             ASSERT_EQ(s.irrigation.size(), 1u);
             EXPECT_EQ(s.irrigAmount, 12.0f);
         },
         ""},
        {"level 0: defaults, nothing read", "", 0,
         [](const ExpState& s) {
             // Depth and the two fields after it are 0 here, not the 30 that replaces a missing
             // depth in a settings line that was read.
             EXPECT_EQ(s.irrigSettings,
                       (simframe::MiIrrigSettings{1.0f, 0, 0, 0, "GS000", "IR001", 0}));
             EXPECT_TRUE(s.irrigation.empty());
         },
         ""},
        {"no section", "*FIELDS\n", 1, nullptr, "no \\*IRRIGATION(.|\n)*IPIRR"},
        {"no settings line", two, 3, nullptr, "no settings line(.|\n)*Line: +8 +Error key: IPIRR"},
        {"bad date", kIrrHead + irrSettings(1) + irrEvent(1, "91400", "IR001", "1."), 1, nullptr,
         "irrigation date(.|\n)*Line: +3 +Error key: IPIRR"},
        {"bad amount", kIrrHead + irrSettings(1) + irrEvent(1, "91150", "IR001", "-2."), 1, nullptr,
         "IRVAL lies outside(.|\n)*IPIRR"},
        {"bad operation", kIrrHead + irrSettings(1) + irrEvent(1, "91150", "IR011", "2."), 1,
         nullptr, "operation code(.|\n)*Line: +3 +Error key: IPIRR"},
        {"more events than the list holds", many, 1, nullptr,
         "more than 150(.|\n)*Line: +153 +Error key: IPIRR"},
    };
    const auto call = [&](fortio::Units& u, int32_t level, ExpState& s) {
        // Set before the call so that a check can tell a switch the reader turned to 'Y' from one
        // it left alone.
        s.options.WATER = 'N';
        // The start date 91130 is day 130 of year 91; the event dates in this test are chosen
        // around it.
        IPIRR(u, "TEST.SBX", level, 91130, s.options.WATER, IRRIG, LNSIM, s.irrigSettings,
              s.irrigation, s.irrigApplications, s.irrigAmount);
    };
    runCases(cases, call);

    // The applications and their total as the model counts what it applies:
    // the operations that put water on the field (1 to 5), with more than
    // 0.01 mm.
    const struct {
        const char* what;
        const char* op;
        const char* value;
        // Includes the fixed event of 25.0 that is put before each tested one, so 1 means that the
        // tested event was not counted and 2 that it was.
        int32_t applications;
        float amount;
    } counted[] = {
        {"furrow water", "IR001", "25.0", 2, 50.0f},
        {"the last water operation", "IR005", "25.0", 2, 50.0f},
        {"a flood depth", "IR006", "5.0", 1, 25.0f},
        {"a bund height", "IR007", "10.0", 1, 25.0f},
        {"the percolation rate", "IR010", "3.0", 1, 25.0f},
        {"too little to apply", "IR001", "0.01", 1, 25.0f},
        {"just enough", "IR001", "0.02", 2, 25.02f},
    };
    for (const auto& c : counted) {
        // The event under test comes second and both dates lie after the start, so neither can be
        // lost to the date filter.
        const std::string events = kIrrHead + irrSettings(1) +
                                   irrEvent(1, "91150", "IR001", "25.0") +
                                   irrEvent(1, "91160", c.op, c.value);
        runCases({{c.what, events, 1,
                   [&](const ExpState& s) {
                       EXPECT_EQ(s.irrigation.size(), 2u);  // every event is kept
                       EXPECT_EQ(s.irrigApplications, c.applications);
                       // 25.0 plus 0.02 is not exact in a float, hence the comparison with a
                       // tolerance.
                       EXPECT_FLOAT_EQ(s.irrigAmount, c.amount);
                   },
                   ""}},
                 call);
    }

    // Dates as given: the early event stays.  Default controls switch
    // water on and irrigation to reported dates.
    IRRIG = 'D';
    // The same four events as in the first table, but the one of 91120 is no longer held against
    // the start date.
    runCases({{"dates as given", two, 1,
               [](const ExpState& s) { EXPECT_EQ(s.irrigation.size(), 4u); }, ""}},
             call);
    // IRRIG is still 'D' on entry. The reader has to turn it to 'R' before it filters the dates,
    // otherwise the early event would stay and the count would be 4, not 3.
    LNSIM = 0;
    runCases({{"default controls", two, 1,
               [&](const ExpState& s) {
                   EXPECT_EQ(s.options.WATER, 'Y');
                   EXPECT_EQ(IRRIG, 'R');
                   EXPECT_EQ(s.irrigation.size(), 3u);
               },
               ""}},
             call);
}

namespace {
const std::string kFertHead = "*FERTILIZERS (INORGANIC)\n";
std::string fertLine(int level, const std::string& date, const std::string& fmcd,
                     const std::string& facd, const std::string& fdep, const std::string& famn,
                     const std::string& famp = "0.") {
    return row(level, {{4, rj(date)},
                       {10, fmcd},
                       {16, facd},
                       {22, rj(fdep)},
                       {28, rj(famn)},
                       {34, rj(famp)},
                       {40, rj("0.")},
                       {46, rj("0.")},
                       {52, rj("0.")},
                       {58, "-99"}});
}
}  // namespace

TEST_F(Factors, Fertilizer) {
    // The level 2 line stands between lines of level 1, so the reader must go on past a foreign
    // level, whereas irrigation events end at one. Of level 1, the line of 91120 is before the
    // start and is dropped.
    const std::string text = kFertHead + fertLine(1, "91120", "FE001", "AP001", "5.", "10.") +
                             fertLine(2, "91146", "FE005", "AP002", "10.", "20.") +
                             fertLine(1, "91146", "FE005", "AP099", "10.", "20.") +
                             fertLine(1, "91180", "FE001", "AP001", "5.", "15.");
    std::string many = kFertHead;
    for (int i = 0; i < 26; ++i) many += fertLine(1, "91150", "FE001", "AP001", "5.", "1.");
    char PHOSP = 'N';
    int32_t LNSIM = 1;
    // A bad application method is corrected to "AP001", but a material number such as 60 stops the
    // run, as do a negative depth and a negative nitrogen amount.
    const std::vector<Case> cases = {
        {"the lines of the level after the start; a bad method becomes 001", text, 1,
         [](const ExpState& s) {
             ASSERT_EQ(s.fertilizer.size(), 2u);
             EXPECT_EQ(s.fertilizer[0].FACD, "AP001");
             EXPECT_EQ(s.fertilizer[0].FOCD, "-99");
             EXPECT_EQ(s.fertilizer[1].FDATE, 91180);
             // 20 from 91146 and 15 from 91180; the 10 of the early line and the 20 of level 2
             // must not be in the sum.
             EXPECT_EQ(s.fertNitrogen, 35.0f);
             EXPECT_EQ(s.options.NITRO, 'N');
         },
         ""},
        {"level 0", text, 0,
         [](const ExpState& s) {
             EXPECT_TRUE(s.fertilizer.empty());
             EXPECT_EQ(s.management.FERTI, 'R');
         },
         ""},
        {"no section", "*FIELDS\n", 1, nullptr, "no \\*FERTILIZERS(.|\n)*IPFERT"},
        {"date", kFertHead + fertLine(1, "-5", "FE001", "AP001", "5.", "1."), 1, nullptr,
         "fertilizer date(.|\n)*Line: +2 +Error key: IPFERT"},
        {"depth", kFertHead + fertLine(1, "91150", "FE001", "AP001", "-5.", "1."), 1, nullptr,
         "depth FDEP(.|\n)*IPFERT"},
        {"nitrogen", kFertHead + fertLine(1, "91150", "FE001", "AP001", "5.", "-1."), 1, nullptr,
         "nitrogen amount(.|\n)*IPFERT"},
        {"material", kFertHead + fertLine(1, "91150", "FE060", "AP001", "5.", "1."), 1, nullptr,
         "material number(.|\n)*IPFERT"},
        {"phosphorus is not checked without P",
         kFertHead + fertLine(1, "91150", "FE001", "AP001", "5.", "1.", "-7."), 1,
         [](const ExpState& s) { EXPECT_EQ(s.fertilizer.size(), 1u); }, ""},
        {"more than 25", many, 1, nullptr, "more than 25(.|\n)*Line: +27 +Error key: IPFERT"},
    };
    const auto call = [&](fortio::Units& u, int32_t level, ExpState& s) {
        // The reader can change these switches, so they are put back before every row. PHOSP and
        // LNSIM are not reset here but are set between the tables.
        s.options.WATER = s.options.NITRO = 'N';
        s.management.FERTI = 'R';
        IPFERT(u, "TEST.SBX", level, 91130, s.options.WATER, s.options.NITRO, PHOSP,
               s.management.FERTI, LNSIM, s.fertilizer, s.fertNitrogen);
    };
    runCases(cases, call);
    // The first row has the phosphorus amount of -7 that passed above, so the switch alone makes
    // the difference.
    PHOSP = 'Y';
    LNSIM = 0;
    runCases({{"phosphorus with P",
               kFertHead + fertLine(1, "91150", "FE001", "AP001", "5.", "1.", "-7."), 1, nullptr,
               "phosphorus amount(.|\n)*IPFERT"},
              {"default controls switch water and nitrogen on", text, 1,
               [](const ExpState& s) {
                   EXPECT_EQ(s.options.WATER, 'Y');
                   EXPECT_EQ(s.options.NITRO, 'Y');
                   EXPECT_EQ(s.management.FERTI, 'R');
               },
               ""}},
             call);
}

namespace {
const std::string kResHead = "*RESIDUES AND OTHER ORGANIC MATERIALS\n";
// RAMT, RESN, RINP and RDEP vary because the reader corrects or checks them; the third content
// field is fixed as -99 and so must be read as 0 in each line.
std::string resLine(int level, const std::string& date, const std::string& ramt,
                    const std::string& resn, const std::string& rinp, const std::string& rdep) {
    return row(level, {{4, rj(date)},
                       {10, "RE001"},
                       {16, rj(ramt)},
                       {22, rj(resn)},
                       {28, rj("0.20")},
                       {34, rj("-99.")},
                       {40, rj(rinp)},
                       {46, rj(rdep)},
                       {52, "-99"}});
}
}  // namespace

TEST_F(Factors, Residue) {
    // The second line is dated 91130, the start itself, and is kept: the filter drops earlier
    // dates alone. It also carries the values to be corrected.
    const std::string text = kResHead + resLine(1, "91120", "1500", "0.80", "100.", "15.") +
                             resLine(1, "91130", "-5", "-0.8", "0.", "5.") +
                             resLine(1, "91140", "1000", "0.80", "50.", "20.");
    std::string many = kResHead;
    for (int i = 0; i < 11; ++i) many += resLine(1, "91150", "100", "0.8", "100.", "15.");
    int32_t LNSIM = 1;
    const std::vector<Case> cases = {
        {"corrections; the early line is left out", text, 1,
         [](const ExpState& s) {
             ASSERT_EQ(s.residue.size(), 2u);
             // Negative amount and nitrogen content become 0, as does the missing content of -99.
             // An incorporation of 0 becomes 100 and the depth of 5 becomes 15. The second line
             // shows that 50 is kept as given.
             EXPECT_EQ(s.residue[0],
                       (simframe::MiResidue{91130, "RE001", 0, 0, 0.2f, 0, 100, 15, "-99"}));
             EXPECT_EQ(s.residue[1].RINP, 50.0f);
             // The corrected amount of the first line adds 0, so the sum is the 1000 of the
             // second; the -5 must not lower it.
             EXPECT_EQ(s.residueAmount, 1000.0f);
         },
         ""},
        {"no section", "*FIELDS\n", 1, nullptr, "no \\*RESIDUES(.|\n)*IPRES"},
        {"date", kResHead + resLine(1, "91367", "100", "0.8", "100.", "15."), 1, nullptr,
         "residue date(.|\n)*Line: +2 +Error key: IPRES"},
        {"amount",
         kResHead + resLine(1, "91150", "99999", "0.8", "100.", "15.") +
             resLine(1, "91150", "1e6", "0.8", "100.", "15."),
         1, nullptr, "RAMT is above(.|\n)*Line: +3 +Error key: IPRES"},
        {"nitrogen", kResHead + resLine(1, "91150", "100", "1e6", "100.", "15."), 1, nullptr,
         "nitrogen content(.|\n)*IPRES"},
        {"more than 10", many, 1, nullptr, "more than 10(.|\n)*Line: +12 +Error key: IPRES"},
    };
    const auto call = [&](fortio::Units& u, int32_t level, ExpState& s) {
        s.options.WATER = s.options.NITRO = 'N';
        s.management.RESID = 'R';
        IPRES(u, "TEST.SBX", level, 91130, s.options.WATER, s.options.NITRO, 'N', 'N',
              s.management.RESID, LNSIM, s.residue, s.residueAmount);
    };
    runCases(cases, call);
    // Both option switches enter as 'N' and must come back as 'Y'.
    LNSIM = 0;
    runCases({{"default controls", text, 1,
               [](const ExpState& s) {
                   EXPECT_EQ(s.options.NITRO, 'Y');
                   EXPECT_EQ(s.options.WATER, 'Y');
                   EXPECT_EQ(s.management.RESID, 'R');
               },
               ""}},
             call);
}

TEST_F(Factors, Chemicals) {
    // The last text starts at column 39, right after "PE001", and its leading blank belongs to it;
    // the check below expects that blank in the state.
    const auto line = [](int level, const std::string& date, const std::string& amount) {
        return row(level, {{4, rj(date)},
                           {10, "CH001"},
                           {16, rj(amount)},
                           {22, "AP001"},
                           {28, rj("5.")},
                           {34, "PE001"},
                           {39, " WEEDS AND MORE"}});
    };
    // Two lines of one level on either side of the start at 91130; the later one should remain.
    const std::string text = "*CHEMICALS\n" + line(1, "91120", "1.0") + line(1, "91150", "2.5");
    std::string many = "*CHEMICALS\n";
    for (int i = 0; i < 11; ++i) many += line(1, "91150", "1.0");
    char WATER = 'Y';
    // A date of 0 stops the run just as a negative amount does. Eleven lines are one more than the
    // list takes.
    const std::vector<Case> cases = {
        {"the lines from the start", text, 1,
         [](const ExpState& s) {
             ASSERT_EQ(s.chemical.size(), 1u);
             EXPECT_EQ(s.chemical[0], (simframe::MiChemical{91150, "CH001", 2.5f, "AP001", 5,
                                                            "PE001", " WEEDS AND MORE"}));
             EXPECT_EQ(s.options.CHEM, 'Y');
         },
         ""},
        {"no section", "*FIELDS\n", 1, nullptr, "no \\*CHEMICALS(.|\n)*IPCHE"},
        {"date 0", "*CHEMICALS\n" + line(1, "0", "1."), 1, nullptr,
         "chemical application date(.|\n)*Line: +2 +Error key: IPCHE"},
        {"amount", "*CHEMICALS\n" + line(1, "91150", "-1."), 1, nullptr,
         "CHAMT lies outside(.|\n)*IPCHE"},
        {"more than 10", many, 1, nullptr, "more than 10(.|\n)*IPCHE"},
    };
    const auto call = [&](fortio::Units& u, int32_t level, ExpState& s) {
        // CHEM enters as 'N', so the 'Y' in the first check shows that the reader turns it on when
        // it has kept a line.
        s.options.CHEM = 'N';
        IPCHE(u, "TEST.SBX", level, 91130, WATER, s.options.CHEM, 0, s.chemical);
    };
    runCases(cases, call);
    WATER = 'N';
    // The file is empty, and with water on a missing section would be an error. Getting through
    // shows that the reader leaves before it looks for the section.
    runCases({{"nothing without water", "", 1,
               [](const ExpState& s) {
                   EXPECT_TRUE(s.chemical.empty());
                   EXPECT_EQ(s.options.CHEM, 'N');
               },
               ""}},
             call);
}

TEST_F(Factors, Tillage) {
    const auto line = [](int level, const std::string& date, const std::string& depth) {
        return row(level, {{4, rj(date)}, {10, "TI001"}, {16, rj(depth)}});
    };
    // In the first row one line is too early and one is of another level, which leaves the depth
    // of 15. Day 367 is beyond any year and is refused.
    const std::vector<Case> cases = {
        {"the lines from the start",
         "*TILLAGE\n" + line(1, "91100", "10.") + line(2, "91140", "5.") + line(1, "91140", "15."),
         1,
         [](const ExpState& s) {
             ASSERT_EQ(s.tillage.size(), 1u);
             EXPECT_EQ(s.tillage[0], (simframe::MiTillage{91140, "TI001", 15}));
             EXPECT_EQ(s.options.TILL, 'Y');
         },
         ""},
        {"no section", "*FIELDS\n", 1, nullptr, "no \\*TILLAGE(.|\n)*IPTILL"},
        {"day 367", "*TILLAGE\n" + line(1, "91367", "1."), 1, nullptr,
         "tillage date(.|\n)*Line: +2 +Error key: IPTILL"},
        {"depth", "*TILLAGE\n" + line(1, "91150", "-1."), 1, nullptr, "TDEP is below(.|\n)*IPTILL"},
    };
    runCases(cases, [](fortio::Units& u, int32_t level, ExpState& s) {
        // Starts as 'N' so that the 'Y' expected after a kept line must come from the reader.
        s.options.TILL = 'N';
        IPTILL(u, "TEST.SBX", level, 91130, s.options.TILL, 0, s.tillage);
    });
}

TEST_F(Factors, Environment) {
    // The level is a text here, so a caller places it in columns 1-3 itself, as with " 10". Each
    // modification is one letter followed by a value of four columns, such as "A" at column 10 and
    // " 1.5" at 11.
    const auto line = [](const std::string& level, const std::string& date) {
        return cols({{1, level},
                     {4, rj(date)},
                     {10, "A"},
                     {11, " 1.5"},
                     {16, "M"},
                     {17, " 0.9"},
                     {22, "R"},
                     {23, " -99"},
                     {28, " "},
                     {29, " 0.0"},
                     {34, "M"},
                     {35, " 1.2"},
                     {40, "R"},
                     {41, " 555"},
                     {46, " "},
                     {47, "-90."},
                     {52, " "},
                     {53, " 0.0"}}) +
               "\n";
    };
    std::string many = "*ENVIRONMENT MODIFICATIONS\n";
    for (int i = 0; i < 11; ++i) many += line("  1", "91150");
    // This section is optional, so its absence gives an empty list and no error. The unreadable
    // row has a letter in the date and is otherwise cut short; the heading may also be just
    // "*ENVIRONMENT".
    const std::vector<Case> cases = {
        {"the lines of the level; -90 and below read as 0",
         "*ENVIRONMENT MODIFICATIONS\n" + line("  1", "91150") + line(" 10", "91160") +
             line("  1", "91170"),
         1,
         [](const ExpState& s) {
             ASSERT_EQ(s.environment.size(), 2u);  // level 10 is not level 1
             const simframe::MiEnvironment& e = s.environment[0];
             EXPECT_EQ(e.ODATE, 91150);
             EXPECT_EQ(e.EDAY, (simframe::MiEnvMod{'A', 1.5f}));
             // The file has -99, which is below the bound of -90; the letter stays although the
             // value is replaced.
             EXPECT_EQ(e.EMAX, (simframe::MiEnvMod{'R', 0.0f}));
             EXPECT_EQ(e.ECO2, (simframe::MiEnvMod{'R', 555.0f}));
             // Here the value is exactly -90, so the bound itself already counts as missing.
             EXPECT_EQ(e.EDEW, (simframe::MiEnvMod{' ', 0.0f}));
             EXPECT_EQ(s.WMOD, 'N');
         },
         ""},
        {"no section is no error", "*FIELDS\n", 1,
         [](const ExpState& s) { EXPECT_TRUE(s.environment.empty()); }, ""},
        {"an unreadable line", "*ENVIRONMENT\n" + cols({{1, "  1"}, {4, "9115x"}}) + "\n", 1,
         nullptr, "cannot(.|\n)*be read(.|\n)*Line: +2 +Error key: IPENV"},
        {"more than 10", many, 1, nullptr, "more than 10(.|\n)*Line: +12 +Error key: IPENV"},
    };
    runCases(cases, [](fortio::Units& u, int32_t level, ExpState& s) {
        // Values that differ from the expected ones are put in first, so the checks after the call
        // prove a reset and not merely an untouched state.
        s.WMFAC[2] = {3.0f, 2.0f};
        s.WMOD = 'Y';
        IPENV(u, "TEST.SBX", level, s.environment, s.WMFAC, s.WMOD);
        // This also runs for the row without a section, so the factors have to be reset before the
        // reader finds that there is nothing to read. In the error rows the call stops before this
        // line.
        EXPECT_EQ(s.WMFAC[2], (std::pair{0.0f, 1.0f}));
    });
}

TEST_F(Factors, Harvest) {
    // `hpc` is the harvested percentage field; the by-product value after it is fixed as -99 and
    // so is expected as 0.
    const auto line = [](int level, const std::string& date, const std::string& stage,
                         const std::string& hpc) {
        return row(
            level,
            {{4, rj(date)}, {10, stage}, {16, "H"}, {22, "A"}, {28, rj(hpc)}, {34, rj("-99.")}});
    };
    const std::string text = "*HARVEST DETAILS\n" + line(1, "91120", "GS000", "100.") +
                             line(1, "91290", "GS000", "-99.") + line(2, "0", "     ", "100.");
    std::string crop = "SB";
    // Held by reference like `crop`. Each later table depends on the option and crop set last, so
    // moving one changes what it tests.
    char HARVS = 'R';
    const std::vector<Case> cases = {
        {"reported dates: the early line is left out", text, 1,
         [](const ExpState& s) {
             ASSERT_EQ(s.harvest.size(), 1u);
             // The missing percentage of -99 is read as 100 and the missing by-product as 0.
             EXPECT_EQ(s.harvest[0], (simframe::MiHarvest{91290, "GS000", "H", "A", 100, 0}));
         },
         ""},
        {"no section", "*FIELDS\n", 1, nullptr, "no harvest level(.|\n)*IPHAR"},
        {"negative date", "*HARVEST\n" + line(1, "-1", "GS000", "1."), 1, nullptr,
         "harvest date(.|\n)*Line: +2 +Error key: IPHAR"},
        {"no level while not at maturity", text, 0, nullptr, "no harvest level(.|\n)*IPHAR"},
        {"more than 3",
         "*HARVEST\n" + line(1, "91150", "GS000", "1.") + line(1, "91160", "GS000", "1.") +
             line(1, "91170", "GS000", "1.") + line(1, "91180", "GS000", "1."),
         1, nullptr, "more than 3(.|\n)*Line: +5 +Error key: IPHAR"},
    };
    const auto call = [&](fortio::Units& u, int32_t level, ExpState& s) {
        IPHAR(u, "TEST.SBX", level, 91130, HARVS, crop, s.harvest);
    };
    runCases(cases, call);
    HARVS = 'M';
    runCases({{"at maturity no level is needed", "", 0,
               [](const ExpState& s) { EXPECT_TRUE(s.harvest.empty()); }, ""}},
             call);
    // With this option the date field holds a number of days, and the 0 of level 2 is not accepted
    // as one.
    HARVS = 'D';
    runCases({{"days after planting without a number", text, 2, nullptr,
               "needs a number of days(.|\n)*Line: +4 +Error key: IPHAR"}},
             call);
    HARVS = 'G';
    runCases({{"stage harvest without a stage", text, 2, nullptr, "needs a stage(.|\n)*IPHAR"}},
             call);
    // HARVS is still 'G' from the table above. File and level are empty, yet the message is the
    // one about the potato, so this crop rule is checked before any level is looked for.
    crop = "PT";
    runCases({{"potato without a harvest date", "", 0, nullptr, "need a harvest date(.|\n)*IPHAR"}},
             call);
    // A valid level 1 is given this time, which leaves the combination of crop and option as the
    // reason for the stop.
    HARVS = 'A';
    runCases({{"potato harvested automatically", text, 1, nullptr,
               "cannot be harvested automatically(.|\n)*IPHAR"}},
             call);
}
