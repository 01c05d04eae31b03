// The residue, fertilizer and tillage forms and their commands.
#include "expedit/editors/datedforms.hpp"
#include "expedit/editors/shown.hpp"

#include <cstdio>

#include "expedit/core/calendar.hpp"
#include "expedit/core/lookups.hpp"

namespace expedit {

using namespace tv;

namespace {



// The format must take two strings and one double, in that order. The list dialog finds the entry
// behind a focused line by making this text again and comparing it whole, so the same entry must
// give the same text each time. An amount of 1500 under "%5.0f" becomes " 1500".
std::string listLine(const char* format, const Text<5>& date, const Text<5>& code, float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, date.c_str(), code.c_str(), double(v));
    return buf;
}

// Puts the code of a chosen list line into an input.
void take(TInputLine* in, const std::optional<std::string>& line, size_t width) {
    // No choice leaves the input as it was. The cut starts at position 0, so a line shorter than
    // `width` is taken whole and substr cannot throw; the code must therefore stand at the very
    // start of the help line.
    if (line) in->setText(line->substr(0, width));
}

// Each constructor below appends its own name, so the message tells which form was opened without
// an entry.
const char* kNoData = "No data to edit in ";

}  // namespace

// ---- residues

TResDataDialog::TResDataDialog(resiLayer* e, Reporter& reporter)
    : TDatedDataDialog(TRect(5, 2, 75, 18), "Residue Appl. Data", e, reporter) {
    // Without an entry the form stays bare: `fields_` is empty and `entry` is null. getResiData
    // and resHelp test for exactly this state before they touch an input, and the other forms
    // follow the same pattern.
    if (!e) {
        rep.error(std::string(kNoData) + "TResDataDialog().");
        return;
    }
    // The desktop centres the box, so only the size of the rectangle given to the base counts: 70
    // columns by 16 rows here.
    options |= ofCentered;
    hints();
    // The order of the addField calls numbers the inputs from 0, whatever their screen row: the
    // date on row 5 is input 0, the material code is 1 and the method code on row 13 is 8.
    // getResiData and resHelp use these numbers, so a field added in the middle shifts them all.
    addField(5, "Incorporation Date (DD/MM/YY)", 8, shownDate(e->RDATE));
    addField(6, "Residue Material Code", 5, e->RCOD.str());
    addField(7, "Residue Amount (kg/ha)", 5, shown("%5.0f", e->RAMT));
    addField(8, "Residue N Concentration (%)", 5, shown("%5.2f", e->RESN));
    addField(9, "Residue P Concentration (%)", 5, shown("%5.2f", e->RESP));
    addField(10, "Residue K Concentration (%)", 5, shown("%5.2f", e->RESK));
    addField(11, "Incorporation Percentage (%)", 5, shown("%5.0f", e->RINP));
    addField(12, "Incorporation Depth (cm)", 5, shown("%5.0f", e->RDEP));
    addField(13, "Residue Inc. Method Code", 5, e->RMET.str());
    // The buttons fill columns 56 to 68 of the 70, to the right of the inputs.
    okCancel(56);
    // This comes after the last insert, so that the focus moves on from the buttons round to the
    // first input, the date.
    selectNext(false);
}

// Works on a copy of the shown entry, so the list's entry changes only when the caller stores the
// result. A reader that returns nothing leaves the old value in its field, and the entry is still
// returned: one refused amount does not discard the other inputs.
std::optional<resiLayer> TResDataDialog::getResiData(bool report) {
    if (!entry || allBlank()) return std::nullopt;
    resiLayer r = *entry;
    if (const auto v = date(0, "Invalid incorporation date specified.", report)) r.RDATE = *v;
    if (const auto v = typed(1)) r.RCOD = *v;
    // Amounts and depths may run from 0 to 100000, while concentrations and the incorporation
    // percentage stop at 100.
    if (const auto v = number(2, 0, 100000, false, "Invalid residue amount specified.", report)) r.RAMT = *v;
    if (const auto v = number(3, 0, 100, false, "Invalid residue nitrogen concentration specified.", report)) r.RESN = *v;
    if (const auto v = number(4, 0, 100, false, "Invalid residue phosphorous concentration specified.", report)) r.RESP = *v;
    if (const auto v = number(5, 0, 100, false, "Invalid residue potassium concentration specified.", report)) r.RESK = *v;
    if (const auto v = number(6, 0, 100, true, "Invalid residue incorporation percentage specified.", report)) r.RINP = *v;
    if (const auto v = number(7, 0, 100000, false, "Invalid residue incorporation depth specified.", report)) r.RDEP = *v;
    if (const auto v = typed(8)) r.RMET = *v;
    return r;
}

