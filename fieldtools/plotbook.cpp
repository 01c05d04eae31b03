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
#include "fieldtools/fieldsets.hpp"
#include "fieldtools/picklist.hpp"

namespace fieldtools {

using namespace coeff;

namespace {

const std::string kMenuTitle = " FIELD INFORMATION                                                VORTA : 3.0";
const std::string kListTitle = " FIELD INFORMATION - DESCRIPTIONS                                 VORTA : 3.0";
const std::string kListHeader = "FIELD    WEATHER   SLOPE  OBSTR   ..DRAINAGE.. STONES TEXTURE DEPTH SOIL   ";

const std::string kAnalysisTitle = " FIELD INFORMATION - SOIL ANALYSIS                                VORTA : 3.0";
const std::string kBoundaryTitle = " FIELD INFORMATION - BOUNDARIES                                   VORTA : 3.0";
const std::string kMapTitle = " FIELD INFORMATION - MAP FILES                                    VORTA : 3.0";
const std::string kSetHeader = "FIELD    FIELD DESCRIPTION                                                 ";

// Leaving a run of questions: "Q" (the field descriptions go back to their
// list, the boundaries to the main menu), or a refused field code (back to
// the start of the field descriptions).
struct AnsweredQ {};
struct BackToStart {};

// One question: its text (row 7), example (row 11, a second line on row
// 12), explanation lines (from row 13; an empty one leaves its row blank)
// and prompt (row 9).
struct Question {
    std::string_view text, example;
    std::initializer_list<std::string_view> explanation;
    std::string_view prompt;
    std::string_view example2 = {};
};

// A key of a list screen and the entry it chose, when that is a filled one.
struct PickedKey {
    std::string key;
    std::optional<std::string> entry;
};

// The entry a list key chose, when it is a filled one.
std::optional<std::string> entryOf(const std::vector<std::string>& table, const Picked& p) {
    if (p.index < 1 || p.index > static_cast<int>(table.size())) return std::nullopt;
    return table[static_cast<size_t>(p.index - 1)];
}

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
                case 'S': soilAnalyses(); break;
                case 'B': boundaries(); break;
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
        runCommand(con_, amp.directory + "\\" + program, CommandOptions{true, false, {}});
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
                            } catch (const AnsweredQ&) {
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
        listScreen(kListTitle, kListHeader, 6, 7, "Press : Arrows to move ; E to edit ; A to add ; ESC or Q to return. ");
    }

    // A list screen: the frame with its title, the header box above the
    // list, and the hint on row 22 (blanked from `blankColumn`).
    void listScreen(const std::string& title, const std::string& header, int blankColumn, int hintColumn,
                    std::string_view hint) {
        drawFrame(con_, FrameTexts{title, blankColumn, "", ""});
        DrawTeeBox(con_, 5, 2, 76, 1, colour::White, colour::Black, colour::LightBlue);
        con_.color(colour::Grey, colour::Black);
        con_.at(6, 3, header);
        hintAt(hintColumn, hint);
    }

    // The hint of row 22 in yellow, then grey again for the work text.
    void hintAt(int column, std::string_view hint) {
        con_.color(colour::Yellow, colour::Black);
        con_.at(22, column, hint);
        con_.color(colour::Grey, colour::Black);
    }

