// The reader of experiment details files: sections, columns, defaults, the
// rules that join lines into levels, and its messages.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "expedit/core/xfile.hpp"
#include "recorder.hpp"
#include "vorta/testing.hpp"

using namespace expedit;
using expedittest::RecordingReporter;
using vortatest::cols;

namespace {

// The first eight characters of the code become exptCode, the next two cropGroup, and the rest of
// the line the name. Nearly every test text starts with this line, because a section in front of
// it is answered with a message.
const std::string kIdent = "*EXP.DETAILS: ABCD9101SB A SMALL TRIAL";

// Writes a text to the scratch directory and reads it back with a new reader. The recorder belongs
// to the test, so messages of several reads pile up until they are cleared.
class XFileRead : public vortatest::ScratchDirTest {
  protected:
    // The experiment read from a file holding `text`.
    fileX read(const std::string& text, xTypes type = xTypes::experiment,
               const std::string& name = "ABCD9101.SBX") {
        vortatest::writeText(name, text);
        fileX x;
        XFileReader reader(rep);
        reader.templateX = &x;
        reader.xType = type;
        reader.xFileName = name;
        reader.readXFile();
        return x;
    }
    // The texts of all messages in the order they came; their kind is dropped.
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& m : rep.messages) out.push_back(m.text);
        return out;
    }
    RecordingReporter rep;
};

// Level numbers in list order, so one comparison checks the count, the order and repeated numbers.
template <class Level>
std::vector<int> numbers(const std::list<Level>& levels) {
    std::vector<int> out;
    for (const auto& lv : levels) out.push_back(lv.level);
    return out;
}

TEST_F(XFileRead, IdentificationAfterBlankAndCommentLines) {
    // Line ends with and without CR are mixed on purpose: the CR must not stay at the end of the
    // experiment name.
    const fileX x = read("\n! a comment\r\n\n" + kIdent + "\r\n! more\n");
    EXPECT_EQ(x.exptCode, "ABCD9101");
    EXPECT_EQ(x.cropGroup, "SB");
    EXPECT_EQ(x.exptName, "A SMALL TRIAL");
    EXPECT_TRUE(rep.messages.empty());
    // Other kinds of work take their own crop group.
    EXPECT_EQ(read(kIdent + "\n", xTypes::seasonal, "ABCD9101.SNX").cropGroup, "SN");
}