// The focused input chooses the code list; on an input without codes nothing is looked up and the
// form is only redrawn. The empty test must come first, since input(1) and input(8) exist only
// once the constructor has added the fields.
void TResDataDialog::resHelp() {
    if (fields_.empty()) return;
    std::string key;
    if (current == input(1)) {
        key = "Residues";
        // Five characters is both the width of the input and the length kept from the chosen line.
        take(input(1), showHelp(key, "Residue Material Codes"), 5);
    } else if (current == input(8)) {
        key = "Fertilizer and Chemical";
        take(input(8), showHelp(key, "Residue Inc. Method Codes"), 5);
    }
    drawView();
}

// ---- fertilizers

TFerDataDialog::TFerDataDialog(fertLayer* e, Reporter& reporter)
    : TDatedDataDialog(TRect(10, 4, 70, 21), "Fertilization Data", e, reporter) {
    if (!e) {
        rep.error(std::string(kNoData) + "TFerDataDialog().");
        return;
    }
    options |= ofCentered;
    hints();
    // Ten inputs: 0 is the date, 1 and 2 are codes, 3 to 8 are the depth and the five amounts, and
    // 9 is the code of the other element. The table in getFertData depends on 3 to 8 staying
    // together in this order.
    addField(5, "Appl. Date (DD/MM/YY)", 8, shownDate(e->FDATE), 44);
    addField(6, "Material Code", 5, e->FMCD.str(), 44);
    addField(7, "Application Code", 5, e->FACD.str(), 44);
    addField(8, "Appl. Depth (cm)", 5, shown("%5.0f", e->FDEP), 44);
    addField(9, "N in Appl. (kg/ha)", 5, shown("%5.0f", e->FAMN), 44);
    addField(10, "P in Appl. (kg/ha)", 5, shown("%5.0f", e->FAMP), 44);
    addField(11, "K in Appl. (kg/ha)", 5, shown("%5.0f", e->FAMK), 44);
    addField(12, "CA in Appl. (kg/ha)", 5, shown("%5.0f", e->FAMC), 44);
    addField(13, "Other in Appl. (kg/ha)", 5, shown("%5.0f", e->FAMO), 44);
    addField(14, "Other Element Code", 5, e->FOCD.str(), 44);
    okCancel(45);
    selectNext(false);
}

// As with residues, the result is a copy with the accepted inputs laid over it, and a form left
// blank gives nothing, so the list stores no entry.
std::optional<fertLayer> TFerDataDialog::getFertData(bool report) {
    if (!entry || allBlank()) return std::nullopt;
    fertLayer f = *entry;
    if (const auto v = date(0, "Invalid application date specified.", report)) f.FDATE = *v;
    if (const auto v = code(1)) f.FMCD = *v;
    if (const auto v = code(2)) f.FACD = *v;
    const struct {
        float fertLayer::*field;
        const char* message;
    } amounts[] = {{&fertLayer::FDEP, "Invalid application depth specified."},
                   {&fertLayer::FAMN, "Invalid amount N in applied fertilizer specified."},
                   {&fertLayer::FAMP, "Invalid amount P in applied fertilizer specified."},
                   {&fertLayer::FAMK, "Invalid amount K in applied fertilizer specified."},
                   {&fertLayer::FAMC, "Invalid amount CA in applied fertilizer specified."},
                   {&fertLayer::FAMO, "Invalid amount other elements in applied fertilizer specified."}};
    // The six table rows stand for inputs 3 to 8, so their order must match the form. The number
    // moves on even when a value is refused: if the N amount at input 4 is rejected, P is still
    // read from input 5.
    int field = 3;
    for (const auto& a : amounts) {
        if (const auto v = number(field++, 0, 100000, false, a.message, report)) f.*a.field = *v;
    }
    if (const auto v = code(9)) f.FOCD = *v;
    return f;
}

