#include "legume/ebal.hpp"

#include <algorithm>
#include <cmath>
#include <span>

#include "simframe/weather/hourly.hpp"
#include "simframe/core/small.hpp"

namespace legume {

namespace {

constexpr float kKarman = 0.4f;
constexpr float kStefan = 5.675e-08f;  // Stefan-Boltzmann constant, W m-2 K-4
constexpr float kEmissivity = 0.97f;   // of leaves and soil
constexpr float kSoilRough = 0.001f;   // roughness length of the soil surface, m

bool finite(float v) {
    return std::isfinite(v);
}
bool finite(const Vec3& v) {
    return finite(v[0]) && finite(v[1]) && finite(v[2]);
}

// a / (1 - exp(-a)), which tends to 1 as a goes to 0.
float overOneMinusExp(float a) {
    if (a < 1e-04f) return 1.0f + 0.5f * a;
    return a / -std::expm1(-a);
}

// A water-layer value at depth DEPTH (cm), interpolated between the layers'
// mid depths and held at the end values beyond them.
float atDepth(const simframe::SOILPR& sp, const simframe::LayerArray& v, float depth) {
    const auto n = static_cast<size_t>(std::clamp(sp.NLAYR, 0, simframe::kMaxLayers));
    if (n == 0) return 0;
    if (n == 1) return v[0];
    simframe::LayerArray mid{};
    for (size_t l = 0; l < n; ++l) mid[l] = sp.LAYBOT[l] - 0.5f * sp.LAYTHK[l];
    const float d = std::clamp(depth, mid[0], mid[n - 1]);
    return simframe::TABINT(std::span<const float>(v.data(), n),
                            std::span<const float>(mid.data(), n), d, static_cast<int32_t>(n));
}

// Depth of the node (middle) of each heat layer, cm.
simframe::LayerArray nodeDepths(int32_t n, const simframe::LayerArray& thk) {
    simframe::LayerArray z{};
    float top = 0;
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        z[i] = top + 0.5f * thk[i];
        top += thk[i];
    }
    return z;
}

float dryness(float we, float wu, float wl) {
    return wu > wl ? 100.0f * (wu - we) / (wu - wl) : 0.0f;
}

}  // namespace

AirHour airHour(float TA, float RHUM) {
    AirHour a;
    a.TA = TA;
    a.ES = simframe::SATVP(TA);
    a.EA = RHUM * a.ES / 100.0f;
    a.VPD = a.ES - a.EA;
    a.DELTA = simframe::SATVPD(TA);
    const float rt = 8.314f * (TA + 273.0f);
    const float vapour = a.EA * 0.01802f / rt;
    const float dry = (101300.0f - a.EA) * 0.02897f / rt;
    a.RHO = vapour + dry;
    a.RHOCP = a.RHO * 1005.0f;
    a.LAMBDA = (2501.0f - 2.373f * TA) * 1000.0f;
    // cp P / (0.622 lambda) with cp = 1005 and P = 101300.
    a.GAMMA = 1.018065e+08f / (0.622f * a.LAMBDA);
    a.RHOCPG = a.RHOCP / a.GAMMA;
    a.RHOCPDG = a.RHOCP * a.DELTA / a.GAMMA;
    return a;
}

// Above the canopy the wind follows the logarithmic profile over a surface
// of roughness z0 = 0.13 h and displacement d = 0.63 h, corrected for
// stability by the Monin-Obukhov functions:
//   u* = k u / (ln((z - d)/z0) - psi_m),  ra = (ln((z - d)/zh) - psi_h)/(k u*)
// with zh = z0/5 and z/L = -k g (Ts - Ta)(z - d)/(u*^3 ra (Ta + 273)) from
// the neutral u* and ra; stable air psi_m = psi_h = -5 z/L (not below -5),
// unstable air the Businger-Dyer forms with x = (1 - 16 z/L)^0.25:
//   psi_m = ln(((1 + x^2)/2) ((1 + x)/2)^2) - 2 atan x + pi/2,
//   psi_h = 2 ln((1 + x^2)/2).
// Within the canopy the wind decays exponentially with the row cover c
// (attenuation 3c); the leaf boundary-layer conductance is 0.01 sqrt(u/w)
// per side integrated over the leaf area, for all leaves and for the sunlit
// leaves (whose area lies near the top, attenuation Kb L/f); the shaded
// leaves have the difference.  Below the canopy the eddy diffusivity
// K(z) = K_h exp(2c (z/h - 1)), K_h = k^2 u (h - d)/ln((z - d)/z0),
// integrated from the soil roughness 0.001 m to d + zh gives the soil's
// aerodynamic resistance.
namespace {

// The soil surface resistance of a surface soil DRYPCT percent dry.
float surfaceResistance(float DRYPCT) {
    return DRYPCT > 0 ? std::min((std::exp(0.0117f * std::pow(DRYPCT, 1.37f)) - 1.0f) * 154.0f,
                                 kMaxLeafRes)
                      : 0.0f;
}

}  // namespace

