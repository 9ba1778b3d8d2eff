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

# ROUNDS rounds of the commands named in the arrays `names` and `commands` (a function each, run
# through `timed`, which the script defines), in turn, the order reversed every other round so
# that the load of a shared machine falls on all of them alike. Each round's seconds are printed
# and kept, a space apart, in the associative array `times` by name; `med NAME` gives a median.
alternate_rounds() {
  local rounds=$1 r i line t
  local -a order
  for ((r = 1; r <= rounds; r++)); do
    order=()
    for i in "${!names[@]}"; do order+=("$i"); done
    if ((r % 2 == 0)); then
      local -a reversed=()
      for ((i = ${#order[@]} - 1; i >= 0; i--)); do reversed+=("${order[$i]}"); done
      order=("${reversed[@]}")
    fi
    line="round $r:"
    for i in "${order[@]}"; do
      t=$(timed "${commands[$i]}")
      times[${names[$i]}]+="$t "
      line+=" ${names[$i]} $(printf '%.2f' "$t")"
    done
    echo "$line"
  done
}
med() { tr ' ' '\n' <<<"${times[$1]}" | grep . | median; }