TEST_F(XFileRead, TreatmentColumnsByKindOfWork) {
    // The columns for R, O, C and SA hold 1, 1, 2 and 4, none of them zero, so a column that is
    // ignored shows as 0. O is taken for a sequence, SA for an experiment, and C for none of the
    // four kinds.
    const std::string row = " 3 1 1 2 DRY, LATE                  2  1  4  1  1  3  1  0  0  0  0  1  1";
    const struct {
        xTypes type;
        int R, O, C, SA;
    } cases[] = {
        {xTypes::experiment, 1, 0, 0, 4},
        {xTypes::sequence, 1, 1, 0, 0},
        {xTypes::seasonal, 1, 0, 0, 0},
        {xTypes::spatial, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const fileX x = read(kIdent + "\n*TREATMENTS\n" + row + "\n", c.type);
        ASSERT_EQ(x.trts.size(), 1u);
        const trt& t = x.trts.front();
        EXPECT_EQ(t.N, 3);
        EXPECT_EQ(std::vector<int>({t.R, t.O, t.C, t.SA}), std::vector<int>({c.R, c.O, c.C, c.SA}));
        // The name keeps its padding because the line goes on behind it. In the short rows further
        // down the line ends with the name, so A, B and C come without blanks.
        EXPECT_EQ(t.TNAME, "DRY, LATE                ");
        EXPECT_EQ(std::vector<int>({t.CU, t.FL, t.IC, t.MP, t.MI, t.MH, t.SM}),
                  std::vector<int>({2, 1, 1, 1, 3, 1, 1}));
        // An irrigated treatment too: a file never says its layers were calculated.
        EXPECT_EQ(t.soilInit, 0);
    }
    // Only the second column of a rotation field is read: 10 reads as 0.
    const fileX x = read(kIdent + "\n*TREATMENTS\n 110 0 0 X\n", xTypes::sequence);
    EXPECT_EQ(x.trts.front().R, 0);
    // Treatments ascend by number, equal numbers in file order.
    const fileX y = read(kIdent + "\n*TREATMENTS\n 2 1 0 0 B\n 1 1 0 0 A\n 2 1 0 0 C\n");
    std::vector<std::string> names;
    for (const trt& t : y.trts) names.push_back(t.TNAME.str());
    EXPECT_EQ(names, std::vector<std::string>({"A", "B", "C"}));
}

TEST_F(XFileRead, FieldLinesMakeALevelThenItsSecondLine) {
    // Laid out as the second line of a level, but placed first in the section, before level 2 has
    // any line.
    const std::string second = cols({{1, " 2"}, {4, "        1.50000"}, {20, "        2.00000"},
                                     {36, "   100.00"}, {46, "             40.0"}, {64, "   10"},
                                     {70, "  2.0"}, {76, " 90.0"}});
    const fileX x = read(kIdent + "\n*FIELDS\n" + second + "\n" +
                         cols({{1, " 1"}, {4, "FLD00001"}, {13, "ABCD"}, {22, "  2.5"},
                               {28, "    0"}, {58, "SIL"}, {64, "  150"}, {70, "ABCD000001"}}) +
                         "\n" +
                         cols({{1, " 1"}, {4, "       12.00000"}, {20, "       -3.50000"},
                               {76, "  5.0"}}) +
                         "\n");
    // Level 2 is read first, yet the list ascends by number.
    ASSERT_EQ(numbers(x.flds), std::vector<int>({1, 2}));
    const field& one = x.flds.front();
    EXPECT_EQ(one.ID_FIELD, "FLD00001");
    // This column keeps its trailing blanks up to the full eight characters, unlike an empty
    // ID_FIELD, which loses them.
    EXPECT_EQ(one.WSTA, "ABCD    ");
    EXPECT_FLOAT_EQ(one.FLSA, 2.5f);
    EXPECT_EQ(one.FLDT, "DR000");  // blank columns keep the defaults
    EXPECT_EQ(one.FLST, "00000");
    EXPECT_EQ(one.SLTX, "SIL  ");
    EXPECT_FLOAT_EQ(one.SLDP, 150);
    EXPECT_EQ(one.ID_SOIL, "ABCD000001");
    EXPECT_FLOAT_EQ(one.XCRD, 12);
    EXPECT_FLOAT_EQ(one.YCRD, -3.5f);
    EXPECT_FLOAT_EQ(one.SLAS, 5);
    // A second line before any first line is read as a first line.
    const field& two = x.flds.back();
    // Columns 4-11 of that line hold nothing but blanks.
    EXPECT_EQ(two.ID_FIELD, "");
    EXPECT_FLOAT_EQ(two.XCRD, 0);
    // The number 1.50000 stands in columns 12-18, so a cut from column 13 loses the 1 and takes in
    // two blanks at the end.
    EXPECT_EQ(two.WSTA, ".50000  ");  // columns 13-20 of a second line
}

TEST_F(XFileRead, EntryLinesJoinTheLastHeaderRead) {
    // A line joins the last header if it has the same level number; otherwise it is read as a
    // header itself. In the soil section, 1 and 1 make a header and its layer, 2 a new header, the
    // next 1 again a header, and the last 1 its layer.
    const fileX x = read(kIdent +
                         "\n*SOIL ANALYSIS\n"
                         " 1 91120\n"
                         " 1    15  1.38\n"
                         " 2 91121 IB001\n"
                         " 1    30  1.41\n"  // not the last header: a new level 1
                         " 1    45  1.44\n"
                         "*INITIAL CONDITIONS\n"
                         " 1    SB 91130   100\n"
                         " 1     5 0.180   0.6   1.5\n"
                         " 1    15 0.182\n"
                         "*IRRIGATION\n"
                         " 1  0.80\n"
                         " 1 91150 IR001    25     3\n");
    ASSERT_EQ(numbers(x.soils), std::vector<int>({1, 1, 2}));
    auto it = x.soils.begin();
    // The later level 1 goes before the earlier one and gets the lines after it.
    EXPECT_EQ(it->SADAT, "   30");
    EXPECT_EQ(it->SMHB, " 1.41");
    EXPECT_EQ(it->layers.size(), 1u);
    ++it;
    EXPECT_EQ(it->SADAT, "91120");
    EXPECT_EQ(it->SMHB, "SA011");  // blank method codes take the defaults
    EXPECT_EQ(it->SMPX, "SA001");
    ASSERT_EQ(it->layers.size(), 1u);
    EXPECT_FLOAT_EQ(it->layers.front().SADM, 1.38f);
    // The layer line ends before this column, and -99 marks the missing value.
    EXPECT_FLOAT_EQ(it->layers.front().SAOC, -99);
    EXPECT_EQ(x.soils.back().SMHB, "IB001");

    ASSERT_EQ(x.inits.size(), 1u);
    const initC& c = x.inits.front();
    // Leading blanks stay in this field, whereas the planting codes PLME and PLDS lose theirs.
    EXPECT_EQ(c.PCR, "   SB");
    EXPECT_FLOAT_EQ(c.ICRN, 1);  // blank columns keep the defaults
    EXPECT_FLOAT_EQ(c.ICRID, 15);
    ASSERT_EQ(c.layers.size(), 2u);
    EXPECT_FLOAT_EQ(c.layers.back().SH2O, 0.182f);
    EXPECT_FLOAT_EQ(c.layers.back().SNH4, -99);

    ASSERT_EQ(x.irrs.size(), 1u);
    EXPECT_FLOAT_EQ(x.irrs.front().EFIR, 0.8f);
    // The header gives just the 0.80; the depth comes from the defaults.
    EXPECT_FLOAT_EQ(x.irrs.front().IDEP, 30);
    ASSERT_EQ(x.irrs.front().events.size(), 1u);
    EXPECT_EQ(x.irrs.front().events.front().IIRV, 3);
    EXPECT_TRUE(rep.messages.empty());
}

// These sections have no header lines, so a change of the level number is what starts a new level.
// The fertilizer numbers 1, 1, 2, 1 give three runs with two, one and one entries.
TEST_F(XFileRead, DatedEntriesMakeALevelPerRunOfLines) {
    const fileX x = read(kIdent +
                         "\n*FERTILIZERS (INORGANIC)\n"
                         " 1 91146 FE005 AP002    10\n"
                         " 1 91180 FE001 AP001     5\n"
                         " 2 91146 FE005 AP002    10    30\n"
                         " 1 91190 FE001 AP001     5    15\n"
                         "*TILLAGE\n"
                         " 1 91141 TI003  12.5\n"
                         " 1 91142 TI001\n");
    // Levels 1, 2, 1 make two levels numbered 1, the later before the earlier.
    ASSERT_EQ(numbers(x.ferts), std::vector<int>({1, 1, 2}));
    // The front of the list is the run read last, because a level goes in before those with the
    // same number.
    const auto& later = x.ferts.front().entries;
    const auto& earlier = std::next(x.ferts.begin())->entries;
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later.front().FDATE, "91190");
    ASSERT_EQ(earlier.size(), 2u);
    // A blank amount: 0 on a level's first line, -99 on its further lines.
    EXPECT_FLOAT_EQ(earlier.front().FAMN, 0);
    EXPECT_FLOAT_EQ(earlier.back().FAMN, -99);
    // The 5 is the depth, the last number on that line; the amount behind it is what is missing.
    EXPECT_FLOAT_EQ(earlier.back().FDEP, 5);
    EXPECT_FLOAT_EQ(later.front().FAMN, 15);
    // The tillage depth is a whole number; a blank one is 15.
    ASSERT_EQ(x.tills.size(), 1u);
    EXPECT_FLOAT_EQ(x.tills.front().entries.front().TDEP, 12);
    EXPECT_FLOAT_EQ(x.tills.front().entries.back().TDEP, 15);
}

