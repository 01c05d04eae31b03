// Fortran formatted I/O: the format interpreter, fixed-field writing and
// reading, and list-directed reading.
//
// A format is parsed once into a tree of items (edit descriptors and groups)
// and cached by its text.  Writing and reading walk the same tree through one
// interpreter (runFormat) that knows the Fortran control rules: repeat counts,
// stop at the first data descriptor without a value, ':' and reversion to the
// last top-level group.  The direction-specific work is done by a handler
// (Writer or Reader).
//
// Numbers are written from their exact binary value: the decimal expansion
// of a double is exact when printed with enough digits, and the digit string
// is rounded here, halves away from zero, instead of relying on the library's
// round-half-even.
#include "fortio/fortio.hpp"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace fortio {

struct Format::Item {
    enum class Kind : uint8_t {
        Int,        // Iw, Iw.m
        Fixed,      // Fw.d
        Exp,        // Ew.d, Ew.dEe, Dw.d
        General,    // Gw.d, Gw.dEe
        Char,       // Aw, A
        Logical,    // Lw
        Skip,       // nX, TRn
        Tab,        // Tn
        TabLeft,    // TLn
        Slash,      // '/'
        Colon,      // ':'
        Scale,      // kP
        BlankNull,  // BN
        BlankZero,  // BZ
        SignPlus,   // SP
        SignPlain,  // S, SS
        Literal,    // 'text', "text", nHtext
        Group       // n( ... )
    };
    Kind kind = Kind::Literal;
    int repeat = 1;
    int width = -1;     // field width, or the count of X/T/TL/TR; -1 for A without width
    int digits = -1;    // d of F/E/G, m of Iw.m; -1 when not given; k of kP
    int expDigits = 0;  // e of Ew.dEe, 0 when not given
    char expLetter = 'E';
    std::string text;         // a literal
    std::vector<Item> group;  // the items of a group

    bool isData() const { return kind <= Kind::Logical; }
};

namespace {

using Item = Format::Item;
using Kind = Format::Item::Kind;

// The powers of ten that a double holds exactly, 10^0 to 10^22.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The widest F, E or G field (and the most decimals) a format may ask for.
constexpr int kMaxField = 1000;

// ---------------------------------------------------------------------------
// Parsing the format text

class FormatParser {
  public:
    explicit FormatParser(std::string_view text) : s_(text) {}

    std::vector<Item> parse() {
        skipBlanks();
        if (i_ >= s_.size() || s_[i_] != '(') fail("a format starts with '('");
        ++i_;
        // Whatever follows the closing parenthesis is ignored, as in Fortran.
        return parseList();
    }

  private:
    [[noreturn]] void fail(const std::string& why) const {
        throw std::invalid_argument("bad format \"" + std::string(s_) + "\" at column " +
                                    std::to_string(i_ + 1) + ": " + why);
    }

    void skipBlanks() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
    }
    char peek() {
        skipBlanks();
        return i_ < s_.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_])))
                              : '\0';
    }
    bool isDigit() { return std::isdigit(static_cast<unsigned char>(peek())) != 0; }

    // An unsigned number; blanks inside are ignored.  -1 when none is there.
    int number() {
        if (!isDigit()) return -1;
        long n = 0;
        while (isDigit()) {
            n = n * 10 + (s_[i_++] - '0');
            if (n > 1000000) fail("number too large");
        }
        return static_cast<int>(n);
    }
    int requiredNumber(const char* what) {
        const int n = number();
        if (n < 0) fail(std::string("missing ") + what);
        return n;
    }

    std::vector<Item> parseList() {
        std::vector<Item> items;
        for (;;) {
            const char c = peek();
            if (c == '\0') fail("missing ')'");
            if (c == ')') {
                ++i_;
                return items;
            }
            if (c == ',') {
                ++i_;
                continue;
            }
            items.push_back(parseItem());
        }
    }

    Item parseItem() {
        Item item;
        int sign = 0;
        if (peek() == '+' || peek() == '-') {
            sign = s_[i_] == '-' ? -1 : 1;
            ++i_;
            if (!isDigit()) fail("a sign must be followed by a scale factor");
        }
        const int n = number();
        const char c = peek();
        if (sign != 0 && c != 'P') fail("a signed number must be a scale factor (kP)");
        if (c == '\0') fail("missing ')'");
        ++i_;
        switch (c) {
            case 'P':
                if (n < 0) fail("missing scale factor before P");
                item.kind = Kind::Scale;
                item.digits = sign < 0 ? -n : n;
                return item;
            case 'X':
                if (n == 0) fail("0X");
                item.kind = Kind::Skip;
                item.width = n < 0 ? 1 : n;
                return item;
            case 'H': {
                if (n <= 0) fail("missing length before H");
                // The Hollerith characters are taken as they stand, blanks included.
                if (i_ + static_cast<size_t>(n) > s_.size()) fail("Hollerith text too short");
                item.kind = Kind::Literal;
                item.text = std::string(s_.substr(i_, static_cast<size_t>(n)));
                i_ += static_cast<size_t>(n);
                return item;
            }
            case '\'':
            case '"':
                if (n >= 0) fail("a repeat count cannot precede a literal");
                item.kind = Kind::Literal;
                item.text = quoted(c);
                return item;
            case '/':
                if (n == 0) fail("zero repeat count");
                item.kind = Kind::Slash;
                item.repeat = n < 0 ? 1 : n;
                return item;
            case ':':
                if (n >= 0) fail("a repeat count cannot precede ':'");
                item.kind = Kind::Colon;
                return item;
            case '(':
                if (n == 0) fail("zero repeat count");
                item.kind = Kind::Group;
                item.repeat = n < 0 ? 1 : n;
                item.group = parseList();
                return item;
            default:
                break;
        }
        if (c == 'T' || c == 'B' || c == 'S') {
            if (n >= 0) fail("a repeat count cannot precede a control descriptor");
            return control(c);
        }
        if (n == 0) fail("zero repeat count");
        item.repeat = n < 0 ? 1 : n;
        switch (c) {
            case 'I':
                item.kind = Kind::Int;
                item.width = requiredNumber("width of I");
                if (peek() == '.') {
                    ++i_;
                    item.digits = requiredNumber("minimum digits of I");
                }
                if (item.width > kMaxField || item.digits > kMaxField) fail("field too wide");
                return item;
            case 'F':
                item.kind = Kind::Fixed;
                widthAndDecimals(item, false);
                return item;
            case 'E':
            case 'D':
            case 'G':
                item.kind = c == 'G' ? Kind::General : Kind::Exp;
                item.expLetter = c == 'D' ? 'D' : 'E';
                widthAndDecimals(item, true);
                if (c != 'D' && peek() == 'E') {
                    ++i_;
                    item.expDigits = requiredNumber("exponent digits");
                    if (item.expDigits == 0) fail("zero exponent digits");
                }
                return item;
            case 'A':
                item.kind = Kind::Char;
                item.width = number();
                if (item.width == 0) fail("zero width");
                return item;
            case 'L':
                item.kind = Kind::Logical;
                item.width = requiredNumber("width of L");
                if (item.width == 0) fail("zero width");
                return item;
            default:
                --i_;
                fail(std::string("unknown edit descriptor '") + c + "'");
        }
    }

    void widthAndDecimals(Item& item, bool positiveWidth) {
        item.width = requiredNumber("field width");
        if (positiveWidth && item.width == 0) fail("zero width");
        if (peek() != '.') fail("missing decimals (w.d)");
        ++i_;
        item.digits = requiredNumber("decimals");
        if (item.width > kMaxField || item.digits > kMaxField) fail("field too wide");
    }

    Item control(char c) {
        Item item;
        const char next = peek();
        if (c == 'T') {
            if (next == 'L' || next == 'R') {
                ++i_;
                item.kind = next == 'L' ? Kind::TabLeft : Kind::Skip;
            } else {
                item.kind = Kind::Tab;
            }
            item.width = requiredNumber("tab position");
            if (item.kind == Kind::Tab && item.width == 0) fail("T0");
            return item;
        }
        if (c == 'B') {
            if (next != 'N' && next != 'Z') fail("B must be BN or BZ");
            ++i_;
            item.kind = next == 'N' ? Kind::BlankNull : Kind::BlankZero;
            return item;
        }
        // S, SS, SP
        if (next == 'P' || next == 'S') ++i_;
        item.kind = next == 'P' ? Kind::SignPlus : Kind::SignPlain;
        return item;
    }

    // A literal after its opening quote; the quote doubled stands for itself.
    std::string quoted(char quote) {
        std::string text;
        for (;;) {
            if (i_ >= s_.size()) fail("unterminated literal");
            const char ch = s_[i_++];
            if (ch == quote) {
                if (i_ < s_.size() && s_[i_] == quote) {
                    text += quote;
                    ++i_;
                    continue;
                }
                return text;
            }
            text += ch;
        }
    }

    std::string_view s_;
    size_t i_ = 0;
};

