/*
 * Turns one line of the display list into a Record, and supplies the words and the quoting in
 * which such lines are spelled. parse reads the operation word and then calls the methods of Words
 * in the order in which the fields stand on the line; they share one stream position, so changing
 * the order of the calls changes the format. Each method returns false at the first fault and
 * leaves the reason in why_, and the && chains stop there, so the caller is told about the first
 * fault. The word tables serve both directions, number to word and word to number.
 */
#include "bgi/displaylist.hpp"

#include "bgi/bgi.hpp"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace bgi::displaylist {

namespace {

// In these five tables the position of a word is its number in a Record: "dashed" is line style 3.
// Reordering a table, or inserting in its middle, changes the meaning of stored numbers, including
// Record's defaults such as vjust 2, "top".
const char* const lineStyles[] = {"solid", "dotted", "center", "dashed", "user"};
const char* const fillStyles[] = {"empty", "solid", "line", "ltslash"};
const char* const fonts[] = {"default", "triplex", "small"};
const char* const hjusts[] = {"left", "center", "right"};
const char* const vjusts[] = {"bottom", "center", "top"};

template <size_t N>
int indexOf(const char* const (&names)[N], const std::string& word) {
    for (size_t i = 0; i < N; ++i) {
        if (word == names[i]) return static_cast<int>(i);
    }
    return -1;
}

template <size_t N>
const char* nameOf(const char* const (&names)[N], int i) {
    // "?" is in none of the tables, so a line written with an unknown number is refused when it is
    // parsed.
    return i >= 0 && static_cast<size_t>(i) < N ? names[i] : "?";
}

// Reads the words of a line one by one, failing with a reason.
class Words {
  public:
    explicit Words(const std::string& line) : in_(line) {}

    bool word(std::string& out, const char* what) {
        if (in_ >> out) return true;
        why_ = std::string("missing ") + what;
        return false;
    }

