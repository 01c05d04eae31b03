/*
 * Runs the dialogs for the parameters a simulation level leaves to automatic management.
 * chkAutoMgt finds the current treatment's level and, by its one-letter codes, calls the auto
 * functions. They hand runAuto a factory for their form, and runAuto shows it and has it store its
 * entries unless it is cancelled. A constructor lays out the fields and store reads them back by
 * position, so the two must change together. At the end a level that has become equal to another
 * is folded into it.
 */
#include "expedit/editors/automgt.hpp"
#include "expedit/editors/shown.hpp"

#include <cstdio>
#include <memory>
#include <new>

#include "expedit/core/calendar.hpp"
#include "expedit/core/lookups.hpp"
#include "expedit/editors/controls.hpp"

namespace expedit {

using namespace tv;

namespace {

// Right-aligns in five characters, so 7 gives four blanks and a 7. The width is a minimum: a
// longer number is shown whole, not cut.
std::string shownInt(int32_t v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%5d", v);
    return buf;
}

// Inputs of five characters at column 46, dates of eight at column 43.
constexpr int kLeft = 46;
// Both kinds of input end at the same column: 46 + 5 = 43 + 8 = 51.
constexpr int kDateLeft = 43;

// Fields are numbered from 0 in the order they are added, so screen row 5 is field 0 and row 11 is
// field 6. store relies on these numbers.
class TAutoPltDialog : public TAutoMgtDialog {
  public:
    TAutoPltDialog(simLv* l, Reporter& r)
        : TAutoMgtDialog(16, "Automatic Planting Management", "TEditAutoPltDialog", l, r) {
        // The base constructor has already reported the missing level; the fields below would read
        // through the null pointer.
        if (!level) return;
        addFieldAt(5, "Earliest Planting (DD/MM/YY)", 8, shownDate(level->PFRST), kDateLeft);
        addFieldAt(6, "Latest Planting (DD/MM/YY)", 8, shownDate(level->PLAST), kDateLeft);
        addFieldAt(7, "Lowermost Soil Water (%)", 5, shown("%5.0f", level->PH2OL), kLeft);
        addFieldAt(8, "Uppermost Soil Water (%)", 5, shown("%5.0f", level->PH2OU), kLeft);
        addFieldAt(9, "Water Management Depth (cm)", 5, shown("%5.0f", level->PH2OD), kLeft);
        // The minimum above the maximum, as agronomists read a range.
        addFieldAt(10, "Minimum Soil Temperature (deg.C)", 5, shown("%5.0f", level->PSTMN), kLeft);
        addFieldAt(11, "Maximum Soil Temperature (deg.C)", 5, shown("%5.0f", level->PSTMX), kLeft);
        okCancel();
    }
    void store(simLv& l) override {
        // An empty result leaves the level's own value standing, so one refused entry does not
        // hold back the others.
        if (const auto v = date(0, "Invalid earliest date of planting specified.", true)) l.PFRST = *v;
        if (const auto v = date(1, "Invalid latest date of planting specified.", true)) l.PLAST = *v;
        // The limit is exclusive and follows the field's width: 99999, the largest whole number
        // five characters hold, still passes.
        if (const auto v = amount(2, 100000, "Invalid lowermost soil water specified.")) l.PH2OL = *v;
        if (const auto v = amount(3, 100000, "Invalid uppermost soil water specified.")) l.PH2OU = *v;
        if (const auto v = amount(4, 100000, "Invalid water management depth specified.")) l.PH2OD = *v;
        // The record keeps the maximum first: it is read first.
        if (const auto v = amount(6, 100000, "Invalid maximum soil temperature specified.")) l.PSTMX = *v;
        // Field 5 is the minimum, on row 10, and field 6 the maximum, on row 11; here the numbers
        // run against the order of reading.
        if (const auto v = amount(5, 100000, "Invalid minimum soil temperature specified.")) l.PSTMN = *v;
    }
};

// Three fields, on rows 5 to 7, which store reads as 0 to 2.
class TAutoResDialog : public TAutoMgtDialog {
  public:
    TAutoResDialog(simLv* l, Reporter& r)
        : TAutoMgtDialog(12, "Automatic Residue Management", "TEditAutoResDialog", l, r) {
        if (!level) return;
        addFieldAt(5, "Incorp. Percentage (% of remain)", 5, shown("%5.0f", level->RIPCN), kLeft);
        addFieldAt(6, "Incorp. Time (days after harvest)", 5, shownInt(level->RTIME), kLeft);
        addFieldAt(7, "Incorp. Depth (cm)", 5, shown("%5.0f", level->RIDEP), kLeft);
        okCancel();
    }
    void store(simLv& l) override {
        if (const auto v = amount(0, 100000, "Invalid incorporation percentage specified.")) l.RIPCN = *v;
        // The upper bound keeps the cast below within 16 bits: 99999 fits the input but is refused
        // here. Zero is refused too, while -99 passes.
        if (const auto v = whole(1, 1, 32766, "Invalid incorporation time specified.")) {
            l.RTIME = static_cast<int16_t>(*v);
        }
        if (const auto v = amount(2, 100000, "Invalid incorporation depth specified.")) l.RIDEP = *v;
    }
};

// Four fields, on rows 5 to 8, with a date in the middle of the numbers as field 1.
class TAutoHarDialog : public TAutoMgtDialog {
  public:
    TAutoHarDialog(simLv* l, Reporter& r)
        : TAutoMgtDialog(13, "Automatic Harvest Management", "TEditAutoHarDialog", l, r) {
        if (!level) return;
        addFieldAt(5, "Earliest (days after maturity)", 5, shownInt(level->HFRST), kLeft);
        addFieldAt(6, "Latest (DD/MM/YY)", 8, shownDate(level->HLAST), kDateLeft);
        addFieldAt(7, "% of Product Harvested", 5, shown("%5.0f", level->HPCNP), kLeft);
        addFieldAt(8, "% of By-Product Harvested", 5, shown("%5.0f", level->HPCNR), kLeft);
        okCancel();
    }
    void store(simLv& l) override {
        // Zero days is a valid entry here, unlike the incorporation time of the residue form,
        // which starts at 1.
        if (const auto v = whole(0, 0, 9999, "Invalid earliest harvest days after maturity specified.")) l.HFRST = *v;
        if (const auto v = date(1, "Invalid latest date of harvest specified.", true)) l.HLAST = *v;
        if (const auto v = amount(2, 100000, "Invalid percentage of product specified.")) l.HPCNP = *v;
        if (const auto v = amount(3, 100000, "Invalid percentage of residue specified.")) l.HPCNR = *v;
    }
};

// The growth stages of a crop, by its code.
std::optional<std::string> growthStages(const std::string& crop) {
    // trim works in place, so it gets a copy and the caller's crop code stays as it was.
    std::string c = crop;
    trim(c);
    // A code without a name gives null, which must not reach a std::string; the empty string goes
    // instead.
    const char* name = code2Name(c);
    return showGRHelp(name ? name : "", "Growth Stage Codes");
}

}  // namespace

// Keeps the level before any field is laid out, so the derived constructors can test it. The
// bottom given is the last field's row plus 5: the planting form ends at row 11 and passes 16, the
// residue form ends at row 7 and passes 12.
TAutoMgtDialog::TAutoMgtDialog(int bottom, const char* aTitle, const char* formName, simLv* aLevel, Reporter& reporter)
    : TFieldForm(TRect(5, 2, 75, bottom), aTitle, reporter), level(aLevel) {
    // The object still comes into being without a level, but with no fields or buttons. Derived
    // constructors must make the same test and stop.
    if (!level) {
        rep.error(std::string("No data to edit in ") + formName + "().");
        return;
    }
    options |= ofCentered;
    hints();
}

// Must come after the last addFieldAt. Tab order follows the order of insertion, so the buttons
// come behind the fields, and selectNext then settles which control has the focus at the start.
void TAutoMgtDialog::okCancel() {
    insert(new TButton(TRect(56, 5, 68, 7), "O~K~", cmOK, bfDefault));
    insert(new TButton(TRect(56, 7, 68, 9), "~C~ancel", cmCancel, bfNormal));
    selectNext(false);
}

// Returns nothing both for a field that was not entered, without a message from here, and for a
// number out of range, with one. With the range 1 to 32766, 12 is returned, 0 is refused, and -99
// is returned although it lies outside.
std::optional<int32_t> TAutoMgtDialog::whole(int field, long low, long high, const char* message) {
    std::string text;
    if (!entered(field, text)) return std::nullopt;
    const long v = formInteger(text);
    if (v == -99 || (v >= low && v <= high)) return static_cast<int32_t>(v);
    rep.error(message);
    return std::nullopt;
}

// The form's class is local to this file, so callers hold it through the base and reach its
// entries only by store. The caller owns the new object.
TAutoMgtDialog* TEditAutoPltDialog(simLv* level, Reporter& rep) {
    return new TAutoPltDialog(level, rep);
}
TAutoMgtDialog* TEditAutoResDialog(simLv* level, Reporter& rep) {
    return new TAutoResDialog(level, rep);
}
TAutoMgtDialog* TEditAutoHarDialog(simLv* level, Reporter& rep) {
    return new TAutoHarDialog(level, rep);
}

// The code fields are numbers 3 and 4. Both store and airrHelp address them by number, so a field
// added above them shifts all three places.
TEditAutoIrrDialog::TEditAutoIrrDialog(simLv* l, Reporter& r)
    : TAutoMgtDialog(16, "Automatic Irrigation Management", "TEditAutoIrrDialog", l, r) {
    if (!level) return;
    addFieldAt(5, "Management Depth (cm)", 5, shown("%5.0f", level->IMDEP), kLeft);
    addFieldAt(6, "Threshold (% of max. avail.)", 5, shown("%5.0f", level->ITHRL), kLeft);
    addFieldAt(7, "End Point (% of max. avail.)", 5, shown("%5.0f", level->ITHRU), kLeft);
    addFieldAt(8, "End of Applications (growth stage)", 5, level->IROFF.str(), kLeft);
    addFieldAt(9, "Irrigation Method Code", 5, level->IMETH.str(), kLeft);
    addFieldAt(10, "Amount per fixed irrigation (mm)", 5, shown("%5.0f", level->IRAMT), kLeft);
    // The one field with decimals: 0.75 would be shown as 1 by the format of the others.
    addFieldAt(11, "Irrigation appl. eff. (fraction)", 5, shown("%5.2f", level->IREFF), kLeft);
    okCancel();
}

void TEditAutoIrrDialog::store(simLv& l) {
    if (const auto v = amount(0, 100000, "Invalid irrigation management depth specified.")) l.IMDEP = *v;
    if (const auto v = amount(1, 100000, "Invalid irrigation threshold specified.")) l.ITHRL = *v;
    if (const auto v = amount(2, 100000, "Invalid irrigation end point specified.")) l.ITHRU = *v;
    if (const auto v = code(3)) l.IROFF = *v;
    if (const auto v = code(4)) l.IMETH = *v;
    if (const auto v = amount(5, 100000, "Invalid amount per fixed irrigation specified.")) l.IRAMT = *v;
    // The limit again follows the width: with two decimals, 99.99 is the largest number that fits
    // five characters.
    if (const auto v = amount(6, 100, "Invalid irrigation application efficiency specified.")) l.IREFF = *v;
}

// Picks the list by the input that has the focus; on another field it only redraws. The choice
// goes into the input, not the level, so cancelling the form still discards it.
void TEditAutoIrrDialog::airrHelp() {
    // A form built without a level has no inputs, and input(3) would not exist.
    if (fields_.empty()) return;
    if (current == input(3)) {
        if (const auto line = growthStages(crop)) input(3)->setText(line->substr(0, 5));
    } else if (current == input(4)) {
        std::string key = "Irrigation and Water";
        // The first five characters of the chosen line fill the field's whole width. A shorter
        // line is taken whole, and an empty result leaves the input alone.
        if (const auto line = showHelp(key, "Irrigation Method Codes")) input(4)->setText(line->substr(0, 5));
    }
    drawView();
}

// The two codes stand the other way round from the irrigation form: the material is field 3 and
// the growth stage field 4.
TEditAutoFerDialog::TEditAutoFerDialog(simLv* l, Reporter& r)
    : TAutoMgtDialog(14, "Automatic Fertilizer Management", "TEditAutoFerDialog", l, r) {
    if (!level) return;
    addFieldAt(5, "Application Depth (cm)", 5, shown("%5.0f", level->NMDEP), kLeft);
    addFieldAt(6, "Threshold, N Stress Factor (%)", 5, shown("%5.0f", level->NMTHR), kLeft);
    addFieldAt(7, "Amount per Application (kg N/ha)", 5, shown("%5.0f", level->NAMNT), kLeft);
    addFieldAt(8, "Material Code", 5, level->NCODE.str(), kLeft);
    addFieldAt(9, "End of Applications (growth stage)", 5, level->NAOFF.str(), kLeft);
    okCancel();
}

void TEditAutoFerDialog::store(simLv& l) {
    if (const auto v = amount(0, 100000, "Invalid application depth specified.")) l.NMDEP = *v;
    if (const auto v = amount(1, 100000, "Invalid N stress factor threshold specified.")) l.NMTHR = *v;
    if (const auto v = amount(2, 100000, "Invalid amount per application specified.")) l.NAMNT = *v;
    if (const auto v = code(3)) l.NCODE = *v;
    if (const auto v = code(4)) l.NAOFF = *v;
}

// Works as airrHelp does, with the lists matched to this form's order of fields.
void TEditAutoFerDialog::aferHelp() {
    if (fields_.empty()) return;
    if (current == input(3)) {
        std::string key = "Fertilizers";
        if (const auto line = showHelp(key, "Fertilizer Codes")) input(3)->setText(line->substr(0, 5));
    } else if (current == input(4)) {
        if (const auto line = growthStages(crop)) input(4)->setText(line->substr(0, 5));
    }
    drawView();
}

namespace {


// Runs one form on the level; the crop and the lookup key for the forms
// with code lookups.
template <class Make>
void runAuto(TMyApp& app, simLv* level, const char* noLevel, uint16_t help, bool lookups, Make make) {
    // Tested before make is called, so the forms' own message about a missing level does not
    // appear on this path.
    if (!level) {
        app.rep.error(noLevel);
        return;
    }
    TAutoMgtDialog* d = nullptr;
    try {
        d = make(level);
    } catch (const std::bad_alloc&) {
        // Running out of memory is turned into the null case below; other exceptions pass through
        // to the caller.
        d = nullptr;
    }
    // Turbo Vision's validView destroys a view it refuses, so d must not be destroyed or used
    // again on this path.
    if (!d || !app.validView(d)) {
        app.rep.error(kNoMemory);
        return;
    }
    d->helpCtx = help;
    // The lookup command is on only while a form that answers it is running, and is switched off
    // again whatever the result.
    if (lookups) app.enableCommand(cmLookup);
    const uint16_t result = app.deskTop->execView(d);
    if (lookups) app.disableCommand(cmLookup);
    // The entries live in the form's inputs, so they must be stored before the form is destroyed.
    // Any result but cmCancel stores them.
    if (result != cmCancel) d->store(*level);
    TObject::destroy(d);
}

}  // namespace

void autoPlt(TMyApp& app, simLv* level) {
    runAuto(app, level, "Unable to edit automatic planting management information.", 63, false,
            [&](simLv* l) { return TEditAutoPltDialog(l, app.rep); });
}
// Fetches the crop before the level is tested, so the current file and treatment must be set even
// when level is null.
void autoIrr(TMyApp& app, simLv* level) {
    const std::string crop = getCrop(*app.curFileX, *app.curTrt);
    runAuto(app, level, "Unable to edit automatic irrigation management information.", 64, true, [&](simLv* l) {
        auto* d = new TEditAutoIrrDialog(l, app.rep);
        // The constructor does not take the crop. It is set here, before the form runs, so that
        // airrHelp can list the right growth stages.
        d->crop = crop;
        return d;
    });
}
// As for irrigation, the crop is needed only for the growth stages in aferHelp.
void autoFer(TMyApp& app, simLv* level) {
    const std::string crop = getCrop(*app.curFileX, *app.curTrt);
    runAuto(app, level, "Unable to edit automatic fertilizer management information.", 65, true, [&](simLv* l) {
        auto* d = new TEditAutoFerDialog(l, app.rep);
        d->crop = crop;
        return d;
    });
}
void autoRes(TMyApp& app, simLv* level) {
    runAuto(app, level, "Unable to edit automatic residue management information.", 66, false,
            [&](simLv* l) { return TEditAutoResDialog(l, app.rep); });
}
void autoHar(TMyApp& app, simLv* level) {
    runAuto(app, level, "Unable to edit automatic harvest management information.", 67, false,
            [&](simLv* l) { return TEditAutoHarDialog(l, app.rep); });
}

// Expects the management codes to be settled already, as it picks the forms by them. The forms run
// one after another on the same level, and cancelling one does not stop the next.
void chkAutoMgt(TMyApp& app) {
    fileX& x = *app.curFileX;
    trt& t = *app.curTrt;
    // Without a level of its own the treatment has nothing to manage (the
    // first level belongs to other treatments).
    if (t.SM == 0) return;
    simLv* level = nullptr;
    for (simLv& s : x.simCs) {
        if (s.level == t.SM) {
            level = &s;
            break;
        }
    }
    if (!level) return;
    // The second code is optional. With A and F given, a level coded F opens the fertilizer form
    // and one coded R does not; planting and harvest answer to A alone.
    const auto is = [](const Text<1>& c, const char* a, const char* b = nullptr) {
        return c == a || (b && c == b);
    };
    if (is(level->PLANT, "A")) autoPlt(app, level);
    if (is(level->IRRIG, "A", "F")) autoIrr(app, level);
    if (is(level->FERTI, "A", "F")) autoFer(app, level);
    if (is(level->RESID, "A", "F")) autoRes(app, level);
    if (is(level->HARVS, "A")) autoHar(app, level);

    // The forms may have made the level a copy of another: the treatment
    // takes that one.
    for (const simLv& s : x.simCs) {
        // The level's own number is skipped, or it would match itself.
        if (s.level != level->level && sameFields(s, *level)) {
            // Copied out before the list changes, since level points into it. If level 3 has
            // become equal to level 1, the treatment moves to 1 first, then 3 is handed to
            // delDuplCtrl, and the numbering is put in order last.
            const int16_t old = level->level;
            t.SM = s.level;
            delDuplCtrl(x, old);
            reNumCtrls(x.simCs, x.trts);
            // The list has changed under the loop, so neither s nor level may be used after this.
            return;
        }
    }
}

}  // namespace expedit
