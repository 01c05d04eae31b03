// The file viewer and its window, and the memory and clock indicators.
#include <filesystem>
#include <memory>
#include <string>

#include "tv_testing.hpp"

namespace {

using namespace tv;
namespace fs = std::filesystem;

// The tests put report files in a directory of their own and check what the viewer keeps of them,
// what it shows once scrolled, and how the two indicators redraw. SetUp makes that directory the
// current one, so files can be opened by bare name; the current directory belongs to the whole
// process, so TearDown puts it back. Screens come from the backend's list of shots, and keys are
// queued before the code that reads them runs.
class FileViewTest : public tvtest::TvTest {
  protected:
    void SetUp() override {
        TvTest::SetUp();
        dir_ = fs::temp_directory_path() / ("vorta_fileview_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        home_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        // The process leaves the directory before it is deleted, and later tests find the current
        // directory they expect.
        fs::current_path(home_);
        fs::remove_all(dir_);
        TvTest::TearDown();
    }
    fs::path dir_, home_;
};

TEST_F(FileViewTest, LinesLimitsAndValidity) {
    // Line ends are not counted: "TRT FLO MAT" is 11 long with its CR LF left out. A last line
    // without an end still counts, and an empty file has no lines. The 300 characters of LONG.RPT
    // are cut to 256.
    struct Case {
        std::string name;
        const char* text;  // nullptr: no such file
        int lines, longest;
        bool valid;
    } cases[] = {
        {"EMPTY.RPT", "", 0, 0, true},
        {"TWO.RPT", "TRT FLO MAT\r\n  1  45  98\r\n", 2, 11, true},
        {"NOEOL.RPT", "first\nlast", 2, 5, true},
        {"LONG.RPT", nullptr, 1, 256, true},
        {"MISSING.RPT", nullptr, 0, 0, false},
    };
    for (const Case& c : cases) {
        start();
        const fs::path p = dir_ / c.name;
        if (c.text) vortatest::writeText(p, c.text);
        if (c.name == "LONG.RPT") vortatest::writeText(p, std::string(300, 'x') + "\n");
        // Remembers where the next shot will go, so the error box can be found as shots[before].
        const size_t before = backend_->shots.size();
        // The box for a missing file opens inside the constructor, so the Enter that closes it
        // must already be queued.
        if (!c.valid) keys({"Enter"});
        TFileViewer v(TRect(0, 0, 40, 10), nullptr, nullptr, p.string());
        EXPECT_EQ(v.fileLines.getCount(), c.lines) << c.name;
        EXPECT_EQ(v.limit, (TPoint{c.longest, c.lines})) << c.name;
        EXPECT_EQ(v.valid(cmValid), c.valid) << c.name;
        if (!c.valid) {
            // The error box was shown.
            ASSERT_GT(backend_->shots.size(), before);
            EXPECT_NE(tvtest::render(backend_->shots[before], false).find("Invalid drive or directory"),
                      std::string::npos);
        }
        // No key may be left: the missing file's box took its Enter, and the other files asked for
        // nothing.
        EXPECT_TRUE(backend_->empty());
    }
}

TEST_F(FileViewTest, GoldenWindowScrolledRightOverShortLines) {
    start();
    std::string text;
    for (int i = 0; i < 30; ++i) {
        std::string line;
        // Every fourth row, starting with row 1, is short enough to lie wholly left of the
        // scrolled view.
        if (i % 4 == 1) {
            line = "short row " + std::to_string(i);
        } else {
            for (int k = 0; line.size() < 300; ++k) line += "|" + std::to_string(i) + ":" + std::to_string(k * 10);
            // The loop stops at 300 characters or a few more; this cuts the row to exactly 300,
            // beyond the 256 the viewer keeps.
            line.resize(300);
        }
        text += line + "\n";
    }
    vortatest::writeText(dir_ / "FILEX.RPT", text);
    auto* w = new TFileWindow("FILEX.RPT");
    TProgram::deskTop->insert(w);
    EXPECT_FALSE(w->flags & wfClose);
    keys({"Right", "Right", "End", "Esc"});
    const size_t before = backend_->shots.size();
    TEvent e;
    // The events are pumped by hand instead of through run(), so the window is still open when the
    // screen is read. Three rounds take Right, Right and End.
    for (int i = 0; i < 3; ++i) {
        TProgram::application->getEvent(e);
        TProgram::application->handleEvent(e);
    }
    // The last 78 of the 256 characters kept; short rows blank.
    EXPECT_EQ(w->viewer->delta, (TPoint{256 - 78, 0}));
    const tvtest::Cells s = now();
    // The frame leaves 78 columns, so the view starts at 256 - 78 = 178.
    EXPECT_EQ(row(s, 2, 1, 78), w->viewer->fileLines.at(0).substr(178));
    EXPECT_EQ(row(s, 3, 1, 78), std::string(78, ' '));
    expectGolden("file_window.txt", tvtest::render(backend_->shots[before]) + tvtest::render(s));
}

TEST_F(FileViewTest, IndicatorsShowMemoryAndTimeAndRedrawOnlyOnChange) {
    start();
    // Puts a settable figure in place of the system's and counts the draws, so the test can tell a
    // redraw from an update that changes nothing.
    class FixedHeap : public THeapView {
      public:
        using THeapView::THeapView;
        long heapSize() override { return figure; }
        void draw() override {
            ++draws;
            THeapView::draw();
        }
        long figure = 123456;
        int draws = 0;
    };
    // Twelve columns: "Mem=" and eight places, with the figure set to the right.
    auto* heap = new FixedHeap(TRect(68, 24, 80, 25));
    TProgram::application->insert(heap);
    struct Case {
        long figure;
        std::string shown;
    } cases[] = {{123456, "Mem=  123456"}, {99999999, "Mem=99999999"}, {0, "Mem=       0"}};
    for (const Case& c : cases) {
        heap->figure = c.figure;
        heap->update();
        EXPECT_EQ(row(now(), 24, 68, 12), c.shown);
    }
    // The same figure again draws nothing.
    const int draws = heap->draws;
    heap->update();
    EXPECT_EQ(heap->draws, draws);
    // A changed figure must cost exactly one draw.
    heap->figure = 5;
    heap->update();
    EXPECT_EQ(heap->draws, draws + 1);
    // The system's own figure fits the eight places.
    THeapView real(TRect(0, 0, 12, 1));
    EXPECT_GE(real.heapSize(), 0);
    EXPECT_LE(real.heapSize(), 99999999);

    auto* clock = new TClockView(TRect(71, 0, 79, 1));
    TProgram::application->insert(clock);
    const std::string shown = row(now(), 0, 71, 8);
    ASSERT_EQ(shown.size(), 8u);
    // The time itself cannot be foreseen, so the form is checked, and then the screen against
    // lastTime. A second clock reading could differ by a second.
    EXPECT_EQ(shown[2], ':');
    EXPECT_EQ(shown[5], ':');
    EXPECT_EQ(clock->lastTime, shown);
}

}  // namespace
