#include "expedit/editors/irrigation.hpp"

#include <cstdio>

#include "expedit/core/calendar.hpp"
#include "expedit/core/lookups.hpp"

namespace expedit {

using namespace tv;

namespace {

std::string shown(const char* format, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// Two levels with the same settings and events, whatever their numbers
// (the rice flag is the writer's and not compared).
bool sameLevel(const irrLv& a, irrLv b) {
    b.level = a.level;
    b.rice = a.rice;
    return static_cast<const irrLvHeader&>(a) == static_cast<const irrLvHeader&>(b) && a.events == b.events;
}

}  // namespace

// ---- the header form

TEditIrrDialog::TEditIrrDialog(int trtNo, irrLv* level, bool newLevelOnly, const std::string& aCrop,
                               Reporter& reporter)
    : TLevelDialogBase(TRect(5, 2, 75, 16), "Irrigation Information", reporter), editing(level), crop(aCrop) {
    if (!level) {
        rep.error("No data to edit in TEditIrrDialog().");
        return;
    }
    heading(trtNo, level->level);
    addField(5, "Irrigation appl. eff. (fraction)", 5, shown("%5.2f", level->EFIR));
    addField(6, "Management Depth (cm)", 5, shown("%5.0f", level->IDEP));
    addField(7, "Auto. Appl. Threshold (% of max)", 5, shown("%5.0f", level->ITHR));
    addField(8, "Auto. Appl. End Point (% of max)", 5, shown("%5.0f", level->IEPT));
    addField(9, "End of Appl. (growth stage)", 5, level->IOFF.str());
    addField(10, "Auto. Appl. Method Code", 5, level->IAME.str());
    addField(11, "Amount per fixed irrigation (mm)", 5, shown("%5.0f", level->IAMT));
    insert(new TButton(TRect(56, 5, 68, 7), "O~K~", cmOK, bfDefault));
    int row = 7;
    if (!newLevelOnly) {
        insert(new TButton(TRect(56, row, 68, row + 2), "~R~emove", cmRemove, bfNormal));
        row += 2;
    }
    insert(new TButton(TRect(56, row, 68, row + 2), "~C~ancel", cmCancel, bfNormal));
    selectNext(false);
}

void TEditIrrDialog::handleEvent(TEvent& event) {
    if (event.what == evCommand && editing) {
        switch (event.message.command) {
            case cmOK: makeNewIrr(); break;  // the dialog then ends with OK
            case cmRemove:
                clearEvent(event);
                if (rep.confirm("Are you sure you want to remove this level information ? (Y/N)")) {
                    delIrrLevel();
                    endModal(cmRemove);
                }
                return;
            case cmDateConv:
                // The header has no dates.
                clearEvent(event);
                return;
            default: break;
        }
    }
    TLevelDialogBase::handleEvent(event);
}

irrLv TEditIrrDialog::getIrrData(bool report) {
    irrLv l = *editing;
    if (const auto v = number(0, 0, 1, true, "Invalid irrigation efficiency specified.", report)) l.EFIR = *v;
    if (const auto v = number(1, 0, 100000, false, "Invalid management depth specified.", report)) l.IDEP = *v;
    if (const auto v = number(2, 0, 100, true, "Invalid automatic application threshold specified.", report)) l.ITHR = *v;
    if (const auto v = number(3, 0, 100, true, "Invalid automatic application end point specified.", report)) l.IEPT = *v;
    if (const auto v = code(4)) l.IOFF = *v;
    if (const auto v = code(5)) l.IAME = *v;
    if (const auto v = number(6, 0, 100000, false, "Invalid irrigation amount specified.", report)) l.IAMT = *v;
    return l;
}

void TEditIrrDialog::makeNewIrr() {
    irrLv edits = getIrrData(true);
    if (!copyAnswer) {
        edits.level = editing->level;
        edits.events = editing->events;
        *editing = std::move(edits);
        return;
    }
    edits.events = copyEntries(editing->events, rep);
    edits.level = static_cast<int16_t>(levels->empty() ? 1 : levels->back().level + 1);
    levels->push_back(std::move(edits));
    levelToDelete = editing->level;
    trtNewLevel = levels->back().level;
}

void TEditIrrDialog::delIrrLevel() {
    levelToDelete = editing->level;
    trtNewLevel = 0;
}

void TEditIrrDialog::irrHelp() {
    if (fields_.empty()) return;
    std::optional<std::string> line;
    if (current == input(4)) {
        std::string c = crop;
        trim(c);
        const char* name = code2Name(c);
        line = showGRHelp(name ? name : "", "Growth Stage Codes");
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
    if (rice) addField(8, "Irr. Management, code", 2, shown("%2d", e->IIRV), 44);
    okCancel(45);
    selectNext(false);
}

std::optional<irrLayer> TIrrDataDialog::getIrrData(bool report) {
    if (!entry) return std::nullopt;
    bool empty = true;
    for (const Field& f : fields_) empty = empty && f.input->data.empty();
    if (empty) return std::nullopt;
    irrLayer e = *entry;
    if (const auto v = date(0, "Invalid application date specified.", report)) e.IDATE = *v;
    if (const auto v = code(1)) e.IROP = *v;
    if (const auto v = number(2, 0, 100000, false, "Invalid irrigation amount specified.", report)) e.IRVAL = *v;
    if (rice) {
        std::string text;
        if (entered(3, text)) {
            const long v = formInteger(text);
            if (v == 0 || v == -99 || (v >= 6 && v <= 12)) e.IIRV = static_cast<int16_t>(v);
            else if (report) rep.error("Invalid irrigation management code specified.");
        }
    }
    return e;
}

void TIrrDataDialog::irrdHelp() {
    if (fields_.empty() || current != input(1)) return;
    std::string key = "Irrigation and Water";
    if (const auto line = showHelp(key, "Irrigation Method Codes")) input(1)->setText(line->substr(0, 5));
    drawView();
}

// ---- the command

void delDuplIrr(fileX& x, int16_t number) {
    delDuplLevel(x.irrs, x.trts, &trt::MI, number);
}
void reNumIrrs(std::list<irrLv>& levels, std::list<trt>& trts) {
    reNumLevels(levels, trts, &trt::MI);
}

int16_t chkDupIrr(TMyApp& app) {
    fileX& x = *app.curFileX;
    trt& t = *app.curTrt;
    const irrLv* own = nullptr;
    for (const irrLv& l : x.irrs) {
        if (l.level == t.MI) own = &l;
    }
    if (!own) return -99;
    for (const irrLv& l : x.irrs) {
        if (l.level != own->level && sameLevel(l, *own)) {
            const int16_t left = own->level;
            t.MI = l.level;
            return left;
        }
    }
    return -99;
}

void editIrr(TMyApp& app) {
    fileX& x = *app.curFileX;
    trt& t = *app.curTrt;
    const int16_t n = t.MI;
    irrLv* level = nullptr;
    std::unique_ptr<irrLv> fresh;
    bool copyAnswer = false;
    int16_t original = -99;  // the shared level a copy was made of
    if (!x.irrs.empty() && n != 0) {
        for (irrLv& l : x.irrs) {
            if (l.level == n) level = &l;
        }
        if (!level) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "No matching irrest level = %2d found.", n);
            app.rep.error(buf);
            return;
        }
        const bool shared =
            std::any_of(x.trts.begin(), x.trts.end(), [&](const trt& o) { return &o != &t && o.MI == n; });
        if (shared && app.rep.confirm("Create a new set of Irrigation Information ? (Y/N)")) {
            irrLv copy = *level;
            copy.events = copyEntries(level->events, app.rep);
            copy.level = static_cast<int16_t>(x.irrs.back().level + 1);
            x.irrs.push_back(std::move(copy));
            level = &x.irrs.back();
            original = n;
            t.MI = level->level;
            copyAnswer = true;
        }
    } else {
        fresh = std::make_unique<irrLv>();
        fresh->level = 0;
        level = fresh.get();
        copyAnswer = true;
    }
    const std::string crop = getCrop(x, t);
    auto* d = new TEditIrrDialog(t.N, level, fresh != nullptr, crop, app.rep);
    if (!app.validView(d)) {
        app.rep.error(kNoMemory);
        return;
    }
    d->helpCtx = 35;
    d->levels = &x.irrs;
    d->copyAnswer = copyAnswer;
    const uint16_t result = app.deskTop->execView(d);
    const int16_t levelToDelete = d->levelToDelete, trtNewLevel = d->trtNewLevel;
    TObject::destroy(d);
    if (result == cmOK || result == cmRemove) {
        if (trtNewLevel != -99) {
            t.MI = trtNewLevel;
            setFlag(x, t, sects::IRRIGATION, "R");
        }
        if (levelToDelete != -99) delDuplIrr(x, levelToDelete);
        reNumIrrs(x.irrs, x.trts);
    } else {
        if (original != -99) {
            // Cancelled after a copy was made: back to the shared level,
            // and the unused copy goes.
            const int16_t copy = t.MI;
            t.MI = original;
            delDuplIrr(x, copy);
        } else if (n == 0) {
            t.MI = 0;
            delDuplIrr(x, 0);
        }
        reNumIrrs(x.irrs, x.trts);
    }
    if (result == cmCancel || result == cmRemove || t.MI == 0) return;

