// The reader of the retrieved-profile file ASCDUMP.dat: a site line, a
// profile line and one line per layer, each field read like a formatted
// input conversion of limited width.  A field that does not match leaves
// itself and the rest of its line as they were.
#include <cctype>
#include <cstdio>

#include "dos/dos.hpp"
#include "soilbuild/humuskit.hpp"
#include "soilbuild/stages.hpp"

namespace soilbuild {

namespace {

constexpr size_t kLineBuffer = 256;  // a line is read with this buffer
constexpr size_t kClassColumn = 22;  // the classification starts in column 23

// A text field's buffer, begun with what the record holds.
struct Word {
    char buf[64] = {};
    explicit Word(const std::string& now) { std::snprintf(buf, sizeof buf, "%s", now.c_str()); }
};

void site_line(const std::string& line, soil_data& d) {
    int year = d.year;
    float lat = d.latitude, lon = d.longitude;
    Word country(d.country);
    std::sscanf(line.c_str(), "%2d,%f,%f,%11s", &year, &lat, &lon, country.buf);
    d.year = static_cast<int16_t>(year);
    d.latitude = lat;
    d.longitude = lon;
    d.country = upper(country.buf);
}

void profile_line(const std::string& line, soil_data& d) {
    Word unused(""), colour(d.colour);
    int slope = d.slope, perm = d.permeability, drain = d.drainage;
    float number = 0;
    std::sscanf(line.c_str(), "%7s,%2d,%3f,%1d,%1d,%2s", unused.buf, &slope, &number, &perm, &drain, colour.buf);
    d.slope = static_cast<int16_t>(slope);
    d.permeability = static_cast<int16_t>(perm);
    d.drainage = static_cast<int16_t>(drain);
    d.colour = colour.buf;
    std::string cls = line.size() > kClassColumn ? line.substr(kClassColumn, static_cast<size_t>(kClassLen)) : "";
    trim(cls);
    d.classification = upper(cls);
}

// Reads layer line `i` (0-based) into the record after presetting the
// layer to missing; its layer number.
int layer_line(const std::string& line, soil_data& d, size_t i) {
    int number = -99, upperDepth = -99, lowerDepth = -99;
    Word horizon(""), root("");
    float v[10];
    for (float& x : v) x = kMissing;
    std::sscanf(line.c_str(), "%2d,%3d,%3d,%2s,%2s,%4f,%4f,%4f,%5f,%5f,%4f,%5f,%5f,%5f,%4f", &number, &upperDepth,
                &lowerDepth, horizon.buf, root.buf, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8],
                &v[9]);
    d.upper[i] = static_cast<int16_t>(upperDepth);
    d.lower[i] = static_cast<int16_t>(lowerDepth);
    std::string h = std::string(horizon.buf).substr(0, static_cast<size_t>(kHorizonLen));
    d.horizon[i] = clean_horizon(h.empty() ? "  " : h);
    d.root[i] = clean_root(std::string(root.buf).substr(0, static_cast<size_t>(kRootLen)));
    d.clay[i] = v[0];
    d.silt[i] = v[1];
    d.sand[i] = v[2];
    d.carbon[i] = v[3];
    d.alsat[i] = v[4];
    d.ph[i] = v[5];
    d.density[i] = v[6];
    d.coarse[i] = v[7];
    d.cec[i] = v[8];
    d.phbuffer[i] = v[9];
    // Not carried by the file.
    d.ksat[i] = kMissing;
    d.nitrogen[i] = kMissing;
    return number;
}

}  // namespace

std::string clean_horizon(std::string horizon) {
    replace(horizon, '#', ' ');
    return horizon;
}

std::string clean_root(std::string code) {
    replace(code, '#', ' ');
    trim(code);
    rtrim(code);
    return code;
}

int readasc(Session& s, soil_data& d) {
    const auto path = dos::findExisting(kDumpFile);
    const auto lines = path ? dos::readTextLines(*path) : std::nullopt;
    if (!lines) {
        s.io.out_err("*** ERROR - Retrieved ASCII file not found");
        return 0;
    }
    d.institute = "TL";
    d.site = "UNKNOWN";
    d.local_class = "UNKNOWN";
    d.texture = "-99";
    d.country.clear();
    std::vector<std::string> text;
    for (std::string line : *lines) {
        if (line.size() > kLineBuffer - 1) line.resize(kLineBuffer - 1);
        text.push_back(line);
    }
    // Blank lines after the last layer are no layers.
    while (text.size() > 2 && text.back().find_first_not_of(" \t") == std::string::npos) text.pop_back();
    if (!text.empty()) site_line(text[0], d);
    if (text.size() > 1) profile_line(text[1], d);
    const size_t count = text.size() > 2 ? text.size() - 2 : 0;
    if (count == 0 || count > static_cast<size_t>(kMaxLayers)) {
        s.io.out_err(cformat("*** ERROR - %d layers in ASCII file, 1 to %d can be used", static_cast<int>(count),
                             kMaxLayers));
        return 0;
    }
    for (size_t i = 0; i < count; ++i) {
        if (layer_line(text[i + 2], d, i) != static_cast<int>(i + 1)) {
            s.io.out_err("*** ERROR - layer information in ASCII file out of order");
            return 0;
        }
    }
    d.layers = static_cast<int16_t>(count);
    return 1;
}

}  // namespace soilbuild
