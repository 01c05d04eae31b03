#!/usr/bin/env bash
# Installs the Debian packages the build needs, quietly and only when missing.
set -euo pipefail
need=()
for p in g++ cmake make pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev \
         libncurses-dev libplot-dev libpng-dev libsdl2-dev libsixel-dev libsqlite3-dev \
         ghostscript; do
    dpkg -s "$p" >/dev/null 2>&1 || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "installing: ${need[*]}"
    $sudo apt-get update -qq >/dev/null
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}" >/dev/null
fi
