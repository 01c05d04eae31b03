// PLOTBOOK as a whole, headless under key scripts, on a copy of the sample
// tree: its menu and list screens, the line each set of answers adds to
// FIELD.LST, the answers it refuses, the ways back, the editor, and the
// messages of missing profile records.
#include <stdlib.h>

#include <fstream>

#include "vorta/tooltree.hpp"

namespace {

namespace fs = std::filesystem;
using vortatest::lines;
using vortatest::readText;
using vortatest::writeText;

using vortatest::keys;
using vortatest::typed;

class Plotbook : public vortatest::SampleToolTest {
  protected:
    void SetUp() override {
        SampleToolTest::SetUp();
        useSampleTree(COEFF_TEST_PROG, "BACKGRND");  // the field directory
        fieldDir_ = suite_ / "BACKGRND";
        fieldList_ = fieldDir_ / "FIELD.LST";
        before_ = readText(fieldList_);
    }
    Result plotbook(const std::string& script) { return run(vortatest::binDir() / "plotbook", {}, script); }
    // The lines FIELD.LST has gained.
    std::vector<std::string> added() const {
        const auto was = lines(before_), now = lines(readText(fieldList_));
        EXPECT_GE(now.size(), was.size());
        EXPECT_TRUE(std::equal(was.begin(), was.end(), now.begin())) << "earlier lines changed";
        return {now.begin() + static_cast<long>(std::min(was.size(), now.size())), now.end()};
    }
    // The frames in which some row holds `text`.
    static std::vector<size_t> framesWith(const std::vector<Frame>& fs, const std::string& text) {
        std::vector<size_t> out;
        for (size_t i = 0; i < fs.size(); ++i) {
            for (const std::string& r : fs[i].rows) {
                if (r.find(text) != std::string::npos) {
                    out.push_back(i);
                    break;
                }
            }
        }
        return out;
    }
    // The list rows of a list screen (rows 8-19), each cut to its 76
    // columns and right-trimmed.
    static std::vector<std::string> listed(const Frame& f) {
        std::vector<std::string> out;
        for (int r = 7; r <= 18; ++r) {
            std::string text = cells(f, r, 2, 76);
            text.erase(text.find_last_not_of(' ') + 1);
            if (!text.empty()) out.push_back(text);
        }
        return out;
    }
    void golden(const Frame& f, const std::string& name) {
        ScriptedProgramTest::golden(f, vortatest::sourceRoot() / "fieldtools" / "tests" / "golden" / (name + ".txt"));
    }

