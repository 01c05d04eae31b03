// The treatment list of Management > Treatments: add, edit, remove,
// select and review treatments; afterwards the treatments are numbered
// again and the levels no treatment uses are dropped.
#include "expedit/core/treatments.hpp"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>

#include "dos/dos.hpp"
#include "expedit/core/frame.hpp"
#include "expedit/core/frame_views.hpp"
#include "expedit/core/strings.hpp"
#include "expedit/core/trtreport.hpp"

namespace expedit {

using namespace tv;

// Runs the modal treatment list, whose lines stand for the records in x.trts. The two are tied by
// the key made here: four numbers in two places each, so 3, 1, 0, 0 gives " 3 1 0 0", and a line
// begins with it. Actions on the focused line take its first eight characters and look for the
// record with that key, so lines and records have to change together. editTrt builds the lines,
// runs the dialog, takes back the current treatment and then renumbers.
std::string trtKey(const trt& t) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%2d%2d%2d%2d", t.N, t.R, t.O, t.C);
    return buf;
}

std::string trtLine(const trt& t) {
    std::string line = trtKey(t) + " " + t.TNAME.str();
    trim(line);
    return line;
}

// Looks by key and not by address. Null gives 0; when no key matches, the result is the number of
// treatments, one past the last position.
int focusNum(const std::list<trt>& trts, const trt* t) {
    if (!t) return 0;
    const std::string key = trtKey(*t);
    int n = 0;
    for (const trt& o : trts) {
        if (trtKey(o) == key) return n;
        ++n;
    }
    return n;
}

namespace {

// A form entry as an integer, read as the standard conversion reads it.
std::optional<long> wholeNumber(const std::string& text) {
    return formInteger(text);
}

std::string shown2(int16_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2d", v);
    return buf;
}

}  // namespace

// ---- the treatment form

TTrtData::TTrtData(const trt& t, xTypes type) : TDialog(TRect(5, 4, 75, 20), "Treatment Information") {
    insert(new TStaticText(TRect(2, 2, 50, 3), "Use TAB key to skip to next data field"));
    insert(new TStaticText(TRect(2, 3, 50, 4), "    SHIFT-TAB for previous data field"));
    // The label needs the pointer to its input line, so it comes second. Turbo Vision tabs through
    // views in the order of insertion, so the order of these calls is the TAB order.
    const auto field = [&](int row, int col, int chars, const char* label, const std::string& value) {
        auto* in = new TInputLine(TRect(col, row, col + chars + 2, row + 1), chars + 1);
        insert(in);
        insert(new TLabel(TRect(2, row, col - 1, row + 1), label, in));
        in->setText(value);
        return in;
    };
    name = field(6, 23, 25, "Name", t.TNAME.str());
    number = field(8, 46, 2, "Number", shown2(t.N));
    // Which number fields exist depends on the type; takeForm skips a field whose pointer is null.
    if (type == xTypes::experiment || type == xTypes::sequence) {
        rotation = field(9, 46, 2, "Rotation component", shown2(t.R));
    }
    if (type == xTypes::sequence) option = field(10, 46, 2, "Rotation option", shown2(t.O));
    insert(new TButton(TRect(56, 8, 68, 10), "O~K~", cmOK, bfDefault));
    insert(new TButton(TRect(56, 10, 68, 12), "~C~ancel", cmCancel, bfNormal));
    selectNext(false);
}

// The caller owns the form and destroys it after execView. On null the error is already reported,
// so callers just return.
TTrtData* TTrtDataDialog(const trt* t, xTypes type, Reporter& rep) {
    if (!t) {
        rep.error("No data to edit in TEditTrtDialog().");
        return nullptr;
    }
    return new TTrtData(*t, type);
}

// ---- the list

