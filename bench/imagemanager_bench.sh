#!/usr/bin/env bash
# imagemanager_bench.sh - opening the image manager on 200 photos of 12 megapixels, beside the
# time just to decode them at thumbnail scale.
#
# The folder: the 30-photo set of /work/shared/bench/make-photos.sh (4000 x 3000 and
# 3000 x 4000 JPEGs, 2-4 MB each) copied under 200 names (copies, not links, so that the file
# cache holds 200 files as it would). ROUNDS rounds (3 by default), each running, one after the
# other so that a shared machine's load falls on both alike:
#   manager   imagemanager_bench: the real window (offscreen, 1000 x 700): time to list the
#             folder, to show the first screenful of thumbnails, to make all 200 while paging
#             down screen by screen, the longest stall of the window thread, peak memory
#   floor     djpeg -scale 1/8 of the 200 photos in as many processes as cores (xargs -P): the
#             DCT-scaled decoding the thumbnails need, without anything else
# Then a folder of 10,000 small photos: time to list it and the longest stall meanwhile.
#
# Usage: bench/imagemanager_bench.sh [path/to/imagemanager_bench]
#   BENCH_ROOT, MAKE_PHOTOS, ROUNDS as in generate_bench.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="${1:-${VIZARO_BUILD_DIR:-$root/build}/bench/imagemanager_bench}"
bench_root="${BENCH_ROOT:-/tmp/vizaro-bench}"
make_photos="${MAKE_PHOTOS:-$root/../shared/bench/make-photos.sh}"
rounds="${ROUNDS:-3}"
cores=$(nproc)
[[ -x $bench ]] || { echo "imagemanager_bench.sh: $bench not built" >&2; exit 1; }
if ! command -v djpeg >/dev/null; then
  if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null; then
    apt-get install -y --no-install-recommends libjpeg-turbo-progs >/dev/null
  else
    echo "imagemanager_bench.sh: please install libjpeg-turbo-progs" >&2; exit 1
  fi
fi
export QT_QPA_PLATFORM=offscreen

photos="$bench_root/photos-full-30"
[[ -f $photos/SHA256SUMS ]] || { rm -rf -- "$photos"; "$make_photos" -n 30 -o "$photos"; }
folder="$bench_root/manager-200"
if [[ $(find "$folder" -name '*.jpg' 2>/dev/null | wc -l) -ne 200 ]]; then
  rm -rf -- "$folder"; mkdir -p "$folder"
  i=0
  while ((i < 200)); do
    for f in "$photos"/*.jpg; do
      ((i < 200)) || break
      i=$((i + 1)); cp "$f" "$folder/$(printf 'photo_%03d.jpg' $i)"
    done
  done
fi

ms() { date +%s%3N; }
declare -a manager_all floor_all
for ((r = 1; r <= rounds; r++)); do
  line=$("$bench" "$folder" --size 1000x700 2>/dev/null)
  echo "round $r manager: $line"
  manager_all+=("$(sed -E 's/.* all ([0-9]+) ms.*/\1/' <<<"$line")")
  t0=$(ms)
  find "$folder" -name '*.jpg' -print0 | xargs -0 -P "$cores" -n 10 sh -c 'for f; do djpeg -scale 1/8 "$f" >/dev/null; done' sh
  t1=$(ms)
  echo "round $r floor: $((t1 - t0)) ms"
  floor_all+=("$((t1 - t0))")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
m=$(median "${manager_all[@]}"); f=$(median "${floor_all[@]}")
echo "median: all thumbnails $m ms, djpeg -scale 1/8 floor $f ms, ratio $(awk -v a="$m" -v b="$f" 'BEGIN {printf "%.2f", a / b}')"

# 10,000 small photos: the listing must never freeze the window.
many="$bench_root/manager-10000"
if [[ $(find "$many" -name '*.jpg' 2>/dev/null | wc -l) -ne 10000 ]]; then
  rm -rf -- "$many"; mkdir -p "$many"
  convert -size 160x120 plasma:fractal -quality 85 "$many/seed.jpg"
  for ((i = 1; i <= 10000; i++)); do cp "$many/seed.jpg" "$many/$(printf 'IMG_%05d.jpg' $i)"; done
  rm "$many/seed.jpg"
fi
echo "10,000 photos: $("$bench" "$many" --size 1000x700 2>/dev/null)"
