#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs server/deploy/check.sh on the shipped files, then on copies with one
# planted fault each: the check must pass on the first and fail on every copy.
#
#   deploy_check_test.sh <server/deploy folder>
set -euo pipefail
deploy="$(cd "$1" && pwd)"
tmp="$(mktemp -d /tmp/morv-deploy-test-XXXXXX)"
trap 'rm -rf "$tmp"' EXIT

bash "$deploy/check.sh" || { echo "FAIL: the shipped files do not pass"; exit 1; }

# name | file | sed expression that plants the fault (or "new:" + a new file's text)
faults=(
  "unknown unit key|morv-score-server.service|s/^Restart=on-failure/Restart=on-failure\nRestartSecs=2/"
  "missing program|morv-score-server.service|s|^ExecStart=/usr/bin/python3|ExecStart=/usr/bin/no-such-python|"
  "second unit broken|morv-score-verify.service|new:[Unit]\nDescription=x\n[Service]\nExecStart=relative/program\n"
  "environment line|environment.example|\$a export MORV_RECORD_KEY W"
  "nginx syntax|nginx-morv-scores.conf|s/keepalive 32;/keepalive 32/"
  "nginx unknown directive|nginx-morv-scores-proxy.conf|\$a proxy_no_such_thing on;"
  "certificate elsewhere|nginx-morv-scores.conf|s|/etc/ssl/certs/ssl-cert-snakeoil.pem|/etc/letsencrypt/live/x/fullchain.pem|"
)
failed=0
for fault in "${faults[@]}"; do
  IFS='|' read -r name file expr <<<"$fault"
  copy="$tmp/copy"
  rm -rf "$copy"
  cp -r "$deploy" "$copy"
  if [[ "$expr" == new:* ]]; then
    printf '%b' "${expr#new:}" >"$copy/$file"
  else
    before="$(cat "$copy/$file")"
    sed -i -e "$expr" "$copy/$file"
    [ "$before" != "$(cat "$copy/$file")" ] || { echo "FAIL: the fault '$name' was not planted"; failed=1; continue; }
  fi
  if bash "$copy/check.sh" >"$tmp/out" 2>&1; then
    echo "FAIL: check.sh passes with the fault '$name'"
    failed=1
  else
    echo "fault '$name': found ($(grep -m1 FAIL "$tmp/out" | cut -c1-100))"
  fi
done
[ "$failed" = 0 ] && echo PASS
exit "$failed"
