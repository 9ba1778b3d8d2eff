#!/usr/bin/env bash
# generate_bench.sh - speed and peak memory of `vizaro generate`, beside two yardsticks.
#
# Speed, on the 30-photo set of 12-megapixel JPEGs that /work/shared/bench/make-photos.sh makes
# (4000 x 3000 and 3000 x 4000, 4:2:0, 2-4 MB each, like phone photos); ROUNDS rounds (5 by
# default), the three commands one after the other in each round so that the load of a shared
# machine falls on all of them alike; the median of each and the ratios are printed:
#   generate  vizaro generate of the board to PDF (title and subtitle, ratio 0.75, landscape)
#   floor     djpeg of every photo, in as many processes as cores (xargs -P): the time just to
#             decode the photos at full size, which no board made from full pictures can beat
#   montage   ImageMagick's board, shared/bench/montage-board.sh -H tile -l app -f pdf (photos
#             decoded with the size hint, i.e. DCT-scaled, then the page wrapped into a PDF)
# Memory: the peak resident size (/usr/bin/time -v) of boards of 10, 30 and 300 photos (the
# 300-photo folder repeats the 30 photos as hard links).
#
# Usage: bench/generate_bench.sh [path/to/vizaro]
#   BENCH_ROOT   where the photos and boards go (default /tmp/vizaro-bench)
#   MAKE_PHOTOS  the photo generator (default ../shared/bench/make-photos.sh beside the project)
#   MONTAGE_BOARD  the montage yardstick (default ../shared/bench/montage-board.sh)
#   ROUNDS       rounds of the speed comparison (default 5)
# Needs djpeg (libjpeg-turbo-progs), img2pdf and /usr/bin/time (time); installs them with
# apt-get when they are missing and the script runs as root.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
vizaro="${1:-${VIZARO_BUILD_DIR:-$root/build}/vizaro}"
bench_root="${BENCH_ROOT:-/tmp/vizaro-bench}"
make_photos="${MAKE_PHOTOS:-$root/../shared/bench/make-photos.sh}"
montage_board="${MONTAGE_BOARD:-$root/../shared/bench/montage-board.sh}"
rounds="${ROUNDS:-5}"
cores=$(nproc)
[[ -x $vizaro ]] || { echo "generate_bench.sh: $vizaro not built" >&2; exit 1; }

# ---- Tools ----------------------------------------------------------------------------------
missing=()
command -v djpeg >/dev/null || missing+=(libjpeg-turbo-progs)
command -v img2pdf >/dev/null || missing+=(img2pdf)
[[ -x /usr/bin/time ]] || missing+=(time)
if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null; then
    echo "installing ${missing[*]}" >&2
    apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "generate_bench.sh: please install ${missing[*]}" >&2
    exit 1
  fi
fi

# ---- Photos ---------------------------------------------------------------------------------
photos="$bench_root/photos-full-30"
if [[ ! -f $photos/SHA256SUMS ]]; then
  rm -rf -- "$photos"
  "$make_photos" -n 30 -o "$photos"
fi

# A folder of n photos (n a multiple of 30 or at most 30) and its roster, as hard links.
photo_folder() {
  local n=$1 dir="$bench_root/generate-photos-$1"
  if [[ $n -eq 30 ]]; then echo "$photos"; return; fi
  if [[ ! -f $dir/classe.csv ]] || [[ $(wc -l <"$dir/classe.csv") -ne $n ]]; then
    rm -rf -- "$dir"
    mkdir -p "$dir"
    for ((i = 1; i <= n; i++)); do
      ln "$photos/$(printf 'IMG_%04d.jpg' $(((i - 1) % 30 + 1)))" "$dir/$(printf 'IMG_%04d.jpg' "$i")"
      printf 'NOM%d;Prénom %d\n' "$i" "$i" >>"$dir/classe.csv"
    done
  fi
  echo "$dir"
}

generate() { # folder output
  "$vizaro" generate --roster "$1/classe.csv" --photos "$1" --title "Classe de 5e3" \
    --subtitle "Année 2026-2027" --output "$2" >/dev/null
}

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# ---- Speed ----------------------------------------------------------------------------------
out="$bench_root/generate-bench"
mkdir -p "$out"
: >"$out/generate.s"; : >"$out/floor.s"; : >"$out/montage.s"
echo "speed: 30 photos of 12 MP, $rounds rounds, $cores cores" >&2
for ((r = 1; r <= rounds; r++)); do
  t0=$(now); generate "$photos" "$out/board.pdf"; t1=$(now)
  echo "$t1 - $t0" | bc -l >>"$out/generate.s"
  t0=$(now)
  find "$photos" -maxdepth 1 -name 'IMG_*.jpg' -print0 |
    xargs -0 -P "$cores" -n 1 djpeg -outfile /dev/null
  t1=$(now)
  echo "$t1 - $t0" | bc -l >>"$out/floor.s"
  t0=$(now); "$montage_board" -q -H tile -l app -f pdf "$photos" "$out/montage" >/dev/null; t1=$(now)
  echo "$t1 - $t0" | bc -l >>"$out/montage.s"
  printf '  round %d: generate %.2f s, floor %.2f s, montage %.2f s\n' "$r" \
    "$(tail -1 "$out/generate.s")" "$(tail -1 "$out/floor.s")" "$(tail -1 "$out/montage.s")" >&2
done
g=$(median <"$out/generate.s"); f=$(median <"$out/floor.s"); m=$(median <"$out/montage.s")
printf '%-10s %10s\n' "" "median (s)"
printf '%-10s %10.2f\n' generate "$g" floor "$f" montage "$m"
printf 'generate / floor   = %.2f (target <= 1.10)\n' "$(echo "$g / $f" | bc -l)"
printf 'montage / generate = %.2f (target >= 1.50)\n' "$(echo "$m / $g" | bc -l)"

# ---- Memory ---------------------------------------------------------------------------------
printf '\n%-8s %12s %16s\n' photos "wall (s)" "max RSS (MB)"
for n in 10 30 300; do
  dir=$(photo_folder "$n")
  report="$out/generate-$n.time"
  /usr/bin/time -v -o "$report" "$vizaro" generate --roster "$dir/classe.csv" --photos "$dir" \
    --title "Classe de 5e3" --subtitle "Année 2026-2027" --output "$out/board-$n.pdf" >/dev/null
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {
    n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s }' "$report")
  rss=$(awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$report")
  printf '%-8s %12s %16s\n' "$n" "$wall" "$rss"
done
