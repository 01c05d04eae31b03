// The calling convention, the keyboard-buffer stuffing and RJUST.
#include "datamgr/datamgr.hpp"
#include "vorta/keyscreen.hpp"

namespace {

using datamgr::Call;
using datamgr::Param;
using datamgr::Result;

// The tests call functions through the name table and check either the returned Result or, for
// __NSTUFF, the keys then waiting on the screen that the library shares with this fixture. The
// KeyScreen base is constructed before lib, which needs its screen. An unknown name is reported as
// a test failure and run goes on with a default Result, so callers need no check of their own.
// Tables build a new Lib for each case, so no key is left over from the one before.
struct Lib : vortatest::KeyScreen {
    datamgr::Library lib{*screen};
    Result run(std::string_view name, std::initializer_list<Param> params) {
        const auto r = datamgr::call(lib, name, Call(params));
        EXPECT_TRUE(r.has_value()) << name;
        return r.value_or(Result{});
    }
};

// The cast selects the 16-bit integer kind of Param; values must fit in int16_t.
Param num(int v) {
    return static_cast<int16_t>(v);
}

TEST(CallingConvention, ParametersOfTheOtherKindAreZeroOrEmpty) {
    // Parameters count from 1, so index 0 and index 3 both lie outside this call and read as empty
    // or zero.
    const Call c{std::string("AB"), num(7)};
    EXPECT_EQ(c.count(), 2);
    EXPECT_EQ(c.text(1), "AB");
    EXPECT_EQ(c.textLength(1), 2);
    EXPECT_EQ(c.integer(1), 0);
    EXPECT_EQ(c.integer(2), 7);
    EXPECT_EQ(c.text(2), "");
    EXPECT_EQ(c.integer(3), 0);  // beyond the count
    EXPECT_EQ(c.text(0), "");
}

TEST(CallingConvention, EveryFunctionIsFoundByItsName) {
    Lib t;
    for (const char* name : {"__NSTUFF", "RJUST", "M_CSRON", "M_CSROFF", "M_COL", "M_REGION",
                             "_ISBUTTON", "M_WAIT", "CURDIR", "FCREATE", "FCLOSE", "FERASE",
                             "FWRITELINE", "ISPRINTER", "FERROR"}) {
        EXPECT_TRUE(datamgr::functions().count(name)) << name;
    }
    // Together with the loop this pins the table exactly: a function added to the library must be
    // added to the list and the count. Lookup is by exact spelling, so the missing underscores and
    // the lower case below both fail.
    EXPECT_EQ(datamgr::functions().size(), 15u);
    EXPECT_FALSE(datamgr::call(t.lib, "NSTUFF", Call{}).has_value());
    EXPECT_FALSE(datamgr::call(t.lib, "rjust", Call{}).has_value());
}

TEST(Nstuff, PutsTheTranslatedKeystrokeIntoTheBuffer) {
    struct Case {
        int code;
        uint8_t scan, ch;
    };
    // From 256 to 511 the scan code is the code less 256: 272 gives 10h, 387 gives 83h and 511
    // gives FFh, each with character 0. Below 256 a listed code turns into a scan code and an
    // unlisted one stays a character, as 65 does.
    const Case cases[] = {
        {13, 0x00, 13},    // Enter: the character
        {-1, 0x3C, 0},     // F2
        {-9, 0x44, 0},     // F10
        {272, 0x10, 0},    // a scan code of its own
        {28, 0x3B, 0},     // F1
        {387, 0x83, 0},    // Alt+=
        {1, 0x47, 0},      // Home
        {7, 0x53, 0},      // Del
        {30, 0x76, 0},     // Ctrl+PgDn
        {31, 0x84, 0},     // Ctrl+PgUp
        {-10, 0x54, 0},    // Shift+F1
        {-19, 0x5D, 0},    // Shift+F10
        {-29, 0x67, 0},    // Ctrl+F10
        {-30, 0x68, 0},    // Alt+F1
        {-47, 0x8C, 0},    // the last F11/F12 form
        {255, 0x00, 255},
        {65, 0x00, 'A'},   // not listed: the character
        {0, 0x00, 0},
        {256, 0x00, 0},
        {511, 0xFF, 0},
    };
    for (const Case& c : cases) {
        Lib t;
        EXPECT_EQ(t.run("__NSTUFF", {num(c.code)}), Result{datamgr::Nil{}});
        // Fatal, so readKey is called only when a key is known to be waiting.
        ASSERT_EQ(t.screen->keysWaiting(), 1) << c.code;
        const screen::Key k = t.screen->readKey();
        EXPECT_EQ(k.scan, c.scan) << c.code;
        EXPECT_EQ(k.ch, c.ch) << c.code;
    }
}

TEST(Nstuff, DropsCodesWithoutAKeystroke) {
    // -48 and 512 lie just outside the last codes accepted above, -47 and 511.
    for (const int code : {-48, -100, 512, 1000}) {
        Lib t;
        t.run("__NSTUFF", {num(code)});
        EXPECT_EQ(t.screen->keysWaiting(), 0) << code;
    }
}

TEST(Nstuff, DropsTheKeyAfterFifteenWaiting) {
    Lib t;
    // Sends 'a' to 'p', one key more than the buffer takes; the first fifteen must come out
    // unchanged and in order.
    for (int i = 0; i < 16; ++i) t.run("__NSTUFF", {num('a' + i)});
    ASSERT_EQ(t.screen->keysWaiting(), 15);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(t.screen->readKey().ch, 'a' + i);
    EXPECT_FALSE(t.screen->testKey().has_value());  // 'p', the sixteenth, was dropped
}

TEST(Rjust, TrimsAndFillsToTheWidth) {
    struct Case {
        std::vector<Param> params;
        std::string result;
    };
    // The width defaults to the text's length before trimming: "AB  " is 4 long, trims to 2 and
    // gets 2 fill characters in front. With width 6 and "*" it gets 4. Only trailing blanks are
    // trimmed, so " A B " keeps its leading one. Blanks alone shrink to one blank, which is why
    // width 5 with "." gives four dots and a blank. Of a longer fill text only the first character
    // counts.
    const Case cases[] = {
        {{std::string("AB  ")}, "  AB"},
        {{std::string("AB  "), num(6), std::string("*")}, "****AB"},
        {{std::string("AB  "), num(2)}, "  AB"},        // narrower than the text: ignored
        {{std::string("AB  "), num(0), std::string("*")}, "**AB"},
        {{std::string("AB  "), num(6)}, "    AB"},
        {{std::string("AB"), num(-4)}, "AB"},           // negative: ignored
        {{std::string("AB"), num(4), std::string("")}, "  AB"},   // empty fill: a blank
        {{std::string("AB"), num(4), std::string("-+")}, "--AB"},
        {{std::string("AB"), std::string("9")}, "AB"},  // a width as text counts as 0
        {{std::string("   ")}, "   "},                   // blanks only keep one
        {{std::string("   "), num(5), std::string(".")}, ".... "},
        {{std::string(" A B ")}, "  A B"},
        {{std::string("")}, ""},
        {{std::string(""), num(3), std::string("0")}, "000"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        Lib t;
        // Called directly because the parameters are in a vector, while run takes an initializer
        // list.
        const auto r = datamgr::call(t.lib, "RJUST", Call(c.params));
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, Result{c.result}) << c.result;
    }
}

}  // namespace
