// Small routines every simulation program links: upper-casing one
// character, the number parser of typed answers, linear table
// interpolation, and the console's screen control sequences.
#pragma once

#include <cstdint>
#include <iostream>
#include <span>
#include <string>
#include <string_view>

namespace simframe {

// The character upper-cased when it is 'a' to 'z'.
char UPCHAR(char c);
// Upper-cases every 'a'-'z' of a text in place.
void upcase(std::string& text);

// Reads a typed answer as a number.  flag is -1.0 when a number was read and
// +1.0 when the text was blank or not a number (value then holds what was
// read before the offending character).  The text is blanked (80 blanks)
// in both cases.
void TXTNUM(std::string& text, float& value, float& flag);

// Linear interpolation in the table (x[i], y[i]), i < n, x ascending; values
// outside the table are extrapolated along the first or last interval.
float TABINT(std::span<const float> y, std::span<const float> x, float xv, int32_t n);

// Screen control with ANSI escape sequences, one line each starting with a
// blank: clear and move down six lines; clear and home; cursor to a row.
void CLRSCR(std::ostream& out = std::cout);
void CLRHOM(std::ostream& out = std::cout);
void CURSET(std::string_view row, std::ostream& out = std::cout);

// The text without its trailing blanks (fixed-width fields are held padded).
std::string rtrim(std::string_view text);

}  // namespace simframe
