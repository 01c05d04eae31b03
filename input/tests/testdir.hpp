// A scratch data directory for the input module's tests: made current for
// the test, holding copies of the fixture files, removed afterwards.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dos/dos.hpp"
#include "vorta/testing.hpp"

namespace inputtest {

namespace fs = std::filesystem;

using vortatest::cols;
using vortatest::readText;

// The data directory is dir_/data, so that a test can check that nothing
// lands beside it.
class DataDirTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        fs::create_directories(dir_ / "data");
        fs::current_path(dir_ / "data");
    }
    static fs::path fixture(const std::string& name) { return fs::path(INPUT_FIXTURES) / name; }
    void copyFixtures(std::initializer_list<const char*> names) {
        for (const char* name : names) fs::copy_file(fixture(name), dir_ / "data" / name);
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / "data" / name, std::ios::binary) << text;
    }
};

// Runs a built program of the suite (vortatest::binDir()) in the current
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
    const int code = dos::run(vortatest::binDir() / program, args);
    ::dup2(savedIn, 0);
    ::dup2(savedOut, 1);
    for (int fd : {inFd, outFd, savedIn, savedOut}) ::close(fd);
    return code;
}

}  // namespace inputtest
