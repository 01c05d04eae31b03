// Help files: topics by context, the notice for a context without one,
// and the help window.
#include <memory>
#include <sstream>
#include <string>

#include "tv_testing.hpp"

namespace {

using namespace tv;

// Feeds one help text, held in memory, to THelpFile and checks topic lookup by context,
// THelpWindow run under scripted keys, and the attribute of a text cell under different palettes.
// The text carries the edge cases: a remark before the first topic, two contexts for one topic, a
// doubled at sign, a line too long for the window and a topic line without a number. Keys are
// queued before execView, because the back end throws once it is asked for input and has none
// left.
const char* const kHelpText =
    "Remarks for whoever edits this file.\r\n"
    "@topic 1, 12\r\n"
    "  PLANTING DETAILS\r\n"
    "\r\n"
    "  Planting date: the day the seed goes in (YYDDD).\r\n"
    "  Plant population at seeding and at emergence,\r\n"
    "  in plants per square metre.\r\n"
    "  Row spacing in cm; planting depth in cm.\r\n"
    "@@topic lines start with two at signs to show one.\r\n"
    "\r\n"
    "@topic 2\r\n"
    "  IRRIGATION\r\n"
    "  Efficiency is the fraction of the water applied that reaches the root zone."
    " A long line scrolls to the right.\r\n"
    "@topic x\r\n"
    "  lost\r\n";

class HelpTest : public tvtest::TvTest {};

// An application whose palette carries the help window's entries.
class HelpApp : public TApplication {
  public:
    const TPalette* getPalette() const override {
        static TPalette p;
        // Built anew on each call so that it follows the current appPalette; static because the
        // caller gets a pointer to it.
        p = standardAppPalette(appPalette) + helpAppPaletteEntries(appPalette);
        return &p;
    }
};

TEST_F(HelpTest, TopicsByContextAndTheNoticeForAMissingOne) {
    std::istringstream in(kHelpText);
    THelpFile file(in);
    struct Case {
        uint16_t context;
        bool has;
        std::string first, last;
    } cases[] = {
        {1, true, "  PLANTING DETAILS", "@topic lines start with two at signs to show one."},
        {12, true, "  PLANTING DETAILS", "@topic lines start with two at signs to show one."},
        {2, true, "  IRRIGATION", "  Efficiency is the fraction of the water applied that reaches the root zone."
                                  " A long line scrolls to the right."},
        {0, false, "", "   (help context 0)"},
        {99, false, "", "   (help context 99)"},
    };
    // Contexts 1 and 12 give the same topic, whose last line is the one with the at signs: the
    // blank line before the next topic is dropped. Topic 2 ends at "@topic x", so "lost" does not
    // become its last line.
    for (const Case& c : cases) {
        EXPECT_EQ(file.hasTopic(c.context), c.has) << c.context;
        const THelpTopic& t = file.getTopic(c.context);
        ASSERT_FALSE(t.lines.empty()) << c.context;
        EXPECT_EQ(t.lines.front(), c.first) << c.context;
        EXPECT_EQ(t.lines.back(), c.last) << c.context;
        if (!c.has) {
            EXPECT_EQ(t.lines[1], "   No help has been written for this item yet.");
        }
    }
}

TEST_F(HelpTest, GoldenHelpWindowScrollsAndClosesWithEsc) {
    start();
    std::istringstream in(kHelpText);
    THelpFile file(in);
    std::unique_ptr<THelpWindow> w(new THelpWindow(&file, 2));
    keys({"Right", "Right", "Esc"});
    // A shot is the screen as it was when an input was taken, before that input acted. So
    // shots[before] is the window as opened, and shots[before + 2], taken with Esc, shows both
    // steps to the right.
    const size_t before = backend_->shots.size();
    EXPECT_EQ(TProgram::deskTop->execView(w.get()), cmCancel);
    EXPECT_EQ(w->viewer->delta, (TPoint{2, 0}));
    expectGolden("help_window.txt", tvtest::render(backend_->shots[before]) + tvtest::render(backend_->shots[before + 2]));

    // The close icon ends it too; the notice shows for a context without a topic.
    std::unique_ptr<THelpWindow> none(new THelpWindow(&file, 77));
    keys({"Click 18 3"});
    const size_t at = backend_->shots.size();
    EXPECT_EQ(TProgram::deskTop->execView(none.get()), cmCancel);
    EXPECT_NE(tvtest::render(backend_->shots[at], false).find("No help has been written for this item yet."),
              std::string::npos);
}

TEST_F(HelpTest, TheWindowTakesTheHelpEntriesOfAPaletteThatHasThem) {
    std::istringstream in(kHelpText);
    THelpFile file(in);
    struct Case {
        bool ownEntries;
        int which;
    } cases[] = {{false, apColor}, {true, apColor}, {true, apMonochrome}};
    for (const Case& c : cases) {
        if (c.ownEntries) start<HelpApp>();
        else start();
        TProgram::application->setScreenMode(c.which == apColor ? smCO80 : smMono);
        auto* w = new THelpWindow(&file, 2);
        // The desktop takes over an inserted window, so no unique_ptr holds it here; execView
        // leaves its window with the caller.
        TProgram::deskTop->insert(w);
        const tvtest::Cells s = now();
        // The first text cell inside the frame (the window at column 15, row 3):
        // the scroller text, entry 6 of the window, entry 21 of the application.
        const uint8_t text = attr(s, 17, 4);
        // Entries count from one, indexes from zero: entry 6 is index 5, entry 21 is index 20.
        const uint8_t want = c.ownEntries ? static_cast<uint8_t>(helpAppPaletteEntries(c.which)[5])
                                          : static_cast<uint8_t>(standardAppPalette(c.which)[15 + 6 - 1]);
        EXPECT_EQ(text, want) << c.ownEntries << " " << c.which;
    }
}

}  // namespace
