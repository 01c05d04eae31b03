/*
 * Runs the option dialogs of the graph program and the local menu that goes with a graph. The
 * usual path is to build a dialog from ProgramState, run it with execView and copy the fields back
 * only when it ends with cmOK; XVariableDialog differs, since cancelling it selects time. Inserted
 * views belong to their dialog, so their values must be read before the unique_ptr holding it goes
 * out of scope. GraphLocalMenuLoop takes commands from the menu and passes them to
 * LocalMenuCommand, which changes ranges or multipliers, shows the graph again or prints it.
 */
#include "options.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <unistd.h>

#include "bgi/bgi.hpp"
#include "device.hpp"
#include "dos/dos.hpp"
#include "frame.hpp"
#include "graphwin.hpp"
#include "ini.hpp"
#include "plot.hpp"
#include "reader.hpp"
#include "select.hpp"
#include "state.hpp"
#include "tv/tv.hpp"

namespace mirplot {

using namespace tv;

namespace {

// Strips blanks only, not tabs. A text of nothing but blanks gives an empty string, which the
// callers test for.
std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The width is a minimum, padded with blanks on the left, so a longer number is not cut. The
// buffer has room for the largest float: 39 digits, a sign, the point and the 6 decimals used at
// most here.
std::string fixed(float value, int decimals, int width) {
    char text[64];
    std::snprintf(text, sizeof text, "%*.*f", width, decimals, static_cast<double>(value));
    return text;
}

// A dialog whose Ok is taken only when `check` agrees.
class CheckedDialog : public TDialog {
  public:
    CheckedDialog(const TRect& r, const std::string& aTitle, std::function<bool()> check)
        : TDialog(r, aTitle), check_(std::move(check)) {}
    // Returning false keeps the dialog open with its entries, so the user can correct them. Other
    // commands, cancelling among them, skip the check.
    bool valid(uint16_t command) override {
        if (command == cmOK && check_ && !check_()) return false;
        return TDialog::valid(command);
    }

  private:
    std::function<bool()> check_;
};

// A dialog that ends on the page buttons (and PgUp, PgDn) as well.
class PagedDialog : public TDialog {
  public:
    PagedDialog(const TRect& r, const std::string& aTitle, bool paged) : TDialog(r, aTitle), paged_(paged) {}
    void handleEvent(TEvent& event) override {
        // The keys are taken before the base class sees them, and only when there is more than one
        // page; otherwise they go the ordinary way.
        if (paged_ && event.what == evKeyDown &&
            (event.keyDown.keyCode == kbPgDn || event.keyDown.keyCode == kbPgUp)) {
            endModal(event.keyDown.keyCode == kbPgDn ? cmNextPage : cmPrevPage);
            clearEvent(event);
            return;
        }
        TDialog::handleEvent(event);
        // Tested after the base class has had the event: if a view has cleared it, it is no longer
        // an evCommand and the dialog stays open.
        if (event.what == evCommand &&
            (event.message.command == cmNextPage || event.message.command == cmPrevPage)) {
            endModal(event.message.command);
            clearEvent(event);
        }
    }

