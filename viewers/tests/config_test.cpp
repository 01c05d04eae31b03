// The configuration file, the setup dialogs and the graph definition
// editor of the series graph program, and its variable abbreviations.
#include <gtest/gtest.h>

#include <fstream>

#include "dos/dos.hpp"
#include "kebplot_abbrev.hpp"
#include "kebplot_config.hpp"
#include "kit_fixture.hpp"

namespace fs = std::filesystem;
using namespace kebplot;
using kebplottest::KitDirTest;
using vortatest::readText;
using vortatest::writeText;

namespace {

// The golden file holds a known configuration: foreground Yellow (14),
// background Blue, two graphs, colour mode, missing value text "-99.0",
// default mask "*.SBG *.SBT", GRAPH.ABV; graph 1 LAID over DATE with the y
// axis in mode Zero and slots 1 and 2 edited (LightRed Solid FilledCircle,
// LightGreen Dash None); graph 2 GWAD over CWAD with the 1:1 line, the x
// axis Manual 0 to 8000 and slot 1 Yellow None FilledSquare; graphs 3-20
// as they start.
// PATH set to the given text for the guard's lifetime.
class PathGuard {
  public:
    explicit PathGuard(const fs::path& path) {
        const char* old = std::getenv("PATH");
        saved_ = old ? old : "";
        ::setenv("PATH", path.c_str(), 1);
    }
    ~PathGuard() { ::setenv("PATH", saved_.c_str(), 1); }
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;

