// The graph program on the sample soybean directory after the batch
// driver ran both experiments: choosing the simulation, the time-course
// lists of experiment-named and generic files, a data file picked, and the
// series read from the sample's files.
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "bgi/bgi.hpp"
#include "graphwin.hpp"
#include "options.hpp"
#include "uservars.hpp"
#include "plot.hpp"
#include "reader.hpp"
#include "state.hpp"
#include "vorta/sample_run.hpp"
#include "vorta/scripted.hpp"
#include "vorta/tooltree.hpp"
#include "dos/dos.hpp"

namespace {

using vortatest::readText;
namespace fs = std::filesystem;

// Fixture for the tests that need real simulation output. GoogleTest builds a new object and calls
// SetUp before each test, so a test may write GRAPH.INI or USER.VAR into the suite directory
// without touching the next one's files. The helpers fall into two groups: mirplot() drives the
// program by key names and returns its screens, while header(), contains() and find() read files
// and screens for comparison.
class MirplotSampleTest : public vortatest::ScriptedProgramTest {
  protected:
    // The base SetUp has to come first, because the steps below work in dir_, which the base class
    // provides. The order of the two sample runs also matters for soybean_, which takes the
    // directory returned by the first.
    void SetUp() override {
        ScriptedProgramTest::SetUp();
        // One batch each: VRKL9101 writes experiment-named files, VRKL9201
        // the generic ones with long records.
        soybean_ = vortatest::runSoybeanSample(dir_, {1});
        // The returned path is dropped, since the tests look for the files of both runs under the
        // one soybean directory: VRKL9101.SBG from the first and GROWTH.OUT from the second.
        vortatest::runSoybeanSample(dir_, {2});
        suite_ = dir_ / "VORTA35";
        // The program and its code table are placed side by side in the suite directory, where the
        // tests also put GRAPH.INI and look for USER.VAR. Without overwrite_existing, copy_file
        // would throw if the sample installation already held a file of that name.
        for (const char* f : {"mirplot", "DATA.CDE"}) fs::copy_file(vortatest::binDir() / f, suite_ / f, fs::copy_options::overwrite_existing);
        // This changes the directory of the whole test process. Tests that name a data file
        // without a path, such as the series test with VRKL9101.SBG, depend on it.
        fs::current_path(soybean_);
    }
    // Joins the key names into a script of one key per line, runs the program without arguments
    // and returns the screens it recorded. The exit code is checked with EXPECT, since ASSERT
    // cannot be used in a function that returns a value; a failed run therefore still hands its
    // frames to the caller. Tests that need an argument, such as field-data mode with E, call
    // run() themselves.
    std::vector<Frame> mirplot(const std::vector<std::string>& keys) {
        std::string script;
        for (const auto& k : keys) script += k + "\n";
        const Result r = run(suite_ / "mirplot", {}, script);
        EXPECT_EQ(r.code, 0) << r.out << r.err;
        return frames();
    }
    // The search stays within one row. A message that wraps over two rows must be looked up by a
    // part that stands on one of them, which is why some tests search for an unfinished sentence.
    static bool contains(const Frame& f, const std::string& text) {
        for (const auto& r : f.rows) {
            if (r.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // The first frame that shows `text`.
    static const Frame* find(const std::vector<Frame>& frames, const std::string& text) {
        // The pointer returned leads into the caller's vector, so it is valid as long as that
        // vector is alive and unchanged. Tests use this to get a frame's index or to tell whether
        // another frame came later.
        for (const Frame& f : frames) {
            if (contains(f, text)) return &f;
        }
        return nullptr;
    }
    // The code of each column of a file's first "@DATE" line.
    static std::vector<std::string> header(const fs::path& file) {
        // Dropping the @ makes the first word plain DATE, which is then skipped together with
        // CDAY. The result therefore starts at the third word of the line: code i belongs to word
        // i + 2 of a data line, so code 5 is word 7. A file without such a line gives an empty
        // list, which the callers catch by checking the size.
        for (const std::string& l : vortatest::lines(readText(file))) {
            if (l.rfind("@DATE", 0) != 0) continue;
            std::vector<std::string> codes;
            std::istringstream in(l.substr(1));
            for (std::string w; in >> w;) {
                if (w != "DATE" && w != "CDAY") codes.push_back(w);
            }
            return codes;
        }
        return {};
    }
    // Opens the crop list and walks eleven entries down from the first, to the twelfth, then takes
    // it. The keys end where the list of simulation results is shown, so callers go on with Enter
    // to accept a result.
    static std::vector<std::string> soybean() {
        std::vector<std::string> k = {"Ctrl-F2"};
        for (int i = 0; i < 11; ++i) k.push_back("Down");
        k.push_back("Enter");
        return k;
    }
    // soybean_ is the data directory holding the results of both runs; suite_ is the VORTA35
    // directory the program is started from.
    fs::path soybean_, suite_;
};

TEST_F(MirplotSampleTest, ASimulationResultIsChosenAndItsGrowthFileListed) {
    // Soybean: the experiment-named results are VRKL9101's alone.
    auto keys = soybean();
    // Enter accepts the simulation result, then Alt-S and Enter open the growth dialog. Esc has to
    // come before the final Alt-X, because inside the growth dialog Alt-X opens the choice of the
    // X variable instead of ending the program.
    for (const char* k : {"Enter", "Alt-S", "Enter", "Esc", "Alt-X"}) keys.push_back(k);
    const auto f = mirplot(keys);
    const Frame* results = find(f, "Select Simulation Result");
    ASSERT_TRUE(results);
    EXPECT_TRUE(contains(*results, "VRKL9101"));
    EXPECT_FALSE(contains(*results, "VRKL9201"));
    const Frame* growth = find(f, "═ GROWTH ═");
    ASSERT_TRUE(growth);
    EXPECT_NE(growth->rows[24].find("Simulation: VRKL9101"), std::string::npos);
    // The five runs, and the header's variables in column order by their names.
    int runs = 0;
    // Rows 4 to 18 are the fifteen list rows of the dialog, and the boxes of the run list start at
    // column 46. Each comparison adds 0 or 1, so the sum is the number of runs shown unmarked.
    for (int row = 4; row <= 18; ++row) runs += cells(*growth, row, 46, 4) == "[ ] ";
    EXPECT_EQ(runs, 5);
    EXPECT_EQ(cells(*growth, 4, 50, 25), "IRRIGATED, 76 CM ROWS    ");
    const auto codes = header(soybean_ / "VRKL9101.SBG");
    ASSERT_GE(codes.size(), 6u);
    EXPECT_EQ(codes[5], "GWAD");
    // Variables are listed one per row from row 4 in the order of the file's header, so code 5
    // stands on row 9.
    EXPECT_EQ(cells(*growth, 4 + 5, 7, 22), "Seed dry weight, kg/ha");
    // Fewer than 16 codes in the short record: one page, no Next.
    EXPECT_FALSE(contains(*growth, "Next"));
}

TEST_F(MirplotSampleTest, DefaultNamesListTheGenericFilesRunsWithPages) {
    // Enter on the first crop entry selects the default file names, so no result list has to be
    // answered. Space, PgDn and Alt-R follow directly on the opening of the dialog, which lets the
    // test address their screens by counting from there.
    std::vector<std::string> keys = {"Ctrl-F2", "Enter", "Alt-S", "Enter", "Space", "PgDn", "Alt-R", "Esc", "Alt-X"};
    const auto f = mirplot(keys);
    const Frame* growth = find(f, "═ GROWTH ═");
    ASSERT_TRUE(growth);
    EXPECT_NE(growth->rows[24].find("Simulation: Default"), std::string::npos);
    int runs = 0;
    for (int row = 4; row <= 18; ++row) runs += cells(*growth, row, 46, 4) == "[ ] ";
    EXPECT_EQ(runs, 2);
    // The long record holds more than 15 codes: pages.
    EXPECT_TRUE(contains(*growth, "Next"));
    EXPECT_TRUE(contains(*growth, "Previous"));
    // Space marks the first variable; PgDn shows page 2; Reset clears the
    // marks and goes back to page 1.
    size_t at = 0;
    // growth points into f, so comparing addresses gives its index. The next three frames then
    // belong to Space, PgDn and Alt-R, and the size check below keeps at + 3 within the vector.
    for (size_t i = 0; i < f.size(); ++i) {
        if (&f[i] == growth) at = i;
    }
    ASSERT_LT(at + 3, f.size());
    EXPECT_EQ(cells(f[at + 1], 4, 3, 3), "[X]");
    const auto codes = header(soybean_ / "GROWTH.OUT");
    ASSERT_GT(codes.size(), 15u);
    EXPECT_NE(cells(f[at + 2], 4, 10, 30), cells(f[at + 1], 4, 10, 30));  // another page
    EXPECT_EQ(cells(f[at + 3], 4, 3, 3), "[ ]");
    EXPECT_EQ(cells(f[at + 3], 4, 10, 20), cells(f[at], 4, 10, 20));
}

TEST_F(MirplotSampleTest, ACropWithoutResultsClicksAndSaysSo) {
    // Five entries down is a crop without results in the sample. The first Enter takes it and
    // brings up the message, the second confirms the message, and Esc leaves the crop list that
    // reappears.
    std::vector<std::string> keys = {"Ctrl-F2", "Down", "Down", "Down", "Down", "Down", "Enter", "Enter", "Esc", "Alt-X"};
    const auto f = mirplot(keys);
    const Frame* message = find(f, "No previous simulation result");
    ASSERT_TRUE(message);
    EXPECT_EQ(beeps(*message), 1);  // the click, whatever the sound setting
    // Back in the crop list after OK.
    bool cropListAgain = false;
    // Both addresses belong to elements of f, so a greater address means a later screen. Without
    // this condition the crop list shown before the message would satisfy the test.
    for (const Frame& fr : f) cropListAgain = cropListAgain || (&fr > message && contains(fr, "Select Crop Code"));
    EXPECT_TRUE(cropListAgain);
}

TEST_F(MirplotSampleTest, ADataFileIsPickedThroughTheFileDialog) {
    // A key that starts with text: types the rest into the current field. The file is chosen
    // first, since the USER dialog reached through Alt-S and u lists the variables of that file.
    std::vector<std::string> keys = {"Ctrl-F9", "text:WATER.OUT", "Enter", "Esc", "Alt-S", "u", "Esc", "Esc", "Alt-X"};
    const auto f = mirplot(keys);
    EXPECT_TRUE(find(f, "Select Data File"));
    const Frame* water = find(f, "═ USER ═");
    ASSERT_TRUE(water);
    EXPECT_TRUE(contains(*water, "Extractable soil water, mm"));
    // The menu item names the file, its directory shortened.
    const Frame* item = find(f, "Selected File... C:\\...\\WATER.OUT");
    EXPECT_TRUE(item);
}

TEST_F(MirplotSampleTest, FieldDataModeListsTheTreatmentsAndVariablesOfTheChosenFile) {
    // The first Alt-S and Enter are pressed before a file has been chosen, and the same pair is
    // repeated after the file dialog. The two attempts differ in nothing but the chosen file.
    const std::vector<std::string> keys = {"Alt-S", "Enter", "Alt-O", "f", "text:VRKL9101.SBT", "Enter",
                                           "Alt-S", "Enter", "Esc", "Esc", "Alt-X"};
    const Result r = run(suite_ / "mirplot", {"E"}, vortatest::keys(keys));
    EXPECT_EQ(r.code, 0) << r.err;
    const auto f = frames();
    // Without a chosen file Field Data does nothing.
    EXPECT_FALSE(contains(f[1], "FIELD DATA"));
    const Frame* dialog = find(f, "Select Experimental Data File");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(contains(*dialog, "VRKL9101.SBT"));
    const Frame* field = find(f, "═ FIELD DATA ═");
    ASSERT_TRUE(field);
    EXPECT_TRUE(contains(*field, "Trt Numbers"));
    EXPECT_EQ(cells(*field, 4, 50, 18), "Treatment Number 1");
    EXPECT_EQ(cells(*field, 5, 50, 18), "Treatment Number 2");
    EXPECT_EQ(cells(*field, 4, 7, 25), "Caterpillar larvae per m2");
    EXPECT_EQ(cells(*field, 8, 7, 22), "Seed dry weight, kg/ha");
    EXPECT_NE(field->rows[24].find("Experiment: VRKL9101.SBT"), std::string::npos);
}

TEST_F(MirplotSampleTest, SummaryListsOfTheChosenSimulationAndOfTheDefaultFiles) {
    // VRKL9101: Summary Validation > Single plotting, then Summary Response.
    auto keys = soybean();
    // The keys make three visits: the validation dialog of VRKL9101, its response dialog with two
    // page turns, and the response dialog once more after Ctrl-F2 and Enter have switched to the
    // default names.
    for (const char* k : {"Enter", "Alt-S", "s", "s", "Esc", "Alt-S", "r", "PgDn", "PgDn", "Esc", "Ctrl-F2", "Enter",
                          "Alt-S", "r", "Esc", "Esc", "Alt-X"}) {
        keys.push_back(k);
    }
    const auto f = mirplot(keys);
    const Frame* overview = find(f, "═ OVERVIEW ═");
    ASSERT_TRUE(overview);
    EXPECT_EQ(cells(*overview, 4, 3, 23), "(•) Anthesis Date (dap)");
    int rows = 0;
    // A radio button starts with a parenthesis whether it is chosen or not, so comparing that one
    // character counts all entries on the page.
    for (int row = 4; row <= 18; ++row) rows += cells(*overview, row, 3, 1) == "(";
    EXPECT_EQ(rows, 15);  // the first page of the table's 21 labels
    EXPECT_TRUE(contains(*overview, "Next"));  // 21 rows: two pages
    // The frames are gathered in screen order, so the first is the response dialog of VRKL9101 as
    // it opened and the last belongs to the default files. The size check guards both ends.
    std::vector<const Frame*> summaries;
    for (const Frame& fr : f) {
        if (contains(fr, "═ SUMMARY ═")) summaries.push_back(&fr);
    }
    ASSERT_GE(summaries.size(), 3u);
    EXPECT_TRUE(contains(*summaries[0], "Y Variables"));
    EXPECT_TRUE(contains(*summaries[0], "Planting date, YYDDD"));
    // Page 3 holds the codes only the measured file has (after the 35 summary codes).
    bool filea = false;
    for (const Frame* s : summaries) filea = filea || contains(*s, "Full pod (first seed) date, YYDDD");
    EXPECT_TRUE(filea);
    // The default SUMMARY.OUT (VRKL9201) lists its codes too.
    EXPECT_TRUE(contains(*summaries.back(), "Simulation start date, YYDDD"));
}

// The pictures a run wrote: their display lists and PNG files, in order.
std::vector<fs::path> pictures(const fs::path& dir) {
    // Collects the display lists by name, screen.txt- followed by a number and .txt. The PNG of a
    // picture has the same name but for its extension, so a caller can derive it from the list's
    // path. An empty result means that the run drew nothing, which some tests expect.
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        if (n.rfind("screen.txt-", 0) == 0 && n.size() > 4 && n.substr(n.size() - 4) == ".txt") out.push_back(e.path());
    }
    // directory_iterator gives no particular order, and sorting by name would put picture 10
    // before picture 9. The prefix is 11 characters long, so substr(11) starts at the number, and
    // stoi stops at the dot of the extension.
    std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) {
        return std::stoi(a.filename().string().substr(11)) < std::stoi(b.filename().string().substr(11));
    });
    return out;
}

// The display list lines of a kind, split into words.
std::vector<std::vector<std::string>> drawn(const fs::path& list, const std::string& kind) {
    // Words are split at blanks, which suits records made of numbers and keywords. A quoted text
    // would be broken up too, so texts() reads those lines by their quotes instead.
    std::vector<std::vector<std::string>> out;
    for (const std::string& l : vortatest::lines(readText(list))) {
        std::istringstream in(l);
        std::vector<std::string> w;
        for (std::string x; in >> x;) w.push_back(x);
        if (!w.empty() && w[0] == kind) out.push_back(w);
    }
    return out;
}

// Lines of a colour one pixel wide: the sides of the symbols.
int thinLines(const fs::path& list, const std::string& colour) {
    // In a line record word 5 is the colour and word 8 the thickness. The callers count symbols by
    // their sides, four for a square and three for a triangle: five squares and one more in the
    // legend make 24. Curves are drawn with thickness 3 and do not disturb the count.
    int n = 0;
    for (const auto& w : drawn(list, "line")) n += w[5] == colour && w[8] == "1";
    return n;
}

// The texts of a display list.
std::vector<std::string> texts(const fs::path& list) {
    std::vector<std::string> out;
    for (const std::string& l : vortatest::lines(readText(list))) {
        if (l.rfind("text ", 0) != 0) continue;
        // The text runs from behind the first quote to before the last character, which is taken
        // to be the closing quote. In a line of 16 characters with the quote at position 11, the 3
        // characters from position 12 are returned. Blanks inside the quotes survive, which
        // matters for labels and legend entries.
        const size_t q = l.find('"');
        out.push_back(l.substr(q + 1, l.size() - q - 2));
    }
    return out;
}

TEST_F(MirplotSampleTest, TheGrowthGraphOfSeedWeightWithItsMeasuredPoints) {
    auto keys = soybean();
    // Five Downs reach GWAD, which is code 5 of the header. Tab changes to the run list, where
    // Space marks the first run. Alt-G draws the graph and the Enter after it closes the picture.
    for (const char* k : {"Enter", "Alt-S", "Enter", "Down", "Down", "Down", "Down", "Down", "Space", "Tab", "Space",
                          "Alt-G", "Enter", "Esc", "Alt-X"}) {
        keys.push_back(k);
    }
    const auto f = mirplot(keys);
    const auto lists = pictures(dir_);
    ASSERT_EQ(lists.size(), 1u);
    const fs::path list = lists[0];
    // Run 1 of the file: its first and last day, its largest seed weight.
    float first = 0, last = 0, top = 0;
    bool inside = false;
    // Reads the expected values from the result file independently of the program's reader. The
    // first @DATE line starts run 1; the next one, or an empty line after at least one day has
    // been read, ends it. Empty lines before the first day are skipped.
    for (const std::string& l : vortatest::lines(readText(soybean_ / "VRKL9101.SBG"))) {
        if (l.rfind("@DATE", 0) == 0) {
            if (inside) break;
            inside = true;
            continue;
        }
        if (!inside || l.find_first_not_of(" \r") == std::string::npos) {
            if (inside && first > 0) break;
            continue;
        }
        std::istringstream in(l);
        std::vector<std::string> w;
        for (std::string x; in >> x;) w.push_back(x);
        // The remainder drops the year and keeps the day of the year, so 78190 would become 190.
        // No day of the year is 0, so 0 can stand for a first day not yet found.
        const float day = static_cast<float>(std::stoi(w[0]) % 1000);
        if (first == 0) first = day;
        last = day;
        // Word 7 is GWAD, code 5 behind the two leading columns DATE and CDAY.
        top = std::max(top, std::stof(w[7]));
    }
    // The time axis leaves ten days free on both sides of the run. The upper end of the y axis is
    // then rounded by the program's own function, so the labels expected below follow the same
    // rule as those drawn.
    const float xmin = first - 10, xmax = last + 10;
    float ymin = 0, ymax = top;
    mirplot::RoundAxisRange(ymin, ymax, 4);
    const auto t = texts(list);
    // Four intervals give five labels on each axis. With days from 140 to 280 they would stand at
    // 140, 175, 210, 245 and 280. The y label takes k quarters of ymax alone, which is right
    // because this axis starts at 0.
    for (int k = 0; k <= 4; ++k) {
        const int day = static_cast<int>(std::lround(static_cast<float>(k) * (xmax - xmin) / 4 + xmin));
        EXPECT_NE(std::find(t.begin(), t.end(), mirplot::DayLabel(day)), t.end()) << mirplot::DayLabel(day);
        const std::string label = mirplot::FormatAxisNumber(ymax * static_cast<float>(k) / 4, ymin, ymax);
        EXPECT_NE(std::find(t.begin(), t.end(), label), t.end()) << label;
    }
    EXPECT_NE(std::find(t.begin(), t.end(), "  (    1.00) Seed kg/ha - IRRIGATED, 76 CM ROWS"), t.end());
    // The five measured seed weights as squares of colour 14.
    std::string png = list.string();
    // Replaces the last four characters, .txt, to get the picture's PNG. The PNG is merely checked
    // for existence; the pixels tested below come from rendering the display list again.
    png.replace(png.size() - 4, 4, ".png");
    const auto pic = bgi::decodePnm(*bgi::renderPnm(vortatest::lines(readText(list))));
    ASSERT_TRUE(pic);
    EXPECT_TRUE(fs::exists(png));
    const std::uint32_t yellow = bgi::paletteRgb(14);
    const struct {
        float day, value;
    } seeds[] = {{220, 40}, {230, 520}, {240, 1480}, {250, 2450}, {260, 3050}};
    for (const auto& sd : seeds) {
        // The plot area reaches from 64 to 607 across and from 39 to 334 down. Pixel rows count
        // downwards, so the value is subtracted from the bottom row. If the y axis ran from 0 to
        // 4000, a value of 1480 would lie 109 pixels up, on row 225.
        const int px = 64 + static_cast<int>(std::lround((sd.day - xmin) * (607 - 64) / (xmax - xmin)));
        const int py = 334 - static_cast<int>(std::lround(sd.value * (334 - 39) / (ymax - ymin)));
        bool found = false;
        for (int dx = -1; dx <= 1; ++dx) {
            // Looks for the left side of the square, three pixels left of its centre. One pixel of
            // tolerance in each direction absorbs differences in rounding between this calculation
            // and the drawing.
            for (int dy = -1; dy <= 1; ++dy) found = found || pic->at(px - 3 + dx, py + dy) == yellow;
        }
        EXPECT_TRUE(found) << sd.day;
    }
    // Outside the plot area colour 14 may appear only from row 398 down, which leaves room for the
    // legend's own symbol. A symbol drawn at a wrong place above that row is caught here. ASSERT
    // stops at the first such pixel instead of reporting thousands.
    for (int y = 0; y < pic->height; ++y) {
        for (int x = 0; x < pic->width; ++x) {
            const bool box = x >= 64 && x <= 607 && y >= 39 && y <= 334;
            if (!box && y < 398) {
                ASSERT_NE(pic->at(x, y), yellow) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(thinLines(list, "14"), 5 * 4 + 4);  // and the legend's square
    // A key closes the picture: the dialog again, on page 1.
    const Frame* back = nullptr;
    for (size_t i = 0; i < f.size(); ++i) {
        // Cuts the picture's number out of its file name: screen.txt-7.txt has 16 characters, so
        // one character is taken from position 11. The frame whose header carries that number is
        // the picture, and the frame after it shows what the closing key brought back.
        if (f[i].header.find(lists[0].filename().string().substr(11, lists[0].filename().string().size() - 15) + " ") != std::string::npos) {
            back = i + 1 < f.size() ? &f[i + 1] : nullptr;
        }
    }
    ASSERT_TRUE(back);
    EXPECT_TRUE(contains(*back, "═ GROWTH ═"));
}

TEST_F(MirplotSampleTest, TheGraphButtonsMessagesAndTheQuestionOnMeasuredData) {
    // With exp=P the program asks whether to include the measured data each time it draws. Other
    // tests set N to leave them out or A to take them without a question.
    vortatest::writeText(suite_ / "GRAPH.INI", "[Mirplot]\r\nexp=P\r\n");
    auto keys = soybean();
    for (const char* k : {"Enter", "Alt-S", "Enter", "Alt-G", "Enter"}) keys.push_back(k);
    // Marks seven variables, which with one run make seven plots, one more than the limit of six.
    for (int i = 0; i < 7; ++i) {
        keys.push_back("Space");
        keys.push_back("Down");
    }
    for (const char* k : {"Tab", "Space", "Alt-G", "Enter", "Alt-R", "Down", "Down", "Down", "Down", "Down", "Space",
                          "Tab", "Space", "Alt-G", "n", "Enter", "Esc", "Alt-X"}) {
        keys.push_back(k);
    }
    const auto f = mirplot(keys);
    EXPECT_TRUE(find(f, "No variables are selected!"));
    EXPECT_TRUE(find(f, "You can only select 1-6 plot(s) per"));
    EXPECT_TRUE(find(f, "Include Experimental Data"));
    const auto lists = pictures(dir_);
    // One picture is left although Alt-G was pressed three times: the first attempt had nothing
    // marked and the second too much, and neither drew anything.
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(thinLines(lists[0], "14"), 0);  // No: no measured squares
}

TEST_F(MirplotSampleTest, SummaryGraphs) {
    auto keys = soybean();
    // In the validation dialog the entry under the cursor is plotted, so Alt-G follows the Downs
    // without a Space. The response dialog has two lists of check boxes, and one entry is marked
    // in each before drawing.
    for (const char* k : {"Enter", "Alt-S", "s", "s", "Down", "Down", "Down", "Down", "Down", "Alt-G", "Enter", "Esc",
                          "Alt-S", "r", "Down", "Down", "Down", "Down", "Down", "Down", "Space", "Tab", "Down", "Down",
                          "Down", "Down", "Down", "Down", "Down", "Space", "Alt-G", "Enter", "Esc", "Esc", "Alt-X"}) {
        keys.push_back(k);
    }
    const auto f = mirplot(keys);
    const auto lists = pictures(dir_);
    ASSERT_EQ(lists.size(), 2u);
    // Seed yield, measured against simulated: four treatments were measured.
    EXPECT_EQ(thinLines(lists[0], "14"), 4 * 4);
    const auto t = texts(lists[0]);
    EXPECT_NE(std::find(t.begin(), t.end(), "Seed Yield (kg/ha;dry)"), t.end());
    // HWAM against CWAM: five simulated squares, four measured triangles.
    EXPECT_EQ(thinLines(lists[1], "14"), 5 * 4 + 4);  // with the legend's symbols
    EXPECT_EQ(thinLines(lists[1], "12"), 4 * 3 + 3);
}

TEST_F(MirplotSampleTest, AVariableWithoutValuesIsSaidSo) {
    // Field data: stink bugs were counted for treatment 1 only.
    const std::vector<std::string> keys = {"Alt-O", "f", "text:VRKL9101.SBT", "Enter", "Alt-S", "Enter", "Down", "Space",
                                           "Tab", "Down", "Space", "Alt-G", "Enter", "Esc", "Esc", "Alt-X"};
    const Result r = run(suite_ / "mirplot", {"E"}, vortatest::keys(keys));
    EXPECT_EQ(r.code, 0) << r.err;
    // The pointer is tested for null within this statement and not kept, so it need not outlive
    // what frames() returns.
    EXPECT_TRUE(find(frames(), "No value available for the selected"));
    EXPECT_TRUE(pictures(dir_).empty());
}

TEST_F(MirplotSampleTest, AFieldDataGraphTakesEachTreatmentsPointsFromItsOwnBlock) {
    // LAI of treatments 1 and 2: treatment 2's lines stand in the third block.
    const std::vector<std::string> keys = {"Alt-O", "f", "text:VRKL9101.SBT", "Enter", "Alt-S", "Enter", "Down", "Down",
                                           "Down", "Space", "Tab", "Space", "Down", "Space", "Alt-G", "Enter", "Esc",
                                           "Esc", "Alt-X"};
    const Result r = run(suite_ / "mirplot", {"E"}, vortatest::keys(keys));
    EXPECT_EQ(r.code, 0) << r.err;
    const auto lists = pictures(dir_);
    ASSERT_EQ(lists.size(), 1u);
    // The treatments have different numbers of values, eight and two, and different symbols. If
    // one received points of the other, the counts of 36 and 9 would no longer hold.
    EXPECT_EQ(thinLines(lists[0], "14"), 8 * 4 + 4);  // treatment 1's eight LAI values of block 1 and the legend's square
    EXPECT_EQ(thinLines(lists[0], "12"), 2 * 3 + 3);   // treatment 2's two, as triangles
}

// Calls the reader directly, without the program or its screens. The order is fixed: storage for
// the series first, then ScanRuns, whose variable table supplies the number of GWAD, then the
// choice of variable and run, and last the reading.
TEST_F(MirplotSampleTest, ASeriesReadsTheFilesColumn) {
    mirplot::ProgramState st;
    st.dataPath = "";
    st.programDir = suite_;
    mirplot::allocateSeries(st.plot);
    st.reader.slots[9] = (suite_ / "DATA.CDE").string();
    // A bare file name, unlike the full path in slot 9. It can be found because SetUp made the
    // soybean directory the current one.
    st.reader.slots[1] = "VRKL9101.SBG";
    mirplot::ScanRuns(st, 9, 1, 1);
    ASSERT_EQ(st.reader.RunTable.size(), 5u);
    int gwad = 0;
    for (size_t i = 0; i < st.reader.OutputVarTable.size(); ++i) {
        // Variables are numbered from 1, which leaves 0 to mean that GWAD was not found. Series
        // are counted from 1 as well, while the points within a series start at 0.
        if (st.reader.OutputVarTable[i].code == "GWAD") gwad = static_cast<int>(i) + 1;
    }
    ASSERT_GT(gwad, 0);
    st.plot.seriesCount = 1;
    st.plot.plotVar[1] = gwad;
    st.plot.plotRun[1] = 1;
    mirplot::ReadSimulatedSeries(st, 1);
    // The file's own column of run 1: the lines after its "@DATE" up to the empty line.
    std::vector<float> dates, values;
    bool inside = false;
    for (const std::string& l : vortatest::lines(readText(soybean_ / "VRKL9101.SBG"))) {
        if (l.rfind("@DATE", 0) == 0) {
            if (inside) break;
            inside = true;
            continue;
        }
        if (!inside) continue;
        if (l.find_first_not_of(" \r") == std::string::npos) break;
        std::istringstream in(l);
        std::vector<std::string> w;
        for (std::string s; in >> s;) w.push_back(s);
        dates.push_back(std::stof(w[0]));
        // The number counts from 1 and two columns stand before the first variable, so variable 6
        // is word 7. The date above is kept whole, year included, because the series is expected
        // to hold it that way.
        values.push_back(std::stof(w[static_cast<size_t>(gwad) + 1]));
    }
    ASSERT_GT(dates.size(), 10u);
    ASSERT_EQ(st.plot.SimCount[1], static_cast<int>(values.size()));
    EXPECT_EQ(st.plot.SimX[1][0], dates.front());
    EXPECT_EQ(st.plot.SimX[1][values.size() - 1], dates.back());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(st.plot.SimY[1][i], values[i]) << i;
    // Without this a column of zeros read alike on both sides would pass the comparison.
    EXPECT_GT(values.back(), 1000);  // a season's seed
}

// ---- the X variable, the local menu and the option dialogs

// Keys from the start to the growth dialog of VRKL9101 with GWAD of run 1 marked.
std::vector<std::string> seedWeightOfRun1() {
    // The keys end with the growth dialog still open and both marks set. Callers continue with
    // Alt-G to draw or with Alt-X to choose the X variable.
    std::vector<std::string> k = {"Ctrl-F2"};
    for (int i = 0; i < 11; ++i) k.push_back("Down");
    for (const char* x : {"Enter", "Enter", "Alt-S", "Enter", "Down", "Down", "Down", "Down", "Down", "Space", "Tab",
                          "Space"}) {
        k.push_back(x);
    }
    return k;
}

// Joins two key lists. The left one is taken by value, so the caller's list stays as it was. A
// bare braced list cannot be an operand of +, which is why callers write out the vector type.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The dotted lines of a display list (the grid).
int dottedLines(const fs::path& list) {
    int n = 0;
    for (const auto& w : drawn(list, "line")) n += std::find(w.begin(), w.end(), "dotted") != w.end();
    return n;
}

TEST_F(MirplotSampleTest, TheLocalMenuRedrawsWithNewRangesAndGridAndPrintsToAFile) {
    vortatest::writeText(suite_ / "GRAPH.INI", "[Mirplot]\r\ndriver=31\r\nport=4\r\nfile=SEED\r\n");
    // Five pictures result: the first from Alt-G and one from each d in the local menu. The Enter
    // after each closes the picture and returns to the menu, where the next letter is read.
    const auto keys = seedWeightOfRun1() +
                      std::vector<std::string>{"Alt-G", "Enter", "Alt-O", "d", "Enter",               // again
                                               "c", "Tab", "Tab", "text:0", "Tab", "text:3000", "Enter",  // y 0-3000
                                               "d", "Enter", "g", "d", "Enter", "g", "d", "Enter",    // grid off, on
                                               "o", "Enter", "Esc", "Esc", "Esc", "Alt-X"};
    const auto f = mirplot(keys);
    const auto lists = pictures(dir_);
    ASSERT_EQ(lists.size(), 5u);
    // Drawn again with the same ranges: the same picture.
    EXPECT_EQ(readText(lists[1]), readText(lists[0]));
    const auto t = texts(lists[2]);
    // The new upper limit of 3000 is labelled in thousands. Finding it proves that the range typed
    // in the dialog reached the axis.
    EXPECT_NE(std::find(t.begin(), t.end(), "3.00k"), t.end());
    EXPECT_EQ(texts(lists[1]) == t, false);
    // The grid starts on; the first switch turns it off, the second on.
    EXPECT_GT(dottedLines(lists[2]), 0);
    EXPECT_EQ(dottedLines(lists[3]), 0);
    EXPECT_EQ(dottedLines(lists[4]), dottedLines(lists[2]));
    EXPECT_TRUE(find(f, "Grid OFF"));
    const Frame* confirm = find(f, "Print Confirmation");
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(contains(*confirm, "Device Driver : "));
    EXPECT_TRUE(contains(*confirm, "Filename      : "));
    // The driver record and the PostScript page in the data directory.
    const fs::path aux = soybean_ / "AUXSTAT.BIN";
    ASSERT_TRUE(fs::exists(aux));
    EXPECT_EQ(fs::file_size(aux), 88u);
    const std::string record = readText(aux);
    fs::path page;
    // The test knows only how the page's name begins, from file=SEED, so it searches for it. The
    // driver record must then contain the full name found here.
    for (const auto& e : fs::directory_iterator(soybean_)) {
        if (e.path().filename().string().rfind("SEED", 0) == 0) page = e.path();
    }
    ASSERT_FALSE(page.empty());
    EXPECT_NE(record.find(page.filename().string()), std::string::npos);
    EXPECT_EQ(readText(page).rfind("%!PS", 0), 0u);
    // Ghostscript has to be installed for this test. Rendering the page at a low resolution shows
    // that the PostScript can be executed, and not merely that it starts with the right mark. Its
    // output goes to a log that is shown on failure.
    const auto gs = dos::findCommand("gs");
    ASSERT_TRUE(gs);
    dos::RunOptions quiet;
    quiet.output = dir_ / "gs.log";
    quiet.errorToOutput = true;
    const auto r = dos::run(*gs, {"-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=ppmraw", "-r20",
                                  "-sOutputFile=" + (dir_ / "p.ppm").string(), page.string()},
                            quiet);
    EXPECT_EQ(r.code, 0) << readText(dir_ / "gs.log");
}

// The position (0-based) of a code in the growth file's variable list.
int indexOf(const std::vector<std::string>& codes, const std::string& code) {
    // A code that is missing gives the size of the list, an index past its end, so callers compare
    // the result with the size. Where the list is on the screen, the index is also the number of
    // Downs from its first entry.
    return static_cast<int>(std::find(codes.begin(), codes.end(), code) - codes.begin());
}

// The legend entries of a picture, in order.
std::vector<std::string> legend(const fs::path& list) {
    // Legend entries are recognised by their start, two blanks and the parenthesis around the
    // multiplier, as in the entry with 1.00 for seed weight.
    std::vector<std::string> out;
    for (const std::string& t : texts(list)) {
        if (t.rfind("  (", 0) == 0) out.push_back(t);
    }
    return out;
}

TEST_F(MirplotSampleTest, AVariableOnTheXAxisDrawsSymbolsAndResetReturnsToTime) {
    // Measured data are switched off, so every thin line of colour 14 comes from a simulated
    // point.
    vortatest::writeText(suite_ / "GRAPH.INI", "[Mirplot]\r\nexp=N\r\n");
    const auto codes = header(soybean_ / "VRKL9101.SBG");
    const int lai = indexOf(codes, "LAID");
    ASSERT_LT(lai, static_cast<int>(codes.size()));
    auto keys = seedWeightOfRun1() + std::vector<std::string>{"Alt-X"};
    for (int i = 0; i < lai; ++i) keys.push_back("Down");
    // The dialog for the X variable is opened three times: to choose LAI, to confirm it again with
    // Enter after the graph, and after Alt-R to be left with Esc. The marks for GWAD and run 1
    // survive the first visit, or Alt-G would have nothing to draw.
    keys = keys + std::vector<std::string>{"Enter", "Alt-G", "Enter", "Alt-X", "Enter", "Alt-R", "Alt-X", "Esc",
                                           "Esc", "Alt-X"};
    const auto f = mirplot(keys);
    const Frame* xDialog = find(f, "Select X Variables");
    ASSERT_TRUE(xDialog);
    EXPECT_FALSE(contains(*xDialog, "Next"));  // one page of the short record
    const Frame* chosen = find(f, "X-Var.: LAI");
    ASSERT_TRUE(chosen);
    // One symbol (a square of four sides) at each of run 1's days.
    int days = 0;
    bool inside = false;
    for (const std::string& l : vortatest::lines(readText(soybean_ / "VRKL9101.SBG"))) {
        if (l.rfind("@DATE", 0) == 0) {
            if (inside) break;
            inside = true;
        } else if (inside) {
            if (l.find_first_not_of(" \r") == std::string::npos) break;
            ++days;
        }
    }
    const auto lists = pictures(dir_);
    ASSERT_EQ(lists.size(), 1u);
    // Four sides for each day and nothing more, so the legend adds no square in this kind of
    // graph.
    EXPECT_EQ(thinLines(lists[0], "14"), 4 * days);
    // The dialog opens again on the variable chosen; Reset clears the
    // marks and returns the axis to time.
    size_t at = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        if (contains(f[i], "Select X Variables")) at = i;
    }
    ASSERT_GT(at, 0u);
    const Frame& again = f[at - 1];  // the second X dialog, before the Esc
    (void)again;
    std::vector<const Frame*> growth;
    for (const Frame& g : f) {
        if (contains(g, "═ GROWTH ═") && !contains(g, "Select X Variables")) growth.push_back(&g);
    }
    ASSERT_GE(growth.size(), 3u);
    const Frame* afterReset = nullptr;
    // Reset is recognised by its effect: two neighbouring screens of which the first still names
    // LAI and the second names time. Esc in the later dialog cannot be mistaken for it, since the
    // axis is back on time by then.
    for (size_t i = 0; i + 1 < f.size(); ++i) {
        if (contains(f[i], "X-Var.: LAI") && contains(f[i + 1], "X-Var.: Time") && contains(f[i + 1], "═ GROWTH ═")) {
            afterReset = &f[i + 1];
        }
    }
    ASSERT_TRUE(afterReset);
    // Column 3 holds the boxes of the variables and column 46 those of the runs, so both lists are
    // checked for marks left behind.
    for (int row = 4; row <= 18; ++row) {
        EXPECT_NE(cells(*afterReset, row, 3, 3), "[X]") << row;
        EXPECT_NE(cells(*afterReset, row, 46, 3), "[X]") << row;
    }
}

TEST_F(MirplotSampleTest, TheXVariableDialogPagesPastFifteenAndEscReturnsToTime) {
    const std::vector<std::string> keys = {"Ctrl-F2", "Enter", "Alt-S", "Enter", "Alt-X", "PgDn", "Enter",
                                           "Alt-X", "Esc", "Esc", "Alt-X"};
    const auto f = mirplot(keys);
    const Frame* first = find(f, "Select X Variables");
    ASSERT_TRUE(first);
    EXPECT_TRUE(contains(*first, "Next"));
    EXPECT_TRUE(contains(*first, "Previous"));
    // Page 2 begins with the 16th variable: Ok takes it.
    const auto codes = header(soybean_ / "GROWTH.OUT");
    ASSERT_GT(codes.size(), 15u);
    std::string name;
    // Takes the expected label from the code table itself: the line starts with the code and a
    // blank, and the label fills 15 columns from position 5. If no line matches, name stays empty
    // and the check after the trimming fails.
    for (const std::string& l : vortatest::lines(readText(suite_ / "DATA.CDE"))) {
        if (l.rfind(codes[15] + " ", 0) == 0 && l.size() > 20) {
            name = l.substr(5, 15);
            break;
        }
    }
    name.erase(name.find_last_not_of(' ') + 1);
    ASSERT_FALSE(name.empty());
    EXPECT_TRUE(find(f, "X-Var.: " + name.substr(0, 12))) << name;  // as wide as the view
    // Esc in the dialog returns the axis to time.
    EXPECT_TRUE(contains(f[f.size() - 3], "X-Var.: Time"));
}

TEST_F(MirplotSampleTest, TwoVariablesOfThreeRunsGiveSixSeriesRunByRun) {
    vortatest::writeText(suite_ / "GRAPH.INI", "[Mirplot]\r\nexp=N\r\n");
    const auto codes = header(soybean_ / "VRKL9101.SBG");
    const int lai = indexOf(codes, "LAID"), gwad = indexOf(codes, "GWAD");
    std::vector<std::string> keys = {"Ctrl-F2"};
    for (int i = 0; i < 11; ++i) keys.push_back("Down");
    keys = keys + std::vector<std::string>{"Enter", "Enter", "Alt-S", "Enter"};
    // The list is walked downwards once, so the variable that comes first in the file has to be
    // marked first. With positions 1 and 5 this gives one Down, Space, four Downs, Space. The
    // expected legend names below are ordered by the same comparison.
    for (int i = 0; i < std::min(lai, gwad); ++i) keys.push_back("Down");
    keys.push_back("Space");
    for (int i = std::min(lai, gwad); i < std::max(lai, gwad); ++i) keys.push_back("Down");
    keys = keys + std::vector<std::string>{"Space", "Tab", "Space", "Down", "Space", "Down", "Space", "Alt-G", "Enter",
                                           "Esc", "Alt-X"};
    const auto f = mirplot(keys);
    const Frame* dialog = find(f, "═ GROWTH ═");
    ASSERT_TRUE(dialog);
    const auto lists = pictures(dir_);
    ASSERT_EQ(lists.size(), 1u);
    const auto entries = legend(lists[0]);
    ASSERT_EQ(entries.size(), 6u);
    const std::string first = lai < gwad ? "LAI" : "Seed kg/ha";
    const std::string second = lai < gwad ? "Seed kg/ha" : "LAI";
    // Integer division gives the run and the remainder the variable. Entry 3 is run 1 counted from
    // 0, whose title stands on row 5, and the second variable.
    for (size_t k = 0; k < 6; ++k) {
        std::string title = cells(*dialog, 4 + static_cast<int>(k / 2), 50, 25);
        title.erase(title.find_last_not_of(' ') + 1);
        EXPECT_NE(entries[k].find(") " + (k % 2 ? second : first) + " - " + title), std::string::npos) << entries[k];
    }
}

TEST_F(MirplotSampleTest, OptionWaitsForAGraphAndSummaryResponseTakesOnePair) {
    auto keys = soybean();
    // Alt-O is pressed in the growth dialog before anything has been drawn. In the response dialog
    // the first Alt-G meets two marked entries and is refused; after one more Space the second
    // Alt-G draws.
    for (const char* k : {"Enter", "Alt-S", "Enter", "Alt-O", "Esc", "Alt-S", "r", "Space", "Down", "Space", "Tab",
                          "Space", "Alt-G", "Enter", "Space", "Alt-G", "Enter", "Alt-O", "m", "Esc", "Esc",
                          "Esc", "Alt-X"}) {
        keys.push_back(k);
    }
    const auto f = mirplot(keys);
    // No local menu before a graph was shown.
    size_t growthAt = 0;
    // Finds the first growth screen; 0 serves as not found. The loop after it follows the unbroken
    // stretch of growth screens, which includes the one after Alt-O, and stops before the response
    // dialog, where the menu does open later.
    for (size_t i = 0; i < f.size(); ++i) {
        if (contains(f[i], "═ GROWTH ═") && !growthAt) growthAt = i;
    }
    ASSERT_GT(growthAt, 0u);
    for (size_t i = growthAt; i < f.size() && contains(f[i], "═ GROWTH ═"); ++i) {
        EXPECT_FALSE(contains(f[i], "Display Graph Again"));
    }
    EXPECT_TRUE(find(f, "You can only select one"));
    // After the graph the local menu opens; its multipliers item is off here.
    EXPECT_EQ(pictures(dir_).size(), 1u);
    EXPECT_TRUE(find(f, "Display Graph Again"));
    EXPECT_FALSE(find(f, "Change Multipliers"));
}

TEST_F(MirplotSampleTest, RangesAndMultipliersTakeOnlyValidValues) {
    vortatest::writeText(suite_ / "GRAPH.INI", "[Mirplot]\r\nexp=N\r\n");
    const auto keys = seedWeightOfRun1() +
                      std::vector<std::string>{"Alt-G", "Enter", "Alt-O",
                                               // min equal to max: the y pair stays
                                               "c", "Tab", "Tab", "text:100", "Tab", "text:100", "Enter", "d", "Enter",
                                               // 0 and a text: the multiplier stays; 2 is taken
                                               "m", "text:0", "Enter", "d", "Enter", "m", "text:x", "Enter", "d",
                                               "Enter", "m", "text:2", "Enter", "d", "Enter", "Esc", "Esc", "Alt-X"};
    const auto f = mirplot(keys);
    const auto lists = pictures(dir_);
    ASSERT_EQ(lists.size(), 5u);
    // Pictures 1 to 3 follow the refused entries, equal limits, a multiplier of 0 and one that is
    // no number. Identical display lists show that none of them changed the graph; picture 4
    // follows the accepted multiplier.
    for (size_t i = 1; i <= 3; ++i) EXPECT_EQ(readText(lists[i]), readText(lists[0])) << i;
    const auto entries = legend(lists[4]);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].rfind("  (    2.00) Seed kg/ha", 0), 0u) << entries[0];
    const Frame* minMax = find(f, "Change Min. & Max.");
    ASSERT_TRUE(minMax);
    EXPECT_TRUE(contains(*minMax, "    0.0000"));  // 4 decimals in 10
    const Frame* multipliers = find(f, "Change Multipliers");
    ASSERT_TRUE(multipliers);
    EXPECT_TRUE(contains(*multipliers, "Multiplier #1:"));
    EXPECT_TRUE(contains(*multipliers, "1.00"));
}

TEST_F(MirplotSampleTest, GraphColorOfLineOneColoursTheNextCurve) {
    vortatest::writeText(suite_ / "GRAPH.INI", "[Mirplot]\r\nexp=N\r\n");
    // Counterpart of thinLines() for curves, which are drawn with thickness 3.
    const auto thick = [](const fs::path& list, const std::string& colour) {
        int n = 0;
        for (const auto& w : drawn(list, "line")) n += w[5] == colour && w[8] == "3";
        return n;
    };
    // The colour is changed before a graph exists, and the growth dialog is opened afterwards in
    // the same session. Left moves one colour down, so the first curve is expected in 13 where
    // other tests find 14.
    auto keys = std::vector<std::string>{"Esc", "Alt-O", "c", "g", "Down", "Tab", "Down", "Tab", "Left", "Enter", "Esc"};
    keys = keys + seedWeightOfRun1() + std::vector<std::string>{"Alt-G", "Enter", "Esc", "Alt-X"};
    const auto f = mirplot(keys);
    const Frame* dialog = find(f, "═ Graph Color ═");
    ASSERT_TRUE(dialog);
    for (const char* t : {"BackGround", "Graph", "Group", "Item", "Color"}) EXPECT_TRUE(contains(*dialog, t)) << t;
    const auto lists = pictures(dir_);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(thick(lists[0], "14"), 0);
    EXPECT_GT(thick(lists[0], "13"), 0);
}

TEST_F(MirplotSampleTest, GraphOptionsNeedSomethingToPlotAndPathsEndInABackslash) {
    const std::vector<std::string> keys = {
        "Esc", "Alt-O", "g", "Tab", "Tab", "Tab", "Down", "Enter",  // simulated: Don't plot, measured: Plot
        "Esc", "Alt-S", "Esc",                                      // the bar of field-data mode
        "Alt-O", "g", "Tab", "Tab", "Down", "Enter", "Enter", "Esc",  // both Don't plot: refused
        "d", "text:C:\\DATA", "Enter", "d", "Esc", "Esc", "Alt-X"};
    const auto f = mirplot(keys);
    EXPECT_TRUE(find(f, "Field Data..."));
    const Frame* refused = find(f, "No data plotting option selected!");
    ASSERT_TRUE(refused);
    // OK leaves the dialog open.
    size_t at = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        if (&f[i] == refused) at = i;
    }
    ASSERT_LT(at + 1, f.size());
    // The frame after the refusal shows the effect of Enter on the message: the message is gone,
    // while the options dialog is still there to be corrected.
    EXPECT_TRUE(contains(f[at + 1], "Graph Options"));
    EXPECT_FALSE(contains(f[at + 1], "No data plotting option selected!"));
    std::vector<const Frame*> paths;
    for (const Frame& g : f) {
        if (contains(g, "Change Default Data Path")) paths.push_back(&g);
    }
    ASSERT_GE(paths.size(), 2u);
    // The last such frame comes from opening the dialog a second time, so it shows the stored path
    // and not the one typed. The blank at the end of the expected text rules out a second
    // backslash.
    EXPECT_TRUE(contains(*paths.back(), "C:\\DATA\\ "));
}

