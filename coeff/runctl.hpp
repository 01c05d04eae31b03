// The work files of a calibration as the coefficient run controller COEFRUN
// reads and writes them, in the crop's data directory (the current
// directory): the word parser of its control lines, the value forms of the
// 5-column coefficient fields, the control file GCOEFF.CTR, the initial
// values file GCINIT.CTR, TREAT.TMP, BATCH.RUN, INIT.TMP, the work cultivar
// file and the signal files YESEND.END and NEWLN.GCT.
//
// Every file is found case-blind ("gcrules.ctr" and "GCRULES.CTR" are one
// file); a file written whole is written under a temporary name and renamed.
#pragma once

#include <array>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace coeff {

// A run that cannot go on (a missing control file, a field that does not
// read, a value no 5-column field holds): COEFRUN writes the message to
// standard error and ends with exit code 2, writing no step record.
struct RunStop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where the run controller writes its trace (standard output; nothing
// depends on its text) and what its command line gave it.
struct RunContext {
    std::string workFile;  // the work cultivar file, such as SBLGM981.CUL
    int coefficients = 0;  // coefficients of a cultivar line
    std::ostream* trace = nullptr;
    std::ostream& out() const { return *trace; }
};

// ---- The word parser of the control lines

// Finds the next word of `line` (its first 80 characters) as the run
// controller's parser does.  The line is examined as a buffer of 81
// characters: a blank, then the line.  From buffer position `end` (0 taken
// as 1) to 79 it looks for an opening delimiter, a blank or a comma whose
// next character is not a blank, then from the character after it for the
// closing one, a blank or ";".  A word found is the text between them (at
// most 20 characters) and `start` and `end` become the delimiters' positions
// in the line (the word stands in columns start + 1 to end - 1); without a
// closing delimiter the search goes on after the opening one.  No word:
// `word` keeps its value and `start` and `end` each fall by 1.  Returns
// whether a word was found.
bool parseWord(std::string_view line, int& start, int& end, std::string& word);

// The first word of a line (the parser from columns 1 and 1); empty when the
// line has none.
std::string firstWord(std::string_view line);

// ---- Value forms of the 5-column fields

// Decimals of a value in a work cultivar file line that a treatment's set-up
// writes: v >= 1000 none; 100 <= v < 1000 one; 10 <= v < 100 two;
// 1 <= v < 10 three; -1 < v <= 0 two; -100 < v <= -1 one; otherwise four.
int setupDecimals(float v);
// Decimals of a value that the coefficient step writes (the work cultivar
// file rewritten, the individual values cells): v >= 100 none;
// 10 <= v < 100 two; 1 <= v < 10 three; -1 < v <= 0 two; -100 < v <= -1
// none; otherwise four.
int stepDecimals(float v);
// The value in 5 columns with `decimals` decimals, a value written without
// decimals keeping its point ("150.", ".2500" without the leading zero).  A
// value too wide for its form is written with fewer decimals; one that fits
// no form is a RunStop naming `what`, so that no later field is ever moved.
std::string fiveColumns(float v, int decimals, std::string_view what);
// The value in Fortran's F form of `width` columns with `decimals`
// decimals, or with fewer where it does not fit; nullopt when it fits with
// none.
std::optional<std::string> fittedReal(float v, int width, int decimals);

// ---- Reading and writing the work files

// The lines of a file of the current directory found case-blind; nullopt
// when there is no such file or it cannot be read.
std::optional<std::vector<std::string>> readWorkFile(std::string_view name);
// The same for a file that must exist: a RunStop naming it otherwise.
std::vector<std::string> readRequiredFile(std::string_view name);
// Writes a file whole (the lines, each ended by LF) under a temporary name
// and renames it over the file found case-blind (or a new file of the name
// as given); a RunStop when it cannot be written.
void writeWorkFile(std::string_view name, const std::vector<std::string>& lines);
bool workFileExists(std::string_view name);

// ---- GCOEFF.CTR

// The experiment rows of the control file: the lines after the one whose
// first word is "CROP" and one more.  A missing file, or one without the
// "CROP" line, is a RunStop.
std::vector<std::string> controlRows();

// The thirty treatment fields of a row (columns 14-103, 3 characters each,
// as coeffit_controls.hpp lays them out).
std::array<std::string, 30> treatmentFields(std::string_view row);
// A treatment field that selects its treatment: not blank and holding no
// "X" ("   ", "  X" and "X  " select nothing).
bool selected(std::string_view field);

// ---- TREAT.TMP

// The treatment numbers of TREAT.TMP (columns 1-2 of each line); a missing
// file has none.
std::vector<int> readTreatTmp();
void writeTreatTmp(const std::vector<int>& treatments);

// ---- BATCH.RUN, INIT.TMP and the signal files

// The run list of one experiment and treatment: SB and PN ten lines ending
// "N", every other crop thirteen lines ending "3".
std::vector<std::string> runListLines(std::string_view crop, int experiment, int treatment);
void writeRunList(std::string_view crop, int experiment, int treatment);

// YESEND.END (" END"): the end of the whole calibration.
void writeEndSignal();
// NEWLN.GCT (" GCT"): the experiment is done, run COEFRUN again at once.
void writeNextExperimentSignal();

// ---- The work cultivar file

// Its data line as the coefficient step reads it: institute code
// (columns 1-2), cultivar number (columns 3-6), the text of columns 7-30 and
// the coefficients, one a 6-column field from column 31.
struct WorkLine {
    std::string institute;  // 2 characters
    int number = 0;
    std::string text;       // columns 7-30, 24 characters
    std::vector<float> values;
    std::string ecotype() const { return text.substr(18, 6); }  // columns 25-30
};
// The first line of the work cultivar file that does not begin with "*", a
// blank, "!" or "@", with `count` coefficients (fields beyond the line's end
// read as 0).  A missing file, a file without a data line or a field that
// does not read is a RunStop.
WorkLine readWorkLine(std::string_view file, int count);
// Writes the work cultivar file anew: "*GENOTYPE COEFFICIENTS", a line of
// blanks and the data line, whose coefficients 1 to `count` are written in
// the forms `decimals` chooses.
void writeWorkCultivar(std::string_view file, const WorkLine& line, int count,
                       int (*decimals)(float));

}  // namespace coeff
