// The species file map, the species and ecotype readers and the values
// derived at load.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

#include "fortio/fortio.hpp"
#include "legume/speco.hpp"

namespace fs = std::filesystem;
using namespace legume;

namespace {

using vortatest::readText;

using vortatest::lines;

// Every element gets a newline, the last one included, so a joined file ends in a complete line
// and an empty list gives an empty string. Callers can put a section line in front without further
// separators.
std::string joined(const std::vector<std::string>& ls) {
    std::string out;
    for (const auto& l : ls) out += l + "\n";
    return out;
}

// Tells numbered data lines from the rest: empty lines, lines of spaces only, and lines with '!',
// '@' or '*' in the first column do not count. The test for emptiness must come first because l[0]
// is read next. Data line numbers throughout these tests count only lines accepted here.
bool isData(const std::string& l) {
    return !l.empty() && l[0] != '!' && l[0] != '@' && l[0] != '*' &&
           l.find_first_not_of(' ') != std::string::npos;
}

// Every parameter of the species file that the plant routines and the water
// balance read, as they name them.  Tables are named by their x and y lists,
// curves of one name by their parameters and type.
const char* const kUsedBySpecies[] = {
    // canopy photosynthesis and maintenance respiration
    "KCAN", "PARMAX", "PGREF", "CO2CMP", "CO2MAX", "CO2EFF", "LFMXRF", "LNREF", "NPGCRV", "NPG1",
    "NPG2", "NPG3", "NPG4", "TPGCRV", "TPG1", "TPG2", "TPG3", "TPG4", "TNCRV", "TN1", "TN2", "TN3",
    "TN4", "SLWTAB.x", "SLWTAB.y", "LMXTAB.x", "LMXTAB.y", "LFANG", "QEFF", "SLWREF", "SLWSLO",
    "LNSLO", "SCTPAR", "ROWAZI", "RESPM", "RESPP",
    // crop day and tissue composition
    "CPRNO3", "CPRNH4", "CPRMOB", "CPRFIX", "FIXST1", "FIXROT", "RMOBCH", "TFRZLF", "PODOPT",
    "CCAR", "CLIP", "CLIG", "COA", "CMIN", "PROLFI", "PROSTI", "PRORTI", "PROSHI", "PROSDI",
    "PRONOD", "PROLFF", "PROSTF", "PRORTF", "PROSHF", "PROSDS", "PRLFMN", "PRSTMN", "PRRTMN",
    "PRSHMN", "PRSDMN", "MINLF", "MINST", "MINRT", "MINSH", "MINSD", "MINND", "LIPLF", "LIPST",
    "LIPRT", "LIPSH", "LIPSD", "LIPND", "LIGLF", "LIGST", "LIGRT", "LIGSH", "LIGSD", "LIGND",
    "OALF", "OAST", "OART", "OASH", "OASD", "OAND", "CARLF", "CARST", "CARRT", "CARSH", "CARSD",
    "CARND", "RSFLF", "RSFST", "RSFRT", "RSFSH", "REPMOD", "LEAFNX", "TFRZPL",
    // plant initialisation
    "SHELPC", "SHDUR", "SLAREF", "SIZREF", "SLANW0", "SLATG0", "SLAMN0", "LFSZTB.x", "LFSZTB.y",
    "PRTNOD", "FRLFTB", "FRSTTB", "RTDPTB.x", "RTDPTB.y", "SDLFR", "CANNOD", "HTNODE", "WDNODE",
    "RTDEPI", "RTLPG",
    // phenology
    "TBASE(1)", "TOPT1(1)", "TOPT2(1)", "TLIMIT(1)", "TBASE(2)", "TOPT1(2)", "TOPT2(2)",
    "TLIMIT(2)", "TBASE(3)", "TOPT1(3)", "TOPT2(3)", "TLIMIT(3)", "PHTYPE", "TCURV", "PCURV",
    "PHPRIO", "WSENS", "NSENS",
    // demand
    "TSDCRV", "TSD1", "TSD2", "TSD3", "TSD4", "SDPPS", "SDWSTB.x", "SDWSTB.y", "SHYNGF", "NMOBMN",
    "NMOBMX", "XFWSTB", "XFTTB.x", "XFTTB.y", "REFMIN", "SLATTB.x", "SLATTB.y", "SLAPAR", "SLAWSN",
    "FRLFF", "FRSTF", "FRLFMX", "NDLFMX", "SDTOL1", "SDTOL2", "SDPRSL", "SDCRMN",
    // nitrogen
    "RTNO3", "RTNH4", "NODIN1", "NODACT", "NODGR", "NODFX1", "NODFX2", "NODCH", "NODDMX",
    "NFCTMP.p", "NFCTMP.type", "NGCTMP.p", "NGCTMP.type", "NFCAER.p", "NFCAER.type", "NFCWAT.p",
    "NFCWAT.type", "NFCSTG.p", "NFCSTG.type",
    // vegetative growth, senescence, roots
    "RSVFR", "STRSFR", "LFRSV", "CRCOST", "HTTEMP.x", "HTTEMP.y", "HTLITE.x", "HTLITE.y", "SENTB.x",
    "SENTB.y", "SENWTB.x", "SENWTB.y", "SENMOB", "LFCOMP", "SENSHT", "SENWS", "SENSTR", "SENMAT",
    "RTAIR", "RTLMIN", "RTDWS", "RTDAE", "RTDAGE",
    // pods and seeds
    "AGEFUL", "PEGDEP", "TPDCRV", "TPD1", "TPD2", "TPD3", "TPD4", "SWPGTB.x", "SWPGTB.y",
    "WFPDTB.x", "WFPDTB.y", "RSWMIN", "FLWLOS", "NSDMIN", "NSDMAX", "NSDCRV", "DETSTL", "DETLPR",
    "DETLFC", "DETCOF", "DETEXP",
    // the water balance's values
    "UPTMAX", "UPTRAT"};

// Values that come from the ecotype and the cultivar, or are derived from
// them at load.
const char* const kUsedFromGenotype[] = {
    "PPMIN",    "NODRAT",    "NODTGT",    "HTSCAL",    "WDSCAL",   "TMCOLD",   "COLDSL",
    "PPEND1",   "PPCRT2",    "PPEND2",    "CSDL",      "PPSEN",    "LFMAX",    "SLAVR",
    "SIZLF",    "XFRT",      "WTPSD",     "SFDUR",     "SDPDV",    "PODUR",    "PHDUR(1)",
    "PHDUR(2)", "PHDUR(3)",  "PHDUR(4)",  "PHDUR(5)",  "PHDUR(6)", "PHDUR(7)", "PHDUR(8)",
    "PHDUR(9)", "PHDUR(10)", "PHDUR(11)", "PHDUR(12)", "PHDUR(13)"};

// The species file layout: data lines, number of numbers, as the file
// format gives them ("C" a curve line: 4 numbers and a type).
struct LayoutRow {
    int32_t first, last;
    LineLayout layout;
    // Numbers only. A curve line has 4 although it also holds a type, and the code line has 0;
    // positions() adds the text field.
    int32_t count;
};
const LayoutRow kExpectedLayout[] = {
    {1, 1, LineLayout::Values2, 3},   {2, 2, LineLayout::Values, 3},
    {3, 4, LineLayout::Curve, 4},     {5, 6, LineLayout::Values, 6},
    {7, 7, LineLayout::Curve, 4},     {8, 8, LineLayout::Values, 4},
    {9, 9, LineLayout::Values, 5},    {10, 11, LineLayout::Values, 10},
    {12, 12, LineLayout::Wide, 2},    {13, 13, LineLayout::Values, 4},
    {14, 16, LineLayout::Values, 6},  {17, 18, LineLayout::Values, 6},
    {19, 19, LineLayout::Values, 5},  {20, 21, LineLayout::Values, 6},
    {22, 22, LineLayout::Values, 6},  {23, 23, LineLayout::Values, 4},
    {24, 24, LineLayout::Values, 6},  {25, 25, LineLayout::Code, 0},
    {26, 26, LineLayout::Values, 4},  {27, 27, LineLayout::Values, 6},
    {28, 32, LineLayout::Curve, 4},   {33, 35, LineLayout::Values, 8},
    {36, 36, LineLayout::Values, 6},  {37, 37, LineLayout::Values, 1},
    {38, 38, LineLayout::Values, 5},  {39, 39, LineLayout::Values, 4},
    {40, 41, LineLayout::Values, 6},  {42, 43, LineLayout::Values, 5},
    {44, 44, LineLayout::Values, 5},  {45, 45, LineLayout::Values, 2},
    {46, 47, LineLayout::Values, 8},  {48, 48, LineLayout::Values, 7},
    {49, 49, LineLayout::Values, 8},  {50, 50, LineLayout::Values, 4},
    {51, 51, LineLayout::Values, 4},  {52, 52, LineLayout::Values, 3},
    {53, 54, LineLayout::Curve, 4},   {55, 56, LineLayout::Values, 6},
    {57, 58, LineLayout::Values, 4},  {59, 60, LineLayout::Values, 5},
    {61, 62, LineLayout::Values, 4},  {63, 63, LineLayout::LetterValues, 5},
    {64, 66, LineLayout::Values, 4},  {67, 79, LineLayout::Phase, 3},
    {80, 82, LineLayout::Values, 10}, {83, 84, LineLayout::Values, 5},
    {85, 86, LineLayout::Values, 8},
};

// Value positions of a line: numbers, plus one for a curve's type, a code
// or a letter.
int32_t positions(const SpeciesLine& l) {
    switch (l.layout) {
        case LineLayout::Curve:
        case LineLayout::LetterValues:
            return l.count + 1;
        case LineLayout::Code:
            return 1;
        default:
            return l.count;
    }
}

// The columns [from, to) of each value position of a line.
std::vector<std::pair<size_t, size_t>> columns(const SpeciesLine& l) {
    std::vector<std::pair<size_t, size_t>> c;
    switch (l.layout) {
        case LineLayout::Curve:
            // The four numbers sit at [1,6), [7,12), [13,18) and [19,24), leaving out the first
            // column of each six-column field. The three-letter type follows at [27,30), after a
            // gap.
            for (size_t i = 0; i < 4; ++i) c.emplace_back(1 + 6 * i, 6 + 6 * i);
            c.emplace_back(27, 30);
            break;
        case LineLayout::Wide:
            c = {{0, 12}, {12, 18}};
            break;
        case LineLayout::Code:
            c = {{4, 6}};
            break;
        case LineLayout::LetterValues:
            // The letter takes the last column of the first six-column field, so the numbers start
            // one field later: with a count of 5 they run from [6,12) to [30,36).
            c.emplace_back(5, 6);
            for (size_t i = 0; i < static_cast<size_t>(l.count); ++i)
                c.emplace_back(6 + 6 * i, 12 + 6 * i);
            break;
        case LineLayout::Phase:
            // Eight fields: phase number, response type, two curve codes, opening stage and three
            // numbers. The widths and gaps are uneven, so they are listed rather than computed.
            c = {{0, 3}, {3, 6}, {8, 11}, {13, 16}, {17, 19}, {20, 25}, {26, 31}, {32, 37}};
            break;
        default:
            for (size_t i = 0; i < static_cast<size_t>(l.count); ++i)
                c.emplace_back(6 * i, 6 + 6 * i);
    }
    return c;
}

using vortatest::sourceRoot;

// Gives every test fresh copies of the shipped texts and a fresh simulation state. Tests write
// TEST.SPE or TEST.ECO under relative names and then call the reader, which finds the file through
// the names set here.
class SpeciesFiles : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        // The base set-up runs first, before this class adds its own.
        ScratchDirTest::SetUp();
        // In the fast style a death test's child runs its statement straight after the fork, so it
        // starts with the state and files the test has prepared. The threadsafe style would start
        // the test program again and repeat the test up to that statement.
        GTEST_FLAG_SET(death_test_style, "fast");
        const fs::path genotype = sourceRoot() / "data" / "VORTA35" / "GENOTYPE";
        shipped_ = readText(genotype / "SBLGM980.SPE");
        ecotypes_ = readText(genotype / "SBLGM980.ECO");
        cultivars_ = readText(genotype / "SBLGM980.CUL");
        s_.names.species = {"TEST.SPE", " "};
        s_.names.ecotype = {"TEST.ECO", " "};
    }
    // Writes the text, reads it with new units into a new plant state and returns that state.
    // Values that the reader puts in the simulation state stay in the fixture, so a test can check
    // both, and a later call in the same test reuses that state.
    LegumeState readSpecies(const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before IPCROP opens the file. Opening it also truncates, so nothing of an earlier text
        // remains.
        std::ofstream("TEST.SPE") << text;
        fortio::Units units;
        LegumeState p;
        IPCROP(units, s_, p);
        return p;
    }
    // The data lines of the shipped file, in order.
    std::vector<std::string> dataLines() {
        std::vector<std::string> out;
        for (const auto& l : lines(shipped_))
            if (isData(l)) out.push_back(l);
        return out;
    }
    // The shipped file with data line n (1-based) replaced.
    std::string withLine(int32_t n, const std::string& replacement) {
        auto ls = lines(shipped_);
        int32_t k = 0;
        for (auto& l : ls) {
            // The order of the two conditions matters: the counter moves on data lines only,
            // because && stops at the first false operand.
            if (isData(l) && ++k == n) l = replacement;
        }
        return joined(ls);
    }

    std::string shipped_, ecotypes_, cultivars_;
    // Carries the file names, ecotype id and cultivar coefficients in, and takes the results the
    // readers store outside the plant state. It persists between reads within one test.
    simframe::SimState s_;
};

}  // namespace

