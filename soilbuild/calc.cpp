/*
 * Estimates soil properties from a completed soil_data record and fills soil_out, showing each
 * result in a text window as it goes. do_calc drives the work and its order matters: calc_swcon
 * may read the SAT and DUL stored by calc_water, calc_swcon2 needs the thickness from transfer, LL
 * from calc_water and WR from calc_wr, and calc_u needs SWCON. The small numeric helpers depend on
 * their arguments alone, while the routines taking a Session loop over layers, report problems and
 * hand the next window row along. Unusable root, colour or drainage codes lead to a warning and an
 * estimate, not to a stop.
 */
#include "soilbuild/calc.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "soilbuild/stages.hpp"

namespace soilbuild {

namespace {

// The clamp keeps a wrong layer count from running past arrays of kMaxLayers elements, such as tex
// and den in calc_water; a negative count simply gives no passes.
int n_layers(const soil_data& d) {
    return std::clamp<int>(d.layers, 0, kMaxLayers);
}

size_t at(int i) {
    return static_cast<size_t>(i);
}

}  // namespace

// Each cleared screen starts again at row 2, and within a screen every routine continues at the
// row the one before returned.
void do_calc(Session& s, const soil_data& d, soil_out& o) {
    Tcio& io = s.io;
    io.clrscr();
    int row = io.outmsg("***   Beginning CALCULATIONS   ***", 2);
    transfer(d, o);
    calc_water(s, d, o, row);
    io.pause();

    io.clrscr();
    calc_wr(s, d, o, 2);
    io.pause();

    io.clrscr();
    row = calc_salb(s, d, o, 2);
    row = calc_swcon(s, d, o, row);
    row = calc_swcon2(s, d, o, row);
    calc_u(s, d, o, row);
    io.pause();

    io.clrscr();
    row = calc_cn2(s, d, o, 2);
    row = io.outmsg("", row);
    io.outmsg("***   CALCULATIONS Completed   ***", row);
}

// Thickness is the distance between the layer limits, so 15 to 40 gives 25; it later weights the
// mean in calc_swcon2. Entries beyond the clamped count keep whatever soil_out held before.
void transfer(const soil_data& d, soil_out& o) {
    o.layers = static_cast<int16_t>(n_layers(d));
    o.classification = d.classification;
    for (int i = 0; i < n_layers(d); ++i) {
        o.thickness[at(i)] = static_cast<float>(d.lower[at(i)] - d.upper[at(i)]);
        o.carbon[at(i)] = d.carbon[at(i)];
        o.density[at(i)] = d.density[at(i)];
        o.ph[at(i)] = d.ph[at(i)];
    }
}

// ---- soil water
//
// The formulas keep their intermediate terms at double precision, as the
// PC's numeric coprocessor kept them in its registers, and store the
// results as 32-bit reals: LL takes DUL as stored.

Texture calc_w(float sand, float silt, float clay) {
    // Above 75 % sand both terms fall with sand alone: 80 % gives an LLt of 0.0536 and a PEt of
    // 0.1182. Otherwise PEt rises with silt and LLt with clay, on a flatter line once silt passes
    // 70 %.
    const double S = sand, Si = silt, C = clay;
    if (S > 75.0) return {0.188 - 0.00168 * S, 0.423 - 0.00381 * S};
    const double pet = 0.1079 + 0.0005004 * Si;
    if (Si > 70.0) return {0.05 + 0.000244 * C, pet};
    return {0.0362 + 0.00444 * C, pet};
}

std::optional<double> mineral_bd(float sand, float clay) {
    const double S = sand, C = clay;
    if (S > 80.0) return 1.709 - 0.01134 * C;
    if (S >= 20.0 && S <= 80.0) return C * (0.00834 - 0.36056 / (100.0 - S)) + 0.00816 * S + 1.118;
    if (S < 20.0) return 1.45314 - 0.00433 * S;
    return std::nullopt;
}

// BDM is a weighted mean of the mineral density and 0.224 for the organic part. It is built from
// texture and carbon alone, so the density held in the record has no influence on the water
// limits. A missing BDI counts as 0; calc_water warns about that case.
Density calc_poxz(float sand, float clay, float carbon) {
    Density b{};
    b.bdi = mineral_bd(sand, clay).value_or(0.0);
    b.om = 0.0172 * static_cast<double>(carbon);
    b.bdm = ((100.0 - b.om) * b.bdi + 0.224 * b.om) / 100.0;
    return b;
}

// Each weight share is divided by its density, 2.65 for the fragments and bdm for the rest, and
// the fragments' part of the sum is returned. A weight share of 20 % at a bdm of 1.5 gives 100 /
// (2.65 * 80 / 30 + 1), about 12.4 % by volume. A share of 0 would divide by zero, so calc_lds
// calls this only for values above 0.
double coarse_volume(float coarse, double bdm) {
    const double CF = coarse;
    return 100.0 / (2.65 * (100.0 - CF) / (CF * bdm) + 1.0);
}

// LL is derived from the rounded DUL, so DUL has to be stored first, and both must be finished
// before the coarse correction scales them.
Water calc_lds(const Texture& t, const Density& b, float coarse) {
    Water w{};
    w.dul = static_cast<float>(t.llt + t.pet - 0.17 * (b.bdi - b.bdm) + 0.0023 * b.om);
    w.ll = static_cast<float>(static_cast<double>(w.dul) - t.pet - 0.035 * (b.bdi - b.bdm) - 0.0055 * b.om);
    if (coarse > 0.0f) {
        const double x = coarse_volume(coarse, b.bdm);
        // Fragments are taken to hold no water, so both limits shrink by the same volume share:
        // with x at 12.4 they keep 87.6 % of their value. SAT below is not scaled.
        w.ll = static_cast<float>(static_cast<double>(w.ll) * ((100.0 - x) / 100.0));
        w.dul = static_cast<float>(static_cast<double>(w.dul) * ((100.0 - x) / 100.0));
    }
    w.sat = static_cast<float>(0.85 * (1.0 - b.bdm / 2.65));
    // Dense layers can have a pore space below DUL: a bdm of 2.4 gives a SAT of about 0.080. SAT
    // is then lifted to 0.015 above DUL, which also keeps the square root in calc_swcon real.
    if (static_cast<double>(w.sat) - static_cast<double>(w.dul) < 0.015) {
        w.sat = static_cast<float>(static_cast<double>(w.dul) + 0.015);
    }
    return w;
}

// Texture and density terms are worked out for all layers before the limits, so any warnings
// appear above the list of results. A BDM above 2.5 is reported but still used.
int calc_water(Session& s, const soil_data& d, soil_out& o, int row) {
    row = rpterr(s, "Calculating Soil Water Content Values...", row);
    const int n = n_layers(d);
    std::array<Texture, kMaxLayers> tex{};
    std::array<Density, kMaxLayers> den{};
    for (int i = 0; i < n; ++i) tex[at(i)] = calc_w(d.sand[at(i)], d.silt[at(i)], d.clay[at(i)]);
    for (int i = 0; i < n; ++i) {
        const float sand = d.sand[at(i)];
        if (!mineral_bd(sand, d.clay[at(i)])) {
            row = rpterr(s, cformat("*** ERROR - unable to calculate BDI for layer %2d in CALC_POXZ", i + 1), row);
        }
        den[at(i)] = calc_poxz(sand, d.clay[at(i)], d.carbon[at(i)]);
        if (den[at(i)].bdm > 2.5) {
            row = rpterr(s, cformat("*** WARNING - BDM for layer %d is greater than 2.5", i + 1), row);
        }
    }
    for (int i = 0; i < n; ++i) {
        const Water w = calc_lds(tex[at(i)], den[at(i)], d.coarse[at(i)]);
        o.ll[at(i)] = w.ll;
        o.dul[at(i)] = w.dul;
        o.sat[at(i)] = w.sat;
        row = s.io.outmsg(cformat("    Layer # %2d : LL = %f     DUL = %f     SAT = %f", i + 1,
                                  static_cast<double>(w.ll), static_cast<double>(w.dul),
                                  static_cast<double>(w.sat)),
                          row);
    }
    return row;
}

// ---- root growth factor

std::optional<float> root_score(std::string_view code) {
    struct Row {
        std::initializer_list<std::string_view> codes;
        float value;
    };
    static const Row rows[] = {
        {{"VF", "FF"}, 0.1f}, {{"FF", "F", "FC"}, 0.2f}, {{"FC", "CM", "C"}, 0.5f},
        {{"CM", "M"}, 1.0f},  {{"MT"}, 2.0f},
    };
    if (code == "N") return 0.0f;
    float sum = 0.0f;
    int matched = 0;
    // A code can stand in two rows, and the result is then the mean of their values: FF gives (0.1
    // + 0.2) / 2 = 0.15, FC 0.35 and CM 0.75. The matches must therefore all be collected before
    // returning.
    for (const Row& r : rows) {
        if (std::find(r.codes.begin(), r.codes.end(), code) != r.codes.end()) {
            sum += r.value;
            ++matched;
        }
    }
    if (matched == 0) return std::nullopt;
    return sum / static_cast<float>(matched);
}

// A linear ramp from 0 at pH 3.5 to 1 at 5.1, without a jump at either end; pH 4.3 gives 0.5.
double ph_factor(float ph) {
    const double pH = ph;
    if (pH <= 3.5) return 0.0;
    if (pH < 5.1) return (pH - 3.5) / 1.6;
    return 1.0;
}

// The ramp runs the other way here, from 1 at 15 % saturation down to 0 at 70 %; 42.5 % gives 0.5.
double al_factor(float al) {
    const double Al = al;
    if (Al <= 15.0) return 1.0;
    if (Al < 70.0) return (70.0 - Al) / 55.0;
    return 0.0;
}

// Root growth decays with the depth of the layer's middle, and the harsher of the two soil factors
// limits it; they are not multiplied together. A layer from 0 to 20 cm has its middle at 10,
// giving exp(-0.2) = 0.819, and at pH 4.3 with low Al this becomes 0.409.
float mod_wr(float upper, float lower, float ph, float al) {
    const double zt = upper, zb = lower;
    const double zm = zt + (zb - zt) / 2.0;
    const double wr = std::exp(-4.0 * zm / 200.0);
    return static_cast<float>(wr * std::min(ph_factor(ph), al_factor(al)));
}

int calc_wr(Session& s, const soil_data& d, soil_out& o, int row) {
    row = rpterr(s, "Calculating WR...", row);
    const int n = n_layers(d);
    for (int i = 0; i < n; ++i) {
        const std::optional<float> score = root_score(d.root[at(i)]);
        // A score of 0 for code N is a valid result and is stored; only the absence of a score
        // leads to the estimate.
        if (score) {
            o.wr[at(i)] = *score;
        } else {
            row = rpterr(s, cformat("*** WARNING - no root quantity information for layer %2d, estimating WR", i + 1),
                         row);
            o.wr[at(i)] = mod_wr(d.upper[at(i)], d.lower[at(i)], d.ph[at(i)], d.alsat[at(i)]);
        }
    }
    for (int i = 0; i < n; ++i) {
        row = s.io.outmsg(cformat("    Layer # %2d : WR = %6.2f", i + 1, static_cast<double>(o.wr[at(i)])), row);
    }
    return row;
}

// ---- profile values

int calc_salb(Session& s, const soil_data& d, soil_out& o, int row) {
    row = rpterr(s, "Calculating SALB...", row);
    row = s.io.outmsg(cformat("    color : %s", d.colour.c_str()), row);
    struct Colour {
        std::string_view code;
        float salb;
    };
    static constexpr Colour colours[] = {{"BN", 0.13f}, {"R", 0.14f},  {"YR", 0.14f},
                                         {"BK", 0.09f}, {"G", 0.13f}, {"Y", 0.17f}};
    const auto c = std::find_if(std::begin(colours), std::end(colours),
                                [&](const Colour& k) { return k.code == d.colour; });
    if (c != std::end(colours)) {
        o.salb = c->salb;
    } else {
        row = rpterr(s, "*** WARNING - unable to use color information, estimating SALB", row);
        // The estimate uses the top layer alone. Sand is tested before clay, so a soil meeting
        // both limits takes the sand line.
        const double s1 = d.sand[0], c1 = d.clay[0];
        double salb = 0.14;
        if (s1 >= 50.0) {
            salb = 0.11 + 0.0008 * s1;
        } else if (c1 >= 40.0) {
            salb = 0.15 + 0.0005 * c1;
        }
        const double om1 = 1.72 * static_cast<double>(d.carbon[0]);
        // Organic matter darkens the soil, pulling the albedo towards 0.08. With 60 % sand and 1 %
        // carbon the start is 0.158, the exponential is 0.548, and the result is about 0.123.
        o.salb = static_cast<float>(salb - (salb - 0.08) * (1.0 - std::exp(-0.35 * om1)));
    }
    return s.io.outmsg(cformat("    SALB = %f", static_cast<double>(o.salb)), row);
}

int calc_swcon(Session& s, const soil_data& d, soil_out& o, int row) {
    row = rpterr(s, "Calculating SWCON...", row);
    row = s.io.outmsg(cformat("    drainage code : %d", d.drainage), row);
    switch (d.drainage) {
        case 5: o.swcon = 0.6f; break;
        case 4: o.swcon = 0.4f; break;
        case 3: o.swcon = 0.2f; break;
        case 2: o.swcon = 0.05f; break;
        case 1: o.swcon = 0.005f; break;
        default:
            // Codes of 6 and more share one rate, so only codes below 1 reach the estimate.
            if (d.drainage >= 6) {
                o.swcon = 0.8f;
                break;
            }
            row = rpterr(s, "*** WARNING - unable to use drainage information, estimating SWCON", row);
            double swcon = 0.8;
            for (int i = 0; i < n_layers(d); ++i) {
                const double gap = static_cast<double>(o.sat[at(i)]) - static_cast<double>(o.dul[at(i)]);
                // The layer with the smallest gap between SAT and DUL limits the whole profile. A
                // gap of 0.04 gives 1.5 * 0.2 = 0.3; the starting value of 0.8 is the upper bound
                // and is kept when there are no layers.
                swcon = std::min(swcon, 1.5 * std::sqrt(gap));
            }
            o.swcon = static_cast<float>(std::max(swcon, 0.005));
    }
    return s.io.outmsg(cformat("    SWCON = %f", static_cast<double>(o.swcon)), row);
}

int calc_swcon2(Session& s, const soil_data& d, soil_out& o, int row) {
    row = rpterr(s, "Calculating SWCON2...", row);
    double num = 0.0, den = 0.0;
    for (int i = 0; i < n_layers(d); ++i) {
        const double t = o.thickness[at(i)], ll = o.ll[at(i)], wr = o.wr[at(i)];
        // Each layer weighs in by thickness times WR. Layers of 20 cm (WR 1, LL 0.1) and 30 cm (WR
        // 0.5, LL 0.2) give (20 * 95 + 15 * 70) / 35, about 84.3.
        num += t * (120.0 - 250.0 * ll) * wr;
        den += t * wr;
    }
    // Happens when no layer has roots, as with code N throughout, or when there are no layers. The
    // sum above is then 0 too, so dividing by 1 gives a SWCON2 of 0.
    if (den == 0.0) {
        den = 1.0;
        row = rpterr(s, "*** WARNING - Check division by zero in calculating SWCON2", row);
    }
    o.swcon2 = static_cast<float>(num / den);
    return s.io.outmsg(cformat("    SWCON2 = %f", static_cast<double>(o.swcon2)), row);
}

int calc_u(Session& s, const soil_data& d, soil_out& o, int row) {
    row = rpterr(s, "Calculating U...", row);
    const double s1 = d.sand[0], c1 = d.clay[0], swcon = o.swcon;
    double u = 0.0;
    if (s1 > 80.0) {
        u = 5.0 + 0.15 * (100.0 - s1);
    } else if (c1 > 50.0) {
        u = 5.0 + 0.06 * (100.0 - c1);
    } else {
        u = 8.0 + 0.08 * c1;
    }
    // Slow drainage lengthens the first stage. Of the drainage codes only 1 and 2 fall below 0.15;
    // at 0.05 the factor is 2.35, so 25 % clay gives 10 * 2.35 = 23.5.
    if (swcon < 0.15) u = u * (3.0 - 13.0 * swcon);
    o.u = static_cast<float>(u);
    return s.io.outmsg(cformat("    U = %f", static_cast<double>(o.u)), row);
}

// ---- curve number

int calc_cn2(Session& s, const soil_data& d, soil_out& o, int row) {
    row = rpterr(s, "Calculating CN2...", row);
    char group = 'B';
    // get_group leaves only 'A' to 'D' in group, which the table index below relies on. A new
    // group letter would need its own row.
    if (!get_group(s, group, d, row)) {
        group = 'B';
        row = rpterr(s, "*** WARNING - Unable to determine soil group, default group = B", row);
    }
    row = s.io.outmsg(cformat("    Soil group : %c", group), row);
    static constexpr float table[4][3] = {{64, 68, 71}, {76, 80, 83}, {84, 88, 91}, {87, 91, 94}};
    // Slopes of exactly 5 and 10 stay in the lower column, so group B with a slope of 7 takes 80.
    const int column = d.slope <= 5 ? 0 : d.slope <= 10 ? 1 : 2;
    o.cn2 = table[group - 'A'][column];
    return s.io.outmsg(cformat("    CN2 = %f", static_cast<double>(o.cn2)), row);
}

std::optional<std::string> wrdrite(std::string_view text, int n) {
    std::string rest(text);
    rest.erase(rest.find_last_not_of(' ') + 1);
    for (int k = 1; k <= n; ++k) {
        // A blank anywhere wins over a comma, even a later one, so "FINE, MIXED,THERMIC" ends in
        // the word "MIXED,THERMIC". The text's first word has no cut before it and is never
        // returned: "TYPIC HAPLUDALF" yields a last word but no second one.
        size_t cut = rest.rfind(' ');
        if (cut == std::string::npos) cut = rest.rfind(',');
        if (cut == std::string::npos) return std::nullopt;
        std::string word = rest.substr(cut + 1);
        // The run of blanks and commas before the cut ends what is left.
        const size_t keep = rest.find_last_not_of(" ,", cut);
        rest.erase(keep == std::string::npos ? 0 : keep + 1);
        if (k == n) return word;
    }
    return std::nullopt;
}

int is_substr(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos ? 1 : 0;
}

int is_hori(const soil_data& d, char letter) {
    for (int i = 0; i < n_layers(d); ++i) {
        if (d.horizon[at(i)].find(letter) != std::string::npos) return 1;
    }
    return 0;
}

// The last word of the classification is taken as the great group and the one before it as the
// subgroup. Both are looked up before returning, so a short text brings both warnings.
int get_group(Session& s, char& group, const soil_data& d, int& row) {
    const std::string& cls = d.classification;
    const std::optional<std::string> gg = wrdrite(cls, 1);
    const std::optional<std::string> sg = wrdrite(cls, 2);
    if (!gg) row = rpterr(s, "*** WARNING - unable to get Great Group from soil classification", row);
    if (!sg) row = rpterr(s, "*** WARNING - unable to get SubGroup from soil classification", row);
    if (!gg || !sg) return 0;
    const std::string& GG = *gg;
    const std::string SGGG = *sg + " " + GG;
    const auto has = [](std::string_view text, std::initializer_list<std::string_view> parts) {
        return std::any_of(parts.begin(), parts.end(), [&](std::string_view p) { return is_substr(text, p) != 0; });
    };
    const std::initializer_list<std::string_view> aquic = {"AQUENT", "AQUEPT", "AQUOLL", "AQUALF", "AQUULT"};
    const bool lithic = is_substr(SGGG, "LITHIC");
    const bool udic = has(GG, {"UDULT", "UDALF"});

    // The groups are tried in the order D, C, A, with B for the rest, and the first match wins.
    // Later tests lean on this: a lithic soil with permeability 0 is D and any other lithic soil
    // is C. "LOAMY, MIXED, MESIC TYPIC OCHRAQUALF" escapes D because of LOAMY, then matches AQUALF
    // and becomes C.
    if (is_substr(GG, "ERT") || (is_substr(GG, "IST") && !is_substr(GG, "FOLIST")) || is_substr(GG, "AQUOD") ||
        (!is_substr(cls, "LOAMY") && !is_substr(SGGG, "AERIC") && has(GG, aquic)) ||
        (lithic && d.permeability == 0) || is_substr(SGGG, "PERGELIC")) {
        group = 'D';
    } else if (has(SGGG, {"ALBIC", "AQUIC"}) || has(GG, aquic) ||
               (has(cls, {"FINE", "CLAYEY"}) && !has(cls, {"KAOLINITIC", "OXIDIC", "HALLOYSITIC"})) ||
               has(GG, {"HUMOD", "ORTHOD"}) || is_hori(d, 'Q') || is_hori(d, 'X') || lithic) {
        group = 'C';
    } else if ((is_substr(GG, "PSAMMENT") && !has(GG, {"LITHIC", "AQUIC", "AQUODIC", "DURORTHIDIC"})) ||
               has(cls, {"FRAGMENTAL", "SANDY-SKELETAL", "SANDY", "CINDERY", "ASHY-SKELETAL"}) ||
               (is_substr(SGGG, "GROSSARENIC") && udic) ||
               (is_substr(SGGG, "ARENIC") && udic && !has(cls, {"CLAYEY", "FINE"})) || is_substr(GG, "FOLIST") ||
               (is_substr(GG, "ANDEPT") && !has(SGGG, {"LITHIC", "AQUIC"}))) {
        group = 'A';
    } else {
        group = 'B';
    }
    return 1;
}

}  // namespace soilbuild
