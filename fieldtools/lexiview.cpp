/*
 * Shows a menu of code catalogues and opens the chosen one in an editor until ESC or Q ends the
 * run. runLexiview looks up the editor command and the code directory once, then runs two loops:
 * the outer one draws the menu, the inner one waits for a key. A key passes through menuKey to
 * catalogueOf, which searches the same table that menuScreen prints.
 */
#include "fieldtools/lexiview.hpp"

#include <chrono>
#include <string>

#include "coeff/files.hpp"
#include "coeff/profile.hpp"
#include "coeff/text.hpp"

namespace fieldtools {

using namespace coeff;

namespace {

// One entry supplies both the printed row and the lookup, so the two cannot drift apart. Rows
// start at 9 and the ESC line is on 17, which leaves room for one more entry.
struct MenuLine {
    char key;
    const char* line;  // column 5
    const char* file;
};

// Rows 9 to 15.
constexpr MenuLine kMenu[] = {
    {'D', "      D  for DATA           Codes for measured or simulated data.", "DATA.CDE"},
    {'P', "      P  for PHENOLOGY      Codes for phenological (growth) stages.", "GRSTAGE.CDE"},
    {'S', "      S  for SOIL           Codes for soil information.            ", "SOIL.CDE"},
    {'W', "      W  for WEATHER        Codes for weather data.              ", "WEATHER.CDE"},
    {'X', "      X  for EXP.DETAILS    Codes for inputs, methods, etc..     ", "DETAIL.CDE"},
    {'C', "      C  for COEFFICIENTS   Codes for genotype (cultivar) coeffs..", "GCOEFF.CDE"},
    {'J', "      J  for JULIAN DATES   Day of year - day of month conversions.", "JDATE.CDE"},
};

const std::string kTitle = " CODES MENU                                                       VORTA : 3.0";

void menuScreen(Console& con) {
    drawFrame(con, FrameTexts{kTitle, 8, "Access files with codes used when documenting experimental      ",
                              "conditions, experimental data, weather or cultivar coeffs..     "});
    con.at(7, 5, "   PRESS:                                                       ");
    int row = 9;
    for (const MenuLine& m : kMenu) con.at(row++, 5, m.line);
    con.at(17, 5, "     ESC  to QUIT  ");
}

// The key of one wait: upper case, ENTER as X, a blank as no key at all.
char menuKey(const screen::Key& k) {
    if (k.ch == kEnter) return 'X';
    // Zero is also what runLexiview uses when a wait ends without a key, so a blank brings the
    // hint.
    if (k.ch == ' ') return 0;
    return static_cast<char>(k.ch);
}

}  // namespace

std::string_view catalogueOf(char key) {
    // Folded here as well, so a raw key works: 'd' finds DATA.CDE. The view returned points into
    // the constant table and stays valid.
    if (key == kEnter) key = 'X';
    if (key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');
    for (const MenuLine& m : kMenu) {
        if (m.key == key) return m.file;
    }
    return {};
}

void runLexiview(Console& con) {
    const std::string editor = editorCommand(con);
    const ProfileEntry cdd = FindProfileEntry(con, "CDD");
    if (!cdd.found()) unknownKeyScreen(con, "CDD", "Press <ENTER> to exit");
    const std::string codes = cdd.directory + "\\";
    // A million polls, about 20 s at the terminal, before the hint comes
    // back.
    con.setKeyPolls(kMenuPolls);
    // The poll count times this interval makes the wait, so changing either one changes how soon
    // the hint returns.
    con.setPollInterval(std::chrono::microseconds(20));
    for (;;) {
        menuScreen(con);
        for (;;) {
            const std::optional<screen::Key> k = con.pollKey();
            const char key = k ? menuKey(*k) : 0;
            if (key == 'Q' || key == kEsc) return;
            const std::string_view file = key ? catalogueOf(key) : std::string_view();
            if (!file.empty()) {
                con.blank(17, 5, 70);
                con.print("   Loading new program/file .... wait ...");
                showFile(con, editor, codes + std::string(file));
                // Leaves only the inner loop, so the whole menu is drawn again after the editor.
                break;
            }
            // Wrong keys and ended waits both arrive here; only row 17 changes and the wait starts
            // over.
            con.at(17, 5, "   Please press a valid code or ESC ....");
            con.beep();
        }
    }
}

}  // namespace fieldtools
