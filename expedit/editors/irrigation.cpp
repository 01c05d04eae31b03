/*
 * Edits the irrigation levels with their events and the soil analysis levels with their layers.
 * For each of the two, a command gathers the list, the treatment's level number, messages and
 * callbacks into one object and hands it to the shared header command, which calls back to build
 * the header form, open the list of entries and compare levels. The forms fill their inputs in a
 * fixed order, and the read functions fetch them by that index into a copy of the record. The
 * treatment's crop is passed along on the irrigation side, where it selects the growth stage help
 * and the extra field for rice.
 */
#include "expedit/editors/irrigation.hpp"
#include "expedit/editors/shown.hpp"

#include <cstdio>

#include "expedit/core/calendar.hpp"
#include "expedit/core/lookups.hpp"

namespace expedit {

using namespace tv;

namespace {


// Two levels with the same settings and events, whatever their numbers
// (the rice flag is the writer's and not compared).
bool sameLevel(const irrLv& a, irrLv b) {
    // `b` is a copy, so making its number and rice flag equal to those of `a` changes nothing for
    // the caller.
    b.level = a.level;
    b.rice = a.rice;
    // The casts pick the comparison of the header part, and the events are compared separately. A
    // member of irrLv outside these two would not be noticed here and would have to be added by
    // hand.
    return static_cast<const irrLvHeader&>(a) == static_cast<const irrLvHeader&>(b) && a.events == b.events;
}

}  // namespace

// ---- the header form

TEditIrrDialog::TEditIrrDialog(int trtNo, irrLv* level, bool newLevelOnly, const std::string& aCrop,
                               Reporter& reporter)
    : THeaderDialog(TRect(5, 2, 75, 16), "Irrigation Information", level, &irrLv::events, reporter), crop(aCrop) {
    // The base class has already been given the null pointer, so nothing may be read from the
    // level here. No fields are added, and irrHelp returns early on an empty list.
    if (!level) {
        rep.error("No data to edit in TEditIrrDialog().");
        return;
    }
    heading(trtNo, level->level);
    // The order of these calls sets the indexes 0 to 6 that getIrrData and irrHelp use; a field
    // added in between shifts the ones after it in both.
    addField(5, "Irrigation appl. eff. (fraction)", 5, shown("%5.2f", level->EFIR));
    addField(6, "Management Depth (cm)", 5, shown("%5.0f", level->IDEP));
    addField(7, "Auto. Appl. Threshold (% of max)", 5, shown("%5.0f", level->ITHR));
    addField(8, "Auto. Appl. End Point (% of max)", 5, shown("%5.0f", level->IEPT));
    addField(9, "End of Appl. (growth stage)", 5, level->IOFF.str());
    addField(10, "Auto. Appl. Method Code", 5, level->IAME.str());
    addField(11, "Amount per fixed irrigation (mm)", 5, shown("%5.0f", level->IAMT));
    headerButtons(newLevelOnly);
    selectNext(false);
}

// Starts from the level being edited, so a field that yields no value keeps its old one, and the
// level itself is not changed here.
irrLv TEditIrrDialog::getIrrData(bool report) {
    irrLv l = *editing;
    // The flag after the bounds says whether the upper bound is accepted: an efficiency of 1 is
    // allowed, while a management depth of 100000 is not.
    if (const auto v = number(0, 0, 1, true, "Invalid irrigation efficiency specified.", report)) l.EFIR = *v;
    if (const auto v = number(1, 0, 100000, false, "Invalid management depth specified.", report)) l.IDEP = *v;
    if (const auto v = number(2, 0, 100, true, "Invalid automatic application threshold specified.", report)) l.ITHR = *v;
    if (const auto v = number(3, 0, 100, true, "Invalid automatic application end point specified.", report)) l.IEPT = *v;
    // Fields 4 and 5 hold codes rather than numbers, so they have no range and no message.
    if (const auto v = code(4)) l.IOFF = *v;
    if (const auto v = code(5)) l.IAME = *v;
    if (const auto v = number(6, 0, 100000, false, "Invalid irrigation amount specified.", report)) l.IAMT = *v;
    return l;
}

void TEditIrrDialog::irrHelp() {
    if (fields_.empty()) return;
    std::optional<std::string> line;
    // The growth stages depend on the crop, so its code is first turned into a name. The code is
    // trimmed in a copy, which leaves the form's own crop as it was.
    if (current == input(4)) {
        std::string c = crop;
        trim(c);
        const char* name = code2Name(c);
        // A crop code without a name gives a null pointer, which must not be turned into a string;
        // an empty name is passed instead.
        line = showGRHelp(name ? name : "", "Growth Stage Codes");
        // The first five characters of the chosen line are taken, the same width as the input.
        // Without a choice the field keeps its text.
        if (line) input(4)->setText(line->substr(0, 5));
    } else if (current == input(5)) {
        std::string key = "Irrigation and Water";
        line = showHelp(key, "Irrigation Method Codes");
        if (line) input(5)->setText(line->substr(0, 5));
    }
    drawView();
}

// ---- the event form

TIrrDataDialog::TIrrDataDialog(irrLayer* e, const std::string& crop, Reporter& reporter)
    : TDatedDataDialog(TRect(10, 4, 70, 15), "Irrigation Layer Data", e, reporter), rice(crop.substr(0, 2) == "RI") {
    // The rice flag is already set in the initializer list, from the first two letters of the crop
    // code, and stays the same for the life of the form.
    if (!e) {
        rep.error("No data to edit in TIrrDataDialog().");
        return;
    }
    options |= ofCentered;
    hints();
    std::string date;
    jul2cal(e->IDATE.view(), date);
    addField(5, "Appl. Date (DD/MM/YY)", 8, date, 44);
    addField(6, "Irr. Operation, code", 5, e->IROP.str(), 44);
    addField(7, "Amount", 5, shown("%5.0f", double(e->IRVAL)), 44);
    // Field 3 exists for rice only, so getIrrData must test the same flag before it asks for that
    // index.
    if (rice) addField(8, "Irr. Management, code", 2, shown("%2d", e->IIRV), 44);
    okCancel(45);
    selectNext(false);
}

std::optional<irrLayer> TIrrDataDialog::getIrrData(bool report) {
    if (!entry) return std::nullopt;
    bool empty = true;
    // The event counts as blank only if every input is empty; one filled field is enough to go on.
    // With no fields at all the flag stays true and nothing is returned.
    for (const Field& f : fields_) empty = empty && f.input->data.empty();
    if (empty) return std::nullopt;
    // A copy of the event, so for crops other than rice the management code, which is not shown,
    // passes through unchanged.
    irrLayer e = *entry;
    if (const auto v = date(0, "Invalid application date specified.", report)) e.IDATE = *v;
    if (const auto v = code(1)) e.IROP = *v;
    if (const auto v = number(2, 0, 100000, false, "Invalid irrigation amount specified.", report)) e.IRVAL = *v;
    if (rice) {
        std::string text;
        if (entered(3, text)) {
            const long v = formInteger(text);
            // Zero, the missing value -99 and the codes 6 to 12 are accepted, so 5 and 13 are
            // refused. The test is made on the long value, before it is narrowed to 16 bits. A
            // refused code leaves the old one in place, and silently so when `report` is false.
            if (v == 0 || v == -99 || (v >= 6 && v <= 12)) e.IIRV = static_cast<int16_t>(v);
            else if (report) rep.error("Invalid irrigation management code specified.");
        }
    }
    return e;
}

// Works only while the operation field is the current one; on the date, amount or rice field the
// key has no effect.
void TIrrDataDialog::irrdHelp() {
    if (fields_.empty() || current != input(1)) return;
    std::string key = "Irrigation and Water";
    if (const auto line = showHelp(key, "Irrigation Method Codes")) input(1)->setText(line->substr(0, 5));
    drawView();
}

// ---- soil analysis

TEditSoilDialog::TEditSoilDialog(int trtNo, soilA* level, bool newLevelOnly, Reporter& reporter)
    : THeaderDialog(TRect(5, 2, 75, 14), "Soil Analysis Information", level, &soilA::layers, reporter) {
    if (!level) {
        rep.error("No data to edit in TEditSoilDialog().");
        return;
    }
    hasDates = true;
    heading(trtNo, level->level);
    std::string date;
    jul2cal(level->SADAT.view(), date);
    // The date is field 0, which puts the three method codes at 1 to 3, the range that soilAHelp
    // walks through.
    addField(5, "Analysis Date (DD/MM/YY)", 8, date);
    addField(6, "pH in Buffer Method Code", 5, level->SMHB.str());
    addField(7, "Phosphorous Method Code", 5, level->SMPX.str());
    addField(8, "Potassium Method Code", 5, level->SMKE.str());
    headerButtons(newLevelOnly);
    selectNext(false);
}

// Only the date can be refused with a message; the three codes are taken as typed.
soilA TEditSoilDialog::getSoilData(bool report) {
    soilA l = *editing;
    if (const auto v = date(0, "Invalid analysis date specified.", report)) l.SADAT = *v;
    if (const auto v = code(1)) l.SMHB = *v;
    if (const auto v = code(2)) l.SMPX = *v;
    if (const auto v = code(3)) l.SMKE = *v;
    return l;
}

void TEditSoilDialog::soilAHelp() {
    if (fields_.empty()) return;
    // In the order of the fields on the form, so the title for field i is at i - 1. Changing the
    // order of the fields means changing it here too.
    static constexpr const char* kTitles[] = {"pH in Buffer Method Codes", "Extractable P Method Codes",
                                              "Potassium Method Codes"};
    for (int i = 1; i <= 3; ++i) {
        // At most one of the three inputs is the current one, so the help opens once at most, and
        // not at all on the date.
        if (current != input(i)) continue;
        std::string key = "Soil Analysis";
        // Cuts at the first space instead of at a fixed width, so a short code brings no trailing
        // blanks; a line without a space is taken whole.
        if (const auto line = showHelp(key, kTitles[i - 1])) input(i)->setText(line->substr(0, line->find(' ')));
    }
    drawView();
}

namespace {

struct SoilRow {
    const char* text;
    // Lets one table serve both ways: the constructor reads the layer through it and getSoilData
    // writes through it.
    float soilLayer::*field;
    int chars;
    const char* format;
    // Exclusive upper bound, since getSoilData passes false for the closing flag; the lower bound
    // is 0. An organic carbon of 100 is therefore refused and 99.99 accepted.
    double high;
    const char* message;
};
constexpr SoilRow kSoilRows[] = {
    {"Layer Base Depth (cm)", &soilLayer::SABL, 5, "%5.0f", 100000, "Invalid layer depth specified."},
    {"Bulk Density (g/cm^3)", &soilLayer::SADM, 6, "%6.2f", 100, "Invalid bulk density specified."},
    {"Organic Carbon (%)", &soilLayer::SAOC, 6, "%6.2f", 100, "Invalid organic carbon specified."},
    {"Total N (%)", &soilLayer::SANI, 6, "%6.2f", 100, "Invalid total N specified."},
    {"pH in Water", &soilLayer::SAHW, 5, "%5.1f", 1000, "Invalid pH in water specified."},
    {"pH in Buffer", &soilLayer::SAHB, 5, "%5.1f", 1000, "Invalid pH in buffer specified."},
    {"Phosphorous (mg/kg)", &soilLayer::SAEX, 5, "%5.1f", 1000, "Invalid phosphorous specified."},
    {"Potassium (cmol/kg)", &soilLayer::SAKE, 5, "%5.1f", 1000, "Invalid potassium specified."},
};

}  // namespace

TSoilDataDialog::TSoilDataDialog(soilLayer* e, Reporter& reporter)
    : TDatedDataDialog(TRect(10, 4, 70, 19), "Soil Analysis Layer Data", e, reporter) {
    if (!e) {
        rep.error("No data to edit in TSoilDataDialog().");
        return;
    }
    options |= ofCentered;
    hints();
    int row = 5;
    // The values are floats and are widened to double for the printf-style format of the row.
    for (const SoilRow& r : kSoilRows) addField(row++, r.text, r.chars, shown(r.format, double(e->*r.field)), 44);
    okCancel(45);
    selectNext(false);
}

// Blank fields throughout mean that there is no layer to store, which differs from a layer whose
// values are all missing.
std::optional<soilLayer> TSoilDataDialog::getSoilData(bool report) {
    if (!entry || allBlank()) return std::nullopt;
    soilLayer l = *entry;
    int field = 0;
    for (const SoilRow& r : kSoilRows) {
        // The index is raised within the call, so it moves on even when the value is refused and
        // the next row still reads its own field.
        if (const auto v = number(field++, 0, r.high, false, r.message, report)) l.*r.field = *v;
    }
    return l;
}

// ---- the commands

void delDuplIrr(fileX& x, int16_t number) {
    // The list and the member pointer must belong together: irrigation levels with MI here, soil
    // analysis levels with SA below. A mixed pair would compile, as both numbers have the same
    // type, but would work on the wrong references.
    delDuplLevel(x.irrs, x.trts, &trt::MI, number);
}
void reNumIrrs(std::list<irrLv>& levels, std::list<trt>& trts) {
    reNumLevels(levels, trts, &trt::MI);
}
void delDuplSoil(fileX& x, int16_t number) {
    delDuplLevel(x.soils, x.trts, &trt::SA, number);
}
void reNumSoils(std::list<soilA>& levels, std::list<trt>& trts) {
    reNumLevels(levels, trts, &trt::SA);
}

void editIrr(TMyApp& app) {
    fileX& x = *app.curFileX;
    trt& t = *app.curTrt;
    // Looked up once, before the command runs, and handed to both the header form and the event
    // form, so the two agree on the crop.
    const std::string crop = getCrop(x, t);
    HeaderCommand<irrLv, irrLayer> c{
        x.irrs, &irrLv::events, &trt::MI, "No matching irrest level = %2d found.",
        "Create a new set of Irrigation Information ? (Y/N)", 35,
        [&](int n, irrLv* l, bool only) { return new TEditIrrDialog(n, l, only, crop, app.rep); },
        [&] { setFlag(x, t, sects::IRRIGATION, "R"); },
        [&](irrLv& level) {
            // A new event takes the operation of the level's last event.
            irrLayer fresh;
            // A new event starts without a date and with an amount of 0.
            fresh.IDATE = kNoJulDate;
            fresh.IRVAL = 0;
            fresh.IIRV = 0;
            // The empty case must be tested first, since back() on an empty list is undefined. A
            // level whose last event has the operation IR005 offers IR005 for the next one, and a
            // level without events offers IR001.
            fresh.IROP = level.events.empty() ? Text<5>("IR001") : level.events.back().IROP;
            DatedKind<irrLayer> kind{nullptr, &trt::MI, &irrLayer::IDATE, "irrigation",
                                     "Create a new set of Irrigation Information ? (Y/N)", "Irrigation Dates",
                                     "Date    Method     Amt",
                                     [](const irrLayer& e) {
                                         char buf[64];
                                         // The widths and gaps line up with the column heading
                                         // given just above; change them together.
                                         std::snprintf(buf, sizeof buf, "%s   %s   %5.0f", e.IDATE.c_str(),
                                                       e.IROP.c_str(), double(e.IRVAL));
                                         return std::string(buf);
                                     },
                                     36, 37, std::nullopt, fresh,
                                     [crop](irrLayer* e, Reporter& r) { return new TIrrDataDialog(e, crop, r); },
                                     "Unable to create new irrigation data layer.", "No irrigation layer data to edit.",
                                     "No match found in irrigation data.", "No irrigation layer data to delete.",
                                     "Unable to delete irrigation data layer."};
            kind.irrigation = true;
            // `kind` and `fresh` are built anew whenever the list is opened, so the suggested
            // operation follows the events present at that moment.
            runDatedList(app, kind, level.level, level.events);
        },
        [](const irrLv& a, const irrLv& b) { return sameLevel(a, b); }};
    runHeaderCommand(app, c);
}

// Follows the same pattern as editIrr, with two differences: no callback is given where irrigation
// sets its flag, and the entries are layers without a date.
void editSoil(TMyApp& app) {
    fileX& x = *app.curFileX;
    HeaderCommand<soilA, soilLayer> c{
        x.soils, &soilA::layers, &trt::SA, "No matching soil analysis level = %2d found.",
        "Create a new set of Soil Analysis Information ? (Y/N)", 25,
        [&](int n, soilA* l, bool only) { return new TEditSoilDialog(n, l, only, app.rep); }, nullptr,
        [&](soilA& level) {
            soilLayer fresh;  // every value -99
            DatedKind<soilLayer> kind{nullptr, &trt::SA, nullptr, "soil analysis",
                                      "Create a new set of Soil Analysis Information ? (Y/N)", "Soil Analysis Layers",
                                      " #    Depth", nullptr, 26, 27, std::nullopt, fresh,
                                      [](soilLayer* e, Reporter& r) { return new TSoilDataDialog(e, r); },
                                      "Unable to create new soil analysis data layer.",
                                      "No soil analysis layer data to edit.", "No match found in soil analysis data.",
                                      "No soil analysis layer data to delete.", "Unable to delete soil analysis data layer."};
            kind.layers = true;
            // Layers have no date to be listed by, so each line shows its position and base depth:
            // the second layer with a base at 30 cm appears as 2 and 30.
            kind.positionLine = [](const soilLayer& e, int position) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%3d   %5.0f", position, double(e.SABL));
                return std::string(buf);
            };
            runDatedList(app, kind, level.level, level.layers);
        },
        [](const soilA& a, soilA b) {
            // The number is made equal in the copy, so two analyses with the same contents match
            // even though their level numbers differ.
            b.level = a.level;
            return a == b;
        }};
    runHeaderCommand(app, c);
}

}  // namespace expedit
