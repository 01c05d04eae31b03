// The experiment details file of mode X, read back by the experiment
// readers: values the sample experiment does not have (an emergence date, a
// replication count apart from the run number, fractions, the second field
// line, the later output switches, chemicals and tillage) come back as they
// were written.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/factors.hpp"
#include "input/ipfilx.hpp"
#include "input/ipsim.hpp"
#include "testdir.hpp"

using namespace input;
using vortatest::lines;

namespace {

// Builds a treatment with unusual values, has experimentFileLines turn it into the lines of an
// experiment details file, and checks the result in two ways. One test saves the lines and reads
// them back section by section with the experiment readers, comparing each part with the original.
// The others look at the lines themselves, for sections and levels that must go when their data
// does, and at the name reported for a value that does not fit its columns. They all start from
// the same state and change just what they test.
ExpState unusualTreatment() {
    ExpState s;
    s.EXPER = "TSTX9101";
    s.ECROP = "SB";
    s.ENAME = "WRITER TEST";
    s.FILEX = "TSTX9101.SBX";
    // Differs from the 3 replications in the general controls below, so a writer that put the run
    // number in their place would be caught.
    s.RUNNO = 5;
    s.treatment = {7, 1, 0, 0, "UNUSUAL VALUES"};
    // This name, and not the treatment's own "UNUSUAL VALUES", has to appear in the treatment row.
    s.RUNNAM = "MY OWN RUN";
    s.cultivars = {"SB", "VR0001", "KELLA MID"};
    s.field = {"TSTX0001", "TSTX",       2.5f,    10.0f,   "DR001", 20.0f,   100.0f, "00000", "SIL",
               150.0f,     "TSTX910001", -91.25f, 38.125f, 250.5f,  1500.0f, 38.7f,  1.5f,    5.0f};
    s.methods = {'M', 'M', 'E', 'R', 'S', 'C', 'R', 1, 'G'};
    s.YRSIM = 91;
    s.weatherFile = {"TSTX9101.WTH", {}};
    s.general = {2, 3, 'S', 91100, 1234, "UNUSUAL CONTROLS", 'M'};
    s.options = {'Y', 'Y', 'Y', 'N', 'N', 'N', 'Y', 'Y'};
    s.management = {'R', 'R', 'R', 'R', 'R'};
    s.outputs = {'Y', 'Y', 'Y', 7, 'Y', 'N', 'Y', 'Y', 'N', 'N', 'N', 'Y', 'R'};
    s.autoPlant = {91110, 91160, 40.5f, 99.5f, 30.0f, 40.0f, 10.25f};
    s.autoIrrig = {30.0f, 50.0f, 100.0f, "GS000", "IR001", 12.5f, 0.95f};
    s.autoNitro = {30.0f, 50.0f, 25.0f, "FE005", "GS000"};
    s.autoResid = {100.0f, 3, 20.0f};
    s.autoHarv = {91300, 92001, 100.0f, 0.0f};
    // The second date is the emergence date. The -99 values stand for missing ones and must come
    // back as -99.
    s.planting = {91120, 91127, 33.3f,  31.25f, 'S',    'R',    76.0f,
                  0.0f,  3.75f, -99.0f, -99.0f, -99.0f, -99.0f, 2.5f};
    // The irrigation level is the one level set by hand. The written row still has a 1 for other
    // factors, such as planting, for which no level is set here.
    s.levels[kMI] = 1;
    s.irrigSettings = {0.9f, 30.0f, 50.0f, 100.0f, "GS000", "IR001", 10.0f};
    s.irrigation = {{91130, "IR001", 12.5f, 3}, {91150, "IR004", 20.0f, 0}};
    s.fertilizer = {{91120, "FE005", "AP002", 10.0f, 22.5f, 0, 0, 0, 0, "-99"}};
    // The amount has a fraction that its field cannot hold, so it comes back as 1501.
    s.residue = {{91110, "RE001", 1500.7f, 0.85f, 0.2f, 0, 100.0f, 15.0f, "RM001"}};
    s.chemical = {{91125, "CH001", 1.1f, "AP001", 0, "-99", "HERBICIDE"}};
    s.tillage = {{91115, "TI003", 10.0f}};
    simframe::MiEnvironment e;
    e.ODATE = 91100;
    // The three changes have different letters and amounts, so values that swapped places would
    // not compare equal.
    e.EMAX = {'A', 1.5f};
    e.ECO2 = {'R', 450.0f};
    e.ERAIN = {'M', 0.85f};
    s.environment = {e};
    s.harvest = {{91290, "GS000", "H", "A", 100.0f, 0.0f}};
    return s;
}

class ExperimentWriter : public inputtest::DataDirTest {
  protected:
    std::vector<std::string> write(const ExpState& s) {
        std::string bad;
        // The writer puts the name of a value that does not fit into bad; an empty name means that
        // all of them did.
        const std::vector<std::string> out = experimentFileLines(s, bad);
        EXPECT_EQ(bad, "");
        std::string text;
        for (const std::string& l : out) text += l + "\n";
        // The base class must be named: this write hides the inherited one, and a plain call would
        // not compile.
        DataDirTest::write("TSTX9101.SBX", text);
        return out;
    }
    // Returns the first data line of a section, skipping the column headings that start with "@".
    // The start of the title is enough, so "*PLANTING" finds "*PLANTING DETAILS". Without such a
    // section the result is empty, and a substr beyond position 0 on it throws.
    static std::string lineAfter(const std::vector<std::string>& out, const std::string& start) {
        for (size_t i = 0; i + 1 < out.size(); ++i) {
            if (out[i].starts_with(start)) {
                for (size_t j = i + 1; j < out.size(); ++j) {
                    if (!out[j].starts_with("@")) return out[j];
                }
            }
        }
        return {};
    }
};

TEST_F(ExperimentWriter, ReadersTakeBackWhatWasWritten) {
    const ExpState s = unusualTreatment();
    const std::vector<std::string> out = write(s);

    fortio::Units units;
    // The readers are given the units and a file name, so the file is opened once here, before the
    // first of them is called.
    ASSERT_EQ(units.open(kFilexUnit, "TSTX9101.SBX", fortio::OpenStatus::Old), fortio::kOk);
    ExpState r;
    r.FILEX = s.FILEX;
    r.RNMODE = 'N';
    r.RUNNO = 1;  // the output choices are read on run 1
    // The treatment is number 7, but its factors are written as level 1, which is the level asked
    // of the readers.
    IPCUL(units, r.FILEX, 1, r.cultivars);
    EXPECT_EQ(r.cultivars, s.cultivars);
    IPPLNT(units, r.FILEX, 1, "SB", r.planting);
    EXPECT_EQ(r.planting, s.planting);
    IPFLD(units, r.FILEX, 1, r.field);
    EXPECT_EQ(r.field, s.field);
    // This has to come before the readers below, which are passed the start date, the options and
    // the management choices it fills in.
    IPSIM(units, 1, r);
    EXPECT_EQ(r.general, s.general);  // NREPS 3, not the run number
    EXPECT_EQ(r.options, s.options);
    EXPECT_EQ(r.methods, s.methods);
    EXPECT_EQ(r.management, s.management);
    EXPECT_EQ(r.outputs, s.outputs);  // CHOUT and OPOUT too
    EXPECT_EQ(r.autoPlant, s.autoPlant);
    EXPECT_EQ(r.autoIrrig, s.autoIrrig);
    EXPECT_EQ(r.autoNitro, s.autoNitro);
    EXPECT_EQ(r.autoResid, s.autoResid);
    EXPECT_EQ(r.autoHarv, s.autoHarv);
    const int32_t SDATE = r.general.SDATE;
    IPENV(units, r.FILEX, 1, r.environment, r.WMFAC, r.WMOD);
    EXPECT_EQ(r.environment, s.environment);
    IPHAR(units, r.FILEX, 1, SDATE, 'R', "SB", r.harvest);
    EXPECT_EQ(r.harvest, s.harvest);
    IPIRR(units, r.FILEX, 1, SDATE, r.options.WATER, r.management.IRRIG, 1, r.irrigSettings,
          r.irrigation, r.irrigApplications, r.irrigAmount);
    EXPECT_EQ(r.irrigSettings, s.irrigSettings);
    EXPECT_EQ(r.irrigation, s.irrigation);  // with IIRV
    IPFERT(units, r.FILEX, 1, SDATE, r.options.WATER, r.options.NITRO, 'N', r.management.FERTI, 1,
           r.fertilizer, r.fertNitrogen);
    EXPECT_EQ(r.fertilizer, s.fertilizer);
    IPRES(units, r.FILEX, 1, SDATE, r.options.WATER, r.options.NITRO, 'N', 'N', r.management.RESID,
          1, r.residue, r.residueAmount);
    ASSERT_EQ(r.residue.size(), 1u);
    // An amount with a fraction too fine for the field is the nearest whole
    // amount, as the model input file carries it; the rest comes back.
    EXPECT_EQ(r.residue[0].RAMT, 1501.0f);
    simframe::MiResidue residue = s.residue[0];
    // 1500.7 rounds to 1501. With just this amount replaced in a copy, the whole record can be
    // compared.
    residue.RAMT = 1501.0f;
    EXPECT_EQ(r.residue[0], residue);
    IPCHE(units, r.FILEX, 1, SDATE, 'Y', r.options.CHEM, 1, r.chemical);
    EXPECT_EQ(r.chemical, s.chemical);
    IPTILL(units, r.FILEX, 1, SDATE, r.options.TILL, 1, r.tillage);
    EXPECT_EQ(r.tillage, s.tillage);

    // The treatment row: the run's name and a level for every factor the
    // treatment has.
    const std::string row = lineAfter(out, "*TREATMENTS");
    // The soil analysis level, third of the thirteen, is the only 0.
    EXPECT_EQ(row, " 7 1 0 0 MY OWN RUN                 1  1  0  1  1  1  1  1  1  1  1  1  1");
    // The emergence date fills columns 10-14.
    EXPECT_EQ(lineAfter(out, "*PLANTING").substr(9, 5), "91127");
}

TEST_F(ExperimentWriter, SectionsFollowTheTreatment) {
    ExpState s = unusualTreatment();
    s.options.WATER = 'N';
    s.management.IRRIG = 'N';
    s.levels[kMI] = 0;
    // Irrigation is taken out completely: its management choice, its level and its applications.
    s.irrigation.clear();
    s.chemical.clear();
    s.environment.clear();
    // A weather file chosen apart from the field's station is named by the
    // station written.
    s.weatherFile.name = "OTHR9201.WTH";
    const std::vector<std::string> out = write(s);
    // The full treatment has chemicals and environment data, so their absence here follows from
    // the cleared lists. The prefix "*SOIL A" keeps the check to the soil analysis section.
    for (const char* section :
         {"*IRRIGATION", "*INITIAL", "*CHEMICALS", "*ENVIRONMENT", "*SOIL A"}) {
        EXPECT_EQ(std::count_if(out.begin(), out.end(),
                                [&](const std::string& l) { return l.starts_with(section); }),
                  0)
            << section;
    }
    // The levels start after 34 characters of numbers and name. Compared with the full treatment,
    // the fourth, sixth, ninth and eleventh have become 0.
    EXPECT_EQ(lineAfter(out, "*TREATMENTS").substr(34), "  1  1  0  0  1  0  1  1  0  1  0  1  1");
    // The field itself still names station TSTX; the eight characters come from the weather file's
    // name without its extension.
    EXPECT_EQ(lineAfter(out, "*FIELDS").substr(12, 8), "OTHR9201");
}

TEST_F(ExperimentWriter, ValueTooWideIsNamed) {
    ExpState s = unusualTreatment();
    // Three digits are too many for this column; the 7 of the full treatment fits.
    s.outputs.FROPT = 100;
    std::string bad;
    experimentFileLines(s, bad);
    EXPECT_EQ(bad, "FROPT");
    // A fresh state brings back the FROPT that fits, so FAMN is the one value left to report.
    s = unusualTreatment();
    s.fertilizer[0].FAMN = 123456.0f;
    // Cleared so that the name from the first attempt cannot be taken for the result of the
    // second.
    bad.clear();
    experimentFileLines(s, bad);
    EXPECT_EQ(bad, "FAMN");
}

}  // namespace
