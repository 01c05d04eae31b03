#include "simframe/weather.hpp"

namespace simframe {

void WEATHR(fortio::Units& /*units*/, SimState& /*state*/, int32_t /*season*/, int32_t /*doy*/) {
    // The weather routines are not written yet: the day keeps no weather.
}

}  // namespace simframe
