/*
 * Runs the dialogs in which the user picks a crop and result, a data file, variables and runs, and
 * starts graphs from them. The two selection dialogs first prepare the tables of ReaderState, then
 * loop: a dialog is built for the current page, its marks are copied out when it closes, and the
 * closing command decides what comes next. On Graph the marks become 1-based numbers in PlotState,
 * the points are read, and the graph stays until a key or mouse button. After that graphShown is
 * E, which enables the Option button.
 */
#include "select.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <memory>

#include "dos/dos.hpp"
#include "frame.hpp"
#include "ini.hpp"
#include "observed.hpp"
#include "options.hpp"
#include "pagedlg.hpp"
#include "uservars.hpp"
#include "plot.hpp"
#include "bgi/bgi.hpp"
#include "summary.hpp"
#include "reader.hpp"
#include "state.hpp"
#include "tv/tv.hpp"

namespace mirplot {

using namespace tv;
namespace fs = std::filesystem;

namespace {

std::string upper(std::string s) {
    // toupper is defined for unsigned char values and EOF, so a char that may be negative, such as
    // an accented letter, has to be cast first.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A dialog that ends on the selection buttons, on PgUp and PgDn (as
// Previous and Next) and on a double click in a list (as Ok).
class ChoiceDialog : public PagedDialog {
  public:
    ChoiceDialog(const TRect& r, const std::string& aTitle, bool paged)
        : PagedDialog(r, aTitle, paged,
                      {cmPrevPage, cmNextPage, cmXVariable, cmGraphIt, cmResetMarks, cmGraphOption}) {}
    void handleEvent(TEvent& event) override {
        PagedDialog::handleEvent(event);
        // The list box sends this broadcast for a double click. Ending with cmOK lets listDialog
        // treat it like the Ok button.
        if (event.what == evBroadcast && event.message.command == cmListItemSelected) {
            endModal(cmOK);
            clearEvent(event);
        }
    }
};

// A list box dialog: the index chosen, -1 for Esc.
int listDialog(const std::string& title, const std::string& label, const std::vector<std::string>& items, int focus) {
    int width = 30;
    for (const auto& i : items) width = std::max(width, static_cast<int>(i.size()) + 8);
    // At least 30 wide, widened for the longest item plus 8 or the title plus 14, and at most 76
    // to fit an 80-column screen. With a short title an item of 40 characters gives 48.
    width = std::min(std::max(width, static_cast<int>(title.size()) + 14), 76);
    // Between 4 and 12 rows show and longer lists scroll. The buttons and the height of the dialog
    // are laid out from this number.
    const int rows = std::min(12, std::max(4, static_cast<int>(items.size())));
    auto d = std::make_unique<ChoiceDialog>(TRect(0, 0, width, rows + 7), title, false);
    d->options |= ofCentered;
    TCollection<std::string> list;
    for (const auto& i : items) list.insert(i);
    auto* bar = new TScrollBar(TRect(width - 4, 3, width - 3, 3 + rows));
    auto* box = new TListBox(TRect(3, 3, width - 4, 3 + rows), 1, bar);
    box->newList(&list);
    d->insert(bar);
    d->insert(box);
    d->insert(new TLabel(TRect(2, 2, 2 + cstrlen(label) + 1, 3), label, box));
    d->insert(new TButton(TRect(width / 2 - 12, rows + 4, width / 2 - 2, rows + 6), "~O~k", cmOK, bfDefault));
    d->insert(new TButton(TRect(width / 2 + 1, rows + 4, width / 2 + 11, rows + 6), "Es~c~", cmCancel, bfNormal));
    // With no items the upper bound is 0 instead of -1, as clamp needs its bounds in order.
    box->focusItemNum(std::clamp(focus, 0, std::max(0, static_cast<int>(items.size()) - 1)));
    d->selectNext(false);
    // An empty list offers nothing to choose, so Ok on it counts as Esc. The dialog is still alive
    // when the box is asked for its focused item.
    if (TProgram::deskTop->execView(d.get()) != cmOK || items.empty()) return -1;
    return box->focused;
}

// The menu item of a command in a menu tree.
TMenuItem* findItem(TMenu* menu, uint16_t command) {
    for (TMenuItem* p = menu ? menu->items : nullptr; p; p = p->next) {
        // An entry with a submenu is searched and not compared itself; the first match in menu
        // order is returned.
        if (p->subMenu) {
            if (TMenuItem* q = findItem(p->subMenu, command)) return q;
        } else if (p->command == command) {
            return p;
        }
    }
    return nullptr;
}


// The Previous and Next buttons of a selection dialog with more than one page.
void insertPageButtons(TDialog& d) {
    d.insert(new TButton(TRect(2, 19, 14, 21), "~P~revious", cmPrevPage, bfNormal));
    d.insert(new TButton(TRect(15, 19, 25, 21), "~N~ext", cmNextPage, bfNormal));
}

// The Graph, Reset and Option buttons that end both selection dialogs.  The
// Option button waits for a graph shown from this dialog.
void insertGraphButtons(TDialog& d, const ProgramState& st) {
    d.insert(new TButton(TRect(42, 19, 52, 21), "~G~raph", cmGraphIt, bfDefault));
    d.insert(new TButton(TRect(53, 19, 63, 21), "~R~eset", cmResetMarks, bfNormal));
    d.insert(new TButton(TRect(64, 19, 75, 21), "~O~ption", cmGraphOption, bfNormal));
    // Enabled commands are a state of the whole program, not of one dialog, so it is set anew
    // whenever a dialog is built.
    if (st.graphShown == 'E') {
        TView::enableCommand(cmGraphOption);
    } else {
        TView::disableCommand(cmGraphOption);
    }
}

// A message of the selection dialogs, after the error beep when sound is on.
void tell(const ProgramState& st, const std::string& text, uint16_t kind = mfError) {
    if (st.settings.sound) ErrorBeep();
    messageBox(text, kind | mfOKButton);
}

// Draws the graph of the plot state on the screen, waits for a key or a
// mouse button's release, and closes graphics again.
void showGraph(ProgramState& st) {
    // When no graph comes up there is nothing to wait for, and graphShown keeps its value.
    if (!PlotGraph(st, 'S', false)) return;
    WaitKeyOrRelease();
    CloseGraphWindows(st.graphics);
    st.graphShown = 'E';
    // Cleared for the next graph, which would otherwise repeat the warning about too many data.
    st.reader.truncated = false;
}

// The marked entries of all pages, in list order (0-based).
std::vector<int> marked(const std::array<uint16_t, MaxPages + 1>& marks, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) {
        // Entry i is bit i % PageSize of page i / PageSize + 1: the third entry of page 2 has
        // index PageSize + 2 and is bit 2 of marks[2].
        if ((marks[static_cast<size_t>(i / PageSize + 1)] >> (i % PageSize)) & 1u) out.push_back(i);
    }
    return out;
}

// "Graph" of the time-course dialog.
void graphTimeCourse(MirplotApp& app, ProgramState& st, int type, const std::vector<int>& vars, const std::vector<int>& runs) {
    PlotState& p = st.plot;
    int series = 0;
    // Runs form the outer loop so that the series of one run stand next to each other, which lets
    // ReadSimulatedSeries read them in one pass. Two variables and three runs give series 1-2, 3-4
    // and 5-6.
    for (const int r : runs) {
        for (const int v : vars) {
            // Counting goes on past six for the check below, while storing stops at series 6.
            if (++series <= 6) {
                p.plotVar[static_cast<size_t>(series)] = v + 1;
                p.plotRun[static_cast<size_t>(series)] = r + 1;
            }
        }
    }
    if (series == 0) return tell(st, "No variables are selected!");
    if (series > 6) return tell(st, "You can only select 1-6 plot(s) per graph!");
    // Shown after the checks, so that their returns leave no window open.
    TWindow* progress = app.showProgress("Reading data from files\nfor graph plotting.");
    p.PlotType = static_cast<int16_t>(type);
    p.seriesCount = series;
    // A series for which nothing is read further down keeps these zeros and has no points.
    p.ObsCount.fill(0);
    p.SimCount.fill(0);
    const bool fieldData = st.settings.plot == 'D';
    if (fieldData) {
        // Each series takes its code from the last block that holds its
        // treatment's lines, as in plot mode P.
        const auto& columns = st.reader.ColumnTable;
        // A variable number outside the column table gives 0, which the loop below takes as not
        // there and leaves the series out.
        const auto position = [&](int v, int trno) {
            return v >= 1 && v <= static_cast<int>(columns.size())
                       ? st.reader.observed.position(columns[static_cast<size_t>(v - 1)].code, trno)
                       : 0;
        };
        for (int s = 1; s <= series; ++s) {
            const int trno = st.reader.RunTable[static_cast<size_t>(p.plotRun[static_cast<size_t>(s)] - 1)].treatment;
            const int32_t y = position(p.plotVar[static_cast<size_t>(s)], trno);
            // -99 stands for time on the x axis and passes the test against 0 below.
            const int32_t x = p.xVariable >= 1 ? position(p.xVariable, trno) : -99;
            if (y != 0 && x != 0) ReadObservedSeries(st, trno, x, y, s);
        }
    } else if (st.userVariableMode) {
        ReadUserVariableSeries(st);
    } else {
        // A call reads a group of series and returns the number behind it, so the loop has no step
        // of its own.
        for (int s = 1; s <= series;) s = ReadSimulatedSeries(st, s);
    }
    p.observedToo = false;
    // Observed data are added to simulated curves, not to field data. The setting N leaves them
    // out, P asks further down, and other values include them without a question.
    if (!fieldData && st.settings.exp != 'N') p.observedToo = ReadObservedForPlot(st);
    if (st.reader.truncated) {
        app.closeProgress(progress);
        // The null pointer keeps the later close from closing the window a second time.
        progress = nullptr;
        tell(st, "\x03Maximum number of data reached!\n\x03(Maximum: " + std::to_string(MaxPoints) + ")", mfWarning);
    }
    if (p.observedToo && st.settings.exp == 'P' &&
        messageBox("Include Experimental Data in the graph?", mfConfirmation | mfYesButton | mfNoButton) != cmYes) {
        p.observedToo = false;
    }
    // Cleared before the three steps and read after them, so that the flag speaks for this graph
    // alone.
    p.nothingToPlot = false;
    DropMissingPoints(st);
    MakeDaysContinuous(st);
    FindYRangeAndScales(st);
    if (progress) app.closeProgress(progress);
    if (p.nothingToPlot) {
        p.nothingToPlot = false;
        return tell(st, "No value available for the selected variable!");
    }
    showGraph(st);
}

// "Graph" of the summary dialogs.
void graphSummary(MirplotApp& app, ProgramState& st, int type, bool single, const std::vector<int>& xs,
                  const std::vector<int>& ys) {
    PlotState& p = st.plot;
    // With two groups exactly one mark in each is wanted. A single plot has one list, and ys is
    // not looked at.
    if (!single) {
        if (xs.empty() || ys.empty()) return tell(st, "No variables are selected!");
        if (xs.size() > 1 || ys.size() > 1) return tell(st, "You can only select one variable from each group!");
    } else if (xs.empty()) {
        return tell(st, "No variables are selected!");
    }
    TWindow* progress = app.showProgress(single ? "Reading data from files\nfor graph plotting."
                                                : "Reading data from files\nfor Graph Plotting.");
    p.PlotType = static_cast<int16_t>(type);
    p.plotVar[1] = xs[0] + 1;
    // 0 stands for no second variable.
    p.plotVar[2] = single ? 0 : ys[0] + 1;
    p.plotRun[1] = p.plotRun[2] = 1;
    p.SimCount.fill(0);
    p.ObsCount.fill(0);
    bool any = false;
    // Type 9 makes one series out of the pair, and observed points alone are enough to draw it.
    // Otherwise there are one or two series, and the simulated counts decide.
    if (type == 9) {
        p.seriesCount = 1;
        ReadSummaryPairs(st, p.plotVar[1], p.plotVar[2]);
        any = p.SimCount[1] > 0 || p.ObsCount[1] > 0;
    } else {
        p.seriesCount = single ? 1 : 2;
        ReadOverviewPairs(st, p.plotVar[1], single ? 0 : p.plotVar[2]);
        any = p.SimCount[1] > 0 || (!single && p.SimCount[2] > 0);
    }
    app.closeProgress(progress);
    if (!any) return tell(st, "No value available for the selected variable!");
    showGraph(st);
}

}  // namespace

// The position links this list with CropCodes: Maize is entry 5 here and MZ is entry 5 there. A
// new crop has to go to the same place in both.
const std::vector<std::string>& CropNames() {
    static const std::vector<std::string> names = {
        "Default", "Aroids",  "Barley", "Cassava", "Dry Bean",  "Maize",     "Millet",  "Peanut", "Potato",
        "Rice",    "Sorghum", "Soybean", "Wheat",  "Sunflower", "Sugarcane", "Pasture", "Tomato", "Chickpea"};
    return names;
}

// Entry 0 belongs to Default, for which SelectSimulation returns before it looks up a code.
const std::vector<std::string>& CropCodes() {
    static const std::vector<std::string> codes = {"",   "AR", "BA", "CS", "BN", "MZ", "ML", "PN", "PT",
                                                   "RI", "SG", "SB", "WH", "SU", "SC", "G0", "TM", "CH"};
    return codes;
}

// Finds results by their G files, the name OutputFileName builds for type 1: with crop MZ the file
// ABCD0001.MZG is listed as ABCD0001. A missing directory gives an empty list.
std::vector<std::string> SimulationResults(const std::string& dataDir, const std::string& crop) {
    std::vector<std::string> names;
    const auto dir = dos::findExisting(dataDir.empty() ? "." : dataDir);
    std::error_code ec;
    if (!dir || !fs::is_directory(*dir, ec)) return names;
    const std::string ext = "." + upper(crop) + "G";
    for (const auto& e : fs::directory_iterator(*dir, ec)) {
        if (!e.is_regular_file(ec)) continue;
        const std::string name = e.path().filename().string();
        const size_t dot = name.rfind('.');
        // A name needs a dot, the right extension in either case and something in front of the
        // dot. The cut further down relies on that dot being there.
        if (dot == std::string::npos || upper(name.substr(dot)) != ext || dot == 0) continue;
        names.push_back(name);
    }
    // Sorted before the cut to 100, so that the first hundred in alphabetical order stay and not
    // those the directory happened to give first.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return upper(a) < upper(b); });
    if (names.size() > 100) names.resize(100);
    // Eight characters at most, the length of a DOS name without its extension.
    for (std::string& n : names) n = n.substr(0, std::min<size_t>(8, n.rfind('.')));
    return names;
}

// Names of up to 17 characters, and longer ones without a directory, stay whole. Otherwise dots
// replace the directories: C:\DATA\MAIZE\GROWTH.OUT, 24 characters, becomes C:\...\GROWTH.OUT.
// Without a drive letter the result begins with the backslash.
std::string ShortFileName(const std::string& name) {
    if (name.size() <= 17) return name;
    const size_t slash = name.find_last_of("\\/");
    if (slash == std::string::npos) return name;
    const std::string drive = name.size() >= 2 && name[1] == ':' ? name.substr(0, 2) : "";
    return drive + "\\...\\" + name.substr(slash + 1);
}

// Esc in the result list, or a crop without results, leads back to the crop list, which opens on
// the crop last chosen; Esc there gives up. The state is written only when a choice is complete,
// so a false return leaves it as it was.
bool SelectSimulation(MirplotApp& /*app*/, ProgramState& st) {
    int crop = 0;
    for (;;) {
        crop = listDialog("Select Crop Code", "C~r~op", CropNames(), crop);
        if (crop < 0) return false;
        // Default needs no result, since OutputFileName then builds names like GROWTH.OUT. The
        // crop and experiment codes stay unchanged.
        if (crop == 0) {
            st.defaultOutputNames = true;
            return true;
        }
        const std::string code = CropCodes()[static_cast<size_t>(crop)];
        const auto results = SimulationResults(st.dataPath, code);
        if (results.empty()) {
            // This message is told with its click whatever the sound setting.
            Click();
            messageBox("No previous simulation result available for this crop!", mfError | mfOKButton);
            continue;
        }
        const int r = listDialog("Select Simulation Result", "~S~imulation Result", results, 0);
        if (r < 0) continue;
        st.plot.cropCode = code;
        st.experimentCode = results[static_cast<size_t>(r)];
        st.defaultOutputNames = false;
        return true;
    }
}

// Cancelling also drops an earlier choice. The name kept here is what OutputFileName returns for
// type 7.
bool SelectDataFile(MirplotApp& /*app*/, ProgramState& st) {
    auto d = std::make_unique<TFileDialog>("*.OUT", "Select Data File", "~D~ata File Name", fdOKButton, 1);
    const uint16_t r = TProgram::deskTop->execView(d.get());
    std::string name;
    if (r != cmCancel) d->getFileName(name);
    if (r == cmCancel || name.empty()) {
        st.selectedOutputFile = "None";
        st.selectedFilePicked = false;
    } else {
        st.selectedOutputFile = dos::toDos(name);
        st.selectedFilePicked = true;
    }
    // Called last, since the menu text is made from the two fields set above.
    RenameSelectedFileItem(st);
    return st.selectedFilePicked;
}

// Does nothing while the program has no menu bar or when the bar lacks the item.
void RenameSelectedFileItem(const ProgramState& st) {
    if (!TProgram::menuBar) return;
    if (TMenuItem* item = findItem(TProgram::menuBar->menu, cmSelectedFile)) {
        item->name = st.selectedFilePicked ? "~S~elected File... " + ShortFileName(st.selectedOutputFile)
                                           : "~S~elected file... (None)";
    }
}

// The tables come from one of three sources: the user table for type 10, else the observed file
// when the plot setting is D, else the output file of the type. The x variable goes back to time
// (-99) on entry and on leaving, so a choice lasts as long as the dialog.
void TimeCourseDialog(MirplotApp& app, ProgramState& st, int type) {
    const bool fieldData = st.settings.plot == 'D';
    const bool user = type == 10;
    const std::string title = fieldData ? "FIELD DATA" : user ? "USER-SELECTED VARIABLES" : TypeName(type);
    st.plot.xVariable = -99;
    st.plot.xNotTime = false;
    st.plot.xVariableName.clear();
    st.graphShown = 'S';
    // The user variables read no file here: the runs are those of the
    // definition's last scan, and the variables are the user table.
    struct UserMode {
        ProgramState& st;
        bool on;
        // Runs on every way out of the function, so that FileExistsOrWarn, which is silent in this
        // mode, can tell missing files again afterwards.
        ~UserMode() {
            if (on) st.userVariableMode = false;
        }
    } userMode{st, user};
    // The user branch opens no window; the other two close theirs themselves, also before an early
    // return.
    TWindow* progress = user ? nullptr : app.showProgress("Retrieving\navailable variables and runs");
    if (user) {
        st.userVariableMode = true;
        st.reader.OutputVarTable = st.reader.UserVarTable;
    } else if (fieldData) {
        st.reader.ColumnTable.clear();
        st.reader.OutputVarTable.clear();
        const bool read = ReadObservedHeader(st, 1);
        app.closeProgress(progress);
        if (!read) return;
    } else {
        const std::string catalogue = (st.programDir / "DATA.CDE").string();
        // Fills slots 9 and 1, which ScanRuns gets by number; ReadSimulatedSeries later takes its
        // rows from slot 1. A missing catalogue ends the test, so at most one message appears.
        if (FileExistsOrWarn(st, catalogue, 9, 3) || FileExistsOrWarn(st, OutputFileName(st, type), 1, 1)) {
            app.closeProgress(progress);
            return;
        }
        ScanRuns(st, 9, 1, type);
        app.closeProgress(progress);
    }

    std::vector<std::string> vars, runs;
    for (const VarEntry& v : st.reader.OutputVarTable) vars.push_back(v.description);
    for (const RunEntry& r : st.reader.RunTable) runs.push_back(r.title);
    // Both lists turn their pages together, so the longer one decides how many there are.
    const int entries = static_cast<int>(std::max(vars.size(), runs.size()));
    const bool paged = vars.size() > PageSize || runs.size() > PageSize;
    // One 16-bit word per page, starting at index 1. The marks live outside the loop because the
    // dialog is built anew each time round.
    std::array<uint16_t, MaxPages + 1> varMarks{}, runMarks{};
    int page = 1;
    for (;;) {
        auto d = std::make_unique<ChoiceDialog>(TRect(0, 0, 80, 23), title, paged);
        d->options |= ofCentered;
        const auto items = [&](const std::vector<std::string>& all) {
            TSItem* head = nullptr;
            const int from = (page - 1) * PageSize;
            const int to = std::min(static_cast<int>(all.size()), page * PageSize);
            // Chained from the last entry to the first, since a new item goes in front of the
            // others. A page past the end of the shorter list gives no items, and its box is then
            // left out.
            for (int i = to - 1; i >= from; --i) head = new TSItem(all[static_cast<size_t>(i)], head);
            return head;
        };
        TSItem* varItems = items(vars);
        TSItem* runItems = items(runs);
        TCheckBoxes* varBoxes = nullptr;
        TCheckBoxes* runBoxes = nullptr;
        if (varItems) {
            varBoxes = new TCheckBoxes(TRect(2, 3, 44, 18), varItems);
            varBoxes->value = varMarks[static_cast<size_t>(page)];
            d->insert(varBoxes);
            d->insert(new TLabel(TRect(2, 2, 13, 3), "Variables", varBoxes));
        }
        if (runItems) {
            runBoxes = new TCheckBoxes(TRect(45, 3, 78, 18), runItems);
            runBoxes->value = runMarks[static_cast<size_t>(page)];
            d->insert(runBoxes);
            d->insert(new TLabel(TRect(45, 2, 58, 3), fieldData ? "Trt Numbers" : "Run Numbers", runBoxes));
        }
        if (paged) insertPageButtons(*d);
        d->insert(new TButton(TRect(27, 19, 41, 21), "~X~ Variable", cmXVariable, bfNormal));
        insertGraphButtons(*d, st);
        d->selectNext(false);
        const uint16_t r = TProgram::deskTop->execView(d.get());
        // Copied out whatever command closed the dialog, while its boxes still exist and before
        // Reset clears the marks or Graph reads them.
        if (varBoxes) varMarks[static_cast<size_t>(page)] = static_cast<uint16_t>(varBoxes->value);
        if (runBoxes) runMarks[static_cast<size_t>(page)] = static_cast<uint16_t>(runBoxes->value);
        switch (r) {
            case cmPrevPage: page = std::max(1, page - 1); break;
            case cmNextPage:
                // Stops at the page with the last entry and at MaxPages, the highest index of the
                // marks.
                if (page * PageSize < entries && page < MaxPages) ++page;
                break;
            case cmResetMarks:
                varMarks.fill(0);
                runMarks.fill(0);
                page = 1;
                st.plot.xVariable = -99;
                st.plot.xNotTime = false;
                st.plot.xVariableName.clear();
                break;
            case cmGraphOption: GraphLocalMenuLoop(app, st); break;
            case cmGraphIt:
                graphTimeCourse(app, st, type, marked(varMarks, static_cast<int>(vars.size())),
                                marked(runMarks, static_cast<int>(runs.size())));
                // Only the page goes back; the marks stay for a further graph.
                page = 1;
                break;
            case cmXVariable: XVariableDialog(app, st); break;
            default:
                st.plot.xVariable = -99;
                st.plot.xNotTime = false;
                st.plot.xVariableName.clear();
                return;
        }
    }
}

}  // namespace mirplot

