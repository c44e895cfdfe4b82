#!/usr/bin/env bash
# Installs, builds, serves the demo home site on loopback and starts the player against it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/build.sh"
bash "$top/scripts/serve-demo.sh" start
trap 'bash "$top/scripts/serve-demo.sh" stop' EXIT
# Qt WebEngine refuses to start as root unless its sandbox is off.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
"$top/build/src/tunebrook"