// Inputs 1 and 9, the material and the other element, both choose from the fertilizer codes, and
// `in` keeps the choice in the one that asked. Input 2 has its own list of application codes.
void TFerDataDialog::fertHelp() {
    if (fields_.empty()) return;
    std::string key;
    if (current == input(1) || current == input(9)) {
        key = "Fertilizers";
        TInputLine* in = current == input(1) ? input(1) : input(9);
        take(in, showHelp(key, "Fertilizer Codes"), 5);
    } else if (current == input(2)) {
        key = "Fertilizer and Chemical";
        take(input(2), showHelp(key, "Application Codes"), 5);
    }
    drawView();
}

// ---- tillage

TTillDataDialog::TTillDataDialog(tillLayer* e, Reporter& reporter)
    : TDatedDataDialog(TRect(5, 2, 75, 16), "Tillage Data", e, reporter) {
    if (!e) {
        rep.error(std::string(kNoData) + "TTillDataDialog().");
        return;
    }
    options |= ofCentered;
    hints();
    // Only three inputs: 0 the date, 1 the implement and 2 the depth.
    addField(5, "Tillage Date (DD/MM/YY)", 8, shownDate(e->TDATE));
    addField(6, "Tillage Implement Code", 5, e->TIMPL.str());
    addField(7, "Tillage depth (cm)", 5, shown("%5.0f", e->TDEP));
    okCancel(56);
    selectNext(false);
}

std::optional<tillLayer> TTillDataDialog::getTillData(bool report) {
    if (!entry || allBlank()) return std::nullopt;
    tillLayer t = *entry;
    if (const auto v = date(0, "Invalid tillage date specified.", report)) t.TDATE = *v;
    if (const auto v = typed(1)) t.TIMPL = *v;
    if (const auto v = number(2, 0, 100000, false, "Invalid tillage depth specified.", report)) t.TDEP = *v;
    return t;
}

// The implement is the only input with a code list, so one test ends the call for the others.
// `fields_` is checked before input(1) is asked for, which matters for a form made without an
// entry.
void TTillDataDialog::tillHelp() {
    if (fields_.empty() || current != input(1)) return;
    std::string key = "Tillage Implements";
    take(input(1), showHelp(key, "Tillage Implement Codes"), 5);
    drawView();
}

// ---- chemicals

TChemDataDialog::TChemDataDialog(chemLayer* e, Reporter& reporter)
    : TDatedDataDialog(TRect(5, 2, 75, 17), "Chemical Appl. Data", e, reporter) {
    if (!e) {
        rep.error(std::string(kNoData) + "TChemDataDialog().");
        return;
    }
    options |= ofCentered;
    hints();
    // Codes and numbers alternate here: inputs 1, 3 and 5 are the material, method and target
    // codes, 2 is the amount and 4 the depth. getChemData and chemHelp rely on that.
    addField(5, "Application Date (DD/MM/YY)", 8, shownDate(e->CDATE));
    addField(6, "Chemical Material Code", 5, e->CHCOD.str());
    addField(7, "Application Amount (kg/ha)", 5, shown("%5.2f", e->CHAMT));
    addField(8, "Application Method Code", 5, e->CHME.str());
    addField(9, "Application Depth (cm)", 5, shown("%5.0f", e->CHDEP));
    addField(10, "Code for Target", 5, e->CHT.str());
    okCancel(56);
    selectNext(false);
}

std::optional<chemLayer> TChemDataDialog::getChemData(bool report) {
    if (!entry || allBlank()) return std::nullopt;
    chemLayer c = *entry;
    if (const auto v = date(0, "Invalid application date specified.", report)) c.CDATE = *v;
    if (const auto v = code(1)) c.CHCOD = *v;
    // The amount stops at 100, far below the 100000 allowed for residue and fertilizer amounts.
    if (const auto v = number(2, 0, 100, false, "Invalid chemical amount specified.", report)) c.CHAMT = *v;
    if (const auto v = code(3)) c.CHME = *v;
    if (const auto v = number(4, 0, 100000, false, "Invalid application depth specified.", report)) c.CHDEP = *v;
    if (const auto v = code(5)) c.CHT = *v;
    return c;
}

