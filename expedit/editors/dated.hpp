// The editing of a factor whose level is a list of dated entries
// (residue and fertilizer applications, tillage operations ...), for the
// current treatment.
//
// The command chooses the level: the treatment's own; a private copy of a
// shared one (when the user answers Yes to the question) or the shared one
// itself (No); a new one when the treatment has none.  The list dialog
// then adds, edits and deletes entries of that level in place, sorted by
// date.  Afterwards an empty level goes (from every treatment), a level
// equal to another folds into it, Remove Level detaches the treatment, and
// the levels are numbered again.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <list>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "expedit/editors/levelform.hpp"

namespace expedit {

// The form of one entry: what it shows and how it reads its inputs.
template <class Entry>
class TDatedDataDialog : public TFieldForm {
  public:
    TDatedDataDialog(const tv::TRect& bounds, const std::string& aTitle, Entry* aEntry, Reporter& reporter)
        : TFieldForm(bounds, aTitle, reporter), entry(aEntry) {}
    // The entry to store: the shown one with the entries laid over it;
    // nothing when every input is blank.  `report` shows the messages.
    virtual std::optional<Entry> getData(bool report) = 0;
    Entry* entry;

  protected:
    // The OK and Cancel buttons in columns `left` to `left` + 12.
    void okCancel(int left) {
        insert(new tv::TButton(tv::TRect(left, 5, left + 12, 7), "O~K~", tv::cmOK, tv::bfDefault));
        insert(new tv::TButton(tv::TRect(left, 7, left + 12, 9), "~C~ancel", tv::cmCancel, tv::bfNormal));
    }
};

// What tells one dated factor from another.
template <class Entry>
struct DatedKind {
    std::list<datedLv<Entry>> fileX::*levels;
    int16_t trt::*column;
    Text<5> Entry::*date;
    const char* word;      // "residue" in "No matching residue level = %2d found."
    const char* question;  // "Create a new set of ... ? (Y/N)"
    const char* listTitle;
    const char* header;    // the column header over the list
    std::function<std::string(const Entry&)> line;
    uint16_t listHelp, formHelp;
    std::optional<sects> flagged;  // the management code set to "R" after Exit
    Entry fresh;                   // a new entry
    std::function<TDatedDataDialog<Entry>*(Entry*, Reporter&)> form;
    // "Unable to create new %s data layer." and the other texts.
    const char* noNew;
    const char* noEdit;
    const char* noMatch;
    const char* noDelete;
    const char* noDeleteMatch;
    bool narrow = false;      // the narrow list of the environment modifications
    bool irrigation = false;  // the list of irrigation events: no Remove Level
    bool layers = false;      // the list of soil analysis layers: no Remove Level
    // Lists whose lines carry the entry's position (the soil layers): new
    // entries are appended, never sorted, and the lines are made again
    // after each change.
    std::function<std::string(const Entry&, int position)> positionLine = {};
};

// Sorts the entries by their date text, byte by byte; entries of one date
// keep their order (the sort is stable), and the missing date, which
// begins with blanks, comes first.
template <class Entry>
void sortByDate(std::list<Entry>& entries, Text<5> Entry::*date) {
    entries.sort([date](const Entry& a, const Entry& b) { return (a.*date).view() < (b.*date).view(); });
}

// The first other level whose entries equal the level's, 0 for none.
template <class Entry>
int16_t identicalLevel(const datedLv<Entry>& level, const std::list<datedLv<Entry>>& levels) {
    for (const datedLv<Entry>& l : levels) {
        if (l.level != level.level && compEntries(l.entries, level.entries)) return l.level;
    }
    return 0;
}

// Takes the level from every treatment and deletes it.
template <class Entry>
void deleteLevelEverywhere(fileX& x, std::list<datedLv<Entry>>& levels, int16_t trt::*column, int16_t number) {
    for (trt& t : x.trts) {
        if (t.*column == number) t.*column = 0;
    }
    levels.remove_if([&](const datedLv<Entry>& l) { return l.level == number; });
}

template <class Entry>
class TDatedLayerDialog : public tv::TDialog {
  public:
    TDatedLayerDialog(const DatedKind<Entry>& aKind, int trtNo, int levelNo, tv::TStringCollection* lines,
                      bool centred, Reporter& reporter)
        : TDialog(aKind.narrow       ? tv::TRect(3, 1, 41, 19)
                  : aKind.irrigation ? tv::TRect(3, 3, 47, 21)
                  : aKind.layers     ? tv::TRect(3, 3, 38, 21)
                                     : tv::TRect(3, 2, 52, 20),
                  aKind.listTitle),
          kind(aKind), lines_(lines), rep_(reporter) {
        using namespace tv;
        if (centred) options |= ofCentered;
        char buf[32];
        std::snprintf(buf, sizeof buf, "Trt No  : %2d", trtNo);
        insert(new TStaticText(TRect(3, 2, 17, 3), buf));
        std::snprintf(buf, sizeof buf, "Level No: %2d", levelNo);
        insert(new TStaticText(TRect(3, 3, 17, 4), buf));
        // The list, its scroll bar and the buttons' columns.
        const int listRight = kind.narrow ? 15 : kind.irrigation ? 27 : kind.layers ? 19 : 32;
        const int left = kind.narrow ? 23 : kind.irrigation ? 29 : kind.layers ? 21 : 34;
        const int removeLeft = kind.narrow ? 17 : 28;
        insert(new TStaticText(kind.narrow ? TRect(4, 5, 15, 6) : TRect(3, 5, listRight, 6), kind.header));
        auto* bar = new TScrollBar(TRect(listRight, 6, listRight + 1, 16));
        insert(bar);
        listBox = new TListBox(TRect(kind.narrow ? 3 : 2, 6, listRight, 16), 1, bar);
        listBox->newList(lines);
        insert(listBox);
        if (!kind.irrigation && !kind.layers) {
            insert(new TButton(TRect(removeLeft, 3, left + 12, 5), "~R~emove Level", cmRemoveLvl, bfNormal));
        }
        insert(new TButton(TRect(left, 6, left + 12, 8), "~A~dd", cmNewLvl, bfNormal));
        insert(new TButton(TRect(left, 8, left + 12, 10), "~E~dit", cmEdit, bfDefault));
        insert(new TButton(TRect(left, 10, left + 12, 12), "~D~elete", cmRemove, bfNormal));
        insert(new TButton(TRect(left, 12, left + 12, 14), "E~x~it", cmOK, bfNormal));
        selectNext(false);
    }

