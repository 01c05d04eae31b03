// Bad values in the inputs of the simulation programs, fed to the real
// input module, model and batch driver in a copy of the sample tree: each is
// a keyed error that names the file, the line and the field, and leaves the
// outputs of the run before it as they were.
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sampletree.hpp"

namespace {

namespace fs = std::filesystem;
using vortatest::lines;
using vortatest::readText;
using vortatest::writeText;

// One edit of a line: the text put at a 1-based column, the line cut
// before that column, the file cut after the line, or a line inserted
// before it.
struct Edit {
    enum Kind { Put, Cut, EndFile, Insert } kind;
    int col = 0;
    std::string text = {};
};

struct Case {
    const char* what;
    const char* file;    // below VORTA35
    const char* anchor;  // the line: equal to a section line ("*..."), or starting so
    int offset;          // lines after the anchor
    Edit edit;
    const char* program;  // grelmod, modinput or runbatch
    const char* key;
    const char* field;  // the field line, where the error names a field
    int lineShift = 0;  // the line named, from the edited one (the end of a cut file: 1)
};

const Edit put(int col, std::string text) {
    return {Edit::Put, col, std::move(text)};
}
const Edit cut(int col) {
    return {Edit::Cut, col};
}
const Edit endFile() {
    return {Edit::EndFile};
}
const Edit insert(std::string line) {
    return {Edit::Insert, 0, std::move(line)};
}

constexpr const char* kInp = "SOYBEAN/TRELON35.INP";
constexpr const char* kWth = "WEATHER/VRKL9101.WTH";
constexpr const char* kSol = "SOIL/SOIL.SOL";
constexpr const char* kCul = "GENOTYPE/SBLGM980.CUL";
constexpr const char* kSpe = "GENOTYPE/SBLGM980.SPE";
constexpr const char* kEco = "GENOTYPE/SBLGM980.ECO";

// The data line that the anchor names: "#n" is the file's n-th data line
// (not a comment, header, section or blank line).
int findLine(const std::vector<std::string>& text, const std::string& anchor) {
    int data = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const std::string& l = text[i];
        if (anchor[0] == '#') {
            const bool isData = !l.empty() && l.find_first_not_of(' ') != std::string::npos &&
                                l[0] != '*' && l[0] != '!' && l[0] != '@';
            if (isData && ++data == std::stoi(anchor.substr(1))) return static_cast<int>(i);
        } else if (anchor[0] == '*' || anchor[0] == '!') {
            // A section line itself, or one that carries words after its name.
            if (l.substr(0, l.find_last_not_of(' ') + 1) == anchor || l.rfind(anchor + " ", 0) == 0)
                return static_cast<int>(i);
        } else if (l.rfind(anchor, 0) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

class BadInputTest : public SampleTreeTest {
  protected:
    // Applies the case's edit; returns the 1-based number of the edited line.
    int edit(const Case& c) {
        const fs::path file = dir_ / "VORTA35" / c.file;
        std::vector<std::string> text = lines(readText(file));
        const int at = findLine(text, c.anchor);
        EXPECT_GE(at, 0) << c.anchor;
        if (at < 0) return -1;
        const size_t i = static_cast<size_t>(at + c.offset);
        EXPECT_LT(i, text.size());
        if (i >= text.size()) return -1;
        std::string& l = text[i];
        switch (c.edit.kind) {
            case Edit::Put: {
                const size_t col = static_cast<size_t>(c.edit.col - 1);
                if (l.size() < col + c.edit.text.size()) l.resize(col + c.edit.text.size(), ' ');
                l.replace(col, c.edit.text.size(), c.edit.text);
                break;
            }
            case Edit::Cut:
                l.resize(std::min(l.size(), static_cast<size_t>(c.edit.col - 1)));
                break;
            case Edit::EndFile:
                text.resize(i + 1);
                break;
            case Edit::Insert:
                text.insert(text.begin() + static_cast<long>(i), c.edit.text);
                break;
        }
        std::string out;
        for (const std::string& t : text) out += t + "\n";
        writeText(file, out);
        return static_cast<int>(i) + 1;
    }

    void check(const Case& c) {
        SCOPED_TRACE(c.what);
        fresh();
        const auto before = outputs();
        const int line = edit(c);
        if (line < 0) return;
        const int code = run(c.program);
        const std::string screen = readText(dir_ / "screen");
        EXPECT_EQ(code, std::string(c.program) == "runbatch" ? 1 : 99) << screen;
        const std::string name = fs::path(c.file).filename().string();
        const std::regex report("File: \\S*" + std::regex_replace(name, std::regex("\\."), "\\.") +
                                " +Line: +" + std::to_string(line + c.lineShift) +
                                " +Error key: " + c.key + "\\b");
        EXPECT_TRUE(std::regex_search(screen, report))
            << "expected " << name << " line " << line + c.lineShift << " key " << c.key << "\n"
            << screen;
        if (c.field) {
            EXPECT_NE(screen.find(" Field: " + std::string(c.field)), std::string::npos) << screen;
        }
        // No output of the earlier run is lost or cut short.  (The batch
        // driver's pass is a new run 1 of its own, which starts the output
        // files afresh: there only their presence is checked.)
        const bool batch = std::string(c.program) == "runbatch";
        for (const auto& [file, text] : before) {
            if (batch) {
                EXPECT_TRUE(fs::exists(file)) << file;
                continue;
            }
            ASSERT_TRUE(fs::exists(file)) << file;
            EXPECT_EQ(readText(file).substr(0, text.size()), text) << file;
        }
    }
};

TEST_F(BadInputTest, TheGoodRunGoesThrough) {
    EXPECT_EQ(goodRun_, 0) << readText(base_ / "good.screen");
}

// The model input file, as the model reads it.
TEST_F(BadInputTest, ModelInputFile) {
    const Case cases[] = {
        {"plants at emergence 1e30", kInp, "*PLANTING DETAILS", 1, put(22, "1.E30"), "grelmod",
         "IPRUN", "PPOE"},
        {"plants at emergence -1e30", kInp, "*PLANTING DETAILS", 1, put(21, "-1.E30"), "grelmod",
         "IPRUN", "PPOE"},
        {"plants at emergence 0", kInp, "*PLANTING DETAILS", 1, put(22, "   0."), "grelmod",
         "IPRUN", "PPOE"},
        {"plants at emergence negative", kInp, "*PLANTING DETAILS", 1, put(22, "-30.0"), "grelmod",
         "IPRUN", "PPOE"},
        {"row spacing 0", kInp, "*PLANTING DETAILS", 1, put(40, "   0."), "grelmod", "IPRUN",
         "PLRS"},
        {"seed weight 1e30", kInp, "*PLANTING DETAILS", 1, put(58, "1.E30"), "grelmod", "IPRUN",
         "PLWT"},
        {"planting day 91999", kInp, "*PLANTING DETAILS", 1, put(4, "91999"), "grelmod", "IPRUN",
         "PDATE"},
        {"planting line cut short", kInp, "*PLANTING DETAILS", 1, cut(20), "grelmod", "IPRUN",
         "PPOE"},
        {"start date 00000", kInp, "*SIMULATION CONTROL", 1, put(34, "00000"), "grelmod", "IPRUN",
         "SDATE"},
        {"simulation control line cut short", kInp, "*SIMULATION CONTROL", 1, cut(33), "grelmod",
         "IPRUN", "SDATE"},
        {"soil albedo 1e30", kInp, "*SOIL", 3, put(8, "1.E30"), "grelmod", "IPRUN", "SALB"},
        {"minus sign before a drained upper limit", kInp, "*SOIL", 4, put(19, "-0.250"), "grelmod",
         "IPRUN", "SDUL"},
        {"lower limit above the drained upper limit", kInp, "*SOIL", 4, put(14, "0.300"), "grelmod",
         "IPRUN", "SLLL SDUL SSAT"},
        {"soil layer line cut short", kInp, "*SOIL", 4, cut(25), "grelmod", "IPRUN", "SSAT"},
        {"a layer of no thickness", kInp, "*SOIL", 6, put(1, "   15."), "grelmod", "IPRUN", "SLB"},
        {"a layer above the one before", kInp, "*SOIL", 7, put(1, "   10."), "grelmod", "IPRUN",
         "SLB"},
        {"initial soil water 1e30", kInp, "*INITIAL CONDITIONS", 2, put(10, "1.E30"), "grelmod",
         "IPRUN", "SH2O"},
        {"initial nitrate 1e30", kInp, "*INITIAL CONDITIONS", 2, put(22, "1.E30"), "grelmod",
         "IPRUN", "SNO3"},
        {"initial conditions line cut short", kInp, "*INITIAL CONDITIONS", 2, cut(9), "grelmod",
         "IPRUN", "SH2O"},
        {"irrigation amount 1e30", kInp, "*IRRIGATION", 2, put(16, "1.E30"), "grelmod", "IPRUN",
         "IRVAL"},
        {"irrigation line cut short", kInp, "*IRRIGATION", 2, cut(15), "grelmod", "IPRUN", "IRVAL"},
        {"fertilizer amount 1e30", kInp, "*FERTILIZERS", 1, put(28, "1.E30"), "grelmod", "IPRUN",
         "FAMN"},
        {"harvest percentage cut off", kInp, "*HARVEST", 1, cut(27), "grelmod", "IPRUN", "HPC"},
        {"harvest before planting", kInp, "*HARVEST", 1, put(4, "91100"), "grelmod", "IPRUN",
         "HDATE"},
        {"maximum temperature replaced by 999", kInp, "*ENVIRONMENT", 1,
         insert("   91130 A 0.0 A 0.0 R999. A 1.5 A 0.0 R 450 A 1.5 A 0.0"), "grelmod", "IPRUN",
         "EMAX"},
        {"radiation multiplied by 50", kInp, "*ENVIRONMENT", 1,
         insert("   91130 A 0.0 M50.0 A 1.5 A 1.5 A 0.0 R 450 A 1.5 A 0.0"), "grelmod", "IPRUN",
         "ERAD"},
        {"negative seeds per pod", kInp, "*CULTIVAR", 1, put(109, " -2.05"), "grelmod", "IPRUN",
         "coefficient 14"},
        {"cultivar record cut at 40", kInp, "*CULTIVAR", 1, cut(41), "grelmod", "IPRUN",
         "coefficient"},
        {"cultivar record cut at 60", kInp, "*CULTIVAR", 1, cut(61), "grelmod", "IPRUN",
         "coefficient"},
        {"cultivar record cut at 100", kInp, "*CULTIVAR", 1, cut(101), "grelmod", "IPRUN",
         "coefficient"},
    };
    for (const Case& c : cases) check(c);
}

TEST_F(BadInputTest, WeatherFile) {
    const Case cases[] = {
        {"radiation 1e30", kWth, "91150 ", 0, put(7, "1.E30"), "grelmod", "IPWTH", "SRAD"},
        {"radiation above 45", kWth, "91150 ", 0, put(7, " 45.1"), "grelmod", "IPWTH", "SRAD"},
        {"rain 1e30", kWth, "91150 ", 0, put(25, "1.E30"), "grelmod", "IPWTH", "RAIN"},
        {"rain above 1000", kWth, "91150 ", 0, put(25, "1001."), "grelmod", "IPWTH", "RAIN"},
        {"rain cut off", kWth, "91150 ", 0, cut(25), "grelmod", "IPWTH", "RAIN"},
        {"maximum temperature 1e30", kWth, "91150 ", 0, put(13, "1.E30"), "grelmod", "IPWTH",
         "TMAX"},
        {"maximum temperature 60", kWth, "91150 ", 0, put(13, " 60.0"), "grelmod", "IPWTH", "TMAX"},
        {"maximum temperature 99", kWth, "91150 ", 0, put(13, " 99.0"), "grelmod", "IPWTH", "TMAX"},
        {"a character before the minimum temperature", kWth, "91150 ", 0, put(18, "1"), "grelmod",
         "IPWTH", "TMIN"},
        {"station latitude 1e30", kWth, "  VRKL ", 0, put(8, "   1.E30"), "grelmod", "IPWTH",
         "LAT"},
        {"station latitude 95", kWth, "  VRKL ", 0, put(8, "  95.000"), "grelmod", "IPWTH", "LAT"},
        // The season ends on the weather's last day, with its summary record.
        {"the file ends before the season", kWth, "91200 ", 0, endFile(), "grelmod", "GRELMO",
         nullptr, 0},
        // Through the batch driver, which reports the model's failure.
        {"rain 1e30, batch", kWth, "91150 ", 0, put(25, "1.E30"), "runbatch", "IPWTH", "RAIN"},
    };
    for (const Case& c : cases) check(c);
}

// The files the input module reads: the soil, cultivar and experiment list.
TEST_F(BadInputTest, InputModuleFiles) {
    const Case cases[] = {
        {"soil albedo 1e30", kSol, "*VRKL910001", 4, put(8, "1.E30"), "modinput", "IPSOIL", "SALB"},
        {"soil albedo above 1", kSol, "*VRKL910001", 4, put(8, " 1.50"), "modinput", "IPSOIL",
         "SALB"},
        {"drained upper limit 1e30", kSol, "*VRKL910001", 6, put(20, " 1.E30"), "modinput",
         "IPSOIL", "SDUL"},
        {"soil layer line cut short", kSol, "*VRKL910001", 6, cut(26), "modinput", "IPSOIL",
         "SSAT"},
        {"a layer of no thickness", kSol, "*VRKL910001", 8, put(1, "   15."), "modinput", "IPSOIL",
         "SLB"},
        {"a layer above the one before", kSol, "*VRKL910001", 9, put(1, "   20."), "modinput",
         "IPSOIL", "SLB"},
        {"a file cut after 45 cm", kSol, "*VRKL910001", 9, endFile(), "modinput", "IPSOIL", "SLB",
         1},
        {"lower limit above the drained upper limit", kSol, "*VRKL910001", 6, put(14, " 0.300"),
         "modinput", "IPSOIL", nullptr},
        {"cultivar cut at 40", kCul, "VR0001", 0, cut(41), "modinput", "IPVAR", "coefficient"},
        {"cultivar cut at 60", kCul, "VR0001", 0, cut(61), "modinput", "IPVAR", "coefficient"},
        {"cultivar cut at 100", kCul, "VR0001", 0, cut(101), "modinput", "IPVAR", "coefficient"},
        {"cultivar coefficient 1e30", kCul, "VR0001", 0, put(31, " 1.E30"), "modinput", "IPVAR",
         "coefficient 1"},
        {"negative seeds per pod", kCul, "VR0001", 0, put(109, " -2.05"), "modinput", "IPVAR",
         nullptr},
        {"unprintable bytes in the experiment code", "SOYBEAN/EXP.LST", " 1 VRKL9101", 0,
         put(4, "\xb0\xb1\xdb"), "modinput", "IPEXP", "experiment code"},
        {"soil albedo 1e30, batch", kSol, "*VRKL910001", 4, put(8, "1.E30"), "runbatch", "IPSOIL",
         "SALB"},
    };
    for (const Case& c : cases) check(c);
}

// The species and ecotype files, as the model reads them.
TEST_F(BadInputTest, SpeciesAndEcotypeFiles) {
    const Case cases[] = {
        {"species line cut short", kSpe, "#1", 0, cut(7), "grelmod", "IPCROP", "value 2"},
        {"species value 1e30", kSpe, "#2", 0, put(1, " 1.E30"), "grelmod", "IPCROP", "value 1"},
        {"ecotype line cut short", kEco, "SB0602", 0, cut(56), "grelmod", "IPECO", "E5"},
        {"ecotype value 1e30", kEco, "SB0602", 0, put(32, "1.E30"), "grelmod", "IPECO", "E1"},
    };
    for (const Case& c : cases) check(c);
}

TEST_F(BadInputTest, AnEmptyRunListIsAFailure) {
    fresh();
    for (const char* list : {"", "\n\n", "3\n"}) {
        writeText("BATCH.RUN", list);
        EXPECT_EQ(run("runbatch"), 1);
        EXPECT_NE(readText(dir_ / "screen").find("No runs in Batch File BATCH.RUN"),
                  std::string::npos);
    }
}

}  // namespace
