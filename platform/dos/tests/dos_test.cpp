/*
 * Exercises the DOS layer on a real file system: name mapping, case-blind search, program starts,
 * and the file commands. Fixtures build a scratch tree under the temporary directory, and scoped
 * guards point drive letters, PATH or the current directory at it, so that most expected results
 * can be written as paths below root_. The start tests run a separate child program that reports
 * its directory and arguments to a file, which the test then reads back. Environment and current
 * directory belong to the whole process, so a test that changes them has to put them back before
 * the next one runs.
 */
#include "dos/dos.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sets (or, given nullptr, removes) an environment variable for the length of
// a test and puts the old value back.
class EnvSetting {
  public:
    // The old value is copied into a string before the change, because the pointer getenv returns
    // may no longer be valid after setenv or unsetenv.
    EnvSetting(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Puts back exactly what the constructor found. When two guards name the same variable, the
    // later one must be destroyed first, as scope order ensures: it restores the earlier guard's
    // value, and the earlier one then restores the original.
    ~EnvSetting() {
        if (old_) {
            ::setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    // A copy would restore the variable a second time, at a moment nobody chose.
    EnvSetting(const EnvSetting&) = delete;
    EnvSetting& operator=(const EnvSetting&) = delete;

  private:
    // An owned copy, since the caller's name may be shorter-lived than the guard: the loop over
    // the drive letters builds each name in a local string.
    std::string name_;
    // Empty optional means the variable was unset, which is kept apart from a variable set to an
    // empty text.
    std::optional<std::string> old_;
};

// Changes the current directory for the length of a test.
class CurrentDir {
  public:
    // The old directory is recorded before the body changes it. If the change throws, the object
    // was never built and the process is still where it was.
    explicit CurrentDir(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
    // A guard local to a test body runs this before TearDown, so the process has left the scratch
    // tree by the time the tree is removed.
    ~CurrentDir() { fs::current_path(old_); }
    CurrentDir(const CurrentDir&) = delete;
    CurrentDir& operator=(const CurrentDir&) = delete;

  private:
    fs::path old_;
};

// A scratch directory, removed after the test.
class TempTree : public ::testing::Test {
  protected:
    // mkdtemp overwrites the six X in place, hence the writable string. The canonical form matters
    // because tests compare root_ with paths whose symbolic links are resolved, such as the
    // child's current directory.
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "vorta_dos_XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        root_ = fs::canonical(name);
    }
    // The error code overload keeps a failed removal from throwing out of the teardown.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Creates a two-byte file ("x" and LF) along with its parent directories. Permissions are set
    // last, so a mode without write access cannot stop the write itself. The default mode has no
    // execute bit, which the "notexec" cases rely on.
    void file(const fs::path& rel,
              fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << "x\n";
        fs::permissions(root_ / rel, perms);
    }
    // Absolute and free of symbolic links once SetUp has run; empty before that.
    fs::path root_;
};

// An installed tree in mixed case, reached as drive C.
class DosTree : public TempTree {
  protected:
    // The base SetUp has to run first, because both the files and the drive setting need root_.
    void SetUp() override {
        TempTree::SetUp();
        file("Vorta35/Soil/soil.Sol");
        file("Vorta35/Trelon35.inp");
        // This name and the next differ in case only, so the tree needs a case-sensitive file
        // system. They let a test show that the exact spelling is preferred over a case-blind
        // match.
        file("Vorta35/DUP.TXT");
        file("Vorta35/Dup.txt");
        fs::create_directories(root_ / "Vorta35/Weather");
        drive_.emplace("VORTA_DRIVE_C", root_.c_str());
    }
    // Optional because the value, root_, is known only in SetUp. The setting lasts until the
    // fixture object is destroyed, after TearDown.
    std::optional<EnvSetting> drive_;
};

// One row of a name table. What `host` is relative to depends on the test: the scratch root, the
// current directory or a program directory; the pure mapping test gives the complete result.
struct NameCase {
    const char* dos;
    const char* host;  // nullptr: no such entry
};

// None of these paths has to exist, since toHost does not look at the disk.
TEST(DosToHost, MapsDrivesSeparatorsAndRelativeNames) {
    EnvSetting driveC("VORTA_DRIVE_C", "/drv/c");
    EnvSetting driveD("VORTA_DRIVE_D", "/drv/d/");
    // The rows pin the less obvious rules: a drive root set with a trailing slash does not double
    // it, "d:DATA" counts from the drive's root although no backslash follows the colon, and an
    // empty name stays empty.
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
        // Compared as text, because two fs::path values that differ only in a doubled slash are
        // equal and would hide it.
        EXPECT_EQ(dos::toHost(c.dos).string(), c.host);
    }
}

// Host paths back to DOS names: drives on their own roots, a drive nested
// in another, two drives on one root, links, and paths outside every root.
TEST_F(TempTree, NamesHostPathsTheDosWay) {
    fs::create_directories(root_ / "c/VORTA35/Soil");
    fs::create_directories(root_ / "c/DATA");
    fs::create_directories(root_ / "shared");
    fs::create_directories(root_ / "other");
    // A second way into drive C's root; a path through it must still be named as drive C.
    fs::create_symlink(root_ / "c", root_ / "link");
    const std::string c = (root_ / "c").string(), shared = (root_ / "shared").string();
    // Drive E's root lies inside drive C's and is spelt with a trailing slash, so both the
    // deepest-root rule and the comparison of differently written roots are tried.
    const std::string data = (root_ / "c/DATA/").string();
    // Every drive is set, so that none falls back to the default root.
    std::vector<std::unique_ptr<EnvSetting>> drives;
    // The root of each letter without a role of its own, so the first of them, A, should name it.
    const std::string other = (root_ / "other").string();
    for (char l = 'A'; l <= 'Z'; ++l) {
        const std::string name = std::string("VORTA_DRIVE_") + l;
        // C gets the outer root, E the one nested in it, G and K share one, and the other 22
        // letters share `other`.
        const std::string& where = l == 'C' ? c : (l == 'E' ? data : (l == 'G' || l == 'K') ? shared : other);
        // Held by pointer because the guard can be neither copied nor moved, which a growing
        // vector would need.
        drives.push_back(std::make_unique<EnvSetting>(name.c_str(), where.c_str()));
    }
    struct Case {
        fs::path host;
        std::string dos;
    };
    // Worked example: "c/VORTA35/../DATA/W.WTH" resolves to "c/DATA/W.WTH", which lies under both
    // C and E; E has the deeper root, so the name is "E:\W.WTH". "shared/X.LST" lies under G and K
    // alike and takes the earlier letter, G.
    const Case cases[] = {
        {root_ / "c/VORTA35/VORTAPRO.FLE", "C:\\VORTA35\\VORTAPRO.FLE"},
        {root_ / "c/VORTA35/Soil/", "C:\\VORTA35\\Soil"},
        {root_ / "c", "C:\\"},
        {root_ / "c/VORTA35/../DATA/W.WTH", "E:\\W.WTH"},
        {root_ / "c/DATA", "E:\\"},
        {root_ / "shared/X.LST", "G:\\X.LST"},
        {root_ / "link/VORTA35/NEW.FLE", "C:\\VORTA35\\NEW.FLE"},
        {root_ / "outside/X.FLE", (root_ / "outside/X.FLE").string()},
        {"/nowhere/at/all", "/nowhere/at/all"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.host);
        const std::string name = dos::toDos(k.host);
        EXPECT_EQ(name, k.dos);
        // Names given back unchanged lie outside every drive, so only the others are mapped back.
        // weakly_canonical is used because several of the files do not exist.
        if (name != k.host.string()) {
            EXPECT_EQ(fs::weakly_canonical(dos::toHost(name)), fs::weakly_canonical(k.host));
        }
    }
    // A relative path counts from the current directory.
    CurrentDir in(root_ / "c/VORTA35");
    EXPECT_EQ(dos::toDos("Soil/SOIL.SOL"), "C:\\VORTA35\\Soil\\SOIL.SOL");
    // From c/VORTA35 two steps up is root_, so this is `other` itself: a drive's root, written
    // with its closing backslash.
    EXPECT_EQ(dos::toDos("../../other"), "A:\\");
}

// With no settings every drive shares the default root: C is named.
TEST(DosDrive, DefaultRootIsNamedDriveC) {
    // Both letters are cleared, so whatever the caller's environment holds for them cannot change
    // the result.
    EnvSetting c("VORTA_DRIVE_C", nullptr);
    EnvSetting a("VORTA_DRIVE_A", nullptr);
    const fs::path root = dos::programDir().parent_path();
    EXPECT_EQ(dos::toDos(root / "VORTA35" / "VORTAPRO.FLE"), "C:\\VORTA35\\VORTAPRO.FLE");
    // Moves C off the default root while A stays on it, so A is now the first letter there. This
    // guard is destroyed before `c`, which leaves the original value in place at the end.
    EnvSetting elsewhere("VORTA_DRIVE_C", "/drv/c");
    EXPECT_EQ(dos::toDos(root / "X"), "A:\\X");
}

TEST(DosDrive, DefaultRootIsParentOfProgramDirectory) {
    const fs::path exe = dos::programPath();
    // Ties the test to the name of the built executable; renaming the test program means changing
    // this text.
    EXPECT_EQ(exe.filename(), "dos_tests");
    EXPECT_TRUE(exe.is_absolute());
    EXPECT_EQ(dos::programDir(), exe.parent_path());

    // For a program at <root>/bin/dos_tests this is <root>, one level above the program's
    // directory.
    const fs::path root = dos::programDir().parent_path();
    {
        EnvSetting c("VORTA_DRIVE_C", nullptr);
        // The setting is named with the capital letter; the check on 'q' below shows that a small
        // letter gets the same root.
        EnvSetting q("VORTA_DRIVE_Q", nullptr);
        EXPECT_EQ(dos::driveRoot('C'), root);
        EXPECT_EQ(dos::driveRoot('q'), root);
        EXPECT_EQ(dos::toHost("C:\\VORTA35\\A.INP"), root / "VORTA35/A.INP");
    }
    // A variable that is set but empty counts as no setting, so the default root applies.
    EnvSetting empty("VORTA_DRIVE_C", "");
    EXPECT_EQ(dos::driveRoot('C'), root);
}

// The result carries the spelling found on disk, not the one asked for.
TEST_F(DosTree, FindsExistingEntriesCaseBlind) {
    // "." and ".." are walked but kept in the result, so "SOIL\..\.\TRELON35.INP" gives
    // "Soil/.././Trelon35.inp" and not a shortened path. A trailing backslash leaves no trace, and
    // a component below a regular file finds nothing.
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
            // A fatal check, because the next line reads the optional's value.
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(*found, root_ / c.host);
        } else {
            EXPECT_FALSE(found.has_value()) << *found;
        }
    }
    // A Linux path in the wrong case is found the same way.
    EXPECT_EQ(dos::findExisting(root_.string() + "/VORTA35/SOIL/SOIL.SOL"),
              root_ / "Vorta35/Soil/soil.Sol");
    // An empty name is no entry, rather than the current directory.
    EXPECT_FALSE(dos::findExisting(""));

