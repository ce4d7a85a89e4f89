#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# scripts/check_layers.sh [ROOT]: checks that every include of the game's code
# points down its floors (ARCHITECTURE.md, "The floors"):
#
#   floor 3  shell/
#   floor 2  menus/ online/             the front end
#   floor 1  gameplay/ hero/ creatures/ play
#   floor 0  platform/
#
# A file may include headers of its own floor and of the floors below, never
# above; so platform/ includes nothing of the game folders. Only
# platform/engine/ includes SDL. Every .h, .cpp, .c, .def and .in file under
# the seven folders of ROOT (default: this repository) is read; an include is
# taken as the compiler finds it: beside the including file first, else from
# ROOT. Each include that breaks a rule is printed as file:line and the rule;
# the exit status is then 1, else 0.
set -euo pipefail

root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
if [ ! -d "$root" ]; then
  echo "check_layers: no folder $root" >&2
  exit 2
fi
cd "$root"

folders=(platform gameplay hero creatures menus online shell)
present=()
for folder in "${folders[@]}"; do
  [ -d "$folder" ] && present+=("$folder")
done
if [ "${#present[@]}" -eq 0 ]; then
  echo "check_layers: none of ${folders[*]} in $root" >&2
  exit 2
fi

mapfile -d '' sources < <(find "${present[@]}" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \
  -o -name '*.def' -o -name '*.in' \) -print0 | sort -z)

# One awk pass over every file: each include line is resolved and judged.
awk '
function floor_of(folder) {
  if (folder == "platform") return 0
  if (folder == "gameplay" || folder == "hero" || folder == "creatures") return 1
  if (folder == "menus" || folder == "online") return 2
  if (folder == "shell") return 3
  return -1
}
function floor_name(f) {
  return f == 0 ? "platform" : f == 1 ? "play" : f == 2 ? "front end" : "shell"
}
# a/b/../c -> a/c, ./a -> a
function normal(path,    n, parts, out, i, k) {
  n = split(path, parts, "/")
  k = 0
  for (i = 1; i <= n; i++) {
    if (parts[i] == "" || parts[i] == ".") continue
    if (parts[i] == ".." && k > 0 && out[k] != "..") { k--; continue }
    out[++k] = parts[i]
  }
  path = ""
  for (i = 1; i <= k; i++) path = path (i > 1 ? "/" : "") out[i]
  return path
}
function exists(path,    line, ok) {
  ok = (getline line < path) >= 0
  close(path)
  return ok
}
FNR == 1 {
  files++
  dir = FILENAME
  sub(/\/[^\/]*$/, "", dir)
  top = FILENAME
  sub(/\/.*/, "", top)
  own = floor_of(top)
}
/^[ \t]*#[ \t]*include[ \t]*[<"]/ {
  name = $0
  sub(/^[ \t]*#[ \t]*include[ \t]*[<"]/, "", name)
  sub(/[">].*$/, "", name)
  if (name == "") next
  if (name ~ /^SDL/ && FILENAME !~ /^platform\/engine\//) {
    printf "%s:%d: includes SDL (%s); only platform/engine/ may\n", FILENAME, FNR, name
    broken++
    next
  }
  # Where the compiler finds it: beside the file, else from the root.
  target = normal(name)
  if (exists(dir "/" name)) target = normal(dir "/" name)
  if (index(target, "/") == 0) next  # beside the file, or generated
  target_top = target
  sub(/\/.*/, "", target_top)
  target_floor = floor_of(target_top)
  if (target_floor < 0 || target_floor <= own) next
  rule = own == 0 ? "platform/ includes nothing of the game" \
                  : "an include may point only to its own floor or below"
  printf "%s:%d: %s/ (floor %d, %s) includes %s (floor %d, %s): %s\n", FILENAME, FNR, top, own,
         floor_name(own), target, target_floor, floor_name(target_floor), rule
  broken++
}
END {
  if (broken > 0) {
    printf "check_layers: %d include(s) break the floors (%d files read)\n", broken, files > "/dev/stderr"
    exit 1
  }
  printf "check_layers: %d files, every include points down its floors\n", files
}' "${sources[@]}"
