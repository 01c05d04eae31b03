#include "simframe/soil/irrig.hpp"

#include <algorithm>
#include <string_view>

#include "simframe/core/errstp.hpp"

namespace simframe {
namespace {

// The automatic decision: the gross amount, written into the schedule after
// the irrigations applied so far; 0 when no irrigation is due.
float automatic(bool refill, int32_t CURDAT, IrrSchedule& schedule, int32_t NIRAPP, int32_t PDATE,
                int32_t HMTDAT, float AWFRAC, float ITHRL, float AWDEF, float IRAMT) {
    if (HMTDAT != -99 && CURDAT >= HMTDAT) return 0.0f;
    if (CURDAT < PDATE) return 0.0f;
    if (AWFRAC > ITHRL / 100.0f) return 0.0f;
    // Refill to the drained upper limit and 5 mm more, or the fixed amount.
    const float Q = refill ? std::max(0.0f, 10.0f * AWDEF + 5.0f) : IRAMT;
    if (NIRAPP >= IrrSchedule::kSize) ERRSTP("IRRDAY", 1, " ", 0);
    const auto at = static_cast<size_t>(NIRAPP);
    schedule.IDATE[at] = CURDAT;
    schedule.IRVAL[at] = Q;
    return Q;
}

}  // namespace

bool irrigates(char IRRIG) {
    return IRRIG != '\0' && std::string_view("AFRDPW").find(IRRIG) != std::string_view::npos;
}

float IRRDAY(char IRRIG, int32_t CURDAT, IrrSchedule& schedule, int32_t& NIRAPP, float IREFF,
             int32_t PDATE, int32_t HMTDAT, float AWFRAC, float ITHRL, float AWDEF, float& IRRCUM,
             float IRAMT, int32_t DAP) {
    const int32_t NIRSCH = std::min(schedule.count, IrrSchedule::kSize);
    float Q = 0.0f;  // gross amount
    switch (IRRIG) {
        case 'R':
        case 'D': {
            // The schedule is in date order: the search ends at the first
            // entry after the day.
            const int32_t key = IRRIG == 'R' ? CURDAT : DAP;
            for (int32_t i = 0; i < NIRSCH; ++i) {
                const auto k = static_cast<size_t>(i);
                if (schedule.IDATE[k] == key) {
                    Q = schedule.IRVAL[k];
                    break;
                }
                if (schedule.IDATE[k] > key) break;
            }
            if (Q <= kLeastIrrigation) return 0.0f;
            break;
        }
        case 'A':
        case 'F':
            Q = automatic(IRRIG == 'A', CURDAT, schedule, NIRAPP, PDATE, HMTDAT, AWFRAC, ITHRL,
                          AWDEF, IRAMT);
            break;
        case 'P':
        case 'W': {
            if (NIRSCH <= 0) return 0.0f;
            for (int32_t i = 0; i < NIRSCH; ++i) {
                const auto k = static_cast<size_t>(i);
                if (schedule.IDATE[k] == CURDAT) {
                    Q = schedule.IRVAL[k];
                    break;
                }
            }
            // Once the last scheduled date has passed, irrigation is
            // automatic.
            if (schedule.IDATE[static_cast<size_t>(NIRSCH - 1)] < CURDAT) {
                Q = automatic(IRRIG == 'P', CURDAT, schedule, NIRAPP, PDATE, HMTDAT, AWFRAC, ITHRL,
                              AWDEF, IRAMT);
            }
            break;
        }
        default:
            return 0.0f;
    }

    // A missing or zero efficiency counts as full efficiency, here and in
    // the season's balance (the water balance sets it to 1 on the first day).
    const float IRRAMT = IREFF > 0.0f ? Q * IREFF : Q;
    if (Q > 0.0f) {
        NIRAPP += 1;
        IRRCUM += Q;
    }
    // A negative amount (a missing value in the schedule or the fixed
    // amount) irrigates nothing.
    return std::max(IRRAMT, 0.0f);
}

}  // namespace simframe
