// The writer of experiment details files and the checks around a save:
// section order, number formats, fields that must not widen, the rice
// column, kept columns, replacing a file whole, and the messages.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "expedit/core/xfile.hpp"
#include "recorder.hpp"
#include "vorta/testing.hpp"

using namespace expedit;
using expedittest::RecordingReporter;
namespace fs = std::filesystem;

namespace {

// Builds small experiments in memory, turns them into text with fileXText or saves them with
// makeFileX, and compares the result with exact expected lines. Several tests send the text
// through XFileReader again, so that a shifted column shows as a wrong value or a message. Others
// run checkFileX, validXName and need2saveX over tables of cases. Messages gather in the fixture's
// reporter, which a test clears before it counts those of a further case. The experiment made here
// has a code, crop and name but no treatments or levels.
fileX experiment() {
    fileX x;
    x.exptCode = "ABCD9101";
    x.cropGroup = "SB";
    x.exptName = "A SMALL TRIAL";
    return x;
}

// The experiment is passed by non-const reference because writing changes it: the irrigation test
// looks at the rice flags of x after this call.
std::vector<std::string> linesOf(fileX& x) {
    return vortatest::lines(fileXText(x));
}

// The line after the first one starting with `header`.
std::string lineAfter(const std::vector<std::string>& lines, const std::string& header) {
    // rfind with start position 0 can match at the beginning of the line and nowhere else, so this
    // is a prefix test.
    const auto at = std::find_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.rfind(header, 0) == 0; });
    // A header that is absent or is the last line gives a marker text, so the comparison fails
    // readably and the end iterator is not dereferenced.
    return at == lines.end() || at + 1 == lines.end() ? "<none>" : *(at + 1);
}

// The experiment of a file.
fileX readFile(const std::string& name, RecordingReporter& rep) {
    fileX y;
    XFileReader reader(rep);
    reader.templateX = &y;
    reader.xFileName = name;
    reader.readXFile();
    return y;
}

// The experiment read back from its written text.
fileX readBack(fileX& x, RecordingReporter& rep) {
    vortatest::writeText("BACK.SBX", fileXText(x));
    return readFile("BACK.SBX", rep);
}

class XFileWrite : public vortatest::ScratchDirTest {
  protected:
    RecordingReporter rep;
};

TEST_F(XFileWrite, GeneralSectionOnlyWithContent) {
    fileX bare = experiment();
    // The title is padded to 60 characters: 13 for A SMALL TRIAL and 47 blanks. One empty line
    // ends the text, and no *GENERAL heading appears.
    EXPECT_EQ(fileXText(bare),
              "*EXP.DETAILS: ABCD9101SB A SMALL TRIAL" + std::string(47, ' ') + "\n\n");
    fileX notes = experiment();
    notes.notes.push_back({"FIRST NOTE"});
    const auto l = linesOf(notes);
    ASSERT_GE(l.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(l.begin() + 1, l.begin() + 5),
              std::vector<std::string>({"", "*GENERAL", "@NOTES", " FIRST NOTE"}));
    fileX plot = experiment();
    plot.PAREA = 36;
    plot.PRNO = 6;
    plot.HARM = "HAND";
    // Values left unset still take up their columns, as -99 or -99.0 according to the column.
    EXPECT_EQ(lineAfter(linesOf(plot), "@ PAREA"),
              "   36.0     6 -99.0   -99   -99       -99.0   -99 -99.0 HAND           ");
}

TEST_F(XFileWrite, FractionsAndMissingValues) {
    fileX x = experiment();
    soilA a;
    a.level = 1;
    soilLayer s;
    s.SABL = 15;
    s.SADM = 1.4f;
    a.layers = {s};
    x.soils = {a};
    initC c;
    c.level = 1;
    c.ICRN = -99;
    initLayer il;
    il.ICBL = 5;
    il.SH2O = -99;
    c.layers = {il};
    x.inits = {c};
    const auto l = linesOf(x);
    EXPECT_EQ(lineAfter(l, "@A  SABL"), " 1    15  1.40   -99   -99 -99.0 -99.0 -99.0 -99.0");
    EXPECT_EQ(lineAfter(l, "@C   PCR"),
              vortatest::cols({{1, " 1"}, {20, "0     0   -99  1.00 -99.0     0  0.00  0.00   100    15"}}));
    EXPECT_EQ(lineAfter(l, "@C  ICBL"), " 1     5   -99 -99.0 -99.0");
}

