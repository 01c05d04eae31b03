/*
 * Hands the legume model's plant values to the shared framework by assigning them field by field
 * under the same names. A field added to PlantSeason needs its own line here, or it keeps only its
 * default.
 */
#include "simframe/grelmod/plantseason.hpp"

namespace grelmod {

simframe::PlantSeason plantSeason(const legume::LegumeState& plant) {
    const legume::PLSTAT& p = plant.plant;
    simframe::PlantSeason v;
    v.SEEDMS = p.SEEDMS;
    v.PODMS = p.PODMS;
    v.TOPSMS = p.TOPSMS;
    v.STEMMS = p.STEMMS;
    v.TOPSFL = p.TOPSFL;
    v.SEEDMT = p.SEEDMT;
    v.SEEDNO = p.SEEDNO;
    v.PODNO = p.PODNO;
    v.LAI = p.LAI;
    v.LAIMAX = p.LAIMAX;
    v.NODNUM = p.NODNUM;
    v.SEEDN = p.SEEDN;
    v.TOPSN = p.TOPSN;
    v.STEMN = p.STEMN;
    v.SEEDNP = p.SEEDNP;
    v.SEEDOP = p.SEEDOP;
    v.SDMPLT = p.SDMPLT;
    v.NFXBAL = p.NFXBAL;
    v.NUPSUM = p.NUPSUM;
    v.TURFAC = p.TURFAC;
    v.NFACT = p.NFACT;
    return v;
}

}  // namespace grelmod
