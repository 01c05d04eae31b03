// The sample soybean data directory after a sample run, in a scratch
// directory: the sample tree copied as the suite installs it, the batch
// driver run over every treatment of the experiments asked, as
// scripts/run-sample.sh does.  Also what a test needs to know of an
// experiment details file: its treatments and the output names its
// OUTPUTS row gives.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dos/dos.hpp"
#include "vorta/testing.hpp"

namespace vortatest {

namespace fs = std::filesystem;

// The treatments of the experiment details file: the numbered lines of its
// *TREATMENTS section.
inline int treatmentCount(const fs::path& fileX) {
    int n = 0;
    bool inside = false;
    for (const std::string& l : lines(readText(fileX))) {
        if (!l.empty() && l[0] == '*')
            inside = l.rfind("*TREATMENTS", 0) == 0;
        else if (inside && l.size() > 2 && std::atoi(l.substr(0, 2).c_str()) > 0)
            ++n;
    }
    return n;
}

// The value of one column of the first OUTPUTS row of the experiment
// details file ("FNAME", "LONG" ...), as the "@N OUTPUTS" header places it
// (right-aligned under the code); empty when there is none.
inline std::string outputsOption(const fs::path& fileX, const std::string& code) {
    const std::vector<std::string> x = lines(readText(fileX));
    for (size_t i = 0; i + 1 < x.size(); ++i) {
        if (x[i].rfind("@N OUTPUTS", 0) != 0) continue;
        const size_t at = x[i].find(" " + code);
        if (at == std::string::npos) return "";
        const size_t end = at + 1 + code.size();  // the column after the code
        const std::string& row = x[i + 1];
        if (row.size() < end) return "";
        size_t b = end;
        while (b > 0 && row[b - 1] != ' ') --b;
        return row.substr(b, end - b);
    }
    return "";
}

// The name of an output file that a run of the experiment writes: with
// FNAME Y the experiment code + "." + crop code + the type letter
// ("VRKL9101.SBO"), otherwise the generic name ("OVERVIEW.OUT").  The
// input module takes the output choices of a sequence's first run for all
// its runs: in a batch the first experiment's OUTPUTS row (`firstFileX`)
// decides.
inline std::string outputName(const fs::path& fileX, char typeLetter, const std::string& generic,
                              const fs::path& firstFileX = {}) {
    if (outputsOption(firstFileX.empty() ? fileX : firstFileX, "FNAME") != "Y") return generic;
    const std::string stem = fileX.stem().string(), ext = fileX.extension().string();
    return stem + "." + ext.substr(1, 2) + typeLetter;
}

// The experiment details file of experiment `number` in a data
// directory's EXP.LST (columns 4-11 and 13-14, then "X").
inline fs::path experimentFile(const fs::path& dataDir, int number) {
    for (const std::string& l : lines(readText(dataDir / "EXP.LST"))) {
        if (l.size() < 15 || std::atoi(l.substr(0, 2).c_str()) != number) continue;
        std::string name = l.substr(3, 8);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        return dataDir / (name + "." + l.substr(12, 2) + "X");
    }
    return {};
}

// Installs the sample tree under `dir`/VORTA35 with the programs a batch
// run needs (once: an installed tree is left as it is, so that a test can
// change its files before the run); gives the soybean directory.  Drive C:
// is `dir`.
inline fs::path installSoybeanSample(const fs::path& dir) {
    const fs::path suite = dir / "VORTA35";
    if (!fs::exists(suite)) {
        fs::copy(sourceRoot() / "data" / "VORTA35", suite, fs::copy_options::recursive);
        for (const char* file : {"runbatch", "modinput", "grelmod", "MODEL.ERR"})
            fs::copy_file(binDir() / file, suite / file);
        fs::create_symlink("grelmod", suite / "SBLGM980");
    }
    ::setenv("VORTA_DRIVE_C", dir.c_str(), 1);
    return suite / "SOYBEAN";
}

// Runs every treatment of the soybean experiments numbered `experiments`,
// in that order, in one batch, on the tree installSoybeanSample installs;
// gives the soybean directory.  Calling it again on the same `dir` runs
// another batch there.
inline fs::path runSoybeanSample(const fs::path& dir, const std::vector<int>& experiments) {
    const fs::path soybean = installSoybeanSample(dir);
    const fs::path suite = soybean.parent_path();
    std::string batch;
    for (int e : experiments) {
        const fs::path fileX = experimentFile(soybean, e);
        EXPECT_FALSE(fileX.empty()) << "experiment " << e;
        if (fileX.empty()) continue;
        const int treatments = treatmentCount(fileX);
        EXPECT_GE(treatments, 1) << fileX;
        for (int t = 1; t <= treatments; ++t)
            batch += " " + std::to_string(e) + " " + std::to_string(t) + "\n";
    }
    writeText(soybean / "BATCH.RUN", batch);
    const fs::path here = fs::current_path();
    fs::current_path(soybean);
    const int code = runProgram((suite / "runbatch").string(),
                                {"MODINPUT.EXE", "SBLGM980.EXE", "I", "N"}, "", dir / "runbatch.log");
    fs::current_path(here);
    EXPECT_EQ(code, 0) << readText(dir / "runbatch.log");
    const fs::path first = experiments.empty() ? fs::path() : experimentFile(soybean, experiments.front());
    for (int e : experiments) {
        const fs::path fileX = experimentFile(soybean, e);
        if (!fileX.empty()) {
            EXPECT_TRUE(fs::exists(soybean / outputName(fileX, 'G', "GROWTH.OUT", first))) << fileX;
        }
    }
    return soybean;
}

}  // namespace vortatest
