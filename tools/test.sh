#!/usr/bin/env bash
# Runs every test: native unit tests (ASan + UBSan), the fuzz corpora and short fuzz
# runs, and the Windows programs under Wine in Xvfb: the current edition's in lanes (each
# a display, a Wine prefix and a copy of the plug-in library: cmake/wine-lane.sh), the
# earlier edition's beside them on a display of its own with a copy of the prefix.
# Arguments are passed to CTest (e.g. -R <name>). Each tree's tests start as soon as the
# tree is built; the output ends with each tree's CTest output and summary, the count of
# tests passed over all trees and a line of how long set-up, each build and the tests took.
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
# With "low" after the preset the build runs at the lowest priority: it takes only what
# the running tests leave of the processors.
build() {
  local preset=$1 log="$repo/build/$1.log" cached="$repo/build/$1.ccache.log" t=$SECONDS nice=()
  [ "${2:-}" = low ] && nice=(nice -n 19)
  rm -f "$cached"
  if ! { cmake --preset "$preset" &&
         CCACHE_STATSLOG="$cached" "${nice[@]}" cmake --build --preset "$preset" -- -j"$jobs"; } >"$log" 2>&1; then
    grep -v '^\[[0-9]*/[0-9]*\] ' "$log" | tail -n 100
    echo "build $preset failed; full log: build/$preset.log"
    return 1
  fi
  grep -E '(warning|error):' "$log" | sort -u | head -n 40 || true
  echo "$((SECONDS - t))" >"$repo/build/$preset.seconds"
  echo "$SECONDS" >"$repo/build/$preset.ended"
  echo "   $preset built in $((SECONDS - t)) s: $(compilations "$cached")"
}
# What the compiler cache's log of one build tells: sources compiled, and sources whose
# objects came from the cache.
compilations() {
  [ -f "$1" ] || { echo "nothing compiled"; return; }
  echo "$(grep -cx cache_miss "$1") compiled, $(grep -cxE '(direct|preprocessed)_cache_hit' "$1") from the compiler cache"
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

# Runs CTest over one tree in the background, its output in build/tests-<tree>.log, and
# sets test_run to its process; the line it prints when done, and the files
# tests-<tree>.seconds and .status, tell how it went. Arguments after the tree go to CTest
# before the command's own.
start_tests() {
  local tree=$1
  shift
  (
    t=$SECONDS status=0
    ctest --test-dir "build/$tree" --output-on-failure "$@" "${ctest_arguments[@]}" \
      >"$repo/build/tests-$tree.log" 2>&1 || status=$?
    finish_tests "$tree" "$t" "$status"
  ) &
  test_run=$!
}
finish_tests() {  # tree, start, status
  echo "$((SECONDS - $2))" >"$repo/build/tests-$1.seconds"
  echo "$3" >"$repo/build/tests-$1.status"
  read -r passed total < <(counts_of "$repo/build/tests-$1.log")
  echo "   $1: $passed of $total tests passed in $((SECONDS - $2)) s"
}
# The tests passed and run by the CTest runs of a log: "<passed> <total>".
counts_of() {
  sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+)$/\1 \2/p' "$1" |
    awk '{ failed += $1; total += $2 } END { print total - failed, total + 0 }'
}

