// The application's event loop, the status line, menus and windows.
#include <memory>
#include <string>
#include <vector>

#include "tv_testing.hpp"

namespace {

using namespace tv;
using tvtest::TvTest;

// The logs spell commands out as numbers, so "cmd 100" in the tables below is cmOpenIt, "cmd 204"
// cmLookup and "cmd 300" cmPut. Changing a value here means changing the expected texts too.
constexpr uint16_t cmOpenIt = 100, cmSaveIt = 101, cmUndoIt = 110, cmFindIt = 111, cmAgain = 112,
                   cmLookup = 204, cmPut = 300;


// An application whose log is what most of the menu and status line tests compare. It holds only
// what reached the application's own handler: a command taken inside a modal dialog stays out of
// it.
class RecordingApp : public TApplication {
  public:
    // These factories count only when RecordingApp itself is the most derived class; a class
    // derived from it has to name its own set again, even if the functions stay the same.
    RecordingApp() : TProgInit(&RecordingApp::initStatusLine, &RecordingApp::initMenuBar, &TApplication::initDeskTop) {}
    static TMenuBar* initMenuBar(TRect r) {
        // The bottom edge is exclusive, so this keeps just the top row.
        r.b.y = r.a.y + 1;
        // With +, an item joins the submenu last added and a new submenu starts the next column.
        // The item order is part of the tests: from Open, Down skips the separator and lands on
        // Save, while Up wraps to Exit and a second Up reaches Save. The last text ("F3") is only
        // the label shown; the key constant before it is what works.
        return new TMenuBar(r, *new TSubMenu("~F~ile", kbAltF) +
                                   *new TMenuItem("~O~pen", cmOpenIt, kbF3, 5, "F3") +
                                   newLine() +
                                   *new TMenuItem("~S~ave", cmSaveIt, kbF2, 7, "F2") +
                                   *new TMenuItem("E~x~it", cmQuit, kbAltX, 8, "Alt-X") +
                               *new TSubMenu("~E~dit", kbAltE) +
                                   *new TMenuItem("~U~ndo", cmUndoIt, kbNoKey) +
                                   *new TMenuItem("~F~ind", cmFindIt, kbNoKey) +
                                   *new TMenuItem("~A~gain", cmAgain, kbCtrlF9, hcNoContext, "Ctrl-F9"));
    }
    static TStatusLine* initStatusLine(TRect r) {
        r.a.y = r.b.y - 1;
        // The single definition covers the help contexts 0 to 0xFFFF, so these items apply
        // whatever view is current. The last item has no text: F10 gives cmMenu without anything
        // being shown. F2 is also the key of Save in the menu, and the status line wins, giving
        // 204 and not 101.
        return new TStatusLine(r, *new TStatusDef(0, 0xFFFF) +
                                      *new TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit) +
                                      *new TStatusItem("~F2~ Lookup", kbF2, cmLookup) +
                                      *new TStatusItem("~F7~ Put", kbF7, cmPut) +
                                      *new TStatusItem("", kbF10, cmMenu));
    }
    // Notes every command that reaches it, and every key that no view took.
    void handleEvent(TEvent& event) override {
        // Commands are noted before the base class runs because it may clear the event; keys are
        // noted after it, so that only those nobody cleared are left. A key's number has the
        // character in its low byte: 7777 is 0x1E61, and 0x61 is 'a'.
        if (event.what == evCommand) log.push_back("cmd " + std::to_string(event.message.command));
        TApplication::handleEvent(event);
        if (event.what == evKeyDown) log.push_back("key " + std::to_string(event.keyDown.keyCode));
    }
    std::vector<std::string> log;
};

// A dialog that notes the commands it sees.
class NotingDialog : public TDialog {
  public:
    // Button places are relative to the dialog, and the desktop starts one row below the menu bar.
    // Use therefore has its left edge at screen column 20 + 20 = 40 and its top at row 5 + 6 + 1 =
    // 12, which the mouse scripts rely on.
    NotingDialog() : TDialog(TRect(20, 5, 60, 15), "Notes") {
        insert(new TButton(TRect(3, 6, 15, 8), "O~K~", cmOK, bfDefault));
        insert(new TButton(TRect(20, 6, 32, 8), "~U~se", 400, bfNormal));
    }
    void handleEvent(TEvent& event) override {
        // Noted before TDialog sees it, since that may clear the event: this is how the cmCancel
        // that ends the dialog still gets into the list.
        if (event.what == evCommand) seen.push_back(event.message.command);
        TDialog::handleEvent(event);
    }
    std::vector<uint16_t> seen;
};

class AppTest : public TvTest {};

