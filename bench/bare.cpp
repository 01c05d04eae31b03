// The yardstick of the whole-process benchmarks: a C++ program that does
// nothing, built and linked the way the toolchain builds a program by
// default.
#include <iostream>

int main() {
    std::ios::sync_with_stdio(true);
    return 0;
}
