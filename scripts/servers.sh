#!/usr/bin/env bash
# Local test servers: nginx as the origin (virtual hosts by server_name, one Basic-auth area)
# and tinyproxy in front of it, on free loopback ports, from configs written into RUNDIR.
#
#   servers.sh start RUNDIR   -> starts both, writes RUNDIR/ports.env and prints it
#   servers.sh stop RUNDIR    -> stops what start started, by PID
#
# Layout of RUNDIR after start:
#   www/default/         documents of the default host (localhost, 127.0.0.1)
#   www/vhosts/<name>/   documents of the virtual host <name> (any other Host / request-line host)
#   loc.d/*.conf         extra location blocks included in every server (add before start)
#   access.log           "$host $connection $request $status $remote_user"
# Basic-auth areas: /private/ and /art/beta/ (user $VELORN_TEST_USER, password $VELORN_TEST_PASS).
# tinyproxy forwards every request to nginx (Upstream), so host names need no DNS and port 80.
set -euo pipefail

cmd=${1:-}
RUN=${2:-}
[ -n "$cmd" ] && [ -n "$RUN" ] || { echo "usage: $0 start|stop RUNDIR" >&2; exit 2; }

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}
wait_port() {
  for _ in $(seq 200); do nc -z 127.0.0.1 "$1" 2>/dev/null && return 0; sleep 0.05; done
  return 1
}

stop() {
  [ -f "$RUN/pids" ] || return 0
  while read -r pid; do kill -TERM "$pid" 2>/dev/null || true; done <"$RUN/pids"
  while read -r pid; do
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -KILL "$pid" 2>/dev/null || true
  done <"$RUN/pids"
  rm -f "$RUN/pids"
}

case "$cmd" in
stop) stop; exit 0 ;;
start) ;;
*) echo "usage: $0 start|stop RUNDIR" >&2; exit 2 ;;
esac

mkdir -p "$RUN"
RUN=$(cd "$RUN" && pwd)
mkdir -p "$RUN/www/default" "$RUN/www/vhosts" "$RUN/loc.d" "$RUN/tmp"
USER_NAME=${VELORN_TEST_USER:-tester}
USER_PASS=${VELORN_TEST_PASS:-s3cret pass}
printf '%s:%s\n' "$USER_NAME" "$(openssl passwd -apr1 "$USER_PASS")" >"$RUN/htpasswd"
[ -f "$RUN/www/default/index.html" ] || printf 'hello world\n' >"$RUN/www/default/index.html"

HTTP_PORT=$(free_port)
PROXY_PORT=$(free_port)
while [ "$PROXY_PORT" = "$HTTP_PORT" ]; do PROXY_PORT=$(free_port); done

common_locations="
    location /private/  { auth_basic \"Velorn Test\"; auth_basic_user_file $RUN/htpasswd; }
    location /art/beta/ { auth_basic \"Velorn Test\"; auth_basic_user_file $RUN/htpasswd; }
    include $RUN/loc.d/*.conf;"

cat >"$RUN/nginx.conf" <<CONF
daemon off;
worker_processes 1;
pid $RUN/nginx.pid;
error_log $RUN/error.log info;
user root;
events { worker_connections 256; }
http {
  include /etc/nginx/mime.types;
  default_type application/octet-stream;
  log_format velorn '\$host \$connection \$connection_requests "\$request" \$status "\$remote_user"';
  access_log $RUN/access.log velorn;
  client_body_temp_path $RUN/tmp/b; proxy_temp_path $RUN/tmp/p; fastcgi_temp_path $RUN/tmp/f;
  uwsgi_temp_path $RUN/tmp/u; scgi_temp_path $RUN/tmp/s;
  keepalive_requests 100000;
  keepalive_timeout 60s;
  sendfile on;
  server {
    listen 127.0.0.1:$HTTP_PORT default_server;
    server_name localhost 127.0.0.1;
    root $RUN/www/default;
$common_locations
  }
  server {
    listen 127.0.0.1:$HTTP_PORT;
    server_name ~^(?<vhost>[A-Za-z0-9][A-Za-z0-9.-]*)\$;
    root $RUN/www/vhosts/\$vhost;
$common_locations
  }
}
CONF

cat >"$RUN/tinyproxy.conf" <<CONF
Port $PROXY_PORT
Listen 127.0.0.1
Allow 127.0.0.1
Timeout 60
MaxClients 64
LogFile "$RUN/tinyproxy.log"
LogLevel Info
Upstream http 127.0.0.1:$HTTP_PORT
CONF

: >"$RUN/pids"
nginx -c "$RUN/nginx.conf" -e "$RUN/error.log" >"$RUN/nginx.out" 2>&1 &
echo $! >>"$RUN/pids"
tinyproxy -d -c "$RUN/tinyproxy.conf" >"$RUN/tinyproxy.out" 2>&1 &
echo $! >>"$RUN/pids"

if ! wait_port "$HTTP_PORT" || ! wait_port "$PROXY_PORT"; then
  echo "servers.sh: servers did not come up; see $RUN/error.log and $RUN/tinyproxy.out" >&2
  stop
  exit 1
fi

cat >"$RUN/ports.env" <<ENV
RUN=$RUN
HTTP_PORT=$HTTP_PORT
PROXY_PORT=$PROXY_PORT
TEST_USER="$USER_NAME"
TEST_PASS="$USER_PASS"
ENV
cat "$RUN/ports.env"
