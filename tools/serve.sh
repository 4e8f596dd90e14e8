#!/usr/bin/env bash
# Builds and runs the table server (a native program), so that hosts
# (tools/play.sh --server ADDRESS:PORT) can meet at one table: on this machine, or on a
# LAN with --listen 0.0.0.0 (or the address of one interface).
# Usage: tools/serve.sh [PORT] [pentaserver options...]   (pentaserver --help lists them)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"

port=${1:-5555}
[ $# -gt 0 ] && shift

tools/setup.sh
export CCACHE_BASEDIR="$repo" CCACHE_NOHASHDIR=true
cmake --preset native >/dev/null
cmake --build --preset native --target pentaserver | grep -v '^\[' || true

echo "serve: join with: tools/play.sh --server ADDRESS:$port --nick NAME --user-id N --table-key K (N from 12 up, one per person)"
exec build/native/tools/hall/pentaserver --port "$port" --computers 0 "$@"
