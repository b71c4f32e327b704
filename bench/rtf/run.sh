#!/usr/bin/env bash
# Benchmarks the RTF codec and the converter on a document of 60,000 paragraphs.
#   bench/rtf/run.sh BUILD_DIR [bench_rtf options]
# BUILD_DIR holds a Release build with bench_rtf and quelt-rtf built.
set -euo pipefail
if [[ $# -lt 1 ]]; then
  echo "usage: bench/rtf/run.sh BUILD_DIR [bench_rtf options]" >&2
  exit 2
fi
bin=$(cd "$1" && pwd)/bin
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bin/bench_rtf" --write-rtf "$work/big.rtf" "$@"

# The converter as a user runs it: start-up, read, plain text out.
if [[ -x /usr/bin/time ]]; then
  /usr/bin/time -f '%e %M' -o "$work/time" "$bin/quelt-rtf" convert "$work/big.rtf" "$work/big.txt"
  read -r seconds kilobytes <"$work/time"
  memory=", peak memory $((kilobytes / 1024)) MB"
else
  TIMEFORMAT=%R
  seconds=$({ time "$bin/quelt-rtf" convert "$work/big.rtf" "$work/big.txt"; } 2>&1)
  memory=""
fi
printf 'quelt-rtf convert big.rtf big.txt: %s s%s (%s lines out)\n' "$seconds" "$memory" "$(wc -l <"$work/big.txt")"
