#include "legume/photo.hpp"

#include <algorithm>
#include <cmath>

#include "legume/phenol.hpp"

namespace legume {

namespace {

constexpr float kRad = 0.01745328f;  // radians per degree
constexpr float kPi = 3.14159265f;

float curve(const std::string& type, float a, float b, float c, float d, float x) {
    return RESPCV(type, a, b, c, d, x);
}

// Specific leaf weight of the canopy, g/cm2.
float specificLeafWeight(const PLSTAT& p) {
    return p.SLARF > 0 ? 1.0f / p.SLARF : 0.0099f;
}

}  // namespace

void DLYCAN(const simframe::SimState& s, PLSTAT& p) {
    const simframe::HRDAY& w = s.weather;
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

LeafRate LFPMAX(const PLSTAT& p, float T, float CO2, float TMIN, float SLW, float LEAFN) {
    LeafRate r;
    const float gamma = 105000.0f / std::exp(28990.0f / (8.314f * (T + 273.0f)) - 3.949f);
    const float ci = std::max(0.7f * CO2 + 0.3f * gamma, gamma);
    const float fc = (ci - gamma) * 7.179f / (4.0f * ci + 8.0f * gamma);
    const float ft = p.T30 > 0 ? p.LMXTAB.at(T) / p.T30 : 0;
    const float fn = curve(p.TNCRV, p.TN1, p.TN2, p.TN3, p.TN4, TMIN);
    r.NFAC = p.NREF > 0 ? curve(p.NPGCRV, p.NPG1, p.NPG2, p.NPG3, p.NPG4, LEAFN) / p.NREF : 0;
    const float slw = p.SLWREF > 0 ? SLW / p.SLWREF : 0;
    r.LMXSTD = p.PMX * slw * ft * fc * fn * r.NFAC;
    const float cq = std::max(CO2, gamma);
    const float e = (cq - gamma) * 6.225f / (4.0f * cq + 8.0f * gamma);
    const float fq = std::min(std::max(((1.0f - std::exp(-2.0f * r.NFAC)) + 0.0094f) /
                                           ((1.0f - std::exp(-2.0f)) + 0.0094f),
                                       0.0f),
                              1.0f);
    r.QEFF = p.QEFF * e * fq;
    return r;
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
LeafAssim LFASM(const PLSTAT& p, const LeafRate& r, float T, float CO2, float PARABS, float SLW) {
    LeafAssim a;
    if (r.LMXSTD > 0) a.A = r.LMXSTD * (1.0f - std::exp(-r.QEFF * PARABS / r.LMXSTD));
    const float rt = 0.001f * T * T + 0.0019f * T + 0.044f;
    a.RD = rt * (p.RESPM * SLW * 1e10f / 108000.0f) + p.RESPP * a.A;
    const float gamma = 105000.0f / std::exp(28990.0f / (8.314f * (T + 273.0f)) - 3.949f);
    const float gradient = CO2 - (0.3f * gamma + 0.7f * CO2);
    const float gc = gradient > 0 ? std::max(a.A / gradient, 0.0f) : 0.0f;
    a.G = gc * 8.314f * (T + 273.0f) * 1.6f / 101300.0f;
    return a;
}

namespace {

struct CanopyHour {
    float A = 0;  // canopy gross assimilation, micromol CO2/m2/s
    float lmxSun = 0, lmxShd = 0, lnSun = 0, lnShd = 0, slwSun = 0, slwShd = 0;
};

// Sunlit and shaded leaves of the hour.
CanopyHour CANASM(const simframe::SimState& s, PLSTAT& p, float ls, float lh, float tSun,
                  float tShd, const Absorbed& par) {
    CanopyHour c;
    const float slw = specificLeafWeight(p);
    c.slwSun = slw + p.SLWSLO * lh * 0.5f;
    c.slwShd = slw - p.SLWSLO * ls * 0.5f;
    c.lnSun = p.LEAFNR + p.LNSLO * lh * 0.5f;
    c.lnShd = p.LEAFNR - p.LNSLO * ls * 0.5f;
    const float co2 = s.weather.CO2, tmin = s.weather.TMIN;
    const LeafRate rs = LFPMAX(p, tSun, co2, tmin, c.slwSun, c.lnSun);
    const LeafRate rh = LFPMAX(p, tShd, co2, tmin, c.slwShd, c.lnShd);
    c.lmxSun = rs.LMXSTD;
    c.lmxShd = rh.LMXSTD;
    // Three-point Gauss integration over the irradiance of sunlit leaves.
    const LeafAssim a1 = LFASM(p, rs, tSun, co2, par.SUN[0], c.slwSun);
    const LeafAssim a2 = LFASM(p, rs, tSun, co2, par.SUN[1], c.slwSun);
    const LeafAssim a3 = LFASM(p, rs, tSun, co2, par.SUN[2], c.slwSun);
    const float aSun = (a1.A + 1.6f * a2.A + a3.A) / 3.6f;
    const float aShd = LFASM(p, rh, tShd, co2, par.SHD, c.slwShd).A;
    c.A = aSun * ls + aShd * lh;
    if (ls + lh > 0) p.AGEFAC = (rs.NFAC * ls + rh.NFAC * lh) / (ls + lh);
    return c;
}

}  // namespace

HourlyDay HRCANP(const simframe::SimState& s, PLSTAT& p) {
    HourlyDay day;
    const simframe::HRDAY& w = s.weather;
    const simframe::RUNDAT& r = s.run;
    const bool leafModel = s.names.PHOTO == 'L';
    if (!p.LFREADY || (leafModel && r.DAS == r.EMRDAS + 1)) LFINIT(p);

    // Very small canopies are computed as a least canopy; the stored values
    // stay as they are.
    const float lai = p.GRNLAI > 0 ? std::max(p.GRNLAI, 0.002f) : 0.0f;
    const float hgt = p.CANHGT > 0 ? std::max(p.CANHGT, 0.01f) : 0.0f;
    const float wid = p.CANWID > 0 ? std::max(p.CANWID, 0.01f) : 0.0f;
    const float albPar = s.soil.SALB * 0.6f;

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
        CanopyGeometry g = ref;
        Absorbed par;
        if (lai > 0) {
            if (daytime) {
                geometry(g, w.ELEVHR[h], w.AZIMHR[h]);
                par = CANABS(w.PARHR[h], w.DIFPHR[h], w.ELEVHR[h], p.SCTPAR, albPar, g);
            }
        } else {
            // No leaves: the ground takes the light.
            par.SOIL = w.PARHR[h] * (1.0f - albPar);
        }
        CanopyHour c;
        if (lai > 0 && daytime && w.PARHR[h] > 0) {
            // Without the energy balance the leaves are at air temperature.
            c = CANASM(s, p, g.LAISL, g.LAISH, w.TMPHR[h], w.TMPHR[h], par);
        }
        if (!std::isfinite(c.A) || c.A < 0) c.A = 0;
        day.ASSIM[h] = c.A;
        if (r.DAS >= r.EMRDAS + 1 && leafModel) day.PGSUM += c.A * 0.1584f;
        day.PARIN += w.PARHR[h] * 0.0036f;
        day.RADIN += w.RADHR[h] * 0.0036f;
        day.PARABS += w.PARHR[h] * par.PCTABS * 3.6e-05f;
        day.PARINT += w.PARHR[h] * par.PCTINT * 3.6e-05f;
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
    // The leaf energy balance is not part of the hourly model yet: with
    // EVAPO "Z" the hourly model runs with the leaves at air temperature.
    if (evapo == 'Z' || (photo == 'L' && r.DAS > r.EMRDAS)) {
        HRCANP(s, p);
        computed = photo == 'L' && r.DAS > r.EMRDAS;
    }
    p.LTINT = ((1.0f - std::exp(-(p.KCAN + 0.15f) * p.GRNLAI)) + p.LTINT) / 2.0f;
    p.TCDAY = s.weather.TDAY;
    p.TCMEAN = s.weather.TMEAN;
    p.TCANHR = s.weather.TMPHR;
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
