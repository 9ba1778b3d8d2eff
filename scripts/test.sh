#!/usr/bin/env bash
# Installs what is missing, builds everything (the program, the tests, the benchmarks), and runs
# every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VIZARO_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
