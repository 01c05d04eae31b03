// The series graph program's text-mode kit on the 80x25 screen: framed
// windows on a stack of saved screens, centred text and the key line, the
// message box, the field and form editors, the pick list, and the prompts
// for a directory, a file mask and a file.
//
// Columns and rows are 1-based here (column 1-80, row 1-25).  Every window
// is opened as: level + 1, PushScreen, ShowMemory, OpenWindow ...; and
// closed as PopScreen, level - 1.  Every halt ends with exit code 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kebplot_lib.hpp"
#include "screen/screen.hpp"

namespace kebplot {

// The screen the kit draws on: the program's console unless a test gave
// another one.
screen::Screen& KitScreen();
void UseScreen(screen::Screen* s);

// The colour flag (clear: black and white only) and the shadow flag.
extern bool gColour;
extern bool gShadow;
// The current window level (0 when no window is open).
extern int gLevel;

inline constexpr int kMaxScreens = 10;

// Attribute of a text colour on a background colour.
inline uint8_t Attr(int text, int background) { return static_cast<uint8_t>((background & 7) << 4 | (text & 15)); }

namespace colour {
inline constexpr int Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6, LightGrey = 7,
                     DarkGrey = 8, Yellow = 14, White = 15;
}

// Clears the window (corners clamped to the screen) in the colours, draws
// its frame (0 none, 1 single, 2 double), shadow and title; the text window
// becomes its inside.
void OpenWindow(int x1, int y1, int x2, int y2, int text, int background, int frame, bool shadow,
                std::string_view title);
// Saves the whole screen at the level (1-10); halts above.
void PushScreen(int level);
// Restores and frees the level.
void PopScreen(int level);
// Row 25 with the text centred.
void KeyLine(std::string_view text);
// The text centred on the row (a text over 80 characters is cut to 80).
void CentredLine(int row, std::string_view text);
// Writes at the cursor, the character at `position` (1-based) in the
// highlight colour.
void HighlightWrite(std::string_view text, int textColour, int background, int highlight, int position);
void ShowMemory();
void CursorOn();
void CursorOff();
// True when `bytes` can be had; otherwise "Out of memory" in a message box.
bool MemoryCheck(int64_t bytes);
// The text (trimmed, cut to 70) in a box until a key; with halt the
// program ends after it.
void MessageBox(std::string_view text, bool halt);

// A window of the program for the guard's lifetime: level + 1,
// PushScreen, ShowMemory, OpenWindow (with the shadow flag); the saved
// screen comes back when the guard goes.
class WindowGuard {
  public:
    WindowGuard(int x1, int y1, int x2, int y2, int text, int background, int frame, std::string_view title);
    ~WindowGuard();
    WindowGuard(const WindowGuard&) = delete;
    WindowGuard& operator=(const WindowGuard&) = delete;
};

// ---- The field editor

enum class CharKind { Any, Number, Letters };

struct EditOptions {
    CharKind kind = CharKind::Any;
    bool longText = false;      // the text may be longer than the field
    bool replaceFirst = false;  // the first accepted character replaces the text
    bool leaveKeys = false;     // F1-F10, Home, Up, PgUp, End, Down, PgDn, Ctrl+Y end the editing
    int maxLength = 80;
    uint8_t attr = 0x70;
};

// The key that ended an editor or a list: its character, or 0 and the
// extended (scan) code.
struct KeyResult {
    uint8_t ch = 0;
    uint8_t ext = 0;
    bool changed = false;
};

// Edits `text` in the field at (col, row) of `width` characters.  With
// `option` given the field is a choice field: `text` holds the options
// between "/" characters and *option the 1-based number shown.
KeyResult EditLine(std::string& text, int col, int row, int width, const EditOptions& options,
                   int* option = nullptr);

// ---- The form editor

struct FormField {
    std::string label, text;
    int labelCol = 0, labelRow = 0, textCol = 0, textRow = 0;
    int width = 10;
    int option = 1;        // for choice fields
    bool letters = true;   // any character (else a number field)
    bool choice = false;
};

struct Form {
    std::string title;
    bool openWindow = true;
    int x1 = 1, y1 = 1, x2 = 80, y2 = 24;
    int text = colour::White, background = colour::Blue;
    int frame = 2;
    int titleStyle = 2;  // 2: on the top frame row; 1: on the first row above a separator
    uint8_t fieldAttr = 0x70;
    std::vector<FormField> fields;
};

// Edits the fields from `current` (1-based, kept up to date) until a key
// that ends the form; `result.changed` tells whether any field changed.
KeyResult EditForm(Form& form, int& current);

// ---- The pick list

struct PickDesc {
    std::string title, keyLine;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // out of range: placed automatically
    int text = colour::White, background = colour::Blue;
    int highText = colour::Black, highBackground = colour::LightGrey;
    int columns = 1;
    int count = 0;  // negative: no "EXIT" item
    bool numbering = false;
    int frame = 1;
    bool letterJump = false;
    bool openWindow = true;
    int first = 1, cursor = 1;
};

struct PickResult {
    int item = -1;  // the chosen item, -1 for "EXIT" or none
    uint8_t ch = 0, ext = 0;
};

// Corners out of range place the list by its size, centred; a list given
// only x1 and y1 (x2 and y2 left 0) keeps that top left corner.
PickResult PickList(PickDesc& desc, const std::vector<std::string>& items);
// The pick list in a window of its own: the screen is saved before and
// restored after.
PickResult PickListWindow(PickDesc& desc, const std::vector<std::string>& items);

// ---- Prompts

// The current directory in a field; true when it was changed.
bool DirectoryPrompt();
// Checks a mask typed as file patterns separated by blanks or commas:
// the joined upper-case form, or nullopt when one is invalid.
std::optional<std::string> CheckMask(std::string_view typed);
// The mask in a field; true (and `mask` set) when it was changed.
bool MaskPrompt(std::string& mask);
// The files matching the mask (several file patterns) in a pick list:
// the chosen name with its directory, empty for Esc.
std::string FilePickList(std::string_view mask);

}  // namespace kebplot
