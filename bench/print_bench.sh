#!/usr/bin/env bash
# print_bench.sh - the print PDF (`vizaro generate --print`) beside the ordinary PDF and beside
# ImageMagick's board at 300 dpi.
#
# On the 30-photo set of 12-megapixel JPEGs of ../shared/bench/make-photos.sh; ROUNDS rounds
# (5 by default), the three commands one after the other in each round so that the load of a
# shared machine falls on all of them alike; medians, ratios, file sizes, then the peak
# resident memory (/usr/bin/time -v) of each command:
#   ordinary  vizaro generate to PDF (title and subtitle, ratio 0.75, landscape)
#   print     the same with --print (A4)
#   montage   ImageMagick's montage of the same grid at the print's 300 dpi: each photo area
#             and the labels scaled by the print's photo pixels per board pixel, the photos
#             decoded with the size hint (DCT scaling, as the print does), the page written
#             as a JPEG (quality 90) at 300 dpi and wrapped by img2pdf into a PDF
# Targets: print <= 1.5 x ordinary, print's peak memory <= 200 MB, print file <= 4 MB.
#
# Usage: bench/print_bench.sh [path/to/vizaro]
#   BENCH_ROOT   where the photos and boards go (default /tmp/vizaro-bench)
#   MAKE_PHOTOS  the photo generator (default ../shared/bench/make-photos.sh beside the project)
#   ROUNDS       rounds (default 5)
# Needs montage (imagemagick), img2pdf, bc and /usr/bin/time; installs img2pdf and time with
# apt-get when they are missing and the script runs as root.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
vizaro="${1:-${VIZARO_BUILD_DIR:-$root/build}/vizaro}"
bench_root="${BENCH_ROOT:-/tmp/vizaro-bench}"
make_photos="${MAKE_PHOTOS:-$root/../shared/bench/make-photos.sh}"
rounds="${ROUNDS:-5}"
montage=${MONTAGE:-/usr/bin/montage}
[[ -x $vizaro ]] || { echo "print_bench.sh: $vizaro not built" >&2; exit 1; }

missing=()
command -v img2pdf >/dev/null || missing+=(img2pdf)
[[ -x /usr/bin/time ]] || missing+=(time)
if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null; then
    apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "print_bench.sh: please install ${missing[*]}" >&2
    exit 1
  fi
fi

photos="$bench_root/photos-full-30"
if [[ ! -f $photos/SHA256SUMS ]]; then
  rm -rf -- "$photos"
  "$make_photos" -n 30 -o "$photos"
fi
out="$bench_root/print-bench"
mkdir -p "$out"

title="Classe de 5e3"
subtitle="Année 2026-2027"
board=("$vizaro" generate --roster "$photos/classe.csv" --photos "$photos" --title "$title"
  --subtitle "$subtitle")
ordinary() { "${board[@]}" --output "$1" >/dev/null; }
for_print() { "${board[@]}" --print --output "$1" >/dev/null; }

# ---- montage at 300 dpi ---------------------------------------------------------------------
# The board's grid (read from --dry-run, in French) scaled by the print's factor: A4 landscape less 5 mm on
# each side, 1400 x 990 board pixels, 300 photo pixels per inch.
read -r cols rows cw ch < <(LC_ALL=C "$vizaro" generate --roster "$photos/classe.csv" --photos "$photos" \
  --title "$title" --subtitle "$subtitle" --dry-run |
  sed -n 's/^grille : \([0-9]*\) x \([0-9]*\), case \([0-9]*\) x \([0-9]*\)$/\1 \2 \3 \4/p')