TTrtDialog::TTrtDialog(const TRect& bounds, TCollection<std::string>* lines, const std::string& aTitle,
                       bool centred, fileX& aX, trt* aCurrent, xTypes type, Reporter& rep)
    : TDialog(bounds, aTitle), x(aX), curTrt(aCurrent), xType(type), lines_(lines), rep_(rep) {
    if (centred) options |= ofCentered;
    // Leaves 20 columns for borders, scroll bar and buttons. The 56 by 17 dialog of editTrt gets a
    // list 36 wide and 13 high, with buttons from column 43 to 55.
    const int w = size.x - 20, h = size.y - 4;
    auto* bar = new TScrollBar(TRect(2 + w, 2, 3 + w, 2 + h));
    insert(bar);
    listBox = new TListBox(TRect(2, 2, 2 + w, 2 + h), 1, bar);
    listBox->newList(lines);
    insert(listBox);
    const int left = 2 + w + 5;
    const auto button = [&](int top, const char* text, uint16_t command, bool deflt) {
        insert(new TButton(TRect(left, top, left + 12, top + 2), text, command, deflt ? bfDefault : bfNormal));
    };
    if (!x.trts.empty()) {
        button(2, "~A~dd Trt", cmNewLvl, false);
        button(4, "~E~dit", cmEdit, true);
        button(6, "~R~emove", cmRemove, false);
        button(9, "~S~elect", cmSelectTrt, false);
        button(11, "Re~v~iew", cmView, false);
        button(14, "~D~one", cmOK, false);
    } else {
        button(2, "~A~dd Trt", cmNewLvl, true);
        button(5, "~D~one", cmOK, false);
    }
    selectNext(false);
}

void TTrtDialog::handleEvent(TEvent& event) {
    // The base class goes first, so that Done and Cancel end the dialog there. Of the commands
    // below, Select and Add close it too, while Edit and Review return to the list.
    TDialog::handleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmSelectTrt:
            clearEvent(event);
            pickTrt();
            endModal(cmSelectTrt);
            break;
        case cmNewLvl:
            clearEvent(event);
            makeNewTrt();
            endModal(cmNewLvl);
            break;
        case cmEdit:
            clearEvent(event);
            editTheTrt();
            listBox->select();
            break;
        case cmRemove:
            clearEvent(event);
            if (rep_.confirm("Are you sure you want to remove this treatment ? (Y/N)")) {
                delTheTrt();
                listBox->select();
                // The buttons were chosen for a filled list, so the dialog ends when the last
                // treatment is gone.
                if (lines_->getCount() == 0) endModal(cmRemove);
            } else {
                listBox->select();
            }
            break;
        case cmView:
            clearEvent(event);
            showTrt();
            listBox->select();
            break;
        default: break;
    }
}

// The pointer leads into x.trts and stays valid while that treatment is in the list, since
// std::list does not move its elements. Null means no focused line or no matching key.
trt* TTrtDialog::marked() {
    if (lines_->getCount() == 0 || listBox->focused < 0 || listBox->focused >= lines_->getCount()) return nullptr;
    const std::string key = lines_->at(listBox->focused).substr(0, 8);
    for (trt& t : x.trts) {
        if (trtKey(t) == key) return &t;
    }
    return nullptr;
}

void TTrtDialog::pickTrt() {
    if (trt* t = marked()) curTrt = t;
}

// t is left out by its address, so it has to be the element of x.trts; a copy would meet its own
// original as a duplicate.
bool TTrtDialog::dupTrtID(const trt& t) const {
    const std::string key = trtKey(t);
    for (const trt& o : x.trts) {
        if (&o != &t && trtKey(o) == key) return true;
    }
    return false;
}

