/*
 * Turns the text of an observed-data file into blocks of data lines and picks measured series out
 * of them. read joins the file's lines and hands them to parse, which walks the text once, opens a
 * block at each header and adds the data lines after it to the newest block. columns rebuilds the
 * position table from the blocks at each call, position searches that table, and series splits a
 * position back into block and column to collect the points. Block numbers count from 1, so each
 * access to the vector subtracts 1.
 */
#include "simframe/output/filet.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "fortio/units.hpp"

namespace simframe::filet {
namespace {

constexpr size_t kLineWidth = 255;
// A 100th column of block 1 would get position 200, which reads as block 2, column 0; parse
// therefore stores no code beyond this many.
constexpr int32_t kMaxColumn = 99;  // positions are block x 100 + column

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (true) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) break;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        out.push_back(text.substr(start, i - start));
    }
    return out;
}

std::string_view trim(std::string_view text) {
    const size_t a = text.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    const size_t b = text.find_last_not_of(" \t");
    return text.substr(a, b - a + 1);
}

// A word as a real number; kMissing when it is no number.
float realOr(std::string_view word) {
    word = trim(word);
    // from_chars takes a leading minus but no plus, so the plus has to go first.
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    float v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // The whole word must be used up, so "12.5a" is missing and not 12.5; from_chars also accepts
    // "inf" and "nan", which the finite test turns away.
    if (word.empty() || ec != std::errc() || end != word.data() + word.size() ||
        !std::isfinite(v)) {
        return kMissing;
    }
    return v;
}

// A word as an integer; -9 when it is no integer.
int32_t intOr(std::string_view word) {
    // "3.0" gives -9, because the scan stops at the point; a number too large for 32 bits does
    // too.
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (word.empty() || ec != std::errc() || end != word.data() + word.size()) return -9;
    return v;
}

bool skipped(std::string_view line) {
    const std::string_view t = trim(line);
    return t.empty() || t.front() == '!' || t.front() == '-';
}

// The words after TRNO when the line is a header: TRNO stands at the first
// "T" of the line.
std::optional<std::string_view> headerRest(std::string_view line) {
    // Only the first "T" is tested: "@TRNO DATE" is a header, while a title such as "*Test TRNO"
    // is not, since its first "T" begins "Test".
    const size_t t = line.find('T');
    if (t == std::string_view::npos || line.substr(t, 4) != "TRNO") return std::nullopt;
    return line.substr(t + 4);
}

Line dataLine(std::string_view text, int32_t lineNo, const std::vector<std::string>& header,
              size_t columns) {
    Line l;
    l.lineNo = lineNo;
    l.values.assign(columns, kMissing);
    const auto w = words(text);
    size_t i = 0;
    const auto next = [&]() -> std::optional<std::string_view> {
        if (i >= w.size()) return std::nullopt;
        return w[i++];
    };
    const auto date = [&]() {
        const auto d = next();
        if (!d) return;
        // A year of one or two digits is followed by the day of year.
        if (d->size() < 3) {
            if (const auto day = next()) l.date = realOr(*day);
        } else {
            l.date = realOr(*d);
        }
    };
    if (const auto t = next()) l.trno = intOr(*t);
    const bool hasDate = std::find(header.begin(), header.end(), "DATE") != header.end();
    // Without a DATE column the date is expected right after the treatment number, so it must be
    // taken before the loop hands out the other words.
    if (!hasDate) date();
    size_t column = 0;
    for (const std::string& h : header) {
        if (h == "DATE") {
            date();
        } else if (h == "CDAY") {
            // The word is taken and dropped; otherwise every later value would move one column to
            // the left.
            next();
        } else {
            const auto v = next();
            // Words beyond the stored columns are still consumed but not kept, and a line that
            // ends early leaves kMissing in the rest.
            if (column < columns && v) l.values[column] = realOr(*v);
            ++column;
        }
    }
    return l;
}

}  // namespace

