#include "dos/dos.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sets (or, given nullptr, removes) an environment variable for the length of
// a test and puts the old value back.
class EnvSetting {
  public:
    EnvSetting(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvSetting() {
        if (old_) {
            ::setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    EnvSetting(const EnvSetting&) = delete;
    EnvSetting& operator=(const EnvSetting&) = delete;

  private:
    std::string name_;
    std::optional<std::string> old_;
};

// Changes the current directory for the length of a test.
class CurrentDir {
  public:
    explicit CurrentDir(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
    ~CurrentDir() { fs::current_path(old_); }
    CurrentDir(const CurrentDir&) = delete;
    CurrentDir& operator=(const CurrentDir&) = delete;

  private:
    fs::path old_;
};

// A scratch directory, removed after the test.
class TempTree : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "vorta_dos_XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        root_ = fs::canonical(name);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void file(const fs::path& rel,
              fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << "x\n";
        fs::permissions(root_ / rel, perms);
    }
    fs::path root_;
};

// An installed tree in mixed case, reached as drive C.
class DosTree : public TempTree {
  protected:
    void SetUp() override {
        TempTree::SetUp();
        file("Vorta35/Soil/soil.Sol");
        file("Vorta35/Trelon35.inp");
        file("Vorta35/DUP.TXT");
        file("Vorta35/Dup.txt");
        fs::create_directories(root_ / "Vorta35/Weather");
        drive_.emplace("VORTA_DRIVE_C", root_.c_str());
    }
    std::optional<EnvSetting> drive_;
};

struct NameCase {
    const char* dos;
    const char* host;  // nullptr: no such entry
};

TEST(DosToHost, MapsDrivesSeparatorsAndRelativeNames) {
    EnvSetting driveC("VORTA_DRIVE_C", "/drv/c");
    EnvSetting driveD("VORTA_DRIVE_D", "/drv/d/");
    const NameCase cases[] = {
        {"C:\\VORTA35\\SOIL\\SOIL.SOL", "/drv/c/VORTA35/SOIL/SOIL.SOL"},
        {"c:\\vorta35\\x.inp", "/drv/c/vorta35/x.inp"},
        {"D:\\DATA\\W.WTH", "/drv/d/DATA/W.WTH"},
        {"d:DATA\\W.WTH", "/drv/d/DATA/W.WTH"},
        {"\\VORTA35\\X.INP", "/drv/c/VORTA35/X.INP"},
        {"C:\\VORTA35\\X.INP     ", "/drv/c/VORTA35/X.INP"},
        {"SOIL\\SOIL.SOL", "SOIL/SOIL.SOL"},
        {"TRELON35.INP   ", "TRELON35.INP"},
        {"..\\X", "../X"},
        {"/srv/tree/a.b", "/srv/tree/a.b"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dos);
        EXPECT_EQ(dos::toHost(c.dos).string(), c.host);
    }
}

TEST(DosDrive, DefaultRootIsParentOfProgramDirectory) {
    const fs::path exe = dos::programPath();
    EXPECT_EQ(exe.filename(), "dos_tests");
    EXPECT_TRUE(exe.is_absolute());
    EXPECT_EQ(dos::programDir(), exe.parent_path());

    const fs::path root = dos::programDir().parent_path();
    {
        EnvSetting c("VORTA_DRIVE_C", nullptr);
        EnvSetting q("VORTA_DRIVE_Q", nullptr);
        EXPECT_EQ(dos::driveRoot('C'), root);
        EXPECT_EQ(dos::driveRoot('q'), root);
        EXPECT_EQ(dos::toHost("C:\\VORTA35\\A.INP"), root / "VORTA35/A.INP");
    }
    EnvSetting empty("VORTA_DRIVE_C", "");
    EXPECT_EQ(dos::driveRoot('C'), root);
}

TEST_F(DosTree, FindsExistingEntriesCaseBlind) {
    const NameCase cases[] = {
        {"C:\\VORTA35\\SOIL\\SOIL.SOL", "Vorta35/Soil/soil.Sol"},
        {"c:\\vorta35\\soil\\soil.sol   ", "Vorta35/Soil/soil.Sol"},
        {"\\VORTA35\\TRELON35.INP", "Vorta35/Trelon35.inp"},
        {"C:\\VORTA35\\WEATHER", "Vorta35/Weather"},
        {"C:\\VORTA35\\WEATHER\\", "Vorta35/Weather"},
        {"C:\\VORTA35\\Dup.txt", "Vorta35/Dup.txt"},  // the exact spelling wins
        {"C:\\VORTA35\\SOIL\\..\\.\\TRELON35.INP", "Vorta35/Soil/.././Trelon35.inp"},
        {"C:\\VORTA35\\SOIL\\MISSING.SOL", nullptr},
        {"C:\\NOPE\\SOIL\\SOIL.SOL", nullptr},
        {"C:\\VORTA35\\TRELON35.INP\\X", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dos);
        const auto found = dos::findExisting(c.dos);
        if (c.host) {
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(*found, root_ / c.host);
        } else {
            EXPECT_FALSE(found.has_value()) << *found;
        }
    }
    // A Linux path in the wrong case is found the same way.
    EXPECT_EQ(dos::findExisting(root_.string() + "/VORTA35/SOIL/SOIL.SOL"),
              root_ / "Vorta35/Soil/soil.Sol");
    EXPECT_FALSE(dos::findExisting(""));

    EXPECT_TRUE(dos::fileExists("C:\\VORTA35\\SOIL\\SOIL.SOL"));
    EXPECT_FALSE(dos::fileExists("C:\\VORTA35\\WEATHER"));
    EXPECT_FALSE(dos::fileExists("C:\\VORTA35\\SOIL\\MISSING.SOL"));
}

TEST_F(DosTree, ResolvesNamesForWriting) {
    const NameCase cases[] = {
        {"C:\\VORTA35\\SOIL\\NEW.OUT", "Vorta35/Soil/NEW.OUT"},
        {"c:\\vorta35\\soil\\soil.sol", "Vorta35/Soil/soil.Sol"},
        {"C:\\VORTA35\\NEWDIR\\SUB\\A.OUT", "Vorta35/NEWDIR/SUB/A.OUT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dos);
        EXPECT_EQ(dos::resolveForWrite(c.dos), root_ / c.host);
    }
}

TEST_F(DosTree, NamesWithoutDriveAreRelativeToCurrentDirectory) {
    // Drive C is root_, which has no Soil directory of its own: only the
    // current directory can supply these.
    CurrentDir here(root_ / "Vorta35");
    const NameCase cases[] = {
        {"SOIL\\SOIL.SOL", "Soil/soil.Sol"},
        {"trelon35.INP", "Trelon35.inp"},
        {"..\\VORTA35\\WEATHER", "../Vorta35/Weather"},
        {"NOPE.INP", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dos);
        const auto found = dos::findExisting(c.dos);
        if (c.host) {
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(*found, fs::path(c.host));
        } else {
            EXPECT_FALSE(found.has_value()) << *found;
        }
    }
    EXPECT_TRUE(dos::fileExists("SOIL\\SOIL.SOL"));
    EXPECT_EQ(dos::resolveForWrite("SOIL\\NEW.OUT"), fs::path("Soil/NEW.OUT"));
}

class DosPrograms : public TempTree {};

TEST_F(DosPrograms, FindsExecutablesByDosName) {
    const auto exec = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;
    file("bin/sblgm980", exec);
    file("bin/MODINPUT.exe", exec);
    file("bin/notexec");
    fs::create_directories(root_ / "bin/Somedir");
    fs::create_symlink("sblgm980", root_ / "bin/linked");
    const NameCase cases[] = {
        {"sblgm980", "sblgm980"},         {"SBLGM980", "sblgm980"},
        {"SBLGM980.EXE", "sblgm980"},     {"sblgm980.com", "sblgm980"},
        {"SBLGM980.Bat  ", "sblgm980"},   {"MODINPUT.EXE", "MODINPUT.exe"},
        {"modinput.exe", "MODINPUT.exe"}, {"LINKED.EXE", "linked"},
        {"SBLGM980.TXT", nullptr},        {"notexec", nullptr},
        {"NOTEXEC.EXE", nullptr},         {"SOMEDIR", nullptr},
        {"MISSING.EXE", nullptr},         {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dos);
        const auto found = dos::findProgram(root_ / "bin", c.dos);
        if (c.host) {
            EXPECT_EQ(found, root_ / "bin" / c.host);
        } else {
            EXPECT_FALSE(found.has_value()) << *found;
        }
    }
    EXPECT_FALSE(dos::findProgram(root_ / "nodir", "SBLGM980.EXE"));
}

TEST_F(DosPrograms, FindsCommandsByPathCurrentDirectoryThenPath) {
    const auto exec = fs::perms::owner_all;
    file("work/here", exec);
    file("work/tools/tool", exec);
    file("path1/lp", exec);
    file("path2/lp", exec);
    file("path2/here", exec);
    file("path2/only2", exec);
    const std::string path = (root_ / "empty").string() + "::" + (root_ / "path1").string() + ":" +
                             (root_ / "path2").string();
    EnvSetting setting("PATH", path.c_str());
    CurrentDir in(root_ / "work");
    struct Case {
        const char* name;
        std::optional<fs::path> found;
    };
    const Case cases[] = {
        {"lp", root_ / "path1/lp"},          // the first PATH directory that has it
        {"only2", root_ / "path2/only2"},
        {"here", fs::path(".") / "here"},    // the current directory before PATH
        {"tools/tool", fs::path("tools/tool")},
        {"tools\\TOOL.EXE", fs::path("tools/tool")},  // a DOS path, the program case-blind
        {"tools/missing", std::nullopt},
        {"missing", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = dos::findCommand(c.name);
        EXPECT_EQ(found.has_value(), c.found.has_value());
        if (found && c.found) {
            EXPECT_TRUE(fs::equivalent(*found, *c.found)) << *found;
        }
    }
}

TEST(DosSplitCommand, SplitsOnBlanksOnly) {
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"  A  B\tC ", {"A", "B", "C"}},
        {"", {}},
        {" \t ", {}},
        {"MODINPUT.EXE", {"MODINPUT.EXE"}},
        {"RUN \"A B\" x>y $V;z", {"RUN", "\"A", "B\"", "x>y", "$V;z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(dos::splitCommand(c.text), c.words);
    }
}

std::vector<std::string> readLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class DosRun : public TempTree {
  protected:
    const fs::path child_ = DOS_TEST_CHILD;
    fs::path out() const { return root_ / "out.txt"; }
};

TEST_F(DosRun, PassesArgumentsLiterallyAndReturnsExitCode) {
    struct Case {
        std::string code;
        std::vector<std::string> extra;
        int expected;
    };
    const Case cases[] = {
        {"0", {}, 0},
        {"3", {"a;b", "$HOME", "x > y"}, 3},
        {"99", {"", "two  words", "`id`", "*", "'q'\"", "|&", "C:\\VORTA35\\X"}, 99},
        {"127", {}, 127},  // a real exit code, not a failed start
        {"signal", {}, 128 + SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<std::string> args{out().string(), c.code};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(dos::run(child_, args), c.expected);

        std::vector<std::string> expected{fs::current_path().string(), child_.string()};
        expected.insert(expected.end(), args.begin(), args.end());
        EXPECT_EQ(readLines(out()), expected);
        fs::remove(out());
    }
}

TEST_F(DosRun, RunsInWorkDirectory) {
    fs::create_directories(root_ / "work");
    ASSERT_EQ(dos::run(child_, {out().string(), "0"}, root_ / "work"), 0);
    EXPECT_EQ(readLines(out()).at(0), (root_ / "work").string());

    // A relative program path still names the program seen from here.
    const fs::path relative = fs::relative(child_);
    ASSERT_TRUE(relative.is_relative());
    ASSERT_EQ(dos::run(relative, {out().string(), "5"}, root_ / "work"), 5);
    const auto lines = readLines(out());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (root_ / "work").string());
    EXPECT_EQ(lines[1], relative.string());
}

TEST_F(DosRun, FailedStartGivesMinusOne) {
    file("notexec");
    fs::create_directories(root_ / "dir");
    EXPECT_EQ(dos::run(root_ / "missing", {}), -1);
    EXPECT_EQ(dos::run(root_ / "notexec", {}), -1);
    EXPECT_EQ(dos::run(root_ / "dir", {}), -1);
    EXPECT_EQ(dos::run("", {}), -1);
    EXPECT_EQ(dos::run(child_, {out().string(), "0"}, root_ / "nodir"), -1);
    EXPECT_FALSE(fs::exists(out()));
}

}  // namespace