  private:
    bool paged_;
};

// Puts a label at column 2 and its field right after it, linked so that the label's shortcut goes
// to the field. The dialog owns both views; the returned pointer is good only while the dialog
// lives. With labelWidth 8 and width 12 the field covers columns 11 to 24, two more than the text
// needs.
TInputLine* inputLine(TDialog& d, int row, int labelWidth, int width, const std::string& label,
                      const std::string& text) {
    auto* line = new TInputLine(TRect(3 + labelWidth, row, 3 + labelWidth + width + 2, row + 1), width + 1);
    line->setText(text);
    d.insert(line);
    d.insert(new TLabel(TRect(2, row, 3 + labelWidth, row + 1), label, line));
    return line;
}

// The graph colour dialog: the colour parts laid out with a foreground
// selector only, over a palette of the eight graph colours.
class GraphColorDialog : public TDialog {
  public:
    GraphColorDialog(const TPalette& colours, TColorGroup* groupChain)
        : TDialog(TRect(0, 0, 61, 18), "Graph Color"), pal(colours) {
        options |= ofCentered;
        auto* gBar = new TScrollBar(TRect(18, 3, 19, 14));
        insert(gBar);
        groups = new TColorGroupList(TRect(3, 3, 18, 14), gBar, groupChain);
        insert(new TLabel(TRect(2, 2, 8, 3), "~G~roup", groups));
        insert(groups);
        auto* iBar = new TScrollBar(TRect(36, 3, 37, 14));
        insert(iBar);
        items = new TColorItemList(TRect(21, 3, 36, 14), iBar, groupChain->items);
        insert(new TLabel(TRect(20, 2, 25, 3), "~I~tem", items));
        insert(items);
        auto* fore = new TColorSelector(TRect(41, 3, 53, 7), TColorSelector::csForeground);
        insert(new TLabel(TRect(40, 2, 52, 3), "~C~olor", fore));
        insert(fore);
        display = new TColorDisplay(TRect(41, 9, 53, 11), "Color ");
        insert(display);
        insert(new TButton(TRect(36, 15, 46, 17), "~O~k", cmOK, bfDefault));
        insert(new TButton(TRect(48, 15, 58, 17), "Esc", cmCancel, bfNormal));
        selectNext(false);
        groups->select();
        // Focused last, because handleEvent reaches groups, items and display, and all three must
        // exist before a colour broadcast arrives.
        groups->focusItem(0);
    }
    void handleEvent(TEvent& event) override {
        if (event.what == evBroadcast && event.message.command == cmNewColorIndex) {
            auto* item = static_cast<TColorItem*>(event.message.infoPtr);
            // The group remembers its focused item, so coming back to the group can return to the
            // same line.
            if (TColorGroup* g = groups->group(groups->focused)) g->index = static_cast<uint8_t>(items->focused);
            // Item numbers are 1-based places in pal; a missing item or a number outside 1 to 8
            // leaves the display as it is.
            if (item && item->index >= 1 && item->index <= pal.size()) {
                // The display gets the address of the byte inside pal, so a colour picked in the
                // selector lands there directly. For that reason pal must not be resized while the
                // dialog is open.
                display->setColor(reinterpret_cast<uint8_t*>(&pal[item->index - 1u]));
            }
        }
        TDialog::handleEvent(event);
    }
    // A copy of the caller's palette: edits stay here until GraphColor reads them back after Ok,
    // so cancelling needs no undoing.
    TPalette pal;
    TColorGroupList* groups;
    TColorItemList* items;
    TColorDisplay* display;
};

// The redisplay of the graph on the screen: drawn with the ranges now,
// shown until a key or a mouse button's release.
void displayAgain(ProgramState& st) {
    if (!PlotGraph(st, 'S', true)) return;
    WaitKeyOrRelease();
    CloseGraphWindows(st.graphics);
    // The graph has covered the text screen, so the whole desktop is drawn anew once the graph
    // windows are closed.
    if (TProgram::application) TProgram::application->redraw();
}

// Nothing is drawn unless the user confirms.
void outputGraph(ProgramState& st) {
    if (!PrintConfirmation(st)) return;
    if (!PlotGraph(st, 'P', true)) return;
    // The hard copy can still fail while it is being closed; a nonzero code is reported, and the
    // desktop is redrawn in either case.
    if (const int code = CloseGraphWindows(st.graphics)) ReportHardCopyError(code);
    if (TProgram::application) TProgram::application->redraw();
}

}  // namespace

// Returns the live table and not a copy. Variable numbers are 1-based places in this table, so a
// number chosen in one mode does not carry over to the other.
const std::vector<VarEntry>& CurrentVariables(const ProgramState& st) {
    return st.userVariableMode ? st.reader.UserVarTable : st.reader.OutputVarTable;
}

void XVariableDialog(MirplotApp& /*app*/, ProgramState& st) {
    const auto& vars = CurrentVariables(st);
    const int count = static_cast<int>(vars.size());
    const bool paged = count > PageSize;
    const int current = st.plot.xNotTime && st.plot.xVariable >= 1 ? st.plot.xVariable : 1;
    // Splits the 1-based variable number into a 1-based page and a 0-based row. If PageSize were
    // 10, variable 13 would be page 2, row 2.
    int page = (current - 1) / PageSize + 1;
    int item = (current - 1) % PageSize;
    // Each turn builds a fresh dialog for one page; turning the page ends the dialog and goes
    // round again, while Ok and cancel return.
    for (;;) {
        auto d = std::make_unique<PagedDialog>(TRect(10, 0, 70, 23), "Select X Variables", paged);
        TRadioButtons* radio = nullptr;
        TSItem* head = nullptr;
        const int from = (page - 1) * PageSize, to = std::min(count, page * PageSize);
        // Built from the last entry to the first, because each new TSItem is put in front of the
        // chain.
        for (int i = to - 1; i >= from; --i) head = new TSItem(vars[static_cast<size_t>(i)].description, head);
        if (head) {
            radio = new TRadioButtons(TRect(3, 2, 57, 2 + (to - from)), head);
            // The row is carried over from the page before, and a short last page may not have it:
            // row 9 on a page of 4 entries becomes row 3.
            radio->value = static_cast<uint32_t>(std::clamp(item, 0, to - from - 1));
            d->insert(radio);
        }
        if (paged) {
            d->insert(new TButton(TRect(3, 19, 15, 21), "~P~revious", cmPrevPage, bfNormal));
            d->insert(new TButton(TRect(16, 19, 26, 21), "~N~ext", cmNextPage, bfNormal));
        }
        d->insert(new TButton(TRect(30, 19, 40, 21), "~O~k", cmOK, bfDefault));
        d->insert(new TButton(TRect(42, 19, 52, 21), "Es~c~", cmCancel, bfNormal));
        d->selectNext(false);
        const uint16_t r = TProgram::deskTop->execView(d.get());
        // Read before the page number changes, while the dialog that owns the radio buttons still
        // exists.
        if (radio) item = static_cast<int>(radio->value);
        if (r == cmPrevPage) {
            page = std::max(1, page - 1);
        } else if (r == cmNextPage) {
            // Goes on only if entries remain beyond this page, and not past MaxPages.
            if (page * PageSize < count && page < MaxPages) ++page;
        } else if (r == cmOK && radio) {
            // The reverse of the split above: page 2, row 2 with a PageSize of 10 gives 13 again.
            st.plot.xVariable = (page - 1) * PageSize + item + 1;
            st.plot.xNotTime = true;
            st.plot.xVariableName = trimmed(vars[static_cast<size_t>(st.plot.xVariable - 1)].shortName);
            return;
        } else {
            // Cancelling puts time back on the X axis, even if a variable was set before. Ok on an
            // empty list ends here too, as there are no radio buttons to read.
            st.plot.xVariable = -99;
            st.plot.xNotTime = false;
            st.plot.xVariableName.clear();
            return;
        }
    }
}

// Makes a path that a file name can be appended to directly, as is done with dataPath: C:\DATA
// becomes C:\DATA\. Empty text stays empty instead of becoming the root.
std::string PathWithBackslash(const std::string& text) {
    std::string s = trimmed(text);
    if (!s.empty() && s.back() != '\\') s += '\\';
    return s;
}

void ChangePath(ProgramState& st) {
    auto d = std::make_unique<TDialog>(TRect(0, 0, 66, 10), "Change Default Data Path");
    d->options |= ofCentered;
    // The program directory is kept as a host path, so it is shown in DOS form here and converted
    // back after Ok.
    std::string program = dos::toDos(st.programDir);
    if (program.empty() || program.back() != '\\') program += '\\';
    TInputLine* data = inputLine(*d, 2, 24, 36, "~D~efault Data Path:", st.dataPath);
    TInputLine* prog = inputLine(*d, 4, 24, 36, "~G~raphics Program Path:", program);
    d->insert(new TButton(TRect(18, 7, 28, 9), "~O~k", cmOK, bfDefault));
    d->insert(new TButton(TRect(36, 7, 46, 9), "Es~c~", cmCancel, bfNormal));
    d->selectNext(false);
    if (TProgram::deskTop->execView(d.get()) != cmOK) return;
    // The data path is taken as typed, even when empty, whereas an empty program path below leaves
    // the old one in place.
    st.dataPath = PathWithBackslash(data->data);
    const std::string p = PathWithBackslash(prog->data);
    if (!p.empty()) {
        // An existing directory gives its real host path; otherwise the text is converted without
        // one.
        const auto host = dos::findExisting(p);
        st.programDir = host ? *host : dos::toHost(p);
    }
}

// When simulated data is not plotted (D), measured data must be plotted without asking (A).
// Prompting (P) is refused as well as N, since it does not settle that anything will be drawn.
bool PlottingOptionsValid(char plot, char exp) {
    return plot != 'D' || exp == 'A';
}

bool ChangeGraphOptions(MirplotApp& app, ProgramState& st) {
    GraphSettings& s = st.settings;
    TRadioButtons *days = nullptr, *symbols = nullptr, *exp = nullptr, *sim = nullptr;
    TInputLine *interval = nullptr, *tics = nullptr;
    // The order of the letters is the order of the radio buttons below, so the two must change
    // together: button 1 of the symbols is S, button 2 is B.
    const char symbolCodes[] = "CSB", expCodes[] = "ANP", simCodes[] = "PD";
    const auto expOf = [&] { return expCodes[std::min<uint32_t>(exp->value, 2)]; };
    const auto simOf = [&] { return simCodes[std::min<uint32_t>(sim->value, 1)]; };
    // The check holds references to the local pointers, which are still null here. It runs only on
    // cmOK, by which time the buttons have been made.
    auto d = std::make_unique<CheckedDialog>(TRect(0, 0, 64, 20), "Graph Options", [&] {
        if (PlottingOptionsValid(simOf(), expOf())) return true;
        if (s.sound) ErrorBeep();
        messageBox("No data plotting option selected!", mfError | mfOKButton);
        return false;
    });
    d->options |= ofCentered;
    days = new TRadioButtons(TRect(3, 3, 30, 5), itemChain({"Day of ~Y~ear", "~D~ays after planting"}));
    days->value = s.days == 'D' ? 1 : 0;
    d->insert(days);
    d->insert(new TLabel(TRect(2, 2, 20, 3), "X-Axis Label", days));
    symbols = new TRadioButtons(TRect(32, 3, 61, 6),
                                itemChain({"Conn~e~ct points ", "~S~ymbols ", "~B~oth symbols & points"}));
    // A letter that is not among the codes selects the first button.
    symbols->value = static_cast<uint32_t>(std::max<ptrdiff_t>(0, std::string_view(symbolCodes).find(s.symbols) == std::string_view::npos ? 0 : static_cast<ptrdiff_t>(std::string_view(symbolCodes).find(s.symbols))));
    d->insert(symbols);
    d->insert(new TLabel(TRect(31, 2, 50, 3), "X vs Y Plotting", symbols));
    exp = new TRadioButtons(TRect(3, 8, 30, 11), itemChain({"~P~lot", "Do~n~'t plot", "Prompt if ~a~vailable"}));
    exp->value = s.exp == 'N' ? 1 : s.exp == 'P' ? 2 : 0;
    d->insert(exp);
    d->insert(new TLabel(TRect(2, 7, 22, 8), "Experimental data", exp));
    sim = new TRadioButtons(TRect(32, 8, 61, 10), itemChain({"P~l~ot", "Don'~t~ plot"}));
    sim->value = s.plot == 'D' ? 1 : 0;
    d->insert(sim);
    d->insert(new TLabel(TRect(31, 7, 50, 8), "Simulated Data", sim));
    // Eight characters are enough for a 16-bit setting: -32768 takes six and the closing zero one.
    const auto right = [](int v) {
        char t[8];
        std::snprintf(t, sizeof t, "%4d", v);
        return std::string(t);
    };
    interval = inputLine(*d, 12, 18, 4, "Num of Intervals:", right(s.interval));
    tics = inputLine(*d, 14, 18, 4, "Tics/Interval:", right(s.tics));
    d->insert(new TButton(TRect(18, 17, 28, 19), "~O~k", cmOK, bfDefault));
    d->insert(new TButton(TRect(36, 17, 46, 19), "Es~c~", cmCancel, bfNormal));
    d->selectNext(false);
    if (TProgram::deskTop->execView(d.get()) != cmOK) return false;
    s.days = days->value == 1 ? 'D' : 'Y';
    s.symbols = symbolCodes[std::min<uint32_t>(symbols->value, 2)];
    s.exp = expOf();
    s.plot = simOf();
    // Each number is judged by itself: 5 is taken, while an empty field, 0, 12x or 40000 leaves
    // the old value. The choices stored above stay in either case.
    for (auto [line, value] : {std::pair{interval, &s.interval}, std::pair{tics, &s.tics}}) {
        const std::string t = trimmed(line->data);
        char* end = nullptr;
        const long n = std::strtol(t.c_str(), &end, 10);
        if (!t.empty() && end && *end == 0 && n > 0 && n <= 32767) *value = static_cast<int16_t>(n);
    }
    app.rebuildMenuBar();
    return true;
}

void GraphColor(ProgramState& st) {
    TPalette pal(8, '\0');
    // Puts the graph colour in the low four bits of a text attribute and 7 in the background bits,
    // as 112 is 7 times 16. Colour 4 becomes 116, and taking 112 off after Ok gives 4 again.
    for (size_t i = 0; i < 8; ++i) pal[i] = static_cast<char>(112 + (st.settings.color[i] & 15));
    // Item numbers are 1-based, so item 1 edits color[0], the background, and item 8 edits
    // color[7], the sixth line.
    auto* groups = &(*new TColorGroup("BackGround") + *new TColorItem("Colors", 1) + *new TColorGroup("Graph") +
                     *new TColorItem("Axis & Labels", 2) + *new TColorItem("Line #1", 3) +
                     *new TColorItem("Line #2", 4) + *new TColorItem("Line #3", 5) + *new TColorItem("Line #4", 6) +
                     *new TColorItem("Line #5", 7) + *new TColorItem("Line #6", 8));
    auto d = std::make_unique<GraphColorDialog>(pal, groups);
    if (TProgram::deskTop->execView(d.get()) != cmOK) return;
    for (size_t i = 0; i < 8; ++i) {
        st.settings.color[i] = static_cast<int16_t>((static_cast<unsigned char>(d->pal[i]) - 112) & 15);
    }
}

void CustomColors(MirplotApp& app) {
    // A reference to the program's own palette, so writing to it changes the colours in use. The
    // item numbers below are places in this palette and must follow its layout.
    TPalette& palette = app.palette(TProgram::appPalette);
    auto* groups =
        &(*new TColorGroup("Desktop") + *new TColorItem("Color", 1) + *new TColorGroup("Menus") +
          *new TColorItem("Normal", 2) + *new TColorItem("Disabled", 3) + *new TColorItem("Shortcut", 4) +
          *new TColorItem("Selected", 5) + *new TColorItem("Selected disabled", 6) +
          *new TColorItem("Shortcut selected", 7) + *new TColorGroup("Dialogs") + *new TColorItem("Frame/background", 33) +
          *new TColorItem("Frame icons", 34) + *new TColorItem("Static text", 38) + *new TColorItem("Label normal", 39) +
          *new TColorItem("Label selected", 40) + *new TColorItem("Label shortcut", 41) +
          *new TColorItem("Button normal", 42) + *new TColorItem("Button default", 43) +
          *new TColorItem("Button selected", 44) + *new TColorItem("Button disabled", 45) +
          *new TColorItem("Button shortcut", 46) + *new TColorItem("Button shadow", 47) +
          *new TColorItem("Cluster normal", 48) + *new TColorItem("Cluster selected", 49) +
          *new TColorItem("Cluster shortcut", 50) + *new TColorItem("Input normal", 51) +
          *new TColorItem("Input selected", 52) + *new TColorItem("Input arrow", 53) +
          *new TColorItem("List normal", 58) + *new TColorItem("List focused", 59) +
          *new TColorItem("List selected", 60) + *new TColorGroup("Help") + *new TColorItem("Frame", 64) +
          *new TColorItem("Text", 66) + *new TColorItem("Keyword", 67) + *new TColorItem("Selected keyword", 68));
    auto d = std::make_unique<TColorDialog>(&palette, groups);
    if (TProgram::deskTop->execView(d.get()) != cmOK) return;
    // The edited colours are copied back only after Ok; the redraw then makes them show on the
    // views already on the screen.
    d->getData(&palette);
    app.redraw();
}

// Accepts a text only if all of it is one finite number: 1e3 passes, while empty text, 12cm, inf
// and nan fail. On failure value is left untouched, so the caller keeps what it had.
bool NumberOf(const std::string& text, float& value) {
    const std::string t = trimmed(text);
    if (t.empty()) return false;
    char* end = nullptr;
    const float v = std::strtof(t.c_str(), &end);
    if (!end || *end != 0 || !std::isfinite(v)) return false;
    value = v;
    return true;
}

void ChangeMinMax(ProgramState& st) {
    PlotState& p = st.plot;
    auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 14), "Change Min. & Max.");
    d->options |= ofCentered;
    // The fields show four decimals and are read back from that text, so a limit of 12.34567 comes
    // back as 12.3457 even when nobody edits it.
    TInputLine* x1 = inputLine(*d, 2, 8, 12, "Min X:", fixed(p.xmin, 4, 10));
    TInputLine* x2 = inputLine(*d, 4, 8, 12, "Max X:", fixed(p.xmax, 4, 10));
    TInputLine* y1 = inputLine(*d, 6, 8, 12, "Min Y:", fixed(p.ymin, 4, 10));
    TInputLine* y2 = inputLine(*d, 8, 8, 12, "Max Y:", fixed(p.ymax, 4, 10));
    d->insert(new TButton(TRect(8, 11, 18, 13), "~O~k", cmOK, bfDefault));
    d->insert(new TButton(TRect(22, 11, 32, 13), "Es~c~", cmCancel, bfNormal));
    d->selectNext(false);
    if (TProgram::deskTop->execView(d.get()) != cmOK) return;
    float lo = 0, hi = 0;
    // Both ends must be numbers and the maximum greater than the minimum, or the old X range
    // stays. The Y range is judged separately, so one pair can be taken while the other is
    // refused.
    if (NumberOf(x1->data, lo) && NumberOf(x2->data, hi) && hi > lo) {
        p.xmin = lo;
        p.xmax = hi;
        // Marks the range as set, which happens only together with storing both of its ends.
        p.xRangeSet = true;
    }
    if (NumberOf(y1->data, lo) && NumberOf(y2->data, hi) && hi > lo) {
        p.ymin = lo;
        p.ymax = hi;
        p.yRangeSet = true;
    }
}

