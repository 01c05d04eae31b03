#!/usr/bin/env bash
# Runs the commands of the README's "Getting started" section and of
# data/README.md as a new user would, on a fresh installed tree of the
# build in <build dir> (default build/): the sh blocks as written, one after
# the other in one shell, with HOME a scratch directory (the README installs
# into "$HOME/vorta") and the menu shell driven by a key script that leaves
# it through SETUP/QUIT > QUIT.  Then checks what they left.  Exit code 0
# when every command ran and its results are there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The sh blocks of a file's section (from its heading to the next "## "),
# or of the whole file.
blocks() {
    awk -v section="$2" '
        section != "" && /^## / { inside = ($0 == "## " section) }
        section == "" { inside = 1 }
        inside && /^```sh$/ { code = 1; next }
        code && /^```$/ { code = 0; next }
        code { print }
    ' "$1"
}

fail() {
    echo "readme-commands: $*" >&2
    exit 1
}

# The README: from the source root, as the top commands are, with the
# build tree at build/.
mkdir -p "$scratch/home" "$scratch/src"
ln -s "$build" "$scratch/src/build"
printf 'Esc\nQ\n' >"$scratch/keys.txt"
getting="$(blocks "$root/README.md" "Getting started")"
[ -n "$getting" ] || fail "no commands in the README's Getting started"
(
    cd "$scratch/src"
    export HOME="$scratch/home" VORTA_KEYS="$scratch/keys.txt" VORTA_SCREEN="$scratch/screen.txt"
    unset VORTA_DRIVE_C VORTA3 VORTA_KEYS_FD
    bash -euo pipefail -c "$getting" </dev/null >"$scratch/getting.log" 2>&1
) || { cat "$scratch/getting.log" >&2; fail "a Getting started command failed"; }

suite="$scratch/home/vorta/VORTA35"
[ -x "$suite/vshell" ] || fail "nothing installed in \$HOME/vorta/VORTA35"
grep -q -- "--- vshell .* exit" "$scratch/screen.txt" || fail "vshell did not end through its own exit"
soy="$suite/SOYBEAN"
summary="$soy/SUMMARY.OUT"
[ -f "$summary" ] || summary="$soy/VRKL9101.SBS"
[ -f "$summary" ] || fail "no season summary in $soy"
runs=$(grep -c '^ *[0-9]' "$summary" || true)
[ "$runs" -eq 2 ] || fail "the season summary holds $runs runs, not the 2 of the README"
[ -f "$soy/TRELON35.INP" ] || fail "no model input file"

# data/README.md: in a copy of the source tree's data/ beside the build, so
# that the sample tree stays as it is; what the commands write there must
# be what the sample holds (the weather tool is reproducible).
mkdir -p "$scratch/data-src"
cp -r "$root/data" "$scratch/data-src/data"
ln -s "$build" "$scratch/data-src/build"
dataCmds="$(blocks "$root/data/README.md" "")"
(
    cd "$scratch/data-src"
    export HOME="$scratch/home2"
    mkdir -p "$HOME"
    bash -euo pipefail -c "$dataCmds" </dev/null >"$scratch/data.log" 2>&1
) || { cat "$scratch/data.log" >&2; fail "a data/README.md command failed"; }
diff -r "$root/data" "$scratch/data-src/data" >/dev/null || fail "data/README.md's commands changed the sample files"
echo "readme-commands: every command ran"
