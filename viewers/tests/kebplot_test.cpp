// The series graph program kebplot as a whole, in the sample soybean
// directory after the sample run: key scripts in, screens and pictures out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>

#include "bgi/bgi.hpp"
#include "dos/dos.hpp"

#include "kebplot_config.hpp"
#include "vorta/sample_run.hpp"
#include "vorta/scripted.hpp"
#include "vorta/year2005.hpp"

namespace fs = std::filesystem;
using vortatest::readText;
using vortatest::writeText;

namespace {

const fs::path kKebplot = vortatest::binDir() / "kebplot";

// Sets the file mask to "*.SBG *.SBT" (Alt-D, the mask prompt).
const std::initializer_list<const char*> kBothFiles = {
    "Alt-D", "Down", "Enter", "Del", "Del", "Del", "Del", "Del", "text:*.SBG *.SBT", "Enter"};

class KebplotTest : public vortatest::ScriptedProgramTest {
  protected:
    void SetUp() override {
        ScriptedProgramTest::SetUp();
        soybean_ = vortatest::runSoybeanSample(dir_, {1});
        fs::current_path(soybean_);
    }
    Result kebplot(const std::vector<std::string>& keys,
                   const std::vector<std::string>& args = {}) {
        std::string s;
        for (const auto& k : keys) s += k + "\n";
        return run(kKebplot, args, s);
    }
    // The frame at which a row first shows the text; -1 when none does.
    int firstFrame(const std::vector<Frame>& frames, std::string_view text, int from = 0) const {
        for (size_t i = static_cast<size_t>(from); i < frames.size(); ++i)
            for (const auto& r : frames[i].rows)
                if (r.find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
    // The display lists written with the frames, by the index of their
    // frame (the files count frames from 1).
    std::vector<std::pair<int, std::vector<std::string>>> pictures() const {
        std::vector<std::pair<int, std::vector<std::string>>> out;
        for (int n = 1; n <= 400; ++n) {
            const fs::path list = dir_ / ("screen.txt-" + std::to_string(n) + ".txt");
            if (!fs::exists(list)) continue;
            EXPECT_TRUE(fs::exists(dir_ / ("screen.txt-" + std::to_string(n) + ".png"))) << n;
            out.emplace_back(n - 1, vortatest::lines(readText(list)));
        }
        return out;
    }
    static bool hasText(const std::vector<std::string>& list, std::string_view text) {
        const std::string quoted = "\"" + std::string(text) + "\"";
        return std::any_of(list.begin(), list.end(), [&](const std::string& l) {
            return l.rfind("text ", 0) == 0 && l.find(quoted) != std::string::npos;
        });
    }
    fs::path soybean_;
};

std::vector<std::string> keys(std::initializer_list<std::initializer_list<const char*>> groups) {
    std::vector<std::string> out;
    for (const auto& g : groups)
        for (const char* k : g) out.push_back(k);
    return out;
}

TEST_F(KebplotTest, PlotsRunOneWithItsObservationsAndTheOneToOneLine) {
    const auto r = kebplot(keys(
        {kBothFiles,
         // Load both files, go to the series, select run 1 and
         // the observed treatment 1 (series 6).
         {"Enter", "Right", "Enter", "F9", "Enter", "Down", "Down", "Down", "Down", "Down", "Enter",
          // Graph 1: LAID over DATE.
          "F3", "text:date", "Tab", "text:laid", "F10",
          // Plot, 1:1 line on and off, leave, exit.
          "F10", "F2", "F2", "Esc", "Esc", "y"}}));
    EXPECT_EQ(r.code, 0) << r.err;
    const auto frames = this->frames();
    ASSERT_GE(firstFrame(frames, "Files: C:\\VORTA35\\SOYBEAN\\*.SBG *.SBT"), 0);
    EXPECT_GE(firstFrame(frames, "1. RUN   1        : IRRIGATED, 76 CM ROWS"), 0);
    EXPECT_GE(firstFrame(frames, "♦ 6. EXP. DATA (T): VRKL9101SB"), 0);
    const auto pics = pictures();
    ASSERT_EQ(pics.size(), 3u);  // the keys F2, F2 and Esc were taken on the graph
    const auto& first = pics[0].second;
    EXPECT_TRUE(hasText(first, "RUN   1        : IRRIGATED, 76 CM ROWS"));
    EXPECT_TRUE(
        hasText(first, "EXP. DATA (T): VRKL9101SB SOYBEAN ROW SPACING AND IRRIGATION, KELLA 19"));
    EXPECT_TRUE(hasText(first, "Days from 26-May-91"));
    EXPECT_TRUE(hasText(first, "Legend:"));
    EXPECT_TRUE(hasText(first, "Graph No: 1/1"));
    EXPECT_TRUE(hasText(first, "PgDn:next  PgUp:previous  F2: 1:1  Esc:exit"));
    EXPECT_EQ(first.front(), "bkcolor 1");
    // F2 adds the 1:1 line in the foreground, the second F2 the same line
    // in the background colour.
    const auto& on = pics[1].second;
    const auto& off = pics[2].second;
    ASSERT_EQ(on.size(), first.size() + 1);
    ASSERT_EQ(off.size(), first.size() + 2);
    const std::string line = on.back();
    EXPECT_EQ(line.rfind("line ", 0), 0u) << line;
    EXPECT_NE(line.find(" 15 solid FFFF 1 "), std::string::npos) << line;
    std::string erased = line;
    erased.replace(erased.find(" 15 solid"), 9, " 1 solid");
    EXPECT_EQ(off.back(), erased);
}

TEST_F(KebplotTest, ADashedSeriesShowsItsDashesAlongTheDailyPoints) {
    // Run 1 of LAID over DATE in slot 1 drawn dashed (line type 4) without
    // markers: one short segment a day, and the dash pattern runs on across
    // them.
    const std::initializer_list<const char*> clear = {"Del", "Del", "Del", "Del", "Del", "Del", "Del",
                                                      "Del", "Del", "Del", "Del", "Del", "Del", "Del"};
    const auto r = kebplot(keys(
        {kBothFiles,
         {"Enter", "Right", "Enter", "F9", "Enter", "Down", "Down", "Down", "Down", "Down", "Enter",
          "F3", "text:date", "Tab", "text:laid", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab",
          "Tab", "Tab", "Tab"},
         clear, {"text:dash", "Tab"}, clear, {"text:none", "F10", "F10", "Esc", "Esc", "y"}}));
    EXPECT_EQ(r.code, 0) << r.err;
    const auto pics = pictures();
    ASSERT_EQ(pics.size(), 1u);
    const auto& list = pics[0].second;
    // The pixels of the series' segments, one a step along each one's
    // longer axis, and how many of them the picture shows in its colour.
    std::set<std::pair<int, int>> path;
    int colour = -1, segments = 0;
    for (const std::string& l : list) {
        if (l.rfind("line ", 0) != 0 || l.find(" dashed F8F8 1 ") == std::string::npos) continue;
        int x1, y1, x2, y2, c;
        ASSERT_EQ(std::sscanf(l.c_str(), "line %d %d %d %d %d", &x1, &y1, &x2, &y2, &c), 5) << l;
        colour = c;
        ++segments;
        const int n = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        for (int k = 0; k <= n; ++k) {
            const auto step = [&](int d) { return n == 0 ? 0 : static_cast<int>(std::floor(k * d / double(n) + 0.5)); };
            path.insert({x1 + step(x2 - x1), y1 + step(y2 - y1)});
        }
    }
    ASSERT_GT(segments, 60) << "a segment a day";
    const auto picture = bgi::decodePnm(bgi::renderPnm(list).value_or(""));
    ASSERT_TRUE(picture);
    size_t shown = 0;
    for (const auto& [x, y] : path) shown += picture->at(x, y) == bgi::paletteRgb(colour);
    // Five pixels of every eight are dashes; segments of a few pixels each
    // starting the pattern afresh would show nearly all of them.
    EXPECT_GT(shown, path.size() / 2) << shown << " of " << path.size();
    EXPECT_LT(shown, path.size() * 3 / 4) << shown << " of " << path.size();
}

// The sample run moved to 2005: its dates have five digits ("05146"), and
// the graph over DATE counts its days from the 2005 planting day.
class Kebplot2005Test : public KebplotTest {
  protected:
    void SetUp() override {
        ScriptedProgramTest::SetUp();
        const fs::path suite = dir_ / "VORTA35";
        fs::copy(vortatest::sourceRoot() / "data" / "VORTA35", suite, fs::copy_options::recursive);
        for (const char* file : {"runbatch", "modinput", "grelmod", "MODEL.ERR"})
            fs::copy_file(vortatest::binDir() / file, suite / file);
        fs::create_symlink("grelmod", suite / "SBLGM980");
        ASSERT_TRUE(vortatest::soybeanSampleIn2005(suite));
        soybean_ = vortatest::runSoybeanSample(dir_, {1});
        fs::current_path(soybean_);
    }
};

TEST_F(Kebplot2005Test, DaysCountFromThe2005PlantingDay) {
    const auto r = kebplot(keys({kBothFiles,
                                 {"Enter", "Right", "Enter", "F9", "Enter", "Down", "Down", "Down",
                                  "Down", "Down", "Enter", "F3", "text:date", "Tab", "text:laid",
                                  "F10", "F10", "Esc", "Esc", "y"}}));
    EXPECT_EQ(r.code, 0) << r.err;
    const auto frames = this->frames();
    EXPECT_GE(firstFrame(frames, "1. RUN   1        : IRRIGATED, 76 CM ROWS"), 0);
    EXPECT_GE(firstFrame(frames, "6. EXP. DATA (T): VRKL0501SB"), 0);
    const auto pics = pictures();
    ASSERT_EQ(pics.size(), 1u);
    const auto& graph = pics[0].second;
    EXPECT_TRUE(hasText(graph, "Days from 26-May-5"));
    EXPECT_TRUE(hasText(graph, "RUN   1        : IRRIGATED, 76 CM ROWS"));
    EXPECT_TRUE(
        hasText(graph, "EXP. DATA (T): VRKL0501SB SOYBEAN ROW SPACING AND IRRIGATION, KELLA 20"));
}

TEST_F(KebplotTest, MessagesPagingAndTheGraphWithoutSeries) {
    const auto r = kebplot(
        keys({{// Nothing loaded; the default mask lists the observations (the
               // second file): loaded, none selected; one selected, no graphs.
               "F10", "Space", "Right", "Enter", "F10", "Space", "F9", "Enter", "F10", "Space",
               // Graph 1 LAID over DATE, graph 2 LAID over NOPE.
               "F3", "text:date", "Tab", "text:laid", "PgDn", "text:laid", "Shift-Tab", "text:nope",
               "F10",
               // Plot from graph 2: its notice; PgDn on the last graph shows
               // graph 1, PgUp on graph 1 the last one.
               "F10", "PgDn", "PgUp", "Esc", "Esc", "y"}}));
    EXPECT_EQ(r.code, 0) << r.err;
    const auto frames = this->frames();
    const int loaded = firstFrame(frames, " No series selected ");
    EXPECT_GE(firstFrame(frames, " No series loaded "), 0);
    EXPECT_GT(loaded, firstFrame(frames, " No series loaded "));
    EXPECT_GT(firstFrame(frames, " No graphs defined "), loaded);
    const int notice = firstFrame(frames, "Graph  2: No series contains these variables");
    ASSERT_GE(notice, 0);
    EXPECT_NE(frames[static_cast<size_t>(notice)].rows[12].find("Variables : NOPE, LAID"),
              std::string::npos);
    EXPECT_NE(
        frames[static_cast<size_t>(notice)].rows[24].find("PgUp:previous  PgDn:next  Esc:exit"),
        std::string::npos);
    EXPECT_GT(firstFrame(frames, "Graph  2: No series contains these variables", notice + 1),
              notice + 1);
    // The one picture: graph 1, between the two notices.
    const auto pics = pictures();
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(pics.front().first, notice + 1);
    EXPECT_TRUE(hasText(pics.front().second, "Graph No: 1/2"));
}

TEST_F(KebplotTest, SeriesScreenKeysAndDeletingTheLastSeries) {
    const auto r = kebplot(
        keys({kBothFiles,
              {"Enter", "Right", "Enter", "F9",
               // Ctrl+T selects all 7, Ctrl+U none; series 1 selected and
               // discarded; the view of the series now first.
               "Ctrl-T", "Ctrl-U", "Enter", "Del", "F2", "Esc", "F9",
               // Unload the growth file; discard both observed series:
               // the file screen again, where the observations load anew.
               "Left", "Enter", "F9", "Del", "Del", "Right", "Enter", "Esc", "n", "Esc", "y"}}));
    EXPECT_EQ(r.code, 0) << r.err;
    const auto frames = this->frames();
    int at = firstFrame(frames, "♦ 7. EXP. DATA");
    ASSERT_GE(at, 0);
    EXPECT_NE(frames[static_cast<size_t>(at)].rows[14].find("♦ 1. RUN   1"), std::string::npos);
    EXPECT_NE(frames[static_cast<size_t>(at + 1)].rows[14].find("  1. RUN   1"), std::string::npos);
    // Del on series 1, then the view of the series now first.
    at = firstFrame(frames, " View series ");
    ASSERT_GE(at, 0);
    const auto& view = frames[static_cast<size_t>(at)].rows;
    EXPECT_NE(view[10].find("Series 1"), std::string::npos);
    EXPECT_NE(view[13].find("Title: RUN   2        : RAINFED, 76 CM ROWS"), std::string::npos);
    EXPECT_NE(view[14].find("No. of columns: 13          No. of rows: "), std::string::npos)
        << view[14];
    EXPECT_NE(view[15].find("           Selected: No"), std::string::npos);
    EXPECT_NE(view[18].find("DATE  CDAY  L#SD"), std::string::npos);
    // The exit question, refused with n.
    at = firstFrame(frames, "Do you really want to exit KEBPLOT (y/n) ?");
    ASSERT_GE(at, 0);
    EXPECT_NE(
        frames[static_cast<size_t>(at)].rows[24].find("Press Y(es) to exit or N(o) to continue"),
        std::string::npos);
    // After the two Dels the file screen is back, and Enter on the
    // observations (no longer marked) loads their two series again.
    const int back =
        firstFrame(frames, "Select files for graphing", firstFrame(frames, " View series ") + 3);
    ASSERT_GT(back, 0);
    const int again = firstFrame(frames, " 2. EXP. DATA", back);
    ASSERT_GT(again, back);
    EXPECT_NE(frames[static_cast<size_t>(again)].rows[2].find("Select files for graphing"),
              std::string::npos);
}

TEST_F(KebplotTest, AMaskChangeMarksEveryFileNotLoaded) {
    const auto r = kebplot(keys({{"Right", "Enter"},
                                 // The mask changed on the series screen: back to the file
                                 // screen, where Enter reads the file a second time.
                                 {"F9", "Alt-D", "Down", "Enter", "Del", "Del", "Del", "Del", "Del",
                                  "text:*.SBT", "Enter", "Enter", "Esc", "y"}}));
    EXPECT_EQ(r.code, 0) << r.err;
    const auto frames = this->frames();
    const int listed = firstFrame(frames, "Files: C:\\VORTA35\\SOYBEAN\\*.SBT");
    ASSERT_GE(listed, 0);
    EXPECT_NE(frames[static_cast<size_t>(listed)].rows[2].find("Select files for graphing"),
              std::string::npos);
    EXPECT_EQ(firstFrame(frames, " 3. EXP. DATA"), listed + 1);
    EXPECT_GE(firstFrame(frames, " 4. EXP. DATA"), listed + 1);
}

TEST_F(KebplotTest, CtrlEnterMergesIntoTheFileLoadedBefore) {
    writeText(soybean_ / "AAAA9001.SBT",
              "*SIMULATED\n@DATE LAID\n 91150 1.0\n 91151 1.2\n 91152 1.4\n");
    writeText(soybean_ / "AAAA9002.SBT", "*MEASURED\n@DATE CWAD\n 91150 100\n 91151 120\n");
    // AAAA9001.SBT, AAAA9002.SBT, NBAL.OUT, VRKL9101.SBT, WBAL.OUT.
    const auto r = kebplot(
        {"Enter", "Right", "Ctrl-Enter", "Right", "Right", "Ctrl-Enter", "Space", "Esc", "y"});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto frames = this->frames();
    const int merged = firstFrame(frames, " 1. SIMULATED (Merged)");
    ASSERT_GE(merged, 0);
    EXPECT_EQ(firstFrame(frames, " 2. MEASURED"), -1);
    // The sample's observations (2 series) into the file of one series:
    // refused, and the observations stay loaded.
    EXPECT_GT(firstFrame(frames, "Files contain unequal numbers of series"), merged);
    EXPECT_GT(firstFrame(frames, " 3. EXP. DATA (T)"), merged);
}

TEST_F(KebplotTest, ShellSwitchEndsAtOnceAndKeepWritesTheConfiguration) {
    auto r = kebplot({"Esc"}, {"/shell"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(firstFrame(frames(), "Do you really want"), -1);

    r = kebplot(keys({{"F3", "text:date", "Tab", "text:laid", "F10", "Alt-S", "Down", "Down",
                       "Enter", "Enter", "Esc", "y"}}));
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(fs::exists(soybean_ / "KEBPLOT3.CFG"));
    EXPECT_EQ(fs::file_size(soybean_ / "KEBPLOT3.CFG"), kebplot::kConfigSize);
    // The next start reads it: graph 1 is defined; its default mask is
    // empty, so no file is listed.
    r = kebplot({"F3", "Esc", "Esc", "y"});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto frames = this->frames();
    const int editor = firstFrame(frames, "Graph specifications");
    ASSERT_GE(editor, 0);
    EXPECT_NE(frames[static_cast<size_t>(editor)].rows[1].find("═ 1/1 ═"), std::string::npos);
    EXPECT_NE(frames[static_cast<size_t>(editor)].rows[3].find("DATE"), std::string::npos);
    EXPECT_GE(firstFrame(frames, "Files: C:\\VORTA35\\SOYBEAN\\ "), 0);
}

TEST_F(KebplotTest, TheFirstExistingConfigurationOfTheCommandLineWins) {
    auto config = [&](const char* name, const char* mask) {
        kebplot::TConfigRec rec = kebplot::StartConfig();
        rec.defaultMask = mask;
        writeText(soybean_ / name, kebplot::EncodeConfig(rec));
    };
    config("FIRST.CFG", "*.SBG");
    config("SECOND.CFG", "*.SBT");
    const struct {
        std::vector<std::string> args;
        const char* mask;
    } cases[] = {
        {{"NONE", "SECOND.CFG"}, "*.SBT"},
        {{"FIRST", "SECOND.CFG"}, "*.SBG"},
        {{"/SHELL", "second"}, "*.SBT"},
        {{}, "*.??T"},
    };
    for (const auto& c : cases) {
        const auto r = kebplot({"Esc", "y"}, c.args);
        EXPECT_EQ(r.code, 0);
        EXPECT_GE(firstFrame(frames(), std::string("Files: C:\\VORTA35\\SOYBEAN\\") + c.mask), 0)
            << c.mask;
    }
    // A bad configuration file: the message, then the defaults.
    writeText(soybean_ / "BAD.CFG", "not a configuration");
    const auto r = kebplot({"Space", "Esc", "y"}, {"BAD.CFG"});
    EXPECT_EQ(r.code, 0);
    EXPECT_GE(firstFrame(frames(), "Error in reading configuration file BAD.CFG"), 0);
    EXPECT_GE(firstFrame(frames(), "Files: C:\\VORTA35\\SOYBEAN\\*.??T"), 0);
}

TEST_F(KebplotTest, InformationAndViewFileBoxes) {
    const auto r = kebplot({"F1", "Enter", "Esc", "Right", "F2", "x", "Esc", "Esc", "y"});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto frames = this->frames();
    const int info = firstFrame(frames, "as part of the KEB crop simulation system");
    ASSERT_GE(info, 0);
    EXPECT_GE(firstFrame(frames, "with full VORTA v3.5 data format compatibility"), 0);
    EXPECT_NE(frames[static_cast<size_t>(info)].rows[6].find(" KEBPLOT v3.2 "), std::string::npos);
    // Enter does not close it; Esc does.
    EXPECT_GE(firstFrame(frames, "as part of the KEB", info + 1), info + 1);
    const int view = firstFrame(frames, " View file: VRKL9101.SBT ");
    ASSERT_GE(view, 0);
    EXPECT_NE(frames[static_cast<size_t>(view)].rows[8].find("*EXP. DATA (T): VRKL9101SB"),
              std::string::npos);
    EXPECT_NE(frames[static_cast<size_t>(view)].rows[19].find(" Created: "), std::string::npos);
}

// An empty key script: the program gets Esc until the layer ends it with
// 124, through the program's exit procedure, which goes back to the start
// directory and restores the screen.  With address randomisation off the
// exit once reached a path object destroyed before it; every run must end
// with 124.
TEST_F(KebplotTest, AnEmptyKeyScriptEndsWith124EveryTime) {
    const std::optional<fs::path> setarch = dos::findCommand("setarch");
    for (int i = 0; i < 20; ++i) {
        writeText(dir_ / "keys.txt", "");
        ::setenv("VORTA_KEYS", (dir_ / "keys.txt").c_str(), 1);
        ::setenv("VORTA_SCREEN", (dir_ / "screen.txt").c_str(), 1);
        dos::RunOptions quiet;
        quiet.input = dos::kNullDevice;
        quiet.output = quiet.error = dir_ / "err.txt";
        const int code = setarch ? dos::run(*setarch, {"-R", kKebplot.string()}, quiet).code
                                 : dos::run(kKebplot, {}, quiet).code;
        ASSERT_EQ(code, 124) << "run " << i << ": " << readText(dir_ / "err.txt");
        EXPECT_EQ(readText(dir_ / "err.txt"), "key script ran out\n");
    }
    ::unsetenv("VORTA_KEYS");
    ::unsetenv("VORTA_SCREEN");
}

}  // namespace