File parse(std::string_view text) {
    File f;
    // A trimmed header can never equal a single blank, so the first header is never taken for a
    // repeat.
    std::string last = " ";
    int32_t lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // The carriage return goes before the DOS end-of-file mark; a last line holding only that
        // mark becomes empty and is skipped.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line.back() == '\x1a') line.remove_suffix(1);
        line = line.substr(0, kLineWidth);
        ++lineNo;
        if (skipped(line)) continue;
        if (const auto rest = headerRest(line)) {
            Block b;
            b.lineNo = lineNo;
            b.header = std::string(trim(*rest));
            const int32_t number = static_cast<int32_t>(f.blocks.size()) + 1;
            for (const auto w : words(b.header)) b.words.emplace_back(w);
            if (b.header == last && !f.blocks.empty()) {
                // The owner is copied from the previous block instead of that block's own number,
                // so three identical headers in a row all point to the first, which alone holds
                // the codes.
                b.columnsOf = f.blocks.back().columnsOf;
            } else {
                b.columnsOf = number;
                for (const std::string& w : b.words) {
                    if (w == "DATE" || w == "CDAY") continue;
                    if (static_cast<int32_t>(b.codes.size()) < kMaxColumn) {
                        b.codes.push_back(w.substr(0, 4));
                    }
                }
            }
            last = b.header;
            f.blocks.push_back(std::move(b));
            continue;
        }
        // Data before the first header has no columns and is dropped; front() is valid because
        // skipped has already removed blank lines.
        if (trim(line).front() == '*' || f.blocks.empty()) continue;
        Block& b = f.blocks.back();
        const Block& cols = f.blocks[static_cast<size_t>(b.columnsOf - 1)];
        b.lines.push_back(dataLine(line, lineNo, b.words, cols.codes.size()));
    }
    return f;
}

// Any status other than kOk ends the reading, and the lines gathered until then are parsed.
std::optional<File> read(std::string_view dosName) {
    constexpr int kUnit = 56;
    fortio::Units units;
    if (units.open(kUnit, dosName, fortio::OpenStatus::Old) != fortio::kOk) return std::nullopt;
    std::string text, line;
    while (units.readLine(kUnit, line) == fortio::kOk) text += line + "\n";
    units.close(kUnit);
    return parse(text);
}

std::vector<Column> File::columns() const {
    std::vector<Column> out;
    for (size_t b = 0; b < blocks.size(); ++b) {
        const Block& blk = blocks[b];
        if (blk.columnsOf != static_cast<int32_t>(b) + 1) continue;
        for (size_t c = 0; c < blk.codes.size(); ++c) {
            // The third column of block 2 gets position 203.
            out.push_back({blk.codes[c], static_cast<int32_t>((b + 1) * 100 + c + 1)});
        }
    }
    return out;
}

int32_t File::position(std::string_view code) const {
    const std::string_view want = trim(code).substr(0, 4);
    int32_t found = 0;
    for (const Column& c : columns()) {
        // The search does not stop at a match, so the last column with the code wins.
        if (c.code == want) found = c.position;
    }
    return found;
}

int32_t File::position(std::string_view code, int32_t trno) const {
    const std::string_view want = trim(code).substr(0, 4);
    int32_t found = 0;
    for (const Column& c : columns()) {
        if (c.code != want) continue;
        const auto& lines = blocks[static_cast<size_t>(c.position / 100 - 1)].lines;
        if (std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.trno == trno; })) found = c.position;
    }
    return found != 0 ? found : position(code);
}

// X and Y from different blocks are not paired by date. With X at 102 and Y at 201, the lines of
// block 1 give points (x, -99) and those of block 2 give (-99, y). A Y position of 0, as position
// returns for an unknown code, matches no block.
Series series(const File& f, int32_t trno, int32_t xPosition, int32_t yPosition, size_t maxPoints) {
    Series s;
    const int32_t yBlock = yPosition / 100, yColumn = yPosition % 100;
    const bool time = xPosition == -99;
    const int32_t xBlock = time ? yBlock : xPosition / 100;
    const int32_t xColumn = time ? 0 : xPosition % 100;
    const auto value = [](const Line& l, int32_t column) {
        return column >= 1 && static_cast<size_t>(column) <= l.values.size()
                   ? l.values[static_cast<size_t>(column - 1)]
                   : kMissing;
    };
    for (int32_t i = 1; i <= static_cast<int32_t>(f.blocks.size()); ++i) {
        if (i != xBlock && i != yBlock) continue;
        const auto& lines = f.blocks[static_cast<size_t>(i - 1)].lines;
        auto l = std::find_if(lines.begin(), lines.end(),
                              [trno](const Line& x) { return x.trno == trno; });
        for (; l != lines.end() && l->trno == trno; ++l) {
            // Tested before a point is added, so a group of exactly maxPoints lines is not marked
            // as truncated.
            if (s.x.size() >= maxPoints) {
                s.truncated = true;
                return s;
            }
            float x = time ? l->date : kMissing;
            float y = kMissing;
            if (i == xBlock && !time) x = value(*l, xColumn);
            if (i == yBlock) y = value(*l, yColumn);
            s.x.push_back(x);
            s.y.push_back(y);
        }
    }
    return s;
}

}  // namespace simframe::filet