TEST_F(AppTest, MenusOpenByKeysAndMouseAndGiveTheCommandOfTheChosenItem) {
    struct Case {
        // Clicks are in screen cells counted from 0. An open box has its border on row 1, so its
        // first item is on row 2: "Click 10 3" in the Edit box is Find, the second item.
        std::vector<std::string> keys;
        std::vector<std::string> log;  // before Alt-X's cmQuit
    } cases[] = {
        {{"F10", "Enter", "Enter"}, {"cmd 3", "cmd 100"}},  // F10, the File menu, Open
        {{"Alt-F", "o"}, {"cmd 100"}},
        {{"Alt-F", "Alt-E", "f"}, {"cmd 111"}},          // Alt moves to another submenu
        {{"Alt-F", "Down", "Enter"}, {"cmd 101"}},        // the separator is skipped
        {{"Alt-F", "Up", "Up", "Enter"}, {"cmd 101"}},
        {{"Alt-F", "Right", "Enter"}, {"cmd 110"}},
        {{"Alt-F", "Left", "Up", "Enter"}, {"cmd 112"}},  // wraps round both ways
        {{"Alt-E", "Esc", "u"}, {"key 5749"}},            // Esc closes; u then is a key
        {{"F3"}, {"cmd 100"}},                            // item keys with the menus closed
        {{"Alt-E", "F3"}, {"cmd 100"}},                   // ... and in an open menu
        {{"Alt-F", "Right", "Ctrl-F9"}, {"cmd 112"}},
        {{"Ctrl-F9"}, {"cmd 112"}},
        {{"Click 2 0", "Click 4 2"}, {"cmd 100"}},         // File on the bar, then Open
        {{"Click 9 0", "Click 10 3"}, {"cmd 111"}},
        {{"Click 2 0", "Click 50 12", "Click 9 0", "Click 10 2"}, {"cmd 110"}},  // a click outside closes
        {{"Click 2 0", "Click 9 0", "Click 10 4"}, {"cmd 112"}},  // a click on the bar opens another
    };
    for (const Case& c : cases) {
        // A new application for each case, so the log starts empty and no menu is left open from
        // the case before.
        auto& app = start<RecordingApp>();
        keys(c.keys);
        // The whole script is queued before run(), which returns only when a quit command arrives.
        // Without this key the loop would have nothing to end it; its cmQuit is the "cmd 1" added
        // to each expected log.
        keys({"Alt-X"});
        app.run();
        std::vector<std::string> want = c.log;
        want.push_back("cmd 1");
        EXPECT_EQ(app.log, want) << testing::PrintToString(c.keys);
        // Nothing may be left of the script: a remainder would mean that the run ended before
        // Alt-X was reached.
        EXPECT_TRUE(backend_->empty());
    }
}

// A bar with a command of its own beside a submenu.
class BarCommandApp : public RecordingApp {
  public:
    // The plain TApplication status line is used here, so cmPut can only come from the item on the
    // bar and not from the F7 status item of RecordingApp.
    BarCommandApp() : TProgInit(&TApplication::initStatusLine, &BarCommandApp::initMenuBar, &TApplication::initDeskTop) {}
    static TMenuBar* initMenuBar(TRect r) {
        r.b.y = r.a.y + 1;
        return new TMenuBar(r, new TMenu(*new TSubMenu("~F~ile", kbAltF) +
                                             *new TMenuItem("~O~pen", cmOpenIt, kbF3, 5, "F3") +
                                         *new TSubMenu("~E~dit", kbAltE) +
                                             *new TMenuItem("~U~ndo", cmUndoIt, kbNoKey)));
    }
};

TEST_F(AppTest, AltWithTheLetterOfACommandOnTheBarChoosesItFromAnOpenSubmenu) {
    struct Case {
        std::vector<std::string> keys;
        std::vector<std::string> log;
    } cases[] = {
        {{"Alt-F", "Alt-Q"}, {"cmd 300"}},            // from the open File menu
        {{"Alt-Q"}, {"cmd 300"}},                     // with the menus closed
        {{"Alt-E", "Alt-F", "o"}, {"cmd 100"}},       // a submenu's letter still opens it
    };
    for (const Case& c : cases) {
        auto& app = start<BarCommandApp>();
        TMenuItem* items = TProgram::menuBar->menu->items;
        // Appended to the bar's own list after the start, because a + in the chain above would
        // have put it inside the Edit submenu. It has kbNoKey, so Alt-Q can work only through the
        // marked letter of its name.
        items->append(new TMenuItem("~Q~uit put", cmPut, kbNoKey));
        keys(c.keys);
        keys({"Alt-X"});
        app.run();
        std::vector<std::string> want = c.log;
        want.push_back("cmd 1");
        EXPECT_EQ(app.log, want) << testing::PrintToString(c.keys);
    }
}

