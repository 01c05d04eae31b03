// The test program as a whole process under a key script.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "dos/dos.hpp"
#include "vorta/testing.hpp"

namespace {

namespace fs = std::filesystem;

class TvProgramTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        vortatest::ScratchDirTest::SetUp();
        ::unsetenv("VORTA_KEYS_FD");
        ::unsetenv("VORTA_SCREEN_ATTRS");
        ::setenv("VORTA_KEYS", (dir_ / "keys.txt").c_str(), 1);
        ::setenv("VORTA_SCREEN", (dir_ / "screen.txt").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("VORTA_KEYS");
        ::unsetenv("VORTA_SCREEN");
        vortatest::ScratchDirTest::TearDown();
    }
    int run(const std::string& script) {
        vortatest::writeText(dir_ / "keys.txt", script);
        const int outFd = ::open((dir_ / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = ::open((dir_ / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int savedOut = ::dup(1), savedErr = ::dup(2);
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        const int code = dos::run(TV_TEST_PROG, {});
        ::dup2(savedOut, 1);
        ::dup2(savedErr, 2);
        for (const int fd : {outFd, errFd, savedOut, savedErr}) ::close(fd);
        out = vortatest::readText(dir_ / "out.txt");
        err = vortatest::readText(dir_ / "err.txt");
        return code;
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
    const std::string frames = vortatest::readText(dir_ / "screen.txt");
    EXPECT_NE(frames.find("--- tv_test_prog"), std::string::npos);
    EXPECT_NE(frames.find(" exit "), std::string::npos);
    EXPECT_NE(frames.find("Alt-X Exit"), std::string::npos);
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
