/*
 * Checks that the file written by IPTLN3 carries a state to the model unchanged. Records of a
 * fixture are read into a ModelInput, copied into an ExpState and written as TRELON35.INP in the
 * scratch directory. The result is compared with the fixture twice, through the model's reader
 * IPRUN and as plain text. Further tests change the state before writing to pin down single
 * records, and one makes the write fail to see which files are left behind.
 */
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "vorta/testing.hpp"

#include "input/iptln3.hpp"
#include "simframe/modelinput/iprun.hpp"

using namespace input;
using namespace simframe;
namespace fs = std::filesystem;

namespace {

using vortatest::readText;

ModelInput readRecords(const fs::path& file) {
    fortio::Units units;
    EXPECT_EQ(units.open(kModelInputUnit, file.string(), fortio::OpenStatus::Old), fortio::kOk);
    ModelInput mi;
    readModelInput(units, kModelInputUnit, file.filename().string(), "IPRUN", mi);
    return mi;
}

SimState modelState(const fs::path& file) {
    fortio::Units units;
    EXPECT_EQ(units.open(kModelInputUnit, file.string(), fortio::OpenStatus::Old), fortio::kOk);
    SimState s;
    // The same file name is passed for a fixture and for a written file, so the name cannot make
    // the two states differ.
    IPRUN(units, "TRELON35.INP", 1, s);
    return s;
}

// The experiment state that holds what a model input file carries.
ExpState stateOf(const ModelInput& mi) {
    ExpState s;
    s.RNMODE = mi.header.runMode;
    s.RUNNO = mi.header.runNo;
    s.EXPNO = mi.header.expNo;
    s.TRTNO = mi.header.trtNo;
    s.NTRT = mi.header.numTrt;
    s.INCHG = mi.header.changed;
    s.MODELFILE = mi.files.model;
    s.FILEX = mi.files.filex.name;
    s.FILEA = mi.files.filea.name;
    s.FILET = mi.files.filet.name;
    s.speciesFile = {mi.files.species.name, mi.files.species.path};
    s.ecotypeFile = {mi.files.ecotype.name, mi.files.ecotype.path};
    s.cultivarFile = {mi.files.cultivar.name, mi.files.cultivar.path};
    s.pestFile = {mi.files.pests.name, mi.files.pests.path};
    s.soilFile = {mi.files.soils.name, mi.files.soils.path};
    s.weatherFile = {mi.files.weather.name, mi.files.weather.path};
    s.EXPER = mi.experiment.code;
    s.ECROP = mi.experiment.crop;
    s.ENAME = mi.experiment.name;
    s.general = mi.general;
    s.options = mi.options;
    s.methods = mi.methods;
    s.management = mi.management;
    s.outputs = mi.outputs;
    // The letter is worked out from the name of the output file: OVERVIEW gives N, another name Y.
    // This must come after the copy of mi.outputs, which would overwrite it.
    s.outputs.FNAME = mi.files.output == "OVERVIEW" ? 'N' : 'Y';
    s.autoPlant = mi.autoPlant;
    s.autoIrrig = mi.autoIrrig;
    s.autoNitro = mi.autoNitro;
    s.autoResid = mi.autoResid;
    s.autoHarv = mi.autoHarv;
    s.treatment = mi.treatment;
    s.cultivars = mi.cultivars;
    s.field = mi.field;
    s.initial = mi.initial;
    s.planting = mi.planting;
    s.irrigSettings = mi.irrigSettings;
    s.irrigation = mi.irrigation;
    s.fertilizer = mi.fertilizer;
    s.residue = mi.residue;
    s.chemical = mi.chemical;
    s.tillage = mi.tillage;
    s.environment = mi.environment;
    s.harvest = mi.harvest;
    s.soil = mi.soil;
    s.cultivar = mi.cultivar;
    return s;
}

class Iptln3Test : public vortatest::ScratchDirTest {
  protected:
    fs::path fixture(const char* name) { return fs::path(MODEL_INPUT_FIXTURES) / name; }
};

}  // namespace

