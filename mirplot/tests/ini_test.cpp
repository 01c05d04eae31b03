// The settings-file object: reading keys, writing them back, the line ends
// and the sections a file already has.
#include <string>
#include <vector>

#include "ini.hpp"
#include "vorta/keyscreen.hpp"
#include "vorta/testing.hpp"

namespace {

using mirplot::IniFile;
using vortatest::readText;
using vortatest::writeText;
namespace fs = std::filesystem;

class IniTest : public vortatest::ScratchDirTest {};

TEST_F(IniTest, ReadsKeysAsTheyStandInTheirSection) {
    struct Case {
        const char* text;
        const char* key;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"[Mirplot]\r\nColor0=4\r\n", "color0", "4"},              // keys are case-blind
        {"[MIRPLOT]\r\nplot=D\r\n", "plot", "D"},                  // so are sections
        {"[Mirplot]\nplot=D\nexp=N\n", "exp", "N"},                // LF line ends
        {"[Mirplot]\r\nplot=D", "plot", "D"},                      // last line without line end
        {"[Mirplot]\r\nprofile=A\r\n", "file", "(default)"},       // only a whole key counts
        {"[Mirplot]\r\nmyplot=D\r\n", "plot", "(default)"},
        {"[Other]\r\nplot=D\r\n[Mirplot]\r\n", "plot", "(default)"},  // another section's key
        {"[Mirplot]\r\nplot=D\r\n[Other]\r\nexp=N\r\n", "exp", "(default)"},
        {"[Mirplot]\r\ntics=\r\n", "tics", "(default)"},           // an empty value
        {"[Mirplot]\r\nfile=C:\\[G]\\A\r\nplot=D\r\n", "plot", "D"},  // "[" inside a value
        {"[Mirplot]\r\n  font=TRIP\r\n", "font", "TRIP"},
        {"[Mirplot]\r\nfont=LITT \r\n", "font", "LITT "},
        {"", "plot", "(default)"},
    };
    for (const Case& c : cases) {
        writeText("T.INI", c.text);
        auto ini = IniFile::Init("T", "Mirplot");
        ASSERT_TRUE(ini) << c.text;
        EXPECT_EQ(ini->ReadString(c.key, "(default)"), c.expected) << c.text;
        EXPECT_TRUE(ini->Done());
        // Nothing was written: the file is as it was.
        EXPECT_EQ(readText("T.INI"), c.text);
    }
}

TEST_F(IniTest, ReadsWholeSixteenBitNumbersOnly) {
    struct Case {
        const char* value;
        int expected;
    };
    const std::vector<Case> cases = {{"20", 20},   {"-1", -1},     {" 7 ", 7},       {"+3", 3},
                                     {"2x", 99},   {"", 99},       {"32767", 32767}, {"32768", 99},
                                     {"-32768", -32768}, {"1.5", 99}};
    for (const Case& c : cases) {
        writeText("T.INI", std::string("[Mirplot]\r\ndriver=") + c.value + "\r\n");
        auto ini = IniFile::Init("T.INI", "Mirplot");
        ASSERT_TRUE(ini);
        EXPECT_EQ(ini->ReadInteger("driver", 99), c.expected) << c.value;
    }
}

TEST_F(IniTest, WritesKeysAtTheEndOfTheirSectionWithTheFilesLineEnds) {
    struct Case {
        const char* before;
        const char* key;
        const char* value;
        const char* after;
    };
    const std::vector<Case> cases = {
        // A new file: the section and the key, CR LF.
        {nullptr, "plot", "D", "[Mirplot]\r\nplot=D\r\n"},
        // A key already there is replaced by the new line at the section's end.
        {"[Mirplot]\r\nplot=P\r\nexp=A\r\n", "plot", "D", "[Mirplot]\r\nexp=A\r\nplot=D\r\n"},
        // An empty value is replaced too, so that the new one reads back.
        {"[Mirplot]\r\ntics=\r\n", "tics", "7", "[Mirplot]\r\ntics=7\r\n"},
        // An empty new value only removes the line.
        {"[Mirplot]\r\nplot=P\r\nexp=A\r\n", "plot", "", "[Mirplot]\r\nexp=A\r\n"},
        // An LF file gets LF lines.
        {"[Mirplot]\nplot=P\n", "exp", "N", "[Mirplot]\nplot=P\nexp=N\n"},
        // A last line without line end is ended first.
        {"[Mirplot]\nfoo=1", "plot", "D", "[Mirplot]\nfoo=1\nplot=D\n"},
        {"[Other]\r\nx=1", "plot", "D", "[Other]\r\nx=1\r\n[Mirplot]\r\nplot=D\r\n"},
        // The key goes into its own section, before the blank line that
        // parts it from the next; the other section stays as it was.
        {"[Mirplot]\r\nplot=P\r\n\r\n[Other]\r\nexp=N\r\n", "exp", "A",
         "[Mirplot]\r\nplot=P\r\nexp=A\r\n\r\n[Other]\r\nexp=N\r\n"},
        {"[A]\r\nk=1\r\n[mirplot]\r\n[B]\r\nk=2\r\n", "k", "3", "[A]\r\nk=1\r\n[mirplot]\r\nk=3\r\n[B]\r\nk=2\r\n"},
    };
    for (const Case& c : cases) {
        fs::remove("T.INI");
        if (c.before) writeText("T.INI", c.before);
        auto ini = IniFile::Init("T", "Mirplot");
        ASSERT_TRUE(ini);
        ini->WriteString(c.key, c.value);
        EXPECT_TRUE(ini->Done());
        EXPECT_EQ(readText("T.INI"), c.after) << (c.before ? c.before : "(new)");
        auto again = IniFile::Init("T", "Mirplot");
        EXPECT_EQ(again->ReadString(c.key, "(default)"), *c.value ? c.value : "(default)");
    }
}

