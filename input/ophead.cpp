#include "input/ophead.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "fortio/fortio.hpp"
#include "simframe/dates.hpp"
#include "simframe/errstp.hpp"
#include "simframe/small.hpp"

namespace input {

namespace {

std::string fit(std::string_view text, size_t width) {
    std::string t(text.substr(0, std::min(width, text.size())));
    t.resize(width, ' ');
    return t;
}

std::string rightIn(std::string_view text, size_t width) {
    std::string t(text.substr(0, std::min(width, text.size())));
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return std::string(width - t.size(), ' ') + t;
}

// A label line: the label from column 2, ":" in column 17, the value from
// column 19.  A label that ends in its colon already puts it in column 17.
std::string label(std::string_view text) {
    if (!text.empty() && text.back() == ':') return " " + fit(text, 16) + " ";
    return " " + fit(text, 15) + ": ";
}

int32_t nint(float v) {
    return static_cast<int32_t>(std::lround(v));
}

std::string dateText(int32_t yyddd) {
    const int32_t year = yyddd / 1000, doy = yyddd % 1000;
    std::string month;
    int32_t day = 0;
    simframe::DOYMON(doy, year, month, day);
    return fit(month, 3) + " " + fortio::fmt("(I2)", day) + " " + fortio::fmt("(I4)", 1900 + year);
}

}  // namespace

std::vector<HeadedFile> headedFiles(const ExpState& s) {
    const auto& o = s.outputs;
    const auto& f = s.outputFiles;
    return {
        {f[kOutOverview], o.OVVEW, "*SIMULATION OVERVIEW FILE"},
        {f[kOutGrowth], o.GROUT, "*GROWTH ASPECTS OUTPUT FILE"},
        {f[kOutWater], o.WAOUT, "*WATER BALANCE OUTPUT FILE"},
        {"WBAL.OUT", o.WAOUT, "*WATER BALANCE SUMMARY FILE"},
        {f[kOutNitrogen], o.NIOUT, "*NITROGEN BALANCE OUTPUT FILE"},
        {"NBAL.OUT", o.NIOUT, "*NITROGEN BALANCE SUMMARY FILE"},
        {f[kOutFlood], s.cultivars.CR == "RI" ? o.NIOUT : 'N', "*FLOODWATER NITROGEN OUTPUT FILE"},
        {f[kOutCarbon], o.CAOUT, "*CARBON BALANCE OUTPUT FILE"},
        {f[kOutPest], o.DIOUT, "*PEST ASPECTS OUTPUT FILE"},
        {f[kOutPhosphorus], o.MIOUT, "*PHOSPHOROUS ASPECTS OUTPUT FILE"},
        {f[kOutChemical], o.CHOUT, "*CHEMICAL BALANCE OUTPUT FILE"},
        {f[kOutOperations], o.OPOUT, "*OPERATIONS OUTPUT FILE"},
    };
}

std::vector<std::string> RUNHDR(const ExpState& s) {
    std::vector<std::string> h;
    const std::string& tname = s.treatment.TNAME;
    h.push_back("");
    h.push_back("*RUN " + fortio::fmt("(I3)", s.RUNNO) + std::string(8, ' ') + ": " +
                fit(tname, 25));
    h.push_back(label("MODEL") + fit(s.MODEL, 8) + " - " + fit(s.CROPD, 10));
    h.push_back(label("EXPERIMENT") + fit(s.EXPER, 8) + " " + fit(s.cultivars.CR, 2) +
                std::string(4, ' ') + fit(s.ENAME, 47));
    h.push_back(" TREATMENT" + fortio::fmt("(I3)", s.TRTNO) + "   : " + fit(tname, 25));
    h.push_back("");
    h.push_back(label("CROP") + fit(s.CROPD, 10) + std::string(5, ' ') +
                "CULTIVAR :" + rightIn(s.cultivar.VRNAME, 17) + " - " + rightIn(s.ECONAM, 17));
    h.push_back(label("STARTING DATE  :") + dateText(s.general.SDATE));
    if (s.planting.PDATE % 1000 > 366) {
        h.push_back(label("PLANTING DATE  :") + "AUTOMATIC PLANTING");
    } else {
        h.push_back(label("PLANTING DATE  :") + dateText(s.planting.PDATE) +
                    "    PLANTS/m2 :" + fortio::fmt("(F5.1)", s.planting.PPOP) +
                    "     ROW SPACING :" + fortio::fmt("(F5.0)", s.planting.PLRS) + "cm ");
    }
    // The year of the weather data: characters 5-6 of the weather file name.
    int32_t wyear = s.YRSIM;
    if (s.weatherFile.name.size() >= 6) {
        wyear = fortio::parseInt(s.weatherFile.name.substr(4, 2)).value_or(s.YRSIM);
    }
    h.push_back(label("WEATHER") + fit(s.field.WSTA, 4) + "   " +
                fortio::fmt("(I4)", 1900 + wyear));
    h.push_back(label("SOIL") + fit(s.soil.id, 10) + "     TEXTURE : " + fit(s.soil.texture, 5) +
                " - " + fit(s.soil.description, 25));

    const auto& op = s.options;
    const auto& mg = s.management;
    if (op.WATER != 'N') {
        const float depth = s.initial.layers.empty() ? 0.0f : s.initial.layers.back().ICBL;
        h.push_back(label("SOIL INITIAL C") + "DEPTH:" + fortio::fmt("(I3)", nint(depth)) +
                    "cm EXTR. H2O:" + fortio::fmt("(F5.1)", 10.0f * s.totals.AESW) +
                    "mm  NO3:" + fortio::fmt("(F5.1)", s.totals.TNO3) +
                    "kg/ha  NH4:" + fortio::fmt("(F5.1)", s.totals.TNH4) + "kg/ha");
        const std::string applied = label("IRRIGATION") + fortio::fmt("(I8)", nint(s.irrigAmount)) +
                                    " mm IN " + fortio::fmt("(I5)", s.irrigApplications) +
                                    " APPLICATIONS";
        const std::string automatic =
            " IRRIGATION     : AUTOMATIC - PLANTING -> MATURITY [ SOIL DEPTH:" +
            fortio::fmt("(F5.2)", s.autoIrrig.IMDEP) + "m " +
            fortio::fmt("(F3.0)", s.autoIrrig.ITHRL) + "%]";
        switch (mg.IRRIG) {
            case 'R':
                h.push_back(label("WATER BALANCE") + "IRRIGATE ON REPORTED DATE(S)");
                h.push_back(applied);
                break;
            case 'D':
                h.push_back(label("WATER BALANCE") + "IRRIGATE ON REPORTED DAP");
                h.push_back(applied);
                break;
            case 'A':
                h.push_back(label("WATER BALANCE") + "AUTOMATIC IRRIGATION - REFILL PROFILE");
                h.push_back(automatic);
                break;
            case 'F':
                h.push_back(label("WATER BALANCE") + "AUTOMATIC IRRIGATION - FIXED AMOUNT");
                h.push_back(automatic);
                break;
            case 'N':
                h.push_back(label("WATER BALANCE") + "RAINFED");
                h.push_back(label("IRRIGATION") + "NOT IRRIGATED");
                break;
            default:
                break;
        }
    } else {
        h.push_back(label("WATER BALANCE") + "NOT SIMULATED ; NO H2O-STRESS");
        h.push_back(label("IRRIGATION"));
    }

    if (op.NITRO == 'Y') {
        if (op.SYMBI == 'Y') {
            h.push_back(label("NITROGEN BAL.") +
                        "SOIL-N, N-UPTAKE & DYNAMIC N-FIXATION SIMULATION");
        } else if (op.SYMBI == 'U') {
            h.push_back(label("NITROGEN BAL.") +
                        "SOIL-N, N-UPTAKE & UNLIMITED N-FIXATION SIMULATION");
        } else if (op.SYMBI == 'N') {
            h.push_back(label("NITROGEN BAL.") + "SOIL-N & N-UPTAKE SIMULATION; NO N-FIXATION");
        }
        if (mg.FERTI == 'R' || mg.FERTI == 'D') {
            const int32_t total = nint(s.fertNitrogen);
            const int32_t events =
                total == 0 && !s.fertilizer.empty() ? 0 : static_cast<int32_t>(s.fertilizer.size());
            h.push_back(label("N-FERTILIZER") + fortio::fmt("(I8)", total) + " kg/ha IN " +
                        fortio::fmt("(I5)", events) + " APPLICATIONS");
        } else if (mg.FERTI == 'A') {
            h.push_back(label("N-FERTILIZER") + "AUTO APPLICATIONS " +
                        fortio::fmt("(F5.0)", s.autoNitro.NAMNT) + " kg/ha AT " +
                        fortio::fmt("(F6.2)", s.autoNitro.NMDEP) + " cm AND" +
                        fortio::fmt("(F5.2)", s.autoNitro.NMTHR) + " % STRESS");
        } else if (mg.FERTI == 'N') {
            h.push_back(label("N-FERTILIZER") + "NO N-FERTILIZER APPLIED");
        }
        h.push_back(label("RESIDUE/MANURE") +
                    "INITIAL : " + fortio::fmt("(I5)", nint(s.initial.ICRES)) + " kg/ha ;" +
                    fortio::fmt("(I8)", nint(s.residueAmount)) + " kg/ha IN " +
                    fortio::fmt("(I5)", static_cast<int32_t>(s.residue.size())) + " APPLICATIONS");
    } else {
        h.push_back(label("NITROGEN BAL.") + "NOT SIMULATED ; NO N-STRESS");
        h.push_back(label("N-FERTILIZER"));
        h.push_back(label("RESIDUE/MANURE"));
    }

    const std::string env = fit(s.ENVLINE, 120);
    h.push_back(label("ENVIRONM. OPT. :") + env.substr(0, 60));
    h.push_back(std::string(18, ' ') + env.substr(60, 60));
    const auto& me = s.methods;
    h.push_back(std::string(" SIMULATION OPT : WATER   :") + op.WATER + "  NITROGEN:" + op.NITRO +
                "  N-FIX:" + op.SYMBI + "  PESTS  :" + op.DISES + "  PHOTO  :" + me.PHOTO +
                "  ET :" + me.EVAPO);
    h.push_back(std::string(" MANAGEMENT OPT : PLANTING:") + mg.PLANT + "  IRRIG   :" + mg.IRRIG +
                "  FERT :" + mg.FERTI + "  RESIDUE:" + mg.RESID + "  HARVEST:" + mg.HARVS +
                "  WTH:" + me.WTHER);
    h.push_back("");
    return h;
}

void OPHEAD(Console& con, const ExpState& s) {
    const bool firstRun = s.RUNNO <= 1;
    const auto header = RUNHDR(s);
    if (s.RNMODE == 'I' && firstRun) {
        simframe::CLRSCR(con.out());
        con.out() << "*SIMULATION OVERVIEW\n";
        for (const auto& line : header) con.out() << line << "\n";
    }
    for (const HeadedFile& f : headedFiles(s)) {
        if (f.name.empty()) continue;
        const bool keep = f.sw == 'Y';
        // Run 1 creates every file anew and removes the switched-off ones it
        // created; a later run heads only the switched-on files and leaves
        // the others as the earlier runs left them.
        if (!firstRun && !keep) continue;
        std::ofstream out(f.name, firstRun ? std::ios::trunc : std::ios::app);
        if (!out) simframe::ERRSTP("OPHEAD", simframe::ioerr::kOpen, f.name, 0);
        if (keep) {
            if (firstRun) out << "\n" << f.title << "\n";
            for (const auto& line : header) out << line << "\n";
        }
        out.close();
        if (!out) simframe::ERRSTP("OPHEAD", simframe::ioerr::kWrite, f.name, 0);
        if (!keep) std::filesystem::remove(f.name);
    }
    if (s.RNMODE == 'I' && firstRun) {
        con.out() << "Please press < ENTER > key to continue " << std::flush;
        con.pause();
    }
}

}  // namespace input
