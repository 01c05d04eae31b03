// Dialogs and their controls driven by keys and the mouse.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tv_testing.hpp"

namespace {

using namespace tv;
using tvtest::TvTest;

constexpr uint16_t cmDone = 201;

// A dialog that also ends on cmDone and notes the commands it sees.
class FormDialog : public TDialog {
  public:
    using TDialog::TDialog;
    void handleEvent(TEvent& event) override {
        if (event.what == evCommand) {
            seen.push_back(event.message.command);
            if (event.message.command == cmDone && (state & sfModal)) {
                endModal(cmDone);
                clearEvent(event);
                return;
            }
        }
        TDialog::handleEvent(event);
    }
    std::vector<uint16_t> seen;
};

// A form of the usual kind: a labelled input line, radio buttons, check
// boxes, a default and a plain button.
struct Form {
    FormDialog* d;
    TInputLine* name;
    TRadioButtons* water;
    TCheckBoxes* seen;
    TButton* ok;
    TButton* done;
};

Form makeForm() {
    Form f{};
    f.d = new FormDialog(TRect(10, 3, 60, 17), "Field visit");
    f.name = new TInputLine(TRect(13, 2, 30, 3), 11);
    f.d->insert(new TLabel(TRect(2, 2, 12, 3), "~N~ame", f.name));
    f.d->insert(f.name);
    f.water = new TRadioButtons(TRect(3, 5, 20, 7), new TSItem("~R~ain", new TSItem("~I~rrigated", nullptr)));
    f.d->insert(new TLabel(TRect(2, 4, 20, 5), "Water", f.water));
    f.d->insert(f.water);
    f.seen = new TCheckBoxes(TRect(22, 5, 40, 7), new TSItem("~W~eeds", new TSItem("~P~ests", nullptr)));
    f.d->insert(new TStaticText(TRect(22, 4, 40, 5), "Observed"));
    f.d->insert(f.seen);
    f.d->insert(new TStaticText(TRect(2, 8, 48, 9), "\x03Tab moves, Esc leaves"));
    f.ok = new TButton(TRect(10, 10, 22, 12), "O~K~", cmOK, bfDefault);
    f.done = new TButton(TRect(26, 10, 38, 12), "~D~one", cmDone, bfNormal);
    f.d->insert(f.ok);
    f.d->insert(f.done);
    // As a program's dialogs do: the first control takes the focus.
    f.d->selectNext(false);
    return f;
}

// The name of the control that has the focus.
std::string focused(const Form& f) {
    const TView* c = f.d->current;
    if (c == f.name) return "name";
    if (c == f.water) return "water";
    if (c == f.seen) return "seen";
    if (c == f.ok) return "ok";
    if (c == f.done) return "done";
    return "?";
}

class DialogTest : public TvTest {
  protected:
    // Runs the form with `script`; the command it ended with.
    uint16_t run(const Form& f, const std::vector<std::string>& script) {
        keys(script);
        return TProgram::deskTop->execView(f.d);
    }
};

TEST_F(DialogTest, TabAndShiftTabFollowTheOrderOfInsertionSkippingLabelsAndTexts) {
    start();
    struct Case {
        std::vector<std::string> keys;
        std::string focus;
    } cases[] = {
        {{}, "name"},
        {{"Tab"}, "water"},
        {{"Tab", "Tab"}, "seen"},
        {{"Tab", "Tab", "Tab"}, "ok"},
        {{"Tab", "Tab", "Tab", "Tab"}, "done"},
        {{"Tab", "Tab", "Tab", "Tab", "Tab"}, "name"},
        {{"Shift-Tab"}, "done"},
        {{"Shift-Tab", "Shift-Tab"}, "ok"},
        {{"Tab", "Shift-Tab"}, "name"},
    };
    for (const Case& c : cases) {
        Form f = makeForm();
        std::unique_ptr<TDialog> owner(f.d);
        std::vector<std::string> script = c.keys;
        script.push_back("Esc");
        std::string at;
        // The focus as it was when Esc came.
        struct Probe : TView {
            Probe(Form& form, std::string& out) : TView(TRect(0, 0, 0, 0)), f(form), o(out) {
                options |= ofPreProcess;
            }
            void handleEvent(TEvent& e) override {
                if (e.what == evKeyDown && e.keyDown.keyCode == kbEsc) o = focused(f);
            }
            Form& f;
            std::string& o;
        };
        f.d->insert(new Probe(f, at));
        EXPECT_EQ(run(f, script), cmCancel);
        EXPECT_EQ(at, c.focus) << testing::PrintToString(c.keys);
    }
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonOrTheFocusedOne) {
    start();
    struct Case {
        std::vector<std::string> keys;
        uint16_t result;
    } cases[] = {
        {{"text:Ana", "Enter"}, cmOK},               // from the input line
        {{"Tab", "Enter"}, cmOK},                    // from the radio buttons
        {{"Tab", "Tab", "Tab", "Tab", "Enter"}, cmDone},  // a focused plain button takes over
        {{"Tab", "Tab", "Tab", "Tab", "Space"}, cmDone},
        {{"Tab", "Tab", "Tab", "Space"}, cmOK},
        {{"Click 13 6", "text:x", "Enter"}, cmOK},  // a click on a label focuses its line
        {{"Tab", "Tab", "Tab", "Tab", "Tab", "Enter"}, cmOK},  // and gives it back
        {{"Esc"}, cmCancel},
        {{"text:Ana", "Esc"}, cmCancel},
        {{"Alt-F3"}, cmCancel},  // closing the dialog cancels it
    };
    for (const Case& c : cases) {
        Form f = makeForm();
        std::unique_ptr<TDialog> owner(f.d);
        EXPECT_EQ(run(f, c.keys), c.result) << testing::PrintToString(c.keys);
        EXPECT_TRUE(backend_->empty());
    }
}

TEST_F(DialogTest, AltLettersWorkEverywhereBareLettersUnlessTheInputLineTakesThem) {
    start();
    struct Case {
        std::vector<std::string> keys;
        uint16_t result;
        std::string name;
        uint32_t water, seen;
    } cases[] = {
        {{"k", "Esc"}, cmCancel, "k", 0, 0},           // typed into the name
        {{"Alt-K"}, cmOK, "", 0, 0},                   // the OK button from the input line
        {{"Tab", "k"}, cmOK, "", 0, 0},                // bare letter once the line has no focus
        {{"Tab", "d"}, cmDone, "", 0, 0},
        {{"Alt-D"}, cmDone, "", 0, 0},
        {{"Tab", "Alt-N", "z", "Esc"}, cmCancel, "z", 0, 0},  // the label focuses its line
        {{"Alt-I", "Esc"}, cmCancel, "", 1, 0},        // a radio button by its letter
        {{"i", "Esc"}, cmCancel, "i", 0, 0},           // ... but not a bare one in the line
        {{"Tab", "i", "Esc"}, cmCancel, "", 1, 0},
        {{"Tab", "p", "w", "Esc"}, cmCancel, "", 0, 3},  // check boxes from another control
        {{"Alt-P", "Alt-P", "Esc"}, cmCancel, "", 0, 0},
    };
    for (const Case& c : cases) {
        Form f = makeForm();
        std::unique_ptr<TDialog> owner(f.d);
        EXPECT_EQ(run(f, c.keys), c.result) << testing::PrintToString(c.keys);
        EXPECT_EQ(f.name->data, c.name) << testing::PrintToString(c.keys);
        EXPECT_EQ(f.water->value, c.water) << testing::PrintToString(c.keys);
        EXPECT_EQ(f.seen->value, c.seen) << testing::PrintToString(c.keys);
    }
}

TEST_F(DialogTest, RadioButtonsHoldAnIndexAndCheckBoxesABitMask) {
    start();
    struct Case {
        std::vector<std::string> keys;
        uint32_t water, seen;
    } cases[] = {
        {{"Tab", "Down"}, 1, 0},
        {{"Tab", "Down", "Down"}, 0, 0},  // wraps round
        {{"Tab", "Up"}, 1, 0},
        {{"Tab", "Space"}, 0, 0},
        {{"Tab", "Tab", "Space"}, 0, 1},
        {{"Tab", "Tab", "Down", "Space"}, 0, 2},
        {{"Tab", "Tab", "Space", "Down", "Space"}, 0, 3},
        {{"Tab", "Tab", "Space", "Space"}, 0, 0},
        {{"Click 17 10"}, 1, 0},  // "Irrigated": dialog at 10,4 on the screen, item row 6
        {{"Click 34 9", "Click 34 10"}, 0, 3},
    };
    for (const Case& c : cases) {
        Form f = makeForm();
        std::unique_ptr<TDialog> owner(f.d);
        std::vector<std::string> script = c.keys;
        script.push_back("Esc");
        EXPECT_EQ(run(f, script), cmCancel);
        EXPECT_EQ(f.water->value, c.water) << testing::PrintToString(c.keys);
        EXPECT_EQ(f.seen->value, c.seen) << testing::PrintToString(c.keys);
    }
    // The values as a dialog's data record: text, index, mask.
    Form f = makeForm();
    std::unique_ptr<TDialog> owner(f.d);
    // The record: 11 bytes of text, then two 16-bit values.
    char rec[15] = "Plot 4";
    const uint16_t in[2] = {1, 2};
    std::memcpy(rec + 11, in, sizeof in);
    ASSERT_EQ(f.d->dataSize(), sizeof rec);
    f.d->setData(rec);
    EXPECT_EQ(f.name->data, "Plot 4");
    EXPECT_EQ(f.water->value, 1u);
    EXPECT_EQ(f.seen->value, 2u);
    keys({"text:B", "Tab", "Up", "Tab", "Space", "Esc"});
    TProgram::deskTop->execView(f.d);
    char out[15];
    f.d->getData(out);
    EXPECT_STREQ(out, "B");
    uint16_t values[2];
    std::memcpy(values, out + 11, sizeof values);
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[1], 3);
}