// ---------------------------------------------------------------------------
// The format interpreter shared by writing and reading.
//
// A handler H offers:
//   bool more()              a value (or target) is left
//   bool data(const Item&)   transfers one value; false stops (an error)
//   bool slash()             ends the record; false stops (end of file)
//   bool newRecord()         starts the record of a reversion; false stops
//   void literal(const Item&), void position(const Item&), void control(const Item&)

enum class Flow { Go, Stop };

// One item other than a group (a data descriptor once, whatever its
// repeat count), under the control rules of the interpreter.
template <typename H>
[[gnu::always_inline]] inline Flow step(const Item& item, H& h) {
    switch (item.kind) {
        case Kind::Slash:
            for (int r = 0; r < item.repeat; ++r) {
                if (!h.slash()) return Flow::Stop;
            }
            break;
        case Kind::Colon:
            if (!h.more()) return Flow::Stop;
            break;
        case Kind::Literal:
            h.literal(item);
            break;
        case Kind::Skip:
        case Kind::Tab:
        case Kind::TabLeft:
            h.position(item);
            break;
        case Kind::Scale:
        case Kind::BlankNull:
        case Kind::BlankZero:
        case Kind::SignPlus:
        case Kind::SignPlain:
            h.control(item);
            break;
        default:  // a data descriptor
            if (!h.more()) return Flow::Stop;
            if (!h.data(item)) return Flow::Stop;
            break;
    }
    return Flow::Go;
}

template <typename H>
Flow walk(const std::vector<Item>& items, size_t from, H& h) {
    for (size_t k = from; k < items.size(); ++k) {
        const Item& item = items[k];
        if (item.kind == Kind::Group) {
            for (int r = 0; r < item.repeat; ++r) {
                if (walk(item.group, 0, h) == Flow::Stop) return Flow::Stop;
            }
        } else if (item.isData()) {
            for (int r = 0; r < item.repeat; ++r) {
                if (step(item, h) == Flow::Stop) return Flow::Stop;
            }
        } else if (step(item, h) == Flow::Stop) {
            return Flow::Stop;
        }
    }
    return Flow::Go;
}

bool hasData(const std::vector<Item>& items, size_t from) {
    for (size_t k = from; k < items.size(); ++k) {
        if (items[k].isData()) return true;
        if (items[k].kind == Kind::Group && hasData(items[k].group, 0)) return true;
    }
    return false;
}

}  // namespace

// The items of a format in the order the interpreter meets them, groups and
// the repeats of data descriptors written out, so that a record is written
// or read by one pass over a list instead of a walk down the groups; where
// a reversion starts in that list; and whether the part reverted to holds a
// data descriptor.  The columns of the nX (and TRn) items just before a
// data descriptor are carried by the descriptor's step (`skip`), which
// halves the steps of the usual "1X,F5.2" layouts.  A format that would be
// too long written out keeps only the walk (`flat` false).
struct Format::Plan {
    // What the writer can do for a step without the general interpreter:
    // an I or F field of a given width, or a literal.
    enum class Fast : uint8_t { None, Int, Fixed, Literal };
    struct Step {
        const Item* item;
        int skip;  // columns skipped before the item
        Fast fast = Fast::None;
    };
    std::vector<Step> steps;
    size_t revert = 0;  // in `steps`
    size_t revertItem = 0;  // in the top-level items
    bool canRevert = false;
    bool flat = false;
};

namespace {

constexpr size_t kMaxSteps = 2048;

bool expand(const Item& item, std::vector<const Item*>& steps) {
    if (item.kind == Kind::Group) {
        for (int r = 0; r < item.repeat; ++r) {
            for (const Item& inner : item.group) {
                if (!expand(inner, steps)) return false;
            }
        }
    } else if (item.isData()) {
        for (int r = 0; r < item.repeat; ++r) steps.push_back(&item);
    } else {
        steps.push_back(&item);
    }
    return steps.size() <= kMaxSteps;
}

Format::Plan::Fast fastOf(const Item& item) {
    using Fast = Format::Plan::Fast;
    switch (item.kind) {
        case Kind::Int:
            return item.width > 0 && item.width <= 32 ? Fast::Int : Fast::None;
        case Kind::Fixed:
            return item.width > 0 && item.width <= 32 ? Fast::Fixed : Fast::None;
        case Kind::Literal:
            return Fast::Literal;
        default:
            return Fast::None;
    }
}

// The written-out items as steps, skips folded into the data descriptor
// that follows them; never across the start of the reversion, which must
// stay a step of its own.
void fold(const std::vector<const Item*>& items, size_t revert, Format::Plan& plan) {
    constexpr int kMaxSkip = 1 << 20;
    size_t pending = 0;  // the first unfolded skip
    int skip = 0;
    const auto flush = [&](size_t upTo) {
        for (size_t k = pending; k < upTo; ++k)
            plan.steps.push_back({items[k], 0, fastOf(*items[k])});
        skip = 0;
    };
    for (size_t k = 0; k < items.size(); ++k) {
        if (k == revert) {
            flush(k);
            plan.revert = plan.steps.size();
            pending = k;
        }
        const Item& item = *items[k];
        if (item.kind == Kind::Skip && skip + item.width <= kMaxSkip) {
            skip += item.width;
            continue;
        }
        if (item.isData()) {
            plan.steps.push_back({&item, skip, fastOf(item)});
            skip = 0;
        } else {
            flush(k + 1);
        }
        pending = k + 1;
    }
    flush(items.size());
}

std::shared_ptr<const Format::Plan> makePlan(const std::vector<Item>& items) {
    auto plan = std::make_shared<Format::Plan>();
    for (size_t k = 0; k < items.size(); ++k) {
        if (items[k].kind == Kind::Group) plan->revertItem = k;
    }
    plan->canRevert = hasData(items, plan->revertItem);
    std::vector<const Item*> written;
    size_t revert = 0;
    plan->flat = true;
    for (size_t k = 0; k < items.size() && plan->flat; ++k) {
        if (k == plan->revertItem) revert = written.size();
        plan->flat = expand(items[k], written);
    }
    if (plan->flat) fold(written, revert, *plan);
    return plan;
}

// One pass over the written-out items from `from`.
template <typename H>
Flow runSteps(const std::vector<Format::Plan::Step>& steps, size_t from, H& h) {
    for (size_t k = from; k < steps.size(); ++k) {
        const Format::Plan::Step& st = steps[k];
        if (st.skip != 0) h.skip(static_cast<size_t>(st.skip));
        if (step(*st.item, h) == Flow::Stop) return Flow::Stop;
    }
    return Flow::Go;
}

// Runs a format to its end.  When values remain at the end, a new record
// starts and the format reverts to the last top-level group (with its repeat
// count), or to its start when it has no group.  When the part reverted to
// has no data descriptor, the run ends there and the values left over are
// ignored.
template <typename H>
void runFormat(const Format& format, H& h) {
    const Format::Plan& plan = format.plan();
    size_t from = 0;
    for (;;) {
        const Flow flow = plan.flat ? runSteps(plan.steps, from, h) : walk(format.items(), from, h);
        if (flow == Flow::Stop) return;
        if (!plan.canRevert || !h.more()) return;
        if (!h.newRecord()) return;
        from = plan.flat ? plan.revert : plan.revertItem;
    }
}

// ---------------------------------------------------------------------------
// Numbers to text

// A decimal number 0.d1d2d3... x 10^exp; no digits for zero.
struct Decimal {
    bool negative = false;
    int exp = 0;
    int len = 0;
    char digits[800];  // a double has at most 767 significant decimal digits
};

// The exact decimal value of a double.
void exactDecimal(double v, Decimal& x) {
    x.negative = std::signbit(v);
    x.len = 0;
    x.exp = 0;
    v = std::fabs(v);
    if (v == 0) return;
    // v = m * 2^low exactly; it has -low fractional decimal digits when low < 0.
    int e = 0;
    const double f = std::frexp(v, &e);
    const auto m = static_cast<uint64_t>(std::ldexp(f, 53));
    const int low = e - 53 + std::countr_zero(m);
    const int frac = low < 0 ? -low : 0;
    char buf[1500];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, frac);
    const char* end = res.ptr;
    int intDigits = 0;
    bool seenPoint = false;
    bool leading = true;
    for (const char* p = buf; p < end; ++p) {
        if (*p == '.') {
            seenPoint = true;
            continue;
        }
        if (!seenPoint) ++intDigits;
        if (leading && *p == '0') {
            --x.exp;
            continue;
        }
        leading = false;
        if (x.len < static_cast<int>(sizeof x.digits)) x.digits[x.len++] = *p;
    }
    x.exp += intDigits;
    while (x.len > 0 && x.digits[x.len - 1] == '0') --x.len;
}

