// Whole screen programs under a key script: a scratch directory with the
// key script keys.txt (VORTA_KEYS) and the frame file screen.txt
// (VORTA_SCREEN), and the program run with its output and errors caught.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dos/dos.hpp"
#include "vorta/testing.hpp"

namespace vortatest {

struct ProgramResult {
    int code = 0;
    std::string out, err;
};

class ScriptedProgramTest : public ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        ::unsetenv("VORTA_KEYS_FD");
        ::unsetenv("VORTA_SCREEN_ATTRS");
        ::setenv("VORTA_KEYS", (dir_ / "keys.txt").c_str(), 1);
        ::setenv("VORTA_SCREEN", (dir_ / "screen.txt").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("VORTA_KEYS");
        ::unsetenv("VORTA_SCREEN");
        ScratchDirTest::TearDown();
    }
    // Runs the program with `args` under the key script `script`.
    ProgramResult run(const fs::path& program, const std::vector<std::string>& args, const std::string& script) {
        writeText(dir_ / "keys.txt", script);
        return runAsIs(program, args);
    }
    // Runs it with the environment and script as they are.
    ProgramResult runAsIs(const fs::path& program, const std::vector<std::string>& args) {
        const int outFd = ::open((dir_ / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = ::open((dir_ / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int savedOut = ::dup(1), savedErr = ::dup(2);
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        ProgramResult r;
        r.code = dos::run(program, args);
        ::dup2(savedOut, 1);
        ::dup2(savedErr, 2);
        for (const int fd : {outFd, errFd, savedOut, savedErr}) ::close(fd);
        r.out = readText(dir_ / "out.txt");
        r.err = readText(dir_ / "err.txt");
        return r;
    }
};

}  // namespace vortatest