TEST(MirplotOptions, PathsAndNumbersAsTheDialogsTakeThem) {
    // Outer blanks are removed before the backslash is added, an existing backslash is not
    // doubled, and a path of blanks becomes empty instead of a lone backslash.
    const struct {
        const char* typed;
        const char* stored;
    } paths[] = {{"C:\\DATA", "C:\\DATA\\"}, {"  C:\\X\\  ", "C:\\X\\"}, {"   ", ""}, {"A:", "A:\\"}};
    for (const auto& c : paths) EXPECT_EQ(mirplot::PathWithBackslash(c.typed), c.stored) << c.typed;
    // Blanks around a number are accepted, but anything left over after it, as in 12a, refuses the
    // whole text. The value is compared only for accepted texts.
    const struct {
        const char* text;
        bool number;
        float value;
    } numbers[] = {{" 3000 ", true, 3000}, {"-1.5", true, -1.5f}, {"x", false, 0}, {"", false, 0}, {"12a", false, 0}};
    for (const auto& c : numbers) {
        float v = 0;
        EXPECT_EQ(mirplot::NumberOf(c.text, v), c.number) << c.text;
        if (c.number) {
            EXPECT_EQ(v, c.value);
        }
    }
    // Simulated data not plotted needs measured data plotted.
    EXPECT_TRUE(mirplot::PlottingOptionsValid('P', 'N'));
    EXPECT_TRUE(mirplot::PlottingOptionsValid('D', 'A'));
    EXPECT_FALSE(mirplot::PlottingOptionsValid('D', 'N'));
    // P leaves the measured data to a question at drawing time, so it does not count as plotted
    // and cannot make up for missing simulated data.
    EXPECT_FALSE(mirplot::PlottingOptionsValid('D', 'P'));
}

