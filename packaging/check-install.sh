#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop finds there: every file in
# its place, a valid menu entry and AppStream file, an English and a French man page that render
# and list every option of `vizaro generate`, a bash completion that completes; then builds the
# Debian package and checks its dependencies and contents.
#   packaging/check-install.sh BUILD_DIR VIZARO_BINARY
set -uo pipefail
build=$1
vizaro=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

prefix=$work/usr
if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "FAIL: cmake --install" >&2
  exit 1
fi

# --- Files in their places -------------------------------------------------------------------
expected_files=(
  bin/vizaro
  share/applications/vizaro.desktop
  share/metainfo/example.vizaro.vizaro.metainfo.xml
  share/icons/hicolor/scalable/apps/vizaro.svg
  share/man/man1/vizaro.1.gz
  share/man/fr/man1/vizaro.1.gz
  share/bash-completion/completions/vizaro
  share/doc/vizaro/examples/classe-5e3.csv
  "share/doc/vizaro/examples/classe-5e3/MOREAU Jérôme.jpg"
)
for size in 16 32 48 64 128 256; do
  expected_files+=("share/icons/hicolor/${size}x${size}/apps/vizaro.png")
done
for file in "${expected_files[@]}"; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/bin/vizaro" ] || fail "bin/vizaro is not executable"

# Each PNG icon has the size its folder says.
for size in 16 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/vizaro.png
  [ -f "$png" ] || continue
  read -r width height < <(od -An -j16 -N8 -tu1 "$png" |
    awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
  [ "$width x $height" = "$size x $size" ] || fail "icon ${size}x${size} is $width x $height"
done

# The installed program is the built one.
"$prefix/bin/vizaro" --version | grep -qx "Vizaro [0-9.]*" || fail "installed vizaro --version"

# --- Validators ------------------------------------------------------------------------------
desktop-file-validate "$prefix/share/applications/vizaro.desktop" >"$work/desktop.log" 2>&1 ||
  { cat "$work/desktop.log" >&2; fail "desktop-file-validate"; }
appstreamcli validate --no-net "$prefix/share/metainfo/example.vizaro.vizaro.metainfo.xml" \
  >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }
