# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Sourced by the tests of the source checks: run_planted_cases CHECK SRC runs
# the script CHECK on a fresh copy of the paths in `copy_paths` (relative to
# SRC) for each line of `cases`:
#   name | file to plant in | line planted | expected status | text the report must hold
# The line is inserted as line 2 of the file (nothing is planted when the
# file is empty). Exits 1 when any case fails.
run_planted_cases() {
  local check="$1" src="$2" work failures=0
  work="$(mktemp -d)"
  # shellcheck disable=SC2064
  trap "rm -rf '$work'" EXIT
  local c name file line expected text status report
  for c in "${cases[@]}"; do
    IFS='|' read -r name file line expected text <<<"$c"
    rm -rf "$work/tree"
    mkdir -p "$work/tree"
    (cd "$src" && cp -r --parents "${copy_paths[@]}" "$work/tree/")
    if [ -n "$file" ]; then
      if [ ! -f "$work/tree/$file" ]; then
        echo "FAILED: $name: no file $file to plant in"
        failures=$((failures + 1))
        continue
      fi
      sed -i "1a $line" "$work/tree/$file"
    fi
    status=0
    report="$(bash "$check" "$work/tree" 2>&1)" || status=$?
    if [ "$status" != "$expected" ]; then
      echo "FAILED: $name: exit status $status, expected $expected"$'\n'"$report"
      failures=$((failures + 1))
    elif [[ "$report" != *"$text"* ]]; then
      echo "FAILED: $name: the report does not say \"$text\""$'\n'"$report"
      failures=$((failures + 1))
    else
      echo "ok: $name"
    fi
  done
  if [ "$failures" -gt 0 ]; then
    echo "$failures case(s) failed"
    exit 1
  fi
  echo "all cases passed"
}
