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

}  // namespace
