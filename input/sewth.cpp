/*
 * Lets the user choose the weather method and the file that goes with it through numbered console
 * menus. Both data menus wrap the caller's state in a WeatherMenu, and their row actions write
 * straight into that state, so a change holds at once and leaving a menu undoes nothing. Each pass
 * first looks up the method's texts and a default directory, then draws the rows with a check that
 * the named files exist. A change of method also renames the file, because daily and climate names
 * are laid out differently. The station list reads its entries afresh on each pass and installs a
 * name only once that file is found.
 */
#include "input/sewth.hpp"

#include <cmath>

#include "dos/dos.hpp"
#include "fortio/fortio.hpp"
#include "fortio/units.hpp"
#include "input/ipsoil.hpp"
#include "input/menu.hpp"
#include "input/sens.hpp"
#include "input/wthmod.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/lines.hpp"
#include "simframe/core/small.hpp"

namespace input {

using menu::at;
using menu::Next;
using menu::pad;
using menu::Row;
using simframe::CLRSCR;
using simframe::ERRSTP;
using simframe::rtrim;

namespace {

constexpr std::string_view kSEWTH = "SEWTH", kSECLI = "SECLI", kSWWGEN = "SWWGEN",
                           kIDWTH = "IDWTH";
// Limits on repeated displays: 25 for each data menu and 50 for the station list, where each
// redisplay counts as one.
constexpr int kLimit = 25, kListLimit = 50;
constexpr int kListUnit = 12;
constexpr size_t kPage = 15;

using menu::I;

// Tells the two methods that work from a climate file from the two that read daily files. The data
// menus use it in opposite senses, so the row leading to the other menu appears only when the
// current method belongs there.
bool generated(char WTHER) {
    return WTHER == 'S' || WTHER == 'W';
}

// The full name of a file of the weather directory.
std::string inWeatherDir(const std::string& WDIR, std::string_view name) {
    return joinPath(FileRef{std::string(name), WDIR});
}

// The texts of a weather method that the menus show; a letter outside the
// four keeps the previous ones.
struct MethodTexts {
    // These defaults show for an unknown letter. The generator text is set by S and W alone, so
    // after a change from W to M it still reads WGEN.
    std::string type = pad("", 15), key = "WED", generator = pad("", 15);
    void set(char WTHER) {
        switch (WTHER) {
            case 'M':
                type = pad("OBSERVED DATA", 15), key = "WED";
                break;
            case 'G':
                type = pad("SIMULATED DATA", 15), key = "WGD";
                break;
            case 'S':
                type = pad("INTERNALLY GEN.", 15), key = "CLD", generator = pad("SIMMETEO", 15);
                break;
            case 'W':
                type = pad("INTERNALLY GEN.", 15), key = "CLD", generator = pad("WGEN", 15);
                break;
            default:
                break;
        }
    }
};

// The state both data menus work on for one call.
struct WeatherMenu {
    Console& con;
    ExpState& s;
    MethodTexts texts;
    std::string typed;  // the file name typed at the file name entry

    // The typed name starts as the state's file name, so a newly opened menu reports no second
    // missing file.
    WeatherMenu(Console& c, ExpState& st) : con(c), s(st), typed(pad(st.weatherFile.name, 12)) {}

    // Gives a copy blank-padded to 12, which the fixed-column code here relies on, while wdir()
    // gives a reference so that edits reach the state.
    std::string wfile() const { return pad(s.weatherFile.name, 12); }
    std::string& wdir() { return s.weatherFile.path; }

    // At each pass: the method's texts, and the profile's directory when
    // the file is not in the current directory and no directory is set.
    void lookup() {
        texts.set(s.methods.WTHER);
        // The name is tested without a directory, so a file in the current directory keeps the
        // path empty. A path already set is not replaced here, even when the method's key has
        // changed.
        if (!dos::fileExists(rtrim(wfile())) && rtrim(wdir()).empty()) {
            wdir() = rtrim(simframe::PATH(texts.key, s.profileFile, 1));
        }
    }

    // Option 1: the method, and the file names renamed for it.
    void method() {
        // The choice must come first, since both renames below read the method letter it leaves
        // behind. The typed name is renamed too, or the file check would go on looking for the old
        // method's file.
        SWWTH(con, s.RNMODE, s.methods.WTHER, wdir());
        s.weatherFile.name = rtrim(weatherFileFor(wfile(), s.methods.WTHER, s.WYEAR));
        typed = weatherFileFor(typed, s.methods.WTHER, s.WYEAR);
    }

