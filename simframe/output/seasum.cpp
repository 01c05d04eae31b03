/*
 * Builds and writes the season's reports: the overview's stage lines while the crop grows, and at
 * the end the comparison with measured values, the environment table, the yield line, the summary
 * record and the screen's one-line row. OPVIEW runs through the season and keeps its running
 * stress sums in the caller's OVWDAY; SEASUM follows once, after PHSUMD has turned the phase sums
 * into means. Most functions here only compose values or text lines, which writeOverview and
 * seasonSummaryFile then send out. Both open their file on first need and leave it open for later
 * calls.
 */
#include "simframe/output/seasum.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "fortio/fortio.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/core/errstp.hpp"
#include "simframe/core/small.hpp"
#include "simframe/output/records.hpp"
#include "simframe/soil/soiln.hpp"

namespace simframe {

namespace {

// A value that does not fit a season field (or is not a number) comes out
// as asterisks.
int32_t nint(float v) {
    return roundGuarded(v, kTooWideSeason);
}

std::string pad(std::string_view text, size_t width) {
    return fortio::padTo(text, width);
}

std::string repeat(char c, size_t n) {
    return std::string(n, c);
}

// An overview file that cannot be opened or written ends the run; the key
// names the routine that was writing.
[[noreturn]] void overviewFailure(bool daily, bool opening, const std::string& file) {
    if (daily && opening) ERRSTP("OPVIEW", ioerr::kOpen, file, 0);
    // Reached only for a failed write, because ERRSTP does not return after the open error above;
    // the two SEASUM lines depend on the same order.
    if (daily) ERRSTP("OPVIEW", ioerr::kWrite, file, 0);
    if (opening) ERRSTP("SEASUM", ioerr::kOpen, file, 0);
    ERRSTP("SEASUM", ioerr::kWrite, file, 0);
}

}  // namespace

// The two destinations are independent: an interactive run of one season shows the overview on the
// screen, OVVEW "Y" sends it to the file, and both or neither may apply.
OverviewDestinations overviewDestinations(const SimState& s) {
    return {s.names.RNMODE == 'I' && s.run.NYERS <= 1, s.names.OVVEW == 'Y'};
}

void writeOverview(fortio::Units& units, const SimState& s, const OverviewDestinations& to,
                   const std::vector<std::string>& lines, std::ostream& screen, bool daily) {
    // The screen comes first, so the lines are already shown if the file then ends the run with an
    // error.
    if (to.screen) {
        for (const auto& l : lines) screen << l << '\n';
        screen << std::flush;
    }
    if (!to.file) return;
    const int u = OUTUNT::OVERVW;
    // The first group of lines opens the file and later groups find it open. Append keeps the text
    // that earlier runs left in it.
    if (!units.isOpen(u)) {
        const std::string& name = s.names.outputs[kOverview];
        if (units.open(u, name, fortio::OpenStatus::Append) != fortio::kOk) {
            overviewFailure(daily, true, name);
        }
    }
    for (const auto& l : lines) {
        if (units.writeLine(u, l) != fortio::kOk) overviewFailure(daily, false, units.name(u));
    }
}

// The titles are laid out by hand over the columns of the format in OPVIEW; a width changed there
// has to be changed here as well.
std::vector<std::string> stageHeading(const SimState& s) {
    return {
        "",
        "",
        "*SIMULATED CROP AND SOIL STATUS AT MAIN DEVELOPMENT STAGES",
        "",
        fortio::fmt("(' RUN NO. ',I2,4X,A25)", s.run.RUNNO, std::string_view(pad(s.ids.TNAME, 25))),
        "",
        "   DATE CROP GROWTH" + repeat(' ', 3) + "BIOMASS  LAI  LEAF" + repeat(' ', 3) +
            "ET  RAIN IRRIG SWATER CROP  N  STRESS",
        repeat(' ', 8) + "AGE  STAGE" + repeat(' ', 5) + "kg/ha" + repeat(' ', 9) +
            "NUM.  mm   mm    mm    mm   kg/ha %  H2O  N",
        repeat('-', 80)};
}

namespace {

// The 31-character labels of the comparison table.
constexpr std::array<const char*, 21> kLabels = {"Anthesis Date (dap)",
                                                 "First Pod (dap)",
                                                 "First Seed (dap)",
                                                 "Physiological Maturity (dap)",
                                                 "Pod Yield (kg/ha;dry)",
                                                 "Seed Yield (kg/ha;dry)",
                                                 "Shelling Percentage (%)",
                                                 "Weight Per Seed (g;dry)",
                                                 "Seed Number (Seed/m2)",
                                                 "Seeds/Pod",
                                                 "Maximum LAI (m2/m2)",
                                                 "Biomass (kg/ha) at Anthesis",
                                                 "Biomass (kg/ha) at Harvest Mat.",
                                                 "Stalk (kg/ha) at Harvest Mat.",
                                                 "Harvest Index (kg/kg)",
                                                 "Final Leaf Number (Main Stem)",
                                                 "Seed N (kg N/ha)",
                                                 "Biomass N (kg N/ha)",
                                                 "Stalk N (kg N/ha)",
                                                 "Seed N (%)",
                                                 "Seed Lipid (%)"};

// The crop codes of the grain legumes and the generic crops in the
// environment table.
constexpr std::string_view kLegumeCodes = "BNPNSBTMPECHPPPRC3C4VB";
// PHSUMD fills the slots by the same crop codes, so a crop added to one of these lists must be
// added there too, or its rows would show empty slots.
constexpr std::string_view kGenericCodes = "G0G1G2G3G4G5G6G7G8G9";

// The length test is needed because find also locates an empty or one-letter code inside the list.
bool listed(std::string_view codes, const std::string& crop) {
    return crop.size() == 2 && codes.find(crop) != std::string_view::npos;
}

}  // namespace

void openSummaryFile(fortio::Units& units, const SimState& s,
                     const std::vector<std::string>& heading) {
    const int u = OUTUNT::SUMMRY;
    const std::string& name = s.names.outputs[kSummary];
    // The file is created with its heading by the first run of a sequence
    // (unless the letter "A" asks to append to it); the later seasons of
    // that run and every later run append.
    if (units.isOpen(u)) return;
    // Run 1 with "Y" replaces an old file and writes the heading; run 2, or run 1 with "A",
    // appends and writes none, even if the file is new.
    const bool fresh = s.run.RUNNO == 1 && s.names.SUMRY != 'A';
    if (units.open(u, name, fresh ? fortio::OpenStatus::Replace : fortio::OpenStatus::Append) !=
        fortio::kOk) {
        ERRSTP("OPSUM", ioerr::kOpen, name, 0);
    }
    if (fresh) {
        for (const auto& l : heading) writeLineKeyed(units, u, l, "OPSUM");
    }
}

namespace {

void SCRSUM(const SimState& s, const PlantSeason& p, const StageDays& sim, std::ostream& screen) {
    const RUNDAT& r = s.run;
    // The number that counts the rows on the screen: the treatment in mode "A" with a single
    // season, otherwise the run.
    const int32_t first = s.names.RNMODE == 'A' && r.NYERS == 1 ? r.TRTNO : r.RUNNO;
    const bool fallow = s.ids.CROP == "FA";
    const WBSTAT& w = s.water;
    // Run and treatment keep their last three digits to fit I3, so run 1001 shows as 1. Plant
    // masses go from g/m2 to kg/ha by the factor 10: 450 g/m2 is 4500 kg/ha. For fallow stageDays
    // has set dates and days alike to -99, so the stage columns show -99.
    const ScreenSummaryRow row{
        r.RUNNO % 1000,
        pad(s.ids.CROP, 2),
        r.TRTNO % 1000,
        fallow ? sim.date[0] : sim.dap[0],
        fallow ? sim.date[3] : sim.dap[3],
        {nint(10.0f * p.TOPSMS), nint(10.0f * p.SEEDMS), nint(w.CUMPRC), nint(w.IRRCUM),
         nint(w.CUMET), nint(10.0f * w.EXTSW), nint(10.0f * p.NUPSUM), nint(s.nitroDay.NLEACH),
         nint(s.nitroDay.TMINN), nint(soilOrganicN(s)), nint(organicCarbon(s) / 1000.0f)}};
    // The titles are repeated above rows 1, 21, 41 and so on.
    screenSummary(row, (first - 1) % 20 == 0, screen);
}

}  // namespace

void screenSummary(const ScreenSummaryRow& row, bool heading, std::ostream& screen) {
    if (heading) {
        CLRSCR(screen);
        screen
            << " RUN   TRT FLO MAT TOPWT SEEDW TRAIN  TIRR   CET  PESW TNUP TNLC TNLF  TSON TSOC\n"
            << "           dap dap kg/ha kg/ha    mm    mm    mm    mm ----kg/ha----- kg/ha t/ha\n";
    }
    const auto& v = row.values;
    // The values are taken by position: the first six fill the I5 columns, the next three the I4
    // columns, then one I6 and one I5. A caller's row has to keep the order of the titles above.
    screen << fortio::fmt("(1X,I3,1X,A2,I3,1X,I3,1X,I3,6(1X,I5),3(1X,I4),I6,I5)", row.run,
                          std::string_view(row.crop), row.treatment, row.flowering, row.maturity,
                          v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10])
           << '\n'
           << std::flush;
}