void ChangeMultipliers(ProgramState& st) {
    PlotState& p = st.plot;
    // Limits the dialog to six lines, two rows apart, and its height follows: 3 series give fields
    // on rows 2, 4 and 6, buttons from row 10 and a height of 13.
    const int n = std::clamp(p.seriesCount, 0, 6);
    auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 2 * n + 7), "Change Multipliers");
    d->options |= ofCentered;
    std::vector<TInputLine*> lines;
    for (int i = 1; i <= n; ++i) {
        // Multipliers below 1 get six decimals so that small ones remain readable: 0.001 shows as
        // 0.001000, and 100 as 100.00.
        const float scale = p.SeriesScale[static_cast<size_t>(i)];
        lines.push_back(inputLine(*d, 2 * i, 14, 10, "Multiplier #" + std::to_string(i) + ":",
                                  trimmed(fixed(scale, scale >= 1.0f ? 2 : 6, 0))));
    }
    d->insert(new TButton(TRect(8, 2 * n + 4, 18, 2 * n + 6), "~O~k", cmOK, bfDefault));
    d->insert(new TButton(TRect(22, 2 * n + 4, 32, 2 * n + 6), "Es~c~", cmCancel, bfNormal));
    d->selectNext(false);
    if (TProgram::deskTop->execView(d.get()) != cmOK) return;
    for (int i = 1; i <= n; ++i) {
        float v = 0;
        // Zero and negative multipliers are refused and the old one stays. That also protects a
        // multiplier so small that its field reads 0.000000.
        if (NumberOf(lines[static_cast<size_t>(i - 1)]->data, v) && v > 0) p.SeriesScale[static_cast<size_t>(i)] = v;
    }
}

