/*
 * Lets the user change crop and the versions of the species and cultivar files by rewriting single
 * characters of 12-character file names. The first two characters hold the crop code and the
 * eighth holds the version digit, so a choice builds a candidate name, tests it on disk and asks
 * again when it is missing. The crop menu passes references into the shared ExpState to the choice
 * routines, and its rows read the state back at each drawing. Screens are written only in mode
 * 'I', but answers are read and checked in the other modes too.
 */
#include "input/crops.hpp"

#include <cmath>
#include <cstdint>

#include "dos/dos.hpp"
#include "input/ipsoil.hpp"
#include "input/menu.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/small.hpp"

namespace input {

using menu::at;
using menu::I;
using menu::Next;
using menu::pad;
using simframe::CLRSCR;
using simframe::FileRef;

namespace {

// SECROP keys the menu's display limit, while SWCROP is the name handed to ERRSTP when the crop
// choice runs out of passes.
constexpr std::string_view kSECROP = "SECROP", kSWCROP = "SWCROP";
constexpr int32_t kLimit = 25;
// The version digit of a species file name (its eighth character).
constexpr size_t kVersion = 7;

// The species file name of another crop code or version digit.
std::string withCode(std::string name, std::string_view code) {
    // Padding first gives an empty or short name the positions that are overwritten. With code MZ,
    // "SBGRO048.SPE" becomes "MZGRO048.SPE". The result stays padded, so callers trim it before
    // storing it.
    name = pad(name, 12);
    name.replace(0, 2, pad(code, 2));
    return name;
}
// With digit '0', "SBGRO048.SPE" becomes "SBGRO040.SPE"; the rest of the name is kept.
std::string withVersion(std::string name, char digit) {
    name = pad(name, 12);
    name[kVersion] = digit;
    return name;
}

bool exists(const std::string& name, const std::string& dir) {
    return dos::fileExists(joinPath(FileRef{name, dir}));
}

// The two lines of an answer that names no species file.
void noCrop(std::ostream& out) {
    out << "\n"
        << at(11) << "You selected a crop which does not exist.\n"
        << at(11) << "Please select another crop !\n";
}
void noFile(std::ostream& out) {
    out << at(11) << "You selected a file which does not exist.\n"
        << at(11) << "Please select another file !\n";
}

}  // namespace

// The position in this table is the number the user types, so moving or inserting a row renumbers
// the crops after it. The views point at string literals and the table is static, so references to
// its rows stay valid.
const std::vector<CropChoice>& cropTable() {
    static const std::vector<CropChoice> table = {
        {"BN", "DRY BEAN  "}, {"PN", "PEANUT    "}, {"SB", "SOYBEAN   "}, {"CP", "COWPEA    "},
        {"PE", "PEA       "}, {"CH", "CHICKPEA  "}, {"PP", "PIGEONPEA "}, {"PR", "PEPPER    "},
        {"RI", "RICE      "}, {"FA", "FALLOW    "}, {"MZ", "MAIZE     "}, {"WH", "WHEAT     "},
        {"ML", "MILLET    "}, {"SG", "SORGHUM   "}, {"BA", "BARLEY    "}, {"CS", "CASSAVA   "},
        {"PT", "POTATO    "}, {"TM", "TOMATO    "}, {"C3", "C3-CROPS  "}, {"C4", "C4-CROPS  "},
        {"G0", "BAHIA     "}, {"G1", "GRASS-1   "}, {"G2", "GRASS-2   "}, {"G3", "GRASS-3   "},
        {"G4", "GRASS-4   "}, {"G5", "GRASS-5   "}, {"G6", "GRASS-6   "}, {"G7", "GRASS-7   "},
        {"G8", "GRASS-8   "}, {"G9", "GRASS-9   "}, {"SC", "SUGARCANE "}, {"AR", "AROIDS    "},
        {"SU", "SUNFLOWER "}, {"PI", "PINEAPPLE "}, {"TR", "TARO      "},
    };
    return table;
}

std::vector<std::string_view> cropMenuKeys() {
    return {kSECROP, kSWCROP};
}

void SECROP(Console& con, ExpState& s) {
    // This must be a copy, because SWCROP overwrites the crop code and the screen compares the two
    // to announce a new crop.
    const std::string entered = s.cultivars.CR;
    FileRef& SPFILE = s.speciesFile;
    menu::NumberedMenu m;
    m.key = std::string(kSECROP);
    m.limit = kLimit;
    m.rows = {
        {1, " 1. Crop Selection ....................[ ", [&] { return s.CROPD; },
         [&] {
             SWCROP(con, s.RNMODE, SPFILE, s.ecotypeFile.name, s.cultivarFile.name, s.cultivars.CR,
                    s.CROPD);
             return Next::again;
         }},
        {2, " 2. Crop Parameter File ...............[ ", [&] { return SPFILE.name; },
         [&] {
             SWSPEF(con, s.RNMODE, SPFILE);
             return Next::again;
         }},
    };
    m.draw = [&](std::ostream& out) {
        CLRSCR(out);
        out << "\n\n"
            << at(16) << "CROP SELECTION AND MODIFICATION\n"
            << menu::underline(16, 31) << "\n\n"
            << at(6) << " 0. Return to Main Menu \n\n";
        menu::writeRows(out, 6, m.rows);
        out << "\n";
        // The padding makes index 7 valid for a short name. "SBGRO048.SPE" brings up the notice
        // and "SBGRO040.SPE" does not.
        if (pad(SPFILE.name, 12)[kVersion] != '0') {
            out << at(10) << "A NON-STANDARD crop parameter file is selected [" << SPFILE.name
                << "]\n"
                << at(10) << "Simulated results can potentially be different.\n";
        }
        if (s.cultivars.CR != entered) {
            out << at(10) << "A new crop " << s.CROPD << " is selected !!\n"
                << at(10)
                << "Please reselect cultivar and other management options in the main menu.\n";
        }
        out << "\n\n" << at(10) << "SELECTION ? [ Default=0 ] ===> ";
    };
    menu::run(con, s.RNMODE, m);
}

// Nothing in the caller's state changes until a crop's standard species file has been found, so a
// refused answer leaves code, name and files consistent with each other. The candidate names are
// built from the species file as it was on entry.
void SWCROP(Console& con, char RNMODE, FileRef& SPFILE, std::string& EFILE, std::string& CFILE,
            std::string& CROP, std::string& CRPNAM) {
    std::ostream& out = con.out();
    const bool shown = RNMODE == 'I';
    const auto& table = cropTable();
    const std::string standard = withVersion(SPFILE.name, '0');
    if (shown) {
        CLRSCR(out);
        out << "\n" << at(31) << "VORTA V3.5 CROPS\n" << menu::underline(31, 16) << "\n";
        for (size_t n = 0; n < table.size(); ++n) {
            // A crop without its file is left out but keeps its number, so the list can have gaps:
            // with soybean alone on disk it shows just 3.
            if (!exists(withCode(standard, table[n].code), SPFILE.path)) continue;
            out << at(31) << I(2, static_cast<int32_t>(n + 1)) << ")" << at(6) << table[n].name
                << "\n";
        }
    }
    int32_t passes = 0;
    while (true) {
        // Twenty-five answers are taken; the pass after them goes to ERRSTP, so unusable input
        // cannot keep the loop going.
        if (++passes > kLimit) simframe::ERRSTP(kSWCROP, 1, SPFILE.name, 0);
        if (shown) out << "\n" << at(31) << "SELECT CROP (#) ====> ";
        const menu::Number v = menu::number(con.answer());
        // Below one half no entry is named: as a blank answer.
        if (v.value < 0.5f) {
            // The present file is tested with its own version digit here, not in its version 0
            // form.
            if (exists(SPFILE.name, SPFILE.path)) return;
            if (shown) noCrop(out);
            continue;
        }
        if (v.flag > 0 || v.value > static_cast<float>(table.size())) {
            if (shown) out << at(11) << "Please enter a number between 1 and 20 ! \n";
            continue;
        }
        // Numbers start at 1 and indexes at 0, so answer 3 takes index 2, SB.
        const CropChoice& entry = table[static_cast<size_t>(menu::whole(v.value)) - 1];
        const std::string tested = withCode(standard, entry.code);
        if (!exists(tested, SPFILE.path)) {
            if (shown) noCrop(out);
            continue;
        }
        CROP = std::string(entry.code);
        CRPNAM = std::string(entry.name);
        // Both sides are compared at 12 characters, since the stored name is trimmed. When the
        // species file stays the same, the ecotype and cultivar names are not touched. Empty names
        // also stay empty, as a code alone would otherwise turn into a file name.
        if (tested != pad(SPFILE.name, 12)) {
            if (!EFILE.empty()) EFILE = simframe::rtrim(withCode(EFILE, entry.code));
            if (!CFILE.empty()) CFILE = simframe::rtrim(withCode(CFILE, entry.code));
        }
        SPFILE.name = simframe::rtrim(tested);
        return;
    }
}

void SWSPEF(Console& con, char RNMODE, FileRef& SPFILE) {
    std::ostream& out = con.out();
    const bool shown = RNMODE == 'I';
    if (shown) {
        CLRSCR(out);
        out << at(11) << "CROP PARAMETER FILES AVAILABLE\n"
            << at(11) << std::string(30, '-') << "\n";
        for (char d = '0'; d <= '9'; ++d) {
            const std::string name = withVersion(SPFILE.name, d);
            if (exists(name, SPFILE.path))
                out << "  " << I(2, d - '0') << ")" << at(6) << name << "\n";
        }
    }
    while (true) {
        if (shown) {
            out << "\n"
                << at(11) << "CROP PARAMETER FILE SELECTED        ===> "
                << pad(SPFILE.name, 12)[kVersion] << "\n"
                << at(11) << "ALTERNATE SELECTION ? [Default = 0] ---> ";
        }
        const menu::Number v = menu::number(con.answer());
        if (v.value <= 0) return;
        if (v.flag > 0 || v.value > 20) {
            if (shown) out << at(11) << "Please enter a number between 0 and 20! \n";
            continue;
        }
        // Answers from 10 to 20 pass the range test above and are turned away here, before '0' +
        // digit could leave the digits.
        const int32_t digit = menu::whole(v.value);
        // A version beyond 9 has no digit and so names no file.
        if (digit > 9) {
            if (shown) noFile(out);
            continue;
        }
        SPFILE.name = simframe::rtrim(withVersion(SPFILE.name, static_cast<char>('0' + digit)));
        if (exists(SPFILE.name, SPFILE.path)) return;
        if (shown) noFile(out);
    }
}

// Numbers on this screen are one above the digit in the name: answer 5 selects digit 4, and
// "SBGRO048.CUL" is shown as 9. Both conversions must keep the same offset.
void SWCULF(Console& con, char RNMODE, FileRef& CFILE) {
    std::ostream& out = con.out();
    const bool shown = RNMODE == 'I';
    if (shown) {
        CLRSCR(out);
        out << at(11) << "GENETIC PARAMETER FILES AVAILABLE\n"
            << at(11) << std::string(33, '-') << "\n";
        for (int32_t k = 1; k <= 10; ++k) {
            const std::string name = withVersion(CFILE.name, static_cast<char>('0' + k - 1));
            if (exists(name, CFILE.path)) out << "  " << I(2, k) << ")" << at(6) << name << "\n";
        }
    }
    while (true) {
        if (shown) {
            const int32_t digit = pad(CFILE.name, 12)[kVersion] - '0';
            out << "\n"
                << at(11) << "GENETICS PARAMETER FILE SELECTED    ===> " << I(2, digit + 1) << "\n"
                << at(11) << "ALTERNATE SELECTION ? [Default = 0] ---> ";
        }
        const menu::Number v = menu::number(con.answer());
        // Below one half no version is named: as a blank answer.
        if (v.value < 0.5f) return;
        if (v.flag > 0 || v.value > 10) {
            if (shown) out << at(11) << "Please enter a number between 0 and 9 ! \n";
            continue;
        }
        const int32_t k = menu::whole(v.value);
        CFILE.name = simframe::rtrim(withVersion(CFILE.name, static_cast<char>('0' + k - 1)));
        // A missing version stays in CFILE for the next prompt, and a blank answer then returns
        // with it. SEVAR therefore tests the file again after this call.
        if (exists(CFILE.name, CFILE.path)) return;
        if (shown) noFile(out);
    }
}

}  // namespace input
