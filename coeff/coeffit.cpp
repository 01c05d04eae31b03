// COEFFIT, the coefficient calculator: fits a cultivar's genetic
// coefficients to the measured end points of experiments by repeated runs
// of the crop model.  This file holds the program: its start-up and the
// profile lookups, the main screen and the crop menu, the crop set-up, the
// experiment scan that lists the genotypes of the crop's experiments, the
// genotype, coefficient and rule choices that write the run control files,
// the clean-up of the work files and its handler of file errors.
//
//   coeffit [crop]    a two-character crop code skips the main screen and
//                     the crop menu; the menu shell starts it without one,
//                     in the genotype directory
//
// All work files lie in the crop's data directory, which the crop set-up
// makes current.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "coeff/addition.hpp"
#include "coeff/coeffit_controls.hpp"
#include "coeff/coeffit_errors.hpp"
#include "coeff/console.hpp"
#include "coeff/cultivar.hpp"
#include "coeff/files.hpp"
#include "coeff/profile.hpp"
#include "coeff/scan.hpp"
#include "coeff/steprecord.hpp"
#include "coeff/text.hpp"
#include "fortio/fortio.hpp"
#include "dos/dos.hpp"
#include "expedit/core/files.hpp"

namespace {

using namespace coeff;
namespace fs = std::filesystem;
namespace ctl = coeff::controls;

constexpr std::string_view kTitle = " GENOTYPE COEFFICIENT CALCULATOR 3.5";
constexpr std::string_view kCredits = "VORTA suite ";
constexpr std::string_view kIndividual = " - INDIVIDUAL";

constexpr const char* kMainHint1 =
    "Determine genotype coefficients for one or more experiments; calculate";
constexpr const char* kMainHint2 =
    "average values after determining coefficients for several experiments.";

// The work files of a calibration pass, which the clean-up deletes.
constexpr const char* kWorkFiles[] = {"F8PATH.CTR", "gen.tmp",   "GENO.DIR",
                                      "GENO2.DIR",  "GENO3.DIR", "TREAT.TMP",
                                      "GCOEFF.CTR", "GCINIT.CTR", "gcrules.ctr",
                                      "STEP.ERR"};

// The note beside a work cultivar file that the calibration made (the
// work file's name with this extension): a file without it is the user's.
constexpr const char* kWorkNoteExtension = ".WRK";
constexpr const char* kWorkNote = "The work cultivar file beside this note was made by COEFFIT and goes with it.";

// Where a step's program writes its standard error, read back when it fails.
constexpr const char* kStepErrors = "STEP.ERR";

// Where the program goes next.
enum class Go { Main, CropMenu, CropSetup, IndividualValues, GenotypeList, Proceed, Results, Next };

// The mode letter of the model runs: the models take their input file in
// mode I only.
constexpr const char* kRunModeLetter = "I";

// The second crop code of a crop chosen from the menu: wheat also takes the
// experiments of the cereal code CE.
std::string secondCode(std::string_view crop) {
    return crop == "WH" ? "CE" : std::string(crop);
}

class Calculator {
  public:
    Calculator(Console& con, std::optional<std::string> tailCrop)
        : con_(con), tailCrop_(std::move(tailCrop)) {}

    void run() {
        startUp();
        Go next = Go::Main;
        for (;;) {
            try {
                next = step(next);
            } catch (const ReturnToMain&) {
                next = Go::Main;
            }
        }
    }

  private:
    Go step(Go at) {
        switch (at) {
            case Go::Main: return mainScreen();
            case Go::CropMenu: return cropMenu();
            case Go::CropSetup: return cropSetup();
            case Go::IndividualValues: return individualValues();
            case Go::GenotypeList: return genotypeList();
            case Go::Proceed: return proceed();
            case Go::Results: return results();
            case Go::Next: return nextMenu();
        }
        return Go::Main;
    }

    // ---- screen frame and answers

    void frame(bool individual, const char* hint1 = kMainHint1, const char* hint2 = kMainHint2) {
        std::string title(kTitle);
        if (individual) title += kIndividual;
        drawFrame(con_, FrameTexts{titleLine(title, kCredits), 6, hint1, hint2});
    }
    void hints(std::string_view hint1, std::string_view hint2, int column = 6) {
        con_.color(colour::Yellow, colour::Black);
        con_.blank(22, 1, 80);
        con_.at(22, column, hint1);
        con_.blank(23, 1, 80);
        con_.at(23, column, hint2);
        con_.color(colour::Grey, colour::Black);
    }
    void outerBox() {
        DrawSingleBox(con_, kWorkRow, kWorkColumn, kWorkWidth, kWorkHeight, colour::White,
                      colour::Black, colour::LightBlue);
        con_.color(colour::Grey, colour::Black);
    }
    void innerBox(int height = 9) {
        DrawSingleBox(con_, 10, 3, 74, height, colour::White, colour::Black, colour::LightBlue);
        con_.color(colour::Grey, colour::Black);
    }
    void blankRows(int from, int to, int column = 4, int count = 74) {
        for (int r = from; r <= to; ++r) con_.blank(r, column, count);
    }
    void cropLine() {
        con_.at(7, 5, "   CROP: " + cropName_);
        con_.at(7, 45, "MODEL: " + model_.substr(0, 8));
    }
    // A single-key answer: one of `keys` (upper case; '\r' for ENTER, '\x1b'
    // for Esc).  Any other key writes the hint at its place and beeps.
    char key(std::string_view keys, int hintRow, int hintColumn, std::string_view hint) {
        const screen::Key k = con_.askKey(
            [&](const screen::Key& key) {
                return key.ch != 0 && keys.find(static_cast<char>(key.ch)) != std::string_view::npos;
            },
            [&] {
                // Padded to the box's right edge, over what stood there.
                const size_t width = static_cast<size_t>(std::max(78 - hintColumn, 0));
                con_.at(hintRow, hintColumn, fortio::padTo(hint, std::max(width, hint.size())));
            });
        return static_cast<char>(k.ch);
    }
    // A line answer at the cursor.  Esc counts as "Q".
    std::string line() {
        const screen::Line l = con_.readLine();
        return l.escaped ? "Q" : l.text;
    }
    static bool isQ(std::string_view answer) { return upperCased(trimmed(answer)) == "Q"; }
    [[noreturn]] void quit(int code = 0) { endProgram(code); }

    // ---- files