  private:
    std::string saved_;
};

const fs::path kGolden = fs::path(VORTA_SOURCE_DIR) / "viewers/tests/data/KEBPLOT3.CFG";

TConfigRec knownConfig() {
    TConfigRec r = StartConfig();
    r.foreground = 14;
    r.graphCount = 2;
    r.missingText = "-99.0";
    r.defaultMask = "*.SBG *.SBT";
    TGraphSpec& g1 = r.graphs[0];
    g1.title = "Leaf area index";
    g1.xVar = "DATE";
    g1.yVar = "LAID";
    g1.yMode = 2;
    g1.xLabel = "Days from 26-May-91";
    g1.yLabel = "Leaf area";
    g1.slots[0] = {0, 12, 1, 2, 0, 0, false};
    g1.slots[1] = {0, 10, 4, 0, 0, 0, false};
    TGraphSpec& g2 = r.graphs[1];
    g2.title = "Simulated against measured";
    g2.oneToOne = true;
    g2.xVar = "CWAD";
    g2.yVar = "GWAD";
    g2.xMax = "8000";
    g2.xMode = 3;
    g2.xLabel = "Tops weight";
    g2.yLabel = "Grain weight";
    g2.slots[0] = {0, 14, 0, 4, 0, 0, false};
    return r;
}

std::string goldenBytes() {
    return readText(kGolden);
}

int16_t i16(const std::string& b, size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
// The length-prefixed string at the offset; the bytes after its length
// up to `max` must be zeros.
std::string str(const std::string& b, size_t at, size_t max) {
    const size_t n = static_cast<uint8_t>(b[at]);
    EXPECT_LE(n, max) << "at " << at;
    for (size_t i = n + 1; i <= max; ++i) EXPECT_EQ(b[at + i], '\0') << "at " << at << " + " << i;
    return b.substr(at + 1, n);
}

TEST(ConfigFile, GoldenFileFieldsStandAtTheirOffsets) {
    const std::string b = goldenBytes();
    ASSERT_EQ(b.size(), 6387u);
    EXPECT_EQ(i16(b, 0), 14);
    EXPECT_EQ(i16(b, 2), 1);
    EXPECT_EQ(i16(b, 4), 2);
    EXPECT_EQ(b[6], 1);
    EXPECT_EQ(str(b, 7, 12), "-99.0");
    EXPECT_EQ(str(b, 20, 80), "*.SBG *.SBT");
    EXPECT_EQ(str(b, 101, 80), "GRAPH.ABV");
    EXPECT_EQ(str(b, 6382, 4), "GRAF");
    const size_t g1 = 182, g2 = 182 + 310;
    EXPECT_EQ(str(b, g1 + 0, 60), "Leaf area index");
    EXPECT_EQ(b[g1 + 61], 0);
    EXPECT_EQ(str(b, g1 + 62, 12), "DATE");
    EXPECT_EQ(str(b, g1 + 75, 12), "LAID");
    for (size_t at : {88, 101, 114, 127}) EXPECT_EQ(str(b, g1 + at, 12), "0");
    EXPECT_EQ(i16(b, g1 + 140), 1);
    EXPECT_EQ(i16(b, g1 + 142), 2);
    EXPECT_EQ(str(b, g1 + 144, 30), "Days from 26-May-91");
    EXPECT_EQ(str(b, g1 + 175, 30), "Leaf area");
    // Slot 1 and 2 of graph 1: series, colour, line type, marker.
    EXPECT_EQ(i16(b, g1 + 206 + 2), 12);
    EXPECT_EQ(i16(b, g1 + 206 + 4), 1);
    EXPECT_EQ(i16(b, g1 + 206 + 6), 2);
    EXPECT_EQ(i16(b, g1 + 219 + 2), 10);
    EXPECT_EQ(i16(b, g1 + 219 + 4), 4);
    EXPECT_EQ(i16(b, g1 + 219 + 6), 0);
    // Slot 8 keeps its start values: colour 15, line type 8 mod 4 + 1,
    // marker 8 mod 6 + 1.
    EXPECT_EQ(i16(b, g1 + 206 + 7 * 13 + 2), 15);
    EXPECT_EQ(i16(b, g1 + 206 + 7 * 13 + 4), 1);
    EXPECT_EQ(i16(b, g1 + 206 + 7 * 13 + 6), 3);
    EXPECT_EQ(b[g2 + 61], 1);
    EXPECT_EQ(str(b, g2 + 114, 12), "8000");
    EXPECT_EQ(i16(b, g2 + 140), 3);
    EXPECT_EQ(i16(b, g2 + 206 + 6), 4);
}

TEST(ConfigFile, EncodesTheKnownConfigurationAsTheGoldenFileAndReadsItBack) {
    const std::string b = goldenBytes();
    EXPECT_EQ(EncodeConfig(knownConfig()), b);
    const auto rec = DecodeConfig(b);
    ASSERT_TRUE(rec);
    EXPECT_EQ(*rec, knownConfig());
}

TEST(ConfigFile, StartValues) {
    const TConfigRec r = StartConfig();
    EXPECT_EQ(r.foreground, 15);
    EXPECT_EQ(r.background, 1);
    EXPECT_EQ(r.graphCount, 0);
    EXPECT_EQ(r.colourMode, 1);
    EXPECT_EQ(r.missingText, "  -99");
    EXPECT_EQ(r.defaultMask, "");
    EXPECT_EQ(r.abbrevFile, "GRAPH.ABV");
    const TGraphSpec& g = r.graphs[19];
    EXPECT_EQ(g.xMin, "0");
    EXPECT_EQ(g.yMax, "0");
    EXPECT_EQ(g.xMode, 1);
    const int lines[] = {2, 3, 4, 1, 2, 3, 4, 1}, markers[] = {2, 3, 4, 5, 6, 1, 2, 3};
    for (int s = 0; s < kSlots; ++s) {
        EXPECT_EQ(g.slots[static_cast<size_t>(s)].colour, 15);
        EXPECT_EQ(g.slots[static_cast<size_t>(s)].lineType, lines[s]) << s;
        EXPECT_EQ(g.slots[static_cast<size_t>(s)].marker, markers[s]) << s;
    }
}

class ConfigDirTest : public KitDirTest {};

TEST_F(ConfigDirTest, RefusesBadRecordsWithTheReadMessage) {
    const std::string good = goldenBytes();
    auto put16 = [](std::string b, size_t at, int v) {
        b[at] = static_cast<char>(v & 0xFF);
        b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
        return b;
    };
    auto putByte = [](std::string b, size_t at, int v) {
        b[at] = static_cast<char>(v);
        return b;
    };
    const size_t g1 = 182;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"6386 bytes", good.substr(0, 6386)},
        {"signature GRAP", putByte(good, 6386, 'P')},
        {"signature length 3", putByte(good, 6382, 3)},
        {"graph count 21", put16(good, 4, 21)},
        {"graph count -1", put16(good, 4, -1)},
        {"foreground 16", put16(good, 0, 16)},
        {"background -1", put16(good, 2, -1)},
        {"colour mode 2", putByte(good, 6, 2)},
        {"x mode 0", put16(good, g1 + 140, 0)},
        {"y mode 4", put16(good, g1 + 142, 4)},
        {"slot colour 16", put16(good, g1 + 206 + 2, 16)},
        {"line type 5", put16(good, g1 + 206 + 4, 5)},
        {"marker 7", put16(good, g1 + 206 + 6, 7)},
        {"marker -1 in graph 20", put16(good, 182 + 19 * 310 + 206 + 13 * 7 + 6, -1)},
        {"missing value text of 13", putByte(good, 7, 13)},
        {"mask of 81", putByte(good, 20, 81)},
        {"title of 61", putByte(good, g1, 61)},
        {"x label of 31", putByte(good, g1 + 144, 31)},
    };
    for (const auto& c : cases) {
        writeText(dir_ / "BAD.CFG", c.bytes);
        ConfigState st;
        st.fileMask = "*.XXT";
        ks.backend->frames.clear();
        keys({"Enter"});
        EXPECT_FALSE(ReadConfig(st, "BAD.CFG")) << c.what;
        EXPECT_TRUE(shown("Error in reading configuration file BAD.CFG")) << c.what;
        EXPECT_EQ(st.fileMask, "*.XXT") << c.what;
        EXPECT_EQ(st.graphCount, 0) << c.what;
    }
    // A file longer than a record reads its first record.
    writeText(dir_ / "LONG.CFG", good + "trailing");
    ConfigState st;
    EXPECT_TRUE(ReadConfig(st, "LONG.CFG"));
    EXPECT_EQ(st.graphCount, 2);
}