// Amounts keep a fraction typed in a form; whole amounts are written as
// before.
TEST_F(XFileWrite, AmountsKeepTheirFractions) {
    // The column is five characters wide. 5.25 and 0.125 fit with their decimals, but 1234.5 would
    // need six, so its fraction is dropped.
    const struct {
        float amount;
        const char* written;
    } cases[] = {{35, "   35"}, {5.5f, "  5.5"}, {5.25f, " 5.25"}, {-99, "  -99"}, {1234.5f, " 1234"}, {0.125f, "0.125"}};
    for (const auto& c : cases) {
        fileX x = experiment();
        fertLv f;
        f.level = 1;
        fertLayer e;
        e.FDATE = "91146";
        e.FAMN = c.amount;
        f.entries.push_back(e);
        x.ferts.push_back(f);
        std::string line;
        for (const std::string& l : linesOf(x)) {
            // The level and date at the start pick out the fertilizer row. If no line matches, the
            // assertion below stops the test before substr(27) could throw.
            if (l.rfind(" 1 91146", 0) == 0) line = l;
        }
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.substr(27, 5), c.written) << c.amount;
        const fileX y = readBack(x, rep);
        ASSERT_EQ(y.ferts.size(), 1u);
        // 1234.5 lost its fraction in the text and cannot come back equal. The other amounts have
        // exact binary values, so comparing floats with EXPECT_EQ holds.
        if (c.amount != 1234.5f) {
            EXPECT_EQ(y.ferts.front().entries.front().FAMN, c.amount);
        }
    }
}

TEST_F(XFileWrite, IrrigationEventsCarryTheRiceColumnWhereARiceCropUsesTheLevel) {
    fileX x = experiment();
    cultivar rice, maize;
    rice.level = 1;
    rice.CR = "RI";
    maize.level = 2;
    maize.CR = "MZ";
    x.cults = {rice, maize};
    // CU and MI name the cultivar and irrigation levels that the treatment uses; through them an
    // irrigation level is tied to a crop.
    const auto treatment = [](int n, int cu, int mi) {
        trt t;
        t.N = static_cast<int16_t>(n);
        t.R = 1;
        t.O = t.C = 0;
        t.CU = static_cast<int16_t>(cu);
        t.MI = static_cast<int16_t>(mi);
        return t;
    };
    // Level 1 is used by a rice and a maize treatment, level 2 by maize only.
    x.trts = {treatment(1, 1, 1), treatment(2, 2, 1), treatment(3, 2, 2)};
    // Both levels get the same event with IIRV 4, so a difference in the output can come only from
    // the crops that use them.
    for (int n : {1, 2}) {
        irrLv lv;
        lv.level = static_cast<int16_t>(n);
        lv.rice = 1;  // a flag left from before is not trusted
        irrLayer e;
        e.IDATE = "91150";
        e.IROP = "IR010";
        e.IRVAL = 50;
        e.IIRV = 4;
        lv.events = {e};
        x.irrs.push_back(lv);
    }
    const auto l = linesOf(x);
    std::vector<std::string> events;
    for (size_t i = 0; i + 1 < l.size(); ++i)
        if (l[i].rfind("@I IDATE", 0) == 0) events.push_back(l[i] + "|" + l[i + 1]);
    // One rice treatment is enough for level 1 to show IIRV, although maize uses it too. Level 2
    // loses both the heading and the value, in spite of its 4.
    EXPECT_EQ(events, std::vector<std::string>(
                          {"@I IDATE  IROP IRVAL  IIRV| 1 91150 IR010    50     4",
                           "@I IDATE  IROP IRVAL| 2 91150 IR010    50"}));
    // The writer corrects the flags in the experiment itself: both started at 1, and the maize
    // level ends at 0.
    EXPECT_EQ(x.irrs.front().rice, 1);
    EXPECT_EQ(x.irrs.back().rice, 0);
}

