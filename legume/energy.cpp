#include "legume/energy.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace legume {

namespace {

// Inverts the n x n matrix a (row by row) in place by Gauss-Jordan
// elimination with full pivoting; the index work arrays hold n entries
// each.  False when the matrix is singular.  With Order > 0 the order is
// that constant (n must equal it), so that the loops of the energy
// balance's 3 x 3 inversions unroll; the arithmetic is the same.
template <size_t Order>
bool gaussJordan(float* a, size_t order, size_t* indxr, size_t* indxc, int32_t* ipiv) {
    const size_t n = Order > 0 ? Order : order;
    const auto at = [a, n](size_t i, size_t j) -> float& { return a[i * n + j]; };
    std::fill(ipiv, ipiv + n, 0);
    #pragma GCC unroll 4
    for (size_t i = 0; i < n; ++i) {
        float big = 0;
        size_t irow = 0, icol = 0;
        #pragma GCC unroll 4
        for (size_t j = 0; j < n; ++j) {
            if (ipiv[j] == 1) continue;
            #pragma GCC unroll 4
            for (size_t k = 0; k < n; ++k) {
                if (ipiv[k] == 0 && std::fabs(at(j, k)) >= big) {
                    big = std::fabs(at(j, k));
                    irow = j;
                    icol = k;
                }
            }
        }
        ++ipiv[icol];
        if (irow != icol) {
            #pragma GCC unroll 4
            for (size_t l = 0; l < n; ++l) std::swap(at(irow, l), at(icol, l));
        }
        indxr[i] = irow;
        indxc[i] = icol;
        if (at(icol, icol) == 0.0f) return false;
        const float pivinv = 1.0f / at(icol, icol);
        at(icol, icol) = 1.0f;
        #pragma GCC unroll 4
        for (size_t l = 0; l < n; ++l) at(icol, l) *= pivinv;
        #pragma GCC unroll 4
        for (size_t ll = 0; ll < n; ++ll) {
            if (ll == icol) continue;
            const float dum = at(ll, icol);
            at(ll, icol) = 0.0f;
            #pragma GCC unroll 4
            for (size_t l = 0; l < n; ++l) at(ll, l) -= at(icol, l) * dum;
        }
    }
    for (size_t l = n; l-- > 0;) {
        if (indxr[l] != indxc[l]) {
            #pragma GCC unroll 4
            for (size_t k = 0; k < n; ++k) std::swap(at(k, indxr[l]), at(k, indxc[l]));
        }
    }
    #pragma GCC unroll 4
    for (size_t k = 0; k < n * n; ++k) {
        if (!std::isfinite(a[k])) return false;
    }
    return true;
}

// Matrices up to this order are inverted in storage on the stack (the
// energy balance inverts 3 x 3 matrices every pass of every hour).
constexpr size_t kSmallOrder = 4;

}  // namespace

bool GAUSSJ(std::span<const float> A, std::span<float> B, int32_t N) {
    const size_t n = static_cast<size_t>(N);
    if (N <= 0 || A.size() < n * n || B.size() < n * n) return false;
    if (n == 3) {
        // The energy balance's order: copies of a known size, made inline.
        std::array<float, 9> a;
        std::array<size_t, 3> indxr{}, indxc{};
        std::array<int32_t, 3> ipiv{};
        std::copy_n(A.begin(), 9, a.begin());
        if (!gaussJordan<3>(a.data(), n, indxr.data(), indxc.data(), ipiv.data())) return false;
        std::copy_n(a.begin(), 9, B.begin());
        return true;
    }
    if (n <= kSmallOrder) {
        std::array<float, kSmallOrder * kSmallOrder> a{};
        std::array<size_t, kSmallOrder> indxr{}, indxc{};
        std::array<int32_t, kSmallOrder> ipiv{};
        std::copy(A.begin(), A.begin() + static_cast<std::ptrdiff_t>(n * n), a.begin());
        if (!gaussJordan<0>(a.data(), n, indxr.data(), indxc.data(), ipiv.data())) return false;
        std::copy(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n * n), B.begin());
        return true;
    }
    std::vector<float> a(A.begin(), A.begin() + static_cast<std::ptrdiff_t>(n * n));
    std::vector<size_t> indxr(n), indxc(n);
    std::vector<int32_t> ipiv(n);
    if (!gaussJordan<0>(a.data(), n, indxr.data(), indxc.data(), ipiv.data())) return false;
    std::copy(a.begin(), a.end(), B.begin());
    return true;
}

}  // namespace legume
