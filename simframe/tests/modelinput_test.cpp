/*
 * Checks that the model input file survives the trip between text and the ModelInput records in
 * both directions. Most tests read a fixture, change some fields, write the result to OUT.INP in
 * the scratch directory and read that back, comparing text, records or both. The write helper
 * returns the writer's complaint, and a test must see it empty before it trusts OUT.INP, since an
 * earlier write may have left a file of that name. The last two tests feed spoilt files to the
 * reader and expect the program to end with a keyed error that names the line.
 */
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <type_traits>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

#include "simframe/modelinput/modelinput.hpp"

using namespace simframe;
namespace fs = std::filesystem;

namespace {

using vortatest::readText;

class ModelInputTest : public vortatest::ScratchDirTest {
  protected:
    // The base SetUp runs first because fixtures_ is built from the base class's source_.
    void SetUp() override {
        ScratchDirTest::SetUp();
        fixtures_ = source_ / "fixtures";
    }
    // Each call has its own Units, so kModelInputUnit can be opened again by the next one. A
    // failed open is reported with EXPECT, because ASSERT cannot be used in a function that
    // returns a value. The bare file name and the key IPRUN are what the error tests at the end
    // look for in the message.
    ModelInput read(const fs::path& file) {
        fortio::Units units;
        EXPECT_EQ(units.open(kModelInputUnit, file.string(), fortio::OpenStatus::Old), fortio::kOk);
        ModelInput mi;
        readModelInput(units, kModelInputUnit, file.filename().string(), "IPRUN", mi);
        return mi;
    }
    // Returns the writer's message, which is empty on success and otherwise names the offending
    // field. The name is relative, yet the tests find the result in dir_, so they depend on the
    // scratch directory being the current one. The Units is gone before a caller reads the file
    // back.
    std::string write(const ModelInput& mi, const std::string& name = "OUT.INP") {
        fortio::Units units;
        EXPECT_EQ(units.open(kModelInputUnit, name, fortio::OpenStatus::Replace), fortio::kOk);
        int32_t records = 0;
        return writeModelInput(units, kModelInputUnit, mi, records);
    }
    fs::path fixtures_;
};

}  // namespace

// Each fixture is written column by column from the record layouts; reading
// it and writing it again gives the same text, and reading that gives the
// same records.
TEST_F(ModelInputTest, FixturesRoundTrip) {
    // The three differ in shape: sb.inp has nine soil layers and a legume cultivar, fallow.inp has
    // no cultivar coefficients, and layers20.inp fills the soil table to its limit of 20 layers.
    for (const char* name : {"sb.inp", "fallow.inp", "layers20.inp"}) {
        SCOPED_TRACE(name);
        const ModelInput mi = read(fixtures_ / name);
        // Stops at a refused write; otherwise the comparisons below could run against the OUT.INP
        // of the fixture before.
        ASSERT_EQ(write(mi), "");
        EXPECT_EQ(readText("OUT.INP"), readText(fixtures_ / name));
        EXPECT_EQ(read(dir_ / "OUT.INP"), mi);
    }
}

