/*
 * Runs the framework's water balance for one day and hands its stress factors to the crop. Start
 * values come first, on the start date only, then the daily reset, then the balance itself.
 */
#include "cereal/cwbal.hpp"

#include "simframe/soil/soiln.hpp"
#include "simframe/soil/watbal.hpp"

namespace cereal {

void CWBAL(simframe::SimState& s, CerealState& crop, float cover) {
    using namespace simframe;
    const RUNDAT& r = s.run;
    const FNAMES& fn = s.names;
    WBSTAT& wb = s.water;
    MiAutoIrrig& ai = s.autoMgmt.irrig;

    if (r.CURDAT == r.SDATE) {
        WBINIT(s.soil, ai.IMDEP, ai.IREFF, wb.AWDEF, s.layerWater);
        if (fn.WATER == 'Y') {
            SWRTAB(s.soil.NLAYR, s.soil.LL, s.soil.DUL, s.soil.SAT, s.layerWater.SWRTAB);
        }
    }
    WBRSET(fn.EVAPO, fn.HYDRO, s.soil.NLAYR, wb, s.layerWater);
    // The comparison is strict, so the crop counts as emerged from the day after this date.
    const int32_t emergence = r.STGDAT[8];
    const DayCrop day{.emerged = r.CURDAT > emergence,
                      .GRNLAI = crop.gro.LAI,
                      .cover = cover,
                      .UPTMAX = crop.spe.RWMX,
                      .RTAIR = crop.spe.PORM,
                      .UPTRAT = crop.spe.RWEP,
                      .tallC4 = kCerealTallC4};
    SoluteLayers solutes = soluteLayers(s);
    // A null pointer leaves solute movement out when nitrogen is not simulated.
    const WaterStress stress = waterBalanceDay(s, day, fn.NITRO == 'Y' ? &solutes : nullptr);
    wb.EP = wb.TRANS;

    STGSTR& st = crop.stress;
    st.WSTRS1 = stress.WFTRAN;
    st.WSTRS2 = stress.TURFAC;
    // The sums collect shortfalls: a factor of 0.8 adds 0.2, and STGDYS counts the days for an
    // average.
    st.SUMWS1 += 1.0f - st.WSTRS1;
    st.SUMWS2 += 1.0f - st.WSTRS2;
    ++st.STGDYS;
}

}  // namespace cereal