    fs::path fieldDir_, fieldList_;
    std::string before_;
};

const std::string kListHint = "Press : Arrows to move ; E to edit ; A to add ; ESC or Q to return.";

TEST_F(Plotbook, MenuAndFieldListScreens) {
    withAttributes();
    const Result r = plotbook(keys({"d", "q", "Q"}));
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_GE(f.size(), 3u);
    golden(f[0], "plotbook_menu");
    golden(f[1], "plotbook_fields");
    // The sample's two fields, sorted; the comment and header lines are not listed.
    EXPECT_EQ(row(f[1], 8).substr(0, 12), " \xE2\x94\x82VRKL0001");
    EXPECT_EQ(row(f[1], 9).substr(0, 12), " \xE2\x94\x82VRKL0002");
    EXPECT_EQ(row(f[1], 10), " \xE2\x94\x82" + std::string(76, ' ') + "\xE2\x94\x82");
}

// Each set of answers adds exactly one line of the field list's layout.
TEST_F(Plotbook, EachAnswerSetAddsOneLine) {
    const struct {
        const char* name;
        std::vector<std::string> answers;
        std::string line;
    } cases[] = {
        {"every answer given, the second soil picked",
         {typed("vrkl0003"), typed("3"), typed("n"), typed("10"), typed("1"), typed("120"), typed("25"), typed("15"),
          typed("m"), "Down", "Enter", typed("vrkl")},
         "VRKL0003 VRKL        3N    10     1   120    25   15M   SIL   200 VRKL920001"},
        {"a 4-character code, drainage 0, empty answers, the soil typed in",
         {typed("Joes"), typed(""), typed(""), typed(""), typed("0"), typed(""), typed(""), "Esc", typed("sicllo"),
          typed(""), typed("vrkl930001"), typed("VRKL")},
         "    JOES VRKL      -99*   -99     0     0     0  -99* SICLLO  -99 VRKL930001"},
        {"no drainage answer skips depth and spacing; the first soil; answers not checked as numbers",
         {typed("LONGFILD"), typed("AB"), typed("e"), typed("5"), typed(""), typed("5"), typed("l"), "Enter",
          typed("ufga")},
         "LONGFILD UFGA       ABE     5   -99     0     0    5L    SL   180 VRKL910001"},
        {"drainage above 0 with empty depth and spacing; a texture of 6 and a typed depth",
         {typed("VRKL0004"), typed(""), typed(""), typed(""), typed("2"), typed(""), typed(""), typed(""), typed(""),
          "Esc", typed("SACLLO"), typed("95"), typed("VRKL940002"), typed("VRKL")},
         "VRKL0004 VRKL      -99*   -99     2   -99   -99  -99* SACLLO   95 VRKL940002"},
    };
    for (const auto& c : cases) {
        writeText(fieldList_, before_);
        std::vector<std::string> script{"D", "A"};
        script.insert(script.end(), c.answers.begin(), c.answers.end());
        script.insert(script.end(), {typed("n"), "Q", "Q"});
        const Result r = plotbook(keys(script));
        EXPECT_EQ(r.code, 0) << c.name << r.err;
        EXPECT_EQ(added(), std::vector<std::string>{c.line}) << c.name;
        // The new field shows in the list, in sorted order.
        const auto f = frames();
        const auto lists = framesWith(f, kListHint);
        ASSERT_FALSE(lists.empty());
        bool listed = false;
        for (int rr = 8; rr <= 19; ++rr) {
            listed = listed || row(f[lists.back()], rr).find(c.line.substr(0, 8)) != std::string::npos;
        }
        EXPECT_TRUE(listed) << c.name;
    }
}

TEST_F(Plotbook, QAtAnyQuestionAddsNothing) {
    const std::vector<std::string> answers{typed("VRKL0005"), typed("1"), typed("S"), typed("2"), typed("1"),
                                           typed("100"), typed("20"), typed("3"), typed("S")};
    // "q" (or "Q") in place of each answer, then at the soil pick, then at
    // the station after a pick; each time the list comes back.
    for (size_t at = 0; at <= answers.size() + 1; ++at) {
        std::vector<std::string> script{"D", "A"};
        script.insert(script.end(), answers.begin(), answers.begin() + static_cast<long>(std::min(at, answers.size())));
        if (at == answers.size() + 1) script.push_back("Enter");  // a soil picked
        script.push_back(at < answers.size() || at == answers.size() + 1 ? typed(at % 2 ? "q" : "Q") : "q");
        // After leaving, a new field can be added as usual (its soil picked).
        script.push_back("A");
        script.insert(script.end(), answers.begin(), answers.end());
        script.insert(script.end(), {"Enter", typed("VRKL"), typed("N"), "Q", "Q"});
        const Result r = plotbook(keys(script));
        EXPECT_EQ(r.code, 0) << at << r.err;
        const auto lines = added();
        ASSERT_EQ(lines.size(), 1u) << at;
        EXPECT_EQ(lines[0].substr(0, 8), "VRKL0005") << at;
        writeText(fieldList_, before_);
    }
}

TEST_F(Plotbook, RefusedAnswers) {
    {
        SCOPED_TRACE("a slope of 3 characters beeps and is asked again");
        const Result r = plotbook(keys({"D", "A", typed("VRKL0006"), typed("123"), typed("12"), typed(""), typed(""),
                                        typed(""), typed(""), typed(""), "Enter", typed("VRKLX"), typed("VRKL"),
                                        typed("n"), "Q", "Q"}));
        EXPECT_EQ(r.code, 0) << r.err;
        ASSERT_EQ(added().size(), 1u);
        EXPECT_EQ(added()[0].substr(18, 4), "  12");
        // The station "VRKLX" (5 characters) was refused too: two beeps.
        EXPECT_EQ(added()[0].substr(9, 8), "VRKL    ");
        const auto f = frames();
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(beeps(f.back()), 2);
    }
    {
        SCOPED_TRACE("a code of 3 or 9 characters goes back to the start of the field descriptions");
        writeText(fieldList_, before_);
        const Result r = plotbook(keys({"D", "A", typed("ABC"), "A", typed("ABCDEFGHI"), "Q", "Q"}));
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(added().empty());
        // The list at the start, after "ABC" and after "ABCDEFGHI".
        const auto f = frames();
        EXPECT_EQ(framesWith(f, kListHint).size(), 3u);
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(beeps(f.back()), 2);
    }
    {
        SCOPED_TRACE("another key at the main menu shows the hint and beeps");
        const Result r = plotbook(keys({"x", "Q"}));
        EXPECT_EQ(r.code, 0) << r.err;
        const auto f = frames();
        ASSERT_EQ(f.size(), 3u);  // the two keys and the end
        EXPECT_EQ(beeps(f[1]) - beeps(f[0]), 1);
        EXPECT_NE(row(f[1], 18).find("     Please press D, B, S, or Q ...."), std::string::npos);
    }
}

TEST_F(Plotbook, TheEditorOnTheFieldList) {
    // E at the list, and "Y" after adding a field.
    const Result r = plotbook(keys({"D", "E", "Enter" /* the editor's key */, "A", typed("VRKL0007"), typed(""),
                                    typed(""), typed(""), typed(""), typed(""), typed(""), "Enter", typed("VRKL"),
                                    typed("y"), "Enter" /* the editor's key */, "Q", "Q"}));
    EXPECT_EQ(r.code, 0) << r.err;
    // The editor gets the list's host path.
    const std::string edited = "edited " + fieldList_.string() + "\n";
    EXPECT_EQ(readText(fieldDir_ / "edits.log"), edited + edited);
    EXPECT_EQ(added().size(), 1u);
}

// An editor that the profile names but that is not installed: the box
// names it and says why, and the program goes on.
TEST_F(Plotbook, AnEditorThatIsNotThereIsNamed) {
    profileWithout("TOE");
    std::ofstream(suite_ / "VORTAPRO.FLE", std::ios::app) << "TOE C: \\VORTA35\\BIN NOSUCHED.EXE\n";
    const Result r = plotbook(keys({"D", "E", "x" /* the box's key */, "Q", "Q"}));
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    const Frame* box = frameWith(f, 11, "Cannot start C:\\VORTA35\\BIN\\NOSUCHED: no such program.");
    ASSERT_NE(box, nullptr);
    EXPECT_NE(row(*box, 12).find("Press any key to continue."), std::string::npos);
    EXPECT_FALSE(fs::exists(fieldDir_ / "edits.log"));
}

TEST_F(Plotbook, HiddenKeysAndMissingRecords) {
    {
        SCOPED_TRACE("no TOE: the run ends at once");
        profileWithout("TOE");
        const Result r = plotbook(keys({"Enter"}));
        EXPECT_EQ(r.code, 1) << r.err;
        const auto f = frames();
        ASSERT_EQ(f.size(), 2u);
        EXPECT_EQ(row(f[0], 1), "Unable to find code :TOE in VORTA set-up");
        EXPECT_EQ(row(f[0], 2), "Press <ENTER> to quit");
        std::ofstream(suite_ / "VORTAPRO.FLE", std::ios::app) << "TOE C: \\VORTA35\\BIN EDITOR.EXE\n";
    }
    {
        SCOPED_TRACE("no FID: back to the main menu");
        profileWithout("FID");
        const Result r = plotbook(keys({"D", "Enter", "Q"}));
        EXPECT_EQ(r.code, 0) << r.err;
        const auto f = frames();
        ASSERT_EQ(f.size(), 4u);
        EXPECT_EQ(row(f[1], 1), "Unable to find code :FID in VORTA set-up");
        EXPECT_EQ(row(f[1], 2), "Press <ENTER> to exit");
        EXPECT_NE(row(f[2], 14).find("D  for  Descriptive data."), std::string::npos);
        std::ofstream(suite_ / "VORTAPRO.FLE", std::ios::app) << "FID C: \\VORTA35\\BACKGRND 0 0 0 0\n";
    }
    {
        SCOPED_TRACE("B opens the boundaries; M starts the program of AMP without arguments");
        std::ofstream(suite_ / "VORTAPRO.FLE", std::ios::app) << "AMP C: \\VORTA35\\BIN editor.exe\n";
        const Result r = plotbook(keys({"b", "Q", "M", "Enter" /* the program's key */, "Q"}));
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(readText(fieldDir_ / "edits.log"), "edited \n");
    }
    {
        SCOPED_TRACE("no AMP: the run ends after the message");
        profileWithout("AMP");
        const Result r = plotbook(keys({"M", "Enter"}));
        EXPECT_EQ(r.code, 1) << r.err;
        const auto f = frames();
        ASSERT_EQ(f.size(), 3u);
        EXPECT_EQ(row(f[1], 1), "Unable to find code :AMP in VORTA set-up");
    }
}

TEST_F(Plotbook, AbsentListsAreCreatedEmpty) {
    fs::remove(fieldList_);
    fs::remove(suite_ / "SOIL" / "SOL.LST");
    // The list is empty; so is the soil pick, where ENTER goes to the soil
    // details as ESC does.
    const Result r = plotbook(keys({"D", "A", typed("VRKL0008"), typed(""), typed(""), typed(""), typed(""),
                                    typed(""), typed(""), "Enter", typed("LO"), typed("150"), typed("VRKL950001"),
                                    typed("VRKL"), typed("n"), "Q", "Q"}));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readText(suite_ / "SOIL" / "SOL.LST"), "");
    EXPECT_EQ(lines(readText(fieldList_)),
              std::vector<std::string>{"VRKL0008 VRKL      -99*   -99   -99     0     0  -99*    LO   150 VRKL950001"});
}

