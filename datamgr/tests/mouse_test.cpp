// The mouse functions over a fake driver, and the display adapter class.
#include <deque>

#include "datamgr/datamgr.hpp"
#include "vorta/keyscreen.hpp"

namespace {

using datamgr::Adapter;
using datamgr::Call;
using datamgr::DriverState;
using datamgr::Result;

// A driver that counts its calls and plays back a list of states; the last
// state stays.
struct FakeDriver : datamgr::MouseDriver {
    // Cleared by a test to act as a vector that points at an IRET: a driver object exists, but its
    // presence test answers no.
    bool present = true;
    int presenceTests = 0, shows = 0, hides = 0, polls = 0;
    // Must hold at least one state, because state() reads the front without a check. It starts
    // with one default state, and the tests assign non-empty lists.
    std::deque<DriverState> states{DriverState{}};
    bool installed() override {
        ++presenceTests;
        return present;
    }
    void show() override { ++shows; }
    void hide() override { ++hides; }
    // Pops only while more than one state is left, so {1, 3} is read as 1, 3, 3 and so on. The
    // poll count therefore may exceed the length of the list.
    DriverState state() override {
        ++polls;
        const DriverState s = states.front();
        if (states.size() > 1) states.pop_front();
        return s;
    }
};

struct FakeVideo : datamgr::VideoBios {
    // The default code 0x08 makes the adapter a VGA. With nullopt the classification falls back on
    // the EGA answer, the video mode and the CRT probe.
    std::optional<int> combination = 0x08;
    bool ega = false;
    int mode = 3;
    bool crt = false;
    int columns = 80;
    std::optional<int> displayCombination() override { return combination; }
    bool egaInformation() override { return ega; }
    int videoMode() override { return mode; }
    bool crtProbe() override { return crt; }
    int textColumns() override { return columns; }
};

// The library owns both fakes; the raw pointers only borrow them so that a test can set answers
// and read counts. They go stale when lib.mouse or lib.video is replaced or reset.
struct ManagerMouse : testing::Test {
    vortatest::KeyScreen ks;
    datamgr::Library lib{*ks.screen};
    FakeDriver* driver = nullptr;
    FakeVideo* video = nullptr;
    // Tests also call this in mid-body to begin another run. It puts in new fakes, so counts start
    // from zero and settings made on the earlier ones are lost. Each pointer is taken before the
    // move, which empties the unique_ptr.
    void SetUp() override {
        auto d = std::make_unique<FakeDriver>();
        driver = d.get();
        lib.mouse = std::move(d);
        auto v = std::make_unique<FakeVideo>();
        video = v.get();
        lib.video = std::move(v);
        // A fresh run: the records at their start values.
        lib.presenceKnown = lib.mousePresent = lib.cursorShown = lib.adapterKnown = false;
        lib.cellWidth = 8;
    }
    // Calls a function by its name, as a script would; value() throws, and so fails the test, when
    // the call yields nothing.
    Result run(std::string_view name, std::initializer_list<datamgr::Param> params = {}) {
        return datamgr::call(lib, name, Call(params)).value();
    }
    // Puts the mouse at a pixel position, not a cell: at(80, 40) is column 10, row 5 with 8-pixel
    // cells. As the list's single state, it answers every later poll.
    void at(int x, int y, int buttons = 0) { driver->states = {DriverState{buttons, x, y}}; }
};

datamgr::Param num(int v) {
    return static_cast<int16_t>(v);
}

// Covers both forms of a missing mouse: no driver object at all, and one that denies being
// installed.
TEST_F(ManagerMouse, WithoutADriverEveryFunctionGivesItsNoMouseResult) {
    for (const bool nullVector : {true, false}) {
        SetUp();
        if (nullVector) {
            // This destroys the fake, so `driver` dangles for the rest of this pass; the counter
            // checks below are skipped for that reason.
            lib.mouse.reset();  // vector 33h null
        } else {
            driver->present = false;  // pointing at an IRET
            // A state that would give other results if it were read: column 10, inside the region,
            // button 1 down. M_WAIT for mask 1 would then never end, as this state stays.
            at(80, 40, 1);
        }
        EXPECT_EQ(run("M_COL"), Result{int32_t{-1}});
        EXPECT_EQ(run("M_REGION", {num(0), num(0), num(24), num(79)}), Result{false});
        EXPECT_EQ(run("_ISBUTTON", {num(1)}), Result{false});
        EXPECT_EQ(run("M_CSRON"), Result{false});
        EXPECT_EQ(run("M_CSROFF"), Result{false});
        EXPECT_EQ(run("M_WAIT", {num(1)}), Result{datamgr::Nil{}});  // returns at once
        if (!nullVector) {
            EXPECT_EQ(driver->polls + driver->shows + driver->hides, 0);
            EXPECT_EQ(driver->presenceTests, 1);  // asked once a run
        }
    }
}

// A repeated M_CSRON or M_CSROFF still gives true but doesn't reach the driver. Five calls thus
// make two shows and one hide, and share a single presence test.
TEST_F(ManagerMouse, CursorIsShownAndHiddenOnceByItsRecord) {
    EXPECT_EQ(run("M_CSRON"), Result{true});
    EXPECT_EQ(run("M_CSRON"), Result{true});
    EXPECT_EQ(driver->shows, 1);
    EXPECT_EQ(run("M_CSROFF"), Result{true});
    EXPECT_EQ(run("M_CSROFF"), Result{true});
    EXPECT_EQ(driver->hides, 1);
    EXPECT_EQ(run("M_CSRON"), Result{true});
    EXPECT_EQ(driver->shows, 2);
    EXPECT_EQ(driver->presenceTests, 1);
}

// The division drops the remainder: pixel 167 with 8-pixel cells is column 20, as is 160. With
// 16-pixel cells, 160 is column 10.
TEST_F(ManagerMouse, ColumnIsThePixelDividedByTheCellWidth) {
    struct Case {
        std::optional<int> combination;
        int columns, x, col;
    };
    const Case cases[] = {
        {0x08, 40, 160, 10}, {0x08, 80, 160, 20}, {0x08, 80, 167, 20},
        {0x01, 40, 160, 20},  // MDA keeps 8 pixels
        {0x04, 40, 160, 10},  // EGA
    };
    for (const Case& c : cases) {
        // Needed for each case, since the adapter is classed once per run and the first case's
        // cell width would otherwise hold for the others.
        SetUp();
        video->combination = c.combination;
        video->columns = c.columns;
        at(c.x, 0);
        EXPECT_EQ(run("M_COL"), Result{int32_t{c.col}}) << c.x << " in " << c.columns;
    }
}

// The bounds are passed as top row, left column, bottom row, right column. A region of the single
// cell at row 5, column 10 must accept that cell and refuse its four neighbours.
TEST_F(ManagerMouse, RegionBoundsAreInclusive) {
    struct Case {
        int col, row;
        bool inside;
    };
    const Case cases[] = {{10, 5, true}, {11, 5, false}, {9, 5, false}, {10, 4, false},
                          {10, 6, false}};
    for (const Case& c : cases) {
        // The last pixel of the cell: column 10 gives 87 and row 5 gives 47, which must still
        // divide down to 10 and 5.
        at(c.col * 8 + 7, c.row * 8 + 7);
        EXPECT_EQ(run("M_REGION", {num(5), num(10), num(5), num(10)}), Result{c.inside})
            << c.col << "," << c.row;
    }
    // Row 12 lies in 2 to 20 and column 30 in 20 to 40. Taking the two axes the wrong way round
    // would fail, as 30 is outside 2 to 20.
    at(8 * 30, 8 * 12);
    EXPECT_EQ(run("M_REGION", {num(2), num(20), num(20), num(40)}), Result{true});
}

// The whole state is compared, not single bits: state 3 holds bit 1 but fails mask 1. Mask 0 asks
// that no button is down.
TEST_F(ManagerMouse, ButtonStateMustMatchTheMaskExactly) {
    struct Case {
        int state, mask;
        bool match;
    };
    const Case cases[] = {{3, 1, false}, {1, 1, true}, {0, 1, false}, {3, 3, true},
                          {2, 2, true},  {4, 4, true}, {0, 0, true}};
    for (const Case& c : cases) {
        at(0, 0, c.state);
        EXPECT_EQ(run("_ISBUTTON", {num(c.mask)}), Result{c.match}) << c.state << "/" << c.mask;
    }
}

TEST_F(ManagerMouse, WaitReturnsWhenTheButtonStateChanges) {
    driver->states = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}};
    EXPECT_EQ(run("M_WAIT", {num(1)}), Result{datamgr::Nil{}});
    // Three polls find the state equal to the mask and the fourth finds 0, which ends the wait.
    EXPECT_EQ(driver->polls, 4);
    // Left and right held is no longer the left button alone.
    driver->polls = 0;
    driver->states = {{1, 0, 0}, {3, 0, 0}};
    run("M_WAIT", {num(1)});
    EXPECT_EQ(driver->polls, 2);
}

