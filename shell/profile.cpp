/*
 * Moves the profile table between memory and its text file. read_profile splits each line with
 * Words and lets readRecord overwrite the record its key names, so a key missing from the file
 * keeps what the table held. save_profile goes the other way: it trims the fields, settles the
 * file name and calls write_profile, which builds a complete new file and swaps it in by rename.
 * profile_path and profile_loaded link the two: reading sets both, and a failed save clears
 * profile_loaded so that the next save asks for a name.
 */
#include "shell/profile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <optional>
#include <vector>

#include "dos/dos.hpp"
#include "shell/wlib.hpp"

namespace shell {

namespace fs = std::filesystem;

// A key's position here is the index of its record in the table and the order of the lines
// written. Index 0 is special: builtin_profile, readRecord and formatRecord treat its drive as
// free text. Too few entries would still compile and leave empty keys at the end.
const std::array<std::string_view, pro::kRecords> kProfileKeys{
    "***", "DDB", "DTB", "DTE", "DTO", "DAT", "DPT", "DIM", "DTP", "DPF", "DFO", "DIS", "DDW", "DWG",
    "DWC", "DDS", "DTS", "DDG", "DCG", "DPM", "DDE", "MBA", "MMZ", "MML", "MRI", "MSG", "MWH", "MBN",
    "MSB", "MPN", "MCH", "MCS", "MPT", "MOT", "MFA", "MSC", "MTM", "MSU", "MG0", "MIO", "MLO", "MGR",
    "MTV", "ASP", "ASS", "ASA", "AGR", "AQS", "AQA", "ASX", "APS", "APV", "APM", "APA", "APJ", "APF",
    "APP", "APK", "TOE", "TOS", "TOM", "BGD", "CDD", "WED", "WGD", "CLD", "SLD", "CRD", "FID", "BAD",
    "MZD", "MLD", "RID", "SGD", "WHD", "BND", "SBD", "PND", "CHD", "CSD", "PTD", "SCD", "TMD", "SUD",
    "G0D", "OTD", "ASD", "AQD", "APD", "PSD", "ECD"};

// Searched by value, so the order is free. MFA is absent: its empty fields become "0" only when
// formatRecord finds something after them.
const std::array<std::string_view, pro::kCropModels> kCropModelKeys{
    "MBA", "MMZ", "MML", "MRI", "MSG", "MWH", "MBN", "MSB", "MPN",
    "MCH", "MCS", "MPT", "MSC", "MTM", "MSU", "MG0", "MOT"};

namespace {

// Colours of the dialogs: white on blue, the error boxes white on red.
constexpr int kWhite = 15, kBlue = 16, kRed = 64, kBlack = 0, kGreyBg = 112;

bool isCropModel(std::string_view key) {
    return std::find(kCropModelKeys.begin(), kCropModelKeys.end(), key) != kCropModelKeys.end();
}

bool blank(std::string_view s) {
    // An empty string has no such character either, so it counts as blank too.
    return s.find_first_not_of(' ') == std::string_view::npos;
}

// A field cut to its width less the terminator.
std::string cut(std::string_view text, size_t width) {
    // With kDrive = 3, "C:\X" is cut to "C:". The width must be at least 1, or the subtraction
    // wraps round and nothing is cut.
    return std::string(text.substr(0, std::min(text.size(), width - 1)));
}

// The drive of a keyed record: the other programs take it from columns 5-6
// and the path from column 8, so it is always a letter and a colon; a
// drive that starts with no letter is A:.
std::string driveOf(std::string_view word) {
    const char c = word.empty() ? ' ' : word.front();
    if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 'A')) + ":";
    if (c >= 'A' && c <= 'Z') return std::string(1, c) + ":";
    return "A:";
}

// The blank-separated words of a line, as strtok gives them.
class Words {
  public:
    // Keeps a view, not a copy, so the line must outlive the object and the words taken from it.
    explicit Words(std::string_view line) : line_(line) {}
    std::optional<std::string_view> next() {
        while (pos_ < line_.size() && line_[pos_] == ' ') ++pos_;
        // Blanks at the end of the line give no empty last word. Tabs are not separators and stay
        // part of a word.
        if (pos_ >= line_.size()) return std::nullopt;
        const size_t start = pos_;
        while (pos_ < line_.size() && line_[pos_] != ' ') ++pos_;
        return line_.substr(start, pos_ - start);
    }
    // What follows the blank that ended the last word.
    std::string_view rest() const { return pos_ + 1 < line_.size() ? line_.substr(pos_ + 1) : ""; }

