/*
 * Runs the nitrogen menus of the sensitivity analysis and keeps the experiment state in step with
 * the answers. SEFERT is the entry point: it shows the current settings and hands references into
 * the state to the submenus for strategy, automatic application, rhizobia, fixation and single
 * events. The event editor works on a list that pairs each stored record with the numbers of its
 * codes; fertilizerEvents builds that list and fertilizerList turns it back into records. Menu
 * rows are closures over the state, so a redrawn row shows the value as last changed.
 */
#include "input/fertilizer.hpp"

#include "fortio/fortio.hpp"
#include "input/menu.hpp"
#include "input/sens.hpp"
#include "simframe/core/small.hpp"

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

// The index is the material number less one, so number 5 is Urea at index 4. The blanks hold the
// places of 12 to 16 and must stay, or Potassium nitrate would lose its number 17. The limits of
// 17 in AUTFER and ENTFER have to change together with the table's length.
const std::array<const char*, 17> kFertilizerMaterials = {
    "Ammonium nitrate",
    "Ammonium sulphate",
    "Ammonium nitrate-sulphate",
    "Anhydrous ammonia",
    "Urea",
    "Diammonium phosphate",
    "Monoammonium phosphate",
    "Calcium nitrate",
    "Aqua ammonia",
    "Urea Ammonium nitrate",
    "Calcium ammonium nitrate",
    "",
    "",
    "",
    "",
    "",
    "Potassium nitrate",
};

// Indexed like the materials, by method number less one; 9 and 10 are blank so that the
// incorporation grades start at 11. The length of 18 matches the limit in ENTFER and the highest
// method IPFERT accepts.
const std::array<const char*, 18> kApplicationMethods = {
    "Broadcast, not incorporated",
    "Broadcast, incorporated",
    "Banded on surface",
    "Banded below surface",
    "Applied in irr. water",
    "Foliar spray",
    "Bottom of hole",
    "On the seed",
    "",
    "",
    "Broadcast, very poor incorporation",
    "Broadcast, partially incorporated",
    "Broadcast, moderately incorporated",
    "Broadcast, moderately well incorp.",
    "Broadcast, well incorporated",
    "Broadcast, thoroughly incorporated",
    "Deep placement .. up to 2 cm flood",
    "Deep placement using pellets",
};

namespace {

// Each name is the key of one menu or editor below. fertilizerMenuKeys returns the same set, so a
// new menu here needs its key added there as well.
constexpr std::string_view kSEFERT = "SEFERT", kSWFERT = "SWFERT", kAUTFER = "AUTFER",
                           kSEFIX = "SEFIX", kENTFER = "ENTFER";

// Shared by the strategy, automatic application and rhizobia menus; SEFERT writes its own prompt.
constexpr const char* kSelection = "SELECTION (#) ? [ Default = 0 ] ---> ";

}  // namespace

// The nitrogen switch takes precedence over the schedule letter: with NITRO at N and a letter of R
// the text still says that no balance is simulated. The caller supplies the wording for the
// automatic and the unfertilized case, while the two field schedules have fixed texts.
std::string scheduleText(char NITRO, char letter, std::string_view automatic,
                         std::string_view none) {
    if (NITRO != 'Y') return pad("NO N-BALANCE SIMULATION", 25);
    return textOf(letter,
                  {{"AF", automatic},
                   {"N", none},
                   {"R", "FIELD SCHEDULE-YRDOY"},
                   {"D", "FIELD SCHEDULE-DAP"}},
                  25);
}

namespace {}  // namespace

// The views refer to string literals, so they stay valid after the call.
std::vector<std::string_view> fertilizerMenuKeys() {
    return {kSEFERT, kSWFERT, kAUTFER, kSEFIX, kENTFER};
}

// Each event keeps its whole record beside the two numbers, so columns the editor does not touch
// survive the round trip through fertilizerList. The numbers are optionals, because a code need
// not contain one.
std::vector<FertilizerEvent> fertilizerEvents(const std::vector<simframe::MiFertilizer>& list) {
    std::vector<FertilizerEvent> events;
    for (const auto& e : list) {
        FertilizerEvent f{e, events::codeNumber(e.FMCD), events::codeNumber(e.FACD)};
        // A method number beyond 20 either way, such as -99, is replaced by 2 and goes back into
        // the record as method 2. An event without a number is left without one.
        if (f.method && (*f.method > 20 || *f.method < -20)) f.method = 2;
        events.push_back(f);
    }
    return events;
}