EbHourBase ebHourBase(const EbCanopy& c, float WIND, float REFHT, float DRYPCT) {
    EbHourBase b;
    const float h = std::max(c.CANHGT, 0.01f);
    const float z0 = std::max(0.005f, 0.13f * h);
    b.d = 0.63f * h;
    const float zh = z0 / 5.0f;
    // The reference height is kept above the canopy.
    b.z = std::max(REFHT > 0 ? REFHT : 2.0f, h + 0.5f);
    b.u = std::max(WIND, 1.0f);
    b.lnM = std::log((b.z - b.d) / z0);
    b.lnH = std::log((b.z - b.d) / zh);
    b.ustar0 = kKarman * b.u / b.lnM;
    const float ra0 = b.lnH / (kKarman * b.ustar0);
    b.stability = b.ustar0 * b.ustar0 * b.ustar0 * ra0;
    const float u = b.u, d = b.d, lnM = b.lnM;
    Aero& a = b.canopy;
    const float cover = std::clamp(c.COVER, 0.0f, 1.0f);
    const float lai = c.LAISL + c.LAISH;
    if (lai > 0) {
        const float uh = std::max(std::log((h - d) / z0) * u / lnM, 0.1f);
        const float sq = std::sqrt(kLeafWidth / uh);
        // 3c / (1 - exp(-1.5c)) = 2 x (1.5c / (1 - exp(-1.5c))).
        const float rAll = 2.0f * overOneMinusExp(1.5f * cover) * sq / (lai * 0.02f);
        const float f = std::clamp(c.FRSHAD, 1e-06f, 1.0f);
        const float ext = c.KB * lai / f + 1.5f * cover;
        a.RBSUN = std::min(overOneMinusExp(ext) * sq / (lai * 0.01f), kMaxCanopyRes);
        const float gShd = 1.0f / rAll - 1.0f / a.RBSUN;
        a.RBSHD = gShd > 0 ? std::clamp(1.0f / gShd, 1.0f, kMaxCanopyRes) : kMaxCanopyRes;
    }
    const float kh = kKarman * kKarman * u * (h - d) / lnM;
    const float top = d + zh;
    const float alpha = 2.0f * cover;
    if (alpha < 1e-04f) {
        a.RSOIL = (top - kSoilRough) / kh;
    } else {
        a.RSOIL = std::exp(alpha) * h *
                  (std::exp(-alpha * kSoilRough / h) - std::exp(-alpha * top / h)) / (alpha * kh);
    }
    b.RSURF = surfaceResistance(DRYPCT);
    return b;
}

Aero AERRES(const EbHourBase& b, float TSURF, float TAIR) {
    Aero a = b.canopy;
    const float u = b.u, z = b.z, d = b.d, lnM = b.lnM, lnH = b.lnH;
    float ustar = b.ustar0;
    const float zl = -(TSURF - TAIR) * (z - d) * 3.924f / (b.stability * (TAIR + 273.0f));
    float psiM = 0, psiH = 0;
    if (zl > 0) {
        psiM = psiH = std::max(-5.0f * zl, -5.0f);
    } else if (zl < 0) {
        const float x = std::pow(1.0f - 16.0f * zl, 0.25f);
        psiM = std::log(((x * x + 1.0f) / 2.0f) * ((x + 1.0f) / 2.0f) * ((x + 1.0f) / 2.0f)) -
               2.0f * std::atan(x) + 1.570795f;
        psiM = std::min(psiM, lnM - 0.1f);
        psiH = std::min(2.0f * std::log((x * x + 1.0f) / 2.0f), lnH - 0.1f);
    }
    ustar = kKarman * u / (lnM - psiM);
    a.USTAR = ustar;
    a.RA = (lnH - psiH) / (kKarman * ustar);
    return a;
}

