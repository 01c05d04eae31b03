// Code lists and the crop table of the input module, and the check that a
// code from a data file may become part of a file name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace input {

// True when `code` is one of the codes of `list`, a text of codes of the
// code's length written one after the other ("SBPNBN" holds SB, PN and BN).
// Only whole codes count: "BP" is not in "SBPNBN".
bool inCodeList(std::string_view list, std::string_view code);

// One row of the crop table: the crop number and the crop's name.
struct CropEntry {
    int32_t number = 0;
    std::string name;  // 10 characters at most
};
// The row of a two-letter crop code; nullopt for a code the table lacks.
std::optional<CropEntry> cropEntry(std::string_view CROP);

// True when a code read from a data file can become part of a file name
// without reaching another directory: it holds no path separator, drive
// colon, point (so no "..") and no control character.
bool isPlainCode(std::string_view code);

}  // namespace input
