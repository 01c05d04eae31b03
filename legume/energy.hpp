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
inline void MATADD(const Mat3& A, const Mat3& B, Mat3& C, char OP) {
    for (size_t i = 0; i < 9; ++i) C[i] = OP == '-' ? A[i] - B[i] : A[i] + B[i];
}
// C := S x A (OP '*') or S + A (OP '+'), element by element.
inline void MATSCL(float S, const Mat3& A, Mat3& C, char OP) {
    for (size_t i = 0; i < 9; ++i) C[i] = OP == '+' ? S + A[i] : S * A[i];
}
// C := A x B, for a matrix and for a vector; a row of three ones times a
// vector is the sum of the vector.
inline void MATMUL(const Mat3& A, const Mat3& B, Mat3& C) {
    Mat3 out{};
    for (size_t i = 0; i < 3; ++i) {
        for (size_t j = 0; j < 3; ++j) {
            float sum = 0;
            for (size_t k = 0; k < 3; ++k) sum += A[i * 3 + k] * B[k * 3 + j];
            out[i * 3 + j] = sum;
        }
    }
    C = out;
}
inline void MATMUL(const Mat3& A, const Vec3& B, Vec3& C) {
    Vec3 out{};
    for (size_t i = 0; i < 3; ++i) {
        out[i] = A[i * 3] * B[0] + A[i * 3 + 1] * B[1] + A[i * 3 + 2] * B[2];
    }
    C = out;
}
inline float MATMUL(const Vec3& ROW, const Vec3& B) {
    return ROW[0] * B[0] + ROW[1] * B[1] + ROW[2] * B[2];
}

}  // namespace legume
