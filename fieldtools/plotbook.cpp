#include "fieldtools/plotbook.hpp"

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "coeff/files.hpp"
#include "coeff/profile.hpp"
#include "coeff/text.hpp"
#include "dos/dos.hpp"
#include "fieldtools/fieldlist.hpp"
#include "fieldtools/picklist.hpp"

namespace fieldtools {

using namespace coeff;

namespace {

const std::string kMenuTitle = " FIELD INFORMATION                                                VORTA : 3.0";
const std::string kListTitle = " FIELD INFORMATION - DESCRIPTIONS                                 VORTA : 3.0";
const std::string kListHeader = "FIELD    WEATHER   SLOPE  OBSTR   ..DRAINAGE.. STONES TEXTURE DEPTH SOIL   ";

// Leaving the questions of a new field: "Q" goes back to the list, a
// refused field code to the start of the field descriptions.
struct BackToList {};
struct BackToStart {};

// One question of a new field: its text (row 7), example (row 11),
// explanation lines (from row 13) and prompt (row 9).
struct Question {
    std::string_view text, example;
    std::initializer_list<std::string_view> explanation;
    std::string_view prompt;
};

class Plotbook {
  public:
    explicit Plotbook(Console& con) : con_(con) {}

    void run() {
        editor_ = editorCommand(con_);
        for (;;) {
            mainScreen();
            const char key = menuKey();
            switch (key) {
                case 'D': fieldDescriptions(); break;
                case 'S':  // the soil analysis list comes with its own screens
                case 'B': break;  // and so do the field boundaries
                case 'M': startAmp(); break;
                default:
                    con_.cls();
                    return;
            }
        }
    }

  private:
    // The main menu's key in upper case; another key shows the hint and
    // beeps.
    char menuKey() {
        for (;;) {
            const screen::Key k = con_.screen().readKey();
            const char c = static_cast<char>(k.ch >= 'a' && k.ch <= 'z' ? k.ch - 'a' + 'A' : k.ch);
            if (k.ch != 0 && (c == kEnter || c == kEsc || std::string_view("DSBMQ").find(c) != std::string_view::npos)) {
                return c;
            }
            con_.blank(18, 5, 70);
            con_.print("     Please press D, B, S, or Q ....");
            con_.beep();
        }
    }

    void mainScreen() {
        drawFrame(con_, FrameTexts{kMenuTitle, 6, "Work with field files - descriptive data, soil analysis info., etc..", ""});
        const std::pair<int, const char*> rows[] = {
            {7, "     This program is designed to help in reviewing and entering      "},
            {8, "     data dealing with fields or other geographic unit.              "},
            {10, "     It can be left at any stage by entering 'Q'.     "},
            {12, "     Press:                                           "},
            {14, "             D  for  Descriptive data.                "},
            {15, "             S  for  Soil analysis information.       "},
        };
        for (const auto& [row, text] : rows) con_.at(row, 5, text);
    }

    // The program of key AMP, without arguments.
    void startAmp() {
        const ProfileEntry amp = FindProfileEntry(con_, "AMP");
        if (!amp.found()) {
            con_.cls();
            unknownKeyScreen(con_, "AMP", "Press <ENTER> to quit");
        }
        std::string program = upperCased(amp.program);
        if (program.size() >= 4 && program.ends_with(".EXE")) program.resize(program.size() - 4);
        runCommand(con_, amp.directory + "\\" + program, CommandOptions{true, false});
    }

    // A directory of the profile, or nullopt after the message of a missing
    // key (the caller goes back to the main menu).
    std::optional<std::string> directory(std::string_view key) {
        const ProfileEntry e = FindProfileEntry(con_, key);
        if (e.found()) return e.directory;
        con_.cls();
        con_.printLine("Unable to find code :" + std::string(key) + " in VORTA set-up");
        con_.printLine("Press <ENTER> to exit");
        con_.readLine();
        return std::nullopt;
    }

    void fieldDescriptions() {
        for (;;) {  // step 1: where the lists are
            const auto fid = directory("FID");
            if (!fid) return;
            const auto sld = directory("SLD");
            if (!sld) return;
            fieldList_ = *fid + "\\FIELD.LST";
            soilList_ = *sld + "\\SOL.LST";
            try {
                for (;;) {  // step 2: the list read anew
                    std::vector<std::string> table = list(fieldList_, isFieldLine, wholeLine);
                    SortList(table);
                    for (;;) {  // step 3: the list shown
                        listScreen();
                        const Picked p = PickList(con_, 7, 2, 76, 12, colour::White, colour::Black,
                                                  colour::LightBlue, table);
                        if (p.key == "E") {
                            showFile(con_, editor_, fieldList_);
                            continue;
                        }
                        if (p.key == "A") {
                            try {
                                addField();
                            } catch (const BackToList&) {
                            }
                            break;
                        }
                        return;  // Q, ESC or any other key the list returns
                    }
                }
            } catch (const BackToStart&) {
            }
        }
    }

