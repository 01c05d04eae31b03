// The daily plant records: GROWTH.OUT, CARBON.OUT and PEST.OUT and the plant
// columns of NITROGEN.OUT, first record by record from known values, then
// over a whole season of the sample soybean, read back column by column and
// compared with the plant state of each output day.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

#include "legume/plstate.hpp"
#include "simframe/core/dates.hpp"
#include "grelmod/plantday.hpp"
#include "grelmod/runcontrol.hpp"
#include "simframe/output/output.hpp"

namespace fs = std::filesystem;

namespace {

using vortatest::lines;
using vortatest::readText;

// The "@" lines as the other programs of the suite expect them.
const std::string kGrowthShort =
    "@DATE   CDAY  L#SD  GSTD  LAID  LWAD  SWAD  GWAD  RWAD  CWAD  G#AD  GWGD  HIAD";
// Forty-two columns of six characters, "@DATE " being the first and "  CDAY" the second. The first
// 13 are those of the short line, so a reader of the short form finds the same columns at the same
// places here.
const std::string kGrowthLong =
    std::string("@DATE   CDAY") + "  L#SD  GSTD  LAID  LWAD  SWAD  GWAD" +
    "  RWAD  CWAD  G#AD  GWGD  HIAD  PWAD" + "  P#AD  WSPD  WSGD  NSTD  EWSD  LN%D" +
    "  SH%D  HIPD  PWDD  PWTD  SLAD  CHTD" + "  CWID  NWAD  RDPD  RL1D  RL2D  RL3D" +
    "  RL4D  RL5D  RL6D  RL7D  RL8D  RL9D" + "  RL10  CDAD  LDAD  SDAD";
const std::string kCarbonShort =
    "@DATE   CDAY  SOCD  TWAD  LI%D  PHAD  CMAD  CGRD  GRAD  MRAD  CHAD  CL%D  CS%D";
// Forty-one columns, the first 13 as in the short line. The records differ more than that: CL%D
// has two decimals in the short record and one in the long.
const std::string kCarbonLong =
    std::string("@DATE   CDAY  SOCD  TWAD  LI%D  PHAD") +
    "  CMAD  CGRD  GRAD  MRAD  CHAD  CL%D  CS%D" + "  OMAC  PHAN  LI%N  SLLN  SLHN  N%LN  N%HN" +
    "  LMLN  LMHN  TGNN  TGAV  GN%D  GL%D  GC%D" + "  TFOM  HUM1  HUM2  HUM3  HUM4  HUM5  TFON" +
    "  NHU1  NHU2  NHU3  NHU4  NHU5  SNDD  SCDD";
// The fourth column reads %DL% here and DLA% in the long line, so the short line is no prefix of
// the long one. Both end in one blank after the last column, which makes them 79 and 169
// characters long for records of 78 and 168.
const std::string kPestShort = std::string("@DATE   CDAY  DLA   %DL% ") +
                               " DLAI  DLFM  DSTM  DSDM  DSD#  DSHM  DSH#  DRTM  DRLV ";
const std::string kPestLong =
    "@DATE   CDAY  DLA   DLA%  DLAI  DLFM  DSTM  DSDM  DSD#  DSHM  DSH#  DRTM  DRLV  DRLF  DASM  "
    "DPO%  CLAI  CLFM  CSTM  CSDM  CSD#  CSHM  CSH#  CRTM  CRLV  CRLF  CASM  CPO% ";
const std::string kNitrogenShort =
    "@DATE   CDAY  CNAD  GNAD  VNAD  GN%D  VN%D  NAPC  NFXC  NUPC  NLCC  NIAD  NOAD";
// Forty-two columns; 23 to 32 hold the nitrate and 33 to 42 the ammonium of soil layers 1 to 10.
const std::string kNitrogenLong =
    "@DATE   CDAY  CNAD  GNAD  VNAD  GN%D  VN%D  NAPC  NFXC  NUPC  NLCC  NIAD  NOAD  LNAD  SNAD  "
    "LN%D  SN%D  SHND  RN%D  NFXD  NITD  NHTD  NI1D  NI2D  NI3D  NI4D  NI5D  NI6D  NI7D  NI8D  "
    "NI9D  NI10  NH1D  NH2D  NH3D  NH4D  NH5D  NH6D  NH7D  NH8D  NH9D  NH10";
// Forty columns; 21 to 30 hold the water content and 31 to 40 the temperature of soil layers 1 to
// 10.
const std::string kWaterLong =
    "@DATE   CDAY  EPAA  ETAA  EOAA  SWXD  ROFC  DRNC  PREC  IRRC  SRAA  TMXA  TMNA  DAYD  ESAA  "
    "EPAC  ESAC  ETAC  IR#C  DTWT  SW1D  SW2D  SW3D  SW4D  SW5D  SW6D  SW7D  SW8D  SW9D  SW10  "
    "TS1D  TS2D  TS3D  TS4D  TS5D  TS6D  TS7D  TS8D  TS9D  TS10";
const std::string kWaterShort =
    "@DATE   CDAY  EPAA  ETAA  EOAA  SWXD  ROFC  DRNC  PREC  IRRC  SRAA  TMXA  TMNA";

// Field k (1-based) of a record of 6-character fields, and its number.
std::string field(const std::string& rec, size_t k) {
    // Field 2 is characters 6 to 11. A record too short for the field gives an empty string
    // instead of an exception from substr.
    return rec.size() >= 6 * k ? rec.substr(6 * k - 6, 6) : std::string();
}
double num(const std::string& rec, size_t k) {
    // atof gives 0 for an empty field and for asterisks, so a comparison with 0 alone does not
    // show that a number was printed; checkColumns covers the form of the fields.
    return std::atof(field(rec, k).c_str());
}
// A field is a blank and five characters holding a number or asterisks.
bool parses(const std::string& f) {
    // The leading blank matters: it is what keeps a full field from running into the one before
    // it.
    if (f.size() != 6 || f[0] != ' ') return false;
    const std::string body = f.substr(1);
    // Asterisks stand for a value that does not fit or is not a number, and count as a well-formed
    // field.
    if (body == "*****") return true;
    const size_t start = body.find_first_not_of(' ');
    if (start == std::string::npos) return false;
    char* end = nullptr;
    std::strtod(body.c_str() + start, &end);
    // The number must reach the end of the field: "   13." passes, while "  12 " or "  1 2" fails
    // because strtod stops early.
    return end == body.c_str() + body.size();
}

// Writes one record through `write` into a file and returns it.
template <typename Writer>
std::string record(const Writer& write) {
    fortio::Units units;
    // EXPECT and not ASSERT, since a function that returns a value cannot use the ASSERT macros.
    // Replace drops the record of the call before.
    EXPECT_EQ(units.open(50, "REC.OUT", fortio::OpenStatus::Replace), fortio::kOk);
    write(units, 50);
    // The unit is closed before the file is read back through another stream.
    units.close(50);
    const auto l = lines(readText("REC.OUT"));
    // A writer that wrote nothing gives an empty string, which is how the tests see that no record
    // was made.
    return l.empty() ? std::string() : l[0];
}

// The tests write and read REC.OUT, GROWTH.OUT and the like by relative name, so they need a
// working directory of their own.
class DailyRecordTest : public vortatest::ScratchDirTest {};

simframe::SimState dayState() {
    simframe::SimState s;
    // A seven-digit date; the records print its last five digits, 91230.
    s.run.CURDAT = 1991230;
    s.run.DAP = 84;
    s.run.REPNO = 5;
    return s;
}

TEST(SoilAverage, FixedThicknessesOverTheDepth) {
    simframe::LayerArray a{};
    // Layer 1 holds 10, layer 2 holds 20 and so on, so the average shows which layers were counted
    // and with what weight.
    for (size_t l = 0; l < a.size(); ++l) a[l] = static_cast<float>(l + 1) * 10.0f;
    const struct {
        float depth;
        double want;
    } cases[] = {
        {0, 10},                                    // at or above 5 cm: layer 1
        {5, 10},                                    // likewise
        {20, (5 * 10 + 10 * 20 + 5 * 30) / 20.0},   // 5 cm of layer 1, 10 of 2, 5 of 3
        {30, (5 * 10 + 10 * 20 + 15 * 30) / 30.0},  // the running depth reaches D exactly
        {100, (5 * 10 + 10 * 20 + 15 * 30 + 15 * 40 + 15 * 50 + 30 * 60 + 10 * 70) / 100.0},
        {210,
         (5 * 10 + 10 * 20 + 15 * 30 + 15 * 40 + 15 * 50 + 30 * (60 + 70 + 80 + 90 + 100)) / 210.0},
        // Beyond the ten thicknesses: the average of the 210 cm.
        {300,
         (5 * 10 + 10 * 20 + 15 * 30 + 15 * 40 + 15 * 50 + 30 * (60 + 70 + 80 + 90 + 100)) / 210.0},
    };
    // The thicknesses are 5, 10, 15, 15, 15 and five times 30 cm. A depth of 20 gives (50 + 200 +
    // 150) / 20 = 20. A depth of 300 divides by the 210 cm present and gives 66.9; dividing by 300
    // would give 46.8.
    for (const auto& c : cases) EXPECT_NEAR(simframe::SOLAVG(a, c.depth), c.want, 1e-3) << c.depth;
}

TEST_F(DailyRecordTest, GrowthRecordDerivedValues) {
    simframe::SimState s = dayState();
    s.water.AERSTR = 0.25f;
    // Centimetres; the record shows metres, 0.85.
    s.water.RTDEP = 85.0f;
    s.water.RTLDEN[0] = 1.5f;
    s.water.RTLDEN[9] = 0.05f;
    simframe::PlantDay p;
    p.NODNUM = 12.4f;
    p.LAI = 4.21f;
    p.LEAFMS = 210.0f;
    p.STEMMS = 180.0f;
    p.ROOTMS = 90.0f;
    p.SEEDMS = 120.0f;
    p.PODMS = 160.0f;
    p.TOPSMS = 550.0f;
    p.SEEDNO = 1500.0f;
    p.PODNO = 620.0f;
    p.PODDET = 4.0f;
    p.WFPHOT = 0.9f;
    p.TURFAC = 0.8f;
    p.NFACT = 1.0f;
    p.N.LEAFNP = 3.12f;
    p.SLA = 215.3f;
    p.CANHGT = 0.71f;
    p.CANWID = 0.65f;
    p.NODMS = 3.2f;
    p.MLSTOP = 35.0f;
    p.MLSLF = 30.0f;
    p.MLSST = 5.0f;
    // The lambda holds s and p by reference, so a later change to p shows in the next record
    // without a new lambda.
    const auto write = [&](char longSw) {
        return record([&](fortio::Units& u, int n) { simframe::OPGROW(u, n, s, p, longSw); });
    };
    const std::string shortRec = write('N');
    // Masses go from g/m2 to kg/ha by a factor of 10. The last two fields are derived: seed weight
    // 1000 x 120 / 1500 = 80.0 mg and harvest index 120 / 550 = 0.218.
    EXPECT_EQ(shortRec,
              " 91230    84  12.4     5  4.21  2100  1800  1200   900  5500  1500  80.0 0.218");
    const std::string longRec = write('Y');
    ASSERT_EQ(longRec.size(), 6u * 42);
    EXPECT_EQ(longRec.substr(0, shortRec.size()), shortRec);
    // Fields 14 to 23. The stress columns show what the factors lack to 1: 1 - 0.9, 1 - 0.8 and 1
    // - 1.0, while AERSTR is printed as it is. Shelling is 100 x 120 / 160 = 75.00 and the pod
    // index 160 / 550 = 0.29.
    EXPECT_EQ(longRec.substr(78, 60),
              "  1600   620 0.100 0.200 0.000 0.250  3.12 75.00  0.29    40");
    // Pods on the plant plus pods lost: 10 x (160 + 4).
    EXPECT_EQ(field(longRec, 24), "  1640");
    EXPECT_EQ(field(longRec, 28), "  32.0");
    EXPECT_EQ(field(longRec, 29), "  0.85");
    EXPECT_EQ(field(longRec, 30), "  1.50");
    EXPECT_EQ(field(longRec, 39), "  0.05");
    EXPECT_EQ(longRec.substr(234), "   350   300    50");
    EXPECT_EQ(write(' '), "");  // neither letter: no record

    // No seeds, no pods, no tops: the ratios are 0, not a division by 0.
    simframe::PlantDay bare;
    // Seeds over pods would be 80 % here, but the pod mass is under the 0.1 limit, so the field
    // must show 0.
    bare.PODMS = 0.05f;
    bare.SEEDMS = 0.04f;
    // Assigned to p because that is the object the write lambda reads.
    p = bare;
    const std::string b = write('Y');
    EXPECT_EQ(field(b, 12), "   0.0");
    EXPECT_EQ(field(b, 13), " 0.000");
    EXPECT_EQ(field(b, 21), "  0.00");  // pods of 0.1 g/m2 or less: no shelling %
    EXPECT_EQ(field(b, 22), "  0.00");
    // Seeds heavier than their pods still show at most 99.99 %; a mass too
    // large for its field, or one that is not a number, shows asterisks.
    p.PODMS = 10.0f;
    // 100 x 12 / 10 is 120 %, which must come out cut to 99.99. The tops of 1.0e5 g/m2 make
    // 1000000 kg/ha, seven digits for a field that has five.
    p.SEEDMS = 12.0f;
    p.TOPSMS = 1.0e5f;
    p.LEAFMS = std::nanf("");
    const std::string w = write('Y');
    EXPECT_EQ(field(w, 21), " 99.99");
    EXPECT_EQ(field(w, 10), " *****");
    EXPECT_EQ(field(w, 6), " *****");
}

TEST_F(DailyRecordTest, CarbonRecordOrganicMatterColumn) {
    simframe::SimState s = dayState();
    s.ntrans.THUMC = 152000.0f;
    s.soilOM.TFRSOM = 5000.0f;
    s.ntrans.THUMN = 5100.0f;
    s.somPar.DSNCV = 20.0f;
    // Humus carbon runs 4000, 5000, ... 8000 and nitrogen 400, 500, ... 800, so a layer put in the
    // wrong column changes the text of the field.
    for (size_t l = 0; l < 5; ++l) {
        s.soilOM.HUMC[l] = 4000.0f + 1000.0f * static_cast<float>(l);
        s.soilOM.HUMN[l] = 400.0f + 100.0f * static_cast<float>(l);
    }
    simframe::PlantDay p;
    p.PLNTMS = 640.0f;
    p.GPHOT = 21.37f;
    p.LEAFCC = 0.123f;
    p.STEMCC = 0.045f;
    p.TCAN12 = 29.44f;
    p.TCMEAN = 24.06f;
    p.N.SEEDNP = 6.1f;
    const auto write = [&](char longSw) {
        return record([&](fortio::Units& u, int n) { simframe::OPCARB(u, n, s, p, longSw); });
    };
    const std::string shortRec = write('N');
    ASSERT_EQ(shortRec.size(), 78u);
    EXPECT_EQ(field(shortRec, 3), "   154");  // (152000 + 0.4 x 5000) / 1000
    EXPECT_EQ(field(shortRec, 4), "  6400");
    EXPECT_EQ(field(shortRec, 6), " 21.37");
    EXPECT_EQ(field(shortRec, 12), " 12.30");
    EXPECT_EQ(field(shortRec, 13), "  4.50");
    // The organic matter applied in columns 80-84: whole above 99.99.
    const struct {
        float amount;
        const char* text;
    } cases[] = {{150.0f, "  150"}, {12.34f, "12.34"}, {99.99f, "99.99"}, {0.0f, " 0.00"}};
    for (const auto& c : cases) {
        // s is held by reference too; the amount alone changes from one record to the next.
        s.nitroDay.AMTRES = c.amount;
        const std::string r = write('Y');
        ASSERT_EQ(r.size(), 6u * 41);
        // Character 79, index 78, is the separating blank, so the five characters from index 79
        // are the number itself.
        EXPECT_EQ(r.substr(79, 5), c.text) << c.amount;
        EXPECT_EQ(field(r, 12), "  12.3");  // one decimal in the long record
        EXPECT_EQ(field(r, 23), "  29.4");
        EXPECT_EQ(field(r, 24), "  24.1");
        EXPECT_EQ(field(r, 25), "  6.10");
        EXPECT_EQ(field(r, 28), "  5000");  // the fresh organic matter, kg/ha
        EXPECT_EQ(field(r, 29), "  4000");
        EXPECT_EQ(field(r, 34), "  5100");
        EXPECT_EQ(field(r, 39), "   800");
        // Humus over the top 20 cm: 5 cm of layer 1, 10 of 2, 5 of 3.
        EXPECT_EQ(field(r, 40), "   500");
        // (5 x 4000 + 10 x 5000 + 5 x 6000) / 20 = 5000; DSNCV sets the depth of 20 cm.
        EXPECT_EQ(field(r, 41), "  5000");
    }
}

TEST_F(DailyRecordTest, PestRecordTruncatesCounts) {
    const simframe::SimState s = dayState();
    simframe::PlantDay p;
    // The fractions are chosen so that cutting and rounding give different digits: 129.9 would
    // round to 130 and 17.9 to 18.
    p.LADMG = 129.9f;
    p.LADMGP = 3.14f;
    p.PDSHEL = 0.127f;
    p.DSHNO = 2.36f;
    p.CLFM = 12.6f;
    p.CSDNO = 17.9f;
    p.CSHNO = -0.5f;
    p.PLKSUM = 1.24f;
    const auto write = [&](char longSw) {
        return record([&](fortio::Units& u, int n) { simframe::OPPEST(u, n, s, p, longSw); });
    };
    const std::string shortRec = write('N');
    ASSERT_EQ(shortRec.size(), 6u * 13);
    EXPECT_EQ(field(shortRec, 3), "   129");  // truncated, not rounded
    EXPECT_EQ(field(shortRec, 4), "   3.1");
    EXPECT_EQ(field(shortRec, 10), "  0.13");
    EXPECT_EQ(field(shortRec, 11), "   2.4");
    const std::string longRec = write('Y');
    ASSERT_EQ(longRec.size(), 6u * 28);
    // This column does round, 12.6 to 13, and keeps the decimal point with no digit after it.
    EXPECT_EQ(field(longRec, 18), "   13.");
    EXPECT_EQ(field(longRec, 21), "    17");
    // -0.5 becomes 0 without a minus sign; rounding down would give -1.
    EXPECT_EQ(field(longRec, 23), "     0");  // toward zero
    EXPECT_EQ(field(longRec, 28), "   1.2");
}

// A fallow field reports no plant, whatever the legume state holds.
TEST(PlantDayMapping, FallowHasNoPlant) {
    legume::LegumeState plant;
    plant.plant.LAI = 3.5f;
    plant.plant.TOPSN = 12.0f;
    plant.pest.CLFM = 4.0f;
    simframe::SimState s;
    s.ids.CROP = "SB";
    // The crop case first shows that the mapping copies the values, so the zeros of the fallow
    // case below come from the crop code and not from a mapping that copies nothing.
    const simframe::PlantDay crop = grelmod::plantDay(plant, s);
    EXPECT_EQ(crop.LAI, 3.5f);
    EXPECT_EQ(crop.N.TOPSN, 12.0f);
    EXPECT_EQ(crop.CLFM, 4.0f);
    s.ids.CROP = "FA";
    const simframe::PlantDay fallow = grelmod::plantDay(plant, s);
    EXPECT_EQ(fallow.LAI, 0.0f);
    EXPECT_EQ(fallow.N.TOPSN, 0.0f);
    EXPECT_EQ(fallow.CLFM, 0.0f);
    // A growth factor of 1 means no stress: the records print 1 - TURFAC, so 0 here would read as
    // full stress.
    EXPECT_EQ(fallow.TURFAC, 1.0f);
}

// The plant files get a record on an output day from the planting day on:
// not before planting, not while the planting window waits, and not when it
// closed without planting.  The soil files get theirs every output day.
TEST_F(DailyRecordTest, PlantRecordsStartAtPlanting) {
    const struct {
        int32_t pdate;
        // Against the day 91100 these are planting today, ten days ago and twenty days ahead, then
        // two values that are no dates. -99 is below the current day, so the test PDATE <= CURDAT
        // alone would let it through.
        size_t records;
    } cases[] = {{91100, 1}, {91090, 1}, {91120, 0}, {9999999, 0}, {-99, 0}};
    for (const auto& c : cases) {
        simframe::SimState s;
        s.run.SDATE = s.run.CURDAT = 91100;
        s.run.PDATE = c.pdate;
        s.run.DAP = 0;
        s.names.GROUT = s.names.CAOUT = s.names.DIOUT = s.names.WAOUT = 'Y';
        s.names.LONG = 'N';
        s.names.FROPT = 1;
        for (auto k : {simframe::kGrowth, simframe::kCarbon, simframe::kPest, simframe::kWater})
            s.names.outputs[k] = simframe::kOutputFixedNames[k];
        // Without this the line counts below could include what the case before wrote. Removing a
        // file that does not exist is no error.
        for (auto k : {simframe::kGrowth, simframe::kCarbon, simframe::kPest, simframe::kWater})
            fs::remove(simframe::kOutputFixedNames[k]);
        fortio::Units units;
        simframe::OPDAY(units, s, {});
        simframe::CLSOUT(units, s);
        for (const char* name : {"GROWTH.OUT", "CARBON.OUT", "PEST.OUT"}) {
            const auto l = lines(readText(name));
            // The "@" line, the records and the closing " " line: 3 lines with a record and 2
            // without. The column line is thus written even when no plant is reported.
            ASSERT_EQ(l.size(), c.records + 2) << name << " " << c.pdate;
            EXPECT_EQ(l.front()[0], '@');
            EXPECT_EQ(l.back(), " ");
        }
        EXPECT_EQ(lines(readText("WATER.OUT")).size(), 3u);
    }
}

// The sample soybean season with the daily files switched on.
class SampleSeasonTest : public vortatest::ScratchDirTest {
  protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        ::setenv("VORTA_DRIVE_C", (vortatest::sourceRoot() / "data").c_str(), 1);
        // A prompt from the model then meets the end of input instead of leaving the test waiting.
        // FAIL returns from SetUp, which it may do because the function is void.
        if (!std::freopen("/dev/null", "r", stdin)) FAIL();
    }
    // The variable belongs to the whole process, so it is taken back before the next test starts.
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        ScratchDirTest::TearDown();
    }

    // What the output driver sees on a day.
    struct Day {
        // Copies, because the run goes on changing its one state after the day is recorded.
        simframe::SimState sim;
        legume::LegumeState legume;
    };

    // Runs the sample with the five daily files on, the fixed file names,
    // the output interval and the LONG letter given.
    void run(int interval, char longSw) {
        auto l = lines(
            readText(vortatest::sourceRoot() / "data" / "VORTA35" / "SOYBEAN" / "SAMPLE.INP"));
        // rfind with position 0 tests for a prefix. The blank in "OUTPUT " matters, as it keeps a
        // line that starts with OUTPUTS from being replaced.
        for (auto& x : l)
            if (x.rfind("OUTPUT ", 0) == 0) x = "OUTPUT         OVERVIEW";
        // A plain index and not an iterator. The sample must hold this heading and at least five
        // lines after it.
        const auto sim = std::find(l.begin(), l.end(), "*SIMULATION CONTROL") - l.begin();
        std::string& out = l[static_cast<size_t>(sim + 5)];
        // The record is filled up to 92 characters so that the columns set below exist; max keeps
        // a longer record from being cut.
        out.resize(std::max<size_t>(out.size(), 92), ' ');
        // Columns 37 and 38, right-aligned, so the interval can be at most 99.
        out.replace(36, 2, fortio::fmt("(I2)", interval));
        for (int col : {44, 50, 56, 62, 74}) out[static_cast<size_t>(col - 1)] = 'Y';
        out[79] = longSw;
        std::string text;
        for (const auto& x : l) text += x + "\n";
        vortatest::writeText("TRELON35.INP", text);

        fortio::Units units;
        state_ = std::make_unique<grelmod::State>();
        grelmod::State& st = *state_;
        days_.clear();
        const auto trace = [&](std::string_view name) {
            // The key is the date, so days_ comes out in date order. The trace sees OPDAY on days
            // without a record too, which lets the tests work out for themselves which days should
            // have one.
            if (name == "OPDAY") days_[st.sim.run.CURDAT] = Day{st.sim, st.legume};
        };
        // A failing ASSERT leaves this helper and not the test that called it.
        ASSERT_EQ(grelmod::run({"TRELON35.INP", 'I', 'N', 1}, units, st, trace), 0);
    }

    // The "@" line and the records of a file (its season block).
    struct File {
        std::string header;
        std::vector<std::string> records;
    };
    static File read(const char* name) {
        File f;
        for (const auto& x : lines(readText(name))) {
            if (x.rfind("@", 0) == 0) {
                EXPECT_TRUE(f.header.empty()) << "one season, one header line";
                f.header = x;
            } else if (x.size() > 1 && x[0] == ' ') {
                // The size test leaves out the closing line of one blank. The lines of a run block
                // can start with a blank as well, so this reading suits files that hold none.
                f.records.push_back(x);
            }
        }
        EXPECT_EQ(lines(readText(name)).back(), " ") << name;
        return f;
    }

    // Every record has the header's columns, each a blank and a number.
    static void checkColumns(const File& f, const char* name) {
        // Whole division drops the blank at the end of the PEST lines: 79 / 6 is 13 and 169 / 6 is
        // 28.
        const size_t n = f.header.size() / 6;
        for (const auto& r : f.records) {
            ASSERT_EQ(r.size(), 6 * n) << name << ": " << r;
            for (size_t k = 1; k <= n; ++k)
                EXPECT_TRUE(parses(field(r, k))) << name << " field " << k << ": " << r;
        }
    }

    const Day& day(const std::string& rec) {
        const int32_t date = static_cast<int32_t>(num(rec, 1));
        // The record has a five-digit date, so the keys are reduced to five digits before they are
        // compared.
        const auto at = std::find_if(days_.begin(), days_.end(),
                                     [&](const auto& d) { return d.first % 100000 == date; });
        EXPECT_NE(at, days_.end()) << rec;
        // The reference points into days_ and holds until the next run clears the map.
        return at->second;
    }

    std::unique_ptr<grelmod::State> state_;
    std::map<int32_t, Day> days_;
};

