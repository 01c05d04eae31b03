// HOV, the experiment data manager: the experiment details files of the
// current directory against the experiment list EXP.LST there.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>

#include "datamgr/manager.hpp"
#include "datamgr/managers.hpp"
#include "expedit/core/explist.hpp"
#include "expedit/core/xfile.hpp"
#include "simframe/core/small.hpp"

namespace datamgr {

namespace fs = std::filesystem;

namespace {

// One experiment: a details file of the directory, a row of EXP.LST, or
// both.
struct Experiment {
    std::string file;  // the name on disk, or built from the row when missing
    std::string base;  // the name without extension (columns 4-11 of a row)
    std::string crop;  // the extension's first two characters (columns 13-14)
    std::string name;  // the experiment's name
    bool present = false;
    bool marked = false;   // a row of the list to be written
    int number = 0;        // the row's number; 0 when it has none
    int position = 0;      // where the row stands in the list
    bool listed = false;   // a row of EXP.LST as read
    int listedNumber = 0;  // its number there
    int listedPosition = 0;
    std::string firstSeen, note;
    // Both parts are upper-cased before they are stored, so a row and a file that differ only in
    // case share one key: base "IBSB8101" and crop "MZ" give "IBSB8101.MZX". The database uses it
    // as the primary key.
    std::string key() const { return base + "." + crop + "X"; }
};

// The name of an experiment from its "*EXP.DETAILS:" line (the first
// section line of the file); empty when the file has none.
bool readDetails(const fs::path& path, std::string& name) {
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("*EXP.DETAILS:", 0) == 0) {
            name = simframe::rtrim(expedit::readExpDetails(line).name);
            return true;
        }
        // Any other section line ends the search, so a details line further down does not count
        // and a long file is not read through.
        if (!line.empty() && line[0] == '*') return false;
    }
    return false;
}

// Keeps the experiments in list_ and mirrors them in the database. The frame's rows are built one
// per element in the same order, so f_.current serves as an index into list_. Whatever changes the
// length of list_ must be followed by show() before the frame draws again, or the two fall out of
// step.
class ExperimentManager {
  public:
    ExperimentManager(Frame& f, Database& db) : f_(f), db_(db) {
        db_.run(
            "CREATE TABLE IF NOT EXISTS hov_experiments (file TEXT PRIMARY KEY, crop TEXT, "
            "name TEXT, present INTEGER, listed INTEGER, number INTEGER, first_seen TEXT, "
            "note TEXT NOT NULL DEFAULT '')");
    }

    // The files and EXP.LST read anew; marks follow the list.
    void load() {
        // The rows must be there before the files: scanFiles() looks each file up among them and
        // appends what it does not find.
        list_.clear();
        readList();
        scanFiles();
        sync();
        changed_ = false;
    }

    // The directory's files read again; the marks made so far stay.
    void rescan() {
        // Unmarked files outside the list are dropped and come back from the scan if they still
        // exist. A listed row stays even when unmarked, so that toggle() can still give it its old
        // number.
        std::vector<Experiment> kept;
        for (Experiment& e : list_) {
            if (e.marked || e.listed) {
                e.present = false;
                kept.push_back(e);
            }
        }
        list_ = std::move(kept);
        scanFiles();
        sync();
    }

    void show() {
        f_.rows.clear();
        for (const Experiment& e : list_) {
            char line[128];
            const std::string number = e.number > 0 ? std::to_string(e.number) : "";
            const std::string name = e.present ? e.name : "(missing) " + e.name;
            std::snprintf(line, sizeof line, "%s %3s  %-12s  %-2s   %.50s", e.marked ? "*" : " ",
                          number.c_str(), e.file.c_str(), e.crop.c_str(), name.c_str());
            f_.rows.emplace_back(line);
        }
        f_.describe = [this](int i) {
            const Experiment& e = list_[static_cast<size_t>(i)];
            std::string text = e.present ? "First seen " + e.firstSeen : "File " + e.file + " is not in this directory";
            if (!e.note.empty()) text += "   Note: " + e.note;
            return text;
        };
    }

