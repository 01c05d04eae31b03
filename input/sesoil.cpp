/*
 * Runs the interactive screens that change the soil of an experiment held in an ExpState. SESOIL
 * is the entry: each of its rows either reads a profile again through the readProfile lambda or
 * opens an editor on the state. SEPROF copies one layer property or the initial water into an
 * array, lets SEPLYR edit it and stores it back, while SEDLYR and SESURF change the state's own
 * values in place. Since layer values belong to particular layer bottoms, a visit to the thickness
 * editor is followed by new reads of profile, initial conditions and soil analysis. Prompts and
 * tables are written only when RNMODE is 'I'; answers are read in any mode.
 */
#include "input/sesoil.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "dos/dos.hpp"
#include "fortio/fortio.hpp"
#include "input/ipsoil.hpp"
#include "input/ipslin.hpp"
#include "input/menu.hpp"
#include "input/seinit.hpp"
#include "simframe/core/small.hpp"

namespace input {

using menu::at;
using menu::Next;
using menu::pad;
using simframe::CLRSCR;
using simframe::SoilProp;

namespace {

constexpr std::string_view kSESOIL = "SESOIL", kSEDLYR = "SEDLYR", kSEPROF = "SEPROF",
                           kSEPLYR = "SEPLYR", kSESURF = "SESURF";
// Handed to every display counter and menu here, so all five screens share one limit.
constexpr int kLimit = 25;
// In cm and itself still accepted: 50 is stored by SEDLYR, 50.5 is refused.
constexpr float kMaxThickness = 50.0f;

using menu::F;
using menu::I;

// The layer choice of the layer editors: the layer number, or nullopt to
// return; a refused answer writes its message and gives 0.
std::optional<int32_t> chooseLayer(Console& con, bool shown, int32_t NLAYR) {
    const menu::Number v = menu::number(con.answer());
    // Tested before the flag, so an answer that number() turns into 0 or less closes the editor
    // even when it is flagged.
    if (v.value <= 0) return std::nullopt;
    // The range is tested before wholeness: with 5 layers, 5.5 gets the range message and 2.5 the
    // INTEGER message.
    if (v.flag > 0 || v.value > static_cast<float>(NLAYR)) {
        if (shown) {
            con.out() << at(11) << "ERROR! Layer Selection must be between 1 and" << I(3, NLAYR)
                      << "\n";
        }
        // 0 is not a layer number; callers take it as "draw the screen again", unlike nullopt,
        // which ends them.
        return 0;
    }
    if (v.value != std::floor(v.value)) {
        if (shown) con.out() << at(11) << "ERROR! Layer Selection must be an INTEGER value\n";
        return 0;
    }
    // The value is whole and above 0 here, so the cast loses nothing and the result lies in 1 to
    // NLAYR. Callers subtract 1 to index their arrays.
    return static_cast<int32_t>(v.value);
}

// The head of the layer editors' screens.
void layerHead(std::ostream& out, std::string_view title, size_t underline) {
    CLRSCR(out);
    out << "\n\n"
        << at(10) << title << "\n"
        << menu::underline(10, underline) << "\n\n"
        << at(6) << " 0)" << "  RETURN TO THE MAIN MENU\n";
}

void selectionPrompt(std::ostream& out) {
    out << "\n\n" << at(10) << "SELECTION ? [ Default = 0 ] ===> ";
}

// Bounds NLAYR for loops and indexes over the fixed-size layer arrays: a negative count gives 0
// and draws no rows, one above kMaxLayers gives kMaxLayers.
int32_t layerCount(int32_t NLAYR) {
    return std::clamp<int32_t>(NLAYR, 0, simframe::kMaxLayers);
}

// The 11 properties of the profile editor.
struct Property {
    const char* row;
    const char* title;
    const char* unit;
    int prop;  // a SoilProp, or -1 for the initial soil water
};
// The position in the table fixes the number the user types: SEPROF numbers the rows from 1 by
// position. The number written in the row text must therefore stay in step when a row is added or
// moved.
constexpr Property kProperties[] = {
    {" 1. Drained Upper Limit ...............| ", "DRAINED UPPER LIMIT", "cm3/cm3", simframe::SDUL},
    {" 2. Lower Limit .......................| ", "LOWER LIMIT", "cm3/cm3", simframe::SLLL},
    {" 3. Saturated Water Content ...........| ", "SATURATED WATER CONTENT", "cm3/cm3",
     simframe::SSAT},
    {" 4. Initial Soil Water Content ........| ", "INITIAL SOIL WATER CONTENT", "cm3/cm3", -1},
    {" 5. Bulk Density ......................| ", "BULK DENSITY", "gram/cm3", simframe::SBDM},
    {" 6. pH ................................| ", "pH", "", simframe::SLHW},
    {" 7. Soil Organic Carbon ...............| ", "SOIL ORGANIC CARBON", "%", simframe::SLOC},
    {" 8. Rooting Characteristics ...........| ", "ROOTING CHARACTERISTICS", "rel. [0-1]",
     simframe::SRGF},
    {" 9. Saturated Hydraulic Conductivity...| ", "SAT. HYDRAULIC CONDUCTIVITY", "cm/hr",
     simframe::SSKS},
    // The adsorption coefficient is the further value of the soil file's
    // first layer block.
    {"10. Adsorption Coefficient ............| ", "ADSORPTION COEFFICIENT", "", simframe::SLX1},
    {"11. Total Soil Nitrogen ...............| ", "TOTAL SOIL NITROGEN", "%", simframe::SLNI},
};

// The surface parameters.
struct Surface {
    const char* row;
    const char* item;
    const char* question;
    // A pointer to member, so that one table serves any MiSoil; SESURF binds it to the soil it was
    // given.
    float simframe::MiSoil::*value;
    // The highest value accepted, inclusive. The lower bound is 0 for every row and is itself
    // excluded.
    float most;
};
// Numbered by position like kProperties. SESURF also tests for number 6 to print an extra line, so
// moving the last row means changing that test.
constexpr Surface kSurface[] = {
    {" 1. Soil Albedo ...................] ", "SOIL ALBEDO                 ===>",
     "NEW SOIL ALBEDO ?           --->  ", &simframe::MiSoil::SALB, 1.0f},
    {" 2. Evaporation Limit .............] ", "EVAPORATION LIMIT           ===>",
     "NEW EVAPORATION LIMIT ?     --->  ", &simframe::MiSoil::SLU1, 100.0f},
    {" 3. Runoff Curve Number ...........] ", "RUNOFF CURVE NUMBER         ===>",
     "NEW RUNOFF CURVE NUMBER ?   --->  ", &simframe::MiSoil::SLRO, 250.0f},
    {" 4. Drainage Rate .................] ", "DRAINAGE RATE               ===>",
     "NEW DRAINAGE RATE ?         --->  ", &simframe::MiSoil::SLDR, 100.0f},
    {" 5. Mineralization Factor .........] ", "MINERALIZATION FACTOR       ===>",
     "NEW MINERALIZATION FACTOR ? --->  ", &simframe::MiSoil::SLNF, 1.0f},
    // The prompt says 0 to 1, the factor may reach 2.
    {" 6. Growth Reduction/Fertility Fac.] ", "FERTILITY FACTOR            ===>",
     "NEW FERTILITY FACTOR ?      --->  ", &simframe::MiSoil::SLPF, 2.0f},
};

// substr stops at the end of a short text, so a text shorter than start compares unequal instead
// of failing.
bool beginsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

}  // namespace

std::vector<std::string_view> soilMenuKeys() {
    return {kSESOIL, kSEDLYR, kSEPROF, kSEPLYR, kSESURF};
}

LayerArray soilLayers(const simframe::MiSoil& soil, SoilProp prop) {
    // Starts at zero, so elements past the soil's last layer read as 0.
    LayerArray v{};
    for (size_t l = 0; l < soil.layers.size() && l < v.size(); ++l) v[l] = soil.layers[l].props[prop];
    return v;
}

void storeSoilLayers(simframe::MiSoil& soil, SoilProp prop, const LayerArray& values) {
    // The length of soil.layers bounds the copy: no layer is added, and array elements beyond the
    // existing layers are dropped.
    for (size_t l = 0; l < soil.layers.size() && l < values.size(); ++l) {
        soil.layers[l].props[prop] = values[l];
    }
}

// ---------------------------------------------------------------------------
// The layer editors.

void SEDLYR(Console& con, char RNMODE, LayerArray& LAYTHK, int32_t& NLAYR, LayerArray& LAYBOT,
            float depth) {
    std::ostream& out = con.out();
    const bool shown = RNMODE == 'I';
    // The bottoms are the source on entry, and thicknesses passed in are overwritten. Bottoms 5,
    // 15, 30 give thicknesses 5, 10, 15. Elements past NLAYR are derived too, because the rebuild
    // below sums over the whole array.
    LAYTHK[0] = LAYBOT[0];
    for (size_t l = 1; l < LAYBOT.size(); ++l) LAYTHK[l] = LAYBOT[l] - LAYBOT[l - 1];
    menu::Displays displays(kSEDLYR, kLimit);
    while (true) {
        displays.next();
        if (shown) {
            layerHead(out, "LAYER DEPTH MODIFICATION", 24);
            for (size_t l = 0; l < static_cast<size_t>(layerCount(NLAYR)); ++l) {
                const float top = l == 0 ? 0.0f : LAYBOT[l - 1];
                out << at(5) << I(3, static_cast<int32_t>(l + 1)) << ")  " << F("(F6.2)", top)
                    << " - " << F("(F6.2)", LAYBOT[l]) << "........]  " << F("(F6.2)", LAYTHK[l])
                    << " cm\n";
            }
            selectionPrompt(out);
        }
        const auto layer = chooseLayer(con, shown, NLAYR);
        if (!layer) return;
        if (*layer == 0) continue;
        const size_t l = static_cast<size_t>(*layer - 1);
        if (shown) {
            out << "\n"
                << at(10) << "CURRENT DEPTH FOR LAYER " << I(2, *layer) << " ===> "
                << F("(F6.2)", LAYTHK[l]) << " cm\n"
                << at(10) << "NEW DEPTH ?                    --->  ";
        }
        const menu::Number t = menu::number(con.answer());
        // Comes before the flag test, so an answer whose value is 0 or less keeps the layer
        // without a message, flagged or not.
        if (t.value <= 0) continue;
        if (t.flag > 0 || t.value > kMaxThickness) {
            if (shown) out << at(11) << "ERROR! Please reenter layer depth\n";
            continue;
        }
        LAYTHK[l] = t.value;
        // The bottoms again from the top; the layers reach the profile's
        // depth.
        LAYBOT[0] = LAYTHK[0];
        // A profile of one layer stays one layer: only its bottom moves, and depth is not
        // consulted.
        if (NLAYR > 1) {
            // Stands if no bottom reaches depth. Example with depth 60 and bottoms 5, 15, 30, 60:
            // setting layer 2 to 40 cm gives 5, 45, 60, 90, so layer 3 is the first to reach 60
            // and NLAYR falls from 4 to 3.
            NLAYR = simframe::kMaxLayers;
            bool reached = LAYBOT[0] >= depth;
            if (reached) NLAYR = 1;
            // Runs on after depth is reached, so that bottoms below NLAYR still agree with their
            // thicknesses. A later, thinner layer can then bring those layers back into the
            // profile. The last layer's bottom is not cut to depth and may lie below it.
            for (size_t k = 1; k < LAYBOT.size(); ++k) {
                LAYBOT[k] = LAYBOT[k - 1] + LAYTHK[k];
                if (!reached && LAYBOT[k] >= depth) {
                    NLAYR = static_cast<int32_t>(k + 1);
                    reached = true;
                }
            }
        }
    }
}

void SEPLYR(Console& con, char RNMODE, const LayerArray& LAYTHK, int32_t NLAYR,
            const LayerArray& LAYBOT, LayerArray& values, std::string_view title,
            std::string_view unit) {
    (void)LAYTHK;
    std::ostream& out = con.out();
    const bool shown = RNMODE == 'I';
    // Fixed widths keep the unit column and the 30-character underline aligned whatever the
    // property.
    const std::string title30 = pad(title, 30), unit10 = pad(unit, 10);
    menu::Displays displays(kSEPLYR, kLimit);
    while (true) {
        displays.next();
        if (shown) {
            layerHead(out, title30, 30);
            for (size_t l = 0; l < static_cast<size_t>(layerCount(NLAYR)); ++l) {
                const float top = l == 0 ? 0.0f : LAYBOT[l - 1];
                out << at(5) << I(3, static_cast<int32_t>(l + 1)) << ")  " << F("(F4.0)", top)
                    << " - " << F("(F4.0)", LAYBOT[l]) << " cm ........]  "
                    << F("(F10.4)", values[l]) << "  " << unit10 << "\n";
            }
            selectionPrompt(out);
        }
        const auto layer = chooseLayer(con, shown, NLAYR);
        if (!layer) return;
        if (*layer == 0) continue;
        // A reference into the caller's array: the assignments below change values directly, but
        // the state sees them only once the caller stores the array.
        float& current = values[static_cast<size_t>(*layer - 1)];
        if (shown) {
            out << "\n"
                << at(10) << "CURRENT VALUE FOR LAYER " << I(2, *layer) << " ===> "
                << F("(F10.4)", current) << " " << unit10 << "\n"
                << at(10) << "NEW VALUE ?" << std::string(16, ' ') << "--->"
                << std::string(6, ' ');
        }
        const menu::Number n = menu::number(con.answer());
        if (n.value < 0) continue;
        // Only a number read whole is stored ("5x" is not).
        const bool readable = n.flag <= 0;
        // A current 0 gives no scale to judge the answer by, so the proportion test is passed over
        // and any readable positive number is taken.
        if (current == 0 && n.value > 0 && readable) {
            current = n.value;
            continue;
        }
        if (current == 0 && readable) continue;
        // With a current value of 0.25, answers from 0.00025 to 250 pass, and so does 0. A
        // negative current value has no proportion test, so any readable answer from 0 up replaces
        // it.
        const bool outOfProportion =
            current > 0 && (n.value > 1000.0f * current ||
                            (n.value != 0 && n.value < current / 1000.0f));
        if (!readable || outOfProportion) {
            if (shown) out << at(11) << "ERROR! Please reenter value\n";
            continue;
        }
        current = n.value;
    }
}

void SEPROF(Console& con, ExpState& s) {
    menu::NumberedMenu m;
    m.key = std::string(kSEPROF);
    m.limit = kLimit;
    for (const Property& p : kProperties) {
        // The distance from the table's start gives the row number; the loop must therefore run
        // over kProperties itself, not over a copy.
        const int32_t number = static_cast<int32_t>(&p - kProperties) + 1;
        // Capturing p by reference is sound because it refers to an element of the static table,
        // which outlives the menu.
        m.rows.push_back({number, p.row, {}, [&con, &s, &p] {
                              // Initial water is not among the soil's layer properties but part of
                              // the initial conditions, so it has its own load and store pair. The
                              // other properties go through soilLayers and storeSoilLayers.
                              if (p.prop < 0) {
                                  InitialLayers ic = initialLayers(s);
                                  SEPLYR(con, s.RNMODE, s.LAYTHK, s.NLAYR, s.LAYBOT, ic.SH2O,
                                         p.title, p.unit);
                                  storeInitialLayers(s, ic);
                              } else {
                                  const auto prop = static_cast<SoilProp>(p.prop);
                                  LayerArray v = soilLayers(s.soil, prop);
                                  SEPLYR(con, s.RNMODE, s.LAYTHK, s.NLAYR, s.LAYBOT, v, p.title,
                                         p.unit);
                                  // Stores once, after SEPLYR returns, so all layers edited in one
                                  // visit reach the soil together.
                                  storeSoilLayers(s.soil, prop, v);
                              }
                              return Next::again;
                          }});
    }
    // The rows are read through the reference at each drawing; m must stay alive until menu::run
    // returns, as it does here.
    m.draw = [&m](std::ostream& out) {
        CLRSCR(out);
        out << "\n\n"
            << at(10) << "SOIL PROFILE MODIFICATION\n"
            << menu::underline(10, 25) << "\n\n"
            << at(6) << " 0. Return to Main Menu \n\n";
        menu::writeRows(out, 6, m.rows);
        selectionPrompt(out);
    };
    menu::run(con, s.RNMODE, m);
}

void SESURF(Console& con, char RNMODE, simframe::MiSoil& soil) {
    std::ostream& out = con.out();
    menu::NumberedMenu m;
    m.key = std::string(kSESURF);
    m.limit = kLimit;
    for (const Surface& p : kSurface) {
        const int32_t number = static_cast<int32_t>(&p - kSurface) + 1;
        // Points into the caller's soil, so the row display and the edit use the same field and an
        // accepted value takes effect at once, without a store step.
        float* value = &(soil.*p.value);
        const Surface* item = &p;
        // The current value is given as a function, not as text, so a drawing after an edit shows
        // the new number.
        m.rows.push_back({number, p.row, [value] { return F("(F6.3)", *value); },
                          [&con, &out, RNMODE, value, item, number] {
                              if (RNMODE == 'I') {
                                  out << "\n\n"
                                      << at(10) << item->item << " " << F("(F6.3)", *value)
                                      << "\n";
                                  if (number == 6) {
                                      out << at(10) << "[RELATIVE - VALUE BETWEEN 0 and 1 ]\n";
                                  }
                                  out << at(10) << item->question;
                              }
                              const float most = item->most;
                              // Albedo, for example, takes 1.0 but neither 0 nor 1.2. When
                              // menu::value yields nothing, the old value stays.
                              if (const auto v = menu::value(
                                      con, [most](float x) { return x > 0 && x <= most; })) {
                                  *value = *v;
                              }
                              return Next::again;
                          }});
    }
    m.draw = [&m](std::ostream& o) {
        CLRSCR(o);
        o << at(10) << "SOIL SURFACE PARAMETERS\n"
          << menu::underline(10, 23) << "\n\n"
          << at(6) << " 0. Return to Previous Menu \n\n";
        menu::writeRows(o, 6, m.rows);
        o << "\n\n" << at(10) << "SELECTION (#) ? [ Default = 0 ] ---> ";
    };
    menu::run(con, RNMODE, m);
}

// ---------------------------------------------------------------------------
// The soil menu.

void SESOIL(Console& con, ExpState& s) {
    std::ostream& out = con.out();
    FileRef& file = s.soilFile;
    // Taken as true on entry; only a change of file name or path tests it again. It decides which
    // notice the menu draws.
    bool exists = true;
    // Padding to three characters makes a bare "-9" match while an identifier such as "-99" does
    // not.
    const auto noSoil = [](std::string_view id) { return beginsWith(pad(id, 3), "-9 "); };
    // The code of the alternative soil file: the first two characters of the
    // profile's identifier (of the alternative file's name while no profile
    // is in use).
    std::string SOLPFX = pad(s.field.ID_SOIL, 2).substr(0, 2);
    if (noSoil(s.field.ID_SOIL)) SOLPFX = pad(file.name, 2).substr(0, 2);

    // Every profile read goes through here, so that the field's texture follows the profile in
    // use. SOLPFX is renewed only when a profile was found; after a failed choice the last prefix
    // remains, and option 2 can still build the alternative file's name. keepLayers is true only
    // after the thickness editor.
    const auto readProfile = [&](int32_t SELSW, bool keepLayers) {
        IPSOIL(con, s.RNMODE, file, SELSW, s.options.WATER, s.field.ID_SOIL, s.NLAYR, s.LAYBOT,
               s.LAYTHK, s.soil, keepLayers);
        if (noSoil(s.field.ID_SOIL)) {
            s.field.SLTX = pad("-9", 5);
        } else {
            s.field.SLTX = s.soil.texture;
            SOLPFX = pad(s.field.ID_SOIL, 2).substr(0, 2);
        }
    };
    // The same profile from the file and directory now named, or no soil.
    const auto fromNewPlace = [&] {
        // Tested before IPSOIL is called. If the file is missing, only the identifier and texture
        // are set to "-9"; s.soil and the layer arrays keep the previous profile's values.
        exists = dos::fileExists(joinPath(file));
        if (exists) {
            readProfile(0, false);
        } else {
            s.field.ID_SOIL = pad("-9", 10);
            s.field.SLTX = pad("-9", 5);
        }
    };

    menu::NumberedMenu m;
    m.key = std::string(kSESOIL);
    m.limit = kLimit;
    m.rows = {
        {1, " 1. Soil Profile Selection ............[ ",
         [&] { return pad(s.field.ID_SOIL, 10) + " - " + pad(s.field.SLTX, 5); },
         [&] {
             // Must come first: the water set below is the upper limit of the profile just read.
             readProfile(s.SELSW, false);
             // A new profile starts at the drained upper limit; a layer
             // without nitrogen takes the layer above's.
             InitialLayers ic = initialLayers(s);
             ic.SH2O = soilLayers(s.soil, simframe::SDUL);
             // Runs downward so that a value passes through several empty layers: nitrate 5, 0, 0,
             // 2 becomes 5, 5, 5, 2. A first layer of 0 has nothing above it and stays 0.
             for (size_t l = 1; l < ic.SNO3.size(); ++l) {
                 if (ic.SNO3[l] == 0) ic.SNO3[l] = ic.SNO3[l - 1];
                 if (ic.SNH4[l] == 0) ic.SNH4[l] = ic.SNH4[l - 1];
             }
             storeInitialLayers(s, ic);
             // Called after the store, because SEINIT works on the state and not on the local copy
             // ic.
             SEINIT(con, s, 'Y');
             return Next::again;
         }},
        {2, " 2. Soil Profile File .................[ ", [&] { return pad(file.name, 12); },
         [&] {
             const std::string name = pad(file.name, 12);
             // Switches between the two files: with prefix "IB", "SOIL.SOL" becomes "IB.SOL", and
             // choosing the option again brings back "SOIL.SOL". "SOIL" is tested first because a
             // prefix "SO" would match the general file as well. A name that fits neither case is
             // kept, but the file is still checked and read again.
             if (beginsWith(name, "SOIL")) {
                 file.name = SOLPFX + ".SOL";
             } else if (name.substr(0, 2) == SOLPFX) {
                 file.name = simframe::rtrim("SOIL.SOL" + name.substr(8));
             }
             fromNewPlace();
             return Next::again;
         }},
        {3, " 3. Soil Profile Path .................[ ", [&] { return pad(file.path, 30); },
         [&] {
             if (s.RNMODE == 'I') {
                 out << "\n\n"
                     << at(10) << "Please enter a soil path name using the following\n"
                     << at(10) << "format :       [ " << pad(file.path, 50) << " ] \n"
                     << at(10) << "SELECTION ? ===> ";
             }
             std::string dir = pad(con.answer(), 80);
             const size_t blank = dir.find(' ');
             // Ends the directory with a separator at the first blank of the padded answer:
             // "C:\SOIL" becomes "C:\SOIL\", and a path already ending in one is left alone. An
             // empty answer has its blank at position 0, gets no separator and makes the path
             // empty.
             if (blank != std::string::npos && blank > 0 && dir[blank - 1] != '\\') {
                 dir[blank] = '\\';
             }
             file.path = simframe::rtrim(dir);
             fromNewPlace();
             return Next::again;
         }},
        {4, " 4. Soil Profile Layer Thickness ......| ", {},
         [&] {
             // Fixed before SEDLYR runs, since the editor changes the bottoms and NLAYR. Without a
             // positive soil depth the bottom of the last layer serves; the max keeps the index at
             // 0 when there are no layers.
             const float depth = s.soil.depth > 0
                                     ? s.soil.depth
                                     : s.LAYBOT[static_cast<size_t>(
                                           std::max(layerCount(s.NLAYR), 1) - 1)];
             SEDLYR(con, s.RNMODE, s.LAYTHK, s.NLAYR, s.LAYBOT, depth);
             // Every layer property anew for the changed layers.
             readProfile(0, true);
             // Follows the profile read because both calls take the soil, bottoms and layer count
             // it leaves. This happens on each return from SEDLYR, even if no thickness was
             // changed.
             IPSLIN(s.FILEX, s.levels[kIC], s.NLAYR, s.soil, s.field.ID_SOIL, s.LAYBOT,
                    s.options.WATER, s.options.NITRO, s.initial);
             IPSLAN(s.FILEX, s.levels[kSA], s.field.ID_SOIL, s.LAYBOT, s.NLAYR, s.soil);
             return Next::again;
         }},
        {5, " 5. Soil Profile Parameters ...........| ", {},
         [&] {
             SEPROF(con, s);
             return Next::again;
         }},
        {6, " 6. Soil Surface Parameters ...........| ", {},
         [&] {
             SESURF(con, s.RNMODE, s.soil);
             return Next::again;
         }},
    };
    m.draw = [&](std::ostream& o) {
        CLRSCR(o);
        o << "\n\n"
          << at(10) << "SOIL PROFILE SELECTION AND MODIFICATION\n"
          << menu::underline(10, 39) << "\n\n"
          << at(6) << " 0. Return to Main Menu \n\n";
        menu::writeRows(o, 6, m.rows);
        o << "\n";
        // Padded so that taking eight characters works for short names too; the standard-file test
        // below looks at those eight alone.
        const std::string name = pad(file.name, 12);
        // A missing file takes precedence, so the note on a non-standard file appears only for one
        // taken to exist.
        if (!exists) {
            o << "\n"
              << at(10) << "File " << name << " does not exist.\n"
              << at(10) << "Please select another file.\n";
        } else if (name.substr(0, 8) != "SOIL.SOL") {
            o << at(10) << "The NON-STANDARD Soil File " << name << " is selected.\n"
              << at(10) << "You might have to select another soil profile [Option 1].\n";
        }
        selectionPrompt(o);
    };
    menu::run(con, s.RNMODE, m);
}

}  // namespace input