Aero AERRES(const EbCanopy& c, float WIND, float REFHT, float TSURF, float TAIR) {
    return AERRES(ebHourBase(c, WIND, REFHT, 0.0f), TSURF, TAIR);
}

namespace {

Resist resistances(const Aero& a, const EbCanopy& c, float GSUN, float GSHD, float RSURF) {
    Resist r;
    r.aero = a;
    const bool leaves = c.LAISL + c.LAISH > 0;
    const auto stomatal = [leaves](float lai, float g, float rb) {
        if (!leaves) return 0.0f;
        if (lai <= 0) return kMaxLeafRes;
        const float rs = g > 0 ? std::max(1.0f / (lai * g) - rb, 1.0f) : kMaxLeafRes / lai;
        return std::min(rs, kMaxLeafRes);
    };
    r.RSTSUN = stomatal(c.LAISL, GSUN, a.RBSUN);
    r.RSTSHD = stomatal(c.LAISH, GSHD, a.RBSHD);
    r.RSURF = RSURF;
    r.RH.fill(a.RA);
    r.RV.fill(a.RA);
    r.RH[0] += a.RBSUN;
    r.RH[4] += a.RBSHD;
    r.RH[8] += a.RSOIL;
    r.RV[0] += a.RBSUN + r.RSTSUN;
    r.RV[4] += a.RBSHD + r.RSTSHD;
    r.RV[8] += a.RSOIL + r.RSURF;
    return r;
}

}  // namespace

Resist EBRES(const Aero& a, const EbCanopy& c, float GSUN, float GSHD, float DRYPCT) {
    return resistances(a, c, GSUN, GSHD, surfaceResistance(DRYPCT));
}

// Clear-sky emissivity from the vapour pressure (hPa) and temperature (K)
// of the air, ea = 1.24 (e/T)^(1/7); a cloudy sky C moves it towards
// 1 - (1 - ea) 44/T.  The canopy's part of the longwave exchange is the
// ground fraction f its rows shade times the share of the sky its leaves
// intercept there, 1 - exp(-Kd L/f): a dense hedge exchanges over all of
// f, a sparse one only in proportion to its leaves.  Per unit leaf area the
// sunlit leaves exchange 0.7/0.3 times what the shaded leaves do, so the
// canopy's part splits 0.7 : 0.3 when the two have the same leaf area and
// a class with few leaves (sunlit leaves under a low sun) takes little.
LwHour longwaveHour(const AirHour& air, float CLOUDS, const EbCanopy& c) {
    const float tk = air.TA + 273.0f;
    const float ea = 1.24f * std::pow(std::max(air.EA, 0.0f) / 100.0f / tk, 1.0f / 7.0f);
    const float cl = std::clamp(CLOUDS, 0.0f, 1.0f);
    const float sky = std::min((1.0f - (1.0f - ea) * 44.0f / tk) * cl + (1.0f - cl) * ea, 1.0f);
    const float lai = c.LAISL + c.LAISH;
    float f = 0;
    if (lai > 0) {
        const float fr = std::clamp(c.FRSHAD, 1e-06f, 1.0f);
        f = fr * -std::expm1(-std::max(c.KD, 0.0f) * lai / fr);
    }
    const float wSun = 0.7f * c.LAISL, wShd = 0.3f * c.LAISH;
    const float sun = wSun + wShd > 0 ? wSun / (wSun + wShd) : 0.0f;
    const Vec3 share{sun * f, (1.0f - sun) * f, 1.0f - f};
    LwHour h;
    for (size_t i = 0; i < 3; ++i) h.weight[i] = share[i] * kEmissivity * kStefan;
    h.skyT4 = sky * tk * tk * tk * tk;
    return h;
}

Vec3 longwave(const Vec3& TSRC, const LwHour& h) {
    Vec3 lw{};
    for (size_t i = 0; i < 3; ++i) {
        const float ts = TSRC[i] + 273.0f;
        lw[i] = h.weight[i] * (ts * ts * ts * ts - h.skyT4);
    }
    return lw;
}