// No field widens: what a field cannot hold with its format is written
// so that every later column stays where it is and reads back.
TEST_F(XFileWrite, NoFieldWidens) {
    fileX x = experiment();
    trt t;  // every number -99
    t.TNAME = "MISSING";
    x.trts = {t};
    field f;
    f.level = 1;
    f.SLAS = 1000;
    f.FLWR = -99;
    x.flds = {f};
    envLv e;
    e.level = 1;
    envLayer m;
    m.ODATE = "91130";
    m.EDAYc = "A";
    // Four characters are left after the letter: -10.0 would not fit, so -10 is written, while 1.5
    // keeps its decimal.
    m.EDAY = -10;
    m.EMAXc = "A";
    m.EMAX = 1.5f;
    e.entries = {m};
    x.envs = {e};
    simLv s;
    s.level = 1;
    s.NYERS = -99;
    s.NREPS = -99;
    s.FROPT = -99;
    x.simCs = {s};
    const auto l = linesOf(x);
    // Four two-character numbers and a blank make nine characters before the name. -99 needs
    // three, so the number fields are left blank instead.
    EXPECT_EQ(lineAfter(l, "@N R O C"),
              "         MISSING                                                         ");
    EXPECT_EQ(lineAfter(l, "@L ...........XCRD"),
              " 1         0.00000         0.00000      0.00               0.0     0 -99.0  1000");
    EXPECT_EQ(lineAfter(l, "@E ODATE"),
              " 1 91130 A -10   -99 A 1.5   -99   -99   -99   -99   -99");
    // Columns 20 and 26, for NYERS and NREPS, are blank, yet the S keeps column 32 and the seed
    // columns 40 to 44.
    EXPECT_EQ(lineAfter(l, "@N GENERAL").substr(0, 44),
              vortatest::cols({{1, " 1 GE"}, {32, "S"}, {40, " 2150"}}));
    EXPECT_EQ(lineAfter(l, "@N OUTPUTS").substr(0, 44),
              vortatest::cols({{1, " 1 OU"}, {20, "N"}, {26, "Y"}, {32, "Y"}, {44, "Y"}}));

    const fileX y = readBack(x, rep);
    EXPECT_TRUE(rep.messages.empty());
    ASSERT_EQ(y.trts.size(), 1u);
    EXPECT_EQ(y.trts.front().N, -99);
    EXPECT_EQ(y.trts.front().O, 0);  // an experiment's treatments have no option
    EXPECT_EQ(y.trts.front().SM, -99);
    EXPECT_FLOAT_EQ(y.flds.front().SLAS, 1000);
    EXPECT_FLOAT_EQ(y.envs.front().entries.front().EDAY, -10);
    EXPECT_FLOAT_EQ(y.envs.front().entries.front().EMAX, 1.5f);
    EXPECT_EQ(y.simCs.front().NYERS, 1);  // blank: the value of a new level
    EXPECT_EQ(y.simCs.front().FROPT, 5);
    EXPECT_EQ(y.simCs.front().RSEED, 2150);
}

// Columns the simulation programs read and the editor does not are put back
// where they stood; a new level leaves them blank.
TEST_F(XFileWrite, KeptColumnsGoBackWhereTheyStood) {
    // The planting row has four extra values from column 87 on, and other rows carry text or
    // letters behind the columns the editor knows. The sections have no @ lines here; the writer
    // adds them.
    const std::string text =
        "*EXP.DETAILS: ABCD9101PI PINEAPPLE\n"
        "*PLANTING DETAILS\n" +
        vortatest::cols({{1, " 1 91146   -99   6.0   6.0     S     R    90     0   5.0"},
                         {87, "   300   1.5   120    10"}}) +
        "\n*CHEMICALS\n 1 91147 CH001  1.10 AP001     0   -99 PRE-EMERGENCE HERBICIDE\n"
        "*SIMULATION CONTROLS\n"
        " 1 GE              1     1     S 91130  2150 DRY SEASON                    M\n"
        " 1 OP              Y     Y     Y     N     N     N     N     N\n"
        " 1 ME              M     M     E     R     S     C     R     1     G\n";
    vortatest::writeText("ABCD9101.PIX", text);
    fileX x = readFile("ABCD9101.PIX", rep);
    pltLv fresh;
    fresh.level = 2;
    x.plts.push_back(fresh);
    const auto l = linesOf(x);
    const std::string planting = lineAfter(l, "@P PDATE");
    // The editor's own columns end at 86 and the kept text adds 24 characters, which makes 110.
    ASSERT_EQ(planting.size(), 110u);
    EXPECT_EQ(planting.substr(86), "   300   1.5   120    10");
    // The prefix finds the level 1 planting row, since the chemicals row has another date. The row
    // after it ends at 86, without padding for kept columns.
    EXPECT_EQ(lineAfter(l, " 1 91146").size(), 86u);  // the new level
    EXPECT_EQ(lineAfter(l, "@C CDATE"),
              " 1 91147 CH001  1.10 AP001     0   -99 PRE-EMERGENCE HERBICIDE");
    EXPECT_EQ(lineAfter(l, "@N GENERAL").substr(70), "     M");
    EXPECT_EQ(lineAfter(l, "@N METHODS").substr(56), "     1     G");
    EXPECT_TRUE(rep.messages.empty());
}

