/*
 * Reads the pest coefficient file into the table PESTTB and, from a file of observed time-series
 * columns, the observed pest levels of one treatment into PESTPR. IPPARM has to run before IPPROG,
 * which matches column codes against the pest codes IPPARM stored. Each routine has a form on
 * explicit arguments that does the work and a form on SimState that passes it the run's fields.
 * Both reset their output first, so nothing is carried over from an earlier call. Bad input goes
 * to ERRSTP, and the code after those calls relies on it not returning.
 */
#include "simframe/pests/pests.hpp"

#include <algorithm>
#include <cmath>

#include "fortio/fortio.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/output/filet.hpp"
#include "simframe/core/lines.hpp"
#include "simframe/core/small.hpp"
#include "simframe/weather/weather.hpp"

namespace simframe {
namespace {

// Marks a coupling slot that no line of the file has filled.
constexpr const char* kEmptyCoupling = "xxxxx";

// An empty string counts as blank too.
bool blank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string upper(std::string text) {
    upcase(text);
    return text;
}

}  // namespace

void IPPARM(fortio::Units& units, const FileRef& file, PESTTB& t) {
    t = PESTTB{};
    for (auto& pest : t.CPLCOD) pest.fill(kEmptyCoupling);
    for (auto& code : t.PSTCOD) code = std::string(5, ' ');
    for (auto& name : t.PSTNAM) name = std::string(20, ' ');

    // The name cut to 12 characters serves the error messages only; the open uses the full path.
    const std::string name = fortio::padTo(file.name, 12).substr(0, 12);
    if (units.open(kPestUnit, fullFileName(file.path, file.name), fortio::OpenStatus::Old) !=
        fortio::kOk) {
        ERRSTP("IPPARM", ioerr::kOpen, name, 0);
    }

    int32_t lnum = 0;
    int32_t n = 0;  // the pest of the last pest line
    int32_t j = 0;  // its last coupling slot
    std::string line;
    while (true) {
        const int32_t result = NXTLIN(units, kPestUnit, lnum, line);
        if (result == kLineEnd) break;
        if (result == kLineSection) continue;

        // Every data line carries a coupling and its coefficient: a line that
        // ends before the coefficient is cut short.
        if (blank(line.substr(38, 10))) ERRSTP("IPPARM", 1, name, lnum);
        std::string code(5, ' '), coupling(5, ' ');
        float coefficient = 0;
        // A number in the first two columns starts a new pest; blanks there mean a further
        // coupling of the pest above.
        if (!blank(line.substr(0, 2))) {
            int32_t number = 0, type = 0;
            std::string pestName;
            if (!fortio::readRecord("(I2,1X,A5,1X,A20,1X,I1,1X,A5,1X,F10.5)", line,
                                    {&number, &code, &pestName, &type, &coupling, &coefficient})) {
                ERRSTP("IPPARM", 1, name, lnum);
            }
            // The number becomes an array index below, so it is checked before anything is stored.
            if (number < 1 || number > PESTTB::kPests) ERRSTP("IPPARM", 2, name, lnum);
            n = number;
            const auto k = static_cast<size_t>(n - 1);
            t.PSTCOD[k] = fortio::padTo(code, 5);
            t.PSTNAM[k] = fortio::padTo(pestName, 20);
            t.PSTTYP[k] = type;
            // A pest given twice keeps only the couplings of its last line.
            t.CPLCOD[k].fill(kEmptyCoupling);
            t.CPLCOF[k].fill(0.0f);
            // IPPROG searches pests 1 to NPEST, so the last pest line has to carry the highest
            // number.
            t.NPEST = n;
            j = 1;
        } else {
            if (n == 0) ERRSTP("IPPARM", 3, name, lnum);
            if (!fortio::readRecord("(32X,A5,1X,F10.5)", line, {&coupling, &coefficient})) {
                ERRSTP("IPPARM", 1, name, lnum);
            }
            // j counts from 1 and the pest's own line took slot 1, so the first further line fills
            // slot 2.
            if (++j > PESTTB::kCouplings) ERRSTP("IPPARM", 4, name, lnum);
        }
        const auto k = static_cast<size_t>(n - 1);
        t.CPLCOD[k][static_cast<size_t>(j - 1)] = fortio::padTo(coupling, 5);
        t.CPLCOF[k][static_cast<size_t>(j - 1)] = coefficient;
    }
    units.close(kPestUnit);
}

void IPPARM(fortio::Units& units, SimState& s) {
    IPPARM(units, s.names.pests, s.pests);
}

// Returns the next header or data line, counting skipped lines in lnum as well. A data line
// reached after a section line gives kProgAfterSection, but a header gives kProgHeader either way.
// A failed read counts as the end.
int32_t PRGLIN(fortio::Units& units, int lun, int32_t& lnum, std::string& line, size_t width) {
    int32_t result = kProgData;
    while (true) {
        if (units.readLine(lun, line, width) != fortio::kOk) return kProgEnd;
        ++lnum;
        if (line[0] == '*') {
            result = kProgAfterSection;
            continue;
        }
        if (line[0] == '@') return kProgHeader;
        if (line[0] == '!' || blank(line)) continue;
        return result;
    }
}

void IPPROG(int32_t pdate, int32_t trtno, const std::string& filet, int32_t season,
            const PESTTB& table, PESTPR& obs) {
    obs = PESTPR{};
    for (auto& code : obs.OBSCOD) code = std::string(5, ' ');
    const std::string name = rtrim(filet);
    const auto file = filet::read(name);
    if (!file) ERRSTP("IPPROG", ioerr::kOpen, fortio::padTo(filet, 12).substr(0, 12), 0);

    // An observed column for each column of the file whose code is a pest's
    // (a code of at most four characters).  A column whose code several
    // pests carry is taken once for each of them.
    for (const filet::Column& c : file->columns()) {
        for (int32_t n = 1; n <= table.NPEST; ++n) {
            const std::string code = fortio::padTo(table.PSTCOD[static_cast<size_t>(n - 1)], 5);
            // Pest numbers absent from the coefficient file still hold blank codes and are passed
            // over.
            if (code[4] != ' ' || blank(code) || upper(rtrim(code)) != upper(c.code)) continue;
            if (obs.NCOL >= PESTPR::kColumns) {
                const auto& b = file->blocks[static_cast<size_t>(c.position / 100 - 1)];
                ERRSTP("IPPROG", 1, name, b.lineNo);
            }
            const auto k = static_cast<size_t>(obs.NCOL++);
            obs.OBSCOD[k] = fortio::padTo(upper(c.code), 4) + " ";
            // The position packs block and column, both from 1: 203 is column 3 of block 2.
            obs.FIELD[k] = c.position;
        }
    }
    if (obs.NCOL == 0) return;

    int32_t pyear = 0, pdoy = 0;
    YDSPLT(pdate, pyear, pdoy);
    for (size_t b = 0; b < file->blocks.size(); ++b) {
        const filet::Block& block = file->blocks[b];
        for (const filet::Line& l : block.lines) {
            // Negative or fractional dates are skipped, not reported.
            if (l.trno != trtno || l.date < 0 || l.date != std::floor(l.date)) continue;
            // Drops the century: 1998123 becomes 98123.
            const auto written = static_cast<int32_t>(std::fmod(l.date, 100000.0f));
            int32_t date;
            if (written >= 1000) {
                int32_t year = 0, doy = 0;
                YDSPLT(written, year, doy);
                // Later seasons reuse the observations, moved on by whole years: in season 3 the
                // year rises by 2.
                date = (year + season - 1) * 1000 + doy;
            } else {
                // A day of year without its year: the planting year.
                date = pyear * 1000 + written;
            }
            // Observations on or before the planting day come out as 0 and are dropped.
            const int32_t dap = std::max(0, DAYDIF(pdate, date));
            if (dap == 0) continue;
            for (size_t k = 0; k < static_cast<size_t>(obs.NCOL); ++k) {
                if (obs.FIELD[k] / 100 != block.columnsOf) continue;
                const auto column = static_cast<size_t>(obs.FIELD[k] % 100);
                // A value the line is too short to hold is treated like a negative one, as
                // missing; zero is a real observation.
                const float v = column <= l.values.size() ? l.values[column - 1] : -1.0f;
                if (v < 0) continue;
                auto& days = obs.OBSDAP[k];
                auto& vals = obs.OBSVAL[k];
                // NEXT is the slot to fill next, counted from 1, so the latest observation is at
                // index m - 2.
                const auto m = static_cast<size_t>(obs.NEXT[k]);
                if (m > 1 && days[m - 2] == dap) {
                    // A replicate of the latest observation.
                    obs.COUNT[k] += 1.0f;
                    // Running mean: 4, 6 and 8 on one day give 4, then (1*4+6)/2 = 5, then
                    // (2*5+8)/3 = 6.
                    vals[m - 2] = ((obs.COUNT[k] - 1.0f) * vals[m - 2] + v) / obs.COUNT[k];
                    continue;
                }
                // Days must not go backwards within a column, since replicates are recognised only
                // against the latest day.
                if (m > 1 && dap < days[m - 2]) ERRSTP("IPPROG", 3, name, l.lineNo);
                // Tested after the replicate case, so a full column still accepts replicates of
                // its last day.
                if (m > static_cast<size_t>(PESTPR::kDays)) ERRSTP("IPPROG", 2, name, l.lineNo);
                days[m - 1] = dap;
                vals[m - 1] = v;
                obs.COUNT[k] = 1.0f;
                obs.NEXT[k] = static_cast<int32_t>(m) + 1;
            }
        }
    }
}

void IPPROG(fortio::Units& /*units*/, SimState& s) {
    IPPROG(s.run.PDATE, s.run.TRTNO, s.names.FILET, s.control.SEASON, s.pests, s.pestObs);
}

}  // namespace simframe