Vec3 EBLW(const Vec3& TSRC, const AirHour& air, float CLOUDS, const EbCanopy& c) {
    return longwave(TSRC, longwaveHour(air, CLOUDS, c));
}

EbHourAir ebHourAir(float TAIR, float RHUM, float CLOUDS, const EbCanopy& c) {
    EbHourAir h;
    h.air = airHour(TAIR, std::clamp(RHUM, 0.0f, 100.0f));
    h.lw = longwaveHour(h.air, CLOUDS, c);
    return h;
}

// With x the source temperatures less the air temperature, the sensible
// heat is H = rho cp Rh^-1 x and the latent heat, with each source's
// saturation vapour pressure linearised as es(Ta) + Delta x,
// LE = (rho cp/gamma) Rv^-1 (Delta x + D).  The soil also conducts
// G = (Ts - T1) k1/(z1/2) to its first node.  Rn = H + LE (+ G for the soil)
// for each source gives
//   (A_h + A_v + k1/(z1/2) e3 e3') x = Rn - v + (T1 - Ta) k1/(z1/2) e3.
bool EBSOLV(const Resist& r, const AirHour& air, const Vec3& RN, const EbSoilNode& soil,
            EbSolution& OUT) {
    Mat3 rvInv{}, rhInv{};
    if (!GAUSSJ(r.RV, rvInv, 3) || !GAUSSJ(r.RH, rhInv, 3)) return false;
    Mat3 ah{}, av{}, a{};
    MATSCL(air.RHOCP, rhInv, ah, '*');
    MATSCL(air.RHOCPDG, rvInv, av, '*');
    MATADD(ah, av, a, '+');
    const float ks = soil.Z1HALF > 0 ? soil.K1 / soil.Z1HALF : 0.0f;
    a[8] += ks;
    Mat3 b{};
    if (!GAUSSJ(a, b, 3)) return false;
    const Vec3 deficit{air.VPD, air.VPD, air.VPD};
    Vec3 v{};
    Mat3 rvScaled{};
    MATSCL(air.RHOCPG, rvInv, rvScaled, '*');
    MATMUL(rvScaled, deficit, v);
    Vec3 rhs = v;
    rhs[2] -= (soil.T1 - air.TA) * ks;
    Vec3 bRn{}, bV{};
    MATMUL(b, RN, bRn);
    MATMUL(b, rhs, bV);
    const Vec3 x{bRn[0] - bV[0], bRn[1] - bV[1], bRn[2] - bV[2]};
    EbSolution s;
    for (size_t i = 0; i < 3; ++i) s.T[i] = air.TA + x[i];
    MATMUL(ah, x, s.H);
    // The latent heat takes the vapour term itself: the soil conduction
    // folded into the right-hand side belongs to G, not to the evaporation.
    Vec3 avx{};
    MATMUL(av, x, avx);
    for (size_t i = 0; i < 3; ++i) s.LE[i] = avx[i] + v[i];
    const Vec3 ones{1, 1, 1};
    const float hTot = MATMUL(ones, s.H);
    const float leTot = MATMUL(ones, s.LE);
    const float ra = r.RH[1];
    s.TCAN = air.TA + hTot * ra / air.RHOCP;
    s.ECAN = air.EA + leTot * ra / air.RHOCPG;
    s.G = (s.T[2] - soil.T1) * ks;
    if (!finite(s.T) || !finite(s.H) || !finite(s.LE) || !finite(s.TCAN) || !finite(s.ECAN) ||
        !finite(s.G)) {
        return false;
    }
    OUT = s;
    return true;
}

