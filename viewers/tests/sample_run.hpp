// The sample soybean data directory after the sample run, in a scratch
// directory: the sample tree copied as the suite installs it, the batch
// driver run over every treatment of the first experiment, as
// scripts/run-sample.sh does.
#pragma once

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "dos/dos.hpp"
#include "vorta/testing.hpp"
#include "vorta/year2005.hpp"

namespace kebplottest {

namespace fs = std::filesystem;

// The treatments of the experiment details file: the numbered lines of its
// *TREATMENTS section.
inline int treatmentCount(const fs::path& fileX) {
    int n = 0;
    bool inside = false;
    for (const std::string& l : vortatest::lines(vortatest::readText(fileX))) {
        if (!l.empty() && l[0] == '*')
            inside = l.rfind("*TREATMENTS", 0) == 0;
        else if (inside && l.size() > 2 && std::atoi(l.substr(0, 2).c_str()) > 0)
            ++n;
    }
    return n;
}

// Installs the sample tree under `dir`/VORTA35 with the programs a batch
// run needs and runs experiment 1 of the soybean directory; gives that
// directory.  Drive C: is `dir`.  With `in2005` the experiment is first
// moved to 2005 (VRKL0501).
inline fs::path runSoybeanSample(const fs::path& dir, bool in2005 = false) {
    const fs::path suite = dir / "VORTA35";
    fs::copy(vortatest::sourceRoot() / "data" / "VORTA35", suite, fs::copy_options::recursive);
    for (const char* file : {"runbatch", "modinput", "grelmod", "MODEL.ERR"})
        fs::copy_file(vortatest::binDir() / file, suite / file);
    fs::create_symlink("grelmod", suite / "SBLGM980");
    ::setenv("VORTA_DRIVE_C", dir.c_str(), 1);
    const fs::path soybean = suite / "SOYBEAN";
    if (in2005) {
        EXPECT_TRUE(vortatest::soybeanSampleIn2005(suite));
    }
    const std::string experiment = in2005 ? "VRKL0501" : "VRKL9101";
    const int treatments = treatmentCount(soybean / (experiment + ".SBX"));
    EXPECT_GE(treatments, 1);
    std::string batch;
    for (int t = 1; t <= treatments; ++t) batch += " 1 " + std::to_string(t) + "\n";
    vortatest::writeText(soybean / "BATCH.RUN", batch);
    const fs::path here = fs::current_path();
    fs::current_path(soybean);
    const int code =
        vortatest::runProgram((suite / "runbatch").string(),
                              {"MODINPUT.EXE", "SBLGM980.EXE", "I", "N"}, "", dir / "runbatch.log");
    fs::current_path(here);
    EXPECT_EQ(code, 0) << vortatest::readText(dir / "runbatch.log");
    EXPECT_TRUE(fs::exists(soybean / (experiment + ".SBG")));
    return soybean;
}

}  // namespace kebplottest
