#!/usr/bin/env bash
# Builds Vizaro if needed, then makes the board of the bundled example (a class of 24 pupils,
# examples/classe-5e3.csv and the portraits in examples/classe-5e3/) as a PDF and prints its path.
# With no display needed: `vizaro generate` works without any window. Only the program is built
# here; scripts/test.sh builds the tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VIZARO_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" vizaro >&2
output="$build/example/trombinoscope.pdf"
mkdir -p "$(dirname "$output")"
"$build/vizaro" generate \
  --roster "$root/examples/classe-5e3.csv" \
  --photos "$root/examples/classe-5e3" \
  --title "Classe de 5e3" --subtitle "Année 2026-2027" \
  --output "$output"
echo "$output"
