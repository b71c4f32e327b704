#!/usr/bin/env bash
# Benchmarks the RTF codec and the converter on a document of 60,000 paragraphs, as
# our writer writes it and, when LibreOffice (soffice) is installed, as it writes it.
#   bench/rtf/run.sh BUILD_DIR [bench_rtf options]
# BUILD_DIR holds a Release build with bench_rtf and quelt-rtf built. The converter is
# timed against `unrtf --text` on the same file when unrtf is installed. Times are
# wall-clock and CPU (user + system) seconds; on a busy machine compare the CPU times.
set -euo pipefail
if [[ $# -lt 1 ]]; then
  echo "usage: bench/rtf/run.sh BUILD_DIR [bench_rtf options]" >&2
  exit 2
fi
bin=$(cd "$1" && pwd)/bin
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One timed run of a command: "wall cpu peak-MB" on standard output.
timed() {
  if [[ -x /usr/bin/time ]]; then
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$@" >/dev/null
    read -r wall user system kilobytes <"$work/time"
    echo "$wall $(awk "BEGIN { print $user + $system }") $((kilobytes / 1024))"
  else
    TIMEFORMAT='%R %U %S'
    local t
    t=$({ time "$@" >/dev/null; } 2>&1)
    read -r wall user system <<<"$t"
    echo "$wall $(awk "BEGIN { print $user + $system }") ?"
  fi
}

# The converter as a user runs it (start-up, read, plain text out) against unrtf.
converter() {
  local rtf=$1 label=$2
  read -r wall cpu memory < <(timed "$bin/quelt-rtf" convert "$rtf" "$work/big.txt")
  printf '%s: quelt-rtf convert big.rtf big.txt: %s s, CPU %s s, peak memory %s MB (target <= 78), %s lines out\n' \
    "$label" "$wall" "$cpu" "$memory" "$(wc -l <"$work/big.txt")"
  if command -v unrtf >/dev/null; then
    read -r uwall ucpu umemory < <(timed unrtf --text "$rtf")
    printf '%s: unrtf --text big.rtf: %s s, CPU %s s, peak memory %s MB\n' "$label" "$uwall" "$ucpu" "$umemory"
    awk -v label="$label" -v w="$wall" -v uw="$uwall" -v c="$cpu" -v uc="$ucpu" \
      'BEGIN { printf "%s: ours / unrtf: %.2f wall, %.2f CPU (target <= 0.50)\n", label, w / uw, c / uc }'
  fi
}

echo "== our writer's document"
"$bin/bench_rtf" --write-rtf "$work/big.rtf" --write-html "$work/big.html" "$@"
converter "$work/big.rtf" "ours"

if command -v soffice >/dev/null; then
  echo "== LibreOffice's document (the same content, opened there as HTML and saved as RTF)"
  mkdir -p "$work/office"
  soffice "-env:UserInstallation=file://$work/profile" --headless --norestore --nologo --nodefault \
    --nolockcheck --infilter="HTML (StarWriter)" --convert-to "rtf:Rich Text Format" --outdir "$work/office" \
    "$work/big.html" >/dev/null 2>&1 || true
  if [[ -s "$work/office/big.rtf" ]]; then
    "$bin/bench_rtf" --read-rtf "$work/office/big.rtf" "$@"
    converter "$work/office/big.rtf" "LibreOffice"
  else
    echo "soffice did not write the document; LibreOffice's figures left out"
  fi
else
  echo "soffice not installed: LibreOffice's document left out"
fi
