#!/usr/bin/env bash
# Builds and runs the benchmarks and figures, then prints ONE table: name, median, unit.
# Not part of the tests: tools/test.sh and .ci/run never run it. Timings depend on the
# machine and its load; run it on a quiet machine.
#
# By default it answers in minutes (under 15 on two processors). The strength matches,
# hundreds of games of the computer against its lower level and against its frozen
# former self (the native benchmarks named *Strength* and *AgainstFrozen*, over 30
# minutes), run only with --strength.
#
# Two sources feed the table:
#  - Native benchmarks: Google Benchmark programs of the `native` preset, every
#    executable named *_bench in build/native/bench. Each runs with repetitions
#    (BENCH_REPETITIONS, 5, unless a benchmark sets its own) and reports aggregates only;
#    the table takes the "median" aggregate: the real time per iteration in the
#    benchmark's unit, and each user counter as "<benchmark>.<counter>" (its unit from
#    the counter's name: *_ns ns, *_us us, *_ms ms, *_pct %, otherwise a count). Other
#    aggregates a benchmark computes (p99, max) get rows of their own.
#  - Wine figures: build/win32/bench/figures/wine_figures.exe under Xvfb with the test
#    prefix; it prints "name<TAB>median<TAB>unit" lines. A figure with a baseline (the
#    bare system control doing the same work) is followed by "<name>.baseline",
#    "<name>.baseline_hooked" and "<name>.ratio" (a fourth field: the ratio to reach);
#    the table shows them as the columns baseline, hooked, ratio and target of the
#    figure's row.
#
# Adding a figure:
#  - native: a BENCHMARK(...) in a bench/*_bench.cpp file; a new program is a
#    bench/<name>.cmake fragment with add_executable(<name>_bench ...) linking
#    benchmark::benchmark. Use ->Repetitions(), ->ComputeStatistics() and counters
#    rather than timing by hand.
#  - Wine: PENTA_FIGURE(name, "unit") { return samples; } in a file of bench/figures
#    (new files are listed in bench/figures/CMakeLists.txt); its baseline, when the
#    system has a bare control for the same work, is PENTA_BASELINE(name, target ratio,
#    function) with the function in bench/figures/Baselines.h.
#
# Options: --native-only, --wine-only, --strength (the strength matches too);
# BENCH_FILTER=<regex> picks the native benchmarks by name instead, the strength matches
# included when it names them.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"

native=1 wine=1 strength=0
for arg in "$@"; do
  case $arg in
    --native-only) wine=0 ;;
    --wine-only) native=0 ;;
    --strength) strength=1 ;;
    *) echo "bench: unknown option $arg" >&2; exit 2 ;;
  esac
done

tools/setup.sh
export CCACHE_BASEDIR="$repo" CCACHE_NOHASHDIR=true
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

build() {  # preset, target
  local log="$repo/build/bench-$1.log"
  mkdir -p build
  if ! { cmake --preset "$1" && cmake --build "build/$1" --target "$2"; } >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "bench: building $2 ($1) failed; full log: build/bench-$1.log" >&2
    exit 1
  fi
}

# The strength matches, as a filter that leaves them out.
filter=${BENCH_FILTER:-.}
if [ -z "${BENCH_FILTER:-}" ] && [ "$strength" = 0 ]; then filter='-Strength|AgainstFrozen'; fi

if [ "$native" = 1 ]; then
  build native bench/all
  for program in build/native/bench/*_bench; do
    [ -x "$program" ] || continue
    echo "== $(basename "$program")" >&2
    "$program" --benchmark_repetitions="${BENCH_REPETITIONS:-5}" --benchmark_report_aggregates_only=true \
      --benchmark_filter="$filter" --benchmark_format=console \
      --benchmark_out="$results/$(basename "$program").json" --benchmark_out_format=json >&2
  done
fi

if [ "$wine" = 1 ]; then
  build win32 wine_figures
  export WINEPREFIX="$repo/build/wine-prefix" WINEARCH=win32 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  wineserver -k 2>/dev/null || true
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "== preparing Wine prefix" >&2
    { wineboot -i && wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f && wineserver -w; } \
      >"$repo/build/wine-prefix.log" 2>&1
  fi
  echo "== wine_figures" >&2
  xvfb-run -a -s "-screen 0 1280x1024x24" wine build/win32/bench/figures/wine_figures.exe \
    | tr -d '\r' >"$results/wine_figures.tsv"
  wineserver -k 2>/dev/null || true
fi

/usr/bin/env python3 - "$results" <<'PY'
import glob, json, os, re, sys

rows = []
for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.json"))):
    program = os.path.basename(path)[:-5]
    if os.path.getsize(path) == 0:  # BENCH_FILTER matched none of its benchmarks
        continue
    with open(path) as f:
        report = json.load(f)
    for b in report.get("benchmarks", []):
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") in ("mean", "stddev", "cv"):
                continue
            kind = b["aggregate_name"]
        elif b.get("repetitions", 0) == 1:
            kind = "median"  # a benchmark of one run (long ones, such as games played out)
        else:
            continue
        # Fixed iteration and repetition counts are settings, not part of the name.
        base = f"{program}/" + re.sub(r"/(iterations|repeats):[0-9]+", "", b["run_name"])
        label = base if kind == "median" else f"{base} ({kind})"
        rows.append((label, b["real_time"], b.get("time_unit", "ns")))
        if kind != "median":
            continue
        known = {"name", "run_name", "run_type", "family_index", "per_family_instance_index", "repetitions",
                 "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit",
                 "aggregate_name", "aggregate_unit", "error_occurred", "error_message", "label"}
        for key, value in b.items():
            if key in known or not isinstance(value, (int, float)):
                continue
            unit = {"_ns": "ns", "_us": "us", "_ms": "ms", "pct": "%"}.get(key[-3:], "")
            rows.append((f"{base}.{key}", value, unit))
# A Wine figure's baseline lines and ratio become columns of the figure's row.
extra = {}  # row name -> {"baseline": ..., "hooked": ..., "ratio": ..., "target": ...}
suffixes = {".baseline": "baseline", ".baseline_hooked": "hooked", ".ratio": "ratio"}
for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.tsv"))):
    with open(path) as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) not in (3, 4):
                continue
            name = f"wine/{parts[0]}"
            for suffix, column in suffixes.items():
                if name.endswith(suffix):
                    cells = extra.setdefault(name[: -len(suffix)], {})
                    cells[column] = float(parts[1])
                    if len(parts) == 4 and parts[3]:
                        cells["target"] = float(parts[3])
                    break
            else:
                rows.append((name, float(parts[1]), parts[2]))
width = max([len("name")] + [len(r[0]) for r in rows])

def cell(cells, key, form):
    return format(cells[key], form) if key in cells else ""

# baseline: the bare system control doing the same work in a thread without hooks;
# hooked: the same on the figures' thread, under the loaded plug-in's hook; ratio:
# median / baseline, with the ratio to reach (target) where one is set.
print(f"{'name':<{width}}  {'median':>12}  {'unit':<4}  {'baseline':>10}  {'hooked':>10}  {'ratio':>7}  target")
for name, value, unit in rows:
    cells = extra.get(name, {})
    line = (f"{name:<{width}}  {value:>12.4g}  {unit:<4}  {cell(cells, 'baseline', '>10.4g'):>10}  "
            f"{cell(cells, 'hooked', '>10.4g'):>10}  {cell(cells, 'ratio', '>7.3g'):>7}  "
            f"{('<= ' + format(cells['target'], 'g')) if 'target' in cells else ''}")
    print(line.rstrip())
PY
