// Running a built program of the suite from a test: standard input from a
// text, standard output into a file.  (For test programs that link the
// platform's dos library.)
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "dos/dos.hpp"
#include "vorta/testing.hpp"

namespace vortatest {

// Runs a built program of the suite (binDir()) in the current directory
// with `answers` as its standard input and its standard output in the file
// `screen`; returns its exit code.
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
