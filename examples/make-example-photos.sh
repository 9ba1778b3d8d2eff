#!/usr/bin/env bash
# Draws the portraits of the bundled example: one 300 x 400 JPEG per line of classe-5e3.csv,
# named "NOM Prénom.jpg" in classe-5e3/, showing a simple head-and-shoulders figure whose
# background, skin, hair and shirt colours vary from one person to the next.
# The pictures are our own drawings (no photo of anyone); run once, the files are committed.
# Needs ImageMagick 6 (`convert`). Same input, same files.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
roster="$here/classe-5e3.csv"
out="$here/classe-5e3"
CONVERT=${CONVERT:-/usr/bin/convert}
export MAGICK_THREAD_LIMIT=1

backgrounds=("#8fb8de" "#a7c957" "#f4d58d" "#c8b6ff" "#9ad1d4" "#f7a072" "#b8c0ff" "#e9c46a")
skins=("#f1c27d" "#e0ac69" "#c68642" "#8d5524" "#ffdbac" "#d8a47f")
hairs=("#2b1d0e" "#4e3117" "#a0522d" "#d9b36c" "#1c1c1c" "#7b3f00" "#b55239")
shirts=("#1d3557" "#e63946" "#2a9d8f" "#f4a261" "#6a4c93" "#264653" "#ffb703" "#588157")

# One portrait: index (for the colours) and output file.
draw_portrait() {
  local i=$1 file=$2
  local bg=${backgrounds[$((i % ${#backgrounds[@]}))]}
  local skin=${skins[$(((i * 5 + 1) % ${#skins[@]}))]}
  local hair=${hairs[$(((i * 3 + 2) % ${#hairs[@]}))]}
  local shirt=${shirts[$(((i * 7 + 3) % ${#shirts[@]}))]}
  local long_hair=()
  if ((i % 2 == 0)); then
    long_hair=(-fill "$hair" -draw "roundrectangle 88,120 212,300 40,40")
  fi
  "$CONVERT" -size 300x400 "gradient:$bg-white" \
    "${long_hair[@]}" \
    -fill "$shirt" -draw "ellipse 150,400 130,110 180,360" \
    -fill "$skin" -draw "rectangle 132,230 168,300" \
    -fill "$hair" -draw "ellipse 150,150 70,82 0,360" \
    -fill "$skin" -draw "ellipse 150,175 60,72 0,360" \
    -fill "$hair" -draw "ellipse 150,122 62,34 180,360" \
    -fill "#2b2b2b" -draw "ellipse 128,170 6,7 0,360" -draw "ellipse 172,170 6,7 0,360" \
    -fill none -stroke "#8a3b3b" -strokewidth 3 -draw "arc 130,195 170,220 20,160" \
    -strip -sampling-factor 2x2,1x1,1x1 -quality 80 "JPEG:$file"
}

mkdir -p "$out"
rm -f "$out"/*.jpg
i=0
while IFS=';' read -r name firstname || [[ -n $name ]]; do
  name=${name%$'\r'} firstname=${firstname%$'\r'}
  [[ -z $name ]] && continue
  draw_portrait "$i" "$out/$name $firstname.jpg"
  i=$((i + 1))
done <"$roster"
echo "make-example-photos.sh: $i portraits in $out"
