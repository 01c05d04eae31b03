/*
 * Runs the text-mode shell around the graphs: it builds the menus, turns menu commands into calls
 * of the dialogs and keeps the program state and the screen in step. A command passes from
 * getEvent, which takes help out first, to handleEvent, which runs the dialog, stores the screen
 * mode, refreshes the enabled commands and queues a key that opens the menu again. The menu bar is
 * made by a static factory that reads the file-level pointer building, so that pointer must be set
 * before each build for the bar to follow the plot mode. ProgramState is shared by reference with
 * the dialogs and the information view, and idle redraws the view when its text no longer matches.
 */
#include "frame.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <unistd.h>

#include "bgi/bgi.hpp"
#include "device.hpp"
#include "dos/dos.hpp"
#include "ini.hpp"
#include "options.hpp"
#include "uservars.hpp"
#include "select.hpp"

namespace mirplot {

using namespace tv;
namespace fs = std::filesystem;

namespace {

// The state the menu bar is built from: the factories of the framework
// take no arguments, and run before the application's own constructor.
const ProgramState* building = nullptr;

// The commands of the graph selection (and the user file and summary
// ones) that depend on the plot mode and the observed file.
const std::set<uint16_t> kGraphCommands = {cmGrowth, cmWater, cmNitrogen, cmPhosphorus, cmPests,
                                           cmCarbon, cmDefineVars, cmSummaryResponse};

// updateCommands disables a command that is in kAllCommands but not here, whatever the state says,
// so a new command has to be entered in both sets. cmQuit stands only here, which keeps it out of
// updateCommands altogether.
const std::set<uint16_t> kBuilt = {cmQuit,       cmAbout,         cmSaveOptions, cmAutoScheme,   cmColorScheme,
                                   cmMonoScheme, cmBWScheme,      cmOutputDevice, cmGrowth,      cmWater,
                                   cmNitrogen,   cmPhosphorus,    cmPests,        cmCarbon,      cmSelectedFile,
                                   cmUserFile,   cmSelectSimulation, cmFieldDataFile, cmSingleValidation,
                                   cmDoubleValidation, cmSummaryResponse, cmGraphIt, cmXVariable, cmGraphOption,
                                   cmDirectories, cmGraphOptions, cmGraphColor, cmColorSetting, cmDisplayAgain,
                                   cmChangeMinMax, cmMultipliers, cmGrid, cmOutputGraph, cmDefineVars,
                                   cmUserVars, cmPrintData};

// The commands updateCommands decides on; one left out of this set and of the calls there keeps
// whatever enabled state it had.
const std::set<uint16_t> kAllCommands = {
    cmAbout, cmGrowth, cmWater, cmNitrogen, cmPhosphorus, cmPests, cmCarbon, cmSelectedFile, cmUserFile,
    cmDefineVars, cmUserVars, cmSingleValidation, cmDoubleValidation, cmSummaryResponse, cmSelectSimulation,
    cmGraphColor, cmAutoScheme, cmColorScheme, cmMonoScheme, cmBWScheme, cmColorSetting, cmDirectories,
    cmGraphOptions, cmFieldDataFile, cmOutputDevice, cmSaveOptions, cmDisplayAgain, cmChangeMinMax,
    cmMultipliers, cmGrid, cmOutputGraph, cmPrintData, cmXVariable, cmGraphIt, cmGraphOption};

// The plot type of a time-course command.
int plotTypeOf(uint16_t command) {
    // The command numbers do not follow the plot types (cmPhosphorus is 117 but type 4, cmPests
    // 115 but type 5), so they cannot be had by subtraction.
    switch (command) {
        case cmGrowth: return 1;
        case cmWater: return 2;
        case cmNitrogen: return 3;
        case cmPhosphorus: return 4;
        case cmPests: return 5;
        case cmCarbon: return 6;
        default: return 7;
    }
}

// Only lengthens: a string already at or beyond the width comes back whole, never cut.
std::string padded(std::string s, size_t width) {
    if (s.size() < width) s.resize(width, ' ');
    return s;
}

}  // namespace

bool commandBuilt(uint16_t command) {
    return kBuilt.count(command) != 0;
}

std::string dataPathOf(const fs::path& cwd) {
    std::string p = dos::toDos(cwd);
    // The test for empty comes first because back() may not be called on an empty string; an empty
    // name gives a lone backslash.
    if (p.empty() || (p.back() != '\\' && p.back() != '/')) p += '\\';
    return p;
}

std::string informationText(const ProgramState& st) {
    std::string s;
    if (st.settings.plot == 'D') {
        std::string name = st.observedFile;
        // Keeps what follows the last separator of either kind; a name without one stays as it is.
        if (const size_t slash = name.find_last_of("\\/"); slash != std::string::npos) name.erase(0, slash + 1);
        s = "  Experiment: " + (st.observedFileChosen ? name : std::string("None"));
    } else {
        s = "  Simulation: " + (st.defaultOutputNames ? std::string("Default") : st.experimentCode);
    }
    // Plot type 8, the summary validation, shows no x variable. For the others the label starts at
    // column 25: "  Simulation: Default" has 21 characters and gets 4 blanks. A 12-character file
    // name makes 26 characters, so nothing is added and the label follows it directly.
    if (st.plot.PlotType != 8) {
        s = padded(s, 25) + "X-Var.: " +
            (st.plot.xVariable == -99 || st.plot.xVariableName.empty() ? std::string("Time") : st.plot.xVariableName);
    }
    return s;
}

// ---- information view

void TInfoView::draw() {
    // The text drawn is kept so that update can tell whether the screen is out of date; drawing
    // without storing it would make every idle pass draw again.
    shown_ = informationText(st_);
    TDrawBuffer b;
    const uint8_t colour = static_cast<uint8_t>(getColor(2) & 0xFF);
    // The whole row is blanked first, so nothing of a longer earlier text stays behind a shorter
    // one.
    b.moveChar(0, ' ', colour, size.x);
    b.moveStr(0, shown_.substr(0, static_cast<size_t>(size.x)), colour);
    writeLine(0, 0, size.x, 1, b);
}

// Called from idle, so a change of the state needs no notice to this view: the text is composed
// anew each time and compared with the one last drawn.
void TInfoView::update() {
    if (informationText(st_) != shown_) drawView();
}

// ---- the application

TMenuBar* MirplotApp::initMenuBar(TRect r) {
    // The rectangle is a copy of the full extent, cut here to its top row.
    r.b.y = r.a.y + 1;
    // With no state set the simulation menu is built. The mode is read only here, so a later
    // change of the plot mode shows only after rebuildMenuBar.
    const bool fieldData = building && building->settings.plot == 'D';
    TSubMenu& system = *new TSubMenu("~\xF0~", kbNoKey) + *new TMenuItem("~A~bout", cmAbout, kbNoKey, 12);

    TSubMenu& select = *new TSubMenu("~S~elect Graph  ", kbAltS, 14);
    if (fieldData) {
        // The field data item shares cmGrowth with the growth item of the other menu, so it opens
        // the time-course dialog with plot type 1.
        select + *new TMenuItem("~F~ield Data...   ", cmGrowth, kbNoKey, 15) +
            *new TMenuItem("Summary ~R~esponse...   ", cmSummaryResponse, kbNoKey, 27);
    } else {
        // Items of a submenu are chained through their last argument, the next item, so the first
        // one on the screen is the outermost constructor. The text "(None)" is fixed here, which
        // is why rebuildMenuBar calls RenameSelectedFileItem after each build.
        auto* userFile = new TMenu(*new TMenuItem("~S~elected file... (None)", cmSelectedFile, kbCtrlF9, 0, "Ctrl-F9",
                                                  new TMenuItem("User-~S~elected... ", cmUserFile, kbNoKey, 0)));
        auto* userVars = new TMenu(*new TMenuItem("~D~efine...", cmDefineVars, kbNoKey, 18, "",
                                                  new TMenuItem("User-~S~elected... ", cmUserVars, kbNoKey, 20)));
        auto* validation =
            new TMenu(*new TMenuItem("~S~ingle plotting...", cmSingleValidation, kbNoKey, 22, "",
                                     new TMenuItem("~D~ouble plotting...", cmDoubleValidation, kbNoKey, 24)));
        select + *new TMenuItem("~G~rowth...       ", cmGrowth, kbNoKey, 15) +
            *new TMenuItem("~W~ater...        ", cmWater, kbNoKey, 15) +
            *new TMenuItem("~N~itrogen...     ", cmNitrogen, kbNoKey, 15) +
            *new TMenuItem("~P~hosphorus..    ", cmPhosphorus, kbNoKey, 15) +
            *new TMenuItem("~D~iseases & Pests...   ", cmPests, kbNoKey, 15) +
            *new TMenuItem("~C~arbon...       ", cmCarbon, kbNoKey, 15) +
            *new TMenuItem("~U~ser-Selected File...  ", kbNoKey, userFile, 26) +
            *new TMenuItem("User-Selected ~V~ariables  ", kbNoKey, userVars, 17) +
            *new TMenuItem("~S~ummary Validation   ", kbNoKey, validation, 21) +
            *new TMenuItem("Summary ~R~esponse...   ", cmSummaryResponse, kbNoKey, 27);
    }

    auto* desktopColour = new TMenu(
        *new TMenuItem("~A~uto Detect Scheme", cmAutoScheme, kbNoKey, 32, "",
                       new TMenuItem("~C~olor Scheme", cmColorScheme, kbNoKey, 32, "",
                                     new TMenuItem("~M~onochrome Scheme", cmMonoScheme, kbNoKey, 32, "",
                                                   new TMenuItem("~B~lack/White Scheme", cmBWScheme, kbNoKey, 32, "",
                                                                 new TMenuItem("C~o~lor Setting... ", cmColorSetting,
                                                                               kbNoKey, 32))))));
    auto* colours = new TMenu(*new TMenuItem("~G~raph Color...   ", cmGraphColor, kbNoKey, 31, "",
                                             new TMenuItem("~D~esktop Color     ", kbNoKey, desktopColour, 32)));
    TSubMenu& options = *new TSubMenu("~O~ptions ", kbAltO, 28) +
                        *new TMenuItem("Select ~S~imulation...", cmSelectSimulation, kbCtrlF2, 29, "Ctrl-F2") +
                        *new TMenuItem("~C~olors      ", kbNoKey, colours, 30) +
                        *new TMenuItem("~D~irectories... ", cmDirectories, kbNoKey, 35) +
                        *new TMenuItem("Set ~G~raph Options... ", cmGraphOptions, kbNoKey, 36) +
                        *new TMenuItem("Select ~F~ield Data File... ", cmFieldDataFile, kbNoKey, 39) +
                        *new TMenuItem("~O~utput Device Options", cmOutputDevice, kbNoKey, 48) +
                        *new TMenuItem("Sa~v~e Options... ", cmSaveOptions, kbF2, 38, "F2");
    auto* bar = new TMenu(system);
    system.append(&select);
    system.append(&options);
    system.append(new TMenuItem("E~x~it ", cmQuit, kbAltX, 13, "Alt-X"));
    return new TMenuBar(r, bar);
}

TStatusLine* MirplotApp::initStatusLine(TRect r) {
    // Keeps the bottom row only. The one definition spans the help contexts 0 to 0xFFFF, so the
    // same line serves them all; the F10 item has an empty text and is there for its key.
    r.a.y = r.b.y - 1;
    return new TStatusLine(r, *new TStatusDef(0, 0xFFFF) + *new TStatusItem("~F1~ Help ", kbF1, cmHelp) +
                                  *new TStatusItem("~Esc~ Escape ", kbEsc, cmCancel) +
                                  *new TStatusItem("", kbF10, cmMenu));
}

MirplotApp::MirplotApp(ProgramState& st, uint16_t startMode, bool fieldDataArgument)
    // The virtual base is made first: the menu bar's state is set there.
    : TProgInit((building = &st, &MirplotApp::initStatusLine), &MirplotApp::initMenuBar,
                &TApplication::initDeskTop),
      st_(st),
      startMode_(startMode) {
    palettes_ = helpAppPalettes();
    TRect r = getExtent();
    // The clock takes the last 13 columns of the menu bar's row, the information view the last 45
    // of the status line's: on 80 columns they start at 67 and 35. Both are inserted after the
    // bars and so lie in front of them.
    r.a.x = r.b.x - 13;
    r.b.y = r.a.y + 1;
    clock_ = new TClockView(r);
    insert(clock_);
    r = getExtent();
    r.a.x = r.b.x - 45;
    r.a.y = r.b.y - 1;
    info_ = new TInfoView(r, st_);
    insert(info_);
    // The readers' messages are the frame's boxes.
    st_.reader.messages.warning = [](const std::string& text) { messageBox(text, mfWarning | mfOKButton); };
    st_.reader.messages.notFound = [this](const std::string& name, int message) {
        // The message number is clamped to 1 to 3, so the empty entry 0 is never shown: 0 gives
        // the first text and 7 the last. It only fills the index that lets the numbers start at 1.
        static const char* const texts[] = {"", "No model output data is available for plotting.",
                                            "Therefore, no measured data will be plotted.",
                                            "This file is required to generate menu choices."};
        if (st_.settings.sound) AlertBeep();
        messageBoxRect(TRect(10, 9, 70, 17),
                       "\x03The file " + name + " was not found.\n\x03" + texts[std::clamp(message, 1, 3)],
                       mfInformation | mfOKButton);
    };
    // startMode_ keeps the mode found at start, because the automatic scheme goes back to it
    // later; the saved mode is set only when it differs.
    if (st_.settings.screenMode != startMode_) setScreenMode(static_cast<uint16_t>(st_.settings.screenMode));
    updateCommands();
    // In field-data mode the graph commands are disabled until an observed file is chosen, and
    // that choice is in the Options menu, so this menu opens first.
    openMenu(fieldDataArgument || st_.settings.plot == 'D' ? 'O' : 'S');
}

MirplotApp::~MirplotApp() {
    // The series go while the state is still there: the application only refers to it and does not
    // own it.
    releaseSeries(st_.plot);
    building = nullptr;
}

const TPalette* MirplotApp::getPalette() const {
    // The address of the application's own copy is returned, so a colour changed through palette()
    // shows at the next drawing without being stored back.
    return &palettes_[static_cast<size_t>(appPalette)];
}

// Queues the menu's Alt key instead of opening the menu here: it opens when the event loop next
// reads an event, after the caller has returned. A letter other than 'O' gives the Select Graph
// menu.
void MirplotApp::openMenu(char which) {
    TEvent e;
    e.what = evKeyDown;
    e.keyDown.keyCode = which == 'O' ? kbAltO : kbAltS;
    putEvent(e);
}

void MirplotApp::updateCommands() {
    TCommandSet on, off;
    // Puts a command in one set and takes it out of the other, so the two never overlap and the
    // last call for a command decides. The code below relies on this: all on first, then the
    // exceptions.
    const auto set = [&](uint16_t c, bool enable) {
        if (enable) {
            on += c;
            off -= c;
        } else {
            off += c;
            on -= c;
        }
    };
    for (uint16_t c : kAllCommands) set(c, true);
    set(cmUserFile, st_.selectedFilePicked);
    if (st_.settings.plot == 'D') {
        set(cmSelectSimulation, false);
        set(cmFieldDataFile, true);
        for (uint16_t c : kGraphCommands) set(c, st_.observedFileChosen);
    } else {
        for (uint16_t c : kGraphCommands) set(c, true);
        set(cmSelectSimulation, true);
        set(cmFieldDataFile, false);
    }
    set(cmUserVars, st_.userVariableCount > 0);
    // Must stay the last step before the sets are applied, since a later set(c, true) would enable
    // a command that is not built.
    for (uint16_t c : kAllCommands) {
        if (!commandBuilt(c)) set(c, false);
    }
    enableCommands(on);
    disableCommands(off);
}

void MirplotApp::getEvent(TEvent& event) {
    TApplication::getEvent(event);
    // Help is taken here, so that it opens in every modal loop (a menu
    // that is open, a dialog) at the context of the view in front.
    if (event.what != evCommand || event.message.command != cmHelp) return;
    // The help window and its error box run their own event loops through this method; without the
    // flag F1 pressed there would open help inside help.
    if (helpInUse_) {
        clearEvent(event);
        return;
    }
    TView* top = TopView();
    if (dynamic_cast<TMenuView*>(top)) {
        // An open menu closes on a command and puts it back: help then
        // comes up at the context of the item that was in front, and the
        // menu of the bar opens again after it.
        helpContext_ = top->getHelpCtx();
        helpFromMenu_ = true;
        // Taken now, as the bar's current item is lost when the menu closes. For F1 on
        // "Directories" in the Options menu, context 35 and Alt-O are kept; the event goes on
        // uncleared to the menu, comes back here, and the second pass shows context 35 and queues
        // Alt-O. A menu that does not hang on the bar, such as the graph's local one, gives 0 and
        // nothing is opened again.
        reopen_ = menuBar && menuBar->current ? getAltCode(hotKey(menuBar->current->name)) : 0;
        return;
    }
    uint16_t context = top ? top->getHelpCtx() : hcNoContext;
    if (helpFromMenu_) context = helpContext_;
    // Without the flag reopen_ may still hold the key of an earlier menu, so it counts only for
    // help that came from one.
    const uint16_t reopen = helpFromMenu_ ? reopen_ : 0;
    helpFromMenu_ = false;
    help(context);
    clearEvent(event);
    if (reopen) {
        TEvent e;
        e.what = evKeyDown;
        e.keyDown.keyCode = reopen;
        putEvent(e);
    }
}

void MirplotApp::help(uint16_t context) {
    helpInUse_ = true;
    const dos::Located file = dos::locate((st_.programDir / "MIRPLOT.HLP").string());
    std::ifstream in(file.path, std::ios::binary);
    if (!file.exists || !in) {
        if (st_.settings.sound) ErrorBeep();
        messageBox("Could not open help file.", mfError | mfOKButton);
    } else {
        // The window points to the help file, which was made on the stream; declared in this
        // order, they are destroyed window first and stream last.
        THelpFile helpFile(in);
        auto w = std::make_unique<THelpWindow>(&helpFile, context);
        execView(w.get());
    }
    helpInUse_ = false;
}

void MirplotApp::handleEvent(TEvent& event) {
    // The base class goes first and clears what it handles itself; what is still a command
    // afterwards belongs to the switch below.
    TApplication::handleEvent(event);
    if (event.what != evCommand) return;
    const uint16_t c = event.message.command;
    switch (c) {
        case cmAbout: about(); break;
        case cmSaveOptions: saveOptions(); break;
        case cmAutoScheme: setScreenMode(startMode_); break;
        case cmColorScheme: setScreenMode(smCO80); break;
        case cmMonoScheme: setScreenMode(smMono); break;
        case cmBWScheme: setScreenMode(smBW80); break;
        case cmOutputDevice: ChooseOutputDevice(st_.settings); break;
        case cmSelectSimulation: SelectSimulation(*this, st_); break;
        case cmGrowth: case cmWater: case cmNitrogen: case cmPhosphorus: case cmPests: case cmCarbon:
            // In field-data mode the graphs wait for an observed file.
            if (st_.settings.plot != 'D' || st_.observedFileChosen) TimeCourseDialog(*this, st_, plotTypeOf(c));
            break;
        case cmSelectedFile:
            // Choosing the file opens the dialog at once for type 7; when SelectDataFile returns
            // false nothing more happens, while cmUserFile opens the dialog again without asking
            // for a file.
            if (st_.settings.plot != 'D' && SelectDataFile(*this, st_)) TimeCourseDialog(*this, st_, 7);
            break;
        case cmUserFile:
            if (st_.settings.plot != 'D') TimeCourseDialog(*this, st_, 7);
            break;
        case cmFieldDataFile: SelectFieldDataFile(*this, st_); break;
        case cmDefineVars:
            DefineUserVariables(*this, st_);
            if (st_.userVariableCount > 0) TimeCourseDialog(*this, st_, 10);
            break;
        case cmUserVars:
            if (st_.userVariableCount > 0) TimeCourseDialog(*this, st_, 10);
            break;
        case cmDirectories: ChangePath(st_); break;
        case cmGraphOptions: ChangeGraphOptions(*this, st_); break;
        case cmGraphColor: GraphColor(st_); break;
        case cmColorSetting: CustomColors(*this); break;
        case cmSingleValidation: SummaryDialog(*this, st_, 8, 1); break;
        case cmDoubleValidation: SummaryDialog(*this, st_, 8, 2); break;
        case cmSummaryResponse:
            if (st_.settings.plot != 'D' || st_.observedFileChosen) SummaryDialog(*this, st_, 9, 2);
            break;
        // Leaves the event uncleared and skips the steps below, so the local menu's commands, 171
        // to 176, neither refresh the commands nor open a menu from here.
        default: return;
    }
    clearEvent(event);
    // Done after each handled command, since several of them may have changed the mode; the
    // settings then hold the mode in use.
    st_.settings.screenMode = static_cast<int16_t>(screenMode);
    updateCommands();
    // The number decides which menu comes back: 122 (selected file) gives Select Graph, 165
    // (output device) gives Options. cmAbout, 147, lies amid the Options numbers and is therefore
    // left out of their ranges. A new command needs a number in the range of its menu.
    if ((c >= 111 && c <= 133) || c == cmAbout) {
        openMenu('S');
    } else if ((c >= 141 && c <= 146) || (c >= 148 && c <= 165)) {
        openMenu('O');
    }
}

void MirplotApp::idle() {
    TApplication::idle();
    if (clock_) clock_->update();
    if (info_) info_->update();
}

void MirplotApp::about() {
    auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 16), "About MIRPLOT");
    d->options |= ofCentered;
    d->insert(new TStaticText(TRect(2, 2, 38, 3), "\x03VORTA Version 3.5"));
    // The literal is split because C is a hexadecimal digit: joined to the escape it would be read
    // as part of the character code. The leading \x03 centres the line.
    d->insert(new TStaticText(TRect(2, 4, 38, 5), "\x03" "Crop Models Graphics"));
    char line[64];
    std::snprintf(line, sizeof line, "Maximum Data Points %6d", MaxPoints);
    d->insert(new TStaticText(TRect(5, 7, 38, 8), line));
    // The temporary view is never inserted; it is made only to ask it for the heap size.
    std::snprintf(line, sizeof line, "Memory available    %6ld", THeapView(TRect(0, 0, 1, 1)).heapSize());
    d->insert(new TStaticText(TRect(5, 9, 38, 10), line));
    d->insert(new TButton(TRect(15, 12, 25, 14), "~O~k", cmOK, bfDefault));
    deskTop->execView(d.get());
}

