/*
 * Runs the text-mode shell round the graphs: a menu and status line, a dialog that picks a run,
 * help boxes and a window listing the runs shown. Keys and menu items become commands, and one
 * handler sends each to its dialog, box or tutorial. A picked title goes into the shared session,
 * which the run display reads and through which it switches graphics on and off. The summary
 * window holds only a reference to the session's table, so a row appears at the next redraw, and
 * closing the window empties the table.
 */
#include "tarvo_frame.hpp"

#include <cstdlib>
#include <memory>

#include "bgi/bgi.hpp"
#include "dos/dos.hpp"
#include "expedit/core/profile.hpp"
#include "tarvo_tutorial.hpp"

namespace tarvo {

using namespace tv;

namespace {

const char* const kHyphens = "-----------------------------------------------------------------------";

const char* const kLegend[] = {
    "Init.N    = Initial Nitrate-N in soil (kg/ha)",
    "Fert.N    = Fertilizer N added (kg/ha)",
    "Plant N   = N taken up by crop (kg/ha)",
    "Den.N     = N lost through denitrification (kg/ha)",
    "Min.N     = N mineralized from organic matter (kg/ha)",
    "Leached N = N leached below 1.8 m (6 ft) (kg/ha)",
    "Final N   = Final Nitrate-N in soil (kg/ha)",
    "Yield     = Yield of crop (kg/ha)",
};

// The summary window's interior: the table of the runs shown, drawn from
// the summary table each time the screen is drawn.
class TSummaryInterior : public TView {
  public:
    // The upper left corner stays put while the right and lower edges follow the window, so
    // enlarging the window uncovers more of the table.
    TSummaryInterior(const TRect& bounds, const SummaryTable& table) : TView(bounds), table_(table) {
        growMode = gfGrowHiX | gfGrowHiY;
    }
    // Builds the whole text, then paints as many lines as fit. With no runs there are 12 lines:
    // three of heading, one rule and eight of legend. Each run adds one, so six runs fill the 18
    // rows inside a window of height 20, and further lines show only when it is made taller.
    void draw() override {
        std::vector<std::string> lines = {kHyphens,
                                          "Run   Init.N  Fert.N  Plant N  Den.N  Min.N  Leached N  Final N  Yield",
                                          kHyphens};
        for (int16_t i = 1; i <= table_.rowCount; ++i) lines.push_back(summaryLine(table_.rows[static_cast<size_t>(i)]));
        lines.push_back(kHyphens);
        for (const char* l : kLegend) lines.push_back(l);
        const uint8_t color = static_cast<uint8_t>(getColor(1) & 0xFF);
        for (int y = 0; y < size.y; ++y) {
            TDrawBuffer b;
            // Every row is blanked over its full width first, so short lines and rows past the end
            // of the text leave nothing of the previous contents.
            b.moveChar(0, ' ', color, size.x);
            if (static_cast<size_t>(y) < lines.size()) b.moveStr(1, lines[static_cast<size_t>(y)], color);
            writeLine(0, y, size.x, 1, b);
        }
    }
    // The window's scroller text.
    const TPalette* getPalette() const override {
        // Static because the caller receives its address and uses it after the return.
        static const TPalette palette = "\x06";
        return &palette;
    }

  private:
    const SummaryTable& table_;
};

class TSummaryWindow : public TWindow {
  public:
    TSummaryWindow(const TRect& bounds, int count, TTarvoApp& app)
        : TWindow(bounds, "Summary Window " + std::to_string(count), wnNoNumber), app_(app) {
        TRect r = getExtent();
        r.grow(-1, -1);
        // The window takes ownership of the inserted view and destroys it with itself.
        insert(new TSummaryInterior(r, app.session.table));
    }
    // Closing it empties the table: the next run shown opens a new window.
    void close() override {
        // The application is updated before the base close, because that call can destroy this
        // window and app_ with it.
        app_.session.table.clear();
        app_.summaryOpen = false;
        TWindow::close();
    }

