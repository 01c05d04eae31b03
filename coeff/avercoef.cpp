// AVERCOEF, the coefficient averages program: the last step of a
// calibration.  It groups the rows of the crop's individual values file by
// genotype and run, computes each run's means, counts, coefficients of
// variation and deviations, lets the user compare runs, choose one and
// change single values, and writes the chosen means into the genotype's
// line of the cultivar file.
//
//   avercoef [crop[flag]]   a crop code of two characters skips the crop
//                           menu; a third character (the coefficient
//                           calculator passes Y) takes genotype 1 without
//                           the genotype list, and Y also leaves out the
//                           model line, the run box frame and its note
//
// The work files dir, gcoeff.tm1, gcoeff.tm2, gcoeff.tm3 and GCOEFFS.TMP
// are left in the current directory.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "coeff/addition.hpp"
#include "coeff/averages.hpp"
#include "coeff/console.hpp"
#include "coeff/cultivar.hpp"
#include "coeff/files.hpp"
#include "coeff/profile.hpp"
#include "coeff/text.hpp"
#include "dos/dos.hpp"
#include "expedit/core/files.hpp"

namespace {

using namespace coeff;
namespace avg = coeff::averages;
namespace fs = std::filesystem;

constexpr const char* kHint1 = "Determine average coefficients from values previously determined for ";
constexpr const char* kHint2 = "individual experiments/treatments, and using different initial values. ";

// A genotype of the individual values file: its first row, and its name
// and line in the cultivar file (empty when it has none).
struct Genotype {
    // firstRow is what later steps match rows and cultivar lines against. An empty cultivarLine
    // makes the old values 0 and keeps replace from rewriting a line.
    std::string firstRow, name, cultivarLine;
};

// Back to the genotype choice.
struct ToGenotypes {};

// Runs the dialogue as nested loops: crop, genotype, run. run() sets the file names for a crop,
// individualValues loads the rows and asks for a genotype, and runsOf writes the summary and hands
// over to the run screens. Those screens do not return to the genotype loop; they throw
// ToGenotypes, which individualValues catches. The members hold the current choice at each level,
// so a level must be set before the ones below it are used.
class Averages {
  public:
    // The console is held by reference and must outlive this object.
    Averages(Console& con, avg::Tail tail) : con_(con), tail_(std::move(tail)) {}

    // The loop has no exit of its own: the program ends through endProgram or an exception that
    // leaves run().
    void run() {
        startUp();
        for (;;) {
            frame();
            if (tail_.crop.empty()) {
                crop_ = cropMenu();
            } else {
                crop_ = tail_.crop;
            }
            // Without this, cropLine would show the previous crop's model beside the new crop
            // until modelRecord has found the new one.
            model_.clear();
            cropLine();
            modelRecord();
            if (!individualValues()) continue;  // back to the crop menu
        }
    }

  private:
    // Only Y hides these parts. Any other flag still skips the genotype list and the crop line but
    // leaves the model line on show.
    bool hidden() const { return tail_.flag == 'Y'; }

    void frame() {
        drawFrame(con_, FrameTexts{titleLine(" GENOTYPE COEFFICIENT AVERAGES 3.5", "VORTA suite "), 6, kHint1,
                                   kHint2});
    }
    void hints(std::string_view hint1, std::string_view hint2) {
        con_.color(colour::Yellow, colour::Black);
        // The row is blanked first, since a shorter hint would leave the end of the longer one
        // before it.
        con_.blank(22, 1, 80);
        con_.at(22, 6, hint1);
        con_.blank(23, 1, 80);
        con_.at(23, 6, hint2);
        con_.color(colour::Grey, colour::Black);
    }
    // The crop and the model at row 7, as the flag lets them show.
    void cropLine() {
        if (!tail_.flag) con_.at(7, 5, "   CROP: " + avg::cropName(crop_));
        // model_ is still empty on the first call for a crop, so only the crop appears;
        // modelRecord calls again once the model is known.
        if (!hidden() && !model_.empty()) con_.at(7, 45, "MODEL: " + upperCased(model_.substr(0, 8)));
    }
    // A single key of `keys` (upper case; '\r' ENTER, '\x1b' Esc); another
    // key writes the hint at row `row` and beeps.
    char key(std::string_view keys, int row, std::string_view hint) {
        const screen::Key k = con_.askKey(
            [&](const screen::Key& key) {
                // Only characters in `keys` get through, so callers need not test for others:
                // after "YNQ\x1b", an answer that is not Y, Q or Esc is N.
                return key.ch != 0 && keys.find(static_cast<char>(key.ch)) != std::string_view::npos;
            },
            [&] {
                con_.blank(row, 4, 74);
                con_.at(row, 5, hint);
            });
        return static_cast<char>(k.ch);
    }
    std::string line() {
        const screen::Line l = con_.readLine();
        // Esc reads as a typed Q, so what it does depends on the prompt: selectRun ends the
        // program, chooseGenotype goes back, and accept just shows its screen again. Any text
        // typed before Esc is dropped.
        return l.escaped ? "Q" : l.text;
    }

