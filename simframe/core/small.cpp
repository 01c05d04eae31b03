/*
 * Holds the text and table helpers, which keep no state between calls. The parser works on a
 * padded copy of its text, and the interpolation picks one table interval and follows its straight
 * line.
 */
#include "simframe/core/small.hpp"

#include <cmath>

#include "fortio/fortio.hpp"

namespace simframe {

char UPCHAR(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

void upcase(std::string& text) {
    for (char& c : text) c = UPCHAR(c);
}

void TXTNUM(std::string& text, float& value, float& flag) {
    // The copy is taken first because the caller's text is blanked before parsing starts.
    const std::string answer = fortio::padTo(text, 80);
    text.assign(80, ' ');
    flag = -1.0f;
    value = 0.0f;
    if (answer.find_first_not_of(' ') == std::string::npos) {
        flag = 1.0f;
        return;
    }
    float sign = 1.0f;
    // Held in double so that a long run of digits only makes the number
    // large (out of any answer's range) instead of overflowing.
    double whole = 0;
    float fraction = 0.0f;
    int32_t decimals = 0;
    bool point = false;
    bool seen = false;
    for (char c : answer) {
        // Blanks are skipped even between digits, so "1 2" reads as 12.
        if (c == ' ') continue;
        if (c >= '0' && c <= '9') {
            const int32_t d = c - '0';
            if (!point) {
                whole = whole * 10 + d;
            } else {
                ++decimals;
                fraction += static_cast<float>(d) / std::pow(10.0f, static_cast<float>(decimals));
            }
        } else if (c == '+' || c == '-') {
            // A sign counts only as the first character that is not a blank; "1-2" stops here with
            // value 1 and flag +1.
            if (seen || point) {
                flag = 1.0f;
                return;
            }
            sign = c == '-' ? -1.0f : 1.0f;
        } else if (c == '.') {
            if (point) {
                flag = 1.0f;
                return;
            }
            point = true;
        } else {
            flag = 1.0f;
            return;
        }
        seen = true;
        value = sign * static_cast<float>(whole) + sign * fraction;
    }
}

float TABINT(std::span<const float> y, std::span<const float> x, float xv, int32_t n) {
    // Starting from n keeps the last interval for an xv beyond the table, and starting the loop at
    // 2 keeps the first for an xv below it. The table needs at least two points. With x = 0, 10,
    // 20 and y = 0, 5, 25, xv = 15 gives 5 + 20 * 5 / 10 = 15, and xv = 30 gives 45.
    int32_t j = n;
    for (int32_t i = 2; i <= n; ++i) {
        if (x[i - 1] >= xv) {
            j = i;
            break;
        }
    }
    return y[j - 2] + (y[j - 1] - y[j - 2]) * (xv - x[j - 2]) / (x[j - 1] - x[j - 2]);
}

void CLRSCR(std::ostream& out) {
    // The DOS console's erase-display also put the cursor home; a Linux
    // terminal's does not, so the home sequence follows it.
    out << " \x1b[2J\x1b[H\n\n\n\n\n\n\n" << std::flush;
}

void CLRHOM(std::ostream& out) {
    out << " \x1b[2J\n \x1b[0;0H\n" << std::flush;
}

void CURSET(std::string_view row, std::ostream& out) {
    out << " \x1b[" << fortio::padTo(row, 2) << ";0H\n" << std::flush;
}

std::string rtrim(std::string_view text) {
    const size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

}  // namespace simframe