// Keeps the first n significant digits, rounding halves away from zero.
void roundDigits(Decimal& x, int n) {
    if (x.len == 0 || x.len <= n) return;
    if (n < 0) {  // the rounding digit is a leading zero
        x.len = 0;
        x.exp = 0;
        return;
    }
    const bool up = x.digits[n] >= '5';
    x.len = n;
    if (up) {
        int k = n - 1;
        while (k >= 0 && x.digits[k] == '9') --k;
        if (k < 0) {
            x.digits[0] = '1';
            x.len = 1;
            ++x.exp;
        } else {
            ++x.digits[k];
            x.len = k + 1;
        }
    }
    while (x.len > 0 && x.digits[x.len - 1] == '0') --x.len;
    if (x.len == 0) x.exp = 0;
}

char digitAt(const Decimal& x, int k) {
    return k >= 0 && k < x.len ? x.digits[k] : '0';
}

// The text of a numeric field, built in a buffer on the stack.  Field widths
// and decimals are limited to kMaxField by the parser, which keeps the
// longest text (309 integer digits of a double, a point and kMaxField
// decimals) inside the buffer.
class FieldText {
  public:
    void add(char c) {
        if (n_ < static_cast<int>(sizeof buf_)) buf_[n_++] = c;
    }
    void add(std::string_view s) {
        for (char c : s) add(c);
    }
    // Removes the character at `at` (the optional zero before the point).
    void erase(int at) {
        std::memmove(buf_ + at, buf_ + at + 1, static_cast<size_t>(n_ - at - 1));
        --n_;
    }
    int size() const { return n_; }
    std::string_view view() const { return {buf_, static_cast<size_t>(n_)}; }

  private:
    char buf_[kMaxField + 400];
    int n_ = 0;
};

struct NumberStyle {
    int scale = 0;      // kP
    bool plus = false;  // SP
};

// The text of a value that does not fit (or does not suit) its field.
void stars(std::string& out, int width) {
    out.assign(static_cast<size_t>(std::max(width, 1)), '*');
}

// Right-justifies `text` in `width` columns (width 0: as it stands), or
// stars when it does not fit.
void justify(std::string& out, std::string_view text, int width) {
    if (width == 0) {
        out.assign(text);
    } else if (static_cast<int>(text.size()) > width) {
        stars(out, width);
    } else {
        out.assign(static_cast<size_t>(width) - text.size(), ' ');
        out.append(text);
    }
}

void signOf(FieldText& t, bool negative, const NumberStyle& st) {
    if (negative) {
        t.add('-');
    } else if (st.plus) {
        t.add('+');
    }
}

// Infinity and NaN, in as much of the word as the field has room for.
bool nonFinite(std::string& out, double v, int width, const NumberStyle& st) {
    if (std::isfinite(v)) return false;
    FieldText t;
    if (std::isnan(v)) {
        t.add("NaN");
    } else {
        signOf(t, v < 0, st);
        const int room = width == 0 ? 8 : width - t.size();
        t.add(room >= 8 ? "Infinity" : "Inf");
    }
    justify(out, t.view(), width);
    return true;
}

constexpr uint64_t kPow10Int[] = {1,
                                  10,
                                  100,
                                  1000,
                                  10000,
                                  100000,
                                  1000000,
                                  10000000,
                                  100000000,
                                  1000000000,
                                  10000000000,
                                  100000000000,
                                  1000000000000,
                                  10000000000000,
                                  100000000000000,
                                  1000000000000000};

// "00" to "99".
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The last `n` decimal digits of `r` (zeros in front as needed) written
// leftwards ending at `q`; returns where they begin, and leaves in `r` what
// is left of it.
inline char* digitsOf(char* q, uint32_t& r, int n) {
    for (; n >= 2; n -= 2) {
        const uint32_t pair = (r % 100) * 2;
        r /= 100;
        *--q = kDigitPairs[pair + 1];
        *--q = kDigitPairs[pair];
    }
    if (n == 1) {
        *--q = static_cast<char>('0' + r % 10);
        r /= 10;
    }
    return q;
}

// The longest unpadded text of an I field built on the stack: a sign, the
// minimum digits m and the ten digits of an int32_t.
constexpr int kIntTextMax = 48;

// The text of Iw.m without its leading blanks (empty for a zero under m of
// 0); -1 when m is too large for the stack buffer of kIntTextMax.
[[gnu::always_inline]] inline int intText(char* buf, int32_t v, int m, const NumberStyle& st) {
    if (m == 0 && v == 0) return 0;
    if (m > kIntTextMax - 1) return -1;
    auto mag = static_cast<uint32_t>(v < 0 ? -static_cast<int64_t>(v) : static_cast<int64_t>(v));
    int len = 1;
    while (len < 10 && mag >= kPow10Int[len]) ++len;
    const int digits = std::max(len, m);
    const bool sign = v < 0 || st.plus;
    const int size = (sign ? 1 : 0) + digits;
    // Written from the right: the digits with the zeros of m before them,
    // then the sign.
    char* q = digitsOf(buf + size, mag, digits);
    if (sign) *--q = v < 0 ? '-' : '+';
    return size;
}

