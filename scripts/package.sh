#!/usr/bin/env bash
# Builds the Debian package of Vizaro and prints its path (build/package/vizaro_<version>_<arch>.deb,
# or under $VIZARO_BUILD_DIR). Install it with: apt-get install ./vizaro_*.deb
#
#   scripts/package.sh           the package
#   scripts/package.sh --check   the package, then a check on a clean Debian 12 root: the package
#                                is installed there with apt-get (its dependencies come from the
#                                archive), then the installed copy runs `vizaro --version` and
#                                `vizaro generate` on the example class it ships.
#
# The check needs root (debootstrap, chroot) and the network. Its base system is made once with
# debootstrap and kept in ~/.cache/vizaro (or $XDG_CACHE_HOME/vizaro); each check starts from a
# fresh copy of it. Where it cannot run, it says so and exits 0 with the package built.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VIZARO_BUILD_DIR:-$root/build}"

check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *)
    echo "Utilisation : scripts/package.sh [--check]" >&2
    exit 2
    ;;
esac

"$root/scripts/build.sh" vizaro vizaro_packaging >&2
out="$build/package"
mkdir -p "$out"
rm -f "$out"/vizaro_*.deb
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; exit 1; }
deb=$(ls "$out"/vizaro_*.deb)
echo "$deb"
$check || exit 0

skip() {
  echo "SKIPPED: clean Debian 12 check: $*" >&2
  exit 0
}
[ "$(id -u)" -eq 0 ] || skip "needs root (debootstrap and chroot)"
if ! command -v debootstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >&2 ||
    skip "debootstrap cannot be installed"
fi

cache="${XDG_CACHE_HOME:-$HOME/.cache}/vizaro"
base="$cache/debian12-minbase.tar"
if [ ! -f "$base" ]; then
  mkdir -p "$cache"
  fresh=$(mktemp -d "$cache/debootstrap.XXXXXX")
  echo "Making a minimal Debian 12 base system (once; a few minutes)..." >&2
  if ! debootstrap --variant=minbase bookworm "$fresh/root" >"$cache/debootstrap.log" 2>&1; then
    tail -n 20 "$cache/debootstrap.log" >&2
    rm -rf "$fresh"
    skip "debootstrap failed (no network?)"
  fi
  tar -C "$fresh/root" -cf "$base.part" . && mv "$base.part" "$base"
  rm -rf "$fresh"
fi

work=$(mktemp -d)
chroot_dir="$work/root"
cleanup() {
  umount "$chroot_dir/proc" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$chroot_dir"
tar -C "$chroot_dir" -xf "$base"
cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf"
mount -t proc proc "$chroot_dir/proc" || skip "cannot mount /proc in the clean root"
cp "$deb" "$chroot_dir/tmp/"
in_root() {
  chroot "$chroot_dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"
}

echo "Installing $(basename "$deb") on a clean Debian 12..." >&2
in_root apt-get update -qq >&2 || skip "apt-get update failed in the clean root (no network?)"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "/tmp/$(basename "$deb")" >"$work/apt.log" 2>&1 || { tail -n 30 "$work/apt.log" >&2; exit 1; }

status=0
version=$(in_root vizaro --version) || status=1
echo "installed copy: vizaro --version: $version" >&2
[ "$version" = "$(dpkg-deb -f "$deb" Version | sed 's/^/Vizaro /')" ] ||
  { echo "FAIL: vizaro --version printed '$version'" >&2; status=1; }

# The fonts the board asks for by name are there, as on the machine that made the package.
for font in "Arial:Liberation Sans" "Tahoma:DejaVu Sans"; do
  found=$(in_root fc-match -f '%{family}' "${font%%:*}" 2>/dev/null) || found=""
  echo "installed copy: the font ${font%%:*} is $found" >&2
  [[ $found == *"${font#*:}"* ]] || { echo "FAIL: ${font%%:*} is not ${font#*:}" >&2; status=1; }
done

examples=/usr/share/doc/vizaro/examples
for output in trombinoscope.pdf trombinoscope.png; do
  if in_root vizaro generate --roster "$examples/classe-5e3.csv" --photos "$examples/classe-5e3" \
    --title "Classe de 5e3" --subtitle "Année 2026-2027" --output "/tmp/$output" 2>"$work/err"; then
    size=$(stat -c %s "$chroot_dir/tmp/$output")
    echo "installed copy: vizaro generate wrote $output ($size bytes)" >&2
  else
    cat "$work/err" >&2
    echo "FAIL: vizaro generate --output $output" >&2
    status=1
  fi
done
head -c 5 "$chroot_dir/tmp/trombinoscope.pdf" 2>/dev/null | grep -q '%PDF-' ||
  { echo "FAIL: the board is not a PDF" >&2; status=1; }
[ "$status" -eq 0 ] && echo "clean Debian 12 check passed" >&2
exit "$status"
