#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# scripts/check_play_purity.sh [ROOT]: checks that play (gameplay/, hero/,
# creatures/, and the front-end files listed below that act during a level)
# stays a pure function of the game's seed and the keys of each frame:
#
#   - no read of a clock: GetTickCount, SDL_GetTicks, iSystemTimer, std::chrono
#     or <chrono>, time(), clock(), clock_gettime, gettimeofday; play reads
#     time from its frame counter (gameplay/play_clock.h);
#   - no other random source than the game's generator: rand(), srand(),
#     std::random_device, <random>;
#   - no library transcendental (sin, cos, tan, their arcs and hyperbolics,
#     exp, log, pow, cbrt, hypot, erf, gamma, and their f/l forms): their
#     last bits differ between C libraries. sqrt is exact and allowed.
#
# Comments and string literals are not looked at. Each use is printed as
# file:line and what it is; the exit status is then 1, else 0.
set -euo pipefail

root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
if [ ! -d "$root" ]; then
  echo "check_play_purity: no folder $root" >&2
  exit 2
fi
cd "$root"

folders=(gameplay hero creatures)
# Front-end files that run during a level (the playing screen's step).
front_end=(shell/play_screens.cpp)
present=()
for folder in "${folders[@]}"; do
  [ -d "$folder" ] && present+=("$folder")
done
if [ "${#present[@]}" -eq 0 ]; then
  echo "check_play_purity: none of ${folders[*]} in $root" >&2
  exit 2
fi

mapfile -d '' sources < <(find "${present[@]}" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) -print0 | sort -z)
for f in "${front_end[@]}"; do
  [ -f "$f" ] && sources+=("$f")
done

awk '
BEGIN {
  clock_re = "(GetTickCount|SDL_GetTicks|SDL_GetTicks64|SDL_GetPerformanceCounter|iSystemTimer|clock_gettime|gettimeofday|std::chrono|steady_clock|system_clock|high_resolution_clock)"
  call_re = "(^|[^A-Za-z0-9_.>:]|std::)(time|clock|rand|srand|random_device)[ \t]*\\("
  math_re = "(^|[^A-Za-z0-9_.>]|std::)(sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|asinh|acosh|atanh|exp|exp2|expm1|log|log2|log10|log1p|pow|cbrt|hypot|erf|erfc|tgamma|lgamma)[fl]?[ \t]*\\("
  include_re = "#[ \t]*include[ \t]*<(chrono|ctime|time\\.h|sys/time\\.h|random)>"
}
FNR == 1 { in_block = 0; files++ }
{
  line = $0
  # Drop block comments (across lines), line comments and string literals.
  out = ""
  while (length(line) > 0) {
    if (in_block) {
      end = index(line, "*/")
      if (end == 0) { line = ""; break }
      line = substr(line, end + 2)
      in_block = 0
      continue
    }
    start = index(line, "/*")
    if (start == 0) { out = out line; break }
    out = out substr(line, 1, start - 1)
    line = substr(line, start + 2)
    in_block = 1
  }
  sub(/\/\/.*$/, "", out)
  gsub(/"([^"\\]|\\.)*"/, "\"\"", out)
  gsub(/'\''([^'\''\\]|\\.)*'\''/, "0", out)

  what = ""
  if (match(out, include_re)) what = "includes a clock or a random source"
  else if (match(out, clock_re)) what = "reads a clock"
  else if (match(out, call_re)) what = "reads a clock or a random source outside the generator"
  else if (match(out, math_re)) what = "calls a library transcendental"
  if (what != "") {
    token = substr(out, RSTART, RLENGTH)
    sub(/^[^A-Za-z_#]+/, "", token)
    sub(/[ \t]*\($/, "", token)
    printf "%s:%d: %s (%s)\n", FILENAME, FNR, what, token
    bad++
  }
}
END {
  if (bad > 0) {
    printf "check_play_purity: %d use(s) in play of a clock, a random source or a transcendental; play reads time from gameplay/play_clock.h, draws from platform/random.h and computes curves with gameplay/play_math.h\n", bad
    exit 1
  }
  printf "check_play_purity: %d files of play read no clock, no other random source and call no transcendental\n", files
}' "${sources[@]}"