# The order of the work. Each tree's tests start as soon as it is built, and every build
# after the first runs at the lowest priority, so that the processors compile whatever
# the running tests leave. The current edition's Wine tests are the longest part of the
# run and spend most of it waiting on their windows: that tree is built first, at normal
# priority. Then, beside its tests, two lines: the earlier edition (the compiler cache
# hands it every object that does not differ between the editions) and the native line
# (the sanitizer tree, then the fuzzers; it starts with the first build and takes what
# that leaves).
ctest_arguments=("$@")
echo "== build win32, then win32-earlier | native-asan, fuzz (low priority); each tree's tests start once it is built"
builds_started=$SECONDS
rm -f build/*.seconds build/*.ended build/tests-*.status build/tests-*.log
native_line() {
  local native_tests fuzz_tests
  build native-asan low || return 1
  start_tests native-asan -j"$jobs"
  native_tests=$test_run
  build fuzz low || { wait "$native_tests"; return 1; }
  # The short fuzz runs each run for a fixed time: two to a processor, as they ran among
  # the other trees' tests before, they end sooner and each still gets its seconds.
  start_tests fuzz -j"$((jobs * 2))"
  fuzz_tests=$test_run
  wait "$native_tests" "$fuzz_tests"
}
native_line &
native_line_job=$!
fail_builds() { wait "$native_line_job"; exit 1; }
build win32 || fail_builds

if [ -n "$prefix_job" ] && ! wait "$prefix_job"; then
  tail -n 20 "$repo/build/wine-prefix.log"
  echo "preparing the Wine prefix failed"
  fail_builds
fi
prepare_lanes
export PENTA_WINE_LANES="$lanes_dir"
# The earlier edition's display (cmake/wine-earlier.sh runs its tree's programs there).
start_display "$repo/build/xvfb-earlier.display"
export PENTA_EARLIER_DISPLAY=$(cat "$repo/build/xvfb-earlier.display") PENTA_EARLIER_WINEPREFIX="$earlier_prefix"

# CTest's option that hands it the lanes file.
lanes_option="--resource-"spe"c-file"
# The current edition's Wine tests in their lanes, lane 1 on xvfb-run's display. The
# hosts' game through the native table server (label native_server) runs last: it needs
# the sanitizer tree's pentaserver.
tests_started=$SECONDS
(
  status=0
  for labels in "-LE native_server" "-L native_server"; do
    if [ "$labels" = "-L native_server" ]; then
      while kill -0 "$native_line_job" 2>/dev/null && [ ! -f "$repo/build/native-asan.ended" ]; do sleep 1; done
    fi
    # shellcheck disable=SC2086  # two words: the option and the label
    xvfb-run -a -s "-screen 0 1280x1024x24" \
      ctest --test-dir build/win32 --output-on-failure "$lanes_option" "$repo/build/wine-lanes.json" \
      -j"$((lanes + 1))" $labels "${ctest_arguments[@]}" || status=$?
  done >"$repo/build/tests-win32.log" 2>&1
  finish_tests win32 "$tests_started" "$status"
) &
windows_tests=$!

build win32-earlier low || fail_builds
start_tests win32-earlier
earlier_tests=$test_run
native_ok=0
wait "$native_line_job" || native_ok=1
wait "$windows_tests" "$earlier_tests"
[ "$native_ok" = 0 ] || exit 1
tests_seconds=$((SECONDS - tests_started))
last_build_end=$(cat build/*.ended | sort -n | tail -n 1)
builds_seconds=$((last_build_end - builds_started))

# Every run's output, then the count over all of them.
status=0 passed_all=0 total_all=0
for tree in native-asan fuzz win32-earlier win32; do
  echo "== tests of $tree (build/tests-$tree.log)"
  cat "$repo/build/tests-$tree.log"
  [ "$(cat "$repo/build/tests-$tree.status" 2>/dev/null || echo 1)" = 0 ] || status=1
  read -r passed total < <(counts_of "$repo/build/tests-$tree.log")
  passed_all=$((passed_all + passed)) total_all=$((total_all + total))
done
seconds_of() { cat "$repo/build/$1.seconds" 2>/dev/null || echo "?"; }
echo "== tests: $passed_all of $total_all passed (each tree's CTest summary above)"
echo "== timing: set-up $setup_seconds s, win32 $(seconds_of win32) s, win32-earlier $(seconds_of win32-earlier) s," \
  "native-asan $(seconds_of native-asan) s, fuzz $(seconds_of fuzz) s (builds side by side: $builds_seconds s)," \
  "tests $tests_seconds s from the win32 build's end (win32 $(seconds_of tests-win32) s, win32-earlier" \
  "$(seconds_of tests-win32-earlier) s, native-asan $(seconds_of tests-native-asan) s, fuzz $(seconds_of tests-fuzz) s)," \
  "total $((SECONDS - started)) s"
exit "$status"