void MirplotApp::saveOptions() {
    // The screen mode is passed separately, so the file gets the mode in use now, not the one last
    // stored in the settings.
    if (!SaveGraphSettings(st_.programDir, st_.settings, static_cast<int16_t>(screenMode))) {
        if (st_.settings.sound) ErrorBeep();
        messageBox("Could not write the settings file GRAPH.INI.", mfError | mfOKButton);
    }
}

uint16_t MirplotApp::graphLocalMenu(TPoint where) {
    // The items are built from the last to the first, as each needs the next one. The label shows
    // the present grid setting; choosing the item flips it below, so the new label appears when
    // the menu is next opened.
    auto* grid = new TMenuItem(st_.settings.grid ? "~G~rid ON " : "~G~rid OFF", cmGrid, kbF4, 46, "F4",
                               new TMenuItem("~O~utput Graph", cmOutputGraph, kbF8, hcNoContext, "F8",
                                             new TMenuItem("~P~rint Graph Data", cmPrintData, kbF9, hcNoContext, "F9")));
    auto* items = new TMenuItem(
        "~D~isplay Graph Again ", cmDisplayAgain, kbF7, 41, "F7",
        new TMenuItem("~C~hange Min/Max...", cmChangeMinMax, kbNoKey, 42, "",
                      new TMenuItem("~M~odify Multipliers... ", cmMultipliers, kbNoKey, 44, "", grid)));
    auto* box = new TMenuBox(TRect(where, where + TPoint{1, 1}), new TMenu(*items), nullptr);
    // Deleting the box then frees the menu and its items as well, so gridItem_, which points to
    // one of them, is cleared before the delete.
    box->ownsMenu = true;
    gridItem_ = grid;
    uint16_t result = execView(box);
    gridItem_ = nullptr;
    delete box;
    // Cancel and Esc leave the menu; the lines on standard output are for
    // runs whose output is not the terminal the menus are drawn on.
    if (result == cmCancel || result == kbEsc) {
        if (!::isatty(1)) std::printf(result == cmCancel ? "This is command Cancel\n" : "This is a keycode ESC\n");
        result = 0;
    }
    // The command is still returned after the flip, so the caller learns of it and can act on the
    // new setting.
    if (result == cmGrid) st_.settings.grid = !st_.settings.grid;
    return result;
}