  private:
    std::string_view line_;
    size_t pos_ = 0;
};

// Fills the record from left to right and stops at the first missing word, so a short line leaves
// the remaining fields as they were. In "DDB C: \VORTA35" only drive and path change.
void readRecord(profile_rec& rec, int index, std::string_view line) {
    Words words(line);
    words.next();  // the key
    const auto drive = words.next();
    if (!drive) return;
    // The header's second word is no drive, and driveOf would turn its "*" into "A:".
    rec.drive = index == 0 ? cut(*drive, pro::kDrive) : driveOf(*drive);
    const auto path = words.next();
    if (!path) return;
    rec.path = cut(*path, pro::kPath);
    struct Named {
        std::string* field;
        size_t width;
    };
    for (const Named& n : {Named{&rec.program, pro::kProgram}, Named{&rec.input_mod, pro::kModule},
                           Named{&rec.runtime_mod, pro::kModule}}) {
        const auto word = words.next();
        if (!word) return;
        *n.field = *word == "0" ? std::string() : cut(*word, n.width);
    }
    // Taken from the raw remainder, not with next(), so a blank mode letter is read as a blank.
    // Only one character is kept.
    if (const std::string_view rest = words.rest(); !rest.empty()) rec.file_type = cut(rest, pro::kFileType);
}

// The line of a record in the file.  An empty program or module with a
// field after it that is not blank is written as "0", so that reading the
// line back does not shift the later fields into its place.
std::string formatRecord(const profile_rec& r, int index, std::string_view lineEnd) {
    std::string mods[3] = {r.program, r.input_mod, r.runtime_mod};
    // Going forward, each test sees later fields that are not yet replaced. With an empty program,
    // an empty input_mod and "X" as runtime_mod, the line gets "0 0 X".
    for (int i = 0; i < 3; ++i) {
        bool later = !blank(r.file_type);
        for (int j = i + 1; j < 3; ++j) later = later || !blank(mods[j]);
        if (mods[i].empty() && later) mods[i] = "0";
    }
    // Puts the drive right in the written line alone; the record keeps its own text.
    const std::string drive = index == 0 ? r.drive : driveOf(r.drive);
    return r.key + " " + drive + " " + r.path + " " + mods[0] + " " + mods[1] + " " + mods[2] + " " + r.file_type +
           std::string(lineEnd);
}

