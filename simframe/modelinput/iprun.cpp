/*
 * Fills the simulation state for one season from the model input file. IPRUN reads the whole file
 * into a fresh ModelInput and spreads it over the state; for later seasons MRUN then moves the
 * dates just read. The irrigation schedules, harvest percentages and crop number are derived after
 * that, so they rest on the moved dates and final settings. State that the file does not supply,
 * such as the run mode and run number, has to be in place before the call.
 */
#include "simframe/modelinput/iprun.hpp"

#include <cstdlib>

#include "dos/dos.hpp"
#include "fortio/fortio.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/soil/irrig.hpp"
#include "simframe/core/small.hpp"

namespace simframe {
namespace {

// The number standing in characters [from, from+width) of a code such as
// "IR001"; the reader has checked that these characters convert.
int32_t codeNumber(std::string_view code, size_t from, size_t width) {
    // Padding lets a code shorter than the wanted characters be cut without going out of range.
    // From "IR001", from 2 and width 3 pick "001", which gives 1.
    const std::string padded = fortio::padTo(code, from + width);
    return fortio::parseInt(padded.substr(from, width)).value_or(0);
}

// A date moved into season `season`: the year goes up by season - 1 and the
// day of year is kept.
int32_t seasonDate(int32_t date, int32_t season) {
    // Year 85, day 120 in season 3 becomes 87120. Because the day number is kept, day 60 is 1
    // March in an ordinary year and 29 February in a leap year.
    int32_t year, doy;
    YDSPLT(date, year, doy);
    return (year + season - 1) * 1000 + doy;
}

// Writes only the layers present in the input, so the caller clears s.initial and s.soil first;
// otherwise deeper layers of an earlier profile would stay behind.
void copyLayers(const ModelInput& mi, SimState& s) {
    // Initial conditions by layer.
    INITIC& ic = s.initial;
    ic.NICLAY = static_cast<int32_t>(mi.initial.layers.size());
    for (size_t l = 0; l < mi.initial.layers.size(); ++l) {
        ic.ICBL[l] = mi.initial.layers[l].ICBL;
        ic.SH2O[l] = mi.initial.layers[l].SH2O;
        ic.SNH4[l] = mi.initial.layers[l].SNH4;
        ic.SNO3[l] = mi.initial.layers[l].SNO3;
    }
    // The soil profile; thickness from the layer depths.
    SOILPR& sp = s.soil;
    sp.NLAYR = static_cast<int32_t>(mi.soil.layers.size());
    for (size_t l = 0; l < mi.soil.layers.size(); ++l) {
        const MiSoilLayer& m = mi.soil.layers[l];
        sp.LAYBOT[l] = m.SLB;
        // SLB is the depth of a layer's bottom, so bottoms at 5, 15 and 30 give thicknesses of 5,
        // 10 and 15.
        sp.LAYTHK[l] = l == 0 ? m.SLB : m.SLB - mi.soil.layers[l - 1].SLB;
        // The order of these pointers must match the order of the values in MiSoilLayer::props,
        // since they are paired by index alone.
        LayerArray* props[15] = {&sp.LL,   &sp.DUL,  &sp.SAT,  &sp.RTGRF, &sp.SSKS,
                                 &sp.SBDM, &sp.SLOC, &sp.SLCL, &sp.SLSI,  &sp.SLCF,
                                 &sp.SLNI, &sp.SLHW, &sp.SLHB, &sp.SCEC,  &sp.SLX1};
        for (size_t p = 0; p < 15; ++p) (*props[p])[l] = m.props[p];
        sp.second[l] = m.second;
    }
    sp.DEPMAX = sp.NLAYR > 0 ? sp.LAYBOT[static_cast<size_t>(sp.NLAYR - 1)] : 0.0f;
}

}  // namespace

// Any output name other than "OVERVIEW" becomes the stem of every file name: with output
// "RUN00001" and experiment file "ABCD7801.PNX", each name is "RUN00001.PN" followed by the letter
// of its kind. A shorter stem is padded to 8 characters, which keeps the point in the same column.
std::array<std::string, kOutputKinds> outputNames(std::string_view output, std::string_view filex) {
    std::array<std::string, kOutputKinds> names;
    const std::string out = rtrim(output);
    for (int k = 0; k < kOutputKinds; ++k) {
        if (out == "OVERVIEW") {
            names[k] = kOutputFixedNames[k];
        } else {
            // The crop code of the experiment file's extension: the two
            // characters after its point.
            const size_t dot = filex.find('.');
            const std::string crop =
                dot == std::string_view::npos ? "  " : fortio::padTo(filex.substr(dot + 1), 2);
            names[k] = fortio::padTo(out, 8) + "." + crop + kOutputLetters[k];
        }
    }
    return names;
}

// Can be called once per season on the same state. Each call starts again from the dates in the
// file, so the shift for a season is counted from the first season and does not build up.
void IPRUN(fortio::Units& units, std::string_view fileName, int32_t season, SimState& s,
           const IprunOptions& options) {
    const int lun = kModelInputUnit;
    units.rewind(lun);
    ModelInput mi;
    readModelInput(units, lun, fileName, options.errorKey, mi);

    // Identification and files.
    s.ids.CHANGED = mi.header.changed;
    s.ids.MODEL = mi.files.model.substr(0, 8);
    FNAMES& fn = s.names;
    fn.FILEX = mi.files.filex.name;
    fn.FILEA = mi.files.filea.name;
    fn.FILET = mi.files.filet.name;
    fn.species = {mi.files.species.name, mi.files.species.path};
    fn.ecotype = {mi.files.ecotype.name, mi.files.ecotype.path};
    fn.cultivar = {mi.files.cultivar.name, mi.files.cultivar.path};
    fn.pests = {mi.files.pests.name, mi.files.pests.path};
    fn.soils = {mi.files.soils.name, mi.files.soils.path};
    fn.weather = {mi.files.weather.name, mi.files.weather.path};
    fn.OUTPUT = mi.files.output;
    fn.outputs = outputNames(mi.files.output, mi.files.filex.name);

    // Simulation controls.
    s.run.NYERS = mi.general.NYERS;
    s.run.SDATE = mi.general.SDATE;
    s.run.RSEED = mi.general.RSEED;
    s.ids.NREPS = mi.general.NREPS;
    s.ids.START = mi.general.START;
    s.ids.SNAME = mi.general.SNAME;
    s.ids.modelOption = mi.general.modelOption;
    const MiOptions& o = mi.options;
    fn.WATER = o.WATER, fn.NITRO = o.NITRO, fn.SYMBI = o.SYMBI, fn.PHOSP = o.PHOSP;
    fn.POTAS = o.POTAS, fn.DISES = o.DISES, fn.CHEM = o.CHEM, fn.TILL = o.TILL;
    const MiMethods& m = mi.methods;
    fn.WTHER = m.WTHER, fn.INCON = m.INCON, fn.LIGHT = m.LIGHT, fn.EVAPO = m.EVAPO;
    fn.INFIL = m.INFIL, fn.PHOTO = m.PHOTO, fn.HYDRO = m.HYDRO, fn.NSWIT = m.NSWIT;
    fn.SOMDY = m.SOMDY;
    // The methods record is the file's 17th line.
    constexpr int32_t kMethodsLine = 17;
    if (fn.EVAPO == 'Z' && fn.PHOTO != 'L') {
        fieldError(options.errorKey, ioerr::kPair, fileName, kMethodsLine, "EVAPO PHOTO",
                   std::string{fn.EVAPO, ' ', fn.PHOTO});
    }
    // RNMODE is not read from the file; it must already be in s.names when this check runs.
    if (fn.INCON == 'S' && fn.RNMODE != 'Q' && fn.RNMODE != 'F') {
        fieldError(options.errorKey, ioerr::kPair, fileName, kMethodsLine, "INCON",
                   std::string("S, run mode ") + fn.RNMODE);
    }
    const MiManagement& g = mi.management;
    fn.PLANT = g.PLANT, fn.IRRIG = g.IRRIG, fn.FERTI = g.FERTI, fn.RESID = g.RESID;
    fn.HARVS = g.HARVS;
    const MiOutputs& u = mi.outputs;
    fn.FNAME = u.FNAME, fn.OVVEW = u.OVVEW, fn.SUMRY = u.SUMRY, fn.FROPT = u.FROPT;
    fn.GROUT = u.GROUT, fn.CAOUT = u.CAOUT, fn.WAOUT = u.WAOUT, fn.NIOUT = u.NIOUT;
    fn.MIOUT = u.MIOUT, fn.DIOUT = u.DIOUT, fn.LONG = u.LONG, fn.CHOUT = u.CHOUT;
    fn.OPOUT = u.OPOUT;

    // The last value is the number in characters 4-5 of NCODE, so "FE001" gives 1.
    s.autoMgmt = {mi.autoPlant, mi.autoIrrig, mi.autoNitro,
                  mi.autoResid, mi.autoHarv,  codeNumber(mi.autoNitro.NCODE, 3, 2)};

    s.ids.EXPNO = mi.experiment.expNo;
    s.ids.EXPER = mi.experiment.code;
    s.ids.EXPCRP = mi.experiment.crop;
    s.ids.ENAME = mi.experiment.name;
    s.run.TRTNO = mi.treatment.TRTNO;
    s.ids.ROTOPT = {mi.treatment.R, mi.treatment.O, mi.treatment.C};
    s.ids.TNAME = mi.treatment.TNAME;
    s.ids.CROP = mi.cultivars.CR;
    s.ids.INGENO = mi.cultivars.INGENO;
    s.ids.CNAME = mi.cultivars.CNAME;

    const MiField& f = mi.field;
    s.field = {f.ID_FIELD, f.WSTA, f.FLDT, f.FLST, f.SLTX,         f.ID_SOIL, f.FLSA,
               f.FLOB,     f.FLDD, f.FLDS, f.SLDP, f.XCRD,         f.YCRD,    f.ELEV,
               f.AREA,     f.SLEN, f.FLWR, f.SLAS, mi.initial.ICWD};

    const MiInitial& ic = mi.initial;
    // Clears the layers of the previous season before copyLayers fills in the new ones.
    s.initial = {};
    s.initial.PCR = ic.PCR;
    s.initial.ICDAT = ic.ICDAT;
    s.initial.ICRT = ic.ICRT, s.initial.ICND = ic.ICND, s.initial.ICRN = ic.ICRN;
    s.initial.ICRE = ic.ICRE, s.initial.ICRES = ic.ICRES, s.initial.ICREN = ic.ICREN;
    s.initial.ICREP = ic.ICREP, s.initial.ICRIP = ic.ICRIP, s.initial.ICRID = ic.ICRID;

    const MiPlanting& p = mi.planting;
    s.run.PDATE = p.PDATE;
    PLANTG& pl = s.planting;
    // Keeps only the day of the year: 85127 gives 127. A negative value such as -99 passes through
    // unchanged.
    pl.EDOY = p.EDATE % 1000;
    pl.PPOP = p.PPOP, pl.PPOE = p.PPOE, pl.PLME = p.PLME, pl.PLDS = p.PLDS;
    pl.PLRS = p.PLRS, pl.PLRD = p.PLRD, pl.PLDP = p.PLDP, pl.PLWT = p.PLWT;
    pl.PAGE = p.PAGE, pl.PENV = p.PENV, pl.PLPH = p.PLPH, pl.SPRL = p.SPRL;
    pl.ROWSPC = p.PLRS / 100.0f;
    // The spacing within the row follows from row spacing and plant density: PLRS 50 and PPOE 8
    // give a ROWSPC of 0.5 and a PLTSPC of 1 / (0.5 * 8) = 0.25. A density or row spacing that is
    // not positive gives 0 instead of a division by zero.
    pl.PLTSPC = (pl.ROWSPC > 0 && p.PPOE > 0) ? 1.0f / (pl.ROWSPC * p.PPOE) : 0.0f;

    EVENTS& ev = s.events;
    // The lists below are appended to, and the schedules count up from their initial state, so
    // last season's events must go first.
    ev = {};
    ev.irrigSettings = mi.irrigSettings;
    for (const auto& e : mi.irrigation) ev.irrigation.push_back({e, codeNumber(e.IROP, 2, 3)});
    for (const auto& e : mi.fertilizer) ev.fertilizer.push_back({e, codeNumber(e.FMCD, 2, 3)});
    ev.residue = mi.residue;
    for (auto& e : ev.residue) {
        // A residue code with another prefix keeps its characters 3-5 and gets "RE" in front:
        // "XX001" becomes "RE001". A blank code ends up as plain "RE" once trimmed.
        if (fortio::padTo(e.RCOD, 2) != "RE")
            e.RCOD = rtrim("RE" + fortio::padTo(e.RCOD, 5).substr(2));
    }
    ev.chemical = mi.chemical;
    ev.tillage = mi.tillage;
    ev.environment = mi.environment;
    // The stage number stands in characters 4-5, one further along than the operation and material
    // numbers above: "GS006" gives 6.
    for (const auto& e : mi.harvest) ev.harvest.push_back({e, codeNumber(e.HSTG, 3, 2)});

    const MiSoil& so = mi.soil;
    SOILPR& sp = s.soil;
    sp = {};
    sp.SLNO = so.id, sp.SLSOUR = so.source, sp.SLTXS = so.texture, sp.SLDEP = so.depth;
    sp.SLDESC = so.description, sp.SLSITE = so.site, sp.SLCTRY = so.country;
    sp.LAT = so.LAT, sp.LONG = so.LONG, sp.SLFAM = so.family, sp.SCOM = so.SCOM;
    sp.SALB = so.SALB, sp.SLU1 = so.SLU1, sp.SLDR = so.SLDR, sp.SLRO = so.SLRO;
    sp.SLNF = so.SLNF, sp.SLPF = so.SLPF;
    sp.SMHB = so.SMHB, sp.SMPX = so.SMPX, sp.SMKE = so.SMKE;
    copyLayers(mi, s);

    // For crop code "FA" the cultivar fields are not written and keep what the state held before.
    if (s.ids.CROP != "FA") {
        s.ids.VARNO = mi.cultivar.VARNO;
        s.ids.VRNAME = mi.cultivar.VRNAME;
        s.ids.ECONO = mi.cultivar.ECONO;
        s.cultivar.coef = mi.cultivar.coef;
    }

    // Must come after all dates and the weather file name are filled in, and before the schedules
    // are built, because those copy the irrigation dates.
    if (season > 1) MRUN(season, s);

    // Reported irrigation settings replace those of automatic irrigation.
    if (options.reportedSettingsMethods.find(fn.IRRIG) != std::string_view::npos) {
        MiAutoIrrig& a = s.autoMgmt.irrig;
        if (ev.irrigSettings.EFIR > 0) a.IREFF = ev.irrigSettings.EFIR;
        if (ev.irrigSettings.ITHR > 0) a.ITHRL = ev.irrigSettings.ITHR;
        if (ev.irrigSettings.IDEP > 0) a.IMDEP = ev.irrigSettings.IDEP;
        if (ev.irrigSettings.IAMT > 0) a.IRAMT = ev.irrigSettings.IAMT;
    }

    // The irrigation schedules: amounts (operations up to 5) and operation 7.
    for (const auto& e : ev.irrigation) {
        // Operations above kLastWaterOperation other than 7 go into neither schedule, though they
        // stay in ev.irrigation. Only the main schedule adds to a total.
        IrrSchedule* sch = e.IROPN == 7 ? &ev.schedule7
                                        : (e.IROPN <= kLastWaterOperation ? &ev.schedule : nullptr);
        if (!sch) continue;
        sch->IDATE[static_cast<size_t>(sch->count)] = e.IDATE;
        sch->IRVAL[static_cast<size_t>(sch->count)] = e.IRVAL;
        ++sch->count;
        if (sch == &ev.schedule) sch->total += e.IRVAL;
    }

    // Only the first harvest entry supplies the percentages; without any entry they come from the
    // automatic harvest settings.
    if (ev.harvest.empty()) {
        ev.HPC = s.autoMgmt.harv.HPCNP;
        ev.HBPC = s.autoMgmt.harv.HPCNR;
    } else {
        ev.HPC = ev.harvest[0].HPC;
        ev.HBPC = ev.harvest[0].HBPC;
    }

    // An unknown crop code gets number 0 and no name, so that nothing from an earlier crop
    // remains.
    if (!cropNumber(s.ids.CROP, s.ids.CROPNO, s.ids.CRPNAM)) {
        s.ids.CROPNO = 0;
        s.ids.CRPNAM.clear();
    }
}

// Expects the dates of the first season, as IPRUN has just read them. A second call on the same
// state would move them again, by another season - 1 years, and raise the run number once more.
void MRUN(int32_t season, SimState& s) {
    ++s.run.RUNNO;
    FNAMES& fn = s.names;

    // A weather file of one year (characters 7-8 "01") gives way to the file
    // of the season's year (characters 5-6).
    if (fn.WTHER == 'M' || fn.WTHER == 'G') {
        // Padding to 12 characters makes the cuts and the replacement below valid for short names
        // as well.
        std::string name = fortio::padTo(fn.weather.name, 12);
        const auto count = fortio::parseInt(name.substr(6, 2));
        const auto year = fortio::parseInt(name.substr(4, 2));
        if (count && *count == 1 && year) {
            // For "ABCD7801.WTH" in season 3, 78 becomes 80 and the name "ABCD8001.WTH". The
            // remainder carries 99 over to 00, and the two-digit format keeps a leading zero, as
            // in "05".
            const int32_t y = (*year + season - 1) % 100;
            name.replace(4, 2, fortio::fmt("(I2.2)", y));
            fn.weather.name = rtrim(name);
            // The path is padded with blanks and is joined to the name as it stands, so it has to
            // end in its own separator. A blank path leaves the bare file name.
            const std::string dir = fn.weather.path.substr(0, fn.weather.path.find(' '));
            const std::string full = dir.empty() ? fn.weather.name : dir + fn.weather.name;
            if (!dos::fileExists(full)) ERRSTP("MRUN", 1, fn.weather.name, 0);
        }
    }

    s.run.SDATE = seasonDate(s.run.SDATE, season);
    s.run.PDATE = seasonDate(s.run.PDATE, season);
    s.initial.ICDAT = seasonDate(s.initial.ICDAT, season);
    EVENTS& ev = s.events;
    // Under method 'D' the entries keep the values read from the file; the same holds for
    // fertilizer, residue and harvest below.
    if (fn.IRRIG != 'D')
        for (auto& e : ev.irrigation) e.IDATE = seasonDate(e.IDATE, season);
    if (fn.FERTI != 'D')
        for (auto& e : ev.fertilizer) e.FDATE = seasonDate(e.FDATE, season);
    if (fn.RESID != 'D')
        for (auto& e : ev.residue) e.RDATE = seasonDate(e.RDATE, season);
    if (fn.HARVS != 'D')
        for (auto& e : ev.harvest) e.HDATE = seasonDate(e.HDATE, season);
    // Tillage and chemical entries are tested against 'N' instead, so they move under every other
    // letter.
    if (fn.TILL != 'N')
        for (auto& e : ev.tillage) e.TDATE = seasonDate(e.TDATE, season);
    if (fn.CHEM != 'N')
        for (auto& e : ev.chemical) e.CDATE = seasonDate(e.CDATE, season);
    // Environment modifications apply from their dates in every season.
    for (auto& e : ev.environment) e.ODATE = seasonDate(e.ODATE, season);

    // The automatic windows.  A bare day of year (below 1000) is left bare:
    // the planting window places it in the year of the day being simulated,
    // so it falls in every season.  Moving it as a date would put it in year
    // season - 1 and nothing would be planted after the first season.
    MiAutoPlant& ap = s.autoMgmt.plant;
    MiAutoHarv& ah = s.autoMgmt.harv;
    // In season 3 a PLAST of 85150 becomes 87150, while a bare 150 stays 150.
    for (int32_t* d : {&ah.HLAST, &ap.PFIRST, &ap.PLAST}) {
        if (*d >= 1000) *d = seasonDate(*d, season);
    }
}

}  // namespace simframe
