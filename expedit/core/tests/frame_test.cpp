// Parts of the editor's frame on the framework's headless screen: the date
// conversion dialog, the file view and the indicator, the pick list, and
// the rules of the notes and plot forms.
#include <string>
#include <vector>

#include "expedit/core/dateconv.hpp"
#include "expedit/core/expdialogs.hpp"
#include "expedit/core/frame_views.hpp"
#include "expedit/core/listdialog.hpp"
#include "recorder.hpp"
#include "tv_testing.hpp"

namespace {

namespace fs = std::filesystem;
using expedittest::RecordingReporter;

class Frame : public tvtest::TvTest {
  protected:
    void SetUp() override {
        TvTest::SetUp();
        start();
    }
    // The screen rows of a shot joined, for a text that stands on one row.
    static bool shows(const tvtest::Cells& c, const std::string& text) {
        for (int r = 0; r < 25; ++r) {
            if (row(c, r).find(text) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(Frame, DateConversionRunsUntilDone) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"15/03/92", "Converted Date =    92075"},   {"01/01/25", "Converted Date =    25001"},
        {"92075", "Converted Date = 15/03/92"},      {"05123", "Converted Date = 03/05/05"},
        {"-99", "Converted Date =      -99"},        {"29/02/01", "Invalid calender date specified."},
        {"31/04/97", "Invalid calender date specified."}, {" / / ", "Invalid calender date specified."},
        {"12/-99/", "Converted Date =      -99"},
    };
    std::vector<std::string> script;
    for (const auto& c : cases) {
        // Clear the line, type, Conv (Enter), close the box (Enter).
        script.insert(script.end(), {"Ctrl-Y", std::string("text:") + c.typed, "Enter", "Enter"});
    }
    // A blank input shows nothing; Done ends.
    script.insert(script.end(), {"Ctrl-Y", "Enter", "Alt-D"});
    keys(script);
    expedit::dateConvHelp();
    EXPECT_TRUE(backend_->empty());
    // The boxes came in the cases' order.
    size_t at = 0;
    for (const auto& c : cases) {
        while (at < backend_->shots.size() && !shows(backend_->shots[at], c.shown)) ++at;
        ASSERT_LT(at, backend_->shots.size()) << c.typed;
        // The next case's text is typed after this box was closed.
        while (at < backend_->shots.size() && shows(backend_->shots[at], c.shown)) ++at;
    }
    // After the blank input the dialog is there again, and no box.
    const tvtest::Cells& blank = backend_->shots.back();
    EXPECT_TRUE(shows(blank, "Enter Date (DD/MM/YY or YYJJJ)"));
    EXPECT_FALSE(shows(blank, "Converted Date"));
}

TEST_F(Frame, TheTreatmentIndicatorDrawsOnlyNewTexts) {
    auto* v = new expedit::TTrtView(tv::TRect(65, 0, 80, 1));
    tv::TProgram::application->insert(v);
    v->update("Trt =  1 1 0 0");
    const int once = v->draws;
    v->update("Trt =  1 1 0 0");
    EXPECT_EQ(v->draws, once);
    v->update("Trt =  2 1 0 0 and more");
    EXPECT_EQ(v->text, "Trt =  2 1 0 0");
    EXPECT_GT(v->draws, once);
    EXPECT_EQ(row(now(), 0, 65, 15), "Trt =  2 1 0 0 ");
}

TEST_F(Frame, FileViewsAndThePickList) {
    const fs::path dir = fs::temp_directory_path() / ("vorta_frame_view_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    vortatest::writeText(dir / "EMPTY.RPT", "");
    // An empty file: no lines, nothing to scroll; the dialog has a close icon.
    auto* view = new expedit::TViewFile((dir / "EMPTY.RPT").string(), "EMPTY.RPT");
    EXPECT_EQ(view->viewer->fileLines.getCount(), 0);
    EXPECT_EQ(view->viewer->limit.y, 0);
    EXPECT_TRUE(view->flags & tv::wfClose);
    keys({"Esc"});
    tv::TProgram::deskTop->execView(view);
    EXPECT_TRUE(shows(backend_->shots.back(), "[\xFE]"));
    delete view;
    // The report window has none.
    tv::TFileWindow report((dir / "EMPTY.RPT").string());
    EXPECT_FALSE(report.flags & tv::wfClose);
    fs::remove_all(dir);

    // A pick list over nothing: its box, and no buttons.
    tv::TUnsortedStringCollection empty;
    keys({"Enter"});
    auto* list = new expedit::TListDialog(tv::TRect(2, 2, 55, 15), &empty, "Codes", expedit::listModes::okCancel, true);
    EXPECT_TRUE(shows(backend_->shots.back(), "No data to list in TListDialog()."));
    EXPECT_EQ(list->listBox, nullptr);
    EXPECT_TRUE(list->subviews.size() <= 1u);  // the frame only
    delete list;
}

TEST(NotesForm, KeptLinesAndTheNotesBeyondTheFifth) {
    const struct {
        std::vector<std::string> notes, lines, after;
    } cases[] = {
        {{"A", "B", "C"}, {"ONE", "TWO", "  ", "FOUR", ""}, {"ONE", "TWO"}},
        {{}, {"first", "", "", "", ""}, {"first"}},
        {{"A", "B"}, {"", "x", "", "", ""}, {}},
        {{"1", "2", "3", "4", "5", "6", "7", "8"}, {"1", "2", "3", "4", "5"}, {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {{"1", "2", "3", "4", "5", "6", "7", "8"}, {"NEW", "", "", "", ""}, {"NEW", "6", "7", "8"}},
    };
    for (const auto& c : cases) {
        expedit::fileX x;
        for (const auto& n : c.notes) x.notes.push_back(expedit::note{n});
        expedit::takeNotes(x, c.lines);
        std::vector<std::string> got;
        for (const auto& n : x.notes) got.push_back(n.line.str());
        EXPECT_EQ(got, c.after);
    }
}

TEST(PlotForm, RangesAndMessages) {
    const struct {
        size_t entry;
        const char* typed;
        bool taken;
        const char* message;
    } cases[] = {
        {0, "10000", false, "Invalid plot area specified."},
        {0, "-99", true, nullptr},
        {0, "9999.9", true, nullptr},
        {0, "-1", false, "Invalid plot area specified."},
        {0, "abc", true, nullptr},  // reads as 0
        {1, "32767", false, "Invalid number of rows per plot specified."},
        {1, "4.5", true, nullptr},  // reads as 4
        {1, "-7", false, "Invalid number of rows per plot specified."},
        {2, "1000", false, "Invalid plot length specified."},
        {3, "45", true, nullptr},
        {4, "-5", false, "Invalid plot spacing specified."},
        {6, "999.9", true, nullptr},
        {7, "3", true, nullptr},
        {8, "4.5", true, nullptr},
        {8, "1000", false, "Invalid harvest row length specified."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.entry) + " " + c.typed);
        expedit::fileX x;
        x.PAREA = x.PLEN = x.HAREA = x.HLEN = 1;
        x.PRNO = x.PLDR = x.PLSP = x.HRNO = 1;
        const expedit::fileX before = x;
        std::vector<std::string> entries(10, "   ");
        entries[c.entry] = c.typed;
        RecordingReporter rep;
        expedit::takePlot(x, entries, rep);
        EXPECT_EQ(x == before, !c.taken);
        ASSERT_EQ(rep.messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(rep.messages[0].text, c.message);
        }
    }
    expedit::fileX x;
    RecordingReporter rep;
    expedit::takePlot(x, {"", "", "", "", "", "", "", "3", "4.5", "SPECIAL METHOD"}, rep);
    EXPECT_EQ(x.HRNO, 3);
    EXPECT_EQ(x.HLEN, 4.5f);
    EXPECT_EQ(x.HARM, "SPECIAL METHOD");
    EXPECT_EQ(x.PAREA, -99.0f);
}

}  // namespace