// Each call counts as one day, so a second call on the same date would weigh that day twice in the
// stress means.
void OPVIEW(fortio::Units& units, const SimState& s, OVWDAY& day, const PlantSeason& plant,
            std::ostream& screen) {
    const RUNDAT& r = s.run;
    const OverviewDestinations to = overviewDestinations(s);
    // The sums of the season before must go before the first day is counted.
    if (r.CURDAT == r.SDATE) day = OVWDAY{};
    ++day.days;
    day.sumW += plant.TURFAC;
    day.sumN += plant.NFACT;
    const float n = static_cast<float>(day.days);
    // The divisor is at least 1, as the day has just been counted. Both means are taken before the
    // stage loop, which clears the sums. With factors of 1.0, 0.8 and 0.6 over three days the mean
    // is 0.8 and the stress 0.2.
    const float waterStress = 1.0f - day.sumW / n;
    const float nitrogenStress = 1.0f - day.sumN / n;
    // The heading goes out before the loop, so that a stage reached on the starting day still
    // prints below it.
    if (r.CURDAT == r.SDATE) writeOverview(units, s, to, stageHeading(s), screen, true);

    // Only the first 16 of the 20 stage dates give a line.
    for (size_t i = 0; i < 16; ++i) {
        if (r.STGDAT[i] != r.CURDAT) continue;
        // A new averaging period starts the day after the stage. If two stages share the date,
        // both lines still show the same stresses, since these were computed before the loop.
        day = OVWDAY{};
        // Nitrogen as a percentage of the tops' mass, 0 while there are no tops: 15 g N in 500 g
        // gives 3 %.
        const float npct = plant.TOPSMS > 0.0f ? 100.0f * plant.TOPSN / plant.TOPSMS : 0.0f;
        int32_t year = 0, doy = 0, dom = 0;
        std::string month = "   ";
        YDSPLT(r.CURDAT, year, doy);
        DOYMON(doy, year, month, dom);
        const WBSTAT& w = s.water;
        // The views into the padded temporaries stay valid because the temporaries live until the
        // end of this statement; moving a view into a variable of its own would leave it dangling.
        const std::string line = fortio::fmt(
            "(1X,I2,1X,A3,1X,I4,1X,A10,I6,1X,F5.2,1X,F4.1,I5,I6,I6,I6,I5,F4.1,2(1X,F4.2))", dom,
            std::string_view(pad(month, 3)), r.DAP, std::string_view(pad(r.STNAME[i], 10)),
            nint(10.0f * plant.TOPSMS), plant.LAI, plant.NODNUM, nint(w.CUMET), nint(w.CUMPRC),
            nint(w.IRRCUM), nint(10.0f * w.EXTSW), nint(10.0f * plant.TOPSN), npct, waterStress,
            nitrogenStress);
        writeOverview(units, s, to, {line}, screen, true);
    }
}

