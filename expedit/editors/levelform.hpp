// The editing of a factor that a treatment uses one level of (cultivars,
// planting, harvest ...): a form on the level of the current treatment,
// whose buttons decide what the edits do.
//
//   OK        the edits change the level for every treatment that uses it
//   New Lvl   the edits become a new level of this treatment alone
//   Remove    the treatment no longer uses a level of the factor
//   Cancel    nothing changes
//
// OK and New Lvl move the treatment to an existing level equal to the
// edits instead (the form never makes a duplicate); New Lvl without any
// change is Cancel.  Afterwards a level no treatment uses is deleted and
// the levels are numbered 1, 2, 3 ... again, the treatments following.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "expedit/core/frame.hpp"
#include "expedit/core/frame_views.hpp"
#include "expedit/core/model.hpp"
#include "expedit/core/strings.hpp"

namespace expedit {

// Deletes the level `number` of the list unless a treatment's column still
// holds it.
template <class Level>
void delDuplLevel(std::list<Level>& levels, const std::list<trt>& trts, int16_t trt::*column, int16_t number) {
    for (const trt& t : trts) {
        if (t.*column == number) return;
    }
    levels.remove_if([&](const Level& l) { return l.level == number; });
}

// Numbers the levels 1, 2, 3 ... in list order.  A treatment follows the
// first level that had its number: the old numbers are all mapped before
// any changes, so two levels that shared a number cannot both take its
// treatments.
template <class Level>
void reNumLevels(std::list<Level>& levels, std::list<trt>& trts, int16_t trt::*column) {
    std::map<int16_t, int16_t> renumbered;
    int16_t n = 0;
    for (const Level& l : levels) renumbered.emplace(l.level, ++n);
    for (trt& t : trts) {
        if (t.*column == 0) continue;
        if (const auto it = renumbered.find(t.*column); it != renumbered.end()) t.*column = it->second;
    }
    n = 0;
    for (Level& l : levels) l.level = ++n;
}

// Two levels are equal when their fields are, whatever their numbers.
template <class Level>
bool sameFields(const Level& a, Level b) {
    b.level = a.level;
    return compStruct(a, b) == 1;
}

// A data form of the editors: rows of a text and an input, and the
// reading of what was entered.
class TFieldForm : public TFormDialog {
  public:
    TFieldForm(const tv::TRect& bounds, const std::string& aTitle, Reporter& reporter)
        : TFormDialog(bounds, aTitle), rep(reporter) {}
    Reporter& rep;

  protected:
    // An input of the form and the text it showed at first.
    struct Field {
        tv::TInputLine* input = nullptr;
        std::string shown;
    };
    // The two hint lines at rows 2 and 3.
    void hints();
    // A row: its text from column 3, its input ending at column `right`.
    int addField(int row, const std::string& text, int chars, const std::string& shown, int right = 54);
    // A row whose input starts at column `left`.
    int addFieldAt(int row, const std::string& text, int chars, const std::string& shown, int left) {
        return addField(row, text, chars, shown, left + chars + 3);
    }
    // The input's text when the user entered something there: not blank
    // and not what the form showed (a shown value is never read back, so
    // that its rounding cannot change the level).
    bool entered(int field, std::string& text) const;
    // True when every input is blank.
    bool allBlank() const;
    // An entered number (read as the standard conversion reads it: "abc"
    // is 0): the value when it is in [low, high) (`high` included when
    // `closed`) or exactly -99; else the message (when `report`) and no
    // value.
    std::optional<float> number(int field, double low, double high, bool closed, const char* message, bool report);
    // An entered date (DD/MM/YY, or one holding -99) as YYDDD text; a date
    // that is not valid gives its message (when `report`) and keeps the
    // stored one.
    std::optional<std::string> date(int field, const char* message, bool report);
    // An entered text, trailing blanks cut, upper-cased.
    std::optional<std::string> code(int field);
    // An entered text as typed, trailing blanks cut.
    std::optional<std::string> typed(int field);
    tv::TInputLine* input(int field) const { return fields_.at(static_cast<size_t>(field)).input; }
    std::vector<Field> fields_;
};

class TLevelDialogBase : public TFieldForm {
  public:
    TLevelDialogBase(const tv::TRect& bounds, const std::string& aTitle, Reporter& reporter)
        : TFieldForm(bounds, aTitle, reporter) {}

    int16_t levelToDelete = -99;  // a level that may have lost its last user
    int16_t trtNewLevel = -99;    // the level the treatment uses from now on (0: none)
    int16_t identicalLevel = 0;   // the other level found equal to the edits

  protected:
    // The hint lines and the treatment and level numbers.
    void heading(int trtNo, int levelNo, int column = 46);
    // The buttons in a column at the right from row 5.
    void buttons(bool newLevelOnly, int left = 56);
    // New Lvl, OK and Cancel (New Lvl and Cancel for a new level) from `row`.
    void buttonsWithoutRemove(bool newLevelOnly, int row);
};

template <class Level>
class TLevelDialog : public TLevelDialogBase {
  public:
    TLevelDialog(const tv::TRect& bounds, const std::string& aTitle, Level* level, Reporter& reporter)
        : TLevelDialogBase(bounds, aTitle, reporter), editing(level) {}

