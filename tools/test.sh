#!/usr/bin/env bash
# Runs every test: native unit tests (ASan + UBSan), the fuzz corpora and short fuzz
# runs, and the Windows programs under Wine in Xvfb: the current edition's in lanes (each
# a display, a Wine prefix and a copy of the plug-in library: cmake/wine-lane.sh), the
# earlier edition's beside them on a display of its own with a copy of the prefix.
# Arguments are passed to CTest (e.g. -R <name>). The output ends with the summaries of
# the two CTest runs (the current edition's tree; the other three), the count of tests
# passed and a line of how long set-up, each build and the tests took.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
started=$SECONDS

tools/setup.sh
setup_seconds=$((SECONDS - started))

jobs=$(nproc)
mkdir -p build
# Paths below the clone count as relative in the compiler cache, so a fresh clone reuses
# the objects of earlier runs on this machine.
export CCACHE_BASEDIR="$repo" CCACHE_NOHASHDIR=true
export WINEPREFIX="$repo/build/wine-prefix" WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

earlier_prefix="$repo/build/wine-prefix-earlier"
# The current edition's Wine lanes: lane 1 is xvfb-run's display with the prefix above;
# lanes 2.. are folders of their own. Three lanes keep both processors busy: a Wine test
# spends much of its time waiting on its windows and timers.
lanes=3
lanes_dir="$repo/build/wine-lanes"
lane_prefixes=()
for lane in $(seq 2 "$lanes"); do lane_prefixes+=("$lanes_dir/$lane/prefix"); done
copied_prefixes=("$earlier_prefix" "${lane_prefixes[@]}")
xvfb_pids=()

