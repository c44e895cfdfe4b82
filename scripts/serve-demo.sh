#!/usr/bin/env bash
# Serves the bundled demo sites on loopback: the home site on 8950, the guestbook service on 8951
# and the external web site on 8952 (the addresses the default build has built in).
# Usage: serve-demo.sh start|stop
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
run="$top/build/demo-servers"
case "${1:-start}" in
start)
  python3 "$top/tools/make_tunes.py" "$top/demo/site/tracks"
  mkdir -p "$run"
  for site in "8950:site" "8951:guestbook" "8952:external"; do
    port=${site%%:*}; dir=${site#*:}
    if [ -f "$run/$port.pid" ] && kill -0 "$(cat "$run/$port.pid")" 2>/dev/null; then continue; fi
    python3 -m http.server "$port" --bind 127.0.0.1 --directory "$top/demo/$dir" >"$run/$port.log" 2>&1 &
    echo $! >"$run/$port.pid"
  done
  for port in 8950 8951 8952; do
    for _ in $(seq 50); do
      python3 - "$port" <<'PY' && break
import socket, sys
s = socket.socket(); s.settimeout(0.2)
sys.exit(0 if s.connect_ex(("127.0.0.1", int(sys.argv[1]))) == 0 else 1)
PY
      sleep 0.1
    done
  done
  echo "demo sites on http://127.0.0.1:8950, :8951 and :8952"
  ;;
stop)
  for f in "$run"/*.pid; do [ -f "$f" ] && kill "$(cat "$f")" 2>/dev/null || true; rm -f "$f"; done
  ;;
esac
