#!/usr/bin/env bash
# Builds the suite and writes the output fixtures of the byte-for-byte guard
# (drivers/tests/fixtures/outputs/): every file that a batch over sample
# treatments leaves in the data directory, with the daily and with the
# hourly canopy option.  Run it after a change that is meant to alter the
# model's outputs, then read the differences (git diff) before committing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
cd drivers/tests
VORTA_WRITE_FIXTURES=1 ../../build/tests/drivers_sample_tests \
    --gtest_filter='SampleRunTest.EveryOutputFileIsByteForByteTheFixture'
git -C ../.. status --short drivers/tests/fixtures/outputs
