// The DOS file routines, the current directory, the printer test and the
// error record, in a scratch directory.
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <map>

#include "datamgr/datamgr.hpp"
#include "vorta/keyscreen.hpp"
#include "vorta/testing.hpp"

namespace {

namespace fs = std::filesystem;
using datamgr::Call;
using datamgr::Param;
using datamgr::Result;

// Each test calls the library's functions by name, compares the Result with the expected
// alternative and value, then reads the code the call left through FERROR. The fixture keeps one
// Library for the whole test, so open handles and the error record carry over from call to call
// and the order of calls matters. What reached the disk is checked in dir_, where bare names such
// as OUT.TXT end up. The drive tests set process-wide environment variables and the printer test
// swaps in fake ports, so neither depends on the host's own setup.
Param num(int v) {
    return static_cast<int16_t>(v);
}
Param txt(std::string s) {
    return s;
}

// Ports with a raw status register each; a port not listed is absent.
struct FakePorts : datamgr::PrinterPorts {
    // Keyed by port counted from 0, while ISPRINTER's parameter counts from 1.
    std::map<int, uint8_t> status;
    // Filled before the lookup, so requests for absent ports are logged too.
    std::vector<int> asked;
    std::optional<uint8_t> rawStatus(int port) override {
        asked.push_back(port);
        const auto it = status.find(port);
        // An absent port gives no value at all, which is different from a register that reads 0.
        if (it == status.end()) return std::nullopt;
        return it->second;
    }
};

// ks must stay declared before lib: lib is built on ks.screen, and members are constructed in
// order of declaration.
struct ManagerFiles : vortatest::ScratchDirTest {
    vortatest::KeyScreen ks;
    datamgr::Library lib{*ks.screen};
    // value() throws when no function has the given name, so a misspelt name fails the test
    // instead of passing for a false result.
    Result run(std::string_view name, std::initializer_list<Param> params = {}) {
        return datamgr::call(lib, name, Call(params)).value();
    }
    int error() { return std::get<int32_t>(run("FERROR")); }
    // The environment outlives the fixture; without this a drive set by one test would still be
    // mapped in the next one of the same process.
    void TearDown() override {
        for (const char* d : {"VORTA_DRIVE_B", "VORTA_DRIVE_C", "VORTA_DRIVE_D"}) ::unsetenv(d);
        ScratchDirTest::TearDown();
    }
};

TEST_F(ManagerFiles, CreateWriteCloseGiveTheLinesWithCrLf) {
    const Result h = run("FCREATE", {txt("OUT.TXT")});
    ASSERT_TRUE(std::holds_alternative<int32_t>(h));
    const int handle = std::get<int32_t>(h);
    // Fatal, because the calls below need a real handle; a failed FCREATE gives -1.
    ASSERT_GE(handle, 0);
    EXPECT_EQ(run("FWRITELINE", {num(handle), txt("FIRST LINE")}), Result{true});
    EXPECT_EQ(run("FWRITELINE", {num(handle), txt("")}), Result{true});
    EXPECT_EQ(run("FCLOSE", {num(handle)}), Result{true});
    EXPECT_EQ(error(), 0);
    // Ten characters and CR LF, then CR LF alone for the empty line: 14 bytes.
    EXPECT_EQ(vortatest::readText(dir_ / "OUT.TXT"), "FIRST LINE\r\n\r\n");
}

TEST_F(ManagerFiles, EmptyLineWritesTwoBytes) {
    const int handle = std::get<int32_t>(run("FCREATE", {txt("E.TXT")}));
    EXPECT_EQ(run("FWRITELINE", {num(handle), txt("")}), Result{true});
    run("FCLOSE", {num(handle)});
    EXPECT_EQ(fs::file_size(dir_ / "E.TXT"), 2u);
}

TEST_F(ManagerFiles, ShortWriteIsFalseWithoutACode) {
    // A file size limit stands for the full disk: the line is cut short.
    struct sigaction ignore {}, old {};
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write return short or fail.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &old);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Only the soft limit changes. The hard limit is kept as it was, so the soft one can be raised
    // again afterwards.
    rlimit small = saved;
    // The line is 10 bytes with its CR LF, so ABCDE fits and the rest is lost; the second write
    // starts at the limit.
    small.rlim_cur = 5;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // Results are only stored here and compared once the limit is lifted, since it holds for every
    // regular file the process writes, including a log of the test output.
    const int handle = std::get<int32_t>(run("FCREATE", {txt("FULL.TXT")}));
    const Result cut = run("FWRITELINE", {num(handle), txt("ABCDEFGH")});
    const Result none = run("FWRITELINE", {num(handle), txt("X")});  // nothing fits
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &old, nullptr);
    EXPECT_EQ(cut, Result{false});
    EXPECT_EQ(none, Result{false});
    // A short write shows only in the false result; the error record stays at 0, unlike the
    // failures that have a DOS code.
    EXPECT_EQ(error(), 0);
    EXPECT_EQ(run("FCLOSE", {num(handle)}), Result{true});
    EXPECT_EQ(vortatest::readText(dir_ / "FULL.TXT"), "ABCDE");
}

