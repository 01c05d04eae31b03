// Linear algebra of the hourly leaf energy balance.
#pragma once

#include <cstdint>
#include <span>

namespace legume {

// B := the inverse of the N x N matrix A (row by row; A is left unchanged),
// by Gauss-Jordan elimination with full pivoting.  A singular matrix (a zero
// pivot, or a result that is not finite) returns false and leaves B as it
// was, so the caller can fall back to other values for the hour; nothing
// waits for the user.
bool GAUSSJ(std::span<const float> A, std::span<float> B, int32_t N);

}  // namespace legume
