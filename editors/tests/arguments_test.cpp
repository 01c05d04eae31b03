// The text editor's command line: switches and file names read from left
// to right, and the name it starts with.
#include <gtest/gtest.h>

#include "editors/txtedit.hpp"

namespace {

using editors::readTxtEditArguments;

TEST(TxtEditArguments, SwitchesAndNamesFromLeftToRight) {
    const struct {
        std::vector<std::string> args;
        uint16_t mode;
        std::string file;
    } cases[] = {
        {{}, 0, ""},
        {{"/B"}, 2, ""},
        {{"/c"}, 3, ""},
        {{"/m"}, 7, ""},
        {{"/H"}, 256, ""},
        {{"/h", "/c", "REPORT.ERR"}, 259, "REPORT.ERR"},
        {{"/H", "/b"}, 258, ""},
        {{"/M", "/H"}, 263, ""},
        {{"/H", "/H"}, 256, ""},            // the flag is added once
        {{"/C", "/B"}, 2, ""},              // the last mode counts
        {{"/x", "/Bxyz"}, 2, ""},           // other letters ignored; the letter after "/" counts
        {{"/"}, 0, "/"},                    // "/" alone is a name
        {{"A.TXT", "B.TXT"}, 0, "B.TXT"},   // the last name counts
        {{"C:\\DATA\\", "/b"}, 2, "C:\\DATA\\"},
        {{"/srv/vorta/VORTA35/SOIL.CDE"}, 0, "/srv/vorta/VORTA35/SOIL.CDE"},  // a host path
    };
    for (const auto& c : cases) {
        const auto a = readTxtEditArguments(c.args);
        std::string shown;
        for (const auto& s : c.args) shown += s + " ";
        EXPECT_EQ(a.screenMode, c.mode) << shown;
        EXPECT_EQ(a.fileName, c.file) << shown;
    }
}

TEST(TxtEditArguments, TheNameToStartWith) {
    const struct {
        std::string name, start;
        bool mask;
    } cases[] = {
        {"", "*.*", true},
        {"C:\\DATA\\", "C:\\DATA\\*.*", true},
        {"/srv/data/", "/srv/data/*.*", true},
        {"*.OUT", "*.OUT", true},
        {"VRKL91??.WTH", "VRKL91??.WTH", true},
        {"REPORT.ERR", "REPORT.ERR", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(editors::startName(c.name), c.start) << c.name;
        EXPECT_EQ(editors::hasWildCards(editors::startName(c.name)), c.mask) << c.name;
    }
}

}  // namespace
