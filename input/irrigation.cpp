/*
 * Lets the user inspect and change the water and irrigation settings through nested console menus.
 * SEIRR describes its rows as closures over the state and hands them to the menu engine; some rows
 * open SWIRR, AUTIRR or ENTIRR, which receive references to single fields, so an accepted answer
 * changes the state at once. The irrigation events are the exception: they are edited as a local
 * list with numeric operation codes and copied back when the editor returns. The closures refer to
 * locals and parameters, so they must not outlive the call that builds them.
 */
#include "input/irrigation.hpp"

#include "fortio/fortio.hpp"
#include "input/menu.hpp"
#include "simframe/core/small.hpp"
#include "simframe/soil/irrig.hpp"

namespace input {

using menu::at;
using menu::F;
using menu::I;
using menu::Next;
using menu::pad;
using menu::textOf;
using menu::toggle;
using menu::underline;
using simframe::CLRSCR;

// The position gives the operation number, counted from 1: "Furrow" is 1, "Drip or trickle" is 5
// and "Puddling" is 10. Changing the order would put wrong names on stored codes.
const std::array<const char*, 10> kIrrigationOperations = {
    "Furrow, mm",
    "Alternating furrows, mm",
    "Flood, mm",
    "Sprinkler, mm",
    "Drip or trickle, mm",
    "Flood depth, mm",
    "Water table depth, mm",
    "Percolation rate,mm day-1",
    "Bund height, mm",
    "Puddling",
};

namespace {

// Each key names its menu to the engine, which passes it to ERRSTP when the display limit is
// exceeded.
constexpr std::string_view kSEIRR = "SEIRR", kSWIRR = "SWIRR", kAUTIRR = "AUTIRR",
                           kENTIRR = "ENTIRR";

constexpr const char* kSelection = "SELECTION (#) ? [ Default = 0 ] ---> ";

// The highest operation number the editor takes.
constexpr int32_t kLastOperation = 17;

// The water text of the water menu (30 characters).
std::string waterText(char IRRIG) {
    // The longest texts are exactly 30 characters, so none is cut; N gives "RAINFED" and 23
    // blanks.
    return textOf(IRRIG,
                  {{"A", "AUTOMATIC IRRIGAT-REFILL PROF"},
                   {"P", "FIELD SCHEDULE & AUT REFILL PR"},
                   {"F", "AUTOMATIC IRRIGAT-FIXED AMOUNT"},
                   {"W", "FIELD SCHEDULE & AUT. FIXED AM"},
                   {"N", "RAINFED"},
                   {"R", "ACCORDING FIELD SCHEDULE-YRDOY"},
                   {"D", "ACCORDING FIELD SCHEDULE-DAP"}},
                  30);
}

}  // namespace

// The views point at string literals, so they stay valid after the vector is gone.
std::vector<std::string_view> irrigationMenuKeys() {
    return {kSEIRR, kSWIRR, kAUTIRR, kENTIRR};
}

// The code is tested for a number before it is read. An event without one, a new event still at 0,
// and an amount exactly equal to the least irrigation all give false.
bool waterApplication(const events::Code& operation, float IRVAL) {
    return operation && *operation >= 1 && *operation <= simframe::kLastWaterOperation &&
           IRVAL > simframe::kLeastIrrigation;
}

// Order and length are kept, so an index means the same event in both lists.
std::vector<IrrigationEvent> irrigationEvents(const std::vector<simframe::MiIrrigation>& list) {
    std::vector<IrrigationEvent> events;
    for (const auto& e : list) events.push_back({e, events::codeNumber(e.IROP)});
    return events;
}

// The reverse of irrigationEvents: only IROP is rebuilt, and the other fields pass through as they
// were edited.
std::vector<simframe::MiIrrigation> irrigationList(const std::vector<IrrigationEvent>& events) {
    std::vector<simframe::MiIrrigation> list;
    for (const IrrigationEvent& i : events) {
        simframe::MiIrrigation e = i.e;
        e.IROP = events::codeText("IR", i.operation, e.IROP);
        list.push_back(e);
    }
    return list;
}

// ---------------------------------------------------------------------------
// The water and irrigation menu.

void SEIRR(Console& con, ExpState& s) {
    auto& o = s.options;
    auto& mg = s.management;
    auto& a = s.autoIrrig;
    // A reference into the state, so the text last set survives this visit and is the one SWIRR
    // shows as current.
    std::string& text = s.sensTexts.water;
    // The numbers of the events' operation codes, taken once a visit; the
    // codes are written back from them after the event editor.
    std::vector<IrrigationEvent> events = irrigationEvents(s.irrigation);
    // The automatic values shown: -9 where the management uses none.
    float depth = -9, threshold = -9, amount = -9;

    menu::NumberedMenu m;
    m.key = std::string(kSEIRR);
    m.before = [&] {
        if (s.RNMODE != 'I') return;
        // The reset comes before the early return, so values of the previous strategy do not stay
        // on the screen. Going from A to N, for example, brings depth and threshold back to -9.
        depth = threshold = amount = -9;
        if (o.WATER != 'Y') {
            text = pad("NO WATER BALANCE SIMULATION", 30);
            // Turning the water balance off also turns nitrogen off, and turning water on again
            // does not bring nitrogen back.
            o.NITRO = 'N';
            return;
        }
        text = waterText(mg.IRRIG);
        // Strategies with an automatic part show depth and threshold, and F and W show the fixed
        // amount too. A therefore shows a depth and a threshold but -9 as amount, while R shows -9
        // for all three.
        if (std::string_view("APFW").find(mg.IRRIG) != std::string_view::npos) {
            depth = a.IMDEP;
            threshold = a.ITHRL;
        }
        if (mg.IRRIG == 'F' || mg.IRRIG == 'W') amount = a.IRAMT;
    };
    m.rows = {
        {1, " 1. Water Balance Simulation ..........] ", menu::letterOf(o.WATER),
         menu::toggling(o.WATER)},
        {2, " 2. Irrigation Management .............] ", [&] { return text; },
         [&] {
             SWIRR(con, s.RNMODE, mg.IRRIG, o.WATER, text);
             return Next::again;
         }},
        {3, " 3. Automatic Irrigation Control ......] ",
         [&] { return F("(F6.3)", depth) + "  " + F("(F4.1)", threshold); },
         [&] {
             AUTIRR(con, s.RNMODE, a.ITHRL, a.IMDEP);
             return Next::again;
         }},
        {4, " 4. Automatic Irrigation-Fixed Amount..] ",
         [&] { return F("(F6.3)", amount) + " mm"; },
         [&] {
             // The edit works on the stored amount, not on the displayed copy. Under strategy R a
             // new amount is kept although the row still shows -9. A refused answer leaves the old
             // amount.
             if (const auto x = menu::askReal(
                     con, s.RNMODE == 'I', "IRRIGATION AMOUNT     ===>", F("(F8.3)", a.IRAMT),
                     " mm", "", "NEW AMOUNT ?          --->  ", [](float v) { return v > 0; })) {
                 a.IRAMT = *x;
             }
             return Next::again;
         }},
        {5, " 5. Irrigation Efficiency .............] ", [&] { return F("(F4.2)", a.IREFF); },
         [&] {
             // The lower bound is open and the upper one closed: 1 is taken, 0 is refused.
             if (const auto x = menu::askReal(con, s.RNMODE == 'I', "IRRIGATION EFFICIENCY ===>",
                                              F("(F8.3)", a.IREFF), "", "[VALUE BETWEEN 0 and 1]",
                                              "NEW VALUE ?           --->  ",
                                              [](float v) { return v > 0 && v <= 1; })) {
                 a.IREFF = *x;
             }
             return Next::again;
         }},
        {6,
         " 6. Enter Irrigation Interactive ......| ",
         {},
         [&] {
             // The editor changes the local list and the two totals; the state's own events are
             // replaced only after it returns, whether or not something was edited.
             ENTIRR(con, s.RNMODE, mg.IRRIG, events, s.irrigAmount, s.irrigApplications);
             s.irrigation = irrigationList(events);
             return Next::again;
         }},
        {7, " 7. Water Output File .................] ", menu::letterOf(s.outputs.WAOUT),
         menu::toggling(s.outputs.WAOUT)},
    };
    // The closure reads the rows from this very object, so a copy of the menu would still draw the
    // rows of the original.
    m.draw = [&](std::ostream& out) {
        menu::mainMenuHead(out, "WATER AND IRRIGATION MANAGEMENT AND MODIFICATION");
        menu::writeRows(out, 6, m.rows);
        if (o.WATER != 'Y' && o.WATER != 'A') {
            out << "\n"
                << at(10) << "To be able to simulate the nitrogen balance,\n"
                << at(10) << "Please turn water balance simulation ON !\n";
        }
        out << "\n\n" << at(10) << "SELECTION ? [ Default = 0 ] ===> ";
    };
    menu::run(con, s.RNMODE, m);
}

// ---------------------------------------------------------------------------
// The irrigation strategy and the automatic irrigation criteria.

void SWIRR(Console& con, char RNMODE, char& IRRIG, char& WATER, const std::string& text) {
    // The menu text comes through a reference and is fetched at each display, while the answers
    // below write straight to the caller's IRRIG and WATER.
    menu::SwitchMenu m{std::string(kSWIRR),
                       "IRRIGATION MANAGEMENT STRATEGY",
                       {" 1. Rainfed / Not Irrigated ........................",
                        " 2. Irrigate According To Field Schedule (YRDOY)....",
                        " 3. Irrigate According To Field Schedule (DAP)......",
                        " 4. Automatic Irrigation / Refill Profile ..........",
                        " 5. Automatic Irrigation / Apply Fixed Amount ......",
                        " 6. Field Schedule & Automatic Refill Profile ......",
                        " 7. Field Schedule & Automatic Fixed Amount ........",
                        " 8. No Water Stress / No Water Balance Simulation .."},
                       "CURRENT IRRIGATION MANAGEMENT   ===> ",
                       [&text] { return text; },
                       kSelection,
                       {}};
    // The letters follow the order of the menu rows: answer 4 has k = 3 and sets A, answer 7 has k
    // = 6 and sets W. Rows and letters must be changed together.
    static constexpr char kLetters[] = "NRDAFPW";
    for (int32_t k = 0; k < 7; ++k) {
        // The loop counter is captured by value, since each closure runs after the loop has ended
        // and needs its own number.
        m.answers.push_back({k + 1, [&, k] {
                                 IRRIG = kLetters[k];
                                 WATER = 'Y';
                             }});
    }
    // IRRIG keeps its letter here, so switching the water balance on again returns to the earlier
    // strategy.
    m.answers.push_back({8, [&] { WATER = 'N'; }});
    menu::run(con, RNMODE, m);
}

void AUTIRR(Console& con, char RNMODE, float& ITHRL, float& IMDEP) {
    const bool shown = RNMODE == 'I';
    // Zero and negative answers are refused, which leaves the field as it was.
    const auto above0 = [](float v) { return v > 0; };
    menu::NumberedMenu m;
    m.key = std::string(kAUTIRR);
    // The value texts read the fields through references, so an accepted number appears at the
    // next display without further work.
    m.rows = {
        {1, " 1. Depth To Check Available Soil Water.] ",
         [&] { return F("(F6.2)", IMDEP) + " cm"; },
         [&] {
             if (const auto v =
                     menu::askReal(con, shown, "SOIL DEPTH             ===>", F("(F8.3)", IMDEP),
                                   " cm", "", "NEW DEPTH  ?           --->  ", above0)) {
                 IMDEP = *v;
             }
             return Next::again;
         }},
        {2, " 2. Available Soil Water ...............] ",
         [&] { return F("(F6.2)", ITHRL) + "  %"; },
         [&] {
             if (const auto v =
                     menu::askReal(con, shown, "EXTRACTABLE SOIL WATER ===>", F("(F8.3)", ITHRL),
                                   " %", "", "NEW PERCENTAGE         --->  ", above0)) {
                 ITHRL = *v;
             }
             return Next::again;
         }},
    };
    m.draw = [&](std::ostream& out) {
        menu::mainMenuHead(out, "AUTOMATIC IRRIGATION BASED ON DEPTH & AVAILABLE SOIL WATER");
        menu::writeRows(out, 6, m.rows);
        out << "\n\n" << at(10) << kSelection;
    };
    menu::run(con, RNMODE, m);
}

// ---------------------------------------------------------------------------
// The irrigation event editor.

void ENTIRR(Console& con, char RNMODE, char IRRIG, std::vector<IrrigationEvent>& list,
            float& amount, int32_t& applications) {
    const bool shown = RNMODE == 'I';
    // Under D an event's date is asked as days after planting; under the other letters it is asked
    // as a calendar date.
    const bool dap = IRRIG == 'D';
    events::Editor e;
    e.key = std::string(kENTIRR);
    e.title = "INTERACTIVE DATA ENTRY FOR IRRIGATION";
    e.titleColumn = 11;
    e.table = {
        10,
        {{3, " #", ""}, {6, " Date", ""}, {13, " Amount (mm)", ""}, {26, " Irrigation Type", ""}}};
    // For A, F and N the list is not editable, as those strategies use no field schedule.
    e.editable = IRRIG != ' ' && std::string_view("DRPW").find(IRRIG) != std::string_view::npos;
    e.notice = "This option is not available for the current irrigation";
    e.capacity = simframe::kMaxIrrigation;
    e.enter = menu::enterSymbol();
    events::overList(e, list, [](const IrrigationEvent& i) { return i.e.IDATE; });
    // The list is held by reference so that later edits are seen. The index counts from 0 and the
    // shown number from 1.
    e.cells = [&list, IRRIG](size_t k) -> std::vector<std::string> {
        const IrrigationEvent& i = list[k];
        return {I(2, static_cast<int32_t>(k + 1)) + " ", events::when(i.e.IDATE, IRRIG) + " ",
                F("(F9.1)", i.e.IRVAL) + "    ",
                " " + events::nameOf(kIrrigationOperations, i.operation, 25)};
    };
    e.fields = [&](size_t k, bool adding) {
        events::Fields q(con, shown);
        // This reference into the list holds only while the list is not resized, so the questions
        // below must not add or delete events.
        IrrigationEvent& i = list[k];
        i.e.IDATE = q.date(
            i.e.IDATE, adding, dap,
            {"Irrigation application date   [YRDOY]", "Irrigation application day [DAP]",
             "Irrigation application date [YRDOY] ===>", "Irrigation application day [DAP]    ===>",
             "New application date ?              --->"});
        i.e.IRVAL = q.value(i.e.IRVAL, 0, 999, false,
                            "Irrigation amount           ===>" + F("(F10.3)", i.e.IRVAL) + " mm",
                            "New irrigation amount ?     --->    ");
        i.operation = q.pick(
            i.operation, kLastOperation,
            [&] {
                events::writeNameBox(con.out(), kIrrigationOperations, "Irrigation Type", 27, 25);
            },
            "Irrigation type selected ===>" + events::numberText(i.operation, i.e.IROP),
            "New type ?               --->  ");
    };
    // The totals are summed afresh from the whole list instead of being adjusted, so changed and
    // deleted events cannot leave a remainder. An event of 50 mm still at operation 0 adds to
    // neither total.
    e.after = [&] {
        amount = 0;
        applications = 0;
        for (const IrrigationEvent& i : list) {
            if (!waterApplication(i.operation, i.e.IRVAL)) continue;
            amount += i.e.IRVAL;
            ++applications;
        }
    };
    events::run(con, RNMODE, e);
}

}  // namespace input
