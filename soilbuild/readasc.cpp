// The reader of the retrieved-profile file ASCDUMP.dat: a site line, a
// profile line and one line per layer, their fields separated by commas.
// Every numeric field is read whole, at most its width in characters,
// finite and within what a soil can hold; a layer line has all its fields.
// A value that is none of these refuses the file, naming the line and the
// field, so that nothing of it reaches the profile.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "dos/dos.hpp"
#include "soilbuild/humuskit.hpp"
#include "soilbuild/stages.hpp"

namespace soilbuild {

namespace {

constexpr size_t kLineBuffer = 256;  // a line is read with this buffer
constexpr size_t kClassColumn = 22;  // the classification starts in column 23

// The reason a file is refused (empty: none).
struct Refusal {
    std::string message;
};

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    size_t at = 0;
    while (true) {
        const size_t comma = line.find(',', at);
        out.push_back(line.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return out;
}

// The field's text without its blanks, shortened for a message.
std::string shown(std::string text) {
    trim(text);
    rtrim(text);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
    return text.size() > 8 ? text.substr(0, 8) + ".." : text;
}

// A number of at most `width` characters (blanks around it aside), whole
// when `whole`; nothing for a text that is not one (an infinity, "nan", a
// number cut or run together with another).
std::optional<double> number(std::string text, size_t width, bool whole) {
    trim(text);
    rtrim(text);
    if (text.empty() || text.size() > width) return std::nullopt;
    for (char c : text) {
        const bool ok = std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' ||
                        (!whole && (c == '.' || c == 'e' || c == 'E'));
        if (!ok) return std::nullopt;
    }
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    if (whole && v != std::floor(v)) return std::nullopt;
    return v;
}

// The characters a layer value may take: the dumps write the missing
// value -99.0 also into fields of four.
constexpr size_t kValueWidth = 8;

// Reads the numeric fields of one line by their descriptions.
struct Numeric {
    size_t index;  // 0-based field of the line
    const char* name;
    size_t width;
    bool whole;
    double lo, hi;  // the range; -99 (not known) is taken where `missingOk`
    bool missingOk;
};

class LineReader {
  public:
    LineReader(const std::string& line, int lineNo) : f_(fields(line)), lineNo_(lineNo) {}

    size_t count() const { return f_.size(); }
    const std::string& text(size_t i) const { return f_[i]; }

    std::optional<double> get(const Numeric& n, Refusal& r) const {
        if (!r.message.empty()) return std::nullopt;
        if (n.index >= f_.size()) {
            r.message = where(n.name) + "missing (the line is cut short)";
            return std::nullopt;
        }
        const auto v = number(f_[n.index], n.width, n.whole);
        if (!v) {
            r.message = where(n.name) + "\"" + shown(f_[n.index]) + "\" not a number";
        } else if (!(n.missingOk && *v == kMissing) && (*v < n.lo || *v > n.hi)) {
            r.message = where(n.name) + "\"" + shown(f_[n.index]) + "\" not in " +
                        cformat("%g to %g", n.lo, n.hi);
        } else {
            return v;
        }
        return std::nullopt;
    }

    std::string where(const char* name) const {
        return cformat("*** ERROR - %s line %d, %s: ", kDumpFile, lineNo_, name);
    }

  private:
    std::vector<std::string> f_;
    int lineNo_;
};

void site_line(const std::string& line, soil_data& d, Refusal& r) {
    const LineReader l(line, 1);
    const auto year = l.get({0, "year", 2, true, 0, 99, false}, r);
    const auto lat = l.get({1, "latitude", 12, false, -90, 90, false}, r);
    const auto lon = l.get({2, "longitude", 12, false, -180, 180, false}, r);
    if (!r.message.empty()) return;
    d.year = static_cast<int16_t>(*year);
    d.latitude = static_cast<float>(*lat);
    d.longitude = static_cast<float>(*lon);
    // The country's first word, of up to 11 characters.
    std::string country = l.count() > 3 ? l.text(3) : "";
    trim(country);
    country = country.substr(0, country.find_first_of(" \t"));
    d.country = upper(country.substr(0, 11));
}

void profile_line(const std::string& line, soil_data& d, Refusal& r) {
    const LineReader l(line, 2);
    const auto slope = l.get({1, "slope", 2, true, 0, 99, false}, r);
    l.get({2, "profile number", 3, false, -999, 999, false}, r);
    const auto perm = l.get({3, "permeability", 1, true, 0, 9, false}, r);
    const auto drain = l.get({4, "drainage", 1, true, 0, 9, false}, r);
    if (!r.message.empty()) return;
    d.slope = static_cast<int16_t>(*slope);
    d.permeability = static_cast<int16_t>(*perm);
    d.drainage = static_cast<int16_t>(*drain);
    std::string colour = l.count() > 5 ? l.text(5) : "";
    trim(colour);
    d.colour = colour.substr(0, static_cast<size_t>(kColourLen));
    std::string cls = line.size() > kClassColumn ? line.substr(kClassColumn, static_cast<size_t>(kClassLen)) : "";
    trim(cls);
    d.classification = upper(cls);
}

// Reads layer line `i` (0-based; line i + 3 of the file) into the record;
// its layer number.
int layer_line(const std::string& line, soil_data& d, size_t i, Refusal& r) {
    const LineReader l(line, static_cast<int>(i) + 3);
    // Every field in its place: one left out would shift the rest.
    if (l.count() != 15) {
        r.message = cformat("*** ERROR - %s line %d: %d fields, 15 expected", kDumpFile, static_cast<int>(i) + 3,
                            static_cast<int>(l.count()));
        return 0;
    }
    const auto number = l.get({0, "layer number", 2, true, 1, 99, false}, r);
    const auto upperDepth = l.get({1, "upper depth", 3, true, 0, 999, false}, r);
    const auto lowerDepth = l.get({2, "lower depth", 3, true, 0, 999, false}, r);
    if (!r.message.empty()) return 0;
    const Numeric values[10] = {
        {5, "clay", kValueWidth, false, 0, 100, true},       {6, "silt", kValueWidth, false, 0, 100, true},
        {7, "sand", kValueWidth, false, 0, 100, true},       {8, "org. carbon", kValueWidth, false, 0, 100, true},
        {9, "Al sat.", kValueWidth, false, 0, 100, true}, {10, "pH", kValueWidth, false, 1, 14, true},
        {11, "bulk density", kValueWidth, false, 0.1, 3, true}, {12, "coarse frag.", kValueWidth, false, 0, 100, true},
        {13, "CEC", kValueWidth, false, 0, 1000, true},      {14, "buffer pH", kValueWidth, false, 1, 14, true},
    };
    float v[10];
    for (size_t k = 0; k < 10; ++k) {
        const auto x = l.get(values[k], r);
        if (!x) return 0;
        v[k] = static_cast<float>(*x);
    }
    // Each layer ends below its top, and below the layer above it.
    if (*lowerDepth <= *upperDepth) {
        r.message = l.where("lower depth") + cformat("%g is not below the top, %g", *lowerDepth, *upperDepth);
        return 0;
    }
    if (i > 0 && *upperDepth < d.lower[i - 1]) {
        r.message = l.where("upper depth") + cformat("%g is above the layer before's bottom", *upperDepth);
        return 0;
    }
    double fractions = 0;
    for (size_t k = 0; k < 3; ++k)
        if (v[k] != kMissing) fractions += v[k];
    if (fractions > 100.5) {
        r.message = l.where("clay+silt+sand") + cformat("%.0f %% is above 100 %%", fractions);
        return 0;
    }
    d.upper[i] = static_cast<int16_t>(*upperDepth);
    d.lower[i] = static_cast<int16_t>(*lowerDepth);
    std::string h = l.text(3);
    h = h.substr(0, static_cast<size_t>(kHorizonLen));
    d.horizon[i] = clean_horizon(h.empty() ? "  " : h);
    d.root[i] = clean_root(l.text(4).substr(0, static_cast<size_t>(kRootLen)));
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
    return static_cast<int>(*number);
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
    Refusal refusal;
    const auto refused = [&] {
        if (refusal.message.empty()) return false;
        // The message row holds 76 characters.
        s.io.out_err(refusal.message.substr(0, 76));
        return true;
    };
    if (!text.empty()) site_line(text[0], d, refusal);
    if (text.size() > 1) profile_line(text[1], d, refusal);
    if (refused()) return 0;
    const size_t count = text.size() > 2 ? text.size() - 2 : 0;
    if (count == 0 || count > static_cast<size_t>(kMaxLayers)) {
        s.io.out_err(cformat("*** ERROR - %d layers in ASCII file, 1 to %d can be used", static_cast<int>(count),
                             kMaxLayers));
        return 0;
    }
    for (size_t i = 0; i < count; ++i) {
        const int number = layer_line(text[i + 2], d, i, refusal);
        if (refused()) return 0;
        if (number != static_cast<int>(i + 1)) {
            s.io.out_err("*** ERROR - layer information in ASCII file out of order");
            return 0;
        }
    }
    d.layers = static_cast<int16_t>(count);
    return 1;
}

}  // namespace soilbuild