// ---- user-selected variables and the XY data listing

// Keys that move a check-box list from its first entry to entry `index`
// of the page holding it, paging with Alt-N first.
std::vector<std::string> toEntry(int index) {
    // Pages hold 15 entries: index 37 gives two page turns and seven Downs. This relies on the
    // cursor standing on the first entry after a page turn.
    std::vector<std::string> k;
    for (int p = 0; p < index / 15; ++p) k.push_back("Alt-N");
    for (int i = 0; i < index % 15; ++i) k.push_back("Down");
    return k;
}

int pagesOf(size_t count) {
    // Rounds up to whole pages of 15, with at most 45 entries counted and at least one page. So 16
    // codes give 2 pages, 60 give 3 and 0 gives 1.
    return static_cast<int>(std::max<size_t>(1, (std::min<size_t>(count, 45) + 14) / 15));
}

TEST_F(MirplotSampleTest, UserVariablesOfTwoFilesMakeOneGraphAndAreSavedAndRetrieved) {
    vortatest::writeText(suite_ / "GRAPH.INI", "[Mirplot]\r\nexp=N\r\n");
    const auto growth = header(soybean_ / "GROWTH.OUT"), water = header(soybean_ / "WATER.OUT");
    const int gwad = indexOf(growth, "GWAD"), sw3d = indexOf(water, "SW3D");
    ASSERT_LT(gwad, static_cast<int>(growth.size()));
    ASSERT_LT(sw3d, static_cast<int>(water.size()));
    // The walk to the second file assumes that it starts on page 1. If GWAD stood on a later page,
    // pagesOf() page turns from there would go too far.
    ASSERT_LT(gwad, 15);
    // Default names; Select Graph, User-Selected Variables, Define.
    auto keys = std::vector<std::string>{"Ctrl-F2", "Enter", "Esc", "Alt-S", "v", "d"} + toEntry(gwad);
    keys.push_back("Space");
    for (int p = 0; p < pagesOf(growth.size()); ++p) keys.push_back("Alt-N");  // on to the water file
    // Alt-S and Alt-Y save the chosen set and Esc leads on to the dialog that plots it. There both
    // variables are marked in turn, then run 1 in the other list.
    keys = keys + toEntry(sw3d) + std::vector<std::string>{"Space", "Alt-S", "Alt-Y", "Esc",
                                                           // the graph of both, run 1
                                                           "Space", "Down", "Space", "Tab", "Space", "Alt-G", "Enter",
                                                           "Esc", "Alt-X"};
    auto f = mirplot(keys);
    EXPECT_TRUE(find(f, "User-Selected - (GROWTH)"));
    EXPECT_TRUE(find(f, "User-Selected - (WATER)"));
    EXPECT_TRUE(find(f, "Save the selected variables as the"));
    const Frame* dialog = find(f, "USER-SELECTED VARIABLES");
    ASSERT_TRUE(dialog);
    const auto lists = pictures(dir_);
    ASSERT_EQ(lists.size(), 1u);
    const auto entries = legend(lists[0]);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NE(entries[0].find(") Seed kg/ha - "), std::string::npos) << entries[0];
    const auto thick = [&](const std::string& colour) {
        int n = 0;
        for (const auto& w : drawn(lists[0], "line")) n += w[5] == colour && w[8] == "3";
        return n;
    };
    EXPECT_GT(thick("14"), 10);  // both curves
    EXPECT_GT(thick("12"), 10);
    // USER.VAR beside the program: three lines of seven masks.
    const std::string saved = readText(suite_ / "USER.VAR");
    // With VORTA_UPDATE_GOLDEN set to 1 the expected file is rewritten from this run, and the
    // comparison that follows then cannot fail. A change in the golden file has to be checked by
    // reading it.
    if (const char* u = std::getenv("VORTA_UPDATE_GOLDEN"); u && std::string(u) == "1") {
        vortatest::writeText(vortatest::sourceRoot() / "mirplot" / "tests" / "golden" / "USER.VAR", saved);
    }
    EXPECT_EQ(saved, readText(vortatest::sourceRoot() / "mirplot" / "tests" / "golden" / "USER.VAR"));

    // A second start asks, and Yes gives back the same set: saved again unchanged.
    fs::remove(suite_ / "GRAPH.INI");
    f = mirplot({"Ctrl-F2", "Enter", "Esc", "Alt-S", "v", "d", "Alt-Y", "Alt-S", "Alt-Y", "Esc", "Esc", "Alt-X"});
    EXPECT_TRUE(find(f, "Retrieve the default set of user"));
    const Frame* retrieved = find(f, "User-Selected - (GROWTH)");
    ASSERT_TRUE(retrieved);
    EXPECT_TRUE(contains(*retrieved, "[X] Seed dry weight, kg/ha"));
    int chosen = 0;
    // In this dialog the chosen variables have a list of their own with boxes at column 42. Two
    // marks there show that the entries of both files came back, not just that of the page on
    // display.
    for (int row = 4; row <= 18; ++row) chosen += cells(*retrieved, row, 42, 3) == "[X]";
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(readText(suite_ / "USER.VAR"), saved);
}

