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
        SCOPED_TRACE("B returns at once; M starts the program of AMP without arguments");
        std::ofstream(suite_ / "VORTAPRO.FLE", std::ios::app) << "AMP C: \\VORTA35\\BIN editor.exe\n";
        const Result r = plotbook(keys({"b", "M", "Enter" /* the program's key */, "Q"}));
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

}  // namespace
