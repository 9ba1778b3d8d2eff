#!/usr/bin/env bash
# Builds Vizaro if needed, then opens its main window.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VIZARO_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh"
exec "$build/vizaro"
