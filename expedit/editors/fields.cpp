/*
 * Builds and runs the form of a treatment's field level and carries a changed soil through to the
 * initial conditions. editFld opens the form through runLevelCommand; the constructor lays out the
 * inputs, fldHelp fills them from lists and getFldData turns them back into a field. Inputs are
 * addressed by the order of the addField calls, so the constructor, kNumbers, getFldData and
 * fldHelp must agree on it. The form reports through an Outcome that editFld owns, because the
 * form is gone when editFld decides what to ask about the initial conditions.
 */
#include "expedit/editors/fields.hpp"
#include "expedit/editors/shown.hpp"

#include <cstdio>

#include "expedit/core/lookups.hpp"
#include "expedit/editors/initcond.hpp"

namespace expedit {

using namespace tv;

namespace {


// A number of the form: its field, how it is shown and what it accepts.
struct FldNumber {
    // Position in the order of the addField calls, counted from 0. In this form it is the screen
    // row less 2: the slope on row 4 is input 2.
    int input;
    float field::*member;
    double low, high;
    bool closed;  // `high` itself accepted
    const char* message;
};
constexpr FldNumber kNumbers[] = {
    {2, &field::FLSA, 0, 100, true, "Invalid slope specified."},
    {3, &field::FLOB, 0, 100000, false, "Invalid obstruction to sun specified."},
    {5, &field::FLDD, 0, 100000, false, "Invalid drain depth specified."},
    {6, &field::FLDS, 0, 100000, false, "Invalid drain spacing specified."},
    {9, &field::SLDP, 0, 100000, false, "Invalid soil depth specified."},
    {11, &field::XCRD, -99999999.99999, 999999999.99999, true, "Invalid X-coordinate specified."},
    {12, &field::YCRD, -99999999.99999, 999999999.99999, true, "Invalid Y-coordinate specified."},
    {13, &field::ELEV, -1000, 5000, true, "Invalid elevation specified."},
    {14, &field::AREA, 0, 999999999999999.9, true, "Invalid field area specified."},
    {15, &field::SLEN, 0, 100000, false, "Invalid length of slope specified."},
    {16, &field::FLWR, 0, 1000, false, "Invalid field length specified."},
    {17, &field::SLAS, 0, 100000, false, "Invalid slope aspect specified."},
};

std::string trimmed(std::string s) {
    trim(s);
    ltrim(s);
    return s;
}

}  // namespace

TEditFldDialog::TEditFldDialog(int trtNo, field* level, bool newLevelOnly, Reporter& reporter)
    : TLevelDialog(TRect(2, 2, 79, 23), "Field Information", level, reporter) {
    // Without a level the form stays without inputs, which is the case fldHelp tests for first.
    if (!level) {
        rep.error("No data to edit in TEditFldDialog().");
        return;
    }
    // Kept trimmed because getFldData compares it with trimmed input; padding alone must not count
    // as a new soil.
    openedSoil_ = trimmed(level->ID_SOIL.str());
    char buf[32];
    std::snprintf(buf, sizeof buf, "Trt No  : %2d", trtNo);
    insert(new TStaticText(TRect(59, 2, 75, 3), buf));
    std::snprintf(buf, sizeof buf, "Level No: %2d", level->level);
    insert(new TStaticText(TRect(59, 3, 75, 4), buf));
    addField(2, "Field Identifier", 8, level->ID_FIELD.str());
    addField(3, "Weather Station Identifier", 8, level->WSTA.str());
    addField(4, "Slope (%)", 5, shown("%5.1f", level->FLSA));
    addField(5, "Obstruction to Sun (degrees)", 5, shown("%5.0f", level->FLOB));
    addField(6, "Drain Type (code)", 5, level->FLDT.str());
    addField(7, "Drain Depth (cm)", 5, shown("%5.0f", level->FLDD));
    addField(8, "Drain Spacing (m)", 5, shown("%5.0f", level->FLDS));
    addField(9, "Surface Stones (Abundance+Size)", 5, level->FLST.str());
    addField(10, "Soil Texture", 5, level->SLTX.str());
    addField(11, "Soil Depth (cm)", 5, shown("%5.0f", level->SLDP));
    addField(12, "Soil Identifier", 10, level->ID_SOIL.str());
    addField(13, "X-Coordinate", 15, shown("%15.5f", level->XCRD));
    addField(14, "Y-Coordinate", 15, shown("%15.5f", level->YCRD));
    addField(15, "Elevation (m)", 9, shown("%9.2f", level->ELEV));
    addField(16, "Area of Fld (m2)", 17, shown("%17.1f", level->AREA));
    addField(17, "Slope length (m)", 5, shown("%5.0f", level->SLEN));
    addField(18, "Field length-width ratio", 5, shown("%5.1f", level->FLWR));
    addField(19, "Slope aspect (deg.)", 5, shown("%5.1f", level->SLAS));
    buttons(newLevelOnly, 59);
    selectNext(false);
}

field TEditFldDialog::getFldData(bool report) {
    // Starting from a copy keeps the level number, and the old value of each input that yields
    // nothing.
    field f = *editing;
    const auto text = [&](int input, auto& target) {
        if (const auto v = code(input)) target = trimmed(*v);
    };
    text(0, f.ID_FIELD);
    text(1, f.WSTA);
    text(4, f.FLDT);
    text(7, f.FLST);
    text(8, f.SLTX);
    if (const auto v = code(10)) {
        const std::string soil = trimmed(*v);
        f.ID_SOIL = soil;
        // An identifier that comes back empty is stored but raises no flag, so editFld then leaves
        // the initial conditions alone.
        if (!soil.empty() && soil != openedSoil_) outcome->soilChanged = true;
    }
    for (const FldNumber& n : kNumbers) {
        if (const auto v = number(n.input, n.low, n.high, n.closed, n.message, report)) f.*n.member = *v;
    }
    return f;
}

void TEditFldDialog::handleEvent(TEvent& event) {
    if (event.what == evCommand && event.message.command == cmNewLvl && editing && levels) {
        // New Lvl either switches to a twin or makes a level; unchanged it
        // cancels, which leaves the initial conditions alone anyway.
        outcome->newLevel = true;
    }
    TLevelDialog::handleEvent(event);
}

void TEditFldDialog::fldHelp() {
    if (fields_.empty()) return;
    // The cut to `width` comes before the trimming, so leading blanks count towards the width.
    const auto put = [&](int i, const std::string& text, size_t width) {
        input(i)->setText(trimmed(text.substr(0, std::min(width, text.size()))));
    };
    const auto firstWordOf = [](const std::string& line) { return line.substr(0, line.find(' ')); };
    if (current == input(0)) {
        const auto line = fldIdHelp();
        if (!line) return drawView();
        put(0, *line, 8);
        // Answering no keeps the chosen identifier and leaves the other inputs as they were.
        if (rep.confirm("Use values from newly selected Field ? (Y/N)")) {
            struct Column {
                int input;
                size_t from, to;
            };
            // Character positions in the list line, both ends included: {2, 18, 22} gives the
            // slope five characters. Inputs 11 to 17, the coordinates through the slope aspect,
            // are not in the line and keep their contents.
            static constexpr Column kColumns[] = {{1, 9, 16},  {2, 18, 22}, {3, 24, 28}, {4, 30, 34}, {5, 36, 40},
                                                  {6, 42, 46}, {7, 48, 52}, {8, 54, 58}, {9, 60, 64}, {10, 66, 75}};
            for (const Column& c : kColumns) {
                // substr throws when its start lies past the end, hence the test. A line of 20
                // characters gives input 2 the two at 18 and 19 and empties input 3 and those
                // after it.
                const std::string part = c.from < line->size() ? line->substr(c.from, c.to - c.from + 1) : "";
                put(c.input, part, part.size());
            }
        }
    } else if (current == input(1)) {
        const char method = weatherMethod.empty() ? ' ' : weatherMethod[0];
        if (const auto line = wthIdHelp(method, fileType)) put(1, firstWordOf(*line), 8);
    } else if (current == input(4)) {
        std::string key = "Drainage";
        if (const auto line = showHelp(key, "Drainage Codes")) put(4, firstWordOf(*line), 5);
    } else if (current == input(8)) {
        std::string key = "Soil Texture";
        if (const auto line = showHelp(key, "Soil Texture")) put(8, firstWordOf(*line), 5);
    } else if (current == input(10)) {
        if (const auto line = soilIdHelp()) put(10, firstWordOf(*line), 10);
    }
    drawView();
}

void delDuplFld(fileX& x, int16_t number) {
    delDuplLevel(x.flds, x.trts, &trt::FL, number);
}
void reNumFlds(std::list<field>& levels, std::list<trt>& trts) {
    reNumLevels(levels, trts, &trt::FL);
}

bool editFld(TMyApp& app) {
    fileX& x = *app.curFileX;
    trt& t = *app.curTrt;
    field blank;
    blank.FLDT = "";
    blank.FLST = "";
    blank.SLDP = -99;
    // Lives here rather than in the form, whose own Outcome would be destroyed with it.
    TEditFldDialog::Outcome outcome;
    const std::string method = x.simCs.empty() ? std::string() : x.simCs.front().WTHER.str();
    const uint16_t result = runLevelCommand<field>(
        app, {x.flds, &trt::FL, "No matching field level = %2d found.", 23, blank, [&](int n, field* l, bool only) {
                  auto* d = new TEditFldDialog(n, l, only, app.rep);
                  d->weatherMethod = method;
                  d->fileType = app.xType;
                  d->outcome = &outcome;
                  return d;
              }});
    // getFldData raises the flag whenever it reads a changed soil, so a form cancelled afterwards
    // may still have it set; the result is tested as well.
    if (result == cmCancel || !outcome.soilChanged) return false;

    // The initial conditions follow the new soil.
    int16_t setAside = 0;
    // Clearing IC steers past the replace question below into the branch that offers a new set.
    // With IC 2, setAside holds 2 and IC is 0 until that branch puts the 2 back.
    if (outcome.newLevel && t.IC != 0 && !icUnique(app)) {
        setAside = t.IC;
        t.IC = 0;
        t.soilInit = 0;
    }
    if (t.IC != 0) {
        if (app.rep.confirm("Replace current Initial Condition values with calculated values from SOIL.SOL? (Y/N)")) {
            t.soilInit = static_cast<int16_t>(chkInitCond(app, true));
        } else {
            t.soilInit = 0;
        }
    } else if (setAside != 0) {
        // Restored before the question, so a no leaves the treatment on the set it had; a yes
        // moves it to the number dupIC returns, and chkInitCond then runs with that number in
        // place.
        t.IC = setAside;
        if (app.rep.confirm("Create a new set of Initial Conditions with calculated values from SOIL.SOL?  (Y/N)")) {
            t.IC = dupIC(app);
            t.soilInit = static_cast<int16_t>(chkInitCond(app, true));
        } else {
            t.soilInit = 0;
        }
    }
    if (t.soilInit == 1) {
        // The recomputed set is checked only now that its values are final. The number handed back
        // is removed before reNumInits, since renumbering could give it to another level; -99
        // means there is none to remove.
        const int16_t left = chkDupInit(app);
        if (left != -99) delDuplInit(x, left);
        reNumInits(x.inits, x.trts);
    }
    return t.soilInit == 1;
}

}  // namespace expedit