// Writes all of `text`: 0, or the system's error code.
int writeAll(ssize_t (*call)(int, const void*, size_t), int fd, std::string_view text) {
    // A call may take just part of the text: if 50 of 80 bytes go out, the next pass sends the
    // other 30.
    while (!text.empty()) {
        const ssize_t n = call(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            // An errno of 0 would read as success to the caller, so EIO stands in for it.
            return errno ? errno : EIO;
        }
        if (n == 0) return ENOSPC;  // a disk that takes nothing more is full
        text.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

mode_t newFileMode(const fs::path& old) {
    struct stat st {};
    // An existing file passes its permission bits on to its replacement.
    if (::stat(old.c_str(), &st) == 0) return st.st_mode & 07777;
    // The mask can be read only by setting it, so it is put back at once. It belongs to the whole
    // process: a file made by another thread in between would get no mask. With mask 022 a new
    // file gets 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

profile_table builtin_profile() {
    profile_table t;
    for (int i = 0; i < pro::kRecords; ++i) {
        t[static_cast<size_t>(i)] = profile_rec{std::string(kProfileKeys[static_cast<size_t>(i)]), "A:", "\\", "", "  ",
                                                "  ", " "};
    }
    // When the file is read back, the words of this heading spread over path, program and the two
    // modules, and formatRecord joins them in the same order.
    t[0].drive = "* ";
    t[0].path = "VORTA PROFILE * ***";
    return t;
}

int profile_index(std::string_view key) {
    const auto at = std::find(kProfileKeys.begin(), kProfileKeys.end(), key);
    return at == kProfileKeys.end() ? -1 : static_cast<int>(at - kProfileKeys.begin());
}

void trim_field(std::string& field) {
    const size_t first = field.find_first_not_of(' ');
    if (first == std::string::npos) {
        field.clear();
        return;
    }
    // The tail goes first, because cutting it does not move the start that `first` points to.
    field.erase(field.find_last_not_of(' ') + 1);
    field.erase(0, first);
}

std::string profile_path(const fs::path& dir) {
    const fs::path given = dir / "VORTAPRO.FLE";
    const auto found = dos::findExisting(given.string());
    return dos::toDos(found ? *found : given);
}

std::string profile_path() {
    return profile_path(dos::programDir());
}

std::string backup_name(std::string_view fileName) {
    const size_t slash = fileName.find_last_of("\\/");
    const size_t base = slash == std::string_view::npos ? 0 : slash + 1;
    // The search begins after the last slash, so a directory named "A.FLE" is not cut. It is
    // case-sensitive and takes the first match: "MY.FLE.OLD" gives "MY.BAK".
    if (const size_t fle = fileName.find(".FLE", base); fle != std::string_view::npos) {
        return std::string(fileName.substr(0, fle)) + ".BAK";
    }
    const size_t dot = fileName.find_last_of('.');
    // The dot must lie in the file name itself: in "C:\V.1\PRO" it is at 4 and the name starts at
    // 7, so ".BAK" is appended.
    if (dot != std::string_view::npos && dot >= base) return std::string(fileName.substr(0, dot)) + ".BAK";
    return std::string(fileName) + ".BAK";
}

std::string save_error_cause(int error, int handle) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY: return "Error: File is read-only or locked against writing.";
        case EBADF: return "Error: Invalid file handle( " + std::to_string(handle) + " ) . Internal program error.";
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return "Error: Not enough space left on drive.";
        default: return "Error: Unknown error while writing to disk.";
    }
}

int Profile::read_profile(std::string_view fileName) {
    profile_loaded = true;
    // Set even when the read fails, so that SAVE has a name to offer.
    profile_path = std::string(fileName);
    const auto host = dos::findExisting(fileName);
    std::error_code ec;
    const auto lines = host && fs::is_regular_file(*host, ec) ? dos::readProfileLines(*host) : std::nullopt;
    if (!lines) {
        profile_loaded = false;
        return -1;
    }
    // Works on a copy because the line may be shortened. If a key occurs twice, the later line
    // overwrites the fields it gives.
    for (std::string line : *lines) {
        if (line.size() > pro::kLineKept) line.resize(pro::kLineKept);
        const auto key = Words(line).next();
        if (!key) continue;
        // Up to four characters are compared, one more than a key has, so a longer word such as
        // "DDBX" matches nothing instead of passing for "DDB".
        const int index = profile_index(key->substr(0, pro::kKey));
        if (index < 0) continue;
        readRecord(table[static_cast<size_t>(index)], index, line);
    }
    return 1;
}

int Profile::find_key(std::string_view key, Windows* box) const {
    const int index = profile_index(key);
    if (index < 0 && box) {
        box->message_box(kWhite, kRed, "DEBUG", "PRESS ANY KEY", {std::string(key) + " did not match any item "});
    }
    return index;
}

void Profile::trim_fields() {
    for (profile_rec& r : table) {
        for (std::string* f : {&r.path, &r.program, &r.input_mod, &r.runtime_mod}) trim_field(*f);
    }
}

int Profile::write_profile(std::string_view fileName, Windows* box) {
    const fs::path host = dos::resolveForWrite(fileName);
    if (host.empty() || !host.has_filename()) return -1;
    const fs::path dir = host.parent_path().empty() ? fs::path(".") : host.parent_path();
    std::error_code ec;
    const bool hadFile = fs::is_regular_file(host, ec);

    // The temporary file lies in the target's directory because rename cannot cross file systems.
    // mkstemp fills in the X's in place and creates the file for its owner alone, hence the fchmod
    // below.
    std::string temp = (dir / ("." + host.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return -1;  // the file cannot be created
    ::fchmod(fd, newFileMode(host));
    const auto call = write_call ? write_call : &::write;

    // The table, then the old file's lines of other keys, comments and blanks.
    bool crlf = false;
    // Read before the renames, while the old file still has its name; this also settles the line
    // ending of the records written next.
    const auto oldLines = hadFile ? dos::readProfileLines(host, &crlf) : std::nullopt;
    const std::string_view lineEnd = crlf ? "\r\n" : "\n";
    int error = 0;
    for (int i = 0; i < pro::kRecords && error == 0; ++i) {
        profile_rec& r = table[static_cast<size_t>(i)];
        if (isCropModel(r.key)) {
            for (std::string* f : {&r.program, &r.input_mod, &r.runtime_mod}) {
                // The "0" is stored in the table itself, not just in the line, so the caller's
                // records change. Fields holding blanks are not empty here, which is why
                // save_profile trims first.
                if (f->empty()) *f = "0";
            }
        }
        error = writeAll(call, fd, formatRecord(r, i, lineEnd));
    }
    if (oldLines) {
        for (size_t i = 0; error == 0 && i < oldLines->size(); ++i) {
            const std::string& line = (*oldLines)[i];
            if (profile_index(std::string_view(line).substr(0, 3)) >= 0) continue;
            error = writeAll(call, fd, line + std::string(lineEnd));
        }
    }
    // EINVAL means that the descriptor cannot be synchronised, which is no write error.
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
    // Closed after a failure as well, but the first error is the one kept for the message.
    if (::close(fd) != 0 && error == 0) error = errno;

    // Only a complete file replaces the old one, which becomes the backup.
    const fs::path backup = dos::resolveForWrite(backup_name(fileName));
    bool placed = false;
    if (error == 0) {
        // A name that already ends in ".BAK" is its own backup name; the new file then replaces it
        // directly.
        const bool keepBackup = hadFile && backup != host;
        if (keepBackup && ::rename(host.c_str(), backup.c_str()) != 0) {
            error = errno;
        } else if (::rename(temp.c_str(), host.c_str()) != 0) {
            // Saved before the old file gets its name back, since that rename may change errno.
            error = errno;
            if (keepBackup) ::rename(backup.c_str(), host.c_str());
        } else {
            placed = true;
        }
    }
    if (placed) return 1;
    ::unlink(temp.c_str());
    // The descriptor is closed by now and serves just as a number in the message.
    if (box) box->message_box(kWhite, kRed, "File Save", "Press any key to continue", {save_error_cause(error, fd)});
    return -1;
}

void Profile::save_profile(Windows& w) {
    trim_fields();
    const int oldFg = w.W_GETFG(), oldBg = w.W_GETBG();
    w.W_FGCOLOR(kWhite);
    w.W_BGCOLOR(kBlue);
    const int number = w.W_DEF(70, 9, true);
    w.W_OPEN(number, 5, 8, true, kWhite | kBlue, 1, kWhite, kBlue);
    const auto centred = [&w](int row, std::string_view text) {
        // 68 is the 70-column window less its borders. The 32-character heading below starts at
        // column (68 - 32) / 2 = 18.
        text = text.substr(0, std::min<size_t>(text.size(), 68));
        w.W_PRTXY((68 - static_cast<int>(text.size())) / 2, row, text);
    };
    centred(1, "Save the set up information to: ");

    // The user edits a copy, so leaving with Esc keeps profile_path unchanged.
    std::string name = profile_path;
    bool go = true;
    if (profile_loaded) {
        centred(3, name);
    } else {
        centred(6, "<ESC> to abort save.");
        const int key = w.W_INPUT(4, 3, 60, "", name, std::string(60, 'X'), kBlack, kGreyBg, false, false);
        trim_field(name);
        go = key != wkey::Esc;
        if (go) profile_path = name;
    }
    if (go && write_profile(name, &w) == -1) {
        // Makes the next SAVE ask for a name. Nothing but read_profile sets the flag again, so a
        // successful save under a typed name does not stop the asking.
        profile_loaded = false;
        w.message_box(kWhite, kRed, "FILE SAVE ERROR", "Press any key to continue",
                      {"Unable to save setup information to file due", "to write error. Please re-enter file name.  "});
    }
    w.W_REMOVE();
    w.W_FGCOLOR(oldFg);
    w.W_BGCOLOR(oldBg);
}

}  // namespace shell