// A column shift made alike in reader and writer would pass the round trip unseen. Comparing
// single fields with values known from the fixtures catches it.
TEST_F(ModelInputTest, FieldsLandInTheirColumns) {
    const ModelInput sb = read(fixtures_ / "sb.inp");
    EXPECT_EQ(sb.header.runMode, 'Q');
    EXPECT_EQ(sb.files.weather.name, "VRKL9101.WTH");
    EXPECT_EQ(sb.files.weather.path, "C:\\VORTA35\\WEATHER\\");
    EXPECT_EQ(sb.files.output, "VRKL9101");
    EXPECT_EQ(sb.general.SDATE, 91130);
    EXPECT_EQ(sb.general.SNAME, "DEFAULT SIMULATION CONTR");
    EXPECT_EQ(sb.methods.NSWIT, 1);
    EXPECT_EQ(sb.methods.SOMDY, 'G');
    EXPECT_EQ(sb.outputs.FROPT, 1);
    EXPECT_EQ(sb.outputs.OPOUT, 'Y');
    EXPECT_EQ(sb.autoPlant.PLAST, 91180);
    EXPECT_FLOAT_EQ(sb.autoIrrig.IREFF, 1.0f);
    EXPECT_EQ(sb.treatment.TNAME, "IRRIGATED, 76 CM ROWS");
    EXPECT_EQ(sb.cultivars.CR, "SB");
    EXPECT_FLOAT_EQ(sb.field.YCRD, 0.004f);
    EXPECT_FLOAT_EQ(sb.initial.ICRES, 1200.0f);
    // The sizes are asserted, not just expected, wherever an element is indexed next, as indexing
    // past the end of a vector is undefined.
    ASSERT_EQ(sb.initial.layers.size(), 9u);
    EXPECT_FLOAT_EQ(sb.initial.layers[8].SH2O, 0.196f);
    EXPECT_EQ(sb.planting.PDATE, 91146);
    EXPECT_EQ(sb.planting.PLME, 'S');
    EXPECT_FLOAT_EQ(sb.planting.PLRS, 76.0f);
    ASSERT_EQ(sb.irrigation.size(), 5u);
    EXPECT_EQ(sb.irrigation[2].IROP, "IR007");
    ASSERT_EQ(sb.fertilizer.size(), 2u);
    EXPECT_FLOAT_EQ(sb.fertilizer[0].FAMN, 20.0f);
    ASSERT_EQ(sb.residue.size(), 1u);
    EXPECT_EQ(sb.residue[0].RCOD, "FE001");  // kept as written; the model reader renames it
    EXPECT_TRUE(sb.chemical.empty());
    ASSERT_EQ(sb.harvest.size(), 1u);
    ASSERT_EQ(sb.soil.layers.size(), 9u);
    // A soil layer keeps the values of the first table in props, picked by named column, and those
    // of the second table in second, picked by position.
    EXPECT_FLOAT_EQ(sb.soil.layers[6].props[SSKS], 12.0f);
    EXPECT_FLOAT_EQ(sb.soil.layers[1].props[SLNI], -9.0f);
    EXPECT_FLOAT_EQ(sb.soil.layers[8].second[2], 6.3f);
    EXPECT_FLOAT_EQ(sb.soil.LONG, -91.5f);
    ASSERT_EQ(sb.cultivar.coef.size(), 15u);
    EXPECT_FLOAT_EQ(sb.cultivar.coef[0], 12.83f);
    EXPECT_FLOAT_EQ(sb.cultivar.coef[14], 10.0f);

    const ModelInput deep = read(fixtures_ / "layers20.inp");
    EXPECT_EQ(deep.soil.layers.size(), 20u);
    EXPECT_EQ(deep.initial.layers.size(), 20u);
    const ModelInput fa = read(fixtures_ / "fallow.inp");
    EXPECT_EQ(fa.general.NYERS, 3);
    // A fallow run is read with no coefficients at all, so code that indexes coef has to look at
    // its size first.
    EXPECT_TRUE(fa.cultivar.coef.empty());
}

// Dates of 2000-2009 are written with their five digits and read back;
// events timed in days after planting (letter "D") stay day counts, and a
// missing date stays -99.
TEST_F(ModelInputTest, DatesKeepTheirFiveDigits) {
    ModelInput mi = read(fixtures_ / "sb.inp");
    // Dates are integers of two year digits and three day digits, so year 05, day 130 is 5130 in
    // memory. The writer has to put back the leading zero: "05130".
    mi.general.SDATE = 5130;
    mi.planting.PDATE = 5146;
    mi.planting.EDATE = -99;
    mi.autoPlant.PFIRST = 5130;
    mi.irrigation[0].IDATE = 5150;
    // This letter decides how FDATE is written. With 'D' the 15 is a day count and comes out
    // padded with blanks, "   15", whereas the harvest value 290 is a date and comes out padded
    // with zeros, "00290".
    mi.management.FERTI = 'D';
    mi.fertilizer[0].FDATE = 15;
    mi.harvest[0].HDATE = 290;  // 17 October 2000
    ASSERT_EQ(write(mi), "");
    const auto text = vortatest::lines(readText("OUT.INP"));
    // Gives the k-th line below a section header, or an empty string if the header or that line is
    // absent. The substr calls below then throw std::out_of_range, so a missing section fails the
    // test rather than passing quietly.
    const auto after = [&](const std::string& section, size_t k = 1) {
        const auto at = std::find(text.begin(), text.end(), section);
        return at != text.end() && at + k < text.end() ? *(at + k) : std::string();
    };
    EXPECT_EQ(after("*SIMULATION CONTROL").substr(33, 5), "05130");
    // Eleven characters take in two fields, the five digits of PDATE and the six columns of EDATE,
    // and so show that -99 is not padded with zeros like a date.
    EXPECT_EQ(after("*PLANTING DETAILS").substr(3, 11), "05146   -99");
    EXPECT_EQ(after("!AUTOMATIC MANAGEM").substr(15, 5), "05130");
    // The first event is two lines below the header, because the record of irrigation settings
    // comes in between.
    EXPECT_EQ(after("*IRRIGATION", 2).substr(3, 5), "05150");
    EXPECT_EQ(after("*FERTILIZERS").substr(3, 5), "   15");
    EXPECT_EQ(after("*HARVEST").substr(3, 5), "00290");
    const ModelInput back = read(dir_ / "OUT.INP");
    // Comparing whole records shows that the reader adds no century: 5130 comes back as 5130, and
    // the day count 15 stays 15.
    EXPECT_EQ(back, mi);
}

