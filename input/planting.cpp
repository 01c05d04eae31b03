#include "input/planting.hpp"

#include <functional>
#include <utility>

#include "fortio/fortio.hpp"
#include "input/menu.hpp"
#include "screen/cp437.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/core/small.hpp"

namespace input {

using menu::at;
using menu::Next;
using menu::pad;
using menu::underline;
using simframe::CLRSCR;

namespace {

// Each key stands both in the list of plantingMenuKeys and in the key field of its menu, so a
// changed key must come from here to keep the two equal.
constexpr std::string_view kSEPLT = "SEPLT", kMNPLT = "MNPLT", kSWPLT = "SWPLT", kSELPLT = "SELPLT";

// The planting methods in the order of the method menu's answers.
constexpr std::pair<char, const char*> kMethods[] = {{'T', "TRANSPLANT"},      {'S', "SEED"},
                                                     {'P', "PREGERMIN. SEED"}, {'N', "NURSERY"},
                                                     {'R', "RATOON"},          {'C', "CUTTING"}};

constexpr const char* kSelection = "SELECTION (#) ? [ Default = 0 ] ---> ";

// Sets a number right-justified in two columns, so day 5 comes out as " 5" and the text after it
// stays in its column.
std::string I2(int32_t v) {
    return fortio::fmt("(I2)", v);
}

// A value answer with its two prompt lines: the item with its current value
// and unit, then the question; the answer is stored when `accept` takes it.
struct ValueItem {
    const char* current;
    const char* format;  // of the current value
    const char* unit;
    const char* question;
    // Decides the permitted range; a refused number leaves the field as it was.
    std::function<bool(float)> accept;
    // Points into the caller's state and is not owned, so that state must outlive the menu that
    // holds the item.
    float* field;
};

// The current value is read through the field pointer when the question is put, so it includes
// earlier answers. With no accepted value the field keeps its old one, and the result is
// Next::again either way.
Next askValue(Console& con, bool shown, const ValueItem& v, const char* cursor) {
    if (shown) {
        con.out() << "\n\n"
                  << at(10) << v.current << fortio::fmt(v.format, *v.field) << v.unit << "\n"
                  << at(10) << v.question << cursor;
    }
    // The answer is read even when nothing was shown, which keeps the sequence of answers the same
    // in the other run modes.
    if (const auto x = menu::value(con, v.accept)) *v.field = *x;
    return Next::again;
}

// Year and day of year of a window date: a bare day of year (1000 or
// less) belongs to the weather year.
void windowDate(int32_t date, int32_t WYEAR, int32_t& year, int32_t& doy) {
    // For example 82166 gives year 82 and day 166, while a bare 166 gives day 166 of WYEAR. The
    // limit works because a day of year has at most three digits.
    if (date > 1000) {
        year = date / 1000;
        doy = date - year * 1000;
    } else {
        year = WYEAR;
        doy = date;
    }
}

// A bare 155 counts as not set, like zero and negative values, and SELPLT then puts a default in
// its place. The same day with its year, such as 82155, counts as set.
bool unsetWindowDate(int32_t date) {
    return date == 155 || date <= 0;
}

}  // namespace

// The views point at string literals, so they stay valid after the return.
std::vector<std::string_view> plantingMenuKeys() {
    return {kSEPLT, kMNPLT, kSWPLT, kSELPLT};
}

// ---------------------------------------------------------------------------
// The planting menu.

void SEPLT(Console& con, ExpState& s) {
    std::ostream& out = con.out();
    auto& p = s.planting;
    // A function rather than a fixed flag, so the run mode is looked up each time a question is
    // put.
    const auto shown = [&] { return s.RNMODE == 'I'; };
    // Working copies of the planting date. The hook below fills them, the rows and the date items
    // use them through references, so they must live until menu::run returns.
    int32_t year = 0, doy = 0, day = 0;
    std::string month = "   ";
    std::string management(16, ' '), method(16, ' ');

    menu::NumberedMenu m;
    m.key = std::string(kSEPLT);
    // Derives the working date and the two texts from the state. The split has to come first,
    // since DOYMON needs the year and day it yields.
    m.before = [&] {
        simframe::YDSPLT(p.PDATE, year, doy);
        simframe::DOYMON(doy, year, month, day);
        if (s.management.PLANT == 'R') management = "ON REPORTED DATE";
        // Padded to 16 columns, the length of "ON REPORTED DATE", so both texts take the same room
        // in the row.
        if (s.management.PLANT == 'A') management = pad("AUTOMATIC", 16);
        for (const auto& [code, text] : kMethods) {
            // A code missing from the table leaves the text as it was, which is blanks at the
            // start.
            if (code == p.PLME) method = pad(text, 16);
        }
    };
    // The closure refers to the field itself and not to a copy, so a row shows the value as it is
    // when the row is written.
    const auto real = [](const float& v, const char* format) {
        return [&v, format] { return "   " + fortio::fmt(format, v); };
    };
    // The item is copied into the closure because the braces that build it in the row table are
    // temporary; its field pointer still leads to the real field.
    const auto item = [&](ValueItem v, const char* cursor) {
        return [&con, &shown, v, cursor] { return askValue(con, shown(), v, cursor); };
    };
    // Zero is refused and the top is accepted: with positiveUpTo(1000), 0 fails and 1000 passes.
    // The limit is held by value since the parameter is gone when the test runs.
    const auto positiveUpTo = [](float top) {
        return [top](float x) { return x > 0 && x <= top; };
    };
    m.rows = {
        {1, " 1. Planting Date ......................]",
         [&] { return "      " + month + " " + I2(day); },
         [&] {
             if (shown()) {
                 out << "\n"
                     << at(10) << "SELECTED PLANTING DATE       ===> " << month << " " << I2(day)
                     << "\n"
                     << at(10) << "NEW DATE ? (Ex. JUN 15)      ---> ";
             }
             // Tells an unreadable answer from a readable one that yields no new day. The first
             // leaves everything alone, the second keeps the old day and goes on.
             bool readable = false;
             const auto newDoy = menu::monthDay(con.answer(), year, &readable);
             if (!readable) return Next::again;
             if (newDoy) {
                 doy = *newDoy;
                 // Year 82 and day 140 join to 82140, a form in which dates compare correctly as
                 // plain numbers.
                 p.PDATE = year * 1000 + doy;
             }
             // Keeps the simulation from starting after planting: with SDATE 82150 and a new
             // planting date of 82140, SDATE becomes 82140. An earlier SDATE is not moved.
             if (s.general.SDATE > p.PDATE) s.general.SDATE = p.PDATE;
             return Next::again;
         }},
        {2, " 2. Year of Planting ...................]", [&] { return "        19" + I2(year); },
         [&] {
             if (shown()) {
                 out << "\n"
                     << at(10) << "CURRENT PLANTING YEAR     ===> 19" << I2(year) << "\n"
                     << at(10) << "NEW PLANTING YEAR ?       ---> ";
             }
             if (const auto y = menu::year(con)) year = *y;
             // Rebuilds the date from the kept day of year, so 82166 with the new year 83 becomes
             // 83166. Without a new year the same date is written back.
             p.PDATE = year * 1000 + doy;
             return Next::again;
         }},
        {3, " 3. Plant Population ...................]", real(p.PPOE, "(F9.3)"),
         item({"CURRENT PLANT POPULATION  ===>", "(F9.3)", " #/m2",
               "NEW POPULATION ?          --->", positiveUpTo(1000), &p.PPOE},
              "    ")},
        {4, " 4. Row Spacing ........................]", real(p.PLRS, "(F9.3)"),
         item({"CURRENT ROW SPACING       ===>", "(F9.3)", " cm", "NEW ROW SPACING ?         --->",
               positiveUpTo(1000), &p.PLRS},
              "    ")},
        {5, " 5. Row Direction ......................]", real(p.PLRD, "(F9.3)"),
         item({"CURRENT ROW DIRECTION     ===>", "(F9.3)", " degrees from North",
               "NEW ROW DIRECTION ?       --->", positiveUpTo(90), &p.PLRD},
              "    ")},
        {6, " 6. Planting Depth......................]", real(p.PLDP, "(F9.3)"),
         item({"CURRENT PLANTING DEPTH    ===>", "(F9.3)", " cm", "NEW PLANTING DEPTH ?      --->",
               positiveUpTo(150), &p.PLDP},
              "    ")},
        {7, " 7. Planting Material Dry Weight .......]", real(p.PLWT, "(F9.3)"),
         item({"CURRENT PLANTING MATERIAL WEIGHT ===>", "(F9.3)", " kg/ha",
               "NEW PLANTING DRY WEIGHT ?        --->", positiveUpTo(10000), &p.PLWT},
              "    ")},
        {8, " 8. Planting Method ....................]", [&] { return "   " + method; },
         [&] {
             // Only the code PLME is changed by the call; the text is worked out again from it by
             // the hook above.
             MNPLT(con, s.RNMODE, p.PLME, method);
             return Next::again;
         }},
        {9, " 9. Planting Management ................]", [&] { return "   " + management; },
         [&] {
             SWPLT(con, s.RNMODE, s.management.PLANT, management);
             return Next::again;
         }},
        {10,
         "10. Automatic Planting Options .........|",
         {},
         [&] {
             // The window and SDATE go by reference and may come back changed, while PDATE goes by
             // value and serves only as the source of default window dates.
             SELPLT(con, s.RNMODE, s.autoPlant, s.WYEAR, s.general.SDATE, p.PDATE);
             return Next::again;
         }},
        {11, "11. Transplant age......................]", real(p.PAGE, "(F8.0)"),
         item({"TRANSPLANT AGE (DAYS)     ===>", "(F5.0)", "", "NEW TRANSPLANT AGE ?      --->",
               [](float x) { return x >= 0 && x <= 10000; }, &p.PAGE},
              "   ")},
        {12, "12. Nursery Average Temperature ........]", real(p.PENV, "(F8.1)"),
         item({"NURSERY AVERAGE TEMPERATURE (oC)  ===>", "(F6.1)", "",
               "NEW AVERAGE TEMPERATURE (oC)      --->", [](float x) { return x >= 10 && x <= 50; },
               &p.PENV},
              "   ")},
    };
    m.draw = [&](std::ostream& o) {
        CLRSCR(o);
        o << at(10) << "PLANTING TIMING AND CONTROL\n"
          << underline(10, 27) << "\n\n"
          << at(6) << " 0. Return to Main Menu \n\n";
        menu::writeRows(o, 6, m.rows);
        // Equal dates give no warning, since planting on the first day of simulation is allowed
        // here.
        if (p.PDATE < s.general.SDATE) {
            o << "\n"
              << at(10) << "Planting date is before start of simulation.\n"
              << at(10) << "Modify start of simulation date or be terminated!\n";
        }
        o << "\n\n" << at(10) << kSelection;
    };
    menu::run(con, s.RNMODE, m);
}

// ---------------------------------------------------------------------------
// The planting method and management switch menus.

void MNPLT(Console& con, char RNMODE, char& PLME, const std::string& text) {
    // The caption lines must stand in the order of kMethods, because the answers are tied to the
    // table by position alone.
    menu::SwitchMenu m{std::string(kMNPLT),
                       "PLANTING METHOD STRATEGY",
                       {" 1. Transplant .....................................",
                        " 2. Seed ...........................................",
                        " 3. Pregerminated Seed .............................",
                        " 4. Nursery ........................................",
                        " 5. Ratoon .........................................",
                        " 6. Cutting ........................................"},
                       "CURRENT PLANTING METHOD         ===> ",
                       [&text] { return text; },
                       kSelection,
                       {},
                       36};
    for (int32_t k = 0; k < 6; ++k) {
        // Answer 4 stores kMethods[3], the code 'N'. The index is captured by value, as each
        // closure has to keep its own k after the loop moves on.
        m.answers.push_back({k + 1, [&PLME, k] { PLME = kMethods[k].first; }});
    }
    menu::run(con, RNMODE, m);
}

void SWPLT(Console& con, char RNMODE, char& PLANT, const std::string& text) {
    // The menu is a temporary that lives until run returns. The answers store the codes 'R' and
    // 'A', which SEPLT turns back into text.
    menu::run(con, RNMODE,
              menu::SwitchMenu{std::string(kSWPLT),
                               "PLANTING MANAGEMENT STRATEGY",
                               {" 1. On Reported Date of Experiment .................",
                                " 2. Automatic When Conditions are Satisfactory ....."},
                               "CURRENT PLANTING MANAGEMENT     ===> ",
                               [&text] { return text; },
                               kSelection,
                               {{1, [&PLANT] { PLANT = 'R'; }}, {2, [&PLANT] { PLANT = 'A'; }}},
                               36});
}

// ---------------------------------------------------------------------------
// The automatic planting window.

void SELPLT(Console& con, char RNMODE, simframe::MiAutoPlant& window, int32_t WYEAR, int32_t& SDATE,
            int32_t PDATE) {
    std::ostream& out = con.out();
    const bool shown = RNMODE == 'I';
    // The working year, day of year, month and day of month of the first
    // and the last date.
    struct Working {
        // The year and day are the values written back to the window; month and day of month are
        // derived from them for display.
        int32_t year = 0, doy = 0, day = 0;
        std::string month = "   ";
    } first, last;
    // Code 248 is the degree sign in code page 437.
    const std::string degrees = cp437::utf8(248);

    menu::NumberedMenu m;
    m.key = std::string(kSELPLT);
    m.before = [&] {
        // The defaults are written into the window itself, so they remain there even if the user
        // answers nothing. They must be set before the loop, which splits whatever dates the
        // window then holds.
        if (unsetWindowDate(window.PFIRST)) window.PFIRST = PDATE;
        if (unsetWindowDate(window.PLAST)) window.PLAST = simframe::DAYADD(PDATE, 30);
        // Both dates go through the same two steps, each pair joining a date with the working
        // values it fills. The month is found last because it depends on the year and day just
        // set.
        for (auto [date, w] : {std::pair{window.PFIRST, &first}, std::pair{window.PLAST, &last}}) {
            windowDate(date, WYEAR, w->year, w->doy);
            simframe::DOYMON(w->doy, w->year, w->month, w->day);
        }
    };
    // Refers to the working values, so the row follows them when they are refilled.
    const auto dateText = [](const Working& w) {
        return [&w] { return w.month + " " + I2(w.day) + " 19" + I2(w.year); };
    };
    // A window date: the day, then whether or not it was taken, the year.
    const auto askDate = [&](Working& w, const char* current, const char* question,
                             const char* currentYear, const char* questionYear) {
        if (shown) {
            out << "\n"
                << at(10) << current << w.month << " " << I2(w.day) << "\n"
                << at(10) << question;
        }
        // An unreadable day ends the dialog before the year is asked, and the false result tells
        // the caller to leave the window date unchanged.
        bool readable = false;
        // The day is worked out with the year held so far, because the new year is asked for only
        // afterwards.
        const auto doy = menu::monthDay(con.answer(), w.year, &readable);
        if (!readable) return false;
        if (doy) w.doy = *doy;
        if (shown) {
            out << "\n"
                << at(10) << currentYear << " 19" << I2(w.year) << "\n"
                << at(10) << questionYear;
        }
        // Changes the working year only; the caller joins year and day and stores the date.
        if (const auto y = menu::year(con)) w.year = *y;
        return true;
    };
    const auto real = [](const float& v) {
        return [&v] { return "   " + fortio::fmt("(F5.0)", v); };
    };
    const auto item = [&](ValueItem v) {
        return [&con, shown, v] { return askValue(con, shown, v, ""); };
    };
    // Zero is refused and 100 is accepted.
    const auto percent = [](float x) { return x > 0 && x <= 100; };
    // The lower limit is included and the upper is not: -5 passes, 50 fails.
    const auto temperature = [](float x) { return x >= -5 && x < 50; };
    m.rows = {
        {1, "1. Earliest Planting Date ......................] ", dateText(first),
         [&] {
             if (askDate(first, "EARLIEST PLANTING DATE           ===> ",
                         "NEW DATE ? (Ex. JUN 15)          ---> ",
                         "CURRENT EARLIEST PLANTING YEAR ===>",
                         "NEW PLANTING YEAR ?            ---> ")) {
                 // The date is stored with its year even if it was a bare day before: 120 in
                 // weather year 82, answered with day 125 and no new year, becomes 82125.
                 window.PFIRST = first.year * 1000 + first.doy;
                 // As with the planting date in SEPLT, the simulation start is pulled back to the
                 // window's first date when it lies later, and is otherwise left alone.
                 if (SDATE > window.PFIRST) SDATE = window.PFIRST;
             }
             return Next::again;
         }},
        {2, "2. Latest Planting Date ........................] ", dateText(last),
         [&] {
             if (askDate(last, "LATEST PLANTING DATE          ===> ",
                         "NEW DATE ? (Ex. JUN 15)       ---> ",
                         "CURRENT LATEST PLANTING YEAR  ===>",
                         "NEW PLANTING YEAR ?           ---> ")) {
                 // The last date has no effect on SDATE, as only the start of the window bounds
                 // the start of simulation.
                 window.PLAST = last.year * 1000 + last.doy;
             }
             return Next::again;
         }},
        {3, "3. Lowermost Soil Water Content .............(%)]", real(window.PH2OL),
         item({"LOWERMOST SOIL WATER CONTENT  ===>", "(F5.0)", " %",
               "NEW SOIL WATER CONTENT ?      --->", percent, &window.PH2OL})},
        {4, "4. Uppermost Soil Water Content .............(%)]", real(window.PH2OU),
         item({"UPPERMOST SOIL WATER CONTENT  ===>", "(F5.0)", " %",
               "NEW SOIL WATER ?              --->", percent, &window.PH2OU})},
        {5, "5. Management Depth For Soil Water ..........cm)]", real(window.PH2OD),
         item({"WATER MANAGEMENT DEPTH        ===>", "(F5.0)", " cm",
               "NEW DEPTH ?                   --->", [](float x) { return x >= 0 && x < 200; },
               &window.PH2OD})},
        {6, "6. Maximum Soil Temperature (Top 10 cm Avg).(" + degrees + "C)]", real(window.PSTMX),
         item({"MAXIMUM SOIL TEMPERATURE      ===>", "(F5.0)", " oC",
               "NEW SOIL TEMPERATURE ?        --->", temperature, &window.PSTMX})},
        {7, "7. Minimum Soil Temperature (Top 10 cm Avg).(" + degrees + "C)]", real(window.PSTMN),
         item({"MINIMUM SOIL TEMPERATURE      ===>", "(F5.0)", " oC",
               "NEW SOIL TEMPERATURE ?        --->", temperature, &window.PSTMN})},
    };
    // The warning test joins the working year and day instead of reading PFIRST, because a bare
    // day would compare as too early: 120 is below 82100, but 82120 is not.
    m.draw = [&](std::ostream& o) {
        CLRSCR(o);
        o << at(10) << "AUTOMATIC PLANTING MANAGEMENT\n"
          << underline(10, 29) << "\n\n"
          << at(7) << " 0. Return to Previous Menu \n\n";
        menu::writeRows(o, 7, m.rows);
        // The window's first date as a full date, a bare day in the weather
        // year.
        if (first.year * 1000 + first.doy < SDATE) {
            o << "\n"
              << at(10) << "START OF SIMULATION DATE IS AFTER THE START OF\n"
              << at(10) << "THE AUTOMATIC PLANTING WINDOW.\n"
              << at(10) << "PLEASE MODIFY PLANTING DATE OR SIMULATION WILL TERMINATE !\n";
        }
        o << "\n\n" << at(10) << kSelection;
    };
    // The closures in the menu refer to locals of this method, so the menu must not be kept beyond
    // this call.
    menu::run(con, RNMODE, m);
}

}  // namespace input
