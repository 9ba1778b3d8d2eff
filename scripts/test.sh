#!/usr/bin/env bash
# Installs what is missing, then checks everything, stopping at the first failure:
# 0. the C++ sources are formatted as .clang-format says (clang-format 14, Debian 12's);
# 1. builds everything (the program, the tests, the benchmarks) and runs every test;
# 2. builds the tests of the layers that read outside input (roster files, photos, PDFs: the
#    roster, board and photoedit layers) again with clang, AddressSanitizer and
#    UndefinedBehaviorSanitizer, in the fuzzing build (build-fuzz/, or $VIZARO_FUZZ_BUILD_DIR,
#    whose libraries already carry both sanitizers: they are compiled once for both uses), and
#    runs them, any report failing the run;
# 3. fuzzes every parser for $VIZARO_FUZZ_SECONDS seconds each (30 by default; scripts/fuzz.sh).
# VIZARO_TEST_QUICK=1 stops after the first step.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VIZARO_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
echo "== Format (clang-format, .clang-format)"
mapfile -t sources < <(find "$root/src" "$root/tests" "$root/bench" "$root/fuzz" \
  \( -name '*.cpp' -o -name '*.h' \) -not -path '*/seeds/*' | sort)
if ! clang-format --dry-run --Werror "${sources[@]}"; then
  echo "Some sources are not formatted: clang-format -i FILE... puts them right." >&2
  exit 1
fi
"$root/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
[ "${VIZARO_TEST_QUICK:-0}" = 1 ] && exit 0

echo "== Tests of the roster, board and photoedit layers under AddressSanitizer and UndefinedBehaviorSanitizer"
# The fuzz targets are built with them, so that both share the build's parallel steps.
fuzz_build="${VIZARO_FUZZ_BUILD_DIR:-$root/build-fuzz}"
export VIZARO_FUZZ_BUILD_DIR="$fuzz_build"
if [ ! -f "$fuzz_build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz_build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIZARO_FUZZ=ON >/dev/null
fi
targets=(--target fuzz_targets)
for test_source in "$root"/tests/{roster,board,photoedit}/*_test.cpp; do
  layer="$(basename "$(dirname "$test_source")")"
  targets+=(--target "${layer}_$(basename "$test_source" .cpp)")
done
cmake --build "$fuzz_build" --parallel "$(nproc)" "${targets[@]}"
ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1" \
  LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp" \
  UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
  ctest --test-dir "$fuzz_build" --output-on-failure --parallel "$(nproc)" \
  -R '^(roster|board|photoedit)_'

echo "== Fuzzing"
"$root/scripts/fuzz.sh" "${VIZARO_FUZZ_SECONDS:-30}"
