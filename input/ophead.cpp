/*
 * Writes the head of the model's output files and the summary of soil and genetic inputs. RUNHDR
 * and soilGeneticsSummary build plain lists of lines from the state and write nothing themselves.
 * OPHEAD sends the header to the screen and to the switched-on files, then calls SOLGEN, which
 * appends the summary to the overview file. That order matters, because on the first run OPHEAD
 * empties the files. The run number decides between creating and appending, and the screen is used
 * only on the first run in mode I.
 */
#include "input/ophead.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "fortio/fortio.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/small.hpp"

namespace input {

namespace {

// Makes a field of exactly the given width, so the texts after it stay in their columns whatever
// the length of the name.
std::string fit(std::string_view text, size_t width) {
    std::string t(text.substr(0, std::min(width, text.size())));
    t.resize(width, ' ');
    return t;
}

// Trailing blanks are removed before justifying, because names may come padded and would otherwise
// not reach the right edge: "ABC  " in width 6 becomes three blanks and "ABC". Cutting first keeps
// the subtraction from going below zero.
std::string rightIn(std::string_view text, size_t width) {
    std::string t(text.substr(0, std::min(width, text.size())));
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return std::string(width - t.size(), ' ') + t;
}

// A label line: the label from column 2, ":" in column 17, the value from
// column 19.  A label that ends in its colon already puts it in column 17.
std::string label(std::string_view text) {
    // Both forms are 18 characters long, so values line up. "STARTING DATE  :" fills its 16
    // characters itself, while "MODEL" is padded to 15 and then gets its colon.
    if (!text.empty() && text.back() == ':') return " " + fit(text, 16) + " ";
    return " " + fit(text, 15) + ": ";
}

int32_t nint(float v) {
    return static_cast<int32_t>(std::lround(v));
}

// Splits a date of the form YYDDD: 85166 gives year 85 and day 166, shown as 15 June 1985. The
// century is always 1900, so the year part must be an offset from it.
std::string dateText(int32_t yyddd) {
    const int32_t year = yyddd / 1000, doy = yyddd % 1000;
    std::string month;
    int32_t day = 0;
    simframe::DOYMON(doy, year, month, day);
    return fit(month, 3) + " " + fortio::fmt("(I2)", day) + " " + fortio::fmt("(I4)", 1900 + year);
}

// A line with texts placed at 1-based columns.
std::string columns(std::initializer_list<std::pair<size_t, std::string_view>> fields) {
    // The line grows just far enough for each text, and a later text overwrites what it overlaps.
    // Columns must be 1 or more, since the unsigned subtraction would wrap at 0.
    std::string line;
    for (const auto& [col, text] : fields) {
        if (line.size() < col - 1 + text.size()) line.resize(col - 1 + text.size(), ' ');
        line.replace(col - 1, text.size(), text);
    }
    return line;
}

// One item of a genetic coefficient line: its label, the format of its
// value and the value's position in the cultivar record (1-based).
struct Coef {
    // The label carries its own leading blanks and colon, so the items of a line are simply
    // joined.
    const char* label;
    const char* format;
    size_t position;
};
// The first group that holds the crop is used. Each inner list becomes one printed line, in the
// order given here and not in the order of the record.
struct CoefGroup {
    const char* crops;  // two-letter codes one after the other
    std::vector<std::vector<Coef>> lines;
    bool emptyLine;  // an empty line follows the coefficient lines
};

// The table is built at the first call and kept until the program ends, so the returned reference
// stays valid.
const std::vector<CoefGroup>& coefGroups() {
    // The printed order differs from the record: positions 12, 14, 13, 15 and 11. Together with
    // the line below, positions 4 and 7 to 10 are not printed for these crops.
    static const std::vector<Coef> legume2 = {{"WTPSD  :", "(F5.3)", 12},
                                              {"  SDPDVR :", "(F5.2)", 14},
                                              {"  SDFDUR :", "(F5.2)", 13},
                                              {"  PODDUR :", "(F5.2)", 15},
                                              {"  XFRUIT  :", "(F5.2)", 11}};
    static const std::vector<Coef> legume1 = {{"CSDVAR :", "(F5.2)", 1},
                                              {"  PPSEN  :", "(F5.2)", 2},
                                              {"  EMG-FLW:", "(F5.2)", 3},
                                              {"  FLW-FSD:", "(F5.2)", 5},
                                              {"  FSD-PHM :", "(F5.2)", 6}};
    static const std::vector<CoefGroup> groups = [] {
        // A copy of the second legume line in which only SDPDVR gets one decimal instead of two.
        // The index 1 depends on the order of the items above.
        std::vector<Coef> tomato2 = legume2;
        tomato2[1].format = "(F5.1)";
        return std::vector<CoefGroup>{
            {"BNPNSBFAPECHPPVB", {legume1, legume2}, true},
            {"TMPR", {legume1, tomato2}, true},
            {"MZ",
             {{{"P1     :", "(F7.2)", 1}, {"  P2     :", "(F7.4)", 2}, {"  P5     :", "(F7.2)", 3}},
              {{"G2     :", "(F7.2)", 4},
               {"  G3     :", "(F7.3)", 5},
               {"  PHINT  :", "(F7.3)", 6}}},
             false},
            {"SG",
             {{{"P1     :", "(F5.1)", 1},
               {"  P2O    :", "(F5.2)", 2},
               {"  P2R    :", "(F6.2)", 3},
               {"  P5     :", "(F6.2)", 4}},
              {{"G1     :", "(F5.1)", 5},
               {"  G2     :", "(F5.2)", 6},
               {"  PHINT  :", "(F6.2)", 7}}},
             false},
            {"ML",
             {{{"P1     :", "(F6.2)", 1},
               {"  P2O    :", "(F6.3)", 2},
               {"  P2R    :", "(F6.2)", 3},
               {"  P5     :", "(F6.2)", 4}},
              {{"G1     :", "(F6.2)", 5},
               {"  G4     :", "(F6.2)", 6},
               {"  PHINT  :", "(F6.2)", 7}}},
             false},
            {"WHBA",
             {{{"P1V    :", "(F8.6)", 1}, {"  P1D    :", "(F8.6)", 2}, {"  P5     :", "(F8.2)", 3}},
              {{"G1     :", "(F8.3)", 4},
               {"  G2     :", "(F8.3)", 5},
               {"  G3     :", "(F8.3)", 6},
               {"  PHINT  :", "(F8.3)", 7}}},
             false},
            {"CS",
             {{{"DUB1   :", "(F6.1)", 1},
               {"  DUBR   :", "(F6.1)", 2},
               {"  DESP   :", "(F6.2)", 3},
               {"  PHCX   :", "(F6.2)", 4},
               {"  S#PE   :", "(F6.1)", 5}},
              {{"S#FX   :", "(F6.1)", 6},
               {"  S#PX   :", "(F6.1)", 7},
               {"  SWNX   :", "(F6.1)", 8},
               {"  L#IS   :", "(F6.2)", 9},
               {"  L#IP   :", "(F6.2)", 10}},
              {{"LALX   :", "(F6.0)", 11},
               {"  LAXA   :", "(F6.2)", 12},
               {"  LAL3   :", "(F6.0)", 13},
               {"  LAWS   :", "(F6.0)", 14},
               {"  LFLI   :", "(F6.0)", 15}}},
             false},
            {"PT",
             {{{"G2     :", "(F7.2)", 1}, {"  G3     :", "(F7.4)", 2}, {"  G4     :", "(F7.2)", 3}},
              {{"PD     :", "(F7.2)", 4},
               {"  P2     :", "(F7.3)", 5},
               {"  TC     :", "(F7.3)", 6}}},
             false},
            {"RI",
             {{{"P1     :", "(F6.1)", 1},
               {"  P2R    :", "(F6.1)", 2},
               {"  P5     :", "(F6.1)", 3},
               {"  P2O    :", "(F6.1)", 4}},
              {{"G1     :", "(F6.1)", 5},
               {"  G2     :", "(F6.4)", 6},
               {"  G3     :", "(F6.2)", 7},
               {"  G4     :", "(F6.2)", 8}}},
             false},
            {"SC",
             {{{"P1     :", "(F6.1)", 1}, {"  RATPOT :", "(F6.1)", 2}, {"  LFMAX  :", "(F6.1)", 3}},
              {{"G1     :", "(F6.1)", 4},
               {"  PI1    :", "(F6.1)", 5},
               {"  PI2    :", "(F6.1)", 6},
               {"  DTTPI  :", "(F6.1)", 7}}},
             false},
            {"SU",
             {{{"P1     :", "(F7.2)", 1}, {"  P2     :", "(F7.4)", 2}, {"  P5     :", "(F7.2)", 3}},
              {{"G2     :", "(F7.2)", 4},
               {"  G3     :", "(F7.3)", 5},
               {"  O1     :", "(F4.0)", 6}}},
             false},
            {"PI",
             {{{"P2     :", "(F6.1)", 1}, {"  P3     :", "(F6.1)", 2}, {"  P4     :", "(F6.0)", 3}},
              {{"G2     :", "(F6.1)", 4},
               {"  G3     :", "(F6.2)", 5},
               {"  PHINT  :", "(F6.1)", 6}}},
             false},
            {"TNTR",
             {{{"P1     :", "(F7.1)", 1},
               {" P3     :", "(F7.2)", 2},
               {" P4     :", "(F7.1)", 3},
               {" P5     :", "(F7.2)", 4}},
              {{"G3     :", "(F7.1)", 5},
               {" G4     :", "(F7.1)", 6},
               {" PHINT  :", "(F7.1)", 7},
               {" PCINT  :", "(F7.1)", 8},
               {" PCGRD  :", "(F7.1)", 9}}},
             false},
            {"CO",
             {{{"SCPB   :", "(F7.1)", 1}, {" RESPC  :", "(F7.3)", 2}, {" SQCON  :", "(F7.3)", 3}},
              {{"FCUT   :", "(F7.3)", 4}, {" FLAI   :", "(F7.2)", 5}, {" DDISQ  :", "(F7.1)", 6}}},
             false},
        };
    }();
    return groups;
}

// Compares at even offsets only, so a pair that straddles two codes does not match: in "TMPR" both
// TM and PR are found, but MP is not. A crop code that is not two characters long belongs to no
// group.
bool inGroup(std::string_view codes, std::string_view crop) {
    if (crop.size() != 2) return false;
    for (size_t i = 0; i + 1 < codes.size(); i += 2) {
        if (codes.substr(i, 2) == crop) return true;
    }
    return false;
}

}  // namespace

// Pairs each file name with the switch that controls it and the title it gets on the first run.
// The balance summaries have fixed names but share the switch of their detailed file. The
// floodwater file follows the nitrogen switch for crop RI and counts as switched off for other
// crops.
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

// The lines are collected once and reused for the screen and the files, so both show the same
// header. Their number varies with the options, because letters that no branch handles add no
// line.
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
    // A day part above 366 cannot be a real day and marks automatic planting: 85999 takes this
    // branch, while 85166 is printed as a date with population and row spacing.
    if (s.planting.PDATE % 1000 > 366) {
        h.push_back(label("PLANTING DATE  :") + "AUTOMATIC PLANTING");
    } else {
        h.push_back(label("PLANTING DATE  :") + dateText(s.planting.PDATE) +
                    "    PLANTS/m2 :" + fortio::fmt("(F5.1)", s.planting.PPOP) +
                    "     ROW SPACING :" + fortio::fmt("(F5.0)", s.planting.PLRS) + "cm ");
    }
    // The year of the weather data: characters 5-6 of the weather file name.
    int32_t wyear = s.YRSIM;
    // The length test keeps the substring in range. A name such as "ABCD8501.WTH" gives 85 and so
    // 1985; a short name or an unreadable pair falls back to YRSIM.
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
        // The depth shown is the lower bound of the last initial layer, or 0 when there are no
        // layers.
        const float depth = s.initial.layers.empty() ? 0.0f : s.initial.layers.back().ICBL;
        // The factor 10 turns centimetres of water into the millimetres of the label: 12.3 is
        // printed as 123.0.
        h.push_back(label("SOIL INITIAL C") + "DEPTH:" + fortio::fmt("(I3)", nint(depth)) +
                    "cm EXTR. H2O:" + fortio::fmt("(F5.1)", 10.0f * s.totals.AESW) +
                    "mm  NO3:" + fortio::fmt("(F5.1)", s.totals.TNO3) +
                    "kg/ha  NH4:" + fortio::fmt("(F5.1)", s.totals.TNH4) + "kg/ha");
        // Both irrigation texts are prepared before the switch; scheduled strategies use this one
        // with the totals kept in the state, automatic ones use the next.
        const std::string applied = label("IRRIGATION") + fortio::fmt("(I8)", nint(s.irrigAmount)) +
                                    " mm IN " + fortio::fmt("(I5)", s.irrigApplications) +
                                    " APPLICATIONS";
        // The depth is stored in centimetres and printed in metres, so 30 appears as 0.30.
        const std::string automatic =
            " IRRIGATION     : AUTOMATIC - PLANTING -> MATURITY [ SOIL DEPTH:" +
            fortio::fmt("(F5.2)", s.autoIrrig.IMDEP / 100.0f) + "m " +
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
        // Without a water balance both lines are still written, the second with an empty value, so
        // the block keeps its labels.
        h.push_back(label("WATER BALANCE") + "NOT SIMULATED ; NO H2O-STRESS");
        h.push_back(label("IRRIGATION"));
    }

    if (op.NITRO == 'Y') {
        // Fixation has three forms here, simulated (Y), unlimited (U) and none (N).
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
            // The number of applications is tied to the rounded total. Two events that sum to 0.4
            // kg are shown as 0 kg in 0 applications, while three events that sum to 90 are shown
            // as 90 in 3.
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
        // Written for any fertilizer letter as long as nitrogen is simulated. The count is the
        // length of the residue list, whatever amounts its entries have.
        h.push_back(label("RESIDUE/MANURE") +
                    "INITIAL : " + fortio::fmt("(I5)", nint(s.initial.ICRES)) + " kg/ha ;" +
                    fortio::fmt("(I8)", nint(s.residueAmount)) + " kg/ha IN " +
                    fortio::fmt("(I5)", static_cast<int32_t>(s.residue.size())) + " APPLICATIONS");
    } else {
        h.push_back(label("NITROGEN BAL.") + "NOT SIMULATED ; NO N-STRESS");
        h.push_back(label("N-FERTILIZER"));
        h.push_back(label("RESIDUE/MANURE"));
    }

    // Padding to 120 makes both halves exactly 60 characters, so the second substring is in range
    // even for an empty text. The 18 blanks put the second half under the first.
    const std::string env = fit(s.ENVLINE, 120);
    h.push_back(label("ENVIRONM. OPT. :") + env.substr(0, 60));
    h.push_back(std::string(18, ' ') + env.substr(60, 60));
    const auto& me = s.methods;
    // The chain starts from a std::string because adding a char to a string literal would move the
    // pointer instead of appending the letter.
    h.push_back(std::string(" SIMULATION OPT : WATER   :") + op.WATER + "  NITROGEN:" + op.NITRO +
                "  N-FIX:" + op.SYMBI + "  PESTS  :" + op.DISES + "  PHOTO  :" + me.PHOTO +
                "  ET :" + me.EVAPO);
    h.push_back(std::string(" MANAGEMENT OPT : PLANTING:") + mg.PLANT + "  IRRIG   :" + mg.IRRIG +
                "  FERT :" + mg.FERTI + "  RESIDUE:" + mg.RESID + "  HARVEST:" + mg.HARVS +
                "  WTH:" + me.WTHER);
    h.push_back("");
    return h;
}

