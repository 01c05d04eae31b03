#include "fieldtools/picklist.hpp"

#include <algorithm>

#include "coeff/text.hpp"

namespace fieldtools {

using namespace coeff;

void DrawTeeBox(Console& con, int row, int column, int width, int height, int fill, int background, int frame) {
    DrawSingleBox(con, row, column, width, height, fill, background, frame);
    // DrawSingleBox leaves the frame colour set.
    con.at(row + height + 1, column, "\xC3");
    con.at(row + height + 1, column + width + 1, "\xB4");
}

namespace {

// The view of the list: the first entry shown and the highlighted window
// row, both 1-based.
struct View {
    int top = 1, cursor = 1;
};

// Keeps the view inside the table: never before entry 1, never past the
// point where the last entry is on the bottom row, and the highlight on a
// filled entry (row 1 of an empty list).
void clamp(View& v, int count, int height) {
    v.top = std::clamp(v.top, 1, std::max(1, count - height + 1));
    v.cursor = std::clamp(v.cursor, 1, std::max(1, std::min(height, count - v.top + 1)));
}

void move(View& v, uint8_t scan, int count, int height) {
    switch (scan) {
        case screen::scan::Down:
            if (v.top + v.cursor - 1 >= count) return;
            if (++v.cursor > height) {
                v.cursor = height;
                ++v.top;
            }
            break;
        case screen::scan::PgDn:
            v.cursor = height;
            v.top += height;
            break;
        case screen::scan::Up:
            if (--v.cursor < 1) {
                v.cursor = 1;
                --v.top;
            }
            break;
        case screen::scan::PgUp:
            v.cursor = 1;
            v.top -= height;
            break;
        case screen::scan::Home:
            v.cursor = 1;
            v.top = 1;
            break;
        case screen::scan::End:
            v.cursor = height;
            v.top = count - height + 1;
            break;
        default: return;
    }
    clamp(v, count, height);
}

}  // namespace

Picked PickList(Console& con, int row, int column, int width, int height, int fill, int background, int frame,
                const std::vector<std::string>& table) {
    const int count = static_cast<int>(table.size());
    ClearWindow(con, row, column, width, height);
    const std::string across(static_cast<size_t>(std::max(width, 0)), '\xC4');
    con.color(frame, background);
    con.at(row, column, "\xC3" + across + "\xB4");
    for (int r = row + 1; r <= row + height; ++r) {
        con.color(frame, background);
        con.at(r, column, "\xB3");
        con.color(fill, background);
        con.print(std::string(static_cast<size_t>(std::max(width, 0)), ' '));
        con.color(frame, background);
        con.print("\xB3");
    }
    con.at(row + height + 1, column, "\xC0" + across + "\xD9");

    View v;
    clamp(v, count, height);
    for (;;) {
        con.color(colour::Grey, colour::Black);
        ClearWindow(con, row, column, width, height);
        for (int r = 1; r <= height; ++r) {
            const int entry = v.top + r - 1;
            if (entry > count) break;
            const std::string& text = table[static_cast<size_t>(entry - 1)];
            con.color(r == v.cursor ? colour::Yellow : colour::Grey, colour::Black);
            con.at(row + r, column + 1, text.substr(0, std::min(text.size(), static_cast<size_t>(width))));
        }
        con.color(colour::Grey, colour::Black);
        const screen::Key k = con.screen().readKey();
        const int chosen = v.top + v.cursor - 1;
        if (k.ch == 0 || k.ch == 0xE0) {
            move(v, k.scan, count, height);
            continue;
        }
        const std::string key = upperCased(trimmed(std::string(1, static_cast<char>(k.ch))));
        if (key == "Q") return {-99, "Q"};
        if (k.ch == 27) return {0, "Q"};
        if (k.ch == 13) return {chosen, "\r"};
        if (key.size() == 1 && std::string_view("EAMCBS").find(key[0]) != std::string_view::npos) {
            return {chosen, key};
        }
    }
}

void SortList(std::vector<std::string>& table) {
    // Codes compared as unsigned characters; equal entries are the same
    // text, so any sort gives the order of the neighbour-swapping passes.
    std::sort(table.begin(), table.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
    });
}

}  // namespace fieldtools