// The reverse of fertilizerEvents: the record is copied and only its two codes are rebuilt from
// the numbers. The old code text is passed along because the number may be empty.
std::vector<simframe::MiFertilizer> fertilizerList(const std::vector<FertilizerEvent>& events) {
    std::vector<simframe::MiFertilizer> list;
    for (const FertilizerEvent& f : events) {
        simframe::MiFertilizer e = f.e;
        e.FMCD = events::codeText("FE", f.material, e.FMCD);
        e.FACD = events::codeText("AP", f.method, e.FACD);
        list.push_back(e);
    }
    return list;
}

// ---------------------------------------------------------------------------
// The nitrogen management menu.

void switchNitrogen(Console& con, ExpState& s) {
    // NITRO and NSWIT are changed together, so the on/off switch and the method number do not
    // contradict each other. Anything other than Y counts as off and is turned to Y with NSWIT 1.
    // For crop RI, switching off goes on to SENIT, which receives both values by reference after
    // they have been cleared.
    auto& o = s.options;
    auto& md = s.methods;
    if (o.NITRO == 'Y') {
        o.NITRO = 'N';
        md.NSWIT = 0;
        if (s.cultivars.CR == "RI") SENIT(con, s.RNMODE, o.NITRO, md.NSWIT);
    } else {
        o.NITRO = 'Y';
        md.NSWIT = 1;
    }
}

// Shows the nitrogen menu and routes each choice to a submenu. The two texts are references into
// the state, so they outlast this call. The event list is a local that the row closures refer to,
// which works because menu::run finishes before the list goes out of scope.
void SEFERT(Console& con, ExpState& s) {
    auto& o = s.options;
    auto& mg = s.management;
    std::string& text = s.sensTexts.nitrogen;
    std::string& fixation = s.sensTexts.fixation;
    // The numbers of the events' codes, taken once a visit; the codes are
    // written back from them after the event editor.
    std::vector<FertilizerEvent> events = fertilizerEvents(s.fertilizer);

    menu::NumberedMenu m;
    m.key = std::string(kSEFERT);
    m.before = [&] {
        if (s.RNMODE != 'I') return;
        text =
            scheduleText(o.NITRO, mg.FERTI, "AUTOMATIC N-FERTILIZER AP", "NO N-FERTILIZER APPLIC.");
        // The nitrogen balance is run with the water balance, so WATER is forced to Y while NITRO
        // is Y. With nitrogen off the fixation text is blanked to its full width of 15.
        if (o.NITRO == 'Y') {
            o.WATER = 'Y';
            fixation = fixationText(o.SYMBI);
        } else {
            fixation = std::string(15, ' ');
        }
    };
    // The rows capture the state by reference and ask to be shown again after each action. The
    // choice numbers must agree with the numbers typed into the labels.
    m.rows = {
        {1, " 1. Nitrogen Balance Simulation .......] ", menu::letterOf(o.NITRO),
         [&] {
             switchNitrogen(con, s);
             return Next::again;
         }},
        {2, " 2. N-Fertilizer Management ...........] ", [&] { return text; },
         [&] {
             SWFERT(con, s.RNMODE, mg.FERTI, o.NITRO, o.WATER, text);
             return Next::again;
         }},
        {3,
         " 3. Automatic N-Fertilizer Management .] ",
         {},
         [&] {
             AUTFER(con, s.RNMODE, s.autoNitro, s.NMATER);
             // AUTFER changes the material number only, so the code text has to be rebuilt from it
             // afterwards: 5 gives TL005.
             s.autoNitro.NCODE = "TL" + fortio::fmt("(I3.3)", s.NMATER);
             return Next::again;
         }},
        {4,
         " 4. Enter N-Fertilizer Interactive ....| ",
         {},
         [&] {
             // The editor changes the local list in place, so a second visit starts from the edits
             // of the first. The records in the state are rewritten from that list after each
             // visit, and the nitrogen total is updated through the reference.
             ENTFER(con, s.RNMODE, mg.FERTI, events, s.fertNitrogen);
             s.fertilizer = fertilizerList(events);
             return Next::again;
         }},
        {5, " 5. Nitrogen Fixation .................] ", [&] { return fixation; },
         [&] {
             SWFIX(con, s.RNMODE, o.NITRO, o.WATER, o.SYMBI, fixation);
             return Next::again;
         }},
        {6,
         " 6. Nitrogen Fixation Characteristics..| ",
         {},
         [&] {
             SEFIX(con, s.RNMODE, s.initial.ICRE, s.initial.ICRN);
             return Next::again;
         }},
        {7, " 7. Nitrogen Output File ..............] ", menu::letterOf(s.outputs.NIOUT),
         menu::toggling(s.outputs.NIOUT)},
    };
    m.draw = [&](std::ostream& out) {
        menu::mainMenuHead(out, "NITROGEN MANAGEMENT AND MODIFICATION");
        menu::writeRows(out, 6, m.rows);
        out << "\n\n" << at(10) << "SELECTION ? [ Default = 0 ] ===> ";
    };
    menu::run(con, s.RNMODE, m);
}

