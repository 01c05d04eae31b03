// Whole-program tests of the sequential tools on a copy of the sample tree:
// the tree under C:\VORTA35 of a scratch directory, the test's stand-in
// editor as the profile's TOE program, key scripts and the frames taken
// apart.
#pragma once

#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "vorta/scripted.hpp"

namespace coefftest {

namespace fs = std::filesystem;

// A key script from its items; typed("x") types a line answer.
inline std::string keys(const std::vector<std::string>& items) {
    std::string s;
    for (const auto& i : items) s += i + "\n";
    return s;
}
inline std::string typed(const std::string& text) {
    return "text:" + text + "\nEnter";
}

class SuiteCopyTest : public vortatest::ScriptedProgramTest {
  protected:
    void SetUp() override {
        ScriptedProgramTest::SetUp();
        suite_ = dir_ / "VORTA35";
        fs::copy(vortatest::sourceRoot() / "data" / "VORTA35", suite_, fs::copy_options::recursive);
        // The test's stand-in is the editor.
        fs::create_directories(suite_ / "BIN");
        fs::create_symlink(COEFF_TEST_PROG, suite_ / "BIN" / "editor");
        profileWithout("TOE");
        std::ofstream(suite_ / "VORTAPRO.FLE", std::ios::app) << "TOE C: \\VORTA35\\BIN EDITOR.EXE\n";
        ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
        ::setenv("VORTA3", "C:\\VORTA35", 1);
        genotype_ = suite_ / "GENOTYPE";
    }
    void TearDown() override {
        fs::current_path(dir_);
        ::unsetenv("VORTA_DRIVE_C");
        ::unsetenv("VORTA3");
        ScriptedProgramTest::TearDown();
    }
    // Row `r` (1-based) of a frame, from column 5 to the box's right edge,
    // right-trimmed.
    static std::string work(const Frame& f, int r) {
        const std::string& s = f.rows.at(static_cast<size_t>(r - 1));
        // Rows inside the box begin with two blanks, the 3-byte frame glyph
        // and the blank of column 4.
        std::string text = s.substr(6);
        const size_t edge = text.rfind("\xE2\x94\x82");
        if (edge != std::string::npos) text.resize(edge);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    static std::string row(const Frame& f, int r) {
        const std::string& s = f.rows.at(static_cast<size_t>(r - 1));
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    static int beeps(const Frame& f) {
        const size_t at = f.header.find("beeps=");
        return std::stoi(f.header.substr(at + 6));
    }
    // The first frame whose work row `r` reads `text`.
    const Frame* findFrame(const std::vector<Frame>& fs, int r, const std::string& text) {
        for (const Frame& f : fs) {
            if (work(f, r) == text) return &f;
        }
        return nullptr;
    }
    void profileWithout(const std::string& key) {
        std::string kept;
        for (const auto& l : vortatest::lines(vortatest::readText(suite_ / "VORTAPRO.FLE"))) {
            if (l.rfind(key + " ", 0) != 0) kept += l + "\n";
        }
        vortatest::writeText(suite_ / "VORTAPRO.FLE", kept);
    }

    fs::path suite_, genotype_;
};

}  // namespace coefftest
