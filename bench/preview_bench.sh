#!/usr/bin/env bash
# preview_bench.sh - the "&Aperçu" window on 30 and on 300 photos of 12 megapixels, beside the
# time just to decode them at the reduced scale the preview uses.
#
# The folders: the 30-photo set of /work/shared/bench/make-photos.sh (4000 x 3000 and
# 3000 x 4000 JPEGs, 2-4 MB each), and 300 hard links to them under other names. ROUNDS rounds
# (3 by default), each running one after the other, so that a shared machine's load falls on all
# alike:
#   preview   preview_bench: the real main window and its preview (offscreen, 900 x 650), every
#             row selected: time from the first opening to the last cell painted (cold: nothing
#             decoded yet), from a sort and from a title typed to the last cell painted (warm),
#             the longest stall of the window thread, peak memory
#   floor     djpeg -scale 1/8 of the same photos in as many processes as cores (xargs -P): the
#             DCT-scaled decoding the preview needs, without anything else
# for 30 photos, then for 300. Medians, and the ratio of the cold opening to the floor.
#
# Usage: bench/preview_bench.sh [path/to/preview_bench]
#   BENCH_ROOT, MAKE_PHOTOS, ROUNDS as in generate_bench.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="${1:-${VIZARO_BUILD_DIR:-$root/build}/bench/preview_bench}"
bench_root="${BENCH_ROOT:-/tmp/vizaro-bench}"
make_photos="${MAKE_PHOTOS:-$root/../shared/bench/make-photos.sh}"
rounds="${ROUNDS:-3}"
cores=$(nproc)
[[ -x $bench ]] || { echo "preview_bench.sh: $bench not built" >&2; exit 1; }
if ! command -v djpeg >/dev/null; then
  if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null; then
    apt-get install -y --no-install-recommends libjpeg-turbo-progs >/dev/null
  else
    echo "preview_bench.sh: please install libjpeg-turbo-progs" >&2; exit 1
  fi
fi
export QT_QPA_PLATFORM=offscreen

photos="$bench_root/photos-full-30"
[[ -f $photos/SHA256SUMS ]] || { rm -rf -- "$photos"; "$make_photos" -n 30 -o "$photos"; }
folder300="$bench_root/preview-300"
if [[ $(find "$folder300" -name '*.jpg' 2>/dev/null | wc -l) -ne 300 ]]; then
  rm -rf -- "$folder300"; mkdir -p "$folder300"
  i=0
  while ((i < 300)); do
    for f in "$photos"/*.jpg; do
      ((i < 300)) || break
      i=$((i + 1)); ln "$f" "$folder300/$(printf 'photo_%03d.jpg' $i)"
    done
  done
fi

ms() { date +%s%3N; }
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

for n in 30 300; do
  [[ $n -eq 30 ]] && folder="$photos" || folder="$folder300"
  declare -a open_all=() sort_all=() title_all=() floor_all=()
  for ((r = 1; r <= rounds; r++)); do
    line=$("$bench" "$folder" --rounds 3 2>/dev/null)
    echo "$n photos, round $r preview: $line"
    open_all+=("$(sed -E 's/.*open \(cold\) ([0-9]+) ms.*/\1/' <<<"$line")")
    sort_all+=("$(sed -E 's/.*sort \(warm\) ([0-9]+) ms.*/\1/' <<<"$line")")
    title_all+=("$(sed -E 's/.*title \(warm\) ([0-9]+) ms.*/\1/' <<<"$line")")
    t0=$(ms)
    find "$folder" -name '*.jpg' -print0 | xargs -0 -P "$cores" -n 10 sh -c 'for f; do djpeg -scale 1/8 "$f" >/dev/null; done' sh
    t1=$(ms)
    echo "$n photos, round $r floor: $((t1 - t0)) ms"
    floor_all+=("$((t1 - t0))")
  done
  open_m=$(median "${open_all[@]}"); floor_m=$(median "${floor_all[@]}")
  echo "$n photos, medians: open (cold) $open_m ms, sort (warm) $(median "${sort_all[@]}") ms," \
       "title (warm) $(median "${title_all[@]}") ms, djpeg -scale 1/8 $floor_m ms," \
       "open / floor $(awk -v a="$open_m" -v b="$floor_m" 'BEGIN {printf "%.2f", a / b}')"
done
