// LEXIVIEW, the code menu, as a whole program headless under key scripts
// on a copy of the sample tree: its menu, the catalogue each key opens in
// the stand-in editor, the keys it refuses, the wait that brings its hint
// back, and the end without a code directory.
#include "vorta/tooltree.hpp"

namespace {

namespace fs = std::filesystem;
using vortatest::keys;
using vortatest::lines;
using vortatest::readText;

class Lexiview : public vortatest::SampleToolTest {
  protected:
    void SetUp() override {
        SampleToolTest::SetUp();
        useSampleTree(COEFF_TEST_PROG, "BACKGRND");  // where the shell starts it
    }
    Result lexiview(const std::string& script) { return run(vortatest::binDir() / "lexiview", {}, script); }
    std::vector<std::string> edits() const { return lines(readText(suite_ / "BACKGRND" / "edits.log")); }
};

const std::string kInvalid = "   Please press a valid code or ESC ....";

TEST_F(Lexiview, MenuFrame) {
    withAttributes();
    const Result r = lexiview(keys({"Esc"}));
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_EQ(f.size(), 2u);  // the menu's wait and the end
    ScriptedProgramTest::golden(f[0], vortatest::sourceRoot() / "fieldtools" / "tests" / "golden" / "lexiview_menu.txt");
}

// Each key opens its catalogue of the code directory (the host path of the
// sample's files, and where a missing one would be), and the menu is drawn
// again after the editor.
TEST_F(Lexiview, EachKeyOpensItsCatalogue) {
    const struct {
        const char* key;
        const char* file;
    } cases[] = {{"D", "DATA.CDE"},  {"p", "GRSTAGE.CDE"}, {"S", "SOIL.CDE"},   {"w", "WEATHER.CDE"},
                 {"X", "DETAIL.CDE"}, {"Enter", "DETAIL.CDE"}, {"c", "GCOEFF.CDE"}, {"J", "JDATE.CDE"}};
    std::vector<std::string> script, expected;
    for (const auto& c : cases) {
        script.insert(script.end(), {c.key, "Enter" /* the editor's key */});
        expected.push_back("edited " + (suite_ / c.file).string());
    }
    script.push_back("Esc");
    const Result r = lexiview(keys(script));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(edits(), expected);
    const auto f = frames();
    // Per key: the editor's frame, its end, and the menu again.
    ASSERT_EQ(f.size(), 1 + 3 * std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Frame& editor = f[1 + 3 * i];
        EXPECT_EQ(row(editor, 1), "EDITING " + (suite_ / cases[i].file).string()) << i;
        const Frame& menu = f[3 + 3 * i];
        EXPECT_EQ(row(menu, 15), row(f[0], 15)) << i;
        EXPECT_EQ(row(menu, 17), row(f[0], 17)) << i;
    }
}

// An editor that is not installed is named in a box, for every item.
TEST_F(Lexiview, AnEditorThatIsNotThereIsNamed) {
    profileWithout("TOE");
    std::ofstream(suite_ / "VORTAPRO.FLE", std::ios::app) << "TOE C: \\VORTA35\\BIN NOSUCHED.EXE\n";
    const Result r = lexiview(keys({"S", "x", "J", "x", "Esc"}));
    EXPECT_EQ(r.code, 0) << r.err;
    int boxes = 0;
    for (const Frame& f : frames()) {
        boxes += row(f, 11).find("Cannot start C:\\VORTA35\\BIN\\NOSUCHED: no such program.") != std::string::npos;
    }
    EXPECT_EQ(boxes, 2);
    EXPECT_TRUE(edits().empty());
}

TEST_F(Lexiview, RefusedKeysAndTheWait) {
    {
        SCOPED_TRACE("a blank, an extended key and a letter of no catalogue; then a million polls without a key");
        const Result r = lexiview(keys({"Space", "F1", "Z", "Idle 1000000", "Esc"}));
        EXPECT_EQ(r.code, 0) << r.err;
        const auto f = frames();
        ASSERT_EQ(f.size(), 5u);  // the four keys and the end
        EXPECT_EQ(cells(f[0], 16, 4, 19), "     ESC  to QUIT  ");
        EXPECT_EQ(beeps(f[0]), 0);
        EXPECT_EQ(cells(f[1], 16, 4, kInvalid.size()), kInvalid);
        EXPECT_EQ(beeps(f[1]), 1);
        EXPECT_EQ(beeps(f[2]), 2);
        EXPECT_EQ(beeps(f[3]), 4);  // "Z", and the polls that found no key
        EXPECT_EQ(cells(f[3], 16, 4, kInvalid.size()), kInvalid);
    }
    {
        SCOPED_TRACE("a key on the last of the polls is taken");
        const Result r = lexiview(keys({"Idle 999999", "s", "Enter", "q"}));
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(edits(), std::vector<std::string>{"edited " + (suite_ / "SOIL.CDE").string()});
        const auto f = frames();
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(beeps(f.back()), 0);
    }
}

TEST_F(Lexiview, MissingProfileRecords) {
    const struct {
        const char* key;
        const char* press;
    } cases[] = {{"CDD", "Press <ENTER> to exit"}, {"TOE", "Press <ENTER> to quit"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        profileWithout(c.key);
        const Result r = lexiview(keys({"Enter"}));
        EXPECT_EQ(r.code, 1) << r.err;
        const auto f = frames();
        ASSERT_EQ(f.size(), 2u);
        EXPECT_EQ(row(f[0], 1), std::string("Unable to find code :") + c.key + " in VORTA set-up");
        EXPECT_EQ(row(f[0], 2), c.press);
        EXPECT_TRUE(edits().empty());
    }
}

}  // namespace
