#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang (into build-fuzz/, or $VIZARO_FUZZ_BUILD_DIR) and
# runs each for SECONDS (60 by default), as many at a time as there are cores, on its seeds
# (fuzz/seeds/<target>) plus the shared photo corpus beside the project when there is one. Prints the executions and findings per target;
# exits 1 on any finding (a crash, a sanitizer report, a broken invariant, a timeout, memory
# beyond the limit). Findings are kept in the run's folder, printed at the end.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VIZARO_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_roster fuzz_photoname fuzz_jpeg2pdf fuzz_jpegdec fuzz_pngdec fuzz_exif fuzz_photoheader fuzz_phonedec)

"$root/scripts/setup.sh"
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVIZARO_FUZZ=ON >/dev/null
fi
build_targets=()
for target in "${targets[@]}"; do
  build_targets+=(--target "$target")
done
cmake --build "$build" --parallel "$(nproc)" "${build_targets[@]}"

corpus="$root/../shared/corpus"
run="$(mktemp -d "${TMPDIR:-/tmp}/vizaro-fuzz.XXXXXX")"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen

# The corpus folders each target also reads (those that exist).
extra_inputs() {
  case "$1" in
  fuzz_jpegdec | fuzz_jpeg2pdf) echo "$corpus/jpeg $corpus/generated/jpeg" ;;
  fuzz_exif | fuzz_photoheader) echo "$corpus/jpeg $corpus/png" ;;
  fuzz_pngdec) echo "$corpus/png $corpus/generated/png" ;;
  esac
}
# Longest input tried: a roster or a name stays short; the marker scan and the header reader read
# headers, so larger photos are cut to their first 64 kB; the decoders take photos of up to 1 MB.
max_len() {
  case "$1" in
  fuzz_photoname) echo 512 ;;
  fuzz_roster) echo 16384 ;;
  fuzz_jpeg2pdf | fuzz_exif | fuzz_photoheader) echo 65536 ;;
  *) echo 1048576 ;;
  esac
}

# One target's run: its summary line in $run/<target>/summary, its findings' count in
# $run/<target>/count, what it found printed after.
fuzz_one() {
  local target=$1 work="$run/$1" status=0 folder
  mkdir -p "$work/corpus" "$work/findings"
  local inputs=("$root/fuzz/seeds/$target")
  for folder in $(extra_inputs "$target"); do
    if [ -d "$folder" ]; then inputs+=("$folder"); fi
  done
  echo "== $target: $seconds s on ${inputs[*]}"
  # The timeout is wall-clock time on a machine that may be busy with other work: it catches a
  # hang, not a slow file (each input is decoded up to three times, under the sanitizers).
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=3072 \
    -max_len="$(max_len "$target")" -print_final_stats=1 -artifact_prefix="$work/findings/" \
    "$work/corpus" "${inputs[@]}" >"$work/log" 2>&1 || status=$?
  local execs rate findings
  execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log" | tail -1)"
  # Slow inputs are kept beside the findings (slow-unit-*) but are not findings.
  findings="$(find "$work/findings" -type f ! -name 'slow-unit-*' | wc -l)"
  if [ "$status" -ne 0 ] && [ "$findings" -eq 0 ]; then
    findings=1 # stopped without leaving its input (a report from outside an input)
  fi
  echo "$findings" >"$work/count"
  printf '%-15s %10s execs %8s execs/s %3d findings\n' "$target" "${execs:-?}" "${rate:-?}" \
    "$findings" >"$work/summary"
  cat "$work/summary"
  if [ "$findings" -ne 0 ]; then
    grep -E -m 20 'ERROR|SUMMARY|invariant broken|runtime error|Test unit written' "$work/log" || tail -30 "$work/log"
  fi
}

# As many targets at a time as there are cores: each fuzzer runs on one.
jobs_at_once=$(nproc)
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_at_once" ]; do
    wait -n || true
  done
  fuzz_one "$target" &
done
wait

total_findings=0
summary=()
for target in "${targets[@]}"; do
  total_findings=$((total_findings + $(cat "$run/$target/count" 2>/dev/null || echo 1)))
  summary+=("$(cat "$run/$target/summary" 2>/dev/null || echo "$target: no result")")
done

echo
echo "Fuzzing, $seconds s per target (logs and findings in $run):"
printf '%s\n' "${summary[@]}"
if [ "$total_findings" -ne 0 ]; then
  echo "$total_findings finding(s)."
  exit 1
fi
echo "No finding."
