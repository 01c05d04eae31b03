/*
 * Draws the text-mode interface and reads its keys: windows, message boxes, a line editor, forms,
 * pick lists and prompts, all on the one screen KitScreen returns. A box that must vanish raises
 * gLevel, saves the screen in that slot with PushScreen, draws, and later calls PopScreen and
 * lowers gLevel; these steps must nest in strict reverse order. Forms and prompts get their input
 * from EditLine, and windowed lists wrap PickList. Positions passed to these routines count from
 * 1, while the screen object counts from 0.
 */
#include "kebplot_kit.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>

#include "dos/dos.hpp"

namespace kebplot {

namespace fs = std::filesystem;

// Read at each drawing, so a change affects only what is drawn afterwards.
bool gColour = true;
bool gShadow = true;
// The number of saved screens in use, and so the slot of the innermost box; 0 means none is open.
int gLevel = 0;

namespace {

screen::Screen* gScreen = nullptr;
// One slot more than kMaxScreens, so that level kMaxScreens itself is a valid index. The boxes
// raise gLevel before saving and therefore start at slot 1.
std::array<std::unique_ptr<screen::Saved>, kMaxScreens + 1> gStack;

// The Enter symbol of the key lines.
constexpr std::string_view kEnterSymbol = "\x11\xC4\xD9";

// Special keys arrive with character 0, or with 0xE0 and a scan code. 0xE0 without a scan code is
// an ordinary typed character.
bool isExtended(const screen::Key& k) { return k.ch == 0 || (k.ch == 0xE0 && k.scan != 0); }

bool isFunctionKey(uint8_t scan) { return scan >= screen::scan::F1 && scan <= screen::scan::F10; }

// Alt with a letter: the scan codes of the letter rows.
bool isAltLetter(uint8_t scan) { return (scan >= 0x10 && scan <= 0x19) || (scan >= 0x1E && scan <= 0x26) || (scan >= 0x2C && scan <= 0x32); }

// Writes a text at a 1-based position in an attribute.
void writeAt(int col, int row, std::string_view text, uint8_t attr) { KitScreen().putText(col - 1, row - 1, text, attr); }

// Writes straight to the screen. MessageBox would have to save another screen, and PushScreen is
// what halts through here.
[[noreturn]] void kitHalt(std::string_view text) {
    screen::Screen& s = KitScreen();
    s.setTextAttr(7);
    s.write(text);
    Halt(text);
}

uint8_t monoOr(uint8_t colourAttr, uint8_t mono) { return gColour ? colourAttr : mono; }

}  // namespace

screen::Screen& KitScreen() { return gScreen ? *gScreen : screen::console(); }
// The kit keeps only the pointer: the caller owns the screen and must keep it alive while it is
// set. Null goes back to the console.
void UseScreen(screen::Screen* s) { gScreen = s; }

// Draws a filled box and leaves the screen's window and text attribute set for writing inside it.
// It saves nothing; a caller that wants the old picture back calls PushScreen first.
void OpenWindow(int x1, int y1, int x2, int y2, int text, int background, int frame, bool shadow,
                std::string_view title) {
    screen::Screen& s = KitScreen();
    // Corners off the screen are pulled to its edge and reversed ones swapped, so the sizes
    // computed below are at least 1.
    x1 = std::clamp(x1, 1, 80);
    x2 = std::clamp(x2, 1, 80);
    y1 = std::clamp(y1, 1, 25);
    y2 = std::clamp(y2, 1, 25);
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (!gColour) {
        // Black on white or white on black only.
        const bool dark = background == colour::Black;
        text = dark ? colour::White : colour::Black;
        background = dark ? colour::Black : colour::LightGrey;
    }
    const uint8_t attr = Attr(text, background);
    // The rectangle is a 0-based corner with width and height: columns 5 to 75 give 4 and 71.
    s.fill({x1 - 1, y1 - 1, x2 - x1 + 1, y2 - y1 + 1}, {' ', attr});
    if (frame == 1 || frame == 2) {
        const bool single = frame == 1;
        const uint8_t tl = single ? 218 : 201, h = single ? 196 : 205, tr = single ? 191 : 187, v = single ? 179 : 186,
                      bl = single ? 192 : 200, br = single ? 217 : 188;
        // The edges stop short of the corners, which are put separately afterwards.
        for (int c = x1 + 1; c < x2; ++c) {
            s.put(c - 1, y1 - 1, h, attr);
            s.put(c - 1, y2 - 1, h, attr);
        }
        for (int r = y1 + 1; r < y2; ++r) {
            s.put(x1 - 1, r - 1, v, attr);
            s.put(x2 - 1, r - 1, v, attr);
        }
        s.put(x1 - 1, y1 - 1, tl, attr);
        s.put(x2 - 1, y1 - 1, tr, attr);
        s.put(x1 - 1, y2 - 1, bl, attr);
        s.put(x2 - 1, y2 - 1, br, attr);
    }
    if (shadow) {
        // The shadow keeps the characters beneath it and changes only their attribute. With y2 at
        // 24 the lower shadow would fall on row 25, the key line, so it is left out.
        if (y2 < 24)
            for (int c = x1 + 1; c <= std::min(x2 + 1, 80); ++c) s.put(c - 1, y2, s.get(c - 1, y2).ch, 0x07);
        if (x2 < 80)
            for (int r = y1 + 1; r <= y2; ++r) s.put(x2, r - 1, s.get(x2, r - 1).ch, 0x07);
    }
    const std::string t = Trim(title);
    if (!t.empty()) {
        // Cut to the width (x2 - x1) less 3, the title and its blanks fit
        // between the corners.
        const int width = x2 - x1;
        // For columns 36 to 57 the width is 21 and 20 cells lie between the corners. "Directory"
        // with its blanks takes 11, so it starts at 37 + 9 / 2 = column 41.
        const int inner = width - 1;
        const std::string shown = " " + t.substr(0, static_cast<size_t>(std::max(0, width - 3))) + " ";
        if (inner > 0) {
            const int col = x1 + 1 + std::max(0, (inner - static_cast<int>(shown.size())) / 2);
            writeAt(col, y1, shown.substr(0, static_cast<size_t>(inner)), attr);
        }
    }
    const int in = frame == 0 ? 0 : 1;
    // A frame needs at least three columns and rows to have an inside; for a smaller box the
    // screen's window is left as it was.
    if (x2 - x1 >= 2 * in && y2 - y1 >= 2 * in)
        s.setWindow({x1 - 1 + in, y1 - 1 + in, x2 - x1 + 1 - 2 * in, y2 - y1 + 1 - 2 * in});
    s.setTextAttr(attr);
}

// Saves the screen in the slot of the level, replacing what was there. It does not touch gLevel;
// the caller raises it before and lowers it after PopScreen. A negative level does nothing.
void PushScreen(int level) {
    if (level > kMaxScreens) kitHalt("Screen index too high");
    if (level < 0) return;
    try {
        gStack[static_cast<size_t>(level)] = std::make_unique<screen::Saved>(KitScreen().save());
    } catch (const std::bad_alloc&) {
        SetPendingMessage("Out of memory for screen save");
        kitHalt(TakePendingMessage());
    }
}

void PopScreen(int level) {
    if (level > kMaxScreens) kitHalt("Screen index too high");
    if (level < 0) return;
    auto& slot = gStack[static_cast<size_t>(level)];
    if (slot) {
        KitScreen().restore(*slot);
        // The slot is emptied after use, so a second PopScreen of the same level leaves the
        // picture alone and only resets the window.
        slot.reset();
    }
    KitScreen().setWindow({});
}

void KeyLine(std::string_view text) {
    screen::Screen& s = KitScreen();
    s.fill({0, 24, 80, 1}, {' ', monoOr(Attr(colour::Black, colour::Green), Attr(colour::Black, colour::LightGrey))});
    // Reads back the attribute just filled in, so CentredLine writes in the bar's colours in both
    // display modes.
    s.setTextAttr(s.get(0, 24).attr);
    CentredLine(25, text);
    // The text attribute is white on black from here on. Code that needs its window's attribute
    // has to fetch it before calling KeyLine.
    s.setTextAttr(Attr(colour::White, colour::Black));
}

void CentredLine(int row, std::string_view text) {
    // A longer text (a key line naming a long path) is cut rather than
    // ending the program.
    const std::string_view t = text.substr(0, 80);
    // 60 characters start in column 10; 80 characters start in column 1 and fill the row.
    const int col = std::max(1, 40 - static_cast<int>(t.size()) / 2);
    screen::Screen& s = KitScreen();
    writeAt(std::min(col, 81 - static_cast<int>(t.size())), row, t, s.textAttr());
}

// Writes from the cursor on in the current row and moves the cursor behind the text. The position
// counts from 1 and 0 highlights nothing.
void HighlightWrite(std::string_view text, int textColour, int background, int highlight, int position) {
    screen::Screen& s = KitScreen();
    int col = s.cursorCol();
    const int row = s.cursorRow();
    for (size_t i = 0; i < text.size(); ++i, ++col) {
        const int fg = static_cast<int>(i) + 1 == position ? highlight : textColour;
        s.put(col, row, static_cast<uint8_t>(text[i]), Attr(fg, background));
    }
    // Text reaching the right edge would leave the cursor in column 80 of a 0-based row, so it
    // stops at 79.
    s.setCursor(std::min(col, 79), row);
}

void ShowMemory() {
    const std::string t = "Memory: " + std::to_string(FreeMemory()) + " bytes";
    screen::Screen& s = KitScreen();
    // Column 59, or further left when the figure would not fit.
    const int col = std::min(59, 81 - static_cast<int>(t.size()));
    s.fill({col - 1, 0, 81 - col, 1}, {' ', Attr(colour::White, colour::Black)});
    writeAt(col, 1, t, Attr(colour::White, colour::Black));
}

void CursorOn() { KitScreen().setCursorShape(screen::CursorShape::Underline); }
void CursorOff() { KitScreen().setCursorShape(screen::CursorShape::Hidden); }

// Tests by allocating the bytes and freeing them on return. Nothing is reserved: a later
// allocation can still fail. Zero or negative sizes pass.
bool MemoryCheck(int64_t bytes) {
    if (bytes <= 0) return true;
    std::unique_ptr<char[]> probe(new (std::nothrow) char[static_cast<size_t>(bytes)]);
    if (probe) return true;
    MessageBox("Out of memory", false);
    return false;
}

void MessageBox(std::string_view text, bool halt) {
    screen::Screen& s = KitScreen();
    const std::string first = Trim(text).substr(0, 70);
    const std::string second = halt ? "Program halted" : "";
    // The text plus a border and a blank on each side. "No series loaded" has 16 characters,
    // giving width 20, columns 28 to 47 and text from column 30.
    const int width = static_cast<int>(std::max(first.size(), second.size())) + 4;
    const int x1 = 38 - width / 2;
    const int y2 = halt ? 15 : 14;
    ++gLevel;
    PushScreen(gLevel);
    OpenWindow(x1, 12, x1 + width - 1, y2, gColour ? colour::White : colour::Black,
               gColour ? colour::Red : colour::LightGrey, 1, false, "");
    // Taken before KeyLine, which changes the screen's text attribute.
    const uint8_t attr = s.textAttr();
    writeAt(x1 + (width - static_cast<int>(first.size())) / 2, 13, first, attr);
    if (halt) writeAt(x1 + (width - static_cast<int>(second.size())) / 2, 14, second, attr);
    KeyLine("Press any key to continue");
    s.readKey();
    // The old picture comes back before a halt as well, so the save stack is balanced when Halt
    // ends the program.
    PopScreen(gLevel);
    --gLevel;
    if (halt) {
        s.setTextAttr(7);
        s.clear(7);
        s.setCursor(0, 0);
        Halt(first);
    }
}

// The screen is saved before ShowMemory writes to row 1, so the destructor also brings back the
// old memory line.
WindowGuard::WindowGuard(int x1, int y1, int x2, int y2, int text, int background, int frame, std::string_view title) {
    ++gLevel;
    PushScreen(gLevel);
    ShowMemory();
    OpenWindow(x1, y1, x2, y2, text, background, frame, gShadow, title);
}

// Restores the slot gLevel points to, so every box opened since the constructor must have been
// closed. Holding guards as local objects gives this order.
WindowGuard::~WindowGuard() {
    PopScreen(gLevel);
    --gLevel;
}

// ---- The field editor

namespace {

// Splits at each slash and cuts every option to 30 characters: "Yes/No" gives two. An empty text
// gives one empty option, so the result has at least one entry, which the clamps of its callers
// rely on.
std::vector<std::string> choiceOptions(const std::string& text) {
    std::vector<std::string> out;
    size_t from = 0;
    while (true) {
        const size_t to = text.find('/', from);
        out.push_back(text.substr(from, std::min(to, text.size()) - from).substr(0, 30));
        if (to == std::string::npos) break;
        from = to + 1;
    }
    return out;
}

// Checks one character at a time. Number does not test the whole text, so "1-2." can be typed, and
// the caller has to judge the value.
bool accepted(uint8_t c, CharKind kind) {
    if (c < 32) return false;
    switch (kind) {
        case CharKind::Number: return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        case CharKind::Letters: return c == ' ' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        case CharKind::Any: return true;
    }
    return false;
}

}  // namespace

// Edits text in place until a leaving key. With an option pointer the text is a slash-separated
// list that stays unchanged, and the number chosen goes to *option. Work is done on a copy: Esc
// returns without storing, the other leaving keys call store first.
KeyResult EditLine(std::string& text, int col, int row, int width, const EditOptions& options, int* option) {
    screen::Screen& s = KitScreen();
    width = std::clamp(width, 1, 80);
    const bool choice = option != nullptr;
    const std::vector<std::string> opts = choice ? choiceOptions(text) : std::vector<std::string>{};
    int opt = choice ? std::clamp(*option, 1, static_cast<int>(opts.size())) : 0;
    // A plain field holds as many characters as it is wide; a long one may hold more and scrolls
    // within its width.
    const size_t maxLen = static_cast<size_t>(options.longText ? std::max(options.maxLength, width) : width);
    std::string work = choice ? "" : text.substr(0, std::max(maxLen, text.size()));
    // Kept for Ctrl+U, which goes back to the text as it was when editing began.
    const std::string entry = work;
    size_t pos = 0, offset = 0;
    bool insert = true, first = options.replaceFirst;
    KeyResult result;
    auto store = [&] {
        if (choice) {
            // The comparison has to come before the assignment, or no change would be seen.
            result.changed = opt != *option;
            *option = opt;
            return;
        }
        if (!options.longText && work.size() > static_cast<size_t>(width)) work.resize(static_cast<size_t>(width));
        result.changed = work != text;
        text = work;
    };
    while (true) {
        const std::string& shown = choice ? opts[static_cast<size_t>(opt - 1)] : work;
        // Keeps the cursor within the text and then moves the visible part to hold it. With width
        // 20 and position 25 the offset becomes 6, which puts the cursor in the last cell.
        if (pos > shown.size()) pos = shown.size();
        if (pos < offset) offset = pos;
        if (pos >= offset + static_cast<size_t>(width)) offset = pos - static_cast<size_t>(width) + 1;
        std::string visible = offset < shown.size() ? shown.substr(offset, static_cast<size_t>(width)) : "";
        // The blanks wipe what a longer text left in the field.
        visible.resize(static_cast<size_t>(width), ' ');
        writeAt(col, row, visible, options.attr);
        s.setCursor(col - 1 + static_cast<int>(pos - offset), row - 1);
        const screen::Key k = s.readKey();
        result.ch = isExtended(k) ? 0 : k.ch;
        result.ext = isExtended(k) ? k.scan : 0;
        if (isExtended(k)) {
            using namespace screen::scan;
            const uint8_t sc = k.scan;
            if (sc == Left) {
                if (pos > 0) --pos;
            } else if (sc == Right) {
                if (pos < shown.size()) ++pos;
            } else if (sc == Del) {
                if (!choice && pos < work.size()) work.erase(pos, 1);
            } else if (sc == Ins) {
                insert = !insert;
            } else if (sc == Tab) {  // Shift-Tab
                store();
                return result;
            } else if (isFunctionKey(sc) || sc == Home || sc == Up || sc == PgUp || sc == End || sc == Down ||
                       sc == PgDn) {
                // Without leaveKeys these keys are ignored and editing goes on.
                if (options.leaveKeys) {
                    store();
                    return result;
                }
            }
            continue;
        }
        switch (k.ch) {
            case 1:  // Ctrl+A: a word left
                while (pos > 0 && shown[pos - 1] == ' ') --pos;
                while (pos > 0 && shown[pos - 1] != ' ') --pos;
                continue;
            case 6:  // Ctrl+F: a word right
                while (pos < shown.size() && shown[pos] != ' ') ++pos;
                while (pos < shown.size() && shown[pos] == ' ') ++pos;
                continue;
            case 7:  // Ctrl+G
                if (!choice && pos < work.size()) work.erase(pos, 1);
                continue;
            case 8:  // Backspace
                if (!choice && pos > 0) work.erase(--pos, 1);
                continue;
            case 20: {  // Ctrl+T: through the next blank
                if (choice) continue;
                // In "AB CD EF" with the cursor on C this removes "CD " and leaves "AB EF". With
                // no blank ahead the rest of the text goes.
                size_t end = work.find(' ', pos);
                end = end == std::string::npos ? work.size() : end + 1;
                work.erase(pos, end - pos);
                continue;
            }
            case 21:  // Ctrl+U: the text of the entry
                work = entry;
                // *option still holds the choice at entry, because only store writes to it.
                if (choice) opt = std::clamp(*option, 1, static_cast<int>(opts.size()));
                pos = 0;
                continue;
            case 22:  // Ctrl+V
                insert = !insert;
                continue;
            case 9:
            case 13:
            case 10:
            case 14:
                store();
                return result;
            case 25:  // Ctrl+Y
                if (options.leaveKeys) {
                    store();
                    return result;
                }
                continue;
            case 27:
                // Nothing is stored, so the caller's text and option stay as they were.
                return result;
            default: break;
        }
        if (choice) {
            // Steps to the next option and wraps: with three options 3 % 3 + 1 is 1. Other
            // characters have no effect on a choice.
            if (k.ch == ' ') opt = opt % static_cast<int>(opts.size()) + 1;
            continue;
        }
        if (!accepted(k.ch, options.kind)) continue;
        // With replaceFirst the first accepted character replaces the whole text. Refused
        // characters, cursor moves and deletions do not use this up.
        if (first) {
            work.clear();
            pos = 0;
        }
        first = false;
        // At the end of the text overwriting turns into appending. A full field drops the
        // character; overwriting in the middle still works because the length stays the same.
        if (insert || pos >= work.size()) {
            if (work.size() < maxLen) work.insert(pos++, 1, static_cast<char>(k.ch));
        } else {
            work[pos++] = static_cast<char>(k.ch);
        }
    }
}

// ---- The form editor

namespace {

void drawField(const FormField& f, uint8_t labelAttr, uint8_t fieldAttr) {
    if (!f.label.empty()) writeAt(f.labelCol, f.labelRow, f.label, labelAttr);
    std::string shown = f.text;
    if (f.choice) {
        const auto opts = choiceOptions(f.text);
        shown = opts[static_cast<size_t>(std::clamp(f.option, 1, static_cast<int>(opts.size())) - 1)];
    }
    shown = shown.substr(0, static_cast<size_t>(f.width));
    // Padded to the full width so that a shorter value wipes the longer one before it.
    shown.resize(static_cast<size_t>(f.width), ' ');
    writeAt(f.textCol, f.textRow, shown, fieldAttr);
}

}  // namespace

// Runs EditLine on one field after another until a key leaves the form. The result holds the last
// key and whether some field changed; current, counted from 1, is left at the last field so the
// caller can resume there. Esc drops only the edit in progress: fields left earlier keep their new
// values.
KeyResult EditForm(Form& form, int& current) {
    screen::Screen& s = KitScreen();
    if (form.openWindow) {
        ++gLevel;
        PushScreen(gLevel);
        ShowMemory();
        OpenWindow(form.x1, form.y1, form.x2, form.y2, form.text, form.background, form.frame, gShadow,
                   form.titleStyle == 2 ? form.title : "");
        if (form.titleStyle == 1) {
            const uint8_t attr = s.textAttr();
            const int width = form.x2 - form.x1 + 1;
            const std::string t = form.title.substr(0, static_cast<size_t>(std::max(0, width - 2)));
            // Title style 1 takes two rows inside the frame: the title in row y1 + 1 and a rule in
            // row y1 + 2, joined to the side borders by characters that suit the frame. Style 2
            // puts the title in the border instead.
            writeAt(form.x1 + (width - static_cast<int>(t.size())) / 2, form.y1 + 1, t, attr);
            const bool single = form.frame != 2;
            for (int c = form.x1 + 1; c < form.x2; ++c) s.put(c - 1, form.y1 + 1, 196, attr);
            s.put(form.x1 - 1, form.y1 + 1, single ? 195 : 199, attr);
            s.put(form.x2 - 1, form.y1 + 1, single ? 180 : 182, attr);
        }
    }
    const uint8_t labelAttr = Attr(form.text, form.background);
    for (const FormField& f : form.fields) drawField(f, labelAttr, form.fieldAttr);
    KeyResult out;
    const int n = static_cast<int>(form.fields.size());
    // The upper bound is at least 1 because clamp needs its limits in order. An empty form skips
    // the loop and returns at once.
    current = std::clamp(current, 1, std::max(n, 1));
    while (n > 0) {
        FormField& f = form.fields[static_cast<size_t>(current - 1)];
        EditOptions o;
        o.kind = f.letters ? CharKind::Any : CharKind::Number;
        // Lets function and paging keys come back from the editor, as they end the form.
        o.leaveKeys = true;
        o.attr = form.fieldAttr;
        const KeyResult r = EditLine(f.text, f.textCol, f.textRow, f.width, o, f.choice ? &f.option : nullptr);
        // After Esc the screen still shows the abandoned typing, and a long value may be scrolled;
        // this shows the stored value from its start.
        drawField(f, labelAttr, form.fieldAttr);
        out.changed = out.changed || r.changed;
        out.ch = r.ch;
        out.ext = r.ext;
        using namespace screen::scan;
        if (r.ch == 9) {
            // On the last field Enter and Tab stay where they are; they do not end the form.
            if (current < n) ++current;
        } else if (r.ch == 13 || r.ch == 10) {
            if (current < n) ++current;
        } else if (r.ch == 0 && r.ext == Tab) {
            if (current > 1) --current;
        } else if (r.ch == 14 || r.ch == 25 || r.ch == 27 ||
                   (r.ch == 0 && (isFunctionKey(r.ext) || r.ext == PgUp || r.ext == PgDn))) {
            break;
        }
    }
    // Only a form that opened its own window has a saved screen to take back.
    if (form.openWindow) {
        PopScreen(gLevel);
        --gLevel;
    }
    return out;
}

// ---- The pick list

PickResult PickList(PickDesc& d, const std::vector<std::string>& given) {
    screen::Screen& s = KitScreen();
    // The size of count limits the items and its sign decides on the extra EXIT entry: 3 shows
    // three items and EXIT, -3 only the three. No more are taken than were given.
    std::vector<std::string> items(given.begin(),
                                   given.begin() + std::min<ptrdiff_t>(std::abs(d.count), static_cast<ptrdiff_t>(given.size())));
    const int real = static_cast<int>(items.size());
    if (d.count > 0) items.push_back("EXIT");
    const int n = static_cast<int>(items.size());
    const int columns = std::max(1, d.columns);
    // The digits of the highest number plus a dot and a blank: 12 items need four columns.
    const int numberWidth = d.numbering ? static_cast<int>(std::to_string(n).size()) + 2 : 0;
    size_t longest = 0;
    for (const auto& i : items) longest = std::max(longest, i.size());
    const int colWidth = static_cast<int>(longest) + numberWidth + 2;
    // Rounded up: 11 items in five columns need three rows.
    const int rows = std::max(1, (n + columns - 1) / columns);
    // A box that lies on the screen and has an inside is used as given; otherwise one is computed
    // and written back to the caller's description, which a later call then uses. Two rows
    // starting at y1 = 2 give y2 = 5. The limit of 24 leaves row 25 to the key line.
    if (d.x1 < 1 || d.x2 > 80 || d.y1 < 1 || d.y2 > 25 || d.x2 <= d.x1 + 1 || d.y2 <= d.y1 + 1) {
        const int width = std::max(static_cast<int>(d.title.size()) + 4, colWidth * columns);
        // A list given only its top left corner keeps it.
        const bool placed = d.x1 >= 1 && d.x1 <= 80 && d.y1 >= 1 && d.y1 <= 24 && d.x2 <= 0 && d.y2 <= 0;
        if (!placed) {
            d.x1 = std::max(1, 40 - (width + 6) / 2);
            d.y1 = std::max(1, 12 - (rows + 5) / 2);
        }
        d.x2 = std::min(80, d.x1 + width + 1);
        d.y2 = std::min(24, d.y1 + rows + 1);
    }
    if (d.openWindow) OpenWindow(d.x1, d.y1, d.x2, d.y2, d.text, d.background, d.frame, gShadow, d.title);
    std::string keys = d.keyLine;
    if (keys.empty()) keys = std::string("\x18\x19:cursor  ") + std::string(kEnterSymbol) + ":Select  Esc:exit";
    KeyLine(keys);
    const int visibleRows = std::max(1, d.y2 - d.y1 - 1);
    const int page = visibleRows * columns;
    int cursor = std::clamp(d.cursor, 1, std::max(n, 1));
    int first = std::max(1, d.first);
    PickResult result;
    while (true) {
        // Moves the view up to the row holding the cursor: with five columns and the cursor on
        // item 8, first becomes 8 - 7 % 5 = 6. Scrolling down goes by whole rows too, so items
        // keep their columns.
        if (cursor < first) first = cursor - (cursor - 1) % columns;
        while (cursor >= first + page) first += columns;
        // Goes over every cell of the page, also those beyond the last item, to blank what stood
        // there before scrolling.
        for (int k = 0; k < page; ++k) {
            const int item = first + k;
            const int col = d.x1 + 1 + (k % columns) * colWidth;
            const int row = d.y1 + 1 + k / columns;
            std::string text;
            if (item <= n) {
                if (d.numbering) {
                    text = std::to_string(item) + ". ";
                    text.insert(0, static_cast<size_t>(numberWidth) - text.size(), ' ');
                }
                text += " " + items[static_cast<size_t>(item - 1)];
            }
            text.resize(static_cast<size_t>(colWidth), ' ');
            const bool on = item == cursor;
            int fg = on ? d.highText : d.text, bg = on ? d.highBackground : d.background;
            if (!gColour) {
                // Black and white only, as the window: the cursor item inverse.
                const bool dark = d.background == colour::Black;
                // The two conditions are compared so that the cursor item has the opposite colours
                // of its window, whichever the window has.
                fg = dark != on ? colour::White : colour::Black;
                bg = dark != on ? colour::Black : colour::LightGrey;
            }
            s.setCursor(col - 1, row - 1);
            // The item's first letter comes after the number and one blank, at position 2 when
            // there are no numbers. It shows which letter jumps to the item; 0 marks nothing in an
            // empty cell.
            const int mark = item <= n ? numberWidth + 2 : 0;
            HighlightWrite(text.substr(0, static_cast<size_t>(std::max(0, std::min(colWidth, d.x2 - col)))), fg, bg,
                           on || !gColour ? fg : colour::Yellow, mark);
        }
        s.setCursor(d.x1, d.y1 + (cursor - first) / columns);
        const screen::Key k = s.readKey();
        const bool ext = isExtended(k);
        using namespace screen::scan;
        result.ch = ext ? 0 : k.ch;
        result.ext = ext ? k.scan : 0;
        if (ext && k.scan == Up) {
            // Up and Down keep the column and move only if an item is there. With 12 items in five
            // columns, Down from item 8 would reach 13 and is ignored.
            if (cursor - columns >= 1) cursor -= columns;
        } else if (ext && k.scan == Down) {
            if (cursor + columns <= n) cursor += columns;
        } else if (ext && k.scan == PgUp) {
            cursor = std::max(1, cursor - page);
        } else if (ext && k.scan == PgDn) {
            // The outer maximum keeps the cursor at 1 in an empty list, where n is 0.
            cursor = std::max(1, std::min(n, cursor + page));
        } else if (ext && columns > 1 && k.scan == Left) {
            if (cursor > 1) --cursor;
        } else if (ext && columns > 1 && k.scan == Right) {
            if (cursor < n) ++cursor;
        } else if (!ext && d.letterJump && std::isalpha(k.ch)) {
            const char want = static_cast<char>(std::toupper(k.ch));
            for (int step = 1; step <= n; ++step) {
                // Starts behind the cursor and wraps round, so pressing a letter again goes to the
                // next match. With five items and the cursor on 4 the order is 5, 1, 2, 3, 4.
                const int i = (cursor - 1 + step) % n + 1;
                const std::string& t = items[static_cast<size_t>(i - 1)];
                if (!t.empty() && std::toupper(static_cast<unsigned char>(t[0])) == want) {
                    cursor = i;
                    break;
                }
            }
        } else if ((!ext && (k.ch < 32 || k.ch == 127)) ||
                   (ext && (k.scan == Del || isFunctionKey(k.scan) || isAltLetter(k.scan)))) {
            // Control characters, Del, function keys and Alt with a letter end the list and are
            // left to the caller as commands. Keys not handled above only cause a redraw.
            break;
        }
    }
    // Handed back through the description, so a caller that passes it again continues at the same
    // place.
    d.first = first;
    d.cursor = cursor;
    // -1 stands for the EXIT entry and for an empty list, so callers must test the item before
    // using it as an index.
    result.item = cursor >= 1 && cursor <= real ? cursor : -1;
    return result;
}

PickResult PickListWindow(PickDesc& desc, const std::vector<std::string>& items) {
    ++gLevel;
    // Saved before the memory line and the list are drawn, as PickList itself does not restore
    // what it covers.
    PushScreen(gLevel);
    ShowMemory();
    const PickResult r = PickList(desc, items);
    PopScreen(gLevel);
    --gLevel;
    return r;
}

// ---- Prompts

namespace {

// The one-field prompt window of the directory and the mask; true with
// `text` when Enter ended it.
bool promptField(std::string_view title, std::string& text) {
    ++gLevel;
    PushScreen(gLevel);
    ShowMemory();
    OpenWindow(36, 4, 57, 6, colour::White, gColour ? colour::Green : colour::Black, 1, gShadow, title);
    KeyLine(std::string(kEnterSymbol) + ":Accept  Esc:Exit");
    EditOptions o;
    // The frame leaves 20 columns, 37 to 56; a longer path or mask scrolls within them.
    o.longText = true;
    o.attr = Attr(colour::White, gColour ? colour::Green : colour::Black);
    std::string work = text;
    KeyResult r;
    // Other keys can end EditLine as well, such as Tab. The loop then goes back in with the typed
    // text kept, until Enter or Esc.
    do r = EditLine(work, 37, 5, 20, o);
    while (r.ch != 13 && r.ch != 27);
    PopScreen(gLevel);
    --gLevel;
    if (r.ch == 27) return false;
    text = work;
    return true;
}

}  // namespace

bool DirectoryPrompt() {
    // Declared outside the loop, so a refused entry is offered again for correction. Esc is the
    // only way out without a valid directory.
    std::string dir = CurrentDir();
    while (promptField("Directory", dir)) {
        std::string typed = Trim(dir);
        if (DirectoryExists(typed)) {
            ChangeDir(UpperCase(typed));
            return true;
        }
        MessageBox("Invalid directory", false);
    }
    return false;
}

// Splits the typed text at blanks, commas and tabs and joins the patterns with single blanks in
// upper case: "*.wpx, a.t" gives "*.WPX A.T". One bad pattern refuses the whole text. An empty
// text gives an empty mask, not a refusal.
std::optional<std::string> CheckMask(std::string_view typed) {
    const std::string t = Trim(typed);
    std::string joined;
    size_t i = 0;
    while (i < t.size()) {
        while (i < t.size() && (t[i] == ' ' || t[i] == ',' || t[i] == '\t')) ++i;
        if (i >= t.size()) break;
        const size_t from = i;
        while (i < t.size() && t[i] != ' ' && t[i] != ',' && t[i] != '\t') ++i;
        const std::string spec = t.substr(from, i - from);
        const size_t dot = spec.find('.');
        // Each pattern must have a dot, at most eight characters before the first one and at most
        // three after it. In "ABCDEFGHI.TX" the dot has index 9, and 10 is over the limit.
        if (dot == std::string::npos || dot + 1 > 9 || spec.size() > 12 || spec.size() - dot - 1 > 3)
            return std::nullopt;
        if (!joined.empty()) joined += ' ';
        joined += UpperCase(spec);
    }
    return joined;
}

bool MaskPrompt(std::string& mask) {
    std::string typed = mask;
    while (promptField("Mask", typed)) {
        if (auto m = CheckMask(typed)) {
            // The caller's mask is replaced only by the checked form; after Esc it is unchanged.
            mask = *m;
            return true;
        }
        MessageBox("Invalid file specification", false);
    }
    return false;
}

// Returns the chosen file's name, or an empty string when the list was left without a choice or
// had no files. At most kMaxFiles names are taken over all patterns together.
std::string FilePickList(std::string_view mask) {
    constexpr size_t kMaxFiles = 100;
    std::vector<std::string> names;
    TLineSplit specs;
    specs.Split(mask);
    for (int i = 1; i <= specs.Count() && names.size() < kMaxFiles; ++i) {
        // A pattern without a directory gives names without one.
        const bool here = DirPart(specs.Item(i)).empty();
        for (const std::string& found : MatchingFiles(specs.Item(i))) {
            if (names.size() >= kMaxFiles) break;
            if (!MemoryCheck(167)) break;
            const std::string full = here ? NamePart(found) : found;
            // A file that matches two patterns of the mask is listed once.
            if (std::find(names.begin(), names.end(), full) == names.end()) names.push_back(full);
        }
    }
    // Sorted by name without the directory. Files of the same name in different directories stay
    // in the order they were found.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return NamePart(a) < NamePart(b); });
    std::vector<std::string> shown;
    // Made after the sort, so both lists have the same order and the picked number finds the full
    // name in names.
    for (const auto& n : names) shown.push_back(NamePart(n));
    PickDesc d;
    d.title = "Files: " + std::string(mask);
    d.keyLine = std::string(kEnterSymbol) + ":Select \x18\x19\x1A\x1B:cursor Esc:quit";
    d.columns = 4;
    d.count = -static_cast<int>(shown.size());
    const PickResult r = PickListWindow(d, shown);
    if ((r.ch == 13 || r.ch == 10) && r.item >= 1) return names[static_cast<size_t>(r.item - 1)];
    return {};
}

}  // namespace kebplot