TEST_F(AppTest, ADisabledCommandGreysItsItemAndItsKeysDoNothing) {
    struct Case {
        // The Esc at the end belongs to the menu, which must still be open after the refused
        // choice. Had Enter or "s" closed it, Esc would arrive as an untaken key and show up in
        // the log.
        std::vector<std::string> keys;
        std::vector<std::string> log;
    } cases[] = {
        {{"Alt-F", "Down", "Enter", "Esc"}, {}},  // Save highlighted, not chosen
        {{"Alt-F", "s", "Esc"}, {}},
        {{"F2"}, {}},                             // neither the item's key nor the status key
    };
    for (const Case& c : cases) {
        auto& app = start<RecordingApp>();
        // Both commands have to be off for the F2 case, as F2 belongs to the Save item and to the
        // Lookup status item: with only one disabled, the other could still answer the key.
        TView::disableCommands({cmSaveIt, cmLookup});
        keys(c.keys);
        keys({"Alt-X"});
        app.run();
        std::vector<std::string> want = c.log;
        want.push_back("cmd 1");
        EXPECT_EQ(app.log, want) << testing::PrintToString(c.keys);
        EXPECT_TRUE(backend_->empty()) << testing::PrintToString(c.keys);
    }
    // Enabled again, both work.
    auto& app = start<RecordingApp>();
    // Disabled first and then enabled, so that the run shows enableCommands undoing the change and
    // not merely the state after a start.
    TView::disableCommands({cmSaveIt, cmLookup});
    TView::enableCommands({cmSaveIt, cmLookup});
    keys({"Alt-F", "s", "F2", "Alt-X"});
    app.run();
    // "s" in the menu gives Save (101), but F2 gives Lookup (204): the status line takes the key
    // before the menu bar can.
    EXPECT_EQ(app.log, (std::vector<std::string>{"cmd 101", "cmd 204", "cmd 1"}));
}

TEST_F(AppTest, APutCommandRunsBeforeTheNextKeyAndAPutAltLetterOpensItsMenu) {
    struct PuttingApp : RecordingApp {
        // The most derived class names the factories (TProgInit is a virtual base).
        PuttingApp() : TProgInit(&RecordingApp::initStatusLine, &RecordingApp::initMenuBar, &TApplication::initDeskTop) {}
        void handleEvent(TEvent& event) override {
            // Kept before the base class is called, which may clear the event and with it the
            // command number.
            const bool put = event.what == evCommand && event.message.command == cmPut;
            RecordingApp::handleEvent(event);
            if (put) {
                TEvent e;
                e.what = evCommand;
                e.message.command = cmUndoIt;
                // A put event is delivered before the next scripted key, hence "cmd 110" stands
                // ahead of "key 7777" in the log.
                putEvent(e);
            }
            if (event.what == evCommand && event.message.command == cmOpenIt) {
                // After the command, its menu opens again.
                TEvent e;
                // A put key goes the same way as a typed one, so the menu bar opens Edit for it.
                // The following Down and Enter are then read by the open menu: Down moves from
                // Undo to Find, which gives 111.
                e.what = evKeyDown;
                e.keyDown.keyCode = kbAltE;
                putEvent(e);
                clearEvent(event);
            }
        }
    };
    auto& app = start<PuttingApp>();
    keys({"F7", "a", "F3", "Down", "Enter", "Alt-X"});
    app.run();
    // F7 gives cmPut, whose put cmUndoIt comes before the key a; F3's Open
    // puts Alt-E, which opens the Edit menu, where Down Enter chooses Find.
    EXPECT_EQ(app.log, (std::vector<std::string>{"cmd 300", "cmd 110", "key 7777", "cmd 100", "cmd 111", "cmd 1"}));
    // The Edit menu was open when Down came: its box under "Edit".
    const tvtest::Cells open = backend_->shots[3];
    // A shot is kept for each scripted key as it is taken, so index 3 is the screen that Down, the
    // fourth key, met. The 18 columns are a border, a space, "Undo", 11 spaces and a border.
    EXPECT_EQ(row(open, 2, 7, 18), "\xB3 Undo" + std::string(11, ' ') + "\xB3");
}