void writeInt(std::string& out, int32_t v, int w, int m, const NumberStyle& st) {
    char buf[kIntTextMax];
    const int n = intText(buf, v, m, st);
    if (n >= 0) {
        justify(out, std::string_view(buf, static_cast<size_t>(n)), w);
        return;
    }
    char digits[16];
    const int64_t mag = v < 0 ? -static_cast<int64_t>(v) : v;
    const auto res = std::to_chars(digits, digits + sizeof digits, mag);
    const int len = static_cast<int>(res.ptr - digits);
    FieldText t;
    signOf(t, v < 0, st);
    for (int k = len; k < m; ++k) t.add('0');
    t.add(std::string_view(digits, static_cast<size_t>(len)));
    justify(out, t.view(), w);
}

// F editing from the exact decimal expansion of the value.
void writeFixedExact(std::string& out, double v, int w, int d, const NumberStyle& st) {
    if (nonFinite(out, v, w, st)) return;
    Decimal x;
    exactDecimal(v, x);
    if (x.len > 0) x.exp += st.scale;
    roundDigits(x, x.exp + d);
    FieldText t;
    signOf(t, x.negative, st);
    const int zeroAt = t.size();
    const bool noInteger = x.len == 0 || x.exp <= 0;
    if (noInteger) {
        t.add('0');
    } else {
        for (int k = 0; k < x.exp; ++k) t.add(digitAt(x, k));
    }
    t.add('.');
    for (int k = 0; k < d; ++k) t.add(digitAt(x, x.exp + k));
    // The zero before the point goes when there is no room for it ("-0.500"
    // in F5.3 is "-.500"), and in the minimal width of F0.d; a lone point is
    // no number, so F1.0 of 0.4 is "*".
    if (noInteger && d > 0 && t.size() > (w > 0 ? w : 1)) t.erase(zeroAt);
    justify(out, t.view(), w);
}

constexpr int kFastDecimals = 15;
constexpr double kFastLimit = 1e15;  // |v| 10^d below this: integers exact

// The longest unpadded text of the fast F path: a sign, 16 digits, a point.
constexpr int kFixedTextMax = 40;

// F editing by scaled integer rounding: |v| 10^d is computed in double with
// one rounding (10^d is exact), so it lies within |v| 10^d 2^-53 of the
// exact product.  Unless a half lies that close, the product rounds, halves
// away from zero, to the integer the exact expansion gives.  The text of
// the field without its leading blanks goes to `buf` (kFixedTextMax
// characters); returns its length, or -1 when the fast path cannot decide:
// a scale factor, a value that is not finite, too many decimals or digits,
// or a product too near a half.
[[gnu::always_inline]] inline int fixedText(char* buf, double v, int w, int d,
                                            const NumberStyle& st) {
    if (st.scale != 0 || d > kFastDecimals) return -1;
    const double scaled = std::fabs(v) * kPow10[d];
    if (!(scaled < kFastLimit)) return -1;                        // infinity and NaN as well
    const auto truncated = static_cast<int64_t>(scaled);          // below 2^63
    const double frac = scaled - static_cast<double>(truncated);  // exact below 2^52
    if (std::fabs(frac - 0.5) <= scaled * 0x1p-52) return -1;
    uint64_t rounded = static_cast<uint64_t>(truncated) + (frac > 0.5 ? 1u : 0u);
    // d digits of the rounded integer go after the point; a rounded value
    // below 1 has none before it.
    int len = 1;
    while (len < 16 && rounded >= kPow10Int[len]) ++len;
    const bool noInteger = len <= d;
    const int intDigits = noInteger ? 0 : len - d;
    const bool negative = std::signbit(v);
    const bool sign = negative || st.plus;
    // sign, integer digits (or the optional zero), point, decimals
    int size = (sign ? 1 : 0) + (noInteger ? 1 : intDigits) + 1 + d;
    bool zero = noInteger;
    // The zero before the point goes when there is no room for it, and in
    // the minimal width of F0.d (as in the exact path).
    if (noInteger && d > 0 && size > (w > 0 ? w : 1)) {
        zero = false;
        --size;
    }
    // Written from the right: the decimals (leading zeros included), the
    // point, the integer digits, the zero, the sign.
    char* q = buf + size;
    if (rounded <= 0xffffffffu) {
        // The usual case, in 32-bit arithmetic, two digits at a time.
        auto r = static_cast<uint32_t>(rounded);
        q = digitsOf(q, r, d);
        *--q = '.';
        q = digitsOf(q, r, intDigits);
    } else {
        for (int k = 0; k < d; ++k) {
            *--q = static_cast<char>('0' + rounded % 10);
            rounded /= 10;
        }
        *--q = '.';
        for (int k = 0; k < intDigits; ++k) {
            *--q = static_cast<char>('0' + rounded % 10);
            rounded /= 10;
        }
    }
    if (zero) *--q = '0';
    if (sign) *--q = negative ? '-' : '+';
    return size;
}

// The fast F path into a string, padded or starred to the width; false
// (nothing written) when it cannot decide.
bool writeFixedFast(std::string& out, double v, int w, int d, const NumberStyle& st) {
    char buf[kFixedTextMax];
    const int n = fixedText(buf, v, w, d, st);
    if (n < 0) return false;
    justify(out, std::string_view(buf, static_cast<size_t>(n)), w);
    return true;
}

void writeFixed(std::string& out, double v, int w, int d, const NumberStyle& st) {
    if (!writeFixedFast(out, v, w, d, st)) writeFixedExact(out, v, w, d, st);
}

// The exponent part "E+dd", "+ddd" or "E+d..d" (with Ee); false when it does
// not fit.
bool exponentText(FieldText& t, int expo, int e, char letter) {
    const int mag = std::abs(expo);
    int digits = 0;
    if (e == 0) {
        if (mag <= 99) {
            t.add(letter);
            digits = 2;
        } else if (mag <= 999) {
            digits = 3;
        } else {
            return false;
        }
    } else {
        t.add(letter);
        digits = e;
        int limit = 1;
        for (int k = 0; k < e && limit <= 100000; ++k) limit *= 10;
        if (mag >= limit) return false;
    }
    t.add(expo < 0 ? '-' : '+');
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, mag);
    const int len = static_cast<int>(res.ptr - buf);
    for (int k = len; k < digits; ++k) t.add('0');
    t.add(std::string_view(buf, static_cast<size_t>(len)));
    return true;
}

void writeExp(std::string& out, double v, int w, int d, int e, char letter, const NumberStyle& st) {
    if (nonFinite(out, v, w, st)) return;
    const int k = st.scale;
    // kP with E: k <= 0 writes -k zeros after the point, k > 0 writes k digits
    // before it; either way the field holds d + (k > 0) significant digits.
    if (k <= -d || k >= d + 2) {
        stars(out, w);
        return;
    }
    const int significant = k > 0 ? d + 1 : d + k;
    Decimal x;
    exactDecimal(v, x);
    roundDigits(x, significant);
    const int expo = x.len == 0 ? 0 : x.exp - k;
    FieldText t;
    signOf(t, x.negative, st);
    const int zeroAt = t.size();
    if (k <= 0) {
        t.add('0');
        t.add('.');
        for (int z = 0; z < -k; ++z) t.add('0');
        for (int z = 0; z < significant; ++z) t.add(digitAt(x, z));
    } else {
        for (int z = 0; z < k; ++z) t.add(digitAt(x, z));
        t.add('.');
        for (int z = k; z < significant; ++z) t.add(digitAt(x, z));
    }
    if (!exponentText(t, expo, e, letter)) {
        stars(out, w);
        return;
    }
    if (k <= 0 && t.size() > w) t.erase(zeroAt);  // the optional zero
    justify(out, t.view(), w);
}

