// The forms of the Experiment menu: identifiers, people, notes and plot.
#include "expedit/core/expdialogs.hpp"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "expedit/core/frame.hpp"
#include "expedit/core/lookups.hpp"
#include "expedit/core/strings.hpp"

namespace expedit {

using namespace tv;

namespace {

std::string upper(std::string s) {
    // The cast matters: toupper is undefined for a negative char, which letters beyond ASCII can
    // be.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The two lines every long form opens with.
void tabHint(TDialog& d) {
    d.insert(new TStaticText(TRect(2, 2, 50, 3), "Use TAB key to skip to next data field"));
    d.insert(new TStaticText(TRect(2, 3, 50, 4), "    SHIFT-TAB for previous data field"));
}

TInputLine* input(TDialog& d, const TRect& r, int chars, const std::string& value) {
    // TInputLine counts the closing zero in its limit, hence one more than the characters allowed.
    // The dialog owns the line; the returned pointer is good only as long as the dialog lives.
    auto* in = new TInputLine(r, chars + 1);
    d.insert(in);
    in->setText(value);
    return in;
}

void okCancel(TDialog& d, int top) {
    // The buttons start at column 56; the fields of these forms end at column 54 or before, so the
    // two never overlap.
    d.insert(new TButton(TRect(56, top, 68, top + 2), "O~K~", cmOK, bfDefault));
    d.insert(new TButton(TRect(56, top + 2, 68, top + 4), "~C~ancel", cmCancel, bfNormal));
}

// Numbers of the forms, read as the standard conversions read them.
std::optional<double> realNumber(const std::string& text) {
    return formNumber(text);
}
std::optional<long> wholeNumber(const std::string& text) {
    return formInteger(text);
}

std::string format(const char* f, double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}
std::string format(const char* f, int v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

}  // namespace

// ---- identifiers

TEditIdDialog::TEditIdDialog(const fileX* x, xTypes type, Reporter& rep)
    : TFormDialog(TRect(5, 4, 75, 15), "Experiment IDs") {
    // The dialog is left without fields in this case, and editIds tests code before it reads them.
    if (!x) {
        rep.error("No data to edit in TEditIdDialog().");
        return;
    }
    options |= ofCentered;
    tabHint(*this);
    code = input(*this, TRect(19, 5, 30, 6), 8, x->exptCode.str());
    insert(new TLabel(TRect(2, 5, 18, 6), "~I~D:", code));
    // Only an experiment has a crop group. For the other types no line is made, which is why
    // idHelp and editIds test cropGroup before using it.
    if (type == xTypes::experiment) {
        cropGroup = input(*this, TRect(19, 6, 24, 7), 2, x->cropGroup.str());
        insert(new TLabel(TRect(2, 6, 18, 7), "Crop ~G~roup:", cropGroup));
    }
    auto* label = new TLabel(TRect(2, 7, 18, 8), "~N~ame:", nullptr);
    name = input(*this, TRect(2, 8, 54, 9), 60, x->exptName.str());
    label->link = name;
    insert(label);
    okCancel(*this, 5);
    // Moves the focus on from the control inserted last, round to the first field.
    selectNext(false);
}

void TEditIdDialog::idHelp() {
    // The lookup serves the crop group alone; with the focus elsewhere it does nothing. Leaving
    // the list without a choice keeps the entry.
    if (!cropGroup || current != cropGroup) return;
    std::string key = "Crop and Weed";
    if (const auto chosen = showHelp(key, "Crop Codes")) cropGroup->setText(*chosen);
}

void TMyApp::editIds() {
    auto* d = new TEditIdDialog(curFileX.get(), xType, rep);
    // These point into views the dialog owns, so the entries must be read before the destroy at
    // the end.
    const TInputLine* code = d->code;
    const TInputLine* crop = d->cropGroup;
    const TInputLine* name = d->name;
    if (!validView(d)) {
        rep.error(kNoMemory);
        return;
    }
    d->helpCtx = hcIds;
    const uint16_t r = deskTop->execView(d);
    if (r != cmCancel && code) {
        std::string s = code->data;
        // A blank entry means no change, so a value can be replaced through this form but not
        // emptied.
        if (!blankStr(s)) curFileX->exptCode = upper(s);
        if (crop) {
            s = crop->data;
            if (!blankStr(s)) curFileX->cropGroup = upper(s);
        }
        s = name->data;
        if (!blankStr(s)) curFileX->exptName = upper(s);
    }
    TObject::destroy(d);
}

// ---- people

FormInputs TEditPeopleDialog(const fileX& x) {
    FormInputs f;
    auto* d = new TDialog(TRect(5, 10, 75, 20), "General Information");
    f.dialog = d;
    // The order people, address, site is also the order of f.inputs, and editPeople stores the
    // entries by position; change both lists together.
    const std::pair<const char*, const Text<75>*> rows[] = {
        {"~R~esearchers:", &x.people}, {"~A~ddress:", &x.address}, {"~S~ite:", &x.site}};
    // Each field takes two rows, the label above its line: labels on rows 2, 4 and 6, inputs on 3,
    // 5 and 7.
    int row = 2;
    for (const auto& [label, value] : rows) {
        auto* l = new TLabel(TRect(2, row, 30, row + 1), label, nullptr);
        TInputLine* in = input(*d, TRect(2, row + 1, 54, row + 2), 75, value->str());
        l->link = in;
        d->insert(l);
        f.inputs.push_back(in);
        row += 2;
    }
    okCancel(*d, 2);
    d->selectNext(false);
    return f;
}

void TMyApp::editPeople() {
    const FormInputs f = TEditPeopleDialog(*curFileX);
    if (!validView(f.dialog)) {
        rep.error(kNoMemory);
        return;
    }
    f.dialog->helpCtx = hcPeople;
    if (deskTop->execView(f.dialog) != cmCancel) {
        Text<75>* fields[] = {&curFileX->people, &curFileX->address, &curFileX->site};
        for (size_t i = 0; i < 3; ++i) {
            std::string s = f.inputs[i]->data;
            if (!blankStr(s)) *fields[i] = upper(s);
        }
    }
    TObject::destroy(f.dialog);
}

// ---- notes

FormInputs TEditNotesDialog(const fileX& x) {
    FormInputs f;
    auto* d = new TDialog(TRect(5, 7, 75, 17), "Experiment Notes");
    f.dialog = d;
    d->insert(new TStaticText(TRect(2, 2, 30, 3), "Notes:"));
    auto note = x.notes.begin();
    for (int row = 3; row <= 7; ++row) {
        std::string value;
        // With fewer than five notes the remaining lines start out empty.
        if (note != x.notes.end()) value = (note++)->line.str();
        f.inputs.push_back(input(*d, TRect(2, row, 54, row + 1), 75, value));
    }
    okCancel(*d, 3);
    d->selectNext(false);
    return f;
}

// Writes the lines over the notes the form showed. With notes A to G and the lines X and Y, F and
// G are set aside, X and Y replace A and B, delNotes is handed C as the first note without a line,
// and F and G are put back at the end.
void takeNotes(fileX& x, const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (std::string l : lines) {
        std::string probe = l;
        // The first blank line ends the notes: of X, blank, Y only X is kept.
        if (blankStr(probe)) break;
        trim(l);
        kept.push_back(l);
    }
    // The form shows the first five notes; those beyond stay behind the
    // lines kept.
    std::list<note> beyond;
    // Has to happen before at is used: the list then ends after the fifth note, so neither the
    // loop nor delNotes can reach the notes the user did not see. The size test keeps std::next
    // from running past the end.
    if (x.notes.size() > 5) beyond.splice(beyond.end(), x.notes, std::next(x.notes.begin(), 5), x.notes.end());
    auto at = x.notes.begin();
    for (const std::string& l : kept) {
        if (at != x.notes.end()) {
            at->line = l;
            ++at;
        } else {
            // Appending to a std::list leaves its end iterator valid, so at stays at the end and
            // further lines follow in order.
            x.notes.push_back(note{l});
        }
    }
    delNotes(x.notes, at);
    x.notes.splice(x.notes.end(), beyond);
}

void TMyApp::editNotes() {
    const FormInputs f = TEditNotesDialog(*curFileX);
    if (!validView(f.dialog)) {
        rep.error(kNoMemory);
        return;
    }
    f.dialog->helpCtx = hcNotes;
    if (deskTop->execView(f.dialog) != cmCancel) {
        std::vector<std::string> lines;
        for (const TInputLine* in : f.inputs) lines.push_back(in->data);
        takeNotes(*curFileX, lines);
    }
    TObject::destroy(f.dialog);
}

// ---- plot

namespace {

struct PlotRow {
    int row;
    const char* text;
    int chars;
};
constexpr PlotRow kPlotRows[] = {
    {5, "Plot area per Rep. (m^2)", 6},   {6, "Rows per Plot", 5},  {7, "Plot length (m)", 5},
    {8, "Plots relative to drains (degrees)", 5}, {9, "Plot spacing (cm)", 5}, {10, "Plot layout", 5},
    {12, "Harvest area (m^2)", 5},        {13, "Harvest row number", 5}, {14, "Harvest row length (m)", 5},
    {15, "Harvest method", 15},
};

}  // namespace

FormInputs TEditPlotDialog(const fileX* x, Reporter& rep) {
    FormInputs f;
    auto* d = new TDialog(TRect(5, 2, 75, 20), "Plot Information");
    f.dialog = d;
    // Returns the dialog without inputs; editPlot tests for that before it calls takePlot.
    if (!x) {
        rep.error("No data to edit in TEditPlotDialog().");
        return f;
    }
    tabHint(*d);
    const std::string shown[] = {format("%6.1f", double(x->PAREA)), format("%5d", int(x->PRNO)),
                                 format("%5.1f", double(x->PLEN)),  format("%5d", int(x->PLDR)),
                                 format("%5d", int(x->PLSP)),       x->PLAY.str(),
                                 format("%5.1f", double(x->HAREA)), format("%5d", int(x->HRNO)),
                                 format("%5.1f", double(x->HLEN)),  x->HARM.str()};
    for (size_t i = 0; i < std::size(kPlotRows); ++i) {
        const PlotRow& p = kPlotRows[i];
        // A field is three cells wider than its characters and ends at column 54: 5 characters
        // start at column 46, 6 at 45 and 15 at 36.
        const int left = p.chars == 15 ? 36 : 54 - (p.chars + 3);
        d->insert(new TStaticText(TRect(3, p.row, left - 1, p.row + 1), p.text));
        f.inputs.push_back(input(*d, TRect(left, p.row, 54, p.row + 1), p.chars, shown[i]));
    }
    okCancel(*d, 5);
    d->selectNext(false);
    return f;
}

// Stores the entries one by one. A refused entry is reported and its field keeps the old value,
// while the others are still taken, so one run can show several boxes.
void takePlot(fileX& x, const std::vector<std::string>& entries, Reporter& rep) {
    const auto real = [&](size_t i, double below, float& field, const char* refusal) {
        std::string s = entries.at(i);
        if (blankStr(s)) return;
        const auto v = realNumber(s);
        // -99, the missing value, is let through beside the range. The limits fit the fields:
        // below 10000 the plot area is at most 9999.9 in six characters, below 1000 a length is at
        // most 999.9 in five.
        if (v && ((*v >= 0 && *v < below) || *v == -99)) field = static_cast<float>(*v);
        else rep.error(refusal);
    };
    const auto whole = [&](size_t i, int16_t& field, const char* refusal) {
        std::string s = entries.at(i);
        if (blankStr(s)) return;
        const auto v = wholeNumber(s);
        // The range is tested on the long, before the cast could wrap. The limit is exclusive, so
        // 32766 is the largest number taken.
        if (v && ((*v >= 0 && *v < 32767) || *v == -99)) field = static_cast<int16_t>(*v);
        else rep.error(refusal);
    };
    const auto text = [&](size_t i, auto& field) {
        std::string s = entries.at(i);
        if (blankStr(s)) return;
        // Takes the entry itself, as typed; blankStr was given only the copy. Unlike the
        // identifiers and people, these texts are not put in upper case.
        field = entries.at(i);
    };
    real(0, 10000, x.PAREA, "Invalid plot area specified.");
    whole(1, x.PRNO, "Invalid number of rows per plot specified.");
    real(2, 1000, x.PLEN, "Invalid plot length specified.");
    whole(3, x.PLDR, "Invalid relative degrees to drains specified.");
    whole(4, x.PLSP, "Invalid plot spacing specified.");
    text(5, x.PLAY);
    real(6, 1000, x.HAREA, "Invalid harvest area specified.");
    whole(7, x.HRNO, "Invalid harvest row number specified.");
    real(8, 1000, x.HLEN, "Invalid harvest row length specified.");
    text(9, x.HARM);
}

void TMyApp::editPlot() {
    const FormInputs f = TEditPlotDialog(curFileX.get(), rep);
    if (!validView(f.dialog)) {
        rep.error(kNoMemory);
        return;
    }
    f.dialog->helpCtx = hcPlot;
    // Without this test an empty form would make entries.at throw in takePlot.
    if (deskTop->execView(f.dialog) != cmCancel && !f.inputs.empty()) {
        std::vector<std::string> entries;
        for (const TInputLine* in : f.inputs) entries.push_back(in->data);
        takePlot(*curFileX, entries, rep);
    }
    TObject::destroy(f.dialog);
}

}  // namespace expedit