// The writer never writes what its reader would take back as another value.
TEST_F(ModelInputTest, WriterKeepsValuesReadable) {
    ModelInput mi = read(fixtures_ / "sb.inp");
    // With three decimals the value would be -99.000, seven characters for a field of five.
    mi.irrigSettings.EFIR = -99.0f;  // F5.3 cannot hold it: fewer decimals
    mi.autoIrrig.IREFF = 12.5f;
    mi.soil.layers[0].props[SLNI] = -99.0f;  // missing: stays so
    mi.soil.layers[1].props[SLNI] = -20.0f;  // no nitrogen content: set to -9 on the way out
    ASSERT_EQ(write(mi), "");
    const ModelInput back = read(dir_ / "OUT.INP");
    EXPECT_FLOAT_EQ(back.irrigSettings.EFIR, -99.0f);
    EXPECT_FLOAT_EQ(back.autoIrrig.IREFF, 12.5f);
    EXPECT_FLOAT_EQ(back.soil.layers[0].props[SLNI], -99.0f);
    EXPECT_FLOAT_EQ(back.soil.layers[1].props[SLNI], -9.0f);

    // One way to spoil a valid input, with the text that the writer's message must contain. The
    // lambdas capture nothing, which is what lets them convert to plain function pointers.
    struct Bad {
        const char* what;
        void (*spoil)(ModelInput&);
    };
    // Each entry breaks one limit: 100001 and -12345 need six characters where a date has five,
    // the name has 26 characters and the path 81, the legume cultivar is left with 14 of its 15
    // coefficients, and four harvests are more than the file takes.
    const Bad bads[] = {
        {"PDATE", [](ModelInput& m) { m.planting.PDATE = 100001; }},
        {"SDATE", [](ModelInput& m) { m.general.SDATE = -12345; }},
        {"FLSA", [](ModelInput& m) { m.field.FLSA = 123456.0f; }},
        {"TNAME", [](ModelInput& m) { m.treatment.TNAME = std::string(26, 'X'); }},
        {"SOILS", [](ModelInput& m) { m.files.soils.path = std::string(81, 'D'); }},
        {"coefficients", [](ModelInput& m) { m.cultivar.coef.pop_back(); }},
        {"more events", [](ModelInput& m) { m.harvest.resize(4); }},
    };
    for (const auto& b : bads) {
        // Works on a fresh copy, so that each message can come only from the fault just made and
        // not from one left by the entry before.
        ModelInput spoilt = mi;
        b.spoil(spoilt);
        // An accepted value returns an empty message, in which nothing is found, so a writer that
        // lets the fault through fails here.
        EXPECT_NE(write(spoilt).find(b.what), std::string::npos) << b.what;
    }
}

