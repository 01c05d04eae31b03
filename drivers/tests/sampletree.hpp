// The sample tree with the outputs of a good run, for the tests that feed
// bad input files to the real programs: made once for a test program, and
// copied for each case.
#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

namespace fs = std::filesystem;

class SampleTreeTest : public vortatest::ScratchDirTest {
  protected:
    // The sample tree with the outputs of a good run of the first
    // experiment's first treatment, made once for all cases.
    static void SetUpTestSuite() {
        base_ = fs::temp_directory_path() / ("vorta_badinput_" + std::to_string(::getpid()));
        fs::remove_all(base_);
        fs::create_directories(base_);
        fs::copy(vortatest::sourceRoot() / "data" / "VORTA35", base_ / "VORTA35",
                 fs::copy_options::recursive);
        ::setenv("VORTA_DRIVE_C", base_.c_str(), 1);
        const fs::path here = fs::current_path();
        fs::current_path(base_ / "VORTA35" / "SOYBEAN");
        // The programs run from the build tree: the profile goes with the data.
        fs::copy_file(base_ / "VORTA35" / "VORTAPRO.FLE", "VORTAPRO.FLE");
        vortatest::writeText("BATCH.RUN", "1 1\n");
        goodRun_ = vortatest::runProgram("runbatch", {"MODINPUT.EXE", "SBLGM980.EXE", "I", "N"}, "",
                                         base_ / "good.screen");
        fs::current_path(here);
    }
    static void TearDownTestSuite() {
        ::unsetenv("VORTA_DRIVE_C");
        fs::remove_all(base_);
    }

    // A copy of the prepared tree for one case, its soybean directory current.
    void fresh() {
        fs::current_path(dir_);
        fs::remove_all(dir_ / "VORTA35");
        fs::copy(base_ / "VORTA35", dir_ / "VORTA35", fs::copy_options::recursive);
        ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
        fs::current_path(dir_ / "VORTA35" / "SOYBEAN");
    }

    // Runs the model, the input module or the batch driver the way the
    // good run did, its screen into dir_/screen.
    int run(const std::string& program) {
        const fs::path screen = dir_ / "screen";
        if (program == "grelmod") {
            return vortatest::runProgram("grelmod", {"TRELON35.INP", "I", "N", "2"}, "", screen);
        }
        if (program == "modinput") {
            return vortatest::runProgram(
                "modinput", {"SBLGM980.EXE", "TRELON35.INP", "I", "N", "1", "1"}, "", screen);
        }
        return vortatest::runProgram("runbatch", {"MODINPUT.EXE", "SBLGM980.EXE", "I", "N"}, "",
                                     screen);
    }

    // The output files of the good run and their texts.
    static std::map<std::string, std::string> outputs() {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(fs::current_path())) {
            const std::string name = e.path().filename().string();
            if (name.ends_with(".OUT") || name.find(".SB") != std::string::npos) {
                if (name.ends_with(".SBX") || name.ends_with(".SBA") || name.ends_with(".SBT"))
                    continue;
                out[name] = vortatest::readText(e.path());
            }
        }
        return out;
    }

    static inline fs::path base_;
    static inline int goodRun_ = -1;
};
