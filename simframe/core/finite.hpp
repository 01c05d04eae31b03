// The models' guard against values that are not numbers: whether every
// value of a record made only of floats is finite.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace simframe {

// Whether none of the `count` floats stored from `data` has the exponent of
// an infinity or a NaN.  The floats are read in place, as bytes.
bool finiteFloats(const void* data, size_t count);

template <typename Floats>
bool allFinite(const Floats& record) {
    static_assert(std::is_trivially_copyable_v<Floats> && sizeof(Floats) % sizeof(float) == 0);
    return finiteFloats(&record, sizeof(Floats) / sizeof(float));
}

}  // namespace simframe