TEST(SpeciesMap, LayoutFollowsTheFileFormat) {
    const auto layout = speciesLayout();
    ASSERT_EQ(layout.size(), 86u);
    // One element more than there are lines, so a line number is its own index and element 0 stays
    // unused.
    std::vector<int32_t> seen(87, 0);
    for (const auto& row : kExpectedLayout) {
        for (int32_t n = row.first; n <= row.last; ++n) {
            ++seen[static_cast<size_t>(n)];
            const SpeciesLine& l = layout[static_cast<size_t>(n - 1)];
            EXPECT_EQ(l.layout, row.layout) << "line " << n;
            EXPECT_EQ(l.count, row.count) << "line " << n;
        }
    }
    // A count of 0 would be a gap in the expected table and 2 an overlap, so the table itself is
    // checked along with the layout.
    for (int32_t n = 1; n <= 86; ++n) EXPECT_EQ(seen[static_cast<size_t>(n)], 1) << n;
}

// Checks the map in both directions. First the positions: each is claimed once. Then the names:
// each parameter in the two lists above comes from one source, and no source gives a name outside
// those lists and a few exceptions.
TEST(SpeciesMap, EveryPositionHoldsOneNameAndEveryUsedParameterOnePlace) {
    // Each value position of each line (phase lines apart) is mapped once.
    const auto layout = speciesLayout();
    // Keyed by line and position, with the number of slots that claim it.
    std::map<std::pair<int32_t, int32_t>, int32_t> covered;
    // Counts a name across all sources together, so one supplied by both the species file and the
    // ecotype would show as 2.
    std::map<std::string, int32_t> names;
    for (const SpeciesSlot& slot : speciesMap()) {
        // These bounds are fatal because the line number is used as an index just below.
        ASSERT_GE(slot.line, 1);
        ASSERT_LE(slot.line, 86);
        const SpeciesLine& l = layout[static_cast<size_t>(slot.line - 1)];
        ASSERT_NE(l.layout, LineLayout::Phase) << slot.name;
        for (int32_t i = 0; i < slot.count; ++i) {
            // A slot can describe several values spaced along its line. With pos 1, stride 2 and
            // count 3 it claims positions 1, 3 and 5.
            const int32_t pos = slot.pos + i * slot.stride;
            EXPECT_GE(pos, 1) << slot.name;
            EXPECT_LE(pos, positions(l)) << slot.name << " line " << slot.line;
            ++covered[{slot.line, pos}];
        }
        // A text slot is a curve's type, a code or a letter; numbers bind to
        // numbers.
        const bool textPosition = (l.layout == LineLayout::Curve && slot.pos == 5) ||
                                  l.layout == LineLayout::Code ||
                                  (l.layout == LineLayout::LetterValues && slot.pos == 1);
        // The name "reserved" may stand for several fields, so it is neither counted nor checked
        // for type. Its positions were still counted above, which keeps the coverage check
        // complete.
        if (std::string(slot.name) != "reserved") {
            // Works both ways: a text position must have no accessor for a number, and a numeric
            // position must have one.
            EXPECT_EQ(textPosition, slot.real == nullptr) << slot.name;
            ++names[slot.name];
        }
    }
    for (int32_t n = 1; n <= 86; ++n) {
        const SpeciesLine& l = layout[static_cast<size_t>(n - 1)];
        if (l.layout == LineLayout::Phase) continue;
        for (int32_t pos = 1; pos <= positions(l); ++pos) {
            // Looking up an absent key inserts 0, so an unmapped position fails as 0 and a doubly
            // mapped one as 2. The extra parentheses keep the comma inside the braces from
            // splitting the macro's arguments.
            EXPECT_EQ((covered[{n, pos}]), 1) << "line " << n << " position " << pos;
        }
    }
    const auto phase = phaseLineMap();
    ASSERT_EQ(phase.size(), 8u);
    // Starts at 1 because the first of the eight fields is the phase number, which selects the row
    // and is not itself a stored parameter.
    for (size_t i = 1; i < phase.size(); ++i) ++names[phase[i]];
    for (const char* n : ecotypeMap()) ++names[n];
    for (const char* n : cultivarMap()) ++names[n];
    for (const char* n : derivedValues()) ++names[n];
    EXPECT_EQ(ecotypeMap().size(), 19u);
    EXPECT_EQ(cultivarMap().size(), 15u);

    std::set<std::string> used;
    // insert() reports false for a name already present, so these two loops also prove that
    // neither list repeats a name and that the lists do not overlap.
    for (const char* n : kUsedBySpecies) EXPECT_TRUE(used.insert(n).second) << n;
    for (const char* n : kUsedFromGenotype) EXPECT_TRUE(used.insert(n).second) << n;
    // A name that no source supplies is created here with 0 and fails. That added entry does not
    // disturb the reverse check below, since it is in the used set.
    for (const auto& n : used) EXPECT_EQ(names[n], 1) << n;
    // Every name the map gives is one of those, or reserved, or an ecotype
    // value that only feeds a derived value.
    const std::set<std::string> intermediate = {"reserved", "EM-FL", "FR-PD", "FR-EP", "PPSHFT"};
    for (const auto& [n, count] : names) {
        EXPECT_TRUE(used.count(n) || intermediate.count(n)) << n;
    }
}

