#include "simframe/core/finite.hpp"

namespace simframe {

// The run controls check the state before every routine of every day, a
// few hundred values each time: one branch-free pass over the exponent
// bits (vectorised; this file is built with -O3).
bool finiteBits(const uint32_t* bits, size_t count) {
    uint32_t infOrNan = 0;
    for (size_t i = 0; i < count; ++i) infOrNan |= static_cast<uint32_t>((bits[i] & 0x7F800000u) == 0x7F800000u);
    return infOrNan == 0;
}

}  // namespace simframe