TEST_F(AppTest, AStatusKeyReachesAModalDialogOnlyWhileItsCommandIsEnabled) {
    for (const bool enabled : {true, false}) {
        auto& app = start<RecordingApp>();
        if (!enabled) TView::disableCommand(cmLookup);
        NotingDialog d;
        // Shots add up within a test, so the index of the first one of this dialog is remembered
        // before its keys are queued.
        const size_t before = backend_->shots.size();
        keys({"F2", "Alt-X", "Esc"});
        // The dialog runs its own modal loop and app.run() is not called. The loop still gets its
        // events through the application, which is why status keys become commands here; with
        // cmLookup disabled F2 stays a plain key and is not noted.
        EXPECT_EQ(TProgram::deskTop->execView(&d), cmCancel);
        // Alt-X is the status line's cmQuit: the dialog sees it and goes on.
        const std::vector<uint16_t> want = enabled ? std::vector<uint16_t>{cmLookup, cmQuit, cmCancel}
                                                   : std::vector<uint16_t>{cmQuit, cmCancel};
        EXPECT_EQ(d.seen, want) << enabled;
        EXPECT_TRUE(app.log.empty());  // the application's handleEvent saw none of them
        // The disabled item shows in the status line's grey.
        const tvtest::Cells s = backend_->shots[before];
        EXPECT_EQ(row(s, 24, 0, 24), " Alt-X Exit  F2 Lookup  ");
        // Mind the argument order: attr takes the column and then the row, while row takes the
        // row, the column and the width. Column 13 follows from " Alt-X Exit  ", which fills
        // columns 0 to 12.
        EXPECT_EQ(attr(s, 13, 24), enabled ? 0x74 : 0x78);  // the F of F2
    }
}

TEST_F(AppTest, TheStatusLineTakesClicksToo) {
    auto& app = start<RecordingApp>();
    // The items stand side by side: column 15 falls in "F2 Lookup", 25 in "F7 Put" and 3 in "Alt-X
    // Exit". The last click gives cmQuit, so no Alt-X is needed to end the run.
    keys({"Click 15 24", "Click 25 24", "Click 3 24"});
    app.run();
    EXPECT_EQ(app.log, (std::vector<std::string>{"cmd 204", "cmd 300", "cmd 1"}));
}

TEST_F(AppTest, AGetEventOverrideDroppingRightClicksDropsThemInDialogsToo) {
    struct LeftOnlyApp : RecordingApp {
        LeftOnlyApp() : TProgInit(&RecordingApp::initStatusLine, &RecordingApp::initMenuBar, &TApplication::initDeskTop) {}
        // The filter works on what the base class has fetched. A modal dialog draws its events
        // from the same application method, so it is covered without code of its own. The
        // comparison is with the whole button mask, so left pressed together with another button
        // is dropped as well; releases and moves pass.
        void getEvent(TEvent& event) override {
            RecordingApp::getEvent(event);
            if (event.what == evMouseDown && event.mouse.buttons != mbLeftButton) event.what = evNothing;
        }
    };
    struct Case {
        bool dropping;
        std::string button;  // held on the Use button (screen 40..51, row 12)
        uint16_t result;
    } cases[] = {
        {false, "2", 400}, {true, "2", cmCancel}, {true, "1", 400}, {false, "1", 400}, {true, "4", cmCancel},
    };
    for (const Case& c : cases) {
        if (c.dropping) {
            start<LeftOnlyApp>();
        } else {
            start<RecordingApp>();
        }
        // Command 400 does not end a dialog by itself, so this one ends on it and hands 400 to
        // execView as the result. That tells a button press that got through from one that was
        // dropped, which leaves Esc to end the dialog with cmCancel.
        struct EndOn400 : NotingDialog {
            void handleEvent(TEvent& e) override {
                NotingDialog::handleEvent(e);
                if (e.what == evCommand && e.message.command == 400) {
                    endModal(400);
                    clearEvent(e);
                }
            }
        } d;
        keys({"Mouse 44 12 " + c.button, "Mouse 44 12 0"});
        // Esc is queued only where the click is expected to be dropped. Without it that dialog
        // would never end; in the other cases it would be left over and fail the check for an
        // empty script.
        if (c.result == cmCancel) keys({"Esc"});
        EXPECT_EQ(TProgram::deskTop->execView(&d), c.result) << c.dropping << c.button;
        EXPECT_TRUE(backend_->empty());
    }
}

// ---- windows

class WindowTest : public TvTest {
  protected:
    // Also called by hand inside the tests, to give each case a new application and the same two
    // windows. The order matters: Two is inserted after One and then selected, so it starts in
    // front and active.
    void SetUp() override {
        TvTest::SetUp();
        start();
        one = new TWindow(TRect(2, 2, 30, 10), "One", 1);
        two = new TWindow(TRect(10, 5, 50, 15), "Two", 2);
        TProgram::deskTop->insert(one);
        TProgram::deskTop->insert(two);
        two->select();
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (TView* p : TProgram::deskTop->subviews) {
            // The desktop's background is a subview too; the cast leaves it out, so just the
            // windows are listed, from back to front.
            if (auto* w = dynamic_cast<TWindow*>(p)) out.push_back(w->title);
        }
        return out;
    }
    // The desktop owns both windows. Once a script has closed one, its pointer must not be used;
    // the closing tests go by titles() for that reason.
    TWindow* one = nullptr;
    TWindow* two = nullptr;
};

