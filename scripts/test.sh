#!/usr/bin/env bash
# Installs what is missing, then checks everything, stopping at the first failure:
# 0. the C++ sources are formatted as .clang-format says (clang-format 14, Debian 12's);
# 1. builds everything (the program, the tests, the benchmarks) and runs every test;
# 2. builds the tests of the layers that read outside input (roster files, photos, PDFs: the
#    roster and board layers) again with AddressSanitizer and UndefinedBehaviorSanitizer, into
#    build-sanitize/ (or $VIZARO_SANITIZE_BUILD_DIR), and runs them, any report failing the run;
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

echo "== Tests of the roster and board layers under AddressSanitizer and UndefinedBehaviorSanitizer"
sanitize="${VIZARO_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
if [ ! -f "$sanitize/build.ninja" ]; then
  cmake -S "$root" -B "$sanitize" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIZARO_SANITIZE=ON \
    >/dev/null
fi
targets=()
for test_source in "$root"/tests/roster/*_test.cpp "$root"/tests/board/*_test.cpp; do
  layer="$(basename "$(dirname "$test_source")")"
  targets+=(--target "${layer}_$(basename "$test_source" .cpp)")
done
cmake --build "$sanitize" --parallel "$(nproc)" "${targets[@]}"
ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1" \
  LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp" \
  UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
  ctest --test-dir "$sanitize" --output-on-failure --parallel "$(nproc)" -R '^(roster|board)_'

echo "== Fuzzing"
"$root/scripts/fuzz.sh" "${VIZARO_FUZZ_SECONDS:-30}"
