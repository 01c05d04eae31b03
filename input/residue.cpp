/*
 * Lets the user view and change the residue applications of a treatment. SERES works on a copy of
 * the events that also carries each material code as a number; the copy is made anew from the
 * state before a display and is stored back only when ENTRES returns true. SWRES changes the
 * switch letters, and these decide in turn whether ENTRES allows editing and whether its dates are
 * calendar dates or days after planting. The nitrogen and water switches belong to the state and
 * are shared with the other menus, so a change made here shows there too.
 */
#include "input/residue.hpp"

#include "fortio/fortio.hpp"
#include "input/fertilizer.hpp"
#include "input/menu.hpp"
#include "input/sens.hpp"
#include "screen/cp437.hpp"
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

// A name's position stands for its type number, so reordering the list would change the material
// that an existing code is shown as.
const std::array<const char*, 4> kResidueTypes = {
    "Crop residue",
    "Green manure",
    "Barnyard manure",
    "Liquid manure",
};

namespace {

constexpr std::string_view kSERES = "SERES", kSWRES = "SWRES", kENTRES = "ENTRES";

}  // namespace

std::vector<std::string_view> residueMenuKeys() {
    return {kSERES, kSWRES, kENTRES};
}

std::vector<ResidueEvent> residueEvents(const std::vector<simframe::MiResidue>& list) {
    std::vector<ResidueEvent> events;
    // The record is copied whole and the number derived from its code text, so the editor can work
    // with numbers while the text stays available.
    for (const auto& e : list) events.push_back({e, events::codeNumber(e.RCOD)});
    return events;
}

std::vector<simframe::MiResidue> residueList(const std::vector<ResidueEvent>& events) {
    std::vector<simframe::MiResidue> list;
    for (const ResidueEvent& r : events) {
        // Works on a copy: the caller's events keep their old code text. The old text is passed
        // along with the number, and the result replaces it in the copy only.
        simframe::MiResidue e = r.e;
        e.RCOD = events::codeText("RE", r.type, e.RCOD);
        list.push_back(e);
    }
    return list;
}

// ---------------------------------------------------------------------------
// The residue menu.

void SERES(Console& con, ExpState& s) {
    std::ostream& out = con.out();
    auto& o = s.options;
    // References into the state: what SWRES or the nitrogen switch changes is seen by the next
    // display without copying anything back.
    char& RESID = s.management.RESID;
    std::string& text = s.sensTexts.residue;
    // The numbers of the events' codes, taken at every display; the codes
    // are written back from them when the event editor is left.
    std::vector<ResidueEvent> events;

    menu::NumberedMenu m;
    m.key = std::string(kSERES);
    m.before = [&] {
        events = residueEvents(s.residue);
        // Outside interactive mode the text stays as the main menu or an earlier choice left it.
        if (s.RNMODE == 'I') {
            text =
                scheduleText(o.NITRO, RESID, "AUTOMATIC RESIDUE APPLIC.", "NO RESIDUE APPLICATION");
        }
    };
    m.rows = {
        {1, " 1. Nitrogen Balance Simulation .......] ", menu::letterOf(o.NITRO),
         [&] {
             switchNitrogen(con, s);
             return Next::again;
         }},
        {2, " 2. Residue Management ................] ", [&] { return text; },
         [&] {
             SWRES(con, s.RNMODE, RESID, o.NITRO, o.WATER, text);
             return Next::again;
         }},
        {3,
         " 3. Automatic Residue Management ......] ",
         {},
         [&] {
             if (s.RNMODE == 'I') out << "\n" << at(6) << "Option Currently Not Available\n";
             menu::pause(con, s.RNMODE == 'I');
             return Next::again;
         }},
        {4,
         " 4. Enter Residue Interactive .........| ",
         {},
         [&] {
             // ENTRES edits the working copy in place and puts the new total straight into the
             // state. Without the write-back the next display would rebuild the copy from the old
             // list and the edits would be lost.
             if (ENTRES(con, s.RNMODE, RESID, events, s.residueAmount)) {
                 s.residue = residueList(events);
             }
             return Next::again;
         }},
        {5, " 5. Nitrogen Output File ..............] ", menu::letterOf(s.outputs.NIOUT),
         menu::toggling(s.outputs.NIOUT)},
    };
    m.draw = [&](std::ostream& os) {
        menu::mainMenuHead(os, "RESIDUE MANAGEMENT AND MODIFICATION");
        menu::writeRows(os, 6, m.rows);
        os << "\n";
        // A warning only: neither switch is changed here, so the user has to turn the water
        // balance on.
        if (o.WATER == 'N' && o.NITRO == 'Y') {
            os << "\n"
               << at(10) << "To be able to simulate the nitrogen balance,\n"
               << at(10) << "Please turn on the water balance simulation!\n\n";
        }
        os << "\n\n" << at(10) << "SELECTION ? [ Default = 0 ] ===> ";
    };
    menu::run(con, s.RNMODE, m);
}

// ---------------------------------------------------------------------------
// The residue management.

