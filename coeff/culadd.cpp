// CULADD, the cultivar addition program: appends a new cultivar to the
// cultivar file of a crop.  It asks for the cultivar's name and institute
// code, refuses a name the file already holds, gives the cultivar the first
// free number of the institute, copies the coefficients of a cultivar type
// of the file (or of its last cultivar), adds the user's notes as comment
// lines and offers the file to the editor.
//
//   culadd [crop]     a crop code of two characters skips the crop menu;
//                     the menu shell starts it so in the genotype directory
//
// "Q" at any question (the text of a note excepted) ends the run; nothing
// is written before the cultivar is complete.
#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "coeff/addition.hpp"
#include "coeff/console.hpp"
#include "coeff/cultivar.hpp"
#include "coeff/files.hpp"
#include "coeff/profile.hpp"
#include "coeff/text.hpp"
#include "dos/dos.hpp"

namespace {

using namespace coeff;
namespace add = coeff::addition;

const FrameTexts& frameTexts() {
    static const FrameTexts texts{
        titleLine(" CULTIVAR ADDITION 3.5", ""), 8,
        "Add a new cultivar to one of the cultivar coefficient (CUL) files.       ", ""};
    return texts;
}

class CultivarAddition {
  public:
    CultivarAddition(Console& con, std::optional<std::string> crop)
        : con_(con), commandLineCrop_(crop.has_value()), crop_(crop.value_or("")) {}

    void run() {
        profile_ = profilePath(con_);
        editor_ = editorCommand(con_);
        startScreen();
        for (;;) {
            if (!commandLineCrop_) chooseCrop();
            modelRecord();
            for (;;) {
                oneCultivar();
                if (!commandLineCrop_) break;
                drawFrame(con_, frameTexts());
            }
        }
    }

  private:
    // A line answer at the cursor; "Q" ends the run.
    std::string answer() {
        std::string text = con_.readLine().text;
        if (add::isQuit(text)) endProgram(0);
        return text;
    }
    // The question of `prompt` at column 5 of `row`, asked until `take`
    // accepts the answer; a refused answer sounds the bell and blanks the row.
    template <typename Take>
    auto ask(int row, std::string_view prompt, Take take) {
        for (;;) {
            con_.at(row, 5, prompt);
            if (auto taken = take(answer())) return *taken;
            con_.beep();
            con_.blank(row, 5, 70);
        }
    }
    // A yes/no question at row 9: true for "Y", false for "N".
    bool yes(std::string_view prompt) {
        return ask(9, prompt, [](const std::string& a) -> std::optional<bool> {
            const std::string y = upperCased(trimmed(a));
            if (y == "Y") return true;
            if (y == "N") return false;
            return std::nullopt;
        });
    }
    void screen() {
        clearWorkBox(con_);
        con_.at(7, 5, "   CROP: " + cropName_);
    }
    [[noreturn]] void missingKey(std::string_view key) {
        con_.cls();
        unknownKeyScreen(con_, key, "Press <ENTER> to exit");
    }

    void startScreen() {
        drawFrame(con_, frameTexts());
        const std::pair<int, const char*> rows[] = {
            {7, "     This program is designed to help append a new cultivar to    "},
            {8, "     one of the cultivar coefficient files.                          "},
            {10, "     The program will check for the first vacant number before       "},
            {11, "     assigning a number to the new cultivar; it will also check      "},
            {12, "     whether a cultivar with the same name is already in the file.   "},
            {14, "     The program can be left at any stage by entering 'q'.           "},
            {16, "     Press 'Enter' to begin "},
        };
        for (const auto& [row, text] : rows) con_.at(row, 5, text);
        answer();
        if (commandLineCrop_) cropName_ = add::cropName(crop_);
    }

    void chooseCrop() {
        drawFrame(con_, frameTexts());
        const std::pair<int, const char*> rows[] = {
            {7, "   PRESS:                                                       "},
            {9, "      B   for  Barley     D   for  Dry bean    A    for  Aroid  "},
            {10, "      I   for  Millet     Y   for  Soybean     C    for  Cassava"},
            {11, "      M   for  Maize      P   for  Peanut      T    for  Potato "},
            {12, "      R   for  Rice    "},
            {13, "      S   for  Sorghum "},
            {14, "      W   for  Wheat   "},
            {16, "      Q   to   Quit    "},
        };
        for (const auto& [row, text] : rows) con_.at(row, 5, text);
        const screen::Key k = con_.askKey(
            [](const screen::Key& key) {
                return isKey(key, 'Q') || add::cropOfKey(static_cast<char>(key.ch)) != nullptr;
            },
            [&] { con_.at(18, 5, "   Please press a valid crop code, or Q to quit ...."); });
        if (isKey(k, 'Q')) endProgram(0);
        const add::Crop* crop = add::cropOfKey(static_cast<char>(k.ch));
        crop_ = std::string(crop->code);
        cropName_ = std::string(crop->name);
    }

    // The cultivar file's name from the crop's model record, and the
    // genotype directory.
    void modelRecord() {
        const std::string key = "M" + crop_;
        std::string directory;
        std::array<std::string, 4> fields{};
        FindProfileFields(key, directory, fields, profile_);
        if (directory == kNotFound) missingKey(key);
        fileName_ = cultivarFileName(crop_, modelName(fields[0], fields[1], fields[2]));
        const ProfileEntry crd = FindProfileEntry(con_, "CRD");
        if (!crd.found()) missingKey("CRD");
        genotypeDirectory_ = crd.directory;
    }