// A missing value (-99) is written as -99 in every numeric field wide
// enough to hold it, whatever the field's decimals, and reads back as -99.
TEST_F(ModelInputTest, MissingValuesStayMissing) {
    ModelInput mi = read(fixtures_ / "sb.inp");
    // The fixture has no chemical record, and the accessors below index element 0 of these three
    // lists, so each needs one record. The irrigation, fertilizer, residue and harvest records
    // come from the fixture.
    mi.chemical.resize(1);
    mi.tillage.resize(1);
    mi.environment.resize(1);
    using Real = std::function<float&(ModelInput&)>;
    using Whole = std::function<int32_t&(ModelInput&)>;
    // Each accessor returns a reference, so the same entry sets the field in one copy and reads it
    // from another. The return type has to be spelled out, since a lambda would otherwise return a
    // copy of the value. The environment entries reach only the number and leave its letter as it
    // is. A new numeric field is covered only once it is added here or to the list of whole
    // numbers.
    std::vector<std::pair<std::string, Real>> reals = {
        {"PH2OL", [](ModelInput& m) -> float& { return m.autoPlant.PH2OL; }},
        {"PH2OU", [](ModelInput& m) -> float& { return m.autoPlant.PH2OU; }},
        {"PH2OD", [](ModelInput& m) -> float& { return m.autoPlant.PH2OD; }},
        {"PSTMX", [](ModelInput& m) -> float& { return m.autoPlant.PSTMX; }},
        {"PSTMN", [](ModelInput& m) -> float& { return m.autoPlant.PSTMN; }},
        {"IMDEP", [](ModelInput& m) -> float& { return m.autoIrrig.IMDEP; }},
        {"ITHRL", [](ModelInput& m) -> float& { return m.autoIrrig.ITHRL; }},
        {"ITHRU", [](ModelInput& m) -> float& { return m.autoIrrig.ITHRU; }},
        {"IRAMT", [](ModelInput& m) -> float& { return m.autoIrrig.IRAMT; }},
        {"IREFF", [](ModelInput& m) -> float& { return m.autoIrrig.IREFF; }},
        {"NMDEP", [](ModelInput& m) -> float& { return m.autoNitro.NMDEP; }},
        {"NMTHR", [](ModelInput& m) -> float& { return m.autoNitro.NMTHR; }},
        {"NAMNT", [](ModelInput& m) -> float& { return m.autoNitro.NAMNT; }},
        {"RIPCN", [](ModelInput& m) -> float& { return m.autoResid.RIPCN; }},
        {"RIDEP", [](ModelInput& m) -> float& { return m.autoResid.RIDEP; }},
        {"HPCNP", [](ModelInput& m) -> float& { return m.autoHarv.HPCNP; }},
        {"HPCNR", [](ModelInput& m) -> float& { return m.autoHarv.HPCNR; }},
        {"FLSA", [](ModelInput& m) -> float& { return m.field.FLSA; }},
        {"FLOB", [](ModelInput& m) -> float& { return m.field.FLOB; }},
        {"FLDD", [](ModelInput& m) -> float& { return m.field.FLDD; }},
        {"FLDS", [](ModelInput& m) -> float& { return m.field.FLDS; }},
        {"SLDP", [](ModelInput& m) -> float& { return m.field.SLDP; }},
        {"XCRD", [](ModelInput& m) -> float& { return m.field.XCRD; }},
        {"YCRD", [](ModelInput& m) -> float& { return m.field.YCRD; }},
        {"ELEV", [](ModelInput& m) -> float& { return m.field.ELEV; }},
        {"AREA", [](ModelInput& m) -> float& { return m.field.AREA; }},
        {"SLEN", [](ModelInput& m) -> float& { return m.field.SLEN; }},
        {"FLWR", [](ModelInput& m) -> float& { return m.field.FLWR; }},
        {"SLAS", [](ModelInput& m) -> float& { return m.field.SLAS; }},
        {"ICRT", [](ModelInput& m) -> float& { return m.initial.ICRT; }},
        {"ICND", [](ModelInput& m) -> float& { return m.initial.ICND; }},
        {"ICRN", [](ModelInput& m) -> float& { return m.initial.ICRN; }},
        {"ICRE", [](ModelInput& m) -> float& { return m.initial.ICRE; }},
        {"ICWD", [](ModelInput& m) -> float& { return m.initial.ICWD; }},
        {"ICRES", [](ModelInput& m) -> float& { return m.initial.ICRES; }},
        {"ICREN", [](ModelInput& m) -> float& { return m.initial.ICREN; }},
        {"ICREP", [](ModelInput& m) -> float& { return m.initial.ICREP; }},
        {"ICRIP", [](ModelInput& m) -> float& { return m.initial.ICRIP; }},
        {"ICRID", [](ModelInput& m) -> float& { return m.initial.ICRID; }},
        {"ICBL", [](ModelInput& m) -> float& { return m.initial.layers[0].ICBL; }},
        {"SH2O", [](ModelInput& m) -> float& { return m.initial.layers[0].SH2O; }},
        {"SNH4", [](ModelInput& m) -> float& { return m.initial.layers[0].SNH4; }},
        {"SNO3", [](ModelInput& m) -> float& { return m.initial.layers[0].SNO3; }},
        {"PPOP", [](ModelInput& m) -> float& { return m.planting.PPOP; }},
        {"PPOE", [](ModelInput& m) -> float& { return m.planting.PPOE; }},
        {"PLRS", [](ModelInput& m) -> float& { return m.planting.PLRS; }},
        {"PLRD", [](ModelInput& m) -> float& { return m.planting.PLRD; }},
        {"PLDP", [](ModelInput& m) -> float& { return m.planting.PLDP; }},
        {"PLWT", [](ModelInput& m) -> float& { return m.planting.PLWT; }},
        {"PAGE", [](ModelInput& m) -> float& { return m.planting.PAGE; }},
        {"PENV", [](ModelInput& m) -> float& { return m.planting.PENV; }},
        {"PLPH", [](ModelInput& m) -> float& { return m.planting.PLPH; }},
        {"SPRL", [](ModelInput& m) -> float& { return m.planting.SPRL; }},
        {"EFIR", [](ModelInput& m) -> float& { return m.irrigSettings.EFIR; }},
        {"IDEP", [](ModelInput& m) -> float& { return m.irrigSettings.IDEP; }},
        {"ITHR", [](ModelInput& m) -> float& { return m.irrigSettings.ITHR; }},
        {"IEPT", [](ModelInput& m) -> float& { return m.irrigSettings.IEPT; }},
        {"IAMT", [](ModelInput& m) -> float& { return m.irrigSettings.IAMT; }},
        {"IRVAL", [](ModelInput& m) -> float& { return m.irrigation[0].IRVAL; }},
        {"FDEP", [](ModelInput& m) -> float& { return m.fertilizer[0].FDEP; }},
        {"FAMN", [](ModelInput& m) -> float& { return m.fertilizer[0].FAMN; }},
        {"FAMP", [](ModelInput& m) -> float& { return m.fertilizer[0].FAMP; }},
        {"FAMK", [](ModelInput& m) -> float& { return m.fertilizer[0].FAMK; }},
        {"FAMC", [](ModelInput& m) -> float& { return m.fertilizer[0].FAMC; }},
        {"FAMO", [](ModelInput& m) -> float& { return m.fertilizer[0].FAMO; }},
        {"RAMT", [](ModelInput& m) -> float& { return m.residue[0].RAMT; }},
        {"RESN", [](ModelInput& m) -> float& { return m.residue[0].RESN; }},
        {"RESP", [](ModelInput& m) -> float& { return m.residue[0].RESP; }},
        {"RESK", [](ModelInput& m) -> float& { return m.residue[0].RESK; }},
        {"RINP", [](ModelInput& m) -> float& { return m.residue[0].RINP; }},
        {"RDEP", [](ModelInput& m) -> float& { return m.residue[0].RDEP; }},
        {"CHAMT", [](ModelInput& m) -> float& { return m.chemical[0].CHAMT; }},
        {"CHDEP", [](ModelInput& m) -> float& { return m.chemical[0].CHDEP; }},
        {"TDEP", [](ModelInput& m) -> float& { return m.tillage[0].TDEP; }},
        {"EDAY", [](ModelInput& m) -> float& { return m.environment[0].EDAY.value; }},
        {"ERAD", [](ModelInput& m) -> float& { return m.environment[0].ERAD.value; }},
        {"EMAX", [](ModelInput& m) -> float& { return m.environment[0].EMAX.value; }},
        {"EMIN", [](ModelInput& m) -> float& { return m.environment[0].EMIN.value; }},
        {"ERAIN", [](ModelInput& m) -> float& { return m.environment[0].ERAIN.value; }},
        {"ECO2", [](ModelInput& m) -> float& { return m.environment[0].ECO2.value; }},
        {"EDEW", [](ModelInput& m) -> float& { return m.environment[0].EDEW.value; }},
        {"EWIND", [](ModelInput& m) -> float& { return m.environment[0].EWIND.value; }},
        {"HPC", [](ModelInput& m) -> float& { return m.harvest[0].HPC; }},
        {"HBPC", [](ModelInput& m) -> float& { return m.harvest[0].HBPC; }},
        {"soil depth", [](ModelInput& m) -> float& { return m.soil.depth; }},
        {"LAT", [](ModelInput& m) -> float& { return m.soil.LAT; }},
        {"LONG", [](ModelInput& m) -> float& { return m.soil.LONG; }},
        {"SALB", [](ModelInput& m) -> float& { return m.soil.SALB; }},
        {"SLU1", [](ModelInput& m) -> float& { return m.soil.SLU1; }},
        {"SLDR", [](ModelInput& m) -> float& { return m.soil.SLDR; }},
        {"SLRO", [](ModelInput& m) -> float& { return m.soil.SLRO; }},
        {"SLNF", [](ModelInput& m) -> float& { return m.soil.SLNF; }},
        {"SLPF", [](ModelInput& m) -> float& { return m.soil.SLPF; }},
        {"SLB", [](ModelInput& m) -> float& { return m.soil.layers[0].SLB; }},
    };
    // The fifteen values of the first layer block, the eight of the second
    // and the cultivar coefficients.
    for (size_t i = 0; i < 15; ++i) {
        // The index is captured by value because the lambda is called long after the loop has
        // ended. The names count from 1, the index from 0.
        reals.emplace_back("layer value " + std::to_string(i + 1),
                           [i](ModelInput& m) -> float& { return m.soil.layers[0].props[i]; });
    }
    for (size_t i = 0; i < 8; ++i) {
        reals.emplace_back("second block value " + std::to_string(i + 1),
                           [i](ModelInput& m) -> float& { return m.soil.layers[0].second[i]; });
    }
    // The count comes from the fixture's cultivar, fifteen for this crop, so every index stays
    // valid in the copies made from mi.
    for (size_t i = 0; i < mi.cultivar.coef.size(); ++i) {
        reals.emplace_back("coefficient " + std::to_string(i + 1),
                           [i](ModelInput& m) -> float& { return m.cultivar.coef[i]; });
    }
    // Dates and counts are kept apart from the reals because they are int32_t, and a reference
    // accessor cannot convert between the two types.
    const std::vector<std::pair<std::string, Whole>> wholes = {
        {"NREPS", [](ModelInput& m) -> int32_t& { return m.general.NREPS; }},
        {"SDATE", [](ModelInput& m) -> int32_t& { return m.general.SDATE; }},
        {"RSEED", [](ModelInput& m) -> int32_t& { return m.general.RSEED; }},
        {"PFIRST", [](ModelInput& m) -> int32_t& { return m.autoPlant.PFIRST; }},
        {"PLAST", [](ModelInput& m) -> int32_t& { return m.autoPlant.PLAST; }},
        {"RTIME", [](ModelInput& m) -> int32_t& { return m.autoResid.RTIME; }},
        {"HFIRST", [](ModelInput& m) -> int32_t& { return m.autoHarv.HFIRST; }},
        {"HLAST", [](ModelInput& m) -> int32_t& { return m.autoHarv.HLAST; }},
        {"ICDAT", [](ModelInput& m) -> int32_t& { return m.initial.ICDAT; }},
        {"PDATE", [](ModelInput& m) -> int32_t& { return m.planting.PDATE; }},
        {"EDATE", [](ModelInput& m) -> int32_t& { return m.planting.EDATE; }},
        {"IDATE", [](ModelInput& m) -> int32_t& { return m.irrigation[0].IDATE; }},
        {"FDATE", [](ModelInput& m) -> int32_t& { return m.fertilizer[0].FDATE; }},
        {"RDATE", [](ModelInput& m) -> int32_t& { return m.residue[0].RDATE; }},
        {"CDATE", [](ModelInput& m) -> int32_t& { return m.chemical[0].CDATE; }},
        {"TDATE", [](ModelInput& m) -> int32_t& { return m.tillage[0].TDATE; }},
        {"ODATE", [](ModelInput& m) -> int32_t& { return m.environment[0].ODATE; }},
        {"HDATE", [](ModelInput& m) -> int32_t& { return m.harvest[0].HDATE; }},
    };
    // Each field alone, so that a field that turns -99 into another value is
    // named; then all of them at once.
    ModelInput all = mi;
    // Serves both lists, as the type of the missing value is taken from what the accessor returns.
    // A failed ASSERT leaves only this lambda: the rest of that list is skipped, but the test goes
    // on with the next call.
    const auto missingEach = [&](const auto& fields) {
        for (const auto& [name, field] : fields) {
            // Starts again from mi for each field, while the copy named all collects the changes
            // and is complete only after both calls below.
            ModelInput one = mi;
            using Value = std::remove_reference_t<decltype(field(one))>;
            const auto missing = static_cast<Value>(-99);
            field(one) = missing;
            field(all) = missing;
            ASSERT_EQ(write(one), "") << name;
            // Not const, because the accessors take a ModelInput they may change.
            ModelInput back = read(dir_ / "OUT.INP");
            // An exact comparison is right even for the reals, since -99 has an exact float value.
            EXPECT_EQ(field(back), missing) << name;
        }
    };
    missingEach(reals);
    missingEach(wholes);
    ASSERT_EQ(write(all), "");
    EXPECT_EQ(read(dir_ / "OUT.INP"), all);
    // No field fills with asterisks.
    const std::string text = readText("OUT.INP");
    // Two asterisks are looked for because a single one opens every section header.
    EXPECT_EQ(text.find("**"), std::string::npos);
}

