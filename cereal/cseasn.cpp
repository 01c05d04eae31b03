/*
 * Turns the finished season's state into report rows and sends them to the overview, the summary
 * file and the screen. CSEASN drives it: seasonEnd derives the shared values once, observed
 * supplies the measured ones, and the row builders format both without changing the state. The
 * framework's writers are then called in a fixed order: comparison, stresses, yield, summary
 * record and run table. The crop code chooses the phase names, the source of some wheat and barley
 * values, and whether there are comparison rows at all.
 */
#include "cereal/cseasn.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "fortio/fortio.hpp"
#include "screen/cp437.hpp"
#include "simframe/core/dates.hpp"
#include "simframe/core/small.hpp"
#include "simframe/output/records.hpp"
#include "simframe/soil/soiln.hpp"

namespace cereal {

using simframe::Measured;

namespace {

// Whole numbers of the season's fields; a value too wide for its field (or
// no number) comes out as asterisks.
int32_t nint(float v) {
    return simframe::roundGuarded(v, simframe::kTooWideSeason);
}

bool wheatOrBarley(const std::string& crop) {
    return crop == "WH" || crop == "BA";
}

// The crops the model grows; fallow is none of them.
bool cropped(const std::string& crop) {
    // The codes stand end to end, so only a match at an even position is a crop: "ML" is found at
    // 2, while "ZM" at 1 straddles two codes and is refused. The size test keeps out an empty
    // code, which find would report at 0. A new crop must be added as exactly two characters.
    constexpr std::string_view kCrops = "MZMLSGWHBA";
    const size_t at = crop.size() == 2 ? kCrops.find(crop) : std::string_view::npos;
    return at != std::string_view::npos && at % 2 == 0;
}

// The 23-character names of the five growth phases.
using PhaseNames = std::array<const char*, 5>;
constexpr PhaseNames kMaizePhases = {"Emergence-End Juvenile ", "End Juvenil-Floral Init",
                                     "Floral Init-End Lf Grow", "End Lf Grth-Beg Grn Fil",
                                     "Grain Filling Phase    "};
constexpr PhaseNames kBarleyPhases = {"Emergence - Max Primor ", "Max Prim - Beg Ear Grth",
                                      "Begin Ear-End Ear Grwth", "End Ear Grth-Beg Grn Fi",
                                      "Linear Grain Fill Phase"};
constexpr PhaseNames kWheatPhases = {"Emergence - Term Spiklt", "End Veg-Beg Ear Growth ",
                                     "Begin Ear-End Ear Grwth", "End Ear Grth-Beg Grn Fi",
                                     "Linear Grain Fill Phase"};
constexpr PhaseNames kNoPhases = {"", "", "", "", ""};

// Returns a reference to one of the constant tables, so a caller may keep it. A code outside the
// list gets the blank names, and the stress table still has its five rows.
const PhaseNames& phaseNames(const std::string& crop) {
    if (crop == "MZ" || crop == "ML" || crop == "SG") return kMaizePhases;
    if (crop == "BA") return kBarleyPhases;
    if (crop == "WH") return kWheatPhases;
    return kNoPhases;
}

const std::string kContinue = "Press < ENTER > key to continue";

}  // namespace

// Derives the values that several outputs share, so that the tables and the summary agree. The
// days after planting are computed last because maturityDap must use the MDATE chosen here, not
// HMTDAT directly.
SeasonEnd seasonEnd(const State& st) {
    const simframe::SimState& s = st.sim;
    const CerealState& c = st.crop;
    const CRPSUM& sum = c.sum;
    SeasonEnd v;
    v.PDATE = s.run.PDATE;
    v.ADATE = sum.ADATE;
    // Without a planting date no crop matured.
    v.MDATE = v.PDATE <= 0 ? -99 : s.run.HMTDAT;
    v.floweringDap = simframe::daysAfterPlanting(v.PDATE, v.ADATE);
    v.maturityDap = simframe::daysAfterPlanting(v.PDATE, v.MDATE);
    // From kg/ha to g/m2: a YIELD of 6000 becomes 600, and with HPC at 80 the harvested grain is
    // 480.
    v.yieldGm2 = sum.YIELD / 10.0f;
    v.harvestedGrain = v.yieldGm2 * s.events.HPC / 100.0f;
    v.harvestedByProduct = s.events.HBPC * (sum.STOVWT / 10.0f) / 100.0f;
    // ABVWT is in g/m2 and takes the factor 10 to match YIELD: 6000 over 1200 * 10 gives 0.5.
    // Without biomass, or with a negative yield, the index is 0, which also avoids a division by
    // zero.
    v.harvestIndex =
        c.gro.ABVWT > 0.0f && sum.YIELD >= 0.0f ? sum.YIELD / (c.gro.ABVWT * 10.0f) : 0.0f;
    const bool wb = wheatOrBarley(c.set.CROP);
    v.grainsPerEar = wb ? sum.GPSM : c.gro.GRNPLT;
    v.maxLai = wb ? sum.XLAI2 : sum.XLAI;
    return v;
}

Measured observed(fortio::Units& units, const State& st) {
    const simframe::FNAMES& fn = st.sim.names;
    // When none of these switches is set, READA is not called and the result is a default
    // Measured.
    if (fn.OVVEW == 'Y' || fn.RNMODE == 'I' || fn.SUMRY == 'Y' || fn.SUMRY == 'A') {
        return simframe::READA(units, fn.FILEA, st.sim.run.TRTNO, st.sim.run.SDATE);
    }
    return Measured{};
}

std::vector<simframe::ComparisonRow> comparisonRows(const State& st, const SeasonEnd& v,
                                                    const Measured& m) {
    const simframe::SimState& s = st.sim;
    const CerealState& c = st.crop;
    const CRPSUM& sum = c.sum;
    // Every simulated cell is 8 characters wide, whether from 2X,I6, F8.x or 2X,F6.x, and every
    // measured cell is meant to be 6; a new row must keep both widths or the columns no longer
    // line up.
    const auto I = [](int32_t x) { return fortio::fmt("(2X,I6)", x); };
    const auto F = [](const char* format, float x) { return fortio::fmt(format, x); };
    using T = Measured::Text;
    // The enumerator serves directly as the index into m.text, so the order of Text and the layout
    // of that array belong together.
    const auto text = [&](T t) { return fortio::padTo(m.text[static_cast<size_t>(t)], 6); };
    // Measured dates are converted to days after planting; only entry 0 (flowering) and entry 3
    // (maturity) are shown below.
    const auto dap =
        simframe::measuredDays(m, v.PDATE, s.names.PLANT, s.ids.CHANGED);
    const auto days = [&](size_t i) { return fortio::fmt("(I6)", dap[i]); };
    // YIELD, STOVWT, GNUP, TOTNUP and STOVN are printed as they are, already per hectare. The
    // anthesis values and ABVWT are per square metre and take the factor 10, since 1 g/m2 is 10
    // kg/ha.
    return {
        {"FLOWERING DATE (dap)", I(v.floweringDap), days(0)},
        {"PHYSIOL. MATURITY (dap)", I(v.maturityDap), days(3)},
        {"GRAIN YIELD (kg/ha;dry)", I(nint(sum.YIELD)), text(T::HWAM)},
        {"WT. PER GRAIN (g;dry)", F("(F8.4)", sum.SKERWT), text(T::HWUM)},
        {"GRAIN NUMBER (GRAIN/m2)", I(nint(c.gro.GRNM2)), text(T::H_AM)},
        {"GRAINS/EAR", F("(F8.1)", v.grainsPerEar), text(T::H_UM)},
        {"MAXIMUM LAI (m2/m2)", F("(F8.2)", v.maxLai), text(T::LAIX)},
        {"BIOMASS (kg/ha) AT ANTHESIS", I(nint(sum.anthesisBiomass * 10.0f)), text(T::CWAA)},
        {"BIOMASS N (kg N/ha) AT ANTHESIS", I(nint(sum.anthesisN * 10.0f)), text(T::CNAA)},
        {"BIOMASS (kg/ha) AT HARVEST MAT.", I(nint(c.gro.ABVWT * 10.0f)), text(T::CWAM)},
        {"STALK (kg/ha) AT HARVEST MAT.", I(nint(sum.STOVWT)), text(T::BWAH)},
        {"HARVEST INDEX (kg/kg)", F("(2X,F6.3)", v.harvestIndex), text(T::HIAM)},
        {"FINAL LEAF NUMBER", F("(2X,F6.2)", c.gro.LFNUM), text(T::L_SM)},
        {"GRAIN N (kg N/ha)", I(nint(sum.GNUP)), text(T::GNAM)},
        {"BIOMASS N (kg N/ha)", I(nint(sum.TOTNUP)), text(T::CNAM)},
        {"STALK N (kg N/ha)", I(nint(sum.STOVN)), text(T::SNAM)},
        {"SEED N (%)", F("(F8.2)", sum.GNP), text(T::GN_M)},
    };
}

std::vector<simframe::EnvironmentRow> stressRows(const CerealState& c) {
    const PHSSUM& p = c.phs;
    const PhaseNames& names = phaseNames(c.set.CROP);
    std::vector<simframe::EnvironmentRow> rows;
    // The phase sums are read from slots 1 to 5 but the names start at 0, hence names[i - 1]; slot
    // 0 of the sums is not shown.
    for (size_t i = 1; i <= 5; ++i) {
        rows.push_back({names[i - 1],
                        p.DAYS[i],
                        {p.TMAX[i], p.TMIN[i], p.SRAD[i], p.DAYL[i], p.WSTRS1[i], p.WSTRS2[i],
                         p.NSTRS1[i], p.NSTRS2[i]}});
    }
    return rows;
}

std::vector<std::string> stressTable(const CerealState& c) {
    return simframe::environmentTable(stressRows(c), cp437::utf8(248));
}

std::vector<std::string> yieldLines(const State& st) {
    return {"",
            fortio::fmt("(7X,A10,'YIELD : ',I7,' kg/ha    [DRY WEIGHT ]')",
                        std::string_view(fortio::padTo(st.sim.ids.CRPNAM, 10)),
                        nint(st.crop.sum.YIELD)),
            ""};
}

// The record's values are known only by position, so they must be appended in column order: eight
// plant fields, the water fields, eight nitrogen fields, then the organic ones. Inserting a value
// shifts all that follow.
std::string summaryRecord(const State& st, const SeasonEnd& v) {
    const simframe::SimState& s = st.sim;
    const CerealState& c = st.crop;
    const CRPSUM& sum = c.sum;
    const simframe::SNDAY& n = s.nitroDay;
    // The cereals fix no nitrogen.
    const float fixed = 0.0f;
    // The seed weight uses the larger of the two populations: 8 plants/m2 with 0.25 g of seed each
    // give 20 kg/ha. SKERWT is scaled by 1000 because a grain of 0.25 g would otherwise round to
    // 0.
    std::vector<fortio::Value> values = {
        nint(std::max(s.planting.PPOP, c.set.PLTPOP) * c.spe.SDSZ * 10.0f),
        nint(c.gro.ABVWT * 10.0f),
        nint(v.yieldGm2 * 10.0f),
        nint(v.harvestedGrain * 10.0f),
        nint(v.harvestedByProduct * 10.0f),
        nint(sum.SKERWT * 1000.0f),
        nint(c.gro.GRNM2),
        nint(c.gro.GRNPLT)};
    simframe::summaryWaterFields(s, values);
    // TOTNUP fills two columns, and the zero for fixation holds its place so that the later fields
    // stay in theirs.
    values.insert(values.end(), {n.NAPFER, nint(n.AMTFER), nint(fixed * 10.0f), nint(sum.TOTNUP),
                                 nint(n.NLEACH), nint(n.TMINN), nint(sum.TOTNUP),
                                 nint(sum.GNUP)});
    simframe::summaryOrganicFields(s, values);
    return simframe::summaryIdentifiers(s, v.PDATE, v.ADATE, v.MDATE) +
           fortio::write("(30(1X,I5))", values);
}

simframe::ScreenSummaryRow runTableRow(const State& st, const SeasonEnd& v) {
    const simframe::SimState& s = st.sim;
    const CerealState& c = st.crop;
    const simframe::WBSTAT& w = s.water;
    // A fallow field shows its dates (-99: no crop) in place of the days.
    const bool fallow = s.ids.CROP == "FA";
    // The remainders keep run and treatment numbers to three digits: run 1002 is shown as 2.
    return {s.run.RUNNO % 1000,
            fortio::padTo(s.ids.CROP, 2),
            s.run.TRTNO % 1000,
            fallow ? v.ADATE : v.floweringDap,
            fallow ? v.MDATE : v.maturityDap,
            {nint(c.gro.ABVWT * 10.0f), nint(v.yieldGm2 * 10.0f), nint(w.CUMPRC), nint(w.IRRCUM),
             nint(w.CUMET), nint(w.EXTSW * 10.0f), nint(c.sum.TOTNUP), nint(s.nitroDay.NLEACH),
             nint(s.nitroDay.TMINN), nint(simframe::soilOrganicN(s)),
             nint(simframe::organicCarbon(s) / 1000.0f)}};
}

void CSEASN(fortio::Units& units, State& st, std::ostream& screen, std::istream& keys) {
    const simframe::SimState& s = st.sim;
    const simframe::FNAMES& fn = s.names;
    const simframe::RUNDAT& r = s.run;
    const simframe::OverviewDestinations to = simframe::overviewDestinations(s);
    const SeasonEnd v = seasonEnd(st);

    // The comparison with the observed values: the heading for every
    // field, the table for a crop.
    const Measured m = observed(units, st);
    // This pause comes before the comparison is written; the second one, after it, holds the
    // comparison on the screen until the stress table follows.
    if (to.screen) simframe::waitForEnter(std::string(40, ' ') + " " + kContinue + "  ", screen, keys);
    std::vector<simframe::ComparisonRow> rows;
    if (cropped(s.ids.CROP)) rows = comparisonRows(st, v, m);
    simframe::writeOverview(units, s, to, simframe::comparisonLines(rows), screen, false);
    if (to.screen) {
        simframe::waitForEnter(fortio::fmt("('*RUN ',I3,4X,': ',A25)", r.RUNNO,
                                 std::string_view(fortio::padTo(s.ids.TNAME, 25))) +
                         "... " + kContinue,
                     screen, keys);
    }

    simframe::writeOverview(units, s, to, stressTable(st.crop), screen, false);
    // The screen follows the common destinations, but whether the yield goes to the file is
    // decided here from OVVEW alone.
    simframe::writeOverview(units, s, {to.screen, simframe::UPCHAR(fn.OVVEW) == 'Y'},
                            yieldLines(st), screen, false);

    // No output switch is tested here; the call is made at the end of each season.
    simframe::seasonSummaryFile(units, s, simframe::summaryHeading(s.ids), summaryRecord(st, v));

    // One of the four run modes is enough, and so is a run of more than one year in any mode.
    if (std::string_view("NQSA").find(fn.RNMODE) != std::string_view::npos || r.NYERS > 1) {
        // The flag is true for runs 1, 21, 41 and so on, once in twenty lines.
        simframe::screenSummary(runTableRow(st, v), (r.RUNNO - 1) % 20 == 0, screen);
    }
}

}  // namespace cereal
