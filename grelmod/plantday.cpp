/*
 * Flattens the legume state into one record for a single day, drawing on the plant state and the
 * pest state and filling a nested nitrogen part from the plant state. The run control passes the
 * result to OPDAY once the day's growth and harvest steps are done. Its finite-value guard also
 * builds the record before nearly every routine, so the copy has to stay free of side effects, and
 * a plant value not copied here escapes that daily check.
 */
#include "grelmod/plantday.hpp"

namespace grelmod {

simframe::PlantDay plantDay(const legume::LegumeState& plant, const simframe::SimState& s) {
    // On a fallow field this record goes back just as it is constructed here.
    simframe::PlantDay o;
    // A fallow field has no plant, whatever the legume state holds.
    if (s.ids.CROP == "FA") return o;
    const legume::PLSTAT& p = plant.plant;
    const legume::PESTDM& d = plant.pest;

    o.NODNUM = p.NODNUM;
    o.LAI = p.LAI;
    o.SLA = p.SLA;
    o.CANHGT = p.CANHGT;
    o.CANWID = p.CANWID;
    o.LEAFMS = p.LEAFMS;
    o.STEMMS = p.STEMMS;
    o.ROOTMS = p.ROOTMS;
    o.SEEDMS = p.SEEDMS;
    o.PODMS = p.PODMS;
    o.TOPSMS = p.TOPSMS;
    o.PLNTMS = p.PLNTMS;
    o.NODMS = p.NODMS;
    o.SEEDNO = p.SEEDNO;
    o.PODNO = p.PODNO;
    o.PODDET = p.PODDET;
    o.WFPHOT = p.WFPHOT;
    o.TURFAC = p.TURFAC;
    o.NFACT = p.NFACT;
    o.MLSTOP = p.MLSTOP;
    o.MLSLF = p.MLSLF;
    o.MLSST = p.MLSST;

    o.PCTABS = p.PCTABS;
    o.GPHOT = p.GPHOT;
    o.CHMUSE = p.CHMUSE;
    o.GRTOT = p.GRTOT;
    o.GRRESP = p.GRRESP;
    o.MAINR = p.MAINR;
    o.CRLEAF = p.CRLEAF;
    o.CRSTEM = p.CRSTEM;
    o.LEAFCC = p.LEAFCC;
    o.STEMCC = p.STEMCC;
    o.PGALT = p.PGALT;
    // Both canopy models keep one light-absorption value, the day's.
    o.PCTABN = p.PCTABS;
    o.SLWSUN = p.SLWSUN;
    o.SLWSHD = p.SLWSHD;
    o.LNSUN = p.LNSUN;
    o.LNSHD = p.LNSHD;
    o.LMXSUN = p.LMXSUN;
    o.LMXSHD = p.LMXSHD;
    // The array counts from 0, so index 11 is its twelfth value.
    o.TCAN12 = p.TCANHR[11];
    o.TCMEAN = p.TCMEAN;
    o.SEEDOP = p.SEEDOP;
    o.SEEDCP = p.SEEDCP;

    o.LADMG = p.LADMG;
    o.LADMGP = p.LADMGP;
    o.DLAI = d.DLAI;
    o.PDLEAF = d.PDLEAF;
    o.PDSTEM = d.PDSTEM;
    // The seed and shell values on this line and the next two come from the plant state, unlike
    // their neighbours, which come from the pest state.
    o.PDSEED = p.PDSEED;
    o.DSDNO = p.DSDNO;
    o.PDSHEL = p.PDSHEL;
    o.DSHNO = d.DSHNO;
    o.PDROOT = d.PDROOT;
    o.DRLV = d.DRLV;
    o.DRLF = d.DRLF;
    o.ASMDAY = d.ASMDAY;
    o.PLKLP = d.PLKLP;
    o.CLAI = d.CLAI;
    o.CLFM = d.CLFM;
    o.CSTM = d.CSTM;
    o.CSDM = d.CSDM;
    o.CSDNO = d.CSDNO;
    o.CSHM = d.CSHM;
    o.CSHNO = d.CSHNO;
    o.CRTM = d.CRTM;
    o.CRLV = d.CRLV;
    o.CRLF = d.CRLF;
    o.ASMSUM = d.ASMSUM;
    o.PLKSUM = d.PLKSUM;

    // A reference, so the assignments below land in the returned record.
    simframe::PlantNitrogen& n = o.N;
    n.TOPSN = p.TOPSN;
    n.SEEDN = p.SEEDN;
    n.LEAFN = p.LEAFN;
    n.STEMN = p.STEMN;
    n.SEEDNP = p.SEEDNP;
    // Leaf and stem mass are held twice, here and in the outer record, both from the same source
    // so that they agree.
    n.LEAFMS = p.LEAFMS;
    n.STEMMS = p.STEMMS;
    n.NFXBAL = p.NFXBAL;
    n.NUPSUM = p.NUPSUM;
    n.LEAFNP = p.LEAFNP;
    n.STEMNP = p.STEMNP;
    n.SHELNP = p.SHELNP;
    n.ROOTNP = p.ROOTNP;
    n.NFIXD = p.NFIXD;
    return o;
}

}  // namespace grelmod