TEST_F(ModelInputTest, EnvironmentDecimals) {
    ModelInput mi = read(fixtures_ / "fallow.inp");
    struct Case {
        MiEnvironment env;
        const char* text;
    };
    // Takes a letter and a value for each of the first six quantities. The date and the last two
    // quantities are fixed, which is why every expected line starts with 91100 and ends with "A
    // 0.0 A 0.0".
    auto env = [](char dc, float dv, char rc, float rv, char xc, float xv, char nc, float nv,
                  char pc, float pv, char cc, float cv) {
        MiEnvironment e;
        e.ODATE = 91100;
        e.EDAY = {dc, dv};
        e.ERAD = {rc, rv};
        e.EMAX = {xc, xv};
        e.EMIN = {nc, nv};
        e.ERAIN = {pc, pv};
        e.ECO2 = {cc, cv};
        e.EDEW = {'A', 0.0f};
        e.EWIND = {'A', 0.0f};
        return e;
    };
    // Each number has four columns behind its letter, and its decimals depend on the case. ERAD
    // 0.85 is written "M0.85" but 0.9 is written " 0.9", EMAX -12 with the letter R becomes
    // "R-12.", and ECO2 has no decimals, so 555.9 becomes 555.
    const Case cases[] = {
        {env('M', 1.5f, 'M', 0.9f, 'A', 2.0f, 'A', 1.0f, 'M', 1.1f, 'R', 555.9f),
         "   91100 M1.50 M 0.9 A 2.0 A 1.0 M 1.1 R 555 A 0.0 A 0.0"},
        {env('A', 0.0f, 'M', 0.85f, 'R', -12.0f, 'A', 1.0f, 'M', 0.5f, 'A', 0.0f),
         "   91100 A 0.0 M0.85 R-12. A 1.0 M 0.5 A   0 A 0.0 A 0.0"},
        {env('A', 0.0f, 'A', 1.0f, 'A', 1.0f, 'M', 0.5f, 'M', 0.75f, 'A', 0.0f),
         "   91100 A 0.0 A 1.0 A 1.0 M 0.5 M0.75 A   0 A 0.0 A 0.0"},
        {env('A', 0.0f, 'A', 1.0f, 'R', 35.0f, 'R', -15.0f, 'A', 0.0f, 'A', 0.0f),
         "   91100 A 0.0 A 1.0 R 35. R-15. A 0.0 A   0 A 0.0 A 0.0"},
    };
    for (const auto& c : cases) {
        // Replaces the whole list, so each case is written as the section's only record.
        mi.environment = {c.env};
        ASSERT_EQ(write(mi), "");
        const std::string text = readText("OUT.INP");
        // Including the line end and the next section header shows that nothing follows the last
        // field and that no second record was written.
        EXPECT_NE(text.find(std::string(c.text) + "\n*HARVEST"), std::string::npos) << c.text;
        const ModelInput back = read(dir_ / "OUT.INP");
        ASSERT_EQ(back.environment.size(), 1u);
        // The tolerance is just over half a unit of the second decimal. Writing 0.85 with one
        // decimal would be off by 0.05 and fail.
        EXPECT_NEAR(back.environment[0].ERAD.value, c.env.ERAD.value, 0.006) << c.text;
        // The fraction is cut off, not rounded: 555.9 has to come back as 555, where rounding
        // would give 556.
        EXPECT_FLOAT_EQ(back.environment[0].ECO2.value, std::trunc(c.env.ECO2.value)) << c.text;
    }
}

