#!/usr/bin/env bash
# preview_shots.sh - pictures of the main window beside its "&Aperçu" window, on the bundled
# example class (examples/classe-5e3), under xvfb-run:
#   preview-suspect.png  a copy of the example where one photo was renamed after another pupil
#                        ("DUBOIS Raphaël.jpg" became "FAURE Raphaël.jpg"): the photos still pair
#                        by order, and the cell of DUBOIS is outlined in red with the line under
#                        the board
#   preview-count.png    the same copy with one photo less: the count message instead of a board
#
# Usage: bench/preview_shots.sh [path/to/preview_bench] [OUTPUT_FOLDER]   (default /work/shots)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="${1:-${VIZARO_BUILD_DIR:-$root/build}/bench/preview_bench}"
out="${2:-/work/shots}"
[[ -x $bench ]] || { echo "preview_shots.sh: $bench not built" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "preview_shots.sh: please install xvfb" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT

cp -r "$root/examples/classe-5e3" "$work/classe"
cp "$root/examples/classe-5e3.csv" "$work/classe.csv"
mv "$work/classe/DUBOIS Raphaël.jpg" "$work/classe/FAURE Raphaël.jpg"
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1920x1080x24" "$bench" "$work/classe" --rounds 1 --size 900x650 \
  --roster "$work/classe.csv" --heading "Classe de 5e3" --shot "$out/preview-suspect.png"

rm "$work/classe/ROUX Maëlys.jpg"
xvfb-run -a -s "-screen 0 1920x1080x24" "$bench" "$work/classe" --rounds 1 --size 900x650 \
  --roster "$work/classe.csv" --heading "Classe de 5e3" --shot "$out/preview-count.png" || true
ls -l "$out"/preview-*.png