TEST_F(MirplotSampleTest, FifteenUserVariablesAreKeptAndASixteenthWarned) {
    auto keys = std::vector<std::string>{"Ctrl-F2", "Enter", "Esc", "Alt-S", "v", "d", "Space"};
    // The first Space was given above, so these fourteen pairs bring the number to fifteen, all on
    // one page. The sixteenth variable is marked after the page turn below.
    for (int i = 1; i < 15; ++i) {
        keys.push_back("Down");
        keys.push_back("Space");
    }
    keys = keys + std::vector<std::string>{"Alt-O", "Alt-N", "Space", "Alt-O", "Enter", "Esc", "Esc", "Alt-X"};
    const auto f = mirplot(keys);
    std::vector<size_t> oks;
    const Frame* warned = find(f, "Only the first 15 variables");
    ASSERT_TRUE(warned);
    // Before the 16th: fifteen chosen, no warning.
    int before = -1;
    // Looks only at screens before the warning and keeps the largest number of marks seen. If the
    // dialog never appeared, before would stay at -1 and fail the comparison.
    for (size_t i = 0; i < f.size() && &f[i] != warned; ++i) {
        if (contains(f[i], "User-Selected - (GROWTH)")) {
            int n = 0;
            for (int row = 4; row <= 18; ++row) n += cells(f[i], row, 42, 3) == "[X]";
            before = std::max(before, n);
        }
    }
    EXPECT_EQ(before, 15);
    EXPECT_EQ(beeps(*warned), 0);  // sound is off
}