    EXPECT_TRUE(dos::fileExists("C:\\VORTA35\\SOIL\\SOIL.SOL"));
    // WEATHER is found by findExisting above, but it is a directory, and fileExists accepts
    // regular files only.
    EXPECT_FALSE(dos::fileExists("C:\\VORTA35\\WEATHER"));
    EXPECT_FALSE(dos::fileExists("C:\\VORTA35\\SOIL\\MISSING.SOL"));
}

TEST_F(DosTree, ResolvesNamesForWriting) {
    // Components that exist take their spelling from the disk and the rest stay as typed: in the
    // third row VORTA35 becomes Vorta35, while NEWDIR, SUB and A.OUT are unchanged.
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
    // The third row climbs out of the current directory and comes back in, so the case-blind
    // search has to work after a ".." as well.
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
            // The result stays relative, which keeps it valid only as long as the current
            // directory does not change.
            EXPECT_EQ(*found, fs::path(c.host));
        } else {
            EXPECT_FALSE(found.has_value()) << *found;
        }
    }
    EXPECT_TRUE(dos::fileExists("SOIL\\SOIL.SOL"));
    // The directory part is corrected to Soil although the file itself does not exist yet.
    EXPECT_EQ(dos::resolveForWrite("SOIL\\NEW.OUT"), fs::path("Soil/NEW.OUT"));
}

