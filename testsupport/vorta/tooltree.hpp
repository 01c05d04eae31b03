// Whole-program tests of the sequential screen tools on a copy of the
// sample tree: drive C holds the copy as C:\VORTA35, VORTA3 names it, and
// the profile's editor (TOE) is a stand-in program the test gives.
#pragma once

#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "vorta/scripted.hpp"

namespace vortatest {

// A key script from its items, one a line.
inline std::string keys(const std::vector<std::string>& items) {
    std::string s;
    for (const auto& i : items) s += i + "\n";
    return s;
}
// Two key scripts' items one after the other.
inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// The items of a typed line answer.
inline std::string typed(const std::string& text) {
    return text.empty() ? "Enter" : "text:" + text + "\nEnter";
}

class SampleToolTest : public ScriptedProgramTest {
  protected:
    // Copies the sample tree, links `editor` in as C:\VORTA35\BIN\EDITOR
    // and names it in the profile, and makes `startDir` (below the copy)
    // current, as the menu shell starts the tool.
    void useSampleTree(const fs::path& editor, const fs::path& startDir) {
        suite_ = dir_ / "VORTA35";
        fs::copy(sourceRoot() / "data" / "VORTA35", suite_, fs::copy_options::recursive);
        fs::create_directories(suite_ / "BIN");
        fs::create_symlink(editor, suite_ / "BIN" / "editor");
        // The tools take the first record of a key: the sample's own editor
        // record goes.
        profileWithout("TOE");
        std::ofstream(suite_ / "VORTAPRO.FLE", std::ios::app) << "TOE C: \\VORTA35\\BIN EDITOR.EXE\n";
        ::setenv("VORTA_DRIVE_C", dir_.c_str(), 1);
        ::setenv("VORTA3", "C:\\VORTA35", 1);
        fs::current_path(suite_ / startDir);
    }
    void TearDown() override {
        fs::current_path(dir_);
        ::unsetenv("VORTA_DRIVE_C");
        ::unsetenv("VORTA3");
        ScriptedProgramTest::TearDown();
    }
    // Takes the records of `key` out of the copy's profile.
    void profileWithout(const std::string& key) {
        std::string kept;
        for (const auto& l : lines(readText(suite_ / "VORTAPRO.FLE"))) {
            if (l.rfind(key + " ", 0) != 0) kept += l + "\n";
        }
        writeText(suite_ / "VORTAPRO.FLE", kept);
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
    // The first of the frames whose row `r` (1-based) holds `text`
    // somewhere; nullptr when none does.
    static const Frame* frameWith(const std::vector<Frame>& fs, int r, const std::string& text) {
        for (const Frame& f : fs) {
            if (row(f, r).find(text) != std::string::npos) return &f;
        }
        return nullptr;
    }
    // Row `r` (1-based) of a frame, right-trimmed.
    static std::string row(const Frame& f, int r) {
        const std::string& s = f.rows.at(static_cast<size_t>(r - 1));
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }

    fs::path suite_;
};

}  // namespace vortatest