bool PrintConfirmation(ProgramState& st) {
    constexpr uint16_t cmChangeDevice = 186;
    const auto texts = DescribeOutputSettings(st.settings);
    // Output to a file adds a line with its name, so the dialog grows by a row and the buttons
    // move down by one.
    const bool toFile = st.settings.port == 4;
    auto d = std::make_unique<TDialog>(TRect(0, 0, 60, toFile ? 13 : 12), "Print Confirmation");
    d->options |= ofCentered;
    d->insert(new TStaticText(TRect(3, 2, 57, 3), "Device Driver : " + texts[0]));
    d->insert(new TStaticText(TRect(3, 3, 57, 4), "Output Port   : " + texts[1]));
    d->insert(new TStaticText(TRect(3, 4, 57, 5), "Orientation   : " + texts[2]));
    if (toFile) d->insert(new TStaticText(TRect(3, 5, 57, 6), "Filename      : " + texts[3]));
    const int row = toFile ? 9 : 8;
    d->insert(new TButton(TRect(6, row, 16, row + 2), "~O~k", cmOK, bfDefault));
    d->insert(new TButton(TRect(24, row, 34, row + 2), "Es~c~", cmCancel, bfNormal));
    d->insert(new TButton(TRect(42, row, 54, row + 2), "~C~hange", cmChangeDevice, bfNormal));
    d->selectNext(false);
    const uint16_t r = TProgram::deskTop->execView(d.get());
    // The Change command leads to the device dialog and then returns true, so the caller goes on
    // to print with the settings as they stand then, without a second confirmation.
    if (r == cmChangeDevice) {
        ChooseOutputDevice(st.settings);
        return true;
    }
    return r == cmOK;
}

// Handles the commands that concern the graph itself and hands the others to the application.
void LocalMenuCommand(MirplotApp& app, ProgramState& st, uint16_t command) {
    switch (command) {
        case cmDisplayAgain: displayAgain(st); break;
        // Only stores the new range; the graph shows it when it is next drawn, for instance by
        // cmDisplayAgain.
        case cmChangeMinMax: ChangeMinMax(st); break;
        case cmMultipliers: ChangeMultipliers(st); break;
        case cmGrid: break;  // the menu switched it
        case cmOutputGraph: outputGraph(st); break;
        default: app.localCommand(command); break;
    }
}

void GraphLocalMenuLoop(MirplotApp& app, ProgramState& st) {
    for (;;) {
        // The menu returns after each command, so several changes can be made before the graph is
        // shown again; a command of 0 ends the loop.
        const uint16_t c = app.graphLocalMenu(TPoint{30, 10});
        if (c == 0) return;
        LocalMenuCommand(app, st, c);
    }
}

}  // namespace mirplot