TEST_F(WindowTest, WindowsMoveGrowZoomCycleAndClose) {
    struct Case {
        std::vector<std::string> keys;
        // In desktop coordinates, one row less than on the screen. Dragging the title from 20,6 to
        // 25,9 moves the window by 5,3, from 10,5 to 15,8. Dragging the corner to screen 45,12
        // makes that cell the last one, so the exclusive edge is 46,12. End and PgDn stop at 80 -
        // 40 = 40 and 23 - 10 = 13.
        TRect two;                       // where Two ends up
        std::vector<std::string> order;  // back to front
    } cases[] = {
        {{}, TRect(10, 5, 50, 15), {"One", "Two"}},
        {{"F6"}, TRect(10, 5, 50, 15), {"Two", "One"}},
        {{"F6", "F6"}, TRect(10, 5, 50, 15), {"One", "Two"}},
        {{"Shift-F6"}, TRect(10, 5, 50, 15), {"Two", "One"}},
        {{"Alt-1"}, TRect(10, 5, 50, 15), {"Two", "One"}},
        {{"F5"}, TRect(0, 0, 80, 23), {"One", "Two"}},
        {{"F5", "F5"}, TRect(10, 5, 50, 15), {"One", "Two"}},
        {{"Ctrl-F5", "Right", "Right", "Down", "Enter"}, TRect(12, 6, 52, 16), {"One", "Two"}},
        {{"Ctrl-F5", "Shift-Right", "Shift-Up", "Enter"}, TRect(10, 5, 51, 14), {"One", "Two"}},
        {{"Ctrl-F5", "Right", "Esc"}, TRect(10, 5, 50, 15), {"One", "Two"}},
        {{"Ctrl-F5", "End", "PgDn", "Enter"}, TRect(40, 13, 80, 23), {"One", "Two"}},  // kept inside
        {{"Mouse 20 6 1", "Mouse 25 9 1", "Mouse 25 9 0"}, TRect(15, 8, 55, 18), {"One", "Two"}},
        {{"Mouse 49 15 1", "Mouse 45 12 1", "Mouse 45 12 0"}, TRect(10, 5, 46, 12), {"One", "Two"}},
        {{"DoubleClick 20 6"}, TRect(0, 0, 80, 23), {"One", "Two"}},
        {{"Click 5 3"}, TRect(10, 5, 50, 15), {"Two", "One"}},  // a click brings One to the front
    };
    for (const Case& c : cases) {
        // Both pointers are set anew here, so the checks below refer to the windows of this case.
        SetUp();
        keys(c.keys);
        keys({"Alt-X"});
        TProgram::application->run();
        EXPECT_EQ(two->getBounds(), c.two) << testing::PrintToString(c.keys);
        EXPECT_EQ(titles(), c.order) << testing::PrintToString(c.keys);
        EXPECT_TRUE(backend_->empty());
    }
}

TEST_F(WindowTest, AltF3OrTheCloseIconClosesTheFrontWindow) {
    for (const auto& script : std::vector<std::vector<std::string>>{
             {"Alt-F3"}, {"Click 12 6"}, {"F6", "Alt-F3", "Alt-F3"}}) {
        SetUp();
        keys(script);
        keys({"Alt-X"});
        TProgram::application->run();
        const std::vector<std::string> want =
            script.size() == 3 ? std::vector<std::string>{} : std::vector<std::string>{"One"};
        EXPECT_EQ(titles(), want) << testing::PrintToString(script);
    }
}

TEST_F(WindowTest, ClosingTheFrontWindowSelectsTheOneBehindIt) {
    auto* three = new TWindow(TRect(20, 8, 60, 18), "Three", 3);
    TProgram::deskTop->insert(three);
    three->select();
    keys({"Alt-F3", "Alt-X"});
    TProgram::application->run();
    EXPECT_EQ(titles(), (std::vector<std::string>{"One", "Two"}));
    // Being last in the list is not enough: the window uncovered must also become the desktop's
    // current view and carry the active state, or keys would have nowhere to go.
    EXPECT_EQ(TProgram::deskTop->current, two);
    EXPECT_TRUE(two->getState(sfActive));
    EXPECT_FALSE(one->getState(sfActive));
}