TEST_F(MirplotSampleTest, TheGraphDataGoToAFileOrThroughThePrintProgram) {
    vortatest::writeText(suite_ / "GRAPH.INI", "[Mirplot]\r\nexp=A\r\n");
    const fs::path log = dir_ / "printed.txt", printer = dir_ / "lpstand";
    // Writes a small shell script that takes the place of the print program. It logs the number of
    // its arguments and then each argument on its own line. Because it appends, a second call
    // would lengthen the log and break the comparison at the end.
    vortatest::writeText(printer, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" + log.string() + "'\n");
    // The script was written as a plain file and needs execute permission before the program can
    // start it.
    fs::permissions(printer, fs::perms::owner_all);
    ::setenv("VORTA_PRINT", printer.c_str(), 1);
    const auto keys = seedWeightOfRun1() + std::vector<std::string>{"Alt-G", "Enter", "Alt-O", "p", "Alt-F", "Enter",
                                                                    "p", "Enter", "Esc", "Esc", "Alt-X"};
    // VORTA_PRINT must be set before this call and is removed straight after it, so that later
    // tests are not affected. A failing exit code inside mirplot() does not return from the test,
    // so the removal is still reached.
    const auto f = mirplot(keys);
    ::unsetenv("VORTA_PRINT");
    const Frame* dialog = find(f, "Print XY Data");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(contains(*dialog, "(•) Print data to printer"));
    EXPECT_TRUE(contains(*dialog, "XYOUT.DAT"));
    const auto lines = vortatest::lines(readText(soybean_ / "XYOUT.DAT"));
    ASSERT_GT(lines.size(), 7u);
    EXPECT_EQ(lines[0], "@Day      GWAD Day      GWAD");
    EXPECT_EQ(lines[1], "@ X1        Y1 OX1       OY1");
    // The five measured seed weights fill the observed columns of rows 0-4.
    EXPECT_EQ(lines[2 + 4].size(), 28u);
    // Two heading lines come first, so this is data row 5, the first without a measurement. Each
    // date and value pair takes 14 columns, and the observed pair is filled with blanks instead of
    // being cut off.
    EXPECT_EQ(lines[2 + 5].substr(14), std::string(14, ' '));
    // The printer's copy ends with the form feed and went to the print program once.
    const std::string prn = readText(soybean_ / "XYOUT.PRN");
    EXPECT_EQ(prn, readText(soybean_ / "XYOUT.DAT") + "\f\n");
    // The log holds a single call with one argument, the full path of the printer's copy.
    EXPECT_EQ(vortatest::lines(readText(log)), (std::vector<std::string>{"1", (soybean_ / "XYOUT.PRN").string()}));
}

TEST(MirplotListing, TwoSeriesOfTenSimulatedAndThreeObservedPoints) {
    mirplot::ProgramState st;
    mirplot::allocateSeries(st.plot);
    st.reader.OutputVarTable = {{"LAID", "LAI", "Leaf area index"}, {"GWAD", "Seed kg/ha", "Seed weight"}};
    auto& p = st.plot;
    p.seriesCount = 2;
    p.plotVar[1] = 1;
    p.plotVar[2] = 2;
    p.observedToo = true;
    // Ten days across a new year, and three measurements of each.
    const float days[] = {99360, 99361, 99362, 99363, 99364, 99365, 1, 2, 3, 4};
    for (size_t s = 1; s <= 2; ++s) {
        p.SimCount[s] = 10;
        p.ObsCount[s] = 3;
        p.SeriesStart[s] = 0;
        for (size_t k = 0; k < 10; ++k) {
            p.SimX[s][k] = days[k];
            p.SimY[s][k] = static_cast<float>(s) * 0.5f * static_cast<float>(k);
        }
        for (size_t k = 0; k < 3; ++k) {
            // Takes every third day, 99360, 99363 and 1, so the last measurement falls after the
            // new year. The values differ by series as well: the second measurement of series 2 is
            // 201.5.
            p.ObsX[s][k] = days[3 * k];
            p.ObsY[s][k] = 100.25f * static_cast<float>(s) + static_cast<float>(k);
        }
    }
    mirplot::MakeDaysContinuous(st);
    const auto lines = mirplot::XYDataLines(st);
    const std::string golden = vortatest::readText(vortatest::sourceRoot() / "mirplot" / "tests" / "golden" / "XYOUT.DAT");
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    if (const char* u = std::getenv("VORTA_UPDATE_GOLDEN"); u && std::string(u) == "1") {
        vortatest::writeText(vortatest::sourceRoot() / "mirplot" / "tests" / "golden" / "XYOUT.DAT", text);
    }
    EXPECT_EQ(text, golden);
    ASSERT_EQ(lines.size(), 12u);
    // Two series take 28 columns for simulated data and another 28 for observed data. Measurements
    // fill rows 0 to 2, so from row 3 the second half must be blank at full width.
    for (size_t k = 3; k <= 9; ++k) EXPECT_EQ(lines[2 + k].substr(28), std::string(28, ' ')) << k;
    // Nothing to list: no lines.
    p.SimCount.fill(0);
    p.ObsCount.fill(0);
    EXPECT_TRUE(mirplot::XYDataLines(st).empty());
}

TEST(MirplotUserVar, TheFileHoldsThreeLinesOfSevenMasks) {
    mirplot::UserMarks marks{};
    marks[1][1] = 0x20;
    marks[2][3] = 0x4001;
    marks[7][2] = 1;
    EXPECT_EQ(mirplot::UserVarText(marks), "32 0 0 0 0 0 0\n0 0 0 0 0 0 1\n0 16385 0 0 0 0 0\n");
    // The process number keeps test programs running at the same time out of each other's
    // directory.
    const fs::path dir = fs::temp_directory_path() / ("uservar_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ASSERT_TRUE(mirplot::WriteUserVarFile(dir / "USER.VAR", marks));
    EXPECT_EQ(mirplot::ReadUserVarFile(dir / "USER.VAR"), marks);
    // Files that do not hold three lines of seven masks are refused.
    for (const char* bad : {"1 2 3\n", "0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n", "0 0 0 0 0 0 x\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n",
                            "0 0 0 0 0 0 70000\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n"}) {
        // The four texts fail for different reasons: too few numbers, a missing third line, a word
        // that is no number, and 70000, which does not fit into 16 bits.
        vortatest::writeText(dir / "BAD.VAR", bad);
        EXPECT_FALSE(mirplot::ReadUserVarFile(dir / "BAD.VAR")) << bad;
    }
    // A missing file is reported in the same way as an unusable one, by an empty result.
    EXPECT_FALSE(mirplot::ReadUserVarFile(dir / "NONE.VAR"));
    fs::remove_all(dir);
}

}  // namespace
