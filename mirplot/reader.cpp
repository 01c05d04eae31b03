/*
 * Turns the text of daily model output files into plot data. A TextStream holds a whole file in
 * memory with one read position, and the scanning routines move it forward, so the order of calls
 * decides what is read. ScanRuns goes through a file to fill the run table and, from the first
 * header, the variable table. The series readers open a file again, count @DATE headers up to the
 * wanted run and put its rows into PlotState. Run, variable and series numbers start at 1, while
 * the run and variable tables start at 0.
 */
#include "reader.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "catalog.hpp"
#include "dos/dos.hpp"
#include "ini.hpp"
#include "layers.hpp"
#include "state.hpp"

namespace mirplot {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string trimmed(std::string s) {
    TrimLeft(s, ' ');
    TrimRight(s, ' ');
    return s;
}

}  // namespace

// ---- text scanning

void TrimLeft(std::string& line, char c) {
    const size_t at = line.find_first_not_of(c);
    line.erase(0, at == std::string::npos ? line.size() : at);
}

void TrimRight(std::string& line, char c) {
    const size_t at = line.find_last_not_of(c);
    line.erase(at == std::string::npos ? 0 : at + 1);
}

void CutWord(std::string& word, std::string& line) {
    // On this return neither string changes, so a caller that loops until the line is empty must
    // trim leading blanks first, or the loop would not end.
    if (line.empty() || line[0] == ' ') return;
    const size_t blank = line.find(' ');
    word = line.substr(0, blank);
    line = blank == std::string::npos ? "" : line.substr(blank);
    TrimLeft(line, ' ');
}

namespace {

// A whole integer: an optional sign and digits, nothing else.
bool wholeNumber(const std::string& text, long long& value) {
    if (text.empty()) return false;
    size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (size_t k = i; k < text.size(); ++k) {
        if (!std::isdigit(static_cast<unsigned char>(text[k]))) return false;
    }
    // strtoll reports overflow through errno and does not clear it on success, so it has to be
    // zero beforehand.
    errno = 0;
    value = std::strtoll(text.c_str(), nullptr, 10);
    return errno == 0;
}

}  // namespace

// A value out of range counts as no integer: "32767" is returned as it is, "32768" gives -9. The
// text "-9" gives the same answer as a bad one.
int16_t StrToIntOr(const std::string& text) {
    long long v = 0;
    if (!wholeNumber(text, v) || v < -32768 || v > 32767) return -9;
    return static_cast<int16_t>(v);
}

int32_t StrToLongOr(const std::string& text) {
    long long v = 0;
    if (!wholeNumber(text, v) || v < INT32_MIN || v > INT32_MAX) return -99;
    return static_cast<int32_t>(v);
}

double StrToRealOr(const std::string& text) {
    // strtod stops in front of trailing blanks, and the test below wants the whole text used up.
    const std::string t = trimmed(text);
    if (t.empty()) return -99.0;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(t.c_str(), &end);
    // Decimal numbers only ("-.5", "1e3"); no hexadecimal, infinities or NaN.
    if (end != t.c_str() + t.size() || errno != 0 || t.find_first_of("xXnNiI") != std::string::npos) return -99.0;
    return v;
}

std::optional<TextStream> TextStream::open(const std::string& dosName) {
    const auto path = dos::findExisting(dosName);
    if (!path) return std::nullopt;
    std::error_code ec;
    // Opening a directory as a stream succeeds on some systems, so it is ruled out first.
    if (std::filesystem::is_directory(*path, ec)) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    // 0x1A is the DOS end-of-file mark. Left in, it would count as text for NextDataLine and
    // nextLineEmpty.
    if (!text.empty() && text.back() == '\x1A') text.pop_back();
    return TextStream(std::move(text));
}

void TextStream::SkipToChar(char c) {
    while (pos_ < text_.size()) {
        if (text_[pos_++] == c) return;
    }
}

void TextStream::SkipToDigit() {
    while (pos_ < text_.size()) {
        if (std::isdigit(static_cast<unsigned char>(text_[pos_++]))) return;
    }
}

char TextStream::SkipToWordChar() {
    while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r') {
        const char c = text_[pos_++];
        if (c == '!' || std::isalnum(static_cast<unsigned char>(c))) return c;
    }
    return 0;
}

// After a mismatch the rest of that line is dropped, so a line gets one try, at the first text[0]
// found from the read position on.
bool TextStream::FindLineWith(const std::string& text) {
    if (text.empty()) return true;
    while (!eof()) {
        SkipToChar(text[0]);
        // Being at the end can mean that the character was not found or that it was the very last
        // one. The last character tells these apart, so a one-character text closing the file is
        // still found.
        if (eof() && (pos_ == 0 || text_[pos_ - 1] != text[0])) return false;
        const std::string rest = readChars(text.size() - 1);
        if (text[0] + rest == text) return true;
        readLine();
    }
    return false;
}