// Works in two stages: first the text itself must have something in every field, since a blank
// numeric field can read as zero unnoticed; then every mapped value is spoiled before the read to
// show that the reader overwrites it.
TEST_F(SpeciesFiles, ShippedFileFillsEveryMappedValue) {
    // Every position of every data line holds a value in the file.
    const auto data = dataLines();
    ASSERT_EQ(data.size(), 86u);
    const auto layout = speciesLayout();
    for (size_t n = 0; n < data.size(); ++n) {
        // Padding lets substr() work on short lines; it throws when the start lies beyond the end
        // of the string.
        const std::string line = fortio::padTo(data[n], 80);
        for (const auto& [from, to] : columns(layout[n])) {
            EXPECT_NE(line.substr(from, to - from).find_first_not_of(' '), std::string::npos)
                << "line " << n + 1 << " columns " << from + 1 << "-" << to;
        }
    }

    // Reading replaces every mapped value.
    std::ofstream("TEST.SPE") << shipped_;
    LegumeState p;
    for (const SpeciesSlot& slot : speciesMap()) {
        for (int32_t i = 0; i < slot.count; ++i) {
            // NaN marks a number as unread: anything the reader skips stays NaN and fails the
            // isfinite check below. The "?" does the same for text, as it matches no accepted
            // code.
            if (slot.real) *slot.real(p.plant, i) = std::nanf("");
            if (slot.text) *slot.text(p.plant, i) = "?";
            if (slot.curve) *slot.curve(p.plant, i) = "?";
            if (slot.letter) *slot.letter(p.plant) = '?';
        }
    }
    fortio::Units units;
    IPCROP(units, s_, p);
    const std::set<std::string> curves = {"LIN", "QDR", "SIN", "INL", "SHO", "LON", "NON"};
    for (const SpeciesSlot& slot : speciesMap()) {
        for (int32_t i = 0; i < slot.count; ++i) {
            if (slot.real) {
                EXPECT_TRUE(std::isfinite(*slot.real(p.plant, i))) << slot.name;
            }
        }
        // REPMOD is the one slot allowed to use the text accessor, so the single comparison after
        // the loop covers all slots of that kind.
        EXPECT_FALSE(slot.text && std::string(slot.name) != "REPMOD") << slot.name;
        if (slot.curve) {
            const CurveType& type = *slot.curve(p.plant, 0);
            EXPECT_TRUE(curves.count(type.code())) << slot.name;
            // The curve is known as soon as the code is read.
            EXPECT_NE(type.kind(), CurveType::Kind::Unknown) << slot.name;
        }
    }
    EXPECT_EQ(p.plant.REPMOD, "SD");
    EXPECT_EQ(p.plant.PODOPT, 'N');
    // Phase lines are not part of speciesMap(), so the loop above does not reach their curves; the
    // thirteen rows are checked here.
    for (size_t j = 0; j < 13; ++j) {
        EXPECT_TRUE(curves.count(p.plant.TCURV[j].code())) << j;
        EXPECT_TRUE(curves.count(p.plant.PCURV[j].code())) << j;
        EXPECT_EQ(p.plant.TCURV[j].kind(), CurveType::parse(p.plant.TCURV[j].code())) << j;
        EXPECT_GE(s_.run.PHTYPE[j], 1);
        EXPECT_GE(s_.run.PHPRIO[j], 1);
    }
    // The percentage of line 23 is a fraction once read; the water balance
    // gets its values.
    EXPECT_FLOAT_EQ(p.plant.NMOBMX, p.plant.SPEVAL[22][2]);
    EXPECT_LT(p.plant.NMOBMX, 1.0f);
    EXPECT_EQ(s_.soil.RTAIR, p.plant.RTAIR);
    EXPECT_EQ(s_.soil.UPTRAT, p.plant.UPTRAT);
    EXPECT_EQ(s_.water.UPTMAX, p.plant.UPTMAX);
}