    // The host file of a name in the current directory or a DOS path, found
    // case-blind, or where a new one goes.
    static fs::path hostOf(std::string_view name) {
        if (auto p = dos::findExisting(name)) return *p;
        return dos::resolveForWrite(name);
    }
    static void remove(std::string_view name) {
        std::error_code ec;
        const auto p = dos::findExisting(name);
        if (p && fs::is_regular_file(*p, ec)) fs::remove(*p, ec);
    }
    static std::uintmax_t sizeOf(std::string_view name) {
        std::error_code ec;
        const auto p = dos::findExisting(name);
        if (!p) return 0;
        const std::uintmax_t n = fs::file_size(*p, ec);
        return ec ? 0 : n;
    }
    // The lines of a file that must be there; the error handler's case of a
    // missing file otherwise.
    std::vector<std::string> readLines(std::string_view name) {
        const auto p = dos::findExisting(name);
        std::optional<std::vector<std::string>> lines;
        if (p) lines = dos::readTextLines(*p);
        if (!lines) {
            errors_.onError(runerror::kFileNotFound);
            return {};
        }
        return *lines;
    }
    // A work file written whole (a new file renamed over the old one).  A
    // file that cannot be written ends the run on the error screen.
    void writeLines(std::string_view name, const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        if (!expedit::replaceFile(hostOf(name), text)) {
            throw FileUnreadable{std::string(name), 75};
        }
    }
    void appendLines(std::string_view name, const std::vector<std::string>& lines) {
        if (!dos::appendTextLines(hostOf(name), lines)) {
            throw FileUnreadable{std::string(name), 75};
        }
    }

    // ---- start-up

    ProfileEntry lookUp(std::string_view key) {
        const ProfileEntry e = FindProfileEntryInFile(key, profile_);
        if (!e.found()) missingKey(key);
        return e;
    }
    // "Unable to find code :" on the lines below what the screen shows.
    [[noreturn]] void missingKey(std::string_view key) {
        if (con_.screen().cursorCol() != 0) con_.printLine();
        unknownKeyScreen(con_, key);
    }

    void startUp() {
        profile_ = profilePath(con_);
        const ProfileEntry dcg = lookUp("DCG");
        con_.printLine(" within coeffit 2 ");
        lookUp("TOE");
        con_.printLine(" within coeffit 2a");
        const ProfileEntry mgr = lookUp("MGR");
        con_.printLine(" within coeffit 2b");
        const ProfileEntry crd = lookUp("CRD");
        con_.printLine(" within coeffit 2c");
        calculatorDir_ = dcg.directory;
        editor_ = editorCommand(con_);
        con_.printLine(" within coeffit 3 ");
        std::string graph = upperCased(mgr.program);
        if (graph.size() >= 4 && graph.ends_with("EXE")) graph.resize(graph.size() - 4);
        graph_ = mgr.directory + "\\" + graph + " ";
        genotypeDir_ = crd.directory + "\\";
        if (tailCrop_) {
            crop_ = *tailCrop_;
            cropName_ = addition::cropName(crop_);
            second_.clear();
        }
        con_.printLine(" within coeffit 4 ");
    }

    // ---- main screen and crop menu

    Go mainScreen() {
        frame(false);
        if (tailCrop_) {
            const std::pair<int, const char*> rows[] = {
                {7, "     This program is designed to help in the calculation of the"},
                {8, "     genetic coefficients of a cultivar. It runs the crop model"},
                {9, "     repeatedly, changing the coefficients until the simulated"},
                {11, "     end points (such as the dates of flowering and maturity, and"},
                {12, "     the yield) match those measured in the chosen experiments."},
                {13, "     The coefficients so found are kept in a temporary file;"},
                {14, "     averaged over several experiments, they can later"},
                {15, "     replace those in the cultivar coefficients file."},
                {17, "     Press 'Enter' to begin."},
            };
            for (const auto& [row, text] : rows) con_.at(row, 5, text);
            if (isQ(line())) quit();
            return Go::CropSetup;
        }
        const std::pair<int, const char*> rows[] = {
            {7, "   The calculator can be used to determine coefficients for individual"},
            {8, "   treatments, or to calculate averages from previous determinations."},
            {10, "   PRESS"},
            {12, "     'I' for INDIVIDUAL determinations"},
            {14, "     'A' for AVERAGES calculations"},
            {16, "     'Q' to  QUIT"},
            {18, "   NB  Please ensure that any datasets to be used are 'model tested'."},
        };
        for (const auto& [row, text] : rows) con_.at(row, 5, text);
        const char k = key("IAQ\r\x1b", 18, 5, "     Please press I, A, or Q ....");
        if (k == 'I') return Go::CropMenu;
        if (k != 'A') quit();
        blankRows(17, 18);
        con_.at(18, 5, "     Loading averages program .... wait ...");
        runCommand(con_, calculatorDir_ + "\\avercoef", CommandOptions{true, false, {}});
        return Go::Main;
    }

    Go cropMenu() {
        averagesRun_ = false;
        moreGenotypes_ = false;
        con_.color(colour::White, colour::Blue);
        con_.at(2, 2, titleLine(std::string(kTitle) + std::string(kIndividual), kCredits));
        outerBox();
        hints(kMainHint1, kMainHint2);
        for (const auto& [row, text] : addition::cropMenuRows()) con_.at(row, 5, text);
        con_.at(18, 5, "   NB. The model installed must meet Coeffit requirements. If you");
        con_.at(19, 5, "       are unsure, exit and check Model and Coeffit documentation.");
        const screen::Key k = con_.askKey(
            [](const screen::Key& key) {
                return isKey(key, kEnter) || isKey(key, kEsc) || isKey(key, 'O') ||
                       addition::cropOfKey(static_cast<char>(key.ch)) != nullptr;
            },
            [&] {
                blankRows(18, 19);
                con_.at(18, 5, "   Please press a valid letter, or ESC ....");
            });
        if (isKey(k, kEnter) || isKey(k, kEsc)) return Go::Main;
        if (isKey(k, 'O')) {
            crop_ = "OT";
            cropName_ = "Other";
        } else {
            const addition::Crop* c = addition::cropOfKey(static_cast<char>(k.ch));
            crop_ = std::string(c->code);
            cropName_ = std::string(c->name);
        }
        second_ = secondCode(crop_);
        return Go::CropSetup;
    }

    // Back to the crop menu, or out with a crop from the command line.
    Go cropMenuOrExit(int code = 0) {
        if (tailCrop_) quit(code);
        return Go::CropMenu;
    }

    // ---- crop set-up