class DosPrograms : public TempTree {};

TEST_F(DosPrograms, FindsExecutablesByDosName) {
    // The owner's execute bit is what makes these files count as programs.
    const auto exec = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;
    file("bin/sblgm980", exec);
    file("bin/MODINPUT.exe", exec);
    file("bin/notexec");
    // A directory normally carries execute bits too, so the regular-file rule is what keeps this
    // one out.
    fs::create_directories(root_ / "bin/Somedir");
    // The target is relative to bin. The search gives the link's own path, not that of the file it
    // points to.
    fs::create_symlink("sblgm980", root_ / "bin/linked");
    // "MODINPUT.EXE" matches a file that really has an extension, so the whole name is tried
    // case-blind before .EXE is dropped. Only the three program extensions are dropped:
    // "SBLGM980.TXT" finds nothing although sblgm980 exists.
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
            // An empty optional compares unequal to a path, so a missing result is reported here
            // without a separate check.
            EXPECT_EQ(found, root_ / "bin" / c.host);
        } else {
            EXPECT_FALSE(found.has_value()) << *found;
        }
    }
    // A directory that does not exist gives an empty result, not an exception.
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
    // The first entry names a directory that was never created, so the search has to pass over it,
    // and the doubled colon adds an empty entry. "lp" is in path1 and path2, which shows that the
    // order of PATH decides.
    const std::string path = (root_ / "empty").string() + "::" + (root_ / "path1").string() + ":" +
                             (root_ / "path2").string();
    EnvSetting setting("PATH", path.c_str());
    // The current directory holds "here" and tools/tool. "here" is also in path2, where it must
    // not be taken from.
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
            // Compares the files and not the path texts, so the test does not fix whether a
            // program in the current directory comes back as "here", "./here" or an absolute path.
            EXPECT_TRUE(fs::equivalent(*found, *c.found)) << *found;
        }
    }
}

TEST(DosSplitCommand, SplitsOnBlanksOnly) {
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    // Quotes do not group words: "A B" in quotes becomes two words, each keeping its own quote
    // mark. Redirection, dollar and semicolon signs pass through as ordinary characters.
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

// Splits at LF alone, so a CR would stay at the end of a line and make a comparison fail. A file
// that cannot be opened gives no lines.
std::vector<std::string> readLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class DosRun : public TempTree {
  protected:
    // The build has to define DOS_TEST_CHILD as the path of the child program. The same text is
    // expected back as argument 0.
    const fs::path child_ = DOS_TEST_CHILD;
    // Where the child writes its report: its current directory, then each argument on a line of
    // its own.
    fs::path out() const { return root_ / "out.txt"; }
};

TEST_F(DosRun, PassesArgumentsLiterallyAndReturnsExitCode) {
    struct Case {
        std::string code;
        std::vector<std::string> extra;
        int expected;
    };
    // The extra arguments are full of characters a shell would act on and must arrive unchanged,
    // the empty one included. SIGTERM is 15, so the signal row expects 143.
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

        // The report's expected lines: directory, program, then all arguments. The row with code
        // 99 gives 2 + 2 + 7 = 11 lines, the empty argument being an empty line.
        std::vector<std::string> expected{fs::current_path().string(), child_.string()};
        expected.insert(expected.end(), args.begin(), args.end());
        EXPECT_EQ(readLines(out()), expected);
        // Removed so that a later start that never ran could not pass on the report of this one.
        fs::remove(out());
    }
}

TEST_F(DosRun, RunsInWorkDirectory) {
    fs::create_directories(root_ / "work");
    ASSERT_EQ(dos::run(child_, {out().string(), "0"}, root_ / "work"), 0);
    // The first line of the report is the child's own current directory.
    EXPECT_EQ(readLines(out()).at(0), (root_ / "work").string());

    // A relative program path still names the program seen from here.
    const fs::path relative = fs::relative(child_);
    ASSERT_TRUE(relative.is_relative());
    // The child works in root_/work, yet the relative path is taken from the caller's directory.
    // Looking it up after the change of directory would search below root_/work instead.
    ASSERT_EQ(dos::run(relative, {out().string(), "5"}, root_ / "work"), 5);
    const auto lines = readLines(out());
    // Directory, argument 0, the report's path and "5".
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (root_ / "work").string());
    // Argument 0 is the path as the caller wrote it, even though that relative path no longer fits
    // the child's directory.
    EXPECT_EQ(lines[1], relative.string());
}

