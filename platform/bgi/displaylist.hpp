#pragma once
// The words and the parser of the display list's lines (format in README.md).

#include <string>
#include <vector>

namespace bgi::displaylist {

const char* lineStyleName(int style);
const char* fillStyleName(int style);
const char* fontName(int font);
const char* hjustName(int hjust);
const char* vjustName(int vjust);

// A text between double quotes: '"' and '\' take a backslash, other bytes
// outside 32-126 are written \xHH.
std::string quote(const std::string& bytes);

enum class Op { bkcolor, clear, line, rect, bar, poly, circle, text };

struct Clip {
    bool on = false;
    int left = 0, top = 0, right = 0, bottom = 0;
};

// One parsed line.  points holds x, y pairs (line: 2 points, rect, bar and
// clear: the two corners, circle: the centre, text: the justification point).
struct Record {
    Op op = Op::line;
    std::vector<int> points;
    int colour = 0;
    unsigned pattern = 0xFFFF;
    int width = 1;
    int fillStyle = 1;
    int fillColour = 0;
    int radius = 0;
    int font = 0, direction = 0, size = 1, hjust = 0, vjust = 2;
    Clip clip;
    std::string text;
};

// Parses one line; on failure returns false with the reason in why.
bool parse(const std::string& line, Record& record, std::string& why);

}  // namespace bgi::displaylist