TEST_F(ModelInputTest, CultivarRecordsByCropGroup) {
    // A row that lists no coefficients takes the seven defaults, later cut to the number its crop
    // uses. The expected record then shows those values in the crop's own format, so 38.9 is
    // "38.90" for MZ and "39." for SU.
    struct Case {
        const char* crop;
        size_t count;
        const char* record;
        std::vector<float> coef = {200.0f, 0.3f, 800.0f, 750.0f, 8.5f, 38.9f, 49.0f};
    };
    // SG has seven coefficients and wraps, its last one standing alone on a second line. XX is a
    // code without a layout: it has no coefficients, and nothing is written below the section
    // header.
    const Case cases[] = {
        {"MZ", 6, "IB0001 TEMPERATE HYBRID IB0001  200.0 0.300 800.0 750.0  8.50 38.90"},
        {"SG", 7, "IB0001 TEMPERATE HYBRID IB0001  300.0 12.50  40.0 480.0   5.0  5.00\n  49.0",
         {300.0f, 12.5f, 40.0f, 480.0f, 5.0f, 5.0f, 49.0f}},
        {"SU", 6, "IB0001 TEMPERATE HYBRID IB0001 200.0  0.30 800.0  750.  8.50   39."},
        {"XX", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crop);
        EXPECT_EQ(cultivarLayout(c.crop).count(), c.count);
        ModelInput mi = read(fixtures_ / "sb.inp");
        // The crop code selects the cultivar layout for writer and reader alike, so it has to
        // change together with the coefficients.
        mi.cultivars.CR = c.crop;
        mi.cultivar = {"IB0001", "TEMPERATE HYBRID", "IB0001", c.coef};
        // The count must match the layout exactly, as the writer refuses a cultivar with too few
        // coefficients.
        mi.cultivar.coef.resize(c.count);
        ASSERT_EQ(write(mi), "");
        const std::string text = readText("OUT.INP");
        EXPECT_NE(text.find(std::string("*CULTIVAR\n") + c.record + (c.count ? "\n" : "")),
                  std::string::npos);
        // The cultivar is the last section, so the text must end with this record; a surplus
        // coefficient or line would show here.
        EXPECT_TRUE(text.ends_with(std::string("*CULTIVAR\n") + c.record + (c.count ? "\n" : "")));
        const ModelInput back = read(dir_ / "OUT.INP");
        EXPECT_EQ(back.cultivar.coef.size(), c.count);
        // Each coefficient comes back to the decimals of its field.
        const auto decimals = cultivarLayout(c.crop).decimals;
        for (size_t i = 0; i < c.count; ++i) {
            // Allows half a unit of the last decimal written, plus a little for float error. SU's
            // 38.9 has no decimals and returns as 39, which is off by 0.1 where about 0.5 is
            // allowed.
            EXPECT_NEAR(back.cultivar.coef[i], mi.cultivar.coef[i],
                        0.5 * std::pow(10.0, -decimals[i]) + 1e-4);
        }
    }
    EXPECT_EQ(cultivarLayout("NT").count(), 15u);  // found across two codes of the legume list
    EXPECT_EQ(cultivarLayout("G5").count(), 15u);
    EXPECT_EQ(cultivarLayout("TN").count(), 9u);
}