TEST_F(DialogTest, AnInputLineHoldsOneLessThanItsSizeAndSelectsAllOnFocus) {
    start();
    struct Case {
        std::string before;
        std::vector<std::string> keys;
        std::string after;
    } cases[] = {
        {"", {"text:abcdefghijkl"}, "abcdefghij"},  // made for 11, holds 10
        {"old", {"text:new"}, "new"},              // the focus selected it all
        {"old", {"Left", "X"}, "olXd"},
        {"old", {"End", "text:er"}, "older"},
        {"old", {"Home", "Del"}, "ld"},
        {"old", {"Backspace"}, ""},                // the selection goes
        {"old", {"End", "Backspace", "Backspace"}, "o"},
        {"old", {"Home", "Ins", "text:ne"}, "ned"},  // overwriting
        {"abcdefghij", {"Home", "Z"}, "abcdefghij"},  // full: nothing more goes in
        {"abcdefghij", {"End", "Z"}, "abcdefghij"},
        {"abcdefghij", {"Home", "Ins", "Z"}, "Zbcdefghij"},  // but it can be overwritten
        {"old", {"Tab", "Shift-Tab", "text:x"}, "x"},  // coming back selects again
    };
    for (const Case& c : cases) {
        Form f = makeForm();
        std::unique_ptr<TDialog> owner(f.d);
        f.name->setText(c.before);
        f.name->selectAll(true);
        std::vector<std::string> script = c.keys;
        script.push_back("Esc");
        EXPECT_EQ(run(f, script), cmCancel);
        EXPECT_EQ(f.name->data, c.after) << c.before << " " << testing::PrintToString(c.keys);
    }
}

