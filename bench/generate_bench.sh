#!/usr/bin/env bash
# generate_bench.sh - wall time and peak memory of `vizaro generate` on 12-megapixel photos.
#
# Makes 60 photo-like 4000 x 3000 JPEGs once (shared/bench/make-photos.sh; the first N photos
# of that set are exactly the set make-photos.sh -n N would give), then boards of 10, 30 and 60
# of them as PDF, each run under /usr/bin/time -v. Photos are decoded one at a time, so the
# peak memory should stay flat from 10 to 60 photos.
#
# Usage: bench/generate_bench.sh [path/to/vizaro]
#   BENCH_ROOT   where the photos and boards go (default /tmp/vizaro-bench)
#   MAKE_PHOTOS  the photo generator (default ../shared/bench/make-photos.sh beside the project)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
vizaro="${1:-${VIZARO_BUILD_DIR:-$root/build}/vizaro}"
bench_root="${BENCH_ROOT:-/tmp/vizaro-bench}"
make_photos="${MAKE_PHOTOS:-$root/../shared/bench/make-photos.sh}"
[[ -x $vizaro ]] || { echo "generate_bench.sh: $vizaro not built" >&2; exit 1; }

full="$bench_root/generate-photos-60"
if [[ ! -f $full/SHA256SUMS ]]; then
  rm -rf -- "$full"
  "$make_photos" -n 60 -o "$full"
fi

# The first n photos and roster lines of the full set, as hard links.
subset() {
  local n=$1 dir="$bench_root/generate-photos-$1"
  if [[ $n -eq 60 ]]; then echo "$full"; return; fi
  rm -rf -- "$dir"
  mkdir -p "$dir"
  for ((i = 1; i <= n; i++)); do ln "$full/$(printf 'IMG_%04d.jpg' "$i")" "$dir/"; done
  head -n "$n" "$full/classe.csv" >"$dir/classe.csv"
  echo "$dir"
}

printf '%-8s %12s %16s\n' photos "wall (s)" "max RSS (MB)"
for n in 10 30 60; do
  dir=$(subset "$n")
  report="$bench_root/generate-$n.time"
  /usr/bin/time -v -o "$report" "$vizaro" generate --roster "$dir/classe.csv" --photos "$dir" \
    --title "Classe de 5e3" --subtitle "Année 2026-2027" --output "$bench_root/board-$n.pdf"
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {
    n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s }' "$report")
  rss=$(awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$report")
  printf '%-8s %12s %16s\n' "$n" "$wall" "$rss"
done
