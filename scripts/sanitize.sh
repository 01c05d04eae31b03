#!/usr/bin/env bash
# Builds everything again in build-asan/ with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test there, the whole-program
# tests included: a use after free, an overflow, a leak or undefined
# behaviour in the suite fails the test that meets it.
#
# The suite's static linking is off here: the sanitizers' run-time libraries
# are shared ones.  JOBS sets the parallel jobs (all processors by default).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs="${JOBS:-$(nproc)}"
# Warnings are the normal build's business (there they are errors in CI):
# with the sanitizers' instrumentation GCC's flow analysis reports false
# ones (maybe-uninitialized in std::variant), so here they are not errors.
export CI=false
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Release -DVORTA_STATIC=OFF \
      -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
# Every report ends the program with a failure; the programs a test starts
# inherit these.  Leaks of the libraries under the suite are listed in
# lsan.supp.
asan="abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0"
export ASAN_OPTIONS="detect_leaks=1:$asan"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake --build build-asan -j"$jobs"

# Tests left out here, each for its reason:
#  - the two that make an allocation fail through an address-space limit
#    (RLIMIT_AS) to see the editors' "out of memory" message: the
#    sanitizer's allocator ends the program where the C++ run time throws
#    std::bad_alloc, and its shadow memory does not fit under the limit.
excluded="^(EditorTest.AFileTooLargeForMemoryGivesTheMessage|TxtEditTest.AFileTooLargeForMemorySaysSo)$"
# Run without the leak check (still under the address and undefined-behaviour
# checks):
#  - the picture in an SDL window (SDL's offscreen driver standing in for a
#    desktop): the libraries that SDL loads and unloads itself leave
#    allocations that the leak check can trace only to code gone by then
#    (or to a strdup in libstdc++ and no further), so they cannot be told
#    from the suite's by a suppression.
noLeakCheck="^(Window.ShowsThePictureAndTakesKeysButtonsAndTheScript)$"

cd build-asan
ctest --output-on-failure -j"$jobs" -E "$excluded|$noLeakCheck"
ASAN_OPTIONS="detect_leaks=0:$asan" ctest --output-on-failure -R "$noLeakCheck"