  private:
    TTarvoApp& app_;
};

void errorBox(const std::string& text) {
    messageBox(text, mfError | mfOKButton);
}

// A modal box of static texts, each paragraph on a new line, closed with
// its button "Press Enter".
void textBox(int width, int height, const std::string& title, const std::string& text) {
    // The box owns the text and button inserted into it and is released on return. The result of
    // execView is ignored, so callers showing several boxes go on to the next however this one was
    // closed. The button is centred: width 50 gives bx = 17, columns 17 up to 33.
    auto d = std::make_unique<TDialog>(TRect(0, 0, width, height), title);
    d->options |= ofCentered;
    d->insert(new TStaticText(TRect(2, 2, width - 2, height - 4), text));
    const int bx = (width - 16) / 2;
    d->insert(new TButton(TRect(bx, height - 3, bx + 16, height - 1), "Press ~E~nter", cmOK, bfDefault));
    d->selectNext(false);
    TProgram::deskTop->execView(d.get());
}

}  // namespace

// Finds the data directory in a profile kept either where the environment variable points or
// beside the program. The key is the crop code plus "D", so a code "XX" looks up "XXD" without
// regard to case. An empty code or a failed lookup falls back to the current directory.
std::string dataDirectory(const std::string& cropCode) {
    if (cropCode.empty()) return ".\\";
    expedit::ProfilePlaces places;
    // A variable that is set but empty counts as unset; this also guarantees that dir.back() below
    // has a character to look at.
    if (const char* v = std::getenv("VORTA3"); v && *v) {
        std::string dir = v;
        if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
        const auto found = dos::findExisting(dir);
        places.ownDir = found ? *found : dos::toHost(dir);
    } else {
        places.ownDir = dos::programDir();
    }
    places.caseBlindKey = true;
    std::string path;
    if (!expedit::readPro(places, cropCode + "D", path)) return ".\\";
    return path;
}

TPickedLine::TPickedLine(const TRect& bounds, int capacity) : TInputLine(bounds, capacity) {
    // Input lines don't receive broadcasts by default, and the list announces its selection by
    // one.
    eventMask |= evBroadcast;
}

// Copies the list's focused entry into the field when the list reports a selection, by double
// click or space bar. The event is not cleared, so other views in the dialog still see it.
void TPickedLine::handleEvent(TEvent& event) {
    TInputLine::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmListItemSelected) {
        auto* list = static_cast<TListViewer*>(event.message.infoPtr);
        if (list) {
            setText(list->getText(list->focused, 50));
            drawView();
        }
    }
}

// The base classes are built first, so the desktop already exists when the body or the session
// shows an error box. The session's callbacks capture this, which holds because the session is a
// member and lives no longer than the application.
TTarvoApp::TTarvoApp(const std::string& cropCode)
    : TProgInit(&TTarvoApp::initStatusLine, &TTarvoApp::initMenuBar, &TApplication::initDeskTop),
      session(errorBox) {
    session.graphicsStart = [this] { return graphicsStart(); };
    session.graphicsStop = [this] { graphicsStop(); };
    session.graphicsError = [this] { return std::string(bgi::grapherrormsg(lastGraphError_)); };
    // The graphics are registered once: the built-in VGA screen.
    bgi::detectgraph(&graphDriver_, &graphMode_);
    if (graphDriver_ != bgi::VGA) errorBox("VGA graphics device not detected!");
    // Detection overwrote both variables; they are put back so that the first initgraph detects
    // the driver and mode itself.
    graphDriver_ = bgi::DETECT;
    graphMode_ = 0;
    session.dataDir = dataDirectory(cropCode);
}

TTarvoApp::~TTarvoApp() {
    if (graphicsActive_) bgi::closegraph();
}

// Called through a pointer while the base class is being built, before this class's own members
// exist, so it must use nothing but the rectangle passed in.
TMenuBar* TTarvoApp::initMenuBar(TRect r) {
    r.b.y = r.a.y + 1;
    return new TMenuBar(r, *new TSubMenu("~F~ile", kbAltF) +
                               *new TMenuItem("~I~nfo", cmInfo, kbAltI, hcNoContext, "Alt-I") +
                               *new TMenuItem("~T~reatment", cmTreatment, kbF4, hcNoContext, "F4") +
                               *new TMenuItem("E~x~it", cmQuit, kbAltX, hcNoContext, "Alt-X"));
}

