#!/usr/bin/env bash
# exif_bench.sh - what reading the EXIF orientation costs, on the 30-photo set of 12-megapixel
# JPEGs of ../shared/bench/make-photos.sh.
#   1. build/bench/exif_bench on the photos: the orientation reading beside the board's sampled
#      decoding, per photo, untagged and with a tag (one thread, alternating rounds).
#   2. `vizaro generate` to PDF before and after the reading (OLD_VIZARO, a build without it,
#      against the current build), ROUNDS alternating rounds (5 by default), medians and ratio;
#      and whether the two boards are byte for byte the same.
# Usage: OLD_VIZARO=/path/to/older/vizaro bench/exif_bench.sh [path/to/vizaro]
#   BENCH_ROOT, MAKE_PHOTOS, ROUNDS as for generate_bench.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VIZARO_BUILD_DIR:-$root/build}"
vizaro="${1:-$build/vizaro}"
bench_root="${BENCH_ROOT:-/tmp/vizaro-bench}"
make_photos="${MAKE_PHOTOS:-$root/../shared/bench/make-photos.sh}"
rounds="${ROUNDS:-5}"
[[ -x $vizaro ]] || { echo "exif_bench.sh: $vizaro not built" >&2; exit 1; }

photos="$bench_root/photos-full-30"
if [[ ! -f $photos/SHA256SUMS ]]; then
  rm -rf -- "$photos"
  "$make_photos" -n 30 -o "$photos"
fi

echo "== orientation reading beside the sampled decoding (one thread, $rounds rounds)"
"$build/bench/exif_bench" "$photos" "$rounds"

[[ -n ${OLD_VIZARO:-} && -x ${OLD_VIZARO:-} ]] || { echo "(OLD_VIZARO not given: no before/after)"; exit 0; }
out="$bench_root/exif-bench"
mkdir -p "$out"
generate() { # vizaro output
  "$1" generate --roster "$photos/classe.csv" --photos "$photos" --title "Classe de 5e3" \
    --subtitle "Année 2026-2027" --output "$2" >/dev/null
}
now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
: >"$out/before" && : >"$out/after"
for ((r = 1; r <= rounds; r++)); do
  t0=$(now); generate "$OLD_VIZARO" "$out/before.pdf"; t1=$(now)
  generate "$vizaro" "$out/after.pdf"; t2=$(now)
  echo "$t1 - $t0" | bc >>"$out/before"
  echo "$t2 - $t1" | bc >>"$out/after"
done
before=$(median <"$out/before")
after=$(median <"$out/after")
echo "== vizaro generate (PDF, 30 photos, $rounds alternating rounds, medians in seconds)"
printf 'before %.2f  after %.2f  after / before %.3f\n' "$before" "$after" "$(echo "$after / $before" | bc -l)"
if cmp -s "$out/before.pdf" "$out/after.pdf"; then echo "boards byte for byte identical"; else echo "boards DIFFER"; fi