void SWRES(Console& con, char RNMODE, char& RESID, char& NITRO, char& WATER,
           const std::string& text) {
    // The three letters are handed on by reference, so an answer changes the caller's switches
    // directly; the text serves only to show the current choice.
    scheduleSwitch(con, RNMODE, kSWRES, "ORGANIC FERTILIZER MANAGEMENT STRATEGY",
                   {" 1. No Residue Application .............................",
                    " 2. Apply Residue According Field Schedule.(YRDOY)......",
                    " 3. Apply Residue According To Field Schedule (DAP).....",
                    " 4. Automatic Residue Application ......................",
                    " 5. No Nitrogen Stress / No N-Balance Simulation ......."},
                   "CURRENT RESIDUE MANAGEMENT      ===> ", RESID, NITRO, WATER, text);
}

// ---------------------------------------------------------------------------
// The residue event editor.

bool ENTRES(Console& con, char RNMODE, char RESID, std::vector<ResidueEvent>& list, float& total) {
    const bool shown = RNMODE == 'I';
    const bool dap = RESID == 'D';
    events::Editor e;
    e.key = std::string(kENTRES);
    e.title = "INTERACTIVE DATA ENTRY FOR RESIDUE";
    e.titleColumn = 11;
    // The widths must agree with the strings built in the cells below. The amount, for example, is
    // F7.1 plus one blank, which fills its 8 columns; the material is one blank plus 17
    // characters, which fills 18.
    e.table = {2,
               {{3, " #", ""},
                {6, " Date", ""},
                {8, " Amount", "  Kg/Ha"},
                {7, " Depth", "    cm"},
                {18, " Residue Material", ""},
                {10, " Incorp.%", ""},
                {5, "   N%", ""},
                {5, "   P%", ""},
                {5, "   K%", ""}}};
    e.dateOrder = false;
    // Under the other management letters there are no user events to edit, and the notice is given
    // instead.
    e.editable = RESID == 'R' || RESID == 'D';
    e.notice = "This option is not available for the current Residue";
    e.capacity = simframe::kMaxResidue;
    e.enter = cp437::utf8(0x11) + menu::enterSymbol();
    events::overList(e, list, [](const ResidueEvent& r) { return r.e.RDATE; });
    // The list is held by reference, so each call shows the current entries. The index k counts
    // from 0 while the user sees k + 1.
    e.cells = [&list, RESID](size_t k) -> std::vector<std::string> {
        const simframe::MiResidue& r = list[k].e;
        return {I(2, static_cast<int32_t>(k + 1)) + " ",
                events::when(r.RDATE, RESID) + " ",
                F("(F7.1)", r.RAMT) + " ",
                F("(F6.1)", r.RDEP) + " ",
                " " + events::nameOf(kResidueTypes, list[k].type, 17),
                " " + F("(F5.1)", r.RINP) + "    ",
                F("(F5.1)", r.RESN),
                F("(F5.1)", r.RESP),
                F("(F5.1)", r.RESK)};
    };
    e.fields = [&](size_t k, bool adding) {
        events::Fields q(con, shown, true, true);
        // This reference into the vector holds only as long as the list is not resized, so nothing
        // in these questions may add or remove an event.
        ResidueEvent& ev = list[k];
        simframe::MiResidue& r = ev.e;
        r.RDATE = q.date(
            r.RDATE, adding, dap,
            {"Residue application date [YRDOY]", "Residue application day [DAP]",
             "Residue application date [YRDOY] ===>", "Residue application day [DAP]    ===>",
             "New application date ?           --->"});
        // Serves the percentages below, which share the range 0 to 100 and the F7.3 display of the
        // old value.
        const auto percent = [&](float& v, const char* line1, const char* line2) {
            v = q.value(v, 0, 100, true, std::string(line1) + " " + F("(F7.3)", v) + " %", line2);
        };
        r.RAMT = q.value(r.RAMT, 0, 10000, true,
                         "Residue amount            ===> " + F("(F10.3)", r.RAMT) + " kg/ha",
                         "New Residue amount ?      --->    ");
        r.RDEP = q.value(r.RDEP, 0, 200, true,
                         "Residue application depth ===> " + F("(F7.3)", r.RDEP) + " cm",
                         "New Residue depth  ?      --->    ");
        // Only the number changes here. The code text in RCOD still names the old material until
        // residueList rebuilds it, so the two may differ while the editor runs.
        ev.type = q.pick(
            ev.type, static_cast<int32_t>(kResidueTypes.size()),
            [&] { events::writeNameBox(con.out(), kResidueTypes, "Residue Type", 29, 17); },
            "Residue type selected     ===> " + events::numberText(ev.type, r.RCOD),
            "New type ?                --->  ", "\n\n");
        percent(r.RINP, "Residue incorporation     ===>", "New incorporation % ?     --->    ");
        percent(r.RESN, "Residue % nitrogen        ===>", "New nitrogen % ?          --->    ");
        percent(r.RESP, "Residue % phosphorus      ===>", "New phosphorus % ?        --->    ");
        percent(r.RESK, "Residue % potassium       ===>", "New potassium % ?         --->    ");
    };
    e.after = [&] {
        // An event given the date 999999 is dropped: wherever it stands,
        // for the model input file could not hold its date.
        std::erase_if(list, [](const ResidueEvent& r) { return r.e.RDATE == events::kDropMark; });
        // Summed afresh after the dropped events are gone, so they do not count: with 1000 and 500
        // kg/ha and the first one dropped, the total is 500. An empty list gives 0.
        total = 0;
        for (const ResidueEvent& r : list) total += r.e.RAMT;
    };
    return events::run(con, RNMODE, e);
}

}  // namespace input