namespace mirplot {

bool SelectFieldDataFile(MirplotApp& /*app*/, ProgramState& st) {
    const auto dir = dos::findExisting(st.dataPath.empty() ? "." : st.dataPath);
    const std::string mask = "????????." + st.plot.cropCode + "T";
    auto d = std::make_unique<TFileDialog>(dir ? (*dir / mask).string() : mask, "Select Experimental Data File",
                                           "~D~ata File Name", fdOKButton, 2);
    const uint16_t r = TProgram::deskTop->execView(d.get());
    std::string name;
    if (r != cmCancel) d->getFileName(name);
    // The columns and variables of an earlier file are dropped even when the user cancels.
    st.reader.ColumnTable.clear();
    st.reader.OutputVarTable.clear();
    // A typed name may not exist, so opening it is the test. After a failure observedFile keeps
    // its old name and only the flag tells that none is chosen.
    if (r == cmCancel || name.empty() || !TextStream::open(name)) {
        st.observedFileChosen = false;
        return false;
    }
    st.observedFile = dos::toDos(name);
    st.observedFileChosen = true;
    return true;
}

void SummaryDialog(MirplotApp& app, ProgramState& st, int type, int series) {
    st.plot.xVariable = -99;
    st.plot.xNotTime = false;
    st.plot.xVariableName.clear();
    st.graphShown = 'S';
    const bool fieldData = st.settings.plot == 'D';
    // Type 9 under the plot setting D goes on without an output file. In the other cases a missing
    // file ends the call here, before the multiplier command is switched off.
    if (type == 8 || !fieldData) {
        if (FileExistsOrWarn(st, OutputFileName(st, type), 1, 1)) return;
    }
    // The multipliers belong to the time courses.
    struct MultipliersOff {
        // Tied to the scope, so that any return from here on switches the command on again.
        MultipliersOff() { TView::disableCommand(cmMultipliers); }
        ~MultipliersOff() { TView::enableCommand(cmMultipliers); }
    } multipliersOff;
    TWindow* progress = app.showProgress("Retrieving\navailable variables");
    st.plot.SeriesScale[1] = 1.0f;
    st.plot.SeriesScale[2] = 2.0f;
    if (type == 8) {
        ReadOverviewRows(st);
    } else {
        ReadSummaryVariables(st);
    }
    app.closeProgress(progress);

    std::vector<std::string> vars;
    for (const VarEntry& v : st.reader.OutputVarTable) vars.push_back(v.description);
    // Single plotting takes one variable by radio button; otherwise the same list appears twice,
    // once for x and once for y.
    const bool single = type == 8 && series == 1;
    const bool paged = vars.size() > PageSize;
    std::array<uint16_t, MaxPages + 1> xMarks{}, yMarks{};
    int radio = 0;  // single plotting: the row marked, 0-based over all pages
    int page = 1;
    for (;;) {
        auto d = std::make_unique<ChoiceDialog>(TRect(0, 0, 80, 23), TypeName(type), paged);
        d->options |= ofCentered;
        const auto items = [&]() {
            TSItem* head = nullptr;
            const int from = (page - 1) * PageSize;
            const int to = std::min(static_cast<int>(vars.size()), page * PageSize);
            for (int i = to - 1; i >= from; --i) head = new TSItem(vars[static_cast<size_t>(i)], head);
            return head;
        };
        TCluster* xList = nullptr;
        TCheckBoxes* yList = nullptr;
        if (TSItem* xItems = items()) {
            if (single) {
                auto* r = new TRadioButtons(TRect(2, 3, 44, 18), xItems);
                // radio counts over all pages, the buttons within one. Row PageSize + 3 is button
                // 3 on page 2; on page 1 it falls outside the range and is not set.
                const int onPage = radio - (page - 1) * PageSize;
                if (onPage >= 0 && onPage < PageSize) r->value = static_cast<uint32_t>(onPage);
                xList = r;
            } else {
                auto* c = new TCheckBoxes(TRect(2, 3, 44, 18), xItems);
                c->value = xMarks[static_cast<size_t>(page)];
                xList = c;
            }
            d->insert(xList);
            d->insert(new TLabel(TRect(2, 2, 15, 3), "X Variables", xList));
            if (!single) {
                // The second call builds a chain of its own, so that the two boxes share no items.
                yList = new TCheckBoxes(TRect(45, 3, 78, 18), items());
                yList->value = yMarks[static_cast<size_t>(page)];
                d->insert(yList);
                d->insert(new TLabel(TRect(45, 2, 58, 3), "Y Variables", yList));
            }
        }
        if (paged) insertPageButtons(*d);
        insertGraphButtons(*d, st);
        d->selectNext(false);
        const uint16_t r = TProgram::deskTop->execView(d.get());
        // Turns the button on this page back into a row over all pages, the reverse of the step
        // that set it.
        if (xList && single) radio = (page - 1) * PageSize + static_cast<int>(xList->value);
        if (xList && !single) xMarks[static_cast<size_t>(page)] = static_cast<uint16_t>(xList->value);
        if (yList) yMarks[static_cast<size_t>(page)] = static_cast<uint16_t>(yList->value);
        switch (r) {
            case cmPrevPage: page = std::max(1, page - 1); break;
            case cmNextPage:
                if (page * PageSize < static_cast<int>(vars.size()) && page < MaxPages) ++page;
                break;
            case cmResetMarks: page = 1; break;  // the marks stay
            case cmGraphOption: GraphLocalMenuLoop(app, st); break;
            case cmGraphIt: {
                // The radio row goes in as a list of one, so that graphSummary can take xs[0] in
                // both cases. In single plotting no y marks are ever stored.
                std::vector<int> xs = single ? std::vector<int>{radio} : marked(xMarks, static_cast<int>(vars.size()));
                graphSummary(app, st, type, single, xs, marked(yMarks, static_cast<int>(vars.size())));
                break;
            }
            default: return;
        }
    }
}

}  // namespace mirplot
