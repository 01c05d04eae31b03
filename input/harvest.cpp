/*
 * Shows and changes the harvest settings of an ExpState through a main menu with submenus for the
 * management letter, the stage and the automatic window. SEHARV builds its rows from lambdas over
 * shared working values, which are refilled from the first harvest entry for the screen, while the
 * options write answers back to that entry. HDATE holds days after planting under HARVS D and a
 * YYDDD date under R, so the letter decides how the number is read. Prompts are printed only when
 * RNMODE is I, but the answers are read in other modes too.
 */
#include "input/harvest.hpp"

#include "fortio/fortio.hpp"
#include "input/events.hpp"
#include "input/menu.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/core/small.hpp"

namespace input {

using menu::at;
using menu::Next;
using menu::pad;
using menu::underline;
using simframe::CLRSCR;

namespace {

constexpr std::string_view kSEHARV = "SEHARV", kSWHARV = "SWHARV", kSEHSTG = "SEHSTG",
                           kSELHRV = "SELHRV";

constexpr const char* kSelection = "SELECTION (#) ? [ Default = 0 ] ---> ";

// The highest stage number that has a name.
constexpr int32_t kStages = 20;

using menu::I;

// The name of a stage number; a number without a stage is blank.
std::string stageName(const StageNames& names, int32_t stage) {
    // Stage numbers start at 1 and the array at 0, so the range is checked before indexing; the
    // ten blanks stand in for a name.
    if (stage < 1 || stage > kStages) return std::string(10, ' ');
    return names[static_cast<size_t>(stage - 1)];
}

// A percentage answer: above 0 and up to 100 replaces the field.
Next askPercent(Console& con, bool shown, float& field, const char* current) {
    // Only the prompt depends on the display; the answer below is read either way, which keeps the
    // input in step.
    if (shown) {
        con.out() << "\n\n"
                  << at(10) << current << " " << fortio::fmt("(F5.0)", field) << " %\n"
                  << at(10) << "NEW PERCENTAGE ?                --->  ";
    }
    // An answer outside the range leaves the field as it was, so 0 cannot be entered here to clear
    // a percentage.
    if (const auto x = menu::value(con, [](float v) { return v > 0 && v <= 100; })) field = *x;
    return Next::again;
}

}  // namespace

std::vector<std::string_view> harvestMenuKeys() {
    // The views point at string literals, so they stay valid after the call.
    return {kSEHARV, kSWHARV, kSEHSTG, kSELHRV};
}

// Gives the 25-character text of a management letter. An unknown letter gives nullopt rather than
// blanks, which lets SEHARV keep the text it showed last.
std::optional<std::string> harvestText(char HARVS) {
    switch (HARVS) {
        case 'A':
            return pad("AUTOMATIC", 25);
        case 'G':
            return pad("AT REPORTED GROWTH STAGES", 25);
        case 'M':
            return pad("AT HARVEST MATURITY", 25);
        case 'R':
            return pad("ON REPORTED DATE(S)", 25);
        case 'D':
            return pad("ON REPORTED DAP", 25);
        default:
            return std::nullopt;
    }
}

// Returns the first entry and adds one when the list is empty. The result refers into the vector,
// so it must not be kept across a change of the list's size.
simframe::MiHarvest& firstHarvest(std::vector<simframe::MiHarvest>& harvest) {
    if (harvest.empty()) {
        simframe::MiHarvest h;
        h.HSTG = h.HCOM = h.HSIZE = "-99";
        h.HPC = 100;
        harvest.push_back(h);
    }
    return harvest[0];
}

// Finds the stage in two steps: a positive number in the code wins, and otherwise the crop
// decides. A crop matching none of the cases below, a blank one included, gets 6.
int32_t harvestStage(std::string_view HSTG, std::string_view CROP) {
    // A code whose characters 4-5 are no number has no stage either.
    if (const events::Code stage = events::codeNumber(HSTG); stage && *stage > 0) return *stage;
    // Padding to two characters keeps an empty crop from matching, since find with an empty string
    // would succeed at position 0.
    const std::string crop = pad(CROP, 2);
    if (std::string_view("BNSBPNTMPECHPPPRC3C4G0G1G2G3G4G5G6G7G8G9VB").find(crop) !=
        std::string_view::npos) {
        return 16;
    }
    if (crop == "CS") return 9;
    if (crop == "PI") return 20;
    return 6;
}

// ---------------------------------------------------------------------------
// The harvest menu.

void SEHARV(Console& con, ExpState& s) {
    std::ostream& out = con.out();
    // A reference, so the letter SWHARV sets goes straight into the management and the next
    // display follows it.
    char& HARVS = s.management.HARVS;
    const auto shown = [&] { return s.RNMODE == 'I'; };
    const StageNames names = stageNames(s.cultivars.CR);
    // Worked out once on entry. After that only SEHSTG changes it, together with the code; a stage
    // taken from the crop is not written to HSTG until the user picks one.
    int32_t stage = harvestStage(s.harvest.empty() ? "" : s.harvest[0].HSTG, s.cultivars.CR);
    // The working values of the first harvest date as shown: month, day of
    // month, year (1900 plus the two-digit year), day of year; and the days
    // after planting shown.  dated tells that the date was one at the last
    // display (HARVS "R").
    std::string month = "   ", text(25, ' ');
    int32_t day = -9, year = -9, doy = 0, dap = -9;
    bool dated = false;

    menu::NumberedMenu m;
    m.key = std::string(kSEHARV);
    m.before = [&] {
        // Without a display nothing is filled in: the list may stay empty, dated stays false and
        // the working values keep their starting marks.
        if (!shown()) return;
        // Showing the menu gives the list its first entry and the entry a
        // date of the management in force.
        simframe::MiHarvest& h = firstHarvest(s.harvest);
        if (HARVS == 'D') {
            // A value outside 1 to 9999 is no count of days and becomes 365. A YYDDD date left
            // from another management falls under this: 87200 is replaced by 365.
            if (h.HDATE <= 0 || h.HDATE > 9999) h.HDATE = 365;
            dap = h.HDATE;
        } else {
            dap = -9;
        }
        dated = HARVS == 'R';
        if (dated) {
            // A missing date becomes the one 365 days after planting, so there is a date to split
            // below.
            if (h.HDATE <= 0) h.HDATE = simframe::DAYADD(s.planting.PDATE, 365);
            int32_t yy = 0;
            // doy outlives this block: option 2 falls back on it when the answer gives no new day.
            simframe::YDSPLT(h.HDATE, yy, doy);
            simframe::DOYMON(doy, yy, month, day);
            year = yy + 1900;
        } else {
            // Only the shown values are cleared. doy can keep an old value because option 2 uses
            // it only when dated is true.
            month = "   ";
            day = -9;
            year = -9;
        }
        // For an unknown letter the previous text stays, which is 25 blanks at the start.
        if (const auto known = harvestText(HARVS)) text = *known;
    };
    // Use this for writing, as it creates a missing entry; first() below is for reading and leaves
    // the list alone.
    const auto entry = [&]() -> simframe::MiHarvest& { return firstHarvest(s.harvest); };
    const auto notAvailable = [&] {
        if (shown()) out << "\n" << at(6) << "Option Currently Not Available\n";
        menu::pause(con, shown());
        return Next::again;
    };
    // The first entry as the rows show it (none yet while the menu was not
    // shown on the screen); the options that change it make it.
    static const simframe::MiHarvest kNone{};
    const auto first = [&]() -> const simframe::MiHarvest& {
        return s.harvest.empty() ? kNone : s.harvest[0];
    };
    m.rows = {
        {1, " 1. Harvest Management .................]", [&] { return "   " + text; },
         [&] {
             // SWHARV changes only the letter; text is brought up to date in before at the next
             // display.
             SWHARV(con, s.RNMODE, HARVS, text);
             return Next::again;
         }},
        {2, " 2. Harvest Date .......................]",
         [&] { return "   " + month + " " + I(2, day) + " " + I(4, year); },
         [&] {
             if (shown()) {
                 out << "\n"
                     << at(10) << "FIRST HARVEST DATE              ===> " << month << " "
                     << I(2, day) << "\n"
                     << at(10) << "NEW DATE ? (Ex. JUN 15)         ---> ";
             }
             const std::string typed = con.answer();
             // The first call of monthDay only tests whether the answer can be read, so its result
             // is dropped and the year 0 does not matter. The day of year has to wait until the
             // year is known.
             bool readable = false;
             (void)menu::monthDay(typed, 0, &readable);
             // An unreadable answer ends the option before the year is asked, so no year answer is
             // read either.
             if (!readable) return Next::again;
             if (shown()) {
                 out << "\n"
                     << at(10) << "CURRENT FIRST HARVEST YEAR      ===> " << I(4, year) << "\n"
                     << at(10) << "NEW HARVEST YEAR ?              ---> ";
             }
             // Without a harvest date in force the year is the planting year.
             int32_t yy = dated ? year - 1900 : s.planting.PDATE / 1000;
             // yy counts from 1900, as in YYDDD: a shown year of 1987 gives 87, and so does a
             // planting date of 87120. Without a new year that value stands.
             if (const auto y = menu::year(con)) yy = *y;
             // Converted again with the real year, because leap years shift the days after
             // February: JUN 15 is day 166 in 87 but 167 in 88.
             const auto newDoy = menu::monthDay(typed, yy);
             if (!newDoy && !dated) return Next::again;  // no date to keep a day of
             if (newDoy) doy = *newDoy;
             // Packs year and day as YYDDD, for example 87 and 166 into 87166.
             entry().HDATE = yy * 1000 + doy;
             return Next::again;
         }},
        {3, " 3. Harvest Days after Planting ........]", [&] { return I(5, dap); },
         [&] {
             if (shown()) {
                 out << "\n\n"
                     << at(10) << "HARVEST IN DAYS AFTER PLANTING  ===> " << I(5, first().HDATE)
                     << " dap\n"
                     << at(10) << "NEW HARVEST DATE ?              --->  ";
             }
             // Any other answer keeps the present value. Option 3 sets only HDATE and leaves the
             // management letter alone.
             if (const auto x = menu::value(con, [](float v) { return v > 0 && v <= 366; })) {
                 entry().HDATE = menu::whole(*x);
             }
             return Next::again;
         }},
        {4, " 4. Harvest Stage ......................]",
         [&] { return "   " + stageName(names, stage); },
         [&] {
             // entry() runs before the list opens, so the harvest list has an entry afterwards
             // even if the user selects 0. names and stage are shared with this menu, whose row
             // shows the new stage at once.
             SEHSTG(con, s.RNMODE, entry().HSTG, names, stage);
             return Next::again;
         }},
        {5, " 5. Harvest Component ..................]",
         [&] { return "   " + pad(first().HCOM, 5); }, notAvailable},
        {6, " 6. Harvest Size Group .................]",
         [&] { return "   " + pad(first().HSIZE, 5); }, notAvailable},
        {7, " 7. Harvest Percentage .................]",
         [&] { return "  " + fortio::fmt("(F5.0)", first().HPC); },
         [&] {
             return askPercent(con, shown(), entry().HPC, "PERCENTAGE OF PRODUCT HARVESTED ===>");
         }},
        {8, " 8. Byproduct Harvest Percentage........]",
         [&] { return "  " + fortio::fmt("(F5.0)", first().HBPC); },
         [&] {
             return askPercent(con, shown(), entry().HBPC,
                               "PERCENTAGE OF BYPRODUCT HARVESTED ===>");
         }},
        {9,
         " 9. Automatic Harvest Options ..........|",
         {},
         [&] {
             // Works on the separate automatic window, not on the first harvest entry. WYEAR
             // serves as the year when the latest date is stored without one.
             SELHRV(con, s.RNMODE, s.autoHarv, s.WYEAR);
             return Next::again;
         }},
    };
    m.draw = [&](std::ostream& o) {
        CLRSCR(o);
        o << at(10) << "HARVEST TIMING AND CONTROL\n"
          << underline(10, 26) << "\n\n"
          << at(6) << " 0. Return to Main Menu \n\n";
        menu::writeRows(o, 6, m.rows);
        o << "\n\n\n" << at(10) << kSelection;
    };
    // The lambdas in m refer to the local variables above, so the menu must be run before this
    // function returns and must not be kept.
    menu::run(con, s.RNMODE, m);
}

// ---------------------------------------------------------------------------
// The harvest management switch menu and the stage list.

void SWHARV(Console& con, char RNMODE, char& HARVS, const std::string& text) {
    menu::SwitchMenu m{std::string(kSWHARV),
                       "HARVEST MANAGEMENT STRATEGY",
                       {" 1. At Harvest Maturity ............................",
                        " 2. On Reported Date(s) ............................",
                        " 3. On Reported Days After Planting ................",
                        " 4. At Reported Growth Stage(s) ....................",
                        " 5. Automatic When Conditions are Satisfactory ....."},
                       "CURRENT HARVEST MANAGEMENT      ===> ",
                       [&text] { return text; },
                       kSelection,
                       {},
                       35};
    // The letters stand in the order of the rows above, so a changed row needs the same change
    // here: answer 3 takes index 2, which is D.
    const char letters[] = "MRDGA";
    for (int32_t k = 0; k < 5; ++k) {
        // k is captured by value because it changes with the loop; letters is captured by
        // reference and lives until run has returned.
        m.answers.push_back({k + 1, [&HARVS, &letters, k] { HARVS = letters[k]; }});
    }
    menu::run(con, RNMODE, m);
}

// Runs its own loop instead of a NumberedMenu, since one range test covers all the stages. HSTG
// and stage are changed together or not at all.
void SEHSTG(Console& con, char RNMODE, std::string& HSTG, const StageNames& names, int32_t& stage) {
    std::ostream& out = con.out();
    menu::Displays displays(kSEHSTG, 25);
    while (true) {
        displays.next();
        if (RNMODE == 'I') {
            CLRSCR(out);
            out << at(10) << "HARVEST STAGE OPTIONS\n"
                << underline(10, 21) << "\n\n"
                << at(6) << " 0. Return to Previous Menu \n\n";
            // Stages 17-20 are not listed, but they are taken.
            for (int32_t k = 1; k <= 16; ++k) {
                out << "     " << fortio::fmt("(I2)", k) << ". " << stageName(names, k)
                    << " .............|\n";
            }
            out << "\n"
                << at(10) << "CURRENT HARVEST STAGE           ===> " << stageName(names, stage)
                << "\n"
                << at(10) << kSelection;
        }
        const auto answer = menu::selection(con);
        // An answer that gives no number starts another pass, with the list shown again on the
        // screen.
        if (!answer) continue;
        // 0 and numbers above 20 change nothing, and they leave the menu just as a valid stage
        // does.
        if (*answer >= 1 && *answer <= kStages) {
            stage = *answer;
            // The number goes into characters 4-5, where harvestStage looks for it, and the first
            // three stay. Padding comes first because replace throws when the text is shorter than
            // its start position. With stage 6, "-99" is padded to five characters and becomes
            // "-99 6"; with stage 16 it becomes "-9916".
            HSTG = pad(HSTG, 5).replace(3, 2, fortio::fmt("(I2)", stage));
        }
        return;
    }
}

// ---------------------------------------------------------------------------
// The automatic harvest window.

void SELHRV(Console& con, char RNMODE, simframe::MiAutoHarv& window, int32_t WYEAR) {
    std::ostream& out = con.out();
    const bool shown = RNMODE == 'I';
    // Working copy of the latest harvest date; before fills it, and option 2 uses year and doy for
    // whatever the user leaves unchanged.
    int32_t year = 0, doy = 0, day = 0;
    std::string month = "   ";

    menu::NumberedMenu m;
    m.key = std::string(kSELHRV);
    m.before = [&] {
        // HLAST comes in two forms: above 1000 it is YYDDD, so 87300 splits into year 87 and day
        // 300; otherwise it is a day of year alone, and 300 is taken in the year WYEAR. Unlike in
        // SEHARV, this does not depend on RNMODE.
        if (window.HLAST > 1000) {
            year = window.HLAST / 1000;
            doy = window.HLAST - year * 1000;
        } else {
            year = WYEAR;
            doy = window.HLAST;
        }
        simframe::DOYMON(doy, year, month, day);
    };
    m.rows = {
        {1, "1. Earliest Harvest Date (Days after Maturity) .] ",
         [&] { return " " + I(5, window.HFIRST); },
         [&] {
             if (shown) {
                 out << "\n\n"
                     << at(10) << "EARLIEST HARVEST DATE           ===> " << I(5, window.HFIRST)
                     << "\n"
                     << at(10) << "NEW DATE ? (Ex. 4     )         ---> ";
             }
             // HFIRST is a count of days after maturity, not a date, so no year is involved; an
             // answer outside the range keeps it.
             if (const auto x = menu::value(con, [](float v) { return v > 0 && v <= 100; })) {
                 window.HFIRST = menu::whole(*x);
             }
             return Next::again;
         }},
        {2, "2. Latest Harvest Date   (Day of Year ) ........] ",
         [&] { return month + " " + I(2, day) + " 19" + I(2, year); },
         [&] {
             if (shown) {
                 out << "\n"
                     << at(10) << "LATEST HARVEST DATE             ===> " << month << " "
                     << I(2, day) << "\n"
                     << at(10) << "NEW DATE ? (Ex. JUN 15)         ---> ";
             }
             bool readable = false;
             const auto newDoy = menu::monthDay(con.answer(), year, &readable);
             // As in SEHARV, an unreadable answer leaves before the year is read, and HLAST stays
             // as it was.
             if (!readable) return Next::again;
             // A readable answer that gives no day keeps the present one, so the year can be
             // changed alone.
             if (newDoy) doy = *newDoy;
             if (shown) {
                 out << "\n"
                     << at(10) << "CURRENT LATEST HARVEST YEAR     ===> 19" << I(2, year) << "\n"
                     << at(10) << "NEW HARVEST YEAR ?              ---> ";
             }
             if (const auto y = menu::year(con)) year = *y;
             // Written back with its year even if HLAST held only a day: 300 with the year 87
             // becomes 87300, and from then on WYEAR no longer matters for it.
             window.HLAST = year * 1000 + doy;
             return Next::again;
         }},
        {3, "3. Product Harvested ........................(%)]",
         [&] { return "   " + fortio::fmt("(F5.0)", window.HPCNP); },
         [&] {
             return askPercent(con, shown, window.HPCNP, "PERCENTAGE OF PRODUCT HARVESTED ===>");
         }},
        {4, "4. Residue Harvested ........................(%)]",
         [&] { return "   " + fortio::fmt("(F5.0)", window.HPCNR); },
         [&] {
             return askPercent(con, shown, window.HPCNR, "PERCENTAGE OF RESIDUE HARVESTED ===>");
         }},
    };
    m.draw = [&](std::ostream& o) {
        CLRSCR(o);
        o << at(10) << "AUTOMATIC HARVEST MANAGEMENT\n"
          << underline(10, 28) << "\n\n"
          << at(7) << "0. Return to Previous Menu \n\n";
        menu::writeRows(o, 7, m.rows);
        o << "\n\n\n" << at(10) << kSelection;
    };
    // As in SEHARV, the rows refer to locals of this function, so the menu is run here and not
    // handed on.
    menu::run(con, RNMODE, m);
}

}  // namespace input