    void list() {
        IDWTH(con, s.RNMODE, s.weatherFile.name, wdir(), s.LSTNAM);
        // Brings the typed name into line with the list's choice, so that an earlier mistyped name
        // is no longer reported as missing.
        typed = wfile();
    }

    void pathEntry(const char* prompt) {
        if (s.RNMODE == 'I') {
            con.out() << "\n\n"
                      << at(10) << "Please enter a weather path name using the following\n"
                      << at(10) << "format :       [ " << pad(wdir(), 50) << " ] \n"
                      << at(10) << prompt;
        }
        // Padding gives a short answer a trailing blank, which marks where the path ends.
        std::string dir = pad(con.answer(), 80);
        const size_t blank = dir.find(' ');
        // File names are appended directly to the path, so it has to end in a backslash. "C:\WTH"
        // has its first blank at index 6 and becomes "C:\WTH\", while "C:\WTH\" stays as it is. A
        // blank answer finds the blank at index 0, gets no backslash and clears the directory,
        // which lookup() may then fill again.
        if (blank != std::string::npos && blank > 0 && dir[blank - 1] != '\\') dir[blank] = '\\';
        wdir() = rtrim(dir);
    }

    void nameEntry(const char* prompt) {
        if (s.RNMODE == 'I') {
            con.out() << "\n\n"
                      << at(10) << "Please enter a weather file name using the following\n"
                      << at(10) << "format :       [ " << wfile() << " ] \n"
                      << at(10) << prompt;
        }
        typed = pad(con.answer(), 12);
        // A blank answer goes back to the current name. A name whose file is not found stays in
        // the typed field only: the state keeps its old file, and the next screen reports the
        // typed one.
        if (rtrim(typed).empty()) {
            typed = wfile();
        } else if (dos::fileExists(inWeatherDir(wdir(), rtrim(typed)))) {
            s.weatherFile.name = rtrim(typed);
        }
    }

    void seedEntry() {
        int32_t& RSEED = s.general.RSEED;
        if (s.RNMODE == 'I') {
            con.out() << "\n\n"
                      << at(10) << "RANDOM SEED FOR WEATHER GENERATOR  ===> " << I(5, RSEED) << "\n"
                      << at(10) << "[VALUE BETWEEN > 0]\n"
                      << at(10) << "NEW RANDOM SEED ?                  --->  ";
        }
        // The seed changes only when a value above zero comes back; otherwise the old one stays.
        if (const auto v = menu::value(con, [](float x) { return x > 0; })) {
            RSEED = menu::whole(*v);
        }
    }

    void modifications() { SEWMOD(con, s.RNMODE, s.WMOD, s.WMFAC); }

    // The file check under the rows: the weather file, else the typed name.
    void fileCheck(std::ostream& o, const char* gap) {
        // At most one name is reported. The state's file goes first because it is the one in
        // force, and the typed name matters only once that file exists.
        std::string missing;
        if (!dos::fileExists(inWeatherDir(wdir(), rtrim(wfile())))) {
            missing = wfile();
        } else if (!dos::fileExists(inWeatherDir(wdir(), rtrim(typed)))) {
            missing = typed;
        }
        if (missing.empty()) return;
        o << gap << at(10) << "File " << missing << " does not exist.\n"
          << at(10) << "Please select another file [Option 2 or 4]\n"
          << at(10) << "or another weather data option [Option 1].\n";
    }