    // The events of the treatment's level.
    irrLayer freshEvent;
    freshEvent.IDATE = kNoJulDate;
    freshEvent.IRVAL = 0;
    freshEvent.IIRV = 0;
    freshEvent.IROP = "IR001";
    for (const irrLv& l : x.irrs) {
        if (l.level == t.MI && !l.events.empty()) freshEvent.IROP = l.events.back().IROP;
    }
    DatedKind<irrLayer> kind{nullptr, &trt::MI, &irrLayer::IDATE, "irrigation",
                             "Create a new set of Irrigation Information ? (Y/N)", "Irrigation Dates",
                             "Date    Method     Amt",
                             [](const irrLayer& e) {
                                 char buf[64];
                                 std::snprintf(buf, sizeof buf, "%s   %s   %5.0f", e.IDATE.c_str(), e.IROP.c_str(),
                                               double(e.IRVAL));
                                 return std::string(buf);
                             },
                             36, 37, std::nullopt, freshEvent,
                             [crop](irrLayer* e, Reporter& r) { return new TIrrDataDialog(e, crop, r); },
                             "Unable to create new irrigation data layer.", "No irrigation layer data to edit.",
                             "No match found in irrigation data.", "No irrigation layer data to delete.",
                             "Unable to delete irrigation data layer."};
    kind.irrigation = true;
    for (irrLv& l : x.irrs) {
        if (l.level == t.MI) {
            runDatedList(app, kind, l.level, l.events);
            break;
        }
    }
    const int16_t left = chkDupIrr(app);
    if (left != -99) delDuplIrr(x, left);
    reNumIrrs(x.irrs, x.trts);
}

}  // namespace expedit