    bool number(int& out, const char* what) {
        std::string w;
        if (!word(w, what)) return false;
        char* end = nullptr;
        long v = std::strtol(w.c_str(), &end, 10);
        // *end refuses trailing characters such as "12x". A number too big for long is clamped by
        // strtol and so fails the range test, which also keeps the cast to int exact.
        if (w.empty() || *end != '\0' || v < -100000 || v > 100000) {
            why_ = std::string("bad ") + what + " \"" + w + "\"";
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }

    template <size_t N>
    bool name(int& out, const char* const (&names)[N], const char* what) {
        std::string w;
        if (!word(w, what)) return false;
        out = indexOf(names, w);
        if (out < 0) {
            why_ = std::string("bad ") + what + " \"" + w + "\"";
            return false;
        }
        return true;
    }

    bool colour(int& out) {
        if (!number(out, "colour")) return false;
        if (out < 0 || out > 15) {
            why_ = "colour outside 0-15";
            return false;
        }
        return true;
    }

    bool pen(Record& r) {
        int style = 0;
        std::string pattern;
        // The style word must be a known one but is not kept; the Record carries only the pattern.
        if (!colour(r.colour) || !name(style, lineStyles, "line style") ||
            !word(pattern, "pattern"))
            return false;
        char* end = nullptr;
        unsigned long p = std::strtoul(pattern.c_str(), &end, 16);
        // Exactly four characters, all of them used up as hexadecimal: "F0F0" gives 0xF0F0, while
        // "F0" is refused.
        if (pattern.size() != 4 || *end != '\0') {
            why_ = "bad pattern \"" + pattern + "\"";
            return false;
        }
        r.pattern = static_cast<unsigned>(p);
        return width(r.width);
    }

    bool width(int& out) {
        if (!number(out, "width")) return false;
        if (out != 1 && out != 3) {
            why_ = "width is not 1 or 3";
            return false;
        }
        return true;
    }

    bool fill(Record& r) {
        if (!name(r.fillStyle, fillStyles, "fill style")) return false;
        // Read with number() and not colour(), so that the reason names the fill colour and not
        // the pen's.
        if (!number(r.fillColour, "fill colour")) return false;
        if (r.fillColour < 0 || r.fillColour > 15) {
            why_ = "fill colour outside 0-15";
            return false;
        }
        return true;
    }

    bool clip(Clip& c) {
        std::string w;
        if (!word(w, "clip")) return false;
        if (w == "off") {
            c.on = false;
            return true;
        }
        char tail = 0;
        // The clip is a single word without blanks. The final %c catches anything after the fourth
        // number: "0,0,99,49" converts 4 items, "0,0,99,49x" converts 5 and is refused, and
        // "0,0,99" gives 3.
        if (std::sscanf(w.c_str(), "%d,%d,%d,%d%c", &c.left, &c.top, &c.right, &c.bottom, &tail) != 4) {
            why_ = "bad clip \"" + w + "\"";
            return false;
        }
        c.on = true;
        return true;
    }

    bool points(Record& r, int n) {
        for (int i = 0; i < 2 * n; ++i) {
            int v = 0;
            if (!number(v, "coordinate")) return false;
            // Appends, so the Record must come in with no points; parse resets it first.
            r.points.push_back(v);
        }
        return true;
    }

    // The quoted text that ends a text line.
    bool quoted(std::string& out) {
        std::string rest;
        // Takes the whole rest of the line, so blanks inside the text survive. The last character
        // must be the closing quote, which is why no end() follows this call.
        std::getline(in_ >> std::ws, rest);
        if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') {
            why_ = "text is not quoted";
            return false;
        }
        for (size_t i = 1; i + 1 < rest.size(); ++i) {
            char c = rest[i];
            if (c == '"') {
                why_ = "unescaped quote in text";
                return false;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash right before the closing quote has nothing to escape.
            if (i + 2 >= rest.size()) {
                why_ = "bad escape in text";
                return false;
            }
            char e = rest[++i];
            if (e == '\\' || e == '"') {
                // From here i stands on the character after the backslash. Both hex digits must
                // lie before the closing quote: in "\x41" (6 characters with the quotes) x is at
                // 2, 2 + 3 < 6 holds, and the digits at 3 and 4 give the byte 0x41, an A.
                out += e;
            } else if (e == 'x' && i + 3 < rest.size()) {
                char hex[3] = {rest[i + 1], rest[i + 2], 0};
                char* end = nullptr;
                long v = std::strtol(hex, &end, 16);
                if (*end != '\0') {
                    why_ = "bad escape in text";
                    return false;
                }
                out += static_cast<char>(v);
                i += 2;
            } else {
                why_ = "bad escape in text";
                return false;
            }
        }
        return true;
    }

    bool end() {
        std::string extra;
        if (in_ >> extra) {
            why_ = "unexpected \"" + extra + "\"";
            return false;
        }
        return true;
    }

    const std::string& why() const { return why_; }

  private:
    std::istringstream in_;
    std::string why_;
};

}  // namespace

const char* lineStyleName(int style) { return nameOf(lineStyles, style); }
const char* fillStyleName(int style) { return nameOf(fillStyles, style); }
const char* fontName(int font) { return nameOf(fonts, font); }
const char* hjustName(int hjust) { return nameOf(hjusts, hjust); }
const char* vjustName(int vjust) { return nameOf(vjusts, vjust); }

std::string quote(const std::string& bytes) {
    std::string out = "\"";
    // Unsigned, so that bytes above 127 pass the > 126 test and print as two digits. A newline
    // becomes \x0A, which keeps the text on one line.
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 32 || c > 126) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

bool parse(const std::string& line, Record& r, std::string& why) {
    Words w(line);
    std::string op;
    // Fields the operation does not have keep their defaults. After a failure the record may be
    // partly filled.
    r = Record{};
    bool ok = w.word(op, "operation");
    if (ok && op == "bkcolor") {
        r.op = Op::bkcolor;
        ok = w.colour(r.colour) && w.end();
    } else if (ok && op == "clear") {
        r.op = Op::clear;
        ok = w.points(r, 2) && w.end();
    } else if (ok && (op == "line" || op == "rect")) {
        r.op = op == "line" ? Op::line : Op::rect;
        ok = w.points(r, 2) && w.pen(r) && w.clip(r.clip) && w.end();
    } else if (ok && op == "bar") {
        r.op = Op::bar;
        ok = w.points(r, 2) && w.fill(r) && w.clip(r.clip) && w.end();
    } else if (ok && op == "poly") {
        r.op = Op::poly;
        int n = 0;
        ok = w.number(n, "point count");
        // Checked before the points are read, as the count sets how many numbers points() asks
        // for. This test and the similar ones below set why themselves and return at once, since
        // w.why() knows nothing of them.
        if (ok && (n < 1 || n > 10000)) {
            why = "bad point count";
            return false;
        }
        ok = ok && w.points(r, n) && w.pen(r) && w.fill(r) && w.clip(r.clip) && w.end();
    } else if (ok && op == "circle") {
        r.op = Op::circle;
        ok = w.points(r, 1) && w.number(r.radius, "radius") && w.colour(r.colour) &&
             w.width(r.width) && w.clip(r.clip) && w.end();
        if (ok && r.radius < 0) {
            why = "negative radius";
            return false;
        }
    } else if (ok && op == "text") {
        r.op = Op::text;
        std::string dir;
        ok = w.points(r, 1) && w.name(r.font, fonts, "font") && w.word(dir, "direction");
        if (ok && dir != "horiz" && dir != "vert") {
            why = "bad direction \"" + dir + "\"";
            return false;
        }
        r.direction = dir == "vert" ? 1 : 0;
        ok = ok && w.number(r.size, "size") && w.name(r.hjust, hjusts, "justification") &&
             w.name(r.vjust, vjusts, "justification") && w.colour(r.colour) && w.clip(r.clip) &&
             w.quoted(r.text);
        // Tested only after the whole line has parsed, so a fault in a later field is reported
        // before a bad size.
        if (ok && (r.size < 1 || r.size > maxTextSize)) {
            why = "size outside 1-" + std::to_string(maxTextSize);
            return false;
        }
    } else if (ok) {
        why = "unknown operation \"" + op + "\"";
        return false;
    }
    // An empty line also ends here: no branch is taken and the reason is "missing operation".
    if (!ok) why = w.why();
    return ok;
}

}  // namespace bgi::displaylist