// Writes straight into t. A refused number is reported without stopping the other fields, and a
// blank entry keeps the old value. True means that at least one value was taken.
bool TTrtDialog::takeForm(const TTrtData& form, trt& t) {
    bool changed = false;
    std::string name = form.name->data;
    if (!blankStr(name)) {
        for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        t.TNAME = name;
        changed = true;
    }
    const auto take = [&](const TInputLine* in, long low, int16_t& field, const char* refusal) {
        if (!in) return;
        std::string text = in->data;
        if (blankStr(text)) return;
        const auto v = wholeNumber(text);
        // 99 is the highest number that fits two places of the key. 0 is accepted for rotation and
        // option but not for the treatment number; -99 passes for all three.
        if (v && ((*v >= low && *v <= 99) || *v == -99)) {
            field = static_cast<int16_t>(*v);
            changed = true;
        } else {
            rep_.error(refusal);
        }
    };
    take(form.number, 1, t.N, "Invalid treatment number specified.");
    take(form.rotation, 0, t.R, "Invalid rotation component specified.");
    take(form.option, 0, t.O, "Invalid rotation option specified.");
    return changed;
}

void TTrtDialog::makeNewTrt() {
    std::unique_ptr<trt> t;
    try {
        if (!x.trts.empty()) {
            const trt* from = marked();
            if (from) {
                t = std::make_unique<trt>(*from);
                // The copy gets the number after the last one, such as 5 after 4. In a sequence it
                // keeps its number, since rows there may share one.
                if (xType != xTypes::sequence) t->N = static_cast<int16_t>(x.trts.back().N + 1);
            }
        } else {
            t = std::make_unique<trt>();
            t->N = 1;
            t->R = t->O = t->C = 0;
            t->TNAME = "";
            t->CU = t->FL = t->SA = t->IC = t->MP = t->MI = t->MF = t->MR = t->MC = t->MT = t->ME = t->MH =
                t->SM = 0;
            t->soilInit = 0;
        }
    } catch (const std::bad_alloc&) {
        t.reset();
    }
    if (!t) {
        rep_.error("Unable to create a new treatment.");
        return;
    }
    TTrtData* form = TTrtDataDialog(t.get(), xType, rep_);
    if (!form) return;
    // In Turbo Vision validView destroys a view it refuses, so the form must not be destroyed
    // again here.
    if (!TProgram::application->validView(form)) {
        rep_.error(kNoMemory);
        return;
    }
    form->helpCtx = hcTrtForm;
    const uint16_t r = TProgram::deskTop->execView(form);
    if (r == cmCancel) {
        TObject::destroy(form);
        return;
    }
    takeForm(*form, *t);
    TObject::destroy(form);
    // The key test runs before the treatment joins the list.
    const std::string key = trtKey(*t);
    for (const trt& o : x.trts) {
        if (trtKey(o) == key) {
            rep_.error("Unable to create treatment, duplicate treatment numbers found.");
            return;
        }
    }
    x.trts.push_back(*t);
    // push_back stores a copy, so curTrt has to point at the list element; *t ends with this
    // method.
    curTrt = &x.trts.back();
    lines_->insert(trtLine(*curTrt));
    listBox->setRange(lines_->getCount());
}

void TTrtDialog::editTheTrt() {
    trt* t = marked();
    if (!t) {
        rep_.error("No match found in list of treatments.");
        return;
    }
    // takeForm changes the record in the list, so the old values are saved in case the new key is
    // already taken.
    const trt copy = *t;
    TTrtData* form = TTrtDataDialog(t, xType, rep_);
    if (!form) return;
    if (!TProgram::application->validView(form)) {
        rep_.error(kNoMemory);
        return;
    }
    form->helpCtx = hcTrtForm;
    const uint16_t r = TProgram::deskTop->execView(form);
    if (r == cmCancel) {
        TObject::destroy(form);
        return;
    }
    curTrt = t;
    bool changed = takeForm(*form, *t);
    TObject::destroy(form);
    // If treatment 2 becomes 3 while a 3 with the same other numbers exists, it goes back to 2 and
    // its line stays. The form does not touch the levels, so they need no restoring.
    if (dupTrtID(*t)) {
        t->TNAME = copy.TNAME;
        t->N = copy.N;
        t->R = copy.R;
        t->O = copy.O;
        t->C = copy.C;
        rep_.error("Unable to update treatment, duplicate treatment number found.");
        changed = false;
    }
    if (changed) {
        // The line has to carry the new key, or marked would no longer find the record.
        lines_->atPut(listBox->focused, trtLine(*t));
        listBox->drawView();
    }
}