    Go cropSetup() {
        clearWorkBox(con_);
        con_.at(7, 5, "   CROP: " + cropName_);
        const std::string modelKey = "M" + crop_;
        std::string directory;
        std::array<std::string, 4> fields{"", "0", "0", letter_};
        FindProfileFields(modelKey, directory, fields, profile_);
        if (directory == kNotFound) missingKey(modelKey);
        modelDir_ = directory;
        const auto module = [](const std::string& s) {
            const std::string m = upperCased(leftTrimmed(s));
            return m.empty() ? std::string("0") : m;
        };
        driver_ = module(fields[0]);
        input_ = module(fields[1]);
        runtime_ = module(fields[2]);
        letter_ = trimmed(fields[3]);
        model_ = modelName(driver_, input_, runtime_);
        if (model_.substr(0, 8).size() < 3) {
            con_.at(7, 45, "No model installed !");
            con_.at(10, 5, "   Press ESC to return to the crop menu. Then, if desired,");
            con_.at(11, 5, "   exit and enter a compatible model into the VORTAPRO file.");
            con_.at(12, 5, "   Details of this file are contained in the Users Guide.");
            key("Q\x1b", 14, 5, "   Please press ESC if you are ready to return to the crop menu.");
            return Go::CropMenu;
        }
        con_.at(7, 45, "MODEL: " + model_.substr(0, 8));
        dataDir_ = lookUp(crop_ + "D").directory;
        calculatorDir_ = lookUp("DCG").directory;
        // The data directory becomes current: its drive, then the path.
        const std::string path = leftTrimmed(dataDir_);
        if (!dos::changeDirectory(path.substr(0, 2)) || !dos::changeDirectory(path)) {
            errors_.onError(runerror::kPathNotFound);
        }
        // The cultivar file: in the data directory, else in the genotype
        // directory.
        const std::string name = cultivarFileName(crop_, model_);
        errors_.currentFile = name;
        if (mustExist(name)) {
            cultivar_ = name;
            cultivarBackup_ = cultivarFileName(crop_, model_, false, ".BAK");
        } else {
            remove(name);
            cultivar_ = genotypeDir_ + name;
            cultivarBackup_ = genotypeDir_ + cultivarFileName(crop_, model_, false, ".BAK");
            if (!mustExist(cultivar_)) {
                remove(cultivar_);
                blankRows(10, 19);
                con_.at(10, 5, "   Cultivar file not found. File searched for was:");
                con_.at(12, 5, "   " + upperCased(cultivar_));
                if (tailCrop_) {
                    con_.at(14, 5, "   This could result if the model did not follow Coeffit");
                    con_.at(15, 5, "   standards. Press ESC to exit and then check for the");
                    con_.at(16, 5, "   presence of the file and,if necessary,the model name,etc.");
                }
                key("Q\x1b", 18, 5, "   Please press ESC if you are ready to quit.");
                return cropMenuOrExit(1);
            }
        }
        errors_.currentFile.clear();
        dos::copyFile(cultivar_, cultivarBackup_);
        // The work cultivar file of the calibration, kept when it was the
        // user's.  One that a calibration made has its note beside it
        // until it is removed: left behind by a run that ended early, it
        // is no user's file and goes now.
        work_ = cultivarFileName(crop_, model_, true);
        workBackup_ = cultivarFileName(crop_, model_, true, ".BAK");
        workNote_ = cultivarFileName(crop_, model_, true, kWorkNoteExtension);
        if (fs::exists(hostOf(workNote_))) removeWork();
        sessionDir_ = fs::current_path();
        if (sizeOf(work_) > 1) {
            dos::copyFile(work_, workBackup_);
            workExisted_ = true;
        } else {
            removeWork();
            workExisted_ = false;
            writeLines(workNote_, {kWorkNote});
        }
        inSession_ = true;
        writeLines("ENDPOINT.TMP",
                   {"*GENOTYPE COEFFICIENT CALCULATION - END POINT COMPARISONS.",
                    std::string(72, '-') + " ",
                    " EXPERIMENT TRTMT COEFF NAME      SIMULATED  MEASURED REFERENCE TRAIT(S) ",
                    std::string(72, '-') + " "});
        return Go::IndividualValues;
    }

    // ---- the experiment scan

    void openControlFile() {
        writeLines(ctl::kControlFile, ctl::controlHeader());
        controlRows_.clear();
    }
    void writeControlRow(const std::string& row) {
        appendLines(ctl::kControlFile, {row});
        controlRows_.push_back(row);
    }
    // The control file without its rows from the `kept`-th on.
    void withdrawControlRows(size_t kept) {
        if (kept >= controlRows_.size()) return;
        controlRows_.resize(kept);
        std::vector<std::string> lines = ctl::controlHeader();
        lines.insert(lines.end(), controlRows_.begin(), controlRows_.end());
        writeLines(ctl::kControlFile, lines);
    }
    // Each row reaches the file as it is written, so nothing of it stays
    // open: the places where the control file is done with call this.
    void closeControlFile() {}

    Go individualValues() {
        outerBox();
        hints("Coefficients for individual experiments are accumulated in temporary files",
              "for each crop. These should be deleted after finishing work with a cultivar.", 3);
        clearWorkBox(con_);
        cropLine();
        const std::pair<int, const char*> rows[] = {
            {10, "   DELETE the existing individual values file ?"},
            {12, "   Press : Y or N"},
            {14, "   The individual values file contains coefficients determined"},
            {15, "   for each treatment/initial values combination. It is sometimes"},
            {16, "   useful to retain the file from one session to another, but if"},
            {17, "   this is done continuously the file becomes unmanagable. It"},
            {18, "   should be deleted from time to time, therefore."},
        };
        for (const auto& [row, text] : rows) con_.at(row, 5, text);
        const char k = key("YN\x1b", 12, 5, "   Please press Y, N, or ESC ....");
        if (k == '\x1b') return cropMenuOrExit();
        const std::string values = crop_ + "Coeff.tmp";
        startAnew_ = k == 'Y';
        if (k == 'N') {
            if (!mustExist(values)) {
                startAnew_ = true;
            } else {
                for (const std::string& l : readLines(values)) {
                    runCounter_ = std::max(runCounter_, scan::runNumberOf(l));
                }
            }
        }
        runSet_ = 1;
        openControlFile();
        return scanExperiments();
    }

    // Waits for Q (or Esc where `esc`) on a screen that ends the run.
    [[noreturn]] void quitScreen(std::string_view keys, int hintRow, std::string_view hint) {
        key(keys, hintRow, 5, hint);
        quit(1);
    }

