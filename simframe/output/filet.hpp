// The observed time-course file of an experiment (FILET, "VRKL9101.SBT"):
// measured values taken during the season, one line per treatment and
// sampling date, under header lines that name the columns.  The crop models
// take their observed pest levels from it and the graph program its
// measured points.
//
// Layout: words separated by blanks, at most 255 characters of a line.
// Empty lines and lines whose first non-blank character is "!" or "-" are
// skipped, and so are "*" lines (titles).  A header line holds the word TRNO
// (normally after "@", with no other "T" before it); the words after TRNO
// name the columns: DATE the date and CDAY a crop-day column, which get no
// column number, every other word a variable code (cut to 4 characters) with
// the next column number from 1.  Each header starts a block (1, 2, ...); a
// header identical to the previous one adds no columns, and its lines use
// the columns of the block it repeats.  A data line holds the treatment
// number, the date, and one word per header word after DATE.  A value that is
// no number, and -99, mean that nothing was measured.  The date is one word
// of 3 or more digits (YYDDD), or a year of 1 or 2 digits followed by the day
// of year as a separate word, of which only the day is kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace simframe::filet {

constexpr float kMissing = -99.0f;

// A data line: its line number in the file, the treatment number (-9 when
// the first word is no integer), the date value and the value of each
// numbered column of its block (kMissing where nothing was measured or the
// line ends early).
struct Line {
    int32_t lineNo = 0;
    int32_t trno = -9;
    float date = kMissing;
    std::vector<float> values;
    bool operator==(const Line&) const = default;
};

struct Block {
    int32_t lineNo = 0;              // line number of the header line
    std::string header;              // the header words after TRNO, trimmed
    int32_t columnsOf = 0;           // the block whose column numbers its lines use
    std::vector<std::string> codes;  // code of each numbered column (empty for a repeat)
    std::vector<std::string> words;  // the header words after TRNO, as written
    std::vector<Line> lines;         // data lines up to the next header, in file order
    bool operator==(const Block&) const = default;
};

// An entry of the column table: a code and its position, block x 100 +
// column number.
struct Column {
    std::string code;
    int32_t position = 0;
    bool operator==(const Column&) const = default;
};

struct File {
    std::vector<Block> blocks;  // block b is element b-1
    // The columns of every block in file order (a repeated header adds none).
    std::vector<Column> columns() const;
    // The position of the last column with the code (compared in its first 4
    // characters, blanks trimmed); 0 when no block has it.
    int32_t position(std::string_view code) const;
    // The same for a treatment: the last column with the code whose block
    // holds lines of the treatment, so that a later block without them
    // does not hide its points; the last column with the code when no
    // block has both.
    int32_t position(std::string_view code, int32_t trno) const;
    bool operator==(const File&) const = default;
};

// Reads the file (a DOS name, looked up case-blind); nullopt when it cannot be
// opened.  A file without a header line has no blocks.
std::optional<File> read(std::string_view dosName);
// The same from a text, for callers that hold the file already.
File parse(std::string_view text);

// The measured points of a treatment for one series.  In the block of the
// Y position and in the block of the X position (the date when xPosition is
// -99, which means the Y block), the first group of the treatment's
// contiguous lines gives one point a line: X the date or the X column, Y the
// Y column; a value of a column outside the line's block is kMissing.  At
// most maxPoints points; truncated is set when more were there.
struct Series {
    std::vector<float> x, y;
    bool truncated = false;
    bool operator==(const Series&) const = default;
};
Series series(const File& f, int32_t trno, int32_t xPosition, int32_t yPosition,
              size_t maxPoints = 16383);

}  // namespace simframe::filet