// The single definition spans help contexts 0 to 0xFFFF, so the line is the same everywhere. F1
// and F6 are bound only here: instructions and tutorial have no menu item.
TStatusLine* TTarvoApp::initStatusLine(TRect r) {
    r.a.y = r.b.y - 1;
    return new TStatusLine(r, *new TStatusDef(0, 0xFFFF) +
                                  *new TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit) +
                                  *new TStatusItem("~F10~ Menu", kbF10, cmMenu) +
                                  *new TStatusItem("~Alt-F3~ Erase Window", kbAltF3, cmClose) +
                                  *new TStatusItem("~F1~ Help", kbF1, cmInstructions) +
                                  *new TStatusItem("~F4~ Graph", kbF4, cmTreatment) +
                                  *new TStatusItem("~F6~ Tutor", kbF6, cmTutor));
}

void TTarvoApp::outOfMemory() {
    errorBox("Out of memory.");
}

// The base class goes first and clears what it consumes, so only commands left over reach the
// switch. Unknown ones return without being cleared.
void TTarvoApp::handleEvent(TEvent& event) {
    TApplication::handleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmTreatment: treatmentList(); break;
        case cmInfo: information(); break;
        case cmTutor: runTutorial(session); break;
        case cmInstructions: instructions(); break;
        default: return;
    }
    clearEvent(event);
}

// Calling it again while graphics are active changes nothing and returns true. On failure the text
// screen is resumed and the flag stays false.
bool TTarvoApp::graphicsStart() {
    if (graphicsActive_) return true;
    bgi::initgraph(&graphDriver_, &graphMode_, driverDir_.c_str());
    // Reading graphresult resets it, so the code is kept for the message that graphicsError builds
    // later.
    lastGraphError_ = bgi::graphresult();
    if (lastGraphError_ != bgi::grOk) {
        graphicsStop();
        return false;
    }
    // A picture in the terminal takes it from the text screen; a window
    // leaves the text screen where it is (its keys still reach the picture).
    const auto shown = bgi::currentDisplay();
    if (shown == bgi::Display::Sixel || shown == bgi::Display::File) suspend();
    graphicsActive_ = true;
    return true;
}

void TTarvoApp::graphicsStop() {
    // Graphics are closed only if a start succeeded, and before the text screen is resumed; the
    // failure path of graphicsStart also comes through here.
    if (graphicsActive_) bgi::closegraph();
    graphicsActive_ = false;
    resume();
}

void TTarvoApp::treatmentList() {
    // Sorted by character code, equal titles once; the list box shows it
    // while the dialog lives.
    TStringCollection titles(15, 50);
    titles.duplicates = false;
    // Declared after titles, so the dialog and its list box are destroyed before the collection
    // they point to.
    auto d = std::make_unique<TDialog>(TRect(0, 0, 65, 15), "Treatment List");
    d->options |= ofCentered;

    auto* picked = new TPickedLine(TRect(5, 2, 55, 3), 51);
    const std::vector<std::string> first = session.reader.readRunTitles(session.dataDir);
    // The field starts with the first title in reading order, while the list is sorted: titles
    // read as "B", "A" put "B" in the field and "A" at the top of the list. With no titles it
    // stays empty.
    if (!first.empty()) picked->setText(first.front());
    d->insert(picked);
    d->insert(new TLabel(TRect(4, 1, 13, 2), "Picked:", picked));

    for (const std::string& t : session.reader.readRunTitles(session.dataDir)) titles.insert(t);
    auto* bar = new TScrollBar(TRect(54, 5, 55, 11));
    d->insert(bar);
    auto* list = new TListBox(TRect(5, 5, 54, 11), 1, bar);
    list->newList(&titles);
    d->insert(list);
    d->insert(new TLabel(TRect(4, 4, 20, 5), "Treatments:", list));

    d->insert(new TButton(TRect(10, 12, 20, 14), "~O~k", cmOK, bfDefault));
    d->insert(new TButton(TRect(30, 12, 40, 14), "~C~ancel", cmCancel, bfNormal));
    d->selectNext(false);

    const uint16_t command = deskTop->execView(d.get());
    if (command != cmCancel) {
        // Taken from the field, not the list, so a title typed by hand counts too.
        session.chosenRun = picked->data;
        showRun(session);
        // The row is entered by showRun before the window opens. A window already open is reused,
        // and a failed read opens none.
        if (!summaryOpen && !session.reader.readFailed) openSummaryWindow();
    }
    // Cleared after a cancel as well, so one failure does not keep the summary window from opening
    // for a later run.
    session.reader.readFailed = false;
}