// Gw.d: F editing followed by blanks when the value rounds to 0.1 <= |v| < 10^d,
// E editing otherwise.
void writeGeneral(std::string& out, double v, int w, int d, int e, const NumberStyle& st) {
    if (nonFinite(out, v, w, st)) return;
    const int trailing = e == 0 ? 4 : e + 2;
    Decimal x;
    exactDecimal(v, x);
    int decimals = -1;
    if (x.len == 0) {
        decimals = std::max(d - 1, 0);
    } else {
        roundDigits(x, d);
        if (x.exp >= 0 && x.exp <= d) decimals = d - x.exp;
    }
    if (decimals < 0 || w - trailing <= 0) {
        writeExp(out, v, w, d, e, 'E', st);
        return;
    }
    NumberStyle plain = st;
    plain.scale = 0;  // the scale factor has no effect on the F form
    writeFixed(out, v, w - trailing, decimals, plain);
    out.append(static_cast<size_t>(trailing), ' ');
}

// ---------------------------------------------------------------------------
// Writing

// Writes the records at the end of `out`, each followed by a line end, and
// notes where each ends in `ends` when given.  The record being built lives
// in a scratch buffer kept from call to call, so that a field costs no
// string growth and a record reaches `out` in one append.
class Writer {
  public:
    Writer(const std::vector<Value>& values, std::string& out, std::vector<size_t>* ends = nullptr)
        : values_(values), out_(out), ends_(ends), rec_(scratch()) {}

    bool more() const { return next_ < values_.size(); }

    // Writes the values under the format: over its written-out steps when
    // it has them, I and F fields of numbers and literals straight to the
    // record, everything else through the interpreter's rules.
    void run(const Format& format) {
        const Format::Plan& plan = format.plan();
        if (!plan.flat) {
            runFormat(format, *this);
            return;
        }
        size_t from = 0;
        while (writeSteps(plan.steps, from) && plan.canRevert && more()) {
            newRecord();
            from = plan.revert;
        }
    }

    bool data(const Item& item) {
        const Value& v = values_[next_++];
        // I and F fields of numbers take their text on the stack.
        char buf[kIntTextMax > kFixedTextMax ? kIntTextMax : kFixedTextMax];
        int n = -1;
        if (item.kind == Kind::Fixed) {
            if (const auto r = real(v)) n = fixedText(buf, *r, item.width, item.digits, style_);
        } else if (item.kind == Kind::Int) {
            if (const auto* i = std::get_if<int32_t>(&v)) n = intText(buf, *i, item.digits, style_);
        }
        if (n >= 0) {
            numberField(buf, n, item.width);
            return true;
        }
        format(item, v);
        put(0, field_.data(), field_.size());
        return true;
    }

    bool slash() {
        endRecord();
        return true;
    }
    bool newRecord() {
        endRecord();
        return true;
    }

    void literal(const Item& item) { put(0, item.text.data(), item.text.size()); }

    void skip(size_t n) { pos_ += n; }

    void position(const Item& item) {
        const auto n = static_cast<size_t>(item.width);
        switch (item.kind) {
            case Kind::Tab:
                pos_ = n - 1;
                break;
            case Kind::TabLeft:
                pos_ = pos_ > n ? pos_ - n : 0;
                break;
            default:
                pos_ += n;
                break;
        }
    }

    void control(const Item& item) {
        if (item.kind == Kind::Scale) style_.scale = item.digits;
        if (item.kind == Kind::SignPlus) style_.plus = true;
        if (item.kind == Kind::SignPlain) style_.plus = false;
    }

    // Ends the last record; returns the number of records written.
    size_t finish() {
        endRecord();
        return records_;
    }

  private:
    using Fast = Format::Plan::Fast;

    // One pass over the steps from `from`; false when the output stopped.
    bool writeSteps(const std::vector<Format::Plan::Step>& steps, size_t from) {
        char buf[kIntTextMax > kFixedTextMax ? kIntTextMax : kFixedTextMax];
        for (size_t k = from; k < steps.size(); ++k) {
            const Format::Plan::Step& st = steps[k];
            pos_ += static_cast<size_t>(st.skip);
            const Item& item = *st.item;
            switch (st.fast) {
                case Fast::Int: {
                    if (!more()) return false;
                    const auto* i = std::get_if<int32_t>(&values_[next_]);
                    const int n = i ? intText(buf, *i, item.digits, style_) : -1;
                    if (n < 0) break;
                    ++next_;
                    numberField(buf, n, item.width);
                    continue;
                }
                case Fast::Fixed: {
                    if (!more()) return false;
                    const Value& v = values_[next_];
                    int n = -1;
                    if (const auto* f = std::get_if<float>(&v)) {
                        n = fixedText(buf, *f, item.width, item.digits, style_);
                    } else if (const auto* d = std::get_if<double>(&v)) {
                        n = fixedText(buf, *d, item.width, item.digits, style_);
                    }
                    if (n < 0) break;
                    ++next_;
                    numberField(buf, n, item.width);
                    continue;
                }
                case Fast::Literal:
                    literal(item);
                    continue;
                case Fast::None:
                    break;
            }
            if (step(item, *this) == Flow::Stop) return false;
        }
        return true;
    }

    // A number's text (n characters in buf) right-justified in w columns,
    // or w asterisks when it does not fit; as it stands for a width of 0.
    [[gnu::always_inline]] void numberField(const char* buf, int n, int w) {
        if (w == 0) {
            putNumber(0, buf, static_cast<size_t>(n));
        } else if (n > w) {
            starField(static_cast<size_t>(w));
        } else {
            putNumber(static_cast<size_t>(w - n), buf, static_cast<size_t>(n));
        }
    }

    // The record buffer shared by the writers of this thread (a writer
    // calls nothing that writes, so one is in use at a time).
    static std::string& scratch() {
        static thread_local std::string s;
        return s;
    }

    // Room in the record buffer for `end` characters.
    char* room(size_t end) {
        if (end > cap_) [[unlikely]]
            grow(end);
        return r_;
    }
    [[gnu::noinline]] void grow(size_t end) {
        rec_.resize(std::max(end, 2 * rec_.size() + 256));
        r_ = rec_.data();
        cap_ = rec_.size();
    }

    // `blanks` blanks and then the `n` characters go to the current
    // position, over what stands there; skipped columns before them become
    // blanks.  Columns only skipped at the end of the record are not
    // written.
    [[gnu::noinline]] void put(size_t blanks, const char* s, size_t n) {
        const size_t end = pos_ + blanks + n;
        char* r = room(end);
        if (pos_ > len_) std::memset(r + len_, ' ', pos_ - len_);
        std::memset(r + pos_, ' ', blanks);
        std::memcpy(r + pos_ + blanks, s, n);
        pos_ = end;
        if (end > len_) len_ = end;
    }

    // put() of a number's text from a stack buffer with at least 16
    // readable characters.  Numeric fields are short: when the record only
    // grows, the blanks and the text go by fixed 16-character moves into
    // the spare room of the buffer.
    [[gnu::always_inline]] void putNumber(size_t blanks, const char* s, size_t n) {
        // The columns skipped since the record's end, the blanks and the
        // text.
        const size_t from = len_;
        const size_t end = pos_ + blanks + n;
        if (pos_ < from || end - from > 32 || n > 16) {
            put(blanks, s, n);
            return;
        }
        char* r = room(end + 32);
        static constexpr char kBlanks[32] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                             ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                             ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
        std::memcpy(r + from, kBlanks, 32);
        std::memcpy(r + pos_ + blanks, s, 16);
        pos_ = end;
        len_ = end;
    }

    // A field of `w` asterisks.
    void starField(size_t w) {
        const size_t end = pos_ + w;
        char* r = room(end);
        if (pos_ > len_) std::memset(r + len_, ' ', pos_ - len_);
        std::memset(r + pos_, '*', w);
        pos_ = end;
        if (end > len_) len_ = end;
    }

    void endRecord() {
        out_.append(r_, len_);
        if (ends_) ends_->push_back(out_.size());
        out_.push_back('\n');
        len_ = 0;
        pos_ = 0;
        ++records_;
    }