// Uses a library as constructed, with neither fake put in, so its own driver and video answers are
// under test.
TEST_F(ManagerMouse, DefaultDriverFollowsTheScreensMouse) {
    datamgr::Library plain{*ks.screen};  // the screen has no mouse here
    EXPECT_EQ(datamgr::call(plain, "M_COL", Call{}).value(), Result{int32_t{-1}});
    EXPECT_EQ(datamgr::call(plain, "M_CSRON", Call{}).value(), Result{false});
    EXPECT_EQ(plain.adapter, Adapter::VGA);
    EXPECT_EQ(plain.cellWidth, 8);
}

TEST(AdapterClass, FollowsTheBiosAnswers) {
    struct Case {
        std::optional<int> combination;
        bool ega;
        int mode;
        bool crt;
        int columns;
        Adapter adapter;
        int cellWidth;
    };
    // A display combination code decides alone, even an unknown one. Without a code the order is
    // EGA information, then mode 7 for MDA, then the CRT probe for CGA, so a row with all three
    // set is EGA. At 40 columns the cell is 16 pixels wide, except on MDA and CGA, which keep 8.
    const Case cases[] = {
        {0x01, false, 3, false, 40, Adapter::MDA, 8},
        {0x02, false, 3, false, 40, Adapter::CGA, 8},
        {0x04, false, 3, false, 80, Adapter::EGA, 8},
        {0x04, false, 3, false, 40, Adapter::EGA, 16},
        {0x07, false, 3, false, 80, Adapter::VGA, 8},
        {0x08, false, 3, false, 40, Adapter::VGA, 16},
        {0x08, false, 3, false, 80, Adapter::VGA, 8},
        {0x0B, false, 3, false, 40, Adapter::MCGA, 16},
        {0x06, false, 3, false, 80, Adapter::PGA, 8},
        {0x05, true, 7, true, 40, Adapter::Undetermined, 16},  // an unknown code decides
        {std::nullopt, true, 7, true, 40, Adapter::EGA, 16},
        {std::nullopt, false, 7, true, 40, Adapter::MDA, 8},
        {std::nullopt, false, 3, true, 40, Adapter::CGA, 8},
        {std::nullopt, false, 3, false, 40, Adapter::Undetermined, 16},
        {std::nullopt, false, 3, false, 80, Adapter::Undetermined, 8},
    };
    for (const Case& c : cases) {
        FakeVideo v;
        v.combination = c.combination;
        v.ega = c.ega;
        v.mode = c.mode;
        v.crt = c.crt;
        v.columns = c.columns;
        const datamgr::AdapterInfo info = datamgr::classifyAdapter(v);
        EXPECT_EQ(info.adapter, c.adapter) << c.combination.value_or(-1) << " " << c.columns;
        EXPECT_EQ(info.cellWidth, c.cellWidth) << c.combination.value_or(-1) << " " << c.columns;
    }
}

}  // namespace