    void draw(std::ostream& o, const char* title, const std::vector<Row>& rows, bool lastRow,
              const char* gap) {
        CLRSCR(o);
        o << "\n\n" << at(16) << title << "\n" << menu::underline(16, 39) << "\n\n";
        o << at(6) << " 0. Return to Main Menu \n\n";
        // The last row must be the link to the other menu, as it is the one left out when lastRow
        // is false. Only the screen is shortened: the menu's own row list keeps it. The list must
        // not be empty, or end() - 1 is invalid.
        std::vector<Row> shown(rows.begin(), rows.end() - 1);
        if (lastRow) shown.push_back(rows.back());
        menu::writeRows(o, 6, shown);
        fileCheck(o, gap);
        o << "\n\n" << at(10) << "SELECTION ? [ Default = 0 ] ===> ";
    }
};

// Turns a plain action into a menu row that always asks for another pass, so the screen shows the
// new values after each change. The action is moved into the closure because it runs long after
// this call has returned.
Row act(int32_t n, std::string text, std::function<std::string()> values,
        std::function<void()> action) {
    return {n, std::move(text), std::move(values), [a = std::move(action)] {
                a();
                return Next::again;
            }};
}

}  // namespace

std::string weatherFileFor(std::string_view WFILE, char WTHER, int32_t WYEAR) {
    // The 12 columns of a daily name are station 0-3, year 4-5, "01" 6-7, point 8 and extension
    // 9-11. Padding makes the fixed indexes below valid for short names too.
    std::string name = pad(WFILE, 12);
    const auto daily = [&](const char* tail, char last) {
        // Column 10 is blank in a climate name and filled in a full daily one. With year 1978 and
        // method M, "ABCD.CLI" becomes "ABCD7801.WTH"; method G then turns only the last letter,
        // giving "ABCD7801.WTG", and the year already in the name stays even if WYEAR differs.
        if (name[10] == ' ') {
            // The second remainder keeps the result within 0-99 for a negative year, so both
            // digits are valid characters: 1978 gives 78, 2005 gives 05 and -5 gives 95.
            const int32_t y = ((WYEAR % 100) + 100) % 100;
            name = name.substr(0, 4) + static_cast<char>('0' + y / 10) +
                   static_cast<char>('0' + y % 10) + tail;
        } else {
            name[11] = last;
        }
    };
    switch (WTHER) {
        case 'M':
            daily("01.WTH", 'H');
            break;
        case 'G':
            daily("01.WTG", 'G');
            break;
        case 'S':
        case 'W':
            // Four station letters and eight more characters keep the length at 12. The year is
            // dropped, so going back to a daily method takes it from WYEAR again.
            name = name.substr(0, 4) + ".CLI    ";
            break;
        default:
            break;
    }
    return name;
}

std::vector<std::string_view> weatherMenuKeys() {
    return {kSEWTH, kSECLI, kSWWGEN, kIDWTH};
}

// ---------------------------------------------------------------------------
// The weather data menu.

void SEWTH(Console& con, ExpState& s) {
    // The closures below hold references to these locals, which is sound because the menu runs to
    // its end inside this call. Opening the other menu nests a call with its own WeatherMenu, so a
    // typed name not installed is not carried over, while changes to the state are.
    WeatherMenu w(con, s);
    menu::NumberedMenu m;
    m.key = std::string(kSEWTH);
    m.limit = kLimit;
    m.before = [&] { w.lookup(); };
    m.rows = {
        act(1, " 1. Recorded/Simulated Data ............[ ", [&] { return w.texts.type; },
            [&] { w.method(); }),
        act(2, " 2. Weather Data Selection .............[ ", [&] { return w.wfile(); },
            [&] { w.list(); }),
        act(3, " 3. Weather Data Path ..................[ ", [&] { return pad(w.wdir(), 30); },
            [&] { w.pathEntry("SELECTION ? ===> "); }),
        act(4, " 4. Enter Weather File Name Interactive.[ ", [&] { return w.typed; },
            [&] { w.nameEntry("SELECTION ? ===> "); }),
        act(5, " 5. Weather Data Modification ..........[ ", [&] { return std::string(1, s.WMOD); },
            [&] { w.modifications(); }),
        act(6, " 6. Weather Generator Options ..........| ", {}, [&] { SECLI(con, s); }),
    };
    m.draw = [&](std::ostream& o) {
        w.draw(o, "WEATHER DATA SELECTION AND MODIFICATION", m.rows, generated(s.methods.WTHER),
               "\n\n");
    };
    menu::run(con, s.RNMODE, m);
}

// ---------------------------------------------------------------------------
// The climate data menu.

void SECLI(Console& con, ExpState& s) {
    // Built like SEWTH on the same shared actions, with rows added for the generator and its seed.
    // The site row opens the same station list, which tells from the current file name that a
    // climate file is wanted.
    WeatherMenu w(con, s);
    menu::NumberedMenu m;
    m.key = std::string(kSECLI);
    m.limit = kLimit;
    m.before = [&] { w.lookup(); };
    m.rows = {
        act(1, " 1. Simulated/Recorded Data ............[ ", [&] { return w.texts.type; },
            [&] { w.method(); }),
        act(2, " 2. Weather Generator ..................[ ", [&] { return w.texts.generator; },
            [&] { SWWGEN(con, s.RNMODE, s.methods.WTHER); }),
        act(3, " 3. Climate Data Site ..................[ ",
            [&] { return w.wfile().substr(0, 4); }, [&] { w.list(); }),
        act(4, " 4. Climate Data Path ..................[ ", [&] { return pad(w.wdir(), 30); },
            [&] { w.pathEntry("Selection ? ===> "); }),
        act(5, " 5. Enter Climate File Name Interactive.[ ", [&] { return w.typed; },
            [&] { w.nameEntry("Selection ? ===> "); }),
        act(6, " 6. Random Seed for Generator ..........[ ",
            [&] { return I(5, s.general.RSEED); }, [&] { w.seedEntry(); }),
        act(7, " 7. Weather Data Modification ..........[ ", [&] { return std::string(1, s.WMOD); },
            [&] { w.modifications(); }),
        act(8, " 8. Weather Data Options ...............| ", {}, [&] { SEWTH(con, s); }),
    };
    m.draw = [&](std::ostream& o) {
        w.draw(o, "CLIMATE DATA SELECTION AND MODIFICATION", m.rows, !generated(s.methods.WTHER),
               "\n");
    };
    menu::run(con, s.RNMODE, m);
}

// ---------------------------------------------------------------------------
// The generator choice.

void SWWGEN(Console& con, char RNMODE, char& WTHER) {
    menu::SwitchMenu m;
    m.key = std::string(kSWWGEN);
    m.title = "WEATHER GENERATOR METHODS";
    m.rows = {" 1. SIMMETEO (monthly means and wet-day counts) ......",
              " 2. WGEN (monthly generator parameters) .............."};
    m.current = "CURRENT WEATHER GENERATOR        ===> ";
    // Shows blank when the method is M or G. Choosing a generator needs no renaming, since S and W
    // use the same climate file name.
    m.value = [&] {
        return std::string(WTHER == 'S' ? "SIMMETEO" : WTHER == 'W' ? "WGEN" : "");
    };
    m.prompt = "SELECTION (#) ? [ Default = 0 ]  ---> ";
    m.answers = {{1, [&] { WTHER = 'S'; }}, {2, [&] { WTHER = 'W'; }}};
    menu::run(con, RNMODE, m);
}

// ---------------------------------------------------------------------------
// The station list.

bool readWeatherEntry(std::string_view line, int32_t n, WeatherEntry& e) {
    // From entry 100 on, the file name starts one column further right, as the number before it
    // has three digits. The width follows the caller's count n, not the number printed in the
    // line, so the count must match the list's own numbering.
    const std::string format = n < 100 ? "(3X,A12,1X,A26,1X,F8.3,1X,F8.3,1X,F5.0)"
                                       : "(4X,A12,1X,A26,1X,F8.3,1X,F8.3,1X,F5.0)";
    std::string station;
    const fortio::ReadResult r =
        fortio::readRecord(format, line, {&e.file, &station, &e.lat, &e.lon, &e.elev});
    if (!r) return false;
    // Padding comes first so that columns 8 and 9 can be tested in a short name. "ABCD7801 WTH"
    // becomes "ABCD7801.WTH", while "ABCD.CLI" is left alone because column 9 is blank as well.
    e.file = pad(e.file, 12);
    // A blank between the station's name and its extension stands for the
    // point.
    if (e.file[8] == ' ' && e.file[9] != ' ') e.file[8] = '.';
    e.station = pad(station, 40);
    return true;
}

void IDWTH(Console& con, char RNMODE, std::string& WFILE, const std::string& WDIR,
           std::string_view LSTNAM) {
    std::ostream& out = con.out();
    const bool shown = RNMODE == 'I';
    fortio::Units units;
    if (units.open(kListUnit, inWeatherDir(WDIR, LSTNAM), fortio::OpenStatus::Old) != fortio::kOk) {
        return;
    }
    const std::string current = pad(WFILE, 12);
    // A climate name has its point at column 4, so columns 5-7 read "CLI"; in "ABCD7801.WTH" they
    // read "801". This decides both how entries are matched and which name is installed.
    const bool climate = current.substr(5, 3) == "CLI";
    // These two describe the last file tested, at first the current one. A choice whose file is
    // missing replaces them, so the next pass can name it.
    bool exists = dos::fileExists(inWeatherDir(WDIR, rtrim(current)));
    std::string tested = current;
    menu::Displays passes(kIDWTH, kListLimit);

    while (true) {
        // Each pass reads the list from the top, so the entries, the selection and the line count
        // start over with it.
        units.rewind(kListUnit);
        passes.next();
        std::vector<WeatherEntry> entries;
        int32_t selected = 0, lnum = 0;
        if (shown) {
            CLRSCR(out);
            out << at(7) << "WEATHER LOCATIONS" << std::string(13, ' ') << "LAT." << at(6)
                << "LONG" << at(4) << "ELEV" << at(3) << "YEAR" << at(4) << "DATA SET\n"
                << at(7) << std::string(25, '-') << " " << std::string(8, '-') << " "
                << std::string(8, '-') << " " << std::string(6, '-') << "  ----   "
                << std::string(12, '-') << "\n";
        }
        std::string line;
        for (int32_t r; (r = simframe::NXTLIN(units, kListUnit, lnum, line)) != simframe::kLineEnd;) {
            if (r != simframe::kLineFound) continue;
            WeatherEntry e;
            // Numbers count accepted entries only, so skipped lines leave no gaps and entry n is
            // always element n-1.
            const auto n = static_cast<int32_t>(entries.size()) + 1;
            if (!readWeatherEntry(line, n, e)) ERRSTP(kIDWTH, simframe::ioerr::kField, LSTNAM, lnum);
            // For a climate file the station letters are enough, as the year and extension of a
            // listed daily file play no part. When several entries match, the last one is shown as
            // selected.
            const bool match = climate ? e.file.substr(0, 4) == current.substr(0, 4)
                                       : e.file == current;
            if (match) selected = n;
            entries.push_back(e);
            if (!shown) continue;
            // The display replaces the values that mean "not known".
            const float lat = e.lat < -180 ? -0.1f : e.lat, lon = e.lon < -180 ? -0.1f : e.lon,
                        elev = e.elev <= -9000 ? -0.1f : e.elev;
            const std::string year = e.file[11] == ' ' ? "    " : "19" + e.file.substr(4, 2);
            out << " " << I(3, n) << ") " << e.station.substr(0, 25) << " "
                << fortio::fmt("(F8.3)", lat) << " " << fortio::fmt("(F8.3)", lon) << " "
                << fortio::fmt("(F6.0)", elev) << "  " << year << "   " << e.file << "\n";
            // Pauses after entries 15, 30 and so on, so a long list does not scroll away.
            if (entries.size() % kPage == 0) {
                out << "\n" << at(7) << "More.... PRESS ENTER KEY";
                con.pause();
            }
        }
        units.rewind(kListUnit);
        const auto N = static_cast<int32_t>(entries.size());
        if (shown && (selected == 0 || !exists)) {
            if (selected == 0) {
                out << "\n"
                    << at(7) << "FILE " << current << " is not in the WEATHER DIRECTORY file "
                    << LSTNAM << "!\n";
            }
            if (!exists) out << "\n" << at(7) << "File " << tested << " does not exist !\n";
            out << "\n"
                << at(7) << "Enter [  0] to Return to the main menu;\n"
                << at(7) << "enter [" << I(3, N + 1) << "] to redisplay current menu;\n"
                << at(7) << "or select another entry\n";
        }

        // The answer: 0 or less returns, N + 1 lists again, an entry is
        // installed when its file exists.
        int32_t chosen = 0;
        while (true) {
            if (shown) {
                out << "\n"
                    << at(7) << "WEATHER DATA SELECTED ===> " << I(3, selected) << "\n"
                    << at(7) << "ALTERNATE SELECTION ? --->   ";
            }
            const std::string answer = con.answer();
            // A blank answer leaves the file as it was.
            if (rtrim(answer).empty()) return;
            const menu::Number v = menu::number(answer);
            // With 12 entries, 0 and -0.5 return here, 13 lists again, 14 is refused as out of
            // range and 2.5 as not whole. Testing the range before the conversion below also keeps
            // the number small enough for an integer.
            if (v.flag <= 0 && v.value <= 0) return;
            if (v.flag > 0 || v.value > static_cast<float>(N + 1)) {
                out << at(11) << "ERROR! Weather selection must be between 1 and" << I(3, N)
                    << "\n";
                continue;
            }
            if (v.value != std::floor(v.value)) {
                out << at(11) << "ERROR! Weather selection must be an INTEGER value\n";
                continue;
            }
            chosen = static_cast<int32_t>(v.value);
            break;
        }
        // Past this point the choice lies within 1 to N, so the index is valid. With an empty list
        // the only number accepted is 1, which is N + 1 and ends here.
        if (chosen == N + 1) continue;
        const WeatherEntry& e = entries[static_cast<size_t>(chosen - 1)];
        // For a climate file only the station is taken from the entry: "ABCD7801.WTH" gives
        // "ABCD.CLI".
        const std::string name = climate ? e.file.substr(0, 4) + ".CLI    " : e.file;
        if (dos::fileExists(inWeatherDir(WDIR, rtrim(name)))) {
            WFILE = rtrim(name);
            return;
        }
        // WFILE is still unchanged. Clearing the flag makes the next pass print the missing name
        // and the hints even if the current file is in the list.
        exists = false;
        tested = name;
    }
}

}  // namespace input