    Go scanExperiments() {
        hints(kMainHint1, kMainHint2);
        innerBox();
        con_.at(16, 5, "   Reading experiment list ....");
        errors_.currentFile = "EXP.LST";
        const std::string list = dataDir_ + "\\EXP.LST";
        if (!mustExist(list)) {
            remove(list);
            con_.at(12, 5, "   Experiment list file not found. File searched for was:");
            con_.at(14, 5, "   " + upperCased(list));
            con_.at(16, 5, "   Press 'Q' to quit.  Then, make an 'EXP.LST' file.");
            quitScreen("Q", 18, "   Please press 'Q' if you are ready to quit");
        }
        std::vector<scan::ListedExperiment> experiments;
        for (const std::string& row : readLines(list)) {
            if (auto e = scan::listedExperiment(row)) experiments.push_back(*e);
        }
        errors_.currentFile.clear();

        std::vector<std::string> f8path;
        for (const scan::ListedExperiment& e : experiments) {
            con_.blank(16, 30, 48);
            con_.at(16, 5, "   Reading treatment file: " + e.xFile);
            const std::string crop = upperCased(e.crop);
            if (crop != crop_ && crop != second_) continue;
            // A name that would lead out of the data directory is no file
            // of it.
            const bool plain = scan::plainName(rightTrimmed(e.name)) && scan::plainName(e.crop);
            if (!plain || !mustExist(e.xFile) || sizeOf(e.xFile) < 2) {
                if (plain && sizeOf(e.xFile) == 0) remove(e.xFile);
                blankRows(11, 19);
                con_.at(11, 5, "   Experiment details (X) file not found. File searched for was:");
                con_.at(13, 5, "   " + upperCased(e.xFile));
                con_.at(15, 5, "   The EXP.LST file thus needs updating. Press ESC to exit Coeffit,");
                con_.at(16, 5, "   then correct the EXP.LST file to ensure that it contains experiments");
                con_.at(17, 5, "   for which details (X) files are available.");
                quitScreen("Q\x1b", 19, "   Please press ESC if you are ready to quit.");
            }
            for (std::string& l : scan::treatmentLines(readLines(e.xFile), e.name)) {
                f8path.push_back(std::move(l));
            }
        }
        writeLines("F8PATH.CTR", f8path);

        con_.at(16, 5, "   Working .... wait ... ");
        if (!dos::sortFile("F8PATH.CTR", "GENO.DIR", 15)) throw FileUnreadable{"GENO.DIR", 75};
        errors_.currentFile = "GENO.DIR";
        std::vector<std::string> geno2;
        for (const scan::Group& g : scan::groups(readLines("GENO.DIR"))) geno2.push_back(g.line());
        errors_.currentFile.clear();
        writeLines("GENO2.DIR", geno2);

        const std::string rules = genotypeDir_ + "gcrules.fle";
        if (!mustExist(rules)) {
            remove(rules);
            blankRows(11, 19);
            con_.at(11, 5, "   Coefficient rules file not found. File searched for was:");
            con_.at(13, 5, "   " + upperCased(rules));
            con_.at(15, 5, "   This could result if the file had been placed in the wrong directory,");
            con_.at(16, 5, "   or if it had not been installed at all. Press ESC to exit Coeffit,");
            con_.at(17, 5, "   then check for the file. Install another copy from the distribution");
            con_.at(18, 5, "   diskette if necessary.");
            quitScreen("Q\x1b", 19, "   Please press ESC if you are ready to quit.");
        }
        if (!moreGenotypes_) dos::copyFile(rules, "gcrules.ctr");
        firstRun_ = true;
        accepted_ = 0;

        errors_.currentFile = cultivar_;
        if (!dos::sortFile(cultivar_, "gen.tmp", 3)) errors_.onError(runerror::kFileNotFound);
        errors_.currentFile.clear();
        const std::vector<std::string> genTmp = readLines("gen.tmp");
        genotypes_.clear();
        for (const std::string& g : geno2) {
            const std::optional<std::string> found = scan::cultivarLineOf(genTmp, g);
            if (!found) return missingGenotype(g);
            genotypes_.push_back(scan::Genotype{std::string(columnsOf(*found, 8, 24)), g, *found});
        }
        header_ = scan::coefficientHeader(genTmp);
        return Go::GenotypeList;
    }

    Go missingGenotype(const std::string& geno2Line) {
        closeControlFile();
        blankRows(15, 16);
        con_.at(12, 5, "   Genotype " + std::string(columnsOf(geno2Line, 5, 6)) +
                           std::string(columnsOf(geno2Line, 1, 4)) + " missing from file " +
                           cultivar_);
        con_.at(14, 5, "   Press 'Q' to quit.  Then, if the genotype number was 0, check the");
        con_.at(15, 5, "   format of 'X' files for all experiments in EXP.LST - note that a 0");
        con_.at(16, 5, "   would result if the genotype number contained a letter ; otherwise,");
        con_.at(17, 5, "   erase any temporary cultivar files and add the missing cultivar to");
        con_.at(18, 5, "   the main cultivar file for the model being used.");
        key("Q\x1b", 19, 5, "   Please press 'Q' if you are ready to quit");
        cleanUp();
        quit(1);
    }

    // The work files of the pass deleted (the work cultivar file too when
    // the calibration made it).
    void cleanUp() {
        errors_.currentFile.clear();
        closeControlFile();
        for (const char* f : kWorkFiles) remove(f);
        if (!workExisted_) removeWork();
    }

    // The work cultivar file with its note.
    void removeWork() {
        remove(work_);
        remove(workNote_);
    }

  public:
    // The way out of a crop's calibration that the program did not take
    // itself (a key script that ran out, a halt of a layer): the work files
    // go, and a work cultivar file of the user's is given back as it was.
    // Called from the exit handler.
    void leave() {
        if (!inSession_) return;
        inSession_ = false;
        std::error_code ec;
        fs::current_path(sessionDir_, ec);
        if (ec) return;
        cleanUp();
        if (workExisted_ && !averagesRun_) dos::copyFile(workBackup_, work_);
    }

    // After a normal end the pass's files stay for the next session (the
    // individual values accumulate); a note whose work cultivar file was
    // never made goes.
    void finish() {
        if (!inSession_) return;
        inSession_ = false;
        std::error_code ec;
        fs::current_path(sessionDir_, ec);
        if (!ec && !workExisted_ && !dos::findExisting(work_)) remove(workNote_);
    }

  private:
    // ---- genotype list

    Go genotypeList() {
        const int count = static_cast<int>(genotypes_.size());
        int page = 1;
        for (;;) {
            // The box drawn anew blanks the grid, so that a shorter page
            // shows only its own genotypes.
            innerBox();
            int k = 21 * (page - 1);
            for (int c = 0; c < 3; ++c) {
                if (c > 0 && (k >= 21 * page || k >= count)) break;
                con_.at(11, 4 + 26 * c, " No Name");
                for (int r = 12; r <= 18; ++r) {
                    if (k >= 21 * page || k >= count) break;
                    ++k;
                    // Numbers from 100 on take the column before.
                    char number[16];
                    std::snprintf(number, sizeof number, k < 100 ? "%2d" : "%3d", k);
                    con_.at(r, (k < 100 ? 5 : 4) + 26 * c, number);
                    con_.at(r, 8 + 26 * c, fortio::padTo(genotypes_[static_cast<size_t>(k - 1)].name.substr(0, 16), 18));
                }
            }
            const char* prompt =
                tailCrop_     ? "Enter NUMBER to select genotype; press ENTER to exit Coeffit -->  "
                : count <= 21 ? "Enter NUMBER to select genotype; press ENTER for previous screen -->  "
                              : "Enter NUMBER, A to advance, B to back up  -->  ";
            for (;;) {
                con_.blank(19, 4, 74);
                con_.at(19, 5, prompt);
                const std::string answer = upperCased(trimmed(line()));
                if (answer == "A") {
                    if (21 * page < count) ++page;
                    break;
                }
                if (answer == "B") {
                    page = std::max(page - 1, 1);
                    break;
                }
                if (answer.empty() || answer == "Q") {
                    closeControlFile();
                    blankRows(20, 23, 3, 77);
                    return cropMenuOrExit();
                }
                const int n = leadingValue(answer);
                if (n < 1 || n > count) {
                    con_.beep();
                    continue;
                }
                chosen_ = static_cast<size_t>(n - 1);
                blankRows(21, 23, 3, 77);
                return chooseRuns();
            }
        }
    }