    // ---- start-up, crop and model

    ProfileEntry lookUp(std::string_view key) {
        const ProfileEntry e = FindProfileEntry(con_, key);
        if (!e.found()) {
            con_.cls();
            unknownKeyScreen(con_, key);
        }
        return e;
    }

    void startUp() {
        profile_ = profilePath(con_);
        // These two entries are looked up only to check that they exist; their values are not
        // used. A missing one brings up the unknown key screen before any crop is chosen.
        lookUp("DCG");
        lookUp("TOE");
        genotypeDir_ = lookUp("CRD").directory;
        editor_ = editorCommand(con_);
    }

    std::string cropMenu() {
        for (const auto& [row, text] : addition::cropMenuRows()) con_.at(row, 5, text);
        const screen::Key k = con_.askKey(
            [](const screen::Key& key) {
                return isKey(key, kEnter) || isKey(key, kEsc) || avg::cropOfKey(static_cast<char>(key.ch));
            },
            [&] { con_.at(18, 5, "   Please press a valid crop code ...."); });
        if (isKey(k, kEnter) || isKey(k, kEsc)) endProgram(0);
        // The optional holds a value here: the test above lets through only Enter, Esc and keys
        // with a crop, and the first two have already ended the program.
        const std::string crop = *avg::cropOfKey(static_cast<char>(k.ch));
        clearWorkBox(con_);
        return crop;
    }

    void modelRecord() {
        // Two profile keys are built from the crop code. For OT they are MOT for the model here
        // and OTD for the data directory at the end.
        const std::string key = "M" + crop_;
        std::string directory;
        std::array<std::string, 4> fields{"0", "0", "0", ""};
        FindProfileFields(key, directory, fields, profile_);
        if (directory == kNotFound) {
            con_.cls();
            unknownKeyScreen(con_, key);
        }
        std::string model = modelName(fields[0], fields[1], fields[2]);
        // The extension is dropped before the name goes into the cultivar file name and onto the
        // screen: ABC.EXE becomes ABC.
        if (model.size() >= 4 && model.ends_with(".EXE")) model.resize(model.size() - 4);
        const std::string name = cultivarFileName(crop_, model);
        const std::string backup = cultivarFileName(crop_, model, false, ".BAK");
        // A cultivar file in the current directory is preferred to the one in the genotype
        // directory. The backup name follows the same choice, so the backup stays beside the file
        // it copies.
        if (mustExist(name)) {
            cultivar_ = name;
            backup_ = backup;
        } else {
            // The empty file the test made, or one that was there empty.
            remove(name);
            cultivar_ = genotypeDir_ + "\\" + name;
            backup_ = genotypeDir_ + "\\" + backup;
        }
        model_ = model;
        cropLine();
        dataDir_ = lookUp(crop_ + "D").directory;
    }

