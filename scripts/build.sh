#!/usr/bin/env bash
# Installs what is missing, configures Vizaro into build/ (or $VIZARO_BUILD_DIR) the first time,
# then builds the targets named as arguments (for instance `vizaro`), or everything without one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VIZARO_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
targets=()
for target in "$@"; do
  targets+=(--target "$target")
done
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
