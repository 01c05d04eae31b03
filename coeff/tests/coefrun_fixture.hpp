// Tests of the coefficient run controller: a scratch data directory with
// the work files of a calibration built from their columns, and whole runs
// of coefrun (and of the other programs of a calibration) in it.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "coeff/runctl.hpp"
#include "dos/dos.hpp"
#include "fortio/fortio.hpp"
#include "vorta/testing.hpp"

namespace coefruntest {

namespace fs = std::filesystem;
using vortatest::cols;
using vortatest::lines;
using vortatest::readText;
using vortatest::writeText;

// The lines of a text file joined with LF line ends.
inline std::string text(const std::vector<std::string>& ls) {
    std::string t;
    for (const auto& l : ls) t += l + "\n";
    return t;
}

// GCOEFF.CTR with its three header lines and the rows.
inline void controlFile(const std::vector<std::string>& rows, const fs::path& file = "GCOEFF.CTR") {
    std::string head = " RULES       ";
    for (int k = 1; k <= 30; ++k) head += (k < 10 ? "  " : " ") + std::to_string(k);
    std::vector<std::string> ls{"CONTROL FILE FOR COEFFICIENTS PROGRAM",
                                "CROP EXPERIMENT    GENOTYPE TO BE TAKEN AS STANDARD FOR SPECIFIED TREATMENT", head};
    ls.insert(ls.end(), rows.begin(), rows.end());
    writeText(file, text(ls));
}

// An experiment row: crop, rule set digit, experiment code and the treatment
// fields by treatment number (3 characters each).
inline std::string controlRow(const std::string& crop, char ruleSet, const std::string& code,
                              const std::map<int, std::string>& fields) {
    std::string row = crop + " " + std::string(1, ruleSet) + " " + code;
    row.resize(13, ' ');
    for (int t = 1; t <= 30; ++t) {
        const auto f = fields.find(t);
        row += f == fields.end() ? "   " : f->second;
    }
    return row;
}

// An initial values line of run `run` (3 characters): the 24 characters of
// columns 7-30, then one value text (5 characters) and flag per
// coefficient.
inline std::string initialLine(const std::string& run, const std::string& text24,
                               const std::vector<std::pair<std::string, char>>& values) {
    std::string l = "   " + run + fortio::padTo(text24, 24) + " ";
    for (const auto& [v, f] : values) l += fortio::padTo(v, 5) + std::string(1, f);
    return l + " ";
}

// A rule line of GCRULES.CTR from its fields, in their columns.
struct RuleFields {
    std::string K = "01";
    std::string name = "COEF";
    std::string first = " 1";
    std::string op2 = " ";
    std::string second = " 0";
    std::string op3 = " ";
    std::string third = " 0";
    std::string step = "   1.000";
    std::string tolerance = "  0.500";
    std::string limit = " 9";
    std::string lower = "   0.00";
    std::string upper = " 999.00";
    std::string J = " 0";
    std::string L = " 0";
    std::string G = "  ";
    std::string trait = "TRAIT";
};
inline std::string ruleLine(const RuleFields& r) {
    return cols({{1, r.K}, {5, r.name}, {17, r.first}, {19, r.op2}, {20, r.second}, {22, r.op3}, {23, r.third},
                 {26, r.step}, {34, r.tolerance}, {41, r.limit}, {43, r.lower}, {50, r.upper}, {57, r.J},
                 {59, r.L}, {61, r.G}, {63, r.trait}});
}

// An end-point table as the models write it: the title, the header with
// `heading` in columns 39-47, the dashes line and one line per value pair
// (simulated in columns 38-45, measured in 53-58).
inline std::vector<std::string> overviewTable(const std::vector<std::pair<std::string, std::string>>& pairs,
                                              const std::string& heading = "PREDICTED") {
    std::vector<std::string> ls{"*MAIN GROWTH AND DEVELOPMENT VARIABLES", "",
                                cols({{1, "@"}, {7, "VARIABLE"}, {39, heading}, {53, "MEASURED"}}),
                                cols({{7, "--------"}, {39, "---------"}, {53, "--------"}})};
    int n = 0;
    for (const auto& [sim, meas] : pairs) {
        ls.push_back(cols({{7, "Trait " + std::to_string(++n)}, {46 - static_cast<int>(sim.size()), sim},
                           {59 - static_cast<int>(meas.size()), meas}}));
    }
    ls.push_back("");
    return ls;
}

class CoefRunTest : public vortatest::ScratchDirTest {
  protected:
    struct Result {
        int code = -1;
        std::string out, err;
    };
    // Runs a built program of the suite in the current directory with its
    // standard input empty and its output and error caught.
    static Result program(const std::string& name, const std::vector<std::string>& args) {
        dos::RunOptions o;
        o.input = dos::kNullDevice;
        o.output = fs::current_path() / ".run.out";
        o.error = fs::current_path() / ".run.err";
        Result r;
        r.code = dos::run(vortatest::binDir() / name, args, o).code;
        r.out = readText(*o.output);
        r.err = readText(*o.error);
        fs::remove(*o.output);
        fs::remove(*o.error);
        return r;
    }
    static Result coefrun(const std::string& work, const std::string& count) {
        return program("coefrun", {work, count});
    }
    void TearDown() override {
        ::unsetenv("VORTA_DRIVE_C");
        vortatest::ScratchDirTest::TearDown();
    }
    // Makes a copy of the sample soybean data directory current, with the
    // sample tree on drive C and the profile beside the data, as a
    // calibration finds them.
    void sampleDataDirectory() {
        vortatest::useSampleTree(dir_, {"SOYBEAN", "GENOTYPE", "SOIL", "WEATHER"});
        fs::current_path(dir_ / "VORTA35" / "SOYBEAN");
        fs::copy_file(vortatest::sourceRoot() / "data" / "VORTA35" / "VORTAPRO.FLE", "VORTAPRO.FLE");
    }
    // The line of cultivar `id` in the sample cultivar file ("" when it has
    // none), and its coefficient fields as initial values with one flag.
    std::string sampleCultivar(const std::string& id) const {
        for (const auto& l : lines(readText(dir_ / "VORTA35" / "GENOTYPE" / "SBLGM980.CUL"))) {
            if (l.starts_with(id)) return l;
        }
        return "";
    }
    static std::vector<std::pair<std::string, char>> initialValues(const std::string& cultivar, char flag) {
        std::vector<std::pair<std::string, char>> values;
        for (size_t c = 31; c + 5 <= cultivar.size(); c += 6) values.emplace_back(cultivar.substr(c, 5), flag);
        return values;
    }
    // The first line of a file, or "" when it is absent.
    static std::string firstLine(const fs::path& file) {
        const auto ls = lines(readText(file));
        return ls.empty() ? "" : ls.front();
    }
};

}  // namespace coefruntest
