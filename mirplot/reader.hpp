// The model output reader: the text-scanning routines every reader of the
// graph program shares, the runs and variables of a daily output file,
// and the daily values of the chosen variables of one run.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "simframe/output/filet.hpp"

namespace mirplot {

struct ProgramState;

// ---- text scanning

void TrimLeft(std::string& line, char c);
void TrimRight(std::string& line, char c);
// Nothing when the line is empty or begins with a blank; else the word up
// to the first blank, the line the rest without its leading blanks.
void CutWord(std::string& word, std::string& line);
int16_t StrToIntOr(const std::string& text);      // -9 when no integer
int32_t StrToLongOr(const std::string& text);     // -99 when no integer
double StrToRealOr(const std::string& text);      // -99 when no number

// A text file read as a stream of characters, lines ending at LF (a CR
// before it is no text).
class TextStream {
  public:
    explicit TextStream(std::string text) : text_(std::move(text)) {}
    // The file named the DOS way (found case-blind); nullopt when it does
    // not open.
    static std::optional<TextStream> open(const std::string& dosName);
    bool eof() const { return pos_ >= text_.size(); }
    // Until a character c has been read (or the end).
    void SkipToChar(char c);
    void SkipToDigit();
    // Until one of "!", digits or letters has been read, stopping without
    // it at the end of the line: the character read, 0 at the line's end.
    char SkipToWordChar();
    // Repeats until found or the end: to the text's first character, then
    // the rest of the text compared on that line; true when found (the
    // stream stands behind the match).
    bool FindLineWith(const std::string& text);
    // The rest of the line, the stream on the next line.  Lines are read
    // whole: the long daily records pass 255 characters.
    std::string readLine();
    // Up to n characters of the current line.
    std::string readChars(size_t n);
    // An integer after blanks (0 when none).
    int readInt();
    // Lines, leading blanks removed, until one that is not empty and does
    // not begin with "!" or "-": false at the end of the file.
    bool NextDataLine(std::string& line);
    // The next line is empty (or the file ends): the line just read ended a block.
    bool nextLineEmpty() const;

  private:
    std::string text_;
    size_t pos_ = 0;
};

// ---- tables

inline constexpr int MaxRuns = 32;
inline constexpr int MaxVariables = 60;

struct RunEntry {
    std::string title;         // 30 characters at most
    std::string observedFile;  // experiment code + "." + crop code + "T"
    int treatment = 0;
};

struct VarEntry {
    std::string code;         // 4
    std::string shortName;    // 15
    std::string description;  // 35
};

// The five layered kinds of the observed soil profiles.
struct LayerKind {
    char letter = 0;
    std::array<int, 16> thickness{};  // cm, layers 1-15
    bool present = false;
    std::string shortName, depthUnit, description, unitLabel;
    int plotType = 0;
    std::string columnPrefix;  // "SW": SW1D ... SW9D, SW10, SWAD ... SWED
};

// A series' layer mapping while it is read.
struct LayerMap {
    bool layered = false;
    int firstColumn = 0, lastColumn = 0;
    int top = 0, bottom = 0;
    bool warned = false;  // "Error in Interpolate!" told for this series
};

// What the readers tell: a warning box, and a file that was not found
// with its message number (1-3).  The frame shows them; tests record them.
struct ReaderMessages {
    std::function<void(const std::string&)> warning;
    std::function<void(const std::string& name, int message)> notFound;
};

// Where a user-selected variable is read: its column in its file's
// variable list and the output type (1-7) of that file.
struct UserPlace {
    int column = 0;
    int type = 0;
};

struct ReaderState {
    std::vector<RunEntry> RunTable;       // runs 1.. at [0..]
    std::vector<VarEntry> OutputVarTable;  // variables 1.. at [0..]
    std::vector<VarEntry> UserVarTable;    // the user-selected variables 1.. at [0..]
    std::vector<UserPlace> UserVarPlace;   // ... and where each is read
    bool cday = false;      // the current header has a CDAY column
    bool truncated = false;  // a series stopped at MaxPoints
    // The file slots 1-10: 1-8 output files, 9 DATA.CDE, 10 the observed file.
    std::array<std::string, 11> slots;
    std::array<LayerKind, 5> layers{};
    std::array<LayerMap, 7> layerMap{};
    // The observed time-course file last read and its column table.
    simframe::filet::File observed;
    std::vector<simframe::filet::Column> ColumnTable;
    ReaderMessages messages;
};

// The type names of plot types 1-9.
const std::string& TypeName(int type);

// The output file of a plot type (full DOS name).
std::string OutputFileName(const ProgramState& st, int type);
// Assigns the slot, and tells a missing file (message 1-3) unless the
// user-variable mode is on: true when the file is missing.
bool FileExistsOrWarn(ProgramState& st, const std::string& name, int slot, int message);
// The runs and variables of the output file in `outputSlot`, named from the
// catalogue in `catalogueSlot`.
void ScanRuns(ProgramState& st, int catalogueSlot, int outputSlot, int type);
// The variables of a header line (the text after its "@").
void ReadHeaderVariables(ProgramState& st, const std::string& header, int type);
// Reads series s and the following series of the same run from slot 1;
// the number of the next series to read.
int ReadSimulatedSeries(ProgramState& st, int s);
// SimX of series s from another output file's column (user-selected
// variables): run r, the value after `column` words behind the date and CDAY.
void ReadXSeries(ProgramState& st, int s, const std::string& file, int run, int column);

// The X value of a data line's date word(s), cut from the line.
int32_t DateWordValue(std::string& line);

}  // namespace mirplot