// Ratios of the season's final masses and counts, each guarded so that a crop without seeds, pods
// or tops gives 0 instead of a division by zero.
SeasonValues seasonValues(const PlantSeason& p, const EVENTS& events) {
    SeasonValues v;
    // 300 g/m2 of seed in 2000 seeds/m2 gives 0.15 g per seed.
    v.weightPerSeed = p.SEEDNO > 0.0f ? p.SEEDMS / p.SEEDNO : 0.0f;
    v.seedsPerPod = p.PODNO > 0.0f ? p.SEEDNO / p.PODNO : 0.0f;
    // Pods of 0.1 g/m2 or less count as none. Seed of 300 in pods of 400 gives 75 %; the cap at
    // 99.99 holds a full or larger ratio below 100.
    v.shelling = p.PODMS > 0.1f ? std::min(99.99f, 100.0f * p.SEEDMS / p.PODMS) : 0.0f;
    v.harvestIndex = p.TOPSMS > 0.0f && p.SEEDMS >= 0.0f ? p.SEEDMS / p.TOPSMS : 0.0f;
    // HPC and HBPC are percentages: 300 g/m2 of seed at 90 % gives a product of 270. The
    // by-product is taken from the tops without their seed.
    v.product = p.SEEDMS * events.HPC / 100.0f;
    v.byProduct = (p.TOPSMS - p.SEEDMS) * events.HBPC / 100.0f;
    return v;
}

