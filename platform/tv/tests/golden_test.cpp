// Golden screens, characters and attributes: a form, the message boxes, an
// open submenu and a status line.  The files are the project's own
// regression guards (VORTA_UPDATE_GOLDEN=1 writes them again).
#include <memory>
#include <string>

#include "screen/cp437.hpp"
#include "tv_testing.hpp"

namespace {

using namespace tv;
using tvtest::TvTest;

// The golden tests run this small application under scripted keys, render shots from the backend
// and compare them with stored files. Its menu and status line carry fixed commands, some of which
// the tests disable to show the greyed look. makeForm() builds the dialog shown in colour and in
// black and white. The tests call start before building views or queueing keys, and note the
// number of shots first where they need to find a screen later.
class GoldenApp : public TApplication {
  public:
    GoldenApp() : TProgInit(&GoldenApp::initStatusLine, &GoldenApp::initMenuBar, &TApplication::initDeskTop) {}
    static TMenuBar* initMenuBar(TRect r) {
        r.b.y = r.a.y + 1;
        return new TMenuBar(r, *new TSubMenu("~F~ile", kbAltF) +
                                   *new TMenuItem("~O~pen using template", 222, kbNoKey, 5) +
                                   *new TMenuItem("~S~ave current work", 221, kbF7, 7, "F7") +
                                   newLine() +
                                   *new TMenuItem("E~x~it", cmQuit, kbAltX, 8, "Alt-X") +
                               *new TSubMenu("~O~ptions", kbAltO) +
                                   *new TMenuItem("~A~bout", 212, kbNoKey));
    }
    static TStatusLine* initStatusLine(TRect r) {
        // Keeps just the bottom row of the rectangle for the status line.
        r.a.y = r.b.y - 1;
        // The definition covers all help contexts from 0 to 0xFFFF. Its last item has no text, so
        // it shows nothing but still turns F10 into cmMenu.
        return new TStatusLine(r, *new TStatusDef(0, 0xFFFF) +
                                      *new TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit) +
                                      *new TStatusItem("~F7~ Save", kbF7, 221) +
                                      *new TStatusItem("~F2~ Lookup", kbF2, 204) +
                                      *new TStatusItem("~F1~ Help", kbF1, cmHelp) +
                                      *new TStatusItem("", kbF10, cmMenu));
    }
};

// Returns a new dialog that the caller owns. Controls are inserted in Tab order, and each label is
// given the control it belongs to, which must therefore be created before it.
TDialog* makeForm() {
    auto* d = new TDialog(TRect(14, 3, 66, 18), "Planting");
    auto* date = new TInputLine(TRect(18, 2, 30, 3), 8);
    d->insert(new TLabel(TRect(2, 2, 17, 3), "Planting ~d~ate", date));
    d->insert(date);
    date->setText("87122");
    // The list is built from the inside out: the last item ends it with nullptr.
    auto* method = new TRadioButtons(TRect(3, 5, 22, 8), new TSItem("~D~ry seed", new TSItem("~T~ransplants",
                                                                     new TSItem("~N~ursery", nullptr))));
    d->insert(new TLabel(TRect(2, 4, 22, 5), "~M~ethod", method));
    d->insert(method);
    auto* checks = new TCheckBoxes(TRect(25, 5, 48, 7), new TSItem("~I~noculated", new TSItem("~R~idged", nullptr)));
    d->insert(new TLabel(TRect(24, 4, 48, 5), "Field ~w~ork", checks));
    d->insert(checks);
    // A bit mask with bit 0 for the first box, so 2 checks the second one, "Ridged".
    checks->value = 2;
    // The leading \x03 centres the line and is not shown.
    d->insert(new TStaticText(TRect(3, 9, 48, 10), "\x03Use TAB key to skip to next data field"));
    d->insert(new TButton(TRect(12, 11, 24, 13), "O~K~", cmOK, bfDefault));
    d->insert(new TButton(TRect(28, 11, 40, 13), "~C~ancel", cmCancel, bfNormal));
    // Moves the focus to the first control, the date field; the Tab in the form test then reaches
    // the radio buttons.
    d->selectNext(false);
    return d;
}

class GoldenTest : public TvTest {};

