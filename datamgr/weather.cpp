// KUL, the weather data manager: the weather directories of the profile
// keys WED, WGD and CLD, their daily, generated and climate files, and the
// weather list WTH.LST that the input module's station list reads.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "datamgr/manager.hpp"
#include "datamgr/managers.hpp"
#include "dos/dos.hpp"
#include "expedit/core/strings.hpp"
#include "fortio/fortio.hpp"
#include "simframe/weather/weather.hpp"

namespace datamgr {

namespace fs = std::filesystem;

namespace {

std::string strip(std::string_view s) {
    return std::string(expedit::stripBlanks(s));
}

// Tells whether a fixed-width field is empty. `from` counts columns from 1, as in the file format.
// A field that starts past the end of a short line is blank, and one cut off by the end is judged
// by the part that is there.
bool blank(std::string_view line, size_t from, size_t width) {
    if (from - 1 >= line.size()) return true;
    const std::string_view f = line.substr(from - 1, width);
    return f.find_first_not_of(' ') == std::string_view::npos;
}

std::string number(const char* format, float v) {
    return fortio::fmt(format, v);
}

}  // namespace

// Splits a title such as "*WEATHER : abcd North Field" into station "ABCD" and text "North Field".
// A line without a leading star or without a colon gives an empty title.
StationTitle readTitle(std::string_view line) {
    StationTitle t;
    const size_t colon = line.find(':');
    if (line.empty() || line[0] != '*' || colon == std::string_view::npos) return t;
    std::string rest = strip(std::string(line.substr(colon + 1)));
    const size_t end = rest.find(' ');
    t.station = upperCased(rest.substr(0, end));
    // A title of one word has no blank, and substr at npos would throw, so the text is set empty
    // instead.
    t.text = end == std::string::npos ? std::string() : strip(rest.substr(end));
    return t;
}

// Never fails outright: an unreadable file, or one without a usable station line, comes back with
// its name and whatever was found up to then. The caller can thus list every file.
WeatherFile readWeatherFile(const fs::path& path, const std::string& name) {
    WeatherFile w;
    w.file = name;
    const auto lines = dos::readTextLines(path);
    if (!lines) return w;
    bool titled = false;
    for (size_t i = 0; i < lines->size(); ++i) {
        const std::string& line = (*lines)[i];
        // Only the first starred line is the title; later ones fall through to the header test and
        // are passed over.
        if (!titled && !line.empty() && line[0] == '*') {
            const StationTitle t = readTitle(line);
            w.station = t.station;
            w.site = t.text;
            titled = true;
            continue;
        }
        if (line.rfind("@ INSI", 0) != 0 && line.rfind("@INSI", 0) != 0) continue;
        // The station line: the first line under the header that is no
        // comment or blank line.
        std::string data;
        for (size_t j = i + 1; j < lines->size(); ++j) {
            const std::string& d = (*lines)[j];
            if (d.find_first_not_of(' ') == std::string::npos || d[0] == '!') continue;
            // A starred line or another header ends the search with `data` empty, so that a header
            // with no station line under it doesn't take values from the next section.
            if (d[0] != '*' && d[0] != '@') data = d;
            break;
        }
        simframe::WTHSTA st;
        simframe::HRDAY hr;
        // The station and site from the title are kept here, while the numbers stay at their
        // initial values.
        if (data.empty() || !simframe::stationValues(data, st, hr)) return w;
        // The code on the station line takes precedence over the one in the title, but a blank
        // code leaves the title's in place.
        if (!strip(st.INSI).empty()) w.station = upperCased(strip(st.INSI));
        // The columns of the station line's fields, and whether the header
        // names them.
        const auto has = [&](std::string_view column) {
            // The blanks on both sides make this a match of whole names, so TAV isn't found in a
            // longer word. The blank added at the end lets the last column match too.
            const std::string h = line + " ";
            return h.find(" " + std::string(column) + " ") != std::string::npos;
        };
        struct Field {
            const char* name;
            size_t col, width;
            float value;
            float* into;
        };
        // Columns count from 1, so LAT fills columns 8 to 15. The positions are fixed; the header
        // only tells whether a column is present, not where it stands.
        const Field fields[] = {{"LAT", 8, 8, hr.LAT, &w.lat},     {"LONG", 17, 8, hr.LONG, &w.lon},
                                {"ELEV", 26, 5, hr.ELEV, &w.elev}, {"TAV", 32, 5, hr.TAV, &w.tav},
                                {"TAMP", 38, 5, hr.TAMP, &w.tamp}};
        for (const Field& f : fields) {
            // A value goes in only when the header names it and the field holds something;
            // otherwise the member keeps its initial value and isn't overwritten by the result for
            // a blank.
            if (has(f.name) && !blank(data, f.col, f.width)) *f.into = f.value;
        }
        return w;
    }
    return w;
}

// The number takes two columns up to 99 and three from 100 on, so later rows stand one column
// further right.
std::string wthLstRow(int n, const WeatherFile& w) {
    const long elev = std::lround(w.elev);
    // The text needs 40 characters and the terminator: a blank, 12 for the file, a blank and 26
    // for the site. Longer names are cut by the precisions.
    char names[48];
    std::snprintf(names, sizeof names, " %-12.12s %-26.26s", w.file.c_str(), w.site.c_str());
    std::string row = fortio::fmt(n < 100 ? "(I2)" : "(I3)", n) + names;
    row += " " + number("(F8.3)", w.lat) + " " + number("(F8.3)", w.lon);
    // The limits are the smallest and largest whole numbers that fit in five columns; beyond them
    // I5 would print asterisks.
    row += " " + fortio::fmt("(I5)", static_cast<int32_t>(std::clamp(elev, -9999L, 99999L)));
    row += " " + number("(F5.1)", w.tav) + " " + number("(F5.1)", w.tamp);
    return row;
}

// Numbers the files from 1 in the order given. With no files the list is just its three heading
// lines.
std::vector<std::string> wthLstLines(const std::vector<WeatherFile>& files) {
    std::vector<std::string> out = {
        "*WEATHER LIST", "", "@# FILENAME EXT SITE NAME................. LAT..... LONG.... ELEV. TAV.. TAMP."};
    int n = 0;
    for (const WeatherFile& w : files) out.push_back(wthLstRow(++n, w));
    return out;
}

namespace {

// One weather directory and the profile keys that name it.
struct WeatherDir {
    // Ends in a backslash, since file names are appended to it directly.
    std::string dos;   // "C:\VORTA35\WEATHER\"
    fs::path host;
    std::string keys;  // "WED, WGD, CLD"
    // In the order shown on the screen: the selected row's number is used as an index into it.
    std::vector<WeatherFile> files;
};

// The directory's files with their values: the daily files (.WTH), the
// generated ones (.WTG), then the climate files (.CLI), each kind by name.
// The site names of all of them from their station's climate file.
std::vector<WeatherFile> scan(const WeatherDir& d) {
    std::vector<WeatherFile> out;
    std::map<std::string, std::string> climateSites;
    // The order of the masks is the order of the list. The climate files come last, so their site
    // names can be applied only after this loop.
    for (const char* mask : {"*.WTH", "*.WTG", "*.CLI"}) {
        for (const std::string& name : filesMatching(d.host, {mask})) {
            const size_t dot = name.rfind('.');
            if (dot == std::string::npos || dot > 8) continue;  // not a name the list's 12 columns hold
            // The file is opened under its name on the host, while the list and the database get
            // the upper-case form.
            WeatherFile w = readWeatherFile(d.host / name, upperCased(name));
            // The third character of the mask is C for "*.CLI" alone. Files without a station code
            // are left out, or they would lend their site name to every other file without one.
            // emplace keeps the first climate file of a station.
            if (mask[2] == 'C' && !w.station.empty()) climateSites.emplace(w.station, w.site);
            out.push_back(w);
        }
    }
    for (WeatherFile& w : out) {
        const auto it = climateSites.find(w.station);
        if (it != climateSites.end()) w.site = it->second;
    }
    return out;
}

// The widths follow the heading set in runKul and must change along with it.
std::string display(const WeatherFile& w) {
    char line[128];
    std::snprintf(line, sizeof line, "%-12s  %-26.26s %8s %8s %5s %5s %5s", w.file.c_str(), w.site.c_str(),
                  number("(F8.3)", w.lat).c_str(), number("(F8.3)", w.lon).c_str(),
                  fortio::fmt("(I5)", static_cast<int32_t>(std::lround(w.elev))).c_str(),
                  number("(F5.1)", w.tav).c_str(), number("(F5.1)", w.tamp).c_str());
    return line;
}

// Adds new files and updates known ones, matched by directory and file name. An update leaves
// first_seen as it was, so a rescan doesn't move that date. Rows of files no longer in the
// directory stay.
void record(Database& db, const WeatherDir& d) {
    const std::string day = today();
    // One transaction for the whole directory, which spares SQLite a commit for each file.
    db.run("BEGIN");
    for (const WeatherFile& w : d.files) {
        // The numbers are passed as text; the REAL type of their columns makes SQLite store them
        // as numbers.
        db.run(
            "INSERT INTO kul_weather (dir, file, station, site, lat, lon, elev, tav, tamp, first_seen) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) ON CONFLICT(dir, file) DO UPDATE SET "
            "station = ?3, site = ?4, lat = ?5, lon = ?6, elev = ?7, tav = ?8, tamp = ?9",
            {d.dos, w.file, w.station, w.site, std::to_string(w.lat), std::to_string(w.lon),
             std::to_string(w.elev), std::to_string(w.tav), std::to_string(w.tamp), day});
    }
    db.run("COMMIT");
}

}  // namespace

// Prepares the table and the directories, scans and records each one, then serves commands until
// Esc. Gives 1 when the profile names no directory, otherwise 0.
int runKul(screen::Screen& s) {
    Library lib(s);
    Frame f(s, lib, "WEATHER DATA MANAGER");
    f.header = "FILE          SITE NAME                      LAT.    LONG. ELEV.  TAV. TAMP.";
    f.hints = {{"Enter Edit", 2, 21, code::Enter},         {"Tab Next directory", 15, 21, code::Tab},
               {"F2 Write WTH.LST", 36, 21, code::F2},     {"R Rescan", 55, 21, 'R'},
               {"Esc Quit", 66, 21, code::Esc},
               kMoveHint};
    std::string notice;
    Database db(notice);
    // The primary key is what the ON CONFLICT clause in record() relies on; without it the insert
    // would be refused.
    db.run(
        "CREATE TABLE IF NOT EXISTS kul_weather (dir TEXT, file TEXT, station TEXT, site TEXT, lat REAL, "
        "lon REAL, elev REAL, tav REAL, tamp REAL, first_seen TEXT, PRIMARY KEY (dir, file))");

    // The directories of the three keys, each once.
    std::vector<WeatherDir> dirs;
    for (const char* key : {"WED", "WGD", "CLD"}) {
        const auto r = profileRecord(key);
        if (!r) continue;
        // A directory that doesn't exist still gets a host path, so it is shown as an empty list
        // rather than dropped.
        const fs::path host = dos::findExisting(r->directory).value_or(dos::toHost(r->directory));
        std::error_code ec;
        // Compared in canonical form, so that two spellings of one directory count as one. If WED
        // and WGD name the same place, a single entry carries the keys "WED, WGD".
        const fs::path canon = fs::weakly_canonical(host, ec);
        auto it = std::find_if(dirs.begin(), dirs.end(), [&](const WeatherDir& d) { return d.host == canon; });
        if (it != dirs.end()) {
            it->keys += std::string(", ") + key;
            continue;
        }
        dirs.push_back({r->directory, canon, key, {}});
    }
    if (dirs.empty()) {
        f.message("No weather directory: the profile has none of WED, WGD and CLD.");
        return 1;
    }
    for (WeatherDir& d : dirs) {
        d.files = scan(d);
        record(db, d);
    }
    if (!notice.empty()) f.message(notice);
    size_t at = 0;
    for (;;) {
        WeatherDir& d = dirs[at];
        f.directory = d.dos + "   (" + d.keys + ")";
        // Rebuilt on each pass, so that a scan or a change of directory made by the last command
        // shows at once.
        f.rows.clear();
        for (const WeatherFile& w : d.files) f.rows.push_back(display(w));
        // Set anew on each pass because it holds a reference to the current directory's entry. The
        // row number fits `files`, as the rows were made from it in the same order.
        f.describe = [&d](int i) { return "Station " + d.files[static_cast<size_t>(i)].station; };
        const int c = commandOf(f.next());
        if (c == code::Enter && !d.files.empty()) {
            f.edit(d.dos + d.files[static_cast<size_t>(f.current)].file);
            // The editor may have changed the station line or title, so the values on screen and
            // in the database are read again.
            d.files = scan(d);
            record(db, d);
        } else if (c == code::Tab) {
            at = (at + 1) % dirs.size();
            // The next directory may hold fewer files, and the old position could lie past its
            // end.
            f.current = f.top = 0;
        } else if (c == kF2) {
            // Writes what the last scan found; files changed by other means since then need R
            // first. The message appears only when the write succeeded.
            if (writeListFile(f, d.dos + "WTH.LST", wthLstLines(d.files))) {
                f.message("WTH.LST written in " + d.dos + ": " + std::to_string(d.files.size()) + " files.");
            }
        } else if (c == 'R') {
            d.files = scan(d);
            record(db, d);
        } else if (c == code::Esc) {
            break;
        }
    }
    return 0;
}

}  // namespace datamgr
