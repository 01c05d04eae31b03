/*
 * Builds the forms for initial conditions and runs the commands that edit, copy, compare and
 * compute the levels. Each form constructor lays out its fields in a fixed order, and the matching
 * read function picks them up by index, starting from a copy of the edited record so that values
 * not taken over stay as they were. The commands look up the treatment's level and field by
 * number, then either compute the layers from the field's soil or let the user edit them in a
 * list. The treatment's soilInit flag links these paths: it is set once layers came from the soil
 * and cleared when the treatment no longer names a level.
 */
#include "expedit/editors/initcond.hpp"
#include "expedit/editors/shown.hpp"

#include <algorithm>
#include <cstdio>

#include "expedit/core/calendar.hpp"
#include "expedit/core/lookups.hpp"

namespace expedit {

using namespace tv;

namespace {


// One number of the header form.
struct InitRow {
    const char* text;
    int chars;
    const char* format;
    // Pointer to member, so that the constructor and getInitData can share one table for showing
    // and storing the value.
    float initCHeader::*field;
    // Upper bound of the accepted range; the lower bound is 0 for every row, as getInitData passes
    // it.
    double high;
    bool closed;  // `high` itself accepted
    const char* message;
};
// The order matters twice: it gives the screen rows from 7 down and the field indexes from 2 up,
// after the date (0) and the crop code (1). A row inserted here moves both together, but ICREN
// must stay above ICREP for the sum check in getInitData.
constexpr InitRow kInitRows[] = {
    {"Previous Crop Root Wt (kg/ha)", 5, "%5.0f", &initCHeader::ICRT, 100000, false, "Invalid root weight specified."},
    {"Previous Crop Nodule Wt (kg/ha)", 5, "%5.0f", &initCHeader::ICND, 100000, false,
     "Invalid nodule weight specified."},
    {"Rhizobia Number (0 - 1 scale)", 6, "%6.2f", &initCHeader::ICRN, 1, true, "Invalid rhizobia number specified."},
    {"Rhizobia Effectiveness (0 - 1)", 6, "%6.2f", &initCHeader::ICRE, 1, true,
     "Invalid rhizobia effectiveness value specified."},
    {"Initial Water Table Depth (cm)", 5, "%5.1f", &initCHeader::ICWD, 1000, false,
     "Invalid initial water table depth specified."},
    {"Initial Crop Residue (kg/ha)", 5, "%5.0f", &initCHeader::ICRES, 9999, true,
     "Invalid initial crop residue applied value specified."},
    {"Initial Residue N Content (%)", 6, "%6.2f", &initCHeader::ICREN, 100, true,
     "Invalid initial residue N content value specified."},
    {"Initial Residue P Content (%)", 6, "%6.2f", &initCHeader::ICREP, 100, true,
     "Invalid initial residue P content value specified."},
    {"Initial Residue Incorp. (%)", 5, "%5.0f", &initCHeader::ICRIP, 100, true,
     "Invalid initial residue incorporation perc. value specified."},
    {"Initial Residue Incorp. Depth (cm)", 5, "%5.0f", &initCHeader::ICRID, 300, true,
     "Invalid initial residue incorp. depth specified."},
};

struct LayerRow {
    const char* text;
    int chars;
    const char* format;
    float initLayer::*field;
    // This table has no `closed` flag: getInitData passes false for each row, so the bound itself
    // is refused.
    double high;
    const char* message;
};
// Row n of this table is field n of the layer form, with no other fields before it.
constexpr LayerRow kLayerRows[] = {
    {"Layer Base Depth (cm)", 5, "%5.0f", &initLayer::ICBL, 100000, "Invalid layer depth specified."},
    {"Initial Soil Water", 7, "%7.3f", &initLayer::SH2O, 10, "Invalid initial soil water specified."},
    {"Ammonium (g/Mg)", 5, "%5.1f", &initLayer::SNH4, 1000, "Invalid ammonium value specified."},
    {"Nitrate (g/Mg)", 5, "%5.1f", &initLayer::SNO3, 1000, "Invalid nitrate value specified."},
};

// `b` is taken by value so that its number can be overwritten without touching the caller's level;
// two levels then cannot differ by number alone.
bool sameInit(const initC& a, initC b) {
    b.level = a.level;
    return a == b;
}

// The level with the treatment's number in `column`, or the first level
// when it names none and `firstWhenNone`.
template <class Level>
Level* levelOf(std::list<Level>& levels, int16_t number, bool firstWhenNone) {
    // Zero means that the treatment names no level. Only this case can fall back to the first
    // level: with levels 1 and 2, number 0 may give level 1, but number 3 gives null.
    if (number == 0) return firstWhenNone && !levels.empty() ? &levels.front() : nullptr;
    for (Level& l : levels) {
        if (l.level == number) return &l;
    }
    return nullptr;
}

// Passing false keeps a treatment without a field from being given the soil of the experiment's
// first field.
field* fieldFor(TMyApp& app, bool firstWhenNone) {
    return levelOf(app.curFileX->flds, app.curTrt->FL, firstWhenNone);
}

// `format` must take exactly one int. A text longer than the buffer is cut, not overrun.
void boxWithNumber(TMyApp& app, const char* format, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, format, n);
    app.rep.error(buf);
}

}  // namespace

