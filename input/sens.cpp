/*
 * Drives the interactive change of a run's settings before it is simulated. SENS shows the main
 * menu and sends each choice to a submenu; all of them work on the one shared ExpState, and the
 * main menu derives its status texts from it again before each display. SETIME, SESIM and SEFREQ
 * handle timing, methods and output, and the SW menus each set a few letters for them. DATEC moves
 * the calendar dates when another weather file brings another year. Switches that depend on each
 * other, such as nitrogen on water, are adjusted where a choice is made, so a new path to such a
 * switch has to do the same.
 */
#include "input/sens.hpp"

#include <cmath>
#include <optional>

#include "dos/dos.hpp"
#include "fortio/fortio.hpp"
#include "fortio/units.hpp"
#include "input/codes.hpp"
#include "input/crops.hpp"
#include "input/cultivars.hpp"
#include "input/fertilizer.hpp"
#include "input/harvest.hpp"
#include "input/ipexp.hpp"
#include "input/ipsoil.hpp"
#include "input/irrigation.hpp"
#include "input/menu.hpp"
#include "input/planting.hpp"
#include "input/residue.hpp"
#include "input/seinit.hpp"
#include "input/sesoil.hpp"
#include "input/sewth.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/lines.hpp"
#include "simframe/core/small.hpp"

