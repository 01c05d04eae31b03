// A text field of fixed capacity: at most N characters and a terminator, as
// the experiment records hold their codes, dates and names.  Assigning a
// longer text keeps its first N characters.  Only the characters up to the
// terminator count: what an in-place edit leaves behind the terminator is
// not part of the text, so two fields with equal texts compare equal.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace expedit {

template <std::size_t N>
class Text {
  public:
    static constexpr std::size_t capacity = N;

    Text() = default;
    Text(std::string_view s) { assign(s); }  // NOLINT: records are filled from plain texts
    Text(const std::string& s) { assign(s); }
    Text(const char* s) { assign(s ? std::string_view(s) : std::string_view()); }

    Text& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    Text& operator=(const std::string& s) {
        assign(s);
        return *this;
    }
    Text& operator=(const char* s) {
        assign(s ? std::string_view(s) : std::string_view());
        return *this;
    }

    // The text up to the terminator (never more than N characters).
    std::string_view view() const { return {buf_, ::strnlen(buf_, N)}; }
    std::string str() const { return std::string(view()); }
    std::size_t size() const { return ::strnlen(buf_, N); }
    bool empty() const { return buf_[0] == '\0'; }

    // The N + 1 characters for an edit in place; an edit writes its own
    // terminator within them.
    char* data() { return buf_; }
    const char* c_str() const { return buf_; }

    friend bool operator==(const Text& a, const Text& b) { return a.view() == b.view(); }
    friend bool operator==(const Text& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const Text& a, const char* b) {
        return a.view() == (b ? std::string_view(b) : std::string_view());
    }
    friend std::ostream& operator<<(std::ostream& os, const Text& t) { return os << t.view(); }

  private:
    void assign(std::string_view s) {
        s = s.substr(0, s.find('\0'));
        const std::size_t n = std::min(s.size(), N);
        std::memmove(buf_, s.data(), n);
        buf_[n] = '\0';
    }

    char buf_[N + 1] = {};
};

}  // namespace expedit