// The order flowering, first pod, first seed, maturity is relied on by index elsewhere: the screen
// row and the summary record take entries 0 and 3, and the comparison table pairs all four with
// the measured days.
StageDays stageDays(const RUNDAT& r, bool fallow) {
    StageDays d;
    d.PDATE = fallow ? -99 : r.PDATE;
    d.date = {r.FLWDAT, r.PODDAT, r.SEDDAT, r.PMTDAT};
    for (size_t i = 0; i < 4; ++i) {
        d.dap[i] = daysAfterPlanting(d.PDATE, d.date[i]);
        // A stage without a valid day count loses its date too, so that the summary record does
        // not show a date for a stage the table reports as -99.
        if (d.dap[i] == -99) d.date[i] = -99;
    }
    return d;
}

int32_t daysAfterPlanting(int32_t PDATE, int32_t date) {
    // A stage not reached (or a crop never planted) has no days.
    const int32_t days = date > 0 && PDATE > 0 ? DAYDIF(PDATE, date) : 0;
    // A stage dated on the planting day or before it is treated as not reached; the first valid
    // count is 1.
    return days < 1 ? -99 : days;
}

void waitForEnter(std::string_view prompt, std::ostream& screen, std::istream& keys) {
    // Flushed so that the prompt is visible before the read below blocks.
    screen << '\n' << prompt << std::flush;
    // One line is read whatever it holds; end of input counts as ENTER.
    std::string answer;
    std::getline(keys, answer);
    CLRSCR(screen);
}

void seasonSummaryFile(fortio::Units& units, const SimState& s,
                       const std::vector<std::string>& heading, const std::string& record) {
    const std::string& name = s.names.outputs[kSummary];
    // "Y" and "A" write the same record and differ only in how openSummaryFile opens the file.
    if (s.names.SUMRY == 'Y' || s.names.SUMRY == 'A') {
        openSummaryFile(units, s, heading);
        if (units.writeLine(OUTUNT::SUMMRY, record) != fortio::kOk) {
            ERRSTP("OPSUM", ioerr::kWrite, name, 0);
        }
    } else if (s.run.RUNNO == 1 && !units.isOpen(OUTUNT::SUMMRY)) {
        // Only opened, so that the end of the run can close (and with "N"
        // delete) it.
        if (units.open(OUTUNT::SUMMRY, name, fortio::OpenStatus::Unknown) != fortio::kOk) {
            ERRSTP("OPSUM", ioerr::kOpen, name, 0);
        }
    }
}

