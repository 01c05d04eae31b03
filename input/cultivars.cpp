/*
 * Shows and edits the cultivar in use, its genetic coefficients, its parameter file and its
 * ecotype. The cultivar menu looks a record up into the shared ExpState, and the crop code then
 * decides which of three editors changes the coefficient vector of that record. The legume editor
 * can also write the values to a new file version, while the crop-group and cassava editors change
 * them in memory alone. A lookup has to come before the ecotype lookup, because the cultivar
 * record supplies the ecotype code. Tables drive the editors, so the order of their rows must
 * match the order of the coefficients in the record.
 */
#include "input/cultivars.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "dos/dos.hpp"
#include "fortio/fortio.hpp"
#include "input/codes.hpp"
#include "input/crops.hpp"
#include "input/ipsoil.hpp"
#include "input/menu.hpp"
#include "screen/cp437.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/small.hpp"

namespace input {

// The position here is the index into the coefficient vector, the number on the editor screen and
// the column in the saved file, so the three change together. The formats serve the file; the
// screen uses one format of its own for all values.
const std::array<LegumeCoefficient, 15>& legumeCoefficients() {
    static const std::array<LegumeCoefficient, 15> list = {{
        {"CSDL", "(F6.2)"},
        {"PPSEN", "(F6.3)"},
        {"EM-FL", "(F6.1)"},
        {"FL-SH", "(F6.1)"},
        {"FL-SD", "(F6.1)"},
        {"SD-PM", "(F6.2)"},
        {"FL-LF", "(F6.2)"},
        {"LFMAX", "(F6.3)"},
        {"SLAVR", "(F6.0)"},
        {"SIZLF", "(F6.1)"},
        {"XFRT", "(F6.2)"},
        {"WTPSD", "(F6.3)"},
        {"SFDUR", "(F6.1)"},
        {"SDPDV", "(F6.2)"},
        {"PODUR", "(F6.1)"},
    }};
    return list;
}

// Builds a complete file with a title, a column header, a line of column numbers and a single
// cultivar record. The record starts with 6 + 1 + 16 + 1 + 6 = 30 columns of codes and name, and
// each coefficient then takes 6 columns, so CSDL fills columns 31 to 36.
std::string geneticsFileText(std::string_view INGENO, std::string_view CNAME,
                             std::string_view ECOCOD, std::span<const float> coef) {
    std::string text =
        "*GENETICS PARAMETER INPUT FILE\n\n"
        "@VAR#  VAR-NAME........   ECO#  CSDL PPSEN PH2-5 PHT-7 PHT-8 PHT10 PHT13 LFMAX SLAVR "
        "SIZLF  XFRT WTPSD SFDUR SDPDV PODUR\n!" +
        std::string(29, ' ');
    // Four blanks and a two-column number make the 6 columns of one coefficient, and the "!" with
    // 29 blanks covers the 30 columns before them.
    for (int32_t n = 1; n <= 15; ++n) text += "    " + menu::I(2, n);
    text += "\n" + menu::pad(INGENO, 6) + " " + menu::pad(CNAME, 16) + " " + menu::pad(ECOCOD, 6);
    const auto& list = legumeCoefficients();
    // The list sets the number of fields: a shorter vector is filled up with zeros and values past
    // the fifteenth are not written.
    for (size_t k = 0; k < list.size(); ++k) {
        text += fortio::fmt(std::string(list[k].format), k < coef.size() ? coef[k] : 0.0f);
    }
    return text + "\n";
}

namespace {

using menu::at;
using menu::Next;
using simframe::FileRef;

// Writes the text as the file `name` through a temporary file renamed over
// it; a file it replaces is kept as .BAK first.
void saveFile(const FileRef& file, const std::string& text) {
    // The order protects the old data: the backup is made first, the new text goes to a second
    // file, and only a fully written file takes the final name. A failure at any step is reported
    // through ERRSTP under the name SELGCF.
    const std::string full = joinPath(file);
    // The version replaced is kept; without its copy it stays as it is.
    if (dos::fileExists(full)) {
        // The backup swaps the extension, so SBGRO041.CUL is kept as SBGRO041.BAK.
        const size_t dot = full.rfind('.');
        const std::string backup = full.substr(0, dot) + ".BAK";
        if (!dos::copyFile(full, backup))
            simframe::ERRSTP("SELGCF", simframe::ioerr::kWrite, backup, 0);
    }
    const std::filesystem::path target = dos::resolveForWrite(full);
    // The suffix is added to the resolved target, which keeps the temporary file in the same
    // directory, so the rename need not cross file systems.
    std::filesystem::path temp = target;
    temp += ".NEW";
    {
        // The inner block closes the stream before the rename, since some systems refuse to rename
        // an open file. Binary mode writes the line ends just as the text holds them.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) simframe::ERRSTP("SELGCF", simframe::ioerr::kOpen, file.name, 0);
        out << text;
        // Buffered text may fail only when it reaches the disk, so the flush has to come before
        // the state of the stream is tested.
        out.flush();
        if (!out) simframe::ERRSTP("SELGCF", simframe::ioerr::kWrite, file.name, 0);
    }
    std::error_code ec;
    // The error_code form returns a failure instead of throwing, so it can go to ERRSTP like the
    // others. An existing target is replaced.
    std::filesystem::rename(temp, target, ec);
    if (ec) simframe::ERRSTP("SELGCF", simframe::ioerr::kWrite, file.name, 0);
}

// The first character of an answer, upper-cased.
char letter(Console& con) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // characters above 127 can have. A blank answer gives a space, which counts as neither Y nor N
    // for the callers.
    const std::string a = con.answer();
    return a.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(a[0])));
}

}  // namespace

