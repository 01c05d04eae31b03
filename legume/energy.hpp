// Linear algebra of the hourly leaf energy balance.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace legume {

// B := the inverse of the N x N matrix A (row by row; A is left unchanged),
// by Gauss-Jordan elimination with full pivoting.  A singular matrix (a zero
// pivot, or a result that is not finite) returns false and leaves B as it
// was, so the caller can fall back to other values for the hour; nothing
// waits for the user.
bool GAUSSJ(std::span<const float> A, std::span<float> B, int32_t N);

// 3 x 3 matrices (row by row) and 3-vectors of the three-source balance.
using Mat3 = std::array<float, 9>;
using Vec3 = std::array<float, 3>;

// C := A + B (OP '+') or A - B (OP '-').
void MATADD(const Mat3& A, const Mat3& B, Mat3& C, char OP);
// C := S x A (OP '*') or S + A (OP '+'), element by element.
void MATSCL(float S, const Mat3& A, Mat3& C, char OP);
// C := A x B, for a matrix and for a vector; a row of three ones times a
// vector is the sum of the vector.
void MATMUL(const Mat3& A, const Mat3& B, Mat3& C);
void MATMUL(const Mat3& A, const Vec3& B, Vec3& C);
float MATMUL(const Vec3& ROW, const Vec3& B);

}  // namespace legume
