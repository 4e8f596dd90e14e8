#!/usr/bin/env bash
# Runs every test: native unit tests (ASan + UBSan), the fuzz corpora and short fuzz
# runs, and the Windows programs under Wine in Xvfb: the current edition's on one display
# with one Wine prefix, the earlier edition's beside them on a second display with a copy
# of the prefix. Arguments are passed to CTest (e.g. -R <name>). The output ends with
# CTest's summary.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
started=$SECONDS

tools/setup.sh

jobs=$(nproc)
mkdir -p build
# Paths below the clone count as relative in the compiler cache, so a fresh clone reuses
# the objects of earlier runs on this machine.
export CCACHE_BASEDIR="$repo" CCACHE_NOHASHDIR=true
export WINEPREFIX="$repo/build/wine-prefix" WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

earlier_prefix="$repo/build/wine-prefix-earlier"
earlier_xvfb=""

# A wineserver left from another display hands out a dead desktop: stop it first, and
# at the end whatever happens.
stop_wine() {
  local prefix
  for prefix in "$WINEPREFIX" "$earlier_prefix"; do
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
  done
}
finish() {
  stop_wine
  if [ -n "$earlier_xvfb" ]; then kill "$earlier_xvfb" 2>/dev/null || true; fi
}
stop_wine
trap finish EXIT

# The Wine prefix is made while the trees build: it mostly waits on its own services.
# Its Chinese faces are fixed (tools/wine-fonts.sh), so that pixels do not depend on the
# machine's fonts, and its windows are unmanaged: with no window manager on the Xvfb
# display, Wine otherwise waits about two seconds each time a shown top-level window is
# destroyed.
prefix_made() { [ -f "$WINEPREFIX/system.reg" ] && [ -f "$WINEPREFIX/.update-timestamp" ]; }
windows_unmanaged() {
  grep -A 8 -F '[Software\\Wine\\X11 Driver]' "$WINEPREFIX/user.reg" 2>/dev/null | grep -qxF '"Managed"="N"'
}
prepare_prefix() {
  if ! prefix_made; then
    rm -rf "$WINEPREFIX"
    wineboot -i || return 1
  fi
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f && wineserver -w &&
    point_chinese_faces_at_zenhei
}
. tools/wine-fonts.sh
# The earlier edition's tree gets a copy of the prepared prefix.
copy_prefix() { rm -rf "$earlier_prefix" && cp -a "$WINEPREFIX" "$earlier_prefix"; }
prefix_job=""
if ! prefix_made || ! windows_unmanaged || ! chinese_faces_current; then
  echo "== preparing Wine prefixes"
  { prepare_prefix && copy_prefix; } >"$repo/build/wine-prefix.log" 2>&1 &
  prefix_job=$!
elif [ ! -f "$earlier_prefix/system.reg" ]; then
  copy_prefix >"$repo/build/wine-prefix.log" 2>&1 &
  prefix_job=$!
fi

# Builds one preset; prints warnings and, on failure, the errors with the log's path.
build() {
  local preset=$1 log="$repo/build/$1.log" cached="$repo/build/$1.ccache.log" t=$SECONDS
  rm -f "$cached"
  if ! { cmake --preset "$preset" && CCACHE_STATSLOG="$cached" cmake --build --preset "$preset" -- -j"$jobs"; } \
      >"$log" 2>&1; then
    grep -v '^\[[0-9]*/[0-9]*\] ' "$log" | tail -n 100
    echo "build $preset failed; full log: build/$preset.log"
    return 1
  fi
  grep -E '(warning|error):' "$log" | sort -u | head -n 40 || true
  echo "   $preset built in $((SECONDS - t)) s: $(compilations "$cached")"
}
# What the compiler cache's log of one build tells: sources compiled, and sources whose
# objects came from the cache.
compilations() {
  [ -f "$1" ] || { echo "nothing compiled"; return; }
  echo "$(grep -cx cache_miss "$1") compiled, $(grep -cxE '(direct|preprocessed)_cache_hit' "$1") from the compiler cache"
}
# Builds presets one after the other.
build_line() {
  local preset
  for preset; do build "$preset" || return 1; done
}

# Two lines of builds side by side, so that one compiles while the other configures,
# links or draws its pictures: the Windows trees, the earlier edition after the current
# one (the compiler cache hands it every object that does not differ between the
# editions), and the native trees (native-asan also builds the benchmarks, unrun).
echo "== build win32, win32-earlier | native-asan, fuzz"
build_line win32 win32-earlier &
windows_line=$!
native_ok=0
build_line native-asan fuzz || native_ok=1
windows_ok=0
wait "$windows_line" || windows_ok=1
[ "$native_ok" = 0 ] && [ "$windows_ok" = 0 ] || exit 1

if [ -n "$prefix_job" ] && ! wait "$prefix_job"; then
  tail -n 20 "$repo/build/wine-prefix.log"
  echo "preparing the Wine prefix failed"
  exit 1
fi
echo "== set-up and builds took $((SECONDS - started)) s"

# One CTest run over the four build trees, so that a single summary ends the output.
all="$repo/build/all"
mkdir -p "$all"
for tree in native-asan fuzz win32 win32-earlier; do echo "subdirs(\"$repo/build/$tree\")"; done >"$all/CTestTestfile.cmake"

# The earlier edition's display (cmake/wine-earlier.sh runs its tree's programs there).
display_file="$repo/build/xvfb-earlier.display"
rm -f "$display_file"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
earlier_xvfb=$!
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
[ -s "$display_file" ] || { echo "the second Xvfb display did not start"; exit 1; }
export PENTA_EARLIER_DISPLAY=":$(head -n 1 "$display_file")" PENTA_EARLIER_WINEPREFIX="$earlier_prefix"

# One more job than processors: each edition's Wine programs take turns on their desktop
# and often wait on it, while native and fuzz tests run beside them.
echo "== tests"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$all" --output-on-failure -j"$((jobs + 1))" "$@"
