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
# The manager runs three ways each round, each with a desktop thumbnail cache of its own
# ($XDG_CACHE_HOME):
#   cold      on the 200 photos, the cache empty (what it makes is left in the cache)
#   cached    on the same 200 again, with the cache the cold run filled: a second opening,
#             or a folder the file manager has shown
#   phone     on 200 copies carrying a 160 x 120 EXIF thumbnail as phones write them (the
#             photo's own proportions), the cache empty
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
# shellcheck source=bench/benchlib.sh
source "$root/bench/benchlib.sh"
need_tools imagemanager_bench.sh djpeg:libjpeg-turbo-progs convert:imagemagick python3:python3-minimal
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

# The 200 photos again, each with an EXIF block holding a 160 x 120 thumbnail (ImageMagick
# makes it, Python puts it in an APP1 segment after SOI).
phone="$bench_root/manager-200-phone"
if [[ $(find "$phone" -name '*.jpg' 2>/dev/null | wc -l) -ne 200 ]]; then
  rm -rf -- "$phone"; mkdir -p "$phone/thumbs"
  for f in "$photos"/*.jpg; do
    convert "$f" -thumbnail 160x120 -strip -quality 80 "$phone/thumbs/$(basename "$f")"
  done
  i=0 # the copies were made in this order
  while ((i < 200)); do
    for f in "$photos"/*.jpg; do
      ((i < 200)) || break
      i=$((i + 1)); name=$(printf 'photo_%03d.jpg' $i)
      python3 - "$f" "$phone/thumbs/$(basename "$f")" "$phone/$name" <<'PY'
import struct, sys
photo, thumb, out = sys.argv[1:4]
p = open(photo, 'rb').read()
t = open(thumb, 'rb').read()
ifd0 = struct.pack('<H', 1) + struct.pack('<HHII', 0x0112, 3, 1, 1) + struct.pack('<I', 26)
ifd1 = (struct.pack('<H', 2) + struct.pack('<HHII', 0x0201, 4, 1, 56) +
        struct.pack('<HHII', 0x0202, 4, 1, len(t)) + struct.pack('<I', 0))
payload = b'Exif\0\0' + b'II*\0' + struct.pack('<I', 8) + ifd0 + ifd1 + t
open(out, 'wb').write(p[:2] + b'\xff\xe1' + struct.pack('>H', len(payload) + 2) + payload + p[2:])
PY
    done
  done
  rm -rf -- "$phone/thumbs"
fi

ms() { date +%s%3N; }
field() { sed -E "s/.* $1 ([0-9]+) ms.*/\\1/" <<<"$2"; } # NAME LINE: the milliseconds after NAME
declare -a manager_all floor_all cold_first cached_first phone_first phone_all
caches="$bench_root/manager-caches"
for ((r = 1; r <= rounds; r++)); do
  rm -rf -- "$caches"; mkdir -p "$caches/plain" "$caches/phone"
  line=$(XDG_CACHE_HOME="$caches/plain" "$bench" "$folder" --size 1000x700 2>/dev/null)
  echo "round $r cold:   $line"
  manager_all+=("$(field all "$line")")
  cold_first+=("$(field 'first screenful' "$line")")
  line=$(XDG_CACHE_HOME="$caches/plain" "$bench" "$folder" --size 1000x700 2>/dev/null)
  echo "round $r cached: $line"
  cached_first+=("$(field 'first screenful' "$line")")
  line=$(XDG_CACHE_HOME="$caches/phone" "$bench" "$phone" --size 1000x700 2>/dev/null)
  echo "round $r phone:  $line"
  phone_first+=("$(field 'first screenful' "$line")")
  phone_all+=("$(field all "$line")")
  t0=$(ms)
  find "$folder" -name '*.jpg' -print0 | xargs -0 -P "$cores" -n 10 sh -c 'for f; do djpeg -scale 1/8 "$f" >/dev/null; done' sh
  t1=$(ms)
  echo "round $r floor: $((t1 - t0)) ms"
  floor_all+=("$((t1 - t0))")
done
rm -rf -- "$caches"
median_of() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
m=$(median_of "${manager_all[@]}"); f=$(median_of "${floor_all[@]}")
echo "median: all thumbnails $m ms, djpeg -scale 1/8 floor $f ms, ratio $(awk -v a="$m" -v b="$f" 'BEGIN {printf "%.2f", a / b}')"
echo "median first screenful: cold $(median_of "${cold_first[@]}") ms, cached $(median_of "${cached_first[@]}") ms (target <= 100), phone $(median_of "${phone_first[@]}") ms (target <= 100)"
echo "median all 200 with EXIF thumbnails: $(median_of "${phone_all[@]}") ms (target <= 3000)"

# 10,000 small photos: the listing must never freeze the window.
many="$bench_root/manager-10000"
if [[ $(find "$many" -name '*.jpg' 2>/dev/null | wc -l) -ne 10000 ]]; then
  rm -rf -- "$many"; mkdir -p "$many"
  convert -size 160x120 plasma:fractal -quality 85 "$many/seed.jpg"
  for ((i = 1; i <= 10000; i++)); do cp "$many/seed.jpg" "$many/$(printf 'IMG_%05d.jpg' $i)"; done
  rm "$many/seed.jpg"
fi
echo "10,000 photos: $("$bench" "$many" --size 1000x700 2>/dev/null)"
