// The sample tree for the menu tests: a copy of the installed sample tree
// with drive C: on it and the soybean data directory current, and the
// experiment state of a sample treatment as the readers leave it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "input/input.hpp"
#include "vorta/testing.hpp"

namespace inputtest {

class SampleMainMenu : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        vortatest::useSampleTree(dir_, {"GENOTYPE", "SOIL", "SOYBEAN", "WEATHER", "VORTAPRO.FLE"});
        const std::filesystem::path tree = dir_ / "VORTA35";
        std::filesystem::copy_file(tree / "VORTAPRO.FLE", tree / "SOYBEAN" / "VORTAPRO.FLE");
        std::filesystem::current_path(tree / "SOYBEAN");
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }
    // The state of a treatment of the first experiment as the readers
    // leave it, for the menus of run mode I.
    input::ExpState treatment(int number) {
        input::ExpState s;
        std::istringstream in;
        std::ostringstream out;
        input::Console con(in, out);
        const input::Args args = input::parseArgs(
            {"modinput", "SBLGM980.EXE", "TRELON35.INP", "I", "N", "1", std::to_string(number)});
        EXPECT_EQ(input::INPUT(args, s, con), 0) << out.str();
        s.RNMODE = 'I';
        s.RUNNO = 1;
        return s;
    }
    input::ExpState treatmentOne() { return treatment(1); }
};

}  // namespace inputtest
