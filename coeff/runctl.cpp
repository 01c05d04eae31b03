/*
 * Moves calibration data between fixed-column text files and values, so that one run can go on
 * from what another left on disk. Reading goes through readWorkFile and writing through
 * writeWorkFile, which replaces a file whole, so a caller passes its complete content.
 * Coefficients pass from a decimals rule to fiveColumns and fittedReal, which keeps each in its
 * own columns for readWorkLine to find again. What a caller cannot work around is thrown as
 * RunStop; a missing optional file comes back as nullopt or an empty list.
 */
#include "coeff/runctl.hpp"

#include "coeff/coeffit_controls.hpp"

#include <cmath>

#include "coeff/text.hpp"
#include "dos/dos.hpp"
#include "expedit/core/files.hpp"
#include "fortio/fortio.hpp"

namespace coeff {

// Buffer positions are one more than line columns, hence the subtractions on return. As `end`
// comes back as a column but is taken as a buffer position, the next call starts on the word's
// last character, and the closing blank can open the next word: in "CROP RULES" the first call
// gives CROP with 0 and 5, the second RULES with 5 and 11.
bool parseWord(std::string_view line, int& start, int& end, std::string& word) {
    if (start == 0) start = 1;
    if (end == 0) end = 1;
    // Buffer positions 1-81: a blank, then the first 80 characters.
    std::string buf = " " + fortio::padTo(line, 80);
    const auto at = [&](int p) { return buf[static_cast<size_t>(p - 1)]; };
    for (int open = std::max(end, 1); open <= 79; ++open) {
        const char c = at(open);
        // In a run of blanks only the last one can open a word. A comma opens a word but does not
        // close one, so "A,B" read from the line's start is a single word.
        if ((c != ' ' && c != ',') || at(open + 1) == ' ') continue;
        for (int close = open + 1; close <= 79; ++close) {
            if (at(close) != ' ' && at(close) != ';') continue;
            // A ";" directly after the opening delimiter would give an empty word; the search goes
            // on from the next delimiter instead.
            if (close - open - 1 < 1) break;
            word = buf.substr(static_cast<size_t>(open), static_cast<size_t>(close - open - 1));
            if (word.size() > 20) word.resize(20);
            start = open - 1;
            end = close - 1;
            return true;
        }
    }
    start -= 1;
    end -= 1;
    return false;
}

std::string firstWord(std::string_view line) {
    int start = 1, end = 1;
    std::string word;
    parseWord(line, start, end, word);
    return word;
}

// The decimals fill the 5 columns: 150 becomes "150.0", 15 "15.00", 0.25 ".2500" and -50 "-50.0".
// Values of -100 and below also get four and rely on fittedReal to step down, so -150 ends as
// "-150.".
int setupDecimals(float v) {
    if (v >= 1000) return 0;
    if (v >= 100) return 1;
    if (v >= 10) return 2;
    if (v >= 1) return 3;
    if (v > -1 && v <= 0) return 2;
    if (v > -100 && v <= -1) return 1;
    return 4;
}

int stepDecimals(float v) {
    if (v >= 100) return 0;
    if (v >= 10) return 2;
    if (v >= 1) return 3;
    if (v > -1 && v <= 0) return 2;
    if (v > -100 && v <= -1) return 0;
    return 4;
}

std::optional<std::string> fittedReal(float v, int width, int decimals) {
    // Fortran prints infinities and NaN as words, which the search for asterisks below would let
    // through as if they were numbers.
    if (!std::isfinite(v)) return std::nullopt;
    const std::string form = "(F" + std::to_string(width) + ".";
    // Asterisks mark a value too wide for its form. Rounding can cause this too: 99.996 with two
    // decimals needs the six characters of "100.00", so it is written with one, as "100.0".
    for (int d = decimals; d >= 0; --d) {
        std::string text = fortio::fmt(form + std::to_string(d) + ")", v);
        if (text.find('*') == std::string::npos) return text;
    }
    return std::nullopt;
}

// With no decimals the point still takes a column, so after rounding the field holds at most
// "9999." and at least "-999."; anything beyond stops the run.
std::string fiveColumns(float v, int decimals, std::string_view what) {
    if (auto text = fittedReal(v, 5, decimals)) return *text;
    throw RunStop("The value " + fortio::fmt("(G14.6)", v) + " of " + std::string(what) +
                  " does not fit in its 5 columns.");
}

std::optional<std::vector<std::string>> readWorkFile(std::string_view name) {
    const auto path = dos::findExisting(name);
    if (!path) return std::nullopt;
    return dos::readTextLines(*path);
}

std::vector<std::string> readRequiredFile(std::string_view name) {
    auto lines = readWorkFile(name);
    if (!lines) throw RunStop("The file " + std::string(name) + " does not exist or cannot be read.");
    return std::move(*lines);
}

// An empty list writes an empty file, which clears what the file held before.
void writeWorkFile(std::string_view name, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    if (!expedit::replaceFile(dos::resolveForWrite(name), text)) {
        throw RunStop("The file " + std::string(name) + " cannot be written.");
    }
}

bool workFileExists(std::string_view name) {
    return dos::fileExists(name);
}

std::vector<std::string> controlRows() {
    const auto lines = readRequiredFile("GCOEFF.CTR");
    for (size_t i = 0; i < lines.size(); ++i) {
        if (firstWord(lines[i]) != "CROP") continue;
        // The rows follow the " RULES" line after it.
        if (i + 2 > lines.size()) return {};
        // The heading is at index i and the line after it at i + 1, so with CROP at index 4 the
        // rows start at index 6. A file that stops right after the second line gives an empty
        // list.
        return {lines.begin() + static_cast<std::ptrdiff_t>(i + 2), lines.end()};
    }
    throw RunStop("The file GCOEFF.CTR has no line beginning with CROP.");
}

std::array<std::string, 30> treatmentFields(std::string_view row) {
    static_assert(controls::kTreatments == 30);
    std::array<std::string, 30> fields;
    for (int k = 1; k <= controls::kTreatments; ++k) {
        const size_t at = controls::fieldColumn(k);
        // Padding makes the fields of a short row blank, so `selected` turns them down rather than
        // seeing a cut field.
        fields[static_cast<size_t>(k - 1)] =
            fortio::padTo(columnsOf(row, at, at + controls::kFieldWidth - 1), controls::kFieldWidth);
    }
    return fields;
}

bool selected(std::string_view field) {
    return !trimmed(field).empty() && field.find('X') == std::string_view::npos;
}

std::vector<int> readTreatTmp() {
    std::vector<int> out;
    const auto lines = readWorkFile("TREAT.TMP");
    if (!lines) return out;
    for (const auto& l : *lines) {
        // A line whose number does not read is dropped without an error.
        if (const auto n = fortio::parseInt(columnsOf(l, 1, 2))) out.push_back(*n);
    }
    return out;
}

void writeTreatTmp(const std::vector<int>& treatments) {
    std::vector<std::string> lines;
    for (const int t : treatments) lines.push_back(fortio::fmt("(I2)", t));
    writeWorkFile("TREAT.TMP", lines);
}

// Three lines are filled first, then resize appends empty ones and the closing answer follows: 3 +
// 6 + 1 = 10 lines for SB and PN, 3 + 9 + 1 = 13 otherwise.
std::vector<std::string> runListLines(std::string_view crop, int experiment, int treatment) {
    const std::string c = upperCased(std::string(crop));
    const bool legume = c == "SB" || c == "PN";
    std::vector<std::string> lines{"", fortio::fmt("(I2)", experiment), fortio::fmt("(I2)", treatment)};
    lines.resize(lines.size() + (legume ? 6 : 9));
    lines.push_back(legume ? "N" : "3");
    return lines;
}

void writeRunList(std::string_view crop, int experiment, int treatment) {
    writeWorkFile("BATCH.RUN", runListLines(crop, experiment, treatment));
}

void writeEndSignal() {
    writeWorkFile("YESEND.END", {" END"});
}

void writeNextExperimentSignal() {
    writeWorkFile("NEWLN.GCT", {" GCT"});
}

WorkLine readWorkLine(std::string_view file, int count) {
    const auto lines = readRequiredFile(file);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        // The test for an empty line must come first, since the others look at its first
        // character.
        if (l.empty() || l[0] == '*' || l[0] == ' ' || l[0] == '!' || l[0] == '@') continue;
        WorkLine w;
        w.institute = fortio::padTo(columnsOf(l, 1, 2), 2);
        const auto where = [&](std::string_view field) {
            return "Field " + std::string(field) + " of the file " + std::string(file) + ", line " +
                   std::to_string(i + 1) + ", does not read as a number.";
        };
        const auto number = fortio::parseInt(columnsOf(l, 3, 6));
        if (!number) throw RunStop(where("\"" + std::string(columnsOf(l, 3, 6)) + "\""));
        w.number = *number;
        w.text = fortio::padTo(columnsOf(l, 7, 30), 24);
        for (int k = 0; k < count; ++k) {
            // Field k = 0 is columns 31-36 and k = 1 columns 37-42, the blank and five digits
            // columns that writeWorkCultivar lays down.
            const auto field = columnsOf(l, 31 + 6 * static_cast<size_t>(k), 36 + 6 * static_cast<size_t>(k));
            const auto v = fortio::parseReal(field);
            if (!v) throw RunStop(where("\"" + std::string(field) + "\""));
            w.values.push_back(static_cast<float>(*v));
        }
        return w;
    }
    throw RunStop("The file " + std::string(file) + " holds no cultivar line.");
}

// The data line opens with 2 + 4 + 24 = 30 characters, which puts the first coefficient at column
// 31. The two lines before it begin with "*" and a blank, so readWorkLine passes over them.
void writeWorkCultivar(std::string_view file, const WorkLine& line, int count,
                       int (*decimals)(float)) {
    std::string data = fortio::padTo(line.institute, 2) + fortio::fmt("(I4.4)", line.number) +
                       fortio::padTo(line.text, 24);
    for (int k = 0; k < count; ++k) {
        // Coefficients that the line does not hold are written as zero, so the file has `count`
        // fields whatever the size of `values`.
        const float v = k < static_cast<int>(line.values.size()) ? line.values[static_cast<size_t>(k)] : 0.0f;
        data += " " + fiveColumns(v, decimals(v), "coefficient " + std::to_string(k + 1));
    }
    writeWorkFile(file, {"*GENOTYPE COEFFICIENTS", " ", data});
}

}  // namespace coeff