// ---- the soil analysis list

// The set titles of a file: its lines beginning "*" but not "*S", without
// the "*".
std::vector<std::string> titlesOf(const fs::path& file, const std::string& skip) {
    std::vector<std::string> out;
    for (const std::string& l : lines(readText(file))) {
        if (l.rfind("*", 0) == 0 && l.rfind(skip, 0) != 0) out.push_back(l.substr(1));
    }
    return out;
}

TEST_F(Plotbook, SoilAnalysisSetsOfEveryFileMergedAndSorted) {
    writeText(fieldDir_ / "UC.SAN", "*SOIL ANALYSES : UC\n*UCEA0023 UPPER FIELD\n@SADAT\n 91100\n");
    // Named VRKL.SAN by its first 4 characters, which is no file: skipped,
    // and not created.
    writeText(fieldDir_ / "VRKLX.SAN", "*VRKL9999 NOT LISTED\n");
    const Result r = plotbook(keys({"S", "E", "Enter" /* the editor's key */, "Down", "e", "Enter", "A", "Q", "Q"}));
    EXPECT_EQ(r.code, 0) << r.err;
    std::vector<std::string> expected = titlesOf(fieldDir_ / "VR.SAN", "*S");
    ASSERT_EQ(expected.size(), 2u);
    expected.insert(expected.begin(), "UCEA0023 UPPER FIELD");
    const auto f = frames();
    const auto lists = framesWith(f, " Press : Arrows to move ; E to edit ; ESC or Q to return.");
    ASSERT_EQ(lists.size(), 5u);  // the list's keys E, Down, e, A and Q
    EXPECT_EQ(listed(f[lists[0]]), expected);
    EXPECT_NE(row(f[lists[0]], 2).find("FIELD INFORMATION - SOIL ANALYSIS"), std::string::npos);
    // E opens the file of the set's institute.
    EXPECT_EQ(lines(readText(fieldDir_ / "edits.log")), (std::vector<std::string>{"edited UC.SAN", "edited VR.SAN"}));
    EXPECT_FALSE(fs::exists(fieldDir_ / "VRKL.SAN"));
    // "A" is no key of this list: a beep, and the list again.
    EXPECT_EQ(beeps(f[lists[3]]), 0);
    EXPECT_EQ(beeps(f[lists[4]]), 1);
}