    static std::optional<double> real(const Value& v) {
        if (const auto* f = std::get_if<float>(&v)) return *f;
        if (const auto* d = std::get_if<double>(&v)) return *d;
        if (const auto* i = std::get_if<int32_t>(&v)) return *i;
        return std::nullopt;
    }

    static std::optional<std::string_view> chars(const Value& v, const char*& one) {
        if (const auto* s = std::get_if<std::string_view>(&v)) return *s;
        if (const auto* c = std::get_if<char>(&v)) return std::string_view(one = c, 1);
        return std::nullopt;
    }

    void format(const Item& item, const Value& v) {
        const int w = item.width;
        switch (item.kind) {
            case Kind::Int:
                if (const auto* i = std::get_if<int32_t>(&v)) {
                    writeInt(field_, *i, w, item.digits, style_);
                } else {
                    stars(field_, w);
                }
                return;
            case Kind::Fixed:
            case Kind::Exp:
                if (const auto r = real(v)) {
                    if (item.kind == Kind::Fixed) {
                        writeFixed(field_, *r, w, item.digits, style_);
                    } else {
                        writeExp(field_, *r, w, item.digits, item.expDigits, item.expLetter,
                                 style_);
                    }
                } else {
                    stars(field_, w);
                }
                return;
            case Kind::General:
                generalValue(item, v);
                return;
            case Kind::Char:
                charValue(item.width, v);
                return;
            case Kind::Logical:
                logicalValue(w, v);
                return;
            default:
                field_.clear();
                return;
        }
    }

    void generalValue(const Item& item, const Value& v) {
        if (const auto* i = std::get_if<int32_t>(&v)) {
            writeInt(field_, *i, item.width, -1, style_);
        } else if (const auto r = real(v)) {
            writeGeneral(field_, *r, item.width, item.digits, item.expDigits, style_);
        } else if (std::holds_alternative<bool>(v)) {
            logicalValue(item.width, v);
        } else {
            charValue(item.width, v);
        }
    }

    // Aw: a shorter text is blank-padded on the left, a longer one gives its
    // leftmost w characters.  A: the text as it stands.
    void charValue(int w, const Value& v) {
        const char* one = nullptr;
        const auto s = chars(v, one);
        if (!s) {
            stars(field_, w < 0 ? 1 : w);
            return;
        }
        if (w < 0) {
            field_.assign(*s);
        } else if (s->size() >= static_cast<size_t>(w)) {
            field_.assign(s->substr(0, static_cast<size_t>(w)));
        } else {
            field_.assign(static_cast<size_t>(w) - s->size(), ' ');
            field_.append(*s);
        }
    }

    void logicalValue(int w, const Value& v) {
        if (const auto* b = std::get_if<bool>(&v)) {
            field_.assign(static_cast<size_t>(w) - 1, ' ');
            field_ += *b ? 'T' : 'F';
        } else {
            stars(field_, w);
        }
    }

    const std::vector<Value>& values_;
    size_t next_ = 0;
    std::string& out_;
    std::vector<size_t>* ends_;
    std::string& rec_;
    char* r_ = rec_.data();
    size_t cap_ = rec_.size();
    size_t len_ = 0;  // the length of the record being built
    size_t pos_ = 0;  // the current column, from 0
    size_t records_ = 0;
    std::string field_;
    NumberStyle style_;
};

// ---------------------------------------------------------------------------
// Fields to numbers

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigitChar(char c) {
    return c >= '0' && c <= '9';
}

// The field without its blanks (BN), or with blanks after the first
// non-blank character taken as zeros (BZ).
std::string_view squeeze(std::string_view field, bool blankZero, std::string& buf) {
    size_t start = 0;
    while (start < field.size() && isBlank(field[start])) ++start;
    size_t end = field.size();
    while (end > start && isBlank(field[end - 1]) && !blankZero) --end;
    field = field.substr(start, end - start);
    if (field.find_first_of(" \t") == std::string_view::npos) return field;
    buf.clear();
    for (char c : field) {
        if (!isBlank(c)) {
            buf += c;
        } else if (blankZero) {
            buf += '0';
        }
    }
    return buf;
}

std::optional<int32_t> intText(std::string_view s) {
    size_t k = 0;
    bool negative = false;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) negative = s[k++] == '-';
    if (k == s.size()) return std::nullopt;
    int64_t n = 0;
    for (; k < s.size(); ++k) {
        if (!isDigitChar(s[k])) return std::nullopt;
        n = n * 10 + (s[k] - '0');
        if (n > int64_t{1} << 31) return std::nullopt;
    }
    if (negative) n = -n;
    if (n > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(n);
}

// A numeric field (blanks already removed) as a decimal text "[-]digitsE[exp]"
// for from_chars.  With no point in the field, `decimals` implied decimals
// apply; with no exponent, the scale factor divides the value by 10^scale.
// The exponent may be E, D or Q with an optional sign, or a sign alone
// ("1.5+3").  False when the text is not a number.
bool canonicalReal(std::string_view s, int decimals, int scale, std::string& out) {
    out.clear();
    size_t k = 0;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) {
        if (s[k] == '-') out += '-';
        ++k;
    }
    bool point = false;
    int fraction = 0;
    int mantissaDigits = 0;
    for (; k < s.size(); ++k) {
        const char c = s[k];
        if (isDigitChar(c)) {
            out += c;
            ++mantissaDigits;
            if (point) ++fraction;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) {
        // A sign or a point alone reads as zero.
        if (k < s.size()) return false;
        out += '0';
    }
    long exponent = 0;
    bool hasExponent = false;
    if (k < s.size()) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[k])));
        if (c == 'E' || c == 'D' || c == 'Q') ++k;
        bool negative = false;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) {
            negative = s[k++] == '-';
        } else if (c != 'E' && c != 'D' && c != 'Q') {
            return false;  // neither a letter nor a sign: garbage
        }
        if (k == s.size()) return false;
        for (; k < s.size(); ++k) {
            if (!isDigitChar(s[k])) return false;
            if (exponent < 100000) exponent = exponent * 10 + (s[k] - '0');
        }
        if (negative) exponent = -exponent;
        hasExponent = true;
    }
    if (!point) fraction = decimals;
    if (!hasExponent) exponent -= scale;
    exponent -= fraction;
    out += 'e';
    out += std::to_string(exponent);
    return true;
}

// The usual field "[-]digits[.digits]" without an exponent, read without
// building a text: a mantissa and a power of ten that the type holds
// exactly give, by one division, the correctly rounded value that
// from_chars gives.  False (value untouched) for anything else.
template <typename T>
bool plainReal(std::string_view s, int decimals, int scale, T& value) {
    // float: integers below 2^24 and powers of ten up to 10^10 are exact;
    // double: below 2^53 and up to 10^22.
    constexpr bool single = sizeof(T) == sizeof(float);
    constexpr uint64_t kMaxMantissa = single ? (uint64_t{1} << 24) : (uint64_t{1} << 53);
    constexpr int kMaxPower = single ? 10 : 22;
    size_t k = 0;
    bool negative = false;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) negative = s[k++] == '-';
    uint64_t mantissa = 0;
    int digits = 0;
    int fraction = 0;
    bool point = false;
    for (; k < s.size(); ++k) {
        const char c = s[k];
        if (isDigitChar(c)) {
            if (++digits > 18) return false;
            mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
            if (point) ++fraction;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (digits == 0 || mantissa > kMaxMantissa) return false;
    const int power = (point ? fraction : decimals) + scale;
    if (power < 0 || power > kMaxPower) return false;
    T v = static_cast<T>(mantissa) / static_cast<T>(kPow10[power]);
    value = negative ? -v : v;
    return true;
}

template <typename T>
std::optional<T> realText(std::string_view field, int decimals, int scale, bool blankZero) {
    std::string squeezed;
    const std::string_view s = squeeze(field, blankZero, squeezed);
    if (s.empty()) return T(0);
    if (T v{}; plainReal(s, decimals, scale, v)) return v;
    std::string text;
    if (!canonicalReal(s, decimals, scale, text)) return std::nullopt;
    T value{};
    const char* first = text.data();
    const char* last = first + text.size();
    const auto res = std::from_chars(first, last, value);
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero, overflow is an error.
        if (text.find("e-") == std::string::npos) return std::nullopt;
        return text[0] == '-' ? -T(0) : T(0);
    }
    if (res.ec != std::errc() || res.ptr != last) return std::nullopt;
    return value;
}