    static void remove(std::string_view name) {
        // Errors are ignored and anything but a regular file is left alone; a name that finds
        // nothing is no error either.
        std::error_code ec;
        const auto p = dos::findExisting(name);
        if (p && fs::is_regular_file(*p, ec)) fs::remove(*p, ec);
    }
    static std::vector<std::string> linesOf(std::string_view name) {
        const auto p = dos::findExisting(name);
        // A missing file and an unreadable one both give an empty list, so callers cannot tell
        // either from an empty file.
        if (!p) return {};
        return dos::readTextLines(*p).value_or(std::vector<std::string>{});
    }
    static void write(std::string_view name, const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        const auto existing = dos::findExisting(name);
        // The text is built whole in memory and put in place in one call. A file found by
        // findExisting keeps its own path; resolveForWrite is used only for a new one. Failure
        // throws, so callers need no result to check.
        if (!expedit::replaceFile(existing ? *existing : dos::resolveForWrite(name), text)) {
            throw FileUnreadable{std::string(name), 75};
        }
    }

    // ---- the individual values and the genotypes

    // False: back to the crop menu.
    bool individualValues() {
        con_.at(hidden() ? 11 : 16, 5, "   Working .... wait ...");
        const std::string values = dataDir_ + "\\" + crop_ + "Coeff.tmp";
        if (!mustExist(values)) {
            remove(values);
            clearWorkBox(con_);
            con_.at(10, 5, "   Individual values file not found. File searched for was:");
            con_.at(12, 5, "   " + upperCased(values));
            con_.at(14, 5, "   Press 'Q' to quit.  Then, run the individual values calculator.");
            key("Q", 18, "   Please press 'Q' if you are ready to quit");
            endProgram(0);
        }
        // Sorting brings the rows of a genotype together, which readGenotypes depends on: it
        // compares a row only with the last genotype found.
        if (!dos::sortFile(values, "dir")) throw FileUnreadable{"dir", 75};
        readGenotypes();
        // This test has to follow readGenotypes, which sets header_. A file with no "@" line
        // leaves it empty and ends up here too.
        if (rightTrimmed(header_).size() < 23) {
            clearWorkBox(con_);
            con_.at(10, 5, "File with coefficients for individual experiments is faulty!!");
            con_.at(12, 5, "Exit and rerun for individual values. When doing this, chose ");
            con_.at(13, 5, "to delete the individual values file when prompted.           ");
            con_.at(15, 5, "Press ENTER to exit.");
            con_.readLine();
            endProgram(0);
        }
        for (;;) {
            const std::optional<size_t> chosen = chooseGenotype();
            if (!chosen) {
                // A crop given on the command line never showed the crop menu, so there is none to
                // go back to and the program ends.
                if (!tail_.crop.empty()) endProgram(0);
                return false;
            }
            try {
                // runsOf does not come back normally, because selectRun loops until something is
                // thrown or the program ends. The catch below is the way round to the next choice.
                runsOf(genotypes_[*chosen]);
            } catch (const ToGenotypes&) {
            }
            frame();
            cropLine();
        }
    }

    void readGenotypes() {
        header_.clear();
        rows_.clear();
        genotypes_.clear();
        for (const std::string& l : linesOf("dir")) {
            if (l.starts_with("@")) {
                // The last "@" line of the sorted file wins, whereas the cultivar file's first one
                // is taken further down.
                header_ = l;
                continue;
            }
            // Skips comment and title lines, lines starting with a blank, and lines with nothing
            // in the identifier columns. What remains is taken as a values row.
            if (l.empty() || l[0] == '!' || l[0] == '*' || l[0] == ' ' || trimmed(columnsOf(l, 1, 6)).empty()) {
                continue;
            }
            rows_.push_back(l);
            // Genotypes are told apart by their identifier as text here.
            const auto id = [](const std::string& r) {
                return upperCased(std::string(columnsOf(r, 1, 2))) + std::string(columnsOf(r, 3, 6));
            };
            // Comparing with the last genotype is enough because the rows arrive sorted; firstRow
            // is then the first row of the group.
            if (genotypes_.empty() || id(genotypes_.back().firstRow) != id(l)) {
                genotypes_.push_back(Genotype{l, "", ""});
            }
        }
        const std::vector<std::string> cultivars = linesOf(cultivar_);
        cultivarHeader_.clear();
        for (const std::string& l : cultivars) {
            if (l.starts_with("@")) {
                cultivarHeader_ = l;
                break;
            }
        }
        // The first genotype without a cultivar line ends the search.
        for (Genotype& g : genotypes_) {
            const auto found = std::find_if(cultivars.begin(), cultivars.end(), [&](const std::string& l) {
                return lineKind(l) == LineKind::Data && avg::sameGenotype(l, g.firstRow);
            });
            if (found == cultivars.end()) break;
            g.name = std::string(columnsOf(*found, 8, 23));
            g.cultivarLine = *found;
        }
    }

