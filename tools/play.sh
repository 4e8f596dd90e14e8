#!/usr/bin/env bash
# Builds Pentaclient and opens a table window on your display, seated as black
# against the computer opponent. With --earlier, the earlier edition of the plug-in
# (preset win32-earlier) is built and played.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"

preset=win32
args=()
engine_next=0
for arg in "$@"; do
  if [ "$engine_next" = 1 ]; then
    # A Gomocup brain: a Windows program runs under Wine, a native one directly.
    if [ ! -f "$arg" ]; then echo "play: no engine program at $arg" >&2; exit 1; fi
    args+=("$(winepath -w "$(cd "$(dirname "$arg")" && pwd)/$(basename "$arg")" 2>/dev/null)")
    engine_next=0
  elif [ "$arg" = "--earlier" ]; then preset=win32-earlier
  else
    [ "$arg" = "--engine" ] && engine_next=1
    args+=("$arg")
  fi
done
set -- ${args[@]+"${args[@]}"}

tools/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target pentahost | grep -v '^\[' || true

host="$repo/build/$preset/tools/host/pentahost.exe"
if [ ! -f "$host" ]; then
  echo "play: the stand-in game hall (pentahost.exe) is not built yet; there is nothing to play against." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "play: no display (DISPLAY is empty). Run this from a desktop session, or under" >&2
  echo "      xvfb-run -a -s '-screen 0 1280x1024x24' tools/play.sh --self-play for a headless game." >&2
  exit 1
fi
export WINEPREFIX="${WINEPREFIX:-$repo/build/wine-play}" WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
. "$repo/tools/wine-fonts.sh"
point_chinese_faces_at_zenhei || true
# The game is installed in a folder of its own, as a hall installs a game package (the
# library, its pictures and its option file with a level table), so that what is played
# and the options set while playing never reach the tests' build tree.
game="$repo/build/play-$preset"
mkdir -p "$game"
cp -u "$repo/build/$preset/Pentaclient.dll" "$game/"
[ -d "$repo/build/$preset/Image" ] && cp -ru "$repo/build/$preset/Image" "$game/"
set -- --plugin "$(winepath -w "$game/Pentaclient.dll")" --level-table "$@"
case " $* " in
  *" --nick "*) exec wine "$host" "$@" ;;
  *) exec wine "$host" --nick "Player" "$@" ;;
esac