TEST_F(XFileRead, PlantingBlanksAndKeptColumns) {
    // Level 1 leaves the two code columns blank and so shows their defaults, S and R; level 2
    // fills them with T and H.
    const std::string line =
        cols({{1, " 1 88150       30.0"}, {40, "   76"}, {87, "   150   2.5    10     3"}});
    const fileX x = read(kIdent + "\n*PLANTING DETAILS\n" + line + "\n" +
                         cols({{1, " 2 88160"}, {16, " 30.0  28.0     T     H"}}) + "\n");
    ASSERT_EQ(x.plts.size(), 2u);
    const pltLv& p = x.plts.front();
    EXPECT_EQ(p.PLME, "S");
    EXPECT_EQ(p.PLDS, "R");
    // The columns behind the first 30.0 are blank here and PPOE still comes out as 30; level 2
    // gives its own 28.0.
    EXPECT_FLOAT_EQ(p.PPOE, 30);
    EXPECT_FLOAT_EQ(p.PLRS, 76);
    // From column 87 on, the line is kept as one piece of text, inner and leading blanks included,
    // instead of being split into numbers.
    EXPECT_EQ(p.kept, "   150   2.5    10     3");
    EXPECT_EQ(x.plts.back().PLME, "T");  // stored without leading blanks
    EXPECT_EQ(x.plts.back().PLDS, "H");
    EXPECT_FLOAT_EQ(x.plts.back().PPOE, 28);
}

