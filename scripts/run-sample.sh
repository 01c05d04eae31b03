#!/usr/bin/env bash
# Builds everything, then runs the main job on the sample tree in data/: the
# input module turns the sample soybean experiment into a model input file
# and the grain-legume model simulates it, as the model driver will.
# The sample tree stays as it is: the run works in a copy of the soybean
# data directory under build/sample-run/, with drive C: on data/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
root="$PWD"
export VORTA_DRIVE_C="$root/data"
work="$root/build/sample-run"
rm -rf "$work" && mkdir -p "$work"
cp data/VORTA35/SOYBEAN/EXP.LST data/VORTA35/SOYBEAN/VRKL9101.SBX data/VORTA35/VORTAPRO.FLE "$work/"
cd "$work"
echo "sample tree: $VORTA_DRIVE_C (work directory $work)"

echo "running: modinput SBLGM980 TRELON35.INP I N 1 1   (experiment VRKL9101, treatment 1)"
"$root/build/bin/modinput" SBLGM980 TRELON35.INP I N 1 1 </dev/null >modinput.log
echo "modinput wrote TRELON35.INP ($(wc -l <TRELON35.INP) records)"

echo "running: grelmod TRELON35.INP I N 1"
VORTA_TRACE="$work/trace.txt" "$root/build/bin/grelmod" TRELON35.INP I N 1 </dev/null >grelmod.log
echo "grelmod exit code: 0"
echo "days simulated: $(grep -c '^WEATHR$' trace.txt), crop days: $(grep -c '^CRPDAY$' trace.txt)"
echo "files in the work directory: $(ls | tr '\n' ' ')"
echo "water balance (WBAL.OUT):"
sed -n '/WATER BALANCE PARAMETERS/,$p' WBAL.OUT | head -16
echo "still to come: pods and seeds, the growth, carbon, pest and overview records, the"
echo "season summaries, the season state file, the interactive menus and the model drivers."