    void handleEvent(tv::TEvent& event) override {
        TDialog::handleEvent(event);
        if (event.what != tv::evCommand) return;
        switch (event.message.command) {
            case cmNewLvl:
                clearEvent(event);
                newLayer();
                break;
            case cmEdit:
                clearEvent(event);
                editLayer();
                break;
            case cmRemove:
                clearEvent(event);
                delLayer();
                break;
            case cmRemoveLvl:
                clearEvent(event);
                if (rep_.confirm("Are you sure you want to remove this level information ? (Y/N)")) endModal(cmRemoveLvl);
                break;
            default: break;
        }
        listBox->select();
    }

    void newLayer() {
        std::unique_ptr<Entry> fresh;
        try {
            fresh = std::make_unique<Entry>(kind.fresh);
        } catch (const std::bad_alloc&) {
            rep_.error(kind.noNew);
            return;
        }
        const auto stored = runForm(*fresh);
        if (!stored) return;
        entries->push_back(*stored);
        if (kind.positionLine) {
            changed = true;
            relist();
            return;
        }
        sortIt();
        lines_->insert(kind.line(*stored));
        listBox->setRange(lines_->getCount());
        listBox->drawView();
    }

    void editLayer() {
        if (entries->empty() || lines_->getCount() == 0) {
            rep_.error(kind.noEdit);
            return;
        }
        const auto it = focusedEntry();
        if (it == entries->end()) {
            rep_.error(kind.noMatch);
            return;
        }
        const auto stored = runForm(*it);
        if (!stored) return;
        *it = *stored;
        if (kind.positionLine) {
            changed = true;
            relist();
            return;
        }
        sortIt();
        lines_->atRemove(listBox->focused);
        lines_->insert(kind.line(*stored));
        listBox->setRange(lines_->getCount());
        listBox->drawView();
    }

    void delLayer() {
        if (entries->empty() || lines_->getCount() == 0) {
            rep_.error(kind.noDelete);
            return;
        }
        const auto it = focusedEntry();
        if (it == entries->end()) {
            rep_.error(kind.noDeleteMatch);
            return;
        }
        entries->erase(it);
        changed = true;
        const int at = listBox->focused;
        if (kind.positionLine) {
            relist();
            if (at >= lines_->getCount() && at > 0) listBox->focusItem(at - 1);
            return;
        }
        lines_->atRemove(at);
        listBox->setRange(lines_->getCount());
        if (at >= lines_->getCount() && at > 0) listBox->focusItem(at - 1);
        listBox->drawView();
    }

    void sortIt() {
        sortByDate(*entries, kind.date);
        changed = true;
    }

    const DatedKind<Entry>& kind;
    tv::TListBox* listBox = nullptr;
    std::list<Entry>* entries = nullptr;  // the level's entries, changed in place
    bool changed = false;