TEST_F(SpeciesFiles, LayoutOfValuesCodesAndPhaseLines) {
    // Fields without a point take their implied decimals; codes and letters
    // are upper-cased; the phase number picks the row whatever the order.
    auto data = dataLines();
    // Reads as 0.68 and 32.0: the point is placed two digits from the right when the field has
    // none.
    data[0] = "    68  3200  5000";         // two decimals implied
    // 800 becomes 80.0 and 25 becomes 2.5, while .0065 keeps its own point, which overrides the
    // implied decimal.
    data[1] = "   800    25.0065";          // one decimal implied, or as written
    data[11] = "        8500  40.0";        // the first field 12 columns wide
    data[22] = "   1.0   3.0  12.5   2.0";  // the third value a percentage
    data[24] = "    pd";
    data[62] = "     y  10.0  0.50 -1.00  0.50  0.15";
    data[27] = "  5.00 20.00 35.00 44.00   qdr";
    std::reverse(data.begin() + 66, data.begin() + 79);
    const LegumeState p = readSpecies("*TEST SPECIES\n" + joined(data));
    EXPECT_FLOAT_EQ(p.plant.KCAN, 0.68f);
    EXPECT_FLOAT_EQ(p.plant.PARMAX, 32.0f);
    EXPECT_FLOAT_EQ(p.plant.CO2CMP, 80.0f);
    EXPECT_FLOAT_EQ(p.plant.CO2MAX, 2.5f);
    EXPECT_FLOAT_EQ(p.plant.CO2EFF, 0.0065f);
    EXPECT_FLOAT_EQ(p.plant.RESPM, 850.0f);
    EXPECT_FLOAT_EQ(p.plant.RESPP, 40.0f);
    EXPECT_FLOAT_EQ(p.plant.NMOBMN, 1.0f);
    EXPECT_FLOAT_EQ(p.plant.NMOBMX, 0.125f);
    EXPECT_EQ(p.plant.REPMOD, "PD");
    EXPECT_EQ(p.plant.PODOPT, 'Y');
    EXPECT_EQ(p.plant.NFCTMP.type, "qdr");
    EXPECT_FLOAT_EQ(p.plant.NFCTMP.p[3], 44.0f);
    EXPECT_FLOAT_EQ(p.plant.DETCOF, 0.5f);
    // Phase lines reversed: still phase by phase.
    EXPECT_EQ(s_.run.PHPRIO[9], 9);
    EXPECT_EQ(s_.run.PHTYPE[9], 3);
    EXPECT_EQ(s_.run.PHPRIO[12], 6);
    EXPECT_FLOAT_EQ(p.plant.WSENS[0], -1.0f);
    EXPECT_FLOAT_EQ(p.plant.WSENS[8], 0.4f);
    EXPECT_EQ(p.plant.PCURV[4], "SHO");
}

