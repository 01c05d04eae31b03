/*
 * Turns the text tables of the overview, summary and observed summary files into a list of
 * variables and then into x/y pairs for plotting. The list readers fill OutputVarTable; the pair
 * readers take a and b as positions counted from 1. ReadSummaryPairs looks its codes up in that
 * table, so ReadSummaryVariables has to run first. A value of -99 means missing, and a pair with a
 * missing half is dropped.
 */
#include "summary.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "catalog.hpp"
#include "reader.hpp"
#include "state.hpp"

namespace mirplot {

namespace {

// Both column titles must be on the same line, in capitals.
bool tableHeader(const std::string& line) {
    return (line.find("SIMULATED") != std::string::npos || line.find("PREDICTED") != std::string::npos) &&
           line.find("MEASURED") != std::string::npos;
}

// Reads lines (79 characters of each) until a table header line.
bool toTable(TextStream& f) {
    // On success the stream stands behind the header line, ready for the table's rows.
    while (!f.eof()) {
        if (tableHeader(f.readLine().substr(0, 79))) return true;
    }
    return false;
}

// The words of a text.
std::vector<std::string> words(std::string line) {
    std::vector<std::string> out;
    TrimLeft(line, ' ');
    while (!line.empty()) {
        std::string w;
        CutWord(w, line);
        out.push_back(w);
    }
    return out;
}

// Header codes from a stream standing in a header line: a word character
// and the next four characters cut to four, until a digit, "!" or the end
// of the line.
std::vector<std::string> headerCodes(TextStream& f) {
    std::vector<std::string> codes;
    for (;;) {
        const char c = f.SkipToWordChar();
        if (c == 0 || c == '!' || std::isdigit(static_cast<unsigned char>(c))) break;
        // Reading four more characters also consumes the blank behind a four-letter code: "HWAM "
        // is cut to "HWAM". A shorter code such as "HWA" loses its padding in the trim below.
        std::string code = std::string(1, c) + f.readChars(4);
        code = code.substr(0, 4);
        TrimRight(code, ' ');
        codes.push_back(code);
    }
    return codes;
}

// Matches any first character followed by DAT, such as ADAT or MDAT, but not DATE.
bool isDateCode(const std::string& code) {
    return code.size() == 4 && code.compare(1, 3, "DAT") == 0;
}

// A row with too few words yields -99 for the absent ones, so short rows need no check by the
// callers.
float value(const std::vector<std::string>& w, size_t i) {
    return i < w.size() ? static_cast<float>(StrToRealOr(w[i])) : -99.0f;
}

}  // namespace

float DateRule(float v, bool date) {
    // 87123 becomes 123 in any column, while 5130 becomes 130 only when date is set. The test for
    // v > 0 leaves a missing -99 as it is, so callers can still recognise it.
    if (v > 60000.0f || (date && v > 0.0f)) return static_cast<float>(std::lround(v) % 1000);
    return v;
}

void ReadOverviewRows(ProgramState& st) {
    auto& vars = st.reader.OutputVarTable;
    // Cleared before the file is opened, so a failure leaves an empty list and not the previous
    // one.
    vars.clear();
    auto f = TextStream::open(st.reader.slots[1]);
    if (!f) return;
    f->SkipToChar('*');
    if (!toTable(*f)) return;
    while (!f->eof()) {
        std::string line = f->readLine();
        TrimLeft(line, ' ');
        TrimRight(line, ' ');
        // An empty line or one in square brackets ends the table; a ruled line of dashes is merely
        // skipped.
        if (line.empty() || (line.front() == '[' && line.back() == ']')) break;
        if (line.front() == '-' && line.back() == '-') continue;
        std::string label = line.substr(0, 34);
        TrimRight(label, ' ');
        // These rows have no code, so the label fills both remaining fields.
        vars.push_back({"", label, label});
        if (static_cast<int>(vars.size()) == MaxVariables) break;
    }
}

void ReadOverviewPairs(ProgramState& st, int a, int b) {
    PlotState& p = st.plot;
    p.SimCount[1] = p.SimCount[2] = 0;
    auto f = TextStream::open(st.reader.slots[1]);
    if (!f || !toTable(*f)) return;
    const bool single = b == 0;
    // Each table in the file adds at most one point to a series. With row a at 210 simulated and
    // 208 measured, and row b at 5000 and 4800, series 1 gets (210, 5000) and series 2 gets (208,
    // 4800). With b zero, series 1 gets (208, 210), measured against simulated.
    for (bool table = true; table;) {
        // Reset for each table, so that one ending before row a or b adds no point from the table
        // before it.
        float x1 = -99, y1 = -99, x2 = -99, y2 = -99;
        for (int row = 1; row <= std::max(a, b); ++row) {
            std::string line;
            if (!f->NextDataLine(line)) break;
            // The values stand behind the 31-character label.
            const auto w = words(line.size() > 31 ? line.substr(31) : "");
            float sim = DateRule(value(w, 0)), meas = DateRule(value(w, 1));
            // Two zeros together count as missing; a single zero is kept as a real value.
            if (sim == 0 && meas == 0) sim = meas = -99;
            if (row == a) {
                if (single) {
                    x1 = meas;
                    y1 = sim;
                } else {
                    x1 = sim;
                    x2 = meas;
                }
            }
            // Tested separately from row a, so choosing the same row twice still fills both axes.
            if (row == b) {
                y1 = sim;
                y2 = meas;
            }
        }
        if (x1 != -99 && y1 != -99 && p.SimCount[1] < MaxPoints) {
            p.SimX[1][static_cast<size_t>(p.SimCount[1])] = x1;
            p.SimY[1][static_cast<size_t>(p.SimCount[1]++)] = y1;
        }
        if (!single && x2 != -99 && y2 != -99 && p.SimCount[2] < MaxPoints) {
            p.SimX[2][static_cast<size_t>(p.SimCount[2])] = x2;
            p.SimY[2][static_cast<size_t>(p.SimCount[2]++)] = y2;
        }
        table = toTable(*f);
    }
}

void ReadSummaryVariables(ProgramState& st) {
    ReaderState& rd = st.reader;
    auto& vars = rd.OutputVarTable;
    vars.clear();
    std::string filea;
    if (st.settings.plot == 'D') {
        filea = st.observedFile;
        // The observed summary file differs from the chosen file in its last letter: "X.MZT" gives
        // "X.MZA". The test guards back(), which is undefined on an empty string.
        if (!filea.empty()) filea.back() = 'A';
    } else {
        auto f = TextStream::open(rd.slots[1]);
        if (!f) return;
        f->FindLineWith("*SUMMARY");
        f->SkipToChar(':');
        // The reads run in file order: eight characters of experiment, then two of crop. Together
        // they form the FILEA name stored in the run table and used below.
        const char e = f->SkipToWordChar();
        std::string experiment = std::string(1, e) + f->readChars(7);
        const char c = f->SkipToWordChar();
        const std::string crop = std::string(1, c) + f->readChars(1);
        if (e != 0 && c != 0) st.plot.cropCode = crop;
        rd.RunTable.clear();
        rd.RunTable.push_back({"", experiment + "." + crop + "A", 1});
        if (f->FindLineWith("@RP")) {
            // The codes behind these 40 characters enter the list in column order, which
            // ReadSummaryPairs relies on to find a value by its list position.
            f->readChars(40);
            for (const std::string& code : headerCodes(*f)) vars.push_back({code, code, code});
        }
        filea = st.dataPath + rd.RunTable[0].observedFile;
    }
    // A false or zero result is the one that leads on to the file, here and for DATA.CDE below.
    if (!FileExistsOrWarn(st, filea, 2, 2)) {
        auto a = TextStream::open(filea);
        if (a && a->FindLineWith("TRNO")) {
            for (const std::string& code : headerCodes(*a)) {
                // Codes already listed keep their summary-file position, and those found only in
                // FILEA go behind them.
                const bool known = std::any_of(vars.begin(), vars.end(), [&](const VarEntry& v) { return v.code == code; });
                if (!known && static_cast<int>(vars.size()) < MaxVariables) vars.push_back({code, code, code});
            }
        }
    }
    if (!FileExistsOrWarn(st, (st.programDir / "DATA.CDE").string(), 9, 3)) NameSummaryVariables(st, 9, vars);
}

void ReadSummaryPairs(ProgramState& st, int a, int b) {
    PlotState& p = st.plot;
    ReaderState& rd = st.reader;
    const auto& vars = rd.OutputVarTable;
    p.SimCount[1] = 0;
    p.ObsCount[1] = 0;
    // Both counts are already zero here, so a position outside the list leaves an empty graph and
    // not old points.
    if (a < 1 || b < 1 || a > static_cast<int>(vars.size()) || b > static_cast<int>(vars.size())) return;
    const bool dateA = isDateCode(vars[static_cast<size_t>(a - 1)].code);
    const bool dateB = isDateCode(vars[static_cast<size_t>(b - 1)].code);
    if (st.settings.plot != 'D') {
        if (auto f = TextStream::open(rd.slots[1]); f && f->FindLineWith("@RP")) {
            f->readLine();
            while (!f->eof()) {
                const std::string line = f->readLine();
                // The values start in column 44 whatever the run number's width.
                if (line.size() < 44 || line.find_first_not_of(' ') == std::string::npos) continue;
                const auto w = words(line.substr(43));
                // List position a is word a - 1 of the row. A variable found only in FILEA lies
                // past the summary columns; where the row has no such word, value gives -99 and no
                // simulated point is stored.
                const float x = DateRule(value(w, static_cast<size_t>(a - 1)), dateA);
                const float y = DateRule(value(w, static_cast<size_t>(b - 1)), dateB);
                if (x != -99 && y != -99 && p.SimCount[1] < MaxPoints) {
                    p.SimX[1][static_cast<size_t>(p.SimCount[1])] = x;
                    p.SimY[1][static_cast<size_t>(p.SimCount[1]++)] = y;
                }
            }
        }
    }
    auto f = TextStream::open(rd.slots[2]);
    if (!f || !f->FindLineWith("TRNO")) return;
    // FILEA has its own column order, so its header is read again and the variables are looked up
    // by code.
    const auto codes = headerCodes(*f);
    f->readLine();
    const auto column = [&](int v) {
        const auto it = std::find(codes.begin(), codes.end(), vars[static_cast<size_t>(v - 1)].code);
        // Counted from 1, with 0 for a code that this file lacks.
        return it == codes.end() ? 0 : static_cast<int>(it - codes.begin()) + 1;
    };
    const int ca = column(a), cb = column(b);
    if (ca == 0 || cb == 0) return;
    std::string line;
    while (f->NextDataLine(line)) {
        const auto w = words(line);
        // No 1 is subtracted here, because word 0 of a row belongs to the TRNO column. With codes
        // HWAM and BWAM, BWAM is column 2, and in the row "1 5000 9000" word 2 is 9000.
        const float x = DateRule(value(w, static_cast<size_t>(ca)), dateA);
        const float y = DateRule(value(w, static_cast<size_t>(cb)), dateB);
        if (x != -99 && y != -99 && p.ObsCount[1] < MaxPoints) {
            p.ObsX[1][static_cast<size_t>(p.ObsCount[1])] = x;
            p.ObsY[1][static_cast<size_t>(p.ObsCount[1]++)] = y;
        }
    }
}

}  // namespace mirplot