// ---- the header form

TEditInitDialog::TEditInitDialog(int trtNo, initC* level, bool newLevelOnly, Reporter& reporter)
    : THeaderDialog(TRect(5, 2, 75, 22), "Initial Condition Information", level, &initC::layers, reporter) {
    // Leaving here adds no inputs, which is why initHelp tests for an empty field list before it
    // asks for an input.
    if (!level) {
        rep.error("No data to edit in TEditInitDialog().");
        return;
    }
    hasDates = true;
    heading(trtNo, level->level);
    std::string date;
    jul2cal(level->ICDAT.view(), date);
    addField(5, "Measurement Date (DD/MM/YY)", 8, date);
    std::string crop = level->PCR.str();
    trim(crop);
    addField(6, "Previous Crop Code", 5, crop);
    int row = 7;
    for (const InitRow& r : kInitRows) addField(row++, r.text, r.chars, shown(r.format, double(level->*r.field)));
    headerButtons(newLevelOnly);
    selectNext(false);
}

// Works on a copy of the edited level, so the level itself is unchanged until the caller stores
// the result. With `report` false the values are read without the sum message.
initC TEditInitDialog::getInitData(bool report) {
    initC l = *editing;
    if (const auto v = date(0, "Invalid measurement date specified.", report)) l.ICDAT = *v;
    if (const auto v = code(1)) l.PCR = *v;
    int field = 2;
    for (const InitRow& r : kInitRows) {
        if (const auto v = number(field, 0, r.high, r.closed, r.message, report)) l.*r.field = *v;
        // Tested at the ICREP row because ICREN, one row earlier, has been read by then. Contents
        // of 60 and 50 add up to 110 and bring the message; the values stay in the result.
        if (r.field == &initCHeader::ICREP && report && l.ICREN + l.ICREP > 100) {
            rep.error("Initial residue N + P should not be > 100%.");
        }
        // Advances for refused or empty fields too, so the index keeps in step with the table.
        ++field;
    }
    return l;
}

void TEditInitDialog::initHelp() {
    if (fields_.empty() || current != input(1)) return;
    std::string key = "Crop and Weed";
    // Keeps the chosen line up to its first space, which is the code; a line without a space is
    // taken whole.
    if (const auto line = showHelp(key, "Crop Codes")) input(1)->setText(line->substr(0, line->find(' ')));
    drawView();
}

// ---- the layer form

TInitDataDialog::TInitDataDialog(initLayer* e, Reporter& reporter)
    : TDatedDataDialog(TRect(10, 4, 70, 15), "Initial Condition Layer Data", e, reporter) {
    if (!e) {
        rep.error("No data to edit in TInitDataDialog().");
        return;
    }
    options |= ofCentered;
    hints();
    int row = 5;
    for (const LayerRow& r : kLayerRows) addField(row++, r.text, r.chars, shown(r.format, double(e->*r.field)), 44);
    okCancel(45);
    selectNext(false);
}

