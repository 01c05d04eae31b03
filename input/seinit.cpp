/*
 * Edits the starting conditions of a run: soil water and nitrogen by layer, residue and root
 * carry-over, field position and the pest switches. SEINIT spreads the stored layers over fixed
 * arrays with initialLayers, lets the layer editor change those, and writes them back with
 * storeInitialLayers after a layer edit and once more on leaving. The single values, the field
 * record and the switches have no such copy; their rows hold pointers or references and change the
 * caller's data at once. The menus are built as tables of rows whose closures must stay valid
 * until menu::run returns.
 */
#include "input/seinit.hpp"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "fortio/fortio.hpp"
#include "input/menu.hpp"
#include "input/sesoil.hpp"
#include "simframe/core/small.hpp"

namespace input {

using menu::askReal;
using menu::at;
using menu::F;
using menu::Next;
using menu::pad;
using menu::toggle;
using simframe::CLRSCR;

namespace {

// Each menu below sets one of these as its key, and initialMenuKeys reports the same set, so a new
// menu needs an entry in both places.
constexpr std::string_view kSEINIT = "SEINIT", kSEFLD = "SEFLD", kSEPEST = "SEPEST";
// The display limit that the menus of this file share.
constexpr int kLimit = 25;
// The nitrogen the initial conditions reader gives a layer it has no
// value for (ug N/g).
constexpr float kDefaultNitrogen = 0.1f;

void selectionPrompt(std::ostream& out) {
    out << "\n\n" << at(10) << "SELECTION ? [ Default = 0 ] ===> ";
}

}  // namespace

std::vector<std::string_view> initialMenuKeys() {
    return {kSEINIT, kSEFLD, kSEPEST};
}

InitialLayers initialLayers(const ExpState& s) {
    InitialLayers ic;
    const LayerArray SDUL = soilLayers(s.soil, simframe::SDUL);
    // The stored list may be shorter or longer than the arrays; anything beyond their length is
    // ignored.
    const size_t given = std::min(s.initial.layers.size(), ic.SH2O.size());
    for (size_t l = 0; l < ic.SH2O.size(); ++l) {
        if (l < given) {
            const simframe::MiIcLayer& layer = s.initial.layers[l];
            ic.SH2O[l] = layer.SH2O;
            ic.SNO3[l] = layer.SNO3;
            ic.SNH4[l] = layer.SNH4;
        } else {
            ic.SH2O[l] = SDUL[l];
            // The layer above is already filled when this runs, so the last stored value carries
            // down. With stored nitrate of 5, 4 and 2, the fourth layer and those below it get 2;
            // with no stored layers, the whole array gets 0.1. Water is not carried down but taken
            // from the layer's own drained upper limit.
            ic.SNO3[l] = l == 0 ? kDefaultNitrogen : ic.SNO3[l - 1];
            ic.SNH4[l] = l == 0 ? kDefaultNitrogen : ic.SNH4[l - 1];
        }
    }
    return ic;
}

void storeInitialLayers(ExpState& s, const InitialLayers& ic) {
    // A negative layer number counts as 0 and empties the list; a number above the maximum is cut
    // to it. This keeps the loop within the arrays.
    const size_t n = static_cast<size_t>(std::clamp<int32_t>(s.NLAYR, 0, simframe::kMaxLayers));
    s.initial.layers.resize(n);
    for (size_t l = 0; l < n; ++l) {
        // The values go in by position, with ammonium before nitrate, the reverse of the order in
        // InitialLayers. The layer depth is always renewed from LAYBOT, so a changed soil profile
        // also changes the stored depths.
        s.initial.layers[l] = {s.LAYBOT[l], ic.SH2O[l], ic.SNH4[l], ic.SNO3[l]};
    }
}

// ---------------------------------------------------------------------------
// Initial conditions.

void SEINIT(Console& con, ExpState& s, char newProfile) {
    std::ostream& out = con.out();
    simframe::MiInitial& ic = s.initial;
    // The rows below point into this copy, so it has to live until the menu has finished.
    InitialLayers layers = initialLayers(s);
    const auto shown = [&s] { return s.RNMODE == 'I'; };
    const auto value10 = [](const float& v) { return [&v] { return " " + F("(F10.2)", v); }; };
    // Title, unit and the address of the array are captured by value because the helper's own
    // parameters are gone when the row runs. The rest is captured by reference and belongs to
    // SEINIT, which is still active then.
    const auto layerEditor = [&](LayerArray& values, const char* title, const char* unit) {
        return [&, title, unit, v = &values] {
            SEPLYR(con, s.RNMODE, s.LAYTHK, s.NLAYR, s.LAYBOT, *v, title, unit);
            // Stored after each edit, not just on leaving, so the state is up to date while the
            // menu is still open.
            storeInitialLayers(s, layers);
            return Next::again;
        };
    };
    // A real of the initial conditions with its prompt and range.
    const auto real = [&](float& field, const char* item, const char* unit, const char* question,
                          std::function<bool(float)> accept) {
        // The field's address is copied for the same reason as in the layer editor. When askReal
        // yields no value the field keeps its old one.
        return [&, item, unit, question, accept, f = &field] {
            if (const auto v = askReal(con, shown(), item, F("(F10.2)", *f), unit, "", question,
                                       accept)) {
                *f = *v;
            }
            return Next::again;
        };
    };
    // These differ only at zero: above0(1000) refuses 0 and takes 1000, while from0(1000) takes
    // both.
    const auto above0 = [](float most) { return [most](float x) { return x > 0 && x <= most; }; };
    const auto from0 = [](float most) { return [most](float x) { return x >= 0 && x <= most; }; };

    menu::NumberedMenu m;
    m.key = std::string(kSEINIT);
    m.limit = kLimit;
    m.rows = {
        {1, "1. Initial Soil Water Content ..........................", {},
         layerEditor(layers.SH2O, "INITIAL SOIL WATER CONTENT", "cm3/cm3")},
        {2, "2. Initial Soil NO3 ....................................", {},
         layerEditor(layers.SNO3, "INITIAL SOIL NO3 CONTENT", "ug N/g")},
        {3, "3. Initial Soil NH4 ....................................", {},
         layerEditor(layers.SNH4, "INITIAL SOIL NH4 CONTENT", "ug N/g")},
        {4, "4. Initial Water Table Depth ...........................]", value10(ic.ICWD),
         real(ic.ICWD, "INITIAL WATER TABLE DEPTH         ===>", " cm",
              "NEW WATER TABLE DEPTH ?           --->  ", above0(1000))},
        {5, "5. Previous Crop .......................................]",
         [&ic] { return std::string(9, ' ') + pad(ic.PCR, 2); },
         [&] {
             if (shown()) {
                 out << "\n\n"
                     << at(10) << "PREVIOUS CROP                     ===> " << pad(ic.PCR, 2)
                     << "\n"
                     << at(10) << "NEW PREVIOUS CROP ?               --->  ";
             }
             // The first two characters as typed; an empty line gives
             // two blanks.
             ic.PCR = pad(con.answer(), 2).substr(0, 2);
             return Next::again;
         }},
        {6, "6. Initial Crop Residue Applied/Carried Over............]", value10(ic.ICRES),
         real(ic.ICRES, "INITIAL CROP RESIDUE APPLIED      ===>", " kg/ha",
              "NEW CROP RESIDUE ?                --->  ", above0(100000))},
        {7, "7. Initial Residue N % .................................]", value10(ic.ICREN),
         real(ic.ICREN, "INITIAL RESIDUE N CONTENT         ===>", " %",
              "NEW RESIDUE N CONTENT ?           --->  ", from0(100))},
        {8, "8. Initial Residue P % .................................]", value10(ic.ICREP),
         real(ic.ICREP, "INITIAL RESIDUE P CONTENT         ===>", " %",
              "NEW RESIDUE P CONTENT ?           --->  ", from0(100))},
        {9, "9. Initial Residue Incorporation %......................]", value10(ic.ICRIP),
         real(ic.ICRIP, "INITIAL RESIDUE INCORPORATION     ===>", " %",
              "NEW INCORPORATION PERCENTAGE ?    --->  ", from0(100))},
        {10, "10. Initial Residue Incorporation depth..................]", value10(ic.ICRID),
         real(ic.ICRID, "INITIAL RESIDUE INCORPORATION DEPTH ===>", " cm",
              "NEW INCORPORATION DEPTH ?           --->  ", from0(1000))},
        {11, "11. Root Weight from Previous Crop ......................]", value10(ic.ICRT),
         [&] {
             // Some roots are always left.
             if (const auto v = askReal(con, shown(), "ROOT WEIGHT FROM PREVIOUS CROP    ===>",
                                        F("(F10.2)", ic.ICRT), " kg/ha", "",
                                        "NEW ROOT WEIGHT ?                 --->  ", from0(100000))) {
                 // Zero is a valid answer but is stored as 1 kg/ha: 0 and 0.4 both become 1, while
                 // 250 stays 250.
                 ic.ICRT = std::max(*v, 1.0f);
             }
             return Next::again;
         }},
        {12, "12. Nodule Weight from Previous Crop ....................]", value10(ic.ICND),
         real(ic.ICND, "NODULE WEIGHT FROM PREVIOUS CROP  ===>", " kg/ha",
              "NEW NODULE WEIGHT ?               --->  ", from0(100000))},
        {13, "13. Growth Reduction Factor Due to Poor Soil Fertility ..]",
         [&s] { return std::string(6, ' ') + F("(F5.3)", s.soil.SLPF); },
         [&] {
             // This value belongs to the soil record and not to the initial conditions, so it is
             // changed there at once. The range leaves out 0 and includes 1.
             if (const auto v = askReal(con, shown(), "GROWTH REDUCTION FACTOR           ===>",
                                        F("(F5.3)", s.soil.SLPF), "",
                                        "[RELATIVE - VALUE BETWEEN 0 and 1 ]",
                                        "NEW NUMBER ?                      --->  ", above0(1))) {
                 s.soil.SLPF = *v;
             }
             return Next::again;
         }},
    };
    m.draw = [&](std::ostream& o) {
        CLRSCR(o);
        o << "\n\n"
          << at(16) << "INITIAL CONDITIONS AT START OF SIMULATION\n"
          << menu::underline(16, 41) << "\n\n"
          << at(8) << "0. Return to Main Menu \n\n";
        for (const menu::Row& r : m.rows) {
            // Two-digit numbers start one column further left, so that the dots of "9." and "10."
            // stand under each other; this is why the rows are written here and not by
            // menu::writeRows.
            o << at(r.number < 10 ? 8 : 7) << r.text << (r.values ? r.values() : std::string())
              << "\n";
        }
        if (newProfile == 'Y') {
            o << at(10) << "You chose another soil profile. Redefine initial conditions!\n";
        }
        selectionPrompt(o);
    };
    menu::run(con, s.RNMODE, m);
    // Done even when no layer was edited. The stored list then has one entry per model layer, with
    // the values initialLayers filled in for layers that had none.
    storeInitialLayers(s, layers);
}

// ---------------------------------------------------------------------------
// Field and pests.

void SEFLD(Console& con, char RNMODE, simframe::MiField& field) {
    const bool shown = RNMODE == 'I';
    // Coordinates and elevation may be negative or zero, so their rows put no limit on the number.
    const auto any = [](float) { return true; };
    // Builds the action of a row. The format is used to show the old value in the question, and
    // the field is written only when a value was accepted.
    const auto ask = [&](float& f, const char* format, const char* item, const char* unit,
                         const char* question, std::function<bool(float)> accept) {
        return [&con, shown, format, item, unit, question, accept, p = &f] {
            if (const auto v =
                    askReal(con, shown, item, F(format, *p), unit, "", question, accept)) {
                *p = *v;
            }
            return Next::again;
        };
    };
    // Keeps a reference to the field, so the row shows the new value at the next display. The
    // caller's record has to outlive the menu.
    const auto shownValue = [](const float& f, const char* format) {
        return [&f, format] { return " " + F(format, f); };
    };
    menu::NumberedMenu m;
    m.key = std::string(kSEFLD);
    m.limit = kLimit;
    // Each row uses the same format in the list and in its question. Slope is the one value with a
    // range, 0 to 100 with both ends included.
    m.rows = {
        {1, "1. X Coordinate (Any Reference System) .................]",
         shownValue(field.XCRD, "(F15.5)"),
         ask(field.XCRD, "(F15.5)", "X Coordinate                      ===>", "",
             "NEW COORDINATE                    --->  ", any)},
        {2, "2. Y Coordinate (Any Reference System) .................]",
         shownValue(field.YCRD, "(F15.5)"),
         ask(field.YCRD, "(F15.5)", "Y Coordinate                      ===>", "",
             "NEW COORDINATE                    --->  ", any)},
        {3, "3. Elevation m..........................................]",
         shownValue(field.ELEV, "(F9.2)"),
         ask(field.ELEV, "(F9.2)", "Elevation                         ===>", " m",
             "NEW ELEVATION                     --->  ", any)},
        {4, "4. Slope %..............................................]",
         shownValue(field.FLSA, "(F5.2)"),
         ask(field.FLSA, "(F5.2)", "Slope                             ===>", " %",
             "NEW SLOPE                         --->  ",
             [](float x) { return x >= 0 && x <= 100; })},
    };
    m.draw = [&m](std::ostream& o) {
        CLRSCR(o);
        o << "\n\n"
          << at(16) << "PLOT/FIELD/REGION RELATED VARIABLES\n"
          << menu::underline(16, 35) << "\n\n"
          << at(8) << "0. Return to Main Menu \n\n";
        menu::writeRows(o, 8, m.rows);
        selectionPrompt(o);
    };
    menu::run(con, RNMODE, m);
}

void SEPEST(Console& con, char RNMODE, char& DISES, char& DIOUT) {
    // Makes an action that flips the caller's own letter, so the change needs no step on leaving
    // the menu.
    const auto flip = [](char& c) {
        return [&c] {
            toggle(c);
            return Next::again;
        };
    };
    menu::NumberedMenu m;
    m.key = std::string(kSEPEST);
    m.limit = kLimit;
    m.rows = {
        {1, " 1. Pest & Disease Simulation .........]", [&DISES] { return std::string(" ") + DISES; },
         flip(DISES)},
        {2, " 2. Enter Pest Population or Damage ...|", {},
         [&con, RNMODE] {
             if (RNMODE == 'I') con.out() << at(10) << "Option Currently Not Available\n";
             menu::pause(con, RNMODE == 'I');
             return Next::again;
         }},
        {3, " 3. Pest Output File ..................]", [&DIOUT] { return std::string(" ") + DIOUT; },
         flip(DIOUT)},
    };
    m.draw = [&m](std::ostream& o) {
        CLRSCR(o);
        o << "\n\n"
          << at(16) << "PEST AND DISEASE SELECTION AND MODIFICATION\n"
          << menu::underline(16, 43) << "\n\n"
          << at(6) << " 0. Return to Main Menu \n\n";
        menu::writeRows(o, 6, m.rows);
        selectionPrompt(o);
    };
    menu::run(con, RNMODE, m);
}

}  // namespace input
