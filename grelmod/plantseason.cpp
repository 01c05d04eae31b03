#include "grelmod/plantseason.hpp"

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

simframe::PlantNBalance plantNBalance(const legume::LegumeState& plant) {
    const legume::PLSTAT& p = plant.plant;
    simframe::PlantNBalance v;
    v.NUPSUM = p.NUPSUM;
    v.NFXBAL = p.NFXBAL;
    v.LEAFN = p.LEAFN;
    v.STEMN = p.STEMN;
    v.ROOTN = p.ROOTN;
    v.SHELN = p.SHELN;
    v.SEEDN = p.SEEDN;
    v.NODN = p.NODN;
    v.NADLF = p.NADLF;
    v.NADST = p.NADST;
    v.NADRT = p.NADRT;
    v.NADSH = p.NADSH;
    v.NADSD = p.NADSD;
    v.NODNT = p.NODNT;
    v.NLSLF = p.NLSLF;
    v.NLSST = p.NLSST;
    v.NLSRT = p.NLSRT;
    v.NLSSH = p.NLSSH;
    v.NLSSD = p.NLSSD;
    v.NLSND = p.NLSND;
    // The seed brought the seedling's N, its reserve and the nodules' first
    // N; the plant holds outside its components the N taken up beyond all
    // needs and the reserve never drawn.
    v.seedN = p.WTNTOT + p.NODNIN;
    v.noduleUsed = p.NODNT;
    v.leakage = p.NSURPL + p.SDNRES;
    return v;
}

}  // namespace grelmod