// Gives the measured stages in the order of StageDays. They are compared only if PLANT is "R" and
// CHANGED is 0; otherwise, or for fallow with its PDATE of -99, all four are -99. Unlike
// daysAfterPlanting, this does not turn counts below 1 into -99.
std::array<int32_t, 4> measuredDays(const Measured& m, int32_t PDATE, char PLANT, int32_t CHANGED) {
    std::array<int32_t, 4> dap{};
    const std::array<int32_t, 4> dates = {m.ADAT, m.PD1T, m.PDFT, m.MDAT};
    for (size_t i = 0; i < 4; ++i) {
        const bool known = dates[i] > 0 && PDATE > 0 && PLANT == 'R' && CHANGED == 0;
        dap[i] = known ? DAYDIF(PDATE, dates[i]) : -99;
    }
    return dap;
}

std::vector<std::string> comparisonTable(const PlantSeason& p, const SeasonValues& v,
                                         const StageDays& sim,
                                         const std::array<int32_t, 4>& measuredDap,
                                         const Measured& m) {
    const auto I = [](int32_t x) { return fortio::fmt("(2X,I6)", x); };
    const auto F = [](const char* format, float x) { return fortio::fmt(format, x); };
    using T = Measured::Text;
    const auto text = [&](T t) { return pad(m.text[static_cast<size_t>(t)], 6); };
    // A missing day prints as "   -99", the same text Measured uses for a missing value.
    const auto days = [&](size_t i) { return fortio::fmt("(I6)", measuredDap[i]); };
    // The rows pair with kLabels by index alone, so a row added, dropped or moved here needs the
    // same change there. Masses are scaled from g/m2 to the labels' kg/ha, while the measured
    // texts are printed as read and must already be in the label's unit.
    const std::array<std::pair<std::string, std::string>, 21> rows = {{
        {I(sim.dap[0]), days(0)},
        {I(sim.dap[1]), days(1)},
        {I(sim.dap[2]), days(2)},
        {I(sim.dap[3]), days(3)},
        {I(nint(10.0f * p.PODMS)), text(T::PWAM)},
        {I(nint(10.0f * p.SEEDMS)), text(T::HWAM)},
        {F("(F8.2)", v.shelling), text(T::THAM)},
        {F("(F8.3)", v.weightPerSeed), text(T::HWUM)},
        {I(nint(p.SEEDNO)), text(T::H_AM)},
        {F("(F8.2)", v.seedsPerPod), text(T::H_UM)},
        {F("(F8.2)", p.LAIMAX), text(T::LAIX)},
        {I(nint(10.0f * p.TOPSFL)), text(T::CWAA)},
        {I(nint(10.0f * p.TOPSMS)), text(T::CWAM)},
        {I(nint(10.0f * p.STEMMS)), text(T::BWAH)},
        // These two keep the 8-character predicted column with two blanks.
        {F("(2X,F6.3)", v.harvestIndex), text(T::HIAM)},
        {F("(2X,F6.2)", p.NODNUM), text(T::L_SM)},
        {I(nint(10.0f * p.SEEDN)), text(T::GNAM)},
        {I(nint(10.0f * p.TOPSN)), text(T::CNAM)},
        {I(nint(10.0f * p.STEMN)), text(T::SNAM)},
        {F("(F8.2)", p.SEEDNP), text(T::GN_M)},
        {F("(F8.2)", p.SEEDOP), text(T::GL_M)},
    }};
    std::vector<ComparisonRow> table;
    for (size_t i = 0; i < rows.size(); ++i) {
        table.push_back({kLabels[i], rows[i].first, rows[i].second});
    }
    // The grain legumes' table starts after two blank lines.
    std::vector<std::string> lines = comparisonLines(table);
    lines.insert(lines.begin(), "");
    return lines;
}