// Edits a working copy of the coefficients in one loop and, after answer -1, looks for a file
// version to save them in. Leaving without saving still hands the edited values back to COEF, so
// they count for the run although no file holds them. CNAME changes only when a file is written,
// and SEVAR uses that change to detect a save.
void SELGCF(Console& con, char RNMODE, FileRef& CFILE, std::string_view INGENO, std::string& CNAME,
            std::string_view ECOCOD, std::vector<float>& COEF) {
    std::ostream& out = con.out();
    const bool shown = RNMODE == 'I';
    const auto& list = legumeCoefficients();
    std::vector<float> values(list.size(), 0.0f);
    // The copy stops at the shorter of the two lengths, so a record with fewer than 15 values
    // shows zeros for the rest.
    for (size_t k = 0; k < list.size() && k < COEF.size(); ++k) values[k] = COEF[k];
    // Each return from this routine passes through here. COEF is grown to 15 values when shorter,
    // and entries beyond the fifteenth keep their values.
    const auto done = [&] {
        if (COEF.size() < values.size()) COEF.resize(values.size());
        std::copy(values.begin(), values.end(), COEF.begin());
    };
    while (true) {
        if (shown) {
            simframe::CLRSCR(out);
            out << at(21) << "CULTIVAR SPECIFIC COEFFICIENTS\n"
                << at(21) << std::string(30, '=') << "\n\n"
                << at(6) << "CULTIVAR : " << std::string(4, ' ') << menu::pad(CNAME, 16) << "\n"
                << at(6) << std::string(31, '-') << "\n\n\n"
                << at(6) << "Please Check the User's Guide For Definitions,\n"
                << at(6) << "Units, and Ranges of Coefficients.\n\n";
            // Two coefficients share a row, and the test on j leaves the fifteenth alone on the
            // last one.
            for (size_t k = 0; k < list.size(); k += 2) {
                out << at(6);
                for (size_t j = k; j < k + 2 && j < list.size(); ++j) {
                    out << " " << menu::I(2, static_cast<int32_t>(j + 1)) << ") "
                        << menu::pad(list[j].screenName, 6) << ": "
                        << fortio::fmt("(F7.3)", values[j]) << std::string(10, ' ');
                }
                out << "\n";
            }
            out << "\n"
                << at(6) << "Please Enter Parameter # You Would Like To Modify [Default = 0] : \n"
                << at(6) << "(Enter -1 to Save Values in File " << CFILE.name << "). ";
        }
        const menu::Number v = menu::number(con.answer());
        // The flag is tested before the value, so an answer that could not be read ends the
        // editing just as 0 does.
        if (v.flag > 0 || v.value == 0) return done();
        if (v.value == -1) break;
        // Fractions such as 2.5 and numbers outside 1 to 15 draw the screen again without a
        // message. What passes is a whole number, so the cast below loses nothing and the index
        // runs from 0 to 14.
        if (v.value != std::floor(v.value) || v.value < 1 || v.value > 15) continue;
        const size_t n = static_cast<size_t>(v.value) - 1;
        while (true) {
            if (shown) {
                out << "\n"
                    << at(6) << " Current Value for Cultivar Coefficient " << list[n].screenName
                    << "  ===>" << fortio::fmt("(F8.3)", values[n]) << "\n"
                    << at(6) << " Enter New Cultivar Coefficient                 --->  ";
            }
            const menu::Number c = menu::number(con.answer());
            // A blank or unreadable answer keeps the coefficient.
            if (c.flag > 0) break;
            // Negative values are asked for again. No upper bound is applied in this editor,
            // unlike in GETCOF.
            if (c.value < 0) {
                if (shown) {
                    out << "\n"
                        << at(6) << "Please enter a value > 0; your current value is "
                        << fortio::fmt("(F8.3)", c.value) << "\n";
                }
                continue;
            }
            values[n] = c.value;
            break;
        }
    }

    // Saving: versions 0 and 1 are kept as they are.
    std::string name = menu::pad(CFILE.name, 12);
    // The eighth character is the version digit, so SBGRO040.CUL leads to this question. Files
    // with digits 2 to 9 go straight to the search for a version.
    if (name[7] == '0' || name[7] == '1') {
        if (shown) {
            out << "\n"
                << at(6) << "File " << CFILE.name << " can NOT be modified!\n"
                << at(6) << "Do you want to save the data in another file ? ";
        }
        // Only N gives up the save; a blank answer goes on. The edited values are handed back in
        // both cases.
        if (letter(con) == 'N') return done();
    }
    // The first version that is not on disk is taken without a question. If versions 1 and 2 exist
    // and both are refused, version 3 is next, and it is written at once when missing. After nine
    // refusals no file is written and CNAME stays as it was.
    for (char k = '1'; k <= '9'; ++k) {
        name[7] = k;
        CFILE.name = simframe::rtrim(name);
        if (dos::fileExists(joinPath(CFILE))) {
            if (shown) {
                out << "\n"
                    << at(6) << "File " << CFILE.name << " exists.\n"
                    << at(6) << "Do you want to overwrite the existing data (Y/N) ? ";
            }
            // Only a yes overwrites a saved version.
            if (letter(con) != 'Y') continue;
        }
        // The new name must be set before the text is built, because the text carries it. The
        // cultivar code INGENO stays the same, so the record can still be looked up by it.
        CNAME = menu::pad("NEW CULTIVAR", 16);
        // The text holds this one cultivar, so an overwritten version loses its other records;
        // saveFile keeps the former contents as .BAK. CFILE already names the version written and
        // stays the file in use.
        saveFile(CFILE, geneticsFileText(INGENO, CNAME, ECOCOD, values));
        break;
    }
    done();
}

}  // namespace input

