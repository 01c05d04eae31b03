// The small text routines of the experiment editor.  Each works on the
// caller's text in place where its comment says so and on nothing else.
#pragma once

#include <string>
#include <string_view>

#include "expedit/core/text.hpp"

namespace expedit {

// Cuts the text at its last line feed (and a carriage return just before
// it, the rest of a DOS line end), then cuts trailing blanks.  In place.
void trim(std::string& text);
// Removes leading blanks, shifting the text left.  In place.
void ltrim(std::string& text);
// Puts at most `length` characters of `source` from position `start`
// (0-based) into `target`, stopping early at the end of the source or at a
// line feed.  A start past the end gives an empty target.
void substr(std::string_view source, int start, int length, std::string& target);
// Trims the text in place; 1 when it is then empty, else 0.
int blankStr(std::string& text);
// True when the text holds nothing but blanks (or nothing).
bool isBlank(std::string_view text);
// The text without its leading and trailing blanks.
std::string_view stripBlanks(std::string_view text);
// The number that a text of 1 to `maxDigits` digits stands for, blanks
// around them allowed; -1 for any other text.
int digitsValue(std::string_view text, std::size_t maxDigits);

// A number typed into a form, read as the standard conversions read it:
// the number its text begins with (blanks before it skipped), 0 for a text
// that does not begin with one ("abc" reads as 0, "12abc" as 12).
double formNumber(std::string_view text);
// The same for whole numbers ("4.5" reads as 4); values beyond the range of
// a long are clamped to it.
long formInteger(std::string_view text);

template <std::size_t N>
void trim(Text<N>& text) {
    std::string s = text.str();
    trim(s);
    text = s;
}
template <std::size_t N>
void ltrim(Text<N>& text) {
    std::string s = text.str();
    ltrim(s);
    text = s;
}
template <std::size_t N>
void substr(std::string_view source, int start, int length, Text<N>& target) {
    std::string s;
    substr(source, start, length, s);
    target = s;
}
template <std::size_t N>
int blankStr(Text<N>& text) {
    trim(text);
    return text.empty() ? 1 : 0;
}

}  // namespace expedit