std::vector<std::string> comparisonLines(const std::vector<ComparisonRow>& rows) {
    std::vector<std::string> lines = {
        "",
        "*MAIN GROWTH AND DEVELOPMENT VARIABLES",
        "",
        "@     VARIABLE" + repeat(' ', 24) + "PREDICTED" + repeat(' ', 5) + "MEASURED",
        repeat(' ', 6) + repeat('-', 8) + repeat(' ', 24) + repeat('-', 9) + repeat(' ', 5) +
            repeat('-', 8)};
    for (const auto& row : rows) {
        // The label fills columns 7 to 37, the predicted value 38 to 45 and the measured one 53 to
        // 58.
        lines.push_back(repeat(' ', 6) + pad(row.label, 31) + row.predicted + repeat(' ', 7) +
                        row.measured);
    }
    return lines;
}

std::vector<EnvironmentRow> environmentRows(const PHSUMS& sums, const std::string& CROP) {
    // The phase slots shown and their names: the legumes have their three
    // phases and the whole season; the generic crops sum only from
    // emergence to harvest; any other crop sums nothing and shows that one
    // slot unnamed.
    std::vector<std::pair<size_t, std::string>> slots;
    if (listed(kLegumeCodes, CROP)) {
        slots = {{0, "Emergence -First Flower"},
                 {1, "First Flower-First Seed"},
                 {2, "First Seed - Phys. Mat."},
                 {3, "Emergence  - Phys. Mat."}};
    } else if (listed(kGenericCodes, CROP)) {
        slots = {{3, "Emergence  - Harvest"}};
    } else {
        slots = {{3, ""}};
    }
    std::vector<EnvironmentRow> rows;
    for (const auto& [i, name] : slots) {
        // environmentTable prints these by position: maximum and minimum temperature, radiation,
        // day length, then the photosynthesis and growth stresses of water and of nitrogen. PHSRAD
        // is the daily mean here because PHSUMD has already divided it; the total is in PHSRDT.
        rows.push_back({name,
                        sums.PHDAYS[i],
                        {sums.PHTMAX[i], sums.PHTMIN[i], sums.PHSRAD[i], sums.PHDAYL[i],
                         sums.PHWPHO[i], sums.PHWGRO[i], sums.PHNPHO[i], sums.PHNGRO[i]}});
    }
    return rows;
}

std::vector<std::string> environmentTable(const std::vector<EnvironmentRow>& rows,
                                          std::string_view degree) {
    // The degree sign comes from the caller as text, and its length in bytes shifts the unit
    // line's later columns.
    const std::string celsius = std::string(degree) + "C";
    std::vector<std::string> lines = {
        "",
        "",
        "*ENVIRONMENTAL AND STRESS FACTORS",
        "",
        repeat('-', 36) + "ENVIRONMENT" + repeat('-', 17) + "STRESS" + repeat('-', 10),
        " |--DEVELOPMENT PHASE--|-TIME-|-------WEATHER--------| |---WATER--| |-NITROGEN-|",
        repeat(' ', 25) + "DURA TEMP  TEMP  SOLAR PHOTOP PHOTO GROWTH PHOTO GROWTH",
        repeat(' ', 25) + "TION  MAX   MIN    RAD  [day] SYNTH        SYNTH",
        repeat(' ', 25) + "days   " + celsius + "    " + celsius + "   MJ/m2   hr",
        repeat('-', 80)};
    for (const auto& row : rows) {
        const auto& v = row.values;
        // The first four values are weather and the last four stresses between no stress at 0 and
        // full stress at 1, as the closing lines explain to the reader.
        lines.push_back(fortio::fmt("(1X,A23,I4,1X,F6.2,1X,F6.2,1X,F5.2,1X,F6.2,4(1X,F5.3))",
                                    std::string_view(pad(row.name, 23)), row.days, v[0], v[1],
                                    v[2], v[3], v[4], v[5], v[6], v[7]));
    }
    lines.push_back("");
    lines.push_back(repeat(' ', 55) + "(0.0 = Minimum Stress");
    lines.push_back(repeat(' ', 55) + " 1.0 = Maximum Stress)");
    return lines;
}