// ---------------------------------------------------------------------------
// The crop-group and cassava editors.

namespace input {

namespace {

// The labels of the millet list that the sorghum list shares.
constexpr std::string_view kP1Juvenile = "P1  (Cumulative growing degree days from",
                           kP1JuvenileEnd = "seedling emergence to end of juvenile)",
                           kP2O = "P2O (Optimal photoperiod for development)",
                           kP2R = "P2R (Cumulative growing degree days delay",
                           kP2REnd = "for each hour increase above P2O",
                           kP5Fill = "P5  (Cumulative growing degree days from",
                           kP5FillEnd = "begin grain fill to phys. maturity)",
                           kPHINT = "PHINT (Phyllochron interval)";

// Each group joins the crop codes it serves, the order of the coefficients in the record, the rows
// offered on the screen, and the layout numbers of that screen. The record order and the row order
// may differ, so a row is tied to its value by name. A name in a row must also stand in the record
// list, or the search would yield an index past the record. The two numbers on a row are its
// lowest and highest accepted values.
const std::vector<CoefficientGroup>& coefficientGroups() {
    static const std::vector<CoefficientGroup> groups = {
        {"ML",
         {"P1", "P2O", "P2R", "P5", "G1", "G4", "PHINT"},
         {
             {"P1", "P1   ", kP1Juvenile, kP1JuvenileEnd, "(F7.1)", 1, 800},
             {"P2O", "P2O  ", kP2O, "", "(F7.1)", 5, 19},
             {"P2R", "P2R  ", kP2R, kP2REnd, "(F7.1)", 5, 500},
             {"P5", "P5   ", kP5Fill, kP5FillEnd, "(F7.1)", 100, 900},
             {"G1", "G1   ", "G1  (Scalar for relative leaf size)", "", "(F7.2)", 0, 50},
             {"G4", "G4   ", "G4  (Scalar for partitioning to panicle)", "", "(F7.2)", 0, 1},
             {"PHINT", "PHINT", kPHINT, "", "(F7.1)", 1, 200},
         },
         61, 8, true},
        {"MZ",
         {"P1", "P2", "P5", "G2", "G3", "PHINT"},
         {
             {"P1", "P1   ", "P1 (Growing degree days from emergence to", "end of juvenile phase)",
              "(F7.1)", 80, 500},
             {"P2", "P2   ", "P2 (Photoperiod sensitivity)", "", "(F7.1)", 0, 10},
             {"P5", "P5   ", "P5 (Cumulative growing degree days from", "silking to maturity)",
              "(F7.1)", 100, 2000},
             {"G2", "G2   ", "G2 (Potential kernel number)", "", "(F7.1)", 100, 2000},
             {"G3", "G3   ", "G3 (Potential kernel growth rate)", "", "(F7.1)", 1, 15},
             {"PHINT", "PHINT", kPHINT, "", "(F7.1)", 1, 200},
         },
         61, 7, false},
        {"SG",
         {"P1", "P2O", "P2R", "P5", "G1", "G2", "PHINT"},
         {
             {"P1", "P1   ", kP1Juvenile, kP1JuvenileEnd, "(F7.1)", 150, 500},
             {"P2O", "P2O  ", kP2O, "", "(F7.1)", 5, 30},
             {"P2R", "P2R  ", kP2R, kP2REnd, "(F7.1)", 10, 320},
             {"P5", "P5   ", kP5Fill, kP5FillEnd, "(F7.1)", 100, 900},
             {"G1", "G1   ", "G1  (Scalar for relative leaf size)", "", "(F7.1)", 1, 20},
             {"G2", "G2   ", "G2  (Scalar for partitioning to panicle)", "", "(F7.1)", 1, 8},
             {"PHINT", "PHINT", kPHINT, "", "(F7.1)", 1, 200},
         },
         61, 8, false},
        {"WHBA",
         {"P1V", "P1D", "P5", "G1", "G2", "G3", "PHINT"},
         {
             {"P1V", "P1V  ", "P1V (Vernalization sensitivity)", "", "(F7.1)", -0.05f, 10},
             {"P1D", "P1D  ", "P1D (Photoperiod sensitivity)", "", "(F7.1)", 0, 20},
             {"P5", "P5   ", "P5  (Cumulative growing degree days from", "anthesis to maturity)",
              "(F7.1)", -10, 20},
             {"G1", "G1   ", "G1  (Relative kernel #)", "", "(F7.1)", -0.5f, 10},
             {"G2", "G2   ", "G2  (Genetic kernel growth rate constant)", "", "(F7.1)", -1, 10},
             {"G3", "G3   ", "G3  (Potential dry weight for single", "stem and ear at anthesis)",
              "(F7.1)", 0.1f, 10},
             {"PHINT", "PHINT", kPHINT, "", "(F7.1)", 1, 200},
         },
         61, 8, false},
        // The potato record holds G4 too, which its list does not offer.
        {"PT",
         {"G2", "G3", "G4", "PD", "P2", "TC"},
         {
             {"G2", "G2   ", "G2 (Leaf expansion rate (cm\xFD/m\xFD/d))", "", "(F7.1)", 0, 3000},
             {"G3", "G3   ", "G3 (Tuber growth rate (g/m\xFD/d))", "", "(F7.1)", 0, 3000},
             {"PD", "PD   ", "PD (Determinancy)", "", "(F7.1)", 0, 3000},
             {"P2", "P2   ", "P2 (Photoperiod sensitivity (dimensionless))", "", "(F7.2)", 0,
              3000},
             {"TC", "TC   ", "TC (Critical temperature (\xF8"
                             "C)",
              "", "(F7.1)", 0, 3000},
         },
         61, 8, true},
        // The rice labels show ranges that the bounds do not apply.
        {"RI",
         {"P1", "P2R", "P5", "P2O", "G1", "G2", "G3", "G4"},
         {
             {"P1", "P1   ", "P1..(10.00 -  800.0)", "", "(F7.1)", 0, 5000},
             {"P2R", "P2R  ", "P2R.( 5.00 -  500.0)", "", "(F7.2)", 0, 5000},
             {"P5", "P5   ", "P5..(50.00 - 1500.0)", "", "(F7.2)", 0, 5000},
             {"P2O", "P2O  ", "P2O.( 5.00 -   19.0)", "", "(F7.2)", 0, 5000},
             {"G1", "G1   ", "G1..(10.00 -  500.0)", "", "(F7.2)", 0, 5000},
             {"G2", "G2   ", "G2..( 0.00 -    0.5)", "", "(F7.2)", 0, 5000},
             {"G3", "G3   ", "G3..( 0.01 -    2.0)", "", "(F7.2)", 0, 5000},
             {"G4", "G4   ", "G4..( 0.01 -    2.0)", "", "(F7.2)", 0, 5000},
         },
         62, 8, true},
        // LFMAX of sugarcane is the coefficient the legume record also names.
        {"SC",
         {"P1", "RATPOT", "LFMAX", "G1", "PI1", "PI2", "DTTPI"},
         {
             {"P1", "P1   ", "P1  (Growing degree days from emergence to", "harvest maturity)",
              "(F7.1)", 500, 9999.9f},
             {"RATPOT", "RATPT", "RATPOT (Maximum # of ratoon crops before", "reseeding)",
              "(F7.1)", 0, 10},
             {"LFMAX", "LFMAX", "LFMAX (Maximum # of green leaves on shoot)", "", "(F7.1)", 1,
              100},
             {"G1", "G1   ", "G1  (General leaf type : 1=narrow,width<30 mm",
              "2=medium,30<width<50 mm;3=broad width)", "(F7.1)", 1, 3},
             {"PI1", "PI1  ", "PI1 (Phyllochron interval # 1)", "", "(F7.1)", 1, 500},
             {"PI2", "PI2  ", "PI2 (Phylochron interval # 2)", "", "(F7.1)", 1, 500},
             {"DTTPI", "DTTPI", "DTTPI (Growing degree day threshold between",
              "phyllochron interval #1 and #2)", "(F7.1)", 0, 9999.9f},
         },
         62, 8, false},
        {"SU",
         {"P1", "P2", "P5", "G2", "G3", "O1"},
         {
             {"P1", "P1   ", "P1 (Growing degree days from emergence to",
              "end of juvenile phase - 4\xF8 base)", "(F7.1)", 80, 700},
             {"P2", "P2   ", "P2 (Photoperiod sensitivity)", "", "(F7.2)", 0, 15},
             {"P5", "P5   ", "P5 (Cumulative growing degree days from",
              "first anthesis to maturity)", "(F7.1)", 400, 1500},
             {"G2", "G2   ", "G2 (Potential grains per head)", "", "(F7.0)", 300, 4000},
             {"G3", "G3   ", "G3 (Potential kernel growth rate)", "", "(F7.2)", 1, 15},
             {"O1", "O1   ", "Maximum kernel oil content (%)", "", "(F7.0)", 1, 100},
         },
         61, 7, false},
        {"PI",
         {"P2", "P3", "P4", "G2", "G3", "PHINT"},
         {
             {"P2", "P2   ", "P2 (Growing degree days from forcing sepals",
              "closed on youngest flower)", "(F6.1)", 1, 999},
             {"P3", "P3   ", "P3 (Growing degree days from SCY to", "ealy flowering)", "(F6.1)",
              1, 999},
             {"P4", "P4   ", "P4 (Cumulative growing degree days from", "EF to maturity)",
              "(F6.0)", 1, 9999},
             {"G2", "G2   ", "G2 (Potential eye number)", "", "(F6.1)", 1, 999},
             {"G3", "G3   ", "G3 (Potential eye growth rate)", "", "(F6.2)", 1, 99},
             {"PHINT", "PHINT", kPHINT, "", "(F6.1)", 1, 999},
         },
         61, 7, false},
        // Taro and tanier show the names alone; P1 and P3 are prompted as
        // four characters.
        {"TRTN",
         {"P1", "P3", "P4", "P5", "G3", "G4", "PHINT", "PCINT", "PCGRD"},
         {
             {"P1", "P1  ", "P1 ", "", "(F7.1)", 0, 4000},
             {"P3", "P3  ", "P3 ", "", "(F7.2)", 1, 4000},
             {"P4", "P4   ", "P4 ", "", "(F7.1)", 1, 4000},
             {"P5", "P5   ", "P5 ", "", "(F7.2)", 1, 4000},
             {"G3", "G3   ", "G3 ", "", "(F7.3)", 1, 7},
             {"G4", "G4   ", "G4 ", "", "(F7.3)", 1, 7},
             {"PHINT", "PHINT", "PHINT ", "", "(F7.3)", 1, 2000},
             {"PCINT", "PCINT", "PCINT ", "", "(F7.3)", 1, 2000},
             {"PCGRD", "PCGRD", "PCGRD ", "", "(F7.3)", 1, 2000},
         },
         61, 8, false},
        {"CO",
         {"SCPB", "RESPC", "SQCON", "FCUT", "FLAI", "DDISQ"},
         {
             {"SCPB", "SCPB ", "SCPB (Seed cotton per boll, g)", "", "(F7.1)", 0, 100},
             {"RESPC", "RESPC", "RESPC (Respiration constant)", "", "(F7.3)", 0, 1},
             {"SQCON", "SQCON", "SQCON (Squaring constant)", "", "(F7.3)", 0, 1},
             {"FCUT", "FCUT ", "FCUT (Cut out factor)", "", "(F7.3)", 0, 1},
             {"FLAI", "FLAI ", "FLAI (Relative difference in leaf area)", "", "(F7.2)", 0, 10},
             {"DDISQ", "DDISQ", "DDISQ (Thermal time to 1st square)", "", "(F7.1)", 0, 1000},
         },
         61, 8, false},
    };
    return groups;
}

// The cassava coefficients in the order of the editor and the record.
struct CassavaCoefficient {
    // The format is for the screen alone, because this editor writes no file.
    std::string_view name, format;
};
// No separate record list exists here: row 0 is the first value of the record, so reordering the
// rows would attach the names to other values.
constexpr std::array<CassavaCoefficient, 15> kCassava = {{
    {"DUB1", "(F6.1)"},
    {"DUBR", "(F6.1)"},
    {"DESP", "(F6.2)"},
    {"PHCX", "(F6.1)"},
    {"S#PE", "(F6.1)"},
    {"S#FX", "(F6.2)"},
    {"S#PX", "(F6.1)"},
    {"SWNX", "(F6.3)"},
    {"L#IS", "(F6.2)"},
    {"L#IP", "(F6.1)"},
    {"LALX", "(F6.1)"},
    {"LAXA", "(F6.1)"},
    {"LAL3", "(F6.1)"},
    {"LAWS", "(F6.1)"},
    {"LFLI", "(F6.1)"},
}};

// The header of both editors, after the cleared screen.
void editorHeader(std::ostream& out) {
    simframe::CLRSCR(out);
    out << "\n"
        << at(21) << std::string(40, '=') << "\n"
        << at(21) << "Current Values of Coefficients to Modify\n"
        << at(21) << std::string(40, '=') << "\n\n\n\n";
}

// A coefficient of the list, the record short of it grown to hold it.
float& coefficientOf(std::vector<float>& COEF, size_t k) {
    // New places are filled with zero. Growing the vector can move its contents, so the reference
    // returned holds only until the next growth; callers use it at once and do not store it.
    if (COEF.size() <= k) COEF.resize(k + 1, 0.0f);
    return COEF[k];
}

}  // namespace

// A group can serve several crops: BA and WH both find the row "WHBA". The pointer leads into a
// static table and stays valid for the whole run. A code in no group gives a null pointer, which
// callers have to test.
const CoefficientGroup* coefficientGroup(std::string_view CROP) {
    for (const CoefficientGroup& g : coefficientGroups()) {
        if (inCodeList(g.crops, CROP)) return &g;
    }
    return nullptr;
}

// Shares the messages and return codes of CHKVAL by passing the numbers on as floats, which is
// exact for menu numbers of this size. A missing answer stays missing and is refused there.
int32_t CHKSEL(std::ostream& out, bool shown, int32_t lower, int32_t upper,
               std::optional<int32_t> answer) {
    return CHKVAL(out, shown, static_cast<float>(lower), static_cast<float>(upper),
                  answer ? std::optional<float>(static_cast<float>(*answer)) : std::nullopt);
}

// Returns 1 for an accepted value and 2 for one to ask again. The bounds themselves are accepted:
// with 1 to 800, both 1 and 800 pass. Outside mode 'I' the result is the same, but no message is
// written.
int32_t CHKVAL(std::ostream& out, bool shown, float lower, float upper,
               std::optional<float> value) {
    // This test has to come first, because the comparisons below read the value.
    if (!value) {
        if (shown) out << "  " << menu::pad("Invalid selection  - Please select again", 70) << "\n";
        return 2;
    }
    if (*value < lower || *value > upper) {
        if (shown) out << " \a\nInput out of range - Please select again\n";
        return 2;
    }
    return 1;
}

// Asks until a value within the bounds is typed, so there is no answer that leaves the old value
// in place without entering it again. The reference must stay valid throughout, so the record may
// not grow while this runs.
void GETCOF(Console& con, bool shown, float& coefficient, std::string_view name, float lower,
            float upper) {
    std::ostream& out = con.out();
    while (true) {
        if (shown) {
            out << "\n"
                << " The current value of " << fortio::fmt("(A5)", name) << " is "
                << fortio::fmt("(F8.3)", coefficient) << "\n\n"
                << " Input new value : \n";
        }
        // A free-format value: blank lines are passed over.
        float v = 0;
        // The reader calls the lambda whenever it needs another line, so one value may take
        // several answers. If the input ends meanwhile, Console::answer ends the program.
        const fortio::ReadResult r =
            fortio::readList([&]() -> std::optional<std::string> { return con.answer(); }, {&v});
        // An unreadable answer becomes an empty optional, which CHKVAL reports as an invalid
        // selection instead of comparing whatever v holds.
        const std::optional<float> typed = r ? std::optional<float>(v) : std::nullopt;
        // The typed value goes to v first, so a refused one never reaches the record.
        if (CHKVAL(out, shown, lower, upper, typed) == 1) {
            coefficient = v;
            return;
        }
    }
}

// Draws the rows of the crop's group, takes a row number and lets GETCOF replace that value, until
// 0 is chosen. Changes go straight into COEF, so there is nothing to confirm or undo on leaving.
void SECRCF(Console& con, char RNMODE, std::string_view CROP, std::vector<float>& COEF) {
    const CoefficientGroup* group = coefficientGroup(CROP);
    // The cultivar menu passes only crops of a group.
    if (!group) return;
    std::ostream& out = con.out();
    const bool shown = RNMODE == 'I';
    // Turns a coefficient name into its place in the record. For potato, row 3 is PD but its place
    // is index 3, not 2, because G4 sits before it in the record without being offered.
    const auto indexOf = [&](std::string_view name) {
        const auto at = std::find(group->record.begin(), group->record.end(), name);
        return static_cast<size_t>(at - group->record.begin());
    };
    while (true) {
        if (shown) {
            editorHeader(out);
            out << at(13) << "0. End of changes" << (group->endBlank ? " " : "") << "\n\n";
            for (size_t k = 0; k < group->list.size(); ++k) {
                const GroupCoefficient& c = group->list[k];
                std::string line = at(13) + std::to_string(k + 1) + ". " + std::string(c.first);
                // A label in two parts takes two screen lines. The first is written out at once
                // and the second replaces it in `line`, so the dots and the value follow the last
                // part.
                if (!c.second.empty()) {
                    out << cp437::utf8(line) << "\n";
                    line = at(13 + group->indent) + std::string(c.second);
                }
                // Each PC code is one column.
                const size_t dots = line.size() < static_cast<size_t>(group->bracket - 1)
                                        ? static_cast<size_t>(group->bracket - 1) - line.size()
                                        : 0;
                // The dots bring the text to bracket - 1 columns: with bracket 61, a line of 45
                // codes gets 15 dots and "[" stands in column 61. The length is taken before the
                // conversion, since UTF-8 uses more than one byte for the degree sign. Reading the
                // value for display also grows a short record.
                out << cp437::utf8(line) << std::string(dots, '.') << "["
                    << fortio::fmt(std::string(c.format), coefficientOf(COEF, indexOf(c.name)))
                    << "\n";
            }
            out << "\n" << "  Parameter choice [Default = 0] ===>  ";
        }
        const std::optional<int32_t> k = menu::selection(con);
        // An empty answer object gives 2 here, so k surely holds a value in the lines below. Row
        // numbers run from 1 to the list size, and 0 ends the editor.
        if (CHKSEL(out, shown, 0, static_cast<int32_t>(group->list.size()), k) == 2) continue;
        if (*k == 0) return;
        const GroupCoefficient& c = group->list[static_cast<size_t>(*k) - 1];
        // Two names are in use: `name` finds the value in the record, and `prompt` is the text
        // shown to the user.
        GETCOF(con, shown, coefficientOf(COEF, indexOf(c.name)), c.prompt, c.lower, c.upper);
    }
}

// Follows the same loop as SECRCF, but the row number less one is directly the index into the
// record, with no search by name.
void SECSCF(Console& con, char RNMODE, std::vector<float>& COEF) {
    std::ostream& out = con.out();
    const bool shown = RNMODE == 'I';
    while (true) {
        if (shown) {
            editorHeader(out);
            // The fifteen coefficients are set two to a row, so the last row holds just number 15.
            for (size_t k = 0; k < kCassava.size(); k += 2) {
                out << at(16);
                for (size_t j = k; j < k + 2 && j < kCassava.size(); ++j) {
                    out << (j > k ? "  " : "") << menu::I(2, static_cast<int32_t>(j + 1)) << ". "
                        << kCassava[j].name << std::string(10, '.') << "["
                        << fortio::fmt(std::string(kCassava[j].format), coefficientOf(COEF, j))
                        << "]";
                }
                out << "\n";
            }
            out << "\n" << at(15) << "  Parameter choice [Default = 0] ===>  ";
        }
        const std::optional<int32_t> k = menu::selection(con);
        if (CHKSEL(out, shown, 0, static_cast<int32_t>(kCassava.size()), k) == 2) continue;
        if (*k == 0) return;
        const size_t n = static_cast<size_t>(*k) - 1;
        // One range, 0.01 to 7000, serves all cassava coefficients, so zero is refused for each of
        // them.
        GETCOF(con, shown, coefficientOf(COEF, n), menu::pad(kCassava[n].name, 5), 0.01f, 7000);
    }
}

}  // namespace input

