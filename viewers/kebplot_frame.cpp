/*
 * Runs the interactive program from start-up to exit. RunKebplot builds one Program, prepares
 * screen and configuration and hands control to selectFiles, which enters selectSeries when series
 * are loaded. Both screens loop over PickList and act on the key that ended it; keys they do not
 * claim go to commonKey. They share the Program's series table, file list and flags: exitFlag ends
 * both loops, listStale makes the file loop build its list again. exitProcedure does its work
 * once, whether called directly or through atexit, and reaches the Program through gProgram, which
 * must point at a live object until then.
 */
#include "kebplot_frame.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>

#include "bgi/bgi.hpp"
#include "dos/dos.hpp"
#include "kebplot_kit.hpp"
#include "kebplot_plot.hpp"

namespace kebplot {

namespace {

constexpr std::string_view kEnter = "\x11\xC4\xD9";

using namespace screen::scan;

// Tells only two letters apart: 'S' is tested as Alt-S and whatever else is passed is tested as
// Alt-D.
bool isAlt(const PickResult& r, char letter) {
    // The scan codes of Alt with a letter.
    static constexpr uint8_t kS = 0x1F, kD = 0x20;
    return r.ch == 0 && r.ext == (letter == 'S' ? kS : kD);
}
// Relies on the scan codes of F1 to F10 being consecutive: n = 3 tests for F1 + 2. Valid for n
// from 1 to 10.
bool isFn(const PickResult& r, int n) {
    return r.ch == 0 && r.ext == F1 + n - 1;
}

// Takes 1-based screen positions, while putText counts from 0: column 7, row 15 becomes 6, 14.
void writeAt(int col, int row, std::string_view text, uint8_t attr) {
    KitScreen().putText(col - 1, row - 1, text, attr);
}

uint8_t seriesAttr() {
    return gColour ? Attr(colour::Yellow, colour::Cyan) : Attr(colour::White, colour::Black);
}

// Right-aligns in two columns: 7 gives " 7". A longer number is kept whole, so 123 widens the
// line.
std::string pad2(int n) {
    std::string s = std::to_string(n);
    if (s.size() < 2) s.insert(0, 2 - s.size(), ' ');
    return s;
}
std::string padW(int n, size_t w) {
    std::string s = std::to_string(n);
    if (s.size() < w) s.insert(0, w - s.size(), ' ');
    return s;
}

// The line of a series in the series window.
std::string seriesLine(const TSeriesRec& s, int n) {
    // The text starts in column 7 of a window whose right border is column 75, so 68 characters
    // end in column 74 and leave the border intact.
    std::string line = std::string(1, s.selected ? '\x04' : ' ') + pad2(n) + ". " + s.title;
    return line.substr(0, 71 - 3);
}

// The series window with the loaded series from the list top.
void drawSeriesWindow(const SeriesTable& t) {
    OpenWindow(5, 14, 75, 23, gColour ? colour::Yellow : colour::White,
               gColour ? colour::Cyan : colour::Black, 1, false, "Series");
    // OpenWindow leaves the screen's window set to the inside of the frame; it is reset because
    // the lines below use whole-screen positions.
    KitScreen().setWindow({});
    const uint8_t attr = seriesAttr();
    const int top = std::max(1, t.listTop);
    // Rows 15 to 22 hold eight series. With the top at 3 they show series 3 to 10, or fewer when
    // the table ends first.
    for (int i = 0; i < 8; ++i) {
        const int n = top + i;
        if (n > t.Count()) break;
        writeAt(7, 15 + i, seriesLine(t.At(n), n), attr);
    }
    // The right border carries the scroll marks: one in row 15 when series lie above the top, one
    // in row 22 when some lie below. With top 3 and 12 series both appear, since 3 + 7 is below
    // 12. Otherwise the border character 179 is put back.
    KitScreen().put(75 - 1, 15 - 1, top > 1 ? 24 : 179, attr);
    KitScreen().put(75 - 1, 22 - 1, top + 7 < t.Count() ? 25 : 179, attr);
}

// Builds the whole screen from a cleared one, so whatever a box or a plot left behind disappears.
// The screens call it on each pass of their loops, before PickList draws its items.
void drawMainScreen(Program& p, bool seriesScreen) {
    screen::Screen& s = KitScreen();
    s.setWindow({});
    s.clear(Attr(colour::White, colour::Black));
    const int high = gColour ? colour::Yellow : colour::White;
    // HighlightWrite starts at the cursor, so the cursor is placed before each word; position 1
    // highlights the first letter, the one pressed with Alt.
    s.setCursor(0, 0);
    HighlightWrite("Setup", colour::White, colour::Black, high, 1);
    s.setCursor(15, 0);
    HighlightWrite("Directory", colour::White, colour::Black, high, 1);
    ShowMemory();
    const uint8_t box =
        gColour ? Attr(colour::Brown, colour::Black) : Attr(colour::White, colour::Black);
    for (int c = 2; c < 80; ++c) {
        s.put(c - 1, 1, 196, box);
        s.put(c - 1, 3, 196, box);
    }
    s.put(0, 1, 218, box);
    s.put(79, 1, 191, box);
    s.put(0, 2, 179, box);
    s.put(79, 2, 179, box);
    s.put(0, 3, 192, box);
    s.put(79, 3, 217, box);
    writeAt(67, 3, kProgramTitle, Attr(colour::White, colour::Black));
    writeAt(2, 3, seriesScreen ? "Select series for graphing" : "Select files for graphing ",
            Attr(colour::White, colour::Black));
    drawSeriesWindow(p.series);
}

// A window of the program whose texts are written at screen positions.
struct Window : WindowGuard {
    // The base class saves the screen and draws the frame, and its destructor restores the screen.
    // A box therefore stays up until the function holding this object returns.
    Window(int x1, int y1, int x2, int y2, int text, int background, int frame,
           std::string_view title)
        : WindowGuard(x1, y1, x2, y2, text, background, frame, title) {
        KitScreen().setWindow({});
    }
};

void waitForEsc() {
    while (KitScreen().readKey().ch != 27) {
    }
}

void informationBox() {
    const int text = gColour ? colour::White : colour::Black,
              bg = gColour ? colour::Blue : colour::LightGrey;
    Window w(13, 7, 67, 20, text, bg, 1, kProgramTitle);
    static const char* const kCredits[] = {
        "Series graph program for crop model output",
        "and observed data files, written for the Vorta suite",
        "as part of the KEB crop simulation system",
        "with full VORTA v3.5 data format compatibility",
        "",
        "Draws the columns of data files against each other:",
        "time courses, and simulated against measured values.",
        "",
        "Alt-S setup   Alt-D directory and mask",
        "F3 graph specifications   F10 plot",
    };
    int row = 8;
    for (const char* line : kCredits) {
        const std::string t = std::string(line).substr(0, 70);
        // Centres each line on column 40: 42 characters start in column 19.
        writeAt(40 - static_cast<int>(t.size()) / 2, row++, t, Attr(text, bg));
    }
    KeyLine("Esc:continue");
    waitForEsc();
}

void viewFile(const std::string& name) {
    std::vector<std::string> lines;
    if (const auto host = dos::findExisting(name)) {
        std::ifstream in(*host, std::ios::binary);
        // Eleven lines fill rows 9 to 19 between the borders in rows 8 and 20. The count is tested
        // before getline, so no twelfth line is read. The file is opened in binary mode, which is
        // why the carriage return is removed by hand. Without a file the box opens empty.
        for (std::string l; lines.size() < 11 && std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            TabsToBlanks(l);
            lines.push_back(l.substr(0, 70));
        }
    }
    const uint8_t attr = Attr(colour::Black, colour::LightGrey);
    Window w(4, 8, 76, 20, colour::Black, colour::LightGrey, 1, "View file: " + NamePart(name));
    const std::string created = " Created: " + FileDateText(name) + " ";
    // Written over the bottom border in row 20, after the frame has been drawn.
    writeAt(40 - static_cast<int>(created.size()) / 2, 20, created, attr);
    for (size_t i = 0; i < lines.size(); ++i) writeAt(5, 9 + static_cast<int>(i), lines[i], attr);
    KeyLine("Esc:continue");
    waitForEsc();
}

void viewSeries(const SeriesTable& t, int n) {
    // Series count from 1; a number outside the table opens no box.
    if (n < 1 || n > t.Count()) return;
    const TSeriesRec& s = t.At(n);
    std::vector<std::string> lines = {
        "Series" + pad2(n),
        "Source filename: " + s.sourceFile,
        "Created : " + s.created,
        "Title: " + s.title,
        "No. of columns: " + pad2(s.columnCount) +
            "          No. of rows: " + padW(s.values.RowCount(), 3),
        "           Selected: " + std::string(s.selected ? "Yes" : "No"),
        "",
        "Header codes:",
    };
    // Ten header codes go on a line, so 23 columns take three lines, the last with three codes.
    for (int c = 0; c < s.columnCount; c += 10) {
        std::string l;
        for (int i = c; i < std::min(c + 10, s.columnCount); ++i)
            l += s.names[static_cast<size_t>(i)] + "  ";
        lines.push_back(l);
    }
    // The text starts in row 11. Eight fixed lines and three lines of codes end in row 21, which
    // puts the bottom border in row 22.
    const int last = 11 + static_cast<int>(lines.size()) - 1;
    const uint8_t attr = Attr(colour::Black, colour::LightGrey);
    Window w(4, 10, 76, std::min(24, last + 1), colour::Black, colour::LightGrey, 1, "View series");
    // The frame ends in row 24 at the latest, so text stops at row 23. That is thirteen lines: the
    // eight fixed ones and five of codes, or 50 columns; further codes are not shown.
    for (size_t i = 0; i < lines.size() && 11 + i < 24; ++i)
        writeAt(6, 11 + static_cast<int>(i), lines[i].substr(0, 69), attr);
    KeyLine("Esc:continue");
    waitForEsc();
}

// Y answers yes, N no; other keys are ignored.
bool exitQuestion(const Program& p) {
    // Started with /SHELL, the program leaves without asking.
    if (p.shell) return true;
    const std::string q =
        "Do you really want to exit " + std::string(kProgramTitle).substr(0, 7) + " (y/n) ?";
    const int l = static_cast<int>(q.size());
    const int text = gColour ? colour::White : colour::Black,
              bg = gColour ? colour::Red : colour::LightGrey;
    // The frame grows with the question. Its 42 characters give columns 17 to 63, with the text in
    // columns 19 to 60.
    Window w(38 - l / 2, 12, l - l / 2 + 42, 14, text, bg, 1, "");
    writeAt(38 - l / 2 + 2, 13, q, Attr(text, bg));
    KeyLine("Press Y(es) to exit or N(o) to continue");
    while (true) {
        const uint8_t c = KitScreen().readKey().ch;
        if (c == 'y' || c == 'Y') return true;
        if (c == 'n' || c == 'N') return false;
    }
}

// Alt-D: true when the directory or the mask changed.
bool directoryMenu(Program& p) {
    const std::vector<std::string> items = {"Change directory", "Change file mask"};
    PickDesc d;
    d.x1 = 16;
    d.y1 = 2;
    // A negative count makes PickList show the two entries without adding an EXIT entry.
    d.count = -2;
    const PickResult r = PickListWindow(d, items);
    if (r.ch != 13 || r.item < 1) return false;
    const bool changed = r.item == 1 ? DirectoryPrompt() : MaskPrompt(p.cfg.fileMask);
    // The flag is set here as well as returned, because the series screen only returns on a change
    // and leaves the new scan to the file screen.
    if (changed) p.listStale = true;
    return changed;
}

// The checks go from the general to the particular and the first that fails gives the message, so
// PlotGraphs is called only with a selected series and at least one graph.
void plot(Program& p) {
    if (p.series.Count() == 0) {
        MessageBox(" No series loaded ", false);
    } else if (std::none_of(p.series.entries.begin(), p.series.entries.end(),
                            [](const auto& s) { return s->selected; })) {
        MessageBox(" No series selected ", false);
    } else if (p.cfg.graphCount < 1) {
        MessageBox(" No graphs defined ", false);
    } else {
        PlotGraphs(p.series, p.cfg);
    }
    // Shows what the plot left pending; otherwise the message would stay until some later check or
    // the exit.
    if (MessagePending()) MessageBox(TakePendingMessage(), false);
}

// The keys both screens share; true when the key was one of them.
bool commonKey(Program& p, const PickResult& r) {
    if (isAlt(r, 'S')) {
        SetupMenu(p.cfg);
    } else if (isFn(r, 1)) {
        informationBox();
    } else if (isFn(r, 3)) {
        GraphSpecEditor(p.cfg);
    } else if (isFn(r, 10)) {
        plot(p);
    } else {
        return false;
    }
    return true;
}

// Marks, views and deletes the loaded series. It returns to the file screen when the table is
// empty, when the exit is confirmed, on Tab or F9, after a directory or mask change and after F5.
void selectSeries(Program& p) {
    SeriesTable& t = p.series;
    PickDesc d;
    d.x1 = 5;
    d.y1 = 14;
    d.x2 = 75;
    d.y2 = 23;
    // drawMainScreen has already drawn this frame with its scroll marks; PickList only fills in
    // the items.
    d.openWindow = false;
    d.text = gColour ? colour::Yellow : colour::White;
    d.background = gColour ? colour::Cyan : colour::Black;
    d.keyLine =
        std::string(kEnter) + ":Select F1:Help F2:View F3:Graphs F5:Clear F9:Files F10:Plot";
    // The position is kept in the table, so the screen opens where it was left.
    d.first = std::max(1, t.listTop);
    d.cursor = std::max(1, t.listCursor);
    while (!p.exitFlag && t.Count() > 0) {
        drawMainScreen(p, true);
        // Built anew on each pass because the last key may have changed a selection mark, or the
        // number of series.
        std::vector<std::string> items;
        for (int n = 1; n <= t.Count(); ++n) items.push_back(seriesLine(t.At(n), n));
        d.count = -t.Count();
        const PickResult r = PickList(d, items);
        t.listTop = d.first;
        t.listCursor = d.cursor;
        const int n = std::clamp(d.cursor, 1, t.Count());
        if (r.ch == 13) {
            TSeriesRec& s = t.At(n);
            // selectedCount must equal the number of marked entries, so both change together in
            // each branch here.
            if (s.selected) {
                s.selected = false;
                --t.selectedCount;
            } else if (t.selectedCount >= kMaxSelected) {
                MessageBox("Maximum number of series already selected", false);
            } else {
                s.selected = true;
                ++t.selectedCount;
            }
        } else if (r.ch == 20) {  // Ctrl+T
            // Marks in list order until kMaxSelected is reached; later series stay unmarked and no
            // message appears.
            for (int i = 1; i <= t.Count() && t.selectedCount < kMaxSelected; ++i) {
                if (!t.At(i).selected) {
                    t.At(i).selected = true;
                    ++t.selectedCount;
                }
            }
        } else if (r.ch == 21) {  // Ctrl+U
            for (auto& s : t.entries) s->selected = false;
            t.selectedCount = 0;
        } else if (r.ch == 0 && r.ext == Del) {
            DeleteSeries(t, n);
            // With the last series gone no file counts as loaded, and the list position goes back
            // to its start before the file screen returns.
            if (t.Count() == 0) {
                for (int i = 1; i <= p.files.Count(); ++i) p.files.MarkNotLoaded(i);
                t.listTop = 1;
                t.listCursor = 0;
                return;
            }
            // Deleting the last of five series leaves the cursor at 5, which must come back to 4.
            d.cursor = std::clamp(d.cursor, 1, t.Count());
        } else if (r.ch == 9 || isFn(r, 9)) {
            return;
        } else if (isAlt(r, 'D')) {
            if (directoryMenu(p)) return;
        } else if (isFn(r, 2)) {
            viewSeries(t, n);
        } else if (isFn(r, 5)) {
            ClearAllSeries(t, p.files);
            return;
        } else if (r.ch == 27) {
            p.exitFlag = exitQuestion(p);
        } else {
            commonKey(p, r);
        }
    }
}

// Makes item i of the pick list the name of file i of p.files; the file screen uses one index for
// both. The mask has to be set before the scan, and the list cleared, as a scan adds to it.
void rebuildFileList(Program& p, std::vector<std::string>& items) {
    p.listStale = false;
    p.files.SetMask(p.cfg.fileMask);
    p.files.Clear();
    p.files.Scan();
    items.clear();
    for (int i = 1; i <= p.files.Count(); ++i) {
        // When memory runs out the pick list ends early, but the names already taken still match
        // their file numbers.
        if (!MemoryCheck(81)) break;
        items.push_back(UpperCase(NamePart(p.files.Name(i))));
    }
}

void selectFiles(Program& p) {
    std::vector<std::string> items;
    rebuildFileList(p, items);
    PickDesc d;
    d.x1 = 2;
    d.y1 = 6;
    d.x2 = 78;
    d.y2 = 12;
    d.columns = 5;
    d.keyLine =
        std::string(kEnter) + ":Select F1:Help F2:View F3:Graphs F5:Clear F9:Series F10:Plot";
    // Lets the series window be redrawn through the table while this screen is active. The
    // function holds a reference to p, so it is removed again when the loop ends.
    p.series.redraw = [&p] { drawSeriesWindow(p.series); };
    while (!p.exitFlag) {
        if (p.listStale) {
            // Every listed file counts as not loaded after a change, even
            // when series read from it are still loaded.
            rebuildFileList(p, items);
            // The old position may lie beyond the end of the new list.
            d.first = 1;
            d.cursor = 1;
        }
        drawMainScreen(p, false);
        d.title = "Files: " + CurrentDir() + UpperCase(p.cfg.fileMask);
        // An empty directory gives count 0, for which PickList returns item -1; hence the tests
        // for i >= 1 below.
        d.count = -static_cast<int>(items.size());
        const PickResult r = PickList(d, items);
        const int i = r.item;
        if ((r.ch == 13 || r.ch == 10) && i >= 1) {
            LoadDataFile(p.series, p.files, i, r.ch == 10);
        } else if (r.ch == 9 || isFn(r, 9)) {
            if (p.series.Count() == 0)
                MessageBox(" No series loaded ", false);
            else
                selectSeries(p);
        } else if (isAlt(r, 'D')) {
            directoryMenu(p);
            // Set whatever the menu returned, so the files are scanned again even after a
            // cancelled menu.
            p.listStale = true;
        } else if (isFn(r, 2)) {
            if (!items.empty() && i >= 1) viewFile(p.files.Name(i));
        } else if (isFn(r, 5)) {
            ClearAllSeries(p.series, p.files);
        } else if (r.ch == 27) {
            p.exitFlag = exitQuestion(p);
        } else {
            commonKey(p, r);
        }
    }
    p.series.redraw = nullptr;
}

// ---- The exit procedure

Program* gProgram = nullptr;
bool gExitDone = false;

// Puts the text screen and the start directory back and shows a message still pending. RunKebplot
// calls it on an ordinary end, and atexit calls it when std::exit ends the program earlier.
void exitProcedure() {
    if (gExitDone) return;
    // Set before any work, so another call while this one is running, or the later one from
    // atexit, returns at once.
    gExitDone = true;
    CloseGraphics();
    if (gProgram) {
        gProgram->files.Clear();
        ChangeDir(gProgram->cfg.startDir);
    }
    screen::Screen& s = KitScreen();
    if (MessagePending()) {
        // An exit from inside nested boxes leaves the level raised, and MessageBox saves the
        // screen one level higher; starting from 0 keeps it within the stack.
        gLevel = 0;
        MessageBox(TakePendingMessage(), false);
    }
    CursorOn();
    s.setWindow({});
    s.setTextAttr(7);
    s.clear(7);
    s.setCursor(0, 0);
}

}  // namespace

void ReadCommandLine(Program& p, const std::vector<std::string>& args) {
    bool named = false;
    for (std::string a : args) {
        if (!p.shell && UpperCase(a) == "/SHELL") p.shell = true;
        // The dot is looked for in the name part only, so one in a directory name does not count.
        // An argument CORN is tested as CORN.CFG, and "/SHELL" passes through the same test.
        if (NamePart(a).find('.') == std::string::npos) a += ".CFG";
        if (!named && FileExists(a)) {
            p.cfg.configName = a;
            named = true;
        }
    }
}

int RunKebplot(const std::vector<std::string>& args) {
    Program p;
    gProgram = &p;
    // Everything the exit procedure touches exists before it is installed
    // (objects made later are destroyed before it runs): the screen, the
    // graphics layer and the program's own path, which the return to the
    // start directory maps drives through.
    KitScreen();
    GraphicsOpen();
    dos::programDir();
    bgi::graphicsShown();
    std::atexit(exitProcedure);
    int code = 0;
    try {
        // std::exit does not destroy the local p, so the exit procedure still finds it through
        // gProgram.
        if (!StartGraphics()) std::exit(1);
        gLevel = 0;
        TakePendingMessage();
        gColour = true;
        gShadow = true;
        p.programDir = DirPart(dos::toDos(dos::programDir()) + "\\");
        // Taken before the user can change directory; the exit procedure returns here.
        p.cfg.startDir = CurrentDir();
        KitScreen().clear(7);
        p.cfg.background = gColour ? 1 : 0;
        ReadCommandLine(p, args);
        // Read after the defaults above, so that the file's settings come last. Without a named
        // file the name already in cfg is tried.
        if (FileExists(p.cfg.configName)) ReadConfig(p.cfg, p.cfg.configName);
        gShadow = gColour;
        selectFiles(p);
        ClearAllSeries(p.series, p.files);
    } catch (const std::exception&) {
        // Left pending rather than shown here: exitProcedure closes the graphics first and then
        // displays it.
        SetPendingMessage("Runtime error 1 at " + HexAddress(0));
        code = 1;
    }
    // Called while p is still alive. The atexit call comes after p is gone and must find the work
    // done and the pointer cleared.
    exitProcedure();
    gProgram = nullptr;
    return code;
}

}  // namespace kebplot