# A wineserver left from another display hands out a dead desktop: stop it first, and
# at the end whatever happens.
stop_wine() {
  local prefix
  for prefix in "$WINEPREFIX" "${copied_prefixes[@]}"; do
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
  done
}
finish() {
  stop_wine
  local pid
  for pid in "${xvfb_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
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
# The earlier edition's tree and the other lanes get copies of the prepared prefix.
copy_prefix() { rm -rf "$1" && mkdir -p "$(dirname "$1")" && cp -a "$WINEPREFIX" "$1"; }
copy_prefixes() {  # all copies, or with "missing" those not made yet
  local prefix
  for prefix in "${copied_prefixes[@]}"; do
    if [ "${1:-}" != missing ] || [ ! -f "$prefix/system.reg" ]; then copy_prefix "$prefix" || return 1; fi
  done
}
prefix_job=""
if ! prefix_made || ! windows_unmanaged || ! chinese_faces_current; then
  echo "== preparing Wine prefixes"
  { prepare_prefix && copy_prefixes; } >"$repo/build/wine-prefix.log" 2>&1 &
  prefix_job=$!
else
  copy_prefixes missing >"$repo/build/wine-prefix.log" 2>&1 &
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
  echo "$((SECONDS - t))" >"$repo/build/$preset.seconds"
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

# The display, the prefix's copy and the plug-in library's copy of each of the current
# edition's lanes 2.. (cmake/wine-lane.sh), and the resource file that hands CTest the
# lanes.
prepare_lanes() {
  local lane folder
  for lane in $(seq 2 "$lanes"); do
    folder="$lanes_dir/$lane"
    rm -rf "$folder/plugin" && mkdir -p "$folder/plugin"
    cp -a build/win32/Pentaclient.dll build/win32/Image "$folder/plugin/"
    start_display "$folder/display"
  done
  lane_list=$(for lane in $(seq "$lanes"); do printf '{"id": "%s"}\n' "$lane"; done | paste -sd, -)
  cat >"$repo/build/wine-lanes.json" <<JSON
{"version": {"major": 1, "minor": 0}, "local": [{"wine_desktops": [$lane_list]}]}
JSON
}

# A display of its own (an Xvfb server) whose name is written to the file $1.
start_display() {
  rm -f "$1" "$1.number"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$1.number" >/dev/null 2>&1 &
  xvfb_pids+=($!)
  for _ in $(seq 100); do [ -s "$1.number" ] && break; sleep 0.1; done
  [ -s "$1.number" ] || { echo "an Xvfb display did not start"; exit 1; }
  echo ":$(head -n 1 "$1.number")" >"$1"
}

# Runs at the lowest priority: the builds that go on beside the Wine tests take only what
# the tests leave of the processors.
in_background_priority() { renice -n 19 -p "$BASHPID" >/dev/null && "$@"; }

# The order of the work. The current edition's Wine tests are the longest part of the run
# and spend most of it waiting on their windows, so that tree is built first, at normal
# priority, and its tests start in their lanes as soon as it is built. Every other build
# goes on at the lowest priority beside them: the native line (the sanitizer tree, then
# the fuzzers) from the start, the earlier edition once the current one is built (the
# compiler cache then hands it every object that does not differ between the editions).
# The remaining tests (native, fuzz, the earlier edition's Wine tests) run when every
# build is done.
echo "== build win32, then win32-earlier | native-asan, fuzz (low priority)"
builds_started=$SECONDS
rm -f build/*.seconds
( in_background_priority build_line native-asan fuzz ) &
native_line=$!
fail_builds() { wait "$native_line"; exit 1; }
build win32 || fail_builds

if [ -n "$prefix_job" ] && ! wait "$prefix_job"; then
  tail -n 20 "$repo/build/wine-prefix.log"
  echo "preparing the Wine prefix failed"
  fail_builds
fi
prepare_lanes
export PENTA_WINE_LANES="$lanes_dir"

# CTest's option that hands it the lanes file.
lanes_option="--resource-"spe"c-file"
windows_log="$repo/build/tests-win32.log" others_log="$repo/build/tests-others.log"
echo "== tests of win32 in $lanes lanes (build/tests-win32.log), beside the other builds"
tests_started=$SECONDS
windows_tests() {
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir build/win32 --output-on-failure "$lanes_option" "$repo/build/wine-lanes.json" \
    -j"$((lanes + 1))" "$@"
}
# The hosts' game through the native table server (label native_server) waits for the
# sanitizer tree's pentaserver.
( rc=0
  windows_tests -LE native_server "$@" || rc=$?
  while kill -0 "$native_line" 2>/dev/null && [ ! -f "$repo/build/native-asan.seconds" ]; do sleep 1; done
  windows_tests -L native_server "$@" || rc=$?
  echo "$((SECONDS - tests_started))" >"$repo/build/tests-win32.seconds"
  exit "$rc" ) >"$windows_log" 2>&1 &
windows_tests=$!

( in_background_priority build win32-earlier ) || fail_builds
wait "$native_line" || fail_builds
builds_seconds=$((SECONDS - builds_started))
echo "== set-up and builds took $((SECONDS - started)) s"

# One CTest run over the other three trees.
all="$repo/build/all"
mkdir -p "$all"
for tree in native-asan fuzz win32-earlier; do echo "subdirs(\"$repo/build/$tree\")"; done >"$all/CTestTestfile.cmake"
# The earlier edition's display (cmake/wine-earlier.sh runs its tree's programs there).
start_display "$repo/build/xvfb-earlier.display"
export PENTA_EARLIER_DISPLAY=$(cat "$repo/build/xvfb-earlier.display") PENTA_EARLIER_WINEPREFIX="$earlier_prefix"

echo "== tests of native-asan, fuzz and win32-earlier"
others_started=$SECONDS
others_status=0
ctest --test-dir "$all" --output-on-failure -j"$((jobs + 2))" "$@" 2>&1 | tee "$others_log" || others_status=$?
others_seconds=$((SECONDS - others_started))
windows_status=0
wait "$windows_tests" || windows_status=$?
echo "== tests of win32 (build/tests-win32.log)"
cat "$windows_log"
tests_seconds=$((SECONDS - tests_started))

# The tests passed and run by the CTest runs of a log: "<passed> <total>".
counts_of() {
  sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+)$/\1 \2/p' "$1" |
    awk '{ failed += $1; total += $2 } END { print total - failed, total + 0 }'
}
read -r windows_passed windows_total < <(counts_of "$windows_log")
read -r others_passed others_total < <(counts_of "$others_log")
status=0
[ "$windows_status" = 0 ] && [ "$others_status" = 0 ] || status=1
seconds_of() { cat "$repo/build/$1.seconds" 2>/dev/null || echo "?"; }
echo "== tests: $((windows_passed + others_passed)) of $((windows_total + others_total)) passed" \
  "(win32 $windows_passed of $windows_total; native-asan, fuzz and win32-earlier $others_passed of $others_total)"
echo "== timing: set-up $setup_seconds s, win32 $(seconds_of win32) s, win32-earlier $(seconds_of win32-earlier) s," \
  "native-asan $(seconds_of native-asan) s, fuzz $(seconds_of fuzz) s (builds side by side: $builds_seconds s)," \
  "tests $tests_seconds s (win32's $(seconds_of tests-win32) s from its build's end; the others' $others_seconds s" \
  "after the last build), total $((SECONDS - started)) s"
exit "$status"