    void oneCultivar() {
        for (;;) {
            const std::string path = genotypeDirectory_ + "\\" + fileName_;
            mustExist(path);  // an absent file is created empty
            // One that cannot be created: its directory is missing.
            if (!dos::findExisting(path)) throw FileUnreadable{path, 76};
            con_.color(colour::Yellow, colour::Black);
            con_.blank(22, 8, 70);
            con_.at(22, 11, "Add a new cultivar to coefficient file : " + fileName_);
            con_.color(colour::Grey, colour::Black);

            const std::string name = askName();
            const std::string institute = askInstitute();
            const add::Scan scan = add::scanCultivarFile(readLines(path), name, institute);
            if (scan.duplicateOf) {
                screen();
                con_.at(9, 5, "     Cultivar " + name + " is already in the file.");
                con_.at(11, 5, "     Its identifier is " + *scan.duplicateOf);
                con_.at(13, 5, "     Press enter to restart ");
                answer();
                continue;
            }
            const std::string id = add::identifier(institute, add::firstFreeNumber(scan));
            screen();
            con_.at(9, 5, "     Cultivar " + name + " was not found in the file.");
            con_.at(11, 5, "     It will be assigned the identifier " + id);
            con_.at(13, 5, "     Press enter to continue ");
            answer();

            std::vector<std::string> lines{add::cultivarLine(id, name, chooseTemplate(scan))};
            for (std::string& note : askNotes()) lines.push_back(std::move(note));
            const std::optional<std::filesystem::path> host = dos::findExisting(path);
            if (!host || !dos::appendTextLines(*host, lines)) throw FileUnreadable{path, 75};

            screen();
            if (yes("   Edit/view the file ? [ Y/N ] --> ")) showFile(con_, editor_, path);
            return;
        }
    }

    std::string askName() {
        screen();
        con_.at(9, 5, "     What is the cultivar name ? ");
        con_.at(13, 5, "     Examples: KELLA EARLY ; VEGA 7");
        con_.at(17, 5, "     [ Enter Q to quit ]");
        return ask(11, "     Name --> ", add::cultivarName);
    }

    std::string askInstitute() {
        screen();
        con_.at(9, 5, "     What 2-character institute code should be assigned  ? ");
        con_.at(13, 5, "     Examples: TL ; UC                                      ");
        con_.at(15, 5, "     The institute code should be checked to ensure uniqueness.");
        con_.at(18, 5, "     [ Enter Q to quit ]");
        return ask(11, "     Code --> ", add::instituteCode);
    }

    // The lines of the cultivar file as they are now.
    static std::vector<std::string> readLines(const std::string& path) {
        const std::optional<std::filesystem::path> host = dos::findExisting(path);
        std::optional<std::vector<std::string>> lines;
        if (host) lines = dos::readTextLines(*host);
        if (!lines) throw FileUnreadable{path, host ? 53 : 76};
        return *lines;
    }

    // The template of the chosen type, or of the file's last cultivar when
    // the file has no types.
    std::string chooseTemplate(const add::Scan& scan) {
        screen();
        if (scan.types.empty()) {
            const std::pair<int, const char*> rows[] = {
                {9, "   No 'type' information found in the genotype coefficient file ! "},
                {11, "   The coefficients for the last cultivar in the genotype"},
                {12, "   coefficient ('CUL') file will thus be used for the new entry. "},
                {13, "   The 'CUL' file should be edited/viewed later to determine if"},
                {14, "   these coefficients are appropriate. Whether this is so can be"},
                {15, "   established by comparing them with those for a cultivar whose "},
                {16, "   name is known. If inappropriate, the coefficients should be"},
                {17, "   replaced with values that appear more reasonable."},
                {18, "   Use the editor to do this.             Press ENTER to continue."},
            };
            for (const auto& [row, text] : rows) con_.at(row, 5, text);
            answer();
            return scan.lastTemplate;
        }
        con_.at(9, 5, "   To what 'type' does the cultivar belong ?  ");
        const int count = static_cast<int>(scan.types.size());
        for (int n = 1; n <= std::min(count, add::kListedTypes); ++n) {
            const add::TypeCell cell = add::typeCell(n);
            con_.at(cell.row, cell.column, cell.label + scan.types[static_cast<size_t>(n - 1)].name);
        }
        const int n = ask(11, "   Number --> ",
                          [count](const std::string& a) { return add::typeChoice(a, count); });
        return scan.types[static_cast<size_t>(n - 1)].templ;
    }

    // The notes, each as its comment line.
    std::vector<std::string> askNotes() {
        screen();
        std::vector<std::string> notes;
        if (!yes("   Are there any notes ? [ Y/N ]  --> ")) return notes;
        for (;;) {
            con_.blank(9, 5, 70);
            con_.print("   Note --> ");
            notes.push_back("! " + con_.readLine().text);
            if (notes.size() == add::kMaxNotes) return notes;
            con_.blank(9, 5, 70);
            if (!yes("   Another note ? [ Y/N ]  --> ")) return notes;
        }
    }

    Console& con_;
    bool commandLineCrop_;
    std::string crop_, cropName_;
    std::string profile_, editor_;
    std::string fileName_, genotypeDirectory_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string tail;
    for (int i = 1; i < argc; ++i) tail += (i > 1 ? " " : "") + std::string(argv[i]);
    Console con(screen::console(), Tool::Culadd, "CULTIVAR ADDITION");
    return runTool(con, [&] { CultivarAddition(con, add::cropFromTail(tail)).run(); });
}