TEST_F(ConfigDirTest, ReadTakesTheSettingsAndKeepWritesThemBack) {
    fs::copy_file(kGolden, dir_ / "KEBPLOT3.CFG");
    ConfigState st;
    gColour = false;
    gShadow = false;
    ASSERT_TRUE(ReadConfig(st, "kebplot3.cfg"));
    EXPECT_TRUE(gColour);
    EXPECT_TRUE(gShadow);
    EXPECT_EQ(st.foreground, 14);
    EXPECT_EQ(st.fileMask, "*.SBG *.SBT");
    EXPECT_EQ(st.missingText, "-99.0");
    EXPECT_EQ(st.graphs[1].xVar, "CWAD");
    EXPECT_EQ(st.currentGraph, 1);
    // The missing value follows the text.
    EXPECT_EQ(MissingValue(), -99.0);
    // Keep: the name shown without its directory, Enter writes it.
    st.startDir = CurrentDir();
    st.configName = "KEBPLOT3.CFG";
    st.graphs[0].title = "Leaf area";
    keys({"Enter"});
    WriteConfig(st);
    ConfigState again;
    ASSERT_TRUE(ReadConfig(again, "KEBPLOT3.CFG"));
    EXPECT_EQ(again.graphs[0].title, "Leaf area");
    EXPECT_EQ(again.rec.defaultMask, "*.SBG *.SBT");
    // A name without "." gets ".CFG"; the name is upper-cased.
    for (int i = 0; i < 20; ++i) keys({"Del"});
    keys({"text:mine", "Enter"});
    WriteConfig(st);
    EXPECT_TRUE(fs::exists(dir_ / "MINE.CFG"));
    EXPECT_EQ(readText(dir_ / "MINE.CFG"), EncodeConfig(ConfigFromState(st)));
}

TEST_F(ConfigDirTest, KeepRepeatsAfterAWriteErrorAndEscLeaves) {
    writeText(dir_ / "PLAIN", "a file");
    ConfigState st;
    st.startDir = CurrentDir();
    st.configName = "PLAIN/KEBPLOT3.CFG";
    keys({"Enter", "Space", "Esc"});
    WriteConfig(st);
    EXPECT_TRUE(shown("Error in writing configuration file PLAIN/KEBPLOT3.CFG"));
    EXPECT_EQ(gLevel, 0);
    EXPECT_TRUE(fs::is_regular_file(dir_ / "PLAIN"));
}

