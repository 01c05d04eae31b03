// A write call for Profile::write_call that writes `failingWrite::budget`
// bytes more and then fails with `failingWrite::error`: a disk that fills
// up, or a device that breaks, at a chosen place of the file.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

namespace failingWrite {

inline size_t budget = 0;
inline int error = 0;

inline ssize_t call(int fd, const void* data, size_t count) {
    if (budget == 0) {
        errno = error;
        return -1;
    }
    const size_t n = std::min(count, budget);
    budget -= n;
    return ::write(fd, data, n);
}

}  // namespace failingWrite
