// The cultivar, planting and harvest forms and their commands.
#include "expedit/editors/forms.hpp"
#include "expedit/editors/shown.hpp"

#include <cstdio>

#include "expedit/core/calendar.hpp"
#include "expedit/core/lookups.hpp"
#include "expedit/editors/controls.hpp"
#include "expedit/editors/datedforms.hpp"
#include "expedit/editors/fields.hpp"
#include "expedit/editors/initcond.hpp"
#include "expedit/editors/irrigation.hpp"

namespace expedit {

using namespace tv;

namespace {



// The code at the start of a chosen list line.
std::string firstWord(const std::string& line) {
    // Without a blank, find gives npos and the whole line is returned; a line that starts with a
    // blank gives an empty code.
    std::string s = line.substr(0, line.find(' '));
    return s;
}

// Ends in a blank because the constructors append their own name. They wrap it in std::string
// first, as two char pointers cannot be added.
const char* kNoData = "No data to edit in ";

}  // namespace

// ---- cultivars

TEditCultDialog::TEditCultDialog(int trtNo, cultivar* level, bool newLevelOnly, Reporter& reporter)
    : TLevelDialog(TRect(0, 0, 70, 14), "Cultivar Information", level, reporter) {
    if (!level) {
        rep.error(std::string(kNoData) + "TEditCultDialog().");
        return;
    }
    // Turbo Vision centres the view on both axes, so the bounds given above only set its size.
    options |= ofCentered;
    heading(trtNo, level->level);
    // addField returns the index into fields_. getCultData and cultHelp go through these three
    // members, so fields can be reordered here without touching them.
    crop_ = addField(6, "Crop Code", 2, level->CR.str());
    ingeno_ = addField(8, "Cultivar Identifier (Inst+number)", 6, level->INGENO.str());
    name_ = addField(10, "Cultivar Name", 20, level->CNAME.str());
    buttons(newLevelOnly);
    // Has to follow the inserts: stepping backwards from the last control inserted wraps round to
    // the first input.
    selectNext(false);
}

cultivar TEditCultDialog::getCultData(bool) {
    // The copy carries over the level number and whatever the form does not show. The report flag
    // goes unused since codes have no range to complain about.
    cultivar c = *editing;
    if (const auto v = code(crop_)) c.CR = *v;
    if (const auto v = code(ingeno_)) c.INGENO = *v;
    if (const auto v = code(name_)) c.CNAME = *v;
    return c;
}

void TEditCultDialog::cultHelp() {
    TInputLine* crop = fields_[static_cast<size_t>(crop_)].input;
    TInputLine* id = fields_[static_cast<size_t>(ingeno_)].input;
    TInputLine* name = fields_[static_cast<size_t>(name_)].input;
    if (current == crop) {
        std::string key = "Crop and Weed";
        // The crop code is the first two characters of the chosen line; leaving the list without a
        // choice keeps the old text.
        if (const auto line = showHelp(key, "Crop Codes")) crop->setText(line->substr(0, 2));
    } else if (current == id || current == name) {
        // The list follows the crop as typed, saved or not: " mz" is looked up as "MZ". Only an
        // empty input falls back to the crop of the level.
        std::string code = crop->data;
        trim(code);
        ltrim(code);
        // toupper is undefined for negative values, which a plain char above 127 can be, hence the
        // cast to unsigned char.
        for (char& ch : code) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (code.empty()) code = editing->CR.str();
        if (const auto line = genoIdHelp(code.c_str())) {
            // The line holds the identifier in characters 0 to 5 and the name from 7 on, at most
            // 16 characters. The size test keeps substr from starting past the end of a short
            // line. Both inputs are set together so that name and identifier stay a pair.
            id->setText(line->substr(0, 6));
            name->setText(line->size() > 7 ? line->substr(7, 16) : "");
        }
    }
    drawView();
}

// ---- planting

namespace {

// One numeric input of the planting form. There is no low limit here because getPltData passes 0
// for every row.
struct PltRow {
    const char* text;
    float pltLv::*field;
    const char* format;
    double high;
    bool closed;
    const char* message;
};
// The order is that of the inputs on the form. The constructor puts the first two rows before the
// planting method and distribution and the rest after them, and getPltData counts on that split.
constexpr PltRow kPltNumbers[] = {
    {"Plant Population at Seeding (m^-2)", &pltLv::PPOP, "%5.1f", 1000, false,
     "Invalid plant population at seeding specified."},
    {"Plant Population at Emerg. (m^-2)", &pltLv::PPOE, "%5.1f", 1000, false,
     "Invalid plant population at emergence specified."},
    {"Row Spacing (cm)", &pltLv::PLRS, "%5.0f", 100000, false, "Invalid row spacing specified."},
    {"Row Direction (degrees from N)", &pltLv::PLRD, "%5.0f", 100000, false, "Invalid row direction specified."},
    {"Planting Depth (cm)", &pltLv::PLDP, "%5.1f", 1000, false, "Invalid planting depth specified."},
    {"Planting Material (dry kg/ha)", &pltLv::PLWT, "%5.0f", 100000, false,
     "Invalid planting material dry weight specified."},
    {"Transplant Age (days)", &pltLv::PAGE, "%5.0f", 100000, false, "Invalid transplant age specified."},
    {"Transplant Environment (deg.)", &pltLv::PENV, "%5.1f", 1000, false, "Invalid transplant environment specified."},
    {"Plants per Hill", &pltLv::PLPH, "%5.1f", 1000, false, "Invalid plants per hill specified."},
    {"Initial Sprout Length (cm)", &pltLv::SPRL, "%5.1f", 100, true, "Invalid initial sprout length specified."},
};

}  // namespace

TEditPltDialog::TEditPltDialog(int trtNo, pltLv* level, bool newLevelOnly, Reporter& reporter)
    : TLevelDialog(TRect(0, 0, 70, 21), "Planting Information", level, reporter) {
    if (!level) {
        rep.error(std::string(kNoData) + "TEditPltDialog().");
        return;
    }
    options |= ofCentered;
    heading(trtNo, level->level);
    // Fourteen inputs take rows 5 to 18, while the bottom frame of the 21-row form is on row 19 +
    // 1. Adding inputs soon means a taller form.
    int row = 5;
    addField(row++, "Planting Date (DD/MM/YY)", 8, shownDate(level->PDATE));
    addField(row++, "Emergence Date (DD/MM/YY)", 8, shownDate(level->EDATE));
    for (int i = 0; i < 2; ++i) {
        addField(row++, kPltNumbers[i].text, 5, shown(kPltNumbers[i].format, level->*kPltNumbers[i].field));
    }
    addField(row++, "Planting Method (T, S, P, N, C, R)", 1, level->PLME.str());
    addField(row++, "Planting Distribution (R, B, H)", 1, level->PLDS.str());
    // Starts at 2 because the loop above has placed rows 0 and 1.
    for (size_t i = 2; i < std::size(kPltNumbers); ++i) {
        addField(row++, kPltNumbers[i].text, 5, shown(kPltNumbers[i].format, level->*kPltNumbers[i].field));
    }
    buttons(newLevelOnly);
    selectNext(false);
}

pltLv TEditPltDialog::getPltData(bool report) {
    pltLv p = *editing;
    if (const auto v = date(0, "Invalid planting date specified.", report)) p.PDATE = *v;
    if (const auto v = date(1, "Invalid emergance date specified.", report)) p.EDATE = *v;
    // Fields 2-3 and 6-13 are the numbers of the table in its order.
    int field = 2;
    for (size_t i = 0; i < std::size(kPltNumbers); ++i, ++field) {
        // Skips inputs 4 and 5, the two codes read below. Rows 0 and 1 read inputs 2 and 3, row 2
        // jumps from 4 to 6, and row 9, the last, reads 13.
        if (field == 4) field = 6;
        const PltRow& r = kPltNumbers[i];
        if (const auto v = number(field, 0, r.high, r.closed, r.message, report)) p.*r.field = *v;
    }
    if (const auto v = code(4)) p.PLME = *v;
    if (const auto v = code(5)) p.PLDS = *v;
    return p;
}

// ---- harvest

TEditHarvDialog::TEditHarvDialog(int trtNo, harvLv* level, bool newLevelOnly, const std::string& aCrop,
                                 Reporter& reporter)
    : TLevelDialog(TRect(5, 2, 75, 17), "Harvest Information", level, reporter), crop(aCrop) {
    if (!level) {
        rep.error(std::string(kNoData) + "TEditHarvDialog().");
        return;
    }
    heading(trtNo, level->level);
    // The order of these calls gives the inputs the numbers 0 to 5 that getHarvData and harvHelp
    // use.
    addField(5, "Harvest Date (DD/MM/YY)", 8, shownDate(level->HDATE));
    addField(6, "Harvest Stage Code", 5, level->HSTG.str());
    addField(7, "Harvest Component Code", 5, level->HCOM.str());
    addField(8, "Harvest Size Group Code", 5, level->HSIZE.str());
    addField(9, "Harvest Percentage (%)", 5, shown("%5.1f", level->HPC));
    addField(10, "Harv. Byproduct Takeoff Perc. (%)", 5, shown("%5.1f", level->HBPC));
    buttons(newLevelOnly);
    selectNext(false);
}

harvLv TEditHarvDialog::getHarvData(bool report) {
    // An input that yields no value leaves the copied one in place, so the result is a complete
    // level either way.
    harvLv h = *editing;
    if (const auto v = date(0, "Invalid harvest date specified.", report)) h.HDATE = *v;
    if (const auto v = code(1)) h.HSTG = *v;
    if (const auto v = code(2)) h.HCOM = *v;
    if (const auto v = code(3)) h.HSIZE = *v;
    if (const auto v = number(4, 0, 1000, false, "Invalid harvest percentage specified.", report)) h.HPC = *v;
    // Unlike the open limits of the planting table, 100 itself is accepted here.
    if (const auto v = number(5, 0, 100, true, "Invalid harvest byproduct takeoff percentage specified.", report)) {
        h.HBPC = *v;
    }
    return h;
}

void TEditHarvDialog::harvHelp() {
    const auto at = [&](int i) { return fields_[static_cast<size_t>(i)].input; };
    // The branches only choose a list and the input it fills; the text is set once at the end. On
    // the date and the two percentages no branch applies, and the form is merely redrawn.
    std::optional<std::string> line;
    TInputLine* target = nullptr;
    if (current == at(1)) {
        // Trimmed in a copy, so the member stays as the form was given it.
        std::string c = crop;
        trim(c);
        const char* name = code2Name(c);
        // code2Name can return null, which must not be turned into a string; an empty name is
        // passed instead.
        line = showGRHelp(name ? name : "", "Growth Stage Codes");
        target = at(1);
    } else if (current == at(2)) {
        std::string key = "Harvest component";
        line = showHelp(key, "Harvest Component Codes");
        target = at(2);
    } else if (current == at(3)) {
        std::string key = "Harvest Size";
        line = showHelp(key, "Harvest Size Codes");
        target = at(3);
    }
    if (line && target) target->setText(firstWord(*line));
    drawView();
}

// ---- the commands

void delDuplCult(fileX& x, int16_t number) {
    // This wrapper and those below pair a list of levels with the treatment column that holds its
    // numbers: CU for cultivars, MP for plantings, MH for harvests. A mixed pair would judge and
    // change levels by the numbers of another factor.
    delDuplLevel(x.cults, x.trts, &trt::CU, number);
}
void reNumCults(std::list<cultivar>& levels, std::list<trt>& trts) {
    // Takes levels and treatments together because a new level number has to reach the treatments
    // that refer to it.
    reNumLevels(levels, trts, &trt::CU);
}
void delDuplPlt(fileX& x, int16_t number) {
    delDuplLevel(x.plts, x.trts, &trt::MP, number);
}
void reNumPlts(std::list<pltLv>& levels, std::list<trt>& trts) {
    reNumLevels(levels, trts, &trt::MP);
}
void delDuplHarv(fileX& x, int16_t number) {
    delDuplLevel(x.harvs, x.trts, &trt::MH, number);
}
void reNumHarvs(std::list<harvLv>& levels, std::list<trt>& trts) {
    reNumLevels(levels, trts, &trt::MH);
}

void editCult(TMyApp& app) {
    cultivar blank;
    blank.CR = "";
    blank.INGENO = "";
    blank.CNAME = "";
    // The form is created here but not deleted here; it is handed to runLevelCommand, which also
    // passes the treatment number, the level and whether only a new level is possible.
    runLevelCommand<cultivar>(app, {app.curFileX->cults, &trt::CU, "No matching cultivar level = %2d found.", 21, blank,
                                    [&](int n, cultivar* l, bool only) {
                                        return new TEditCultDialog(n, l, only, app.rep);
                                    }});
}

void editPlt(TMyApp& app) {
    pltLv blank;
    blank.PLME = "";
    blank.PLDS = "";
    blank.PPOP = blank.PPOE = blank.PLRS = blank.PLDP = blank.PLWT = blank.PAGE = blank.PENV = blank.PLPH = -99;
    // Row direction and sprout length start at 0, a value inside the range getPltData accepts,
    // unlike the -99 of the other numbers.
    blank.PLRD = 0;
    blank.SPRL = 0;
    runLevelCommand<pltLv>(app, {app.curFileX->plts, &trt::MP, "No matching planting level = %2d found.", 33, blank,
                                 [&](int n, pltLv* l, bool only) { return new TEditPltDialog(n, l, only, app.rep); }});
}

void editHarv(TMyApp& app) {
    harvLv blank;
    blank.HSTG = "";
    blank.HCOM = "";
    blank.HSIZE = "";
    // A new harvest level starts with the full percentage and no byproduct takeoff, both within
    // the form's limits.
    blank.HPC = 100;
    blank.HBPC = 0;
    // A harvest level has no crop of its own in this form, so the treatment's crop is fetched
    // first. The form copies it, and harvHelp uses it to pick the growth stages.
    const std::string crop = getCrop(*app.curFileX, *app.curTrt);
    runLevelCommand<harvLv>(app, {app.curFileX->harvs, &trt::MH, "No matching harvest level = %2d found.", 54, blank,
                                  [&](int n, harvLv* l, bool only) {
                                      return new TEditHarvDialog(n, l, only, crop, app.rep);
                                  }});
}

void registerEditors(TMyApp& app) {
    // Adapts a command without a result to the registered kind, which returns a number; 0 is
    // reported for all of these. `f` is captured by value because the parameter is gone once the
    // adapter has returned.
    const auto editor = [](void (*f)(TMyApp&)) {
        return [f](TMyApp& a) {
            f(a);
            return 0;
        };
    };
    app.registerEditor(cmEditCult, editor(editCult));
    app.registerEditor(cmEditPlt, editor(editPlt));
    app.registerEditor(cmEditHarv, editor(editHarv));
    app.registerEditor(cmEditResi, editor(editResi));
    app.registerEditor(cmEditFert, editor(editFert));
    app.registerEditor(cmEditTill, editor(editTill));
    app.registerEditor(cmEditChem, editor(editChem));
    app.registerEditor(cmEditEnv, editor(editEnv));
    app.registerEditor(cmEditIrr, editor(editIrr));
    app.registerEditor(cmEditSoil, editor(editSoil));
    app.registerEditor(cmEditInit, editor(editInit));
    // Not wrapped by the adapter, as its result matters: 1 tells the caller that the initial
    // conditions were computed from a new soil.
    app.registerEditor(cmEditFld, [](TMyApp& a) { return editFld(a) ? 1 : 0; });
    // Registered through a call of its own, since it takes an initial conditions level besides the
    // application and returns nothing.
    app.registerNewMinN([](TMyApp& a, initC* level) { newMinN(a, level); });
    app.registerEditor(cmEditGenC, editor(editGenC));
    app.registerEditor(cmEditOpt, editor(editOpt));
    app.registerEditor(cmEditMeth, editor(editMeth));
    app.registerEditor(cmEditMan, editor(editMan));
    app.registerEditor(cmEditOut, editor(editOut));
}

}  // namespace expedit
