#include "legume/photo.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "legume/ebal.hpp"
#include "legume/phenol.hpp"
#include "simframe/soil/watbal.hpp"

namespace legume {

namespace {

constexpr float kRad = 0.01745328f;  // radians per degree
constexpr float kPi = 3.14159265f;

float curve(const CurveType& type, float a, float b, float c, float d, float x) {
    return RESPCV(type.kind(), a, b, c, d, x);
}

// Specific leaf weight of the canopy, g/cm2.
float specificLeafWeight(const PLSTAT& p) {
    return p.SLARF > 0 ? 1.0f / p.SLARF : 0.0099f;
}

}  // namespace

void DLYCAN(const simframe::SimState& s, PLSTAT& p) {
    const simframe::HRDAY& w = s.weather;
    // The day's light interception, not smoothed: the daily curve replaces
    // the two-day mean of the day.
    p.LTINT = 1.0f - std::exp(-(p.KCAN + 0.15f) * p.GRNLAI);
    // Canopy light response.
    const float light = (1.0f - std::exp(-w.PAR / p.PARMAX)) * p.PGREF;
    // Row geometry: rows wider apart than the plants in them let more light
    // pass between the rows.
    float ratio = 1.0f;
    if (p.ROWSPC > 0 && p.PLTSPC > 0) {
        ratio = p.PLTSPC <= p.ROWSPC ? p.PLTSPC / p.ROWSPC : p.ROWSPC / p.PLTSPC;
    }
    const float kRow = p.KCAN - (1.0f - ratio) * 0.1f;
    const float intercept = 1.0f - std::exp(-p.GRNLAI * kRow);
    // The day's light absorption is the PAR the canopy intercepts.
    p.PCTABS = 100.0f * intercept;
    // Leaf nitrogen.
    const float nref = curve(p.NPGCRV, p.NPG1, p.NPG2, p.NPG3, p.NPG4, p.LNREF);
    p.AGEFAC = nref > 0 ? curve(p.NPGCRV, p.NPG1, p.NPG2, p.NPG3, p.NPG4, p.LEAFNR) / nref : 0;
    const float fn = (1.0f - std::exp(-2.0f * p.AGEFAC)) / (1.0f - std::exp(-2.0f));
    // Daytime canopy temperature.
    const float ft = curve(p.TPGCRV, p.TPG1, p.TPG2, p.TPG3, p.TPG4, p.TCDAY);
    // Specific leaf weight.
    const float fs = p.SLWTAB.at(specificLeafWeight(p));
    // CO2.
    const float k = p.CO2MAX > 0 ? p.CO2EFF / p.CO2MAX : 0;
    const float fc =
        (1.0f - std::exp(-w.CO2 * k)) * p.CO2MAX - (1.0f - std::exp(-p.CO2CMP * k)) * p.CO2MAX;
    // The cultivar's leaf photosynthesis against the species reference.
    const float fl = p.LFMXRF > 0
                         ? (1.0f - std::exp(-1.6f * p.LFMAX)) / (1.0f - std::exp(-1.6f * p.LFMXRF))
                         : 1.0f;
    p.GPHOT = std::max(0.0f, p.PGSCAL * light * intercept * ft * fn * fs * fc * fl);
}

void LFINIT(PLSTAT& p) {
    // Shares of leaves in the steep, middle and flat angle classes of the
    // leaf-angle distribution.
    const float x = p.LFANG;
    const float f1 = 0.936f * std::pow(1.0f - 0.63f * std::exp(-0.719f * x), 4.95f);
    const float u = 0.974f * std::pow(1.0f - 1.109f * std::exp(-1.037f * x), 1.408f);
    p.LFCLAS = {f1, u - f1, 1.0f - u};
    p.PMX = p.LFMAX * 1000.0f / 44.0f;
    p.T30 = p.LMXTAB.at(30.0f);
    p.NREF = curve(p.NPGCRV, p.NPG1, p.NPG2, p.NPG3, p.NPG4, p.LNREF);
    p.LFREADY = true;
}

// The hedgerows are elliptical in cross-section, of height h and width w,
// continuous along the row.  A sun at elevation b whose azimuth differs by a
// from the row direction throws, on the ground across the rows, the shadow
// of the ellipse seen along the projected elevation b' with
// tan b' = tan b / sin a:
//   shadow width = w sqrt(1 + (h/w)^2 / tan^2 b')
// and the shaded ground fraction is that width over the row spacing (the
// shadow area of a plant's stretch of row over the ground of a plant).  With
// the sun along the rows (a = 0) the shadow is the hedge's own width.
float HEDGRW(float ELEV, float AZIM, float ROWAZI, float CANHGT, float CANWID, float ROWSPC,
             float PLTSPC) {
    if (CANHGT <= 0 || CANWID <= 0) return 0;
    if (CANWID >= ROWSPC) return 1;
    const float b = std::min(std::max(ELEV * kRad, 1e-06f), 1.570794f);
    float a = std::fmod(std::fabs(AZIM - ROWAZI) * kRad, kPi);
    if (a > 1.570795f) a = kPi - a;
    const float hw = CANHGT / CANWID;
    const float along = std::sin(a) / std::tan(b);  // 1 / tan b'
    const float width = CANWID * std::sqrt(1.0f + hw * hw * along * along);
    const float area = width * PLTSPC;
    const float frac = std::min(area / (ROWSPC * PLTSPC), 1.0f);
    return std::min(std::max(frac, 1e-06f), 1.0f);
}

Extinction EXTCOF(const std::array<float, 3>& c, float ELEV, float LAI) {
    Extinction e;
    const float s = std::max(1e-05f, std::sin(ELEV * kRad));
    const float o1 = std::max(0.26f, 0.93f * s);
    const float o2 = std::max(0.47f, 0.68f * s);
    const float o3 = 1.0f - 0.268f * o1 - 0.732f * o2;
    const float g = c[0] * o1 + c[1] * o2 + c[2] * o3;
    e.KB = g / s;
    e.SQV =
        std::sqrt(12.0f * std::max(0.0f, (0.81f * c[0] + 0.25f * c[1] - 0.4f * c[2]) * s * s -
                                             g * g + 0.06f * c[0] + 0.25f * c[1] + 0.467f * c[2]));
    const float ka = c[0] + 1.82f * c[1] + 2.26f * c[2];
    const float kb = 0.93f * c[0] + 0.68f * c[1] + 0.67f * c[2];
    const float kc = 0.93f * c[0] + 0.68f * c[1] + 0.29f * c[2];
    if (LAI > 0) {
        e.KD = -std::log(0.25f * std::exp(-ka * LAI) + 0.5f * std::exp(-kb * LAI) +
                         0.25f * std::exp(-kc * LAI)) /
               LAI;
    }
    return e;
}

namespace {

// Share of the ground between the rows (along a spacing S) that the
// diffuse sky sees past hedges of height H and width W.
float viewFraction(float H, float W, float S) {
    if (S <= 0 || W >= S) return 1.0f;
    return std::min((H - std::sqrt((S - W) * (S - W) + H * H) + (S - W) + W) / S, 1.0f);
}

}  // namespace

Absorbed CANABS(float I, float FRDIF, float ELEV, float SCATT, float ALBEDO,
                const CanopyGeometry& g) {
    Absorbed out;
    const float kb = g.ext.KB, kd = g.ext.KD;
    const float ls = g.LAISL, lh = g.LAISH, l = ls + lh;
    const float sq = std::sqrt(1.0f - SCATT);
    const float rh = (1.0f - sq) / (1.0f + sq);
    const float rb = rh * 2.0f * kb / (kb + 1.0f);
    const float rd = rh;
    const float id = FRDIF * I;
    const float ib = I - id;
    const float f = std::min(std::max(g.FRSHAD, 1e-06f), 1.0f);
    const float ff = std::min(std::max(viewFraction(g.CANHGT, g.CANWID, g.PLTSPC) *
                                           viewFraction(g.CANHGT, g.CANWID, g.ROWSPC),
                                       1e-06f),
                              1.0f);
    // Direct beam on the shaded ground fraction f.
    const float ab = (1.0f - std::exp(-sq * kb * l / f)) * (1.0f - rb) * f * ib;
    const float abs = (1.0f - std::exp(-sq * kb * ls / f)) * (1.0f - rb) * f * ib;
    const float ub = (1.0f - std::exp(-kb * l / f)) * f * (1.0f - SCATT) * ib;
    const float ubs = (1.0f - SCATT) * (1.0f - std::exp(-kb * ls / f)) * f * ib;
    const float scatSun = abs - ubs;
    const float scatShd = (ab - ub) - (abs - ubs);
    // Diffuse light on the fraction the sky sees.
    const float ad = (1.0f - std::exp(-sq * kd * l / ff)) * (1.0f - rd) * ff * id;
    const float ads = (1.0f - std::exp(-sq * kd * ls / ff)) * (1.0f - rd) * ff * id;
    const float adh = ad - ads;
    // Reflection, soil, and what the canopy takes back from the soil.
    const float refl = f * rb * ib + ff * rd * id;
    const float intercepted = ab + ad + refl;
    const float ground = I - intercepted;
    out.SOIL = (1.0f - ALBEDO) * ground;
    const float r = ALBEDO * ground;
    const float ar = (1.0f - std::exp(-sq * kd * l / ff)) * (1.0f - rd) * ff * r;
    const float arh = (1.0f - std::exp(-sq * kd * lh / ff)) * (1.0f - rd) * ff * r;
    const float ars = ar - arh;
    // Per unit leaf area.
    out.SHD = lh > 0 ? (scatShd + adh + arh) / lh : 0;
    const float ds = ls > 0 ? (scatSun + ads + ars) / ls : 0;
    const float sinb = std::max(1e-05f, std::sin(ELEV * kRad));
    const std::array<float, 3> m{1.0f, 0.0f, -1.0f};
    for (size_t k = 0; k < 3; ++k) {
        const float beam =
            (1.0f - SCATT) * ib * (kb * sinb + m[k] * g.ext.SQV * std::sqrt(0.15f)) / sinb;
        out.SUN[k] = std::max(0.0f, beam + ds);
    }
    if (I > 0) {
        out.PCTABS = 100.0f * (ab + ad + ar) / I;
        out.PCTINT = 100.0f * intercepted / I;
        out.PCTREF = 100.0f * (refl + r - ar) / I;
    }
    return out;
}

namespace {

// Gamma*, the leaf's CO2 compensation point at temperature T.
float compensationPoint(float T) {
    return 105000.0f / std::exp(28990.0f / (8.314f * (T + 273.0f)) - 3.949f);
}

// What a leaf class's rates take from the hour, whatever the leaf
// temperature: the factor of the night's minimum temperature, the nitrogen
// factor of the leaf nitrogen, the specific leaf weight relative to the
// reference, and the nitrogen factor of the quantum efficiency.
struct LeafClass {
    float fn = 0, NFAC = 0, slw = 0, fq = 0;
};

LeafClass leafClass(const PLSTAT& p, float TMIN, float SLW, float LEAFN) {
    LeafClass k;
    k.fn = curve(p.TNCRV, p.TN1, p.TN2, p.TN3, p.TN4, TMIN);
    k.NFAC = p.NREF > 0 ? curve(p.NPGCRV, p.NPG1, p.NPG2, p.NPG3, p.NPG4, LEAFN) / p.NREF : 0;
    k.slw = p.SLWREF > 0 ? SLW / p.SLWREF : 0;
    k.fq = std::min(std::max(((1.0f - std::exp(-2.0f * k.NFAC)) + 0.0094f) /
                                 ((1.0f - std::exp(-2.0f)) + 0.0094f),
                             0.0f),
                    1.0f);
    return k;
}

LeafRate leafRate(const PLSTAT& p, float T, float CO2, float gamma, const LeafClass& k) {
    LeafRate r;
    const float ci = std::max(0.7f * CO2 + 0.3f * gamma, gamma);
    const float fc = (ci - gamma) * 7.179f / (4.0f * ci + 8.0f * gamma);
    const float ft = p.T30 > 0 ? p.LMXTAB.at(T) / p.T30 : 0;
    r.NFAC = k.NFAC;
    r.LMXSTD = p.PMX * k.slw * ft * fc * k.fn * r.NFAC;
    const float cq = std::max(CO2, gamma);
    const float e = (cq - gamma) * 6.225f / (4.0f * cq + 8.0f * gamma);
    r.QEFF = p.QEFF * e * k.fq;
    return r;
}

}  // namespace

LeafRate LFPMAX(const PLSTAT& p, float T, float CO2, float TMIN, float SLW, float LEAFN) {
    return leafRate(p, T, CO2, compensationPoint(T), leafClass(p, TMIN, SLW, LEAFN));
}

// Leaf gross assimilation is the exponential light response
//   A = Pmax (1 - exp(-e I / Pmax)).
// The leaf's dark respiration is its maintenance term per unit leaf area,
// scaled by the temperature response R(T) = 0.001 T^2 + 0.0019 T + 0.044:
//   RD = R(T) (RESPM SLW 1E10/108000) + RESPP A
// with SLW in g/cm2 (1E10/108000 turns g CH2O/cm2/h into micromol CO2/m2/s).
// The stomatal conductance for CO2 carries A across the gradient from the
// air to the intercellular CO2 (0.3 Gamma* + 0.7 CO2), and is returned as a
// conductance to water vapour in m/s.
namespace {

// The leaf's maintenance respiration at temperature T, R(T) times the
// maintenance term of its specific leaf weight SLW.
float maintenance(const PLSTAT& p, float T, float SLW) {
    const float rt = 0.001f * T * T + 0.0019f * T + 0.044f;
    return rt * (p.RESPM * SLW * 1e10f / 108000.0f);
}

// LFASM with the leaf's maintenance respiration and compensation point,
// which the irradiance does not change, given.
LeafAssim leafAssim(const PLSTAT& p, const LeafRate& r, float T, float CO2, float PARABS,
                    float maint, float gamma) {
    LeafAssim a;
    if (r.LMXSTD > 0) a.A = r.LMXSTD * (1.0f - std::exp(-r.QEFF * PARABS / r.LMXSTD));
    a.RD = maint + p.RESPP * a.A;
    const float gradient = CO2 - (0.3f * gamma + 0.7f * CO2);
    const float gc = gradient > 0 ? std::max(a.A / gradient, 0.0f) : 0.0f;
    a.G = gc * 8.314f * (T + 273.0f) * 1.6f / 101300.0f;
    return a;
}

}  // namespace

LeafAssim LFASM(const PLSTAT& p, const LeafRate& r, float T, float CO2, float PARABS, float SLW) {
    return leafAssim(p, r, T, CO2, PARABS, maintenance(p, T, SLW), compensationPoint(T));
}

namespace {

struct CanopyHour {
    float A = 0;  // canopy gross assimilation, micromol CO2/m2/s
    float lmxSun = 0, lmxShd = 0, lnSun = 0, lnShd = 0, slwSun = 0, slwShd = 0;
    float gSun = 0, gShd = 0;  // leaf conductances to water vapour, m/s
};

// What the canopy's assimilation takes from the hour, whatever the leaf
// temperatures: each class's specific leaf weight, leaf nitrogen and terms.
struct CanopyTerms {
    float slwSun = 0, slwShd = 0, lnSun = 0, lnShd = 0;
    LeafClass sun, shd;
};

CanopyTerms canopyTerms(const simframe::SimState& s, const PLSTAT& p, float ls, float lh) {
    CanopyTerms t;
    const float slw = specificLeafWeight(p);
    t.slwSun = slw + p.SLWSLO * lh * 0.5f;
    t.slwShd = slw - p.SLWSLO * ls * 0.5f;
    t.lnSun = p.LEAFNR + p.LNSLO * lh * 0.5f;
    t.lnShd = p.LEAFNR - p.LNSLO * ls * 0.5f;
    t.sun = leafClass(p, s.weather.TMIN, t.slwSun, t.lnSun);
    t.shd = leafClass(p, s.weather.TMIN, t.slwShd, t.lnShd);
    return t;
}

// Sunlit and shaded leaves of the hour, with the hour's terms.  With
// conductances limited by the water supply (LIMSUN, LIMSHD not negative)
// each leaf class assimilates in proportion to its limited over its own
// conductance.
CanopyHour CANASM(const simframe::SimState& s, PLSTAT& p, const CanopyTerms& t, float ls, float lh,
                  float tSun, float tShd, const Absorbed& par, float LIMSUN = -1,
                  float LIMSHD = -1) {
    CanopyHour c;
    c.slwSun = t.slwSun;
    c.slwShd = t.slwShd;
    c.lnSun = t.lnSun;
    c.lnShd = t.lnShd;
    const float co2 = s.weather.CO2;
    // What the leaf temperatures alone decide, once for each class.
    const float gammaSun = compensationPoint(tSun), gammaShd = compensationPoint(tShd);
    const float maintSun = maintenance(p, tSun, c.slwSun);
    const LeafRate rs = leafRate(p, tSun, co2, gammaSun, t.sun);
    const LeafRate rh = leafRate(p, tShd, co2, gammaShd, t.shd);
    c.lmxSun = rs.LMXSTD;
    c.lmxShd = rh.LMXSTD;
    // Three-point Gauss integration over the irradiance of sunlit leaves.
    const LeafAssim a1 = leafAssim(p, rs, tSun, co2, par.SUN[0], maintSun, gammaSun);
    const LeafAssim a2 = leafAssim(p, rs, tSun, co2, par.SUN[1], maintSun, gammaSun);
    const LeafAssim a3 = leafAssim(p, rs, tSun, co2, par.SUN[2], maintSun, gammaSun);
    float aSun = (a1.A + 1.6f * a2.A + a3.A) / 3.6f;
    c.gSun = (a1.G + 1.6f * a2.G + a3.G) / 3.6f;
    const LeafAssim ah =
        leafAssim(p, rh, tShd, co2, par.SHD, maintenance(p, tShd, c.slwShd), gammaShd);
    float aShd = ah.A;
    c.gShd = ah.G;
    const auto limit = [](float a, float lim, float g) {
        if (lim < 0) return a;
        return g > 0 ? a * std::min(lim / g, 1.0f) : 0.0f;
    };
    aSun = limit(aSun, LIMSUN, c.gSun);
    aShd = limit(aShd, LIMSHD, c.gShd);
    if (LIMSUN >= 0) c.gSun = LIMSUN;
    if (LIMSHD >= 0) c.gShd = LIMSHD;
    c.A = aSun * ls + aShd * lh;
    if (ls + lh > 0) p.AGEFAC = (rs.NFAC * ls + rh.NFAC * lh) / (ls + lh);
    return c;
}

CanopyHour CANASM(const simframe::SimState& s, PLSTAT& p, float ls, float lh, float tSun,
                  float tShd, const Absorbed& par) {
    return CANASM(s, p, canopyTerms(s, p, ls, lh), ls, lh, tSun, tShd, par);
}

// What the canopy and the soil absorb in an hour.
struct RadHour {
    CanopyGeometry g;
    Absorbed par;  // PAR, per unit leaf area of the leaf classes
    Vec3 RABS{};   // radiation absorbed by sunlit leaves, shaded leaves and soil, W/m2
    float PCTABS = 0, PCTINT = 0;  // of the hour's solar radiation
};

[[noreturn]] void radiationError(int32_t hour) {
    std::cout << " Error in RADHR or PARHR for hour " << hour << "\n" << std::flush;
    std::exit(99);
}

// The near infrared is the solar radiation less the PAR energy
// (4.6 micromol per J); its diffuse fraction and soil albedo follow from
// those of the whole radiation less those of PAR.
void nearInfrared(const simframe::SimState& s, size_t h, RadHour& rad) {
    const simframe::HRDAY& w = s.weather;
    const float radhr = w.RADHR[h];
    const float parE = w.PARHR[h] / 4.6f;
    const float nir = radhr - parE;
    if (nir <= 0) {
        if (radhr > 0 || parE > 0) radiationError(static_cast<int32_t>(h + 1));
        return;  // a dark hour
    }
    const float salb = s.soil.SALB;
    const float difNir = std::clamp((w.DIFRHR[h] * radhr - w.DIFPHR[h] * parE) / nir, 0.0f, 1.0f);
    const float albNir = std::clamp((salb * radhr - 0.6f * salb * parE) / nir, 0.0f, 1.0f);
    const Absorbed n = CANABS(nir, difNir, w.ELEVHR[h], kNirScatter, albNir, rad.g);
    std::array<float, 3> sun{};
    for (size_t k = 0; k < 3; ++k) sun[k] = rad.par.SUN[k] / 4.6f + n.SUN[k];
    const float shd = rad.par.SHD / 4.6f + n.SHD;
    rad.RABS = {(sun[0] + 1.6f * sun[1] + sun[2]) / 3.6f * rad.g.LAISL, shd * rad.g.LAISH,
                rad.par.SOIL / 4.6f + n.SOIL};
    rad.PCTABS = (rad.par.PCTABS * parE + n.PCTABS * nir) / radhr;
    rad.PCTINT = (rad.par.PCTINT * parE + n.PCTINT * nir) / radhr;
}

// Today's root water uptake capacity (cm), from today's soil water before
// the water balance takes anything out.
float uptakeCapacity(const simframe::SimState& s) {
    const simframe::RUNDAT& r = s.run;
    if (!(0 < r.EMRDAT && r.EMRDAT < r.CURDAT)) return 0;
    simframe::SOILPR sp = s.soil;
    float total = 0, aeration = 0;
    simframe::RTUPTK(sp, s.water.RTLDEN, s.layerWater.UPTEXP, s.water.UPTMAX, sp.RTAIR, total,
                     aeration);
    return std::isfinite(total) ? std::max(total, 0.0f) : 0.0f;
}

// Temperatures the balance carries from one hour to the next.
struct EbCarry {
    Vec3 T{};
    float TCAN = 0;
    bool have = false;
};

}  // namespace

HourlyDay HRCANP(const simframe::SimState& s, PLSTAT& p) {
    HourlyDay day;
    const simframe::HRDAY& w = s.weather;
    const simframe::RUNDAT& r = s.run;
    const bool leafModel = s.names.PHOTO == 'L';
    // Without the soil water there is no energy balance.
    const bool ebal = s.names.EVAPO == 'Z' && s.names.WATER == 'Y' && leafModel;
    day.EBAL = ebal;
    if (!p.LFREADY || (leafModel && r.DAS == r.EMRDAS + 1)) LFINIT(p);

    // Very small canopies are computed as a least canopy; the stored values
    // stay as they are.
    const float lai = p.GRNLAI > 0 ? std::max(p.GRNLAI, 0.002f) : 0.0f;
    const float hgt = p.CANHGT > 0 ? std::max(p.CANHGT, 0.01f) : 0.0f;
    const float wid = p.CANWID > 0 ? std::max(p.CANWID, 0.01f) : 0.0f;
    const float albPar = s.soil.SALB * 0.6f;

    // The soil under the balance: the heat profile started on the season's
    // first day and carried by its daily means, today's heat properties,
    // evaporable water and root water supply.
    EbSoilDay soil;
    if (ebal) {
        if (r.DAS == 0 || p.NHEAT <= 0) {
            startSoilHeat(s.soil, s.soilTemp.TSOIL, p.NHEAT, p.HLTHK, p.HLTEMP);
        }
        soil = EBSOIL(s.soil, p.NHEAT, p.HLTHK, p.HLTEMP, uptakeCapacity(s));
        day.SUPPLY = soil.SUPPLY;
    }
    float sumTrans = 0, sumPot = 0, sumSev = 0, sumTcan = 0, sumTcanDay = 0;
    EbCarry carry;

    // Canopy geometry for a sun overhead, kept for the night hours.
    CanopyGeometry ref;
    ref.CANHGT = hgt, ref.CANWID = wid, ref.ROWSPC = p.ROWSPC, ref.PLTSPC = p.PLTSPC;
    const auto geometry = [&](CanopyGeometry& g, float elev, float azim) {
        g.FRSHAD = HEDGRW(elev, azim, p.ROWAZI, hgt, wid, p.ROWSPC, p.PLTSPC);
        g.ext = EXTCOF(p.LFCLAS, elev, lai);
        // Sunlit leaf area of leaves gathered on the shaded fraction f of
        // the ground: f (1 - exp(-Kb L/f))/Kb, the rest shaded.
        const float f = std::min(std::max(g.FRSHAD, 1e-06f), 1.0f);
        g.LAISL = g.ext.KB > 0
                      ? std::min(f * (1.0f - std::exp(-g.ext.KB * lai / f)) / g.ext.KB, lai)
                      : lai;
        g.LAISH = lai - g.LAISL;
    };
    if (lai > 0) geometry(ref, 90.0f, 0.0f);

    for (size_t h = 0; h < 24; ++h) {
        const float hour = static_cast<float>(h + 1);
        const bool daytime = w.SNUP < hour && hour < w.SNDN;
        RadHour rad;
        rad.g = ref;
        if (lai > 0) {
            if (daytime) {
                geometry(rad.g, w.ELEVHR[h], w.AZIMHR[h]);
                rad.par = CANABS(w.PARHR[h], w.DIFPHR[h], w.ELEVHR[h], p.SCTPAR, albPar, rad.g);
                if (ebal) nearInfrared(s, h, rad);
            }
        } else {
            // No leaves: the ground takes the light.
            rad.par.SOIL = w.PARHR[h] * (1.0f - albPar);
            rad.RABS = {0.0f, 0.0f, w.RADHR[h] * (1.0f - s.soil.SALB)};
            if (w.RADHR[h] > 0) rad.PCTABS = 100.0f * (1.0f - s.soil.SALB);
        }
        const CanopyGeometry& g = rad.g;
        const bool assimilates = lai > 0 && daytime && w.PARHR[h] > 0;
        CanopyHour c;
        const float ta = w.TMPHR[h];
        float tcan = ta;
        if (!ebal) {
            // Without the energy balance the leaves are at air temperature.
            if (assimilates) c = CANASM(s, p, g.LAISL, g.LAISH, ta, ta, rad.par);
        } else {
            EbHourIn in;
            in.TAIR = ta;
            in.RHUM = w.RHUMHR[h];
            in.WIND = w.WINDHR[h];
            in.REFHT = w.REFHT;
            in.CLOUDS = w.CLOUDS;
            if (lai > 0) {
                in.canopy =
                    EbCanopy{g.LAISL, g.LAISH, g.FRSHAD, ref.FRSHAD, g.ext.KB, hgt, g.ext.KD};
            }
            in.RABS = rad.RABS;
            in.TSRC = {ta, ta, ta};
            in.TCAN = ta;
            in.soil = soil.node();
            in.DRYPCT = soil.DRYPCT;
            // The same in every pass of the hour.
            const EbHourBase base = ebHourBase(in.canopy, in.WIND, in.REFHT, in.DRYPCT);
            in.base = &base;
            const EbHourAir hourAir = ebHourAir(in.TAIR, in.RHUM, in.CLOUDS, in.canopy);
            in.air = &hourAir;
            EbHourOut out;
            bool failed = false;
            // One pass of the balance; the canopy temperature is the mean
            // of the new and the previous pass.  True when it has settled.
            const auto pass = [&](float gs, float gh) {
                in.GSUN = gs;
                in.GSHD = gh;
                const float told = in.TCAN;
                EbHourOut o;
                if (!EBHOUR(in, o)) {
                    failed = true;
                    return true;
                }
                out = o;
                in.TSRC = o.sol.T;
                in.TCAN = (o.sol.TCAN + told) / 2.0f;
                return std::fabs(in.TCAN - told) <= 0.3f;
            };
            float demand = 0;
            if (assimilates) {
                // The same in every pass of the hour.
                const CanopyTerms terms = canopyTerms(s, p, g.LAISL, g.LAISH);
                for (int k = 0; k < 5; ++k) {
                    c = CANASM(s, p, terms, g.LAISL, g.LAISH, in.TSRC[0], in.TSRC[1], rad.par);
                    if (pass(c.gSun, c.gShd) || failed) break;
                }
                demand = out.TRANS;
                const float supply = soil.SUPPLY;
                if (!failed && demand > supply) {
                    // The soil cannot supply the demand: the conductances
                    // start at supply/demand of their own and are lowered
                    // by secant steps until the transpiration meets the
                    // supply (within 0.01 mm), at most 5 passes.
                    day.LIMHR[h] = true;
                    const float gmin = 1.0f / kMaxLeafRes;
                    float gs = c.gSun, gh = c.gShd;
                    float gsPrev = gs, ghPrev = gh, ePrev = demand;
                    // A class whose stomata are shut stays shut.
                    const auto floor = [gmin](float gv, float g0) {
                        return g0 > 0 ? std::max(gv, gmin) : 0.0f;
                    };
                    const float gs0 = gs, gh0 = gh;
                    const float f = std::max(supply, 0.0f) / demand;
                    gs = floor(gs * f, gs0);
                    gh = floor(gh * f, gh0);
                    for (int k = 0; k < 5; ++k) {
                        pass(gs, gh);
                        if (failed) break;
                        const float e = out.TRANS;
                        if (std::fabs(e - supply) <= 0.01f) break;
                        if (std::fabs(e - ePrev) < 1e-07f) break;
                        const float q = (supply - ePrev) / (e - ePrev);
                        const float gsNew = floor(gsPrev + (gs - gsPrev) * q, gs0);
                        const float ghNew = floor(ghPrev + (gh - ghPrev) * q, gh0);
                        gsPrev = gs, ghPrev = gh, ePrev = e;
                        gs = gsNew, gh = ghNew;
                    }
                    c = CANASM(s, p, terms, g.LAISL, g.LAISH, in.TSRC[0], in.TSRC[1], rad.par,
                               in.GSUN, in.GSHD);
                }
            } else {
                // Night, no light or no leaves: the stomata are shut.
                for (int k = 0; k < 5; ++k) {
                    if (pass(0.0f, 0.0f) || failed) break;
                }
            }
            Vec3 temps = in.TSRC;
            float trans = out.TRANS, sev = out.SOILEV;
            tcan = in.TCAN;
            if (failed) {
                // No solution this hour: the previous hour's temperatures
                // (the air's in the first hour), and no water moves.
                std::cout << " SINGULAR MATRIX IN GAUSSJ.\n" << std::flush;
                day.FALLHR[h] = true;
                temps = carry.have ? carry.T : Vec3{ta, ta, ta};
                tcan = carry.have ? carry.TCAN : ta;
                trans = sev = demand = 0;
                out = EbHourOut{};
                out.sol.T = temps;
                out.sol.TCAN = tcan;
                day.LIMHR[h] = false;
                c = CanopyHour{};
                if (assimilates) c = CANASM(s, p, g.LAISL, g.LAISH, temps[0], temps[1], rad.par);
            }
            sev = std::max(sev, 0.0f);
            HRSOIL(soil, temps[2], sev);
            day.TSUNHR[h] = temps[0];
            day.TSHDHR[h] = temps[1];
            day.TSRFHR[h] = temps[2];
            day.TRANHR[h] = trans;
            day.POTRHR[h] = day.LIMHR[h] ? demand : trans;
            day.SEVHR[h] = sev;
            day.GSUNHR[h] = failed ? 0.0f : in.GSUN;
            day.GSHDHR[h] = failed ? 0.0f : in.GSHD;
            day.RNHR[h] = out.RN[0] + out.RN[1] + out.RN[2];
            day.HHR[h] = out.sol.H[0] + out.sol.H[1] + out.sol.H[2];
            day.LEHR[h] = out.sol.LE[0] + out.sol.LE[1] + out.sol.LE[2];
            day.GHR[h] = out.sol.G;
            sumTrans += trans;
            sumPot += day.POTRHR[h];
            sumSev += sev;
            carry = EbCarry{temps, tcan, true};
        }
        day.TCANHR[h] = tcan;
        sumTcan += tcan;
        if (daytime) sumTcanDay += tcan;
        if (!std::isfinite(c.A) || c.A < 0) c.A = 0;
        day.ASSIM[h] = c.A;
        if (r.DAS >= r.EMRDAS + 1 && leafModel) day.PGSUM += c.A * 0.1584f;
        day.PARIN += w.PARHR[h] * 0.0036f;
        day.RADIN += w.RADHR[h] * 0.0036f;
        day.PARABS += w.PARHR[h] * rad.par.PCTABS * 3.6e-05f;
        day.PARINT += w.PARHR[h] * rad.par.PCTINT * 3.6e-05f;
        day.RADABS += w.RADHR[h] * rad.PCTABS * 3.6e-05f;
        day.RADINT += w.RADHR[h] * rad.PCTINT * 3.6e-05f;
        if (daytime) ++day.DAYHRS;
        if (h == 11 && leafModel) {
            p.PGALT = c.A * 0.044f;
            p.LMXSUN = c.lmxSun * 0.044f;
            p.LMXSHD = c.lmxShd * 0.044f;
            p.LNSUN = c.lnSun;
            p.LNSHD = c.lnShd;
            p.SLWSUN = c.slwSun * 1000.0f;
            p.SLWSHD = c.slwShd * 1000.0f;
        }
    }

    if (ebal) {
        day.TRANS = std::max(sumTrans, 0.0f);
        day.SOILEV = std::min(std::max(sumSev, 0.0f), soil.WEDAY);
        day.WFTRAN = sumPot > 0 ? std::clamp(sumTrans / sumPot, 0.0f, 1.0f) : 1.0f;
        // The soil heat profile starts tomorrow from today's means.
        for (size_t i = 0; i < static_cast<size_t>(soil.N); ++i) {
            const float mean = soil.TSUM[i] / 24.0f;
            if (std::isfinite(mean)) p.HLTEMP[i] = mean;
        }
        day.TCMEAN = sumTcan / 24.0f;
        day.TCDAY = day.DAYHRS > 0 ? sumTcanDay / static_cast<float>(day.DAYHRS) : day.TCMEAN;
    } else {
        day.TCANHR = w.TMPHR;
        day.TCDAY = w.TDAY;
        day.TCMEAN = w.TMEAN;
    }

    if (leafModel) {
        p.KEFF = 0;
        if (p.GRNLAI > 0 && day.PARIN > 0 && day.PARABS < day.PARIN) {
            p.KEFF = -std::log((day.PARIN - day.PARABS) / day.PARIN) / p.GRNLAI;
        }
        p.PCTABS = day.PARIN > 0 ? 100.0f * day.PARABS / day.PARIN : 0.0f;
        if (s.names.EVAPO != 'Z') p.LTINT = p.PCTABS / 100.0f;
        if (r.DAS >= r.EMRDAS + 1) p.GPHOT = p.PGSCAL * (day.PGSUM / 44.0f) * 30.0f;
    }
    return day;
}

void PGDAY(simframe::SimState& s, LegumeState& lp) {
    PLSTAT& p = lp.plant;
    const simframe::RUNDAT& r = s.run;
    const char photo = s.names.PHOTO, evapo = s.names.EVAPO;
    bool computed = false;
    HourlyDay day;
    if (evapo == 'Z' || (photo == 'L' && r.DAS > r.EMRDAS)) {
        day = HRCANP(s, p);
        computed = photo == 'L' && r.DAS > r.EMRDAS;
    }
    p.LTINT = ((1.0f - std::exp(-(p.KCAN + 0.15f) * p.GRNLAI)) + p.LTINT) / 2.0f;
    if (evapo == 'Z' && day.EBAL) {
        // The canopy temperatures of the energy balance, and the day's
        // transpiration and soil evaporation for the water balance.
        p.TCDAY = day.TCDAY;
        p.TCMEAN = day.TCMEAN;
        p.TCANHR = day.TCANHR;
        s.water.TRANS = day.TRANS;
        s.water.SOILEV = day.SOILEV;
        s.water.WFTRAN = day.WFTRAN;
    } else {
        p.TCDAY = s.weather.TDAY;
        p.TCMEAN = s.weather.TMEAN;
        p.TCANHR = s.weather.TMPHR;
        // The water balance keeps EVAPO "Z"'s values from the hourly model:
        // without the balance today there are none, and yesterday's are
        // not used again.
        if (evapo == 'Z') {
            s.water.TRANS = 0;
            s.water.SOILEV = 0;
            s.water.WFTRAN = 1;
        }
    }
    if (photo == 'C' && r.DAS > r.EMRDAS) {
        DLYCAN(s, p);
        computed = true;
    }
    // The factors below act on the day's new GPHOT only, never again on a
    // value kept from an earlier day.
    if (!computed) return;
    if (r.DAS > r.SEDDAS) {
        if (p.PHDUR[9] > 0) p.PGSINK += (1.0f - p.WFPHOT) * p.FILLFR * p.REPFR / p.PHDUR[9];
        p.PGSNK2 = 0;
        p.GPHOT = (1.0f - 0.3f * p.PGSINK) * p.GPHOT;
    } else {
        p.PGSINK = 0;
        p.PGSNK2 = 0;
    }
    p.GPHOT = std::max(0.0f, p.GPHOT * p.PGFEED);
    if (!std::isfinite(p.GPHOT)) p.GPHOT = 0;
}

}  // namespace legume
