// The season's overview and summary outputs: the growth-stage lines of the
// overview file during the season (OPVIEW), and at the season's end the
// table of simulated against measured values, the table of environment and
// stress by development phase, the yield line, the one-line-per-season
// summary file and the summary table on the screen (SEASUM).
#pragma once

#include <array>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "fortio/fortio.hpp"
#include "fortio/units.hpp"
#include "simframe/output/phsum.hpp"
#include "simframe/output/reada.hpp"
#include "simframe/modelinput/runstate.hpp"

namespace simframe {

// The plant's values that the overview and the summary report.  The
// framework knows no crop's own state: the run control fills this from the
// crop's state (each day for the stage lines, at the season's end for the
// tables).  Masses are g/m2, nitrogen g N/m2, the seed planted kg/ha; a
// fallow field or a crop not yet planted has the zeros of a plant that is
// not there (stress factors 1: no stress).  The stage dates are framework
// state (RUNDAT) and are read from there.
struct PlantSeason {
    float SEEDMS = 0, PODMS = 0, TOPSMS = 0, STEMMS = 0;
    float TOPSFL = 0;             // tops at first flower
    float SEEDMT = 0;             // seed on the harvest maturity date
    float SEEDNO = 0, PODNO = 0;  // seeds and pods, /m2
    float LAI = 0, LAIMAX = 0, NODNUM = 0;
    float SEEDN = 0, TOPSN = 0, STEMN = 0;
    float SEEDNP = 0, SEEDOP = 0;  // seed nitrogen and lipid, %
    float SDMPLT = 0;              // seed mass planted, kg/ha
    float NFXBAL = 0, NUPSUM = 0;  // season's nitrogen fixed and taken up
    float TURFAC = 1, NFACT = 1;   // the day's water and nitrogen factors
    bool operator==(const PlantSeason&) const = default;
};

// What the stage lines keep from day to day: the days since the last stage
// and the sums of the water and nitrogen factors over them.
struct OVWDAY {
    int32_t days = 0;
    float sumW = 0, sumN = 0;
    bool operator==(const OVWDAY&) const = default;
};

// Where the overview lines go: to the screen (run mode I, one season) and
// to the overview file (OVVEW "Y").
struct OverviewDestinations {
    bool screen = false, file = false;
};
OverviewDestinations overviewDestinations(const SimState& s);

// Writes the lines to the screen and to the overview file, as asked.  The
// file is opened for appending when the output driver has not opened it.
// A failure to open or write the file is keyed by OPVIEW for the `daily`
// lines, else by SEASUM.
void writeOverview(fortio::Units& units, const SimState& s, const OverviewDestinations& to,
                   const std::vector<std::string>& lines, std::ostream& screen, bool daily);

// The title block and column header of the stage lines.
std::vector<std::string> stageHeading(const SimState& s);

// The daily overview routine: on the season's first day the title block
// and column header, on each day a stage is reached the stage line, to the
// screen (run mode I, one season) and to the overview file (OVVEW "Y").
void OPVIEW(fortio::Units& units, const SimState& s, OVWDAY& day, const PlantSeason& plant,
            std::ostream& screen = std::cout);

// The season values derived from the plant.
struct SeasonValues {
    float weightPerSeed = 0, seedsPerPod = 0, shelling = 0, harvestIndex = 0;
    float product = 0, byProduct = 0;  // harvested, g/m2
};
SeasonValues seasonValues(const PlantSeason& p, const EVENTS& events);

// The stage dates of the tables (FLWDAT, PODDAT, SEDDAT, PMTDAT), with the
// planting date, and their days after planting; a stage that gives fewer
// than one day after planting has -99 for both.
struct StageDays {
    int32_t PDATE = -99;
    std::array<int32_t, 4> date{}, dap{};
};
StageDays stageDays(const RUNDAT& r, bool fallow);

// Measured days after planting of the four measured dates: -99 unless the
// date is known, the crop was planted on its reported date and the inputs
// are the experiment's.
std::array<int32_t, 4> measuredDays(const Measured& m, int32_t PDATE, char PLANT, int32_t CHANGED);
// Days from planting to a stage's date; -99 for a stage not reached, a crop
// never planted, or fewer than one day.
int32_t daysAfterPlanting(int32_t PDATE, int32_t date);

// A row of the table of simulated against measured values: its label (31
// characters), the predicted value as written (8 characters) and the
// measured one (6).
struct ComparisonRow {
    std::string label, predicted, measured;
};
// The table's heading (after one blank line) and its rows.
std::vector<std::string> comparisonLines(const std::vector<ComparisonRow>& rows);

// The lines of the tables, as written to the overview file.
std::vector<std::string> comparisonTable(const PlantSeason& p, const SeasonValues& v,
                                         const StageDays& sim,
                                         const std::array<int32_t, 4>& measuredDap,
                                         const Measured& m);
// A row of the environment and stress table: the phase's name, its days
// and its eight means (maximum and minimum temperature, solar radiation,
// day length, water stress of photosynthesis and of growth, nitrogen
// stress of photosynthesis and of growth).
struct EnvironmentRow {
    std::string name;
    int32_t days = 0;
    std::array<float, 8> values{};
};
// `degree` is written before the C of the temperature units.
std::vector<std::string> environmentTable(const std::vector<EnvironmentRow>& rows,
                                          std::string_view degree = "o");
// The grain-legume model's rows of the crop's phases, and its table.
std::vector<EnvironmentRow> environmentRows(const PHSUMS& sums, const std::string& CROP);
std::vector<std::string> environmentTable(const PHSUMS& sums, const std::string& CROP);
std::vector<std::string> summaryHeading(const IDENTS& ids);

// Opens SUMMARY.OUT for the season's record unless it is open: run 1 of a
// sequence creates it and writes the `heading` lines (the title and column
// lines) unless the summary switch "A" asks to append; every other run
// appends.  Failures are keyed by OPSUM.
void openSummaryFile(fortio::Units& units, const SimState& s,
                     const std::vector<std::string>& heading);

// A line of the summary table on the screen: run, crop, treatment, the
// flowering and maturity days (dates for a fallow field) and the eleven
// season values of its columns, whole numbers.  With `heading` the screen
// is cleared and the two column lines come first.
struct ScreenSummaryRow {
    int32_t run = 0;
    std::string crop;
    int32_t treatment = 0, flowering = 0, maturity = 0;
    std::array<int32_t, 11> values{};
};
void screenSummary(const ScreenSummaryRow& row, bool heading, std::ostream& screen);

// The season's record of SUMMARY.OUT when the summary switch is "Y" or "A"
// (the file opened as openSummaryFile does); with any other switch run 1
// only opens the file, so that the end of the run can close it.
void seasonSummaryFile(fortio::Units& units, const SimState& s,
                       const std::vector<std::string>& heading, const std::string& record);

// The interactive pause: a blank line and the prompt (no line end), one
// line read from `keys` (end of input counts as ENTER), then a cleared
// screen.
void waitForEnter(std::string_view prompt, std::ostream& screen, std::istream& keys);
// The start of every model's summary record: run and treatment (modulo
// 1000), the treatment's rotation, option and crop digits, the crop code,
// the treatment and field names, and the start, planting, anthesis,
// maturity and harvest (the last simulated day) dates, modulo 100000.
std::string summaryIdentifiers(const SimState& s, int32_t PDATE, int32_t ADATE, int32_t MDATE);
// The season's water fields IR#M to SWXM, and the organic matter and
// phosphorus fields RECM to SPAM, added to a record's values as whole
// numbers.
void summaryWaterFields(const SimState& s, std::vector<fortio::Value>& values);
void summaryOrganicFields(const SimState& s, std::vector<fortio::Value>& values);
std::string summaryRecord(const SimState& s, const PlantSeason& p, const SeasonValues& v,
                          const StageDays& sim);

// The end of the season: the comparison table (with the measured values of
// the observed summary file), the environment and stress table, the yield
// line, the summary file and the screen summary.  `keys` gives the ENTER of
// the interactive pause (end of input counts as ENTER).
void SEASUM(fortio::Units& units, const SimState& s, const PHSUMS& sums, const PlantSeason& plant,
            std::ostream& screen = std::cout, std::istream& keys = std::cin);

}  // namespace simframe