TEST_F(Plotbook, NoSoilAnalysisFiles) {
    fs::remove(fieldDir_ / "VR.SAN");
    // An empty list, where E has no set to open.
    const Result r = plotbook(keys({"S", "E", "Q", "Q"}));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(fs::exists(fieldDir_ / "edits.log"));
    const auto f = frames();
    ASSERT_GE(f.size(), 3u);
    EXPECT_TRUE(listed(f[1]).empty());
    EXPECT_EQ(beeps(f[2]), 1);
}

// ---- the boundaries

class Boundaries : public Plotbook {
  protected:
    void SetUp() override {
        Plotbook::SetUp();
        bdy_ = fieldDir_ / "VRKL.BDY";
        bdyBefore_ = readText(bdy_);
    }
    std::vector<std::string> bdyLines() const { return lines(readText(bdy_)); }
    fs::path bdy_;
    std::string bdyBefore_;
};

const std::string kBoundaryHint = "Press : E to edit ; A to add ; C to create a file ; M to create a map file.";

TEST_F(Boundaries, ListedWithoutTheirStarAndOpenedInTheEditor) {
    writeText(fieldDir_ / "UCEA.BDY", "*FIELD BOUNDARIES : EAST ACRES\n \n*UCEA0023 UPPER FIELD\n@   LONG     LAT  \n");
    const Result r = plotbook(keys({"B", "E", "Enter", "Down", "E", "Enter", "Q", "Q"}));
    EXPECT_EQ(r.code, 0) << r.err;
    std::vector<std::string> expected = titlesOf(bdy_, "*FIEL");
    ASSERT_EQ(expected.size(), 1u);
    expected.insert(expected.begin(), "UCEA0023 UPPER FIELD");
    const auto f = frames();
    const auto lists = framesWith(f, kBoundaryHint);
    ASSERT_EQ(lists.size(), 4u);  // the list's keys E, Down, E and Q
    EXPECT_EQ(listed(f[lists[0]]), expected);
    EXPECT_EQ(lines(readText(fieldDir_ / "edits.log")), (std::vector<std::string>{"edited UCEA.BDY", "edited VRKL.BDY"}));
}

