#!/usr/bin/env bash
# Runs each benchmark once from the normal tree (build/) and prints the figures the README's
# Benchmarks section takes: every line that gives a ratio, a target or a search, with the load
# average before and after each benchmark. The whole output of each goes to build/bench-results/.
#   scripts/bench.sh [BENCHMARK...]   BENCHMARK: tag, platform, tree, slow (default: all)
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."

results=build/bench-results
mkdir -p "$results"
declare -A programs=([tag]=build/bench/tag/bench_tag [platform]=build/bench/platform/bench_platform
                     [tree]=build/bench/tree/bench_tree [slow]=build/bench/slow/bench_slow)
chosen=("$@")
[[ ${#chosen[@]} -gt 0 ]] || chosen=(tag platform tree slow)

load() { cut -d' ' -f1-3 /proc/loadavg; }

for name in "${chosen[@]}"; do
  program=${programs[$name]:-}
  if [[ -z $program || ! -x $program ]]; then
    echo "bench.sh: no benchmark '$name' built (cmake --build build first)" >&2
    exit 1
  fi
  echo "== $program (load average before: $(load)) =="
  "$program" | tee "$results/$name.txt" |
    grep -E 'ratio|target|MISSED|median of|-j1 |against|load average' || true
  echo "== load average after: $(load); the whole output in $results/$name.txt =="
done
