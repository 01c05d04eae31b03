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

using vortatest::runProgram;

}  // namespace inputtest