TEST_F(IniTest, AMissingFileIsCreatedEmptyAndStaysSoUntilAKeyIsWritten) {
    {
        auto ini = IniFile::Init("GRAPH", "Mirplot");
        ASSERT_TRUE(ini);
        EXPECT_EQ(ini->ReadInteger("color0", 1), 1);
    }
    ASSERT_TRUE(fs::exists("GRAPH.INI"));
    EXPECT_EQ(fs::file_size("GRAPH.INI"), 0u);
    {
        auto ini = IniFile::Init("GRAPH", "Mirplot");
        ini->WriteInteger("color0", 4);
    }  // written when the object goes
    EXPECT_EQ(readText("GRAPH.INI"), "[Mirplot]\r\ncolor0=4\r\n");
}

TEST_F(IniTest, FileNamesGetTheirExtensionAndAreFoundCaseBlind) {
    fs::create_directories("set.dir");
    {
        auto ini = IniFile::Init("set.dir/GRAPH", "Mirplot");
        ASSERT_TRUE(ini);
        ini->WriteString("plot", "D");
    }
    EXPECT_TRUE(fs::exists("set.dir/GRAPH.INI"));
    writeText("ta.ini", "[TA]\r\npath=C:\\VORTA35\\\r\n");
    auto ta = IniFile::Init("TA", "TA");
    EXPECT_EQ(ta->ReadString("Path", ""), "C:\\VORTA35\\");
    EXPECT_FALSE(fs::exists("TA.INI"));
}

TEST_F(IniTest, AFileThatCanNeitherBeReadNorCreatedGivesNoObject) {
    writeText("plain", "x");
    EXPECT_FALSE(IniFile::Init("plain/GRAPH", "Mirplot"));
    fs::create_directories("GRAPH.INI");
    EXPECT_FALSE(IniFile::Init("GRAPH", "Mirplot"));
}

TEST_F(IniTest, AWriteThatFailsLeavesTheFileAsItWas) {
    fs::create_directories("D");
    writeText("D/T.INI", "[Mirplot]\r\nplot=P\r\n");
    auto ini = IniFile::Init("D/T", "Mirplot");
    ASSERT_TRUE(ini);
    ini->WriteString("plot", "D");
    // No temporary file can be made beside it: its directory has moved away
    // and a regular file stands in its place.
    fs::rename("D", "E");
    writeText("D", "");
    EXPECT_FALSE(ini->Done());
    EXPECT_EQ(readText("E/T.INI"), "[Mirplot]\r\nplot=P\r\n");
}

TEST(Beeps, EachSignalRingsTheBellOnce) {
    vortatest::KeyScreen ks;
    mirplot::useBeepScreen(ks.screen.get());
    mirplot::Click();
    EXPECT_EQ(ks.screen->beeps(), 1);
    mirplot::AlertBeep();
    mirplot::ErrorBeep();
    EXPECT_EQ(ks.screen->beeps(), 3);
    mirplot::Tone(0, 100);
    EXPECT_EQ(ks.screen->beeps(), 3);
    mirplot::Tone(440, 100);
    EXPECT_EQ(ks.screen->beeps(), 4);
    mirplot::useBeepScreen(nullptr);
}

}  // namespace