std::optional<bool> logicalText(std::string_view s) {
    size_t k = 0;
    while (k < s.size() && isBlank(s[k])) ++k;
    if (k < s.size() && s[k] == '.') ++k;
    if (k == s.size()) return std::nullopt;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[k])));
    if (c == 'T') return true;
    if (c == 'F') return false;
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Reading

using NextRecord = std::function<std::optional<std::string>()>;

class Reader {
  public:
    Reader(const NextRecord& next, const std::vector<Target>& targets)
        : next_(next), targets_(targets) {}

    bool start() { return fetch(); }

    bool more() const { return target_ < targets_.size(); }

    bool data(const Item& item) {
        const Target& t = targets_[target_++];
        const size_t column = pos_;
        const std::string_view f = field(item, t);
        const int stat = store(item, f, t);
        if (stat == kOk) return true;
        result_.stat = stat;
        result_.column = static_cast<int>(column) + 1;
        result_.text = std::string(f);
        return false;
    }

    bool slash() { return fetch(); }
    bool newRecord() { return fetch(); }

    // A literal in an input format stands for columns that are skipped.
    void literal(const Item& item) { pos_ += item.text.size(); }

    void skip(size_t n) { pos_ += n; }

    void position(const Item& item) {
        const auto n = static_cast<size_t>(item.width);
        switch (item.kind) {
            case Kind::Tab:
                pos_ = n - 1;
                break;
            case Kind::TabLeft:
                pos_ = pos_ > n ? pos_ - n : 0;
                break;
            default:
                pos_ += n;
                break;
        }
    }

    void control(const Item& item) {
        if (item.kind == Kind::Scale) scale_ = item.digits;
        if (item.kind == Kind::BlankNull) blankZero_ = false;
        if (item.kind == Kind::BlankZero) blankZero_ = true;
    }

    ReadResult finish() {
        result_.record = record_;
        return std::move(result_);
    }

  private:
    bool fetch() {
        auto r = next_();
        ++record_;
        if (!r) {
            result_.stat = kEnd;
            return false;
        }
        record_text_ = std::move(*r);
        pos_ = 0;
        return true;
    }

    // The next w columns of the record, blank-padded past its end.  A without
    // a width takes the rest of the record for a string, one character for a
    // char.
    std::string_view field(const Item& item, const Target& t) {
        size_t w = 0;
        if (item.width >= 0) {
            w = static_cast<size_t>(item.width);
        } else if (std::holds_alternative<std::string*>(t)) {
            w = pos_ < record_text_.size() ? record_text_.size() - pos_ : 0;
        } else {
            w = 1;
        }
        const size_t at = pos_;
        pos_ += w;
        if (at + w <= record_text_.size()) return std::string_view(record_text_).substr(at, w);
        padded_.assign(w, ' ');
        if (at < record_text_.size()) {
            padded_.replace(0, record_text_.size() - at, record_text_, at);
        }
        return padded_;
    }

    int store(const Item& item, std::string_view f, const Target& t) {
        switch (item.kind) {
            case Kind::Int:
                return storeInt(f, t);
            case Kind::Fixed:
            case Kind::Exp:
                return storeReal(f, item.digits, t);
            case Kind::General:
                if (std::holds_alternative<int32_t*>(t)) return storeInt(f, t);
                if (std::holds_alternative<bool*>(t)) return storeLogical(f, t);
                if (std::holds_alternative<std::string*>(t) || std::holds_alternative<char*>(t)) {
                    return storeChars(f, t);
                }
                return storeReal(f, item.digits, t);
            case Kind::Char:
                return storeChars(f, t);
            case Kind::Logical:
                return storeLogical(f, t);
            default:
                return kOk;
        }
    }

    int storeInt(std::string_view f, const Target& t) {
        auto* const* p = std::get_if<int32_t*>(&t);
        if (!p) return kTypeMismatch;
        std::string buf;
        const std::string_view s = squeeze(f, blankZero_, buf);
        if (s.empty()) {
            **p = 0;
            return kOk;
        }
        const auto v = intText(s);
        if (!v) return kBadField;
        **p = *v;
        return kOk;
    }

    int storeReal(std::string_view f, int decimals, const Target& t) {
        if (auto* const* p = std::get_if<float*>(&t)) {
            const auto v = realText<float>(f, decimals, scale_, blankZero_);
            if (!v) return kBadField;
            **p = *v;
            return kOk;
        }
        if (auto* const* p = std::get_if<double*>(&t)) {
            const auto v = realText<double>(f, decimals, scale_, blankZero_);
            if (!v) return kBadField;
            **p = *v;
            return kOk;
        }
        return kTypeMismatch;
    }

    static int storeChars(std::string_view f, const Target& t) {
        if (auto* const* s = std::get_if<std::string*>(&t)) {
            (*s)->assign(f);
            return kOk;
        }
        if (auto* const* c = std::get_if<char*>(&t)) {
            **c = f.empty() ? ' ' : f[0];
            return kOk;
        }
        return kTypeMismatch;
    }

    static int storeLogical(std::string_view f, const Target& t) {
        auto* const* p = std::get_if<bool*>(&t);
        if (!p) return kTypeMismatch;
        const auto v = logicalText(f);
        if (!v) return kBadField;
        **p = *v;
        return kOk;
    }

    const NextRecord& next_;
    const std::vector<Target>& targets_;
    size_t target_ = 0;
    std::string record_text_;
    size_t pos_ = 0;
    int record_ = 0;
    int scale_ = 0;
    bool blankZero_ = false;
    std::string padded_;
    ReadResult result_;
};

// ---------------------------------------------------------------------------
// List-directed reading

class ListReader {
  public:
    ListReader(const NextRecord& next, const std::vector<Target>& targets)
        : next_(next), targets_(targets) {}

    ReadResult run() {
        if (!fetch()) return end();
        while (target_ < targets_.size()) {
            const Token tok = token();
            switch (tok.kind) {
                case Token::End:
                    return end();
                case Token::Slash:
                    return ok();
                case Token::Null:
                    target_ = std::min(target_ + tok.repeat, targets_.size());
                    break;
                case Token::Value:
                    for (size_t r = 0; r < tok.repeat && target_ < targets_.size(); ++r) {
                        const int stat = store(tok, targets_[target_++]);
                        if (stat != kOk) {
                            ReadResult res;
                            res.stat = stat;
                            res.record = tok.record;
                            res.column = tok.column;
                            res.text = tok.text;
                            return res;
                        }
                    }
                    break;
            }
        }
        return ok();
    }

  private:
    struct Token {
        enum Kind { Value, Null, Slash, End } kind = End;
        size_t repeat = 1;
        std::string text;
        bool quoted = false;
        int record = 0;
        int column = 0;
    };

    static bool isSeparator(char c) { return isBlank(c) || c == ',' || c == '/'; }

    bool fetch() {
        auto r = next_();
        if (!r) return false;
        rec_ = std::move(*r);
        pos_ = 0;
        ++record_;
        return true;
    }