    Level* editing;                       // the level shown (the blank working level for a new one)
    std::list<Level>* levels = nullptr;   // the factor's levels
    bool alwaysNew = false;               // New Lvl appends even without a change

    // The level with the form's entries laid over it; `report` shows the
    // messages of refused entries.
    virtual Level getData(bool report) = 0;

    bool dupLevel() {
        const Level edits = getData(false);
        for (const Level& l : *levels) {
            if (l.level != editing->level && sameFields(edits, l)) {
                identicalLevel = l.level;
                return true;
            }
        }
        return false;
    }
    bool noChangesLevel() { return sameFields(getData(false), *editing); }
    void switchLevel() {
        getData(true);
        levelToDelete = editing->level;
        trtNewLevel = identicalLevel;
    }
    void saveLevelData() {
        Level edits = getData(true);
        edits.level = editing->level;
        *editing = std::move(edits);
    }
    void makeNewLevel() {
        Level edits = getData(true);
        // One more than the largest: levels kept in file order need not
        // ascend.
        int16_t largest = 0;
        for (const Level& l : *levels) largest = std::max(largest, l.level);
        edits.level = static_cast<int16_t>(largest + 1);
        const bool first = levels->empty();
        levels->push_back(std::move(edits));
        levelToDelete = first && editing->level == 0 ? int16_t{-99} : editing->level;
        trtNewLevel = levels->back().level;
    }
    void delLevel() {
        levelToDelete = editing->level;
        trtNewLevel = 0;
    }

    void handleEvent(tv::TEvent& event) override {
        if (event.what == tv::evCommand && editing && levels) {
            switch (event.message.command) {
                case tv::cmOK:
                    // The dialog then ends with OK.
                    if (dupLevel()) switchLevel();
                    else if (!noChangesLevel()) saveLevelData();
                    // Entries that were all refused still get their
                    // messages.
                    else getData(true);
                    break;
                case cmNewLvl:
                    clearEvent(event);
                    if (dupLevel()) {
                        switchLevel();
                        endModal(tv::cmOK);
                    } else if (alwaysNew || !noChangesLevel()) {
                        makeNewLevel();
                        endModal(tv::cmOK);
                    } else {
                        endModal(tv::cmCancel);
                    }
                    return;
                case cmRemove:
                    clearEvent(event);
                    if (rep.confirm("Are you sure you want to remove this level information ? (Y/N)")) {
                        delLevel();
                        endModal(cmRemove);
                    }
                    return;
                default: break;
            }
        }
        TFormDialog::handleEvent(event);
    }
};

// The command of a factor for the current treatment.
template <class Level>
struct LevelCommand {
    std::list<Level>& levels;
    int16_t trt::*column;
    const char* missing;  // "No matching ... level = %2d found."
    uint16_t helpCtx;
    Level blank;       // the blank working level
    // Builds the form (treatment number, level, new-level-only).
    std::function<TLevelDialog<Level>*(int, Level*, bool)> form;
};

// The command that ended the form (cmCancel when there was none).
template <class Level>
uint16_t runLevelCommand(TMyApp& app, LevelCommand<Level> c) {
    trt& t = *app.curTrt;
    const int16_t n = t.*c.column;
    Level* level = nullptr;
    std::unique_ptr<Level> blank;
    if (!c.levels.empty() && n != 0) {
        for (Level& l : c.levels) {
            if (l.level == n) {
                level = &l;
                break;
            }
        }
        if (!level) {
            char buf[80];
            std::snprintf(buf, sizeof buf, c.missing, n);
            app.rep.error(buf);
            return tv::cmCancel;
        }
    } else {
        blank = std::make_unique<Level>(c.blank);
        blank->level = 0;
        level = blank.get();
    }
    const bool wasNone = n == 0;
    TLevelDialog<Level>* d = nullptr;
    try {
        d = c.form(t.N, level, blank != nullptr);
    } catch (const std::bad_alloc&) {
        d = nullptr;
    }
    if (!d || !app.validView(d)) {
        app.rep.error(kNoMemory);
        return tv::cmCancel;
    }
    d->helpCtx = c.helpCtx;
    d->levels = &c.levels;
    d->levelToDelete = -99;
    d->trtNewLevel = -99;
    const uint16_t result = app.deskTop->execView(d);
    std::list<trt>& trts = app.curFileX->trts;
    if (result == tv::cmOK || result == cmRemove) {
        if (d->trtNewLevel != -99) t.*c.column = d->trtNewLevel;
        if (d->levelToDelete != -99) delDuplLevel(c.levels, trts, c.column, d->levelToDelete);
        reNumLevels(c.levels, trts, c.column);
    } else if (wasNone) {
        t.*c.column = 0;
        delDuplLevel(c.levels, trts, c.column, int16_t{0});
        reNumLevels(c.levels, trts, c.column);
    }
    tv::TObject::destroy(d);
    return result;
}

}  // namespace expedit