bool EBHOUR(const EbHourIn& in, EbHourOut& OUT) {
    EbHourOut o;
    const EbHourAir hourAir = in.air ? *in.air : ebHourAir(in.TAIR, in.RHUM, in.CLOUDS, in.canopy);
    const AirHour& air = hourAir.air;
    const EbHourBase base =
        in.base ? *in.base : ebHourBase(in.canopy, in.WIND, in.REFHT, in.DRYPCT);
    const Aero aero = AERRES(base, in.TCAN, in.TAIR);
    o.res = resistances(aero, in.canopy, in.GSUN, in.GSHD, base.RSURF);
    const Vec3 lw = longwave(in.TSRC, hourAir.lw);
    for (size_t i = 0; i < 3; ++i) o.RN[i] = in.RABS[i] - lw[i];
    if (!finite(o.RN)) return false;
    if (!EBSOLV(o.res, air, o.RN, in.soil, o.sol)) return false;
    const bool leaves = in.canopy.LAISL + in.canopy.LAISH > 0;
    o.TRANS = leaves ? (o.sol.LE[0] + o.sol.LE[1]) * 3600.0f / air.LAMBDA : 0.0f;
    o.SOILEV = o.sol.LE[2] * 3600.0f / air.LAMBDA;
    if (!finite(o.TRANS) || !finite(o.SOILEV)) return false;
    OUT = o;
    return true;
}

int32_t SOILND(const simframe::SOILPR& sp, simframe::LayerArray& THK) {
    THK.fill(0);
    if (sp.NLAYR <= 1) {
        THK[0] = 20.0f;
        return 1;
    }
    THK[0] = THK[1] = 10.0f;
    size_t n = 2;
    float bottom = 20.0f;
    const auto nl = static_cast<size_t>(std::min(sp.NLAYR, simframe::kMaxLayers));
    for (size_t l = 0; l < nl && n < static_cast<size_t>(simframe::kMaxLayers); ++l) {
        // A sliver of less than 1 cm joins the layer below it.
        if (sp.LAYBOT[l] < bottom + 1.0f) continue;
        THK[n++] = sp.LAYBOT[l] - bottom;
        bottom = sp.LAYBOT[l];
    }
    return static_cast<int32_t>(n);
}

// De Vries: the conductivity is the mean of the conductivities of water,
// solids and air weighted by their volume fractions and, for the phases
// dispersed in the continuous one (water, or air in dry soil), by the
// ratio of the mean temperature gradient in a grain to that of the medium,
//   F = (2/(1 + (k/kc - 1) g) + 1/(1 + (k/kc - 1)(1 - 2g)))/3, g = 1/7.
// A soil with less than 0.05 water counts as dry.
void SOILHT(float THETA, float BD, float& CAP, float& COND) {
    const float theta = std::clamp(THETA, 0.0f, 1.0f);
    const float solid = std::clamp((BD > 0 ? BD : 1.2f) / kParticleDensity, 0.0f, 1.0f - theta);
    const float air = std::max(0.0f, 1.0f - solid - theta);
    CAP = solid * kSolidsHeatCap + theta * kWaterHeatCap;
    const auto weight = [](float k, float kc) {
        const float r = k / kc - 1.0f;
        return (2.0f / (1.0f + r / 7.0f) + 1.0f / (1.0f + r * (1.0f - 2.0f / 7.0f))) / 3.0f;
    };
    if (theta >= 0.05f) {
        const float fs = weight(kSolidsCond, kWaterCond), fa = weight(kAirCond, kWaterCond);
        COND = (theta * kWaterCond + fs * solid * kSolidsCond + fa * air * kAirCond) /
               (theta + fs * solid + fa * air);
    } else {
        const float fs = weight(kSolidsCond, kAirCond), fw = weight(kWaterCond, kAirCond);
        COND = (air * kAirCond + fs * solid * kSolidsCond + fw * theta * kWaterCond) /
               (air + fs * solid + fw * theta);
    }
}

EbSoilNode EbSoilDay::node() const {
    EbSoilNode n;
    n.K1 = COND[0];
    n.Z1HALF = 0.5f * THK[0] / 100.0f;
    n.T1 = TEMP[0];
    return n;
}

void startSoilHeat(const simframe::SOILPR& sp, const simframe::LayerArray& TSOIL, int32_t& NHEAT,
                   simframe::LayerArray& THK, simframe::LayerArray& TEMP) {
    NHEAT = SOILND(sp, THK);
    const simframe::LayerArray z = nodeDepths(NHEAT, THK);
    TEMP.fill(0);
    for (size_t i = 0; i < static_cast<size_t>(NHEAT); ++i) TEMP[i] = atDepth(sp, TSOIL, z[i]);
}

