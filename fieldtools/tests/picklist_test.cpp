// The pick list, the tee box and the sort, on an in-process screen fed
// from a key list; and the list files and the line of a new field.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "coeff/console.hpp"
#include "fieldtools/fieldlist.hpp"
#include "fieldtools/picklist.hpp"
#include "vorta/keyscreen.hpp"

namespace {

using fieldtools::Picked;

struct Keys {
    std::vector<screen::Key> keys;
};

// A key told by its scan code alone, with the other two members zero, as the arrow and paging keys
// are; characters go through screen::typedKey instead.
screen::Key extended(uint8_t scan) {
    return screen::Key{scan, 0, 0};
}

// Entries are numbered from 1 like the index PickList returns, so "ENTRY 6" is the one expected
// for index 6; n = 0 gives the empty table.
std::vector<std::string> entries(int n) {
    std::vector<std::string> t;
    for (int i = 1; i <= n; ++i) t.push_back("ENTRY " + std::to_string(i));
    return t;
}

// Runs PickList (7, 2, 76, 4) over `table` with the keys, and tells what it
// returned and which window row was highlighted (yellow) at the end.
struct Outcome {
    Picked picked;
    int highlightRow = 0;  // screen row 1-based, 0 for none
    std::string firstShown;
};

// The list's frame has its top on row 7, so the entries fill rows 8 to 7 + height, which is 8-11
// for the default height of 4.
Outcome pick(const std::vector<std::string>& table, std::vector<screen::Key> keys, int height = 4) {
    vortatest::KeyScreen ks;
    ks.backend->keys.assign(keys.begin(), keys.end());
    coeff::Console con(*ks.screen, coeff::Tool::Plotbook, "TEST");
    Outcome o;
    o.picked = fieldtools::PickList(con, 7, 2, 76, height, coeff::colour::White, coeff::colour::Black,
                                    coeff::colour::LightBlue, table);
    // A key left over would mean that PickList returned before the script ended, and the frame
    // read below would then belong to an earlier key.
    EXPECT_TRUE(ks.backend->keys.empty());
    const auto& f = ks.backend->frames.back();  // the screen as the last key was taken
    for (int r = 8; r < 8 + height; ++r) {
        // The low four bits of the attribute are the text colour. Column index 2 is the first one
        // inside the frame, so the border's colour plays no part.
        if ((f.attrs[static_cast<size_t>(r - 1)][2] & 0x0F) == coeff::colour::Yellow) o.highlightRow = r;
    }
    std::string first = f.rows[7].substr(2, 20);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty,
    // as the empty-list case expects.
    o.firstShown = first.substr(0, first.find_last_not_of(' ') + 1);
    return o;
}

// With entries shown, the highlighted row is 8 + index - first entry shown. Five downs reach entry
// 6 with entry 3 on top, hence row 8 + 6 - 3 = 11. PgDn turns entries 1-4 into 5-8 and highlights
// the last, 8; a second one stops at 7-10, and PgUp from there shows 3-6 with 3 highlighted.
TEST(PickList, MovesAndReturns) {
    using namespace screen::scan;
    const screen::Key down = extended(Down), up = extended(Up), pgdn = extended(PgDn), pgup = extended(PgUp),
                      home = extended(Home), end = extended(End), enter = screen::typedKey(13);
    const struct {
        const char* name;
        int count;
        std::vector<screen::Key> keys;
        // Q gives -99 and ESC gives 0, though both return the key "Q", so only the index tells
        // them apart. An empty list still returns 1 on Enter, so a caller must check the table
        // before using the index.
        int index;
        // Enter comes back as a carriage return and letters in upper case, whichever case was
        // typed.
        std::string key;
        int row;  // highlighted screen row
        std::string first;
    } cases[] = {
        {"enter at once", 10, {enter}, 1, "\r", 8, "ENTRY 1"},
        {"down scrolls one at a time", 10, {down, down, down, down, down, enter}, 6, "\r", 11, "ENTRY 3"},
        {"down stops at the last entry", 6, {down, down, down, down, down, down, down, down, enter}, 6, "\r", 11,
         "ENTRY 3"},
        {"pgdn", 10, {pgdn, enter}, 8, "\r", 11, "ENTRY 5"},
        {"pgdn stops with the last entry at the bottom", 10, {pgdn, pgdn, pgdn, enter}, 10, "\r", 11, "ENTRY 7"},
        {"pgup after pgdn", 10, {pgdn, pgdn, pgup, enter}, 3, "\r", 8, "ENTRY 3"},
        {"up at the top stays", 10, {up, up, enter}, 1, "\r", 8, "ENTRY 1"},
        {"up scrolls back", 10, {end, up, up, up, up, enter}, 6, "\r", 8, "ENTRY 6"},
        {"home", 10, {pgdn, down, home, enter}, 1, "\r", 8, "ENTRY 1"},
        {"end", 10, {end, enter}, 10, "\r", 11, "ENTRY 7"},
        {"end on a short list stays on a filled entry", 2, {end, enter}, 2, "\r", 9, "ENTRY 1"},
        {"pgdn on a short list", 3, {pgdn, enter}, 3, "\r", 10, "ENTRY 1"},
        {"moves on an empty list", 0, {down, pgdn, end, up, enter}, 1, "\r", 0, ""},
        {"Q", 10, {down, screen::typedKey('Q')}, -99, "Q", 9, "ENTRY 1"},
        {"q", 10, {screen::typedKey('q')}, -99, "Q", 8, "ENTRY 1"},
        {"ESC", 10, {down, screen::typedKey(27)}, 0, "Q", 9, "ENTRY 1"},
        {"e in lower case", 10, {down, screen::typedKey('e')}, 2, "E", 9, "ENTRY 1"},
        {"other keys ignored", 10, {screen::typedKey('x'), screen::typedKey('1'), screen::typedKey('a')}, 1, "A", 8,
         "ENTRY 1"},
        {"commands B C M S", 10, {screen::typedKey('b')}, 1, "B", 8, "ENTRY 1"},
    };
    for (const auto& c : cases) {
        const Outcome o = pick(entries(c.count), c.keys);
        EXPECT_EQ(o.picked.index, c.index) << c.name;
        EXPECT_EQ(o.picked.key, c.key) << c.name;
        EXPECT_EQ(o.highlightRow, c.row) << c.name;
        EXPECT_EQ(o.firstShown, c.first) << c.name;
    }
}

// The upper box has its top on row 5 and one text row, so its bottom falls on row 7, where the
// list's top line replaces it with tees. text() counts rows and columns from 0, so index 6 is
// screen row 7.
TEST(PickList, FrameAndLongEntriesCut) {
    vortatest::KeyScreen ks;
    ks.type({"Enter"});
    coeff::Console con(*ks.screen, coeff::Tool::Plotbook, "TEST");
    fieldtools::DrawTeeBox(con, 5, 2, 76, 1, coeff::colour::White, coeff::colour::Black, coeff::colour::LightBlue);
    // The first entry has 70 + 12 = 82 characters against an inner width of 76, so 70 A and 6 B
    // remain and the right border is not overwritten.
    const std::vector<std::string> table{std::string(70, 'A') + "BBBBBBBBBBBB", "SHORT"};
    fieldtools::PickList(con, 7, 2, 76, 12, coeff::colour::White, coeff::colour::Black, coeff::colour::LightBlue,
                         table);
    EXPECT_EQ(ks.text(4, 1, 78), "\xDA" + std::string(76, '\xC4') + "\xBF");  // the tee box's top, row 5
    EXPECT_EQ(ks.text(6, 1, 78), "\xC3" + std::string(76, '\xC4') + "\xB4");  // tees join list and box
    EXPECT_EQ(ks.text(7, 1, 78), "\xB3" + std::string(70, 'A') + "BBBBBB" + "\xB3");
    // Twelve list rows fill 8-19, which puts the bottom border on row 20, index 19.
    EXPECT_EQ(ks.text(19, 1, 78), "\xC0" + std::string(76, '\xC4') + "\xD9");
}

// The order is that of unsigned codes: blank 32, digits, capitals, small letters, "~" 126, then
// 0xC4 as 196. A signed comparison would put 0xC4 first. A string that is the beginning of another
// comes before it.
TEST(SortList, ByCharacterCodes) {
    std::vector<std::string> t{"VRKL0002", "VRKL0001", "VRKL", "vrkl0001", " BLANK", "1234", "VRKL0001 X", "~", "\xC4"};
    fieldtools::SortList(t);
    const std::vector<std::string> want{" BLANK", "1234", "VRKL", "VRKL0001", "VRKL0001 X", "VRKL0002", "vrkl0001",
                                        "~", "\xC4"};
    EXPECT_EQ(t, want);
}

// A field line needs a character in column 8, where the code ends. "99 END OF FILE" and "!COMMENT
// LINE" have one there too, so their first characters must rule them out. "SHORT" has no column 8
// but counts as a soil line, which is judged by its beginning only.
TEST(FieldList, WhichLinesAreListed) {
    const struct {
        std::string line;
        bool field, soil;
    } cases[] = {
        {"VRKL0001 VRKL      -99*", true, true},
        {"    VRKL VRKL      -99*", true, false},  // a 4-character code, right-aligned
        {"   VRKL  VRKL", false, false},            // column 8 blank
        {"99 END OF FILE", false, false},
        {"*FIELDS", false, false},
        {"@FIELD   WSTA", false, false},
        {"!COMMENT LINE", false, false},
        {"", false, false},
        {"SHORT", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fieldtools::isFieldLine(c.line), c.field) << c.line;
        EXPECT_EQ(fieldtools::isSoilLine(c.line), c.soil) << c.line;
    }
}

TEST(FieldList, SoilPickEntries) {
    const std::string line = "SOIL.SOL         vrkl910001  sl      180  KELLA FINE SANDY LOAM";
    const std::string entry = fieldtools::soilEntry(line);
    // The entry is the 25 columns 18-42, so two blanks remain after the depth; soilOfEntry relies
    // on these fixed places.
    EXPECT_EQ(entry, "VRKL910001  SL      180  ");
    const auto s = fieldtools::soilOfEntry(entry);
    EXPECT_EQ(s.id, "VRKL910001");
    EXPECT_EQ(s.texture, "SL");
    EXPECT_EQ(s.depth, "180");
    EXPECT_EQ(fieldtools::soilEntry("SOIL.SOL  AB"), "");  // shorter than 18 characters
    const auto none = fieldtools::soilOfEntry("");
    EXPECT_EQ(none.id + none.texture + none.depth, "");
}

// Checks each column range of the line, since the list is read by position and a value one column
// off would be misread.
TEST(FieldList, TheLineOfANewField) {
    fieldtools::NewField f{"VRKL0003", "VRKL", "3", "N", "10", "1", "120", "25", "15", "M", "SICLLO", "90",
                           "VRKL920001"};
    const std::string line = fieldtools::fieldLine(f);
    // Takes columns counted from 1 with both ends included, so at(10, 17) is substr(9, 8).
    const auto at = [&](size_t from, size_t to) { return line.substr(from - 1, to - from + 1); };
    EXPECT_EQ(at(1, 8), "VRKL0003");
    EXPECT_EQ(at(10, 17), "VRKL    ");
    EXPECT_EQ(at(19, 23), "   3N");
    EXPECT_EQ(at(25, 29), "   10");
    EXPECT_EQ(at(31, 35), "    1");
    EXPECT_EQ(at(37, 41), "  120");
    EXPECT_EQ(at(43, 47), "   25");
    EXPECT_EQ(at(49, 53), "  15M");
    EXPECT_EQ(at(55, 60), "SICLLO");  // a 6-character texture fills 55-60
    EXPECT_EQ(at(62, 65), "  90");
    // Column 66 is a blank and the identifier starts at 67.
    EXPECT_EQ(line.substr(65), " VRKL920001");

    f.code = "JOES";
    f.texture = "SL";
    const std::string shortCode = fieldtools::fieldLine(f);
    EXPECT_EQ(shortCode.substr(0, 8), "    JOES");
    // Columns 55-65: the short texture ends in 59, one column before a 6-character one, so a
    // further blank precedes the depth.
    EXPECT_EQ(shortCode.substr(54, 11), "   SL    90");  // texture 55-59, depth still ends in 65
    // 66 columns and the 10 characters of the identifier.
    EXPECT_EQ(shortCode.size(), 76u);

    // Text that is no number counts as not above 0, and a leading blank does no harm.
    for (const auto& [drainage, above] : std::vector<std::pair<std::string, bool>>{
             {"0", false}, {"-99", false}, {"", false}, {"A", false}, {"1", true}, {"3", true}, {" 2", true}}) {
        EXPECT_EQ(fieldtools::drainageAbove0(drainage), above) << drainage;
    }
}

}  // namespace