std::vector<std::string> environmentTable(const PHSUMS& sums, const std::string& CROP) {
    return environmentTable(environmentRows(sums, CROP));
}

// The "@" line names the columns in the order in which summaryIdentifiers and summaryRecord write
// them; a column added to the record needs its name at the same place here.
std::vector<std::string> summaryHeading(const IDENTS& ids) {
    return {"*SUMMARY : " + pad(ids.EXPER, 8) + pad(ids.EXPCRP, 2) + " " + pad(ids.ENAME, 60), "",
            "!IDENTIFIERS.............................. DATES......................... "
            "DRY WEIGHTS.................................... "
            "WATER.................................... "
            "NITROGEN....................................... ORGANIC MATTER... "
            "PHOSPHORUS............",
            "@RP TN ROC CR TNAM" + repeat(' ', 16) + "FNAM      SDAT" +
                "  PDAT  ADAT  MDAT  HDAT  DWAP  CWAM  HWAM  HWAH  BWAH"
                "  HWUM  H#AM  H#UM  IR#M  IRCM  PRCM  ETCM  ROCM  DRCM"
                "  SWXM  NI#M  NICM  NFXM  NUCM  NLCM  NIAM  CNAM  GNAM"
                "  RECM  ONAM  OCAM  PO#M  POCM  CPAM  SPAM"};
}

std::string summaryIdentifiers(const SimState& s, int32_t PDATE, int32_t ADATE, int32_t MDATE) {
    const RUNDAT& r = s.run;
    // The texts live until the record is written.
    const std::string crop = pad(s.ids.CROP, 2), tname = pad(s.ids.TNAME, 19),
                      field = pad(s.field.ID_FIELD, 8);
    // The remainder keeps the five digits of a YYDDD date and leaves a -99 as it is, since in C++
    // the result takes the sign of the dividend.
    const std::string dates[] = {dateField(r.SDATE % 100000), dateField(PDATE % 100000),
                                 dateField(ADATE % 100000), dateField(MDATE % 100000),
                                 dateField(r.CURDAT % 100000)};
    return fortio::write("(2I3,1X,3I1,1X,A2,1X,A19,1X,A8,5(1X,A5))",
                         {r.RUNNO % 1000, r.TRTNO % 1000, s.ids.ROTOPT[0], s.ids.ROTOPT[1],
                          s.ids.ROTOPT[2], std::string_view(crop), std::string_view(tname),
                          std::string_view(field), std::string_view(dates[0]),
                          std::string_view(dates[1]), std::string_view(dates[2]),
                          std::string_view(dates[3]), std::string_view(dates[4])});
}

// Appends the seven values for IR#M to SWXM; the order of the calls in summaryRecord places them
// between the yield and the nitrogen columns.
void summaryWaterFields(const SimState& s, std::vector<fortio::Value>& values) {
    const WBSTAT& w = s.water;
    values.insert(values.end(), {w.NIRAPP, nint(w.IRRCUM), nint(w.CUMPRC), nint(w.CUMET),
                                 nint(w.CUMROF), nint(w.CUMDRN), nint(10.0f * w.EXTSW)});
}

void summaryOrganicFields(const SimState& s, std::vector<fortio::Value>& values) {
    // OCAM in t/ha, as the screen summary's TSOC; no phosphorus.
    values.insert(values.end(), {nint(s.nitroDay.AMTRES), nint(soilOrganicN(s)),
                                 nint(organicCarbon(s) / 1000.0f), 0, 0, 0, 0});
}

