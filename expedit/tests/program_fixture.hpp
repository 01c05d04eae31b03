// The experiment editor as a whole program under a key script, on a copy
// of the installed sample tree: the programs beside the data in VORTA35,
// no drive setting (drive C is the directory above it), the program
// started in a crop's data directory as the menu shell starts it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "vorta/scripted.hpp"
#include "vorta/tooltree.hpp"

namespace expedittest {

namespace fs = std::filesystem;
using vortatest::readText;
using vortatest::writeText;

class ExpeditProgram : public vortatest::ScriptedProgramTest {
  protected:
    void SetUp() override {
        ScriptedProgramTest::SetUp();
        suite_ = dir_ / "VORTA35";
        fs::copy(vortatest::sourceRoot() / "data" / "VORTA35", suite_, fs::copy_options::recursive);
        for (const char* p : {"expedit", "modinput", "MODEL.ERR"}) {
            fs::copy_file(vortatest::binDir() / p, suite_ / p);
        }
        ::unsetenv("VORTA_DRIVE_C");
    }
    // Runs a program of the copy (the editor unless named) in a folder of
    // it under the key script; the frames of this run only.
    Result runIn(const std::string& folder, const std::vector<std::string>& keys,
                 const fs::path& program = {}) {
        fs::current_path(suite_ / folder);
        Result r = run(program.empty() ? suite_ / "expedit" : program, {}, vortatest::keys(keys));
        fs::current_path(dir_);
        all_ = frames();
        return r;
    }
    // The whole screen of a frame as one text, rows joined by line ends.
    static std::string text(const Frame& f) {
        std::string s;
        for (const std::string& r : f.rows) s += r + "\n";
        return s;
    }
    // The words of a frame: every glyph that is not plain text (frames,
    // shadows, the desktop's pattern) and every line end counts as a blank,
    // and runs of blanks as one, so that a message wrapped in its box reads
    // as one text.
    static std::string words(const std::string& s) {
        std::string out;
        bool blank = true;
        for (const char ch : s) {
            const auto c = static_cast<unsigned char>(ch);
            if (c <= ' ' || c >= 0x80) {
                if (!blank) out += ' ';
                blank = true;
            } else {
                out += ch;
                blank = false;
            }
        }
        return out;
    }
    // The inside of a message box (40 x 9, centred on the desktop: screen
    // rows 8-16, columns 20-59), rows joined by blanks.
    static std::string boxText(const Frame& f) {
        std::string s;
        for (int r = 9; r <= 15; ++r) s += cells(f, r, 21, 38) + " ";
        return s;
    }
    // Whether the frame shows the text (compared as words), on the screen
    // or wrapped in a message box.
    static bool has(const Frame& f, const std::string& what) {
        const std::string w = words(what);
        return words(text(f)).find(w) != std::string::npos || words(boxText(f)).find(w) != std::string::npos;
    }
    // Whether any frame of the last run shows the text.
    bool shown(const std::string& what) const { return firstWith(what) != nullptr; }
    // The first frame that shows the text; nullptr when none does.
    const Frame* firstWith(const std::string& what) const {
        for (const Frame& f : all_) {
            if (has(f, what)) return &f;
        }
        return nullptr;
    }
    // The frame taken just after the first that shows the text.
    const Frame* after(const std::string& what) const {
        for (size_t i = 0; i + 1 < all_.size(); ++i) {
            if (has(all_[i], what)) return &all_[i + 1];
        }
        return nullptr;
    }
    // The model input file the input module makes of treatment `t` of the
    // soybean experiment in directory `d`.
    std::string modelInput(const fs::path& d, int t) {
        fs::current_path(d);
        fs::remove("TRELON35.INP");
        const int code = vortatest::runProgram((suite_ / "modinput").string(),
                                               {"SBLGM980.EXE", "TRELON35.INP", "I", "N", "1", std::to_string(t)}, "",
                                               dir_ / "modinput.log");
        EXPECT_EQ(code, 0) << readText(dir_ / "modinput.log");
        const std::string text = readText("TRELON35.INP");
        fs::current_path(dir_);
        return text;
    }
    // A directory beside the copy holding the files of the soybean directory
    // with `experiment` as VRKL9101.SBX: the experiment as it was shipped.
    fs::path shippedCopy(const std::string& experiment) {
        const fs::path d = dir_ / "SHIPPED";
        fs::create_directories(d);
        for (const auto& e : fs::directory_iterator(suite_ / "SOYBEAN")) {
            if (e.is_regular_file()) fs::copy_file(e.path(), d / e.path().filename());
        }
        writeText(d / "VRKL9101.SBX", experiment);
        return d;
    }
    // Appends an experiment line to a folder's EXP.LST.
    void listExperiment(const std::string& folder, const std::string& line) {
        const fs::path p = suite_ / folder / "EXP.LST";
        writeText(p, readText(p) + line + "\n");
    }

    // The data lines of a section of an experiment details file (the
    // section whose line starts with `title`).
    static std::vector<std::string> sectionLines(const fs::path& file, const std::string& title) {
        std::vector<std::string> out;
        bool inside = false;
        for (const std::string& l : vortatest::lines(readText(file))) {
            if (!l.empty() && l[0] == '*') {
                inside = l.rfind(title, 0) == 0;
            } else if (inside && !l.empty() && l[0] != '@' && l[0] != '!' && l.find_first_not_of(' ') != std::string::npos) {
                out.push_back(l);
            }
        }
        return out;
    }
    // Puts lines into an experiment file after its first line.
    static void insertAfterFirstLine(const fs::path& file, const std::string& lines) {
        const std::string text = readText(file);
        const size_t eol = text.find('\n') + 1;
        writeText(file, text.substr(0, eol) + lines + text.substr(eol));
    }

    fs::path suite_;
    std::vector<Frame> all_;
};

// The key script of the end of every run: the quit question answered Yes.
inline const std::vector<std::string> kQuit = {"Alt-X", "y"};

}  // namespace expedittest
