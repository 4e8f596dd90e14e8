#!/usr/bin/env bash
# Builds Pentaclient and runs the table server on a loopback port, so that two hosts
# (tools/play.sh --server 127.0.0.1:PORT) can meet at one table.
# Usage: tools/serve.sh [PORT] [pentaserver options...]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"

port=${1:-5555}
[ $# -gt 0 ] && shift

tools/setup.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target pentaserver | grep -v '^\[' || true

export WINEPREFIX="${WINEPREFIX:-$repo/build/wine-play}" WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
echo "serve: table server on 127.0.0.1:$port; join with: tools/play.sh --server 127.0.0.1:$port --nick NAME --user-id N --table-key K"
exec wine build/win32/tools/server/pentaserver.exe --port "$port" --computers 0 "$@"