// Each of the three code inputs has its own list. The target comes from showPestHelp, which takes
// the list's name directly, and its choice is cut to five characters like the others.
void TChemDataDialog::chemHelp() {
    if (fields_.empty()) return;
    std::string key;
    if (current == input(1)) {
        key = "Chemicals";
        take(input(1), showHelp(key, "Material Codes"), 5);
    } else if (current == input(3)) {
        key = "Chemical Applications";
        take(input(3), showHelp(key, "Application Codes"), 5);
    } else if (current == input(5)) {
        take(input(5), showPestHelp("Pest Organism", "Target Codes"), 5);
    }
    drawView();
}

// ---- environment modifications

namespace {

// One weather factor of the form: its label, the members holding its code and its value, the
// format for showing the value and the message for a refused one. The constructor, getEnvData and
// the defaults in editEnv all loop over these rows, so a factor is added in one place.
struct EnvRow {
    const char* text;
    Text<1> envLayer::*code;
    float envLayer::*value;
    const char* format;
    const char* message;
};
constexpr EnvRow kEnvRows[] = {
    {"Daylength (h)", &envLayer::EDAYc, &envLayer::EDAY, "%4.1f", "Invalid daylength adjustment specified."},
    {"Radiation (MH/m^2)", &envLayer::ERADc, &envLayer::ERAD, "%4.1f", "Invalid radiation adjustment specified."},
    {"Max. Temp. (deg.C)", &envLayer::EMAXc, &envLayer::EMAX, "%4.1f",
     "Invalid maximum temperature adjustment specified."},
    {"Min. Temp. (deg.C)", &envLayer::EMINc, &envLayer::EMIN, "%4.1f",
     "Invalid minimum temperature adjustment specified."},
    {"Rainfall (mm)", &envLayer::ERAINc, &envLayer::ERAIN, "%4.1f", "Invalid precipitation adjustment specified."},
    {"CO2 (vpm)", &envLayer::ECO2c, &envLayer::ECO2, "%4.0f", "Invalid CO2 adjustment specified."},
    {"Humidity (deg.C)", &envLayer::EDEWc, &envLayer::EDEW, "%4.1f", "Invalid humidity adjustment specified."},
    {"Wind (km/day)", &envLayer::EWINDc, &envLayer::EWIND, "%4.1f", "Invalid wind adjustment specified."},
};

}  // namespace

TEnvDataDialog::TEnvDataDialog(envLayer* e, Reporter& reporter)
    : TDatedDataDialog(TRect(5, 2, 75, 20), "Environmental Modification Data", e, reporter) {
    if (!e) {
        rep.error(std::string(kNoData) + "TEnvDataDialog().");
        return;
    }
    options |= ofCentered;
    hints();
    addField(5, "Mod. Date (DD/MM/YY)", 8, shownDate(e->ODATE), 43);
    insert(new TStaticText(TRect(34, 7, 50, 8), "Fac.    Adj."));
    int row = 8;
    for (const EnvRow& r : kEnvRows) {
        // The factor code at column 35, the value (cut to its four
        // characters) at column 43.
        addField(row, r.text, 1, (e->*r.code).str(), 39);
        // Each row needs a second input beside the one addField makes, so it is built by hand and
        // put in `fields_` right after its code. setText comes before push_back, so that the text
        // recorded with the input is the one shown.
        auto* value = new TInputLine(TRect(43, row, 50, row + 1), 5);
        insert(value);
        value->setText(shown(r.format, e->*r.value).substr(0, 4));
        fields_.push_back({value, value->data});
        ++row;
    }
    // These are the places okCancel(53) would use, but the buttons are made here, so a change to
    // that helper does not reach this form.
    insert(new TButton(TRect(53, 5, 65, 7), "O~K~", cmOK, bfDefault));
    insert(new TButton(TRect(53, 7, 65, 9), "~C~ancel", cmCancel, bfNormal));
    selectNext(false);
}

