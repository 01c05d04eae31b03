#include "input/ipsim.hpp"

#include <string>

#include "input/codes.hpp"
#include "input/factors.hpp"
#include "input/fields.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/lines.hpp"
#include "simframe/core/small.hpp"

namespace input {
namespace {

using simframe::ERRSTP;
using simframe::UPCHAR;
namespace ioerr = simframe::ioerr;

constexpr size_t kLineWidth = 128;

void upper(std::initializer_list<char*> letters) {
    for (char* c : letters) *c = UPCHAR(*c);
}

char letterAt(const std::string& line, int col) {
    return line[static_cast<size_t>(col - 1)];
}

// The automatic-management values that neither the defaults of a treatment
// without simulation controls nor those of controls without automatic
// management lines name: nitrogen at 50 % stress, 25 kg N/ha of material 1
// at each application from the start; residue fully incorporated at 15 cm
// on the day after planting; harvest on the day of maturity.
void unnamedAutoDefaults(ExpState& s) {
    s.autoNitro.NMTHR = 50.0f;
    s.autoNitro.NAMNT = 25.0f;
    s.autoNitro.NCODE = "FE001";
    s.autoNitro.NAOFF = "GS000";
    s.NMATER = 1;
    s.autoResid.RIPCN = 100.0f;
    s.autoResid.RTIME = 1;
    s.autoResid.RIDEP = 15.0f;
    s.autoHarv.HFIRST = 0;
    s.autoHarv.HLAST = 366;
}

// Controls without automatic management lines: a planting window over the
// whole year with wide soil limits, irrigation of the top 2 m at 10 % of
// available water, harvest of the whole product.
void noAutoLines(ExpState& s) {
    s.autoPlant = {1, 366, 1.0f, 100.0f, 200.0f, 50.0f, 1.0f};
    s.autoIrrig.IMDEP = 200.0f;
    s.autoIrrig.ITHRL = 10.0f;
    s.autoIrrig.ITHRU = 100.0f;
    s.autoIrrig.IROFF.clear();
    s.autoIrrig.IMETH = "IR001";
    s.autoIrrig.IRAMT = 10.0f;
    s.autoIrrig.IREFF = 1.0f;
    s.autoNitro.NMDEP = 30.0f;
    s.autoHarv.HPCNP = 100.0f;
    s.autoHarv.HPCNR = 0.0f;
    unnamedAutoDefaults(s);
}

// A treatment without simulation controls.
void levelZero(ExpState& s) {
    s.general.NYERS = 1;
    s.general.NREPS = 1;
    s.general.START = 'S';
    s.general.SDATE = -99;
    s.general.RSEED = 2150;
    s.options = {'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N'};
    s.methods = {'M', 'M', 'E', 'R', 'S', 'C', 'R', 0, 'U'};
    s.management = {'R', 'N', 'N', 'N', 'M'};
    s.outputs = {'N', 'Y', 'Y', 3, 'Y', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'R'};
    s.autoPlant = {1, 366, 1.0f, 100.0f, 200.0f, 50.0f, 1.0f};
    s.autoIrrig = {30.0f, 75.0f, 100.0f, "GS000", "IR001", 10.0f, 1.0f};
    s.autoNitro.NMDEP = 30.0f;
    s.autoHarv.HPCNP = 100.0f;
    s.autoHarv.HPCNR = 0.0f;
    unnamedAutoDefaults(s);
    int32_t doy = 0;
    simframe::YDSPLT(s.general.SDATE, s.YRSIM, doy);
}

}  // namespace

void IPSIM(fortio::Units& units, int32_t LNSIM, ExpState& s) {
    const int lun = kFilexUnit;
    const std::string& FILEX = s.FILEX;
    const std::string crop = fortio::padTo(s.cultivars.CR, 2);
    if (LNSIM <= 0) {
        levelZero(s);
        units.rewind(lun);
        return;
    }
    units.rewind(lun);

    // The GENERAL line of the level, searched over every *SIMUL section.
    std::string section = "*SIMUL";
    int32_t lnum = 0;
    if (simframe::FNDSEC(units, lun, section, lnum) == 0) {
        ERRSTP("IPSIM", 1, FILEX, units.position(lun));
    }
    std::string line;
    while (true) {
        lnum = units.position(lun);
        const int32_t found = simframe::NXTLIN(units, lun, lnum, line, kLineWidth);
        if (found == 1) {
            const auto level = intField(line, 1, 3);
            if (!level) ERRSTP("IPSIM", ioerr::kField, FILEX, lnum);
            if (*level == LNSIM) break;
        } else if (found == 2) {
            units.backspace(lun);
            if (simframe::FNDSEC(units, lun, section, lnum) == 0) {
                ERRSTP("IPSIM", 1, FILEX, units.position(lun));
            }
        } else {
            ERRSTP("IPSIM", 1, FILEX, lnum);
        }
    }

    // The lines that follow GENERAL belong to the same level; a line of
    // another level, or the end of the section, where one is needed means
    // the level's controls are incomplete.
    const auto levelLine = [&]() -> bool {
        lnum = units.position(lun);
        if (simframe::NXTLIN(units, lun, lnum, line, kLineWidth) != 1) return false;
        const auto level = intField(line, 1, 3);
        if (!level) ERRSTP("IPSIM", ioerr::kField, FILEX, lnum);
        return *level == LNSIM;
    };
    const auto nextLine = [&]() {
        if (!levelLine()) ERRSTP("IPSIM", ioerr::kEnd, FILEX, lnum);
    };
    const auto integer = [&](int col, int width) -> int32_t {
        const auto v = intField(line, col, width);
        if (!v) ERRSTP("IPSIM", ioerr::kField, FILEX, lnum);
        return *v;
    };
    const auto real = [&](int col, int width) -> float {
        const auto v = realField(line, col, width);
        if (!v) ERRSTP("IPSIM", ioerr::kField, FILEX, lnum);
        return *v;
    };
    const auto text = [&](int col, int width) { return simframe::rtrim(field(line, col, width)); };

    // GENERAL
    simframe::MiGeneral& g = s.general;
    g.NYERS = integer(19, 2);
    g.NREPS = integer(25, 2);
    g.START = letterAt(line, 32);
    g.SDATE = integer(34, 5);
    g.RSEED = integer(40, 5);
    g.SNAME = text(46, 25);
    g.modelOption = letterAt(line, 76);
    if (s.RNMODE == 'Q' || s.RNMODE == 'G') g.NYERS = 1;
    if (g.RSEED <= 0) g.RSEED = 2150;
    int32_t doy = 0;
    simframe::YDSPLT(g.SDATE, s.YRSIM, doy);

    // OPTIONS
    nextLine();
    simframe::MiOptions& o = s.options;
    o.WATER = letterAt(line, 20);
    o.NITRO = letterAt(line, 26);
    o.SYMBI = letterAt(line, 32);
    o.PHOSP = letterAt(line, 38);
    o.POTAS = letterAt(line, 44);
    o.DISES = letterAt(line, 50);
    o.CHEM = letterAt(line, 56);
    o.TILL = letterAt(line, 62);
    upper({&o.WATER, &o.NITRO, &o.SYMBI, &o.PHOSP, &o.POTAS, &o.DISES});
    // Nitrogen fixation is simulated for the grain legumes only.
    if (!inCodeList("BNSBPNPECHPPVB", crop)) o.SYMBI = 'N';
    if (o.CHEM == ' ') o.CHEM = 'N';
    o.CHEM = UPCHAR(o.CHEM);
    if (o.TILL == ' ') o.TILL = 'N';
    // Nitrogen, tillage and chemicals need the water balance.
    if (o.WATER == 'N') {
        if (o.NITRO == 'Y') o.NITRO = 'N';
        if (o.TILL == 'Y') o.TILL = 'N';
        if (o.CHEM == 'Y') o.CHEM = 'N';
    }

    // METHODS
    nextLine();
    simframe::MiMethods& m = s.methods;
    if (!(s.RNMODE == 'Q' && s.RUNNO != 1)) m.WTHER = letterAt(line, 20);
    m.INCON = letterAt(line, 26);
    m.LIGHT = letterAt(line, 32);
    m.EVAPO = letterAt(line, 38);
    m.INFIL = letterAt(line, 44);
    m.PHOTO = letterAt(line, 50);
    m.HYDRO = letterAt(line, 56);
    m.NSWIT = integer(62, 1);
    m.SOMDY = letterAt(line, 68);
    upper({&m.WTHER, &m.INCON, &m.LIGHT, &m.EVAPO, &m.INFIL, &m.PHOTO});
    if (m.SOMDY == ' ') m.SOMDY = 'U';
    m.SOMDY = UPCHAR(m.SOMDY);
    if (m.EVAPO == 'Z' && m.PHOTO != 'L') ERRSTP("IPSIM", 3, " ", 0);
    if (m.HYDRO == ' ') m.HYDRO = 'R';
    m.HYDRO = UPCHAR(m.HYDRO);
    // The nitrogen switch goes with the nitrogen simulation: a positive
    // switch from the file is kept while nitrogen is simulated.
    if (o.NITRO == 'Y') {
        if (m.NSWIT <= 0) m.NSWIT = 1;
    } else {
        m.NSWIT = 0;
    }

    // MANAGEMENT
    nextLine();
    simframe::MiManagement& a = s.management;
    a.PLANT = letterAt(line, 20);
    a.IRRIG = letterAt(line, 26);
    a.FERTI = letterAt(line, 32);
    a.RESID = letterAt(line, 38);
    a.HARVS = letterAt(line, 44);
    upper({&a.PLANT, &a.IRRIG, &a.FERTI, &a.RESID, &a.HARVS});
    if ((crop == "CS" || crop == "PT") && a.HARVS == 'A') ERRSTP("IPSIM", 4, FILEX, lnum);
    if (crop == "PT" && a.PLANT == 'A') ERRSTP("IPSIM", 5, FILEX, lnum);

    // OUTPUTS: the choices of run 1 hold for the whole sequence of runs.
    nextLine();
    if (s.RUNNO == 1) {
        simframe::MiOutputs& u = s.outputs;
        u.FNAME = letterAt(line, 20);
        u.OVVEW = letterAt(line, 26);
        u.SUMRY = letterAt(line, 32);
        u.FROPT = integer(37, 2);
        u.GROUT = letterAt(line, 44);
        u.CAOUT = letterAt(line, 50);
        u.WAOUT = letterAt(line, 56);
        u.NIOUT = letterAt(line, 62);
        u.MIOUT = letterAt(line, 68);
        u.DIOUT = letterAt(line, 74);
        u.LONG = letterAt(line, 80);
        u.CHOUT = letterAt(line, 86);
        u.OPOUT = letterAt(line, 92);
        upper({&u.FNAME, &u.OVVEW, &u.SUMRY, &u.GROUT, &u.CAOUT, &u.WAOUT, &u.NIOUT, &u.MIOUT,
               &u.DIOUT, &u.LONG, &u.CHOUT, &u.OPOUT});
        for (char* c : {&u.LONG, &u.CHOUT, &u.OPOUT}) {
            if (*c == ' ') *c = 'N';
        }
        if (u.FROPT <= 0) u.FROPT = 10;
    }

    // Automatic management: five lines of the level, or none at all.
    if (!levelLine()) {
        noAutoLines(s);
        units.rewind(lun);
        return;
    }
    // A bare day of year (1-999) is a day of the year of the start date;
    // -99 stays missing.
    const auto inYear = [&](int32_t date) {
        return (date >= 0 && date < 1000) ? date + 1000 * s.YRSIM : date;
    };
    simframe::MiAutoPlant& p = s.autoPlant;
    p.PFIRST = inYear(integer(16, 5));
    p.PLAST = inYear(integer(22, 5));
    p.PH2OL = real(28, 5);
    p.PH2OU = real(34, 5);
    p.PH2OD = real(40, 5);
    p.PSTMX = real(46, 5);
    p.PSTMN = real(52, 5);

    nextLine();
    simframe::MiAutoIrrig& ai = s.autoIrrig;
    ai.IMDEP = real(16, 5);
    ai.ITHRL = real(22, 5);
    ai.ITHRU = real(28, 5);
    ai.IROFF = text(34, 5);
    ai.IMETH = text(40, 5);
    ai.IRAMT = real(46, 5);
    ai.IREFF = real(52, 5);

    nextLine();
    simframe::MiAutoNitro& an = s.autoNitro;
    an.NMDEP = real(16, 5);
    an.NMTHR = real(22, 5);
    an.NAMNT = real(28, 5);
    an.NCODE = text(34, 5);
    an.NAOFF = text(40, 5);
    // The material number: characters 4-5 of the code.
    if (const auto material = intField(line, 37, 2)) s.NMATER = *material;

    nextLine();
    simframe::MiAutoResid& ar = s.autoResid;
    ar.RIPCN = real(16, 5);
    ar.RTIME = integer(22, 5);
    ar.RIDEP = real(28, 5);

    nextLine();
    simframe::MiAutoHarv& ah = s.autoHarv;
    ah.HFIRST = integer(16, 5);
    ah.HLAST = inYear(integer(22, 5));
    ah.HPCNP = real(28, 5);
    ah.HPCNR = real(34, 5);
    if (ah.HPCNP < 0) ah.HPCNP = 100.0f;
    if (ah.HPCNR < 0) ah.HPCNR = 0.0f;
    units.rewind(lun);
}

}  // namespace input