    // The count comes from the cultivar file's header, not from the individual values header.
    // oldValues gets the same length, so old_ and the statistics of a run have the same size.
    // Without a header line there are no cells.
    size_t cells() const { return avg::cellCount(rightTrimmed(cultivarHeader_).size()); }

    // The genotype chosen, nullopt for the way back.
    std::optional<size_t> chooseGenotype() {
        // With a flag, genotype 1 is returned on every call, so ToGenotypes leads straight back to
        // its runs. Q at the run selection is then the way out.
        if (tail_.flag) {
            if (genotypes_.empty()) return std::nullopt;
            return 0;
        }
        const size_t count = genotypes_.size();
        size_t page = 0;
        for (;;) {
            clearWorkBox(con_);
            cropLine();
            for (int c = 0; c < 3; ++c) {
                con_.at(9, 4 + 25 * c, " NO GENO NAME          ");
                for (int r = 0; r < 7; ++r) {
                    // A page is 21 entries, filled column by column. On the second page (page 1),
                    // third column (c = 2), fourth row (r = 3), k is 21 + 14 + 3 = 38, listed as
                    // number 39.
                    const size_t k = 21 * page + 7 * static_cast<size_t>(c) + static_cast<size_t>(r);
                    if (k >= count) break;
                    char number[24];
                    std::snprintf(number, sizeof number, "%2zu", k + 1);
                    const Genotype& g = genotypes_[k];
                    con_.at(10 + r, 4 + 25 * c,
                            std::string(" ") + number + " " + std::string(columnsOf(g.firstRow, 3, 6)) + " " +
                                g.name.substr(0, 13));
                }
            }
            const bool many = count > 21;
            // A bad answer stays in this loop, so only the prompt is written again. A and B break
            // out to draw the list anew, even when the page could not change.
            for (;;) {
                con_.blank(18, 4, 74);
                con_.at(18, 4, many ? " Enter NO, A to advance, B to back up -->  "
                                    : " Enter NUMBER to select genotype; press ENTER for previous screen -->  ");
                const std::string answer = upperCased(trimmed(line()));
                if (answer.empty() || answer == "Q") return std::nullopt;
                if (answer == "A") {
                    // With 30 genotypes page 0 advances, since 21 < 30, and page 1 stays, since 42
                    // is past the end.
                    if (21 * (page + 1) < count) ++page;
                    break;
                }
                if (answer == "B") {
                    if (page > 0) --page;
                    break;
                }
                const int n = leadingValue(answer);
                // The digit test refuses answers with other characters after the number, such as
                // "3X". The number may be any in the list, not just one on the page shown.
                if (n >= 1 && static_cast<size_t>(n) <= count && answer.find_first_not_of("0123456789") == std::string::npos) {
                    return static_cast<size_t>(n - 1);
                }
                con_.beep();
                con_.blank(19, 4, 74);
                con_.at(19, 5, many ? "Please enter NUMBER, A, B or BLANK .. " : "Please enter NUMBER or BLANK .. ");
            }
        }
    }

    // ---- the runs of a genotype