// Reads the date from input 0 and then one pair of inputs for each table row, over a copy of the
// shown entry.
std::optional<envLayer> TEnvDataDialog::getEnvData(bool report) {
    if (!entry || allBlank()) return std::nullopt;
    envLayer e = *entry;
    if (const auto v = date(0, "Invalid modification date specified.", report)) e.ODATE = *v;
    int field = 1;
    for (const EnvRow& r : kEnvRows) {
        if (const auto v = code(field)) e.*r.code = *v;
        // The CO2 adjustment takes four columns in the file: -1000 does not
        // fit and is refused like the values out of range.
        const bool co2 = r.value == &envLayer::ECO2;
        // Adjustments may be negative, unlike the quantities of the other forms. CO2 is recognised
        // by its member and not by its row number, so its wider range follows it if the table is
        // reordered.
        if (const auto v = number(field + 1, co2 ? -999 : -100, co2 ? 10000 : 100, false, r.message, report)) {
            e.*r.value = *v;
        }
        // The step is outside both conditions, so a blank or refused input does not push the later
        // factors out of line.
        field += 2;
    }
    return e;
}

// ---- the commands

int16_t chkResiLvls(const resiLv& level, const std::list<resiLv>& levels) {
    // The level may itself be in the list, because its own number is skipped: with levels 1, 2 and
    // 3, where 3 has the entries of 1, asking about 3 gives 1. The four functions below do the
    // same for their own types.
    return identicalLevel(level, levels);
}
int16_t chkFertLvls(const fertLv& level, const std::list<fertLv>& levels) {
    return identicalLevel(level, levels);
}
int16_t chkTillLvls(const tillLv& level, const std::list<tillLv>& levels) {
    return identicalLevel(level, levels);
}
int16_t chkChemLvls(const chemLv& level, const std::list<chemLv>& levels) {
    return identicalLevel(level, levels);
}
int16_t chkEnvLvls(const envLv& level, const std::list<envLv>& levels) {
    return identicalLevel(level, levels);
}

// Fills in what is particular to residues and leaves the choice of level, the list dialog and the
// tidying up to editDated. The dialog keeps a reference to the local `kind`, which is valid
// because editDated returns only after the dialog has been destroyed.
void editResi(TMyApp& app) {
    resiLayer fresh;
    // A new entry shows the missing date and keeps it unless one is typed.
    fresh.RDATE = kNoJulDate;
    fresh.RAMT = fresh.RESN = fresh.RESP = fresh.RESK = 0;
    fresh.RINP = 100;
    fresh.RDEP = 15;
    // The values are matched to the members of DatedKind by position, so a member added in the
    // middle there must be added in each command here. The members left out keep their defaults,
    // which gives the wide list with a Remove Level button, sorted by date.
    const DatedKind<resiLayer> kind{
        &fileX::resis, &trt::MR, &resiLayer::RDATE, "residue", "Create a new set of Residue Information ? (Y/N)",
        "Residue Appl. Dates", "Date    Material     Amt",
        [](const resiLayer& e) { return listLine("%s   %s      %5.0f", e.RDATE, e.RCOD, e.RAMT); }, 42, 43,
        sects::RESIDUE, fresh, [](resiLayer* e, Reporter& r) { return new TResDataDialog(e, r); },
        "Unable to create new residue data layer.", "No residue data to edit.", "No match found in residue data.",
        "No residue layer data to delete.", "Unable to delete residue data layer."};
    editDated(app, kind);
}

