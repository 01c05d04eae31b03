// Faults a new user meets in the inputs of the simulation programs, each
// fed to the real programs in a copy of the installed sample tree: the
// edit of a sample file, the program and data directory, the exit code,
// the words the message must hold and the files that must stay as they
// were or must not appear.  None of them may run on to an exit code 0 with
// nonsense in its outputs.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sampletree.hpp"

namespace {

namespace fs = std::filesystem;
using vortatest::readText;
using vortatest::writeText;

using Edit = std::function<std::string(const std::string&)>;

// The text with `from` replaced by `to` (once); a sample file without
// `from` fails the case.
Edit replace(std::string from, std::string to) {
    return [from, to](const std::string& text) {
        const size_t at = text.find(from);
        if (at == std::string::npos) {
            ADD_FAILURE() << "the sample file does not hold \"" << from << "\"";
            return text;
        }
        return text.substr(0, at) + to + text.substr(at + from.size());
    };
}

// The line that starts with `anchor` (the first one) cut after `keep`
// characters.
Edit cutLine(std::string anchor, size_t keep) {
    return [anchor, keep](const std::string& text) {
        size_t at = text.rfind(anchor, 0) == 0 ? 0 : text.find("\n" + anchor);
        if (at != 0 && at != std::string::npos) ++at;
        if (at == std::string::npos) {
            ADD_FAILURE() << "no line starts with \"" << anchor << "\"";
            return text;
        }
        const size_t end = text.find('\n', at);
        return text.substr(0, at + std::min(keep, end - at)) + text.substr(end);
    };
}

struct Case {
    const char* what;
    const char* file;  // below VORTA35; nullptr: none edited
    Edit edit;
    const char* crop;     // the data directory below VORTA35
    const char* program;  // runbatch (with the crop's model), or a model or the input module
    int exit;
    std::vector<std::string> words;
    std::vector<std::string> unchanged = {};  // below VORTA35
    std::vector<std::string> absent = {};     // in the data directory
    std::vector<std::string> args = {};       // for a program started directly
};

std::string modelOf(const std::string& crop) {
    static const std::map<std::string, std::string> models = {
        {"SOYBEAN", "SBLGM980.EXE"}, {"MAIZE", "MZSRV980.EXE"},   {"WHEAT", "WHSRV980.EXE"},
        {"BARLEY", "BASRV980.EXE"},  {"SORGHUM", "SGSRV980.EXE"}, {"MILLET", "MLSRV980.EXE"}};
    return models.at(crop);
}

class UserFaultTest : public SampleTreeTest {
  protected:
    void check(const Case& c) {
        SCOPED_TRACE(c.what);
        fresh();
        const fs::path tree = dir_ / "VORTA35";
        std::map<std::string, std::string> before;
        for (const std::string& f : c.unchanged) before[f] = readText(tree / f);
        if (c.file) writeText(tree / c.file, c.edit(readText(tree / c.file)));
        fs::current_path(tree / c.crop);
        // The programs run from the build tree: the profile goes with the data.
        if (!fs::exists("VORTAPRO.FLE")) fs::copy_file(tree / "VORTAPRO.FLE", "VORTAPRO.FLE");
        const fs::path screen = dir_ / "screen";
        const std::string program = c.program;
        int code;
        if (program == "runbatch" && c.args.empty()) {
            writeText("BATCH.RUN", " 1  1\n");
            code = vortatest::runProgram("runbatch", {"MODINPUT.EXE", modelOf(c.crop), "I", "N"},
                                         "", screen);
        } else {
            code = vortatest::runProgram(program, c.args, "", screen);
        }
        const std::string shown = readText(screen);
        EXPECT_EQ(code, c.exit) << shown;
        for (const std::string& w : c.words) {
            EXPECT_NE(shown.find(w), std::string::npos) << "no \"" << w << "\" in\n" << shown;
        }
        for (const auto& [f, text] : before) EXPECT_EQ(readText(tree / f), text) << f;
        for (const std::string& f : c.absent) EXPECT_FALSE(fs::exists(f)) << f;
    }