// ---------------------------------------------------------------------------
// The fertilizer strategy.

void scheduleSwitch(Console& con, char RNMODE, std::string_view key, std::string title,
                    std::vector<std::string> rows, std::string current, char& letter, char& NITRO,
                    char& WATER, const std::string& text) {
    // One menu for a schedule switch, with title, rows and the switch itself given by the caller.
    // The text is captured by reference, so it must live until menu::run returns.
    menu::SwitchMenu m{std::string(key),
                       std::move(title),
                       std::move(rows),
                       std::move(current),
                       [&text] { return text; },
                       kSelection,
                       {}};
    // The order follows the menu rows: answer 3 has k = 2 and sets D. Rearranging the rows means
    // rearranging these letters.
    static constexpr char kLetters[] = "NRDA";
    for (int32_t k = 0; k < 4; ++k) {
        // k is captured by value because the answers are run after the loop has ended; the
        // switches are captured by reference so that the caller's variables change. Each of the
        // four choices turns nitrogen and water on, including the choice of no fertilizer.
        m.answers.push_back({k + 1, [&, k] {
                                 letter = kLetters[k];
                                 NITRO = 'Y';
                                 WATER = 'Y';
                             }});
    }
    // The last answer turns only the nitrogen balance off; the schedule letter and the water
    // switch keep their values.
    m.answers.push_back({5, [&] { NITRO = 'N'; }});
    menu::run(con, RNMODE, m);
}

// The first four rows must stay in the order N, R, D, A that scheduleSwitch assigns to its
// answers, with the row that ends the balance as the fifth.
void SWFERT(Console& con, char RNMODE, char& FERTI, char& NITRO, char& WATER,
            const std::string& text) {
    scheduleSwitch(con, RNMODE, kSWFERT, "NITROGEN FERTILIZER MANAGEMENT STRATEGY",
                   {" 1. Not Fertilized .....................................",
                    " 2. Apply N-Fertilizer According Field Schedule.(YRDOY).",
                    " 3. Apply N-Fertilizer According To Field Schedule (DAP)",
                    " 4. Automatic N-Fertilizer Application .................",
                    " 5. No Nitrogen Stress / No N-Balance Simulation ......."},
                   "CURRENT N-FERTILIZER MANAGEMENT ===> ", FERTI, NITRO, WATER, text);
}

// ---------------------------------------------------------------------------
// The automatic fertilizer application.

