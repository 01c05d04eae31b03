/*
 * Offers the codes of catalogue and list files in a pick dialog and returns the line the user
 * chose. Each help function opens its file through Lookup, which finds it by a profile key, turns
 * its lines into display texts and hands them to pick; the three sectioned catalogues share
 * section and catalogueEntries for this. An empty result covers a missing file, a cancelled dialog
 * and lack of memory alike. The chosen text is the whole displayed line, so a caller that needs
 * just the code has to cut it off.
 */
#include "expedit/core/lookups.hpp"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>

#include "dos/dos.hpp"
#include "expedit/core/frame.hpp"
#include "expedit/core/listdialog.hpp"
#include "expedit/core/profile.hpp"
#include "expedit/core/strings.hpp"

namespace expedit {

using namespace tv;

namespace {

constexpr std::size_t kLineWidth = 131;

std::string upper(std::string s) {
    // toupper is undefined for negative values, so each character goes through unsigned char
    // first.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A file of the directory of a profile key (the current directory first).
class Lookup {
  public:
    Lookup(std::string name, std::string_view key) {
        getVortaFile(editorProfilePlaces(), name, key);
        // When no file is found the stream is left closed, which opened() reports; the callers
        // test that before they read.
        if (const auto p = dos::findExisting(name)) in_.open(*p, std::ios::binary);
    }
    bool opened() const { return in_.is_open(); }
    // The next line, without its line end, at most 131 characters.
    bool next(std::string& line) {
        if (!std::getline(in_, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > kLineWidth) line.resize(kLineWidth);
        return true;
    }

  private:
    std::ifstream in_;
};

bool isDataLine(const std::string& line) {
    return !isBlank(line) && line[0] != '!' && line[0] != '*' && line[0] != '@';
}

std::string cut(std::string s) {
    trim(s);
    return s;
}

// Shows the list, centred, with OK and Cancel; the focused line unless
// cancelled.  The dialog is gone when this returns.
std::optional<std::string> pick(TUnsortedStringCollection& list, const TRect& bounds, const std::string& title,
                                const char* outOfMemory) {
    BoxReporter rep;
    TListDialog* d = nullptr;
    try {
        // The dialog works on the caller's list without copying it here, so the list must live
        // until the dialog is destroyed below.
        d = new TListDialog(bounds, &list, title, listModes::okCancel, true);
    } catch (const std::bad_alloc&) {
        rep.error(outOfMemory);
        return std::nullopt;
    }
    if (!TProgram::application->validView(d)) {
        rep.error(outOfMemory);
        return std::nullopt;
    }
    const uint16_t r = TProgram::deskTop->execView(d);
    std::optional<std::string> chosen;
    // The text is copied out while the dialog still exists. Over an empty list there is no
    // listBox, and nothing is chosen whatever command ended the dialog.
    if (r != cmCancel && d->listBox) chosen = d->focusedLine();
    TObject::destroy(d);
    return chosen;
}

// The section lookup of the three catalogues.
std::optional<std::string> section(const char* file, const char* missing, const std::string& key,
                                   const std::string& title, std::size_t width, int right, const char* outOfMemory) {
    const auto entries = catalogueEntries(file, key, width);
    if (!entries) {
        BoxReporter().error(missing);
        return std::nullopt;
    }
    // A key without a section gives no message, unlike a file that does not open.
    if (!entries->found) return std::nullopt;
    TUnsortedStringCollection list(5, 5);
    for (const std::string& e : entries->lines) list.insert(e);
    return pick(list, TRect(2, 2, right, 15), title, outOfMemory);
}

}  // namespace

// Nullopt means that the file did not open; a result with `found` false means that it was read to
// its end without a matching title.
std::optional<CatalogueSection> catalogueEntries(const std::string& file, const std::string& key, std::size_t width) {
    Lookup in(file, "CDD");
    if (!in.opened()) return std::nullopt;
    CatalogueSection out;
    const std::string wanted = upper(key);
    std::string line;
    // `found` is tested before next(), so the line after the matching title is not lost to this
    // loop.
    while (!out.found && in.next(line)) {
        // The key may stand anywhere in a "*" line, in either case, and the first such line wins;
        // a short key can therefore match inside a longer word.
        out.found = !line.empty() && line[0] == '*' && upper(line).find(wanted) != std::string::npos;
    }
    if (!out.found) return out;
    // A blank line or the end of the file closes the section. Another "*" line does not: it is
    // skipped like the comments and column headers.
    while (in.next(line) && !isBlank(line)) {
        if (line[0] == '!' || line[0] == '*' || line[0] == '@') continue;
        out.lines.push_back(cut(line.substr(0, width)));
    }
    return out;
}

std::optional<std::string> showHelp(std::string& key, const std::string& title) {
    if (blankStr(key)) {
        BoxReporter().error("Specified search key is blank.");
        return std::nullopt;
    }
    // The caller's own string is changed to upper case, and stays so even when nothing is chosen.
    key = upper(key);
    // Texts of 30 characters fit the list: the dialog runs from column 2 to 55 and is 53 wide,
    // which leaves 53 - 16 - 2 = 35 columns for the list box.
    return section("DETAIL.CDE", "Unable to open file: CODES.FLE.", key, title, 30, 55,
                   "Out of memory in showHelp()!");
}

std::optional<std::string> showGRHelp(const std::string& cropName, const std::string& title) {
    if (isBlank(cropName)) {
        BoxReporter().error("Crop name is blank.");
        return std::nullopt;
    }
    // The entries are longer here, 42 characters, and the dialog is widened with them: 65 columns
    // leave 47 for the list box.
    return section("GRSTAGE.CDE", "Unable to open file: GRSTAGES.FLE.", cropName, title, 42, 67,
                   "Out of memory in showGRHelp()!");
}

std::optional<std::string> showPestHelp(const std::string& key, const std::string& title) {
    if (isBlank(key)) {
        BoxReporter().error("sKey is blank.");
        return std::nullopt;
    }
    return section("PEST.CDE", "Unable to open file: PESTS.FLE.", key, title, 30, 55,
                   "Out of memory in showPestHelp()!");
}

std::optional<std::string> soilIdHelp() {
    Lookup in("SOIL.SOL", "SLD");
    if (!in.opened()) {
        BoxReporter().error("Unable to open SOIL.SOL.");
        return std::nullopt;
    }
    TUnsortedStringCollection list(5, 5);
    for (std::string line; in.next(line);) {
        // A soil starts with a "*" line holding its code and texture; the file's "*SOIL" title
        // begins the same way and has to be left out.
        if (line.empty() || line[0] != '*' || line.find("*SOIL") != std::string::npos) continue;
        std::string code, texture;
        substr(line, 1, 10, code);
        substr(line, 25, 5, texture);
        list.insert(cut(code + "   " + texture));
    }
    return pick(list, TRect(2, 2, 45, 15), "Soil IDs and Texture", "Out of memory in soilIdHelp()!");
}

std::optional<std::string> fldIdHelp() {
    Lookup in("FIELD.LST", "FID");
    if (!in.opened()) {
        BoxReporter().error("Unable to open FIELD.LST.");
        return std::nullopt;
    }
    TUnsortedStringCollection list(5, 5);
    for (std::string line; in.next(line);) {
        // The whole line is offered here, not columns cut from it.
        if (isDataLine(line)) list.insert(cut(line));
    }
    return pick(list, TRect(2, 2, 57, 15), "Field ID List", "Out of memory in fldIdHelp()!");
}

std::optional<std::string> wthIdHelp(char method, xTypes type) {
    // The method decides which profile directory is searched for WTH.LST. An unknown method only
    // warns, and the file type then picks the key.
    const char* key = nullptr;
    switch (method) {
        case 'G': key = "WGD"; break;
        case 'M': key = "WED"; break;
        case 'S':
        case 'W': key = "CLD"; break;
        default:
            messageBox("Weather method undefined, using default to find WTH.LST.", mfWarning | mfOKButton);
            key = type == xTypes::experiment ? "WED" : "CLD";
            break;
    }
    Lookup in("WTH.LST", key);
    if (!in.opened()) {
        BoxReporter().error("Unable to open WTH.LST.");
        return std::nullopt;
    }
    TUnsortedStringCollection list(5, 5);
    int previous = 0;
    for (std::string line; in.next(line);) {
        if (!isDataLine(line)) continue;
        // Row numbers take two columns up to 99, three after.
        const std::size_t width = previous <= 98 ? 2 : 3;
        std::string number, name, site;
        substr(line, 0, static_cast<int>(width), number);
        previous = std::atoi(number.c_str());
        substr(line, static_cast<int>(width) + 1, 8, name);
        substr(line, static_cast<int>(width) + 1 + 8 + 5, 26, site);
        list.insert(cut(name + " " + site));
    }
    return pick(list, TRect(2, 2, 57, 15), "Weather IDs and Sites", "Out of memory in wthIdHelp()!");
}

std::optional<std::string> genoIdHelp(const char* crop) {
    BoxReporter rep;
    if (!crop) {
        rep.error("Crop code not defined.");
        return std::nullopt;
    }
    const std::string code(crop);
    const ProfilePlaces places = editorProfilePlaces();
    std::string dir, program, input, runtime;
    // The crop's own record is tried first, under "M" and the crop code. A record that is there
    // with program "0" counts as not installed, and the fallback below is then not tried.
    bool installed = readPro(places, "M" + code, dir, &program, &input, &runtime) == 1;
    if (!installed) {
        // The record of another model program may serve when it runs this crop.
        installed = readPro(places, "MOT", dir, &program, &input, &runtime) == 1 && program != "0" &&
                    runtime.substr(0, 2) == code;
    }
    if (!installed || program == "0") {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s crop model not installed.", code.c_str());
        rep.error(buf);
        return std::nullopt;
    }
    std::string name = runtime.substr(0, 8);
    // The cultivar file is named after the model's run-time file, with the crop code in its first
    // two places: crop "SB" and run-time "ABCDE123.EXE" give "SBCDE123.CUL".
    if (name.size() >= 2) name.replace(0, 2, code.substr(0, 2));
    Lookup in(name + ".CUL", "CRD");
    if (!in.opened()) {
        rep.error("Unable to open cultivar file.");
        return std::nullopt;
    }
    TUnsortedStringCollection list(5, 5);
    for (std::string line; in.next(line);) {
        if (!isDataLine(line)) continue;
        std::string id, cname;
        // The first 6 characters are the ID and the 16 from offset 7 the name; the rest of the
        // line is not shown.
        substr(line, 0, 6, id);
        substr(line, 7, 16, cname);
        list.insert(cut(id + " " + cname));
    }
    return pick(list, TRect(2, 2, 52, 15), "Genotype IDs and Names", "Out of memory in inGenoHelp()!");
}

// Changes `code` to upper case in place, also when it is not in the table. The name returned is a
// string literal that the caller must not free, and null stands for an unlisted crop.
const char* code2Name(std::string& code) {
    static constexpr std::pair<const char*, const char*> kCrops[] = {
        {"Maize", "MZ"},  {"Wheat", "WH"},  {"Soybean", "SB"}, {"Peanut", "PN"},   {"Rice", "RI"},    {"Barley", "BA"},
        {"Aroid", "AR"},  {"Millet", "ML"}, {"Dry Bean", "BN"}, {"Sorghum", "SG"}, {"Cassava", "CS"}, {"Potato", "PT"},
    };
    code = upper(code);
    for (const auto& [name, c] : kCrops) {
        if (code == c) return name;
    }
    return nullptr;
}

}  // namespace expedit