TEST_F(SampleSeasonTest, LongRecordsEveryDayMatchThePlant) {
    run(1, 'Y');
    const auto& r = state_->sim.run;
    const File g = read("GROWTH.OUT"), c = read("CARBON.OUT"), p = read("PEST.OUT"),
               n = read("NITROGEN.OUT"), w = read("WATER.OUT");
    EXPECT_EQ(g.header, kGrowthLong);
    EXPECT_EQ(c.header, kCarbonLong);
    EXPECT_EQ(p.header, kPestLong);
    EXPECT_EQ(n.header, kNitrogenLong);
    EXPECT_EQ(w.header, kWaterLong);
    checkColumns(g, "GROWTH");
    checkColumns(c, "CARBON");
    checkColumns(p, "PEST");
    checkColumns(n, "NITROGEN");
    checkColumns(w, "WATER");

    // One record a day: the soil files from the season's start, the plant
    // files from planting; all end on the season's last day.
    const size_t season = days_.size();
    const auto fromPlanting = static_cast<size_t>(std::count_if(
        days_.begin(), days_.end(), [&](const auto& d) { return d.first >= r.PDATE; }));
    // A guard on the sample itself: the comparisons that follow would say little about a season
    // that was never planted or ended early.
    ASSERT_GT(fromPlanting, 90u);
    EXPECT_EQ(w.records.size(), season);
    EXPECT_EQ(n.records.size(), season);
    EXPECT_EQ(g.records.size(), fromPlanting);
    EXPECT_EQ(c.records.size(), fromPlanting);
    EXPECT_EQ(p.records.size(), fromPlanting);
    const std::string last = fortio::fmt("(1X,I5)", r.CURDAT % 100000);
    for (const File* f : {&g, &c, &p, &n, &w}) EXPECT_EQ(field(f->records.back(), 1), last);
    EXPECT_EQ(field(g.records.front(), 1), fortio::fmt("(1X,I5)", r.PDATE % 100000));
    // Days after planting start at 0 on the planting day.
    EXPECT_EQ(field(g.records.front(), 2), "     0");

    // A plant that stayed at zero would pass most of the comparisons below, so the tops must go
    // above 1000 kg/ha on some day.
    bool grown = false;
    for (size_t i = 0; i < g.records.size(); ++i) {
        const std::string& gr = g.records[i];
        const Day& d = day(gr);
        const legume::PLSTAT& pl = d.legume.plant;
        const legume::PESTDM& pd = d.legume.pest;
        SCOPED_TRACE(gr);
        // The files are paired by position. If one had an extra or a lost day, the values below
        // would belong to different dates, so the test stops here.
        ASSERT_EQ(field(c.records[i], 1), field(gr, 1));
        ASSERT_EQ(field(p.records[i], 1), field(gr, 1));
        EXPECT_EQ(num(gr, 2), d.sim.run.DAP);
        // The tolerances are half the last printed decimal and a little more: 0.051 for one
        // decimal, 0.0051 for two and 0.00051 for three.
        EXPECT_NEAR(num(gr, 3), pl.NODNUM, 0.051);
        EXPECT_EQ(num(gr, 4), d.sim.run.REPNO);
        EXPECT_NEAR(num(gr, 5), pl.LAI, 0.0051);
        // Whole-number fields can be compared exactly once the state is turned into kg/ha and
        // rounded the same way.
        EXPECT_EQ(num(gr, 10), std::lround(10 * pl.TOPSMS));
        EXPECT_EQ(num(gr, 9), std::lround(10 * pl.ROOTMS));
        EXPECT_EQ(num(gr, 15), std::lround(pl.PODNO));
        EXPECT_EQ(num(gr, 23), std::lround(10 * pl.PODDET));
        EXPECT_NEAR(num(gr, 17), 1 - pl.TURFAC, 0.00051);
        EXPECT_NEAR(num(gr, 29), d.sim.water.RTDEP / 100, 0.0051);
        EXPECT_NEAR(num(gr, 30), d.sim.water.RTLDEN[0], 0.0051);
        // The tops are leaf, stem and pods, and hold the seeds.
        const double lw = num(gr, 6), sw = num(gr, 7), gw = num(gr, 8), cw = num(gr, 10),
                     pw = num(gr, 14);
        // Four figures rounded one by one, each off by up to 0.5, may miss the exact sum by 2.
        EXPECT_NEAR(cw, lw + sw + pw, 2.0);
        EXPECT_LE(gw, cw);
        EXPECT_LE(gw, pw + 1);
        // Before emergence the tops can be 0, and the quotient would not be a number.
        if (cw > 0) {
            EXPECT_NEAR(num(gr, 13), gw / cw, 0.002);
        }
        EXPECT_NEAR(num(gr, 12), pl.SEEDNO > 0 ? 1000 * pl.SEEDMS / pl.SEEDNO : 0, 0.051);
        grown = grown || cw > 1000;

        // CARBON: the whole plant is tops and roots.
        const std::string& cr = c.records[i];
        // Three rounded figures are off by less than 1.5 together, and a difference of whole
        // numbers is then at most 1.
        EXPECT_NEAR(num(cr, 4), cw + num(gr, 9), 1.0);
        EXPECT_NEAR(num(cr, 6), pl.GPHOT, 0.0051);
        EXPECT_NEAR(num(cr, 10), pl.MAINR, 0.0051);
        EXPECT_NEAR(num(cr, 12), 100 * pl.LEAFCC, 0.051);
        EXPECT_NEAR(num(cr, 24), pl.TCMEAN, 0.051);
        EXPECT_EQ(num(cr, 29), std::lround(d.sim.soilOM.HUMC[0]));

        // PEST: the day's damage and the season's totals.
        const std::string& pr = p.records[i];
        EXPECT_EQ(num(pr, 3), std::trunc(pl.LADMG));
        EXPECT_NEAR(num(pr, 6), pd.PDLEAF, 0.051);
        EXPECT_NEAR(num(pr, 17), pd.CLAI, 0.051);
        EXPECT_NEAR(num(pr, 18), pd.CLFM, 0.51);
    }
    EXPECT_TRUE(grown);

    // NITROGEN: the plant's nitrogen from planting on, none before.
    for (const auto& nr : n.records) {
        const Day& d = day(nr);
        const legume::PLSTAT& pn = d.legume.plant;
        SCOPED_TRACE(nr);
        EXPECT_NEAR(num(nr, 3), 10 * pn.TOPSN, 0.051);
        EXPECT_NEAR(num(nr, 4), 10 * pn.SEEDN, 0.051);
        EXPECT_NEAR(num(nr, 10), 10 * pn.NUPSUM, 0.051);
        // Tops N is leaf, stem, shell and seed N; vegetative N is leaf and stem N.
        EXPECT_GE(num(nr, 3) + 0.15, num(nr, 4) + num(nr, 5));
        EXPECT_NEAR(num(nr, 5), num(nr, 14) + num(nr, 15), 0.11);
        EXPECT_NEAR(num(nr, 16), pn.LEAFNP, 0.0051);
        if (d.sim.run.CURDAT < r.PDATE) {
            EXPECT_EQ(num(nr, 3), 0.0);
        }
    }
    const auto& plant = state_->legume.plant;
    // The state after the run still equals the last record, so nothing changed the plant once its
    // last day was written.
    EXPECT_NEAR(num(n.records.back(), 3), 10 * plant.TOPSN, 0.051);
    EXPECT_GT(plant.TOPSN, 0.0f);
    EXPECT_EQ(num(g.records.back(), 10), std::lround(10 * plant.TOPSMS));
}