TEST_F(DosRun, AFileIsHandedToThePrintProgramOnce) {
    // A stand-in print program that notes its arguments.
    const fs::path log = root_ / "printed.txt";
    const fs::path printer = root_ / "lpstand";
    {
        std::ofstream sh(printer);
        // The script writes the number of its arguments and then each one on its own line. It
        // appends, so a second start would leave extra lines in the log.
        sh << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" << log.string() << "'\n";
    }
    fs::permissions(printer, fs::perms::owner_all);
    // A shell would split this name at the blank and the semicolon and run what is in the
    // parentheses; it has to arrive as one argument.
    const fs::path page = root_ / "a page; $(id).prn";
    file("a page; $(id).prn");
    const char* before = std::getenv("VORTA_PRINT");
    // A copy, because the pointer may not outlive the setenv calls below. Afterwards `before` only
    // tells whether the variable was set at all.
    const std::string saved = before ? before : "";
    ::unsetenv("VORTA_PRINT");
    EXPECT_EQ(dos::handToPrintProgram(page), dos::PrintHandOver::NotSet);
    ::setenv("VORTA_PRINT", "", 1);
    EXPECT_EQ(dos::handToPrintProgram(page), dos::PrintHandOver::NotSet);
    ::setenv("VORTA_PRINT", (root_ / "nosuch").c_str(), 1);
    EXPECT_EQ(dos::handToPrintProgram(page), dos::PrintHandOver::Failed);
    // None of the three attempts so far may have started the printer.
    EXPECT_FALSE(fs::exists(log));
    ::setenv("VORTA_PRINT", printer.c_str(), 1);
    EXPECT_EQ(dos::handToPrintProgram(page), dos::PrintHandOver::Started);
    // "1" is the argument count and the page's path is that one argument.
    EXPECT_EQ(readLines(log), (std::vector<std::string>{"1", page.string()}));
    if (before) {
        ::setenv("VORTA_PRINT", saved.c_str(), 1);
    } else {
        ::unsetenv("VORTA_PRINT");
    }
}

TEST_F(DosRun, FailedStartGivesMinusOne) {
    file("notexec");
    fs::create_directories(root_ / "dir");
    EXPECT_EQ(dos::run(root_ / "missing", {}), -1);
    EXPECT_EQ(dos::run(root_ / "notexec", {}), -1);
    EXPECT_EQ(dos::run(root_ / "dir", {}), -1);
    EXPECT_EQ(dos::run("", {}), -1);
    // The program itself is good here; the missing work directory alone must stop the start.
    EXPECT_EQ(dos::run(child_, {out().string(), "0"}, root_ / "nodir"), -1);
    // The child writes its report first thing, so its absence shows that it never ran.
    EXPECT_FALSE(fs::exists(out()));
}

TEST_F(DosRun, RedirectsTheStandardStreams) {
    const fs::path in = root_ / "answers.txt", log = root_ / "log.txt";
    std::ofstream(in) << "ENTER typed\n";
    const std::vector<std::string> args{out().string(), "streams"};

    // Input from a file, output to a file created anew, error apart.
    std::ofstream(log) << "old\n";
    // The options are given by position: work directory, input, output, append, error, error to
    // output. An empty pair of braces leaves that member unset, and an unset stream is inherited.
    auto r = dos::run(child_, args, dos::RunOptions{{}, in, log, false, root_ / "err.txt", false});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.dosError, 0);
    // The child adds this line after its argument list, so it is the last one.
    EXPECT_EQ(readLines(out()).back(), "input:ENTER typed");
    // The "old" line is gone, which shows the output file was created anew.
    EXPECT_EQ(readLines(log), std::vector<std::string>{"to-out"});
    EXPECT_EQ(readLines(root_ / "err.txt"), std::vector<std::string>{"to-err"});

    // ">>" appends; error can follow output.
    r = dos::run(child_, args, dos::RunOptions{{}, in, log, true, {}, true});
    EXPECT_EQ(r.code, 0);
    // The first "to-out" is left from the run before. In the second run the child flushes each
    // line as it writes it, so output comes before error in the shared file.
    EXPECT_EQ(readLines(log), (std::vector<std::string>{"to-out", "to-out", "to-err"}));
}

TEST_F(DosRun, NullRedirectionsLeaveNothingToWaitFor) {
    // Input from NUL reads the end at once, so a child that asks for an
    // answer cannot hang on the terminal; its output vanishes.
    const fs::path nul = dos::redirection("NUL");
    EXPECT_EQ(nul, dos::kNullDevice);
    // Letter case, a trailing colon and blanks around the name make no difference.
    for (const char* name : {"nul", "NUL:", " Nul "}) EXPECT_EQ(dos::redirection(name), nul) << name;
    const auto r = dos::run(child_, {out().string(), "streams"},
                            dos::RunOptions{{}, nul, nul, false, nul, false});
    EXPECT_EQ(r.code, 0);
    // The child reports the end of input, and the report still arrives because it goes to a file
    // of its own and not to standard output.
    EXPECT_EQ(readLines(out()).back(), "input:EOF");
}