TEST_F(ManagerFiles, CreateTruncatesAnExistingFileFoundCaseBlind) {
    vortatest::writeText(dir_ / "old.txt", "something long\r\n");
    const int handle = std::get<int32_t>(run("FCREATE", {txt("OLD.TXT")}));
    run("FWRITELINE", {num(handle), txt("X")});
    run("FCLOSE", {num(handle)});
    EXPECT_EQ(vortatest::readText(dir_ / "old.txt"), "X\r\n");
    // A single entry proves that OLD.TXT was resolved to old.txt and no second file was made
    // beside it on a case-sensitive file system.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(ManagerFiles, FailuresRecordTheDosCode) {
    vortatest::writeText(dir_ / "PLAIN", "x");
    fs::create_directory(dir_ / "SUB");
    struct Case {
        const char* what;
        std::string function;
        std::vector<Param> params;
        Result result;
        int code;
    };
    // Codes 2 and 3 differ by whether the directory part exists. A failed FCREATE gives -1 where
    // the other functions give false. Handle 1 is refused although the process may have that
    // descriptor open, because FCREATE never handed it out.
    const Case cases[] = {
        {"erase a missing file", "FERASE", {txt("NONE.TXT")}, false, 2},
        {"erase in a missing directory", "FERASE", {txt("NODIR\\NONE.TXT")}, false, 3},
        {"erase a directory", "FERASE", {txt("SUB")}, false, 5},
        {"create in a missing directory", "FCREATE", {txt("NODIR\\NEW.TXT")}, int32_t{-1}, 3},
        {"create under a regular file", "FCREATE", {txt("PLAIN\\NEW.TXT")}, int32_t{-1}, 3},
        {"create over a directory", "FCREATE", {txt("SUB")}, int32_t{-1}, 5},
        {"close a handle never given", "FCLOSE", {num(999)}, false, 6},
        {"close standard output", "FCLOSE", {num(1)}, false, 6},
        {"write to a handle never given", "FWRITELINE", {num(999), txt("A")}, false, 6},
    };
    for (const Case& c : cases) {
        // Neighbouring cases expect the same code, so without the reset a call that recorded
        // nothing could pass on the code of the case before.
        lib.error = 0;
        EXPECT_EQ(datamgr::call(lib, c.function, Call(c.params)).value(), c.result) << c.what;
        EXPECT_EQ(error(), c.code) << c.what;
    }
    EXPECT_EQ(lib.dosMajor, 5);  // asked at the first failure
}

TEST_F(ManagerFiles, GoodCallClearsTheRecordOfAnEarlierFailure) {
    EXPECT_EQ(run("FERASE", {txt("MISSING.TXT")}), Result{false});
    ASSERT_EQ(error(), 2);
    const int handle = std::get<int32_t>(run("FCREATE", {txt("A.TXT")}));
    // Puts a 6 in the record while the real handle is still open, so the good close that follows
    // has something to clear.
    EXPECT_EQ(run("FCLOSE", {num(1000)}), Result{false});
    ASSERT_EQ(error(), 6);
    EXPECT_EQ(run("FCLOSE", {num(handle)}), Result{true});
    EXPECT_EQ(error(), 0);
    // A closed handle is no longer open.
    EXPECT_EQ(run("FCLOSE", {num(handle)}), Result{false});
    EXPECT_EQ(error(), 6);
    // The lower-case name must find A.TXT, as FCREATE does with an existing file.
    EXPECT_EQ(run("FERASE", {txt("a.txt")}), Result{true});
    EXPECT_EQ(error(), 0);
    EXPECT_FALSE(fs::exists(dir_ / "A.TXT"));
}

TEST_F(ManagerFiles, ErrnoCodesMapToDos) {
    fs::create_directory(dir_ / "D");
    struct Case {
        int err;
        std::string path;
        int code;
    };
    // ENOENT alone needs the path: D exists, so a missing X in it is 2, while NO does not exist,
    // so the same errno becomes 3. The other errors map without one.
    const Case cases[] = {
        {ENOENT, (dir_ / "D" / "X").string(), 2}, {ENOENT, (dir_ / "NO" / "X").string(), 3},
        {ENOTDIR, "", 3}, {EMFILE, "", 4}, {ENFILE, "", 4}, {EACCES, "", 5}, {EPERM, "", 5},
        {EROFS, "", 5}, {EBADF, "", 6},
    };
    for (const Case& c : cases) EXPECT_EQ(datamgr::dosErrorCode(c.err, c.path), c.code) << c.err;
}