TEST_F(DialogTest, ALongTextScrollsInItsLineWithArrowsAndTheCursorFollows) {
    start();
    Form f = makeForm();
    std::unique_ptr<TDialog> owner(f.d);
    // The line is 17 wide at column 23 of the screen, row 6: 15 characters show.
    keys({"text:0123456789", "Home", "Right", "Esc"});
    run(f, {});
    ASSERT_GE(backend_->shots.size(), 12u);
    const tvtest::Cells full = backend_->shots[10];  // after ten characters, before Home
    EXPECT_EQ(row(full, 6, 23, 17), " 0123456789      ");
    // With a narrower line the text scrolls.
    Form g = makeForm();
    std::unique_ptr<TDialog> owner2(g.d);
    g.name->setBounds(TRect(13, 2, 19, 3));  // 4 characters show
    keys({"text:abcdefg", "Home", "Esc"});
    run(g, {});
    const size_t n = backend_->shots.size();
    const tvtest::Cells typed = backend_->shots[n - 2];  // before Home
    EXPECT_EQ(row(typed, 6, 23, 6), "\x11" "defg ");
    const tvtest::Cells home = backend_->shots[n - 1];  // before Esc
    EXPECT_EQ(row(home, 6, 23, 6), " abcd\x10");
}

TEST_F(DialogTest, TheFocusedLineShowsTheCursorAndTheButtonsReactToTheMouse) {
    start();
    struct Case {
        std::vector<std::string> keys;
        uint16_t result;
    } cases[] = {
        {{"Click 24 14"}, cmOK},               // on the OK button (dialog at 10,4)
        {{"Click 40 14"}, cmDone},
        {{"Mouse 24 14 1", "Mouse 50 14 1", "Mouse 50 14 0", "Esc"}, cmCancel},  // let go elsewhere
        {{"Click 24 15", "Esc"}, cmCancel},    // the shadow row is no button
    };
    for (const Case& c : cases) {
        Form f = makeForm();
        std::unique_ptr<TDialog> owner(f.d);
        EXPECT_EQ(run(f, c.keys), c.result) << testing::PrintToString(c.keys);
    }
    Form f = makeForm();
    std::unique_ptr<TDialog> owner(f.d);
    run(f, {"text:ab", "Esc"});
    EXPECT_EQ(backend_->cursor, (TPoint{10 + 13 + 3, 4 + 2}));
    EXPECT_EQ(backend_->cursorShape, screen::CursorShape::Underline);
}