EbSoilDay EBSOIL(const simframe::SOILPR& sp, int32_t NHEAT, const simframe::LayerArray& THK,
                 const simframe::LayerArray& TEMP, float TOTUPT) {
    EbSoilDay d;
    d.N = std::clamp(NHEAT, 0, simframe::kMaxLayers);
    d.THK = THK;
    d.TEMP = TEMP;
    const simframe::LayerArray z = nodeDepths(d.N, THK);
    for (size_t i = 0; i < static_cast<size_t>(d.N); ++i) {
        SOILHT(atDepth(sp, sp.SW, z[i]), atDepth(sp, sp.SBDM, z[i]), d.CAP[i], d.COND[i]);
    }
    if (d.N > 0 && sp.NLAYR > 0) {
        // The surface heat layer's water above its air-dry limit (EVFLOR x
        // LL), and that water at the drained upper and the lower limit;
        // the dryness percent is the same as from the whole water contents.
        const float theta = atDepth(sp, sp.SW, z[0]);
        const float ll = atDepth(sp, sp.LL, z[0]);
        const float dul = atDepth(sp, sp.DUL, z[0]);
        const float floor = sp.EVFLOR * ll;
        const float mm = THK[0] * 10.0f;
        d.WE = std::max(0.0f, theta - floor) * mm;
        d.WU = std::max(0.0f, dul - floor) * mm;
        d.WL = std::max(0.0f, ll - floor) * mm;
        // The water balance takes the day's soil evaporation out of its top
        // layer, so the day never evaporates more than that layer holds
        // above its own air-dry limit.
        const float top = std::max(0.0f, sp.SW[0] - sp.EVFLOR * sp.LL[0]) * sp.LAYTHK[0] * 10.0f;
        d.WEDAY = std::min(d.WE, top);
        d.DRYPCT = dryness(d.WE, d.WU, d.WL);
    }
    d.SUPPLY = std::max(0.0f, TOTUPT) * 10.0f * 8.0f / 24.0f;
    return d;
}

// The explicit step of the hour is split into as many equal steps as keep
// every layer's update stable (no layer exchanging more than its own heat
// excess in one step).
void HRSOIL(EbSoilDay& d, float TS, float SOILEV) {
    const auto n = static_cast<size_t>(d.N);
    if (n > 0 && finite(TS)) {
        simframe::LayerArray cond{};  // conductance into each layer from above, W m-2 K-1
        cond[0] = d.COND[0] / (0.5f * d.THK[0] / 100.0f);
        for (size_t i = 1; i < n; ++i) {
            cond[i] =
                0.5f * (d.COND[i - 1] + d.COND[i]) / (0.5f * (d.THK[i - 1] + d.THK[i]) / 100.0f);
        }
        float worst = 0;
        for (size_t i = 0; i < n; ++i) {
            const float below = i + 1 < n ? cond[i + 1] : 0.0f;
            worst = std::max(worst, 3600.0f * (cond[i] + below) / (d.CAP[i] * d.THK[i] / 100.0f));
        }
        const int32_t steps =
            finite(worst) ? std::clamp(static_cast<int32_t>(std::ceil(worst)), 1, 3600) : 1;
        const float dt = 3600.0f / static_cast<float>(steps);
        simframe::LayerArray flux{};
        for (int32_t k = 0; k < steps; ++k) {
            flux[0] = cond[0] * (TS - d.TEMP[0]);
            for (size_t i = 1; i < n; ++i) flux[i] = cond[i] * (d.TEMP[i - 1] - d.TEMP[i]);
            for (size_t i = 0; i < n; ++i) {
                const float out = i + 1 < n ? flux[i + 1] : 0.0f;
                const float heat = d.TEMP[i] * d.CAP[i] * d.THK[i] / 100.0f + dt * (flux[i] - out);
                d.TEMP[i] = heat / (d.CAP[i] * d.THK[i] / 100.0f);
            }
        }
    }
    for (size_t i = 0; i < n; ++i) d.TSUM[i] += d.TEMP[i];
    d.WE = std::max(d.WE - std::max(SOILEV, 0.0f), 0.0f);
    d.DRYPCT = dryness(d.WE, d.WU, d.WL);
}

}  // namespace legume
