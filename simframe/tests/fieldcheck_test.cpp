// The genotype coefficient ranges: every value of the sample cultivar and
// ecotype files and every bound of the coefficient rules lies inside them,
// so that neither a sample run nor a calibration step is refused; and a
// value outside its range is a keyed error naming the coefficient.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fortio/fortio.hpp"
#include "simframe/core/fieldcheck.hpp"
#include "simframe/modelinput/modelinput.hpp"
#include "vorta/testing.hpp"

namespace {

namespace fs = std::filesystem;
using namespace simframe;

fs::path genotypeDir() {
    return vortatest::sourceRoot() / "data" / "VORTA35" / "GENOTYPE";
}

std::vector<std::string> fileLines(const fs::path& p) {
    std::vector<std::string> out;
    std::ifstream in(p);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

bool inside(const CoefficientRange& r, double v) {
    return v >= r.lo && v <= r.hi;
}

TEST(CoefficientRanges, HoldEverySampleCultivarAndEcotype) {
    int checked = 0;
    for (const auto& e : fs::directory_iterator(genotypeDir())) {
        const std::string name = e.path().filename().string();
        const bool cul = name.ends_with(".CUL"), eco = name.ends_with(".ECO");
        if (!cul && !eco) continue;
        const std::string crop = name.substr(0, 2);
        const CultivarLayout layout = cultivarLayout(crop);
        const auto table = cul ? cultivarRanges(layout.group) : ecotypeRanges(layout.group);
        ASSERT_FALSE(table.empty()) << name;
        const int first = cul ? layout.firstCol : 32;
        const size_t count = cul ? layout.count() : table.size();
        const int width = cul ? 6 : 5;
        for (const std::string& line : fileLines(e.path())) {
            if (line.empty() || line[0] == '*' || line[0] == '!' || line[0] == '@') continue;
            for (size_t k = 0; k < count; ++k) {
                const auto at = static_cast<size_t>(first - 1 + 6 * static_cast<int>(k));
                const auto v = fortio::parseReal(fortio::padTo(line, at + 6).substr(at, width), 0);
                ASSERT_TRUE(v) << name << ": " << line;
                if (table[k].name.empty()) continue;
                EXPECT_TRUE(inside(table[k], *v)) << name << " " << table[k].name << " " << *v;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 50);
}

// The rules file: columns 1-2 the coefficient's number on the cultivar
// line, 43-49 and 50-56 its bounds; a section line "*" + crop code heads
// each crop's rules.
TEST(CoefficientRanges, HoldEveryBoundOfTheCoefficientRules) {
    std::string group;
    int checked = 0;
    for (const std::string& line : fileLines(genotypeDir() / "GCRULES.FLE")) {
        if (line.empty() || line[0] == '!') continue;
        if (line[0] == '*') {
            group = cultivarLayout(line.substr(1, 2)).group;
            continue;
        }
        if (line[0] == ' ' && line.find_first_not_of(' ') == std::string::npos) continue;
        const auto table = cultivarRanges(group);
        ASSERT_FALSE(table.empty()) << line;
        const auto k = fortio::parseInt(line.substr(0, 2));
        ASSERT_TRUE(k && *k >= 1 && static_cast<size_t>(*k) <= table.size()) << line;
        const auto lo = fortio::parseReal(fortio::padTo(line, 56).substr(42, 7), 0);
        const auto hi = fortio::parseReal(fortio::padTo(line, 56).substr(49, 7), 0);
        ASSERT_TRUE(lo && hi) << line;
        const CoefficientRange& r = table[static_cast<size_t>(*k - 1)];
        EXPECT_TRUE(inside(r, *lo) && inside(r, *hi)) << line << " against " << r.name;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// Every cultivar group of the two models has a name and a range for each
// coefficient of its record; the names match the record's order where
// both models read it by name.
TEST(CoefficientRanges, CoverEveryCoefficientOfTheModelsCrops) {
    for (const char* crop : {"SB", "PN", "BN", "MZ", "WH", "BA", "SG", "ML"}) {
        const CultivarLayout layout = cultivarLayout(crop);
        const auto table = cultivarRanges(layout.group);
        ASSERT_EQ(table.size(), layout.count()) << crop;
        for (const auto& r : table) EXPECT_LT(r.lo, r.hi) << crop << " " << r.name;
        EXPECT_EQ(table.back().name, layout.group == "PN" ? "PODUR" : "PHINT") << crop;
    }
    EXPECT_TRUE(cultivarRanges("PT").empty());
}

// A value outside its range ends the program with the keyed error naming
// the coefficient and its range; a value inside, or blank but not
// required, passes.  (Each failing case runs in a child process.)
TEST(CoefficientRanges, AValueOutsideIsAKeyedErrorNamingTheCoefficient) {
    const auto maize = cultivarRanges("MZ");
    struct Case {
        size_t k;
        const char* text;
        double value;
        const char* field;  // nullptr: passes
    };
    const Case cases[] = {
        {5, "  38.9", 38.9, nullptr},
        {5, "    0.", 0, "coefficient 6 PHINT (1 to 200)"},
        {0, "  -10.", -10, "coefficient 1 P1 (80 to 500)"},
        {2, "    0.", 0, "coefficient 3 P5 (100 to 2000)"},
        {4, " 1.E30", 1e30, "coefficient 5 G3"},
    };
    for (const Case& c : cases) {
        std::fflush(stdout);
        int pipeFd[2];
        ASSERT_EQ(::pipe(pipeFd), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(pipeFd[1], 1);
            ::close(pipeFd[0]);
            std::fclose(stdin);
            checkCoefficient("IPVAR", "MZSRV980.CUL", 40, "coefficient ", maize, c.k, c.text,
                             c.value);
            std::cout.flush();
            ::_exit(0);
        }
        ::close(pipeFd[1]);
        std::string out;
        char buf[512];
        for (ssize_t n; (n = ::read(pipeFd[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
        ::close(pipeFd[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        if (!c.field) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << out;
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), 99) << c.text;
        EXPECT_NE(out.find(std::string(" Field: ") + c.field), std::string::npos) << out;
        EXPECT_NE(out.find("MZSRV980.CUL   Line:    40"), std::string::npos) << out;
    }
}

}  // namespace