TEST_F(ConfigDirTest, LoadTakesANamedFileOrOneFromThePickList) {
    fs::copy_file(kGolden, dir_ / "FIRST.CFG");
    ConfigState st;
    // "*.CFG" matches one file; Enter on it in the pick list reads it.
    keys({"Enter", "Enter"});
    LoadConfigDialog(st);
    EXPECT_EQ(st.graphCount, 2);
    EXPECT_EQ(NamePart(st.configName), "FIRST.CFG");
    // A name that exists is read at once; a bad file shows the message and
    // the dialog repeats.
    writeText(dir_ / "BAD.CFG", "short");
    ConfigState other;
    keys({"Del", "Del", "Del", "Del", "Del", "text:BAD.CFG", "Enter", "Space", "Esc"});
    LoadConfigDialog(other);
    EXPECT_TRUE(shown("Error in reading configuration file BAD.CFG"));
    EXPECT_EQ(other.configName, "KEBPLOT3.CFG");
    EXPECT_EQ(gLevel, 0);
}

TEST_F(ConfigDirTest, GlobalDialogTakesColoursMaskAndMissingValueOnF10) {
    ConfigState st;
    // Mono/color: Space turns COLOR into MONO; F1 on the foreground picks
    // Yellow (the 15th colour); the background typed in lower case.
    keys({"Space", "Enter", "F1", "PgDn", "Up", "Enter", "Enter"});
    for (int i = 0; i < 12; ++i) keys({"Del"});
    keys({"text:lightcyan", "Enter", "Enter"});
    for (int i = 0; i < 12; ++i) keys({"Del"});
    keys({"text:*.sbg *.sbt", "Enter"});
    for (int i = 0; i < 12; ++i) keys({"Del"});
    keys({"text:-9.5", "F10"});
    ASSERT_TRUE(GlobalSetup(st));
    EXPECT_EQ(st.rec.colourMode, 0);
    EXPECT_EQ(st.foreground, 14);
    EXPECT_EQ(st.background, 11);
    EXPECT_EQ(st.rec.defaultMask, "*.sbg *.sbt");
    EXPECT_EQ(st.missingText, "-9.5");
    EXPECT_EQ(MissingValue(), -9.5);
    EXPECT_TRUE(gColour);  // the colour mode takes effect at the next read
    SetMissingValue(-99);
    // Esc leaves everything as it was; a colour name that is none keeps the
    // colour.
    ConfigState other;
    keys({"Enter", "Del", "text:Purple", "Esc"});
    EXPECT_FALSE(GlobalSetup(other));
    EXPECT_EQ(other.foreground, 15);
    keys({"Enter"});
    for (int i = 0; i < 12; ++i) keys({"Del"});
    keys({"text:Purple", "F10"});
    EXPECT_TRUE(GlobalSetup(other));
    EXPECT_EQ(other.foreground, 15);
}

// ---- The graph definition editor

class EditorTest : public KitDirTest {
  protected:
    // Graphs 1..n titled "G1" ... with their x variable "X1" ...
    void define(int n) {
        st.graphCount = n;
        for (int g = 1; g <= n; ++g) {
            st.graphs[static_cast<size_t>(g - 1)].title = "G" + std::to_string(g);
            st.graphs[static_cast<size_t>(g - 1)].xVar = "X" + std::to_string(g);
        }
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (int g = 1; g <= st.graphCount; ++g)
            out.push_back(st.graphs[static_cast<size_t>(g - 1)].title);
        return out;
    }
    // The top border's graph number of the frame where the key was taken.
    std::string border(size_t frame) const {
        return ks.backend->frames.at(frame).rows[1].substr(10, 10);
    }
    ConfigState st;
};

