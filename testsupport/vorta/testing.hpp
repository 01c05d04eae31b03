// Helpers the test programs share: reading a file whole, building a line of
// fixed columns, and a scratch directory that a test works in.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dos/dos.hpp"

// A keyed error: the statement ends the program with exit code 99, and its
// report (printed on standard output, sent to standard error here so that
// the death test sees it) matches the pattern.  End of input counts as
// ENTER, so the report never waits.
#define EXPECT_KEYED(statement, pattern)                              \
    EXPECT_EXIT(                                                      \
        {                                                             \
            if (!std::freopen("/dev/null", "r", stdin)) std::abort(); \
            ::dup2(2, 1);                                             \
            statement;                                                \
        },                                                            \
        testing::ExitedWithCode(99), pattern)

namespace vortatest {

namespace fs = std::filesystem;

// The source tree and the directory of the built programs.
inline fs::path sourceRoot() {
    return VORTA_SOURCE_DIR;
}
inline fs::path binDir() {
    return VORTA_BIN_DIR;
}

// Copies folders of the sample tree (data/VORTA35/<folder>) into
// `dir`/VORTA35 and puts drive C: on `dir`, so that the sample's DOS paths
// ("C:\VORTA35\WEATHER") name the copies.
inline void useSampleTree(const fs::path& dir, std::initializer_list<const char*> folders) {
    fs::create_directories(dir / "VORTA35");
    for (const char* f : folders) {
        fs::copy(sourceRoot() / "data" / "VORTA35" / f, dir / "VORTA35" / f,
                 fs::copy_options::recursive);
    }
    ::setenv("VORTA_DRIVE_C", dir.c_str(), 1);
}

inline std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// The lines of a text, without their line ends.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// A line with texts placed at 1-based columns.
inline std::string cols(std::initializer_list<std::pair<int, std::string>> fields) {
    std::string line;
    for (const auto& [col, text] : fields) {
        const size_t at = static_cast<size_t>(col - 1);
        if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
        line.replace(at, text.size(), text);
    }
    return line;
}

// A fresh directory for each test, made current while the test runs and
// removed afterwards.  `source_` is the directory the test started in (the
// test's source folder, where its fixtures are).
class ScratchDirTest : public testing::Test {
  protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        source_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("vorta_" + std::string(info->test_suite_name()) + "_" +
                                            info->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(source_);
        fs::remove_all(dir_);
    }
    fs::path source_, dir_;
};

// Runs a built program of the suite (binDir()) in the current
// directory with `answers` as its standard input and its standard output
// in the file `screen`; returns its exit code.
inline int runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& answers, const fs::path& screen) {
    const fs::path in = fs::path(screen).concat(".in");
    std::ofstream(in, std::ios::binary) << answers;
    std::cout.flush();
    std::fflush(stdout);
    const int inFd = ::open(in.c_str(), O_RDONLY);
    const int outFd = ::open(screen.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int savedIn = ::dup(0), savedOut = ::dup(1);
    ::dup2(inFd, 0);
    ::dup2(outFd, 1);
    const int code = dos::run(binDir() / program, args);
    ::dup2(savedIn, 0);
    ::dup2(savedOut, 1);
    for (int fd : {inFd, outFd, savedIn, savedOut}) ::close(fd);
    return code;
}

}  // namespace vortatest