    // ---- the runs of the chosen genotype

    const scan::Genotype& genotype() const { return genotypes_[chosen_]; }
    size_t headerLength() const { return rightTrimmed(header_).size(); }

    // From the coefficient screen through the rules, the run number, the
    // experiments and treatments to the completion question.
    Go chooseRuns() {
        values_ = ctl::coefficientsOf(genotype().cultivarLine, headerLength());
        for (;;) {
            const std::optional<Go> shown = coefficientScreen();
            if (shown) return *shown;
            if (firstRun_ && !chooseRules()) continue;
            if (ruleSetFailed_) {
                ruleSetFailed_ = false;
                return Go::CropMenu;
            }
            const std::optional<Go> after = runOfGenotype();
            if (!after) continue;
            return *after;
        }
    }

    // The coefficients shown, their question and the change dialog; nullopt
    // for Y, else where the program goes.
    std::optional<Go> coefficientScreen() {
        for (;;) {
            const size_t n = values_.size();
            const bool many = n >= 13;
            if (many) {
                blankRows(22, 23, 3, 77);
            } else {
                hints("Generally, the displayed coefficients should be used for the first run;",
                      "changed for subsequent runs. This helps in obtaining multi-site fits.");
            }
            innerBox(many ? 12 : 9);
            con_.at(12, 5, " Current coefficients are:");
            showCoefficients(0, 13);
            if (n > 12) showCoefficients(12, 16);
            const int q = many ? 20 : 16;
            con_.at(q, 5, " Use these for first simulation of new run ?");
            con_.at(many ? 21 : 18, 5, " Press : Y or N");
            const char k = key("YN\x1b", many ? 22 : 19, 5, " Please press Y, N, or ESC ....");
            if (k == 'Y') return std::nullopt;
            if (k == '\x1b') {
                blankRows(20, 23, 3, 77);
                return Go::GenotypeList;
            }
            changeCoefficient(many ? 20 : 16);
        }
    }

    // Coefficients from+1 to from+12 at rows `row` (codes), row+1
    // (numbers) and row+2 (values).
    void showCoefficients(size_t from, int row) {
        const size_t to = std::min(values_.size(), from + 12);
        const bool second = from > 0;
        con_.at(row, 5, std::string(columnsOf(header_, 32 + 6 * from, 31 + 6 * to)));
        std::string numbers, values;
        for (size_t i = from; i < to; ++i) {
            char cell[8];
            std::snprintf(cell, sizeof cell, i + 1 < 10 ? " %-5zu" : " %-5zu", i + 1);
            numbers += cell;
            values += ctl::shownValue(values_[i], second);
        }
        con_.at(row + 1, 5, numbers);
        con_.at(row + 2, 5, values);
    }

    // The change dialog at rows `row` to row+2; Esc keeps the coefficients.
    void changeCoefficient(int row) {
        blankRows(row, row + 2);
        con_.at(row, 5, " Which coefficient to change ? ");
        int which = 0;
        while (which < 1) {
            con_.blank(row + 1, 4, 74);
            con_.at(row + 1, 5, " ENTER 1,2 etc. --> ");
            const screen::Line l = con_.readLine();
            if (l.escaped) return;
            which = leadingValue(trimmed(l.text));
            // A number past the coefficients is asked again.
            if (which > static_cast<int>(values_.size())) which = 0;
        }
        for (;;) {
            con_.blank(row + 2, 4, 74);
            con_.at(row + 2, 5, " ENTER new value --> ");
            const screen::Line l = con_.readLine();
            if (l.escaped) return;
            const std::string text = trimmed(l.text);
            if (text.empty()) continue;
            char* end = nullptr;
            const float v = std::strtof(text.c_str(), &end);
            if (!end || *end != '\0' || !std::isfinite(v)) continue;
            values_[static_cast<size_t>(which - 1)] = v;
            return;
        }
    }

    // The rule set of the genotype's first run: true when one was chosen
    // (or the rules file has no section for it: ruleSetFailed_), false for
    // the way back to the coefficient screen.
    bool chooseRules() {
        static const char* const questions[] = {"   Calculate ALL coefficients ?",
                                                "   Calculate DEVELOPMENT coefficients only ?",
                                                "   Calculate GROWTH coefficients only ?"};
        int set = 1;
        for (;;) {
            blankRows(20, 23, 3, 77);
            hints("To save time it is generally preferable to work first with development",
                  "(phenology); to proceed to growth only when phenology is well fitted.");
            innerBox();
            con_.at(12, 5, questions[set - 1]);
            con_.at(14, 5, "   Press : Y or N");
            con_.at(16, 5, "   [ ENTER to view/edit coefficients included in the rules file ]");
            const char k = key("YN\r\x1b", 19, 5, "   Please press Y, N, ENTER, or ESC ....");
            if (k == '\x1b') return false;
            if (k == 'N') {
                if (set == 3) return false;
                ++set;
                continue;
            }
            if (k == '\r') {
                showFile(con_, editor_, "gcrules.ctr");
                frame(true);
                cropLine();
                set = 1;
                continue;
            }
            blankRows(18, 19);
            con_.at(18, 5, "   Working .... wait ... ");
            const std::string section = "*" + crop_ + std::string(columnsOf(model_, 3, 7)) + " " +
                                        std::to_string(set);
            bool found = false;
            if (mustExist("gcrules.ctr")) {
                for (const std::string& l : readLines("gcrules.ctr")) {
                    if (upperCased(std::string(columnsOf(l, 1, 10))) == upperCased(section)) {
                        found = true;
                        break;
                    }
                }
            }
            if (!found) {
                blankRows(12, 18);
                con_.at(12, 5, "   No appropriate set of rules found for : " +
                                   std::string(columnsOf(section, 2, 11)));
                con_.at(14, 5, "   Press ESC to return to the crop menu. Then, if desired,");
                con_.at(15, 5, "   exit and enter a set of rules into the GCRULES file.");
                con_.at(16, 5, "   Details of this file are contained in the Users Guide.");
                key("Q\x1b", 18, 5,
                    "   Please press ESC if you are ready to return to the crop menu.");
                ruleSetFailed_ = true;
                return true;
            }
            ruleSet_ = set;
            return true;
        }
    }

