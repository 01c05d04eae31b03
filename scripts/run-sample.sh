#!/usr/bin/env bash
# Builds everything, installs the suite into build/sample-run/ (the programs,
# the crop-model names, MODEL.ERR, the profile VORTAPRO.FLE and a copy of the
# sample tree of data/), then runs the sample soybean experiment through the
# batch driver over every treatment of the experiment, with the input
# module, the model and the mode letter of the profile's soybean model record
# (key MSB) in the soybean data directory (key SBD), as the menu shell starts
# them.  With no drive setting, C: is the directory above the programs, so
# the installed tree finds its own data.  The sample tree in data/ stays as it is.
set -euo pipefail
key="${1:-MSB}"
if [[ ! "$key" =~ ^M[A-Z0-9]{2}$ ]]; then
    echo "usage: scripts/run-sample.sh [model record key, such as MSB or MMZ]" >&2
    exit 2
fi
datakey="${key:1:2}D"
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
root="$PWD"
install="$root/build/sample-run"
rm -rf "$install"
cmake --install build --prefix "$install" >/dev/null
suite="$install/VORTA35"
unset VORTA_DRIVE_C

# The profile's record of a key: its words after the key.
record() { awk -v key="$1" '$1 == key { $1 = ""; print; exit }' "$suite/VORTAPRO.FLE"; }
if [ -z "$(record "$key")" ] || [ -z "$(record "$datakey")" ]; then
    echo "the profile $suite/VORTAPRO.FLE has no record $key or $datakey" >&2
    exit 2
fi
read -r _ _ driver input model filetype <<<"$(record "$key")"
read -r _ datapath _ <<<"$(record "$datakey")"
data="$install${datapath//\\//}"
cd "$data"

# The first experiment of the experiment list and its treatments.
read -r code crop <<<"$(awk '!/^[*@!]/ && NF { print substr($0, 4, 8), substr($0, 13, 2); exit }' EXP.LST)"
fileX="$code.${crop}X"
treatments=$(awk '/^\*/ { inside = /^\*TREATMENTS/; next }
                  inside && substr($0, 1, 2) ~ /^ *[0-9]+$/ { n++ } END { print n + 0 }' "$fileX")
: >BATCH.RUN
for ((t = 1; t <= treatments; t++)); do printf '%2d %2d\n' 1 "$t" >>BATCH.RUN; done

echo "installed suite: $suite (drive C: is $install)"
echo "experiment 1 of $data/EXP.LST: $fileX, $treatments treatments"
echo "running in $data:"
echo "  runbatch $input $model $filetype N   (BATCH.RUN: experiment 1, treatments 1-$treatments;"
echo "  the profile's driver for interactive runs is $driver)"
before=$(ls -1)
status=0
"$suite/runbatch" "$input" "$model" "$filetype" N </dev/null >runbatch.log 2>&1 || status=$?
echo "runbatch exit code: $status (screens in $data/runbatch.log)"

# The season summaries: SUMMARY.OUT, or the experiment's own summary file
# when the simulation controls name the output files by experiment.
summary=SUMMARY.OUT
[ -f "$summary" ] || summary="$code.${crop}S"
if [ -f "$summary" ]; then
    echo "season summaries ($data/$summary):"
    awk '/^@/ { print; on = 1; next } on && NF && !/^[*!]/' "$summary" | cut -c1-150
else
    echo "no season summary file was written"
fi
echo "output files in $data:"
comm -13 <(echo "$before") <(ls -1 | grep -v '^runbatch\.log$') | tr '\n' ' '
echo
exit "$status"
