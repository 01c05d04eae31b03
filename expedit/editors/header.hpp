// The factors whose level has a header of its own before its list
// (irrigation events, soil analysis layers): a header form with OK,
// Remove and Cancel, then the list of the level's entries.
//
// A level shared with other treatments asks first whether the treatment
// gets a copy; the form then works on that copy and its OK makes the
// edits one more level (the unused copy goes), so the treatment ends on a
// single new level.  Without a copy OK overwrites the level in place.
// After the list the treatment moves to another level equal to its own.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "expedit/editors/dated.hpp"

namespace expedit {

template <class Level, class Entry>
class THeaderDialog : public TLevelDialogBase {
  public:
    THeaderDialog(const tv::TRect& bounds, const std::string& aTitle, Level* level,
                  std::list<Entry> Level::*entriesOf, Reporter& reporter)
        : TLevelDialogBase(bounds, aTitle, reporter), editing(level), entries(entriesOf) {}

    virtual Level getData(bool report) = 0;

    // OK: the edits overwrite the level (no copy) or become a new level
    // with a copy of its entries.
    void makeNew() {
        Level edits = getData(true);
        if (!copyAnswer) {
            edits.level = editing->level;
            edits.*entries = editing->*entries;
            *editing = std::move(edits);
            return;
        }
        edits.*entries = copyEntries(editing->*entries, rep);
        edits.level = static_cast<int16_t>(levels->empty() ? 1 : levels->back().level + 1);
        levels->push_back(std::move(edits));
        levelToDelete = editing->level;
        trtNewLevel = levels->back().level;
    }
    void delLevel() {
        levelToDelete = editing->level;
        trtNewLevel = 0;
    }

    void handleEvent(tv::TEvent& event) override {
        if (event.what == tv::evCommand && editing && levels) {
            switch (event.message.command) {
                case tv::cmOK: makeNew(); break;  // the dialog then ends with OK
                case cmRemove:
                    clearEvent(event);
                    if (rep.confirm("Are you sure you want to remove this level information ? (Y/N)")) {
                        delLevel();
                        endModal(cmRemove);
                    }
                    return;
                case cmDateConv:
                    if (!hasDates) {
                        clearEvent(event);
                        return;
                    }
                    break;
                default: break;
            }
        }
        TLevelDialogBase::handleEvent(event);
    }

    Level* editing;
    std::list<Level>* levels = nullptr;
    bool copyAnswer = false;
    bool hasDates = false;  // F3 converts dates in this header

  protected:
    // OK, Remove (not for a new level) and Cancel at the right from row 5.
    void headerButtons(bool newLevelOnly) {
        using namespace tv;
        insert(new TButton(TRect(56, 5, 68, 7), "O~K~", cmOK, bfDefault));
        int row = 7;
        if (!newLevelOnly) {
            insert(new TButton(TRect(56, row, 68, row + 2), "~R~emove", cmRemove, bfNormal));
            row += 2;
        }
        insert(new TButton(TRect(56, row, 68, row + 2), "~C~ancel", cmCancel, bfNormal));
    }

  private:
    std::list<Entry> Level::*entries;
};

template <class Level, class Entry>
struct HeaderCommand {
    std::list<Level>& levels;
    std::list<Entry> Level::*entries;
    int16_t trt::*column;
    const char* missing;   // "No matching ... level = %2d found."
    const char* question;  // "Create a new set of ... ? (Y/N)"
    uint16_t helpCtx;
    std::function<THeaderDialog<Level, Entry>*(int trtNo, Level*, bool newOnly)> form;
    // After OK or Remove handed the treatment a new level (the irrigation
    // editor sets the management code).
    std::function<void()> newLevelTaken;
    // The list of the treatment's level after an OK.
    std::function<void(Level&)> list;
    // Whether two levels count as equal after the list.
    std::function<bool(const Level&, const Level&)> same;
};

template <class Level, class Entry>
void runHeaderCommand(TMyApp& app, const HeaderCommand<Level, Entry>& c) {
    fileX& x = *app.curFileX;
    trt& t = *app.curTrt;
    const int16_t n = t.*c.column;
    Level* level = nullptr;
    std::unique_ptr<Level> fresh;
    bool copyAnswer = false;
    int16_t original = -99;  // the shared level a copy was made of
    if (!c.levels.empty() && n != 0) {
        for (Level& l : c.levels) {
            if (l.level == n) level = &l;
        }
        if (!level) {
            char buf[96];
            std::snprintf(buf, sizeof buf, c.missing, n);
            app.rep.error(buf);
            return;
        }
        const bool shared =
            std::any_of(x.trts.begin(), x.trts.end(), [&](const trt& o) { return &o != &t && o.*c.column == n; });
        if (shared && app.rep.confirm(c.question)) {
            Level copy = *level;
            copy.*c.entries = copyEntries(level->*c.entries, app.rep);
            copy.level = static_cast<int16_t>(c.levels.back().level + 1);
            c.levels.push_back(std::move(copy));
            level = &c.levels.back();
            original = n;
            t.*c.column = level->level;
            copyAnswer = true;
        }
    } else {
        fresh = std::make_unique<Level>();
        fresh->level = 0;
        level = fresh.get();
        copyAnswer = true;
    }
    THeaderDialog<Level, Entry>* d = nullptr;
    try {
        d = c.form(t.N, level, fresh != nullptr);
    } catch (const std::bad_alloc&) {
        d = nullptr;
    }
    if (!d || !app.validView(d)) {
        app.rep.error(kNoMemory);
        return;
    }
    d->helpCtx = c.helpCtx;
    d->levels = &c.levels;
    d->copyAnswer = copyAnswer;
    const uint16_t result = app.deskTop->execView(d);
    const int16_t levelToDelete = d->levelToDelete, trtNewLevel = d->trtNewLevel;
    tv::TObject::destroy(d);
    if (result == tv::cmOK || result == cmRemove) {
        if (trtNewLevel != -99) {
            t.*c.column = trtNewLevel;
            if (c.newLevelTaken) c.newLevelTaken();
        }
        if (levelToDelete != -99) delDuplLevel(c.levels, x.trts, c.column, levelToDelete);
        reNumLevels(c.levels, x.trts, c.column);
    } else {
        if (original != -99) {
            // Cancelled after a copy was made: back to the shared level,
            // and the unused copy goes.
            const int16_t copy = t.*c.column;
            t.*c.column = original;
            delDuplLevel(c.levels, x.trts, c.column, copy);
        } else if (n == 0) {
            t.*c.column = 0;
            delDuplLevel(c.levels, x.trts, c.column, int16_t{0});
        }
        reNumLevels(c.levels, x.trts, c.column);
    }
    if (result != tv::cmOK || t.*c.column == 0) return;

    for (Level& l : c.levels) {
        if (l.level == t.*c.column) {
            c.list(l);
            break;
        }
    }
    // The treatment moves to another level equal to its own.
    const Level* own = nullptr;
    for (const Level& l : c.levels) {
        if (l.level == t.*c.column) own = &l;
    }
    if (!own) return;
    for (const Level& l : c.levels) {
        if (l.level != own->level && c.same(l, *own)) {
            const int16_t left = own->level;
            t.*c.column = l.level;
            delDuplLevel(c.levels, x.trts, c.column, left);
            break;
        }
    }
    reNumLevels(c.levels, x.trts, c.column);
}

}  // namespace expedit