    // The run number and its initial values, then the experiments and
    // treatments (first run) or the stored rows again (later runs), and the
    // completion question.  nullopt: back to the coefficient screen.
    std::optional<Go> runOfGenotype() {
        for (;;) {
            ++runCounter_;
            const std::string run = ctl::runText(runCounter_);
            const std::string line = ctl::initialValuesLine(run, genotype().cultivarLine, values_,
                                                            std::vector<char>(values_.size(), ' '));
            if (runSet_ == 1) {
                std::vector<std::string> lines = ctl::initialValuesHeader(crop_);
                lines.push_back(line);
                writeLines(ctl::kInitialValuesFile, lines);
            } else {
                appendLines(ctl::kInitialValuesFile, {line});
            }
            if (firstRun_) {
                const size_t kept = controlRows_.size();
                if (!experimentsOfRun(run)) {
                    // Esc at an experiment: the run is given up, and the
                    // rows it stored with it (its initial values line is
                    // replaced by the next run's), then the rule sets again.
                    withdrawControlRows(kept);
                    storedRows_.clear();
                    accepted_ = 0;
                    if (!chooseRules()) return std::nullopt;
                    if (ruleSetFailed_) {
                        ruleSetFailed_ = false;
                        return Go::CropMenu;
                    }
                    continue;
                }
            } else {
                for (const std::string& row : storedRows_) {
                    writeControlRow(ctl::laterRunRow(row, run));
                }
            }
            return completion();
        }
    }

    // The experiments and treatments of the genotype's first run; false
    // when the user went back (Esc at an experiment).
    bool experimentsOfRun(const std::string& run) {
        errors_.currentFile = "GENO.DIR";
        const std::vector<std::string> genoDir = readLines("GENO.DIR");
        errors_.currentFile = "GENO3.DIR";
        writeLines("GENO3.DIR", scan::linesOfGenotype(genoDir, genotype().geno2Line));
        const std::vector<std::string> geno3 = readLines("GENO3.DIR");
        errors_.currentFile.clear();
        if (geno3.empty()) quit(1);
        for (size_t i = 0; i < geno3.size();) {
            const std::string experiment = fortio::padTo(columnsOf(geno3[i], 1, 8), 8);
            ctl::TreatmentTable table = ctl::emptyTable();
            for (; i < geno3.size() && fortio::padTo(columnsOf(geno3[i], 1, 8), 8) == experiment; ++i) {
                const int treatment = leadingValue(columnsOf(geno3[i], 11, 12));
                // GCOEFF.CTR has fields for treatments 1 to 30 only.
                if (treatment >= 1 && treatment <= ctl::kTreatments) {
                    table[static_cast<size_t>(treatment - 1)] = run;
                }
            }
            if (!acceptExperiment(experiment, table)) return false;
        }
        return true;
    }

    // One experiment's question and its treatments; false for Esc.
    bool acceptExperiment(const std::string& experiment, const ctl::TreatmentTable& all) {
        for (;;) {
            hints("Generally it is preferable to work first with few experiments and/or ",
                  "treatments, then to proceed using the coefficients so determined.");
            innerBox();
            con_.at(12, 5, "   The selected genotype was included in experiment: " + experiment);
            con_.at(14, 5, "   Accept this experiment ? ");
            con_.at(16, 5, "   Press : Y or N");
            const char k = key("YN\x1b", 18, 5, "   Please press Y, N, or ESC ....");
            if (k == '\x1b') return false;
            blankRows(13, 16);
            if (k == 'N') return true;
            ctl::TreatmentTable table = all;
            const std::optional<bool> taken = acceptTreatments(table);
            if (!taken) continue;  // Esc: the experiment's question again
            if (*taken) {
                const std::string row = ctl::controlRow(crop_, ruleSet_, experiment, table);
                storedRows_.push_back(row);
                ++accepted_;
                writeControlRow(row);
            }
            return true;
        }
    }

    // The treatments of an experiment and their rejection: true to store
    // the row, false when every treatment was rejected, nullopt for Esc.
    std::optional<bool> acceptTreatments(ctl::TreatmentTable& table) {
        const auto listed = [&] {
            return static_cast<int>(std::count_if(table.begin(), table.end(), [](const std::string& f) {
                return !trimmed(f).empty();
            }));
        };
        const auto showList = [&] {
            blankRows(15, 16);
            int shown = 0;
            for (int t = 1; t <= ctl::kTreatments; ++t) {
                if (trimmed(table[static_cast<size_t>(t - 1)]).empty()) continue;
                char cell[8];
                std::snprintf(cell, sizeof cell, "%3d", t);
                con_.at(15 + shown / 23, 6 + 3 * (shown % 23), cell);
                ++shown;
            }
        };
        con_.at(13, 4, "    ....... in the following treatments:     ");
        showList();
        con_.at(18, 5, "   Accept all treatments ?   Press : Y or N");
        const char k = key("YN\x1b", 19, 5, "   Please press Y, N, or ESC ....");
        if (k == '\x1b') return std::nullopt;
        if (k == 'Y') return true;
        for (;;) {
            blankRows(17, 18);
            con_.at(17, 5, "   Which treatment to reject ?   ");
            con_.at(18, 5, "   Enter NUMBER, or press ENTER if no more to reject  -->  ");
            const screen::Line l = con_.readLine();
            const std::string answer = trimmed(l.text);
            if (l.escaped || answer.empty()) return true;
            const int t = leadingValue(answer);
            if (t >= 1 && t <= ctl::kTreatments &&
                !trimmed(table[static_cast<size_t>(t - 1)]).empty()) {
                table[static_cast<size_t>(t - 1)] = "   ";
                if (listed() == 0) return false;
                showList();
            }
        }
    }

    // "Selection of runs for this genotype complete ?"  nullopt (N, or
    // Esc): another run; else the proceed question.
    std::optional<Go> completion() {
        innerBox();
        hints("It may be useful to select another run with different initial values.",
              "This will allow examination of the variability in coefficient 'fits'.");
        con_.at(13, 5, "   Selection of runs for this genotype complete ?   ");
        con_.at(15, 5, "   Press : Y or N");
        const char k = key("YN\x1b", 17, 5, "   Please press Y, N, or ESC");
        blankRows(13, 17);
        if (k != 'Y') {
            runSet_ = std::min(runSet_ + 1, 15);
            firstRun_ = false;
            values_ = ctl::coefficientsOf(genotype().cultivarLine, headerLength());
            return std::nullopt;
        }
        firstRun_ = true;
        accepted_ = 0;
        storedRows_.clear();
        if (startAnew_) {
            writeLines(crop_ + "Coeff.tmp", ctl::individualValuesHeader(cropName_, header_));
            startAnew_ = false;
        }
        return Go::Proceed;
    }

