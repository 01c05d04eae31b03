// Fortran formatted I/O for the simulation programs.
//
// The models and the input module read and write fixed-column records whose
// layouts are given as Fortran formats ("(29X,A1,4(1X,I5))").  This header
// offers those formats as they stand: a run-time format interpreter (parsed
// once, cached), writing values under a format, reading fixed fields from a
// record, and list-directed (free-format) reading.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace fortio {

// I/O status in the manner of IOSTAT=: 0 ok, negative end of file,
// positive an error.
enum IoStat : int {
    kOk = 0,
    kEnd = -1,
    kBadField = 1,     // a field that does not convert
    kBadFormat = 2,    // the format text itself is wrong
    kOpenFailed = 3,   // a file could not be opened (missing, exists for NEW ...)
    kNotOpen = 4,      // the unit is not connected
    kWriteFailed = 5,  // a record could not be written
    kTypeMismatch = 6  // a value does not suit its edit descriptor
};

// Outcome of a read: the status, and where a bad field stands.
struct ReadResult {
    int stat = kOk;
    int record = 0;    // 1-based record of the read (1 unless the format holds '/')
    int column = 0;    // 1-based first column of the failing field, 0 when none
    std::string text;  // the failing field's text
    explicit operator bool() const { return stat == kOk; }
};

// A value written under a format.  REAL values are float (32-bit) and are
// printed from the float; double is accepted for intermediate results.
using Value = std::variant<int32_t, float, double, std::string_view, char, bool>;

// Where a read value goes.
using Target = std::variant<int32_t*, float*, double*, std::string*, char*, bool*>;

// A compiled format.  compile() parses the text once and caches it; a bad
// format text throws std::invalid_argument (formats are program text, not
// data).
class Format {
  public:
    static const Format& compile(std::string_view text);
    const std::string& text() const { return text_; }

    struct Item;  // one edit descriptor or group (see fortio.cpp)
    const std::vector<Item>& items() const { return *items_; }
    struct Plan;  // the items in the order they are met (see fortio.cpp)
    const Plan& plan() const { return *plan_; }

    Format(std::string text, std::shared_ptr<const std::vector<Item>> items,
           std::shared_ptr<const Plan> plan)
        : text_(std::move(text)), items_(std::move(items)), plan_(std::move(plan)) {}

  private:
    std::string text_;
    std::shared_ptr<const std::vector<Item>> items_;
    std::shared_ptr<const Plan> plan_;
};

// Writes values under a format.  Supports Iw, Iw.m, Fw.d, Ew.d, Aw, A, Lw, nX,
// Tn, TLn, TRn, '/', kP, ':' and quoted literals, with repeat counts and
// nested groups; when values remain at the end of the format it starts a new
// record and reverts to the last top-level group, as Fortran does.  Output
// stops at the first data descriptor with no value left.  A value too wide
// for its field is w asterisks; the optional leading zero of F and E output
// is dropped when the field has no room for it; integers from reals are not
// converted (a type mismatch writes asterisks).  Rounding of F and E output
// is of the exact binary value, halves away from zero; a negative value that
// rounds to zero keeps its minus (F5.1 of -0.04 is " -0.0").  Gw.d, Dw.d,
// Ew.dEe, nH, BN/BZ and SP/SS/S are accepted as well.
// Returns one string per record (no line end).
std::vector<std::string> writeRecords(std::string_view format, const std::vector<Value>& values);

// The same, appended to `out` with a line end '\n' after every record;
// returns the number of records.
size_t appendRecords(std::string& out, std::string_view format, const std::vector<Value>& values);

// The same, records joined by '\n' (no final line end).
std::string write(std::string_view format, const std::vector<Value>& values);

// Convenience: fortio::fmt("(I5,F6.2)", 3, 1.5f).
template <typename... Ts>
std::string fmt(std::string_view format, const Ts&... values) {
    return write(format, std::vector<Value>{Value(values)...});
}

// Reads fixed fields under a format.  Blanks inside a numeric field are
// ignored, an all-blank field is 0, an F/E field without a point has implied
// decimals (F5.1 of "  123" is 12.3), exponents are accepted, A fields take
// the characters as they stand (a record shorter than the field is padded
// with blanks).  `nextRecord` supplies the records: it is called once for
// the first record and again at each '/'; it returns nullopt at end of file.
// A without a width reads the rest of the record into a string (one
// character into a char).  A target whose type does not suit its descriptor
// (an int32_t under F, a float under I ...) gives kTypeMismatch; a value
// beyond the range of its target and a blank L field give kBadField.
ReadResult read(std::string_view format,
                const std::function<std::optional<std::string>()>& nextRecord,
                const std::vector<Target>& targets);

// Reads fixed fields from one record (a '/' in the format meets end of file).
ReadResult readRecord(std::string_view format, std::string_view record,
                      const std::vector<Target>& targets);

// Parses a fixed numeric field the way an Fw.d read does (d implied decimals
// when the text has no point).  nullopt when it does not convert.
std::optional<double> parseReal(std::string_view field, int decimals = 0);
std::optional<int32_t> parseInt(std::string_view field);

// List-directed reading: values separated by blanks or commas, across as many
// records as needed.  A '/' ends the read leaving later targets unchanged;
// quoted strings and n*value repeats are accepted; end of records before all
// targets are filled gives kEnd.
ReadResult readList(const std::function<std::optional<std::string>()>& nextRecord,
                    const std::vector<Target>& targets);

// Fw.d editing of one value (no scale factor; `plus` as under SP) by the
// exact decimal expansion, and by the fast path of scaled integer rounding
// that the writer tries first (nullopt when it leaves the value to the
// exact path).  Offered for the test that holds the two paths equal.
namespace detail {
std::string fixedExact(double v, int w, int d, bool plus = false);
std::optional<std::string> fixedFast(double v, int w, int d, bool plus = false);
}  // namespace detail

// Pads a text with blanks (or cuts it) to exactly `width` characters.
std::string padTo(std::string_view text, size_t width);

}  // namespace fortio
