// The three data managers on the frame of manager.hpp: HOV keeps the
// experiment list EXP.LST of a crop's data directory, KUL the weather list
// WTH.LST of the weather directories, NAJ the general data files and their
// lists.  Each runs in the current directory (the data directory the menu
// shell starts it in) and keeps its table in DATAMGR.DB there; the list
// files stay what the other programs read.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen.hpp"

namespace datamgr {

// The programs, on the given screen; the result is the exit code.
int runHov(screen::Screen& s);
int runKul(screen::Screen& s);
int runNaj(screen::Screen& s);

// ---- KUL's weather list

// A weather, generated-weather or climate file as KUL lists it.
struct WeatherFile {
    std::string file;     // the file name with its extension ("VRKL9101.WTH")
    std::string station;  // INSI
    std::string site;     // the site name
    float lat = -99, lon = -99, elev = -99, tav = -99, tamp = -99;
};

// The first line of a weather or climate file: its station code and the
// text after it ("*CLIMATE : VRKL  KELLA FIELD STATION" gives VRKL and
// "KELLA FIELD STATION"; "*WEATHER DATA : VRKL 1991 ..." gives VRKL and
// "1991 ...").
struct StationTitle {
    std::string station;
    std::string text;
};
StationTitle readTitle(std::string_view line);

// A file's station values from the data line under its "@ INSI" header:
// -99 for a column the header lacks or a field left blank, and all of
// them when the line does not read; the site name is the file's own
// title text (KUL puts the climate file's title in its place).
WeatherFile readWeatherFile(const std::filesystem::path& path, const std::string& name);

// The lines of WTH.LST for these files, in this order: "*WEATHER LIST", an
// empty line, the column header, then a row per file, numbered from 1.
std::vector<std::string> wthLstLines(const std::vector<WeatherFile>& files);
// A row: the number in 2 columns (3 from row 100, every later field then
// one column further right), a blank, the file name in 12, the site name
// in 26, latitude and longitude F8.3, elevation a whole number in 5, TAV
// and TAMP F5.1, each after a blank.
std::string wthLstRow(int number, const WeatherFile& w);

}  // namespace datamgr