TEST_F(EditorTest, PgDnPastTheLastGraphShowsEofAndOnlyAnEditDefinesIt) {
    define(2);
    st.currentGraph = 2;
    keys({"PgDn", "PgDn", "Esc"});
    EXPECT_FALSE(GraphSpecEditor(st));
    EXPECT_EQ(border(0), " 2/2 \xCD\xCD\xCD\xCD\xCD");
    EXPECT_EQ(border(1), " 3/EOF \xCD\xCD\xCD");
    EXPECT_EQ(border(2), " 3/EOF \xCD\xCD\xCD");  // a second PgDn stays on it
    // The new graph's slots: White, ((k-1) mod 4) + 1, ((k-1) mod 6) + 1.
    const auto& f = ks.backend->frames.at(1).rows;
    const struct {
        size_t row;
        const char *number, *colour, *line, *marker;
    } slots[] = {{13, " 1", "White       ", "Solid ", "OpenCircle    "},
                 {19, " 7", "White       ", "Centre", "OpenCircle    "},
                 {20, " 8", "White       ", "Dash  ", "FilledCircle  "}};
    for (const auto& s : slots) {
        EXPECT_EQ(f[s.row].substr(13, 2), s.number);
        EXPECT_EQ(f[s.row].substr(17, 12), s.colour) << s.number;
        EXPECT_EQ(f[s.row].substr(32, 6), s.line) << s.number;
        EXPECT_EQ(f[s.row].substr(41, 14), s.marker) << s.number;
    }
    EXPECT_EQ(f[11].substr(10, 40), "Series    Colour     LineType     Marker");
    // Arrows: up from graph 2 on; down while the graph is defined.
    EXPECT_EQ(ks.backend->frames.at(0).rows[2][58], '\x18');
    EXPECT_EQ(ks.backend->frames.at(0).rows[21][58], '\x19');
    EXPECT_EQ(ks.backend->frames.at(1).rows[21][58], '\xBA');
    EXPECT_EQ(st.graphCount, 2);
    EXPECT_EQ(st.currentGraph, 3);
    EXPECT_EQ(gLevel, 0);

    // The editor starts on the last defined graph; typing into the empty
    // one after it and PgDn defines it.
    ks.backend->frames.clear();
    keys({"PgDn", "text:laid", "Tab", "Tab", "Tab", "Tab", "text:Leaf area", "PgDn", "Esc"});
    EXPECT_FALSE(GraphSpecEditor(st));
    EXPECT_EQ(st.graphCount, 3);
    EXPECT_EQ(st.graphs[2].xVar, "LAID");
    EXPECT_EQ(st.graphs[2].title, "Leaf area");
    EXPECT_EQ(st.graphs[2].slots[0].lineType, 1);
    EXPECT_EQ(st.currentGraph, 4);
    EXPECT_EQ(border(ks.backend->frames.size() - 1), " 4/EOF \xCD\xCD\xCD");
}

TEST_F(EditorTest, CtrlYDeletesAndCtrlNInserts) {
    define(5);
    st.currentGraph = 3;
    keys({"Ctrl-Y", "Esc"});
    GraphSpecEditor(st);
    EXPECT_EQ(titles(), (std::vector<std::string>{"G1", "G2", "G4", "G5"}));
    EXPECT_EQ(st.currentGraph, 3);
    // Ctrl+N on graph 2: an empty graph 2 with the slots of the old one.
    st.graphs[1].slots[0].colour = 4;
    st.currentGraph = 2;
    keys({"Ctrl-N", "Esc"});
    GraphSpecEditor(st);
    EXPECT_EQ(titles(), (std::vector<std::string>{"G1", "", "G2", "G4", "G5"}));
    EXPECT_EQ(st.graphs[1].xVar, "");
    EXPECT_EQ(st.graphs[1].xMin, "0");
    EXPECT_EQ(st.graphs[1].slots[0].colour, 4);
    EXPECT_EQ(st.graphs[2].xVar, "X2");
    // Neither works on a graph beyond the count, nor Ctrl+N with 20 graphs.
    st.currentGraph = 5;
    keys({"PgDn", "Ctrl-Y", "Ctrl-N", "Esc"});
    GraphSpecEditor(st);
    EXPECT_EQ(st.graphCount, 5);
    define(20);
    keys({"Ctrl-N", "Esc"});
    GraphSpecEditor(st);
    EXPECT_EQ(st.graphCount, 20);
    EXPECT_EQ(st.graphs[19].title, "G20");
}

TEST_F(EditorTest, F6CopiesTheSlotsToTheOther19Graphs) {
    define(1);
    // Slot 1 colour typed as "red", line type "dash", marker "none".
    keys({"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab"});
    for (const char* t : {"text:red", "text:dash", "text:none"}) {
        for (int i = 0; i < 14; ++i) keys({"Del"});
        keys({t, "Tab"});
    }
    keys({"F6", "Esc"});
    GraphSpecEditor(st);
    for (int g = 0; g < kMaxGraphs; ++g) {
        EXPECT_EQ(st.graphs[static_cast<size_t>(g)].slots[0].colour, 4) << g;
        EXPECT_EQ(st.graphs[static_cast<size_t>(g)].slots[0].lineType, 4) << g;
        EXPECT_EQ(st.graphs[static_cast<size_t>(g)].slots[0].marker, 0) << g;
    }
    EXPECT_EQ(st.graphs[5].title, "");
    EXPECT_EQ(st.graphCount, 1);
}

