// The colour dialog: the entry of the item chosen changes in the dialog's
// copy of the palette, and reaches the caller only on OK.
#include <memory>
#include <string>
#include <vector>

#include "tv_testing.hpp"

namespace {

using namespace tv;

// Drives the colour dialog with scripts of keys and clicks and compares the resulting palette with
// one worked out by hand. makeGroups() builds a new list of groups for each dialog, in which items
// belong to the group added before them and carry 1-based palette entries. A test starts the
// application, makes the dialog from a palette, queues the script, runs execView and then fetches
// the result with getData. A palette byte holds the foreground in its low four bits and the
// background in its high four.
TColorGroup* makeGroups() {
    return &(*new TColorGroup("Desktop") + *new TColorItem("Color", 1) +
             *new TColorGroup("Menus") + *new TColorItem("Normal", 2) + *new TColorItem("Disabled", 3) +
             *new TColorItem("Shortcut", 4) + *new TColorGroup("Dialogs") + *new TColorItem("Frame", 33) +
             *new TColorItem("Static text", 37));
}

class ColorTest : public tvtest::TvTest {};

TEST_F(ColorTest, AChangeComesBackOnlyOnOK) {
    // The dialog stands at column 9, row 3 of the screen: the foreground
    // cells from column 50, row 6, three columns each; the background
    // cells from row 12.
    struct Case {
        std::vector<std::string> keys;
        uint16_t result;
        int entry;      // 1-based palette entry changed (0: none)
        int fg, bg;     // its new colours (-1: as before)
    } cases[] = {
        {{"Click 57 7", "Enter"}, cmOK, 1, 6, -1},                          // Desktop: foreground 6
        {{"Click 57 7", "Esc"}, cmCancel, 0, -1, -1},
        {{"Down", "Tab", "Down", "Click 50 13", "Enter"}, cmOK, 3, -1, 4},   // Menus, Disabled: background 4
        {{"Down", "Down", "Tab", "Down", "Click 59 9", "Click 53 12", "Alt-K"}, cmOK, 37, 15, 1},
        {{"Down", "Tab", "Click 59 9", "Click 31 7", "Click 59 9", "Enter"}, cmOK, 2, 15, -1},  // two items
        {{"Down", "Tab", "Down", "Click 59 9", "Click 60 18"}, cmCancel, 0, -1, -1},     // the Cancel button
    };
    for (const Case& c : cases) {
        start();
        const TPalette original = standardAppPalette(apColor);
        TPalette palette = original;
        // The test owns the dialog, which must outlive execView because getData is called on it
        // afterwards.
        std::unique_ptr<TColorDialog> d(new TColorDialog(&palette, makeGroups()));
        keys(c.keys);
        EXPECT_EQ(TProgram::deskTop->execView(d.get()), c.result) << c.keys.front() << c.keys.back();
        // Skipped on Cancel, so the comparison below also shows that the dialog left the caller's
        // palette alone while it ran.
        if (c.result == cmOK) d->getData(&palette);
        TPalette expected = original;
        if (c.entry) {
            // Entries count from 1 and the string from 0: entry 37 is byte 36. The reference lets
            // the masks below change that byte in place as an unsigned value.
            uint8_t& e = reinterpret_cast<uint8_t&>(expected[static_cast<size_t>(c.entry - 1)]);
            // Cells stand four to a row: a click at 59 9 is column (59-50)/3 = 3 in row 9-6 = 3,
            // so colour 3*4+3 = 15.
            if (c.fg >= 0) e = static_cast<uint8_t>((e & 0xF0) | c.fg);
            // Background 1 with foreground 15 makes 0x1F, the result for entry 37.
            if (c.bg >= 0) e = static_cast<uint8_t>((e & 0x0F) | (c.bg << 4));
            // The case with two items changes entry 3 besides its listed entry 2. The size is
            // tested first because shorter scripts have no keys[3].
            if (c.keys.size() == 6 && c.keys[3] == "Click 31 7") {
                uint8_t& e1 = reinterpret_cast<uint8_t&>(expected[2]);
                e1 = static_cast<uint8_t>((e1 & 0xF0) | 15);
            }
        }
        EXPECT_EQ(palette, expected) << c.keys.front() << c.keys.back();
        // A dialog that closed too early would leave part of its script unread.
        EXPECT_TRUE(backend_->empty());
    }
}

TEST_F(ColorTest, OnAMonochromeScreenTheMonoSelectorChoosesTheAttribute) {
    struct Case {
        std::vector<std::string> keys;
        uint8_t attr;
    } cases[] = {
        {{"Tab", "Tab", "Down", "Enter"}, 0x0F},
        {{"Tab", "Tab", "Down", "Down", "Down", "Enter"}, 0x70},
    };
    for (const Case& c : cases) {
        start();
        // The mode must be set before the dialog is made, since the visible selector is checked
        // before it runs.
        TProgram::application->setScreenMode(smMono);
        TPalette palette = standardAppPalette(apMonochrome);
        std::unique_ptr<TColorDialog> d(new TColorDialog(&palette, makeGroups()));
        EXPECT_FALSE(d->forSel->getState(sfVisible));
        EXPECT_TRUE(d->monoSel->getState(sfVisible));
        keys(c.keys);
        EXPECT_EQ(TProgram::deskTop->execView(d.get()), cmOK);
        d->getData(&palette);
        // The script never leaves the first group and item, so only entry 1, byte 0, may change.
        EXPECT_EQ(static_cast<uint8_t>(palette[0]), c.attr) << c.keys.size();
        EXPECT_EQ(palette.substr(1), standardAppPalette(apMonochrome).substr(1));
    }
}

TEST_F(ColorTest, GoldenColourDialog) {
    start();
    TPalette palette = standardAppPalette(apColor);
    std::unique_ptr<TColorDialog> d(new TColorDialog(&palette, makeGroups()));
    keys({"Down", "Down", "Tab", "Down", "Esc"});
    // Screens already taken are skipped by counting from here.
    const size_t before = backend_->shots.size();
    TProgram::deskTop->execView(d.get());
    // A screen is kept before each key is handled: the first shows the dialog as opened, the one
    // at +4 the state after four keys, just before Esc.
    expectGolden("color_dialog.txt", tvtest::render(backend_->shots[before]) + tvtest::render(backend_->shots[before + 4]));
}

}  // namespace