    void toggle() {
        if (list_.empty()) return;
        Experiment& e = list_[static_cast<size_t>(f_.current)];
        if (e.marked) {
            e.marked = false;
            e.number = 0;
        } else {
            // A row read from the list gets back its old number and place. A newcomer gets a
            // number worked out from the marked rows alone and a place after all others: with 4
            // rows read, the first one marked takes position 5.
            if (e.listed) {
                e.number = e.listedNumber;
                e.position = e.listedPosition;
            } else {
                std::vector<expedit::ExpLstEntry> rows;
                for (const Experiment& x : list_) {
                    if (x.marked) rows.push_back({x.number, x.base, x.crop, x.name});
                }
                e.number = expedit::nextExpLstNumber(rows);
                e.position = ++lastPosition_;
            }
            e.marked = true;
        }
        changed_ = true;
    }

    bool write() {
        std::vector<size_t> marked;
        for (size_t i = 0; i < list_.size(); ++i) {
            if (list_[i].marked) marked.push_back(i);
        }
        // list_ is not in list order once files are marked out of turn: with 3 rows read, marking
        // the second new file and then the first gives them positions 4 and 5, and the second file
        // is written first.
        std::stable_sort(marked.begin(), marked.end(),
                         [&](size_t a, size_t b) { return list_[a].position < list_[b].position; });
        std::vector<expedit::ExpLstEntry> rows;
        for (const size_t i : marked) {
            const Experiment& e = list_[i];
            rows.push_back({e.number, e.base, e.crop, e.name});
        }
        const auto head = expedit::expLstHead(expedit::readExpLstLines());
        // A failed write leaves the marks, numbers and changed_ as they were, so it can be tried
        // again.
        if (!expedit::writeExpLst(head, rows, f_)) return false;
        f_.message("EXP.LST written: " + std::to_string(rows.size()) + " experiment" +
                   (rows.size() == 1 ? "" : "s") + ".");
        // The list as written is the one read from now on.
        int position = 0;
        // Numbers stay as written, while positions close up: 2, 5 and 7 become 1, 2 and 3. This
        // has to run before the erase below, which shifts the indexes held in marked.
        for (const size_t i : marked) {
            Experiment& x = list_[i];
            x.listed = true;
            x.listedNumber = x.number;
            x.listedPosition = x.position = ++position;
        }
        lastPosition_ = position;
        for (Experiment& e : list_) {
            if (!e.marked) e.listed = false;
        }
        // With neither a file nor a row left there is nothing to show. The database record is not
        // deleted, so its note is kept.
        std::erase_if(list_, [](const Experiment& e) { return !e.present && !e.marked; });
        sync();
        changed_ = false;
        return true;
    }

    void note() {
        if (list_.empty()) return;
        Experiment& e = list_[static_cast<size_t>(f_.current)];
        // Esc gives no value and keeps the old note, while an empty entry clears it. The note goes
        // straight to the database and does not set changed_.
        const std::optional<std::string> text = f_.input("Note for " + e.file + " :", 60);
        if (!text) return;
        e.note = simframe::rtrim(*text);
        db_.run("UPDATE hov_experiments SET note = ?2 WHERE file = ?1", {e.key(), e.note});
    }

    const Experiment* currentOne() const {
        if (list_.empty()) return nullptr;
        return &list_[static_cast<size_t>(f_.current)];
    }
    bool changed() const { return changed_; }

  private:
    void readList() {
        const auto lines = expedit::readExpLstLines();
        if (!lines) return;
        int position = 0;
        for (const std::string& line : *lines) {
            if (!expedit::isExpLstData(line)) continue;
            const expedit::ExpLstEntry row = expedit::parseExpLstLine(line);
            Experiment e;
            e.base = upperCased(row.fileName);
            e.crop = upperCased(row.crop);
            if (e.base.empty()) continue;
            if (std::any_of(list_.begin(), list_.end(), [&](const Experiment& x) { return x.key() == e.key(); })) {
                continue;  // a second row of one experiment
            }
            e.file = e.key();
            e.name = row.name;
            e.marked = e.listed = true;
            e.number = e.listedNumber = row.number;
            e.position = e.listedPosition = ++position;
            list_.push_back(e);
        }
        lastPosition_ = position;
    }