// A modal view of its own that ends itself with a command of its choice.
class Chooser : public TGroup {
  public:
    explicit Chooser(const TRect& r) : TGroup(r) {}
    void handleEvent(TEvent& e) override {
        TGroup::handleEvent(e);
        if (e.what == evKeyDown && e.keyDown.charCode() >= '1' && e.keyDown.charCode() <= '9') {
            endModal(static_cast<uint16_t>(700 + e.keyDown.charCode() - '0'));
            clearEvent(e);
        }
        if (e.what == evKeyDown && e.keyDown.charCode() == 'n') {
            // A dialog inside: its end does not end this view.
            Form f = makeForm();
            std::unique_ptr<TDialog> keep(f.d);
            inner = TProgram::deskTop->execView(f.d);
            clearEvent(e);
        }
    }
    uint16_t inner = 0;
};

TEST_F(DialogTest, ExecViewReturnsTheCommandOfEndModal) {
    start();
    for (const auto& [script, result, inner] :
         std::vector<std::tuple<std::vector<std::string>, uint16_t, uint16_t>>{
             {{"7"}, 707, 0},
             {{"a", "b", "3"}, 703, 0},
             {{"n", "Esc", "2"}, 702, cmCancel},
             {{"n", "Alt-K", "9"}, 709, cmOK},
         }) {
        Chooser c(TRect(0, 0, 10, 5));
        keys(script);
        EXPECT_EQ(TProgram::deskTop->execView(&c), result);
        EXPECT_EQ(c.inner, inner);
        EXPECT_EQ(c.owner, nullptr);  // taken out again
        EXPECT_EQ(TView::TopView(), TProgram::application);
    }
}

}  // namespace