    // ---- the proceed question

    Go proceed() {
        for (;;) {
            frame(false, "The program will now run the model and check outputs. If the initial",
                  "values are poor, this will take some time. Assess available time !!");
            cropLine();
            innerBox();
            blankRows(13, 18);
            con_.at(13, 5, "   PROCEED to analysis ?");
            con_.at(15, 5, "   Remember ... it may take some time !");
            con_.at(17, 5, "   Press : Y or N [ C for starting coefficients; R for rules ]");
            const char k = key("YNCR\x1b", 18, 5, "   Please press Y, N, or ESC ....");
            if (k == 'C' || k == 'R') {
                showFile(con_, editor_, k == 'C' ? "gcinit.ctr" : "gcrules.ctr");
                continue;
            }
            closeControlFile();
            if (k == '\x1b') return Go::IndividualValues;
            if (k == 'N') return tailCrop_ ? (quit(), Go::Main) : Go::Main;
            return runLoop();
        }
    }

    // ---- the calibration run loop

    // A step's program that could not start or failed, or a step that
    // left no sign of its work: the loop ends.
    struct StepFailed {
        std::string program;
        int code = 0;
        std::string said;  // the last line the program wrote to standard error
    };

    // The first line of a file in the current directory; nullopt when the
    // file is not there.
    static std::optional<std::string> firstLineOf(std::string_view name) {
        const auto p = dos::findExisting(name);
        if (!p) return std::nullopt;
        const auto lines = dos::readTextLines(*p);
        if (!lines) return std::nullopt;
        return lines->empty() ? std::string() : lines->front();
    }
    static bool present(std::string_view name) { return dos::findExisting(name).has_value(); }

    // A step's numbers on a command line: a blank and the digits.
    static std::string number(int n) { return " " + std::to_string(n); }

    // Runs one program of a step with its input and output on the null
    // device; a program that cannot start or ends with a code other than 0
    // ends the loop.
    void runStep(const std::string& program, const std::string& command) {
        const int code = runCommand(con_, command, CommandOptions{false, true, kStepErrors});
        std::string said;
        if (const auto p = dos::findExisting(kStepErrors)) {
            if (const auto lines = dos::readTextLines(*p)) {
                for (const std::string& l : *lines) {
                    if (l.find_first_not_of(' ') != std::string::npos) said = trimmed(l);
                }
            }
        }
        remove(kStepErrors);
        if (code != 0) throw StepFailed{program, code, said};
    }

    // The rows 19 and 21 blanked, then the text of the program now running.
    void working(std::string_view text) {
        con_.blank(19, 4, 74);
        con_.blank(21, 4, 74);
        con_.at(19, 5, text);
    }

    // The step shown: the treatment and, once a coefficient is being
    // fitted, its values.
    void showStep(const StepRecord& r) {
        clearWorkBox(con_);
        if (r.treatment <= 0) {
            con_.at(8, 5, "   Checking for further experiments .... wait ...");
            return;
        }
        con_.at(7, 5, "   Crop          :" + r.crop());
        con_.at(8, 5, "   Experiment    :" + r.experimentCode);
        con_.at(9, 5, "   Treatment  #  :" + number(r.treatment) + " ");
        con_.at(10, 5, "   Treatmnt run #:" + number(r.treatmentRuns) + " ");
        if (r.coefficientRuns > 0) {
            const auto value = [](float v) { return ctl::pictured(v, 5, 3); };
            con_.at(12, 5, "   Coefficient   : " + rightTrimmed(r.coefficientName));
            con_.at(13, 5, "   Coeff.run #   :" + number(r.coefficientRuns) + " ");
            con_.at(14, 5, "   Computed      :" + value(r.simulated));
            con_.at(15, 5, "   Measured      :" + value(r.measured));
            con_.at(16, 5, "   Old coef.value:" + value(r.valueBefore));
            con_.at(17, 5, "   New coef.value:" + value(r.valueAfter));
        }
        con_.at(19, 5, "   Working .... wait ... ");
    }

    // The model programs for the step's experiment and treatment, by the
    // length of the model record's input module name.  The overviews of
    // the run before go first, so that the controller cannot read them
    // again.
    void runModel(const StepRecord& r) {
        remove("OVERVIEW.OUT");
        experimentOverview_ = overviewOf(r);
        if (!experimentOverview_.empty()) remove(experimentOverview_);
        const std::string modelInput = letter_ + "File01.run";
        const std::string mode = kRunModeLetter;
        if (input_.size() > 6) {
            working("   Running selector (inputs) component .... wait ... ");
            runStep(input_, modelDir_ + "\\" + input_ + " " + model_ + " " + modelInput + " " + mode +
                                " G " + number(r.experiment) + " " + number(r.treatment) + " > Nul");
            working("   Running simulator component .... wait ... ");
            runStep(model_, modelDir_ + "\\" + model_ + " " + modelInput + " " + mode + " G " +
                                " 1 " + "> NUL");
        } else {
            working("   Running model (sole or driver+components) .... wait ... ");
            runStep(driver_, modelDir_ + "\\" + driver_ + " " + input_ + " " + runtime_ + " " + mode +
                                 " G " + number(r.experiment) + " " + number(r.treatment) + " > Nul");
        }
    }

    // The experiment's own overview, where the simulation controls name the
    // output files by experiment: the step's details file name with O for
    // its closing X; empty for a name that is none of the data directory.
    static std::string overviewOf(const StepRecord& r) {
        std::string details = rightTrimmed(r.detailsFile);
        if (details.empty() || (details.back() != 'X' && details.back() != 'x') || !scan::plainName(details)) {
            return {};
        }
        details.back() = 'O';
        return details;
    }

