/*
 * Exercises the console layer through a headless screen: frames, prompts, key waits, the end of a
 * tool, the file check and child commands. A key script stands in for the keyboard, and what a
 * user would see is read back with row(), as text without trailing blanks, or from the attribute
 * of a single cell. Calling console() builds a new screen and console over a new script, so a
 * reference from an earlier call must not be used after it. File and command tests work in the
 * scratch directory by relative names, and expect DOS habits such as case-blind lookup and a
 * Ctrl-Z end mark.
 */
#include "coeff/console.hpp"

#include "coeff/files.hpp"
#include "fixture.hpp"

namespace {

using namespace coeff;
using coefftest::ToolTest;
namespace fs = std::filesystem;

using Boxes = ToolTest;

TEST_F(Boxes, DrawTheirFramesAroundTheInside) {
    struct Case {
        bool dbl;
        std::string top, middle, bottom;  // PC codes, columns 3-8
    };
    // An inside of 4 by 2 gives a frame of 6 by 4, so both kinds take columns 3-8 and rows 2-5;
    // only the line characters differ.
    const Case cases[] = {
        {false, "\xDA\xC4\xC4\xC4\xC4\xBF", "\xB3    \xB3", "\xC0\xC4\xC4\xC4\xC4\xD9"},
        {true, "\xC9\xCD\xCD\xCD\xCD\xBB", "\xBA    \xBA", "\xC8\xCD\xCD\xCD\xCD\xBC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dbl);
        Console& con = console(Tool::Plotbook);
        // The ground 0x70 differs from each colour the box uses, so a cell painted outside the
        // frame would show up in the attribute checks below.
        con.screen().clear(0x70);
        // Row 2, column 3, an inside of 4 by 2, yellow fill, blue ground,
        // light-blue frame.
        (c.dbl ? DrawDoubleBox : DrawSingleBox)(con, 2, 3, 4, 2, 14, 1, 9);
        EXPECT_EQ(row(1), "");
        EXPECT_EQ(row(2), "  " + c.top);
        EXPECT_EQ(row(3), "  " + c.middle);
        EXPECT_EQ(row(4), "  " + c.middle);
        EXPECT_EQ(row(5), "  " + c.bottom);
        EXPECT_EQ(row(6), "");
        // Takes a row and column counted from 1, like row(), while the screen's get() wants the
        // column first and counts from 0.
        const auto attr = [&](int r, int col) { return screen_->get(col - 1, r - 1).attr; };
        for (int col = 3; col <= 8; ++col) {
            // An attribute is ground * 16 + ink: the frame is 1 * 16 + 9 = 0x19 and the fill 1 *
            // 16 + 14 = 0x1E.
            EXPECT_EQ(attr(2, col), 0x19) << col;
            EXPECT_EQ(attr(5, col), 0x19) << col;
            EXPECT_EQ(attr(3, col), col == 3 || col == 8 ? 0x19 : 0x1E) << col;
        }
        EXPECT_EQ(attr(3, 2), 0x70);
        EXPECT_EQ(attr(3, 9), 0x70);
        EXPECT_EQ(con.attr(), 0x19);  // the colours stay at the frame's

        // ClearWindow with the same four values blanks just the inside.
        con.screen().put(4, 2, 'x', 0x1E);
        // The x stands in column 5 of row 3, since put() counts from 0. Colours 7 on 0 make 0x07,
        // so the check at column 4 shows that the blanked cells take the current colours, not the
        // box's 0x1E.
        con.color(7, 0);
        ClearWindow(con, 2, 3, 4, 2);
        EXPECT_EQ(row(3), "  " + c.middle);
        EXPECT_EQ(attr(3, 4), 0x07);
        EXPECT_EQ(attr(3, 3), 0x19);
    }
}

TEST(TitleLine, FillsSeventySevenColumns) {
    // The title has 18 characters and the version 11, which leaves 77 - 18 - 11 = 48 blanks
    // between them.
    EXPECT_EQ(titleLine(" FIELD INFORMATION", "VORTA : 3.0"),
              " FIELD INFORMATION" + std::string(77 - 18 - 11, ' ') + "VORTA : 3.0");
    // A title that is too long is cut, never the version: 77 - 4 leaves 73 characters of title,
    // and "v3.5" starts at offset 73.
    EXPECT_EQ(titleLine(std::string(80, 'a'), "v3.5").size(), 77u);
    EXPECT_EQ(titleLine(std::string(80, 'a'), "v3.5").substr(73), "v3.5");
}

using Answers = ToolTest;

TEST_F(Answers, SingleKeyWaitTimesOutAndComesInUpperCase) {
    Console& con = console(Tool::Culadd, "Idle 3\na\nEnter\n");
    // With two polls to a wait, the first call uses up two of the three idle ones. The second call
    // meets the last idle poll and then the "a", still within its limit.
    con.setKeyPolls(2);
    EXPECT_FALSE(con.pollKey());  // two polls find nothing
    const auto a = con.pollKey();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ch, 'A');
    const auto enter = con.pollKey();
    ASSERT_TRUE(enter);
    EXPECT_TRUE(isKey(*enter, kEnter));
}

TEST_F(Answers, RefusedKeysAndSilenceGiveTheHintAndTheBell) {
    Console& con = console(Tool::Plotbook, "x\nIdle 2\nq\n");
    con.setKeyPolls(2);
    int hints = 0;
    // The "x" is refused and the two idle polls use up one whole wait, so the hint and the bell
    // come twice before the "q". The test function compares with 'Q' because it is given the key
    // already in upper case.
    const screen::Key k = con.askKey([](const screen::Key& key) { return isKey(key, 'Q'); },
                                     [&] { ++hints; });
    EXPECT_EQ(k.ch, 'Q');
    EXPECT_EQ(hints, 2);
    EXPECT_EQ(con.screen().beeps(), 2);
}

TEST_F(Answers, LineAnswersAreEchoedAndTellEsc) {
    Console& con = console(Tool::Avercoef, "text:Bragg 2\nEnter\ntext:no\nEsc\n");
    con.at(11, 5, "     Name --> ");
    const screen::Line name = con.readLine();
    EXPECT_EQ(name.text, "Bragg 2");
    EXPECT_FALSE(name.escaped);
    // Column 5 puts four blanks before the prompt's own five, hence nine before "Name".
    EXPECT_EQ(row(11), "         Name --> Bragg 2");
    EXPECT_EQ(con.screen().cursorRow(), 11);  // the next row, 0-based

    // Esc throws away the "no" already typed, so a caller must look at escaped to tell this from
    // an empty answer.
    const screen::Line esc = con.readLine();
    EXPECT_TRUE(esc.escaped);
    EXPECT_EQ(esc.text, "");
}

TEST_F(Answers, PrintKeepsToTheRowAndLinesScroll) {
    Console& con = console(Tool::Plotbook);
    con.at(3, 75, "abcdefghij");
    // Columns 75-80 have room for six characters; the other four are dropped and do not wrap to
    // row 4.
    EXPECT_EQ(row(3), std::string(74, ' ') + "abcdef");
    // Ending a line on the bottom row scrolls the screen by one, which moves "last" from row 25 to
    // 24 and the earlier text from row 3 to 2.
    con.locate(25, 1);
    con.printLine("last");
    EXPECT_EQ(row(24), "last");
    EXPECT_EQ(row(2), std::string(74, ' ') + "abcdef");
}

TEST_F(Answers, RunToolEndsWithTheCodeAndAClearScreen) {
    struct Case {
        std::function<void()> body;
        int code;
    };
    // A body that returns gives 0, endProgram gives its own code, and an unreadable file becomes
    // code 1 instead of an exception that leaves runTool.
    const Case cases[] = {
        {[] {}, 0},
        {[] { endProgram(0); }, 0},
        {[] { endProgram(1); }, 1},
        {[] { throw FileUnreadable{"C:\\VORTA3\\vortapro.fle", 53}; }, 1},
    };
    for (const auto& c : cases) {
        // The Enter is there for a body that ends on an error screen.
        Console& con = console(Tool::Culadd, "Enter\n");
        con.color(14, 1);
        con.at(5, 5, "text");
        EXPECT_EQ(runTool(con, c.body), c.code);
        EXPECT_EQ(row(5), "");
        EXPECT_EQ(con.attr(), 0x07);
    }
}

using MustExist = ToolTest;

TEST_F(MustExist, EmptyAndAbsentFilesCountAsAbsent) {
    struct Case {
        const char* what;
        std::optional<std::string> content;  // nullopt: no file
        bool exists;
    };
    // A file with only Ctrl-Z has no content before its end mark and so counts as empty, while a
    // bare line end is content.
    const Case cases[] = {
        {"absent", std::nullopt, false},
        {"empty", "", false},
        {"only the end-of-file mark", "\x1A", false},
        {"one empty line", "\r\n", true},
        {"text without a line end", "*SOYBEAN", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes the "absent" case hold wherever it stands in the table, since mustExist itself
        // leaves a file behind.
        fs::remove(dir_ / "SBLGM980.CUL");
        if (c.content) vortatest::writeText(dir_ / "SBLGM980.CUL", *c.content);
        EXPECT_EQ(mustExist("SBLGM980.CUL"), c.exists);
        // The test leaves the file there, empty when it was absent.
        EXPECT_EQ(vortatest::readText(dir_ / "SBLGM980.CUL"), c.content.value_or(""));
    }
    // An existing file is found case-blind and no second one is made.
    vortatest::writeText(dir_ / "SBLGM980.CUL", "*SOYBEAN\n");
    EXPECT_TRUE(mustExist("sblgm980.cul"));
    EXPECT_FALSE(fs::exists(dir_ / "sblgm980.cul"));
    // Only the file is created on demand, not a directory on its path.
    EXPECT_FALSE(mustExist("NODIR\\X.CUL"));
    EXPECT_FALSE(fs::exists(dir_ / "NODIR"));
}

class Commands : public ToolTest {
  protected:
    int run(const std::string& text, CommandOptions options = {}) {
        return runCommand(console(Tool::Coeffit), text, options);
    }
    std::vector<std::string> lines(const char* file) {
        return vortatest::lines(vortatest::readText(dir_ / file));
    }
    // Path of a helper program set by the build. It writes its working directory and its arguments
    // to the file named first, and takes its exit code from the next argument.
    const std::string child_ = DOS_TEST_CHILD;
};

TEST_F(Commands, SplitTheTextTheDosWay) {
    // Runs of blanks part the arguments, and ";" and "$HOME" arrive unchanged because no shell
    // reads the text.
    EXPECT_EQ(run(child_ + "  out.txt 3   X;y  $HOME"), 3);
    EXPECT_EQ(lines("out.txt"),
              (std::vector<std::string>{dir_.string(), child_, "out.txt", "3", "X;y", "$HOME"}));
    // -1 means that nothing was run, here for an unknown program and for a blank command.
    EXPECT_EQ(run("missing.exe out.txt 0"), -1);
    EXPECT_EQ(run("   "), -1);
}

TEST_F(Commands, RedirectStreams) {
    vortatest::writeText(dir_ / "ANSWER.TXT", "Y\n");
    struct Case {
        std::string tail;
        CommandOptions options;
        std::string input;                // what the child read
        std::vector<std::string> log;     // LOG.TXT afterwards
    };
    // The order matters, as LOG.TXT is carried from case to case: ">" starts it afresh with one
    // line, ">>" makes it two, and the NUL cases must leave those two alone.
    const Case cases[] = {
        {" < answer.txt > LOG.TXT", {}, "input:Y", {"to-out"}},
        {" <answer.txt >LOG.TXT", {}, "input:Y", {"to-out"}},
        {" <answer.txt >>LOG.TXT", {}, "input:Y", {"to-out", "to-out"}},
        {" > NUL", {false, true, {}}, "input:EOF", {"to-out", "to-out"}},
        {" >nul <NUL", {}, "input:EOF", {"to-out", "to-out"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        EXPECT_EQ(run(child_ + " out.txt streams" + c.tail, c.options), 0);
        EXPECT_EQ(lines("out.txt").back(), c.input);
        EXPECT_EQ(lines("LOG.TXT"), c.log);
    }
    // An absent input file or a ">" without a name stops the command before the child's result
    // counts.
    EXPECT_EQ(run(child_ + " out.txt streams < NONE.TXT"), -1);
    EXPECT_EQ(run(child_ + " out.txt streams >"), -1);
}

}  // namespace
