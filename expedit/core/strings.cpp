/*
 * Trims, cuts and converts short texts. A blank here is the space character alone, so a tab counts
 * as text. The numeric routines differ in strictness: digitsValue rejects a text with anything but
 * digits, while the form routines take whatever number it begins with.
 */
#include "expedit/core/strings.hpp"

#include <cstdlib>

namespace expedit {

void trim(std::string& text) {
    const auto lf = text.rfind('\n');
    if (lf != std::string::npos) {
        text.erase(lf);
        if (!text.empty() && text.back() == '\r') text.pop_back();
    }
    const auto last = text.find_last_not_of(' ');
    // An all-blank text has no last character to keep and is erased whole.
    text.erase(last == std::string::npos ? 0 : last + 1);
}

void ltrim(std::string& text) {
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
}

void substr(std::string_view source, int start, int length, std::string& target) {
    target.clear();
    if (start < 0 || length <= 0 || static_cast<std::size_t>(start) >= source.size()) return;
    source = source.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    // Without a line feed find gives npos, which keeps the whole piece.
    target.assign(source.substr(0, source.find('\n')));
}

int blankStr(std::string& text) {
    trim(text);
    return text.empty() ? 1 : 0;
}

bool isBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string_view stripBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int digitsValue(std::string_view text, std::size_t maxDigits) {
    text = stripBlanks(text);
    // The length limit also guards the sum below: with maxDigits up to 9 the value fits an int.
    if (text.empty() || text.size() > maxDigits) return -1;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

double formNumber(std::string_view text) {
    // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
    const std::string s(text);
    return std::strtod(s.c_str(), nullptr);
}

long formInteger(std::string_view text) {
    const std::string s(text);
    return std::strtol(s.c_str(), nullptr, 10);
}

}  // namespace expedit