// An empty result means there is nothing to store: no layer was given or every field is blank.
// Otherwise the answer is a copy of the layer with the accepted fields replaced.
std::optional<initLayer> TInitDataDialog::getInitData(bool report) {
    if (!entry || allBlank()) return std::nullopt;
    initLayer l = *entry;
    int field = 0;
    for (const LayerRow& r : kLayerRows) {
        if (const auto v = number(field++, 0, r.high, false, r.message, report)) l.*r.field = *v;
    }
    return l;
}

// ---- the Mineral N and SW Index dialog

TMinNForm::TMinNForm(initC* level, Reporter& reporter)
    : TFieldForm(TRect(2, 1, 78, 22), "Mineral N and SW Index", reporter) {
    if (!level) {
        rep.error("No data to edit in TMinNDialog().");
        return;
    }
    options |= ofCentered;
    insert(new TStaticText(TRect(2, 2, 42, 3), "Layer No.  Depth   SW     NH4    NO3"));
    insert(new TStaticText(TRect(2, 3, 42, 4), "           -cm-           --mg/kg---"));
    int row = 4, position = 0;
    for (const initLayer& l : level->layers) {
        if (position == kMaxSoilLayers) break;
        char buf[64];
        // `position` is raised before printing, so the numbers shown start at 1 and the test above
        // counts the layers already printed.
        std::snprintf(buf, sizeof buf, "%5d     %5.0f   %5.3f %5.1f  %5.1f", ++position, double(l.ICBL), double(l.SH2O),
                      double(l.SNH4), double(l.SNO3));
        insert(new TStaticText(TRect(2, row, 42, row + 1), buf));
        ++row;
    }
    // The input is created first because its label links to it. The text is stored in fields_
    // after setText, so it is the text as first shown. The order of the two calls below gives the
    // total index 0 and the water index 1, as read() expects.
    const auto entry = [&](int r, const char* text, const std::string& value) {
        auto* in = new TInputLine(TRect(63, r, 71, r + 1), 6);
        insert(in);
        insert(new TLabel(TRect(44, r, 62, r + 1), text, in));
        in->setText(value);
        fields_.push_back({in, in->data});
    };
    char buf[32];
    std::snprintf(buf, sizeof buf, "%5d", level->totalMinN);
    entry(4, "Mineral N (kg/ha)", buf);
    std::snprintf(buf, sizeof buf, "%5.2f", double(level->swIndex));
    entry(6, "SW Index (0 - 1)", buf);
    // The buttons differ only in the command that ends the dialog: newMinN calculates on cmOK and
    // stops on cmCancel.
    insert(new TButton(TRect(57, 9, 69, 11), "~C~alc", cmOK, bfDefault));
    insert(new TButton(TRect(57, 11, 69, 13), "~D~one", cmCancel, bfNormal));
    selectNext(false);
}

void TMinNForm::read(initC& level) {
    if (fields_.empty()) return;
    // The calculation needs numbers: the missing value is no total and no
    // index.
    std::string text;
    if (entered(0, text)) {
        const long v = formInteger(text);
        // The total is held in 16 bits, so the value must be below 32767 before it is narrowed;
        // 40000 would not fit. A refused value leaves the old total in place.
        if (v >= 0 && v < 32767) level.totalMinN = static_cast<int16_t>(v);
        else rep.error("Invalid mineral N value specified.");
    }
    if (entered(1, text)) {
        const double v = formNumber(text);
        // Both ends are allowed: 0 puts soil water at the lower limit and 1 at the drained upper
        // limit. With limits of 0.10 and 0.30, an index of 0.5 gives 0.20.
        if (v >= 0 && v <= 1) level.swIndex = static_cast<float>(v);
        else rep.error("Invalid soil water index value specified.");
    }
}

// The caller owns the form and must destroy it after use, as newMinN does.
TMinNForm* TMinNDialog(initC* level, Reporter& rep) {
    return new TMinNForm(level, rep);
}

// ---- the commands

field* fieldOf(TMyApp& app) {
    return fieldFor(app, true);
}
initC* initOf(TMyApp& app) {
    return levelOf(app.curFileX->inits, app.curTrt->IC, true);
}

