// The code catalogues of the sample tree that the code menu opens: the
// day-of-year table JDATE.CDE agrees with the suite's date routines, and
// every catalogue keeps its entries in the documented columns.
#include <string>
#include <vector>

#include "simframe/core/dates.hpp"
#include "vorta/testing.hpp"

namespace {

using vortatest::lines;
using vortatest::readText;

const std::vector<std::string> kMonths{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The 31 rows of a section's table, after its header line.
std::vector<std::string> tableOf(const std::vector<std::string>& file, const std::string& section) {
    for (size_t i = 0; i + 1 < file.size(); ++i) {
        if (file[i].rfind(section, 0) == 0 && i + 33 <= file.size()) {
            return {file.begin() + static_cast<long>(i) + 2, file.begin() + static_cast<long>(i) + 33};
        }
    }
    ADD_FAILURE() << "no section " << section;
    return {};
}

TEST(CodeCatalogues, DayOfYearTableAgreesWithTheDateRoutines) {
    const auto file = lines(readText(vortatest::sourceRoot() / "data" / "VORTA35" / "JDATE.CDE"));
    const struct {
        const char* section;
        int32_t year;
    } kinds[] = {{"*NORMAL YEARS", 91}, {"*LEAP YEARS", 92}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.section);
        const auto rows = tableOf(file, kind.section);
        ASSERT_EQ(rows.size(), 31u);
        for (int day = 1; day <= 31; ++day) {
            const std::string& row = rows[static_cast<size_t>(day - 1)];
            ASSERT_EQ(std::stoi(row.substr(0, 4)), day);
            for (int m = 0; m < 12; ++m) {
                const std::string cell = row.substr(static_cast<size_t>(4 + 5 * m), 5);
                const int32_t doy = simframe::MONDOY(day, kMonths[static_cast<size_t>(m)], kind.year);
                // A day the month has: its day of year, and back again.
                if (day <= simframe::MONEND(kind.year, m + 1) - (m ? simframe::MONEND(kind.year, m) : 0)) {
                    EXPECT_EQ(std::stoi(cell), doy) << kMonths[static_cast<size_t>(m)] << " " << day;
                    std::string name;
                    int32_t back = 0;
                    simframe::DOYMON(doy, kind.year, name, back);
                    EXPECT_EQ(name + std::to_string(back), kMonths[static_cast<size_t>(m)] + std::to_string(day));
                } else {
                    EXPECT_EQ(cell, "    -") << kMonths[static_cast<size_t>(m)] << " " << day;
                }
            }
        }
    }
}

TEST(CodeCatalogues, EntriesInTheirColumns) {
    for (const char* name : {"SOIL.CDE", "WEATHER.CDE", "GCOEFF.CDE"}) {
        SCOPED_TRACE(name);
        const auto file = lines(readText(vortatest::sourceRoot() / "data" / "VORTA35" / name));
        ASSERT_FALSE(file.empty());
        int entries = 0;
        for (const std::string& l : file) {
            if (l.empty() || l[0] == '*' || l[0] == '!' || l[0] == '@') continue;
            ++entries;
            // Code in 1-7, short name in 9-23, description from 25.
            ASSERT_GE(l.size(), 25u) << l;
            EXPECT_EQ(l[7], ' ') << l;
            EXPECT_NE(l[8], ' ') << l;
            EXPECT_EQ(l[23], ' ') << l;
            EXPECT_NE(l[24], ' ') << l;
        }
        EXPECT_GE(entries, 5);
    }
}

}  // namespace
