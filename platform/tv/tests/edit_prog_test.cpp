// The small editor program as a whole process under key scripts: which
// window and which control take the keys, the editor's keys as the key
// parser gives them, and the questions at the end.
#include <string>

#include "vorta/scripted.hpp"

namespace {

class EditProgramTest : public vortatest::ScriptedProgramTest {
  protected:
    void SetUp() override {
        ScriptedProgramTest::SetUp();
        vortatest::writeText(dir_ / "A.TXT", "alpha\n");
        vortatest::writeText(dir_ / "B.TXT", "beta\n");
    }
    int run(const std::string& script) {
        const Result r = ScriptedProgramTest::run(TV_EDIT_PROG, {"A.TXT", "B.TXT"}, script);
        out = r.out;
        err = r.err;
        return r.code;
    }
    // The text of every frame, one after another.
    std::string screens() const {
        std::string all;
        for (const auto& f : frames()) {
            for (const auto& r : f.rows) all += r + "\n";
        }
        return all;
    }
    std::string out, err;
};

TEST_F(EditProgramTest, TheViewFollowsTheCursorPastTheBarsColumns) {
    // End on a line longer than the horizontal bar's 256 columns shows the
    // line's end, with the cursor after it.
    vortatest::writeText(dir_ / "B.TXT", std::string(400, 'a') + "END\n");
    EXPECT_EQ(run("End\nAlt-X\n"), 0) << err;
    const auto f = frames();
    ASSERT_GE(f.size(), 2u);
    // The first row of B.TXT's text.
    size_t row = 0;
    while (row < f[1].rows.size() && f[1].rows[row].find("aaaa") == std::string::npos) ++row;
    ASSERT_LT(row, f[1].rows.size());
    const std::string text = cells(f[1], static_cast<int>(row), 0, 80);
    const size_t at = text.find("END");
    ASSERT_NE(at, std::string::npos) << text;
    // Its column: the characters before it (the frame's are UTF-8).
    size_t end = 0;
    for (size_t i = 0; i < at; ++i) end += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    EXPECT_NE(f[1].header.find(" cursor=" + std::to_string(end + 3) + "," + std::to_string(row) + " "),
              std::string::npos)
        << f[1].header;
}

TEST_F(EditProgramTest, ANewWindowComesInFrontAndTakesTheKeys) {
    // B.TXT, opened last, is current; File > New opens an untitled window
    // in front of it, and what is typed lands there.
    EXPECT_EQ(run("Alt-F\nn\ntext:new words\nAlt-X\nn\n"), 0) << err;
    EXPECT_EQ(out, "window Untitled: new words\nwindow B.TXT: beta\\n\nwindow A.TXT: alpha\\n\n");
    EXPECT_NE(screens().find("Save untitled file?"), std::string::npos);
    EXPECT_EQ(screens().find("has been modified"), std::string::npos);
}

TEST_F(EditProgramTest, ADialogBuiltInTheUsualOrderStartsOnItsFirstControl) {
    struct Case {
        std::string keys;
        std::string out;
    } cases[] = {
        {"F9\ntext:East plot\nTab\nDown\nEnter\n", "form: name 'East plot', crop Maize\n"},
        {"F9\nTab\nTab\nTab\nEnter\n", "form cancelled\n"},     // Tab: list, OK, Cancel
        {"F9\nShift-Tab\nEnter\n", "form cancelled\n"},         // Shift-Tab: back to Cancel
        {"F9\nShift-Tab\nShift-Tab\nEnter\n", "form: name '', crop Soybean\n"},
        {"F9\nAlt-C\nEnd\nAlt-N\ntext:West\nEnter\n", "form: name 'West', crop Dry bean\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.keys + "Alt-X\n"), 0) << c.keys << err;
        EXPECT_EQ(out, c.out + "window B.TXT: beta\\n\nwindow A.TXT: alpha\\n\n") << c.keys;
    }
}

TEST_F(EditProgramTest, TheEditorsKeysAsTheKeyParserGivesThem) {
    // In B.TXT ("beta"), the window in front.
    struct Case {
        std::string keys;
        std::string text;
    } cases[] = {
        {"Shift-End\nCtrl-Ins\nEnd\nShift-Ins\n", "betabeta\\n"},  // copy, paste
        {"Shift-End\nCtrl-Del\n", "\\n"},                           // clear
        {"Shift-Right\nShift-Right\nShift-Del\nEnd\nShift-Ins\nShift-Ins\n", "tabebe\\n"},  // cut
        {"Right\nShift-Ctrl-Right\nCtrl-Del\n", "b"},  // to the next word: none
        {"Ctrl-Y\ntext:loam\n", "loam"},  // deletes the line
        {"Ctrl-K\nb\nRight\nRight\nCtrl-K\nk\nEnd\nCtrl-K\nCtrl-C\n", "betabe\\n"},  // block, copy, paste
        {"Right\nCtrl-K\nB\nEnd\nCtrl-K\ny\nCtrl-Home\nCtrl-K\nc\n", "etab\\n"},     // block, cut, paste
        {"Ctrl-K\nb\nRight\nCtrl-K\nh\nCtrl-Del\ntext:x\n", "bxeta\\n"},  // unmarked: nothing cleared
        {"Shift-End\nAlt-E\nc\nEnd\nAlt-E\np\n", "betabeta\\n"},         // Copy and Paste from the menu
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.keys + "Alt-X\nn\n"), 0) << c.keys << err;
        EXPECT_EQ(out, "window B.TXT: " + c.text + "\nwindow A.TXT: alpha\\n\n") << c.keys;
    }
}

TEST_F(EditProgramTest, QuittingWithTwoModifiedWindowsAsksForEach) {
    // B.TXT is asked first (the windows in the order they were opened),
    // then A.TXT.
    struct Case {
        std::string answers;
        std::string a, b;  // the files afterwards
    } cases[] = {
        {"n\nn\n", "alpha\n", "beta\n"},
        {"y\nn\n", "alpha\n", "Bbeta\n"},
        {"n\ny\n", "Aalpha\n", "beta\n"},
        {"Esc\nAlt-X\ny\ny\n", "Aalpha\n", "Bbeta\n"},  // Cancel keeps the program running
    };
    for (const Case& c : cases) {
        vortatest::writeText(dir_ / "A.TXT", "alpha\n");
        vortatest::writeText(dir_ / "B.TXT", "beta\n");
        EXPECT_EQ(run("text:B\nF6\ntext:A\nAlt-X\n" + c.answers), 0) << c.answers << err;
        EXPECT_EQ(vortatest::readText(dir_ / "A.TXT"), c.a) << c.answers;
        EXPECT_EQ(vortatest::readText(dir_ / "B.TXT"), c.b) << c.answers;
        const std::string s = screens();
        EXPECT_NE(s.find("A.TXT has been modified. Save?"), std::string::npos) << c.answers;
        EXPECT_NE(s.find("B.TXT has been modified. Save?"), std::string::npos) << c.answers;
    }
}

}  // namespace