// Treatments are told apart by address, so curTrt must point into the experiment's own list; a
// copy would count its original as another user of the level. Two treatments that both hold 0 also
// count as sharing.
bool icUnique(TMyApp& app) {
    const trt* t = app.curTrt;
    return std::none_of(app.curFileX->trts.begin(), app.curFileX->trts.end(),
                        [&](const trt& o) { return &o != t && o.IC == t->IC; });
}

// Points the treatment at an equal level if there is one and returns the number it left, or -99
// when nothing changed. If level 3 equals level 1, IC becomes 1 and 3 is returned; level 3 itself
// stays in the list, for the caller to deal with.
int16_t chkDupInit(TMyApp& app) {
    trt& t = *app.curTrt;
    initC* own = levelOf(app.curFileX->inits, t.IC, false);
    if (!own) return -99;
    for (const initC& l : app.curFileX->inits) {
        if (l.level != own->level && sameInit(l, *own)) {
            const int16_t left = own->level;
            t.IC = l.level;
            return left;
        }
    }
    return -99;
}

// The member pointer tells the shared routine which of the treatment's level numbers refers to
// this list.
void delDuplInit(fileX& x, int16_t number) {
    delDuplLevel(x.inits, x.trts, &trt::IC, number);
}
void reNumInits(std::list<initC>& levels, std::list<trt>& trts) {
    reNumLevels(levels, trts, &trt::IC);
}

// Each pass builds a new form, because the layer table is written as fixed text in the constructor
// and would not show recalculated values.
void newMinN(TMyApp& app, initC* level) {
    if (!level) {
        boxWithNumber(app, "No initial condition level = %2d found.", app.curTrt->IC);
        return;
    }
    for (;;) {
        TMinNForm* d = nullptr;
        // A failed allocation is turned into a null form, so that it meets the same memory message
        // as a form refused by validView. In Turbo Vision validView disposes of a view it refuses,
        // so nothing is destroyed there.
        try {
            d = TMinNDialog(level, app.rep);
        } catch (const std::bad_alloc&) {
            d = nullptr;
        }
        if (!d || !app.validView(d)) {
            app.rep.error(kNoMemory);
            return;
        }
        d->helpCtx = hcMinN;
        const uint16_t result = app.deskTop->execView(d);
        // Done (or Escape) drops what was typed.
        if (result == cmCancel) {
            TObject::destroy(d);
            return;
        }
        // Must come before the form is destroyed, since the typed text lives in its inputs.
        d->read(*level);
        TObject::destroy(d);
        if (field* f = fieldOf(app)) {
            // Ends by summing the total again from the new layers, so the next pass may show
            // another total than the one typed, for instance a higher one when nitrate had to be
            // set to its minimums. If the soil cannot be read, the layers stay and the form simply
            // opens again.
            newInitCond(app, f->ID_SOIL.str(), *level);
        } else {
            boxWithNumber(app, "No field level = %2d found, unable to calc. NO3 or NH4.", app.curTrt->FL);
        }
    }
}

// Both lookups fall back to the first level when the treatment holds 0, so a treatment without its
// own level rebuilds the experiment's first one.
int chkInitCond(TMyApp& app, bool dropLayers) {
    field* f = fieldOf(app);
    initC* level = initOf(app);
    if (!f) {
        boxWithNumber(app, "No field level = %2d found.", app.curTrt->FL);
        return 0;
    }
    if (!level) {
        boxWithNumber(app, "No initial condition level = %2d found.", app.curTrt->IC);
        return 0;
    }
    // Without this, newInitCond overwrites the layers in place and removes the surplus. After it,
    // a soil that cannot be read leaves the level without layers.
    if (dropLayers) level->layers.clear();
    if (newInitCond(app, f->ID_SOIL.str(), *level)) return 1;
    app.rep.error("Unable to initialize new initial conditions.");
    return 0;
}

// Returns 0 when the treatment names no existing level. The treatment is not switched to the copy;
// that is left to the caller.
int16_t dupIC(TMyApp& app) {
    std::list<initC>& levels = app.curFileX->inits;
    initC* level = levelOf(levels, app.curTrt->IC, false);
    if (!level) {
        boxWithNumber(app, "No initial condition level = %2d found.", app.curTrt->IC);
        return 0;
    }
    initC copy = *level;
    copy.layers.clear();
    int16_t largest = 0;
    for (const initC& l : levels) largest = std::max(largest, l.level);
    // One above the largest number, so gaps are not filled: levels 1, 2 and 5 give 6.
    copy.level = static_cast<int16_t>(largest + 1);
    // Adding to a std::list leaves pointers to the other levels valid. The number is read from the
    // list afterwards because `copy` has been moved from.
    levels.push_back(std::move(copy));
    return levels.back().level;
}