namespace input {

using menu::at;
using menu::Next;
using menu::pad;
using menu::Row;
using menu::underline;
using simframe::CLRSCR;
using simframe::ERRSTP;

namespace {

// The keys of the menus' display limits.
constexpr std::string_view kSENS = "SENS", kSETIME = "SETIME", kSESIM = "SESIM", kSEFREQ = "SEFREQ",
                           kSWWATB = "SWWATB", kSENIT = "SENIT", kSWWTH = "SWWTH",
                           kSWINSC = "SWINSC", kSWPHOT = "SWPHOT", kSWEVAP = "SWEVAP",
                           kSWSOM = "SWSOM", kSWFIX = "SWFIX";

// Used by DATEC on a unit table of its own, which is gone when the function returns.
constexpr int kWeatherUnit = 11;

std::string blanks(size_t n) {
    return std::string(n, ' ');
}

using menu::I;
using menu::toggle;

// Month abbreviation and day of month of a YYDDD date; a date outside its
// year leaves them as they were.
void monthAndDay(int32_t date, std::string& month, int32_t& day) {
    // The caller's texts are used again at each display, so for a date without a valid day they
    // keep what was shown before.
    int32_t year = 0, doy = 0;
    simframe::YDSPLT(date, year, doy);
    if (doy >= 1) simframe::DOYMON(doy, year, month, day);
}

// The directory part of a full name: the path up to its first blank.
std::string pathPart(std::string_view path) {
    // The padding gives a short path a blank to stop at, and an empty path yields an empty result.
    // The path is cut at its first blank wherever that stands, so a directory name cannot contain
    // one.
    const std::string p = pad(path, 80);
    const size_t blank = p.find(' ');
    return p.substr(0, blank);
}

// The texts of the main menu for the switches of the run.
void statusTexts(ExpState& s) {
    // Run before each display of the main menu. A letter without a case of its own leaves the
    // weather, initial and harvest texts as they were, so these fields can carry a text over from
    // earlier.
    SensTexts& t = s.sensTexts;
    const auto& o = s.options;
    const auto& m = s.management;
    switch (s.methods.WTHER) {
        case 'M':
            t.weather = "OBSERVED   DATA";
            break;
        case 'G':
            t.weather = "EXT. SIMUL.    ";
            break;
        case 'S':
            t.weather = "INT. GENER.    ";
            break;
        default:
            break;
    }
    t.pest = o.DISES == 'Y' ? "PEST & DISEASE INTERACTION SIMULATED    "
                            : "PEST & DISEASE INTERACTION NOT SIMULATED";
    if (s.methods.INCON == 'M') t.initial = "AS REPORTED    ";
    if (s.methods.INCON == 'S') t.initial = "PREVIOUS RUN   ";
    if (const auto text = harvestText(m.HARVS)) t.harvest = *text;
    if (o.WATER == 'N') {
        t.water = pad("NO WATER BALANCE SIMULATION", 30);
    } else {
        // An irrigation letter without a case gives 30 blanks, not the previous text, because this
        // starts out empty.
        const char* w = "";
        switch (m.IRRIG) {
            case 'A':
                w = "AUTOMATIC IRRIGAT-REFILL PROF";
                break;
            case 'F':
                w = "AUTOMATIC IRRIGAT-FIXED AMOUNT";
                break;
            case 'N':
                w = "RAINFED";
                break;
            case 'P':
                w = "FIELD SCHEDULE & AUT REFILL PR";
                break;
            case 'R':
                w = "ON REPORTED DATE(S)";
                break;
            case 'D':
                w = "ON REPORTED DAP";
                break;
            case 'W':
                w = "FIELD SCHEDULE & AUT. FIXED AM";
                break;
            default:
                break;
        }
        t.water = pad(w, 30);
    }
    // Nitrogen and residue follow the nitrogen balance switch first.
    const auto byManagement = [&](char sw, const char* automatic, const char* none) {
        // The balance switch comes before the management letter: with nitrogen off, even a field
        // schedule is shown as not simulated. Letters A and F share the automatic text, and an
        // unknown letter gives 25 blanks.
        if (o.NITRO != 'Y') return pad("NO N-BALANCE SIMULATION", 25);
        switch (sw) {
            case 'A':
            case 'F':
                return pad(automatic, 25);
            case 'N':
                return pad(none, 25);
            case 'R':
                return pad("ON REPORTED DATE(S)", 25);
            case 'D':
                return pad("ON REPORTED DAP", 25);
            default:
                return blanks(25);
        }
    };
    t.nitrogen = byManagement(m.FERTI, "AUTOMATIC N-FERTILIZER AP", "NO N-FERTILIZER APPLICAT.");
    // With the nitrogen balance off this text is left alone here.
    if (o.NITRO == 'Y') t.fixation = fixationText(o.SYMBI);
    t.residue = byManagement(m.RESID, "AUTOMATIC RESIDUE APPLIC.", "NO RESIDUE APPLICATION");
}

const char* kIntro[] = {
    "The options which follow relate to the initial",
    "experiment and treatment you selected.  These ",
    "default values allow you to validate the simulation",
    "results.  To evaluate alternative management strategies",
    "or make tactical or strategical decisions, you can",
    "modify or change the default values.",
    "",
    "If you choose not to change any of the default values,",
    "press the ENTER key in response to the questions.",
    "",
};

// A date as month, day and four-digit year.
std::string dateText(int32_t date, const std::string& month, int32_t day) {
    // The part of the date above the last three digits is added to 1900: 82057 gives 82 and so
    // 1982, shown as "FEB 26 1982" with the month and day worked out beforehand. A year part of
    // 103 would give 2003.
    return month + " " + I(2, day) + " " + I(4, date / 1000 + 1900);
}

}  // namespace

std::string fixationText(char SYMBI) {
    // Each text is 15 characters long, so the column keeps its width. Any letter besides Y, N and
    // U gets the last text.
    switch (SYMBI) {
        case 'Y':
            return "N-FIX SIMULAT. ";
        case 'N':
            return "NO N-FIX SIMUL.";
        case 'U':
            return "UNLIMITED N-FIX";
        default:
            return "N-FIX NON LIMIT";
    }
}

std::vector<std::string_view> menuKeys() {
    // The views refer to constant names, so they stay valid after the function returns. A menu
    // added to this file has to be entered here by hand; the other menus report their keys through
    // the functions called below.
    std::vector<std::string_view> keys = {kSENS,  kSETIME, kSESIM,  kSEFREQ, kSWWATB, kSENIT,
                                          kSWWTH, kSWINSC, kSWPHOT, kSWEVAP, kSWSOM,  kSWFIX};
    for (const auto& more : {plantingMenuKeys(), harvestMenuKeys(), soilMenuKeys(),
                             initialMenuKeys(), weatherMenuKeys(), cropMenuKeys(),
                             cultivarMenuKeys(), fertilizerMenuKeys(), irrigationMenuKeys(),
                             residueMenuKeys()}) {
        keys.insert(keys.end(), more.begin(), more.end());
    }
    return keys;
}

// ---------------------------------------------------------------------------
// The main menu.

void SENS(Console& con, ExpState& s) {
    std::ostream& out = con.out();
    // A negative weather year means that none was set yet. It has to be filled before the menu
    // runs, because DATEC measures its shift from it.
    if (s.WYEAR < 0) s.WYEAR = s.YRSIM;
    // The station is the first four characters of the weather file name; a station already set is
    // kept.
    if (s.WSTAT.empty()) s.WSTAT = pad(s.weatherFile.name, 4);
    s.LSTNAM = "WTH.LST";

    if (s.RUNNO == 1 && s.RNMODE == 'I') {
        CLRSCR(out);
        out << at(21) << "MANAGEMENT / SENSITIVITY ANALYSIS\n" << underline(21, 33) << "\n";
        for (const char* l : kIntro) out << (*l ? at(10) + l : std::string()) << "\n";
        out << at(10) << "Please press < ENTER > to continue    ===> ";
    }
    // The line is read on the first run in every mode, although the text above is printed only in
    // interactive mode. Input prepared for another mode therefore needs a line for it.
    if (s.RUNNO == 1) (void)con.answer();

    // The rows read these by reference, and they are filled before the first display.
    std::string startMonth = "   ", plantMonth = "   ";
    int32_t startDay = 0, plantDay = 0;
    // References and not copies, so the rows show what a submenu has just changed.
    const auto& o = s.options;
    const auto& md = s.methods;
    const auto& op = s.outputs;
    const auto two = [](std::string text) { return "  " + text; };

    std::vector<Row> rows = {
        {1, "  1. Simulation Timing .......",
         [&] { return two(dateText(s.general.SDATE, startMonth, startDay)); },
         [&] {
             SETIME(con, s);
             return Next::again;
         }},
        {2,
         "  2. Crop ....................",
         [&] {
             return two(pad(s.CROPD, 10) + blanks(10) + pad(s.speciesFile.name, 12) + " " +
                        pad(s.cultivarFile.name, 12));
         },
         [&] {
             // A copy is needed because SECROP changes the code in place; a reference would
             // compare equal afterwards.
             const std::string before = s.cultivars.CR;
             SECROP(con, s);
             // Another crop: its cultivar, and the ecotype of the crops
             // that have ecotypes.
             if (s.cultivars.CR != before) {
                 // The cultivar comes first because the ecotype is looked up with the ECONO of the
                 // cultivar record.
                 lookUpCultivar(con, s);
                 if (usesEcotypes(s.cultivars.CR)) {
                     IPECO(con, s.ecotypeFile, s.SELSW, s.RNMODE, s.cultivar.ECONO, s.ECONAM,
                           s.MATGRP);
                 }
             }
             return Next::again;
         }},
        {3,
         "  3. Cultivar ................",
         [&] {
             return two(pad(s.cultivars.CNAME, 16) + blanks(4) + "MAT :" + I(2, s.MATGRP) +
                        blanks(5) + pad(s.ECONAM, 16));
         },
         [&] {
             SEVAR(con, s);
             return Next::again;
         }},
        {4,
         "  4. Weather .................",
         [&] {
             return two(pad(s.WSTAT, 4) + blanks(16) + s.sensTexts.weather.substr(0, 11) + " " +
                        "WMOD:" + s.WMOD);
         },
         [&] {
             // A function and not a stored flag, because the weather method is tested again after
             // SEWTH has run and may have changed by then.
             const auto generated = [&] {
                 return s.methods.WTHER == 'S' || s.methods.WTHER == 'W';
             };
             if (generated()) {
                 SECLI(con, s);
             } else {
                 // Both names are padded to 12 characters before they are compared, so a
                 // difference in trailing blanks does not count as another file.
                 const std::string before = pad(s.weatherFile.name, 12);
                 SEWTH(con, s);
                 s.WSTAT = pad(s.weatherFile.name, 4);
                 // Another daily file moves the experiment to its year.
                 if (!generated() && pad(s.weatherFile.name, 12) != before) DATEC(s);
             }
             // With weather modification on there has to be at least one record to hold it. The
             // new one is dated at the start of simulation; existing records are not touched.
             if (s.WMOD == 'Y' && s.environment.empty()) {
                 s.environment.resize(1);
                 s.environment[0].ODATE = s.general.SDATE;
             }
             return Next::again;
         }},
        {5,
         "  5. Soil ....................",
         [&] { return two(pad(s.field.ID_SOIL, 10) + blanks(10) + pad(s.field.SLTX, 5)); },
         [&] {
             SESOIL(con, s);
             return Next::again;
         }},
        {6, "  6. Initial Conditions ......", [&] { return two(s.sensTexts.initial); },
         [&] {
             // The 'N' keeps out the line that asks to redefine the conditions for a new soil
             // profile.
             SEINIT(con, s, 'N');
             return Next::again;
         }},
        {7,
         "  7. Planting ................",
         [&] {
             return two(dateText(s.planting.PDATE, plantMonth, plantDay) + blanks(9) +
                        "ROW SP:" + fortio::fmt("(F4.0)", s.planting.PLRS) + " " +
                        "PLANTS/m2:" + fortio::fmt("(F6.2)", s.planting.PPOE));
         },
         [&] {
             SEPLT(con, s);
             return Next::again;
         }},
        {8, "  8. Harvest .................", [&] { return two(s.sensTexts.harvest); },
         [&] {
             SEHARV(con, s);
             return Next::again;
         }},
        {9, "  9. Water and Irrigation ....", [&] { return two(s.sensTexts.water); },
         [&] {
             SEIRR(con, s);
             return Next::again;
         }},
        {10,
         " 10. Nitrogen ................",
         [&] { return two(s.sensTexts.nitrogen + blanks(5) + s.sensTexts.fixation); },
         [&] {
             SEFERT(con, s);
             return Next::again;
         }},
        {11, " 11. Phosphorus ..............", [] { return std::string("  N/A"); },
         [&] {
             if (s.RNMODE == 'I') out << "\n" << at(6) << "Option Currently Not Available\n";
             menu::pause(con, s.RNMODE == 'I');
             return Next::again;
         }},
        {12, " 12. Residue .................", [&] { return two(s.sensTexts.residue); },
         [&] {
             SERES(con, s);
             return Next::again;
         }},
        {13, " 13. Pests and Diseases ......", [&] { return two(s.sensTexts.pest); },
         [&] {
             SEPEST(con, s.RNMODE, s.options.DISES, s.outputs.DIOUT);
             return Next::again;
         }},
        {14, " 14. Field ...................", {},
         [&] {
             SEFLD(con, s.RNMODE, s.field);
             return Next::again;
         }},
        {15, " 15. Crop Process Options ....",
         [&] {
             // The hydrology letter is shown only while the water balance is on: WATER 'Y' with
             // HYDRO 'R' gives "H20:R", and WATER 'N' gives "H20:N".
             const char h2o = o.WATER == 'Y' ? md.HYDRO : o.WATER;
             return two(std::string("H20:") + h2o + " NIT:" + o.NITRO + " N-FIX:" + o.SYMBI +
                        " PEST:" + o.DISES + " PHOTO:" + md.PHOTO + " WTH:" + md.WTHER +
                        " ET:" + md.EVAPO);
         },
         [&] {
             SESIM(con, s);
             return Next::again;
         }},
    };
    // Output control is offered on the first run only; on later runs the number 16 has no row.
    if (s.RUNNO == 1) {
        rows.push_back({16, " 16. Output Control ..........",
                        [&] {
                            return two("FREQ:" + I(2, op.FROPT) + " OVV:" + op.OVVEW + " SUM:" +
                                       op.SUMRY + " GROWTH:" + op.GROUT + " H20:" + op.WAOUT +
                                       " NIT:" + op.NIOUT + " PEST:" + op.DIOUT);
                        },
                        [&] {
                            SEFREQ(con, s);
                            // The names depend on FNAME, which the output menu can switch, so they
                            // are worked out again after each visit.
                            s.outputFiles = outputFileNames(s.outputs.FNAME, s.EXPER, s.ECROP);
                            return Next::again;
                        }});
    }
    // An option that moved the planting date changes the inputs the
    // measured data belong to.
    for (Row& r : rows) {
        if (!r.action) continue;
        // The old action is copied into the new one before it is replaced. Captured by reference,
        // the wrapper would end up calling itself without end.
        r.action = [&s, act = r.action] {
            // The date is compared around the whole action, so changes made indirectly count too,
            // such as the shift by DATEC after another weather file was chosen in option 4.
            const int32_t before = s.planting.PDATE;
            const Next next = act();
            if (s.planting.PDATE != before) s.INCHG = 1;
            return next;
        };
    }

    menu::NumberedMenu m;
    m.key = std::string(kSENS);
    m.limit = 50;
    // The rows are copied here, so the wrapping above has to be finished first; later changes to
    // the local list would not reach the menu.
    m.rows = rows;
    // Texts and dates are renewed before drawing, since any option may have changed the values
    // they are made from.
    m.before = [&] {
        statusTexts(s);
        monthAndDay(s.general.SDATE, startMonth, startDay);
        monthAndDay(s.planting.PDATE, plantMonth, plantDay);
    };
    m.draw = [&](std::ostream& o2) {
        CLRSCR(o2);
        o2 << at(6) << "MANAGEMENT / SENSITIVITY ANALYSIS OPTIONS\n"
           << underline(6, 41) << "\n\n"
           << "  0. RETURN TO THE MAIN MENU\n\n";
        menu::writeRows(o2, 1, m.rows);
        o2 << "\n" << at(6) << "SELECTION ?  [Default = 0] ===> ";
    };
    menu::run(con, s.RNMODE, m);

    int32_t doy = 0;
    // Options can move the start of simulation, so the simulation year is taken from the final
    // date on leaving. The day of the year is not needed.
    simframe::YDSPLT(s.general.SDATE, s.YRSIM, doy);
}

// ---------------------------------------------------------------------------
// The date shift to another weather year.

void DATEC(ExpState& s) {
    namespace ioerr = simframe::ioerr;
    // Moves the calendar dates of the experiment by the difference between the year of the weather
    // file and WYEAR. The caller must have stored the new file name and path already, while WYEAR
    // still holds the old year.
    const std::string name = simframe::rtrim(s.weatherFile.name);
    const std::string dir = pathPart(s.weatherFile.path);
    fortio::Units units;
    // Directory and name are joined as they stand, so the stored path must end in a separator. An
    // empty path opens the file in the current directory.
    if (units.open(kWeatherUnit, dir + name, fortio::OpenStatus::Old) != fortio::kOk) {
        ERRSTP("DATEC", ioerr::kOpen, name, 1);
    }
    // Past the section line and the station line to the first daily record.
    int32_t lnum = 0, found = simframe::kLineSection;
    std::string line;
    // The starting value makes the loop run at least once. It ends at the first line that is not a
    // section line, which is the station line and is read past without being used.
    while (found == simframe::kLineSection) {
        found = simframe::NXTLIN(units, kWeatherUnit, lnum, line);
    }
    if (found != simframe::kLineFound) ERRSTP("DATEC", ioerr::kEnd, name, lnum);
    // The next line is the first daily record, the one that carries the year. A file that ends
    // before it is an error.
    if (simframe::NXTLIN(units, kWeatherUnit, lnum, line) != simframe::kLineFound) {
        ERRSTP("DATEC", ioerr::kEnd, name, lnum);
    }
    // The year is the first two characters of the record: a line that begins with 78001 gives 78.
    const auto fileYear = fortio::parseInt(line.substr(0, 2));
    // The code below uses the year without another test, so it relies on ERRSTP not returning.
    if (!fileYear) ERRSTP("DATEC", ioerr::kField, name, lnum);
    units.close(kWeatherUnit);

    // May be negative when the new file is older. From 78 to 82 the shift is 4, and 78166 becomes
    // 82166; the day of the year is kept.
    const int32_t shift = *fileYear - s.WYEAR;
    const auto move = [shift](int32_t& date) {
        int32_t year = 0, doy = 0;
        simframe::YDSPLT(date, year, doy);
        // The date is taken apart and put together again so that the shift is added to the year
        // part and not to the day.
        date = (year + shift) * 1000 + doy;
    };
    move(s.general.SDATE);
    move(s.planting.PDATE);
    move(s.initial.ICDAT);
    const auto& m = s.management;
    // Under management D the schedules hold days after planting, which have no year and follow the
    // planting date by themselves. This holds for irrigation, fertilizer, residue and harvest
    // alike.
    if (m.IRRIG != 'D') {
        for (auto& e : s.irrigation) {
            // Irrigation entries without a positive date are left as they are; a shift would turn
            // a 0 into something that looks like a date.
            if (e.IDATE > 0) move(e.IDATE);
        }
    }
    if (m.FERTI != 'D') {
        for (auto& e : s.fertilizer) move(e.FDATE);
    }
    if (m.RESID != 'D') {
        for (auto& e : s.residue) move(e.RDATE);
    }
    if (m.HARVS != 'D') {
        for (auto& e : s.harvest) move(e.HDATE);
    }
    // Tillage and chemical applications have no days-after-planting form here; they are moved
    // whenever their option is on.
    if (s.options.TILL != 'N') {
        for (auto& e : s.tillage) move(e.TDATE);
    }
    if (s.options.CHEM != 'N') {
        for (auto& e : s.chemical) move(e.CDATE);
    }
    // The automatic harvest and planting dates are moved whatever the management, so they fit if
    // an automatic method is chosen later.
    move(s.autoHarv.HLAST);
    move(s.autoPlant.PFIRST);
    move(s.autoPlant.PLAST);
    // Set last, so that another call with the same file finds a shift of 0 and changes nothing.
    s.WYEAR = *fileYear;
}

// ---------------------------------------------------------------------------
// The timing menu.

void SETIME(Console& con, ExpState& s) {
    std::ostream& out = con.out();
    auto& g = s.general;
    SensTexts& t = s.sensTexts;
    if (s.methods.INCON == 'M') t.initial = "AS REPORTED    ";
    if (s.methods.INCON == 'S') t.initial = "PREVIOUS RUN   ";
    // The end date is local to this menu and starts empty at each visit, even if a harvest date
    // was set through it before. `tried` remembers the last year asked for and is compared with
    // WYEAR when the menu is drawn.
    int32_t endDate = 0, endYear = 0, tried = s.WYEAR;
    int32_t startYear = 0, startDoy = 0, endDay = -9;
    std::string startMonth = "   ", endMonth = "   ";
    int32_t startDay = 0;
    const auto shown = [&] { return s.RNMODE == 'I'; };

    menu::NumberedMenu m;
    m.key = std::string(kSETIME);
    m.before = [&] {
        // The year and day are taken from SDATE again before each display, so options 1 and 2 each
        // build on the latest value of the other.
        simframe::YDSPLT(g.SDATE, startYear, startDoy);
        simframe::DOYMON(startDoy, startYear, startMonth, startDay);
        // Until an end date is given the row shows a blank month and the day -9.
        if (endDate > 0) {
            monthAndDay(endDate, endMonth, endDay);
        } else {
            endMonth = "   ";
            endDay = -9;
        }
    };
    m.rows = {
        {1, " 1. Start of Simulation Date ...........] ",
         [&] { return startMonth + " " + I(2, startDay); },
         [&] {
             if (shown()) {
                 out << "\n"
                     << at(10) << "SELECTED SIMULATION INITIATION DATE ===> " << startMonth << " "
                     << I(2, startDay) << "\n"
                     << at(10) << "NEW DATE ? (Ex. JUN 15)             ---> ";
             }
             // The year is passed because the day of the year depends on leap years. With the year
             // 82, JUN 15 is day 166 and the date becomes 82166. An answer that gives no day
             // leaves the date as it is.
             if (const auto doy = menu::monthDay(con, startYear)) {
                 startDoy = *doy;
                 g.SDATE = startYear * 1000 + startDoy;
             }
             return Next::again;
         }},
        {2, " 2. Year of Simulation .................]", [&] { return "   19" + I(2, s.WYEAR); },
         [&] {
             if (shown()) {
                 out << "\n"
                     << at(10) << "CURRENT SIMULATION YEAR          ===>"
                     << "19" << I(2, s.WYEAR) << "\n"
                     << at(10) << "NEW SIMULATION YEAR ?            ---> ";
             }
             const auto y = menu::year(con);
             if (!y) return Next::again;
             // The weather file of that year, here or in the weather directory.
             std::string name = pad(s.weatherFile.name, 12);
             // Characters five and six of the name hold the two-digit year: ABCD7801.WTH with the
             // year 82 becomes ABCD8201.WTH. The padding makes sure that these positions exist
             // even in a short name.
             name.replace(4, 2, fortio::fmt("(I2.2)", *y));
             const std::string file = simframe::rtrim(name);
             const std::string dir = pathPart(s.weatherFile.path);
             const bool exists =
                 dos::fileExists(file) || (!dir.empty() && dos::fileExists(dir + file));
             // Recorded whether or not the file was found. If it was not, WYEAR stays behind and
             // the two differ, which brings up the notice at the next display.
             tried = *y;
             if (exists) {
                 s.WYEAR = *y;
                 s.weatherFile.name = file;
                 // The day of the year is kept and only the year changes. The planting date is not
                 // moved here; if the start now lies after it, the notice below says so.
                 g.SDATE = s.WYEAR * 1000 + startDoy;
             }
             return Next::again;
         }},
        {3, " 3. End of Simulation Date .............] ",
         [&] { return endMonth + " " + I(2, endDay); },
         [&] {
             if (shown()) {
                 out << "\n"
                     << at(10) << "SELECTED END OF SIMULATION DATE     ===> " << endMonth << " "
                     << I(2, endDay) << "\n"
                     << at(10) << "NEW DATE ? (Ex. JUN 15)             ---> ";
             }
             // The answer is kept because it is read twice: here only to see whether it is a date
             // at all, and again once the year is known. A line that is not a date ends the option
             // before the year is asked.
             const std::string typed = con.answer();
             bool readable = false;
             (void)menu::monthDay(typed, 0, &readable);
             if (!readable) return Next::again;
             // The first time, the weather year is offered; later the year given last is offered
             // again.
             if (endYear == 0) endYear = s.WYEAR;
             if (shown()) {
                 out << "\n"
                     << at(10) << "CURRENT END OF SIMULATION YEAR   ===>"
                     << "19" << I(2, endYear) << "\n"
                     << at(10) << "NEW END OF SIMULATION YEAR       ---> ";
             }
             if (const auto y = menu::year(con)) endYear = *y;
             // Now the real year decides the day: DEC 31 is day 366 in 80 and day 365 in 81. If
             // the answer is no date in that year, an earlier end date stays in force.
             if (const auto doy = menu::monthDay(typed, endYear)) endDate = endYear * 1000 + *doy;
             if (endDate > 0) {
                 // The state keeps the end of simulation as the date of the first harvest event.
                 // The harvest management is set to reported dates, as under another method this
                 // date would not be read as a calendar date.
                 firstHarvest(s.harvest).HDATE = endDate;
                 s.management.HARVS = 'R';
             }
             return Next::again;
         }},
        {4, " 4. Number of Years to Be Simulated ....] ", [&] { return I(6, g.NYERS); },
         [&] {
             if (shown()) {
                 out << "\n"
                     << at(10) << "CURRENT NUMBER OF YEARS          ===>" << I(4, g.NYERS) << "\n"
                     << at(10) << "NEW NUMBER OF YEARS ?            --->" << blanks(4);
             }
             // Values above 0 and up to 99 are accepted; anything else leaves the number of years
             // unchanged.
             const auto n = menu::value(con, [](float v) { return v > 0 && v <= 99; });
             if (n) g.NYERS = menu::whole(*n);
             return Next::again;
         }},
        {5, " 5. Initial Conditions .................] ", [&] { return t.initial; },
         [&] {
             SWINSC(con, s.RNMODE, s.methods.INCON);
             return Next::again;
         }},
    };
    m.draw = [&](std::ostream& o) {
        CLRSCR(o);
        o << at(10) << "SIMULATION TIMING AND CONTROL\n"
          << underline(10, 29) << "\n\n"
          << at(6) << " 0. Return to Main Menu \n\n";
        menu::writeRows(o, 6, m.rows);
        const auto notice = [&](const char* a, const char* b) {
            o << "\n" << at(10) << a << "\n" << at(10) << b << "\n";
        };
        // Differs only after a request for a year without a weather file, and goes away once a
        // year is accepted.
        if (s.WYEAR != tried) {
            notice("You selected a year for which no weather file exists !",
                   "Please reselect simulation year");
        }
        if (g.NYERS > 1) {
            notice("You selected more than one year of simulation.",
                   "Verify that weather data exist for all these years.");
        }
        // Only a warning; the dates are left for the user to put right.
        if (g.SDATE > s.planting.PDATE) {
            notice("Start of simulation date is after planting date.",
                   "Modify start of simulation or simulation will terminate!");
        }
        o << "\n\n" << at(6) << "SELECTION (#) ? [ Default = 0 ] ---> ";
    };
    menu::run(con, s.RNMODE, m);
}

// ---------------------------------------------------------------------------
// The simulation control menu.

namespace {

// The weather directory of a daily or climate file that is not in the
// current directory, from the profile, when none is set.
void weatherDirectory(ExpState& s, std::string_view key) {
    // A path that is already set is never replaced. SWWTH empties it, and this is what makes the
    // lookup in the profile take place after a weather method was chosen.
    if (dos::fileExists(s.weatherFile.name) || !pathPart(s.weatherFile.path).empty()) return;
    s.weatherFile.path = simframe::rtrim(simframe::PATH(key, s.profileFile, 1));
}

}  // namespace

void SESIM(Console& con, ExpState& s) {
    std::ostream& out = con.out();
    auto& o = s.options;
    auto& md = s.methods;
    // Blank at first; a letter that has no text below leaves its field unchanged.
    std::string water = blanks(17), weather = blanks(15), initial = blanks(15), photo = blanks(15),
                evapo = blanks(16), som = blanks(10);
    // Refers to the text that the main menu shows as well, so a change made here appears there.
    std::string& fixation = s.sensTexts.fixation;
    // The zonal energy balance computes the leaves' temperatures, which
    // only the leaf-level photosynthesis gives it: a choice that breaks
    // the pair is put right, and the menu says so once.
    std::string zonalNotice;
    // Called after both the photosynthesis and the evaporation choice, so the order does not
    // matter: taking Z while PHOTO is C sets it to L, and going back to C while Z is active sets
    // it to L again.
    const auto zonalNeedsLeaf = [&] {
        if (md.EVAPO != 'Z' || md.PHOTO == 'L') return;
        md.PHOTO = 'L';
        zonalNotice = "The Leaf Photosynthesis Method is now set for the Zonal Energy Balance.";
    };

    menu::NumberedMenu m;
    m.key = std::string(kSESIM);
    // Turns the letters into words before each display; the rows only refer to these strings.
    m.before = [&] {
        if (o.WATER == 'Y' && md.HYDRO == 'R') water = "ROUTING HYDROLOGY";
        if (o.WATER == 'Y' && md.HYDRO == 'A') water = pad("ADAPT HYDROLOGY", 17);
        if (o.WATER != 'Y') water = pad("NO WATER BALANCE", 17);
        fixation = o.NITRO == 'Y' ? fixationText(o.SYMBI) : blanks(15);
        switch (md.WTHER) {
            case 'M':
                weather = pad("OBSERVED DATA", 15);
                break;
            case 'G':
                weather = pad("SIMULATED DATA", 15);
                break;
            case 'S':
            case 'W':
                weather = "INTERNALLY SIM.";
                break;
            default:
                break;
        }
        if (md.INCON == 'M') initial = pad("AS REPORTED", 15);
        if (md.INCON == 'S') initial = pad("PREVIOUS RUN", 15);
        if (md.PHOTO == 'C') photo = pad("CANOPY PHOT", 15);
        if (md.PHOTO == 'L') photo = "LEAF LEVEL PHOT";
        if (md.EVAPO == 'P') evapo = pad("FAO-PENMAN", 16);
        if (md.EVAPO == 'R') evapo = "PRIESTLEY-TAYLOR";
        if (md.EVAPO == 'Z') evapo = "ZONAL ENERGY BAL";
        if (md.SOMDY == 'U') som = pad("ONE POOL", 10);
        if (md.SOMDY == 'D') som = pad("TWO POOL", 10);
        if (md.SOMDY == 'T') som = "THREE POOL";
    };
    // These helpers keep a reference to their argument, so they must be given a variable that
    // outlives the menu and never a temporary.
    const auto letter = [](const char& c) { return [&c] { return std::string(1, c); }; };
    const auto text = [](const std::string& t) { return [&t] { return t; }; };
    m.rows = {
        {1, " 1. Water Balance Simulation .................] ", text(water),
         [&] {
             SWWATB(con, s.RNMODE, md.HYDRO, o.WATER, o.NITRO, md.NSWIT);
             return Next::again;
         }},
        {2, " 2. Nitrogen Balance Simulation ..............] ", letter(o.NITRO),
         [&] {
             // NITRO and NSWIT are changed together so that they cannot contradict each other.
             // Turning nitrogen on also turns water on, which it needs; turning it off leaves the
             // water balance as it is.
             if (o.NITRO == 'Y') {
                 o.NITRO = 'N';
                 md.NSWIT = 0;
             } else {
                 o.NITRO = 'Y';
                 md.NSWIT = 1;
                 o.WATER = 'Y';
             }
             // For this crop the detailed nitrogen menu follows at once and can override the
             // letter and number just set.
             if (s.cultivars.CR == "RI") SENIT(con, s.RNMODE, o.NITRO, md.NSWIT);
             return Next::again;
         }},
        {3, " 3. Nitrogen Fixation Simulation .............] ", text(fixation),
         [&] {
             SWFIX(con, s.RNMODE, o.NITRO, o.WATER, o.SYMBI, fixation);
             return Next::again;
         }},
        {4, " 4. Phosphorus Balance Simulation ............] ", letter(o.PHOSP),
         [&] {
             if (s.RNMODE == 'I') out << "\n" << at(10) << "Option Currently Not Available\n";
             menu::pause(con, s.RNMODE == 'I');
             return Next::again;
         }},
        {5, " 5. Pest and Disease Interaction Simulation ..] ", letter(o.DISES),
         [&] {
             toggle(o.DISES);
             return Next::again;
         }},
        {6, " 6. Weather Input Method .....................] ", text(weather),
         [&] {
             SWWTH(con, s.RNMODE, md.WTHER, s.weatherFile.path);
             // Padded to 12 so that the fixed positions used below can be indexed even in a short
             // name.
             std::string name = pad(s.weatherFile.name, 12);
             const char w = md.WTHER;
             if (w == 'M' || w == 'G') {
                 // A blank in this place means a short name such as a climate file. With the year
                 // 78, ABCD.CLI becomes ABCD7801.WTH for observed data. A full name keeps its year
                 // and sequence and changes only its last letter, as from ABCD7801.WTG to
                 // ABCD7801.WTH.
                 if (name[10] == ' ') {
                     name.replace(
                         4, 8, fortio::fmt("(I2.2)", s.WYEAR) + (w == 'M' ? "01.WTH" : "01.WTG"));
                 } else {
                     name[11] = w == 'M' ? 'H' : 'G';
                 }
                 s.weatherFile.name = simframe::rtrim(name);
                 weatherDirectory(s, w == 'M' ? "WED" : "WGD");
                 // Leaves this menu after a choice of daily files, whereas generated weather stays
                 // in it.
                 return Next::done;
             }
             if (w == 'S' || w == 'W') {
                 // Generated weather uses one climate file per station, so the year and sequence
                 // are dropped: ABCD7801.WTH becomes ABCD.CLI. The blanks clear the rest of the
                 // old name and are trimmed off afterwards.
                 name.replace(4, 8, ".CLI    ");
                 s.weatherFile.name = simframe::rtrim(name);
                 weatherDirectory(s, "CLD");
             }
             return Next::again;
         }},
        {7, " 7. Initial Conditions .......................] ", text(initial),
         [&] {
             SWINSC(con, s.RNMODE, md.INCON);
             return Next::again;
         }},
        {8, " 8. Photosynthesis Simulation Method .........] ", text(photo),
         [&] {
             SWPHOT(con, s.RNMODE, md.PHOTO);
             zonalNeedsLeaf();
             return Next::again;
         }},
        {9, " 9. Evaporation Simulation Method ............] ", text(evapo),
         [&] {
             SWEVAP(con, s.RNMODE, md.EVAPO);
             zonalNeedsLeaf();
             return Next::again;
         }},
        {10, "10. Soil organic matter dynamic simulation ...] ", text(som),
         [&] {
             SWSOM(con, s.RNMODE, md.SOMDY);
             return Next::again;
         }},
    };
    m.draw = [&](std::ostream& os) {
        CLRSCR(os);
        os << "\n\n"
           << at(10) << "SIMULATION CONTROL AND MODIFICATION\n"
           << underline(10, 35) << "\n\n"
           << at(6) << " 0. Return to Main Menu \n\n";
        menu::writeRows(os, 6, m.rows);
        os << "\n";
        if (o.WATER == 'N' && o.NITRO == 'Y') {
            os << at(10) << "To Be Able To Simulate The Nitrogen Balance,\n"
               << at(10) << "The Water Balance Has To BE Simulated !\n";
        }
        // Appears when the state came in with this pair, since the check above runs only after a
        // choice in this menu.
        if (md.EVAPO == 'Z' && md.PHOTO != 'L') {
            os << at(10) << "To Use the Zonal Energy Balance ET Method, \n"
               << at(10) << "the Leaf Photosynthesis Method MUST be used !\n";
        }
        if (!zonalNotice.empty()) os << at(10) << zonalNotice << "\n";
        // Cleared as soon as it has been drawn, so the message appears on one display and not on
        // the following ones.
        zonalNotice.clear();
        os << "\n\n" << at(10) << "SELECTION ? [ Default = 0 ] ===> ";
    };
    menu::run(con, s.RNMODE, m);
}

// ---------------------------------------------------------------------------
// The switch menus.

void SWWATB(Console& con, char RNMODE, char& HYDRO, char& WATER, char& NITRO, int32_t& NSWIT) {
    // Kept outside the value function because a hydrology letter other than R and A leaves the
    // text as it was.
    std::string current = blanks(15);
    menu::run(con, RNMODE,
              menu::SwitchMenu{std::string(kSWWATB),
                               "WATER BALANCE SIMULATION METHODS",
                               {" 1. Routing water balance ............................",
                                " 2. No water balance simulation ......................"},
                               "CURRENT WATER BALANCE METHOD    ===> ",
                               [&] {
                                   if (WATER == 'Y' && HYDRO == 'R') current = pad("ROUTING", 15);
                                   if (WATER == 'Y' && HYDRO == 'A') current = "ADAPT HYDROLOGY";
                                   if (WATER != 'Y') current = "NO WATER BALANC";
                                   return current;
                               },
                               "SELECTION (#) ? [ Default = 0 ] ---> ",
                               {{1,
                                 [&] {
                                     // Both letters are set, since the method has no effect while
                                     // the water balance is off. Nitrogen is not turned back on.
                                     HYDRO = 'R';
                                     WATER = 'Y';
                                 }},
                                {2, [&] {
                                     // Without water there can be no nitrogen balance, so it is
                                     // turned off too, together with its number.
                                     WATER = 'N';
                                     NITRO = 'N';
                                     NSWIT = 0;
                                 }}}});
}

namespace {

// A switch menu whose answers each set one letter, with the text of each
// letter as the current value.
void letterMenu(Console& con, char RNMODE, std::string_view key, std::string title,
                std::vector<std::string> rows, std::string current, std::string prompt, char& sw,
                const std::vector<std::pair<std::string_view, std::string_view>>& set) {
    menu::SwitchMenu m{std::string(key),
                       std::move(title),
                       std::move(rows),
                       std::move(current),
                       {},
                       std::move(prompt),
                       {}};
    // The letter and the table are held by reference; both outlive the menu because it runs inside
    // this function.
    m.value = [&sw, &set] {
        for (const auto& [letters, text] : set) {
            // One entry may stand for several letters: "SW" shows the same text for S and for W. A
            // letter found in no entry gives an empty text.
            if (letters.find(sw) != std::string_view::npos) return std::string(text);
        }
        return std::string();
    };
    for (size_t k = 0; k < set.size(); ++k) {
        // Answer k + 1 sets the first letter of entry k, so answer 3 of the weather menu sets S; a
        // W stays only if nothing else is chosen. The index is captured by value because the loop
        // variable is gone when the menu runs.
        m.answers.push_back(
            {static_cast<int32_t>(k + 1), [&sw, &set, k] { sw = set[k].first[0]; }});
    }
    menu::run(con, RNMODE, m);
}

}  // namespace

void SWWTH(Console& con, char RNMODE, char& WTHER, std::string& WDIR) {
    letterMenu(con, RNMODE, kSWWTH, "WEATHER INPUT METHODS",
               {" 1. Field Observed Data ..............................",
                " 2. Externally Simulated Data ........................",
                " 3. Internally Generated Data ........................"},
               "CURRENT WEATHER INPUT CONDITIONS ===> ", "SELECTION (#) ? [ Default = 0 ]  ---> ",
               WTHER, {{"M", "OBSERVED DATA"}, {"G", "SIMULATED DATA"}, {"SW", "INTERNALLY SIM."}});
    // Emptied whatever the answer was, because each weather method has its own directory. SESIM
    // looks the path up again afterwards.
    WDIR.clear();
}

void SWINSC(Console& con, char RNMODE, char& INCON) {
    // Needed to undo a choice that the run mode does not allow.
    const char before = INCON;
    letterMenu(con, RNMODE, kSWINSC, "INITIAL SOIL CONDITIONS",
               {" 1. As Reported from Input Files .....................",
                " 2. Simulated Output Conditions from Previous Run ...."},
               "CURRENT INITIAL SOIL CONDITIONS ===> ", "SELECTION (#) ? [ Default = 0 ] ---> ",
               INCON, {{"M", "AS REPORTED"}, {"S", "PREVIOUS RUN"}});
    // Only a sequence of runs (run modes Q and F) leaves the state a season
    // can start from.
    if (INCON == 'S' && RNMODE != 'Q' && RNMODE != 'F') {
        // Goes back to the former letter, or to M when S was already set on entry. The check also
        // runs when the user chose nothing, so an S that came in with another run mode is put
        // right as well.
        INCON = before == 'S' ? 'M' : before;
        if (RNMODE == 'I') {
            con.out() << "\n" << at(10) << "Conditions of a previous run exist only in a sequence of runs\n"
                      << at(10) << "(run modes Q and F): the initial conditions stay as reported.\n"
                      << at(10) << "Press < ENTER > key to continue" << std::flush;
            con.pause();
        }
    }
}

void SWPHOT(Console& con, char RNMODE, char& PHOTO) {
    // Sets the letter and nothing else. SESIM makes sure afterwards that it fits the evaporation
    // method, so another caller would have to do that itself.
    letterMenu(con, RNMODE, kSWPHOT, "PHOTOSYNTHESIS CALCULATION METHODS",
               {" 1. Canopy Photosynthesis ............................",
                " 2. Leaf Level Photosynthesis ........................"},
               "CURRENT PHOTOSYNTHESIS METHOD   ===> ", "SELECTION (#) ? [ Default = 0 ] ---> ",
               PHOTO, {{"C", "CANOPY PHOT"}, {"L", "LEAF LEVEL PHOT"}});
}

void SWEVAP(Console& con, char RNMODE, char& EVAPO) {
    // Answer 3, which the screen does not list, chooses the zonal energy
    // balance.
    letterMenu(con, RNMODE, kSWEVAP, "EVAPOTRANSPIRATION CALCULATION METHODS",
               {" 1. Priestley-Taylor Evapotranspiration ...............",
                " 2. Penman-FAO Evapotranspiration ....................."},
               "CURRENT EVAPOTRANSPIRATION METHOD   ===> ",
               "SELECTION (#) ? [ Default = 0 ]     ---> ", EVAPO,
               {{"R", "PRIESTLEY-TAYLOR"}, {"P", "FAO-PENMAN"}, {"Z", "ZONAL ENERGY BAL"}});
}

void SWSOM(Console& con, char RNMODE, char& SOMDY) {
    // Position decides the letter: answers 1, 2 and 3 set U, D and T, so rows and table must stay
    // in the same order.
    letterMenu(con, RNMODE, kSWSOM, "SOIL ORGANIC MATTER CALCULATION METHODS",
               {" 1. One pool ..........................................",
                " 2. Two pool ..........................................",
                " 3. Three pool ........................................"},
               "CURRENT SOIL ORGANIC MATTER METHOD  ===> ",
               "SELECTION (#) ? [ Default = 0 ]     ---> ", SOMDY,
               {{"U", "ONE POOL"}, {"D", "TWO POOL"}, {"T", "THREE POOL"}});
}

void SWFIX(Console& con, char RNMODE, char& NITRO, char& WATER, char& SYMBI,
           const std::string& fixText) {
    menu::SwitchMenu m{std::string(kSWFIX),
                       "NITROGEN FIXATION STRATEGY",
                       {" 1. No Nitrogen Fixation Simulation ..................",
                        " 2. Dynamic Nitrogen Fixation Simulation .............",
                        " 3. Unlimited Nitrogen Fixation Simulation ..........."},
                       "CURRENT NITROGEN FIXATION SELECTION ===> ",
                       [&fixText] { return fixText; },
                       "SELECTION (#) ? [ Default = 0 ]     ---> ",
                       {}};
    // In the order of the rows: answer 2 takes the second letter, Y. The array must stay alive
    // until the menu has run, since the answers read from it.
    const char letters[] = "NYU";
    for (int32_t k = 0; k < 3; ++k) {
        m.answers.push_back({k + 1, [&, k] {
                                 // Every answer turns on both balances, including the one for no
                                 // fixation, so choosing it does not mean a run without nitrogen.
                                 SYMBI = letters[k];
                                 NITRO = 'Y';
                                 WATER = 'Y';
                             }});
    }
    menu::run(con, RNMODE, m);
}

// Has its own loop in place of menu::run because one number decides eight marks at once. Each pass
// works out the text and the marks, draws them in interactive mode, and applies one answer; only 0
// leaves the loop normally.
void SENIT(Console& con, char RNMODE, char& NITRO, int32_t& NSWIT) {
    std::ostream& out = con.out();
    std::string current = blanks(40);
    static constexpr const char* kRows[] = {
        "1. Switch on simulation of N balance ................| ",
        "2. Switch off simulation of N balance totally........| ",
        "3. Switch off nitrification only.....................| ",
        "4. Switch off denitrification only...................| ",
        "5. Switch off ammonia loss from floodwater only......| ",
        "6. Switch off ammonia loss from drained soils only...| ",
        "7. Switch off leaching only..........................| ",
        "8. Switch off runoff loss............................| ",
    };
    menu::Displays displays(kSENIT, 25);
    while (true) {
        // Counted once per pass in every run mode, so unreadable answers also use up the display
        // limit.
        displays.next();
        // Numbers that are not listed keep the text of the pass before, which is blank on the
        // first one.
        switch (NSWIT) {
            case 0:
                current = "Switch off nitrogen balance totally";
                break;
            case 1:
                current = "Switch on nitrogen balance";
                break;
            case 5:
                current = "Switch off nitrification only";
                break;
            case 6:
                current = "Switch off denitrification only";
                break;
            case 7:
                current = "Switch off NH3 loss from floodwater";
                break;
            case 8:
                current = "Switch off NH3 loss from drained soils";
                break;
            case 9:
                current = "Switch off leaching";
                break;
            case 10:
                current = "Switch off runoff losses";
                break;
            default:
                break;
        }
        current = pad(current, 40);
        std::string marks(8, NITRO == 'N' ? 'N' : 'Y');
        // The second row is the one that switches the balance off, so its mark is the opposite of
        // the others.
        marks[1] = NITRO == 'N' ? 'Y' : 'N';
        // The numbers 5 to 10 belong to rows 3 to 8, counted here from 0: NSWIT 5 marks index 2,
        // the third row, and 10 marks index 7, the last. The test keeps the index within the
        // string, and with 0 or 1 no single process is marked.
        if (NITRO != 'N' && NSWIT > 1 && NSWIT - 2 >= 1 && NSWIT - 2 <= 8) marks[NSWIT - 3] = 'N';
        if (RNMODE == 'I') {
            CLRSCR(out);
            out << at(10) << "Nitrogen Simulation Methods\n"
                << underline(10, 27) << "\n\n"
                << at(7) << "0. Return to Previous Menu \n\n";
            for (size_t k = 0; k < 8; ++k) out << at(7) << kRows[k] << marks[k] << "\n";
            out << "\n\n"
                << at(10) << "Current N simulation method  ===> " << current << "\n"
                << at(10) << "Selection (#) ? [ " << menu::enterSymbol() << " = 0 ] ---> ";
        }
        const auto answer = menu::selection(con);
        // An answer that cannot be used changes nothing and the menu is shown again.
        if (!answer) continue;
        if (*answer == 0) return;
        if (*answer == 1) {
            NITRO = 'Y';
            NSWIT = 1;
        } else if (*answer == 2) {
            NITRO = 'N';
            NSWIT = 0;
        } else if (*answer >= 3 && *answer <= 8) {
            NITRO = 'Y';
            // The reverse of the index above: answer 3 gives 5 and answer 8 gives 10. The balance
            // itself stays on, with one process switched off.
            NSWIT = *answer + 2;
        }
    }
}

// ---------------------------------------------------------------------------
// The output menu.

void SEFREQ(Console& con, ExpState& s) {
    std::ostream& out = con.out();
    auto& op = s.outputs;
    const auto letter = [](const char& c) { return [&c] { return "   " + std::string(1, c); }; };
    const auto flip = [](char& c) {
        return [&c] {
            toggle(c);
            return Next::again;
        };
    };
    // These switches can change on the first run only; later the row is still shown, but selecting
    // it has no effect.
    const auto atFirstRun = [&s](char& c) {
        return [&s, &c] {
            if (s.RUNNO == 1) toggle(c);
            return Next::again;
        };
    };
    menu::NumberedMenu m;
    m.key = std::string(kSEFREQ);
    m.limit = 50;
    m.rows = {
        {1, " 1. Video Output ..................................", letter(s.RNMODE),
         [&] {
             if (s.RNMODE == 'I') {
                 s.RNMODE = 'N';
                 CLRSCR(out);
             } else {
                 s.RNMODE = 'I';
             }
             return Next::again;
         }},
        {2, " 2. Overview Output File ..........................", letter(op.OVVEW),
         flip(op.OVVEW)},
        {3, " 3. Summary Output File ...........................", letter(op.SUMRY),
         [&] {
             if (s.RNMODE == 'I') {
                 out << "\n"
                     << at(9) << "Please enter :\n"
                     << at(23) << "Y for YES\n"
                     << at(23) << "N for NO\n"
                     << at(23) << "A for APPEND\n\n"
                     << at(9) << "OPTION SELECTED ===> " << op.SUMRY << "\n"
                     << at(9) << "OVERVIEW FILE ? ---> ";
             }
             // The padding gives an empty line a first character to read. A blank, like any letter
             // other than A, N and Y, keeps the old setting.
             const char c = simframe::UPCHAR(pad(con.answer(), 1)[0]);
             if (c == 'A' || c == 'N' || c == 'Y') op.SUMRY = c;
             return Next::again;
         }},
        {4, " 4. Growth Output File ............................", letter(op.GROUT),
         flip(op.GROUT)},
        {5, " 5. Carbon Balance Output File ....................", letter(op.CAOUT),
         flip(op.CAOUT)},
        {6, " 6. Water Balance Output File .....................", letter(op.WAOUT),
         flip(op.WAOUT)},
        {7, " 7. Nitrogen Balance Output File ..................", letter(op.NIOUT),
         flip(op.NIOUT)},
        {8, " 8. Mineral Nutrients Output File .................", letter(op.MIOUT),
         flip(op.MIOUT)},
        {9, " 9. Pest Output File ..............................", letter(op.DIOUT),
         flip(op.DIOUT)},
        {10, "10. Frequency of Simulation Output (in days).......",
         [&] { return " " + I(3, op.FROPT); },
         [&] {
             const bool shown = s.RNMODE == 'I';
             if (shown) {
                 out << "\n" << at(9) << "OPTION SELECTED       ===>" << I(3, op.FROPT) << "\n";
             }
             // Asks until the answer can be used. Zero or less ends the question and keeps the old
             // frequency; 120 and 2.5 are refused with a message and asked again; 5 is stored.
             while (true) {
                 if (shown) out << at(9) << "FREQUENCY OF OUTPUT ? --->" << blanks(3);
                 const menu::Number n = menu::number(con.answer());
                 if (n.value <= 0) break;
                 if (n.flag > 0 || n.value > 99) {
                     if (shown) {
                         out << "\n"
                             << at(9) << "Output frequency must be a number between 1 and 99\n";
                     }
                 } else if (n.value != std::floor(n.value)) {
                     // The value is compared with its own floor, so 7.0 passes as a whole number
                     // and 7.5 does not.
                     if (shown)
                         out << "\n"
                             << at(9) << "ERROR-Frequency selection must be an INTEGER value\n";
                 } else {
                     op.FROPT = menu::whole(n.value);
                     break;
                 }
             }
             return Next::again;
         }},
        {11, "11. Save Output Files with Experiment Code ........", letter(op.FNAME),
         atFirstRun(op.FNAME)},
        {12, "12. Write Output Files with Long Format ...........", letter(op.LONG),
         atFirstRun(op.LONG)},
    };
    m.draw = [&](std::ostream& os) {
        CLRSCR(os);
        os << "\n\n"
           << at(16) << "OUTPUT FILE OPTIONS AND CONTROLS\n"
           << underline(16, 32) << "\n\n"
           << at(6) << " 0. Return to Main Menu \n\n";
        menu::writeRows(os, 6, m.rows);
        os << "\n" << at(9) << "SELECTION ? [ Default = 0 ] ===> ";
    };
    menu::run(con, s.RNMODE, m);
}

}  // namespace input