void AUTFER(Console& con, char RNMODE, simframe::MiAutoNitro& a, int32_t& material) {
    // Each row asks for one value and stores it only if the question returns one, so the old value
    // stands otherwise. The screen text depends on shown, but the answers are read in other run
    // modes too. The material is kept as a number here; SEFERT turns it into the code NCODE after
    // the call.
    std::ostream& out = con.out();
    const bool shown = RNMODE == 'I';
    // Returns a closure that formats the value when the row is drawn, not when the menu is built,
    // so a changed number appears at once. The argument must be a variable that outlives the menu,
    // as only a reference is kept.
    const auto f83 = [](const float& v) { return [&v] { return F("(F8.3)", v); }; };
    menu::NumberedMenu m;
    m.key = std::string(kAUTFER);
    m.rows = {
        {1, " 1. Threshold - Nitrogen Stress Factor ........(%)] ", f83(a.NMTHR),
         [&] {
             // 0 is refused and 100 accepted, unlike the amount in the next row, where 0 is
             // allowed.
             if (const auto x = menu::askReal(
                     con, shown, "THRESHOLD N-STRESS FACTOR ===>", F("(F8.3)", a.NMTHR), "",
                     "[PERCENT - VALUE BETWEEN 0 and 100]", "NEW THRESHOLD FACTOR ?    --->  ",
                     [](float v) { return v > 0 && v <= 100; })) {
                 a.NMTHR = *x;
             }
             return Next::again;
         }},
        {2, " 2. Amount of N-Fertilizer Per Application .kg/ha)] ", f83(a.NAMNT),
         [&] {
             if (const auto x = menu::askReal(con, shown, "N-FERTILIZER PER APPLICATION  ===>",
                                              F("(F8.3)", a.NAMNT), " kg/ha", "",
                                              "NEW AMOUNT ?                  --->  ",
                                              [](float v) { return v >= 0; })) {
                 a.NAMNT = *x;
             }
             return Next::again;
         }},
        {3, " 3. Application Depth ........................(cm)] ", f83(a.NMDEP),
         [&] {
             if (const auto x = menu::askReal(con, shown, "FERTILIZER APPLICATION DEPTH  ===>",
                                              F("(F8.3)", a.NMDEP), " cm", "",
                                              "NEW DEPTH ?                   --->  ",
                                              [](float v) { return v >= 0 && v < 200; })) {
                 a.NMDEP = *x;
             }
             return Next::again;
         }},
        {4, " 4. Material Code ............................ (#)] ",
         [&] { return events::nameOf(kFertilizerMaterials, material, 25); },
         [&] {
             if (shown) {
                 CLRSCR(out);
                 out << at(10) << "  #     N-FERTILIZER TYPE\n"
                     << at(10) << " ==     " << std::string(17, '=') << "\n";
                 for (size_t k = 0; k < kFertilizerMaterials.size(); ++k) {
                     out << at(10) << I(3, static_cast<int32_t>(k + 1)) << "     "
                         << kFertilizerMaterials[k] << "\n";
                 }
                 out << "\n"
                     << at(10) << "FERTILIZER TYPE SELECTED ===>" << I(3, material) << "\n"
                     << at(10) << "NEW TYPE ?               --->  ";
             }
             // The whole-number test is needed besides the range test: 0.3 is above 0, but its
             // whole number is 0 and names no material.
             if (const auto x = menu::value(
                     con, [](float v) { return v > 0 && v <= 17 && menu::whole(v) >= 1; })) {
                 material = menu::whole(*x);
             }
             return Next::again;
         }},
    };
    m.draw = [&](std::ostream& o) {
        menu::mainMenuHead(o, "AUTOMATIC NITROGEN FERTILIZER APPLICATION");
        menu::writeRows(o, 6, m.rows);
        o << "\n\n" << at(10) << kSelection;
    };
    menu::run(con, RNMODE, m);
}

// ---------------------------------------------------------------------------
// The rhizobia characteristics.

void SEFIX(Console& con, char RNMODE, float& effectiveness, float& number) {
    // Changes two values of the caller in place; SEFERT passes ICRE and ICRN of the initial
    // conditions. Only a value the question returns is stored, as in AUTFER.
    const bool shown = RNMODE == 'I';
    const auto f63 = [](const float& v) { return [&v] { return F("(F6.3)", v); }; };
    // Both ends count as valid, so 0 and 1 can be entered; the same test serves both rows.
    const auto fraction = [](float v) { return v >= 0 && v <= 1; };
    menu::NumberedMenu m;
    m.key = std::string(kSEFIX);
    m.rows = {
        {1, " 1. Rhizobia Effectiveness ........] ", f63(effectiveness),
         [&] {
             if (const auto x = menu::askReal(con, shown, "RHIZOBIA EFFECTIVENESS    ===>",
                                              F("(F6.3)", effectiveness), "",
                                              "[FRACTION - VALUE BETWEEN 0 and 1 ]",
                                              "NEW FACTOR ?              --->  ", fraction)) {
                 effectiveness = *x;
             }
             return Next::again;
         }},
        {2, " 2. Rhizobia Number (Relative .....] ", f63(number),
         [&] {
             if (const auto v =
                     menu::askReal(con, shown, "RHIZOBIA NUMBER           ===>",
                                   F("(F6.3)", number), "", "[RELATIVE - VALUE BETWEEN 0 and 1 ]",
                                   "NEW NUMBER ?              --->  ", fraction)) {
                 number = *v;
             }
             return Next::again;
         }},
    };
    m.draw = [&](std::ostream& o) {
        menu::mainMenuHead(o, "NITROGEN FIXATION CHARACTERISTICS");
        menu::writeRows(o, 6, m.rows);
        o << "\n\n" << at(10) << kSelection;
    };
    menu::run(con, RNMODE, m);
}

// ---------------------------------------------------------------------------
// The fertilizer event editor.

