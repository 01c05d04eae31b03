// NAJ, the general data manager: kinds of data files (soil profiles,
// genotype files, pests, code catalogues, background files), each in the
// directory of a profile key, listed with their title lines; the soil
// kind's list file is SOL.LST.
#include <algorithm>
#include <cctype>
#include <sstream>

#include "datamgr/manager.hpp"
#include "datamgr/managers.hpp"
#include "dos/dos.hpp"
#include "fieldtools/fieldlist.hpp"

namespace datamgr {

namespace fs = std::filesystem;

namespace {

bool endsWithSol(const std::string& name) {
    return name.size() > 4 && upperCased(name.substr(name.size() - 4)) == ".SOL";
}

// One kind of files: a line of NAJ0.CFG.
struct FileKind {
    std::string key;                 // the profile key of the directory
    std::vector<std::string> masks;  // "*.SOL"
    std::string list;                // the list file, empty for none ("0")
    std::string title;
};

// Whether a list file's name is a plain name in the data directory: no
// directory, drive or "." and ".." in it.
bool plainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos;
}

// The kinds of NAJ0.CFG beside the program: a line holds the key, the
// masks (words with "*" or "?"), the list file or 0, and the title; lines
// beginning with "!" and blank lines are skipped.  A line whose list file
// is no plain name is refused, with a message in `refused`.  Without the
// file, the standard kinds.
std::vector<FileKind> fileKinds(std::vector<std::string>& refused) {
    std::vector<FileKind> kinds;
    const std::optional<fs::path> cfg = dos::findExisting((dos::programDir() / "NAJ0.CFG").string());
    const auto lines = cfg ? dos::readTextLines(*cfg) : std::nullopt;
    if (lines) {
        int number = 0;
        for (const std::string& line : *lines) {
            ++number;
            std::istringstream in(line);
            FileKind k;
            if (!(in >> k.key) || k.key[0] == '!') continue;
            std::string w;
            while (in >> w && w.find_first_of("*?") != std::string::npos) k.masks.push_back(w);
            if (k.masks.empty() || w.empty()) continue;  // no masks or no list: not a kind
            k.list = w == "0" ? "" : w;
            if (!k.list.empty() && !plainName(k.list)) {
                refused.push_back("NAJ0.CFG line " + std::to_string(number) + ": list " + k.list +
                                  " is not a plain name.");
                continue;
            }
            std::getline(in, k.title);
            k.title.erase(0, k.title.find_first_not_of(' '));
            k.key = upperCased(k.key);
            kinds.push_back(k);
        }
        if (!kinds.empty()) return kinds;
    }
    return {{"SLD", {"*.SOL"}, "SOL.LST", "Soil profiles"},
            {"CRD", {"*.CUL", "*.ECO", "*.SPE"}, "", "Genotype files"},
            {"PSD", {"*.PST"}, "", "Pests"},
            {"CDD", {"*.CDE"}, "", "Code catalogues"},
            {"BGD", {"*.LST"}, "", "Background files"}};
}

// A row of a kind's list: a file with its title line, or a soil profile.
struct Item {
    std::string file;
    std::string text;                // what the row shows after the name
    fieldtools::SoilProfile profile;  // for a soil file's profile
    bool soil = false;
};

// The first line of a file that is no comment or blank line.
std::string titleOf(const fs::path& path) {
    const auto lines = dos::readTextLines(path);
    if (!lines) return "(cannot be read)";
    for (const std::string& l : *lines) {
        if (l.find_first_not_of(' ') == std::string::npos || l[0] == '!') continue;
        return l;
    }
    return "";
}

class GeneralManager {
  public:
    GeneralManager(Frame& f, Database& db) : f_(f), db_(db), kinds_(fileKinds(refused_)) {
        db_.run(
            "CREATE TABLE IF NOT EXISTS naj_files (kind TEXT, dir TEXT, file TEXT, item TEXT, title TEXT, "
            "first_seen TEXT, PRIMARY KEY (kind, dir, file, item))");
    }

    int run() {
        for (const std::string& why : refused_) f_.message(why);
        // The kinds menu, the kind of the current directory first in view.
        std::error_code ec;
        const fs::path here = fs::weakly_canonical(fs::current_path(), ec);
        for (size_t i = 0; i < kinds_.size(); ++i) {
            const auto dir = directoryOf(kinds_[i]);
            if (dir && fs::weakly_canonical(dir->second, ec) == here) {
                f_.current = static_cast<int>(i);
                break;
            }
        }
        for (;;) {
            menu();
            const int c = commandOf(f_.next());
            if (c == code::Esc) return 0;
            if (c == code::Enter && !kinds_.empty()) {
                const int back = f_.current;
                files(kinds_[static_cast<size_t>(back)]);
                f_.current = back;
                f_.top = 0;
            }
        }
    }

  private:
    // The directory of a kind's key: its DOS name and host path.
    std::optional<std::pair<std::string, fs::path>> directoryOf(const FileKind& k) {
        const auto r = profileRecord(k.key);
        if (!r) return std::nullopt;
        return std::make_pair(r->directory, dos::findExisting(r->directory).value_or(dos::toHost(r->directory)));
    }

