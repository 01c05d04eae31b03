// KUL, the weather data manager: the weather list of the sample WEATHER
// directory against the committed one, read back the way the input module
// and the experiment editor read it, the 100th row, the directories of
// the three keys and the values a file lacks.
#include "datamgr/managers.hpp"
#include "input/sewth.hpp"
#include "managers.hpp"

namespace {

using vortatest::lines;
using vortatest::readText;
using vortatest::writeText;
namespace fs = std::filesystem;

class KulTest : public managertest::ManagerProgramTest {
  protected:
    // The data lines of a weather list, numbered as the input module numbers them.
    static std::vector<std::string> rowsOf(const fs::path& list) {
        std::vector<std::string> out;
        for (std::string l : lines(readText(list))) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            if (l.empty() || l.find_first_not_of(' ') == std::string::npos || l[0] == '*' || l[0] == '@' ||
                l[0] == '!') {
                continue;
            }
            out.push_back(l);
        }
        return out;
    }
    // Points the weather keys at directories of their own.
    void weatherKeys(const std::string& wed, const std::string& wgd, const std::string& cld) {
        std::string profile;
        for (const std::string& l : lines(readText(suite_ / "VORTAPRO.FLE"))) {
            if (l.rfind("WED", 0) != 0 && l.rfind("WGD", 0) != 0 && l.rfind("CLD", 0) != 0) profile += l + "\n";
        }
        profile += "WED C: \\VORTA35\\" + wed + " 0 0 0 0\nWGD C: \\VORTA35\\" + wgd + " 0 0 0 0\nCLD C: \\VORTA35\\" +
                   cld + " 0 0 0 0\n";
        writeText(suite_ / "VORTAPRO.FLE", profile);
    }
};

TEST_F(KulTest, SampleListWrittenAgainWithTheSameFilesAndValues) {
    install({"kul"});
    const fs::path list = suite_ / "WEATHER" / "WTH.LST";
    const std::string committed = readText(list);
    fs::remove(list);
    const Result r = manager("kul", dir_, "F2\nEnter\nEsc\n");
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string written = readText(list);
    EXPECT_EQ(written, committed);  // the sample is KUL's own list
    EXPECT_EQ(lines(written)[0], "*WEATHER LIST\r");
    EXPECT_EQ(lines(written)[2], "@# FILENAME EXT SITE NAME................. LAT..... LONG.... ELEV. TAV.. TAMP.\r");

    // Every row read with the input module's columns names a file of the
    // directory and its station's values; with the experiment editor's
    // rule (8 characters of the name, 5 skipped) the same file and site.
    const auto rows = rowsOf(list);
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i) {
        input::WeatherEntry e;
        ASSERT_TRUE(input::readWeatherEntry(rows[i], static_cast<int32_t>(i + 1), e)) << rows[i];
        const std::string file = e.file.substr(0, e.file.find(' '));
        EXPECT_TRUE(fs::exists(suite_ / "WEATHER" / file)) << file;
        const datamgr::WeatherFile w = datamgr::readWeatherFile(suite_ / "WEATHER" / file, file);
        EXPECT_FLOAT_EQ(e.lat, w.lat);
        EXPECT_FLOAT_EQ(e.lon, w.lon);
        EXPECT_FLOAT_EQ(e.elev, w.elev);
        EXPECT_EQ(e.station.substr(0, 19), "KELLA FIELD STATION");
        std::string eight = rows[i].substr(3, 8);
        eight.erase(eight.find_last_not_of(' ') + 1);
        EXPECT_EQ(file.substr(0, eight.size()), eight);
        EXPECT_EQ(rows[i].substr(16, 19), "KELLA FIELD STATION");
        EXPECT_EQ(std::stof(rows[i].substr(67, 5)), w.tav);
        EXPECT_EQ(std::stof(rows[i].substr(73, 5)), w.tamp);
    }
}