    void scanFiles() {
        std::map<std::string, size_t> at;
        for (size_t i = 0; i < list_.size(); ++i) at[list_[i].key()] = i;
        for (const std::string& name : filesMatching(fs::current_path(), {"*.??X"})) {
            const size_t dot = name.rfind('.');
            // The row has eight columns for the base: the dot of "IBSB8101.MZX" is at 8 and
            // passes, one more character puts it at 9 and the file is left out.
            if (dot == std::string::npos || dot == 0 || dot > 8) continue;  // no row holds it
            Experiment e;
            e.base = upperCased(name.substr(0, dot));
            e.crop = upperCased(name.substr(dot + 1, 2));
            std::string title;
            const bool details = readDetails(name, title);
            const auto it = at.find(e.key());
            if (it != at.end()) {
                Experiment& x = list_[it->second];
                x.present = true;
                // The spelling on disk is kept, since the host may tell upper from lower case. The
                // title in the file replaces the row's name and so reaches EXP.LST at the next
                // write; without a details line the row's name stays.
                x.file = name;
                if (details) x.name = title;
                continue;
            }
            e.file = name;
            e.present = true;
            e.name = title;
            list_.push_back(e);
        }
    }

    // The table follows the list; what only the table keeps comes back.
    void sync() {
        const std::string day = today();
        db_.run("BEGIN");
        for (const Experiment& e : list_) {
            // The update part leaves out first_seen and note, so the day is stored only for a new
            // experiment and an old note survives. The stored number is the one in EXP.LST, not
            // one from a mark still unwritten.
            db_.run(
                "INSERT INTO hov_experiments (file, crop, name, present, listed, number, first_seen) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT(file) DO UPDATE SET crop = ?2, "
                "name = ?3, present = ?4, listed = ?5, number = ?6",
                {e.key(), e.crop, e.name, e.present ? "1" : "0", e.listed ? "1" : "0",
                 std::to_string(e.listedNumber), day});
        }
        db_.run("COMMIT");
        for (Experiment& e : list_) {
            const auto rows = db_.query("SELECT first_seen, note FROM hov_experiments WHERE file = ?1", {e.key()});
            if (!rows.empty()) {
                e.firstSeen = rows[0][0];
                e.note = rows[0][1];
            }
        }
    }

    Frame& f_;
    Database& db_;
    std::vector<Experiment> list_;
    int lastPosition_ = 0;
    // Set by a toggle, even one that undoes the last, and cleared by load() and a successful
    // write().
    bool changed_ = false;
};

}  // namespace

int runHov(screen::Screen& s) {
    Library lib(s);
    Frame f(s, lib, "EXPERIMENT DATA MANAGER");
    f.header = "M   #  FILE          CROP NAME";
    f.hints = {{"Enter Edit", 2, 21, code::Enter},        {"Space/Ins Mark", 15, 21, code::Space},
               {"F2 Write EXP.LST", 32, 21, code::F2},    {"R Rescan", 51, 21, 'R'},
               {"N Note", 62, 21, 'N'},                   {"Esc Quit", 71, 21, code::Esc},
               kMoveHint};
    std::string notice;
    Database db(notice);
    ExperimentManager m(f, db);
    m.load();
    m.show();
    if (!notice.empty()) f.message(notice);
    for (;;) {
        m.show();
        const int c = commandOf(f.next());
        if (c == code::Enter) {
            const auto* e = m.currentOne();
            if (!e) continue;
            if (!e->present) {
                f.message("File " + e->file + " is not in this directory.");
                continue;
            }
            // The editor may have changed the title, so the directory is read again; e points into
            // the old list and must not be used after that.
            f.edit(e->file);
            m.rescan();
        } else if (c == code::Space || c == kIns) {
            m.toggle();
        } else if (c == kF2) {
            m.write();
        } else if (c == 'R') {
            m.rescan();
        } else if (c == 'N') {
            m.note();
        } else if (c == code::Esc) {
            // Leaves at once when no mark was changed, or when the question is answered with N or
            // Esc, which drops the changes. After Y it leaves only if the write succeeded;
            // otherwise the loop goes on with the marks intact.
            if (!m.changed() || !f.ask("Save the list ? (Y/N)") || m.write()) break;
        }
    }
    return 0;
}

}  // namespace datamgr