    // From the proceed question's Y: controller steps and model runs until
    // the controller writes YESEND.END, or a program fails; then the
    // results menu.
    Go runLoop() {
        blankRows(16, 18);
        con_.at(17, 5, "   Proceeding ....");
        blankRows(20, 22, 1, 80);
        con_.color(colour::Yellow, colour::Black);
        con_.at(22, 6, "Using " + model_.substr(0, 8) +
                           " to determine coefficients for cultivar: " + genotype().name);
        con_.color(colour::Grey, colour::Black);
        outerBox();
        con_.at(8, 5, "   Initializing .... wait ...");
        errors_.currentFile.clear();
        remove("COEFF.GCT");
        remove("YESEND.END");
        const std::string step = calculatorDir_ + "\\COEFRUN " + work_ + " " +
                                 number(static_cast<int>(values_.size())) + " > NUL";
        StepRecord shown;
        try {
            for (;;) {
                remove("NEWLN.GCT");
                const std::optional<std::string> before = firstLineOf("COEFF.GCT");
                runStep("COEFRUN", step);
                if (present("YESEND.END")) break;
                const std::optional<std::string> record = firstLineOf("COEFF.GCT");
                // A step that neither ended the calibration nor wrote its
                // record would be repeated for ever.
                if (!record || record == before) throw StepFailed{"COEFRUN", 0, {}};
                shown = shownStepRecord(*record);
                showStep(shown);
                if (present("NEWLN.GCT")) continue;
                closeControlFile();
                runModel(shown);
                working("   Examining outputs and changing coefficients .... wait ... ");
            }
        } catch (const StepFailed& f) {
            errors_.report("ERROR - " + f.program + " failed, exit code " + std::to_string(f.code),
                           "Press ENTER to continue.", f.said);
        }
        errors_.currentFile.clear();
        for (const char* f : {"NEWLN.GCT", "YESEND.END", "COEFF.GCT", "BATCH.RUN"}) remove(f);
        return Go::Results;
    }

    // ---- results and the next menu

    Go results() {
        for (;;) {
            frame(true, "It is generally desirable to examine the endpoints. If the fit was",
                  "not good, the process should be repeated with new initial values.");
            cropLine();
            con_.at(9, 5, "   All calculations completed ....");
            con_.at(11, 5, "   PRESS:   C  to view COEFFICIENTS");
            con_.at(12, 5, "            E  to view END POINTS");
            con_.at(13, 5, "            O  to view OUTPUTS");
            con_.at(15, 5, "            A  to calculate AVERAGES");
            con_.at(17, 5, tailCrop_ ? "            ENTER to RETURN to cultivar selection"
                                     : "            ENTER to PROCEED to the next menu");
            const char k = key("CEOGAQ\r", 19, 8, "Please press C, E, O, A, or ENTER ....");
            switch (k) {
                case 'C': showFile(con_, editor_, crop_ + "Coeff.tmp"); break;
                case 'E': showFile(con_, editor_, "ENDPOINT.TMP"); break;
                case 'O':
                    // The overview the model wrote: OVERVIEW.OUT, or the
                    // experiment's own.
                    showFile(con_, editor_,
                             present("OVERVIEW.OUT") || experimentOverview_.empty() ||
                                     !present(experimentOverview_)
                                 ? std::string("OVERVIEW.OUT")
                                 : experimentOverview_);
                    break;
                case 'G': runCommand(con_, graph_, CommandOptions{true, false, {}}); break;
                case 'A':
                    averagesRun_ = true;
                    dos::copyFile(cultivarBackup_, cultivar_);
                    runCommand(con_, calculatorDir_ + "\\avercoef " + crop_ + (tailCrop_ ? "Y" : ""),
                               CommandOptions{true, false, {}});
                    break;
                default:
                    if (tailCrop_) return moreGenotypes();
                    return Go::Next;
            }
        }
    }

    // G of the next menu: a fresh control file and the genotype list.
    Go moreGenotypes() {
        closeControlFile();
        openControlFile();
        runSet_ = 1;
        return Go::GenotypeList;
    }

    Go nextMenu() {
        frame(true);
        con_.at(8, 5, "   PRESS:");
        con_.at(10, 5, "      G  to select more GENOTYPES");
        con_.at(12, 5, "      C  to select another CROP");
        con_.at(15, 5, "   ENTER to return to the main menu");
        const screen::Key k = con_.askKey(
            [](const screen::Key& key) {
                return isKey(key, kEnter) || isKey(key, kEsc) || isKey(key, 'G') || isKey(key, 'C') ||
                       isKey(key, 'Q');
            },
            [&] {
                con_.blank(18, 4, 74);
                con_.at(18, 5, "   Please press G, C, or ENTER ....");
            });
        if (isKey(k, kEsc)) return Go::Results;
        // The work cultivar file as it was before the crop set-up.
        if (!workExisted_) {
            remove(work_);
        } else if (!averagesRun_) {
            dos::copyFile(workBackup_, work_);
        }
        if (isKey(k, 'G')) return moreGenotypes();
        if (!workExisted_) remove(workNote_);
        inSession_ = false;
        remove(ctl::kControlFile);
        remove("gcrules.ctr");
        runCounter_ = 0;
        return isKey(k, 'C') ? Go::CropMenu : Go::Main;
    }

    Console& con_;
    std::optional<std::string> tailCrop_;
    std::string profile_, calculatorDir_, editor_, graph_, genotypeDir_;
    std::string crop_, cropName_, second_;
    std::string modelDir_, driver_, input_, runtime_, letter_ = "X", model_;
    std::string dataDir_, cultivar_, cultivarBackup_, work_, workBackup_, workNote_;
    // A crop's calibration under way, in its data directory: leave() has
    // work files to remove.
    bool inSession_ = false;
    fs::path sessionDir_;
    // The overview file of the last model run's experiment.
    std::string experimentOverview_;
    bool workExisted_ = false;
    FileErrorHandler errors_{con_, [this] { closeControlFile(); }};
    bool averagesRun_ = false;
    // More genotypes of the same crop asked for: the rules file copy is
    // kept.
    bool moreGenotypes_ = false;
    // The experiment scan.
    int runCounter_ = 0;
    bool startAnew_ = false;
    int runSet_ = 1;
    bool firstRun_ = true;
    int accepted_ = 0;
    std::vector<scan::Genotype> genotypes_;
    std::string header_;
    size_t chosen_ = 0;
    // The runs of the chosen genotype.
    std::vector<float> values_;
    int ruleSet_ = 1;
    bool ruleSetFailed_ = false;
    std::vector<std::string> storedRows_;
    // The rows written to the control file since its header.
    std::vector<std::string> controlRows_;
};

}  // namespace

namespace {

// The calculator of the run, for the exit handler.
Calculator* gCalculator = nullptr;

void leaveAtExit() {
    if (gCalculator) gCalculator->leave();
}

}  // namespace

int main(int argc, char** argv) {
    Console con(screen::console(), Tool::Coeffit, "COEFFICIENT CALCULATOR");
    std::optional<std::string> crop;
    if (argc > 1) crop = addition::cropFromTail(argv[1]);
    Calculator calculator(con, crop);
    // Built before the handler: the program's path that names the files.
    dos::programDir();
    gCalculator = &calculator;
    std::atexit(leaveAtExit);
    const int code = runTool(con, [&] { calculator.run(); });
    gCalculator = nullptr;
    calculator.finish();
    return code;
}
