#!/usr/bin/env bash
# Prints the 60,000-paragraph benchmark document to PDF with the converter, beside
# LibreOffice's own conversion of the same RTF in the same run.
#   bench/print/run.sh BUILD_DIR [RUNS]
# BUILD_DIR holds a Release build with bench_rtf and quelt-rtf built; each figure is
# the best of RUNS runs (default 3).
set -euo pipefail
if [[ $# -lt 1 ]]; then
  echo "usage: bench/print/run.sh BUILD_DIR [RUNS]" >&2
  exit 2
fi
bin=$(cd "$1" && pwd)/bin
runs=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[[ -x /usr/bin/time ]] || { echo "bench/print: needs /usr/bin/time (package time)" >&2; exit 1; }

"$bin/bench_rtf" --runs 1 --write-rtf "$work/big.rtf" >/dev/null

# Runs a command RUNS times; prints the best time (s) and its peak memory (MB).
best() {
  local best_s="" best_kb=""
  for _ in $(seq "$runs"); do
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1
    read -r s kb <"$work/time"
    if [[ -z "$best_s" ]] || awk -v a="$s" -v b="$best_s" 'BEGIN { exit !(a < b) }'; then
      best_s=$s best_kb=$kb
    fi
  done
  echo "$best_s $((best_kb / 1024))"
}

read -r ours ours_mb < <(best "$bin/quelt-rtf" convert "$work/big.rtf" "$work/big.pdf")
# A profile of its own, so that a LibreOffice the user has open plays no part.
read -r lo lo_mb < <(best soffice -env:UserInstallation="file://$work/lo-profile" --headless \
  --convert-to pdf --outdir "$work/lo" "$work/big.rtf")

pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }'; }
printf 'RTF to PDF, %s paragraphs (%s MB of RTF), best of %s runs\n' \
  "$(grep -c '\\par' "$work/big.rtf")" "$(($(stat -c %s "$work/big.rtf") / 1000000))" "$runs"
printf '  quelt-rtf convert big.rtf big.pdf     %7.2f s  peak %5s MB  %s pages\n' "$ours" "$ours_mb" "$(pages "$work/big.pdf")"
printf '  soffice --headless --convert-to pdf   %7.2f s  peak %5s MB  %s pages\n' "$lo" "$lo_mb" "$(pages "$work/lo/big.pdf")"
awk -v a="$ours" -v b="$lo" 'BEGIN { printf "  ratio to LibreOffice %.2f (target <= 0.50: %s)\n", a / b, (a / b <= 0.5 ? "met" : "NOT met") }'
