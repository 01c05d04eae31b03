#include "legume/pestdmg.hpp"

namespace legume {

// Not written yet: these routines change nothing, so the crop suffers no
// pest damage.
void PSTLVL(int32_t /*DAP*/, PESTOB& /*obs*/) {}
void PSTRAT(const PESTOB& /*obs*/, const PLSTAT& /*p*/, PESTDM& /*d*/) {}
void PODDMG(const simframe::RUNDAT& /*r*/, PLSTAT& /*p*/, PESTDM& /*d*/) {}
void VEGDMG(float /*netLeaf*/, float /*netStem*/, PLSTAT& /*p*/, PESTDM& /*d*/) {}
void RTDMG(simframe::SimState& /*s*/, const PLSTAT& /*p*/, PESTDM& /*d*/) {}

}  // namespace legume
