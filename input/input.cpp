/*
 * Turns one treatment of one experiment into the file that the run's mode asks for. INPUT drives
 * the pass and the shared state is the ExpState, which each step fills or corrects for the steps
 * after it. The command line and the previous model input file give the run numbering, IPEXP
 * chooses the experiment and treatment, and the soil, cultivar and initial condition readers
 * follow. An interactive run of one season may then change values in the menus. Totals, texture
 * codes and the environment are worked out after that, because they depend on what the menus left,
 * and the writers come last.
 */
#include "input/input.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>

#include "dos/dos.hpp"
#include "fortio/fortio.hpp"
#include "input/codes.hpp"
#include "input/fields.hpp"
#include "input/ipexp.hpp"
#include "input/ipfilx.hpp"
#include "input/ipslin.hpp"
#include "input/ipsoil.hpp"
#include "input/iptln3.hpp"
#include "input/ophead.hpp"
#include "input/sens.hpp"
#include "input/wthmod.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/lines.hpp"
#include "simframe/core/small.hpp"
#include "simframe/weather/weather.hpp"

namespace input {
namespace {

using simframe::ERRSTP;
using simframe::rtrim;
using simframe::UPCHAR;

// The CO2 concentration of the run's weather, as the model reads it: the
// station line of a weather file, the default for generated weather.  The
// model reports a weather file it cannot read; here it only leaves the
// default.
float weatherCO2(const ExpState& s, fortio::Units& units) {
    if (s.methods.WTHER != 'M' && s.methods.WTHER != 'G') return simframe::kDefaultCO2;
    return simframe::weatherFileCO2(units, simframe::kWeatherUnit, s.weatherFile)
        .value_or(simframe::kDefaultCO2);
}
namespace ioerr = simframe::ioerr;

// The number of times the main question is shown before an unreadable answer becomes a keyed
// error.
constexpr int kQuestions = 25;

// An argument that was not given comes back as blanks of the asked width, so parseArgs can take
// the first character of the mode letters without a test.
std::string argument(const std::vector<std::string>& argv, size_t i, size_t width) {
    return fortio::padTo(i < argv.size() ? argv[i] : std::string(), width);
}

// The soil profile and its initial conditions and analysis.
void readSoil(ExpState& s, Console& con, const Trace& trace) {
    if (trace) trace("IPSOIL");
    IPSOIL(con, s.RNMODE, s.soilFile, s.SELSW, s.options.WATER, s.field.ID_SOIL, s.NLAYR, s.LAYBOT,
           s.LAYTHK, s.soil);
}
void readInitial(ExpState& s, const Trace& trace) {
    if (trace) trace("IPSLIN");
    IPSLIN(s.FILEX, s.levels[kIC], s.NLAYR, s.soil, s.field.ID_SOIL, s.LAYBOT, s.options.WATER,
           s.options.NITRO, s.initial);
}
void readAnalysis(ExpState& s, const Trace& trace) {
    if (trace) trace("IPSLAN");
    IPSLAN(s.FILEX, s.levels[kSA], s.field.ID_SOIL, s.LAYBOT, s.NLAYR, s.soil);
}

std::string chosenLine(const ExpState& s) {
    return "chosen RNMODE=" + std::string(1, s.RNMODE) + " RUNNO=" + std::to_string(s.RUNNO) +
           " EXPNO=" + std::to_string(s.EXPNO) + " TRTNO=" + std::to_string(s.TRTNO) +
           " NTRT=" + std::to_string(s.NTRT) + " EXPER=" + s.EXPER + " ECROP=" + s.ECROP +
           " CROP=" + s.cultivars.CR + " INGENO=" + s.cultivars.INGENO +
           " N=" + std::to_string(s.treatment.TRTNO) + " TNAME=" + s.treatment.TNAME;
}

std::string filesLine(const ExpState& s) {
    const auto ref = [](const FileRef& f) { return f.path + f.name; };
    return "files FILEX=" + s.FILEX + " SPECIES=" + ref(s.speciesFile) +
           " CULTIVAR=" + ref(s.cultivarFile) + " ECOTYPE=" + ref(s.ecotypeFile) +
           " PESTS=" + ref(s.pestFile) + " SOIL=" + ref(s.soilFile) +
           " WEATHER=" + ref(s.weatherFile) + " OVERVIEW=" + s.outputFiles[kOutOverview];
}

// The main question of an interactive run of one season.
void mainQuestion(ExpState& s, Console& con, const Trace& trace) {
    std::ostream& out = con.out();
    bool answered = false;
    for (int shown = 0; shown < kQuestions && !answered; ++shown) {
        simframe::CLRSCR(out);
        out << "\n\n\n\n\n"
            << "What Would You Like To Do ?\n\n"
            << " 0. Run Simulation.\n"
            << " 1. Select Sensitivity Analysis Options.\n\n"
            << "    CHOICE ?   [ Default = 0 ] ===> ";
        // Only an answer that does not parse is asked again. Any number other than 1 runs the
        // simulation, so 7 has the effect of 0.
        const auto choice = fortio::parseInt(field(con.answer(), 1, 2));
        if (!choice) continue;
        s.SELSW = *choice == 1 ? 1 : 0;
        answered = true;
    }
    if (!answered) ERRSTP("INPUT", 1, " ", 0);
    if (s.SELSW != 1) {
        s.RUNNAM = s.treatment.TNAME;
        return;
    }

    // Kept before SENS runs, because the menus can change WATER and the test below needs the value
    // the soil was first read under.
    const bool dry = s.options.WATER == 'N';
    if (trace) trace("SENS");
    SENS(con, s);
    // Water (or nitrogen) switched on in the menus: the soil, its initial
    // conditions and its analysis were not read for a run without them.
    if (dry && (s.options.NITRO == 'Y' || s.options.WATER != 'N')) {
        // The readers get SELSW 0, as they did on the first reading in INPUT. It goes back to 1
        // afterwards because the user did choose the menus. The soil comes first: the other two
        // readers use the layers it sets.
        s.SELSW = 0;
        readSoil(s, con, trace);
        readInitial(s, trace);
        readAnalysis(s, trace);
        s.SELSW = 1;
    }
    out << "\n Please enter Run" << fortio::fmt("(I3)", s.RUNNO) << " name : ===> ";
    // A blank answer keeps the treatment's name as the run name.
    const std::string name = rtrim(fortio::padTo(con.answer(), 25));
    s.RUNNAM = name.empty() ? s.treatment.TNAME : name;
}

// The code is taken to begin at the first two adjacent characters that are not blank: "  SIL"
// gives "SIL  ". A code without such a pair comes back padded but not moved.
std::string leftJustified(std::string_view code) {
    const std::string c = fortio::padTo(code, 5);
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        if (c[i] != ' ' && c[i + 1] != ' ') return fortio::padTo(c.substr(i), 5);
    }
    return c;
}

}  // namespace