    void runsOf(const Genotype& g) {
        // The run screens reach the genotype through this pointer, so genotypes_ must not be
        // rebuilt until they are left.
        genotype_ = &g;
        old_ = avg::oldValues(g.cultivarLine, rightTrimmed(cultivarHeader_).size());
        clearWorkBox(con_);
        con_.color(colour::White, colour::Black);
        con_.at(kWorkRow, 32, " RUN SELECTION ");
        con_.color(colour::Grey, colour::Black);
        if (!hidden()) con_.at(16, 5, "   Working .... wait ...");
        std::vector<std::string> mine;
        for (const std::string& r : rows_) {
            if (avg::sameGenotype(r, g.firstRow)) mine.push_back(r);
        }
        write("gcoeff.tm1", mine);
        if (!dos::sortFile("gcoeff.tm1", "gcoeff.tm2")) throw FileUnreadable{"gcoeff.tm2", 75};
        // The sorted copy is read back, so mine_ is in sorted order for the page display and for
        // experimentCount, which needs equal codes next to each other.
        mine_ = linesOf("gcoeff.tm2");
        runCount_ = 0;
        // This is the highest run number, not how many runs there are. With runs 1 and 3 the
        // summary also gets four lines for run 2, with counts of 0.
        for (const std::string& r : mine_) runCount_ = std::max(runCount_, avg::run(r));
        std::vector<std::string> summary{avg::summaryHeader(header_)};
        for (int r = 1; r <= runCount_; ++r) {
            const std::vector<std::string> rows = rowsOfRun(r);
            // The same file is written for each run in turn, so the rows of the highest run are
            // what stays in it.
            write("gcoeff.tm3", rows);
            for (std::string& l : avg::summaryLines(r, avg::runStatistics(rows, cells()))) {
                summary.push_back(std::move(l));
            }
        }
        write("GCOEFFS.TMP", summary);
        // The count of runs viewed starts again for each genotype, as viewRun decides by it what
        // to ask.
        chosenRuns_.clear();
        selectRun();
    }

    std::vector<std::string> rowsOfRun(int run) const {
        std::vector<std::string> rows;
        for (const std::string& r : mine_) {
            // The order of mine_ is kept. A run number nobody used gives an empty list, which the
            // statistics turn into zero counts and means.
            if (avg::run(r) == run) rows.push_back(r);
        }
        return rows;
    }

    // Run selection: a page of the genotype's rows and the run asked for.
    [[noreturn]] void selectRun() {
        size_t page = 0;
        for (;;) {
            clearWorkBox(con_);
            hints("Main coefficients for different experiments and initial values. ",
                  "Initial values are referenced in the 'Run' column. T=treatments.");
            // "CODE  " takes the place of the header's first 6 columns, so the rest stays above
            // the matching columns of the rows below.
            con_.at(6, 4, "CODE  " + std::string(columnsOf(header_, 7, 73)));
            for (size_t i = 0; i < 12 && 12 * page + i < mine_.size(); ++i) {
                con_.at(7 + static_cast<int>(i), 4, std::string(columnsOf(mine_[12 * page + i], 1, 73)));
            }
            const bool more = mine_.size() > 12;
            con_.at(more ? 18 : 19, 4, "Which RUN to select ?  [ Enter # from RUN column; Q to quit ] --> ");
            if (more) con_.at(19, 4, "[ or M for more, B to back up] --> ");
            const std::string answer = upperCased(trimmed(line()));
            if (answer == "Q") endProgram(0);
            if (answer.empty()) {
                con_.beep();
                continue;
            }
            if (answer == "E") {
                showFile(con_, editor_, "GCOEFFS.TMP");
                continue;
            }
            if (answer == "M") {
                if (12 * (page + 1) < mine_.size()) ++page;
                continue;
            }
            if (answer == "B") {
                if (page > 0) --page;
                continue;
            }
            // Three characters are read because a row's run number has three columns; "1234" is
            // taken as 123. Whether the run has rows is not tested here.
            const int run = leadingValue(answer.substr(0, 3));
            if (run < 1 || run > 999) {
                con_.beep();
                continue;
            }
            // Returns only when another run is wanted for comparison; the other answers leave by
            // an exception. The page is kept for that next choice.
            viewRun(run);
        }
    }

