// Where the picture goes, the terminal's keys, and the sixel image.

#include "bgi/display.hpp"

#include <sixel/sixel.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture.hpp"

namespace {

using bgi::Display;
using bgi::display::choose;

// The first four flags are the inputs of choose and the last two say which probes it may run.
// windowOpens and sixel are only the answers a probe would give, so a row can set them true and
// still expect the probe not to run, as both key script rows do with sixel.
struct ChoiceCase {
    const char* name;
    bool headless, desktop, windowOpens, sixel;
    Display expected;
    bool windowTried, terminalAsked;
};

TEST(DisplayChoice, FollowsTheEnvironmentAndFallsBack) {
    const ChoiceCase cases[] = {
        {"key script, on a desktop", true, true, true, true, Display::Headless, false, false},
        {"key script, in a sixel terminal", true, false, false, true, Display::Headless, false, false},
        {"desktop, window opens", false, true, true, true, Display::Window, true, false},
        {"desktop, window fails, sixel terminal", false, true, false, true, Display::Sixel, true, true},
        {"desktop, window fails, plain terminal", false, true, false, false, Display::File, true, true},
        {"no desktop, sixel terminal", false, false, true, true, Display::Sixel, false, true},
        {"no desktop, terminal without sixel or silent", false, false, true, false, Display::File, false, true},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool windowTried = false, terminalAsked = false;
        // The window and the terminal are handed over as callables, so the test sees whether each
        // was asked as well as what was chosen. With no desktop, windowOpens is true in the rows,
        // but windowTried has to stay false. Both flags are declared inside the loop and start
        // false for each row.
        const Display d = choose(
            c.headless, c.desktop, [&] { windowTried = true; return c.windowOpens; },
            [&] { terminalAsked = true; return c.sixel; });
        EXPECT_EQ(d, c.expected);
        EXPECT_EQ(windowTried, c.windowTried);
        EXPECT_EQ(terminalAsked, c.terminalAsked);
    }
}

struct KeyCase {
    const char* bytes;
    const char* key;  // key script name; nullptr: no key
    // Bytes taken from the front of the input. A sequence that stands for no key is still taken
    // whole: the row ending in 99~ expects no key and 5 bytes used.
    size_t used;
};

TEST(TerminalKeys, ByteSequencesGiveThePcKeys) {
    const KeyCase cases[] = {
        {"a", "a", 1},
        {"A", "A", 1},
        {"\r", "Enter", 1},
        {"\n", "Enter", 1},
        {"\x7f", "Backspace", 1},
        {"\t", "Tab", 1},
        {"\x1b[A", "Up", 3},
        {"\x1bOB", "Down", 3},
        {"\x1b[C", "Right", 3},
        {"\x1b[D", "Left", 3},
        {"\x1b[5~", "PgUp", 4},
        {"\x1b[6~", "PgDn", 4},
        {"\x1b[3~", "Del", 4},
        {"\x1b[H", "Home", 3},
        {"\x1b[4~", "End", 4},
        {"\x1bOP", "F1", 3},
        {"\x1bOR", "F3", 3},
        {"\x1b[12~", "F2", 5},
        {"\x1b[21~", "F10", 5},
        {"\x1b[24~", "F12", 5},
        {"\x1b[1;5C", "Ctrl-Right", 6},
        {"\x1b[1;2A", "Shift-Up", 6},
        {"\x1b[Z", "Shift-Tab", 3},
        {"\x1bx", "Alt-X", 2},
        {"\x03", "Ctrl-C", 1},
        {"\xc3\xa9", "\xe9", 2},  // e acute, the PC's 0x82 typed
        {"\x1b[99~", nullptr, 5},
        {"a\x1b[A", "a", 1},  // one key at a time
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        size_t used = 0;
        // The second argument says that nothing more will come, so an unfinished sequence is
        // settled at once. The result is an optional variant, and k is null both for no input and
        // for a mouse report.
        const auto in = bgi::display::decodeInput(c.bytes, true, &used);
        const screen::Key* k = in ? std::get_if<screen::Key>(&*in) : nullptr;
        EXPECT_EQ(used, c.used);
        if (!c.key) {
            EXPECT_FALSE(k);
            continue;
        }
        std::optional<screen::Key> want;
        // The byte E9 marks the row whose key is looked up by character code and not by name. Its
        // input C3 A9 is the UTF-8 form of U+00E9, and the key expected is the one typed as 0x82,
        // the code of that letter in the PC's character set.
        if (std::string(c.key) == "\xe9") {
            want = screen::typedKey(0x82);
        } else {
            want = bgi::display::keyNamed(c.key);
        }
        ASSERT_TRUE(want);
        ASSERT_TRUE(k);
        EXPECT_EQ(k->code(), want->code());
        EXPECT_EQ(k->shift, want->shift);
    }
}

TEST(TerminalKeys, WaitsForTheRestOfASequence) {
    // Each entry is the start of something longer: an escape sequence cut at three places, and the
    // first byte of a two-byte UTF-8 character.
    const char* partial[] = {"\x1b", "\x1b[", "\x1b[1;5", "\xc3"};
    for (const char* bytes : partial) {
        SCOPED_TRACE(testing::PrintToString(std::string(bytes)));
        // Starts at 99 so that the 0 checked below must have been written by decodeInput.
        size_t used = 99;
        EXPECT_FALSE(bgi::display::decodeInput(bytes, false, &used));
        EXPECT_EQ(used, 0u);
    }
    // Nothing more came: a lone Esc is the Esc key.
    size_t used = 0;
    const auto esc = bgi::display::decodeInput("\x1b", true, &used);
    ASSERT_TRUE(esc && std::holds_alternative<screen::Key>(*esc));
    EXPECT_EQ(std::get<screen::Key>(*esc).ch, 27);
    EXPECT_EQ(used, 1u);
}

struct MouseCase {
    const char* bytes;
    // Empty for a report that is consumed without giving any input. In the others the cell counts
    // from 0 where the report counts from 1, so 10;5 becomes 9, 4, and a position past the edge is
    // held at the last cell, 79, 24. Report buttons 0, 2 and 1 become the values 1, 2 and 4.
    std::optional<screen::MouseInput> mouse;
    size_t used;
};

TEST(TerminalKeys, MouseReportsGiveTheCellAndTheButton) {
    const MouseCase cases[] = {
        {"\x1b[<0;10;5M", screen::MouseInput{9, 4, 1, 0}, 10},   // left pressed
        {"\x1b[<0;10;5m", screen::MouseInput{9, 4, 0, 0}, 10},   // and released
        {"\x1b[<2;1;1M", screen::MouseInput{0, 0, 2, 0}, 9},      // right
        {"\x1b[<1;200;90M", screen::MouseInput{79, 24, 4, 0}, 12},  // middle, beyond the screen
        {"\x1b[<32;10;5M", std::nullopt, 11},                     // motion
        {"\x1b[<64;10;5M", std::nullopt, 11},                     // the wheel
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        size_t used = 0;
        const auto in = bgi::display::decodeInput(c.bytes, true, &used);
        EXPECT_EQ(used, c.used);
        if (!c.mouse) {
            EXPECT_FALSE(in);
            continue;
        }
        ASSERT_TRUE(in && std::holds_alternative<screen::MouseInput>(*in));
        EXPECT_EQ(std::get<screen::MouseInput>(*in), *c.mouse);
    }
}

class Sixel : public bgitest::DrawingTest {};

TEST_F(Sixel, DecodedImageShowsThePictureColours) {
    bgi::setbkcolor(bgi::BLUE);
    bgi::setfillstyle(bgi::SOLID_FILL, bgi::YELLOW);
    bgi::bar(100, 100, 199, 149);
    bgi::setfillstyle(bgi::SOLID_FILL, bgi::LIGHTRED);
    bgi::bar(300, 200, 339, 479);
    bgi::setcolor(bgi::WHITE);
    bgi::line(0, 0, 639, 0);
    // The reference comes from the same display list through the PNG file, so the sixel image,
    // made from the PNM picture below, is compared with a second route and not with itself.
    const bgitest::Png png = bgitest::picture();

    std::string error;
    const auto pnm = bgi::renderPnm(bgi::displayList(), &error);
    ASSERT_TRUE(pnm) << error;
    const auto picture = bgi::decodePnm(*pnm);
    ASSERT_TRUE(picture);
    std::string sixel = bgi::display::sixelImage(*picture);
    ASSERT_FALSE(sixel.empty());

    unsigned char* pixels = nullptr;
    unsigned char* palette = nullptr;
    int width = 0, height = 0, colours = 0;
    // On success libsixel allocates both buffers, and they are freed at the end of the test.
    // Pixels holds one palette index per dot, and palette holds three bytes per colour, which is
    // why the lookup below multiplies the index by 3.
    ASSERT_TRUE(SIXEL_SUCCEEDED(sixel_decode_raw(reinterpret_cast<unsigned char*>(sixel.data()),
                                                 static_cast<int>(sixel.size()), &pixels, &width,
                                                 &height, &palette, &colours, nullptr)));
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // Corners that belong to the bars, such as 199,149 and 339,200, stand beside points one pixel
    // outside them, 200,125 and 340,300, so a shift of one column would show.
    const std::pair<int, int> samples[] = {{0, 0},     {639, 0},   {5, 5},     {100, 100}, {199, 149},
                                           {150, 125}, {200, 125}, {300, 479}, {339, 200}, {340, 300},
                                           {639, 479}, {320, 150}};
    for (const auto& [x, y] : samples) {
        SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
        const std::uint32_t want = png.at(x, y);
        const int index = pixels[y * width + x];
        ASSERT_LT(index, colours);
        // Sixel colours are percentages: each channel comes back within 3.
        for (int channel = 0; channel < 3; ++channel) {
            const int got = palette[index * 3 + channel];
            // Takes red, green and blue out of 0xRRGGBB with shifts of 16, 8 and 0. Yellow,
            // 0xFFFF55, gives 255, 255 and 85.
            const int expected = static_cast<int>((want >> (16 - 8 * channel)) & 0xFF);
            EXPECT_NEAR(got, expected, 3) << "channel " << channel;
        }
    }
    std::free(pixels);
    std::free(palette);
}

}  // namespace