TEST_F(ModelInputTest, MalformedRecordIsAKeyedErrorWithItsLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string text = readText(fixtures_ / "sb.inp");
    // The planting record is line 47 of the fixture; spoil its date.
    const size_t at = text.find("   91146   -99");
    ASSERT_NE(at, std::string::npos);
    // The date follows three blanks, hence the offset. Five characters replace five, so the
    // columns after it stay put and the letter is the only fault in the record.
    text.replace(at + 3, 5, "91x46");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream("BAD.INP") << text;
    // The line reported is that of the text file, 47, not a position within the section. As gtest
    // looks at stderr only, stdout is redirected to it.
    EXPECT_EXIT(
        {
            if (!std::freopen("/dev/null", "r", stdin)) std::abort();
            ::dup2(2, 1);
            read(dir_ / "BAD.INP");
        },
        testing::ExitedWithCode(99), "File: BAD.INP   Line:    47   Error key: IPRUN");
}

// The soil table's faults are errors of the line that holds them: a 21st
// layer where the line closing the table should be, a layer of no
// thickness, and a second table whose depths are not the first's.
TEST_F(ModelInputTest, SoilTableFaultsNameTheirLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<std::string> fixture = vortatest::lines(readText(fixtures_ / "layers20.inp"));
    size_t soil = 0;
    while (soil < fixture.size() && fixture[soil] != "*SOIL") ++soil;
    // The index soil + 24 is the closing line worked out below, so this also stops the test if
    // there is no *SOIL header at all.
    ASSERT_LT(soil + 24, fixture.size());
    // The first layer is four lines below the section header, and the twenty layers are followed
    // by the blank line that closes the table.
    const size_t first = soil + 4, closing = first + 20;  // 0-based lines
    // Makes sure the offsets still fit the fixture: had it fewer or more layers, the cases would
    // spoil the wrong lines.
    ASSERT_TRUE(fixture[closing].find_first_not_of(' ') == std::string::npos);
    struct Case {
        const char* what;
        // Index from 0 of the line to replace; the message counts from 1, hence the + 1 in the
        // pattern.
        size_t line;
        // Built from an existing layer line so that only the depth in its first six columns is
        // wrong. The first case puts a copy of layer 20 with depth 190 on the closing line, the
        // second repeats layer 3 in place of layer 4, which gives two equal depths, and the third
        // gives the first layer of the second table a depth of 11.
        std::string text;
        const char* pattern;
    } cases[] = {
        {"a 21st layer", closing, "  190." + fixture[closing - 1].substr(6), "Field: SLB"},
        {"a layer of no thickness", first + 3, fixture[first + 2], "Field: SLB"},
        {"a second table off the first's depths", closing + 2,
         "   11." + fixture[closing + 2].substr(6), "Field: SLB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the unspoilt lines, so that the reader cannot stop at the fault of
        // an earlier one.
        std::vector<std::string> text = fixture;
        text[c.line] = c.text;
        std::ofstream out("BAD.INP");
        for (const std::string& l : text) out << l << "\n";
        // The stream is still in scope when the file is read, so it has to be closed by hand or
        // the last lines might not be on disk yet.
        out.close();
        // The field must be named before the file and line. The blank followed by a plus sign
        // accepts any padding in front of the line number, whose width varies with its digits.
        EXPECT_KEYED(read(dir_ / "BAD.INP"),
                     std::string(c.pattern) + "(.|\n)*File: BAD.INP   Line: +" +
                         std::to_string(c.line + 1) + "   Error key: IPRUN");
    }
}