    // Asks `q` until `take` accepts the answer as typed: the stored form.
    // "Q" in any case throws AnsweredQ; a refused answer beeps, blanks the
    // prompt row and asks again, unless `refusedCode` sends it back to the
    // start of the field descriptions.
    template <typename Take>
    std::string ask(const Question& q, Take take, bool refusedCode = false) {
        clearWorkBox(con_);
        con_.at(7, 5, q.text);
        if (!q.example.empty()) con_.at(11, 5, q.example);
        if (!q.example2.empty()) con_.at(12, 5, q.example2);
        int row = 13;
        for (const std::string_view line : q.explanation) con_.at(row++, 5, line);
        for (;;) {
            con_.at(9, 5, q.prompt);
            const std::string answer = con_.readLine().text;
            if (upperCased(trimmed(answer)) == "Q") throw AnsweredQ{};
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
            const std::string text = upperCased(trim ? trimmed(a) : a);
            if (trimmed(text).empty()) return none;
            if (text.size() > most) return std::nullopt;
            return text;
        };
    }
    static auto exactly(size_t size) {
        return [size](const std::string& a) -> std::optional<std::string> {
            if (a.size() != size) return std::nullopt;
            return upperCased(a);
        };
    }
    // Trimmed, upper case, exactly `size` characters that can be part of a
    // file name (the codes that name the boundary and map files).
    static auto nameCode(size_t most, size_t least) {
        return [most, least](const std::string& a) -> std::optional<std::string> {
            const std::string code = upperCased(trimmed(a));
            if (code.size() < least || code.size() > most || !isDosNamePart(code)) return std::nullopt;
            return code;
        };
    }
    // Trimmed, upper case, at least `least` characters.
    static auto atLeast(size_t least) {
        return [least](const std::string& a) -> std::optional<std::string> {
            const std::string text = upperCased(trimmed(a));
            if (text.size() < least) return std::nullopt;
            return text;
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
                         const std::string code = upperCased(trimmed(a));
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
        if (p.index == -99) throw AnsweredQ{};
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

    // ---- the soil analysis list and the boundaries

    // The set titles of the files a mask lists, sorted: the search message
    // in the work box, the listing written to `listing`, the files it names
    // read.
    std::vector<std::string> sets(std::string_view mask, std::string_view listing, std::string_view extension,
                                  bool (*isTitle)(std::string_view)) {
        DrawSingleBox(con_, kWorkRow, kWorkColumn, kWorkWidth, kWorkHeight, colour::White, colour::Black,
                      colour::LightBlue);
        con_.color(colour::Grey, colour::Black);
        con_.at(7, 5, "     Searching for data sets .... wait ....");
        dos::listDirectory(mask, listing);
        auto titles = setTitles(listing, extension, isTitle);
        if (!titles) throw FileUnreadable{std::string(listing), 76};
        SortList(*titles);
        clearWorkBox(con_);
        return *titles;
    }

    PickedKey pick(const std::vector<std::string>& table) {
        const Picked p = PickList(con_, 7, 2, 76, 12, colour::White, colour::Black, colour::LightBlue, table);
        return {p.key, entryOf(table, p)};
    }

    void soilAnalyses() {
        const std::vector<std::string> table = sets("*.SAN", "SAN.DIR", ".SAN", isAnalysisTitle);
        for (;;) {
            listScreen(kAnalysisTitle, kSetHeader, 5, 10,
                       " Press : Arrows to move ; E to edit ; ESC or Q to return.      ");
            const PickedKey p = pick(table);
            if (p.key == "Q") return;
            // The file of the set's institute; an empty list has no set to
            // open.
            if (p.key == "E" && p.entry) {
                showFile(con_, editor_, std::string(columnsOf(*p.entry, 1, 2)) + ".SAN");
                continue;
            }
            con_.beep();
        }
    }

    void boundaries() {
        const std::vector<std::string> table = sets("*.BDY", "BDY.DIR", ".BDY", isBoundaryTitle);
        // The map of this visit: its file once one is created, and the
        // number of the last field added to it.
        std::optional<std::string> map;
        int classes = 0;
        for (;;) {
            listScreen(kBoundaryTitle, kSetHeader, 5, 4,
                       "Press : E to edit ; A to add ; C to create a file ; M to create a map file.");
            const PickedKey p = pick(table);
            const std::optional<std::string> file = p.entry ? boundaryFileOf(*p.entry) : std::nullopt;
            try {
                if (p.key == "E" || p.key == "A") {
                    if (!file || (p.key == "A" && !dos::fileExists(*file))) {
                        con_.beep();  // no set chosen, or no file that it names
                        continue;
                    }
                    if (p.key == "E") {
                        showFile(con_, editor_, *file);
                        continue;
                    }
                    drawFrame(con_, FrameTexts{kBoundaryTitle, 5, "", ""});
                    addBoundarySet(*file);
                    return;
                }
                if (p.key == "C") {
                    if (createBoundaryFile()) return;
                    continue;
                }
                if (p.key == "M" && !map) {
                    map = createMap();
                    classes = 0;
                    continue;
                }
                if (p.key == "M" && p.entry) {
                    addToMap(*map, ++classes, *p.entry);
                    continue;
                }
                if (p.key == "M") {
                    con_.beep();  // an empty list has no field to add
                    continue;
                }
            } catch (const AnsweredQ&) {
            }
            return;  // Q, ESC, a "Q" answer or any other key the list returns
        }
    }

    // Whether the file may be written anew: a file with text in it is never
    // overwritten ("File already exists !", a line read).
    bool mayCreate(std::string_view file) {
        if (!holdsText(file)) return true;
        con_.at(7, 5, "     File already exists !");
        con_.at(9, 5, "     Press Enter to return.");
        con_.readLine();
        return false;
    }

    void writeWhole(std::string_view file, const std::vector<std::string>& lines) {
        if (!dos::writeTextLines(dos::resolveForWrite(file), lines)) throw FileUnreadable{std::string(file), 75};
    }

    void offerEditor(std::string_view file) {
        clearWorkBox(con_);
        con_.at(7, 5, "   Edit/view the file ? [ Y/N ] --> ");
        if (upperCased(trimmed(con_.readLine().text)) == "Y") showFile(con_, editor_, file);
    }

    // Key C: a new boundary file for an institute and site.  True when it
    // was written (its first set is asked for at once, since the list has
    // no entry of the new file to choose with A); false when a file of
    // that name holds text already.
    bool createBoundaryFile() {
        drawFrame(con_, FrameTexts{kBoundaryTitle, 5, "", ""});
        const std::string institute =
            ask({"     What Institute is involved ?",
                 "     Document by code - eg. TL ; UC                  ",
                 {"     Any 2 character code could be used. To ease the ",
                  "     interchange of datasets, though, it is preferable",
                  "     to use codes assigned by a network coordinator.", "",
                  "     Network codes are obtained from the network coordinator."},
                 "     Code --> "},
                nameCode(2, 2));
        const std::string site = ask({"     What site is involved ?", "     Document by code - eg. HK ; EA          ",
                                      {"     Any 2 character code could be used. It is   ",
                                       "     useful, though, to follow some convention - ",
                                       "     eg. the first two letters of the site name. "},
                                      "     Code --> "},
                                     nameCode(2, 2));
        const std::string file = institute + site + ".BDY";
        clearWorkBox(con_);
        if (!mayCreate(file)) return false;
        const std::string name = ask({"     What name for the Site ?", "     Examples:    KELLA RESEARCH STATION",
                                      {}, "     Lcode --> ", "                  HILLTOP FARM"},
                                     atLeast(3));
        writeWhole(file, {"*FIELD BOUNDARIES : " + leftTrimmed(name)});
        addBoundarySet(file);
        return true;
    }

    // Key A: a boundary set with its points added to `file`, which is
    // rewritten through its backup (first 4 characters + ".bak").
    void addBoundarySet(const std::string& file) {
        clearWorkBox(con_);
        con_.blank(22, 5, 70);
        hintAt(8, "Add a new set of field boundaries.");
        const std::string number = ask({"     What field number/identifier ?",
                                        "     Examples:    0021 ; 0001                     ",
                                        {"     4 characters maximum. "}, "     Code --> "},
                                       [](const std::string& a) -> std::optional<std::string> {
                                           const std::string code = upperCased(trimmed(a));
                                           if (code.size() != 4) return std::nullopt;
                                           return code;
                                       });
        const std::string setId = "*" + file.substr(0, 4) + number;
        std::vector<std::pair<std::string, std::string>> points;
        for (;;) {
            const std::string x = ask({"     X co-ordinate ?", "     Coordinate can be longitude or any other",
                                       {"     for fields on a farm or research station.         ", "",
                                        "     Enter a blank to terminate entry of coordinates."},
                                       "     Value --> ", "     appropriate units - eg. m from a central point  "},
                                      [](const std::string& a) -> std::optional<std::string> {
                                          const std::string v = trimmed(a);
                                          return v.empty() ? v : right8(v);
                                      });
            if (x.empty()) break;
            const std::string y = ask({"     Y co-ordinate ?", "     Coordinates can be latitude or any other",
                                       {"     for fields on a farm or research station.         "},
                                       "     Value --> ", "     appropriate units - eg. m from a central point  "},
                                      [](const std::string& a) -> std::optional<std::string> {
                                          const std::string v = trimmed(a);
                                          if (v.empty()) return std::nullopt;
                                          return right8(v);
                                      });
            points.emplace_back(x, y);
        }

        // The file as it is, under its backup's name, and copied back.
        const auto host = dos::findExisting(file);
        const auto lines = host ? dos::readTextLines(*host) : std::nullopt;
        if (!lines) throw FileUnreadable{file, 53};
        const std::string backup = file.substr(0, 4) + ".bak";
        if (const auto old = dos::findExisting(backup)) {
            std::error_code ec;
            std::filesystem::remove(*old, ec);
        }
        if (!dos::renameFile(file, backup)) throw FileUnreadable{file, 75};
        if (!dos::writeTextLines(dos::resolveForWrite(file), *lines)) {
            dos::renameFile(backup, file);
            throw FileUnreadable{file, 75};
        }
        bool present = false;
        for (const std::string& l : *lines) {
            if (columnsOf(l, 1, 9) != setId) continue;
            clearWorkBox(con_);
            con_.at(7, 5, "     Boundary set already exist !");
            con_.at(9, 5, "     Press Enter to continue.");
            con_.readLine();
            present = true;
        }
        if (!present) {
            const std::string description =
                ask({"     What description for the field ?", "     Examples :  Upper long field            ", {},
                     "     Description --> ", "                 North terrace by the creek"},
                    atLeast(2));
            const auto target = dos::findExisting(file);
            if (!target || !dos::appendTextLines(*target, boundarySetLines(setId, description, points))) {
                throw FileUnreadable{file, 75};
            }
        }
        offerEditor(file);
    }

    // Key M with no map yet: a new map file, or nullopt when a file of
    // that name holds text already.
    std::optional<std::string> createMap() {
        drawFrame(con_, FrameTexts{kMapTitle, 5, "", ""});
        hintAt(4, "                     Map file (DMP) creation.                   ");
        const std::string name = ask({"     What name for the map file ?", "     Examples:    KELLA ; VRKLMAP1",
                                      {"     Not more than 8 characters            "}, "     Name --> "},
                                     nameCode(8, 1));
        clearWorkBox(con_);
        const std::string file = name + ".DMP";
        if (!mayCreate(file)) return std::nullopt;
        writeWhole(file, mapFileHead(name));
        con_.at(7, 5, "     Now select fields for inclusion in the map by");
        con_.at(8, 5, "     pressing M when the required field is highlighted;  ");
        con_.at(10, 5, "     Press Q to terminate the process.           ");
        con_.at(12, 5, "     Press Enter to continue.");
        con_.readLine();
        return file;
    }

    // Key M with a map: the chosen field as the map's next class.
    void addToMap(const std::string& map, int classNumber, const std::string& entry) {
        const auto host = dos::findExisting(map);
        if (!host || !dos::appendTextLines(*host, {mapLine(classNumber, entry)})) throw FileUnreadable{map, 75};
        offerEditor(map);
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
