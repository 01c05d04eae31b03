#include "legume/photo.hpp"

namespace legume {

// The canopy models are not written yet: GPHOT stays as it is.  The canopy
// temperatures are the air's when the leaf energy balance is not run.
void PGDAY(simframe::SimState& s, LegumeState& lp) {
    PLSTAT& p = lp.plant;
    if (s.names.EVAPO != 'Z') {
        p.TCDAY = s.weather.TDAY;
        p.TCMEAN = s.weather.TMEAN;
        p.TCANHR = s.weather.TMPHR;
    }
}

}  // namespace legume