TEST_F(EditorTest, VariablePickListFromTheBuiltInSet) {
    const PathGuard path(dir_);  // no abbreviation file anywhere on PATH
    st.abbrevFile = "NOSUCH.ABV";
    // The notice, then the sorted built-in set: LAID is the 6th entry.
    keys({"Tab", "F1", "Space", "Down", "Down", "Down", "Down", "Down", "Enter", "F10"});
    EXPECT_TRUE(GraphSpecEditor(st));
    EXPECT_TRUE(shown("The variable abbreviation file NOSUCH.ABV is not present"));
    EXPECT_TRUE(shown("Limited default abbreviation set will be used"));
    EXPECT_TRUE(shown("LAID Leaf area index"));
    EXPECT_TRUE(shown("CDAY Days after sowing (DAS)"));
    EXPECT_EQ(st.graphCount, 1);
    EXPECT_EQ(st.graphs[0].yVar, "LAID");
    EXPECT_EQ(st.graphs[0].yLabel, "Leaf area index");
    EXPECT_EQ(st.graphs[0].title, "Leaf area index");
    EXPECT_EQ(st.graphs[0].xLabel, "");
}

// ---- The abbreviation file

TEST(Abbreviations, LineColumns) {
    const struct {
        const char* line;
        bool entry;
        const char* abbreviation;
        const char* label;
        const char* description;
    } cases[] = {
        {"LAID Leaf area        Leaf area index", true, "LAID", "Leaf area", "Leaf area index"},
        // The fifth letter is also the label's first character.
        {"SWXMLSoil water       Soil water, mm", true, "SWXML", "LSoil water", "Soil water, mm"},
        {"   \tLAID Leaf area        Leaf area index  ", true, "LAID", "Leaf area",
         "Leaf area index"},
        {"HIAD Harvest index", true, "HIAD", "Harvest index", ""},
        {"CWAD Tops weight      A description longer than thirty characters", true, "CWAD",
         "Tops weight", "A description longer than thir"},
        {"", false, "", "", ""},
        {"   ", false, "", "", ""},
        {"* GRAPH.ABV", false, "", "", ""},
        {"! comment", false, "", "", ""},
        {"@ABBR LABEL", false, "", "", ""},
    };
    for (const auto& c : cases) {
        const auto e = ParseAbbrevLine(c.line);
        ASSERT_EQ(e.has_value(), c.entry) << c.line;
        if (!e) continue;
        EXPECT_EQ(e->abbreviation, c.abbreviation) << c.line;
        EXPECT_EQ(e->label, c.label) << c.line;
        EXPECT_EQ(e->description, c.description) << c.line;
    }
}

class AbbrevTest : public KitDirTest {
  protected:
    void SetUp() override {
        KitDirTest::SetUp();
        path_.emplace(dir_ / "nowhere");
    }
    void TearDown() override {
        path_.reset();
        KitDirTest::TearDown();
    }
    std::optional<PathGuard> path_;
    std::vector<std::string> abbreviations(const AbbrevTable& t) const {
        std::vector<std::string> out;
        for (const auto& e : t.entries) out.push_back(e.abbreviation);
        return out;
    }
};

TEST_F(AbbrevTest, BuiltInSetInSortedOrderAfterTheNotice) {
    AbbrevTable t;
    keys({"Space"});
    LoadAbbreviations(t, "GRAPH.ABV");
    EXPECT_TRUE(t.loaded);
    EXPECT_EQ(abbreviations(t), (std::vector<std::string>{"CDAY", "CGRD", "DATE", "EWAD", "GSTG",
                                                          "LAID", "LWAD", "MVPD", "RAIN", "RWAD",
                                                          "SRAD", "SWAD", "TMED", "TRLD", "TWAD"}));
    // Labels are the descriptions cut to 16.
    EXPECT_EQ(t.entries[0].label, "Days after sowin");
    // The window: W = 55, from column 38 - 27 = 11 to 11 + 59 = 70.
    const auto& f = ks.backend->frames.at(0).rows;
    EXPECT_EQ(f[9][10], '\xDA');
    EXPECT_EQ(f[9][69], '\xBF');
    EXPECT_NE(f[24].find("Press any key to continue"), std::string::npos);
    // Loaded: no second reading until freed.
    LoadAbbreviations(t, "GRAPH.ABV");
    EXPECT_EQ(t.entries.size(), 15u);
    FreeAbbreviations(t);
    EXPECT_FALSE(t.loaded);
    EXPECT_TRUE(t.entries.empty());
}