TEST_F(DosRun, FailedStartsGiveTheDosErrorCode) {
    file("notexec");
    fs::create_directories(root_ / "dir");
    // Executable, but neither a program nor a script with a "#!" line.
    std::ofstream(root_ / "text") << "echo off\n";
    // With the execute bit set the start gets past the permission check and fails on the format,
    // giving 11 where "notexec" gives 5.
    fs::permissions(root_ / "text", fs::perms::owner_all);
    struct Case {
        const char* what;
        fs::path program;
        dos::RunOptions options;
        int dosError;
        int startError;  // the run time's code the shell's messages go by
    };
    // Each row breaks one thing; rows about options use the working child. A missing program gives
    // 2 even when its directory is missing, but a missing work or output directory gives 3. The
    // two codes are separate: 5 and 11 both go with start error 21.
    const Case cases[] = {
        {"missing program", root_ / "missing", {}, 2, 2},
        {"missing directory of the program", root_ / "nodir" / "prog", {}, 2, 2},
        {"not executable", root_ / "notexec", {}, 5, 21},
        {"a directory", root_ / "dir", {}, 5, 21},
        {"no executable format", root_ / "text", {}, 11, 21},
        {"missing work directory", child_, dos::RunOptions{root_ / "nodir", {}, {}, false, {}, false}, 3, 2},
        {"missing input file", child_, dos::RunOptions{{}, root_ / "none.txt", {}, false, {}, false}, 2, 2},
        {"output into a missing directory", child_,
         dos::RunOptions{{}, {}, root_ / "nodir" / "o.txt", false, {}, false}, 3, 2},
        {"output through a file", child_,
         dos::RunOptions{{}, {}, root_ / "notexec" / "o.txt", false, {}, false}, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = dos::run(c.program, {out().string(), "0"}, c.options);
        EXPECT_EQ(r.code, -1);
        EXPECT_EQ(r.dosError, c.dosError);
        EXPECT_EQ(r.startError, c.startError);
    }
    // One check after all the rows: in none of them did the child get as far as writing its
    // report.
    EXPECT_FALSE(fs::exists(out()));
}

TEST_F(DosTree, UserShellIsShellElseTheLoginShell) {
    const fs::path passwd = root_ / "passwd";
    // The lines cover a plain entry, one ended by CR LF whose CR must not become part of the
    // shell's path, one with too few fields, and one whose shell field is empty.
    std::ofstream(passwd) << "root:x:0:0:root:/root:/bin/bash\n"
                             "ana:x:1000:1000:Ana Silva,,,:/home/ana:/usr/bin/zsh\r\n"
                             "broken:x:1001\n"
                             "joao:x:10000:10000::/home/joao:\n";
    struct Case {
        unsigned uid;
        const char* shell;
    };
    // User 100 has no line. Its number is the beginning of both 1000 and 10000, so the whole field
    // has to be compared.
    const Case cases[] = {{0, "/bin/bash"}, {1000, "/usr/bin/zsh"}, {100, ""}, {1001, ""}, {10000, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uid);
        EXPECT_EQ(dos::loginShell(c.uid, passwd), fs::path(c.shell));
    }
    // A password file that cannot be read gives an empty path, like an unknown user.
    EXPECT_EQ(dos::loginShell(0, root_ / "none"), fs::path());

    const char* given = std::getenv("SHELL");
    // Keeps an unset variable apart from an empty one, so the end of the test can put back either.
    const std::optional<std::string> saved = given ? std::optional<std::string>(given) : std::nullopt;
    ::setenv("SHELL", "/opt/own/shell", 1);
    EXPECT_EQ(dos::userShell(), "/opt/own/shell");
    ::setenv("SHELL", "", 1);
    // Reads the real password database, so the test only demands that both calls agree, whatever
    // the account's shell is.
    EXPECT_EQ(dos::userShell(), dos::loginShell(::getuid()));
    if (saved) {
        ::setenv("SHELL", saved->c_str(), 1);
    } else {
        ::unsetenv("SHELL");
    }
}

// ---- the internal commands

TEST_F(DosTree, CopiesThroughTheDriveMapping) {
    std::ofstream(root_ / "Vorta35/Soil/soil.Sol") << "*SOILS\n";
    EXPECT_TRUE(dos::copyFile("C:\\VORTA35\\SOIL\\SOIL.SOL", "C:\\VORTA35\\SOIL\\SOIL.BAK"));
    EXPECT_EQ(readLines(root_ / "Vorta35/Soil/SOIL.BAK"), std::vector<std::string>{"*SOILS"});

    // Over an existing file (found case-blind), and into a directory.
    std::ofstream(root_ / "Vorta35/Soil/soil.Sol") << "*SOILS 2\n";
    EXPECT_TRUE(dos::copyFile("C:\\VORTA35\\SOIL\\SOIL.SOL", "c:\\vorta35\\soil\\soil.bak"));
    EXPECT_EQ(readLines(root_ / "Vorta35/Soil/SOIL.BAK"), std::vector<std::string>{"*SOILS 2"});
    // The target was typed in small letters; the existing SOIL.BAK took the text and no second
    // file appeared beside it.
    EXPECT_FALSE(fs::exists(root_ / "Vorta35/Soil/soil.bak"));
    EXPECT_TRUE(dos::copyFile("C:\\VORTA35\\SOIL\\SOIL.SOL", "C:\\VORTA35\\WEATHER"));
    // Inside a directory the copy gets the source's name as it stands on disk, not as it was
    // typed.
    EXPECT_TRUE(fs::exists(root_ / "Vorta35/Weather/soil.Sol"));

    // Failures change nothing.
    EXPECT_FALSE(dos::copyFile("C:\\VORTA35\\NONE.TXT", "C:\\VORTA35\\X.TXT"));
    EXPECT_FALSE(dos::copyFile("C:\\VORTA35\\WEATHER", "C:\\VORTA35\\X.TXT"));
    // Copying a file onto itself is refused; the last check of this test shows that its text
    // survived.
    EXPECT_FALSE(dos::copyFile("C:\\VORTA35\\SOIL\\SOIL.SOL", "C:\\VORTA35\\SOIL\\SOIL.SOL"));
    EXPECT_FALSE(dos::copyFile("C:\\VORTA35\\SOIL\\SOIL.SOL", "C:\\NODIR\\X.TXT"));
    EXPECT_FALSE(fs::exists(root_ / "Vorta35/X.TXT"));
    EXPECT_EQ(readLines(root_ / "Vorta35/Soil/soil.Sol"), std::vector<std::string>{"*SOILS 2"});
}

TEST_F(DosTree, SortsFromAColumnStablyAndCaseBlind) {
    struct Case {
        const char* what;
        std::string text;
        int column;
        std::vector<std::string> sorted;
    };
    const Case cases[] = {
        {"whole lines, case-blind", "beta\nAlpha\nalpha2\nBETA0\n", 1, {"Alpha", "alpha2", "beta", "BETA0"}},
        {"ties keep their order", "1 b\n2 a\n3 B\n4 A\n5 b\n", 3, {"2 a", "4 A", "1 b", "3 B", "5 b"}},
        {"short lines sort as empty texts", "xx9\nab\n\nzz1\nq\n", 3, {"ab", "", "q", "zz1", "xx9"}},
        {"CR LF and Ctrl-Z", "UC0002 B\r\nUC0001 A\r\n\x1A", 3, {"UC0001 A", "UC0002 B"}},
        {"column 0 is column 1", "b\na\n", 0, {"a", "b"}},
        {"an empty file", "", 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(root_ / "Vorta35/in.txt", std::ios::binary) << c.text;
        // OUT.TXT is used again for each row, so a sort that did not replace the old text would
        // fail, most plainly in the last row, where no lines may be left.
        ASSERT_TRUE(dos::sortFile("C:\\VORTA35\\IN.TXT", "C:\\VORTA35\\OUT.TXT", c.column));
        EXPECT_EQ(readLines(root_ / "Vorta35/OUT.TXT"), c.sorted);
    }
    EXPECT_FALSE(dos::sortFile("C:\\VORTA35\\NONE.TXT", "C:\\VORTA35\\OUT2.TXT", 1));
    // An input that cannot be read must not leave an output file behind. The name is a fresh one,
    // since OUT.TXT already exists by now.
    EXPECT_FALSE(fs::exists(root_ / "Vorta35/OUT2.TXT"));
}

// Appending keeps every byte of the lines before, mends a tail that would
// hide the new lines (no last line end, a Ctrl-Z end mark) and ends the new
// lines as the file's first line ends.
TEST_F(TempTree, AppendsLinesKeepingTheBytesBefore) {
    struct Case {
        const char* what;
        std::string before, after;
    };
    // The first line decides the line end of the new ones: in the fourth row "B 2" has none, and
    // gets CR LF because "A 1" has it. In the sixth row the Ctrl-Z and the LF after it are both
    // dropped before a new LF ends "B 2".
    const Case cases[] = {
        {"LF file", "A 1\nB 2\n", "A 1\nB 2\nNEW\n! note\n"},
        {"CR LF file", "A 1\r\nB 2\r\n", "A 1\r\nB 2\r\nNEW\r\n! note\r\n"},
        {"last line unended", "A 1\nB 2", "A 1\nB 2\nNEW\n! note\n"},
        {"CR LF, last line unended", "A 1\r\nB 2", "A 1\r\nB 2\r\nNEW\r\n! note\r\n"},
        {"Ctrl-Z after a line end", "A 1\r\nB 2\r\n\x1A", "A 1\r\nB 2\r\nNEW\r\n! note\r\n"},
        {"Ctrl-Z on the last line", "A 1\nB 2\x1A\n", "A 1\nB 2\nNEW\n! note\n"},
        {"empty file", "", "NEW\n! note\n"},
        {"line ends only", "\r\n\r\n", "\r\n\r\nNEW\r\n! note\r\n"},
    };
    const fs::path f = root_ / "X.CUL";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(f, std::ios::binary | std::ios::trunc) << c.before;
        ASSERT_TRUE(dos::appendTextLines(f, {"NEW", "! note"}));
        std::ifstream in(f, std::ios::binary);
        // Read whole and in binary, because a reader of lines would hide a wrong or missing line
        // end. The extra parentheses keep this from being parsed as a function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, c.after);
    }
    // An absent file is created; a file in a missing directory cannot be.
    fs::remove(f);
    EXPECT_TRUE(dos::appendTextLines(f, {"ONE"}));
    EXPECT_EQ(dos::readTextLines(f), std::vector<std::string>{"ONE"});
    EXPECT_FALSE(dos::appendTextLines(root_ / "NONE" / "X.CUL", {"ONE"}));
    // A directory in the file's place is neither read nor written.
    fs::create_directory(root_ / "DIR.CUL");
    EXPECT_FALSE(dos::appendTextLines(root_ / "DIR.CUL", {"ONE"}));
    EXPECT_EQ(dos::readTextLines(root_ / "DIR.CUL"), std::nullopt);
}

// The profile file's lines: only LF and CR LF end a line and only Ctrl-Z
// ends the file; UTF-8 letters and PC characters whose low seven bits are
// a line end or Ctrl-Z ("Ú" is C3 9A, "č" C4 8D) are text.
TEST_F(TempTree, ReadsProfileLinesKeepingEveryByteButTheEnds) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
        bool crlf;
    };
    // Only the first line counts for `crlf`: the row of blank lines has a CR LF on its second line
    // and still expects false. The literal after \x1a is split because "e" and "f" are hex digits
    // and would be read as part of the escape.
    const std::vector<Case> cases{
        {"LF", "ab\ncd\n", {"ab", "cd"}, false},
        {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}, true},
        {"a lone CR is text; a CR at the very end is a line end", "ab\rcd\nef\r", {"ab\rcd", "ef"}, false},
        {"blank lines", "\n\r\n\nx\n", {"", "", "", "x"}, false},
        {"a last line without a line end", "ab\ncd", {"ab", "cd"}, false},
        {"a last line ended by Ctrl-Z, and nothing after it", "ab\ncd\x1a" "ef\n", {"ab", "cd"}, false},
        {"Ctrl-Z on a line of its own", "ab\n\x1a\ncd\n", {"ab"}, false},
        {"UTF-8 and PC bytes with line-end low bits", "! \xc3\x9apice\n! \x8a\x8d\x9a\x9b\nMSB C:\n",
         {"! \xc3\x9apice", "! \x8a\x8d\x9a\x9b", "MSB C:"}, false},
        {"long lines whole", std::string(300, 'a') + "\n", {std::string(300, 'a')}, false},
        {"an empty file", "", {}, false},
    };
    const fs::path f = root_ / "VORTAPRO.FLE";
    for (const Case& c : cases) {
        std::ofstream(f, std::ios::binary | std::ios::trunc) << c.text;
        // Starts as the opposite of the expected value, so the check passes only if the call
        // really sets it, for the empty file too.
        bool crlf = !c.crlf;
        EXPECT_EQ(dos::readProfileLines(f, &crlf), c.lines) << c.what;
        EXPECT_EQ(crlf, c.crlf) << c.what;
    }
    EXPECT_EQ(dos::readProfileLines(root_ / "NONE.FLE"), std::nullopt);
    fs::create_directory(root_ / "DIR.FLE");
    EXPECT_EQ(dos::readProfileLines(root_ / "DIR.FLE"), std::nullopt);
}

