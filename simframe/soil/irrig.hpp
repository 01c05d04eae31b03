// The day's irrigation by the irrigation method of the run.
#pragma once

#include <cstdint>

#include "simframe/modelinput/runstate.hpp"

namespace simframe {

// Whether an irrigation method letter is one that IRRDAY serves.
bool irrigates(char IRRIG);

// Irrigation operations 1 to 5 put water on the field and make the schedule;
// the others (a flood depth, a bund height ...) set conditions only.
constexpr int32_t kLastWaterOperation = 5;
// A scheduled amount of this many mm or less is not applied (nor counted).
constexpr float kLeastIrrigation = 0.01f;

// The irrigation water entering the soil today (mm), by the method IRRIG:
// "R" the schedule by date, "D" by days after planting, "A" automatic refill,
// "F" automatic fixed amount IRAMT, "P" and "W" the schedule and then "A" or
// "F" once its last date has passed.  Automatic irrigation runs from the
// planting date until the harvest maturity date (HMTDAT, -99 until known)
// when yesterday's available-water fraction AWFRAC of the management depth
// is at most ITHRL percent; AWDEF is yesterday's deficit there (cm).  The
// schedule's count is the number of scheduled entries; automatic
// irrigations are written into it after the NIRAPP applied ones.  NIRAPP and
// IRRCUM (the gross amount, before the efficiency IREFF) count what is
// applied.
float IRRDAY(char IRRIG, int32_t CURDAT, IrrSchedule& schedule, int32_t& NIRAPP, float IREFF,
             int32_t PDATE, int32_t HMTDAT, float AWFRAC, float ITHRL, float AWDEF, float& IRRCUM,
             float IRAMT, int32_t DAP);

}  // namespace simframe