TEST_F(XFileWrite, FileInformationByLabel) {
    fileX x = experiment();
    x.soilInfo = "SOIL.SOL OF THE FARM";
    x.exptInfo = "KELLA TRIALS";
    const std::string text = fileXText(x);
    // A label line stands before each text, and the empty weather text brings neither a label nor
    // a blank line.
    EXPECT_NE(text.find("\n\n*FILE INFORMATION\n@SOIL\nSOIL.SOL OF THE FARM\n@EXPERIMENT\n"
                        "KELLA TRIALS\n\n"),
              std::string::npos)
        << text;
    // The soil line stays the soil line although no weather line stands before it.
    const fileX y = readBack(x, rep);
    EXPECT_EQ(y.wthInfo, "");
    EXPECT_EQ(y.soilInfo, "SOIL.SOL OF THE FARM");
    EXPECT_EQ(y.exptInfo, "KELLA TRIALS");
}

// The file on disk has a lower-case name and the save asks for upper case. The save has to find
// that file and replace its contents while the name on disk stays.
TEST_F(XFileWrite, ReplacesTheFileWholeUnderItsOwnName) {
    fileX x = experiment();
    vortatest::writeText("abcd9101.sbx", "old text\n");
    ASSERT_EQ(makeFileX(x, "ABCD9101.SBX", rep), 1);
    EXPECT_EQ(vortatest::readText("abcd9101.sbx"), fileXText(x));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename());
    // A single entry shows that neither a second spelling nor a temporary file was left behind.
    EXPECT_EQ(names, std::vector<std::string>({"abcd9101.sbx"}));
    EXPECT_TRUE(rep.messages.empty());
}

TEST_F(XFileWrite, AFailedWriteLeavesWhatWasThere) {
    fileX x = experiment();
    fs::create_directories("ABCD9101.SBX/inside");  // no file can replace a directory
    vortatest::writeText("OTHER.SBX", "old text\n");
    // The directory blocks the first name; the others carry a directory or drive part and are
    // refused. OTHER.SBX exists here, so dropping the prefix and writing to it would show in the
    // checks after the loop.
    for (const char* name : {"ABCD9101.SBX", "../OTHER.SBX", "sub/OTHER.SBX", "C:OTHER.SBX"}) {
        SCOPED_TRACE(name);
        rep.messages.clear();
        EXPECT_EQ(makeFileX(x, name, rep), 0);
        ASSERT_EQ(rep.messages.size(), 1u);
        EXPECT_EQ(rep.messages.front().text,
                  "Unable to open experiment file : " + std::string(name) + " for output.");
    }
    EXPECT_TRUE(fs::is_directory("ABCD9101.SBX/inside"));
    EXPECT_EQ(vortatest::readText("OTHER.SBX"), "old text\n");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, std::vector<std::string>({"ABCD9101.SBX", "OTHER.SBX"}));
}

TEST_F(XFileWrite, CheckFileX) {
    fileX x = experiment();
    EXPECT_FALSE(checkFileX(x, rep));
    ASSERT_EQ(rep.messages.size(), 1u);
    EXPECT_EQ(rep.messages.front().text, "No Treatments in File X");

    const auto treatment = [](int n, int cu, int fl, int sm) {
        trt t;
        t.N = static_cast<int16_t>(n);
        t.R = 1;
        t.O = 0;
        t.C = 0;
        t.CU = static_cast<int16_t>(cu);
        t.FL = static_cast<int16_t>(fl);
        t.SM = static_cast<int16_t>(sm);
        return t;
    };
    // Level 0 means that none is chosen. Treatment 2 lacks cultivar and simulation control,
    // treatment 12 the field, so the check has to go on after its first finding.
    x.trts = {treatment(1, 1, 1, 1), treatment(2, 0, 1, 0), treatment(12, 1, 0, 1)};
    rep.messages.clear();
    EXPECT_FALSE(checkFileX(x, rep));
    std::vector<std::string> texts;
    for (const auto& m : rep.messages) texts.push_back(m.text);
    // Messages follow the order of the treatments, cultivar before simulation control, and the
    // number takes two places: "# 2" but "#12".
    EXPECT_EQ(texts, std::vector<std::string>({"No Cultivar defined in Trt # 2  1  0  0",
                                               "No Simulation Control defined in Trt # 2  1  0  0",
                                               "No Field defined in Trt #12  1  0  0"}));
    x.trts = {treatment(1, 1, 1, 1)};
    rep.messages.clear();
    EXPECT_TRUE(checkFileX(x, rep));
    EXPECT_TRUE(rep.messages.empty());
}