TEST_F(KulTest, RowHundredStandsOneColumnFurtherRight) {
    install({"kul"});
    weatherKeys("MANY", "MANY", "MANY");
    fs::create_directories(suite_ / "MANY");
    const auto head = lines(readText(suite_ / "WEATHER" / "VRKL9101.WTH"));
    for (int i = 1; i <= 100; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "ST%02d%04d.WTH", i % 100, 1990 + i);
        std::string text;
        for (size_t k = 0; k < 8 && k < head.size(); ++k) text += head[k] + "\n";
        writeText(suite_ / "MANY" / name, text);
    }
    const Result r = manager("kul", dir_, "PgDn\nEnd\nHome\nF2\nEnter\nEsc\n");
    EXPECT_EQ(r.code, 0) << r.err;
    // The list moves a page and to its ends; each frame is the screen as
    // the next key found it.
    const auto f = frames();
    ASSERT_GE(f.size(), 4u);
    EXPECT_NE(f[0].rows[7].find("ST002090.WTH"), std::string::npos);
    EXPECT_NE(f[1].rows[18].find("ST122002.WTH"), std::string::npos) << f[1].rows[18];
    EXPECT_NE(f[2].rows[7].find("ST882078.WTH"), std::string::npos) << f[2].rows[7];
    EXPECT_NE(f[2].rows[18].find("ST992089.WTH"), std::string::npos) << f[2].rows[18];
    EXPECT_NE(f[3].rows[7].find("ST002090.WTH"), std::string::npos);
    const auto rows = rowsOf(suite_ / "MANY" / "WTH.LST");
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows[98].substr(0, 3), "99 ");
    EXPECT_EQ(rows[99].substr(0, 4), "100 ");
    EXPECT_EQ(rows[99].size(), rows[98].size() + 1);
    for (const int n : {99, 100}) {
        input::WeatherEntry e;
        ASSERT_TRUE(input::readWeatherEntry(rows[static_cast<size_t>(n - 1)], n, e));
        EXPECT_EQ(e.file.substr(0, 2), "ST");
        EXPECT_EQ(e.file.substr(8, 4), ".WTH");
        EXPECT_FLOAT_EQ(e.lat, 38.25f);
        EXPECT_FLOAT_EQ(e.elev, 250.0f);
    }
}

TEST_F(KulTest, TabGoesToTheNextDirectoryAndAbsentValuesAreMissing) {
    install({"kul"});
    weatherKeys("WEATHER", "GEN", "WEATHER");
    fs::create_directories(suite_ / "GEN");
    // A generated file without TAV and TAMP and with a blank elevation,
    // whose station has no climate file there: its own title names it.
    writeText(suite_ / "GEN" / "ABCD9501.WTG",
              "*WEATHER DATA : ABCD TEST SITE GENERATED\r\n\r\n@ INSI      LAT     LONG  ELEV\r\n"
              "  ABCD   12.500    3.250\r\n@DATE  SRAD  TMAX  TMIN  RAIN\r\n95001  10.0  20.0  10.0   0.0\r\n");
    writeText(suite_ / "GEN" / "NOTE.TXT", "not a weather file\n");
    const Result r = manager("kul", dir_, "Tab\nF2\nEnter\nTab\nEsc\n");
    EXPECT_EQ(r.code, 0) << r.err;
    const auto rows = rowsOf(suite_ / "GEN" / "WTH.LST");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], datamgr::wthLstRow(1, {"ABCD9501.WTG", "ABCD", "TEST SITE GENERATED", 12.5f, 3.25f, -99, -99, -99}));
    EXPECT_EQ(rows[0], " 1 ABCD9501.WTG TEST SITE GENERATED          12.500    3.250   -99 -99.0 -99.0");
    EXPECT_FALSE(fs::exists(suite_ / "WEATHER" / "WTH.LST.$$$"));
    const auto f = frames();
    ASSERT_GE(f.size(), 2u);
    EXPECT_TRUE(shows(f[0], "C:\\VORTA35\\WEATHER\\   (WED, CLD)"));
    EXPECT_TRUE(shows(f[1], "C:\\VORTA35\\GEN\\   (WGD)"));
    // The database holds both directories' files.
    EXPECT_EQ(sql(dir_ / "DATAMGR.DB", "SELECT count(*) FROM kul_weather"), std::vector<std::string>{"4"});
}

TEST_F(KulTest, EnterOpensTheFileAndAFailedWriteLeavesTheList) {
    install({"kul"});
    const std::string committed = readText(suite_ / "WEATHER" / "WTH.LST");
    // The temporary list cannot be made: a directory holds its name.
    fs::create_directories(suite_ / "WEATHER" / "WTH.$$$" / "inside");
    const Result r = manager("kul", dir_, "Down\nEnter\nF2\nEnter\nEsc\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readText(suite_ / "WEATHER" / "WTH.LST"), committed);
    const auto log = editorLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].ends_with("|C:\\VORTA35\\WEATHER\\VRKL9201.WTH")) << log[0];
    bool said = false;
    for (const Frame& f : frames()) said = said || shows(f, "WTH.LST not written: cannot create WTH.$$$ (DOS error 5)");
    EXPECT_TRUE(said);
}

}  // namespace