TEST_F(XFileRead, EnvironmentAndChemicalColumns) {
    const fileX x = read(kIdent +
                         "\n*ENVIRONMENT\n"
                         " 1 91130 A 0.0 M 1.1 A-2.5 A 1.5       R 450\n"
                         "*CHEMICALS\n"
                         " 1 91147 CH001  1.10 AP001     0   -99 PRE-EMERGENCE HERBICIDE\n");
    const envLayer& e = x.envs.front().entries.front();
    EXPECT_EQ(e.ERADc, "M");
    EXPECT_FLOAT_EQ(e.ERAD, 1.1f);
    // The minus sign touches the letter, so letter and number must be separated by column and not
    // at blanks.
    EXPECT_FLOAT_EQ(e.EMAX, -2.5f);
    // A pair left blank in the middle of the line gives an empty letter and -99, and the pair
    // after it is still read from its own columns.
    EXPECT_EQ(e.ERAINc, "");
    EXPECT_FLOAT_EQ(e.ERAIN, -99);
    EXPECT_FLOAT_EQ(e.ECO2, 450);
    EXPECT_FLOAT_EQ(e.EWIND, -99);  // the line ends before it
    const chemLayer& c = x.chems.front().entries.front();
    EXPECT_FLOAT_EQ(c.CHAMT, 1.1f);
    // Held as text, so the blanks in front of -99 remain.
    EXPECT_EQ(c.CHT, "  -99");
    // The rest of the line, with the blank that separates it from the column before.
    EXPECT_EQ(c.kept, " PRE-EMERGENCE HERBICIDE");
}

// Lines starting with @ say what the lines after them hold. The site is given without an address
// before it, so the reader has to go by the label and not by the order of the lines.
TEST_F(XFileRead, GeneralSection) {
    const fileX x = read(kIdent +
                         "\n*GENERAL\n"
                         "@PEOPLE\n"
                         "   A. GROWER, B. SOWER   \n"
                         "@SITE\n"
                         " KELLA RESEARCH FARM\n"
                         "@ PAREA  PRNO  PLEN  PLDR  PLSP  PLAY HAREA  HRNO  HLEN HARM...........\n"
                         "   36.0     6   7.5    90     0 IB01    12.0     2   4.0 HAND CUT\n"
                         "@NOTES\n"
                         "  RAIN DELAYED THE SOWING\n"
                         "\n"
                         " SECOND NOTE\n");
    // Blanks are taken off at both ends.
    EXPECT_EQ(x.people, "A. GROWER, B. SOWER");
    EXPECT_EQ(x.address, "");
    EXPECT_EQ(x.site, "KELLA RESEARCH FARM");
    EXPECT_FLOAT_EQ(x.PAREA, 36);
    EXPECT_EQ(x.PRNO, 6);
    EXPECT_FLOAT_EQ(x.PLEN, 7.5f);
    EXPECT_EQ(x.PLDR, 90);
    EXPECT_EQ(x.PLSP, 0);
    // Padded to the five characters of its column, since more columns follow.
    EXPECT_EQ(x.PLAY, "IB01 ");
    EXPECT_FLOAT_EQ(x.HAREA, 12);
    EXPECT_EQ(x.HRNO, 2);
    EXPECT_FLOAT_EQ(x.HLEN, 4);
    EXPECT_EQ(x.HARM, "HAND CUT");
    // The empty line between the two notes does not become a note.
    ASSERT_EQ(x.notes.size(), 2u);
    EXPECT_EQ(x.notes.front().line, "RAIN DELAYED THE SOWING");
    EXPECT_EQ(x.notes.back().line, "SECOND NOTE");
}

