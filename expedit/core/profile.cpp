/*
 * Finds the data directory that belongs to a key. readPro settles on one profile file, walks its
 * lines until the first word matches, and builds a path ending in a backslash from fixed columns
 * and blank-separated words. getVortaFile puts that path in front of a file name that does not
 * exist as given. Nothing is cached, so each lookup reads the file again.
 */
#include "expedit/core/profile.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <sstream>
#include <vector>

#include "dos/dos.hpp"
#include "expedit/core/strings.hpp"

namespace expedit {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> openable(const fs::path& dir) {
    std::error_code ec;
    // The error_code form makes a missing directory count as false instead of throwing.
    if (fs::is_directory(dir, ec)) {
        if (const auto p = dos::findExisting((dir / "VORTAPRO.FLE").string())) return p;
    }
    return std::nullopt;
}

// The profile line's words from a position on, at most `n` of them.
std::vector<std::string> words(std::string_view text, std::size_t n) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    for (std::string w; out.size() < n && in >> w;) out.push_back(w);
    return out;
}

bool sameKey(std::string_view a, std::string_view b, bool caseBlind) {
    if (!caseBlind) return a == b;
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

ProfilePlaces editorProfilePlaces() {
    return {dos::programDir(), "\\VORTA35\\VORTAPRO.FLE"};
}

int readPro(const ProfilePlaces& places, std::string_view key, std::string& path,
            std::string* text1, std::string* text2, std::string* text3) {
    std::optional<fs::path> file = openable(places.ownDir);
    // The fallback is tried only when the first place has no file. A file found there that lacks
    // the key ends in 0 without a second search.
    if (!file && !places.fallback.empty()) file = dos::findExisting(places.fallback);
    if (!file) return 0;
    const auto lines = dos::readProfileLines(*file);
    if (!lines) return 0;
    for (std::string line : *lines) {
        if (line.size() > 127) line.resize(127);
        const auto w = words(line, 1);
        // Only the first three characters of the word count: a line starting "MZDX" answers to
        // "MZD", while a key longer than three never matches.
        if (w.empty() || !sameKey(w[0].substr(0, 3), key, places.caseBlindKey)) continue;
        std::string drive;
        // In "MZD C: \MAIZE RUN", positions 4 and 5 give "C:", and the text from 7 splits into
        // "\MAIZE" and "RUN", so the path becomes "C:\MAIZE\".
        substr(line, 4, 2, drive);
        // After the drive and one blank: the directory and the further words.
        const auto rest = line.size() > 7 ? std::string_view(line).substr(7) : std::string_view();
        const auto fields = words(rest, 4);
        std::string result = drive + (fields.empty() ? "" : fields[0]);
        trim(result);
        if (result.empty() || result.back() != '\\') result += '\\';
        path = result;
        std::string* texts[] = {text1, text2, text3};
        for (std::size_t i = 0; i < 3; ++i) {
            // A text without a matching word keeps its old value, so callers preset it.
            if (texts[i] && i + 1 < fields.size()) *texts[i] = fields[i + 1];
        }
        return 1;
    }
    return 0;
}

int getVortaFile(const ProfilePlaces& places, std::string& name, std::string_view key) {
    if (dos::fileExists(name)) return 1;
    std::string dir;
    if (!readPro(places, key, dir)) return 0;
    // The joined name is not looked up again: 1 means the key was found, not that the file exists.
    name = dir + name;
    return 1;
}

}  // namespace expedit
