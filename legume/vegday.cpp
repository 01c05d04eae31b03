#include "legume/vegday.hpp"

namespace legume {

// Not written yet: this routine changes nothing, so leaves, stems and roots
// do not grow.
void VEGDAY(const simframe::SimState& /*s*/, PLSTAT& /*p*/) {}

}  // namespace legume
