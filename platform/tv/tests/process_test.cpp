// The test program as a whole process under a key script.
#include <string>

#include "vorta/scripted.hpp"

namespace {

class TvProgramTest : public vortatest::ScriptedProgramTest {
  protected:
    int run(const std::string& script) {
        const Result r = ScriptedProgramTest::run(TV_TEST_PROG, {}, script);
        out = r.out;
        err = r.err;
        return r.code;
    }
    std::string out, err;
};

TEST_F(TvProgramTest, EndsWithZeroOnAConfirmedAltX) {
    struct Case {
        std::string script;
        std::string out;
    } cases[] = {
        {"Alt-X\nEnter\n", ""},
        {"Alt-X\nn\nAlt-X\ny\n", ""},  // No goes on
        {"Alt-F\nn\ntext:Ana Silva\nTab\nDown\nTab\nSpace\nEnter\nAlt-X\nEnter\n",
         "note: Ana Silva, crop 1, seen 1\n"},
        {"F2\ntext:Ana\nEsc\nF10\nDown\nDown\nEnter\nAlt-Y\n", "note cancelled\n"},
        {"Click 2 0\nClick 4 2\nAlt-M\nAlt-I\nAlt-K\nAlt-X\nEnter\n", "note: , crop 1, seen 2\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.script), 0) << c.script << err;
        EXPECT_EQ(out, c.out) << c.script;
    }
    // The frames show the program: the last is its exit.
    const auto f = frames();
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(f.back().header.rfind("--- tv_test_prog ", 0), 0u);
    EXPECT_NE(f.back().header.find(" exit "), std::string::npos);
    EXPECT_EQ(f.back().rows[24].rfind(" Alt-X Exit  F2 Note ", 0), 0u);
}

TEST_F(TvProgramTest, AScriptThatStopsEarlyEndsTheProgramThroughTheScreensBound) {
    // The menu, a dialog, the quit question: each left open when the keys
    // run out; the Esc keys that follow close them and the program waits on.
    for (const std::string script : {"", "Alt-F\n", "F2\ntext:Ana\n", "Alt-X\n", "Alt-X\nTab\n"}) {
        EXPECT_EQ(run(script), 124) << script;
        EXPECT_NE(err.find("key script ran out"), std::string::npos) << err;
    }
}

}  // namespace
