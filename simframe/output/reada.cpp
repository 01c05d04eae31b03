#include "simframe/output/reada.hpp"

#include <cmath>
#include <optional>
#include <vector>

#include "dos/dos.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/lines.hpp"
#include "simframe/core/small.hpp"

namespace simframe {

namespace {

constexpr size_t kWidth = 255;   // lines are read up to this width
constexpr int kFields = 40;      // fields of 6 characters on a line
constexpr int kMaxLines = 1000;  // data lines examined for the treatment
constexpr size_t kFieldWidth = 6;

std::string field(const std::string& line, int i) {
    return line.substr(static_cast<size_t>(i) * kFieldWidth, kFieldWidth);
}

// Whether a header field names the code: its characters 2-5 or 3-6 are the
// code, so a 4-letter code may stand left-aligned after the separating
// blank or right-aligned in the field.
bool names(const std::string& headerField, std::string_view code) {
    const std::string c = headerField.substr(1);
    return std::string_view(c).substr(0, 4) == code || std::string_view(c).substr(1, 4) == code;
}

// What a header field holds: a measured text, one of the four dates, or
// nothing the model reads.
struct Slot {
    enum Kind { kNone, kText, kDate } kind = kNone;
    int index = 0;
};

constexpr std::array<const char*, 4> kDateCodes = {"ADAT", "PD1T", "PDFT", "MDAT"};

Slot slotOf(const std::string& headerField) {
    for (int i = 0; i < static_cast<int>(kDateCodes.size()); ++i) {
        if (names(headerField, kDateCodes[static_cast<size_t>(i)])) return {Slot::kDate, i};
    }
    for (int i = 0; i < Measured::kTexts; ++i) {
        if (names(headerField, Measured::kCodes[static_cast<size_t>(i)])) return {Slot::kText, i};
    }
    return {};
}

// A date of the file: a day of the year (1-999) falls in the year of the
// start of simulation when it comes after the starting day, otherwise in
// the following year; 1000 and above is a YYDDD date; 0 and below stay.
int32_t placeDate(int32_t d, int32_t SDATE) {
    if (d < 1 || d > 999) return d;
    int32_t year = 0, doy = 0;
    YDSPLT(SDATE, year, doy);
    return d > doy ? YDJOIN(year, d) : YDJOIN(year + 1, d);
}

}  // namespace

Measured READA(fortio::Units& units, std::string_view fileA, int32_t TRTNO, int32_t SDATE) {
    Measured m;
    const std::string name = rtrim(fileA);
    if (name.empty() || !dos::fileExists(name)) return m;
    const int lun = kObservedSummaryUnit;
    if (units.open(lun, name, fortio::OpenStatus::Old) != fortio::kOk) {
        ERRSTP("READA", ioerr::kOpen, name, 0);
    }

    // The header line: the first line that starts with "@".
    int32_t lnum = 0;
    std::string header;
    while (true) {
        if (units.readLine(lun, header, kWidth) != fortio::kOk) {
            units.close(lun);
            ERRSTP("READA", 1, name, lnum);
        }
        ++lnum;
        if (header[0] == '@') break;
    }
    upcase(header);
    std::vector<Slot> slots(kFields);
    for (int i = 1; i < kFields; ++i) slots[static_cast<size_t>(i)] = slotOf(field(header, i));

    std::string line;
    for (int examined = 0; examined < kMaxLines; ++examined) {
        if (NXTLIN(units, lun, lnum, line, kWidth) != kLineFound) break;
        const auto trt = fortio::parseInt(line.substr(2, 4));
        if (!trt) {
            units.close(lun);
            ERRSTP("READA", 2, name, lnum);
        }
        if (*trt != TRTNO) continue;
        std::array<int32_t*, 4> dates = {&m.ADAT, &m.PD1T, &m.PDFT, &m.MDAT};
        for (int i = 1; i < kFields; ++i) {
            const Slot slot = slots[static_cast<size_t>(i)];
            const std::string text = field(line, i);
            if (slot.kind == Slot::kText) {
                m.text[static_cast<size_t>(slot.index)] = text;
            } else if (slot.kind == Slot::kDate) {
                const auto value = fortio::parseReal(text, 0);
                if (!value || !std::isfinite(*value) || std::fabs(*value) > 1.0e9) {
                    units.close(lun);
                    ERRSTP("READA", 2, name, lnum);
                }
                *dates[static_cast<size_t>(slot.index)] =
                    placeDate(static_cast<int32_t>(*value), SDATE);
            }
        }
        break;
    }
    units.close(lun);
    return m;
}

}  // namespace simframe