// The number in the title counts windows opened, not runs: closing one and showing another run
// raises it by one. The desktop owns the window from here on, and summaryOpen stays true until its
// close.
void TTarvoApp::openSummaryWindow() {
    ++summaryCount;
    deskTop->insert(new TSummaryWindow(TRect(0, 0, 75, 20), summaryCount, *this));
    summaryOpen = true;
}

void TTarvoApp::information() {
    // "\x03" centres a line; where the line starts with a hex digit the mark
    // stands in a literal of its own, else the digit joins the escape.
    textBox(50, 21, "",
            "\x03Welcome to\n\x03VORTA 3.5\n\x03the crop simulation suite\n\n"
            "\x03TARVO\n\x03the nitrogen display\n\n"
            "\x03Written by the soil nitrogen and the crop\n\x03modelling groups of the VORTA project\n"
            "\x03" "for the suite's agronomists, extension\n\x03staff and students.");
    textBox(50, 19, "Program Description",
            "  TARVO was developed as an aid to visualize the changes in nitrate concentration that "
            "occur in a soil profile as a result of fertilizer N applications. It can also demonstrate "
            "the potential for nitrate leaching when excessive N rates are used.\n"
            "  The program displays dynamic graphs of nitrate concentration with depth, plant nitrogen, "
            "leached nitrate, and soil water from the output of selected model runs of VORTA3.");
    textBox(50, 19, "Instructions",
            "  The treatment to be displayed is selected by choosing the option FILE in the top menu "
            "bar, followed by the option TREATMENT in the popup menu.The top Menu bar and corresponding "
            "options can be accessed and selected by pointing and clicking a mouse.\n"
            "  If a mouse is not available, the Menu bar can be accessed with F10; options can be "
            "accessed with the arrow keys and selected with ENTER.If you are not familiar with the type "
            "of graphs displayed, press F6 for a tutorial on them.");
    textBox(50, 19, "References",
            "  TARVO, an animated display of soil nitrate, plant nitrogen and leaching from crop model "
            "output. Technical note of the VORTA 3.5 suite, distributed with the programs.\n"
            "  VORTA 3.5 user guide: the file structures of the crop models' inputs and outputs. "
            "Distributed with the programs.");
}

void TTarvoApp::instructions() {
    textBox(50, 21, "Instructions",
            "  Access the Top Menu bar by pressing F10 or by pointing and clicking a mouse. Selections "
            "can be made by moving the highlighted bar with the arrow keys and pressing ENTER, or by "
            "pointing and clicking a mouse.\n"
            "  Select the FILE option followed by the TREATMENTS option to access different simulation "
            "runs. Then double click on a run, or press tab and use the up and down arrow keys to browse "
            "the runs, using the spacebar to select the desired run.  When the desired run is selected, "
            "click OK or press enter.");
}

// Only the first two characters of the first argument matter: "XX1" gives "XX", a shorter one is
// taken whole, and without arguments the code is empty and the current directory is used.
int runTarvo(const std::vector<std::string>& args) {
    const std::string crop = args.empty() ? "" : args.front().substr(0, 2);
    TTarvoApp app(crop);
    app.run();
    return 0;
}

}  // namespace tarvo
