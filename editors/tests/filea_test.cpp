// The observed summary table: the text routines, the catalogue's summary
// section, reading a FILEA file into the table and writing it back, and
// the TA.INI setting of the catalogue's path.
#include <gtest/gtest.h>

#include <sstream>

#include "editors/filea.hpp"
#include "editors/tasettings.hpp"
#include "vorta/testing.hpp"

namespace {

using namespace editors;
namespace fs = std::filesystem;

// A text that is not wholly a finite number reads as 0, never as its leading part: "1e" gives 0,
// not 1. A bare point on either side is accepted, and "1e999", which overflows a double, gives 0
// instead of infinity.
TEST(FileAText, TextToReal) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{".5", 0.5}, {"-.5", -0.5}, {"5.", 5.0}, {"", 0.0},   {"-99", -99.0},
                 {"abc", 0.0}, {"2500", 2500.0}, {"0.150", 0.15}, {"1e", 0.0}, {"91192", 91192.0},
                 {"inf", 0.0}, {"-infinity", 0.0}, {"nan", 0.0}, {"1e999", 0.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TextToReal(c.text), c.value) << c.text;
}

TEST(FileAText, WordsStrippingAndCase) {
    EXPECT_EQ(WordCount("  TRNO  HWAM CWAM  "), 3);
    EXPECT_EQ(WordCount(""), 0);
    EXPECT_EQ(NthWord("  1 2500   -99 ", 2), "2500");
    EXPECT_EQ(NthWord("  1 2500   -99 ", 3), "-99");
    EXPECT_EQ(NthWord("1 2", 3), "");
    // The mode picks the side: left, right, both ends or all. The "-" between x and y goes only
    // with 'A', and an unknown mode such as '?' returns the text as it came.
    const struct {
        char mode;
        const char* out;
    } strips[] = {{'L', "x-y--"}, {'R', "--x-y"}, {'B', "x-y"}, {'A', "xy"}, {'?', "--x-y--"}};
    for (const auto& s : strips) EXPECT_EQ(StripChars("--x-y--", s.mode, '-'), s.out) << s.mode;
    EXPECT_EQ(StripChars("----", 'B', '-'), "");
    EXPECT_EQ(UpperCaseText("hwam h#am"), "HWAM H#AM");
}

// The summary section stands between two others, so an entry taken from *GROWTH or *PEST would
// show that the reader missed a section's start or end. Inside it are the lines that must give no
// entry: a remark, the column header and a row of dashes.
const char* const kCatalogue =
    "*DATA CODES\n"
    "! codes of the test\n"
    "*GROWTH\n"
    "@CDE SHORT NAME      DESCRIPTION\n"
    "LAID LAI             Leaf area index\n"
    "*SUMMARY : observed and simulated end-of-season values\n"
    "! a remark above the header\n"
    "@CDE SHORT NAME      DESCRIPTION\n"
    "ADAT Anthesis date   Anthesis date (YYDDD)\n"
    "---- --------------- ------------------------------------\n"
    "HWAM Seed yield      Seed yield at harvest maturity (kg/ha) and more text\n"
    "   CWAM Tops weight  (leading blanks go)\n"
    "*PEST\n"
    "SBL  Larvae          Caterpillar larvae per m2\n";

// Of the section's lines only ADAT, HWAM and CWAM are entries. Columns count from the code once
// leading blanks are gone: four characters of code, a blank, 15 of short name, a blank, then at
// most 36 of description.
TEST(FileACatalogue, TheSummarySectionAsFixedColumns) {
    const SummaryCatalogue c = SummaryEntries(kCatalogue);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].code, "ADAT");
    // The short name keeps its padding: 13 characters and two blanks make the 15 of the column.
    // Labels compared elsewhere need the same trailing blanks.
    EXPECT_EQ(c[0].shortName, "Anthesis date  ");
    EXPECT_EQ(c[0].description, "Anthesis date (YYDDD)");
    EXPECT_EQ(c[1].description, "Seed yield at harvest maturity (kg/h");  // 36 characters
    EXPECT_EQ(c[2].code, "CWAM");
    EXPECT_TRUE(SummaryEntries("*GROWTH\nLAID LAI\n").empty());
}

// The sample catalogue names every variable of the sample summary file.
TEST(FileACatalogue, TheSampleCatalogueNamesTheSampleFilesVariables) {
    const fs::path data = vortatest::sourceRoot() / "data" / "VORTA35";
    const SummaryCatalogue c = SummaryEntries(vortatest::readText(data / "DATA.CDE"));
    ASSERT_FALSE(c.empty());
    const FileATable t = FileAFromText(vortatest::readText(data / "SOYBEAN" / "VRKL9101.SBA"));
    const auto labels = VariableLabels(t, c);
    ASSERT_EQ(labels.size(), 21u);
    // "Label not found" is what VariableLabels gives for a code without an entry, so the loop
    // proves the catalogue covers the file; the failure message names the code.
    for (size_t k = 0; k < labels.size(); ++k) EXPECT_NE(labels[k], "Label not found") << t.codes[k];
    EXPECT_EQ(labels[0], "Anthesis date  ");
    // An entry starting with "*" would be a section heading taken for a variable.
    for (const auto& e : c) {
        EXPECT_EQ(e.code.size(), 4u) << e.code;
        EXPECT_NE(e.code.front(), '*');
    }
}

// The text mixes data lines with lines that must be skipped: a remark, dashes and a line of
// blanks. The CR before each line feed has to be noticed as well, as the table remembers the line
// ending.
TEST(FileATable, ReadsTheHeaderAndOneRowPerDataLine) {
    const FileATable t = FileAFromText(
        "*EXP. DATA (A): TEST0101SB TEST\r\n"
        "@TRNO HWAM CWAMXX\r\n"
        "  1 2500 -99\r\n"
        "! a remark\r\n"
        "-----------\r\n"
        "  2 .5 -.5 5.\r\n"
        "   \r\n");
    EXPECT_TRUE(t.crlf);
    // TRNO itself is not among the codes, and a longer word is cut to four characters: CWAMXX
    // becomes CWAM.
    ASSERT_EQ(t.codes, (std::vector<std::string>{"HWAM", "CWAM"}));
    ASSERT_EQ(t.treatments(), 2);
    // Element 0 of a row is the treatment number, so variable k of codes is at index k + 1 of the
    // row.
    EXPECT_EQ(t.values[0], (std::vector<double>{1, 2500, -99}));
    EXPECT_EQ(t.values[1], (std::vector<double>{2, 0.5, -0.5}));  // a word past the codes is not kept
    // Line numbers count from 0 over the whole text: the title is 0, the header 1, treatment 1 is
    // on 2, and the remark and the dashes put treatment 2 on 5.
    EXPECT_EQ(t.rowLine, (std::vector<int>{2, 5}));
    // Without a TRNO line: no variables and no rows.
    const FileATable none = FileAFromText("*EXP. DATA (A): X\n 1 2 3\n");
    EXPECT_EQ(none.variables(), 0);
    EXPECT_EQ(none.treatments(), 0);
}

// Labels follow the order of the file, not that of the catalogue. Lower-case hwam still finds
// HWAM, while LAID is not found because its only entry is in the *GROWTH section.
TEST(FileATable, LabelsFromTheCatalogue) {
    const SummaryCatalogue c = SummaryEntries(kCatalogue);
    const FileATable t = FileAFromText("@TRNO  hwam  LAID  ADAT\n     1  2500   3.1 91192\n");
    EXPECT_EQ(VariableLabels(t, c), (std::vector<std::string>{"Seed yield     ", "Label not found", "Anthesis date  "}));
}

TEST(FileATable, TheSampleFileWithAllItsVariables) {
    const fs::path sample = vortatest::sourceRoot() / "data" / "VORTA35" / "SOYBEAN" / "VRKL9101.SBA";
    const std::string text = vortatest::readText(sample);
    const FileATable t = FileAFromText(text);
    EXPECT_EQ(t.variables(), 21);
    EXPECT_EQ(t.codes.back(), "GL%M");
    EXPECT_EQ(t.treatments(), 4);
    // Written back unchanged, byte for byte; the title keeps its word.
    EXPECT_EQ(FileAText(t, "VRKL9101", "SB"), text);
}