void editInitLayer(TMyApp& app) {
    trt& t = *app.curTrt;
    initC* level = levelOf(app.curFileX->inits, t.IC, false);
    field* f = fieldFor(app, false);
    if (!level) return;
    const char* noField = "Unable to initialize IC values, no field level associated with current treatment.";
    bool computed = false;
    // First visit: only an empty level is filled from the soil, so layers already present are not
    // overwritten without asking. If the calculation is not done, control goes on to the question
    // below.
    if (t.soilInit == 0) {
        if (!f) {
            app.rep.error(noField);
        } else if (level->layers.empty() && newInitCond(app, f->ID_SOIL.str(), *level)) {
            newMinN(app, level);
            t.soilInit = 1;
            computed = true;
        }
    }
    // The Mineral N dialog has just been shown, so the question would only offer it again.
    if (computed) return;
    // Yes replaces the existing layers, hand-edited values included, and ends the command even
    // when the soil cannot be read. No leads to the list of single layers.
    if (app.rep.confirm("Modify Initial Conditions using Total N and SW-Index? (Y/N)")) {
        if (!f) {
            app.rep.error(noField);
        } else if (newInitCond(app, f->ID_SOIL.str(), *level)) {
            app.rep.information("Default IC values calculated from soil specified in FIELD section.");
            newMinN(app, level);
            t.soilInit = 1;
        }
        return;
    }
    initLayer fresh;  // every value -99
    DatedKind<initLayer> kind{nullptr, &trt::IC, nullptr, "initial condition",
                              "Create a new set of Initial Conditions ? (Y/N)", "Initial Condition Layers",
                              " #    Depth", nullptr, 30, 31, std::nullopt, fresh,
                              [](initLayer* e, Reporter& r) { return new TInitDataDialog(e, r); },
                              "Unable to create new initial conditon data layer.",
                              "No initial condition layer data to edit.", "No match found in initial condition data.",
                              "No initial condition layer data to delete.", "Unable to delete initial condition data layer."};
    kind.layers = true;
    kind.positionLine = [](const initLayer& e, int position) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%3d   %5.0f", position, double(e.ICBL));
        return std::string(buf);
    };
    // runDatedList edits the level's own list, so a copy is the only way to tell afterwards
    // whether something changed.
    const std::list<initLayer> before = level->layers;
    runDatedList(app, kind, level->level, level->layers);
    if (level->layers != before) {
        const field* any = fieldOf(app);
        // The total depends on the soil's bulk density and thickness, paired with the layers by
        // position. A 20 cm top layer of 1.3 g/cm3 has a factor of 2.6, so 5 g/Mg of mineral N
        // adds 13 kg/ha. Without a field the ID is empty, which brings a message and leaves the
        // total alone.
        reCalcMinN(app, any ? any->ID_SOIL.str() : std::string(), *level);
    }
}

// The callbacks hold references to locals of this function, so the command object must not outlive
// the call that runs it.
void editInit(TMyApp& app) {
    fileX& x = *app.curFileX;
    trt& t = *app.curTrt;
    HeaderCommand<initC, initLayer> c{
        x.inits, &initC::layers, &trt::IC, "No matching initial condition level = %2d found.",
        "Create a new set of Initial Conditions ? (Y/N)", 29,
        [&](int n, initC* l, bool only) { return new TEditInitDialog(n, l, only, app.rep); },
        // Removed: the treatment's layers are no longer the soil's.
        [&] {
            // With the flag back at 0, editInitLayer will again compute the layers of an empty
            // level from the soil.
            if (t.IC == 0) t.soilInit = 0;
        },
        [&](initC&) { editInitLayer(app); }, [](const initC& a, const initC& b) { return sameInit(a, b); }};
    runHeaderCommand(app, c);
}

}  // namespace expedit
