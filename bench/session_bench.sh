#!/usr/bin/env bash
# session_bench.sh - `vizaro session`: from a 12 MP JPEG's last byte written in the watched folder
# to the PHOTO line that says it is filed under its pupil's name, without and with --frame.
#
# The photos: N (10 by default) of /work/shared/bench/make-photos.sh (4000 x 3000 and
# 3000 x 4000 JPEGs of 2-4 MB), made once. For each mode a session is started on a roster of N
# pupils with --advance; each photo is written into the watched folder in one go (as a camera's
# tethering program closes a file), then the script waits for its PHOTO line before the next
# one. Medians and maxima of the latencies are printed, with the goals (300 ms, 600 ms framed).
# There is no other tool doing this to measure beside it: the figures are the program's own.
#
# Usage: bench/session_bench.sh [path/to/vizaro]
#   BENCH_ROOT, MAKE_PHOTOS as in frame_bench.sh; N photos (default 10)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
vizaro="${1:-${VIZARO_BUILD_DIR:-$root/build}/vizaro}"
bench_root="${BENCH_ROOT:-/tmp/vizaro-bench}"
make_photos="${MAKE_PHOTOS:-$root/../shared/bench/make-photos.sh}"
count="${N:-10}"
[[ -x $vizaro ]] || { echo "session_bench.sh: $vizaro not built" >&2; exit 1; }

photos="$bench_root/photos-full-$count"
if [[ ! -f $photos/SHA256SUMS ]]; then
  rm -rf -- "$photos"
  "$make_photos" -n "$count" -s full -o "$photos" >&2
fi

python3 - "$vizaro" "$photos" "$bench_root/session" "$count" <<'PY'
import os, shutil, statistics, subprocess, sys, time
vizaro, photos, work, count = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
sources = sorted(f for f in os.listdir(photos) if f.lower().endswith('.jpg'))[:count]
for mode, extra, goal in (('plain', [], 300), ('--frame', ['--frame'], 600)):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work + '/watch'); os.makedirs(work + '/to')
    with open(work + '/roster.csv', 'w') as roster:
        roster.writelines('PUPIL%02d;Test\n' % i for i in range(count))
    env = dict(os.environ, LC_ALL='C.UTF-8')
    session = subprocess.Popen([vizaro, 'session', '--roster', work + '/roster.csv', '--no-sort',
                                '--watch', work + '/watch', '--to', work + '/to', '--advance'] + extra,
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=env)
    while not session.stdout.readline().startswith('PERSONNE'):
        pass
    latencies = []
    for name in sources:
        data = open(os.path.join(photos, name), 'rb').read()
        with open(os.path.join(work, 'watch', name), 'wb') as out:
            out.write(data)
        written = time.monotonic()
        while True:
            line = session.stdout.readline()
            if line.startswith('PHOTO') or not line:
                break
        latencies.append((time.monotonic() - written) * 1000)
    session.stdin.write('fin\n'); session.stdin.close(); session.wait()
    print('%-8s %d photos: median %4.0f ms, max %4.0f ms (goal %d ms)'
          % (mode, len(latencies), statistics.median(latencies), max(latencies), goal))
PY