TEST_F(AbbrevTest, ThreeHundredEntriesKeep250WithTheWarning) {
    std::string text = "* 300 variables\n";
    for (int i = 300; i >= 1; --i) {
        char line[64];
        std::snprintf(line, sizeof line, "V%03d Label %-10dDescription %d\n", i, i, i);
        text += line;
    }
    writeText(dir_ / "MANY.ABV", text);
    AbbrevTable t;
    keys({"Space"});
    LoadAbbreviations(t, "many.abv");
    ASSERT_EQ(t.entries.size(), 250u);
    EXPECT_TRUE(shown("WARNING: Not all variables have been read in"));
    // The first 250 lines (V300 down to V051), sorted.
    EXPECT_EQ(t.entries.front().abbreviation, "V051");
    EXPECT_EQ(t.entries.back().abbreviation, "V300");
    // Exactly 250 entries and comments after them: no warning.
    std::string exact = "";
    for (int i = 1; i <= 250; ++i) exact += "A" + std::to_string(1000 + i) + "Label\n";
    exact += "! the end\n";
    writeText(dir_ / "EXACT.ABV", exact);
    ks.backend->frames.clear();
    AbbrevTable e;
    LoadAbbreviations(e, "EXACT.ABV");
    EXPECT_EQ(e.entries.size(), 250u);
    EXPECT_TRUE(ks.backend->frames.empty());
}

TEST_F(AbbrevTest, FoundOnPathOrInTheProgramDirectoryLast) {
    fs::create_directories(dir_ / "onpath");
    writeText(dir_ / "onpath" / "PATHED.ABV", "PATH On the path     From PATH\n");
    path_.emplace((dir_ / "nowhere").string() + ":" + (dir_ / "onpath").string());
    AbbrevTable t;
    LoadAbbreviations(t, "PATHED.ABV");
    ASSERT_EQ(t.entries.size(), 1u);
    EXPECT_EQ(t.entries[0].description, "From PATH");

    // A file only in the program's own directory is found last.
    const std::string name = "OWN" + std::to_string(::getpid() % 100000) + ".ABV";
    const fs::path own = dos::programDir() / name;
    writeText(own, "OWND Own directory  The program directory\n");
    AbbrevTable o;
    LoadAbbreviations(o, name);
    fs::remove(own);
    ASSERT_EQ(o.entries.size(), 1u);
    EXPECT_EQ(o.entries[0].abbreviation, "OWND");
    // The current directory comes first.
    writeText(dir_ / "PATHED.ABV", "HERE Current dir     The current directory\n");
    AbbrevTable c;
    LoadAbbreviations(c, "PATHED.ABV");
    ASSERT_EQ(c.entries.size(), 1u);
    EXPECT_EQ(c.entries[0].abbreviation, "HERE");
    EXPECT_TRUE(ks.backend->frames.empty());
}

TEST_F(AbbrevTest, ADirectoryOfTheNameCountsAsNoFile) {
    fs::create_directories(dir_ / "GRAPH.ABV");
    AbbrevTable t;
    keys({"Space"});
    LoadAbbreviations(t, "GRAPH.ABV");
    EXPECT_EQ(t.entries.size(), 15u);
    EXPECT_TRUE(shown("The variable abbreviation file GRAPH.ABV is not present"));
}

TEST(Abbreviations, SampleFileHoldsTheOutputCodes) {
    const auto lines = dos::readTextLines(fs::path(VORTA_SOURCE_DIR) / "data/VORTA35/GRAPH.ABV");
    ASSERT_TRUE(lines);
    std::vector<TAbbrevEntry> entries;
    for (const auto& l : *lines)
        if (auto e = ParseAbbrevLine(l)) entries.push_back(*e);
    ASSERT_GE(entries.size(), 15u);
    ASSERT_LE(entries.size(), 250u);
    bool laid = false;
    for (const auto& e : entries) {
        EXPECT_FALSE(e.abbreviation.empty());
        EXPECT_FALSE(e.label.empty()) << e.abbreviation;
        EXPECT_FALSE(e.description.empty()) << e.abbreviation;
        laid = laid || e.abbreviation == "LAID";
    }
    EXPECT_TRUE(laid);
}

}  // namespace