// A state written by IPTLN3 and read by the model's reader gives back every
// value the model uses.
TEST_F(Iptln3Test, WriterAndModelReaderAgree) {
    for (const char* name : {"sb.inp", "fallow.inp", "layers20.inp"}) {
        SCOPED_TRACE(name);
        const ExpState s = stateOf(readRecords(fixture(name)));
        // The second and third fixtures find the file of the one before and must replace it.
        IPTLN3(s);
        ASSERT_TRUE(fs::exists("TRELON35.INP"));
        EXPECT_FALSE(fs::exists("TRELON35.INP.NEW"));
        // Equal states prove the values. The text comparison after it also pins down blanks,
        // widths and decimals, which a comparison of values cannot see.
        EXPECT_EQ(modelState(dir_ / "TRELON35.INP"), modelState(fixture(name)));
        EXPECT_EQ(readText("TRELON35.INP"), readText(fixture(name)));
    }
}

TEST_F(Iptln3Test, RecordShapes) {
    ExpState s = stateOf(readRecords(fixture("sb.inp")));
    s.RNMODE = 'A';
    // The five numbers of the header all differ, so two of them written in the wrong order would
    // show.
    s.RUNNO = 3;
    s.EXPNO = 1;
    s.TRTNO = 2;
    s.NTRT = 5;
    s.INCHG = 0;
    s.irrigation.clear();
    IPTLN3(s);
    std::string text = readText("TRELON35.INP");
    EXPECT_TRUE(text.starts_with("*MODEL INPUT FILE            A     3     1     2     5     0\n"));
    // Without irrigation events: the section line and its settings record only.
    EXPECT_NE(
        text.find("*IRRIGATION\n   1.000   30.   50.  100. GS000 IR001  10.0\n*FERTILIZERS\n"),
        std::string::npos);
    // Planting ends at column 86 for crops other than pineapple.
    EXPECT_NE(text.find("-99.0 -99.0   0.0\n*IRRIGATION"), std::string::npos);

    s.cultivars.CR = "PI";
    // The coefficients need different decimals, from 250. to 0.85, so the expected line shows the
    // format of each.
    s.cultivar.coef = {100.0f, 80.0f, 250.0f, 8.0f, 0.85f, 90.0f};
    s.planting.piA = 120;
    s.planting.piB = 2.5f;
    s.planting.piC = 15;
    s.planting.piD = 250;
    // The second write replaces the first file, so the text is read again. The four pineapple
    // values now follow the 0.0 that ended the planting record before.
    IPTLN3(s);
    text = readText("TRELON35.INP");
    EXPECT_NE(text.find("-99.0 -99.0   0.0   120   2.5    15   250\n*IRRIGATION"),
              std::string::npos);
    EXPECT_TRUE(text.ends_with(
        "*CULTIVAR\nVR0001 KELLA MID        SB0602  100.0  80.0  250.   8.0  0.85  90.0\n"));
}

TEST_F(Iptln3Test, UnwritableValueIsKeyedAndLeavesNoFile) {
    // The child must share this test's directory: fork without re-running.
    GTEST_FLAG_SET(death_test_style, "fast");
    // This file must go too when the write fails; a model started afterwards would otherwise read
    // the older run's values.
    std::ofstream("TRELON35.INP") << "an older run\n";
    ExpState s = stateOf(readRecords(fixture("sb.inp")));
    s.planting.PDATE = 100146;  // a year beyond two digits cannot stand in I5 here
    // The child works in the parent's directory, so the parent can check afterwards which files it
    // left. Joining stdout to stderr lets the pattern see a report on either.
    EXPECT_EXIT(
        {
            if (!std::freopen("/dev/null", "r", stdin)) std::abort();
            ::dup2(2, 1);
            IPTLN3(s);
        },
        testing::ExitedWithCode(99), "PDATE(.|\n)*does not fit its field(.|\n)*Error key: IPTLN3");
    EXPECT_FALSE(fs::exists("TRELON35.INP"));
    EXPECT_FALSE(fs::exists("TRELON35.INP.NEW"));
}