    void checkAll(const std::vector<Case>& cases) {
        for (const Case& c : cases) check(c);
    }
};

constexpr const char* kMzCul = "GENOTYPE/MZSRV980.CUL";
constexpr const char* kWhCul = "GENOTYPE/WHSRV980.CUL";
constexpr const char* kMlCul = "GENOTYPE/MLSRV980.CUL";
constexpr const char* kSbCul = "GENOTYPE/SBLGM980.CUL";

// Cultivar and ecotype values outside their ranges are refused when the
// file is read, naming the coefficient.
TEST_F(UserFaultTest, CultivarCoefficientsOutsideTheirRanges) {
    const std::string mz = "VR0012 KELLA MID HYB.   DFAULT  230.  0.50  800.  760.  8.50  38.9";
    const auto maize = [&](int k, const std::string& v) {
        std::string l = mz;
        l.replace(static_cast<size_t>(30 + 6 * k), 6, v);
        return replace(mz, l);
    };
    checkAll({
        {"maize PHINT 0", kMzCul, maize(5, "    0."), "MAIZE", "runbatch", 1,
         {"Field: coefficient 6 PHINT (1 to 200)", "MZSRV980.CUL", "Error key: IPVAR"}},
        {"maize P1 0", kMzCul, maize(0, "    0."), "MAIZE", "runbatch", 1,
         {"Field: coefficient 1 P1", "Error key: IPVAR"}},
        {"maize P1 below 0", kMzCul, maize(0, "  -50."), "MAIZE", "runbatch", 1,
         {"Field: coefficient 1 P1", "Error key: IPVAR"}},
        {"maize P5 0", kMzCul, maize(2, "    0."), "MAIZE", "runbatch", 1,
         {"Field: coefficient 3 P5", "Error key: IPVAR"}},
        {"wheat PHINT 0", kWhCul,
         replace("VR0021 KELLA SOFT RED   DFAULT   6.0   3.0   2.0   3.0   2.5   2.0   95.",
                 "VR0021 KELLA SOFT RED   DFAULT   6.0   3.0   2.0   3.0   2.5   2.0    0."),
         "WHEAT", "runbatch", 1, {"Field: coefficient 7 PHINT", "Error key: IPVAR"}},
        {"soybean PH2-5 -5", kSbCul,
         replace("12.83 0.249  19.0", "12.83 0.249  -5.0"), "SOYBEAN", "runbatch", 1,
         {"Field: coefficient 3 PH2-5", "Error key: IPVAR"}},
        {"soybean CSDL 0", kSbCul, replace("12.83 0.249", " 0.00 0.249"), "SOYBEAN", "runbatch", 1,
         {"Field: coefficient 1 CSDL", "Error key: IPVAR"}},
        {"soybean ecotype emergence duration -3", "GENOTYPE/SBLGM980.ECO",
         replace("SB0602 MID-LATITUDE       6  2  0.00  3.60", "SB0602 MID-LATITUDE       6  2  0.00 -3.00"),
         "SOYBEAN", "runbatch", 1, {"Field: E2 PL-EM", "Error key: IPECO"}},
    });
}

// A crop that cannot reach a stage, or does not mature before the weather
// ends, ends its season with the summary record (-99 for what it did not
// reach) and a keyed error naming the crop, the stage and the day.
TEST_F(UserFaultTest, SeasonsThatCannotEnd) {
    checkAll({
        {"pearl millet PHINT 45", kMlCul, replace("0.40  0.40  38.0", "0.40  0.40  45.0"),
         "MILLET", "runbatch", 1,
         {"Crop: ML", "Stage not reachable: Anthesis", "Coefficient: PHINT", "Error key: SRV"}},
        {"wheat whose development never starts", "GENOTYPE/WHSRV980.SPE",
         replace("WH OPT   TOPT   15.0", "WH OPT   TOPT    0.5"), "WHEAT", "runbatch", 1,
         {"Crop: WH", "Stage reached: ", "Last day of the weather: 92366", "VRKL9201.WTH",
          "Error key: SRV"}},
    });
    // The summary record of the cut season is there, with -99 for
    // anthesis, maturity and harvest.
    for (const char* crop : {"WHEAT"}) {
        const std::string summary = readText(dir_ / "VORTA35" / crop / "VRKL9101.WHS");
        EXPECT_NE(summary.find("  -99   -99   -99"), std::string::npos) << summary;
    }
    // The legume's season whose weather ends in the middle.
    checkAll({
        {"soybean weather that ends on 19 July", "WEATHER/VRKL9101.WTH",
         [](const std::string& text) { return text.substr(0, text.find("\n91200 ") + 1); }, "SOYBEAN",
         "runbatch", 1,
         {"Crop: SB", "Stage reached: First Flwr", "Last day of the weather: 91199", "VRKL9101.WTH",
          "Error key: GRELMO"}},
    });
    // Its summary record: maturity and harvest -99.
    const std::string sbs = readText(dir_ / "VORTA35" / "SOYBEAN" / "VRKL9101.SBS");
    EXPECT_NE(sbs.find("   -99   -99"), std::string::npos) << sbs;
}

// The cereal species file's tables: ascending levels, every value there.
TEST_F(UserFaultTest, SpeciesTables) {
    constexpr const char* kSpe = "GENOTYPE/MZSRV980.SPE";
    checkAll({
        {"CO2 levels all 0", kSpe,
         replace("CO2X      0  220  330  440  550  660  770  880  990 9999",
                 "CO2X      0    0    0    0    0    0    0    0    0    0"),
         "MAIZE", "runbatch", 1, {"Field: CO2X 1 and 2", "MZSRV980.SPE", "Error key: IPSPEC"}},
        {"a CO2 effect line cut in a value", kSpe, cutLine("MZ OPT   CO2Y", 52), "MAIZE",
         "runbatch", 1, {"Field: CO2Y 9", "MZSRV980.SPE", "Error key: IPSPEC"}},
    });
}

// The batch driver's run list: what does not read is no run, and a line
// with more than its pair says so.
TEST_F(UserFaultTest, RunLists) {
    const auto list = [](std::string text) -> Edit {
        return [text](const std::string&) { return text; };
    };
    constexpr const char* kRun = "SOYBEAN/BATCH.RUN";
    const std::vector<std::string> batch = {"MODINPUT.EXE", "SBLGM980.EXE", "I", "N"};
    checkAll({
        {"a run list of one word", kRun, list("abc\n"), "SOYBEAN", "runbatch", 1,
         {"Error while reading Batch File BATCH.RUN", "No runs in Batch File BATCH.RUN"}, {}, {},
         batch},
        {"three numbers on a line", kRun, list(" 1  1  2\n"), "SOYBEAN", "runbatch", 0,
         {"Warning: line 1 of Batch File BATCH.RUN holds more than an experiment and a treatment"},
         {}, {}, batch},
    });
}

// Records out of their place, cut short or with blank required values are
// refused naming the record's label or the field.
TEST_F(UserFaultTest, RecordsOutOfPlaceOrCutShort) {
    constexpr const char* kInp = "SOYBEAN/TRELON35.INP";
    constexpr const char* kWth = "WEATHER/VRKL9101.WTH";
    // The model input file the good run left, with two records swapped.
    const auto swapLines = [](std::string a, std::string b) -> Edit {
        return [a, b](const std::string& text) {
            std::vector<std::string> l = vortatest::lines(text);
            const auto find = [&](const std::string& start) {
                for (size_t i = 0; i < l.size(); ++i)
                    if (l[i].rfind(start, 0) == 0) return i;
                ADD_FAILURE() << "no line starts with " << start;
                return size_t{0};
            };
            std::swap(l[find(a)], l[find(b)]);
            std::string out;
            for (const auto& t : l) out += t + "\n";
            return out;
        };
    };
    const std::vector<std::string> grelmod = {"TRELON35.INP", "I", "N", "1"};
    checkAll({
        {"the pests record swapped with the options record", kInp,
         swapLines("PESTS", "                   Y     Y     Y"), "SOYBEAN", "grelmod", 99,
         {"Field: PESTS", "TRELON35.INP", "Error key: IPRUN"}, {}, {}, grelmod},
        {"the methods record cut at column 49", kInp, cutLine("                   M     M     E", 48),
         "SOYBEAN", "grelmod", 99, {"Field: PHOTO", "Line:    17", "Error key: IPRUN"}, {}, {},
         grelmod},
        {"zonal energy balance with canopy photosynthesis", kInp,
         replace("                   M     M     E     R     S     C",
                 "                   M     M     E     Z     S     C"),
         "SOYBEAN", "grelmod", 99, {"Field: EVAPO PHOTO", "Line:    17", "Error key: IPRUN"}, {},
         {}, grelmod},
        {"initial conditions of a previous run outside a sequence", kInp,
         replace("                   M     M     E", "                   M     S     E"), "SOYBEAN",
         "grelmod", 99, {"Field: INCON", "run mode N", "Error key: IPRUN"}, {}, {}, grelmod},
        {"the species record cut to SPECIE", kInp, cutLine("SPECIES        SBLGM980.SPE", 6),
         "SOYBEAN", "grelmod", 99, {"Field: SPECIES", "Value: \"SPECIE\"", "Line:     7"}, {}, {},
         grelmod},
        {"the legume model without arguments", nullptr, {}, "SOYBEAN", "grelmod", 1,
         {"Usage: grelmod <model input file> <mode> <run mode> <run number>"}},
        {"an empty soil file", "SOIL/SOIL.SOL", [](const std::string&) { return std::string(); },
         "SOYBEAN", "runbatch", 1,
         {"Soil profile: VRKL910001   Files searched: C:\\VORTA35\\SOIL\\SOIL.SOL "
          "C:\\VORTA35\\SOIL\\VR.SOL",
          "Error key: IPSOIL"}},
        {"a soil layer of no thickness", "SOIL/SOIL.SOL",
         replace("   15. A2    0.084", "    5. A2    0.084"), "SOYBEAN", "runbatch", 1,
         {"Field: SLB", "must end deeper than the one above", "Line:    12", "Error key: IPSOIL"}},
        {"a soil layer line cut at column 40", "SOIL/SOIL.SOL", cutLine("   15. A2    0.084", 39),
         "SOYBEAN", "runbatch", 1, {"Field: SBDM", "Line:    12", "Error key: IPSOIL"}},
        {"the station line cut to its code", kWth, cutLine("  VRKL   38.250", 6), "SOYBEAN",
         "runbatch", 1, {"Field: LAT", "VRKL9101.WTH", "Error key: IPWTH"}},
        {"a day line moved onto the station line", kWth,
         replace("  VRKL   38.250  -91.500  250.  13.0  24.8   1.5   2.0  355.\n",
                 "91001   4.2   2.9 -10.8   0.0  -8.8   86. -99.0 -99.0\n"),
         "SOYBEAN", "runbatch", 1, {"Field: VRKL", "VRKL9101.WTH", "Error key: IPWTH"}},
    });
}

}  // namespace