    // The coefficient names of the individual values header, 6 columns
    // each from column 32.
    // `first` is 31 for names right-aligned over 6-column values, 32 over
    // the counts' form.
    std::string names(size_t from, size_t to, size_t first = 31) const {
        // For coefficients 0 up to but not including 10 this cuts columns 31 to 90, or 32 to 91
        // when `first` is 32.
        return std::string(columnsOf(header_, first + 6 * from, first - 1 + 6 * to));
    }

    // The run view of `stats` at the rows from 7: old and new values,
    // coefficients of variation and counts, ten coefficients a block.
    void showRun(const std::vector<avg::Statistic>& stats, int experiments) {
        clearWorkBox(con_);
        con_.at(6, 4, "   GENOTYPE: " + rightTrimmed(genotype_->name));
        const size_t n = stats.size();
        // Two blocks are the limit, so coefficients after the 20th are not displayed, although
        // they stay in `stats` and are written with the rest.
        for (size_t block = 0; block * 10 < std::min<size_t>(n, 20); ++block) {
            // With 13 coefficients the first block takes 0 to 9 on rows 7 to 11 and the second 10
            // to 12 on rows 12 to 16, which leaves row 17 for the number of experiments.
            const size_t from = block * 10, to = std::min(n, from + 10);
            const int row = 7 + 5 * static_cast<int>(block);
            std::string olds, news, cvs, counts;
            for (size_t j = from; j < to; ++j) {
                olds += avg::shownValue(j < old_.size() ? old_[j] : 0.0f);
                news += avg::shownValue(stats[j].mean);
                cvs += avg::summaryCount(stats[j].cv);
                counts += avg::summaryCount(static_cast<float>(stats[j].count));
            }
            con_.at(row, 18, names(from, to));
            con_.at(row + 1, 4, "   Old values: ");
            con_.at(row + 1, 18, olds);
            con_.at(row + 2, 4, "   New values: ");
            con_.at(row + 2, 18, news);
            con_.at(row + 3, 4, "   C.V.'s:     ");
            con_.at(row + 3, 18, cvs);
            con_.at(row + 4, 4, "   Treatments:");
            con_.at(row + 4, 18, counts);
        }
        char count[48];
        std::snprintf(count, sizeof count, "   Number of experiments : %2d", experiments);
        con_.at(17, 4, count);
    }

    // The run view and its question.
    void viewRun(int run) {
        const std::vector<std::string> rows = rowsOfRun(run);
        const std::vector<avg::Statistic> stats = avg::runStatistics(rows, cells());
        const int experiments = avg::experimentCount(rows);
        // Counted before the question is chosen, so the run on screen is included. Viewing the
        // same run twice counts twice.
        chosenRuns_.push_back(run);
        showRun(stats, experiments);
        hints("Coefficient values determined for different experiments and one set  ",
              "of initial values. Coefficients of variation if more than 3 values.");
        // Two further runs may be chosen to compare with the first.
        const bool proceed = chosenRuns_.size() >= 3;
        const char* question =
            proceed ? "   PROCEED ?  [ Press Y or N ]" : "   SELECT an additional run ?  [ Press Y or N ]";
        con_.at(19, 4, question);
        const char k = key("YNQ\x1b", 19, question);
        if (k == 'Q' || k == '\x1b') throw ToGenotypes{};
        // After the first run, N goes to accept with that run's values. After the second, N goes
        // to the comparison, since it is not yet clear which run is meant. From the third on, Y
        // goes to the comparison and N back to the genotypes.
        if (!proceed) {
            if (k == 'Y') return;  // the run selection for another run
            if (chosenRuns_.size() == 1) accept(stats, experiments);
            compareDeviations();
        }
        if (k == 'Y') compareDeviations();
        throw ToGenotypes{};
    }

