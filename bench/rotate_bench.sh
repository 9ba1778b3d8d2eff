#!/usr/bin/env bash
# rotate_bench.sh - speed and peak memory of `vizaro rotate`, beside libjpeg-turbo's own tools.
#
# Two sets of 30 photos of 12 megapixels from /work/shared/bench/make-photos.sh (4:2:0, 2-4 MB,
# two in three in portrait):
#   re-encode  4000 x 3000 (and 3000 x 4000): 3000 is not a multiple of the 16-pixel MCU, so
#              vizaro decodes, turns and encodes again at quality 90
#   lossless   4032 x 3024 (and 3024 x 4032): whole MCUs, turned in the DCT domain
# ROUNDS rounds (5 by default); in each round every command runs on a fresh copy of its set
# (the copy is not timed), the commands in turn, the order reversed every other round, so that
# the load of a shared machine falls on all of them alike. Medians and ratios are printed:
#   vizaro-lossless   vizaro rotate --right on the 30 lossless-size photos (one process)
#   jpegtran          jpegtran -rotate 90 of each of the same photos (one process per photo)
#   vizaro-reencode   vizaro rotate --right on the 30 re-encode-size photos (one process)
#   djpeg|cjpeg       djpeg | cjpeg -quality 90 of each of the same photos: the decode and encode
#                     floor, without the turn itself
# Memory: the peak resident size (/usr/bin/time -v) of vizaro rotate on 10, 30 and 90 photos of
# each set (90 repeats the 30 photos as copies).
#
# Usage: bench/rotate_bench.sh [path/to/vizaro]
#   BENCH_ROOT   where the photos go (default /tmp/vizaro-bench)
#   MAKE_PHOTOS  the photo generator (default ../shared/bench/make-photos.sh beside the project)
#   ROUNDS       rounds of the speed comparison (default 5)
# Needs jpegtran, djpeg and cjpeg (libjpeg-turbo-progs) and /usr/bin/time (time); installs them
# with apt-get when they are missing and the script runs as root.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
vizaro="${1:-${VIZARO_BUILD_DIR:-$root/build}/vizaro}"
bench_root="${BENCH_ROOT:-/tmp/vizaro-bench}"
make_photos="${MAKE_PHOTOS:-$root/../shared/bench/make-photos.sh}"
rounds="${ROUNDS:-5}"
[[ -x $vizaro ]] || { echo "rotate_bench.sh: $vizaro not built" >&2; exit 1; }

# ---- Tools ----------------------------------------------------------------------------------
missing=()
command -v jpegtran >/dev/null && command -v djpeg >/dev/null && command -v cjpeg >/dev/null ||
  missing+=(libjpeg-turbo-progs)
[[ -x /usr/bin/time ]] || missing+=(time)
if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null; then
    echo "installing ${missing[*]}" >&2
    apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "rotate_bench.sh: please install ${missing[*]}" >&2
    exit 1
  fi
fi

# ---- Photos ---------------------------------------------------------------------------------
photo_set() { # size folder
  if [[ ! -f $2/SHA256SUMS ]]; then
    rm -rf -- "$2"
    "$make_photos" -n 30 -s "$1" -o "$2" >&2
  fi
}
reencode_set="$bench_root/photos-full-30"
lossless_set="$bench_root/photos-4032x3024-30"
photo_set full "$reencode_set"
photo_set 4032x3024 "$lossless_set"

work="$bench_root/rotate-bench"
# A fresh copy of a set in $work/$2, photos only.
fresh_copy() { # set name
  rm -rf -- "${work:?}/$2"
  mkdir -p "$work/$2"
  cp -- "$1"/*.jpg "$work/$2/"
  sync -f "$work/$2" 2>/dev/null || true
}

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Each command turns (or, for djpeg|cjpeg, re-encodes) every photo of the folder given.
run_vizaro() { "$vizaro" rotate --right "$1"/*.jpg; }
run_jpegtran() {
  local f
  for f in "$1"/*.jpg; do jpegtran -rotate 90 -outfile "$f.out" "$f"; done
}
run_djpeg_cjpeg() {
  local f
  for f in "$1"/*.jpg; do djpeg "$f" | cjpeg -quality 90 >"$f.out"; done
}

calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }

# Seconds for one command on a fresh copy of its set.
timed() { # name set command
  fresh_copy "$2" "$1"
  local start end
  start=$(now)
  "$3" "$work/$1"
  end=$(now)
  calc "$end - $start"
}

declare -A times=()
names=(vizaro-lossless jpegtran vizaro-reencode djpeg-cjpeg)
sets=("$lossless_set" "$lossless_set" "$reencode_set" "$reencode_set")
commands=(run_vizaro run_jpegtran run_vizaro run_djpeg_cjpeg)

echo "rotate_bench: $rounds rounds, 30 photos per command, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
for ((r = 1; r <= rounds; r++)); do
  order=(0 1 2 3)
  ((r % 2 == 0)) && order=(3 2 1 0)
  line="round $r:"
  for i in "${order[@]}"; do
    t=$(timed "${names[$i]}" "${sets[$i]}" "${commands[$i]}")
    times[${names[$i]}]+="$t "
    line+=" ${names[$i]} $(printf '%.2f' "$t")"
  done
  echo "$line"
done

med() { tr ' ' '\n' <<<"${times[$1]}" | grep . | median; }
lossless=$(med vizaro-lossless)
jpegtran=$(med jpegtran)
reencode=$(med vizaro-reencode)
floor=$(med djpeg-cjpeg)
per_photo() { printf '%.0f' "$(calc "$1 * 1000 / 30")"; }
echo
echo "medians, seconds for 30 photos (ms per photo):"
printf '  vizaro lossless   %6.2f (%s)   jpegtran -rotate 90        %6.2f (%s)   ratio %.2f (target <= 1.2)\n' \
  "$lossless" "$(per_photo "$lossless")" "$jpegtran" "$(per_photo "$jpegtran")" "$(calc "$lossless / $jpegtran")"
printf '  vizaro re-encode  %6.2f (%s)   djpeg | cjpeg -quality 90  %6.2f (%s)   ratio %.2f (target <= 1.3)\n' \
  "$reencode" "$(per_photo "$reencode")" "$floor" "$(per_photo "$floor")" "$(calc "$reencode / $floor")"

# ---- Memory ---------------------------------------------------------------------------------
echo
echo "peak resident memory of vizaro rotate (MB):"
for pair in "lossless:$lossless_set" "re-encode:$reencode_set"; do
  label=${pair%%:*}
  set=${pair#*:}
  line="  $label:"
  for n in 10 30 90; do
    dir="$work/memory-$n"
    rm -rf -- "$dir"
    mkdir -p "$dir"
    i=0
    while ((i < n)); do
      for f in "$set"/*.jpg; do
        ((i < n)) || break
        cp -- "$f" "$dir/$(printf 'IMG_%04d.jpg' "$i")"
        i=$((i + 1))
      done
    done
    kb=$(/usr/bin/time -v "$vizaro" rotate --right "$dir"/*.jpg 2>&1 >/dev/null |
      awk -F': ' '/Maximum resident set size/ { print $2 }')
    line+=" $n photos $(printf '%.1f' "$(calc "$kb / 1024")")"
    rm -rf -- "$dir"
  done
  echo "$line"
done
rm -rf -- "${work:?}"