    // The list lines of a file; one that can be neither created nor read
    // shows the error screen of a missing directory.
    std::vector<std::string> list(const std::string& file, bool (*keep)(std::string_view),
                                  std::string (*entry)(std::string_view)) {
        auto lines = readList(file, keep, entry);
        if (!lines) throw FileUnreadable{file, 76};
        return *lines;
    }

    void listScreen() {
        drawFrame(con_, FrameTexts{kListTitle, 6, "", ""});
        DrawTeeBox(con_, 5, 2, 76, 1, colour::White, colour::Black, colour::LightBlue);
        con_.color(colour::Grey, colour::Black);
        con_.at(6, 3, kListHeader);
        con_.color(colour::Yellow, colour::Black);
        con_.at(22, 7, "Press : Arrows to move ; E to edit ; A to add ; ESC or Q to return. ");
        con_.color(colour::Grey, colour::Black);
    }

    // Asks `q` until `take` accepts the answer (upper case): the stored
    // form.  "Q" leaves for the list; a refused answer beeps, blanks the
    // prompt row and asks again, unless `refusedCode` sends it back to the
    // start of the field descriptions.
    template <typename Take>
    std::string ask(const Question& q, Take take, bool refusedCode = false) {
        clearWorkBox(con_);
        con_.at(7, 5, q.text);
        if (!q.example.empty()) con_.at(11, 5, q.example);
        int row = 13;
        for (const std::string_view line : q.explanation) con_.at(row++, 5, line);
        for (;;) {
            con_.at(9, 5, q.prompt);
            const std::string answer = upperCased(con_.readLine().text);
            if (trimmed(answer) == "Q") throw BackToList{};
            if (std::optional<std::string> taken = take(answer)) return *taken;
            con_.beep();
            if (refusedCode) throw BackToStart{};
            con_.blank(9, 5, 70);
        }
    }

    // An answer of at most `most` characters; an empty one (or one of
    // blanks only) stores `none`.
    static auto upTo(size_t most, std::string none, bool trim = false) {
        return [most, none, trim](const std::string& a) -> std::optional<std::string> {
            const std::string text = trim ? trimmed(a) : a;
            if (trimmed(text).empty()) return none;
            if (text.size() > most) return std::nullopt;
            return text;
        };
    }
    static auto exactly(size_t size) {
        return [size](const std::string& a) -> std::optional<std::string> {
            if (a.size() != size) return std::nullopt;
            return a;
        };
    }

    void addField() {
        drawFrame(con_, FrameTexts{kListTitle, 6, "                 Add a new field description.", ""});
        NewField f;
        f.code = ask({"     Which field ?", "     Examples:    UCEA0023 ; Longfild ; Joesfarm      ",
                      {"     8 characters maximum. Local names are quite acceptable,",
                       "     but a universal code is preferred. These are made up as", "     follows:",
                       "          Institute code            2 characters",
                       "          Site code                 2 characters",
                       "          Field number/identifier   4 characters"},
                      "     Code --> "},
                     [](const std::string& a) -> std::optional<std::string> {
                         const std::string code = trimmed(a);
                         if (code.size() < 4 || code.size() > 8) return std::nullopt;
                         return code;
                     },
                     true);
        f.slope = ask({"     What slope does the field have ?", "", {"     Data in degrees from the horizontal."},
                       "     Slope --> "},
                      upTo(2, "-99", true));
        f.direction = ask({"     What is the direction of the slope ?", "     Examples:    N ; W ; S ; E",
                           {"     Cardinal points of the compas only."}, "     Direction --> "},
                          upTo(1, "*", true));
        f.obstruction = ask({"     Obstructions to the sun ?", "",
                             {"     Obstuctions are those which result in a shortening ",
                              "     of the day.  eg. a range of hills; valley sides.",
                              "     Document as degrees from the horizontal to the ", "     top of the obstruction."},
                             "     Obstruction --> "},
                            upTo(2, "-99"));
        f.drainage = ask({"     Artificial drainage type ?", "",
                          {"     Documented by code. Codes are:", "          0   None", "          1   Ditches",
                           "          2   Subsurface pipes/tiles", "          3   Surface furrows"},
                          "     Drainage --> "},
                         upTo(1, "-99"));
        if (drainageAbove0(f.drainage)) {
            f.drainDepth = ask({"     Drain depth ?", "", {"     Document the vertical distance to the drains (cm)."},
                                "     Depth --> "},
                               upTo(3, "-99"));
            f.drainSpacing = ask({"     Drain spacing ?", "",
                                  {"     Document the horizontal distance between drains (m)."}, "     Spacing --> "},
                                 upTo(3, "-99"));
        } else {
            f.drainDepth = f.drainSpacing = "0";
        }
        f.stones = ask({"     Stones ?", "",
                        {"     Document in terms of the % of the soil surface ", "     covered by stones."},
                        "     Stones --> "},
                       upTo(2, "-99"));
        f.stoneSize = ask({"     Stone size ?", "",
                           {"     Document by code. Codes are:", "       S  Small", "       M  Medium", "       L  Large"},
                           "     Size --> "},
                          upTo(1, "*"));
        soil(f);
        f.station = ask({"     What is the code for the nearest weather station ?", "     Examples:    VRKL ; UFGA",
                         {"     The weather station code should be made up as follows:",
                          "           Institute code            2 characters",
                          "           Site code                 2 characters"},
                         "     Code --> "},
                        exactly(4));
        write(f);
    }