// Ten simulation control rows of a level, GENERAL's start date and the
// planting and harvest rows given.
std::string simLevel(int n, const std::string& pfrst, const std::string& plast,
                     const std::string& hlast) {
    // Right-aligned in two columns, where the reader expects the level number: 1 becomes " 1",
    // while 10 fills both.
    const std::string l = (n < 10 ? " " : "") + std::to_string(n);
    // The start date is fixed at 88120 for every level. The OP row gives a single Y and the other
    // option rows stay empty, so most one-letter fields come from the defaults.
    return l + " GE              1     1     S 88120  2150 LEVEL " + std::to_string(n) + "\n" +
           l + " OP              Y\n" + l + " ME\n" + l + " MA\n" + l + " OU\n" +
           cols({{1, l + " PL"}, {16, pfrst}, {22, plast}}) + "\n" + l + " IR\n" + l + " NI\n" +
           l + " RE\n" + cols({{1, l + " HA"}, {16, "    0"}, {22, hlast}}) + "\n";
}

TEST_F(XFileRead, SimulationControlLevelsAndTheirDates) {
    const std::string planting = "*PLANTING\n 1 88150\n";
    // With planting on 88150, placeholders and blanks become 7 days before, 88143, 7 days after,
    // 88157, and 365 days after. 1988 has 366 days, so 150 + 365 = 515 gives day 149 of 1989. A
    // bare day such as 120 gets the year 88, while -99 stays as it is.
    const struct {
        const char* pfrst;
        const char* plast;
        const char* hlast;
        const char* wantFirst;
        const char* wantLast;
        const char* wantHarvest;
    } cases[] = {
        {"  155", "  200", "  365", "88143", "88157", "89149"},  // placeholders (1988 is a leap year)
        {"  120", "  180", "  300", "88120", "88180", "88300"},  // days without a year
        {"", "", "", "88143", "88157", "89149"},                 // blanks
        {"00150", "25001", "99365", "00150", "25001", "99365"},  // dates of any year stay
        {"  -99", "87001", "  366", "  -99", "87001", "88366"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pfrst) + "/" + c.plast + "/" + c.hlast);
        const fileX x =
            read(kIdent + "\n" + planting + "*SIMULATION CONTROLS\n" +
                 simLevel(1, c.pfrst, c.plast, c.hlast));
        ASSERT_EQ(x.simCs.size(), 1u);
        EXPECT_EQ(x.simCs.front().PFRST, c.wantFirst);
        EXPECT_EQ(x.simCs.front().PLAST, c.wantLast);
        EXPECT_EQ(x.simCs.front().HLAST, c.wantHarvest);
    }
    // Levels stay in file order; blank one-letter fields take the values
    // of a new level.
    const fileX x = read(kIdent + "\n*SIMULATION CONTROLS\n" + simLevel(2, "", "", "") +
                         simLevel(1, "", "", ""));
    // Not sorted, unlike treatments, fields and soil levels, which come out ascending.
    ASSERT_EQ(numbers(x.simCs), std::vector<int>({2, 1}));
    const simLv& s = x.simCs.back();
    EXPECT_EQ(s.SNAME, "LEVEL 1");
    // This Y is the one given in the OP row; a new level of an experiment would have N here. NITRO
    // and WTHER are blank in the rows and get the new level's N and M.
    EXPECT_EQ(s.WATER, "Y");
    EXPECT_EQ(s.NITRO, "N");
    EXPECT_EQ(s.WTHER, "M");
    EXPECT_EQ(s.labelHarvest, "HA         ");  // as it stands in the line
    EXPECT_EQ(s.PFRST, "");  // no planting level: no dates
    EXPECT_TRUE(rep.messages.empty());
}

