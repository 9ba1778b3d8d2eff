#!/usr/bin/env bash
# frame_bench.sh - speed and peak memory of `vizaro frame`, beside the time djpeg takes to decode
# the same photos whole.
#
# A class of 30 portraits of 12 megapixels: the photos of /work/shared/bench/make-photos.sh
# (4000 x 3000 and 3000 x 4000, 4:2:0, quality 92, plasma backgrounds with a drawn figure), each
# with the portrait of python-matplotlib-data pasted over it at 2.2 to 4.6 times its size, at a
# place that changes from photo to photo, saved again at quality 92 (4:2:0). Made once, kept
# with a checksum list.
# ROUNDS rounds (5 by default); in each round every command runs on a fresh copy of the class
# (the copy is not timed), in turn, the order reversed every other round, so that the load of a
# shared machine falls on all of them alike. Medians and ratios are printed:
#   decision   vizaro frame --dry-run on the 30 photos, on one core (taskset -c 0): finding
#              each face and placing its frame, per photo
#   framed     vizaro frame on the 30 photos: found, framed and written back
#   djpeg      djpeg of each photo whole, on 2 processes (xargs -P 2): the decode floor
# Memory: the peak resident size (/usr/bin/time -v) of vizaro frame on the 30 photos.
#
# Usage: bench/frame_bench.sh [path/to/vizaro]
#   BENCH_ROOT   where the photos go (default /tmp/vizaro-bench)
#   MAKE_PHOTOS  the photo generator (default ../shared/bench/make-photos.sh beside the project)
#   ROUNDS       rounds of the speed comparison (default 5)
# Needs djpeg (libjpeg-turbo-progs), convert (imagemagick), taskset (util-linux), /usr/bin/time
# (time) and the portrait (python-matplotlib-data); installs them with apt-get when they are
# missing and the script runs as root.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
vizaro="${1:-${VIZARO_BUILD_DIR:-$root/build}/vizaro}"
bench_root="${BENCH_ROOT:-/tmp/vizaro-bench}"
make_photos="${MAKE_PHOTOS:-$root/../shared/bench/make-photos.sh}"
rounds="${ROUNDS:-5}"
portrait=/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg
[[ -x $vizaro ]] || { echo "frame_bench.sh: $vizaro not built" >&2; exit 1; }

# ---- Tools ----------------------------------------------------------------------------------
# shellcheck source=bench/benchlib.sh
source "$root/bench/benchlib.sh"
need_tools frame_bench.sh djpeg:libjpeg-turbo-progs convert:imagemagick /usr/bin/time:time /usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg:python-matplotlib-data

# ---- Photos ---------------------------------------------------------------------------------
backgrounds="$bench_root/photos-full-30"
class="$bench_root/portraits-full-30"
if [[ ! -f $backgrounds/SHA256SUMS ]]; then
  rm -rf -- "$backgrounds"
  "$make_photos" -n 30 -s full -o "$backgrounds" >&2
fi
if [[ ! -f $class/SHA256SUMS ]]; then
  rm -rf -- "$class"
  mkdir -p "$class"
  echo "frame_bench: pasting the portrait on 30 photos" >&2
  paste_one() { # photo scale x y
    MAGICK_THREAD_LIMIT=1 convert "$backgrounds/$1" \( "$portrait" -resize "$2%" \) \
      -geometry "+$3+$4" -composite -sampling-factor 2x2 -quality 92 "$class/$1"
  }
  export -f paste_one
  export backgrounds portrait class
  i=0
  for photo in "$backgrounds"/*.jpg; do
    scale=$((220 + (i * 37) % 240)) # percent
    read -r width height < <(identify -format '%w %h\n' "$photo")
    x=$(((width - 512 * scale / 100) * ((i * 53) % 100) / 100))
    y=$(((height - 600 * scale / 100) * ((i * 29) % 100) / 100))
    echo "$(basename "$photo") $scale $x $y"
    i=$((i + 1))
  done | xargs -P "$(nproc)" -L 1 bash -c 'paste_one "$@"' _
  (cd "$class" && sha256sum -- *.jpg >SHA256SUMS)
fi

work="$bench_root/frame-bench"
fresh_copy() {
  rm -rf -- "${work:?}/class"
  mkdir -p "$work/class"
  cp -- "$class"/*.jpg "$work/class/"
  sync -f "$work/class" 2>/dev/null || true
}


# Status 1 (a photo without a face) is reported, not fatal.
run_decision() { taskset -c 0 "$vizaro" frame --dry-run "$work/class"/*.jpg >/dev/null || true; }
run_framed() { "$vizaro" frame "$work/class"/*.jpg 2>/dev/null || true; }
run_djpeg() { printf '%s\0' "$work/class"/*.jpg | xargs -0 -P 2 -I{} sh -c 'djpeg "$1" >/dev/null' _ {}; }

timed() { # command
  fresh_copy
  local start end
  start=$(now)
  "$1"
  end=$(now)
  calc "$end - $start"
}

declare -A times=()
names=(decision framed djpeg)
commands=(run_decision run_framed run_djpeg)
echo "frame_bench: $rounds rounds, 30 photos, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
fresh_copy
"$vizaro" frame --dry-run "$work/class"/*.jpg | awk -F'\t' '$2 == "-" { missed++ } END { printf "faces found on %d of %d photos\n", NR - missed, NR }'
alternate_rounds "$rounds"
decision=$(med decision)
framed=$(med framed)
djpeg=$(med djpeg)
echo
echo "medians, seconds for 30 photos:"
printf '  decision on one core  %6.2f   %.0f ms per photo (target <= 150)\n' "$decision" "$(calc "$decision * 1000 / 30")"
printf '  framed and written    %6.2f   djpeg whole, 2 processes %6.2f   ratio %.2f (target <= 1.5)\n' \
  "$framed" "$djpeg" "$(calc "$framed / $djpeg")"

fresh_copy
kb=$(/usr/bin/time -v "$vizaro" frame "$work/class"/*.jpg 2>&1 >/dev/null |
  awk -F': ' '/Maximum resident set size/ { print $2 }')
printf '\npeak resident memory of vizaro frame on 30 photos: %.1f MB (target <= 250)\n' "$(calc "$kb / 1024")"
rm -rf -- "${work:?}"
