#!/usr/bin/env bash
# Runs each benchmark once from the normal tree (build/) and prints the figures the README's
# Benchmarks section takes, each with what it compares and over how many rounds, and the load
# average before and after each benchmark. The output of each is also kept in build/bench-results/.
#   scripts/bench.sh [BENCHMARK...]   BENCHMARK: tag, scale, platform, tree, slow (default: all)
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."

results=build/bench-results
mkdir -p "$results"
declare -A programs=([tag]=build/bench/tag/bench_tag [scale]=build/bench/tag/bench_scale
                     [platform]=build/bench/platform/bench_platform
                     [tree]=build/bench/tree/bench_tree [slow]=build/bench/slow/bench_slow)
chosen=("$@")
[[ ${#chosen[@]} -gt 0 ]] || chosen=(tag scale platform tree slow)

load() { cut -d' ' -f1-3 /proc/loadavg; }

for name in "${chosen[@]}"; do
  program=${programs[$name]:-}
  if [[ -z $program || ! -x $program ]]; then
    echo "bench.sh: no benchmark '$name' built (cmake --build build first)" >&2
    exit 1
  fi
  echo "== $program (load average before: $(load)) =="
  "$program" 2> >(grep -v '^QStandardPaths:' >&2) | tee "$results/$name.txt"
  echo "== load average after: $(load); kept in $results/$name.txt =="
done