TEST_F(WindowTest, TheActiveWindowHasADoubleFrameWithIconsAndTheOtherASingleOne) {
    // The bytes are code page 437 line characters. The top edge adds up to Two's width: 5 for the
    // corner and close icon, 12 of line, 5 for the title, 11 of line, and 7 for the number, zoom
    // icon and corner, 40 in all.
    const tvtest::Cells s = now();
    // Two (active) on screen rows 6-15: close icon, title, number, zoom icon.
    EXPECT_EQ(row(s, 6, 10, 40), "\xC9\xCD[\xFE]" + std::string(12, '\xCD') + " Two " + std::string(11, '\xCD') +
                                     "2\xCD[\x18]\xCD\xBB");
    // The lower right corner is single lined even in the active window: it is the handle for
    // resizing, at screen 49,15.
    EXPECT_EQ(row(s, 15, 48, 2), "\xC4\xD9");
    // One (behind) is single lined, without icons.
    EXPECT_EQ(row(s, 3, 2, 10), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4");
    EXPECT_EQ(attr(s, 10, 6), 0x1F);  // active frame
    EXPECT_EQ(attr(s, 2, 3), 0x17);   // passive frame
    // Two ends before column 50, so this cell is just right of it. The shadow starts one row below
    // the window's top, on row 7.
    EXPECT_EQ(attr(s, 50, 7), 0x08);  // Two's shadow
}

TEST_F(WindowTest, ResumeDrawsTheScreenAgainWhole) {
    const tvtest::Cells before = now();
    TProgram::application->suspend();
    // Written straight to the screen, past the views, so they have no record that their cells were
    // overwritten; resume must redraw everything and not only what a view reports as changed.
    screen_->clear(0x07);  // what a child program or a picture left
    screen_->putText(0, 0, "child output", 0x07);
    TProgram::application->resume();
    EXPECT_EQ(backend_->suspends, 1);
    EXPECT_EQ(backend_->resumes, 1);
    tvtest::Cells after;
    for (int r = 0; r < screen::kRows; ++r) {
        // Cells are stored row by row, so the index is row times width plus column.
        for (int c = 0; c < screen::kCols; ++c) after[static_cast<size_t>(r * screen::kCols + c)] = screen_->get(c, r);
    }
    EXPECT_EQ(tvtest::render(after), tvtest::render(before));
}

}  // namespace