// Suppose the treatment's MF is 2, shared with another treatment, and the last level is 4. Yes
// makes a copy numbered 5 and sets MF to 5. If Exit follows with no changes, the copy equals level
// 2, so MF returns to 2 and the levels are then numbered again.
void editFert(TMyApp& app) {
    fertLayer fresh;
    fresh.FDATE = kNoJulDate;
    fresh.FDEP = 15;
    fresh.FAMN = fresh.FAMP = fresh.FAMK = fresh.FAMC = fresh.FAMO = 0;
    // FERTILIZER is the management code that editDated sets to "R" after Exit, provided the level
    // still has entries.
    const DatedKind<fertLayer> kind{
        &fileX::ferts, &trt::MF, &fertLayer::FDATE, "fertilizer",
        "Create a new set of Fertilization Information ? (Y/N)", "Fertilization Dates", "Date    Material   N-Amt",
        [](const fertLayer& e) { return listLine("%s   %s      %5.0f", e.FDATE, e.FMCD, e.FAMN); }, 39, 40,
        sects::FERTILIZER, fresh, [](fertLayer* e, Reporter& r) { return new TFerDataDialog(e, r); },
        "Unable to create new fertilizer data layer.", "No fertilizer layer data to edit.",
        "No match found in fertilizer data.", "No fertilizer layer data to delete.",
        "Unable to delete fertilizer data layer."};
    editDated(app, kind);
}

void editTill(TMyApp& app) {
    tillLayer fresh;
    fresh.TDATE = kNoJulDate;
    fresh.TDEP = 15;
    // No management code is given, so Exit leaves the treatment's codes alone. The number in the
    // list line is the depth, with one decimal: the starting 15 is shown as " 15.0".
    const DatedKind<tillLayer> kind{
        &fileX::tills, &trt::MT, &tillLayer::TDATE, "tillage", "Create a new set of Tillage Information ? (Y/N)",
        "Tillage Dates", "Date    Material     Amt",
        [](const tillLayer& e) { return listLine("%s   %s      %5.1f", e.TDATE, e.TIMPL, e.TDEP); }, 45, 46,
        std::nullopt, fresh, [](tillLayer* e, Reporter& r) { return new TTillDataDialog(e, r); },
        "Unable to create new tillage data layer.", "No tillage data to edit.", "No match found in tillage data.",
        "No tillage layer data to delete.", "Unable to delete tillage data layer."};
    editDated(app, kind);
}

void editChem(TMyApp& app) {
    chemLayer fresh;
    fresh.CDATE = kNoJulDate;
    // The amount and depth start at -99, outside the ranges from 0 that getChemData passes for
    // them, whereas the other factors start from usable numbers.
    fresh.CHAMT = -99;
    fresh.CHDEP = -99;
    const DatedKind<chemLayer> kind{
        &fileX::chems, &trt::MC, &chemLayer::CDATE, "chemical", "Create a new set of Chemical Information ? (Y/N)",
        "Chemical Appl. Dates", "Date    Material     Amt",
        [](const chemLayer& e) { return listLine("%s   %s      %5.2f", e.CDATE, e.CHCOD, e.CHAMT); }, 48, 49,
        std::nullopt, fresh, [](chemLayer* e, Reporter& r) { return new TChemDataDialog(e, r); },
        "Unable to create new chemical data layer.", "No chemical data to edit.", "No match found in chemical data.",
        "No chemical layer data to delete.", "Unable to delete chemical data layer."};
    editDated(app, kind);
}

void editEnv(TMyApp& app) {
    envLayer fresh;
    fresh.ODATE = kNoJulDate;
    // Every factor starts with code "A" and value 0, set through the same table that draws the
    // form, so no row is left without a starting value.
    for (const EnvRow& r : kEnvRows) {
        fresh.*r.code = "A";
        fresh.*r.value = 0;
    }
    // The list line is the date alone, which is why the narrow list is enough. `kind` is not
    // const, because the flag below is set by name after the positional values.
    DatedKind<envLayer> kind{
        &fileX::envs, &trt::ME, &envLayer::ODATE, "environmental modification",
        "Create a new set of Environmental Modifications ? (Y/N)", "Environ. Mod. Dates", "Date    Material   Place",
        [](const envLayer& e) { return e.ODATE.str(); }, 51, 52, std::nullopt, fresh,
        [](envLayer* e, Reporter& r) { return new TEnvDataDialog(e, r); },
        "Unable to create new environmental modification date.", "No environmental modification data to edit.",
        "No match found in environmental modification dates.", "No environmental modification data to delete.",
        "Unable to delete environmental modification date."};
    // This must be set before editDated, because the dialog's constructor reads it to lay out the
    // box: 38 columns wide instead of 49, with a list of 12 columns.
    kind.narrow = true;
    editDated(app, kind);
}

}  // namespace expedit
