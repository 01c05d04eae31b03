/*
 * Turns the rows of an experiment details file into the factor records of one treatment. A typical
 * reader finds its section heading, walks the data lines through nextLine, keeps those whose level
 * matches the treatment's, checks and defaults their columns, and rewinds the unit. Single-row
 * factors stop at the first match, while event factors collect matching rows into a list. Some
 * readers also change the run's switches when the simulation level is 0, so their order matters to
 * later readers of the same switches. Bad input goes to ERRSTP, and the code after such a call
 * counts on it not returning.
 */
#include "input/factors.hpp"

#include <cmath>
#include <string>

#include "input/fields.hpp"
#include "input/irrigation.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/lines.hpp"
#include "simframe/core/small.hpp"

namespace input {

using simframe::ERRSTP;
using simframe::rtrim;
namespace ioerr = simframe::ioerr;

namespace {

// The readers expect FILEX to be open on this unit already; none of them opens or closes it.
constexpr int lun = kFilexUnit;

// Reads the fields of one data line; a field that does not convert is a
// keyed error of the reader with the line's number.
struct LineFields {
    // The three views own nothing, so the strings behind them must outlive the record. Reading the
    // next line into the same string changes what line refers to, which is why the loops build a
    // new LineFields after each row they accept.
    std::string_view line;
    std::string_view key, file;
    int32_t lnum;
    float F(int col, int width) const {
        const auto v = realField(line, col, width);
        // The value is taken from the optional just below, so ERRSTP must not return when the
        // conversion failed.
        if (!v) ERRSTP(key, ioerr::kField, file, lnum);
        return *v;
    }
    int32_t I(int col, int width) const {
        const auto v = intField(line, col, width);
        if (!v) ERRSTP(key, ioerr::kField, file, lnum);
        return *v;
    }
    std::string A(int col, int width) const { return rtrim(field(line, col, width)); }
    // Taken without trimming, since a trimmed blank column would leave no character for the index
    // to pick.
    char C(int col) const { return field(line, col, 1)[0]; }
};

// The next data line of the section: false at its end (or the file's).
bool nextLine(fortio::Units& units, int32_t& lnum, std::string& line, size_t width = 80) {
    // The count is taken afresh from the unit before each read, so the line number handed to an
    // error follows the file's position after a section or header search too.
    lnum = units.position(lun);
    return simframe::NXTLIN(units, lun, lnum, line, width) == simframe::kLineFound;
}

// The level in columns 1-3 of a data line.
int32_t levelOf(std::string_view line, std::string_view key, std::string_view file, int32_t lnum) {
    return LineFields{line, key, file, lnum}.I(1, 3);
}

int32_t dayOf(int32_t date) {
    // Drops the year from a date: 82186 gives 186. A missing date of -99 stays -99, which a test
    // for more than 366 does not catch, so the readers test the lower limit separately.
    return date % 1000;
}

// Characters 3-5 of a code read as an integer.
std::optional<int32_t> codeNumber(std::string_view code) {
    // FE005 gives 5. Characters that do not convert give an empty result, which the caller must
    // test before using the number.
    return intField(code, 3, 3);
}

// Position 1 finds a plain -99, position 3 finds one behind a two-letter prefix, as in IR-99.
bool isMissing(std::string_view code, int from) {
    return field(code, from, 3) == "-99";
}

}  // namespace

// Searches for the first row whose level is LNCU and copies its three fields; further rows of that
// level are not looked at. Running out of rows is error 2, so the loop cannot end normally with
// the record unfilled. A level of 0 or less leaves both the record and the file position as they
// were.
void IPCUL(fortio::Units& units, std::string_view FILEX, int32_t LNCU,
           simframe::MiCultivarLine& cultivars) {
    if (LNCU <= 0) return;
    std::string section = "*CULTI";
    int32_t lnum = 0;
    if (simframe::FNDSEC(units, lun, section, lnum) == 0) ERRSTP("IPCUL", 1, FILEX, lnum);
    std::string line;
    while (true) {
        if (!nextLine(units, lnum, line)) ERRSTP("IPCUL", 2, FILEX, lnum);
        if (levelOf(line, "IPCUL", FILEX, lnum) != LNCU) continue;
        cultivars.CR = simframe::rtrim(field(line, 4, 2));
        cultivars.INGENO = simframe::rtrim(field(line, 7, 6));
        cultivars.CNAME = simframe::rtrim(field(line, 14, 16));
        break;
    }
    units.rewind(lun);
}

// Reads two tiers for the same level: the first row is required, the second, under a header with
// SLAS, is optional. The last defaults are applied after both tiers, so they also cover a file
// that has no second one. There is no early return for a level of 0 or less; a level that no row
// carries is error 2.
void IPFLD(fortio::Units& units, std::string_view FILEX, int32_t LNFLD, simframe::MiField& f) {
    std::string section = "*FIELD";
    int32_t lnum = 0;
    if (simframe::FNDSEC(units, lun, section, lnum) == 0) ERRSTP("IPFLD", 1, FILEX, lnum);
    std::string line;
    while (true) {
        if (!nextLine(units, lnum, line)) ERRSTP("IPFLD", 2, FILEX, lnum);
        if (levelOf(line, "IPFLD", FILEX, lnum) == LNFLD) break;
    }
    const LineFields r{line, "IPFLD", FILEX, lnum};
    // Both codes stay untrimmed until the checks are done, because the blank test compares four
    // characters of the station. The pair of -99 codes is tested first, so a field lacking both
    // gets error 12, while a single -99 passes here.
    std::string wsta = field(line, 13, 8);
    simframe::upcase(wsta);
    const std::string idSoil = field(line, 70, 10);
    // Neither a weather station nor a soil: nothing can be simulated.
    if (wsta.substr(0, 3) == "-99" && idSoil.substr(0, 3) == "-99") {
        ERRSTP("IPFLD", 12, FILEX, lnum);
    }
    if (wsta.substr(0, 4) == "    ") ERRSTP("IPFLD", 10, FILEX, lnum);
    if (rtrim(idSoil).empty()) ERRSTP("IPFLD", 11, FILEX, lnum);
    f.ID_FIELD = r.A(4, 8);
    f.WSTA = rtrim(wsta);
    f.FLSA = r.F(22, 5);
    f.FLOB = r.F(28, 5);
    f.FLDT = r.A(34, 5);
    f.FLDD = r.F(40, 5);
    f.FLDS = r.F(46, 5);
    f.FLST = r.A(52, 5);
    f.SLTX = r.A(58, 5);
    f.SLDP = r.F(64, 5);
    f.ID_SOIL = rtrim(idSoil);
    // A missing value arrives as -99: FLSA then counts as 0 and FLDS as 100. For FLDS a given 0 is
    // replaced as well.
    if (f.FLSA < 0) f.FLSA = 0;
    if (f.FLDS <= 0) f.FLDS = 100;

    std::string header = "SLAS";
    // Once the header is found the level must be found too, or error 2 follows. Without the
    // header, XCRD to SLAS keep the values they had on entry.
    if (simframe::FNDHDR(units, lun, header, lnum) == simframe::kLineFound) {
        while (true) {
            if (!nextLine(units, lnum, line)) ERRSTP("IPFLD", 2, FILEX, lnum);
            if (levelOf(line, "IPFLD", FILEX, lnum) == LNFLD) break;
        }
        const LineFields s{line, "IPFLD", FILEX, lnum};
        f.XCRD = s.F(4, 15);
        f.YCRD = s.F(20, 15);
        f.ELEV = s.F(36, 9);
        f.AREA = s.F(46, 17);
        f.SLEN = s.F(64, 5);
        f.FLWR = s.F(70, 5);
        f.SLAS = s.F(76, 5);
    }
    // AREA and FLWR must be positive before SLEN is derived from them. With both at 1 the length
    // is sqrt(1 * 1 * 10000) = 100; an AREA of 4 with an FLWR of 1 gives 200.
    if (f.AREA <= 0) f.AREA = 1.0f;
    if (f.FLWR <= 0) f.FLWR = 1.0f;
    if (f.SLEN <= 0) f.SLEN = std::sqrt(f.AREA * f.FLWR * 10000.0f);
    units.rewind(lun);
}

// Reads its row at a width of 110 instead of the usual 80, because the last column group for crop
// PI starts at 105 and is 6 wide. The record is filled first and checked afterwards, so p already
// holds the values when a range error is raised.
void IPPLNT(fortio::Units& units, std::string_view FILEX, int32_t LNPLT, std::string_view CROP,
            simframe::MiPlanting& p) {
    if (LNPLT <= 0) return;
    std::string section = "*PLANT";
    int32_t lnum = 0;
    if (simframe::FNDSEC(units, lun, section, lnum) == 0) ERRSTP("IPPLNT", 1, FILEX, lnum);
    std::string line;
    while (true) {
        if (!nextLine(units, lnum, line, 110)) ERRSTP("IPPLNT", 2, FILEX, lnum);
        if (levelOf(line, "IPPLNT", FILEX, lnum) == LNPLT) break;
    }
    const LineFields r{line, "IPPLNT", FILEX, lnum};
    p.PDATE = r.I(4, 5);
    p.EDATE = r.I(10, 5);
    p.PPOP = r.F(16, 5);
    p.PPOE = r.F(22, 5);
    p.PLME = r.C(32);
    p.PLDS = r.C(38);
    p.PLRS = r.F(40, 5);
    p.PLRD = r.F(46, 5);
    p.PLDP = r.F(52, 5);
    p.PLWT = r.F(58, 5);
    p.PAGE = r.F(64, 5);
    p.PENV = r.F(70, 5);
    p.PLPH = r.F(76, 5);
    p.SPRL = r.F(82, 5);
    // These columns are converted for crop PI alone; for other crops the four fields keep what
    // they held.
    if (CROP == "PI") {
        p.piA = r.I(87, 6);
        p.piB = r.F(93, 6);
        p.piC = r.I(99, 6);
        p.piD = r.I(105, 6);
    }
    // One of the two dates must be usable: a PDATE of -99 with an EDATE of 82190 is accepted,
    // while -99 in both is error 10.
    if ((p.PDATE < 1 || p.PDATE > 9999999) && p.EDATE < 1) ERRSTP("IPPLNT", 10, FILEX, lnum);
    // Must come before the range check. A missing PPOE of -99 with a PPOP of 30 becomes 30 and
    // passes; without a positive PPOP it stays negative and is error 11.
    if (p.PPOE < 0 && p.PPOP > 0) p.PPOE = p.PPOP;
    if (p.PPOE < 0 || p.PPOE > 999) ERRSTP("IPPLNT", 11, FILEX, lnum);
    // Values of -90 or lower count as missing and pass, for PLRS and PLRD alike, while -5 is
    // refused. PLDP has no such allowance, so a -99 there is error 14.
    if ((p.PLRS > -90 && p.PLRS < 0) || p.PLRS > 99999) ERRSTP("IPPLNT", 12, FILEX, lnum);
    if ((p.PLRD > -90 && p.PLRD < 0) || p.PLRD > 99999) ERRSTP("IPPLNT", 13, FILEX, lnum);
    if (p.PLDP <= 0 || p.PLDP > 100) ERRSTP("IPPLNT", 14, FILEX, lnum);
    if (CROP == "PT") {
        if (p.SPRL <= 0) ERRSTP("IPPLNT", 16, FILEX, lnum);
        if (p.PLWT <= 0) ERRSTP("IPPLNT", 17, FILEX, lnum);
    }
    units.rewind(lun);
}

// The resets come before the level test, so a treatment without this factor does not inherit the
// entries, factors or switch of an earlier one. A missing section is accepted as having no
// entries, and the file is still rewound for the next reader. A failed conversion is reported as
// number 1 here, not as the field error that LineFields raises.
void IPENV(fortio::Units& units, std::string_view FILEX, int32_t LNENV,
           std::vector<simframe::MiEnvironment>& environment, WeatherFactors& WMFAC, char& WMOD) {
    for (auto& factor : WMFAC) factor = {0.0f, 1.0f};
    WMOD = 'N';
    environment.clear();
    if (LNENV <= 0) return;
    std::string section = "*ENVIR";
    int32_t lnum = 0;
    if (simframe::FNDSEC(units, lun, section, lnum) == 0) {
        units.rewind(lun);
        return;
    }
    std::string line;
    while (nextLine(units, lnum, line)) {
        const auto level = intField(line, 1, 3);
        if (!level) ERRSTP("IPENV", 1, FILEX, lnum);
        if (*level != LNENV) continue;
        // Tested before the entry is added, so exactly kMaxEnvironment entries fit and the next
        // one is error 20. The other event readers guard their lists the same way.
        if (environment.size() >= static_cast<size_t>(simframe::kMaxEnvironment)) {
            ERRSTP("IPENV", 20, FILEX, lnum);
        }
        simframe::MiEnvironment e;
        const auto date = intField(line, 4, 5);
        if (!date) ERRSTP("IPENV", 1, FILEX, lnum);
        e.ODATE = *date;
        // The order of this table ties each modification to its columns: entry i has its code
        // letter in column 10 + 6i and its value in the four columns after it. ERAIN, at i = 4,
        // reads its letter from column 34 and its value from 35-38.
        simframe::MiEnvMod* mods[] = {&e.EDAY,  &e.ERAD, &e.EMAX, &e.EMIN,
                                      &e.ERAIN, &e.ECO2, &e.EDEW, &e.EWIND};
        for (int i = 0; i < 8; ++i) {
            const int col = 10 + 6 * i;
            const auto value = realField(line, col + 1, 4);
            if (!value) ERRSTP("IPENV", 1, FILEX, lnum);
            mods[i]->code = field(line, col, 1)[0];
            // A missing value such as -99 becomes 0; smaller negatives such as -5 are kept as
            // given.
            mods[i]->value = *value <= -90 ? 0.0f : *value;
        }
        environment.push_back(e);
    }
    units.rewind(lun);
}

// Collects the events first and then checks the result against the harvest method HARVS. Those
// checks also run when the treatment has no harvest level; the line number in their errors is then
// 0, as nothing was read.
void IPHAR(fortio::Units& units, std::string_view FILEX, int32_t LNHAR, int32_t SDATE, char HARVS,
           std::string_view CROP, std::vector<simframe::MiHarvest>& harvest) {
    harvest.clear();
    int32_t lnum = 0;
    if (LNHAR > 0) {
        std::string section = "*HARVE";
        if (simframe::FNDSEC(units, lun, section, lnum) == 0) ERRSTP("IPHAR", 1, FILEX, lnum);
        std::string line;
        while (nextLine(units, lnum, line)) {
            if (levelOf(line, "IPHAR", FILEX, lnum) != LNHAR) continue;
            const LineFields r{line, "IPHAR", FILEX, lnum};
            simframe::MiHarvest h;
            h.HDATE = r.I(4, 5);
            h.HSTG = r.A(10, 5);
            h.HCOM = r.A(16, 5);
            h.HSIZE = r.A(22, 5);
            h.HPC = r.F(28, 5);
            h.HBPC = r.F(34, 5);
            if (h.HDATE < 0) ERRSTP("IPHAR", 10, FILEX, lnum);
            // Under R the dates are calendar dates, so the day part is held to 366 and events
            // before SDATE are dropped. With an SDATE of 82057 an event on 82050 is left out and
            // takes no room in the list.
            if (HARVS == 'R') {
                if (dayOf(h.HDATE) > 366) ERRSTP("IPHAR", 10, FILEX, lnum);
                if (h.HDATE < SDATE) continue;
            }
            if (harvest.size() >= static_cast<size_t>(simframe::kMaxHarvest)) {
                ERRSTP("IPHAR", 20, FILEX, lnum);
            }
            // Missing percentages get opposite defaults, 100 for HPC and 0 for HBPC. A given 0 is
            // kept in both.
            if (h.HPC < 0) h.HPC = 100;
            if (h.HBPC < 0) h.HBPC = 0;
            harvest.push_back(h);
        }
        units.rewind(lun);
    }
    // An empty list yields -99 and a blank stage. The -99 trips the test for a negative date
    // below, but not the tests for a date of 0.
    const int32_t firstDate = harvest.empty() ? -99 : harvest[0].HDATE;
    const std::string firstStage = harvest.empty() ? std::string() : harvest[0].HSTG;
    // CS and PT need a dated harvest event and cannot use method A. This comes before the general
    // test for a missing level, so with LNHAR at 0 these crops report error 13 and not 1.
    if (CROP.size() == 2 && std::string_view("CSPT").find(CROP) != std::string_view::npos) {
        if (firstDate < 0) ERRSTP("IPHAR", 13, FILEX, lnum);
        if (HARVS == 'A') ERRSTP("IPHAR", 14, FILEX, lnum);
    }
    if (LNHAR <= 0 && HARVS != 'A' && HARVS != 'M') ERRSTP("IPHAR", 1, FILEX, lnum);
    if (HARVS == 'G' && firstStage.empty()) ERRSTP("IPHAR", 3, FILEX, lnum);
    if (HARVS == 'R' && firstDate == 0) ERRSTP("IPHAR", 4, FILEX, lnum);
    if (HARVS == 'D' && firstDate == 0) ERRSTP("IPHAR", 5, FILEX, lnum);
}

// The first row of the level holds the settings and the following rows the events, so the event
// loop reads on from the settings row without a new search. IRRIG is set to R before that loop
// because the loop's date checks depend on it. With a level of 0 or less the values set at the top
// remain.
void IPIRR(fortio::Units& units, std::string_view FILEX, int32_t LNIR, int32_t SDATE, char& WATER,
           char& IRRIG, int32_t LNSIM, simframe::MiIrrigSettings& st,
           std::vector<simframe::MiIrrigation>& irrigation, int32_t& applications, float& amount) {
    st.EFIR = 1.0f;
    st.IDEP = st.ITHR = st.IAMT = 0;
    st.IOFF = "GS000";
    st.IAME = "IR001";
    irrigation.clear();
    applications = 0;
    amount = 0;
    if (LNIR <= 0) return;
    if (LNSIM == 0) {
        if (WATER == 'N') WATER = 'Y';
        IRRIG = 'R';
    }
    std::string section = "*IRRIG";
    int32_t lnum = 0;
    if (simframe::FNDSEC(units, lun, section, lnum) == 0) ERRSTP("IPIRR", 1, FILEX, lnum);
    std::string line;
    while (true) {
        if (!nextLine(units, lnum, line)) ERRSTP("IPIRR", 2, FILEX, lnum);
        if (levelOf(line, "IPIRR", FILEX, lnum) == LNIR) break;
    }
    // All five are converted before any is judged. A failed one is stored as 0 for the moment, and
    // the field error is raised once the settings are filled.
    const auto EFIR = realField(line, 4, 5), IDEP = realField(line, 10, 5),
               ITHR = realField(line, 16, 5), IEPT = realField(line, 22, 5),
               IAMT = realField(line, 40, 5);
    st.EFIR = EFIR.value_or(0);
    st.IDEP = IDEP.value_or(0);
    st.ITHR = ITHR.value_or(0);
    st.IEPT = IEPT.value_or(0);
    st.IAMT = IAMT.value_or(0);
    st.IOFF = rtrim(field(line, 28, 5));
    st.IAME = rtrim(field(line, 34, 5));
    if (st.IAMT < 0) st.IAMT = 0;
    if (st.EFIR <= 0) st.EFIR = 1.0f;
    // 30 and 75 replace a missing or zero value on a settings row. They differ from the zeros set
    // at the top, which hold for a treatment without an irrigation level.
    if (st.IDEP <= 0) st.IDEP = 30;
    if (st.ITHR <= 0) st.ITHR = 75;
    if (isMissing(st.IOFF, 1) || isMissing(st.IOFF, 3)) st.IOFF = "GS000";
    if (isMissing(st.IAME, 1) || isMissing(st.IAME, 3)) st.IAME = "IR001";
    if (!EFIR || !IDEP || !ITHR || !IEPT || !IAMT) ERRSTP("IPIRR", ioerr::kField, FILEX, lnum);

    while (nextLine(units, lnum, line)) {
        const int32_t level = levelOf(line, "IPIRR", FILEX, lnum);
        // Rows are expected in rising order of level: the first higher level ends the list, and a
        // row of LNIR after it is not read.
        if (level > LNIR) break;
        if (level != LNIR) continue;
        const LineFields r{line, "IPIRR", FILEX, lnum};
        simframe::MiIrrigation e;
        e.IDATE = r.I(4, 5);
        e.IROP = r.A(10, 5);
        e.IRVAL = r.F(16, 5);
        e.IIRV = r.I(25, 2);
        if (e.IDATE < 0) ERRSTP("IPIRR", 10, FILEX, lnum);
        if (IRRIG == 'R') {
            if (dayOf(e.IDATE) > 366) ERRSTP("IPIRR", 10, FILEX, lnum);
            if (e.IDATE < SDATE) continue;
        }
        // A missing amount of -99 lies below the limit of -1 and is error 11. The operation number
        // must be 1 to 10, so IR001 passes and IR011 is error 12.
        if (e.IRVAL < -1 || e.IRVAL > 99999) ERRSTP("IPIRR", 11, FILEX, lnum);
        const auto op = codeNumber(e.IROP);
        if (!op || *op < 1 || *op > 10) ERRSTP("IPIRR", 12, FILEX, lnum);
        if (irrigation.size() >= static_cast<size_t>(simframe::kMaxIrrigation)) {
            ERRSTP("IPIRR", 20, FILEX, lnum);
        }
        // Stored before the counting test, so the list also holds events that add nothing to
        // applications or amount.
        irrigation.push_back(e);
        // Counted as the model applies them: only the operations that put
        // water on the field, and only amounts it does not pass over.
        if (!waterApplication(op, e.IRVAL)) continue;
        ++applications;
        amount += e.IRVAL;
    }
    units.rewind(lun);
}

// The switches are settled before the rows are read: default controls set FERTI to R, and that
// makes the loop treat the dates as calendar dates. The nitrogen total covers the stored events,
// so rows dropped for lying before SDATE add nothing. A section without a row of this level gives
// an empty list and no error.
void IPFERT(fortio::Units& units, std::string_view FILEX, int32_t LNFERT, int32_t SDATE,
            char& WATER, char& NITRO, char PHOSP, char& FERTI, int32_t LNSIM,
            std::vector<simframe::MiFertilizer>& fertilizer, float& nitrogen) {
    fertilizer.clear();
    nitrogen = 0;
    if (LNFERT <= 0) return;
    if (LNSIM == 0) {
        if (NITRO == 'N') NITRO = 'Y';
        FERTI = 'R';
        if (WATER == 'N') WATER = 'Y';
    }
    std::string section = "*FERTI";
    int32_t lnum = 0;
    if (simframe::FNDSEC(units, lun, section, lnum) == 0) ERRSTP("IPFERT", 1, FILEX, lnum);
    std::string line;
    while (nextLine(units, lnum, line)) {
        if (levelOf(line, "IPFERT", FILEX, lnum) != LNFERT) continue;
        const LineFields r{line, "IPFERT", FILEX, lnum};
        simframe::MiFertilizer e;
        e.FDATE = r.I(4, 5);
        e.FMCD = r.A(10, 5);
        e.FACD = r.A(16, 5);
        e.FDEP = r.F(22, 5);
        e.FAMN = r.F(28, 5);
        e.FAMP = r.F(34, 5);
        e.FAMK = r.F(40, 5);
        e.FAMC = r.F(46, 5);
        e.FAMO = r.F(52, 5);
        e.FOCD = r.A(58, 5);
        if (e.FDATE < 0) ERRSTP("IPFERT", 10, FILEX, lnum);
        if (FERTI == 'R') {
            if (dayOf(e.FDATE) > 366) ERRSTP("IPFERT", 10, FILEX, lnum);
            if (e.FDATE < SDATE) continue;
        }
        // Neither value has a default: -99 in FDEP is error 11 and in FAMN error 12. FAMP is held
        // to the same range only when PHOSP is Y.
        if (e.FDEP < 0 || e.FDEP > 99999) ERRSTP("IPFERT", 11, FILEX, lnum);
        if (e.FAMN < 0 || e.FAMN > 99999) ERRSTP("IPFERT", 12, FILEX, lnum);
        const auto material = codeNumber(e.FMCD);
        if (!material || *material < 1 || *material > 59) ERRSTP("IPFERT", 14, FILEX, lnum);
        const auto method = codeNumber(e.FACD);
        // An unusable method is repaired, whereas an unusable material is refused. AP099 gives 99,
        // which is beyond 18, so the two letters are kept and the code becomes AP001.
        if (!method || *method < 1 || *method > 18) e.FACD = field(e.FACD, 1, 2) + "001";
        if (PHOSP == 'Y' && (e.FAMP < 0 || e.FAMP > 99999)) ERRSTP("IPFERT", 13, FILEX, lnum);
        if (fertilizer.size() >= static_cast<size_t>(simframe::kMaxFertilizer)) {
            ERRSTP("IPFERT", 20, FILEX, lnum);
        }
        fertilizer.push_back(e);
        nitrogen += e.FAMN;
    }
    units.rewind(lun);
}

// Under default controls NITRO is switched on before it is tested, since RESID turns to R only
// when NITRO is Y. Starting from N, NITRO becomes Y and RESID then becomes R, which in turn
// switches on the date checks in the loop.
void IPRES(fortio::Units& units, std::string_view FILEX, int32_t LNRES, int32_t SDATE, char& WATER,
           char& NITRO, char PHOSP, char POTAS, char& RESID, int32_t LNSIM,
           std::vector<simframe::MiResidue>& residue, float& amount) {
    residue.clear();
    amount = 0;
    if (LNRES <= 0) return;
    if (LNSIM == 0) {
        if (NITRO == 'N') NITRO = 'Y';
        if (NITRO == 'Y') RESID = 'R';
        if (WATER == 'N') WATER = 'Y';
    }
    std::string section = "*RESID";
    int32_t lnum = 0;
    if (simframe::FNDSEC(units, lun, section, lnum) == 0) ERRSTP("IPRES", 1, FILEX, lnum);
    std::string line;
    while (nextLine(units, lnum, line)) {
        if (levelOf(line, "IPRES", FILEX, lnum) != LNRES) continue;
        const LineFields r{line, "IPRES", FILEX, lnum};
        simframe::MiResidue e;
        e.RDATE = r.I(4, 5);
        e.RCOD = r.A(10, 5);
        e.RAMT = r.F(16, 5);
        e.RESN = r.F(22, 5);
        e.RESP = r.F(28, 5);
        e.RESK = r.F(34, 5);
        e.RINP = r.F(40, 5);
        e.RDEP = r.F(46, 5);
        e.RMET = r.A(52, 5);
        // Negatives, including the -99 of a missing value, are repaired before the checks, so the
        // later tests need an upper limit only. RDEP is raised to at least 15: both -99 and 10
        // become 15, while 20 stays.
        if (e.RESN < 0) e.RESN = 0;
        if (e.RESP < 0) e.RESP = 0;
        if (e.RESK < 0) e.RESK = 0;
        if (e.RAMT < 0) e.RAMT = 0;
        if (e.RDEP < 15) e.RDEP = 15;
        if (e.RDATE < 0) ERRSTP("IPRES", 11, FILEX, lnum);
        if (RESID == 'R') {
            if (dayOf(e.RDATE) > 366) ERRSTP("IPRES", 11, FILEX, lnum);
            if (e.RDATE < SDATE) continue;
        }
        if (e.RAMT > 99999) ERRSTP("IPRES", 11, FILEX, lnum);
        if (e.RESN > 99999) ERRSTP("IPRES", 12, FILEX, lnum);
        if (PHOSP == 'Y' && e.RESP > 99999) ERRSTP("IPRES", 13, FILEX, lnum);
        if (POTAS == 'Y' && e.RESK > 99999) ERRSTP("IPRES", 13, FILEX, lnum);
        if (e.RINP <= 0) e.RINP = 100;
        if (residue.size() >= static_cast<size_t>(simframe::kMaxResidue)) {
            ERRSTP("IPRES", 20, FILEX, lnum);
        }
        residue.push_back(e);
        amount += e.RAMT;
    }
    units.rewind(lun);
}

// With WATER at N nothing is read and the list stays empty. This reader does not switch water on
// itself, so the irrigation, fertilizer and residue readers must run first if their change to
// WATER is to count. Dates are checked as calendar dates whatever the value of CHEM.
void IPCHE(fortio::Units& units, std::string_view FILEX, int32_t LNCHE, int32_t SDATE, char WATER,
           char& CHEM, int32_t LNSIM, std::vector<simframe::MiChemical>& chemical) {
    chemical.clear();
    if (LNCHE <= 0 || WATER == 'N') return;
    if (LNSIM == 0 && CHEM == 'N') CHEM = 'Y';
    std::string section = "*CHEMI";
    int32_t lnum = 0;
    if (simframe::FNDSEC(units, lun, section, lnum) == 0) ERRSTP("IPCHE", 1, FILEX, lnum);
    std::string line;
    while (nextLine(units, lnum, line)) {
        if (levelOf(line, "IPCHE", FILEX, lnum) != LNCHE) continue;
        const LineFields r{line, "IPCHE", FILEX, lnum};
        simframe::MiChemical e;
        e.CDATE = r.I(4, 5);
        e.CHCOD = r.A(10, 5);
        e.CHAMT = r.F(16, 5);
        e.CHME = r.A(22, 5);
        e.CHDEP = r.F(28, 5);
        e.CHT = r.A(34, 5);
        // The rest of the 80-column line, columns 39 to 80, is kept as free text.
        e.text = r.A(39, 42);
        if (e.CDATE < 1 || dayOf(e.CDATE) > 366) ERRSTP("IPCHE", 10, FILEX, lnum);
        if (e.CDATE < SDATE) continue;
        if (e.CHAMT < 0 || e.CHAMT > 99999) ERRSTP("IPCHE", 11, FILEX, lnum);
        if (chemical.size() >= static_cast<size_t>(simframe::kMaxChemical)) {
            ERRSTP("IPCHE", 20, FILEX, lnum);
        }
        chemical.push_back(e);
    }
    units.rewind(lun);
}

// Works like the chemical reader, but does not depend on water simulation. Default controls change
// TILL only from N, so any other letter is left alone. A missing TDEP of -99 is error 11, as no
// default exists; rows before SDATE are skipped ahead of that test.
void IPTILL(fortio::Units& units, std::string_view FILEX, int32_t LNTIL, int32_t SDATE, char& TILL,
            int32_t LNSIM, std::vector<simframe::MiTillage>& tillage) {
    tillage.clear();
    if (LNTIL <= 0) return;
    if (LNSIM == 0 && TILL == 'N') TILL = 'Y';
    std::string section = "*TILLA";
    int32_t lnum = 0;
    if (simframe::FNDSEC(units, lun, section, lnum) == 0) ERRSTP("IPTILL", 1, FILEX, lnum);
    std::string line;
    while (nextLine(units, lnum, line)) {
        if (levelOf(line, "IPTILL", FILEX, lnum) != LNTIL) continue;
        const LineFields r{line, "IPTILL", FILEX, lnum};
        simframe::MiTillage e;
        e.TDATE = r.I(4, 5);
        e.TIMPL = r.A(10, 5);
        e.TDEP = r.F(16, 5);
        if (e.TDATE < 1 || dayOf(e.TDATE) > 366) ERRSTP("IPTILL", 10, FILEX, lnum);
        if (e.TDATE < SDATE) continue;
        if (e.TDEP < 0) ERRSTP("IPTILL", 11, FILEX, lnum);
        if (tillage.size() >= static_cast<size_t>(simframe::kMaxTillage)) {
            ERRSTP("IPTILL", 20, FILEX, lnum);
        }
        tillage.push_back(e);
    }
    units.rewind(lun);
}

}  // namespace input