void ENTFER(Console& con, char RNMODE, char FERTI, std::vector<FertilizerEvent>& list,
            float& total) {
    // Fills in an events::Editor for fertilizer and lets events::run drive it. The editor gets the
    // list by reference, so additions and changes land directly in the caller's list. The letter
    // FERTI settles whether dates are asked for as calendar dates or as days after planting.
    const bool shown = RNMODE == 'I';
    const bool dap = FERTI == 'D';
    events::Editor e;
    e.key = std::string(kENTFER);
    e.title = "INTERACTIVE DATA ENTRY FOR FERTILIZER";
    e.titleColumn = 10;
    e.table = {2,
               {{3, " #", ""},
                {6, " Date", ""},
                {8, " Amount", "  Kg/Ha"},
                {7, " Depth", "    cm"},
                {26, " Fertilizer Type", ""},
                {22, " Application Method", ""}}};
    // Events can be edited only under the two field schedules; under other letters the notice
    // explains why the option is closed.
    e.editable = FERTI == 'R' || FERTI == 'D';
    e.notice = "This option is not available for the current N-fertilizer";
    // The same limit IPFERT applies when it reads the section, so a list edited here still fits
    // the model input file.
    e.capacity = simframe::kMaxFertilizer;
    e.enter = menu::enterSymbol();
    // The accessor gives the editor the event's date without its having to know the record type.
    events::overList(e, list, [](const FertilizerEvent& f) { return f.e.FDATE; });
    // Each cell is built to the width of its column in the table above, separating blank included:
    // F7.1 plus one blank fills 8, and one blank plus 25 characters fills 26. A change to a format
    // therefore needs a change to the table. Method names are formatted to 34 characters and cut
    // to 21, so very poor incorporation shows as "Broadcast, very poor".
    e.cells = [&list, FERTI](size_t k) -> std::vector<std::string> {
        const FertilizerEvent& f = list[k];
        return {I(2, static_cast<int32_t>(k + 1)) + " ",
                events::when(f.e.FDATE, FERTI) + " ",
                F("(F7.1)", f.e.FAMN) + " ",
                F("(F6.1)", f.e.FDEP) + " ",
                " " + events::nameOf(kFertilizerMaterials, f.material, 25),
                " " + events::nameOf(kApplicationMethods, f.method, 34).substr(0, 21)};
    };
    // Asks for the fields of event k one after another and writes each answer straight into the
    // list entry. The current value is passed with every question as the starting point.
    e.fields = [&](size_t k, bool adding) {
        events::Fields q(con, shown);
        FertilizerEvent& f = list[k];
        // Takes wording for both kinds of date and lets dap choose, so the prompts match the way
        // FERTI says the dates are meant.
        f.e.FDATE = q.date(
            f.e.FDATE, adding, dap,
            {"Fertilizer application date [YRDOY]", "Fertilizer application day [DAP]",
             "Fertilizer application date [YRDOY] ===>", "Fertilizer application day [DAP]    ===>",
             "New application date ?              --->"});
        f.e.FAMN = q.value(f.e.FAMN, 0, 1000, true,
                           "Fertilizer amount           ===>" + F("(F10.3)", f.e.FAMN) + " kg/ha",
                           "New fertilizer amount ?     --->    ");
        f.e.FDEP = q.value(f.e.FDEP, 0, 200, true,
                           "Fertilizer application depth ===>" + F("(F10.3)", f.e.FDEP) + " cm",
                           "New fertilizer depth  ?      --->    ");
        // The limit of 17 is the length of the names table. The box of names is passed as a
        // closure, and the current code text goes into the prompt beside the number because an
        // event may have no number.
        f.material = q.pick(
            f.material, 17,
            [&] {
                events::writeNameBox(con.out(), kFertilizerMaterials, "Fertilizer Type", 27, 25);
            },
            "Fertilizer type selected ===>" + events::numberText(f.material, f.e.FMCD),
            "New type ?               --->  ");
        f.method = q.pick(
            f.method, 18,
            [&] {
                events::writeNameBox(con.out(), kApplicationMethods, "Application Method", 36, 34);
            },
            "Application method selected ===>" + events::numberText(f.method, f.e.FACD),
            "New method ?                --->  ");
    };
    // The total is summed anew from the list, so removed and changed events need no separate
    // bookkeeping: amounts of 40 and 60 give 100, and an empty list gives 0.
    e.after = [&] {
        total = 0;
        for (const FertilizerEvent& f : list) total += f.e.FAMN;
    };
    events::run(con, RNMODE, e);
}

}  // namespace input