TEST_F(SampleSeasonTest, ShortRecordsOnTheOutputDays) {
    run(7, 'N');
    const auto& r = state_->sim.run;
    const File g = read("GROWTH.OUT"), c = read("CARBON.OUT"), p = read("PEST.OUT"),
               n = read("NITROGEN.OUT"), w = read("WATER.OUT");
    EXPECT_EQ(g.header, kGrowthShort);
    EXPECT_EQ(c.header, kCarbonShort);
    EXPECT_EQ(p.header, kPestShort);
    EXPECT_EQ(n.header, kNitrogenShort);
    EXPECT_EQ(w.header, kWaterShort);
    for (const File* f : {&g, &c, &p, &n, &w}) {
        // Thirteen columns of six; the records lack the blank that ends the PEST header.
        for (const auto& x : f->records) ASSERT_EQ(x.size(), 78u) << x;
    }
    checkColumns(g, "GROWTH");
    checkColumns(c, "CARBON");
    checkColumns(p, "PEST");
    checkColumns(n, "NITROGEN");
    checkColumns(w, "WATER");

    // The output days: every seventh day of the season, planting, harvest
    // maturity and the last day.
    std::vector<int32_t> soil, plant;
    const int32_t lastDay = days_.rbegin()->first;
    for (const auto& [date, d] : days_) {
        // One condition joined by "or", so a day that is both a seventh day and the planting day
        // is expected once.
        if (d.sim.run.DAS % 7 == 0 || date == r.PDATE || date == r.HMTDAT || date == lastDay) {
            soil.push_back(date % 100000);
            if (date >= r.PDATE) plant.push_back(date % 100000);
        }
    }
    const auto dates = [](const File& f) {
        std::vector<int32_t> out;
        for (const auto& x : f.records) out.push_back(static_cast<int32_t>(num(x, 1)));
        return out;
    };
    EXPECT_EQ(dates(w), soil);
    EXPECT_EQ(dates(n), soil);
    EXPECT_EQ(dates(g), plant);
    EXPECT_EQ(dates(c), plant);
    EXPECT_EQ(dates(p), plant);
    ASSERT_FALSE(plant.empty());
    // The last day has a record even when the seven-day step would miss it.
    EXPECT_EQ(plant.back(), r.CURDAT % 100000);

    for (size_t i = 0; i < g.records.size(); ++i) {
        const Day& d = day(g.records[i]);
        SCOPED_TRACE(g.records[i]);
        EXPECT_NEAR(num(g.records[i], 5), d.legume.plant.LAI, 0.0051);
        EXPECT_EQ(num(g.records[i], 6), std::lround(10 * d.legume.plant.LEAFMS));
        EXPECT_EQ(num(g.records[i], 8), std::lround(10 * d.legume.plant.SEEDMS));
        EXPECT_LE(num(g.records[i], 8), num(g.records[i], 10));
        EXPECT_EQ(num(c.records[i], 4), std::lround(10 * d.legume.plant.PLNTMS));
        // Two decimals in the short record, so the tolerance is ten times tighter than in the
        // long-form test.
        EXPECT_NEAR(num(c.records[i], 12), 100 * d.legume.plant.LEAFCC, 0.0051);
        EXPECT_NEAR(num(p.records[i], 5), d.legume.pest.DLAI, 0.051);
    }
    for (const auto& x : n.records) {
        const Day& d = day(x);
        EXPECT_NEAR(num(x, 3), 10 * d.legume.plant.TOPSN, 0.051) << x;
        EXPECT_NEAR(num(x, 9), 10 * d.legume.plant.NFXBAL, 0.051) << x;
    }
}

}  // namespace
