// The launcher in a whole program under a key script: the user's shell
// from SHELL, and an item started from a profile file.
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "vorta/scripted.hpp"

namespace {

namespace fs = std::filesystem;
using vortatest::lines;
using vortatest::readText;
using vortatest::writeText;

class LaunchProgramTest : public vortatest::ScriptedProgramTest {
  protected:
    void SetUp() override {
        ScriptedProgramTest::SetUp();
        root_ = fs::canonical(dir_);
        if (const char* s = std::getenv("SHELL")) shell_ = s;
        ::setenv("LAUNCH_LOG", (root_ / "calls.log").c_str(), 1);
        ::setenv("VORTA_DRIVE_C", (root_ / "C").c_str(), 1);
    }
    void TearDown() override {
        if (shell_) {
            ::setenv("SHELL", shell_->c_str(), 1);
        } else {
            ::unsetenv("SHELL");
        }
        ::unsetenv("LAUNCH_LOG");
        ::unsetenv("VORTA_DRIVE_C");
        ScriptedProgramTest::TearDown();
    }
    void standin(const fs::path& at) {
        fs::create_directories(at.parent_path());
        fs::copy_file(LAUNCH_STANDIN, at, fs::copy_options::overwrite_existing);
        fs::permissions(at, fs::perms::owner_all);
    }
    const fs::path prog_ = LAUNCH_TEST_PROG;
    fs::path root_;
    // Empty when SHELL was not set; TearDown then unsets it instead of leaving an empty value.
    std::optional<std::string> shell_;
};

TEST_F(LaunchProgramTest, OpSystemStartsTheUserShellAndTheScreenComesBack) {
    standin(root_ / "bin/usershell");
    ::setenv("SHELL", (root_ / "bin/usershell").c_str(), 1);
    // The first Enter ends the wait before the shell is started, the second the wait after it;
    // these give the two frames compared below.
    const auto r = run(prog_, {"opsys"}, "Enter\nEnter\n");
    EXPECT_EQ(r.code, 0) << r.err;
    // Argument 0 only, in the directory the shell was in.
    EXPECT_EQ(lines(readText(root_ / "calls.log")),
              std::vector<std::string>{(root_ / "bin/usershell").string() + "|" + root_.string()});
    const auto f = frames();
    ASSERT_GE(f.size(), 2u);
    EXPECT_NE(f[0].rows[1].find("the menu screen"), std::string::npos);
    EXPECT_EQ(f[1].rows, f[0].rows);
}

TEST_F(LaunchProgramTest, ItemOfTheProfileFileStartsInItsDataDirectory) {
    standin(root_ / "C/VORTA35/runmodel");
    // The item starts with this directory current, so it has to exist before the run.
    fs::create_directories(root_ / "C/VORTA35/SOYBEAN");
    // An empty INPUT MOD is written "0", so the words keep their places.
    writeText(root_ / "VORTAPRO.FLE",
              "*** * VORTA PROFILE * ***     \r\n"
              "MSB C: \\VORTA35 RUNMODEL.EXE 0 SBLGM980.EXE I\r\n"
              "SBD C: \\VORTA35\\SOYBEAN\r\n");
    const auto r = run(prog_, {"item", (root_ / "VORTAPRO.FLE").string(), "MSB", "SBD", "0", "0 SBLGM980.EXE I"},
                       "Enter\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(lines(readText(root_ / "calls.log")),
              std::vector<std::string>{(root_ / "C/VORTA35/runmodel").string() + "|" +
                                       (root_ / "C/VORTA35/SOYBEAN").string() + "|0|SBLGM980.EXE|I"});
}

}  // namespace
