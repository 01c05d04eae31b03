/*
 * Books one day's growth and losses of a legume crop into its running state of mass, carbohydrate
 * reserve, nitrogen and leaf area. GROW first forms the net change of each organ, adds these to
 * the masses and tests whether the plant is dead; a living plant then goes on to reserves,
 * nitrogen, leaf area and plant population. FRZDAM sets the frozen leaf mass that GROW subtracts,
 * so it has to run first to count on the same day. The order inside GROW matters, because losses
 * are valued at the concentrations and leaf area ratio held from before the day, and these are
 * recomputed further down from the new totals.
 */
#include "legume/grow.hpp"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

#include "simframe/core/errstp.hpp"

namespace legume {
namespace {

constexpr float kCO2ToCH2O = 0.6818182f;  // 30/44

// The share of an organ that survives the day's losses, never negative.
float surviving(float lost, float mass) {
    // The mass must be above zero, which the callers test first. Losing 30 of 120 gives 0.75;
    // losing 150 of 120 is capped at a loss of 1 and gives 0.
    return 1.0f - std::min(1.0f, lost / mass);
}

// Writes a message to the screen and, when the overview is on, to the
// overview file.
void tell(fortio::Units& units, const simframe::SimState& s, const std::string& line) {
    std::cout << line << '\n';
    if (s.names.OVVEW == 'Y' && units.isOpen(simframe::OUTUNT::OVERVW)) {
        units.writeLine(simframe::OUTUNT::OVERVW, line);
    }
}

// Takes two integers, so a format with one placeholder gets a dummy second value, which snprintf
// ignores. Text beyond 159 characters is cut off.
std::string format(const char* f, int32_t a, int32_t b) {
    char buf[160];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

}  // namespace

void FRZDAM(fortio::Units& units, simframe::SimState& s, PLSTAT& p) {
    simframe::RUNDAT& r = s.run;
    // The frozen mass is what nitrogen mining and senescence leave of the leaf, so that GROW does
    // not subtract the same tissue twice. With LEAFMS 100, NMLEAF 0.8 and SNLEAF 5, mining takes
    // 0.8 / 0.16 = 5 and 90 freezes.
    p.FRZLF = std::max(0.0f, p.LEAFMS - p.NMLEAF / 0.16f - p.SNLEAF);
    // A negative HMTDAT means that no maturity date is set yet; a date already there is kept.
    if (s.weather.TMIN < p.TFRZPL && r.HMTDAT < 0) {
        r.HMTDAS = r.DAS;
        r.HMTDAT = r.CURDAT;
    }
    tell(units, s, "");
    char buf[120];
    std::snprintf(buf, sizeof buf, "          Freeze occurred at %3d days after planting",
                  static_cast<int>(r.DAP));
    tell(units, s, buf);
    // The remainder drops the leading digits of the date: 2024150 prints as 24150.
    std::snprintf(buf, sizeof buf, "          (DAY : %6d )", static_cast<int>(r.CURDAT % 100000));
    tell(units, s, buf);
}

void GROW(fortio::Units& units, simframe::SimState& s, LegumeState& lp) {
    simframe::RUNDAT& r = s.run;
    const simframe::FNAMES& fn = s.names;
    PLSTAT& p = lp.plant;
    PESTDM& d = lp.pest;

    p.GRTOT = p.GRLEAF + p.GRSTEM + p.GRROOT + p.GRSHEL + p.GRSEED + p.GRNOD;

    // Growth respiration.
    const auto cost = [&p](float MIN, float LIP, float LIG, float OA, float CAR) {
        // Respiration per unit of new tissue: each composition fraction times its own cost, summed
        // and converted from CO2 to CH2O.
        return (MIN * p.CMIN + LIP * 1.72f + LIG * 0.659f + OA * (-0.011f) + CAR * 0.17f) *
               kCO2ToCH2O;
    };
    const float AGRLF = cost(p.MINLF, p.LIPLF, p.LIGLF, p.OALF, p.CARLF);
    const float AGRSTM = cost(p.MINST, p.LIPST, p.LIGST, p.OAST, p.CARST);
    const float AGRRT = cost(p.MINRT, p.LIPRT, p.LIGRT, p.OART, p.CARRT);
    const float AGRNOD = cost(p.MINND, p.LIPND, p.LIGND, p.OAND, p.CARND);
    // Shell and seed are written out because their mineral term has the fixed factor 0.073 where
    // the lambda uses CMIN.
    const float AGRSH = (p.LIPSH * 1.72f + p.LIGSH * 0.659f + p.OASH * (-0.011f) +
                         p.MINSH * 0.073f + p.CARSH * 0.17f) *
                        kCO2ToCH2O;
    // SDCFAC lowers the cost of seed lipid and carbohydrate alone; the other fractions are charged
    // in full.
    const float AGRSD = ((p.LIPSD * 1.72f + p.CARSD * 0.17f) * (1.0f - p.SDCFAC) +
                         p.MINSD * 0.073f + p.LIGSD * 0.659f + p.OASD * (-0.011f)) *
                        kCO2ToCH2O;
    // Dividing nitrogen by 0.16 turns it into protein, so 1.6 of nitrogen counts as 10 of protein.
    p.GRRESP =
        ((p.NUPNO3 / 0.16f) * 1.798f + (p.NUPNH4 / 0.16f) * 0.462f + (p.NFIXD / 0.16f) * 1.798f) *
            kCO2ToCH2O +
        p.GRLEAF * AGRLF + p.GRSTEM * AGRSTM + p.GRROOT * AGRRT + p.GRNOD * AGRNOD +
        p.GRSHEL * AGRSH + p.GRSEED * AGRSD;

    // Net changes of the organs.  The refilled nitrogen is kept whole: the
    // day's budget paid for all of it, so none of it may vanish with the
    // tissue lost today (lost tissue leaves at the concentration it had).
    const float lfLost = p.FRZLF + p.SNLEAF + d.PDLEAF;
    const float lfShare = p.LEAFMS > 0 ? surviving(lfLost, p.LEAFMS) : 0.0f;
    p.NETLF = p.GRLEAF - p.NMLEAF / 0.16f - p.FRZLF - p.SNLEAF - d.PDLEAF - p.CMLEAF;
    // With LEAFMS 100, a loss of 20 and CRLEAF 5, the share is 0.8 and 4 of the carbohydrate
    // arrives, while NRLEAF 0.16 adds its full 1 of mass.
    if (p.LEAFMS > 0) p.NETLF += p.NRLEAF / 0.16f + lfShare * p.CRLEAF;
    const float stLost = d.PDSTEM + p.SNSTEM;
    const float stShare = p.STEMMS > 0 ? surviving(stLost, p.STEMMS) : 0.0f;
    p.NETST = p.GRSTEM - p.NMSTEM / 0.16f - d.PDSTEM - p.SNSTEM - p.CMSTEM;
    if (p.STEMMS > 0) p.NETST += p.NRSTEM / 0.16f + stShare * p.CRSTEM;
    p.NETRT = p.GRROOT - p.NMROOT / 0.16f - d.PDROOT - p.SNROOT - p.CMROOT;
    if (p.ROOTMS > 0) p.NETRT += p.NRROOT / 0.16f;
    // The cap is written back to PDSHEL, so the reserve, nitrogen and loss sums below use the same
    // limited amount.
    p.PDSHEL = std::min(p.PDSHEL, p.SHELMS);
    p.NETSH = p.GRSHEL - p.NMSHEL / 0.16f - p.PDSHEL - p.ABSHEL - p.CMSHEL;
    p.PDSEED = std::min(p.PDSEED, p.SEEDMS);
    p.NETSD = p.GRSEED - p.PDSEED;
    p.SEEDOM += p.SDOILF * p.NETSD;
    p.SEEDCM += p.SDCARF * p.NETSD;
    p.NETND = p.GRNOD - p.NODLS1 - p.SNNOD;
    p.NETPD = p.NETSH + p.NETSD;
    // Nodules are left out of this total; NETND goes to NODMS alone.
    p.NETTOT = p.NETLF + p.NETST + p.NETRT + p.NETPD;

    if (p.GRTOT > 0) {
        if (p.REPMOD == "PD") {
            // A running mean that gives today's share a weight of 0.17. An old value of 0.5 and a
            // share of 1.0 today give 0.17 + 0.415 = 0.585. Days without growth skip it, which
            // also avoids dividing by zero.
            p.REPFR = 0.17f * (p.GRSEED + p.GRSHEL) / p.GRTOT + 0.83f * p.REPFR;
        } else if (p.REPMOD == "SD") {
            p.REPFR = 0.17f * p.GRSEED / p.GRTOT + 0.83f * p.REPFR;
        } else {
            simframe::ERRSTP("GROW", 1, "", 0);
        }
    }

    p.PLNTMS += p.NETTOT;
    p.TOPSMS += p.NETST + p.NETLF + p.NETPD;
    p.LEAFMS += p.NETLF;
    p.STEMMS += p.NETST;
    p.SEEDMS += p.NETSD;
    p.SHELMS += p.NETSH;
    p.ROOTMS += p.NETRT;
    p.PODMS += p.NETPD;
    p.NODMS += p.NETND;
    p.GRWSUM += p.GRTOT;
    p.LFGSUM += p.GRLEAF;
    if (r.CURDAT == r.FLWDAT) p.TOPSFL = p.TOPSMS;
    if (r.CURDAT == r.HMTDAT) p.SEEDMT = p.SEEDMS;
    // Seed counts here up to the mass of the shells at most: PLNTMS 500, SEEDMS 200 and SHELMS 80
    // give 380.
    p.MRMASS = p.PLNTMS - p.SEEDMS + std::min(p.SEEDMS, p.SHELMS);

    // With these two harvest options, missing roots or leaves do not count as death; tops and
    // stems are still needed.
    const bool rootsOptional = fn.HARVS == 'R' || fn.HARVS == 'D';
    const bool dead = p.TOPSMS < 0.00001f || p.STEMMS < 0.00001f ||
                      (!rootsOptional && (p.ROOTMS < 0.00001f || p.LEAFMS < 0.00001f));
    if (dead) {
        for (float* m : {&p.PLNTMS, &p.TOPSMS, &p.LEAFMS, &p.STEMMS, &p.SEEDMS, &p.SHELMS,
                         &p.ROOTMS, &p.PODMS, &p.NODMS}) {
            *m = std::max(0.0f, *m);
        }
        if (r.HMTDAT < 0) {
            r.HMTDAS = r.DAS;
            r.HMTDAT = r.CURDAT;
        }
        // The seed the crop had when it was killed is its harvest.
        p.SEEDMT = p.SEEDMS;
        if (fn.HARVS == 'M') {
            tell(units, s, "");
            tell(units, s,
                 format("          PLANT DIED DUE TO EXTREME STRESS AT %3d DAYS AFTER PLANTING",
                        r.DAP, 0));
            char buf[120];
            std::snprintf(buf, sizeof buf,
                          "          ( DAY : %6d; TURFAC : %5.2f; AGEFAC : %5.2f  )",
                          static_cast<int>(r.CURDAT % 100000), static_cast<double>(p.TURFAC),
                          static_cast<double>(p.AGEFAC));
            tell(units, s, buf);
            tell(units, s, "");
        }
        // Leaving here keeps reserves, nitrogen, leaf area and population as they were before the
        // day.
        return;
    }

    // Carbohydrate reserves.
    p.RSVLF = p.RSFLF * p.GRLEAF - (p.FRZLF + p.SNLFWS + d.PDLEAF) * p.LEAFCC - p.CMLEAF;
    if (p.LEAFMS > 0) p.RSVLF += lfShare * p.CRLEAF;
    p.RSVST = p.RSFST * p.NETST - p.STEMCC * p.SNSTWS - p.CMSTEM;
    if (p.STEMMS > 0) p.RSVST += stShare * p.CRSTEM;
    p.RSVRT = p.RSFRT * p.NETRT - p.ROOTCC * p.SNROOT - p.CMROOT;
    p.RSVSH = p.RSFSH * p.NETSH - (p.ABSHEL + p.SHFULD + p.PDSHEL) * p.SHELCC - p.CMSHEL;
    for (auto [cr, add] : {std::pair{&p.LEAFCR, p.RSVLF}, std::pair{&p.STEMCR, p.RSVST},
                           std::pair{&p.ROOTCR, p.RSVRT}, std::pair{&p.SHELCR, p.RSVSH}}) {
        *cr += add;
        // Written as a negated test so that NaN, for which each comparison is false, is also reset
        // to zero along with negative and tiny values.
        if (!(*cr > 1e-30f)) *cr = 0;
    }
    p.LEAFCC = p.LEAFMS > 0.0001f ? p.LEAFCR / p.LEAFMS : 0.0f;
    p.STEMCC = p.STEMMS > 0.0001f ? p.STEMCR / p.STEMMS : 0.0f;
    p.ROOTCC = p.ROOTMS > 0.0001f ? p.ROOTCR / p.ROOTMS : 0.0f;
    p.SHELCC = p.SHELMS > 0.0001f ? p.SHELCR / p.SHELMS : 0.0f;

    // Nitrogen.  Refilled nitrogen is added whole (see above).
    const float lfLossA = (p.FRZLF + p.SNLFWS + d.PDLEAF) * p.LEAFNP / 100.0f;
    // Senesced leaf beyond SNLFWS leaves at the lower bound PROLFF, not at the current LEAFNP.
    // With SNLEAF 10, SNLFWS 4 and PROLFF 0.1, this part is 6 x 0.1 x 0.16 = 0.096.
    const float lfLossB = (p.SNLEAF - p.SNLFWS) * p.PROLFF * 0.16f;
    const float stLossA = (d.PDSTEM + p.SNSTWS) * p.STEMNP / 100.0f;
    const float stLossB = (p.SNSTEM - p.SNSTWS) * p.PROSTF * 0.16f;
    const float rtLoss = (d.PDROOT + p.SNROOT) * p.ROOTNP / 100.0f;
    const float shLoss = (p.ABSHEL + p.PDSHEL) * p.SHELNP / 100.0f;
    const float sdLoss = p.PDSEED * p.SEEDNP / 100.0f;
    float NLFDOT = p.NGLEAF - lfLossA - lfLossB - p.NMLEAF;
    if (p.LEAFMS > 0) NLFDOT += p.NRLEAF;
    float NSTDOT = p.NGSTEM - stLossA - stLossB - p.NMSTEM;
    if (p.STEMMS > 0) NSTDOT += p.NRSTEM;
    float NRTDOT = p.NGROOT - rtLoss - p.NMROOT;
    if (p.ROOTMS > 0) NRTDOT += p.NRROOT;
    const float NSHDOT = p.NGSHEL - shLoss - p.NMSHEL;
    const float NSDDOT = p.NGSEED - sdLoss;

    // Nodule nitrogen is derived from the new nodule mass, while the other organs add up daily
    // changes.
    p.NODN = p.NODMS * p.PRONOD * 0.16f;
    p.LEAFN += NLFDOT;
    p.STEMN += NSTDOT;
    p.ROOTN += NRTDOT;
    p.SHELN += NSHDOT;
    p.SEEDN += NSDDOT;
    p.PLANTN = p.NODN + p.LEAFN + p.STEMN + p.ROOTN + p.SHELN + p.SEEDN;
    p.TOPSN = p.LEAFN + p.STEMN + p.SHELN + p.SEEDN;
    if (r.CURDAT == r.FLWDAT) p.TOPNFL = p.TOPSN;

    p.NADLF += p.NGLEAF - p.NMLEAF + p.NRLEAF;
    p.NADST += p.NGSTEM - p.NMSTEM + p.NRSTEM;
    p.NADRT += p.NGROOT - p.NMROOT + p.NRROOT;
    p.NADSH += p.NGSHEL - p.NMSHEL;
    p.NADSD += p.NGSEED;
    if (fn.NITRO == 'Y' && fn.SYMBI == 'Y') {
        p.GRNSUM += p.GRNOD;
        p.NFXBAL += p.GRNOD * p.PRONOD * 0.16f + p.NFIXD - p.NODLS1;
        p.NODNGR = p.GRNSUM * p.PRONOD * 0.16f;
    } else {
        // Unlimited fixation still supplied nitrogen: count it.
        p.NFXBAL += p.NFIXD;
    }
    p.NLSLF += lfLossA + lfLossB;
    p.NLSST += stLossA + stLossB;
    p.NLSRT += rtLoss;
    p.NLSSH += shLoss;
    p.NLSSD += sdLoss;
    p.NLSND += p.SNNOD * p.PRONOD * 0.16f;
    p.MLSLF += p.FRZLF + p.SNLEAF + d.PDLEAF;
    p.MLSST += d.PDSTEM + p.SNSTEM;
    p.MLSRT += d.PDROOT + p.SNROOT;
    p.MLSSH += p.ABSHEL + p.PDSHEL;
    p.MLSSD += p.PDSEED;
    p.MLSND += p.SNNOD;
    p.MLSTOP = p.MLSLF + p.MLSST + p.MLSSH + p.MLSSD;
    p.NMSUM += p.NMTOT;
    p.NUPSUM += p.NUPTOT;
    p.NODNT = p.NODN + p.NLSND;

    // The percentages are renewed only now, since the losses above needed the old ones. Leaf
    // nitrogen that reaches or exceeds the leaf mass gives zero.
    p.LEAFNP = p.LEAFMS > 0 && p.LEAFMS > p.LEAFN ? 100.0f * p.LEAFN / p.LEAFMS : 0.0f;
    p.STEMNP = p.STEMMS > 0 ? 100.0f * p.STEMN / p.STEMMS : 0.0f;
    p.ROOTNP = p.ROOTMS > 0 ? 100.0f * p.ROOTN / p.ROOTMS : 0.0f;
    p.SHELNP = p.SHELMS > 0 ? 100.0f * p.SHELN / p.SHELMS : 0.0f;
    if (p.SEEDMS > 0) {
        p.SEEDNP = 100.0f * p.SEEDN / p.SEEDMS;
        p.SEEDOP = 100.0f * p.SEEDOM / p.SEEDMS;
        p.SEEDCP = 100.0f * p.SEEDCM / p.SEEDMS;
    } else {
        p.SEEDNP = p.SEEDOP = p.SEEDCP = 0;
    }
    const float leafRF = p.LEAFMS - p.LEAFCR;
    p.LEAFNR = leafRF > 0 ? 100.0f * p.LEAFN / leafRF : p.LEAFNX;
    // Nitrogen above the PROLFF floor of the reserve-free leaf can be mined. LEAFMS 110, LEAFCR
    // 10, PROLFF 0.1 and LEAFN 4 leave 4 - 1.6 = 2.4.
    p.NMOBLF = leafRF > 0 ? std::max(p.LEAFN - leafRF * p.PROLFF * 0.16f, 0.0f) : 0.0f;
    const float stemRF = p.STEMMS - p.STEMCR;
    p.NMOBST = stemRF > 0 ? std::max(p.STEMN - stemRF * p.PROSTF * 0.16f, 0.0f) : 0.0f;
    p.NMOBRT = p.ROOTMS > 0 ? std::max(p.ROOTN - p.PRORTF * p.ROOTMS * 0.16f, 0.0f) : 0.0f;
    p.NMOBSH = p.SHELMS > 0 ? std::max(p.SHELN - p.PROSHF * p.SHELMS * 0.16f, 0.0f) : 0.0f;

    // Leaf area.
    float NETLA = p.GRLEAF * p.SLANEW - (p.NMLEAF / 0.16f + p.FRZLF + p.SNLEAF + d.PDLEAF) * p.SLA;
    if (p.LEAFMS > 0) NETLA += lfShare * (p.NRLEAF / 0.16f) * p.SLA;
    p.LFAREA = std::max(0.0f, p.LFAREA + NETLA);
    p.LAI = p.LFAREA / 10000.0f;
    // A specific leaf area beyond reason keeps the last sound value.
    if (p.LFAREA > 0.00001f && p.LEAFMS > 0) {
        const float sla = p.LFAREA / p.LEAFMS;
        if (sla <= 999.0f) p.SLA = sla;
        if (leafRF > 0) {
            const float slarf = p.LFAREA / leafRF;
            if (slarf <= 999.0f) p.SLARF = slarf;
        }
    }
    p.LAIMAX = std::max(p.LAI, p.LAIMAX);

    p.LADMG = 0;
    if (d.PDLFP > 0) p.LADMG = d.PDLFP * p.LEAFMS * p.SLA / 100.0f;
    if (d.PDLFA > 0) p.LADMG += d.PDLFA;
    // Twice the damaged area is taken off: LFAREA 20000 with LADMG 500 leaves 19000. The floor
    // keeps heavy damage from giving a negative area.
    p.GRNLA = std::max(0.0f, p.LFAREA - 2.0f * p.LADMG);
    p.LADMGP = p.LFAREA > 0 ? 100.0f * p.LADMG / p.LFAREA : 0.0f;
    p.GRNLAI = p.GRNLA / 10000.0f;

    p.SEEDNO -= p.DSDNO;

    if (d.PLKILL > 0) {
        p.PLTPOP = std::max(0.0f, p.PLTPOP - d.PLKILL);
        if (p.ROWSPC * p.PLTPOP > 0) p.PLTSPC = 1.0f / (p.ROWSPC * p.PLTPOP);
    }
    if (d.PLKLP > 0) {
        // The percentage applies to the plants left by the absolute kill: 30 less 5 is 25, and 20
        // percent of that leaves 20. When no plants are left, PLTSPC keeps its last value, as its
        // formula would divide by zero.
        p.PLTPOP = std::max(0.0f, p.PLTPOP - d.PLKLP * p.PLTPOP / 100.0f);
        if (p.ROWSPC * p.PLTPOP > 0) p.PLTSPC = 1.0f / (p.ROWSPC * p.PLTPOP);
    }
}

}  // namespace legume