void MirplotApp::localCommand(uint16_t command) {
    if (command == cmPrintData) PrintXYData(st_);
}

void MirplotApp::rebuildMenuBar() {
    if (menuBar) {
        // Taken out of the group before it is deleted, so that the group does not keep a pointer
        // to a dead view.
        remove(menuBar);
        delete menuBar;
        menuBar = nullptr;
    }
    // The factory is static and sees the state only through this pointer, which is set just for
    // the build.
    building = &st_;
    menuBar = initMenuBar(getExtent());
    building = nullptr;
    insert(menuBar);
    RenameSelectedFileItem(st_);
    // The clock sits on the bar's row: in front of the new bar again.
    if (clock_) {
        clock_->makeFirst();
        clock_->drawView();
    }
    // The new bar may be for the other plot mode, in which other commands are allowed.
    updateCommands();
}

// Sizes the window to its text: "Reading\nfile A" has 2 lines, the longest of 7 characters, so the
// width is the least one, 20 rather than 13, and the height 6. The window is inserted, not run as
// a modal view, so the caller goes on working and must hand it to closeProgress.
TWindow* MirplotApp::showProgress(const std::string& text) {
    int lines = 1, longest = 0, run = 0;
    for (const char ch : text) {
        if (ch == '\n') {
            ++lines;
            run = 0;
        } else {
            longest = std::max(longest, ++run);
        }
    }
    const int width = std::max(20, longest + 6);
    auto* w = new TWindow(TRect(0, 0, width, lines + 4), "Progress", wnNoNumber);
    w->options |= ofCentered;
    // No flags: the window cannot be moved, resized, zoomed or closed by the user while the work
    // runs.
    w->flags = 0;
    w->insert(new TStaticText(TRect(3, 2, width - 3, 2 + lines), text));
    deskTop->insert(w);
    w->drawView();
    return w;
}

void MirplotApp::closeProgress(TWindow* w) {
    if (w) destroy(w);
}

void exitHandler(int code) {
    // Graphics must be closed before the box, which is drawn on the text screen. Without an
    // application there is nothing to show a box on, so only this step is done; a code of 3 reads
    // "Exitcode = 003".
    if (bgi::graphicsShown()) bgi::closegraph();
    if (code > 0 && TProgram::application) {
        char text[64];
        std::snprintf(text, sizeof text, "A runtime error has occurred\nExitcode = %03d", code);
        messageBox(text, mfError | mfOKButton);
    }
}

}  // namespace mirplot
