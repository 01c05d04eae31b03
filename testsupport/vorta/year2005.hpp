// The soybean sample moved to 2005: its first experiment with every date of
// 1991 in 2005 (and of 1992 in 2006), and the station's weather of 2005 and
// 2006 made by mkweather from its climate file.  A season of 2000-2009 is
// the one whose dates written without their leading zero would read as
// four-digit words, so the tests of the date fields run it.
#pragma once

#include <regex>
#include <string>

#include "vorta/testing.hpp"

namespace vortatest {

// The text with each five-digit date of 1991 moved to 2005 and of 1992 to
// 2006, and the weather and experiment names of 1991 to 2005.  A date is
// five digits standing apart (not part of a code or a decimal number).
inline std::string movedTo2005(const std::string& text) {
    static const std::regex date(R"((^|[^0-9A-Za-z.])9([12])([0-9]{3})(?![0-9.]))");
    std::string out;
    auto begin = std::sregex_iterator(text.begin(), text.end(), date);
    size_t at = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        out += text.substr(at, static_cast<size_t>(m.position(0)) - at);
        out += m[1].str() + (m[2] == "1" ? "05" : "06") + m[3].str();
        at = static_cast<size_t>(m.position(0) + m.length(0));
    }
    out += text.substr(at);
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"VRKL9101", "VRKL0501"}, {"KELLA 1991", "KELLA 2005"}}) {
        for (size_t p = out.find(from); p != std::string::npos; p = out.find(from, p + to.size()))
            out.replace(p, from.size(), to);
    }
    return out;
}

// In an installed sample tree (`suite` is its VORTA35 directory): the
// weather of 2005 and 2006, and experiment 1 of the soybean directory as
// VRKL0501 (its details, measured data and time series) in 2005, first in
// the experiment list.  Returns false when a step fails.
inline bool soybeanSampleIn2005(const fs::path& suite) {
    const fs::path weather = suite / "WEATHER";
    if (runProgram("mkweather", {(weather / "VRKL.CLI").string(), weather.string(), "5", "2"}, "",
                   suite / "mkweather.log") != 0) {
        return false;
    }
    if (!fs::exists(weather / "VRKL0501.WTH") || !fs::exists(weather / "VRKL0601.WTH")) return false;
    const fs::path soybean = suite / "SOYBEAN";
    for (const char* ext : {".SBX", ".SBA", ".SBT"}) {
        const fs::path from = soybean / (std::string("VRKL9101") + ext);
        if (!fs::exists(from)) continue;
        writeText(soybean / (std::string("VRKL0501") + ext), movedTo2005(readText(from)));
    }
    writeText(soybean / "EXP.LST", movedTo2005(readText(soybean / "EXP.LST")));
    return true;
}

}  // namespace vortatest