namespace {

using namespace tv;
using tvtest::TvTest;

class ControlTest : public TvTest {};

TEST_F(ControlTest, StaticTextBreaksAtLineEndsCentresAfterCharacterThreeAndWrapsAtBlanks) {
    start();
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> rows;
    } cases[] = {
        {"FILEX Creation\nProgram", 20, {"FILEX Creation      ", "Program             ", "                    "}},
        {"\x03" "FILEX Creation\n\x03Program", 20, {"   FILEX Creation   ", "      Program       ", "                    "}},
        {"\x03" "centred and wrapped text", 12, {"centred and ", "wrapped text", "            "}},
        {"Unable to edit plot information", 14, {"Unable to edit", "plot          ", "information   "}},
        {"a\r\nb", 4, {"a   ", "b   ", "    "}},
        {"Notenoughmemoryatall", 8, {"Notenoug", "hmemorya", "tall    "}},  // a word longer than the line
    };
    for (const Case& c : cases) {
        auto* d = new TDialog(TRect(0, 0, c.width + 4, 7), "");
        std::unique_ptr<TDialog> keep(d);
        d->insert(new TStaticText(TRect(2, 2, 2 + c.width, 5), c.text));
        TProgram::deskTop->insert(d);
        const tvtest::Cells s = now();
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(row(s, 1 + 2 + r, 2, c.width), c.rows[static_cast<size_t>(r)]) << c.text << " row " << r;
        }
        TProgram::deskTop->remove(d);
    }
}

TEST_F(ControlTest, ADisabledCommandGreysItsButtonWhichThenCannotBePressed) {
    start();
    for (const bool enabled : {true, false}) {
        TView::enableCommand(202);
        if (!enabled) TView::disableCommand(202);
        auto* d = new TDialog(TRect(10, 3, 50, 12), "Level");
        std::unique_ptr<TDialog> keep(d);
        d->insert(new TButton(TRect(3, 2, 15, 4), "~R~emove", 202, bfNormal));
        d->insert(new TButton(TRect(20, 2, 32, 4), "~C~ancel", cmCancel, bfNormal));
        d->selectNext(false);
        struct EndOnRemove : TView {
            EndOnRemove() : TView(TRect(0, 0, 0, 0)) { options |= ofPostProcess; }
            void handleEvent(TEvent& e) override {
                if (e.what == evCommand && e.message.command == 202) endModal(202);
            }
        };
        d->insert(new EndOnRemove);
        const size_t before = backend_->shots.size();
        keys({"Alt-R"});
        if (!enabled) keys({"Click 15 6", "r", "Esc"});
        EXPECT_EQ(TProgram::deskTop->execView(d), enabled ? 202 : cmCancel) << enabled;
        const tvtest::Cells s = backend_->shots[before];
        // "Remove" on row 6 from column 15: focused, or grey when disabled
        // (the focus is then on Cancel).
        EXPECT_EQ(row(s, 6, 15, 6), "Remove");
        EXPECT_EQ(attr(s, 16, 6), enabled ? 0x2F : 0x78) << enabled;
    }
}

TEST_F(ControlTest, AViewThatIsNotValidEndsNoModalRunAndValidViewDropsIt) {
    struct Picky : TDialog {
        Picky() : TDialog(TRect(10, 3, 50, 12), "Picky") {
            insert(new TButton(TRect(3, 2, 15, 4), "O~K~", cmOK, bfDefault));
        }
        bool valid(uint16_t command) override {
            ++asked;
            return command != cmOK || allowed;
        }
        bool allowed = false;
        int asked = 0;
    };
    struct App : TApplication {
        void outOfMemory() override { ++oom; }
        int oom = 0;
    };
    auto& app = start<App>();
    Picky p;
    // OK is refused until the dialog allows it; Esc (cmCancel) is not asked about here.
    keys({"Enter", "Enter", "Esc"});
    EXPECT_EQ(TProgram::deskTop->execView(&p), cmCancel);
    EXPECT_GE(p.asked, 2);

    EXPECT_EQ(app.validView(nullptr), nullptr);
    EXPECT_EQ(app.oom, 1);
    auto* refused = new Picky;
    refused->allowed = false;
    struct NeverValid : TView {
        NeverValid() : TView(TRect(0, 0, 1, 1)) {}
        bool valid(uint16_t) override { return false; }
    };
    EXPECT_EQ(app.validView(new NeverValid), nullptr);
    EXPECT_EQ(app.validView(refused), refused);  // cmValid is not cmOK
    delete refused;
}

}  // namespace