// A adds a set to the file of the chosen entry, through its backup.
TEST_F(Boundaries, AddASet) {
    const struct {
        const char* name;
        std::vector<std::string> answers;
        std::vector<std::string> added;
    } cases[] = {
        {"two points' coordinates as two 8-column fields",
         {typed("0003"), typed("12.5"), typed("7"), typed(" -91.4975 "), typed("38.2502"), typed(""),
          typed("south strip")},
         {" ", "*VRKL0003 SOUTH STRIP", "@   LONG     LAT  ", "    12.5       7", "-91.4975 38.2502"}},
        {"no point: the header alone; an empty Y and a short description asked again",
         {typed("0004"), typed(""), typed("x"), typed("East")},
         {" ", "*VRKL0004 EAST", "@   LONG     LAT  "}},
        {"a field number of 3 characters asked again",
         {typed("004"), typed("0005"), typed("1"), typed(""), typed("2"), typed(""), typed("Wet corner")},
         {" ", "*VRKL0005 WET CORNER", "@   LONG     LAT  ", "       1       2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(bdy_, bdyBefore_);
        std::vector<std::string> script{"B", "A"};
        script.insert(script.end(), c.answers.begin(), c.answers.end());
        script.insert(script.end(), {typed("n"), "Q"});
        const Result r = plotbook(keys(script));
        EXPECT_EQ(r.code, 0) << r.err;
        std::vector<std::string> expected = lines(bdyBefore_);
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(bdyLines(), expected);
        EXPECT_EQ(readText(fieldDir_ / "VRKL.bak"), bdyBefore_);
    }
    // The new set is listed at the next visit; "Y" opens the file.
    const Result r = plotbook(keys({"B", "A", typed("0006"), typed(""), typed("hedge"), typed("y"), "Enter", "B", "Q", "Q"}));
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    const auto lists = framesWith(f, kBoundaryHint);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(listed(f[lists[1]]).back(), "VRKL0006 HEDGE");
    EXPECT_EQ(lines(readText(fieldDir_ / "edits.log")), std::vector<std::string>{"edited VRKL.BDY"});
}

TEST_F(Boundaries, ASetAlreadyThereOrQuitBeforeTheRewrite) {
    {
        SCOPED_TRACE("an identifier already in the file: the lines stay, and a backup");
        writeText(fieldDir_ / "vrkl.BAK", "an old backup\n");
        const Result r = plotbook(keys({"B", "A", typed("0001"), typed("1"), typed("2"), typed(""), "Enter",
                                        typed("n"), "Q"}));
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(readText(bdy_), bdyBefore_);
        // The old backup went; the new one is the file as it was.
        EXPECT_FALSE(fs::exists(fieldDir_ / "vrkl.BAK"));
        EXPECT_EQ(readText(fieldDir_ / "VRKL.bak"), bdyBefore_);
        const auto f = frames();
        EXPECT_FALSE(framesWith(f, "     Boundary set already exist !").empty());
        EXPECT_FALSE(framesWith(f, "     Press Enter to continue.").empty());
        fs::remove(fieldDir_ / "VRKL.bak");
    }
    {
        SCOPED_TRACE("Q at a point or at the field number: untouched, no backup");
        for (const auto& script : {keys({"B", "A", typed("0007"), typed("5"), typed("q"), "Q"}),
                                   keys({"B", "A", typed("Q"), "Q"})}) {
            const Result r = plotbook(script);
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(readText(bdy_), bdyBefore_);
            EXPECT_FALSE(fs::exists(fieldDir_ / "VRKL.bak"));
        }
    }
    {
        SCOPED_TRACE("Q at the description: the copied lines and the backup");
        const Result r = plotbook(keys({"B", "A", typed("0008"), typed(""), typed("q"), "Q"}));
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(bdyLines(), lines(bdyBefore_));
        EXPECT_EQ(readText(fieldDir_ / "VRKL.bak"), bdyBefore_);
    }
}

TEST_F(Boundaries, CreateAFile) {
    const fs::path vrhk = fieldDir_ / "VRHK.BDY";
    // Refused codes beep and are asked again: one character, a dot, a
    // site name of 2.
    const Result r = plotbook(keys({"B", "C", typed("v"), typed("vr"), typed(".."), typed("hk"), typed("hf"),
                                    typed("  hilltop farm"), typed("Q"), "Q"}));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readText(vrhk), "*FIELD BOUNDARIES : HILLTOP FARM\n");
    const auto f = frames();
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(beeps(f.back()), 3);
    // The first set of the new file is asked for at once.
    EXPECT_FALSE(framesWith(f, "     What field number/identifier ?").empty());

    {
        SCOPED_TRACE("its first set, through the questions that follow");
        writeText(vrhk, "");  // an empty file may be written anew
        const Result r2 = plotbook(keys({"B", "C", typed("VR"), typed("HK"), typed("hilltop farm"), typed("0001"),
                                         typed("3"), typed("4"), typed(""), typed("top"), typed("n"), "Q"}));
        EXPECT_EQ(r2.code, 0) << r2.err;
        EXPECT_EQ(lines(readText(vrhk)), (std::vector<std::string>{"*FIELD BOUNDARIES : HILLTOP FARM", " ",
                                                                   "*VRHK0001 TOP", "@   LONG     LAT  ",
                                                                   "       3       4"}));
    }
    {
        SCOPED_TRACE("a file with text is never overwritten");
        const std::string before = readText(vrhk);
        const Result r3 = plotbook(keys({"B", "C", typed("vr"), typed("hk"), "Enter", "Q", "Q"}));
        EXPECT_EQ(r3.code, 0) << r3.err;
        EXPECT_EQ(readText(vrhk), before);
        const auto f3 = frames();
        const auto exists = framesWith(f3, "     File already exists !");
        ASSERT_EQ(exists.size(), 1u);
        EXPECT_NE(row(f3[exists[0]], 9).find("     Press Enter to return."), std::string::npos);
        // Back to the list.
        EXPECT_EQ(framesWith(f3, kBoundaryHint).size(), 2u);
    }
}

TEST_F(Boundaries, MapFiles) {
    writeText(fieldDir_ / "UCEA.BDY", "*FIELD BOUNDARIES : EAST ACRES\n \n*UCEA0023 UPPER FIELD\n@   LONG     LAT  \n");
    const std::string vrkl = titlesOf(bdy_, "*FIEL").at(0);
    // A name of 9 characters and one with a path are refused.
    const Result r = plotbook(keys({"B", "M", typed("toolongname"), typed("..\\kella"), typed("kella"), "Enter", "M",
                                    typed("n"), "Down", "M", typed("y"), "Enter" /* the editor's */, "Q",
                                    // A new visit starts without a map: M asks for one.
                                    "B", "M", typed("kella"), "Enter", "M", typed("second"), "Enter", "M", typed("n"),
                                    "Q", "Q"}));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(lines(readText(fieldDir_ / "KELLA.DMP")),
              (std::vector<std::string>{"*KELLA", " ", "@CL  BDY UNIT LABEL", "  1 UCEA 0023 UPPER FIELD",
                                        "  2 " + vrkl.substr(0, 4) + " " + vrkl.substr(4)}));
    EXPECT_EQ(lines(readText(fieldDir_ / "SECOND.DMP")),
              (std::vector<std::string>{"*SECOND", " ", "@CL  BDY UNIT LABEL", "  1 UCEA 0023 UPPER FIELD"}));
    EXPECT_EQ(lines(readText(fieldDir_ / "edits.log")), std::vector<std::string>{"edited KELLA.DMP"});
    const auto f = frames();
    EXPECT_FALSE(framesWith(f, "FIELD INFORMATION - MAP FILES").empty());
    EXPECT_FALSE(framesWith(f, "     Now select fields for inclusion in the map by").empty());
    EXPECT_EQ(framesWith(f, "     File already exists !").size(), 1u);
    EXPECT_EQ(beeps(f.back()), 2);
}

}  // namespace