void TTrtDialog::delTheTrt() {
    if (lines_->getCount() == 0) return;
    const int at = listBox->focused;
    const std::string key = lines_->at(at).substr(0, 8);
    auto it = x.trts.begin();
    while (it != x.trts.end() && trtKey(*it) != key) ++it;
    if (it == x.trts.end()) {
        rep_.error("Unable to remove selected treatment.");
        return;
    }
    // After erase curTrt would point at freed memory, so it moves first: to the treatment before,
    // else the one after, else null.
    if (curTrt == &*it) {
        if (it != x.trts.begin()) curTrt = &*std::prev(it);
        else if (std::next(it) != x.trts.end()) curTrt = &*std::next(it);
        else curTrt = nullptr;
    }
    x.trts.erase(it);
    lines_->atRemove(at);
    listBox->setRange(lines_->getCount());
    if (at >= lines_->getCount() && at > 0) listBox->focusItem(at - 1);
    listBox->drawView();
}

bool TTrtDialog::makeTrtView(const std::string& fileName, const trt* t) {
    std::ofstream out(dos::resolveForWrite(fileName), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    // Without a marked treatment the file stays empty, which is not treated as a failure.
    if (t) out << trtReportText(x, *t);
    return static_cast<bool>(out);
}

void TTrtDialog::showTrt() {
    const trt* t = marked();
    if (!makeTrtView("TREAT.RPT", t)) {
        rep_.error("Unable to create treatment review file TREAT.RPT.");
        return;
    }
    TViewFile* view = nullptr;
    try {
        view = new TViewFile("TREAT.RPT");
    } catch (const std::bad_alloc&) {
        rep_.error("Not enough memory to create View window.");
        return;
    }
    if (!TProgram::application->validView(view)) return;
    view->helpCtx = hcTrtReview;
    TProgram::deskTop->execView(view);
    TObject::destroy(view);
}

// ---- the command

void TMyApp::editTrt() {
    fileX& x = *curFileX;
    // The dialog works on these lines by pointer, so they have to outlive d. They follow the order
    // of x.trts, which lets focusNum's position serve as the line to focus.
    TUnsortedStringCollection lines(5, 5);
    for (const trt& t : x.trts) lines.insert(trtLine(t));
    auto* d = new TTrtDialog(TRect(2, 2, 58, 19), &lines, "Current Treatments", false, x, curTrt, xType, rep);
    if (!x.trts.empty()) d->listBox->focusItem(focusNum(x.trts, curTrt));
    if (!validView(d)) {
        rep.error(kNoMemory);
        return;
    }
    d->helpCtx = hcTrtList;
    deskTop->execView(d);
    // Read before d is destroyed. Edits went straight into x, so Cancel on the list undoes
    // nothing.
    curTrt = d->curTrt;
    TObject::destroy(d);

    // Numbers again: in a sequence each run of equal numbers counts as one.
    int16_t n = 0;
    int16_t previous = 0;
    bool first = true;
    for (trt& t : x.trts) {
        if (xType == xTypes::sequence) {
            // previous holds the old number, saved before t.N is overwritten: 1, 1, 3, 3, 4
            // becomes 1, 1, 2, 2, 3. first makes the opening run count even if its number is 0.
            if (first || t.N != previous) ++n;
            previous = t.N;
            first = false;
        } else {
            ++n;
        }
        t.N = n;
    }
    showTrtIndicator();
    chkCultLvls(x);
    chkFldLvls(x);
    chkSoilLvls(x);
    chkInitLvls(x);
    chkPltLvls(x);
    chkIrrLvls(x);
    chkFertLvls(x);
    chkResiLvls(x);
    chkChemLvls(x);
    chkTillLvls(x);
    chkEnvLvls(x);
    chkHarvLvls(x);
    chkSimLvls(x);
}

}  // namespace expedit
