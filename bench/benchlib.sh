# benchlib.sh - what the benchmark scripts share; sourced, not run.

# Installs the Debian packages given as "command:package" pairs whose command is missing (a
# command that starts with "/" is a path), with apt-get when the script runs as root; otherwise
# names them and stops.
need_tools() {
  local script=$1 missing=() pair
  shift
  for pair in "$@"; do
    local tool=${pair%%:*} package=${pair#*:}
    if [[ $tool == /* ]]; then [[ -e $tool ]] || missing+=("$package"); else
      command -v "$tool" >/dev/null || missing+=("$package"); fi
  done
  ((${#missing[@]})) || return 0
  if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null; then
    echo "installing ${missing[*]}" >&2
    apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "$script: please install ${missing[*]}" >&2
    exit 1
  fi
}

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }
