// The experiment list EXP.LST: reading its experiments and adding one.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "expedit/core/explist.hpp"
#include "recorder.hpp"
#include "vorta/testing.hpp"

using namespace expedit;
using expedittest::RecordingReporter;
using vortatest::readText;
using vortatest::lines;
using vortatest::writeText;
namespace fs = std::filesystem;

namespace {

class ExpLst : public vortatest::ScratchDirTest {
  protected:
    // Names of everything in the current directory. They are sorted because directory iteration
    // has no fixed order. The tests compare the full list to show that no temporary file stays
    // behind and that the list keeps the spelling of its name.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    RecordingReporter rep;
};

TEST_F(ExpLst, ReadsTheExperimentLinesOnly) {
    EXPECT_TRUE(readExpLst().empty());  // no list, no lines
    writeText("exp.lst",
              "*EXPERIMENT LIST\r\n\r\n@# FILENAME EXT ENAME\r\n"
              " 1 VRKL9101 SBX SOYBEAN ROWS     \r\n"
              "! a comment\r\n"
              "   \r\n"
              "   VRKL9201 SBX SOYBEAN CULTIVARS\r\n"
              "\x1a");
    // Only the two experiment lines survive. The title, header, comment, blank lines and the
    // closing DOS end-of-file character are dropped. Trailing blanks are cut but leading ones
    // stay, since the fields are found by column.
    EXPECT_EQ(readExpLst(), std::vector<std::string>({" 1 VRKL9101 SBX SOYBEAN ROWS",
                                                      "   VRKL9201 SBX SOYBEAN CULTIVARS"}));
}

TEST_F(ExpLst, LineLayout) {
    const struct {
        int number;
        const char* line;
    } cases[] = {
        {1, " 1 ABCD9101 SBX TRIAL"},
        {99, "99 ABCD9101 SBX TRIAL"},
        {0, "   ABCD9101 SBX TRIAL"},
        {100, "   ABCD9101 SBX TRIAL"},  // would push the file name out of its columns
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const std::string line = expLstLine(c.number, "ABCD9101", "SB", "TRIAL");
        // The name is padded to 50 characters: "TRIAL" has 5, so 45 blanks follow.
        EXPECT_EQ(line, c.line + std::string(45, ' '));
        const ExpLstEntry e = parseExpLstLine(line);
        // A number of 100 is written as blanks, and blanks read back as 0, so it does not survive
        // the round trip while 1 and 99 do.
        EXPECT_EQ(e.number, c.number < 100 ? c.number : 0);
        EXPECT_EQ(e.fileName, "ABCD9101");
        EXPECT_EQ(e.crop, "SB");
        EXPECT_EQ(e.name, "TRIAL");
    }
    // A name longer than 50 characters is not cut.
    const std::string name(60, 'N');
    // The 50 characters are a minimum width, not a limit: all 60 letters are written and no
    // padding is added.
    EXPECT_EQ(expLstLine(2, "ABCD9101", "SB", name), " 2 ABCD9101 SBX " + name);
}

// Each case gives the list before and after adding one experiment. The new number is the largest
// plus one, or blank when the existing experiments are unnumbered or the next number would be 100.
// The same code with another crop counts as a different experiment.
TEST_F(ExpLst, AddsTheExperimentNumberedAfterTheLargest) {
    const struct {
        const char* name;
        const char* before;  // nullptr: no EXP.LST
        std::string after;
    } cases[] = {
        {"no list", nullptr,
         "*EXPERIMENT LIST\n\n@# FILENAME EXT ENAME\n 1 ABCD9101 SBX NEW TRIAL"},
        {"a list without experiments", "*EXPERIMENT LIST\n\n@# FILENAME EXT ENAME\n",
         "*EXPERIMENT LIST\n\n@# FILENAME EXT ENAME\n 1 ABCD9101 SBX NEW TRIAL"},
        {"last number 7", " 3 AAAA9101 SBX ONE   \n 7 BBBB9101 SBX TWO\n",
         " 3 AAAA9101 SBX ONE\n 7 BBBB9101 SBX TWO\n 8 ABCD9101 SBX NEW TRIAL"},
        {"unnumbered lines", "*LIST\n   AAAA9101 SB  ONE\n",
         "*LIST\n   AAAA9101 SB  ONE\n   ABCD9101 SBX NEW TRIAL"},
        {"99 is the last number that fits", "99 AAAA9101 SBX ONE\n",
         "99 AAAA9101 SBX ONE\n   ABCD9101 SBX NEW TRIAL"},
        {"same code, other crop", " 1 ABCD9101 MZX MAIZE\n",
         " 1 ABCD9101 MZX MAIZE\n 2 ABCD9101 SBX NEW TRIAL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rep.messages.clear();
        // The cases share one directory and one reporter, so the list and the messages of the
        // previous case must go first.
        fs::remove("EXP.LST");
        if (c.before) writeText("EXP.LST", c.before);
        updExpLst("ABCD9101", "SB", "NEW TRIAL", rep);
        // "NEW TRIAL" has 9 characters, so 41 blanks fill the name to 50. The table leaves out
        // this padding and the last line feed. Older lines lose their trailing blanks when the
        // list is rewritten, as "ONE   " does in the case with last number 7.
        EXPECT_EQ(readText("EXP.LST"), c.after + std::string(41, ' ') + "\n");
        ASSERT_EQ(rep.messages.size(), 1u);
        EXPECT_EQ(rep.messages.front(),
                  (RecordingReporter::Message{'I', "EXP.LST update completed."}));
        // TEMP.LST, through which the list is written, must be gone after a successful update.
        EXPECT_EQ(files(), std::vector<std::string>({"EXP.LST"}));
    }
}

TEST_F(ExpLst, ListedAlreadyLeavesTheListAlone) {
    const std::string list = "*EXPERIMENT LIST\n 1 ABCD9101 SBX OLD NAME   \n";
    writeText("Exp.Lst", list);
    updExpLst("ABCD9101", "SB", "NEW TRIAL", rep);
    // Code and crop decide whether an experiment is listed; the differing name is not taken over.
    // The trailing blanks after "OLD NAME" would be lost in a rewrite, so equal text shows that
    // the file was not written at all.
    EXPECT_EQ(readText("Exp.Lst"), list);
    EXPECT_TRUE(rep.messages.empty());
    EXPECT_EQ(files(), std::vector<std::string>({"Exp.Lst"}));
    // Another experiment replaces the list found case-blind, under its name.
    updExpLst("ABCD9102", "SB", "NEW TRIAL", rep);
    EXPECT_EQ(files(), std::vector<std::string>({"Exp.Lst"}));
    // The title, the old experiment and the new one.
    EXPECT_EQ(vortatest::lines(readText("Exp.Lst")).size(), 3u);
}

TEST_F(ExpLst, UnwritableTemporaryListLeavesTheListAlone) {
    const std::string list = " 1 AAAA9101 SBX ONE\n";
    writeText("EXP.LST", list);
    // A directory of that name makes opening the file for output fail, and its content keeps a
    // plain remove from clearing it away.
    fs::create_directories("TEMP.LST/inside");  // no file can take its place
    updExpLst("ABCD9101", "SB", "NEW TRIAL", rep);
    EXPECT_EQ(readText("EXP.LST"), list);
    ASSERT_EQ(rep.messages.size(), 1u);
    EXPECT_EQ(rep.messages.front(),
              (RecordingReporter::Message{'E', "Unable to open TEMP.LST for output."}));
    // The blocking directory is still there, and nothing else was created.
    EXPECT_EQ(files(), std::vector<std::string>({"EXP.LST", "TEMP.LST"}));
}

// The sample directory's list numbers its experiments: a new one gets the
// next number; the same list with its numbers blanked gets an unnumbered
// line.
TEST_F(ExpLst, SampleListGetsTheNextNumberOrNone) {
    const std::string sample =
        readText(vortatest::sourceRoot() / "data" / "VORTA35" / "SOYBEAN" / "EXP.LST");
    writeText("EXP.LST", sample);
    const std::vector<std::string> before = readExpLst();
    ASSERT_FALSE(before.empty());
    // Taking the last line's number as the largest relies on the sample being numbered in
    // ascending order. The check that it is above 0 makes sure the numbered case is the one
    // tested.
    const int last = parseExpLstLine(before.back()).number;
    ASSERT_GT(last, 0);
    updExpLst("VRKL9301", "SB", "A THIRD YEAR", rep);
    std::vector<std::string> after = readExpLst();
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    // readExpLst cuts the padding that expLstLine adds, so the expected line is cut as well: 16
    // columns before the name plus the 12 characters of "A THIRD YEAR" make 28.
    EXPECT_EQ(after.back(), expLstLine(last + 1, "VRKL9301", "SB", "A THIRD YEAR").substr(0, 28));

    std::string blanked;
    for (std::string l : lines(sample)) {
        // Two blanks replace the two number columns, so the other fields stay in place. Title and
        // header lines are not experiment data and pass through unchanged.
        if (isExpLstData(l)) l.replace(0, 2, "  ");
        blanked += l + "\n";
    }
    writeText("EXP.LST", blanked);
    updExpLst("VRKL9301", "SB", "A THIRD YEAR", rep);
    after = readExpLst();
    // With every number blank there is nothing to count on from, so the new line starts with three
    // blanks.
    EXPECT_EQ(after.back(), "   VRKL9301 SBX A THIRD YEAR");
}

// A whole list written anew: the old title, comments and header kept (a
// header without FILENAME replaced), then the rows, each as expLstLine
// gives it, LF-ended.
TEST_F(ExpLst, WholeListKeepsItsHeadLines) {
    struct Case {
        const char* what;
        std::optional<std::string> old;
        std::vector<std::string> head;
    };
    // Without a file the default head is used. A header is added after the title when the old list
    // has none. A comment that stood after the experiments moves up into the head, while the blank
    // line after them in the second case is dropped.
    const std::vector<Case> cases = {
        {"no file", std::nullopt, {"*EXPERIMENT LIST", "", "@# FILENAME EXT ENAME"}},
        {"sample head", "*EXPERIMENT LIST: SOYBEAN\r\n! one a line\r\n@  EXP.CODE CR  NAME\r\n   AAAA9101 SB  ONE\r\n\r\n",
         {"*EXPERIMENT LIST: SOYBEAN", "! one a line", "@# FILENAME EXT ENAME"}},
        {"header kept", "*EXPERIMENT LIST\n\n@# FILENAME EXT ENAME\n 1 AAAA9101 SBX ONE\n! after\n",
         {"*EXPERIMENT LIST", "", "@# FILENAME EXT ENAME", "! after"}},
        {"no header", "*EXPERIMENT LIST\n 1 AAAA9101 SBX ONE\n", {"*EXPERIMENT LIST", "@# FILENAME EXT ENAME"}},
    };
    for (const Case& c : cases) {
        fs::remove("EXP.LST");
        if (c.old) writeText("EXP.LST", *c.old);
        EXPECT_EQ(expLstHead(readExpLstLines()), c.head) << c.what;
    }
    // One numbered and one unnumbered row show that writeExpLst keeps the order and numbers it is
    // given and does not renumber.
    const std::vector<ExpLstEntry> rows = {{3, "AAAA9101", "SB", "ONE"}, {0, "BBBB9101", "MZ", "TWO"}};
    ASSERT_TRUE(writeExpLst({"*EXPERIMENT LIST", "", "@# FILENAME EXT ENAME"}, rows, rep));
    EXPECT_EQ(readText("EXP.LST"), "*EXPERIMENT LIST\n\n@# FILENAME EXT ENAME\n" + expLstLine(3, "AAAA9101", "SB", "ONE") +
                                       "\n" + expLstLine(0, "BBBB9101", "MZ", "TWO") + "\n");
    EXPECT_TRUE(rep.messages.empty());
    EXPECT_EQ(files(), std::vector<std::string>({"EXP.LST"}));
    // A list that cannot be replaced stays as it was.
    const std::string before = readText("EXP.LST");
    fs::create_directories("TEMP.LST/inside");
    // Even an empty set of rows must not wipe the old list when the temporary file cannot be
    // opened: the call gives false and reports one error.
    EXPECT_FALSE(writeExpLst({"*EXPERIMENT LIST"}, {}, rep));
    EXPECT_EQ(readText("EXP.LST"), before);
    ASSERT_EQ(rep.messages.size(), 1u);
    EXPECT_EQ(rep.messages.front().text, "Unable to open TEMP.LST for output.");
}

// An empty list starts at 1. Experiments that all have number 0 give 0, which expLstLine writes as
// blanks. In a mixed list the zeros are ignored, so 2, 7 and 0 give 8.
TEST_F(ExpLst, NextNumber) {
    EXPECT_EQ(nextExpLstNumber({}), 1);
    EXPECT_EQ(nextExpLstNumber({{0, "A", "SB", ""}, {0, "B", "SB", ""}}), 0);
    EXPECT_EQ(nextExpLstNumber({{2, "A", "SB", ""}, {7, "B", "SB", ""}, {0, "C", "SB", ""}}), 8);
}

}  // namespace
