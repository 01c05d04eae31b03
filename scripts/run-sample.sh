#!/usr/bin/env bash
# Builds everything, then runs the main job on the sample tree in data/.
# Until the crop models exist this runs what exists and says what it ran.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
export VORTA_DRIVE_C="$PWD/data"
echo "sample tree: $VORTA_DRIVE_C"
echo "built programs: $(ls build/bin | tr '\n' ' ')"
echo "no simulation program exists yet: nothing to run on the sample tree"
