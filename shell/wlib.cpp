/*
 * Draws windows, boxes, input fields and forms on a screen of character cells. W_DEF reserves a
 * numbered window, W_OPEN saves the cells it will cover and makes it the current one, and
 * endWindow puts those cells and the former window back, so open windows form a stack. Cursor and
 * text calls count from the inside of the current window cur_, while W_POKE, W_PUTABS, BORDER and
 * W_OPEN take screen positions. W_INPUT edits one field in place, and W_FORM runs it over the
 * fields that W_FIELD has listed. Bad arguments go to W_ERROR, which ends the program while fatal
 * is set; otherwise the call returns without doing its work.
 */
#include "shell/wlib.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace shell {

namespace {

using screen::Cell;
using screen::Rect;

// Border characters: left and right verticals, top and bottom
// horizontals, then the top-left, top-right, bottom-left and bottom-right
// corners.
constexpr std::array<std::array<uint8_t, 8>, 6> kBorders{{
    {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
    {179, 179, 196, 196, 218, 191, 192, 217},
    {186, 186, 205, 205, 201, 187, 200, 188},
    {179, 179, 205, 205, 213, 184, 212, 190},
    {186, 186, 196, 196, 214, 183, 211, 189},
    {221, 222, 220, 223, 220, 220, 223, 223},
}};

// The error box: its place and size, and where its texts stand.
constexpr int kErrCol = 20, kErrRow = 9, kErrWidth = 39, kErrHeight = 6;
constexpr int kErrTextCol = 22, kErrMessageRow = 11, kErrPressRow = 12;

constexpr int kBeepRefused = 32000;  // the beep of a refused character
constexpr int kBeepError = 500;      // the beep of the error box
// One place is kept for the terminating null, so W_PRINTF cuts its text after 255 characters.
constexpr size_t kPrintfBuffer = 256;
constexpr size_t kBoxLineMax = 70;   // texts of a message box are cut to this
constexpr size_t kBoxLinesMax = 6;

bool isExtended(const screen::Key& k) {
    // Special keys come with character 0; the grey keys of an extended
    // keyboard with 0xE0 and their scan code.
    return k.ch == 0 || (k.ch == 0xE0 && k.scan != 0);
}

}  // namespace

Windows::Windows(screen::Screen& s) : screen_(s) {}

// ---- start-up and colours

void Windows::W_INIT() {
    // A mode given by the caller takes the place of the one the screen reports. Modes 2 and 3
    // count as colour, 7 as monochrome; with any other mode the program ends here.
    const int mode = videoModeOverride.value_or(screen_.videoMode());
    if (mode == 2 || mode == 3) {
        colour_ = true;
        screen_.setVideoMode(3);
    } else if (mode == 7) {
        colour_ = false;
        screen_.setVideoMode(2);
    } else {
        screen_.write("Unable to determine screen type -\r\n");
        screen_.write(" Your computer is apparently incompatible");
        screen_.write(" with an IBM PC\r\n");
        std::exit(0);
    }
    // Windows still open are forgotten, not closed: the cells they saved are dropped along with
    // their definitions.
    for (WindowDef& d : defs_) d = WindowDef{};
    fields_.clear();
    fatal = true;
    cur_ = WindowState{};
    fg_ = 7;
    bg_ = 0;
}

// The value is one part of an attribute byte, hence the limit of 255. When fatal is off, a refused
// value leaves the old colour in force.
void Windows::W_FGCOLOR(int value) {
    if (value < 0 || value > 255) {
        W_ERROR("W_FGCOLOR - Color out of range");
        return;
    }
    fg_ = value;
}

void Windows::W_BGCOLOR(int value) {
    if (value < 0 || value > 255) {
        W_ERROR("W_BGCOLOR - Color out of range");
        return;
    }
    bg_ = value;
}

// ---- cursor and text

int Windows::W_WHEREX() const {
    // The result is negative or beyond the width when the cursor stands outside the current
    // window; W_PUTS clamps it for that reason.
    return screen_.cursorCol() - cur_.col;
}

int Windows::W_WHEREY() const {
    return screen_.cursorRow() - cur_.row;
}

// The bounds are those of the usable area, without the border: a bordered window of 10 by 5 takes
// columns 0 to 7 and rows 0 to 2.
bool Windows::inWindow(int col, int row) const {
    return col >= 0 && col < cur_.width && row >= 0 && row < cur_.height;
}

// Tells whether the cursor was moved, so that W_PRTXY prints nothing after a refused position when
// W_ERROR returns.
bool Windows::gotoxy(int col, int row) {
    if (!inWindow(col, row)) {
        // The diagnostic line goes to the console at the cursor, as the
        // program's standard output did on the PC's screen.
        char line[96];
        std::snprintf(line, sizeof line, "\r\nw_gotoxy:cw_wid=%d cw_hgt=%d x=%d y=%d", cur_.width,
                      cur_.height, col, row);
        screen_.write(line);
        W_ERROR("W_GOTOXY - Cursor out of range");
        return false;
    }
    screen_.setCursor(cur_.col + col, cur_.row + row);
    return true;
}

void Windows::W_GOTOXY(int col, int row) {
    gotoxy(col, row);
}

void Windows::W_DSP1(int col, int row, uint8_t ch) {
    if (!inWindow(col, row)) {
        W_ERROR("W_DSP1 - Cursor out of range");
        return;
    }
    // The cursor ends on the character just written, not behind it as after W_PUTS.
    screen_.put(cur_.col + col, cur_.row + row, ch, attr());
    screen_.setCursor(cur_.col + col, cur_.row + row);
}

void Windows::W_POKE(int col, int row, uint8_t ch) {
    screen_.put(col, row, ch, attr());
}

void Windows::W_PUTS(std::string_view text) {
    // Writing starts at the cursor or, if that is outside the window, at the nearest cell inside.
    // The clamp needs at least one usable column and row, which the least sizes in W_DEF ensure
    // for defined windows.
    int col = std::clamp(W_WHEREX(), 0, cur_.width - 1);
    int row = std::clamp(W_WHEREY(), 0, cur_.height - 1);
    for (const char c : text) {
        screen_.put(cur_.col + col, cur_.row + row, static_cast<uint8_t>(c), attr());
        // Only the right edge starts a new line; a line feed in the text is put on the screen like
        // any other character. The wrap comes at once after the last column, so 8 characters
        // written from the start of the bottom row of an 8-column window fill it, scroll it up by
        // one and leave the cursor on the new bottom row.
        if (++col >= cur_.width) {
            col = 0;
            if (++row >= cur_.height) {
                W_SCROLL(false, 1);
                row = cur_.height - 1;
            }
        }
    }
    screen_.setCursor(cur_.col + col, cur_.row + row);
}

void Windows::W_PRTXY(int col, int row, std::string_view text) {
    if (gotoxy(col, row)) W_PUTS(text);
}

void Windows::W_PUTABS(int col, int row, std::string_view text) {
    screen_.putText(col, row, text, attr());
}

void Windows::W_PRINTF(int col, int row, const char* format, ...) {
    char text[kPrintfBuffer];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    W_PRTXY(col, row, text);
}

void Windows::W_SCROLL(bool down, int rows) {
    // Just the inside of the window moves, so its border stays. The attribute passed on is the one
    // given to W_OPEN, not the current colours.
    const Rect area{cur_.col, cur_.row, cur_.width, cur_.height};
    if (down) {
        screen_.scrollDown(area, rows, cur_.fill);
    } else {
        screen_.scrollUp(area, rows, cur_.fill);
    }
}

// ---- saving the screen

void Windows::W_SAVE(int col, int row, int width, int height, std::vector<Cell>& buffer) const {
    // Cells are stored row by row from the top left, and W_RESTORE reads them in that order, so
    // both calls need the same width and height.
    buffer.clear();
    for (int y = row; y < row + height; ++y) {
        for (int x = col; x < col + width; ++x) buffer.push_back(screen_.get(x, y));
    }
}

void Windows::W_RESTORE(int col, int row, int width, int height, const std::vector<Cell>& buffer) {
    size_t i = 0;
    for (int y = row; y < row + height; ++y) {
        // A buffer with too few cells leaves the rest of the rectangle as it is; an empty one
        // draws nothing.
        for (int x = col; x < col + width && i < buffer.size(); ++x, ++i) {
            screen_.put(x, y, buffer[i].ch, buffer[i].attr);
        }
    }
}

void Windows::W_SAVESCR() {
    // There is one such buffer, so a second save replaces the first. The cursor position is not
    // part of it.
    W_SAVE(0, 0, screen::kCols, screen::kRows, wholeScreen_);
}

void Windows::W_RESTSCR() {
    W_RESTORE(0, 0, screen::kCols, screen::kRows, wholeScreen_);
}

// ---- borders and windows

void Windows::drawBorder(int col, int row, int width, int height, int type) {
    // The type indexes the table unchecked, so callers must pass 0 to 5.
    const auto& b = kBorders[static_cast<size_t>(type)];
    const uint8_t a = attr();
    const int right = col + width - 1, bottom = row + height - 1;
    for (int x = col + 1; x < right; ++x) {
        screen_.put(x, row, b[2], a);
        screen_.put(x, bottom, b[3], a);
    }
    for (int y = row + 1; y < bottom; ++y) {
        screen_.put(col, y, b[0], a);
        screen_.put(right, y, b[1], a);
    }
    screen_.put(col, row, b[4], a);
    screen_.put(right, row, b[5], a);
    screen_.put(col, bottom, b[6], a);
    screen_.put(right, bottom, b[7], a);
}

int Windows::BORDER(int col, int row, int width, int height, int type, bool fill) {
    if (type < 0 || type > 5) {
        W_ERROR("BORDER - Incorrect border type");
        return 0;
    }
    if (col + width > screen::kCols || row + height > screen::kRows) {
        W_ERROR("BORDER - Won't fit on screen");
        return 0;
    }
    // The fill covers the edges too, so it has to come before the border.
    if (fill) screen_.fill(Rect{col, row, width, height}, Cell{' ', attr()});
    drawBorder(col, row, width, height, type);
    return 1;
}

int Windows::W_DEF(int width, int height, bool border) {
    // A border takes two columns and two rows, and at least one cell must remain inside.
    const int least = border ? 3 : 1;
    if (width < least || height < least) {
        W_ERROR("W_DEF - Window too small");
        return 0;
    }
    if (width > screen::kCols || height > screen::kRows) {
        W_ERROR("W_DEF - Window too large");
        return 0;
    }
    const auto free = std::find_if(defs_.begin(), defs_.end(), [](const WindowDef& d) { return !d.defined; });
    if (free == defs_.end()) {
        W_ERROR("W_DEF - Too many defined windows");
        return 0;
    }
    try {
        // The definition is built apart and moved into its slot last, so a failed allocation
        // leaves the slot free. Sizing saveUnder now claims its memory early: W_SAVE clears the
        // vector, which keeps its capacity, and refills it when the window opens.
        const size_t cells = static_cast<size_t>(width * height);
        WindowDef d;
        d.saveUnder.resize(cells);
        d.contents.assign(cells, Cell{' ', 7});
        d.defined = true;
        d.width = width;
        d.height = height;
        d.border = border;
        *free = std::move(d);
    } catch (const std::bad_alloc&) {
        W_ERROR("W_DEF - Allocation error for new window");
        return 0;
    }
    // Numbers start at 1, which leaves 0 to report failure.
    return static_cast<int>(free - defs_.begin()) + 1;
}

int Windows::W_OPEN(int number, int col, int row, bool clear, int fillAttr, int borderType, int borderFg,
                    int borderBg) {
    if (number < 1 || number > kMaxWindows) {
        W_ERROR("W_OPEN - Window number out of range");
        return 0;
    }
    WindowDef& d = defs_[static_cast<size_t>(number - 1)];
    if (!d.defined) {
        W_ERROR("W_OPEN - Window not defined");
        return 0;
    }
    if (d.open) {
        W_ERROR("W_OPEN - Window already open");
        return 0;
    }
    if (col + d.width > screen::kCols || row + d.height > screen::kRows) {
        W_ERROR("W_OPEN - Window won't fit on screen");
        return 0;
    }
    // The outer window and the screen's cursor are kept in the new window's own definition; this
    // chain is what lets endWindow step back one level.
    d.previous = cur_;
    d.previous.cursorCol = screen_.cursorCol();
    d.previous.cursorRow = screen_.cursorRow();
    d.col = col;
    d.row = row;
    // This must come before anything is drawn, or the window would save its own cells.
    W_SAVE(col, row, d.width, d.height, d.saveUnder);
    const auto fill = static_cast<uint8_t>(fillAttr);
    // Without clear, the window shows what it held at its last W_CLOSE, or blanks of attribute 7
    // if it was never opened.
    if (clear) std::fill(d.contents.begin(), d.contents.end(), Cell{' ', fill});
    W_RESTORE(col, row, d.width, d.height, d.contents);
    const int inset = d.border ? 1 : 0;
    if (d.border) {
        // BORDER draws in the current colours, so the border's colours are lent to it and the
        // caller's put back.
        const int fg = fg_, bg = bg_;
        fg_ = borderFg;
        bg_ = borderBg;
        const int drawn = BORDER(col, row, d.width, d.height, borderType, false);
        fg_ = fg;
        bg_ = bg;
        // A refused border type undoes the drawing. The window stays defined and closed, and cur_
        // has not changed yet.
        if (!drawn) {
            W_RESTORE(col, row, d.width, d.height, d.saveUnder);
            return 0;
        }
    }
    d.open = true;
    // With a border, a window of 10 by 5 at column 2, row 2 gets its origin at 3, 3 and a usable
    // area of 8 by 3.
    cur_ = WindowState{col + inset, row + inset, d.width - 2 * inset, d.height - 2 * inset, 0, 0,
                       d.border, fill, number};
    screen_.setCursor(cur_.col + d.cursorCol, cur_.row + d.cursorRow);
    return 1;
}

void Windows::endWindow(bool keepContents) {
    // The current window is the one that ends, so windows close in the reverse order of opening.
    // Nothing happens if cur_ holds no valid window number.
    if (cur_.number < 1 || cur_.number > kMaxWindows) return;
    WindowDef& d = defs_[static_cast<size_t>(cur_.number - 1)];
    // The contents must be read before the covered cells return, and the cursor before cur_
    // changes, because W_WHEREX and W_WHEREY count from cur_.
    if (keepContents) W_SAVE(d.col, d.row, d.width, d.height, d.contents);
    d.cursorCol = W_WHEREX();
    d.cursorRow = W_WHEREY();
    W_RESTORE(d.col, d.row, d.width, d.height, d.saveUnder);
    cur_ = d.previous;
    screen_.setCursor(cur_.cursorCol, cur_.cursorRow);
    d.open = false;
    // Removing frees the slot, and W_DEF may give the same number to another window.
    if (!keepContents) d = WindowDef{};
}

void Windows::W_CLOSE() {
    endWindow(true);
}

void Windows::W_REMOVE() {
    endWindow(false);
}

// ---- keys

int Windows::W_GETKEY() {
    // The click of the PC's speaker on every key is silent here.
    const screen::Key k = screen_.readKey();
    // Callers must look at key_extended before they compare the result: 72 is the scan code of the
    // Up key but also the character H.
    key_extended = isExtended(k);
    return key_extended ? k.scan : k.ch;
}

void Windows::W_BEEP(int) {
    // The number is ignored, so both kBeepRefused and kBeepError sound the same.
    screen_.beep();
}

// ---- fields and forms

bool Windows::W_VALID(uint8_t ch, char picture) {
    // '#' differs from '9' in that it also takes a blank. 'A' takes plain letters only, not
    // blanks, and an unknown picture character refuses everything.
    const bool digit = ch >= '0' && ch <= '9';
    switch (picture) {
        case '#': return digit || ch == ' ' || ch == '+' || ch == '-';
        case '9': return digit || ch == '+' || ch == '-';
        case 'A': return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
        case 'X': return ch >= 32 && ch <= 126;
        case '!': return true;
        default: return false;
    }
}

int Windows::W_INPUT(int col, int row, int width, std::string_view prompt, std::string& buffer,
                     std::string_view picture, int fg, int bg, bool autoAdvance, bool leave) {
    width = std::min(width, screen::kCols);
    if (width < 1) return wkey::Enter;  // nothing to edit
    // The text is padded or cut to exactly the field width and goes back to the caller that way:
    // "run" in a field of 8 returns with five blanks behind it. The copy for Esc is taken
    // afterwards, so it has the same length.
    buffer.resize(static_cast<size_t>(width), ' ');
    const std::string kept = buffer;
    const int oldFg = fg_, oldBg = bg_;

    W_PRTXY(col, row, prompt);
    const int textCol = col + static_cast<int>(prompt.size());
    W_FGCOLOR(fg);
    W_BGCOLOR(bg);
    const auto show = [&] { W_PRTXY(textCol, row, buffer); };
    show();

    const int last = width - 1;
    int pos = 0;
    int ending = 0;
    while (ending == 0) {
        W_GOTOXY(textCol + pos, row);
        const int key = W_GETKEY();
        if (key_extended) {
            switch (key) {
                case wkey::Home: pos = 0; break;
                case wkey::Left: pos = std::max(pos - 1, 0); break;
                case wkey::Right: pos = std::min(pos + 1, last); break;
                case wkey::End: pos = last; break;
                case wkey::Del:
                    // The blank added at the end keeps the length equal to the width: Del on the B
                    // of "ABCD" gives "ACD ".
                    buffer.erase(static_cast<size_t>(pos), 1);
                    buffer.push_back(' ');
                    show();
                    break;
                case wkey::Up:
                case wkey::Down:
                    // Up and Down are the only extended keys that can end the edit, and
                    // key_extended is then still true, by which W_FORM tells them from characters.
                    if (leave) ending = key;
                    break;
                default: break;
            }
            continue;
        }
        if (key == wkey::Esc) {
            buffer = kept;
            show();
            ending = wkey::Esc;
        } else if (key == wkey::Enter) {
            ending = wkey::Enter;
        } else if (key == wkey::Backspace) {
            if (pos > 0) {
                buffer.erase(static_cast<size_t>(pos - 1), 1);
                buffer.push_back(' ');
                --pos;
                show();
            }
        } else {
            const size_t at = static_cast<size_t>(pos);
            // Positions beyond the end of the picture take any printable character: with picture
            // "A" in a field of 3, only the first must be a letter.
            const char pic = at < picture.size() ? picture[at] : 'X';
            auto ch = static_cast<uint8_t>(key);
            if (!W_VALID(ch, pic)) {
                W_BEEP(kBeepRefused);
                continue;
            }
            if (pic == '!' && ch >= 'a' && ch <= 'z') ch = static_cast<uint8_t>(ch - 'a' + 'A');
            // Typing overwrites, it does not insert. In the last position the cursor stays, so
            // further characters replace the last one, unless autoAdvance ends the field as Enter
            // would.
            buffer[at] = static_cast<char>(ch);
            show();
            if (pos < last) {
                ++pos;
            } else if (autoAdvance) {
                ending = wkey::Enter;
            }
        }
    }
    fg_ = oldFg;
    bg_ = oldBg;
    return ending;
}

int Windows::W_FIELD(int col, int row, int width, std::string_view prompt, std::string& buffer,
                     std::string_view picture, int fg, int bg) {
    // A full list gives -1, since 0 is the index of the first field.
    if (fields_.size() >= static_cast<size_t>(kMaxFields)) return -1;
    width = std::clamp(width, 0, screen::kCols);
    // The field keeps a pointer to the caller's string, which must stay alive and in place until
    // the form has run. The column stored is that of the text behind the prompt, so W_FORM can
    // pass an empty prompt.
    const Field f{col + static_cast<int>(prompt.size()), row, width, &buffer, std::string(picture), fg, bg};
    fields_.push_back(f);
    W_PRTXY(col, row, prompt);
    const int oldFg = fg_, oldBg = bg_;
    W_FGCOLOR(fg);
    W_BGCOLOR(bg);
    // Padding is done on a copy; the caller's text changes only once W_INPUT edits the field.
    std::string shown = buffer;
    shown.resize(static_cast<size_t>(width), ' ');
    W_PRTXY(f.col, row, shown);
    fg_ = oldFg;
    bg_ = oldBg;
    return static_cast<int>(fields_.size()) - 1;
}

int Windows::W_FORM(bool autoAdvance) {
    const int count = static_cast<int>(fields_.size());
    int i = 0;
    int ending = wkey::Enter;
    while (i < count) {
        const Field& f = fields_[static_cast<size_t>(i)];
        const int key = W_INPUT(f.col, f.row, f.width, "", *f.buffer, f.picture, f.fg, f.bg, autoAdvance, true);
        // Up in the first field and Down in the last start the same field again, with the cursor
        // at its beginning.
        if (key_extended) {
            if (key == wkey::Up && i > 0) --i;
            if (key == wkey::Down && i < count - 1) ++i;
            continue;
        }
        // Esc gives back the old text of the current field only; changes made in fields already
        // left remain.
        if (key == wkey::Esc) {
            ending = key;
            break;
        }
        if (key == wkey::Enter) {
            if (i == count - 1) {
                ending = key;
                break;
            }
            ++i;
        }
    }
    W_CLRFORM();
    return ending;
}

// ---- messages

void Windows::W_ERROR(std::string_view message) {
    // The box uses screen positions and no window slot, so it works even when all windows are
    // taken. It calls drawBorder directly because BORDER itself reports through W_ERROR.
    std::vector<Cell> under;
    W_SAVE(kErrCol, kErrRow, kErrWidth, kErrHeight, under);
    const int cursorCol = screen_.cursorCol(), cursorRow = screen_.cursorRow();
    screen_.fill(Rect{kErrCol, kErrRow, kErrWidth, kErrHeight}, Cell{' ', attr()});
    drawBorder(kErrCol, kErrRow, kErrWidth, kErrHeight, 5);
    W_PUTABS(kErrTextCol, kErrMessageRow, message);
    W_PUTABS(kErrTextCol, kErrPressRow, "Press any key to continue..");
    W_BEEP(kBeepError);
    W_GETKEY();
    // A failure the program reports ends it with exit code 1.
    if (fatal) std::exit(1);
    // Reached only when fatal is off: the covered cells and the cursor return, and the failed call
    // goes on to its own return.
    W_RESTORE(kErrCol, kErrRow, kErrWidth, kErrHeight, under);
    screen_.setCursor(cursorCol, cursorRow);
}

int Windows::messageBox(int fg, int bg, std::string_view title, std::string_view bottom,
                        const std::vector<std::string_view>& given) {
    const auto cut = [](std::string_view s) { return s.substr(0, std::min(s.size(), kBoxLineMax)); };
    title = cut(title);
    bottom = cut(bottom);
    std::vector<std::string_view> lines;
    for (const std::string_view l : given) {
        if (lines.size() == kBoxLinesMax) break;
        lines.push_back(cut(l));
    }
    size_t longest = std::max<size_t>({title.size(), 30, bottom.size()});
    for (const std::string_view l : lines) longest = std::max(longest, l.size());
    const int n = static_cast<int>(lines.size());
    // Two columns go to the border and four to blanks beside the longest text. At the limit of 70
    // the box is 76 wide and starts at column 2; with short texts the minimum of 30 makes it 36
    // wide, from column 22.
    const int width = static_cast<int>(longest) + 6;
    // Inside are the title, a blank row, the n lines, another blank row and the bottom text, n + 4
    // rows, plus two for the border. Six lines give a height of 12 from row 6.
    const int height = n + 6;
    const int left = (screen::kCols - width) / 2;
    const int top = (18 - n) / 2;

    const int oldFg = fg_, oldBg = bg_;
    W_FGCOLOR(fg);
    W_BGCOLOR(bg);
    const int number = W_DEF(width, height, true);
    // Colours combine by or, so the background must come in its place within the attribute: 15 and
    // 16 give 31, white on blue.
    W_OPEN(number, left, top, true, fg_ | bg_, 2, fg_, bg_);
    const int inner = width - 2;
    const auto centred = [&](int r, std::string_view text) {
        W_PRTXY((inner - static_cast<int>(text.size())) / 2, r, text);
    };
    centred(0, title);
    for (int i = 0; i < n; ++i) centred(2 + i, lines[static_cast<size_t>(i)]);
    // Rows count from 0 inside the border, so the last one is height - 3.
    centred(height - 3, bottom);
    const int key = W_GETKEY();
    W_REMOVE();
    fg_ = oldFg;
    bg_ = oldBg;
    // As with W_GETKEY, key_extended tells whether this is a character or a scan code.
    return key;
}

int Windows::message_box(int fg, int bg, std::string_view title, std::string_view bottom,
                         std::initializer_list<std::string_view> lines) {
    return messageBox(fg, bg, title, bottom, std::vector<std::string_view>(lines));
}

int Windows::message_box(int fg, int bg, std::string_view title, std::string_view bottom,
                         const std::vector<std::string>& lines) {
    // The views point into the caller's strings, which outlive the call, so no text is copied.
    return messageBox(fg, bg, title, bottom, std::vector<std::string_view>(lines.begin(), lines.end()));
}

}  // namespace shell
