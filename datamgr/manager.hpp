// What the three data managers (HOV experiments, KUL weather, NAJ general
// files) share: the screen frame with its list, hints, messages and
// questions, the editor of profile key TOE, the database DATAMGR.DB of the
// data directory, and the writing of a list file.
//
// The frame, 1-based rows:
//    1-3   the title band: the program's title and "VORTA : 3.5"
//    4     the directory (CURDIR)
//    5-20  the boxed list: its column header, a rule, 12 rows
//    21    a line about the current row
//    22-23 the key hints; a left click on one stuffs its key
//    24    messages and questions
// The frame reaches the keyboard buffer, the mouse and the DOS files only
// through the extension library's table of functions.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datamgr/datamgr.hpp"
#include "expedit/core/report.hpp"

struct sqlite3;

namespace datamgr {

// ---- Key codes of the run time, as __NSTUFF takes them
namespace code {
inline constexpr int16_t Enter = 13, Esc = 27, Space = 32, Tab = 9, Ins = 22, F2 = -1;
}

// A key hint on row 22 or 23 (0-based 21 or 22): its text from `col`, and
// the run-time key code that a click on it puts into the keyboard buffer.
struct Hint {
    std::string text;
    int col = 0, row = 21;
    int16_t code = 0;
};

// The hint under the others: how to move in the list.
inline const Hint kMoveHint{"Arrows, PgUp, PgDn, Home, End move; a click makes a row current", 2, 22, 0};

// The rows of the list box (0-based screen rows).
inline constexpr int kListTop = 7, kListRows = 12;

class Frame : public expedit::Reporter {
  public:
    // The frame puts its own mouse driver into the library: the press of a
    // click, followed while a button is held.
    Frame(screen::Screen& s, Library& lib, std::string title);

    std::string title;
    std::string directory;          // row 4; empty: CURDIR
    std::string header;             // the column header in the box
    std::vector<std::string> rows;  // the list, one text a row
    // Row 21: the line about a row of the list, asked for the current one
    // whenever the frame is drawn.
    std::function<std::string(int)> describe;
    std::vector<Hint> hints;
    int current = 0;                // index into rows
    int top = 0;                    // the first row shown

    // Draws the whole frame.
    void draw();
    // The next command key.  The list keys (Up, Down, PgUp, PgDn, Home,
    // End) and the mouse are handled here: a left click on a row makes it
    // current (and the row follows the mouse while the button is held), a
    // click on a hint puts its key into the keyboard buffer, which then
    // comes back as the command.
    screen::Key next();

    // A message on row 24; the next key takes it away.
    void message(std::string_view text);
    // A question on row 24 answered by Y or N (Esc answers N).
    bool ask(std::string_view question);
    // A line typed after the prompt on row 24, at most `max` characters;
    // nullopt for Esc.
    std::optional<std::string> input(std::string_view prompt, int max);

    // Opens a file in the editor of profile key TOE (in VORTAPRO.FLE beside
    // the program), started with the file as its only argument; the screen
    // is lent to it and drawn again after.  A missing record or program is
    // a message.
    void edit(const std::string& file);

    // The library's functions as the frame calls them.
    Result call(std::string_view name, std::initializer_list<Param> params = {});
    bool logical(std::string_view name, std::initializer_list<Param> params = {});

    // Reporter: every message goes to row 24.
    void error(std::string_view text) override { message(text); }
    void information(std::string_view text) override { message(text); }
    bool confirm(std::string_view text) override { return ask(text); }

    screen::Screen& screen;
    Library& lib;

  private:
    void click();
    MouseDriver* mouse_ = nullptr;  // the library's driver, the frame's own
    void clampTop();
    void bottomLine(std::string_view text, uint8_t attr);
};

// The key of a command: its character, or for a key without one (a
// function or cursor key) 256 + its scan code; letters in upper case.
int commandOf(const screen::Key& k);
inline constexpr int kF2 = 256 + 0x3C, kIns = 256 + 0x52;

// ---- The database of the data directory

class Database {
  public:
    // Opens DATAMGR.DB of the current directory (found case-blind, made
    // when absent).  A file that is no readable database, or one whose
    // schema version (user_version) is not the managers', is renamed
    // DATAMGR.BAD (replacing an older one) and a new one made; `notice`
    // then says so.  When no file can be made at all the managers still
    // run, on a database in memory, and `notice` says that.
    explicit Database(std::string& notice);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs a statement with its texts bound to ?1, ?2 ...; false when it
    // fails.
    bool run(std::string_view sql, const std::vector<std::string>& params = {});
    // The rows of a query, each column as its text (NULL as "").
    std::vector<std::vector<std::string>> query(std::string_view sql,
                                                const std::vector<std::string>& params = {});

  private:
    bool open(const std::filesystem::path& file);
    sqlite3* db_ = nullptr;
};

// The text with its letters a-z in upper case.
std::string upperCased(std::string text);

// The day as the database keeps it: YYYY-MM-DD, local time.
std::string today();

// ---- Files

// The regular files of a directory whose extension matches one of the
// masks ("*.SOL", "*.??X": "?" any character), case-blind, sorted by name
// without regard to case.
std::vector<std::string> filesMatching(const std::filesystem::path& dir,
                                       const std::vector<std::string>& masks);

// Writes a list file whole through the library: FCREATE of a temporary
// file beside it, FWRITELINE for each line (CR LF), FCLOSE, then the rename
// over `target` (a DOS name or host path).  On failure the message names
// the file and FERROR's code, and the list stays as it was.
bool writeListFile(Frame& f, const std::string& target, const std::vector<std::string>& lines);

// The drive and directory of a profile key in VORTAPRO.FLE beside the
// program (ending in "\"), and the first field after it; nullopt when the
// profile or the key is missing.
struct ProfileRecord {
    std::string directory;
    std::string program;
};
std::optional<ProfileRecord> profileRecord(std::string_view key);

}  // namespace datamgr
