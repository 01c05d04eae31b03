#include "grelmod/runcontrol.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iostream>
#include <type_traits>

#include "fortio/fortio.hpp"
#include "legume/crpday.hpp"
#include "legume/photo.hpp"
#include "legume/plinit.hpp"
#include "legume/speco.hpp"
#include "simframe/output/balances.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/finite.hpp"
#include "grelmod/plantday.hpp"
#include "grelmod/plantseason.hpp"
#include "simframe/modelinput/iprun.hpp"
#include "simframe/modelinput/runsteps.hpp"
#include "simframe/output/output.hpp"
#include "simframe/pests/pests.hpp"
#include "simframe/output/seasum.hpp"
#include "simframe/core/small.hpp"
#include "simframe/soil/soiln.hpp"
#include "simframe/soil/soiltemp.hpp"
#include "simframe/modelinput/tmpdat.hpp"
#include "simframe/soil/watbal.hpp"
#include "simframe/weather/weather.hpp"

namespace grelmod {

using namespace simframe;

namespace {

// The legume's windows: the planting date in stage slot 15, the harvest
// date in slot 16, HLAST as read.
const WindowRules kWindowRules{15, 16, false, kLegumeInvalidHarvestLines};

// What the plant leaves in the field at the season's end, with the harvested
// seed and by-product of the first harvest's percentages.
LegumeResidueInput residueInput(const SimState& s, const legume::PLSTAT& p) {
    LegumeResidueInput in{p.TOPSMS, p.SEEDMS, p.ROOTMS, p.NODMS, p.LEAFN, p.STEMN, p.SHELN, p.SEEDN,
                          p.ROOTN,  p.NODN,   p.MLSLF,  p.MLSST, p.MLSRT, p.MLSSH, p.MLSSD, p.MLSND,
                          p.NLSLF,  p.NLSST,  p.NLSRT,  p.NLSSH, p.NLSSD, p.NLSND, 0.0f,    0.0f};
    in.HS = p.SEEDMS * s.events.HPC / 100.0f;
    in.HB = (p.TOPSMS - p.SEEDMS) * s.events.HBPC / 100.0f;
    return in;
}

// True when the values the output records take from the simulation are all
// finite: the day's weather, the soil water, nitrogen and the water balance
// terms, and the plant's daily and season values.
bool finiteState(const State& st) {
    const SimState& s = st.sim;
    return finiteSoilAndWeather(s) && allFinite(plantDay(st.legume, s)) &&
           allFinite(plantSeason(st.legume));
}

}  // namespace

int run(const Args& args, fortio::Units& units, State& st, const Trace& trace) {
    // Before each routine, the guard looks at what the routine before it
    // left: a value that is not finite stops the run before any output
    // record can take it.
    std::string_view previous;
    const auto call = [&](std::string_view name) {
        if (!previous.empty() && !finiteState(st)) stopNonFinite("GRELMO", previous, st.sim.run.CURDAT);
        previous = name;
        if (trace) trace(name);
    };
    SimState& s = st.sim;
    legume::LegumeState& plant = st.legume;
    RUNDAT& r = s.run;
    FNAMES& fn = s.names;
    RUNCTL& rc = s.control;

    s.units = OUTUNT{};
    fn.RNMODE = args.runMode;
    r.RUNNO = args.runNo;
    r.NPHASE = 13;
    r.NOTYET = 100000;
    if (args.mode != 'I') ERRSTP("GRELMO", 1, args.fileName, 0);

    // The model input file must exist: a missing one is an open failure, and
    // nothing is created.
    if (units.open(kModelInputUnit, args.fileName, fortio::OpenStatus::Old) != fortio::kOk) {
        ERRSTP("GRELMO", ioerr::kOpen, args.fileName, 0);
    }
    rc.SEASON = 1;
    // What the overview's stage lines keep from day to day.
    OVWDAY overviewDay;
    r.NYERS = 0;

    while (true) {
        if (r.NYERS > 1) ++rc.SEASON;
        call("resetSeason");
        legume::resetSeason(plant);
        resetNitrogenSeason(s.nitroDay);
        call("IPRUN");
        IPRUN(units, args.fileName, rc.SEASON, s, IprunOptions{"IPRUN", "AF"});
        // Fewer than one season would never end the run.
        if (r.NYERS < 1) r.NYERS = 1;
        const bool fallow = s.ids.CROP == "FA";
        if (!fallow) {
            call("IPCROP");
            legume::IPCROP(units, s, plant);
            call("IPECO");
            legume::IPECO(units, s, plant);
        }
        readSeasonFiles(units, s, fallow, call);
        call("STGINI");
        legume::STGINI(s, plant);
        if (!fallow) {
            call("PLTINI");
            legume::PLTINI(s, plant);
            call("TISCMP");
            legume::TISCMP(s, plant);
        }
        if (!startSeasonDays(s, fallow)) ERRSTP("GRELMO", 2, " ", 0);

        // The days of the season.  Weather that ends before the harvest
        // ends the season on its last day (weatherEnded below).
        bool weatherEnded = false;
        do {
            const int32_t yesterday = r.CURDAT;
            nextDay(s);

            call("WEATHR");
            WEATHR(units, s, rc.SEASON, rc.DOY, r.CURDAT == r.SDATE ? nullptr : &weatherEnded);
            if (weatherEnded) {
                r.CURDAT = yesterday;
                break;
            }
            if (r.CURDAT == r.SDATE) {
                takeStationPlace(s);
                startSoil(units, s, HumusRatio::FromSoilNitrogen, call);
                if (fn.NITRO == 'Y' && fn.NIOUT == 'Y') {
                    call("WRNBAL start");
                    WRNBAL(units, s, NbalMode::Start, plantNBalance(plant));
                }
            }
            if (fn.WATER == 'Y') {
                call("STDAY");
                STDAY(s);
            }
            call("PGDAY");
            legume::PGDAY(s, plant);
            call("WATBAL");
            // The canopy the water balance sees: the plant's green leaf area
            // and the light it intercepts (both 0 before emergence and in
            // fallow).
            SoluteLayers solutes = soluteLayers(s);
            WATBAL(s, WaterCrop{plant.plant.GRNLAI, plant.plant.LTINT}, plant.plant.WFPHOT,
                   plant.plant.TURFAC, fn.NITRO == 'Y' ? &solutes : nullptr);
            if (fn.NITRO == 'Y') {
                call("SNSTEP");
                SNSTEP(units, s, plant.plant.NFACT, ResidueByDays::WholeAmount);
            }
            if (!fallow) {
                if (r.DAP == 0 && fn.PLANT == 'A') {
                    call("PLTWIN");
                    PLTWIN(units, s, rc.YEAR, std::cout, kWindowRules);
                }
                // Only a planted crop grows: a missed planting window leaves
                // PDATE at -99, which is not a day to start from.
                if (r.PDATE != kPlantingMissed && r.CURDAT >= r.PDATE) {
                    call("CRPDAY");
                    legume::CRPDAY(units, s, plant);
                }
            }
            call("HRVWIN");
            HRVWIN(units, s, st.harvestWindow, rc.ENDDAT, std::cout, kWindowRules);
            call("OPDAY");
            OPDAY(units, s, plantDay(plant, s));
            // The last step of the daily output: the overview's stage lines.
            OPVIEW(units, s, overviewDay, plantSeason(plant));
            if (fn.RNMODE == 'I' || fn.OVVEW == 'Y' || fn.SUMRY != 'N') {
                call("PHSUMD");
                const PhaseDay day{s.weather.TMAX,     s.weather.TMIN,     s.weather.RAIN,
                                   s.weather.DAYL,     s.weather.SRAD,     s.water.EP,
                                   plant.plant.TURFAC, plant.plant.WFPHOT, plant.plant.NFACT};
                PHSUMD(st.phsums, day, rc.ENDDAT, plant.plant.AGEFAC, r.CURDAT, r.SDATE, r.STGDAT,
                       s.ids.CROP);
            }
        } while (r.CURDAT > rc.ENDDAT);

        // The end of the season.
        if (fn.WATER == 'Y' && fn.WAOUT == 'Y') {
            call("WRWBAL");
            WRWBAL(units, s);
        }
        if (fn.NITRO == 'Y' && fn.NIOUT == 'Y') {
            call("WRNBAL end");
            WRNBAL(units, s, NbalMode::End, plantNBalance(plant));
        }
        if (weatherEnded) {
            // No harvest: the summary's harvest date is the missing value,
            // as are the dates of the stages not reached.
            const int32_t lastDay = r.CURDAT;
            r.CURDAT = -99;
            call("SEASUM");
            SEASUM(units, s, st.phsums, plantSeason(plant));
            const auto [stage, date] = lastStageReached(r);
            std::cout << " Crop: " << s.ids.CROP << "   Stage reached: " << stage << " ("
                      << fortio::fmt("(I5.5)", date % 100000)
                      << ")   Last day of the weather: " << fortio::fmt("(I5.5)", lastDay % 100000)
                      << "\n";
            ERRSTP("GRELMO", 3, fn.weather.name, s.weatherReader.LINWTH);
        }
        call("SEASUM");
        SEASUM(units, s, st.phsums, plantSeason(plant));
        if (fn.OPOUT == 'Y') {
            call("WROPS");
            WROPS(units, s);
        }
        if (fn.RNMODE == 'Q' || fn.RNMODE == 'F') {
            call("WRTMP");
            WRTMP(units, s, legumeResidue(residueInput(s, plant.plant)));
        }
        if (r.NYERS == rc.SEASON) break;
        units.rewind(kModelInputUnit);
        units.close(11);
    }

    units.close(kModelInputUnit);
    call("CLSOUT");
    CLSOUT(units, s);
    closeSeasonFiles(units, s);
    return 0;
}

}  // namespace grelmod