TEST_F(ManagerFiles, CurdirNamesTheCurrentDirectoryTheDosWay) {
    fs::create_directories(dir_ / "DATA" / "SB");
    fs::create_directories(dir_ / "OTHER");
    ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
    ::setenv("VORTA_DRIVE_D", (dir_ / "OTHER").c_str(), 1);
    ::setenv("VORTA_DRIVE_B", (dir_ / "MISSING").c_str(), 1);
    // Two levels below the directory mapped as drive C, hence C:\DATA\SB; the host path above that
    // root must not show.
    fs::current_path(dir_ / "DATA" / "SB");
    struct Case {
        std::vector<Param> params;
        std::string result;
        int code;
    };
    const Case cases[] = {
        {{}, "C:\\DATA\\SB", 0},
        {{txt("")}, "C:\\DATA\\SB", 0},
        {{txt("   ")}, "C:\\DATA\\SB", 0},
        {{txt("c")}, "C:\\DATA\\SB", 0},
        {{txt(" C:")}, "C:\\DATA\\SB", 0},
        {{txt("1")}, "C:\\DATA\\SB", 0},    // not a letter: the current drive
        {{num(4)}, "C:\\DATA\\SB", 0},       // an integer is an empty text
        {{txt("d")}, "D:\\", 0},              // another drive: its root
        {{txt("b")}, "", 15},                 // no such directory: invalid drive
    };
    for (const Case& c : cases) {
        // A value no case expects, so a 0 afterwards shows that the successful call cleared the
        // record.
        lib.error = 99;
        EXPECT_EQ(datamgr::call(lib, "CURDIR", Call(c.params)).value(), Result{c.result})
            << c.result;
        EXPECT_EQ(error(), c.code) << c.result;
    }
    // At the root itself the result keeps its backslash. The step also leaves the subdirectory
    // before the fixture is torn down.
    fs::current_path(dir_);
    EXPECT_EQ(run("CURDIR"), Result{std::string("C:\\")});
}

TEST_F(ManagerFiles, PrinterIsReadyOnlyForTheReadyStatus) {
    auto ports = std::make_unique<FakePorts>();
    // Ownership moves to lib on the next line; this pointer stays valid as long as lib.printers
    // holds the object.
    FakePorts* fake = ports.get();
    lib.printers = std::move(ports);
    // Raw status registers: busy, acknowledge and error lines are inverted.
    fake->status = {{0, 0xD8},   // ready: BIOS 90h
                    {1, 0x58},   // busy
                    {2, 0xF8},   // out of paper
                    {3, 0xD0},   // error line active
                    {4, 0x98},   // acknowledge active
                    {5, 0xC8},   // not selected (switched off)
                    {6, 0xDF}};  // ready with the unused low bits set
    struct Case {
        std::vector<Param> params;
        bool ready;
    };
    // Parameter n reads port n - 1, so 7 reads port 6, and no parameter means the same as 1.
    // Parameter 8 asks for port 7, which the map lacks.
    const Case cases[] = {
        {{}, true},         {{num(1)}, true},  {{num(2)}, false}, {{num(3)}, false},
        {{num(4)}, false},  {{num(5)}, false}, {{num(6)}, false}, {{num(7)}, true},
        {{num(8)}, false},  // no such port
        {{num(0)}, false},  {{num(-1)}, false},
    };
    lib.error = 7;
    for (const Case& c : cases) {
        EXPECT_EQ(datamgr::call(lib, "ISPRINTER", Call(c.params)).value(), Result{c.ready})
            << c.params.size();
    }
    EXPECT_EQ(lib.error, 7);  // the error record is not touched
    // Ports 0 and below are never asked for.
    for (const int p : fake->asked) EXPECT_GE(p, 0);
    // D8h with bits 6 and 3 flipped is 90h; the busy bit passes through as it is.
    EXPECT_EQ(datamgr::biosPrinterStatus(0xD8), 0x90);
}

// lib.printers is left as the Library set it up, so this goes through the real port access.
TEST_F(ManagerFiles, PrinterWithoutADeviceIsNotReady) {
    // The host's ports: a port far beyond any machine's is no device.
    EXPECT_EQ(run("ISPRINTER", {num(200)}), Result{false});
}

}  // namespace