std::string TextStream::readLine() {
    size_t end = text_.find('\n', pos_);
    if (end == std::string::npos) end = text_.size();
    std::string line = text_.substr(pos_, end - pos_);
    pos_ = end < text_.size() ? end + 1 : end;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::string TextStream::readChars(size_t n) {
    std::string s;
    while (s.size() < n && pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r') s += text_[pos_++];
    return s;
}

// Line ends count as blanks here, so the number may stand on a later line. Without digits atoi
// gets an empty text or a lone sign and gives 0.
int TextStream::readInt() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    std::string digits;
    if (pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+')) digits += text_[pos_++];
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) digits += text_[pos_++];
    return std::atoi(digits.c_str());
}

bool TextStream::NextDataLine(std::string& line) {
    while (!eof()) {
        line = readLine();
        TrimLeft(line, ' ');
        if (!line.empty() && line[0] != '!' && line[0] != '-') return true;
    }
    line.clear();
    return false;
}

// Looks ahead without moving the position. Tabs and the CR count as empty, and so does the end of
// the file, which closes the last block.
bool TextStream::nextLineEmpty() const {
    if (eof()) return true;
    size_t end = text_.find('\n', pos_);
    if (end == std::string::npos) end = text_.size();
    for (size_t i = pos_; i < end; ++i) {
        if (!isBlank(text_[i]) && text_[i] != '\r') return false;
    }
    return true;
}

// ---- names

const std::string& TypeName(int type) {
    static const std::string names[] = {"",      "GROWTH", "WATER",    "NITROGEN", "PHOSPHOR",
                                        "PEST",  "CARBON", "USER",     "OVERVIEW", "SUMMARY"};
    return names[type >= 1 && type <= 9 ? type : 0];
}

std::string OutputFileName(const ProgramState& st, int type) {
    if (type == 7) return st.selectedOutputFile;
    if (st.defaultOutputNames) return st.dataPath + TypeName(type) + ".OUT";
    // The letter is the type name's first: experiment ABCD0001 with crop MZ and type 1 gives
    // ABCD0001.MZG. PEST takes D, as P is what PHOSPHOR yields.
    const char letter = type == 5 ? 'D' : TypeName(type)[0];
    return st.dataPath + st.experimentCode + "." + st.plot.cropCode + letter;
}

bool FileExistsOrWarn(ProgramState& st, const std::string& name, int slot, int message) {
    if (slot >= 1 && slot <= 10) st.reader.slots[static_cast<size_t>(slot)] = name;
    const bool missing = !TextStream::open(name);
    if (missing && !st.userVariableMode && st.reader.messages.notFound) {
        st.reader.messages.notFound(name.size() > 67 ? name.substr(0, 67) : name, message);
    }
    return missing;
}

// ---- runs and variables

namespace {

// One run's title, experiment and treatment, from behind "*RUN".
RunEntry readRun(TextStream& f, std::string& cropCode) {
    RunEntry r;
    f.SkipToChar(':');
    f.SkipToChar(' ');
    std::string title = f.readChars(35);
    f.readLine();
    f.FindLineWith("EXP");
    // From ": ABCD0001 MZ" the experiment is the 8 characters after the first blank and the crop
    // the 2 after the next one, which makes the observed file ABCD0001.MZT.
    f.SkipToChar(':');
    f.SkipToChar(' ');
    std::string experiment = f.readChars(8);
    f.SkipToChar(' ');
    const std::string crop = f.readChars(2);
    f.readLine();
    if (!crop.empty()) cropCode = crop;
    r.observedFile = trimmed(experiment) + "." + crop + "T";
    f.FindLineWith("TREATMENT");
    f.SkipToChar(' ');
    r.treatment = f.readInt();
    TrimRight(title, ' ');
    r.title = title.substr(0, 30);
    return r;
}

}  // namespace

void ScanRuns(ProgramState& st, int catalogueSlot, int outputSlot, int type) {
    ReaderState& rd = st.reader;
    rd.RunTable.clear();
    rd.OutputVarTable.clear();
    auto f = TextStream::open(rd.slots[static_cast<size_t>(outputSlot)]);
    if (!f) return;
    f->SkipToChar('*');
    if (f->eof()) return;
    rd.RunTable.push_back(readRun(*f, st.plot.cropCode));
    f->SkipToChar('@');
    // The header of the first run stands for the whole file: later runs add to the run table, but
    // their columns are not looked at.
    ReadHeaderVariables(st, f->readLine(), type);
    if (!f->eof() && !f->FindLineWith("*RUN")) return NameVariables(st, catalogueSlot, TypeName(type));
    while (!f->eof()) {
        rd.RunTable.push_back(readRun(*f, st.plot.cropCode));
        if (!f->FindLineWith("*RUN")) break;
        // Reached only when another *RUN has been found, so a file of exactly 32 runs gives no
        // warning.
        if (static_cast<int>(rd.RunTable.size()) == MaxRuns) {
            if (st.settings.sound) AlertBeep();
            if (rd.messages.warning) rd.messages.warning("No more than 32 runs can be read in.  Ignoring the rest.");
            break;
        }
    }
    NameVariables(st, catalogueSlot, TypeName(type));
}

void ReadHeaderVariables(ProgramState& st, const std::string& header, int type) {
    ReaderState& rd = st.reader;
    rd.cday = false;
    rd.OutputVarTable.clear();
    std::string line = trimmed(header);
    bool warned = false;
    while (!line.empty()) {
        std::string word;
        CutWord(word, line);
        if (word == "CDAY") rd.cday = true;
        // These two get no entry, so variable 1 is the first column that is neither, the numbering
        // by which ReadSimulatedSeries counts words.
        if (word == "DATE" || word == "CDAY") continue;
        if (static_cast<int>(rd.OutputVarTable.size()) == MaxVariables) {
            // The table holds 60: the rest of the header is left out, told once.
            if (!warned && rd.messages.warning) {
                if (st.settings.sound) AlertBeep();
                rd.messages.warning("No more than 60 variables can be read in.  Ignoring the rest.");
            }
            warned = true;
            continue;
        }
        rd.OutputVarTable.push_back({word.substr(0, 4), word.substr(0, 15), word.substr(0, 35)});
    }
    InitSoilLayerVariables(rd);
    if (!st.userVariableMode) AddSoilLayerVariables(st, type);
}

// ---- daily values

int32_t DateWordValue(std::string& line) {
    std::string word;
    CutWord(word, line);
    // Year and day as two words: "82 056" drops the 82 and gives 56.
    if (word.size() <= 2) {
        std::string day;
        CutWord(day, line);
        return StrToLongOr(day);
    }
    if (word.size() == 3) return StrToLongOr(word);
    // Four characters lose the first, so "2056" gives 56; five or more are kept whole, "82056"
    // giving 82056.
    if (word.size() == 4) return StrToLongOr(word.substr(1));
    return StrToLongOr(word);
}

int ReadSimulatedSeries(ProgramState& st, int s) {
    PlotState& p = st.plot;
    ReaderState& rd = st.reader;
    const int run = p.plotRun[static_cast<size_t>(s)];
    // The group: this series and the following ones of the same run.
    std::vector<int> members;
    // Only neighbouring series of one run are read in one pass. With s inside the count it matches
    // itself, so the caller moves on by at least one.
    for (int k = s; k <= p.seriesCount && k <= 6 && p.plotRun[static_cast<size_t>(k)] == run; ++k) members.push_back(k);
    std::array<int, 7> column{};
    int deepest = 0;
    for (const int m : members) {
        p.SimCount[static_cast<size_t>(m)] = 0;
        // The -9 below means that no start is found yet and is replaced from the CDAY column; with
        // 0 the series starts at its first row.
        p.SeriesStart[static_cast<size_t>(m)] = static_cast<int16_t>(st.settings.days == 'D' ? -9 : 0);
        column[static_cast<size_t>(m)] = p.plotVar[static_cast<size_t>(m)];
        rd.layerMap[static_cast<size_t>(m)] = LayerMap{};
        MapSoilLayerColumns(st, m, column[static_cast<size_t>(m)], deepest);
    }
    const int xColumn = p.xVariable == -99 ? 0 : p.xVariable;
    // Narrows the row to the span of columns in use: variables 3 and 7 with x in column 5 give
    // first 3 and last 7, and the words before column 3 are cut without conversion.
    int first = MaxVariables, last = 0;
    for (const int m : members) {
        if (column[static_cast<size_t>(m)] > 0) first = std::min(first, column[static_cast<size_t>(m)]);
        last = std::max(last, column[static_cast<size_t>(m)]);
    }
    if (xColumn > 0) {
        first = std::min(first, xColumn);
        last = std::max(last, xColumn);
    }
    last = std::min(std::max(last, deepest), MaxVariables);
    if (first > last) first = last = 0;

    auto f = TextStream::open(rd.slots[1]);
    // The group counts as done even on failure, with its counts at 0; returning s would hold the
    // caller's loop here for good.
    if (!f) return s + static_cast<int>(members.size());
    std::string line;
    for (int found = 0; found < run;) {
        if (!f->NextDataLine(line)) return s + static_cast<int>(members.size());
        if (line.find("@DATE") != std::string::npos) ++found;
    }
    std::array<float, MaxVariables + 1> values{};
    bool lastOfBlock = false;
    while (!lastOfBlock && f->NextDataLine(line)) {
        // A block ends at an empty line; the next run's header ends it too.
        if (line[0] == '*' || line[0] == '@') break;
        // Asked before the next read, because NextDataLine passes over empty lines and would run
        // on into what follows the block.
        lastOfBlock = f->nextLineEmpty();
        const int32_t x = DateWordValue(line);
        for (const int m : members) {
            // A float holds whole numbers exactly up to 16777216, so a date such as 1982056 is not
            // rounded.
            if (xColumn == 0) p.SimX[static_cast<size_t>(m)][static_cast<size_t>(p.SimCount[static_cast<size_t>(m)])] = static_cast<float>(x);
        }
        // The CDAY word has to be cut even when no start is wanted, or the columns behind it would
        // shift by one.
        if (rd.cday) {
            std::string word;
            CutWord(word, line);
            if (StrToLongOr(word) >= 0) {
                for (const int m : members) {
                    // Takes the first row with a CDAY of 0 or more: for -2, -1, 0 the start is
                    // index 2.
                    if (p.SeriesStart[static_cast<size_t>(m)] < 0) p.SeriesStart[static_cast<size_t>(m)] = static_cast<int16_t>(p.SimCount[static_cast<size_t>(m)]);
                }
            }
        }
        for (int c = 1; c < first; ++c) {
            std::string word;
            CutWord(word, line);
        }
        for (int c = first; c >= 1 && c <= last; ++c) {
            // A row shorter than the header yields -99 for the columns it lacks.
            std::string word = "-99";
            if (!line.empty()) CutWord(word, line);
            const float v = static_cast<float>(StrToRealOr(word));
            values[static_cast<size_t>(c)] = v;
            for (const int m : members) {
                const size_t k = static_cast<size_t>(p.SimCount[static_cast<size_t>(m)]);
                if (c == xColumn) p.SimX[static_cast<size_t>(m)][k] = v;
                if (c == column[static_cast<size_t>(m)]) p.SimY[static_cast<size_t>(m)][k] = v;
            }
        }
        // A layered series gets its value once the row's columns are in the array, replacing what
        // the loop may have stored.
        for (const int m : members) {
            const size_t k = static_cast<size_t>(p.SimCount[static_cast<size_t>(m)]);
            if (rd.layerMap[static_cast<size_t>(m)].layered) p.SimY[static_cast<size_t>(m)][k] = InterpolateLayers(st, m, values);
            ++p.SimCount[static_cast<size_t>(m)];
        }
        // The counts of a group rise together, so the first one speaks for them. Stopping here
        // keeps the next index below MaxPoints.
        if (!members.empty() && p.SimCount[static_cast<size_t>(members.front())] >= MaxPoints) {
            rd.truncated = true;
            break;
        }
    }
    return s + static_cast<int>(members.size());
}

void ReadXSeries(ProgramState& st, int s, const std::string& file, int run, int column) {
    PlotState& p = st.plot;
    auto f = TextStream::open(file);
    if (!f) return;
    std::string line;
    for (int found = 0; found < run;) {
        if (!f->NextDataLine(line)) return;
        if (line.find("@DATE") != std::string::npos) ++found;
    }
    // Rows are counted as in ReadSimulatedSeries, so both number a block alike. SimCount is not
    // touched here.
    size_t k = 0;
    bool lastOfBlock = false;
    while (!lastOfBlock && f->NextDataLine(line)) {
        if (line[0] == '*' || line[0] == '@') break;
        lastOfBlock = f->nextLineEmpty();
        std::string word;
        CutWord(word, line);
        if (word.size() < 3) CutWord(word, line);
        // With column 2 the row "82056 10 1.5 2.5" loses 10 and 1.5, and 2.5 is the value.
        for (int c = 0; c < column; ++c) CutWord(word, line);
        std::string value = "-99";
        if (!line.empty()) CutWord(value, line);
        p.SimX[static_cast<size_t>(s)][k++] = static_cast<float>(StrToRealOr(value));
        if (static_cast<int>(k) >= MaxPoints) {
            st.reader.truncated = true;
            break;
        }
    }
}

}  // namespace mirplot
