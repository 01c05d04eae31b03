// The cereal model's season end: the comparison of the simulated season
// with the experiment's observed summary data, the weather and stresses of
// the five growth phases, the yield line, the SUMMARY.OUT record and the
// screen's table of one line a run.
//
// The overview tables and the summary file are the framework's (their
// frames, the observed-data reader READA, the screen table); the rows are
// the cereal plant's.  Nitrogen is shown in kg N/ha throughout, as the
// labels say.
#pragma once

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "cereal/state.hpp"
#include "fortio/units.hpp"
#include "simframe/output/reada.hpp"
#include "simframe/output/seasum.hpp"

namespace cereal {

// The values the season end derives from the season's state.
struct SeasonEnd {
    int32_t PDATE = 0;
    int32_t ADATE = -99, MDATE = -99;  // anthesis and maturity; -99 when not reached
    int32_t floweringDap = -99, maturityDap = -99;
    float yieldGm2 = 0;            // grain yield, g/m2
    float harvestedGrain = 0;      // g/m2, by the product harvest percentage
    float harvestedByProduct = 0;  // stalk, g/m2, by the by-product percentage
    float harvestIndex = 0;
    // The grains per ear and the greatest leaf area index shown (wheat and
    // barley keep their own).
    float grainsPerEar = 0, maxLai = 0;
};
SeasonEnd seasonEnd(const State& st);

// The observed values of the treatment, read when an output asks for them:
// the overview, an interactive run or the summary file.
simframe::Measured observed(fortio::Units& units, const State& st);

// The 17 rows of the comparison table.
std::vector<simframe::ComparisonRow> comparisonRows(const State& st, const SeasonEnd& v,
                                                    const simframe::Measured& m);

// The five growth phases of the stress table, named for the crop (fallow
// has no names), with the phase sums' averages.
std::vector<simframe::EnvironmentRow> stressRows(const CerealState& c);

// The stress table as written (the degree sign in the console's encoding).
std::vector<std::string> stressTable(const CerealState& c);

// The yield line with its blank lines.
std::vector<std::string> yieldLines(const State& st);

// The season's SUMMARY.OUT record: identifiers and 35 whole-number fields
// under the framework's column line.
std::string summaryRecord(const State& st, const SeasonEnd& v);

// The season's line of the screen's run table.
simframe::ScreenSummaryRow runTableRow(const State& st, const SeasonEnd& v);

// The season end, after the water balance summary.  An interactive run of
// one season (run mode I) shows the tables on `screen` and pauses twice
// for ENTER on `keys`; non-interactive and multi-season runs get the run
// table instead.
void CSEASN(fortio::Units& units, State& st, std::ostream& screen = std::cout,
            std::istream& keys = std::cin);

}  // namespace cereal
