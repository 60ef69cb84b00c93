#!/usr/bin/env bash
# Requests per second and latency of the meter's HTTP server against nginx,
# both serving the same level.html on loopback, one request per connection
# (wrk sends "Connection: close"; nginx runs with keepalive_timeout 0).
# Then each server under 1000 slow and 1000 silent clients while one client
# polls every 0.5 s (bench_slow_clients).
# usage: bench/http/run.sh [seconds] [connections] [rounds] [attack-seconds]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-10}
connections=${2:-64}
rounds=${3:-3}
attack_seconds=${4:-60}
threads=4
ours_port=18080
nginx_port=18081

need=()
command -v wrk >/dev/null || need+=(wrk)
command -v nginx >/dev/null || [ -x /usr/sbin/nginx ] || need+=(nginx)
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  # RUNLEVEL=1 keeps the package from starting its own nginx on port 80.
  RUNLEVEL=1 DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}"
  # Where the package started its service anyway, stop it: port 80 belongs to kavora.
  if [ -f /run/nginx.pid ]; then "${sudo_cmd[@]}" nginx -s quit || true; fi
fi
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)

[ -x "$top/build/bin/bench_level_server" ] && [ -x "$top/build/bin/bench_slow_clients" ] ||
  bash "$top/scripts/build.sh" "$top/build"

# 2000 attacking sockets on each side, and the servers' own: raise the
# open-files limit as far as the hard limit allows.
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true
[ "$(ulimit -n)" = unlimited ] || [ "$(ulimit -n)" -ge 8192 ] || ulimit -n 8192 || true

work=$(mktemp -d)
chmod 755 "$work"  # nginx workers run as an unprivileged user
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -f "$work/nginx.pid" ] && kill "$(cat "$work/nginx.pid")" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Our server writes level.html into its directory; nginx serves that file.
(cd "$work" && exec "$top/build/bin/bench_level_server" "$ours_port") >"$work/ours.log" 2>&1 &
pids+=($!)

cat >"$work/nginx.conf" <<CONF
worker_processes auto;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 4096; }
http {
  access_log off;
  keepalive_timeout 0;
  server_tokens off;
  client_body_temp_path $work/tmp;
  proxy_temp_path $work/tmp;
  fastcgi_temp_path $work/tmp;
  uwsgi_temp_path $work/tmp;
  scgi_temp_path $work/tmp;
  server {
    listen 127.0.0.1:$nginx_port;
    root $work;
    location / { default_type text/html; try_files /level.html =404; }
  }
}
CONF
mkdir -p "$work/tmp"

for _ in $(seq 100); do
  [ -f "$work/level.html" ] && grep -q listening "$work/ours.log" && break
  sleep 0.05
done
"$nginx_bin" -c "$work/nginx.conf" -p "$work"

for _ in $(seq 100); do
  curl -sf "http://127.0.0.1:$nginx_port/" >/dev/null && break
  sleep 0.05
done
cmp <(curl -s "http://127.0.0.1:$ours_port/") <(curl -s "http://127.0.0.1:$nginx_port/")
echo "our server idle: $(ls "/proc/${pids[0]}/task" | wc -l) threads (the process's main thread included)" >&2

# One wrk run; prints "rate avg-latency p99".
measure() {  # port
  local out
  out=$(wrk -t"$threads" -c"$connections" -d"${seconds}s" --latency -H 'Connection: close' "http://127.0.0.1:$1/")
  if grep -qE 'Socket errors|Non-2xx' <<<"$out"; then
    grep -E 'Socket errors|Non-2xx' <<<"$out" >&2
  fi
  awk '/^Requests\/sec/ {rate = $2} $1 == "Latency" && !avg {avg = $2} $1 == "99%" {p99 = $2}
       END {print rate, avg, p99}' <<<"$out"
}

# Rounds alternate between the two servers so that a busy machine hurts
# both alike; the median round of each is reported.
echo "wrk: $threads threads, $connections connections, ${seconds}s x $rounds rounds, Connection: close, $(nproc) cores" >&2
: >"$work/ours.txt"
: >"$work/nginx.txt"
for round in $(seq "$rounds"); do
  measure "$ours_port" >>"$work/ours.txt"
  measure "$nginx_port" >>"$work/nginx.txt"
  echo "round $round: ours $(tail -1 "$work/ours.txt" | cut -d' ' -f1)  nginx $(tail -1 "$work/nginx.txt" | cut -d' ' -f1)" >&2
done
median() { sort -n -k1,1 "$1" | awk '{line[NR] = $0} END {print line[int((NR + 1) / 2)]}'; }
read -r ours ours_avg ours_p99 <<<"$(median "$work/ours.txt")"
read -r theirs theirs_avg theirs_p99 <<<"$(median "$work/nginx.txt")"
printf '%-7s %12s req/s   avg latency %8s   p99 %8s\n' ours "$ours" "$ours_avg" "$ours_p99"
printf '%-7s %12s req/s   avg latency %8s   p99 %8s\n' nginx "$theirs" "$theirs_avg" "$theirs_p99"
awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "ratio ours/nginx: %.2f\n", a / b }'

for server in "ours $ours_port" "nginx $nginx_port"; do
  set -- $server
  echo "$1 under attack:"
  "$top/build/bin/bench_slow_clients" "$2" "$attack_seconds"
done