TEST_F(DosTree, ChangesDirectoryThroughTheDriveMapping) {
    // Changed and restored by hand, since the test's subject is the current directory itself.
    const fs::path start = fs::current_path();
    EXPECT_TRUE(dos::changeDirectory("C:\\VORTA35\\SOIL\\"));
    EXPECT_EQ(fs::current_path(), root_ / "Vorta35/Soil");
    // A drive alone keeps a directory on that drive.
    EXPECT_TRUE(dos::changeDirectory("C:"));
    EXPECT_EQ(fs::current_path(), root_ / "Vorta35/Soil");
    EXPECT_TRUE(dos::changeDirectory("..\\weather"));
    EXPECT_EQ(fs::current_path(), root_ / "Vorta35/Weather");
    EXPECT_TRUE(dos::changeDirectory("\\vorta35"));
    EXPECT_EQ(fs::current_path(), root_ / "Vorta35");
    // A missing directory, a regular file and an empty name are refused alike, and the current
    // directory has to stay where it was after each.
    for (const char* bad : {"C:\\VORTA35\\NONE", "C:\\VORTA35\\DUP.TXT", ""}) {
        EXPECT_FALSE(dos::changeDirectory(bad)) << bad;
        EXPECT_EQ(fs::current_path(), root_ / "Vorta35");
    }
    {
        // From outside the drive, a drive alone goes to its root.
        fs::create_directories(root_ / "D");
        EnvSetting d("VORTA_DRIVE_D", (root_ / "D").c_str());
        EXPECT_TRUE(dos::changeDirectory("d:"));
        EXPECT_EQ(fs::current_path(), root_ / "D");
    }
    // Has to come before TearDown, which removes the tree the process is standing in.
    fs::current_path(start);
}

}  // namespace

