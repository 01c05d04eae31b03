/*
 * Builds the five simulation control dialogs from one class, told apart by its group, and runs the
 * commands that open them. Each command gives editControls a factory, a message and a help number;
 * editControls prepares a default level and passes it all to runLevelCommand. Tables of
 * one-character codes drive both the constructor and getData, which must go through the fields in
 * the same order. Two commands continue after their dialog: the options one checks water against
 * nitrogen, and the management one goes on to the automatic management forms.
 */
#include "expedit/editors/controls.hpp"

#include <cstdio>

#include "expedit/core/calendar.hpp"
#include "expedit/editors/automgt.hpp"

namespace expedit {

using namespace tv;

namespace {

using Group = TSimControlDialog::Group;

// A one-character code of a row.
struct CodeRow {
    // The screen row only. A field's number comes from its place in the table, not from this.
    int row;
    const char* text;
    // A pointer to member, so the same row can show the field of one level and set it in another.
    Text<1> simLv::*field;
};

// The constructor and getData both walk this table, so a row added or moved here changes both at
// once.
constexpr CodeRow kOptions[] = {
    {5, "Water Routines ON (Y/N)", &simLv::WATER},          {6, "Nitrogen Routines ON (Y/N)", &simLv::NITRO},
    {7, "Symbiosis Routines ON (Y/N)", &simLv::SYMBI},      {8, "Phosphorous Routines ON (Y/N)", &simLv::PHOSP},
    {9, "Potassium Routines ON (Y/N)", &simLv::POTAS},      {10, "Disease and Pest Routines ON (Y/N)", &simLv::DISES},
    {11, "Chemical Routines ON (Y/N)", &simLv::CHEM},       {12, "Tillage Routines ON (Y/N)", &simLv::TILL},
};
constexpr CodeRow kMethods[] = {
    {5, "Weather Type (M,G,S,W)", &simLv::WTHER},       {6, "Initial Soil Conditions (M,S)", &simLv::INCON},
    {7, "Light Interception (E,H)", &simLv::LIGHT},     {8, "Evaporation (P,R)", &simLv::EVAPO},
    {9, "Infiltration (R,S)", &simLv::INFIL},           {10, "Photosynthesis (C,L,R)", &simLv::PHOTO},
    {11, "Hydrology (R)", &simLv::HYDRO},
};
// chkAutoMgt acts on these codes after the form: A opens the automatic form of any of the five
// operations, F only those of irrigation, fertilization and residue.
constexpr CodeRow kManagement[] = {
    {5, "Planting/Transplanting (A,R)", &simLv::PLANT},
    {6, "Irrigation/Water Management (A,N,R,D,F)", &simLv::IRRIG},
    {7, "Fertilization (A,N,R,D,F)", &simLv::FERTI},
    {8, "Residue Applications (A,N,R,D,F)", &simLv::RESID},
    {9, "Harvest (A,G,M,R)", &simLv::HARVS},
};
// Kept apart from kOutputRest because the numeric output frequency lies between them. These rows
// are fields 0 to 2, the frequency is 3 and the rest are 4 to 12.
constexpr CodeRow kOutputFirst[] = {
    {5, "Files named with Experiment Code (Y/N)", &simLv::FNAME},
    {6, "Create Overview File (Y/N)", &simLv::OVVEW},
    {7, "Create Summary File (Y/N/A)", &simLv::SUMRY},
};
constexpr CodeRow kOutputRest[] = {
    {10, "Create Growth File (Y/N)", &simLv::GROUT},          {11, "Create Carbon File (Y/N)", &simLv::CAOUT},
    {12, "Create Water File (Y/N)", &simLv::WAOUT},           {13, "Create Nitrogen File (Y/N)", &simLv::NIOUT},
    {14, "Create Mineral Nutrients File (Y/N)", &simLv::MIOUT}, {15, "Create Diseases/Pests File (Y/N)", &simLv::DIOUT},
    {16, "Create Long Output File (Y/N)", &simLv::LONG},      {17, "Create Chemical File (Y/N)", &simLv::CHOUT},
    {18, "Create Operational File (Y/N)", &simLv::OPOUT},
};

// The format must take exactly one int. With "%2d", 5 is padded to two characters, while 100 would
// be shown with all three.
std::string shownInt(const char* format, int v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// The bottom is the last field's row plus 5: methods ends at row 11 and gives 16, output ends at
// row 18 and gives 23. The general and options forms both end at row 12 and share the default, 17.
TRect boundsOf(Group g) {
    switch (g) {
        case Group::methods: return TRect(5, 2, 75, 16);
        case Group::management: return TRect(2, 2, 72, 14);
        case Group::output: return TRect(5, 2, 75, 23);
        default: return TRect(5, 2, 75, 17);
    }
}

// A group not named here gets the output title, while boundsOf would give it the general size, so
// a new group needs a case in both.
const char* titleOf(Group g) {
    switch (g) {
        case Group::general: return "Simulation Control: General";
        case Group::options: return "Simulation Control: Options";
        case Group::methods: return "Simulation Control: Methods";
        case Group::management: return "Simulation Control: Management";
        default: return "Simulation Control: Output";
    }
}

}  // namespace

// Lays out the fields of one group, taking the values from the level. Their order is the contract
// with getData, which knows them only by number.
TSimControlDialog::TSimControlDialog(Group aGroup, int trtNo, simLv* level, bool newLevelOnly, Reporter& reporter)
    : TLevelDialog(boundsOf(aGroup), titleOf(aGroup), level, reporter), group(aGroup) {
    // Indexed by the group's value, so the names must stand in the order of the enumerators.
    static constexpr const char* kNames[] = {"TEditGenCDialog", "TEditOptDialog", "TEditMethDialog", "TEditManDialog",
                                             "TEditOutDialog"};
    if (!level) {
        rep.error(std::string("No data to edit in ") + kNames[static_cast<int>(aGroup)] + "().");
        return;
    }
    options |= ofCentered;
    heading(trtNo, level->level);
    // Generic because the tables are arrays of different lengths, and so of different types.
    const auto codes = [&](const auto& rows, int left) {
        for (const CodeRow& r : rows) addFieldAt(r.row, r.text, 1, (level->*r.field).str(), left);
    };
    switch (group) {
        case Group::general: {
            // The left columns differ so that the inputs end together: 24 + 25, 47 + 2, 48 + 1, 41
            // + 8 and 44 + 5 all make 49.
            addFieldAt(5, "Sim. Name", 25, level->SNAME.str(), 24);
            addFieldAt(7, "Number of Simulation Years", 2, shownInt("%2d", level->NYERS), 47);
            addFieldAt(8, "Number of Replications", 2, shownInt("%2d", level->NREPS), 47);
            addFieldAt(10, "Start of Simulation Code (E,I,P,S)", 1, level->START.str(), 48);
            std::string date;
            // The level keeps the date in its stored form; the input shows the calendar text made
            // from it.
            jul2cal(level->SDATE.view(), date);
            addFieldAt(11, "Simulation Start Date (DD/MM/YY)", 8, date, 41);
            addFieldAt(12, "Random number seed value", 5, shownInt("%5d", level->RSEED), 44);
            break;
        }
        case Group::options: codes(kOptions, 46); break;
        case Group::methods: codes(kMethods, 46); break;
        case Group::management: codes(kManagement, 47); break;
        case Group::output:
            codes(kOutputFirst, 46);
            // Two characters from column 45 end at 47, level with the one-character codes from 46.
            addFieldAt(9, "Detail Output Frequency (days)", 2, shownInt("%2d", level->FROPT), 45);
            codes(kOutputRest, 46);
            break;
    }
    buttonsWithoutRemove(newLevelOnly, group == Group::general ? 7 : 5);
    selectNext(false);
}

// Works on a copy of the level being edited, so a field that is empty or refused keeps its old
// value and the original is not touched here. With report false, the checks of numbers and dates
// run without their messages. The level must not be null.
simLv TSimControlDialog::getData(bool report) {
    simLv s = *editing;
    int field = 0;
    const auto codes = [&](const auto& rows) {
        for (const CodeRow& r : rows) {
            if (const auto v = code(field)) s.*r.field = *v;
            // Counts on even when the field gave no value; otherwise each later code would be read
            // from the wrong input.
            ++field;
        }
    };
    const auto whole = [&](int16_t& target, double high, const char* message) {
        // The highest limit passed in is 32766, so the cast to 16 bits loses nothing.
        if (const auto v = number(field, 0, high, true, message, report)) target = static_cast<int16_t>(*v);
        ++field;
    };
    switch (group) {
        case Group::general: {
            // Read in the order of the constructor: name 0, years 1, replications 2, start code 3,
            // date 4, seed 5. The whole helper moves the counter itself, while code and date need
            // the explicit step.
            if (const auto v = code(field)) s.SNAME = *v;
            ++field;
            whole(s.NYERS, 99, "Invalid number of simulation years specified.");
            whole(s.NREPS, 99, "Invalid number of replications specified.");
            if (const auto v = code(field)) s.START = *v;
            ++field;
            if (const auto v = date(field, "Invalid simulation start date specified.", report)) s.SDATE = *v;
            ++field;
            whole(s.RSEED, 32766, "Invalid random number seed value specified.");
            break;
        }
        case Group::options: codes(kOptions); break;
        case Group::methods: codes(kMethods); break;
        case Group::management: codes(kManagement); break;
        case Group::output:
            codes(kOutputFirst);
            // Field 3, between the two tables, just as the constructor inserted it.
            whole(s.FROPT, 99, "Invalid number of days output frequency specified.");
            codes(kOutputRest);
            break;
    }
    return s;
}

// The five factories share one signature so that editControls can take any of them as a plain
// function pointer. The caller owns the dialog.
TSimControlDialog* TEditGenCDialog(int trtNo, simLv* level, bool newLevelOnly, Reporter& rep) {
    return new TSimControlDialog(Group::general, trtNo, level, newLevelOnly, rep);
}
TSimControlDialog* TEditOptDialog(int trtNo, simLv* level, bool newLevelOnly, Reporter& rep) {
    return new TSimControlDialog(Group::options, trtNo, level, newLevelOnly, rep);
}
TSimControlDialog* TEditMethDialog(int trtNo, simLv* level, bool newLevelOnly, Reporter& rep) {
    return new TSimControlDialog(Group::methods, trtNo, level, newLevelOnly, rep);
}
TSimControlDialog* TEditManDialog(int trtNo, simLv* level, bool newLevelOnly, Reporter& rep) {
    auto* d = new TSimControlDialog(Group::management, trtNo, level, newLevelOnly, rep);
    // Set once the dialog is built, so the constructor cannot depend on it. The other four
    // factories leave the flag as it is.
    d->alwaysNew = true;
    return d;
}
TSimControlDialog* TEditOutDialog(int trtNo, simLv* level, bool newLevelOnly, Reporter& rep) {
    return new TSimControlDialog(Group::output, trtNo, level, newLevelOnly, rep);
}

// Ties the general level code to the simulation control list and the treatment's SM link.
// chkAutoMgt uses it, together with reNumCtrls, to fold equal levels.
void delDuplCtrl(fileX& x, int16_t number) {
    delDuplLevel(x.simCs, x.trts, &trt::SM, number);
}
void reNumCtrls(std::list<simLv>& levels, std::list<trt>& trts) {
    reNumLevels(levels, trts, &trt::SM);
}

namespace {

using Factory = TSimControlDialog* (*)(int, simLv*, bool, Reporter&);

// The current file must be set. The message carries a "%2d" for the number of a level that is not
// found, so it has to keep exactly that one placeholder.
void editControls(TMyApp& app, Factory form, const char* missing, uint16_t help) {
    fileX& x = *app.curFileX;
    // A new level takes the values of the kind of work and the first
    // planting level.
    simLv blank;
    // Set before initSimC, so that the defaults are made for the application's present kind of
    // work.
    app.reader.xType = app.xType;
    // Calling front on an empty list is undefined, so a file without planting levels passes null.
    app.reader.initSimC(blank, x.plts.empty() ? nullptr : &x.plts.front());
    runLevelCommand<simLv>(app, {x.simCs, &trt::SM, missing, help, blank, [&](int n, simLv* l, bool only) {
                                     return form(n, l, only, app.rep);
                                 }});
}

}  // namespace

// Runs after the options form however it was closed, so a level that already had nitrogen without
// water is changed even when the form was cancelled.
void chkOpt(TMyApp& app) {
    fileX& x = *app.curFileX;
    const int16_t sm = app.curTrt->SM;
    // Without a level of its own the treatment has nothing to check (the
    // first level belongs to other treatments).
    if (sm == 0) return;
    for (simLv& s : x.simCs) {
        if (s.level != sm) continue;
        // Anything but Y counts as off: nitrogen Y with water N or blank turns water to Y and says
        // so, while nitrogen N leaves water alone. The level is changed in place, so other
        // treatments on it get the same setting.
        if (s.NITRO == "Y" && !(s.WATER == "Y")) {
            s.WATER = "Y";
            app.rep.information("Turning WATER routines ON since NITROGEN routines are ON.");
        }
        return;
    }
}

void editGenC(TMyApp& app) {
    editControls(app, TEditGenCDialog, "No general simulation control level = %2d found.", 56);
}
void editOpt(TMyApp& app) {
    editControls(app, TEditOptDialog, "No simulation control options level = %2d found.", 58);
    chkOpt(app);
}
void editMeth(TMyApp& app) {
    editControls(app, TEditMethDialog, "No simulation control methods level = %2d found.", 60);
}
void editMan(TMyApp& app) {
    editControls(app, TEditManDialog, "No simulation control management level = %2d found.", 62);
    // Must follow the form, as it reads the codes from the level the treatment has by then. It
    // runs after a cancelled form too.
    chkAutoMgt(app);
}
void editOut(TMyApp& app) {
    editControls(app, TEditOutDialog, "No simulation control output level = %2d found.", 69);
}

}  // namespace expedit
