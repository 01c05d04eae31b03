/*
 * Turns the lines of an abbreviation file into a sorted table for the variable pick list.
 * LoadAbbreviations locates the file and passes its lines through ParseAbbrevLine, or falls back
 * to the built-in set when the file is missing or unreadable. The table's loaded flag makes later
 * loads do nothing until FreeAbbreviations clears it.
 */
#include "kebplot_abbrev.hpp"

#include <algorithm>

#include "dos/dos.hpp"
#include "kebplot_kit.hpp"
#include "kebplot_lib.hpp"

namespace kebplot {

// Columns count from the first character left after trimming, so an indented line parses like one
// that is not. "CDAY Days after sowing" gives the abbreviation "CDAY" and, from columns 5-21, the
// label "Days after sowin".
std::optional<TAbbrevEntry> ParseAbbrevLine(std::string_view line) {
    const std::string t = Trim(line.substr(0, 255));
    if (t.empty() || t[0] == '*' || t[0] == '!' || t[0] == '@') return std::nullopt;
    TAbbrevEntry e;
    e.abbreviation = Trim(SafeCopy(t, 1, 5)).substr(0, 12);
    e.label = Trim(SafeCopy(t, 5, 17)).substr(0, 16);
    e.description = Trim(SafeCopy(t, 22, 255)).substr(0, 30);
    return e;
}

std::vector<TAbbrevEntry> BuiltInAbbreviations() {
    static const std::pair<const char*, const char*> kSet[] = {
        {"Days after sowing (DAS)", "CDAY"},
        {"Date", "DATE"},
        {"Daily incident radiation", "SRAD"},
        {"Daily mean temperature", "TMED"},
        {"Daily mean vapour pressure", "MVPD"},
        {"Daily rainfall", "RAIN"},
        {"Growth stage", "GSTG"},
        {"Crop growth rate", "CGRD"},
        {"Total biomass", "TWAD"},
        {"Leaf weight", "LWAD"},
        {"Stem weight", "SWAD"},
        {"Root weight", "RWAD"},
        {"Yield", "EWAD"},
        {"Leaf area index", "LAID"},
        {"Total root length", "TRLD"},
    };
    std::vector<TAbbrevEntry> out;
    // The label is the description cut to 16 characters: "Days after sowing (DAS)" becomes "Days
    // after sowin".
    for (const auto& [description, abbreviation] : kSet)
        out.push_back({description, std::string(description).substr(0, 16), abbreviation});
    return out;
}

namespace {

// The notice that the file is not present, until a key.
void notPresentNotice(std::string_view name) {
    const std::string first =
        "The variable abbreviation file " + std::string(name) + " is not present";
    const std::string second = "Limited default abbreviation set will be used";
    const int w = static_cast<int>(std::max(first.size(), second.size()));
    // The window is centred near column 38. With GRAPH.ABV the first line has 55 characters, so
    // the window runs from column 11 to column 70.
    const WindowGuard window(38 - w / 2, 10, 38 - w / 2 + w + 4, 14,
                             gColour ? colour::White : colour::Black,
                             gColour ? colour::Red : colour::LightGrey, 1, "");
    CentredLine(11, first);
    CentredLine(13, second);
    KeyLine("Press any key to continue");
    KitScreen().readKey();
}

void builtIn(AbbrevTable& table) {
    if (MemoryCheck(15 * 61)) table.entries = BuiltInAbbreviations();
}

}  // namespace

void LoadAbbreviations(AbbrevTable& table, std::string_view fileName) {
    if (table.loaded) return;
    table.loaded = true;
    table.entries.clear();
    std::string name = Trim(fileName);
    // A true result of LocateFile means not found. The notice below shows the caller's name,
    // because the call may change this copy.
    const bool missing = name.empty() || LocateFile(name);
    if (missing) {
        notPresentNotice(Trim(fileName));
        builtIn(table);
    } else {
        const auto host = dos::findExisting(name);
        const auto lines = host ? dos::readTextLines(*host) : std::nullopt;
        if (!lines) {
            // Found but unreadable (a directory, no permission): the
            // program goes on with the built-in set.
            MessageBox("Cannot read " + name, false);
            builtIn(table);
        } else {
            size_t i = 0;
            bool stopped = false;
            for (; i < lines->size(); ++i) {
                const auto e = ParseAbbrevLine((*lines)[i]);
                if (!e) continue;
                // Tested only once a further entry has been parsed, so a file with exactly 250
                // entries gives no warning, and skipped lines do not count.
                if (static_cast<int>(table.entries.size()) >= kMaxAbbreviations ||
                    !MemoryCheck(61)) {
                    stopped = true;
                    break;
                }
                table.entries.push_back(*e);
            }
            if (stopped) MessageBox("WARNING: Not all variables have been read in", false);
        }
    }
    // Stable, so entries with the same abbreviation keep their file order. The built-in set is
    // sorted here too.
    std::stable_sort(table.entries.begin(), table.entries.end(),
                     [](const TAbbrevEntry& a, const TAbbrevEntry& b) {
                         return UpperCase(a.abbreviation) < UpperCase(b.abbreviation);
                     });
}

void FreeAbbreviations(AbbrevTable& table) {
    table.entries.clear();
    table.loaded = false;
}

}  // namespace kebplot
