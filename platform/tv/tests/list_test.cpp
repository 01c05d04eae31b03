// Scroll bars and list boxes driven by keys and the mouse.
#include <memory>
#include <string>
#include <vector>

#include "tv_testing.hpp"

namespace {

using namespace tv;
using tvtest::TvTest;

// A dialog that notes the items its lists broadcast as chosen.
class ListDialog : public TDialog {
  public:
    using TDialog::TDialog;
    void handleEvent(TEvent& event) override {
        if (event.what == evBroadcast && event.message.command == cmListItemSelected) {
            // The broadcast carries the sending list in infoPtr. Its focus is read at once, since
            // later keys move it, and before TDialog sees the event and can clear it.
            chosen.push_back(static_cast<TListViewer*>(event.message.infoPtr)->focused);
        }
        TDialog::handleEvent(event);
    }
    std::vector<int> chosen;
};

// A list of 40 plots, ten rows high, with its scroll bar and a label, in a
// dialog at column 20, row 5 of the screen: the list's rows are screen
// rows 7-16 and its bar stands in column 56.
struct Fixture {
    // Bare pointers: the caller puts d in a unique_ptr, and list and bar are views inserted in it,
    // usable only while it lives.
    ListDialog* d;
    TListBox* list;
    TScrollBar* bar;
};

Fixture makeList(TUnsortedStringCollection& plots) {
    for (int i = 1; i <= 40; ++i) {
        // Item i has index i - 1, so index 2 is "Plot 03  cowpea"; the collection keeps the order
        // of insertion.
        plots.insert("Plot " + std::string(i < 10 ? "0" : "") + std::to_string(i) + (i % 3 ? "  maize" : "  cowpea"));
    }
    Fixture f{};
    f.d = new ListDialog(TRect(20, 4, 60, 18), "Plots");
    f.bar = new TScrollBar(TRect(36, 2, 37, 12));
    f.d->insert(f.bar);
    f.list = new TListBox(TRect(2, 2, 36, 12), 1, f.bar);
    f.d->insert(new TLabel(TRect(2, 1, 20, 2), "~P~lots", f.list));
    f.d->insert(f.list);
    // The list shows the caller's collection, so the tests declare plots before the dialog's
    // unique_ptr: the dialog then goes first.
    f.list->newList(&plots);
    f.d->insert(new TButton(TRect(2, 12, 14, 14), "O~K~", cmOK, bfDefault));
    return f;
}

class ListTest : public TvTest {};

TEST_F(ListTest, FocusFollowsKeysArrowsPagesAndTheThumb) {
    struct Case {
        std::vector<std::string> keys;
        int focused;
        int top;
    } cases[] = {
        {{"Down", "Down", "Down"}, 3, 0},
        {{"Up"}, 0, 0},
        {{"End"}, 9, 0},
        {{"PgDn"}, 10, 1},
        {{"PgDn", "PgDn", "Home"}, 11, 11},
        {{"Ctrl-PgDn"}, 39, 30},
        {{"Ctrl-PgDn", "Up"}, 38, 30},
        {{"Ctrl-PgDn", "Home"}, 30, 30},
        {{"Ctrl-PgDn", "Down", "Ctrl-PgUp"}, 0, 0},
        {{"Click 56 16"}, 1, 0},                                   // the down arrow
        {{"Click 56 14"}, 9, 0},                                   // a page below the thumb
        {{"Click 30 10"}, 3, 0},                                   // a row of the list
        {{"Mouse 56 8 1", "Mouse 56 12 1", "Mouse 56 12 0"}, 22, 13},  // the thumb dragged
        {{"Mouse 56 8 1", "Mouse 56 24 1", "Mouse 56 24 0"}, 39, 30},
    };
    // The list scrolls just enough to show the focus: two PgDn reach item 20 with 11 at the top,
    // and Home goes to the top row, 11. A click below the thumb moves by 9, PgDn by 10. The
    // thumb's track is rows 8 to 15: row 12 is 4 of its 7 steps, and 4/7 of 39 gives 22. Row 24
    // lies past the track and gives the last item.
    for (const Case& c : cases) {
        start();
        TUnsortedStringCollection plots;
        const Fixture f = makeList(plots);
        std::unique_ptr<TDialog> d(f.d);
        f.list->select();
        keys(c.keys);
        // Ends the modal loop; without it the back end would throw KeysRanOut.
        keys({"Esc"});
        EXPECT_EQ(TProgram::deskTop->execView(d.get()), cmCancel);
        EXPECT_EQ(f.list->focused, c.focused) << c.keys.back();
        EXPECT_EQ(f.list->topItem, c.top) << c.keys.back();
        EXPECT_EQ(f.bar->value, c.focused) << c.keys.back();
    }
}

TEST_F(ListTest, SpaceOrADoubleClickBroadcastsTheItemAndEnterPressesTheDefault) {
    struct Case {
        std::vector<std::string> keys;
        std::vector<int> chosen;
        uint16_t result;
    } cases[] = {
        {{"Down", "Space", "Esc"}, {1}, cmCancel},
        {{"DoubleClick 30 9", "Esc"}, {2}, cmCancel},
        {{"Click 30 9", "Esc"}, {}, cmCancel},
        {{"Down", "Enter"}, {}, cmOK},
        {{"Alt-P", "Down", "Space", "Esc"}, {1}, cmCancel},  // the label focuses its list
    };
    for (const Case& c : cases) {
        start();
        TUnsortedStringCollection plots;
        const Fixture f = makeList(plots);
        std::unique_ptr<TDialog> d(f.d);
        // The label's case does not select the list itself, so that item 1 is reached only if
        // Alt-P brings the focus there.
        if (c.keys.front() == "Alt-P") f.d->at(f.d->indexOf(f.list) + 1)->select();
        else f.list->select();
        keys(c.keys);
        EXPECT_EQ(TProgram::deskTop->execView(d.get()), c.result) << c.keys.front();
        // A single click on row 9 moves the focus to item 2 but broadcasts nothing, and neither
        // does Enter, which goes to the OK button.
        EXPECT_EQ(f.d->chosen, c.chosen) << c.keys.front();
    }
}

TEST_F(ListTest, GoldenListAtTheTopTheMiddleAndTheEnd) {
    start();
    TUnsortedStringCollection plots;
    const Fixture f = makeList(plots);
    std::unique_ptr<TDialog> d(f.d);
    f.list->select();
    const size_t before = backend_->shots.size();
    keys({"PgDn", "PgDn", "Ctrl-PgDn", "Esc"});
    TProgram::deskTop->execView(d.get());
    // The shot taken with the third key shows the effect of two PgDn, the one taken with Esc the
    // effect of Ctrl-PgDn; the state after one PgDn is left out.
    expectGolden("list_box.txt", tvtest::render(backend_->shots[before]) + tvtest::render(backend_->shots[before + 2]) +
                                     tvtest::render(backend_->shots[before + 3]));
}

}  // namespace
