/*
 * Gives a crop model's run control the steps around its daily loop, all working on one shared
 * SimState. Order matters: readSeasonFiles ends by restoring carried state, which can move SDATE,
 * the event dates, RUNNO and INCON, so it has to come before startSeasonDays, which derives CURDAT
 * from SDATE, and before startSoil, which branches on INCON. After that nextDay advances the
 * calendar one day per call, and closeSeasonFiles uses RUNNO to decide whether output is deleted.
 */
#include "simframe/modelinput/runsteps.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "dos/dos.hpp"
#include "fortio/fortio.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/finite.hpp"
#include "simframe/core/small.hpp"
#include "simframe/modelinput/tmpdat.hpp"
#include "simframe/pests/pests.hpp"
#include "simframe/soil/soiltemp.hpp"
#include "simframe/soil/somparam.hpp"
#include "simframe/soil/watbal.hpp"

namespace simframe {

// Element 0 is the program name, so the arguments start at 1. A missing one reads as an empty
// string and ends up at its default.
Args parseArgs(const std::vector<std::string>& argv) {
    Args a;
    const auto arg = [&](size_t i) { return i < argv.size() ? argv[i] : std::string(); };
    a.fileName = rtrim(arg(1).substr(0, std::min<size_t>(12, arg(1).size())));
    const char mode = arg(2).empty() ? ' ' : UPCHAR(arg(2)[0]);
    a.mode =
        std::string_view("IXR").find(mode) != std::string_view::npos && mode != ' ' ? mode : 'I';
    const char runMode = arg(3).empty() ? ' ' : UPCHAR(arg(3)[0]);
    a.runMode =
        std::string_view("IANQGSF").find(runMode) != std::string_view::npos && runMode != ' '
            ? runMode
            : 'I';
    // A run number that is not a number counts as 0, which runs as run 1.
    const auto number = fortio::parseInt(fortio::padTo(arg(4), 5).substr(0, 5));
    // Only the first five characters count, so "123456" gives run 12345.
    a.runNo = number.value_or(0) == 0 ? 1 : *number;
    return a;
}

std::string usageText(std::string_view program) {
    const std::string name(program);
    return " Usage: " + name + " <model input file> <mode> <run mode> <run number>\n"
           "   model input file  the file the input module wrote, such as TRELON35.INP\n"
           "   mode              I (the only mode the model runs in)\n"
           "   run mode          I interactive, A, N, Q, G, S or F\n"
           "   run number        1 for the first run of a batch\n"
           " Example: " + name + " TRELON35.INP I N 1\n";
}

void readSeasonFiles(fortio::Units& units, SimState& s, bool fallow, const StepCall& call) {
    if (!fallow && s.names.DISES == 'Y') {
        if (call) call("IPPARM");
        IPPARM(units, s);
        if (call) call("IPPROG");
        IPPROG(units, s);
    }
    // The parameters have to be in place before the restore, because RDTMP splits the carried
    // residue into pools with the fractions in s.somPar.
    if (call) call("IPSOLN");
    IPSOLN(units, s, "RE001");
    restoreCarriedState(units, s, call);
}

bool startSeasonDays(SimState& s, bool fallow) {
    RUNDAT& r = s.run;
    // One day early, so that the first nextDay lands on SDATE itself with DAS 0.
    r.CURDAT = DAYADD(r.SDATE, -1);
    if (r.PDATE < r.SDATE && !fallow) return false;
    if (s.names.RNMODE == 'I' && r.NYERS <= 1) CLRSCR();
    if (fallow) r.PDATE = r.SDATE;
    return true;
}

void nextDay(SimState& s) {
    RUNDAT& r = s.run;
    r.CURDAT = DAYADD(r.CURDAT, 1);
    YDSPLT(r.CURDAT, s.control.YEAR, s.control.DOY);
    r.DAS = std::max(0, DAYDIF(r.SDATE, r.CURDAT));
    // Stays 0 up to and including the planting date; the day after it is 1.
    r.DAP = std::max(0, DAYDIF(r.PDATE, r.CURDAT));
}

void takeStationPlace(SimState& s) {
    // For example, 0.004 rounds to 0 and counts as missing, while 0.006 is kept.
    const auto missing = [](float v) { return std::lround(v * 100.0f) == 0; };
    if (missing(s.field.XCRD)) s.field.XCRD = s.weather.LONG;
    if (missing(s.field.YCRD)) s.field.YCRD = s.weather.LAT;
    if (missing(s.field.ELEV)) s.field.ELEV = s.weather.ELEV;
}

void startSoil(fortio::Units& units, SimState& s, HumusRatio ratio, const StepCall& call) {
    const FNAMES& fn = s.names;
    if (call) call("WBSTRT");
    WBSTRT(s);
    if (fn.WATER == 'Y') {
        if (call) call("STINIT");
        STINIT(s);
    }
    // A restored season has INCON "S" and skips this block, which keeps the nitrogen and humus
    // that RDTMP put in place.
    if (fn.NITRO == 'Y' && fn.INCON == 'M') {
        if (call) call("SNINIT");
        SNINIT(s, ratio);
        if (call) call("RESINI");
        RESINI(units, s);
    }
}

void restoreCarriedState(fortio::Units& units, SimState& s, const StepCall& call) {
    FNAMES& fn = s.names;
    if (fn.RNMODE != 'F' && fn.RNMODE != 'Q') return;
    if (!dos::fileExists(kSeasonStateFile)) {
        fn.INCON = 'M';
        return;
    }
    fn.INCON = 'S';
    if (call) call("RDTMP");
    RDTMP(units, s);
    // RDTMP has just set SDATE to the last simulated day, so a file dated 85200 starts this season
    // on 85201. YRSHFT measures the event dates against SDATE and therefore has to follow.
    s.run.SDATE = DAYADD(s.run.SDATE, 1);
    if (call) call("YRSHFT");
    YRSHFT(s);
    ++s.run.RUNNO;
}

bool finiteSoilAndWeather(const SimState& s) {
    const WBSTAT& w = s.water;
    const float terms[] = {w.EP,     w.TSW,    w.EXTSW,  w.SOILEV, w.TRANS,  w.EVAPT,  w.POTET,
                           w.CUMSE,  w.CUMTR,  w.CUMET,  w.CUMPOT, w.RTDEP,  w.CUMPRC, w.CUMROF,
                           w.CUMDRN, w.DRAIN,  w.TURFAC, w.WFTRAN};
    return allFinite(s.weather) && allFinite(s.soil.SW) && allFinite(s.soilN.NO3) &&
           allFinite(s.soilN.NH4) && allFinite(terms) && allFinite(w.RTLDEN);
}

void stopNonFinite(std::string_view key, std::string_view routine, int32_t day) {
    std::cout << " Routine: " << routine << "   Day: " << fortio::fmt("(I5.5)", day) << "\n";
    // ERRSTP does not return, so the routine and day are printed before it.
    ERRSTP(key, ioerr::kNonFinite, " ", 0);
}

std::pair<std::string, int32_t> lastStageReached(const RUNDAT& r) {
    // Two-digit years: 50-99 are the 1900s, 00-49 the 2000s.
    const auto order = [](int32_t d) {
        // For example, 99365 stays 99365 while day 1 of 2000, held as 1, becomes 100001 and so
        // sorts after it.
        const int32_t yy = d / 1000 % 100;
        return (yy < 50 ? yy + 100 : yy) * 1000 + d % 1000;
    };
    size_t best = 13;
    for (size_t k = 0; k < r.STGDAT.size(); ++k) {
        const int32_t d = r.STGDAT[k];
        const std::string name = rtrim(r.STNAME[k]);
        if (d <= 0 || d >= 100000 || name.empty() || name == "End Sim" || name == "Harvest") continue;
        // With >=, counted stages of equal date go to the higher slot.
        if (order(d) >= order(r.STGDAT[best])) best = k;
    }
    return {rtrim(r.STNAME[best]), r.STGDAT[best]};
}

void closeSeasonFiles(fortio::Units& units, const SimState& s) {
    const char sumry = s.names.SUMRY;
    if (sumry == 'N') {
        for (int u : {OUTUNT::OPERAT, OUTUNT::SUMMRY, OUTUNT::SLOT13}) {
            // A restored season has RUNNO of at least 2, since RDTMP rejects a run number below 1
            // and the restore adds one, so it closes these files without deleting them.
            units.close(u, s.run.RUNNO == 1);
        }
    } else if (sumry == 'Y' || sumry == 'A') {
        for (int u : {OUTUNT::OPERAT, OUTUNT::SUMMRY, OUTUNT::SLOT13}) units.close(u);
    }
}

}  // namespace simframe