# The screenshot the AppStream file shows is the one kept beside it.
metainfo=$prefix/share/metainfo/example.vizaro.vizaro.metainfo.xml
grep -q "<image>" "$metainfo" || fail "the AppStream file shows no screenshot"
for image in $(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$metainfo"); do
  [ -f "$(dirname "$0")/screenshots/${image##*/}" ] || fail "no screenshot ${image##*/} in packaging/screenshots"
done
grep -qx 'Exec=vizaro %f' "$prefix/share/applications/vizaro.desktop" ||
  fail "the menu entry does not pass the file to open"

# --- Man pages -------------------------------------------------------------------------------
# The English page under man1, the French one under fr/man1 (man shows it under a French locale).
# Each lists every option of the help in its own language with the value it takes ("--roster
# FILE", "--roster FICHIER"), read here independently of the build's own reading.
#   check_man_page PAGE LOCALE HEADING...   (LOCALE: the LC_ALL under which the program speaks
#                                            the page's language)
check_man_page() {
  local page=$1 locale=$2
  shift 2
  local man_text=$work/man.${locale%%_*}.txt heading word option
  if ! LC_ALL=C.UTF-8 MANWIDTH=100 man --warnings -l "$prefix/$page" \
    >"$man_text" 2>"$work/man.err"; then
    fail "$page: man -l does not render the page"
  fi
  [ -s "$work/man.err" ] && { cat "$work/man.err" >&2; fail "$page: man -l warns"; }
  for heading in "$@"; do
    grep -q "^$heading" "$man_text" || fail "$page: no section $heading"
  done
  for word in generate roster-from-photos rotate frame import --right --left --version; do
    grep -q -- "$word" "$man_text" || fail "$page does not mention $word"
  done
  local shown_options
  mapfile -t shown_options < <(LANGUAGE= LC_ALL=$locale "$vizaro" generate --help |
    grep -oE -- '^  (-h, )?--[a-z][a-z-]*( [A-Z]+)?' | sed -E 's/^  (-h, )?//' | sort -u)
  [ "${#shown_options[@]}" -ge 15 ] ||
    fail "$page: only ${#shown_options[@]} options read from the $locale help"
  [ "$(printf '%s\n' "${shown_options[@]}" | grep -c ' ')" -ge 5 ] ||
    fail "$page: the $locale help shows too few option values"
  for option in "${shown_options[@]}"; do
    grep -qE -- "(^|[ ,])$option( |$)" "$man_text" || fail "$page lacks $option"
  done
  grep -qF "$prefix/share/doc/vizaro/examples/classe-5e3.csv" "$man_text" ||
    fail "$page: the example's installed path is missing"
}
check_man_page share/man/man1/vizaro.1.gz en_US.UTF-8 NAME SYNOPSIS DESCRIPTION COMMANDS \
  "GENERATE OPTIONS" "EXIT STATUS" ENVIRONMENT EXAMPLES FILES
check_man_page share/man/fr/man1/vizaro.1.gz fr_FR.UTF-8 NOM SYNOPSIS DESCRIPTION COMMANDES \
  "OPTIONS DE GENERATE" "CODES DE SORTIE" ENVIRONNEMENT EXEMPLES FICHIERS

# --- Bash completion -------------------------------------------------------------------------
# The options the completion offers for generate: those of the help.
mapfile -t help_options < <("$vizaro" generate --help | grep -E '^  (-h, )?--' |
  grep -oE -- '--[a-z][a-z-]*' | sort -u)
[ "${#help_options[@]}" -ge 15 ] || fail "only ${#help_options[@]} options read from the help"
completion=$prefix/share/bash-completion/completions/vizaro
mkdir -p "$work/cwd/cours"
touch "$work/cwd/classe.csv" "$work/cwd/classe.pdf" "$work/cwd/CLASSE2.TXT" "$work/cwd/photo.jpg"
# One case a line: the words typed so far (the last one is being completed) | the completions
# sorted and joined by spaces.
cases=(
  'vizaro gen|generate'
  'vizaro ro|roster-from-photos rotate'
  'vizaro --v|--version'
  'vizaro c|classe.csv cours'
  'vizaro generate --ro|--roster --rows'
  'vizaro generate --dry|--dry-run'
  'vizaro generate -|'"$(printf '%s\n' "${help_options[@]}" | sort | tr '\n' ' ' | sed 's/ $//')"
  'vizaro generate --roster c|classe.csv cours'
  'vizaro generate --roster C|CLASSE2.TXT'
  'vizaro generate --photos c|cours'
  'vizaro generate --output c|classe.pdf cours'
  'vizaro generate --separator |, \; tab'
  'vizaro generate --title |'
  'vizaro generate --name-column |'
  'vizaro generate --title T --po|--portrait'
  'vizaro roster-from-photos c|cours'
  'vizaro roster-from-photos cours c|classe.csv cours'
  'vizaro rotate --|--help --left --right'
  'vizaro rotate --left p|photo.jpg'
  'vizaro im|import'
  'vizaro import --to c|cours'
  'vizaro import --ro|--roster --rows'
  'vizaro import --roster c|classe.csv cours'
  'vizaro import --to cours p|photo.jpg'
)
for case in "${cases[@]}"; do
  line=${case%%|*}
  expected=${case#*|}
  got=$(cd "$work/cwd" && bash --norc -c '
    source "$1"
    read -ra COMP_WORDS <<<"$2"
    [[ $2 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _vizaro
    printf "%s\n" "${COMPREPLY[@]}" | sort -u | tr "\n" " " | sed "s/ $//"' _ "$completion" "$line")
  [ "$got" = "$expected" ] || fail "completion of '$line': got '$got', expected '$expected'"
done

# --- Debian package --------------------------------------------------------------------------
if command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
  if cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1; then
    deb=$(ls "$work"/deb/vizaro_*.deb 2>/dev/null | head -n 1)
    if [ -z "$deb" ]; then
      fail "cpack wrote no vizaro_*.deb"
    else
      depends=$(dpkg-deb -f "$deb" Depends)
      for package in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo libpng16-16 libexif12 libc6 \
        fonts-liberation fonts-dejavu-core; do
        grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "the package does not depend on $package: $depends"
      done
      contents=$(dpkg-deb -c "$deb")
      for file in "${expected_files[@]}"; do
        grep -qF -- "./usr/$file" <<<"$contents" || fail "not in the package: /usr/$file"
      done
      grep -qE '^-rwxr-xr-x root/root .* \./usr/bin/vizaro$' <<<"$contents" ||
        fail "/usr/bin/vizaro is not an executable owned by root"
      for page in man1/vizaro.1.gz fr/man1/vizaro.1.gz; do
        dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/man/$page" >"$work/packaged.1.gz"
        LC_ALL=C.UTF-8 MANWIDTH=100 man -l "$work/packaged.1.gz" 2>/dev/null |
          grep -qF " /usr/share/doc/vizaro/examples/classe-5e3.csv" ||
          fail "the packaged man page $page names another examples folder than /usr/share/doc/vizaro/examples"
      done
    fi
  else
    cat "$work/cpack.log" >&2
    fail "cpack -G DEB"
  fi
else
  echo "SKIPPED: the Debian package (dpkg-deb or dpkg-shlibdeps is missing)"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "install and package checked"
