// Whole programs under a key script: frames, the end of the script, and a
// child screen program taking its share of the script.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dos/dos.hpp"
#include "vorta/scripted.hpp"

namespace {

namespace fs = std::filesystem;
using vortatest::lines;
using vortatest::readText;
using vortatest::writeText;

// Adds the path of the program under test to the shared fixture of the same name, which supplies
// the scratch directory, the run functions and the frame reader. The build has to define
// SCREEN_TEST_PROG.
class ScriptedProgramTest : public vortatest::ScriptedProgramTest {
  protected:
    const fs::path prog_ = SCREEN_TEST_PROG;
};

TEST_F(ScriptedProgramTest, ScriptedDialogueWritesItsFrames) {
    const Result r = run(prog_, {"dialogue"},
                         "# a scripted observer\n"
                         "text:Ana Silva\n"
                         "Backspace\n"
                         "text:a\n"
                         "Enter\n"
                         "\n"
                         "Esc\n"
                         "F10\n");
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    // ASSERT stops the test here, since the checks below index up to f[3]. The typed text,
    // Backspace and Enter together make one line frame; the comment and the blank line make none.
    ASSERT_EQ(f.size(), 4u);
    // The line, shown as typed; then Esc, F10 and the end of the program.
    const std::string margin(20, ' ');
    // Builds a full row of 80 columns: margin 20, border, 38 inside, border, margin 20. Padding
    // counts glyphs by skipping UTF-8 continuation bytes, so the three-byte arrow counts as one.
    // The text must not exceed 38 glyphs, or the unsigned subtraction wraps round.
    const auto boxRow = [&](const std::string& inside) {
        size_t glyphs = 0;
        for (const char c : inside) glyphs += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return margin + "║" + inside + std::string(38 - glyphs, ' ') + "║" + margin;
    };
    // The inside of the box starts at column 21 and the prompt with the name is 20 glyphs long,
    // which puts the cursor at 41.
    EXPECT_EQ(f[0].header, "--- screen_test_prog 1 line cursor=41,10 beeps=0");
    EXPECT_EQ(f[0].rows[7], std::string(80, ' '));
    EXPECT_EQ(f[0].rows[8], margin + "╔════════════ Field note ══════════════╗" + margin);
    EXPECT_EQ(f[0].rows[10], boxRow(" Observer: Ana Silva"));
    EXPECT_EQ(f[0].rows[11], boxRow(""));
    // The line glyph takes several bytes, so the string constructor that repeats a single char
    // cannot build this border.
    EXPECT_EQ(f[0].rows[13], margin + "╚" + [] {
        std::string line;
        for (int i = 0; i < 38; ++i) line += "═";
        return line;
    }() + "╝" + margin);
    EXPECT_EQ(f[1].header, "--- screen_test_prog 2 key cursor=32,12 beeps=0");
    EXPECT_EQ(f[1].rows[10], boxRow(" Observer: Ana Silva"));
    EXPECT_EQ(f[1].rows[11], boxRow(" Thank you, Ana Silva"));
    EXPECT_EQ(f[1].rows[12], boxRow(" ► F10 ends"));
    EXPECT_EQ(f[1].rows[24], std::string(80, ' '));
    EXPECT_EQ(f[2].header, "--- screen_test_prog 3 key cursor=32,12 beeps=0");
    EXPECT_EQ(f[2].rows[24], "Esc pressed" + std::string(69, ' '));
    EXPECT_EQ(f[3].header, "--- screen_test_prog 4 exit cursor=32,12 beeps=0");
    // Nothing is drawn between the last key and the end, so the exit frame repeats the rows before
    // it.
    EXPECT_EQ(f[3].rows, f[2].rows);
}

TEST_F(ScriptedProgramTest, RunningOutOfKeysEndsWithCode124) {
    const Result r = run(prog_, {"dialogue"}, "text:Bo\nEnter\n");
    EXPECT_EQ(r.code, 124);
    EXPECT_NE(r.err.find("key script ran out"), std::string::npos) << r.err;
    // The line, then 100 Esc keys, each shown, then the frame at exit.
    const auto f = frames();
    ASSERT_EQ(f.size(), 102u);
    // 29 characters reach just to the end of "exit", leaving the cursor and the beeps out of the
    // comparison.
    EXPECT_EQ(f[101].header.substr(0, 29), "--- screen_test_prog 102 exit");
    EXPECT_EQ(f[101].rows[24].substr(0, 11), "Esc pressed");
}

TEST_F(ScriptedProgramTest, AScriptThatDoesNotParseEndsWithCode125BeforeTheProgramRuns) {
    const Result r = run(prog_, {"dialogue"}, "text:Bo\nEnter\n\nCtrl-F13\nF10\n");
    EXPECT_EQ(r.code, 125);
    // Blank lines count: the bad item is the fourth line because the third is empty.
    EXPECT_NE(r.err.find("keys.txt:4: not a key script item: Ctrl-F13"), std::string::npos) << r.err;
    // The lines before the bad one would have produced a frame, so the absent file shows that the
    // whole script is checked first.
    EXPECT_FALSE(fs::exists(dir_ / "screen.txt"));
}

TEST_F(ScriptedProgramTest, AChildTakesTheNextLinesAndTheParentTheRest) {
    // The child runs under a name of its own, so that its frames show it.
    fs::create_symlink(prog_, dir_ / "child_prog");
    // The parent reads a and b, the child c and d, and the parent goes on with e and q. The
    // comment line between them uses up none of the child's two keys.
    const Result r = run(prog_, {"parent", (dir_ / "child_prog").string()},
                         "a\nb\n# the child's two keys\nc\nd\ne\nq\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "parent 1e61\nparent 3062\nchild 2e63\nchild 2064\nchild exit 0\n"
              "parent 1265\nparent 1071\n");
    std::vector<std::string> headers;
    for (const auto& f : frames()) headers.push_back(f.header);
    // Frame numbers run on across the processes: the child continues at 3, and after its exit
    // frame the parent resumes at 6, not 3.
    EXPECT_EQ(headers, (std::vector<std::string>{
                           "--- screen_test_prog 1 key cursor=0,0 beeps=0",
                           "--- screen_test_prog 2 key cursor=0,0 beeps=0",
                           "--- child_prog 3 key cursor=0,0 beeps=0",
                           "--- child_prog 4 key cursor=0,0 beeps=0",
                           "--- child_prog 5 exit cursor=0,0 beeps=0",
                           "--- screen_test_prog 6 key cursor=0,0 beeps=0",
                           "--- screen_test_prog 7 key cursor=0,0 beeps=0",
                           "--- screen_test_prog 8 exit cursor=0,0 beeps=0",
                       }));
}

TEST_F(ScriptedProgramTest, AChildInAnotherDirectoryUsesTheSameScriptAndFrameFile) {
    // Settings relative to the parent's directory.
    ::setenv("VORTA_KEYS", "keys.txt", 1);
    ::setenv("VORTA_SCREEN", "screen.txt", 1);
    fs::create_directories(dir_ / "data");
    const Result r = run(prog_, {"parent", prog_.string(), (dir_ / "data").string()},
                         "a\nb\nc\nd\nq\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "parent 1e61\nparent 3062\nchild 2e63\nchild 2064\nchild exit 0\nparent 1071\n");
    // Four parent frames (a, b, q and exit) and three from the child (c, d and exit).
    EXPECT_EQ(frames().size(), 7u);
    // A child that looked up the relative frame file name in its own directory would leave a file
    // here.
    EXPECT_TRUE(fs::is_empty(dir_ / "data"));
}

TEST_F(ScriptedProgramTest, AnErrorInTheChildsLinesNamesTheLineOfTheScript) {
    // Only the first process checks the whole script; a child given
    // the parent's descriptor reports the line of the script it stands at.
    writeText(dir_ / "keys.txt", "a\nb\nBogus\n");
    const int fd = ::open((dir_ / "keys.txt").c_str(), O_RDONLY);
    ASSERT_EQ(::lseek(fd, 4, SEEK_SET), 4);
    ::setenv("VORTA_KEYS_FD", std::to_string(fd).c_str(), 1);
    // The run takes no script text, so the file and the descriptor prepared above stay in use.
    const Result r = runAsIs(prog_, {"keys", "child", "2"});
    ::close(fd);
    ::unsetenv("VORTA_KEYS_FD");
    EXPECT_EQ(r.code, 125);
    EXPECT_NE(r.err.find("keys.txt:3: not a key script item: Bogus"), std::string::npos) << r.err;
}

TEST_F(ScriptedProgramTest, WithoutAKeyScriptAndNoTerminalTheProgramSaysSoAndEnds) {
    ::unsetenv("VORTA_KEYS");
    // The program inherits the environment, so the variable has to be gone before it starts.
    const Result r = run(prog_, {"dialogue"}, "");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("This program needs a terminal"), std::string::npos) << r.err;
}

}  // namespace