    void menu() {
        f_.title = "GENERAL DATA MANAGER";
        f_.directory.clear();
        f_.header = "KIND                                          KEY  DIRECTORY";
        f_.hints = {{"Enter List the files", 2, 21, code::Enter}, {"Esc Quit", 26, 21, code::Esc},
                    {"Arrows move; a click makes a row current", 2, 22, 0}};
        f_.rows.clear();
        for (const FileKind& k : kinds_) {
            const auto dir = directoryOf(k);
            char line[160];
            std::snprintf(line, sizeof line, "%-45.45s %-4s %s", k.title.c_str(), k.key.c_str(),
                          dir ? dir->first.c_str() : "(not in VORTAPRO.FLE)");
            f_.rows.emplace_back(line);
        }
        f_.describe = [this](int i) {
            const FileKind& k = kinds_[static_cast<size_t>(i)];
            std::string masks;
            for (const std::string& m : k.masks) masks += (masks.empty() ? "" : " ") + m;
            return masks + (k.list.empty() ? "" : "   list " + k.list);
        };
    }

    std::vector<Item> scan(const FileKind& k, const fs::path& dir, const std::string& dosDir) {
        std::vector<Item> items;
        const std::string day = today();
        db_.run("BEGIN");
        for (const std::string& name : filesMatching(dir, k.masks)) {
            if (endsWithSol(name)) {
                for (const fieldtools::SoilProfile& p : fieldtools::soilProfiles((dir / name).string(), upperCased(name))) {
                    Item it{name, {}, p, true};
                    char line[160];
                    std::snprintf(line, sizeof line, "%-10s  %-6s %5s  %s", p.id.c_str(), p.texture.c_str(),
                                  p.depth.c_str(), p.description.c_str());
                    it.text = line;
                    items.push_back(it);
                }
                continue;
            }
            items.push_back({name, titleOf(dir / name), {}, false});
        }
        for (const Item& it : items) {
            db_.run(
                "INSERT INTO naj_files (kind, dir, file, item, title, first_seen) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
                "ON CONFLICT (kind, dir, file, item) DO UPDATE SET title = ?5",
                {k.key, dosDir, upperCased(it.file), it.profile.id, it.text, day});
        }
        db_.run("COMMIT");
        return items;
    }

    void files(const FileKind& k) {
        const auto dir = directoryOf(k);
        if (!dir) {
            f_.message("Profile key " + k.key + " is not in VORTAPRO.FLE beside the program.");
            return;
        }
        std::vector<Item> items = scan(k, dir->second, dir->first);
        f_.current = f_.top = 0;
        for (;;) {
            f_.title = "GENERAL DATA MANAGER - " + upperCased(k.title);
            f_.directory = dir->first + "   (" + k.key + ")";
            const bool soil = std::any_of(items.begin(), items.end(), [](const Item& i) { return i.soil; });
            f_.header = soil ? "FILE          ID_SOIL     SLTX    SLDP  DESCRIPTION" : "FILE          TITLE";
            f_.hints = {{"Enter Edit", 2, 21, code::Enter},
                        {k.list.empty() ? "" : "F2 Write " + k.list, 15, 21, k.list.empty() ? int16_t{0} : code::F2},
                        {"R Rescan", 36, 21, 'R'},
                        {"Esc Kinds", 47, 21, code::Esc},
                        kMoveHint};
            f_.rows.clear();
            for (const Item& it : items) {
                char line[200];
                std::snprintf(line, sizeof line, "%-12s  %s", it.file.c_str(), it.text.c_str());
                f_.rows.emplace_back(line);
            }
            f_.describe = [&items, &dir](int i) { return dir->first + items[static_cast<size_t>(i)].file; };
            const int c = commandOf(f_.next());
            if (c == code::Esc) {
                f_.describe = nullptr;  // it looks at this list
                return;
            }
            if (c == code::Enter && !items.empty()) {
                f_.edit(dir->first + items[static_cast<size_t>(f_.current)].file);
                items = scan(k, dir->second, dir->first);
            } else if (c == 'R') {
                items = scan(k, dir->second, dir->first);
            } else if (c == kF2 && !k.list.empty()) {
                writeList(k, *dir, items);
            }
        }
    }

    // The kind's list file: SOL.LST in its own layout, any other list a
    // line per file, its name in 12 columns and its title.
    void writeList(const FileKind& k, const std::pair<std::string, fs::path>& dir, const std::vector<Item>& items) {
        std::vector<std::string> lines;
        if (upperCased(k.list) == "SOL.LST") {
            std::vector<fieldtools::SoilProfile> profiles;
            for (const Item& it : items) {
                if (it.soil) profiles.push_back(it.profile);
            }
            lines = fieldtools::solLstLines(profiles);
        } else {
            lines = {"*" + upperCased(k.title), "", "@FILENAME    TITLE"};
            for (const Item& it : items) {
                char line[200];
                std::snprintf(line, sizeof line, "%-12s %s", upperCased(it.file).c_str(), it.text.c_str());
                lines.emplace_back(line);
            }
        }
        if (writeListFile(f_, dir.first + k.list, lines)) {
            f_.message(upperCased(k.list) + " written in " + dir.first + ": " + std::to_string(lines.size() - 3) +
                       " lines.");
        }
    }

    Frame& f_;
    Database& db_;
    std::vector<std::string> refused_;  // lines of NAJ0.CFG refused, said at the start
    std::vector<FileKind> kinds_;
};

}  // namespace

int runNaj(screen::Screen& s) {
    Library lib(s);
    Frame f(s, lib, "GENERAL DATA MANAGER");
    std::string notice;
    Database db(notice);
    GeneralManager m(f, db);
    if (!notice.empty()) f.message(notice);
    return m.run();
}

}  // namespace datamgr