// ---------------------------------------------------------------------------
// The cultivar menu.

namespace input {

namespace {

// The menu and cultivarMenuKeys must use the same key, so both take it from here.
constexpr std::string_view kSEVAR = "SEVAR";

// The crops of the legume editor and of the crop-group editor.
constexpr std::string_view kLegumeEditorCrops = "BNPNSBTMPECHPPPRC3C4G0G1G2G3G4G5G6G7G8G9VB",
                           kGroupEditorCrops = "MZWHMLSGBAPTRISUSCPITRTNCO";

}  // namespace

// These are the crops of the legume editor and SC. Sugarcane is edited as a crop group but still
// has ecotypes, which is why this list is separate from the editor lists.
bool usesEcotypes(std::string_view CROP) {
    return inCodeList("BNPNSBTMPECHPPPRC3C4G0G1G2G3G4G5G6G7G8G9SCVB", CROP);
}

// Reads the record for the current cultivar code from the cultivar file into s.cultivar. SELSW is
// passed on as it stands, so the caller sets it to 0 beforehand when the cultivar in use is to be
// found without a list.
void lookUpCultivar(Console& con, ExpState& s) {
    IPVAR(con, s.cultivarFile, s.SELSW, s.RNMODE, s.cultivars.INGENO, s.cultivars.CNAME,
          s.cultivar.ECONO, s.cultivars.CR, s.cultivar);
    // The *CULTIVARS line names the record now read, also when the file
    // has a cultivar of the same code under another name.
    s.cultivars.CNAME = s.cultivar.VRNAME;
}

std::vector<std::string_view> cultivarMenuKeys() {
    return {kSEVAR};
}

// Runs the cultivar menu on the shared state. The flag `exists` links the rows: it is renewed
// after each action that can change the file name, it blocks the cultivar choice while the file is
// missing, and it decides which notice the screen shows.
void SEVAR(Console& con, ExpState& s) {
    const std::string& CROP = s.cultivars.CR;
    FileRef& CFILE = s.cultivarFile;
    bool exists = true;  // whether the chosen cultivar file exists
    // The ecotype of the cultivar now in use, looked up without a list.
    const auto ecotype = [&] {
        // The switch is 0 only for this lookup and goes back to 1 even for crops without ecotypes.
        // Rows 1 and 4 pass it on, so leaving it at 0 would take away their selection lists.
        s.SELSW = 0;
        if (usesEcotypes(CROP))
            IPECO(con, s.ecotypeFile, s.SELSW, s.RNMODE, s.cultivar.ECONO, s.ECONAM, s.MATGRP);
        s.SELSW = 1;
    };
    menu::NumberedMenu m;
    m.key = std::string(kSEVAR);
    m.limit = 25;
    m.rows = {
        {1, " 1. Cultivar Selection ................[ ",
         [&] { return menu::pad(s.cultivars.INGENO, 6) + " - " + menu::pad(s.cultivars.CNAME, 16); },
         [&] {
             // A file that does not exist has no cultivars to choose.
             if (!exists) return Next::again;
             // The order matters: the lookup brings the ecotype code of the new cultivar, and
             // ecotype() then finds the name and maturity group for it.
             lookUpCultivar(con, s);
             ecotype();
             return Next::again;
         }},
        {2, " 2. Cultivar Parameter File ...........[ ", [&] { return CFILE.name; },
         [&] {
             SWCULF(con, s.RNMODE, CFILE);
             // SWCULF can return with the name of a missing version, so the file is tested before
             // anything is read from it. On a missing file the former cultivar stays loaded.
             exists = dos::fileExists(joinPath(CFILE));
             if (!exists) return Next::again;
             // The cultivar in use, found in the file now chosen.
             s.SELSW = 0;
             // Changing the file keeps the cultivar code but reloads its record, so coefficients
             // edited in memory give way to those of the file now chosen.
             lookUpCultivar(con, s);
             ecotype();
             return Next::again;
         }},
        {3, " 3. Cultivar Parameter Modification ...| ", {},
         [&] {
             // The crop code is compared whole with each list: SB goes to the legume editor, WH to
             // the group editor and CS to the cassava editor. A crop such as FA is in none of
             // them, and the choice then just returns to the menu.
             if (inCodeList(kLegumeEditorCrops, CROP)) {
                 const std::string before = s.cultivars.CNAME;
                 // CFILE and CNAME are passed by reference, so after a save the state already
                 // names the new file. The name comes back padded to 16 characters, and it is
                 // trimmed for the record below.
                 SELGCF(con, s.RNMODE, CFILE, s.cultivars.INGENO, s.cultivars.CNAME,
                        s.cultivar.ECONO, s.cultivar.coef);
                 // A saved cultivar carries its new name in its record too.
                 if (s.cultivars.CNAME != before)
                     s.cultivar.VRNAME = simframe::rtrim(s.cultivars.CNAME);
             } else if (inCodeList(kGroupEditorCrops, CROP)) {
                 SECRCF(con, s.RNMODE, CROP, s.cultivar.coef);
             } else if (CROP == "CS") {
                 SECSCF(con, s.RNMODE, s.cultivar.coef);
             }
             // The legume editor may have moved CFILE to another version, so the flag is taken
             // again for the next drawing.
             exists = dos::fileExists(joinPath(CFILE));
             return Next::again;
         }},
    };
    // The row is added once, before the menu runs. That is enough because no action of this menu
    // changes the crop code.
    if (usesEcotypes(CROP)) {
        m.rows.push_back({4, " 4. Ecotype Selection .................[ ",
                          [&] {
                              return menu::pad(s.cultivar.ECONO, 6) + " - " +
                                     menu::pad(s.ECONAM, 16);
                          },
                          [&] {
                              IPECO(con, s.ecotypeFile, s.SELSW, s.RNMODE, s.cultivar.ECONO,
                                    s.ECONAM, s.MATGRP);
                              return Next::again;
                          }});
    }
    m.draw = [&](std::ostream& out) {
        simframe::CLRSCR(out);
        out << "\n\n"
            << at(16) << "CULTIVAR SELECTION AND MODIFICATION\n"
            << menu::underline(16, 35) << "\n\n"
            << at(6) << " 0. Return to Main Menu \n\n";
        menu::writeRows(out, 6, m.rows);
        // A missing file takes precedence over the notice about a non-standard version, so
        // SBGRO043.CUL brings up the second notice only when it is on disk.
        if (!exists) {
            out << "\n"
                << at(10) << "File " << CFILE.name << " does not exist.\n"
                << at(10) << "Please select another file.\n\n";
        } else if (menu::pad(CFILE.name, 12)[7] != '0') {
            out << at(10) << "The NON-STANDARD Cultivar File " << CFILE.name << " is selected.\n"
                << at(10) << "Please reselect cultivar [Option 1].\n";
        }
        out << "\n\n" << at(10) << "SELECTION ? [ Default = 0 ] ===> ";
    };
    // The rows and the drawing refer to locals of this function such as `exists` and `ecotype`, so
    // the menu has to finish before it returns and m must not be kept for later.
    menu::run(con, s.RNMODE, m);
}

}  // namespace input
