#!/usr/bin/env bash
# import_bench.sh - `vizaro import` of a phone's photos, beside the tools a user would otherwise
# run: heif-convert for HEIC photos, cp for JPEGs that are already upright.
#
# The photos: the 30 of /work/shared/bench/make-photos.sh (4000 x 3000 and 3000 x 4000 JPEGs of
# 2-4 MB, upright, no orientation tag), and the same 30 made HEIC by heif-enc (quality 50; x265's
# ultrafast preset, so that they are made in a minute rather than half an hour; one image of
# 12 MP, not the tile grid an iPhone writes). Made once.
# ROUNDS rounds (5 by default); in each round every command writes into an empty folder (emptied
# untimed), in turn, the order reversed every other round, so that the load of a shared machine
# falls on all of them alike. Medians and ratios are printed:
#   import-heic    vizaro import --to OUT of the 30 HEIC photos (as many at a time as cores)
#   heif-convert   heif-convert -q 92 of each HEIC photo to JPEG, on as many processes as cores
#   import-jpeg    vizaro import --to OUT of the 30 upright JPEGs (copied byte for byte)
#   cp             cp of the same 30 JPEGs
# Then the peak resident memory of vizaro import on the 30 HEIC photos.
#
# Usage: bench/import_bench.sh [path/to/vizaro]
#   BENCH_ROOT, MAKE_PHOTOS, ROUNDS as in frame_bench.sh
# Needs heif-enc and heif-convert (libheif-examples) and /usr/bin/time (time); installs them with
# apt-get when they are missing and the script runs as root.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
vizaro="${1:-${VIZARO_BUILD_DIR:-$root/build}/vizaro}"
bench_root="${BENCH_ROOT:-/tmp/vizaro-bench}"
make_photos="${MAKE_PHOTOS:-$root/../shared/bench/make-photos.sh}"
rounds="${ROUNDS:-5}"
cores=$(nproc)
[[ -x $vizaro ]] || { echo "import_bench.sh: $vizaro not built" >&2; exit 1; }

# shellcheck source=bench/benchlib.sh
source "$root/bench/benchlib.sh"
need_tools import_bench.sh heif-enc:libheif-examples heif-convert:libheif-examples /usr/bin/time:time

jpegs="$bench_root/photos-full-30"
if [[ ! -f $jpegs/SHA256SUMS ]]; then
  rm -rf -- "$jpegs"
  "$make_photos" -n 30 -s full -o "$jpegs" >&2
fi
heics="$bench_root/heic-30"
if [[ $(find "$heics" -name '*.heic' 2>/dev/null | wc -l) -ne 30 ]]; then
  rm -rf -- "$heics"
  mkdir -p "$heics"
  echo "import_bench: making 30 HEIC photos with heif-enc" >&2
  printf '%s\0' "$jpegs"/*.jpg | xargs -0 -P "$cores" -I{} sh -c \
    'heif-enc -q 50 -p preset=ultrafast -o "$2/$(basename "$1" .jpg).heic" "$1" >/dev/null' _ {} "$heics"
fi

out="$bench_root/import-bench-out"
run_import_heic() { "$vizaro" import --to "$out" "$heics"; }
run_heif_convert() {
  printf '%s\0' "$heics"/*.heic | xargs -0 -P "$cores" -I{} sh -c \
    'heif-convert -q 92 "$1" "$2/$(basename "$1" .heic).jpg" >/dev/null' _ {} "$out"
}
run_import_jpeg() { "$vizaro" import --to "$out" "$jpegs"; }
run_cp() { cp -- "$jpegs"/*.jpg "$out/"; }

timed() { # command
  rm -rf -- "${out:?}"
  mkdir -p "$out"
  sync -f "$out" 2>/dev/null || true
  local start end
  start=$(now)
  "$1"
  end=$(now)
  [[ $(find "$out" -name '*.jpg' | wc -l) -eq 30 ]] || { echo "import_bench: $1 did not write 30 photos" >&2; exit 1; }
  calc "$end - $start"
}

declare -A times=()
names=(import-heic heif-convert import-jpeg cp)
commands=(run_import_heic run_heif_convert run_import_jpeg run_cp)
echo "import_bench: $rounds rounds, 30 photos, $cores cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
alternate_rounds "$rounds"
heic=$(med import-heic)
convert=$(med heif-convert)
jpeg=$(med import-jpeg)
copy=$(med cp)
echo
echo "medians, seconds for 30 photos:"
printf '  HEIC  vizaro import %6.2f   heif-convert, %d processes %6.2f   ratio %.2f (target <= 1.2)\n' \
  "$heic" "$cores" "$convert" "$(calc "$heic / $convert")"
printf '  JPEG  vizaro import %6.3f   cp %6.3f   ratio %.2f (target: the speed of cp)\n' \
  "$jpeg" "$copy" "$(calc "$jpeg / $copy")"

rm -rf -- "${out:?}"
mkdir -p "$out"
kb=$(/usr/bin/time -v "$vizaro" import --to "$out" "$heics" 2>&1 >/dev/null |
  awk -F': ' '/Maximum resident set size/ { print $2 }')
printf '\npeak resident memory of vizaro import on 30 HEIC photos: %.1f MB\n' "$(calc "$kb / 1024")"
rm -rf -- "${out:?}"