TEST_F(XFileWrite, ValidXName) {
    // Eight or ten characters before the extension pass and seven do not. One leading dot is
    // accepted, two are not, and the names with a slash, backslash or colon are refused.
    const struct {
        const char* name;
        const char* message;  // nullptr: valid
    } cases[] = {
        {"ABCD9101.SBX", nullptr},
        {"ABCDEFGHIJ.SBX", nullptr},
        {".ABCD9101.SBX", nullptr},
        {"..ABCD9101.SBX", "Not a valid file name."},
        {"", "Blank file name."},
        {"   ", "Blank file name."},
        {"ABCD 101.SBX", "Blank space(s) in file name."},
        {"...", "No extension in file name."},
        {"ABCD910.SBX", "Not a valid file name."},
        {"ABCD9101\\.SBX", "Not a valid file name."},
        {"..\\ABCD9101.SBX", "Not a valid file name."},
        {"ABCD/9101.SBX", "Not a valid file name."},
        {"C:ABCD9101.SBX", "Not a valid file name."},
        {"ABCD..9101.SBX", "Not a valid file name."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rep.messages.clear();
        EXPECT_EQ(validXName(c.name, rep), c.message ? 0 : 1);
        if (c.message) {
            ASSERT_EQ(rep.messages.size(), 1u);
            EXPECT_EQ(rep.messages.front().text, c.message);
        } else {
            EXPECT_TRUE(rep.messages.empty());
        }
    }
}

TEST_F(XFileWrite, Need2saveX) {
    // FILEX.RPT holds the present state and FILEX.CMP the saved one. If either is missing the
    // answer is unchanged, but only a missing FILEX.CMP is reported. A longer, shorter or
    // differing report counts as changed.
    const struct {
        const char* name;
        const char* report;  // nullptr: no file
        const char* saved;
        bool changed;
        bool message;
    } cases[] = {
        {"no report", nullptr, "A\n", false, false},
        {"no saved copy", "A\n", nullptr, false, true},
        {"equal", "A\nB\n", "A\nB\n", false, false},
        {"one more line", "A\nB\nC\n", "A\nB\n", true, false},
        {"one line less", "A\n", "A\nB\n", true, false},
        {"a line differs", "A\nX\n", "A\nB\n", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rep.messages.clear();
        // Removes the files of the case before, so that nullptr in the table means an absent file.
        // fs::remove does not throw when there is nothing to delete.
        fs::remove("FILEX.RPT");
        fs::remove("FILEX.CMP");
        if (c.report) vortatest::writeText("FILEX.RPT", c.report);
        if (c.saved) vortatest::writeText("FILEX.CMP", c.saved);
        EXPECT_EQ(need2saveX(rep), c.changed);
        EXPECT_EQ(rep.messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(rep.messages.front().text, "Unable to open FILEX.CMP in need2saveX().");
        }
    }
}

// The editor keeps its two copies where it started: both routines take
// that directory and never look at the current one.
TEST_F(XFileWrite, CopiesInAGivenDirectoryWhateverTheCurrentOne) {
    fileX x;
    x.exptCode = "ABCD9101";
    // An absolute path, taken before the directory changes, so it still leads to the same place
    // from ELSEWHERE.
    const fs::path home = fs::current_path();
    fs::create_directories("ELSEWHERE");
    fs::current_path("ELSEWHERE");
    ASSERT_EQ(makeFileX(x, "FILEX.RPT", rep, home), 1);
    ASSERT_EQ(makeFileX(x, "FILEX.CMP", rep, home), 1);
    EXPECT_FALSE(fs::exists("FILEX.RPT"));
    EXPECT_FALSE(need2saveX(rep, home));
    // The report alone is written again with the new name, which makes the two copies differ.
    x.exptName = "CHANGED";
    ASSERT_EQ(makeFileX(x, "FILEX.RPT", rep, home), 1);
    EXPECT_TRUE(need2saveX(rep, home));
    // Nothing here: the current directory has no copies to compare.
    EXPECT_FALSE(need2saveX(rep));
    EXPECT_TRUE(rep.messages.empty());
    // The current directory belongs to the whole process, so it is set back for what runs after
    // this test.
    fs::current_path(home);
}

}  // namespace
