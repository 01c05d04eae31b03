#include "simframe/core/finite.hpp"

#include <cstring>

namespace simframe {

// The run controls check the state before every routine of every day, a
// few hundred values each time: one branch-free pass over the exponent
// bits (vectorised; this file is built with -O3).
bool finiteFloats(const void* data, size_t count) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint32_t infOrNan = 0;
    #pragma GCC unroll 8
    for (size_t i = 0; i < count; ++i) {
        uint32_t bits;
        std::memcpy(&bits, bytes + i * sizeof bits, sizeof bits);
        infOrNan |= static_cast<uint32_t>((bits & 0x7F800000u) == 0x7F800000u);
    }
    return infOrNan == 0;
}

}  // namespace simframe
