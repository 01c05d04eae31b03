// The models' guard against values that are not numbers: whether every
// value of a record made only of floats is finite.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace simframe {

// Whether none of `count` float bit patterns has the exponent of an
// infinity or a NaN.
bool finiteBits(const uint32_t* bits, size_t count);

template <typename Floats>
bool allFinite(const Floats& record) {
    static_assert(std::is_trivially_copyable_v<Floats> && sizeof(Floats) % sizeof(float) == 0);
    std::array<uint32_t, sizeof(Floats) / sizeof(float)> bits;
    std::memcpy(bits.data(), &record, sizeof(Floats));
    return finiteBits(bits.data(), bits.size());
}

}  // namespace simframe
