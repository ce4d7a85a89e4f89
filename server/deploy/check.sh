#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Morv World developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Validates the deployment files of this folder on this machine, as an operator
# would load them:
# - every systemd unit (*.service) with `systemd-analyze verify`, which must
#   print nothing (it only warns about unknown keys and the like);
# - the environment file: assignments and comments only;
# - the nginx site and its snippet with `nginx -t`, loaded by Debian's own
#   nginx.conf (when there is one) from a temporary prefix, with a throwaway
#   self-signed certificate in place of the one the site names.
#
#   bash server/deploy/check.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tmp="$(mktemp -d /tmp/morv-deploy-check-XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in systemd-analyze nginx openssl; do
  command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] || fail "$tool is not installed (scripts/setup.sh)"
done
nginx="$(command -v nginx || echo /usr/sbin/nginx)"

# The units.
shopt -s nullglob
units=("$here"/*.service)
[ ${#units[@]} -gt 0 ] || fail "no systemd unit in $here"
for unit in "${units[@]}"; do
  # The unit is checked under its own name, as systemctl would load it.
  cp "$unit" "$tmp/"
  out="$(systemd-analyze verify "$tmp/$(basename "$unit")" 2>&1)" || fail "$(basename "$unit"): $out"
  [ -z "$out" ] || fail "$(basename "$unit"): $out"
  echo "$(basename "$unit"): ok"
done

# The environment file systemd reads: NAME=value lines and comments.
bad="$(grep -nEv '^(#.*|[A-Za-z_][A-Za-z0-9_]*=.*|[[:space:]]*)$' "$here/environment.example" || true)"
[ -z "$bad" ] || fail "environment.example: not an assignment: $bad"
echo "environment.example: ok"

# nginx: the site as installed in sites-available/, linked from sites-enabled/,
# with the snippet, read by the distribution's main configuration.
prefix="$tmp/nginx"
mkdir -p "$prefix/snippets" "$prefix/sites-available" "$prefix/sites-enabled" "$prefix/tls" "$prefix/logs" \
  "$prefix/temp"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=scores.example.org" \
  -keyout "$prefix/tls/key.pem" -out "$prefix/tls/cert.pem" 2>/dev/null
cp "$here/nginx-morv-scores-proxy.conf" "$prefix/snippets/morv-scores-proxy.conf"
# nginx -t opens the listening sockets: free ports stand in for 80 and 443,
# which need root and may be taken by a running nginx.
read -r http https < <(python3 -c 'import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*(x.getsockname()[1] for x in s))')
sed -e "s|/etc/nginx/snippets/|$prefix/snippets/|g" \
  -e "s/listen \(\[::\]:\)\{0,1\}80\([ ;]\)/listen \1$http\2/" \
  -e "s/listen \(\[::\]:\)\{0,1\}443\([ ;]\)/listen \1$https\2/" \
  -e "s|/etc/ssl/certs/ssl-cert-snakeoil.pem|$prefix/tls/cert.pem|g" \
  -e "s|/etc/ssl/private/ssl-cert-snakeoil.key|$prefix/tls/key.pem|g" \
  "$here/nginx-morv-scores.conf" >"$prefix/sites-available/morv-scores.conf"
# Every file the site names was replaced: a path outside the prefix would make
# this check depend on the machine (the ACME folder is only a web root).
left="$(grep -nE '(ssl_certificate|include)[^;]*/etc/|listen[^;]*\<(80|443)\>' "$prefix/sites-available/morv-scores.conf" || true)"
[ -z "$left" ] || fail "the site names files this check does not provide: $left"
ln -s ../sites-available/morv-scores.conf "$prefix/sites-enabled/morv-scores.conf"
# Dynamic modules load from the prefix's modules/: those of the installed nginx.
modules="$("$nginx" -V 2>&1 | tr ' ' '\n' | sed -n 's/^--modules-path=//p')"
[ -z "$modules" ] || ln -s "$modules" "$prefix/modules"

main=/etc/nginx/nginx.conf
temp_paths="client_body_temp_path $prefix/temp/body; proxy_temp_path $prefix/temp/proxy;"
temp_paths+=" fastcgi_temp_path $prefix/temp/fastcgi; uwsgi_temp_path $prefix/temp/uwsgi;"
temp_paths+=" scgi_temp_path $prefix/temp/scgi;"
if [ -f "$main" ]; then
  # Debian's nginx.conf with its files in the prefix: no user switch (nginx -t
  # may run unprivileged), the pid and logs here, our sites only.
  sed -e '/^[[:space:]]*user[[:space:]]/d' \
    -e "s|^\([[:space:]]*\)pid .*|\1pid $prefix/nginx.pid;|" \
    -e "s|/var/log/nginx/|$prefix/logs/|g" \
    -e "s|include /etc/nginx/sites-enabled/\*;|$temp_paths include $prefix/sites-enabled/*;|" \
    "$main" >"$prefix/nginx.conf"
  grep -q "include $prefix/sites-enabled/" "$prefix/nginx.conf" || fail "$main includes no sites-enabled/"
else
  cat >"$prefix/nginx.conf" <<EOF
pid $prefix/nginx.pid;
error_log $prefix/logs/error.log;
events {}
http {
  include /etc/nginx/mime.types;
  access_log off;
  $temp_paths
  include $prefix/sites-enabled/*;
}
EOF
fi
if ! out="$("$nginx" -t -q -p "$prefix" -c "$prefix/nginx.conf" -e "$prefix/logs/error.log" 2>&1)"; then
  fail "nginx -t: $out"
fi
[ -z "$out" ] || fail "nginx -t warns: $out"
echo "nginx-morv-scores.conf with nginx-morv-scores-proxy.conf: ok"
echo "PASS"