factor=$(echo "m = 5 * 72 / 25.4; a = (842 - 2 * m) / 1400; b = (595 - 2 * m) / 990;
  if (a < b) s = a else s = b; s * 300 / 72" | bc -l)
scaled() { printf '%.0f' "$(echo "$1 * $factor" | bc -l)"; }
pw=$(scaled "$cw"); ph=$(scaled $((8 * ch / 10 - ch / 100))); pt=$(scaled $((ch / 10 - 6)))
pick_font() { for f in "$@"; do [[ -r $f ]] && { echo "$f"; return; }; done; echo DejaVu-Sans; }
font=$(pick_font /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf \
                 /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
mapfile -t files < <(find "$photos" -maxdepth 1 -name 'IMG_*.jpg' -printf '%f\n' | sort -V)
mapfile -t roster < <(sed 's/\r$//' "$photos/classe.csv")
args=()
for ((i = 0; i < ${#files[@]}; i++)); do
  IFS=';' read -r nom prenom _ <<<"${roster[i]}"
  args+=(-label "$nom"$'\n'"$prenom" "$photos/${files[i]}")
done
export MAGICK_CONFIGURE_PATH="$root/../shared/bench" # lifts Debian's cache caps
montage300() {
  "$montage" -define "jpeg:size=${pw}x${ph}" \
    -background white -fill black -font "$font" -pointsize "$pt" "${args[@]}" \
    -tile "${cols}x${rows}" -geometry "${pw}x${ph}+0+0" -bordercolor black -border 1 \
    -title "$title" -quality 90 -sampling-factor '2x2,1x1,1x1' -interlace none -strip \
    -density 300 -units PixelsPerInch "JPEG:$1.jpg"
  img2pdf -o "$1.pdf" "$1.jpg"
}

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
elapsed() { # file command...
  local file=$1 t0 t1
  shift
  t0=$(now); "$@"; t1=$(now)
  echo "$t1 - $t0" | bc -l >>"$file"
}

# ---- speed ----------------------------------------------------------------------------------
: >"$out/ordinary.s"; : >"$out/print.s"; : >"$out/montage.s"
echo "30 photos of 12 MP, $rounds rounds, $(nproc) cores; montage photo area ${pw}x${ph}" >&2
for ((r = 1; r <= rounds; r++)); do
  elapsed "$out/ordinary.s" ordinary "$out/ordinary.pdf"
  elapsed "$out/print.s" for_print "$out/print.pdf"
  elapsed "$out/montage.s" montage300 "$out/montage"
  printf '  round %d: ordinary %.2f s, print %.2f s, montage %.2f s\n' "$r" \
    "$(tail -1 "$out/ordinary.s")" "$(tail -1 "$out/print.s")" "$(tail -1 "$out/montage.s")" >&2
done
o=$(median <"$out/ordinary.s"); p=$(median <"$out/print.s"); m=$(median <"$out/montage.s")

# ---- memory ---------------------------------------------------------------------------------
rss() { # command...
  /usr/bin/time -v -o "$out/rss.time" "$@" >/dev/null
  awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$out/rss.time"
}
ro=$(rss "${board[@]}" --output "$out/ordinary.pdf")
rp=$(rss "${board[@]}" --print --output "$out/print.pdf")
# montage's own peak (img2pdf, which follows it, needs less).
rm_=$(rss "$montage" -define "jpeg:size=${pw}x${ph}" -background white -fill black \
  -font "$font" -pointsize "$pt" "${args[@]}" -tile "${cols}x${rows}" \
  -geometry "${pw}x${ph}+0+0" -bordercolor black -border 1 -title "$title" -quality 90 \
  -sampling-factor '2x2,1x1,1x1' -interlace none -strip -density 300 -units PixelsPerInch \
  "JPEG:$out/montage.jpg")
mb() { printf '%.2f' "$(echo "$(stat -c %s "$1") / 1048576" | bc -l)"; }

printf '%-9s %11s %14s %10s\n' "" "median (s)" "max RSS (MB)" "file (MB)"
printf '%-9s %11.2f %14s %10s\n' ordinary "$o" "$ro" "$(mb "$out/ordinary.pdf")"
printf '%-9s %11.2f %14s %10s\n' print "$p" "$rp" "$(mb "$out/print.pdf")"
printf '%-9s %11.2f %14s %10s\n' montage "$m" "$rm_" "$(mb "$out/montage.pdf")"
printf 'print / ordinary = %.2f (target <= 1.50)\n' "$(echo "$p / $o" | bc -l)"
printf 'montage / print  = %.2f\n' "$(echo "$m / $p" | bc -l)"
