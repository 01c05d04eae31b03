// The experiment details file: its reader, which builds the experiment
// model from the file, and its writer, which writes the model back in the
// same layout.
//
// The file is fixed-column text.  A line beginning with "*" opens a
// section (found by a keyword anywhere in the line), "@" starts a column
// header, "!" a comment; blank lines are ignored.  Data lines carry their
// level number in columns 1-2 and their fields from column 4 on, one blank
// between fields; -99 marks a missing number.  Lines are read up to 131
// characters with their trailing blanks cut; a field whose columns are
// blank, or that the line does not reach, keeps its default.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <list>
#include <string>
#include <string_view>

#include "expedit/core/model.hpp"
#include "expedit/core/report.hpp"

namespace expedit {

// The files of the editor beside the experiment details files.
inline constexpr std::string_view kReportCopy = "FILEX.RPT";   // the state being edited
inline constexpr std::string_view kSavedCopy = "FILEX.CMP";    // the state last saved
inline constexpr std::string_view kTemporaryX = "TEMP.X";      // a save under no valid name

// True when a file name would reach outside the current directory: it
// holds "\", "/", ":" or "..".
bool leavesDirectory(std::string_view name);

// The identification of an experiment: its "*EXP.DETAILS: " line holds the
// code in columns 15-22, the crop group in 23-24 and the name in 26-85.
struct ExpDetails {
    std::string code;  // trailing blanks cut
    std::string crop;  // the two columns as they are
    std::string name;  // the columns as they are (blank-padded when short)
};
ExpDetails readExpDetails(std::string_view line);

// Reads an experiment details file into an experiment.  The application
// holds one; the state below lives in it while a file is read.
class XFileReader {
  public:
    explicit XFileReader(Reporter& rep) : rep_(rep) {}

    fileX* templateX = nullptr;              // the experiment being read into
    xTypes xType = xTypes::experiment;       // the kind of work
    std::string xFileName;                   // the file to read
    std::string msgBuf;                      // the current line
    // Per-section memory while a section is read: for each section whose
    // lines carry level numbers, the level seen last (so that a new number
    // starts a new level), and for the simulation controls the row being
    // filled (the file information uses it as its line counter).
    int16_t lastFld = 0, lastSoil = 0, lastInit = 0, lastIrr = 0, lastFert = 0, lastResi = 0,
            lastChem = 0, lastTill = 0, lastEnv = 0;
    int simRow = 0;

    // Reads the file named by xFileName into templateX (which the caller
    // made empty); false (after its message) when the file cannot be
    // opened.
    bool readXFile();
    void readExptSect();
    void readGenSect();
    void addNotes(std::string_view line);
    void readSect(sects section);

    void addTrts(std::string_view line);
    void addCults(std::string_view line);
    void addFields(std::string_view line);
    void addSoils(std::string_view line);
    void addInits(std::string_view line);
    void addPlants(std::string_view line);
    void addIrrs(std::string_view line);
    void addFerts(std::string_view line);
    void addResis(std::string_view line);
    void addChems(std::string_view line);
    void addTills(std::string_view line);
    void addEnvs(std::string_view line);
    void addHarvs(std::string_view line);
    void addSimC(std::string_view line);
    void addInfo(std::string_view line);

    // Fills a simulation control level with the values of a new level for
    // the kind of work; the planting level (may be null) gives the
    // automatic planting window and the latest harvest date.
    void initSimC(simLv& level, const pltLv* planting);

  private:
    bool nextLine();
    void skipSection();

    Reporter& rep_;
    std::ifstream xStream_;
    bool atEnd_ = true;
    bool identified_ = false;
    // The level each entry line goes to: the last level begun.
    soilA* soilLv_ = nullptr;
    initC* initLv_ = nullptr;
    irrLv* irrLv_ = nullptr;
    fertLv* fertLv_ = nullptr;
    resiLv* resiLv_ = nullptr;
    chemLv* chemLv_ = nullptr;
    tillLv* tillLv_ = nullptr;
    envLv* envLv_ = nullptr;
    // The information line that the last "@" label names (1-4), 0 for none.
    int infoSlot_ = 0;
};

// A YYDDD text moved by a number of days across year ends; empty when the
// text is no date.
std::string shiftDate(std::string_view yyddd, int days);

// The experiment as the text of its file, in the writer's order and
// formats.  Sets the rice flag of each irrigation level: 1 when a
// treatment whose crop is rice uses it.
std::string fileXText(fileX& x);
// Writes the experiment to the named file (created anew, or replaced whole
// under the name it has when found case-blind) in the directory `dir`, the
// current directory when it is empty.  1 on success; 0 with "Unable to
// open experiment file : %s for output." when it cannot be written, the
// old file then untouched.
int makeFileX(fileX& x, std::string_view fileName, Reporter& rep,
              const std::filesystem::path& dir = {});

// True when the experiment can be saved: it has treatments and each has a
// cultivar, a field and simulation controls.  Shows a message for each
// fault, after checking all the treatments.
bool checkFileX(const fileX& x, Reporter& rep);
// 1 when the name is a valid experiment file name; else its message.
int validXName(std::string_view name, Reporter& rep);
// True when FILEX.RPT differs from FILEX.CMP, both in the directory `dir`
// (the editor keeps them where it started, whatever the current directory
// is later; empty: the current directory).
bool need2saveX(Reporter& rep, const std::filesystem::path& dir = {});

}  // namespace expedit
