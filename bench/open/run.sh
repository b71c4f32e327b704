#!/usr/bin/env bash
# Opening big files through File > Open, the program beside FeatherPad in one run.
#   bench/open/run.sh BUILD_DIR [RUNS] [RTF]
# BUILD_DIR holds a Release build with quelt-editor and bench_open built (configure with
# -DQUELT_BUILD_BENCH=ON). RUNS (default 3) runs of each, the two programs taking turns;
# figures are medians. RTF is a big RTF that another program wrote (for instance the one
# LibreOffice makes in bench/rtf/run.sh); without it only the log is opened.
#
# Each program is started on its own X display (Xvfb, with xdotool driving it) as the
# user nobody with an empty home, its file dialog is opened (File menu or Ctrl+O), the
# file's path typed and Return pressed. From that moment the process is watched in /proc
# until it goes quiet (less than 10% of a core over half a second):
#   idle   seconds from Return to the last busy moment
#   cpu    processor seconds the process spent in that time
#   peak   the peak resident memory of the process (VmHWM), MB
# bench_open then opens the same files inside the program and adds when the text was on
# screen and how long key presses waited while the rest was still being laid out.
# Needs Xvfb, xdotool and featherpad (apt-get install xvfb xdotool featherpad).
set -euo pipefail
if [[ $# -lt 1 ]]; then
  echo "usage: bench/open/run.sh BUILD_DIR [RUNS] [RTF]" >&2
  exit 2
fi
bin=$(cd "$1" && pwd)/bin
runs=${2:-3}
rtf=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool featherpad setpriv; do
  command -v "$tool" >/dev/null || { echo "bench/open: needs $tool" >&2; exit 1; }
done
work=$(mktemp -d /tmp/bench-open.XXXXXX)
chmod 755 "$work"
display=${BENCH_DISPLAY:-:93}
xvfb_pid=""
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
sleep 1

python3 "$here/make-log.py" "$work/big.log"
files=("$work/big.log")
if [[ -n "$rtf" ]]; then
  cp "$rtf" "$work/big.rtf"
  files+=("$work/big.rtf")
fi
chmod 644 "${files[@]}"
# The program is installed where nobody can reach it, as a user would have it.
cp -r "$bin" "$work/bin"

ticks=$(getconf CLK_TCK)
cpu_of() { awk -v t="$ticks" '{ print ($14 + $15) / t }' "/proc/$1/stat"; }

# Waits until process $1 has been quiet for half a second; prints "idle cpu" counted
# from the start time $2 (ns) and processor time $3.
until_quiet() {
  local pid=$1 t0=$2 c0=$3 last_busy=$2 last_cpu now cpu
  last_cpu=$(cpu_of "$pid")
  local quiet_since=$(date +%s%N) quiet_cpu=$last_cpu
  while :; do
    sleep 0.05
    now=$(date +%s%N)
    cpu=$(cpu_of "$pid")
    if awk -v a="$cpu" -v b="$quiet_cpu" -v dt="$((now - quiet_since))" 'BEGIN { exit !((a - b) * 1e9 > 0.1 * dt) }'; then
      quiet_since=$now quiet_cpu=$cpu last_busy=$now
      continue
    fi
    if ((now - quiet_since >= 500000000)); then
      awk -v s="$((last_busy - t0))" -v c="$quiet_cpu" -v c0="$c0" 'BEGIN { printf "%.2f %.2f\n", s / 1e9, c - c0 }'
      return
    fi
  done
}

# One run: program name (ours|featherpad), file. Prints "idle cpu peak-MB".
open_once() {
  local who=$1 file=$2 home pid title open
  home=$(mktemp -d "$work/home.XXXXXX")
  chmod 777 "$home"
  local run=(setpriv --reuid=65534 --regid=65534 --clear-groups env -u XDG_RUNTIME_DIR HOME="$home" DISPLAY="$display")
  if [[ $who == ours ]]; then
    "${run[@]}" "$work/bin/quelt-editor" >"$home/out.log" 2>&1 &
    pid=$! title="Quelt Editor" open=(mousemove 133 65 click 1 sleep 0.5 key o)
  else
    "${run[@]}" featherpad --standalone >"$home/out.log" 2>&1 &
    pid=$! title="Untitled" open=(key ctrl+o)
  fi
  xdotool search --sync --onlyvisible --name "$title" >/dev/null
  # Start-up over: the process quiet.
  until_quiet "$pid" "$(date +%s%N)" "$(cpu_of "$pid")" >/dev/null
  # File > Open: the program's File menu (where a new user's window puts it), then O.
  xdotool "${open[@]}"
  xdotool search --sync --onlyvisible --name '^Open' >/dev/null
  sleep 0.5
  xdotool type --delay 5 "$file"
  sleep 0.3
  xdotool key Escape 2>/dev/null # closes the completer's list, if it opened
  local t0 c0
  c0=$(cpu_of "$pid")
  t0=$(date +%s%N)
  xdotool key Return
  local figures
  figures=$(until_quiet "$pid" "$t0" "$c0")
  local peak
  peak=$(awk '/^VmHWM/ { printf "%d", $2 / 1024 }' "/proc/$pid/status")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$figures $peak"
}

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) }'; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
for file in "${files[@]}"; do
  name=$(basename "$file")
  : >"$work/ours" ; : >"$work/peer" ; : >"$work/inside"
  for i in $(seq "$runs"); do
    open_once ours "$file" >>"$work/ours"
    open_once featherpad "$file" >>"$work/peer"
    home=$(mktemp -d "$work/home.XXXXXX"); chmod 777 "$home"
    setpriv --reuid=65534 --regid=65534 --clear-groups env -u XDG_RUNTIME_DIR HOME="$home" DISPLAY="$display" \
      "$work/bin/bench_open" "$file" >>"$work/inside" 2>/dev/null || true
  done
  printf '\n%s (%s MB), File > Open to idle, median of %s runs, taking turns\n' "$name" \
    "$(($(stat -c %s "$file") / 1000000))" "$runs"
  for who in ours peer; do
    label=$([[ $who == ours ]] && echo "quelt-editor" || echo "FeatherPad  ")
    printf '  %s  idle %6.2f s  cpu %6.2f s  peak %5d MB   (runs: %s)\n' "$label" \
      "$(cut -d' ' -f1 "$work/$who" | median)" "$(cut -d' ' -f2 "$work/$who" | median)" \
      "$(cut -d' ' -f3 "$work/$who" | median)" "$(cut -d' ' -f1 "$work/$who" | paste -sd' ')"
  done
  if [[ -s "$work/inside" ]]; then
    field() { awk -v k="$1" '{ for (i = 1; i < NF; i++) if ($i == k) print $(i + 1) }' "$work/inside" | median; }
    printf '  quelt-editor inside: text on screen %.2f s, keys while laying out waited %s ms (median), %s ms (worst); laid out by %.2f s, peak %s MB\n' \
      "$(field painted)" "$(field median-ms)" "$(field worst-ms)" "$(field idle)" "$(field peak-mb)"
  else
    echo "  bench_open gave no figures"
  fi
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