    // Blanks and record ends; false at end of file.
    bool skipBlanks() {
        for (;;) {
            while (pos_ < rec_.size() && isBlank(rec_[pos_])) ++pos_;
            if (pos_ < rec_.size()) return true;
            if (!fetch()) return false;
        }
    }

    // The next value, null value, slash or end.  A comma after a value (with
    // blanks around it) is one separator; a comma that follows a separator
    // (or starts the input) gives a null value.
    Token token() {
        Token tok;
        for (;;) {
            if (!skipBlanks()) return tok;  // End
            const char c = rec_[pos_];
            if (c == ',') {
                ++pos_;
                if (afterValue_) {
                    afterValue_ = false;
                    continue;
                }
                tok.kind = Token::Null;
                return tok;
            }
            if (c == '/') {
                tok.kind = Token::Slash;
                return tok;
            }
            break;
        }
        afterValue_ = true;
        tok.record = record_;
        tok.column = static_cast<int>(pos_) + 1;
        // r*c and r*
        size_t p = pos_;
        while (p < rec_.size() && isDigitChar(rec_[p])) ++p;
        if (p > pos_ && p < rec_.size() && rec_[p] == '*') {
            const auto count = intText(std::string_view(rec_).substr(pos_, p - pos_));
            if (count && *count > 0) {
                tok.repeat = static_cast<size_t>(*count);
                pos_ = p + 1;
                if (pos_ >= rec_.size() || isSeparator(rec_[pos_])) {
                    tok.kind = Token::Null;
                    return tok;
                }
            }
        }
        tok.kind = Token::Value;
        if (rec_[pos_] == '\'' || rec_[pos_] == '"') {
            if (!quoted(tok)) tok.kind = Token::End;
            return tok;
        }
        const size_t start = pos_;
        while (pos_ < rec_.size() && !isSeparator(rec_[pos_])) ++pos_;
        tok.text = rec_.substr(start, pos_ - start);
        return tok;
    }

    // A quoted string, which may go on over record ends; false at end of file.
    bool quoted(Token& tok) {
        const char quote = rec_[pos_++];
        tok.quoted = true;
        for (;;) {
            if (pos_ >= rec_.size()) {
                if (!fetch()) return false;
                continue;
            }
            const char c = rec_[pos_++];
            if (c == quote) {
                if (pos_ < rec_.size() && rec_[pos_] == quote) {
                    tok.text += quote;
                    ++pos_;
                    continue;
                }
                return true;
            }
            tok.text += c;
        }
    }

    static int store(const Token& tok, const Target& t) {
        const std::string_view s = tok.text;
        if (auto* const* p = std::get_if<std::string*>(&t)) {
            (*p)->assign(s);
            return kOk;
        }
        if (auto* const* p = std::get_if<char*>(&t)) {
            **p = s.empty() ? ' ' : s[0];
            return kOk;
        }
        if (tok.quoted) return kBadField;
        if (auto* const* p = std::get_if<int32_t*>(&t)) {
            const auto v = intText(s);
            if (!v) return kBadField;
            **p = *v;
            return kOk;
        }
        if (auto* const* p = std::get_if<float*>(&t)) {
            const auto v = realText<float>(s, 0, 0, false);
            if (!v) return kBadField;
            **p = *v;
            return kOk;
        }
        if (auto* const* p = std::get_if<double*>(&t)) {
            const auto v = realText<double>(s, 0, 0, false);
            if (!v) return kBadField;
            **p = *v;
            return kOk;
        }
        auto* const* p = std::get_if<bool*>(&t);
        const auto v = logicalText(s);
        if (!v) return kBadField;
        **p = *v;
        return kOk;
    }

    ReadResult ok() const {
        ReadResult res;
        res.record = record_;
        return res;
    }
    ReadResult end() const {
        ReadResult res;
        res.stat = kEnd;
        res.record = record_ + 1;
        return res;
    }

    const NextRecord& next_;
    const std::vector<Target>& targets_;
    size_t target_ = 0;
    std::string rec_;
    size_t pos_ = 0;
    int record_ = 0;
    bool afterValue_ = false;
};

// Transparent hashing so that the cache is searched by string_view.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace

// ---------------------------------------------------------------------------

const Format& Format::compile(std::string_view text) {
    static std::unordered_map<std::string, Format, TextHash, std::equal_to<>> cache;
    // The formats are mostly literals of the program, met again and again
    // at the same address: a slot per address remembers the last format
    // seen there (checked against its text, since an address can be
    // reused by another text), which spares hashing the text.
    struct Recent {
        const char* at = nullptr;
        const Format* format = nullptr;
    };
    static Recent recent[64];
    Recent& slot = recent[(reinterpret_cast<uintptr_t>(text.data()) >> 3) & 63];
    if (slot.at == text.data() && slot.format->text() == text) return *slot.format;
    if (const auto it = cache.find(text); it != cache.end()) {
        slot = {text.data(), &it->second};
        return it->second;
    }
    auto items = std::make_shared<const std::vector<Item>>(FormatParser(text).parse());
    auto plan = makePlan(*items);
    std::string key(text);
    const Format& made =
        cache.try_emplace(key, key, std::move(items), std::move(plan)).first->second;
    slot = {text.data(), &made};
    return made;
}

size_t appendRecords(std::string& out, std::string_view format, const std::vector<Value>& values) {
    const Format& f = Format::compile(format);
    Writer w(values, out);
    w.run(f);
    return w.finish();
}

std::vector<std::string> writeRecords(std::string_view format, const std::vector<Value>& values) {
    const Format& f = Format::compile(format);
    std::string text;
    std::vector<size_t> ends;
    Writer w(values, text, &ends);
    w.run(f);
    w.finish();
    std::vector<std::string> records;
    records.reserve(ends.size());
    size_t start = 0;
    for (const size_t end : ends) {
        records.emplace_back(text, start, end - start);
        start = end + 1;
    }
    return records;
}

std::string write(std::string_view format, const std::vector<Value>& values) {
    std::string text;
    appendRecords(text, format, values);
    text.pop_back();  // the line end of the last record
    return text;
}

ReadResult read(std::string_view format, const NextRecord& nextRecord,
                const std::vector<Target>& targets) {
    const Format& f = Format::compile(format);
    Reader r(nextRecord, targets);
    if (r.start()) runFormat(f, r);
    return r.finish();
}

ReadResult readRecord(std::string_view format, std::string_view record,
                      const std::vector<Target>& targets) {
    bool given = false;
    const NextRecord next = [&]() -> std::optional<std::string> {
        if (given) return std::nullopt;
        given = true;
        return std::string(record);
    };
    return read(format, next, targets);
}

std::optional<double> parseReal(std::string_view field, int decimals) {
    return realText<double>(field, decimals, 0, false);
}

std::optional<int32_t> parseInt(std::string_view field) {
    std::string buf;
    const std::string_view s = squeeze(field, false, buf);
    if (s.empty()) return 0;
    return intText(s);
}

ReadResult readList(const NextRecord& nextRecord, const std::vector<Target>& targets) {
    return ListReader(nextRecord, targets).run();
}

namespace detail {

std::string fixedExact(double v, int w, int d, bool plus) {
    NumberStyle st;
    st.plus = plus;
    std::string out;
    writeFixedExact(out, v, w, d, st);
    return out;
}

std::optional<std::string> fixedFast(double v, int w, int d, bool plus) {
    NumberStyle st;
    st.plus = plus;
    std::string out;
    if (!writeFixedFast(out, v, w, d, st)) return std::nullopt;
    return out;
}

}  // namespace detail

std::string padTo(std::string_view text, size_t width) {
    std::string out(text.substr(0, std::min(text.size(), width)));
    out.resize(width, ' ');
    return out;
}

}  // namespace fortio
