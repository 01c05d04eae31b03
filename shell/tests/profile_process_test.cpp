// SAVE in a whole program under a key script: the name shown or asked for,
// asked again after a SAVE of a profile not read at start-up, the backup,
// the boxes of a failed save with the files left as they were, and the
// box of a key the table lacks.
#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "vorta/scripted.hpp"

namespace {

namespace fs = std::filesystem;
using vortatest::readText;
using vortatest::writeText;

class ProfileProgramTest : public vortatest::ScriptedProgramTest {
  protected:
    void SetUp() override {
        ScriptedProgramTest::SetUp();
        fs::create_directories(dir_ / "VORTA35");
        ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScriptedProgramTest::TearDown();
    }
    Result save(const std::string& name, int times, const std::string& keys,
                const std::vector<std::string>& failure = {}) {
        std::vector<std::string> args{"save", name, std::to_string(times)};
        args.insert(args.end(), failure.begin(), failure.end());
        return run(prog_, args, keys);
    }
    // The files of the profile's directory with their contents.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(dir_ / "VORTA35")) {
            out[e.path().filename().string()] = e.is_regular_file() ? readText(e.path()) : "<dir>";
        }
        return out;
    }
    // Whether a frame shows `text` on screen row `row`, or on any row.
    static bool shows(const Frame& f, int row, const std::string& text) {
        return f.rows.at(static_cast<size_t>(row)).find(text) != std::string::npos;
    }
    static bool shows(const Frame& f, const std::string& text) {
        for (const auto& row : f.rows) {
            if (row.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // The screen rows of the SAVE window's texts.
    static constexpr int kTitleRow = 10, kNameRow = 12, kEscRow = 15;
    const fs::path prog_ = PROFILE_TEST_PROG;
    const std::string name_ = "C:\\VORTA35\\VORTAPRO.FLE";
};

TEST_F(ProfileProgramTest, WithoutProfileTheNameIsAskedAtEverySave) {
    const Result r = save(name_, 2, "Enter\nEnter\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "read -1 0\n0 [" + name_ + "]\n0 [" + name_ + "]\n");
    const auto f = frames();
    ASSERT_EQ(f.size(), 3u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(shows(f[i], kTitleRow, "Save the set up information to: ")) << i;
        EXPECT_TRUE(shows(f[i], kEscRow, "<ESC> to abort save.")) << i;
        // The name in its 60-column field, from column 10.
        EXPECT_EQ(cells(f[i], kNameRow, 10, 60), name_ + std::string(60 - name_.size(), ' ')) << i;
    }
    const std::string builtin = readText(vortatest::sourceRoot() / "shell/tests/golden/builtin-profile.fle");
    EXPECT_EQ(files(), (std::map<std::string, std::string>{{"VORTAPRO.FLE", builtin}, {"VORTAPRO.BAK", builtin}}));
}

TEST_F(ProfileProgramTest, TypedNameAndEsc) {
    // Esc abandons the save: no file.
    Result r = save(name_, 1, "Esc\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "read -1 0\n0 [" + name_ + "]\n");
    EXPECT_TRUE(files().empty());
    // A name typed into an empty field, trimmed; the next SAVE offers it.
    r = save("", 2, "text:  c:\\vorta35\\MY.PRO\nEnter\nEsc\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "read -1 0\n0 [c:\\vorta35\\MY.PRO]\n0 [c:\\vorta35\\MY.PRO]\n");
    EXPECT_EQ(files().count("MY.PRO"), 1u);
    const auto f = frames();
    ASSERT_GE(f.size(), 2u);
    EXPECT_EQ(cells(f[f.size() - 2], kNameRow, 10, 20), "c:\\vorta35\\MY.PRO   ");
}

TEST_F(ProfileProgramTest, LoadedProfileSavesWithoutQuestionAndReplacesTheBackup) {
    const std::string original = readText(vortatest::sourceRoot() / "data/VORTA35/VORTAPRO.FLE");
    writeText(dir_ / "VORTA35/VORTAPRO.FLE", original);
    writeText(dir_ / "VORTA35/VORTAPRO.BAK", "an old backup\n");
    const Result r = save("c:\\VORTA35\\vortapro.FLE", 2, "");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "read 1 1\n1 [c:\\VORTA35\\vortapro.FLE]\n1 [c:\\VORTA35\\vortapro.FLE]\n");
    EXPECT_EQ(frames().size(), 1u) << "SAVE waited for a key";
    const auto now = files();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_NE(now.at("VORTAPRO.FLE"), original);
    // The second SAVE made the first one's file the backup.
    EXPECT_EQ(now.at("VORTAPRO.BAK"), now.at("VORTAPRO.FLE"));
}

TEST_F(ProfileProgramTest, FailedWriteShowsBothBoxesAndKeepsTheFiles) {
    const std::string original = readText(vortatest::sourceRoot() / "data/VORTA35/VORTAPRO.FLE");
    writeText(dir_ / "VORTA35/VORTAPRO.FLE", original + "; a note of the user\n");
    writeText(dir_ / "VORTA35/VORTAPRO.BAK", "an old backup\n");
    const auto before = files();
    struct Case {
        std::string bytes;
        int error;
        std::string cause;
    };
    const std::vector<Case> cases{
        {"0", ENOSPC, "Error: Not enough space left on drive."},
        {"300", EIO, "Error: Unknown error while writing to disk."},
        {"1300", EACCES, "Error: File is read-only or locked against writing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // The two boxes take a key each; the second SAVE asks for the name.
        const Result r = save(name_, 2, "x\nx\nEsc\n", {c.bytes, std::to_string(c.error)});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "read 1 1\n0 [" + name_ + "]\n0 [" + name_ + "]\n");
        const auto f = frames();
        ASSERT_EQ(f.size(), 4u);
        // The cause box over the window, no question asked.
        EXPECT_FALSE(shows(f[0], "<ESC> to abort save."));
        EXPECT_TRUE(shows(f[0], "File Save"));
        EXPECT_TRUE(shows(f[0], c.cause));
        EXPECT_TRUE(shows(f[0], "Press any key to continue"));
        // Then the box of the failed save.
        EXPECT_TRUE(shows(f[1], "FILE SAVE ERROR"));
        EXPECT_TRUE(shows(f[1], "Unable to save setup information to file due"));
        EXPECT_TRUE(shows(f[1], "to write error. Please re-enter file name.  "));
        EXPECT_TRUE(shows(f[2], kEscRow, "<ESC> to abort save."));
        EXPECT_EQ(files(), before);
    }
}

TEST_F(ProfileProgramTest, UncreatableFileShowsTheSaveErrorBox) {
    writeText(dir_ / "VORTA35/NOTADIR", "a file\n");
    const auto before = files();
    const Result r = save("C:\\VORTA35\\NOTADIR\\VORTAPRO.FLE", 1, "Enter\nx\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    ASSERT_EQ(f.size(), 3u);
    EXPECT_TRUE(shows(f[1], "FILE SAVE ERROR"));
    EXPECT_FALSE(shows(f[1], "File Save"));
    EXPECT_EQ(files(), before);
}

TEST_F(ProfileProgramTest, UnknownKeyShowsTheDebugBox) {
    Result r = run(prog_, {"find", "AMP"}, "x\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "-1\n");
    const auto f = frames();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_TRUE(shows(f[0], "DEBUG"));
    EXPECT_TRUE(shows(f[0], "AMP did not match any item "));
    EXPECT_TRUE(shows(f[0], "PRESS ANY KEY"));
    r = run(prog_, {"find", "MSB"}, "");
    EXPECT_EQ(r.out, "28\n");
    EXPECT_EQ(frames().size(), 1u);
}

}  // namespace
