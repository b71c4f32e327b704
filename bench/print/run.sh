#!/usr/bin/env bash
# Prints the 60,000-paragraph benchmark document to PDF with the converter, beside
# LibreOffice's own conversion of the same RTF in the same run. Then the layout's
# bound: 4.6 MB of text as one paragraph against the same text in 1,000 paragraphs,
# converted (quelt-rtf) and printed (the editor's print path, bench_print).
#   bench/print/run.sh BUILD_DIR [RUNS]
# BUILD_DIR holds a Release build with bench_rtf, bench_print and quelt-rtf built;
# each figure is the best of RUNS runs (default 3).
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

# The same 4.6 MB of prose (the licence texts that come with the system, repeated)
# as one paragraph and as 1,000 paragraphs of equal length.
cat /usr/share/common-licenses/* 2>/dev/null | tr -s ' \n\t\r' ' ' >"$work/prose"
[[ -s "$work/prose" ]] || { echo "bench/print: no text in /usr/share/common-licenses" >&2; exit 1; }
size=4600000
while (($(stat -c %s "$work/prose") < size)); do cat "$work/prose" "$work/prose" >"$work/prose2"; mv "$work/prose2" "$work/prose"; done
head -c "$size" "$work/prose" | sed 's/ [^ ]*$//' >"$work/one.txt"
awk -v n=1000 '{ w = split($0, words, " "); per = int(w / n)
  for (i = 1; i <= w; i++) printf "%s%s", words[i], (i % per == 0 && i < per * n ? "\n" : (i == w ? "\n" : " ")) }' \
  "$work/one.txt" >"$work/many.txt"

read -r one_s one_mb < <(best "$bin/quelt-rtf" convert "$work/one.txt" "$work/one.pdf")
read -r many_s many_mb < <(best "$bin/quelt-rtf" convert "$work/many.txt" "$work/many.pdf")
printf '\n4.6 MB of text, one paragraph against %s paragraphs, best of %s runs\n' "$(wc -l <"$work/many.txt")" "$runs"
printf '  quelt-rtf convert, one paragraph       %7.2f s  peak %5s MB  %s pages\n' "$one_s" "$one_mb" "$(pages "$work/one.pdf")"
printf '  quelt-rtf convert, 1,000 paragraphs    %7.2f s  peak %5s MB  %s pages\n' "$many_s" "$many_mb" "$(pages "$work/many.pdf")"
awk -v a="$one_s" -v b="$many_s" 'BEGIN { printf "  converting: ratio %.2f (target <= 1.20: %s)\n", a / b, (a / b <= 1.2 ? "met" : "NOT met") }'
"$bin/bench_print" --runs "$runs" "$work/one.txt" "$work/many.txt" >"$work/printed"
print_one=$(awk 'NR == 1 { print $2 }' "$work/printed")
print_many=$(awk 'NR == 2 { print $2 }' "$work/printed")
printf '  editor print, one paragraph           %7.2f s\n' "$print_one"
printf '  editor print, 1,000 paragraphs        %7.2f s\n' "$print_many"
awk -v a="$print_one" -v b="$print_many" 'BEGIN { printf "  printing: ratio %.2f (target <= 1.20: %s)\n", a / b, (a / b <= 1.2 ? "met" : "NOT met") }'