// Remarks, their places and untouched fields come through as they were: 0.144 gives way to 0.500,
// but 0.150 in the row above is not formatted anew.
TEST(FileATable, WritingBackChangesOnlyWhatChanged) {
    const std::string text =
        "*EXP. DATA (A): TEST0101SB TRIAL OF TWO\n"
        "! a remark\n"
        "@TRNO  HWAM  HWUM  CWAM\n"
        "     1  2500 0.150  7650\n"
        "! between the rows\n"
        "     2  2610 0.144  6020\n"
        "! after the rows\n";
    FileATable t = FileAFromText(text);
    // Rows count from 0 and column 0 is the treatment number, so (1, 1) is HWAM of treatment 2 and
    // (1, 2) its HWUM.
    t.setValue(1, 1, 3500);
    t.setValue(1, 2, 0.5);
    // The new row has index 2 and gets number 3, with -99 for each variable until one is set. It
    // is written straight after the last data row, ahead of the closing remark.
    t.addTreatment();
    t.setValue(2, 3, 12.25);
    EXPECT_EQ(FileAText(t, "NEWNAME1", "MZ"),
              "*EXP. DATA (A): NEWNAME1MZ TRIAL OF TWO\n"
              "! a remark\n"
              "@TRNO  HWAM  HWUM  CWAM\n"
              "     1  2500 0.150  7650\n"
              "! between the rows\n"
              "     2  3500 0.500  6020\n"
              "     3   -99   -99 12.25\n"
              "! after the rows\n");
}

// Decimals are given up so that a blank still parts the value from its neighbour: -0.250 would
// fill all six columns, so it becomes -0.25. With six digits the field grows to seven instead.
// 1234.5 rounds up to 1235, where printf's usual rounding to even would give 1234.
TEST(FileATable, ChangedValuesInSixColumns) {
    const struct {
        double v;
        const char* text;
    } cases[] = {{3500, "  3500"}, {-99, "   -99"}, {0.5, " 0.500"}, {12.25, " 12.25"}, {1234.5, "  1235"},
                 {91192, " 91192"}, {2.3456, " 2.346"}, {-0.25, " -0.25"}, {123456, " 123456"}};
    for (const auto& c : cases) EXPECT_EQ(FormatValue(c.v), c.text) << c.v;
}

class TaSettings : public vortatest::ScratchDirTest {};

TEST_F(TaSettings, ThePathIsKeptPerDataDirectory) {
    fs::create_directories(dir_ / "SOYBEAN");
    // MAIZE is never written to, so it shows that a path set for SOYBEAN stays there.
    fs::create_directories(dir_ / "MAIZE");
    // Without TA.INI: the default, and an empty TA.INI.
    EXPECT_EQ(ReadDataCodePath(dir_ / "SOYBEAN"), "\\vorta35\\data.cde");
    ASSERT_TRUE(fs::exists(dir_ / "SOYBEAN" / "TA.INI"));
    EXPECT_EQ(vortatest::readText(dir_ / "SOYBEAN" / "TA.INI"), "");
    // Written, read again; another directory does not see it.
    ASSERT_TRUE(WriteDataCodePath("C:\\CODES\\DATA.CDE", dir_ / "SOYBEAN"));
    EXPECT_EQ(ReadDataCodePath(dir_ / "SOYBEAN"), "C:\\CODES\\DATA.CDE");
    EXPECT_NE(vortatest::readText(dir_ / "SOYBEAN" / "TA.INI").find("[TA]"), std::string::npos);
    EXPECT_EQ(ReadDataCodePath(dir_ / "MAIZE"), "\\vorta35\\data.cde");
    // An empty path removes the key: the default again.
    ASSERT_TRUE(WriteDataCodePath("", dir_ / "SOYBEAN"));
    EXPECT_EQ(vortatest::readText(dir_ / "SOYBEAN" / "TA.INI").find("codes"), std::string::npos);
    EXPECT_EQ(ReadDataCodePath(dir_ / "SOYBEAN"), "\\vorta35\\data.cde");
    // A long path is cut to 79 characters.
    ASSERT_TRUE(WriteDataCodePath(std::string(100, 'x'), dir_ / "SOYBEAN"));
    // The cut is made on reading: WriteDataCodePath passes on the text at its full length.
    EXPECT_EQ(ReadDataCodePath(dir_ / "SOYBEAN"), std::string(79, 'x'));
}

}  // namespace
