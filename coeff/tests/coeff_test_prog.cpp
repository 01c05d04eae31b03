// The program the whole-program tests run under a key script.
//
//   coeff_test_prog frame <tool>    draws the standard frame of the tool,
//                                   then asks for Q (Q ends the run)
//   coeff_test_prog edit <tool> <file>
//                                   builds the editor command from the
//                                   profile and shows the file with it
//   coeff_test_prog lookup <tool> <key>
//                                   prints the record of the key at row 7
//                                   and waits for a key
//
// Started under the name "editor" it stands for a text editor: it shows
// its argument, waits for a key and appends "edited <argument>" to the
// file edits.log in the current directory.
//
// Started under any other name (a program of the profile) it stands in for
// that program: it appends its command line to models.log in the current
// directory, then with COEFF_TEST_EXIT set ends with that exit code, or
// with COEFF_TEST_MODEL naming a program becomes that program.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "coeff/console.hpp"
#include "coeff/files.hpp"
#include "coeff/profile.hpp"

namespace {

coeff::Tool toolOf(std::string_view name) {
    if (name == "COEFFIT") return coeff::Tool::Coeffit;
    if (name == "AVERCOEF") return coeff::Tool::Avercoef;
    if (name == "CULADD") return coeff::Tool::Culadd;
    if (name == "LEXIVIEW") return coeff::Tool::Lexiview;
    return coeff::Tool::Plotbook;
}

int editor(int argc, char** argv) {
    auto& s = screen::console();
    s.clear(0x1F);
    const std::string file = argc > 1 ? argv[1] : "";
    s.putText(0, 0, "EDITING " + file, 0x1F);
    s.readKey();
    std::ofstream("edits.log", std::ios::app) << "edited " << file << '\n';
    s.atExit();
    return 0;
}

}  // namespace

// A model program of the profile: its command line logged, then a failing
// one, or the real one.
int model(char** argv) {
    {
        std::ofstream log("models.log", std::ios::app);
        for (char** a = argv; *a; ++a) log << (a == argv ? std::filesystem::path(*a).filename().string() : " " + std::string(*a));
        log << '\n';
    }
    if (const char* code = std::getenv("COEFF_TEST_EXIT")) return std::atoi(code);
    const char* real = std::getenv("COEFF_TEST_MODEL");
    if (!real) return 2;
    ::execv(real, argv);
    return 127;
}

int main(int argc, char** argv) {
    const std::string name = std::filesystem::path(argv[0]).filename().string();
    if (name == "editor") return editor(argc, argv);
    if (name != "coeff_test_prog") return model(argv);
    if (argc < 3) return 2;
    const std::string_view mode = argv[1];
    coeff::Console con(screen::console(), toolOf(argv[2]), "TEST PROGRAM");
    return coeff::runTool(con, [&] {
        if (mode == "frame") {
            coeff::FrameTexts texts{coeff::titleLine(" FIELD INFORMATION", "VORTA : 3.0"), 8,
                                    "Press Q to quit.", ""};
            if (con.tool() == coeff::Tool::Lexiview) texts.hint2 = "Codes of the data files.";
            coeff::drawFrame(con, texts);
            con.at(7, 5, "   PRESS:");
            con.askKey([](const screen::Key& k) { return coeff::isKey(k, 'Q'); },
                       [&] { con.at(18, 5, "     Please press Q ...."); });
        } else if (mode == "edit" && argc > 3) {
            const std::string command = coeff::editorCommand(con);
            coeff::showFile(con, command, argv[3]);
            con.at(10, 5, "BACK");
            con.screen().readKey();
        } else if (mode == "lookup" && argc > 3) {
            const coeff::ProfileEntry e = coeff::FindProfileEntry(con, argv[3]);
            if (!e.found()) coeff::unknownKeyScreen(con, argv[3]);
            con.at(7, 5, "[" + e.directory + "][" + e.program + "]");
            con.screen().readKey();
        }
    });
}