TEST_F(GoldenTest, AFormInColourAndInBlackAndWhite) {
    for (const bool bw : {false, true}) {
        start<GoldenApp>();
        if (bw) TProgram::application->setScreenMode(smBW80);
        // execView does not delete the dialog, so the unique_ptr does, at the end of each round.
        std::unique_ptr<TDialog> d(makeForm());
        const size_t before = backend_->shots.size();
        // A shot is taken as each key is awaited: the first before Tab, the second before Esc,
        // which closes the form with cmCancel.
        keys({"Tab", "Esc"});
        EXPECT_EQ(TProgram::deskTop->execView(d.get()), cmCancel);
        // The form as it opened, and with the focus on the radio buttons.
        expectGolden(bw ? "form_bw.txt" : "form_colour.txt",
                     tvtest::render(backend_->shots[before]) + tvtest::render(backend_->shots[before + 1]));
    }
}

TEST_F(GoldenTest, TheMessageBoxes) {
    start<GoldenApp>();
    // The keys reach the buttons in different ways: Enter takes the default, a letter with or
    // without Alt picks a button, and Esc or Alt-F3 cancels even where there is no Cancel button.
    struct Case {
        std::string text;
        uint16_t options;
        std::string keys;
        uint16_t result;
    } cases[] = {
        {"Could not open help file.", mfError | mfOKButton, "Enter", cmOK},
        {"Overwrite current File X? (Y/N)", mfWarning | mfYesButton | mfNoButton, "n", cmNo},
        {"No EXP.LST found, creating a new FILEX.", mfInformation | mfOKButton, "Esc", cmCancel},
        {"Changes not saved, quit EXPEDIT? (Y/N)", mfConfirmation | mfYesNoCancel, "Tab", cmNo},
        {"Quit? (Y/N)", mfConfirmation | mfYesButton | mfNoButton, "Alt-Y", cmYes},
        {"Quit? (Y/N)", mfConfirmation | mfOKCancel, "Alt-F3", cmCancel},
    };
    std::string screens;
    for (const Case& c : cases) {
        const size_t before = backend_->shots.size();
        keys({c.keys});
        // Tab just moves from Yes to No; Enter is needed to press it.
        if (c.keys == "Tab") keys({"Enter"});
        EXPECT_EQ(messageBox(c.text, c.options), c.result) << c.text;
        // "Quit? (Y/N)" has 11 characters, so its two boxes are checked by result alone and stay
        // out of the golden file.
        if (c.text.size() > 12) screens += tvtest::render(backend_->shots[before]);
    }
    // With a format, the message is made first.
    keys({"Esc"});
    const size_t at = backend_->shots.size();
    // In this overload the options come first and a printf format follows. %2d turns 7 into " 7",
    // hence the two spaces after "="; the message then wraps before "found."
    EXPECT_EQ(messageBox(mfError | mfOKButton, "No matching cultivar level = %2d found.", 7), cmCancel);
    EXPECT_EQ(row(backend_->shots[at], 10, 23, 31), "No matching cultivar level =  7");
    EXPECT_EQ(row(backend_->shots[at], 11, 23, 6), "found.");
    expectGolden("message_boxes.txt", screens);
}

TEST_F(GoldenTest, AnOpenSubmenuWithSeparatorKeyTextAndADisabledItem) {
    auto& app = start<GoldenApp>();
    // Disables "Save current work", so the submenu shows an item that cannot be chosen.
    TView::disableCommand(221);
    keys({"Alt-F", "Down", "Esc", "Alt-X"});
    app.run();
    // Shot 0 is the desktop, shot 1 the menu opened by Alt-F, shot 2 the menu after Down.
    expectGolden("submenu.txt", tvtest::render(backend_->shots[2]));
}

TEST_F(GoldenTest, AStatusLineWithADisabledItem) {
    start<GoldenApp>();
    TView::disableCommands({204});
    const tvtest::Cells s = now();
    std::string status = row(s, 24) + "\n";
    for (int c = 0; c < screen::kCols; ++c) {
        static const char hex[] = "0123456789ABCDEF";
        // Two hex digits per cell: the high four bits of the attribute are the background, the low
        // four the foreground, so 0x70 is written as "70".
        status += hex[attr(s, c, 24) >> 4];
        status += hex[attr(s, c, 24) & 15];
    }
    // The first 80 bytes are the row's characters, one byte per column, and are turned into UTF-8.
    // The rest, a line feed and 160 hex digits, is plain ASCII and is added as it is.
    expectGolden("status_line.txt", cp437::utf8(status.substr(0, 80)) + status.substr(80) + "\n");
}

}  // namespace
