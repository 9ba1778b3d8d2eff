#!/usr/bin/env bash
# school_bench.sh - a whole school in one run: `vizaro generate --group-by` to one PDF, beside the
# time djpeg takes to decode the same photos whole.
#
# A school of 10 classes of 30 photos of 12 megapixels, each class in its own sub-folder (the 30
# photos of /work/shared/bench/make-photos.sh, repeated as hard links), and a roster of 300 rows
# whose third column is the class. ROUNDS rounds (5 by default), the two commands in turn, the
# order reversed every other round; medians and the ratio are printed:
#   school   vizaro generate --group-by 3 of the 10 pages to one PDF
#   floor    djpeg of every photo whole, on 2 processes (xargs -P 2)
# Memory: the peak resident size (/usr/bin/time -v) of the school of 10 classes and of 20 (the
# school doubled). Size: the school's PDF beside the sum of the 10 one-class PDFs.
#
# Usage: bench/school_bench.sh [path/to/vizaro]
#   BENCH_ROOT   where the photos and boards go (default /tmp/vizaro-bench)
#   MAKE_PHOTOS  the photo generator (default ../shared/bench/make-photos.sh beside the project)
#   ROUNDS       rounds of the speed comparison (default 5)
# Needs djpeg (libjpeg-turbo-progs) and /usr/bin/time (time); installs them with apt-get when
# they are missing and the script runs as root.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
vizaro="${1:-${VIZARO_BUILD_DIR:-$root/build}/vizaro}"
bench_root="${BENCH_ROOT:-/tmp/vizaro-bench}"
make_photos="${MAKE_PHOTOS:-$root/../shared/bench/make-photos.sh}"
rounds="${ROUNDS:-5}"
[[ -x $vizaro ]] || { echo "school_bench.sh: $vizaro not built" >&2; exit 1; }

# shellcheck source=bench/benchlib.sh
source "$root/bench/benchlib.sh"
need_tools school_bench.sh djpeg:libjpeg-turbo-progs /usr/bin/time:time

photos="$bench_root/photos-full-30"
if [[ ! -f $photos/SHA256SUMS ]]; then
  rm -rf -- "$photos"
  "$make_photos" -n 30 -o "$photos" >&2
fi

# A school of $1 classes: sub-folders 5e1 ... of hard links, and its roster.
school() {
  local classes=$1 dir="$bench_root/school-$1"
  if [[ ! -f $dir/eleves.csv ]]; then
    rm -rf -- "$dir"
    mkdir -p "$dir/photos"
    local c i
    for ((c = 1; c <= classes; c++)); do
      mkdir -p "$dir/photos/5e$c"
      ln "$photos"/*.jpg "$dir/photos/5e$c/"
      for ((i = 1; i <= 30; i++)); do
        printf 'NOM%03d;Prénom %d;5e%d\n' "$(((c - 1) * 30 + i))" "$i" "$c" >>"$dir/eleves.csv"
      done
    done
  fi
  echo "$dir"
}
ten=$(school 10)
twenty=$(school 20)
out="$bench_root/school-out"
rm -rf -- "$out"
mkdir -p "$out"


run_school() {
  "$vizaro" generate --roster "$ten/eleves.csv" --photos "$ten/photos" --group-by 3 \
    --title "Collège" --output "$out/ecole.pdf"
}
run_floor() { find "$ten/photos" -name '*.jpg' -print0 | xargs -0 -P 2 -I{} sh -c 'djpeg "$1" >/dev/null' _ {}; }
timed() {
  local start end
  start=$(now)
  "$1"
  end=$(now)
  calc "$end - $start"
}

declare -A times=()
names=(school floor)
commands=(run_school run_floor)
echo "school_bench: $rounds rounds, 300 photos in 10 classes, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
alternate_rounds "$rounds"
school_time=$(med school)
floor_time=$(med floor)
echo
printf 'medians: school %.2f s, djpeg floor %.2f s, ratio %.2f (target <= 1.1)\n' \
  "$school_time" "$floor_time" "$(calc "$school_time / $floor_time")"

peak() { # school folder
  /usr/bin/time -v "$vizaro" generate --roster "$1/eleves.csv" --photos "$1/photos" --group-by 3 \
    --title "Collège" --output "$out/peak.pdf" 2>&1 >/dev/null |
    awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }'
}
echo "peak resident memory: 10 classes $(peak "$ten") MB, 20 classes $(peak "$twenty") MB (target <= 150, flat)"

sum=0
for ((c = 1; c <= 10; c++)); do
  grep ";5e$c\$" "$ten/eleves.csv" >"$out/5e$c.csv"
  "$vizaro" generate --roster "$out/5e$c.csv" --photos "$ten/photos/5e$c" \
    --title "Collège – 5e$c" --output "$out/5e$c.pdf"
  sum=$((sum + $(stat -c %s "$out/5e$c.pdf")))
done
size=$(stat -c %s "$out/ecole.pdf")
printf 'PDF: school %d bytes, the 10 one-class PDFs %d bytes, ratio %.4f (target <= 1.01)\n' \
  "$size" "$sum" "$(calc "$size / $sum")"