namespace {

// Had the second call classed the adapter again, 80 columns would give 8-pixel cells and column 20
// instead of 10.
TEST_F(ManagerMouse, AdapterIsClassedOncePerRun) {
    video->columns = 40;
    at(160, 0);
    EXPECT_EQ(run("M_COL"), Result{int32_t{10}});
    video->columns = 80;  // a later mode change does not reclass
    EXPECT_EQ(run("M_COL"), Result{int32_t{10}});
    EXPECT_EQ(lib.adapter, Adapter::VGA);
}

}  // namespace

namespace {

// A screen whose back end has a mouse and reports the states it is given.
struct MouseBackend : vortatest::KeyListBackend {
    std::deque<screen::MouseInput> moves;
    // Queued mouse inputs go out before any key of the base class's list, whether or not the
    // caller is willing to wait.
    std::optional<screen::Input> next(bool wait) override {
        if (!moves.empty()) {
            const screen::MouseInput m = moves.front();
            moves.pop_front();
            return m;
        }
        return KeyListBackend::next(wait);
    }
    bool mousePresent() const override { return true; }
};

TEST(ScreenMouse, ReportsTheScreensCellsInPixels) {
    auto b = std::make_unique<MouseBackend>();
    // Kept because the screen takes over the back end; the pointer is good as long as `s` lives.
    MouseBackend* backend = b.get();
    screen::Screen s(std::move(b));
    datamgr::Library lib(s);
    const auto run = [&](std::string_view name, std::initializer_list<datamgr::Param> p = {}) {
        return datamgr::call(lib, name, datamgr::Call(p)).value();
    };
    // One input serves the next three queries: the screen's mouse state stays until another input
    // arrives. Column 33 must come back as 33 after the trip through pixels.
    backend->moves.push_back(screen::MouseInput{33, 7, 1, 0});
    EXPECT_EQ(run("M_COL"), Result{int32_t{33}});
    const auto n = [](int v) { return datamgr::Param{static_cast<int16_t>(v)}; };
    EXPECT_EQ(run("M_REGION", {n(7), n(33), n(7), n(33)}), Result{true});
    EXPECT_EQ(run("_ISBUTTON", {n(1)}), Result{true});
    EXPECT_EQ(run("M_CSRON"), Result{true});
    EXPECT_TRUE(s.mouseShown());
    EXPECT_EQ(run("M_CSROFF"), Result{true});
    EXPECT_FALSE(s.mouseShown());
    backend->moves.push_back(screen::MouseInput{33, 7, 0, 0.1});
    run("M_WAIT", {n(1)});  // the release ends the wait
    EXPECT_EQ(run("_ISBUTTON", {n(0)}), Result{true});
}

}  // namespace
