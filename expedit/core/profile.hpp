// Data directories from the profile file VORTAPRO.FLE: its lines start with
// a 3-letter key, then the drive (columns 5-6), the directory and up to
// three further words.  The experiment editor and the soil profile builder
// look their directories up here.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace expedit {

// Where a program looks for the profile file: "VORTAPRO.FLE" in its own
// directory, then the fallback name (a DOS name; without a drive it is on
// the current drive; empty for none).  A program whose rule is to match
// the key without regard to case ("mzd" for MZD) sets caseBlindKey.
struct ProfilePlaces {
    std::filesystem::path ownDir;
    std::string fallback;
    bool caseBlindKey = false;
};

// The experiment editor's places: the running program's directory, then
// "\VORTA35\VORTAPRO.FLE".
ProfilePlaces editorProfilePlaces();

// Looks the key up (the first word of a line, at most 3 characters) and
// puts its drive and directory, ending in a backslash, into `path`; the
// further words of the line go into the texts given.  1 when found; 0 when
// no profile file opens or none of its lines has the key (`path` and the
// texts unchanged).
int readPro(const ProfilePlaces& places, std::string_view key, std::string& path,
            std::string* text1 = nullptr, std::string* text2 = nullptr,
            std::string* text3 = nullptr);

// Leaves `name` as it is and gives 1 when the file opens in the current
// directory; else puts the key's directory in front of it and gives
// readPro's result (0: the name stays as given).
int getVortaFile(const ProfilePlaces& places, std::string& name, std::string_view key);

}  // namespace expedit