std::string summaryRecord(const SimState& s, const PlantSeason& p, const SeasonValues& v,
                          const StageDays& sim) {
    const SNDAY& n = s.nitroDay;
    // Seed yield at harvest maturity and harvested; the crops harvested as
    // pods report the pods.
    float hwam = 10.0f * p.SEEDMT;
    float hwah = 10.0f * v.product;
    // Both yields are overwritten, so the harvest percentage within v.product has no effect for
    // these two crops.
    if (s.ids.CROP == "PR" || s.ids.CROP == "TM") hwam = hwah = 10.0f * p.PODMS;
    // Eight values, of which only the last is a float, matching 7(1X,I5) and F5.2 in the format
    // below. The seed weight goes from g to mg: 0.15 g is written as 150.
    std::vector<fortio::Value> values = {nint(p.SDMPLT),
                                               nint(10.0f * p.TOPSMS),
                                               nint(hwam),
                                               nint(hwah),
                                               nint(10.0f * v.byProduct),
                                               nint(1000.0f * v.weightPerSeed),
                                               nint(p.SEEDNO),
                                               v.seedsPerPod};
    summaryWaterFields(s, values);
    values.insert(values.end(), {n.NAPFER,
                                               nint(n.AMTFER),
                                               nint(10.0f * p.NFXBAL),
                                               nint(10.0f * p.NUPSUM),
                                               nint(n.NLEACH),
                                               nint(n.TMINN),
                                               nint(10.0f * p.TOPSN),
                                               nint(10.0f * p.SEEDN)});
    summaryOrganicFields(s, values);
    // The format's 22 closing integers are the seven water, eight nitrogen and seven organic
    // matter and phosphorus values, so a value added to any group changes that count.
    return summaryIdentifiers(s, sim.PDATE, sim.date[0], sim.date[3]) +
           fortio::write("(7(1X,I5),1X,F5.2,22(1X,I5))", values);
}

void SEASUM(fortio::Units& units, const SimState& s, const PHSUMS& sums, const PlantSeason& plant,
            std::ostream& screen, std::istream& keys) {
    const FNAMES& fn = s.names;
    const RUNDAT& r = s.run;
    const OverviewDestinations to = overviewDestinations(s);
    const bool summary = fn.SUMRY == 'Y' || fn.SUMRY == 'A';
    const SeasonValues v = seasonValues(plant, s.events);
    // Fallow has no planting date; its stages are never reached.
    const StageDays sim = stageDays(r, s.ids.CROP == "FA");

    // The comparison table.
    Measured m;
    // The observed file is read only when an overview or a summary is wanted; otherwise m keeps
    // its defaults and every measured column would show -99.
    if (fn.OVVEW == 'Y' || fn.RNMODE == 'I' || summary)
        m = READA(units, fn.FILEA, r.TRTNO, r.SDATE);
    const auto table =
        comparisonTable(plant, v, sim, measuredDays(m, sim.PDATE, fn.PLANT, s.ids.CHANGED), m);
    // The pause comes before the first table, so that the stage lines can be read before the
    // screen is cleared.
    if (to.screen) {
        waitForEnter(repeat(' ', 40) + " Press < ENTER > key to continue  ", screen, keys);
    }
    writeOverview(units, s, to, table, screen, false);

    writeOverview(units, s, to, environmentTable(sums, s.ids.CROP), screen, false);

    writeOverview(units, s, to,
         {"", "",
          fortio::fmt("(1X,A10,' YIELD : ',I8,' kg/ha    [DRY WEIGHT] ')",
                      std::string_view(pad(s.ids.CRPNAM, 10)), nint(10.0f * plant.SEEDMS))},
         screen, false);

    seasonSummaryFile(units, s, summaryHeading(s.ids), summaryRecord(s, plant, v, sim));

    // This never coincides with the overview on the screen, which needs mode "I" and at most one
    // season. An interactive run of several seasons therefore gets one row per season instead.
    if (std::string_view("NQSA").find(fn.RNMODE) != std::string_view::npos || r.NYERS >= 2) {
        SCRSUM(s, plant, sim, screen);
    }
}

}  // namespace simframe
