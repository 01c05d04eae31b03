#!/usr/bin/env bash
# Checks that a change leaves the model's outputs as they were: runs the
# sample experiment (scripts/run-sample.sh), then two runs of the installed
# model in run mode Q over the input file the batch left (the second run
# starts from the TMP.DAT the first one leaves), and compares every file of
# the soybean data directory, and of the Q pair, byte for byte with a saved
# set.
#   scripts/compare-outputs.sh save <dir>      saves the outputs into <dir>
#   scripts/compare-outputs.sh compare <dir>   compares them with <dir>
# Typical use: save on the commit before a change, compare after it.
set -euo pipefail
cd "$(dirname "$0")/.."
action=${1:-}
saved=${2:-}
if [[ "$action" != save && "$action" != compare || -z "$saved" ]]; then
    echo "usage: $0 save|compare <directory>" >&2
    exit 2
fi
root="$PWD"
scripts/run-sample.sh >/dev/null
suite="$root/build/sample-run/VORTA35"
record() { awk -v key="$1" '$1 == key { $1 = ""; print; exit }' "$suite/VORTAPRO.FLE"; }
read -r _ datapath _ <<<"$(record SBD)"
data="$root/build/sample-run${datapath//\\//}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/sample" "$work/runmode-q"
# runbatch.log holds the screens, which name the install directory.
(cd "$data" && find . -maxdepth 1 -type f ! -name runbatch.log -exec cp {} "$work/sample/" \;)
# The Q pair, in a copy of the data directory.
cp -r "$data/." "$work/runmode-q/"
rm -f "$work/runmode-q/runbatch.log" "$work/runmode-q/TMP.DAT"
read -r _ _ _ _ model _ <<<"$(record MSB)"
model=${model%.*}
(
    cd "$work/runmode-q"
    for run in 1 2; do
        "$suite/$model" TRELON35.INP I Q "$run" </dev/null >"screen$run.txt" 2>&1
    done
    test -f TMP.DAT || { echo "the run-mode Q pair left no TMP.DAT" >&2; exit 1; }
)

if [[ "$action" == save ]]; then
    rm -rf "$saved"
    mkdir -p "$saved"
    cp -r "$work/sample" "$work/runmode-q" "$saved/"
    echo "saved $(find "$saved" -type f | wc -l) files into $saved"
else
    if diff -r "$saved/sample" "$work/sample" && diff -r "$saved/runmode-q" "$work/runmode-q"; then
        echo "every output file is byte for byte the saved one ($(find "$saved" -type f | wc -l) files)"
    else
        echo "outputs differ from $saved" >&2
        exit 1
    fi
fi