// The soil table is left out when water is not simulated, while the cultivar part is produced in
// each case. The result starts with its title line, ready to be appended below a run header.
std::vector<std::string> soilGeneticsSummary(const ExpState& s) {
    using namespace simframe;  // the soil property names
    std::vector<std::string> g;
    g.push_back("*SUMMARY OF SOIL AND GENETIC INPUT PARAMETERS");
    g.push_back("");
    if (s.options.WATER != 'N') {
        const SoilTotals& t = s.totals;
        g.push_back(
            "    SOIL LOWER UPPER   SAT  EXTR  INIT   ROOT   BULK     pH    NO3    NH4    ORG");
        // The three heading lines share their columns with the numbers written below, so a changed
        // width in the layer lines must be matched here.
        g.push_back(columns({{4, "DEPTH LIMIT LIMIT    SW    SW    SW   DIST   DENS"}, {79, "C"}}));
        g.push_back(columns({{5, "cm"},
                             {10, "cm3/cm3"},
                             {21, "cm3/cm3"},
                             {32, "cm3/cm3"},
                             {48, "g/cm3"},
                             {62, "ugN/g  ugN/g"},
                             {79, "%"}}));
        g.push_back(std::string(80, '-'));
        // The smallest of the three counts is used so that no index passes the end of a list or
        // array. A negative layer count is raised to 0 first, since the cast would turn it into a
        // huge number.
        const size_t n = std::min({static_cast<size_t>(std::max(s.NLAYR, 0)), s.soil.layers.size(),
                                   static_cast<size_t>(kMaxLayers)});
        for (size_t l = 0; l < n; ++l) {
            const auto& p = s.soil.layers[l].props;
            // The initial conditions may have fewer layers than the soil; the missing ones show 0
            // for nitrate and ammonium.
            const bool ic = l < s.initial.layers.size();
            const float no3 = ic ? s.initial.layers[l].SNO3 : 0.0f;
            const float nh4 = ic ? s.initial.layers[l].SNH4 : 0.0f;
            // The upper edge is the bottom depth less the thickness: a layer 15 thick that ends at
            // 30 is printed as " 15- 30".
            std::string line = " " + fortio::fmt("(I3)", nint(s.LAYBOT[l] - s.LAYTHK[l])) + "-" +
                               fortio::fmt("(I3)", nint(s.LAYBOT[l]));
            // The order must follow the headings: lower limit, upper limit, saturation,
            // extractable and initial water, each with three decimals.
            for (float v : {p[SLLL], p[SDUL], p[SSAT], t.ESW[l], t.SW[l]}) {
                line += " " + fortio::fmt("(F5.3)", v);
            }
            // Continues under the headings for roots, bulk density, pH, nitrate, ammonium and
            // organic carbon.
            for (float v : {p[SRGF], p[SBDM], p[SLHW], no3, nh4, p[SLOC]}) {
                line += " " + fortio::fmt("(F6.2)", v);
            }
            g.push_back(line);
        }
        g.push_back("");
        // The totals stand under the five water columns and the two nitrogen columns. Their units
        // differ from those of the layer lines, which is why the line carries its own unit text.
        g.push_back(" TOT-" + fortio::fmt("(I3)", nint(t.DEPMAX)) +
                    fortio::fmt("(5F6.1)", t.TLL, t.TDUL, t.TSAT, t.TPESW, t.TSW) +
                    "  <--cm   -  kg/ha-->" + fortio::fmt("(2F7.1)", t.TNO3, t.TNH4) +
                    fortio::fmt("(I7)", nint(t.TOC)));
        const auto& so = s.soil;
        g.push_back(" SOIL ALBEDO    :" + fortio::fmt("(F5.2)", so.SALB) + std::string(7, ' ') +
                    "EVAPORATION LIMIT :" + fortio::fmt("(F5.2)", so.SLU1) + std::string(8, ' ') +
                    "MIN. FACTOR  :" + fortio::fmt("(F5.2)", so.SLNF));
        g.push_back(" RUNOFF CURVE # :" + fortio::fmt("(F5.2)", so.SLRO) + std::string(7, ' ') +
                    "DRAINAGE RATE     :" + fortio::fmt("(F5.2)", so.SLDR) + std::string(8, ' ') +
                    "FERT. FACTOR :" + fortio::fmt("(F5.2)", so.SLPF));
        g.push_back("");
    }
    // The number from the cultivar record is preferred; when it is empty, the one chosen in the
    // experiment is shown.
    const std::string& varno = s.cultivar.VARNO.empty() ? s.cultivars.INGENO : s.cultivar.VARNO;
    g.push_back(" " + fit(s.CROPD, 10) + " CULTIVAR :" + fit(varno, 6) + "-" +
                fit(s.cultivar.VRNAME, 16) + "   ECOTYPE :" + fit(s.cultivar.ECONO, 6) + "-" +
                fit(s.ECONAM, 16));
    const std::string& crop = s.cultivars.CR;
    for (const CoefGroup& group : coefGroups()) {
        // A crop that is in none of the groups gets the cultivar line but no coefficients.
        if (!inGroup(group.crops, crop)) continue;
        for (const auto& items : group.lines) {
            std::string line = " ";
            for (const Coef& c : items) {
                // A coefficient the record does not hold is missing.
                const float v =
                    c.position <= s.cultivar.coef.size() ? s.cultivar.coef[c.position - 1] : -99.0f;
                line += c.label + fortio::fmt(c.format, v);
            }
            g.push_back(line);
        }
        if (group.emptyLine) g.push_back("");
        break;
    }
    return g;
}

