#include "cereal/runcontrol.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "cereal/cgrowth.hpp"
#include "cereal/coutdy.hpp"
#include "cereal/croots.hpp"
#include "cereal/cnbal.hpp"
#include "cereal/csnday.hpp"
#include "cereal/cseasn.hpp"
#include "cereal/cwbal.hpp"
#include "cereal/iprunc.hpp"
#include "cereal/mlgrow.hpp"
#include "cereal/mzgrow.hpp"
#include "cereal/phenology.hpp"
#include "cereal/sggrow.hpp"
#include "cereal/species.hpp"
#include "cereal/wbgrow.hpp"
#include "cereal/windows.hpp"
#include "cereal/wrtmp.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/finite.hpp"
#include "simframe/core/small.hpp"
#include "simframe/output/balances.hpp"
#include "simframe/output/output.hpp"
#include "simframe/modelinput/runsteps.hpp"
#include "simframe/pests/pests.hpp"
#include "simframe/soil/soiln.hpp"
#include "simframe/soil/soiltemp.hpp"
#include "simframe/soil/somparam.hpp"
#include "simframe/soil/watbal.hpp"
#include "simframe/weather/weather.hpp"

namespace cereal {

using namespace simframe;

namespace {

// The stage names of each crop (10 characters; slots not listed are
// blank).  Every crop has "Start Sim" and "End Sim"; fallow only those.
struct StageName {
    int slot;
    const char* names[5];  // MZ WH BA SG ML
};
constexpr StageName kStageNames[] = {
    {1, {"End Juveni", "Term Spklt", "Max Prim", "End Juveni", "End Juveni"}},
    {2, {"Floral Ini", "End Veg", "End Veg", "Floral Ini", "Floral Ini"}},
    {3, {"75% Silkin", "End Ear Gr", "End Ear Gr", "End Lf Gro", "End Lf Gro"}},
    {4, {"Beg Gr Fil", "Beg Gr Fil", "Bg Gr Fill", "End Pan Gr", "Anthesis"}},
    {5, {"End Gr Fil", "End Gr Fil", "End Gr Fil", "End Mn Fil", "End Tlr Fl"}},
    {6, {"Maturity", "Maturity", "Maturity", "Maturity", "Maturity"}},
    {7, {"Sowing", "Sowing", "Sowing", "Sowing", "Sowing"}},
    {8, {"Germinate", "Germinate", "Germinate", "Germinate", "Germinate"}},
    {9, {"Emergence", "Emergence", "Emergence", "Emergence", "Emergence"}},
    {16, {"", "", "", "Anthesis", "End Pan Gr"}},
    {17, {"", "", "", "", "End Mn Fil"}},
    {20, {"Harvest", "Harvest", "Harvest", "Harvest", "Harvest"}},
};

// The column of a crop in the stage name table; -1 for fallow.
int cropColumn(std::string_view crop) {
    constexpr std::string_view kColumns[] = {"MZ", "WH", "BA", "SG", "ML"};
    for (int i = 0; i < 5; ++i) {
        if (crop == kColumns[i]) return i;
    }
    return -1;
}

std::string tenCharacters(std::string_view name) {
    std::string t(name);
    t.resize(10, ' ');
    return t;
}

// Nitrogen per plant in the seed at sowing, g N.
float seedNitrogen(std::string_view crop) {
    if (crop == "MZ") return 0.022f;
    if (crop == "WH" || crop == "BA") return 0.00054f;
    if (crop == "SG") return 0.00095f;
    if (crop == "ML") return 0.00065f;
    return 0.0f;
}

bool isCrop(std::string_view code) {
    for (size_t i = 0; i + 1 < kCerealCrops.size(); i += 2) {
        if (kCerealCrops.substr(i, 2) == code) return true;
    }
    return false;
}

// The operations file's plant values: seed planted (kg/ha, from the
// weight of a kernel with a fifth of the seeds not emerging), and the
// grain, tops and leaf masses at the season's end (g/m2).
PlantOps plantOps(const CerealState& c) {
    PlantOps p;
    p.SDMPLT = c.sum.SKERWT * c.set.PLTPOP / 0.8f * 10.0f;
    p.SEEDMS = c.sum.YIELD * 0.1f;
    p.TOPSMS = c.gro.ABVWT;
    p.LEAFMS = c.gro.LEAFWT * c.set.PLTPOP;
    return p;
}

// True when the values the output records take from the simulation are all
// finite: the framework's and the plant's (its development, masses, leaf
// area, nitrogen and stresses, and the season's summary values).
bool finiteState(const State& st) {
    const CerealState& c = st.crop;
    const CRPGRO& g = c.gro;
    const CRPNIT& n = c.nit;
    const CRPSUM& m = c.sum;
    const float plant[] = {c.phen.DECSTG, c.phen.DAYTT,  c.phen.CUMTT,    c.phen.STGTT,
                           c.phen.PHYLSM, g.LAI,         g.ABVWT,         g.LEAFWT,
                           g.STEMWT,      g.ROOTWT,      g.GRAINW,        g.EARWGT,
                           g.GRORT,       g.GRNM2,       g.GRNPLT,        g.EARM2,
                           g.LFNUM,       g.VEGWT,       n.VEGN,          n.ROOTN,
                           n.GRAINN,      n.NSTRS1,      c.stress.WSTRS1, c.stress.WSTRS2,
                           c.day.CUMNUP,  m.STOVN,       m.YIELD,         m.XLAI,
                           m.STOVWT,      m.GNP,         m.TOTNUP,        m.GNUP,
                           m.SKERWT,      m.KERWMG,      c.set.PLTPOP};
    return finiteSoilAndWeather(st.sim) && allFinite(plant);
}

}  // namespace

void seasonCut(fortio::Units& units, State& st, std::string_view fileName,
               const simframe::StepCall& call) {
    SimState& s = st.sim;
    RUNDAT& r = s.run;
    const FNAMES& fn = s.names;
    if (fn.WATER == 'Y' && fn.WAOUT == 'Y') {
        call("WRWBAL");
        WRWBAL(units, s);
    }
    if (fn.NITRO == 'Y' && fn.NIOUT == 'Y') {
        call("CNBAL end");
        CNBAL(units, st, NbalCall::End);
    }
    // No harvest: the summary's harvest date is the missing value, as are
    // the dates of the stages not reached.
    const int32_t lastDay = r.CURDAT;
    r.CURDAT = -99;
    call("CSEASN");
    CSEASN(units, st);
    r.CURDAT = lastDay;
    const auto [stage, date] = lastStageReached(r);
    std::cout << " Crop: " << s.ids.CROP << "   Stage reached: " << stage << " ("
              << fortio::fmt("(I5.5)", date % 100000) << ")";
    if (st.unreachable) {
        std::cout << "   Last day: " << fortio::fmt("(I5.5)", lastDay % 100000) << "\n"
                  << " Stage not reachable: " << st.unreachable->stage
                  << "   Coefficient: " << st.unreachable->coefficient << "\n";
        ERRSTP("SRV", 6, fileName, 0);
    }
    std::cout << "   Last day of the weather: " << fortio::fmt("(I5.5)", lastDay % 100000) << "\n";
    ERRSTP("SRV", 5, fn.weather.name, s.weatherReader.LINWTH);
}

void CRESET(State& st) {
    st.crop = CerealState{};
    for (int i = 1; i <= 8; ++i) {
        const auto x = static_cast<float>(i);
        st.crop.TFRAC[static_cast<size_t>(i - 1)] =
            0.931f + 0.114f * x - 0.0703f * x * x + 0.0053f * x * x * x;
    }
    resetNitrogenSeason(st.sim.nitroDay);
    // The plant values of the season state file: restored from it, or 0.
    st.sim.TMPPLT = {};
    st.harvestWindow = HRVWST{};
}

void RUNINI(State& st) {
    SimState& s = st.sim;
    CerealState& c = st.crop;
    RUNDAT& r = s.run;
    const std::string& crop = c.set.CROP;

    c.phen.STGNUM = 7;
    c.phen.DECSTG = 0.1f;
    for (size_t k = 0; k < static_cast<size_t>(kStageSlots); ++k) {
        r.STNAME[k] = std::string(10, ' ');
        r.STGDAT[k] = kNotReached;
    }
    if (const int column = cropColumn(crop); column >= 0) {
        for (const StageName& n : kStageNames) {
            r.STNAME[static_cast<size_t>(n.slot - 1)] = tenCharacters(n.names[column]);
        }
    }
    r.STNAME[13] = tenCharacters("Start Sim");
    r.STNAME[14] = tenCharacters("End Sim");
    r.STGDAT[13] = r.SDATE;

    s.control.ENDDAT = -99;
    r.HMTDAT = -99;  // the maturity date
    c.sum.ADATE = -99;

    if (crop == "WH" || crop == "BA") {
        c.cld.HI = 0.0f;
        CRPCOF& k = c.cof;
        k.P1V = k.P1V * 0.0054545f + 0.0003f;
        k.P1D = k.P1D * 0.002f;
        k.P5 = crop == "WH" ? k.P5 * 20.0f + 430.0f : k.P5 * 40.0f + 300.0f;
        if (k.G1 != 0.0f) k.G1 = k.G1 * 5.0f + 5.0f;
        if (k.G2 != 0.0f) k.G2 = k.G2 * 0.35f + 0.65f;
        if (k.G3 != 0.0f) k.G3 = k.G3 * 0.35f - 0.005f;
    }

    float tops = 0.0f, roots = 0.0f;
    if (crop == "MZ") {
        tops = 0.044f;
    } else if (crop == "WH" || crop == "BA") {
        tops = roots = 0.045f;
    } else if (crop == "SG" || crop == "ML") {
        tops = 0.05f;
    }
    c.nit.TOPNC = s.names.NITRO == 'Y' ? tops : 0.0f;
    c.nit.ROOTNC = roots;
    c.nit.PLANTN = (c.nit.VEGN + c.nit.ROOTN + c.nit.GRAINN + seedNitrogen(crop)) * c.set.PLTPOP;
}

int run(const Args& args, fortio::Units& units, State& st, const Trace& trace) {
    // Before each routine, the guard looks at what the routine before it
    // left: a value that is not finite stops the run before any output
    // record can take it.
    std::string_view previous;
    const auto call = [&](std::string_view name) {
        if (!previous.empty() && !finiteState(st)) stopNonFinite("SRV", previous, st.sim.run.CURDAT);
        previous = name;
        if (trace) trace(name);
    };
    SimState& s = st.sim;
    CerealState& c = st.crop;
    RUNDAT& r = s.run;
    FNAMES& fn = s.names;
    RUNCTL& rc = s.control;

    s.units = OUTUNT{};
    fn.RNMODE = args.runMode;
    r.RUNNO = args.runNo;
    if (args.mode != 'I') ERRSTP("SRV", 1, args.fileName, 0);

    // The model input file must exist: a missing one is an open failure,
    // and nothing is created.
    if (units.open(kModelInputUnit, args.fileName, fortio::OpenStatus::Old) != fortio::kOk) {
        ERRSTP("SRV", ioerr::kOpen, args.fileName, 0);
    }
    rc.SEASON = 1;
    r.NYERS = 0;

    while (true) {
        if (r.NYERS > 1) ++rc.SEASON;
        call("CRESET");
        CRESET(st);
        call("IPRUNC");
        IPRUNC(units, args.fileName, rc.SEASON, st);
        // Fewer than one season would never end the run.
        if (r.NYERS < 1) r.NYERS = 1;
        const std::string& crop = c.set.CROP;
        // A crop the model has no processes for would run without a plant
        // and write its outputs as if it were one.
        if (!isCrop(crop)) ERRSTP("SRV", 4, args.fileName, 0);
        const bool fallow = crop == "FA";
        // The growth of a plant divides by the plants per m2.
        if (!fallow && !(c.set.PLTPOP > 0.0f)) ERRSTP("SRV", 3, args.fileName, 0);
        if (!fallow) {
            call("IPSPEC");
            IPSPEC(units, fn.species.name, fn.species.path, crop, c.spe, c.phen);
        }
        readSeasonFiles(units, s, fallow, call);
        st.chemicals = static_cast<int32_t>(s.events.chemical.size());
        st.tillages = static_cast<int32_t>(s.events.tillage.size());
        call("RUNINI");
        RUNINI(st);
        if (!startSeasonDays(s, fallow)) ERRSTP("SRV", 2, " ", 0);

        // The days of the season.  A season whose weather ends before the
        // crop is harvested, or whose crop cannot reach a stage, ends on
        // its last day simulated (seasonCut below).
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
            // The cereal's mean temperature of the day is that of the
            // extremes; the soil temperature and the evapotranspiration
            // take it.
            s.weather.TMEAN = (s.weather.TMAX + s.weather.TMIN) * 0.5f;
            if (r.CURDAT == r.SDATE) {
                takeStationPlace(s);
                c.phen.SINLAT = std::sin(s.weather.LAT * 0.01745f);
                c.phen.COSLAT = std::cos(s.weather.LAT * 0.01745f);
                startSoil(units, s, HumusRatio::Ten, call);
                if (fn.NITRO == 'Y' && fn.NIOUT == 'Y') {
                    call("CNBAL start");
                    CNBAL(units, st, NbalCall::Start);
                }
            }
            if (fn.WATER == 'Y') {
                call("STDAY");
                STDAY(s);
            }
            const float cover = c.gro.LAI > 3.0f ? 1.0f : 1.0f - std::exp(-c.gro.LAI);
            call("CWBAL");
            CWBAL(s, c, cover);
            if (fn.WATER == 'Y' && c.gro.GRORT > 0.0f) {
                call("CROOTS");
                CROOTS(s, c, c.gro.GRORT);
            }
            if (fn.NITRO == 'Y') {
                call("CSNDAY");
                CSNDAY(units, st);
            }
            if (r.DAP == 0 && fn.PLANT == 'A') {
                call("PLWIND");
                PLWIND(units, st);
            }
            if ((r.CURDAT == r.PDATE || c.phen.STGNUM != 7) && !fallow) {
                call("DEVLOP");
                DEVLOP(units, st);
            }
            if (c.phen.STGNUM < 6) {
                if (crop == "MZ") {
                    call("MZGROW");
                    MZGROW(units, st);
                } else if (crop == "WH" || crop == "BA") {
                    call("WBGROW");
                    WBGROW(units, st);
                } else if (crop == "SG") {
                    call("SGGROW");
                    SGGROW(st);
                } else if (crop == "ML") {
                    call("MLGROW");
                    MLGROW(st);
                }
            }
            if (r.CURDAT == r.STGDAT[2]) {
                c.sum.anthesisN = c.nit.VEGN * c.set.PLTPOP;
                c.sum.anthesisBiomass = c.gro.ABVWT;
            }
            call("HVWIND");
            HVWIND(units, st);
            call("COUTDY");
            COUTDY(units, st);
            if (fn.RNMODE == 'I' || fn.OVVEW == 'Y' || fn.SUMRY != 'N') {
                call("PHSACC");
                PHSACC(c.phs, phaseDay(st));
            }
            c.phen.CUMTT += c.phen.DAYTT;
        } while (r.CURDAT > rc.ENDDAT && !st.unreachable);
        if (weatherEnded || st.unreachable) seasonCut(units, st, args.fileName, call);

        // The end of the season.
        if (fn.WATER == 'Y' && fn.WAOUT == 'Y') {
            call("WRWBAL");
            WRWBAL(units, s);
        }
        call("CSEASN");
        CSEASN(units, st);
        if (fn.NITRO == 'Y' && fn.NIOUT == 'Y') {
            call("CNBAL end");
            CNBAL(units, st, NbalCall::End);
        }
        // The operations of a sequence run are appended season by season;
        // other run modes leave the file as it is.
        if (fn.RNMODE == 'F') {
            call("WROPS");
            WROPS(units, s, plantOps(c));
        }
        if (fn.RNMODE == 'Q' || fn.RNMODE == 'F') {
            call("WRTMP");
            WRTMP(units, st);
        }
        if (r.NYERS == rc.SEASON) break;
        units.rewind(kModelInputUnit);
        units.close(kWeatherUnit);
    }

    units.close(kModelInputUnit);
    call("CLSOUT");
    CLSOUT(units, s);
    closeSeasonFiles(units, s);
    return 0;
}

}  // namespace cereal