Args parseArgs(const std::vector<std::string>& argv) {
    Args a;
    a.program = argv.empty() ? std::string() : argv[0];
    a.MODELFILE = rtrim(argument(argv, 1, 12));
    a.FILEIO = rtrim(argument(argv, 2, 12));
    // The mode letters are compared in upper case, so "x" on the command line selects mode X.
    const char mode = UPCHAR(argument(argv, 3, 1)[0]);
    a.MODE = (mode == 'I' || mode == 'X') ? mode : 'I';
    const char runMode = UPCHAR(argument(argv, 4, 1)[0]);
    a.RNMODE = (runMode != ' ' && std::string_view("IANQGSF").find(runMode) != std::string::npos)
                   ? runMode
                   : 'I';
    a.expArg = argument(argv, 5, 3);
    a.trtArg = argument(argv, 6, 3);
    return a;
}

bool hasModelCode(std::string_view MODELFILE) {
    const std::string name = rtrim(MODELFILE);
    // INPUT cuts the model code out with substr(2, 6), so eight characters are the least that will
    // do. In "ABLGM980.EXE" the characters tested are "LGM980".
    if (name.size() < 8 || name.find_first_of("/\\:") != std::string::npos) return false;
    return std::all_of(name.begin() + 2, name.begin() + 8,
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

void runNumbering(ExpState& s) {
    s.RUNNO = 1;
    s.EXPOLD = 0;
    // Leaving here, or at the failed open below, keeps run 1 with no previous experiment. A
    // missing file is the normal state of a first pass and not an error.
    if (s.MODE != 'I' || s.RNMODE == 'G') return;
    fortio::Units units;
    const int lun = simframe::kModelInputUnit;
    if (units.open(lun, s.FILEIO, fortio::OpenStatus::Old) != fortio::kOk) return;

    // Records 1 (run identity), 15 (general), 17 (methods), 19 (outputs).
    std::array<std::string, 20> record;
    // Element 0 stays unused, so that subscripts equal record numbers. The first 19 records are
    // all read, although four are used, and a file that ends early is an error keyed with the
    // record reached.
    for (int32_t r = 1; r < 20; ++r) {
        if (units.readLine(lun, record[static_cast<size_t>(r)], 128) != fortio::kOk) {
            ERRSTP("INPUT", ioerr::kEnd, s.FILEIO, r);
        }
    }
    // Closed before the fields are taken, since INPUT removes the file as soon as this routine
    // returns.
    units.close(lun);
    // Columns count from 1, as in the file's layout, and a number that does not convert ends the
    // run with the record as its line.
    const auto number = [&](int32_t r, int col, int width) {
        const auto v = intField(record[static_cast<size_t>(r)], col, width);
        if (!v) ERRSTP("INPUT", ioerr::kField, s.FILEIO, r);
        return *v;
    };
    const auto letter = [&](int32_t r, int col) {
        return record[static_cast<size_t>(r)][static_cast<size_t>(col - 1)];
    };
    const int32_t oldRun = number(1, 32, 5);
    s.EXPOLD = number(1, 38, 5);
    s.TRTNO = number(1, 44, 5);
    s.NTRT = number(1, 50, 5);
    const int32_t seasons = number(15, 19, 2);
    s.methods.WTHER = letter(17, 20);
    simframe::MiOutputs& u = s.outputs;
    u.FNAME = letter(19, 20);
    u.OVVEW = letter(19, 26);
    u.SUMRY = letter(19, 32);
    u.FROPT = number(19, 37, 2);
    char* later[] = {&u.GROUT, &u.CAOUT, &u.WAOUT, &u.NIOUT, &u.MIOUT,
                     &u.DIOUT, &u.LONG,  &u.CHOUT, &u.OPOUT};
    // The nine letters stand six columns apart, at 44, 50 and so on up to 92, in the order of the
    // list above.
    int col = 44;
    for (char* c : later) {
        *c = letter(19, col);
        col += 6;
    }
    // The next run follows the seasons of the previous one (at least one).
    s.RUNNO = oldRun + std::max(seasons, 1);
}

void soilProfileTotals(ExpState& s) {
    SoilTotals& t = s.totals;
    // Cleared before the water test, so a run without water gets zeros and not totals left from
    // earlier.
    t = SoilTotals{};
    if (s.options.WATER != 'Y') return;
    // The count is held to what the profile and the fixed arrays can hold, and a negative NLAYR
    // counts as no layers.
    const size_t n = std::min({static_cast<size_t>(std::max(s.NLAYR, 0)), s.soil.layers.size(),
                               static_cast<size_t>(simframe::kMaxLayers)});
    // Every model layer has its initial values (missing ones are read as
    // not given).
    while (s.initial.layers.size() < n) {
        // The zero soil water given here does not last: the loop below replaces it by the layer's
        // drained upper limit.
        s.initial.layers.push_back({s.LAYBOT[s.initial.layers.size()], 0.0f, 0.0f, 0.0f});
    }
    using simframe::SBDM, simframe::SDUL, simframe::SLHW, simframe::SLLL, simframe::SLNI,
        simframe::SLOC, simframe::SSAT;
    for (size_t l = 0; l < n; ++l) {
        auto& p = s.soil.layers[l].props;
        simframe::MiIcLayer& ic = s.initial.layers[l];
        const float thick = s.LAYTHK[l];
        if (ic.SH2O <= 0) ic.SH2O = p[SDUL];
        t.ESW[l] = p[SDUL] - p[SLLL];
        t.SW[l] = ic.SH2O;

        t.DEPMAX += thick;
        // Totals are sums of content times thickness: a layer 15 thick with a water content of
        // 0.25 adds 3.75.
        t.TSW += ic.SH2O * thick;
        t.TPESW += t.ESW[l] * thick;
        t.TLL += p[SLLL] * thick;
        t.TDUL += p[SDUL] * thick;
        t.TSAT += p[SSAT] * thick;

        // Negative values, which stand for data not given, become 0 here so that they cannot lower
        // a total. The nitrogen branch below then turns a 0 density or pH into its default, so the
        // order matters.
        if (p[SBDM] <= 0) p[SBDM] = 0.0f;
        if (p[SLHW] <= 0) p[SLHW] = 0.0f;
        if (p[SLOC] <= 0) p[SLOC] = 0.0f;
        if (ic.SNO3 <= 0) ic.SNO3 = 0.0f;
        if (ic.SNH4 <= 0) ic.SNH4 = 0.0f;
        p[SLNI] = simframe::carriedSLNI(p[SLNI]);

        if (s.options.NITRO == 'Y') {
            if (p[SBDM] <= 0) p[SBDM] = 1.2f;
            if (p[SLHW] <= 0) p[SLHW] = 7.0f;
            // Nitrate and ammonium are given in ppm.
            const float FAC = 1.0f / (p[SBDM] * thick * 0.1f);
            t.TNO3 += ic.SNO3 / FAC;
            t.TNH4 += ic.SNH4 / FAC;
            t.TOC += p[SLOC] * p[SBDM] * thick * 1000.0f;
        }
    }
    t.TSWINI = t.TSW;
    // A profile drier than its lower limit has no available water, not a negative amount.
    t.AESW = std::max(0.0f, t.TSW - t.TLL);
}

void residueAtStart(ExpState& s) {
    // With two or more applications nothing is moved, and all of them stay in the list.
    if (s.residue.size() != 1) return;
    const simframe::MiResidue& r = s.residue.front();
    simframe::MiInitial& ic = s.initial;
    if (r.RDATE != s.general.SDATE || ic.ICRES > 0) return;
    ic.ICRES = r.RAMT;
    ic.ICREN = r.RESN;
    ic.ICREP = r.RESP;
    ic.ICRIP = r.RINP;
    ic.ICRID = r.RDEP;
    // The amount leaves the applied total and the list, or it would count both as initial residue
    // and as an application. The list is cleared last because r refers to its first entry.
    s.residueAmount -= ic.ICRES;
    s.residue.clear();
}

void textureCodes(ExpState& s) {
    // Both codes are five-character copies until the end, so the first character can be read even
    // when a code is empty. A field code of "-99" with a profile code of "SL" ends as "SL" in
    // both.
    std::string field = leftJustified(s.field.SLTX);
    std::string profile = leftJustified(s.soil.texture);
    for (std::string* code : {&field, &profile}) {
        if (code->starts_with("-9")) *code = std::string(5, ' ');
    }
    if (field[0] == ' ' && profile[0] != ' ') {
        field = profile;
    } else if (profile[0] == ' ' && field[0] != ' ') {
        profile = field;
    }
    s.field.SLTX = rtrim(field);
    s.soil.texture = rtrim(profile);
}

int INPUT(const Args& args, ExpState& s, Console& con, const Trace& trace) {
    const auto phase = [&](std::string_view name) {
        if (trace) trace(name);
    };
    std::ostream& out = con.out();

    // The command line.
    s.profileFile = simframe::PRONAM(dos::programPath());
    s.MODE = args.MODE;
    s.RNMODE = args.RNMODE;
    s.MODELFILE = args.MODELFILE;
    s.FILEIO = args.FILEIO;
    // The model code names the genotype and pest files: a model file name
    // without one would build broken names.
    if (!hasModelCode(s.MODELFILE)) ERRSTP("INPUT", 2, s.MODELFILE, 0);
    if (s.FILEIO.empty()) ERRSTP("INPUT", 3, " ", 0);
    // The check above guarantees the eight characters this needs. IPEXP builds the genotype and
    // pest file names from MODEL.
    s.MODEL = s.MODELFILE.substr(2, 6);

    // Run numbering from the previous model input file, which then goes, so
    // that a run that fails leaves none behind.  (In mode X the output is an
    // experiment details file, which its writer replaces once everything is
    // read; a name that is one of the run's own files is refused there, so
    // nothing is removed here.)
    phase("runNumbering");
    runNumbering(s);
    if (s.MODE == 'I' && dos::fileExists(s.FILEIO)) {
        // With an error code the removal does not throw, so a file that cannot be removed does not
        // end the run here.
        std::error_code ec;
        std::filesystem::remove(*dos::findExisting(s.FILEIO), ec);
    }

    if (s.RNMODE == 'I' && s.RUNNO == 1) {
        simframe::CLRSCR(out);
        phase("INTRO");
        INTRO(con);
    }
    // Set before the first readers run, since the soil, cultivar and ecotype readers are all given
    // SELSW.
    s.SELSW = 0;
    s.INCHG = 0;
    if (s.RNMODE == 'I') simframe::CLRSCR(out);

    // The experiment, the treatment and its experiment details.
    fortio::Units units;
    phase("IPEXP");
    IPEXP(s, units, con, args.expArg, args.trtArg);
    phase(chosenLine(s));
    phase(filesLine(s));

    if (((s.RNMODE == 'N' || s.RNMODE == 'Q') && s.RUNNO == 1) ||
        (s.RNMODE == 'A' && s.TRTNO == 1)) {
        simframe::CLRSCR(out);
        const std::string indent(20, ' ');
        out << "\n\n\n\n\n"
            << indent << "The crop model is currently running in a\n"
            << indent << "NON-INTERACTIVE MODE.\n\n"
            << indent << "Do not interrupt this SIMULATION.\n\n\n"
            << indent << "Please do not TOUCH the keyboard !!\n"
            << std::flush;
    }

    // Soil, cultivar and ecotype.
    readSoil(s, con, trace);
    const std::string CROP = s.cultivars.CR;
    // Fallow land has no cultivar, so neither genotype file is read. For other crops IPVAR runs
    // first, because the ecotype code it is given is handed on to IPECO.
    if (CROP != "FA") {
        phase("IPVAR");
        IPVAR(con, s.cultivarFile, s.SELSW, s.RNMODE, s.cultivars.INGENO, s.cultivars.CNAME,
              s.cultivar.ECONO, CROP, s.cultivar);
        if (inCodeList("BNPNSBTMPECHPPPRC3C4G0G1G2G3G4G5G6G7G8G9SCVB", CROP)) {
            phase("IPECO");
            IPECO(con, s.ecotypeFile, s.SELSW, s.RNMODE, s.cultivar.ECONO, s.ECONAM, s.MATGRP);
        }
    }

    // Initial conditions and soil analysis, for a water balance that starts
    // from measured conditions.
    if (s.options.WATER != 'N' && s.methods.INCON == 'M') {
        readInitial(s, trace);
        simframe::MiGeneral& g = s.general;
        // The start moves back to the date of the initial conditions when that is earlier, and
        // YRSIM follows it. The weather name carries the year in characters 5-6, so initial
        // conditions of 1997 for a start in 1998 change "98" to "97" there.
        if (g.START == 'I' && s.initial.ICDAT > 0 && g.SDATE > s.initial.ICDAT) {
            g.SDATE = s.initial.ICDAT;
            int32_t doy = 0;
            simframe::YDSPLT(g.SDATE, s.YRSIM, doy);
            std::string& weather = s.weatherFile.name;
            if ((s.methods.WTHER == 'M' || s.methods.WTHER == 'G') && weather.size() >= 6) {
                weather.replace(4, 2, fortio::fmt("(I2.2)", ((s.YRSIM % 100) + 100) % 100));
            }
        }
        if (s.options.NITRO == 'Y') readAnalysis(s, trace);
    }

    // The main question and the menus, for an interactive run of one season.
    if (s.RNMODE == 'I' && s.general.NYERS == 1) {
        mainQuestion(s, con, trace);
    } else {
        s.RUNNAM = s.treatment.TNAME;
    }

    phase("soilProfileTotals");
    // These three come after the menus, which can switch water and nitrogen on and cause the soil
    // to be read again.
    soilProfileTotals(s);
    residueAtStart(s);
    textureCodes(s);

    phase("SETENV");
    // SDATE is final by now, including a move to the date of the initial conditions.
    SETENV(s.environment, s.WMOD, s.WMFAC, weatherCO2(s, units), s.CO2VAL, s.ENVLINE,
           s.general.SDATE);

    if (s.MODE == 'I') {
        phase("IPTLN3");
        IPTLN3(s);
    } else {
        phase("IPFILX");
        IPFILX(s);
    }
    phase("OPHEAD");
    OPHEAD(con, s);
    phase("end");
    return 0;
}

}  // namespace input