// Calls initSimC directly for the four kinds of work and for a value outside them. The unknown
// kind leaves the ten letters empty and gives one message, but the dates and the seed are still
// set.
TEST_F(XFileRead, NewSimulationLevelByKindOfWork) {
    pltLv p;
    // Late in a year of 365 days, so that adding 7 days must carry into the next year.
    p.PDATE = "99360";
    const struct {
        xTypes type;
        const char* letters;  // WATER NITRO WTHER FNAME OVVEW SUMRY GROUT WAOUT NIOUT DIOUT
    } cases[] = {{xTypes::experiment, "NNMNYYYYYY"},
                 {xTypes::sequence, "YYSYNANNNN"},
                 {xTypes::seasonal, "NNSYNANNNN"},
                 {xTypes::spatial, "NNSYNANNNN"},
                 {static_cast<xTypes>(7), "          "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // A recorder of its own for each row, so the message count at the end belongs to that kind
        // alone.
        RecordingReporter r;
        XFileReader reader(r);
        reader.xType = c.type;
        simLv s;
        reader.initSimC(s, &p);
        std::string got;
        for (const Text<1>* f : {&s.WATER, &s.NITRO, &s.WTHER, &s.FNAME, &s.OVVEW, &s.SUMRY,
                                 &s.GROUT, &s.WAOUT, &s.NIOUT, &s.DIOUT})
            got += f->empty() ? " " : f->str();
        EXPECT_EQ(got, c.letters);
        // Dates cross the year's end.
        EXPECT_EQ(s.PFRST, "99353");
        // Day 360 + 7 = 367, less the 365 days of 1999, is day 2 of year 00. The harvest date, 365
        // days after planting, is day 360 of that year.
        EXPECT_EQ(s.PLAST, "00002");
        EXPECT_EQ(s.HLAST, "00360");
        EXPECT_EQ(s.RSEED, 2150);
        EXPECT_EQ(r.messages.size(), c.type == static_cast<xTypes>(7) ? 1u : 0u);
    }
}

TEST_F(XFileRead, FileInformationByLabel) {
    // The two labels skip the first and third entries, so those must stay empty instead of being
    // filled in order.
    const fileX x = read(kIdent +
                         "\n*FILE INFORMATION\n"
                         "@SOIL\n"
                         "SOIL.SOL OF THE FARM\n"
                         "@EXPERIMENT\n"
                         "  KELLA TRIALS\n");
    EXPECT_EQ(x.wthInfo, "");
    EXPECT_EQ(x.soilInfo, "SOIL.SOL OF THE FARM");
    EXPECT_EQ(x.genoInfo, "");
    // The leading blanks stay, unlike in the texts of the GENERAL section.
    EXPECT_EQ(x.exptInfo, "  KELLA TRIALS");
    // Without labels the lines go in order.
    const fileX y = read(kIdent + "\n*FILE INFORMATION\nW\nS\nG\nE\n");
    EXPECT_EQ(std::vector<std::string>({y.wthInfo.str(), y.soilInfo.str(), y.genoInfo.str(),
                                        y.exptInfo.str()}),
              std::vector<std::string>({"W", "S", "G", "E"}));
}

TEST_F(XFileRead, KeywordsAnywhereInTheSectionLine) {
    // Three things in one text: words after the keyword do no harm, the lines of an unknown
    // section are dropped even when they look like a cultivar, and a section line naming both
    // FIELDS and CULTIVARS is read as cultivars.
    const fileX x = read(kIdent +
                         "\n*SOIL ANALYSIS OF THE FARM\n 1 91120\n"
                         "*UNKNOWN STUFF\n 1 SB VR0001 NOT A CULTIVAR\n"
                         "*FIELDS *CULTIVARS\n 1 SB VR0001 KELLA MID\n"
                         "*HARVEST DETAILS\n 1 91290\n");
    EXPECT_EQ(x.soils.size(), 1u);
    // Exactly one: the line below UNKNOWN STUFF must not have been added.
    ASSERT_EQ(x.cults.size(), 1u);
    EXPECT_EQ(x.cults.front().CNAME, "KELLA MID");
    ASSERT_EQ(x.harvs.size(), 1u);
    // The harvest line ends after its date, so the stage and the percentage come from the
    // defaults.
    EXPECT_EQ(x.harvs.front().HSTG, "GS000");
    EXPECT_FLOAT_EQ(x.harvs.front().HPC, 100);
}

TEST_F(XFileRead, LinesAreReadTo131Characters) {
    // Placed from column 100, these letters would reach column 239, far beyond the limit.
    const std::string longName(140, 'N');
    const fileX x = read(kIdent + "\n*SIMULATION\n" +
                         cols({{1, " 1 GE              1     1     S 88120  2150 LONG"},
                               {100, longName}}) +
                         "\n");
    ASSERT_EQ(x.simCs.size(), 1u);
    // Columns 71 to 131 are kept, which makes 61 characters.
    EXPECT_EQ(x.simCs.front().keptGeneral.size(), 61u);
    // The first 29 characters are columns 71-99; the N's then fill columns 100-131, 32 of the 140.
    EXPECT_EQ(x.simCs.front().keptGeneral.view().substr(29), std::string(32, 'N'));
}

TEST_F(XFileRead, Messages) {
    // A complete level of ten rows, so that one more row of the same level is the eleventh.
    const std::string simRows = simLevel(1, "", "", "");
    // Level number 0 stands for a line that belongs nowhere: it neither joins a level nor starts
    // one. In the first case the identification does follow, but too late, after another section.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> messages;
    } cases[] = {
        {"section before the identification", "*TREATMENTS\n 1 1 0 0 X\n" + kIdent + "\n",
         {"No *EXP.DETAILS section defined in ABCD9101.SBX."}},
        {"soil layer of no level", kIdent + "\n*SOIL\n 0    15  1.38\n",
         {"Unable to find matching level for this soil layer data."}},
        {"initial layer of no level", kIdent + "\n*INITIAL\n 0     5 0.180\n",
         {"Unable to find matching level for this initial condition layer data."}},
        {"irrigation event of no level", kIdent + "\n*IRRIGATION\n 0 91150 IR001    25\n",
         {"Unable to find matching level for this irrigation layer data."}},
        {"fertilizer of no level", kIdent + "\n*FERTILIZERS\n 0 91146 FE005\n",
         {"Unable to find matching level for this fertilizer layer data."}},
        {"environment of no level", kIdent + "\n*ENVIRONMENT\n 0 91146\n",
         {"Unable to find matching level for this environmental modification layer data."}},
        {"eleventh simulation row", kIdent + "\n*SIMULATION\n" + simRows + " 1 EXTRA\n",
         {"Too many lines of data in SIMULATION CONTROLS section."}},
        {"fifth information line", kIdent + "\n*FILE INFORMATION\nA\nB\nC\nD\nE\n",
         {"Too many lines of data in FILE INFORMATION section."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder outlives a single case, so earlier messages have to go first.
        rep.messages.clear();
        read(c.text);
        // The whole list is compared, so a second message would fail the case as well.
        EXPECT_EQ(errors(), c.messages);
    }
}

TEST_F(XFileRead, NamesOutsideTheDataDirectoryAreNotOpened) {
    std::filesystem::create_directories("sub");
    // This file really exists, so sub/ABCD9101.SBX is turned down for its directory part and not
    // for want of a file.
    vortatest::writeText("sub/ABCD9101.SBX", kIdent + "\n");
    vortatest::writeText("ABCD9101.SBX", kIdent + "\n");
    for (const char* name : {"sub/ABCD9101.SBX", "sub\\ABCD9101.SBX", "..\\ABCD9101.SBX",
                             "C:ABCD9101.SBX", "NOSUCH.SBX"}) {
        SCOPED_TRACE(name);
        rep.messages.clear();
        fileX x;
        XFileReader reader(rep);
        reader.templateX = &x;
        reader.xFileName = name;
        reader.readXFile();
        // After a failed open the result is still equal to a new, empty experiment.
        EXPECT_EQ(x, fileX());
        EXPECT_EQ(errors(), std::vector<std::string>(
                                {"Unable to open experiment file : " + std::string(name) +
                                 " for input."}));
    }
    // Found case-blind in the current directory.
    rep.messages.clear();
    EXPECT_EQ(read(kIdent + "\n", xTypes::experiment, "abcd9101.sbx").exptCode, "ABCD9101");
    EXPECT_TRUE(rep.messages.empty());
}

}  // namespace