// Expects OPHEAD to have prepared the overview file in this run, because it only appends. The file
// receives the summary at each run, while the screen shows it on the first interactive run only.
void SOLGEN(Console& con, const ExpState& s) {
    const auto summary = soilGeneticsSummary(s);
    if (s.RNMODE == 'I' && s.RUNNO <= 1) {
        // The wait comes before the screen is cleared, so the run header that OPHEAD has just
        // shown can be read first.
        con.out() << "Please press < ENTER > key to continue " << std::flush;
        con.pause();
        simframe::CLRSCR(con.out());
        for (const auto& line : summary) con.out() << line << "\n";
    }
    const std::string& name = s.outputFiles[kOutOverview];
    if (s.outputs.OVVEW != 'Y' || name.empty()) return;
    std::ofstream out(name, std::ios::app);
    if (!out) simframe::ERRSTP("SOLGEN", simframe::ioerr::kOpen, name, 0);
    for (const auto& line : summary) out << line << "\n";
    // The stream is closed before it is tested, since buffered text may reach the disk only then
    // and a failure would otherwise go unnoticed.
    out.close();
    if (!out) simframe::ERRSTP("SOLGEN", simframe::ioerr::kWrite, name, 0);
}

// Run numbers of 1 or less count as the first run. The header is built before a file is opened,
// and the same lines go to each of them.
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
        // The first run empties what an earlier session left; later runs add their header below
        // the results already there.
        std::ofstream out(f.name, firstRun ? std::ios::trunc : std::ios::app);
        if (!out) simframe::ERRSTP("OPHEAD", simframe::ioerr::kOpen, f.name, 0);
        if (keep) {
            // The title appears once at the top of a file, the run header once for each run.
            if (firstRun) out << "\n" << f.title << "\n";
            for (const auto& line : header) out << line << "\n";
        }
        out.close();
        if (!out) simframe::ERRSTP("OPHEAD", simframe::ioerr::kWrite, f.name, 0);
        // Reached only on the first run, because later runs have already skipped switched-off
        // files. The file is closed by now, so an old result file with this name disappears
        // instead of being taken for output of this session.
        if (!keep) std::filesystem::remove(f.name);
    }
    // Must follow the loop: on the first run the loop truncates the overview file and would wipe a
    // summary written earlier.
    SOLGEN(con, s);
    // Holds the soil and genetics screen until the user answers, before later output can push it
    // away.
    if (s.RNMODE == 'I' && firstRun) {
        con.out() << "Please press < ENTER > key to continue " << std::flush;
        con.pause();
    }
}

}  // namespace input