TEST(DosMask, MatchesBaseAndExtensionApartCaseBlind) {
    const struct {
        const char *name, *mask;
        bool match;
    } cases[] = {
        {"VR.SAN", "*.SAN", true},       {"vr.san", "*.SAN", true},      {"VRKL.BDY", "*.SAN", false},
        {"VR.SANX", "*.SAN", false},     {"VRKL.BDY", "VR??.BDY", true}, {"VR.BDY", "VR??.BDY", false},
        {"VRKL.BDY", "VR*", true},       {"SAN", "*.SAN", false},        {"README", "*.*", true},
        {"X.SAN", "X.S?N", true},
    };
    for (const auto& c : cases) EXPECT_EQ(dos::matchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

// The listing as the field tools read it: every file line carries the base
// name in columns 1-8, every other line is empty or begins with a blank.
TEST_F(DosTree, ListsADirectoryTheCommandInterpretersWay) {
    const fs::path dir = root_ / "Vorta35/Fields";
    fs::create_directories(dir / "SUB.SAN");  // a directory is not listed
    // Twelve bytes with the LF, the size expected in the listing below; UC.SAN is empty and
    // expects 0.
    std::ofstream(dir / "vr.san") << "*VRKL0001 A\n";
    std::ofstream(dir / "UC.SAN") << "";
    std::ofstream(dir / "VRKL.BDY") << "*FIELD BOUNDARIES : KELLA\n";
    std::ofstream(dir / "long name.SAN") << "x\n";  // no DOS name
    // Its base has 11 characters, over the limit of 8, so the listing has to leave it out.
    std::ofstream(dir / "TOOLONGNAME.SAN") << "x\n";
    CurrentDir here(dir);
    ASSERT_TRUE(dos::listDirectory("*.SAN", "SAN.DIR"));
    const auto listing = dos::readTextLines(dir / "SAN.DIR");
    ASSERT_TRUE(listing);
    std::vector<std::string> files;
    for (const std::string& l : *listing) {
        // Header and summary lines begin with a blank or are empty, which is how a reader tells
        // them from file lines.
        if (l.empty() || l[0] == ' ') continue;
        // The base name filled up to 8 columns, one blank, then the extension: 12 columns in all.
        files.push_back(l.substr(0, 12));
        // The size is read from columns 13 to 22; stoul skips the blanks in front of it.
        EXPECT_EQ(std::stoul(l.substr(12, 10)), l.starts_with("UC") ? 0u : 12u) << l;
    }
    // Name order, not the order of creation, and upper case although one file is called vr.san on
    // disk.
    EXPECT_EQ(files, (std::vector<std::string>{"UC       SAN", "VR       SAN"}));
    // The header names the directory in the DOS form but with its spelling on disk.
    EXPECT_NE(std::find(listing->begin(), listing->end(), " Directory of C:\\Vorta35\\Fields"), listing->end());
    EXPECT_NE(listing->back().find("bytes free"), std::string::npos);

    // Through a DOS path; no match gives header and summary only; the old
    // listing is replaced.
    ASSERT_TRUE(dos::listDirectory("C:\\VORTA35\\FIELDS\\*.XYZ", "SAN.DIR"));
    const auto none = dos::readTextLines(dir / "SAN.DIR");
    ASSERT_TRUE(none);
    for (const std::string& l : *none) EXPECT_TRUE(l.empty() || l[0] == ' ') << l;
    ASSERT_TRUE(dos::listDirectory("C:\\VORTA35\\FIELDS\\VR??.BDY", "BDY.DIR"));
    // Four header lines come first, so the fifth is the first file. A change to the header moves
    // this index.
    EXPECT_EQ(dos::readTextLines(dir / "BDY.DIR")->at(4).substr(0, 12), "VRKL     BDY");
    // A missing directory, or an output that cannot be written: false.
    EXPECT_FALSE(dos::listDirectory("C:\\VORTA35\\NONE\\*.SAN", "X.DIR"));
    EXPECT_FALSE(fs::exists(dir / "X.DIR"));
    // VRKL.BDY is a regular file, so no output can be created below it.
    EXPECT_FALSE(dos::listDirectory("*.SAN", "VRKL.BDY\\X.DIR"));
}

TEST_F(DosTree, RenamesCaseBlindInTheFilesDirectory) {
    const fs::path soil = root_ / "Vorta35/Soil";
    EXPECT_TRUE(dos::renameFile("C:\\VORTA35\\SOIL\\SOIL.SOL", "SOIL.bak"));
    // The new name is used in the letter case given.
    EXPECT_TRUE(fs::exists(soil / "SOIL.bak"));
    EXPECT_FALSE(fs::exists(soil / "soil.Sol"));
    // A name taken (in any case), a missing file, a path as the new name:
    // nothing changes.
    std::ofstream(soil / "New.sol") << "x\n";
    // New.sol differs from the new name in case only, which is enough to count as taken.
    EXPECT_FALSE(dos::renameFile("C:\\VORTA35\\SOIL\\SOIL.BAK", "NEW.SOL"));
    EXPECT_FALSE(dos::renameFile("C:\\VORTA35\\SOIL\\NONE.SOL", "OTHER.SOL"));
    EXPECT_FALSE(dos::renameFile("C:\\VORTA35\\SOIL\\SOIL.BAK", "..\\SOIL.SOL"));
    EXPECT_TRUE(fs::exists(soil / "SOIL.bak"));
    // Where the file would have gone had the path in the new name been followed.
    EXPECT_FALSE(fs::exists(root_ / "Vorta35/SOIL.SOL"));
}

TEST_F(TempTree, WritesATextFileWholeOrNotAtAll) {
    const fs::path f = root_ / "VRKL.BDY";
    std::ofstream(f) << "OLD\r\n";
    ASSERT_TRUE(dos::writeTextLines(f, {"*FIELD BOUNDARIES : KELLA", " "}));
    std::ifstream in(f, std::ios::binary);
    // Each line ends in LF although the old file used CR LF, and the line holding a single blank
    // keeps it.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "*FIELD BOUNDARIES : KELLA\n \n");
    EXPECT_FALSE(dos::writeTextLines(f / "X", {"A"}));
    EXPECT_FALSE(dos::writeTextLines(root_ / "NONE" / "X", {"A"}));
    // The file itself is the one entry that may be left after a success and two failures.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);  // no temporary left
}

TEST_F(TempTree, WritesAWholeTextKeepingModeAndLinks) {
    const auto text = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const fs::path f = root_ / "SOIL.CDE";
    std::ofstream(f) << "OLD\r\n";
    fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The text is written byte for byte: its CR LF stays and no line end is added after the last
    // line.
    ASSERT_EQ(dos::writeWholeText(f, "NEW\r\nTEXT"), dos::WriteResult::Ok);
    EXPECT_EQ(text(f), "NEW\r\nTEXT");
    EXPECT_EQ(fs::status(f).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // Through a relative link: the link stays, the file it names changes.
    fs::create_directories(root_ / "LINKS");
    // The link's target counts from LINKS; resolved from the current directory, it would name some
    // other file.
    fs::create_symlink("../SOIL.CDE", root_ / "LINKS" / "CODES.CDE");
    ASSERT_EQ(dos::writeWholeText(root_ / "LINKS" / "CODES.CDE", "LINKED\n"), dos::WriteResult::Ok);
    // Renaming a new file onto the link's own name would have replaced the link with a regular
    // file.
    EXPECT_TRUE(fs::is_symlink(root_ / "LINKS" / "CODES.CDE"));
    EXPECT_EQ(text(f), "LINKED\n");

    // A path under a regular file cannot be created; a name that is a
    // directory cannot take the text: nothing changes, nothing is left.
    EXPECT_EQ(dos::writeWholeText(f / "X.TXT", "A"), dos::WriteResult::CreateFailed);
    fs::create_directories(root_ / "DIR.TXT" / "SUB");
    // A temporary file can be made beside the directory, so the failure comes only when it is to
    // take the name: WriteFailed, where the path under a file gave CreateFailed.
    EXPECT_EQ(dos::writeWholeText(root_ / "DIR.TXT", "A"), dos::WriteResult::WriteFailed);
    EXPECT_TRUE(fs::is_directory(root_ / "DIR.TXT" / "SUB"));
    EXPECT_EQ(text(f), "LINKED\n");
    // SOIL.CDE, LINKS and DIR.TXT.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 3);  // no temporary left
}

TEST_F(TempTree, AWholeTextSaveLeavesEveryOtherFileAlone) {
    // Files named like a temporary of the file saved stay as they are, and a
    // new file gets the mode of a plain create.
    const fs::path f = root_ / "NOTES.TXT";
    // Names a program might well choose for a temporary or backup copy; the save must not
    // overwrite or remove files that already have them.
    for (const char* other : {"NOTES.TXT.$$$", "NOTES.TXT.BAK", "NOTES.$$$"}) std::ofstream(root_ / other) << "MINE";
    ASSERT_EQ(dos::writeWholeText(f, "NEW\n"), dos::WriteResult::Ok);
    for (const char* other : {"NOTES.TXT.$$$", "NOTES.TXT.BAK", "NOTES.$$$"}) {
        std::ifstream in(root_ / other, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "MINE") << other;
    }
    // The three files above and NOTES.TXT.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 4);
    // umask can be read only by setting it, so it is set to 0 for a moment and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022, for example, the file must have mode 0644, as if it had been created
    // directly under its own name.
    EXPECT_EQ(fs::status(f).permissions() & fs::perms::all, static_cast<fs::perms>(0666 & ~mask));
}
