// The observed summary file (FILEA) as a table: one row per treatment, one
// column per variable of its TRNO header line, labelled from the *SUMMARY
// section of the data-code catalogue DATA.CDE; the dialogs that edit it and
// the writing back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace editors {

// ---- text routines

// Words are separated by blanks; a word ends at the next blank.
int WordCount(const std::string& text);
// Word k (1-based); "" past the last.
std::string NthWord(const std::string& text, int k);
// "" gives 0; ".5" and "-.5" get their 0, a trailing "." goes; a text that
// is then no number gives 0.
double TextToReal(const std::string& text);
// Mode 'L' leading, 'R' trailing, 'B' both, 'A' every occurrence of `ch`.
std::string StripChars(const std::string& text, char mode, char ch);
std::string UpperCaseText(const std::string& text);

// ---- the catalogue

struct SummaryEntry {
    std::string code;         // columns 1-4
    std::string shortName;    // columns 6-20
    std::string description;  // columns 22-57
};
using SummaryCatalogue = std::vector<SummaryEntry>;

// Tests that a file (a DOS name or host path, cut to 67 characters for the
// message) opens; when not, the alert beep and "The file <name> was not
// found." (missing is then set).  The host path found, "" when missing.
std::string OpenWithMessage(const std::string& name, bool& missing);

// The entries of the *SUMMARY section of the catalogue text.
SummaryCatalogue SummaryEntries(const std::string& text);
// Reads the catalogue at the data-code path; false (after the not-found
// message) when it is missing.
bool ReadSummaryCatalogue(const std::string& dataCodePath, SummaryCatalogue& catalogue);

// ---- the table

struct FileATable {
    std::vector<std::string> codes;  // the variables, each cut to 4 characters
    // Row r: column 0 the treatment number as read, column k the value of
    // variable k; -99 is missing.
    std::vector<std::vector<double>> values;
    // Each row's words as read, and which values were changed since.
    std::vector<std::vector<std::string>> words;
    std::vector<std::vector<bool>> changed;
    // The file's lines, where the header and each row stand in them (-1 for
    // an added row), and its line ends.
    std::vector<std::string> lines;
    int headerLine = -1;
    std::vector<int> rowLine;
    bool crlf = false;

    int variables() const { return static_cast<int>(codes.size()); }
    int treatments() const { return static_cast<int>(values.size()); }
    // Adds a treatment numbered after the last, its values missing.
    void addTreatment();
    // Sets a value; it is written anew when the file is saved.
    void setValue(int row, int variable, double v);
};

// The table from the text of a FILEA file.
FileATable FileAFromText(const std::string& text);
// Reads the file (a DOS name or host path); false after the not-found
// message when it is missing.
bool ReadFileA(const std::string& fileName, FileATable& table);
// The file's text with the table's changes: the lines before the header as
// they were, except that a title "*EXP. DATA (A): " takes
// `experiment` + `crop` as its first word; the header with each code
// right-aligned in 6 columns; a changed row with its number and each value
// in 6 columns (values not changed as they were read, changed ones whole
// when whole, else with the most decimals, up to 3, that fit in 5 behind a
// blank); rows not changed, and other lines, as they were.
std::string FileAText(const FileATable& table, const std::string& experiment, const std::string& crop);
// A changed value as it is written: in 6 columns, the first a blank.
std::string FormatValue(double v);

// The labels of the table's variables: the catalogue's short name of each
// code (without blanks, in upper case), "Label not found" when it has none.
std::vector<std::string> VariableLabels(const FileATable& table, const SummaryCatalogue& catalogue);

// The dialogs: the variable list with its buttons, the values of one
// variable, the save steps.  `fileName` is the current FILEA name (a save
// under another name changes it).
void EditFileATable(FileATable& table, const SummaryCatalogue& catalogue, std::string& fileName);

}  // namespace editors
