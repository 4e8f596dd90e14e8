#!/usr/bin/env bash
# Runs every test: native unit tests (ASan + UBSan), the fuzz corpora and short fuzz
# runs, and the Windows programs under Wine in one Xvfb display with one Wine prefix.
# The output ends with CTest's summary line.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"

tools/setup.sh

build() {
  local preset=$1
  echo "== build $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -- -j"$(nproc)" | grep -v '^\[' || true
  [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "build $preset failed"; exit 1; }
}
build native-asan
build fuzz
build win32

# One CTest run over the three build trees, so that a single summary ends the output.
all="$repo/build/all"
mkdir -p "$all"
{
  for tree in native-asan fuzz win32; do echo "subdirs(\"$repo/build/$tree\")"; done
} > "$all/CTestTestfile.cmake"

export WINEPREFIX="$repo/build/wine-prefix" WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true
if [ ! -f "$WINEPREFIX/system.reg" ] || [ ! -f "$WINEPREFIX/.update-timestamp" ]; then
  echo "== preparing Wine prefix"
  rm -rf "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi

echo "== tests"
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$all" --output-on-failure -j"$(nproc)" "$@" || status=$?
wineserver -k 2>/dev/null || true
exit $status