    // The soil from the pick list of SOL.LST, or typed in its details.
    void soil(NewField& f) {
        std::vector<std::string> soils = list(soilList_, isSoilLine, soilEntry);
        SortList(soils);
        clearWorkBox(con_);
        const std::pair<int, const char*> rows[] = {
            {7, "   Soil ?"},
            {9, "   Select from the list on the right."},
            {11, "   Use the arrow keys to move up and"},
            {12, "   down the list. Press Enter to select."},
            {14, "   Press Escape to enter soil details."},
        };
        for (const auto& [row, text] : rows) con_.at(row, 5, text);
        const Picked p = PickList(con_, 5, 52, 25, 14, colour::White, colour::Black, colour::LightBlue, soils);
        if (p.index == -99) throw BackToList{};
        // ESC, or ENTER on an empty list: the soil is typed in.
        if (p.index >= 1 && p.index <= static_cast<int>(soils.size())) {
            const PickedSoil s = soilOfEntry(soils[static_cast<size_t>(p.index - 1)]);
            f.soilId = s.id;
            f.texture = s.texture;
            f.soilDepth = s.depth;
            return;
        }
        f.texture = ask({" Soil texture ?", " Examples:    SI ; CLLO",
                         {" CLOSA  coarse loamy sand   CSA    coarse sand        CSI    coarse silt",
                          " CSALO  coarse sandy loam   CL     clay               CLLO   clay loam",
                          " FLO    fine loam           FLOSA  fine loamy sand    FSA    fine sand",
                          " FSALO  fine sandy loam     SICLLO silty clay loam    LO     loam",
                          " LOSA   loamy sand          SA     sand               SACL   sandy clay",
                          " SACLLO sandy clay loam     SI     silt               SICL   silty clay",
                          " SILO   silty loam          SALO   sandy loam         VFSA   very fine sand"},
                         " Texture --> "},
                        upTo(6, "*"));
        f.soilDepth = ask({"     Soil depth ?", "     Examples:    120 ; 200",
                           {"     Document as the depth penetrable by roots (cm)   "}, "     Depth --> "},
                          upTo(3, "-99"));
        f.soilId = ask({"     What is the soil code for this site ?", "     Examples:    VRKL910001 ; UFGA860001",
                        {"     The soil code should be made up as follows:",
                         "           Institute or region code  2 characters",
                         "           Site code                 2 characters",
                         "           Year of coding            2 digits",
                         "           Assigning institute code  2 characters",
                         "           Soil number/identifier    2 characters"},
                        "     Code --> "},
                       exactly(10));
    }

    void write(const NewField& f) {
        clearWorkBox(con_);
        const auto host = dos::findExisting(fieldList_);
        if (!host || !dos::appendTextLines(*host, {fieldLine(f)})) throw FileUnreadable{fieldList_, 75};
        con_.at(7, 5, "   Edit/view the file ? [ Y/N ] --> ");
        if (upperCased(trimmed(con_.readLine().text)) == "Y") showFile(con_, editor_, fieldList_);
    }

    Console& con_;
    std::string editor_;
    std::string fieldList_, soilList_;
};

}  // namespace

void runPlotbook(Console& con) {
    Plotbook(con).run();
}

}  // namespace fieldtools