    // The deviations of every run side by side, and the run to use.
    [[noreturn]] void compareDeviations() {
        const std::vector<std::string> summary = linesOf("GCOEFFS.TMP");
        for (;;) {
            clearWorkBox(con_);
            hints("Generally the run with the lowest SD's should be used. SD's will ",
                  "be zero if there are less than three values for the coefficient. ");
            con_.at(6, 4, "   GENOTYPE: " + rightTrimmed(genotype_->name));
            con_.at(7, 4, "       Run No.       Standard deviations * 100 ");
            int row = 8;
            for (int block = 0; block < (cells() > 10 ? 2 : 1); ++block) {
                con_.at(row++, 23, names(10 * static_cast<size_t>(block), 10 * static_cast<size_t>(block) + 10, 32));
                for (size_t i = 1; i + 3 < summary.size() && row < 18; i += 4) {
                    // The label fills 21 columns, so the first ten deviations are in columns 22 to
                    // 81 and the next ten in 82 to 141.
                    const std::string& sd = summary[i + 3];
                    con_.at(row++, 4, "       " + std::string(columnsOf(summary[i], 1, 3)) + "         " +
                                          std::string(columnsOf(sd, 22 + 60 * static_cast<size_t>(block),
                                                                81 + 60 * static_cast<size_t>(block))));
                }
            }
            con_.at(19, 4, "     Which run to use [ or E for the whole file ] ?  --> ");
            // Read directly rather than through line(), which would turn Esc into a Q that this
            // prompt refuses with a beep.
            const screen::Line l = con_.readLine();
            // Esc goes back to the genotype choice.
            if (l.escaped) throw ToGenotypes{};
            const std::string answer = upperCased(trimmed(l.text));
            if (answer == "E") {
                showFile(con_, editor_, "GCOEFFS.TMP");
                continue;
            }
            const int run = leadingValue(answer);
            if (answer.empty() || answer.find_first_not_of("0123456789") != std::string::npos || run < 1 ||
                run > 50) {
                con_.beep();
                continue;
            }
            // The number may name a run that was not viewed. For a run without rows every mean is
            // 0, so accept puts the old values in their place.
            accept(avg::runStatistics(rowsOfRun(run), cells()), avg::experimentCount(rowsOfRun(run)));
        }
    }