namespace {

using namespace tv;
using tvtest::TvTest;

class ProgramTest : public TvTest {};

TEST_F(ProgramTest, APopUpMenuReturnsTheChosenCommandOrZeroOnEsc) {
    start();
    struct Case {
        std::vector<std::string> keys;
        uint16_t result;
    } cases[] = {
        {{"Enter"}, 171},
        {{"Down", "Down", "Enter"}, 174},
        {{"g"}, 174},
        {{"Esc"}, 0},
        {{"Click 70 20"}, 0},  // outside
        {{"Click 12 8"}, 172},
    };
    for (const Case& c : cases) {
        // Here the items are linked through the last constructor argument, each naming its
        // successor, so they show in reading order: two Downs from the first reach 174.
        TMenu menu(*new TMenuItem("~D~isplay Graph Again", 171, kbF7, 41, "F7",
                                  new TMenuItem("~C~hange Min/Max...", 172, kbNoKey, 42, "",
                                                new TMenuItem("~G~rid ON ", 174, kbF4, 46, "F4"))));
        // The empty rectangle gives only the upper left corner; the box takes its size from the
        // items. The null parent makes it a menu of its own, not one opened from a bar.
        TMenuBox box(TRect(10, 5, 10, 5), &menu, nullptr);
        keys(c.keys);
        EXPECT_EQ(TProgram::deskTop->execView(&box), c.result) << testing::PrintToString(c.keys);
        // (A click that closes the box leaves its release for the next run.)
        if (c.keys[0].rfind("Click", 0) != 0) {
            EXPECT_TRUE(backend_->empty()) << testing::PrintToString(c.keys);
        }
    }
    // A box that would stand out of the desktop is moved into it.
    {
        TMenu menu(*new TMenuItem("~D~isplay Graph Again", 171, kbF7, 41, "F7"));
        TMenuBox box(TRect(70, 21, 70, 21), &menu, nullptr);
        keys({"Esc"});
        TProgram::deskTop->execView(&box);
        // The desktop is 80 x 23, so the far edges are pulled back to 80 and 23, and the corner
        // becomes 80 - 27 = 53 and 23 - 3 = 20.
        EXPECT_EQ(box.getBounds(), TRect(53, 20, 80, 23));  // 27 x 3
    }
    // The item text can change between runs.
    TMenu menu(*new TMenuItem("~G~rid ON ", 174, kbF4, 46, "F4"));
    // Set before the box is built, which sizes itself from the texts. "Grid ON " has a trailing
    // space so that it is as long as "Grid OFF" and the box keeps its width.
    menu.items->name = "~G~rid OFF";
    TMenuBox box(TRect(10, 5, 10, 5), &menu, nullptr);
    const size_t before = backend_->shots.size();
    keys({"Esc"});
    TProgram::deskTop->execView(&box);
    EXPECT_EQ(row(backend_->shots[before], 7, 12, 8), "Grid OFF");
}

TEST_F(ProgramTest, TheStatusLineShowsAndTakesTheKeysOfTheDefinitionForTheCurrentHelpContext) {
    struct TwoDefs : TApplication {
        TwoDefs() : TProgInit(&TwoDefs::initStatusLine, &TApplication::initMenuBar, &TApplication::initDeskTop) {}
        static TStatusLine* initStatusLine(TRect r) {
            r.a.y = r.b.y - 1;
            // An item joins the definition last added, so F1 and Alt-X belong to contexts 0 to 9,
            // F2 and Esc to 10 to 19. Both ends of a range count.
            return new TStatusLine(r, *new TStatusDef(0, 9) + *new TStatusItem("~F1~ Help", kbF1, cmHelp) +
                                          *new TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit) +
                                      *new TStatusDef(10, 19) + *new TStatusItem("~F2~ Lookup", kbF2, 204) +
                                          *new TStatusItem("~Esc~ Back", kbEsc, cmCancel));
        }
    };
    start<TwoDefs>();
    // A result of 0 in the table means that the key does nothing: Esc is then queued to end the
    // dialog, and cmCancel is expected. F2 thus has no effect in context 4 but gives 204 in
    // context 12.
    for (const auto& [ctx, text, keysGiven, result] :
         std::vector<std::tuple<uint16_t, std::string, std::string, uint16_t>>{
             {4, " F1 Help  Alt-X Exit ", "F2", 0},
             {12, " F2 Lookup  Esc Back ", "F2", 204},
             {25, std::string(21, ' '), "F1", 0},  // no definition: no items
         }) {
        struct Form : TDialog {
            Form() : TDialog(TRect(10, 3, 50, 12), "Form") {}
            void handleEvent(TEvent& e) override {
                if (e.what == evCommand && e.message.command == 204) {
                    endModal(204);
                    clearEvent(e);
                }
                TDialog::handleEvent(e);
            }
        } d;
        d.helpCtx = ctx;
        const size_t before = backend_->shots.size();
        keys({keysGiven});
        if (result == 0) keys({"Esc"});
        EXPECT_EQ(TProgram::deskTop->execView(&d), result == 0 ? cmCancel : result) << ctx;
        EXPECT_EQ(row(backend_->shots[before], 24, 0, 21), text) << ctx;
    }
}

TEST_F(ProgramTest, AProgramExtendsTheApplicationPaletteForItsOwnViews) {
    struct Tinted : TView {
        Tinted() : TView(TRect(0, 0, 4, 1)) {}
        const TPalette* getPalette() const override {
            // Palette entries count from 1. Colour 2 of this view is its second byte, 0x41 = 65,
            // looked up next in the application's palette, where it is the second byte added after
            // the 63 standard ones.
            static const TPalette p = "\x40\x41";  // the program's entries 64 and 65
            return &p;
        }
        void draw() override { writeChar(0, 0, 'x', 2, size.x); }
    };
    struct PaletteApp : TApplication {
        const TPalette* getPalette() const override {
            // One palette for each value of appPalette, filled on first use. They are static
            // because the caller gets a pointer, which must outlive this call, and separate
            // because the mode can change while the program runs.
            static TPalette own[3];
            TPalette& p = own[appPalette];
            if (p.empty()) p = standardAppPalette(appPalette) + std::string(appPalette == apColor ? "\x37\x3F" : "\x07\x0F");
            return &p;
        }
    };
    auto& app = start<PaletteApp>();
    // The added entries land on 64 and 65 only if the standard palettes have exactly 63; with any
    // other length the view's indices would be off, so the test stops here.
    ASSERT_EQ(standardAppPalette(apColor).size(), 63u);
    ASSERT_EQ(standardAppPalette(apBlackWhite).size(), 63u);
    ASSERT_EQ(standardAppPalette(apMonochrome).size(), 63u);
    auto* t = new Tinted;
    TProgram::deskTop->insert(t);
    EXPECT_EQ(attr(now(), 0, 1), 0x3F);
    // The same view changes from 0x3F to 0x0F without being touched: the mode selects another
    // application palette, and colours are looked up again at each draw.
    app.setScreenMode(smBW80);
    EXPECT_EQ(attr(now(), 0, 1), 0x0F);
    EXPECT_EQ(attr(now(), 10, 10), 0x70);  // the desktop in black and white
    app.setScreenMode(smMono);
    EXPECT_EQ(attr(now(), 10, 10), 0x07);
    app.setScreenMode(0);  // anything else is colour
    EXPECT_EQ(attr(now(), 10, 10), 0x71);
    EXPECT_EQ(screen_->videoMode(), 3);
}