TEST_F(SpeciesFiles, CommentAndHeaderLinesBetweenDataLinesChangeNothing) {
    const LegumeState plain = readSpecies("*SPECIES\n" + joined(dataLines()));
    std::string busy = "*SPECIES\n! comment\n\n";
    for (const auto& l : dataLines()) busy += "@ A HEADER\n! a comment\n   \n" + l + "\n";
    const LegumeState commented = readSpecies(busy);
    // Compares the whole plant state, so a value shifted by a skipped line shows up wherever it
    // lands.
    EXPECT_TRUE(plain == commented);
    EXPECT_TRUE(readSpecies(shipped_) == plain);
}

TEST_F(SpeciesFiles, BadSpeciesFilesAreKeyedErrors) {
    struct Case {
        const char* what;
        std::string text;
        // A regular expression for the error report. The (.|\n)* parts let a match run from the
        // message to the key across line breaks.
        const char* pattern;
    };
    auto data = dataLines();
    auto shortFile = data;
    shortFile.resize(50);
    auto sectioned = data;
    sectioned.insert(sectioned.begin() + 40, "*SECOND SECTION");
    const Case cases[] = {
        {"a letter in a number", withLine(9, "  0.05  abcd  0.10  0.20   0.0"),
         "Line: +[0-9]+   Error key: IPCROP"},
        {"the file ends early", "*S\n" + joined(shortFile), "Error key: IPCROP"},
        {"only section lines", "*S\n*T\n", "Error key: IPCROP"},
        {"a section line among the data", "*S\n" + joined(sectioned), "Error key: IPCROP"},
        {"phase 14", withLine(67, " 14  1  LIN  NON  1 -1.00  0.00  0.00"),
         "outside 1 to 13(.|\n)*Error key: IPCROP"},
        {"a phase twice", withLine(68, "  1  1  LIN  NON  2 -0.20  0.00  0.00"),
         "same development phase(.|\n)*Error key: IPCROP"},
        {"response type 6", withLine(68, "  2  6  LIN  NON  2 -0.20  0.00  0.00"),
         "response type(.|\n)*Error key: IPCROP"},
        {"opening stage 0", withLine(68, "  2  1  LIN  NON  0 -0.20  0.00  0.00"),
         "opening stage(.|\n)*Error key: IPCROP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_KEYED(readSpecies(c.text), c.pattern);
    }
    // A missing file.
    fs::remove("TEST.SPE");
    EXPECT_KEYED(
        {
            fortio::Units units;
            LegumeState p;
            IPCROP(units, s_, p);
        },
        "File: TEST.SPE +Line: +0   Error key: IPCROP");
}

namespace {

// An ecotype line of the file layout.
std::string ecotypeLine(const std::string& id, const std::string& name,
                        const std::vector<float>& e) {
    // The head is 30 columns: id 6, a space, name 16, then seven for two integers, the 6 being
    // what ends up in ECOGRP[0]. Each value adds a space and F5.2, six columns in all, so values
    // are rounded to two decimals and must stay below 100 to fit.
    std::string l = fortio::padTo(id, 6) + " " + fortio::padTo(name, 16) + "   6  1";
    for (float v : e) l += " " + fortio::fmt("(F5.2)", v);
    return l;
}

}  // namespace

TEST_F(SpeciesFiles, EcotypeOfTheCultivarOrTheDefault) {
    //                     E1   E2   E3   E4   E5   E6    E7   E8   E9   E10
    const std::vector<float> a = {0.1f, 3.6f, 4.0f, 5.0f, 3.0f, 0.25f, 0.4f, 9.0f, 16.0f, 0.33f,
                                  // E11 E12 E13 E14  E15   E16 E17   E18 E19 E20
                                  0.0f, 1.1f, 0.9f, 12.0f, 0.05f, 0.0f, 0.5f, 0.0f, 0.0f, 7.0f};
    std::vector<float> d = a;
    // The default differs from the first ecotype in this one value, the planting-to-emergence
    // time, so PHDUR[0] reveals which line was used.
    d[1] = 2.0f;
    std::ofstream("TEST.ECO") << "*ECOTYPES\n! comment\n@ECO# NAME\n"
                              << "       not an ecotype line\n"
                              << ecotypeLine("SB0001", "FIRST", a) << "\n"
                              << ecotypeLine("DFAULT", "THE DEFAULT", d) << "\n";
    // CSDL PPSEN EM-FL FL-SH FL-SD SD-PM FL-LF ...
    s_.cultivar.coef = {12.5f,  0.25f,  19.0f, 7.0f,  15.0f, 30.0f, 26.0f, 1.0f,
                        375.0f, 180.0f, 1.0f,  0.17f, 23.0f, 2.0f,  10.0f};
    struct Case {
        const char* wanted;
        const char* stored;
        float plantingToEmergence;
    };
    // Covers an id that is found, one that is not and falls back to the default, and the default
    // asked for by name.
    for (const Case& c : {Case{"SB0001", "SB0001", 3.6f}, Case{"SB0999", "DFAULT", 2.0f},
                          Case{"DFAULT", "DFAULT", 2.0f}}) {
        SCOPED_TRACE(c.wanted);
        // Must be set on every pass because IPECO overwrites it with the id it actually used:
        // SB0999 goes in and DFAULT comes out.
        s_.ids.ECONO = c.wanted;
        fortio::Units units;
        LegumeState p;
        IPECO(units, s_, p);
        EXPECT_EQ(s_.ids.ECONO, c.stored);
        EXPECT_FLOAT_EQ(p.plant.PHDUR[0], c.plantingToEmergence);
        EXPECT_FLOAT_EQ(p.plant.ECOVAL[18], 0.0f);  // E19 taken, E20 not
        EXPECT_EQ(p.plant.ECOGRP[0], 6);
    }
    // The loop ended with the default selected, so the first ecotype has to be chosen again before
    // its values are checked.
    s_.ids.ECONO = "SB0001";
    fortio::Units units;
    LegumeState p;
    IPECO(units, s_, p);
    const PLSTAT& pl = p.plant;
    EXPECT_EQ(pl.ECONAM, "FIRST");
    EXPECT_FLOAT_EQ(pl.CSDL, 12.5f);
    EXPECT_FLOAT_EQ(pl.PODUR, 10.0f);
    EXPECT_FLOAT_EQ(pl.PPMIN, 0.1f);
    EXPECT_FLOAT_EQ(pl.HTSCAL, 1.1f);
    EXPECT_FLOAT_EQ(pl.COLDSL, 0.05f);
    // Durations of the phases, from the ecotype, the cultivar and derived.
    const float expected[13] = {3.6f,
                                4.0f,
                                5.0f,
                                3.0f,
                                19.0f - 5.0f - 3.0f,
                                7.0f,
                                7.0f + (15.0f - 7.0f) * 0.25f,
                                15.0f,
                                30.0f * 0.4f,
                                30.0f,
                                9.0f,
                                16.0f,
                                26.0f};
    for (size_t j = 0; j < 13; ++j) EXPECT_FLOAT_EQ(pl.PHDUR[j], expected[j]) << j + 1;
    // Day lengths of the photoperiod response, shifted by E17 after flowering.
    EXPECT_FLOAT_EQ(pl.PPEND1, 12.5f + 0.9f / 0.25f);
    EXPECT_FLOAT_EQ(pl.PPCRT2, 12.0f);
    EXPECT_FLOAT_EQ(pl.PPEND2, 12.5f + 0.9f / 0.25f - 0.5f);
}

TEST_F(SpeciesFiles, DerivedDurationsAndDayLengthsAtTheirLimits) {
    const std::vector<float> e = {0.0f, 3.6f, 4.0f, 5.0f,  3.0f,  0.25f, 0.4f, 9.0f, 16.0f, 0.33f,
                                  0.0f, 1.0f, 1.0f, 12.0f, 0.05f, 0.0f,  0.0f, 0.0f, 0.0f,  0.0f};
    std::ofstream("TEST.ECO") << ecotypeLine("DFAULT", "D", e) << "\n";
    s_.ids.ECONO = "DFAULT";
    struct Case {
        const char* what;
        float PPSEN, EMFL, FLSH, FLSD;
        // Expected results. With a sensitivity of 0 the divisor is held at 0.000001, giving a huge
        // but finite day length. A negative one gives 12.5 - 2 = 10.5, below the critical length.
        // Phase 5 would be 7 - 5 - 3 = -1 and is held at 0. With seed before pod, phase 7 would be
        // 7 - 2 * 0.25 = 6.5 but stays at 7.
        float PPEND1, PHDUR5, PHDUR7;
    };
    const Case cases[] = {
        {"insensitive", 0.0f, 19.0f, 7.0f, 15.0f, 12.5f + 1.0f / 0.000001f, 11.0f, 9.0f},
        {"long-day response", -0.5f, 19.0f, 7.0f, 15.0f, 12.5f - 2.0f, 11.0f, 9.0f},
        {"juvenile and induction longer than EM-FL", 0.25f, 7.0f, 7.0f, 15.0f, 16.5f, 0.0f, 9.0f},
        {"first seed before first pod", 0.25f, 19.0f, 7.0f, 5.0f, 16.5f, 11.0f, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The full list is rebuilt for each case, so just the four varied coefficients differ
        // between passes.
        s_.cultivar.coef = {12.5f,  c.PPSEN, c.EMFL, c.FLSH, c.FLSD, 30.0f, 26.0f, 1.0f,
                            375.0f, 180.0f,  1.0f,   0.17f,  23.0f,  2.0f,  10.0f};
        fortio::Units units;
        LegumeState p;
        IPECO(units, s_, p);
        EXPECT_FLOAT_EQ(p.plant.PPEND1, c.PPEND1);
        EXPECT_FLOAT_EQ(p.plant.PHDUR[4], c.PHDUR5);
        EXPECT_FLOAT_EQ(p.plant.PHDUR[6], c.PHDUR7);
    }
}

TEST_F(SpeciesFiles, NoEcotypeAndNoDefaultIsAKeyedError) {
    std::ofstream("TEST.ECO") << ecotypeLine("SB0001", "ONLY", std::vector<float>(20, 1.0f))
                              << "\n";
    s_.ids.ECONO = "SB0999";
    EXPECT_KEYED(
        {
            fortio::Units units;
            LegumeState p;
            IPECO(units, s_, p);
        },
        "default ecotype(.|\n)*File: TEST.ECO(.|\n)*Error key: IPECO");
    std::ofstream("TEST.ECO") << "SB0001 BAD VALUES         6  1  abc\n";
    EXPECT_KEYED(
        {
            fortio::Units units;
            LegumeState p;
            IPECO(units, s_, p);
        },
        "Line: +1   Error key: IPECO");
}

TEST_F(SpeciesFiles, ShippedEcotypesAndCultivars) {
    // The shipped ecotype file has the default and the sample cultivar's
    // ecotype; the cultivar file's lines read as cultivar records.
    std::ofstream("TEST.ECO") << ecotypes_;
    const std::string& cul = cultivars_;
    int32_t cultivars = 0;
    for (const auto& l : lines(cul)) {
        if (!isData(l)) continue;
        ++cultivars;
        SCOPED_TRACE(l);
        // The ecotype id stands in columns 25 to 30. Padding to 30 keeps substr() valid for a
        // short line.
        s_.ids.ECONO = fortio::padTo(l, 30).substr(24, 6);
        // The vector gets its full size before pointers to its elements are taken below; growing
        // it afterwards could leave them dangling.
        s_.cultivar.coef.assign(15, 0.0f);
        std::vector<fortio::Target> t;
        for (float& v : s_.cultivar.coef) t.emplace_back(&v);
        ASSERT_TRUE(fortio::readRecord("(30X,15F6.0)", l, t));
        fortio::Units units;
        LegumeState p;
        IPECO(units, s_, p);
        // IPECO stores the id it used, so this proves that the cultivar's own ecotype was found
        // and the fallback was not taken.
        EXPECT_NE(s_.ids.ECONO, "DFAULT");
        EXPECT_GT(p.plant.PHDUR[4], 0.0f);
        // Holds when the photoperiod sensitivity is positive, since a negative one puts the end
        // point below the critical day length.
        EXPECT_GT(p.plant.PPEND1, p.plant.CSDL);
    }
    // Also guards against a loop that met no data lines and so checked nothing.
    EXPECT_EQ(cultivars, 3);
    EXPECT_NE(cul.find("\nVR0001 KELLA MID        SB0602"), std::string::npos);
}