    // Accept: means of 0 or less keep their old value; single values
    // replaced by the old one or by a number entered.
    [[noreturn]] void accept(std::vector<avg::Statistic> stats, int experiments) {
        // `stats` is a working copy that collects the user's changes. Its size is tied to old_, so
        // both can be indexed with the same j below.
        const size_t n = old_.size();
        stats.resize(n);
        for (size_t j = 0; j < n; ++j) {
            // Only the mean is filled in. The count of 0 shows on screen that the value did not
            // come from the runs, and the zero spread keeps the old run's figures from standing
            // beside it.
            if (stats[j].mean <= 0) stats[j] = avg::Statistic{0, 0, 0, old_[j], 0, 0, 0};
        }
        for (;;) {
            showRun(stats, experiments);
            hints("When the number of experiments/treatments is small, some of the determined",
                  "values may seem inappropriate. In such a case, they should not be accepted.");
            con_.at(19, 4, "   ACCEPT all new values ?  [ Press Y or N ]");
            const char k = key("YNQ\x1b", 19, "   ACCEPT all new values ?  [ Please press Y, N, or ESC ... ]");
            if (k == 'Q' || k == '\x1b') throw ToGenotypes{};
            // Does not return, so the lines below are reached only after N.
            if (k == 'Y') replace(stats);
            con_.blank(19, 4, 74);
            con_.at(19, 4, "   Replace new value with OLD, or ENTER a value ?  [ O or E ] --> ");
            const std::string how = upperCased(trimmed(line()));
            if (how != "O" && how != "E") continue;
            con_.blank(19, 4, 74);
            con_.at(19, 4, "   Which coefficient to replace ?  [ 1,2 etc. -->  ");
            const std::string which = trimmed(line());
            const int j = leadingValue(which);
            // Coefficients are numbered from 1 across both blocks, so the first of the second
            // block is 11. A number out of range goes back to the accept question with nothing
            // changed.
            if (j < 1 || static_cast<size_t>(j) > n) continue;
            float value = old_[static_cast<size_t>(j - 1)];
            if (how == "E") {
                con_.blank(19, 4, 74);
                con_.at(19, 4, "   Replacement value --> ");
                const std::string text = trimmed(line());
                char* end = nullptr;
                const float v = std::strtof(text.c_str(), &end);
                // Text after the number, or a value that is not finite, leaves the coefficient as
                // it was.
                if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v)) continue;
                value = v;
            }
            // The test for means of 0 or less ran before the loop, so a 0 or negative number
            // entered here is kept.
            stats[static_cast<size_t>(j - 1)] = avg::Statistic{0, 0, 0, value, 0, 0, 0};
        }
    }

    // Replace: the genotype's line of the cultivar file rewritten.
    [[noreturn]] void replace(const std::vector<avg::Statistic>& stats) {
        hints("The determined coefficients, modified as thought necessary, can now ",
              "replace those in the main coefficients file. Old values will be lost.");
        con_.blank(19, 4, 74);
        con_.at(19, 4, "   REPLACE values in the coefficients file ?  [ Press Y or N ]");
        const char k = key("YNQ\x1b", 19, "   REPLACE values in the coeffs file ?  [ Please press Y, N, or ESC ]");
        if (k == 'Q' || k == '\x1b') throw ToGenotypes{};
        // N skips the writing but still goes on to the edit question; only Q and Esc leave at
        // once.
        if (k == 'Y') {
            con_.blank(19, 4, 74);
            con_.at(19, 4, "   Working .... wait ...");
            std::vector<float> values;
            // The means now carry kept, replaced and entered values alike. There is one per cell,
            // so replacedLine fills each cell of the line.
            for (const avg::Statistic& s : stats) values.push_back(s.mean);
            const std::vector<std::string> lines = linesOf(cultivar_);
            std::vector<std::string> out;
            for (const std::string& l : lines) {
                const bool mine = !genotype_->cultivarLine.empty() && lineKind(l) == LineKind::Data &&
                                  avg::sameGenotype(l, genotype_->firstRow);
                // A matching line keeps its own columns 1 to 30, and the other lines pass through
                // as read. Each data line of this genotype is rewritten, not just the first.
                out.push_back(mine ? avg::replacedLine(l, values) : l);
            }
            // The file before becomes the backup; the new content replaces
            // the file whole.
            if (!dos::copyFile(cultivar_, backup_)) throw FileUnreadable{backup_, 75};
            write(cultivar_, out);
        }
        edit();
    }

    [[noreturn]] void edit() {
        hints("Notes in the cultivar file may be useful for future reference.", "");
        con_.blank(19, 4, 74);
        con_.at(19, 4, "   EDIT the coefficients file ?  [ Press Y or N ]");
        const char k = key("YNQ\x1b", 19, "   EDIT the coefficients file ?  [ Pleas press Y, N, or ESC ]");
        // N, Q and Esc all just go back to the genotype choice.
        if (k == 'Y') {
            showFile(con_, editor_, cultivar_);
            frame();
        }
        throw ToGenotypes{};
    }

    Console& con_;
    avg::Tail tail_;
    std::string profile_, editor_, genotypeDir_, dataDir_;
    std::string crop_, model_, cultivar_, backup_;
    // header_ names the coefficients on the screens and in the summary; cultivarHeader_ decides
    // how many there are.
    std::string header_, cultivarHeader_;
    std::vector<std::string> rows_;
    std::vector<Genotype> genotypes_;
    // Points into genotypes_ and is null until runsOf sets it.
    const Genotype* genotype_ = nullptr;
    std::vector<float> old_;
    std::vector<std::string> mine_;
    // The highest run number of the current genotype.
    int runCount_ = 0;
    std::vector<int> chosenRuns_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string tail;
    // Arguments are joined with one blank each, and readTail sees only the first three characters.
    // The flag must therefore be typed against the crop code, as in OTY.
    for (int i = 1; i < argc; ++i) tail += (i > 1 ? " " : "") + std::string(argv[i]);
    Console con(screen::console(), Tool::Avercoef, "COEFFICIENT AVERAGES");
    // The object is built inside the callback, so exceptions from reading the tail or from run()
    // pass through runTool.
    return runTool(con, [&] { Averages(con, avg::readTail(tail)).run(); });
}