TEST_F(ProgramTest, IdleRunsWhenThereIsNoInput) {
    struct Counting : TApplication {
        void idle() override {
            TApplication::idle();
            ++idles;
        }
        int idles = 0;
    };
    auto& app = start<Counting>();
    // "Idle 3" stands for three turns without input. Three and two make the expected 5, so a turn
    // that delivers a key must not count as idle.
    keys({"Idle 3", "a", "Idle 2", "Alt-X"});
    app.run();
    EXPECT_EQ(app.idles, 5);
}

}  // namespace

namespace {

using namespace tv;
using tvtest::TvTest;

class DrawTest : public TvTest {};

TEST_F(DrawTest, ACentredDialogStandsInTheMiddleOfTheDesktop) {
    start();
    struct Case {
        uint16_t options;
        TPoint origin;
    } cases[] = {
        {ofCentered, {17, 7}}, {ofCenterX, {17, 2}}, {ofCenterY, {2, 7}}, {0, {2, 2}},
    };
    for (const Case& c : cases) {
        TDialog d(TRect(2, 2, 47, 10), "VORTA v3.5");  // 45 x 8
        d.options |= c.options;
        keys({"Esc"});
        // The options take effect when execView inserts the dialog: (80 - 45) / 2 = 17 and (23 -
        // 8) / 2 = 7, both rounded down. An axis whose bit is not set keeps its 2.
        TProgram::deskTop->execView(&d);
        EXPECT_EQ(d.origin, c.origin) << c.options;
    }
}

TEST_F(DrawTest, GrowModesSayWhichEdgesFollowTheOwnersLowerRightCorner) {
    start();
    struct Case {
        uint8_t growMode;
        // The owner grows by 20 and 6. An edge whose bit is set moves by that amount: gfGrowHiX
        // takes the right edge from 20 to 40. With gfGrowRel the edges scale instead: 10 * 60 / 40
        // = 15 and 4 * 18 / 12 = 6.
        TRect after;  // of a view at 10,4-20,8 when its 40 x 12 owner grows to 60 x 18
    } cases[] = {
        {0, TRect(10, 4, 20, 8)},
        {gfGrowHiX, TRect(10, 4, 40, 8)},
        {gfGrowHiX | gfGrowHiY, TRect(10, 4, 40, 14)},
        {gfGrowLoX | gfGrowHiX, TRect(30, 4, 40, 8)},
        {gfGrowAll, TRect(30, 10, 40, 14)},
        {gfGrowAll | gfGrowRel, TRect(15, 6, 30, 12)},
    };
    for (const Case& c : cases) {
        TWindow w(TRect(0, 0, 40, 12), "Grow", wnNoNumber);
        auto* v = new TView(TRect(10, 4, 20, 8));
        v->growMode = c.growMode;
        // The window takes ownership, so the view is not deleted here although the window itself
        // lives on the stack.
        w.insert(v);
        w.locate(TRect(0, 0, 60, 18));
        EXPECT_EQ(v->getBounds(), c.after) << int(c.growMode);
        EXPECT_EQ(w.frame->getBounds(), TRect(0, 0, 60, 18));
    }
}

TEST_F(DrawTest, DrawViewShowsAWindowAtOnceWhileTheProgramWorks) {
    start();
    auto* w = new TWindow(TRect(30, 10, 50, 15), "Progress", wnNoNumber);
    // Without flags there are no close and zoom icons, so the top edge holds only the line and the
    // title.
    w->flags = 0;
    w->options |= ofCentered;
    TProgram::deskTop->insert(w);
    w->drawView();  // no event is taken: the window is shown all the same
    std::string top;
    // Read from the screen itself, without running the event loop, as that is the point of the
    // test: drawView alone has to bring the window there.
    for (int c = 30; c < 50; ++c) top += static_cast<char>(screen_->get(c, 10).ch);
    // Centred: desktop row 9, screen row 10.
    EXPECT_EQ(top, "\xC9\xCD\xCD\xCD\xCD Progress \xCD\xCD\xCD\xCD\xBB");
    // The window was inserted but never closed; destroying it here ends its life before the
    // application goes.
    TObject::destroy(w);
}

}  // namespace