  private:
    // The lines made again from the entries (positional lists).
    void relist() {
        lines_->freeAll();
        int n = 0;
        for (const Entry& e : *entries) lines_->insert(kind.positionLine(e, ++n));
        listBox->setRange(lines_->getCount());
        listBox->drawView();
    }
    // The first entry whose line is the focused one, compared whole; in a
    // positional list the entry at the focused position.
    typename std::list<Entry>::iterator focusedEntry() {
        if (kind.positionLine) {
            if (listBox->focused < 0 || listBox->focused >= static_cast<int>(entries->size())) return entries->end();
            return std::next(entries->begin(), listBox->focused);
        }
        const std::string& text = lines_->at(listBox->focused);
        return std::find_if(entries->begin(), entries->end(), [&](const Entry& e) { return kind.line(e) == text; });
    }
    // Runs the form on an entry: the entry to store, nothing on Cancel or
    // when the form was left blank.
    std::optional<Entry> runForm(Entry& e) {
        TDatedDataDialog<Entry>* form = nullptr;
        try {
            form = kind.form(&e, rep_);
        } catch (const std::bad_alloc&) {
            form = nullptr;
        }
        if (!form || !tv::TProgram::application->validView(form)) {
            rep_.error(kNoMemory);
            return std::nullopt;
        }
        form->helpCtx = kind.formHelp;
        std::optional<Entry> stored;
        if (tv::TProgram::deskTop->execView(form) != tv::cmCancel) stored = form->getData(true);
        tv::TObject::destroy(form);
        return stored;
    }
    tv::TStringCollection* lines_;
    Reporter& rep_;
};

// Runs the list of the treatment's level: the command that ended it (OK
// for Exit, Remove Level, Cancel), 0 when the level is missing or the
// dialog cannot be made.
template <class Entry>
uint16_t runDatedList(TMyApp& app, const DatedKind<Entry>& kind, int16_t number, std::list<Entry>& entries) {
    tv::TStringCollection lines(5, 5);
    lines.duplicates = true;
    int position = 0;
    for (const Entry& e : entries) lines.insert(kind.positionLine ? kind.positionLine(e, ++position) : kind.line(e));
    TDatedLayerDialog<Entry>* d = nullptr;
    try {
        d = new TDatedLayerDialog<Entry>(kind, app.curTrt->N, number, &lines, false, app.rep);
    } catch (const std::bad_alloc&) {
        d = nullptr;
    }
    if (!d || !app.validView(d)) {
        app.rep.error(kNoMemory);
        return 0;
    }
    d->helpCtx = kind.listHelp;
    d->entries = &entries;
    d->changed = false;
    const uint16_t result = app.deskTop->execView(d);
    tv::TObject::destroy(d);
    return result;
}

// Runs the list of the treatment's level: the command that ended it (OK
// for Exit, Remove Level, Cancel), 0 when the level is missing or the
// dialog cannot be made.
template <class Entry>
uint16_t editDatedLayer(TMyApp& app, const DatedKind<Entry>& kind, int16_t number) {
    auto& levels = (*app.curFileX).*kind.levels;
    const auto level = std::find_if(levels.begin(), levels.end(), [&](const auto& l) { return l.level == number; });
    if (level == levels.end()) return 0;
    return runDatedList(app, kind, number, level->entries);
}

// The command of a dated factor for the current treatment.
template <class Entry>
void editDated(TMyApp& app, const DatedKind<Entry>& kind) {
    fileX& x = *app.curFileX;
    auto& levels = x.*kind.levels;
    trt& t = *app.curTrt;
    const int16_t n = t.*kind.column;
    const auto nextNumber = [&] { return static_cast<int16_t>(levels.empty() ? 1 : levels.back().level + 1); };
    bool isNew = false;
    if (!levels.empty() && n != 0) {
        const auto level = std::find_if(levels.begin(), levels.end(), [&](const auto& l) { return l.level == n; });
        if (level == levels.end()) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "No matching %s level = %2d found.", kind.word, n);
            app.rep.error(buf);
            return;
        }
        const bool unique = std::none_of(x.trts.begin(), x.trts.end(),
                                         [&](const trt& o) { return &o != &t && o.*kind.column == n; });
        if (!unique && app.rep.confirm(kind.question)) {
            datedLv<Entry> copy;
            copy.entries = copyEntries(level->entries, app.rep);
            copy.level = nextNumber();
            levels.push_back(std::move(copy));
            t.*kind.column = levels.back().level;
        }
    } else {
        datedLv<Entry> fresh;
        fresh.level = nextNumber();
        levels.push_back(std::move(fresh));
        t.*kind.column = levels.back().level;
        isNew = n == 0;
    }
    const int16_t edited = t.*kind.column;
    const uint16_t result = editDatedLayer(app, kind, edited);
    const auto level = std::find_if(levels.begin(), levels.end(), [&](const auto& l) { return l.level == edited; });
    if (level == levels.end()) return;
    if (level->entries.empty()) {
        deleteLevelEverywhere(x, levels, kind.column, edited);
        return;
    }
    if (result == tv::cmOK) {
        if (const int16_t twin = identicalLevel(*level, levels)) {
            t.*kind.column = twin;
            delDuplLevel(levels, x.trts, kind.column, edited);
            reNumLevels(levels, x.trts, kind.column);
        }
        if (kind.flagged) setFlag(x, t, *kind.flagged, "R");
    } else if (result == cmRemoveLvl || (result == tv::cmCancel && isNew)) {
        t.*kind.column = 0;
        delDuplLevel(levels, x.trts, kind.column, edited);
        reNumLevels(levels, x.trts, kind.column);
    }
}

}  // namespace expedit
